#include "xaru_runtime/zeroed_buffer.hpp"

#include <cstdlib>
#include <utility>

#include "xaru_runtime/allocation_failure.hpp"

namespace xaru_runtime {

ZeroedBuffer::ZeroedBuffer(std::size_t size) : size_(size) {
  // calloc hands out fresh zero pages for large sizes, so nothing is cleared twice.
  data_ = static_cast<std::byte*>(std::calloc(size == 0 ? 1 : size, 1));
  if (data_ == nullptr) report_allocation_failure(size);
}

ZeroedBuffer::ZeroedBuffer(ZeroedBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroedBuffer& ZeroedBuffer::operator=(ZeroedBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ZeroedBuffer::~ZeroedBuffer() { std::free(data_); }

}  // namespace xaru_runtime
