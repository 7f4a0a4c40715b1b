#pragma once
// Firebase cloud messages: present, does nothing in this build.

class FirebaseMessage {
public:
  void Init() {}
};
