# The two shapes every folder uses: a library of the project, and its unit tests.

# The project's own code builds with every warning as an error; consumers are not affected.
function(xaru_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wimplicit-fallthrough -Werror)
endfunction()

# xaru_library(NAME <name> [HEADER_ONLY] SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
# makes the target xaru_<name>, its alias xaru::<name>, and installs it with its headers.
function(xaru_library)
  cmake_parse_arguments(ARG "HEADER_ONLY" "NAME" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  set(target xaru_${ARG_NAME})
  if(ARG_HEADER_ONLY)
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${target} ${ARG_SOURCES})
    set(scope PUBLIC)
    xaru_set_warnings(${target})
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
  add_library(xaru::${ARG_NAME} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${ARG_NAME})
  target_compile_features(${target} ${scope} cxx_std_23)
  target_include_directories(${target} ${scope}
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} ${scope} ${ARG_DEPENDS})
  install(TARGETS ${target} EXPORT xaru-targets)
  install(DIRECTORY include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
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
