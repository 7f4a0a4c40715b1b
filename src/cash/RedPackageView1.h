#pragma once
// RedPackageView1: a red packet to open. The player's free packet opens at once; any other
// after a rewarded video, and the reward is asked of the service when the video starts, not
// when it ends. A good reply shows the amount won (RedPackageView2); a failed one closes the
// screen and the packet stays waiting. Closing without opening keeps the button animating.

#include <any>
#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "cash/RedPackageViewBase.h"

class RedPackageView1 : public RedPackageViewBase {
public:
  engine::Ref<engine::Button> openRedPackageBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Node> root;
  engine::Ref<engine::Text> envsourceTxt;  // optional: shows where the packet came from
  std::string envsource;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;

  void OnOpenClick();
  void OnCloseClick();
  void SendQuireReward(bool isFree);
  void OnQueryReward(const std::any& reply);

  std::string TypeName() const override { return "RedPackageView1"; }

protected:
  void OnDestroy() override;

private:
  void Listen(bool on);
  bool listening_ = false;
};
