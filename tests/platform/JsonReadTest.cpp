/*
 * Checks the JSON reader's two entry points: one returns a discarded value and fills in an error
 * text, the other throws. Nesting depth is limited, and only real brackets may count towards it,
 * not those inside strings.
 */
#include "platform/io/JsonRead.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(int depth, const std::string& inner = "") {
  std::string text;
  // Arrays on even levels and objects on odd ones, so both kinds count: depth 3 gives [{"k":[1]}].
  // The closing loop runs backwards to match them.
  for (int i = 0; i < depth; ++i) text += (i % 2 ? "{\"k\":" : "[");
  text += inner.empty() ? "1" : inner;
  for (int i = depth - 1; i >= 0; --i) text += (i % 2 ? "}" : "]");
  return text;
}

TEST(JsonRead, NestingUpToTheLimitParsesAndOneLevelMoreIsRefused) {
  struct Case {
    std::string text;
    bool refused;
  };
  // In the fifth case the key ends in an escaped backslash, so the quote after it really closes
  // the string. Taking it for an escaped quote would hide the 11 arrays that follow.
  const Case cases[] = {
      {Nested(engine::kJsonMaxDepth), false},
      {Nested(engine::kJsonMaxDepth + 1), true},
      {Nested(100000), true},
      // Brackets inside strings, escaped quotes included, are text, not nesting.
      {"[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]", false},
      {"{\"a\\\\\":[" + std::string(10, '[') + std::string(10, ']') + "]}", false},
      {"[1,2,{\"x\":[3]}]", false},
  };
  for (const Case& c : cases) {
    std::string error;
    nlohmann::json parsed = engine::TryParseJson(c.text, &error);
    EXPECT_EQ(parsed.is_discarded(), c.refused) << c.text.substr(0, 80);
    if (c.refused) {
      EXPECT_NE(error.find("too deep"), std::string::npos) << error;
    }
  }
}

TEST(JsonRead, MalformedTextIsRefusedWithTheParsersReason) {
  // The last text closes more than it opens. It must reach the parser and fail there, without
  // upsetting the depth count.
  for (const char* text : {"", "{", "[1,", "{\"a\":}", "\"open", "]]]][[[["}) {
    std::string error;
    EXPECT_TRUE(engine::TryParseJson(text, &error).is_discarded()) << text;
    EXPECT_NE(error.find("parse_error"), std::string::npos) << text << ": " << error;
    EXPECT_THROW(engine::ParseJson(text), nlohmann::json::parse_error) << text;
  }
}

TEST(JsonRead, OrderedDocumentsKeepTheirMemberOrder) {
  auto doc = engine::ParseJson<nlohmann::ordered_json>("{\"b\":1,\"a\":[1,{\"x\":2}]}");
  // A plain nlohmann::json sorts members by key and would put "a" first.
  EXPECT_EQ(doc.dump(), "{\"b\":1,\"a\":[1,{\"x\":2}]}");
}

}  // namespace
