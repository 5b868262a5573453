/*
 * Renders an ElfError as a one-field tuple and returns what the builder's finish() reports.
 */
#include "xaru_errors/elf_error.hpp"

#include "xaru_debug/debug_tuple.hpp"

namespace xaru_errors {

xaru_debug::WriteResult debug_fmt(const ElfError& error, xaru_debug::Formatter& f) {
  return xaru_debug::DebugTuple(f, "ElfError").field(error.message()).finish();
}

}  // namespace xaru_errors
