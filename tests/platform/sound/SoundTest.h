#pragma once
// Shared fixture of the sound tests: clips of chosen lengths and the null backend's record.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestHost.h"
#include "platform/scene/Node.h"
#include "platform/sound/Audio.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/NullAudioBackend.h"

namespace soundtest {

// A frame length that adds up exactly in binary, so positions compare exactly.
inline constexpr double kFrame = 0.125;

class SoundTest : public testsupport::HostTest {
protected:
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double length) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->path = "audio/" + name;
    clip->length = length;
    return clip;
  }

  // A source on a new active node, with its clip set; playOnAwake off unless asked.
  static engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip, bool loop = false) {
    auto* source = engine::Node::Create("speaker")->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    return source;
  }

  static engine::NullAudioBackend& Null() {
    engine::NullAudioBackend* backend = engine::Audio::NullBackend();
    if (!backend) throw std::logic_error("the null backend is not the current backend");
    return *backend;
  }

  static std::size_t Playing(const std::string& clip) { return Null().VoicesOf(clip).size(); }

  void Steps(int n) { Frames(n, kFrame); }
};

}  // namespace soundtest
