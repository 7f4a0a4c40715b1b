/*
 * Steps through a sprite list on a timer. The play methods only set direction and a running flag;
 * Update turns elapsed time into frame steps, and SetSprite is the one place that changes the
 * frame and the Image.
 */
#include "ui/UGUISpriteAnimation.h"

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetSettings.h"

void UGUISpriteAnimation::Start() {
  if (AutoPlay) Play();
}

void UGUISpriteAnimation::Play() {
  Foward = true;
  playing_ = true;
}

void UGUISpriteAnimation::PlayReverse() {
  Foward = false;
  playing_ = true;
}

void UGUISpriteAnimation::Resume() {
  if (FrameCount() > 0) playing_ = true;
}

void UGUISpriteAnimation::Stop() {
  playing_ = false;
  delta_ = 0;
  // With an empty list SetSprite rejects index 0, so stopping is harmless then.
  SetSprite(0);
}

void UGUISpriteAnimation::Rewind() {
  delta_ = 0;
  SetSprite(0);
  Play();
}

void UGUISpriteAnimation::SetSprite(int idx) {
  // Out-of-range indices are ignored and keep the current frame.
  if (idx < 0 || idx >= FrameCount()) return;
  frame_ = idx;
  if (auto* image = GetComponent<engine::Image>()) image->SetSprite(SpriteFrames[static_cast<std::size_t>(idx)]);
}

void UGUISpriteAnimation::Update() {
  // The FPS test guards the division below.
  if (!playing_ || FrameCount() == 0 || FPS <= 0) return;
  delta_ += engine::Time::deltaTime();
  const double step = 1.0 / FPS;
  // Catches up after a slow frame and carries the rest over: at 5 FPS a step is 0.2 s, so 0.5 s
  // advances two frames and leaves 0.1 s.
  while (playing_ && delta_ >= step) {
    delta_ -= step;
    int next = frame_ + (Foward ? 1 : -1);
    if (next >= FrameCount() || next < 0) {
      if (!Loop) {
        playing_ = false;  // stays on its last frame
        break;
      }
      // Wraps to the opposite end: with 4 frames, forwards goes from 3 to 0 and backwards from 0
      // to 3.
      next = Foward ? 0 : FrameCount() - 1;
    }
    SetSprite(next);
  }
}

void RegisterUGUISpriteAnimation() {
  engine::ComponentRegistry::Register<UGUISpriteAnimation>(
      "UGUISpriteAnimation",
      [](UGUISpriteAnimation& anim, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        engine::SettingsReader read("UGUISpriteAnimation", settings, reader);
        if (read.Has("SpriteFrames")) {
          const nlohmann::json& list = read.Raw("SpriteFrames");
          if (!list.is_array()) read.Fail("SpriteFrames", "expected a list of sprites");
          anim.SpriteFrames.clear();
          for (const auto& entry : list) anim.SpriteFrames.push_back(reader.ReadSprite(entry));
        }
        if (auto fps = read.Number("FPS", 0.001f)) anim.FPS = *fps;
        if (auto value = read.Bool("AutoPlay")) anim.AutoPlay = *value;
        if (auto value = read.Bool("Loop")) anim.Loop = *value;
        read.Finish();
      });
}
