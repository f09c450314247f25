#pragma once
// mtl::CommandBuffer: the unit in which render code records GPU work: one
// Metal command buffer at a time with the encoder of its kind, the open render
// pass, a cache of viewport, scissor and draw state, and its own uniform
// memory. Recorded (BeginRecording .. EndRecording), then submitted with a
// render order; the device layer commits a frame's buffers in that order.
//
// Recording calls without the matching encoder (a draw on a blit buffer, a
// call after EndRecording) do nothing.
//
// Threads: one thread at a time per command buffer (children of one parent on
// several); the uniform memory is locked.
#include <cstdint>
#include <string>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_BindingCommands.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_UniformBuffer.h"

struct Tolva_RUVO_Resource_TargetUAV;
struct Tolva_RUVO_TargetSetup;
struct Tolva_RUVO_ViewportState;

namespace mtl
{
class ChildCommandBuffer;
class Device;

class CommandBuffer : public DeferredDeleteResource, public BindingCommands
{
public:
    static constexpr uint32_t kuClearColour = 2;
    static constexpr uint32_t kuClearDepth = 4;
    static constexpr uint32_t kuClearStencil = 8;
    static constexpr uint32_t kuNotSubmitted = 0xFFFFFFFF;

    CommandBuffer(char const* szName, Device& xDevice, uint64_t uUniformBytes, SubResourceType uSubType,
                  CommandType eType);
    CommandBuffer(char const* szName, Device& xDevice, CommandBufferSize eSize, SubResourceType uSubType,
                  CommandType eType);
    ~CommandBuffer() override;

    void BeginRecording(char const* szLabel, bool bRetain);
    void EndRecording(bool bUnusedA = false, bool bUnusedB = false, bool bSubmit = true);
    void SubmitTargetSetup(Tolva_RUVO_TargetSetup const& xSetup, uint32_t uClearFlags, float const afColour[4],
                           bool bParallel, bool bTileShading, bool bDiscardColour, bool bStoreDepth);
    void BeginNullRenderPass();
    void UpdateEncoder(bool bParallel, bool bTileShading, bool bDiscardColour, bool bStoreDepth);
    void CmdSetViewportState(Tolva_RUVO_ViewportState const& xState);
    void CmdClear(float r, float g, float b, float a);
    void CmdClear(float fDepth);
    void CmdClear(float fDepth, uint8_t uStencil);
    void CreateChild(ChildCommandBuffer& xChild, char const* szName);
    void EnterTiledCachingRegion(uint32_t, uint32_t) {}
    void ExitTiledCachingRegion() {}
    void CmdDraw(uint32_t uInstanceCount);
    void CmdDispatch2D(uint32_t uThreadsX, uint32_t uThreadsY, uint32_t uGroupX, uint32_t uGroupY);
    void CmdInsertMemoryBarrier();
    void CmdInsertFragmentBarrier();
    void CmdCopyTarget(MTL::Texture* pxSource, MTL::Texture* pxDestination);
    void CopyBufferToBuffer(MTL::Buffer* pxSource, uint64_t uSourceOffset, MTL::Buffer* pxDestination,
                            uint64_t uDestinationOffset, uint64_t uSize);
    void CopyBufferToTexture(MTL::Buffer* pxSource, uint64_t uSourceOffset, uint64_t uBytesPerRow,
                             uint64_t uBytesPerImage, MTL::Size xSize, MTL::Texture* pxTexture, uint64_t uSlice,
                             uint64_t uLevel, MTL::Origin xOrigin);
    void CmdPushMarker(char const*) {}
    void CmdPopMarker() {}
    MtlBufferAndOffset AllocateUniformMemory(uint32_t uBytes) { return m_xUniforms.Allocate(uBytes); }

    // Binding (see mtl::BindingCommands for the forms children share).
    using BindingCommands::CmdBindConstantBuffer;
    using BindingCommands::CmdBindTexture;
    void SetComputeBuffer(MTL::Buffer* pxBuffer, uint64_t uOffset, uint32_t uIndex)
    {
        m_xBinding.SetBuffer(m_xEncoders, BindingState::kCompute, pxBuffer, uOffset, uIndex);
    }
    void SetCSO(MTL::ComputePipelineState* pxState) { m_xBinding.SetCSO(m_xEncoders.m_pxCompute, pxState); }
    // Vertex unless bFragmentOnly, and fragment (compute: the compute stage).
    void CmdBindConstantBuffer(DynamicConstantBuffer_Base const& xConstants, bool bFragmentOnly = false)
    {
        BindDynamic(xConstants, bFragmentOnly, false);
    }
    void CmdBindConstantBufferCompute(Buffer const& xBuffer, uint32_t uOffset, uint32_t uSize);
    void CmdBindConstantBufferCompute_Unsafe(MtlBufferAndOffset const& xMemory, uint32_t uSize);
    // Vertex and fragment, offset 0.
    void CmdBindStructuredBuffer(Buffer const& xBuffer);
    void CmdBindTexture(Tolva_RUVO_Resource_TargetUAV const& xView, RUVO::Sampler::Setting xSetting);
    void ResetUniformBuffer() { m_xUniforms.Reset(); }

    // The swap chain's target: colour target 0, viewport and scissor.
    void SetDrawableTarget(MTL::Texture* pxTexture, MTL::Viewport const& xViewport, MTL::ScissorRect const& xScissor);

    char const* GetName() const { return m_strName.c_str(); }
    CommandType GetCommandType() const { return m_eCommandType; }
    MTL::CommandBuffer* GetMTLCommandBuffer() const { return m_pxMTLBuffer; }
    MTL::RenderCommandEncoder* GetRenderEncoder() const { return m_xEncoders.m_pxRender; }
    bool IsRecording() const { return m_bRecording; }
    bool HoldsRetain() const { return m_bHoldsRetain; }
    void ReleaseRetain();
    uint32_t GetSubmittedFrame() const { return m_uSubmittedFrame; }
    void SetSubmittedFrame(uint32_t uFrame) { m_uSubmittedFrame = uFrame; }
    uint32_t GetClearRequests() const { return m_uClearRequests; }
    // Clear flags (kuClear...) of the open pass's target set-up.
    uint32_t GetPassClearFlags() const { return m_uPassClearFlags; }
    uint32_t GetColourTargetCount() const { return m_uColourCount; }
    Device& GetDevice() { return m_xDevice; }

private:
    friend class ChildCommandBuffer;
    void ResetBindingState();
    // False (with a console error) while not recording.
    bool CheckRecording(char const* szWhat) const;

    std::string m_strName;
    Device& m_xDevice;
    MTL::CommandBuffer* m_pxMTLBuffer = nullptr;
    MTL::BlitCommandEncoder* m_pxBlitEncoder = nullptr;
    MTL::ParallelRenderCommandEncoder* m_pxParallelEncoder = nullptr;
    CommandType m_eCommandType;
    UniformBuffer m_xUniforms;
    uint32_t m_uSubmittedFrame = kuNotSubmitted;
    bool m_bRecording = false;
    bool m_bHoldsRetain = false;
    MTL::Viewport m_xViewport;
    MTL::ScissorRect m_xScissor;
    bool m_bViewportPending = false;
    bool m_bScissorPending = false;
    uint32_t m_uPassClearFlags = 0;
    uint32_t m_uClearRequests = 0;
    double m_adClearColour[4] = {};
    uint32_t m_uColourCount = 0;
    MTL::Texture* m_apxColour[8] = {};
    MTL::Texture* m_pxDepth = nullptr;
    uint8_t m_uMemorylessColourMask = 0;
    bool m_bDepthMemoryless = false;
};

// One part of a parallel render pass, recorded on its own thread with its
// own render encoder taken from the parent's parallel encoder.
class ChildCommandBuffer : public BindingCommands
{
public:
    CommandBuffer* GetParent() const { return m_pxParent; }
    void EndChildEncoding();
    void CmdDraw(uint32_t uInstanceCount);
    void CmdDispatchTiles(uint32_t uWidth, uint32_t uHeight);
    void CmdSetThreadgroupMemoryLength(uint32_t uLength, uint32_t uOffset, uint32_t uIndex);
    void CmdSetViewportState(Tolva_RUVO_ViewportState const&) {}
    void CmdBindVideoTexture(RUVO::Sampler::Setting = {}) {}
    MTL::RenderCommandEncoder* GetEncoder() const { return m_xEncoders.m_pxRender; }

    // Binding (see mtl::BindingCommands for the forms command buffers share).
    using BindingCommands::CmdBindConstantBuffer;
    void SetTileBuffer(MTL::Buffer* pxBuffer, uint64_t uOffset, uint32_t uIndex)
    {
        m_xBinding.SetBuffer(m_xEncoders, BindingState::kTile, pxBuffer, uOffset, uIndex);
    }
    // Only while the parent renders (the bind point advances regardless):
    // the tile stage with bTile, else vertex unless bFragmentOnly, and fragment.
    void CmdBindConstantBuffer(DynamicConstantBuffer_Base const& xConstants, bool bFragmentOnly = false,
                               bool bTile = false)
    {
        BindDynamic(xConstants, bFragmentOnly, bTile);
    }
    void CmdBindConstantBufferTile_Unsafe(MtlBufferAndOffset const& xMemory, uint32_t uSize);

private:
    friend class CommandBuffer;
    CommandType m_eParentType = CommandType::Render;
    CommandBuffer* m_pxParent = nullptr;
};
}  // namespace mtl
