#pragma once
// ZT_CombatReaction_Neighbours: what the combat reactions (charge 1076,
// alert dismount 1077, combat minor reaction 1059, secondary threat 1071,
// surprise 1005) read of and ask of the world, behind one installable
// object. By default the built systems answer: the brain's threat and
// vision knowledge, hearing, the squads and the squad surprise action, the
// movement behaviour, the fire-weapon node, the master equipment, the
// server and client actors, and the soldier's cover search, route and peek
// helper (the support calls' world, which the soldier's cover actions
// share), the brain's charge-allowed flag and the actor knowledge's
// secondary threat. Systems not built yet are neutral: barks play nothing
// (the dialogue manager); minor reactions are told to the AI system's
// investigation manager.
//
//   ZT_CombatReaction_Neighbours& rxWorld = ZT_CombatReaction_Neighbours::Get();
//   if (rxWorld.IsAwareOf(rxBrain, uThreat, 50.0f)) ...
//
// Threads: the main thread, except the look calls and the alert and sound
// facts, which the threaded updates make on the brain's worker (reads and
// look requests only).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;

class ZT_CombatReaction_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Soldier
    {
        bool bExists = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // third column of the orientation
        unsigned int uSquad = kuNoGuid;
        bool bClient = false;
        unsigned int uClientSpeed = 0;              // the client's movement speed (0 standing)
        bool bDressingActive = false;               // the client's dressing sequence 0x6E772C60
    };
    struct Cover
    {
        bool bRegistered = false;
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        bool bAtCover = false;
        bool bLinkedEntity = false;                 // the cover point names a linked entity
    };
    // The squad's surprise action (its tracked behaviour of type 1007).
    struct SquadSurprise
    {
        bool bExists = false;
        bool bActive = false;
        float fCommanderTimer = 0.0f;               // 0 once the commander is assigned
        unsigned int uCommander = kuNoGuid;
    };

    virtual ~ZT_CombatReaction_Neighbours() = default;

    // ---- Facts ----
    virtual bool GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const;
    virtual float GetTime() const;
    virtual unsigned int GetBestThreat(Kovo_Project_Brain const& rxBrain) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    virtual bool IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uTarget, float fBound) const;
    virtual bool CanFireAt(Kovo_Project_Brain& rxBrain, unsigned int uTarget) const;
    virtual bool HasFiringLine(Kovo_Project_Brain const& rxBrain, unsigned int uTarget) const;
    virtual bool IsInRange(Kovo_Project_Brain& rxBrain, unsigned int uTarget) const;   // inventory slot 7
    virtual bool CanSee(Kovo_Project_Brain const& rxBrain, unsigned int uTarget, float fBound) const;
    // Acquiring, rousing or re-acquiring any target.
    virtual bool IsAlerting(Kovo_Project_Brain const& rxBrain) const;
    // The position the knowledge holds for the best threat; false without knowledge.
    virtual bool GetKnownThreatPosition(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;
    // The owner's most recent sound: its position and time; false none.
    virtual bool GetRecentSound(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxAt, float& rfTime) const;
    virtual unsigned int GetKnownLKPState(Kovo_Project_Brain const& rxBrain, unsigned int uTarget) const;
    // The threat's vision level as the surprise compares it; 0 without a record.
    virtual float GetThreatVision(unsigned int uTarget) const;
    virtual bool IsPlayingSequence(Kovo_Project_Brain const& rxBrain) const;
    // The knowledge's secondary threat (999 none) and its reset.
    virtual unsigned int GetSecondaryThreat(Kovo_Project_Brain const& rxBrain) const;
    virtual void ResetSecondaryThreat(Kovo_Project_Brain& rxBrain);
    virtual bool GetActorPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;

    // ---- Squads and equipment ----
    virtual bool HasSquad(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsSquadNearAnother(Kovo_Project_Brain const& rxBrain, float fRange) const;
    virtual void GetSquadSurprise(Kovo_Project_Brain const& rxBrain, SquadSurprise& rxOut) const;
    virtual void RegisterWithSquadSurprise(Kovo_Project_Brain& rxBrain);
    // The current weapon's range; false without master equipment.
    virtual bool GetWeaponRange(Kovo_Project_Brain const& rxBrain, float& rfRange) const;
    virtual bool IsWeaponFull(Kovo_Project_Brain const& rxBrain) const;

    // ---- Looks, firing, the actor ----
    virtual void LookAlong(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    virtual void LookAt(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt, bool bStandard);
    virtual bool GetLookDirectionFor(Kovo_Project_Brain& rxBrain, unsigned int uTarget, Tolva_Vector_3& rxOut) const;
    // The chests of the soldier and the threat when the soldier's proxy record
    // says he sees a target; false otherwise.
    virtual bool GetChests(Kovo_Project_Brain const& rxBrain, unsigned int uThreat, Tolva_Vector_3& rxOwn, Tolva_Vector_3& rxThreat) const;
    virtual void StartFiring(Kovo_Project_Brain& rxBrain, bool bOnTheMove, unsigned int uTarget);
    virtual void StopFiring(Kovo_Project_Brain& rxBrain);
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);
    virtual void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void CancelAimMove(Kovo_Project_Brain& rxBrain);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's
    virtual void ClearChargePermitted(Kovo_Project_Brain& rxBrain);   // the brain's charge-allowed flag
    virtual void RegisterMinorReaction(Kovo_Project_Brain& rxBrain, bool bStarted);

    // ---- Movement ----
    virtual bool HasMovement(Kovo_Project_Brain const& rxBrain) const;
    // StopMovementBehaviour(true): false while the movement cannot stop yet.
    virtual bool StopMovement(Kovo_Project_Brain& rxBrain);
    virtual void StopTraversal(Kovo_Project_Brain& rxBrain);
    virtual bool CanTerminateMovement(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementFinished(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementIdle(Kovo_Project_Brain const& rxBrain) const;
    virtual float GetMovementSpeed(Kovo_Project_Brain const& rxBrain) const;
    // The current traversal path's points.
    virtual void GetPathPoints(Kovo_Project_Brain const& rxBrain, std::vector<Tolva_Vector_3>& raxOut) const;
    // End stance, arrival range and speed (negative: left as they are), then the start.
    virtual void StartWalk(Kovo_Project_Brain& rxBrain, int iEndStance, float fArrival, float fSpeed);
    // A refined from-to route to the place through the movement.
    virtual void StartRouteTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    // -1 none, 0 failed, 1 found (riPoints path points), 2 running.
    virtual int GetRouteStatus(Kovo_Project_Brain const& rxBrain, int& riPoints) const;
    // Stops the movement's work and lets the searches go.
    virtual void ReleaseSearches(Kovo_Project_Brain& rxBrain);
    // Leaving: the stop look position, no kept velocity, and a stop when arrived.
    virtual void LeaveMovement(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxLookAt);

    // ---- Cover ----
    // With a second threat the cover is wanted from both; the soldier's
    // search covers from one, so by default the second is not asked about.
    virtual bool StartCoverSearch(Kovo_Project_Brain& rxBrain, ZT_SoldierSearches::CoverStart const& rxStart,
                                  Tolva_Vector_3 const* pxSecondThreat = nullptr);
    // -1 no search, 0 failed, 1 found (ruCover), 2 running.
    virtual int GetCoverSearch(Kovo_Project_Brain const& rxBrain, unsigned int& ruCover) const;
    virtual bool IsCoverValid(unsigned int uCover) const;
    virtual bool GetCoverPosition(unsigned int uCover, Tolva_Vector_3& rxOut) const;
    virtual void GetCover(Kovo_Project_Brain const& rxBrain, Cover& rxOut) const;
    virtual void RegisterCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);
    virtual void InvalidatePeekState(Kovo_Project_Brain& rxBrain);
    virtual void ExitCover(Kovo_Project_Brain& rxBrain);
    virtual void StartRouteToCover(Kovo_Project_Brain& rxBrain, unsigned int uCover);

    // The look shared by the charge and the alert dismount: from the soldier
    // to the threat position, chest to chest while he sees his threat
    // (normalised when not zero), with context 4.
    void LookTowardThreat(Kovo_Project_Brain& rxBrain, unsigned int uThreat, Tolva_Vector_3 const& rxThreat);
    // Their leaving: the movement told to look at the threat when it stops,
    // the searches let go and the peek helper told.
    void LeaveReaction(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxThreat);

    // Null restores the default.
    static void Install(ZT_CombatReaction_Neighbours* pxNeighbours);
    static ZT_CombatReaction_Neighbours& Get();
};
