// Tolva_ServerEntity_CutsceneController's stored record, versions 0 to 7.
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace Tolva_ServerEntity_CutsceneController_Record
{
namespace
{
// Staging copy of the record. The defaults stand in for what older versions lack: time 0 below
// version 4, every event flag bit set below version 6.
struct Fields
{
    Tolva_String xName;
    unsigned int uFlags = 0;
    float fTime = 0.0f;
    unsigned int uEnabledEventFlags = 0xFFFFFFFFu;
};

// The fields after the server record; false when cut short or the time is
// not finite.
bool ReadFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, Fields& rxOut)
{
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.ReadString(rxOut.xName))
        return false;
    // A version 0 record ends after the name, so its flags are made up here and the other defaults
    // stay.
    if (uVersion == 0)
    {
        rxOut.uFlags = Tolva_ServerEntity_CutsceneController::kuFlagFirstUpdate;
        return true;
    }
    if (!xIn.Read(rxOut.uFlags))
        return false;
    // Version 1 keeps only the first-update bit and version 2 drops the disabled-by-call bit. From
    // version 3 the stored flags pass unchanged.
    if (uVersion == 1)
        rxOut.uFlags &= Tolva_ServerEntity_CutsceneController::kuFlagFirstUpdate;
    else if (uVersion == 2)
        rxOut.uFlags &= ~Tolva_ServerEntity_CutsceneController::kuFlagDisabledByCall;
    if (uVersion >= 4 && !xIn.Read(rxOut.fTime))
        return false;
    if (uVersion >= 6 && !xIn.Read(rxOut.uEnabledEventFlags))
        return false;
    return std::isfinite(rxOut.fTime);
}
} // namespace
} // namespace Tolva_ServerEntity_CutsceneController_Record

bool Tolva_ServerEntity_CutsceneController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_CutsceneController_Record;
    unsigned int uVersion = 0;
    {
        // The block ends this reader's life before the server record is read from the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Cutscene controller %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Cutscene controller %u: record version %u not known (at most %u)", GetGuid(), uVersion,
                                     kuRecordVersion);
        return false;
    }
    // Records below version 7 hold no server record, so the base must not consume bytes that
    // belong to the name.
    if (uVersion >= 7 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // Fields are read aside first, so a refused record leaves this class's own members as they
    // were.
    Fields xFields;
    if (!ReadFields(rxStream, uVersion, xFields))
    {
        Tolva_CommandConsole::Printf("Cutscene controller %u: record (version %u) cut short or its time is not a number", GetGuid(),
                                     uVersion);
        return false;
    }
    m_xCutsceneName = xFields.xName;
    m_fTime = xFields.fTime;
    m_uEnabledEventFlags = xFields.uEnabledEventFlags;
    // Neither bit is taken from the record. Resume-pending is worked out again from the playing
    // bit: stored playing gives both bits, stored resume-pending alone gives neither.
    m_uFlags = xFields.uFlags & ~(kuFlagResumePending | kuFlagJoinInProgress);
    if (m_uFlags & kuFlagPlaying)
        m_uFlags |= kuFlagResumePending;
    // The cutscene keeps its own copy of the mask, which has to match the controller's.
    if (Tolva_Cutscene* const pxCutscene = GetCutscene())
        pxCutscene->m_uEnabledEventFlags = m_uEnabledEventFlags;
    return true;
}

void Tolva_ServerEntity_CutsceneController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The playing bit and time as they are now.
    const_cast<Tolva_ServerEntity_CutsceneController*>(this)->UpdatePlayingFlag();
    // The order must match the reader: version, server record, name, flags, time, event mask.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_xCutsceneName.c_str() << m_uFlags << m_fTime << m_uEnabledEventFlags;
}
