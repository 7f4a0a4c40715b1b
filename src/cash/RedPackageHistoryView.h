#pragma once
// RedPackageHistoryView: the player's withdrawals, one row (RedPackageHistoryItem) per record
// of the service's list, in a scroll view whose content is as tall as the rows.
// RedPackageHistoryItem: one withdrawal's order number, date and amount.

#include <memory>
#include <string>

#include "cash/CashService.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "cash/RedPackageViewBase.h"

class RedPackageHistoryItem : public engine::Component {
public:
  static constexpr const char* DATE_FORMAT = "yyyy/MM/dd HH:mm:ss";

  engine::Ref<engine::Text> orderTxt;
  engine::Ref<engine::Text> dateTxt;
  engine::Ref<engine::Text> valueTxt;

  void SetInfo(const RedrawHistoryData& data);
  // The time of a withdrawal (milliseconds since 1970-01-01 UTC) on the device's clock.
  static std::string DateText(std::int64_t bonusT);

  std::string TypeName() const override { return "RedPackageHistoryItem"; }
};

class RedPackageHistoryView : public RedPackageViewBase {
public:
  static constexpr const char* ITEM_TEMPLATE = "View/RedPackage/RedPackageHistoryItem.prefab";

  engine::Ref<engine::ScrollRect> scrollRect;
  std::string listItemTemp = ITEM_TEMPLATE;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> bgBtn;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnCloseClick() { UIPopSelf(); }

  std::string TypeName() const override { return "RedPackageHistoryView"; }
};
