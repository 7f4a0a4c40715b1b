#pragma once
// A view stack scene for the dialog and tip tests: the dialog view types registered, and
// small templates for them whose "OnEnter" and "OnExit" clips have the given lengths.

#include <string>

#include "ViewStackFixture.h"
#include "ui/DialogViews.h"

namespace dialog_test {

class DialogStackTest : public viewstack_test::ViewStackTest {
protected:
  void SetUp() override {
    ViewStackTest::SetUp();
    RegisterDialogViews();
  }

  // A template for `type` whose root carries an Animator (clips "OnEnter"/"OnExit" of the
  // given lengths, 0 leaves one out) and the component `component` (type plus settings, as
  // JSON members), with the given children beside a "Panel" the clips move.
  void AddAnimated(const UIType& type, const std::string& component, float enter, float exit,
                   const std::string& children = "") {
    std::string clips;
    std::string states;
    auto add = [&](const char* name, float length) {
      if (length <= 0) return;
      const std::string seconds = std::to_string(length);
      if (!clips.empty()) {
        clips += ", ";
        states += ", ";
      }
      clips += std::string(R"({"name": ")") + name + R"(", "length": )" + seconds +
               R"(, "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, [0.5, 0.5]], [)" + seconds +
               R"(, [1, 1]]]}]})";
      states += std::string(R"({"name": ")") + name + R"("})";
    };
    add("OnEnter", enter);
    add("OnExit", exit);
    AddRaw(type, R"({"root": {"components": [{"type": "Animator", "clips": [)" + clips +
                     R"(], "layers": [{"name": "Base Layer", "states": [)" + states + R"(]}]}, {)" + component +
                     R"(}], "children": [{"name": "Panel"})" + (children.empty() ? "" : ", " + children) + "]}}");
  }

  // A node with a button.
  static std::string ButtonNode(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button"}]})";
  }
  // A node with a label.
  static std::string TextNode(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text"}]})";
  }
};

}  // namespace dialog_test
