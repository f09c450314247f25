/*
 * Creates generic projectiles, sets their bodies up from a shared data record, launches them,
 * saves them and reports them to clients. A network request is read and checked, then goes through
 * the same Create as a local one, which builds the object, applies the blueprint and either
 * launches it or links it to its owner. InitialiseFromBlueprint must have found the data record
 * before Launch can do anything, and most queries answer false or 0 without it. A static list,
 * joined in the constructor and left in the destructor, backs the lookups and world-wide queries.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_SaveRecord.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ServerProjectile_GenericProjectile> ZT_ServerProjectile_GenericProjectile::s_xGenericList(64);

ZT_ServerProjectile_GenericProjectile::ZT_ServerProjectile_GenericProjectile(unsigned int uGuid, unsigned int uOwnerGuid, bool bPlayerOwned)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Projectile(kusClassID, uGuid, uOwnerGuid), m_bPlayerOwned(bPlayerOwned)
{
    s_xGenericList.AddEntity(this);
}

ZT_ServerProjectile_GenericProjectile::~ZT_ServerProjectile_GenericProjectile()
{
    // Gives back the hold taken in InitialiseFromBlueprint. The flag keeps the two calls paired,
    // so a projectile that never found its data releases nothing.
    if (m_bHoldsData)
        ZT_GenericProjectileData::RemoveHolder();
    // The list keeps plain pointers, so the entry has to go before the object's memory does.
    s_xGenericList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerProjectile_GenericProjectile::CreateForLoad(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerProjectile_GenericProjectile(uGuid, ZT_ServerProjectile_Impact::kuNoGuid, false);
}

namespace ZT_ServerProjectile_GenericProjectile_Local
{
namespace
{
bool IsFinite(float const* pf, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        if (!Tolva_IsFinite(pf[u]))
            return false;
    return true;
}

// A request from another machine: every number finite and a blueprint that
// yields tuning; the damage multiplier is held to 0..1 (a request may lessen
// its projectile's damage, never raise it).
bool AcceptRequest(ZT_Message_CreateGenericProjectile& rxRequest, unsigned int uOwnerGuid)
{
    // Both orientations are checked as four floats each. The finite test comes before the clamp
    // below because comparisons with NaN are false, so a NaN can't be relied on to end up inside a
    // range.
    bool const bFinite = Tolva_IsFinite(rxRequest.m_xPosition) && Tolva_IsFinite(rxRequest.m_xVisualStartPosition) &&
                         Tolva_IsFinite(rxRequest.m_xVelocity) && IsFinite(rxRequest.m_afOrientation, 4) &&
                         IsFinite(rxRequest.m_afVisualOrientation, 4) && Tolva_IsFinite(rxRequest.m_fDamageMultiplier);
    if (!bFinite)
    {
        Tolva_CommandConsole::Printf("Projectile request from %u refused: a number is not finite\n", uOwnerGuid);
        return false;
    }
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerProjectile_GenericProjectile::kuItemBlueprintTypeHash,
                                                      rxRequest.m_uBlueprintHash))
    {
        Tolva_CommandConsole::Printf("Projectile request from %u refused: no projectile blueprint %08X\n", uOwnerGuid,
                                     rxRequest.m_uBlueprintHash);
        return false;
    }
    // The request is changed in place, so the caller launches with the held value: 2.5 becomes 1,
    // -0.5 becomes 0 and 0.4 stays as it is.
    rxRequest.m_fDamageMultiplier = Tolva_Maths::Clamp(rxRequest.m_fDamageMultiplier, 0.0f, 1.0f);
    return true;
}
} // namespace
} // namespace ZT_ServerProjectile_GenericProjectile_Local

ZT_ServerProjectile_GenericProjectile* ZT_ServerProjectile_GenericProjectile::Create(Tolva_Message const* pxMessage)
{
    ZT_Message_CreateGenericProjectile xRequest;
    // A null payload is handed on with size 0, whatever size the message states, so that Read is
    // told there are no bytes. The null test on the message itself has to come first.
    if (!pxMessage || !ZT_Message_CreateGenericProjectile::Read(static_cast<unsigned char const*>(pxMessage->pData),
                                                                 pxMessage->pData ? pxMessage->uDataSize : 0u, xRequest))
        return nullptr;
    if (!ZT_ServerProjectile_GenericProjectile_Local::AcceptRequest(xRequest, pxMessage->uEntityGuid))
        return nullptr;
    // The owner is the entity the message was addressed to, and a projectile made this way is not
    // marked as player owned.
    return Create(xRequest, pxMessage->uEntityGuid, false, false);
}

ZT_ServerProjectile_GenericProjectile* ZT_ServerProjectile_GenericProjectile::Create(ZT_Message_CreateGenericProjectile const& rxRequest,
                                                                                     unsigned int uOwnerGuid, bool bPlayerOwned,
                                                                                     bool bIgnoreOtherProjectiles)
{
    auto* const pxNew = new (std::nothrow)
        ZT_ServerProjectile_GenericProjectile(Tolva_Entity_System::GetCreatedByGameGuid(), uOwnerGuid, bPlayerOwned);
    if (!pxNew)
        return nullptr;
    // Allegiance is taken over only from an owner that is an actor. For other owners, or none, it
    // stays as construction left it.
    if (ZT_ServerEntity_Actor const* pxOwner = ZT_ServerEntity_Actor::FindActor(uOwnerGuid))
        pxNew->SetAllegiance(pxOwner->GetAllegianceID());
    // Both hashes must be set before the blueprint is applied, because InitialiseFromBlueprint
    // looks its data up through them.
    pxNew->SetBlueprintHashes(kuItemBlueprintTypeHash, rxRequest.m_uBlueprintHash);
    pxNew->m_uLauncherItemHash = rxRequest.m_uLauncherItemHash;
    pxNew->InitFromBlueprint();
    ZT_GenericProjectileData const* pxData = ZT_GenericProjectileData::GetDataByHash(rxRequest.m_uBlueprintHash, kuItemBlueprintTypeHash);
    Tolva_Physics_Object* pxBody = pxNew->GetPhysicsObject();
    // Without data the projectile is neither launched nor held, but it is still returned. A
    // non-null result therefore doesn't prove that it is in flight.
    if (pxData)
    {
        if (pxData->IsIgnorePolyFlags280() && pxBody)
            pxBody->SetFlagsOfPolysToIgnore(kusIgnorePolyFlags280);
        if (rxRequest.m_bLaunchNow)
        {
            // The owner's guid goes in as the entity to ignore, since the projectile starts out
            // next to whoever launched it.
            ZT_ServerProjectile_Launch::Arguments const xLaunch = ZT_ServerProjectile_Launch::FromRequest(rxRequest, *pxData);
            pxNew->Launch(xLaunch.xPosition, xLaunch.xOrientation, xLaunch.xVisualStartPosition, xLaunch.xVisualStartOrientation,
                          xLaunch.xVelocity, uOwnerGuid, xLaunch.fDamageMultiplier, xLaunch.fClientFuse);
        }
        else
            pxNew->LinkToParent(uOwnerGuid, pxData->m_uHeldMarkerHash, false);
    }
    // The body is fetched again because launching or linking has run since the first fetch, and
    // the mask must go on the body the projectile has now.
    pxBody = pxNew->GetPhysicsObject();
    if (bIgnoreOtherProjectiles && pxBody)
        pxBody->SetCollisionGroupsToCollideWith(pxBody->GetCollisionGroupsToCollideWith() & ~kuCollisionGroup);
    return pxNew;
}

void ZT_ServerProjectile_GenericProjectile::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    // This may run more than once on an object. The record is looked up only while it is missing,
    // and m_bHoldsData limits the object to one AddHolder, matching the single RemoveHolder in the
    // destructor.
    if (!m_pxData)
    {
        m_pxData = ZT_GenericProjectileData::GetDataByHash(GetBlueprintHash(), GetBlueprintTypeHash());
        if (m_pxData && !m_bHoldsData)
        {
            ZT_GenericProjectileData::AddHolder();
            m_bHoldsData = true;
        }
    }
    if (!m_pxData)
        return;
    ZT_GenericProjectileData const& rxData = *m_pxData;
    SetSurfaceTypeHash(rxData.m_uSurfaceTypeHash);
    SetCFXHash(rxData.m_uCFXHash);
    SetPhysicalObjectFlags(GetPhysicalObjectFlags() | kuShadowFlagA);
    // The body takes its shape from the model (the default box without
    // one): a body without a shape is never moved by the physics.
    SetSkinID(0, rxData.m_uModelHash);
    // The collision object is rebuilt after the model is set, and the body is fetched only after
    // that. The settings below would be lost if they were made on a body that the reset then
    // replaced.
    ResetCollisionObject();
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    pxBody->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(rxData.m_eCollisionProxy));
    pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_NONE);
    pxBody->SetFeelsGravity(true);
    // The physics works with inverse mass, so the data's mass is converted first instead of being
    // passed straight on.
    pxBody->SetInvMass(ZT_ServerProjectile_Launch::InverseMass(rxData.m_fMass));
    pxBody->SetGravityScale(rxData.m_fGravityScale);
    pxBody->SetElasticity(rxData.m_fElasticity);
    pxBody->SetFriction(rxData.m_fFriction);
    pxBody->SetReportEnvironmentCollisions(true);
    pxBody->SetReportObjectCollisions(true);
    pxBody->SetDrag(rxData.m_fDrag);
    // Projectiles triggered by impact keep the body's existing setting here; every other trigger
    // mode turns the ignoring off.
    if (rxData.GetTriggerMode() != ZT_GenericProjectileData::TRIGGER_MODE_IMPACT)
        pxBody->SetIgnoreExternalControlObjects(false);
}

void ZT_ServerProjectile_GenericProjectile::Launch(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation,
                                                   Tolva_Vector_3 const& xVisualStartPosition,
                                                   Tolva_Matrix_3x3 const& xVisualStartOrientation, Tolva_Vector_3 const& xVelocity,
                                                   unsigned int uIgnoreGuid, float fDamageMultiplier, float fClientFuse)
{
    // This test also covers ApplyLaunchSpin, which reads the data without a check of its own.
    if (!m_pxData)
        return;
    ZT_ServerEntity_Projectile::Launch(xPosition, xOrientation, xVisualStartPosition, xVisualStartOrientation, xVelocity, uIgnoreGuid,
                                       fDamageMultiplier, fClientFuse);
    // The base launch can end with the projectile destroyed. Spin and fuse must not be started on
    // it then.
    if (IsDestroyed())
        return;
    ApplyLaunchSpin(xVelocity);
    // Kept for the thrust in Update, which pushes along this direction even after a bounce has
    // turned the projectile.
    m_xLaunchDirection = ZT_ServerProjectile_Launch::Direction(xVelocity);
    // The fuse only says what should happen; Carry does it. A launch can therefore trigger the
    // projectile before this call returns.
    Carry(m_xFuse.OnLaunch(*m_pxData));
    m_fThrustTimeLeft = m_pxData->m_fThrustTime;
}

void ZT_ServerProjectile_GenericProjectile::ApplyLaunchSpin(Tolva_Vector_3 const& xVelocity)
{
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    // Random spin wins even when the data also asks for alignment. An aligned projectile otherwise
    // gets no spin, as AlignToVelocity sets its facing each update. The rest get a spin worked out
    // from the body's inverse inertia, velocity and inverse mass, which needs a physics instance.
    if (m_pxData->IsRandomSpin())
        pxBody->SetAngVelocity(
            ZT_ServerProjectile_Launch::RandomSpin(Tolva_Random::s_xSharedGenerator, m_pxData->m_xSpinMin, m_pxData->m_xSpinMax, xVelocity));
    else if (!m_pxData->IsAlignToVelocity() && pxBody->GetInstance())
        pxBody->SetAngVelocity(ZT_ServerProjectile_Launch::MomentumSpin(
            pxBody->GetInstance()->GetBodyState().m_xWorldInvInertiaTensor.ToMatrix3x3(), xVelocity, pxBody->GetInvMass(false)));
}

bool ZT_ServerProjectile_GenericProjectile::IsAvoidedByAI() const { return m_pxData && m_pxData->IsAvoidedByAI(); }
bool ZT_ServerProjectile_GenericProjectile::IsForwardPredictedByAI() const { return m_pxData && m_pxData->IsForwardPredictedByAI(); }
bool ZT_ServerProjectile_GenericProjectile::IsExplosive() const { return m_pxData && m_pxData->IsExplosive(); }
unsigned int ZT_ServerProjectile_GenericProjectile::GetImpactDamageType() const { return m_pxData ? m_pxData->m_uImpactDamageType : 0u; }

unsigned int ZT_ServerProjectile_GenericProjectile::GetRadialDamageType() const
{
    // The explosive part of the data is optional, so 0 stands both for no data and for data
    // without an explosion.
    return m_pxData && m_pxData->m_pxExplosive ? m_pxData->m_pxExplosive->m_uRadialDamageHash : 0u;
}

void ZT_ServerProjectile_GenericProjectile::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Head, game object, tail: ReadFromChunkStream takes the parts in this same order, so a change
    // here needs its counterpart there. Of this class's own fields only m_bSavedFlag is handed to
    // the record.
    ZT_ServerProjectile_SaveRecord::WriteHead(rxStream);
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    ZT_ServerProjectile_SaveRecord::WriteTail(rxStream, m_bSavedFlag);
}

bool ZT_ServerProjectile_GenericProjectile::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // The version found in the head is passed on to ReadTail, so the tail can be read according to
    // the version that wrote it.
    switch (ZT_ServerProjectile_SaveRecord::ReadHead(rxStream, uVersion, GetGuid()))
    {
    case ZT_ServerProjectile_SaveRecord::HEAD_CUT_SHORT:
        return false;
    case ZT_ServerProjectile_SaveRecord::HEAD_NEWER:
        // A record from a newer version does not fail the load. Neither the game object's part nor
        // the tail is read from it.
        return true;
    case ZT_ServerProjectile_SaveRecord::HEAD_READ:
        break;
    }
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    return ZT_ServerProjectile_SaveRecord::ReadTail(rxStream, uVersion, m_bSavedFlag, GetGuid());
}

void ZT_ServerProjectile_GenericProjectile::FillGenericProjectile(ZT_Message_GenericProjectileClientUpdate& rxOut) const
{
    // Fills the shared part first; the explosive bit is then added to its flags. In the other
    // order this call could overwrite the bit. Both ways of sending an update use this method, so
    // their contents agree.
    FillProjectile(rxOut.xProjectile);
    if (IsExplosive())
        rxOut.xProjectile.uFlags |= ZT_Message_ProjectileClientUpdate::kuFlagExplosive;
    rxOut.uAttachedGuid = ZT_ServerProjectile_Impact::kuNoGuid;
    rxOut.uStrikeFlags = m_uStrikeFlags;
}

void ZT_ServerProjectile_GenericProjectile::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID,
                                                                  sizeof(ZT_Message_GenericProjectileClientUpdate), GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
        return;
    ZT_Message_GenericProjectileClientUpdate xUpdate;
    FillGenericProjectile(xUpdate);
    // The struct is copied byte for byte, so its layout is the message format and it must stay
    // trivially copyable.
    std::memcpy(pxMessage->pData, &xUpdate, sizeof(xUpdate));
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void ZT_ServerProjectile_GenericProjectile::CreateThreadedClientUpdateMessage()
{
    // Only allocates the message and leaves it pending; FillThreadedClientUpdateMessage writes the
    // contents later. A failed allocation is stored as null and caught there.
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID,
                                                               sizeof(ZT_Message_GenericProjectileClientUpdate), GetClassID(), nullptr));
}

void ZT_ServerProjectile_GenericProjectile::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // The size is checked as well, because this message was made in another call and the copy
    // below writes a whole struct.
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < sizeof(ZT_Message_GenericProjectileClientUpdate))
        return;
    ZT_Message_GenericProjectileClientUpdate xUpdate;
    FillGenericProjectile(xUpdate);
    std::memcpy(pxMessage->pData, &xUpdate, sizeof(xUpdate));
}

void ZT_ServerProjectile_GenericProjectile::SendToClients(unsigned short usMsgID)
{
    // The message has no payload: its id alone tells clients that an impact or a trigger happened.
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, GetClassID(), nullptr))
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

unsigned int ZT_ServerProjectile_GenericProjectile::GetNumLive() { return s_xGenericList.GetCount(); }

bool ZT_ServerProjectile_GenericProjectile::IsAnyExplosive()
{
    bool bAny = false;
    s_xGenericList.ForEach([&](ZT_ServerProjectile_GenericProjectile* pxProjectile) {
        // Objects stay listed until their destructor runs, so those already marked destroyed are
        // skipped. ForEach visits the whole list, but once one explosive is found the remaining
        // tests are short-circuited.
        bAny = bAny || (!pxProjectile->IsDestroyed() && pxProjectile->IsExplosive());
    });
    return bAny;
}
