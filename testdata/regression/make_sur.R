# Reference values of the seemingly unrelated regressions, computed with R's
# systemfit(method = "SUR", methodResidCov = "noDfCor") (r-cran-systemfit):
# the examples cut into B consecutive blocks of T = N div B rows, one equation
# per block with the same variables, the last N - B T examples left out.
#   sur.arff   y on x1, x2, x3; three blocks of 60 whose errors are correlated
#              (written by this script, fixed seed, values in single precision)
#   cpu.arff   class on MYCT, MMIN, MMAX, CACH, CHMIN, CHMAX, two blocks of 104
# Run from this folder: Rscript make_sur.R   (writes sur.arff and sur_reference.csv)
suppressMessages({ library(systemfit) })

single <- function(v) readBin(writeBin(v, raw(), size = 4), "double", size = 4, n = length(v))

write_arff <- function(path, relation, d) {
  lines <- c(sprintf("@relation %s", relation), "")
  for (nm in names(d)) lines <- c(lines, sprintf("@attribute %s numeric", nm))
  lines <- c(lines, "", "@data")
  rows <- apply(as.matrix(d), 1, function(r) paste(sprintf("%.9g", r), collapse = ","))
  writeLines(c(lines, rows), path)
}

read_arff_numeric <- function(path) {
  lines <- trimws(readLines(path, warn = FALSE))
  lines <- lines[nchar(lines) > 0 & !startsWith(lines, "%")]
  attrs <- grep("^@attribute", lines, ignore.case = TRUE, value = TRUE)
  names <- gsub("'", "", sub("^@attribute\\s+(\\S+).*$", "\\1", attrs, ignore.case = TRUE))
  start <- grep("^@data", lines, ignore.case = TRUE)
  rows <- strsplit(lines[(start + 1):length(lines)], ",")
  out <- list()
  for (j in seq_along(names)) out[[names[j]]] <- single(as.numeric(sapply(rows, function(r) r[j])))
  as.data.frame(out)
}

set.seed(20261214)
T <- 60
B <- 3
L <- chol(matrix(c(1, 0.6, 0.3, 0.6, 1.5, -0.4, 0.3, -0.4, 0.8), 3))
errors <- matrix(rnorm(T * B), T) %*% L  # column j: the errors of block j
x1 <- single(rnorm(T * B, 4, 2))
x2 <- single(runif(T * B, -3, 3))
x3 <- single(rnorm(T * B, 0, 5))
beta <- rbind(c(2, 1.5, -0.7, 0.2), c(-1, 0.5, 1.2, -0.3), c(4, -2, 0.3, 0.1))
y <- numeric(T * B)
for (j in 1:B) {
  r <- ((j - 1) * T + 1):(j * T)
  y[r] <- beta[j, 1] + beta[j, 2] * x1[r] + beta[j, 3] * x2[r] + beta[j, 4] * x3[r] + errors[, j]
}
write_arff("sur.arff", "sur", data.frame(y = single(y), x1 = x1, x2 = x2, x3 = x3))

out <- c("set,kind,block,name,index,coef,se")
sets <- list(
  list(id = "sur", file = "sur.arff", y = "y", x = c("x1", "x2", "x3"), blocks = 3, constant = TRUE),
  list(id = "sur_nc", file = "sur.arff", y = "y", x = c("x1", "x2", "x3"), blocks = 3, constant = FALSE),
  list(id = "cpu", file = "cpu.arff", y = "class", x = c("MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX"),
       blocks = 2, constant = TRUE))

for (s in sets) {
  d <- read_arff_numeric(s$file)
  T <- nrow(d) %/% s$blocks
  wide <- list()
  eqs <- list()
  for (j in 1:s$blocks) {
    r <- ((j - 1) * T + 1):(j * T)
    for (v in c(s$y, s$x)) wide[[sprintf("%s_%d", v, j)]] <- d[[v]][r]
    rhs <- paste(sprintf("%s_%d", s$x, j), collapse = " + ")
    if (!s$constant) rhs <- paste("0 +", rhs)
    eqs[[sprintf("b%d", j)]] <- as.formula(sprintf("%s_%d ~ %s", s$y, j, rhs))
  }
  fit <- systemfit(eqs, method = "SUR", data = as.data.frame(wide), methodResidCov = "noDfCor")
  for (j in 1:s$blocks) {
    e <- fit$eq[[j]]
    b <- coef(e)
    se <- sqrt(diag(vcov(e)))
    names <- c(s$x, if (s$constant) "CONSTANTE")
    # systemfit puts the intercept first; the program puts the constant last.
    order <- c(paste0(s$x, "_", j), if (s$constant) "(Intercept)")
    for (i in seq_along(order))
      out <- c(out, sprintf("%s,coef,%d,%s,%d,%.17g,%.17g", s$id, j, names[i], i, b[[order[i]]], se[[order[i]]]))
  }
  S <- fit$residCovEst
  for (u in 1:s$blocks) for (v in 1:s$blocks)
    out <- c(out, sprintf("%s,sigma,%d,,%d,%.17g,0", s$id, u, v, S[u, v]))
}
writeLines(out, "sur_reference.csv")
