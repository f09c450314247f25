/*
 * Gives CPU writes their own memory by rotating through copies of a GPU buffer. Map and Update go
 * through Next, which retires the current copy to the back of a queue and takes either the front
 * one, if its frame stamp has passed, or a new allocation. The MTL buffer and GPU address change
 * with each rotation, so neither should be kept across a Map or Update.
 */
#include "Tolva/Apple/MTL/mtl_Buffer.h"

#include <cstring>

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

mtl::MemoryTrackingType mtl::Buffer::TrackingTag(ResourceType eType, SubResourceType uSubType)
{
    // The message does not end the call; the tag still comes from eType.
    if (uSubType == 0 || uSubType == kSubResourceImmutableConstants)
        Tolva_CommandConsole::Printf("Unknown Memory Type\n");
    switch (eType)
    {
    case ResourceType::VertexBuffer:
        return 9;
    case ResourceType::PlainBuffer:
        return 8;
    case ResourceType::IndexBuffer:
        return 10;
    case ResourceType::StructuredBuffer:
        return 16;
    default:
        Tolva_CommandConsole::Printf("Unknown Memory Type\n");
        return 0;
    }
}

mtl::Buffer::Buffer(Device& xDevice, ResourceType eType, SubResourceType uSubType, uint32_t uLength,
                    void const* pInitialData)
    : DeferredDeleteResource(eType, uSubType), m_xDevice(xDevice), m_uLength(uLength)
{
    m_xCurrent = NewCopy();
    if (pInitialData && m_xCurrent.m_xBlock.m_pxBuffer)
        std::memcpy(m_xCurrent.m_xBlock.m_pxBuffer->contents(), pInitialData, uLength);
}

mtl::Buffer::~Buffer()
{
    m_xCurrent.m_xBlock.TTFree();
    for (Copy& xCopy : m_axRetired)
        xCopy.m_xBlock.TTFree();
}

mtl::Buffer::Copy mtl::Buffer::NewCopy()
{
    Copy xCopy;
    if (GlobalMemoryPool* const pxPools = m_xDevice.GetGlobalMemoryPool())
        xCopy.m_xBlock = pxPools->GetPool(AllocationType::CPU)
                             .alloc(m_uLength, TrackingTag(m_eResourceType, m_uSubResourceType), m_uSubResourceType,
                                    1024, true);
    if (xCopy.m_xBlock.m_pxBuffer)
        xCopy.m_uGPUAddress = xCopy.m_xBlock.m_pxBuffer->gpuAddress();
    return xCopy;
}

bool mtl::Buffer::Next()
{
    uint32_t const uFrame = m_xDevice.GetFrameCounter();
    Copy xNext;
    // Stamps rise towards the back, so testing the front is enough. With three frames in flight, a
    // copy made current in frame 10 is stamped 13 and can come back from frame 14 on.
    if (!m_axRetired.empty() && m_axRetired.front().m_uReuseFrame < uFrame)
    {
        xNext = m_axRetired.front();
        m_axRetired.pop_front();
    }
    else
    {
        xNext = NewCopy();
        // Nothing has moved yet, so a failed allocation leaves the current copy in place.
        if (!xNext.m_xBlock.m_pxBuffer)
            return false;
    }
    m_axRetired.push_back(m_xCurrent);
    m_xCurrent = xNext;
    m_xCurrent.m_uReuseFrame = uFrame + kuFramesInFlight;
    return true;
}

void* mtl::Buffer::Map() { return Next() ? MapUnsafe() : nullptr; }

void mtl::Buffer::Update(uint32_t uLength, void const* pData)
{
    if (!pData || !Next())
        return;
    // Bytes past uLength are not carried over from the previous copy.
    std::memcpy(MapUnsafe(), pData, uLength < m_uLength ? uLength : m_uLength);
}

void* mtl::Buffer::MapUnsafe() const
{
    return m_xCurrent.m_xBlock.m_pxBuffer ? m_xCurrent.m_xBlock.m_pxBuffer->contents() : nullptr;
}
