#include "tool/ToolCommands.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <ostream>

#include "config/ConfigRectFile.h"
#include "config/GameConfigTable.h"
#include "locale/LangFile.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "progress/PrefsCodec.h"
#include "resources/BundleArchive.h"

namespace lumoratool {

namespace {

using Json = nlohmann::ordered_json;
namespace gp = google::protobuf;

constexpr const char* kUsage =
    "usage: lumora-tool COMMAND ...\n"
    "  dump-config FILE        the configuration table as JSON\n"
    "  dump-lang FILE          the text table as JSON (language -> key -> text)\n"
    "  dump-rects FILE         a level's rectangle file as JSON\n"
    "  ls-bundle FILE          the entries of a bundle and their sizes\n"
    "  cat-bundle FILE ASSET   the bytes of one asset of a bundle\n"
    "  dump-save FILE          the save file \"prefsData.txt\" as JSON\n";

struct Context {
  std::ostream& out;
  std::ostream& err;
  int Fail(const std::string& message) {
    err << "lumora-tool: " << message << "\n";
    return 1;
  }
};

std::optional<std::string> Load(Context& c, const std::string& file) {
  std::string error;
  std::optional<std::string> bytes = engine::ReadFile(file, &error);
  if (!bytes) c.Fail(file + ": cannot be read (" + error + ")");
  return bytes;
}

// Every field of the message in declaration order; an absent nested record is null.
Json MessageToJson(const gp::Message& m) {
  const gp::Descriptor* d = m.GetDescriptor();
  const gp::Reflection* r = m.GetReflection();
  Json j = Json::object();
  for (int i = 0; i < d->field_count(); ++i) {
    const gp::FieldDescriptor* f = d->field(i);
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
      Json list = Json::array();
      for (int k = 0; k < r->FieldSize(m, f); ++k) list.push_back(one(k));
      j[f->name()] = std::move(list);
    } else {
      j[f->name()] = one(-1);
    }
  }
  return j;
}

Json LangToJson(const LangValue& v);

Json DictToJson(const LangDict& d) {
  Json j = Json::object();
  for (const auto& [key, value] : d.items) j[key] = LangToJson(value);
  return j;
}

Json LangToJson(const LangValue& v) {
  switch (v.kind) {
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
    list.push_back({{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}, {"angle", r.angle}});
  }
  c.out << Dump(list) << "\n";
  return 0;
}

std::shared_ptr<BundleArchive> OpenBundle(Context& c, const std::string& file) {
  const std::optional<std::string> bytes = Load(c, file);
  if (!bytes) return nullptr;
  std::string error;
  std::shared_ptr<BundleArchive> archive = BundleArchive::Open(*bytes, &error);
  if (!archive) c.Fail(file + ": not a bundle (" + error + ")");
  return archive;
}

int ListBundle(Context& c, const std::string& file) {
  const std::shared_ptr<BundleArchive> archive = OpenBundle(c, file);
  if (!archive) return 1;
  for (const std::string& entry : archive->Entries()) {
    std::string error;
    const std::optional<std::string> bytes = archive->Read(entry, &error);
    if (!bytes) return c.Fail(file + ": entry \"" + entry + "\" cannot be read (" + error + ")");
    c.out << bytes->size() << "\t" << entry << "\n";
  }
  return 0;
}

int CatBundle(Context& c, const std::string& file, const std::string& asset) {
  const std::shared_ptr<BundleArchive> archive = OpenBundle(c, file);
  if (!archive) return 1;
  if (!archive->Contains(asset)) return c.Fail(file + ": no asset \"" + asset + "\" in the bundle");
  std::string error;
  const std::optional<std::string> bytes = archive->Read(asset, &error);
  if (!bytes) return c.Fail(file + ": asset \"" + asset + "\" cannot be read (" + error + ")");
  c.out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  return 0;
}

// Plain JSON first; a scrambled file is read with the codeword of the deployment settings.
int DumpSave(Context& c, const std::string& file) {
  const std::optional<std::string> bytes = Load(c, file);
  if (!bytes) return 1;
  std::string error;
  std::optional<PrefsModel> model = PrefsCodec::Decode(*bytes, std::nullopt, &error);
  const std::string codeword = engine::Settings::GetString(PrefsCodec::CODEWORD_SETTING, "");
  if (!model && !codeword.empty()) model = PrefsCodec::Decode(*bytes, codeword);
  if (!model) return c.Fail(file + ": not a save file (" + error + ")");
  c.out << Json(*model).dump(2) << "\n";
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
  const std::map<std::string, Command> commands = {
      {"dump-config", {1, [&](const auto& a) { return DumpConfig(c, a[1]); }}},
      {"dump-lang", {1, [&](const auto& a) { return DumpLang(c, a[1]); }}},
      {"dump-rects", {1, [&](const auto& a) { return DumpRects(c, a[1]); }}},
      {"ls-bundle", {1, [&](const auto& a) { return ListBundle(c, a[1]); }}},
      {"cat-bundle", {2, [&](const auto& a) { return CatBundle(c, a[1], a[2]); }}},
      {"dump-save", {1, [&](const auto& a) { return DumpSave(c, a[1]); }}},
  };
  const auto found = commands.find(command);
  if (found == commands.end()) {
    err << kUsage;
    return c.Fail("unknown command \"" + command + "\"");
  }
  if (args.size() != found->second.arguments + 1) {
    err << kUsage;
    return c.Fail(command + " takes " + (found->second.arguments == 1 ? "FILE" : "FILE ASSET"));
  }
  return found->second.run(args);
}

}  // namespace lumoratool
