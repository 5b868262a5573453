// What releasing an IoError frees, shown by logging the program's allocations: only the
// owned form frees anything, and it frees its inner error before the record that holds it.
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xaru_debug/debug_tuple.hpp"
#include "xaru_errors/io_error.hpp"
#include "xaru_errors_testing/allocation_log.hpp"

namespace {

using xaru_errors::IoError;
using xaru_errors::IoErrorKind;
using xaru_errors_testing::AllocationLog;
using xaru_errors_testing::Block;

// An inner error that owns a text of its own, longer than any short-string buffer.
struct TileTableError {
  std::string detail;
};
xaru_debug::WriteResult debug_fmt(const TileTableError& e, xaru_debug::Formatter& f) {
  return xaru_debug::DebugTuple(f, "TileTableError").field(e.detail).finish();
}

TEST(IoErrorRelease, FormsWithoutInnerErrorFreeNothing) {
  struct Case {
    const char* name;
    IoError (*make)();
  };
  const Case cases[] = {
      {"os error number", [] { return IoError::from_os_error(ENOENT); }},
      {"bare kind", [] { return IoError::from_kind(IoErrorKind::NotFound); }},
      {"static message", [] { return IoError::with_message(IoErrorKind::Other, "literal"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllocationLog log;
    log.record([&c] { std::optional<IoError> error(c.make()); });
    EXPECT_TRUE(log.allocations().empty());
    EXPECT_TRUE(log.frees().empty());
  }
}

TEST(IoErrorRelease, OwnedFormFreesInnerErrorThenRecord) {
  std::optional<IoError> error;
  const void* detail = nullptr;
  AllocationLog building;
  building.record([&] {
    TileTableError inner{std::string(40, 'd')};
    detail = inner.detail.data();
    error.emplace(IoError::with_error(IoErrorKind::Other, std::move(inner)));
  });
  // The inner error's text, its owner and the record are left.
  const std::vector<Block> owned = building.still_allocated();
  ASSERT_FALSE(building.overflowed());
  ASSERT_EQ(owned.size(), 3U);
  EXPECT_EQ(owned[0], (Block{detail, 41}));
  EXPECT_EQ(owned[1].size, sizeof(xaru_errors::detail::InnerErrorOf<TileTableError>));
  EXPECT_EQ(owned[2].size, sizeof(xaru_errors::detail::CustomRecord));

  AllocationLog releasing;
  releasing.record([&] { error.reset(); });
  EXPECT_TRUE(releasing.allocations().empty());
  EXPECT_EQ(releasing.frees(), (std::vector<Block>{owned[0], owned[1], owned[2]}));
}

}  // namespace
