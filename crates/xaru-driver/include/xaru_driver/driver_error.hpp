// DriverError: the one error type of the driver library. (Being built.)
#ifndef XARU_DRIVER_DRIVER_ERROR_HPP_
#define XARU_DRIVER_DRIVER_ERROR_HPP_

#endif  // XARU_DRIVER_DRIVER_ERROR_HPP_
