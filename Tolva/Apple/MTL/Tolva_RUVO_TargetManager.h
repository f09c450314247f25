#pragma once
// Tolva_RUVO_TargetManager: makes target images (a block of render-target
// memory from the renderer memory manager) and the four kinds of view on
// them: render-target (one mip), shader-resource (a mip range),
// unordered-access (writable, all mips from one) and depth-stencil views.
// Views that can be drawn into carry a viewport state per resolution scale.
//
// Failures give empty pointers: no memory for an image, no image or no
// device for a view. Initial data longer than the image's memory (or than
// the data given) is refused with a console error; the image is kept.
//
// Threads: any thread; everything is made under the renderer mutex (taken
// here unless the calling thread holds it already).
#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"

class Tolva_RUVO_Memory;
struct Tolva_RUVO_Resource_TargetDSV;
struct Tolva_RUVO_Resource_TargetRTV;
struct Tolva_RUVO_Resource_TargetSRV;
struct Tolva_RUVO_Resource_TargetUAV;
struct Tolva_RUVO_SurfaceCreateInfo;
struct Tolva_RUVO_TargetImage;
namespace mtl
{
class Texture;
}

class Tolva_RUVO_TargetManager
{
public:
    static constexpr uint32_t kuViewportStates = 20;

    static void Initialise() {}
    static void Shutdown() {}

    static std::shared_ptr<Tolva_RUVO_TargetImage> CreateTargetImage(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                                     Tolva_RUVO_Memory* pxInitial);
    static std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> CreateRenderTargetView(
        std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, uint32_t uMip, Tolva_RUVO_SurfaceCreateInfo const& xInfo);
    // Shares pxTexture for a single mip when given; a range of mips gets a texture of its own.
    static std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> CreateShaderResourceView(
        std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
        uint32_t uMipCount, uint32_t uFirstMip, std::shared_ptr<mtl::Texture> const& pxTexture);
    static std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> CreateUnorderedAccessView(
        std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
        uint32_t uFirstMip);
    static std::shared_ptr<Tolva_RUVO_Resource_TargetDSV> CreateDepthStencilView(
        std::shared_ptr<Tolva_RUVO_TargetImage> const& pxImage, Tolva_RUVO_SurfaceCreateInfo const& xInfo);

    // kuViewportStates states: for a description that follows dynamic
    // resolution entries 0 .. scale count - 1 are (0, 0, w, h) with
    // w = truncate(scale width of the entry x (width >> mip)), h likewise;
    // otherwise entry 0 with the unscaled size of the mip. Depth 0 .. 1.
    static std::vector<Tolva_RUVO_ViewportState> BuildViewportStates(Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                                     uint32_t uMip);
};
