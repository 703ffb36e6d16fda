# dorvane_library(<name> <sources...> [LIBS <libs...>])
# A static library for one folder; headers are included from the repository root
# ("numerics/VEZ_vector.h").
function(dorvane_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)  # headers only, so far
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} ${scope} ${ARG_LIBS})
  endif()
endfunction()

# dorvane_tests(<target> LABEL <label> SOURCES <files...> LIBS <libs...> [COST <seconds>] [DECIMAL_COMMA [filter]])
# One GoogleTest executable registered with CTest under the folder's label.  COST, about the seconds
# it takes under the sanitizers, makes CTest start it before the quicker ones, so that on two cores
# no long test is left to run alone at the end.  DECIMAL_COMMA registers
# it a second time as <target>_de_DE, run as on a German desktop (de_DE.UTF-8: numbers with a
# decimal comma; the system's messages in English, as the tests pin them), for the programs that
# test files written with numbers; a gtest filter after it leaves out what writes no numbers.
function(dorvane_tests target)
  cmake_parse_arguments(ARG "" "LABEL;COST" "SOURCES;LIBS;DECIMAL_COMMA" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${DORVANE_TEST_OPTIMISATION})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest plat_test_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set(environment "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1;DORVANE_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABEL}"
    ENVIRONMENT "LC_ALL=C.UTF-8;${environment};DORVANE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
  if(ARG_COST)
    set_tests_properties(${target} PROPERTIES COST ${ARG_COST})
  endif()
  if("DECIMAL_COMMA" IN_LIST ARGN)
    set(filter)
    if(ARG_DECIMAL_COMMA)
      set(filter "--gtest_filter=${ARG_DECIMAL_COMMA}")
    endif()
    # Every other category of the locale is unset, so that none the caller's shell sets (a desktop
    # whose region formats differ from its language) stands in for the German one.
    set(unset)
    foreach(category LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_PAPER LC_NAME LC_ADDRESS
                     LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION)
      list(APPEND unset "${category}=unset:")
    endforeach()
    add_test(NAME ${target}_de_DE COMMAND ${target} ${filter} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${target}_de_DE PROPERTIES LABELS "${ARG_LABEL};de_DE"
      ENVIRONMENT "LANG=de_DE.UTF-8;LC_MESSAGES=C.UTF-8;${environment};DORVANE_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots/de_DE"
      ENVIRONMENT_MODIFICATION "${unset}")
    if(ARG_COST AND NOT filter)
      set_tests_properties(${target}_de_DE PROPERTIES COST ${ARG_COST})
    endif()
  endif()
endfunction()

# The program's data (programdata/ with the user manual printed from its help pages), staged
# in this folder by the programdata target.
set(DORVANE_PROGRAMDATA_DIR ${CMAKE_BINARY_DIR}/staged-programdata)

# dorvane_programdata(<target>)
# Copies the program's data next to the executable on every build, where the program finds
# "images", "help", "Doc" and "samples" under its own folder.
function(dorvane_programdata target)
  add_custom_target(${target}_programdata
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${DORVANE_PROGRAMDATA_DIR} $<TARGET_FILE_DIR:${target}>
    COMMENT "Program data next to ${target}"
    VERBATIM)
  add_dependencies(${target}_programdata programdata)
  add_dependencies(${target} ${target}_programdata)
endfunction()
