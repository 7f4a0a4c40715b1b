/*
 * Converts the configuration table between compressed bytes, a protobuf message and the game's own
 * records. Decoding inflates, counts the records, parses the message and builds the table, and
 * each step runs only if the one before it succeeded. A failure returns an error and no table.
 * Writing goes the other way, through ToMessage, serialising and Deflate. A new field has to be
 * added to both the matching ToRecord and ToMessage, or it is lost on a round trip.
 */
#include "config/GameConfigTable.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include "util/ZlibHelper.h"

namespace peskel {
namespace {

// Counts the top-level fields of the message (its records) without building them, stopping
// once there are more than `limit`, or at the first field that does not read (the message
// decoder then reports it).
std::size_t CountTopLevelFields(const std::string& bytes, std::size_t limit) {
  // The stream reads the string in place without copying it. The cast to int holds because the
  // caller has already limited the data to kMaxGameConfigBytes.
  google::protobuf::io::CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            static_cast<int>(bytes.size()));
  std::size_t count = 0;
  // The result is at most limit + 1, which is enough for the caller's test: with a limit of 2 and
  // five fields, counting stops at 3.
  while (count <= limit) {
    std::uint32_t tag = in.ReadTag();
    // ReadTag gives 0 at the end of the data and also for a tag it cannot read, so both end the
    // count here.
    if (tag == 0 || !google::protobuf::internal::WireFormatLite::SkipField(&in, tag)) break;
    ++count;
  }
  return count;
}

// The mode is stored as a plain number, with no check that it names a MODE value.
void ToRecord(const pb::GameConfigDailyMatch& m, GameConfigDailyMatch& r) {
  r.SetUId(m.uid());
  r.SetMode(m.mode());
  r.SetUnlockStar(m.unlockstar());
  r.SetMinLevel(m.minlevel());
  r.SetMaxLevel(m.maxlevel());
}

void ToRecord(const pb::GameConfigWorld& m, GameConfigWorld& r) {
  r.SetUId(m.uid());
  r.SetNeedUnlock(m.needunlock());
  r.SetVersion(m.version());
  r.SetUnlockStar(m.unlockstar());
  r.SetDifficulty(m.difficulty());
  r.SetWorldName(m.worldname());
  r.SetBlockColor(m.blockcolor());
}

void ToRecord(const pb::GameConfigLevel& m, GameConfigLevel& r) {
  r.SetUId(m.uid());
  r.SetWorldId(m.worldid());
  r.SetSuccessCnt(m.successcnt());
  r.SetIsGuide(m.isguide());
  r.SetIsHand(m.ishand());
  r.SetIsInPackage(m.isinpackage());
  r.SetGuideCount(m.guidecount());
  r.SetNoClickGuideTime(m.noclickguidetime());
  r.SetNoClickGuideCount(m.noclickguidecount());
  r.SetGameTime(m.gametime());
  r.SetErrRmTime(m.errrmtime());
  r.SetGroupName(m.groupname());
  r.SetGroupId(m.groupid());
  r.SetGroupIndex(m.groupindex());
}

}  // namespace

std::unique_ptr<GameConfigAll> FromMessage(const pb::GameConfigAll& message) {
  auto all = std::make_unique<GameConfigAll>();
  // Absent constants leave the optional empty, which keeps "no constants" apart from a stored
  // PUSH_DAILY_LEVEL of 0.
  if (message.has_constants()) all->constants().emplace().SetPUSH_DAILY_LEVEL(message.constants().push_daily_level());
  // Each record is created at the end of its list and filled there, so table order follows message
  // order; the group queries in PeskelConfig depend on that order.
  for (const auto& m : message.dailymatchs()) ToRecord(m, all->dailyMatchs().emplace_back());
  for (const auto& m : message.worlds()) ToRecord(m, all->worlds().emplace_back());
  for (const auto& m : message.levels()) ToRecord(m, all->levels().emplace_back());
  return all;
}

// Writes the table's fields only. `isTemp`, `tempUID` and loaded rectangles have no place in the
// message, so a generated level would come back as an ordinary one under its own uId.
pb::GameConfigAll ToMessage(const GameConfigAll& all) {
  pb::GameConfigAll message;
  if (all.constants()) message.mutable_constants()->set_push_daily_level(all.constants()->PUSH_DAILY_LEVEL());
  for (const auto& r : all.dailyMatchs()) {
    auto* m = message.add_dailymatchs();
    m->set_uid(r.uId());
    m->set_mode(r.mode());
    m->set_unlockstar(r.unlockStar());
    m->set_minlevel(r.minLevel());
    m->set_maxlevel(r.maxLevel());
  }
  for (const auto& r : all.worlds()) {
    auto* m = message.add_worlds();
    m->set_uid(r.uId());
    m->set_needunlock(r.needUnlock());
    m->set_version(r.version());
    m->set_unlockstar(r.unlockStar());
    m->set_difficulty(r.difficulty());
    m->set_worldname(r.worldName());
    m->set_blockcolor(r.blockColor());
  }
  for (const auto& r : all.levels()) {
    auto* m = message.add_levels();
    m->set_uid(r.uId());
    m->set_worldid(r.worldId());
    m->set_successcnt(r.successCnt());
    m->set_isguide(r.isGuide());
    m->set_ishand(r.isHand());
    m->set_isinpackage(r.isInPackage());
    m->set_guidecount(r.guideCount());
    m->set_noclickguidetime(r.noClickGuideTime());
    m->set_noclickguidecount(r.noClickGuideCount());
    m->set_gametime(r.gameTime());
    m->set_errrmtime(r.errRmTime());
    m->set_groupname(r.groupName());
    m->set_groupid(r.groupId());
    m->set_groupindex(r.groupIndex());
  }
  return message;
}

GameConfigDecodeResult DecodeGameConfigTable(std::string_view bytes) {
  GameConfigDecodeResult result;
  // The limit applies to the inflated size, so a small input that expands enormously is refused
  // here.
  ZlibHelper::InflateResult inflated = ZlibHelper::Inflate(bytes, kMaxGameConfigBytes);
  if (!inflated.ok()) {
    result.error = "the table does not inflate: " + inflated.error;
    return result;
  }
  // Counted before parsing because the byte limit alone does not bound the number of objects: an
  // empty record can take two bytes, so 2 MB could ask for about a million. Exactly 100000 records
  // pass, 100001 are refused.
  if (CountTopLevelFields(inflated.data, kMaxGameConfigRecords) > kMaxGameConfigRecords) {
    result.error = "the table is too large: more than " + std::to_string(kMaxGameConfigRecords) + " records";
    return result;
  }
  pb::GameConfigAll message;
  if (!message.ParseFromString(inflated.data)) {
    result.error = "the table does not decode as GameConfigAll (" + std::to_string(inflated.data.size()) + " bytes)";
    return result;
  }
  result.table = FromMessage(message);
  return result;
}

// Only views the vector's bytes, with no copy; the view is not needed after the call.
GameConfigDecodeResult DecodeGameConfigTable(const std::vector<std::uint8_t>& bytes) {
  return DecodeGameConfigTable(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> WriteGameConfigTable(const pb::GameConfigAll& message) {
  return ZlibHelper::Deflate(message.SerializeAsString());
}

std::vector<std::uint8_t> WriteGameConfigTable(const GameConfigAll& all) {
  return WriteGameConfigTable(ToMessage(all));
}

}  // namespace peskel
