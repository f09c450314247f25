/*
 * Pairs each simulated part's last reported pose with the body that stands for it now, and pushes
 * the one into the other. Poses enter through ProcessPose, which keeps them raw where the server
 * runs in this process and feeds an interpolator elsewhere; CopyDataToDynamicPhysics later reads
 * them back and moves the bodies through MovePhysics. Bodies are attached and released without
 * touching the poses, so a rebuilt part can be put back in its place. A registry shared by all
 * storages maps owner guids to them, and SetOwner alone changes it. Bodies must still exist when
 * they are released, because their type is read then.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicsBlock.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

namespace Tolva_Container_PhysicsBlock_Local
{
namespace
{
// Used in two ways: position compares a squared distance with it, so about 0.001 units count as a
// move, while orientation compares single matrix elements with it directly.
constexpr float kfMoveEpsilon = 1e-6f;
// Velocities below 1e-3 (squared 1e-6) are rest: a body is left as made.
constexpr float kfMinVelocitySqd = 1e-6f;

// Owner guid -> storage, ascending, so the container system visits every
// container's blocks in the same order on every run.
std::map<unsigned int, Tolva_Container_PhysicsBlock_Storage*>& Registry()
{
    // Built on the first call, so a caller running during another file's static initialisation
    // still gets a constructed map.
    static std::map<unsigned int, Tolva_Container_PhysicsBlock_Storage*> s_xRegistry;
    return s_xRegistry;
}

// Asked both when a body is registered and when it is released, so a body's type has to stay the
// same in between or the external movement calls no longer pair up.
bool FollowsItsBody(Tolva_Physics_Object const* pxBody)
{
    return pxBody && (pxBody->GetType() == Tolva_Physics_Object::TYPE_DYNAMIC ||
                      pxBody->GetType() == Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
}

// A velocity below rest on both counts leaves the body as it was made.
void SetVelocitiesUnlessAtRest(Tolva_Physics_Object& rxBody, Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const& rxAngular)
{
    // One velocity above the limit sends both: linear (0.0005, 0, 0) gives 2.5e-7 and alone would
    // be skipped, but with angular (0, 0.1, 0), which gives 0.01, the body takes the two together.
    if (rxLinear.MagnitudeSqd() >= kfMinVelocitySqd || rxAngular.MagnitudeSqd() >= kfMinVelocitySqd)
        rxBody.SetVelocities(rxLinear, rxAngular);
}

// The newest sample as the server stamped it (the ring holds server time
// plus the interpolator's lag).
bool NewestServerTime(Tolva_PosAndOriInterpolator const& rxSmooth, float& rfTime)
{
    // An index of -2 is taken as no sample yet; rfTime is then left unwritten, so the result must
    // be checked before it is used.
    if (rxSmooth.GetNewestIndex() == -2)
        return false;
    // With a last time of 10.25 and an offset of 0.25 this gives 10.0, which can be compared with
    // the fServerTime that ProcessPose receives.
    rfTime = rxSmooth.GetLastReportedServerTime() - rxSmooth.GetTimeOffset();
    return true;
}
} // namespace
} // namespace Tolva_Container_PhysicsBlock_Local

namespace PBL = Tolva_Container_PhysicsBlock_Local;

// Defined here and not in the header because unique_ptr needs the complete interpolator type to
// destroy it, and the header only forward declares that type.
Tolva_Container_PhysicsBlock::Tolva_Container_PhysicsBlock() = default;
Tolva_Container_PhysicsBlock::~Tolva_Container_PhysicsBlock() = default;
Tolva_Container_PhysicsBlock::Tolva_Container_PhysicsBlock(Tolva_Container_PhysicsBlock&&) noexcept = default;
Tolva_Container_PhysicsBlock& Tolva_Container_PhysicsBlock::operator=(Tolva_Container_PhysicsBlock&&) noexcept = default;

Tolva_Container_PhysicsBlock_Storage::~Tolva_Container_PhysicsBlock_Storage()
{
    // Leaving the registry first means a lookup by guid can no longer reach this storage while its
    // blocks are torn down.
    SetOwner(999);
    Clear();
}

Tolva_Container_PhysicsBlock* Tolva_Container_PhysicsBlock_Storage::FindOrAdd(unsigned int uID, bool* pbExisted)
{
    // Written before the early exits, so a refused id also reports false.
    if (pbExisted)
        *pbExisted = false;
    if (uID == Tolva_Container_PhysicsBlock::kuNoID)
        return nullptr;
    // The limit only stops new ids: with 256 blocks kept, a known id still gets its block and an
    // unknown one gets null, which callers have to handle.
    if (m_xBlocks.size() >= kuMaxBlocks && m_xBlocks.find(uID) == m_xBlocks.end())
        return nullptr;
    // An existing block is left as it is, with its pose, body and flag. Map nodes do not move, so
    // the returned pointer holds until that very block is erased.
    auto const xFound = m_xBlocks.try_emplace(uID);
    if (pbExisted)
        *pbExisted = !xFound.second;
    xFound.first->second.m_uBlockID = uID;
    return &xFound.first->second;
}

Tolva_Container_PhysicsBlock* Tolva_Container_PhysicsBlock_Storage::Find(unsigned int uID)
{
    auto const xIt = m_xBlocks.find(uID);
    return xIt == m_xBlocks.end() ? nullptr : &xIt->second;
}

Tolva_Container_PhysicsBlock const* Tolva_Container_PhysicsBlock_Storage::Find(unsigned int uID) const
{
    auto const xIt = m_xBlocks.find(uID);
    return xIt == m_xBlocks.end() ? nullptr : &xIt->second;
}

Tolva_Container_PhysicsBlock* Tolva_Container_PhysicsBlock_Storage::GetFirstPhysicsBlock()
{
    // The map is sorted, so first means lowest id, not oldest: of the ids 12, 3 and 40 it is 3.
    return m_xBlocks.empty() ? nullptr : &m_xBlocks.begin()->second;
}

Tolva_Container_PhysicsBlock const* Tolva_Container_PhysicsBlock_Storage::GetFirstPhysicsBlock() const
{
    return m_xBlocks.empty() ? nullptr : &m_xBlocks.begin()->second;
}

void Tolva_Container_PhysicsBlock_Storage::RegisterPhysicsObject(Tolva_Container_PhysicsBlock& rxBlock, Tolva_Physics_Object* pxBody,
                                                                 Tolva_ClientContainerInstance* pxMesh)
{
    // The old body goes first, so the count and the external movement registration stay balanced
    // even when the same body is registered again.
    UnregisterPhysicsObject(rxBlock);
    rxBlock.m_pxBody = pxBody;
    rxBlock.m_pxMesh = pxMesh;
    // The mesh is kept even without a body, and that alone saves the block from RemoveAllInactive.
    if (!pxBody)
        return;
    ++m_uRegisteredBodies;
    if (pxMesh && PBL::FollowsItsBody(pxBody))
        Tolva_Container_System::RegisterExternalMovement(pxMesh);
}

void Tolva_Container_PhysicsBlock_Storage::UnregisterPhysicsObject(Tolva_Container_PhysicsBlock& rxBlock)
{
    if (rxBlock.m_pxBody)
    {
        // Has to run before the pointers are cleared below, since it needs both the mesh and the
        // body's type.
        if (rxBlock.m_pxMesh && PBL::FollowsItsBody(rxBlock.m_pxBody))
            Tolva_Container_System::UnregisterExternalMovement(rxBlock.m_pxMesh);
        // The count is unsigned and would wrap to a huge value if it went below zero.
        if (m_uRegisteredBodies > 0)
            --m_uRegisteredBodies;
    }
    rxBlock.m_pxBody = nullptr;
    rxBlock.m_pxMesh = nullptr;
}

void Tolva_Container_PhysicsBlock_Storage::ResetPhysicsBlocks()
{
    for (auto& rxEntry : m_xBlocks)
        UnregisterPhysicsObject(rxEntry.second);
    m_uRegisteredBodies = 0;
}

void Tolva_Container_PhysicsBlock_Storage::RemoveAllInactive()
{
    // Erasing also drops the block's pose. The iterator comes from erase itself, because the
    // erased one may not be advanced.
    for (auto xIt = m_xBlocks.begin(); xIt != m_xBlocks.end();)
        xIt = xIt->second.m_pxMesh ? std::next(xIt) : m_xBlocks.erase(xIt);
}

void Tolva_Container_PhysicsBlock_Storage::Clear()
{
    // Releasing needs the blocks, as they hold the body and mesh pointers, so it comes before the
    // map is emptied.
    ResetPhysicsBlocks();
    m_xBlocks.clear();
}

void Tolva_Container_PhysicsBlock_Storage::ProcessPose(Tolva_Container_PhysicsBlock& rxBlock, Tolva_Vector_3 const& rxPosition,
                                                       Tolva_Quat const& rxOrientation, float fServerTime, bool bServer)
{
    // The time is ignored on this path: the last call wins, whatever its stamp.
    if (bServer)
    {
        if (!rxBlock.m_pxStoredPose)
            rxBlock.m_pxStoredPose = std::make_unique<Tolva_Container_PhysicsBlock::Pose>();
        rxBlock.m_pxStoredPose->xPosition = rxPosition;
        rxBlock.m_pxStoredPose->xOrientation = rxOrientation;
        return;
    }
    if (!rxBlock.m_pxInterpolator)
        rxBlock.m_pxInterpolator = std::make_unique<Tolva_PosAndOriInterpolator>();
    // With a newest sample at 10.00, one at 10.03 or 9.97 is dropped, while 10.05 and 9.90 are
    // passed on. The very first sample always goes through, as there is nothing to compare it
    // with.
    float fNewest = 0.0f;
    // Samples this close add nothing to the curve but would push a useful
    // one out of the short ring.
    if (PBL::NewestServerTime(*rxBlock.m_pxInterpolator, fNewest) && std::fabs(fServerTime - fNewest) <= kfMinSampleGap)
        return;
    rxBlock.m_pxInterpolator->ProcessNewData(rxPosition, rxOrientation, fServerTime, nullptr);
}

void Tolva_Container_PhysicsBlock_Storage::SetPendingVelocityForPhysics(Tolva_Physics_Object& rxBody, unsigned int uOwnerGuid, unsigned int uID,
                                                                        bool bUsePending)
{
    if (!Tolva_Container_System::IsLocalServer())
        return;
    if (Tolva_ServerEntity_Container const* const pxServer = Tolva_ServerEntity_Container::s_xList.FindEntity(uOwnerGuid, true))
        SetPendingVelocityForPhysics(rxBody, *pxServer, uID, bUsePending);
}

void Tolva_Container_PhysicsBlock_Storage::SetPendingVelocityForPhysics(Tolva_Physics_Object& rxBody, Tolva_ServerEntity_Container const& rxServer,
                                                                        unsigned int uID, bool bUsePending)
{
    Tolva_Vector_3 xLinear;
    Tolva_Vector_3 xAngular;
    // When the server container has no velocity to give, the body keeps its own.
    if (rxServer.GetStoredPhysicsVelocity(uID, xLinear, xAngular, bUsePending))
        PBL::SetVelocitiesUnlessAtRest(rxBody, xLinear, xAngular);
}

Tolva_ServerEntity_Container const* Tolva_Container_PhysicsBlock_Storage::PassServerRequestsToNewBody(Tolva_Physics_Object& rxBody,
                                                                                                     unsigned int uOwnerGuid)
{
    if (!Tolva_Container_System::IsLocalServer())
        return nullptr;
    Tolva_ServerEntity_Container* const pxServer = Tolva_ServerEntity_Container::s_xList.FindEntity(uOwnerGuid, true);
    if (pxServer)
        pxServer->OnClientBodyRegistered(rxBody);
    // Handing the container back lets the caller use the SetPendingVelocityForPhysics overload
    // that takes it, without a second lookup.
    return pxServer;
}

void Tolva_Container_PhysicsBlock_Storage::CopyDataToDynamicPhysics()
{
    if (m_xBlocks.empty())
        return;
    // Null on a remote client, where the velocity steps and the server update below are skipped
    // and only the poses are applied.
    Tolva_ServerEntity_Container* const pxServer =
        Tolva_Container_System::IsLocalServer() ? Tolva_ServerEntity_Container::s_xList.FindEntity(m_uOwnerGuid, true) : nullptr;
    // A pending velocity is the same for every body: taken once. Without
    // one, each block with a stored pose takes its part's stored velocity.
    Tolva_Vector_3 xPendingLinear;
    Tolva_Vector_3 xPendingAngular;
    // The id none is passed because a pending velocity belongs to no single part. If the fetch
    // fails, blocks fall back to their own stored velocities and the pending one is not marked as
    // taken.
    bool const bPending = pxServer && pxServer->HasPendingVelocity() &&
                          pxServer->GetStoredPhysicsVelocity(Tolva_Container_PhysicsBlock::kuNoID, xPendingLinear, xPendingAngular, true);
    for (auto& rxEntry : m_xBlocks)
    {
        Tolva_Container_PhysicsBlock& rxBlock = rxEntry.second;
        if (!rxBlock.m_pxBody)
            continue;
        if (bPending)
            PBL::SetVelocitiesUnlessAtRest(*rxBlock.m_pxBody, xPendingLinear, xPendingAngular);
        else if (pxServer && rxBlock.m_pxStoredPose)
            SetPendingVelocityForPhysics(*rxBlock.m_pxBody, *pxServer, rxBlock.m_uBlockID, false);
        // The result is not needed: a block without a pose simply leaves its body where it is.
        CopyPosOriToDynamicPhysics(rxBlock);
    }
    if (!pxServer)
        return;
    if (bPending)
        pxServer->OnPendingVelocityUsed();
    // The bodies were moved: the server's stored poses follow at once
    // unless its own update gathers them this frame anyway.
    if (!pxServer->IsOnUpdateableList())
        pxServer->UpdateDynamicPhysicsData(true);
}

bool Tolva_Container_PhysicsBlock_Storage::CopyPosOriToDynamicPhysics(Tolva_Container_PhysicsBlock const& rxBlock)
{
    if (!rxBlock.m_pxBody)
        return false;
    // A stored pose wins over an interpolator. True means that a pose was applied, not that the
    // body moved, since MovePhysics may find nothing to change.
    if (rxBlock.m_pxStoredPose)
    {
        MovePhysics(*rxBlock.m_pxBody, rxBlock.m_pxStoredPose->xPosition, rxBlock.m_pxStoredPose->xOrientation);
        return true;
    }
    if (!rxBlock.m_pxInterpolator || rxBlock.m_pxInterpolator->GetNewestIndex() == -2)
        return false;
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xVelocity;
    rxBlock.m_pxInterpolator->GetCurrentPosition(xPosition, xVelocity);
    MovePhysics(*rxBlock.m_pxBody, xPosition, rxBlock.m_pxInterpolator->GetCurrentOrientation());
    return true;
}

bool Tolva_Container_PhysicsBlock_Storage::CopyPosOriToDynamicPhysics(Tolva_Container_PhysicsBlock& rxBlock,
                                                                      Tolva_Container_PhysicsBlock const& rxParent,
                                                                      Tolva_ClientEntity_Container& rxContainer)
{
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    float fTime = 0.0f;
    if (rxParent.m_pxStoredPose)
    {
        xPosition = rxParent.m_pxStoredPose->xPosition;
        xOrientation = rxParent.m_pxStoredPose->xOrientation;
    }
    else if (rxParent.m_pxInterpolator && PBL::NewestServerTime(*rxParent.m_pxInterpolator, fTime))
    {
        // Takes the last reported sample, not the smoothed one, together with its time without the
        // lag, so it goes in like a sample straight from the server. A stored pose has no time and
        // passes 0.
        xPosition = rxParent.m_pxInterpolator->GetLastReportedPosition();
        xOrientation = rxParent.m_pxInterpolator->GetLastReportedOrientation();
    }
    else
        return false;
    rxContainer.ProcessDynamicPhysicsData(rxBlock.m_uBlockID, xPosition, xOrientation, fTime);
    // Reads the pose back from the block, so the line above must come first. Success also proves
    // that there is a body, which the dereference below relies on.
    if (!CopyPosOriToDynamicPhysics(rxBlock))
        return false;
    // A part breaking off its collection moves on as the collection did.
    SetPendingVelocityForPhysics(*rxBlock.m_pxBody, rxContainer.GetGuid(), rxParent.m_uBlockID, true);
    return true;
}

bool Tolva_Container_PhysicsBlock_Storage::MovePhysics(Tolva_Physics_Object& rxBody, Tolva_Vector_3 const& rxPosition,
                                                       Tolva_Quat const& rxOrientation)
{
    bool bChanged = false;
    Tolva_Vector_3 const xNow = rxBody.GetPosition();
    // From (2, 0, 0), a target of (2.0005, 0, 0) gives 2.5e-7 and is ignored, while (2.01, 0, 0)
    // gives 1e-4 and moves the body.
    Tolva_Vector_3 const xDelta = rxPosition - xNow;
    if (xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z >= PBL::kfMoveEpsilon)
    {
        // A body still at the origin has never been placed: nothing lies
        // between it and its pose that it should sweep through.
        if (xNow.x == 0.0f && xNow.y == 0.0f && xNow.z == 0.0f)
            rxBody.TeleportTo(rxPosition);
        else
            rxBody.SetPosition(rxPosition);
        bChanged = true;
    }
    // Compared as matrices because a quaternion and its negation are the same rotation; comparing
    // their components would report a change where there is none.
    Tolva_Matrix_3x3 xTarget;
    rxOrientation.ToMatrix(xTarget);
    Tolva_Matrix_3x3 const xCurrent = rxBody.GetOrientation();
    for (int i = 0; i < 9; ++i)
        if (std::fabs(xTarget[i] - xCurrent[i]) > PBL::kfMoveEpsilon)
        {
            rxBody.SetOrientation(rxOrientation);
            bChanged = true;
            break;
        }
    return bChanged;
}

void Tolva_Container_PhysicsBlock_Storage::SetOwner(unsigned int uGuid)
{
    auto& rxRegistry = PBL::Registry();
    auto const xIt = rxRegistry.find(m_uOwnerGuid);
    // Another storage may have taken over this guid since: if A and then B claim 5, the entry
    // points to B and must survive when A leaves.
    if (xIt != rxRegistry.end() && xIt->second == this)
        rxRegistry.erase(xIt);
    m_uOwnerGuid = uGuid;
    if (uGuid != 999)
        rxRegistry[uGuid] = this;
}

std::map<unsigned int, Tolva_Container_PhysicsBlock_Storage*> const& Tolva_Container_PhysicsBlock_Storage::GetAllByOwner()
{
    // This is the live map, so no storage may change its owner or be destroyed while a caller
    // walks it.
    return PBL::Registry();
}

Tolva_Container_PhysicsBlock_Storage* Tolva_Container_PhysicsBlock_Storage::FindByOwner(unsigned int uGuid)
{
    auto const& rxRegistry = PBL::Registry();
    auto const xIt = rxRegistry.find(uGuid);
    // Asking for 999 gives null, because SetOwner does not enter that guid.
    return xIt == rxRegistry.end() ? nullptr : xIt->second;
}
