// Which learner classes grow a decision tree, and how many leaves a learned
// one has. The learning methods register their tree learners here
// (RegisterAllMethods) beside their learner classes, so that the workbench
// asks about trees without knowing the tree classes: the tree-size bench
// runs only for a tree method, and counts the leaves of each tree it grows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace varnel {

class TLearning;

// The number of leaves of a learned tree learner of the class.
using TLeafCounter = std::function<int32_t(const TLearning&)>;

// Registers a tree learner class (letter case ignored when looked up).
void RegisterTreeLearner(const std::string& learnerClass, TLeafCounter leaves);
// Whether the learner class grows a tree.
bool IsTreeLearner(const std::string& learnerClass);
// The leaves of a learned member; -1 when its class is no registered tree
// learner (or it has learned nothing).
int32_t TreeLeafCount(const TLearning& learner);

}  // namespace varnel
