/*
 * Computes a file's SHA-256 in 256 KiB pieces over repeated Step calls, so the caller chooses how
 * long each call may take. The first Step opens the file and sets up the digest, and later ones
 * carry on from the stream position and digest state kept between calls. After the end of the file
 * or a failure, further calls return true without doing anything.
 */
#include "resources/FileHash.h"

#include <openssl/evp.h>

#include <chrono>
#include <vector>

struct FileHash::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
};

namespace {
constexpr std::size_t kPiece = 256 * 1024;
}

FileHash::FileHash(std::filesystem::path file) : file_(std::move(file)), context_(std::make_unique<Context>()) {}

FileHash::~FileHash() = default;

bool FileHash::Step(double seconds) {
  if (done_) return true;
  if (!opened_) {
    opened_ = true;
    in_.open(file_, std::ios::binary);
    if (!in_ || !context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1) {
      error_ = "cannot read " + file_.string();
      done_ = true;
      return true;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<char> buffer(kPiece);
  // The time is checked after a piece, so even a budget of 0 makes progress.
  do {
    in_.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in_.gcount();
    if (got > 0) {
      EVP_DigestUpdate(context_->md, buffer.data(), static_cast<std::size_t>(got));
      read_ += got;
    }
    // A short last read sets the fail bit as well as eof, so eof must be tested before the general
    // failure below.
    if (in_.eof()) {
      unsigned char digest[EVP_MAX_MD_SIZE];
      unsigned int length = 0;
      EVP_DigestFinal_ex(context_->md, digest, &length);
      static const char* digits = "0123456789abcdef";
      // Two digits per byte, high half first: 0x3A gives "3a".
      for (unsigned int i = 0; i < length; ++i) {
        hex_ += digits[digest[i] >> 4];
        hex_ += digits[digest[i] & 0xF];
      }
      done_ = true;
      return true;
    }
    if (!in_) {
      error_ = "cannot read " + file_.string();
      done_ = true;
      return true;
    }
  } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);
  return false;
}
