/*
 * Covers how LangProxy chooses a language, finds a text and fills its placeholders once LoadText
 * has been given the bytes of a table. The current language and the loaded tables are state of one
 * shared instance, so most tests start with Load, which sets both. Loading and looking up can each
 * change the current language, which is why currentLang is checked right after one or the other.
 * Loading also makes the table the text source of ConfigExtend.
 */
#include "locale/LangProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "config/ConfigExtend.h"
#include "util/ZlibHelper.h"
#include "locale/MultiHelper.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace {

std::string Bytes(const LangFile::Tables& tables) {
  std::vector<std::uint8_t> bytes = LangFile::Write(tables);
  return std::string(bytes.begin(), bytes.end());
}

// The order of languages and keys matters, since getAllKey and getTexts are expected to follow it.
// LB_TITLE_SUB contains LB_TITLE for the search by key part, and COIN is there to be used as a
// placeholder value that is itself a key.
const LangFile::Tables kTables = {
    {"CHINESESIMPLIFIED",
     {{"LB_BATTLE_NOTIFY", "%name%击败了你，获得%value%"}, {"LB_TITLE", "标题"}, {"网络异常", "网络异常"}}},
    {"ENGLISH",
     {{"LB_BATTLE_NOTIFY", "%name% beat you and won %value%"},
      {"LB_TITLE", "Title"},
      {"LB_BATTLE_SUCCESS_CNT", "%cnt1% wins"},
      {"COIN", "coins"},
      {"LB_TITLE_SUB", "Subtitle"}}},
};

class LangProxyTest : public testsupport::HostTest {
protected:
  LangProxy& Lang() { return *LangProxy::Instance(); }
  void Load(const std::string& language, const LangFile::Tables& tables = kTables) {
    // The language is set first because LoadText matches it against the names in the file and may
    // replace it.
    Lang().SetCurrentLang(language);
    Lang().LoadText(Bytes(tables));
  }
};

TEST_F(LangProxyTest, ALanguageWithoutATableFallsBackToTheFirstNameItContainsElseToEnglish) {
  struct Case {
    const char* current;
    std::vector<std::string> fileLanguages;
    const char* chosen;   // currentLang after loading
    const char* textOf;   // language whose text "LB_TITLE" shows
  };
  // CHINESESIMPLIFIED contains CHINESE, so a file with only the shorter name moves the current
  // language to it, whichever table comes first. JAPANESE contains neither name: it stays current,
  // and only the texts come from ENGLISH.
  const Case cases[] = {
      {"CHINESESIMPLIFIED", {"CHINESE", "ENGLISH"}, "CHINESE", "CHINESE"},
      {"CHINESESIMPLIFIED", {"ENGLISH", "CHINESE"}, "CHINESE", "CHINESE"},
      {"CHINESESIMPLIFIED", {"CHINESESIMPLIFIED", "ENGLISH"}, "CHINESESIMPLIFIED", "CHINESESIMPLIFIED"},
      {"JAPANESE", {"CHINESESIMPLIFIED", "ENGLISH"}, "JAPANESE", "ENGLISH"},
      {"ENGLISH", {"CHINESESIMPLIFIED", "ENGLISH"}, "ENGLISH", "ENGLISH"},
  };
  for (const auto& c : cases) {
    LangFile::Tables tables;
    for (const auto& language : c.fileLanguages) tables.push_back({language, {{"LB_TITLE", "title in " + language}}});
    Load(c.current, tables);
    EXPECT_EQ(Lang().currentLang(), c.chosen) << c.current;
    EXPECT_EQ(Lang().getText("LB_TITLE"), std::string("title in ") + c.textOf) << c.current;
  }
}

// The configuration sits below localization: a loaded text table becomes its text source.
TEST_F(LangProxyTest, ALoadedTableNamesTheConfigurationsWorlds) {
  // The world's name is a text key, so GetName can give "Title" only by going through the loaded
  // table.
  struct NamedWorld : IConfigWorld {
    std::int32_t uId() const override { return 1; }
    const std::vector<IConfigLevel*>& Levels() override { return levels; }
    std::int32_t unlockStar() const override { return 0; }
    bool needUnlock() const override { return false; }
    const std::string& worldName() const override { return name; }
    void Dispose() override {}
    std::vector<IConfigLevel*> levels;
    std::string name = "LB_TITLE";
  } world;
  Load("ENGLISH");
  EXPECT_EQ(ConfigExtend::GetName(world), "Title");
  Load("CHINESESIMPLIFIED");
  EXPECT_EQ(ConfigExtend::GetName(world), "标题");
  // The text source is static and would outlast this test, so it is cleared here.
  ConfigExtend::SetTextSource({});
}

TEST_F(LangProxyTest, ALookupMovesTheLanguageToTheNameItContains) {
  Load("ENGLISH", {{"CHINESE", {{"k", "中"}}}, {"ENGLISH", {{"k", "en"}}}});
  // Nothing is loaded after this call, so it is the lookup that shortens CHINESETRADITIONAL to
  // CHINESE, the name it contains.
  Lang().SetCurrentLang("CHINESETRADITIONAL");
  EXPECT_EQ(Lang().getText("k"), "中");
  EXPECT_EQ(Lang().currentLang(), "CHINESE");
  EXPECT_TRUE(Lang().IsChinese());
}

TEST_F(LangProxyTest, PlaceholdersAreFilledAlsoForKeysTheTableLacks) {
  Load("ENGLISH");
  // This key is in no table, so the key itself serves as the template and its placeholder is still
  // filled.
  EXPECT_EQ(Lang().getText("订单号：%id%", {{"id", "12345"}}), "订单号：12345");
  EXPECT_EQ(Lang().getText("LB_BATTLE_NOTIFY", {{"name", "Ann"}, {"value", "5"}}), "Ann beat you and won 5");
  EXPECT_EQ(Lang().getText("%a% and %a%", {{"a", "x"}}), "x and x");
  EXPECT_EQ(Lang().getText("no placeholders"), "no placeholders");
}

TEST_F(LangProxyTest, PairValuesThatAreKeysAreLookedUpFirst) {
  Load("ENGLISH");
  // The list alternates placeholder names and values. COIN is a key of the table and becomes
  // "coins"; Ann is not and is used as it stands.
  EXPECT_EQ(Lang().getText("LB_BATTLE_NOTIFY", std::vector<std::string>{"name", "Ann", "value", "COIN"}),
            "Ann beat you and won coins");
  EXPECT_EQ(Lang().getText("LB_BATTLE_SUCCESS_CNT", std::vector<std::string>{"cnt1", "3"}), "3 wins");
}

TEST_F(LangProxyTest, TheTextFileIsUnescapedAfterTheXmlReaderDecodedIt) {
  // The XML is written by hand because the exact spelling counts. "&amp;lt;" leaves the XML reader
  // as "&lt;" and Unescape as "<", while "&lt;r&gt;" is already "<r>" after the reader and then
  // becomes a line break.
  std::string xml =
      "<plist><dict><key>ENGLISH</key><dict>"
      "<key>less</key><string>a &amp;lt; b</string>"
      "<key>spaces</key><string>one  two</string>"
      "<key>lines</key><string>one&lt;r&gt;two&lt;R&gt;three</string>"
      "</dict></dict></plist>";
  std::vector<std::uint8_t> bytes = ZlibHelper::Deflate(xml);
  Lang().SetCurrentLang("ENGLISH");
  Lang().LoadText(std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(Lang().getText("less"), "a < b");
  EXPECT_EQ(Lang().getText("spaces"), "one two");
  EXPECT_EQ(Lang().getText("lines"), "one\ntwo\nthree");
}

TEST_F(LangProxyTest, WithoutAParsedFileEveryTextIsEmpty) {
  EXPECT_FALSE(LangProxy::isInited());
  // Without a table the result is empty, unlike a key that a loaded table lacks, which is given
  // back itself.
  EXPECT_EQ(Lang().getText("LB_TITLE"), "");
  EXPECT_TRUE(Lang().getTexts("LB").empty());

  engine::LogCapture log;
  // LoadText does not throw on bytes that fail to inflate: the reason goes to the log and the
  // proxy stays uninitialised.
  Lang().LoadText("not a text table");
  EXPECT_FALSE(LangProxy::isInited());
  EXPECT_TRUE(log.Contains("inflate"));
  EXPECT_EQ(Lang().getText("LB_TITLE"), "");
  EXPECT_TRUE(Lang().getAllKey().empty());
}

TEST_F(LangProxyTest, AnEmptyKeyIsTheEmptyText) {
  Load("ENGLISH");
  EXPECT_EQ(Lang().getText(""), "");
  EXPECT_FALSE(Lang().IsLangKey(""));
}

TEST_F(LangProxyTest, TextsWhoseKeysContainAPartInTableOrder) {
  Load("ENGLISH");
  // The spaces and the line break around the part are trimmed before the search; LB_TITLE then
  // matches both itself and LB_TITLE_SUB.
  EXPECT_EQ(Lang().getTexts("  LB_TITLE \n"), (std::vector<std::string>{"Title", "Subtitle"}));
  EXPECT_EQ(Lang().getTexts("BATTLE").size(), 2u);
  EXPECT_TRUE(Lang().getTexts("nothing like it").empty());
}

TEST_F(LangProxyTest, KeysLanguagesAndValues) {
  Load("ENGLISH");
  EXPECT_TRUE(Lang().IsLangKey("LB_TITLE"));
  EXPECT_FALSE(Lang().IsLangKey("正在更新..."));
  // Despite the name, the result holds the languages, which are the top-level keys of the file,
  // not the text keys.
  EXPECT_EQ(Lang().getAllKey(), (std::vector<std::string>{"CHINESESIMPLIFIED", "ENGLISH"}));
  // GetValue hands the key back even though the table has a text for it; getText is the call that
  // translates.
  EXPECT_EQ(Lang().GetValue("LB_TITLE"), "LB_TITLE");
  EXPECT_FALSE(Lang().IsChinese());
  EXPECT_EQ(Lang().DefaultLang, "ENGLISH");
}

TEST_F(LangProxyTest, ChangingLanguageTakesTheDeviceNameAsItIs) {
  Load("ENGLISH");
  struct Case {
    engine::SystemLanguage device;
    const char* current;
    bool chinese;
  };
  // The file has CHINESESIMPLIFIED but no CHINESE, and ChangeLanguage still leaves CHINESE as the
  // current name. No text is looked up before the checks, since a lookup could move the language.
  // IsChinese holds for names without a table of their own as well.
  const Case cases[] = {
      {engine::SystemLanguage::Chinese, "CHINESE", true},
      {engine::SystemLanguage::ChineseTraditional, "CHINESETRADITIONAL", true},
      {engine::SystemLanguage::Japanese, "JAPANESE", false},
  };
  for (const auto& c : cases) {
    engine::Device::SetSystemLanguage(c.device);
    Lang().ChangeLanguage();
    EXPECT_EQ(Lang().currentLang(), c.current);
    EXPECT_EQ(Lang().IsChinese(), c.chinese) << c.current;
  }
}

}  // namespace

namespace {

TEST(MultiHelper, GivesTheKeyItselfAndNoFontName) {
  // The variable starts out filled so that the test can tell a cleared font name from an untouched
  // one.
  std::string fontName = "left over";
  EXPECT_EQ(MultiHelper::GetString("LB_TITLE", fontName), "LB_TITLE");
  EXPECT_EQ(fontName, "");
  fontName = "again";
  EXPECT_EQ(MultiHelper::GetString("", fontName), "");
  EXPECT_EQ(fontName, "");
}

}  // namespace
