/*
 * Drives one actor's decisions from two sets of behaviours, a fixed array of static ones and a
 * stack of trees, fed by a knowledge system that runs on its own scheduler. UpdateKnowledge
 * settles which last-known-position state the brain knows for its target, UpdateAlertState turns
 * that into an alert level before the behaviours run, and DoPerFrameUpdate checks for reactions,
 * several of which come back later as queued messages through HandleMessage. Questions about the
 * world mostly go through the installed Kovo_Project_BrainNeighbours. Guid 999 stands for no
 * target throughout.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <new>

namespace Kovo_Project_Brain_Local
{
namespace
{
// The default neighbours object. s_pxCurrent points here from the start and again after Install is
// given null, so Get can dereference it without a test.
Kovo_Project_BrainNeighbours s_xNeutral;
Kovo_Project_BrainNeighbours* s_pxCurrent = &s_xNeutral;

// The index here is the slot in m_apxStatic, and CreateStaticBehaviours makes them in this order.
// Movement has to stay first, because CreateBehaviourHere looks at slot 0 to refuse a second
// movement behaviour.
constexpr unsigned int kauStaticTypes[Kovo_Project_Brain::kuNumStaticBehaviours] = {
    ZT_BehaviourTypes::kuMovement, ZT_BehaviourTypes::kuLookHandler, ZT_BehaviourTypes::kuFireWeapon,
    ZT_BehaviourTypes::kuChangeWeapon};
// Used both to allocate the movement storage and to free it in the destructor. The two calls must
// name the same alignment.
constexpr std::size_t kuStorageAlignment = 64;
// This message is answered as handled at once, and neither the knowledge system nor the base brain
// sees it. The one below is offered to both first and is reported as handled even if neither takes
// it.
constexpr unsigned short kusMessageHandledQuietly = 0x80A2;
constexpr unsigned short kusMessageCountsHandled = 0x80A1;

// The friendly-fire parameters, read once a run from their blueprint (the
// first reader may be a fire-weapon node on a worker: the initialisation of
// a local static is safe on any thread).
struct FriendlyFire
{
    float fRange = 16.0f;
    float fHorizontalSine = 0.0f;
    float fVerticalSine = 0.0f;
};

// The values are fixed at the first call, so a change to the blueprint's parameters after that has
// no effect on the run. InitialiseFromBlueprint calls this for its side effect, so the load
// normally happens there and not at the first query.
FriendlyFire const& LoadFriendlyFire()
{
    static FriendlyFire const s_xFriendlyFire = [] {
        FriendlyFire xLoaded;
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(0x848EB995u, 0x1AF03D73u);
        // These defaults are full cone angles in degrees. They go through the sines below even
        // without a blueprint, so the zero sines of the struct are not what a caller gets.
        float fHorizontal = 10.0f, fVertical = 10.0f;
        if (pxBlueprint)
        {
            xLoaded.fRange = pxBlueprint->GetParameterAsFloat(0x0674393Du, 16.0f);
            fHorizontal = pxBlueprint->GetParameterAsFloat(0x3B06A3ECu, 10.0f);
            fVertical = pxBlueprint->GetParameterAsFloat(0x9E0C64DAu, 10.0f);
        }
        // Pi / 360 is half a degree in radians, so one multiplication both halves the cone and
        // converts it: 10 degrees becomes about 0.0873 radians, whose sine is about 0.0872.
        constexpr float kfHalfDegree = 3.14159265f / 360.0f;
        xLoaded.fHorizontalSine = std::sin(fHorizontal * kfHalfDegree);
        xLoaded.fVerticalSine = std::sin(fVertical * kfHalfDegree);
        return xLoaded;
    }();
    return s_xFriendlyFire;
}
// A read direction of some length into rxOut: as it is when of unit
// length (to the bit), else scaled to it; one of no length or not finite
// leaves rxOut.
void AsDirection(Tolva_Vector_3 const& rxDirection, Tolva_Vector_3& rxOut)
{
    float const fSquare = rxDirection.MagnitudeSqd();
    // The comparison is on the squared length, so 1e-12 means a length of one millionth. Written
    // as a negated "greater than", it also turns away anything that does not compare.
    if (!std::isfinite(fSquare) || !(fSquare > 1e-12f))
        return;
    // The tolerance is on the square, about half as much on the length: 1.000004 squares to
    // 1.000008 and is copied untouched, 1.00001 squares to 1.00002 and is normalised. Normalising
    // a vector that is already unit could alter its last bits, and a resumed brain has to continue
    // from the exact values read.
    rxOut = std::fabs(fSquare - 1.0f) <= 1e-5f ? rxDirection : rxDirection.GetNormalised();
}
} // namespace
} // namespace Kovo_Project_Brain_Local

// The object is neither copied nor owned, so it must outlive its use by the brains. Null returns
// to the neutral default.
void Kovo_Project_BrainNeighbours::Install(Kovo_Project_BrainNeighbours* pxNeighbours)
{
    using namespace Kovo_Project_Brain_Local;
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xNeutral;
}

Kovo_Project_BrainNeighbours& Kovo_Project_BrainNeighbours::Get() { return *Kovo_Project_Brain_Local::s_pxCurrent; }

// The read gate is held for as long as the record is used, since the pointer from Find is only
// good while the collection cannot change. With no record, ruState is left alone, which is why
// UpdateAlertState sets its variable to 0 first.
bool Kovo_Project_BrainNeighbours::GetPredictedValidationState(unsigned int uTarget, unsigned int uObserver,
                                                               unsigned int& ruState) const
{
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
    if (!pxRecord)
        return false;
    ruState = static_cast<unsigned int>(pxRecord->GetRelocationData().GetPredictedValidationStateForNPC(uObserver));
    return true;
}

// Gates UpdateKnowledge: an observer that is missing, at zero health or flagged as a dead body
// takes on no new last-known-position state.
bool Kovo_Project_BrainNeighbours::CanLearn(unsigned int uObserver) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    return pxActor && pxActor->GetHealth() > 0.0f && (pxActor->GetFlags() & ZT_ServerEntity_Actor::kuFlagDeadBody) == 0;
}

bool Kovo_Project_BrainNeighbours::IsAIActor(unsigned int uGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    return pxActor && pxActor->IsAIActor();
}

bool Kovo_Project_BrainNeighbours::IsIncapacitated(unsigned int uObserver) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    return pxActor && pxActor->GetCurrentStance() == ZT_ACTORSTANCE_INCAPACITATED;
}

// The dynamic_cast makes an actor with no brain, or with a brain of another class, answer false
// instead of being read as this type. IsInCombat uses the same pattern.
bool Kovo_Project_BrainNeighbours::IsAware(unsigned int uObserver) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    Kovo_Project_Brain const* const pxBrain = pxActor ? dynamic_cast<Kovo_Project_Brain const*>(pxActor->GetBrain()) : nullptr;
    return pxBrain && pxBrain->IsAwareOf(999u, 0.0f);
}

void Kovo_Project_BrainNeighbours::PropagateHearing(unsigned int uObserver) { ZT_Knowledge_Hearing::Get().PropagateNPCSoundData(uObserver); }

bool Kovo_Project_BrainNeighbours::HasDueSoundFrom(unsigned int uObserver, unsigned int uTarget, bool bAny) const
{
    ZT_Knowledge_Hearing::SoundList const* const pxSounds = ZT_Knowledge_Hearing::Get().GetSoundListForEntity(uObserver);
    if (!pxSounds)
        return false;
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    for (ZT_Knowledge_Hearing::SoundData const& rxSound : *pxSounds)
    {
        // The time test is strict: at 12.0 a sound stamped 11.9 counts, one stamped 12.0 or later
        // does not yet. A sound that is still on its way therefore cannot change what the observer
        // knows.
        if (rxSound.uSourceGuid != uTarget || rxSound.fTime >= fNow)
            continue;
        // Only a cause the target would have to hide from (a shot, a hit,
        // a blast, the target itself heard) gives its state away; footsteps
        // and noises alone do not.
        if (bAny || ZT_Knowledge_RelocationData::s_xHideEventsBitset.Test(ZT_Knowledge_Hearing::GetDetectionCauseFromSoundType(rxSound.uType)))
            return true;
    }
    return false;
}

// The source is passed twice and the same position serves for both position arguments, so nothing
// separates where the sound was made from where it is perceived. Each call draws a fresh sound ID,
// so two calls are two sounds.
void Kovo_Project_BrainNeighbours::RegisterHeardSound(unsigned int uObserver, unsigned int uSource, unsigned int uSoundType,
                                                      Tolva_Vector_3 const& rxAt)
{
    ZT_Knowledge_Hearing::Get().RegisterSoundInternally(uSource, uSource, uObserver, rxAt, rxAt, uSoundType,
                                                        Kovo_Project_System::TakeUniqueSoundID(), 0.0f, 0.0f);
}

bool Kovo_Project_BrainNeighbours::GetLastHeardSoundPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const
{
    ZT_Knowledge_Hearing::SoundData const* const pxSound = ZT_Knowledge_Hearing::Get().GetMostRecentSoundForEntity(uObserver);
    if (!pxSound)
        return false;
    rxAt = pxSound->xPerceivedPosition;
    return true;
}

bool Kovo_Project_BrainNeighbours::IsInCombat(unsigned int uObserver) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    Kovo_Project_Brain const* const pxBrain = pxActor ? dynamic_cast<Kovo_Project_Brain const*>(pxActor->GetBrain()) : nullptr;
    return pxBrain && pxBrain->IsInCombat(999u);
}

// The caller's facts are reset only after the record is found and active; on false they are
// untouched. UpdateKnowledge relies on the result and does not look at the facts otherwise.
bool Kovo_Project_BrainNeighbours::GetLKPFacts(unsigned int uTarget, unsigned int uObserver, LKPFacts& rxOut) const
{
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
    if (!pxRecord || !pxRecord->GetRelocationData().m_bActive)
        return false;
    rxOut = LKPFacts();
    rxOut.uState = static_cast<unsigned int>(pxRecord->GetRelocationData().m_eState);
    // Seen since its last sighting: the observer's sighting is current.
    ZT_Knowledge_Vision::SightingKnowledge const* const pxSighting = pxRecord->GetSighting(uObserver);
    rxOut.bSawSinceLastSighting = pxSighting && pxSighting->CouldSeeTarget(0.0f);
    return true;
}

void Kovo_Project_BrainNeighbours::PropagateVisionAfterShot(unsigned int uObserver, unsigned int uTarget)
{
    if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget))
        pxRecord->PropagateShot(uObserver);
}

void Kovo_Project_BrainNeighbours::PropagateVisionRadial(unsigned int uObserver, unsigned int uTarget, float fRadiusSq)
{
    if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget))
        pxRecord->PropagateVisionToNearbySquadsAsRadial(uObserver, fRadiusSq);
}

// Looks at equipment 0 only, and needs both conditions: a weapon that is being fired but has not
// yet let off a shot gives false.
bool Kovo_Project_BrainNeighbours::HasEquipmentFired(unsigned int uObserver) const
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    if (!pxActor || pxActor->GetEquipmentCount() == 0)
        return false;
    ZT_Equipment_Interface const& rxEquipment = pxActor->GetEquipment(0);
    return rxEquipment.IsCurrentFiring(false) && rxEquipment.HasCurrentFired();
}

// Slot 7 means the item in hand, 0 to 6 are inventory slots, and other values find nothing. The
// return value says whether an item type was found, not whether it can shoot: a type without
// firearm data returns true with bRanged false and range 0.
bool Kovo_Project_BrainNeighbours::GetWeaponReach(unsigned int uObserver, int iSlot, Kovo_Project_Brain_WeaponReach& rxReach) const
{
    constexpr int kiCurrentItem = 7;
    rxReach = Kovo_Project_Brain_WeaponReach();
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    if (!pxActor)
        return false;
    ZT_ActiveType const* pxType = nullptr;
    ZT_Equipment_Interface const* const pxHands = pxActor->GetEquipmentCount() != 0 ? &pxActor->GetEquipment(0) : nullptr;
    if (iSlot == kiCurrentItem && pxHands && pxHands->Exists() && pxHands->IsMaster())
    {
        ZT_ActiveItem const* const pxItem = pxHands->GetSystem()->GetCurrentItem();
        // The usage mode that fires (a drilling's barrels), else the item's own type.
        pxType = pxItem ? (pxItem->CurrentActiveType() ? pxItem->CurrentActiveType() : pxItem->GetActiveType()) : nullptr;
    }
    else if (iSlot >= 0 && iSlot < kiCurrentItem)
    {
        ZT_Inventory_Interface const& rxInventory = pxActor->GetInventory();
        ZT_ItemType const* const pxItemType =
            rxInventory.Exists() ? rxInventory.GetUniqueItemType(static_cast<ZT_EINVENTORYSLOT>(iSlot)) : nullptr;
        ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
        pxType = pxItemType && pxStore ? pxStore->GetActiveType(pxItemType->GetTypeID()) : nullptr;
    }
    if (!pxType)
        return false;
    ZT_ActiveType_Firearm const* const pxFirearm = pxType->GetFirearm();
    float const fRange = pxFirearm ? pxFirearm->Get(ZT_ActiveType_Firearm::F_RANGE_MAX) : 0.0f;
    // A range that is zero, negative, infinite or not a number makes the item unranged with range
    // 0, so a caller can compare against fRange without testing it again.
    rxReach.bRanged = std::isfinite(fRange) && fRange > 0.0f;
    rxReach.fRange = rxReach.bRanged ? fRange : 0.0f;
    return true;
}

bool Kovo_Project_BrainNeighbours::GetGrenadeApexHeight(unsigned int uObserver, float fDistance, float& rfHeight) const
{
    // The observer's master inventory (as its brain finds it).
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uObserver);
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    if (!pxActor || !pxStore)
        return false;
    ZT_Inventory_Interface const& rxInventory = pxActor->GetInventory();
    if (!rxInventory.Exists() || !rxInventory.IsMaster())
        return false;
    unsigned int const uGrenade = rxInventory.GetItemHashOfCategory(ZT_ITEMCATEGORY_GRENADE);
    ZT_ActiveType const* const pxType = uGrenade ? pxStore->GetActiveType(uGrenade) : nullptr;
    ZT_ActiveType_Throwable const* const pxThrowable = pxType ? pxType->GetThrowable() : nullptr;
    if (!pxThrowable)
        return false;
    // Only the distance matters here, so the throw is laid along the x axis from the origin with
    // both ends at the same height. For a distance of 20 it runs from (0, 0, 0) to (20, 0, 0), and
    // the result is an apex for level ground.
    float const afFrom[3] = {0.0f, 0.0f, 0.0f};
    float const afTo[3] = {fDistance, 0.0f, 0.0f};
    rfHeight = pxThrowable->GetScaledApexHeight(afFrom, afTo);
    return true;
}

bool Kovo_Project_BrainNeighbours::HasPropagatingTimer(unsigned int uObserver) const
{
    return ZT_Knowledge_Vision::ObserverHasTimer(uObserver, ZT_Knowledge_Vision::TIMER_PROPAGATING);
}

void Kovo_Project_BrainNeighbours::MarkAcquired(unsigned int uAttacker, unsigned int uObserver)
{
    Tolva_ReaderGate::ReadScope xRead(ZT_Knowledge_Vision::GetCollectionGate(), false);
    if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uAttacker))
        pxRecord->MarkAcquired(uObserver);
}

bool Kovo_Project_BrainNeighbours::HasAcquiringTimer(unsigned int uObserver) const
{
    return ZT_Knowledge_Vision::ObserverHasTimer(uObserver, ZT_Knowledge_Vision::TIMER_ACQUIRING);
}

// The cover helper keeps a pointer to this brain's random generator, so it must be deleted before
// the base part of the brain goes; the destructor does so in its body.
Kovo_Project_Brain::Kovo_Project_Brain(Kovo_Brain_OwnerInterface* pxOwner)
    : Kovo_Brain(pxOwner), m_pxReactionMap(new ZT_AIReactionMap()), m_pxBlackboard(nullptr),
      m_pxCoverPeek(new ZT_Behaviour_Helper_CoverPeek(GetOwnerGuid(), &GetRandomGenerator()))
{
    // Each brain gets its own copy of the template blackboard. Without the template, or if the
    // allocation fails, the pointer stays null and the brain runs on without one.
    if (Tolva_Blackboard const* pxTemplate = Tolva_Blackboard_System::GetBBTemplate(kuBlackboardTemplate))
        m_pxBlackboard = new (std::nothrow) Tolva_Blackboard(*pxTemplate);
}

Kovo_Project_Brain::~Kovo_Project_Brain()
{
    ReleaseReadKnowledgeSlot();
    // The trees go while the brain is whole: their decorators leave its slots.
    Kovo_Brain::DestroyAllBehaviours();
    for (Kovo_Behaviour*& rpxStatic : m_apxStatic)
        DestroyBehaviour(rpxStatic);
    // The knowledge system was built with a reference to this brain, so it is shut down and
    // deleted while the brain's members still exist.
    if (m_pxKnowledge)
        m_pxKnowledge->Shutdown();
    delete m_pxKnowledge;
    // This is the memory TakeHeldBehaviourStorage hands out for the movement behaviour, so it may
    // be freed only after the static behaviours above are destroyed. It is raw storage: no
    // destructor runs here.
    if (m_pMovementStorage)
        ::operator delete(m_pMovementStorage, std::align_val_t(Kovo_Project_Brain_Local::kuStorageAlignment));
    delete m_pxCoverPeek;
    delete m_pxReactionMap;
    delete m_pxBlackboard;
}

// ---- Life cycle -------------------------------------------------------------------------

void Kovo_Project_Brain::Initialise()
{
    Kovo_Brain::Initialise();
    // The knowledge system is made and initialised once. It survives Shutdown and goes only in the
    // destructor, so a second Initialise finds it and leaves it as it is.
    if (!m_pxKnowledge)
    {
        CreateKnowledgeSystem();
        if (m_pxKnowledge)
            m_pxKnowledge->Initialise();
    }
}

void Kovo_Project_Brain::CreateKnowledgeSystem()
{
    if (!m_pxKnowledge)
        m_pxKnowledge = new (std::nothrow) ZT_Knowledge_System_Actor(*this);
}

void Kovo_Project_Brain::Shutdown()
{
    // The knowledge system stops before the base brain, and the static behaviours are destroyed
    // last, after the base has shut down. Their slots are then refilled by CreateStaticBehaviours
    // on the next activation.
    if (m_pxKnowledge)
        m_pxKnowledge->Shutdown();
    Kovo_Brain::Shutdown();
    for (Kovo_Behaviour*& rpxStatic : m_apxStatic)
        DestroyBehaviour(rpxStatic);
    m_bDelayedVisualEvent = false;
}

void Kovo_Project_Brain::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using namespace Kovo_Project_Brain_Local;
    Kovo_Brain::InitialiseFromBlueprint(rxBlueprint);
    if (m_pxKnowledge)
        m_pxKnowledge->InitialiseFromBlueprint(&rxBlueprint);
    Tolva_Blueprint const& b = rxBlueprint;
    m_fBurstPauseMin = b.GetParameterAsFloat(0x34FDAA02u, 1.0f);
    m_fBurstPauseMax = b.GetParameterAsFloat(0x9EDC4630u, 2.0f);
    m_fPauseGraphDistanceScale = b.GetParameterAsFloat(0x88D3C97Bu, 100.0f);
    // A scale of exactly zero is treated as not set and replaced by the default, so readers of the
    // member need no test for it.
    if (m_fPauseGraphDistanceScale == 0.0f)
        m_fPauseGraphDistanceScale = 100.0f;
    // The pause graph: a vector-2 graph blueprint (type 0x0585A9F5) when it exists.
    unsigned int const uGraph = b.GetParameterAsHash(0xF476934Au, 0);
    // The hash is kept only if its blueprint can be found now. Zero therefore covers both "none
    // named" and "named but absent", and a nonzero value names a graph that existed at this point.
    m_uPauseGraph = uGraph && Tolva_Blueprint_System::GetBlueprintByHashID(0x0585A9F5u, uGraph) ? uGraph : 0u;
    m_fFurtherValue = b.GetParameterAsFloat(0x10635AA8u, 40.0f);
    UpdateDifficultySettings();
    LoadFriendlyFire();
    if (unsigned int const uReactionMap = b.GetParameterAsHash(kuReactionMapParameter, 0))
        m_pxReactionMap->InitialiseFromBlueprint(uReactionMap);
    m_uNodeMatchingHash = b.GetParameterAsHash(0xC1281540u, 0);
    m_uConversationRole = b.GetParameterAsHash(kuConversationRoleParameter, 0);
    m_bFollowSwitch = b.GetParameterAsBool(0x05FDB2B3u, false);
    m_uModeValue = 2;
    if (Tolva_Blueprint const* pxRadii = Tolva_Blueprint_System::GetBlueprintByHashID(0xF9288956u, 0xA29D2B5Du))
    {
        float const fShot = pxRadii->GetParameterAsFloat(0x9C106BF4u, 80.0f);
        float const fQuiet = pxRadii->GetParameterAsFloat(0x1E696593u, 40.0f);
        // Stored squared because PropagateVisionRadial takes a squared radius: the defaults 80 and
        // 40 become 6400 and 1600. A caller must not square them again. Without the blueprint both
        // members keep the values they had.
        m_fPropagationRadiusShotSq = fShot * fShot;
        m_fPropagationRadiusSq = fQuiet * fQuiet;
    }
    if (Tolva_Blueprint const* pxStop = Tolva_Blueprint_System::GetBlueprintByHashID(0x43563E73u, 0x24EAB8D3u))
    {
        // The two arrays are matched by index, and the index is also the place in m_afStopTuning.
        // Reordering one alone would give parameters the wrong defaults.
        constexpr unsigned int kauParams[5] = {0x7965D2A2u, 0xB3567C92u, 0x2CA958D5u, 0x6883BCBFu, 0x0AD50F29u};
        constexpr float kafDefaults[5] = {2.0f, 0.385f, 1.5f, 1.0f, 3.0f};
        for (unsigned int u = 0; u < 5; ++u)
            m_afStopTuning[u] = pxStop->GetParameterAsFloat(kauParams[u], kafDefaults[u]);
    }
}

void Kovo_Project_Brain::UpdateDifficultySettings()
{
    ZT_Difficulty const& rxDifficulty = ZT_Settings::GetDifficulty();
    int const iMisses = rxDifficulty.GetSniperMisses();
    int const iSum = iMisses + rxDifficulty.GetSniperMissesAdjustment();
    // A negative sum drops the adjustment and does not clamp to zero. With 3 misses an adjustment
    // of -1 gives 2, but -5 gives -2 and so falls back to 3. Zero is forced only when the
    // unadjusted count is itself negative. The running count is refilled too, so a call in
    // mid-fight gives back misses already spent.
    int const iChosen = iSum < 0 ? iMisses : iSum;
    m_uNumMisses = m_uCurrentMisses = static_cast<unsigned int>(iChosen < 0 ? 0 : iChosen);
    // Only the first value has a floor: anything below 2 is raised to 2. The fourth is stored as a
    // whole number, so 3.7 becomes 3.
    m_afSniperValues[0] = std::max(rxDifficulty.GetSniperValue(0), 2.0f);
    m_afSniperValues[1] = rxDifficulty.GetSniperValue(1);
    m_afSniperValues[2] = rxDifficulty.GetSniperValue(2);
    m_uSniperValueWord = static_cast<unsigned int>(rxDifficulty.GetSniperValue(3));
}

float Kovo_Project_Brain::GetFriendlyFireRange()
{
    return Kovo_Project_Brain_Local::LoadFriendlyFire().fRange;
}

float Kovo_Project_Brain::GetFriendlyFireSineHalfHorizontalConeAngle()
{
    return Kovo_Project_Brain_Local::LoadFriendlyFire().fHorizontalSine;
}

float Kovo_Project_Brain::GetFriendlyFireSineHalfVerticalConeAngle()
{
    return Kovo_Project_Brain_Local::LoadFriendlyFire().fVerticalSine;
}

void Kovo_Project_Brain::RegisterDelayedVisualEvent(unsigned int uTarget, Tolva_Vector_3 const& rxPosition, float fDelay)
{
    // The first event wins: until DoPerFrameUpdate has dealt with it, further ones are dropped,
    // even if they would be due sooner. With one due at 10.0, a second registered at 9.0 with a
    // delay of 0.5 is lost.
    if (m_bDelayedVisualEvent)
        return;
    m_bDelayedVisualEvent = true;
    m_uDelayedVisualTarget = uTarget;
    m_afDelayedVisualPosition[0] = rxPosition.x;
    m_afDelayedVisualPosition[1] = rxPosition.y;
    m_afDelayedVisualPosition[2] = rxPosition.z;
    m_fDelayedVisualDue = Tolva_Timers::GetLocalScaledTime() + fDelay;
}

// Takes a squared distance and compares squares to avoid a root. The upper limit is the alert
// vision range, so 50 allows up to 2500. Without a knowledge system the limit is 0.
bool Kovo_Project_Brain::IsWithinArtilleryRange(float fDistanceSq) const
{
    float const fMax = m_pxKnowledge ? m_pxKnowledge->GetSettings().GetAlertMaxVisionAcquireRange(0) : 0.0f;
    return fDistanceSq <= fMax * fMax && fDistanceSq >= kfMinArtilleryRangeSq;
}

// Runs each frame the owner is neither flinching nor incapacitated, and asks for the reaction
// again each time while the target is an AI; repeats are left to the reaction code to turn down. A
// target that is not an AI ends the reaction, but losing the target altogether leaves it running.
void Kovo_Project_Brain::CheckCombatAgainstOtherAI()
{
    Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uTarget = GetAlertTarget();
    if (uTarget == 999)
        return;
    if (rxNeighbours.IsAIActor(uTarget))
        TriggerAIReaction(kuCombatAgainstAIEvent, false);
    else if (rxNeighbours.IsRunningReactionOfEvent(GetOwnerGuid(), kuCombatAgainstAIEvent))
        rxNeighbours.StopCurrentReaction(GetOwnerGuid(), false);
}

void Kovo_Project_Brain::SetOwnerPhysicsObjectType(int iType)
{
    Kovo_Brain::SetOwnerPhysicsObjectType(iType);
    // Read after the base call. The type is remembered only while a behaviour has pushed one; -1
    // means there is nothing for PostLoadInitialise to put back.
    m_iPendingPhysicsObjectType = GetNumPushedPhysicsObjectTypes() != 0 ? iType : -1;
}

void Kovo_Project_Brain::PostLoadInitialise()
{
    // The physics type the record kept goes back on the owner while a
    // behaviour still holds a changed type.
    if (m_iPendingPhysicsObjectType != -1 && GetNumPushedPhysicsObjectTypes() != 0)
    {
        SetOwnerPhysicsObjectType(m_iPendingPhysicsObjectType);
        // The call above writes the pending type again, so this clearing has to come after it.
        m_iPendingPhysicsObjectType = -1;
    }
    Kovo_Brain::PostLoadInitialise();
    if (m_pxKnowledge)
        m_pxKnowledge->PostLoadInitialise();
    if (m_pxCoverPeek)
        m_pxCoverPeek->PlacePeekInStart();
    // The squad's alerted flag is mirrored into its members' brains.
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    // The flag is only ever raised here, not lowered. Its effect is that UpdateAlertState settles
    // on kuAlertWasAlerted where it would otherwise give kuAlertPassive.
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    if (pxSquad && (pxSquad->GetFlags() & ZT_ServerEntity_Squad::kuFlagMirrorToBrain) != 0)
        m_bWasAlerted = true;
}

void Kovo_Project_Brain::CreateInitialBehaviours()
{
    // The static behaviours first: the initial tree activates as it is
    // pushed, and its actions drive the movement and the weapon behaviours.
    CreateStaticBehaviours();
    Kovo_Brain::CreateInitialBehaviours();
}

void Kovo_Project_Brain::OnActivate()
{
    // A brain that arrives with a tree (a saved record) makes no initial
    // behaviours: its static ones come here, before the base activation
    // activates the tree, whose actions drive them.
    if (!IsActive() && GetTopBehaviour())
        CreateStaticBehaviours();
    Kovo_Brain::OnActivate();
    AddToSquad();
    // Fills only the slots that are still empty, so it does nothing where the base activation or
    // the lines above already made the behaviours. The loop after it is for a brain activated
    // again: OnDeactivate leaves its static behaviours in their slots, inactive.
    CreateStaticBehaviours();
    for (Kovo_Behaviour* pxStatic : m_apxStatic)
        if (pxStatic && !pxStatic->IsActive())
            pxStatic->DoActivate();
}

void Kovo_Project_Brain::ResumeAfterLoad()
{
    // The static behaviours are in no record: the read brain's come new,
    // and the resumed tree's actions drive them from its next update.
    bool const bWasActive = IsActive();
    // Each update leaves the actor's aim and movement direction the brain's
    // own, to the bit: a read brain turns on from them as they were read (a
    // running brain keeps its own).
    ZT_ServerEntity_Actor const* const pxActor = bWasActive ? nullptr : ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    if (pxActor)
    {
        using Kovo_Project_Brain_Local::AsDirection;
        AsDirection(pxActor->GetAimDirection(0), m_xAimDirection);
        // The look its behaviours last asked for, which the aim had not
        // taken up yet (a brain of an older record looks along its aim).
        m_xLookDirection = m_xReadLook.bRead ? m_xReadLook.xLook : m_xAimDirection;
        AsDirection(pxActor->GetMovementDirection(), m_xMovementDirection);
        m_xDesiredMovementDirection = m_xMovementDirection;
    }
    // The read values serve one resume. Clearing them here keeps a later ResumeAfterLoad from
    // applying an old look or phase; the phase is copied first because it is still needed after
    // the base call.
    m_xReadLook = ReadLook();
    ReadKnowledgePhase const xKnowledgePhase = m_xReadKnowledgePhase;
    m_xReadKnowledgePhase = ReadKnowledgePhase();
    // The slot is taken as the knowledge update registers.
    m_xReadKnowledgePhase.iSlot = xKnowledgePhase.iSlot;
    // The base call is where registration can take the held slot, through RegisterCallbacks, so
    // the slot is set before it and released after it. Releasing earlier would let another brain
    // have it, and the knowledge updates would fall on other frames than before the save.
    Kovo_Brain::ResumeAfterLoad();
    ReleaseReadKnowledgeSlot();
    // A brain that was already running keeps its own phases and behaviours, and one that did not
    // become active has nothing to restore yet. The rest is for a brain that became active in this
    // call.
    if (bWasActive || !IsActive())
        return;
    // The knowledge record keeps none: the best knowledge is found again
    // in the senses' stores, which the checkpoint brought back. Found again,
    // it is no new best: the update it asks for would move the brain's
    // behaviour updates off the saved ones' frames, so the read phase stands.
    if (m_pxKnowledge)
    {
        float fSinceLast = 0.0f;
        bool bRequested = false;
        bool const bPhase = GetBehaviourUpdatePhase(fSinceLast, bRequested);
        m_pxKnowledge->PostLoadInitialise();
        if (bPhase)
            SetBehaviourUpdatePhase(fSinceLast, bRequested);
    }
    // The knowledge updates run on the saved brain's frames too.
    if (xKnowledgePhase.bRead && m_iKnowledgeHandle != -1)
        if (Kovo_Scheduler* pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
            pxScheduler->SetPhase(m_iKnowledgeHandle, xKnowledgePhase.fSinceLast, xKnowledgePhase.bRequested);
    CreateStaticBehaviours();
    for (Kovo_Behaviour* pxStatic : m_apxStatic)
        if (pxStatic && !pxStatic->IsActive())
            pxStatic->DoActivate();
    TakeReadGeneratorState(true);
}

void Kovo_Project_Brain::OnDeactivate()
{
    // The static behaviours are deactivated here but not destroyed, so OnActivate can start the
    // same objects again. Only Shutdown and the destructor destroy them.
    Kovo_Brain::OnDeactivate();
    ForgetSniperWarnings();
    RemoveFromSquad();
    Kovo_Project_BrainNeighbours::Get().StopCurrentReaction(GetOwnerGuid(), false);
    m_pxReactionMap->ClearCurrentReactions();
    for (Kovo_Behaviour* pxStatic : m_apxStatic)
        if (pxStatic && pxStatic->IsActive())
            pxStatic->DoDeactivate();
    m_pxCoverPeek->Reset();
}

void Kovo_Project_Brain::KnowledgeUpdateCallback(void* pBrain, float fTimeStep)
{
    // The cast is right because RegisterCallbacks registers this as a Kovo_Project_Brain pointer.
    // Registering a pointer to the base class instead would make the round trip through void*
    // invalid.
    static_cast<Kovo_Project_Brain*>(pBrain)->UpdateKnowledge(fTimeStep);
}

float Kovo_Project_Brain::GetBehaviourUpdatePeriod() const
{
    bool bPlayer = false;
    // IsActor fills bPlayer, so it has to stand to the left of the test. A player's brain gets
    // period 0, any other owner the fixed period.
    return ZT_Knowledge_Neighbours::Get().IsActor(GetOwnerGuid(), bPlayer) && bPlayer ? 0.0f : kfBehaviourUpdatePeriod;
}

void Kovo_Project_Brain::RegisterCallbacks()
{
    Kovo_Brain::RegisterCallbacks();
    // A valid handle means the brain is already registered, so a repeated call cannot add a second
    // callback. Without a scheduler the handle stays -1, and the other methods take that as not
    // registered.
    if (m_iKnowledgeHandle != -1)
        return;
    Kovo_Scheduler* pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler();
    if (!pxScheduler)
        return;
    // A read brain resuming takes its saved slot again.
    m_iKnowledgeHandle = pxScheduler->RegisterRestored(&KnowledgeUpdateCallback, this, kfKnowledgeUpdatePeriod, m_xReadKnowledgePhase.iSlot);
}

int Kovo_Project_Brain::GetKnowledgeUpdateSlot() const
{
    Kovo_Scheduler const* pxScheduler = m_iKnowledgeHandle != -1 ? Kovo_System::GetKnowledgeUpdateScheduler() : nullptr;
    return pxScheduler ? pxScheduler->GetSlot(m_iKnowledgeHandle) : -1;
}

// Called both after a resume and from the destructor, so a brain that is destroyed before it ever
// resumed does not keep its slot reserved. The -1 marks that none is held any more.
void Kovo_Project_Brain::ReleaseReadKnowledgeSlot()
{
    if (Kovo_Scheduler* pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
        pxScheduler->ReleaseHeldSlot(m_xReadKnowledgePhase.iSlot);
    m_xReadKnowledgePhase.iSlot = -1;
}

void Kovo_Project_Brain::UnregisterCallbacks()
{
    if (m_iKnowledgeHandle != -1)
    {
        if (Kovo_Scheduler* pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
            pxScheduler->Unregister(m_iKnowledgeHandle);
        // Cleared even when the scheduler is gone, so that the next RegisterCallbacks is not
        // stopped by a stale handle.
        m_iKnowledgeHandle = -1;
    }
    Kovo_Brain::UnregisterCallbacks();
}

bool Kovo_Project_Brain::GetKnowledgeUpdatePhase(float& rfSinceLast, bool& rbRequested) const
{
    Kovo_Scheduler const* pxScheduler = m_iKnowledgeHandle != -1 ? Kovo_System::GetKnowledgeUpdateScheduler() : nullptr;
    return pxScheduler && pxScheduler->GetPhase(m_iKnowledgeHandle, rfSinceLast, rbRequested);
}

void Kovo_Project_Brain::RequestKnowledgeUpdate()
{
    if (m_iKnowledgeHandle == -1)
        return;
    if (Kovo_Scheduler* pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler())
        pxScheduler->RequestUpdate(m_iKnowledgeHandle);
}

// ---- Updates ---------------------------------------------------------------------------

void Kovo_Project_Brain::ThreadedUpdate(float fTimeStep)
{
    if (!IsActive() || IsPaused())
        return;
    if (m_pxKnowledge)
        m_pxKnowledge->PerFrameUpdate(fTimeStep);
    // The knowledge comes first because the alert state is drawn from it, and the alert state
    // comes before the behaviours so that they act on this update's level. The aim is applied
    // last, when the look and movement requests are in.
    UpdateAlertState();
    for (Kovo_Behaviour* pxStatic : m_apxStatic)
        if (pxStatic && !pxStatic->IsPaused())
            pxStatic->DoThreadedUpdate(fTimeStep);
    Kovo_Brain::ThreadedUpdate(fTimeStep);
    // The behaviours' look and movement requests of this update, applied to
    // an AI actor (a player's actor aims by its camera).
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(GetOwnerGuid());
    // The actor must still have this brain as its own. Otherwise a brain that has been replaced
    // would steer an actor that now belongs to another.
    if (pxActor && !pxActor->IsPlayer() && pxActor->GetProjectBrain() == this)
        UpdateActorAim(*pxActor, fTimeStep);
}

bool Kovo_Project_Brain::OwnerAllowsBehaviourUpdates() const
{
    // Updates are allowed unless the owner says otherwise, so a brain without an owner interface
    // is not held back.
    bool bCan = true;
    if (Kovo_Brain_OwnerInterface const* const pxOwner = GetOwnerInterface())
        pxOwner->CanUpdateBehaviours(bCan);
    return bCan;
}

void Kovo_Project_Brain::DoPerFrameUpdate(float fTimeStep)
{
    if (!IsActive() || IsPaused())
        return;
    // Despite its name the flag gathers over several frames: it is set on any frame with a shot
    // and cleared only at the end of UpdateKnowledge, so a shot fired between two knowledge
    // updates is not missed.
    if (Kovo_Project_BrainNeighbours::Get().HasEquipmentFired(GetOwnerGuid()))
        m_bFiredThisFrame = true;
    // The static behaviours' requests and the tree's rank against this
    // frame's only.
    m_uLookContextPriority = GetLookContext();
    BeginFrameContexts();
    m_uVelocityContext = 0;
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(GetOwnerGuid());
    m_bLookOverride = pxRecord && (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagLookOverride);
    // An owner going away (destroyed, or a client half it waits for) keeps
    // its brain still: no behaviours, checks or events this frame.
    if (!OwnerAllowsBehaviourUpdates())
        return;
    // What the movement's traversal asked of the actor on the worker.
    if (ZT_Behaviour_Movement* const pxMovement = GetMovementBehaviour())
        pxMovement->ApplyTraverserRequests();
    UpdateCollisionAvoider(fTimeStep);
    // This return skips all that follows, the reaction checks and the delayed visual event
    // included. Both are kept as pending flags, so they are dealt with on the first frame after
    // the flinch.
    if (Kovo_Project_BrainNeighbours::Get().IsFlinching(GetOwnerGuid()))
    {
        // A flinching actor only keeps moving, and ends any burst it fires.
        if (ZT_Behaviour_Movement* const pxFlinchMovement = GetMovementBehaviour())
            pxFlinchMovement->DoPerFrameUpdate(fTimeStep);
        if (ZT_Behaviour_BTA_FireWeapon* const pxFire = GetFireWeaponBehaviour())
            pxFire->RequestEndUse();
        return;
    }
    for (Kovo_Behaviour* pxStatic : m_apxStatic)
        if (pxStatic && !pxStatic->IsPaused())
            pxStatic->DoPerFrameUpdate(fTimeStep);
    RunTopTreePerFrame(fTimeStep);
    m_pxReactionMap->PerFrameUpdate();
    if (!Kovo_Project_BrainNeighbours::Get().IsIncapacitated(GetOwnerGuid()))
    {
        CheckCombatAgainstOtherAI();
        CheckCloseCombatReaction();
        // While the owner is incapacitated the threat stays pending. Once tried it is cleared
        // whether or not the forced reaction was accepted, so one threat gives one attempt.
        if (m_bVehicleThreatPending)
        {
            TriggerAIReaction(kuVehicleThreatReaction, true);
            m_bVehicleThreatPending = false;
        }
        CheckRadio();
        CheckArtillery();
    }
    // Stands outside the incapacitated test, so the event also falls due for such an owner. If the
    // owner is in combat by then the event is discarded, not postponed; either way the flag is
    // cleared and a new one can be registered.
    if (m_bDelayedVisualEvent && Tolva_Timers::GetLocalScaledTime() >= m_fDelayedVisualDue)
    {
        Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
        if (!rxNeighbours.IsInCombat(GetOwnerGuid()))
            rxNeighbours.RegisterDelayedVisualEvent(
                GetOwnerGuid(), m_uDelayedVisualTarget,
                Tolva_Vector_3(m_afDelayedVisualPosition[0], m_afDelayedVisualPosition[1], m_afDelayedVisualPosition[2]));
        m_bDelayedVisualEvent = false;
    }
}

void Kovo_Project_Brain::UpdateBehaviours(float fTimeStep)
{
    if (!IsActive() || IsPaused())
        return;
    // Only movement is updated during a flinch. The trees stand still and a pending tree is not
    // applied until the flinch is over.
    if (Kovo_Project_BrainNeighbours::Get().IsFlinching(GetOwnerGuid()))
    {
        if (ZT_Behaviour_Movement* const pxMovement = GetMovementBehaviour())
            pxMovement->DoUpdate(fTimeStep);
        return;
    }
    if (!OwnerAllowsBehaviourUpdates())
        return;
    for (Kovo_Behaviour* pxStatic : m_apxStatic)
        if (pxStatic && !pxStatic->IsPaused())
            pxStatic->DoUpdate(fTimeStep);
    Kovo_Brain::UpdateBehaviours(fTimeStep);
    // Applied after the behaviours have updated, because it may pop and destroy the top tree,
    // which must not happen while that tree is still in its own update.
    ApplyPendingTree();
}

// Holds one request: a newer one replaces an older one not yet applied, and hash 0 withdraws it.
// With bPause the current tree is kept, paused beneath the new one; without it the current tree is
// removed first.
void Kovo_Project_Brain::SetPendingTree(unsigned int uTreeHash, bool bPause)
{
    m_uPendingTree = uTreeHash;
    m_bPendingPause = bPause;
}

void Kovo_Project_Brain::ApplyPendingTree()
{
    if (m_uPendingTree == 0)
        return;
    Kovo_Behaviour* pxTop = GetTopBehaviour();
    // While the override tree is on top the request waits. It is not dropped, and is tried again
    // after each behaviour update.
    if (pxTop && m_uTreeOverride != 0 && pxTop->GetBTHashID() == m_uTreeOverride)
        return;
    bool bMadeRoom = !pxTop;
    if (pxTop && !m_bPendingPause)
    {
        // A top tree that cannot end yet is only asked to terminate. The hash stays pending, so a
        // later update finds the tree ready and swaps it. An incapacitated owner does not wait:
        // its tree is popped at once.
        if (pxTop->DoCanBeTerminated() || Kovo_Project_BrainNeighbours::Get().IsIncapacitated(GetOwnerGuid()))
        {
            PopDeactivateAndDestroyTopBehaviour();
            bMadeRoom = true;
        }
        else
            pxTop->DoRequestTerminate();
    }
    else if (pxTop)
        // Pushing pauses the top; only a top that may be paused gives way.
        bMadeRoom = pxTop->DoCanBePaused();
    // The push is tried only when room was made. If it fails after the old tree was popped, the
    // request stays pending and the next attempt starts from whatever is then on top.
    if (bMadeRoom && CreateAndPushBehaviourTree(m_uPendingTree, true))
    {
        m_uPendingTree = 0;
        m_bPendingPause = false;
        return;
    }
    m_uLastPendingTree = m_uPendingTree;
}

void Kovo_Project_Brain::UpdateKnowledge(float fTimeStep)
{
    Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    if (m_pxKnowledge)
        m_pxKnowledge->Update(fTimeStep);
    unsigned int const uTarget = GetAlertTarget();
    Kovo_Project_BrainNeighbours::LKPFacts xRecord;
    // While the propagating timer runs the known state is held back, which is what delays an
    // observer's knowledge behind the record's. The facts are fetched last, so the cheaper
    // refusals come first and xRecord is filled whenever the block is entered.
    if (!rxNeighbours.HasPropagatingTimer(uOwner) && rxNeighbours.CanLearn(uOwner) && uTarget != 999 &&
        rxNeighbours.GetLKPFacts(uTarget, uOwner, xRecord))
    {
        unsigned int const uKnown = GetKnownLKPState(uTarget);
        unsigned int const uState = xRecord.uState;
        Kovo_Project_BrainNeighbours::CombatFacts xFacts;
        rxNeighbours.GetCombatFacts(uOwner, uTarget, xFacts);
        bool const bSniper = xFacts.uEnemyType == 1;
        // A record above the known state is taken at once: known 3 with record 4 becomes 4. For
        // enemy type 1 that already knows something, a drop counts too: known 4 with record 2
        // becomes 2. Other types need the evidence asked for in the last branch before they follow
        // a drop.
        if ((uState > uKnown && !(uKnown == 2 && uState == 1)) || (uKnown != 0 && uKnown != uState && bSniper))
            SetKnownLKPState(uTarget, uState);
        else if (rxNeighbours.IsInCombat(uOwner))
            PerformPropagation();
        else
        {
            rxNeighbours.PropagateHearing(uOwner);
            // Cleared only on this path, out of combat. During a fight the flag stays up after the
            // first shot, so PerformPropagation goes on using the radius for shots.
            m_bShotFired = false;
            if (uKnown != uState)
            {
                bool const bSaw = xRecord.bSawSinceLastSighting;
                // A record at 2 with no escalation running lets any due sound serve as evidence,
                // footsteps included. With known 4 and record 2 a footstep lowers it to 2; with
                // known 4 and record 1 it takes a sound the target would have to hide from.
                bool const bAnySound = uState == 2 && !xRecord.bEscalationRunning;
                if (bSaw || rxNeighbours.IsAIActor(uTarget))
                    SetKnownLKPState(uTarget, uState);
                else if ((uState == 1 || uState == 3 || bAnySound) && uKnown != 2 &&
                         rxNeighbours.HasDueSoundFrom(uOwner, uTarget, bAnySound))
                    SetKnownLKPState(uTarget, uState);
            }
        }
    }
    m_bFiredThisFrame = false;
}

void Kovo_Project_Brain::PerformPropagation()
{
    Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    // The knowledge system's own best target is used here, not GetAlertTarget. An observer that is
    // alerted only through its squad's threat therefore spreads nothing.
    unsigned int const uBest = m_pxKnowledge ? m_pxKnowledge->GetBestGuid() : 999u;
    if (uBest == 999)
        return;
    Kovo_Project_BrainNeighbours::CombatFacts xFacts;
    rxNeighbours.GetCombatFacts(uOwner, uBest, xFacts);
    // A sniper's rifle gives it away only once it has fired.
    if (xFacts.uEnemyType == 1 && xFacts.bHoldsCategory2Weapon && !m_bShotFired)
        return;
    rxNeighbours.PropagateVisionRadial(uOwner, uBest, GetPropagationRadiusSq(m_bShotFired));
}

void Kovo_Project_Brain::RegisterShotFired()
{
    Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uTarget = GetAlertTarget();
    Kovo_Project_BrainNeighbours::CombatFacts xFacts;
    // Only enemy type 1 with a category 2 weapon spreads its vision on the shot and uses up a
    // miss. The flag below is set for any shooter, as it also widens the radius in
    // PerformPropagation.
    if (uTarget != 999 && rxNeighbours.GetCombatFacts(uOwner, uTarget, xFacts) && xFacts.uEnemyType == 1 &&
        xFacts.bHoldsCategory2Weapon)
    {
        rxNeighbours.PropagateVisionAfterShot(uOwner, uTarget);
        DecrementNumCurrentMisses();
    }
    m_bShotFired = true;
}

void Kovo_Project_Brain::DecrementNumCurrentMisses()
{
    // The count is unsigned, so going below zero would wrap to a huge number of misses. At 0 it
    // stays there until UpdateDifficultySettings refills it.
    if (m_uCurrentMisses > 0)
        --m_uCurrentMisses;
}

// ---- Alert state and known last-known-position states ---------------------------------

unsigned int Kovo_Project_Brain::GetAlertTarget() const
{
    // The squad's threat comes before the brain's own best guid, so members of one squad look at
    // the same target. The result can be 999, and callers test for it.
    unsigned int const uThreat = Kovo_Project_BrainNeighbours::Get().GetSquadBestThreat(GetOwnerGuid());
    if (uThreat != 999)
        return uThreat;
    return m_pxKnowledge ? m_pxKnowledge->GetBestGuid() : 999u;
}

void Kovo_Project_Brain::UpdateAlertState()
{
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uTarget = GetAlertTarget();
    unsigned int uPredicted = 0;
    unsigned int uState = kuAlertPassive;
    // The order of the branches is their rank. Any one of a known state, a nonzero predicted state
    // or a running propagating timer means alerted. The sticky flag outranks suspicion, so a brain
    // with it does not drop to suspicious, and m_bWasAlerted, which nothing here clears, keeps a
    // once alerted brain from going back to passive.
    if ((uTarget != 999 && GetKnownLKPState(uTarget) != 0) ||
        (uTarget != 999 && rxNeighbours.GetPredictedValidationState(uTarget, uOwner, uPredicted) && uPredicted != 0) ||
        rxNeighbours.HasPropagatingTimer(uOwner))
    {
        uState = kuAlertAlerted;
        m_bWasAlerted = true;
    }
    else if (m_bStickyAlert)
        uState = kuAlertWasAlerted;
    else if (rxNeighbours.HasStartedInvestigation(uOwner) || rxNeighbours.HasAcquiringTimer(uOwner))
        uState = kuAlertSuspicious;
    else if (m_bWasAlerted)
        uState = kuAlertWasAlerted;
    if (uState != m_uAlertState && m_pxKnowledge)
        m_pxKnowledge->Update(Tolva_Timers::GetGameTime());
    m_uAlertState = uState;
    // The flag stands for a present alert only. kuAlertWasAlerted clears it, although the state
    // itself is not passive.
    if (uState == kuAlertSuspicious || uState == kuAlertAlerted)
        m_ucBrainFlags |= kucFlagAlert;
    else
        m_ucBrainFlags &= static_cast<unsigned char>(~kucFlagAlert);
}

unsigned int Kovo_Project_Brain::GetAnimAlertState() const
{
    // A passenger shows the alert state of its vehicle, so the animation can differ from
    // m_uAlertState. Code that needs the brain's own level must not read it from here.
    unsigned int uVehicleState = 0;
    if (Kovo_Project_BrainNeighbours::Get().GetPassengerVehicleAlertState(GetOwnerGuid(), uVehicleState))
        return uVehicleState;
    return m_uAlertState;
}

unsigned int Kovo_Project_Brain::GetKnownLKPState(unsigned int uGuid) const
{
    // Combat against another AI keeps no last-known-position record.
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    // The answer is a fixed 4 and hides whatever the map holds for that guid. State 4 is also what
    // ShouldReactToCloseCombat needs to treat an enemy as close.
    if (uGuid != 999 && rxNeighbours.IsAIActor(uGuid))
        return 4;
    if (uGuid == 999 && ZT_Knowledge_Neighbours::Get().GetNumPlayers() > 1 && rxNeighbours.CouldSeeTrackedPlayer(GetOwnerGuid()))
        return 4;
    // Uses find because the indexing operator would insert an entry. A guid never stored reads as
    // 0, the same as one stored with state 0.
    auto const it = m_xKnownLKPStates.find(uGuid);
    return it != m_xKnownLKPStates.end() ? it->second : 0u;
}

void Kovo_Project_Brain::SetKnownLKPState(unsigned int uGuid, unsigned int uState)
{
    if (uGuid == 999)
        return;
    m_xKnownLKPStates[uGuid] = uState;
    // States other than 0 and 2 mean the target is really known, so the running reaction is
    // stopped and the investigation is ended as failed. This also happens when the same state is
    // set again.
    if (uState != 0 && uState != 2)
    {
        Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
        rxNeighbours.StopCurrentReaction(GetOwnerGuid(), true);
        rxNeighbours.InvestigationFailed(GetOwnerGuid());
    }
}

// ---- Messages and reactions -------------------------------------------------------------

bool Kovo_Project_Brain::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Kovo_Project_Brain_Local;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // Missing data counts as size 0, so the size tests in the cases below also keep them from
    // reading a null pointer.
    unsigned int const uSize = pucData ? pxMessage->uDataSize : 0u;
    switch (pxMessage->usMsgID)
    {
    case kuMessageTopTree:
        if (Kovo_Behaviour* pxTop = GetTopBehaviour())
            pxTop->DoHandleMessage(pxMessage);
        return true;
    case kuMessageDamage:
    {
        // Word 0: the kind (0 a hit); word 1: the attacker.
        unsigned int auWords[2] = {1, 999};
        if (uSize < sizeof(auWords))
            return false;
        // The words are copied out because the payload is a plain byte buffer with no promised
        // alignment. The same is done for the reaction hash further down.
        std::memcpy(auWords, pucData, sizeof(auWords));
        // Other kinds leave the switch and go on to the knowledge system and then the base brain.
        // A hit ends here, reported as handled even when the owner does not accept it.
        if (auWords[0] != 0)
            break;
        Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
        if (rxNeighbours.AcceptsDamageMessage(GetOwnerGuid()))
        {
            unsigned int const uAttacker = m_pxKnowledge ? m_pxKnowledge->GetResolvedGuid(auWords[1]) : auWords[1];
            rxNeighbours.MarkAcquired(uAttacker, GetOwnerGuid());
        }
        return true;
    }
    case kusMessageHandledQuietly:
        return true;
    case kuMessageTriggerAIReaction:
    {
        unsigned int uReaction = 0;
        // At least 5 bytes are needed, the 4 of the hash and the force byte. QueueTriggerReaction
        // sends 8, and the padding is not read.
        if (uSize < sizeof(uReaction) + 1)
            return false;
        std::memcpy(&uReaction, pucData, sizeof(uReaction));
        TriggerAIReaction(uReaction, pucData[sizeof(uReaction)] != 0);
        return true;
    }
    case kuMessageKnowledgeOverride:
        if (uSize < 1)
            return false;
        if (m_pxKnowledge)
        {
            if (pucData[0])
                m_pxKnowledge->SetKnowledgeOverrides(kuKnowledgeOverride);
            else
                m_pxKnowledge->ClearKnowledgeOverrides();
        }
        return true;
    default:
        break;
    }
    if (m_pxKnowledge && m_pxKnowledge->HandleMessage(pxMessage))
        return true;
    // The base brain is asked first and the result kept, so the message that counts as handled
    // still reaches it before the answer is forced to true.
    bool const bHandled = Kovo_Brain::HandleMessage(pxMessage);
    return bHandled || pxMessage->usMsgID == kusMessageCountsHandled;
}

bool Kovo_Project_Brain::TriggerAIReaction(unsigned int uReaction, bool bForce)
{
    Kovo_Project_BrainNeighbours& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    // The block test comes first and applies to forced reactions too. The patrol is saved and the
    // knowledge update requested only once the reaction was accepted, so a refused one leaves the
    // brain as it was.
    if (rxNeighbours.IsReactionBlocked(GetOwnerGuid()) || !rxNeighbours.TriggerAIReaction(GetOwnerGuid(), uReaction, bForce))
        return false;
    // A patrol the reaction interrupts keeps its place for its next activation.
    Kovo_Behaviour* const pxTop = GetTopBehaviour();
    if (Kovo_Behaviour* const pxPatrol = pxTop ? Kovo_Behaviour::GetChildWithType(pxTop, ZT_Behaviour_BTA_LocationPatrol::kuTypeID, true) : nullptr)
        static_cast<ZT_Behaviour_BTA_LocationPatrol*>(pxPatrol)->SaveLastPatrolIfAble();
    RequestKnowledgeUpdate();
    return true;
}

bool Kovo_Project_Brain::CanOverrideReaction(unsigned int uCurrentID, unsigned int uCurrentPriority, unsigned int uNextID,
                                             unsigned int uNextPriority, bool bForce, int iThreatValidationState)
{
    // A lower number is the stronger priority. With the current one at 3, a next one at 2 takes
    // over, another 3 only when forced, and a 4 not even then, unless the rule below lets it
    // through.
    if (uNextPriority < uCurrentPriority || (uNextPriority == uCurrentPriority && bForce))
        return true;
    // One reaction may displace two particular others whatever the priorities, as long as the
    // threat validation state is below 3; at 3 it is refused like any other.
    return uNextID == 0xAC16D01Bu && (uCurrentID == 0xCC3F363Du || uCurrentID == 0xA04866E9u) && iThreatValidationState < 3;
}

void Kovo_Project_Brain::OverrideAIHearing(unsigned int uHash)
{
    if (!m_pxKnowledge)
        return;
    if (uHash)
        m_pxKnowledge->SetKnowledgeOverrides(uHash);
    else
        m_pxKnowledge->ClearKnowledgeOverrides();
}

bool Kovo_Project_Brain::TriggerReaction(unsigned int uEvent) { return QueueTriggerReaction(GetOwnerGuid(), uEvent); }

bool Kovo_Project_Brain::QueueTriggerReaction(unsigned int uGuid, unsigned int uEvent)
{
    // u32 event, u8 force (clear), padding: the queued kind's 8 bytes.
    unsigned char* const pucPayload = static_cast<unsigned char*>(::operator new(8, std::nothrow));
    if (!pucPayload)
        return false;
    std::memset(pucPayload, 0, 8);
    std::memcpy(pucPayload, &uEvent, sizeof(uEvent));
    return Kovo_Brain_StorageSystem::QueueMessage(kuMessageTriggerAIReaction, uGuid, uGuid, 0u, false, pucPayload);
}

bool Kovo_Project_Brain::QueueRousingReaction(unsigned int uGuid, unsigned int uInvestigator, unsigned int uEvent, unsigned int uTargetGuid)
{
    unsigned char* const pucPayload = static_cast<unsigned char*>(::operator new(8, std::nothrow));
    if (!pucPayload)
        return false;
    std::memset(pucPayload, 0, 8);
    std::memcpy(pucPayload, &uEvent, sizeof(uEvent));
    return Kovo_Brain_StorageSystem::QueueMessage(kuMessageTriggerAIReaction, uGuid, uInvestigator, uTargetGuid, true, pucPayload);
}

bool Kovo_Project_Brain::ShouldReactToCloseCombat(Kovo_Project_BrainNeighbours::CombatFacts const& rxFacts, unsigned int uKnownState,
                                                   bool bPropagating)
{
    // Without a sighting there is no position to measure from, so this comes before the distance.
    // An old sighting is accepted only while the observer is still propagating.
    if (!rxFacts.bSighting || (!bPropagating && !rxFacts.bRecentSighting) || rxFacts.bClientBlocks)
        return false;
    float const fX = rxFacts.afSightingPosition[0] - rxFacts.afOwnPosition[0];
    float const fY = rxFacts.afSightingPosition[1] - rxFacts.afOwnPosition[1];
    float const fZ = rxFacts.afSightingPosition[2] - rxFacts.afOwnPosition[2];
    // Needs known state 4 as well as the distance. An enemy of type 1 at 20 units has 400 against
    // 625 and is close, at 30 it has 900 and is not. For most others 30 units is within 1225, and
    // 40 units (1600) only with a category 5 item, whose limit is 2500.
    bool const bClose = fX * fX + fY * fY + fZ * fZ <= GetCloseCombatDistanceSq(rxFacts.uEnemyType, rxFacts.bHasCategory5Item) &&
                        uKnownState == 4;
    bool bReact = false;
    if (rxFacts.uEnemyType == 1)
        bReact = (bClose && !rxFacts.bTargetInSlot7Range && !bPropagating) || (!bClose && bPropagating);
    else
        bReact = (bClose && rxFacts.bCanFireAtTarget) || bPropagating;
    // An artillery spotter busy calling its strike does not react.
    if (rxFacts.uEnemyType == 14 && rxFacts.bArtilleryActionBusy)
        return false;
    return bReact;
}

void Kovo_Project_Brain::CheckCloseCombatReaction()
{
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uTarget = GetAlertTarget();
    Kovo_Project_BrainNeighbours::CombatFacts xFacts;
    if (uTarget == 999 || !rxNeighbours.GetCombatFacts(uOwner, uTarget, xFacts))
        return;
    // The running test keeps the event from being queued again on each frame for as long as its
    // reaction lasts.
    if (ShouldReactToCloseCombat(xFacts, GetKnownLKPState(uTarget), rxNeighbours.HasPropagatingTimer(uOwner)) &&
        !rxNeighbours.IsRunningReactionOfEvent(uOwner, kuCloseCombatEvent))
        TriggerReaction(kuCloseCombatEvent);
}

// Only stores the threat; DoPerFrameUpdate acts on it. A later call replaces all the values, and
// one with bPending false withdraws a threat not yet dealt with.
void Kovo_Project_Brain::SetVehicleThreat(unsigned int uVehicle, unsigned int uDriver, Tolva_Vector_3 const& rxAt, float fDistance,
                                          bool bPending)
{
    m_auVehicleThreat[0] = uVehicle;
    m_auVehicleThreat[1] = uDriver;
    m_afVehicleThreatPosition[0] = rxAt.x;
    m_afVehicleThreatPosition[1] = rxAt.y;
    m_afVehicleThreatPosition[2] = rxAt.z;
    m_fVehicleThreatDistance = fDistance;
    m_bVehicleThreatPending = bPending;
}

void Kovo_Project_Brain::CheckRadio()
{
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uTarget = GetAlertTarget();
    Kovo_Project_BrainNeighbours::CombatFacts xFacts;
    // The target test must come first, and the facts must be filled before the enemy type is read.
    // Only type 13 that is in combat, not propagating and free of a running reaction goes on to
    // the blueprint and tower lookups.
    if (uTarget == 999 || !rxNeighbours.GetCombatFacts(uOwner, uTarget, xFacts) || xFacts.uEnemyType != 13 ||
        !rxNeighbours.IsInCombat(uOwner) || rxNeighbours.HasPropagatingTimer(uOwner) || xFacts.bReactionRunning ||
        xFacts.bDressingAnimation)
        return;
    unsigned int uMinimum = 4;
    float fWindow = 5.0f;
    if (Tolva_Blueprint const* pxRadio = Tolva_Blueprint_System::GetBlueprintByHashID(0x2CA1C98Au, 0xD95E2362u))
    {
        uMinimum = static_cast<unsigned int>(pxRadio->GetParameterAsInt(0xA8852C75u, 4));
        fWindow = pxRadio->GetParameterAsFloat(0xF078CE3Eu, 5.0f);
    }
    // The sighting must be recent: with the default window of 5 seconds, one made 4 seconds ago
    // passes and one made 6 seconds ago does not.
    if (Tolva_Timers::GetLocalScaledTime() - xFacts.fLastSightingTime > fWindow)
        return;
    Tolva_Vector_3 const xOwn(xFacts.afOwnPosition[0], xFacts.afOwnPosition[1], xFacts.afOwnPosition[2]);
    Tolva_Vector_3 const xTarget(xFacts.afSightingPosition[0], xFacts.afSightingPosition[1], xFacts.afSightingPosition[2]);
    unsigned int uOperators = 0;
    bool bActive = false, bHoldsTarget = false;
    if (rxNeighbours.FindRelayTower(xOwn, xTarget, uOperators, bActive, bHoldsTarget) && uOperators >= uMinimum && bActive &&
        bHoldsTarget)
        TriggerReaction(kuRadioEvent);
}

void Kovo_Project_Brain::CheckArtillery()
{
    Kovo_Project_BrainNeighbours const& rxNeighbours = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uTarget = GetAlertTarget();
    Kovo_Project_BrainNeighbours::CombatFacts xFacts;
    if (uTarget == 999 || !rxNeighbours.GetCombatFacts(uOwner, uTarget, xFacts) || xFacts.uEnemyType != 14 ||
        !rxNeighbours.IsInCombat(uOwner) || rxNeighbours.HasPropagatingTimer(uOwner) || xFacts.bReactionRunning)
        return;
    // A strike needs validation state 0 or 7 and a timer that has run out. The timer belongs to
    // the project system and not to this brain, so one spotter's strike holds back the others as
    // well.
    if ((xFacts.uValidationState != 0 && xFacts.uValidationState != 7) || Kovo_Project_System::ArtilleryTimer() > 0.0f)
        return;
    float const* const pfAt = xFacts.afSightingPosition;
    float const fX = pfAt[0] - xFacts.afOwnPosition[0], fY = pfAt[1] - xFacts.afOwnPosition[1], fZ = pfAt[2] - xFacts.afOwnPosition[2];
    Tolva_Vector_3 const& rxShelled = Kovo_Project_System::LastShelledPosition();
    // The comparison is exact on purpose: it recognises the very sighting that was shelled last,
    // so the same position is not shelled twice. A new sighting a hair away counts as a new
    // target.
    bool const bShelledThere = rxShelled.x == pfAt[0] && rxShelled.y == pfAt[1] && rxShelled.z == pfAt[2];
    if (!IsWithinArtilleryRange(fX * fX + fY * fY + fZ * fZ) || bShelledThere || !xFacts.bAwareWithin10s || xFacts.bOwnIndoors ||
        xFacts.bTargetIndoors)
        return;
    TriggerReaction(kuArtilleryEvent);
}

bool Kovo_Project_Brain::IsThreatOnLedge(int iTraversalState)
{
    // States 4 and 6 to 12, as well as 0 and below, are not on a ledge. Everything from 13 up is,
    // so a new state added at the end of the list counts as one.
    return iTraversalState == 1 || iTraversalState == 2 || iTraversalState == 3 || iTraversalState == 5 || iTraversalState > 12;
}

float Kovo_Project_Brain::GetCloseCombatDistanceSq(unsigned int uEnemyType, bool bHasCategory5Item)
{
    // These are squares, to match the squared distance of the caller: 25 units for type 1, 15 for
    // type 4, otherwise 50 with a category 5 item and 35 without. The item makes no difference to
    // types 1 and 4.
    if (uEnemyType == 1)
        return 625.0f;
    if (uEnemyType == 4)
        return 225.0f;
    return bHasCategory5Item ? 2500.0f : 1225.0f;
}

// ---- Node factory ------------------------------------------------------------------------

unsigned int Kovo_Project_Brain::GetBehaviourSize(unsigned int uType) const
{
    // Size 0 means the type is not one of the game's, and the base brain is asked.
    // CreateBehaviourHere tries the two in the same order; they must agree, or an object could be
    // built in memory sized for another.
    if (unsigned int const uSize = ZT_BehaviourTypes::GetActorBehaviourSize(uType))
        return uSize;
    return Kovo_Brain::GetBehaviourSize(uType);
}

// Slot 0 is still empty while the static movement behaviour is being made, as
// CreateStaticBehaviours stores it only after creation. Any later request for one, from a tree for
// example, gets null.
Kovo_Behaviour* Kovo_Project_Brain::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    // One movement behaviour per brain.
    if (uType == ZT_BehaviourTypes::kuMovement && m_apxStatic[0])
        return nullptr;
    if (Kovo_Behaviour* pxGame = ZT_BehaviourTypes::CreateActorBehaviourHere(uType, *this, pMemory))
        return pxGame;
    return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
}

bool Kovo_Project_Brain::HoldsBehaviourType(unsigned int uType) const { return uType == ZT_BehaviourTypes::kuMovement; }

void* Kovo_Project_Brain::TakeHeldBehaviourStorage(unsigned int uType)
{
    using namespace Kovo_Project_Brain_Local;
    // There is one block, so a second request while it is in use gets null. It is allocated at the
    // first request and then kept for the brain's life, which spares an allocation when the
    // movement behaviour is made anew.
    if (!HoldsBehaviourType(uType) || m_bMovementStorageInUse)
        return nullptr;
    if (!m_pMovementStorage)
    {
        unsigned int const uSize = GetBehaviourSize(uType);
        if (uSize == 0)
            return nullptr;
        m_pMovementStorage = ::operator new(uSize, std::align_val_t(kuStorageAlignment), std::nothrow);
    }
    // A failed allocation leaves the block marked free, so the next request tries again.
    m_bMovementStorageInUse = m_pMovementStorage != nullptr;
    return m_pMovementStorage;
}

void Kovo_Project_Brain::GiveHeldBehaviourStorage(void* pStorage)
{
    // Storage that is not the held block is ignored. The memory is only marked free for the next
    // request and is not released.
    if (pStorage == m_pMovementStorage)
        m_bMovementStorageInUse = false;
}

bool Kovo_Project_Brain::DroppedWeapon()
{
    Kovo_Behaviour* const pxChange = GetChangeWeaponBehaviour();
    // The type is tested before the static_cast, because the slot is typed as a plain
    // Kovo_Behaviour. A missing or different behaviour answers false.
    return pxChange && pxChange->IsBaseOrDerivativeOf(ZT_Behaviour_BTA_ChangeWeapon::kuTypeID) &&
           static_cast<ZT_Behaviour_BTA_ChangeWeapon*>(pxChange)->DroppedWeapon();
}

void Kovo_Project_Brain::CreateStaticBehaviours()
{
    using namespace Kovo_Project_Brain_Local;
    for (unsigned int u = 0; u < kuNumStaticBehaviours; ++u)
    {
        // Filled slots are skipped, which makes the repeated calls from OnActivate,
        // ResumeAfterLoad and CreateInitialBehaviours harmless. A slot whose creation failed stays
        // null and is tried again at the next call, so users of the array test each pointer.
        if (m_apxStatic[u])
            continue;
        m_apxStatic[u] = CreateBehaviour(kauStaticTypes[u]);
        if (m_apxStatic[u])
            m_apxStatic[u]->DoActivate();
    }
}

ZT_Behaviour_BTA_FireWeapon* Kovo_Project_Brain::GetFireWeaponBehaviour() const
{
    // Null when the slot is empty or holds another class, so callers have to test the result, as
    // the flinch code in DoPerFrameUpdate does.
    return dynamic_cast<ZT_Behaviour_BTA_FireWeapon*>(GetAimingAndFiringBehaviour());
}
