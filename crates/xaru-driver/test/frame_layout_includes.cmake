# Shows that xaru_driver/frame_layout.hpp stays light: compiling it reads no file beyond
# itself and what <cstddef> and <cstdint> read.
#
#   cmake -DCXX=<compiler> -DINCLUDE_DIR=<the driver's include/> -DWORK_DIR=<dir> -P this file
cmake_minimum_required(VERSION 3.25)

# The files that compiling `source` reads, as the compiler's -H lists them.
function(files_read source result)
  execute_process(
    COMMAND "${CXX}" -std=c++23 -H -fsyntax-only -I "${INCLUDE_DIR}" "${source}"
    RESULT_VARIABLE status ERROR_VARIABLE listing)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "compiling ${source} failed:\n${listing}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(files)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\.+ (.+)$")
      file(REAL_PATH "${CMAKE_MATCH_1}" path)
      list(APPEND files "${path}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${result} "${files}" PARENT_SCOPE)
endfunction()

file(WRITE "${WORK_DIR}/frame_layout_only.cpp" "#include \"xaru_driver/frame_layout.hpp\"\n")
file(WRITE "${WORK_DIR}/standard_only.cpp" "#include <cstddef>\n#include <cstdint>\n")
files_read("${WORK_DIR}/frame_layout_only.cpp" layout_files)
files_read("${WORK_DIR}/standard_only.cpp" standard_files)

file(REAL_PATH "${INCLUDE_DIR}/xaru_driver/frame_layout.hpp" header)
set(extra ${layout_files})
list(REMOVE_ITEM extra ${standard_files} "${header}")
if(extra)
  list(JOIN extra "\n  " extra_text)
  message(FATAL_ERROR "frame_layout.hpp reads more than <cstddef> and <cstdint>:\n  ${extra_text}")
endif()
if(NOT "${header}" IN_LIST layout_files)
  message(FATAL_ERROR "the compiler's listing does not show frame_layout.hpp itself")
endif()
message(STATUS "frame_layout.hpp reads only <cstddef> and <cstdint>")
