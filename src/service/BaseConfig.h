#pragma once
// Withdrawal status codes of the service and the texts shown for them.

struct BaseConfig {
  static constexpr int STATUS_RED_UNREACH = 0;          // balance below the withdrawal amount
  static constexpr int STATUS_RED_REACH_ING = 1;        // withdrawal under review
  static constexpr int STATUS_RED_REACH_FINISH = 2;     // withdrawal paid
  static constexpr int STATUS_RED_REACH_ERROR = 3;      // withdrawal refused
  static constexpr int STATUS_RED_REACH_ING_AGAIN = 4;  // another withdrawal under review

  static constexpr const char* TEXT_RED_UNREACH = "";
  static constexpr const char* TEXT_RED_REACH_ING = "提现审核中";
  static constexpr const char* TEXT_RED_REACH_FINISH = "";
};
