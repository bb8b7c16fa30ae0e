/*
 * Maps learner class names to functions that count leaves, in one table shared by the whole
 * program. A class must be registered before it is asked about, else it counts as no tree.
 */
#include "core/workbench/research/UTreeLearners.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/workbench/UBaseClasseApprentissage.h"

namespace varnel {

namespace {

struct TCaseless {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
      return std::tolower(x) < std::tolower(y);
    });
  }
};

// Built on the first call, so registration works even during static initialization.
std::map<std::string, TLeafCounter, TCaseless>& TreeLearners() {
  static std::map<std::string, TLeafCounter, TCaseless> learners;
  return learners;
}

}  // namespace

void RegisterTreeLearner(const std::string& learnerClass, TLeafCounter leaves) {
  // Registering a name again replaces its counter.
  TreeLearners()[learnerClass] = std::move(leaves);
}

bool IsTreeLearner(const std::string& learnerClass) { return TreeLearners().count(learnerClass) != 0; }

int32_t TreeLeafCount(const TLearning& learner) {
  const auto it = TreeLearners().find(std::string(learner.ClassName()));
  return it == TreeLearners().end() ? -1 : it->second(learner);
}

}  // namespace varnel
