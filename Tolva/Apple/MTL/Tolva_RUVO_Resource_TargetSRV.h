#pragma once
// Tolva_RUVO_Resource_TargetSRV: a shader-resource view of a target image
// (a mip range), what passes read a target through.
//
// Threads: made under the renderer mutex; then read by recording threads.
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetImage.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_TextureInfo.h"

namespace mtl
{
class Texture;
}

struct Tolva_RUVO_Resource_TargetSRV
{
    mtl::Texture* GetDeviceTexture() const { return m_pxTexture.get(); }

    std::shared_ptr<Tolva_RUVO_TargetImage> m_pxImage;
    Tolva_RUVO_TextureInfo m_xInfo;
    Tolva_RUVO_VRAMHandle m_uHandle = kuTolvaNoVRAM;
    bool m_bDimensionZero = false;
    std::shared_ptr<mtl::Texture> m_pxTexture;
};
