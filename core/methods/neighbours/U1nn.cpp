/*
 * Classifies examples by a vote among their nearest learning examples. Learning copies the
 * examples, loads their values as points and may prepare a tree or blocks; FindNeighbours then
 * fills a TListKppvDecision for one point. PrepareClassification can run these searches ahead and
 * keep the finished lists by slot, which Classify picks up instead of searching. Only Classify
 * votes, so random draws for ties follow the order of its calls and not the threads' timing. Row i
 * of Points and entry i + 1 of Examples are the same learning example throughout.
 */
#include "core/methods/neighbours/U1nn.h"

#include <cmath>

#include "core/data/model/UListeVariable.h"
#include "core/methods/neighbours/UFrmCanvasNote.h"
#include "platform/Random.h"
#include "platform/UiPort.h"

namespace varnel {

// -------------------------------------------------------------- TListKppvDecision

TListKppvDecision::TListKppvDecision(int32_t k) { SetCapacity(k); }

void TListKppvDecision::SetCapacity(int32_t k) {
  K = k < 1 ? 1 : k;
  Entries.clear();
  Entries.reserve(size_t(K));
}

// Sorting ends the heap: the nearest entry is now in front, so Offer and Farthest must not be used
// again before Clear. Distances 4, 1, 4 offered in orders 0, 1, 2 come out as orders 1, 2, 0.
void TListKppvDecision::Finish() {
  std::sort_heap(Entries.begin(), Entries.end(), Farther);
  Neighbours.SetSize(int32_t(Entries.size()));
  for (size_t i = 0; i < Entries.size(); ++i) Neighbours.Put(int32_t(i) + 1, Entries[i].Example);
}

// Copies without sorting and leaves the capacity alone, so the entries must already be in finished
// order.
void TListKppvDecision::Assign(const TKppvExample* entries, int32_t count) {
  Entries.assign(entries, entries + count);
  Neighbours.SetSize(count);
  for (int32_t i = 0; i < count; ++i) Neighbours.Put(i + 1, entries[i].Example);
}

TModalite* TListKppvDecision::Decide(const TDataVar& classAttribute) {
  const int32_t k = classAttribute.Categories->Count();
  if (Votes.K != k) Votes.SetSize(k);
  Votes.CountExamples(Neighbours, classAttribute);
  // Below any count, so the first class is taken without a draw, even with 0 votes.
  double best = -1e38;
  Chosen = 0;
  for (int32_t j = 1; j <= k; ++j) {
    const double v = Votes.GetValue(j);
    // A random number is drawn only on a tie. With three tied classes the last is chosen with
    // probability 1/2, the other two with 1/4 each.
    if (v > best || (v == best && platform::RandomUniform() < 0.5)) {
      Chosen = j;
      best = v;
    }
  }
  return Chosen > 0 ? classAttribute.Categories->GetModalite(Chosen - 1) : nullptr;
}

// ---------------------------------------------------------------------- T1NN

T1NN::T1NN(const TLearningArgs& args) : TLearning(args) {
  if (!ClassAttribute) throw ELearningError("The learner has no class attribute");
  K = args.Store ? TSettingsReader(*args.Store, args.Section).Integer(KnnNeighbours) : KnnNeighbours.FallbackInteger();
  if (K < 1) K = 1;
  // Decision's capacity and the K places per slot of the batch must agree, since Classify copies a
  // slot into Decision.
  Decision.SetCapacity(K);
}

void T1NN::CreateResultForm() { ResultForm = std::make_shared<TFrmCanvasNote>(); }

void T1NN::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  // Neighbours found ahead refer to the previous learning examples, so they go before those are
  // replaced.
  EndClassification();
  Tree.Clear();
  Panels.Clear();
  Examples = std::make_unique<TListeIndividus>();
  Examples->CopyFrom(examples);
  if (Attributes)
    Points.Load(*Attributes, *Examples);
  else
    Points.Clear();
  if (Search != TNeighbourSearch::BruteForce && TNeighbourTree::Suits(Points)) {
    // Tree and Panels were both cleared above, so at most one of them is built;
    // PrepareClassification relies on this when it tests Panels.Built().
    const bool tree = Search == TNeighbourSearch::KdTree ||
                      (Search == TNeighbourSearch::Automatic && NeighbourTreePays(Points.Count(), Points.Dimension()));
    if (tree)
      Tree.Build(Points);
    else
      Panels.Build(Points);
  }
  if (auto* note = dynamic_cast<TFrmCanvasNote*>(ResultForm.get())) {
    note->WriteText(50, 50, std::to_string(Examples->Size()) + SExamplesToLearn);
    platform::Port().ProcessMessages();
  }
}

namespace {

// Whether a point has no unknown nor infinite value.
bool AllFinite(const float* point, int32_t p) {
  for (int32_t j = 0; j < p; ++j)
    if (!std::isfinite(point[j])) return false;
  return true;
}

}  // namespace

void T1NN::FindNeighbours(const float* point, bool incomplete, TListKppvDecision& decision) const {
  decision.Clear();
  const int32_t n = Points.Count(), p = Points.Dimension();
  if (Search != TNeighbourSearch::BruteForce && Tree.Built() && !incomplete && AllFinite(point, p)) {
    // Every learning example up to the k-th distance, in learning order.
    thread_local std::vector<TNeighbourCandidate> found;
    Tree.Search(point, decision.Capacity(), found);
    // The row serves as the order, as in the full loop below, so ties resolve alike on both paths:
    // with k = 1 and rows 3 and 8 equally near, row 8 replaces row 3.
    for (const TNeighbourCandidate& c : found) decision.Offer(Examples->Get(c.Row + 1), c.Distance, c.Row);
    decision.Finish();
    return;
  }
  // The whole sum for every example: a loop the compiler vectorises beats
  // leaving it early past the farthest kept distance.
  for (int32_t i = 0; i < n; ++i)
    decision.Offer(Examples->Get(i + 1), SquaredDistance(Points.Row(i), Points.Incomplete(i), point, incomplete, p), i);
  decision.Finish();
}

void T1NN::PrepareClassification(const TObjectList& attributes, const TListeIndividus& examples) {
  EndClassification();
  const int32_t threads = platform::RunThreadCount();
  // With one thread and no blocks there is nothing to gain, and Classify searches by itself. A
  // different attribute count is also passed over here; Classify raises the error.
  if ((threads <= 1 && !Panels.Built()) || !Examples || Examples->Size() == 0 ||
      attributes.Count() != Points.Dimension())
    return;
  // The examples every column holds, each once.
  const int32_t p = Points.Dimension();
  int32_t rows = INT32_MAX;
  for (int32_t j = 0; j < p; ++j) rows = std::min(rows, attributes.GetAs<TDataVar>(j)->Count());
  int32_t last = 0;
  for (const int32_t e : examples)
    if (e >= 1 && e <= rows) last = std::max(last, e);
  if (last == 0) return;
  // Indexed by example number, hence the extra place for 0. If the columns hold 10 examples and
  // the list is 7, 3, 7, 12, last is 7, slot 0 goes to example 7 and slot 1 to example 3; 12 is
  // left out.
  BatchSlot.assign(size_t(last) + 1, -1);
  std::vector<int32_t> order;
  for (const int32_t e : examples)
    if (e >= 1 && e <= rows && BatchSlot[size_t(e)] < 0) {
      BatchSlot[size_t(e)] = int32_t(order.size());
      order.push_back(e);
    }
  // Their values, read here: the columns are read by this thread only. With
  // the scan's blocks, the complete examples come first, in their order, the
  // others after them.
  const auto m = int32_t(order.size());
  std::vector<float> values(size_t(m) * size_t(p));
  std::vector<uint8_t> incomplete(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i)
    incomplete[size_t(i)] =
        TNeighbourPoints::ReadRow(attributes, order[size_t(i)], values.data() + size_t(i) * size_t(p));
  // Stays 0 without blocks, so that every example goes to the one-by-one chunks.
  int32_t complete = 0;
  if (Panels.Built()) {
    // Infinite values are measured one by one too.
    const auto scanned = [&](int32_t i) {
      return !incomplete[size_t(i)] && AllFinite(values.data() + size_t(i) * size_t(p), p);
    };
    std::vector<int32_t> position(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i)
      if (scanned(i)) position[size_t(i)] = complete++;
    // Of five examples with only the second unfit for the scan, the positions are 0, 4, 1, 2, 3.
    // Values, flags and BatchSlot must all move together, or Classify would read another example's
    // neighbours.
    for (int32_t i = 0, other = complete; i < m; ++i)
      if (!scanned(i)) position[size_t(i)] = other++;
    std::vector<float> sorted(values.size());
    std::vector<uint8_t> flags(incomplete.size());
    for (int32_t i = 0; i < m; ++i) {
      std::copy_n(values.data() + size_t(i) * size_t(p), p, sorted.data() + size_t(position[size_t(i)]) * size_t(p));
      flags[size_t(position[size_t(i)])] = incomplete[size_t(i)];
      BatchSlot[size_t(order[size_t(i)])] = position[size_t(i)];
    }
    values.swap(sorted);
    incomplete.swap(flags);
  }

  BatchEntries.assign(size_t(m) * size_t(K), TKppvExample{});
  BatchCount.assign(size_t(m), 0);
  // Each job writes only the slots of its own examples, so no lock is needed. The count is kept
  // because fewer than K neighbours may exist.
  const auto keep = [&](int32_t i, const TListKppvDecision& decision) {
    TKppvExample* slot = BatchEntries.data() + size_t(i) * size_t(K);
    for (int32_t j = 0; j < decision.Count(); ++j) slot[j] = decision.Get(j);
    BatchCount[size_t(i)] = decision.Count();
  };
  // Jobs: blocks of complete examples for the scan, then chunks of
  // consecutive examples searched one by one, several per thread so that
  // they even out.
  constexpr int32_t kBlock = 64;
  // 130 complete examples make 3 blocks, of 64, 64 and 2. Chunks never outnumber the remaining
  // examples, so none is empty, and with no remainder there are no chunks to divide by.
  const int32_t blocks = (complete + kBlock - 1) / kBlock, rest = m - complete;
  const int32_t chunks = std::min(rest, std::max(threads, 1) * 8);
  const auto job = [&](int32_t c) {
    if (c < blocks) {
      const int32_t first = c * kBlock, count = std::min(kBlock, complete - first);
      const std::unique_ptr<TListKppvDecision[]> decisions(new TListKppvDecision[size_t(count)]);
      // The array's lists start with the default capacity of 1.
      for (int32_t t = 0; t < count; ++t) decisions[size_t(t)].SetCapacity(K);
      Panels.Search(values.data() + size_t(first) * size_t(p), count, *Examples, decisions.get());
      for (int32_t t = 0; t < count; ++t) keep(first + t, decisions[size_t(t)]);
      return;
    }
    c -= blocks;
    TListKppvDecision decision(K);
    // The 64-bit product avoids overflow, and each chunk ends where the next begins: 100 examples
    // in 32 chunks start at 0, 3, 6, 9, 12.
    const int32_t first = complete + int32_t(int64_t(rest) * c / chunks),
                  end = complete + int32_t(int64_t(rest) * (c + 1) / chunks);
    for (int32_t i = first; i < end; ++i) {
      FindNeighbours(values.data() + size_t(i) * size_t(p), incomplete[size_t(i)] != 0, decision);
      keep(i, decision);
    }
  };
  if (threads > 1) {
    // The pool outlives the batch and is rebuilt only when the thread count changes. The jobs
    // refer to this method's locals, so Run has to return only after they have all ended.
    if (!Pool || Pool->ThreadCount() != threads) Pool = std::make_unique<platform::TWorkerPool>(threads, true);
    Pool->Run(blocks + chunks, job);
  } else {
    for (int32_t c = 0; c < blocks + chunks; ++c) job(c);
  }
  FSearchThreads = threads;
  // Set last, once every slot is filled. Only the address is kept, so the list must stay alive and
  // unchanged until EndClassification.
  BatchAttributes = &attributes;
}

void T1NN::EndClassification() {
  BatchAttributes = nullptr;
  FSearchThreads = 0;
  BatchSlot.clear();
  BatchEntries.clear();
  BatchCount.clear();
}

void T1NN::Classify(const TObjectList& attributes, int32_t example, TModalite*& prediction, TVecteur& distribution,
                    double& confidence) {
  const int32_t k = ClassAttribute->Categories->Count();
  if (distribution.K != k) distribution.SetSize(k);
  distribution.Clear();
  prediction = nullptr;
  confidence = 0;
  if (!Examples || Examples->Size() == 0) return;

  if (attributes.Count() != Points.Dimension()) throw ELearningError(SKnnOtherAttributes);
  // Compares addresses, not contents: an equal list at another address, or an example without a
  // slot, is searched for directly with the same result.
  if (&attributes == BatchAttributes && example >= 0 && size_t(example) < BatchSlot.size() &&
      BatchSlot[size_t(example)] >= 0) {
    const int32_t slot = BatchSlot[size_t(example)];
    Decision.Assign(BatchEntries.data() + size_t(slot) * size_t(K), BatchCount[size_t(slot)]);
  } else {
    Scratch.resize(size_t(Points.Dimension()));
    const bool incomplete = TNeighbourPoints::ReadRow(attributes, example, Scratch.data());
    FindNeighbours(Scratch.data(), incomplete, Decision);
  }
  prediction = Decision.Decide(*ClassAttribute);

  // Cell 0 of the votes serves as their total. Votes of 2 and 1 give shares 2/3 and 1/3; with a
  // total of 0 the shares stay 0, and so does the confidence, although Decide may still have named
  // a class.
  const float votes = Decision.Votes.GetValue(0);
  if (votes > 0)
    for (int32_t c = 1; c <= k; ++c) distribution.SetValue(c, Decision.Votes.GetValue(c) / votes);
  distribution.SetValue(0, 1.0f);
  confidence = Decision.Chosen > 0 ? distribution.GetValue(Decision.Chosen) : 0.0;
}

}  // namespace varnel
