#include "cash/NoticeTip.h"

#include <cmath>

#include "analytics/TavikConfig.h"
#include "cash/CashService.h"
#include "cash/RandomStringBuilder.h"
#include "platform/core/Time.h"
#include "platform/scene/Template.h"
#include "progress/GameData.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "util/GameUtil.h"

void NoticeTip::Awake() {
  Message::AddListener(MsgType::GAME_PLAY_STATE, Message::Listener(this, &NoticeTip::OnPlayState));
  if (!Active()) {
    if (engine::Node* r = root.get()) r->SetActive(false);
  }
}

void NoticeTip::OnDestroy() { Message::RemoveListener(MsgType::GAME_PLAY_STATE, Message::Listener(this, &NoticeTip::OnPlayState)); }

void NoticeTip::OnPlayState(const std::any& param) {
  const auto* sub = std::any_cast<MsgSubType>(&param);
  if (!sub) return;
  if (*sub == MsgSubType::GAME_PAUSE) active = false;
  if (*sub == MsgSubType::GAME_RESUME) active = true;
}

bool NoticeTip::Active() const {
  return active && TavikConfig::inst().ActiveNotice && GameData::HasInstance() &&
         GameData::Instance().HasFinishTutorial() && TavikSDK::inst().isEnable && GameUtil::IsNetworkReachability();
}

std::string NoticeTip::NextNotice() {
  const TavikConfig& config = TavikConfig::inst();
  const double low = std::min(config.RedPackMinValue, config.RedPackMaxValue);
  const double high = std::max(config.RedPackMinValue, config.RedPackMaxValue);
  const double drawn = low == high ? low : std::uniform_real_distribution<double>(low, high)(random_);
  const double amount = std::round(drawn * 100) / 100;  // halves away from zero
  return GameUtil::Format(NOTICE_TEXT, RandomStringBuilder::CreateNum(6), amount);
}

void NoticeTip::Update() {
  if (!Active()) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (counting_) {
    duration -= dt;
    if (duration <= 0 && isAutoClose) Hide();
  }
  _time -= dt;
  if (_time > 0) return;
  _time = std::uniform_real_distribution<float>(MIN_WAIT, MAX_WAIT)(random_);
  Show(NextNotice());
}

LoopText* NoticeTip::TakeLine() {
  while (!cacheQueue.empty()) {
    engine::Ref<LoopText> line = cacheQueue.front();
    cacheQueue.pop_front();
    if (LoopText* text = line.get()) return text;
  }
  engine::Node* holder = parent.get() ? parent.get() : (root.get() ? root.get() : node());
  engine::Node* made = engine::Templates::Instantiate(lineTemplate, holder);
  return made ? made->GetComponent<LoopText>() : nullptr;
}

void NoticeTip::Release(engine::Ref<LoopText> line) {
  if (LoopText* text = line.get()) {
    text->node()->SetActive(false);
    cacheQueue.push_back(line);
  }
}

void NoticeTip::Show(const std::string& text) {
  if (engine::Node* r = root.get()) r->SetActive(true);
  if (LoopText* old = curTxt.get()) {
    engine::Ref<LoopText> leaving(old);
    old->Hide([this, leaving] { Release(leaving); });
  }
  curTxt = {};
  LoopText* line = TakeLine();
  if (!line) return;
  line->node()->SetActive(true);
  line->node()->SetAsLastSibling();
  line->Init(text, false);
  curTxt = engine::Ref<LoopText>(line);
  duration = SHOW_DURATION;
  counting_ = false;
  line->Show([this] { counting_ = true; });
}

void NoticeTip::Hide() {
  counting_ = false;
  if (LoopText* line = curTxt.get()) Release(engine::Ref<LoopText>(line));
  curTxt = {};
  if (engine::Node* r = root.get()) r->SetActive(false);
}
