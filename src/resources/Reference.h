#pragma once
// A reference count: loads and users add to it, unloads take away; at zero or below the unit
// is unused and the loader's driver unloads it.

class Reference {
public:
  int refCount = 0;

  void Retain() { ++refCount; }
  void Release() { --refCount; }
  bool IsUnused() const { return refCount <= 0; }
};
