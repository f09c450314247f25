/*
 * Passes each operation on a designer block to the static message system; the object holds just a
 * 16-bit index and looks the block up afresh, since the table can be replaced between calls. Where
 * the lookup gives null, an override call does nothing and the count is 0.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_StaticMessageBlock.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

void Tolva_Entity_StaticMessageBlock::SendMessages(unsigned int uSourceGuid, float fExtraDelay) const
{
    if (m_usIndex != kusNone)
        Tolva_StaticMessage_System::SendMessageBlock(m_usIndex, uSourceGuid, fExtraDelay);
}

void Tolva_Entity_StaticMessageBlock::SendMessagesForTriggeringEntity(unsigned int uSourceGuid, unsigned int uTriggeringGuid) const
{
    Tolva_StaticMessageBlock* const pxBlock = Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(m_usIndex);
    if (!pxBlock)
        return;
    // The whole old pair is saved, as this block may already be in the middle of a send with its
    // own redirection; nested sends then unwind from the inside out.
    unsigned int const uOldSource = pxBlock->GetOverrideSourceGuid();
    unsigned int const uOldDestination = pxBlock->GetOverrideDestinationGuid();
    // With 999 the block keeps the override it has, and the restore at the end writes the same
    // pair back.
    if (uTriggeringGuid != Tolva_StaticMessageBlock::kuNoGuid)
        pxBlock->SetDestinationOverride(kuTriggeringEntityGuid, uTriggeringGuid);
    SendMessages(uSourceGuid, 0.0f);
    // A receiver may have replaced the table meanwhile: look the block up again.
    if (Tolva_StaticMessageBlock* const pxAfter = Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(m_usIndex))
        pxAfter->SetDestinationOverride(uOldSource, uOldDestination);
}

void Tolva_Entity_StaticMessageBlock::SetDestinationOverride(unsigned int uSourceGuid, unsigned int uDestinationGuid) const
{
    if (Tolva_StaticMessageBlock* const pxBlock = Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(m_usIndex))
        pxBlock->SetDestinationOverride(uSourceGuid, uDestinationGuid);
}

void Tolva_Entity_StaticMessageBlock::ClearDestinationOverride() const
{
    if (Tolva_StaticMessageBlock* const pxBlock = Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(m_usIndex))
        pxBlock->ClearDestinationOverride();
}

unsigned int Tolva_Entity_StaticMessageBlock::GetNumberOfMessagesInBlock() const
{
    Tolva_StaticMessageBlock const* const pxBlock = Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(m_usIndex);
    return pxBlock ? pxBlock->GetNumMessages() : 0u;
}

bool Tolva_Entity_StaticMessageBlock::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bDrop)
{
    Tolva_RecordReader xReader(rxStream);
    return ReadFromRecord(xReader, bDrop);
}

bool Tolva_Entity_StaticMessageBlock::ReadFromRecord(Tolva_RecordReader& rxReader, bool bDrop)
{
    // Read into a local first, so that a record cut short leaves the index held before untouched.
    unsigned short usIndex = kusNone;
    if (!rxReader.Read(usIndex))
        return false;
    // A dropped index has still been read, so the stream stands at the next field either way.
    m_usIndex = bDrop ? kusNone : usIndex;
    return true;
}

void Tolva_Entity_StaticMessageBlock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { rxStream << m_usIndex; }
