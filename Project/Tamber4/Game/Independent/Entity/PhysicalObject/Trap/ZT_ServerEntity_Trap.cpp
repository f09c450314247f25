/*
 * Runs the server half of a placed trap from placement to removal. Creation takes pose and wire
 * from the placement message, then tuning from the blueprint, then builds the physics body, in
 * that order because later steps read what earlier ones set. Update ages the trap, tests its
 * trigger, runs the fuse and calls Launch and Explode. Explode settles the credited attacker and
 * the shot ticket before ApplyDamage sends the blast, then destroys the trap or, while the bullet
 * camera holds, buffers its removal and stages the rise. The traps share s_xTrapList, which the
 * cleanup calls walk.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Filled by the constructor and emptied by the destructor, not by SetThisAndClientsAsDestroyed. A
// trap already marked destroyed can therefore still be listed, which is why the cleanup calls test
// IsDestroyed.
Tolva_EntityHashTable<ZT_ServerEntity_Trap> ZT_ServerEntity_Trap::s_xTrapList(16);

namespace ZT_ServerEntity_Trap_Local
{
namespace
{
constexpr unsigned int kuSkinParam = 0x0035E57Du; // "Skin"
constexpr float kfKillMarkSeconds = 2.0f;
constexpr unsigned int kuGroupBounding = 1, kuGroupMine = 64, kuPolysIgnored = 0x204, kuPolysIgnoredInFlight = 0x200;
unsigned int g_uExplosions = 0;

// Exact comparison with no tolerance. The negated quaternion (0, 0, 0, -1) is the same rotation
// but does not count as identity here.
bool IsIdentity(Tolva_Quat const& xQuat) { return xQuat.x == 0.0f && xQuat.y == 0.0f && xQuat.z == 0.0f && xQuat.w == 1.0f; }
} // namespace
} // namespace ZT_ServerEntity_Trap_Local

// Tolva_ServerEntity_PhysicalObject is a virtual base, so this most derived class has to construct
// it itself; the arguments the middle class would pass to it are ignored.
ZT_ServerEntity_Trap::ZT_ServerEntity_Trap(unsigned short usClassID, unsigned int uGuid, unsigned int uOwnerGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), ZT_ServerEntity_PhysicalObject(usClassID, uGuid), m_uOwnerGuid(uOwnerGuid)
{
    // The owner is looked up once, here. If no actor has that guid, the allegiance is not set and
    // the player info guid stays kuNoGuid, as it also does for an owner who is not a player.
    if (ZT_ServerEntity_Actor const* pxOwner = ZT_ServerEntity_Actor::FindActor(uOwnerGuid))
    {
        SetAllegiance(pxOwner->GetAllegianceID());
        if (pxOwner->IsPlayer())
            m_uOwnerPlayerInfoGuid = pxOwner->GetPlayerInfoGuid();
    }
    s_xTrapList.InternalInsert(uGuid, this);
}

ZT_ServerEntity_Trap::~ZT_ServerEntity_Trap()
{
    UnlinkFromParent();
    SetPhysicsObject(nullptr);
    s_xTrapList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_Trap::CreateForChunkRead(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_Trap(kusClassID, uGuid, kuNoGuid);
}

ZT_ServerEntity_Trap* ZT_ServerEntity_Trap::Create(Tolva_Message const* pxMessage, bool bBodyTrap)
{
    if (!pxMessage)
        return nullptr;
    ZT_Message_CreateTrap xPlacement;
    // Read takes the payload with its size and can refuse it. The message's entity guid goes in as
    // well, and on success becomes the new trap's owner.
    if (!ZT_Message_CreateTrap::Read(static_cast<unsigned char const*>(pxMessage->pData), pxMessage->uDataSize, pxMessage->uEntityGuid,
                                     xPlacement))
        return nullptr;
    return Create(&xPlacement, pxMessage->uEntityGuid, bBodyTrap);
}

ZT_ServerEntity_Trap* ZT_ServerEntity_Trap::Create(ZT_Message_CreateTrap const* pxMessage, unsigned int uOwnerGuid, bool bBodyTrap)
{
    // The blueprint is checked before anything is allocated, so a refused placement leaves no
    // entity behind. A null message takes the same path and is logged with hash 0.
    if (!pxMessage || !Tolva_Blueprint_System::GetBlueprintByHashID(kuItemBlueprintTypeHash, pxMessage->uBlueprintHash))
    {
        Tolva_CommandConsole::Printf("Trap of %u not made: no item blueprint %08X\n", uOwnerGuid, pxMessage ? pxMessage->uBlueprintHash : 0u);
        return nullptr;
    }
    auto* const pxTrap = new (std::nothrow) ZT_ServerEntity_Trap(kusClassID, Tolva_Entity_System::GetCreatedByGameGuid(), uOwnerGuid);
    if (!pxTrap)
        return nullptr;
    pxTrap->SetBlueprintHashes(kuItemBlueprintTypeHash, pxMessage->uBlueprintHash);
    // Must precede HandleCreateMessage, which reads the flag to refuse a wire to a body trap.
    pxTrap->m_bBodyTrap = bBodyTrap;
    pxTrap->HandleCreateMessage(*pxMessage);
    pxTrap->InitFromBlueprint();
    // Comes after the placement and the blueprint, because SetUpBody puts the body at the trap's
    // current pose and picks its collision group from the launch speed.
    pxTrap->PostLoadInitialise();
    // Sent last, when the pose, wire and blueprint values that describe the trap are in place.
    pxTrap->MakeCreateMessage(kuNoGuid, true);
    return pxTrap;
}

void ZT_ServerEntity_Trap::CleanupAllTraps()
{
    s_xTrapList.ForEach([](ZT_ServerEntity_Trap* pxTrap) {
        if (!pxTrap->IsDestroyed())
            pxTrap->SetThisAndClientsAsDestroyed();
    });
}

void ZT_ServerEntity_Trap::CleanupTrapsOwnedBy(unsigned int uPlayerInfoGuid)
{
    // Traps not placed by a player carry kuNoGuid as their player info guid, so without this test
    // a call with 999 would destroy all of those.
    if (uPlayerInfoGuid == kuNoGuid)
        return;
    // Collected first: destroying a trap may change the list.
    std::vector<ZT_ServerEntity_Trap*> axOwned;
    s_xTrapList.ForEach([&](ZT_ServerEntity_Trap* pxTrap) {
        if (!pxTrap->IsDestroyed() && pxTrap->m_uOwnerPlayerInfoGuid == uPlayerInfoGuid)
            axOwned.push_back(pxTrap);
    });
    for (ZT_ServerEntity_Trap* pxTrap : axOwned)
        pxTrap->SetThisAndClientsAsDestroyed();
}

unsigned int ZT_ServerEntity_Trap::GetNumExplosions() { return ZT_ServerEntity_Trap_Local::g_uExplosions; }

void ZT_ServerEntity_Trap::HandleCreateMessage(ZT_Message_CreateTrap const& rxMessage)
{
    Tolva_Matrix_3x3 xRotation;
    rxMessage.xOrientation.ToMatrix(xRotation);
    TeleportTo(rxMessage.xPosition, xRotation, false);
    Tolva_Vector_3 const& rxEnd = rxMessage.xWireEndPosition;
    // A wire end needs both a non-identity orientation and a position that is not exactly the
    // origin. An end at (2, 0, 0) with orientation (0, 0, 0, 1) gives no wire; the same end with a
    // turned orientation does.
    bool const bWireEnd = !ZT_ServerEntity_Trap_Local::IsIdentity(rxMessage.xWireEndOrientation) &&
                          (rxEnd.x != 0.0f || rxEnd.y != 0.0f || rxEnd.z != 0.0f);
    // Without a wire the chained flag and the partner guid from the message are dropped too, and
    // the members keep their defaults.
    if (!bWireEnd || m_bBodyTrap)
        return;
    m_bHasWire = true;
    m_xWireEndOrientation = rxMessage.xWireEndOrientation;
    m_xWireEndPosition = rxEnd;
    m_bChained = rxMessage.bChained;
    m_uChainedPartnerGuid = rxMessage.uChainedPartnerGuid;
}

void ZT_ServerEntity_Trap::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    // The trap's side is its owner's, never its blueprint's.
    unsigned int const uAllegiance = GetAllegianceID();
    // The base class step may set an allegiance from the blueprint, so the one taken from the
    // owner is read before this call and put back after it.
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    SetAllegiance(uAllegiance);
    Tolva_Blueprint const& b = rxBlueprint;
    m_fOuterDamageRadius = b.GetParameterAsFloat(kuParamOuterRadius, 0.0f);
    m_fInnerDamageRadius = b.GetParameterAsFloat(kuParamInnerRadius, 0.0f);
    m_fDamage = b.GetParameterAsFloat(kuParamDamage, 0.0f);
    m_uDamageTypeHash = b.GetParameterAsHash(kuParamDamageType, 0);
    // The member itself is the fallback, so a blueprint without this parameter leaves the current
    // value alone. The cylinder and launch values below work the same way.
    m_fImpulse = b.GetParameterAsFloat(kuParamImpulse, m_fImpulse);
    m_bTriggeredByActors = b.GetParameterAsBool(kuParamByActors, true);
    m_bTriggeredByVehicles = b.GetParameterAsBool(kuParamByVehicles, true);
    m_bTriggeredByAnimals = b.GetParameterAsBool(kuParamByAnimals, true);
    m_fTriggerRadius = b.GetParameterAsFloat(kuParamTriggerRadius, 1.0f);
    m_fDefuseRadius = b.GetParameterAsFloat(kuParamDefuseRadius, 1.5f);
    m_fBodyTriggerRadius = b.GetParameterAsFloat(kuParamBodyTriggerRadius, 1.0f);
    m_bProximityTriggerEnabled = b.GetParameterAsBool(kuParamProximityTrigger, false);
    unsigned int const uSkin = b.GetParameterAsHash(ZT_ServerEntity_Trap_Local::kuSkinParam, 0);
    m_fArmingDelay = b.GetParameterAsFloat(kuParamArmingDelay, 0.0f);
    m_fLifetime = b.GetParameterAsFloat(kuParamLifetime, -1.0f);
    m_uIgnoreCount = b.GetParameterAsUInt(kuParamIgnoreCount, 0);
    m_fRearmDelay = b.GetParameterAsFloat(kuParamRearmDelay, 0.0f);
    float const fHealth = b.GetParameterAsFloat(kuParamHealth, 1.0f);
    m_uExplosionHash = b.GetParameterAsHash(kuParamExplosionHash, 0);
    // The fallback of -1, like 0 or any negative value, means the trap does not expire.
    m_bHasLifetime = m_fLifetime > 0.0f;
    m_fCylinderHeight = b.GetParameterAsFloat(kuParamCylinderHeight, m_fCylinderHeight);
    m_fLaunchSpeed = b.GetParameterAsFloat(kuParamLaunchSpeed, m_fLaunchSpeed);
    m_fLaunchDelay = b.GetParameterAsFloat(kuParamLaunchDelay, m_fLaunchDelay);
    m_fFuseAfterLaunch = b.GetParameterAsFloat(kuParamFuseAfterLaunch, m_fFuseAfterLaunch);
    // The whole fuse covers the wait before the throw and the flight after it: a launch delay of
    // 0.25 and 0.5 after launch give 0.75. Update subtracts the delay again to find the moment of
    // the throw.
    m_fTotalFuse = m_fFuseAfterLaunch + m_fLaunchDelay;
    // A launch speed above 0 is what makes a bounding mine, and it also switches the blast from
    // radial to cylindrical.
    m_bCanLaunch = m_bCylindricalDamage = m_fLaunchSpeed > 0.0f;
    m_abClear[0] = m_abClear[1] = m_abClear[2] = true;
    SetHealth(fHealth);
    SetDestructible(fHealth != 0.0f);
    SetSkinID(0, uSkin);
    ResetCollisionObject();
    m_fPlacementTime = Tolva_Timers::GetServerAbsoluteTime();
    m_fAge = 0.0f;
    // Starts full, so the trap is not waiting to re-arm when placed. Update advances the timer
    // only while it is below the delay.
    m_fRearmTimer = m_fRearmDelay;
    // With this flag set, the kit hash and type already held are kept rather than chosen again
    // from the current difficulty.
    if (!m_bDefuseKitFromSave)
        ChooseDefuseKit(b);
}

void ZT_ServerEntity_Trap::ChooseDefuseKit(Tolva_Blueprint const& rxBlueprint)
{
    unsigned int uParam = 0;
    switch (ZT_Trap_Neighbours::Get().GetDifficultyHash())
    {
    case ZT_Difficulty::kuEasy: uParam = kuParamKitEasy; break;
    case ZT_Difficulty::kuMedium: uParam = kuParamKitMedium; break;
    case ZT_Difficulty::kuHard: uParam = kuParamKitHard; break;
    case ZT_Difficulty::kuAuthentic: uParam = kuParamKitAuthentic; break;
    case ZT_Difficulty::kuAuthenticPlus: uParam = kuParamKitCustom; break;
    default: break;
    }
    // Zero stands for no kit at both stages: an unlisted difficulty leaves uParam 0, and a listed
    // one whose parameter is absent yields hash 0. Either way the default kit is tried next.
    unsigned int uKit = uParam ? rxBlueprint.GetParameterAsHash(uParam, 0) : 0u;
    if (uKit == 0)
        uKit = rxBlueprint.GetParameterAsHash(kuParamKitDefault, 0);
    m_uDefuseKitHash = uKit;
    // Set even when no kit was found. GetDefuseKitBlueprint tests the hash as well, so such a trap
    // still reports no kit.
    m_uDefuseKitType = kuDefuseKitTypeHash;
}

Tolva_Blueprint const* ZT_ServerEntity_Trap::GetDefuseKitBlueprint() const
{
    if (m_uDefuseKitType == 0 || m_uDefuseKitHash == 0)
        return nullptr;
    return Tolva_Blueprint_System::GetBlueprintByHashID(m_uDefuseKitType, m_uDefuseKitHash);
}

void ZT_ServerEntity_Trap::PostLoadInitialise()
{
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    SetUpBody();
}

void ZT_ServerEntity_Trap::ResumeAfterCheckpointLoad()
{
    // An existing body means the set-up has already run; repeating it would create a second body
    // and replace the first.
    if (!GetPhysicsObject())
        SetUpBody();
}

void ZT_ServerEntity_Trap::SetUpBody()
{
    using namespace ZT_ServerEntity_Trap_Local;
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    // If no body can be made the trap still exists and the settings after this block still apply;
    // Launch and the replay rise both check for a missing body.
    if (Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED))
    {
        SetPhysicsObject(pxBody);
        pxBody->TeleportTo(xPosition);
        pxBody->SetOrientation(xOrientation, false);
        pxBody->SetIgnore(m_bBodyTrap);
        // Reads the launch speed, so the blueprint must have been applied by now; otherwise a
        // bounding mine would land in the ordinary mine group.
        pxBody->SetCollisionGroups(m_fLaunchSpeed > 0.0f ? kuGroupBounding : kuGroupMine);
        pxBody->SetCollisionGroupsToCollideWith(kuGroupMine);
        pxBody->SetFlagsOfPolysToIgnore(kuPolysIgnored);
        pxBody->SetReportObjectCollisionFX(true);
        pxBody->SetReportEnvironmentCollisionFX(true);
    }
    // A trap at rest has nothing to stream. Launch turns updates on when it starts to move, and
    // SetIsChainedTrap sends its own message.
    SetNeverUpdateClient();
    SetFreezable(false);
    ResetCollisionObject();
}

void ZT_ServerEntity_Trap::Update()
{
    ZT_ServerEntity_PhysicalObject::Update();
    // The base update may have destroyed the trap, and a destroyed one must not trigger or
    // explode.
    if (IsDestroyed())
        return;
    float const fDt = Tolva_Timers::GetGameTime();
    m_fAge += fDt;
    // Neither the trigger test nor the lifetime check runs before arming. Age counts from
    // placement, so an arming delay of 2 and a lifetime of 10 end the trap at age 10, not 12.
    if (m_fAge > m_fArmingDelay)
    {
        CheckIfTriggered();
        // Tested right after the trigger check, so a trigger that leaves no fuse explodes in the
        // same frame. Explode returns at once when repeated, so several causes in one frame give
        // one blast.
        if (ShouldExplode())
            Explode();
        if (m_bHasLifetime && m_fAge >= m_fLifetime)
            Explode();
    }
    if (m_fRearmTimer < m_fRearmDelay)
        m_fRearmTimer += fDt;
    // Outside the arming test on purpose of order: a trap shot before it has armed still explodes.
    // The negated comparison also catches a NaN health.
    if (!(GetHealth() > 0.0f))
        Explode();
    if (m_uTriggeringGuid != kuNoGuid)
    {
        // With a launch delay of 0.25 and 0.5 after launch, a fuse started at 0.75 throws the mine
        // once it has fallen to 0.5.
        if (m_bCanLaunch && !m_bLaunched && m_fFuseRemaining <= m_fTotalFuse - m_fLaunchDelay)
        {
            Tolva_AVector3 const& rxGravity = Tolva_Physics_System::GetGravityDirection();
            // The throw goes against gravity, whichever axis that is, and the entity that set the
            // trap off is passed along so the body can ignore it.
            Launch(GetPosition(), GetOrientation(), Tolva_Vector_3(-rxGravity.x, -rxGravity.y, -rxGravity.z) * m_fLaunchSpeed, m_uTriggeringGuid);
        }
        // Runs after the explosion test, so a fuse that reaches 0 here explodes on the next
        // update. A remainder of 0.01 with a step of 0.03 is clamped to 0.
        m_fFuseRemaining = std::max(m_fFuseRemaining - fDt, 0.0f);
    }
    // The mark is a server time, and a value of 0 or below means none. A mark of 10.0 is cleared
    // once the clock passes 12.0.
    if (m_fKillTimeMark > 0.0f && m_fKillTimeMark + ZT_ServerEntity_Trap_Local::kfKillMarkSeconds < Tolva_Timers::GetServerAbsoluteTime())
        SetTimeProbablyKilled(-1.0f);
}

void ZT_ServerEntity_Trap::Launch(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, Tolva_Vector_3 const& xVelocity,
                                  unsigned int uIgnoreGuid)
{
    if (m_bLaunched)
        return;
    // Set before the body is looked for, so a trap without one counts as launched and is not tried
    // again each frame.
    m_bLaunched = true;
    SetAlwaysUpdateClient(true);
    int iIgnore = -1;
    // The server half's body is preferred; if there is none, the client half's handle is used.
    // With neither, the handle stays -1.
    if (ZT_ServerEntity_PhysicalObject const* pxServer = ZT_ServerEntity_PhysicalObject::Find(uIgnoreGuid); pxServer && pxServer->GetPhysicsObject())
        iIgnore = pxServer->GetPhysicsObject()->GetInstanceHandle();
    else if (ZT_ClientEntity_PhysicalObject const* pxClient = ZT_ClientEntity_PhysicalObject::Find(uIgnoreGuid))
        iIgnore = Tolva_Physics_Object::GetInstanceHandleOf(pxClient->GetPhysicsObjectHandle());
    // Detached first, since the mine must now move under physics and not with whatever it was
    // attached to.
    UnlinkFromParent();
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    // The body was externally controlled until now; it has to be dynamic for the velocity set
    // below to carry it.
    ChangePhysicsObjectType(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    pxBody->TeleportTo(xPosition);
    pxBody->SetOrientation(xOrientation, false);
    pxBody->ZeroMomentum();
    pxBody->SetLinVelocity(xVelocity);
    pxBody->SetHandleToIgnore(iIgnore);
    pxBody->SetFlagsOfPolysToIgnore(pxBody->GetFlagsOfPolysToIgnore() + ZT_ServerEntity_Trap_Local::kuPolysIgnoredInFlight);
    SetEntityActive(true);
    MakeClientUpdateMessage();
}

void ZT_ServerEntity_Trap::OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage)
{
    // Hits that leave some health change nothing here. The explosion itself waits for Update,
    // which sees the empty health; a further hit before then replaces the credited destroyer.
    if (GetHealth() > 0.0f)
        return;
    m_uDestroyerGuid = rxDamage.m_uInstigatorGuid != kuNoGuid ? rxDamage.m_uInstigatorGuid : rxDamage.m_uSourceGuid;
    if (ZT_ServerEntity_Actor const* pxActor = ZT_ServerEntity_Actor::FindActor(m_uDestroyerGuid))
        m_uDestroyerPlayerInfoGuid = pxActor->GetPlayerInfoGuid();
    // The blast takes over the attack ID of the hit that set it off. If that is 0, Explode draws a
    // fresh ticket when the attacker is a player.
    m_uShotTicket = rxDamage.m_uAttackID;
}

void ZT_ServerEntity_Trap::Explode()
{
    if (m_bExploded)
        return;
    // Whoever shot the trap is credited ahead of its owner; a trap that was triggered or ran out
    // of lifetime falls back to the owner.
    unsigned int const uAttacker = m_uDestroyerGuid != kuNoGuid ? m_uDestroyerGuid : m_uOwnerGuid;
    if (ZT_ServerEntity_PlayerInfo::IsPlayer(uAttacker) && m_uShotTicket == 0)
    {
        // Drawn before ApplyDamage, which copies the ticket into the damage request.
        m_uShotTicket = ZT_MessageBuffer::TakeShotTicket(false);
        ZT_Trap_Neighbours::Get().CompleteExplosion(*this, uAttacker, m_uShotTicket);
    }
    // Set before the damage goes out, so a call that comes back here through the blast ends at
    // once. It also decides the exploded byte in the destroy message.
    m_bExploded = true;
    ++ZT_ServerEntity_Trap_Local::g_uExplosions;
    ApplyDamage(uAttacker);
    if (!ZT_Trap_Neighbours::Get().IsBulletCamHolding())
    {
        SetThisAndClientsAsDestroyed();
        return;
    }
    // The replay removes it when it reaches the blast.
    if (m_bRemovalBuffered)
        return;
    if (Tolva_Message* pxRemoval = Tolva_Network::CreateMessage(Tolva_Entity::kusMsgDestroy, 1, kusClassID, nullptr))
    {
        static_cast<unsigned char*>(pxRemoval->pData)[0] = 1;
        pxRemoval->bGuaranteed = true;
        pxRemoval->uEntityGuid = GetGuid();
        pxRemoval->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
        // Queued under the blast's own ticket instead of sent directly, so clients keep the trap
        // until the replay gets there. The server trap is not marked destroyed on this path.
        ZT_MessageBuffer::Send(pxRemoval, m_uShotTicket, 0.0f, 0, false);
        m_bRemovalBuffered = true;
    }
    RiseFromTheGroundForTheReplay();
}

// The replay shows the mine leaping up again: it goes down to the ground
// below it and is thrown up to reach its place as the camera's section ends.
void ZT_ServerEntity_Trap::RiseFromTheGroundForTheReplay()
{
    ZT_Trap_Neighbours const& rxWorld = ZT_Trap_Neighbours::Get();
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    ZT_ClientEntity_Trap* const pxClient = ZT_ClientEntity_Trap::Find(GetGuid());
    float fDistance = 0.0f;
    // The rise is only for show, so without a body, a client half or ground below, the trap simply
    // stays where it is.
    if (!pxBody || !pxClient || !rxWorld.FindGroundBelow(GetPosition(), 2.0f, GetGuid(), fDistance))
        return;
    // A section of no length has nothing to pace the rise.
    float const fTime = rxWorld.GetBulletCamSectionDuration();
    if (!(fTime > 0.0f))
        return;
    // Solves distance = speed * time - half gravity * time squared for the speed. For 1 unit in
    // 0.5 s under gravity 10: 1 / 0.5 + 0.5 * 10 * 0.5 = 4.5, and 4.5 * 0.5 - 1.25 is 1 again.
    float const fSpeed = fDistance / fTime + 0.5f * Tolva_Physics_System::GetPhysicsGravityScalar() * fTime;
    // Positive y points down here: adding the distance reaches the ground, and the throw below
    // uses -1.
    Tolva_Vector_3 const xGround = GetPosition() + Tolva_Vector_3(0.0f, 1.0f, 0.0f) * fDistance;
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    pxClient->TeleportTo(xGround, xOrientation);
    // Thrown like a launch: a body the world moves.
    ChangePhysicsObjectType(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    pxBody->TeleportTo(xGround);
    pxBody->SetOrientation(xOrientation, false);
    pxBody->ZeroMomentum();
    pxBody->SetLinVelocity(Tolva_Vector_3(0.0f, -1.0f, 0.0f) * fSpeed);
}

void ZT_ServerEntity_Trap::ApplyDamage(unsigned int const& ruAttackerGuid)
{
    ZT_EntityDamage_RequestCylindrical xBlast;
    xBlast.m_uDamageTypeHash = m_uDamageTypeHash;
    xBlast.m_uItemHash = GetBlueprintHash();
    xBlast.m_uInstigatorGuid = ruAttackerGuid;
    // Follows who placed the trap, not who set it off: a player's mine shot by an AI soldier has
    // the soldier as instigator but still counts as player owned.
    xBlast.m_bPlayerOwned = m_uOwnerPlayerInfoGuid != kuNoGuid;
    xBlast.m_uAttackID = m_uShotTicket;
    xBlast.m_fDamage = m_fDamage;
    xBlast.m_uRequestHash = 0;
    xBlast.m_fImpulse = m_fImpulse;
    xBlast.m_uSourceGuid = GetGuid();
    xBlast.m_uIgnoredGuid = GetGuid();
    xBlast.m_uEffectHash = m_uExplosionHash;
    xBlast.m_fInnerRadius = m_fInnerDamageRadius;
    xBlast.m_fOuterRadius = m_fOuterDamageRadius;
    xBlast.m_xCentre = GetPosition();
    xBlast.m_bLOSTest = true;
    xBlast.m_bScoped = false;
    xBlast.m_bStatisticsFlag = m_bBodyTrap;
    xBlast.m_uDirectHitVictim = 0;
    xBlast.m_fDirectHitDamage = 0.0f;
    xBlast.m_uSecondIgnoredGuid = kuNoGuid;
    xBlast.m_fHalfHeight = m_fCylinderHeight;
    ZT_Trap_Neighbours& rxWorld = ZT_Trap_Neighbours::Get();
    bool const bBuffered = rxWorld.IsBulletCamHolding();
    // One request serves both shapes; an ordinary mine hands it over as its radial form, where the
    // half height plays no part.
    if (m_bCylindricalDamage)
        rxWorld.DeliverBlast(*this, xBlast, bBuffered);
    else
        rxWorld.DeliverBlast(*this, static_cast<ZT_EntityDamage_RequestRadial const&>(xBlast), bBuffered);
}

void ZT_ServerEntity_Trap::SetThisAndClientsAsDestroyed()
{
    if (IsDestroyed())
        return;
    // Sent while the trap is still live, before SetAsDestroyed. The early return above keeps these
    // messages from going out twice.
    SendOnDestructionMessages();
    m_uDefusingActorGuid = kuNoGuid;
    SetAsDestroyed();
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Entity::kusMsgDestroy, 1, kusClassID, nullptr))
    {
        // Tells the client halves how the trap ended: 1 after an explosion, 0 for a plain removal
        // such as a cleanup.
        static_cast<unsigned char*>(pxMessage->pData)[0] = m_bExploded ? 1 : 0;
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}

void ZT_ServerEntity_Trap::SetIsChainedTrap(bool bChained)
{
    m_bChained = bChained;
    // Pushed at once because SetUpBody turned regular client updates off, so the change would
    // otherwise not reach the clients of a resting trap.
    MakeClientUpdateMessage();
}

void ZT_ServerEntity_Trap::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID,
                                                                  sizeof(ZT_Message_TrapClientUpdate), GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
        return;
    ZT_Message_TrapClientUpdate xUpdate;
    xUpdate.FillMine(this);
    // Built in a local and copied as bytes, so the raw payload need not be aligned for the struct.
    std::memcpy(pxMessage->pData, &xUpdate, sizeof(xUpdate));
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void ZT_ServerEntity_Trap::CreateThreadedClientUpdateMessage()
{
    // First half of the threaded update: the message is allocated and parked here, and
    // FillThreadedClientUpdateMessage writes its content later on a worker.
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID,
                                                               sizeof(ZT_Message_TrapClientUpdate), GetClassID(), nullptr));
}

void ZT_ServerEntity_Trap::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // The parked message may be null if its creation failed, and a payload smaller than the struct
    // would be overrun by the copy.
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < sizeof(ZT_Message_TrapClientUpdate))
        return;
    ZT_Message_TrapClientUpdate xUpdate;
    xUpdate.FillMine(this);
    std::memcpy(pxMessage->pData, &xUpdate, sizeof(xUpdate));
}
