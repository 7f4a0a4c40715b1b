/*
 * Exercises the text table format in both directions: decoding of entities and line breaks,
 * parsing of deflated and of plain XML, writing, and the refusal of bad input. Plist and
 * Compressed build the inputs, so a test can enter through LangFile::Parse with deflated bytes or
 * through ParseXml with the bare XML. Unescape is also tested alone, because parsing applies it to
 * texts that the XML reader has already decoded once. A failed read comes back as an error string
 * with empty texts, while a text that cannot be written is an exception.
 */
#include "locale/LangFile.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/ZlibHelper.h"

namespace {

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

std::string Compressed(const std::string& xml) { return AsString(ZlibHelper::Deflate(xml)); }

TEST(LangFile, UnescapeAppliesItsStepsInOrder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The expected values fix the order of the steps. "&lt;R&gt;" first becomes "<R>" and then a
  // line break, so the break step has to follow the less-than and greater-than steps. A pair of
  // spaces becomes one and the result is not scanned again: three spaces are a pair and a single,
  // four are two pairs, and both give two.
  const Case cases[] = {
      {"it&#39;s &apos;x&apos;", "it's 'x'"},
      {"a &amp; b &quot;c&quot;", "a & b \"c\""},
      {"1 &lt; 2 &gt; 0", "1 < 2 > 0"},
      {"&amp;lt;", "<"},          // the ampersand step runs before the less-than step
      {"&amp;#39;", "&#39;"},     // the apostrophe step ran first
      {"one<R>two<r>three", "one\ntwo\nthree"},
      {"&lt;R&gt;", "\n"},
      {"a  b", "a b"},
      {"a   b", "a  b"},  // one pass from left to right
      {"a    b", "a  b"},
  };
  for (const auto& c : cases) EXPECT_EQ(LangFile::Unescape(c.in), c.out) << c.in;
}

TEST(LangFile, ReadsLanguagesNestedTablesAndListsInFileOrder) {
  // The XML comment before the first key must not count as an entry, or the size of 3 below would
  // be wrong. VERSION puts a plain string beside the language tables, and the array mixes a string
  // with a dict.
  std::string xml = Plist(
      "<dict><!-- tables --><key>CHINESE</key><dict><key>k1</key><string>甲&amp;amp;乙</string>"
      "<key>k2</key><string>two  spaces</string></dict>"
      "<key>ENGLISH</key><dict><key>k1</key><string>A&amp;lt;B</string>"
      "<key>list</key><array><string>x</string><dict><key>n</key><string>y</string></dict></array></dict>"
      "<key>VERSION</key><string>3</string></dict>");
  auto result = LangFile::Parse(Compressed(xml));
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.texts.items.size(), 3u);
  EXPECT_EQ(result.texts.items[0].first, "CHINESE");
  EXPECT_EQ(result.texts.items[1].first, "ENGLISH");
  EXPECT_EQ(result.texts.items[2].second.text, "3");

  const LangDict* zh = result.texts.FindDict("CHINESE");
  ASSERT_TRUE(zh);
  EXPECT_EQ(zh->Find("k1")->text, "甲&乙");
  EXPECT_EQ(zh->Find("k2")->text, "two spaces");
  const LangDict* en = result.texts.FindDict("ENGLISH");
  ASSERT_TRUE(en);
  EXPECT_EQ(en->Find("k1")->text, "A<B");  // decoded twice: by the XML reader, then by Unescape
  const LangValue* list = en->Find("list");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->kind, LangValue::Kind::List);
  ASSERT_EQ(list->list.size(), 2u);
  EXPECT_EQ(list->list[0].text, "x");
  ASSERT_TRUE(list->list[1].dict);
  EXPECT_EQ(list->list[1].dict->Find("n")->text, "y");
}

TEST(LangFile, TheFirstDictElementIsTheTopLevel) {
  // Document order decides, not depth: the dict inside meta starts first, so the one directly
  // under plist, with the key X, is ignored.
  auto result = LangFile::ParseXml(Plist("<meta><dict><key>ENGLISH</key><dict/></dict></meta><dict><key>X</key>"
                                         "<dict/></dict>"));
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.texts.items.size(), 1u);
  EXPECT_EQ(result.texts.items[0].first, "ENGLISH");
}

TEST(LangFile, WrittenTablesReadBack) {
  // The marks text is the hard one: reading shortens each pair of spaces and decodes entities
  // twice, so the writer has to make up for both. The last key needs escaping just as the texts
  // do.
  LangFile::Tables tables = {
      {"CHINESESIMPLIFIED", {{"订单号：%id%", "订单号：%id%"}, {"LB_BATTLE_NOTIFY", "%name% 赢了 %value%"}}},
      {"ENGLISH",
       {{"LB_BATTLE_NOTIFY", "%name% won %value%"},
        {"multi", "line one\nline two"},
        {"marks", "Tom & \"Jerry\" <3 it's > 2  spaced   out"},
        {"a<b&c>", " "}}},
  };
  auto result = LangFile::Parse(AsString(LangFile::Write(tables)));
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.texts.items.size(), tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    EXPECT_EQ(result.texts.items[i].first, tables[i].first);
    const LangDict* dict = result.texts.FindDict(tables[i].first);
    ASSERT_TRUE(dict);
    ASSERT_EQ(dict->items.size(), tables[i].second.size());
    for (std::size_t k = 0; k < tables[i].second.size(); ++k) {
      EXPECT_EQ(dict->items[k].first, tables[i].second[k].first);
      EXPECT_EQ(dict->items[k].second.text, tables[i].second[k].second);
    }
  }
}

TEST(LangFile, TheWriterRefusesTextsTheFormatCannotCarry) {
  // Reading would change each of these texts, and escaping the ampersand does not help: "&amp;lt;"
  // turns into "&lt;" and then into "<" within the same run.
  for (const char* text : {"&lt;", "x<r>y", "<R>", "&quot;"}) {
    LangFile::Tables tables = {{"ENGLISH", {{"key", text}}}};
    EXPECT_THROW(LangFile::Write(tables), std::invalid_argument) << text;
  }
}

TEST(LangFile, BytesThatAreNotATextTableGiveAnError) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* errorPart;
  };
  // Each row gets one stage further before it fails: inflating, reading the XML, finding a dict.
  // The error must name the stage it stopped at.
  const Case cases[] = {
      {"not zlib", "<plist/>", "inflate"},
      {"not XML", Compressed("<plist><dict>"), "property list"},
      {"no dict", Compressed(Plist("<array/>")), "dict"},
  };
  for (const auto& c : cases) {
    auto result = LangFile::Parse(c.bytes);
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_TRUE(result.texts.empty()) << c.what;
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << c.what << ": " << result.error;
  }
}

TEST(LangFile, RandomTruncatedAndDeeplyNestedInputNeverCrashes) {
  std::string xml = LangFile::WriteXml({{"ENGLISH", {{"a", "b"}, {"c", "d\ne"}}}});
  std::string good = Compressed(xml);
  // The fixed seed gives the same inputs on each run, so a failing round can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string noise(random() % 128, '\0');
    // The last two bytes begin a three-byte UTF-8 character, so the noise also holds broken
    // sequences.
    const std::string_view alphabet = "<>/dictkeystringarray &;#\xe4\xb8";
    for (char& c : noise) c = alphabet[random() % alphabet.size()];
    // The length stays below the full size, so at least the last byte is missing; zero is possible
    // too.
    std::string cut = good.substr(0, random() % good.size());
    std::string cutXml = Compressed(xml.substr(0, random() % xml.size()));
    for (const std::string& bytes : {Compressed(noise), cut, cutXml}) {
      auto result = LangFile::Parse(bytes);
      // Some inputs may parse, so success is not ruled out; what must hold is that an error leaves
      // no half-read tables behind.
      if (!result.ok()) {
        EXPECT_TRUE(result.texts.empty());
      }
    }
  }
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<dict><key>k</key>";
  auto result = LangFile::ParseXml(deep);
  EXPECT_FALSE(result.ok());  // never closed
  // The innermost key has no value, and the 20000 levels still parse once they are closed.
  std::string closed = deep;
  for (int i = 0; i < 20000; ++i) closed += "</dict>";
  EXPECT_TRUE(LangFile::ParseXml(closed).ok());
}

}  // namespace
