#pragma once
// ZT_Platform_EffectDrawing: what the game's effect renderers on the Metal
// device layer share: an animation's skin slots drawn strip by strip with the
// effect's pipeline (bones and unpack constants in bind group 0, the
// effect's constants in group 1), and a command buffer of the frame recorded over a
// target and submitted at a render order.
//
// Threads: the recording thread of the buffer.
#include <algorithm>
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"

namespace ZT_Platform_EffectDrawing
{
// The slots an animation draws: its skin count when that is 0 or 1, else all.
inline uint32_t SlotLimit(Tolva_Animation const& rxAnimation)
{
    uint32_t const uSkins = rxAnimation.GetSkinCount();
    return uSkins <= 1 ? uSkins : Tolva_Animation::kuMaxSkinSlots;
}

// The effect's constants written into the buffer's uniform memory for
// DrawSkinSlots to bind; false when the memory is used up.
template <class T, class B>
bool WriteConstants(B& rxBuffer, T const& rxConstants, mtl::DynamicConstantBuffer<T>& rxBlock)
{
    T* const pxConstants = rxBlock.Update(rxBuffer);
    if (!pxConstants)
        return false;
    *pxConstants = rxConstants;
    return true;
}

// Draws the strips of skin slots [uFirst, uEnd) that have a record, with
// the pipeline and the effect's constants (group 1 from uConstantsBase;
// none when null); nothing without a pipeline. Answers the draws made.
template <class B>
uint32_t DrawSkinSlots(B& rxBuffer, mtl::Pipeline const* pxPipeline, mtl::DynamicConstantBuffer_Base const* pxConstants,
                       Tolva_Animation const& rxAnimation, uint32_t uFirst, uint32_t uEnd, uint32_t uConstantsBase = 0)
{
    if (!pxPipeline)
        return 0;
    uint32_t uDraws = 0;
    bool bPipelineSet = false;
    uEnd = std::min(uEnd, SlotLimit(rxAnimation));
    for (uint32_t uSlot = uFirst; uSlot < uEnd; ++uSlot)
    {
        Tolva_RUVO_Skin const* const pxRecord = Tolva_RUVO_Skin_Renderer::GetSkin(rxAnimation.GetSkinLOD(uSlot));
        if (!pxRecord || !pxRecord->GetVertexBuffer() || !pxRecord->GetIndexBuffer())
            continue;
        if (!bPipelineSet)
        {
            rxBuffer.CmdSetPipeline(*pxPipeline);
            if (pxConstants)
            {
                rxBuffer.CmdBeginBind(1, uConstantsBase);
                rxBuffer.CmdBindConstantBuffer(*pxConstants);
            }
            bPipelineSet = true;
        }
        rxBuffer.CmdSetVertexBuffer(*pxRecord->GetVertexBuffer(), 0);
        rxBuffer.CmdSetIndexBuffer(*pxRecord->GetIndexBuffer());
        rxBuffer.CmdBeginBind(0, 0);
        rxAnimation.m_xRenderCache.UpdateAndBind(rxBuffer, rxAnimation, true);
        if (pxRecord->GetUnpackConstantBuffer())
            rxBuffer.CmdBindConstantBuffer(*pxRecord->GetUnpackConstantBuffer());
        for (uint32_t uStrip = 0; uStrip < pxRecord->GetStripCount(); ++uStrip)
        {
            Tolva_RUVO_Skin_Strip const& rxStrip = pxRecord->GetStrip(uStrip);
            if (rxStrip.m_uIndexCount == 0)
                continue;
            rxBuffer.CmdSetIndexRange(rxStrip.m_uFirstIndex, rxStrip.m_uIndexCount);
            rxBuffer.CmdDraw(1);
            ++uDraws;
        }
    }
    return uDraws;
}

// A command buffer of the frame, recording over the target (nothing is
// cleared); null without a renderer interface or a free buffer.
mtl::CommandBuffer* BeginPass(char const* szLabel, Tolva_RUVO_TargetSetup const& rxTarget);
// Ends the recording and submits it at the order and GPU profile.
void EndPass(mtl::CommandBuffer& rxBuffer, uint32_t uRenderOrder, uint32_t uGPUProfileIndex);
}  // namespace ZT_Platform_EffectDrawing
