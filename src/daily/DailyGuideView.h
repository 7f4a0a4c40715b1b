#pragma once
// DailyGuideView: the calendar's two-page explanation. The first page's button turns to the
// second, the second page's button closes the guide; the page indicators follow the page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Button.h"
#include "platform/widgets/Toggle.h"
#include "ui/AnimateView.h"

class DailyGuideView : public AnimateView {
public:
  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::Node>> gos;
  std::vector<engine::Ref<engine::Button>> btns;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  // Page `index` shown, the others hidden; indicator i is on exactly for the other pages.
  void Set(std::int32_t index);
  void OnClickOne();
  void OnClickTwo();

  std::string TypeName() const override { return "DailyGuideView"; }
};

void RegisterDailyGuideView();
