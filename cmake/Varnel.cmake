# Helpers shared by every subsystem folder.
#
# varnel_subsystem(NAME <lib> DEPS <libs...> [UI_DEPS <libs...>] [PROGRAMS <name>...]
#                  [EXCLUDE <subfolder>...])
#   <lib>        Qt-free library from <dir>/*.cpp and its subfolders' sources, but
#                those of the EXCLUDE subfolders (built as libraries of their own)
#   <lib>_ui     Qt library from <dir>/ui/*.cpp (programs' main files excluded)
#   <lib>_tests  GoogleTest executable from <dir>/tests/*.cpp (not with VARNEL_TSAN)
#   <lib>_ui_tests  GoogleTest + Qt executable from <dir>/ui/tests/*.cpp, run offscreen
#   PROGRAMS     each <name> is built from <dir>/ui/<name>.cpp, linked with <lib>_ui
#                and PROGRAM_DEPS
# Every include is written from the repository's root ("core/data/model/...").

set_property(GLOBAL PROPERTY VARNEL_QT_FREE_LIBS "")

# varnel_program_allocator(<target>): the program allocates through tcmalloc
# when the configuration found it (VARNEL_TCMALLOC), its heap on huge pages
# when the extension header is there too (VARNEL_TCMALLOC_EXTENSION). Nothing
# calls tcmalloc by name, so it is linked even where the linker drops unneeded
# libraries.
function(varnel_program_allocator target)
  if(VARNEL_TCMALLOC)
    target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed" ${VARNEL_TCMALLOC} "-Wl,--pop-state")
    if(VARNEL_TCMALLOC_EXTENSION)
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/allocator/HugePageHeap.cpp)
      target_include_directories(${target} SYSTEM PRIVATE ${VARNEL_TCMALLOC_EXTENSION})
    endif()
  endif()
endfunction()

function(varnel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

function(varnel_subsystem)
  cmake_parse_arguments(A "" "NAME" "DEPS;UI_DEPS;PROGRAMS;PROGRAM_DEPS;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  # the subsystem's own folder and its subfolders by concern, not ui/ or tests/
  file(GLOB core_src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*/*.cpp)
  list(FILTER core_src EXCLUDE REGEX "^${dir}/(ui|tests)/")
  foreach(sub ${A_EXCLUDE})
    list(FILTER core_src EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  varnel_library(${A_NAME} SOURCES ${core_src} DEPS ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY VARNEL_QT_FREE_LIBS ${A_NAME})

  file(GLOB test_src CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  # The ThreadSanitizer build makes its own test executable (core/methods).
  if(test_src AND NOT VARNEL_TSAN)
    add_executable(${A_NAME}_tests ${test_src})
    target_link_libraries(${A_NAME}_tests PRIVATE ${A_NAME} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_options(${A_NAME}_tests PRIVATE ${VARNEL_TEST_COMPILE_OPTIONS})
    target_compile_definitions(${A_NAME}_tests PRIVATE VARNEL_TEST_DATA="${PROJECT_SOURCE_DIR}/testdata")
    gtest_discover_tests(${A_NAME}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS core)
  endif()

  if(VARNEL_BUILD_UI)
    file(GLOB ui_src CONFIGURE_DEPENDS ${dir}/ui/*.cpp)
    set(prog_src "")
    foreach(p ${A_PROGRAMS})
      list(APPEND prog_src ${dir}/ui/${p}.cpp)
    endforeach()
    if(prog_src)
      list(REMOVE_ITEM ui_src ${prog_src})
    endif()
    set(ui_include ${PROJECT_SOURCE_DIR})
    if(ui_src)
      add_library(${A_NAME}_ui STATIC ${ui_src})
      set_target_properties(${A_NAME}_ui PROPERTIES AUTOMOC ON)
      target_include_directories(${A_NAME}_ui PUBLIC ${ui_include})
      target_link_libraries(${A_NAME}_ui PUBLIC ${A_NAME} ${A_UI_DEPS} Qt6::Widgets Qt6::Charts)
    else()
      add_library(${A_NAME}_ui INTERFACE)
      target_include_directories(${A_NAME}_ui INTERFACE ${ui_include})
      target_link_libraries(${A_NAME}_ui INTERFACE ${A_NAME} ${A_UI_DEPS} Qt6::Widgets Qt6::Charts)
    endif()

    foreach(p ${A_PROGRAMS})
      add_executable(${p} ${dir}/ui/${p}.cpp)
      set_target_properties(${p} PROPERTIES AUTOMOC ON)
      target_link_libraries(${p} PRIVATE ${A_NAME}_ui ${A_PROGRAM_DEPS})
      varnel_program_allocator(${p})
      set_target_properties(${p} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    endforeach()

    file(GLOB ui_test_src CONFIGURE_DEPENDS ${dir}/ui/tests/*.cpp)
    if(ui_test_src)
      add_executable(${A_NAME}_ui_tests ${ui_test_src})
      set_target_properties(${A_NAME}_ui_tests PROPERTIES AUTOMOC ON)
      target_compile_options(${A_NAME}_ui_tests PRIVATE ${VARNEL_TEST_COMPILE_OPTIONS})
      target_link_libraries(${A_NAME}_ui_tests PRIVATE ${A_NAME}_ui varnel_qt_test_main
                            GTest::gtest GTest::gmock Qt6::Test)
      target_compile_definitions(${A_NAME}_ui_tests PRIVATE
        VARNEL_TEST_DATA="${PROJECT_SOURCE_DIR}/testdata"
        VARNEL_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
      gtest_discover_tests(${A_NAME}_ui_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS ui
                           ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
      # the program smoke tests start the executables themselves
      foreach(p ${A_PROGRAMS})
        add_dependencies(${A_NAME}_ui_tests ${p})
      endforeach()
    endif()
  endif()
endfunction()

# The computation must build and run without Qt: fail the configuration when a
# Qt-free library reaches a Qt target through its link interface.
function(_varnel_collect_links target out)
  set(seen ${${out}})
  # a static library's private links are kept as $<LINK_ONLY:...>
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" target "${target}")
  if(NOT TARGET ${target})
    list(APPEND seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
    return()
  endif()
  get_target_property(t ${target} TYPE)
  set(libs "")
  if(NOT t STREQUAL "INTERFACE_LIBRARY")
    get_target_property(l ${target} LINK_LIBRARIES)
    if(l)
      list(APPEND libs ${l})
    endif()
  endif()
  get_target_property(il ${target} INTERFACE_LINK_LIBRARIES)
  if(il)
    list(APPEND libs ${il})
  endif()
  foreach(lib ${libs})
    if(NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      _varnel_collect_links(${lib} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(varnel_check_qt_free)
  get_property(libs GLOBAL PROPERTY VARNEL_QT_FREE_LIBS)
  foreach(lib ${libs})
    set(all "")
    _varnel_collect_links(${lib} all)
    foreach(dep ${all})
      if(dep MATCHES "Qt[56]?::|Qt6|Qt5")
        message(FATAL_ERROR "Qt-free library ${lib} links ${dep}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Arrows point down only: fail the configuration when a library of a layer
# links, directly or through another library, one of a layer above it. The
# layers, bottom up, the libraries of a layer separated by commas; a
# library's Qt form (<lib>_ui) sits in its layer.
set(VARNEL_LAYERS
    varnel_platform
    varnel_data
    varnel_containers,varnel_workbench
    varnel_methods,varnel_selection,varnel_text
    palvorn_assoc,drovask_regression)
# A program links the layers it uses and nothing more: the association and
# regression programs use no learner, no selection and no text categorisation.
set(VARNEL_PROGRAMS_WITHOUT_LEARNERS Palvorn Drovask32)
set(VARNEL_LEARNER_LIBS varnel_methods varnel_selection varnel_text)

# The library that a link names, without its Qt form's suffix.
function(_varnel_base_library lib out)
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" base "${lib}")
  string(REGEX REPLACE "_ui$" "" base "${base}")
  set(${out} ${base} PARENT_SCOPE)
endfunction()

function(_varnel_layer_of lib out)
  _varnel_base_library(${lib} base)
  set(rank 0)
  foreach(layer ${VARNEL_LAYERS})
    string(REPLACE "," ";" members "${layer}")
    if(base IN_LIST members)
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

function(varnel_check_layers)
  foreach(layer ${VARNEL_LAYERS})
    string(REPLACE "," ";" members "${layer}")
    foreach(lib ${members})
      foreach(t ${lib} ${lib}_ui)
        if(NOT TARGET ${t})
          continue()
        endif()
        _varnel_layer_of(${t} own)
        set(all "")
        _varnel_collect_links(${t} all)
        foreach(dep ${all})
          _varnel_layer_of(${dep} rank)
          if(rank GREATER own)
            message(FATAL_ERROR "Library ${t} links ${dep}, a layer above its own")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  foreach(p ${VARNEL_PROGRAMS_WITHOUT_LEARNERS})
    if(NOT TARGET ${p})
      continue()
    endif()
    set(all "")
    _varnel_collect_links(${p} all)
    foreach(dep ${all})
      _varnel_base_library(${dep} base)
      if(base IN_LIST VARNEL_LEARNER_LIBS)
        message(FATAL_ERROR "Program ${p} links ${dep}, which it does not use")
      endif()
    endforeach()
  endforeach()
endfunction()
