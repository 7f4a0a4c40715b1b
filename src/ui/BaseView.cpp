/*
 * Gives views their shared base: one-time setup, a native ad that is shown on enter and hidden on
 * exit, ways to pop themselves, and a list of the template copies they made. EnsureInit guards
 * OnInit, which wires the buttons and looks up the ad that OnEnter and OnExit switch.
 */
#include "ui/BaseView.h"

#include <string_view>

#include "platform/scene/Template.h"
#include "ui/ContextManager.h"

namespace {

BaseView::NativeAdFinder& AdFinder() {
  static BaseView::NativeAdFinder finder;
  return finder;
}

constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace

void BaseView::SetNativeAdFinder(NativeAdFinder finder) { AdFinder() = std::move(finder); }

void BaseView::EnsureInit() {
  if (inited_) return;
  // Set before OnInit, so a nested EnsureInit returns at once and the button handlers are not
  // added twice.
  inited_ = true;
  OnInit();
}

void BaseView::OnInit() {
  if (auto* mask = mMaskBtn.get()) mask->onClick.Add([this] { UIPopSelf(); });
  if (auto* close = mCloseBtn.get()) close->onClick.Add([this] { UIPopSelf(); });
  source = node()->name();
  // A node named "Shop(Clone)" gives the source "Shop"; a name without the suffix stays whole.
  if (source.size() >= kCloneSuffix.size() &&
      source.compare(source.size() - kCloneSuffix.size(), kCloneSuffix.size(), kCloneSuffix) == 0)
    source.erase(source.size() - kCloneSuffix.size());
  if (!adParent) adParent = node();
  nativeAdUI = nullptr;
  // With no ad type or no finder nativeAdUI stays null, and enter and exit skip the ad.
  if (nativeAdType != NativeAdType::None && AdFinder()) nativeAdUI = AdFinder()(*this, nativeAdType);
}

void BaseView::OnEnter(const std::shared_ptr<BaseContext>&) {
  if (auto* ad = nativeAdUI.get()) ad->SetActive(true);
}

void BaseView::OnExit(const std::shared_ptr<BaseContext>&) {
  if (auto* ad = nativeAdUI.get()) ad->SetActive(false);
}

void BaseView::OnPause(const std::shared_ptr<BaseContext>&) {}

void BaseView::OnResume(const std::shared_ptr<BaseContext>&) {}

void BaseView::UIPopSelf(const UIType& uIType) {
  SetActive(false);
  ContextManager::Instance().Pop(uIType, true);
}

// Unlike the overload taking a UIType, this one does not hide the view first, and it does nothing
// before a context is set.
void BaseView::UIPopSelf(bool needResume) {
  if (mContext) ContextManager::Instance().Pop(mContext->ViewType(), needResume);
}

void BaseView::UIPopSelf() { UIPopSelf(true); }

void BaseView::SetActive(bool active) {
  if (node()->activeSelf() != active) node()->SetActive(active);
}

engine::Node* BaseView::Instantiate(const std::string& templatePath, engine::Node* parent) {
  engine::Node* copy = engine::Templates::Instantiate(templatePath, parent);
  if (copy) mCaches.emplace_back(copy);
  return copy;
}

void BaseView::ClearCaches() {
  // Copies whose reference no longer gives a node are skipped.
  for (auto& cached : mCaches)
    if (auto* n = cached.get()) engine::Node::Destroy(n);
  mCaches.clear();
}

void BaseView::DestroySelf() { engine::Node::Destroy(node()); }
