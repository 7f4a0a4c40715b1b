/*
 * Sets up what the view stack's tests run on: templates held in memory, views that record their
 * calls, and a UI scene. SetUp registers the component types and directs template loading to the
 * fixture's own map; a test then adds templates for its descriptors and drives the stack. Each
 * recorded call goes into one journal shared by all views, so the order between views is kept, and
 * Calls filters it down to a single view.
 */
#include "ViewStackFixture.h"

#include "UIScene.h"

#include <optional>

#include "platform/Engine.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Camera.h"
#include "ui/UIComponents.h"

namespace viewstack_test {

// The function-local static is built on first use and lives on between tests, which is why SetUp
// has to clear it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

namespace {

// dynamic_cast gives null both for a null context and for one that is no TaggedContext, so either
// is written with tag -1, distinct from the default tag 0.
void Note(const engine::Component& view, const char* call, const std::shared_ptr<BaseContext>& c) {
  auto* tagged = dynamic_cast<const TaggedContext*>(c.get());
  Journal().push_back(view.node()->name() + ":" + call + ":" + std::to_string(tagged ? tagged->tag : -1));
}

// Describes one clip as JSON: Panel's scale goes from 0.5 to 1, with the last key exactly at the
// clip's end because both use the same text. A length of 0.25 is written as 0.250000.
std::string Clip(const char* name, float length) {
  const std::string seconds = std::to_string(length);
  return std::string(R"({"name": ")") + name + R"(", "length": )" + seconds +
         R"(, "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, [0.5, 0.5]], [)" + seconds +
         R"(, [1, 1]]]}]})";
}

}  // namespace

// The line is written before the base class runs, so whatever the base call sets off is journalled
// after it.
void JournalView::OnEnter(const std::shared_ptr<BaseContext>& c) { Note(*this, "OnEnter", c); BaseView::OnEnter(c); }
void JournalView::OnExit(const std::shared_ptr<BaseContext>& c) { Note(*this, "OnExit", c); BaseView::OnExit(c); }
void JournalView::OnPause(const std::shared_ptr<BaseContext>& c) { Note(*this, "OnPause", c); BaseView::OnPause(c); }
void JournalView::OnResume(const std::shared_ptr<BaseContext>& c) {
  Note(*this, "OnResume", c);
  BaseView::OnResume(c);
}

void JournalAnimateView::OnEnter(const std::shared_ptr<BaseContext>& c) {
  Note(*this, "OnEnter", c);
  AnimateView::OnEnter(c);
}
void JournalAnimateView::OnExit(const std::shared_ptr<BaseContext>& c) {
  Note(*this, "OnExit", c);
  AnimateView::OnExit(c);
}
void JournalAnimateView::OnPause(const std::shared_ptr<BaseContext>& c) {
  Note(*this, "OnPause", c);
  AnimateView::OnPause(c);
}
void JournalAnimateView::OnResume(const std::shared_ptr<BaseContext>& c) {
  Note(*this, "OnResume", c);
  AnimateView::OnResume(c);
}
// The four end callbacks only record; unlike the overrides above, they do not pass the call on to
// AnimateView.
void JournalAnimateView::OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& c) { Note(*this, "EnterEnd", c); }
void JournalAnimateView::OnPauseAnimateEnd(const std::shared_ptr<BaseContext>& c) { Note(*this, "PauseEnd", c); }
void JournalAnimateView::OnResumeAnimateEnd(const std::shared_ptr<BaseContext>& c) { Note(*this, "ResumeEnd", c); }
void JournalAnimateView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>& c) { Note(*this, "ExitEnd", c); }

void ViewStackTest::SetUp() {
  HostTest::SetUp();
  Journal().clear();
  engine::RegisterBuiltInComponents();
  RegisterUIComponents();
  RegisterViewComponent<JournalView>("JournalView");
  RegisterViewComponent<JournalAnimateView>("JournalAnimateView");
  // The map is searched at load time, so templates added after SetUp are found too. The lambda
  // holds this, so it must not be called once the fixture is gone. Keys carry the ".prefab" suffix
  // that AddRaw appends.
  engine::Templates::SetSource([this](const std::string& path) -> std::optional<std::string> {
    auto it = templates_.find(path);
    if (it == templates_.end()) return std::nullopt;
    return it->second;
  });
  canvasRoot = testsupport::MakeUIScene().canvasRoot;
}

void ViewStackTest::AddView(const UIType& type) {
  AddRaw(type, R"({"root": {"components": [{"type": "JournalView"}], "children": [{"name": "Panel"}]}})");
}

void ViewStackTest::AddAnimateView(const UIType& type, float enter, float exit, float pause, float resume) {
  std::string clips;
  std::string states;
  // Adds a clip and a state of the same name, or neither. The two lists grow together, so testing
  // clips alone decides the comma for both: lengths 0.5, 0.3, 0, 0 give OnEnter and OnExit in
  // each.
  auto add = [&](const char* name, float length) {
    if (length <= 0) return;
    if (!clips.empty()) {
      clips += ", ";
      states += ", ";
    }
    clips += Clip(name, length);
    states += std::string(R"({"name": ")") + name + R"("})";
  };
  add("OnEnter", enter);
  add("OnExit", exit);
  add("OnPause", pause);
  add("OnResume", resume);
  AddRaw(type, R"({"root": {"components": [{"type": "Animator", "clips": [)" + clips +
                   R"(], "layers": [{"name": "Base Layer", "states": [)" + states +
                   R"(]}]}, {"type": "JournalAnimateView"}], "children": [{"name": "Panel"}]}})");
}

std::vector<std::string> ViewStackTest::Calls(const std::string& viewName) const {
  std::vector<std::string> out;
  // The colon in the prefix keeps "HomeView" from matching a longer name that starts the same way.
  // With the prefix cut off, "HomeView:OnEnter:7" becomes "OnEnter:7".
  for (const auto& line : Journal())
    if (line.rfind(viewName + ":", 0) == 0) out.push_back(line.substr(viewName.size() + 1));
  return out;
}

}  // namespace viewstack_test
