#pragma once
// Tolva_RUVO_Resource_TargetRTV: a render-target view of one mip of a target
// image, with a viewport state per resolution scale (20; entries past the
// scale count of a target that follows dynamic resolution, or past 0 of one
// that does not, are empty). A memoryless view has no image: its device
// texture exists only in tile memory while the pass that writes it runs.
//
// Threads: made under the renderer mutex; then read by recording threads.
#include <cstdint>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetImage.h"

namespace mtl
{
class Texture;
}
struct Tolva_RUVO_SurfaceCreateInfo;

struct Tolva_RUVO_Resource_TargetRTV : Tolva_RUVO_TargetView
{
    static std::shared_ptr<Tolva_RUVO_Resource_TargetRTV> CreateMemorylessRTV(
        Tolva_RUVO_SurfaceCreateInfo const& xInfo, std::vector<Tolva_RUVO_ViewportState> const& axViewports);

    mtl::Texture* GetDeviceTexture() const { return m_pxTexture.get(); }

    std::shared_ptr<Tolva_RUVO_TargetImage> m_pxImage;
    Tolva_RUVO_VRAMHandle m_uHandle = kuTolvaNoVRAM;
    uint32_t m_uMip = 0;
    std::shared_ptr<mtl::Texture> m_pxTexture;
};
