# Runs varnel-bench sur: exactly one coef line per coefficient of every block
# and one sigma line per element of the residual covariance, against R's
# systemfit (testdata/regression/sur_reference.csv, make_sur.R), and the
# refusals of the block count.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata/regression> -P SurDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

# lines(COEFS SIGMAS): the caller's `out` is exactly that many coef lines
# (coef BLOCK NAME B SE T), then that many sigma lines (sigma I J V).
function(lines coefs sigmas)
  set(n "[-0-9.e+]+")
  string(REGEX MATCHALL "coef [0-9]+ [^ \n]+ ${n} ${n} ${n}\n" c "${out}")
  string(REGEX MATCHALL "sigma [0-9]+ [0-9]+ ${n}\n" s "${out}")
  string(REGEX MATCHALL "\n" all "${out}")
  list(LENGTH c nc)
  list(LENGTH s ns)
  list(LENGTH all nl)
  math(EXPR total "${coefs} + ${sigmas}")
  if(NOT nc EQUAL coefs OR NOT ns EQUAL sigmas OR NOT nl EQUAL total OR out MATCHES "sigma[^\n]*\ncoef")
    message(FATAL_ERROR "not ${coefs} coef and ${sigmas} sigma lines:\n${out}")
  endif()
endfunction()

# cpu.arff in two blocks of 104 (the last example left out): 2 x 7 coefficients, 2 x 2 covariances.
run(sur ${DATA}/cpu.arff --y class --x MYCT,MMIN,MMAX,CACH,CHMIN,CHMAX --blocks 2)
lines(14 4)
# R: 0.017336884959999344 (0.019995032382715584); -64.25898964222047 (9.8230471613632435)
expect("^coef 1 MYCT 0\\.0173368849(59|60)[0-9]* 0\\.0199950323827[0-9]* ")
expect("\ncoef 2 CONSTANTE -64\\.2589896422[0-9]* 9\\.82304716136[0-9]* -6\\.5416554137[0-9]*\n")
# R: 1915.0066282931284, 139.10380682374725, 2421.5450522523824
expect("\nsigma 1 1 1915\\.00662829[0-9]*\nsigma 1 2 139\\.1038068237[0-9]*\nsigma 2 1 139\\.1038068237[0-9]*\n")
expect("\nsigma 2 2 2421\\.54505225[0-9]*\n$")

# Without the constant: R 1.9030836665393784 (0.036830992380498688).
run(sur ${DATA}/sur.arff --y y --x x1,x2,x3 --blocks 3 --no-constant)
lines(9 9)
expect("^coef 1 x1 1\\.90308366653[0-9]* 0\\.036830992380[0-9]* ")

refused("Le nombre de blocs doit être un entier au moins égal à 1" sur ${DATA}/sur.arff --y y --x x1 --blocks 0)
refused("Le nombre de blocs ne peut pas dépasser le nombre d'individus : 180" sur ${DATA}/sur.arff --y y --x x1 --blocks 181)
refused("Chaque bloc doit compter plus d'individus que de coefficients" sur ${DATA}/sur.arff --y y --x x1,x2 --blocks 60)
refused("Variable introuvable : zz" sur ${DATA}/sur.arff --y y --x zz --blocks 2)
refused("--blocks B are required" sur ${DATA}/sur.arff --y y --x x1 --no-constant --y y)
# Collinear regressors make each block's X'X singular: c = 2a - 3b exactly,
# d = 0.1a + 0.3b as far as 32-bit values carry it.
refused("Matrice singulière" sur ${DATA}/degenerate.arff --y y --x a,b,c --blocks 2)
refused("Matrice singulière" sur ${DATA}/degenerate.arff --y y --x a,b,d --blocks 2)
