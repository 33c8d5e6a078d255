# valutrix_add_com_server(target typelib [QT] [VERSION a.b.c.d]): makes the shared library target an in-process
# automation server: its type library (text form) embedded into its file, the four entry points
# answered from the classes its RegisterComClasses adds, and nothing else exported. A server that
# links Qt (QT) is never unloaded: it says so, and the loader keeps it even when closed. VERSION
# gives the library a version of its own instead of the project's.
include(${CMAKE_CURRENT_LIST_DIR}/TypeLibNote.cmake)

function(valutrix_add_com_server target typelib)
  cmake_parse_arguments(S "QT" "VERSION" "" ${ARGN})
  valutrix_add_type_library(${target} ${typelib})
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/com/server/ServerExports.cpp)
  target_link_libraries(${target} PRIVATE vx_com)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/ComServer.map)
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/ComServer.map -Wl,--no-undefined)
  if(S_QT)
    target_compile_definitions(${target} PRIVATE VALUTRIX_COM_SERVER_NEVER_UNLOAD=1)
    target_link_options(${target} PRIVATE -Wl,-z,nodelete)
  endif()
  if(S_VERSION)
    valutrix_add_version_note(${target} VERSION ${S_VERSION})
  else()
    valutrix_add_version_note(${target})
  endif()
endfunction()
