/*
 * Reads and writes the game's texts as a compressed XML property list of nested dictionaries.
 * Parse inflates the bytes and passes them to ParseXml, which starts at the first dict element and
 * descends through ReadDict and ReadValue, each calling the other for nested values. Write goes
 * the opposite way through WriteXml, which parses its own output to prove that the texts survive.
 * Read failures come back in the result's error, whereas a text that cannot be carried makes
 * writing throw.
 */
#include "locale/LangFile.h"

#include <pugixml.hpp>

#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "util/ZlibHelper.h"

namespace {

// Values nested deeper than this are read as empty texts, so hostile input cannot exhaust
// the stack.
constexpr int kMaxDepth = 64;

// Works in one pass and does not look again at what it has put in: halving double spaces turns
// four spaces into two, not one. The searched text must not be empty, or the loop would never
// advance.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (; at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out.append(to);
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

LangValue ReadValue(const pugi::xml_node& node, int depth);

std::shared_ptr<LangDict> ReadDict(const pugi::xml_node& node, int depth) {
  auto dict = std::make_shared<LangDict>();
  pugi::xml_node key;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // Elements are paired by position, key then value, and the key's element name is not checked.
    // A last key without a value is dropped.
    if (!key) {
      key = child;
      continue;
    }
    // The key is stored as the XML parser gives it, without Unescape, which is applied to texts
    // only.
    dict->Set(key.child_value(), ReadValue(child, depth + 1));
    key = pugi::xml_node();
  }
  return dict;
}

LangValue ReadValue(const pugi::xml_node& node, int depth) {
  LangValue value;
  // The top dictionary has depth 0 and its values depth 1, so a value at depth 64 is still read
  // and one at 65 comes back empty.
  if (depth > kMaxDepth) return value;
  if (std::strcmp(node.name(), "dict") == 0) {
    value.kind = LangValue::Kind::Dict;
    value.dict = ReadDict(node, depth);
  } else if (std::strcmp(node.name(), "array") == 0) {
    value.kind = LangValue::Kind::List;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) value.list.push_back(ReadValue(child, depth + 1));
  } else {
    // Element names other than dict and array all land here, so a number is kept as its text.
    value.text = LangFile::Unescape(node.child_value());
  }
  return value;
}

// Text as the reader's Unescape gives it back: ampersands and line feeds spelled out, runs
// of spaces doubled.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    // The XML writer escapes the result once more on saving and the parser undoes that on loading,
    // so Unescape meets exactly this spelling.
    if (c == '&')
      out += "&amp;";
    else if (c == '\n')
      out += "<r>";
    else if (c == ' ')
      out += "  ";
    else
      out += c;
  }
  return out;
}

}  // namespace

const LangValue* LangDict::Find(const std::string& key) const {
  auto it = index.find(key);
  // The pointer leads into items; do not hold it across a Set, which may overwrite or move the
  // value.
  return it == index.end() ? nullptr : &items[it->second].second;
}

const LangDict* LangDict::FindDict(const std::string& key) const {
  const LangValue* value = Find(key);
  // A missing key and a value of another kind both give null.
  return value && value->kind == LangValue::Kind::Dict ? value->dict.get() : nullptr;
}

void LangDict::Set(std::string key, LangValue value) {
  auto it = index.find(key);
  if (it != index.end()) {
    // A repeated key keeps its first place but takes the latest value: setting a, b, a leaves the
    // order a, b.
    items[it->second].second = std::move(value);
    return;
  }
  // size() is the position the new item is about to take, and the key is copied here before the
  // next line moves it away, so these two lines cannot be swapped.
  index.emplace(key, items.size());
  items.emplace_back(std::move(key), std::move(value));
}

std::string LangFile::Unescape(std::string_view text) {
  std::string out(text);
  static const std::pair<std::string_view, std::string_view> kSteps[] = {
      {"&#39;", "'"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"},
      {"&gt;", ">"},  {"<R>", "<r>"}, {"<r>", "\n"},    {"  ", " "},
  };
  // The order matters. The ampersand is decoded before the quote and bracket entities, so a doubly
  // escaped quote still becomes a quote. The upper-case break mark is lowered before breaks are
  // replaced.
  for (const auto& [from, to] : kSteps) ReplaceAll(out, from, to);
  return out;
}

LangFile::ParseResult LangFile::ParseXml(std::string_view xml) {
  ParseResult result;
  pugi::xml_document doc;
  // The whitespace flag keeps a text made only of spaces when it is its element's sole content;
  // the default would drop it.
  pugi::xml_parse_result parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!parsed) {
    result.error = std::string("not a property list: ") + parsed.description() + " at offset " +
                   std::to_string(parsed.offset);
    return result;
  }
  // The search goes through the whole tree, so the dict may sit under a wrapper such as plist.
  pugi::xml_node top = doc.find_node([](const pugi::xml_node& n) {
    return n.type() == pugi::node_element && std::strcmp(n.name(), "dict") == 0;
  });
  if (!top) {
    result.error = "no \"dict\" element";
    return result;
  }
  // The dictionary was just built and has no other owner, so its contents can be moved out.
  result.texts = std::move(*ReadDict(top, 0));
  return result;
}

LangFile::ParseResult LangFile::Parse(std::string_view bytes) {
  // The size limit bounds how much memory a small compressed input can claim.
  ZlibHelper::InflateResult inflated = ZlibHelper::Inflate(bytes, kMaxInflatedBytes);
  if (!inflated.ok()) {
    ParseResult result;
    result.error = "the text table does not inflate: " + inflated.error;
    return result;
  }
  return ParseXml(inflated.data);
}

std::string LangFile::WriteXml(const Tables& tables) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  auto top = plist.append_child("dict");
  for (const auto& [language, table] : tables) {
    top.append_child("key").text().set(language.c_str());
    auto dict = top.append_child("dict");
    for (const auto& [key, text] : table) {
      // Keys are written without Escape, matching ReadDict, which does not unescape them.
      dict.append_child("key").text().set(key.c_str());
      dict.append_child("string").text().set(Escape(text).c_str());
    }
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  std::string xml = out.str();

  // Check that every text reads back as given (the last one, for a key given twice).
  std::map<std::pair<std::string, std::string>, const std::string*> expected;
  // The map points at the caller's texts instead of copying them; a later duplicate replaces the
  // pointer, just as Set replaces the value.
  for (const auto& [language, table] : tables)
    for (const auto& [key, text] : table) expected[{language, key}] = &text;
  ParseResult back = ParseXml(xml);
  for (const auto& [where, text] : expected) {
    const LangDict* dict = back.texts.FindDict(where.first);
    const LangValue* value = dict ? dict->Find(where.second) : nullptr;
    // A text that already contains the break mark would read back as a line feed, so it is refused
    // here.
    if (!value || value->text != *text)
      throw std::invalid_argument("the text table cannot carry the text of " + where.first + " / " + where.second);
  }
  return xml;
}

// The check in WriteXml comes before compression, so a refused text throws and no bytes are
// returned.
std::vector<std::uint8_t> LangFile::Write(const Tables& tables) { return ZlibHelper::Deflate(WriteXml(tables)); }
