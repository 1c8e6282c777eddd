#include "model/records.h"

#include <gtest/gtest.h>

namespace kav {
namespace {

TEST(InlineString, LongTextKeepsItsFirstCharacters) {
    const CardName n = "Hollowmere Sentinel";
    EXPECT_EQ(n.view(), "Hollowmere Sen");
    EXPECT_EQ(CardTagText("107").view(), "10");
    EXPECT_EQ(Rank("7x").view(), "7");
}

TEST(InlineString, MultiByteNamesAreCutByCharacterNeverInside) {
    // 16 Cyrillic letters, two bytes each: the name keeps 14 letters, 28 bytes.
    const CardName n = "Страж туманов ле";
    EXPECT_EQ(n.view(), "Страж туманов ");
    EXPECT_EQ(n.size(), 26u); // twelve letters and two spaces
    // Four-byte characters: 14 of them fill the 56 bytes exactly.
    std::string emoji;
    for (int i = 0; i < 15; ++i)
        emoji += "\xF0\x9F\x90\x89";
    EXPECT_EQ(CardName(emoji).size(), 56u);
    // A rank holds one character, whatever its length in bytes.
    EXPECT_EQ(Rank("Ж9").view(), "Ж");
    // A stray byte counts as one character and never swallows the next.
    EXPECT_EQ(Rank("\xC3").view(), "\xC3");
}

TEST(InlineString, ValueSemanticsIgnoreTheBytesBehindTheLength) {
    CardName a = "Emberwing Drake";
    a = "Ash";
    const CardName b = "Ash";
    EXPECT_EQ(a, b); // the longer name's leftovers stay behind the length
    EXPECT_LT(CardName("Ash"), CardName("Ashen"));
    EXPECT_LT(CardName("Ashen"), CardName("Ask"));
    EXPECT_LT(Rank(""), Rank("1"));
    EXPECT_LT(Rank("9"), Rank("A"));
    EXPECT_LT(Rank("A"), Rank("a")); // by character code
    EXPECT_LT(Rank("z"), Rank("Ж")); // bytes compare unsigned
    EXPECT_NE(ElementCodeText("W"), ElementCodeText("w"));
}

TEST(Tables, RankValuesAndElementCodes) {
    EXPECT_EQ(ValueOf("1"), 1);
    EXPECT_EQ(ValueOf("9"), 9);
    EXPECT_EQ(ValueOf("A"), 10);
    for (const char* other : {"0", "B", "a", "", "Ж", " "})
        EXPECT_EQ(ValueOf(other), 0) << other;
    EXPECT_EQ(ElementCodeOf(4), "W");
    EXPECT_EQ(ElementCodeOf(5), "w");
    EXPECT_EQ(ElementCodeOf(0), "");
    EXPECT_EQ(ElementCodeOf(9), "");
    EXPECT_EQ(ElementCodeOf(-1), "");
    EXPECT_EQ(ElementNumber("H"), 8);
    EXPECT_EQ(ElementNumber("x"), -1);
}

} // namespace
} // namespace kav
