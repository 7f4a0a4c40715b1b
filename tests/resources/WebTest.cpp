// Assets and bundles fetched over HTTP from a loopback server.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "ResourceTestSupport.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/render/Sprite.h"
#include "resources/Asset.h"
#include "resources/Assets.h"
#include "resources/Bundle.h"
#include "resources/Bundles.h"
#include "resources/TextAsset.h"
#include "resources/Utility.h"
#include "resources/WebBundle.h"

namespace {

using restest::ResourcesTest;

// Serves the files of a folder on 127.0.0.1 and a free port, counting requests per path.
class FileServer {
public:
  // The handler is installed and the port bound before the thread starts, so Url() is valid as
  // soon as the constructor returns.
  explicit FileServer(std::filesystem::path root) : root_(std::move(root)) {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // Requests are handled on the server's own threads while the test reads the counts, hence
        // the lock. Its scope ends before the file is read. Counting comes first, so requests
        // answered with 403 or 404 are counted too.
        std::lock_guard<std::mutex> lock(mutex_);
        ++hits_[req.path];
      }
      // The captured group is the path without its leading slash; with the slash it would be
      // absolute, and joining it would discard root_.
      std::string relative = req.matches[1];
      if (relative.find("..") != std::string::npos) {
        res.status = 403;
        return;
      }
      // The file is read anew for each request, so a test can rewrite it while the server runs and
      // the next response carries the new bytes.
      auto bytes = engine::ReadFile(root_ / relative);
      if (!bytes) {
        res.status = 404;
        return;
      }
      res.set_content(*bytes, "application/octet-stream");
    });
    // Each connection closes after one response, so no idle one keeps a worker waiting.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop() is called, so it needs a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for about two seconds at most. The constructor returns even if the server did not
    // start, which is why tests assert running() first.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes the listening call return so that join() can finish. The join must come before
  // the members go, since the thread uses them and destroying a joinable std::thread terminates
  // the program.
  ~FileServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Indexing inserts a zero for a path never requested, so this method cannot be const.
    return hits_[path];
  }
  bool running() { return server_.is_running(); }

private:
  std::filesystem::path root_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, int> hits_;
};

class WebTest : public ResourcesTest {
protected:
  // Frames with short pauses so the server can answer; bounded.
  bool PumpWeb(const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // pauses add up to about five seconds, and the check after the loop sees the effect of the
    // last frame.
    for (int i = 0; i < 2500; ++i) {
      if (done()) return true;
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Returns an empty string on success, the reported error on failure, or "not finished" when the
  // frames run out. Both callbacks set the flag, so a failure ends the wait early.
  std::string InitializeOverWeb() {
    bool finished = false;
    std::string error;
    Assets::Initialize([&] { finished = true; }, [&](const std::string& e) {
      finished = true;
      error = e;
    });
    if (!PumpWeb([&] { return finished; })) return "not finished";
    return error;
  }
};

TEST_F(WebTest, WebAssetsByKind) {
  auto root = DataDir() / "server";
  ASSERT_TRUE(engine::WriteFileAtomically(root / "pic.png", restest::PngBytes(9, 7, 5, 6, 7)));
  ASSERT_TRUE(engine::WriteFileAtomically(root / "group.json", "[{\"groupName\":\"g1\"}]"));
  // The length is given explicitly because the first byte is zero, which would otherwise end the
  // literal and leave an empty file.
  ASSERT_TRUE(engine::WriteFileAtomically(root / "data.bin", std::string("\0\1\2", 3)));
  FileServer server(root);
  ASSERT_TRUE(server.running());

  auto picture = Assets::LoadAsync(server.Url("/pic.png"), AssetType::Texture);
  auto text = Assets::LoadAsync(server.Url("/group.json"), AssetType::TextAsset);
  auto bytes = Assets::LoadAsync(server.Url("/data.bin"), AssetType::Object);
  auto missing = Assets::LoadAsync(server.Url("/missing"), AssetType::TextAsset);
  // All four requests are in flight together. A failed load also counts as done, so the missing
  // file does not stall the wait.
  ASSERT_TRUE(PumpWeb([&] { return picture->IsDone() && text->IsDone() && bytes->IsDone() && missing->IsDone(); }));

  auto texture = picture->Obj().As<engine::Texture>();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 9);
  EXPECT_EQ(texture->height, 7);
  EXPECT_EQ(text->text, "[{\"groupName\":\"g1\"}]");
  // A web text arrives in the request's text field and binary data in its bytes field; for the
  // text, Obj() stays empty.
  EXPECT_FALSE(text->Obj());
  EXPECT_EQ(bytes->bytes, std::string("\0\1\2", 3));
  EXPECT_FALSE(missing->Error().empty());
  EXPECT_EQ(missing->State(), ResInfoState::Error);
  EXPECT_TRUE(missing->text.empty());

  // The unload is carried out by the next frame. The test still holds the request, so its cleared
  // text and state can be inspected.
  Assets::Unload(text);
  Pump();
  EXPECT_TRUE(text->text.empty());
  EXPECT_EQ(text->loadState, LoadState::Unload);
}

TEST_F(WebTest, BundlesFromAnUrlAreCheckedAndCachedByHash) {
  auto root = DataDir() / "server";
  // Two bundles are written so that "data" is still neither loaded nor cached when its server copy
  // is altered further down.
  BundleWriter w;
  w.AddAsset("g1", "Assets/Resource/Levels/l1.txt", "level one");
  w.AddAsset("data", "Assets/Resource/Data/t.bytes", "table");
  auto folder = root / Utility::AssetBundles / Utility::GetPlatform();
  ASSERT_TRUE(w.Write(folder));
  FileServer server(root);
  ASSERT_TRUE(server.running());
  // This must precede initialization, so that the manifest and bundles are looked up on the
  // server.
  engine::Paths::SetPackagePath(server.Url());

  ASSERT_EQ(InitializeOverWeb(), "");
  auto level = Assets::LoadAsync("Assets/Resource/Levels/l1.txt", AssetType::Object);
  ASSERT_TRUE(PumpWeb([&] { return level->IsDone(); }));
  auto text = level->Obj().As<TextAsset>();
  ASSERT_TRUE(text) << level->Error();
  EXPECT_EQ(text->text(), "level one");
  const std::string g1Path = "/AssetBundles/" + Utility::GetPlatform() + "/g1";
  EXPECT_EQ(server.Hits(g1Path), 1);
  std::string hash = Bundles::manifest()->Find("g1")->sha256;
  EXPECT_TRUE(std::filesystem::exists(WebBundle::CachePath("g1", hash)));

  // Unloaded and asked for again, the bundle comes from the cache.
  Assets::Unload(level);
  // Waiting until no bundle is live matters: one still in memory could satisfy the second load,
  // and an unchanged hit count would then say nothing about the disk cache.
  ASSERT_TRUE(PumpWeb([&] { return Bundles::LiveCount() == 0; }));
  auto again = Assets::LoadAsync("Assets/Resource/Levels/l1.txt", AssetType::Object);
  ASSERT_TRUE(PumpWeb([&] { return again->IsDone(); }));
  ASSERT_TRUE(again->Obj().As<TextAsset>());
  EXPECT_EQ(server.Hits(g1Path), 1);

  // A server copy that does not match the manifest is not used, and not cached.
  auto dataFile = folder / "data";
  // The manifest was loaded earlier and still holds the hash of the original bytes, so the longer
  // file no longer matches it.
  ASSERT_TRUE(engine::WriteFileAtomically(dataFile, engine::ReadFile(dataFile).value() + "junk"));
  auto table = Assets::LoadAsync("Assets/Resource/Data/t.bytes", AssetType::Object);
  ASSERT_TRUE(PumpWeb([&] { return table->IsDone(); }));
  EXPECT_FALSE(table->Obj());
  // Dropping the last two characters removes "g1" and leaves the folder with its trailing slash,
  // to which the other bundle's name is added.
  EXPECT_EQ(table->Error(), server.Url(g1Path.substr(0, g1Path.size() - 2)) + "data LoadFromFile failed.");
  EXPECT_FALSE(std::filesystem::exists(WebBundle::CachePath("data", Bundles::manifest()->Find("data")->sha256)));
}

}  // namespace
