/*
 * Loads the text table and answers lookups from it. Init settles the language first and then
 * starts the load, because LoadText matches that language against the names in the file. Only a
 * successful LoadText raises the shared init flag, and getText and getTexts give nothing until it
 * is up. Lookups then go through CurrentTable, which may change the current language as it
 * resolves a fallback.
 */
#include "locale/LangProxy.h"

#include <algorithm>
#include <cctype>

#include "config/ConfigExtend.h"
#include "platform/core/Host.h"
#include "platform/device/Device.h"
#include "resources/Res.h"
#include "resources/TextAsset.h"
#include "util/GameUtil.h"

namespace {

// The first call also registers the host-reset hook that lowers the flag. `hooked` goes up before
// the registration and stays up, so the hook is added once.
bool& initedFlag() {
  static bool inited = false;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::OnHostReset([] { initedFlag() = false; });
  }
  return inited;
}

// The cast matters for bytes above 127, such as UTF-8 ones: std::toupper is undefined for a
// negative char.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string DeviceLanguage() { return Upper(engine::SystemLanguageName(engine::Device::GetSystemLanguage())); }

// The first language name of the file (in file order) that occurs inside `language`.
const std::string* ContainedLanguage(const LangDict& texts, const std::string& language) {
  // The pointer refers into `texts` and lasts only while its items are unchanged, so callers copy
  // the name at once.
  for (const auto& [name, value] : texts.items)
    if (language.find(name) != std::string::npos) return &name;
  return nullptr;
}

// The search resumes after the inserted text, so a value that contains its own placeholder is not
// expanded again. An empty `from` would match everywhere and never finish.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// For a text of spaces only, `begin` ends up past `end`, and the comparison turns that into an
// empty string.
std::string Trimmed(const std::string& text) {
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
  auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return begin < end ? std::string(begin, end) : std::string();
}

}  // namespace

bool LangProxy::isInited() { return initedFlag(); }

void LangProxy::Init(std::function<void()> onComplete) { Init(std::move(onComplete), {}); }

void LangProxy::Init(std::function<void()> onComplete, std::function<void(const std::string&)> onFailed) {
  currentLang_ = DeviceLanguage();
  if (currentLang_ == "CHINESE") currentLang_ = "CHINESESIMPLIFIED";
  engine::Ref<LangProxy> self(this);
  Res::LoadAsync<TextAsset>(
      "Data/Lang", LoadType::TXT_BYTES, ResUser(this),
      [self, onComplete = std::move(onComplete), onFailed = std::move(onFailed)](std::shared_ptr<TextAsset> asset) {
        std::string error;
        // The proxy may be gone when the load ends; then no text is stored, but a callback still
        // runs.
        if (LangProxy* proxy = self.get()) {
          if (!asset) {
            GameUtil::LogError("Lang Asset is null!");
            error = "no text table \"Data/Lang\"";
          } else {
            proxy->LoadText(asset->data);
            // LoadText returns nothing, so the flag tells whether the parse succeeded.
            if (!isInited()) error = "the text table \"Data/Lang\" does not parse";
          }
        }
        // Without an onFailed, an error still reaches onComplete; the one-argument Init relies on
        // this.
        if (!error.empty() && onFailed)
          onFailed(error);
        else if (onComplete)
          onComplete();
      },
      Res::GROUP_DATA);
}

void LangProxy::LoadText(std::string_view bytes) {
  // Lowered first, so a failed reload leaves the proxy uninitialised, with the earlier table
  // dropped as well.
  initedFlag() = false;
  LangFile::ParseResult parsed = LangFile::Parse(bytes);
  if (!parsed.ok()) {
    GameUtil::LogError("Lang: " + parsed.error);
    texts_ = LangDict();
    return;
  }
  texts_ = std::move(parsed.texts);
  // The source looks the instance up on each call instead of capturing `this`, so it can outlive
  // the proxy; it then returns the key.
  ConfigExtend::SetTextSource([](const std::string& key) {
    return LangProxy::HasInstance() ? LangProxy::Instance()->getText(key) : key;
  });
  if (!texts_.Find(currentLang_)) {
    if (const std::string* fallback = ContainedLanguage(texts_, currentLang_)) currentLang_ = *fallback;
  }
  initedFlag() = true;
}

// With "CHINESESIMPLIFIED" current and only "CHINESE" in the file, the language becomes "CHINESE"
// and later calls find it directly. When no name matches, the language stays as it is and the
// DefaultLang table answers; the result is null if that is missing too.
const LangDict* LangProxy::CurrentTable() {
  if (const LangDict* table = texts_.FindDict(currentLang_)) return table;
  const LangDict* table = nullptr;
  if (const std::string* fallback = ContainedLanguage(texts_, currentLang_)) {
    currentLang_ = *fallback;
    table = texts_.FindDict(currentLang_);
  }
  return table ? table : texts_.FindDict(DefaultLang);
}

std::string LangProxy::getText(const std::string& key, const Replaces& replaces) {
  if (key.empty() || !isInited() || texts_.empty()) return "";
  std::string result = key;
  if (const LangDict* table = CurrentTable()) {
    const LangValue* value = table->Find(key);
    if (value && value->kind == LangValue::Kind::Text) result = value->text;
  }
  // Names are filled in map order, one after another, so with a = "%b%" and b = "x" the text "%a%"
  // ends as "x". A key returned for lack of a text gets its placeholders filled too.
  for (const auto& [name, value] : replaces) ReplaceAll(result, "%" + name + "%", value);
  return result;
}

std::string LangProxy::getText(const std::string& key, const std::vector<std::string>& replaceParams) {
  Replaces replaces;
  // A last element without a partner is ignored: with three elements only i = 0 runs, as 2 + 1 < 3
  // fails. A repeated name keeps its last value.
  for (std::size_t i = 0; i + 1 < replaceParams.size(); i += 2)
    replaces[replaceParams[i]] = getText(replaceParams[i + 1]);
  return getText(key, replaces);
}

std::vector<std::string> LangProxy::getTexts(const std::string& key) {
  std::vector<std::string> out;
  if (!isInited() || texts_.empty()) return out;
  const LangDict* table = CurrentTable();
  if (!table) return out;
  // An empty part is found in every key, so a blank `key` returns all texts of the language.
  std::string part = Trimmed(key);
  for (const auto& [name, value] : table->items)
    if (value.kind == LangValue::Kind::Text && name.find(part) != std::string::npos) out.push_back(value.text);
  return out;
}

// A missing key comes back unchanged and so compares equal; an entry whose text equals its key
// also counts as no key.
bool LangProxy::IsLangKey(const std::string& key) { return getText(key) != key; }

bool LangProxy::IsChinese() const {
  return currentLang_ == "CHINESE" || currentLang_ == "CHINESESIMPLIFIED" || currentLang_ == "CHINESETRADITIONAL";
}

void LangProxy::ChangeLanguage() { currentLang_ = DeviceLanguage(); }

std::vector<std::string> LangProxy::getAllKey() const {
  std::vector<std::string> keys;
  keys.reserve(texts_.items.size());
  for (const auto& [name, value] : texts_.items) keys.push_back(name);
  return keys;
}
