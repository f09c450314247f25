/*
 * Opens and closes one command buffer for an effect's draws. BeginPass takes a buffer, starts
 * recording and sets target and viewport; the caller then records its draws and hands the buffer
 * to EndPass, which ends and submits it.
 */
#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_EffectDrawing.h"

#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"

mtl::CommandBuffer* ZT_Platform_EffectDrawing::BeginPass(char const* szLabel, Tolva_RUVO_TargetSetup const& rxTarget)
{
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    mtl::CommandBuffer* const pxBuffer = pxInterface ? pxInterface->GetNextFreeCommandBuffer() : nullptr;
    // Recording has not started yet, so a caller that gets null has nothing to end.
    if (!pxBuffer)
        return nullptr;
    pxBuffer->BeginRecording(szLabel, false);
    float const afNoClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    pxBuffer->SubmitTargetSetup(rxTarget, 0, afNoClear, false, false, false, true);
    // The skins' own view of the geometry buffer's size.
    if (Tolva_RUVO_ViewportState const* const pxState =
            Tolva_RUVO_StateBlockManager::GetViewportState(Tolva_RUVO_Skin_Renderer::GetMRTObjViewportIndex()))
        pxBuffer->CmdSetViewportState(*pxState);
    return pxBuffer;
}

void ZT_Platform_EffectDrawing::EndPass(mtl::CommandBuffer& rxBuffer, uint32_t uRenderOrder, uint32_t uGPUProfileIndex)
{
    rxBuffer.EndRecording();
    // The interface is fetched again because callers keep only the buffer. Recording has to be
    // ended before the buffer is submitted.
    if (mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface())
        pxInterface->SubmitCommandBuffer(rxBuffer, uRenderOrder, uGPUProfileIndex);
}
