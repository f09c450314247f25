#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayerPostGS2.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

static_assert(sizeof(ZT_Behaviour_BTA_StopMove) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace ZT_Behaviour_BTA_ActorAdjust_Local
{
namespace
{
// The version word; false (nothing more read) for one the reader does not
// take, named on the console.
bool ReadKnownVersion(Tolva_Chunk_Stream& rxStream, unsigned int uWanted, bool bOlderToo, char const* szWhat, bool& rbKnown)
{
    unsigned int uVersion = 0;
    if (!Tolva_RecordReader(rxStream).Read(uVersion))
        return false;
    rbKnown = bOlderToo ? uVersion <= uWanted : uVersion == uWanted;
    if (!rbKnown)
        Tolva_CommandConsole::Printf("%s: version %u is not read\n", szWhat, uVersion);
    return true;
}
} // namespace
} // namespace ZT_Behaviour_BTA_ActorAdjust_Local

// ---- Records ---------------------------------------------------------------

bool ZT_BehaviourParams_BTA_PlayerPostGS2::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Player post-GS2 record: version %u is not read\n", uVersion);
    return eStart != READ_CUT;
}

void ZT_BehaviourParams_BTA_PlayerPostGS2::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

bool ZT_BehaviourParams_BTA_SetFidgetOverride::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_Behaviour_BTA_ActorAdjust_Local::ReadKnownVersion(rxStream, kuVersion, false, "Set fidget override record", bKnown))
        return false;
    if (!bKnown)
        return true;
    unsigned int uOverride = kuNone;
    if (!ReadBaseRecord(rxStream) || !Tolva_RecordReader(rxStream).Read(uOverride))
        return false;
    m_uFidgetOverride = uOverride;
    return true;
}

void ZT_BehaviourParams_BTA_SetFidgetOverride::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_uFidgetOverride;
}

bool ZT_BehaviourParams_BTA_StopMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Stop move record: version %u is not read\n", uVersion);
        return eStart == READ_SKIP;
    }
    unsigned int uMove = 0;
    if (!Tolva_RecordReader(rxStream).Read(uMove))
        return false;
    m_uMoveID = uMove;
    return true;
}

void ZT_BehaviourParams_BTA_StopMove::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_uMoveID;
}

// ---- Nodes -----------------------------------------------------------------

bool ZT_Behaviour_BTA_PlayerPostGS2::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
    {
        Finish(true);
        return false;
    }
    ZT_FrameworkForms_Neighbours::Get().SetActorFlags(GetBrain().GetOwnerGuid(), kuActorFlag);
    return true;
}

bool ZT_Behaviour_BTA_PlayerPostGS2::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_Behaviour_BTA_ActorAdjust_Local::ReadKnownVersion(rxStream, kuVersion, false, "Saved player post-GS2", bKnown))
        return false;
    return !bKnown || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}

bool ZT_Behaviour_BTA_SetFidgetOverride::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    ZT_BehaviourParams_BTA_SetFidgetOverride const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_SetFidgetOverride>();
    if (!pxRecord)
        return false;
    if (Kovo_Project_Brain* const pxBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain()))
        pxBrain->SetFidgetOverride(pxRecord->m_uFidgetOverride);
    Finish(!bActive);
    return bActive;
}

bool ZT_Behaviour_BTA_SetFidgetOverride::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_Behaviour_BTA_ActorAdjust_Local::ReadKnownVersion(rxStream, kuVersion, false, "Saved set fidget override", bKnown))
        return false;
    return !bKnown || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}

bool ZT_Behaviour_BTA_StopMove::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    ZT_BehaviourParams_BTA_StopMove const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_StopMove>();
    if (!pxRecord)
    {
        Finish(true);
        return bActive;
    }
    ZT_FrameworkForms_Neighbours& rxWorld = ZT_FrameworkForms_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (rxWorld.IsCurrentMove(uOwner, pxRecord->m_uMoveID))
        rxWorld.SendStopMove(uOwner, pxRecord->m_uMoveID);
    Finish(false);
    return bActive;
}

bool ZT_Behaviour_BTA_StopMove::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_Behaviour_BTA_ActorAdjust_Local::ReadKnownVersion(rxStream, kuVersion, false, "Saved stop move", bKnown))
        return false;
    return !bKnown || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}
