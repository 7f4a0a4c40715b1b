#pragma once
// The payload of a local notification: its id and its data.

#include <string>

class UTNotifyData {
public:
  UTNotifyData(int id, std::string data) : _id(id), _data(std::move(data)) {}
  int GetId() const { return _id; }
  const std::string& GetData() const { return _data; }

private:
  int _id;
  std::string _data;
};
