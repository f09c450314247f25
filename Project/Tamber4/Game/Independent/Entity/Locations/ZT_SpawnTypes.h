#pragma once
// ZT_SpawnTypes: what the game's spawn points and spawn controllers share.
//
// - ZT_SpawnTypeBlueprintAndWeight: a spawn-type entry with the alert state
//   an actor spawned from it starts in (an enumeration value tagged with
//   kuAlertStateTypeHash) and a flag byte copied into the creation data.
//   Record: u32 version (1001), the engine entry's record, the alert state
//   (variant record), bool flag. A record whose first word is 999 or less is
//   an engine entry alone; version 1000 has no flag; any other version of
//   1000 or more reads nothing more.
// - ZT_SpawnEntityCreationData: the engine's creation data with the same two
//   fields (the alert state empty until a spawner sets it).
// - The game's spawn payload: the engine's 18 bytes, then bytes 18-19
//   unused, i32 start alert state at 20 and the flag byte at 24 (25 bytes);
//   0x8047 (spawner allows attack scores) carries one i32. Short payloads
//   are refused with a console line.
// - ZT_SpawnControllerTuning: the co-operative limits and the random respawn
//   delay both game controllers keep, with their stored form.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnEntityCreationData.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_Message;
class Tolva_RecordReader;
class ZT_ServerEntity_Actor;

namespace ZT_Spawning
{
constexpr unsigned int kuNoGuid = 999;
// The lowest version word a game record opens with; engine records open
// with a smaller one.
constexpr unsigned int kuFirstGameVersion = 1000;
constexpr unsigned int kuAlertStateTypeHash = 0x6D0B6997u;
constexpr unsigned int kuActorBlueprintTypeHash = 0x0585A9F5u; // "actor"
constexpr unsigned int kuVehicleBlueprintTypeHash = 0x14638F2Cu;
constexpr unsigned short kusClassActor = 0x8001;
constexpr unsigned short kusMsgAllowAttackScores = 0x8047;
constexpr unsigned int kuSpawnPayloadSize = 25;

// The alert-state value of an entry or a spawn message.
Tolva_Any_Type MakeAlertState(int iState);
// The state held (0 for an empty or other value).
int GetAlertState(Tolva_Any_Type const& rxValue);

struct SpawnMessageExtras
{
    int iStartAlertState = 0;
    bool bSpawnFlag = true;
};
// False (console line) for a payload under 25 bytes.
bool ReadSpawnExtras(Tolva_Message const* pxMessage, SpawnMessageExtras& rxOut);
// For a spawn message: its game fields into rxKept; false (console line,
// rxKept unchanged) when the payload is short. Other messages: true.
bool KeepSpawnExtras(Tolva_Message const* pxMessage, SpawnMessageExtras& rxKept);
// 0x8047: whether the value is above 0; false (console line) without it.
bool ReadAllowAttackScores(Tolva_Message const* pxMessage, bool& rbAllow);
// For 0x8047: sets or clears uBit of ruFlags by its value (a short payload
// changes nothing) and answers true; other messages: false.
bool ApplyAllowAttackScores(Tolva_Message const* pxMessage, unsigned int& ruFlags, unsigned int uBit);
// Bit 18 of the actor's flag word: it counts for attack scoring (and in
// the count of living enemies).
void SetCountsForAttackScores(ZT_ServerEntity_Actor& rxActor, bool bCounts);
// A record that may be the engine's alone (its first word, peeked, 999 or
// less: ruVersion 0, nothing consumed) or the game's (its version word read
// into ruVersion). False when the version word is cut short.
bool ReadGameVersion(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion);
} // namespace ZT_Spawning

class ZT_SpawnTypeBlueprintAndWeight : public Tolva_SpawnTypeBlueprintAndWeight
{
public:
    static constexpr unsigned int kuRecordVersion = 1001;
    static constexpr uint32_t kuKindHash = Tolva_GetHashID("ZT_SpawnTypeBlueprintAndWeight");

    ZT_SpawnTypeBlueprintAndWeight() : m_xStartAlertState(ZT_Spawning::MakeAlertState(0)) {}

    Tolva_Any_Type m_xStartAlertState;
    bool m_bSpawnFlag = true;

    uint32_t GetKindHash() const override { return kuKindHash; }
    void Reset() override;
    // A game entry's two fields come along; an engine entry gives its own
    // fields only.
    void CopyFrom(Tolva_SpawnTypeBlueprintAndWeight const& rxOther) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_SpawnEntityCreationData : public Tolva_SpawnEntityCreationData
{
public:
    static constexpr uint32_t kuKindHash = Tolva_GetHashID("ZT_SpawnEntityCreationData");

    Tolva_Any_Type m_xStartAlertState;
    bool m_bSpawnFlag = true;

    uint32_t GetKindHash() const override { return kuKindHash; }
    void Reset() override;
    void CopyFrom(Tolva_SpawnEntityCreationData const& rxOther) override;
    // The game's data, or null when the data was made by another spawner.
    static ZT_SpawnEntityCreationData* From(Tolva_SpawnEntityCreationData* pxData)
    {
        return pxData && pxData->GetKindHash() == kuKindHash ? static_cast<ZT_SpawnEntityCreationData*>(pxData) : nullptr;
    }
    static ZT_SpawnEntityCreationData const* From(Tolva_SpawnEntityCreationData const* pxData)
    {
        return From(const_cast<Tolva_SpawnEntityCreationData*>(pxData));
    }
};

// The co-operative replacements of a controller's limits and its respawn
// delay (seconds). Delays read or set out of order are put in order; a delay
// that is not a number, or below 0, is 0.
struct ZT_SpawnControllerTuning
{
    int iCoopMaxInPlay = 3;
    int iCoopMaxToSpawn = 6;
    int iCoopNumToSpawnInWave = 1;
    bool bUseCoopParams = false;
    float fMinRespawnDelay = 0.0f;
    float fMaxRespawnDelay = 0.0f;
    float fRespawnTimer = 0.0f;

    void SetRespawnDelays(float fMin, float fMax);
    // After a spawn: min + u x (max - min), u the next shared random fraction.
    void DrawRespawnDelay();
    // The three floats as stored, made sound.
    bool ReadDelays(Tolva_RecordReader& rxIn);
    void WriteDelays(Tolva_Chunk_Stream& rxStream) const;
};
