#pragma once
// The two faces of a loaded asset that the facade hands out. IResInfo is the read side (the
// object, its state, its error, a completion event); IQuote is the reference side (who
// requires it). Both are implemented by the loading unit Asset.

#include <string>

#include "platform/core/Delegate.h"
#include "resources/ResObject.h"
#include "resources/ResUser.h"

enum class ResInfoState : int { Init = 0, LoadAssetBundle = 1, LoadAsset = 2, Loaded = 3, Unload = 4, Error = 5 };

class IResInfo {
public:
  virtual ~IResInfo() = default;
  // The loaded object, empty while loading or after a failure.
  virtual const ResObject& Obj() const = 0;
  // The object's name, empty when there is no object.
  virtual std::string Name() const = 0;
  // The error text; empty when there is none.
  virtual std::string Error() const = 0;
  // Advances the load where it can (a unit notices finished reads when asked).
  virtual bool IsDone() = 0;
  virtual ResInfoState State() const = 0;
  // Fired once, on the main thread, when the asset is done (with or without an object).
  virtual engine::MulticastDelegate<void(IResInfo&)>& Completed() = 0;
};

class IQuote {
public:
  virtual ~IQuote() = default;
  virtual int RefCount() const = 0;
  // Adds one reference for `user` and records it; a recorded user that is destroyed gives
  // its reference back in the next frame.
  virtual void RequireObj(const ResUser& user) = 0;
  // Removes one record of `user` and its reference (nothing when it is not recorded).
  virtual void DequireObj(const ResUser& user) = 0;
  virtual void Release() = 0;
};
