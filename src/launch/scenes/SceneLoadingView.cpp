/*
 * Lets the base view act first, then switches the cover itself on or off.
 */
#include "launch/scenes/SceneLoadingView.h"

void SceneLoadingView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnEnter(context);
  SetActive(true);
}

void SceneLoadingView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnExit(context);
  SetActive(false);
}
