#pragma once

#include <cstddef>
#include <string_view>

// The fixed words of a .vtx circuit file, which its writer puts down and its reader expects.

// The first line: this prefix, then the path the file was saved under.
inline constexpr std::string_view kTitlePrefix = "Logical Circuit Configuration for file ";

// A line of asterisks rules off the title and each section heading.
inline constexpr char kRuleCharacter = '*';
inline constexpr std::size_t kTitleRuleLength = 70;
inline constexpr std::size_t kSectionRuleLength = 28;

// Each section starts with its heading and the number of records that follow.
inline constexpr std::string_view kInputsHeading = "Number of Input Values :";
inline constexpr std::string_view kGatesHeading = "Number of Logical Gates :";
inline constexpr std::string_view kInputLinksHeading = "Number of Input Links :";
inline constexpr std::string_view kGateLinksHeading = "Number of Gate Links :";

// The last field of an input element's record; a gate's record ends in its kind's word.
inline constexpr std::string_view kTrueWord = "TRUE";
inline constexpr std::string_view kFalseWord = "FALSE";
