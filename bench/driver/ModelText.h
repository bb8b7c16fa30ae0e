// The canonical text of a learned model, for comparing models across
// versions: every value written so that it reads back exactly.
#pragma once

#include <string>

namespace varnel {
class TLearning;
}

namespace varnel::bench {

// A tree: one line per node in depth-first order, indented two spaces per
// level: the split condition that leads to it (the root "root"), the class
// counts, "->" and the conclusion. Naive Bayes: the priors, then per
// attribute its premises with their conditions and the class x premise
// probabilities. The oblivious trees as naive Bayes: the multi-valued one
// with a table per selected attribute; the binary one with, per selected
// test, its premise and the lines "covered" and "not covered" of the class
// probabilities. Empty for any other learner.
std::string ModelText(const TLearning& learner);

}  // namespace varnel::bench
