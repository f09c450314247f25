#pragma once
// ZT_Sense_Hearing and its actor form: a per-brain hearing sense, a list
// of ZT_Knowledge records (one per sensed sound, from the shared pool)
// rebuilt from the AI sound registry or added by designers' messages, with
// the queries that pick the sound a brain should care about. The running
// game hears through the level-wide hearing knowledge (ZT_Knowledge_Hearing);
// an actor knowledge system makes this sense only to read an old record.
//
//   ZT_Sense_Hearing_Actor xSense(rxKnowledgeSystem);
//   xSense.ReadFromChunkStream(rxStream);
//   ZT_Knowledge const* pxBest = xSense.CalculateBestHearingKnowledge();
//
// Record (version 1): u32 version, f32 first and second hearing factors,
// i32 count and that many ZT_Knowledge records; version 0 holds the second
// factor alone; the actor's form puts a u32 0 before it. A count below 0
// or past the bytes left, or another version, is refused with a console
// line and changes nothing.
//
// Messages (actor form): 0x800A removes every record of the resolved guid,
// 0x8009 adds one, both only for the hearing sense (kind 1); a payload
// shorter than its record does nothing.
//
// Threads: the owning brain's.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Message;
class ZT_Knowledge_System;
class ZT_Knowledge_System_Actor;
struct ZT_Knowledge;

class ZT_Sense_Hearing
{
public:
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr int kiSenseHearing = 1;
    static constexpr float kfHeadHeight = 1.7f;

    explicit ZT_Sense_Hearing(ZT_Knowledge_System& rxKnowledgeSystem) : m_rxKnowledgeSystem(rxKnowledgeSystem) {}
    virtual ~ZT_Sense_Hearing();
    ZT_Sense_Hearing(ZT_Sense_Hearing const&) = delete;
    ZT_Sense_Hearing& operator=(ZT_Sense_Hearing const&) = delete;

    virtual void InitialiseFromBlueprint() {}
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Every record goes back to the pool; then, while the factors' product
    // is not 0, each registry entry that is not culled becomes a record.
    virtual void Update();
    virtual bool HandleMessage(Tolva_Message const*) { return false; }
    virtual ZT_Knowledge* FindExistingKnowledge(unsigned int uGuid, unsigned int uType, unsigned int uExtra);
    virtual bool ShouldCullSound(unsigned int uType, unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition);
    virtual bool ShouldCullOnRange(unsigned int, float) { return false; }
    virtual bool ShouldCullOnType(unsigned int uType) { return uType == 0; }
    virtual bool ShouldCullOnSource(unsigned int, unsigned int) { return false; }

    void DestroyAllKnowledge();
    ZT_Knowledge* GetKnowledgeByID(unsigned int uID) const;
    // Footsteps and the like are placed at head height (up is -y).
    static Tolva_Vector_3 GetPositionOffsetForSoundType(Tolva_Vector_3 const& rxPosition, unsigned int uType);

    std::vector<ZT_Knowledge*> const& GetKnowledge() const { return m_apxKnowledge; }
    float GetFirstFactor() const { return m_fFirstFactor; }
    float GetSecondFactor() const { return m_fSecondFactor; }
    void SetListeningPosition(Tolva_Vector_3 const& rxPosition) { m_xListeningPosition = rxPosition; }

protected:
    // A record taken from the pool and put at the head of the list; null
    // when the pool gives none.
    ZT_Knowledge* AddAtHead();
    void Remove(unsigned int uIndex);

    ZT_Knowledge_System& m_rxKnowledgeSystem;
    Tolva_Vector_3 m_xListeningPosition{};
    float m_fFirstFactor = 1.0f;
    float m_fSecondFactor = 1.0f;
    std::vector<ZT_Knowledge*> m_apxKnowledge;   // head first
};

class ZT_Sense_Hearing_Actor final : public ZT_Sense_Hearing
{
public:
    static constexpr unsigned short kusMsgRemoveKnowledge = 0x800A;
    static constexpr unsigned short kusMsgAddKnowledge = 0x8009;

    explicit ZT_Sense_Hearing_Actor(ZT_Knowledge_System_Actor& rxKnowledgeSystem);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Update() override {}
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    ZT_Knowledge* FindExistingKnowledge(unsigned int uGuid, unsigned int uType, unsigned int uExtra) override;
    bool ShouldCullOnRange(unsigned int uType, float fDistanceSq) override;
    bool ShouldCullOnSource(unsigned int uType, unsigned int uSource) override;
    ZT_Knowledge* CalculateBestHearingKnowledge();

    ZT_Knowledge_System_Actor& GetActorKnowledgeSystem() const;
    ZT_Knowledge* GetMostRecentRicochet() const;
    ZT_Knowledge* GetMostRecentSoundByType(unsigned int uType) const;
    ZT_Knowledge* GetLastInterestingSound() const;
    unsigned int GetNumberOfSoundsInTime(float fTime, unsigned int uType) const;
    bool DoesHaveMoreRecentKnowledgeOf(unsigned int uGuid, float fTime) const;
    void DestroyAllKnowledgeExcept(ZT_Knowledge const* pxKeep);
    // The record a new sound of the type updates (see the .cpp for each
    // type's rule); null for none.
    ZT_Knowledge* FindExistingKnowledgeForUpdate(unsigned int uGuid, unsigned int uType, unsigned int uExtra);
    // A record of the same target is refreshed from the given one; else a
    // copy with a new identifier goes to the head (nothing when the pool
    // gives none).
    void AddNewKnowledgeToList(ZT_Knowledge const& rxRecord);
};
