// The hot updater against a real content server on loopback: which bundles a version check
// queues, downloads that continue or restart, the checks before anything is installed, and
// names from the server that would leave the downloaded-content folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ContentServerFixture.h"
#include "ResourceTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "resources/Asset.h"
#include "resources/Assets.h"
#include "resources/BundleGroups.h"
#include "resources/RecordLines.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/TextAsset.h"
#include "resources/UpdateControl.h"
#include "resources/Utility.h"
#include "resources/Versions.h"

namespace {

namespace fs = std::filesystem;
using restest::ContentServerFixture;

// Each bundle holds one asset, and WriteSet pairs these paths with the bundles data, g1 and g2.
constexpr const char* kDataPath = "Assets/Resource/Data/table.bytes";
constexpr const char* kG1Path = "Assets/Resource/g1/pics.bytes";
constexpr const char* kG2Path = "Assets/Resource/g2/pics.bytes";

// Bytes that do not compress, so a bundle is about as long as its content.
std::string Noise(std::size_t size, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so a seed gives the same bytes on
  // each run, while two versions made from different seeds differ in content.
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random() & 0xFF);
  return out;
}

// The same groups are written beside the package set and the server set. Data and g1 have type 0
// and take part in the launch check; g2 has type 1, so a newer g2 stays untouched until its group
// is checked by name.
const std::vector<BundleGroup> kGroups = {
    {.groupName = "Data", .versionCode = 1, .groupType = 0, .bundles = {"data", "manifest"}},
    {.groupName = "g1", .versionCode = 1, .groupType = 0, .bundles = {"g1"}},
    {.groupName = "g2", .versionCode = 1, .groupType = 1, .bundles = {"g2"}},
};

// What a version check answered. Success fills `info` and failure leaves it empty, so tests look
// at `info` first and print `error` as the reason.
struct CheckResult {
  bool answered = false;
  std::optional<VersionInfo> info;
  std::string error;
};

// Runs an updater against a local server and a package set that already works. A test usually
// writes the server's files, calls Check to queue downloads, RunUpdate to carry them out, and
// LoadText to see which content the game would now get.
class UpdateControlTest : public restest::ResourcesTest {
protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    // The content URL in the settings is taken from the server, so the server has to exist before
    // they are filled in.
    server_ = std::make_unique<ContentServerFixture>(DataDir() / "server");
    ASSERT_TRUE(server_->running());
    engine::Settings::SetValues({{"contentServerUrl", server_->Url("/content")},
                                 {"packageId", "com.test.lumora"},
                                 {"appVersion", "1.0.0"}});
    // The package ships data and g1 at version 1; g2 comes only from the server.
    WriteSet(PackageBundles(), {{"data", "table v1"}, {"g1", "g1 v1"}, {"g2", "g2 v1"}},
             "data:1\ng1:1\nmanifest:1\n", {"data", "g1", "manifest"});
    ASSERT_EQ(InitializeAssets(), "");
  }

  void TearDown() override {
    // The updater goes first, while the host and the server it talks to still exist.
    control_.reset();
    ResourcesTest::TearDown();  // the host reset also closes the kept-alive connections
    server_.reset();
  }

  fs::path ServerFolder() const { return server_->root() / "content/Linux/com.test.lumora/v1.0.0"; }
  // The request path of a file in ServerFolder(): g1 there is asked for as
  // /content/Linux/com.test.lumora/v1.0.0/g1. Both spell out the package id and app version given
  // in SetUp, so a change to those settings has to be made here as well.
  std::string ServerPath(const std::string& file) const { return "/content/Linux/com.test.lumora/v1.0.0/" + file; }

  // A bundle set with one asset per bundle, its versions.txt and group.json.
  void WriteSet(const fs::path& folder, const std::map<std::string, std::string>& contents,
                const std::string& versions, const std::set<std::string>& only = {}) {
    BundleWriter writer;
    const std::map<std::string, std::string> paths = {{"data", kDataPath}, {"g1", kG1Path}, {"g2", kG2Path}};
    // at() throws for a bundle that has no asset path, so a new bundle needs an entry in the map
    // above.
    for (const auto& [bundle, content] : contents) writer.AddAsset(bundle, paths.at(bundle), content);
    // All groups are added even when `only` leaves a bundle out. The package therefore knows the
    // group g2 without holding its file.
    for (const BundleGroup& group : kGroups) writer.AddGroup(group);
    auto written = only.empty() ? writer.Write(folder) : writer.Write(folder, only);
    ASSERT_TRUE(written) << written.error;
    nlohmann::json groups = kGroups;
    // The version text is written as given and is not derived from the contents, so a test can
    // change a bundle without changing its version, or the other way round.
    ASSERT_TRUE(engine::WriteFileAtomically(folder / "versions.txt", versions));
    ASSERT_TRUE(engine::WriteFileAtomically(folder / "group.json", groups.dump()));
  }
  void WriteServer(const std::map<std::string, std::string>& contents, const std::string& versions) {
    WriteSet(ServerFolder(), contents, versions);
  }

  UpdateControl& Control() {
    // Made on first use, so LoadRecords sees the files a test has written by then. Once it exists,
    // files changed behind its back call for Restart.
    if (!control_) {
      control_ = std::make_unique<UpdateControl>();
      control_->LoadRecords();
    }
    return *control_;
  }
  // A new updater, as after a restart of the game.
  void Restart() {
    // The old updater is destroyed before the new one loads its records, so what carries over is
    // what reached the disk or is held outside the updater.
    control_.reset();
    Control();
  }

  // Frames with short pauses so that the server can answer; bounded.
  bool PumpWeb(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      // Empty when a test has handed its updater to ResMgr; then stepping frames is all that is
      // done here.
      if (control_) control_->Update();
      Pump();
      // Draining the worker pool does not wait for the network, so real time has to pass. With at
      // least 1 ms in each of 3000 rounds, a missing answer is given up after three seconds or
      // more.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // The launch check (groups of type 0) or the check of one group.
  CheckResult Check(const std::optional<std::string>& group = std::nullopt) {
    CheckResult result;
    auto ok = [&](const VersionInfo& info) {
      result.answered = true;
      result.info = info;
    };
    auto fail = [&](const std::string& error) {
      result.answered = true;
      result.error = error;
    };
    if (group) {
      Control().CheckGroupVersion(*group, false, ok, fail);
    } else {
      Control().InitGroups();
      Control().CheckVersion(ok, fail);
    }
    // A fatal assertion cannot be used in a function that returns a value. After a timeout `info`
    // is still empty, so the caller's own check of it stops the test.
    EXPECT_TRUE(PumpWeb([&] { return result.answered; }));
    return result;
  }

  // Runs the queued downloads to their end; the error, empty on success.
  std::string RunUpdate() {
    bool finished = false;
    std::string error;
    Control().StartUpdateRes([&] { finished = true; },
                             [&](const std::string& e) {
                               finished = true;
                               // Callers compare with the empty string for success, so a failure
                               // must not return one.
                               error = e.empty() ? "(empty error)" : e;
                             });
    if (!PumpWeb([&] { return finished; })) return "the update did not finish";
    return error;
  }

  // The text of an asset as the bundle loader reads it now.
  std::string LoadText(const std::string& path) {
    auto unit = Assets::LoadAsync(path, AssetType::Object);
    if (!PumpUntil([&] { return unit->IsDone(); })) return "(not loaded)";
    auto asset = unit->Obj().As<TextAsset>();
    // On failure the loader's error becomes the returned text, so a comparison with the expected
    // content fails and shows the reason. The text is copied out before the unit is unloaded.
    std::string text = asset ? asset->text() : "(error) " + unit->Error();
    Assets::Unload(unit);
    Pump();
    return text;
  }

  std::vector<std::string> GetPaths() {
    std::vector<std::string> paths;
    // HEAD requests are left out, so the list holds what was fetched and not what was merely asked
    // about.
    for (const auto& hit : server_->Hits())
      if (hit.method == "GET") paths.push_back(hit.path);
    return paths;
  }

  std::unique_ptr<ContentServerFixture> server_;
  std::unique_ptr<UpdateControl> control_;
};

TEST_F(UpdateControlTest, OnlyAVersionTextThatDiffersIsDownloaded) {
  struct Case {
    const char* name;
    std::string serverVersion;
    bool downloads;
  };
  // Versions are compared as text, without regard to number or case: the package has v1, and V1
  // counts as new.
  const Case cases[] = {
      {"equal text", "1", false},
      {"a different number", "2", true},
      {"only the case differs", "V1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the package's versions ("g1:v1").
    Control().Clear();
    WriteSet(PackageBundles(), {{"data", "table v1"}, {"g1", "g1 v1"}, {"g2", "g2 v1"}},
             "data:1\ng1:v1\nmanifest:1\n", {"data", "g1", "manifest"});
    ASSERT_EQ(InitializeAssets(), "");
    // In the first case the server's version line becomes g1:v1, equal to the package's, while the
    // content is "g1 1" and not "g1 v1". No update is expected all the same, which shows that the
    // version text decides and not the bytes.
    WriteServer({{"data", "table v1"}, {"g1", "g1 " + c.serverVersion}, {"g2", "g2 v1"}},
                "data:1\ng1:" + (c.serverVersion == "1" ? std::string("v1") : c.serverVersion) + "\nmanifest:1\n");
    Restart();
    CheckResult check = Check();
    ASSERT_TRUE(check.info) << check.error;
    EXPECT_EQ(check.info->IsUpdate(), c.downloads);
    if (!c.downloads) continue;
    EXPECT_EQ(check.info->updateCount, 2) << "g1 and then the dependency manifest";
    ASSERT_EQ(RunUpdate(), "");
    EXPECT_EQ(LoadText(kG1Path), "g1 " + c.serverVersion);
    auto versions = engine::ReadFile(DownloadedBundles() / "versions.txt");
    ASSERT_TRUE(versions);
    // The line break is part of the search, so that g1:2 would not be found in a line such as
    // g1:20.
    EXPECT_NE(versions->find("g1:" + c.serverVersion + "\n"), std::string::npos) << *versions;
  }
}

TEST_F(UpdateControlTest, OnlyTheDependencyManifestDifferingDownloadsNothing) {
  // The Linux line is the one difference from the package's versions.txt; Linux is the file name
  // of the dependency manifest, which is fetched along with other bundles but is no reason for an
  // update by itself.
  WriteServer({{"data", "table v1"}, {"g1", "g1 v1"}, {"g2", "g2 v1"}}, "data:1\ng1:1\nmanifest:1\nLinux:7\n");
  CheckResult check = Check();
  ASSERT_TRUE(check.info) << check.error;
  EXPECT_FALSE(check.info->IsUpdate());
  // With nothing queued, an update ends in success.
  EXPECT_EQ(RunUpdate(), "");
  // Without a HEAD request, the updater did not even ask the server about a bundle.
  for (const auto& hit : server_->Hits()) EXPECT_NE(hit.method, "HEAD") << hit.path;
}

TEST_F(UpdateControlTest, AnInterruptedDownloadContinuesOrRestartsByItsVersion) {
  struct Case {
    const char* name;
    std::string retryVersion;
    bool resumes;
  };
  const Case cases[] = {{"same version resumes", "3", true}, {"server moved to 4", "4", false}};
  // Version 3 has 307200 bytes and version 4 has 286720. The cut at 100000 falls well inside both,
  // and the different seeds make a file joined from the two versions differ from either.
  const std::string v3 = Noise(300 * 1024, 3), v4 = Noise(280 * 1024, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control().Clear();
    ASSERT_EQ(InitializeAssets(), "");
    WriteServer({{"data", "table v1"}, {"g1", v3}, {"g2", "g2 v1"}}, "data:1\ng1:3\nmanifest:1\n");
    server_->CutBodyAt(ServerPath("g1"), 100000);
    Restart();
    ASSERT_TRUE(Check().info);
    // The server breaks off the body after 100000 bytes, so the update has to fail and name the
    // URL it was fetching.
    const std::string error = RunUpdate();
    EXPECT_NE(error.find("download fail , url: " + server_->Url(ServerPath("g1"))), std::string::npos) << error;
    const fs::path partial = DownloadedBundles() / "downloading" / "g1";
    ASSERT_TRUE(fs::exists(partial));
    // The bytes that arrived are kept in the staging folder; their count is the offset at which
    // the retry goes on.
    EXPECT_EQ(fs::file_size(partial), 100000u);
    EXPECT_FALSE(fs::exists(DownloadedBundles() / "g1")) << "nothing is installed from a failed update";

    server_->StopCutting(ServerPath("g1"));
    // The partial file now belongs to a version the server no longer offers. Continuing it would
    // put the tail of version 4 behind the head of version 3, so a whole download is expected.
    if (c.retryVersion == "4") WriteServer({{"data", "table v1"}, {"g1", v4}, {"g2", "g2 v1"}}, "data:1\ng1:4\nmanifest:1\n");
    // Forgets the requests of the interrupted run, so that the count below covers the retry alone.
    server_->ClearHits();
    Restart();  // a later start of the game reads the record of the partial download
    ASSERT_TRUE(Check().info);
    ASSERT_EQ(RunUpdate(), "");
    auto gets = server_->Hits("GET", ServerPath("g1"));
    // One GET is enough in both cases. Searching backwards from position 0 is a prefix test: a
    // resumed request must start with bytes=100000- and may name an end after it, while a
    // restarted one carries no range.
    ASSERT_EQ(gets.size(), 1u);
    if (c.resumes)
      EXPECT_EQ(gets[0].range.rfind("bytes=100000-", 0), 0u) << gets[0].range;
    else
      EXPECT_EQ(gets[0].range, "");
    // Comparing the whole content shows that the resumed part was joined at the right byte.
    EXPECT_EQ(LoadText(kG1Path), c.resumes ? v3 : v4);
  }
}

TEST_F(UpdateControlTest, NothingToUpdateLeavesTheManagerCompletedAndRefusesAnUpdate) {
  // g2 is newer on the server, but its group has type 1, so the launch check has to pass over it.
  WriteServer({{"data", "table v1"}, {"g1", "g1 v1"}, {"g2", "g2 new"}}, "data:1\ng1:1\ng2:2\nmanifest:1\n");
  ResMgr& mgr = Res::Mgr();
  // The manager owns this updater, so control_ stays empty and the stepped frames have to move the
  // work along.
  mgr.SetUpdateControl(std::make_unique<UpdateControl>());
  bool initialised = false;
  mgr.Init([&] { initialised = true; }, {});
  ASSERT_TRUE(PumpWeb([&] { return initialised; }));
  std::optional<VersionInfo> info;
  // The launch check compares only groups of type 0, whatever onlyLocal says.
  mgr.CheckAllVersion(false, [&](const VersionInfo& i) { info = i; }, {});
  ASSERT_TRUE(PumpWeb([&] { return info.has_value(); }));
  EXPECT_FALSE(info->IsUpdate());
  EXPECT_EQ(mgr.GetState(), ResMgr::State::Completed);
  int succeeded = 0;
  std::vector<std::string> failures;
  // Capturing starts just before the refused call, so the message found below comes from that call
  // or from the frames after it.
  engine::LogCapture log;
  mgr.StartUpdateRes([&] { ++succeeded; }, [&](const std::string& error) { failures.push_back(error); });
  // A few more frames give a wrong late success, or a second failure, the chance to show up.
  Pump(3);
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(failures, (std::vector<std::string>{"res error RES.UpdateRes, state Completed"}));
  EXPECT_TRUE(log.Contains("res error RES.UpdateRes, state Completed"));
  EXPECT_TRUE(server_->Hits("HEAD", ServerPath("g2")).empty());
}

TEST_F(UpdateControlTest, AGroupOfAnotherTypeDownloadsOnlyOnDemand) {
  WriteServer({{"data", "table v1"}, {"g1", "g1 v1"}, {"g2", "g2 new"}}, "data:1\ng1:1\ng2:2\nmanifest:1\n");
  CheckResult launch = Check();
  ASSERT_TRUE(launch.info) << launch.error;
  EXPECT_FALSE(launch.info->IsUpdate());

  CheckResult onDemand = Check("g2");
  ASSERT_TRUE(onDemand.info) << onDemand.error;
  // The two are g2 and the dependency manifest, which comes along with any bundle that is updated.
  EXPECT_EQ(onDemand.info->updateCount, 2);
  ASSERT_EQ(RunUpdate(), "");
  EXPECT_EQ(LoadText(kG2Path), "g2 new");
  // Reads the groups again, so that the check below does not rest on what the update left in
  // memory.
  BundleGroups::Load();
  EXPECT_TRUE(BundleGroups::Get("g2").has_value()) << "the downloaded group is recorded";

  // A group nobody has defined is answered through the failure callback, with its name in the
  // text.
  CheckResult unknown = Check("g9");
  EXPECT_FALSE(unknown.info);
  EXPECT_NE(unknown.error.find("g9"), std::string::npos);
}

TEST_F(UpdateControlTest, ACorruptedBundleIsRefusedAndTheCopyInUseStays) {
  const std::string newer = Noise(20000, 7);
  WriteServer({{"data", "table v1"}, {"g1", newer}, {"g2", "g2 v1"}}, "data:1\ng1:2\nmanifest:1\n");
  // One byte of the served bundle changes after the dependency manifest was written.
  auto served = engine::ReadFile(ServerFolder() / "g1");
  ASSERT_TRUE(served);
  (*served)[served->size() / 2] ^= 0x5A;
  // XOR with a value other than zero changes the byte for certain and keeps the length, so a
  // comparison of sizes would not notice it; the hash has to.
  server_->Write("content/Linux/com.test.lumora/v1.0.0/g1", *served);

  ASSERT_TRUE(Check().info);
  const std::string error = RunUpdate();
  EXPECT_NE(error.find("bundle g1 refused (SHA-256"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "g1"));
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "downloading" / "g1")) << "the refused file is deleted";
  EXPECT_FALSE(fs::exists(DownloadedBundles() / "Linux")) << "nor is the new dependency manifest installed";
  // Without a recorded version there is no partial download to continue, so bad bytes are not
  // carried into the next try.
  EXPECT_EQ(Versions::Get(Utility::updatePath() + "g1"), std::nullopt) << "the next try starts from 0";
  // Starting the assets again shows what the next launch would find: no installed copy, and so the
  // package's version 1.
  ASSERT_EQ(InitializeAssets(), "");
  EXPECT_EQ(LoadText(kG1Path), "g1 v1");
}

TEST_F(UpdateControlTest, NamesThatWouldLeaveTheFolderAreRefused) {
  // The bad names stand in versions.txt and, below, in group.json too, so neither list may let
  // them through. g1 is a proper update beside them and must still arrive.
  WriteServer({{"data", "table v1"}, {"g1", "g1 v2"}, {"g2", "g2 v1"}},
              "data:1\ng1:2\nmanifest:1\n../evil:1\nsub/evil:1\n..:1\n");
  nlohmann::json groups = kGroups;
  groups[1]["bundles"] = {"g1", "../evil", "sub/evil", ".."};
  // Replaces the group.json that WriteServer has just written, so it has to come after that call.
  ASSERT_TRUE(engine::WriteFileAtomically(ServerFolder() / "group.json", groups.dump()));

  engine::LogCapture log;
  CheckResult check = Check();
  ASSERT_TRUE(check.info) << check.error;
  EXPECT_EQ(check.info->updateCount, 2) << "g1 and the dependency manifest only";
  EXPECT_TRUE(log.Contains("refused the name \"../evil\""));
  ASSERT_EQ(RunUpdate(), "");
  for (const std::string& path : GetPaths()) EXPECT_EQ(path.find("evil"), std::string::npos) << path;
  // This is where ../evil would land when joined to the download folder: one step up, next to the
  // platform folder.
  EXPECT_FALSE(fs::exists(DownloadedBundles().parent_path() / "evil"));
  EXPECT_EQ(LoadText(kG1Path), "g1 v2");
}

TEST_F(UpdateControlTest, ADownloadWithoutALengthIsFetchedWhole) {
  const std::string newer = Noise(150 * 1024, 9);
  WriteServer({{"data", "table v1"}, {"g1", newer}, {"g2", "g2 v1"}}, "data:1\ng1:2\nmanifest:1\n");
  // The server stops announcing body lengths, so the updater has to manage without knowing the
  // size beforehand.
  server_->SetWithoutLength(true);
  ASSERT_TRUE(Check().info);
  ASSERT_EQ(RunUpdate(), "");
  auto gets = server_->Hits("GET", ServerPath("g1"));
  ASSERT_EQ(gets.size(), 1u);
  // With no partial file on disk the request asks for the whole bundle.
  EXPECT_EQ(gets[0].range, "");
  EXPECT_EQ(LoadText(kG1Path), newer);
}

TEST_F(UpdateControlTest, AFolderThatCannotBeWrittenFailsTheUpdateAndTheGameKeepsItsContent) {
  WriteServer({{"data", "table v1"}, {"g1", "g1 v2"}, {"g2", "g2 v1"}}, "data:1\ng1:2\nmanifest:1\n");
  // The check runs before the folder is blocked, so that the failure comes from the update and not
  // from the check.
  ASSERT_TRUE(Check().info);
  // A file where the staging folder belongs.
  ASSERT_TRUE(engine::WriteFileAtomically(DownloadedBundles() / "downloading", "not a folder"));
  const std::string error = RunUpdate();
  EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
  // Nothing was installed, so the loader still finds the package's copy.
  EXPECT_EQ(LoadText(kG1Path), "g1 v1");
}

// The record files are written on workers; with several threads they still land one after
// another in the order asked, each answer after its own write and before the next starts.
TEST_F(UpdateControlTest, RecordWritesLandInTheOrderAsked) {
  // Remembered and put back at the end, because the pool is shared by the whole process and later
  // tests should find it unchanged.
  const int threads = engine::WorkerPool::ThreadCount();
  engine::WorkerPool::Shutdown();
  engine::WorkerPool::SetThreadCount(4);
  const fs::path a = DataDir() / "records/a.txt", b = DataDir() / "records/deeper/b.txt";
  std::vector<std::string> answered;
  bool failedAnswer = false;
  for (int i = 0; i < 24; ++i) {
    // Every third write goes to b, the rest to a: b gets 2, 5 and so on up to 23, and a ends with
    // 22. Two files show that the order holds across files and not just within one.
    const fs::path& file = i % 3 == 2 ? b : a;
    // The length grows from no filler at write 0 to 22931 bytes at write 23, so the writes take
    // unequal time and no two texts are alike.
    const std::string text = "write " + std::to_string(i) + "\n" + std::string(static_cast<std::size_t>(i) * 997, 'x');
    // The path, text and number are captured by value, because the callback runs in a later frame
    // when this round of the loop is over.
    WriteRecordFile(file, text, engine::AppOwner(), [&, file, text, i](const engine::IoResult& written) {
      if (!written) failedAnswer = true;
      // The file holds this write's text: no later one has run yet, no earlier one is left.
      auto now = engine::ReadFile(file);
      // One list records both things under test: a number out of place means a wrong order, and a
      // "not on disk" entry means the answer came at the wrong moment.
      answered.push_back(now && *now == text ? std::to_string(i) : "(" + std::to_string(i) + " not on disk)");
    });
  }
  // No frame has been stepped since the writes were queued, so their answers are still
  // outstanding.
  EXPECT_TRUE(RecordWritesPending());
  ASSERT_TRUE(PumpUntil([&] { return answered.size() == 24; }, 2000));
  EXPECT_FALSE(failedAnswer);
  std::vector<std::string> expected;
  for (int i = 0; i < 24; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(answered, expected);
  EXPECT_FALSE(RecordWritesPending());
  // The last writes win: 22 is the last for a and 23 the last for b.
  EXPECT_EQ(engine::ReadFile(a)->rfind("write 22\n", 0), 0u);
  EXPECT_EQ(engine::ReadFile(b)->rfind("write 23\n", 0), 0u);
  engine::WorkerPool::Shutdown();
  engine::WorkerPool::SetThreadCount(threads);
}

// An update answers only once its records are on disk: a game ended right after the success
// finds every record of the new content. The disk is made slow: every frame of the download
// queues more writes ahead of the update's own records, so they land many frames after the
// manifest has been re-read.
TEST_F(UpdateControlTest, TheRecordsAreOnDiskWhenTheUpdateSucceeds) {
  WriteServer({{"data", "table v1"}, {"g1", "g1 v2"}, {"g2", "g2 v1"}}, "data:1\ng1:2\nmanifest:1\n");
  ASSERT_TRUE(Check().info);
  bool finished = false;
  std::string error;
  // Starts as true, so the check below passes only if the success callback has really set it.
  bool pendingAtAnswer = true;
  std::optional<std::string> versions, downloads, groups;
  Control().StartUpdateRes(
      [&] {
        finished = true;
        // The state and the files are read inside the callback, at the moment of the answer.
        // Reading them after PumpWeb returns would let writes that finished later hide an early
        // success.
        pendingAtAnswer = RecordWritesPending();
        versions = engine::ReadFile(DownloadedBundles() / "versions.txt");
        downloads = engine::ReadFile(DownloadedBundles() / "download.txt");
        groups = engine::ReadFile(DownloadedBundles() / "group.json");
      },
      [&](const std::string& e) {
        finished = true;
        error = e;
      },
      [&](const UpdatingInfo&) {
        // These writes join the same queue as the update's records. Since writes land in the order
        // asked, each progress report puts four more in front of whatever is recorded afterwards.
        for (int i = 0; i < 4; ++i) WriteRecordFile(DataDir() / "busy.txt", "busy", engine::AppOwner(), {});
      });
  ASSERT_TRUE(PumpWeb([&] { return finished; }));
  ASSERT_EQ(error, "");
  EXPECT_FALSE(pendingAtAnswer);
  ASSERT_TRUE(versions && downloads && groups);
  EXPECT_NE(versions->find("g1:2\n"), std::string::npos) << *versions;
  // The two records differ in form: versions.txt has name:version, download.txt has the full path,
  // an equals sign and the version.
  EXPECT_NE(downloads->find(Utility::updatePath() + "g1=2\n"), std::string::npos) << *downloads;
  EXPECT_NE(groups->find("\"g1\""), std::string::npos) << *groups;
  // What a restart reads agrees with what was installed.
  Versions::Load();
  EXPECT_EQ(Versions::Get(Utility::updatePath() + "g1"), "2");
  EXPECT_EQ(engine::ReadFile(DownloadedBundles() / "g1").has_value(), true);
}

// A record that cannot be written (a folder where the file belongs) fails the update with a
// message naming it; the update never reports success.
TEST_F(UpdateControlTest, ARecordThatCannotBeWrittenFailsTheUpdate) {
  struct Case {
    const char* record;
    const char* message;
  };
  // Each case blocks another record file, and the message must show which step of the update
  // failed.
  const Case cases[] = {
      {"download.txt", "cannot record the download: "},
      {"group.json", "cannot record the groups: "},
      {"versions.txt", "cannot write "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Control().Clear();
    ASSERT_EQ(InitializeAssets(), "");
    WriteServer({{"data", "table v1"}, {"g1", "g1 v2"}, {"g2", "g2 v1"}}, "data:1\ng1:2\nmanifest:1\n");
    Restart();
    ASSERT_TRUE(Check().info);
    Pump();  // the check's own copies are written
    const fs::path blocker = DownloadedBundles() / c.record;
    std::error_code ec;
    // The error code overload is used because the record may not exist yet, which is no failure
    // here.
    fs::remove(blocker, ec);
    // Writing a file below the record's name turns that name into a folder, and a file cannot be
    // written or renamed over it.
    ASSERT_TRUE(engine::WriteFileAtomically(blocker / "inside", "a folder, not a record"));
    int succeeded = 0;
    std::string error;
    Control().StartUpdateRes([&] { ++succeeded; }, [&](const std::string& e) { error = e.empty() ? "(empty)" : e; });
    // Waits for either answer. An empty error text was replaced above, since otherwise it would
    // look like no answer and run into the limit.
    ASSERT_TRUE(PumpWeb([&] { return succeeded > 0 || !error.empty(); }));
    // A success reported after the failure would be just as wrong, so a few more frames are
    // stepped before counting.
    Pump(3);
    EXPECT_EQ(succeeded, 0);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(c.record), std::string::npos) << error;
    // The folder is removed so that the next case can write this record again and fail on its own.
    fs::remove_all(blocker, ec);
  }
}

}  // namespace
