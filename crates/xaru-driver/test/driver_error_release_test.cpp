// What releasing a DriverError frees, shown by logging the program's allocations.
#include <cerrno>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <kj/exception.h>
#include <kj/string.h>

#include "xaru_driver/driver_error.hpp"
#include "xaru_errors/elf_error.hpp"
#include "xaru_errors/io_error.hpp"
#include "xaru_errors/utf8_error.hpp"
#include "xaru_errors_testing/allocation_log.hpp"
#include "xaru_errors_testing/release_record.hpp"
#include "xaru_package/package_error.hpp"

namespace {

using xaru_driver::DriverError;
using xaru_errors::IoError;
using xaru_errors::IoErrorKind;
using xaru_errors_testing::Block;
using xaru_errors_testing::build_and_release;
using xaru_errors_testing::ReleaseRecord;
using xaru_errors_testing::sorted;
using xaru_package::PackageError;

// Longer than the short-string buffer, so the text lives on the heap.
const std::string LONG_TEXT(40, 't');

// The heap block behind a text: it starts at data() and is one byte longer than capacity(), which
// leaves out the terminating NUL. This holds only for text past the short-string buffer; a shorter
// one has data() inside the string object and no block at all.
std::vector<Block> text_block(const std::string& text) {
  return {Block{text.data(), text.capacity() + 1}};
}

// For the variants that must hold no heap memory: the empty list makes the test demand that
// nothing is freed.
std::vector<Block> owns_nothing(const DriverError&) { return {}; }

// std::get throws on a different variant, so a case paired with the wrong function fails instead
// of naming a wrong block.
std::vector<Block> owns_invalid_text(const DriverError& error) {
  return text_block(std::get<DriverError::Invalid>(error.variant()).message);
}

std::vector<Block> owns_timeout_text(const DriverError& error) {
  return text_block(std::get<DriverError::Timeout>(error.variant()).message);
}

// Two variants are opened in turn, the driver error's and then the package error's, both by
// reference: a copy would have its own text at another address.
std::vector<Block> owns_package_invalid_text(const DriverError& error) {
  const PackageError& package = std::get<DriverError::Package>(error.variant()).error;
  return text_block(std::get<PackageError::Invalid>(package.variant()).message);
}

// kj keeps a String as a heap array of its characters and a terminating NUL, allocated with
// the global operator new.
std::vector<Block> owns_package_capnp_detail(const DriverError& error) {
  const PackageError& package = std::get<DriverError::Package>(error.variant()).error;
  const kj::Exception& exception = std::get<PackageError::Capnp>(package.variant()).error;
  const kj::StringPtr detail = exception.getDescription();
  // size() leaves out the NUL, so the 40 characters of LONG_TEXT make a block of 41 bytes.
  return {Block{detail.begin(), detail.size() + 1}};
}

// Both steps are plain function pointers, so the lambdas of the table must capture nothing; they
// reach LONG_TEXT because it has namespace scope.
struct Case {
  const char* name;
  DriverError (*make)();
  std::vector<Block> (*expected_owned)(const DriverError&);
};

TEST(DriverErrorRelease, FreesExactlyWhatTheVariantOwns) {
  const Case cases[] = {
      {"Elf frees nothing",
       [] { return DriverError(DriverError::Elf{xaru_errors::ElfError("bad magic")}); },
       owns_nothing},
      {"Invalid frees its text", [] { return DriverError(DriverError::Invalid{LONG_TEXT}); },
       owns_invalid_text},
      {"Timeout frees its text", [] { return DriverError(DriverError::Timeout{LONG_TEXT}); },
       owns_timeout_text},
      {"Io of an os error number frees nothing, the operation included",
       [] {
         return DriverError(DriverError::Io{"open tile table", IoError::from_os_error(ENOENT)});
       },
       owns_nothing},
      {"Io of a static message frees nothing",
       [] {
         return DriverError(
             DriverError::Io{"read", IoError::with_message(IoErrorKind::UnexpectedEof, "eof")});
       },
       owns_nothing},
      {"Package of Invalid frees the package error's text",
       [] {
         return DriverError(DriverError::Package{PackageError(PackageError::Invalid{LONG_TEXT})});
       },
       owns_package_invalid_text},
      {"Package of Capnp frees the detail text",
       [] {
         // The file name is a literal that kj keeps as a pointer, which leaves the heapString copy
         // as the one block to free.
         return DriverError(DriverError::Package{PackageError(PackageError::Capnp{kj::Exception(
             kj::Exception::Type::FAILED, "reader.cpp", 3, kj::heapString(LONG_TEXT.c_str()))})});
       },
       owns_package_capnp_detail},
      {"Package of Utf8 frees nothing",
       [] {
         return DriverError(
             DriverError::Package{PackageError(PackageError::Utf8{xaru_errors::Utf8Error(1, 2)})});
       },
       owns_nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReleaseRecord record = build_and_release<DriverError>(c.make, c.expected_owned);
    // Stops the whole test, later cases included: the lists of an overflowed record are not to be
    // compared.
    ASSERT_FALSE(record.overflowed);
    EXPECT_EQ(record.owned, record.expected_owned);
    EXPECT_EQ(record.freed, record.expected_owned);
    EXPECT_TRUE(record.allocated_by_release.empty());
  }
}

// Io releases its source by the I/O error's own release: for the owned form, the inner error's
// text, its owner and the record, and nothing else.
TEST(DriverErrorRelease, IoFreesOnlyWhatTheSourceOwns) {
  // The owns_nothing passed here only fills the parameter: record.expected_owned is not read
  // below, and the blocks are told by their sizes instead.
  const ReleaseRecord record = build_and_release<DriverError>(
      [] {
        return DriverError(DriverError::Io{
            "read package", IoError::with_error(IoErrorKind::InvalidData,
                                                DriverError(DriverError::Invalid{LONG_TEXT}))});
      },
      owns_nothing);
  ASSERT_FALSE(record.overflowed);
  // Must stop on a different count, as the next lines index three entries: the text (41 bytes),
  // its owner, the record.
  ASSERT_EQ(record.owned.size(), 3U);
  EXPECT_EQ(record.owned[0].size, LONG_TEXT.size() + 1);
  EXPECT_EQ(record.owned[1].size, sizeof(xaru_errors::detail::InnerErrorOf<DriverError>));
  EXPECT_EQ(record.owned[2].size, sizeof(xaru_errors::detail::CustomRecord));
  // Sorting both sides leaves the order of the frees open but still demands the same blocks, each
  // freed once.
  EXPECT_EQ(sorted(record.freed), sorted(record.owned));
  EXPECT_TRUE(record.allocated_by_release.empty());
}

}  // namespace
