/*
 * Reduces a word to its stem in place: StemWord copies the usable characters into a TWord, and the
 * steps then shorten it or rewrite its end by changing N. Whether an ending may go depends largely
 * on Measure, taken over what would remain. The steps must run in this order, because one can
 * prepare the ending a later one looks for: "nationalization" becomes "nationalize" in step 2,
 * "national" in step 3 and "nation" in step 4.
 */
#include "core/text/stemming/UStemmer.h"

#include <cstring>

namespace varnel::text {
namespace {

struct TSuffixPair {
  std::string_view Suffix;
  std::string_view Replacement;
};

// The lists of steps 2, 3 and 4, in the published order.
constexpr TSuffixPair kStep2[] = {
    {"ational", "ate"}, {"tional", "tion"}, {"enci", "ence"},   {"anci", "ance"},
    {"izer", "ize"},    {"abli", "able"},   {"alli", "al"},     {"entli", "ent"},
    {"eli", "e"},       {"ousli", "ous"},   {"ization", "ize"}, {"ation", "ate"},
    {"ator", "ate"},    {"alism", "al"},    {"iveness", "ive"}, {"fulness", "ful"},
    {"ousness", "ous"}, {"aliti", "al"},    {"iviti", "ive"},   {"biliti", "ble"},
};
constexpr TSuffixPair kStep3[] = {
    {"icate", "ic"}, {"ative", ""}, {"alize", "al"}, {"iciti", "ic"},
    {"ical", "ic"},  {"ful", ""},   {"ness", ""},
};
constexpr std::string_view kStep4[] = {
    "al",  "ance", "ence", "er",  "ic",  "able", "ible", "ant", "ement", "ment",
    "ent", "ion",  "ou",   "ism", "ate", "iti",  "ous",  "ive", "ize",
};

// The word being stemmed, in a fixed buffer: no allocation until the result.
class TWord {
 public:
  // Only B[0..N-1] is set. Append checks no bound, so its callers first remove at least as many
  // characters as they add.
  char B[kMaxStemmedWord + 8];
  int N = 0;

  std::string_view View() const { return {B, static_cast<std::size_t>(N)}; }

  // A y is a vowel after a consonant, as in "sky", and a consonant at the start or after a vowel,
  // as in "toy". Digits and capitals count as consonants.
  bool Consonant(int i) const {
    switch (B[i]) {
      case 'a': case 'e': case 'i': case 'o': case 'u':
        return false;
      case 'y':
        return i == 0 || !Consonant(i - 1);
      default:
        return true;
    }
  }

  // Number of vowel-run, consonant-run pairs in B[0..len-1].
  int Measure(int len) const {
    // "banana" gives 2: the leading b and the final a belong to no pair.
    int m = 0;
    int i = 0;
    while (i < len && Consonant(i)) ++i;
    while (i < len) {
      while (i < len && !Consonant(i)) ++i;
      if (i >= len) break;
      while (i < len && Consonant(i)) ++i;
      ++m;
    }
    return m;
  }

  bool HasVowel(int len) const {
    for (int i = 0; i < len; ++i)
      if (!Consonant(i)) return true;
    return false;
  }

  bool Ends(std::string_view s) const {
    return static_cast<int>(s.size()) <= N && std::memcmp(B + N - s.size(), s.data(), s.size()) == 0;
  }
  // The suffix is strictly shorter than the word and ends it.
  bool EndsStrict(std::string_view s) const { return static_cast<int>(s.size()) < N && Ends(s); }

  // Consonant, vowel, consonant at the end of B[0..len-1], the last not w, x or y.
  bool Cvc(int len) const {
    if (len < 3) return false;
    if (!Consonant(len - 1) || Consonant(len - 2) || !Consonant(len - 3)) return false;
    const char c = B[len - 1];
    return c != 'w' && c != 'x' && c != 'y';
  }

  bool DoubleConsonant() const { return N >= 2 && B[N - 1] == B[N - 2] && Consonant(N - 1); }

  void Append(std::string_view s) {
    std::memcpy(B + N, s.data(), s.size());
    N += static_cast<int>(s.size());
  }

  // Steps 2 and 3: the first pair whose suffix ends the word with a stem of
  // measure above 0 is replaced.
  template <std::size_t K>
  void ReplaceFirst(const TSuffixPair (&list)[K]) {
    for (const TSuffixPair& p : list) {
      if (!EndsStrict(p.Suffix)) continue;
      const int stem = N - static_cast<int>(p.Suffix.size());
      if (Measure(stem) > 0) {
        N = stem;
        Append(p.Replacement);
        return;
      }
    }
  }
};

}  // namespace

std::string StemWord(std::string_view word) {
  TWord w;
  for (char c : word) {
    if (w.N == static_cast<int>(kMaxStemmedWord)) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) w.B[w.N++] = c;
  }
  if (w.N <= 2) return {};

  // Step 1a.
  if (w.B[w.N - 1] == 's') {
    if (w.Ends("sses") || w.Ends("ies"))
      w.N -= 2;
    else if (w.N >= 2 && w.B[w.N - 2] != 's')
      w.N -= 1;
  }

  // Step 1b.
  if (w.EndsStrict("eed")) {
    // A word in "eed" does not reach the "ed" rule: "agreed" becomes "agree", while "feed" stays
    // whole because its stem "f" has measure 0.
    if (w.Measure(w.N - 3) > 0) w.N -= 1;
  } else {
    int stem = -1;
    if (w.EndsStrict("ed") && w.HasVowel(w.N - 2))
      stem = w.N - 2;
    else if (w.EndsStrict("ing") && w.HasVowel(w.N - 3))
      stem = w.N - 3;
    if (stem >= 0) {
      w.N = stem;
      if (w.Ends("at") || w.Ends("bl") || w.Ends("iz")) {
        w.Append("e");
      } else if (w.DoubleConsonant()) {
        const char c = w.B[w.N - 1];
        // "hopping" is cut to "hop", but "controlling" stays "controll" until step 5b drops an l.
        if (c != 'l' && c != 's' && c != 'z') w.N -= 1;
      } else if (w.Measure(w.N) == 1 && w.Cvc(w.N)) {
        // Gives a short stem its e back: "hoping" is cut to "hop" and becomes "hope". "snowing"
        // stays "snow", because Cvc rejects a final w.
        w.Append("e");
      }
    }
  }

  // Step 1c.
  if (w.EndsStrict("y") && w.HasVowel(w.N - 1)) w.B[w.N - 1] = 'i';

  w.ReplaceFirst(kStep2);
  w.ReplaceFirst(kStep3);

  // Step 4.
  for (std::string_view s : kStep4) {
    // For "element", "ement" and "ment" leave stems of measure 1, so the loop goes on to "ent",
    // which leaves "elem" with measure 2 and is removed.
    if (!w.EndsStrict(s)) continue;
    const int stem = w.N - static_cast<int>(s.size());
    // EndsStrict leaves a stem of at least one character, so stem - 1 is a valid index.
    if (s == "ion" && w.B[stem - 1] != 's' && w.B[stem - 1] != 't') continue;
    if (w.Measure(stem) > 1) {
      w.N = stem;
      break;
    }
  }

  // Step 5a.
  if (w.B[w.N - 1] == 'e') {
    const int m = w.Measure(w.N);
    // "house" loses its e because "hous" does not end in consonant, vowel, consonant; "rate" keeps
    // it because "rat" does.
    if (m > 1 || (m == 1 && !w.Cvc(w.N - 1))) w.N -= 1;
  }
  // Step 5b.
  if (w.Ends("ll") && w.Measure(w.N) > 1) w.N -= 1;

  return std::string(w.View());
}

}  // namespace varnel::text
