/*
 * Default answers to what a generic projectile asks of the game: damage, container parts,
 * whizz-bys, traps and artillery strikes. Callers go through Get, which picks the installed object
 * or the built-in default, and the virtual methods then forward to the real systems. The two that
 * create entities set the blueprint and pose up first and send the create message last.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <new>
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"

namespace ZT_Projectile_Neighbours_Local
{
ZT_Projectile_Neighbours g_xDefault;
// Not owned: an installed object has to outlive its installation, or be replaced by
// Install(nullptr) before it is destroyed.
ZT_Projectile_Neighbours* g_pxInstalled = nullptr;
} // namespace ZT_Projectile_Neighbours_Local

ZT_Projectile_Neighbours& ZT_Projectile_Neighbours::Get()
{
    using namespace ZT_Projectile_Neighbours_Local;
    return g_pxInstalled ? *g_pxInstalled : g_xDefault;
}

void ZT_Projectile_Neighbours::Install(ZT_Projectile_Neighbours* pxNeighbours) { ZT_Projectile_Neighbours_Local::g_pxInstalled = pxNeighbours; }

void ZT_Projectile_Neighbours::SendDirectHit(ZT_ServerProjectile_GenericProjectile& rxProjectile, ZT_EntityDamage_RequestVictim const& rxHit)
{
    // The victim's guid is taken from the request itself, and the sender is the projectile's
    // owner.
    ZT_Message_EntityDamage_RequestVictim::Send(rxHit, rxProjectile.GetOwnerGuid(), rxHit.m_uVictimGuid, 0.0f, true, 0, false);
}

int ZT_Projectile_Neighbours::FindContainerPart(unsigned int uGuid, int iRigidBodyHandle) const
{
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
    // A guid that is not a container gives -1.
    return pxContainer ? pxContainer->FindUniqueIDFromRigidBodyHandle(iRigidBodyHandle) : -1;
}

void ZT_Projectile_Neighbours::RegisterWhizzBy(unsigned int uOwnerGuid, unsigned int uActorGuid)
{
    Kovo_Project_System::RegisterWhizzBy(uOwnerGuid, uActorGuid);
}

unsigned int ZT_Projectile_Neighbours::CreateTrap(ZT_ServerProjectile_GenericProjectile& rxProjectile)
{
    // The nothrow form returns null when memory runs out, which the next test turns into kuNoGuid
    // instead of an exception.
    auto* const pxTrap = new (std::nothrow) ZT_ServerEntity_Trap(ZT_ServerEntity_Trap::kusClassID, Tolva_Entity_System::GetCreatedByGameGuid(),
                                                                 rxProjectile.GetOwnerGuid());
    if (!pxTrap)
        return ZT_ServerEntity_Trap::kuNoGuid;
    // The trap uses the projectile's own blueprint hash, looked up under the trap's item type.
    // InitFromBlueprint takes no arguments, so the hashes have to be set before it.
    pxTrap->SetBlueprintHashes(ZT_ServerEntity_Trap::kuItemBlueprintTypeHash, rxProjectile.GetBlueprintHash());
    pxTrap->TeleportTo(rxProjectile.GetPosition(), rxProjectile.GetOrientation(), false);
    pxTrap->InitFromBlueprint();
    pxTrap->PostLoadInitialise();
    // Sent after the pose and blueprint are in place, so the message is made from a trap that is
    // already set up.
    pxTrap->MakeCreateMessage(ZT_ServerEntity_Trap::kuNoGuid, true);
    return pxTrap->GetGuid();
}

// Builds the strike from the spawn blueprint named in the projectile's data, unlike the trap,
// which takes the projectile's own blueprint. Without data there is no strike and the answer is
// false.
bool ZT_Projectile_Neighbours::CreateArtilleryStrike(ZT_ServerProjectile_GenericProjectile& rxProjectile, unsigned int uSeed, float fStartTime)
{
    using Strike = ZT_ServerEntity_ArtilleryStrike;
    ZT_GenericProjectileData const* const pxData = rxProjectile.GetData();
    unsigned int const uGuid = Tolva_Entity_System::GetCreatedByGameGuid();
    if (!pxData || !Strike::Create(uGuid))
        return false;
    // Create only reports success, so the new strike is fetched from the list by the guid it was
    // given.
    Strike* const pxStrike = Strike::GetList().FindEntity(uGuid, true);
    if (!pxStrike)
        return false;
    pxStrike->SetBlueprint(Strike::kuBlueprintType, pxData->m_uSpawnBlueprintHash);
    pxStrike->InitFromBlueprint();
    // The cast keeps the seed's bits, so 0xFFFFFFFF arrives as -1. The direction is always the x
    // axis, whatever the projectile's own orientation.
    pxStrike->Initialise(static_cast<int>(uSeed), rxProjectile.GetPosition(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), fStartTime,
                         rxProjectile.GetOwnerGuid());
    pxStrike->PostLoadInitialise();
    pxStrike->SendCreateMessage(Strike::kuNoMachine, true);
    return true;
}
