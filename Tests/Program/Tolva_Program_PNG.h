#pragma once
// The program tests read the pictures tamber4 wrote (--frame-png) with
// libpng rather than through the stand-in that wrote them.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolva_Program_PNG
{
struct Image
{
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    std::vector<uint8_t> aucRGBA;
    // 0xRRGGBB at (x, y).
    uint32_t RGB(uint32_t x, uint32_t y) const
    {
        uint8_t const* puc = &aucRGBA[(size_t{y} * uWidth + x) * 4];
        return uint32_t{puc[0]} << 16 | uint32_t{puc[1]} << 8 | puc[2];
    }
};

inline bool ReadPNG(std::string const& szPath, Image& rxOut)
{
    png_image xImage = {};
    xImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&xImage, szPath.c_str()))
        return false;
    xImage.format = PNG_FORMAT_RGBA;
    rxOut.uWidth = xImage.width;
    rxOut.uHeight = xImage.height;
    rxOut.aucRGBA.assign(PNG_IMAGE_SIZE(xImage), 0);
    bool const bOk = png_image_finish_read(&xImage, nullptr, rxOut.aucRGBA.data(), 0, nullptr) != 0;
    png_image_free(&xImage);
    return bOk;
}
} // namespace Tolva_Program_PNG
