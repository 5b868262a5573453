// ZeroedBuffer: one owned, contiguous run of bytes that starts zero-filled.
#ifndef XARU_RUNTIME_ZEROED_BUFFER_HPP_
#define XARU_RUNTIME_ZEROED_BUFFER_HPP_

#include <cstddef>
#include <span>

namespace xaru_runtime {

/// Obtained in one zeroing allocation; a refused allocation ends the process
/// (see allocation_failure.hpp). Move-only; released by its destructor.
class ZeroedBuffer {
 public:
  explicit ZeroedBuffer(std::size_t size);
  ZeroedBuffer(ZeroedBuffer&& other) noexcept;
  ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept;
  ZeroedBuffer(const ZeroedBuffer&) = delete;
  ZeroedBuffer& operator=(const ZeroedBuffer&) = delete;
  ~ZeroedBuffer();

  [[nodiscard]] std::span<std::byte> bytes() { return {data_, size_}; }
  [[nodiscard]] std::span<const std::byte> bytes() const { return {data_, size_}; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  std::byte* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace xaru_runtime

#endif  // XARU_RUNTIME_ZEROED_BUFFER_HPP_
