#pragma once
// A behaviour that owns the loader of its own object. Loading groups are such behaviours
// on child objects of "Res", each named after its group; such a loader only keeps the books
// for the users it loads for (Loader::SetHoldsForUsers), so an asset of the group that no
// user needs any more is released when idle. Destroying the object disposes the loader and
// so gives back the group's assets.

#include <memory>

#include "platform/scene/Component.h"

class Loader;

class MonoResLoading : public engine::Component {
public:
  // The loader of this object, made on first use.
  Loader* Loading();

  std::string TypeName() const override { return "MonoResLoading"; }

protected:
  void OnDestroy() override;

private:
  std::shared_ptr<Loader> loading;
};
