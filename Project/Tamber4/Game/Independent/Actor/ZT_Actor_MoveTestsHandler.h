#pragma once
// ZT_Actor_MoveTestsHandler: an actor's context-move tests (attractors,
// traversal, ledges, ladders, cover, stance). The local player's client
// actor owns one; its frame copies the actor's facts, searches the level's
// attractors ahead of the actor, keeps one candidate per activation kind
// and starts the candidates the controls (or the automatic moves) ask for.
// Also here: the move enumeration with the per-move tables (text, sequence
// hash, traversal state entered), the traversal-state predicates that other
// systems share, the tuning read from its blueprints, the traversal
// decisions (the ranking of two attractors, the vault choice, the ladder
// entry's rungs and the ladder movement's rung steps and height control),
// and the cover, stance, prone, placement and movement-limitation tests,
// which ask the world through ZT_Actor_MoveTestsHandler_Probes.
//
// Threads: the tables are constant, the tuning is read on the main thread
// (when the first handler is made); a handler's threaded step runs on the
// actor's worker, its main step on the main thread.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <vector>

class Tolva_Attractor_Compiled;
class Tolva_Quat;
class Tolva_Recon_Report;
class ZT_Actor_MoveTestsHandler_Probes;
class ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder;
class ZT_ClientEntity_Actor;

class ZT_Actor_MoveTestsHandler : public ZT_ClientActor_Handler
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
        // Where the traversal sequences put the body (their target's frame):
        // a vault's landing and a mantle's start, by speed.
        Tolva_Vector_3 xVaultSlowTargetOffset{0.0f, 1.0f, -0.35f};
        Tolva_Vector_3 xVaultFastTargetOffset{0.0f, 1.0f, -1.0f};
        Tolva_Vector_3 xMantleSlowStartOffset{0.0f, 1.0f, -0.75f};
        Tolva_Vector_3 xMantleFastStartOffset{0.0f, 1.0f, -1.0f};
        // Cover.
        float fObjectDetectionBoxesGap = 0.5f;
        float fObjectDetectionBoxesWidth = 0.1f;
        float fObjectDetectionBoxesDepth = 0.25f;
        float fMaxAtWindowThickness = 0.75f;
        float fAtWindowRightOffset = 0.25f;
        float fWindowMaxHeight = 1.0f;
        float fAllowanceForCover = 0.15f;
        float fCoverDetectionDistanceFront = 1.5f;
        float fCoverMinimumHeight = 1.0f;
        // The movement input's stop at an open cover end: the stick must
        // point away from the wall by at least this cosine, and (when set)
        // ask for no more than a walk.
        float fCoverCornerStopToleranceCosAngle = 0.1f;
        bool bCoverCornerStopRequireWalkInput = false;
        float fDistanceInCover = 0.56f;
        float fDistanceToEmerge = 1.75f;
        float fDistanceToEmergeSide = 1.0f;
        float fDistanceToEmergeSideMaxOvershoot = 0.2f;
        float fEmergeMinCosAngle_OpenSide = 0.5f;
        float fEmergeMinCosAngle_BlindSide = 1.0f;
        float fEmergeMinCosAngle_OpenSide_LowCover = 0.5f;
        float fEmergeMinCosAngle_BlindSide_LowCover = 1.0f;
        float fEmergeFromSideLateralOffset = 0.8f;
        float fEmergeFromSideFrontalOffset = 0.482f;
        Tolva_Vector_3 xEmergedLeftOffset{-1.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xEmergedRightOffset{1.0f, 0.0f, 0.0f};
        float fMeleeCoverPosWallOffset = 0.75f;
        float fCosineHookFacingAngle = 0.70710678f;   // cos 45 degrees
        // Stance, prone and movement limits.
        float fStandingHeight = 1.8f;
        float fCrouchHeight = 1.4f;
        float fProneHeightCheck = 1.0f;
        float fProneElbowOffset = 0.9f;
        float fProneAnkleOffset = 1.0f;
        float fDiveToProneCheckDistance = 2.1f;
        float fCosineRunningToProneFacingAngle = 0.70710678f;   // fixed: cos 45 degrees
        float fLookAheadDistance = 0.75f;
        float fTurretMaxDistance = 2.5f;
        float fCosineTurretBehindAngle = 0.8660254f;   // cos 30 degrees
        float afLadderBottomDistances[kiNumLadderTypes] = {0.375f, 0.375f};
        float afLadderTopEnterDistances[kiNumLadderTypes] = {1.89f, 1.89f};
        // The attractor search.
        float fMaxDistDetectionContextMoves = 3.0f;
        float fCosineHookApproachingAngle = 0.707f;
        float fWithinHookExtentsTolerance = 0.2f;
        float fMinVaultThickness = 0.3f;
        float fMaxVaultThickness = 0.5f;
        float fMaxLedgeDropHeight = 10.0f;
        float fMinTimeBeforeGrab = 1.0f;
        float fCosineLedgeHookFacingAngle = 0.25881905f;   // cos 75 degrees
        float fLeapStartDistanceFromEdge = 0.0f;
        float fMinLedgeGrabHeight = 2.0f;
        // The hooks' detection box from its blueprint (bHooksDetectBox), or
        // made from the tuning.
        bool bHooksDetectBox = false;
        Tolva_Vector_3 xHooksDetectMin;
        Tolva_Vector_3 xHooksDetectMax;
        float afLadderTopExitDistances[kiNumLadderTypes] = {1.89f, 1.89f};
        float afLadderSingleStepDistances[kiNumLadderTypes] = {0.389f, 0.389f};
        // Mantles, climbs and hangs; the in-air and exit-box values are fixed.
        float fMinClimbHeight = 1.6f;
        float fLedgeHangMinSpace = 2.0f;
        float fMantleMinHeight = 0.3f;
        float afMaxStepDownDistances[kiNumLadderTypes] = {0.5f, 0.5f};
        float fInAirClimbHeight = 1.5f;
        float fInAirLedgeHangMinSpace = 1.0f;
        float fInAirMantleMinHeight = 0.6f;
        float fExitTestBBScaleFactor = 0.05f;
    };
    static Tuning const& GetTuning() { return s_xTuning; }
    // The traversal sequences' offsets: the fast vault target and mantle
    // start for Run and Sprint, the slow ones otherwise.
    static Tolva_Vector_3 const& GetVaultTargetOffset(unsigned int uMovementSpeed);
    static Tolva_Vector_3 const& GetMantleStartOffset(unsigned int uMovementSpeed);
    // The shared distance probe: a tiny cube swept along the direction up
    // to the distance; 999 when nothing counts as hit.
    static float DistanceToObjectStatic(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fMaxDistance,
                                        uint16_t usExtraFaceFlags, int iIgnoreHandle, Tolva_Vector_3* pxNormal, bool bIgnoreDynamicHits);
    // Takes the values the tuning blueprints gave (main thread, before any
    // actor runs).
    static void SetTuning(Tuning const& rxTuning) { s_xTuning = rxTuning; }
    // Reads the tuning blueprints (main thread): only when any blueprint of
    // the tuning type exists, and once unless forced.
    static void Initialise(bool bForce);
    static void Test_Reset();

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

    // -- The player's traversal state machine, one step a frame. What the
    // actor, its attractor, its sequences and its controls tell the step.
    struct TraversalFacts
    {
        int eState = 0;                      // ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE
        bool bBlocked = false;
        bool bAttractorUsable = false;       // the traversal attractor exists and is enabled
        bool bAttractorIsLadder = false;     // it exists and is a ladder kind
        bool bAttractorIsVaultLedge = false;
        // Entries (1, 4, 6, 18, 19): the traversal sequence is the layer's
        // current, playing one, carries its transition flag once placed and
        // no flag is pending.
        bool bEntryComplete = false;
        bool bCanHang = true;                // CanHang() where the entry ends
        bool bLadderEntryRunning = false;    // 13, 16, 17
        bool bLandingEnded = false;          // 12: the landing's end flag
        bool bFallSequenceActive = false;    // an active traversal sequence with its fall flags
        bool bSequenceEnded = false;         // the active sequence's end flag
        bool bMeleeRunning = false;          // 20
        bool bCanExit = false;               // 2: CanExitTraversal with the ledge offset
        bool bContextPressed = false;        // action 37
        bool bDropPressed = false;           // action 99
        bool bNoDrop = false;
        bool bDropPrompt = false;            // 14: the actor's drop-prompt flag
        float fNow = 0.0f;                   // local scaled time
        float fBodyY = 0.0f;
    };
    struct TraversalStep
    {
        int eState = 0;
        bool bChanged = false;
        bool bEndFrame = false;              // the frame's move tests end here
        int iPrompt = -1;                    // the HUD action prompt (3 climb, 35 drop)
        bool bInputConsumed = false;
        bool bFallingUpdate = false;         // the actor's falling update runs
        bool bBeginFalling = false;
        bool bDelayedGrab = false;           // leaving a leap: the fall grabs late
        bool bRefreshAdjacency = false;      // adjacent attractors and drop safety
        bool bClearContextSlot = false;      // hanging with the exit blocked
    };
    // The step: the new state and what the caller does about it. The
    // falling backstop is sampled while falling and reset in every other
    // state.
    TraversalStep StepObstacleTraversal(TraversalFacts const& rxFacts);
    // The owner's step (the main update): its state, attractor, sequences
    // and controls in, the new state, prompts, neighbours and falls out.
    // True when the frame's move tests end here.
    bool UpdateObstacleTraversalInteractions(bool bBlocked);
    // A move's record for the actor's running traversal sequence: handed on
    // (and told to the other machines) only when the change from the
    // actor's state to the record's needs a message; true when it was.
    static bool RequestObstacleTraversalContinuation(ZT_ClientEntity_Actor& rxActor,
                                                     ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord const& rxRecord, bool bFlag);
    FallingBackstop const& GetFallingBackstop() const { return m_xFallingBackstop; }
    void ResetFallingBackstopData() { m_xFallingBackstop.Reset(); }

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
    // The entry onto the ladder attractor of that id; when SetupLadderEntry
    // refuses, one rung entered at the position, the type from the
    // attractor's kind (0 without one).
    static LadderEntryData LadderEntryOrDefault(unsigned int uAttractorId, Tolva_Vector_3 const& rxPosition);
    // Where an actor leaves the ladder, along its axis from the lower end
    // (larger y) toward the upper: at the top, the upper end moved back down
    // the axis by the type's top exit distance; at the bottom, the lower end
    // moved up it by the bottom distance. False without a ladder or for one
    // with both ends at one point (the output is then left alone).
    static bool LadderExitPoint(Tolva_Attractor_Compiled const* pxLadder, int eLadderType, bool bTop, Tolva_Vector_3& rxExit);
    // One rung step up or down, kept within 0 .. count - 1.
    static int StepLadderRung(int iRung, int iRungCount, bool bUp);
    // The vertical speed correction toward a height difference e: the
    // tilted ladder adds e / dt within dt metres, else 1 m/s toward it; the
    // cylinder ladder replaces v with e / dt when e is within |v| dt or
    // opposes v. Nothing for a step of 0 (paused).
    static float TiltedLadderVerticalCorrection(float fVertical, float fError, float fDt);
    static float CylinderLadderVerticalCorrection(float fVertical, float fError, float fDt);

    // -- The handler's per-actor probe state (what its cover, stance and
    // limitation tests read and keep from frame to frame).
    struct Slot
    {
        int eMove = MOVE_NONE;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
        unsigned int uParameter = 0;
        unsigned int uTargetGuid = 999;
        unsigned int uAttractorId = 0;
    };
    // The actor's facts the handler copies each frame.
    struct ActorFrame
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xActorForward{0.0f, 0.0f, 1.0f};    // horizontal, unit
        Tolva_Vector_3 xCameraForward{0.0f, 0.0f, 1.0f};   // horizontal, unit
        int eStance = 2;                                 // ZT_ActorStance
        unsigned int uMovementSpeed = 4;                 // ZT_MovementSpeed
        int iOwnHandle = -1;                             // the actor's body (its instance handle)
        unsigned int uGroundType = 1;                    // 0 off the ground, 1 on it, 2 on faces 0x2000
        Tolva_Vector_3 xMovementDirection;               // horizontal, unit (zero: none)
        Tolva_Matrix_3x3 xOrientation;                   // the body's current orientation
        unsigned int uCollisionGroups = 0xFFFFFFFFu;     // the body's own groups
        bool bHasBody = true;                            // a physics body
        unsigned int uBodyBoxHash = 0xD1FC336Fu;         // the body's collision descriptor
    };

    ZT_Actor_MoveTestsHandler();
    // The local player's handler (the actor owns it and outlives it).
    explicit ZT_Actor_MoveTestsHandler(ZT_ClientEntity_Actor* pxOwner);
    ZT_ClientEntity_Actor* GetOwner() const { return m_pxOwner; }
    void SetActorFrame(ActorFrame const& rxFrame);

    // -- The frame. What the actor, its input handler and its camera tell
    // the handler each frame (GatherFrameFacts reads them from the owner).
    struct FrameFacts
    {
        bool bHasInputHandler = false;     // AI actors have none: no frame
        ActorFrame xFrame;
        // The input handler's raw movement, camera relative (x right, z
        // forward), and the context control (action 37).
        Tolva_Vector_3 xRawMovement;
        bool bContextHeld = false;
        bool bMeleePressed = false;        // the melee control (action 95)
        bool bBodyPressed = false;         // the body control (action 49)
        bool bThrowPressed = false;        // the throw control (action 90)
        bool bInteractionsBlocked = false; // AreInteractionsBlocked
        int eTraversalState = 0;           // ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE
        bool bCurrentMoveAllowsContext = true;
        bool bItemThrownOrPlaced = false;
        bool bOnTurret = false;
        bool bItemAimed = false;
        float fHitPoints = 1.0f;
        bool bTraversalSequenceQueued = false;
        bool bIncapacitated = false;
        float fDelayedGrabTime = 0.0f;     // how long the fall has lasted
        int iTraversalAttractor = -1;      // the actor's traversal attractor (index)
        Tolva_Vector_3 xTargetMoveDirection;   // the direction the actor keeps for a falling climb
        // The hang and ladder transitions: the actor's movement direction,
        // its neighbouring traversal attractors (indexes, -1: none) and its
        // ladder rungs and type.
        Tolva_Vector_3 xActorMovement;
        int iLeftAdjacent = -1;
        int iRightAdjacent = -1;
        int iLadderRung = 0;
        int iLadderRungCount = 1;
        int eLadderType = 0;
        // The cover update's facts (CoverFacts is declared below).
        bool bCoverFacts = false;
        unsigned int uCoverState = 0;
        bool bEmerged = false;
        bool bEmerging = false;
        bool bAtWindow = false;
        bool bEndOfCover = false;
        bool bUsesTurret = false;
        bool bCarryingBody = false;
        bool bEmergePossibleLeft = false;
        bool bEmergePossibleRight = false;
        Tolva_Vector_3 xCurrentCameraForward;   // zero without a camera
    };
    static FrameFacts GatherFrameFacts(ZT_ClientEntity_Actor const& rxActor);
    // Interactions are blocked while the radial menu holds the input, or
    // while the current item is neither stowed on hand nor in one of the
    // item states 0, 2, 3, 8, 9 and 10.
    static bool AreInteractionsBlocked(ZT_Actor_MoveTestsHandler_Neighbours::InteractionBlockFacts const& rxFacts);
    // The threaded step: the actor's facts, then the tests that fill the
    // slots (nothing without an input handler).
    void UpdateActorData(FrameFacts const& rxFacts);
    // The owner's facts taken again outside the frame's steps (the
    // movement input's wall test asks for them).
    void RefreshActorData();
    void ThreadedUpdate(FrameFacts const& rxFacts);
    // The main step: starts the slots' moves the controls and the
    // automatic moves ask for (nothing without an input handler).
    void Update(FrameFacts const& rxFacts);
    // The owner's frame (nothing without an owner).
    void UpdateThreaded();
    void UpdateMain();

    // The attractor search's best so far.
    struct AttractorCallbackData
    {
        ZT_Actor_MoveTestsHandler const* pxHandler = nullptr;
        FrameFacts const* pxFacts = nullptr;
        Tolva_Vector_3 xReference;   // the direction the actor goes (horizontal, unit)
        Tolva_Attractor_Compiled const* pxBest = nullptr;
        Tolva_Vector_3 xBestPoint;
        float fBestDistance = 1e30f;
    };
    // One attractor of the search: kept as the best when it ranks above the
    // best so far and its kind's conditions hold.
    void CheckAttractorResult(Tolva_Attractor_Compiled const& rxAttractor, AttractorCallbackData& rxData) const;
    // The best attractor as a candidate: vaults, ladders, and from ledges
    // on the ground the leap and the step down to hang.
    void ProcessAttractorResults(AttractorCallbackData const& rxData, FrameFacts const& rxFacts);
    Tolva_Attractor_Compiled const* GetCurrentAttractor() const { return m_pxCurrentAttractor; }
    // Whether the AI crouching box, shrunk on every side by the exit-test
    // scale and turned along the actor's forward, is free of the world at a
    // position (the actor's own by default) less the offset in that frame.
    bool CanExitTraversal(Tolva_Vector_3 const& rxOffset, Tolva_Vector_3 const* pxPosition = nullptr) const;
    // Whether a probe down from 1.1 above the actor meets nothing within
    // the hang's room.
    bool CanHang() const;
    // Whether an action from one point to another along a direction keeps
    // the player out of an airlock's edge: unsafe when an active airlock
    // holding the start point has the end point (moved sideways by the
    // emerge box's centre when asked) less than the airlock radius inside
    // its volume, or beyond it, while the action heads along its normal.
    // False without the emerge box; true for a zero direction.
    bool IsActionAirlockSafe(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, Tolva_Vector_3 const& rxDirection,
                             bool bSideways = false) const;
    // Whether the actor's box (standing, or crouching) fits where a fast
    // vault along the direction takes it: facing back against the
    // direction, raised by the allowance and moved back by the fast-vault
    // move's back offset less its forward offset. False without the actor,
    // its body, the box or the move's blueprint.
    static bool CheckFastVault(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, unsigned int uActorGuid);
    static constexpr unsigned int kuFastVaultBlueprint = 0x9FF132FEu;
    static constexpr unsigned int kuContextMoveForwardOffset = 0x175B182Au;
    static constexpr unsigned int kuContextMoveBackOffset = 0xE33B7BC6u;
    // Whether the actor reaches the attractor's point: a step before it along
    // its normal, swept to with the actor's box.
    bool IsEnvHookAccessible(Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxOffset) const;
    // The actor's box swept horizontally to a point at its height; false
    // (distance 999) without a body or box; the reached point is written when
    // asked and a sweep was made.
    bool CheckTargetPosition(Tolva_Vector_3 const& rxTarget, float& rfDistanceSquared, bool bUseStandingBox,
                             Tolva_Vector_3* pxReached = nullptr) const;

    // Starts the move of a slot; true when it started.
    bool RequestMoveStart(int eActivation);
    // Starts a move for an actor; false for MOVE_NONE and for moves this
    // handler does not start yet (a body move without a body of interest).
    static bool StartMove(int eMove, ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                          unsigned int uAttractorId);
    int GetLastStartedMove() const { return m_eLastStartedMove; }
    void ResetLastStartedMove() { m_eLastStartedMove = MOVE_NONE; }
    // Moves started since start-up (the per-second line).
    static unsigned int GetNumMovesStarted();
    // The stance move the actor just applied (ToCrouch, ToProne, ToStand,
    // ToIncapacitated) becomes the stance slot's move; other values are
    // ignored.
    void SetToStance(int eMove);
    // Puts a candidate in a slot.
    void SetSlot(int eActivation, int eMove, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, unsigned int uAttractorId);
    ActorFrame const& GetActorFrame() const { return m_xFrame; }
    Slot const& GetSlot(int eActivation) const { return m_axSlots[eActivation]; }
    Tolva_Vector_3 const& GetCoverNormal() const { return m_xCoverNormal; }
    Tolva_Vector_3 const& GetProbeDirection() const { return m_xProbeDirection; }
    // Sets the probe direction and the orientation built from it.
    void SetProbeDirection(Tolva_Vector_3 const& rxDirection);
    float GetMeleeWindowDistance() const { return m_fMeleeWindowDistance; }
    bool IsEmergePositionValid() const { return (m_uCheckFlags & kuCheckEmergeValid) != 0; }

    // The shared probes. DistanceToObject: 999 when nothing that counts is
    // met within reach, else the distance (with the normal written).
    float DistanceToObject(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fMaxDistance,
                           Tolva_Vector_3* pxNormal = nullptr, bool bIgnoreDynamicHits = false) const;
    // Whether the box of a collision descriptor or box blueprint, oriented
    // and placed, is free of static objects (and actors when asked) and the
    // environment; false without the box.
    bool IsVolumeFree(unsigned int uBoxHash, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                      bool bCollideActors) const;

    // -- Cover. The actor's facts the cover update reads, and what it
    // writes back to the actor.
    struct CoverFacts
    {
        unsigned int uCoverState = 0;   // ZT_CoverState as it is
        bool bEmerged = false;
        bool bEmerging = false;
        bool bAtWindow = false;         // as it was
        bool bEndOfCover = false;       // as it was
        bool bUsesTurret = false;
        bool bCoverSuppressed = false;  // status bits
        bool bCoverLock = false;
        bool bCoverHold = false;
        bool bCarryingBody = false;
        bool bTraversing = false;
        bool bItemAimed = false;
        bool bItemThrowHeld = false;
        bool bItemAllowsEmerge = true;
        bool bEmergePossibleLeft = false;   // the actor's bits as they are
        bool bEmergePossibleRight = false;
        // The current camera's forward; zero without a camera.
        Tolva_Vector_3 xCurrentCameraForward;
    };
    struct CoverResult
    {
        // Emerged or emerging: nothing is written. Otherwise the actor's
        // cover aim-direction usage is cleared before the rest is applied.
        bool bUnchanged = false;
        unsigned int uCoverState = 0;
        bool bEmergeLeft = false;
        bool bEmergeRight = false;
        bool bAtWindow = false;
        bool bWindowSpace = false;
        bool bTellNotEmerged = false;
        bool bEndOfCover = false;
        // The window aim limit for the cover requester: usage 4, the target
        // direction into the object, limit angle pi for limit direction -1
        // and 0.0349 rad for limit direction 3.
        bool bAimLimited = false;
        Tolva_Vector_3 xAimDirection;
    };
    void UpdateCoverState(CoverFacts const& rxFacts, CoverResult& rxResult);
    // The main step's cover emerge: the emerged flag follows the item's aim
    // while the actor may emerge (or is at a window, idle), and a change
    // starts the emerge move (or the return). True: the frame ends there.
    bool UpdateCoverEmerge(FrameFacts const& rxFacts);
    // The main step's end: the prompts of slots 0 to 5 (cover while emerged
    // or emerging and the context slot while traversing aside; none while
    // incapacitated or prone) and the tutorials of all the slots' moves.
    void UpdatePromptsAndTutorials(FrameFacts const& rxFacts);
    // The cover facts of a frame's facts (the item's aim, throw and emerge
    // permission are the equipment's: not aimed, not held, allowed).
    static CoverFacts MakeCoverFacts(FrameFacts const& rxFacts);
    // The threaded step's cover result and wall normal, applied to the
    // owner by the main step (its level actions and aim requests belong to
    // the main thread).
    void ApplyCoverResult(ZT_ClientEntity_Actor& rxActor) const;
    CoverResult const& GetPendingCoverResult() const { return m_xPendingCover; }
    bool FindCoverNormal();
    bool UpdateCornerCover(Tolva_Vector_3 const& rxSide, CoverFacts const& rxFacts);
    bool UpdateCornerCoverState(Tolva_Vector_3 const& xN, CoverFacts const& rxFacts, bool bAiming, unsigned int uState,
                                CoverResult& rxResult, unsigned int& ruNewState, bool& rbSkipWindow);
    bool UpdateWindowCover(Tolva_Vector_3 const& xN, bool bCrouching, CoverResult& rxResult, bool& rbWindow);
    bool HasObjectAhead(float fHeight, float fDistance, float* pfDistance, Tolva_Vector_3* pxNormal) const;
    float ObjectHeight(float fHeight, float fDepth, Tolva_Vector_3 const& rxPosition, bool bIgnoreStatic) const;
    float GetCoverMovementRelativeDistanceToEmergePos() const;
    float GetDistanceToEmergePos() const;
    // Needs the emerge bits the last cover update wrote.
    bool GetEmergedPosition(Tolva_Vector_3& rxOut, bool bEmergeLeft, bool bEmergeRight, bool bItemAllowsEmerge) const;
    float GetDistanceToWall(bool bInCover, unsigned int uBodyBoxHash, Tolva_Matrix_3x3 const& rxBodyOrientation) const;

    // -- Stance and prone (the collision descriptors below). The stance
    // volume tests leave the stance alone; a refused change answers false.
    static bool CanDoStandToCrouch() { return true; }
    bool CanDoCrouchToStand() const;
    bool CanDoProneToCrouchOrStand(bool bToStand) const;
    static bool CanDoProneToCrouchOrStandStatic(bool bToStand, bool bIgnored, Tolva_Vector_3 const& rxDirection,
                                                Tolva_Vector_3 const& rxPosition, int iIgnoreHandle);
    bool CanLieDown() const;
    bool CanLieDownIncapacitated() const;
    bool CanProne(unsigned int uBoxHash, Tolva_Vector_3 const& rxDirection, float fForward, float fBackward, bool bCheckLimbs) const;
    // The length of the way along a direction that is blocked (0: free).
    float ProneCollisionTest(int eStance, float fLength, Tolva_Vector_3 const& rxDirection) const;
    static bool ProneFloorVerification(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxFloorAxis, Tolva_Vector_3 const& rxDirection,
                                       uint16_t usFaceFlags, int iIgnoreHandle, Tolva_Vector_3& rxGroundNormal, float fLength,
                                       float& rfUnverified);
    bool ProneFloorVerification(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxFloorAxis, Tolva_Vector_3& rxGroundNormal,
                                float fLength, float& rfUnverified) const;
    bool IsProneTargetOrientationValid(Tolva_Matrix_3x3 const& rxOrientation, float fAngle);
    bool BasicProneFloorVerification(Tolva_Matrix_3x3 const& rxFrame) const;

    // -- Movement limits and placement.
    // The speed a move in a direction keeps once the body's box was swept
    // there (ZT_MovementSpeed); Idle without a body.
    unsigned int CanMoveInDir(Tolva_Vector_3 const& rxDirection, unsigned int uSpeed, Tolva_Vector_3* pxSlide, float fReach) const;
    unsigned int CanMoveInDir(Tolva_Vector_3 const& rxDirection, unsigned int uSpeed, Tolva_Vector_3* pxSlide = nullptr) const
    {
        return CanMoveInDir(rxDirection, uSpeed, pxSlide, s_xTuning.fLookAheadDistance);
    }
    // Where a trap of an item category goes: on an upward surface below a
    // point ahead along the camera, or at an offset in the actor's frame.
    bool CanPlaceTrap(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, unsigned int uCategory, float fDistance) const;
    bool CanPlaceTrap(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, unsigned int uCategory, Tolva_Vector_3 const& rxOffset) const;
    bool CanPlaceTrapInternal(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, unsigned int uCategory,
                              Tolva_Vector_3 const& rxPoint) const;
    // Whether an AI actor fits standing at a point (on the ground below it).
    static bool CanAIStand(Tolva_Vector_3 const& rxPosition);
    // Whether the first entity straight above the ground below a point is
    // one of the server's vehicles.
    static bool IsPositionUnderVehicle(Tolva_Vector_3 const& rxPosition, unsigned int uIgnoreGuid);

    // The input limits. Movement input is camera relative: x sideways
    // (right positive), z forward.
    struct LimitFacts
    {
        int eTraversalState = 0;          // ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE
        bool bHasLedge = false;           // the traversal attractor while hanging
        Tolva_Vector_3 xLedgeStart;
        Tolva_Vector_3 xLedgeEnd;
        bool bLeftAdjacent = false;       // adjacent attractors
        bool bRightAdjacent = false;
        // A mounted turret's frame and arcs (radians) for the look limit.
        bool bHasAnimationHandler = true;
        bool bUsesTurret = false;
        Tolva_Matrix_3x3 xTurretFrame;
        float fTurretHorizontalArc = 0.0f;
        float fTurretVerticalArc = 0.0f;
    };
    // Zeroes what the actor cannot follow; rbCrouch is set when a prone
    // actor should rise to crouching instead (its input then passes).
    void AdjustMovementInputForLimitations(Tolva_Vector_3& rxInput, LimitFacts const& rxFacts, bool& rbCrouch) const;
    void LimitHangingInput(Tolva_Vector_3& rxInput, LimitFacts const& rxFacts) const;
    // Keeps a look direction within a mounted turret's arcs.
    void CheckLookInputLimitation(Tolva_Vector_3& rxLook, LimitFacts const& rxFacts) const;

    // -- World checks: turrets to mount and a carried body to drop.
    using TurretCandidate = ZT_Actor_MoveTestsHandler_Neighbours::TurretCandidate;
    // The turrets the next threaded share's turret check reads, taken on
    // the main share (from ZT_Actor_MoveTestsHandler_Neighbours).
    void GatherTurretCandidates(ZT_ClientEntity_Actor const& rxOwner);
    std::vector<TurretCandidate> const& GetTurretCandidates() const { return m_axTurretCandidates; }
    // Offers the first free turret of the list (in list order) whose mount
    // point can be reached; the guid of the turret to mount, 999 for none.
    unsigned int CheckTurret(TurretCandidate const* pxTurrets, int iCount);
    struct BodyFacts
    {
        unsigned int uCarriedGuid = 999;   // 999: none
        bool bSequenceActive = false;
        bool bBodyControlHeld = false;
    };
    // True when the HUD's action prompt 14 is due.
    bool CheckDropBody(BodyFacts const& rxFacts);
    static constexpr unsigned int kuDropBodyBox = 0xDD0103BFu;

    // -- Melee targets (ZT_Actor_MoveTestsHandler_Melee.cpp). The tuning
    // (the fixed values and the blueprint ones before they are read).
    struct MeleeTuning
    {
        float fMeleeMaxDistance = 1.5f;
        float fMeleeProneMaxDistance = 1.5f;
        float fMeleeCoverDistance = 1.5f;
        float fMeleeOverCoverDistance = 2.0f;
        float fMeleeLedgeDistance = 1.5f;
        float fCosineMeleeFacingAngle = 0.70710678f;        // cos 45 degrees
        float fCosineMeleeLedgeFacingAngle = 0.70710678f;   // cos 45 degrees
        float fDistanceToMeleeEmergeSide = 1.0f;
        float fCornerCoverRangeMultiplier = 1.5f;
        float fMeleeMaxHeightDifference = 0.56f;            // of the unit direction's vertical part
        float fMeleeMaxHeightDifferenceAttackerHigherAdjustment = 0.06f;
        float fCoverOpposingCoverLOSTestHeight = 0.2f;
        float fCoverOpposingThresholdMinAngle = 96.0f;      // degrees
        float fCoverOpposingThresholdMaxAngle = 84.0f;      // degrees
        bool bMeleeUseHeightAdjustments = true;
        float fMeleeHeightDifferenceSafeThreshold = 0.25f;
        float fMeleePositionWeightToHighest = 0.55f;
        float fMeleeSafeAllowanceWidth = 0.2f;
        float fMeleeSafeAllowanceDepth = 0.6f;
        float fMeleeSafeAllowanceHeight = 0.5f;
    };
    static MeleeTuning const& GetMeleeTuning() { return s_xMeleeTuning; }
    static void SetMeleeTuning(MeleeTuning const& rxTuning) { s_xMeleeTuning = rxTuning; }
    // The attacker's facts the melee search reads (besides the actor frame,
    // the cover normal, the emerge position, the cover slot and the melee
    // window distance the handler keeps).
    struct MeleeAttacker
    {
        unsigned int uGuid = 999;
        unsigned int uAllegiance = 0;
        bool bPlayer = true;
        bool bAdversarialMP = false;
        bool bAdversarialMeleeOn = true;     // the game settings' melee switch
        float fMeleeCooldown = 0.0f;
        unsigned int uCoverState = 0;        // ZT_CoverState: 1, 2 ends of cover
        int iTraversalState = 0;             // ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE
        bool bTraversing = false;
        bool bWindowSpace = false;
        float fMeleeProximityRadius = 2.25f;
        // The traversal attractor: a ladder's two ends (tilted: no melee),
        // or whether the ledge hung from is a "Vault Ledge".
        bool bHasLadder = false;
        bool bTiltedLadder = false;
        Tolva_Vector_3 axLadderEnds[2];
        bool bVaultLedge = false;
        float fServerTime = 0.0f;
        float fMeleeProtectionDelay = 0.0f;  // the game settings'
        // The local player's melee kill camera as the main share saw it:
        // current (camera type 9) with a target, and run script-only. The
        // actor's threaded melee phase step reads these, not the camera.
        bool bKillCameraTargeting = false;
        bool bKillCameraScriptOnly = false;
    };
    // One client actor of the actor list, as the search sees it.
    struct MeleeVictim
    {
        unsigned int uGuid = 999;
        unsigned int uAllegiance = 1;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};
        float fHealth = 100.0f;
        int eStance = 2;                     // ZT_ActorStance
        bool bActive = true;
        float fMeleeProtectionStamp = -1e30f;
        bool bNotAttackable = false;
        bool bClimbing = false;
        bool bOnLadder = false;
        bool bMantling = false;
        bool bHanging = false;
        bool bFalling = false;
        uint16_t usAnimationState = 0xFFFF;  // two 6-bit fields: bits 0-5 and 6-11
        unsigned int uMeleePartner = 999;
        unsigned int uPendingMeleeTarget = 999;
        bool bMeleeRequestedOrRunning = false;
        float fMeleeCooldown = 0.0f;
        bool bPlayerMeleeImmune = false;
        bool bCarryingWounded = false;       // the rescue manager's
        bool bPickedUpAsWounded = false;
        int iRescueState = 0;
        bool bWoundedParty = false;
        bool bNonLethalMelee = false;        // knock-outs
        int iControllingBody = -1;           // its physics body, -1 none
    };
    // Chooses the melee candidate among the actors (in list order) into the
    // ACTIVATION_MELEE slot; true when a victim lies within the attacker's
    // melee-proximity radius (the actor's melee-proximity flag).
    bool CheckMelee(MeleeAttacker const& rxAttacker, MeleeVictim const* pxVictims, int iCount);
    bool IsMeleeCheckDone() const { return (m_uCheckFlags & kuCheckMeleeDone) != 0; }
    // The search's facts of the owner and of every client actor (in list
    // order), taken by the main step for the next threaded step: the other
    // actors change in their own threaded updates. Tests set them directly.
    void GatherMeleeFacts(ZT_ClientEntity_Actor const& rxOwner);
    void SetMeleeFacts(MeleeAttacker const& rxAttacker, std::vector<MeleeVictim> axVictims);
    MeleeAttacker const& GetMeleeAttackerFacts() const { return m_xMeleeAttacker; }
    std::vector<MeleeVictim> const& GetMeleeVictimFacts() const { return m_axMeleeVictims; }
    // A press of the melee control: the owner asks the server to melee the
    // ACTIVATION_MELEE slot's victim, unless a request is pending or the
    // owner is in a melee already (true when the request went out).
    bool RequestMelee();
    // The melee request's analytics fields: the attacker's record, its
    // stance, the victim's stance and distance (when there is a victim)
    // and the move (ZT_Actor_MoveTestsHandler_MeleeRecon.cpp).
    static void FillMeleeRequestReport(Tolva_Recon_Report& rxReport, ZT_ClientEntity_Actor const& rxAttacker,
                                       ZT_ClientEntity_Actor const* pxVictim, unsigned int uMove);
    void ReportMeleeRequest(unsigned int uVictimGuid, unsigned int uMove) const;
    // The over-cover test for the attacker at its current position, with
    // its window-space flag, the melee window distance and the cover normal.
    bool IsSuitableOverCoverMeleeTarget(Tolva_Vector_3 const& rxTarget, int& reCoverState, bool bOpposingTest, unsigned int uAttackerGuid,
                                        unsigned int uIgnoreGuid, bool bWindowSpace) const;
    // False without window space. The opposing test (both guids given):
    // a raised line of sight from the target to the attacker must meet the
    // world or another entity facing the cover (within 96 degrees of the
    // reverse normal); a side wall gives cover state 2 or 1 and false. The
    // simple test: the target beyond the wall offset and across the cover
    // line from the attacker.
    static bool IsSuitableOverCoverMeleeTarget(Tolva_Vector_3 const& rxAttacker, Tolva_Vector_3 const& rxTarget, bool bWindowSpace,
                                               float fWindowDistance, Tolva_Vector_3 const& rxCoverNormal, int& reCoverState,
                                               bool bOpposingTest, unsigned int uAttackerGuid, unsigned int uIgnoreGuid);
    // The server's melee helpers. The height change of the attacker's
    // position A towards the victim's B for a melee type (front and back
    // kills: part of the way down to a lower victim, unsafe beyond 0.25
    // apart; foliage kills: up to a higher one), and whether the room
    // around a kill from the position along the direction is too tight for
    // the full animation (true also without the character box).
    static float MeleeDesiredHeightAdjustment(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, int iMeleeType, bool& rbUnsafe);
    static bool MeleeShouldUseSafeAnim(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, int iIgnoreHandle);
    // What the cover tests keep for the melee search (tests and the frame).
    void SetMeleeCoverFacts(Tolva_Vector_3 const& rxCoverNormal, float fMeleeWindowDistance, Tolva_Vector_3 const& rxEmergePosition,
                            bool bEmergeValid);
    void SetCoverSlot(Slot const& rxSlot) { m_axSlots[ACTIVATION_COVER] = rxSlot; }

    // -- Interactions (ZT_Actor_MoveTestsHandler_Interactions.cpp): revives,
    // bodies, crates, snuff boxes, the AI's room to go down, the AI's move
    // requests, the legs' dangling probe and the rescue offsets.
    struct InteractionTuning
    {
        float fResuscitateDistanceHorizontal = 2.0f;
        float fResuscitateDistanceVertical = 1.0f;
        float fResuscitateCosineOfThresholdAngle = 0.5f;
        float fResuscitateLOSTestYOffset_Owner = 0.7f;
        float fResuscitateLOSTestYOffset_Buddy = 0.5f;
        float fPickUpBodyFallbackMaxDistance = 1.1f;
        float fThrowingBodyImpulseStrength = 2.5f;
        float fAIClimbHeight = 2.0f;
        float fDistanceToWallForLegsUp = 1.0f;
        float fDanglingTestHeightOffset = 0.2f;
        unsigned int uIncapacitatedPickupLeftBlueprint = 0;
        unsigned int uIncapacitatedPickupRightBlueprint = 0;
        Tolva_Vector_3 xIncapacitatedPickupLeftOffset;
        Tolva_Vector_3 xIncapacitatedPickupRightOffset;
        float fIncapacitatedPickupLeftOffsetRotation = 0.0f;    // degrees
        float fIncapacitatedPickupRightOffsetRotation = 0.0f;   // degrees
    };
    static InteractionTuning const& GetInteractionTuning() { return s_xInteractionTuning; }
    static void SetInteractionTuning(InteractionTuning const& rxTuning) { s_xInteractionTuning = rxTuning; }

    // Whether the actor (its frame) can revive the target at a position: within
    // the height and horizontal reach, facing it (unless already reviving)
    // and with a raised line of sight that meets no world and no entity but
    // the target.
    bool CheckResuscitation(Tolva_Vector_3 const& rxTarget, unsigned int uTargetGuid, bool bAlreadyResuscitating) const;
    // The revive move's start: nothing while already reviving; facing the
    // actor from the revive target when there is one, else along the facing.
    bool ResuscitateAlly(bool bAlreadyResuscitating, Tolva_Vector_3 const* pxTarget);
    // A corpse can be searched while a body is accessible.
    bool CheckSearchCorpse(Tolva_Vector_3 const&) const { return m_uAccessibleBodyGuid != 999; }
    unsigned int GetAccessibleBodyGuid() const { return m_uAccessibleBodyGuid; }
    bool AreBodyChecksSkipped() const { return (m_uCheckFlags & kuCheckSkipBodies) != 0; }
    float GetAccessibleBodyDistance() const { return m_fAccessibleBodyDistance; }

    // One way to pick up a body: the variant's blueprint and its offset in
    // the body's frame.
    struct PickUpVariant
    {
        unsigned int uBlueprintHash = 0;
        Tolva_Vector_3 xOffset;
    };
    static constexpr unsigned int kuPickUpVariantsType = 0x0E61CBCFu;
    static constexpr unsigned int kuPickUpVariantsBlueprint = 0xF9385C30u;
    static constexpr unsigned int kuPickUpVariantParam = 0xC9ACAB97u;
    static constexpr unsigned int kuOffsetParam = 0x4488FEC4u;   // x; y and z follow
    static constexpr unsigned int kuOffsetRotationParam = 0x46445523u;
    // The variants the blueprints list, in list order (none without them).
    static void ReadPickUpVariants(std::vector<PickUpVariant>& raxOut);
    // A body as the pick-up test sees it.
    struct BodyCandidate
    {
        unsigned int uGuid = 999;
        bool bAIActor = true;
        unsigned int uSearcherGuid = 999;
        bool bThrown = false;            // cleared once its ragdoll sleeps
        bool bRagdollSleeping = true;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        int iPhysicsHandle = -1;         // its controlling body's, else its own (instance handles)
    };
    struct BodyCheckFacts
    {
        bool bSkipBodyChecks = false;    // the check flags' bit 0
        bool bInTraversal = false;
        bool bMelee = false;             // requested or active
        bool bFiring = false;
        std::vector<PickUpVariant> const* paxVariants = nullptr;
    };
    // Keeps the nearest body that can be picked up as the accessible body
    // and fills the ACTIVATION_BODY slot with GrabBody (null body: cleared).
    void CheckBody(BodyCandidate* pxBody, BodyCheckFacts const& rxFacts);
    // A press of an interaction trigger, at this server time.
    void OnInteractionTrigger(float fServerTime) { m_fInteractionTriggerTime = fServerTime; }
    float GetInteractionTriggerTime() const { return m_fInteractionTriggerTime; }
    // Ends the actor's object interaction: while its object-interaction
    // sequence runs, the interact state is written into the actor and, with
    // bCancel, the actor's layers are asked to cancel the sequence.
    static void EndInteraction(ZT_ClientEntity_Actor& rxActor, unsigned int uInteractState, bool bCancel);
    void ClearAccessibleBody()
    {
        m_uAccessibleBodyGuid = 999;
        m_fAccessibleBodyDistance = 1e30f;
    }
    // The body's lying direction: the horizontal part of its second axis,
    // or of its third when the second is vertical, normalised.
    static Tolva_Vector_3 GetBodyLyingDirection(Tolva_Matrix_3x3 const& rxOrientation);
    // Whether a small box reaches the body from the actor, straight or at
    // points 0.3 and 0.6 along its length on either side.
    bool CheckObstaclesToBody(Tolva_Vector_3 const& rxBody, Tolva_Vector_3 const& rxLyingDirection, int iBodyHandle) const;
    // Whether the box swept from one point to the other meets nothing (not
    // dynamic bodies); the squared horizontal distance left to the target
    // and the reached point are written.
    bool CanReachPosition(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxBoxMin,
                          Tolva_Vector_3 const& rxBoxMax, int iIgnoreHandle,
                          float& rfDistanceSquared, Tolva_Vector_3* pxReached) const;

    // An ammunition crate's frame and use bounds (two lateral extents and a
    // depth), its half length and stand-off distance.
    struct CrateFacts
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        float fExtent1 = 0.0f;
        float fExtent2 = 0.0f;
        float fDepth = 0.0f;
        float fHalfLength = 0.0f;
        float fStandOff = 0.0f;
    };
    // Whether the actor may use the crate from where it stands (in front of
    // or behind it within the lateral extents); the use position and
    // direction are written.
    bool CheckCrateUse(CrateFacts const* pxCrate, Tolva_Vector_3& rxDirection, Tolva_Vector_3& rxPosition) const;
    struct SnuffBoxFacts
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xLocalMin;
        Tolva_Vector_3 xLocalMax;
        float fUseDistance = 0.0f;
    };
    bool CheckSnuffBoxUse(SnuffBoxFacts const* pxBox, Tolva_Vector_3& rxDirection, Tolva_Vector_3& rxPosition) const;

    // Whether an AI actor hit by the player has room to go down: ground on
    // both sides along its forward axis and only level static faces (none
    // flagged 0x2000) in the box around it.
    static bool CanAIGoIncapacitated(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxChest, Tolva_Vector_3 const& rxForward);
    static constexpr float kfIncapacitatedLevelNormal = 0.95f;

    // The AI's move requests. The body-control message (0x813B: grab,
    // throw, drop, spare byte, actor guid, body guid) goes reliably from the
    // actor to the body unless the actor's pick-up sequence plays or waits.
    // A revive (not while carrying a body) starts the revive sequence on
    // its layer with an interaction record at the actor's place and facing.
    static constexpr unsigned short kusMsgBodyControl = 0x813B;
    static constexpr unsigned int kuSequenceBodyPickUp = 0x924B824Fu;
    static constexpr unsigned int kuSequenceAIResuscitate = 0x35D2D7C2u;
    static constexpr unsigned int kuLayerAIResuscitate = 0x80020F63u;
    // The actor's move request: only Mount does anything, when the turret
    // exists and the actor uses none: the Mount sequence starts queued with
    // a move-start record at the turret's mount place and facing, the move
    // parameter 0x28243429 and the turret's guid.
    static bool ActorMoveRequest(int eMove, ZT_ClientEntity_Actor* pxActor, unsigned int uTargetGuid);
    static constexpr unsigned int kuMountParameter = 0x28243429u;
    static bool AIMoveRequest(int eMove, ZT_ClientEntity_Actor* pxActor, unsigned int uTargetGuid, Tolva_Vector_3 const* pxPosition,
                              bool bFlag);
    static void PrepareBodyControl(int eMove, unsigned int uActorGuid, unsigned int uBodyGuid, unsigned char (&raucPayload)[12]);
    // The AI's context moves, queued through the brains' queue to the
    // actor's layers (message 230). Leap: a context sequence at the position
    // with the direction and the leap's value, on the leap's sequence layer.
    // LadderOn, LadderOff: a ladder traversal record (the attractor by id,
    // the rung count and rung as its two words, the ladder type) on the
    // traversal layer (the AI's, or the player's for a player actor); while
    // that layer's sequence already runs, the record's stream form goes as
    // message 0x8124 instead. LadderOn enters as LadderEntryOrDefault says;
    // LadderOff needs the client actor (else false) and leaves from its rung
    // at the exit point of its climbing direction (the given position when
    // the ladder is gone). Vault, mantle, climb and drop records carry a
    // server-actor value nothing defines yet: those, and any other move,
    // answer false.
    static constexpr unsigned int kuLeapSequenceValue = 0x355D759Eu;
    static constexpr unsigned int kuMsgAISequenceRequest = 230;
    static constexpr unsigned int kuMsgAISequenceData = 0x8124;
    static constexpr unsigned int kuSequenceStreamSize = 1023;
    static bool AIContextMoveRequest(int eMove, unsigned int uActorGuid, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                     Tolva_Vector_3 const& rxExtra, unsigned int uAttractorId, float fHeight);
    static constexpr unsigned int kuPlayerTraversalLayer = 0x58B19E3Cu;
    static constexpr unsigned int kuAITraversalLayer = 0x659E590Bu;
    // The ladder record of an AI ladder request (the caller owns it); null
    // for LadderOff without the actor, for other moves or without memory.
    static ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder* MakeAILadderRecord(int eMove, ZT_ClientEntity_Actor const* pxActor,
                                                                                  Tolva_Vector_3 const& rxPosition,
                                                                                  Tolva_Vector_3 const& rxDirection, unsigned int uAttractorId);

    // The legs dangle while at least two of three rays ahead (the middle and
    // 0.3 to each side, from the position moved along the vertical axis)
    // meet no world.
    static bool AreLegsDangling(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, int iIgnoreHandle);
    static void UpdateLegsDangling(ZT_ClientEntity_Actor& rxActor);

    // The rescue's pick-up offsets and rotations (radians about y).
    static Tolva_Vector_3 GetIncapacitatedPickupLeftOffsetVec() { return s_xInteractionTuning.xIncapacitatedPickupLeftOffset; }
    static Tolva_Vector_3 GetIncapacitatedPickupRightOffsetVec() { return s_xInteractionTuning.xIncapacitatedPickupRightOffset; }
    static Tolva_Vector_3 GetIncapacitatedPickupLeftOffsetRotation()
    {
        return Tolva_Vector_3(0.0f, s_xInteractionTuning.fIncapacitatedPickupLeftOffsetRotation * 0.017453292f, 0.0f);
    }
    static Tolva_Vector_3 GetIncapacitatedPickupRightOffsetRotation()
    {
        return Tolva_Vector_3(0.0f, s_xInteractionTuning.fIncapacitatedPickupRightOffsetRotation * 0.017453292f, 0.0f);
    }

    static constexpr unsigned int kuPlayerStandingBox = 0xD1FC336Fu;
    static constexpr unsigned int kuPlayerCrouchingBox = 0x49FB7D25u;
    static constexpr unsigned int kuProneBox = 0xF159DCE1u;
    static constexpr unsigned int kuAIStandingBox = 0x86294217u;
    static constexpr unsigned int kuAICrouchingBox = 0xF12BBFA1u;
    static constexpr unsigned int kuAIStandTestBox = 0x33E5E679u;
    static constexpr unsigned int kuAIStandRequiredBox = 0x6908B903u;
    static constexpr uint32_t kuStanceGroupsToCollideWith = 0xFFFFF757u;   // every group but 0x8A8

    static constexpr unsigned int kuEmergeBoxBlueprint = 0x91134B55u;
    static constexpr unsigned int kuWindowAimBlueprintA = 0x3653FA97u;
    static constexpr unsigned int kuWindowAimBlueprintB = 0x4FB5DF88u;
    static constexpr uint16_t kusBaseFlagsIgnore = 0x0904;

private:
    // StartMove's object interactions (the interaction sequence, queued,
    // with the move's interact state and blueprint) and the other moves (a
    // context record for the move's own sequence: false without one; true
    // at once while a traversal sequence plays).
    static bool StartInteractionOrContextMove(ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord& rxRecord, ZT_ClientEntity_Actor& rxActor);
    // StartMove's body moves: the body-control message to the actor's body
    // of interest and the aim lowered, unless the pick-up sequence plays or
    // waits; false without a body of interest.
    static bool StartBodyMove(int eMove, ZT_ClientEntity_Actor& rxActor);
    static constexpr unsigned char kuCheckSkipBodies = 1u << 0;
    static constexpr unsigned char kuCheckEmergeValid = 1u << 4;
    static constexpr unsigned char kuCheckMeleeDone = 1u << 2;
    static constexpr unsigned char kuCheckTurretDone = 1u << 1;
    ZT_Actor_MoveTestsHandler_Probes const& Probes() const;
    // True when a best attractor was found (and its results processed).
    bool SearchAttractors(FrameFacts const& rxFacts);
    void ProcessVault(AttractorCallbackData const& rxData, FrameFacts const& rxFacts, Tolva_Vector_3 const& rxNormal);
    void ProcessLadder(AttractorCallbackData const& rxData, FrameFacts const& rxFacts, Tolva_Vector_3 const& rxNormal);
    void ProcessLedge(AttractorCallbackData const& rxData, FrameFacts const& rxFacts, Tolva_Vector_3 const& rxNormal);
    // Moving while hanging or on a ladder: onto a ladder beside the ledge,
    // off the ladder at its top or bottom, or onto a ledge beside it
    // (ACTIVATION_AUTOMATIC).
    void UpdateAdjacentTransitions(FrameFacts const& rxFacts);
    void UpdateLadderTransitions(FrameFacts const& rxFacts, Tolva_Attractor_Compiled const& rxLadder, float fSideways);
    static void StepTraversalEntry(TraversalFacts const& rxFacts, TraversalStep& rxStep);
    static void StepTraversalHanging(TraversalFacts const& rxFacts, TraversalStep& rxStep);
    // Facing into a ledge from in front of it: the mantle and the climb.
    void ProcessLedgeClimb(AttractorCallbackData const& rxData, FrameFacts const& rxFacts, Tolva_Vector_3 const& rxNormal, float fHeight);

    // The melee search's steps: the origin the attacker strikes from (false
    // when a ladder gives none), whether the sweep towards the victim along
    // the direction is clear, and the ACTIVATION_MELEE slot for the victim.
    bool MeleeOrigin(MeleeAttacker const& rxAttacker, Tolva_Vector_3& rxOrigin) const;
    bool IsMeleeWayClear(MeleeVictim const& rxVictim, Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection, bool bOverCover) const;
    void FillMeleeSlot(MeleeAttacker const& rxAttacker, MeleeVictim const& rxVictim, Tolva_Vector_3 const& rxOrigin,
                       Tolva_Vector_3 const& rxDirection, bool bCorner, bool bOverCover, bool bHanging);

    ZT_ClientEntity_Actor* m_pxOwner = nullptr;
    Tolva_Attractor_Compiled const* m_pxCurrentAttractor = nullptr;
    int m_eLastStartedMove = MOVE_NONE;
    bool m_bIncapacitated = false;
    Slot m_axSlots[ACTIVATION_COUNT];
    CoverResult m_xPendingCover;
    bool m_bCoverPending = false;
    ActorFrame m_xFrame;
    uint16_t m_usExtraFaceFlags = 0;
    Tolva_Vector_3 m_xProbeDirection{0.0f, 0.0f, 1.0f};
    Tolva_Matrix_3x3 m_xProbeOrientation;
    Tolva_Vector_3 m_xCoverNormal;
    unsigned char m_uCheckFlags = 0;
    Tolva_Vector_3 m_xEmergePosition{999.0f, 999.0f, 999.0f};
    float m_fMeleeWindowDistance = 0.0f;
    MeleeAttacker m_xMeleeAttacker;
    std::vector<MeleeVictim> m_axMeleeVictims;
    std::vector<TurretCandidate> m_axTurretCandidates;

    FallingBackstop m_xFallingBackstop;
    unsigned int m_uAccessibleBodyGuid = 999;
    float m_fAccessibleBodyDistance = 1e30f;
    float m_fInteractionTriggerTime = 0.0f;

    static Tuning s_xTuning;
    static MeleeTuning s_xMeleeTuning;
    static InteractionTuning s_xInteractionTuning;
};
