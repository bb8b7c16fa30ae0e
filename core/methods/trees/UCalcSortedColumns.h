// The learning columns as a tree growth reads them when every split search
// would otherwise sort its node's examples again: each continuous attribute's
// examples sorted once, at the root, and handed down the tree, each node
// owning one range of every sorted column (its own examples whose value is
// known, still in ascending order of it); the position of every example's
// category for each discrete attribute and of its class.
//
// A sorted entry carries the example's class position with the example, so
// that a node's best-cut sweep reads its range and nothing else, in order;
// only the partition of a split node's ranges reads the examples' children at
// random, from a few bits each. A column is built when the root first explores
// its attribute, on the worker that explores it.
//
// The candidates counted from the columns are those the node's own search
// builds (TNode::CreateChildDiscrete, TNode::CreateChildContinuous with one
// of the sweep criteria): the same children with the same class counts; a
// candidate the columns cannot count (too many categories, a node without
// ranges) is left to that search.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/data/counting/UIntervalle.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UThreadExogenous.h"

namespace varnel {

class TAttributeChildNode;
class TDataVar;
class TNode;
class TObjectList;
namespace platform {
class TWorkerPool;
}  // namespace platform

class TSortedColumns {
 public:
  // Whether a growth from this root can keep sorted columns: the root is its
  // list's only node, unexplored and without a sample, the node list draws
  // none (sampling mode 0), the class (fewer than 255 categories) and every
  // input attribute are in memory, and the dataset has fewer than 2^24
  // examples.
  static bool Fit(const TNode& root);
  // On the root's examples: the classes' positions and the table of x log2 x
  // (in chunks on the pool when one is given).
  TSortedColumns(const TNode& root, platform::TWorkerPool* pool);

  // The candidate of the node on a discrete attribute: its children (one per
  // category the premises above allow) counted from the category positions.
  // False, with nothing added, when the columns cannot count it.
  bool CountCategories(TNode& node, TDataVar& attribute, TAttributeChildNode& candidate);
  // The candidate of the node on a continuous attribute cut by a sweep
  // criterion, from the node's range of the sorted column. False, with
  // nothing added, when the columns cannot build it.
  bool CutSorted(TNode& node, TDataVar& attribute, TAttributeChildNode& candidate, TCutCriterion criterion);
  // The routing of a split on the candidate, each example to the child whose
  // premise first covers it (n, the number of children, when none does),
  // the conditions evaluated on the column's values (through the category
  // positions for a discrete one). None when a premise is not one condition
  // on the candidate's attribute.
  std::optional<TColumnRoute> Router(const TAttributeChildNode& candidate);
  // Hands the ranges of the parent, just split (its children hold their
  // examples), down to its children: each range partitioned, in order, by
  // the child each example went to; one job per sorted column on the pool
  // when one is given. Without a pool, the partitions of nodes in different
  // subtrees may run at the same time on different threads (their ranges
  // are apart), as may the candidates those subtrees' nodes count.
  void Partition(const TNode& parent, platform::TWorkerPool* pool);
  // The same in two steps, for a caller that runs other work beside the
  // columns' partitions: StartPartition hands the parent's ranges to its
  // children and marks each example's child (in chunks on the pool when one
  // is given); then PartitionColumn partitions the column of the attribute
  // at that index (nothing when it has no range), each once, from any
  // thread, beside the other columns' partitions and the searches of the
  // children on attributes already partitioned, up to the next
  // StartPartition (one two-step partition at a time).
  void StartPartition(const TNode& parent, platform::TWorkerPool* pool);
  void PartitionColumn(int32_t attribute);

  // Whether the node's search is the one that builds the columns (the
  // root's), and the building of the column of the attribute at that index
  // ahead of its candidates, each from one thread only (nothing when it is
  // built already or has no column).
  bool BuildsFor(const TNode& node) const { return &node == &Root; }
  void Build(int32_t attribute) { HasColumn(Root, attribute); }

  // The node's range [first, last) of the attribute's sorted column; {-1,
  // -1} when it has none.
  std::pair<int32_t, int32_t> RangeOf(const TNode& node, int32_t attribute) const;

 private:
  // The byte columns of the discrete attributes' category positions, by
  // slot, each [example].
  uint8_t* ByteColumn(int32_t slot) { return Bytes.data() + size_t(slot) * ColumnLength; }
  // The index of the attribute in the list, -1 when it is not in it.
  int32_t IndexOf(const TDataVar& attribute) const;
  // Whether the column of attribute i is there for the node: built when the
  // root asks for it (each from one thread only).
  bool HasColumn(const TNode& node, int32_t i);

  const TNode& Root;
  const TObjectList& Attributes;
  int32_t ClassCount = 0;
  // Whether every example of the root has a known class: the sweeps then
  // read the sorted entries themselves.
  bool ClassesKnown = true;
  size_t ColumnLength = 0;  // the dataset's examples + 1
  // Each attribute's slot among the sorted columns or the byte columns; its
  // column is built once Built[i] is set.
  std::vector<int32_t> Slot;
  std::vector<uint8_t> Built;
  // Continuous: the root's examples of known value (Known[i] of them), as
  // (value, example | class position << 24) ascending on the value, slot
  // after slot, each slot the root's size.
  // Two copies of them: a node's ranges are in the copy of its side. A
  // large node's children's are in the other, at the same places (its
  // partition reads one copy and writes the other, so that the second is
  // only touched by large nodes); a smaller node's are partitioned in place,
  // as every node's are when the second copy would take more than an eighth
  // of the machine's memory (it is then left empty).
  TLargeArray<detail::KeyedExample> Sorted[2];
  std::vector<int32_t> Known;
  TLargeArray<uint8_t> Bytes;
  TLargeArray<uint8_t> ClassOf;  // [example] the class's position, 0 unknown
  TLargeArray<double> XLog2X;    // [x] x log2 x, x = 0..the root's examples
  // The partition's scratch on the pool: each example's child, a few bits
  // each; all zero between partitions.
  TLargeArray<uint64_t> ChildBits;
  // A partition: the parent's ranges, its children's (to fill), their sizes
  // from 0 (each the sum of those before it), their count (0: nothing to
  // partition), the bits of a child's number and the marks of each example's
  // child. Split is the one the two-step partition keeps between its steps.
  struct TSplit {
    std::vector<std::pair<int32_t, int32_t>> Ranges;
    std::vector<std::vector<std::pair<int32_t, int32_t>>*> ChildRanges;
    std::vector<int32_t> Sizes;
    int32_t Children = 0;
    int32_t Bits = 1;
    uint64_t* Marks = nullptr;
    uint8_t Side = 0;     // the parent's copy
    bool Across = false;  // the children's ranges go to the other copy
  } Split;
  // StartPartition into `split`, the children marked in `marks` (all zero
  // already when `zeroed`, else cleared first).
  void Begin(const TNode& parent, platform::TWorkerPool* pool, TSplit& split, TLargeArray<uint64_t>& marks, bool zeroed);
  void PartitionColumn(int32_t attribute, TSplit& split);
};

}  // namespace varnel
