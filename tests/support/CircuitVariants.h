#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

// Texts for comparing two readings of circuit files: the files kept in folders, and cut and
// altered copies of them.
struct TNamedText {
    std::string name;
    std::string bytes;
};

// The regular files of each folder that exists, by name within each.
std::vector<TNamedText> TextsInFolders(const std::vector<std::filesystem::path>& folders);

// The text cut short at spread places, and `alterations` altered copies: a word put in
// another's place, a number one off, a line dropped or doubled, line ends made CR LF, a byte
// put in, chosen by `rng`.
std::vector<TNamedText> CircuitVariants(const TNamedText& base, std::mt19937& rng, int alterations);
