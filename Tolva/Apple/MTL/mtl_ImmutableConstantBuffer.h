#pragma once
// mtl::ImmutableConstantBuffer_Base / mtl::ImmutableConstantBuffer<T>:
// constants written once into one 256-byte slot of the device's shared
// constant buffer and never rewritten; binding costs only the (buffer,
// offset) bind. Destroyed through the deferred deleter, which frees the slot.
//
// A structure over 256 bytes, or a device with every slot taken, leaves the
// object without a slot (IsValid false, with the device's console error);
// binding it binds nothing.
//
// Threads: slots are taken and freed under the device's lock.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"

namespace MTL
{
class Buffer;
}

namespace mtl
{
class Device;

class ImmutableConstantBuffer_Base : public DeferredDeleteResource
{
public:
    ImmutableConstantBuffer_Base(Device& xDevice, uint32_t uSize, SubResourceType uSubType);
    ~ImmutableConstantBuffer_Base() override;

    bool IsValid() const { return m_pxBuffer != nullptr; }
    MTL::Buffer* GetBuffer() const { return m_pxBuffer; }
    uint64_t GetOffset() const { return m_uOffset; }
    uint32_t GetSize() const { return m_uSize; }

protected:
    // The slot's bytes (null without a slot).
    void* GetContents() const;

    Device& m_xDevice;
    MTL::Buffer* m_pxBuffer = nullptr;
    uint64_t m_uOffset = 0;
    uint32_t m_uSlot;
    uint32_t m_uSize;
};

template <class T>
class ImmutableConstantBuffer : public ImmutableConstantBuffer_Base
{
    static_assert(std::is_trivially_copyable_v<T>, "constants are copied as bytes");

public:
    ImmutableConstantBuffer(Device& xDevice, T const& xConstants)
        : ImmutableConstantBuffer_Base(xDevice, static_cast<uint32_t>(sizeof(T)), kSubResourceImmutableConstants)
    {
        if (void* const pContents = GetContents())
            std::memcpy(pContents, &xConstants, sizeof(T));
    }
};
}  // namespace mtl
