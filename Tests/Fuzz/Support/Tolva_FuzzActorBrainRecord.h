/*
 * Builds the bytes of one actor brain record as a chosen version laid them out. Record writes the
 * version word and the framework bytes, hands the same growing buffer to AppendMiddle from version
 * 4 and to AppendTail from version 23, and writes the locked guids and look context between them
 * itself. The values come from one Fields object; the version decides which of them go in, while
 * the lists and the delayed event also vary in length with their contents. Nothing marks where a
 * field starts, so the order of the appends is the format, and one step moved or resized shifts
 * all that follows.
 */
#pragma once
// The actor brain's record of any version from 1 to 54 built field by field
// (the reader's tests and the actor_brain_record harness's seeds): each
// field only in the versions that carried it, the words a version carried
// and later ones dropped as zeros. The nested records (the framework's,
// the cover peek helper's, the tactical route's) come ready made.
#include <utility>
#include <vector>

namespace Tolva_FuzzActorBrainRecord
{
using Bytes = std::vector<unsigned char>;

// The argument's static type sets how many bytes go in: an unsigned int gives four, a value cast
// to unsigned char one, which is why the flags are cast before they come here. The bytes are
// copied as they lie in memory, in the host's byte order, so T has to be a plain value.
template <class T>
void Append(Bytes& rxBytes, T const& xValue)
{
    unsigned char const* const puc = reinterpret_cast<unsigned char const*>(&xValue);
    rxBytes.insert(rxBytes.end(), puc, puc + sizeof(T));
}
// rxMore must be another vector than rxBytes, since insert may not take a range from the vector it
// grows. No length is written in front of the bytes.
inline void AppendBytes(Bytes& rxBytes, Bytes const& rxMore) { rxBytes.insert(rxBytes.end(), rxMore.begin(), rxMore.end()); }
inline void Zeros(Bytes& rxBytes, unsigned int uCount) { rxBytes.insert(rxBytes.end(), uCount, 0); }

// The defaults alone give empty lists and no delayed event, so a caller sets just what should
// differ. The three nested records start empty too and then contribute no bytes, so a caller that
// wants them present must fill them in.
struct Fields
{
    Bytes xFramework;              // a framework brain record
    Bytes xCoverPeek;              // a cover peek helper record
    Bytes xTacticalRoute;          // a tactical route record
    unsigned int uInitialTree = 0; // versions 1 and 2
    unsigned int uMode = 2;
    unsigned int uSniperPoint = 999;
    unsigned int uMisses = 3;
    unsigned int uCurrentMisses = 1;
    int iPhysicsType = -1;
    unsigned int uFidget = 0xFFFFFFFFu;
    int iAlertState = 2;
    bool bWasAlerted = true;
    std::vector<std::pair<unsigned int, int>> axKnown;
    unsigned int uTurret = 999;
    bool bMount = false;
    bool bUseTurret = false;
    unsigned int uCurrentTree = 0;
    std::vector<unsigned int> auLocked;
    bool bShotFired = false;
    unsigned int uLookContext = 0;
    bool bDelayedEvent = false;
    unsigned int uDelayedEventVersion = 1;
    unsigned int uDelayedTarget = 999;
    float afDelayedAt[3] = {};
    float fDelayedDue = 0.0f;
    unsigned int auStored[2] = {};
    float afStored[2] = {};
    bool bSlideStop = false;
    bool bCharge = false;
    unsigned int uPatrolKind = 0;
    unsigned int uPatrolNode = 999;
    bool bPatrolSaved = false;
    bool bPatrolFlag = false;
    unsigned int uLastSequence = 0;
    unsigned int auVehicleThreat[2] = {999, 999};
    float afVehicleThreatAt[3] = {};
    float fVehicleThreatTime = 0.0f;
    bool bVehicleThreatPending = false;
    unsigned int uSalutePartner = 999;
    std::vector<std::pair<unsigned int, float>> axSalutes;
    bool bFollowSwitch = false;
    float fPitch = 0.0f;
    float fKnowledgeSinceLast = 0.0f;      // the knowledge update's phase
    unsigned char ucKnowledgeRequested = 0;
    int iKnowledgeSlot = -1;                // and its scheduler slot
    float afLook[3] = {0.0f, 0.0f, 1.0f};   // the look asked for
    unsigned char ucBodyForward = 0;        // the aim's turn back to the body
    float afBodyForward[3] = {0.0f, 0.0f, 1.0f};
    bool bFiredThisFrame = false;
    unsigned int uDangerZone = 999;
    bool bFollowFlag = false;
};

// From the mode value to the knowledge (versions 4 on).
inline void AppendMiddle(Bytes& b, unsigned int v, Fields const& f)
{
    // Versions 4 to 6 have four zeros ahead of the mode. Version 6 thus comes to 10 bytes here (4
    // zeros, 4 of mode, two single zeros) and version 7 to 5.
    if (v <= 6)
        Zeros(b, 4);
    Append(b, f.uMode);
    if (v >= 5 && v <= 20)
        Zeros(b, 1);
    if (v == 6)
        Zeros(b, 1);
    // Versions 4 to 7 end here, and with them the whole record, as the steps after this call in
    // Record need at least version 12.
    if (v < 8)
        return;
    Append(b, f.uSniperPoint);
    Append(b, f.uMisses);
    if (v >= 18)
        Append(b, f.uCurrentMisses);
    if (v <= 30)
        Zeros(b, 4);
    Append(b, f.iPhysicsType);
    if (v >= 9 && v <= 28)
        Zeros(b, 8);
    if (v >= 10)
        Append(b, f.uFidget);
    if (v < 11)
        return;
    Append(b, f.iAlertState);
    if (v <= 23)
        Zeros(b, 1);
    if (v >= 13)
        Append(b, static_cast<unsigned char>(f.bWasAlerted));
    if (v >= 25 && v <= 29)
        Zeros(b, 1);
    if (v >= 30)
    {
        Append(b, static_cast<unsigned int>(f.axKnown.size()));
        for (auto const& [uGuid, iState] : f.axKnown)
        {
            Append(b, uGuid);
            // Up to version 32 a byte of 1 takes the place of the state, so the state set in
            // Fields is not written. With the count, one entry makes 9 bytes at version 32 and 12
            // at version 33.
            if (v <= 32)
                Append(b, static_cast<unsigned char>(1));
            else
                Append(b, iState);
        }
    }
    // Versions 11 to 20 get 25 zeros and 21 to 28 get 16; from 29 on the count is 0, which appends
    // nothing.
    Zeros(b, (v <= 20 ? 9u : 0u) + (v <= 28 ? 16u : 0u));
    Append(b, f.uTurret);
    Append(b, static_cast<unsigned char>(f.bMount));
    Append(b, static_cast<unsigned char>(f.bUseTurret));
    Append(b, f.uCurrentTree);
    Append(b, static_cast<unsigned char>(0)); // no knowledge record
}

// From the delayed visual event on (versions 23 on).
inline void AppendTail(Bytes& b, unsigned int v, Fields const& f)
{
    Append(b, static_cast<unsigned char>(f.bDelayedEvent));
    // The payload hangs on the flag just written and not on the version: 24 bytes when it is set,
    // none when it is clear.
    if (f.bDelayedEvent)
    {
        Append(b, f.uDelayedEventVersion);
        Append(b, f.uDelayedTarget);
        for (float fAxis : f.afDelayedAt)
            Append(b, fAxis);
        Append(b, f.fDelayedDue);
    }
    if (v >= 26)
        Append(b, f.auStored[0]);
    if (v >= 27)
    {
        Append(b, f.auStored[1]);
        Append(b, f.afStored[0]);
        Append(b, f.afStored[1]);
    }
    if (v >= 28)
        AppendBytes(b, f.xCoverPeek);
    if (v >= 35)
        Append(b, static_cast<unsigned char>(f.bSlideStop));
    if (v >= 36)
        Append(b, static_cast<unsigned char>(f.bCharge));
    if (v >= 38)
    {
        Append(b, f.uPatrolKind);
        Append(b, f.uPatrolNode);
        Append(b, static_cast<unsigned char>(f.bPatrolSaved));
    }
    if (v >= 39)
        Append(b, static_cast<unsigned char>(f.bPatrolFlag));
    // Version 40 has these five zeros and no sequence after them, 41 to 44 have both, and from 45
    // on the sequence stands alone.
    if (v >= 40 && v <= 44)
        Zeros(b, 5);
    if (v >= 41)
        Append(b, f.uLastSequence);
    if (v >= 42)
    {
        Append(b, f.auVehicleThreat[0]);
        Append(b, f.auVehicleThreat[1]);
        for (float fAxis : f.afVehicleThreatAt)
            Append(b, fAxis);
        Append(b, f.fVehicleThreatTime);
    }
    if (v >= 43)
        Append(b, static_cast<unsigned char>(f.bVehicleThreatPending));
    if (v >= 44)
    {
        Append(b, f.uSalutePartner);
        Append(b, static_cast<unsigned int>(f.axSalutes.size()));
        for (auto const& [uPartner, fTime] : f.axSalutes)
        {
            Append(b, uPartner);
            // The count in front looks the same in either layout, but an entry grows from 4 to 8
            // bytes at version 52, when the time joins the guid.
            if (v > 51)
                Append(b, fTime);
        }
    }
    if (v >= 46)
        Append(b, static_cast<unsigned char>(f.bFollowSwitch));
    if (v >= 47)
        Append(b, f.fPitch);
    if (v >= 48)
        Append(b, static_cast<unsigned char>(f.bFiredThisFrame));
    if (v >= 49)
        Append(b, f.uDangerZone);
    if (v >= 50)
        Append(b, static_cast<unsigned char>(f.bFollowFlag));
    if (v >= 51)
        AppendBytes(b, f.xTacticalRoute);
    if (v >= 53)
    {
        Append(b, f.fKnowledgeSinceLast);
        Append(b, f.ucKnowledgeRequested);
    }
    if (v >= 54)
        Append(b, f.iKnowledgeSlot);
    if (v >= 55)
    {
        for (float const fAxis : f.afLook)
            Append(b, fAxis);
        Append(b, f.ucBodyForward);
        for (float const fAxis : f.afBodyForward)
            Append(b, fAxis);
    }
}

inline Bytes Record(unsigned int v, Fields const& f)
{
    Bytes b;
    Append(b, v);
    if (v > 13)
        Append(b, static_cast<unsigned char>(0)); // no running reactions
    AppendBytes(b, f.xFramework);
    // Version 2 takes both this step and the next: the tree is gone from version 3, and the zero
    // byte starts at version 2.
    if (v < 3)
        Append(b, f.uInitialTree);
    if (v >= 2)
        Append(b, static_cast<unsigned char>(0)); // no blackboard of its own
    if (v >= 4)
        AppendMiddle(b, v, f);
    if (v > 11)
    {
        Append(b, static_cast<unsigned int>(f.auLocked.size()));
        for (unsigned int uGuid : f.auLocked)
            Append(b, uGuid);
    }
    if (v == 16)
        Zeros(b, 4);
    if (v >= 18)
        Append(b, static_cast<unsigned char>(f.bShotFired));
    if (v >= 19 && v <= 31)
        Zeros(b, 12);
    if (v > 19)
        Append(b, f.uLookContext);
    // Above version 33 a size word of 4 goes in first and four zeros follow, 8 bytes together.
    // Versions 22 to 33 have a single zero and no size, older ones nothing.
    unsigned int const uStatic = v > 33 ? 4u : 1u;
    if (v > 33)
        Append(b, uStatic);
    if (v > 21)
        Zeros(b, uStatic); // no static behaviour record
    if (v >= 23)
        AppendTail(b, v, f);
    return b;
}
} // namespace Tolva_FuzzActorBrainRecord
