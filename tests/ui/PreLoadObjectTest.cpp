// UIManager::PreLoadObject: a sequence that caches a view template on the next frame.

#include <gtest/gtest.h>

#include "ViewStackFixture.h"
#include "platform/core/Owner.h"
#include "platform/core/Sequence.h"

namespace viewstack_test {
namespace {

class PreLoadObjectTest : public ViewStackTest {
protected:
  engine::SequenceHandle Start(const UIType& type) {
    return engine::Sequences::Start(owner.Handle(), UIManager::PreLoadObject(type));
  }
  engine::Owner owner;
};

TEST_F(PreLoadObjectTest, CachesTheTemplateOnTheNextFrame) {
  AddView(UIType::PauseView);
  Start(UIType::PauseView);
  EXPECT_FALSE(UI().HasTemplate(UIType::PauseView));
  Frames(1);
  EXPECT_TRUE(UI().HasTemplate(UIType::PauseView));
  EXPECT_EQ(ViewNode(UIType::PauseView), nullptr);  // cached only, no view object made
}

TEST_F(PreLoadObjectTest, AMissingTemplateIsNotCached) {
  Start(UIType::DailyView);
  Frames(2);
  EXPECT_FALSE(UI().HasTemplate(UIType::DailyView));
}

}  // namespace
}  // namespace viewstack_test
