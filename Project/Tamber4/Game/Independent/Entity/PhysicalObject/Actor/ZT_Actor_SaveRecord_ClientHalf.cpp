// The actor record's last client-half fields (from version 97, only with the
// client data): the half's own stance, and the local player's camera
// handler as it stood, so the half and the handler a load builds go on from
// them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_RecordValues.h"

#include <cmath>

namespace ZT_Actor_SaveRecord_ClientHalf_Local
{
namespace
{
// Both bounds are inclusive. A NaN fails both comparisons, so it counts as out of range, and the
// range checks below rely on that to refuse it.
bool IsWithin(float f, float fLow, float fHigh) { return f >= fLow && f <= fHigh; }
// A place or an offset: finite and within 1e6 m.
bool IsPlace(Tolva_Vector_3 const& rxAt) { return Tolva_RecordValues::IsVectorWithin(rxAt, 1e6f); }
// A direction: every component within [-1, 1] (to a rounding: 1e-3).
bool IsDirection(Tolva_Vector_3 const& rxDirection)
{
    // Bounds each component on its own, not the length: (1, 1, 0) passes, (1.01, 0, 0) does not. A
    // NaN component fails its comparison.
    return std::fabs(rxDirection.x) <= 1.001f && std::fabs(rxDirection.y) <= 1.001f && std::fabs(rxDirection.z) <= 1.001f;
}
// An orientation: every entry within [-1, 1] (to a rounding).
bool IsOrientation(Tolva_Matrix_3x3 const& rxOrientation)
{
    // The test is written as a negated <= so that a NaN entry is refused; turned round into a
    // plain > it would let NaN through.
    for (int i = 0; i < 9; ++i)
        if (!(std::fabs(rxOrientation[i]) <= 1.001f))
            return false;
    return true;
}
// Fixes a flag at one byte, 0 or 1, whatever the size of a bool; the reading side takes these back
// with ReadFlag.
void WriteFlag(Tolva_Chunk_Stream& rxStream, bool b) { rxStream << static_cast<unsigned char>(b ? 1 : 0); }

// A camera: its pose, then its offsets and its kind's smoothing.
bool ReadCamera(Tolva_RecordReader& rxIn, ZT_Camera_State& x)
{
    // The order here is the stream layout and must match WriteCamera field for field. The chain
    // stops at the first failed read, leaving the rest of x unread, so x is usable only on true.
    // Ranges are not looked at here; IsCameraHeld does that afterwards.
    return rxIn.Read(x.xPosition) && rxIn.Read(x.xDirection) && rxIn.Read(x.xOrientation) && rxIn.Read(x.fFOV) && rxIn.Read(x.fNearClip) &&
           rxIn.Read(x.fCollisionRadius) && rxIn.Read(x.xCollisionPoint) && rxIn.Read(x.xListenerPosition) &&
           rxIn.Read(x.xListenerOrientation) && rxIn.ReadFlag(x.bJustBegun) && rxIn.Read(x.xPivot) && rxIn.Read(x.xPivotOffset) &&
           rxIn.Read(x.xCameraOffset) && rxIn.Read(x.xCollisionOffset) && rxIn.Read(x.fOffsetBlendRate) && rxIn.Read(x.xLaggedPivot) &&
           rxIn.Read(x.xLaggedPivotOffset) && rxIn.Read(x.xEmergePosition) && rxIn.Read(x.fEmergeWeight) && rxIn.ReadFlag(x.abEmerging[0]) &&
           rxIn.ReadFlag(x.abEmerging[1]) && rxIn.Read(x.uLastSet);
}

// A camera of the type within its ranges (a set the type has not is out).
bool IsCameraHeld(ZT_Camera_State const& x, unsigned int uType)
{
    // The number of sets limits uLastSet: with two sets 0 and 1 pass and 2 fails, while a type
    // without sets accepts only 0.
    unsigned int const uSets = ZT_Camera_SetCountOf(uType);
    return IsPlace(x.xPosition) && IsDirection(x.xDirection) && IsOrientation(x.xOrientation) && IsWithin(x.fFOV, 0.0f, 3.2f) &&
           IsWithin(x.fNearClip, 0.0f, 1000.0f) && IsWithin(x.fCollisionRadius, 0.0f, 100.0f) && IsPlace(x.xCollisionPoint) &&
           IsPlace(x.xListenerPosition) && IsOrientation(x.xListenerOrientation) && IsPlace(x.xPivot) && IsPlace(x.xPivotOffset) &&
           IsPlace(x.xCameraOffset) && IsPlace(x.xCollisionOffset) && IsWithin(x.fOffsetBlendRate, 0.0f, 1000.0f) &&
           IsPlace(x.xLaggedPivot) && IsPlace(x.xLaggedPivotOffset) && IsPlace(x.xEmergePosition) && IsWithin(x.fEmergeWeight, 0.0f, 1.0f) &&
           (uSets ? x.uLastSet < uSets : x.uLastSet == 0);
}

// The counterpart of ReadCamera: a field added, dropped or moved in one must change in the other,
// or every later field is read from the wrong bytes.
void WriteCamera(Tolva_Chunk_Stream& rxStream, ZT_Camera_State const& x)
{
    rxStream << x.xPosition << x.xDirection << x.xOrientation << x.fFOV << x.fNearClip << x.fCollisionRadius << x.xCollisionPoint
             << x.xListenerPosition << x.xListenerOrientation;
    WriteFlag(rxStream, x.bJustBegun);
    rxStream << x.xPivot << x.xPivotOffset << x.xCameraOffset << x.xCollisionOffset << x.fOffsetBlendRate << x.xLaggedPivot
             << x.xLaggedPivotOffset << x.xEmergePosition << x.fEmergeWeight;
    WriteFlag(rxStream, x.abEmerging[0]);
    WriteFlag(rxStream, x.abEmerging[1]);
    rxStream << x.uLastSet;
}
} // namespace
} // namespace ZT_Actor_SaveRecord_ClientHalf_Local

// True also covers a record that has no such fields; bClientStance and bCameraHandler tell what
// was really read. False means a read failed or a value was out of range. bClientData must already
// be set when this is called, since it decides whether any bytes are taken.
bool ZT_Actor_SaveRecord::ReadClientHalf(Tolva_RecordReader& rxIn, unsigned int v)
{
    using namespace ZT_Actor_SaveRecord_ClientHalf_Local;
    // Cleared before the early return, so a record read a second time does not keep the answers of
    // its earlier read.
    bClientStance = false;
    bCameraHandler = false;
    if (v < 97 || !bClientData)
        return true;
    if (!rxIn.Read(uClientStance) || !rxIn.Read(uClientPreviousStance) || !rxIn.Read(uClientRequestedStance) ||
        !rxIn.Read(fClientStanceTimer) || !IsClientStanceHeld(uClientStance, uClientPreviousStance, uClientRequestedStance, fClientStanceTimer))
        return false;
    // Set before the camera part is read, so a failure further down returns false with this still
    // true; the return value has to be looked at first.
    bClientStance = true;
    bool bHeld = false;
    if (!rxIn.ReadFlag(bHeld))
        return false;
    if (!bHeld)
        return true;
    // Read into a local and copied to xCameraHandler only once every check has passed, so a
    // refused state never reaches the member.
    ZT_Camera_HandlerState x;
    // uPrevious comes ahead of the cameras because it decides how many follow: 4 means two
    // cameras, 13 means one. Both types are checked before any camera bytes are read.
    bool const bHead = rxIn.Read(x.uCurrent) && rxIn.Read(x.uPrevious) && rxIn.Read(x.uReported) && rxIn.ReadFlag(x.bBlending) &&
                       rxIn.ReadFlag(x.bFirstUpdate) && rxIn.ReadFlag(x.bLookAtInUse) && rxIn.ReadFlag(x.bShoulderSwap) &&
                       rxIn.Read(x.fBlendElapsed) && rxIn.Read(x.fBlendDuration) && rxIn.Read(x.fBlendWeight) &&
                       rxIn.Read(x.fSmoothedCollisionDistance) && rxIn.Read(x.xLookDirection) && rxIn.Read(x.xLookAtPoint) &&
                       rxIn.Read(x.xDataPosition) && rxIn.Read(x.xDataOrientation) && rxIn.Read(x.fDataHalfVerticalFOV) &&
                       rxIn.Read(x.fDataNearClip);
    // The camera in use is one of the thirteen; the one blended from one of
    // them or none (no bytes of its own then).
    if (!bHead || x.uCurrent >= 13 || x.uPrevious > 13 || !ReadCamera(rxIn, x.xCurrent) ||
        (x.uPrevious < 13 && !ReadCamera(rxIn, x.xPrevious)) || !IsCameraHandlerStateHeld(x))
        return false;
    xCameraHandler = x;
    bCameraHandler = true;
    return true;
}

bool ZT_Actor_SaveRecord::IsCameraHandlerStateHeld(ZT_Camera_HandlerState const& x)
{
    using namespace ZT_Actor_SaveRecord_ClientHalf_Local;
    // The reported type may be 13 (none) too.
    constexpr unsigned int kuNone = 13;
    // A smoothed collision distance of exactly -1 is accepted beside the range 0 to 1000, so -0.5
    // fails. The data's field of view and near clip must be above zero, unlike those of the
    // cameras, which may be 0.
    bool const bHandler = x.uCurrent < kuNone && x.uPrevious <= kuNone && x.uReported <= kuNone &&
                          IsWithin(x.fBlendDuration, 0.0f, 60.0f) && IsWithin(x.fBlendElapsed, 0.0f, 60.0f) &&
                          IsWithin(x.fBlendWeight, 0.0f, 1.0f) &&
                          (x.fSmoothedCollisionDistance == -1.0f || IsWithin(x.fSmoothedCollisionDistance, 0.0f, 1000.0f)) &&
                          IsDirection(x.xLookDirection) && IsPlace(x.xLookAtPoint) && IsPlace(x.xDataPosition) &&
                          IsOrientation(x.xDataOrientation) && IsWithin(x.fDataHalfVerticalFOV, 1e-4f, 1.6f) &&
                          IsWithin(x.fDataNearClip, 1e-4f, 1000.0f);
    // bHandler is tested first, so IsCameraHeld is only asked about types below 13. With no
    // previous camera, xPrevious is not checked at all.
    return bHandler && IsCameraHeld(x.xCurrent, x.uCurrent) && (x.uPrevious == kuNone || IsCameraHeld(x.xPrevious, x.uPrevious));
}

// Stances 2 and 3 with request 4 and timer 0 pass; a current or previous stance of 4 fails, as
// does a negative or NaN timer.
bool ZT_Actor_SaveRecord::IsClientStanceHeld(unsigned int uStance, unsigned int uPrevious, unsigned int uRequested, float fTimer)
{
    using namespace ZT_Actor_SaveRecord_ClientHalf_Local;
    // Crouching, prone, standing or incapacitated (a request also none, 4);
    // a time run of at most 1e7 s.
    return uStance <= 3 && uPrevious <= 3 && uRequested <= 4 && IsWithin(fTimer, 0.0f, 1e7f);
}

// Writes the layout ReadClientHalf takes from version 97 on, so the record's version must be at
// least that and bClientData must be the same when it is read back.
void ZT_Actor_SaveRecord::WriteClientHalf(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_Actor_SaveRecord_ClientHalf_Local;
    if (!bClientData)
        return;
    rxStream << uClientStance << uClientPreviousStance << uClientRequestedStance << fClientStanceTimer;
    // Written even without a handler, because the reader always expects this byte after the
    // stance.
    WriteFlag(rxStream, bCameraHandler);
    if (bCameraHandler)
        WriteCameraHandlerState(rxStream, xCameraHandler);
}

void ZT_Actor_SaveRecord::WriteCameraHandlerState(Tolva_Chunk_Stream& rxStream, ZT_Camera_HandlerState const& x)
{
    using namespace ZT_Actor_SaveRecord_ClientHalf_Local;
    rxStream << x.uCurrent << x.uPrevious << x.uReported;
    // The list order is the order in which ReadClientHalf reads the four flags.
    for (bool b : {x.bBlending, x.bFirstUpdate, x.bLookAtInUse, x.bShoulderSwap})
        WriteFlag(rxStream, b);
    rxStream << x.fBlendElapsed << x.fBlendDuration << x.fBlendWeight << x.fSmoothedCollisionDistance << x.xLookDirection << x.xLookAtPoint
             << x.xDataPosition << x.xDataOrientation << x.fDataHalfVerticalFOV << x.fDataNearClip;
    WriteCamera(rxStream, x.xCurrent);
    // The same test as the reader's: at 13 no second camera is written, and one written anyway
    // would be taken for whatever follows in the stream.
    if (x.uPrevious < 13)
        WriteCamera(rxStream, x.xPrevious);
}
