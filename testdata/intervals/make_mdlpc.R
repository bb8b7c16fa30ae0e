#!/usr/bin/Rscript
# Writes mdlpc_iris.tsv: the cut points of the four attributes of iris.arff
# (beside this script) by Fayyad and Irani's recursive minimum-description-
# length discretization (1993), written here from the published criterion as an
# independent reference for the supervised cut-point search.
#
# On an interval S of n examples sorted by value, every boundary between two
# distinct values is a candidate cut T at their midpoint, with
#   Gain(T) = Ent(S) - (n1/n Ent(S1) + n2/n Ent(S2))
# (Shannon entropies in bits of the class distributions). The cut of largest
# gain (the first among equals) is accepted when
#   Gain(T) > (log2(n - 1) + log2(3^k - 2) - k Ent(S) + k1 Ent(S1) + k2 Ent(S2)) / n
# k, k1, k2 being the numbers of classes present in S, S1 and S2; each side of
# an accepted cut is then discretized in turn. A pure interval, or one of fewer
# than two examples, is not cut.
#
# Values are rounded to single precision first, as the dataset stores them.
#
# Columns (tab-separated): attribute, then the lower bounds of its intervals
# (the smallest value, then the cut points in ascending order), separated by ",".
#
# Run:  Rscript make_mdlpc.R > mdlpc_iris.tsv

single <- function(x) {
  # Nearest single-precision number.
  readBin(writeBin(x, raw(), size = 4), "double", n = length(x), size = 4)
}

lines <- readLines("iris.arff")
header <- grep("^@ATTRIBUTE", lines, ignore.case = TRUE, value = TRUE)
names <- sub("^@ATTRIBUTE\\s+(\\S+).*$", "\\1", header, ignore.case = TRUE)
start <- grep("^@DATA", lines, ignore.case = TRUE) + 1
rows <- lines[start:length(lines)]
rows <- rows[nzchar(trimws(rows)) & !startsWith(rows, "%")]
fields <- do.call(rbind, strsplit(rows, ","))
class <- factor(trimws(fields[, ncol(fields)]))

entropy <- function(counts) {
  n <- sum(counts)
  p <- counts[counts > 0] / n
  -sum(p * log2(p))
}

cuts <- function(x, y) {
  o <- order(x, as.integer(y))
  x <- x[o]
  y <- y[o]
  levels_count <- nlevels(y)
  split <- function(lo, hi) {
    n <- hi - lo + 1
    if (n < 2) return(numeric(0))
    xs <- x[lo:hi]
    ys <- y[lo:hi]
    total <- tabulate(as.integer(ys), levels_count)
    if (max(total) == n) return(numeric(0))
    es <- entropy(total)
    left <- integer(levels_count)
    best <- -Inf
    at <- NA
    for (i in 1:(n - 1)) {
      c <- as.integer(ys[i])
      left[c] <- left[c] + 1
      if (xs[i] == xs[i + 1]) next
      right <- total - left
      g <- es - (i / n * entropy(left) + (n - i) / n * entropy(right))
      if (g > best) {
        best <- g
        at <- i
        best_left <- left
        best_right <- right
      }
    }
    if (is.na(at)) return(numeric(0))
    k <- sum(total > 0); k1 <- sum(best_left > 0); k2 <- sum(best_right > 0)
    threshold <- (log2(n - 1) + log2(3^k - 2) - k * es + k1 * entropy(best_left) +
                  k2 * entropy(best_right)) / n
    if (!(best > threshold)) return(numeric(0))
    cut <- single((xs[at] + xs[at + 1]) / 2)
    c(split(lo, lo + at - 1), cut, split(lo + at, hi))
  }
  c(x[1], split(1, length(x)))
}

for (a in seq_len(ncol(fields) - 1)) {
  x <- single(as.numeric(fields[, a]))
  bounds <- cuts(x, class)
  cat(names[a], "\t", paste(sprintf("%.9g", bounds), collapse = ","), "\n", sep = "")
}
