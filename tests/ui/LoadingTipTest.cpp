/*
 * Shows and closes the loading tip through LoadingTipContext on the dialog stack, checking both
 * the stack count and whether the view's node is active. The fixture registers a small JSON layout
 * first, since pushing the context needs a view to show.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DialogFixture.h"
#include "ui/LoadingTipContext.h"
#include "ui/LoadingTipView.h"

namespace dialog_test {
namespace {

class LoadingTipTest : public DialogStackTest {
protected:
  void SetUp() override {
    DialogStackTest::SetUp();
    // The btnOk and btnCenter entries refer to the child nodes by name, so those names must match
    // the ones passed to ButtonNode.
    AddRaw(UIType::LoadingTipView, R"({"root": {"components": [{"type": "LoadingTipView", "btnOk": "Ok",)"
                                   R"( "btnCenter": "Center"}], "children": [)" +
                                       ButtonNode("Ok") + ", " + ButtonNode("Center") + "]}}");
  }
  LoadingTipView* Cover() { return dynamic_cast<LoadingTipView*>(View(UIType::LoadingTipView)); }
};

TEST_F(LoadingTipTest, PushTipCoversThePopUncovers) {
  auto context = LoadingTipContext::PushTip();
  EXPECT_EQ(&context->ViewType(), &UIType::LoadingTipView);
  EXPECT_EQ(Stack().PeekOrNull(), context);
  ASSERT_NE(Cover(), nullptr);
  EXPECT_TRUE(ViewNode(UIType::LoadingTipView)->activeSelf());
  LoadingTipContext::Pop();
  EXPECT_FALSE(ViewNode(UIType::LoadingTipView)->activeSelf());
  EXPECT_EQ(Stack().GetCount(), 0u);
  // A second push after the pop must make the node active again, not just put a context on the
  // stack.
  LoadingTipContext::PushTip();
  EXPECT_TRUE(ViewNode(UIType::LoadingTipView)->activeSelf());
}

TEST_F(LoadingTipTest, EitherButtonClosesIt) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "ok" : "centre");
    // Pushed anew on each pass, since the previous button press closed the tip.
    LoadingTipContext::PushTip();
    (ok ? Cover()->btnOk : Cover()->btnCenter)->Press();
    EXPECT_FALSE(ViewNode(UIType::LoadingTipView)->activeSelf());
    EXPECT_EQ(Stack().GetCount(), 0u);
  }
}

}  // namespace
}  // namespace dialog_test
