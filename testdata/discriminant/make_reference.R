#!/usr/bin/env Rscript
# Reference posterior probabilities and predictions of the discriminant
# analyses, computed once with R's MASS (Debian r-cran-mass) and committed as
# reference.csv; the tests compare the learners with them. Run from this
# folder:   Rscript make_reference.R
#
# The learners read the datasets as 32-bit floats, and the linear analysis
# rounds every value to 7 decimal places (halves to even) before its sums
# (it classifies the values as read): the same values are given to R. Linear: MASS::lda (within-class covariance
# divided by N - K, K the classes that have examples), priors the class
# distribution ("class") or equal ("equal"; not on glass, one of whose classes
# has no example and would get a prior). Quadratic: MASS::qda with
# method = "mle", whose class covariances are divided by the class's count as
# the learner's are (qda refuses glass: some classes have fewer examples than
# attributes). Lines: dataset, method, priors, example number, predicted
# class position, class position, posterior probability (positions in the
# order the program's reader gives the classes: their first appearance in the
# data, a declared class without examples having none).
suppressMessages({
  library(MASS)
  library(foreign)
})

float32 <- function(x) readBin(writeBin(as.numeric(x), raw(), size = 4), "double", size = 4, n = length(x))
round7 <- function(x) round(x * 1e7) / 1e7  # nearest, halves to even

files <- c(iris = "../intervals/iris.arff", glass = "../regression/glass.arff",
           diabetes = "../regression/diabetes.arff")
out <- character()
emit <- function(name, method, priors, posterior, levels) {
  positions <- match(colnames(posterior), levels)
  predicted <- positions[max.col(posterior, ties.method = "first")]
  for (e in seq_len(nrow(posterior)))
    out <<- c(out, sprintf("%s,%s,%s,%d,%d,%d,%.12g", name, method, priors, e, predicted[e], positions,
                           posterior[e, ]))
}

for (name in names(files)) {
  d <- read.arff(files[[name]])
  # the class's categories in order of first appearance (read.arff sorts them)
  y <- factor(as.character(d[[ncol(d)]]), levels = unique(as.character(d[[ncol(d)]])))
  x <- as.matrix(as.data.frame(lapply(d[-ncol(d)], float32)))
  present <- droplevels(y)
  for (priors in if (name == "glass") "class" else c("class", "equal")) {
    prior <- if (priors == "class") as.vector(table(present)) / length(present) else
      rep(1 / nlevels(present), nlevels(present))
    xl <- round7(x)
    fit <- lda(xl, grouping = present, prior = prior)
    emit(name, "lda", priors, predict(fit, x)$posterior, levels(y))
    if (name != "glass") {
      fit <- qda(x, grouping = present, prior = prior, method = "mle")
      emit(name, "qda", priors, predict(fit, x)$posterior, levels(y))
    }
  }
}
writeLines(c("dataset,method,priors,example,predicted,class,posterior", out), "reference.csv")
