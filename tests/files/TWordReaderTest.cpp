#include "TWordReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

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

// The fast path for numbers takes exactly the words that the general reading takes as plain
// ints, and leaves every other word where it was, for Next.
// A number that ends the text, closer to its end than a word of eight bytes.
TEST(TWordReaderTest, NextIntTakesANumberAtTheEndOfTheText) {
    for (const std::string number : {"5", "-31", "4096", "1234567", "2147483647"}) {
        TWordReader words(number, 0, 1);
        int value = 0;
        std::int64_t line = 0;
        ASSERT_TRUE(words.NextInt(value, line)) << number;
        EXPECT_EQ(std::stoi(number), value);
        EXPECT_TRUE(words.Next().atEnd);
    }
}

TEST(TWordReaderTest, NextIntTakesPlainIntsAndLeavesEverythingElse) {
    const struct {
        const char* text;
        bool plain;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"007", true, 7},
        {"  \r\n\t42 ", true, 42},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"00000000001", false, 0}, // eleven digits: read as a word
        {"99999999999", false, 0},
        {"1234567", true, 1234567},
        {"-12345678", true, -12345678},
        {"123456789", true, 123456789},
        {"12a", false, 0},
        {"1-2", false, 0},
        {"9/", false, 0}, // the bytes just below and above the digits
        {"0:", false, 0},
        {"1234567\xb0", false, 0},
        {"12\x7f", false, 0},
        {"-", false, 0},
        {"--1", false, 0},
        {"+1", false, 0},
        {"TRUE", false, 0},
        {"", false, 0},
        {"  \n  ", false, 0},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("x\n") + c.text + "\nnext";
        TWordReader words(text, 2, 2);
        int value = -1;
        std::int64_t line = 0;
        EXPECT_EQ(c.plain, words.NextInt(value, line)) << '"' << c.text << '"';
        if (c.plain) {
            EXPECT_EQ(c.value, value) << c.text;
            EXPECT_EQ(std::string_view(c.text).find('\n') == std::string_view::npos ? 2 : 3, line)
                << c.text;
            EXPECT_EQ("next", words.Next().text) << c.text;
            continue;
        }
        EXPECT_EQ(-1, value) << c.text;
        // Where it was: Next reads the same word on the same line as a fresh reader does.
        TWordReader fresh(text, 2, 2);
        const TWord expected = fresh.Next();
        const TWord word = words.Next();
        EXPECT_EQ(expected.text, word.text) << c.text;
        EXPECT_EQ(expected.line, word.line) << c.text;
    }
}

} // namespace
