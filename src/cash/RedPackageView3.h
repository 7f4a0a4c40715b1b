#pragma once
// RedPackageView3: the wallet. It shows the balance and what was just banked; withdraw opens
// the review notice while a withdrawal is being checked (whatever the balance left), else
// the withdrawal form once the balance reaches the withdrawal amount, else a dialog names
// the amount; the history button
// (shown once a withdrawal was made) lists the withdrawals. Closing clears the banked amount
// and resumes the play.

#include <any>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "cash/RedPackageViewBase.h"

class RedPackageView3 : public RedPackageViewBase {
public:
  static constexpr const char* NOT_ENOUGH_TEXT = "红包余额达到{0:0.00}元方可提现";

  int MAX_MONEY = 100;
  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::Button> withdrawBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> historyBtn;  // optional
  engine::Ref<engine::Text> alreadtTxt;
  engine::Ref<engine::Text> balanceTxt;
  engine::Ref<engine::Text> drawingHint;
  bool isShowDrawing = false;
  engine::Ref<engine::Image> withdrawImg;
  engine::Color noColor{0.62f, 0.62f, 0.62f, 1};
  engine::Color defaultColor{1, 1, 1, 1};

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;

  void OnWithdrawClick();
  void OnHistoryClick();
  void OnCloseClick();
  void OnRedrawHistory(const std::any& reply);

  std::string TypeName() const override { return "RedPackageView3"; }

protected:
  void OnDestroy() override;

private:
  void ListenHistory(bool on);
  bool listening_ = false;
};
