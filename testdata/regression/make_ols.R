# Reference least-squares fits for the models of ols_models.csv, computed with
# R's lm on the ARFF files of this folder (public UCI datasets). The engine
# stores every value as a 32-bit float, so the data are rounded to single
# precision first. Run from this folder: Rscript make_ols.R (writes ols_reference.csv)

read_arff_numeric <- function(path) {
  lines <- trimws(readLines(path, warn = FALSE))
  lines <- lines[nchar(lines) > 0 & !startsWith(lines, "%")]
  attrs <- grep("^@attribute", lines, ignore.case = TRUE, value = TRUE)
  names <- gsub("'", "", sub("^@attribute\\s+(\\S+).*$", "\\1", attrs, ignore.case = TRUE))
  numeric <- grepl("\\s(numeric|real|integer)\\s*$", attrs, ignore.case = TRUE)
  start <- grep("^@data", lines, ignore.case = TRUE)
  rows <- strsplit(lines[(start + 1):length(lines)], ",")
  out <- list()
  for (j in which(numeric)) {
    v <- as.numeric(sapply(rows, function(r) r[j]))
    # round to single precision
    out[[names[j]]] <- readBin(writeBin(v, raw(), size = 4), "double", size = 4, n = length(v))
  }
  as.data.frame(out)
}

models <- read.csv("ols_models.csv", stringsAsFactors = FALSE)
rows <- c("id,term,value,se")
for (m in seq_len(nrow(models))) {
  d <- read_arff_numeric(models$file[m])
  xs <- strsplit(models$x[m], ";")[[1]]
  f <- paste(models$y[m], "~", paste(xs, collapse = " + "), if (models$constant[m] == 0) "- 1" else "")
  fit <- lm(as.formula(f), data = d)
  s <- summary(fit)$coefficients
  for (term in rownames(s)) {
    name <- if (term == "(Intercept)") "CONSTANTE" else term
    rows <- c(rows, sprintf("%s,%s,%.17g,%.17g", models$id[m], name, s[term, 1], s[term, 2]))
  }
  y <- d[[models$y[m]]]
  sse <- sum(residuals(fit)^2)
  rows <- c(rows, sprintf("%s,n,%d,0", models$id[m], length(y)))
  rows <- c(rows, sprintf("%s,sigma2,%.17g,0", models$id[m], sse / df.residual(fit)))
  # R2 on the centred total, with or without a constant
  rows <- c(rows, sprintf("%s,r2,%.17g,0", models$id[m], 1 - sse / sum((y - mean(y))^2)))
  rows <- c(rows, sprintf("%s,kappa,%.6g,0", models$id[m], kappa(model.matrix(fit), exact = TRUE)))
}
writeLines(rows, "ols_reference.csv")
