#include "xaru_runtime/named_thread.hpp"

#include <array>
#include <string>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "xaru_runtime/thread_identity.hpp"

namespace {

struct SeenName {
  std::string full;
  std::string os;
  pid_t id = 0;
};

SeenName names_on_named_thread(const std::string& name) {
  SeenName seen;
  {
    auto thread = xaru_runtime::spawn_named_thread(name, [&seen] {
      seen.full = std::string(xaru_runtime::current_thread_name());
      std::array<char, 16> os{};
      pthread_getname_np(pthread_self(), os.data(), os.size());
      seen.os = os.data();
      seen.id = xaru_runtime::current_thread_id();
    });
    EXPECT_TRUE(thread.has_value());
  }  // joins
  return seen;
}

// The full name for reports; for the OS the longest prefix of at most 15 bytes that does
// not cut a UTF-8 character in two.
TEST(NamedThread, KeepsFullNameAndGivesOsTruncatedName) {
  struct Case {
    const char* name;
    std::string thread_name;
    std::string os_name;
  };
  const Case cases[] = {
      {"short", "worker", "worker"},
      {"15 bytes", "tests::framing_", "tests::framing_"},
      {"16 bytes", "tests::framing_m", "tests::framing_"},
      {"test name", "tests::framing_marks_final_packet", "tests::framing_"},
      // "\xc3\xa4" is one character of two bytes: here bytes 15 and 16, then 14 and 15.
      {"character across the limit", "tests::framing\xc3\xa4_x", "tests::framing"},
      {"character ending at the limit", "tests::framin\xc3\xa4_x", "tests::framin\xc3\xa4"},
      // No cut point at all within 15 bytes (not UTF-8, but a name is any text): no OS name.
      {"only continuation bytes", std::string(16, '\x80'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SeenName seen = names_on_named_thread(c.thread_name);
    EXPECT_EQ(seen.full, c.thread_name);
    EXPECT_EQ(seen.os, c.os_name);
    EXPECT_NE(seen.id, getpid());
  }
}

TEST(NamedThread, OtherThreadsAreMainOrUnnamed) {
  EXPECT_EQ(xaru_runtime::current_thread_name(), "main");
  std::string unnamed;
  std::jthread([&unnamed] { unnamed = std::string(xaru_runtime::current_thread_name()); }).join();
  EXPECT_EQ(unnamed, "<unnamed>");
}

// Sets the default stack size of new threads for its lifetime.
class DefaultStackSize {
 public:
  explicit DefaultStackSize(std::size_t size) {
    pthread_getattr_default_np(&previous_);
    pthread_attr_t attributes;
    pthread_getattr_default_np(&attributes);
    pthread_attr_setstacksize(&attributes, size);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
  }
  DefaultStackSize(const DefaultStackSize&) = delete;
  DefaultStackSize& operator=(const DefaultStackSize&) = delete;
  ~DefaultStackSize() {
    pthread_setattr_default_np(&previous_);
    pthread_attr_destroy(&previous_);
  }

 private:
  pthread_attr_t previous_{};
};

// When the platform refuses a thread (here: its stack would not fit the address space),
// the caller gets the refusal as a value and can run the work elsewhere.
TEST(NamedThread, ReportsRefusedThreadAsValue) {
  bool ran = false;
  {
    const DefaultStackSize too_large(std::size_t{1} << 50);
    auto thread = xaru_runtime::spawn_named_thread("refused", [&ran] { ran = true; });
    ASSERT_FALSE(thread.has_value());
    EXPECT_EQ(thread.error(), std::errc::resource_unavailable_try_again);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(names_on_named_thread("accepted again").full, "accepted again");
}

}  // namespace
