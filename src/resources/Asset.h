#pragma once
// The loading unit: one asset path being loaded, loaded or unloaded, reference counted by
// the loads and users that hold it. The plain unit is done at once (outside bundle mode it
// asks Utility::loadDelegate); the subclasses load from bundles, scenes and URLs. The
// bundle loader's per-frame driver fires `completed` once when a unit is done and unloads
// units nobody holds. The driver looks only at units that told it of a change (loading,
// a reference given back, a user recorded or gone), never at every live unit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Owner.h"
#include "resources/AssetType.h"
#include "resources/IResInfo.h"
#include "resources/LoadState.h"
#include "resources/Reference.h"
#include "resources/ResObject.h"
#include "resources/ResUser.h"

class Asset : public Reference, public IResInfo, public IQuote, public std::enable_shared_from_this<Asset> {
public:
  Asset() = default;
  Asset(std::string path, AssetType type) : assetType(type), name(std::move(path)) {}
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  ~Asset() override;

  std::vector<ResUser> _requires;
  AssetType assetType = AssetType::Object;
  std::string name;  // the asset path (or URL, or bundle location)
  LoadState loadState = LoadState::Init;
  std::string text;
  std::string bytes;
  ResObject asset;
  engine::MulticastDelegate<void(IResInfo&)> completed;
  ResInfoState state = ResInfoState::Init;
  // When a user was last added, on UseClock().
  double recentUseTime = 0;
  // How many of refCount are held by group loaders on behalf of the users they load for;
  // those references alone do not keep the unit in use (see LoadingControl).
  int heldForUsers = 0;
  // Set while the driver has the unit in its list of units to look at next frame.
  bool changeNoted = false;

  // The clock of recentUseTime: real seconds since start. It does not restart with a scene
  // load, so a unit's idle time runs on across scene changes.
  static double UseClock();

  virtual bool isDone() { return true; }
  virtual float progress() { return 1; }
  virtual std::string error() const { return error_; }
  virtual void SetError(std::string value) { error_ = std::move(value); }
  virtual void Load();
  virtual void Unload();

  // IResInfo
  const ResObject& Obj() const override { return asset; }
  std::string Name() const override { return asset ? asset.name() : std::string(); }
  std::string Error() const override { return error(); }
  bool IsDone() override;
  ResInfoState State() const override { return state; }
  engine::MulticastDelegate<void(IResInfo&)>& Completed() override { return completed; }

  // IQuote
  int RefCount() const override { return refCount; }
  void RequireObj(const ResUser& user) override;
  void DequireObj(const ResUser& user) override;
  // One reference less; the driver looks at the unit in its next frame.
  void Release() override;

  // Driver side: gives back the references of destroyed users; fires `completed` once when
  // done (each handler guarded) and clears the handlers.
  void DropDeadUsers();
  void FireCompletedIfDone();
  bool completedFired() const { return completedFired_; }
  // Runs `onDone` once the unit is done: at once when `completed` has fired already, else
  // from the driver.
  void WhenCompleted(std::function<void(Asset&)> onDone);

  // For sequences: co_await engine::WaitUntil(asset.Done()).
  std::function<bool()> Done();

protected:
  // Tells the driver that the unit's count or users changed (bundles tell theirs).
  virtual void NoteChanged();
  // The owner of this unit's background work; dropping it ends pending completions.
  engine::OwnerHandle JobOwner();
  void CancelJobs() { jobs_.reset(); }
  void UpdateState();

  std::string error_;

private:
  std::unique_ptr<engine::Owner> jobs_;
  bool completedFired_ = false;
};
