#pragma once
// ZT_Behaviour_BTA_HeardTNT (1078, record 1077): the soldier reacts to a
// dynamite trap or a thrown projectile he has just heard (sound 0x10018
// within his hearing range, 20 m when the settings give none). The
// assigned investigator walks to the charge and defuses it; anyone else is
// surprised (a trap) or flees, flinches or cowers (a projectile) until the
// charge is gone. A trap heard in combat is ignored (activation fails).
//
//   behaviour 0 start, 1 waiting for an evaluation, 2 surprised, 3 walking
//             to the charge, 4 flinching, 5 cowering, 6 waiting for the
//             charge to go, 7 running away, 8 start defusing, 9 defusing,
//             10 finished (success)
//   evaluation 0 none, 1 watching, 2 waiting for the charge to rest,
//             3 route to the defuse position, 4 flight direction, 5 initial
// The reaction ends after 15 s unless a defuse is under way; the defuse
// time is drawn from the defuse blueprint's bounds, taken finite,
// non-negative and ordered so that every defuse ends.
//
// Runtime record: u32 version 4, the action base record, the charge
// position and avoid direction (three f32 each), u32 lock, i32 behaviour and
// evaluation states, f32 reaction time, bool projectile, bool threat
// flagged, the defuse position (three f32), bool keep investigation.
// Versions 0-3 stop after the reaction time, projectile, threat flagged and
// the defuse position; newer versions read nothing past the version word (a
// console line says so); unknown states or non-finite values refuse it.
//
// Threads: the main thread only.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ExplosiveReaction.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class AwayFromPathFindFunctor;
}

class ZT_Behaviour_BTA_HeardTNT final : public ZT_Behaviour_BTA_ExplosiveReaction
{
public:
    static constexpr unsigned int kuTypeID = 1078;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr unsigned int kuNoCharge = 999;
    static constexpr unsigned int kuSoundType = 0x10018;
    static constexpr int kiInvestigationKind = 21;
    static constexpr float kfReactionLimit = 15.0f;
    static constexpr float kfCommitWait = 5.0f;
    enum BehaviourState : short
    {
        kStart = 0,
        kWaitEvaluation = 1,
        kSurprised = 2,
        kWalkToCharge = 3,
        kFlinch = 4,
        kCower = 5,
        kWaitChargeGone = 6,
        kRunAway = 7,
        kStartDefuse = 8,
        kDefusing = 9,
        kFinished = 10,
    };
    enum EvaluationState : short
    {
        kEvalNone = 0,
        kEvalWatching = 1,
        kEvalWaitRest = 2,
        kEvalRoute = 3,
        kEvalFlight = 4,
        kEvalInitial = 5,
    };

    explicit ZT_Behaviour_BTA_HeardTNT(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_ExplosiveReaction(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Unpause() override;
    void Update(float fTimeStep) override;

    // The defuse time bounds made safe: non-finite bounds take the defaults
    // (0 and 10), negative ones 0, reversed ones are swapped.
    static void SanitiseDefuseBounds(float& rfLower, float& rfUpper);

    // Read by tests.
    short GetBehaviourState() const { return m_sBehaviourState; }
    short GetEvaluationState() const { return m_sEvaluationState; }
    unsigned int GetChargeGuid() const { return m_uChargeGuid; }
    bool IsProjectile() const { return m_bProjectile; }
    bool IsCommitted() const { return m_bCommitted; }
    bool IsThreatFlagged() const { return m_bThreatFlagged; }
    bool GetKeepInvestigation() const { return m_bKeepInvestigation; }
    float GetReactionTime() const { return m_fReactionTime; }
    float GetDefuseTime() const { return m_fDefuseTime; }
    Tolva_Vector_3 const& GetChargePosition() const { return m_xChargePosition; }
    Tolva_Vector_3 const& GetDefusePosition() const { return m_xDefusePosition; }
    Tolva_Vector_3 const& GetAvoidDirection() const { return m_xAvoidDirection; }

private:
    bool SetUpCharge(Kovo_Project_Brain& rxBrain);
    bool ChargeExists() const;
    void StartReaction(Kovo_Project_Brain& rxBrain);
    void BehaviourStep(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void EvaluationStep(Kovo_Project_Brain& rxBrain);
    void FlightStep(Kovo_Project_Brain& rxBrain);
    void SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState);
    void SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState);
    void StartRouteToDefuse(Kovo_Project_Brain& rxBrain);
    bool TryDefusePosition(Tolva_Vector_3 const& rxOffset, Tolva_Vector_3& rxOut) const;
    void StartFlightSearch(Kovo_Project_Brain& rxBrain);
    void StartDefuse(Kovo_Project_Brain& rxBrain);
    void Defuse(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void EndReaction(Kovo_Project_Brain& rxBrain);
    void PlayFacing(Kovo_Project_Brain& rxBrain, int iAnimation, Tolva_Vector_3 const& rxDirection);
    void Look(Kovo_Project_Brain& rxBrain);

    short m_sBehaviourState = kFinished;
    short m_sEvaluationState = kEvalInitial;
    Tolva_Vector_3 m_xChargePosition;
    Tolva_Vector_3 m_xDefusePosition;
    Tolva_Vector_3 m_xAvoidDirection;
    unsigned int m_uLock = 0;
    unsigned int m_uChargeGuid = kuNoCharge;
    float m_fReactionTime = 0.0f;
    float m_fDefuseTime = 0.0f;
    bool m_bCommitted = false;
    bool m_bProjectile = false;
    bool m_bThreatFlagged = false;
    bool m_bKeepInvestigation = false;
};
