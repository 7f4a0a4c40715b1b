/*
 * Holds the save file's content in memory as one PrefsModel and answers typed reads, writes and
 * deletions from it. Accessors reach it through Model(), which loads the file on first use, so
 * even a getter called before Initialize can touch the disk. Setters and deletions change the
 * model, then AutoSave decides whether the whole file is rewritten. Initialize belongs before
 * other use: once a model is loaded, it changes the codeword and save mode for later writes but
 * does not read the file again.
 */
#include "progress/PrefsManager.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "progress/ProgressReport.h"
#include "util/GameUtil.h"

namespace {

// Compares whole keys, one item after another. The pointer leads into the vector, so it must not
// be kept across an insertion or removal; null means the key is absent.
template <class Item>
Item* Find(std::vector<Item>& items, const std::string& key) {
  auto it = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.Key == key; });
  return it == items.end() ? nullptr : &*it;
}

// Overwriting in place keeps keys unique and in their first-written order: setting a, b and then a
// again leaves a, b.
template <class Item, class V>
void Put(std::vector<Item>& items, const std::string& key, V value) {
  if (Item* item = Find(items, key)) {
    item->Value = std::move(value);
  } else {
    Item added;
    added.Key = key;
    added.Value = std::move(value);
    items.push_back(std::move(added));
  }
}

// The default stands in only for an absent key; a stored 0, false or empty string is returned as
// it is.
template <class Item, class V>
V Get(std::vector<Item>& items, const std::string& key, V defaultValue) {
  Item* item = Find(items, key);
  return item ? item->Value : defaultValue;
}

template <class Item>
void Remove(std::vector<Item>& items, const std::string& key) {
  std::erase_if(items, [&](const Item& item) { return item.Key == key; });
}

}  // namespace

std::optional<std::string> PrefsManager::ConfiguredCodeword() {
  std::string codeword = engine::Settings::GetString(CODEWORD_SETTING, "");
  if (codeword.empty()) return std::nullopt;
  return codeword;
}

std::filesystem::path PrefsManager::FilePath() { return engine::Paths::PersistentDataPath() / FILE_NAME; }

void PrefsManager::Initialize(bool autoSaveData, std::optional<std::string> encryptionCodeword) {
  // Set before Load can run, so that Load keeps the codeword chosen below even when the choice is
  // none.
  hasInit = true;
  if (!encryptionCodeword) encryptionCodeword = ConfiguredCodeword();
  // Comes after the fallback on purpose: no codeword means ask the settings, but an explicit empty
  // one skips them and ends as none. Initialize(false, "") therefore works without a codeword even
  // when one is configured.
  if (encryptionCodeword && encryptionCodeword->empty()) encryptionCodeword.reset();
  EncryptionCodeword = std::move(encryptionCodeword);
  AutoSaveData = autoSaveData;
  // Only mirrors whether a codeword is present; encoding and decoding are handed the codeword, not
  // this flag.
  ScrambleSaveData = EncryptionCodeword.has_value();
  if (!_latestData) Load();
}

void PrefsManager::RemoveStaleTemporaries() {
  const std::filesystem::path path = FilePath();
  // For prefsData.txt this gives ".prefsData.txt.tmp.", which the save file's own name does not
  // match. It has to agree with the names the atomic write gives its temporaries.
  const std::string prefix = "." + path.filename().string() + ".tmp.";
  std::error_code ec;
  // With the error code, a missing or unreadable folder ends the loop instead of throwing, and
  // loading goes on.
  std::filesystem::directory_iterator it(path.parent_path(), ec);
  int removed = 0;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (entry.filename().string().rfind(prefix, 0) != 0) continue;
    // A link is removed itself, never what it points at; folders are left alone.
    std::error_code kindError;
    const std::filesystem::file_status status = std::filesystem::symlink_status(entry, kindError);
    if (kindError || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) continue;
    std::error_code removeError;
    // A false result without an error means the entry was already gone, which needs no warning.
    if (std::filesystem::remove(entry, removeError)) {
      ++removed;
    } else if (removeError) {
      GameUtil::LogWarningFormat("PrefsManager: cannot remove {0}: {1}", entry.string(), removeError.message());
    }
  }
  if (removed > 0) GameUtil::LogFormat("PrefsManager: removed {0} temporary files of interrupted saves", removed);
}

// Leaves a model in memory on each way out. It returns without writing when decoding succeeds,
// when the file's existence is unknown, or when a bad file could not be moved; otherwise it ends
// by saving.
void PrefsManager::Load() {
  const std::filesystem::path path = FilePath();
  // Before Initialize the codeword is the one Initialize would take from the settings.
  if (!hasInit && !EncryptionCodeword) {
    EncryptionCodeword = ConfiguredCodeword();
    ScrambleSaveData = EncryptionCodeword.has_value();
  }
  // Must precede ManualySave below, which calls Model(): with no model in place that would enter
  // Load again.
  _latestData = PrefsModel{};
  RemoveStaleTemporaries();
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (ec) {
    // Whether a file is there is unknown: nothing is written over it.
    GameUtil::LogErrorFormat("PrefsManager: cannot look for {0}: {1}; starting from an empty store", path.string(),
                             ec.message());
    return;
  }
  if (exists) {
    std::string error;
    std::optional<PrefsModel> recovered;
    std::vector<std::string> problems;
    if (std::optional<std::string> text = engine::ReadFile(path, &error)) {
      std::optional<PrefsModel> model = PrefsCodec::Decode(*text, EncryptionCodeword, &error);
      if (model) {
        _latestData = std::move(*model);
        return;
      }
      error = "cannot be decoded (" + error + ")";
      // The lenient second try is for text that was read but failed strict decoding. An unreadable
      // file leaves recovered empty.
      recovered = PrefsCodec::Recover(*text, EncryptionCodeword, problems);
    } else {
      error = "cannot be read (" + error + ")";
    }
    // A file that cannot be used is kept for inspection, never overwritten; what can be read
    // of it is kept.
    std::filesystem::path aside = engine::SetFileAside(path);
    const std::string keptAs = aside.empty() ? std::string("(could not be moved)") : aside.string();
    if (recovered) {
      for (const std::string& problem : problems) {
        GameUtil::LogErrorFormat("PrefsManager: {0}: left out {1}", path.string(), problem);
      }
      GameUtil::LogErrorFormat("PrefsManager: {0} {1}; kept as {2}, going on with the items that could be read",
                               path.string(), error, keptAs);
      _latestData = std::move(*recovered);
    } else {
      GameUtil::LogErrorFormat("PrefsManager: {0} {1}; kept as {2}, starting from an empty store", path.string(),
                               error, keptAs);
    }
    // The bad file still sits at its path, so saving here would replace it.
    if (aside.empty()) return;
  }
  // Reached when there was no file or the bad one was moved away; writes the empty or recovered
  // model in its place.
  ManualySave();
}

PrefsModel& PrefsManager::Model() {
  if (!_latestData) Load();
  return *_latestData;
}

const PrefsModel& PrefsManager::LatestData() { return Model(); }

bool PrefsManager::ManualySave() {
  const std::filesystem::path path = FilePath();
  std::error_code ec;
  // The error is not examined because a missing folder makes the write below fail, and that is
  // reported.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Encodes the whole model on each save. Model() loads first if needed, so a save before any
  // access does not replace existing content with an empty store.
  engine::IoResult result = engine::WriteFileAtomically(path, PrefsCodec::Encode(Model(), EncryptionCodeword));
  if (!result) {
    GameUtil::LogErrorFormat("PrefsManager: saving {0} failed: {1}", path.string(), result.error);
    // The player is told once a run; later saves may still succeed (space freed).
    if (!saveFailureShown_) {
      saveFailureShown_ = true;
      ProgressReport::ShowTip(SAVE_FAILED_TIP, 3);
    }
    return false;
  }
  return true;
}

// An empty result covers two cases, never moved or moved and put back; in both the old file is at
// its usual path.
std::filesystem::path PrefsManager::KeepFileAside(const std::string& reason) {
  const std::filesystem::path path = FilePath();
  std::filesystem::path aside = engine::SetFileAside(path);
  if (aside.empty()) {
    GameUtil::LogErrorFormat("PrefsManager: {0}; {1} could not be kept aside", reason, path.string());
    return {};
  }
  GameUtil::LogErrorFormat("PrefsManager: {0}; the save file is kept as {1}", reason, aside.string());
  // The store's content goes back in place at once, so nothing depends on a later save.
  if (!ManualySave()) {
    std::error_code ec;
    // If this rename fails too, the function falls through and returns the aside path, where the
    // old content still is.
    std::filesystem::rename(aside, path, ec);
    if (!ec) {
      GameUtil::LogWarningFormat("PrefsManager: {0} could not be written; the old file is back in place", path.string());
      return {};
    }
  }
  return aside;
}

// Each change rewrites the full file while AutoSaveData is on, so a long run of changes is cheaper
// with it off and one ManualySave at the end. The result is dropped: setters do not tell their
// caller about a failed write.
void PrefsManager::AutoSave() {
  if (AutoSaveData) ManualySave();
}

void PrefsManager::SetString(const std::string& key, const std::string& value) {
  Put(Model().StringData, key, value);
  AutoSave();
}
void PrefsManager::SetInt(const std::string& key, std::int32_t value) {
  Put(Model().IntData, key, value);
  AutoSave();
}
void PrefsManager::SetUint(const std::string& key, std::uint32_t value) {
  Put(Model().UintData, key, value);
  AutoSave();
}
void PrefsManager::SetFloat(const std::string& key, float value) {
  Put(Model().FloatData, key, value);
  AutoSave();
}
void PrefsManager::SetBool(const std::string& key, bool value) {
  Put(Model().BoolData, key, value);
  AutoSave();
}

std::string PrefsManager::GetString(const std::string& key, const std::string& defaultValue) {
  return Get(Model().StringData, key, defaultValue);
}
// Searches the int array alone: a key stored with SetUint yields defaultValue here, although
// HasKey finds it.
std::int32_t PrefsManager::GetInt(const std::string& key, std::int32_t defaultValue) {
  return Get(Model().IntData, key, defaultValue);
}
std::uint32_t PrefsManager::GetUint(const std::string& key, std::uint32_t defaultValue) {
  return Get(Model().UintData, key, defaultValue);
}
float PrefsManager::GetFloat(const std::string& key, float defaultValue) {
  return Get(Model().FloatData, key, defaultValue);
}
bool PrefsManager::GetBool(const std::string& key, bool defaultValue) {
  return Get(Model().BoolData, key, defaultValue);
}

// Tells a stored default-like value from an absent key, which the getters cannot; GetValue relies
// on this for the simple types.
bool PrefsManager::HasKeyForString(const std::string& key) { return Find(Model().StringData, key) != nullptr; }
bool PrefsManager::HasKeyForInt(const std::string& key) { return Find(Model().IntData, key) != nullptr; }
bool PrefsManager::HasKeyForUint(const std::string& key) { return Find(Model().UintData, key) != nullptr; }
bool PrefsManager::HasKeyForFloat(const std::string& key) { return Find(Model().FloatData, key) != nullptr; }
bool PrefsManager::HasKeyForBool(const std::string& key) { return Find(Model().BoolData, key) != nullptr; }
bool PrefsManager::HasKey(const std::string& key) {
  return HasKeyForString(key) || HasKeyForInt(key) || HasKeyForUint(key) || HasKeyForFloat(key) ||
         HasKeyForBool(key);
}

void PrefsManager::DeleteString(const std::string& key) {
  Remove(Model().StringData, key);
  AutoSave();
}
void PrefsManager::DeleteInt(const std::string& key) {
  Remove(Model().IntData, key);
  AutoSave();
}
void PrefsManager::DeleteUint(const std::string& key) {
  Remove(Model().UintData, key);
  AutoSave();
}
void PrefsManager::DeleteFloat(const std::string& key) {
  Remove(Model().FloatData, key);
  AutoSave();
}
void PrefsManager::DeleteBool(const std::string& key) {
  Remove(Model().BoolData, key);
  AutoSave();
}
// Clears the key from all five arrays and saves once at most, where the five typed deletions could
// each save.
void PrefsManager::DeleteKey(const std::string& key) {
  PrefsModel& model = Model();
  Remove(model.StringData, key);
  Remove(model.IntData, key);
  Remove(model.UintData, key);
  Remove(model.FloatData, key);
  Remove(model.BoolData, key);
  AutoSave();
}

// Saves whatever AutoSaveData says. If the write fails, memory is empty while the old file remains
// on disk.
void PrefsManager::DeleteAll() {
  _latestData = PrefsModel{};
  ManualySave();
}
