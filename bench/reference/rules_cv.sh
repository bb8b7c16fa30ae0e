#!/bin/sh
# 10-fold cross-validation error of the rule learners and decision lists
# (varnel-bench learn --cv 10 --stratified) beside Weka's JRip, PART and J48
# (Debian's weka package, run by hand), on the public datasets. Weka's
# figures are for the order of magnitude only.
#   bench/reference/rules_cv.sh BUILD_DIR DATA_DIR
# prints one line per dataset: the five learners' errors, then Weka's.
set -eu
bench=${1:-build}/bench/varnel-bench
data=${2:-/work/shared/data}
weka=/usr/share/java/weka.jar
methods="TRuleInductionCN2 TImprovedRuleInductionCN2 TC45Rules TDecisionListCN2 TDecisionListIREP"
printf '%-15s' dataset
for m in $methods; do printf ' %-10s' "$(echo "$m" | sed 's/^T//' | cut -c1-10)"; done
printf ' %-10s %-10s %-10s\n' JRip PART J48
for f in vote breast-cancer credit-g soybean iris; do
  file=$data/$f.arff
  # The class is the last attribute.
  class=$(grep -i '^@attribute' "$file" | tail -1 | awk '{print $2}' | tr -d "'")
  printf '%-15s' "$f"
  for m in $methods; do
    e=$("$bench" learn "$file" --class "$class" --method "$m" --cv 10 --stratified --seed 1 | awk '/^cv_error/ {print $2}')
    printf ' %-10.4f' "$e"
  done
  for w in weka.classifiers.rules.JRip weka.classifiers.rules.PART weka.classifiers.trees.J48; do
    e=$(java -cp "$weka" "$w" -t "$file" -x 10 -s 1 -o 2>/dev/null |
        awk '/Stratified cross-validation/ {cv=1} cv && /Incorrectly Classified Instances/ {print $(NF-1) / 100; exit}')
    printf ' %-10.4f' "$e"
  done
  printf '\n'
done
