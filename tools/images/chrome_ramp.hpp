#pragma once

#include "tools/images/colour_ramp.hpp"

#include <vector>

namespace images {

// Chrome lettering: sky above the horizon line, earth below it, a bright
// rim at the line, the classic airbrushed logo look. The closing picture's
// logo and the program's icon share it.
inline const std::vector<RampStop> chrome_ramp = {
    {0.00, 0.30, 0.50, 0.95}, {0.40, 0.85, 0.93, 1.00}, {0.50, 1.00, 1.00, 1.00},
    {0.52, 0.30, 0.16, 0.10}, {0.75, 0.85, 0.50, 0.18}, {1.00, 1.00, 0.88, 0.60},
};

}  // namespace images
