#pragma once
// The payload of a push message: its notification body and its data, as received.

#include <string>

class FcmData {
public:
  FcmData(std::string notifyBody, std::string data) : _notifyBody(std::move(notifyBody)), _data(std::move(data)) {}
  const std::string& GetNotifyBody() const { return _notifyBody; }
  const std::string& GetData() const { return _data; }

private:
  std::string _notifyBody;
  std::string _data;
};
