# Shared build rules: every library and test program of the project is declared through these.

# GCC 12 reports false -Wrestrict overlaps inside std::string at -O2 (a known compiler fault).
set(ZARN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers -Wno-restrict)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # The fuzz build: clang knows neither GCC-only option.
  list(REMOVE_ITEM ZARN_WARNINGS -Wshadow=local -Wno-restrict)
endif()

function(zarn_apply_options target)
  target_compile_options(${target} PRIVATE ${ZARN_WARNINGS})
  if(ZARN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# lld links the large test programs several times faster than the default linker.
find_program(ZARN_LLD ld.lld)
if(ZARN_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(ZARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer's report needs; full debug information took a third of the
  # build's time.
  add_compile_options(-g1)
  # The test programs link every library they use with full debug information; compressing it in
  # the objects and the programs keeps a sanitizer build's folder far smaller.
  add_compile_options(-gz=zlib)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# ThreadSanitizer, for the tests labelled "threaded"; reports that lie wholly inside Qt, which is not
# built with it, are suppressed in tsan.supp beside this file.
if(ZARN_TSAN)
  if(ZARN_SANITIZE)
    message(FATAL_ERROR "ZARN_TSAN cannot be combined with ZARN_SANITIZE")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(ZARN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZARN_FUZZ needs clang: configure with CC=clang CXX=clang++ (see fuzz/README.md)")
  endif()
  # Coverage for libFuzzer in every library; only the fuzz programs link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zarn_library(<name> [SOURCES_DIR <dir>] [DEPS <libs...>])
# Builds a static library from every .cpp directly inside SOURCES_DIR (default: the current folder).
function(zarn_library name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "DEPS" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  zarn_apply_options(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zarn_tests(<name> [SOURCES_DIR <dir>] [DEPS <libs...>] [MAIN <lib>] [THREADED <gtest patterns...>])
# One test program from every .cpp in SOURCES_DIR (default: ./tests), each test registered with CTest.
# The tests that THREADED's patterns match (those that start threads) carry the label "threaded".
function(zarn_tests name)
  if(NOT ZARN_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SOURCES_DIR;MAIN" "DEPS;LABELS;THREADED" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  if(NOT ARG_MAIN)
    set(ARG_MAIN zarn_testmain)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  zarn_apply_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${ARG_MAIN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZARN_TEST_DATA_DIR="${ARG_SOURCES_DIR}/data")
  set(discovery ${name} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)
  set(environment ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_THREADED)
    # Discovery hands the properties on as one flat list, so a test carries a single label.
    if(ARG_LABELS)
      message(FATAL_ERROR "${name}: LABELS and THREADED cannot be combined")
    endif()
    list(JOIN ARG_THREADED ":" threaded)
    gtest_discover_tests(${discovery} TEST_FILTER "${threaded}" PROPERTIES ${environment} LABELS threaded)
    gtest_discover_tests(${discovery} TEST_FILTER "-${threaded}" PROPERTIES ${environment})
  else()
    gtest_discover_tests(${discovery} PROPERTIES ${environment} LABELS "${ARG_LABELS}")
  endif()
endfunction()

# zarn_export_host_abi(<executable>)
# The executable exports its symbols to the plug-ins it loads (-rdynamic), among them the block
# functions of the host interface, which are linked in even when nothing in it calls them.
function(zarn_export_host_abi target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE LINKER:--undefined=GlobalAlloc)
endfunction()

# zarn_export_window_lookup(<executable>)
# The executable (which links zarn_gui) also exports the host interface's lookup from a window
# handle to its widget.
function(zarn_export_window_lookup target)
  zarn_export_host_abi(${target})
  target_link_options(${target} PRIVATE LINKER:--undefined=ZarnWidgetFromHandle)
endfunction()

# zarn_bitmap_resources(<target> FILES <pictures...>)
# Compiles pictures into the program's named bitmaps (platform/graphics/bitmapresources.h): each file,
# NAME.xpm, NAME.bmp or NAME.png, becomes the resource NAME.
function(zarn_bitmap_resources target)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  foreach(file ${ARG_FILES})
    get_filename_component(name ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  qt_add_resources(${target} ${target}_bitmaps PREFIX /zarn/bitmaps FILES ${ARG_FILES})
endfunction()
