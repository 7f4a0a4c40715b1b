/*
 * Packs assets into zip bundles in memory, adds two manifests and writes the result to a folder.
 * The Add methods only collect; Build checks names and references, packs the bundles, then the
 * assets manifest, and last the dependency manifest, which needs the size and SHA-256 of the files
 * before it. Sorted maps and a fixed entry date keep the order of calls and the clock out of the
 * bundles' bytes.
 */
#include "resources/BundleWriter.h"

#include <zip.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "resources/ContentHash.h"
#include "resources/Utility.h"

namespace {

// 2020-01-01 00:00 in MS-DOS date and time fields.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
// Entries get this fixed date and time because the current time would change a bundle's SHA-256
// even when its assets are the same.
constexpr zip_uint16_t kDosTime = 0;

// These formats are compressed already, so deflating them gains little. The case of the extension
// does not matter: "a/B.PNG" is stored, while a name without a dot is deflated.
bool storedUncompressed(const std::string& path) {
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".ogg" || ext == ".mp3";
}

// "a/b/x.png" gives "a/b"; a path without a slash gives an empty folder.
std::string dirOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Returns the bytes of the finished zip and throws std::runtime_error when a step fails, which
// Build turns into a failed result.
std::string PackBundleArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!target) throw std::runtime_error(std::string("zip buffer: ") + zip_error_strerror(&err));
  // The archive handle takes over one reference and drops it on close or discard; this second one
  // keeps the buffer alive to be read back, and each exit below has to free it.
  zip_source_keep(target);
  zip_t* za = zip_open_from_source(target, ZIP_TRUNCATE, &err);
  if (!za) {
    std::string message = zip_error_strerror(&err);
    zip_source_free(target);
    zip_error_fini(&err);
    throw std::runtime_error("zip open: " + message);
  }
  zip_error_fini(&err);
  for (const auto& [name, bytes] : entries) {
    // The bytes are not copied (last argument 0) and are read only in zip_close, so `entries` must
    // stay unchanged until then.
    zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_int64_t index = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      // libzip takes the source over only when the add succeeds.
      if (s) zip_source_free(s);
      // Copied before the discard, which frees the handle that owns the text.
      std::string message = zip_strerror(za);
      zip_discard(za);
      zip_source_free(target);
      throw std::runtime_error("zip add " + name + ": " + message);
    }
    auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(za, i, storedUncompressed(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    zip_file_set_dostime(za, i, kDosTime, kDosDate, 0);
  }
  // The compressing and writing happen here. A failed close leaves the handle open, so it still
  // has to be discarded.
  if (zip_close(za) != 0) {
    std::string message = zip_strerror(za);
    zip_discard(za);
    zip_source_free(target);
    throw std::runtime_error("zip close: " + message);
  }
  std::string out;
  if (zip_source_open(target) == 0) {
    zip_source_seek(target, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<std::size_t>(size));
      zip_int64_t got = zip_source_read(target, out.data(), out.size());
      if (got != size) out.clear();
    }
    zip_source_close(target);
  }
  zip_source_free(target);
  // A failed open, an empty buffer and a short read all leave `out` empty and end here.
  if (out.empty()) throw std::runtime_error("zip: no archive written");
  return out;
}

BundleWriter::BundleWriter() : BundleWriter(Utility::GetPlatform()) {}
BundleWriter::BundleWriter(std::string platform) : platform_(std::move(platform)) {}

// Adding the same path to the same bundle again replaces the earlier bytes.
void BundleWriter::AddAsset(const std::string& bundle, const std::string& assetPath, std::string bytes) {
  bundles_[bundle][assetPath] = std::move(bytes);
}

// Dependencies keep the order they were added in. Whether both bundles have assets is checked in
// Build, so the calls may come before AddAsset.
void BundleWriter::AddDependency(const std::string& bundle, const std::string& dependency) {
  auto& list = dependencies_[bundle];
  for (const auto& d : list)
    if (d == dependency) return;
  list.push_back(dependency);
}

// Assets refer to their bundle and folder by position in the manifest's lists, so both lists are
// complete before the assets are made. With folders "p" and "q", an asset "q/y.png" gets folder
// index 1 and the name "y.png".
AssetsManifest BundleWriter::BuildManifest() const {
  AssetsManifest m;
  m.downloadURL = downloadURL_;
  m.activeVariants = activeVariants_;
  m.bundleGroups = groups_;
  std::map<std::string, int> bundleIndex;
  std::map<std::string, int> dirIndex;
  // Bundles in name order, the manifest bundle among them.
  std::map<std::string, bool> names;
  for (const auto& [bundle, assets] : bundles_) names[bundle] = true;
  // The manifest bundle is not in bundles_, so it is added by hand.
  names[ManifestBundle] = true;
  for (const auto& [bundle, unused] : names) {
    bundleIndex[bundle] = static_cast<int>(m.bundles.size());
    m.bundles.push_back(bundle);
  }
  std::map<std::string, bool> dirs;
  for (const auto& [bundle, assets] : bundles_)
    for (const auto& [path, bytes] : assets) dirs[dirOf(path)] = true;
  for (const auto& [dir, unused] : dirs) {
    dirIndex[dir] = static_cast<int>(m.dirs.size());
    m.dirs.push_back(dir);
  }
  std::map<std::string, AssetData> byPath;
  // Keyed by path: when two bundles hold the same path, the bundle later in name order is the one
  // recorded.
  for (const auto& [bundle, assets] : bundles_)
    for (const auto& [path, bytes] : assets)
      byPath[path] = AssetData{0, bundleIndex[bundle], dirIndex[dirOf(path)], nameOf(path)};
  for (auto& [path, data] : byPath) m.assets.push_back(data);
  return m;
}

// On failure `files` is left empty, never half filled. Names are checked first because Write uses
// them as file names.
engine::IoResult BundleWriter::Build(std::map<std::string, std::string>& files) const {
  files.clear();
  if (!Utility::IsSafeName(platform_)) return engine::IoResult::Fail("bad platform name '" + platform_ + "'");
  for (const auto& [bundle, assets] : bundles_) {
    if (!Utility::IsSafeName(bundle)) return engine::IoResult::Fail("bad bundle name '" + bundle + "'");
    // Both names are keys in `files` for the manifests, which would replace a bundle of that name.
    if (bundle == platform_ || bundle == ManifestBundle)
      return engine::IoResult::Fail("bundle name '" + bundle + "' is reserved for a manifest");
  }
  auto known = [&](const std::string& name) { return bundles_.count(name) > 0 || name == ManifestBundle; };
  for (const auto& [bundle, deps] : dependencies_) {
    if (!known(bundle)) return engine::IoResult::Fail("dependencies given for bundle '" + bundle + "' without assets");
    for (const auto& d : deps)
      if (!known(d)) return engine::IoResult::Fail("bundle '" + bundle + "' depends on '" + d + "', which has no assets");
  }
  // A group may also list the platform file, which a dependency may not.
  for (const auto& g : groups_)
    for (const auto& b : g.bundles)
      if (!known(b) && b != platform_)
        return engine::IoResult::Fail("group '" + g.groupName + "' lists bundle '" + b + "', which has no assets");
  try {
    for (const auto& [bundle, assets] : bundles_) {
      std::vector<std::pair<std::string, std::string>> entries(assets.begin(), assets.end());
      files[bundle] = PackBundleArchive(entries);
    }
    files[ManifestBundle] = PackBundleArchive({{Utility::AssetsManifestAsset, BuildManifest().ToJson()}});
    std::vector<BundleInfo> infos;
    // The platform file is not listed: it holds this list, so it cannot contain its own hash.
    for (const auto& [name, bytes] : files) {
      BundleInfo info;
      info.name = name;
      if (auto it = dependencies_.find(name); it != dependencies_.end()) info.dependencies = it->second;
      info.size = static_cast<std::int64_t>(bytes.size());
      info.sha256 = Sha256Hex(bytes);
      infos.push_back(std::move(info));
    }
    files[platform_] = PackBundleArchive({{DependencyManifest::EntryName, DependencyManifest(infos).ToJson()}});
  } catch (const std::exception& e) {
    files.clear();
    return engine::IoResult::Fail(e.what());
  }
  return {};
}

engine::IoResult BundleWriter::Write(const std::filesystem::path& folder) const {
  std::set<std::string> all;
  for (const auto& [bundle, assets] : bundles_) all.insert(bundle);
  return Write(folder, all);
}

// Everything is built even for a few names, since the manifests describe the whole set. Names in
// `only` that match no bundle are ignored.
engine::IoResult BundleWriter::Write(const std::filesystem::path& folder, const std::set<std::string>& only) const {
  std::map<std::string, std::string> files;
  if (auto built = Build(files); !built) return built;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return engine::IoResult::Fail("cannot create " + folder.string() + ": " + ec.message());
  for (const auto& [name, bytes] : files) {
    // Both manifests are written whatever `only` says.
    if (name != platform_ && name != ManifestBundle && !only.count(name)) continue;
    // Stops at the first failure; files written before it stay in the folder.
    if (auto written = engine::WriteFileAtomically(folder / name, bytes); !written) return written;
  }
  return {};
}
