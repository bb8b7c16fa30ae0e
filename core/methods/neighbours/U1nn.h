// The nearest-neighbour classifier "Very simple k-NN".
//
// Learning keeps the learning examples (and their values as points,
// UNeighbourPoints.h). An example is classified by a majority vote among its
// k nearest learning examples under the squared Euclidean distance over the
// input attributes. The k best are kept in a bounded heap while the learning
// examples are offered in their order: among equal distances the later
// learning examples come first and are kept. When no learning example has an
// unknown value, learning also prepares a faster search, chosen by its cost
// (NeighbourTreePays, UNeighbourScan.h): an exact kd-tree over them
// (UNeighbourTree.h) where the dimension lets it prune, which gathers every
// learning example up to the k-th distance, ties included, offered in their
// order as the scan would; above that dimension, a scan of blocks of learning
// and classified examples at once (UNeighbourScan.h), with the scan's
// distances. Where unknown values make the distance other than Euclidean,
// every learning example is measured one by one. A batch of examples
// classified one after the other (Predict, a test) has its neighbours
// searched ahead, on the worker pool with the run's thread count
// (platform::RunThreadCount); the votes are still taken one example at a time,
// in order. A vote tie between classes is broken at random
// from the process-wide generator: each later tied class replaces the current
// choice with probability 0.5.
//
// The classifier returns the shares of the votes as its class distribution
// and the winner's share as its confidence.
//
// The method is in the method registry but not in the catalogue; the ensembles'
// consensus filter builds it by class name with its default k.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/counting/UListeIndividus.h"
#include "core/data/counting/UVecteur.h"
#include "core/methods/neighbours/UNeighbourPoints.h"
#include "core/methods/neighbours/UNeighbourScan.h"
#include "core/methods/neighbours/UNeighbourTree.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UMethodSettings.h"
#include "platform/WorkerPool.h"

namespace varnel {

inline constexpr const char* SKnnName = "Very simple k-NN";
// Written on the model window after learning, after the number of examples.
inline constexpr const char* SExamplesToLearn = " examples to learn";

// Classify was given another number of attributes than learning.
inline constexpr const char* SKnnOtherAttributes = "The examples to classify do not have the attributes learned";

// The settings (UMethodSettings.h).
inline constexpr TMethodSetting
    //          key  kind            dialog start-up learner range
    KnnNeighbours{"k", SettingInteger, "1",   nullptr, "1",    1, 10};

inline constexpr const TMethodSetting* KnnSettings[] = {&KnnNeighbours};

inline constexpr TMethodUnit KnnMethod{SKnnName, "TFrmDlg1NN", "T1NN", 42, KnnSettings};

// One kept neighbour: the example number, its distance and its position in
// the learning order (which breaks ties of distance).
struct TKppvExample {
  int32_t Example = 0;
  double Distance = 0;
  int32_t Order = 0;
};

// The k nearest neighbours of one example, and their votes.
class TListKppvDecision : public TObject {
 public:
  explicit TListKppvDecision(int32_t k = 1);
  std::string_view ClassName() const override { return "TListKppvDecision"; }

  int32_t Capacity() const { return K; }
  // k (at least 1); forgets the entries.
  void SetCapacity(int32_t k);
  int32_t Count() const { return int32_t(Entries.size()); }
  // Forgets the entries.
  void Clear() { Entries.clear(); }
  // A candidate at the given distance, offered in increasing learning order:
  // kept while fewer than k are kept, or when it is nearer than the farthest
  // kept one or as near (the later one then goes first), which goes.
  void Offer(int32_t example, double distance, int32_t order) {
    if (int32_t(Entries.size()) < K) {
      Entries.push_back({example, distance, order});
      std::push_heap(Entries.begin(), Entries.end(), Farther);
    } else if (K > 0 && distance <= Entries.front().Distance) {
      std::pop_heap(Entries.begin(), Entries.end(), Farther);
      Entries.back() = {example, distance, order};
      std::push_heap(Entries.begin(), Entries.end(), Farther);
    }
  }
  // The entries in list order: increasing distance, the later learning
  // example first among equal distances; Neighbours gets their numbers.
  void Finish();
  // The entries of a finished list (Get(0)..Get(count - 1)) as this list's,
  // finished.
  void Assign(const TKppvExample* entries, int32_t count);
  const TKppvExample& Get(int32_t i) const { return Entries[size_t(i)]; }
  // The largest distance kept (before Finish; the list not empty).
  double Farthest() const { return Entries.front().Distance; }

  // Votes := the class counts of Neighbours (unknown classes not counted);
  // the class with the most votes, a tie broken at random (each later tied
  // class replaces the choice with probability 0.5). nullptr for a class
  // attribute without categories.
  TModalite* Decide(const TDataVar& classAttribute);
  // The position (1..K) of the last decision's class; 0 before any.
  int32_t Chosen = 0;

  TListeIndividus Neighbours;  // the kept example numbers in list order
  TVecteur Votes;              // their class counts

 private:
  // Heap order: a is "less" than b when a is nearer, or as near and later;
  // the heap's top is the farthest, earliest entry.
  static bool Farther(const TKppvExample& a, const TKppvExample& b) {
    return a.Distance < b.Distance || (a.Distance == b.Distance && a.Order > b.Order);
  }
  int32_t K = 1;
  std::vector<TKppvExample> Entries;
};

// How T1NN finds the neighbours of points without unknown value: by the search
// that costs least (Automatic), through the kd-tree (KdTree), by the scan in
// blocks (Blocks, for a batch searched ahead; one point alone is measured
// against every learning example), or by measuring every learning example one
// point at a time (BruteForce); always the last for a point with an unknown
// value, or when a learning example has one. The tests compare them.
enum class TNeighbourSearch { Automatic, KdTree, Blocks, BruteForce };

class T1NN : public TLearning {
 public:
  // Reads "k" (default 1; a value below 1 counts as 1).
  explicit T1NN(const TLearningArgs& args);
  std::string_view ClassName() const override { return "T1NN"; }

  // The model window shows the number of learning examples.
  void CreateResultForm() override;
  // Keeps a copy of the examples and their values, and builds the kd-tree or
  // the scan's blocks when none of them has an unknown (or infinite) value.
  void Learning(const TListeIndividus& examples, TAnalysisGrid* grid) override;
  // With more than one thread to run on (platform::RunThreadCount) or the
  // scan in blocks: the neighbours of every example of the list that the
  // attributes hold, found ahead (over the worker pool) and kept for the
  // Classify calls with the same attribute list that follow, until
  // EndClassification or the next learning.
  void PrepareClassification(const TObjectList& attributes, const TListeIndividus& examples) override;
  void EndClassification() override;
  // The class of the vote of the k nearest learning examples; the
  // distribution is the votes' shares (all 0 when no neighbour has a known
  // class), the confidence the chosen class's share. nullptr before
  // learning or with no learning example.
  void Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                double& confidence) override;

  // The k nearest learning examples of a point (P values in the order of the
  // learner's attributes) into `decision` (cleared first), finished. Reads
  // only what learning left: threads may call it at once, each with its own
  // list.
  void FindNeighbours(const float* point, bool incomplete, TListKppvDecision& decision) const;
  // Whether learning built the kd-tree, or the scan's blocks.
  bool HasTree() const { return Tree.Built(); }
  bool HasBlocks() const { return Panels.Built(); }
  // The threads the last search ahead ran on (0: none ran ahead).
  int32_t SearchThreads() const { return FSearchThreads; }

  int32_t K = 1;
  std::unique_ptr<TListeIndividus> Examples;  // nullptr before learning
  TListKppvDecision Decision;
  TNeighbourPoints Points;  // the learning examples' values, in Examples' order
  TNeighbourSearch Search = TNeighbourSearch::Automatic;

 private:
  std::vector<float> Scratch;
  TNeighbourTree Tree;
  TNeighbourPanels Panels;
  int32_t FSearchThreads = 0;
  std::unique_ptr<platform::TWorkerPool> Pool;
  // The neighbours found ahead: the attribute list they were read from, the
  // slot of each example number (-1 for none), and each slot's finished
  // entries (K places) and their count.
  const TObjectList* BatchAttributes = nullptr;
  std::vector<int32_t> BatchSlot;
  std::vector<TKppvExample> BatchEntries;
  std::vector<int32_t> BatchCount;
};

}  // namespace varnel
