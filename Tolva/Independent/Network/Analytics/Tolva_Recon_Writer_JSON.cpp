#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_JSON.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Encoding/Tolva_JSON_Writer.h"

#include <cstdarg>
#include <cstdio>

Tolva_Recon_Writer_JSON::Tolva_Recon_Writer_JSON(Tolva_Recon_DoubleBuffer& rxBuffers) : m_pxBuffers(&rxBuffers)
{
    OnBufferFlip();
}

void Tolva_Recon_Writer_JSON::OnBufferFlip() { m_pxBuffer = &m_pxBuffers->GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_WRITE); }

bool Tolva_Recon_Writer_JSON::Append(char const* szFormat, ...)
{
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly() || !m_pxBuffer->GetStart())
        return false;
    unsigned int const uRoom = m_pxBuffer->GetRoomLeft();
    char* const pWrite = m_pxBuffer->GetWritePointer();
    va_list xArgs;
    va_start(xArgs, szFormat);
    int const iLength = std::vsnprintf(pWrite, uRoom, szFormat, xArgs);
    va_end(xArgs);
    // The text must fit with room for vsnprintf's terminator, which is not kept.
    if (iLength < 0 || static_cast<unsigned int>(iLength) >= uRoom)
        return false;
    return m_pxBuffer->SetWritePointer(pWrite + iLength);
}

bool Tolva_Recon_Writer_JSON::Close(char const* szClose)
{
    if (!m_pxBuffer || m_pxBuffer->GetNumBytesWritten() == 0)
        return false;
    char* const pMark = m_pxBuffer->GetWritePointer();
    char const cLast = pMark[-1];
    // Only a field's comma is stepped over: an object or batch that holds
    // nothing yet keeps its opening bracket.
    if (cLast == ',')
        m_pxBuffer->SetWritePointer(pMark - 1);
    if (Append("%s", szClose))
        return true;
    // A text that did not fit may have overwritten the comma.
    pMark[-1] = cLast;
    m_pxBuffer->SetWritePointer(pMark);
    return false;
}

bool Tolva_Recon_Writer_JSON::StartBatch() { return Append("["); }

bool Tolva_Recon_Writer_JSON::EndBatch()
{
    if (!Close("]"))
        return false;
    char const cNul = 0;
    return m_pxBuffer->Write(&cNul, 1);
}

bool Tolva_Recon_Writer_JSON::StartStaticParameters() { return Append("{"); }

bool Tolva_Recon_Writer_JSON::EndStaticParameters() { return Close("},"); }

bool Tolva_Recon_Writer_JSON::StartEvent(Tolva_Recon_Identifier const& rxEvent)
{
    m_iEventStart = m_pxBuffer ? static_cast<int>(m_pxBuffer->GetNumBytesWritten()) : 0;
    if (Append("{\"%u\":%u,", Tolva_Recon_Param::xEVENT.uValue, rxEvent.uValue))
        return true;
    if (m_pxBuffer)
        m_pxBuffer->SetWritePointer(m_pxBuffer->GetStart() + m_iEventStart);
    return false;
}

bool Tolva_Recon_Writer_JSON::EndEvent() { return Close("},") && m_pxBuffer->GetRoomLeft() >= 4; }

bool Tolva_Recon_Writer_JSON::AddBool(Tolva_Recon_Identifier const& rxId, bool bValue)
{
    return Append("\"%u\":\"%c\",", rxId.uValue, bValue ? '1' : '0');
}

bool Tolva_Recon_Writer_JSON::AddChar(Tolva_Recon_Identifier const& rxId, int iValue) { return AddInt(rxId, iValue); }

bool Tolva_Recon_Writer_JSON::AddShort(Tolva_Recon_Identifier const& rxId, int iValue) { return AddInt(rxId, iValue); }

bool Tolva_Recon_Writer_JSON::AddInt(Tolva_Recon_Identifier const& rxId, int iValue)
{
    return Append("\"%u\":%i,", rxId.uValue, iValue);
}

bool Tolva_Recon_Writer_JSON::AddUshort(Tolva_Recon_Identifier const& rxId, unsigned int uValue)
{
    return Append("\"%u\":%u,", rxId.uValue, uValue);
}

bool Tolva_Recon_Writer_JSON::AddUint64(Tolva_Recon_Identifier const& rxId, uint64_t uValue)
{
    return Append("\"%u\":\"%llu\",", rxId.uValue, static_cast<unsigned long long>(uValue));
}

bool Tolva_Recon_Writer_JSON::AddFloat(Tolva_Recon_Identifier const& rxId, float fValue)
{
    return Append("\"%u\":%f,", rxId.uValue, static_cast<double>(fValue));
}

bool Tolva_Recon_Writer_JSON::AddVector2(Tolva_Recon_Identifier const& rxId, Tolva_Vector_2 const& xValue)
{
    return Append("\"%u\":[%f,%f],", rxId.uValue, static_cast<double>(xValue.x), static_cast<double>(xValue.y));
}

bool Tolva_Recon_Writer_JSON::AddVector3(Tolva_Recon_Identifier const& rxId, Tolva_Vector_3 const& xValue)
{
    return Append("\"%u\":[%f,%f,%f],", rxId.uValue, static_cast<double>(xValue.x), static_cast<double>(xValue.y),
                  static_cast<double>(xValue.z));
}

bool Tolva_Recon_Writer_JSON::AddHash(Tolva_Recon_Identifier const& rxId, unsigned int uHash) { return AddUshort(rxId, uHash); }

bool Tolva_Recon_Writer_JSON::AddDynamicString(Tolva_Recon_Identifier const& rxId, char const* szText)
{
    if (!m_pxBuffer)
        return false;
    char* const pMark = m_pxBuffer->GetWritePointer();
    // The text goes through the escaping writer: a quote or control byte in
    // a name cannot break the batch.
    Tolva_JSON_Writer xText(m_pxBuffer);
    if (Append("\"%u\":", rxId.uValue) && xText.EncodeItem(szText) && Append(","))
        return true;
    m_pxBuffer->SetWritePointer(pMark);
    return false;
}

bool Tolva_Recon_Writer_JSON::AddHashedString(Tolva_Recon_Identifier const& rxId, unsigned int uHash) { return AddUshort(rxId, uHash); }

bool Tolva_Recon_Writer_JSON::AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const& rxValue)
{
    return AddUshort(rxId, rxValue.uValue);
}
