/*
 * Holds the helpers that spawn points and spawn controllers share: decoding message payloads,
 * telling game records from engine records, copying the game's extra fields and keeping respawn
 * delays in order. Input is decoded into temporaries and handed over only when complete, so a
 * short message or record does not leave a half-changed entry. The entry and creation data types
 * extend engine types and use a kind hash to decide whether another object has the game fields to
 * copy.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_SpawnTypes.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_SpawnTypes_Local
{
namespace
{
// Infinity is turned to 0 as well, so no delay can hold a respawn off for ever.
float SoundDelay(float fSeconds) { return std::isfinite(fSeconds) && fSeconds > 0.0f ? fSeconds : 0.0f; }
} // namespace
} // namespace ZT_SpawnTypes_Local

Tolva_Any_Type ZT_Spawning::MakeAlertState(int iState) { return Tolva_Any_Type(Tolva_Enum_Wrapper{iState, kuAlertStateTypeHash}); }

int ZT_Spawning::GetAlertState(Tolva_Any_Type const& rxValue)
{
    Tolva_Enum_Wrapper xState;
    return rxValue.GetValue(xState) ? xState.iValue : 0;
}

// A null message or null data counts as 0 bytes and takes the same refusal as a short payload. On
// refusal rxOut is not touched.
bool ZT_Spawning::ReadSpawnExtras(Tolva_Message const* pxMessage, SpawnMessageExtras& rxOut)
{
    unsigned char const* const puc = pxMessage ? static_cast<unsigned char const*>(pxMessage->pData) : nullptr;
    unsigned int const uSize = puc ? pxMessage->uDataSize : 0u;
    if (uSize < kuSpawnPayloadSize)
    {
        Tolva_CommandConsole::Printf("Spawn message: %u bytes, %u needed; ignored", uSize, kuSpawnPayloadSize);
        return false;
    }
    // The state fills bytes 20 to 23 and the flag is byte 24, which makes 25 bytes the least that
    // holds both. The copy avoids reading an int through a pointer that may not be aligned.
    std::memcpy(&rxOut.iStartAlertState, puc + 20, 4);
    rxOut.bSpawnFlag = puc[24] != 0;
    return true;
}

// The message must not be null here, since its id is read at once.
bool ZT_Spawning::KeepSpawnExtras(Tolva_Message const* pxMessage, SpawnMessageExtras& rxKept)
{
    if (pxMessage->usMsgID != Tolva_SpawnMessages::kusMsgSpawn)
        return true;
    SpawnMessageExtras xExtras;
    if (!ReadSpawnExtras(pxMessage, xExtras))
        return false;
    rxKept = xExtras;
    return true;
}

// With flags 3 and uBit 1, a value of 0 leaves 2 and a value of 5 leaves 3. True means the message
// was this one, not that the flags changed, so callers stop handling it even when the payload was
// short.
bool ZT_Spawning::ApplyAllowAttackScores(Tolva_Message const* pxMessage, unsigned int& ruFlags, unsigned int uBit)
{
    if (pxMessage->usMsgID != kusMsgAllowAttackScores)
        return false;
    bool bAllow = false;
    if (ReadAllowAttackScores(pxMessage, bAllow))
        ruFlags = bAllow ? (ruFlags | uBit) : (ruFlags & ~uBit);
    return true;
}

bool ZT_Spawning::ReadAllowAttackScores(Tolva_Message const* pxMessage, bool& rbAllow)
{
    unsigned char const* const puc = pxMessage ? static_cast<unsigned char const*>(pxMessage->pData) : nullptr;
    unsigned int const uSize = puc ? pxMessage->uDataSize : 0u;
    if (uSize < 4)
    {
        Tolva_CommandConsole::Printf("Spawner attack-score message: %u bytes, 4 needed; ignored", uSize);
        return false;
    }
    int iValue = 0;
    std::memcpy(&iValue, puc, 4);
    // Zero and negative values both mean not allowed.
    rbAllow = iValue > 0;
    return true;
}

// Rewrites the whole flag word with one bit changed, so the actor's other flags survive.
void ZT_Spawning::SetCountsForAttackScores(ZT_ServerEntity_Actor& rxActor, bool bCounts)
{
    unsigned int const uFlags = rxActor.GetFlags();
    rxActor.SetFlags(bCounts ? (uFlags | ZT_ServerEntity_Actor::kuFlagCountsAsEnemy) : (uFlags & ~ZT_ServerEntity_Actor::kuFlagCountsAsEnemy));
}

bool ZT_Spawning::ReadGameVersion(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion)
{
    ruVersion = 0;
    // The word is only peeked, because an engine record needs it again as its own first word.
    // Compared as unsigned, a negative word counts as a large game version and not as an engine
    // record.
    if (static_cast<unsigned int>(rxStream.PeekInt()) < kuFirstGameVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return xIn.Read(ruVersion);
}

void ZT_SpawnTypeBlueprintAndWeight::Reset()
{
    Tolva_SpawnTypeBlueprintAndWeight::Reset();
    m_xStartAlertState = ZT_Spawning::MakeAlertState(0);
    m_bSpawnFlag = true;
}

void ZT_SpawnTypeBlueprintAndWeight::CopyFrom(Tolva_SpawnTypeBlueprintAndWeight const& rxOther)
{
    SetEngineFields(rxOther);
    // The kind hash makes the cast below valid. Copying from an engine entry leaves this entry's
    // alert state and flag as they were.
    if (rxOther.GetKindHash() != kuKindHash)
        return;
    auto const& rxGame = static_cast<ZT_SpawnTypeBlueprintAndWeight const&>(rxOther);
    m_xStartAlertState = rxGame.m_xStartAlertState;
    m_bSpawnFlag = rxGame.m_bSpawnFlag;
}

bool ZT_SpawnTypeBlueprintAndWeight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_Spawning::ReadGameVersion(rxStream, uVersion))
        return false;
    // No version word was consumed, so the engine's reader starts at the record's beginning; the
    // alert state and flag keep their values.
    if (uVersion == 0)
        return Tolva_SpawnTypeBlueprintAndWeight::ReadFromChunkStream(rxStream);
    if (uVersion > kuRecordVersion)
        return true; // a version this build does not know: nothing more is read
    // Reading goes into a fresh entry, so a failure leaves this one untouched. A version 1000
    // record has no flag and takes the fresh entry's true, not this entry's current value.
    ZT_SpawnTypeBlueprintAndWeight xRead;
    // The base class is named on purpose: a plain virtual call would enter this function again and
    // look for a second version word.
    if (!xRead.Tolva_SpawnTypeBlueprintAndWeight::ReadFromChunkStream(rxStream) || !xRead.m_xStartAlertState.ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Spawn-type entry %u: cut short; not read", uVersion);
        return false;
    }
    if (uVersion >= 1001)
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.ReadBool(xRead.m_bSpawnFlag))
        {
            Tolva_CommandConsole::Printf("Spawn-type entry %u: cut short before its flag; not read", uVersion);
            return false;
        }
    }
    CopyFrom(xRead);
    return true;
}

void ZT_SpawnTypeBlueprintAndWeight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_SpawnTypeBlueprintAndWeight::WriteToChunkStream(rxStream);
    m_xStartAlertState.WriteToChunkStream(rxStream);
    rxStream << m_bSpawnFlag;
}

void ZT_SpawnEntityCreationData::Reset()
{
    Tolva_SpawnEntityCreationData::Reset();
    // Empties the value, where an entry's Reset stores state 0; GetAlertState answers 0 for both.
    m_xStartAlertState.Clear();
    m_bSpawnFlag = true;
}

void ZT_SpawnEntityCreationData::CopyFrom(Tolva_SpawnEntityCreationData const& rxOther)
{
    SetEngineFields(rxOther);
    // From gives null for data of another kind, and then the two game fields stay as they are.
    if (ZT_SpawnEntityCreationData const* const pxGame = From(&rxOther))
    {
        m_xStartAlertState = pxGame->m_xStartAlertState;
        m_bSpawnFlag = pxGame->m_bSpawnFlag;
    }
}

void ZT_SpawnControllerTuning::SetRespawnDelays(float fMin, float fMax)
{
    using namespace ZT_SpawnTypes_Local;
    // Both values are made sound before they are compared, so min never exceeds max: 8 and 3 are
    // stored as 3 and 8, and 5 with -2 as 0 and 5.
    fMinRespawnDelay = std::min(SoundDelay(fMin), SoundDelay(fMax));
    fMaxRespawnDelay = std::max(SoundDelay(fMin), SoundDelay(fMax));
}

void ZT_SpawnControllerTuning::DrawRespawnDelay()
{
    float const fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    // With delays of 3 and 8 and a fraction of 0.4 the timer becomes 3 + 0.4 x 5 = 5 seconds.
    // Equal delays give that same delay whatever is drawn.
    fRespawnTimer = fMinRespawnDelay + fUnit * (fMaxRespawnDelay - fMinRespawnDelay);
}

bool ZT_SpawnControllerTuning::ReadDelays(Tolva_RecordReader& rxIn)
{
    float fMin = 0.0f, fMax = 0.0f, fTimer = 0.0f;
    // All three floats must be present before any member changes.
    if (!rxIn.Read(fMin) || !rxIn.Read(fMax) || !rxIn.Read(fTimer))
        return false;
    SetRespawnDelays(fMin, fMax);
    // A stored timer is a countdown: not a number counts as run out.
    fRespawnTimer = std::isfinite(fTimer) ? fTimer : 0.0f;
    return true;
}

// Same order as ReadDelays takes them: minimum, maximum, timer.
void ZT_SpawnControllerTuning::WriteDelays(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << fMinRespawnDelay << fMaxRespawnDelay << fRespawnTimer;
}
