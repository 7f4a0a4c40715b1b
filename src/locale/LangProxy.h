#pragma once
// The game's text table: loads "Data/Lang" (one table of texts per language), picks the
// language from the device, and answers text requests by key with named placeholders
// ("%name%") filled in. A key the table lacks comes back unchanged, so most keys are the
// Chinese text itself.
//
//   LangProxy::Instance()->Init([] { ... });
//   std::string line = LangProxy::Instance()->getText("订单号：%id%", {{"id", "12345"}});

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "locale/LangFile.h"
#include "util/MonoSingleton.h"

class LangProxy : public MonoSingletionBase<LangProxy> {
public:
  using Replaces = std::map<std::string, std::string>;

  // The language of the device, its engine name in upper case; CHINESE reads as
  // CHINESESIMPLIFIED. Then loads "Data/Lang" and calls onComplete (which may be empty)
  // whether or not a table arrived.
  void Init(std::function<void()> onComplete);
  // As above, but a file that did not load or parse calls `onFailed` (with what went wrong)
  // instead of `onComplete`. Exactly one is called.
  void Init(std::function<void()> onComplete, std::function<void(const std::string&)> onFailed);
  // Parses the bytes of the text file into `texts`; a language without a table of its own
  // falls back to the first language name (file order) contained in it.
  void LoadText(std::string_view bytes);

  // The text of `key` in the current language (the key itself when the table lacks it),
  // with every "%name%" of `replaces` filled in; the empty string for an empty key or
  // before a file was parsed.
  std::string getText(const std::string& key, const Replaces& replaces = {});
  std::string getText(const std::string& key, std::initializer_list<Replaces::value_type> replaces) {
    return getText(key, Replaces(replaces));
  }
  // `replaceParams` is a flat list of pairs (name, value key); each value is looked up as a
  // key first. (Spell a two-element list as std::vector<std::string>{...}.)
  std::string getText(const std::string& key, const std::vector<std::string>& replaceParams);
  // Every text of the current language whose key contains `key` (trimmed), in table order.
  std::vector<std::string> getTexts(const std::string& key);
  bool IsLangKey(const std::string& key);
  bool IsChinese() const;
  // currentLang = the device language in upper case (CHINESE stays CHINESE).
  void ChangeLanguage();
  std::string GetValue(const std::string& key) const { return key; }
  // The language names, in file order.
  std::vector<std::string> getAllKey() const;

  const std::string DefaultLang = "ENGLISH";
  const std::string& currentLang() const { return currentLang_; }
  void SetCurrentLang(std::string language) { currentLang_ = std::move(language); }
  const LangDict& texts() const { return texts_; }
  static bool isInited();

private:
  // The table of the current language, moving currentLang to the language it falls back to.
  const LangDict* CurrentTable();

  LangDict texts_;
  std::string currentLang_ = "ENGLISH";
};
