/*
 * Holds the level's attractors in two arrays, world-fixed and entity-relative, and answers
 * searches for those meeting a box or a line segment. One index covers both arrays, fixed ones
 * first, and the network messages use that same index. SetAttractors takes over the arrays and
 * drops the old search data; CreateBVHs must follow it, since the searches skip fixed attractors
 * that have no bounds yet. Entity-relative attractors have no stored bounds: their world points
 * are worked out from the entity when they are looked up or searched. State changes are made
 * locally and, on the server, sent to clients, where HandleMessage applies them.
 */
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"

#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tolva_Attractor_System_Local
{
namespace
{
// The tree over the world-fixed attractors' bounds, built with them by
// CreateBVHs; its leaves point into s_xCompiledBounds.
Tolva_DynamicBVH<Tolva_Attractor_System::Bounds> g_xCompiledTree;
// Every world-fixed attractor's bounds together (empty without any): a box
// holding it meets them all, and is answered without the tree.
Tolva_Bounding_Box g_xCompiledExtent;

// The box around the segment, widened by the radius on each axis. The ends may come in either
// order: x from 2 to -1 with radius 0.5 gives -1.5 to 2.5. It is computed from the current world
// points, so an entity-relative attractor must be placed first.
Tolva_Bounding_Box SegmentBounds(Tolva_Attractor_Compiled const& rx)
{
    float const r = rx.m_fRadius;
    return Tolva_Bounding_Box(std::min(rx.m_xStart.x, rx.m_xEnd.x) - r, std::max(rx.m_xStart.x, rx.m_xEnd.x) + r,
                              std::min(rx.m_xStart.y, rx.m_xEnd.y) - r, std::max(rx.m_xStart.y, rx.m_xEnd.y) + r,
                              std::min(rx.m_xStart.z, rx.m_xEnd.z) - r, std::max(rx.m_xStart.z, rx.m_xEnd.z) + r);
}

// The squared distance between the segments p1-q1 and p2-q2 (either may
// have no length).
float SegmentDistanceSquared(Tolva_Vector_3 const& p1, Tolva_Vector_3 const& q1, Tolva_Vector_3 const& p2, Tolva_Vector_3 const& q2)
{
    // Squared lengths at or below this count as a point, which keeps the divisions by a and e
    // below away from zero.
    constexpr float kfTiny = 1e-12f;
    Tolva_Vector_3 const d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    // s runs along p1-q1 and t along p2-q2, both from 0 to 1. With p1 (0,0,0), q1 (10,0,0), p2
    // (4,3,0), q2 (4,8,0): a = 100, e = 25, f = -15.
    float const a = d1.Dot(d1), e = d2.Dot(d2), f = d2.Dot(r);
    float s = 0.0f, t = 0.0f;
    if (a <= kfTiny && e <= kfTiny)
        return r.Dot(r);
    // The first segment is a point, so t is its projection on the second, limited to the ends.
    if (a <= kfTiny)
        t = std::clamp(f / e, 0.0f, 1.0f);
    else
    {
        float const c = d1.Dot(r);
        // The second segment is a point, so s is the projection of p2 on the first.
        if (e <= kfTiny)
            s = std::clamp(-c / a, 0.0f, 1.0f);
        else
        {
            // Parallel segments (no denominator) start from s = 0; the
            // clamping of t below then finds the nearest pair.
            float const b = d1.Dot(d2), fDenominator = a * e - b * b;
            // The nearest point of the first segment to the second one's endless line. In the
            // example b = 0 and c = -40, so s = 1000 / 2500 = 0.4.
            s = fDenominator > 0.0f ? std::clamp((b * f - c * e) / fDenominator, 0.0f, 1.0f) : 0.0f;
            // The best t for that s, not yet limited. When it falls outside 0 to 1 it is moved to
            // the end it passed, and s must be solved again for that end, or the pair would no
            // longer be the nearest.
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                // The example gives t = -15 / 25 = -0.6, so t becomes 0 and s is p2 projected on
                // the first segment, 40 / 100 = 0.4. The gap is then (0,-3,0) and the result 9.
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                // The same for the far end: (b - c) / a is q2 projected on the first segment.
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    Tolva_Vector_3 const xGap = (p1 + d1 * s) - (p2 + d2 * t);
    return xGap.Dot(xGap);
}

// True when the segment comes within the attractor's radius, touching included. Both sides are
// squared, which saves a square root. It reads the world points, so an entity-relative attractor
// has to be placed before the call.
bool SegmentMeets(Tolva_Attractor_Compiled const& rx, Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xTo)
{
    return SegmentDistanceSquared(xFrom, xTo, rx.m_xStart, rx.m_xEnd) <= rx.m_fRadius * rx.m_fRadius;
}

// Copies the bytes because the offset in a payload need not be aligned for an unsigned int. The
// value is in the machine's own byte order, as the senders write it. There is no length here: the
// caller checks that four bytes exist at the offset.
unsigned int ReadU32(unsigned char const* pucData, unsigned int uOffset)
{
    unsigned int u = 0;
    std::memcpy(&u, pucData + uOffset, sizeof(u));
    return u;
}

// Sends one attractor's change as 8 bytes, the index at 0 and the value at 4, which is the layout
// HandleMessage reads. The index is the combined one, so it names the same attractor only where
// the same arrays are loaded.
void SendToClients(unsigned short usMsgID, int iIndex, unsigned int uValue)
{
    unsigned char aucPayload[8];
    std::memcpy(aucPayload, &iIndex, 4);
    std::memcpy(aucPayload + 4, &uValue, 4);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, sizeof(aucPayload), 0, nullptr);
    // Without a buffer the change is not sent and nothing is reported; the caller has already
    // applied it locally. A message that came without data is still ours to destroy.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, aucPayload, sizeof(aucPayload));
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_REMOTE_CLIENTS;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace Tolva_Attractor_System_Local

// The three arrays are owned here and released with delete[] by SetAttractors. An array that is
// null has a count of 0, so loops over the counts need no null test.
unsigned int Tolva_Attractor_System::s_uNumLinks = 0;
unsigned int* Tolva_Attractor_System::s_puLinks = nullptr;
int Tolva_Attractor_System::s_iNumCompiledAttractors = 0;
Tolva_Attractor_Compiled* Tolva_Attractor_System::s_pxCompiledAttractors = nullptr;
int Tolva_Attractor_System::s_iNumRelativeAttractors = 0;
Tolva_Attractor_EntityRelative* Tolva_Attractor_System::s_pxRelativeAttractors = nullptr;
// Parallel to the fixed attractors: element i bounds attractor i. The tree's leaves point into
// this vector, so it must not grow or move while the tree is in use.
std::vector<Tolva_Attractor_System::Bounds> Tolva_Attractor_System::s_xCompiledBounds;

// Turns the normal without adding the entity's position, since it is a direction. This declaration
// hides the base class's GetNormal() on this type; through a base reference that one returns the
// world normal of the last placement.
Tolva_Vector_3 Tolva_Attractor_EntityRelative::GetNormal(Tolva_Quat const& rxEntityOrientation) const
{
    return rxEntityOrientation.Rotate(m_xLocalNormal);
}

void Tolva_Attractor_Compiled::GetAxisDirection(Tolva_Vector_3& rxOut) const
{
    Tolva_Vector_3 const xAxis = m_xEnd - m_xStart;
    float const fLength = xAxis.Magnitude();
    rxOut = fLength > 0.0f ? xAxis / fLength : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

void Tolva_Attractor_Compiled::GetRelativePosition(Tolva_Vector_3 const& xPoint, float fMargin, float* pfAlong, Tolva_Vector_3* pxNearest,
                                                   float* pfDistance, Tolva_Vector_3* pxOffset, bool bClamp) const
{
    // The direction and length as GetAxisDirection and GetAxisLength give
    // them, from one square root.
    Tolva_Vector_3 const xSpan = m_xEnd - m_xStart;
    float const fLength = xSpan.Magnitude();
    // With a zero axis the nearest point below is the start, whatever the value of along.
    Tolva_Vector_3 const xAxis = fLength > 0.0f ? xSpan / fLength : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    float fAlong = (xPoint - m_xStart).Dot(xAxis);
    // For length 2 and margin 0.5 the limits are -0.5 and 2.5. std::clamp needs its low limit not
    // above its high one, which a large negative margin would break: margin -3 gives 3 and -1, and
    // the max raises the upper limit to 3.
    if (bClamp)
        fAlong = std::clamp(fAlong, -fMargin, std::max(fLength + fMargin, -fMargin));
    Tolva_Vector_3 const xNearest = m_xStart + xAxis * fAlong;
    // At right angles to the axis as long as along was not limited; past a limit it also holds the
    // part of the distance that runs along the axis.
    Tolva_Vector_3 const xOffset = xPoint - xNearest;
    if (pfAlong)
        *pfAlong = fAlong;
    if (pxNearest)
        *pxNearest = xNearest;
    if (pxOffset)
        *pxOffset = xOffset;
    if (pfDistance)
        *pfDistance = xOffset.Magnitude();
}

// Passing no arrays frees the ones held and leaves the counts, bounds and tree empty.
void Tolva_Attractor_System::Reset()
{
    SetAttractors(nullptr, 0, nullptr, 0, nullptr, 0);
}

// Takes ownership of the three arrays, which must come from new[] and must not be the ones already
// held, because those are deleted first. Pointers from GetAttractor end here as well.
void Tolva_Attractor_System::SetAttractors(unsigned int* puLinks, unsigned int uNumLinks, Tolva_Attractor_Compiled* pxCompiled,
                                           int iNumCompiled, Tolva_Attractor_EntityRelative* pxRelative, int iNumRelative)
{
    delete[] s_puLinks;
    delete[] s_pxCompiledAttractors;
    delete[] s_pxRelativeAttractors;
    s_puLinks = puLinks;
    // A count is kept only with its array, and a negative attractor count becomes 0.
    s_uNumLinks = puLinks ? uNumLinks : 0;
    s_pxCompiledAttractors = pxCompiled;
    s_iNumCompiledAttractors = pxCompiled ? std::max(iNumCompiled, 0) : 0;
    s_pxRelativeAttractors = pxRelative;
    s_iNumRelativeAttractors = pxRelative ? std::max(iNumRelative, 0) : 0;
    // Bounds, tree and extent describe the old attractors and go together. Until CreateBVHs runs,
    // searches find no fixed attractor, though entity-relative ones are still found.
    s_xCompiledBounds.clear();
    Tolva_Attractor_System_Local::g_xCompiledTree.Clear();
    Tolva_Attractor_System_Local::g_xCompiledExtent = Tolva_Bounding_Box();
}

// Takes a snapshot of the fixed attractors' points and radii, so it must run again if those
// change. The state word is not part of it: enabling or disabling needs no rebuild.
void Tolva_Attractor_System::CreateBVHs()
{
    s_xCompiledBounds.clear();
    s_xCompiledBounds.reserve(static_cast<unsigned int>(s_iNumCompiledAttractors));
    for (int i = 0; i < s_iNumCompiledAttractors; ++i)
    {
        Tolva_Attractor_Compiled const& rx = s_pxCompiledAttractors[i];
        float const r = rx.m_fRadius;
        Bounds xBounds;
        xBounds.m_xMin = Tolva_Vector_3(std::min(rx.m_xStart.x, rx.m_xEnd.x) - r, std::min(rx.m_xStart.y, rx.m_xEnd.y) - r,
                                        std::min(rx.m_xStart.z, rx.m_xEnd.z) - r);
        xBounds.m_xMax = Tolva_Vector_3(std::max(rx.m_xStart.x, rx.m_xEnd.x) + r, std::max(rx.m_xStart.y, rx.m_xEnd.y) + r,
                                        std::max(rx.m_xStart.z, rx.m_xEnd.z) + r);
        s_xCompiledBounds.push_back(xBounds);
    }
    Tolva_Attractor_System_Local::g_xCompiledExtent = Tolva_Bounding_Box();
    for (Bounds const& rxBounds : s_xCompiledBounds)
        Tolva_Attractor_System_Local::g_xCompiledExtent.Expand(Tolva_Bounding_Box(rxBounds.m_xMin, rxBounds.m_xMax));
    // Pointers are taken only now that the bounds are complete, since adding to the vector could
    // move its elements. The tree hands these same elements back in a query, and their position in
    // the vector gives the attractor's index.
    std::vector<Bounds*> apxBounds;
    apxBounds.reserve(s_xCompiledBounds.size());
    for (Bounds& rxBounds : s_xCompiledBounds)
        apxBounds.push_back(&rxBounds);
    Tolva_Attractor_System_Local::g_xCompiledTree.Clear();
    Tolva_Attractor_System_Local::g_xCompiledTree.Build(
        apxBounds, [](Bounds& rxBounds) { return Tolva_Bounding_Box(rxBounds.m_xMin, rxBounds.m_xMax); });
}

// With 5 fixed and 2 entity-relative attractors, index 4 is the last fixed one, 6 is
// entity-relative number 1, and 7 gives null. The pointer refers to the stored attractor and lasts
// until SetAttractors.
Tolva_Attractor_Compiled* Tolva_Attractor_System::GetAttractor(int iIndex)
{
    if (iIndex < 0)
        return nullptr;
    if (iIndex < s_iNumCompiledAttractors)
        return &s_pxCompiledAttractors[iIndex];
    int const iRelative = iIndex - s_iNumCompiledAttractors;
    if (iRelative >= s_iNumRelativeAttractors)
        return nullptr;
    Tolva_Attractor_EntityRelative& rx = s_pxRelativeAttractors[iRelative];
    // Brings the world points up to date for this moment; they do not follow the entity
    // afterwards. If the entity can't be found, the attractor is still returned, with the points
    // it had.
    PlaceRelativeAttractor(rx);
    return &rx;
}

// A linear search giving the combined index that GetAttractor takes, or -1. If an identifier
// occurs twice the first wins, fixed attractors before entity-relative ones.
int Tolva_Attractor_System::GetIndexFromID(unsigned int uID)
{
    for (int i = 0; i < s_iNumCompiledAttractors; ++i)
        if (s_pxCompiledAttractors[i].GetID() == uID)
            return i;
    for (int i = 0; i < s_iNumRelativeAttractors; ++i)
        if (s_pxRelativeAttractors[i].GetID() == uID)
            return s_iNumCompiledAttractors + i;
    return -1;
}

// Writes the world start, end and normal from the entity's current placement. When the entity has
// no physical object it returns false and leaves them as they were, so callers that ignore the
// result work with the last known points.
bool Tolva_Attractor_System::PlaceRelativeAttractor(Tolva_Attractor_EntityRelative& rxAttractor)
{
    Tolva_Vector_3 xPosition;
    float fHealth = 0.0f;
    bool bUsesDistanceLOD = false;
    if (!Tolva_Entity_System::GetServerPhysicalObject(rxAttractor.m_uEntityGuid, xPosition, fHealth, bUsesDistanceLOD))
        return false;
    Tolva_Matrix_3x3 xOrientation;
    // A missing orientation does not fail the placement: a default matrix is used and the position
    // still applies.
    if (!Tolva_Entity_System::GetServerPhysicalObjectOrientation(rxAttractor.m_uEntityGuid, xOrientation))
        xOrientation = Tolva_Matrix_3x3();
    Tolva_Quat const xTurn(xOrientation);
    // Turn first, then move: the local points are relative to the entity's origin. For an unturned
    // entity at (10,0,0), local (1,0,0) becomes (11,0,0).
    rxAttractor.m_xStart = xPosition + xTurn.Rotate(rxAttractor.m_xLocalStart);
    rxAttractor.m_xEnd = xPosition + xTurn.Rotate(rxAttractor.m_xLocalEnd);
    rxAttractor.m_xNormal = rxAttractor.GetNormal(xTurn);
    return true;
}

// Calls back for each attractor whose bounds meet the box, fixed ones first in index order, then
// entity-relative ones. The test is on boxes, so an attractor can be reported although its rounded
// shape misses. The callback must not replace the attractors, as the loops hold references into
// the arrays.
void Tolva_Attractor_System::CollectAttractors(Tolva_Bounding_Box const& rxBox, Callback const& rxCallback, bool bEnabledOnly)
{
    using namespace Tolva_Attractor_System_Local;
    // Keeps the index within both the attractors and their bounds; it is 0 before CreateBVHs has
    // run.
    int const iNumBounded = std::min(s_iNumCompiledAttractors, static_cast<int>(s_xCompiledBounds.size()));
    auto Visit = [&](int i) {
        Tolva_Attractor_Compiled& rx = s_pxCompiledAttractors[i];
        Bounds const& rxBounds = s_xCompiledBounds[static_cast<unsigned int>(i)];
        if ((bEnabledOnly && !rx.IsEnabled()) || !rxBox.Intersects(Tolva_Bounding_Box(rxBounds.m_xMin, rxBounds.m_xMax)))
            return;
        rxCallback(rx);
    };
    // The tree finds the few attractors near the box; they are visited in
    // attractor order (a bit per attractor), as a walk over every attractor
    // would visit them. A walk the tree cut short falls back to that walk.
    // A box around all of them (a search over the whole level) meets every
    // one: the plain walk answers it at less cost than the tree.
    bool const bCoversAll = !g_xCompiledExtent.IsEmpty() && rxBox.Contains(g_xCompiledExtent);
    // The sizes are equal only when there are no more bounds than attractors, so an index taken
    // from the bounds can't run past the attractor array.
    if (bCoversAll && static_cast<int>(s_xCompiledBounds.size()) == iNumBounded)
    {
        for (int i = 0; i < iNumBounded; ++i)
        {
            Tolva_Attractor_Compiled& rx = s_pxCompiledAttractors[i];
            if (!bEnabledOnly || rx.IsEnabled())
                rxCallback(rx);
        }
    }
    else if (g_xCompiledTree.HasTree() && static_cast<int>(s_xCompiledBounds.size()) == iNumBounded)
    {
        // One bit per attractor, rounded up to whole words: 70 attractors need (70 + 63) / 64 = 2.
        std::vector<uint64_t> auFound((static_cast<size_t>(iNumBounded) + 63) / 64, 0);
        Bounds const* const pxFirst = s_xCompiledBounds.data();
        bool const bComplete = g_xCompiledTree.QueryBox(rxBox, [&](Bounds& rxBounds) {
            // The leaf is an element of the bounds vector, so its distance from the first one is
            // the attractor's index. Index 69 sets bit 5 of word 1.
            size_t const uIndex = static_cast<size_t>(&rxBounds - pxFirst);
            auFound[uIndex / 64] |= uint64_t(1) << (uIndex % 64);
        });
        // Callbacks start only after the tree walk has finished, so a walk cut short has reported
        // nothing and the full walk can't report an attractor twice.
        if (bComplete)
        {
            for (size_t uWord = 0; uWord < auFound.size(); ++uWord)
                for (uint64_t uBits = auFound[uWord]; uBits; uBits &= uBits - 1)
                {
                    // The leaf's box is the attractor's bounds: only the enabled bit is left to test.
                    int const i = static_cast<int>(uWord * 64 + static_cast<size_t>(__builtin_ctzll(uBits)));
                    Tolva_Attractor_Compiled& rx = s_pxCompiledAttractors[i];
                    if (!bEnabledOnly || rx.IsEnabled())
                        rxCallback(rx);
                }
        }
        else
            for (int i = 0; i < iNumBounded; ++i)
                Visit(i);
    }
    else
        for (int i = 0; i < iNumBounded; ++i)
            Visit(i);
    for (int i = 0; i < s_iNumRelativeAttractors; ++i)
    {
        Tolva_Attractor_EntityRelative& rx = s_pxRelativeAttractors[i];
        // Tested before the placement to save the entity lookups. A disabled attractor skipped
        // here keeps the world points of its last placement.
        if (bEnabledOnly && !rx.IsEnabled())
            continue;
        PlaceRelativeAttractor(rx);
        if (rxBox.Intersects(SegmentBounds(rx)))
            rxCallback(rx);
    }
}

// Searches along a line from fMinDistance to fMaxDistance, and tests the real distance to each
// attractor's segment. Disabled attractors are reported too, so a caller that wants enabled ones
// must check. Values that are not finite, or a maximum below the minimum, find nothing.
void Tolva_Attractor_System::CollectAttractors(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection, float fMinDistance,
                                               float fMaxDistance, Callback const& rxCallback)
{
    using namespace Tolva_Attractor_System_Local;
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xDirection) || !Tolva_IsFinite(fMinDistance) || !Tolva_IsFinite(fMaxDistance) ||
        fMaxDistance < fMinDistance)
        return;
    float const fLength = xDirection.Magnitude();
    // Made a unit vector so that the distances are in world units: direction (0,0,2) with 1 to 5
    // from the origin searches (0,0,1) to (0,0,5). A zero direction shrinks the search to the
    // position itself.
    Tolva_Vector_3 const xUnit = fLength > 0.0f ? xDirection / fLength : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 const xFrom = xPosition + xUnit * fMinDistance;
    Tolva_Vector_3 const xTo = xPosition + xUnit * fMaxDistance;
    // The query segment's box rules out most attractors before the exact test.
    Tolva_Bounding_Box const xQueryBox(std::min(xFrom.x, xTo.x), std::max(xFrom.x, xTo.x), std::min(xFrom.y, xTo.y), std::max(xFrom.y, xTo.y),
                                       std::min(xFrom.z, xTo.z), std::max(xFrom.z, xTo.z));
    int const iNumBounded = std::min(s_iNumCompiledAttractors, static_cast<int>(s_xCompiledBounds.size()));
    for (int i = 0; i < iNumBounded; ++i)
    {
        Tolva_Attractor_Compiled& rx = s_pxCompiledAttractors[i];
        Bounds const& rxBounds = s_xCompiledBounds[static_cast<unsigned int>(i)];
        // The query box is not widened, because the stored bounds already include the attractor's
        // radius.
        if (xQueryBox.Intersects(Tolva_Bounding_Box(rxBounds.m_xMin, rxBounds.m_xMax)) && SegmentMeets(rx, xFrom, xTo))
            rxCallback(rx);
    }
    for (int i = 0; i < s_iNumRelativeAttractors; ++i)
    {
        Tolva_Attractor_EntityRelative& rx = s_pxRelativeAttractors[i];
        // Placed before the test, which reads the world points. There are no bounds to test first,
        // so the exact test runs directly.
        PlaceRelativeAttractor(rx);
        if (SegmentMeets(rx, xFrom, xTo))
            rxCallback(rx);
    }
}

// Replaces the whole state word, all bits included, and leaves the initial state alone. The server
// also sends the word to clients, even if it did not change; elsewhere only the local copy
// changes. A bad index returns false and sends nothing.
bool Tolva_Attractor_System::SetAttractorState(int iIndex, unsigned int uState)
{
    if (iIndex < 0 || iIndex >= GetNumAttractors())
        return false;
    Tolva_Attractor_Compiled& rx = iIndex < s_iNumCompiledAttractors ? s_pxCompiledAttractors[iIndex]
                                                                     : s_pxRelativeAttractors[iIndex - s_iNumCompiledAttractors];
    rx.m_uState = uState;
    if (Tolva_Network::IsServer())
        Tolva_Attractor_System_Local::SendToClients(kusMsgState, iIndex, uState);
    return true;
}

// Changes the enabled bit alone. The message carries 1 or 0 and not the state word, so the other
// bits on the receiving side stay as they are there.
bool Tolva_Attractor_System::SetAttractorEnabled(int iIndex, bool bEnabled)
{
    if (iIndex < 0 || iIndex >= GetNumAttractors())
        return false;
    Tolva_Attractor_Compiled& rx = iIndex < s_iNumCompiledAttractors ? s_pxCompiledAttractors[iIndex]
                                                                     : s_pxRelativeAttractors[iIndex - s_iNumCompiledAttractors];
    rx.SetEnabled(bEnabled);
    if (Tolva_Network::IsServer())
        Tolva_Attractor_System_Local::SendToClients(kusMsgEnabled, iIndex, bEnabled ? 1u : 0u);
    return true;
}

// Applies received changes straight to the arrays and not through the setters, so nothing is sent
// on. Each case checks size and index or counts before it writes; a message that fails is reported
// and changes nothing.
void Tolva_Attractor_System::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_Attractor_System_Local;
    if (!pxMessage)
        return;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // A message without data counts as 0 bytes, so the size checks below also cover a null
    // pointer.
    unsigned int const uSize = pucData ? pxMessage->uDataSize : 0;
    switch (pxMessage->usMsgID)
    {
    case kusMsgState:
    case kusMsgEnabled:
    {
        if (uSize < 8)
        {
            Tolva_CommandConsole::Printf("Attractor message %u: %u bytes, 8 needed; ignored", pxMessage->usMsgID, uSize);
            return;
        }
        // A value of 0x80000000 or more turns negative here and is refused by the range test.
        int const iIndex = static_cast<int>(ReadU32(pucData, 0));
        unsigned int const uValue = ReadU32(pucData, 4);
        if (iIndex < 0 || iIndex >= GetNumAttractors())
        {
            Tolva_CommandConsole::Printf("Attractor message %u: no attractor %d; ignored", pxMessage->usMsgID, iIndex);
            return;
        }
        Tolva_Attractor_Compiled& rx = iIndex < s_iNumCompiledAttractors ? s_pxCompiledAttractors[iIndex]
                                                                         : s_pxRelativeAttractors[iIndex - s_iNumCompiledAttractors];
        if (pxMessage->usMsgID == kusMsgState)
            rx.m_uState = uValue;
        else
            rx.SetEnabled(uValue != 0);
        return;
    }
    case kusMsgAllStates:
    {
        // The header is three words: version, number of fixed attractors, number of
        // entity-relative ones. It must be complete before any of them is read.
        if (uSize < 12)
        {
            Tolva_CommandConsole::Printf("Attractor states: %u bytes, too short; ignored", uSize);
            return;
        }
        unsigned int const uVersion = ReadU32(pucData, 0);
        unsigned int const uNumCompiled = ReadU32(pucData, 4);
        unsigned int const uNumRelative = ReadU32(pucData, 8);
        if (uVersion != kuAllStatesVersion)
        {
            Tolva_CommandConsole::Printf("Attractor states: version %u not known; ignored", uVersion);
            return;
        }
        // States are matched by position alone, so differing counts would give them to the wrong
        // attractors.
        if (uNumCompiled != static_cast<unsigned int>(s_iNumCompiledAttractors) ||
            uNumRelative != static_cast<unsigned int>(s_iNumRelativeAttractors))
        {
            Tolva_CommandConsole::Printf("Attractor states: %u + %u attractors, %d + %d loaded; ignored", uNumCompiled, uNumRelative,
                                         s_iNumCompiledAttractors, s_iNumRelativeAttractors);
            return;
        }
        // Both counts match loaded arrays, so their sum is small; the bytes
        // are checked before any state changes.
        unsigned long long const ullNeeded = 12ull + 4ull * (static_cast<unsigned long long>(uNumCompiled) + uNumRelative);
        if (uSize < ullNeeded)
        {
            Tolva_CommandConsole::Printf("Attractor states: %u bytes, %llu needed; ignored", uSize, ullNeeded);
            return;
        }
        // The offset runs on from the first loop into the second, so the order must stay that of
        // SendAttractorStateMessage: fixed states, then entity-relative ones.
        unsigned int uOffset = 12;
        for (int i = 0; i < s_iNumCompiledAttractors; ++i, uOffset += 4)
            s_pxCompiledAttractors[i].m_uState = ReadU32(pucData, uOffset);
        for (int i = 0; i < s_iNumRelativeAttractors; ++i, uOffset += 4)
            s_pxRelativeAttractors[i].m_uState = ReadU32(pucData, uOffset);
        return;
    }
    default:
        return;
    }
}

// Sends one player the state words of all attractors, in the layout HandleMessage expects. The
// receiver needs the same attractors loaded by then, since it drops the message when the counts
// differ.
void Tolva_Attractor_System::SendAttractorStateMessage(unsigned int uPlayerGuid)
{
    std::vector<unsigned int> xPayload;
    xPayload.reserve(3u + static_cast<unsigned int>(GetNumAttractors()));
    xPayload.push_back(kuAllStatesVersion);
    xPayload.push_back(static_cast<unsigned int>(s_iNumCompiledAttractors));
    xPayload.push_back(static_cast<unsigned int>(s_iNumRelativeAttractors));
    for (int i = 0; i < s_iNumCompiledAttractors; ++i)
        xPayload.push_back(s_pxCompiledAttractors[i].m_uState);
    for (int i = 0; i < s_iNumRelativeAttractors; ++i)
        xPayload.push_back(s_pxRelativeAttractors[i].m_uState);
    // The payload is whole words without gaps, so the vector can be copied as one block. With no
    // attractors it is just the 12-byte header.
    unsigned int const uBytes = static_cast<unsigned int>(xPayload.size() * sizeof(unsigned int));
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgAllStates, uBytes, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        Tolva_CommandConsole::Printf("Attractor states: no message for player %u", uPlayerGuid);
        return;
    }
    std::memcpy(pxMessage->pData, xPayload.data(), uBytes);
    pxMessage->bGuaranteed = true;
    Tolva_Network::SendToSpecificMachine(pxMessage, uPlayerGuid, true);
}
