/*
 * Saves and restores a flock's client state as a flat run of values, whose layout is set by the
 * order of the statements alone. Write streams the flock's own fields, then the birds with their
 * clips, the landing targets and the neighbour lists. Read takes them back in that order, through
 * one helper for each section, and each helper checks a count before it loops on it. A value that
 * fails a check goes through Refuse, which prints a line; a value that cannot be read just gives
 * false. Either way the read stops there, since the place of the bytes that follow is no longer
 * known.
 */
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_ClientState.h"

#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ZT_Flock_ClientState_Local
{
namespace
{
// Smallest size of one bird: velocity 12, timer 4, orientation 36 and clip count 4, so 56 bytes
// without clips. The clips get their own room check once their count is known. These sizes have to
// follow the fields that Write streams.
constexpr unsigned int kuBirdBytes = 12 + 4 + 36 + 4;
constexpr unsigned int kuTargetBytes = 12 + 36;
constexpr unsigned int kuClipBytes = 16;

bool IsState(int iState) { return iState >= ZT_FLOCK_STATE_RESTING && iState <= ZT_FLOCK_STATE_UNPOPULATED; }

bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bounds the size of the entries; it does not test that the axes have unit length or stand at
// right angles. The negated <= also turns away NaN, for which the comparison is false.
bool IsOrientation(Tolva_Matrix_3x3 const& rxMatrix)
{
    for (float const f : rxMatrix.m)
        if (!(std::fabs(f) <= ZT_Flock_ClientState::kfMaxOrientationEntry))
            return false;
    return true;
}

// The result is always false, so that a failed check can print and leave in a single return.
bool Refuse(unsigned int uGuid, char const* szWhat)
{
    Tolva_CommandConsole::Printf("Flock %u: the client state's %s cannot be right; record refused\n", uGuid, szWhat);
    return false;
}

bool ReadClips(Tolva_RecordReader& rxIn, unsigned int uGuid, std::vector<ZT_Flock_ClientState::Clip>& rxOut)
{
    using Controller = Tolva_AnimationController_Animation;
    auto const& rauKnown = ZT_ClientEntity_Flock::kauBirdControllers;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // The count comes from the record, so it is held to the number of known controllers and to the
    // bytes left, 16 a clip, before the loop uses it. Zero is valid and leaves the bird without
    // clips.
    if (uCount > std::size(rauKnown) || !rxIn.HasRoomFor(uCount, kuClipBytes))
        return Refuse(uGuid, "clip count");
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_Flock_ClientState::Clip xClip;
        if (!rxIn.Read(xClip.uController) || !rxIn.Read(xClip.uClip) || !rxIn.Read(xClip.iState) || !rxIn.Read(xClip.fTimer))
            return false;
        if (std::find(std::begin(rauKnown), std::end(rauKnown), xClip.uController) == std::end(rauKnown))
            return Refuse(uGuid, "clip controller");
        if (xClip.iState != Controller::STATE_STOPPED && xClip.iState != Controller::STATE_PLAYING && xClip.iState != Controller::STATE_FINISHED)
            return Refuse(uGuid, "clip state");
        // A fraction of the clip, not seconds. Both ends are allowed, and the negated form refuses
        // NaN as well.
        if (!(xClip.fTimer >= 0.0f && xClip.fTimer <= 1.0f))
            return Refuse(uGuid, "clip place");
        rxOut.push_back(xClip);
    }
    return true;
}

bool ReadBirds(Tolva_RecordReader& rxIn, unsigned int uGuid, unsigned int uBirds, std::vector<ZT_Flock_ClientState::Bird>& rxOut)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // The count has to equal the one the caller already holds: 3 birds here against 4 in the
    // record is refused, not padded.
    if (uCount != uBirds || !rxIn.HasRoomFor(uCount, kuBirdBytes))
        return Refuse(uGuid, "bird count");
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Made anew for each bird so that axClips starts empty; ReadClips appends, and a shared
        // bird would gather the clips of those before it.
        ZT_Flock_ClientState::Bird xBird;
        if (!rxIn.Read(xBird.xVelocity) || !rxIn.Read(xBird.fTimer) || !rxIn.Read(xBird.xOrientation))
            return false;
        // Finite parts can still give an infinite magnitude when squared, and that fails the <=
        // test.
        if (!IsFinite(xBird.xVelocity) || !(xBird.xVelocity.Magnitude() <= ZT_Flock_ClientState::kfMaxSpeed))
            return Refuse(uGuid, "bird velocity");
        // The size is tested because negative timers are valid: the default is -1.
        if (!(std::fabs(xBird.fTimer) <= ZT_Flock_ClientState::kfMaxTimer))
            return Refuse(uGuid, "bird timer");
        if (!IsOrientation(xBird.xOrientation))
            return Refuse(uGuid, "bird orientation");
        if (!ReadClips(rxIn, uGuid, xBird.axClips))
            return false;
        rxOut.push_back(xBird);
    }
    return true;
}

bool ReadLandingTargets(Tolva_RecordReader& rxIn, unsigned int uGuid, ZT_Flock_ClientState& rxOut)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    if (uCount > ZT_FlockData::kuMaxBirds || !rxIn.HasRoomFor(uCount, kuTargetBytes))
        return Refuse(uGuid, "landing target count");
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
        if (!rxIn.Read(xAt) || !rxIn.Read(xOrientation))
            return false;
        if (!IsFinite(xAt) || !IsOrientation(xOrientation))
            return Refuse(uGuid, "landing target");
        // Pushed as a pair after both have passed, which keeps the two lists equally long. Write
        // depends on that, as it indexes both by the length of the first.
        rxOut.axLandingTargets.push_back(xAt);
        rxOut.axLandingOrientations.push_back(xOrientation);
    }
    return true;
}

bool ReadFlocking(Tolva_RecordReader& rxIn, unsigned int uGuid, ZT_Flock_ClientState& rxOut)
{
    if (!rxIn.Read(rxOut.uDrones) || !rxIn.ReadBool(rxOut.bNeighbourhoodDirty))
        return false;
    // Has to come before the loop, because u indexes arrays with a fixed kuMaxBirds entries.
    if (rxOut.uDrones > ZT_FlockData::kuMaxBirds)
        return Refuse(uGuid, "drone count");
    for (unsigned int u = 0; u < rxOut.uDrones; ++u)
    {
        int& riCount = rxOut.aiNeighbourCounts[u];
        if (!rxIn.Read(riCount))
            return false;
        // Bounds n below, which indexes a row of kuMaxNeighbours entries. riCount refers straight
        // into rxOut, so a refused count stays stored there.
        if (riCount < 0 || riCount > static_cast<int>(Shared_DroneCache::kuMaxNeighbours))
            return Refuse(uGuid, "neighbour count");
        for (int n = 0; n < riCount; ++n)
        {
            short& rsNeighbour = rxOut.aasNeighbours[u][n];
            if (!rxIn.Read(rsNeighbour))
                return false;
            // A neighbour is the index of a drone in this same record: with 3 drones, 0 to 2 pass
            // and 3 is refused.
            if (rsNeighbour < 0 || static_cast<unsigned int>(rsNeighbour) >= rxOut.uDrones)
                return Refuse(uGuid, "neighbour");
        }
    }
    return true;
}
} // namespace
} // namespace ZT_Flock_ClientState_Local

// Each list is preceded by its length, cast to unsigned int because Read takes an unsigned int and
// size_t can be wider. A change of order or type here needs the same change in Read.
void ZT_Flock_ClientState::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << iCurrentState << iTargetState << xCentre << bCircleOtherWay << ucSoundFlags << uRandomX << uRandomY
             << static_cast<unsigned int>(axBirds.size());
    for (Bird const& rxBird : axBirds)
    {
        rxStream << rxBird.xVelocity << rxBird.fTimer << rxBird.xOrientation << static_cast<unsigned int>(rxBird.axClips.size());
        for (Clip const& rxClip : rxBird.axClips)
            rxStream << rxClip.uController << rxClip.uClip << rxClip.iState << rxClip.fTimer;
    }
    rxStream << static_cast<unsigned int>(axLandingTargets.size());
    for (size_t u = 0; u < axLandingTargets.size(); ++u)
        rxStream << axLandingTargets[u] << axLandingOrientations[u];
    rxStream << uDrones << bNeighbourhoodDirty;
    for (unsigned int u = 0; u < uDrones && u < ZT_FlockData::kuMaxBirds; ++u)
    {
        rxStream << aiNeighbourCounts[u];
        for (int n = 0; n < aiNeighbourCounts[u]; ++n)
            rxStream << aasNeighbours[u][n];
    }
}

// Starts from a default object, so a second call does not append to the lists of the first. After
// false the object can hold whatever was read before the failure, so it should be used only after
// true.
bool ZT_Flock_ClientState::Read(Tolva_RecordReader& rxIn, unsigned int uGuid, unsigned int uBirds)
{
    using namespace ZT_Flock_ClientState_Local;
    *this = ZT_Flock_ClientState();
    if (!rxIn.Read(iCurrentState) || !rxIn.Read(iTargetState) || !rxIn.Read(xCentre) || !rxIn.ReadBool(bCircleOtherWay) ||
        !rxIn.Read(ucSoundFlags) || !rxIn.Read(uRandomX) || !rxIn.Read(uRandomY))
        return false;
    if (!IsState(iCurrentState) || !IsState(iTargetState))
        return Refuse(uGuid, "flock state");
    if (!IsFinite(xCentre))
        return Refuse(uGuid, "centre");
    // A bit outside the mask fails: 2 passes, 4 does not.
    if (ucSoundFlags & ~kucKnownSoundFlags)
        return Refuse(uGuid, "sound flags");
    // The && runs the helpers in stream order and stops at the first false; each one leaves the
    // reader at the start of the next section.
    return ReadBirds(rxIn, uGuid, uBirds, axBirds) && ReadLandingTargets(rxIn, uGuid, *this) && ReadFlocking(rxIn, uGuid, *this);
}
