#pragma once
// The contexts of the battle screens. They form one family (BattleBaseContext) so that the
// back key can pop any battle screen with resume. Each static Push builds its context and
// pushes it onto the view stack.

#include <memory>
#include <optional>

#include "battle/BattleRecords.h"
#include "ui/BaseContext.h"
#include "ui/UIType.h"

class BattleBaseContext : public BaseContext {
public:
  using BaseContext::BaseContext;
};

class BattleMainContext : public BattleBaseContext {
public:
  explicit BattleMainContext(int openPage = 0) : BattleBaseContext(UIType::BattleMainView), page(openPage) {}
  int page;  // 0 = fight page, 1 = revenge page

  static std::shared_ptr<BattleMainContext> Push(int page);
};

class BattleGameContext : public BattleBaseContext {
public:
  BattleGameContext() : BattleBaseContext(UIType::BattleGameView) {}
  // One of the two: the opponent of a fight, or the entry of a revenge.
  std::optional<BattleUserInfo> netInfo;
  std::optional<HistoryUserInfo> recordInfo;

  // Each sends the start analytics record first.
  static std::shared_ptr<BattleGameContext> Push(const BattleUserInfo& netInfo);
  static std::shared_ptr<BattleGameContext> Push(const HistoryUserInfo& recordInfo);
};

class BattleHistoryContext : public BattleBaseContext {
public:
  BattleHistoryContext() : BattleBaseContext(UIType::BattleHistoryView) {}

  static std::shared_ptr<BattleHistoryContext> Push();
};
