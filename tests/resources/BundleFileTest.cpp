// A bundle read from its file stays on the file: only the archive's directory is read when it
// opens, each entry when it is asked for, and always from the file that was opened (and
// checked), even once another file is renamed over its path.

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Files.h"
#include "TestHost.h"
#include "resources/BundleArchive.h"
#include "resources/BundleRead.h"
#include "resources/BundleWriter.h"
#include "resources/ContentHash.h"

namespace {

// Bytes that do not compress, so that the archive is as big as its entries.
std::string Noise(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

std::vector<std::pair<std::string, std::string>> Pictures(unsigned seed) {
  return {{"Assets/Lumora/g1/g1-1-1.png", Noise(std::size_t{3} << 20, seed)},
          {"Assets/Lumora/g1/g1-1-2.png", Noise(std::size_t{3} << 20, seed + 1)},
          {"Assets/Lumora/g1/g1-1.txt", "[{\"x\":1}]"}};
}

// A world's bundle used to be read whole into memory and held there for as long as any
// picture read from it lived (11 MB a world); opened from its file it holds none of it.
TEST(BundleFile, ABundleOpenedFromItsFileHoldsNoneOfItsBytes) {
  testsupport::TempDir dir;
  const auto file = dir / "g1";
  const auto entries = Pictures(1);
  const std::string packed = PackBundleArchive(entries);
  ASSERT_TRUE(engine::WriteFileAtomically(file, packed));
  struct Case {
    const char* what;
    BundleCheck check;
  };
  const Case kCases[] = {
      {"unchecked", BundleCheck{"g1", -1, ""}},
      {"checked against size and hash", BundleCheck{"g1", static_cast<std::int64_t>(packed.size()), Sha256Hex(packed)}},
  };
  for (const Case& c : kCases) {
    BundleReadResult read = ReadBundleFile(file.string(), c.check);
    ASSERT_TRUE(read.archive) << c.what << ": " << read.detail;
    EXPECT_EQ(read.archive->HeldBytes(), 0u) << c.what;
    EXPECT_EQ(read.archive->SizeInBytes(), packed.size()) << c.what;
    EXPECT_EQ(read.archive->verified(), !c.check.sha256.empty()) << c.what;
    for (const auto& [name, bytes] : entries) EXPECT_EQ(read.archive->Read(name), bytes) << c.what << " " << name;
  }
  // One opened from bytes holds them, as before.
  auto inMemory = BundleArchive::Open(packed);
  ASSERT_TRUE(inMemory);
  EXPECT_EQ(inMemory->HeldBytes(), packed.size());
}

// An update renames a new bundle over the old one's path while the old one is open: the open
// archive goes on reading the file it opened (and checked), from its shared handle and from
// the handles of its own that readers side by side open.
TEST(BundleFile, AnOpenBundleReadsTheFileItOpenedAfterANewOneIsRenamedOverIt) {
  testsupport::TempDir dir;
  const auto file = dir / "g1";
  const auto before = Pictures(1);
  const std::string packed = PackBundleArchive(before);
  ASSERT_TRUE(engine::WriteFileAtomically(file, packed));
  BundleReadResult read = ReadBundleFile(file.string(), BundleCheck{"g1", -1, Sha256Hex(packed)});
  ASSERT_TRUE(read.archive) << read.detail;
  ASSERT_TRUE(engine::WriteFileAtomically(file, PackBundleArchive(Pictures(7))));
  std::atomic<int> wrong{0}, failed{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 6; ++t) {
    readers.emplace_back([&, t] {
      for (int round = 0; round < 4; ++round) {
        const auto& [name, bytes] = before[static_cast<std::size_t>(t + round) % before.size()];
        std::string error;
        auto got = read.archive->Read(name, &error);
        if (!got)
          ++failed;
        else if (*got != bytes)
          ++wrong;
      }
    });
  }
  for (auto& r : readers) r.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(failed.load(), 0);
}

// Why a bundle file is not opened: missing (an expected answer for a world not downloaded),
// or there but not usable.
TEST(BundleFile, AMissingFileIsToldApartFromOneThatFails) {
  testsupport::TempDir dir;
  const std::string packed = PackBundleArchive(Pictures(1));
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "good", packed));
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "damaged", "not a zip file at all"));
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* name;
    std::string sha256;
    bool missing;
    const char* detail;
  };
  const Case kCases[] = {
      {"absent", "", true, "cannot read: No such file or directory"},
      {"damaged", "", false, "not a bundle archive"},
      {"folder", "", false, "not a readable file"},
      {"good", std::string(64, '0'), false, ", the manifest says 0000"},
  };
  for (const Case& c : kCases) {
    BundleReadResult read = ReadBundleFile((dir / c.name).string(), BundleCheck{c.name, -1, c.sha256});
    EXPECT_FALSE(read.archive) << c.name;
    EXPECT_EQ(read.missing, c.missing) << c.name;
    EXPECT_NE(read.detail.find(c.detail), std::string::npos) << c.name << ": " << read.detail;
  }
}

}  // namespace
