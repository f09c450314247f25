#pragma once
// ZT_Behaviour_BTA_SquadSurprise (type 1007): a squad taken by surprise.
// Activation arms the commander choice (0.1 s on); members register as they
// are surprised, each reacting 2 s later (a flinch pushes that to at least
// 1 s from the flinch). The commander is the registered member the threat's
// camera sees best (rendered within 0.25 s: 1000; nearer than 100 m: 100
// less the distance; in front: up to 500). The first expired delay makes
// the whole squad react: the commander barks, every other living member
// takes the squad's highest known validation state of the threat and
// reacts; then the node ends. Activation forgets the registrations of an
// earlier surprise.
//
//   pxSurprise->RegisterNPC(uMember);   // the member's surprise action
//
// Record, version 2: u32 version, the squad-base block, u32 commander,
// f32 commander timer, the registered members (u32 1, u32 count, that many
// u32 guid and f32 reaction time), the times as ages (0: none). Version 1
// stops after the commander; 0 and newer versions read nothing further.
// Counts past the bytes left and times that are not finite are refused (a
// console line, false).
//
// Threads: main thread (the squad brain's update; the members' actions).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadBase.h"

#include <vector>

class Tolva_Matrix_3x3;
class Tolva_RecordReader;
class Tolva_Vector_3;

class ZT_Behaviour_BTA_SquadSurprise : public ZT_Behaviour_BTA_SquadBase
{
public:
    static constexpr unsigned int kuTypeID = 1007;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuReactionSurprised = 0xCC3F363Du;
    static constexpr unsigned int kuBarkCommander = 6;
    static constexpr float kfCommanderDelay = 0.1f;
    static constexpr float kfReactionDelay = 2.0f;
    static constexpr float kfFlinchDelay = 1.0f;

    struct Registered
    {
        unsigned int uGuid;
        float fReactionTime;
    };

    explicit ZT_Behaviour_BTA_SquadSurprise(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_SquadBase(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_SquadBase::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Update(float fTimeStep) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void OnMemberDeath(unsigned int uGuid) override;
    // A new surprise starts without the last one's registrations (their
    // delays have run out: kept, they would make it react at once).
    void ClearCollections() override;

    void RegisterNPC(unsigned int uGuid);
    void AssignCommander();
    float CalculateCommanderScore(unsigned int uGuid, Tolva_Vector_3 const& rxCameraPosition,
                                  Tolva_Matrix_3x3 const& rxCameraOrientation) const;

    unsigned int GetCommanderGuid() const { return m_uCommanderGuid; }
    float GetCommanderTimer() const { return m_fCommanderTimer; }
    unsigned int GetNumRegistered() const;
    // The member's reaction time; false when it is not registered.
    bool FindReactionTime(unsigned int uGuid, float& rfTime) const;

private:
    static constexpr unsigned int kuBuckets = 8;
    std::vector<Registered>& Bucket(unsigned int uGuid) { return m_axBuckets[uGuid & (kuBuckets - 1)]; }
    bool IsReactionDue();
    void ReactAsSquad();
    bool ReadRegistered(Tolva_RecordReader& rxIn);

    unsigned int m_uCommanderGuid = kuNoGuid;
    float m_fCommanderTimer = 0.0f;
    std::vector<Registered> m_axBuckets[kuBuckets];
};
