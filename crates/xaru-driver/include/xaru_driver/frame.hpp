// The device frame layout and frame_tile. (Being built.)
#ifndef XARU_DRIVER_FRAME_HPP_
#define XARU_DRIVER_FRAME_HPP_

#endif  // XARU_DRIVER_FRAME_HPP_
