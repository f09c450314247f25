#pragma once
// mtl::DynamicConstantBuffer_Base / mtl::DynamicConstantBuffer<T>: constants
// written afresh for each use into the recording command buffer's uniform
// memory (a child's go to its parent's). The object keeps the (buffer,
// offset) of the last copy written, which CmdBindConstantBuffer binds.
//
// Threads: one recording thread per object (the uniform memory is locked).
#include <cstdint>
#include <type_traits>

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Types.h"

namespace mtl
{
class CommandBuffer;
class ChildCommandBuffer;

class DynamicConstantBuffer_Base
{
public:
    // uBytes of the command buffer's uniform memory (a null buffer when none is left).
    static MtlBufferAndOffset AllocateMemory(CommandBuffer& xBuffer, uint32_t uBytes);
    static MtlBufferAndOffset AllocateMemory(ChildCommandBuffer& xChild, uint32_t uBytes);
    static void Bind(CommandBuffer& xBuffer, MtlBufferAndOffset const& xMemory, uint32_t uSize, bool bVertexOnly,
                     bool bFragmentOnly);
    static void Bind(ChildCommandBuffer& xChild, MtlBufferAndOffset const& xMemory, uint32_t uSize, bool bVertexOnly,
                     bool bFragmentOnly);
    static void BindCompute(CommandBuffer& xBuffer, MtlBufferAndOffset const& xMemory, uint32_t uSize);
    static void BindTile(ChildCommandBuffer& xChild, MtlBufferAndOffset const& xMemory, uint32_t uSize);

    MTL::Buffer* GetBuffer() const { return m_pxBuffer; }
    uint32_t GetOffset() const { return m_uOffset; }

protected:
    // Points the object at the copy and answers its bytes (null when no memory was left).
    void* Take(MtlBufferAndOffset const& xMemory);

    MTL::Buffer* m_pxBuffer = nullptr;
    uint32_t m_uOffset = 0;
};

template <class T>
class DynamicConstantBuffer : public DynamicConstantBuffer_Base
{
    static_assert(std::is_trivially_copyable_v<T>, "constants are copied as bytes");

public:
    // A fresh copy for this use, for the caller to fill in place; null (and
    // no copy) when the uniform memory has no room left.
    template <class B>
    T* Update(B& xBuffer)
    {
        return static_cast<T*>(Take(AllocateMemory(xBuffer, static_cast<uint32_t>(sizeof(T)))));
    }
};
}  // namespace mtl
