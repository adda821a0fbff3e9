# String tables: each module (the program, or a plug-in library) compiles its texts in from
# strings.txt files. zarn_strgen converts them at build time.

add_executable(zarn_strgen ${CMAKE_CURRENT_LIST_DIR}/strgen/strgen.cpp)
zarn_apply_options(zarn_strgen)

# zarn_string_table(<target> FUNCTION <name> SOURCES <strings.txt>...)
# A static library defining `const TStringTable& <name>()` over the given files. The module's start-up
# passes it to RegisterModuleStringTable.
function(zarn_string_table target)
  cmake_parse_arguments(ARG "" "FUNCTION" "SOURCES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND zarn_strgen ${out} ${ARG_FUNCTION} ${ARG_SOURCES}
    DEPENDS zarn_strgen ${ARG_SOURCES}
    COMMENT "Generating the string table ${target}"
    VERBATIM)
  add_library(${target} STATIC ${out})
  zarn_apply_options(${target})
  target_link_libraries(${target} PUBLIC zarn_rtl)
endfunction()

# The program's table: every subsystem folder's strings.txt, except those of plug-in libraries, which
# build their own.
set(ZARN_PLUGIN_FOLDERS glossary)
file(GLOB ZARN_PROGRAM_STRINGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*/strings.txt)
foreach(folder ${ZARN_PLUGIN_FOLDERS})
  list(REMOVE_ITEM ZARN_PROGRAM_STRINGS ${PROJECT_SOURCE_DIR}/${folder}/strings.txt)
endforeach()
list(SORT ZARN_PROGRAM_STRINGS)
zarn_string_table(zarn_strings_program FUNCTION ProgramStringTable SOURCES ${ZARN_PROGRAM_STRINGS})
