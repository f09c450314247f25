/*
 * Declares the calls that record a render pass: state and resource bindings first, then the draws
 * and tile dispatches that use them, with barriers and fence waits to order the work. Encoders
 * come from a command buffer or a parallel encoder, since the constructor is private, and the
 * buffer, log and index go straight to the CommandEncoder base.
 */
#pragma once
// Metal stand-in: the encoder of a render pass.
//
// Threads: one thread at a time per encoder (see MTL_CommandBuffer.h).
#include <cstdint>

#include "StandIn/Metal/MTL_CommandEncoder.h"
#include "StandIn/Metal/MTL_CullMode.h"
#include "StandIn/Metal/MTL_DepthClipMode.h"
#include "StandIn/Metal/MTL_IndexType.h"
#include "StandIn/Metal/MTL_PrimitiveType.h"
#include "StandIn/Metal/MTL_Size.h"
#include "StandIn/Metal/MTL_TriangleFillMode.h"
#include "StandIn/Metal/MTL_Winding.h"

namespace MTL
{
// Declared only, as the methods take these by pointer or reference; a caller that builds a
// Viewport or ScissorRect includes its header itself. Size is passed by value, so its header is
// included above.
class Buffer;
class DepthStencilState;
class Fence;
class RenderPipelineState;
class SamplerState;
struct ScissorRect;
class Texture;
struct Viewport;

class RenderCommandEncoder : public CommandEncoder
{
public:
    void setViewport(Viewport const& xViewport);
    void setScissorRect(ScissorRect const& xRect);
    void setRenderPipelineState(RenderPipelineState* pxState);
    void setVertexBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex);
    void setFragmentBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex);
    void setFragmentTexture(Texture* pxTexture, uint64_t uIndex);
    // As in Metal, this moves the offset of the buffer already bound at uIndex, so the buffer has
    // to be bound first.
    void setVertexBufferOffset(uint64_t uOffset, uint64_t uIndex);
    void setFragmentBufferOffset(uint64_t uOffset, uint64_t uIndex);
    void setTileBuffer(Buffer* pxBuffer, uint64_t uOffset, uint64_t uIndex);
    void setTileBufferOffset(uint64_t uOffset, uint64_t uIndex);
    void setFragmentSamplerState(SamplerState* pxState, uint64_t uIndex);
    void setDepthStencilState(DepthStencilState* pxState);
    void setCullMode(CullMode eMode);
    void setFrontFacingWinding(Winding eWinding);
    void setTriangleFillMode(TriangleFillMode eMode);
    void setDepthBias(float fBias, float fSlopeScale, float fClamp);
    void setDepthClipMode(DepthClipMode eMode);
    void setStencilReferenceValue(uint32_t uValue);
    void drawPrimitives(PrimitiveType ePrimitive, uint64_t uVertexStart, uint64_t uVertexCount, uint64_t uInstances,
                        uint64_t uBaseInstance);
    // The signed iBaseVertex is added to each index read: index 5 with a base of -2 fetches vertex
    // 3.
    void drawIndexedPrimitives(PrimitiveType ePrimitive, uint64_t uIndexCount, IndexType eType, Buffer* pxIndexBuffer,
                               uint64_t uIndexBufferOffset, uint64_t uInstances, int64_t iBaseVertex,
                               uint64_t uBaseInstance);
    // uAfter and uBefore are masks of the RenderStage bits, so vertex and fragment together are 1
    // | 2 = 3.
    void memoryBarrier(unsigned uScope, unsigned uAfter, unsigned uBefore);
    void waitForFence(Fence* pxFence, unsigned uStages);
    void dispatchThreadsPerTile(Size xSize);
    void setThreadgroupMemoryLength(uint64_t uLength, uint64_t uOffset, uint64_t uIndex);

private:
    friend class CommandBuffer;
    friend class ParallelRenderCommandEncoder;
    RenderCommandEncoder(CommandBuffer* pxBuffer, CommandLog* pxLog, int iIndex)
        : CommandEncoder("MTLRenderCommandEncoder", pxBuffer, pxLog, iIndex)
    {
    }
    // Null in a new encoder: a pipeline is not inherited from another encoder of the same pass.
    RenderPipelineState* m_pxPipeline = nullptr;
};
}  // namespace MTL
