#pragma once
// Facebook SDK: present, does nothing in this build.

class FacebookSDK {
public:
  void Init() {}
};
