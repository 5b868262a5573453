// ZeroedBuffer: one owned, contiguous run of bytes that starts zero-filled.
//
//   xaru_runtime::ZeroedBuffer buffer(bytes);  // every byte 0, nothing cleared by hand
//   std::span<std::byte> out = buffer.bytes();
//
// The bytes come from one zeroing allocation and are never cleared afterwards. Small sizes
// come from calloc. From HUGE_PAGE_SIZE on, the buffer is an anonymous private mapping, which
// the kernel zero-fills page by page on first touch; it starts on a huge-page boundary and
// is advised for transparent huge pages before anything touches it, so that filling it
// costs one page fault per 2 MiB instead of one per 4 KiB.
#ifndef XARU_RUNTIME_ZEROED_BUFFER_HPP_
#define XARU_RUNTIME_ZEROED_BUFFER_HPP_

#include <cstddef>
#include <span>
#include <utility>

namespace xaru_runtime {

/// Move-only owner of `size` zero bytes; released by its destructor. A moved-from buffer
/// is empty.
class ZeroedBuffer {
 public:
  /// The transparent huge page size of x86-64; buffers of at least this size are mapped.
  static constexpr std::size_t HUGE_PAGE_SIZE = std::size_t{2} << 20;

  /// Allocates `size` zero bytes; a size of 0 allocates nothing. A refused allocation ends
  /// the process with report_allocation_failure(size) (see allocation_failure.hpp).
  explicit ZeroedBuffer(std::size_t size);
  // Moves and the release of an empty buffer are inline: a buffer is handed on by value
  // several times on its way out of the function that fills it.
  ZeroedBuffer(ZeroedBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ZeroedBuffer(const ZeroedBuffer&) = delete;
  ZeroedBuffer& operator=(const ZeroedBuffer&) = delete;
  ~ZeroedBuffer() { release(); }

  /// All `size()` bytes; empty for a buffer of size 0 or one moved from.
  [[nodiscard]] std::span<std::byte> bytes() { return {data_, size_}; }
  [[nodiscard]] std::span<const std::byte> bytes() const { return {data_, size_}; }
  /// Length in bytes, as asked for at creation.
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  void release() noexcept {
    if (data_ != nullptr) free_memory(data_, size_);
  }
  static void free_memory(std::byte* data, std::size_t size) noexcept;

  std::byte* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_ZEROED_BUFFER_HPP_
