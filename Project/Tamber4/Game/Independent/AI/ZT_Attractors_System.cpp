/*
 * Finds where a soldier can cross a nearby vault or ledge, and reserves landing places along such
 * attractors. Both jobs hand a box to Tolva_Attractor_System, which calls a member function back
 * for the attractors it finds, so the object's fields are the state of the visit and have to be
 * set before it starts. The search keeps the nearest candidate that passes its tests, and runs a
 * second small visit for a vault. Locks are asked for and placed through the installed
 * ZT_Attractors_Neighbours. The output record copies a search's answer and carries it to and from
 * a stream.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_Attractors_System_Local
{
namespace
{
constexpr float kfMinAxisLength = 0.3f;
constexpr float kfEndMargin = -0.15f;
constexpr float kfFacingCosine = 0.9848077f; // 10 degrees
constexpr float kfLinkedSearchHalfSize = 2.0f;
constexpr float kfVaultReach = 1.25f;
constexpr float kfLedgeReach = 1.5f;
constexpr float kfCandidateRaise = 0.25f;
constexpr float kfDropTest = 2.0f;
// Normals within about 8 degrees of opposite count as facing each other's far side.
constexpr float kfLinkedOpposite = -0.99f;
constexpr float kfLockReach = 1.25f;
constexpr float kfVaultLockDrop = 0.75f;
// 0xF7: every type bit except the one of value 8.
constexpr unsigned char kucSearchLockMask = 247;
constexpr unsigned char kucAnyLockMask = 0xFF;

// The built lock space.
struct LockSpaceNeighbours : ZT_Attractors_Neighbours
{
    float GetLockSizeStandard() const override { return ZT_LockSpace::GetLockSizeStandard(); }
    bool IsLocked(Tolva_Vector_3 const& rxPosition, unsigned int uOwnerGuid, unsigned char ucTypeMask, float fSize) const override
    {
        return ZT_LockSpace::IsLocked(rxPosition, uOwnerGuid, ucTypeMask, fSize);
    }
    void RegisterLockWithLifetime(Tolva_Vector_3 const& rxPosition, unsigned int uOwnerGuid, int iLockType, float fLifetime,
                                  float fSize) override
    {
        ZT_LockSpace::RegisterLockWithLifetime(rxPosition, uOwnerGuid, static_cast<uint16_t>(iLockType), fLifetime, fSize);
    }
};
LockSpaceNeighbours g_xNeutral;
// Never null: it starts at the default and Set replaces a null with that default, so Get can
// dereference it unchecked.
ZT_Attractors_Neighbours* g_pxNeighbours = &g_xNeutral;

bool IsVaultOrLedge(unsigned int uType)
{
    return uType == ZT_Attractors_System::kuTypeVault || uType == ZT_Attractors_System::kuTypeLedge;
}

Tolva_Bounding_Box BoxAround(Tolva_Vector_3 const& rx, float r)
{
    return Tolva_Bounding_Box(rx.x - r, rx.x + r, rx.y - r, rx.y + r, rx.z - r, rx.z + r);
}

// The facing normal of an attractor: a ledge's points away from where a
// climber ends, a vault's across it already.
Tolva_Vector_3 CrossingNormal(Tolva_Attractor_Compiled const& rx)
{
    Tolva_Vector_3 const xNormal = rx.GetNormal();
    return rx.GetTypeHash() == ZT_Attractors_System::kuTypeLedge ? xNormal * -1.0f : xNormal;
}
} // namespace
} // namespace ZT_Attractors_System_Local

ZT_Attractors_Neighbours& ZT_Attractors_Neighbours::Get() { return *ZT_Attractors_System_Local::g_pxNeighbours; }

// The installed object is not owned and has to stay alive until another is set.
void ZT_Attractors_Neighbours::Set(ZT_Attractors_Neighbours* pxNeighbours)
{
    ZT_Attractors_System_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_Attractors_System_Local::g_xNeutral;
}

bool ZT_Attractors_System::GetHorizontalAttractorBestPosition(Tolva_Vector_3 const& rxPoint, Tolva_Attractor_Compiled const& rxAttractor,
                                                             Tolva_Vector_3& rxResult, bool bClamp)
{
    Tolva_Vector_3 const xStart = rxAttractor.GetStart();
    Tolva_Vector_3 const xAxis = rxAttractor.GetEnd() - xStart;
    float const fAxisSquared = xAxis.Dot(xAxis);
    // An axis of no length has no line to project on.
    if (!(fAxisSquared > 0.0f))
        return false;
    // With the start at (0, 0, 0), the end at (4, 0, 0) and the point at (5, 1, 0), t is 20 / 16 =
    // 1.25. Clamped it becomes 1 and the result is the end; unclamped the answer is false.
    float t = (rxPoint - xStart).Dot(xAxis) / fAxisSquared;
    if (bClamp)
        t = std::clamp(t, 0.0f, 1.0f);
    // Also turns away a NaN, which the clamp lets through.
    if (!(t >= 0.0f && t <= 1.0f))
        return false;
    rxResult = xStart + xAxis * t;
    return true;
}

namespace ZT_Attractors_System_AI
{
void ZT_Attractors_AICallbackData::CollectAttractors(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Vector_3 const& rxDirection, float fRadius)
{
    m_uOwnerGuid = uOwnerGuid;
    m_xPosition = rxPosition;
    m_xDirection = rxDirection;
    m_fBestDistance = 1e30f;
    m_uFoundType = 0;
    m_bLocked = false;
    m_xFoundPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xFoundNormal = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Callback_MemberFunction_1Arg<ZT_Attractors_AICallbackData, void, Tolva_Attractor_Compiled&> const xVisit(
        this, &ZT_Attractors_AICallbackData::CollectAttractorsCallback);
    Tolva_Attractor_System::CollectAttractors(ZT_Attractors_System_Local::BoxAround(rxPosition, fRadius), xVisit, false);
}

// The cheap tests run before the lock, ray and standing tests, and the found fields are written
// only at the end, so a refused attractor leaves the earlier best untouched.
void ZT_Attractors_AICallbackData::CollectAttractorsCallback(Tolva_Attractor_Compiled& rxAttractor)
{
    using namespace ZT_Attractors_System_Local;
    unsigned int const uType = rxAttractor.GetTypeHash();
    if (!IsVaultOrLedge(uType) || !(rxAttractor.GetAxisLength() >= kfMinAxisLength))
        return;
    Tolva_Vector_3 xNearest;
    float fDistance = 0.0f;
    rxAttractor.GetRelativePosition(m_xPosition, kfEndMargin, nullptr, &xNearest, &fDistance, nullptr, true);
    // Up is -Y, so a greater y is lower: an edge below the search position is refused. At equal
    // distances the first one accepted stays.
    if (!(fDistance < m_fBestDistance) || xNearest.y > m_xPosition.y)
        return;
    Tolva_Vector_3 const xNormal = CrossingNormal(rxAttractor);
    if (m_xDirection.Dot(m_xDirection) > 0.0f)
    {
        float const fFacing = xNormal.Dot(m_xDirection);
        if (fFacing > 0.0f)
            return;
        if (fFacing > -kfFacingCosine)
        {
            Tolva_Vector_3 const xTowards = xNearest - m_xPosition;
            float const fLength = xTowards.Magnitude();
            if (fLength > 0.0f && (xTowards / fLength).Dot(m_xDirection) < 0.0f)
                return;
        }
    }
    float fReach = kfLedgeReach;
    if (uType == ZT_Attractors_System::kuTypeVault)
    {
        // This visit runs inside the callback of the outer one but on its own object, so the outer
        // search's fields stay as they are. With no linked edge the distance stays 0 and the full
        // reach of 1.25 applies.
        ZT_Attractors_AILinkedCallbackData xLinked;
        xLinked.m_xPosition = xNearest;
        xLinked.m_xNormal = xNormal;
        Tolva_Callback_MemberFunction_1Arg<ZT_Attractors_AILinkedCallbackData, void, Tolva_Attractor_Compiled&> const xVisit(
            &xLinked, &ZT_Attractors_AILinkedCallbackData::CollectAttractorsCallback);
        Tolva_Attractor_System::CollectAttractors(BoxAround(xNearest, kfLinkedSearchHalfSize), xVisit, false);
        fReach = kfVaultReach - xLinked.m_fBestDistance;
    }
    Tolva_Vector_3 xCandidate = xNearest + xNormal * fReach;
    // Subtracting raises the point. The drop test below starts here and is 2 long, so with a level
    // normal it reaches 1.75 below the edge.
    xCandidate.y -= kfCandidateRaise;
    ZT_Attractors_Neighbours& rxLocks = ZT_Attractors_Neighbours::Get();
    float const fLockSize = rxLocks.GetLockSizeStandard();
    if (rxLocks.IsLocked(xCandidate, m_uOwnerGuid, kucSearchLockMask, fLockSize))
    {
        // Stays set even when another candidate succeeds; m_uFoundType tells whether one did.
        m_bLocked = true;
        return;
    }
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xCandidate, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0, kfDropTest);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    if (!(xHit.fHitDistance < kfDropTest))
        return;
    Tolva_Vector_3 xGround = xCandidate;
    xGround.y += xHit.fHitDistance;
    // Asked again because the ground can lie up to 2 below the raised point, where a different
    // lock may apply.
    if (rxLocks.IsLocked(xGround, m_uOwnerGuid, kucSearchLockMask, fLockSize))
        return;
    if (!ZT_Actor_MoveTestsHandler::CanAIStand(xGround))
        return;
    m_uFoundType = uType;
    m_xFoundPosition = xGround;
    // The attractor's own normal is kept; for a ledge it is the opposite of xNormal.
    m_xFoundNormal = rxAttractor.GetNormal();
    m_fBestDistance = fDistance;
}

void ZT_Attractors_AILinkedCallbackData::CollectAttractorsCallback(Tolva_Attractor_Compiled& rxAttractor)
{
    using namespace ZT_Attractors_System_Local;
    if (rxAttractor.GetTypeHash() != ZT_Attractors_System::kuTypeVaultLedge || !(rxAttractor.GetNormal().Dot(m_xNormal) < kfLinkedOpposite) ||
        !(rxAttractor.GetAxisLength() > kfMinAxisLength))
        return;
    float fDistance = 0.0f;
    rxAttractor.GetRelativePosition(m_xPosition, kfEndMargin, nullptr, nullptr, &fDistance, nullptr, true);
    // 0 marks that nothing was found yet, so the first edge is taken whatever its distance: 0.9,
    // 0.4, 0.6 ends at 0.4.
    if (m_fBestDistance == 0.0f || fDistance < m_fBestDistance)
        m_fBestDistance = fDistance;
}

void ZT_Attractors_AICallbackLockingData::LockAttractors(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition,
                                                         Tolva_Vector_3 const& rxDirection, float fRadius)
{
    m_uOwnerGuid = uOwnerGuid;
    m_xDirection = rxDirection;
    Tolva_Callback_MemberFunction_1Arg<ZT_Attractors_AICallbackLockingData, void, Tolva_Attractor_Compiled&> const xVisit(
        this, &ZT_Attractors_AICallbackLockingData::LockAttractorsCallback);
    Tolva_Attractor_System::CollectAttractors(ZT_Attractors_System_Local::BoxAround(rxPosition, fRadius), xVisit, false);
}

void ZT_Attractors_AICallbackLockingData::LockAttractorsCallback(Tolva_Attractor_Compiled& rxAttractor)
{
    using namespace ZT_Attractors_System_Local;
    unsigned int const uType = rxAttractor.GetTypeHash();
    if (!IsVaultOrLedge(uType))
        return;
    ZT_ServerEntity_Actor const* const pxOwner = ZT_ServerEntity_Actor::FindActor(m_uOwnerGuid);
    // Without an actor for the guid nothing is reserved, even when a direction was given.
    if (!pxOwner)
        return;
    Tolva_Vector_3 const xNormal = CrossingNormal(rxAttractor);
    Tolva_Vector_3 xDirection = m_xDirection;
    // A squared length below 1e-6 is a length below 0.001. An owner standing exactly on the start
    // gets a zero direction, which the facing test then refuses.
    if (xDirection.Dot(xDirection) < 1e-6f)
    {
        Tolva_Vector_3 const xTowards = rxAttractor.GetStart() - pxOwner->GetPosition();
        float const fLength = xTowards.Magnitude();
        xDirection = fLength > 0.0f ? xTowards / fLength : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    }
    // Keeps attractors whose crossing leads away from the owner, so that the reserved points lie
    // on the far side.
    if (!(xNormal.Dot(xDirection) > 0.0f))
        return;
    ZT_Attractors_Neighbours& rxLocks = ZT_Attractors_Neighbours::Get();
    float const fLockSize = rxLocks.GetLockSizeStandard();
    // The extra 0.1 keeps neighbouring lock boxes apart, as the test in the loop could otherwise
    // find the previous one. A lock size of 2 gives a step of 2.1, so an attractor 5 long gets
    // points at 0, 2.1 and 4.2.
    float const fStep = fLockSize + 0.1f;
    // A step of 0 or less would keep the loop from ending.
    if (!(fStep > 0.0f))
        return;
    Tolva_Vector_3 xAxis;
    rxAttractor.GetAxisDirection(xAxis);
    float const fLength = rxAttractor.GetAxisLength();
    for (float s = 0.0f; s < fLength; s += fStep)
    {
        Tolva_Vector_3 xPoint = rxAttractor.GetStart() + xAxis * s + xNormal * kfLockReach;
        if (uType == ZT_Attractors_System::kuTypeVault)
            xPoint.y += kfVaultLockDrop;
        // kuNoGuid makes the owner's own locks count too, so calling again does not pile a second
        // lock on a place still reserved.
        if (!rxLocks.IsLocked(xPoint, kuNoGuid, kucAnyLockMask, fLockSize))
            rxLocks.RegisterLockWithLifetime(xPoint, m_uOwnerGuid, kiLockType, kfLockLifetime, fLockSize);
    }
}

void ZT_Attractors_AICallbackOutputData::Set(ZT_Attractors_AICallbackData const& rxSearch)
{
    m_uFoundType = rxSearch.m_uFoundType;
    m_bLocked = rxSearch.m_bLocked;
    m_xPosition = rxSearch.m_xFoundPosition;
    m_xNormal = rxSearch.m_xFoundNormal;
}

bool ZT_Attractors_AICallbackOutputData::Read(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!rxStream.ReadWhole(uVersion))
    {
        Tolva_CommandConsole::Printf("Attractor search record: cut short before its version\n");
        return false;
    }
    if (uVersion != kuVersion)
    {
        Tolva_CommandConsole::Printf("Attractor search record: version %u is not %u; not read\n", uVersion, kuVersion);
        return false;
    }
    // The values go into locals first, so a record cut short leaves the members as they were.
    unsigned int uType = 0;
    unsigned char ucLocked = 0;
    float af[6] = {};
    bool bWhole = rxStream.ReadWhole(uType) && rxStream.ReadWhole(ucLocked);
    for (float& rf : af)
        bWhole = bWhole && rxStream.ReadWhole(rf);
    if (!bWhole)
    {
        Tolva_CommandConsole::Printf("Attractor search record: cut short; not read\n");
        return false;
    }
    m_uFoundType = uType;
    m_bLocked = ucLocked != 0;
    m_xPosition = Tolva_Vector_3(af[0], af[1], af[2]);
    m_xNormal = Tolva_Vector_3(af[3], af[4], af[5]);
    return true;
}

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, ZT_Attractors_AICallbackOutputData const& rxData)
{
    // Read takes the fields in this same order; a change to the layout has to be made in both,
    // with a new kuVersion.
    return rxStream << ZT_Attractors_AICallbackOutputData::kuVersion << rxData.m_uFoundType << rxData.m_bLocked << rxData.m_xPosition
                    << rxData.m_xNormal;
}

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, ZT_Attractors_AICallbackOutputData& rxData)
{
    // The answer of Read is dropped here: a caller who must know whether the record was accepted
    // calls Read itself.
    rxData.Read(rxStream);
    return rxStream;
}
} // namespace ZT_Attractors_System_AI
