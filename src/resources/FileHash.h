#pragma once
// The SHA-256 of a file, read a piece at a time so that a large file is hashed over several
// frames without a long one: Step reads until its time is used up.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class FileHash {
public:
  explicit FileHash(std::filesystem::path file);
  ~FileHash();
  FileHash(const FileHash&) = delete;
  FileHash& operator=(const FileHash&) = delete;

  // Hashes for about `seconds` (at least one piece); true once the whole file is read or
  // reading failed.
  bool Step(double seconds);
  bool done() const { return done_; }
  const std::string& error() const { return error_; }
  // Lower-case hex, once done without error.
  const std::string& hex() const { return hex_; }
  std::int64_t bytesRead() const { return read_; }

private:
  struct Context;
  std::filesystem::path file_;
  std::ifstream in_;
  std::unique_ptr<Context> context_;
  bool done_ = false;
  bool opened_ = false;
  std::int64_t read_ = 0;
  std::string error_;
  std::string hex_;
};
