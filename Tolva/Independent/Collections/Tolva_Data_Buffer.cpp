#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

#include <cstdarg>
#include <cstring>

Tolva_Data_Buffer::Tolva_Data_Buffer(unsigned int size, Tolva_Allocator& allocator)
{
    char* const memory = static_cast<char*>(allocator.Allocate(size));
    if (!memory)
        return;
    m_uCapacity = size;
    m_pStart = m_pRead = m_pWrite = memory;
    m_pEnd = memory + size;
    m_pxAllocator = &allocator;
}

Tolva_Data_Buffer::Tolva_Data_Buffer(char* memory, unsigned int size, unsigned int used)
{
    if (!memory)
        return;
    m_uCapacity = size;
    m_pStart = m_pRead = memory;
    m_pWrite = memory + (used < size ? used : size);
    m_pEnd = memory + size;
}

Tolva_Data_Buffer::Tolva_Data_Buffer(char const* memory, unsigned int size, unsigned int used)
    : Tolva_Data_Buffer(const_cast<char*>(memory), size, used)
{
    // The memory is never written through: every write checks this flag.
    m_bReadOnly = true;
}

Tolva_Data_Buffer::~Tolva_Data_Buffer()
{
    if (m_pxAllocator)
        m_pxAllocator->Deallocate(m_pStart);
}

void Tolva_Data_Buffer::Reset()
{
    m_pRead = m_pWrite = m_pStart;
}

void Tolva_Data_Buffer::ResetRead()
{
    m_pRead = m_pStart;
}

bool Tolva_Data_Buffer::Write(char const* text)
{
    return text && Write(text, static_cast<unsigned int>(std::strlen(text)));
}

bool Tolva_Data_Buffer::Write(void const* data, unsigned int size)
{
    if (m_bReadOnly || !m_pStart || GetRoomLeft() < size)
        return false;
    if (size)
        std::memcpy(m_pWrite, data, size);
    m_pWrite += size;
    return true;
}

bool Tolva_Data_Buffer::Printf(char const* format, ...)
{
    if (m_bReadOnly || !m_pStart || !format)
        return false;
    unsigned int const room = GetRoomLeft();
    va_list args;
    va_start(args, format);
    unsigned int const length = Tolva_PrintfToBfr(m_pWrite, format, args, room, false);
    va_end(args);
    // A result that fills the room may have been cut short.
    if (length >= room)
        return false;
    m_pWrite += length;
    return true;
}

bool Tolva_Data_Buffer::Read(void* destination, unsigned int size)
{
    if (GetNumBytesUnread() < size)
        return false;
    if (size)
        std::memcpy(destination, m_pRead, size);
    m_pRead += size;
    return true;
}

bool Tolva_Data_Buffer::SetWritePointer(char* position)
{
    if (!m_pStart || position < m_pRead || position > m_pEnd)
        return false;
    m_pWrite = position;
    return true;
}

bool Tolva_Data_Buffer::SetReadPointer(char* position)
{
    if (!m_pStart || position < m_pStart || position > m_pWrite)
        return false;
    m_pRead = position;
    return true;
}
