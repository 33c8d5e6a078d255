# Helpers shared by the folders' CMakeLists.

# valutrix_test_options(TARGET): the compile options of test code. Tests drive the libraries, which
# keep the build's optimisation; the test programs' own code (the GoogleTest macros, tables of cases)
# needs none of it, and at -Og it compiles in about two thirds of the time and debugs line by line.
function(valutrix_test_options target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Og>)
endfunction()

# valutrix_test(NAME SOURCES... LIBS ...): one GoogleTest program registered with CTest.
# GUI tests run on Qt's offscreen platform so they need no display.
function(valutrix_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  valutrix_test_options(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vx_scripted_ui GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VALUTRIX_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VALUTRIX_SHARED_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data/shared"
    VALUTRIX_INSTALL_DIR="${VALUTRIX_INSTALL_DIR}"
    VALUTRIX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# valutrix_test_folder(PREFIX LIBS ... [TARGETS VAR]): one test program per test_<Unit>.cpp of the
# calling folder, named PREFIX_test_<Unit> and linked with LIBS; VAR receives the programs' names
# for a folder that sets more on them.
function(valutrix_test_folder prefix)
  cmake_parse_arguments(F "" "TARGETS" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  set(targets)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    valutrix_test(${prefix}_${name} SOURCES ${src} LIBS ${F_LIBS})
    list(APPEND targets ${prefix}_${name})
  endforeach()
  if(F_TARGETS)
    set(${F_TARGETS} ${targets} PARENT_SCOPE)
  endif()
endfunction()

# valutrix_add_if_exists(DIR): adds the folder DIR when it has a CMakeLists.txt.
function(valutrix_add_if_exists dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# valutrix_program(NAME LIBRARY): the program NAME from main.cpp, linked with LIBRARY, built into the
# installation folder and carrying the version record.
function(valutrix_program name library)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VALUTRIX_INSTALL_DIR})
  valutrix_add_version_note(${name})
endfunction()

# valutrix_is_form(SOURCE VAR): VAR is true when the unit of SOURCE is a form, that is when its
# source or its header includes a Qt header; every other unit is Qt-free. Editing either file
# configures again, so a unit that starts or stops including Qt moves to its library by itself.
function(valutrix_is_form src var)
  get_filename_component(dir ${src} DIRECTORY)
  get_filename_component(unit ${src} NAME_WE)
  set(found FALSE)
  foreach(file ${dir}/${unit}.cpp ${dir}/${unit}.h)
    if(EXISTS ${file})
      set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
      file(STRINGS ${file} qt_includes REGEX "^#include <Q")
      if(qt_includes)
        set(found TRUE)
      endif()
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# valutrix_layer_headers(TARGET [ALL] [HEADERS NAME...]): the headers TARGET passes on, named by its
# layer: "dataset/Field.h" for platform/dataset, "document/automation/X.h" for
# hosts/document/automation, "shared/X.h" for shared. They are the header of each of TARGET's
# sources and the HEADERS named (headers without a source), or with ALL every header of its folder.
# The build links them into a folder of TARGET's own, build/layers/TARGET, and that folder is the
# only include path TARGET passes on: a unit reaches the headers of its own library and of the
# libraries it links, and no others, so a layer that includes what it does not link fails to build.
function(valutrix_layer_headers target)
  cmake_parse_arguments(L "ALL" "" "HEADERS" ${ARGN})
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "^(platform|hosts)/" "" layer ${layer})
  set(headers)
  if(L_ALL)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  else()
    get_target_property(sources ${target} SOURCES)
    foreach(src ${sources})
      get_filename_component(unit ${src} NAME_WE)
      if(EXISTS ${dir}/${unit}.h)
        list(APPEND headers ${dir}/${unit}.h)
      endif()
    endforeach()
    foreach(name ${L_HEADERS})
      if(NOT EXISTS ${dir}/${name})
        message(FATAL_ERROR "${target}: no header ${dir}/${name}")
      endif()
      list(APPEND headers ${dir}/${name})
    endforeach()
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${layer})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${layer}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
