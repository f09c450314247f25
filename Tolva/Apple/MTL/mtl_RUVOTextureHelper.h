#pragma once
// mtl::RUVOTextureHelper: turns the renderer's surface descriptions into
// texture descriptors (plain textures, render targets, depth targets) and
// translates (channel format, numeric format) pairs into device pixel
// formats; pipelines and memory sizing use the same translation.
//
// Threads: no shared state apart from reading the dynamic-resolution scale
// table; any thread.
#include <cstdint>

namespace MTL
{
enum class PixelFormat : unsigned;
struct TextureDescriptor;
}  // namespace MTL
struct Tolva_RUVO_Format;
struct Tolva_RUVO_SurfaceCreateInfo;

namespace mtl
{
class Device;

class RUVOTextureHelper
{
public:
    // A new descriptor (the caller deletes it): a depth-target descriptor for
    // the depth numeric format, a render-target descriptor when bRenderTarget,
    // a plain texture descriptor otherwise. Descriptions that follow dynamic
    // resolution are sized for scale uScaleIndex.
    static MTL::TextureDescriptor* Build(Device& xDevice, Tolva_RUVO_SurfaceCreateInfo const& xInfo, bool bRenderTarget,
                                         uint32_t uScaleIndex);
    static MTL::TextureDescriptor* BuildTexture(Device& xDevice, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                uint32_t uScaleIndex);
    static MTL::TextureDescriptor* BuildRenderTarget(Device& xDevice, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                     uint32_t uScaleIndex);
    static MTL::TextureDescriptor* BuildDepthTarget(Device& xDevice, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                    uint32_t uScaleIndex);

    // bSwapToRGBA: the four-channel blue-first layout gives the red-first forms.
    static MTL::PixelFormat TranslateChannelFormat(uint32_t uChannel, uint32_t uNumeric, bool bSwapToRGBA);
    // The texel block of a device pixel format: texels across and down and
    // its bytes (1 x 1 for plain formats); 0 bytes for Invalid.
    struct FormatBlock
    {
        uint32_t m_uBytes = 0;
        uint32_t m_uWidth = 1;
        uint32_t m_uHeight = 1;
    };
    static FormatBlock GetFormatBlock(MTL::PixelFormat eFormat);
    // True when the format is a depth format (and reDepth was set).
    static bool GetDepthFormat(Tolva_RUVO_Format const& xFormat, MTL::PixelFormat& reDepth);
};
}  // namespace mtl
