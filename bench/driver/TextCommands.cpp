// Text categorisation's pieces from the command line.
#include <cstdio>
#include <iostream>
#include <string>

#include "bench/driver/Commands.h"
#include "core/text/stemming/UStemmer.h"

namespace varnel::bench {

// stem: words one a line on standard input, "word<TAB>stem" for each.
int StemCommand(const Args&) {
  std::ios::sync_with_stdio(false);
  std::string word;
  std::string out;
  while (std::getline(std::cin, word)) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    out.append(word).push_back('\t');
    out.append(text::StemWord(word)).push_back('\n');
    if (out.size() >= (1u << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace varnel::bench
