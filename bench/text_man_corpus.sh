#!/bin/sh
# Builds a corpus of real texts for text categorisation from the manual pages
# that Debian installs: N pages (200 by default) of each of sections 2 (system
# calls), 5 (file formats) and 8 (administration commands), their troff
# requests and escapes stripped, each a ".tlf" text tagged with its section.
# Then learns 100 chi-square-selected word terms and prints the 10-fold
# cross-validation error of naive Bayes and C4.5 beside the majority rule.
#   bench/text_man_corpus.sh OUTFOLDER [N]
# Not part of CI: the pages present differ from machine to machine.
set -eu
out="$1"; per="${2:-200}"
bench="$(dirname "$0")/../build/bench/varnel-bench"
stop="$(dirname "$0")/../apps/workbench/stopwords.txt"
rm -rf "$out"; mkdir -p "$out/texts"
printf 'section2\r\nsection5\r\nsection8\r\n' > "$out/texts/categories.txt"
for s in 2 5 8; do
  ls /usr/share/man/man$s/*.gz | sort | head -n "$per" | while read -r f; do
    name=$(basename "$f" .gz | tr -c 'A-Za-z0-9._\n-' '_')
    {
      printf '<TOPICS><D>section%s</D></TOPICS>\r\n' "$s"
      zcat "$f" | grep -v '^\.\(so\|\\"\)' | sed -e 's/^\.[A-Za-z]* *//' -e 's/\\f[BIRP]//g' -e 's/\\[-(][a-z]*//g' -e 's/\\//g'
    } > "$out/texts/man$s-$name.tlf"
  done
done
echo "texts: $(ls "$out/texts"/*.tlf | wc -l)"
"$bench" text "$out/texts" --classes "S2 = OR ( section2 )" --classes "S5 = OR ( section5 )" \
  --classes "S8 = OR ( section8 )" --criterion 2 --terms 100 --min-df 5 --stem --stopwords "$stop" \
  "$out/terms.fvm" | head -5
total=$(ls "$out/texts"/*.tlf | wc -l)
largest=$(for s in 2 5 8; do ls "$out/texts"/man$s-*.tlf | wc -l; done | sort -n | tail -n 1)
echo "majority rule: cv_error $(echo "scale=4; 1 - $largest / $total" | bc)"
for m in TNaiveBayes TArbreDecisionC45; do
  printf '%s: ' "$m"
  "$bench" learn "$out/terms.fvm" --class Class --method "$m" --cv 10 --seed 1 | grep '^cv_error'
done
