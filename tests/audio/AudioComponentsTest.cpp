/*
 * Checks that buttons play their click sounds, that toggles switch the sound settings, and that
 * both can be built from a view template. The fixture puts silent clips in the package folder and
 * creates the audio manager. Tests then press real button components and read what happened from
 * the null backend's list of starts, the stored preferences and the active state of nodes. Reading
 * the starts also clears them, so every check covers just the presses since the last one.
 */
#include <gtest/gtest.h>

#include <string>

#include "AudioFixture.h"
#include "audio/AudioComponents.h"
#include "audio/AudioManager.h"
#include "audio/AudioToggle.h"
#include "audio/ButtonAudio.h"
#include "audio/ButtonAudioIgnore.h"
#include "platform/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "progress/PrefsManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Button.h"

namespace {

using audiotest::AudioTest;

// Clips are written before the manager is created, because creating it starts the music and a clip
// that fails to load is not tried again.
class AudioComponentsTest : public AudioTest {
protected:
  void SetUp() override {
    AudioTest::SetUp();
    AddClip("bgm", 5.0);
    AddClip("audio_btn", 0.2);
    AddClip("win", 0.2);
    AudioManager::Instance();
    // Drops the start of "bgm" that creating the manager recorded; otherwise the first Started()
    // of a test would return it along with the click.
    Backend().ClearStarts();
  }
  // The clips started since the last call.
  std::vector<std::string> Started() {
    std::vector<std::string> names;
    for (const auto& start : Backend().Starts()) names.push_back(start.clip);
    // Clearing here makes each call independent, which lets the table loop below compare with a
    // full list instead of a growing one.
    Backend().ClearStarts();
    return names;
  }
};

// Each case builds a fresh button and compares the whole list of starts, so an extra sound fails
// as well as a missing one. For {"own sound", true, false} the list must be exactly "win", which
// shows that the default click is replaced and not played alongside it.
TEST_F(AudioComponentsTest, ButtonsPlayTheirClickUnlessIgnored) {
  struct Case {
    const char* what;
    bool setWin;
    bool ignore;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"default click", false, false, {"audio_btn"}},
      {"own sound", true, false, {"win"}},
      {"ignored", false, true, {}},
      {"ignored own sound", true, true, {}},
  };
  for (const auto& c : cases) {
    engine::Node* node = engine::Node::Create("Button");
    auto* button = node->AddComponent<engine::Button>();
    auto* audio = node->AddComponent<ButtonAudio>();
    // ButtonAudio picks up the Button of its own node when it is added, which is why the Button is
    // added first.
    EXPECT_EQ(audio->button.get(), button) << c.what;
    EXPECT_EQ(audio->eventTriggerType, ButtonAudio::EventTriggerType::PointerClick);
    // The id and the ignore marker are set after ButtonAudio is already on the node, and both must
    // still count for the press that follows.
    if (c.setWin) audio->audioId = eAudioId::win;
    if (c.ignore) node->AddComponent<ButtonAudioIgnore>();
    button->Press();
    EXPECT_EQ(Started(), c.expected) << c.what;
  }
}

// Disabling must detach the click handler and enabling must attach it again. The final list holds
// one "audio_btn"; a handler left over from before the disabling would make it two.
TEST_F(AudioComponentsTest, DisabledButtonAudioStaysSilentAndEnablingSubscribesOnce) {
  engine::Node* node = engine::Node::Create("Button");
  auto* button = node->AddComponent<engine::Button>();
  auto* audio = node->AddComponent<ButtonAudio>();
  audio->SetEnabled(false);
  button->Press();
  EXPECT_TRUE(Started().empty());
  audio->SetEnabled(true);
  button->Press();
  EXPECT_EQ(Started(), std::vector<std::string>{"audio_btn"});
}

TEST_F(AudioComponentsTest, ToggleShowsAndFlipsItsSetting) {
  struct Case {
    AudioToggle::Type type;
    const char* key;
  };
  for (const auto& c : {Case{AudioToggle::Type::SoundEffect, "sound_effect"}, Case{AudioToggle::Type::Music, "sound_music"}}) {
    // Starts each type from an empty store, where a missing key counts as not muted, so the "On"
    // node is expected first.
    PrefsManager::inst().DeleteAll();
    engine::Node* node = engine::Node::Create("Switch");
    engine::Node* on = engine::Node::Create("On", node);
    engine::Node* off = engine::Node::Create("Off", node);
    auto* button = node->AddComponent<engine::Button>();
    // The node is inactive while the toggle is added and filled in, so that enabling happens only
    // once type, openGo and closeGo are set. Otherwise the first display would run with unset
    // fields.
    node->SetActive(false);
    auto* toggle = node->AddComponent<AudioToggle>();
    toggle->type = c.type;
    toggle->openGo = on;
    toggle->closeGo = off;
    node->SetActive(true);  // enabling shows the current setting
    EXPECT_TRUE(on->activeSelf()) << c.key;
    EXPECT_FALSE(off->activeSelf()) << c.key;

    button->Press();
    // The stored number is the muted flag, not an "on" flag: the first press writes 1 and swaps
    // the visible node from On to Off, and the second writes 0 and swaps them back.
    EXPECT_EQ(PrefsManager::inst().GetInt(c.key), 1) << c.key;
    EXPECT_TRUE(toggle->IsMuted());
    EXPECT_FALSE(on->activeSelf()) << c.key;
    EXPECT_TRUE(off->activeSelf()) << c.key;

    button->Press();
    EXPECT_EQ(PrefsManager::inst().GetInt(c.key), 0) << c.key;
    EXPECT_TRUE(on->activeSelf()) << c.key;
    EXPECT_FALSE(off->activeSelf()) << c.key;
  }
}

// The toggle has neither openGo nor closeGo here, so a press must also work without nodes to show.
// The volume is read straight after the press with no frame in between, so the change has to reach
// the playing source within the press itself.
TEST_F(AudioComponentsTest, MusicToggleSilencesThePlayingMusic) {
  engine::Node* node = engine::Node::Create("Switch");
  auto* button = node->AddComponent<engine::Button>();
  auto* toggle = node->AddComponent<AudioToggle>();
  toggle->type = AudioToggle::Type::Music;
  button->Press();
  engine::AudioSource* music = AudioManager::Instance()->musicAS.get();
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
}

// Both registrations come before Instantiate, since the template names its components by type
// text. Node references such as "Music/On" are paths from the view's root, and they point to
// children listed after the component that uses them.
TEST_F(AudioComponentsTest, TemplatesMakeTheComponentsWithTheirSettings) {
  engine::RegisterBuiltInComponents();
  RegisterAudioComponents();
  ASSERT_TRUE(engine::WriteFileAtomically(engine::Paths::PackagePath() / "views/settings.json", R"({
    "root": {
      "name": "Settings",
      "children": [
        {"name": "Ok", "components": [{"type": "Button"}, {"type": "ButtonAudio", "audioId": "win"}]},
        {"name": "Quiet", "components": [{"type": "Button"}, {"type": "ButtonAudio"}, {"type": "ButtonAudioIgnore"}]},
        {"name": "Music", "components": [{"type": "Button"},
           {"type": "AudioToggle", "audioType": "Music", "btn": "Music", "openGo": "Music/On", "closeGo": "Music/Off"}],
         "children": [{"name": "On"}, {"name": "Off"}]}
      ]
    }
  })"));
  engine::Node* view = engine::Templates::Instantiate("views/settings.json");
  ASSERT_NE(view, nullptr);
  Frames(1);
  view->Find("Ok")->GetComponent<engine::Button>()->Press();
  view->Find("Quiet")->GetComponent<engine::Button>()->Press();
  // Both buttons were pressed, yet one sound is expected: "Ok" plays the "win" named in its
  // template, and "Quiet" is silenced by its ignore component.
  EXPECT_EQ(Started(), std::vector<std::string>{"win"});

  auto* toggle = view->Find("Music")->GetComponent<AudioToggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->type, AudioToggle::Type::Music);
  EXPECT_EQ(toggle->openGo.get(), view->Find("Music/On"));
  view->Find("Music")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(AudioManager::IsMusicMuted());
  EXPECT_FALSE(view->Find("Music/On")->activeSelf());
  EXPECT_TRUE(view->Find("Music/Off")->activeSelf());
}

}  // namespace
