/*
 * Carries per-use constants from a command buffer's uniform memory to a bind. The static functions
 * forward to whichever command buffer type they are given, so the template built on them works
 * from forward declarations alone. Update in DynamicConstantBuffer allocates first, then hands the
 * result to Take, which records where the copy lives and returns the bytes to fill.
 */
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"

#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"

mtl::MtlBufferAndOffset mtl::DynamicConstantBuffer_Base::AllocateMemory(CommandBuffer& xBuffer, uint32_t uBytes)
{
    return xBuffer.AllocateUniformMemory(uBytes);
}

// A child without a parent gets a value-initialised result, which Take treats like exhausted
// memory.
mtl::MtlBufferAndOffset mtl::DynamicConstantBuffer_Base::AllocateMemory(ChildCommandBuffer& xChild, uint32_t uBytes)
{
    return xChild.GetParent() ? xChild.GetParent()->AllocateUniformMemory(uBytes) : MtlBufferAndOffset{};
}

void mtl::DynamicConstantBuffer_Base::Bind(CommandBuffer& xBuffer, MtlBufferAndOffset const& xMemory, uint32_t uSize,
                                           bool bVertexOnly, bool bFragmentOnly)
{
    xBuffer.CmdBindConstantBuffer_Unsafe(xMemory, uSize, bVertexOnly, bFragmentOnly);
}

void mtl::DynamicConstantBuffer_Base::Bind(ChildCommandBuffer& xChild, MtlBufferAndOffset const& xMemory,
                                           uint32_t uSize, bool bVertexOnly, bool bFragmentOnly)
{
    xChild.CmdBindConstantBuffer_Unsafe(xMemory, uSize, bVertexOnly, bFragmentOnly);
}

void mtl::DynamicConstantBuffer_Base::BindCompute(CommandBuffer& xBuffer, MtlBufferAndOffset const& xMemory,
                                                  uint32_t uSize)
{
    xBuffer.CmdBindConstantBufferCompute_Unsafe(xMemory, uSize);
}

void mtl::DynamicConstantBuffer_Base::BindTile(ChildCommandBuffer& xChild, MtlBufferAndOffset const& xMemory,
                                               uint32_t uSize)
{
    xChild.CmdBindConstantBufferTile_Unsafe(xMemory, uSize);
}

// A failed allocation also clears the previous copy, so the getters do not keep pointing at
// constants from an earlier use.
void* mtl::DynamicConstantBuffer_Base::Take(MtlBufferAndOffset const& xMemory)
{
    void* const pContents = xMemory.m_pxBuffer ? xMemory.m_pxBuffer->contents() : nullptr;
    if (!pContents)
    {
        m_pxBuffer = nullptr;
        m_uOffset = 0;
        return nullptr;
    }
    m_pxBuffer = xMemory.m_pxBuffer;
    m_uOffset = static_cast<uint32_t>(xMemory.m_uOffset);
    return static_cast<unsigned char*>(pContents) + xMemory.m_uOffset;
}
