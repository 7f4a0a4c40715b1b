/*
 * Plays parsed script steps against the running game, spreading their input over frames. Tick
 * first uses up idle frames, then runs one queued action per call, and takes the next step only
 * when both are used up. Start either queues frames for a step and returns true, or does the step
 * at once and returns false, so several instant steps can run within one Tick. A step that fails
 * is recorded and logged, and the script goes on with the next one.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/widgets/input/Input.h"
#include "util/Automation.h"

namespace app {
namespace {

using engine::Input;
using engine::PointerPhase;
using engine::Vector2;
using Kind = ScriptStep::Kind;

constexpr float kDesignWidth = 1080, kDesignHeight = 1920;

// At least one frame; the script's limits keep the count far inside the type.
std::int64_t FramesFor(double seconds, double frameSeconds) {
  // At 30 frames a second 0.5 s gives 15 frames; 0.01 s rounds to 0 and is raised to 1, which also
  // keeps drag and pinch from dividing by zero.
  return std::max<std::int64_t>(1, std::llround(seconds / frameSeconds));
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, GameProbe& probe, double frameSeconds,
                           std::filesystem::path baseDir)
    : steps_(std::move(steps)), probe_(probe), frameSeconds_(frameSeconds), baseDir_(std::move(baseDir)) {}

Vector2 ScriptRunner::ToScreen(Vector2 design) {
  const float w = static_cast<float>(engine::Device::ScreenWidth());
  const float h = static_cast<float>(engine::Device::ScreenHeight());
  // The canvas scaler fits the design size into the screen, matching the narrower side.
  const float scale = std::min(w / kDesignWidth, h / kDesignHeight);
  // A 1080 x 2400 screen gives scale 1 and offset (0, 240), so design point (540, 960) lands on
  // (540, 1200).
  const Vector2 offset{(w - kDesignWidth * scale) / 2, (h - kDesignHeight * scale) / 2};
  return {offset.x + design.x * scale, offset.y + design.y * scale};
}

std::filesystem::path ScriptRunner::Resolve(const std::string& file) const {
  std::filesystem::path p(file);
  // A relative name is taken from baseDir_; without a base it stays relative to the working
  // directory.
  return p.is_absolute() || baseDir_.empty() ? p : baseDir_ / p;
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& what) {
  const std::string message = "line " + std::to_string(step.line) + ": " + what;
  // Only the first failure is kept for error(); later ones are just logged.
  if (error_.empty()) error_ = message;
  engine::Log::Error("script " + message);
}

void ScriptRunner::Press(Vector2 design) {
  const Vector2 at = ToScreen(design);
  // Down and Up are separate entries, so they are injected in two successive frames. The point is
  // captured by value because the actions run after this method has returned.
  pending_ = {[at] { Input::InjectPointer(0, PointerPhase::Down, at); },
              [at] { Input::InjectPointer(0, PointerPhase::Up, at); }};
  pendingAt_ = 0;
}

bool ScriptRunner::Tick() {
  if (finished_) return false;
  for (;;) {
    if (idleFrames_ > 0) {
      --idleFrames_;
      return true;
    }
    if (pendingAt_ < pending_.size()) {
      pending_[pendingAt_++]();
      return true;
    }
    pending_.clear();
    pendingAt_ = 0;
    if (next_ >= steps_.size()) {
      finished_ = true;
      return false;
    }
    const ScriptStep& step = steps_[next_++];
    if (Start(step)) continue;  // its frames were queued
    // Among the steps only quit sets this; after other instant steps the loop goes on to the next
    // step in the same frame.
    if (finished_) return false;
  }
}

bool ScriptRunner::Start(const ScriptStep& step) {
  const auto& n = step.numbers;
  switch (step.kind) {
    case Kind::Frames:
      idleFrames_ = static_cast<std::int64_t>(n[0]);
      return idleFrames_ > 0;
    case Kind::Wait:
      // A wait of 0 is handled here, since FramesFor would make it one frame.
      idleFrames_ = n[0] > 0 ? FramesFor(n[0], frameSeconds_) : 0;
      return idleFrames_ > 0;
    case Kind::Tap:
      Press({static_cast<float>(n[0]), static_cast<float>(n[1])});
      return true;
    case Kind::Drag: {
      const Vector2 from = ToScreen({static_cast<float>(n[0]), static_cast<float>(n[1])});
      const Vector2 to = ToScreen({static_cast<float>(n[2]), static_cast<float>(n[3])});
      const std::int64_t frames = FramesFor(n[4], frameSeconds_);
      pending_ = {[from] { Input::InjectPointer(0, PointerPhase::Down, from); }};
      for (std::int64_t i = 1; i <= frames; ++i) {
        // The factor runs from 1/frames to 1, so the last Move is already at the target when Up
        // follows. With 15 frames the drag takes 17 ticks, counting Down and Up.
        const Vector2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        pending_.push_back([at] { Input::InjectPointer(0, PointerPhase::Move, at); });
      }
      pending_.push_back([to] { Input::InjectPointer(0, PointerPhase::Up, to); });
      return true;
    }
    case Kind::Pinch: {
      const Vector2 centre = ToScreen({static_cast<float>(n[0]), static_cast<float>(n[1])});
      // Subtracting two mapped points cancels the offset and leaves the pixels per design unit. At
      // scale 0.5 a distance of 400 puts each finger 100 pixels from the centre.
      const float scale = ToScreen({1, 0}).x - ToScreen({0, 0}).x;
      const float from = static_cast<float>(n[2]) * scale / 2, to = static_cast<float>(n[3]) * scale / 2;
      const std::int64_t frames = FramesFor(n[4], frameSeconds_);
      auto fingers = [centre](float half, PointerPhase phase) {
        Input::InjectPointer(0, phase, centre - Vector2{half, 0});
        Input::InjectPointer(1, phase, centre + Vector2{half, 0});
      };
      pending_ = {[fingers, from] { fingers(from, PointerPhase::Down); }};
      for (std::int64_t i = 1; i <= frames; ++i) {
        const float half = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
        pending_.push_back([fingers, half] { fingers(half, PointerPhase::Move); });
      }
      pending_.push_back([fingers, to] { fingers(to, PointerPhase::Up); });
      return true;
    }
    case Kind::KeyBack:
      pending_ = {[] { Input::InjectBackKey(); }};
      return true;
    case Kind::TapNode:
    case Kind::FindDiff:
    case Kind::MissDiff: {
      // Looked up when the step starts, so the answer reflects the frames already played. The
      // probe gives a design-space point, which Press converts.
      std::optional<Vector2> at = step.kind == Kind::TapNode   ? probe_.NodeCentre(step.text)
                                  : step.kind == Kind::FindDiff ? probe_.NextOpenDifference()
                                                                : probe_.MissPoint();
      if (!at) {
        Fail(step, step.kind == Kind::TapNode ? "no active node named \"" + step.text + "\""
                                              : step.kind == Kind::FindDiff ? "no open difference to find"
                                                                            : "no picture to miss on");
        return false;
      }
      Press(*at);
      return true;
    }
    case Kind::Clock:
      engine::Clock::AdvanceMilliseconds(static_cast<std::int64_t>(std::llround(n[0] * 1000)));
      return false;
    case Kind::Screenshot: {
      const auto file = Resolve(step.text);
      std::string why;
      if (!probe_.Screenshot(file, why)) Fail(step, "screenshot " + file.string() + ": " + why);
      return false;
    }
    case Kind::Dump: {
      const auto file = Resolve(step.text);
      std::error_code ec;
      // The error code is not examined: if the folder is missing, opening the file fails and the
      // stream test below reports it.
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
      std::ofstream out(file);
      out << probe_.Dump().dump(2) << "\n";
      if (!out) Fail(step, "cannot write " + file.string());
      return false;
    }
    case Kind::Quit:
      finished_ = true;
      return false;
    case Kind::Call:
      if (std::string why = automation::RunCommand(step.text, step.words); !why.empty()) Fail(step, "call " + step.text + ": " + why);
      return false;
  }
  return false;
}

}  // namespace app
