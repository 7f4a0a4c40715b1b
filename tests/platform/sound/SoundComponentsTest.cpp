/*
 * Checks the way from JSON settings to a running voice: the registry finds a type by name and
 * creates the component, the settings are applied to it, and attaching it to a node starts its
 * clip. The fixture's clip provider knows a single path and records each request, so tests can
 * tell a clip that was never asked for from one that was not found.
 */
#include "platform/sound/SoundComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "SoundTest.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/sound/AudioListener.h"

using engine::Audio;
using engine::AudioSource;
using engine::ComponentRegistry;
using engine::Node;
using nlohmann::json;

namespace soundtest {
namespace {

// Sound settings need nothing from the reader.
class NoReader : public engine::TemplateReader {
public:
  // Throwing makes a sound setting that came to need the reader fail its test, where a default
  // value would hide it.
  std::shared_ptr<engine::Sprite> ReadSprite(const json&) const override { throw std::logic_error("ReadSprite"); }
  engine::Color ReadColor(const json&) const override { throw std::logic_error("ReadColor"); }
  std::shared_ptr<engine::Font> ReadFont(const json&) const override { throw std::logic_error("ReadFont"); }
  void BindNode(const std::string&, std::function<void(Node*)>) const override { throw std::logic_error("BindNode"); }
};

class SoundComponentsTest : public SoundTest {
protected:
  void SetUp() override {
    SoundTest::SetUp();
    engine::RegisterSoundComponents();
    // The lambda keeps `this` and writes to `requested`, so it must not be called once the fixture
    // is gone. Unknown paths are recorded too before null is returned.
    Audio::SetClipProvider([this](const std::string& path) -> std::shared_ptr<engine::AudioClip> {
      requested.push_back(path);
      return path == "audio/bgm" ? Clip("bgm", 10) : nullptr;
    });
  }

  // A new AudioSource from the registry with `settings` applied, not attached yet.
  static std::unique_ptr<engine::Component> Make(const std::string& type, const json& settings) {
    const engine::ComponentType* t = ComponentRegistry::Find(type);
    if (!t) throw std::logic_error(type + " is not registered");
    auto component = t->create();
    // A type may have no apply function. The reader is a temporary that ends with this call, so
    // apply must not hold on to it.
    if (t->apply) t->apply(*component, settings, NoReader());
    return component;
  }

  // Paths asked of the provider, in order, whether or not a clip was found.
  std::vector<std::string> requested;
};

TEST_F(SoundComponentsTest, BothTypesAreMadeByName) {
  auto source = Make("AudioSource", json::object());
  auto listener = Make("AudioListener", json::object());
  // Proves the real class behind the name, which the other tests rely on when they use
  // static_cast.
  ASSERT_NE(dynamic_cast<AudioSource*>(source.get()), nullptr);
  ASSERT_NE(dynamic_cast<engine::AudioListener*>(listener.get()), nullptr);
  EXPECT_EQ(source->TypeName(), "AudioSource");
  EXPECT_EQ(listener->TypeName(), "AudioListener");
}

// The clip is loaded while settings are applied but starts only on attach. The start record
// already shows volume 0.4 and the loop, so they were in place before the voice began.
TEST_F(SoundComponentsTest, SettingsAreAppliedAndPlayOnAwakeStartsTheClipOnAttach) {
  auto made = Make("AudioSource", json::parse(R"({"clip": "audio/bgm", "volume": 0.4, "loop": true,
                                                  "playOnAwake": true, "mute": false})"));
  auto& s = static_cast<AudioSource&>(*made);
  EXPECT_EQ(requested, std::vector<std::string>{"audio/bgm"});
  ASSERT_NE(s.clip(), nullptr);
  EXPECT_EQ(s.clip()->name, "bgm");
  EXPECT_FLOAT_EQ(s.volume(), 0.4f);
  EXPECT_TRUE(s.loop());
  EXPECT_FALSE(s.mute());

  Node::Create("music")->AddComponent(std::move(made));
  ASSERT_EQ(Null().Starts().size(), 1u);
  EXPECT_EQ(Null().Starts()[0].clip, "bgm");
  EXPECT_FLOAT_EQ(Null().Starts()[0].volume, 0.4f);
  EXPECT_TRUE(Null().Starts()[0].loop);
}

TEST_F(SoundComponentsTest, AbsentSettingsKeepTheDefaults) {
  // A null JSON value counts as no settings, just like an empty object. Neither may lead to a
  // request for a clip.
  for (const json& settings : {json::object(), json()}) {
    SCOPED_TRACE(settings.dump());
    auto made = Make("AudioSource", settings);
    auto& s = static_cast<AudioSource&>(*made);
    EXPECT_EQ(s.clip(), nullptr);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    EXPECT_FALSE(s.loop());
    EXPECT_TRUE(s.playOnAwake());
    EXPECT_FALSE(s.mute());
  }
  EXPECT_TRUE(requested.empty());
}

TEST_F(SoundComponentsTest, MuteAndVolumeFromSettingsReachTheVoice) {
  auto made = Make("AudioSource", json::parse(R"({"clip": "audio/bgm", "volume": 3, "mute": true})"));
  auto& s = static_cast<AudioSource&>(*made);
  EXPECT_FLOAT_EQ(s.volume(), 1.0f);  // clamped
  // Ownership goes to the node but the component stays where it is, so `s` remains valid for the
  // SetMute below. Since playOnAwake is on by default, attaching starts the voice, muted at 0;
  // unmuting brings out the clamped volume of 1.
  Node::Create("music")->AddComponent(std::move(made));
  ASSERT_EQ(Null().Voices().size(), 1u);
  EXPECT_FLOAT_EQ(Null().Voices()[0].volume, 0.0f);
  s.SetMute(false);
  EXPECT_FLOAT_EQ(Null().Voices()[0].volume, 1.0f);
}

TEST_F(SoundComponentsTest, AWrongSettingIsATemplateErrorNamingIt) {
  struct Case {
    const char* settings;
    // Text the error must contain: the setting's name for a bad value, or the type's name when the
    // settings are not an object at all. A number is no substitute for a bool, and null for a
    // single setting is an error although null for the whole settings is accepted.
    const char* named;
  };
  const std::vector<Case> cases = {
      {R"({"clip": 5})", "clip"},
      {R"({"volume": "loud"})", "volume"},
      {R"({"loop": 1})", "loop"},
      {R"({"playOnAwake": "yes"})", "playOnAwake"},
      {R"({"mute": null})", "mute"},
      {R"([1, 2])", "AudioSource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    try {
      Make("AudioSource", json::parse(c.settings));
      // Reached only if Make returns. An exception of another type is not caught below and fails
      // the test as well.
      ADD_FAILURE() << "no error";
    } catch (const engine::TemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST_F(SoundComponentsTest, AClipThatCannotBeFoundIsLoggedAndLeavesTheSourceWithoutAClip) {
  struct Case {
    const char* name;
    bool withProvider;
  };
  // The second case removes the provider and nothing puts it back, so it has to come last.
  for (const Case& c : {Case{"the provider has none", true}, Case{"no provider", false}}) {
    SCOPED_TRACE(c.name);
    if (!c.withProvider) Audio::SetClipProvider(nullptr);
    engine::LogCapture log;
    auto made = Make("AudioSource", json::parse(R"({"clip": "audio/missing", "loop": true})"));
    auto& s = static_cast<AudioSource&>(*made);
    EXPECT_EQ(s.clip(), nullptr);
    EXPECT_TRUE(s.loop());  // the other settings still apply
    EXPECT_TRUE(log.Contains("audio/missing"));
    Node::Create("speaker")->AddComponent(std::move(made));
    EXPECT_TRUE(Null().Starts().empty());
  }
  // One request for two cases: without a provider there was nobody to ask.
  EXPECT_EQ(requested, std::vector<std::string>{"audio/missing"});
}

}  // namespace
}  // namespace soundtest
