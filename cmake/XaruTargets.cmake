# The two shapes every folder uses: a library of the project, and its unit tests.

# The project's own code builds with every warning as an error; consumers are not affected.
function(xaru_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wimplicit-fallthrough -Werror)
endfunction()

# xaru_library(NAME <name> [HEADER_ONLY] HEADERS ... [SOURCES ...] [DEPENDS ...]
#              [PRIVATE_DEPENDS ...])
# makes the target xaru_<name> and its alias xaru::<name>, and installs it with its public
# headers. HEADERS lists the public headers, as paths under the folder's include/ (for
# example include/xaru_driver/frame.hpp); they form the target's HEADERS file set, which is
# what puts include/ on the include path and what is installed, so a header left out of the
# list is neither seen by the target's users nor installed.
function(xaru_library)
  cmake_parse_arguments(ARG "HEADER_ONLY" "NAME" "HEADERS;SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  set(target xaru_${ARG_NAME})
  if(NOT ARG_HEADERS)
    message(FATAL_ERROR "xaru_library(NAME ${ARG_NAME}): list its public headers under HEADERS")
  endif()
  if(ARG_HEADER_ONLY)
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${target} ${ARG_SOURCES})
    set(scope PUBLIC)
    xaru_set_warnings(${target})
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
  target_sources(${target} ${scope}
    FILE_SET HEADERS BASE_DIRS "${CMAKE_CURRENT_SOURCE_DIR}/include" FILES ${ARG_HEADERS})
  add_library(xaru::${ARG_NAME} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${ARG_NAME})
  target_compile_features(${target} ${scope} cxx_std_23)
  # The inline code of the headers is compiled in the users' programs: in a build that
  # includes this tree, map its root there too, so that a stop in a header's inline code
  # names a path relative to the tree. The installed headers keep their installed paths.
  target_compile_options(${target} INTERFACE
    "$<BUILD_INTERFACE:-ffile-prefix-map=${xaru_SOURCE_DIR}/=>")
  target_link_libraries(${target} ${scope} ${ARG_DEPENDS})
  xaru_install(${target})
endfunction()

# xaru_install(<target>) installs a library target of the project into the export set that
# find_package(xaru) loads, with the headers of its HEADERS file set if it has one (they land
# under include/, which the exported target then puts on its users' include path) and, for an
# object library, its object files.
function(xaru_install target)
  set(headers)
  get_target_property(file_sets ${target} INTERFACE_HEADER_SETS)
  if(file_sets)
    set(headers FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
  endif()
  install(TARGETS ${target} EXPORT xaru-targets
    ${headers}
    OBJECTS DESTINATION "${CMAKE_INSTALL_LIBDIR}/xaru")
endfunction()

# xaru_test(NAME <name> SOURCES ... DEPENDS ...) makes a GoogleTest program that CTest runs.
function(xaru_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  xaru_set_warnings(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest_main)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60)
endfunction()

# xaru_test_support(NAME <name> SOURCES ... [DEPENDS ...]) makes xaru_<name> / xaru::<name>,
# a library of test helpers with its headers in testing/include; it is not installed.
function(xaru_test_support)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  set(target xaru_${ARG_NAME})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(xaru::${ARG_NAME} ALIAS ${target})
  xaru_set_warnings(${target})
  target_compile_features(${target} PUBLIC cxx_std_23)
  target_include_directories(${target} PUBLIC testing/include)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()
