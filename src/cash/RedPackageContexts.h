#pragma once
// The contexts of the red packet screens. Pushing one of the five red packet screens also
// pauses a running play (GAME_PLAY_STATE / GAME_PAUSE); the flying packet and the history
// only push.
//
//   RedPackageContext1::Push("ClickSpot");
//   RedPackageHistoryContext::Push(histories);

#include <memory>
#include <string>
#include <vector>

#include "cash/CashService.h"
#include "ui/BaseContext.h"
#include "ui/UIType.h"

// A plain context of a view descriptor.
class RedBaseContext : public BaseContext {
public:
  explicit RedBaseContext(const UIType& type) : BaseContext(type) {}
};

// The open screen; `source` is where the offer came from (analytics, the video's placement).
class RedPackageContext1 : public RedBaseContext {
public:
  explicit RedPackageContext1(std::string source = {})
      : RedBaseContext(UIType::RedPackageView1), source(std::move(source)) {}
  std::string source;
  static std::shared_ptr<RedPackageContext1> Push(std::string source = {});
};

class RedPackageContext2 : public RedBaseContext {
public:
  RedPackageContext2() : RedBaseContext(UIType::RedPackageView2) {}
  static std::shared_ptr<RedPackageContext2> Push();
};

class RedPackageContext3 : public RedBaseContext {
public:
  RedPackageContext3() : RedBaseContext(UIType::RedPackageView3) {}
  static std::shared_ptr<RedPackageContext3> Push();
};

class RedPackageContext4 : public RedBaseContext {
public:
  RedPackageContext4() : RedBaseContext(UIType::RedPackageView4) {}
  static std::shared_ptr<RedPackageContext4> Push();
};

class RedPackageContext5 : public RedBaseContext {
public:
  RedPackageContext5() : RedBaseContext(UIType::RedPackageView5) {}
  static std::shared_ptr<RedPackageContext5> Push();
};

class RedPackageFlyContext : public RedBaseContext {
public:
  RedPackageFlyContext() : RedBaseContext(UIType::RedPackageFlyView) {}
  static std::shared_ptr<RedPackageFlyContext> Push();
};

class RedPackageHistoryContext : public RedBaseContext {
public:
  explicit RedPackageHistoryContext(std::vector<RedrawHistoryData> datas = {})
      : RedBaseContext(UIType::RedPackageHistoryView), datas(std::move(datas)) {}
  std::vector<RedrawHistoryData> datas;
  static std::shared_ptr<RedPackageHistoryContext> Push(std::vector<RedrawHistoryData> datas);
};
