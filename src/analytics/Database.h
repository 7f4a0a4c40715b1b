#pragma once
// The online player database: present, does nothing in this build.

class Database {
public:
  void Init() {}
};
