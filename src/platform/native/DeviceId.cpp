/*
 * Finds or creates the id file under a lock: a well-formed stored id is returned as it is, and
 * otherwise a fresh one is drawn, written and returned.
 */
#include "platform/native/DeviceId.h"

#include <mutex>
#include <random>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace engine::native {
namespace {

std::string Draw() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Eight draws give four digits each, 32 in all, the length IsWellFormed demands. The low 16 bits
  // of a draw are used, lowest nibble first.
  for (int i = 0; i < 8; ++i) {
    auto word = device();
    for (int nibble = 0; nibble < 4; ++nibble) id.push_back(kHex[(word >> (nibble * 4)) & 0xF]);
  }
  return id;
}

}  // namespace

bool DeviceId::IsWellFormed(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string DeviceId::InFolder(const std::filesystem::path& dataDir) {
  static std::mutex mutex;  // one reader-or-maker at a time, so two threads agree
  std::lock_guard lock(mutex);
  const auto file = dataDir / kFileName;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string error;
    auto text = ReadFile(file, &error, 256);
    if (text) {
      while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
      if (IsWellFormed(*text)) return *text;
    }
    // Reached when the read failed or the text is no id; moving the file away keeps its content
    // from being overwritten below.
    auto aside = SetFileAside(file);
    Log::Warning("device id file " + file.string() + " unreadable" + (error.empty() ? "" : " (" + error + ")") +
                 "; set aside as " + aside.string() + ", a new id is made");
  }
  std::string id = Draw();
  std::filesystem::create_directories(dataDir, ec);
  // A failed write is only logged: the caller still gets an id, but it was not stored for later
  // calls.
  if (auto written = WriteFileAtomically(file, id + "\n"); !written)
    Log::Warning("device id not kept in " + file.string() + ": " + written.error);
  return id;
}

}  // namespace engine::native
