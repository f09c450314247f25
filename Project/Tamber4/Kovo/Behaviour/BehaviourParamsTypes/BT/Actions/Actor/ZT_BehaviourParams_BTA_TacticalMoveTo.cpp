/*
 * Reads and writes two movement records that share one pattern. Each reader checks the version
 * against its oldest and newest, reads the base record, then reads the fields into locals and
 * copies these to the members only when the last read has succeeded. A record out of range or cut
 * short thus leaves the members declared by these classes as they were. Both constructors start
 * the destination from the same unset blackboard vector.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalMoveTo.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_TacticalMoveToParams_Local
{
namespace
{
// Holds a zero vector although no variable is named yet, so the value is vector-typed from the
// start.
Kovo_MetaValue UnsetVector()
{
    return Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuBlackboardVariable);
}

// A record of a version outside the reader's range is passed over whole
// (true); one cut short inside its version word fails (false).
bool RefuseMoveToRecord(bool bOutOfRange, char const* szWhat, unsigned int uVersion, unsigned int uOldest, unsigned int uNewest)
{
    if (bOutOfRange)
        Tolva_CommandConsole::Printf("%s record: version %u is not read (%u to %u)\n", szWhat, uVersion, uOldest, uNewest);
    return bOutOfRange;
}
} // namespace
} // namespace ZT_TacticalMoveToParams_Local

using namespace ZT_TacticalMoveToParams_Local;

ZT_BehaviourParams_BTA_TacticalMoveTo::ZT_BehaviourParams_BTA_TacticalMoveTo(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID), m_xDestination(UnsetVector())
{
    SetUpdateOnFinish(true);
}

bool ZT_BehaviourParams_BTA_TacticalMoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart eStart = StartRecord(rxStream, kuVersion, uVersion);
    // StartRecord bounds the version only from above, so the lower bound is added here: version 1
    // becomes READ_SKIP and is answered like version 6.
    if (eStart == READ_ON && uVersion < kuOldestVersion)
        eStart = READ_SKIP;
    if (eStart != READ_ON)
        return RefuseMoveToRecord(eStart == READ_SKIP, "Tactical move-to", uVersion, kuOldestVersion, kuVersion);
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xDestination = m_xDestination;
    // An older record ends up with these starting values for the fields it lacks, so they have to
    // agree with the member defaults.
    int iRouteType = 0;
    bool bUseSlot = false, bNoisy = true;
    float fRadius = 1.0f;
    // Each version test guards one field: a version 3 record yields destination, route type and
    // slot flag, while the radius stays 1.0 and the noisy flag true. The order is the stream's and
    // must match the writer.
    if (!xDestination.ReadFromRecord(xIn) || !xIn.Read(iRouteType) || (uVersion >= 3 && !xIn.ReadBool(bUseSlot)) ||
        (uVersion >= 4 && !xIn.Read(fRadius)) || (uVersion >= 5 && !xIn.ReadBool(bNoisy)))
        return false;
    m_xDestination = xDestination;
    m_iRouteType = iRouteType;
    m_bUseMoveToSlot = bUseSlot;
    m_fSlotRadius = fRadius;
    m_bNoisyPath = bNoisy;
    return true;
}

void ZT_BehaviourParams_BTA_TacticalMoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xDestination.WriteToChunkStream(rxStream);
    rxStream << m_iRouteType << m_bUseMoveToSlot << m_fSlotRadius << m_bNoisyPath;
}

ZT_BehaviourParams_BTA_VIPMoveTo::ZT_BehaviourParams_BTA_VIPMoveTo(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID), m_xDestination(UnsetVector())
{
    SetUpdateOnFinish(true);
}

bool ZT_BehaviourParams_BTA_VIPMoveTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart eStart = StartRecord(rxStream, kuVersion, uVersion);
    // With 1 as the single version read, this catches version 0.
    if (eStart == READ_ON && uVersion < kuVersion)
        eStart = READ_SKIP;
    if (eStart != READ_ON)
        return RefuseMoveToRecord(eStart == READ_SKIP, "VIP move-to", uVersion, kuVersion, kuVersion);
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xDestination = m_xDestination;
    bool bSecond = false;
    float fThird = 1.0f;
    // No version tests are needed, as all three fields belong to the one layout read.
    if (!xDestination.ReadFromRecord(xIn) || !xIn.ReadBool(bSecond) || !xIn.Read(fThird))
        return false;
    m_xDestination = xDestination;
    m_bSecond = bSecond;
    m_fThird = fThird;
    return true;
}

void ZT_BehaviourParams_BTA_VIPMoveTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xDestination.WriteToChunkStream(rxStream);
    rxStream << m_bSecond << m_fThird;
}
