#pragma once
// RedPackageFlyView: a packet offered while another still waits flies into the red packet
// button: it drops in from 100 units above, then (when a button is on screen) moves to the
// button shrinking to a tenth and leaves the button animating. Without a button on screen
// it only drops in and closes.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "cash/RedPackageViewBase.h"

class RedPackageFlyView : public RedPackageViewBase {
public:
  engine::Ref<engine::Node> rootObj;
  engine::Vector2 orgPos{0, 0};
  engine::Vector2 orgScale{1, 1};
  float MOVE_TIME = 1;
  float ENTER_TIME = 1;
  static constexpr float DROP_HEIGHT = 100;
  static constexpr float WAIT_TIME = 0.5f;
  static constexpr float END_SCALE = 0.1f;

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;

  std::string TypeName() const override { return "RedPackageFlyView"; }

private:
  void FlyToButton();
  void Land();
};
