// The floor of the runner benchmark: only what running tests one thread each cannot avoid.
// Per test it starts one named thread, joins it, and writes one line to standard output;
// at most N threads are in flight at once (default: the CPUs the process may use, as the
// runner does).
//
//   xaru_runner_bench_bare 10000 [--test-threads N] [--spawn plain|runtime]
//
// --spawn runtime starts the threads through xaru_runtime::spawn_named_thread (which also
// guards each thread's stack) instead of a bare std::jthread that names itself.
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include "xaru_runtime/named_thread.hpp"

namespace {

std::size_t usable_cpu_count() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) {
    return static_cast<std::size_t>(CPU_COUNT(&cpus));
  }
  return 1;
}

std::size_t parse_count(const char* text) {
  std::size_t value = 0;
  const std::string_view view(text);
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size() || value == 0) {
    std::fprintf(stderr, "not a positive count: %s\n", text);
    std::exit(2);
  }
  return value;
}

struct Running {
  std::string name;
  std::jthread thread;
};

std::jthread start_plain(const std::string& name) {
  return std::jthread([name] {
    // The OS keeps at most 15 bytes of a thread's name.
    const std::string cut = name.substr(0, 15);
    pthread_setname_np(pthread_self(), cut.c_str());
  });
}

std::jthread start_runtime(const std::string& name) {
  auto thread = xaru_runtime::spawn_named_thread(name, [] {});
  if (!thread) {
    std::fprintf(stderr, "cannot start a thread: %s\n", thread.error().message().c_str());
    std::exit(2);
  }
  return std::move(*thread);
}

void finish(Running& running) {
  running.thread.join();
  const std::string line = "test " + running.name + " ... ok\n";
  if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) std::exit(101);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COUNT [--test-threads N] [--spawn plain|runtime]\n", argv[0]);
    return 2;
  }
  const std::size_t count = parse_count(argv[1]);
  std::size_t limit = usable_cpu_count();
  bool runtime = false;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--test-threads") == 0) limit = parse_count(argv[i + 1]);
    if (std::strcmp(argv[i], "--spawn") == 0) runtime = std::strcmp(argv[i + 1], "runtime") == 0;
  }

  std::deque<Running> running;
  for (std::size_t i = 0; i < count; ++i) {
    if (running.size() == limit) {
      finish(running.front());
      running.pop_front();
    }
    char digits[24];
    std::snprintf(digits, sizeof digits, "%05zu", i);
    std::string name = std::string("bench::test_") + digits;
    std::jthread thread = runtime ? start_runtime(name) : start_plain(name);
    running.push_back({std::move(name), std::move(thread)});
  }
  while (!running.empty()) {
    finish(running.front());
    running.pop_front();
  }
  return 0;
}
