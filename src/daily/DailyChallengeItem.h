#pragma once
// DailyChallengeItem: one day cell of the daily calendar. A completed day shows its mark; any
// other day shows its number and a ring filling to the fraction of its stages done (the
// cells fill one after another). Days up to today are playable and take their number's
// colour from beforeColor, later days from futureColor and cannot be pressed.
//
// Template "View/Daily/DailyChallengeItem.prefab"; settings "completeGo", "progressImg"
// (Image), "curImg", "txtDay" (Text) as node paths, "beforeColor" and "futureColor". The
// cell's own Button is its `btn`.

#include <cstdint>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

class DailyView;

class DailyChallengeItem : public engine::Component {
public:
  static constexpr double kFillSeconds = 0.1;
  // The fill of day d starts after d times this.
  static constexpr double kFillStagger = 0.02;

  engine::Ref<engine::Node> completeGo;
  engine::Ref<engine::Image> progressImg;
  engine::Ref<engine::Node> curImg;
  engine::Ref<engine::Text> txtDay;
  engine::Color beforeColor{0.35f, 0.24f, 0.17f, 1};
  engine::Color futureColor{0.74f, 0.7f, 0.66f, 1};
  engine::Ref<engine::Button> btn;
  engine::Ref<DailyView> dailyView;
  engine::Color textColor = engine::Color::White();
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  bool isClick = false;
  engine::Tween tweener;

  // Fills the cell for that date: `progress` is the fraction of its stages done, `now` the
  // local date and time the calendar was built at.
  void Init(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t offset, const engine::DateTime& now,
            float progress, bool isCurMonth, DailyView* view);
  // The selection mark, the number white while selected and in textColor otherwise.
  void SetSelect(bool value);
  // Empty and hidden, back for reuse.
  void Clean();
  void OnClick();

  std::string TypeName() const override { return "DailyChallengeItem"; }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void StopFill();
};

void RegisterDailyChallengeItem();
