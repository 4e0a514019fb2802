# One interface target carries the language level, the warnings and the Qt
# defines; every library, program, test and benchmark links it.
add_library(zorbit_common INTERFACE)
target_compile_features(zorbit_common INTERFACE cxx_std_20)
set_target_properties(zorbit_common PROPERTIES INTERFACE_CXX_EXTENSIONS OFF)
target_compile_options(zorbit_common INTERFACE -Wall -Wextra)
target_compile_definitions(zorbit_common INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)

# mold links the large test programs in a fraction of the time of the GNU
# linker; without it the compiler's default linker is used.
find_program(ZORBIT_MOLD NAMES ld.mold mold)
if(ZORBIT_MOLD)
  target_link_options(zorbit_common INTERFACE -fuse-ld=mold)
endif()

if(ZORBIT_SANITIZE)
  set(_zorbit_san -fsanitize=address,undefined -fno-sanitize-recover=undefined
                  -fno-omit-frame-pointer)
  target_compile_options(zorbit_common INTERFACE ${_zorbit_san})
  target_link_options(zorbit_common INTERFACE ${_zorbit_san})
  # -O1 keeps the instrumented code quick to run; line tables are all the
  # sanitizers' stack traces need. (Set for the folder, so a target's own
  # options, such as the test programs' -O0, come after it and win.)
  add_compile_options(-O1 -g1)
endif()

if(ZORBIT_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets link the
  # fuzzer's main (see fuzz/CMakeLists.txt).
  set(_zorbit_fz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_compile_options(zorbit_common INTERFACE ${_zorbit_fz})
  target_link_options(zorbit_common INTERFACE -fsanitize=address,undefined)
endif()

# The tests' own code needs no -O2: the code under test keeps its flags.
# Under the sanitizers it compiles at -O0: instrumenting the long test
# bodies at -O1 costs more than it saves. GCC 12 at -O1 warns of
# out-of-bounds copies inside std::string's operator+ where a test builds a
# long text (known false positives of its libstdc++); the tests do not take
# those warnings.
if(ZORBIT_SANITIZE)
  set(ZORBIT_TEST_COMPILE_OPTIONS -O0)
else()
  set(ZORBIT_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ZORBIT_TEST_COMPILE_OPTIONS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Lets ccache reuse objects built on a precompiled header.
  list(APPEND ZORBIT_TEST_COMPILE_OPTIONS "SHELL:-Xclang -fno-pch-timestamp")
endif()

# zorbit_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 PATHS NAME=path...)
# PATHS: paths of build products the tests read (zorbit_build_paths).
# One GoogleTest program; each of its tests becomes one ctest entry. Widget
# tests (those with tests/support/widget_app.cpp) run on Qt's offscreen
# platform so no display is needed. On the shared precompiled headers of
# tests/CMakeLists.txt; in unity batches in the normal tree (the sanitized
# tree compiles them file by file, so a test file that misses an include
# of its own still fails to build there).
function(zorbit_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PATHS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE zorbit_common GTest::gtest GTest::gmock
                        zorbit_test_main ${T_LIBS})
  target_compile_options(${name} PRIVATE ${ZORBIT_TEST_COMPILE_OPTIONS})
  if(ZORBIT_UNITY AND NOT ZORBIT_SANITIZE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  else()
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  # The headers' folders as well, so a program still builds if the compiler
  # ever refuses the precompiled file and reads the headers themselves.
  target_include_directories(${name} SYSTEM PRIVATE
    $<TARGET_PROPERTY:Qt6::Network,INTERFACE_INCLUDE_DIRECTORIES>)
  if(T_SOURCES MATCHES "widget_app\\.cpp")
    target_precompile_headers(${name} REUSE_FROM zorbit_test_widgets_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM zorbit_test_pch)
  endif()
  zorbit_build_paths(${name} ${T_PATHS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORBIT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               TIMEOUT 120)
endfunction()

# zorbit_build_paths(TARGET NAME=path...): writes the paths (generator
# expressions allowed) beside the test program, as <program>.paths, one
# NAME=path per line; tests/support/build_paths.h reads them. Compile
# definitions would put the clone's folder into the objects' hash, and a
# clone in another folder would recompile the whole test file.
function(zorbit_build_paths target)
  if(NOT ARGN)
    return()
  endif()
  set(_lines "")
  foreach(_p IN LISTS ARGN)
    string(APPEND _lines "${_p}\n")
  endforeach()
  file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.paths" CONTENT "${_lines}")
endfunction()

# zorbit_add_fuzzer(NAME SOURCES a.cpp LIBS lib1 CORPUS dir)
function(zorbit_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE zorbit_common ${F_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY ZORBIT_FUZZERS "${name}|${F_CORPUS}")
  add_dependencies(fuzz_all ${name})
endfunction()

# zorbit_add_bench(NAME SOURCES a.cpp LIBS lib1)
function(zorbit_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE zorbit_common benchmark::benchmark_main ${B_LIBS})
endfunction()

# zorbit_automoc_where_needed(DIR): turns AUTOMOC off for every target below
# DIR whose sources (and the headers beside them) declare no Qt meta-object,
# so targets with nothing for moc to do get no code generator step and no
# generated file to compile.
function(zorbit_automoc_where_needed dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(_automoc ${_t} AUTOMOC)
    if(NOT _automoc)
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    get_target_property(_sdir ${_t} SOURCE_DIR)
    set(_needs OFF)
    foreach(_s IN LISTS _srcs)
      if(_s MATCHES "^\\$<")
        set(_needs ON)  # a generated list: leave the target as it is
        break()
      endif()
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_sdir} OUTPUT_VARIABLE _abs)
      set(_files ${_abs})
      if(_abs MATCHES "\\.(cpp|cc|cxx)$")
        string(REGEX REPLACE "\\.(cpp|cc|cxx)$" ".h" _header ${_abs})
        list(APPEND _files ${_header})
      endif()
      foreach(_f IN LISTS _files)
        if(EXISTS ${_f} AND NOT IS_DIRECTORY ${_f})
          file(STRINGS ${_f} _hits LIMIT_COUNT 1
               REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include [\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
          if(_hits)
            set(_needs ON)
            break()
          endif()
        endif()
      endforeach()
      if(_needs)
        break()
      endif()
    endforeach()
    if(NOT _needs)
      set_target_properties(${_t} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    zorbit_automoc_where_needed(${_d})
  endforeach()
endfunction()

# zorbit_relocatable_unity(DIR): compiles every target below DIR that asks
# for a unity build from batch files of our own, which include the sources
# by paths relative to the batch file. CMake's own batch files include them
# by absolute paths, so a clone in another folder gets batch files with
# other text, ccache's direct mode misses on every one of them, and each
# object costs a preprocessor run. Batches keep the target's source order
# and UNITY_BUILD_BATCH_SIZE; generated sources and sources with flags of
# their own compile on their own.
function(zorbit_relocatable_unity dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_unity ${_t} UNITY_BUILD)
    if(NOT _unity)
      continue()
    endif()
    get_target_property(_size ${_t} UNITY_BUILD_BATCH_SIZE)
    if(NOT _size)
      set(_size 8)
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    get_target_property(_sdir ${_t} SOURCE_DIR)
    get_target_property(_bdir ${_t} BINARY_DIR)
    set(_batch_dir ${_bdir}/zorbit_unity/${_t})
    set(_batched)
    foreach(_s IN LISTS _srcs)
      if(_s MATCHES "^\\$<" OR NOT _s MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_sdir} NORMALIZE OUTPUT_VARIABLE _abs)
      get_source_file_property(_gen ${_abs} TARGET_DIRECTORY ${_t} GENERATED)
      get_source_file_property(_defs ${_abs} TARGET_DIRECTORY ${_t} COMPILE_DEFINITIONS)
      get_source_file_property(_opts ${_abs} TARGET_DIRECTORY ${_t} COMPILE_OPTIONS)
      if(_gen OR _defs OR _opts OR NOT EXISTS ${_abs})
        continue()  # compiled on its own, with its own flags
      endif()
      list(APPEND _batched ${_abs})
    endforeach()
    set_target_properties(${_t} PROPERTIES UNITY_BUILD OFF)
    list(LENGTH _batched _n)
    if(_n LESS 2)
      continue()
    endif()
    set(_index 0)
    set(_in_batch 0)
    set(_text "")
    set(_files)
    foreach(_abs IN LISTS _batched)
      cmake_path(RELATIVE_PATH _abs BASE_DIRECTORY ${_batch_dir} OUTPUT_VARIABLE _rel)
      string(APPEND _text "#include \"${_rel}\"\n")
      math(EXPR _in_batch "${_in_batch} + 1")
      if(_in_batch EQUAL _size)
        list(APPEND _files ${_batch_dir}/unity_${_index}.cpp)
        file(CONFIGURE OUTPUT ${_batch_dir}/unity_${_index}.cpp
             CONTENT "/* generated: a unity batch */\n${_text}" @ONLY)
        math(EXPR _index "${_index} + 1")
        set(_in_batch 0)
        set(_text "")
      endif()
    endforeach()
    if(_in_batch GREATER 0)
      list(APPEND _files ${_batch_dir}/unity_${_index}.cpp)
      file(CONFIGURE OUTPUT ${_batch_dir}/unity_${_index}.cpp
           CONTENT "/* generated: a unity batch */\n${_text}" @ONLY)
    endif()
    set_source_files_properties(${_batched} TARGET_DIRECTORY ${_t} PROPERTIES HEADER_FILE_ONLY ON)
    set_source_files_properties(${_files} TARGET_DIRECTORY ${_t} PROPERTIES SKIP_AUTOGEN ON)
    target_sources(${_t} PRIVATE ${_files})
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    zorbit_relocatable_unity(${_d})
  endforeach()
endfunction()
