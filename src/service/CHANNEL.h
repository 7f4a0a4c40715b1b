#pragma once
// The distribution channel of the build (declared for the service; nothing reads it).

enum class CHANNEL : int {
  Peskel = 0,
  Dorvane = 1,
};
