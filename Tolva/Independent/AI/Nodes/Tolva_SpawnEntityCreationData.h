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
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Message;
class Tolva_RecordReader;

namespace Tolva_SpawnMessages
{
constexpr unsigned short kusMsgSpawn = 121;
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
// spawned entity receives. Record: u32 type hash, u32 blueprint hash, f32
// weight, u32 parameter (16 bytes).
class Tolva_SpawnTypeBlueprintAndWeight
{
public:
    static constexpr unsigned int kuRecordSize = 16;
    virtual ~Tolva_SpawnTypeBlueprintAndWeight() = default;

    uint32_t m_uBlueprintTypeHash = 0;
    uint32_t m_uBlueprintHash = 0;
    float m_fWeight = 1.0f;
    uint32_t m_uParameter = 0;

    // A weight that is not finite or below 0 reads as 0 (never chosen).
    bool Read(Tolva_RecordReader& rxIn);
    void Write(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_ServerEntity_Node;

// What one spawn needs.
class Tolva_SpawnEntityCreationData
{
public:
    virtual ~Tolva_SpawnEntityCreationData() = default;

    void* m_pxSpawner = nullptr; // the spawn controller that asked, or null
    uint32_t m_uBlueprintTypeHash = 0;
    uint32_t m_uBlueprintHash = 0;
    void const* m_pxBlueprint = nullptr;
    uint32_t m_uParameter = 0;
    Tolva_ServerEntity_Node* m_pxSpawnPoint = nullptr;

    void Reset() { *this = Tolva_SpawnEntityCreationData(); }
    void CopyFrom(Tolva_SpawnEntityCreationData const& rxOther) { *this = rxOther; }

protected:
    Tolva_SpawnEntityCreationData& operator=(Tolva_SpawnEntityCreationData const&) = default;
};
