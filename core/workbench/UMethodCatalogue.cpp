/*
 * Keeps the catalogue's captions in one constant table, resolves a click on it to a method
 * caption, and words the message for a choice that cannot be run.
 */
#include "UMethodCatalogue.h"

#include <algorithm>

namespace varnel {

void ShowNotAvailable(const std::string& caption) {
  std::string shown = caption;
  // Removes every ampersand, not just the first: "&Standard algorithm..." is quoted as "Standard
  // algorithm...", and a literal "&&" vanishes too.
  std::erase(shown, '&');
  platform::ShowInformation("\"" + shown + "\" is not available in this version");
}

const std::vector<TCataloguePage>& MethodCatalogue() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<TCataloguePage> pages = {
      {"Induction Graph",
       "LstBoxTree",
       {"A limited search induction tree algorithm (Vennick - 1991)", "ID3-IV (Harrowby - 1986)",
        "GID3 (Dulmar, Ostrand, Druvelle & Wexley - 1988)", "ASSISTANT 86 (Brisko, Marlovic & Sedlan - 1986)",
        "ChAID (Fennick - 1980)", "C4.5 (Harrowby - 1993)", "Improved C4.5 (Quessander & Dunmere - 1999)",
        "Improved ChAID (Tschuprow Goodness of Split)", "Cost sensitive C4.5 (Quessander & Ferrovin - 2001)",
        "One-Vs-All Decision Tree", "Multithreaded ChAID (Tschuprow)"}},
      {"Rule Induction",
       "LstBoxRule",
       {"CN2 (Ashgrove & Tilbury, 1991)", "CN2-Like (Other Measures)", "C4.5 Rules (Harrowby, 1993)"}},
      {"Neural network",
       "LstBoxNN",
       {"Single-Layer Perceptron", "Multi-Layer Perceptron", "Multi-Layer Perceptron (Test Error rate control)"}},
      {"Discriminant analysis",
       "LstBoxDA",
       {"Linear discriminant analysis", "Multithreaded Linear discriminant analysis (memory parsimonious)",
        "Multithreaded Linear discriminant analysis (load balanced)", "Quadratic discriminant analysis"}},
      {"Decision list", "LstBoxDL", {"CN2 (Ashgrove & Merrow, 1989)", "IREP (Halvorsk & Wistrell, 1994)"}},
      {"Other", "LstBoxOther", {"Naive Bayes", "Multi-valued Oblivious Tree"}},
  };
  return pages;
}

void TFrmSelectStandardAlgorithm::ItemClicked(size_t page, size_t item) {
  const auto& pages = MethodCatalogue();
  // The page test must come first, since the second test indexes pages with it. Both values are
  // unsigned, so a -1 converted by a caller becomes huge and is rejected here too.
  if (page >= pages.size() || item >= pages[page].Methods.size()) return;
  Selected = pages[page].Methods[item];
}

}  // namespace varnel
