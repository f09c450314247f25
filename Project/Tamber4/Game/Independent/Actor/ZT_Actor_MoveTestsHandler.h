#pragma once
// ZT_Actor_MoveTestsHandler: an actor's context-move tests (attractors,
// traversal, ledges, ladders, cover, stance). The handler itself is not
// built yet; what is here are its move enumeration with the per-move tables
// (text, sequence hash, traversal state entered), its seven
// activation slots and the traversal-state predicates that other systems
// share, and the traversal decisions that need no search: the ranking of
// two attractors, the vault choice, the ladder entry's rungs and the ladder
// movement's rung steps and height control.
//
// Threads: any thread; the tables are constant, the tuning is read on the
// main thread before any actor runs.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Attractor_Compiled;

class ZT_Actor_MoveTestsHandler
{
public:
    enum ZT_ACTOR_MOVE : int
    {
        MOVE_NONE = 0, MOVE_VAULT, MOVE_MANTLE_ON, MOVE_CLIMB_UP, MOVE_TOP_TO_LEDGE, MOVE_VAULT_TO_LEDGE,
        MOVE_LADDER_TO_LEDGE_LEFT, MOVE_LADDER_TO_LEDGE_RIGHT, MOVE_TO_PRONE, MOVE_TO_STAND, MOVE_TO_CROUCH,
        MOVE_COVER_EMERGE, MOVE_FALL, MOVE_TO_INCAPACITATED, MOVE_RESUSCITATE, MOVE_MOUNT, MOVE_DISMOUNT,
        MOVE_GRAB_BODY, MOVE_PICK_UP_BODY, MOVE_GRABBED, MOVE_PICKED_UP, MOVE_DROP_BODY, MOVE_DROPPED,
        MOVE_PRONE_TURN, MOVE_TURRET_TURN, MOVE_SEARCH_CORPSE, MOVE_USE_CRATE, MOVE_LADDER_ON, MOVE_LADDER_GRAB,
        MOVE_LEDGE_TO_LADDER, MOVE_LADDER_OFF, MOVE_LEAP, MOVE_LADDER_CLIMB, MOVE_MELEE_KILL_BACK,
        MOVE_MELEE_KILL_FRONT, MOVE_DROP_DOWN, MOVE_DEFUSE_TRAP, MOVE_THROW_BODY, MOVE_USE_SNUFFBOX,
        MOVE_MELEE_KILL_CORNER_LEFT, MOVE_MELEE_KILL_CORNER_RIGHT, MOVE_MELEE_KILL_COVER, MOVE_MELEE_KILL_LEDGE,
        MOVE_MELEE_KILL_VAULT_LEDGE, MOVE_SEARCH_CRATE, MOVE_SET_BOOBY_TRAP, MOVE_VAULT_TO_FALL, MOVE_VAULT_LONG,
        MOVE_VAULT_TO_FALL_LONG,
        MOVE_COUNT   // 49
    };

    // Which candidate slot a move request starts.
    enum ActivationType : int
    {
        ACTIVATION_STANCE = 0,
        ACTIVATION_MELEE = 1,
        ACTIVATION_COVER = 2,
        ACTIVATION_BODY = 3,
        ACTIVATION_BODY_THROW = 4,
        ACTIVATION_CONTEXT = 5,
        ACTIVATION_AUTOMATIC = 6,
        ACTIVATION_COUNT = 7
    };

    // Per move, in value order. The move value is also the HUD's action
    // prompt index and the analytics move identifier.
    static const char* const s_aszActorMoveStrings[MOVE_COUNT];
    static const unsigned int s_auMoveSequenceHashes[MOVE_COUNT];      // 0: no sequence of its own
    static const int s_aeTraversalMovementInitialStates[MOVE_COUNT];   // 0: enters none

    // Text of a move, "Unknown" out of range.
    static const char* GetMoveString(int iMove);

    static bool TraversalStateSupportsMelee(int iState);               // 0, 2, 14
    static bool TraversalStateSupportsAttractorUpdate(int iState);     // all but 14
    static bool TraversalStateLocksInputDirection(int iState);         // 2, 14, 17-20
    // Whether going from one traversal state to another must be told to
    // the other machines.
    static bool TraversalStateChangeRequiresMessage(int iFrom, int iTo);

    // -- Tuning: the initial values until the tuning blueprints are read.
    static constexpr int kiNumLadderTypes = 2;
    struct Tuning
    {
        float fAllowanceFromMetric = 0.1f;
        // Traversal movement (actor space, y down): the climbing body from its
        // ladder line per ladder type, and the reach of a switch between a
        // ledge and a ladder beside it.
        Tolva_Vector_3 axLadderTargetOffsets[kiNumLadderTypes] = {{0.0f, 0.0f, -0.45f}, {0.0f, 0.0f, -0.45f}};
        float fLedgeToLadderTransitionHorizontalDistance = 0.75f;
        float fLedgeToLadderTransitionVerticalDistance = 1.05f;
        float fClimbHeight = 2.0f;
        float fMantleVaultHeight = 1.0f;
        float fMinVaultLedgeGrabHeight_Slow = 3.0f;
        float fMinVaultLedgeGrabHeight_Fast = 4.5f;
        float fCosineSlopeAngleLimit = 0.70710678f;   // cos 45 degrees
        Tolva_Vector_3 xLedgePositionOffset{0.0f, 1.13f, -0.47f};
        float afLadderBottomDistances[kiNumLadderTypes] = {0.375f, 0.375f};
        float afLadderTopExitDistances[kiNumLadderTypes] = {1.89f, 1.89f};
        float afLadderSingleStepDistances[kiNumLadderTypes] = {0.389f, 0.389f};
    };
    static Tuning const& GetTuning() { return s_xTuning; }
    // Takes the values the tuning blueprints gave (main thread, before any
    // actor runs).
    static void SetTuning(Tuning const& rxTuning) { s_xTuning = rxTuning; }
    static void Test_Reset() { s_xTuning = Tuning(); }

    // An attractor whose closest point is further above or below the actor
    // than the climb height (with its allowance) is never a candidate.
    static bool IsWithinClimbReach(float fVerticalDistance);
    // Whether a newly found attractor replaces the best so far. With the
    // context control held or in the air (bPreferNonLadder) a non-ladder
    // beats a ladder at any distance, otherwise a ladder beats a
    // non-ladder; between two of one sort the nearer wins.
    static bool ReplacesBestAttractor(bool bNewIsLadder, float fNewDistance, bool bBestIsLadder, float fBestDistance,
                                      bool bPreferNonLadder);

    // The vault over a "Vault" attractor at height fHeight above the actor:
    // MOVE_NONE out of the vault band; VaultToLedge onto a far-side ledge
    // with a drop of at least the grab height for the speed; with a damage
    // volume over the vault only that; otherwise Vault, VaultLong (no far
    // side, or one at least 0.75 away), VaultToFall or VaultToFallLong
    // (drop above the vault height plus 0.3).
    struct VaultChoiceInput
    {
        float fHeight = 0.0f;
        bool bHasFarSide = false;
        bool bFarSideIsLedge = false;
        float fFarSideDistanceSquared = 0.0f;
        float fDrop = 0.0f;
        unsigned int uMovementSpeed = 0;
        bool bDamageVolume = false;
    };
    static ZT_ACTOR_MOVE ChooseVaultMove(VaultChoiceInput const& rxInput);

    // The falling backstop: a fall whose body stops going down lands. The
    // height is sampled every 0.25 s of local scaled time; less than 0.05
    // further down than at the previous sample ends the fall.
    struct FallingBackstop
    {
        float fHeight = 1e30f;
        float fNextSampleTime = -1.0f;
        void Reset() { *this = FallingBackstop(); }
        // True when the fall should become a landing.
        bool Update(float fNow, float fBodyY);
    };

    // -- Movement limits.
    // The speed a move in a direction keeps after the actor's box was swept
    // along it: the requested speed without a hit; Idle when the sweep got
    // nowhere or its sideways path turns more than the 0.4 cosine away;
    // Walk when it slides (cosine below 0.7) or climbs or drops more steeply
    // than the slope limit. The slide direction (horizontal, unit) is
    // written when asked and the move is not refused.
    static unsigned int ClassifyMoveInDirection(bool bHit, Tolva_Vector_3 const& rxReached, Tolva_Vector_3 const& rxDirection,
                                                unsigned int uRequestedSpeed, Tolva_Vector_3* pxSlide);

    // -- Ladders.
    struct LadderEntryData
    {
        int iRungCount = 1;
        int iStartingRung = 0;
        Tolva_Vector_3 xEntryPosition;
        int eLadderType = 0;   // ZT_LADDER_TYPE
    };
    // Rungs and entry position for getting on a ladder at a position; false
    // without an attractor, or with a ladder step that is not positive.
    // The rung count is at least one and the starting rung lies on it.
    static bool SetupLadderEntry(Tolva_Attractor_Compiled const* pxAttractor, Tolva_Vector_3 const& rxPosition,
                                 LadderEntryData& rxEntry);
    // One rung step up or down, kept within 0 .. count - 1.
    static int StepLadderRung(int iRung, int iRungCount, bool bUp);
    // The vertical speed correction toward a height difference e: the
    // tilted ladder adds e / dt within dt metres, else 1 m/s toward it; the
    // cylinder ladder replaces v with e / dt when e is within |v| dt or
    // opposes v. Nothing for a step of 0 (paused).
    static float TiltedLadderVerticalCorrection(float fVertical, float fError, float fDt);
    static float CylinderLadderVerticalCorrection(float fVertical, float fError, float fDt);

private:
    static Tuning s_xTuning;
};
