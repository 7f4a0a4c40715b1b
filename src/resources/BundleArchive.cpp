#include "resources/BundleArchive.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string fileName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::uint64_t readLittleEndian(std::string_view bytes, std::size_t at, int width) {
  std::uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// Reads `n` bytes at offset `at` of an archive (fewer at its end).
using ReadAt = std::function<std::string(std::uint64_t at, std::size_t n)>;

// The number of entries the archive's end record (or its zip64 end record) lists, read
// before the zip reader builds its directory; nothing when there is no end record (the
// reader then says what is wrong). `size` is the archive's.
std::optional<std::uint64_t> listedEntries(std::uint64_t size, const ReadAt& readAt) {
  constexpr std::size_t kEndRecord = 22, kMaxComment = 0xffff;
  if (size < kEndRecord) return std::nullopt;
  const std::uint64_t base = size > kEndRecord + kMaxComment ? size - kEndRecord - kMaxComment : 0;
  const std::string tail = readAt(base, static_cast<std::size_t>(size - base));
  if (tail.size() != size - base) return std::nullopt;
  std::string_view bytes(tail);
  for (std::size_t at = bytes.size() - kEndRecord + 1; at-- > 0;) {
    if (bytes.compare(at, 4, "PK\x05\x06") != 0) continue;
    if (at + kEndRecord + readLittleEndian(bytes, at + 20, 2) != bytes.size()) continue;  // not where its comment ends
    std::uint64_t count = readLittleEndian(bytes, at + 10, 2);
    // A count of 0xffff may stand for a zip64 end record, found through the locator before.
    if (count == 0xffff && at >= 20 && bytes.compare(at - 20, 4, "PK\x06\x07") == 0) {
      std::uint64_t record = readLittleEndian(bytes, at - 20 + 8, 8);
      if (record <= size && size - record >= 40) {
        const std::string zip64 = readAt(record, 40);
        if (zip64.size() == 40 && zip64.compare(0, 4, "PK\x06\x06") == 0) count = readLittleEndian(zip64, 32, 8);
      }
    }
    return count;
  }
  return std::nullopt;
}

// Why an archive of `size` bytes listing what `readAt` finds is refused before it is
// opened; nothing when it is not.
std::optional<std::string> refusal(std::uint64_t size, const ReadAt& readAt) {
  // libzip takes an empty buffer for an empty archive; an empty file is a failed write.
  if (size == 0) return "not a bundle archive: the file is empty";
  if (size > BundleArchive::kMaxArchiveBytes)
    return "too large: the bundle has " + std::to_string(size) + " bytes, more than " +
           std::to_string(BundleArchive::kMaxArchiveBytes);
  if (auto listed = listedEntries(size, readAt); listed && *listed > BundleArchive::kMaxEntries)
    return "too large: the bundle lists " + std::to_string(*listed) + " entries, more than " +
           std::to_string(BundleArchive::kMaxEntries);
  return std::nullopt;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::shared_ptr<BundleArchive> BundleArchive::Open(std::string bytes, std::string* error) {
  const ReadAt readAt = [&bytes](std::uint64_t at, std::size_t n) {
    return at < bytes.size() ? bytes.substr(static_cast<std::size_t>(at), n) : std::string();
  };
  if (auto refused = refusal(bytes.size(), readAt)) {
    setError(error, std::move(*refused));
    return nullptr;
  }
  std::shared_ptr<BundleArchive> archive(new BundleArchive());
  archive->bytes_ = std::move(bytes);
  archive->size_ = archive->bytes_.size();
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &zerr);
  if (!source) {
    setError(error, zip_error_strerror(&zerr));
    zip_error_fini(&zerr);
    return nullptr;
  }
  zip_error_fini(&zerr);
  return OpenSource(std::move(archive), source, error);
}

std::shared_ptr<BundleArchive> BundleArchive::OpenFile(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    setError(error, "cannot read " + path + ": " + std::strerror(errno));
    return nullptr;
  }
  return OpenFile(file, path, error);
}

std::shared_ptr<BundleArchive> BundleArchive::OpenFile(std::FILE* file, const std::string& path, std::string* error) {
  FilePtr owned(file);
  struct stat info {};
  if (!file || ::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    setError(error, "cannot read " + path + ": not a readable file");
    return nullptr;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  const ReadAt readAt = [file](std::uint64_t at, std::size_t n) {
    std::string out(n, '\0');
    if (::fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0) return std::string();
    out.resize(std::fread(out.data(), 1, n, file));
    return out;
  };
  if (auto refused = refusal(size, readAt)) {
    setError(error, std::move(*refused));
    return nullptr;
  }
  std::rewind(file);
  std::shared_ptr<BundleArchive> archive(new BundleArchive());
  archive->size_ = static_cast<std::size_t>(size);
  archive->path_ = path;
  archive->device_ = static_cast<std::uint64_t>(info.st_dev);
  archive->inode_ = static_cast<std::uint64_t>(info.st_ino);
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The source closes the file when it is freed.
  zip_source_t* source = zip_source_filep_create(owned.get(), 0, static_cast<zip_int64_t>(size), &zerr);
  if (!source) {
    setError(error, std::string("cannot read ") + path + ": " + zip_error_strerror(&zerr));
    zip_error_fini(&zerr);
    return nullptr;
  }
  owned.release();
  zip_error_fini(&zerr);
  return OpenSource(std::move(archive), source, error);
}

std::shared_ptr<BundleArchive> BundleArchive::OpenSource(std::shared_ptr<BundleArchive> archive, zip_source_t* source,
                                                         std::string* error) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  archive->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!archive->archive_) {
    setError(error, std::string("not a bundle archive: ") + zip_error_strerror(&zerr));
    zip_source_free(source);
    zip_error_fini(&zerr);
    return nullptr;
  }
  zip_error_fini(&zerr);
  zip_int64_t count = zip_get_num_entries(archive->archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive->archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    std::string entry = name ? name : "";
    if (entry.empty() || entry.back() == '/') continue;
    archive->entries_.push_back(entry);
    archive->lowerFileNames_.push_back(lower(fileName(entry)));
  }
  return archive;
}

zip* BundleArchive::OpenSecondHandle() const {
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* source = nullptr;
  if (path_.empty()) {
    source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &zerr);
  } else {
    // The path may lead to another file by now (renamed over by an update): only the file
    // this archive was opened from will do.
    FilePtr file(std::fopen(path_.c_str(), "rb"));
    struct stat info {};
    if (file && ::fstat(::fileno(file.get()), &info) == 0 && static_cast<std::uint64_t>(info.st_dev) == device_ &&
        static_cast<std::uint64_t>(info.st_ino) == inode_ && static_cast<std::uint64_t>(info.st_size) == size_) {
      source = zip_source_filep_create(file.get(), 0, static_cast<zip_int64_t>(size_), &zerr);
      if (source) file.release();
    }
  }
  zip* handle = source ? zip_open_from_source(source, ZIP_RDONLY, &zerr) : nullptr;
  if (!handle && source) zip_source_free(source);
  zip_error_fini(&zerr);
  return handle;
}

BundleArchive::~BundleArchive() {
  if (archive_) zip_discard(archive_);
}

std::optional<std::string> BundleArchive::Resolve(const std::string& assetPath) const {
  for (const auto& e : entries_)
    if (e == assetPath) return e;
  std::string wanted = lower(fileName(assetPath));
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (lowerFileNames_[i] == wanted) return entries_[i];
  return std::nullopt;
}

std::optional<std::string> BundleArchive::Read(const std::string& assetPath, std::string* error,
                                               std::size_t maxBytes) const {
  auto entry = Resolve(assetPath);
  if (!entry) {
    setError(error, "no entry " + assetPath);
    return std::nullopt;
  }
  // The shared handle serves one reader at a time; a reader that finds it busy opens a
  // handle of its own over the same bytes, so that the pictures of a level are read side by
  // side.
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  zip* handle = archive_;
  zip* own = nullptr;
  if (!lock.owns_lock()) {
    own = OpenSecondHandle();
    if (own)
      handle = own;
    else
      lock.lock();  // fall back to waiting for the shared handle
  }
  auto result = ReadWith(handle, *entry, maxBytes, error);
  if (own) zip_discard(own);
  return result;
}

std::optional<std::string> BundleArchive::ReadWith(zip* handle, const std::string& entry, std::size_t maxBytes,
                                                   std::string* error) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(handle, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    setError(error, std::string("cannot read entry ") + entry + ": " + zip_strerror(handle));
    return std::nullopt;
  }
  // The read below stops one byte past the size the headers give, so that size bounds the
  // memory taken whatever the data inflates to.
  if (st.size > maxBytes) {
    setError(error, "too large: entry " + entry + " has " + std::to_string(st.size) + " bytes, more than " +
                        std::to_string(maxBytes));
    return std::nullopt;
  }
  bool stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
  zip_flags_t flags = verified_ && stored ? ZIP_FL_COMPRESSED : 0;
  zip_file_t* file = zip_fopen(handle, entry.c_str(), flags);
  if (!file) {
    setError(error, std::string("cannot open entry ") + entry + ": " + zip_strerror(handle));
    return std::nullopt;
  }
  // The buffer grows with the bytes that really come out, never ahead to the size the header
  // claims: a damaged header may claim gigabytes. Reading on past that size to the end makes
  // libzip verify the checksum.
  constexpr zip_uint64_t kChunk = 1 << 20;
  std::string out;
  std::string fileError;
  while (fileError.empty()) {
    std::size_t had = out.size();
    zip_uint64_t want = st.size >= had ? std::min<zip_uint64_t>(st.size - had + 1, kChunk) : 1;
    out.resize(had + static_cast<std::size_t>(want));
    zip_int64_t got = zip_fread(file, out.data() + had, want);
    out.resize(had + static_cast<std::size_t>(std::max<zip_int64_t>(got, 0)));
    if (got < 0)
      fileError = zip_file_strerror(file);
    else if (out.size() > st.size)
      fileError = "more bytes than its header says";
    else if (got == 0 && out.size() < st.size)
      fileError = "fewer bytes than its header says";
    else if (got == 0)
      break;
  }
  zip_fclose(file);
  if (!fileError.empty()) {
    setError(error, "cannot read entry " + entry + ": " + fileError);
    return std::nullopt;
  }
  return out;
}
