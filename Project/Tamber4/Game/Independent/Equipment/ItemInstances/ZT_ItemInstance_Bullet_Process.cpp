// What a bullet instance does when the server processes it: knowledge of
// the shot, the damage rule, and the damage records of the environment, the
// entity or attachment hit, exit wounds and explosive ammunition.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Bullet_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_ItemInstance_Bullet_Process_Local {
namespace {
using F = ZT_ActiveType_Firearm;

// Firearm flag read in DoProcess: with it set, a hit on an attachment is processed a second time
// as a hit on the entity that wears it.
constexpr unsigned int kuWeaponAttachmentsHitWearer = 1u << 27;
// A victim in this stance is never counted as killed by ProcessForEntity; the damage request is
// still sent.
constexpr int kiStanceNotKillable = 3;
// Sent in place of the path index when the victim holds the attachment's damage back for its node.
constexpr int kiDelayedDamageNode = -2;
constexpr unsigned int kuDestinationServer = 0;
constexpr unsigned int kuDestinationClientEntities = 2;
constexpr unsigned int kuDestinationClientHandlers = 8;
// Fixed figure for hits on the environment, which do not go through ComputeDamage.
constexpr float kfEnvironmentDamage = 100.0f;

ZT_ItemInstance_Bullet_Neighbours const kxDefault;
// Borrowed, not owned: an installed object must outlive its use here or be replaced through
// SetNeighbours first.
ZT_ItemInstance_Bullet_Neighbours const* g_pxNeighbours = nullptr;

// Every question to the world and every send goes through here, so one installed object can
// replace them all.
ZT_ItemInstance_Bullet_Neighbours const& World() { return g_pxNeighbours ? *g_pxNeighbours : kxDefault; }

bool IsRifle(ZT_ActiveType_Firearm const* pxType)
{
    // A type without an owning item type counts as no rifle. The answer picks the gunshot's sound
    // kind and opens the rifle rules in ComputeDamage.
    return pxType && pxType->m_pxOwner && pxType->m_pxOwner->GetCategory() == ZT_ITEMCATEGORY_RIFLE;
}

float Loudness(ZT_ActiveType_Firearm const& rxType, ZT_AmmoType const& rxAmmo)
{
    // A loudness of 50 with a noise modifier of 0.5 gives 25; a modifier of 0 gives 0, which
    // DoProcess marks as a silent shot.
    return rxType.Get(F::F_GUNSHOT_LOUDNESS) * rxAmmo.GetModifier(ZT_AmmoType::MODIFIER_NOISE);
}

// The verdict ComputeDamage reaches for a physical object before any figures are worked out; only
// COMPUTE goes on to the base damage.
enum class Mode
{
    NO_DAMAGE,
    KILL,
    COMPUTE,
};
} // namespace
} // namespace ZT_ItemInstance_Bullet_Process_Local

void ZT_ItemInstance_Bullet::SetNeighbours(ZT_ItemInstance_Bullet_Neighbours const* pxNeighbours)
{
    ZT_ItemInstance_Bullet_Process_Local::g_pxNeighbours = pxNeighbours;
}

// ---------------------------------------------------------------------------
// The default neighbours.

void ZT_ItemInstance_Bullet_Neighbours::DescribeVictim(unsigned int uGuid, int iAttachment, ZT_Bullet_VictimFacts& rxOut) const
{
    // Reset first, so that facts from an earlier victim cannot survive the early returns below.
    rxOut = ZT_Bullet_VictimFacts();
    ZT_ClientEntity_PhysicalObject const* pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
    {
        // Containers are tried before flocks. For either, and for an unknown guid, the remaining
        // facts stay at their defaults.
        if (ZT_ClientEntity_Container::Find(uGuid))
            rxOut.eKind = ZT_Bullet_VictimFacts::KIND_CONTAINER;
        else if (ZT_ClientEntity_Flock::Find(uGuid))
            rxOut.eKind = ZT_Bullet_VictimFacts::KIND_FLOCK;
        return;
    }
    rxOut.eKind = ZT_Bullet_VictimFacts::KIND_PHYSICAL_OBJECT;
    rxOut.bPlayer = pxObject->IsPlayer();
    rxOut.bAIActor = pxObject->IsAIActor();
    // An attachment whose blueprint is (or names) an explosive item type.
    ZT_EntityDamage_IntakeNeighbours const& rxIntake = ZT_EntityDamage_IntakeNeighbours::Get();
    // Without an attachment the blueprint is not looked up and the explosive fact stays false.
    Tolva_Blueprint const* const pxAttachment = iAttachment != ZT_ItemInstance_Bullet::kiNoAttachment ? rxIntake.GetAttachmentBP(uGuid, iAttachment) : nullptr;
    ZT_EntityDamage_IntakeItemType xType;
    rxOut.bAttachmentExplosive = pxAttachment && rxIntake.FindAttachmentItemType(*pxAttachment, xType) &&
                                 (xType.uTypeFlags & ZT_EntityDamage_IntakeItemType::kuFlagExplosive) != 0;
    // A vehicle holds the damage of a viewport attachment back for its node.
    if (iAttachment != ZT_ItemInstance_Bullet::kiNoAttachment)
        if (ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid))
            rxOut.bDelayDamageNode = pxVehicle->ShouldDelayDamageNode(static_cast<unsigned int>(iAttachment));
    // The facts below exist for actors only; other physical objects, vehicles among them, end here
    // with bClientActor false.
    if (pxObject->GetClassID() != ZT_ClientEntity_Actor::kusClassID)
        return;
    if (ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
    {
        rxOut.bClientActor = true;
        // Both values must be set: an actor with a vehicle type but no passenger type does not
        // count as being in a vehicle, which matters because ComputeDamage kills a passenger
        // outright.
        rxOut.bInVehicle = pxActor->GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle &&
                           pxActor->GetPassengerType() != ZT_ClientEntity_Actor::kuNoVehicle;
        rxOut.bCarriesBody = pxActor->GetCarriedBodyGuid() != ZT_ItemInstance_Bullet::kuNoGuid;
        // True on either side of a rescue, for the one carried and for the carrier. ComputeDamage
        // applies it to AI actors only.
        rxOut.bSpecialState = ZT_Rescue_Manager::IsBeingCarried(uGuid) || ZT_Rescue_Manager::IsCarryingWounded(uGuid);
    }
}

bool ZT_ItemInstance_Bullet_Neighbours::FindServerActor(unsigned int uGuid, ZT_Bullet_ServerActorFacts& rxOut) const
{
    // rxOut is written only when an actor is found, so callers must not read it after false.
    ZT_ServerEntity_Actor const* pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uGuid, true);
    if (!pxActor)
        return false;
    rxOut.uGuid = uGuid;
    rxOut.bPlayer = pxActor->IsPlayer();
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.iStance = pxActor->GetCurrentStance();
    return true;
}

bool ZT_ItemInstance_Bullet_Neighbours::ExitWoundAllowed(unsigned int, unsigned int) const
{
    // The client actor's allegiance test is not built: every exit shows.
    return true;
}

bool ZT_ItemInstance_Bullet_Neighbours::IsBulletCamActive() const { return ZT_Game_Core::IsBulletCamActive(); }

float ZT_ItemInstance_Bullet_Neighbours::GetDamageResistanceForEntity(unsigned int uGuid, unsigned int uDamageType,
                                                                      int iAttachment) const
{
    return ZT_EntityDamage_RequestVictim::GetDamageResistanceForEntity(uGuid, uDamageType, iAttachment);
}

float ZT_ItemInstance_Bullet_Neighbours::GetDamageResistanceForBone(int iBone, unsigned int uDamageType) const
{
    // The bone is first mapped to its body part, and the resistance is then asked for that part.
    return ZT_EntityDamage_RequestVictim::GetDamageResistanceFromBP(ZT_ClientEntity_Actor::GetBodyPartFromBoneID(iBone, false),
                                                                    uDamageType);
}

bool ZT_ItemInstance_Bullet_Neighbours::ProbeExitSurface(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                                         float fLength, unsigned int uIgnoreGuid, Tolva_Vector_3& rxHit,
                                                         Tolva_Vector_3& rxNormal) const
{
    Tolva_LOS_InputData xIn;
    xIn.Initialise(rxFrom, rxDirection, uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xOut;
    xOut.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xIn, &xOut);
    // Written as a negated less-than so that a distance that is not a number also counts as a
    // miss. On a miss rxHit and rxNormal are left unwritten.
    if (!(xOut.fHitDistance < fLength))
        return false;
    // Needs a direction of unit length. From (0, 1.5, 0) along (0, -1, 0) with a hit distance of
    // 1.5 the point is (0, 0, 0).
    rxHit = rxFrom + rxDirection * xOut.fHitDistance;
    rxNormal = xOut.normal;
    return true;
}

float ZT_ItemInstance_Bullet_Neighbours::DrawUnitFloat() const { return Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }

void ZT_ItemInstance_Bullet_Neighbours::RegisterSound(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition,
                                                      unsigned int uKind, float fRadius) const
{
    // The item's figure is the sound's strength (its reach in hearing's
    // range test); the registry's own radius is 0.
    Kovo_Project_System::RegisterSound(uOwnerGuid, rxPosition, uKind, 0.0f, fRadius);
}

void ZT_ItemInstance_Bullet_Neighbours::RegisterBirdsAndAnimalReaction(unsigned int uKind, Tolva_Vector_3 const& rxPosition,
                                                                       float fStrength) const
{
    Kovo_Project_System::RegisterBirdsAndAnimalReaction(uKind, rxPosition, false, fStrength);
}

void ZT_ItemInstance_Bullet_Neighbours::SendVictim(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uOwnerGuid,
                                                   float fDelay, int iPathIndex, bool bForced) const
{
    // The owner fills two of the send's arguments. The cast lets the marker -2 through as
    // 0xFFFFFFFE.
    ZT_Message_EntityDamage_RequestVictim::Send(rxRequest, uOwnerGuid, uOwnerGuid, fDelay, true,
                                                static_cast<unsigned int>(iPathIndex), bForced);
}

void ZT_ItemInstance_Bullet_Neighbours::SendEnvironment(ZT_EntityDamage_ApplyToEnvironment const& rxRecord,
                                                        unsigned int uOwnerGuid, unsigned int uDestination, float fDelay,
                                                        unsigned int uPathIndex) const
{
    ZT_Message_EntityDamage_ApplyToEnvironment::Send(rxRecord, uOwnerGuid, uDestination, fDelay, uPathIndex);
}

void ZT_ItemInstance_Bullet_Neighbours::SendExit(ZT_EntityDamage_ApplyExit_ToEntity const& rxRecord, unsigned int uOwnerGuid,
                                                 unsigned int uDestination, float fDelay, unsigned int uPathIndex) const
{
    ZT_Message_EntityDamage_ApplyExit_ToEntity::Send(rxRecord, uOwnerGuid, uDestination, fDelay, uPathIndex);
}

void ZT_ItemInstance_Bullet_Neighbours::SendRadial(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int uOwnerGuid,
                                                   float fDelay, unsigned int uPathIndex) const
{
    ZT_Message_EntityDamage_RequestRadial::Send(rxRequest, uOwnerGuid, fDelay, uPathIndex);
}

void ZT_ItemInstance_Bullet_Neighbours::SendImpactKnowledge(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition,
                                                            unsigned int uCategory, float fDelay) const
{
    // Three floats and the category, 4 bytes each, fill the 16 bytes exactly; a change to one
    // offset has to move the others. The fields are copied byte by byte in the machine's own byte
    // order.
    unsigned char aucPayload[16];
    std::memcpy(aucPayload + 0, &rxPosition.x, 4);
    std::memcpy(aucPayload + 4, &rxPosition.y, 4);
    std::memcpy(aucPayload + 8, &rxPosition.z, 4);
    std::memcpy(aucPayload + 12, &uCategory, 4);
    // If no message can be created, the knowledge is dropped silently.
    if (Tolva_Message* pxMessage = ZT_EntityDamage_Messages::CreateEngineMessage(
            ZT_ItemInstance_Bullet::kusMsgImpactKnowledge, aucPayload, sizeof(aucPayload), 0, uOwnerGuid))
        ZT_MessageBuffer::Send(pxMessage, 0, fDelay, 0, false);
}

// ---------------------------------------------------------------------------
// The instance's data.

ZT_ActiveType_Firearm const* ZT_ItemInstance_Bullet::FirearmType() const
{
    // Null when no item is bound, when the item is no firearm or when the firearm has no type;
    // callers treat each case alike.
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveItem_Firearm* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    return pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
}

ZT_AmmoType const* ZT_ItemInstance_Bullet::AmmoType() const
{
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveItem_Firearm* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    // The ammunition is not stored in the instance: it is looked up anew on each call from the
    // firearm's current ammunition index.
    return pxType ? pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex()) : nullptr;
}

template <class TRecord>
void ZT_ItemInstance_Bullet::FillHead(TRecord& rxRecord, unsigned int uDamageType) const
{
    // Serves every record type that has these five head fields, so victim, environment, exit and
    // radial records name their shot in the same way.
    rxRecord.m_uDamageTypeHash = uDamageType;
    // Falls back to the hash carried in the message when no item type is at hand.
    rxRecord.m_uItemHash = GetItemType() ? GetItemType()->GetTypeID() : GetMessage().m_uItemHash;
    rxRecord.m_uSourceGuid = GetOwnerGuid();
    rxRecord.m_bPlayerOwned = IsPlayerOwned();
    // All records made from one instance carry the same attack ID, the shot's ticket.
    rxRecord.m_uAttackID = m_xData.m_uShotTicket;
}

// ---------------------------------------------------------------------------
// Processing.

bool ZT_ItemInstance_Bullet::DoProcess()
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    // Comes before anything is used: the values below end up in positions, narrowing casts and
    // messages. A refusal is the first way this function returns false.
    if (!IsDataSound())
    {
        Tolva_CommandConsole::Printf("Bullet instance refused: shot location %d, look-ahead %u or a non-finite value out of range",
                                     m_xData.m_iShotLocation, m_xData.m_uPathIndex);
        return false;
    }
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveItem_Firearm* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    ZT_AmmoType const* pxAmmo = pxType ? pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex()) : nullptr;
    // Without a firearm and its ammunition there is nothing to work out, and the instance counts
    // as processed.
    if (!pxAmmo)
        return true;
    // A reference, not a copy: the silent and masked bits set further down land in m_xData, where
    // FillHitRequest reads them.
    unsigned int& ruFlags = m_xData.m_uNodeFlags;
    unsigned int const uSpend = kuFlagGunshot | kuFlagSpendRound;
    // Both bits are required, so a node that has the gunshot bit alone spends no round. This runs
    // on the server and on the item's master, unlike the rest, which is for the server only.
    if ((pxItem->IsServer() || pxItem->IsMaster()) && (ruFlags & uSpend) == uSpend)
        pxFirearm->UseUpAmmo(1);
    if (!pxItem->IsServer())
        return true;
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();

    // Knowledge.
    if (!(ruFlags & kuFlagExit))
    {
        // Exit nodes make no knowledge. Of the others, a node without the gunshot bit reports an
        // impact, and a gunshot is reported differently for players and for AI.
        if (!(ruFlags & kuFlagGunshot))
            SendBulletImpactKnowledge();
        else if (IsPlayerOwned())
            SendGunshotKnowledge();
        else
            SendGunshotKnowledgeForAI();
    }
    // Worked out once from the server's clock and handed to each branch, so all sends of this node
    // start from the same delay.
    float const fDelay = CalculateImpactTimeOnServer(Tolva_Timers::GetServerAbsoluteTime());

    // Exit wounds of non-player actors, while no bullet camera holds them.
    ZT_Bullet_ServerActorFacts xActor;
    bool bActor = false;
    unsigned int const uHit = m_xData.m_uHitEntityGuid;
    if ((ruFlags & kuFlagExit) && uHit != kuNoGuid)
    {
        // The result is kept in bActor and xActor, so the entity branch further down need not
        // search again after a successful find.
        bActor = rxWorld.FindServerActor(uHit, xActor);
        if (bActor && !xActor.bPlayer && !rxWorld.IsBulletCamActive())
        {
            // Exits that do not qualify, such as those on players or during the bullet camera,
            // fall through to the tests below.
            if (Attachment() == kiNoAttachment)
                return ProcessForEntityExit(fDelay);
            return ProcessForAttachmentExit(fDelay);
        }
    }
    // Tested after the exit branch, so a node with this bit can still show an exit wound but
    // causes nothing further.
    if (ruFlags & kuFlagNotProcessed)
        return true;
    // Explosive ammunition ends here whatever was hit; its records do not read the silent and
    // masked bits set below.
    if (pxAmmo->GetExplosive())
        return ProcessForExplosive(fDelay);

    // Both bits must be set before an entity or attachment branch runs, because the damage request
    // copies them.
    if (Loudness(*pxType, *pxAmmo) <= 0.0f)
        ruFlags |= kuFlagSilent;
    if (CalculateSoundMasking(GetOwnerGuid()))
        ruFlags |= kuFlagMasked;

    // The environment bit wins over a guid: a node with both is handled as an environment hit.
    if (ruFlags & kuFlagEnvironment)
        return ProcessForEnviroment(fDelay);
    if (uHit == kuNoGuid)
        return true;
    // Searches only when the exit test above has not already found the actor.
    if (!bActor)
        bActor = rxWorld.FindServerActor(uHit, xActor);
    if (Attachment() != kiNoAttachment)
    {
        // The attachment gets its request first. Unless the weapon has the wearer flag, that is
        // the end; with the flag the entity gets a request of its own as well.
        bool const bSent = ProcessForAttachment(fDelay);
        if (Attachment() != kiNoAttachment && !pxType->HasFlag(kuWeaponAttachmentsHitWearer))
            return bSent;
    }
    // Null tells ProcessForEntity that the victim is no server actor, so the hit cannot count as a
    // killing shot.
    return ProcessForEntity(bActor ? &xActor : nullptr, fDelay);
}

void ZT_ItemInstance_Bullet::SendGunshotKnowledge()
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_ActiveType_Firearm const* pxType = FirearmType();
    ZT_AmmoType const* pxAmmo = AmmoType();
    if (!pxType || !pxAmmo)
        return;
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();
    float const fLoudness = Loudness(*pxType, *pxAmmo);
    float fExtra = 0.0f;
    float fSilencedRadius = 0.0f;
    // The extra reach needs both a radius set by the game and a quiet shot, by loudness 0 or by
    // silenced ammunition. With a radius of 10, a shot of loudness 0 is registered at 10; without
    // a set radius it is registered at 0.
    if (rxWorld.GetSilencedShotHearingRadius(fSilencedRadius) && (fLoudness == 0.0f || pxAmmo->IsSilenced()))
        fExtra = fSilencedRadius;
    rxWorld.RegisterSound(GetOwnerGuid(), m_xData.m_xPosition, IsRifle(pxType) ? kuGunshotSoundRifle : kuGunshotSound,
                          fLoudness + fExtra);
}

void ZT_ItemInstance_Bullet::SendGunshotKnowledgeForAI()
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_ActiveType_Firearm const* pxType = FirearmType();
    ZT_AmmoType const* pxAmmo = AmmoType();
    if (!pxType || !pxAmmo)
        return;
    // A shot not owned by a player stirs the birds and animals only; no sound is registered for
    // it.
    World().RegisterBirdsAndAnimalReaction(IsRifle(pxType) ? kuGunshotSoundRifle : kuGunshotSound, m_xData.m_xPosition,
                                           Loudness(*pxType, *pxAmmo));
}

void ZT_ItemInstance_Bullet::SendBulletImpactKnowledge()
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();
    unsigned int const uHit = m_xData.m_uHitEntityGuid;
    // Neutral means that neither a player nor an AI actor was struck. Without a guid, only a node
    // with the environment bit qualifies.
    bool bNeutral = uHit == kuNoGuid && (m_xData.m_uNodeFlags & kuFlagEnvironment);
    if (uHit != kuNoGuid)
    {
        ZT_Bullet_VictimFacts xVictim;
        rxWorld.DescribeVictim(uHit, Attachment(), xVictim);
        // Containers, flocks and unknown guids are not neutral here; only a physical object can
        // be.
        bNeutral = xVictim.eKind == ZT_Bullet_VictimFacts::KIND_PHYSICAL_OBJECT && !xVictim.bPlayer && !xVictim.bAIActor;
    }
    // The send's delay comes from the node's own time plus a constant, not from the impact delay
    // DoProcess works out.
    if (bNeutral)
        rxWorld.SendImpactKnowledge(GetOwnerGuid(), m_xData.m_xPosition, GetCategory(),
                                    m_xData.m_fTime + kfImpactKnowledgeDelay);
}

bool ZT_ItemInstance_Bullet::CalculateSoundMasking(unsigned int uOwnerGuid) const
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    return World().IsShotMasked(uOwnerGuid, m_xData.m_xPosition);
}

bool ZT_ItemInstance_Bullet::ProcessForEnviroment(float fDelay)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_AmmoType const* pxAmmo = AmmoType();
    if (!pxAmmo)
        return true;
    ZT_EntityDamage_ApplyToEnvironment xRecord;
    // The head has to be filled for each record; the lines below add only what is particular to
    // the environment.
    FillHead(xRecord, pxAmmo->GetImpactDamageType());
    xRecord.m_fDamage = kfEnvironmentDamage;
    xRecord.m_xPosition = m_xData.m_xPosition;
    xRecord.m_xDirection = m_xData.m_xDirection;
    xRecord.m_xNormal = m_xData.m_xNormal;
    xRecord.m_uEffectHash = pxAmmo->m_uCollisionEffect;
    xRecord.m_uMaterialHash = m_xData.m_uSurfaceMaterial;
    // Keeps the low 16 bits of the surface flags: 0x00012345 becomes 0x2345.
    xRecord.m_usElement = static_cast<unsigned short>(m_xData.m_uSurfaceFlags);
    xRecord.m_uCameraShakeHash = 0;
    ZT_ActiveItem* pxItem = GetItem();
    // The server sends to the client handlers; an item that is not the server's addresses the
    // server instead.
    World().SendEnvironment(xRecord, GetOwnerGuid(), pxItem && pxItem->IsServer() ? kuDestinationClientHandlers : kuDestinationServer,
                            PlayerDelay(fDelay), m_xData.m_uPathIndex);
    return true;
}

bool ZT_ItemInstance_Bullet::ProcessForEntity(ZT_Bullet_ServerActorFacts const* pxActor, float fDelay)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_AmmoType const* pxAmmo = AmmoType();
    ZT_ActiveType_Firearm const* pxType = FirearmType();
    if (!pxAmmo || !pxType)
        return true;
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();
    int const iLocation = m_xData.m_iShotLocation;
    // A hit on the fuel cap has its own damage type, whatever the ammunition; it is used in the
    // request and in the resistance asked for below.
    unsigned int const uDamageType = iLocation == ZT_SHOT_LOCATION_FUEL_CAP ? kuFuelCapDamageType : pxAmmo->GetImpactDamageType();
    ZT_Bullet_ComputeDamageResults xResults;
    // A node with either bit keeps the default results, so its request goes out without a computed
    // damage.
    if (!(m_xData.m_uNodeFlags & (kuFlagExit | kuFlagNotProcessed)))
    {
        ComputeDamage(xResults);
        // A driver is hurt by a killing shot or not at all: ComputeDamage kills here for rifles,
        // and the partial damage of other weapons is dropped.
        if (iLocation == ZT_SHOT_LOCATION_DRIVER && !xResults.m_bKill)
            xResults.m_fDamage = 0.0f;
    }
    float const fResistance = rxWorld.GetDamageResistanceForEntity(m_xData.m_uHitEntityGuid, uDamageType, Attachment());
    // Counts as a kill only for a living server actor in a killable stance. With health 50 and
    // damage 60, a resistance factor of 0.8 gives 48 and no kill, while 1.0 gives 60 and a kill; a
    // kill verdict needs no comparison.
    bool const bKilling = pxActor && pxActor->fHealth > 0.0f && pxActor->iStance != kiStanceNotKillable &&
                          (xResults.m_bKill || xResults.m_fDamage * fResistance >= pxActor->fHealth);
    ZT_EntityDamage_RequestVictim xRequest;
    FillHitRequest(xRequest, uDamageType, xResults.m_fDamage, *pxType, *pxAmmo);
    xRequest.m_uRequestHash = 0;
    // Marks the request as meant for the entity itself, even when the node names an attachment and
    // this is the second of two requests.
    xRequest.m_iAttachment = -1;
    xRequest.m_bFlag = false;
    bool const bZoomed = xRequest.m_bScoped;
    xRequest.m_ucAttackType = ZT_ATTACK_TYPE_STANDARD;
    // Narrowed to a signed char; DoProcess has already refused instances whose data is not sound.
    xRequest.m_cShotLocation = static_cast<signed char>(iLocation);
    xRequest.m_bForced = false;
    // The kill verdict is not part of the request. It only forces the send, and only when the
    // shooter is zoomed in.
    rxWorld.SendVictim(xRequest, GetOwnerGuid(), PlayerDelay(fDelay), static_cast<int>(m_xData.m_uPathIndex), bKilling && bZoomed);
    // ProcessForAttachment raises the same counter, so a shot that goes through both functions
    // adds two.
    ++s_uEntityHits;
    if (bKilling)
        ++s_uKillingShots;
    return true;
}

// What an entity hit and an attachment hit share in their damage request:
// the head, the damage, where and how the bullet struck, its sound bits, the
// scope and the shot's distance.
void ZT_ItemInstance_Bullet::FillHitRequest(ZT_EntityDamage_RequestVictim& rxRequest, unsigned int uDamageType, float fDamage,
                                            ZT_ActiveType_Firearm const& rxType, ZT_AmmoType const& rxAmmo) const
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    FillHead(rxRequest, uDamageType);
    rxRequest.m_fDamage = fDamage;
    rxRequest.m_uVictimGuid = m_xData.m_uHitEntityGuid;
    rxRequest.m_xPosition = m_xData.m_xPosition;
    rxRequest.m_xDirection = m_xData.m_xDirection;
    rxRequest.m_xNormal = m_xData.m_xNormal;
    // The type's impulse is scaled by the ammunition: 10 with a modifier of 1.5 gives 15.
    rxRequest.m_fImpulse = rxType.Get(F::F_IMPULSE) * rxAmmo.GetModifier(ZT_AmmoType::MODIFIER_IMPULSE);
    rxRequest.m_uSurfaceTypeHash = m_xData.m_uHitSurfaceType;
    rxRequest.m_uEffectHash = rxAmmo.m_uCollisionEffect;
    // The low byte of the node flags is the element hit, the same byte ComputeDamage takes as the
    // bone: 0x0312 gives 0x12, or 18. The flag bits must stay clear of that byte.
    rxRequest.m_iHitElement = static_cast<int>(m_xData.m_uNodeFlags & 0xFFu);
    rxRequest.m_iDamageElement = -1;
    // Only meaningful once DoProcess has set the silent and masked bits, so this must not be
    // called earlier.
    rxRequest.m_bSilent = (m_xData.m_uNodeFlags & kuFlagSilent) != 0;
    rxRequest.m_bSoundMasked = (m_xData.m_uNodeFlags & kuFlagMasked) != 0;
    // The zoom is read when the node is processed, not stored with the shot.
    rxRequest.m_bScoped = GetItem() && GetItem()->IsZoomed();
    rxRequest.m_fShotDistance = m_xData.m_fDistance;
}

bool ZT_ItemInstance_Bullet::ProcessForAttachment(float fDelay)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_AmmoType const* pxAmmo = AmmoType();
    ZT_ActiveType_Firearm const* pxType = FirearmType();
    if (!pxAmmo || !pxType)
        return true;
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();
    ZT_Bullet_ComputeDamageResults xResults;
    // Unlike ProcessForEntity, no flag is tested here, and the driver rule is not applied to the
    // result.
    ComputeDamage(xResults);
    ZT_EntityDamage_RequestVictim xRequest;
    FillHitRequest(xRequest, pxAmmo->GetImpactDamageType(), xResults.m_fDamage, *pxType, *pxAmmo);
    xRequest.m_iAttachment = Attachment();
    bool const bZoomed = xRequest.m_bScoped;
    xRequest.m_cShotLocation = static_cast<signed char>(m_xData.m_iShotLocation);
    ZT_Bullet_VictimFacts xVictim;
    // Asked again although ComputeDamage has asked already, since that function returns damage and
    // verdict but not the facts.
    rxWorld.DescribeVictim(m_xData.m_uHitEntityGuid, Attachment(), xVictim);
    int const iPath = xVictim.bDelayDamageNode ? kiDelayedDamageNode : static_cast<int>(m_xData.m_uPathIndex);
    // The send is forced by the zoom alone; for an entity hit the shot must also be a kill.
    rxWorld.SendVictim(xRequest, GetOwnerGuid(), PlayerDelay(fDelay), iPath, bZoomed);
    ++s_uEntityHits;
    return true;
}

bool ZT_ItemInstance_Bullet::ProcessForEntityExit(float fDelay)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_AmmoType const* pxAmmo = AmmoType();
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();
    // A wound that may not be shown counts as handled and returns true, while ammunition without
    // an exit effect returns false below.
    if (!pxAmmo || !rxWorld.ExitWoundAllowed(GetOwnerGuid(), m_xData.m_uHitEntityGuid))
        return true;
    if (pxAmmo->m_uExitEffect == 0)
        return false;
    // The probe's pitch is the flight's less 35 degrees, pitch counted
    // towards +y (a flight straight along +y has +90: the probe leaves at
    // +55; along -y at -125); a vertical flight keeps heading 0.
    Tolva_Vector_3 const& rxDirection = m_xData.m_xDirection;
    // Length of the flight's ground part; with y it gives the pitch, and x and z give the heading.
    float const fHorizontal = std::sqrt(rxDirection.x * rxDirection.x + rxDirection.z * rxDirection.z);
    // Heading 0 is +z and +x is 90 degrees. Below the small threshold x and z are too short to
    // give a usable heading.
    float const fHeading = fHorizontal > 1e-6f ? std::atan2(rxDirection.x, rxDirection.z) : 0.0f;
    float const fPitch = std::atan2(rxDirection.y, fHorizontal) - kfExitPitchDrop;
    // Of unit length by construction, so the hit distance and the probe length are in world units.
    // A level flight along +z gives about (0, -0.57, 0.82), which looks for the ground behind the
    // victim.
    Tolva_Vector_3 const xProbe(std::cos(fPitch) * std::sin(fHeading), std::sin(fPitch), std::cos(fPitch) * std::cos(fHeading));
    Tolva_Vector_3 xHit, xNormal;
    if (rxWorld.ProbeExitSurface(m_xData.m_xPosition, xProbe, kfExitProbeLength, m_xData.m_uHitEntityGuid, xHit, xNormal))
    {
        float const fChance = pxAmmo->m_fExitDecalChance;
        // The draw is below 1, so a chance of 0.25 passes for draws under 0.25 and a chance of 0
        // never passes. A chance of exactly 1 passes without using up a number from the shared
        // generator.
        if (fChance == 1.0f || fChance > rxWorld.DrawUnitFloat())
            ProcessExitDecal(fDelay, xHit, xNormal);
    }
    // The particle effect starts at the exit point itself and does not depend on the probe finding
    // a surface.
    ProcessExitPFX(fDelay, m_xData.m_xPosition, m_xData.m_xNormal);
    return true;
}

bool ZT_ItemInstance_Bullet::ProcessForAttachmentExit(float fDelay)
{
    ZT_AmmoType const* pxAmmo = AmmoType();
    // An attachment gets the particle effect only: no probe, no decal and no ExitWoundAllowed
    // test.
    if (!pxAmmo || pxAmmo->m_uExitEffect == 0)
        return false;
    ProcessExitPFX(fDelay, m_xData.m_xPosition, m_xData.m_xNormal);
    return true;
}

namespace ZT_ItemInstance_Bullet_Process_Local {
namespace {
// Completes and sends an exit record whose head the caller has already filled. Particle effect and
// decal share it and differ in place, normal and effect hash.
void SendExitRecord(ZT_ItemInstance_Bullet const& rxBullet, ZT_EntityDamage_ApplyExit_ToEntity& rxRecord, float fDelay,
                    Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, unsigned int uEffect)
{
    // An exit only shows something; the damage belongs to the entry hit.
    rxRecord.m_fDamage = 0.0f;
    rxRecord.m_xPosition = rxPosition;
    rxRecord.m_xDirection = rxBullet.m_xData.m_xDirection;
    rxRecord.m_xNormal = rxNormal;
    rxRecord.m_uEffectHash = uEffect;
    rxRecord.m_uExitEntityGuid = rxBullet.m_xData.m_uHitEntityGuid;
    rxRecord.m_uExitSurfaceHash = rxBullet.m_xData.m_uSurfaceMaterial;
    ZT_ActiveItem* pxItem = rxBullet.GetItem();
    // Only a player's shot keeps the delay; the exits of other shooters are sent with a delay of
    // 0.
    World().SendExit(rxRecord, rxBullet.GetOwnerGuid(), pxItem && pxItem->IsServer() ? kuDestinationClientEntities : 0u,
                     rxBullet.IsPlayerOwned() ? fDelay : 0.0f, rxBullet.m_xData.m_uPathIndex);
}
} // namespace
} // namespace ZT_ItemInstance_Bullet_Process_Local

void ZT_ItemInstance_Bullet::ProcessExitPFX(float fDelay, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal)
{
    ZT_AmmoType const* pxAmmo = AmmoType();
    if (!pxAmmo)
        return;
    ZT_EntityDamage_ApplyExit_ToEntity xRecord;
    FillHead(xRecord, pxAmmo->GetImpactDamageType());
    // The place and normal come from the caller, here the bullet's own exit point.
    ZT_ItemInstance_Bullet_Process_Local::SendExitRecord(*this, xRecord, fDelay, rxPosition, rxNormal, pxAmmo->m_uExitEffect);
}

void ZT_ItemInstance_Bullet::ProcessExitDecal(float fDelay, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal)
{
    ZT_AmmoType const* pxAmmo = AmmoType();
    if (!pxAmmo)
        return;
    ZT_EntityDamage_ApplyExit_ToEntity xRecord;
    FillHead(xRecord, pxAmmo->GetImpactDamageType());
    // The same record with the decal's hash, placed where the probe met the environment rather
    // than at the wound.
    ZT_ItemInstance_Bullet_Process_Local::SendExitRecord(*this, xRecord, fDelay, rxPosition, rxNormal, pxAmmo->m_uExitDecal);
}

bool ZT_ItemInstance_Bullet::ProcessForExplosive(float fDelay)
{
    ZT_AmmoType const* pxAmmo = AmmoType();
    // DoProcess has tested this already; it is tested again because the ammunition is looked up
    // anew, and false means no blast was sent.
    if (!pxAmmo || !pxAmmo->GetExplosive())
        return false;
    ProcessExplosive(fDelay);
    return true;
}

void ZT_ItemInstance_Bullet::ProcessExplosive(float fDelay)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    ZT_AmmoType const* pxAmmo = AmmoType();
    ZT_ItemType_Explosive const* pxBlast = pxAmmo ? pxAmmo->GetExplosive() : nullptr;
    if (!pxBlast)
        return;
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();
    ZT_EntityDamage_RequestRadial xRadial;
    // The blast's own damage type is used, not the impact type of the round that carried it.
    FillHead(xRadial, pxBlast->m_uDamageType);
    xRadial.m_uInstigatorGuid = GetOwnerGuid();
    xRadial.m_fDamage = pxBlast->m_fDamage;
    xRadial.m_fImpulse = pxBlast->m_fImpulse;
    xRadial.m_xCentre = m_xData.m_xPosition;
    // The owner is named twice, as the instigator and as the guid to be ignored.
    xRadial.m_uIgnoredGuid = GetOwnerGuid();
    xRadial.m_uRequestHash = pxBlast->m_uRadialDamageHash;
    // The explosive's near range becomes the inner radius and its far range the outer one, both
    // around the impact position.
    xRadial.m_fInnerRadius = pxBlast->m_fRangeNear;
    xRadial.m_fOuterRadius = pxBlast->m_fRangeFar;
    rxWorld.SendRadial(xRadial, GetOwnerGuid(), fDelay, m_xData.m_uPathIndex);
    // A second record for the surface at the point of impact, with the explosive's collision
    // effect and the fixed environment damage.
    ZT_EntityDamage_ApplyToEnvironment xRecord;
    FillHead(xRecord, pxBlast->m_uDamageType);
    xRecord.m_fDamage = kfEnvironmentDamage;
    xRecord.m_xPosition = m_xData.m_xPosition;
    xRecord.m_xDirection = m_xData.m_xDirection;
    xRecord.m_xNormal = m_xData.m_xNormal;
    xRecord.m_uEffectHash = pxBlast->m_uCollisionEffect;
    xRecord.m_uMaterialHash = m_xData.m_uSurfaceMaterial;
    xRecord.m_usElement = static_cast<unsigned short>(m_xData.m_uSurfaceFlags);
    rxWorld.SendEnvironment(xRecord, GetOwnerGuid(), kuDestinationServer, PlayerDelay(fDelay), m_xData.m_uPathIndex);
}

// ---------------------------------------------------------------------------
// The damage rule.

void ZT_ItemInstance_Bullet::ComputeDamage(ZT_Bullet_ComputeDamageResults& rxResults) const
{
    // Hands the instance's own data to the static rule below, which reads no instance and can
    // therefore be asked about a shot with explicit values.
    ComputeDamage(rxResults, m_xData.m_uHitEntityGuid, static_cast<int>(m_xData.m_uNodeFlags & 0xFFu), Attachment(),
                  m_xData.m_iShotLocation, m_xData.m_fDistance, m_xData.m_fDamageModifier, GetItem(), FirearmType(), AmmoType());
}

float ZT_ItemInstance_Bullet::AdjustDamageToPlayer(float fDamage, ZT_ActiveItem const* pxItem, bool bCarryingBody)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    // An item a player owns leaves the damage as it is; a missing item is treated like an AI's.
    if (pxItem && pxItem->IsPlayerOwned())
        return fDamage;
    fDamage *= World().GetAIToPlayerMultiplier();
    // The multipliers stack: 40 with 0.5 for AI shots and 0.5 for a carried body gives 10.
    return bCarryingBody ? fDamage * World().GetCarriedBodyMultiplier() : fDamage;
}

float ZT_ItemInstance_Bullet::AdjustDamageToNonPlayer(float fDamage, ZT_ActiveItem const* pxItem)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    // The counterpart for other victims: here only a player's item is scaled, and a missing item
    // changes nothing.
    return pxItem && pxItem->IsPlayerOwned() ? fDamage * World().GetPlayerToAIMultiplier() : fDamage;
}

void ZT_ItemInstance_Bullet::ComputeDamage(ZT_Bullet_ComputeDamageResults& rxResults, unsigned int uHitGuid, int iBone,
                                           int iAttachment, int iShotLocation, float fDistance, float fModifier,
                                           ZT_ActiveItem const* pxItem, ZT_ActiveType_Firearm const* pxType,
                                           ZT_AmmoType const* pxAmmo)
{
    using namespace ZT_ItemInstance_Bullet_Process_Local;
    // Reset first, so each early return leaves either the defaults or a kill, never the caller's
    // old values.
    rxResults = ZT_Bullet_ComputeDamageResults();
    if (!pxType || !pxAmmo)
        return;
    // Sets the flag and the highest damage together, so a reader of either one sees a lethal hit.
    auto const Kill = [&rxResults] {
        rxResults.m_bKill = true;
        rxResults.m_fDamage = kfMaxDamage;
    };
    ZT_ItemInstance_Bullet_Neighbours const& rxWorld = World();
    ZT_Bullet_VictimFacts xVictim;
    rxWorld.DescribeVictim(uHitGuid, iAttachment, xVictim);
    // A flock dies from every hit, before weapon, distance or shot location are looked at.
    if (xVictim.eKind == ZT_Bullet_VictimFacts::KIND_FLOCK)
        return Kill();
    if (xVictim.eKind == ZT_Bullet_VictimFacts::KIND_NONE)
        return;
    bool const bPlayerShot = pxItem && pxItem->IsPlayerOwned();
    bool const bRifle = IsRifle(pxType);
    bool bHeadMultiplier = false;
    // The kill rules apply to physical objects only; a container goes straight to the base damage.
    if (xVictim.eKind == ZT_Bullet_VictimFacts::KIND_PHYSICAL_OBJECT)
    {
        if (iAttachment != kiNoAttachment && xVictim.bAttachmentExplosive)
            return Kill();
        Mode eMode = Mode::COMPUTE;
        if (xVictim.bClientActor)
        {
            // An actor in a vehicle is killed wherever the shot lands, before the game settings
            // are consulted.
            if (xVictim.bInVehicle)
                return Kill();
            ZT_Game_Settings const& rxGame = ZT_Settings::s_xGame;
            if (rxGame.m_bHeadShotsOnly && iShotLocation != ZT_SHOT_LOCATION_HEAD && iShotLocation != ZT_SHOT_LOCATION_EYE)
                eMode = Mode::NO_DAMAGE;
            if (rxGame.m_bOneShotKills && bRifle)
                return Kill();
        }
        switch (iShotLocation)
        {
        case ZT_SHOT_LOCATION_HEAD:
        case ZT_SHOT_LOCATION_EYE:
        {
            // A negative range means no limit. With a range of 100, a head hit at 80 kills, while
            // one at 120 is computed and takes the head multiplier at the end.
            float const fHeadRange = pxType->Get(F::F_RANGE_HEADSHOT_MAX);
            if (eMode == Mode::COMPUTE && (fDistance <= fHeadRange || fHeadRange < 0.0f))
                eMode = Mode::KILL;
            else
                bHeadMultiplier = true;
            break;
        }
        case ZT_SHOT_LOCATION_GRENADE:
        case ZT_SHOT_LOCATION_SNIPER_SCOPE_DIRECT:
            // These two locations kill with every firearm and at every distance.
            eMode = Mode::KILL;
            break;
        case ZT_SHOT_LOCATION_FUEL_CAP:
        case ZT_SHOT_LOCATION_WEAK_SPOT_1:
        case ZT_SHOT_LOCATION_WEAK_SPOT_2:
        case ZT_SHOT_LOCATION_WEAK_SPOT_3:
        case ZT_SHOT_LOCATION_DRIVER:
            // A rifle kills here, other firearms do computed damage. For the driver
            // ProcessForEntity then drops that damage.
            eMode = bRifle ? Mode::KILL : Mode::COMPUTE;
            break;
        default:
            // Relies on the order of the shot locations: whatever is declared from the vital organ
            // to the groin belongs to this rule, so inserting or moving one there changes which
            // hits a rifle kills with.
            if (iShotLocation >= ZT_SHOT_LOCATION_VITAL_ORGAN && iShotLocation <= ZT_SHOT_LOCATION_GROIN && bRifle)
            {
                float const fRifleRange = pxType->Get(F::F_RANGE_RIFLE_KILL);
                // Beyond this range nothing is decided here and the rifle falls back to computed
                // damage; a negative range again has no limit.
                if (fDistance <= fRifleRange || fRifleRange < 0.0f)
                    eMode = Mode::KILL;
            }
            break;
        }
        if (eMode == Mode::NO_DAMAGE)
            return;
        if (eMode == Mode::KILL)
            return Kill();
    }

    // Base damage: the close-range value, or the base by the falloff graph.
    float fBase = 0.0f;
    float const fClose = pxType->Get(F::F_CLOSE_RANGE);
    float const fCloseDamage = pxType->Get(F::F_CLOSE_RANGE_DAMAGE);
    // All three conditions are needed. With a close range of 5 and a close damage of 200, a hit at
    // 3 gives 200 flat, without the falloff or the ammunition's damage modifier.
    if (fClose > 0.0f && fDistance <= fClose && fCloseDamage > 0.0f)
        fBase = fCloseDamage;
    else
    {
        // The graph runs over the distance as a fraction of the range; a
        // firearm without a range has no fraction to sample and no falloff.
        float fFalloff = 1.0f;
        float const fRange = pxType->Get(F::F_RANGE_MAX);
        // The test for a positive range also keeps the division below from dividing by zero.
        if (Tolva_Graph<float> const* pxGraph = fRange > 0.0f ? pxType->GetCurve(0) : nullptr)
            fFalloff = pxGraph->GetValueAtTime(fDistance / fRange);
        // With a range of 200 a hit at 50 samples the graph at 0.25; if that gives 0.8, a base of
        // 100 and an ammunition modifier of 1.1 make 88.
        fBase = pxType->Get(F::F_DAMAGE_BASE) * fFalloff * pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_DAMAGE);
    }
    // The modifier can only take away: -0.3 leaves 70 percent, +0.5 is held at 100 percent, and -1
    // or less leaves nothing.
    float fDamage = fBase * std::clamp(1.0f + fModifier, 0.0f, 1.0f);
    // A player hit by another player matches neither branch and takes the damage unadjusted.
    if (xVictim.bPlayer && !bPlayerShot)
        fDamage = AdjustDamageToPlayer(fDamage, pxItem, xVictim.bCarriesBody);
    else if (xVictim.eKind == ZT_Bullet_VictimFacts::KIND_CONTAINER || xVictim.bAIActor)
        fDamage = AdjustDamageToNonPlayer(fDamage, pxItem);
    unsigned int const uDamageType = pxAmmo->GetImpactDamageType();
    fDamage *= rxWorld.GetDamageResistanceForEntity(uHitGuid, uDamageType, iAttachment);
    // The bone's resistance counts only for a player's shot on the body itself, on top of the
    // entity's resistance.
    if (bPlayerShot && iAttachment == kiNoAttachment)
        fDamage *= rxWorld.GetDamageResistanceForBone(iBone, uDamageType);
    // Set only for head hits that did not kill outright, so the multiplier is never added to a
    // kill.
    if (bHeadMultiplier)
        fDamage *= pxType->Get(F::F_HEAD_DAMAGE_MULTIPLIER);
    if (xVictim.bAIActor && xVictim.bSpecialState)
        fDamage *= pxType->Get(F::F_RESCUE_DAMAGE_MULTIPLIER);
    rxResults.m_bKill = false;
    // The finite test has to come first, because clamp hands a value that is not a number straight
    // through. A computed result never sets the kill flag, even at the highest damage.
    rxResults.m_fDamage = std::isfinite(fDamage) ? std::clamp(fDamage, 0.0f, kfMaxDamage) : 0.0f;
}

// ---------------------------------------------------------------------------
// A client's instance on the server.

bool ZT_ItemInstance_Bullet::IsAcceptableFromClient(ZT_Equipment_System const& rxServerSystem, unsigned int uSenderMachine,
                                                    unsigned int uOwnerMachine, Tolva_Vector_3 const& rxOwnerPosition) const
{
    // Logs the reason and returns false, so each test below can refuse in a single statement.
    auto const Refuse = [this](char const* szWhy) {
        Tolva_CommandConsole::Printf("Bullet instance from a client refused (item %08x): %s", GetMessage().m_uItemHash, szWhy);
        return false;
    };
    if (!rxServerSystem.IsServer() || !rxServerSystem.IsPlayer() || uSenderMachine != uOwnerMachine)
        return Refuse("not sent by the owning player's machine");
    // Comes before the distance test below, which uses the position.
    if (!IsDataSound())
        return Refuse("a value out of range");
    // The firearm is the one the server's own system holds for this instance, so ammunition and
    // range below are the server's figures.
    ZT_ActiveItem const* pxItem = rxServerSystem.BindQueuedInstance(*this);
    ZT_ActiveItem_Firearm const* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    ZT_AmmoType const* pxAmmo = pxType ? pxType->AmmoType(pxFirearm->CurrentAmmoTypeIndex()) : nullptr;
    if (!pxAmmo)
        return Refuse("the server holds no such firearm");
    unsigned int const uSpend = kuFlagGunshot | kuFlagSpendRound;
    // The same pair of bits that makes DoProcess spend a round. A shot without both bits is not
    // held to the magazine, nor is a firearm that needs no ammunition.
    if ((m_xData.m_uNodeFlags & uSpend) == uSpend && pxFirearm->AmmoInCurrentMagazine() == 0 && !pxFirearm->NeedsNoAmmo())
        return Refuse("no round to spend");
    float const fRange = pxType->Get(ZT_ActiveType_Firearm::F_RANGE_MAX) * pxAmmo->GetModifier(ZT_AmmoType::MODIFIER_RANGE);
    Tolva_Vector_3 const xOffset = m_xData.m_xPosition - rxOwnerPosition;
    // A range of 100 with a modifier of 1.2 allows 120 plus the slack; a negative range is raised
    // to 0, so the slack always remains.
    float const fReach = std::max(0.0f, fRange) + kfClientNodeSlack;
    // Squares are compared to save the root, and the negated form refuses a distance that is not a
    // number.
    if (!(xOffset.Dot(xOffset) <= fReach * fReach))
        return Refuse("the node lies beyond the firearm's range");
    return true;
}

bool ZT_ItemInstance_Bullet::ProcessFromClient(ZT_ActiveItem_Holder& rxHolder)
{
    // Null when the holder is not an equipment system, in which case the instance is refused
    // below.
    auto const* pxSystem = dynamic_cast<ZT_Equipment_System const*>(&rxHolder);
    Tolva_Vector_3 xOwner;
    Tolva_Matrix_3x3 xOrientation;
    // The owner's location is needed as the centre of the distance test; without it the instance
    // cannot be judged.
    if (!pxSystem || !pxSystem->IsServer() || !pxSystem->GetOwnerLocation(xOwner, xOrientation))
        return false;
    if (!IsAcceptableFromClient(*pxSystem, 0, 0, xOwner))
        return false;
    // Runs only once every test has passed. The return value reports that the instance was
    // accepted, not what processing made of it.
    Process();
    return true;
}
