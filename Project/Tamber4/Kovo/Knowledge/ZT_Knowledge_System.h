#pragma once
// ZT_Knowledge_System: the knowledge side of one AI brain. It holds the
// brain's knowledge settings, owns the line-of-sight jobs that test the
// brain's view of each target (at most one per target; the AI system runs
// and finally deletes them), and for actors condenses what the senses know
// into one best knowledge: the target to deal with, a position and a time.
// The knowledge itself lives with the senses (ZT_Knowledge_Neighbours until
// they are built).
//
//   ZT_Knowledge_System_Actor xKnowledge(rxBrain);
//   xKnowledge.InitialiseFromBlueprint(pxBlueprint);
//   xKnowledge.Update(0.3f);                 // settings, pruning, best knowledge
//   unsigned int uTarget = xKnowledge.GetBestGuid();   // 999: none
//
// Best-knowledge score of a target (higher wins, ties keep the earlier one):
// an aware sighting 1050 (visible now) / 1020 (preferred) / 1000, plus
// 300 x max(R - d, 0) / 200 (R 30 incapacitated, else 200), plus
// 50 x max(30 - a1, 0) / 30 and 100 x max(30 - a2, 0) / 30 (a1, a2: time
// since the last and the last unaided sighting; -1 without one); else an
// investigation 300 x max(200 - d, 0) / 200 + 50 x max(30 - age, 0) / 30;
// else a vision timer 50 x max(1 - progress, 0.1); else a heard sound as an
// investigation + 0.1. Then +30 for the preferred guid, +20 for the previous
// best (or, scoring nothing, +0.1 while its last known position is being
// validated). A goal-volume actor scores 1140 + 1.5 x max(200 - d, 0), +20
// behind the brain's cover, +20 as the previous best.
//
// Stream records keep only compatibility data (see the .cpp): the knowledge
// is rebuilt after loading.
//
// Threads: the brain's knowledge update and per-frame update, one thread at
// a time per system; jobs are added and removed through the AI system,
// which defers a worker's requests to the main thread.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Brain;
class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Message;
class ZT_Agent_LOS;

class ZT_Knowledge_System
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuRecordVersion = 1;

    // Read from old saves and discarded.
    struct TargetPriority
    {
        int iFirst = 2;
        int iSecond = 7;
        unsigned int uThird = 0;
        unsigned int uFourth = 999;
        bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    };

    explicit ZT_Knowledge_System(Kovo_Brain& rxBrain);
    virtual ~ZT_Knowledge_System();
    ZT_Knowledge_System(ZT_Knowledge_System const&) = delete;
    ZT_Knowledge_System& operator=(ZT_Knowledge_System const&) = delete;

    // Virtual slots, in their fixed order.
    virtual void InitialiseFromBlueprint(Tolva_Blueprint const* pxBlueprint);
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual void Initialise() {}
    virtual void Update(float fTimeStep);
    virtual void Shutdown();
    virtual bool HandleMessage(Tolva_Message const*) { return false; }
    virtual void PerFrameUpdate(float) {}

    static void ShutdownStatic();

    void CreateLOSAgent(unsigned int uTargetGuid);
    ZT_Agent_LOS* GetLOSAgent(unsigned int uTargetGuid) const;
    unsigned int GetNumLOSAgents() const
    {
        ForgetJobsOfAnEndedSystem();
        return static_cast<unsigned int>(m_apxLOSAgents.size());
    }
    void SetKnowledgeOverrides(unsigned int uOverrideHash) { m_xSettings.OverrideKnowledgeSettings(uOverrideHash); }
    void ClearKnowledgeOverrides() { m_xSettings.ClearOverrideKnowledgeSettings(); }

    Kovo_Brain& GetBrain() const { return m_rxBrain; }
    ZT_Knowledge_Settings const& GetSettings() const { return m_xSettings; }
    unsigned int GetOwnerGuid() const;

protected:
    // Hands agents whose target is no longer a vision target to the AI
    // system; an agent for which KeepAgent answers true stays.
    void PruneAgents();
    virtual bool KeepAgent(unsigned int /*uTargetGuid*/) const { return false; }
    void RemoveAllAgents();

private:
    // Jobs made under an AI system that has since shut down were deleted
    // with its lists: they are forgotten, never removed.
    void ForgetJobsOfAnEndedSystem() const;

    Kovo_Brain& m_rxBrain;
    ZT_Knowledge_Settings m_xSettings;
    // In creation order.
    mutable std::vector<ZT_Agent_LOS*> m_apxLOSAgents;
    mutable unsigned int m_uAgentSession = 0;
};

class ZT_Knowledge_System_Actor : public ZT_Knowledge_System
{
public:
    static constexpr unsigned int kuPositionProperty = 0x02A6AF24u;
    static constexpr unsigned int kuMaxGoalVolumeActors = 64;

    explicit ZT_Knowledge_System_Actor(Kovo_Brain& rxBrain) : ZT_Knowledge_System(rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Update(float fTimeStep) override;
    void PerFrameUpdate(float fTimeStep) override;

    // Version 2 carries the best knowledge after the version (version 1,
    // none, is read too): a brain that does not resume (a dead soldier's)
    // names its saved best on.
    static constexpr unsigned int kuActorRecordVersion = 2;

    void UpdateBestKnowledge();
    // Finds the best knowledge again from none, as a new brain finds its
    // first: a read best is no bar, and the line-of-sight agent of an actor
    // it names, which no record holds, is made again.
    void PostLoadInitialise()
    {
        m_uBestGuid = kuNoGuid;
        m_xBestPosition = Tolva_Vector_3();
        UpdateBestKnowledge();
    }
    bool UpdateBestKnowledgeInGoalVolume(unsigned int uVolumeGuid, float& rfBestScore, unsigned int uPreviousBest);
    unsigned int GetResolvedGuid(unsigned int uGuid) const;
    // The class, position, eyes position (an actor's eyes, else the
    // position), unit direction and distance from the brain's actor of an
    // entity; false (class 0, zero outputs) when it does not exist.
    bool GetClassificationAndPositions(unsigned int uGuid, unsigned int& ruClass, Tolva_Vector_3& rxPosition,
                                       Tolva_Vector_3& rxEyePosition, Tolva_Vector_3& rxDirection, float& rfDistance) const;

    unsigned int GetBestGuid() const { return m_uBestGuid; }
    Tolva_Vector_3 const& GetBestPosition() const { return m_xBestPosition; }
    float GetBestTime() const { return m_fBestTime; }
    bool IsBestFromGoalVolume() const { return m_bBestFromGoalVolume; }
    // The score the last best-knowledge pass gave its winner (tests, debugging).
    float GetBestScore() const { return m_fBestScore; }
    // The player who hit this actor while its best threat was far away
    // (999 none): the secondary-threat reaction reads it and resets it.
    unsigned int GetSecondaryThreat() const { return m_uSecondaryThreat; }
    void SetSecondaryThreat(unsigned int uGuid) { m_uSecondaryThreat = uGuid; }
    void ResetSecondaryThreat() { m_uSecondaryThreat = kuNoGuid; }

protected:
    bool KeepAgent(unsigned int uTargetGuid) const override;

private:
    bool ReadBestKnowledge(Tolva_RecordReader& rxIn);

    unsigned int m_uBestGuid = kuNoGuid;
    Tolva_Vector_3 m_xBestPosition;
    float m_fBestTime = 0.0f;
    bool m_bBestFromGoalVolume = false;
    unsigned int m_uSecondGuid = kuNoGuid;
    unsigned int m_uSecondaryThreat = kuNoGuid;
    float m_fBestScore = 0.0f;
};

class ZT_Knowledge_System_SearchLight : public ZT_Knowledge_System
{
public:
    explicit ZT_Knowledge_System_SearchLight(Kovo_Brain& rxBrain) : ZT_Knowledge_System(rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
