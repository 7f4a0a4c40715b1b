#include "cash/LoopText.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/WidgetTweens.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

engine::Node* LoopText::Root() const {
  engine::Node* r = root.get();
  return r ? r : node();
}

void LoopText::SetX(float x) {
  engine::Node* target = textRectTf.get();
  if (!target) return;
  engine::Vector2 at = target->rect().anchoredPosition();
  at.x = x;
  target->rect().SetAnchoredPosition(at);
}

void LoopText::Init(const std::string& value, bool isloop) {
  if (engine::Text* label = text.get()) {
    label->SetText(value);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label->node());
  }
  isLoopEffect = isloop;
  curX = 0;
  const engine::Node* target = textRectTf.get();
  targetX = target ? -1.8f * target->rect().sizeDelta().x : 0;
  SetX(0);
}

std::string LoopText::Value() const {
  const engine::Text* label = text.get();
  return label ? label->text() : std::string();
}

void LoopText::Update() {
  if (!isLoopEffect) return;
  curX -= SCROLL_SPEED * static_cast<float>(engine::Time::deltaTime());
  if (curX < targetX) curX = 0;
  SetX(curX);
}

void LoopText::Show(std::function<void()> onComplete) {
  engine::Node* r = Root();
  engine::Tweens::Kill(Handle());
  engine::Tweens::Kill(r->Handle());
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0);
  r->rect().SetAnchoredPosition({r->rect().anchoredPosition().x, -TEXT_HIGHT});
  auto s = engine::Tweens::Sequence(Handle());
  s.Append(engine::DOAnchorPosY(r, 0, SHOW_TIME));
  if (engine::CanvasGroup* group = canvasGroup.get()) s.Join(engine::DOFade(group, 1, SHOW_TIME));
  s.AppendCallback([done = std::move(onComplete)] {
    if (done) done();
  });
}

void LoopText::Hide(std::function<void()> onComplete) {
  engine::Node* r = Root();
  engine::Tweens::Kill(Handle());
  auto s = engine::Tweens::Sequence(Handle());
  s.Append(engine::DOAnchorPosY(r, TEXT_HIGHT, HIDE_TIME));
  if (engine::CanvasGroup* group = canvasGroup.get()) s.Join(engine::DOFade(group, 0, HIDE_TIME));
  s.AppendCallback([done = std::move(onComplete)] {
    if (done) done();
  });
}
