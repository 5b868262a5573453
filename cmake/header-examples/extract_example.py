#!/usr/bin/env python3
"""Writes the usage example at the top of a public header as a source file of its own, so
that the build can show the example compiles as written.

The example is the header's first run of indented comment lines ("//   code"), up to the
first line of prose; empty comment lines inside it are kept. Its #include lines go to the
top of the source file, after the header itself; the rest goes inside a function whose
parameters are the names the example takes as given (an image, a formatter...), or at file
scope for an example that is a declaration or a whole function.

usage: extract_example.py <include-dir> <header, relative to include-dir> <output.cpp>
"""
import re
import sys

# What each example takes as given: the parameters of the function it runs in ("given"),
# headers for their types ("includes"), declarations at file scope before it ("before"), or
# a function of another shape ("function", with {body}; None for an example at file scope).
# A header not listed here is refused, so that a new public header gets its example
# checked too.
FUNCTION = "void example({given}) {{\n{body}\n}}\n"
CONTEXTS = {
    # platform/debug
    "xaru_debug/debug.hpp": {"before": "struct MyError {};", "function": None},
    "xaru_debug/debug_struct.hpp": {
        "function": "xaru_debug::WriteResult example(xaru_debug::Formatter& f, "
                    "xaru_debug::StaticText operation, int source) {{\n{body}\n}}\n"},
    "xaru_debug/debug_text.hpp": {"given": "xaru_debug::Formatter& f"},
    "xaru_debug/detail/utf8_decoder.hpp": {},
    "xaru_debug/debug_tuple.hpp": {
        "function": "xaru_debug::WriteResult example(xaru_debug::Formatter& f, "
                    "const std::string& message) {{\n{body}\n}}\n",
        "includes": ["<string>"]},
    "xaru_debug/decimal.hpp": {"given": "xaru_debug::Formatter& f"},
    "xaru_debug/formatter.hpp": {
        "function": "xaru_debug::WriteResult example() {{\n{body}\nreturn {{}};\n}}\n"},
    "xaru_debug/indenting_writer.hpp": {"given": "xaru_debug::Formatter& f",
                                        "includes": ['"xaru_debug/formatter.hpp"']},
    "xaru_debug/static_text.hpp": {},
    "xaru_debug/text_sink.hpp": {},
    "xaru_debug/to_debug_string.hpp": {"given": "const xaru_errors::IoError& error",
                                       "includes": ['"xaru_errors/io_error.hpp"']},
    "xaru_debug/write_result.hpp": {
        "function": "xaru_debug::WriteResult example(xaru_debug::TextSink& sink) "
                    "{{\n{body}\nreturn r;\n}}\n",
        "includes": ['"xaru_debug/text_sink.hpp"']},
    # platform/errors
    "xaru_errors/elf_error.hpp": {},
    "xaru_errors/io_error.hpp": {"given": "xaru_errors::ElfError some_error",
                                 "includes": ['"xaru_errors/elf_error.hpp"']},
    "xaru_errors/io_error_kind.hpp": {},
    "xaru_errors/utf8_error.hpp": {},
    # platform/runtime
    "xaru_runtime/allocation_failure.hpp": {"given": "std::size_t bytes"},
    "xaru_runtime/check.hpp": {"given": "std::span<const std::byte> image"},
    "xaru_runtime/guards.hpp": {
        "given": "std::size_t frames, std::size_t frame_size, std::span<std::byte> output, "
                 "std::size_t offset, std::span<const std::byte> image, std::size_t source, "
                 "std::size_t size"},
    "xaru_runtime/named_thread.hpp": {"before": "void run_the_test();"},
    "xaru_runtime/process_start.hpp": {"before": "namespace xaru_driver { void main(); }",
                                       "function": None},
    "xaru_runtime/report_destination.hpp": {"before": "void run_test();"},
    "xaru_runtime/reporter.hpp": {},
    "xaru_runtime/stop.hpp": {},
    "xaru_runtime/thread_identity.hpp": {},
    "xaru_runtime/zeroed_buffer.hpp": {"given": "std::size_t bytes"},
    # crates/xaru-package
    "xaru_package/capnp_exception.hpp": {"given": "xaru_debug::Formatter& f"},
    "xaru_package/not_in_schema.hpp": {},
    "xaru_package/package_error.hpp": {},
    # crates/xaru-driver
    "xaru_driver/detail/frame_header.hpp": {
        "given": "std::span<std::byte> destination, std::size_t frame, std::size_t frames, "
                 "std::uint32_t physical_tile"},
    "xaru_driver/detail/frame_writer.hpp": {
        "given": "std::size_t frames, std::span<const std::byte> image"},
    "xaru_driver/driver_error.hpp": {},
    "xaru_driver/frame.hpp": {
        "function": "std::expected<std::size_t, xaru_driver::DriverError> "
                    "example(std::span<const std::byte> image) {{\n{body}\n"
                    "return frames.size();\n}}\n"},
    "xaru_driver/frame_buffer.hpp": {"given": "std::span<const std::byte> image"},
    "xaru_driver/frame_layout.hpp": {"given": "std::size_t image_size"},
}

INDENTED = re.compile(r"^//   (.*)$")


def example_lines(header_text):
    lines = []
    started = False
    for line in header_text.splitlines():
        if not line.startswith("//"):
            break
        indented = INDENTED.match(line)
        if indented:
            started = True
            lines.append(indented.group(1))
        elif started and line.rstrip() == "//":
            lines.append("")
        elif started:
            break
    while lines and not lines[-1]:
        lines.pop()
    return lines


def main():
    include_dir, header, output = sys.argv[1:4]
    if header not in CONTEXTS:
        sys.exit(f"extract_example.py: {header}: no context for its example; add one")
    context = CONTEXTS[header]
    with open(f"{include_dir}/{header}", encoding="utf-8") as f:
        lines = example_lines(f.read())
    if not lines:
        sys.exit(f"extract_example.py: {header}: no usage example at the top")
    includes = [line for line in lines if line.startswith("#include")]
    body = "\n".join(line for line in lines if not line.startswith("#include"))
    parts = [f"// The usage example of {header}, as written there.",
             f'#include "{header}"']
    parts += includes
    parts += [f"#include {extra}" for extra in context.get("includes", [])]
    parts.append("")
    if "before" in context:
        parts.append(context["before"])
    function = context.get("function", FUNCTION)
    if function is None:
        parts.append(body)
    else:
        parts.append(function.format(given=context.get("given", ""), body=body))
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
