#include "Tolva/Independent/Network/Http/Tolva_Http_Heap.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_MemHeap.h"

Tolva_Http_Heap::Tolva_Http_Heap() : m_pxHeap(new (std::nothrow) Tolva_MemHeap(uSIZE))
{
    if (m_pxHeap)
        m_pxHeap->EnableThreadSafety();
}

Tolva_Http_Heap::~Tolva_Http_Heap()
{
    delete m_pxHeap;
}

void* Tolva_Http_Heap::Alloc(unsigned long size)
{
    return m_pxHeap ? m_pxHeap->Alloc(size) : nullptr;
}

void Tolva_Http_Heap::Free(void* block)
{
    if (m_pxHeap)
        m_pxHeap->Free(block);
}

Tolva_Data_Buffer* Tolva_Http_Heap::AllocateBuffer(unsigned int size)
{
    if (!m_pxHeap)
        return nullptr;
    Tolva_Data_Buffer* const pxBuffer = New<Tolva_Data_Buffer>(size, m_pxHeap->GetAllocator());
    // The buffer's storage comes from the heap too: an exhausted heap leaves it without any.
    if (pxBuffer && size && !pxBuffer->GetStart())
    {
        Delete(pxBuffer);
        return nullptr;
    }
    return pxBuffer;
}

Tolva_Data_Buffer* Tolva_Http_Heap::AllocateBuffer(char const* data, unsigned int size)
{
    return New<Tolva_Data_Buffer>(data, size, size);
}

void Tolva_Http_Heap::FreeBuffer(Tolva_Data_Buffer* buffer)
{
    Delete(buffer);
}
