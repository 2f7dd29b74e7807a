# Helpers shared by every folder's CMakeLists.
#
# What the sanitizer build (test.sh) does differently from the others, why, and what each
# special case leans on, is one table in ARCHITECTURE.md ("Tests, benchmarks, fuzzing"): read it
# before changing one of them.

# korvo_build_tree: the one object that knows where this checkout and its build lie
# (platform/core/testing/build_tree.h). Tests, their helpers and the benchmarks link it instead
# of carrying the paths in their own objects, which a clone in another folder could then not
# take from the compiler cache. Built only when something links it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_tree.cpp.in ${PROJECT_BINARY_DIR}/build_tree.cpp @ONLY)
add_library(korvo_build_tree STATIC EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/build_tree.cpp)

# korvo_compile_quickly(<target>): the sanitizer build compiles test and benchmark programs
# without optimisation. Their own code is two thirds of what that build compiles but little of
# what its tests run (the libraries under test keep their -O1), and unoptimised it compiles in
# about 30% less time. The test files whose own code is what their tests run are compiled
# optimised instead (korvo_add_tests' OPTIMISED).
set(korvo_quick_test_code OFF)
if(KORVO_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(korvo_quick_test_code ON)
endif()
function(korvo_compile_quickly target)
  if(korvo_quick_test_code)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# The test programs' main (platform/core/testing/test_main.cpp): GoogleTest's own, plus
# --test_file=<path>, which runs the cases of one of the files compiled into the program.
if(KORVO_TESTS)
  add_library(korvo_test_main STATIC EXCLUDE_FROM_ALL
              ${PROJECT_SOURCE_DIR}/platform/core/testing/test_main.cpp)
  target_link_libraries(korvo_test_main PUBLIC GTest::gtest GTest::gmock)
endif()

# Sources compiled together: each compiler run then reads the standard, Qt's and GoogleTest's
# headers once for several files instead of once a file, and compiles their templates' code
# once, which was most of what every build compiled. A unit holds at most this many files: a
# bigger one saves little more and keeps one core busy long after the others are done.
set(KORVO_UNIT_FILES 10 CACHE STRING "Source files compiled together at most")
# ON in every build but the ThreadSanitizer build (test.sh), which builds the programs of the
# test files that start threads only, and no other test file's code belongs under it.
option(KORVO_TEST_UNITS "Compile each folder's test files together as one program" ON)

# korvo_spread(<prefix> <files...>): spreads the files evenly, in order, over as few groups as
# KORVO_UNIT_FILES allows; sets <prefix>_count to the number of groups and <prefix>_1 ... to
# the groups' files, in the caller's scope.
function(korvo_spread prefix)
  list(LENGTH ARGN count)
  math(EXPR groups "(${count} + ${KORVO_UNIT_FILES} - 1) / ${KORVO_UNIT_FILES}")
  foreach(index RANGE 1 ${groups})
    set(group_${index})
  endforeach()
  set(position 0)
  foreach(file ${ARGN})
    math(EXPR index "${position} * ${groups} / ${count} + 1")
    list(APPEND group_${index} ${file})
    math(EXPR position "${position} + 1")
  endforeach()
  set(${prefix}_count ${groups} PARENT_SCOPE)
  foreach(index RANGE 1 ${groups})
    set(${prefix}_${index} ${group_${index}} PARENT_SCOPE)
  endforeach()
endfunction()

# korvo_unit(<output> <files...>): writes the unit <output>, which includes each file by its
# path from the checkout's root, never by an absolute path, so that a clone in another folder
# compiles the same text and takes the object from the compiler cache. A file's diagnostics,
# __FILE__ and debug lines still name the file itself.
function(korvo_unit output)
  set(text "// Written by the build: sources compiled together as one unit.\n")
  foreach(file ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
    string(APPEND text "#include \"${relative}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}")
  # GCC warns when a type declared outside the main file uses the anonymous namespace, a sign
  # of a header that every file including it would see differently. Here the other files are
  # no headers but sources of their own, each included once.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${output} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
endfunction()

# korvo_units(<variable> <name> <sources...>): sets <variable> to what a target named <name>
# compiles for <sources>: units of KORVO_UNIT_FILES files at most, plus, alone, a source that is
# not under the checkout (written by the build) or that is no C++ file.
function(korvo_units variable name)
  set(together)
  set(alone)
  foreach(src ${ARGN})
    get_filename_component(src ${src} ABSOLUTE)
    string(FIND "${src}" "${PROJECT_SOURCE_DIR}/" at)
    if(at EQUAL 0 AND src MATCHES "\\.cpp$")
      list(APPEND together ${src})
    else()
      list(APPEND alone ${src})
    endif()
  endforeach()
  list(LENGTH together count)
  if(count GREATER 1)
    korvo_spread(group ${together})
    set(together)
    foreach(index RANGE 1 ${group_count})
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_unit_${index}.cpp)
      korvo_unit(${unit} ${group_${index}})
      list(APPEND together ${unit})
    endforeach()
  endif()
  set(${variable} ${together} ${alone} PARENT_SCOPE)
endfunction()

# korvo_test_target(<variable> <name>): sets <variable> to the program that holds the test
# file whose own program would be called <name> (imagelib_exports_test for
# imagelib/tests/exports_test.cpp), or to nothing when there is no such file.
function(korvo_test_target variable name)
  get_property(program GLOBAL PROPERTY KORVO_TEST_PROGRAM_${name})
  set(${variable} ${program} PARENT_SCOPE)
endfunction()

# korvo_test_programs(<prefix> <kind> <sources> <libs> <alone> <group> <optimised>): builds the
# programs for the test files <sources>, registers each file as the ctest test <prefix>.<unit>,
# and records which program holds which file (korvo_test_target). <kind> is "test" or "xtest"
# (shown windows, each test inside a virtual X server of its own). Files compiled together make
# the programs <prefix>_<group>[_<n>]. Files listed in <alone> get a program of their own, named
# <prefix>_<unit>, as every file does with KORVO_TEST_UNITS off. <optimised> is ON for files
# compiled with the build's own optimisation (korvo_test_folder's OPTIMISED).
function(korvo_test_programs prefix kind sources libs alone group optimised)
  set(grouped)
  foreach(src ${sources})
    get_filename_component(unit ${src} NAME_WE)
    get_filename_component(name ${src} NAME)
    if(KORVO_TEST_UNITS AND NOT name IN_LIST alone)
      list(APPEND grouped ${src})
    else()
      korvo_test_program(${prefix} ${prefix}_${unit} "${src}" "${libs}" ${kind} ${optimised})
    endif()
  endforeach()
  list(LENGTH grouped count)
  if(count LESS 2)
    # One file alone keeps the name of a program of its own.
    foreach(src ${grouped})
      get_filename_component(unit ${src} NAME_WE)
      korvo_test_program(${prefix} ${prefix}_${unit} "${src}" "${libs}" ${kind} ${optimised})
    endforeach()
    return()
  endif()
  korvo_spread(part ${grouped})
  foreach(index RANGE 1 ${part_count})
    set(target ${prefix}_${group})
    if(part_count GREATER 1)
      set(target ${target}_${index})
    endif()
    korvo_test_program(${prefix} ${target} "${part_${index}}" "${libs}" ${kind} ${optimised})
  endforeach()
endfunction()

# korvo_test_program(<prefix> <target> <sources> <libs> <kind> <optimised>): one test program of
# the given files and a ctest test for each file; compiled without optimisation in the sanitizer
# build (korvo_compile_quickly) unless <optimised> is ON.
function(korvo_test_program prefix target sources libs kind optimised)
  list(LENGTH sources count)
  if(count EQUAL 1)
    add_executable(${target} ${sources})
  else()
    set(unit_source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    korvo_unit(${unit_source} ${sources})
    add_executable(${target} ${unit_source})
  endif()
  if(optimised)
    set(compiled_quickly OFF)
  else()
    korvo_compile_quickly(${target})
    set(compiled_quickly ${korvo_quick_test_code})
  endif()
  # The test programs' shared precompiled header is made as korvo_compile_quickly makes them,
  # and clang takes no header made at another level: a program compiled at the level the header
  # is made at shares it, and one compiled at another (an OPTIMISED program of the sanitizer
  # build) compiles its headers itself.
  if(compiled_quickly STREQUAL korvo_quick_test_code)
    set_property(GLOBAL APPEND PROPERTY KORVO_PROGRAMS_SHARING_TEST_HEADER ${target})
  endif()
  target_link_libraries(${target} PRIVATE ${libs} korvo_build_tree korvo_test_main)
  if(kind STREQUAL "xtest")
    target_link_libraries(${target} PRIVATE korvo-xtest)
  endif()
  foreach(src ${sources})
    get_filename_component(unit ${src} NAME_WE)
    set_property(GLOBAL PROPERTY KORVO_TEST_PROGRAM_${prefix}_${unit} ${target})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${src})
    korvo_test_register(${prefix}.${unit} ${target} ${relative} ${kind})
  endforeach()
endfunction()
# korvo_add_tests(<prefix> LIBS <libs...> [DIR <dir>] [ALONE <files...>]
#                 [THREADED <files...>] [THREADED_WITH_QT <files...>] [OPTIMISED <files...>])
# Builds the test programs of <dir>/*_test.cpp (default: tests/ beside the caller), files
# compiled together as korvo_test_programs says, and registers each file with ctest as the one
# test <prefix>.<unit>: its cases run in one process (Qt and the sanitizers start once, not once
# a case), --gtest_brief=1 prints only the cases that fail, by name, and ctest -j runs the files
# side by side. A single case runs with --gtest_filter. ALONE names files (by file name) that
# must be a program of their own; the caller says why.
# THREADED names the files (by file name) whose cases start threads, directly or through the
# code they test, or set the image library's thread count: test.sh runs their cases that say
# "Thread" in their name once more under ThreadSanitizer (korvo_thread_tests).
# THREADED_WITH_QT names those that do so but also run Qt, which is not built for
# ThreadSanitizer: the AddressSanitizer run alone has them. The ctest test
# test_files.threaded_ones_are_declared (scripts/check-threaded-tests.sh) fails when a file that
# uses threads or the thread count is in neither list, or a case of a THREADED file that does
# so in its own body does not say "Thread".
# OPTIMISED names the files (by file name) whose cases spend their time in the test's own code
# (its reference arithmetic over every byte colour, its loops over many names): they are
# compiled together apart from the others, with the build's own optimisation, where
# korvo_compile_quickly would cost the test run more than it saves the build.
function(korvo_add_tests prefix)
  korvo_test_folder(${prefix} test ${ARGN})
endfunction()

# korvo_add_x11_tests(<prefix> LIBS <libs...> [DIR <dir>] [ALONE <files...>])
# The same for <dir>/*_xtest.cpp: tests of shown windows driven by real X input
# (platform/xtest). Each file runs as one ctest test inside a virtual X server of its own
# (scripts/with-xvfb.sh), so they run side by side with each other and with the other tests.
# Every test on a real X server carries the label real_x (ctest -L real_x).
function(korvo_add_x11_tests prefix)
  korvo_test_folder(${prefix} xtest ${ARGN})
endfunction()

# korvo_test_folder(<prefix> <kind> LIBS <libs...> [DIR <dir>] [ALONE <files...>]
#                   [THREADED <files...>] [THREADED_WITH_QT <files...>] [OPTIMISED <files...>]):
# what the two above share; <kind> is "test" or "xtest", the files <dir>/*_<kind>.cpp.
function(korvo_test_folder prefix kind)
  if(NOT KORVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "LIBS;ALONE;THREADED;THREADED_WITH_QT;OPTIMISED" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/*_${kind}.cpp)
  foreach(how THREADED THREADED_WITH_QT OPTIMISED)
    foreach(name ${ARG_${how}})
      if(NOT EXISTS ${ARG_DIR}/${name})
        message(FATAL_ERROR "${how} names ${name}, which is not in ${ARG_DIR}")
      endif()
    endforeach()
  endforeach()
  set(quick)
  set(optimised)
  foreach(src ${test_sources})
    get_filename_component(name ${src} NAME)
    if(name IN_LIST ARG_OPTIMISED)
      list(APPEND optimised ${src})
    else()
      list(APPEND quick ${src})
    endif()
  endforeach()
  korvo_test_programs(${prefix} ${kind} "${quick}" "${ARG_LIBS}" "${ARG_ALONE}" ${kind}s OFF)
  korvo_test_programs(${prefix} ${kind} "${optimised}" "${ARG_LIBS}" "${ARG_ALONE}"
                      optimised_${kind}s ON)
  foreach(how THREADED THREADED_WITH_QT)
    foreach(name ${ARG_${how}})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${ARG_DIR}/${name})
      set_property(GLOBAL APPEND PROPERTY KORVO_${how}_TEST_FILES ${relative})
      if(how STREQUAL "THREADED")
        get_filename_component(unit ${name} NAME_WE)
        get_property(program GLOBAL PROPERTY KORVO_TEST_PROGRAM_${prefix}_${unit})
        set_property(GLOBAL APPEND PROPERTY KORVO_THREADED_TEST_RUNS "${program}|${relative}")
      endif()
    endforeach()
  endforeach()
endfunction()

# korvo_thread_tests(): called once every folder has declared its tests. Writes
# threaded_test_files.txt in the build root, the declared files ("threaded <path>" or
# "threaded_with_qt <path>", paths from the checkout's root), for the check that none is left
# out; and thread_tests.txt, "<program> <path>" for each THREADED file, which test.sh runs under
# ThreadSanitizer after building the target korvo_thread_tests, their programs alone.
function(korvo_thread_tests)
  get_property(threaded GLOBAL PROPERTY KORVO_THREADED_TEST_FILES)
  get_property(with_qt GLOBAL PROPERTY KORVO_THREADED_WITH_QT_TEST_FILES)
  get_property(runs GLOBAL PROPERTY KORVO_THREADED_TEST_RUNS)
  set(declared "")
  foreach(file ${threaded})
    string(APPEND declared "threaded ${file}\n")
  endforeach()
  foreach(file ${with_qt})
    string(APPEND declared "threaded_with_qt ${file}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/threaded_test_files.txt CONTENT "${declared}")
  set(listed "")
  add_custom_target(korvo_thread_tests)
  foreach(run ${runs})
    string(REPLACE "|" ";" run ${run})
    list(GET run 0 program)
    list(GET run 1 file)
    string(APPEND listed "$<TARGET_FILE:${program}> ${file}\n")
    add_dependencies(korvo_thread_tests ${program})
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/thread_tests.txt CONTENT "${listed}")
endfunction()

# What each test took in a run of the sanitizer build (cmake/test_costs.txt, "<test> <seconds>"
# a line; scripts/update-test-costs.sh writes it from a run's timings): ctest -j starts the
# longest first, so that a run does not end with one long test on one core while the others
# wait. ctest keeps each test's time of the last run in its build folder too, but a clean clone
# has none; a test the list does not name starts after those it names.
function(korvo_read_test_costs list)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines REGEX "^[^# ]+ [0-9.]+$")
  foreach(line ${lines})
    string(REPLACE " " ";" line ${line})
    list(GET line 0 test)
    list(GET line 1 seconds)
    set_property(GLOBAL PROPERTY KORVO_TEST_COST_${test} ${seconds})
  endforeach()
endfunction()
korvo_read_test_costs(${CMAKE_CURRENT_LIST_DIR}/test_costs.txt)

# korvo_test_register(<name> <target> <file> <kind>): the ctest test <name>, the cases of
# <file> (its path from the checkout's root) in the program <target>, with its cost when the
# list above names it.
function(korvo_test_register name target file kind)
  set(command $<TARGET_FILE:${target}> --test_file=${file} --gtest_brief=1)
  if(kind STREQUAL "xtest")
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh ${command})
    # The X keyboard library hands strndup a buffer without a terminator, which the strict
    # string checks of the other tests would report. Stacks as deep as test.sh keeps them.
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=0:malloc_context_size=16;QT_QPA_PLATFORM=xcb;KORVO_X11_REQUIRED=1;TZ=UTC;LC_ALL=C.UTF-8;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/platform/xtest/lsan.supp"
      TIMEOUT 600 LABELS real_x)
  else()
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8" TIMEOUT 900)
  endif()
  get_property(cost GLOBAL PROPERTY KORVO_TEST_COST_${name})
  if(cost)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

# korvo_tests_use_built(<macro> <built target> <test names...>)
# Builds <built target> before the programs that hold the named test files (named as
# korvo_test_target takes them) or the named targets (benchmarks), passing over names that do
# not exist in this build, and
# gives them its file as the text <macro>: its path from the build root, which
# platform::test::build_path completes.
function(korvo_tests_use_built macro built)
  foreach(name ${ARGN})
    korvo_test_target(target ${name})
    if(NOT target AND TARGET ${name})
      set(target ${name})
    elseif(NOT target)
      continue()
    endif()
    get_property(given TARGET ${target} PROPERTY KORVO_USES_BUILT)
    if(NOT "${macro}" IN_LIST given)
      set_property(TARGET ${target} APPEND PROPERTY KORVO_USES_BUILT ${macro})
      add_dependencies(${target} ${built})
      target_compile_definitions(${target} PRIVATE
        ${macro}="$<PATH:RELATIVE_PATH,$<TARGET_FILE:${built}>,${PROJECT_BINARY_DIR}>")
    endif()
  endforeach()
endfunction()

# korvo_static_library(<name> [SOURCES <files...>] [LIBS <libs...>]): the folder's *.cpp (or the
# SOURCES given), compiled in units (korvo_units), as the static library korvo_<name>,
# or as a shared library in builds made with KORVO_SHARED_LIBRARIES (the test build: several
# hundred test programs then link the libraries' code once instead of a copy each, which took
# most of the build's time and disk).
function(korvo_static_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  korvo_units(sources korvo_${name} ${sources})
  if(KORVO_SHARED_LIBRARIES)
    add_library(korvo_${name} SHARED ${sources})
  else()
    add_library(korvo_${name} STATIC ${sources})
  endif()
  target_link_libraries(korvo_${name} PUBLIC ${ARG_LIBS})
endfunction()

# korvo_embed_pngs(<output.cpp> HEADER <header> NAMESPACE <ns> TYPE <struct> FUNCTION <fn>
#                  PREFIX <prefix> DIR <dir> NAMES <names...>)
# Compiles PNG files into a library: writes <output.cpp>, which defines
# std::span<const <struct>> <fn>() in namespace <ns>, one {"<prefix><name>", bytes, size} per
# <dir>/<name>.png. The header declares the struct (name, png, size) and the function.
function(korvo_embed_pngs output)
  cmake_parse_arguments(ARG "" "HEADER;NAMESPACE;TYPE;FUNCTION;PREFIX;DIR" "NAMES" ${ARGN})
  # The folder is named from the checkout's root, so that a clone in another folder writes the
  # same text and takes the object from the compiler cache.
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${ARG_DIR})
  set(data "// Written by the build from ${dir}/*.png.\n")
  string(APPEND data "#include \"${ARG_HEADER}\"\n\nnamespace ${ARG_NAMESPACE} {\nnamespace {\n")
  set(table "")
  foreach(name ${ARG_NAMES})
    set(png ${ARG_DIR}/${name}.png)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
    file(READ ${png} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND data "const unsigned char k_${name}[] = {${bytes}};\n")
    string(APPEND table "    {\"${ARG_PREFIX}${name}\", k_${name}, sizeof k_${name}},\n")
  endforeach()
  string(APPEND data "const ${ARG_TYPE} kEntries[] = {\n${table}};\n}  // namespace\n\n")
  string(APPEND data "std::span<const ${ARG_TYPE}> ${ARG_FUNCTION}() { return kEntries; }\n\n")
  string(APPEND data "}  // namespace ${ARG_NAMESPACE}\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${data}")
endfunction()

# Precompiled headers. A program or library that sees Qt reads Qt's headers, the standard
# library's and its test framework's in every file it compiles, which took a fifth of such a
# file's time and most of a small one's. The compiler (GCC or clang) reads them once, compiled,
# for each of three kinds of target with the same options: the test programs, the benchmarks
# (bench/CMakeLists.txt) and the libraries. A precompiled header that does not fit the file's options is a warning
# (-Winvalid-pch), which fails the build here as every warning does, rather than going unused.
# Only headers from outside the checkout are precompiled: the header files CMake writes then
# name no path of the checkout, and a clone in another folder takes them and every object
# compiled with them from ccache (scripts/deps.sh sets its sloppiness for them). Only Debug
# builds use them; the optimised ones (the ThreadSanitizer build) compile without them: in the
# ThreadSanitizer build (-O2), GCC 12 warned of an out-of-bounds copy inside a string literal
# joined to a temporary std::string (-Warray-bounds, a false positive of that compiler series)
# once the standard headers came precompiled.
option(KORVO_PRECOMPILED_HEADERS "Precompile Qt's, the standard library's and the test frameworks' headers" ON)
set(KORVO_USE_PRECOMPILED_HEADERS OFF)
if(KORVO_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND
   CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(KORVO_USE_PRECOMPILED_HEADERS ON)
endif()
# CMake's options for clang name the precompiled header and the header it was made from, both
# by absolute paths. ccache hashes the first by its path from the build folder but the second,
# an argument of -Xclang it does not take for a path, as it stands, so a clone in another folder
# took none of the objects compiled with it from the cache. clang needs only the first: the
# precompiled header records the header it was made from.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()
set(KORVO_STD_HEADERS <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <filesystem> <fstream> <functional> <limits> <map> <memory> <optional> <set> <span>
    <sstream> <stdexcept> <string> <string_view> <utility> <vector>)
set(KORVO_QT_HEADERS <QApplication> <QWidget> <QImage> <QKeyEvent> <QMouseEvent> <QTimer> <QMenu>
    <QMenuBar> <QScrollBar> <QPointer> <QPainter> <QPixmap>)

# korvo_sees_qt(<variable> <target>): sets <variable> to whether <target> compiles with Qt's
# headers: it links a Qt library itself or through the public links of what it links.
function(korvo_sees_qt variable target)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6::")
      set(${variable} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(current STREQUAL target)
      get_target_property(own ${current} LINK_LIBRARIES)
      list(APPEND links ${own})
    endif()
    foreach(link ${links})
      # $<LINK_ONLY:...> passes no compile options on.
      if(link AND NOT link MATCHES "^\\$<")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${variable} FALSE PARENT_SCOPE)
endfunction()

# korvo_header_holder(<holder> <headers...>): the object library <holder>, which compiles the
# precompiled header of <headers> with the options of the calling folder; link it to what
# gives the consumers their options, then share it with korvo_share_headers.
function(korvo_header_holder holder)
  set(source ${PROJECT_BINARY_DIR}/korvo_precompiled_headers.cpp)
  file(CONFIGURE OUTPUT ${source}
       CONTENT "// Written by the build: compiles a precompiled header and nothing else.\n")
  add_library(${holder} OBJECT EXCLUDE_FROM_ALL ${source})
  target_precompile_headers(${holder} PRIVATE ${ARGN})
  # clang writes the time of its making into a precompiled header and checks it when reading
  # one; without that stamp ccache can take the objects compiled with the header from the cache
  # in a later build or another clone.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${holder} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  # The header itself is compiled anew in every build folder, and beside it a digest of what it
  # was made from, which ccache hashes in its place (scripts/precompiled-header-compile.sh).
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${holder} PROPERTIES CXX_COMPILER_LAUNCHER
      "${PROJECT_SOURCE_DIR}/scripts/precompiled-header-compile.sh;${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# korvo_share_headers(<holder> <targets...>): the targets among <targets> that see Qt compile
# with <holder>'s precompiled header.
function(korvo_share_headers holder)
  foreach(target ${ARGN})
    korvo_sees_qt(qt ${target})
    if(qt)
      target_precompile_headers(${target} REUSE_FROM ${holder})
    endif()
  endforeach()
endfunction()

# korvo_libraries(<variable> <types>): sets <variable> to every library target the folders
# declared whose type is one of <types>, a pattern of CMake's library types (SHARED|STATIC).
function(korvo_libraries variable types)
  set(libraries)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(${types})_LIBRARY$")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endwhile()
  set(${variable} ${libraries} PARENT_SCOPE)
endfunction()

# korvo_instrument_libraries_for_fuzzing(<libraries...>): libFuzzer's coverage counters in the
# given libraries (KORVO_FUZZ): those that hold the parsers the fuzz targets fuzz
# (fuzz/CMakeLists.txt), so that a fuzz target sees which paths of its parser an input took.
# Every other library, the vector loops (pelorix_loops_*, object libraries of their own), the
# test programs and the benchmarks stay without them: the test build (test.sh) builds the fuzz
# targets too, and every test that ran instrumented code paid for each branch and comparison of
# it, the vector loops most (their counters kept the compiler from vectorising them); counters in
# the tests' own code also took a third more time to compile, and would count nothing. Call it
# before korvo_precompile_headers: the instrumented libraries that see Qt read a precompiled
# header of their own, since clang reads one only into files compiled with the same
# instrumentation.
function(korvo_instrument_libraries_for_fuzzing)
  foreach(library ${ARGN})
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
    set_property(TARGET ${library} PROPERTY KORVO_FUZZ_COUNTERS ON)
  endforeach()
endfunction()

# korvo_precompile_headers(): called once every folder has declared its targets. The test
# programs and the libraries that see Qt compile with precompiled headers.
function(korvo_precompile_headers)
  if(NOT KORVO_USE_PRECOMPILED_HEADERS)
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
  korvo_libraries(libraries "SHARED|STATIC|MODULE")
  set(counted)
  set(plain)
  foreach(library ${libraries})
    get_target_property(counters ${library} KORVO_FUZZ_COUNTERS)
    if(counters)
      list(APPEND counted ${library})
    else()
      list(APPEND plain ${library})
    endif()
  endforeach()
  korvo_header_holder(korvo_library_headers ${KORVO_STD_HEADERS} ${KORVO_QT_HEADERS})
  target_link_libraries(korvo_library_headers PRIVATE Qt6::Widgets Qt6::PrintSupport)
  korvo_share_headers(korvo_library_headers ${plain})
  if(counted)
    korvo_header_holder(korvo_counted_library_headers ${KORVO_STD_HEADERS} ${KORVO_QT_HEADERS})
    target_link_libraries(korvo_counted_library_headers PRIVATE Qt6::Widgets Qt6::PrintSupport)
    target_compile_options(korvo_counted_library_headers PRIVATE -fsanitize=fuzzer-no-link)
    korvo_share_headers(korvo_counted_library_headers ${counted})
  endif()
  if(KORVO_TESTS)
    get_property(programs GLOBAL PROPERTY KORVO_PROGRAMS_SHARING_TEST_HEADER)
    korvo_header_holder(korvo_test_headers ${KORVO_STD_HEADERS} <gtest/gtest.h>
                        ${KORVO_QT_HEADERS})
    korvo_compile_quickly(korvo_test_headers)
    target_link_libraries(korvo_test_headers PRIVATE Qt6::Widgets Qt6::PrintSupport GTest::gtest
                          GTest::gmock)
    korvo_share_headers(korvo_test_headers ${programs})
  endif()
endfunction()
