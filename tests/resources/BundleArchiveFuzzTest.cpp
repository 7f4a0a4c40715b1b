// Generated inputs for the bundle reader: cuts of real bundle archives (one with a stored
// and a deflated entry), random edits of them and random bytes. Each input either opens as
// an archive whose every entry reads or reports why not, or does not open and says why; a
// bundle checked against the dependency manifest's size and SHA-256 never opens edited.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "Mutations.h"
#include "resources/BundleArchive.h"
#include "resources/BundleRead.h"
#include "resources/BundleWriter.h"
#include "resources/ContentHash.h"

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
  putSize(22, 0x40000000u);  // the local header's uncompressed size
  putSize(central + 24, 0x40000000u);  // the central directory's
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  std::string error;
  auto archive = BundleArchive::Open(bytes, &error);
  ASSERT_TRUE(archive) << error;
  EXPECT_FALSE(archive->Read("Assets/a.txt", &error).has_value());
  EXPECT_EQ(error, "cannot read entry Assets/a.txt: fewer bytes than its header says");
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes of peak memory for the read";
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

}  // namespace
