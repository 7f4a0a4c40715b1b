#pragma once
// The byte layout of "Data/GameConfig": a zlib stream around one serialised GameConfigAll
// message. Decoding takes any bytes and never throws; the writer is for the content tools.
//
//   peskel::GameConfigAll all;
//   all.levels().emplace_back().SetUId(1);
//   std::vector<std::uint8_t> bytes = peskel::WriteGameConfigTable(all);
//   peskel::GameConfigDecodeResult back = peskel::DecodeGameConfigTable(bytes);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/GameConfig.pb.h"
#include "config/GameConfigAll.h"

namespace peskel {

// Limits of a table from outside, checked before its records are built. The generated table
// inflates to about 3.5 KB for 80 levels in 5 worlds; 2 MB holds some 45,000 levels, and
// the records built from it (with protobuf's own copy) stay within a few tens of megabytes.
inline constexpr std::size_t kMaxGameConfigBytes = 2 * 1024 * 1024;
// Records of the lists (worlds, levels, daily bands) and any other top-level field.
inline constexpr std::size_t kMaxGameConfigRecords = 100000;

struct GameConfigDecodeResult {
  std::unique_ptr<GameConfigAll> table;  // none when the bytes are not a table
  std::string error;                     // what went wrong; empty with a table
};

// Inflates the zlib stream (input fed in chunks of at most 2000 bytes) and reads one
// GameConfigAll message from the result. Past a limit above, the error says "too large".
GameConfigDecodeResult DecodeGameConfigTable(std::string_view bytes);
GameConfigDecodeResult DecodeGameConfigTable(const std::vector<std::uint8_t>& bytes);

// The records as a message and back.
pb::GameConfigAll ToMessage(const GameConfigAll& all);
std::unique_ptr<GameConfigAll> FromMessage(const pb::GameConfigAll& message);

// The zlib-compressed table. Every field of every record is written.
std::vector<std::uint8_t> WriteGameConfigTable(const GameConfigAll& all);
std::vector<std::uint8_t> WriteGameConfigTable(const pb::GameConfigAll& message);

}  // namespace peskel
