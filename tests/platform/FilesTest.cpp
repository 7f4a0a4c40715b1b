/*
 * Checks reading, atomic replacement and setting aside of files against the real file system, each
 * test in its own temporary folder. The central rule is that a save is either wholly there or not
 * there at all, which one test proves by ending a forked process in the middle of a write.
 * Failures are expected as return values with a readable reason, not as exceptions.
 */
#include "platform/io/Files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestHost.h"

namespace {

class FilesTest : public testsupport::HostTest {};

// Counts direct entries only, without going into subfolders; a leftover temporary file would raise
// the count.
std::size_t countEntries(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  testsupport::TempDir dir;
  auto file = dir / "save.txt";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "first"));
  ASSERT_TRUE(engine::WriteFileAtomically(file, "second, longer"));
  EXPECT_EQ(engine::ReadFile(file), "second, longer");
  EXPECT_EQ(countEntries(dir.path()), 1u);
}

TEST_F(FilesTest, AtomicWriteCreatesMissingFolders) {
  testsupport::TempDir dir;
  auto file = dir / "a/b/c.json";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "{}"));
  EXPECT_EQ(engine::ReadFile(file), "{}");
}

TEST_F(FilesTest, ProcessEndingBeforeTheRenameLeavesTheOldFileIntact) {
  testsupport::TempDir dir;
  auto file = dir / "prefsData.txt";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "old progress"));

  // A real process is needed, because the write must stop with no destructor or cleanup code run.
  // The hook is set after the fork and so exists only in the child's memory; the parent's later
  // saves are not touched by it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child dies in the middle of the save, after the new bytes are on disk.
    engine::testing_hooks::beforeRename = [](const std::filesystem::path&) { _exit(7); };
    engine::WriteFileAtomically(file, std::string(100000, 'n'));
    // Reached only if the hook never ran. Its status 0 differs from the hook's 7, so the parent
    // can tell the two apart. _exit also keeps the child from deleting the shared temporary folder
    // or reporting test results.
    _exit(0);
  }
  int status = 0;
  // Waiting first ensures that the child is done with the file before the parent reads it.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 7) << "the write did not reach the point before the rename";

  EXPECT_EQ(engine::ReadFile(file), "old progress");
  // The next save still works.
  ASSERT_TRUE(engine::WriteFileAtomically(file, "new progress"));
  EXPECT_EQ(engine::ReadFile(file), "new progress");
}

TEST_F(FilesTest, WriteIntoAnUnwritablePlaceFailsWithAReason) {
  testsupport::TempDir dir;
  auto blocker = dir / "file";
  ASSERT_TRUE(engine::WriteFileAtomically(blocker, "x"));
  auto r = engine::WriteFileAtomically(blocker / "inside.txt", "y");  // a file is no folder
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  // The failed write must leave the file that stood in its way as it was.
  EXPECT_EQ(engine::ReadFile(blocker), "x");
}

TEST_F(FilesTest, ReadingAMissingFileOrAFolderSaysWhich) {
  testsupport::TempDir dir;
  std::string error;
  EXPECT_EQ(engine::ReadFile(dir / "missing.txt", &error), std::nullopt);
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
  std::filesystem::create_directories(dir / "saves");
  EXPECT_EQ(engine::ReadFile(dir / "saves", &error), std::nullopt);
  // A folder exists and can even be opened on some systems, so it needs its own message instead of
  // looking like a missing or empty file.
  EXPECT_NE(error.find("is a folder"), std::string::npos);
}

TEST_F(FilesTest, SetAsideKeepsTheBytesUnderANewName) {
  testsupport::TempDir dir;
  auto file = dir / "store.json";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "garbage"));
  auto aside = engine::SetFileAside(file);
  // An empty path means that the file could not be moved.
  ASSERT_FALSE(aside.empty());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(engine::ReadFile(aside), "garbage");
  EXPECT_NE(aside.filename().string().find("store.json.corrupt-"), std::string::npos);
  // A second one on the same second does not overwrite the first.
  ASSERT_TRUE(engine::WriteFileAtomically(file, "again"));
  auto aside2 = engine::SetFileAside(file);
  ASSERT_FALSE(aside2.empty());
  // Both names start with the same prefix, so something beyond the time must tell them apart.
  EXPECT_NE(aside, aside2);
  EXPECT_EQ(engine::ReadFile(aside), "garbage");
}

}  // namespace
