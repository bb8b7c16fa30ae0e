// "Taille arbre C4.5": the size of the tree the current method grows against
// the size of its training set. Training sets of growing size and one large
// test set are drawn from the same synthetic problem (x, y uniform in
// [0, 1); "negative" when x <= 1 - y, else "positive"); each line of the
// report gives a training size, the leaves of the tree learned on it and its
// error on the test set.
//
// The bench needs a method that grows a tree (its leaves are counted):
// another method is refused before anything runs, and so are fields that
// are not whole numbers.
#pragma once

#include <cstdint>
#include <string>

#include "core/workbench/research/UResearchTools.h"
#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SNotATreeMethod = "The tree-size bench needs a decision tree method";

struct TFrmTestTreeSize : platform::DialogRequest {
  static constexpr const char* Caption = "Tester les tailles d'arbres et tutti quanti";
  std::string ClassName() const override { return "TFrmTestTreeSize"; }
  TFrmTestTreeSize();

  // "Param expé", as typed.
  std::string EdInitial = "0";
  std::string EdMax = "200000";
  std::string EdPas = "10000";
  std::string EdTest = "500000";
  std::string EdRepetition = "10";
  // The LED counters: the training size and the repetition under way.
  int32_t SizeCounter = 0;
  int32_t RepetitionCounter = 0;
  // Shown by the window after each step (may be empty).
  std::function<void()> Changed;

  // The first field that is not a whole number (or a step that is not
  // positive, a negative size or repetition count), as its message; empty
  // when the fields are sound.
  std::string FieldError() const;
  // "Run...": a refusal says why and runs nothing; false then.
  bool Run();
  // The training sizes that Run learns on: initial + step, ... while below max
  // before the step.
  static std::vector<int32_t> TrainingSizes(int32_t initial, int32_t max, int32_t step);
  // Writes n examples of the problem into a set (all learning examples).
  static void Generate(TSyntheticLearningSet& set, int32_t n);

  TSyntheticLearningSet Training{"train"};
  TSyntheticLearningSet Testing{"test"};
};

// The command: the bench's modal window.
void TreeSizeBenchCommand();

}  // namespace varnel
