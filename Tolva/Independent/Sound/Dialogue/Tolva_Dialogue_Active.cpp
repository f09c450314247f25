// The checkpoint records of active dialogue lines and events.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace Tolva_Dialogue_Active_Local
{
namespace
{
// The line record after its version word, both directions.
template <class A>
void TransferLine(A& a, Tolva_Dialogue_ActiveLine::Saved& rx)
{
    // Reading and writing share this one list, so its order is the record's layout. Moving, adding
    // or dropping a line changes both directions at once and makes records written before
    // unreadable under the same version.
    a.V(rx.m_iHandle);
    a.V(rx.m_uLineHash);
    a.V(rx.m_uDistantLineHash);
    a.V(rx.m_uSpeakerGuid);
    a.V(rx.m_uTemplateHash);
    for (float& rf : rx.m_afPosition)
        a.V(rf);
    a.B(rx.m_bHasPosition);
    a.B(rx.m_bReleased);
    a.V(rx.m_uNotificationGuid);
    a.V(rx.m_iNotificationValue);
    a.V(rx.m_ucPriority);
    // This word has no field behind it: a write puts out 0, and a read takes the value in and
    // drops it, which keeps the fields after it aligned.
    int iUnused = 0;
    a.V(iUnused);
    a.B(rx.m_bMixerPresetQueued);
    a.V(rx.m_fGain);
}

// The event record's plain fields before the mappings, both directions.
template <class A>
void TransferEventHead(A& a, Tolva_Dialogue_ActiveEvent::Saved& rx)
{
    // The head stops at the speaker guid because the optional mapping list sits between it and the
    // tail. Both event methods must therefore call head, mappings and tail in that order.
    a.V(rx.m_uEventHash);
    a.V(rx.m_iCurrentLineIndex);
    a.V(rx.m_fDelayRemaining);
    a.V(rx.m_fGain);
    a.V(rx.m_uSpeakerGuid);
}

// ... and after them.
template <class A>
void TransferEventTail(A& a, Tolva_Dialogue_ActiveEvent::Saved& rx)
{
    for (float& rf : rx.m_afPosition)
        a.V(rf);
    a.B(rx.m_bHasPosition);
    a.B(rx.m_bReleased);
    a.V(rx.m_iState);
    a.V(rx.m_iHandle);
}
} // namespace
} // namespace Tolva_Dialogue_Active_Local

bool Tolva_Dialogue_ActiveLine::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    // Another version is turned into a reader failure, so a caller that checks the reader instead
    // of the result also sees it.
    if (!rxIn.Read(uVersion) || uVersion != kuVersion)
    {
        rxIn.Fail();
        return false;
    }
    // Reads go into a copy, which replaces the saved fields after the whole record has proved
    // readable. A record cut halfway leaves the line as it was.
    Saved xRead = m_xSaved;
    Tolva_RecordTransfer_Reader xReader{rxIn};
    Tolva_Dialogue_Active_Local::TransferLine(xReader, xRead);
    if (!rxIn.IsOk())
        return false;
    m_xSaved = xRead;
    // The record holds no playback stage, voice or subtitle handle, so a line that has been read
    // takes this state instead of the one it was saved in.
    m_iState = kiStateRestored;
    return true;
}

void Tolva_Dialogue_ActiveLine::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    // The transfer helper takes a reference it could write through, and this method is const, so
    // it works on a copy.
    Saved xSaved = m_xSaved;
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    Tolva_Dialogue_Active_Local::TransferLine(xWriter, xSaved);
}

Tolva_Dialogue_ActiveEvent::~Tolva_Dialogue_ActiveEvent() = default;

bool Tolva_Dialogue_ActiveEvent::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    bool bHasLine = false;
    if (!rxIn.Read(uVersion) || uVersion != kuVersion || !rxIn.ReadBool(bHasLine))
    {
        rxIn.Fail();
        return false;
    }
    std::unique_ptr<Tolva_Dialogue_ActiveLine> pxLine;
    if (bHasLine)
    {
        // The unique pointer owns the new line from here on, so each early return below frees it
        // and the event keeps its present line.
        pxLine.reset(Tolva_Dialogue_System::AllocateNewActiveLine(false));
        if (!pxLine || !pxLine->ReadFromChunkStream(rxIn))
        {
            rxIn.Fail();
            return false;
        }
    }
    Saved xRead = m_xSaved;
    Tolva_RecordTransfer_Reader xReader{rxIn};
    Tolva_Dialogue_Active_Local::TransferEventHead(xReader, xRead);
    bool bHasMappings = false;
    xReader.B(bHasMappings);
    std::unique_ptr<Tolva_Dialogue_CharacterMappingList> pxMappings;
    // After a failed read the flag means nothing, so no list is built then.
    if (rxIn.IsOk() && bHasMappings)
    {
        pxMappings = std::make_unique<Tolva_Dialogue_CharacterMappingList>();
        pxMappings->ReadFromChunkStream(rxIn);
    }
    Tolva_Dialogue_Active_Local::TransferEventTail(xReader, xRead);
    if (!rxIn.IsOk())
        return false;
    // Nothing of the event changes before this point. Fields, line and mappings are replaced
    // together, and a record without a line or mappings clears the ones held.
    m_xSaved = xRead;
    m_pxLine = std::move(pxLine);
    m_pxMappings = std::move(pxMappings);
    return true;
}

void Tolva_Dialogue_ActiveEvent::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The presence flag is written even when there is no line, since the reader expects it
    // straight after the version.
    rxStream << kuVersion << (m_pxLine != nullptr);
    if (m_pxLine)
        m_pxLine->WriteToChunkStream(rxStream);
    Saved xSaved = m_xSaved;
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    Tolva_Dialogue_Active_Local::TransferEventHead(xWriter, xSaved);
    rxStream << (m_pxMappings != nullptr);
    if (m_pxMappings)
        m_pxMappings->WriteToChunkStream(rxStream);
    Tolva_Dialogue_Active_Local::TransferEventTail(xWriter, xSaved);
}
