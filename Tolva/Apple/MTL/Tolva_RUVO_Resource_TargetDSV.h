#pragma once
// Tolva_RUVO_Resource_TargetDSV: the depth-stencil view of a target image,
// with a viewport state per resolution scale as render-target views have.
//
// Threads: made under the renderer mutex; then read by recording threads.
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"

struct Tolva_RUVO_Resource_TargetDSV : Tolva_RUVO_TargetView
{
    mtl::Texture* GetDeviceTexture() const { return m_pxTexture.get(); }

    std::shared_ptr<Tolva_RUVO_TargetImage> m_pxImage;
    Tolva_RUVO_VRAMHandle m_uHandle = kuTolvaNoVRAM;
    std::shared_ptr<mtl::Texture> m_pxTexture;
};
