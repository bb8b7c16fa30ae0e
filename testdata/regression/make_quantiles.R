# Reference values of the regression program's quantiles and distribution
# functions, computed with R's own routines (qchisq, qf, qt, qnorm, pf, pt).
# Run from this folder: Rscript make_quantiles.R  (writes quantiles.csv)
rows <- list()
add <- function(kind, a, b, c, v) {
  rows[[length(rows) + 1]] <<- sprintf("%s,%.17g,%.17g,%.17g,%.17g", kind, a, b, c, v)
}
# chi-square quantile: p, df
for (x in list(c(0.001, 1), c(0.01, 2), c(0.05, 3), c(0.1, 0.3), c(0.25, 5), c(0.5, 10),
               c(0.75, 0.5), c(0.9, 20), c(0.95, 7.5), c(0.975, 30), c(0.99, 100),
               c(0.999, 4), c(0.00001, 2), c(0.5, 1000)))
  add("chi2q", x[1], x[2], 0, qchisq(x[1], x[2]))
# F quantile: p, df1, df2
for (x in list(c(0.01, 1, 1), c(0.05, 2, 10), c(0.1, 3, 7), c(0.25, 5, 20), c(0.5, 10, 10),
               c(0.75, 1, 30), c(0.9, 4, 50), c(0.95, 3, 12), c(0.975, 8, 100),
               c(0.99, 2, 5), c(0.999, 6, 40), c(0.95, 0.5, 3.5)))
  add("fq", x[1], x[2], x[3], qf(x[1], x[2], x[3]))
# Student quantile: p, df. The points from c(0.4999, 202) on (near the median,
# and at the ends 0.00001 and 0.99999 of the range the quantile accepts) were
# written by make_student_quantiles.py, which needs no R.
for (x in list(c(0.001, 5), c(0.01, 1), c(0.025, 10), c(0.05, 3), c(0.1, 30), c(0.3, 2),
               c(0.6, 8), c(0.9, 15), c(0.95, 120), c(0.975, 10), c(0.99, 4),
               c(0.999, 60), c(0.975, 2.5),
               c(0.4999, 202), c(0.5001, 202), c(0.49999, 10), c(0.500001, 3),
               c(0.4999, 5000), c(0.00001, 10), c(0.99999, 10), c(0.00001, 1),
               c(0.99999, 1), c(0.99999, 202), c(0.00001, 2.5)))
  add("tq", x[1], x[2], 0, qt(x[1], x[2]))
# normal quantile: p
for (p in c(0.00001, 0.001, 0.01, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.975, 0.999, 0.9999))
  add("nq", p, 0, 0, qnorm(p))
# F distribution function: x, df1, df2
for (x in list(c(0, 3, 4), c(0.2, 1, 1), c(0.5, 2, 10), c(1, 5, 5), c(1.5, 3, 20),
               c(2.5, 4, 30), c(3.2, 2, 12), c(4, 1, 100), c(6, 6, 6), c(10, 2, 3),
               c(0.9, 10, 50), c(25, 3, 40)))
  add("fp", x[1], x[2], x[3], pf(x[1], x[2], x[3]))
# Student distribution function: x, df (whole)
for (x in list(c(-3, 1), c(-2.5, 2), c(-1, 3), c(-0.5, 4), c(0, 5), c(0.3, 7), c(1, 10),
               c(1.8, 15), c(2.228, 10), c(2.5, 30), c(3, 125), c(2, 200), c(-4, 60)))
  add("tp", x[1], x[2], 0, pt(x[1], x[2]))
writeLines(c("kind,a,b,c,expected", unlist(rows)), "quantiles.csv")
