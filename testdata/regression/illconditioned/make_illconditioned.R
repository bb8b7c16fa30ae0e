# Degenerate and ill-conditioned least-squares cases and R's lm on each.
# Writes the data (every value rounded to a 32-bit float, printed with 17
# digits so that the program reads back the same float), the models and R's
# figures: a model whose QR drops a column (lm's pivoting drops a column whose
# residual on the columns before it, the intercept first, is below 1e-7 of
# its length) is marked "dropped", the others get their coefficients, standard
# errors, sigma2 and R2 on the centred total.
# Run from this folder: Rscript make_illconditioned.R
# (writes depend.arff, near.arff, scale.arff, longley.arff, poly.arff,
# models.csv and reference.csv)

f32 <- function(v) readBin(writeBin(as.numeric(v), raw(), size = 4), "double", size = 4, n = length(v))

write_arff <- function(path, d) {
  lines <- c(paste("@relation", sub("\\.arff$", "", path)),
             paste("@attribute", names(d), "numeric"), "@data")
  body <- apply(as.matrix(d), 1, function(r) paste(sprintf("%.17g", r), collapse = ","))
  writeLines(c(lines, body), path)
}

set.seed(20260615)

# ---- exact dependencies, on the constant among others (30 examples)
n <- 30
a <- f32(round(runif(n, 1, 10), 2))
b <- f32(round(runif(n, 1, 10), 2))
depend <- data.frame(
  a = a, b = b,
  c = f32(10 * a + 10 * b + 1),
  ab = f32(2 * a - 3 * b + 1),
  dup = a,
  k = f32(rep(5, n)),
  zero = rep(0, n),
  y = f32(3 + 0.5 * a - 0.25 * b + rnorm(n)))
write_arff("depend.arff", depend)

# ---- near dependencies around the 1e-7 ratio (50 examples)
n <- 50
a <- f32(runif(n, 1, 10))
b <- f32(rnorm(n))
z <- f32(rnorm(n))
near <- data.frame(a = a, b = b, z = z,
                   v = f32(1 + 1.2e-7 * b),
                   y = f32(2 + a - b + 0.5 * rnorm(n)))
ratios <- c(0.5, 0.7, 0.8, 0.9, 0.95, 1.0, 1.05, 1.1, 1.2, 1.4, 1.7, 2.2) * 1e-7
# z's part outside the constant, a and b, with the length of a column of ones
zc <- residuals(lm(z ~ a + b))
zc <- zc / sqrt(sum(zc^2)) * sqrt(n)
base_b <- a + 2 * b + 4
base_c <- 3 * a - b
for (i in seq_along(ratios)) {
  r <- ratios[i]
  # 1 + r b: the constant and a column of 32-bit values one or two units apart
  near[[sprintf("s%02d", i)]] <- f32(1 + r * b / sd(b))
  # a + 2b + 4 moved off the span of 1, a and b by r of its length
  near[[sprintf("s%02d", i + 12)]] <- f32(base_b + r * zc * sqrt(sum(base_b^2) / n))
  # 3a - b moved by r, in a model without the constant
  near[[sprintf("s%02d", i + 24)]] <- f32(base_c + r * zc * sqrt(sum(base_c^2) / n))
}
write_arff("near.arff", near)

# ---- scales (40 examples)
n <- 40
a <- f32(runif(n, 1, 10))
b <- f32(runif(n, 1, 10))
scale <- data.frame(a = a, b = b, y = f32(1 + 2 * a - b + rnorm(n)))
for (e in c(8, -8, -17, -19, -21, -25, -30, -35)) {
  scale[[sprintf("a%s%d", if (e < 0) "m" else "p", abs(e))]] <- f32(a * 10^e)
  scale[[sprintf("b%s%d", if (e < 0) "m" else "p", abs(e))]] <- f32(b * 10^e)
}
write_arff("scale.arff", scale)

# ---- Longley's macroeconomic data
l <- datasets::longley
longley <- data.frame(deflator = f32(l$GNP.deflator), gnp = f32(l$GNP), unemployed = f32(l$Unemployed),
                      armed = f32(l$Armed.Forces), population = f32(l$Population), year = f32(l$Year),
                      employed = f32(l$Employed))
write_arff("longley.arff", longley)

# ---- x to x^6 on 1 .. 50
x <- 1:50
poly <- data.frame(x1 = f32(x), x2 = f32(x^2), x3 = f32(x^3), x4 = f32(x^4), x5 = f32(x^5), x6 = f32(x^6),
                   y = f32(10 * sin(x / 5) + x / 10 + rnorm(50, sd = 0.1)))
write_arff("poly.arff", poly)

# ---- the models
models <- data.frame(id = character(), file = character(), y = character(), x = character(),
                     constant = integer())
add <- function(id, file, y, x, constant = 1) {
  models[nrow(models) + 1, ] <<- list(id, file, y, paste(x, collapse = ";"), constant)
}
add("constant_dep_c", "depend.arff", "y", c("a", "b", "c"))
add("constant_dep_ab", "depend.arff", "y", c("a", "b", "ab"))
add("constant_dep_c_noconst", "depend.arff", "y", c("a", "b", "c"), 0)
add("duplicated", "depend.arff", "y", c("a", "b", "dup"))
add("constant_column", "depend.arff", "y", c("a", "k"))
add("constant_column_noconst", "depend.arff", "y", c("k", "a"), 0)
add("zero_column", "depend.arff", "y", c("a", "zero"))
add("sound", "depend.arff", "y", c("a", "b"))
add("near_v", "near.arff", "y", c("a", "v"))
for (i in 1:12) add(sprintf("sweep_s%02d", i), "near.arff", "y", c("a", sprintf("s%02d", i)))
for (i in 13:24) add(sprintf("sweep_s%02d", i), "near.arff", "y", c("a", "b", sprintf("s%02d", i)))
for (i in 25:36) add(sprintf("sweep_s%02d", i), "near.arff", "y", c("a", "b", sprintf("s%02d", i)), 0)
for (e in c("p8", "m8", "m17", "m19", "m21", "m25", "m30", "m35"))
  add(paste0("scale_a", e), "scale.arff", "y", c(paste0("a", e), "b"))
add("scale_p8_m8", "scale.arff", "y", c("ap8", "bm8"))
add("scale_m35_noconst", "scale.arff", "y", c("am35", "bm35"), 0)
add("longley", "longley.arff", "employed", c("deflator", "gnp", "unemployed", "armed", "population", "year"))
add("poly6", "poly.arff", "y", c("x1", "x2", "x3", "x4", "x5", "x6"))
add("poly5", "poly.arff", "y", c("x1", "x2", "x3", "x4", "x5"))
write.csv(models, "models.csv", row.names = FALSE, quote = FALSE)

# ---- R's figures
data <- list("depend.arff" = depend, "near.arff" = near, "scale.arff" = scale,
             "longley.arff" = longley, "poly.arff" = poly)
rows <- c("id,term,value,se")
for (m in seq_len(nrow(models))) {
  d <- data[[models$file[m]]]
  xs <- strsplit(models$x[m], ";")[[1]]
  f <- paste(models$y[m], "~", paste(xs, collapse = " + "), if (models$constant[m] == 0) "- 1" else "")
  fit <- lm(as.formula(f), data = d)
  id <- models$id[m]
  # the smallest ratio of a column's residual on the columns before it (the
  # constant first) to its length, as lm's pivoting measures it
  X <- model.matrix(fit)
  ratio <- min(sapply(seq_len(ncol(X)), function(j) {
    r <- if (j == 1) X[, 1] else qr.resid(qr(X[, 1:(j - 1), drop = FALSE]), X[, j])
    sqrt(sum(r^2)) / max(sqrt(sum(X[, j]^2)), .Machine$double.xmin)
  }))
  rows <- c(rows, sprintf("%s,ratio,%.6g,0", id, ratio))
  if (fit$rank < length(coef(fit))) {
    rows <- c(rows, sprintf("%s,dropped,%d,0", id, length(coef(fit)) - fit$rank))
    next
  }
  s <- summary(fit)$coefficients
  for (term in rownames(s)) {
    name <- if (term == "(Intercept)") "CONSTANTE" else term
    rows <- c(rows, sprintf("%s,%s,%.17g,%.17g", id, name, s[term, 1], s[term, 2]))
  }
  y <- d[[models$y[m]]]
  sse <- sum(residuals(fit)^2)
  rows <- c(rows, sprintf("%s,sigma2,%.17g,0", id, sse / df.residual(fit)))
  rows <- c(rows, sprintf("%s,r2,%.17g,0", id, 1 - sse / sum((y - mean(y))^2)))
}
writeLines(rows, "reference.csv")
