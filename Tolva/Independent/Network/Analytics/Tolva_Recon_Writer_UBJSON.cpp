#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"

Tolva_Recon_Writer_UBJSON::Tolva_Recon_Writer_UBJSON(Tolva_Recon_DoubleBuffer& rxBuffers) : m_pxBuffers(&rxBuffers)
{
    OnBufferFlip();
}

void Tolva_Recon_Writer_UBJSON::OnBufferFlip()
{
    if (m_xWriter.GetBuffer())
    {
        uint64_t const uHigh = Tolva_Random::s_xSharedGenerator.Step() >> 1;
        uint64_t const uLow = Tolva_Random::s_xSharedGenerator.Step() >> 1;
        m_xWriter.Obfuscate((uHigh << 32) | uLow);
    }
    Tolva_Data_Buffer& rxWrite = m_pxBuffers->GetBuffer(Tolva_Recon_DoubleBuffer::BUFFER_WRITE);
    m_xWriter.SetBuffer(&rxWrite);
    m_bNotOwner = true;
    rxWrite.Reset();
}

void Tolva_Recon_Writer_UBJSON::Reset()
{
    if (Tolva_Data_Buffer* const pxBuffer = m_xWriter.GetBuffer())
        pxBuffer->Reset();
}

int Tolva_Recon_Writer_UBJSON::GetUsedBytes() const
{
    Tolva_Data_Buffer const* const pxBuffer = m_xWriter.GetBuffer();
    return pxBuffer ? static_cast<int>(pxBuffer->GetNumBytesWritten()) : 0;
}

bool Tolva_Recon_Writer_UBJSON::MoveTo(int iOffset)
{
    Tolva_Data_Buffer* const pxBuffer = m_xWriter.GetBuffer();
    if (!pxBuffer || iOffset < 0 || static_cast<unsigned int>(iOffset) > pxBuffer->GetCapacity())
        return false;
    return pxBuffer->SetWritePointer(pxBuffer->GetStart() + iOffset);
}

bool Tolva_Recon_Writer_UBJSON::StartEvent(Tolva_Recon_Identifier const& rxEvent)
{
    m_iEventStart = GetUsedBytes();
    if (m_xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT) && m_xWriter.EncodeHash(Tolva_Recon_Param::xEVENT.uValue) &&
        m_xWriter.EncodeHash(rxEvent.uValue))
        return true;
    MoveTo(m_iEventStart);
    return false;
}

bool Tolva_Recon_Writer_UBJSON::EndEvent()
{
    Tolva_Data_Buffer const* const pxBuffer = m_xWriter.GetBuffer();
    return m_xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END) && pxBuffer->GetRoomLeft() >= 2;
}

bool Tolva_Recon_Writer_UBJSON::ResumeBatch() { return MoveTo(m_iBatchEnd); }

bool Tolva_Recon_Writer_UBJSON::AddStaticString(Tolva_Recon_Identifier const& rxId, Tolva_Recon_Identifier const& rxValue)
{
    return AddHashedString(rxId, rxValue.uValue);
}

bool Tolva_Recon_Writer_UBJSON::AddDynamicString(Tolva_Recon_Identifier const& rxId, char const* szText)
{
    return m_xWriter.EncodeObjectEntry(rxId.uValue, szText);
}

bool Tolva_Recon_Writer_UBJSON::AddUint64(Tolva_Recon_Identifier const& rxId, uint64_t uValue)
{
    return m_xWriter.EncodeObjectEntry(rxId.uValue, static_cast<unsigned long long>(uValue));
}

bool Tolva_Recon_Writer_UBJSON::AddHashedString(Tolva_Recon_Identifier const& rxId, unsigned int uHash)
{
    char* const pMark = m_xWriter.GetBuffer() ? m_xWriter.GetBuffer()->GetWritePointer() : nullptr;
    if (m_xWriter.EncodeHash(rxId.uValue) && m_xWriter.EncodeHash(uHash))
        return true;
    if (pMark)
        m_xWriter.GetBuffer()->SetWritePointer(pMark);
    return false;
}
