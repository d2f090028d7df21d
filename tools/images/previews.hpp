#pragma once

#include "tools/images/image.hpp"

#include <filesystem>
#include <vector>

namespace images {

// PNG views of the generated pictures for looking at them: each picture as
// stored, the texture tiled 2x2 and under the tunnel's on-screen dimming,
// and the credits stamped over a mock-up of the tunnel screen.
void write_previews(const std::filesystem::path& dir, const std::vector<Picture>& tunnel,
                    const std::vector<Picture>& show);

// The five picture-part pictures on one sheet, as the 4:3 screen shows them.
void write_contact_sheet(const std::filesystem::path& file, const std::vector<Picture>& show);

}  // namespace images
