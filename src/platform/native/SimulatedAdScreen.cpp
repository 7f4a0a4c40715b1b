/*
 * Draws placeholder ads as nodes under one canvas and reports what happens to them. Open builds an
 * ad, adds it to the list of shown ones and reports "Impression"; a tap reports "Click", and Close
 * removes the ad and reports "Close" with whether a reward was earned. Button and timer callbacks
 * carry the format and key, and those that change an ad look it up again through Locate, since the
 * entry may have moved or gone by then. Nodes can vanish with the scene tree, so the entries hold
 * handles that are checked before use.
 */
#include "platform/native/SimulatedAdScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/JsonRead.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/GraphicRaycaster.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/Text.h"

namespace engine::native {
namespace {

constexpr Color kPanel{0.10f, 0.10f, 0.13f, 0.97f};
constexpr Color kTag{1.0f, 0.80f, 0.0f, 1.0f};
constexpr Color kStrip{1.0f, 0.86f, 0.25f, 1.0f};
constexpr Color kInk{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Color kLight{1, 1, 1, 1};
constexpr Color kCloseFace{0.85f, 0.18f, 0.18f, 1.0f};

const char* KindText(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "横幅";
    case AdFormat::NativeBanner: return "原生横幅";
    case AdFormat::NativeCard: return "原生卡片";
    case AdFormat::Interstitial: return "插屏";
    case AdFormat::RewardVideo: return "激励视频";
    case AdFormat::NativeVideo: return "原生视频";
  }
  return "?";
}

std::string NodeName(AdFormat format, const std::string& key) {
  return std::string("Ad:") + AdFormatName(format) + ":" + key;
}

// The screen is 1080 pixels wide in the design; sizes follow the real width.
float Unit() { return static_cast<float>(std::max(1, Device::ScreenWidth())) / 1080.0f; }

// The pivot is the middle of the anchors. With both anchors at {1, 1} it is the top-right corner,
// so a negative offset moves the box inward; with anchors {0, 0} and {1, 1} and zero size the box
// fills its parent.
Node* Box(const std::string& name, Node* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offset, Vector2 size) {
  Node* n = Node::Create(name, parent);
  n->rect().SetAnchors(anchorMin, anchorMax);
  n->rect().SetPivot({(anchorMin.x + anchorMax.x) / 2, (anchorMin.y + anchorMax.y) / 2});
  n->rect().SetAnchoredPosition(offset);
  n->rect().SetSizeDelta(size);
  return n;
}

Text* Label(Node* n, const std::string& text, int size, Color color) {
  auto* label = n->AddComponent<Text>();
  label->SetText(text);
  // The size is in design pixels: 72 on a screen 1440 wide becomes 96. The floor of 8 keeps text
  // from vanishing on tiny windows.
  label->SetFontSize(std::max(8, static_cast<int>(std::lround(size * Unit()))));
  label->SetColor(color);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  label->SetVerticalOverflow(VerticalWrapMode::Overflow);
  // Labels lie over buttons; without this they could catch the tap meant for the button below.
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace

// Fields must be texts holding whole numbers, so
// {"posX":"0","posY":"-20","sizeX":"1080","sizeY":"150"} is accepted, while a JSON number is
// refused. Positions may be negative, but both sizes must be above zero.
std::optional<AdRectPixels> ParseLayout(const std::string& layout) {
  auto json = TryParseJson(layout);
  if (!json.is_object()) return std::nullopt;
  auto field = [&](const char* name) -> std::optional<int> {
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    try {
      std::size_t used = 0;
      int v = std::stoi(text, &used);
      // stoi stops at the first character it cannot use: "12px" reads as 12 with 2 of 4 characters
      // used, and is refused here. Empty or out-of-range text throws and is caught below.
      if (used != text.size()) return std::nullopt;
      return v;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  auto x = field("posX"), y = field("posY"), w = field("sizeX"), h = field("sizeY");
  if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  return AdRectPixels{*x, *y, *w, *h};
}

SimulatedAdScreen::SimulatedAdScreen(Report report) : report_(std::move(report)) {}

SimulatedAdScreen::~SimulatedAdScreen() {
  // The buttons' callbacks hold this object's address, so the nodes must go with it. No "Close" is
  // reported for ads still open.
  if (Node* root = root_.get()) Node::Destroy(root);
}

Node* SimulatedAdScreen::EnsureRoot() {
  // The handle yields null once the node is gone, for example after a scene reset, and a new root
  // is then built.
  if (Node* root = root_.get()) return root;
  Node* root = Node::Create(kRootName);
  Node::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  // The last listed sorting layer together with the sorting order puts ads above the game's own
  // canvases.
  canvas->SetSortingLayerName(SortingLayer::layers().back());
  canvas->SetSortingOrder(kSortingOrder);
  root->AddComponent<GraphicRaycaster>();
  root_ = root;
  return root;
}

void SimulatedAdScreen::Prune() {
  std::erase_if(shown_, [](const Shown& s) { return !s.node; });  // gone with a reset scene tree
}

// The iterator points into the vector, so it is good only until an entry is added or erased.
// Pruning first means that a found entry still has its node.
std::vector<SimulatedAdScreen::Shown>::iterator SimulatedAdScreen::Locate(AdFormat format, const std::string& key) {
  Prune();
  return std::find_if(shown_.begin(), shown_.end(),
                      [&](const Shown& s) { return s.format == format && s.key == key; });
}

Node* SimulatedAdScreen::Find(AdFormat format, const std::string& key) const {
  for (const auto& s : shown_)
    if (s.format == format && s.key == key) return s.node.get();
  return nullptr;
}

// A banner-like ad with a bad layout is logged and dropped before anything is built, so no
// impression follows.
void SimulatedAdScreen::Open(AdFormat format, const std::string& key, const std::string& layout,
                             double closeSeconds, double rewardSeconds) {
  std::optional<AdRectPixels> area;
  if (!IsFullScreen(format)) {
    area = ParseLayout(layout);
    if (!area) {
      Log::Warning(std::string("simulated ad ") + AdFormatName(format) + " " + key + " not shown: bad layout " + layout);
      return;
    }
  }
  // Showing the same ad again first closes the old one, so the listener gets "Close" before the
  // new "Impression".
  if (Locate(format, key) != shown_.end()) Close(format, key);
  Shown ad{format, key, {}, {}, {}, {}, 0, false};
  Build(ad, area ? &*area : nullptr, closeSeconds, rewardSeconds);
  shown_.push_back(std::move(ad));
  // Reported last, so a listener that asks for this ad already finds it in the list.
  report_(format, key, "Impression", false);
}

// Fills in the handles of an entry that is still a local of Open and is moved into the list
// afterwards, so no callback made here may keep a reference to it.
void SimulatedAdScreen::Build(Shown& ad, const AdRectPixels* area, double closeSeconds, double rewardSeconds) {
  Node* root = EnsureRoot();
  Node* node = Node::Create(NodeName(ad.format, ad.key), root);
  node->SetAsLastSibling();
  ad.node = node;
  const AdFormat format = ad.format;
  const std::string key = ad.key;
  const float u = Unit();

  if (area) {
    // Pixels from the top-left corner; the canvas counts pixels at scale 1.
    node->rect().SetAnchors({0, 1}, {0, 1});
    node->rect().SetPivot({0, 1});
    // The canvas counts y upward from the anchor, so 100 pixels down from the top becomes -100.
    node->rect().SetAnchoredPosition({static_cast<float>(area->x), -static_cast<float>(area->y)});
    node->rect().SetSizeDelta({static_cast<float>(area->width), static_cast<float>(area->height)});
    auto* face = node->AddComponent<Image>();
    face->SetColor(kStrip);
    auto* body = node->AddComponent<Button>();
    body->onClick.Add([this, format, key] { report_(format, key, "Click", false); });
    Node* title = Box("Title", node, {0, 0}, {1, 1}, {}, {});
    // The title takes 45% of the height, up to 44 design pixels: at width 1080 a strip 150 high
    // would give 67.5 and is capped at 44. Label scales by Unit again, hence the division by u
    // below.
    float fit = std::min(static_cast<float>(area->height) * 0.45f, 44.0f * u);
    ad.title = Label(title, std::string("广告 · ") + KindText(format), static_cast<int>(fit / u), kInk);
    return;
  }

  node->rect().StretchToParent();
  auto* panel = node->AddComponent<Image>();
  panel->SetColor(kPanel);
  auto* body = node->AddComponent<Button>();
  body->onClick.Add([this, format, key] { report_(format, key, "Click", false); });

  Node* tag = Box("Tag", node, {0.5f, 1}, {0.5f, 1}, {0, -260 * u}, {420 * u, 120 * u});
  tag->AddComponent<Image>()->SetColor(kTag);
  Label(Box("Text", tag, {0, 0}, {1, 1}, {}, {}), "广告", 80, kInk);

  Node* title = Box("Title", node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80 * u}, {1000 * u, 160 * u});
  ad.title = Label(title, std::string("广告 · ") + KindText(format), 72, kLight);
  Node* detail = Box("Detail", node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60 * u}, {1000 * u, 80 * u});
  Label(detail, "模拟广告（测试用）" + (ad.key.empty() ? std::string() : " · " + ad.key), 36,
        {0.75f, 0.75f, 0.8f, 1});

  Node* close = Box("Close", node, {1, 1}, {1, 1}, {-40 * u, -40 * u}, {150 * u, 150 * u});
  close->AddComponent<Image>()->SetColor(kCloseFace);
  close->AddComponent<Button>()->onClick.Add([this, format, key] { Close(format, key); });
  Label(Box("Text", close, {0, 0}, {1, 1}, {}, {}), "关闭", 44, kLight);
  ad.close = close;

  if (format == AdFormat::RewardVideo) {
    // A negative duration counts as zero, and zero means the reward is earned at once.
    ad.countdownLeft = std::max(0.0, rewardSeconds);
    SetCountdownText(ad);
    if (ad.countdownLeft > 0) {
      ad.timer = Timer::Register(
          ad.countdownLeft,
          [this, key] {
            auto it = Locate(AdFormat::RewardVideo, key);
            if (it == shown_.end()) return;
            it->countdownLeft = 0;
            it->countdownDone = true;
            SetCountdownText(*it);
          },
          [this, key, total = ad.countdownLeft](double elapsed) {
            auto it = Locate(AdFormat::RewardVideo, key);
            // Once the countdown is done, a further update must not put a number back over the
            // final text.
            if (it == shown_.end() || it->countdownDone) return;
            it->countdownLeft = std::max(0.0, total - elapsed);
            SetCountdownText(*it);
          },
          false, /*useRealTime=*/true, node->Handle());
    } else {
      ad.countdownDone = true;
      SetCountdownText(ad);
    }
    // Leaves the close button active from the start: a rewarded video can be closed early, and
    // then reports no reward.
    return;
  }

  // The close button of an interstitial waits for the close delay.
  if (closeSeconds > 0) {
    close->SetActive(false);
    ad.timer = Timer::Register(
        closeSeconds,
        [this, format, key] {
          auto it = Locate(format, key);
          if (it != shown_.end())
            if (Node* c = it->close.get()) c->SetActive(true);
        },
        {}, false, /*useRealTime=*/true, node->Handle());
  }
}

void SimulatedAdScreen::SetCountdownText(Shown& ad) {
  Text* title = ad.title.get();
  if (!title) return;
  if (ad.countdownDone) {
    title->SetText("广告 · 激励视频 · 奖励已获得");
  } else {
    // Rounds up, so 4.2 seconds left shows 5. The small subtraction absorbs floating-point error:
    // 3.0000000001 shows 3 rather than 4.
    auto seconds = static_cast<long>(std::ceil(ad.countdownLeft - 1e-9));
    title->SetText("广告 · 激励视频 " + std::to_string(seconds));
  }
}

void SimulatedAdScreen::Close(AdFormat format, const std::string& key) {
  auto it = Locate(format, key);
  if (it == shown_.end()) return;
  // Read before the entry is erased. Only a rewarded video whose countdown ended counts as
  // rewarded.
  bool rewarded = it->format == AdFormat::RewardVideo && it->countdownDone;
  if (it->timer) it->timer->Cancel();
  if (Node* n = it->node.get()) Node::Destroy(n);
  // Erased before the report, so a listener may open the same ad again from its handler. The key
  // is still needed for that report, so callers must not pass a reference to the entry's own key.
  shown_.erase(it);
  report_(format, key, "Close", rewarded);
}

// Goes through Close, so the listener gets the same "Close" event as from the button; false means
// there was nothing to remove.
bool SimulatedAdScreen::Remove(AdFormat format, const std::string& key) {
  if (Locate(format, key) == shown_.end()) return false;
  Close(format, key);
  return true;
}

bool SimulatedAdScreen::CloseFullScreen() {
  Prune();
  // Searches from the back, so the full-screen ad opened last is closed first.
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if (!IsFullScreen(it->format)) continue;
    // The key is copied because Close erases the entry that holds it. The loop must end here too,
    // since the erase invalidates the iterator.
    Close(it->format, std::string(it->key));
    return true;
  }
  return false;
}

// Ends the first unfinished countdown in opening order and leaves the ad on screen; the reward is
// reported when it is closed.
bool SimulatedAdScreen::FinishCountdown() {
  for (auto& ad : shown_) {
    if (ad.format != AdFormat::RewardVideo || ad.countdownDone || !ad.node) continue;
    // Without this the timer would go on running for a countdown that is already over.
    if (ad.timer) ad.timer->Cancel();
    ad.countdownLeft = 0;
    ad.countdownDone = true;
    SetCountdownText(ad);
    return true;
  }
  return false;
}

nlohmann::json SimulatedAdScreen::State() const {
  auto list = nlohmann::json::array();
  for (const auto& ad : shown_) {
    // A const method cannot prune, so entries whose node is gone are skipped instead.
    if (!ad.node) continue;
    nlohmann::json entry{{"format", AdFormatName(ad.format)}, {"key", ad.key}};
    if (IsFullScreen(ad.format)) {
      Node* close = ad.close.get();
      entry["closeShown"] = close && close->activeSelf();
    }
    if (ad.format == AdFormat::RewardVideo) {
      // Rounded as in the title, so the dump and the screen show the same number.
      entry["countdown"] = std::ceil(ad.countdownLeft - 1e-9);
      entry["rewarded"] = ad.countdownDone;
    }
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace engine::native
