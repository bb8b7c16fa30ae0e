// English word stems for the word terms of text categorisation.
#pragma once

#include <string>
#include <string_view>

namespace varnel::text {

// Longest word the stemmer looks at; longer input is cut to it.
inline constexpr std::size_t kMaxStemmedWord = 255;

// The stem of an English word (already in lower case) by the suffix-stripping
// algorithm in five steps, or "" for a word that is no term: only the letters
// a-z, A-Z and the digits are kept, and what is left must have at least three
// characters.
//
// Where this stemmer parts from the published algorithm:
// - steps 2, 3 and 4 try the next suffix of their list when a matching suffix
//   leaves too short a stem (the published algorithm stops at the first match);
// - step 4 removes "ion" only after "s" or "t", as the published algorithm does.
std::string StemWord(std::string_view word);

}  // namespace varnel::text
