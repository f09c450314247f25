/*
 * Reads and writes an actor's save record as an untagged run of fields, so both sides must agree
 * on order, width and the conditions under which a field is present. ReadHead takes and checks the
 * version; ReadBody is then given that number and runs section readers in layout order, stopping
 * at the first failure. What an older record lacks is left as it stands or given a fixed value,
 * and what is no longer kept is skipped. Flags read early, above all bClientData, decide whether
 * later blocks exist. WriteBody produces the newest layout, so changing it needs a new version
 * number and matching gates in the readers.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_OldInventory_ReadSkipper.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Actor_SaveRecord_Local
{
namespace
{
// A field held from version uFrom on: read when the record has it.
template <class T>
bool ReadFrom(Tolva_RecordReader& rxIn, unsigned int v, unsigned int uFrom, T& rxValue)
{
    // For an older record this succeeds without consuming a byte and leaves rxValue as it was, so
    // the target must already hold a usable value. With uFrom 58, version 57 passes straight
    // through and version 58 reads.
    return v < uFrom || rxIn.Read(rxValue);
}
bool ReadBoolFrom(Tolva_RecordReader& rxIn, unsigned int v, unsigned int uFrom, bool& rbValue)
{
    return v < uFrom || rxIn.ReadBool(rbValue);
}
// Bools one byte each: any non-zero byte is true (never loaded as a bool).
template <unsigned int N>
bool ReadBoolsFrom(Tolva_RecordReader& rxIn, unsigned int v, unsigned int uFrom, bool (&abValues)[N])
{
    for (bool& rbValue : abValues)
        if (!ReadBoolFrom(rxIn, v, uFrom, rbValue))
            return false;
    return true;
}
bool SkipIn(Tolva_RecordReader& rxIn, unsigned int v, unsigned int uFirst, unsigned int uLast, unsigned int uBytes)
{
    // Both ends of the range are inclusive, and outside it the stream does not move. This steps
    // over data that some versions stored and that has no member here.
    return v < uFirst || v > uLast || rxIn.Skip(uBytes);
}

// A signed stored value clamped to [-1, iMax], kept in 6 bits (-1 is 63).
unsigned int ToVehicleField(int iValue, int iMax)
{
    // With iMax 13, a stored 20 becomes 13 and a stored -5 becomes -1; the mask then turns -1 into
    // 63, while 0 to 13 pass unchanged.
    int const iClamped = iValue < -1 ? -1 : iValue > iMax ? iMax : iValue;
    return static_cast<unsigned int>(iClamped) & 63u;
}
// The inverse of ToVehicleField, used by the writer: the field for none goes back to -1, so the
// record holds plain signed integers and not the 6-bit form.
int FromVehicleField(unsigned int uField) { return uField == ZT_Actor_SaveRecord::kuNoVehicleField ? -1 : static_cast<int>(uField); }

constexpr int kiMaxVehicleType = 13;
constexpr int kiMaxPassengerSeat = 9;
// Far more than any record held; keeps the byte count of the skip in range.
constexpr unsigned int kuMaxObsoleteWords = 0x00FFFFFFu;

// Idle, walk, run or sprint.
bool MovementSpeedIsKnown(int iSpeed) { return iSpeed >= 0 && iSpeed <= 3; }
// An aim as the actor's setter holds it: every component within [-1, 1]
// (so finite).
bool IsHeldAim(Tolva_Vector_3 const& rxAim) { return std::fabs(rxAim.x) <= 1.0f && std::fabs(rxAim.y) <= 1.0f && std::fabs(rxAim.z) <= 1.0f; }
// A movement direction as the actor's setters leave it: of unit length (to
// a thousandth) or of none.
bool IsHeldMovementDirection(Tolva_Vector_3 const& rxDirection)
{
    // The lower branch accepts an exact zero only: a short vector such as (0.1, 0, 0), with square
    // 0.01, is refused. NaN fails every comparison and is refused too.
    float const fSquare = rxDirection.x * rxDirection.x + rxDirection.y * rxDirection.y + rxDirection.z * rxDirection.z;
    return (fSquare >= 0.998f && fSquare <= 1.002f) || fSquare == 0.0f;
}
// A facing as a body's pose holds it: finite, its columns of unit length and
// square to each other (to a thousandth).
bool IsFacing(Tolva_Matrix_3x3 const& rxOrientation)
{
    if (!Tolva_IsFinite(rxOrientation))
        return false;
    // Comparing each column with the next, wrapping from 2 to 0, covers all three pairs. The tests
    // are written as negated ranges so that a NaN from the sums counts as a failure.
    for (int i = 0; i < 3; ++i)
    {
        Tolva_Vector_3 const xColumn = rxOrientation.GetColumn(i), xNext = rxOrientation.GetColumn((i + 1) % 3);
        float const fSquare = xColumn.x * xColumn.x + xColumn.y * xColumn.y + xColumn.z * xColumn.z;
        float const fDot = xColumn.x * xNext.x + xColumn.y * xNext.y + xColumn.z * xNext.z;
        if (!(fSquare >= 0.998f && fSquare <= 1.002f) || !(std::fabs(fDot) <= 1e-3f))
            return false;
    }
    return true;
}

// A body rig's direction: every component within [-1, 1] (a rotated unit
// vector's to a rounding: 1e-3), so finite.
bool IsRigDirection(Tolva_Vector_3 const& rxDirection)
{
    return std::fabs(rxDirection.x) <= 1.001f && std::fabs(rxDirection.y) <= 1.001f && std::fabs(rxDirection.z) <= 1.001f;
}
// A body rig's angle: finite and within two turns either way.
bool IsRigAngle(float fAngle) { return std::fabs(fAngle) <= 4.0f * 3.14159265f; }
// A body rig's time: finite and within a minute either way.
bool IsRigTime(float fTime) { return std::fabs(fTime) <= 60.0f; }
// Held left or right, free, or flipping to the left or the right.
bool IsRigYawState(int iState) { return iState == 0 || iState == 1 || iState == 2 || iState == 4 || iState == 5; }
// A smoothing's time run within its duration, which is within a minute.
bool IsSmoothingTime(float fElapsed, float fDuration) { return fDuration >= 0.0f && fDuration <= 60.0f && fElapsed >= 0.0f && fElapsed <= fDuration; }
// Reads in the order WriteLate writes: start, target, current, elapsed, duration. The checks come
// after the reads in the same && chain, so they see only values that were really read.
bool ReadTurning(Tolva_RecordReader& rxIn, ZT_BodyRig_State::Turning& rxOut)
{
    return rxIn.Read(rxOut.xStart) && rxIn.Read(rxOut.xTarget) && rxIn.Read(rxOut.xCurrent) && rxIn.Read(rxOut.fElapsed) &&
           rxIn.Read(rxOut.fDuration) && IsRigDirection(rxOut.xStart) && IsRigDirection(rxOut.xTarget) && IsRigDirection(rxOut.xCurrent) &&
           IsSmoothingTime(rxOut.fElapsed, rxOut.fDuration);
}
// A place or a velocity of a pose: finite and within 1e6.
bool IsPoseVector(Tolva_Vector_3 const& rxValue)
{
    return Tolva_RecordValues::IsVectorWithin(rxValue, 1e6f);
}
void WriteFlagByte(Tolva_Chunk_Stream& rxStream, bool b) { rxStream << static_cast<unsigned char>(b ? 1 : 0); }
// An interpolator's ring within the record's limits (the interpolator
// checks that it is its own kind as it takes it up).
bool IsRingHeld(Tolva_PosAndOriInterpolator_State const& x)
{
    // The count is bounded before it is cast to int and used as the loop limit over axSamples.
    // With 8 entries iNewest may run from -2 to 7; the negative values are accepted as states
    // without a sample index.
    if (x.uTotalEntries < 2 || x.uTotalEntries > Tolva_PosAndOriInterpolator_State::kuMaxEntries || x.iNewest < -2 ||
        x.iNewest >= static_cast<int>(x.uTotalEntries))
        return false;
    for (unsigned int u = 0; u < x.uTotalEntries; ++u)
    {
        // Every entry is checked, not just those up to iNewest, so unused entries also need a unit
        // quaternion and values in range. The velocity counts only for a spline ring, because
        // otherwise it is not stored.
        Tolva_PosAndOriInterpolator_State::Sample const& rxSample = x.axSamples[u];
        if (!IsPoseVector(rxSample.xPosition) || !Tolva_RecordValues::IsUnitDirection(rxSample.xOrientation, 2e-3f) ||
            !Tolva_RecordValues::IsTimeWithin(rxSample.fTime, -1e7f, 1e7f) || (x.bSpline && !IsPoseVector(rxSample.xVelocity)))
            return false;
    }
    return true;
}
// Checks no more than the count, which it needs before indexing axSamples. The sample values are
// judged afterwards by IsRingHeld, through IsShownPoseHeld, so a ring from here must not be used
// before that.
bool ReadRing(Tolva_RecordReader& rxIn, Tolva_PosAndOriInterpolator_State& x)
{
    if (!rxIn.Read(x.uTotalEntries) || !rxIn.ReadFlag(x.bSpline) || !rxIn.Read(x.iNewest) || !rxIn.ReadFlag(x.bWrapped) ||
        x.uTotalEntries < 2 || x.uTotalEntries > Tolva_PosAndOriInterpolator_State::kuMaxEntries)
        return false;
    for (unsigned int u = 0; u < x.uTotalEntries; ++u)
    {
        Tolva_PosAndOriInterpolator_State::Sample& rxSample = x.axSamples[u];
        Tolva_Quat& rxQuat = rxSample.xOrientation;
        if (!rxIn.Read(rxSample.xPosition) || !rxIn.Read(rxQuat.x) || !rxIn.Read(rxQuat.y) || !rxIn.Read(rxQuat.z) || !rxIn.Read(rxQuat.w) ||
            !rxIn.Read(rxSample.fTime) || (x.bSpline && !rxIn.Read(rxSample.xVelocity)))
            return false;
    }
    return true;
}
// Mirrors ReadRing. The spline flag has to come before the samples because it decides whether each
// one carries a velocity, and the quaternion goes out by component as x, y, z, w.
void WriteRing(Tolva_Chunk_Stream& rxStream, Tolva_PosAndOriInterpolator_State const& x)
{
    rxStream << x.uTotalEntries;
    WriteFlagByte(rxStream, x.bSpline);
    rxStream << x.iNewest;
    WriteFlagByte(rxStream, x.bWrapped);
    for (unsigned int u = 0; u < x.uTotalEntries; ++u)
    {
        Tolva_PosAndOriInterpolator_State::Sample const& rxSample = x.axSamples[u];
        rxStream << rxSample.xPosition << rxSample.xOrientation.x << rxSample.xOrientation.y << rxSample.xOrientation.z
                 << rxSample.xOrientation.w << rxSample.fTime;
        if (x.bSpline)
            rxStream << rxSample.xVelocity;
    }
}
bool ReadHeight(Tolva_RecordReader& rxIn, ZT_BodyRig_State::Height& rxOut)
{
    // Each value is tested as soon as it is read, and the negated comparison also rejects NaN. The
    // limit has the same rounding allowance as IsRigDirection.
    for (float& rfValue : rxOut.afValues)
        if (!rxIn.Read(rfValue) || !(std::fabs(rfValue) <= 1.001f))
            return false;
    return rxIn.Read(rxOut.fElapsed) && rxIn.Read(rxOut.fDuration) && IsSmoothingTime(rxOut.fElapsed, rxOut.fDuration);
}
} // namespace
} // namespace ZT_Actor_SaveRecord_Local

// Must run before ReadBody, since it consumes the version and any head words and leaves the stream
// at the first body field. The guid serves only to name the actor in the console messages.
bool ZT_Actor_SaveRecord::ReadHead(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion, unsigned int uGuid)
{
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(ruVersion))
    {
        Tolva_CommandConsole::Printf("Actor %u: save record cut short\n", uGuid);
        return false;
    }
    // A version outside the range is refused before anything else is read, because the layout that
    // follows depends entirely on that number.
    if (ruVersion < kuOldestVersion || ruVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Actor %u: save record version %u is not one of %u to %u, not read\n", uGuid, ruVersion, kuOldestVersion,
                                     kuVersion);
        return false;
    }
    using namespace ZT_Actor_SaveRecord_Local;
    // The two skips add up: version 75 drops 12 bytes, versions 76 and 77 drop 16, and other
    // versions drop none.
    bool const bOk = SkipIn(xIn, ruVersion, 75, 77, 12) && SkipIn(xIn, ruVersion, 76, 77, 4);
    if (!bOk)
        Tolva_CommandConsole::Printf("Actor %u: save record (version %u) cut short\n", uGuid, ruVersion);
    return bOk;
}

// Writes the version alone, as the extra head words belong to versions 75 to 77. WriteBody has to
// follow directly.
void ZT_Actor_SaveRecord::WriteHead(Tolva_Chunk_Stream& rxStream) const { rxStream << kuVersion; }

// -------------------------------------------------------------------------
// Reading.

bool ZT_Actor_SaveRecord::ReadBody(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int uGuid)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int const v = uVersion;
    // The order of the calls is the order of the record, and later sections use what earlier ones
    // stored: bClientData from ReadClientData gates the facing, the body rig and the shown pose.
    // Members are filled as the reading goes, so after a false return the object holds a mixture
    // and must not be applied.
    bool const bOk = ReadPlacement(xIn, v) && ReadGuids(xIn, v) && ReadVehicleSeat(xIn, v) && ReadCorpse(xIn, v) && ReadClientData(xIn, v) &&
                     ReadCorpseItems(xIn, v) && ReadLate(xIn, v) && ReadHUDAndTail(xIn, v) && ReadClientHalf(xIn, v) &&
                     ReadPoses(xIn, v);
    if (!bOk)
        Tolva_CommandConsole::Printf("Actor %u: save record (version %u) cut short or damaged, not applied\n", uGuid, uVersion);
    return bOk;
}

bool ZT_Actor_SaveRecord::ReadPlacement(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    if (!rxIn.Read(uFirstFlags) || !rxIn.Read(uPlayerInfoGuid) || !rxIn.Read(uExtCtrlRequests) || !rxIn.ReadBool(bHiddenFromAITargeting) ||
        !rxIn.Read(xRestingPosition) || !rxIn.Read(xRestingOrientation))
        return false;
    // The float stands ahead of the two positions in the stream although it joined one version
    // later. A version 45 record therefore holds the positions alone, and sorting these reads by
    // version number would break the newer layouts.
    if (!ReadFrom(rxIn, v, 46, fRescueKeptFloat) || !ReadFrom(rxIn, v, 45, xRescuePositionLeft) || !ReadFrom(rxIn, v, 45, xRescuePositionRight))
        return false;
    // Versions 42 to 82 have unused bytes on both sides of the light scale: 20 before it and 4
    // after it.
    if (!SkipIn(rxIn, v, 42, 82, 20) || !rxIn.Read(fLightScaleFactor) || !SkipIn(rxIn, v, 42, 82, 4))
        return false;
    if (v <= 53)
    {
        // The earlier inventory layouts: one record, a bool, and when it is
        // set a second record.
        bool bSecond = false;
        // The old inventories are not converted, but they must be walked through exactly, because
        // their length is found only by parsing them and the squad guid follows directly.
        if (!ZT_OldInventory_ReadSkipper::SkipZT2_InventorySystem(rxIn) || !rxIn.ReadBool(bSecond))
            return false;
        if (bSecond && !ZT_OldInventory_ReadSkipper::SkipZT3_InventorySystem(rxIn))
            return false;
    }
    return true;
}

bool ZT_Actor_SaveRecord::ReadGuids(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    if (!rxIn.Read(uSquadGuid) || !rxIn.Read(uAIControlGamesceneNodeGuid) || !ReadFrom(rxIn, v, 58, uLastInteractionContainerGuid) ||
        !ReadFrom(rxIn, v, 54, uKeptWordA) || !ReadFrom(rxIn, v, 64, uBoobyTrapGuid))
        return false;
    if (v <= 53 && !ZT_OldInventory_ReadSkipper::SkipZT3_Loadout(rxIn))
        return false;
    // ReadFrom leaves a missing field alone, so the state is cleared here; otherwise a record
    // object used before would keep its earlier traversal state for versions below 53.
    if (v < 53)
        uObstacleTraversalState = 0;
    return rxIn.Read(uStance) && ReadFrom(rxIn, v, 53, uObstacleTraversalState) && ReadFrom(rxIn, v, 53, uAttractorTypeHash) &&
           rxIn.Read(uTurretGuid) && rxIn.Read(uVehicleGuid) && rxIn.Read(uDismountingVehicleGuid) && rxIn.Read(uSpawnerGuid) &&
           ReadFrom(rxIn, v, 44, afDressingTimers) && ReadFrom(rxIn, v, 52, uBehaviourDressingAnimation) &&
           ReadFrom(rxIn, v, 65, fDressingParameter);
}

bool ZT_Actor_SaveRecord::ReadVehicleSeat(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    if (v >= 56)
    {
        int iType = -1, iSeat = -1;
        if (!rxIn.Read(iType) || !rxIn.Read(iSeat))
            return false;
        // The signed values are clamped here and not refused, so an out-of-range type or seat does
        // not make the whole record fail.
        uVehicleType = ToVehicleField(iType, kiMaxVehicleType);
        uPassengerSeat = ToVehicleField(iSeat, kiMaxPassengerSeat);
        return true;
    }
    // Older records keep the packed 16 bits: type in bits 0-5, seat in 6-11.
    unsigned int uPacked = 0;
    if (!rxIn.Read(uPacked))
        return false;
    unsigned int uType = uPacked & 63u;
    unsigned int uSeat = (uPacked >> 6) & 63u;
    if (v == 55)
    {
        // Version 55 stored each field plus one, with 0 for none. A packed 196 has type field 4
        // and seat field 3, giving type 3 and seat 2; a field of 0 wraps to 63, which stands for
        // none.
        uType = (uType - 1u) & 63u;
        uSeat = (uSeat - 1u) & 63u;
    }
    else
    {
        // Before version 55 the fields were stored without the offset, and here types above 5 and
        // seats from 8 up are taken as none.
        if (uType > 5)
            uType = kuNoVehicleField;
        if (uSeat >= 8)
            uSeat = kuNoVehicleField;
    }
    // Held to the ranges a newer record is clamped to, so that a record
    // read and written again reads back the same.
    uVehicleType = uType == kuNoVehicleField ? uType : ToVehicleField(static_cast<int>(uType), kiMaxVehicleType);
    // The value for none has to bypass the clamp: 63 given to ToVehicleField would come back as 9
    // and turn an empty seat into a real one.
    uPassengerSeat = uSeat == kuNoVehicleField ? uSeat : ToVehicleField(static_cast<int>(uSeat), kiMaxPassengerSeat);
    return true;
}

bool ZT_Actor_SaveRecord::ReadCorpse(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    if (!ReadFrom(rxIn, v, 47, uDesignerFlags))
        return false;
    // Keeps the low five bits, as WriteBody does, so higher bits in a record are dropped on
    // loading. For versions below 47 the mask works on the value the member already had.
    uDesignerFlags &= 0x1Fu;
    return rxIn.ReadBool(abCorpseBools[0]) && rxIn.ReadBool(abCorpseBools[1]) && rxIn.Read(uCarriedBodyGuid) && rxIn.Read(uCarrierGuid) &&
           ReadFrom(rxIn, v, 51, fAIFloatA) && rxIn.Read(uIgnoredBodyGuid) && rxIn.Read(aiKeptIndices);
}

bool ZT_Actor_SaveRecord::ReadClientData(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    // The optional parts are cleared first, so a record without client data, or one older than the
    // layer states, cannot show parts left from an earlier read.
    bMoveData = false;
    aucMoveData.clear();
    bAnimSaveData = false;
    bLayerStates = false;
    xLayerStates.Reset();
    if (!rxIn.ReadBool(bClientData))
        return false;
    // Even without client data, versions 42 to 47 have two bytes here that must be stepped over to
    // reach the corpse fields.
    if (!bClientData)
        return SkipIn(rxIn, v, 42, 47, 2);
    if (!rxIn.Read(auAppearanceWords) || !SkipIn(rxIn, v, 31, 64, 4) || !rxIn.ReadBool(bMoveData))
        return false;
    if (bMoveData && !ReadMoveData(rxIn))
        return false;
    if (!rxIn.ReadBool(bAnimSaveData))
        return false;
    // The animation records read the stream themselves; this reader then
    // takes the stream's position again (still bounded by the chunk's end).
    if (bAnimSaveData && !xAnimSaveData.ReadFromChunkStream(rxIn.GetStream()))
        return false;
    rxIn.Resynchronise();
    // Layer states begin with version 90. The reader's own status is returned because
    // Resynchronise reports nothing to the caller directly.
    if (v < 90)
        return rxIn.IsOk();
    if (!rxIn.ReadBool(bLayerStates))
        return false;
    if (bLayerStates && !xLayerStates.ReadFromChunkStream(rxIn.GetStream()))
        return false;
    // Needed for the same reason as after the animation data: the layer states moved the stream
    // themselves, and the corpse items must be read from where they stopped.
    rxIn.Resynchronise();
    return rxIn.IsOk();
}

bool ZT_Actor_SaveRecord::ReadMoveData(Tolva_RecordReader& rxIn)
{
    unsigned int uLength = 0;
    // The length is checked against both the fixed limit and the bytes left in the chunk before
    // the buffer is resized, so a damaged length cannot cause a large allocation.
    if (!rxIn.Read(uLength) || uLength > kuMaxMoveDataBytes || !rxIn.HasRoomFor(uLength, 1))
        return false;
    aucMoveData.resize(uLength);
    // A length of 0 is valid and gives an empty buffer. It returns early, as data() of an empty
    // vector may be null.
    return uLength == 0 || rxIn.ReadBytes(aucMoveData.data(), uLength);
}

bool ZT_Actor_SaveRecord::ReadCorpseItems(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    if (!ReadBoolFrom(rxIn, v, 43, bInAirlock) || !ReadBoolFrom(rxIn, v, 48, abMirroredAB[0]) || !ReadBoolFrom(rxIn, v, 71, abMirroredAB[1]) || !SkipIn(rxIn, v, 50, 62, 13))
        return false;
    if (!ReadFrom(rxIn, v, 59, afCorpseSearchProgress) || !ReadFrom(rxIn, v, 59, uCorpseItemCount))
        return false;
    // The count is tested before it indexes axCorpseItems. The room check, 12 bytes an item for
    // hash, time and quantity, applies only from version 59, since older records hold no items at
    // all.
    if (uCorpseItemCount > kuMaxCorpseItems || (v >= 59 && !rxIn.HasRoomFor(uCorpseItemCount, 12)))
        return false;
    for (unsigned int u = 0; u < uCorpseItemCount; ++u)
    {
        // Each entry goes back to its defaults first; for records older than version 59 that is
        // all that happens to it.
        axCorpseItems[u] = CorpseItem();
        if (v >= 59 && !(rxIn.Read(axCorpseItems[u].uItemHash) && rxIn.Read(axCorpseItems[u].fRevealTime) && rxIn.Read(axCorpseItems[u].uQuantity)))
            return false;
    }
    if (v >= 60 && v <= 68)
    {
        unsigned int uObsolete = 0;
        // Versions 60 to 68 carry 12 unused bytes, then a count and that many 4-byte words. The
        // limit on the count comes before the multiplication: 0x00FFFFFF words make 0x03FFFFFC
        // bytes, which still fits in 32 bits.
        if (!rxIn.Skip(12) || !rxIn.Read(uObsolete) || uObsolete > kuMaxObsoleteWords || !rxIn.HasRoomFor(uObsolete, 4) || !rxIn.Skip(uObsolete * 4u))
            return false;
    }
    if (v < 61)
        iSkinIndex = 0;
    return ReadFrom(rxIn, v, 61, iSkinIndex);
}

bool ZT_Actor_SaveRecord::ReadLate(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    // The gates do not rise steadily, since bKnockOutPending, from version 89, stands before
    // bAIIncapacitated, from 77. The sequence is the stream layout and has to match WriteLate.
    return ReadFrom(rxIn, v, 62, iHeadLookState) && ReadFrom(rxIn, v, 62, xHeadLookDirection) && SkipIn(rxIn, v, 67, 87, 4) &&
           ReadFrom(rxIn, v, 67, uPerkExtraHealthRestores) && ReadFrom(rxIn, v, 67, afPerkFloats) && ReadFrom(rxIn, v, 68, ucPerkByte) &&
           ReadFrom(rxIn, v, 70, fCorpseSearchModifier) && ReadFrom(rxIn, v, 72, uLockSpaceLockHandle) &&
           ReadBoolFrom(rxIn, v, 72, bNavigationLock) && ReadBoolFrom(rxIn, v, 73, bWaypointWeightsModified) &&
           ReadBoolFrom(rxIn, v, 89, bKnockOutPending) && ReadBoolFrom(rxIn, v, 77, bAIIncapacitated);
}

bool ZT_Actor_SaveRecord::ReadHUDAndTail(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    if (v < 74)
        bHUDState = false;
    else if (!rxIn.ReadBool(bHUDState))
        return false;
    if (bHUDState)
    {
        // The version from which each HUD flag is stored, by index. A version 80 record with HUD
        // state holds the first three, version 81 holds four, and version 84 holds all five.
        static constexpr unsigned int kauFrom[kuHUDStatics] = {74, 74, 80, 81, 84};
        for (unsigned int u = 0; u < kuHUDStatics; ++u)
            if (!ReadBoolFrom(rxIn, v, kauFrom[u], abHUDStatics[u]))
                return false;
    }
    uRepairingVehicleGuid = kuNoGuid;
    // Where the seed and the vehicle guid start depends on the HUD state. A version 79 record
    // without it holds both; with it, it holds neither, and they begin at version 80. Using one
    // gate for both cases would shift every later field.
    return ReadFrom(rxIn, v, bHUDState ? 80u : 78u, uSkinRandomSeed) && ReadFrom(rxIn, v, bHUDState ? 80u : 79u, uRepairingVehicleGuid) &&
           ReadFrom(rxIn, v, 82, fKeptFloatC) && ReadBoolFrom(rxIn, v, 85, bDressingSequencePending) &&
           ReadBoolsFrom(rxIn, v, 86, abMirroredCDEF) && ReadFrom(rxIn, v, 86, iKeptIntD) && ReadFrom(rxIn, v, 86, uKeptGuidE) &&
           ReadFrom(rxIn, v, 87, fHeartRate) && ReadFrom(rxIn, v, 91, iMovementSpeed) && MovementSpeedIsKnown(iMovementSpeed) &&
           ReadDirections(rxIn, v);
}

bool ZT_Actor_SaveRecord::ReadDirections(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    // The blocks called below start at versions 93 to 96, so leaving here for anything under 92
    // skips no stored data. A new block added to this chain needs a gate of 92 or higher.
    if (v < 92)
        return true;
    return rxIn.Read(xAimDirection) && rxIn.Read(xMovementDirection) && IsHeldAim(xAimDirection) &&
           IsHeldMovementDirection(xMovementDirection) && ReadClientFacing(rxIn, v) && ReadWeaponsDropped(rxIn, v) &&
           ReadBodyGivenUp(rxIn, v) && ReadBodyRig(rxIn, v);
}

bool ZT_Actor_SaveRecord::ReadClientFacing(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    bClientFacing = false;
    if (v < 93 || !bClientData)
        return true;
    // All three values are read before they are judged, and bClientFacing is raised only once they
    // pass. The camera direction may be zero or of unit length, while the aim need only stay
    // within its component limits.
    if (!rxIn.Read(xClientOrientation) || !rxIn.Read(xClientAimDirection) || !rxIn.Read(xClientCameraDirection) ||
        !IsFacing(xClientOrientation) || !IsHeldAim(xClientAimDirection) || !IsHeldMovementDirection(xClientCameraDirection))
        return false;
    bClientFacing = true;
    return true;
}

bool ZT_Actor_SaveRecord::ReadWeaponsDropped(Tolva_RecordReader& rxIn, unsigned int v)
{
    if (v < 94)
        return true;
    unsigned char ucDropped = 0;
    // The byte is read raw and anything but 0 or 1 fails the record, which is stricter than the
    // any-non-zero rule of the older bools. A value such as 7 here means the stream is damaged or
    // out of step.
    if (!rxIn.Read(ucDropped) || ucDropped > 1)
        return false;
    bWeaponsDropped = ucDropped != 0;
    return true;
}

bool ZT_Actor_SaveRecord::ReadBodyGivenUp(Tolva_RecordReader& rxIn, unsigned int v)
{
    bBodyGivenUp = false;
    if (v < 95)
        return true;
    unsigned char ucGivenUp = 0;
    if (!rxIn.Read(ucGivenUp) || ucGivenUp > 1)
        return false;
    bBodyGivenUp = ucGivenUp != 0;
    return true;
}

bool ZT_Actor_SaveRecord::ReadBodyRig(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    bBodyRig = false;
    // The byte for a held rig exists only alongside client data, so this test has to agree with
    // the early return in WriteLate.
    if (v < 96 || !bClientData)
        return true;
    unsigned char ucHeld = 0;
    if (!rxIn.Read(ucHeld) || ucHeld > 1)
        return false;
    if (!ucHeld)
        return true;
    // Everything is read into a local state and copied to xBodyRig after the last check, so a
    // damaged rig leaves the member as it was.
    ZT_BodyRig_State x;
    unsigned char ucSmoothed = 0;
    // The aim's height smoothing lies between the aim's and the head's turning. WriteLate follows
    // the same order.
    bool const bRead = rxIn.Read(x.fApparentAimYaw) && rxIn.Read(x.fApparentAimPitch) && rxIn.Read(x.fHeadYaw) && rxIn.Read(x.fHeadPitch) &&
                       rxIn.Read(x.fFlipTimer) && rxIn.Read(x.iYawState) && rxIn.Read(x.xDesiredAim) && rxIn.Read(x.xCurrentAim) &&
                       rxIn.Read(x.xHeadDirection) && rxIn.Read(x.xOrientation) && rxIn.Read(ucSmoothed) && ReadTurning(rxIn, x.xAim) &&
                       ReadHeight(rxIn, x.xAimHeight) && ReadTurning(rxIn, x.xHead);
    bool const bAngles = IsRigAngle(x.fApparentAimYaw) && IsRigAngle(x.fApparentAimPitch) && IsRigAngle(x.fHeadYaw) &&
                         IsRigAngle(x.fHeadPitch) && IsRigTime(x.fFlipTimer);
    if (!bRead || !bAngles || ucSmoothed > 1 || !IsRigYawState(x.iYawState) || !IsRigDirection(x.xDesiredAim) ||
        !IsRigDirection(x.xCurrentAim) || !IsRigDirection(x.xHeadDirection) || !IsFacing(x.xOrientation))
        return false;
    x.bSmoothed = ucSmoothed != 0;
    xBodyRig = x;
    bBodyRig = true;
    return true;
}

// -------------------------------------------------------------------------
// Writing (always the newest version).

void ZT_Actor_SaveRecord::WriteBody(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Actor_SaveRecord_Local;
    // Fields go out without conditions on version and in the order of the section readers. Leaving
    // one out or swapping two would make the reader misread everything behind it.
    rxStream << uFirstFlags << uPlayerInfoGuid << uExtCtrlRequests << bHiddenFromAITargeting << xRestingPosition << xRestingOrientation;
    rxStream << fRescueKeptFloat << xRescuePositionLeft << xRescuePositionRight << fLightScaleFactor;
    rxStream << uSquadGuid << uAIControlGamesceneNodeGuid << uLastInteractionContainerGuid << uKeptWordA << uBoobyTrapGuid;
    rxStream << uStance << uObstacleTraversalState << uAttractorTypeHash << uTurretGuid << uVehicleGuid << uDismountingVehicleGuid
             << uSpawnerGuid;
    rxStream << afDressingTimers[0] << afDressingTimers[1] << uBehaviourDressingAnimation << fDressingParameter;
    rxStream << FromVehicleField(uVehicleType) << FromVehicleField(uPassengerSeat) << (uDesignerFlags & 0x1Fu);
    rxStream << abCorpseBools[0] << abCorpseBools[1] << uCarriedBodyGuid << uCarrierGuid << fAIFloatA << uIgnoredBodyGuid << aiKeptIndices[0]
             << aiKeptIndices[1];
    WriteClientData(rxStream);
    rxStream << bInAirlock << abMirroredAB[0] << abMirroredAB[1] << afCorpseSearchProgress[0] << afCorpseSearchProgress[1];
    // The count is held to the array's limit, both to keep the loop inside axCorpseItems and
    // because ReadCorpseItems refuses a larger one.
    unsigned int const uItems = uCorpseItemCount < kuMaxCorpseItems ? uCorpseItemCount : kuMaxCorpseItems;
    rxStream << uItems;
    for (unsigned int u = 0; u < uItems; ++u)
        rxStream << axCorpseItems[u].uItemHash << axCorpseItems[u].fRevealTime << axCorpseItems[u].uQuantity;
    rxStream << iSkinIndex << iHeadLookState << xHeadLookDirection;
    WriteLate(rxStream);
    WriteClientHalf(rxStream);
    WritePoses(rxStream);
}

void ZT_Actor_SaveRecord::WriteClientData(Tolva_Chunk_Stream& rxStream) const
{
    // bClientData is written first because it tells the reader whether this block, and later the
    // facing, the rig byte and the shown pose, are there.
    rxStream << bClientData;
    if (!bClientData)
        return;
    for (unsigned int uWord : auAppearanceWords)
        rxStream << uWord;
    // A move record longer than the capture stream never leaves the actor.
    bool const bMove = bMoveData && aucMoveData.size() <= kuMaxMoveDataBytes;
    rxStream << bMove;
    if (bMove)
    {
        // The length precedes the bytes, and for an empty record a length of 0 is all that is
        // written, matching ReadMoveData.
        rxStream << static_cast<unsigned int>(aucMoveData.size());
        if (!aucMoveData.empty())
            rxStream.Write(static_cast<unsigned int>(aucMoveData.size()), aucMoveData.data());
    }
    rxStream << bAnimSaveData;
    if (bAnimSaveData)
        xAnimSaveData.WriteToChunkStream(rxStream);
    rxStream << bLayerStates;
    if (bLayerStates)
        xLayerStates.WriteToChunkStream(rxStream);
}

void ZT_Actor_SaveRecord::WriteLate(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << uPerkExtraHealthRestores << afPerkFloats[0] << afPerkFloats[1] << ucPerkByte << fCorpseSearchModifier << uLockSpaceLockHandle
             << bNavigationLock << bWaypointWeightsModified << bKnockOutPending << bAIIncapacitated << bHUDState;
    if (bHUDState)
        for (bool bStatic : abHUDStatics)
            rxStream << bStatic;
    // Unlike in versions 78 and 79, the seed and the vehicle guid follow whether or not the HUD
    // flags were written.
    rxStream << uSkinRandomSeed << uRepairingVehicleGuid << fKeptFloatC << bDressingSequencePending;
    for (bool bMirrored : abMirroredCDEF)
        rxStream << bMirrored;
    rxStream << iKeptIntD << uKeptGuidE << fHeartRate << iMovementSpeed << xAimDirection << xMovementDirection;
    // Written whenever there is client data, without regard to bClientFacing, because the reader
    // expects it then. The three members must hold values that ReadClientFacing accepts, or the
    // whole record is refused on loading.
    if (bClientData)
        rxStream << xClientOrientation << xClientAimDirection << xClientCameraDirection;
    rxStream << bWeaponsDropped << bBodyGivenUp;
    if (!bClientData)
        return;
    rxStream << static_cast<unsigned char>(bBodyRig ? 1 : 0);
    if (!bBodyRig)
        return;
    ZT_BodyRig_State const& x = xBodyRig;
    rxStream << x.fApparentAimYaw << x.fApparentAimPitch << x.fHeadYaw << x.fHeadPitch << x.fFlipTimer << x.iYawState << x.xDesiredAim
             << x.xCurrentAim << x.xHeadDirection << x.xOrientation << static_cast<unsigned char>(x.bSmoothed ? 1 : 0);
    // On the pass for the head, the height values go out before the turning, which yields aim,
    // height, head as ReadBodyRig expects. Reversing the list would break that order.
    for (ZT_BodyRig_State::Turning const* pxTurning : {&x.xAim, &x.xHead})
    {
        if (pxTurning == &x.xHead)
            rxStream << x.xAimHeight.afValues[0] << x.xAimHeight.afValues[1] << x.xAimHeight.afValues[2] << x.xAimHeight.fElapsed
                     << x.xAimHeight.fDuration;
        rxStream << pxTurning->xStart << pxTurning->xTarget << pxTurning->xCurrent << pxTurning->fElapsed << pxTurning->fDuration;
    }
}

// -------------------------------------------------------------------------
// The poses (from version 98): an AI half's shown pose and interpolator
// ring with the client data, then the server half's published pose.

bool ZT_Actor_SaveRecord::IsShownPoseHeld(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                          Tolva_Vector_3 const& rxVelocity, Tolva_PosAndOriInterpolator_State const& rxRing)
{
    using namespace ZT_Actor_SaveRecord_Local;
    // Shared by ReadPoses and WritePoses, so a pose that passes when saved meets the same limits
    // when loaded. Tightening a limit makes existing records fail as a whole.
    return IsPoseVector(rxPosition) && IsFacing(rxOrientation) && IsPoseVector(rxVelocity) && IsRingHeld(rxRing);
}

bool ZT_Actor_SaveRecord::IsPublishedPoseHeld(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                              Tolva_Vector_3 const& rxVelocity)
{
    using namespace ZT_Actor_SaveRecord_Local;
    return IsPoseVector(rxPosition) && IsFacing(rxOrientation) && IsPoseVector(rxVelocity);
}

bool ZT_Actor_SaveRecord::ReadPoses(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_Local;
    bShownPose = false;
    bPublishedPose = false;
    if (v < 98)
        return true;
    bool bShown = false;
    // The shown flag is stored only with client data. Without it no byte is read, bShown stays
    // false, and the published flag comes next.
    if (bClientData && !rxIn.ReadFlag(bShown))
        return false;
    if (bShown)
    {
        // The ring is taken through a local and reaches xShownInterpolator only when the entire
        // pose passes. Position, orientation and velocity are read straight into their members, so
        // they count only while bShownPose is true.
        Tolva_PosAndOriInterpolator_State xRing;
        if (!rxIn.Read(xShownPosition) || !rxIn.Read(xShownOrientation) || !rxIn.Read(xShownVelocity) || !ReadRing(rxIn, xRing) ||
            !IsShownPoseHeld(xShownPosition, xShownOrientation, xShownVelocity, xRing))
            return false;
        xShownInterpolator = xRing;
        bShownPose = true;
    }
    bool bPublished = false;
    if (!rxIn.ReadFlag(bPublished))
        return false;
    if (!bPublished)
        return true;
    if (!rxIn.Read(xPublishedPosition) || !rxIn.Read(xPublishedOrientation) || !rxIn.Read(xPublishedVelocity) ||
        !IsPublishedPoseHeld(xPublishedPosition, xPublishedOrientation, xPublishedVelocity))
        return false;
    bPublishedPose = true;
    return true;
}

void ZT_Actor_SaveRecord::WritePoses(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Actor_SaveRecord_Local;
    // A pose the reader would refuse is held back (none follows).
    if (bClientData)
    {
        // One bad sample in the ring holds back the whole shown pose, at the cost of that pose
        // alone; written as it is, it would make ReadPoses reject the complete record.
        bool const bShown = bShownPose && IsShownPoseHeld(xShownPosition, xShownOrientation, xShownVelocity, xShownInterpolator);
        WriteFlagByte(rxStream, bShown);
        if (bShown)
        {
            rxStream << xShownPosition << xShownOrientation << xShownVelocity;
            WriteRing(rxStream, xShownInterpolator);
        }
    }
    bool const bPublished = bPublishedPose && IsPublishedPoseHeld(xPublishedPosition, xPublishedOrientation, xPublishedVelocity);
    // This flag is written with or without client data, and closes the record when no published
    // pose follows.
    WriteFlagByte(rxStream, bPublished);
    if (bPublished)
        rxStream << xPublishedPosition << xPublishedOrientation << xPublishedVelocity;
}
