#pragma once
// What spawning needs: a spawn-type entry (Tolva_SpawnTypeBlueprintAndWeight),
// the creation data of one spawn (Tolva_SpawnEntityCreationData) and the
// readers of the spawn (121) and spawn-limit (135, 136) message payloads
// that the spawn point and the spawn controller take.
//
// 121 payload (the bytes of Tolva_Message_Spawn): u32 blueprint hash, u32
// blueprint type hash, u32 parameter, bytes 12-15 a u32 guid, byte 16 the
// first switch (a spawn point spawns beyond its in-play limit), byte 17 the
// second (an inactive spawn controller spawns); at least 18 bytes (the game's
// payloads extend it). 135 / 136 payload: i32 relative, i32 amount (8
// bytes); the new limit is the record's GetNewLimit, worked out in 64 bits
// and clamped. Short payloads are refused with a console line.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"

#include <cstdint>
#include <vector>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_RecordReader;

namespace Tolva_SpawnMessages
{
constexpr unsigned short kusMsgSpawn = 121;
constexpr unsigned short kusMsgForward = 129;
constexpr unsigned short kusMsgInPlayLimit = 135;
constexpr unsigned short kusMsgSpawnLimit = 136;
constexpr unsigned int kuSpawnPayloadSize = 18;

bool ReadSpawn(Tolva_Message const* pxMessage, Tolva_Message_Spawn& rxOut);
bool ReadLimit(Tolva_Message const* pxMessage, Tolva_Message_SpawnLimit& rxOut);
inline uint32_t GetBlueprintHash(Tolva_Message_Spawn const& rx) { return rx.m_auWords[0]; }
inline uint32_t GetBlueprintTypeHash(Tolva_Message_Spawn const& rx) { return rx.m_auWords[1]; }
inline uint32_t GetParameter(Tolva_Message_Spawn const& rx) { return rx.m_auWords[2]; }
} // namespace Tolva_SpawnMessages

// The limits and the count of a spawner (spawn point or spawn controller):
// an in-play limit, a spawn limit (-1 none), the number spawned and the
// guids of its entities in play.
class Tolva_SpawnTally
{
public:
    int m_iInPlayLimit = 1;
    int m_iSpawnLimit = Tolva_Message_SetMaxToSpawn::kiNoLimit;
    unsigned int m_uNumSpawned = 0;
    std::vector<unsigned int> m_xInPlay;

    // Below the spawn limit and (unless bBeyondInPlayLimit) the in-play limit.
    bool CanSpawn(bool bBeyondInPlayLimit) const;
    // Applies a 135 or 136 message (a short payload changes nothing).
    void ApplyLimitMessage(Tolva_Message const* pxMessage);
    void RecordSpawn(unsigned int uGuid);
    // False when the guid is not in play.
    bool RemoveFromPlay(unsigned int uGuid);
    unsigned int GetInPlayGuid(unsigned int uIndex) const { return uIndex < m_xInPlay.size() ? m_xInPlay[uIndex] : 0u; }
};

// One spawn-type entry: which blueprint, how likely, and the parameter the
// spawned entity receives. The spawner makes its entries with its virtual
// CreateSpawnTypeEntry, so a game spawner keeps its own derivative.
//
// Record (engine record, version below 1000, so a derivative's record that
// opens with a version of 1000 or more can peek): u32 version (0), u32 type
// hash, u32 blueprint hash, f32 weight, u32 parameter (20 bytes). Spawn
// point records of version 1 carry the four fields without the version
// (ReadBareFields).
class Tolva_SpawnTypeBlueprintAndWeight
{
public:
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr unsigned int kuBareRecordSize = 16;
    static constexpr unsigned int kuRecordSize = 4 + kuBareRecordSize;
    virtual ~Tolva_SpawnTypeBlueprintAndWeight() = default;

    uint32_t m_uBlueprintTypeHash = 0;
    uint32_t m_uBlueprintHash = 0;
    float m_fWeight = 1.0f;
    uint32_t m_uParameter = 0;

    virtual void Reset() { SetEngineFields(Tolva_SpawnTypeBlueprintAndWeight()); }
    virtual void CopyFrom(Tolva_SpawnTypeBlueprintAndWeight const& rxOther) { SetEngineFields(rxOther); }
    // The name hash of the derivative that made it (0: this class).
    virtual uint32_t GetKindHash() const { return 0; }
    // False (console line, the entry unchanged) for a record cut short or of
    // an unknown version.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // A weight that is not finite or below 0 reads as 0 (never chosen).
    bool ReadBareFields(Tolva_RecordReader& rxIn);

protected:
    void SetEngineFields(Tolva_SpawnTypeBlueprintAndWeight const& rxOther)
    {
        m_uBlueprintTypeHash = rxOther.m_uBlueprintTypeHash;
        m_uBlueprintHash = rxOther.m_uBlueprintHash;
        m_fWeight = rxOther.m_fWeight;
        m_uParameter = rxOther.m_uParameter;
    }
};

// The spawn-type scheme: a weighted random choice among the entries of
// positive weight, drawn from the shared generator, in which an entry just
// chosen cools down: for the next kuCoolDownChoices choices it is passed
// over while another entry of positive weight is free. Spawners keep one, so
// the cool-downs last from spawn to spawn.
class Tolva_SpawnTypeScheme
{
public:
    static constexpr unsigned int kuCoolDownChoices = 1;
    static constexpr int kiNone = -1;

    // The index of the chosen entry; kiNone when no entry has a positive weight.
    int ChooseEntry(Tolva_SpawnTypeBlueprintAndWeight const* const* ppxEntries, unsigned int uNumEntries);
    void Reset() { m_xCoolDowns.clear(); }

private:
    std::vector<uint8_t> m_xCoolDowns; // per entry, choices left to sit out
};

class Tolva_ServerEntity_Node;

// What one spawn needs. The spawner fills it (blueprint and parameter, the
// spawn point) and the spawn point adds where the entity appears
// (GetSpawnPosAndOri) before the creator makes it.
class Tolva_SpawnEntityCreationData
{
public:
    virtual ~Tolva_SpawnEntityCreationData() = default;

    void* m_pxSpawner = nullptr; // the spawn controller that asked, or null
    uint32_t m_uBlueprintTypeHash = 0;
    uint32_t m_uBlueprintHash = 0;
    Tolva_Blueprint const* m_pxBlueprint = nullptr;
    uint32_t m_uParameter = 0;
    Tolva_ServerEntity_Node* m_pxSpawnPoint = nullptr;
    Tolva_Vector_3 m_xPosition;
    Tolva_Quat m_xOrientation;

    virtual void Reset() { SetEngineFields(Tolva_SpawnEntityCreationData()); }
    virtual void CopyFrom(Tolva_SpawnEntityCreationData const& rxOther) { SetEngineFields(rxOther); }
    // The name hash of the derivative that made it (0: this class), so a
    // spawner that receives data made elsewhere can tell what it holds.
    virtual uint32_t GetKindHash() const { return 0; }
    // The entry's blueprint hashes and parameter.
    void TakeEntry(Tolva_SpawnTypeBlueprintAndWeight const& rxEntry)
    {
        m_uBlueprintTypeHash = rxEntry.m_uBlueprintTypeHash;
        m_uBlueprintHash = rxEntry.m_uBlueprintHash;
        m_uParameter = rxEntry.m_uParameter;
    }
    // The blueprint hashes and parameter a spawn message names; false (the
    // data unchanged) when it does not name both hashes.
    bool TakeBlueprintFromMessage(Tolva_Message_Spawn const& rxMessage);

protected:
    void SetEngineFields(Tolva_SpawnEntityCreationData const& rxOther)
    {
        m_pxSpawner = rxOther.m_pxSpawner;
        m_uBlueprintTypeHash = rxOther.m_uBlueprintTypeHash;
        m_uBlueprintHash = rxOther.m_uBlueprintHash;
        m_pxBlueprint = rxOther.m_pxBlueprint;
        m_uParameter = rxOther.m_uParameter;
        m_pxSpawnPoint = rxOther.m_pxSpawnPoint;
        m_xPosition = rxOther.m_xPosition;
        m_xOrientation = rxOther.m_xOrientation;
    }
};
