/*
 * Loads and saves the game's move-to record, which wraps the framework's record between a game
 * version word and the game's own fields. The reader tells a wrapped record from a bare one by its
 * first word.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_MoveTo.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_MoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Peeking leaves the word in the stream, since in a bare record it belongs to the framework's
    // reader. The unsigned cast sends a negative word to the game path, where it is refused as too
    // new.
    if (static_cast<unsigned int>(rxStream.PeekInt()) < kuFirstGameVersion)
        return Kovo_BehaviourParams_BTA_MoveTo::ReadFromChunkStream(rxStream);
    unsigned int uVersion = 0;
    if (!Tolva_RecordReader(rxStream).Read(uVersion) || !Kovo_BehaviourParams_BTA_MoveTo::ReadFromChunkStream(rxStream))
        return false;
    // Checked after the framework record is read, so version 1004 still loads the framework's
    // fields and leaves the game's at their defaults.
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Move to record: game version %u is not read (at most %u)\n", uVersion, kuVersion);
        return true;
    }
    return ReadGameFields(rxStream, uVersion);
}

bool ZT_BehaviourParams_BTA_MoveTo::ReadGameFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    // Everything is read into locals and stored at the end, so a cut-short record leaves the
    // game's fields unchanged.
    bool bUseOrientation = false, bUseNormal = false, bUseEndStance = false;
    Kovo_MetaValue xOrientation = m_xOrientation;
    Kovo_MetaValue xNormal = m_xNormal;
    Tolva_Enum_Wrapper xEndStance = m_xEndStance;
    if (uVersion >= 1001 && (!xIn.ReadBool(bUseOrientation) || !xOrientation.ReadFromRecord(xIn)))
        return false;
    if (uVersion >= 1002 && (!xIn.ReadBool(bUseNormal) || !xNormal.ReadFromRecord(xIn)))
        return false;
    if (uVersion >= 1003 && (!xIn.Read(xEndStance.iValue) || !xIn.Read(xEndStance.uEnumType) || !xIn.ReadBool(bUseEndStance)))
        return false;
    // Also runs for versions before 1003, where the member's own stance is tested.
    bool const bActorStance = xEndStance.uEnumType == kuStanceEnumType && xEndStance.iValue >= 0 && xEndStance.iValue <= 3;
    if (!bActorStance)
    {
        Tolva_CommandConsole::Printf("Move to record: end stance %d of enumeration 0x%08X is not an actor stance, not handed over\n",
                                     xEndStance.iValue, xEndStance.uEnumType);
        // A stance value of 4 becomes 2 with its flag cleared, while the orientation and normal
        // are kept.
        xEndStance = Tolva_Enum_Wrapper{2, kuStanceEnumType};
        bUseEndStance = false;
    }
    m_bUseOrientation = bUseOrientation;
    m_xOrientation = xOrientation;
    m_bUseNormal = bUseNormal;
    m_xNormal = xNormal;
    m_xEndStance = xEndStance;
    m_bUseEndStance = bUseEndStance;
    return true;
}

void ZT_BehaviourParams_BTA_MoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams_BTA_MoveTo::WriteToChunkStream(rxStream);
    // Values are written even when their flags are false, because the reader takes both
    // regardless.
    rxStream << m_bUseOrientation;
    m_xOrientation.WriteToChunkStream(rxStream);
    rxStream << m_bUseNormal;
    m_xNormal.WriteToChunkStream(rxStream);
    rxStream << m_xEndStance.iValue << m_xEndStance.uEnumType << m_bUseEndStance;
}
