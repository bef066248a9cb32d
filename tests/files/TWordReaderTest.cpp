#include "TWordReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(TWordReaderTest, NamesTheLineOfEveryWordAndOfTheEnd) {
    TWordReader words("title\n a  b\r\n\n\tc\n", 6, 2);
    const struct {
        const char* text;
        std::int64_t line;
    } expected[] = {{"a", 2}, {"b", 2}, {"c", 4}};
    for (const auto& e : expected) {
        const TWord word = words.Next();
        EXPECT_FALSE(word.atEnd);
        EXPECT_EQ(e.text, word.text);
        EXPECT_EQ(e.line, word.line);
    }
    const TWord end = words.Next();
    EXPECT_TRUE(end.atEnd);
    EXPECT_EQ(5, end.line);
}

// A text may have more lines than an int counts; the line numbers go on past INT_MAX.
TEST(TWordReaderTest, CountsLinesPastTheIntRange) {
    const std::int64_t last = INT_MAX;
    TWordReader words("a\nb\n\nc", 0, last);
    EXPECT_EQ(last, words.Next().line);
    EXPECT_EQ(last + 1, words.Next().line);
    EXPECT_EQ(last + 3, words.Next().line);
    const TWord end = words.Next();
    EXPECT_TRUE(end.atEnd);
    EXPECT_EQ(last + 4, end.line);
}

TEST(TWordReaderTest, MarksAWordPastTheLongestAndKeepsItWhole) {
    const std::string text =
        std::string(kLongestWord, 'w') + " " + std::string(kLongestWord + 1, 'l');
    TWordReader words(text, 0, 1);
    const TWord longest = words.Next();
    EXPECT_FALSE(longest.tooLong);
    const TWord tooLong = words.Next();
    EXPECT_TRUE(tooLong.tooLong);
    EXPECT_EQ(kLongestWord + 1, tooLong.text.size());
}

} // namespace
