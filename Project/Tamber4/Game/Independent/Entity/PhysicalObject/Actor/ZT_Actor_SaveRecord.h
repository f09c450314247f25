#pragma once
// ZT_Actor_SaveRecord: the actor's fields in checkpoints and level saves, as
// one chunk-stream record around the physical object's own record. The
// actor fills a record from itself to write, and reads into a record filled
// with its current (constructed) values, applying it only when the read
// succeeds, so a damaged record changes nothing of the actor's fields.
//
//   ZT_Actor_SaveRecord xRecord = ...from the actor...;
//   xRecord.WriteHead(rxStream);            // the version word
//   ...the physical object's record...
//   xRecord.WriteBody(rxStream);
//
//   unsigned int uVersion = 0;
//   if (!ZT_Actor_SaveRecord::ReadHead(rxStream, uVersion, uGuid)) ...keep the actor as it is...
//   ...the physical object's record...
//   if (xRecord.ReadBody(rxStream, uVersion, uGuid)) ...apply xRecord...
//
// Written at version 98; versions 42 to 98 are read, each field only from
// the version that first held it (older records keep the value the record
// held before the read, except where a field has a stated default below).
// Values are little-endian words, floats, one-byte bools, vectors of three
// floats and 3 by 3 matrices of nine.
//
// Limits the reader holds a record to: at most kuMaxCorpseItems corpse items
// and kuMaxMoveDataBytes bytes of movement data, both within the bytes the
// record has left; an obsolete word list is only skipped within the record.
// Every refusal prints one console line naming the actor's guid.
//
// Threads: whichever thread saves or loads the level (one record at a time).
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig_State.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_State.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator_State.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_Actor_SaveRecord
{
public:
    static constexpr unsigned int kuVersion = 98;
    static constexpr unsigned int kuOldestVersion = 42;
    static constexpr unsigned int kuMaxCorpseItems = 20;
    static constexpr unsigned int kuMaxMoveDataBytes = 1024;
    static constexpr unsigned int kuNoGuid = 999;
    // Vehicle type and passenger seat are 6-bit fields; this is "none".
    static constexpr unsigned int kuNoVehicleField = 63;
    static constexpr unsigned int kuAppearanceWords = 13; // 9, then 4
    static constexpr unsigned int kuHUDStatics = 5;

    struct CorpseItem
    {
        unsigned int uItemHash = 0;
        float fRevealTime = -1.0f; // -1: revealed at the search threshold
        unsigned int uQuantity = 0;
    };

    // The version word; false (console line) when it is missing, outside
    // 42 to 98. Skips the obsolete bytes that stand before the physical
    // object's record in versions 75 to 77.
    static bool ReadHead(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion, unsigned int uGuid);
    void WriteHead(Tolva_Chunk_Stream& rxStream) const;
    // The fields after the physical object's record. False (console line)
    // when the record is cut short or holds a count or length past its
    // limits; the record's fields are then partly read and must not be
    // applied.
    bool ReadBody(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int uGuid);
    void WriteBody(Tolva_Chunk_Stream& rxStream) const;

    // Items in stream order (the player-info guid is 1000 until read).
    unsigned int uFirstFlags = 0;
    unsigned int uPlayerInfoGuid = 1000;
    unsigned int uExtCtrlRequests = 0;
    bool bHiddenFromAITargeting = false;
    Tolva_Vector_3 xRestingPosition;
    Tolva_Matrix_3x3 xRestingOrientation;
    float fRescueKeptFloat = 0.0f;
    Tolva_Vector_3 xRescuePositionLeft;
    Tolva_Vector_3 xRescuePositionRight;
    float fLightScaleFactor = 1.0f;
    unsigned int uSquadGuid = kuNoGuid;
    unsigned int uAIControlGamesceneNodeGuid = kuNoGuid;
    unsigned int uLastInteractionContainerGuid = kuNoGuid;
    unsigned int uKeptWordA = 0;
    unsigned int uBoobyTrapGuid = kuNoGuid;
    unsigned int uStance = 0;
    unsigned int uObstacleTraversalState = 0;  // 0 for records before 53
    unsigned int uAttractorTypeHash = 0;
    unsigned int uTurretGuid = kuNoGuid;
    unsigned int uVehicleGuid = kuNoGuid;
    unsigned int uDismountingVehicleGuid = kuNoGuid;
    unsigned int uSpawnerGuid = kuNoGuid;
    float afDressingTimers[2] = {0.0f, 0.0f};
    unsigned int uBehaviourDressingAnimation = 0;
    float fDressingParameter = 0.0f;
    unsigned int uVehicleType = kuNoVehicleField;    // 6 bits
    unsigned int uPassengerSeat = kuNoVehicleField;  // 6 bits
    unsigned int uDesignerFlags = 0;                 // 5 bits
    bool abCorpseBools[2] = {false, false};
    unsigned int uCarriedBodyGuid = kuNoGuid;
    unsigned int uCarrierGuid = kuNoGuid;
    float fAIFloatA = 0.0f;
    unsigned int uIgnoredBodyGuid = kuNoGuid;
    int aiKeptIndices[2] = {-1, -1};
    bool bClientData = false;
    unsigned int auAppearanceWords[kuAppearanceWords] = {};
    bool bMoveData = false;
    std::vector<unsigned char> aucMoveData;
    bool bAnimSaveData = false;
    Tolva_Animation_Layer_SaveData xAnimSaveData;
    // From 90, with the client data: where the client half's layers stood
    // in their graphs (none before 90).
    bool bLayerStates = false;
    Tolva_Animation_Layer_StateRecord xLayerStates;
    bool bInAirlock = false;
    bool abMirroredAB[2] = {false, false};
    float afCorpseSearchProgress[2] = {0.0f, 0.0f};
    // Before 59 the count stays as it was and the items are reset.
    unsigned int uCorpseItemCount = 0;
    CorpseItem axCorpseItems[kuMaxCorpseItems];
    int iSkinIndex = 0;                              // 0 for records before 61
    int iHeadLookState = 0;
    Tolva_Vector_3 xHeadLookDirection;
    unsigned int uPerkExtraHealthRestores = 0;
    float afPerkFloats[2] = {0.0f, 0.0f};
    unsigned char ucPerkByte = 0;
    float fCorpseSearchModifier = 1.0f;
    unsigned int uLockSpaceLockHandle = 0;
    bool bNavigationLock = false;
    bool bWaypointWeightsModified = false;
    bool bKnockOutPending = false;
    bool bAIIncapacitated = false;
    bool bHUDState = false;
    // Radar visible, in the initial level area, ammunition count shown, in
    // a tutorial section, systemic tutorials disabled.
    bool abHUDStatics[kuHUDStatics] = {};
    unsigned int uSkinRandomSeed = 0;
    unsigned int uRepairingVehicleGuid = kuNoGuid;   // 999 for records that lack it
    float fKeptFloatC = 0.0f;
    bool bDressingSequencePending = false;
    bool abMirroredCDEF[4] = {false, false, false, false};
    int iKeptIntD = 0;
    unsigned int uKeptGuidE = kuNoGuid;
    float fHeartRate = 0.0f;
    // From 91: the movement speed the actor's brain last set (idle 0 to
    // sprint 3; another value refuses the record), which its client half
    // plays from the first frame after a load.
    int iMovementSpeed = 0;
    // From 92: the directions the actor aims and moves in, which its brain
    // turns on from and its client half takes up at once. An aim with a
    // component outside [-1, 1] or not finite, or a movement direction
    // neither of unit length nor of none, refuses the record.
    Tolva_Vector_3 xAimDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xMovementDirection{0.0f, 0.0f, 1.0f};
    // From 93, after them and only with the client data: the client half's
    // own facing, its aim and the look direction its camera gave it (a
    // local player's half turns and aims by itself, and its server half's
    // orientation does not follow it). A facing whose columns are not of
    // unit length and square to each other (to a thousandth) or not finite,
    // an aim as above, or a look direction neither of unit length nor of
    // none, refuses the record. bClientFacing: the record held them.
    bool bClientFacing = false;
    Tolva_Matrix_3x3 xClientOrientation;
    Tolva_Vector_3 xClientAimDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xClientCameraDirection{0.0f, 0.0f, 1.0f};
    // From 94, last: whether a dead actor has dropped its weapons already
    // (a byte of 0 or 1; another refuses the record), so that a body
    // restored after its drop does not drop them again. Older records keep
    // the value the record held before the read.
    bool bWeaponsDropped = false;
    // From 95, last: whether the actor had given its server body up to its
    // client half (a ragdoll, or a body without animation), as a level's
    // record, which holds no body either, never says (a byte of 0 or 1;
    // another refuses the record). Older records read false.
    bool bBodyGivenUp = false;
    // From 96, last and only with the client data: a byte of 0 or 1, whether
    // the client half's body rig's state follows (its smoothing, which its
    // rig made anew by a load goes on from). An angle past two turns either
    // way or not finite, a flip timer past a minute either way, a direction
    // with a component outside [-1.001, 1.001], a facing as above, a yaw
    // state none of the rig's, a smoothing's time run negative or past its
    // duration, a duration negative or past 60 s, or another byte refuses
    // the record. Older records read none.
    bool bBodyRig = false;
    ZT_BodyRig_State xBodyRig;
    // From 97, last and only with the client data: the client half's own
    // stance, the one before it (each 0 to 3), the stance it asked its
    // server half for (0 to 3, 4 for none; another refuses the record) and
    // the time since its stance changed (0 to 1e7 s), which a local half a
    // load builds takes up (its own stance may stand apart from its server
    // half's while its request waits); bClientStance: the record held them.
    bool bClientStance = false;
    unsigned int uClientStance = 2;
    unsigned int uClientPreviousStance = 2;
    unsigned int uClientRequestedStance = 4;
    float fClientStanceTimer = 0.0f;
    // Then a byte of 0 or 1, whether
    // the local player's camera handler's state follows (its blend, look-at
    // aim, collision smoothing and published camera, and the camera in use
    // and the one blended from), which the handler a load resets for the
    // player's half goes on from. A camera type past the thirteen (the one
    // blended from and the reported type may be 13, none), a position or
    // offset past 1e6 m or not finite, a direction or orientation entry
    // outside [-1.001, 1.001], a field of view outside [0, 3.2] (its half
    // outside (0, 1.6]), a near clip outside [0, 1000], a collision radius
    // outside [0, 100], a blend time or duration outside [0, 60 s], a weight
    // or emerge weight outside [0, 1], a smoothed distance neither -1 nor in
    // [0, 1000], an offset blend rate outside [0, 1000], a set the camera's
    // type has not or another byte refuses the record. Older records read
    // none.
    bool bCameraHandler = false;
    ZT_Camera_HandlerState xCameraHandler;
    // From 98, after them and only with the client data: a byte of 0 or 1,
    // whether an AI half's shown pose follows: the place, facing and
    // velocity it showed in the frame it was saved, then its interpolator's
    // ring (its entries, 2 to 16, a byte of 0 or 1 for the spline mode, the
    // newest slot, -2 to the entries less one, a byte of 0 or 1 whether the
    // ring has wrapped, then per slot a place, an orientation's four floats
    // and a time, and in spline mode a velocity), which the half a load
    // builds here shows on from (it follows its server half's published
    // poses two frames behind them). A place or velocity past 1e6 or not
    // finite, a facing as above, an orientation not of unit length (to a
    // thousandth), a time past 1e7 s either way or not finite, or another
    // byte refuses the record. Older records read none.
    bool bShownPose = false;
    Tolva_Vector_3 xShownPosition;
    Tolva_Matrix_3x3 xShownOrientation;
    Tolva_Vector_3 xShownVelocity;
    Tolva_PosAndOriInterpolator_State xShownInterpolator;
    // From 98, last: a byte of 0 or 1, whether the pose the server half last
    // published for its client half follows (its place, facing and
    // velocity; the client half's worker copies it), so a restored half
    // follows the saved one's last pose from the frame after the load. A
    // place or velocity past 1e6 or not finite, a facing as above or
    // another byte refuses the record. Older records read none.
    bool bPublishedPose = false;
    Tolva_Vector_3 xPublishedPosition;
    Tolva_Matrix_3x3 xPublishedOrientation;
    Tolva_Vector_3 xPublishedVelocity;
    // Whether a state (a stance and its request and time) is one the reader
    // takes: a writer holds back one it would refuse, so no save is made
    // that cannot be loaded.
    static bool IsCameraHandlerStateHeld(ZT_Camera_HandlerState const& rxState);
    static bool IsClientStanceHeld(unsigned int uStance, unsigned int uPrevious, unsigned int uRequested, float fTimer);
    // Whether a shown pose with its interpolator's ring, and a published
    // pose, are ones the reader takes.
    static bool IsShownPoseHeld(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity,
                                Tolva_PosAndOriInterpolator_State const& rxRing);
    static bool IsPublishedPoseHeld(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity);

private:
    bool ReadPlacement(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadGuids(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadVehicleSeat(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadCorpse(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadClientData(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadMoveData(Tolva_RecordReader& rxIn);
    bool ReadCorpseItems(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadLate(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadHUDAndTail(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadDirections(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadClientFacing(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadWeaponsDropped(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadBodyGivenUp(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadBodyRig(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadClientHalf(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadPoses(Tolva_RecordReader& rxIn, unsigned int v);
    void WriteClientHalf(Tolva_Chunk_Stream& rxStream) const;
    void WritePoses(Tolva_Chunk_Stream& rxStream) const;
    static void WriteCameraHandlerState(Tolva_Chunk_Stream& rxStream, ZT_Camera_HandlerState const& x);
    void WriteClientData(Tolva_Chunk_Stream& rxStream) const;
    void WriteLate(Tolva_Chunk_Stream& rxStream) const;
};
