# Runs varnel-bench assoc on the nominal weather data: the summary lines, one
# tab-separated line per rule, a rule whose measures are known, the attribute
# choice, and the refusals.
#   cmake -DBENCH=<varnel-bench> -DDATA=<testdata> -P AssocDriverTest.cmake
set(weather ${DATA}/weather.nominal.arff)

function(mine)
  execute_process(COMMAND ${BENCH} assoc ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "varnel-bench assoc ${ARGN} failed (${rc}): ${err}")
  endif()
  if(NOT out MATCHES "^rules ([0-9]+)\nmine_ms [0-9.]+\n")
    message(FATAL_ERROR "no summary lines:\n${out}")
  endif()
  set(count ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "rule\t[^\t\n]+\t[^\t\n]+(\t[-0-9.e+]+)(\t[-0-9.e+]+)(\t[-0-9.e+]+)(\t[-0-9.e+]+)(\t[-0-9.e+]+)(\t[-0-9.e+]+)\n"
         lines "${out}")
  list(LENGTH lines found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "${count} rules announced, ${found} rule lines:\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(count ${count} PARENT_SCOPE)
endfunction()

# outlook=overcast holds on 4 of the 14 days, all of them with play=yes:
# support 4/14, confidence 1, recall 4/9, lift 14/9
mine(${weather} --support 0.1 --confidence 0.8 --length 4 --consequent 3)
if(NOT out MATCHES "\nrule\toutlook=overcast\tplay=yes\t0\\.2857142857142857\t1\t0\\.4444444444444444\t1\\.555555555555555[0-9]*\t")
  message(FATAL_ERROR "the rule outlook=overcast -> play=yes is missing or wrong:\n${out}")
endif()
# the consequent length is limited to the rule length less one, as the dialog does
if(out MATCHES "\nrule\t[^\t]+\t[^\t]+ & [^\t]+ & [^\t]+ & [^\t]+\t")
  message(FATAL_ERROR "a consequent of four items with a rule length of 4")
endif()

mine(${weather} --attributes outlook,play --support 0.1 --confidence 0.8 --length 4 --consequent 1 --beta 2)
if(out MATCHES "temperature|humidity|windy")
  message(FATAL_ERROR "attributes that were not chosen were mined:\n${out}")
endif()

function(refused expected)
  execute_process(COMMAND ${BENCH} assoc ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "varnel-bench assoc ${ARGN} was not refused with \"${expected}\": ${err}")
  endif()
endfunction()
refused("minimum support must be greater than 0" ${weather} --support 0 --confidence 0.8 --length 4 --consequent 1)
refused("no attribute named" ${weather} --attributes outlook,nothing --support 0.1 --confidence 0.8 --length 4 --consequent 1)
refused("--confidence: not a number" ${weather} --support 0.1 --confidence x --length 4 --consequent 1)
refused("--length is required" ${weather} --support 0.1 --confidence 0.8 --consequent 1)
