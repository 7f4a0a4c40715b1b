#pragma once
// DialogContext: one showing of a dialog (DialogView, ExitAffirmView and the other dialog
// descriptors): its texts, its ok and centre callbacks and whether they run after the exit
// animation (isExitAnimCall, the default) or as soon as the exit starts.
//
//   DialogContext::PushDialog("提示", "网络异常", [] { retry(); }, {});
//   DialogContext::PushExitAffirm("退出游戏", "确定退出游戏吗？", quit, {}, "退出游戏", "继续游戏");

#include <functional>
#include <memory>
#include <string>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class DialogContext : public BaseContext {
public:
  using Callback = std::function<void()>;

  static constexpr const char* DEFAULT_OK_TEXT = "确定";
  static constexpr const char* DEFAULT_CENTER_TEXT = "取消";

  std::string title;
  std::string content;
  std::string okText = DEFAULT_OK_TEXT;
  std::string centerText = DEFAULT_CENTER_TEXT;
  Callback onOk;
  Callback onCenter;
  // True: the chosen callback runs when the exit animation has ended; false: when the exit
  // starts.
  bool isExitAnimCall = true;

  // The leave-game confirmation is showing.
  static inline bool isOpenExit = false;

  DialogContext(std::string title, std::string content, Callback onOk = {}, Callback onCenter = {},
                const UIType& uiType = UIType::DialogView);

  // Pushes a dialog whose callbacks run as soon as its exit starts; no uiType means
  // DialogView.
  static std::shared_ptr<DialogContext> PushDialog(std::string title, std::string content, Callback ok = {},
                                                   Callback center = {}, const UIType* uiType = nullptr);
  // Pushes the leave-game confirmation (ExitAffirmView) and sets isOpenExit; either choice
  // clears isOpenExit before calling `ok` / `center`. When the stack does not take the
  // confirmation (the top is a dialog of the same class, which is re-entered instead, or
  // the template is missing) isOpenExit keeps the value it had.
  static std::shared_ptr<DialogContext> PushExitAffirm(std::string title, std::string content, Callback ok = {},
                                                       Callback center = {}, std::string okText = DEFAULT_OK_TEXT,
                                                       std::string centerText = DEFAULT_CENTER_TEXT);
};
