// Generated inputs for the bundle reader: cuts of real bundle archives (one with a stored
// and a deflated entry), random edits of them and random bytes. Each input either opens as
// an archive whose every entry reads or reports why not, or does not open and says why; a
// bundle checked against the dependency manifest's size and SHA-256 never opens edited.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "Mutations.h"
#include "ResourceTestSupport.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/render/Sprite.h"
#include "resources/BundleArchive.h"
#include "resources/BundleRead.h"
#include "resources/BundleWriter.h"
#include "resources/ContentHash.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/TextAsset.h"

namespace {

// A text entry that compresses and a picture entry, as a world's bundle holds them.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"Assets/Editor Default Resources/Lumora/g1/g1-1.txt", R"([{"x":1,"y":2,"w":30,"h":40,"angle":0}])"},
    {"Assets/Editor Default Resources/Lumora/g1/g1-1-1.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, 'p')},
    {"Assets/Resource/Data/Lang.bytes", std::string(2000, 'L') + "end"},
};

// Opens `bytes`; when they open, reads every entry (each read gives bytes or an error) and
// an entry that is not there. `verified` reads stored entries without their checksum.
void CheckOne(const std::string& bytes, bool verified = false) {
  std::string error;
  std::shared_ptr<BundleArchive> archive;
  ASSERT_NO_THROW(archive = BundleArchive::Open(bytes, &error));
  if (!archive) {
    EXPECT_FALSE(error.empty()) << "a failure names its reason";
    return;
  }
  archive->SetVerified(verified);
  for (const std::string& entry : archive->Entries()) {
    std::string readError;
    std::optional<std::string> data;
    ASSERT_NO_THROW(data = archive->Read(entry, &readError));
    if (!data) {
      EXPECT_FALSE(readError.empty()) << entry;
    }
  }
  for (const auto& [name, content] : kEntries) {
    std::string readError;
    auto data = archive->Read(name, &readError);
    if (!data) {
      EXPECT_FALSE(readError.empty()) << name;
    }
  }
  EXPECT_FALSE(archive->Read("Assets/none.txt").has_value());
}

TEST(BundleArchiveFuzz, EveryCutOfAnArchiveIsReported) {
  const std::string full = PackBundleArchive(kEntries);
  auto whole = BundleArchive::Open(full);
  ASSERT_TRUE(whole);
  for (const auto& [name, content] : kEntries) ASSERT_EQ(whole->Read(name).value_or(""), content) << name;
  for (std::size_t n : testsupport::CutLengths(full.size())) {
    std::string error;
    EXPECT_EQ(BundleArchive::Open(full.substr(0, n), &error), nullptr) << "length " << n;
    EXPECT_FALSE(error.empty()) << "length " << n;
  }
}

TEST(BundleArchiveFuzz, EditedArchivesOpenOrReport) {
  const std::string full = PackBundleArchive(kEntries);
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 1500; ++round) CheckOne(mutator.Mutate(full), round % 2 == 1);
}

TEST(BundleArchiveFuzz, EditedEntriesNeverReadAsTheirContent) {
  // Bytes changed inside an entry's data fail its checksum: the entry does not read, or
  // reads as what was packed when the change fell outside the data.
  const std::string full = PackBundleArchive(kEntries);
  testsupport::Mutator mutator(77);
  for (int round = 0; round < 500; ++round) {
    std::string bytes = full;
    std::size_t at = full.find("Lumora/g1/g1-1-1.png") + 40 + mutator.Below(std::size_t{200});
    bytes[at] = static_cast<char>(bytes[at] ^ (1 + mutator.Below(255)));
    auto archive = BundleArchive::Open(bytes);
    if (!archive) continue;
    for (const auto& [name, content] : kEntries) {
      auto data = archive->Read(name);
      if (data) {
        EXPECT_EQ(*data, content) << name << " changed at " << at;
      }
    }
  }
}

TEST(BundleArchiveFuzz, RandomBytesAndRandomArchiveTailsOpenOrReport) {
  const std::string full = PackBundleArchive(kEntries);
  testsupport::Mutator mutator(9);
  for (int round = 0; round < 1000; ++round) {
    CheckOne(mutator.Random(300));
    // Random bytes in front of a real central directory and end record.
    std::size_t keep = 22 + mutator.Below(std::size_t{200});
    CheckOne(mutator.Random(300) + full.substr(full.size() - keep), round % 2 == 1);
  }
}

// Found by an edited size: an archive of a few hundred bytes whose headers both claim a
// gigabyte for a deflated entry made a read reserve and zero that gigabyte before failing
// with "No error". The read now grows with the bytes that come out and names the mismatch.
TEST(BundleArchiveFuzz, AnEntryClaimingMoreBytesThanItHoldsFailsWithoutReservingThem) {
  std::string bytes = PackBundleArchive({{"Assets/a.txt", std::string(4000, 'a')}});
  auto putSize = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const std::size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  // Headers claiming 16 MB (within the entry limit): the read finds fewer.
  putSize(22, 0x01000000u);  // the local header's uncompressed size
  putSize(central + 24, 0x01000000u);  // the central directory's
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  std::string error;
  auto archive = BundleArchive::Open(bytes, &error);
  ASSERT_TRUE(archive) << error;
  EXPECT_FALSE(archive->Read("Assets/a.txt", &error).has_value());
  EXPECT_EQ(error, "cannot read entry Assets/a.txt: fewer bytes than its header says");
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 8 * 1024) << "kilobytes of peak memory for the read";
  // Headers claiming a gigabyte: refused for the claim, before anything is read.
  putSize(22, 0x40000000u);
  putSize(central + 24, 0x40000000u);
  archive = BundleArchive::Open(bytes, &error);
  ASSERT_TRUE(archive) << error;
  EXPECT_FALSE(archive->Read("Assets/a.txt", &error).has_value());
  EXPECT_EQ(error, "too large: entry Assets/a.txt has 1073741824 bytes, more than 33554432");
  // One that claims fewer bytes than it holds fails as well.
  bytes = PackBundleArchive({{"Assets/a.txt", std::string(4000, 'a')}});
  putSize(22, 100);
  putSize(bytes.find("PK\x01\x02") + 24, 100);
  archive = BundleArchive::Open(bytes, &error);
  ASSERT_TRUE(archive) << error;
  EXPECT_FALSE(archive->Read("Assets/a.txt", &error).has_value());
  EXPECT_NE(error.find("cannot read entry Assets/a.txt: "), std::string::npos) << error;
}

TEST(BundleArchiveFuzz, ACheckedBundleNeverOpensEdited) {
  const std::string full = PackBundleArchive(kEntries);
  BundleCheck check{"g1", static_cast<std::int64_t>(full.size()), Sha256Hex(full)};
  ASSERT_TRUE(OpenBundleBytes("g1", full, check).archive);
  testsupport::Mutator mutator(3);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = mutator.Mutate(full);
    if (bytes == full) continue;
    auto result = OpenBundleBytes("g1", bytes, check);
    EXPECT_FALSE(result.archive);
    EXPECT_EQ(result.error, "g1 LoadFromFile failed.");
    EXPECT_FALSE(result.detail.empty());
  }
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A 1 MB bundle whose entry inflated to a gigabyte took two gigabytes to read; an entry past
// the reader's limit is now refused for the size its headers give, before it is read, and
// one within the limit still reads.
TEST(BundleArchiveFuzz, AnEntryPastTheLimitIsRefusedBeforeItIsRead) {
  const std::string big(std::size_t{8} << 20, '\0');
  auto archive = BundleArchive::Open(PackBundleArchive({{"Assets/big.txt", big}, {"Assets/small.txt", "s"}}));
  ASSERT_TRUE(archive);
  ASSERT_LT(archive->SizeInBytes(), std::size_t{64} << 10);
  std::string error;
  long before = PeakKilobytes();
  EXPECT_FALSE(archive->Read("Assets/big.txt", &error, std::size_t{1} << 20));
  EXPECT_LT(PeakKilobytes() - before, 1024) << "kilobytes of peak memory for the refusal";
  EXPECT_EQ(error, "too large: entry Assets/big.txt has 8388608 bytes, more than 1048576");
  EXPECT_EQ(archive->Read("Assets/big.txt", &error, big.size()), big);
  EXPECT_EQ(archive->Read("Assets/small.txt", &error, 1), "s");
  // The default limit is the reader's own.
  auto huge = BundleArchive::Open(PackBundleArchive({{"Assets/huge.txt", std::string(BundleArchive::kMaxEntryBytes + 1, 'h')}}));
  ASSERT_TRUE(huge);
  EXPECT_FALSE(huge->Read("Assets/huge.txt", &error));
  EXPECT_EQ(error.rfind("too large: entry Assets/huge.txt has ", 0), 0u) << error;
}

// Archives past the size or entry-count limits are refused before the zip reader builds its
// directory; at the count limit one still opens.
TEST(BundleArchiveFuzz, ArchivesPastTheLimitsAreRefusedBeforeTheyOpen) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::uint64_t i = 0; i < BundleArchive::kMaxEntries; ++i) entries.emplace_back("e" + std::to_string(i), "");
  const std::string atLimit = PackBundleArchive(entries);
  entries.emplace_back("one-more", "");
  const std::string pastLimit = PackBundleArchive(entries);
  std::string error;
  auto opened = BundleArchive::Open(atLimit, &error);
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ(opened->Entries().size(), BundleArchive::kMaxEntries);
  EXPECT_FALSE(BundleArchive::Open(pastLimit, &error));
  EXPECT_EQ(error, "too large: the bundle lists 10001 entries, more than 10000");
  // An end record that claims more entries than the limit is refused on its claim.
  std::string claiming = PackBundleArchive(kEntries);
  const std::size_t end = claiming.rfind("PK\x05\x06");
  ASSERT_NE(end, std::string::npos);
  claiming[end + 8] = claiming[end + 9] = claiming[end + 10] = claiming[end + 11] = '\xff';
  EXPECT_FALSE(BundleArchive::Open(claiming, &error));
  EXPECT_EQ(error, "too large: the bundle lists 65535 entries, more than 10000");
  std::string oversized = PackBundleArchive(kEntries);
  oversized.insert(0, BundleArchive::kMaxArchiveBytes, '\0');
  EXPECT_FALSE(BundleArchive::Open(std::move(oversized), &error));
  EXPECT_EQ(error.rfind("too large: the bundle has ", 0), 0u) << error;
}

// A sparse gigabyte named like a bundle was read whole before its size was compared with the
// manifest's; now the size is looked at first, and a file past the reader's limit is not
// read either.
TEST(BundleArchiveFuzz, ABundleFileOfTheWrongSizeIsNotRead) {
  testsupport::TempDir dir;
  const auto file = dir / "data";
  ASSERT_TRUE(engine::WriteFileAtomically(file, PackBundleArchive(kEntries)));
  std::filesystem::resize_file(file, std::uintmax_t{1} << 30);  // sparse: no disk taken
  struct Case {
    std::int64_t manifestSize;
    const char* detail;
  };
  const Case kCases[] = {
      {4096, "bundle data at " /* location */},
      {-1, "too large"},
  };
  for (const Case& c : kCases) {
    long before = PeakKilobytes();
    BundleReadResult result = ReadBundleFile(file.string(), BundleCheck{"data", c.manifestSize, ""});
    EXPECT_LT(PeakKilobytes() - before, 1024) << "kilobytes of peak memory, manifest size " << c.manifestSize;
    EXPECT_FALSE(result.archive);
    EXPECT_EQ(result.error, file.string() + " LoadFromFile failed.");
    EXPECT_NE(result.detail.find(c.detail), std::string::npos) << result.detail;
    if (c.manifestSize >= 0) {
      EXPECT_NE(result.detail.find("has 1073741824 bytes, the manifest says 4096; not used"), std::string::npos)
          << result.detail;
    }
  }
}

// "load <TextAsset> error :  , path:...GameConfig.bytes": the refusal of an entry reached the
// log without its reason. Every failed load now names why.
class RefusedAssetTest : public restest::ResourcesTest {};

TEST_F(RefusedAssetTest, EveryFailedLoadIsLoggedWithItsReason) {
  BundleWriter w;
  w.AddAsset("data", "Assets/Resource/Data/GameConfig.bytes", std::string(BundleArchive::kMaxEntryBytes + 1, '\0'));
  w.AddAsset("data", "Assets/Resource/Data/Lang.bytes", "texts");
  WritePackage(w);
  bool ready = false;
  Res::Mgr().Init([&] { ready = true; }, [&](const std::string& e) { FAIL() << e; });
  ASSERT_TRUE(PumpUntil([&] { return ready; }));

  engine::LogCapture log;
  int calls = 0;
  auto loading = Res::GetLoading("g1");
  loading->LoadAsync<TextAsset>("Assets/Resource/Data/GameConfig.bytes", nullptr, [&](std::shared_ptr<TextAsset> t) {
    ++calls;
    EXPECT_EQ(t, nullptr);
  });
  loading->LoadAsync<engine::Texture>("Assets/Resource/Data/Lang.bytes", nullptr, [&](std::shared_ptr<engine::Texture> t) {
    ++calls;
    EXPECT_EQ(t, nullptr);
  });
  loading->LoadAsync<TextAsset>("Assets/Resource/Data/None.bytes", nullptr, [&](std::shared_ptr<TextAsset> t) {
    ++calls;
    EXPECT_EQ(t, nullptr);
  });
  ASSERT_TRUE(PumpUntil([&] { return calls == 3; }));
  EXPECT_TRUE(log.Contains("load <TextAsset> error : too large: entry Assets/Resource/Data/GameConfig.bytes has 33554433 "
                           "bytes, more than 33554432 , path:Assets/Resource/Data/GameConfig.bytes"));
  EXPECT_TRUE(log.Contains("load <Texture> error : the asset is a TextAsset, not a Texture , path:Assets/Resource/Data/Lang.bytes"));
  EXPECT_TRUE(log.Contains("load <TextAsset> error : the asset loaded no object , path:Assets/Resource/Data/None.bytes"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("error :  ,"), std::string::npos) << line.text;
}

}  // namespace

