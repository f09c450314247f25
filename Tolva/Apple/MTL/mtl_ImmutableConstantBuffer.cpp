/*
 * Holds one device slot for the object's lifetime: the constructor takes it and resolves its
 * buffer and offset once, the derived template copies the constants in through GetContents, and
 * the destructor gives the slot back.
 */
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Device.h"

mtl::ImmutableConstantBuffer_Base::ImmutableConstantBuffer_Base(Device& xDevice, uint32_t uSize,
                                                                 SubResourceType uSubType)
    : DeferredDeleteResource(ResourceType::ImmutableConstantBuffer, uSubType), m_xDevice(xDevice),
      m_uSlot(xDevice.AllocateImmutableConstantBuffer(uSize)), m_uSize(uSize)
{
    // Leaving m_pxBuffer null is what makes IsValid false and GetContents return null.
    if (m_uSlot == Device::kuInvalidSlot)
        return;
    MtlBufferAndOffset const xSlot = xDevice.GetImmutableConstantBufferAndOffset(m_uSlot);
    m_pxBuffer = xSlot.m_pxBuffer;
    m_uOffset = xSlot.m_uOffset;
}

mtl::ImmutableConstantBuffer_Base::~ImmutableConstantBuffer_Base()
{
    if (m_uSlot != Device::kuInvalidSlot)
        m_xDevice.FreeImmutableConstantBuffer(m_uSlot);
}

void* mtl::ImmutableConstantBuffer_Base::GetContents() const
{
    if (!m_pxBuffer || !m_pxBuffer->contents())
        return nullptr;
    return static_cast<unsigned char*>(m_pxBuffer->contents()) + m_uOffset;
}
