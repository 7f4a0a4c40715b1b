/*
 * Runs one command line: Run picks a handler by the first argument, and the handler opens its
 * file, decodes it and prints to the output stream it was given. The dump handlers read the whole
 * file through Load, pass the bytes to a decoder and turn the result into JSON that keeps
 * insertion order. The bundle handlers instead keep the file open in a Bundle and let libzip read
 * from it. Both routes open files through OpenRegular. Load, OpenRegular and Bundle::Open report
 * their own failures through Context::Fail, so a handler that gets nothing back returns 1 without
 * a second message.
 */
#include "tool/ToolCommands.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "locale/LangFile.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Settings.h"
#include "progress/PrefsCodec.h"

namespace lumoratool {

namespace {

using Json = nlohmann::ordered_json;
namespace gp = google::protobuf;

// Goes to the output stream for --help and to the error stream for a wrong command line. The
// command names are repeated in the table in Run and nothing ties the two together, so a new
// command needs both.
constexpr const char* kUsage =
    "usage: lumora-tool COMMAND ...\n"
    "  dump-config FILE        the configuration table as JSON\n"
    "  dump-lang FILE          the text table as JSON (language -> key -> text)\n"
    "  dump-rects FILE         a level's rectangle file as JSON\n"
    "  ls-bundle FILE          the entries of a bundle and their sizes, from its directory\n"
    "  cat-bundle FILE ASSET   the bytes of one asset of a bundle\n"
    "  dump-save [--codeword WORD] FILE\n"
    "                          the save file \"prefsData.txt\" as JSON; text items that hold\n"
    "                          JSON (the progress document) are printed as nested JSON; a\n"
    "                          scrambled file is read with WORD (default: the settings' codeword)\n";

// The most a command reads into memory: the tables, rectangle files and save files of the
// game are far smaller. Bundles are never read whole (their entries are streamed).
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Bytes that would reach the terminal raw (control characters, broken UTF-8), as \xNN.
std::string Escaped(std::string_view text) {
  std::string out;
  // Writes the high four bits, then the low four: 0x1B gives digits 1 and 11, so the text gains
  // \x1b.
  auto hex = [&out](unsigned char c) {
    static const char* digits = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the sequence, and 0 marks a byte that cannot start one.
    // For example 0xC3 masked with 0xE0 is 0xC0, so two bytes are expected, while a stray 0x80
    // gives 0.
    std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The length is checked against the end of the text before the loop below looks at the
    // following bytes. Lead bytes 0xC0 and 0xC1 are refused because they could only encode ASCII
    // in two bytes, which would let a control character through in disguise.
    bool valid = length > 0 && i + length <= text.size() && !(length == 2 && c < 0xC2);
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid || (length == 1 && (c < 0x20 || c == 0x7F))) {
      hex(c);
      // Only one byte is skipped, so decoding picks up again at the very next byte and a good
      // character after a broken lead byte is kept.
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

// The two streams of one run, held by reference, so they must outlive it. Results go to out and
// messages to err, which keeps piped output free of error text.
struct Context {
  std::ostream& out;
  std::ostream& err;
  // Returns the exit status 1 so that a handler can report and leave in one statement. The message
  // is escaped here because it may contain file names and asset names as the user typed them; a
  // newline in one comes out as \x0a.
  int Fail(const std::string& message) {
    err << "lumora-tool: " << Escaped(message) << "\n";
    return 1;
  }
};

// A file descriptor closed when it goes.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is off because two owners would close the same descriptor twice, and the second close
  // could hit an unrelated file that had been given the same number.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor to the caller and leaves -1 behind, which the destructor skips.
  int release() { return std::exchange(fd_, -1); }

private:
  int fd_;
};

// Opens a regular file for reading, its size in `size`. Anything else (a folder, a FIFO,
// a device such as /dev/zero) is refused before a byte is read: opening does not wait for
// a FIFO's writer, and the type is checked on the opened file itself.
std::optional<int> OpenRegular(Context& c, const std::string& file, std::uintmax_t& size) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  // fstat runs only when open succeeded, so errno belongs to whichever of the two calls failed.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
    c.Fail(file + ": cannot be read (" + std::strerror(errno) + ")");
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    c.Fail(file + ": cannot be read (not a regular file)");
    return std::nullopt;
  }
  size = static_cast<std::uintmax_t>(st.st_size);
  // The caller receives a bare number and owns it from here, so it should wrap it in an Fd at
  // once. On the earlier returns the local Fd closes the file.
  return fd.release();
}

// The bytes of a regular file of at most kMaxFileBytes.
std::optional<std::string> Load(Context& c, const std::string& file) {
  std::uintmax_t size = 0;
  const std::optional<int> opened = OpenRegular(c, file, size);
  if (!opened) return std::nullopt;
  Fd fd(*opened);
  const std::string tooLarge = file + ": too large (" + std::to_string(size) + " bytes; the limit is " +
                               std::to_string(kMaxFileBytes) + ")";
  // The reported size is tested before the buffer is allocated, so a huge file costs no memory.
  // The loop below tests again, since the size can change after fstat.
  if (size > kMaxFileBytes) {
    c.Fail(tooLarge);
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t have = 0;
  for (;;) {
    // One byte more than the size, so a file that grew since is noticed.
    if (have == bytes.size()) bytes.resize(std::min<std::size_t>(bytes.size() + 4096, kMaxFileBytes + 1));
    // The buffer has room left at this point, so a result of 0 means the end of the file and not a
    // request for zero bytes. A 10-byte file is read in full, the buffer grows to 4106, and the
    // next read returns 0.
    const ssize_t got = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
    // A signal interrupted the read before any data came; nothing was lost, so it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      c.Fail(file + ": cannot be read (" + std::strerror(errno) + ")");
      return std::nullopt;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
    if (have > kMaxFileBytes) {
      c.Fail(file + ": too large (more than " + std::to_string(kMaxFileBytes) + " bytes)");
      return std::nullopt;
    }
  }
  // Cuts off the unused tail, which also covers a file that shrank after its size was taken.
  bytes.resize(have);
  return bytes;
}

// Every field of the message in declaration order; an absent nested record is null.
Json MessageToJson(const gp::Message& m) {
  // Walks the message by reflection, so a field added to the schema shows up here without any
  // change to this code.
  const gp::Descriptor* d = m.GetDescriptor();
  const gp::Reflection* r = m.GetReflection();
  Json j = Json::object();
  for (int i = 0; i < d->field_count(); ++i) {
    const gp::FieldDescriptor* f = d->field(i);
    // Reads one value of the field: an index of 0 or more picks an element of a repeated field,
    // and -1 means a singular field. The split matters because protobuf's reflection has separate
    // getters for the two and treats using the wrong one as a fatal error.
    auto one = [&](int index) -> Json {
      const bool repeated = index >= 0;
      switch (f->cpp_type()) {
        case gp::FieldDescriptor::CPPTYPE_INT32:
          return repeated ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f);
        case gp::FieldDescriptor::CPPTYPE_INT64:
          return repeated ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f);
        case gp::FieldDescriptor::CPPTYPE_UINT32:
          return repeated ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f);
        case gp::FieldDescriptor::CPPTYPE_UINT64:
          return repeated ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f);
        case gp::FieldDescriptor::CPPTYPE_BOOL:
          return repeated ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f);
        case gp::FieldDescriptor::CPPTYPE_FLOAT:
          return repeated ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f);
        case gp::FieldDescriptor::CPPTYPE_DOUBLE:
          return repeated ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f);
        case gp::FieldDescriptor::CPPTYPE_ENUM:
          // Enums are printed as their numbers, so a value without a name in the schema can still
          // be shown.
          return repeated ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f);
        case gp::FieldDescriptor::CPPTYPE_STRING:
          return repeated ? r->GetRepeatedString(m, f, index) : r->GetString(m, f);
        case gp::FieldDescriptor::CPPTYPE_MESSAGE:
          if (repeated) return MessageToJson(r->GetRepeatedMessage(m, f, index));
          return r->HasField(m, f) ? MessageToJson(r->GetMessage(m, f)) : Json(nullptr);
      }
      return Json(nullptr);
    };
    if (f->is_repeated()) {
      // An empty repeated field still becomes an empty list, so the key is present in the output.
      Json list = Json::array();
      for (int k = 0; k < r->FieldSize(m, f); ++k) list.push_back(one(k));
      j[f->name()] = std::move(list);
    } else {
      j[f->name()] = one(-1);
    }
  }
  return j;
}

// Declared ahead because dictionaries and values nest in each other and the two functions call one
// another.
Json LangToJson(const LangValue& v);

Json DictToJson(const LangDict& d) {
  Json j = Json::object();
  for (const auto& [key, value] : d.items) j[key] = LangToJson(value);
  return j;
}

Json LangToJson(const LangValue& v) {
  switch (v.kind) {
    // A dictionary value whose pointer is null is printed as an empty object.
    case LangValue::Kind::Dict: return v.dict ? DictToJson(*v.dict) : Json::object();
    case LangValue::Kind::List: {
      Json list = Json::array();
      for (const LangValue& item : v.list) list.push_back(LangToJson(item));
      return list;
    }
    case LangValue::Kind::Text: break;
  }
  return v.text;
}

// Texts that are not UTF-8 are printed with replacement characters rather than failing.
std::string Dump(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

int DumpConfig(Context& c, const std::string& file) {
  const std::optional<std::string> bytes = Load(c, file);
  if (!bytes) return 1;
  const peskel::GameConfigDecodeResult decoded = peskel::DecodeGameConfigTable(std::string_view(*bytes));
  // The decoder's own reason is put in brackets after the file name, the same form the other dump
  // handlers use.
  if (!decoded.table) return c.Fail(file + ": not a configuration table (" + decoded.error + ")");
  c.out << Dump(MessageToJson(peskel::ToMessage(*decoded.table))) << "\n";
  return 0;
}

int DumpLang(Context& c, const std::string& file) {
  const std::optional<std::string> bytes = Load(c, file);
  if (!bytes) return 1;
  const LangFile::ParseResult parsed = LangFile::Parse(*bytes);
  if (!parsed.ok()) return c.Fail(file + ": not a text table (" + parsed.error + ")");
  c.out << Dump(DictToJson(parsed.texts)) << "\n";
  return 0;
}

int DumpRects(Context& c, const std::string& file) {
  const std::optional<std::string> bytes = Load(c, file);
  if (!bytes) return 1;
  const peskel::ConfigRectsResult parsed = peskel::ParseConfigRects(*bytes);
  if (!parsed.ok()) return c.Fail(file + ": not a rectangle file (" + parsed.error + ")");
  Json list = Json::array();
  for (const peskel::ConfigRect& r : parsed.rects) {
    // Each inner pair of braces is a key and a value, so nlohmann builds an object here and not a
    // list of lists.
    list.push_back({{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}, {"angle", r.angle}});
  }
  c.out << Dump(list) << "\n";
  return 0;
}

// A bundle opened on its file: libzip reads the central directory and, on request, one
// entry; the file is never loaded whole.
class Bundle {
public:
  // Returns null after reporting the reason. Until libzip accepts the descriptor the local Fd owns
  // it, so each failing return closes the file.
  static std::unique_ptr<Bundle> Open(Context& c, const std::string& file) {
    std::uintmax_t size = 0;
    const std::optional<int> opened = OpenRegular(c, file, size);
    if (!opened) return nullptr;
    Fd fd(*opened);
    if (size == 0) {
      c.Fail(file + ": not a bundle (the file is empty)");
      return nullptr;
    }
    int code = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks on the archive, so a damaged bundle
    // may be refused here and not only when an entry is read.
    zip_t* archive = zip_fdopen(fd.get(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      c.Fail(file + ": not a bundle (" + zip_error_strerror(&error) + ")");
      zip_error_fini(&error);
      return nullptr;
    }
    fd.release();  // the archive owns it now
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<Bundle>(new Bundle(archive));
  }
  // Closes the archive without writing anything back, as fits one opened read-only.
  ~Bundle() { zip_discard(archive_); }

  // The size is the uncompressed one, or 0 when libzip has none to give.
  struct Entry {
    std::string name;
    zip_uint64_t size;
  };
  // The file entries in archive order, folders left out, with their sizes from the directory.
  std::vector<Entry> Entries() const {
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
      const std::string name = st.name;
      if (name.empty() || name.back() == '/') continue;
      entries.push_back({name, (st.valid & ZIP_STAT_SIZE) ? st.size : 0});
    }
    return entries;
  }
  // As the game finds an asset: the entry of that full path, else the first entry with that
  // file name in any folder, case-insensitively.
  std::optional<zip_uint64_t> Find(const std::string& asset) const {
    // The first try needs the exact path, case included. Asking for "art/Sky.png" when only
    // "img/sky.png" exists fails here, is cut to "Sky.png" below, and then matches because folder
    // and case are ignored.
    zip_int64_t index = zip_name_locate(archive_, asset.c_str(), 0);
    if (index < 0) {
      const std::size_t slash = asset.find_last_of('/');
      const std::string name = slash == std::string::npos ? asset : asset.substr(slash + 1);
      index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
    }
    if (index < 0) return std::nullopt;
    return static_cast<zip_uint64_t>(index);
  }
  // Streams one entry to `out` in chunks; reading to its end has libzip check the checksum.
  bool Copy(zip_uint64_t index, std::ostream& out, std::string& error) const {
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = zip_stat_index(archive_, index, 0, &st) == 0 ? zip_fopen_index(archive_, index, 0) : nullptr;
    if (!file) {
      error = zip_strerror(archive_);
      return false;
    }
    std::vector<char> chunk(1 << 16);
    zip_uint64_t total = 0;
    for (;;) {
      const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
      if (got < 0) {
        // The text is copied before zip_fclose, because the pointer libzip returns belongs to the
        // open entry.
        error = zip_file_strerror(file);
        break;
      }
      if (got == 0) break;
      total += static_cast<zip_uint64_t>(got);
      out.write(chunk.data(), static_cast<std::streamsize>(got));
    }
    zip_fclose(file);
    // Compared only when no read error occurred, so the earlier and more exact message is not
    // replaced.
    if (error.empty() && (st.valid & ZIP_STAT_SIZE) && total != st.size) error = "not as many bytes as its header says";
    return error.empty();
  }

private:
  explicit Bundle(zip_t* archive) : archive_(archive) {}
  zip_t* archive_;
};

int ListBundle(Context& c, const std::string& file) {
  const std::unique_ptr<Bundle> bundle = Bundle::Open(c, file);
  if (!bundle) return 1;
  // Size first, then a tab, so the numbers line up at the left and scripts can split each line at
  // the first tab.
  for (const Bundle::Entry& entry : bundle->Entries()) c.out << entry.size << "\t" << entry.name << "\n";
  return 0;
}

int CatBundle(Context& c, const std::string& file, const std::string& asset) {
  const std::unique_ptr<Bundle> bundle = Bundle::Open(c, file);
  if (!bundle) return 1;
  const std::optional<zip_uint64_t> index = bundle->Find(asset);
  if (!index) return c.Fail(file + ": no asset \"" + asset + "\" in the bundle");
  std::string error;
  // The asset's bytes go out unchanged with no newline added, so the output can be redirected into
  // a file.
  if (!bundle->Copy(*index, c.out, error)) return c.Fail(file + ": asset \"" + asset + "\" cannot be read (" + error + ")");
  return 0;
}

// The save file's model as JSON, with every text item whose value is a JSON object or
// array (the progress document "user_GamePrefs") shown as that JSON rather than as an
// escaped string.
Json SaveToJson(const PrefsModel& model) {
  Json j = Json(model);
  if (!j.contains("StringData")) return j;
  // Works on the JSON copy, so the model itself is untouched. Only objects and arrays replace the
  // text: a value "12" stays a string, which keeps it distinct from a number.
  for (Json& item : j["StringData"]) {
    if (!item.contains("Value") || !item["Value"].is_string()) continue;
    Json nested = engine::TryParseJson<Json>(item["Value"].get<std::string>());
    if (nested.is_object() || nested.is_array()) item["Value"] = std::move(nested);
  }
  return j;
}

// Plain JSON first; a scrambled file is read with the codeword given, else the settings'.
int DumpSave(Context& c, const std::string& file, std::optional<std::string> codeword) {
  const std::optional<std::string> bytes = Load(c, file);
  if (!bytes) return 1;
  std::string error;
  // This attempt alone fills `error`; the one with the codeword leaves it, so the final message
  // gives the reason the file failed as plain JSON.
  std::optional<PrefsModel> model = PrefsCodec::Decode(*bytes, std::nullopt, &error);
  // A codeword from the command line wins over the settings. If both leave it empty, the second
  // attempt is skipped and the message suggests --codeword.
  if (!codeword) codeword = engine::Settings::GetString(PrefsCodec::CODEWORD_SETTING, "");
  if (!model && !codeword->empty()) model = PrefsCodec::Decode(*bytes, codeword);
  if (!model)
    return c.Fail(file + ": not a save file (" + error + ")" +
                  (codeword->empty() ? "; a scrambled save file needs --codeword" : ""));
  c.out << Dump(SaveToJson(*model)) << "\n";
  return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Context c{out, err};
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? err : out) << kUsage;
    return args.empty() ? 1 : 0;
  }
  const std::string& command = args[0];
  struct Command {
    std::size_t arguments;
    std::function<int(const std::vector<std::string>&)> run;
  };
  // Each entry gives the number of arguments after the command name. The lambdas index `a` without
  // checks and rely on the count test below; they also hold `c` by reference, which is fine as the
  // table ends with this call.
  const std::map<std::string, Command> commands = {
      {"dump-config", {1, [&](const auto& a) { return DumpConfig(c, a[1]); }}},
      {"dump-lang", {1, [&](const auto& a) { return DumpLang(c, a[1]); }}},
      {"dump-rects", {1, [&](const auto& a) { return DumpRects(c, a[1]); }}},
      {"ls-bundle", {1, [&](const auto& a) { return ListBundle(c, a[1]); }}},
      {"cat-bundle", {2, [&](const auto& a) { return CatBundle(c, a[1], a[2]); }}},
      {"dump-save", {1, [&](const auto& a) { return DumpSave(c, a[1], std::nullopt); }}},
  };
  // Handled before the table because this form has four words, while the table allows dump-save
  // only two. Any other arrangement, such as a codeword without a file, falls through to the count
  // test and is refused.
  if (command == "dump-save" && args.size() == 4 && args[1] == "--codeword") {
    if (args[2].empty()) return c.Fail("--codeword needs a word");
    return DumpSave(c, args[3], args[2]);
  }
  const auto found = commands.find(command);
  if (found == commands.end()) {
    err << kUsage;
    return c.Fail("unknown command \"" + command + "\"");
  }
  // The extra one is the command name itself: cat-bundle takes 2 arguments, so `args` must hold 3.
  if (args.size() != found->second.arguments + 1) {
    err << kUsage;
    return c.Fail(command + " takes " +
                  (command == "dump-save" ? "[--codeword WORD] FILE" : found->second.arguments == 1 ? "FILE" : "FILE ASSET"));
  }
  return found->second.run(args);
}

}  // namespace lumoratool
