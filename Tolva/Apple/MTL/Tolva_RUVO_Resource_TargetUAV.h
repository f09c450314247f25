#pragma once
// Tolva_RUVO_Resource_TargetUAV: a writable view of a target image, all
// mips from a given one (compute passes write through it).
//
// Threads: made under the renderer mutex; then read by recording threads.
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_TargetImage.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"

namespace mtl
{
class Texture;
}

struct Tolva_RUVO_Resource_TargetUAV
{
    mtl::Texture* GetDeviceTexture() const;

    std::shared_ptr<Tolva_RUVO_TargetImage> m_pxImage;
    Tolva_RUVO_VRAMHandle m_uHandle = kuTolvaNoVRAM;
    std::unique_ptr<mtl::DeferredDeleteResource, mtl::DeferredDeleteResource::PtrDeleter> m_pxTexture;
};
