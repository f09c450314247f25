/*
 * Server side of a projectile's life: it gets a body that stays out of the simulation until
 * launch, then flies, ages and is described to the clients. The constructor prepares the body and
 * enters the object in the guid list, which the destructor leaves. Launch switches the body on and
 * stores the launch state, and FillProjectile later copies that state into the client update.
 * FindBodyHandle serves both the constructor and Launch by turning a guid into the one body to
 * pass through.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerEntity_Projectile.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

Tolva_EntityHashTable<ZT_ServerEntity_Projectile> ZT_ServerEntity_Projectile::s_xList(64);

ZT_ServerEntity_Projectile::ZT_ServerEntity_Projectile(unsigned short usClassID, unsigned int uGuid, unsigned int uOwnerGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), ZT_ServerEntity_PhysicalObject(usClassID, uGuid), m_uOwnerGuid(uOwnerGuid)
{
    if (Tolva_Physics_Object* pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC))
    {
        // The body takes no part in the simulation until Launch clears this, so a projectile still
        // held or attached hits nothing.
        pxBody->SetIgnore(true);
        pxBody->SetAssociatedEntityGuid(uGuid);
        pxBody->SetCollisionGroups(kuCollisionGroup);
        pxBody->SetCollisionGroupsToCollideWith(0xFFFFFFFFu);
        pxBody->SetFlagsOfPolysToIgnore(kusIgnoredPolyFlags);
        pxBody->SetReportObjectCollisionFX(true);
        pxBody->SetReportEnvironmentCollisionFX(true);
        // 999 is the guid for no entity, so an unowned projectile looks up no body to ignore.
        if (uOwnerGuid != 999)
            pxBody->SetHandleToIgnore(FindBodyHandle(uOwnerGuid));
        SetPhysicsObject(pxBody);
    }
    s_xList.AddEntity(this);
}

ZT_ServerEntity_Projectile::~ZT_ServerEntity_Projectile() { s_xList.InternalErase(GetGuid(), this); }

// The container list is searched only when the guid is not a game physical object. An object that
// is found but has no body therefore gives -1 without a second lookup.
int ZT_ServerEntity_Projectile::FindBodyHandle(unsigned int uGuid)
{
    Tolva_Physics_Object const* pxBody = nullptr;
    if (ZT_ServerEntity_PhysicalObject const* pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid))
    {
        pxBody = pxObject->GetPhysicsObject();
        // A player its client half on this machine moves keeps no body on
        // the server side: the body in the world is that half's.
        ZT_ClientEntity_Actor const* const pxClient = pxBody ? nullptr : ZT_ClientEntity_Actor::FindActor(uGuid);
        if (pxClient && pxClient->IsLocalPlayer())
            pxBody = pxClient->GetPhysicsObject();
    }
    else if (Tolva_ServerEntity_Container const* pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true))
    {
        // A container's body is its root part's.
        Tolva_ServerContainerInstance const* const pxRoot = pxContainer->GetRoot();
        pxBody = pxRoot ? pxContainer->GetPhysicsObject(pxRoot->GetUniqueID()) : nullptr;
    }
    return pxBody ? pxBody->GetInstanceHandle() : -1;
}

void ZT_ServerEntity_Projectile::Update()
{
    ZT_ServerEntity_PhysicalObject::Update();
    m_fAge += Tolva_Timers::GetGameTime();
}

// Needs a body: without one the projectile is destroyed on server and clients, and neither
// OnLaunched nor the client update runs, although IsLaunched already answers true.
void ZT_ServerEntity_Projectile::Launch(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation,
                                        Tolva_Vector_3 const& xVisualStartPosition, Tolva_Matrix_3x3 const& xVisualStartOrientation,
                                        Tolva_Vector_3 const& xVelocity, unsigned int uIgnoreGuid, float fDamageMultiplier, float fClientFuse)
{
    m_bLaunched = true;
    int const iIgnoreHandle = FindBodyHandle(uIgnoreGuid);
    if (GetParentGuid() != 999)
        UnlinkFromParent();
    Tolva_Physics_Object* pxBody = GetPhysicsObject();
    if (!pxBody)
    {
        SetThisAndClientsAsDestroyed();
        return;
    }
    pxBody->SetPosition(xPosition);
    pxBody->SetOrientation(xOrientation, false);
    pxBody->ZeroMomentum();
    pxBody->SetLinVelocity(xVelocity);
    // Replaces the owner's handle set in the constructor, since a body holds one ignored handle.
    // When uIgnoreGuid has no body this is -1, and the owner is no longer passed through.
    pxBody->SetHandleToIgnore(iIgnoreHandle);
    // The launch bits are added to the current ones, so other flags set since construction
    // survive. From 0x204 the result stays 0x204.
    pxBody->SetFlagsOfPolysToIgnore(static_cast<unsigned short>(pxBody->GetFlagsOfPolysToIgnore() | kusLaunchIgnoredPolyFlags));
    pxBody->SetIgnore(false);
    SetEntityActive(true);
    m_fDamageMultiplier = fDamageMultiplier;
    // Time and presence are kept apart so that a spent fuse differs from none: 2.5 gives 2.5 and
    // true, -1 gives 0 and true, 0 gives 0 and false.
    m_fClientFuseTime = fClientFuse > 0.0f ? fClientFuse : 0.0f;
    m_bHasClientFuse = fClientFuse != 0.0f;
    m_xVisualStartPosition = xVisualStartPosition;
    m_xVisualStartOrientation = xVisualStartOrientation;
    m_xLaunchVelocity = xVelocity;
    // The hook runs once all launch state is stored and before the client update is made, so what
    // an override changes is in place by then.
    OnLaunched();
    MakeClientUpdateMessage();
}

void ZT_ServerEntity_Projectile::FillProjectile(ZT_Message_ProjectileClientUpdate& rxOut) const
{
    rxOut.xPhysical.FillPhysical(this);
    rxOut.uBlueprintTypeHash = GetBlueprintTypeHash();
    rxOut.uOwnerGuid = m_uOwnerGuid;
    rxOut.fDamageMultiplier = m_fDamageMultiplier;
    rxOut.xVisualStartPosition = m_xVisualStartPosition;
    // The start orientation is held as a matrix but travels as a quaternion.
    rxOut.xVisualStartOrientation = Tolva_Quat(m_xVisualStartOrientation);
    rxOut.xLaunchVelocity = m_xLaunchVelocity;
    rxOut.uFlags = (GetPhysicalObjectFlags() & 1u ? ZT_Message_ProjectileClientUpdate::kuFlagPhysical : 0u) |
                   (m_bLaunched ? ZT_Message_ProjectileClientUpdate::kuFlagLaunched : 0u);
}
