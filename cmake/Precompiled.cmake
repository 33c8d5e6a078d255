# Precompiled headers. GoogleTest, the standard library and Qt Widgets cost a unit more to parse
# than most of our own code costs to compile, and every test program parses them again. Each kind of
# target gets one precompiled header, built once by a small holder target and reused by every target
# of that kind. Only outside headers go in: a precompiled header of our own would let a unit reach a
# layer its target does not link, and the layer rule is the build's.
#
# A precompiled header is only valid with the flags it was built with (position-independent code,
# Qt's definitions), so the holders are targets of the same kind as their users:
#   vx_pch_tests     test programs that link no Qt
#   vx_pch_qt_tests  test programs that link Qt Widgets and Qt Test
#   vx_pch_qt        libraries that link Qt Widgets
# -Winvalid-pch (which CMake adds) with -Werror turns a header that no longer matches into an error,
# never a silent slow build.
#
# gcc 12 forgets that a precompiled standard header is a system header when it warns about code
# inlined from it at -O2 (a false -Warray-bounds in std::string's operator+ is the known case). Test
# code compiles at -Og, which raises none of them; a library unit that meets one builds without the
# header (SKIP_PRECOMPILE_HEADERS on the source) rather than losing the warning for everyone.
option(VALUTRIX_PRECOMPILED_HEADERS
  "Precompile GoogleTest, the standard library and Qt for the targets that use them" ON)

set(VALUTRIX_PCH_STD
  <algorithm> <array> <cstdint> <cstdlib> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <sstream> <string> <string_view> <utility> <vector>)
set(VALUTRIX_PCH_QT
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QString>
  <QWidget>)

# ccache reuses objects built with a precompiled header only when told the header's definitions and
# time macros may be trusted, and gcc must name the header in its preprocessed output. Set here, not
# in a user's ccache configuration, so a fresh machine (CI) caches them too.
function(valutrix_ccache_for_pch)
  if(NOT VALUTRIX_PRECOMPILED_HEADERS OR NOT VALUTRIX_CCACHE)
    return()
  endif()
  find_program(VALUTRIX_ENV env REQUIRED)
  set(launcher ${VALUTRIX_ENV} CCACHE_SLOPPINESS=pch_defines,time_macros ${VALUTRIX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
endfunction()

# valutrix_links(TARGET LIBRARY VAR): VAR is true when TARGET links LIBRARY, directly or through
# the libraries it links.
function(valutrix_links target library var)
  set(seen)
  set(queue ${target})
  set(found FALSE)
  while(queue AND NOT found)
    list(POP_FRONT queue current)
    if(current STREQUAL library)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    set(links)
    if(NOT imported)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      # Static libraries pass their private links on as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link STREQUAL library)
        set(found TRUE)
        break()
      elseif(TARGET ${link})
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# The holders: one small unit each, built with the flags of their users.
function(valutrix_add_pch_holders)
  set(source ${CMAKE_BINARY_DIR}/pch_holder.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the precompiled header its users share.\n")
  add_executable(vx_pch_tests ${source})
  valutrix_test_options(vx_pch_tests)
  target_link_libraries(vx_pch_tests PRIVATE GTest::gtest GTest::gtest_main)
  target_precompile_headers(vx_pch_tests PRIVATE <gtest/gtest.h> ${VALUTRIX_PCH_STD})

  # Qt Test defines each test's build and source folders for the tests that find their data through
  # it; ours run under GoogleTest and find theirs from definitions of their own. A definition that
  # differs from folder to folder would make the shared header invalid in all folders but one.
  get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${definitions})
  add_executable(vx_pch_qt_tests ${source})
  valutrix_test_options(vx_pch_qt_tests)
  target_link_libraries(vx_pch_qt_tests PRIVATE GTest::gtest GTest::gtest_main
    Qt6::Widgets Qt6::Network Qt6::Test)
  target_precompile_headers(vx_pch_qt_tests PRIVATE
    <gtest/gtest.h> ${VALUTRIX_PCH_STD} ${VALUTRIX_PCH_QT} <QTest>)

  add_library(vx_pch_qt STATIC ${source})
  target_link_libraries(vx_pch_qt PRIVATE Qt6::Widgets Qt6::Network)
  target_precompile_headers(vx_pch_qt PRIVATE ${VALUTRIX_PCH_STD} ${VALUTRIX_PCH_QT})
endfunction()

# valutrix_targets_in(DIR VAR): VAR lists the targets built by DIR and the folders under it.
function(valutrix_targets_in dir var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    valutrix_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

# valutrix_skip_c_units(TARGET): the headers are C++; the version and type library notes a target
# carries are C units, which parse their few lines themselves.
function(valutrix_skip_c_units target)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.c$")
  if(sources)
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# valutrix_precompile_headers(): gives every test program and every Qt library the holder of its
# kind. Called once every target exists. A library that hides its symbols by default (an automation
# server) keeps parsing its headers itself: the header's declarations would carry the other setting.
function(valutrix_precompile_headers)
  if(NOT VALUTRIX_PRECOMPILED_HEADERS)
    return()
  endif()
  valutrix_add_pch_holders()
  valutrix_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    if(target MATCHES "^vx_pch_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    if(visibility)
      continue()
    endif()
    valutrix_links(${target} Qt6::Widgets with_qt)
    set(holder)
    if(type STREQUAL "EXECUTABLE")
      valutrix_links(${target} GTest::gtest with_gtest)
      valutrix_links(${target} Qt6::Test with_qt_test)
      if(with_gtest AND with_qt AND with_qt_test)
        set(holder vx_pch_qt_tests)
      elseif(with_gtest AND NOT with_qt)
        set(holder vx_pch_tests)
      endif()
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" AND with_qt)
      set(holder vx_pch_qt)
    endif()
    if(holder)
      target_precompile_headers(${target} REUSE_FROM ${holder})
      valutrix_skip_c_units(${target})
    endif()
  endforeach()
endfunction()
