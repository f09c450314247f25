#pragma once
// ZT_Behaviour_BTA_ReactToSatchel (1082, record 1081): the soldier reacts
// to a satchel charge he has just heard placed on a container or a vehicle
// (sound 0x1001E within his hearing range, 20 m when the settings give
// none). The assigned investigator (kind 25) walks to the satchel's locator
// and plays the defuse there; anyone else flees, flinches or cowers until
// it is gone. A satchel without a locator fails the activation.
//
//   behaviour 0 start, 1 waiting for an evaluation, 2 walking to the
//             locator, 3 flinching, 4 cowering, 5 waiting for the satchel to
//             go, 6 running away, 7 defusing, 8 finished (success)
//   evaluation 0 none, 1 route to the locator, 2 flight direction, 3 initial
// The reaction ends after 15 s of reaction time, when he is carried,
// incapacitated or downed, or once the satchel is gone.
//
// Runtime record: u32 version 1, the action base record, the charge
// position and avoid direction (three f32 each), u32 lock, i32 behaviour and
// evaluation states, f32 reaction time, bool threat flagged, the locator
// position (three f32) and orientation (nine f32). Version 0 stops after
// threat flagged; newer versions read nothing past the version word (a
// console line says so); unknown states or non-finite values refuse it.
//
// Threads: the main thread only.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ExplosiveReaction.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class AwayFromPathFindFunctor;
}

class ZT_Behaviour_BTA_ReactToSatchel final : public ZT_Behaviour_BTA_ExplosiveReaction
{
public:
    static constexpr unsigned int kuTypeID = 1082;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuNoCharge = 999;
    static constexpr unsigned int kuSoundType = 0x1001E;
    static constexpr int kiInvestigationKind = 25;
    static constexpr float kfReactionLimit = 15.0f;
    static constexpr float kfCommitWait = 5.0f;
    enum BehaviourState : short
    {
        kStart = 0,
        kWaitEvaluation = 1,
        kWalkToLocator = 2,
        kFlinch = 3,
        kCower = 4,
        kWaitGone = 5,
        kRunAway = 6,
        kDefusing = 7,
        kFinished = 8,
    };
    enum EvaluationState : short
    {
        kEvalNone = 0,
        kEvalRoute = 1,
        kEvalFlight = 2,
        kEvalInitial = 3,
    };

    explicit ZT_Behaviour_BTA_ReactToSatchel(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_ExplosiveReaction(kuTypeID, rxBrain) {}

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

    // Read by tests.
    short GetBehaviourState() const { return m_sBehaviourState; }
    short GetEvaluationState() const { return m_sEvaluationState; }
    unsigned int GetChargeGuid() const { return m_uChargeGuid; }
    float GetReactionTime() const { return m_fReactionTime; }
    Tolva_Vector_3 const& GetLocatorPosition() const { return m_xLocatorPosition; }
    Tolva_Vector_3 const& GetAvoidDirection() const { return m_xAvoidDirection; }

private:
    bool SetUpCharge(Kovo_Project_Brain& rxBrain);
    void StartReaction(Kovo_Project_Brain& rxBrain);
    void BehaviourStep(Kovo_Project_Brain& rxBrain);
    void EvaluationStep(Kovo_Project_Brain& rxBrain);
    void SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState);
    void SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState);
    void SendDefuse(Kovo_Project_Brain& rxBrain);
    void End(Kovo_Project_Brain& rxBrain);

    short m_sBehaviourState = kFinished;
    short m_sEvaluationState = kEvalInitial;
    Tolva_Vector_3 m_xChargePosition;
    Tolva_Vector_3 m_xAvoidDirection;
    unsigned int m_uLock = 0;
    unsigned int m_uChargeGuid = kuNoCharge;
    float m_fReactionTime = 0.0f;
    bool m_bThreatFlagged = false;
    Tolva_Vector_3 m_xLocatorPosition;
    Tolva_Matrix_3x3 m_xLocatorOrientation;
};
