/*
 * Runs the launch screen through static calls that reach the current view by a shared pointer.
 * Awake sets that pointer and OnDestroy clears it; a progress call outside that span returns
 * without running its action. A single static tween moves the bar, so a new call first ends the
 * one still running.
 */
#include "launch/LauncherView.h"

#include <random>

#include "platform/core/Timer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/WidgetSettings.h"
#include "platform/widgets/WidgetTweens.h"

LauncherView* LauncherView::_instance = nullptr;
engine::Tweener LauncherView::tweener;

void LauncherView::Awake() { _instance = this; }

void LauncherView::Start() {
  if (tipText && !tips.empty()) {
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive: the seven default tips give indexes 0 to 6. The emptiness check
    // above matters because size() - 1 would wrap round for an empty list.
    std::uniform_int_distribution<std::size_t> pick(0, tips.size() - 1);
    tipText->SetText(tips[pick(random)]);
  }
  SetProgress("", 0, 0.2f);
}

void LauncherView::OnDestroy() {
  // If another instance has already taken the pointer, it and its tween are left alone.
  if (_instance != this) return;
  _instance = nullptr;
  if (tweener.IsActive()) tweener.Kill();
  tweener = {};
}

void LauncherView::SetProgress(const std::string& strProgress, float progress, float duration,
                               std::function<void()> action) {
  (void)strProgress;  // the step name is not shown
  LauncherView* view = _instance;
  if (!view) return;
  if (view->txtProgress) view->txtProgress->SetText("");
  if (tweener.IsActive()) tweener.Kill();
  tweener = {};
  // With no bar to wait for, the action runs at once, before SetProgress returns.
  if (!view->sliderProgress) {
    if (action) action();
    return;
  }
  tweener = engine::DOValue(view->sliderProgress.get(), progress / 100.0f, duration).OnComplete([action] {
    // The handle is cleared before the action runs, so an action that calls SetProgress again
    // keeps its new tween.
    tweener = {};
    if (action) action();
  });
}

void LauncherView::SetActive(bool active) {
  LauncherView* view = _instance;
  if (!view) return;
  engine::Node* node = view->node();
  node->SetActive(active);
  if (active) return;
  engine::Ref<engine::Node> target = node;
  // The reference is tested when the timer fires, as the node may be gone by then.
  engine::Timer::Register(0.1, [target] {
    if (target) engine::Node::Destroy(target.get());
  }, {}, false, true, engine::AppOwner());
}

void RegisterLauncherView() {
  engine::ComponentRegistry::Register<LauncherView>(
      "LauncherView", [](LauncherView& view, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("LauncherView", settings, reader);
        if (auto path = read.String("sliderProgress"))
          reader.BindNode(*path, [&view](engine::Node* n) { view.sliderProgress = n->GetComponent<engine::Slider>(); });
        if (auto path = read.String("txtProgress"))
          reader.BindNode(*path, [&view](engine::Node* n) { view.txtProgress = n->GetComponent<engine::Text>(); });
        if (auto path = read.String("tipText"))
          reader.BindNode(*path, [&view](engine::Node* n) { view.tipText = n->GetComponent<engine::Text>(); });
        read.Finish();
      });
}
