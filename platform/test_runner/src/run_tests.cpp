/*
 * Copies the test descriptors, turns away a list holding a function with state, then reads the
 * command line and either prints the help, lists the selection or runs it. The selection points
 * into the copied vector, which therefore has to live until the listing or the run is over. A good
 * outcome returns to the caller; a bad command line, a failed write to standard output or a failed
 * test ends the process instead.
 */
#include "xaru_test/run_tests.hpp"

#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include "command_line.hpp"
#include "cpu_count.hpp"
#include "fd_sink.hpp"
#include "report_forms.hpp"
#include "run_ending.hpp"
#include "run_options.hpp"
#include "selection.hpp"
#include "test_scheduler.hpp"
#include "xaru_runtime/process_start.hpp"

namespace xaru_test {
namespace {

using detail::end_run_with_error;

std::string write_failure(std::string_view what, const xaru_debug::WriteError& error) {
  return "cannot write the " + std::string(what) + " to standard output: " + error.code.message();
}

void list_tests(const detail::Selection& selection, const detail::RunOptions& options) {
  detail::FdSink out(STDOUT_FILENO);
  const auto writer = detail::make_listing_writer(options.format, out);
  auto written = writer->listing_started(selection.tests.size());
  // A failed write stops the loop and also skips the closing event, so the error reported below is
  // that of the first write that failed.
  for (const detail::ChosenTest& chosen : selection.tests) {
    if (!written) break;
    written = writer->test_listed(*chosen.test);
  }
  if (written) written = writer->listing_ended(selection.tests.size(), selection.filtered_out);
  if (!written) end_run_with_error(write_failure("test listing", written.error()));
}

void run_selected(const detail::Selection& selection, const detail::RunOptions& options) {
  const detail::SchedulerSettings settings{
      .thread_limit = options.test_threads.value_or(detail::usable_cpu_count()),
      .capture = options.capture,
      .time = options.time,
  };
  detail::FdSink out(STDOUT_FILENO);
  // The layout follows the settled limit, so a count of 1 from usable_cpu_count has the same
  // effect as an explicit limit of 1.
  const auto writer =
      detail::make_report_writer(options.format, out,
                                 {.one_test_at_a_time = settings.thread_limit == 1,
                                  .report_time = options.time.mode != detail::TimeMode::Off});
  const auto summary = detail::run_chosen_tests(selection, settings, *writer);
  if (!summary) end_run_with_error(write_failure("test report", summary.error()));
  // The report has been written by now, so failed tests need only the exit status and no further
  // message.
  if (!summary->succeeded()) detail::end_failed_run();
}

}  // namespace

void run_constant_tests(const TestDescriptor* const* tests, std::size_t count) {
  std::vector<TestDescriptor> copied;
  copied.reserve(count);
  for (std::size_t i = 0; i < count; ++i) copied.push_back(*tests[i]);
  // This check comes before the command line is read, so such a list fails even when only help or
  // a listing is asked for.
  for (const TestDescriptor& test : copied) {
    if (!test.function.is_plain()) {
      end_run_with_error("test '" + std::string(test.name.view()) +
                         "' has a function with state; a constant test list takes plain "
                         "functions only");
    }
  }

  const detail::CommandLine command_line =
      detail::parse_command_line(xaru_runtime::process_arguments(), detail::process_environment());
  if (const auto* help = std::get_if<detail::HelpRequested>(&command_line)) {
    detail::FdSink out(STDOUT_FILENO);
    if (auto written = out.write(help->text); !written) {
      end_run_with_error(write_failure("help text", written.error()));
    }
    return;
  }
  if (const auto* invalid = std::get_if<detail::InvalidCommandLine>(&command_line)) {
    detail::end_run_with_message("error: " + invalid->message +
                                 "\nRun with --help for more information.\n");
  }
  // Help has returned and an invalid command line has ended the process, so the options are what
  // is left to get.
  const auto& options = std::get<detail::RunOptions>(command_line);
  const detail::Selection selection = detail::select_tests(copied, options.selection);
  if (options.list) {
    list_tests(selection, options);
  } else {
    run_selected(selection, options);
  }
}

}  // namespace xaru_test
