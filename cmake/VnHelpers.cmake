# Helpers shared by every folder's CMakeLists.txt.

# vn_sources(VAR DIR...): every .cpp under the given folders (re-globbed at build time).
function(vn_sources var)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# vn_test(NAME DIR LIBS... [LABELS l...]): one GoogleTest program from every .cpp in DIR.
# A sanitizer build runs every program several times slower (every memory access checked, the
# whole memory scanned for leaks at each program's end): the times the tests promise hold in the
# normal build, and VN_BUILD_SLOWNESS times over in a sanitizer build. Test programs have it as a
# definition of the same name.
if(VN_SANITIZE STREQUAL "" AND NOT VN_FUZZ)
  set(VN_BUILD_SLOWNESS 1)
else()
  set(VN_BUILD_SLOWNESS 5)
endif()

function(vn_test name dir)
  cmake_parse_arguments(T "" "" "LIBS;LABELS" ${ARGN})
  vn_sources(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  include(GoogleTest)
  # Tests find their fixtures through VN_SOURCE_DIR; ./run sets VN_DISPLAY=headless for them.
  target_compile_definitions(${name} PRIVATE VN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VN_BUILD_SLOWNESS=${VN_BUILD_SLOWNESS})
  # A parameterised test is named as GoogleTest names it (its name generator's name, or its
  # index), never after its parameter's printed bytes, so that every name is short and the same
  # from build to build.
  if(T_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}." NO_PRETTY_VALUES
      PROPERTIES LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}." NO_PRETTY_VALUES)
  endif()
endfunction()

# vn_bench(NAME SOURCES... LIBS ...): a Google Benchmark program under bench/.
function(vn_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  add_dependencies(benchmarks ${name})
endfunction()

# vn_fuzz(NAME SOURCE LIBS...): with VN_FUZZ a libFuzzer program; otherwise a plain program
# that feeds every file of fuzz/corpus/<NAME> to the target once, run as an ordinary test.
function(vn_fuzz name source)
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(VN_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers fuzz_${name})
  else()
    target_sources(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/corpus_driver.cpp)
    add_test(NAME fuzz_corpus_${name}
      COMMAND fuzz_${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz_corpus_${name} PROPERTIES ENVIRONMENT "VN_DISPLAY=headless")
  endif()
endfunction()

# vn_core_part(NAME DIR [LIBS...]): an OBJECT library of the engine from every .cpp in DIR,
# linked into VNCore. LIBS are what its code links against (platform libraries, system ones).
function(vn_core_part name dir)
  vn_sources(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_library(${name} OBJECT ${srcs})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
  set_property(GLOBAL APPEND PROPERTY VN_CORE_PARTS ${name})
endfunction()

# vn_shared(NAME DIR...): a shared library from every .cpp under the folders; nothing while
# the folders hold no source yet.
function(vn_shared name)
  vn_sources(srcs ${ARGN})
  if(srcs)
    add_library(${name} SHARED ${srcs})
  endif()
endfunction()

# vn_tesk_documents(TARGET OUTDIR SOURCES...): each Tesk project source becomes the project
# document OUTDIR/<name>.tsk through teskpack, again whenever the source or teskpack changes;
# TARGET (built by default) makes them all.
function(vn_tesk_documents target outdir)
  set(documents)
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME_WE)
    set(document ${outdir}/${name}.tsk)
    add_custom_command(OUTPUT ${document}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND teskpack ${source} ${document}
      DEPENDS teskpack ${source}
      COMMENT "Making project ${name}.tsk"
      VERBATIM)
    list(APPEND documents ${document})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${documents})
endfunction()

# vn_launched_program(NAME PROGRAM): the program that a person runs as NAME is a small static
# launcher (tools/launcher/HeldSignalsLauncher.c) that holds SIGINT, SIGTERM and SIGHUP blocked
# from its first instant and runs the target PROGRAM, built beside it as NAME.real, which takes
# them once its own code runs (platform/gui/QuitRequest.h). The launcher has no sanitizer (a
# static program cannot have one) and none of the project's options.
function(vn_launched_program name program)
  set_target_properties(${program} PROPERTIES OUTPUT_NAME ${name}.real)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/tools/launcher/HeldSignalsLauncher.c)
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra;-O2" LINK_OPTIONS "-static"
    POSITION_INDEPENDENT_CODE OFF C_STANDARD 11)
  add_dependencies(${name} ${program})
endfunction()
