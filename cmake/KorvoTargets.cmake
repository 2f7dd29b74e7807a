# Helpers shared by every folder's CMakeLists.

# korvo_build_tree: the one object that knows where this checkout and its build lie
# (platform/core/testing/build_tree.h). Tests, their helpers and the benchmarks link it instead
# of carrying the paths in their own objects, which a clone in another folder could then not
# take from the compiler cache. Built only when something links it.
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_tree.cpp.in ${PROJECT_BINARY_DIR}/build_tree.cpp @ONLY)
add_library(korvo_build_tree STATIC EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/build_tree.cpp)

# korvo_compile_quickly(<target>): the sanitizer build compiles test and benchmark programs
# without optimisation. Their own code is two thirds of what that build compiles but little of
# what its tests run (the libraries under test keep their -O1), and unoptimised it compiles in
# about 30% less time.
function(korvo_compile_quickly target)
  if(KORVO_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# korvo_add_tests(<prefix> LIBS <libs...> [DIR <dir>])
# Builds one GoogleTest executable per <dir>/*_test.cpp (default: tests/ beside the caller)
# and registers it with ctest as the one test <prefix>.<unit>: its cases run in one process
# (Qt and the sanitizers start once, not once a case), --gtest_brief=1 prints only the cases
# that fail, by name, and ctest -j runs the executables side by side. A single case runs with
# --gtest_filter.
function(korvo_add_tests prefix)
  if(NOT KORVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
  foreach(src ${test_sources})
    get_filename_component(unit ${src} NAME_WE)
    set(target ${prefix}_${unit})
    add_executable(${target} ${src})
    korvo_compile_quickly(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} korvo_build_tree GTest::gtest GTest::gmock
                                            GTest::gtest_main)
    add_test(NAME ${prefix}.${unit} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${prefix}.${unit} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8" TIMEOUT 900)
  endforeach()
endfunction()

# korvo_tests_use_built(<macro> <built target> <test targets...>)
# Builds <built target> before each of the test targets that exist and gives them its file as
# the text <macro>: its path from the build root, which platform::test::build_path completes.
function(korvo_tests_use_built macro built)
  foreach(target ${ARGN})
    if(TARGET ${target})
      add_dependencies(${target} ${built})
      target_compile_definitions(${target} PRIVATE
        ${macro}="$<PATH:RELATIVE_PATH,$<TARGET_FILE:${built}>,${PROJECT_BINARY_DIR}>")
    endif()
  endforeach()
endfunction()

# korvo_static_library(<name> [SOURCES <files...>] [LIBS <libs...>]): the folder's *.cpp (or the
# SOURCES given) as the static library korvo_<name>,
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
  if(KORVO_SHARED_LIBRARIES)
    add_library(korvo_${name} SHARED ${sources})
  else()
    add_library(korvo_${name} STATIC ${sources})
  endif()
  target_link_libraries(korvo_${name} PUBLIC ${ARG_LIBS})
endfunction()

# korvo_add_x11_tests(<prefix> LIBS <libs...> [DIR <dir>])
# Builds one executable per <dir>/*_xtest.cpp: tests of shown windows driven by real X input
# (platform/xtest). Each runs as one ctest test inside a virtual X server of its own
# (scripts/with-xvfb.sh), so they run side by side with each other and with the other tests.
function(korvo_add_x11_tests prefix)
  if(NOT KORVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${ARG_DIR}/*_xtest.cpp)
  foreach(src ${test_sources})
    get_filename_component(unit ${src} NAME_WE)
    set(target ${prefix}_${unit})
    add_executable(${target} ${src})
    korvo_compile_quickly(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} korvo-xtest korvo_build_tree GTest::gtest
                                            GTest::gmock GTest::gtest_main)
    add_test(NAME ${prefix}.${unit}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:${target}>
                     --gtest_brief=1)
    # The X keyboard library hands strndup a buffer without a terminator, which the strict
    # string checks of the other tests would report. Stacks as deep as test.sh keeps them.
    set_tests_properties(${prefix}.${unit} PROPERTIES
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=0:malloc_context_size=16;QT_QPA_PLATFORM=xcb;KORVO_X11_REQUIRED=1;TZ=UTC;LC_ALL=C.UTF-8;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/platform/xtest/lsan.supp"
      TIMEOUT 600)
  endforeach()
endfunction()

# korvo_embed_pngs(<output.cpp> HEADER <header> NAMESPACE <ns> TYPE <struct> FUNCTION <fn>
#                  PREFIX <prefix> DIR <dir> NAMES <names...>)
# Compiles PNG files into a library: writes <output.cpp>, which defines
# std::span<const <struct>> <fn>() in namespace <ns>, one {"<prefix><name>", bytes, size} per
# <dir>/<name>.png. The header declares the struct (name, png, size) and the function.
function(korvo_embed_pngs output)
  cmake_parse_arguments(ARG "" "HEADER;NAMESPACE;TYPE;FUNCTION;PREFIX;DIR" "NAMES" ${ARGN})
  set(data "// Written by the build from ${ARG_DIR}/*.png.\n")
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
