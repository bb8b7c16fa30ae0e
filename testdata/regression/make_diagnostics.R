# Reference values of the regression diagnostics, computed with R's lm,
# influence.measures (stats), lmtest (dwtest, bptest, gqtest) and Box.test on
# three datasets of this folder:
#   cpu.arff       class on MYCT, MMIN, MMAX, CACH, CHMIN, CHMAX (public UCI set)
#   autocorr.arff  y on x1, x2, errors of a first-order autoregression (rho 0.7)
#   hetero.arff    y on x, z, error standard deviation proportional to x
# The two synthetic sets are written by this script (fixed seed), their values
# rounded to single precision as the program stores them.
# Run from this folder: Rscript make_diagnostics.R
#   (writes autocorr.arff, hetero.arff and diagnostics_reference.csv)
suppressMessages({ library(lmtest) })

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
  numeric <- grepl("\\s(numeric|real|integer)\\s*$", attrs, ignore.case = TRUE)
  start <- grep("^@data", lines, ignore.case = TRUE)
  rows <- strsplit(lines[(start + 1):length(lines)], ",")
  out <- list()
  for (j in which(numeric)) out[[names[j]]] <- single(as.numeric(sapply(rows, function(r) r[j])))
  as.data.frame(out)
}

set.seed(20261213)
n <- 120
x1 <- single(rnorm(n, 10, 3))
x2 <- single(runif(n, 0, 5))
u <- numeric(n); u[1] <- rnorm(1, 0, 1 / sqrt(1 - 0.49))
for (t in 2:n) u[t] <- 0.7 * u[t - 1] + rnorm(1)
write_arff("autocorr.arff", "autocorr", data.frame(y = single(1 + 2 * x1 - x2 + u), x1 = x1, x2 = x2))

n <- 100
x <- single(runif(n, 1, 10))
z <- single(rnorm(n, 5, 2))
write_arff("hetero.arff", "hetero", data.frame(y = single(3 + 2 * x + 0.5 * z + rnorm(n, 0, 0.4 * x)), x = x, z = z))

out <- c("set,name,index,coef,value")
add <- function(set, name, value, index = 0, coef = "") {
  out <<- c(out, sprintf("%s,%s,%d,%s,%.17g", set, name, as.integer(index), coef, value))
}

sets <- list(
  list(id = "cpu", file = "cpu.arff", y = "class", x = c("MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX")),
  list(id = "autocorr", file = "autocorr.arff", y = "y", x = c("x1", "x2")),
  list(id = "hetero", file = "hetero.arff", y = "y", x = c("x", "z")))

for (s in sets) {
  d <- read_arff_numeric(s$file)
  f <- as.formula(paste(s$y, "~", paste(s$x, collapse = " + ")))
  fit <- lm(f, data = d)
  e <- residuals(fit)
  n <- length(e); p <- length(coef(fit))

  # Autocorrelation: Durbin-Watson (lmtest), Box-Pierce and Ljung-Box at
  # L = min(n %/% 4, 36) lags (stats::Box.test), the lag-1 autocorrelation.
  L <- min(n %/% 4, 36)
  add(s$id, "durbin_watson", dwtest(fit)$statistic)
  add(s$id, "box_pierce", Box.test(e, lag = L, type = "Box-Pierce")$statistic)
  add(s$id, "ljung_box", Box.test(e, lag = L, type = "Ljung-Box")$statistic)
  add(s$id, "rho_first_order", sum(e[-1] * e[-n]) / sum(e^2))

  # Breusch-Pagan, not studentised, on the model's regressors.
  add(s$id, "breusch_pagan", bptest(fit, studentize = FALSE)$statistic)

  # Goldfeld-Quandt ordered by the first exogenous variable, groups of the
  # first and last n %/% 3 observations (only where that variable has no ties,
  # so that every sort gives the same groups).
  m <- n %/% 3
  ord <- d[[s$x[1]]]
  if (!any(duplicated(ord))) {
    frac <- n - 2 * m
    gq <- gqtest(fit, point = m + ceiling(frac / 2), fraction = frac, order.by = ord)
    add(s$id, "goldfeld_quandt", gq$statistic)
  }

  # Normality: moments with n, Jarque-Bera with n - p as the program's table.
  mu <- mean(e); sd <- sqrt(mean((e - mu)^2))
  S <- mean((e - mu)^3) / sd^3; K <- mean((e - mu)^4) / sd^4 - 3
  add(s$id, "skewness", S)
  add(s$id, "kurtosis", K)
  add(s$id, "jarque_bera", (n - p) / 6 * (S^2 + K^2 / 4))

  # Henry line: Blom's plotting positions, qnorm(ppoints(n, 3/8)) scaled by
  # the residual standard error, against the sorted residuals.
  sigma <- summary(fit)$sigma
  q <- sigma * qnorm(ppoints(n, a = 3 / 8))
  es <- sort(e)
  for (i in 1:n) { add(s$id, "henry_x", es[i], i); add(s$id, "henry_y", q[i], i) }

  # Influence: stats::influence.measures.
  im <- influence.measures(fit)$infmat
  for (i in 1:n) {
    add(s$id, "hat", im[i, "hat"], i)
    add(s$id, "rstudent", rstudent(fit)[i], i)
    add(s$id, "dffits", im[i, "dffit"], i)
    add(s$id, "cooks_d", im[i, "cook.d"], i)
    add(s$id, "covratio", im[i, "cov.r"], i)
    for (j in seq_along(coef(fit))) {
      nm <- names(coef(fit))[j]
      add(s$id, "dfbetas", dfbetas(fit)[i, j], i, if (nm == "(Intercept)") "CONSTANTE" else nm)
    }
  }

  # Cochrane-Orcutt as iterated least squares: rho is the slope of lm(u_t ~
  # u_t-1) on the residuals u of the untransformed data, the model refitted
  # on the quasi-differences (constant column 1 - rho) by lm without
  # intercept; from rho = 0 while rho moves by 0.005 or more, at most 16 times.
  X <- model.matrix(fit); y <- d[[s$y]]
  rho <- 0
  for (it in 1:16) {
    prev <- rho
    ys <- y[-1] - rho * y[-n]; Xs <- X[-1, ] - rho * X[-n, ]
    b <- coef(lm(ys ~ Xs - 1))
    uu <- as.vector(y - X %*% b)
    rho <- unname(coef(lm(uu[-1] ~ uu[-n]))[2])
    if (abs(prev - rho) < 0.005) break
  }
  add(s$id, "cochrane_orcutt_rho", rho)
}
writeLines(out, "diagnostics_reference.csv")
