/*
 * Runs one fight from entry to result: OnEnter copies the opponent or revenge entry out of the
 * context and starts the cursor sweep, Stop places the cursor, and a timer then calls SendResult.
 * The outcome is already in the copied record; chance only picks the spot inside the matching
 * zone. The stopped_ flag limits each entry to one stop, and OnExit cancels a result still
 * waiting.
 */
#include "battle/BattleGameView.h"

#include <random>

#include "battle/BattleBaseContext.h"
#include "battle/BattleManager.h"
#include "battle/BattleService.h"
#include "ui/DialogContext.h"
#include "ui/UIComponents.h"

namespace {

// An unset reference counts as width 0, which shrinks its zone to the centre line.
float WidthOf(const engine::Ref<engine::Node>& node) {
  auto* n = node.get();
  return n ? n->rect().rect().width : 0.0f;
}

std::mt19937& Random() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace

void BattleGameView::OnInit() {
  BaseView::OnInit();
  // Taken once, before a sweep moves the cursor: each new sweep starts here, and its y serves for
  // the landing spot too.
  if (auto* c = cursor.get()) originPos = c->rect().localPosition();
  if (auto* b = btnPause.get()) b->onClick.Add([this] { Stop(); });
}

void BattleGameView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnEnter(context);
  // A context of another type leaves both records empty, and IsWon is then false.
  const auto* game = dynamic_cast<const BattleGameContext*>(context.get());
  netInfo = game ? game->netInfo : std::nullopt;
  recordInfo = game ? game->recordInfo : std::nullopt;
  SetActive(true);
  stopped_ = false;
  if (auto* b = btnPause.get()) b->SetInteractable(true);
  BattleManager& manager = BattleManager::GetSingleton();
  const auto& group = manager.UserData().lastNetInfo;
  if (auto* t = nameLeft.get()) t->SetText(group ? group->id : "");
  if (auto* t = nameRight.get()) t->SetText(recordInfo ? recordInfo->name : netInfo ? netInfo->name : "");
  PlayCursorAnim();
  manager.SendOpenBattleGame();
}

void BattleGameView::OnExit(const std::shared_ptr<BaseContext>& context) {
  BaseView::OnExit(context);
  seq.Kill();
  // Leaving during the delay drops the pending result, so SendResult does not run for a closed
  // screen.
  engine::Timer::Cancel(resultTimer_);
  resultTimer_.reset();
  SetActive(false);
}

void BattleGameView::PlayCursorAnim() {
  engine::Node* c = cursor.get();
  if (!c) return;
  seq.Kill();
  c->rect().SetLocalPosition(originPos);
  const float y = originPos.y;
  seq = engine::Tweens::Sequence(c->Handle());
  // One round lasts 0.2 s: out to the right edge, across to the left edge, back to the centre.
  // With both zones 200 wide, each leg runs at 4000 units per second.
  seq.Append(engine::DOLocalMove(c, {WidthOf(rightImg), y}, 0.05))
      .Append(engine::DOLocalMove(c, {-WidthOf(leftImg), y}, 0.1))
      .Append(engine::DOLocalMove(c, {0, y}, 0.05))
      .SetLoops(-1);
}

bool BattleGameView::IsWon() const {
  // A revenge entry takes precedence over an opponent; a value other than 1 is a loss.
  if (recordInfo) return recordInfo->backResult == 1;
  return netInfo && netInfo->result == 1;
}

void BattleGameView::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (auto* b = btnPause.get()) b->SetInteractable(false);
  // The endless sweep has to end first, or it would carry the cursor off its landing spot.
  seq.Kill();
  if (engine::Node* c = cursor.get()) {
    float x = 0;
    if (IsWon()) {
      const float w = WidthOf(rightImg);
      // [0, w): a width of 0 leaves the cursor on the centre line, the edge of the zone.
      x = w > 0 ? std::uniform_real_distribution<float>(0.0f, w)(Random()) : 0.0f;
      // Rounding in float can make the distribution return w itself, which is outside the
      // half-open range.
      if (x >= w && w > 0) x = 0;
    } else {
      const float w = WidthOf(leftImg);
      // (-w, 0]
      x = w > 0 ? -std::uniform_real_distribution<float>(0.0f, w)(Random()) : 0.0f;
      if (x <= -w && w > 0) x = 0;
    }
    c->rect().SetLocalPosition({x, originPos.y});
  }
  resultTimer_ = engine::Timer::Register(RESULT_DELAY, [this] { SendResult(); }, {}, false, false, Handle());
}

void BattleGameView::SendResult() {
  resultTimer_.reset();
  BattleManager& manager = BattleManager::GetSingleton();
  const bool isRevenge = recordInfo.has_value();
  const bool won = IsWon();
  std::int32_t amount = 0;
  if (isRevenge) {
    amount = recordInfo->backCredit;
    manager.RequestRevengePlayer(*recordInfo);
  } else if (netInfo) {
    amount = netInfo->credit;
    manager.RequestBattlePlayer(*netInfo);
  }
  UIPopSelf();
  // The amount appears for a win only; a loss shows the fixed zero text whatever the record holds.
  const std::string text = won ? "+" + battle::service::MoneyString(amount, true) : "+0.00元";
  DialogContext::PushDialog("", text, {}, {}, won ? &UIType::BattleWinView : &UIType::BattleFailedView);
  manager.SendBattleStatus(isRevenge, won ? 1 : 0);
}

namespace battle {

void RegisterGameView() {
  // The two zones and the cursor are bound as plain nodes, since only their rects are used.
  RegisterViewComponent<BattleGameView>("BattleGameView", [](BattleGameView& view, engine::SettingsReader& read) {
    BindField(read, "nameLeft", "Text", view.nameLeft);
    BindField(read, "nameRight", "Text", view.nameRight);
    BindField(read, "btnPause", "Button", view.btnPause);
    BindField(read, "leftImg", view.leftImg);
    BindField(read, "rightImg", view.rightImg);
    BindField(read, "cursor", view.cursor);
  });
}

}  // namespace battle
