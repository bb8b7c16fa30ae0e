#!/bin/bash
# The project beside its peers on the same data, on this machine, in one run:
# each line gives our time, the peer's and the ratio ours/peer (below 1: we
# are faster). Peers are Debian's packages: /usr/bin/python3 with scikit-learn
# and numpy, R (Rscript) and Weka (java -cp /usr/share/java/weka.jar); a peer
# that is not installed is skipped and said so. Not part of CI: the machine's
# load changes every figure, so compare ratios taken side by side, never
# times taken on different runs.
#   bench/scripts/peers.sh [BUILD_DIR] [N]
# N examples (default 1,000,000) for the trees, naive Bayes, the native file
# and least squares; N/10 for the cross-validations and k-NN's learning
# examples (N/100 tested, at 5 to 100 attributes); Weka's J48 only when N is
# at most 200,000 (it takes minutes beyond). Times: the learning alone on both
# sides (data already in memory), as each program reports it or as Python's
# clock measures around fit/solve; the native load against reading the file's
# bytes (cat to /dev/null); naive Bayes's and k-NN's predictions (the driver's
# test_ms, with k-NN's learn_ms: its kd-tree) against the peer's predict
# (with its fit for k-NN). The load, the reading and the two ChAID learnings
# are the fastest of three runs each: their times swing with how quickly the
# system hands out fresh memory, which a single run mistakes for the code's.
set -euo pipefail

BUILD=${1:-build}
N=${2:-1000000}
BENCH=$BUILD/bench/varnel-bench
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
WEKA=/usr/share/java/weka.jar
WORK=$(mktemp -d /tmp/varnel-peers.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
[ -x "$BENCH" ] || { echo "no $BENCH: build the target varnel-bench first" >&2; exit 1; }

have_sklearn=0; $PY -c "import sklearn, numpy" 2>/dev/null && have_sklearn=1
have_numpy=0; $PY -c "import numpy" 2>/dev/null && have_numpy=1
have_r=0; command -v Rscript >/dev/null && have_r=1
have_weka=0; [ -f "$WEKA" ] && command -v java >/dev/null && have_weka=1
[ $have_numpy = 1 ] || { echo "the data sets are written by numpy: /usr/bin/python3 has none" >&2; exit 1; }
[ $have_sklearn = 1 ] || echo "skipped: scikit-learn (not installed for $PY)"
[ $have_r = 1 ] || echo "skipped: R (no Rscript)"
[ $have_weka = 1 ] || echo "skipped: Weka (no $WEKA or no java)"

field() { sed -n "s/^$1 //p" | head -1; }
ratio() { awk -v a="$2" -v b="$3" -v l="$1" 'BEGIN { printf "%-44s ours %10.1f ms  peer %10.1f ms  ratio %.2f\n", l, a, b, a / b }'; }
ms_now() { date +%s%N; }
# fastest3 CMD...: the smallest of the numbers three runs of CMD print.
fastest3() { for _ in 1 2 3; do "$@"; done | sort -g | head -1; }

echo "data: $N examples; work folder $WORK"
$PY "$HERE/make_peer_set.py" "$WORK/mixed.arff" "$N"
$PY "$HERE/make_peer_set.py" "$WORK/discrete.arff" "$N" --discrete
$PY "$HERE/make_peer_set.py" "$WORK/wide.arff" "$N" --wide
$PY "$HERE/make_peer_set.py" "$WORK/small.arff" "$((N / 10))"
for f in mixed discrete wide small; do "$BENCH" convert "$WORK/$f.arff" "$WORK/$f.fvm" >/dev/null; done

# ---- C4.5 and improved C4.5 against scikit-learn's entropy tree
if [ $have_sklearn = 1 ]; then
  sk=$($PY -c "
import time, numpy as np
from sklearn.tree import DecisionTreeClassifier
d = np.load('$WORK/mixed.npz'); t = time.perf_counter()
DecisionTreeClassifier(criterion='entropy', random_state=0).fit(d['X'], d['y'])
print((time.perf_counter() - t) * 1000)")
  for m in TArbreDecisionC45 TArbreDecisionC45Improved; do
    ours=$("$BENCH" learn "$WORK/mixed.fvm" --class class --method $m | field learn_ms)
    ratio "$m vs sklearn entropy tree" "$ours" "$sk"
  done
fi
if [ $have_weka = 1 ] && [ "$N" -le 200000 ]; then
  j48=$(java -Xmx8g -cp $WEKA weka.classifiers.trees.J48 -t "$WORK/mixed.arff" -no-cv 2>&1 |
        sed -n 's/^Time taken to build model: \([0-9.]*\) seconds/\1/p')
  ours=$("$BENCH" learn "$WORK/mixed.fvm" --class class --method TArbreDecisionC45 | field learn_ms)
  ratio "TArbreDecisionC45 vs Weka J48" "$ours" "$(awk -v s="$j48" 'BEGIN { print s * 1000 }')"
else
  echo "skipped: Weka J48 (N above 200,000 or no Weka)"
fi

# ---- naive Bayes on discrete attributes
ours=$("$BENCH" learn "$WORK/discrete.fvm" --class class --method TNaiveBayes | field learn_ms)
if [ $have_weka = 1 ]; then
  nb=$(java -Xmx8g -cp $WEKA weka.classifiers.bayes.NaiveBayes -t "$WORK/discrete.arff" -no-cv 2>&1 |
       sed -n 's/^Time taken to build model: \([0-9.]*\) seconds/\1/p')
  ratio "TNaiveBayes vs Weka NaiveBayes" "$ours" "$(awk -v s="$nb" 'BEGIN { print s * 1000 }')"
fi
if [ $have_sklearn = 1 ]; then
  sk=$($PY -c "
import time, numpy as np
from sklearn.naive_bayes import CategoricalNB
d = np.load('$WORK/discrete.npz'); X = d['X'].astype(np.int64) - 1; t = time.perf_counter()
CategoricalNB().fit(X, d['y'])
print((time.perf_counter() - t) * 1000)")
  ratio "TNaiveBayes vs sklearn CategoricalNB" "$ours" "$sk"
fi

# ---- naive Bayes classifying its N learning examples (the test alone)
if [ $have_sklearn = 1 ]; then
  ours=$("$BENCH" learn "$WORK/discrete.fvm" --class class --method TNaiveBayes --time-test | field test_ms)
  sk=$($PY -c "
import time, numpy as np
from sklearn.naive_bayes import CategoricalNB
d = np.load('$WORK/discrete.npz'); X = d['X'].astype(np.int64) - 1; m = CategoricalNB().fit(X, d['y'])
t = time.perf_counter(); m.predict(X)
print((time.perf_counter() - t) * 1000)")
  ratio "TNaiveBayes prediction vs sklearn CategoricalNB" "$ours" "$sk"
fi

# ---- k-NN (k = 5): N/10 learning examples x D continuous attributes, N/100
# tested, for D = 5, 10, 20, 50 and 100; the learning (our kd-tree's or
# blocks' build) and the test on both sides, ours on every processor
# (--threads), scikit-learn's kd-tree on one job and its brute force on all.
# KNN_ROUNDS rounds (default 5) alternate ours and the peers' runs, so that
# the load weighs on all alike; each line gives the fastest and the median
# of the rounds and the ratio of the medians. A kd-tree run ten times slower
# than the brute force is not the faster peer: it runs once only.
if [ $have_sklearn = 1 ]; then
  rounds=${KNN_ROUNDS:-5}
  cores=$(nproc)
  [ "$cores" -gt 16 ] && cores=16
  # fastest and median of the numbers on standard input
  summary() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f\n", v[1], m }'; }
  for dim in 5 10 20 50 100; do
    $PY "$HERE/make_knn_set.py" "$WORK/knn" "$((N / 10))" "$dim"
    for f in knn_learn knn_test; do "$BENCH" convert "$WORK/$f.arff" "$WORK/$f.fvm" >/dev/null; done
    ours_ms() {
      local out
      out=$("$BENCH" learn "$WORK/knn_learn.fvm" --class class --method T1NN --set k=5 --threads "$cores" \
            --test "$WORK/knn_test.fvm" --time-test)
      awk -v a="$(echo "$out" | field learn_ms)" -v b="$(echo "$out" | field test_ms)" 'BEGIN { print a + b }'
    }
    peer_ms() { $PY -c "
import time, numpy as np
from sklearn.neighbors import KNeighborsClassifier
d = np.load('$WORK/knn.npz'); t = time.perf_counter()
KNeighborsClassifier(n_neighbors=5, algorithm='$1', n_jobs=$2).fit(d['Xl'], d['yl']).predict(d['Xt'])
print((time.perf_counter() - t) * 1000)"; }
    : >"$WORK/ours" ; : >"$WORK/kd" ; : >"$WORK/brute"
    kd_once=0
    for round in $(seq "$rounds"); do
      ours_ms >>"$WORK/ours"
      [ $kd_once = 1 ] || peer_ms kd_tree 1 >>"$WORK/kd"
      peer_ms brute -1 >>"$WORK/brute"
      if [ "$round" = 1 ]; then
        kd_once=$(awk -v k="$(cat "$WORK/kd")" -v b="$(cat "$WORK/brute")" 'BEGIN { print (k > 10 * b) ? 1 : 0 }')
      fi
    done
    read -r of om <<<"$(summary <"$WORK/ours")"
    read -r kf km <<<"$(summary <"$WORK/kd")"
    read -r bf bm <<<"$(summary <"$WORK/brute")"
    printf "T1NN k=5, %3d attributes: ours %9.1f / %9.1f ms  sklearn kd-tree 1 job %9.1f / %9.1f ms (%d runs)  brute force %d cores %9.1f / %9.1f ms  (fastest / median)  ratio to the faster peer %.2f\n" \
      "$dim" "$of" "$om" "$kf" "$km" "$(wc -l <"$WORK/kd")" "$cores" "$bf" "$bm" \
      "$(awk -v o="$om" -v k="$km" -v b="$bm" 'BEGIN { p = k < b ? k : b; print o / p }')"
  done
  echo "load: $(uptime)"
fi

# ---- the native plain file against reading its bytes
cat "$WORK/mixed.fvm" >/dev/null
read_ms() { local start end; start=$(ms_now); cat "$WORK/mixed.fvm" >/dev/null; end=$(ms_now); awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) / 1e6 }'; }
load_ms() { "$BENCH" load "$WORK/mixed.fvm" | field load_ms; }
ratio "load .fvm vs reading its bytes (cat)" "$(fastest3 load_ms)" "$(fastest3 read_ms)"

# ---- least squares on N x 10
$PY "$HERE/make_ols_set.py" "$WORK/ols.arff" "$N"
"$BENCH" convert "$WORK/ols.arff" "$WORK/ols.fvm" >/dev/null
xs=x1,x2,x3,x4,x5,x6,x7,x8,x9,x10
# OLS_RUNS runs of each (default 10), alternating, so that both meet the same
# load; the medians are compared, with the load average before and after.
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ols_runs=${OLS_RUNS:-10}
echo "least squares: $ols_runs alternating runs, load $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$WORK/ours.ms"; : >"$WORK/numpy.ms"
for _ in $(seq "$ols_runs"); do
  "$BENCH" ols "$WORK/ols.fvm" --y y --x $xs | field ols_ms >>"$WORK/ours.ms"
  $PY -c "
import time, numpy as np
d = np.load('$WORK/ols.npz'); X = np.column_stack([d['X'].astype(np.float64), np.ones(len(d['y']))]); y = d['y'].astype(np.float64)
t = time.perf_counter(); b = np.linalg.solve(X.T @ X, X.T @ y)
print((time.perf_counter() - t) * 1000)" >>"$WORK/numpy.ms"
done
paste "$WORK/ours.ms" "$WORK/numpy.ms" | awk '{ printf "  run %2d: ours %8.1f ms  numpy %8.1f ms  ratio %.2f\n", NR, $1, $2, $1 / $2 }'
echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
ours=$(median <"$WORK/ours.ms")
npy=$(median <"$WORK/numpy.ms")
ratio "least squares vs numpy normal equations (medians)" "$ours" "$npy"
if [ $have_r = 1 ]; then
  r=$(Rscript -e "suppressMessages({d <- read.csv(pipe(\"$PY -c 'import numpy as np,sys; d=np.load(\\\"$WORK/ols.npz\\\"); np.savetxt(sys.stdout, np.column_stack([d[\\\"y\\\"], d[\\\"X\\\"]]), delimiter=\\\",\\\", fmt=\\\"%.9g\\\")'\"), header=FALSE)})
    t <- system.time(lm(V1 ~ ., data = d))[['elapsed']]; cat(t * 1000, '\n')")
  ratio "least squares vs R lm" "$ours" "$r"
fi

# ---- the multithreaded ChAID, 8 threads against 1 (same program)
chaid_ms() { "$BENCH" learn "$WORK/wide.fvm" --class class --method TArbreDecisionMultithreadChAID --threads "$1" | field learn_ms; }
one=$(fastest3 chaid_ms 1)
eight=$(fastest3 chaid_ms 8)
ratio "multithreaded ChAID 8 threads vs 1 (speed-up 1/ratio)" "$eight" "$one"

# ---- 10-fold cross-validation of C4.5 on N/10 examples
if [ $have_sklearn = 1 ]; then
  ours=$("$BENCH" learn "$WORK/small.fvm" --class class --method TArbreDecisionC45 --cv 10 --seed 1 | field cv_ms)
  sk=$($PY -c "
import time, numpy as np
from sklearn.model_selection import cross_val_score, KFold
from sklearn.tree import DecisionTreeClassifier
d = np.load('$WORK/small.npz'); t = time.perf_counter()
cross_val_score(DecisionTreeClassifier(criterion='entropy', random_state=0), d['X'], d['y'], cv=KFold(10, shuffle=True, random_state=1))
print((time.perf_counter() - t) * 1000)")
  ratio "C4.5 10-fold CV vs sklearn cross_val_score" "$ours" "$sk"
fi
