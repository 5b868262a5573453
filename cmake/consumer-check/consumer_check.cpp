// Frames one image through the installed headers and library; exits 1 on a wrong result.
#include <cstdio>
#include <string>
#include <vector>

#include "xaru_debug/to_debug_string.hpp"
#include "xaru_driver/frame.hpp"

int main() {
  const std::vector<std::byte> image(993, std::byte{0x5A});
  const auto framed = xaru_driver::frame_tile(17, image);
  const auto refused = xaru_driver::frame_tile(17, {});
  const std::string error_text = refused ? "" : xaru_debug::to_debug_string(refused.error());
  if (!framed || framed->size() != 2 * xaru_driver::FRAME_SIZE ||
      error_text != R"(Invalid("cannot frame empty tile image"))") {
    std::fprintf(stderr, "the installed driver library framed wrongly\n");
    return 1;
  }
  std::printf("installed package: ok\n");
  return 0;
}
