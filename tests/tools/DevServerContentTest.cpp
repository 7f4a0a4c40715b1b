// A content set written by lumora-levelgen, served by the dev server, fetched at the URLs
// the game forms.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "devserver/ContentServer.h"
#include "devserver/DevServer.h"
#include "levelgen/Pipeline.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "resources/BundleArchive.h"
#include "resources/DependencyManifest.h"
#include "resources/Utility.h"

namespace {

namespace fs = std::filesystem;

// Builds a small content set with two worlds in the test's data folder, serves its server part on
// a free port and requests it at the paths Utility forms. The downloaded platform bundle is opened
// to read the dependency manifest, and the sizes in it are then the lengths expected for the other
// bundles. The remote settings are fetched last, from a path of their own.
class DevServerContentTest : public testsupport::HostTest {};

TEST_F(DevServerContentTest, TheGamesURLsReachTheSetWithTheLengthsItsManifestGives) {
  engine::Settings::SetValues({{"packageId", "com.example.served"}, {"appVersion", "3.2"}});
  levelgen::BuildOptions o;
  o.out = DataDir() / "content";
  // Two worlds of one level each with a group size of 1 give two level bundles, the g1 and g2
  // looked up below.
  o.content = nlohmann::json::parse(R"({
    "seed": 3, "groupSize": 1,
    "worlds": [{"theme": "sea", "levels": 1, "nameKey": "WORLD_SEA"}, {"theme": "night", "levels": 1, "nameKey": "WORLD_NIGHT"}],
    "curve": [{"level": 1, "differences": 3, "gameTime": 90}],
    "server": {"dataVersion": 2}
  })");
  o.lang = nlohmann::ordered_json::parse(R"({"ENGLISH": {"WORLD_SEA": "Sea", "WORLD_NIGHT": "Night"}})");
  o.jobs = 2;
  const levelgen::BuildReport built = levelgen::BuildContent(o);

  devserver::DevServerOptions options;
  options.content = o.out / "server";
  const auto server = devserver::MakeDevServer(options);
  const std::optional<int> port = server->Start(0);
  ASSERT_TRUE(port);
  // The base is static and holds the port, so it can be set only once the server runs, and before
  // pathOf is first called.
  Utility::downloadURL = server->BaseUrl();
  httplib::Client client("127.0.0.1", *port);
  client.set_read_timeout(10);
  // GetDownloadURL gives a full address, while the client already knows host and port; cutting off
  // the base leaves the path.
  auto pathOf = [&](const std::string& file) { return Utility::GetDownloadURL(file).substr(server->BaseUrl().size()); };

  auto versions = client.Get(pathOf("versions.txt"));
  ASSERT_TRUE(versions);
  EXPECT_EQ(versions->status, 200);
  EXPECT_EQ(versions->body, *engine::ReadFile(built.serverFolder / "versions.txt"));
  auto groups = client.Get(pathOf("group.json"));
  ASSERT_TRUE(groups);
  EXPECT_EQ(nlohmann::json::parse(groups->body).size(), 3u);

  auto platform = client.Get(pathOf("Linux"));
  ASSERT_TRUE(platform);
  const auto archive = BundleArchive::Open(platform->body);
  ASSERT_TRUE(archive);
  const auto manifest = DependencyManifest::Parse(archive->Read(DependencyManifest::EntryName).value_or(""));
  ASSERT_TRUE(manifest);
  for (const char* bundle : {"data", "manifest", "g1", "g2"}) {
    const BundleInfo* info = manifest->Find(bundle);
    ASSERT_NE(info, nullptr) << bundle;
    // HEAD asks for the length without transferring the bundle.
    auto head = client.Head(pathOf(bundle));
    ASSERT_TRUE(head) << bundle;
    EXPECT_EQ(head->status, 200) << bundle;
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(info->size)) << bundle;
  }

  auto remote = client.Get(devserver::kRemoteSettingsPath);
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->status, 200);
  EXPECT_EQ(nlohmann::json::parse(remote->body)["intAdTimeDt"], 180);
}

}  // namespace
