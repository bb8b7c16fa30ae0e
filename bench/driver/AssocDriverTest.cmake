# Runs varnel-bench assoc and export-assoc on the nominal weather data: the summary lines, one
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

# Every miner gives the ZS miner's rules in the same format: the A PRIORI
# engine (no depth: the ZS depth covers every frequent itemset here) and the
# extractors at the same depth (no consequent limit).
mine(${weather} --support 0.2 --confidence 0.7 --length 6 --consequent 5)
string(REGEX REPLACE "mine_ms [0-9.]+\n" "" zs_rules "${out}")
foreach(miner apriori ms1 ms2)
  mine(${weather} --miner ${miner} --support 0.2 --confidence 0.7 --length 6)
  string(REGEX REPLACE "mine_ms [0-9.]+\n" "" rules "${out}")
  if(NOT rules STREQUAL zs_rules)
    message(FATAL_ERROR "--miner ${miner} differs from the ZS miner:\n${rules}\nZS:\n${zs_rules}")
  endif()
endforeach()
refused("--miner: one of zs, apriori, ms1, ms2" ${weather} --miner xx --support 0.1 --confidence 0.8 --length 4)
refused("--length is required" ${weather} --miner ms1 --support 0.1 --confidence 0.8)

# The exports: CR LF lines, the SAS header and one line per example and
# attribute, the SPAD counts, one transaction line per example.
set(work ${CMAKE_CURRENT_BINARY_DIR}/assoc-export-test)
file(MAKE_DIRECTORY ${work})
foreach(format sas spad transactions)
  execute_process(COMMAND ${BENCH} export-assoc ${weather} --format ${format} ${work}/weather.${format}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "export-assoc --format ${format} failed: ${err}")
  endif()
  file(READ ${work}/weather.${format} text)
  file(READ ${work}/weather.${format} hex HEX)
  # bytes in pairs of hexadecimal digits: every 0a follows a 0d
  string(REGEX MATCHALL ".." bytes "${hex}")
  string(REPLACE ";" " " bytes "${bytes}")
  string(REGEX MATCHALL "0d 0a" ends "${bytes}")
  string(REGEX MATCHALL "0a" feeds "${bytes}")
  list(LENGTH ends lines)
  list(LENGTH feeds all_lines)
  if(NOT lines EQUAL all_lines OR NOT bytes MATCHES "0d 0a$")
    message(FATAL_ERROR "${format}: a line does not end with CR LF")
  endif()
  string(REPLACE "\r" "" text "${text}")
  set(${format}_text "${text}")
  set(${format}_lines ${lines})
endforeach()
if(NOT sas_text MATCHES "^id\ttarget\n1\toutlook_sunny\n1\ttemperature_hot\n" OR NOT sas_lines EQUAL 71)
  message(FATAL_ERROR "SAS file:\n${sas_text}")
endif()
if(NOT spad_text MATCHES "^\\[DESCRIPTION\\]\nNOMBRE_ITEMS\t5\nNOMBRE_TRANSACTIONS\t14\n\\[ITEMS\\]\n1\toutlook\n")
  message(FATAL_ERROR "SPAD file:\n${spad_text}")
endif()
if(NOT transactions_text MATCHES "^outlook=sunny temperature=hot humidity=high windy=FALSE play=no\n"
   OR NOT transactions_lines EQUAL 14)
  message(FATAL_ERROR "item transaction file:\n${transactions_text}")
endif()
execute_process(COMMAND ${BENCH} export-assoc ${weather} --format xml ${work}/x RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--format: one of sas, spad, transactions")
  message(FATAL_ERROR "an unknown export format was not refused: ${err}")
endif()
