#include "xaru_driver/driver_error.hpp"
