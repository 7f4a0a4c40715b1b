/*
 * Checks the dictionary helpers for looking up, adding and replacing entries on both std::map and
 * std::unordered_map. The typed tests are built once for each container in Maps, so they can rely
 * only on what both offer and not on the order of entries. The last test is untyped and covers
 * stored values that TryGetInstance must create itself, such as owning pointers.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "util/CoreExtension.h"
#include "util/DictionaryExtension.h"

namespace {

// Holds no state; it carries the container type that the test bodies see as TypeParam.
template <class M>
class UtilDictionary : public ::testing::Test {};

using Maps = ::testing::Types<std::map<std::string, int>, std::unordered_map<std::string, int>>;
TYPED_TEST_SUITE(UtilDictionary, Maps);

TYPED_TEST(UtilDictionary, TryGetGivesNoneForNullEmptyOrMissing) {
  TypeParam empty;
  const TypeParam* none = nullptr;
  EXPECT_EQ(CoreExtension::TryGet(none, "a"), nullptr);
  EXPECT_EQ(CoreExtension::TryGet(&empty, "a"), nullptr);
  EXPECT_TRUE(empty.empty());  // looking did not insert

  TypeParam stars{{"a", 3}, {"b", 0}};
  const TypeParam& view = stars;
  ASSERT_NE(CoreExtension::TryGet(&view, "a"), nullptr);
  EXPECT_EQ(*CoreExtension::TryGet(&view, "a"), 3);
  // A stored 0 must not look like a missing key: the pointer is non-null and leads to 0.
  ASSERT_NE(CoreExtension::TryGet(&view, "b"), nullptr);
  EXPECT_EQ(*CoreExtension::TryGet(&view, "b"), 0);
  EXPECT_EQ(CoreExtension::TryGet(&view, "c"), nullptr);
  EXPECT_EQ(stars.size(), 2u);

  // The non-const form points into the dictionary.
  int* a = CoreExtension::TryGet(&stars, "a");
  ASSERT_NE(a, nullptr);
  *a = 9;
  EXPECT_EQ(stars.at("a"), 9);
}

TYPED_TEST(UtilDictionary, TryGetWithDefault) {
  TypeParam stars{{"a", 3}};
  EXPECT_EQ(CoreExtension::TryGet(stars, "a", -1), 3);
  EXPECT_EQ(CoreExtension::TryGet(stars, "z", -1), -1);
  EXPECT_EQ(CoreExtension::TryGet(TypeParam{}, "a", 7), 7);
  // The lookup of "z" returned the default without storing it.
  EXPECT_EQ(stars.size(), 1u);
}

TYPED_TEST(UtilDictionary, TryAddKeepsAnExistingEntry) {
  TypeParam d;
  EXPECT_TRUE(DictionaryExtension::TryAdd(d, "a", 1));
  EXPECT_FALSE(DictionaryExtension::TryAdd(d, "a", 2));
  EXPECT_EQ(d.at("a"), 1);
  EXPECT_EQ(d.size(), 1u);
}

TYPED_TEST(UtilDictionary, AddOrReplaceSetsAndReturnsTheDictionary) {
  TypeParam d{{"a", 1}};
  // The inner call changes "a" from 1 to 5 and returns d itself, so the outer call adds "b" to the
  // same object. Had it returned a copy, "b" would be missing from d.
  TypeParam& same = DictionaryExtension::AddOrReplace(DictionaryExtension::AddOrReplace(d, "a", 5), "b", 6);
  EXPECT_EQ(&same, &d);
  EXPECT_EQ(d.at("a"), 5);
  EXPECT_EQ(d.at("b"), 6);
  EXPECT_EQ(d.size(), 2u);
}

TYPED_TEST(UtilDictionary, TryGetInstanceStoresANewValueWhenAbsent) {
  TypeParam d{{"a", 4}};
  EXPECT_EQ(DictionaryExtension::TryGetInstance(d, "a"), 4);
  // The result refers to the stored value, which starts as 0 for an int; writing 8 through it
  // changes the dictionary.
  int& fresh = DictionaryExtension::TryGetInstance(d, "b");
  EXPECT_EQ(fresh, 0);
  fresh = 8;
  EXPECT_EQ(d.at("b"), 8);
  EXPECT_EQ(DictionaryExtension::TryGetInstance(d, "b"), 8);
  EXPECT_EQ(d.size(), 2u);
}

TEST(UtilDictionaryInstance, OwningPointersGetAnObject) {
  struct Counters {
    int wins = 0;
  };
  std::map<int, std::shared_ptr<Counters>> shared;
  // For a smart pointer the new entry owns a fresh object instead of being null. The second call
  // finds that entry, so both give the same address and wins stays 3.
  auto& first = DictionaryExtension::TryGetInstance(shared, 1);
  ASSERT_NE(first, nullptr);
  first->wins = 3;
  EXPECT_EQ(DictionaryExtension::TryGetInstance(shared, 1).get(), first.get());
  EXPECT_EQ(shared.at(1)->wins, 3);

  std::unordered_map<std::string, std::unique_ptr<Counters>> owned;
  ASSERT_NE(DictionaryExtension::TryGetInstance(owned, "x"), nullptr);
  EXPECT_EQ(owned.at("x")->wins, 0);

  // A string counts as a plain value: the entry is created with empty text.
  std::map<std::string, std::string> texts;
  EXPECT_EQ(DictionaryExtension::TryGetInstance(texts, "k"), "");
  EXPECT_EQ(texts.count("k"), 1u);
}

}  // namespace
