#include "xaru_driver/frame.hpp"
