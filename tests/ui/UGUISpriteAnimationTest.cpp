/*
 * Tests a frame-by-frame sprite animation on an image: starting, looping, direction, pausing and
 * jumping to a frame. The fixture puts both components on one node with three named sprites, and
 * the tests step time by exactly one animation frame and compare the name of the sprite shown.
 * Every step moves on from the frame and direction left by the line before, so the order of the
 * calls matters.
 */
#include "ui/UGUISpriteAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestHost.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"

namespace {

class UGUISpriteAnimationTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Node* node = engine::Node::Create("Anim");
    image = node->AddComponent<engine::Image>();
    anim = node->AddComponent<UGUISpriteAnimation>();
    for (const char* name : {"f0", "f1", "f2"}) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = name;
      anim->SpriteFrames.push_back(sprite);
    }
    anim->FPS = 4;  // a frame every 0.25 s, exact in binary
  }

  // "none" stands for an image without a sprite, as it is until the animation first sets one.
  std::string Shown() const { return image->sprite() ? image->sprite()->name : "none"; }
  // Each host frame lasts 0.25 s, one animation frame at the fixture's FPS of 4; change the two
  // together.
  void Step(int frames) { Frames(frames, 0.25); }

  engine::Image* image = nullptr;
  UGUISpriteAnimation* anim = nullptr;
};

TEST_F(UGUISpriteAnimationTest, DefaultsAndManualStart) {
  EXPECT_FLOAT_EQ(UGUISpriteAnimation().FPS, 5);
  EXPECT_EQ(anim->FrameCount(), 3);
  Step(2);  // no AutoPlay: nothing moves
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(Shown(), "none");
  anim->SetSprite(0);
  EXPECT_EQ(Shown(), "f0");
  anim->Play();
  Step(1);
  EXPECT_EQ(Shown(), "f1");
  Step(1);
  EXPECT_EQ(Shown(), "f2");
  Step(1);  // not looping: stays on the last frame
  EXPECT_EQ(Shown(), "f2");
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(UGUISpriteAnimationTest, LoopsReversesPausesStopsAndRewinds) {
  anim->Loop = true;
  // Set after the component was added, so playback has to begin with the coming frames, not at
  // creation.
  anim->AutoPlay = true;
  anim->SetSprite(0);
  Step(3);
  EXPECT_EQ(Shown(), "f0");  // f1, f2, then round to f0
  anim->PlayReverse();
  // Backwards from f0 wraps round to f2, because Loop is still on.
  Step(1);
  EXPECT_EQ(Shown(), "f2");
  Step(1);
  EXPECT_EQ(Shown(), "f1");
  anim->Pause();
  Step(3);
  EXPECT_EQ(Shown(), "f1");
  anim->Resume();
  // Resuming keeps the reverse direction: f1 goes to f0, not to f2.
  Step(1);
  EXPECT_EQ(Shown(), "f0");
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(Shown(), "f0");
  anim->SetSprite(2);
  anim->Rewind();
  // Shown at once, before any frame runs.
  EXPECT_EQ(Shown(), "f0");
  Step(1);
  EXPECT_EQ(Shown(), "f1");  // rewinding plays forwards
  anim->SetSprite(7);        // out of range: ignored
  EXPECT_EQ(anim->CurrentFrame(), 1);
}

TEST_F(UGUISpriteAnimationTest, RegisteredByNameForTemplates) {
  RegisterUGUISpriteAnimation();
  const engine::ComponentType* type = engine::ComponentRegistry::Find("UGUISpriteAnimation");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->create()->TypeName(), "UGUISpriteAnimation");
}

}  // namespace
