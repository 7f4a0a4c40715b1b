// Generated outbox files for the analytics client: every cut of a saved outbox, random
// edits of it, awkward JSON values and random bytes. A file that is an object with a
// "records" list gives its object records back as pending (anything else in the list is
// left out); any other file is kept aside with a warning and the outbox starts empty.
// Either way the outbox then saves what is pending, and a new record after it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "AnalyticsTestSupport.h"
#include "Mutations.h"
#include "analytics/AnalyticsClient.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "util/Singleton.h"

namespace {

using nlohmann::json;

class AnalyticsOutboxFuzzTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // Records wait in the outbox; with no network no upload starts.
    auto settings = analytics_test::DeploymentSettings();
    settings["analyticsCollectorUrl"] = "http://127.0.0.1:9/collect";
    engine::Settings::SetValues(settings);
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto& client = AnalyticsClient::Instance();
    client.StartSession("TalkingData", "APP", "渠道");
    client.TrackEvent("TalkingData", "level_start", "1", {{"level", "1"}, {"coins", "50"}});
    client.Register("ReYun", "account-7");
    client.Update();
    saved_ = engine::ReadFile(client.OutboxPath()).value_or("");
    ASSERT_FALSE(saved_.empty());
    Close();
  }

  // Ends the client as a new run of the game would find it gone.
  static void Close() { util::detail::InstanceSlot<AnalyticsClient>::Slot().reset(); }

  void CheckOne(const std::string& text) {
    const auto path = engine::Paths::PersistentDataPath() / AnalyticsClient::kOutboxFileName;
    ASSERT_TRUE(engine::WriteFileAtomically(path, text));
    json doc = json::parse(text, nullptr, false);
    json expected = json::array();
    bool readable = doc.is_object() && doc.contains("records") && doc["records"].is_array();
    if (readable)
      for (const auto& r : doc["records"])
        if (r.is_object()) expected.push_back(r);

    engine::LogCapture log;
    AnalyticsClient* client = nullptr;
    ASSERT_NO_THROW(client = &AnalyticsClient::Instance());
    EXPECT_EQ(client->PendingCount(), expected.size());
    if (!readable) {
      EXPECT_TRUE(log.Contains("Analytics outbox unreadable")) << text;
      EXPECT_FALSE(std::filesystem::exists(path));
    }
    client->TrackEvent("Test", "after", "", {});
    client->Update();
    auto saved = engine::ReadFile(path);
    ASSERT_TRUE(saved);
    json records = json::parse(*saved)["records"];
    ASSERT_EQ(records.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(records[i], expected[i]) << i;
    EXPECT_EQ(records.back()["event"], "after");
    Close();
  }

  std::string saved_;
};

TEST_F(AnalyticsOutboxFuzzTest, EveryCutOfAnOutboxIsKeptAside) {
  for (std::size_t n : testsupport::CutLengths(saved_.size(), 3)) {
    if (saved_.find_first_not_of(" \n", n) == std::string::npos) continue;  // only the end's whitespace cut
    CheckOne(saved_.substr(0, n));
  }
}

TEST_F(AnalyticsOutboxFuzzTest, EditedOutboxesLoadOrAreKeptAside) {
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 300; ++round) CheckOne(mutator.Mutate(saved_));
}

TEST_F(AnalyticsOutboxFuzzTest, OutboxesWithAwkwardValuesLoad) {
  const json saved = json::parse(saved_);
  testsupport::Mutator mutator(19);
  for (int round = 0; round < 300; ++round) CheckOne(mutator.MutateJson(saved).dump());
}

TEST_F(AnalyticsOutboxFuzzTest, RandomBytesAreKeptAside) {
  testsupport::Mutator mutator(21);
  for (int round = 0; round < 200; ++round) CheckOne(mutator.Random(48));
}

// A record nested a hundred thousand levels deep crashed every start (the outbox was read,
// then written back by a recursive walk, and never set aside). Such a file, and one past the
// size limit, is now kept aside with its reason; and a file whose last load never finished
// (the mark of the load is still there) is kept aside before it is read again.
TEST_F(AnalyticsOutboxFuzzTest, DeepOversizedAndUnfinishedOutboxesAreKeptAside) {
  const auto path = engine::Paths::PersistentDataPath() / AnalyticsClient::kOutboxFileName;
  const std::string deep = R"({"records":[{"kind":"event","params":)" + std::string(100000, '[') +
                           std::string(100000, ']') + "}]}";
  struct Case {
    const char* what;
    std::string text;
    std::uintmax_t sparseSize;  // 0: as written
    bool unfinished;            // the mark of an earlier load stands
    const char* reason;
  };
  const Case kCases[] = {
      {"nested 100,000 deep", deep, 0, false, "nested too deep"},
      {"a sparse gigabyte", saved_, std::uintmax_t{1} << 30, false, "too large"},
      {"a good outbox whose last load never finished", saved_, 0, true, "was not loaded by the last start"},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(engine::WriteFileAtomically(path, c.text)) << c.what;
    if (c.sparseSize) std::filesystem::resize_file(path, c.sparseSize);
    if (c.unfinished) {
      ASSERT_TRUE(engine::WriteFileAtomically(engine::LoadGuard::MarkPath(path), ""));
    }
    engine::LogCapture log;
    AnalyticsClient* client = nullptr;
    ASSERT_NO_THROW(client = &AnalyticsClient::Instance()) << c.what;
    EXPECT_EQ(client->PendingCount(), 0u) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.what << ": kept aside";
    EXPECT_FALSE(std::filesystem::exists(engine::LoadGuard::MarkPath(path))) << c.what;
    client->TrackEvent("Test", "after", "", {});
    client->Update();
    Close();
    // The next start reads what was saved after it.
    ASSERT_EQ(AnalyticsClient::Instance().PendingCount(), 1u) << c.what;
    Close();
    std::filesystem::remove(path);
  }
  std::size_t keptAside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::PersistentDataPath()))
    if (entry.path().filename().string().starts_with(std::string(AnalyticsClient::kOutboxFileName) + ".corrupt-"))
      ++keptAside;
  EXPECT_EQ(keptAside, std::size(kCases));
}

}  // namespace

