#pragma once
// A small UI scene for the view stack's tests: a "CanvasRoot" and a camera tagged
// "uiCamera", view classes that write their lifecycle calls to a journal, and templates for
// a few descriptors written here (an AnimateView template carries clips of the given lengths).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "TestHost.h"
#include "ui/AnimateView.h"
#include "ui/BaseContext.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"

namespace viewstack_test {

// "HomeView:OnEnter:7": the view's name, the call and the context's tag.
std::vector<std::string>& Journal();

// A context with a tag the journal shows.
struct TaggedContext : BaseContext {
  TaggedContext(const UIType& type, int tag) : BaseContext(type), tag(tag) {}
  int tag;
};
struct HomeContext : TaggedContext {
  explicit HomeContext(int tag = 0) : TaggedContext(UIType::HomeView, tag) {}
};
// Another class with the same descriptor as HomeContext.
struct HomeAgainContext : TaggedContext {
  explicit HomeAgainContext(int tag = 0) : TaggedContext(UIType::HomeView, tag) {}
};
struct GameContext : TaggedContext {
  explicit GameContext(int tag = 0) : TaggedContext(UIType::GameView, tag) {}
};
struct PauseContext : TaggedContext {
  explicit PauseContext(int tag = 0) : TaggedContext(UIType::PauseView, tag) {}
};
struct DialogContext : TaggedContext {
  explicit DialogContext(const UIType& type, int tag = 0) : TaggedContext(type, tag) {}
};
struct SceneLoadingContext : TaggedContext {
  explicit SceneLoadingContext(int tag = 0) : TaggedContext(UIType::SceneLoadingView, tag) {}
};

class JournalView : public BaseView {
public:
  void OnEnter(const std::shared_ptr<BaseContext>& c) override;
  void OnExit(const std::shared_ptr<BaseContext>& c) override;
  void OnPause(const std::shared_ptr<BaseContext>& c) override;
  void OnResume(const std::shared_ptr<BaseContext>& c) override;
};

class JournalAnimateView : public AnimateView {
public:
  void OnEnter(const std::shared_ptr<BaseContext>& c) override;
  void OnExit(const std::shared_ptr<BaseContext>& c) override;
  void OnPause(const std::shared_ptr<BaseContext>& c) override;
  void OnResume(const std::shared_ptr<BaseContext>& c) override;
  void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& c) override;
  void OnPauseAnimateEnd(const std::shared_ptr<BaseContext>& c) override;
  void OnResumeAnimateEnd(const std::shared_ptr<BaseContext>& c) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& c) override;
};

class ViewStackTest : public testsupport::HostTest {
protected:
  void SetUp() override;

  // A template for the descriptor with a JournalView, or a JournalAnimateView whose four
  // clips have the given length (a length of 0 leaves that clip out).
  void AddView(const UIType& type);
  void AddAnimateView(const UIType& type, float enter, float exit, float pause = 0, float resume = 0);
  void AddRaw(const UIType& type, std::string text) { templates_[type.Path + ".prefab"] = std::move(text); }

  ContextManager& Stack() { return ContextManager::Instance(); }
  UIManager& UI() { return UIManager::Instance(); }
  engine::Node* ViewNode(const UIType& type) { return UI().GetCanvasRoot()->Find(type.Name); }
  BaseView* View(const UIType& type) {
    engine::Node* n = ViewNode(type);
    return n ? n->GetComponent<BaseView>() : nullptr;
  }
  // Journal lines of one view, in order.
  std::vector<std::string> Calls(const std::string& viewName) const;

  engine::Node* canvasRoot = nullptr;

private:
  std::map<std::string, std::string> templates_;
};

}  // namespace viewstack_test
