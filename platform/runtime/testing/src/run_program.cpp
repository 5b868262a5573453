/*
 * Starts a child with chosen standard streams, drains its captured output and reports how it
 * ended. Stream setup records descriptor steps for posix_spawn and keeps the child's pipe ends
 * open in a shared vector until the spawn is done; the parent's ends come back as owning
 * descriptors, empty where nothing is captured. After the spawn the parent must drop the child's
 * ends before reading, or the pipes would never reach their end. Only once reading has finished is
 * the child waited for, since a child blocked on a full pipe could not exit.
 */
#include "xaru_runtime_testing/run_program.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xaru_runtime_testing {
namespace {

// Must be called straight after the failing call, before anything else can overwrite errno.
std::error_code last_error() { return {errno, std::system_category()}; }

// A descriptor owned by the parent, closed with its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  // The source is left at -1, so only one owner closes the descriptor.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { close(); }

  [[nodiscard]] int get() const { return fd_; }
  // Resetting to -1 makes a second close, or the destructor after it, do nothing.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  // -1 stands for no descriptor; the reading loop relies on this to tell an ended or uncaptured
  // stream from an open one.
  int fd_ = -1;
};

// An end that is not moved out is closed with the pipe, so an early return leaks neither.
struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

std::expected<Pipe, std::error_code> make_pipe() {
  std::array<int, 2> ends{};
  // Close-on-exec: the child gets only the end that is duplicated onto its stream.
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return std::unexpected(last_error());
  return Pipe{Descriptor(ends[0]), Descriptor(ends[1])};
}

// Owns the steps that posix_spawn carries out in the child, in the order they were added. Copying
// is deleted because each initialised object must be destroyed exactly once.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

// Arranges stream `fd` of the child; returns the parent's end of a capturing pipe, if any.
std::expected<Descriptor, std::error_code> set_up_stream(FileActions& actions, int fd,
                                                         StreamSetup setup,
                                                         std::vector<Descriptor>& child_ends) {
  const bool is_input = fd == STDIN_FILENO;
  int error = 0;
  switch (setup) {
    case StreamSetup::Capture:
    case StreamSetup::BrokenPipe: {
      auto pipe = make_pipe();
      if (!pipe) return std::unexpected(pipe.error());
      // The child reads from its standard input and writes to the other two, so the ends swap
      // roles for input.
      Descriptor& child_end = is_input ? pipe->read_end : pipe->write_end;
      Descriptor& parent_end = is_input ? pipe->write_end : pipe->read_end;
      // This only records the descriptor number; the duplication happens during posix_spawn. The
      // end therefore moves into child_ends, which must outlive the spawn. The duplicate on the
      // stream does not inherit close-on-exec.
      error = posix_spawn_file_actions_adddup2(actions.get(), child_end.get(), fd);
      child_ends.push_back(std::move(child_end));
      // A broken pipe keeps no reading end anywhere; an input pipe is at its end at once.
      if (setup == StreamSetup::BrokenPipe || is_input) parent_end.close();
      if (error != 0) return std::unexpected(std::error_code(error, std::system_category()));
      return std::move(parent_end);
    }
    case StreamSetup::Null:
      // Opened for reading and writing, so the same step serves input and output streams.
      error = posix_spawn_file_actions_addopen(actions.get(), fd, "/dev/null", O_RDWR, 0);
      break;
    case StreamSetup::Closed: error = posix_spawn_file_actions_addclose(actions.get(), fd); break;
    case StreamSetup::Full:
      error = posix_spawn_file_actions_addopen(actions.get(), fd, "/dev/full", O_RDWR, 0);
      break;
  }
  if (error != 0) return std::unexpected(std::error_code(error, std::system_category()));
  return Descriptor();
}

std::vector<std::string> child_environment(const std::vector<EnvironmentChange>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    bool changed = false;
    for (const EnvironmentChange& change : changes) {
      // The '=' right after the name rules out longer names: a change to "PATH" matches
      // "PATH=/bin" but not "PATHS=/bin". The size test keeps the index inside the view.
      changed =
          changed || (variable.starts_with(change.name) && variable.size() > change.name.size() &&
                      variable[change.name.size()] == '=');
    }
    if (!changed) result.emplace_back(variable);
  }
  for (const EnvironmentChange& change : changes) {
    // A change without a value was already dropped from the inherited entries above, and adding
    // nothing here completes the removal.
    if (change.value) result.push_back(change.name + "=" + *change.value);
  }
  return result;
}

// The pointers borrow the strings' storage, so `texts` must stay alive and unchanged until
// posix_spawn returns. The closing null ends the array, as argv and envp require.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both captured streams to their ends, together, so that neither pipe fills up.
std::error_code read_streams(Descriptor& out, Descriptor& err, ProgramOutcome& outcome) {
  std::array<char, 4096> buffer{};
  while (out.get() >= 0 || err.get() >= 0) {
    // poll skips entries with a negative descriptor and reports no events for them, so a closed or
    // uncaptured stream needs no separate case.
    std::array<pollfd, 2> polled{{{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}}};
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    for (std::size_t i = 0; i < polled.size(); ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up with no data left shows up as a read
      // of 0 bytes, which ends the stream.
      if (polled[i].fd < 0 || polled[i].revents == 0) continue;
      Descriptor& source = i == 0 ? out : err;
      std::string& sink = i == 0 ? outcome.output : outcome.error_output;
      const ssize_t got = read(source.get(), buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      // End of stream and a read error both close the descriptor, which is what lets the outer
      // loop finish.
      if (got <= 0) {
        source.close();
        continue;
      }
      sink.append(buffer.data(), static_cast<std::size_t>(got));
    }
  }
  return {};
}

// Returns once the child has exited (leaving it to be waited for) or `time` has passed.
void wait_for_exit_at_most(pid_t pid, std::chrono::milliseconds time) {
  const auto until = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < until) {
    // With WNOHANG, waitid also returns 0 when the child is still running, so the zeroed si_pid is
    // what tells the two apart. WNOWAIT leaves the status in place for the waitpid in run_program.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Reads the captured streams to their ends; standard error waits as `run` says.
std::error_code collect(const ProgramRun& run, Descriptor& out, Descriptor& err,
                        ProgramOutcome& outcome) {
  if (run.error_unread_after_output.count() > 0 && out.get() >= 0) {
    // An empty descriptor stands in for standard error, so this first pass ends with standard
    // output alone.
    Descriptor unread;
    if (const std::error_code error = read_streams(out, unread, outcome)) return error;
    wait_for_exit_at_most(outcome.pid, run.error_unread_after_output);
  }
  // After a first pass `out` is already closed and only standard error is read here. What the
  // child wrote before exiting is still in the pipe.
  return read_streams(out, err, outcome);
}

}  // namespace

std::expected<ProgramOutcome, std::error_code> run_program(const ProgramRun& run) {
  FileActions actions;
  std::vector<Descriptor> child_ends;
  auto in = set_up_stream(actions, STDIN_FILENO, run.stdin_setup, child_ends);
  if (!in) return std::unexpected(in.error());
  auto out = set_up_stream(actions, STDOUT_FILENO, run.stdout_setup, child_ends);
  if (!out) return std::unexpected(out.error());
  auto err = set_up_stream(actions, STDERR_FILENO, run.stderr_setup, child_ends);
  if (!err) return std::unexpected(err.error());

  SpawnAttributes attributes;
  sigset_t defaulted;
  sigemptyset(&defaulted);
  sigaddset(&defaulted, SIGPIPE);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  posix_spawnattr_setsigdefault(attributes.get(), &defaulted);
  posix_spawnattr_setsigmask(attributes.get(), &unblocked);
  // The two signal sets take effect only with these flags.
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> argument_texts{run.program};
  argument_texts.insert(argument_texts.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> environment_texts = child_environment(run.environment);
  std::vector<char*> argv = pointers_to(argument_texts);
  std::vector<char*> envp = pointers_to(environment_texts);

  ProgramOutcome outcome;
  // posix_spawn returns the error number itself, so errno is not consulted. The pid is stored in
  // the outcome because collect needs it.
  const int spawned = posix_spawn(&outcome.pid, run.program.c_str(), actions.get(),
                                  attributes.get(), argv.data(), envp.data());
  if (spawned != 0) return std::unexpected(std::error_code(spawned, std::system_category()));
  // The child holds its own copies now; the pipes end when the child's ends close.
  child_ends.clear();
  in->close();

  // A reading error is held back until the child has been waited for, so that it does not remain
  // as a zombie.
  const std::error_code collected = collect(run, *out, *err, outcome);
  int status = 0;
  while (waitpid(outcome.pid, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(last_error());
  }
  if (collected) return std::unexpected(collected);
  if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace xaru_runtime_testing
