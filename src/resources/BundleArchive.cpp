#include "resources/BundleArchive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/io/Files.h"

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

// The number of entries the archive's end record (or its zip64 end record) lists, read
// before the zip reader builds its directory; nothing when there is no end record (the
// reader then says what is wrong).
std::optional<std::uint64_t> listedEntries(std::string_view bytes) {
  constexpr std::size_t kEndRecord = 22, kMaxComment = 0xffff;
  if (bytes.size() < kEndRecord) return std::nullopt;
  std::size_t lowest = bytes.size() > kEndRecord + kMaxComment ? bytes.size() - kEndRecord - kMaxComment : 0;
  for (std::size_t at = bytes.size() - kEndRecord + 1; at-- > lowest;) {
    if (bytes.compare(at, 4, "PK\x05\x06") != 0) continue;
    if (at + kEndRecord + readLittleEndian(bytes, at + 20, 2) != bytes.size()) continue;  // not where its comment ends
    std::uint64_t count = readLittleEndian(bytes, at + 10, 2);
    // A count of 0xffff may stand for a zip64 end record, found through the locator before.
    if (count == 0xffff && at >= 20 && bytes.compare(at - 20, 4, "PK\x06\x07") == 0) {
      std::uint64_t record = readLittleEndian(bytes, at - 20 + 8, 8);
      if (record <= bytes.size() && bytes.size() - record >= 40 && bytes.compare(record, 4, "PK\x06\x06") == 0)
        count = readLittleEndian(bytes, record + 32, 8);
    }
    return count;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<BundleArchive> BundleArchive::Open(std::string bytes, std::string* error) {
  // libzip takes an empty buffer for an empty archive; an empty file is a failed write.
  if (bytes.empty()) {
    setError(error, "not a bundle archive: the file is empty");
    return nullptr;
  }
  if (bytes.size() > kMaxArchiveBytes) {
    setError(error, "too large: the bundle has " + std::to_string(bytes.size()) + " bytes, more than " +
                        std::to_string(kMaxArchiveBytes));
    return nullptr;
  }
  if (auto listed = listedEntries(bytes); listed && *listed > kMaxEntries) {
    setError(error, "too large: the bundle lists " + std::to_string(*listed) + " entries, more than " +
                        std::to_string(kMaxEntries));
    return nullptr;
  }
  std::shared_ptr<BundleArchive> archive(new BundleArchive());
  archive->bytes_ = std::move(bytes);
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &zerr);
  if (!source) {
    setError(error, zip_error_strerror(&zerr));
    zip_error_fini(&zerr);
    return nullptr;
  }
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

std::shared_ptr<BundleArchive> BundleArchive::OpenFile(const std::string& path, std::string* error) {
  std::string readError;
  auto bytes = engine::ReadFile(path, &readError, kMaxArchiveBytes);
  if (!bytes) {
    setError(error, readError.empty() ? "cannot read " + path : readError);
    return nullptr;
  }
  return Open(std::move(*bytes), error);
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
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &zerr);
    own = source ? zip_open_from_source(source, ZIP_RDONLY, &zerr) : nullptr;
    if (!own) {
      if (source) zip_source_free(source);
      zip_error_fini(&zerr);
      lock.lock();  // fall back to waiting for the shared handle
    } else {
      zip_error_fini(&zerr);
      handle = own;
    }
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
