// The special-effects system's tiled-caching region on this platform's
// command buffers. Entering and leaving a region record nothing here, so
// only the flag and the closing buffer of EndTiledCaching() have effects.
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

void Tolva_SpecialFX_System::BeginTiledCaching(mtl::CommandBuffer& rxBuffer)
{
    if (s_bTiledCachingBegun)
        return;
    s_bTiledCachingBegun = true;
    rxBuffer.EnterTiledCachingRegion(kuTileSide, kuTileSide);
}

void Tolva_SpecialFX_System::EndTiledCaching(mtl::CommandBuffer& rxBuffer)
{
    if (!s_bTiledCachingBegun)
        return;
    s_bTiledCachingBegun = false;
    rxBuffer.ExitTiledCachingRegion();
}

void Tolva_SpecialFX_System::EndTiledCaching()
{
    if (!s_bTiledCachingBegun)
        return;
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    mtl::CommandBuffer* const pxBuffer = pxInterface ? pxInterface->GetNextFreeCommandBuffer() : nullptr;
    // Without a buffer the region cannot be left on the device, but it is
    // closed all the same: the next frame opens its own.
    s_bTiledCachingBegun = false;
    if (!pxBuffer)
        return;
    pxBuffer->BeginRecording(kszEndTiledCachingLabel, false);
    pxBuffer->ExitTiledCachingRegion();
    pxBuffer->EndRecording(false, true, true);
    pxInterface->SubmitCommandBuffer(*pxBuffer, kuEndTiledCachingRenderOrder, kuEndTiledCachingGPUProfileIndex);
}
