/*
 * Keeps a registry of locks, each a cube around a position with an owner, a type and an expiry
 * time, and answers whether a position is taken. All of it lives in one LockState behind a spin
 * lock: the public calls take the lock, and the helpers that touch the state mostly expect it to
 * be held already. Registrations go into the map and a pending list, queries bring the search tree
 * up to date first, and Update has to run regularly to drop expired locks. A search along
 * navigation links finds a free point near a taken one, and the registry can be saved and
 * restored.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ZT_LockSpace_Local
{
namespace
{
// The tree holds the locks there were at its last build; locks registered
// since wait in xPending (each lock in one of the two, once) until there are
// more than kuMaxPending of them, so that a run of registrations between
// questions does not rebuild the tree each time. A removal, a move or a
// resize still rebuilds it (the tree holds the locks' pointers and boxes).
constexpr size_t kuMaxPending = 32;
// xLocks owns the locks; the tree and xPending hold plain pointers to them. Anything that erases
// from xLocks must therefore set bUpdateTree before the guard is released, or the next query would
// follow a dead pointer. Each lock has its own allocation, so rehashing the map does not move it.
struct LockState
{
    std::unordered_map<unsigned int, std::unique_ptr<ZT_Lock>> xLocks;
    Tolva_DynamicBVH<ZT_Lock> xTree;
    std::vector<ZT_Lock*> xPending;
    unsigned int uCurrentID = 0;
    bool bUpdateTree = true;
};

LockState& State()
{
    static LockState s_xState;
    return s_xState;
}

// 0 is free and -1 is held.
std::atomic<int> s_iSpinLock{0};

// The guard is not recursive: a thread that takes it twice spins for ever. Code that already holds
// it must call the unguarded helpers, never a public ZT_LockSpace function.
class SpinGuard
{
public:
    SpinGuard()
    {
        int iFree = 0;
        while (!s_iSpinLock.compare_exchange_weak(iFree, -1, std::memory_order_acquire))
        {
            // A failed exchange writes the value it found into iFree. Without this reset the next
            // attempt would compare against -1, match the held state and enter while another
            // thread is inside.
            iFree = 0;
            Tolva_CpuPause();
        }
    }
    ~SpinGuard() { s_iSpinLock.store(0, std::memory_order_release); }
};

// fHalf is half an edge: centre x 10 with fHalf 1 spans 9 to 11. Lock sizes are full edges, so
// callers halve them first.
Tolva_Bounding_Box BoxAbout(Tolva_Vector_3 const& xCentre, float fHalf)
{
    return Tolva_Bounding_Box(xCentre.x - fHalf, xCentre.x + fHalf, xCentre.y - fHalf, xCentre.y + fHalf, xCentre.z - fHalf,
                              xCentre.z + fHalf);
}

// Needs the guard held. IDs start again from 1 afterwards, so an ID kept from before a clear may
// name a different lock later.
void ClearLocked()
{
    LockState& rx = State();
    rx.xTree.Clear();
    rx.xPending.clear();
    rx.xLocks.clear();
    rx.uCurrentID = 0;
    rx.bUpdateTree = true;
}

void RefreshTree()
{
    LockState& rx = State();
    // With 32 pending locks the tree is kept and they are visited one by one; the 33rd makes the
    // next query rebuild.
    if (!rx.bUpdateTree && rx.xPending.size() <= kuMaxPending)
        return;
    // The rebuild takes every lock from xLocks, pending ones included, so leaving them in this
    // list would have them visited twice.
    rx.xPending.clear();
    std::vector<ZT_Lock*> xLocks;
    xLocks.reserve(rx.xLocks.size());
    for (auto& rxEntry : rx.xLocks)
        xLocks.push_back(rxEntry.second.get());
    rx.xTree.Clear();
    // The boxes are fixed at this moment, which is why moving or resizing a lock has to mark the
    // tree for rebuilding.
    if (!xLocks.empty())
        rx.xTree.Build(xLocks, [](ZT_Lock& rxLock) { return BoxAbout(rxLock.xPosition, 0.5f * rxLock.fSize); });
    rx.bUpdateTree = false;
}

// Visits every lock whose box may overlap the query box: the tree's and
// the pending ones.
template <class Fn>
void ForEachLockNear(Tolva_Bounding_Box const& rxQuery, Fn&& fnVisit)
{
    RefreshTree();
    LockState& rx = State();
    rx.xTree.QueryBox(rxQuery, fnVisit);
    // Pending locks are passed on without any box test, so each visitor has to check the overlap
    // itself. A visitor must not add or erase locks, since the containers are being walked.
    for (ZT_Lock* const pxLock : rx.xPending)
        fnVisit(*pxLock);
}

// Needs the guard held. Expiry is not compared with the clock here: a lock that has run out still
// blocks until Update erases it.
bool IsLockedLocked(Tolva_Vector_3 const& xPosition, unsigned int uOwner, unsigned char ucTypeMask, float fSize)
{
    Tolva_Bounding_Box const xQuery = BoxAbout(xPosition, 0.5f * fSize);
    bool bLocked = false;
    ForEachLockNear(xQuery, [&](ZT_Lock& rxLock) {
        // The visit cannot be cut short, so once a blocking lock is found the remaining ones
        // return at once. The mask has eight bits, and a lock of type 8 or above never matches;
        // mask 5 asks about types 0 and 2.
        if (bLocked || rxLock.usType >= 8 || !((ucTypeMask >> rxLock.usType) & 1u))
            return;
        if (!BoxAbout(rxLock.xPosition, 0.5f * rxLock.fSize).Intersects(xQuery))
            return;
        // A permanent lock of the querier's own is passed over.
        if (rxLock.fExpiry != ZT_LockSpace::kfPermanent || uOwner == ZT_LockSpace::kuNoOwner || rxLock.uOwnerGuid != uOwner)
            bLocked = true;
    });
    return bLocked;
}

// The pointer is good only while the guard is held, as another thread may erase the lock after
// that.
ZT_Lock* Find(unsigned int uID)
{
    auto const it = State().xLocks.find(uID);
    return it == State().xLocks.end() ? nullptr : it->second.get();
}

unsigned int Register(Tolva_Vector_3 const& xPosition, unsigned int uOwner, uint16_t usType, float fExpiry, float fSize)
{
    SpinGuard const xGuard;
    LockState& rx = State();
    auto pxLock = std::make_unique<ZT_Lock>();
    pxLock->xPosition = xPosition;
    pxLock->uOwnerGuid = uOwner;
    pxLock->usType = usType;
    pxLock->fExpiry = fExpiry;
    pxLock->fSize = fSize;
    unsigned int const uID = ++rx.uCurrentID;
    // When the tree is already due for rebuilding, the new lock is not added to xPending, because
    // the rebuild will pick it up from xLocks.
    auto const xPlaced = rx.xLocks.insert_or_assign(uID, std::move(pxLock));
    // An identifier that wrapped round onto a held lock replaced it: the
    // tree has to forget the old one.
    if (!xPlaced.second)
        rx.bUpdateTree = true;
    else if (!rx.bUpdateTree)
        rx.xPending.push_back(xPlaced.first->second.get());
    return uID;
}

// Takes the guard for one question only, so the waypoint search does not hold it while walking the
// navigation data. It uses the standard lock size, whatever size the caller's own lock has.
bool IsLockedGuarded(Tolva_Vector_3 const& xPosition, unsigned int uOwner, unsigned char ucTypeMask)
{
    SpinGuard const xGuard;
    return IsLockedLocked(xPosition, uOwner, ucTypeMask, ZT_LockSpace::GetLockSizeStandard());
}

// The points a search tests along a link from rxFrom to rxTo (see the header).
template <class Test>
bool TestAlongLink(Tolva_AI_NavVertex const& rxFrom, Tolva_AI_NavVertex const& rxTo, Test&& fnTest)
{
    Tolva_Vector_3 const xFrom = rxFrom.GetPosition();
    Tolva_Vector_3 const xTo = rxTo.GetPosition();
    Tolva_Vector_3 const xOffset = xTo - xFrom;
    float const fLength = xOffset.Magnitude();
    // A link no longer than one step is tested at its far end only. This also keeps a zero length
    // away from the division below.
    if (fLength <= ZT_LockSpace::kfResolveStep)
        return fnTest(xTo);
    Tolva_Vector_3 const xDirection = xOffset * (1.0f / fLength);
    float const fOwnRadius = rxFrom.GetRadius();
    float const fLinkedStart = fLength - rxTo.GetRadius();
    for (float u = ZT_LockSpace::kfResolveStep; u <= fLength; u += ZT_LockSpace::kfResolveStep)
    {
        // Skips the stretch between the two waypoints' radii. With length 10, radii 2 and 3 and a
        // step of 1, the points tested are 1, 2, 7, 8, 9 and 10: at 3 the position jumps to 7.
        // When the radii meet or overlap nothing is skipped.
        if (u > fOwnRadius && u < fLinkedStart)
            u = fLinkedStart;
        if (fnTest(xFrom + xDirection * u))
            return true;
    }
    return false;
}
} // namespace
} // namespace ZT_LockSpace_Local
using namespace ZT_LockSpace_Local;

void ZT_LockSpace::Initialise()
{
    SpinGuard const xGuard;
    ClearLocked();
}

// Reset and Shutdown leave the guard to Initialise; taking it here as well would hang.
void ZT_LockSpace::Reset()
{
    Initialise();
}

void ZT_LockSpace::Shutdown()
{
    Initialise();
}

void ZT_LockSpace::Update()
{
    SpinGuard const xGuard;
    LockState& rx = State();
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    for (auto it = rx.xLocks.begin(); it != rx.xLocks.end();)
    {
        // A lock whose expiry equals the current time is kept until a later update. Permanent
        // locks have no test of their own, so they rely on kfPermanent never comparing below the
        // clock.
        if (it->second->fExpiry < fNow)
        {
            it = rx.xLocks.erase(it);
            rx.bUpdateTree = true;
        }
        else
            ++it;
    }
}

unsigned int ZT_LockSpace::RegisterLock(Tolva_Vector_3 const& xPosition, unsigned int uOwner, uint16_t usType, float fSize)
{
    return Register(xPosition, uOwner, usType, kfPermanent, fSize);
}

// The lifetime is turned into an absolute time: 5 seconds registered at time 100 expire at 105.
unsigned int ZT_LockSpace::RegisterLockWithLifetime(Tolva_Vector_3 const& xPosition, unsigned int uOwner, uint16_t usType,
                                                    float fLifetime, float fSize)
{
    return Register(xPosition, uOwner, usType, Tolva_Timers::GetLocalScaledTime() + fLifetime, fSize);
}

// The caller's ID is cleared even when no lock was found, so it cannot be used later on a lock
// that is gone.
void ZT_LockSpace::RemoveLock(unsigned int& ruID)
{
    SpinGuard const xGuard;
    if (State().xLocks.erase(ruID))
        State().bUpdateTree = true;
    ruID = 0;
}

// Compares the type itself rather than a mask bit, so it also reaches types of 8 and above.
void ZT_LockSpace::RemoveLocksOfType(uint16_t usType)
{
    SpinGuard const xGuard;
    LockState& rx = State();
    for (auto it = rx.xLocks.begin(); it != rx.xLocks.end();)
    {
        if (it->second->usType == usType)
        {
            it = rx.xLocks.erase(it);
            rx.bUpdateTree = true;
        }
        else
            ++it;
    }
}

// fRadius is half the edge of a box, not a sphere. Matching locks, permanent ones included, are
// only marked as expired and stay registered until the next Update erases them; erasing here would
// change the containers during the visit.
void ZT_LockSpace::RemoveNearbyLocks(Tolva_Vector_3 const& xPosition, float fRadius, unsigned char ucTypeMask)
{
    SpinGuard const xGuard;
    Tolva_Bounding_Box const xQuery = BoxAbout(xPosition, fRadius);
    ForEachLockNear(xQuery, [&](ZT_Lock& rxLock) {
        if (rxLock.usType < 8 && ((ucTypeMask >> rxLock.usType) & 1u) &&
            BoxAbout(rxLock.xPosition, 0.5f * rxLock.fSize).Intersects(xQuery))
            rxLock.fExpiry = 0.0f;
    });
}

void ZT_LockSpace::UpdateLockPosition(unsigned int uID, Tolva_Vector_3 const& xPosition)
{
    SpinGuard const xGuard;
    if (ZT_Lock* const pxLock = Find(uID))
    {
        pxLock->xPosition = xPosition;
        State().bUpdateTree = true;
    }
}

// Gives a permanent lock an end as well. The tree holds no expiry, so it stays valid, and the same
// goes for a change of type.
void ZT_LockSpace::UpdateLockTimestamp(unsigned int uID, float fLifetime)
{
    SpinGuard const xGuard;
    if (ZT_Lock* const pxLock = Find(uID))
        pxLock->fExpiry = Tolva_Timers::GetLocalScaledTime() + fLifetime;
}

void ZT_LockSpace::UpdateLockType(unsigned int uID, uint16_t usType)
{
    SpinGuard const xGuard;
    if (ZT_Lock* const pxLock = Find(uID))
        pxLock->usType = usType;
}

void ZT_LockSpace::UpdateLockSize(unsigned int uID, float fSize)
{
    SpinGuard const xGuard;
    if (ZT_Lock* const pxLock = Find(uID))
    {
        pxLock->fSize = fSize;
        State().bUpdateTree = true;
    }
}

bool ZT_LockSpace::IsLocked(Tolva_Vector_3 const& xPosition, unsigned int uOwner, unsigned char ucTypeMask, float fSize)
{
    SpinGuard const xGuard;
    return IsLockedLocked(xPosition, uOwner, ucTypeMask, fSize);
}

// Searches outwards over waypoints, breadth first, for a free point. True means rxPosition was
// moved; false means it was free already or nothing was found, and it is then unchanged. The point
// found is not reserved: another thread may lock it before the caller registers its own lock.
bool ZT_LockSpace::ResolveToUnoccupiedPosition(Tolva_Vector_3& rxPosition, unsigned int uOwner, unsigned char ucTypeMask)
{
    if (!IsLockedGuarded(rxPosition, uOwner, ucTypeMask))
        return false;
    uint16_t const usStart = Tolva_AI_Navigation_System::GetNearestWaypointID(rxPosition, Tolva_Navigation::s_xDefaultTestParams);
    if (usStart == Tolva_Navigation::kusNoWaypoint)
        return false;
    std::deque<uint16_t> xOpen{usStart}, xDeferred;
    std::vector<uint16_t> xVisited;
    std::vector<bool> xSeen(Tolva_AI_Navigation_System::GetNumWaypoints(), false), xWasDeferred(xSeen);
    xVisited.reserve(kuMaxResolveWaypoints);
    // Returns true for a free point, the reverse of IsLockedGuarded, and writes rxPosition only
    // then.
    auto fnTest = [&](Tolva_Vector_3 const& xPoint) {
        if (IsLockedGuarded(xPoint, uOwner, ucTypeMask))
            return false;
        rxPosition = xPoint;
        return true;
    };
    // Only expanded waypoints count towards the limit; missing and deferred ones do not.
    while (xVisited.size() < kuMaxResolveWaypoints && !(xOpen.empty() && xDeferred.empty()))
    {
        bool const bFromOpen = !xOpen.empty();
        std::deque<uint16_t>& rxList = bFromOpen ? xOpen : xDeferred;
        uint16_t const usCurrent = rxList.front();
        rxList.pop_front();
        Tolva_AI_NavVertex const* const pxCurrent = Tolva_AI_Navigation_System::GetWaypoint(usCurrent);
        if (!pxCurrent)
            continue;
        // A flagged waypoint is put off until xOpen is empty. With flagged A and plain B queued, B
        // and all it leads to are expanded before A. Coming from xDeferred it passes this test and
        // is expanded.
        if (bFromOpen && (pxCurrent->m_usFlags & kusDeferredWaypointFlag) && !xWasDeferred[usCurrent])
        {
            xWasDeferred[usCurrent] = true;
            xDeferred.push_back(usCurrent);
            continue;
        }
        xVisited.push_back(usCurrent);
        xSeen[usCurrent] = true;
        for (unsigned int uLink = 0; uLink < pxCurrent->m_ucNumConnections; ++uLink)
        {
            Tolva_AI_NavConnection const& rxLink = pxCurrent->m_pxConnections[uLink];
            Tolva_AI_NavVertex const* const pxLinked = Tolva_AI_Navigation_System::GetWaypoint(rxLink.m_usTarget);
            // A blocked link does not mark its target as seen, so the waypoint can still be
            // reached over another link.
            if (!pxLinked || xSeen[rxLink.m_usTarget] || (rxLink.m_usFlags & Tolva_Navigation::kusLinkBlocked))
                continue;
            if (TestAlongLink(*pxCurrent, *pxLinked, fnTest))
                return true;
            // Marked when queued rather than when expanded, so that two neighbours do not queue
            // the same waypoint twice.
            xSeen[rxLink.m_usTarget] = true;
            xOpen.push_back(rxLink.m_usTarget);
        }
    }
    return false;
}

void ZT_LockSpace::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    SpinGuard const xGuard;
    LockState& rx = State();
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    rxStream << kuSaveVersion << static_cast<unsigned int>(rx.xLocks.size());
    std::vector<unsigned int> xIDs;
    for (auto const& rxEntry : rx.xLocks)
        xIDs.push_back(rxEntry.first);
    // The map has no fixed order; sorting makes the same locks give the same stream.
    std::sort(xIDs.begin(), xIDs.end());
    for (unsigned int const uID : xIDs)
    {
        ZT_Lock const& rxLock = *rx.xLocks[uID];
        // Stored as time left, since the clock may differ on loading: an expiry of 105 at time 100
        // is saved as 5, and loaded at time 20 it becomes 25.
        float const fRemaining = rxLock.fExpiry == kfPermanent ? kfPermanent : rxLock.fExpiry - fNow;
        // The field order has to match ReadFromRecord, which reads later additions by version
        // number.
        rxStream << uID << rxLock.xPosition.x << rxLock.xPosition.y << rxLock.xPosition.z << fRemaining << rxLock.uOwnerGuid
                 << rxLock.usType << rxLock.fSize;
    }
    rxStream << rx.uCurrentID;
}

bool ZT_LockSpace::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadFromRecord(xIn);
}

// Reads into a local map and swaps it in only once the whole record has been read, so a failure
// leaves the current locks as they were.
bool ZT_LockSpace::ReadFromRecord(Tolva_RecordReader& xIn)
{
    unsigned int uVersion = 0, uCount = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Lock space: record cut short; locks kept");
        return false;
    }
    if (uVersion > kuSaveVersion)
        return true;
    // 16 bytes is the smallest entry, an ID and three floats, so a count of 100 needs at least
    // 1600 bytes left. Version 0 carries no count and loads as an empty set.
    if (uVersion > 0 && (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 16)))
    {
        Tolva_CommandConsole::Printf("Lock space: lock count does not fit the record; locks kept");
        return false;
    }
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    std::unordered_map<unsigned int, std::unique_ptr<ZT_Lock>> xLocks;
    unsigned int uHighest = 0, uSavedID = 0;
    for (unsigned int u = 0; u < uCount && xIn.IsOk(); ++u)
    {
        auto pxLock = std::make_unique<ZT_Lock>();
        unsigned int uID = 0;
        float fRemaining = kfPermanent;
        xIn.Read(uID) && xIn.Read(pxLock->xPosition);
        // Fields absent from older versions keep their defaults: a version 1 lock becomes
        // permanent, and a version 3 lock has the default type and size.
        if (uVersion >= 2)
            xIn.Read(fRemaining);
        if (uVersion >= 3)
            xIn.Read(pxLock->uOwnerGuid);
        if (uVersion >= 4)
            xIn.Read(pxLock->usType);
        if (uVersion >= 5)
            xIn.Read(pxLock->fSize);
        pxLock->fExpiry = fRemaining == kfPermanent ? kfPermanent : fNow + fRemaining;
        uHighest = std::max(uHighest, uID);
        if (uID != 0)
            xLocks[uID] = std::move(pxLock);
    }
    if (uVersion >= 6)
        xIn.Read(uSavedID);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Lock space: record cut short; locks kept");
        return false;
    }
    // Held only for the swap. It is declared after xLocks and so released first, and the old locks
    // are freed outside it.
    SpinGuard const xGuard;
    LockState& rx = State();
    rx.xTree.Clear();
    rx.xPending.clear();
    rx.xLocks.swap(xLocks);
    // The next ID must lie above every loaded one. With locks 4 and 9 and no saved ID this gives
    // 9, and the next registration gets 10.
    rx.uCurrentID = std::max(uSavedID, uHighest);
    rx.bUpdateTree = true;
    return true;
}

// Counts expired locks too until Update has removed them.
unsigned int ZT_LockSpace::GetNumLocks()
{
    SpinGuard const xGuard;
    return static_cast<unsigned int>(State().xLocks.size());
}

// Copies the lock out under the guard, so the caller never holds a pointer into the registry.
// rxLock is unchanged when the ID is unknown.
bool ZT_LockSpace::GetLock(unsigned int uID, ZT_Lock& rxLock)
{
    SpinGuard const xGuard;
    ZT_Lock const* const pxLock = Find(uID);
    if (pxLock)
        rxLock = *pxLock;
    return pxLock != nullptr;
}

unsigned int ZT_LockSpace::GetCurrentLockID()
{
    SpinGuard const xGuard;
    return State().uCurrentID;
}
