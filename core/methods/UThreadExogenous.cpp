/*
 * Searches a tree node's splits in parallel, one job per attribute. AddJob creates each candidate
 * and fixes its result slot on the calling thread; Run then passes the whole queue to the pool,
 * whose workers call Execute. A failed build stays in its job, where FirstFailure finds it after
 * Run, so the pool raises only what escapes a job or a thread that cannot start.
 */
#include "core/methods/UThreadExogenous.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/report/UToolTraceLog.h"
#include "core/methods/UCalcDescriptionNode.h"

namespace varnel {

namespace {

int32_t ReadProcessorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? int32_t(std::min(n, 4096u)) : 1;
}

// Read once, at module start-up.
const int32_t GProcessorCount = ReadProcessorCount();

}  // namespace

// The constant is still zero when another module's initialiser runs before this one's, which is
// what the test detects.
int32_t ProcessorCount() {
  // Callers during static initialisation of other modules read it directly.
  return GProcessorCount > 0 ? GProcessorCount : ReadProcessorCount();
}

// -------------------------------------------------------------------- TWorkerPool

void TWorkerPool::Run(int32_t jobCount, const std::function<void(int32_t)>& job, const char* where) {
  FNextJob.store(0);
  FStarted = 0;
  FErrorJob = -1;
  FError = nullptr;
  const auto work = [this, jobCount, &job] {
    // fetch_add returns the old value, so no number is taken twice. With 3 jobs and 2 workers, 0,
    // 1 and 2 are run, and the final draws of 3 and 4 end the loops.
    for (int32_t j = FNextJob.fetch_add(1, std::memory_order_relaxed); j < jobCount;
         j = FNextJob.fetch_add(1, std::memory_order_relaxed)) {
      try {
        job(j);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(FErrorLock);
        // Keeps the lowest failing number whatever the timing: if job 5 fails and then job 2, job
        // 2's error replaces it.
        if (FErrorJob < 0 || j < FErrorJob) {
          FErrorJob = j;
          FError = std::current_exception();
        }
      }
    }
  };
  // No more threads than jobs; with no jobs, none starts and the run returns at once.
  const int32_t wanted = std::min(FThreadCount, jobCount);
  std::vector<std::thread> workers;
  workers.reserve(size_t(std::max(wanted, 0)));
  std::string failure;
  for (int32_t i = 0; i < wanted; ++i) {
    try {
      workers.emplace_back(work);
      ++FStarted;
    } catch (const std::system_error& e) {
      failure = e.what();
      break;
    }
  }
  // No worker outlives the run: the started ones take every job left.
  for (std::thread& worker : workers) worker.join();
  // Checked after the joins, since destroying a joinable thread ends the program. A start failure
  // takes precedence over a job's error.
  if (!failure.empty()) {
    Trace(std::string("[ERROR] ") + where + " :: thread.startComputation = " + failure);
    throw EVarnelError(failure);
  }
  if (FError) std::rethrow_exception(FError);
}

// -------------------------------------------------------- TThreadManageExogenous

TThreadManageExogenous::TThreadManageExogenous(int32_t threadCount) : FPool(threadCount) {}

TThreadManageExogenous::~TThreadManageExogenous() = default;

void TThreadManageExogenous::AddJob(TNode& node, int32_t index, TDataVar& attribute) {
  TExogenous job;
  job.Node = &node;
  job.Attribute = &attribute;
  job.AttributeIndex = index;
  TCandidateAttribute& candidates = node.Candidates;
  job.Candidate = candidates.AddNew(node.CandidateClass(attribute, node));
  // Add stored the goodness at position AddedCount; the job overwrites it.
  if (candidates.GoodnessColumn && candidates.AddedCount <= candidates.GoodnessColumn->Count())
    job.ResultSlot = candidates.GoodnessColumn->Values() + candidates.AddedCount;
  FJobs.push_back(job);
}

void TThreadManageExogenous::Execute(TExogenous& job) {
  TNode& node = *job.Node;
  TAttributeChildNode& candidate = *job.Candidate;
  try {
    if (job.Attribute->IsDiscrete())
      node.CreateChildDiscrete(*job.Attribute, candidate);
    else
      node.CreateChildContinuous(*job.Attribute, candidate, node.CutCriterion);
  } catch (const std::exception& e) {
    Trace("[ERROR during computation for \"" + job.Attribute->Name + "\"] TThreadExogenous.execute - Calculs = " +
          e.what());
    // Kept instead of rethrown, so the worker goes on to the remaining attributes.
    job.Error = std::current_exception();
  } catch (...) {
    job.Error = std::current_exception();
  }
  // A candidate whose building failed is never a split.
  if (job.Error) candidate.Accepted = 0;
  // Each job has its own slot, so no lock is needed; a failed job stores its goodness too.
  if (job.ResultSlot) *job.ResultSlot = float(candidate.Goodness);
}

void TThreadManageExogenous::Run() {
  FPool.Run(int32_t(FJobs.size()), [this](int32_t j) { Execute(FJobs[size_t(j)]); }, "TNode.ThreadAttributes");
}

const TExogenous* TThreadManageExogenous::FirstFailure() const {
  // Scans in queue order, so the result does not depend on which job failed first in time.
  for (const TExogenous& job : FJobs)
    if (job.Error) return &job;
  return nullptr;
}

}  // namespace varnel
