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

if(ZORBIT_SANITIZE)
  set(_zorbit_san -fsanitize=address,undefined -fno-sanitize-recover=undefined
                  -fno-omit-frame-pointer)
  target_compile_options(zorbit_common INTERFACE ${_zorbit_san})
  target_link_options(zorbit_common INTERFACE ${_zorbit_san})
endif()

if(ZORBIT_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets link the
  # fuzzer's main (see fuzz/CMakeLists.txt).
  set(_zorbit_fz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_compile_options(zorbit_common INTERFACE ${_zorbit_fz})
  target_link_options(zorbit_common INTERFACE -fsanitize=address,undefined)
endif()

# zorbit_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest program; each of its tests becomes one ctest entry. Widget
# tests run on Qt's offscreen platform so no display is needed.
function(zorbit_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE zorbit_common GTest::gtest GTest::gmock
                        zorbit_test_main ${T_LIBS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORBIT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               TIMEOUT 120)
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
