#!/usr/bin/Rscript
# Writes chi2.tsv: Pearson chi-square statistics, degrees of freedom and
# p-values of a few contingency tables, computed with R's chisq.test (Debian's
# r-base-core), as independent reference values for the contingency table tests.
#
# Rows and columns whose margin is 0 are left out before the test: they hold no
# example, carry no expected count and give no degree of freedom.
#
# Columns (tab-separated): name, R, C, cells (row by row, separated by ","),
#   statistic, df, p-value.
#
# Run:  Rscript make_chi2.R > chi2.tsv

tables <- list(
  diagonal      = matrix(c(10, 0, 0, 10), 2, byrow = TRUE),
  empty_row     = matrix(c(5, 3, 0, 0, 2, 7), 3, byrow = TRUE),
  three_by_four = matrix(c(12, 5, 7, 3, 4, 9, 2, 8, 6, 6, 10, 1), 3, byrow = TRUE),
  empty_column  = matrix(c(8, 0, 3, 2, 0, 9), 2, byrow = TRUE),
  sparse        = matrix(c(0, 4, 1, 3, 0, 0, 5, 2, 6, 1, 1, 0), 4, byrow = TRUE),
  near_independent = matrix(c(20, 21, 19, 22), 2, byrow = TRUE),
  large         = matrix(c(1520, 266, 124, 66, 234, 1512, 432, 78, 117, 362, 1772, 205,
                           36, 82, 179, 492), 4, byrow = TRUE)
)

cat("name\tR\tC\tcells\tstatistic\tdf\tp\n")
for (name in names(tables)) {
  m <- tables[[name]]
  kept <- m[rowSums(m) > 0, colSums(m) > 0, drop = FALSE]
  test <- suppressWarnings(chisq.test(kept, correct = FALSE))
  cat(sprintf("%s\t%d\t%d\t%s\t%.15g\t%d\t%.15g\n", name, nrow(m), ncol(m),
              paste(t(m), collapse = ","), unname(test$statistic),
              as.integer(unname(test$parameter)), test$p.value))
}
