#include <gtest/gtest.h>

#include <string>

#include "assembler/SymbolTable.h"

namespace tavrin {
namespace {

TEST(SymbolTable, FindIgnoresLetterCaseAndGivesTheFirstEntry) {
  SymbolTable t;
  EXPECT_EQ(t.append("Start", 0x100), 0);
  EXPECT_EQ(t.appendUndefined("loop"), 1);
  EXPECT_EQ(t.append("START", 0x200), 2);  // append does not look for an existing name
  EXPECT_EQ(t.count(), 3);

  EXPECT_EQ(t.find("start"), 0);
  EXPECT_EQ(t.find("sTaRt"), 0);
  EXPECT_EQ(t.find("LOOP"), 1);
  EXPECT_EQ(t.find("loop:"), -1);  // a colon is part of the name
  EXPECT_EQ(t.find("star"), -1);
  EXPECT_EQ(t.nameAt(2), "START");
  EXPECT_EQ(t.valueAt(2), 0x200);
}

TEST(SymbolTable, EmptyNameMatchesNothing) {
  SymbolTable t;
  EXPECT_EQ(t.append("", 0), 0);
  EXPECT_EQ(t.find(""), -1);
  EXPECT_EQ(t.append("", 5), 1);
  EXPECT_EQ(t.valueAt(1), 5);
}

TEST(SymbolTable, DefinedIsKeptApartFromTheValue) {
  SymbolTable t;
  const int forward = t.appendUndefined("later");
  const int negative = t.append("minus", -1);
  EXPECT_FALSE(t.isDefined(forward));
  EXPECT_TRUE(t.isDefined(negative));
  EXPECT_EQ(t.valueAt(negative), -1);
  EXPECT_EQ(t.lastUndefined(), forward);
  t.setValue(forward, 0x42);
  EXPECT_TRUE(t.isDefined(forward));
  EXPECT_EQ(t.valueAt(forward), 0x42);
  EXPECT_EQ(t.lastUndefined(), -1);
}

TEST(SymbolTable, IndexesOutsideTheTable) {
  SymbolTable t;
  t.append("a", 7);
  EXPECT_EQ(t.valueAt(-1), 0);
  EXPECT_EQ(t.valueAt(1), 0);
  EXPECT_FALSE(t.isDefined(1));
  EXPECT_EQ(t.nameAt(5), "");
  t.setValue(9, 1);  // ignored
  EXPECT_EQ(t.count(), 1);
}

TEST(SymbolTable, LastUndefinedIsTheOneCreatedLast) {
  SymbolTable t;
  t.appendUndefined("first");
  t.append("x", 1);
  t.appendUndefined("second");
  t.append("y", 2);
  EXPECT_EQ(t.nameAt(t.lastUndefined()), "second");
}

// Thousands of entries: every name still finds its own first entry, across the growth
// of the array and of the index.
TEST(SymbolTable, NoLimitOnTheNumberOfEntries) {
  SymbolTable t;
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(t.append("name" + std::to_string(i), i * 3), i);
  }
  for (int i = 0; i < kCount; ++i) t.append("NAME" + std::to_string(i), -i);  // duplicates
  EXPECT_EQ(t.count(), 2 * kCount);
  for (int i = 0; i < kCount; i += 7) {
    const std::string name = "Name" + std::to_string(i);
    ASSERT_EQ(t.find(name), i) << name;
    EXPECT_EQ(t.valueAt(t.find(name)), i * 3);
  }
  EXPECT_EQ(t.find("name20000"), -1);
  EXPECT_EQ(t.nameAt(kCount + 5), "NAME5");
}

}  // namespace
}  // namespace tavrin
