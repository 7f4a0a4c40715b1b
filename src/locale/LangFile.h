#pragma once
// The text table "Data/Lang": a zlib stream around a UTF-8 XML property list. The first
// "dict" element is the top level: its element children alternate between a key (the
// language name) and a value; a "dict" value is a nested table of the same shape, an
// "array" a list of values, any other element a text, unescaped by Unescape. Each language's
// value is a table of key → text.
//
// Parsing takes any bytes and never throws; the writer is for the content tools.
//
//   LangFile::Tables tables = {{"ENGLISH", {{"网络异常", "Network error"}}}};
//   std::vector<std::uint8_t> bytes = LangFile::Write(tables);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct LangDict;

// One value of the file: a text, a nested table or a list.
struct LangValue {
  enum class Kind { Text, Dict, List };
  Kind kind = Kind::Text;
  std::string text;
  std::shared_ptr<LangDict> dict;
  std::vector<LangValue> list;
};

// A table in file order; a key given twice keeps its first place and its last value.
struct LangDict {
  std::vector<std::pair<std::string, LangValue>> items;
  std::unordered_map<std::string, std::size_t> index;

  const LangValue* Find(const std::string& key) const;
  const LangDict* FindDict(const std::string& key) const;
  void Set(std::string key, LangValue value);
  bool empty() const { return items.empty(); }
};

class LangFile {
public:
  struct ParseResult {
    LangDict texts;
    std::string error;  // empty when the bytes were a text table
    bool ok() const { return error.empty(); }
  };

  // The most the file may inflate to; more is refused as "too large". The generated file
  // inflates to about 2 KB; 4 MB holds the texts of a whole game in many languages, and
  // the XML reader's nodes for it stay within a few tens of megabytes.
  static constexpr std::size_t kMaxInflatedBytes = 4 * 1024 * 1024;

  // Inflates and parses the file.
  static ParseResult Parse(std::string_view bytes);
  // Parses the inflated XML text.
  static ParseResult ParseXml(std::string_view xml);

  // The replacements of a text, each applied in this order to every occurrence, left to
  // right: "&#39;" → ', "&amp;" → &, "&quot;" → ", "&apos;" → ', "&lt;" → <, "&gt;" → >,
  // "<R>" → "<r>", "<r>" → line feed, two spaces → one.
  static std::string Unescape(std::string_view text);

  // Languages in file order, each with its key → text entries in order.
  using Table = std::vector<std::pair<std::string, std::string>>;
  using Tables = std::vector<std::pair<std::string, Table>>;

  // The compressed file whose tables read back as `tables`. Texts are escaped so that
  // Unescape restores them (line feeds as "<r>", ampersands as "&amp;", runs of spaces
  // doubled); a text that the format cannot carry (one containing "&lt;" or "<r>", say)
  // raises std::invalid_argument naming its language and key.
  static std::vector<std::uint8_t> Write(const Tables& tables);
  static std::string WriteXml(const Tables& tables);
};
