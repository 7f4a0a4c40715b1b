/*
 * Implements the plain loading unit and the bookkeeping shared by its subclasses. Each recorded
 * user holds one reference, and changes are reported to Assets, whose frame update later fires the
 * completion handlers and unloads idle units.
 */
#include "resources/Asset.h"

#include <algorithm>

#include "platform/core/Guard.h"
#include "platform/core/Time.h"
#include "resources/Assets.h"
#include "resources/TemplateAsset.h"
#include "resources/Utility.h"

Asset::~Asset() = default;

void Asset::Load() {
  if (Utility::loadDelegate) asset = Utility::loadDelegate(name, assetType);
}

void Asset::Unload() {
  CancelJobs();
  // Template objects stay: instances made from them keep referring to their source.
  if (!asset.Is<TemplateAsset>()) asset.reset();
}

bool Asset::IsDone() {
  bool done = isDone();
  UpdateState();
  return done;
}

void Asset::UpdateState() {
  if (!error().empty())
    state = ResInfoState::Error;
  else
    state = static_cast<ResInfoState>(loadState);
}

double Asset::UseClock() { return engine::Time::realtimeSinceStartup(); }

void Asset::Release() {
  Reference::Release();
  NoteChanged();
}

void Asset::NoteChanged() { Assets::NoteChanged(*this); }

void Asset::RequireObj(const ResUser& user) {
  if (!user.IsSet()) return;
  _requires.push_back(user);
  recentUseTime = UseClock();
  Retain();
  Assets::NoteUser(user, *this);
}

void Asset::DequireObj(const ResUser& user) {
  // A user may be recorded several times; one call removes one record and its reference. Assets
  // forgets the user only when the last record is gone.
  auto it = std::find(_requires.begin(), _requires.end(), user);
  if (it == _requires.end()) return;
  _requires.erase(it);
  if (std::find(_requires.begin(), _requires.end(), user) == _requires.end()) Assets::ForgetUser(user, *this);
  Release();
}

void Asset::DropDeadUsers() {
  for (auto it = _requires.begin(); it != _requires.end();) {
    if (!it->IsAlive()) {
      it = _requires.erase(it);
      Release();
    } else {
      ++it;
    }
  }
}

void Asset::FireCompletedIfDone() {
  if (completedFired_ || !IsDone()) return;
  // The flag is set and the list emptied before any handler runs, so a handler that calls
  // WhenCompleted is answered at once and none runs twice.
  completedFired_ = true;
  auto handlers = completed.Items();
  completed.Clear();
  for (const auto& handler : handlers) engine::Guarded("asset completed " + name, [&] { handler(*this); });
}

std::function<bool()> Asset::Done() {
  // Holds the unit weakly; a unit already destroyed counts as done, so a waiting sequence still
  // ends.
  std::weak_ptr<Asset> self = weak_from_this();
  return [self] {
    auto unit = self.lock();
    return !unit || unit->IsDone();
  };
}

engine::OwnerHandle Asset::JobOwner() {
  if (!jobs_) jobs_ = std::make_unique<engine::Owner>();
  return jobs_->Handle();
}

void Asset::WhenCompleted(std::function<void(Asset&)> onDone) {
  if (!onDone) return;
  if (completedFired_) {
    onDone(*this);
    return;
  }
  std::weak_ptr<Asset> self = weak_from_this();
  completed.Add([self, onDone = std::move(onDone)](IResInfo&) {
    if (auto unit = self.lock()) onDone(*unit);
  });
}
