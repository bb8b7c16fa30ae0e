# Runs varnel-bench ols on public datasets: the summary lines against R's lm
# (testdata/regression/ols_reference.csv), the report, a model without
# constant, an example left out for a missing value, the refusals and the
# regressions that cannot be estimated.
# (execute_process hands the output over with CR LF turned into LF.)
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata/regression> -P OlsDriverTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DriverCommon.cmake)

function(ols)
  run(ols ${ARGN})
  if(NOT out MATCHES "^n [0-9]+\np [0-9]+\n(coef [^ \n]+ ${num} ${num} ${num}\n)+sigma2 ${num}\nr2 ${num}\nols_ms ${num}\n")
    message(FATAL_ERROR "unexpected summary:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# R: -55.893933607024472 (8.0450055701025445), sigma2 3598.6144317010371, r2 0.86489069227686721
ols(${DATA}/cpu.arff --y class --x MYCT,MMIN,MMAX,CACH,CHMIN,CHMAX --report)
expect("^n 209\np 7\n")
expect("\ncoef CONSTANTE -55\\.8939336070[0-9]* 8\\.04500557010[0-9]* -6\\.9476562[0-9]*\n")
expect("\ncoef CHMIN -0\\.270357548317[0-9]* 0\\.855670440978[0-9]* ")
expect("\nsigma2 3598\\.614431701[0-9]*\nr2 0\\.864890692276[0-9]*\n")
expect("\nVariables           Coefficients   Ecart-Type     t de Student   \n")
expect("\nCONSTANTE      -55\\.8939       8\\.0450         -6\\.9477        \n")
expect("\nTotal                    5380237\\.1388             208                      \n")
# Sections 3 and 4 from R on the residuals of lm (moments with n, and
# Box.test of both kinds at 36 lags): sd 58.9753, skewness 1.4952, kurtosis
# 11.0489, Jarque-Bera 1140.9688, Durbin-Watson 1.2020, Box-Pierce 66.4108,
# Ljung-Box 70.5984, r1 0.3846, corrected r1 0.3854.
expect("\nEcart-type estimé :::    58\\.9753        \n")
expect("\nSkewness :::             1\\.4952          \\(Signif: ")
expect("\nKurtosis :::             11\\.0489         \\(Signif: ")
expect("\nLambda de Bera Jarque :::1140\\.9688       \\(Signif: ")
expect("\nDurbin-Watson :::        1\\.2020         \n")
expect("\nBox-Pierce     \\(36\\) :::  66\\.4108         \\(Signif: ")
expect("\nQ de Ljung-Box \\(36\\) :::  70\\.5984         \\(Signif: ")
expect("\n\\[Rho=r1\\] :::             0\\.3846         \n")
expect("\n\\[Rho=r1 corrigé\\] :::     0\\.3854         \n")

# R: Si 0.019805577115949106 (0.00028433937873413383)
ols(${DATA}/glass.arff --y RI --x Na,Mg,Al,Si --no-constant)
expect("^n 214\np 4\n")
expect("\ncoef Si 0\\.01980557711594[0-9]* 0\\.000284339378734[0-9]* ")
if(out MATCHES "CONSTANTE")
  message(FATAL_ERROR "a constant in a model without one:\n${out}")
endif()
# --digits 21: the coefficient lines finer than a double, the rest as before.
ols(${DATA}/glass.arff --y RI --x Na,Mg,Al,Si --no-constant --digits 21)
string(REPEAT "[0-9]" 9 d9)
string(REPEAT "[0-9]" 6 d6)
expect("\ncoef Si 0\\.0198055771159${d9} 0\\.000284339378734${d9} 69\\.6547105227654${d6}\n")

# The example without x is left out: the fit of the five others is the
# worked example y = 2.2 + 0.6 x.
ols(${DATA}/missing.arff --y y --x x --report)
expect("^n 5\np 2\ncoef x 0\\.(59999999999999|6)[0-9]* ")
expect("\nExemples écartés \\(valeur manquante\\) ::: 1              \n")

refused("Variable introuvable : zz" ols ${DATA}/cpu.arff --y class --x MYCT,zz)
# What cannot be estimated is refused by name with a non-zero exit, whatever
# else is asked (degenerate.arff: c = 2a - 3b, d = 0.1a + 0.3b in 32 bits,
# exact = 1 + 2a - b, k constant, gap missing everywhere).
refused("Matrice singulière" ols ${DATA}/degenerate.arff --y y --x a,b,c)
refused("Matrice singulière" ols ${DATA}/degenerate.arff --y y --x a,b,d --report)
refused("Ajustement parfait : les résidus sont tous nuls" ols ${DATA}/degenerate.arff --y exact --x a,b --diagnostics)
refused("La variable endogène est constante" ols ${DATA}/degenerate.arff --y k --x a,b)
refused("Aucun exemple sans valeur manquante" ols ${DATA}/degenerate.arff --y y --x a,gap)
ols(${DATA}/degenerate.arff --y y --x a,b --report)
expect("^n 10\np 3\n")
refused("Matrice singulière" ols ${DATA}/cpu.arff --y class --x MYCT,MYCT)
refused("--y NAME and --x A,B,... are required" ols ${DATA}/cpu.arff --x MYCT --report --no-constant --report)
refused("unknown argument" ols ${DATA}/cpu.arff --y class --x MYCT --robust)

# --diagnostics: one "name value" line per statistic, 17 significant digits,
# against R (make_diagnostics.R): influence.measures, lmtest and Box.test.
ols(${DATA}/cpu.arff --y class --x MYCT,MMIN,MMAX,CACH,CHMIN,CHMAX --diagnostics)
expect("\ndurbin_watson 1\\.20204569073854[0-9]*\n")
expect("\nbox_pierce 66\\.4108046952360[0-9]*\n")
expect("\nljung_box 70\\.5984402113180[0-9]*\n")
expect("\nrho_first_order 0\\.3845588586305[0-9]*\n")
expect("\nbreusch_pagan 571\\.900761683421[0-9]*\n")
expect("\njarque_bera 1102\\.75455731405[0-9]*\n")
expect("\ncochrane_orcutt_rho 0\\.3906219947027[0-9]*\n")
expect("\nhat 10 0\\.327359461335570[0-9]*\n")
expect("\nrstudent 10 ${num}\ndffits 10 ${num}\ncooks_d 10 0\\.977864728500590[0-9]*\ncovratio 10 ${num}\n")
expect("\ndfbetas 10 MMIN 2\\.07975200017279[0-9]*\n")
expect("\ndfbetas 10 CONSTANTE -0\\.91806975706802[0-9]*\n")
expect("\nhenry 1 ${num} ${num}\n")
# MYCT has ties: the groups of Goldfeld-Quandt follow the sort (no reference).
expect("\ngoldfeld_quandt ${num}\ngoldfeld_quandt_scr1 ${num}\n")

ols(${DATA}/hetero.arff --y y --x x,z --diagnostics --gq-size 33 --groups 50,50)
expect("\ngoldfeld_quandt 12\\.3845250970656[0-9]*\n")
expect("\nbartlett ${num}\nbartlett_p ${num}\n")
# What cannot be computed says why, and the rest goes on.
ols(${DATA}/hetero.arff --y y --x x,z --diagnostics --gq-size 60 --groups 10,20)
expect("\n# goldfeld_quandt: Taille des sous-échantillons inadéquate")
expect("\n# bartlett: Paramètres inadéquats\n")
expect("\nhat 100 ${num}\n")

# Below 4 examples no lag is left to test the residuals' autocorrelation on:
# the autocorrelation window's refusal, and no NaN significance.
file(WRITE ${WORK}/three.arff "@relation three\n@attribute y numeric\n@attribute x numeric\n@data\n1,1\n3,2\n2,3\n")
ols(${WORK}/three.arff --y y --x x --diagnostics)
expect("\n# autocorrelation: Test d'autocorrélation impossible : il faut au moins 4 observations\n")
if(out MATCHES " -?(nan|inf)(\n| )")
  message(FATAL_ERROR "a diagnostic on 3 examples is not a number:\n${out}")
endif()

# Out of memory, the diagnostics end the command with an error and a non-zero
# exit, never with a "# influence: std::bad_alloc" line and exit 0: 60,000
# examples, whose diagnostics' lines need more than the 46 MB the process may
# take here.
string(REPLACE " " "\n" block "9,3,2 16,7,5 0,1,9 22,8,1 3,2,6 20,9,3 5,4,8 15,6,4 7,5,7 22,10,2 ")
string(REPEAT "${block}" 6000 rows)
file(WRITE ${WORK}/large.arff "@relation large\n@attribute y numeric\n@attribute a numeric\n@attribute b numeric\n@data\n${rows}")
execute_process(COMMAND sh -c "ulimit -v 46000 && exec \"$0\" \"$@\"" ${BENCH} ols ${WORK}/large.arff --y y --x a,b --diagnostics
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR out MATCHES "\n# [a-z_]+: std::bad_alloc")
  message(FATAL_ERROR "out of memory, ols --diagnostics exited with ${rc}: ${err}")
endif()
