#pragma once
// ZT_Behaviour_BTA_ReactToGrenade (1031): a soldier notices a grenade (or an
// artillery strike) he has heard, looks at it, searches an escape path away
// from it and dives along that path or cowers, until the danger is over.
//
// Each main-thread per-frame update: an incapacitated actor, or one that may
// not react, ends the node. Otherwise, with nothing chosen yet, the most
// recent grenade sound (0x10005) and artillery sound (0x10010) this soldier
// heard are weighed (the artillery one when it is the older): artillery
// within 20 m starts the artillery reaction; a grenade within the hearing
// range of its sound type (20 m when none is set), that is a projectile the
// AI avoids, starts the grenade reaction, unless a friend threw it and it
// lies 6 m or more away. Nothing to react to: recovery. Then the state's
// step runs, and the step of each state it changes to, at once.
//
//   state                 step
//   0 done                none (entering it cleans up and finishes)
//   1 look                look at the danger for 0.5 s, then 2
//   2 analyse             (entering: flag, bark 50 / 53, escape search of
//                         kind 52 at least 20 m away) wait for the path;
//                         none, or one whose point 2 m ahead lies toward
//                         the danger: 3; else, once the reaction delay is
//                         over, 4 along it
//   3 cower               dressing 21, then 6
//   4 dive                dressing 15 toward the path, then 6
//   5 sticky              stand up, dressing 25, then 3
//   6 recover             the grenade gone: 0 when the threat is in sight,
//                         else 7; artillery over: 7; else wait
//   7 wait for recovery   until the dressing sequence ends, then 0
//   8 stop                (entering: stop with an animation facing the
//                         danger) once stopped, 2
//
// The brain's reacting-to-grenade flag is set from entering state 2 until
// recovery or the end. The node always finishes through state 0, never
// failing. The escape search is the node's own: created and destroyed
// through the brain, stopped on the movement first while it runs it.
//
// Runtime record: u32 version 7, the action base record, s32 state, u32
// grenade guid, vector dive direction, bool artillery mode, vector artillery
// position, u32 artillery guid, f32 reaction delay's end (game time).
// Versions 1 to 7 are read: 1 the state and guid; 2 adds the direction; 3
// and 5 the artillery mode and position; 4 those and one byte more; 6 the
// artillery guid; 7 the delay. Version 0 and newer ones read nothing after
// their word (a console line says so). A state outside 0 to 8, or a value that is not finite, is
// reported on the console and read as its initial value.
//
// Threads: main thread (no threaded update).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class AwayFromPathFindFunctor;
}

class ZT_Behaviour_BTA_ReactToGrenade final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1031;
    static constexpr unsigned int kuRecordVersion = 7;
    static constexpr unsigned int kuGrenadeSound = 0x10005;
    static constexpr unsigned int kuArtillerySound = 0x10010;
    static constexpr float kfArtilleryRangeSq = 400.0f;
    static constexpr float kfDefaultHearingRange = 20.0f;
    static constexpr float kfFriendlyIgnoreRangeSq = 36.0f;
    static constexpr float kfLookTime = 0.5f;
    static constexpr float kfEscapeDistance = 20.0f;
    static constexpr float kfEscapeLookAhead = 2.0f;
    static constexpr float kfMaxReactionDelay = 0.3f;
    static constexpr int kiEscapeSearchKind = 52;
    static constexpr unsigned int kuLookContext = 1000;
    static constexpr unsigned int kuGrenadeBark = 50;
    static constexpr unsigned int kuArtilleryBark = 53;
    static constexpr int kiDressingDive = 15;
    static constexpr int kiDressingCower = 21;
    static constexpr int kiDressingStuck = 25;

    enum State : int
    {
        REACT_DONE = 0,
        REACT_LOOK = 1,
        REACT_ANALYSE = 2,
        REACT_COWER = 3,
        REACT_DIVE = 4,
        REACT_STICKY = 5,
        REACT_RECOVER = 6,
        REACT_WAIT_RECOVERY = 7,
        REACT_STOP = 8,
    };

    explicit ZT_Behaviour_BTA_ReactToGrenade(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    ~ZT_Behaviour_BTA_ReactToGrenade() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void PerFrameUpdate(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    State GetState() const { return m_eState; }
    unsigned int GetGrenadeGuid() const { return m_uGrenadeGuid; }
    float GetLookTimer() const { return m_fLookTimer; }
    Tolva_Vector_3 const& GetDiveDirection() const { return m_xDiveDirection; }
    bool IsArtilleryMode() const { return m_bArtilleryMode; }
    bool IsArtilleryActive() const { return m_bArtilleryActive; }
    Tolva_Vector_3 const& GetArtilleryPosition() const { return m_xArtilleryPosition; }
    unsigned int GetArtilleryGuid() const { return m_uArtilleryGuid; }
    float GetAnalyseAfter() const { return m_fAnalyseAfter; }
    bool HasEscapeSearch() const { return m_pxAwayFunctor != nullptr; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    // Step 5 of the update; false when the update stops there.
    bool Detect(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxOwn);
    bool DetectGrenade(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxOwn, unsigned int uSource);
    void SetState(State eState);
    void BeginAnalyse(Kovo_Project_Brain& rxBrain);
    void RunStep(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void LookAt(Kovo_Project_Brain& rxBrain, float fTimeStep);
    void Analyse(Kovo_Project_Brain& rxBrain);
    // Dressing animation iAnimation at that angle (the cower's forced),
    // then eNext once its sequence plays (cower, dive, the stuck grenade).
    void PlayDressingThen(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle, bool bForce, State eNext);
    void ReactSticky(Kovo_Project_Brain& rxBrain);
    void Recover(Kovo_Project_Brain& rxBrain);
    void WaitForRecovery(Kovo_Project_Brain& rxBrain);
    void WaitForStop(Kovo_Project_Brain& rxBrain);
    // The grenade's position while it exists, else the artillery sound's in
    // artillery mode; false without either.
    bool GetReactionPosition(Tolva_Vector_3& rxPosition) const;
    void Bark();
    void ReleaseEscapeSearch();
    void Cleanup();

    State m_eState = REACT_DONE;
    unsigned int m_uGrenadeGuid = 999;
    float m_fLookTimer = 0.0f;
    Tolva_Navigation::AwayFromPathFindFunctor* m_pxAwayFunctor = nullptr;
    Tolva_Vector_3 m_xDiveDirection;
    bool m_bArtilleryMode = false;
    bool m_bArtilleryActive = false;
    Tolva_Vector_3 m_xArtilleryPosition;
    unsigned int m_uArtilleryGuid = 999;
    float m_fAnalyseAfter = 0.0f;
};
