/*
 * Plays the component's key lists as one coroutine per channel. Play starts a Run for each
 * switched-on channel with something to animate; Run waits its delay, places the node through
 * Init, then blends two neighbouring keys each frame and hands the result to Apply. Keys of all
 * types are widened to four floats, so positions, colours and plain numbers take the same path.
 * The channels share the stop, pause and loop flags and the finish counter, by which EndRun knows
 * the last one is done. The remaining code fills the fields from template settings.
 */
#include "menus/widgets/CommonAnimation.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetSettings.h"

namespace {

using Type = CommonAnimation::AnimationType;
constexpr Type kOrder[] = {Type::Point, Type::Angle,  Type::Scale,     Type::Color,
                           Type::Alpha, Type::Size, Type::FillAmount};
// A segment whose progress is this close to its end has reached it (frame times add up in
// floating point).
constexpr double kSegmentEnd = 1e-6;

// Slots a type lacks are filled with 0, so they blend to 0 and never make two keys differ.
std::array<float, 4> Of(engine::Vector3 v) { return {v.x, v.y, v.z, 0}; }
std::array<float, 4> Of(engine::Vector2 v) { return {v.x, v.y, 0, 0}; }
std::array<float, 4> Of(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
std::array<float, 4> Of(float f) { return {f, 0, 0, 0}; }

template <class T>
std::vector<std::array<float, 4>> KeysFrom(const std::vector<T>& list) {
  std::vector<std::array<float, 4>> keys;
  keys.reserve(list.size());
  for (const T& value : list) keys.push_back(Of(value));
  return keys;
}

// Blends each slot in a straight line, angles too: 350 to 10 at t = 0.5 gives 180, so the node
// turns back through 340 degrees, not on through 20.
std::array<float, 4> Blend(const std::array<float, 4>& a, const std::array<float, 4>& b, double t) {
  std::array<float, 4> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(a[i] + (b[i] - a[i]) * t);
  return out;
}

}  // namespace

// The pointers lead into this component's own fields: writing through them, as Clear does, changes
// the settings, and they must not outlive the component.
CommonAnimation::Channel CommonAnimation::ChannelOf(AnimationType type) {
  switch (type) {
    case Type::Point: return {&point, &pointEndAction, &pointDelayTime, &pointTime};
    case Type::Angle: return {&angle, &angleEndAction, &angleDelayTime, &angleTime};
    case Type::Scale: return {&scale, &scaleEndAction, &scaleDelayTime, &scaleTime};
    case Type::Color: return {&color, &colorEndAction, &colorDelayTime, &colorTime};
    case Type::Alpha: return {&alpha, &alphaEndAction, &alphaDelayTime, &alphaTime};
    case Type::Size: return {&size, &sizeEndAction, &sizeDelayTime, &sizeTime};
    case Type::FillAmount: break;
  }
  return {&fillAmount, &fillAmountEndAction, &fillAmountDelayTime, &fillAmountTime};
}

// Returns a fresh copy, so a Run that has fetched its keys is not affected when the lists change
// later.
std::vector<CommonAnimation::Key> CommonAnimation::KeysOf(AnimationType type) const {
  switch (type) {
    case Type::Point: return KeysFrom(pointList);
    case Type::Angle: return KeysFrom(angleList);
    case Type::Scale: return KeysFrom(scaleList);
    case Type::Color: return KeysFrom(colorList);
    case Type::Alpha: return KeysFrom(alphaList);
    case Type::Size: return KeysFrom(sizeList);
    case Type::FillAmount: break;
  }
  return KeysFrom(fillAmountList);
}

// Two keys are compared exactly: alpha 1 and 1 do not run, 1 and 0.5 do. Three or more run without
// being compared.
bool CommonAnimation::CanRun(const std::vector<Key>& keys) {
  return keys.size() > 2 || (keys.size() == 2 && keys[0] != keys[1]);
}

void CommonAnimation::Apply(AnimationType type, const Key& v) {
  engine::RectTransform& rect = node()->rect();
  switch (type) {
    case Type::Point:
      if (space == Space::World) rect.SetPosition({v[0], v[1]});
      else rect.SetLocalPosition({v[0], v[1]});
      return;
    // Only z turns the node, so an angle key written as [x, y] means no rotation.
    case Type::Angle: rect.SetLocalRotation(v[2]); return;
    case Type::Scale: rect.SetLocalScale({v[0], v[1]}); return;
    case Type::Color:
      if (auto* image = GetComponent<engine::Image>()) image->SetColor({v[0], v[1], v[2], v[3]});
      else if (auto* text = GetComponent<engine::Text>()) text->SetColor({v[0], v[1], v[2], v[3]});
      return;
    case Type::Alpha:
      if (auto* group = GetComponent<engine::CanvasGroup>()) group->SetAlpha(v[0]);
      return;
    case Type::Size: rect.SetSizeDelta({v[0], v[1]}); return;
    case Type::FillAmount:
      if (auto* image = GetComponent<engine::Image>()) image->SetFillAmount(v[0]);
      return;
  }
}

void CommonAnimation::ApplyFirstKey(AnimationType type) {
  const std::vector<Key> keys = KeysOf(type);
  if (keys.empty()) return;
  // Alpha acts only through a canvas group, so a missing one is added before the key is applied.
  // The flag lets EndRun remove this group and leave one the node already had.
  if (type == Type::Alpha && !GetComponent<engine::CanvasGroup>()) {
    // Interactable and blocking input, as a group that was always there.
    node()->AddComponent<engine::CanvasGroup>();
    addedGroup_ = true;
  }
  // With point keys A, B, C a reversed run starts at C, so the node is put there. The other
  // channels get their front key in either direction.
  const bool fromLast = type == Type::Point && !isFoward;
  Apply(type, fromLast ? keys.back() : keys.front());
}

void CommonAnimation::Init() {
  for (Type type : kOrder)
    if (*ChannelOf(type).on) ApplyFirstKey(type);
  isPause = false;
  isStop = false;
}

void CommonAnimation::Init(AnimationType type) {
  ApplyFirstKey(type);
  isPause = false;
  isStop = false;
}

void CommonAnimation::Play() {
  StopRuns();
  animationNum = 0;
  currentFisishNum = 0;
  isStop = true;  // each channel clears it as it starts
  for (Type type : kOrder) {
    Channel channel = ChannelOf(type);
    // Channels that cannot run are not counted; they would never report an end, and isDisappear
    // would wait for them in vain.
    if (!*channel.on || !CanRun(KeysOf(type))) continue;
    ++animationNum;
    runs_.push_back(engine::Sequences::Start(Handle(), Run(type, *channel.delay, *channel.duration)));
  }
}

// Delay and duration are fixed when Play is called. The keys and isFoward are read after the
// delay, while isLoop, isPingPong, isPause and isStop are looked at as the run goes on.
engine::Sequence CommonAnimation::Run(AnimationType type, double delay, double duration) {
  if (delay != 0) co_await engine::WaitRealSeconds(delay);
  Init(type);
  const std::vector<Key> keys = KeysOf(type);
  if (!CanRun(keys)) co_return;
  // Segment i leads from key i to key i + 1. Three keys give last = 1 and, with a duration of 1, a
  // speed of 2 segments a second, so half a second each.
  const int last = static_cast<int>(keys.size()) - 2;  // the last segment
  // Without a duration the keys are passed one segment a frame.
  const double speed = duration > 0 ? (last + 1) / duration : 1e12;
  bool forward = isFoward;
  int segment = forward ? 0 : last;
  double progress = forward ? 0 : 1;
  for (;;) {
    co_await engine::NextFrame();
    // Looked at before the pause, so Stop also ends a paused channel. This way out skips EndRun:
    // no end action and no finish count.
    if (isStop) {
      ApplyFirstKey(type);
      co_return;
    }
    if (isPause) {
      co_await engine::WaitRealSeconds(pauseWait);
      continue;
    }
    // The clamp lets a frame finish one segment at most, and time beyond its end is dropped. At
    // speed 2 a frame of 0.1 s adds 0.2, so 0.9 becomes 1.
    progress = std::clamp(progress + (forward ? 1 : -1) * speed * engine::Time::deltaTime(), 0.0, 1.0);
    const bool done = forward ? progress >= 1 - kSegmentEnd : progress <= kSegmentEnd;
    if (done) progress = forward ? 1 : 0;
    Apply(type, Blend(keys[segment], keys[segment + 1], progress));
    if (!done) continue;
    progress = forward ? 0 : 1;
    if (forward && segment < last) {
      ++segment;
      continue;
    }
    if (!forward && segment > 0) {
      --segment;
      continue;
    }
    // Read at each end of the list, so clearing isLoop during play lets the channel finish its
    // pass and then end normally.
    if (!isLoop) {
      EndRun(type);
      co_return;
    }
    if (isPingPong) {
      // The segment just finished is run back: with three keys, forward play ends in segment 1 at
      // progress 1, and the return begins there.
      forward = !forward;
      segment = forward ? 0 : last;
      progress = forward ? 0 : 1;
    } else {
      segment = forward ? 0 : last;
    }
    if (delay != 0) co_await engine::WaitRealSeconds(delay);
  }
}

// The end action comes first, while the node is still in place and before isBackInit moves it
// back.
void CommonAnimation::EndRun(AnimationType type) {
  Channel channel = ChannelOf(type);
  if (*channel.endAction) {
    // The exception is caught here so that the count and the removal below still happen.
    try {
      (*channel.endAction)();
    } catch (const std::exception& e) {
      engine::Log::Exception(e, "CommonAnimation end action");
    }
  }
  if (type == Type::Alpha && addedGroup_) {
    if (auto* group = GetComponent<engine::CanvasGroup>()) engine::Node::Destroy(group);
    addedGroup_ = false;
  }
  ++currentFisishNum;
  if (isBackInit) ApplyFirstKey(type);
  if (isDisappear && currentFisishNum >= animationNum) {
    if (disType == DisappearType::Disable) node()->SetActive(false);
    else engine::Node::Destroy(node());
  }
}

void CommonAnimation::Stop() { isStop = true; }

// Channels already moving are not stopped: they hold their own keys and, with isLoop now false,
// finish at the next end of their list. The switches, space, isPingPong, isFoward and isBackInit
// keep their values.
void CommonAnimation::Clear() {
  for (Type type : kOrder) {
    if (type == Type::FillAmount) continue;
    Channel channel = ChannelOf(type);
    *channel.endAction = {};
    *channel.delay = 0;
    *channel.duration = 1;
  }
  pointList.clear();
  angleList.clear();
  scaleList.clear();
  colorList.clear();
  alphaList.clear();
  sizeList.clear();
  isAutoPlay = false;
  isLoop = false;
  isDisappear = false;
  isPause = false;
  isStop = false;
  disType = DisappearType::Destroy;
}

void CommonAnimation::StopRuns() {
  for (const auto& run : runs_) run.Stop();
  runs_.clear();
}

void CommonAnimation::OnEnable() {
  if (isAutoPlay) Play();
}

void CommonAnimation::OnDisable() { StopRuns(); }

namespace {

using engine::SettingsReader;

float Number(SettingsReader& read, const std::string& key, const nlohmann::json& v) {
  if (!v.is_number()) read.Fail(key, "expected a number");
  return v.get<float>();
}

engine::Vector3 Vector(SettingsReader& read, const std::string& key, const nlohmann::json& v, bool needsTwo) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3 || (needsTwo && v.size() != 2))
    read.Fail(key, needsTwo ? "expected [x, y] keys" : "expected [x, y] or [x, y, z] keys");
  return {Number(read, key, v[0]), Number(read, key, v[1]), v.size() == 3 ? Number(read, key, v[2]) : 0.0f};
}

// An absent key leaves the list as it was, while an empty list in the settings empties it.
template <class T, class F>
void ReadList(SettingsReader& read, const std::string& key, std::vector<T>& out, F convert) {
  if (!read.Has(key)) return;
  const nlohmann::json& list = read.Raw(key);
  if (!list.is_array()) read.Fail(key, "expected a list of keys");
  out.clear();
  for (const auto& item : list) out.push_back(convert(item));
}

void ReadChannel(SettingsReader& read, const std::string& name, bool& on, float& delay, float& duration) {
  if (auto v = read.Bool(name)) on = *v;
  if (auto v = read.Number(name + "DelayTime", 0)) delay = *v;
  if (auto v = read.Number(name + "Time", 0)) duration = *v;
}

void ApplySettings(CommonAnimation& a, const nlohmann::json& settings, const engine::TemplateReader& reader) {
  SettingsReader read("CommonAnimation", settings, reader);
  auto vec3 = [&read](const std::string& key) {
    return [&read, key](const nlohmann::json& v) { return Vector(read, key, v, false); };
  };
  ReadChannel(read, "point", a.point, a.pointDelayTime, a.pointTime);
  ReadList(read, "pointList", a.pointList, vec3("pointList"));
  ReadChannel(read, "angle", a.angle, a.angleDelayTime, a.angleTime);
  // A number is the angle about the screen's normal.
  ReadList(read, "angleList", a.angleList, [&read](const nlohmann::json& v) {
    return v.is_number() ? engine::Vector3(0, 0, v.get<float>()) : Vector(read, "angleList", v, false);
  });
  ReadChannel(read, "scale", a.scale, a.scaleDelayTime, a.scaleTime);
  ReadList(read, "scaleList", a.scaleList, [&read](const nlohmann::json& v) {
    // A single number scales both axes: 1.5 becomes (1.5, 1.5, 1).
    return v.is_number() ? engine::Vector3(v.get<float>(), v.get<float>(), 1) : Vector(read, "scaleList", v, false);
  });
  ReadChannel(read, "color", a.color, a.colorDelayTime, a.colorTime);
  ReadList(read, "colorList", a.colorList, [&reader](const nlohmann::json& v) { return reader.ReadColor(v); });
  ReadChannel(read, "alpha", a.alpha, a.alphaDelayTime, a.alphaTime);
  ReadList(read, "alphaList", a.alphaList, [&read](const nlohmann::json& v) { return Number(read, "alphaList", v); });
  ReadChannel(read, "size", a.size, a.sizeDelayTime, a.sizeTime);
  ReadList(read, "sizeList", a.sizeList,
           [&read](const nlohmann::json& v) { return Vector(read, "sizeList", v, true).xy(); });
  ReadChannel(read, "fillAmount", a.fillAmount, a.fillAmountDelayTime, a.fillAmountTime);
  ReadList(read, "fillAmountList", a.fillAmountList, [&read](const nlohmann::json& v) {
    const float f = Number(read, "fillAmountList", v);
    if (f < 0 || f > 1) read.Fail("fillAmountList", std::to_string(f) + " is out of range [0, 1]");
    return f;
  });
  if (auto v = read.Enum<CommonAnimation::Space>(
          "space", {{"Self", CommonAnimation::Space::Self}, {"World", CommonAnimation::Space::World}}))
    a.space = *v;
  if (auto v = read.Bool("isLoop")) a.isLoop = *v;
  if (auto v = read.Bool("isPingPong")) a.isPingPong = *v;
  if (auto v = read.Bool("isFoward")) a.isFoward = *v;
  if (auto v = read.Bool("isAutoPlay")) a.isAutoPlay = *v;
  if (auto v = read.Bool("isBackInit")) a.isBackInit = *v;
  if (auto v = read.Bool("isDisappear")) a.isDisappear = *v;
  if (auto v = read.Enum<CommonAnimation::DisappearType>(
          "disType", {{"Destroy", CommonAnimation::DisappearType::Destroy},
                      {"Disable", CommonAnimation::DisappearType::Disable}}))
    a.disType = *v;
  read.Finish();
}

}  // namespace

void RegisterCommonAnimation() {
  engine::ComponentRegistry::Register<CommonAnimation>("CommonAnimation", ApplySettings);
}
