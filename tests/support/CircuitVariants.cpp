/*
 * Reads sample files into named texts and makes damaged copies of one text for readers to be tried
 * on. CircuitVariants first cuts the text at nine evenly spread places, then makes the altered
 * copies, each from the untouched text and with one change. WordSpans finds the words once, and
 * their offsets hold for each new copy. The random choices come from the caller's generator
 * through `pick`, so adding or moving a draw changes the variants that follow.
 */
#include "CircuitVariants.h"

#include "FileBytes.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Where the words of the text are.
std::vector<std::pair<std::size_t, std::size_t>> WordSpans(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t i = 0;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < text.size()) {
        while (i < text.size() && space(text[i])) {
            ++i;
        }
        const std::size_t first = i;
        while (i < text.size() && !space(text[i])) {
            ++i;
        }
        // Trailing white space leaves `first` at the end of the text; without this test it would
        // add an empty span.
        if (i > first) {
            spans.emplace_back(first, i - first);
        }
    }
    return spans;
}

// Every LF made CR LF.
std::string CrLfLines(std::string text) {
    // After the insertion the LF stands at `at + 1`, so the search goes on from `at + 2`; a
    // smaller step would find the same LF for ever. "a\nb" has its LF at 1, becomes "a\r\nb", and
    // the search resumes at 3.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, 1, '\r');
    }
    return text;
}

} // namespace

std::vector<TNamedText> TextsInFolders(const std::vector<std::filesystem::path>& folders) {
    std::vector<TNamedText> texts;
    for (const std::filesystem::path& folder : folders) {
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        // Directory iteration gives files in no set order; sorting keeps runs alike.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            texts.push_back({file.filename().string(), ReadBytes(file)});
        }
    }
    return texts;
}

std::vector<TNamedText> CircuitVariants(const TNamedText& base, std::mt19937& rng,
                                        int alterations) {
    static const char* const kWords[] = {
        "-1",   "0",      "1",          "2",           "3",          "51",
        "TRUE", "FALSE",  "AND",        "NOT",         "BUFFER",     "EQUIVALENCE",
        "abc",  "+3",     "007",        "00000000007", "2147483647", "2147483648",
        "-0",   "1e3",    "1000000001", "-1000000000", "*",          "EQUIVALENCES",
        "",     "\x01\t", "\x7f",       "-2147483648", "99999999999"};
    std::vector<TNamedText> variants;
    const std::string& text = base.bytes;
    constexpr int kCuts = 8;
    for (int k = 0; k <= kCuts; ++k) {
        // For 20 bytes the cuts fall at 0, 2, 5, 7, 10, 12, 15, 17 and 20: the empty text first,
        // the whole text last.
        const std::size_t at = text.size() * std::size_t(k) / kCuts;
        variants.push_back({base.name + " cut at " + std::to_string(at), text.substr(0, at)});
    }
    const auto spans = WordSpans(text);
    // With no words `pick(0)` would wrap `count - 1` round to the largest size, so a blank text
    // gets its cuts and nothing more.
    if (spans.empty()) {
        return variants;
    }
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng);
    };
    for (int k = 0; k < alterations; ++k) {
        std::string altered = text;
        const auto [first, length] = spans[pick(spans.size())];
        std::string what;
        // The kind of change goes by turns, not by chance: of six copies two get another word and
        // the other four kinds come once each.
        switch (k % 6) {
        case 0:
        case 1: {
            const char* word = kWords[pick(std::size(kWords))];
            altered.replace(first, length, word);
            what = std::string("word ") + std::to_string(first) + " made \"" + word + "\"";
            break;
        }
        case 2: {
            const std::string word = text.substr(first, length);
            const bool number =
                std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
            // Fewer than ten digits always fit, so stoll cannot throw. "0042" becomes "43" or
            // "41"; a longer number or a word that is no number counts as 0 and becomes "1" or
            // "-1".
            const long long value = number && word.size() < 10 ? std::stoll(word) : 0;
            const long long nudged = value + (pick(2) == 0 ? 1 : -1);
            altered.replace(first, length, std::to_string(nudged));
            what = "word " + std::to_string(first) + " one off";
            break;
        }
        case 3: {
            const std::size_t lineStart = text.rfind('\n', first);
            const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
            const std::size_t lineEnd = text.find('\n', first);
            // The line takes its LF along. In "ab\ncd\n" the word at 3 gives the range 3 to 6; a
            // last line without an LF ends at the end of the text.
            const std::size_t to = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
            if (pick(2) == 0) {
                altered.erase(from, to - from);
                what = "line at " + std::to_string(from) + " dropped";
            } else {
                altered.insert(from, text.substr(from, to - from));
                what = "line at " + std::to_string(from) + " doubled";
            }
            break;
        }
        case 4:
            altered = CrLfLines(text);
            what = "CR LF";
            break;
        default: {
            static const char kBytes[] = {'\t', '\n', ' ', '\0', 'A', '\x80', '\x1b'};
            const char byte = kBytes[pick(sizeof kBytes)];
            // Offsets 0 to `length` put the byte before the word, inside it or right behind it.
            altered.insert(first + pick(length + 1), 1, byte);
            what = "byte " + std::to_string(int(static_cast<unsigned char>(byte))) + " put in";
            break;
        }
        }
        variants.push_back({base.name + ", " + what, std::move(altered)});
    }
    return variants;
}
