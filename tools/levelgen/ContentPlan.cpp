/*
 * Turns the JSON description of the content into a full plan of worlds, picture groups, levels and
 * daily bands. MakeContentPlan reads the seed and the difficulty curve, then the worlds, then
 * numbers the levels through all worlds in one run, opening groups on the way, and finally lays
 * the daily bands over the total. Values that fail a check throw PlanError with their place in the
 * message. GroupOf and LevelSeed answer questions about a finished plan.
 */
#include "levelgen/ContentPlan.h"

#include <algorithm>
#include <cmath>

#include "levelgen/Rng.h"
#include "levelgen/Themes.h"

namespace levelgen {

namespace {

using nlohmann::json;

// Returns a reference into the given object, which must therefore outlive it. Used for members
// that have no fallback.
const json& Member(const json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) throw PlanError(where + ": \"" + key + "\" is missing");
  return object.at(key);
}

// Only an absent member gives the fallback; one that is present with the wrong type throws, and
// that includes null and 2.0. The three readers below keep the same rule, so a typing slip in the
// description is reported instead of being replaced by a default.
int IntOr(const json& object, const char* key, int fallback, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  const json& v = object.at(key);
  if (!v.is_number_integer()) throw PlanError(where + ": \"" + key + "\" is not an integer");
  return v.get<int>();
}

double NumberOr(const json& object, const char* key, double fallback, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  const json& v = object.at(key);
  // Whole numbers pass as well, so a curve may mix 3 and 3.5.
  if (!v.is_number()) throw PlanError(where + ": \"" + key + "\" is not a number");
  return v.get<double>();
}

std::string TextOr(const json& object, const char* key, const std::string& fallback, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  const json& v = object.at(key);
  if (!v.is_string()) throw PlanError(where + ": \"" + key + "\" is not a text");
  return v.get<std::string>();
}

bool BoolOr(const json& object, const char* key, bool fallback, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) return fallback;
  const json& v = object.at(key);
  if (!v.is_boolean()) throw PlanError(where + ": \"" + key + "\" is not true or false");
  return v.get<bool>();
}

// One point of the difficulty curve; values between points are interpolated by level.
struct CurvePoint {
  int level = 1;
  double differences = 3, gameTime = 120, errRmTime = 3, difficulty = 0, noClickGuideTime = 0,
         noClickGuideCount = 0;
};

std::vector<CurvePoint> ReadCurve(const json& description) {
  const json& curve = Member(description, "curve", "content");
  if (!curve.is_array() || curve.empty()) throw PlanError("content: \"curve\" must be a list of points");
  std::vector<CurvePoint> points;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const std::string where = "content: curve point " + std::to_string(i + 1);
    const json& p = curve[i];
    CurvePoint c;
    // The fallback 0 for level, differences and gameTime fails the checks below, which makes these
    // three required. The other members may be left out and then count as 0.
    c.level = IntOr(p, "level", 0, where);
    c.differences = NumberOr(p, "differences", 0, where);
    c.gameTime = NumberOr(p, "gameTime", 0, where);
    c.errRmTime = NumberOr(p, "errRmTime", 0, where);
    c.difficulty = NumberOr(p, "difficulty", 0, where);
    c.noClickGuideTime = NumberOr(p, "noClickGuideTime", 0, where);
    c.noClickGuideCount = NumberOr(p, "noClickGuideCount", 0, where);
    if (c.level < 1) throw PlanError(where + ": \"level\" must be 1 or more");
    // Strictly rising levels are what At relies on: it searches the points in order and divides by
    // the gap between two neighbours, which must not be 0.
    if (!points.empty() && c.level <= points.back().level) throw PlanError(where + ": levels must rise");
    if (c.differences < 1 || c.differences > 12) throw PlanError(where + ": \"differences\" must be 1 to 12");
    if (c.gameTime <= 0) throw PlanError(where + ": \"gameTime\" must be above 0");
    points.push_back(c);
  }
  return points;
}

// Holds the first and last points flat beyond the ends and interpolates in between. With 3
// differences at level 1 and 5 at level 11, level 6 gives t = 0.5 and 4 differences. The points
// must not be empty, which ReadCurve ensures.
CurvePoint At(const std::vector<CurvePoint>& points, int level) {
  if (level <= points.front().level) return points.front();
  if (level >= points.back().level) return points.back();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const CurvePoint& a = points[i - 1];
    const CurvePoint& b = points[i];
    // Skips to the first segment whose end reaches the level; its start is then already below the
    // level.
    if (level > b.level) continue;
    const double t = double(level - a.level) / double(b.level - a.level);
    auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    CurvePoint c;
    c.level = level;
    c.differences = lerp(a.differences, b.differences);
    c.gameTime = lerp(a.gameTime, b.gameTime);
    c.errRmTime = lerp(a.errRmTime, b.errRmTime);
    c.difficulty = lerp(a.difficulty, b.difficulty);
    c.noClickGuideTime = lerp(a.noClickGuideTime, b.noClickGuideTime);
    c.noClickGuideCount = lerp(a.noClickGuideCount, b.noClickGuideCount);
    return c;
  }
  return points.back();
}

// Rounds to the nearest multiple of step: 118 with step 5 is 23.6 steps, rounded to 24, so 120.
int RoundTo(double v, int step) { return int(std::lround(v / step)) * step; }

}  // namespace

// The reference points into this plan's groups, so it lasts only as long as the plan and its
// vector stay unchanged.
const GroupPlan& ContentPlan::GroupOf(const LevelPlan& level) const {
  for (const GroupPlan& g : groups) {
    if (g.id == level.groupId) return g;
  }
  throw PlanError("level " + std::to_string(level.uId) + " has no picture group");
}

std::string GroupBundleName(int groupId) { return "g" + std::to_string(groupId); }

// Versions 0 and 1 both derive with 0, so a first version has the same seed whether or not it is
// numbered. From version 2 on the number enters the seed, which changes it for the levels of that
// group and leaves the others alone.
std::uint64_t LevelSeed(const ContentPlan& plan, const LevelPlan& level, int groupVersion) {
  return Rng::Derive(plan.seed, std::uint64_t(level.uId), std::uint64_t(groupVersion <= 1 ? 0 : groupVersion));
}

ContentPlan MakeContentPlan(const json& description, const PlanLimits& limits) {
  if (!description.is_object()) throw PlanError("content: the description is not a JSON object");
  ContentPlan plan;
  // The description must hold a seed even when limits.seed replaces it.
  const json& seed = Member(description, "seed", "content");
  if (!seed.is_number_unsigned() && !seed.is_number_integer()) throw PlanError("content: \"seed\" is not an integer");
  plan.seed = limits.seed ? *limits.seed : seed.get<std::uint64_t>();
  const int groupSize = IntOr(description, "groupSize", 20, "content");
  if (groupSize < 1) throw PlanError("content: \"groupSize\" must be 1 or more");
  const std::vector<CurvePoint> curve = ReadCurve(description);

  const json& worlds = Member(description, "worlds", "content");
  if (!worlds.is_array() || worlds.empty()) throw PlanError("content: \"worlds\" must be a list of worlds");
  // A limit of 0 means all worlds. Worlds past the limit are not even read, so mistakes in them go
  // unreported in a short build.
  const std::size_t worldCount =
      limits.worlds > 0 ? std::min(worlds.size(), std::size_t(limits.worlds)) : worlds.size();
  for (std::size_t i = 0; i < worldCount; ++i) {
    const std::string where = "content: world " + std::to_string(i + 1);
    const json& w = worlds[i];
    WorldPlan world;
    // Ids follow the position in the list. Inserting a world in the middle renumbers the later
    // worlds, their groups and their levels, and with the levels their seeds; a world added at the
    // end leaves the earlier ones as they are.
    world.uId = int(i) + 1;
    const std::string theme = TextOr(w, "theme", "", where);
    world.theme = FindTheme(theme);
    if (!world.theme) {
      std::string known;
      for (const std::string& name : ThemeNames()) known += (known.empty() ? "" : ", ") + name;
      throw PlanError(where + ": unknown theme \"" + theme + "\" (known: " + known + ")");
    }
    world.nameKey = TextOr(w, "nameKey", "", where);
    if (world.nameKey.empty()) throw PlanError(where + ": \"nameKey\" is missing");
    world.needUnlock = BoolOr(w, "needUnlock", true, where);
    world.unlockStar = IntOr(w, "unlockStar", 0, where);
    world.difficulty = TextOr(w, "difficulty", "normal", where);
    world.blockColor = TextOr(w, "blockColor", "FFFFFFFF", where);
    world.levelCount = IntOr(w, "levels", 0, where);
    if (world.levelCount < 1) throw PlanError(where + ": \"levels\" must be 1 or more");
    // The limit can only shorten a world: 40 levels with a limit of 10 become 10, while 8 stay 8.
    if (limits.levelsPerWorld > 0) world.levelCount = std::min(world.levelCount, limits.levelsPerWorld);
    plan.worlds.push_back(world);
  }

  // Sections that are absent become empty objects, so the readers further down return their
  // fallbacks.
  const json tutorial = description.value("tutorial", json::object());
  const json server = description.value("server", json::object());
  const json groupVersions = server.value("groupVersions", json::object());
  plan.serverDataVersion = std::max(1, IntOr(server, "dataVersion", 1, "content: server"));
  const int packageWorlds = IntOr(description, "packageWorlds", 1, "content");
  if (packageWorlds < 1) throw PlanError("content: \"packageWorlds\" must be 1 or more");

  // Runs on across worlds: after a first world of 40 levels the second starts at 41.
  int uId = 0;
  for (const WorldPlan& world : plan.worlds) {
    for (int i = 0; i < world.levelCount; ++i) {
      LevelPlan level;
      level.uId = ++uId;
      level.worldId = world.uId;
      level.theme = world.theme;
      // i restarts with each world, so a group never spans two worlds. With a group size of 20, a
      // world of 45 levels gets groups of 20, 20 and 5.
      const bool newGroup = i % groupSize == 0;
      if (newGroup) {
        GroupPlan g;
        g.id = int(plan.groups.size()) + 1;
        g.name = GroupBundleName(g.id);
        g.worldId = world.uId;
        g.inPackage = world.uId <= packageWorlds;
        // JSON member names are texts, so group 3 is looked up as "3".
        const std::string key = std::to_string(g.id);
        g.serverVersion = std::max(1, IntOr(groupVersions, key.c_str(), 1, "content: server groupVersions"));
        // A newer dependency manifest refuses the old copy of any bundle it lists, so only
        // groups that every player checks at start-up (those shipped with the game) may change.
        if (g.serverVersion > 1 && !g.inPackage) {
          throw PlanError("content: server groupVersions: group " + key +
                          " is not shipped with the game, so it cannot have a newer server version");
        }
        plan.groups.push_back(g);
      }
      const GroupPlan& group = plan.groups.back();
      level.groupId = group.id;
      level.groupName = group.name;
      level.groupIndex = i % groupSize + 1;
      level.isInPackage = group.inPackage;
      // The curve is read at the running number, not the place within the world, so the difficulty
      // continues from one world to the next.
      const CurvePoint c = At(curve, level.uId);
      level.differences = int(std::lround(c.differences));
      level.difficulty = std::clamp(c.difficulty, 0.0, 1.0);
      // Rounding alone could give 0 for a small value: 2 rounds to 0 and is raised to 5.
      level.gameTime = std::max(5, RoundTo(c.gameTime, 5));
      level.errRmTime = int(std::lround(c.errRmTime));
      level.noClickGuideTime = int(std::lround(c.noClickGuideTime));
      level.noClickGuideCount = int(std::lround(c.noClickGuideCount));
      if (level.uId == 1) {  // the tutorial level
        const std::string where = "content: tutorial";
        level.isGuide = true;
        // The curve's values, already rounded, are the fallbacks for the times and counts below,
        // but differences falls back to 3. A gameTime given for the tutorial is used as written,
        // without rounding to a multiple of 5.
        level.differences = IntOr(tutorial, "differences", 3, where);
        level.isHand = BoolOr(tutorial, "isHand", true, where);
        level.guideCount = IntOr(tutorial, "guideCount", 1, where);
        level.gameTime = IntOr(tutorial, "gameTime", level.gameTime, where);
        level.errRmTime = IntOr(tutorial, "errRmTime", level.errRmTime, where);
        level.noClickGuideTime = IntOr(tutorial, "noClickGuideTime", level.noClickGuideTime, where);
        level.noClickGuideCount = IntOr(tutorial, "noClickGuideCount", level.noClickGuideCount, where);
        level.difficulty = 0;
      }
      plan.levels.push_back(level);
    }
  }

  // Counts the levels left after the limits, so the daily bands shrink with a short build.
  const int total = int(plan.levels.size());
  const json daily = description.value("daily", json::array());
  if (!daily.is_array()) throw PlanError("content: \"daily\" must be a list of bands");
  for (std::size_t i = 0; i < daily.size(); ++i) {
    const std::string where = "content: daily band " + std::to_string(i + 1);
    DailyBandPlan band;
    band.uId = int(i) + 1;
    band.mode = IntOr(daily[i], "mode", 0, where);
    if (band.mode < 0 || band.mode > 3) throw PlanError(where + ": \"mode\" must be 0 (EASY) to 3 (HELL)");
    band.unlockStar = IntOr(daily[i], "unlockStar", 0, where);
    const double from = NumberOr(daily[i], "from", 0, where), to = NumberOr(daily[i], "to", 1, where);
    if (from < 0 || to > 1 || from >= to) throw PlanError(where + ": \"from\" and \"to\" must rise within 0 to 1");
    // With 100 levels, 0.25 to 0.5 gives levels 26 to 50, and a band from 0.5 then starts at 51,
    // so neighbours do not overlap. In a small set a band could come out empty: with 3 levels, 0
    // to 0.1 rounds to an end of 0, which the max raises to 1.
    band.minLevel = std::min(total, 1 + int(std::floor(from * total)));
    band.maxLevel = std::max(band.minLevel, int(std::lround(to * total)));
    plan.daily.push_back(band);
  }
  const json constants = description.value("constants", json::object());
  plan.pushDailyLevel = IntOr(constants, "PUSH_DAILY_LEVEL", 0, "content: constants");
  return plan;
}

}  // namespace levelgen
