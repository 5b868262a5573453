// What releasing a PackageError frees, shown by logging the program's allocations.
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <kj/exception.h>
#include <kj/string.h>

#include "xaru_errors/io_error.hpp"
#include "xaru_errors/utf8_error.hpp"
#include "xaru_errors_testing/allocation_log.hpp"
#include "xaru_errors_testing/release_record.hpp"
#include "xaru_package/not_in_schema.hpp"
#include "xaru_package/package_error.hpp"

namespace {

using xaru_errors::IoError;
using xaru_errors::IoErrorKind;
using xaru_errors_testing::Block;
using xaru_errors_testing::build_and_release;
using xaru_errors_testing::ReleaseRecord;
using xaru_errors_testing::sorted;
using xaru_package::PackageError;

// Longer than the short-string buffer, so the text lives on the heap.
const std::string LONG_TEXT(40, 't');

std::vector<Block> owns_nothing(const PackageError&) { return {}; }

// kj keeps a String as a heap array of its characters and a terminating NUL, allocated with
// the global operator new.
std::vector<Block> owns_capnp_detail(const PackageError& error) {
  const kj::Exception& exception = std::get<PackageError::Capnp>(error.variant()).error;
  const kj::StringPtr detail = exception.getDescription();
  return {Block{detail.begin(), detail.size() + 1}};
}

std::vector<Block> owns_invalid_text(const PackageError& error) {
  const std::string& text = std::get<PackageError::Invalid>(error.variant()).message;
  return {Block{text.data(), text.capacity() + 1}};
}

struct Case {
  const char* name;
  PackageError (*make)();
  std::vector<Block> (*expected_owned)(const PackageError&);
};

TEST(PackageErrorRelease, FreesExactlyWhatTheVariantOwns) {
  const Case cases[] = {
      {"Capnp frees its detail text",
       [] {
         return PackageError(PackageError::Capnp{kj::Exception(
             kj::Exception::Type::FAILED, "reader.cpp", 3, kj::heapString(LONG_TEXT.c_str()))});
       },
       owns_capnp_detail},
      {"Io of an os error number frees nothing",
       [] { return PackageError(PackageError::Io{IoError::from_os_error(ENOENT)}); }, owns_nothing},
      {"Io of a static message frees nothing",
       [] {
         return PackageError(PackageError::Io{IoError::with_message(IoErrorKind::Other, "x")});
       },
       owns_nothing},
      {"Utf8 frees nothing",
       [] { return PackageError(PackageError::Utf8{xaru_errors::Utf8Error(3, 1)}); }, owns_nothing},
      {"SchemaEnum frees nothing",
       [] { return PackageError(PackageError::SchemaEnum{xaru_package::NotInSchema(7)}); },
       owns_nothing},
      {"Invalid frees its text", [] { return PackageError(PackageError::Invalid{LONG_TEXT}); },
       owns_invalid_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReleaseRecord record = build_and_release<PackageError>(c.make, c.expected_owned);
    ASSERT_FALSE(record.overflowed);
    EXPECT_EQ(record.owned, record.expected_owned);
    EXPECT_EQ(record.freed, record.expected_owned);
    EXPECT_TRUE(record.allocated_by_release.empty());
  }
}

// Io releases the I/O error by that error's own release: for the owned form, the inner error
// (here a PackageError with a text), its owner and the record, and nothing else.
TEST(PackageErrorRelease, IoFreesWhatTheIoErrorOwns) {
  const ReleaseRecord record = build_and_release<PackageError>(
      [] {
        return PackageError(PackageError::Io{IoError::with_error(
            IoErrorKind::InvalidData, PackageError(PackageError::Invalid{LONG_TEXT}))});
      },
      [](const PackageError&) { return std::vector<Block>{}; });
  ASSERT_FALSE(record.overflowed);
  ASSERT_EQ(record.owned.size(), 3U);
  EXPECT_EQ(record.owned[0].size, LONG_TEXT.size() + 1);
  EXPECT_EQ(record.owned[1].size, sizeof(xaru_errors::detail::InnerErrorOf<PackageError>));
  EXPECT_EQ(record.owned[2].size, sizeof(xaru_errors::detail::CustomRecord));
  EXPECT_EQ(sorted(record.freed), sorted(record.owned));
  EXPECT_TRUE(record.allocated_by_release.empty());
}

}  // namespace
