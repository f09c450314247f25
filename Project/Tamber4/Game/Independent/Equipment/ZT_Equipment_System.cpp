/*
 * Runs the two hands of one owner: which inventory item each hand holds, which item is current,
 * and how one item is put away before the next is taken up. Callers mostly file requests, such as
 * a type hash, a usage input or an aiming state, and Update works them off through m_eUpdateMode,
 * whose four modes give the lead to one hand or one swap at a time. Server and client copies share
 * this code, and m_bServer, m_bMaster and m_bPlayer decide which copy chooses, sends or follows.
 * Questions about the owner and the world go through a replaceable Neighbours object. The items
 * belong to the inventory, so the pointers kept here have to be dropped through NotifyDeletion
 * before an item is deleted.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_BulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <climits>
#include <cmath>

namespace ZT_Equipment_System_Local
{
namespace
{
ZT_Equipment_Neighbours const s_xDefaultNeighbours;
// Shared by all systems at once, not kept per owner. SetNeighbours puts the default object back
// when it is given null, so Neighbours() can dereference this without a test.
ZT_Equipment_Neighbours const* s_pxNeighbours = &s_xDefaultNeighbours;

// Gives null both for no item and for an item without an active type. The helpers below turn
// either case into "no flag", "no component" or category 0, so a hand can be tested without
// checking first that it is filled.
ZT_ActiveType const* TypeOf(ZT_ActiveItem const* pxItem) { return pxItem ? pxItem->GetActiveType() : nullptr; }

// One shared bit is enough: a mask of 6 matches hand flags of 2. A caller that needs several flags
// together has to ask for each one separately.
bool HasHandFlag(ZT_ActiveItem const* pxItem, unsigned int uFlag)
{
    ZT_ActiveType const* pxType = TypeOf(pxItem);
    return pxType && (pxType->GetHandFlags() & uFlag) != 0;
}

bool HasComponent(ZT_ActiveItem const* pxItem, unsigned int uComponent)
{
    ZT_ActiveType const* pxType = TypeOf(pxItem);
    return pxType && pxType->HasComponent(uComponent);
}

unsigned int CategoryOf(ZT_ActiveItem const* pxItem)
{
    ZT_ActiveType const* pxType = TypeOf(pxItem);
    return pxType ? pxType->GetCategory() : 0u;
}

// kuNoSlot is let through on purpose beside slots 0 to 2: an item without a slot then resets the
// last-used record, while an item in any other slot, say 5, leaves the record as it was.
bool IsWeaponSlot(unsigned int uSlot) { return uSlot <= 2 || uSlot == ZT_Equipment_System::kuNoSlot; }

void StopArc(ZT_ActiveItem* pxItem)
{
    if (pxItem)
        pxItem->ForceArcStop();
}

// An empty hand does not count as exhausted. An item at quantity 0 whose item type is missing
// does, since nothing then marks it as infinite.
bool IsExhausted(ZT_ActiveItem const* pxItem)
{
    return pxItem && pxItem->GetQuantity() == 0 && !(pxItem->GetItemType() && pxItem->GetItemType()->IsInfiniteQuantity());
}

Tolva_Vector_3 Forward(Tolva_Quat const& xOrientation) { return xOrientation.Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f)); }

// How far the layer's current state has blended in: the weight of the blend
// that brings the state's controller in (its compound group's, else its best
// controller's), found in the animation's controller table by the ids the
// layer keeps. A state with no such controller, or one that came in without
// a blend, is fully in.
float StateBlendWeight(Tolva_Animation_Layer_Handler const& rxLayer)
{
    Tolva_Animation const* const pxAnimation = rxLayer.GetAnimation();
    if (!pxAnimation)
        return 1.0f;
    Tolva_Animation_ControllerData const& rxControllers = pxAnimation->GetControllerData();
    Tolva_Animation_Layer_PlaybackRecord const& rxPlayback = rxLayer.GetPlaybackRecord();
    Tolva_AnimationController const* pxState = nullptr;
    // Group id 0 means the state has no compound group. A group id that is set but not found in
    // the table also falls through to the best controller below.
    if (rxPlayback.m_uCompoundGroupID != 0)
        pxState = rxControllers.FindControllerGroup(rxPlayback.m_uCompoundGroupID);
    if (!pxState)
        pxState = rxControllers.FindControllerAnimation(rxPlayback.m_uBestControllerID);
    Tolva_AnimationBlend const* const pxBlend = pxState ? pxState->GetPreviousBlend() : nullptr;
    return pxBlend ? pxBlend->GetWeight() : 1.0f;
}
}  // namespace
}  // namespace ZT_Equipment_System_Local

// ---------------------------------------------------------------------------
// Neighbours.

bool ZT_Equipment_Neighbours::IsOwnerInTraversal(ZT_Equipment_System const& rxSystem) const
{
    if (rxSystem.GetServerOwner())
        return rxSystem.GetServerOwner()->IsInTraversal();
    // Without either owner the answer is false, so a system that has no owner is not held back
    // from swapping by OwnerCanSwapWeapons.
    return rxSystem.GetClientOwner() && rxSystem.GetClientOwner()->IsInTraversal();
}

bool ZT_Equipment_Neighbours::IsOwnerInTraversalType(ZT_Equipment_System const& rxSystem, unsigned int uType) const
{
    if (rxSystem.GetServerOwner())
        return rxSystem.GetServerOwner()->IsInTraversalType(static_cast<int>(uType));
    return rxSystem.GetClientOwner() && rxSystem.GetClientOwner()->IsInTraversalType(uType);
}

bool ZT_Equipment_Neighbours::IsOwnerIncapacitated(ZT_Equipment_System const& rxSystem) const
{
    // Answered from the client owner alone, so a system without one gets false, and TakeAim then
    // drops the aim of a reloading player with no exemption.
    return rxSystem.GetClientOwner() && rxSystem.GetClientOwner()->IsIncapacitated();
}

bool ZT_Equipment_Neighbours::OwnerIgnoresUnstow(ZT_Equipment_System const& rxSystem) const
{
    // Answered from the server owner alone. Where there is none this is false, and HandleAnimFlags
    // lets the draw flag take effect.
    return rxSystem.GetServerOwner() && rxSystem.GetServerOwner()->GetShouldIgnoreUnstowFlag();
}

float ZT_Equipment_Neighbours::OwnerHealth(ZT_Equipment_System const& rxSystem) const
{
    if (rxSystem.GetServerOwner())
        return rxSystem.GetServerOwner()->GetHealth();
    return rxSystem.GetClientOwner() ? rxSystem.GetClientOwner()->GetHealth() : 0.0f;
}

Tolva_Blueprint const* ZT_Equipment_Neighbours::OwnerBlueprint(ZT_Equipment_System const& rxSystem) const
{
    if (rxSystem.GetServerOwner())
        return rxSystem.GetServerOwner()->GetBlueprint();
    return rxSystem.GetClientOwner() ? rxSystem.GetClientOwner()->GetBlueprint() : nullptr;
}

void ZT_Equipment_Neighbours::RefreshLayerBlueprint(ZT_Equipment_System const& rxSystem, unsigned int uHash) const
{
    ZT_ClientEntity_PhysicalObject const* const pxOwner = rxSystem.GetClientOwner();
    Tolva_Animation_Layer_Handler* const pxHandler = pxOwner ? pxOwner->GetLayerHandler() : nullptr;
    if (!pxHandler)
        return;
    Tolva_Animation_Layer_FullBodyData& rxBody = pxHandler->GetFullBodyData();
    Tolva_Animation_Layer_Graph const* const pxGraph = rxBody.GetGraph();
    // A negative index stands for "not in this graph". Hashes that the owner's graph does not know
    // are skipped quietly, so one fixed list of hashes can be offered to any owner.
    int const iIndex = pxGraph ? pxGraph->FindBlueprintProperty(uHash) : -1;
    if (iIndex >= 0)
        rxBody.UpdateBlueprint(uHash, static_cast<unsigned int>(iIndex));
}

bool ZT_Equipment_Neighbours::LayerStateInfo(ZT_Equipment_System const& rxSystem, unsigned int uLayerHash, int iVisible,
                                              bool& rbListsVisible, float& rfWeight) const
{
    // The layer handler is read from a client entity even on the server, where it is looked up by
    // the owner's guid. If no such entity is found, the call fails like one for an unknown layer.
    ZT_ClientEntity_PhysicalObject const* const pxOwner =
        rxSystem.IsServer() ? ZT_ClientEntity_PhysicalObject::Find(rxSystem.GetOwnerGuid()) : rxSystem.GetClientOwner();
    Tolva_Animation_Layer_Handler* const pxOwnerHandler = pxOwner ? pxOwner->GetLayerHandler() : nullptr;
    Tolva_Animation_Layer_Handler const* const pxLayer = pxOwnerHandler ? pxOwnerHandler->GetFullBodyData().FindHandler(uLayerHash) : nullptr;
    // Returns before either output is written. FetchLayerInfo depends on this: it has already
    // marked the layer inactive with weight 0 and keeps that on failure.
    if (!pxLayer)
        return false;
    rbListsVisible = pxLayer->IsPropertyValueSpecifiedForCurrentState(ZT_Equipment_System::kuVisibleStateProperty, iVisible, false);
    rfWeight = ZT_Equipment_System_Local::StateBlendWeight(*pxLayer);
    return true;
}

bool ZT_Equipment_Neighbours::OwnerPose(ZT_Equipment_System const& rxSystem, Tolva_Vector_3& rxPosition,
                                        Tolva_Vector_3& rxForward) const
{
    // Column 2 of the orientation is the forward axis for both kinds of owner. On false neither
    // output has been written, so callers must not read them.
    if (ZT_ServerEntity_PhysicalObject const* pxOwner = rxSystem.GetServerOwner())
    {
        rxPosition = pxOwner->GetPosition();
        rxForward = pxOwner->GetOrientation().GetColumn(2);
        return true;
    }
    if (ZT_ClientEntity_PhysicalObject const* pxOwner = rxSystem.GetClientOwner())
    {
        rxPosition = pxOwner->GetCurrentPosition();
        rxForward = pxOwner->GetCurrentOrientation().GetColumn(2);
        return true;
    }
    return false;
}

Tolva_Vector_3 ZT_Equipment_Neighbours::OwnerAimDirection(ZT_Equipment_System const& rxSystem, unsigned int uCategory) const
{
    // A system without a server owner gets the zero vector, a direction without length.
    return rxSystem.GetServerOwner() ? rxSystem.GetServerOwner()->GetAimDirection(uCategory) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

unsigned int ZT_Equipment_Neighbours::DifficultyHash() const { return ZT_Settings::GetDifficulty().GetDifficultyHashID(); }

// Each call advances a generator that other code draws from too, so an extra or a missing draw
// here shifts the numbers everyone else gets afterwards.
uint32_t ZT_Equipment_Neighbours::NextRandom() const { return Tolva_Random::s_xSharedGenerator.Step(); }

void ZT_Equipment_Neighbours::RemoveIntoPickup(ZT_Equipment_System const& rxSystem, unsigned int uType, unsigned int uAmmo,
                                               Tolva_Vector_3 const& xVelocity, float fSpin) const
{
    rxSystem.GetInventory().DoRemoveItem(false, uType, INT_MAX, ZT_INVENTORY_DROP_PICKUP, rxSystem.GetIndex(), uAmmo,
                                         xVelocity, fSpin, true, true);
}

// The object is kept by pointer, not copied, so it has to outlive every system that still asks
// questions. Passing null returns to the built-in one.
void ZT_Equipment_System::SetNeighbours(ZT_Equipment_Neighbours const* pxNeighbours)
{
    using namespace ZT_Equipment_System_Local;
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefaultNeighbours;
}

ZT_Equipment_Neighbours const& ZT_Equipment_System::Neighbours() { return *ZT_Equipment_System_Local::s_pxNeighbours; }

// ---------------------------------------------------------------------------
// Instance queues.

bool ZT_Equipment_System::InstanceQueue::Push(ZT_ItemInstance* pxInstance)
{
    // False means the queue did not take the instance, so it stays the caller's to deal with.
    // Refusing null here is also what lets Clear read a null from Pop as "empty".
    if (!pxInstance || m_uCount >= Capacity())
        return false;
    // The entries form a ring: the free place lies m_uCount steps after the head. With capacity 4,
    // head 3 and two entries waiting, 3 + 2 = 5 wraps round to entry 1.
    m_apxEntries[Wrapped(m_uHead + m_uCount)] = pxInstance;
    ++m_uCount;
    return true;
}

ZT_ItemInstance* ZT_Equipment_System::InstanceQueue::Pop()
{
    if (m_uCount == 0)
        return nullptr;
    ZT_ItemInstance* const pxInstance = m_apxEntries[m_uHead];
    // Emptied so that no pointer stays behind in the ring once the caller has taken the instance
    // over.
    m_apxEntries[m_uHead] = nullptr;
    m_uHead = Wrapped(m_uHead + 1);
    --m_uCount;
    return pxInstance;
}

void ZT_Equipment_System::InstanceQueue::Clear()
{
    // Instances still waiting are owned by the queue and are destroyed here. Code that wants to
    // keep one has to Pop it first.
    while (ZT_ItemInstance* pxInstance = Pop())
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
    m_uHead = 0;
}

ZT_ActiveItem* ZT_Equipment_System::BindQueuedInstance(ZT_ItemInstance const& rxInstance) const
{
    // The item is looked up again by the hash in the message, not by a stored pointer, so an
    // instance can outlive its item: the result is null once the inventory no longer has that
    // type.
    return ActiveItemOf(rxInstance.GetMessage().m_uItemHash);
}

// ---------------------------------------------------------------------------
// Life cycle.

ZT_Equipment_System::ZT_Equipment_System(Tolva_Entity* pxOwner, ZT_Inventory& rxInventory, unsigned int uIndex, bool bServer)
    : m_uOwnerGuid(rxInventory.GetOwnerGuid()),
      m_uIndex(uIndex),
      m_pxOwner(pxOwner),
      m_rxInventory(rxInventory),
      m_bMaster(rxInventory.HasFlag(ZT_Inventory::FLAG_MASTER)),
      m_bServer(bServer),
      m_bPlayer(rxInventory.HasFlag(ZT_Inventory::FLAG_PLAYER_OWNED))
{
    m_xSyncIn = ZT_Equipment_Sync::DefaultSyncRecord();
    m_xSyncOut = m_xSyncIn;
    if (bServer)
    {
        // Room is reserved just for the directions a copy uses. On the server, instances come in
        // for a player alone, while any server system may send.
        m_xIncoming.Reserve(m_bPlayer ? kuQueueEntries : 0);
        m_xOutgoing.Reserve(kuQueueEntries);
    }
    else
    {
        // A player's own client is the mirror image: it sends and takes nothing in. The other
        // client copies take in and send nothing.
        m_xIncoming.Reserve(m_bPlayer && m_bMaster ? 0 : kuQueueEntries);
        m_xOutgoing.Reserve(m_bPlayer && m_bMaster ? kuQueueEntries : 0);
    }
    // A server copy that is not the master starts idle: Update returns at once while this is
    // false, and ThreadedUpdate does no more than the current item's own part.
    m_bUpdatesEnabled = !bServer || m_bMaster;
    m_fLayerWeight = bServer ? 0.0f : 1.0f;
    // A default that the owner-specific constructors replace when the owner's blueprint names an
    // empty-hands type. A hash of 0 there keeps this value.
    m_uEmptyHandsType = m_bPlayer ? kuEmptyHands : kuEmptyHandsAI;
}

ZT_Equipment_System::ZT_Equipment_System(ZT_ClientEntity_PhysicalObject& rxOwner, ZT_Inventory& rxInventory, unsigned int uIndex)
    : ZT_Equipment_System(&rxOwner, rxInventory, uIndex, false)
{
    // Must be set before OwnerBlueprint is asked below, because the blueprint is found through
    // this pointer.
    m_pxClientOwner = &rxOwner;
    m_uOwnerGuid = rxOwner.GetGuid();
    if (Tolva_Blueprint const* pxBlueprint = Neighbours().OwnerBlueprint(*this))
        if (unsigned int const uType = pxBlueprint->GetParameterAsHash(kuParamEmptyHands, 0))
            m_uEmptyHandsType = uType;
    // A player's shots are classified, scored and sent from its client.
    if (m_bPlayer)
    {
        if (ZT_GameMode::IsShootingRange(ZT_Settings::GetGameMode()))
            m_pxBulletHandler = std::make_unique<ZT_Ballistics_ShootingRangeNodeHandler>(*this);
        else
            m_pxBulletHandler = std::make_unique<ZT_Ballistics_PlayerBulletNodeHandler>(*this);
    }
    // Comes last, when the owner, the empty-hands type and the bullet handler are in place.
    if (m_bMaster)
        SendStartUpdates();
}

ZT_Equipment_System::ZT_Equipment_System(ZT_ServerEntity_PhysicalObject& rxOwner, ZT_Inventory& rxInventory, unsigned int uIndex)
    : ZT_Equipment_System(&rxOwner, rxInventory, uIndex, true)
{
    // As on the client, the owner pointer has to be in place before the blueprint can be found
    // through it.
    m_pxServerOwner = &rxOwner;
    m_uOwnerGuid = rxOwner.GetGuid();
    if (Tolva_Blueprint const* pxBlueprint = Neighbours().OwnerBlueprint(*this))
        if (unsigned int const uType = pxBlueprint->GetParameterAsHash(kuParamEmptyHands, 0))
            m_uEmptyHandsType = uType;
    // The bullets of a non-player owner become instances here; a player's
    // come from its client.
    if (!m_bPlayer)
        m_pxBulletHandler = std::make_unique<ZT_Ballistics_BulletNodeHandler>(*this);
}

ZT_Ballistics_NodeHandler* ZT_Equipment_System::GetBulletNodeHandler() const
{
    // Null on the server copy of a player's system, which creates no handler, so callers have to
    // test the result.
    return m_pxBulletHandler.get();
}

bool ZT_Equipment_System::QueueOutgoingInstance(ZT_ItemInstance* pxInstance)
{
    // The instance's sync mask names the copies that send it: the server's
    // master, a client's master, or the server's copy of a client's item.
    unsigned int const uNeeded = m_bServer ? (m_bMaster ? ZT_ItemInstance::SYNC_SERVER_MASTER : ZT_ItemInstance::SYNC_SERVER_SLAVE)
                                           : (m_bMaster ? ZT_ItemInstance::SYNC_CLIENT_MASTER : 0u);
    // A client copy that is not the master needs mask 0, which no sync type can match, so it
    // queues nothing. On false, whether from the mask or from a full queue, the instance has not
    // been taken over.
    return pxInstance && (pxInstance->SyncType() & uNeeded) != 0 && m_xOutgoing.Push(pxInstance);
}

// The whole inventory is walked, not just the two hands, because SetOnHandItem and SetOffHandItem
// leave the holder of the item they replace untouched. Earlier items can therefore still point at
// this system.
ZT_Equipment_System::~ZT_Equipment_System()
{
    // The items stay the inventory's; every one this system took in hand
    // forgets it.
    for (unsigned int u = 0; u < m_rxInventory.GetItemCount(); ++u)
        if (ZT_ActiveItem* pxItem = dynamic_cast<ZT_ActiveItem*>(m_rxInventory.GetEntry(u).ActiveItem()))
            if (pxItem->GetHolder() == this)
                pxItem->SetHolder(nullptr);
    m_xIncoming.Clear();
    m_xOutgoing.Clear();
}

bool ZT_Equipment_System::Initialise(bool)
{
    if (Tolva_Blueprint const* pxBlueprint = Neighbours().OwnerBlueprint(*this))
    {
        unsigned int const uCount = pxBlueprint->GetParameterAsUInt(kuParamLayerCount, 0);
        // Clamped so that a blueprint asking for more layers than m_axLayers can hold does not
        // write past its end. The hashes sit under consecutive parameter ids: layer 2 is read from
        // kuParamLayer0 + 2.
        m_uLayerCount = uCount < kuMaxLayers ? uCount : kuMaxLayers;
        for (unsigned int u = 0; u < m_uLayerCount; ++u)
            m_axLayers[u].m_uHash = pxBlueprint->GetParameterAsHash(kuParamLayer0 + u, 0);
    }
    // With no layers there is nothing to wait for, and the rest of the code treats the animation
    // side as ready at once.
    m_bHasLayers = m_uLayerCount != 0;
    if (m_bMaster)
    {
        ChooseDefaultOffHand();
        // On the two Authentic difficulties the default can only be a rock. The flag remembers to
        // choose again in Update if the difficulty is lowered while the off-hand is empty.
        m_bOffHandDefaultPending = DifficultyIsAuthenticOrHigher();
    }
    return true;
}

bool ZT_Equipment_System::DifficultyIsAuthenticOrHigher() const
{
    unsigned int const uHash = Neighbours().DifficultyHash();
    return uHash == ZT_Difficulty::kuAuthentic || uHash == ZT_Difficulty::kuAuthenticPlus;
}

bool ZT_Equipment_System::IsPlayerHangingOffLedgeOrLadder() const
{
    return m_bPlayer && (Neighbours().IsOwnerInTraversalType(*this, 2) || Neighbours().IsOwnerInTraversalType(*this, 14));
}

void ZT_Equipment_System::ChooseDefaultOffHand()
{
    // Steps in only when nothing is held, requested or being swapped in, so the default cannot
    // override a choice already made.
    if (!m_bPlayer || m_pxOffHand || m_uRequestedOffHand || m_uSwappingOffHand)
        return;
    unsigned int const uRock = m_rxInventory.GetItemHashOfCategory(ZT_ITEMCATEGORY_ROCK);
    unsigned int uType = uRock;
    // Outside the Authentic difficulties general item 0 goes before the rock. With neither in the
    // inventory the hash stays 0 and no request is filed.
    if (!DifficultyIsAuthenticOrHigher() && m_rxInventory.HasGeneralItem(0))
        uType = m_rxInventory.GetGeneralItemHash(0);
    if (uType)
        m_uRequestedOffHand = uType;
}

ZT_ActiveItem* ZT_Equipment_System::ActiveItemOf(unsigned int uTypeHash) const
{
    // kuEmptyHands is a marker and not an inventory entry, so it yields null like hash 0. The swap
    // code counts on this: setting null is how a hand becomes empty.
    return uTypeHash && uTypeHash != kuEmptyHands ? dynamic_cast<ZT_ActiveItem*>(m_rxInventory.GetActiveItem(uTypeHash, false))
                                                  : nullptr;
}

// ---------------------------------------------------------------------------
// Frame.

void ZT_Equipment_System::ThreadedUpdate()
{
    // The current item's threaded part runs even while updates are disabled; the layer and aiming
    // work below waits for the flag.
    if (m_pxCurrent)
        m_pxCurrent->ThreadedUpdate();
    if (!m_bUpdatesEnabled)
        return;
    if (m_bHasLayers)
        CheckAnimationLayers();
    if (!m_bServer)
        UpdateVisibleAimingState();
}

void ZT_Equipment_System::Update()
{
    if (!m_bUpdatesEnabled)
        return;
    // The incoming record can stow or swap the hands: it is taken here, on
    // the main thread, where the other halves' workers (the server half's
    // body rig reads this copy's hands) no longer run.
    ReadSyncUpdate();
    // Copies that follow handle queued instances here, before the hands move. This must come
    // before m_uIncomingClass is read below, so that a pending instance can hold back a swap.
    if (!m_bMaster)
        PreProcessInstances();
    // A pending instance is applied before any swap starts (classes 1, 2, 4, 5).
    unsigned int const uClass = m_uIncomingClass;
    if (uClass == 0 || uClass == 3)
        CheckForItemSwitching();
    switch (m_eUpdateMode)
    {
    case ZT_EQUIPMENTUPDATE_ONHAND: UpdateOnHand(); break;
    case ZT_EQUIPMENTUPDATE_SWAP_ONHAND: UpdateSwapOnHand(); break;
    case ZT_EQUIPMENTUPDATE_OFFHAND: UpdateOffHand(); break;
    case ZT_EQUIPMENTUPDATE_SWAP_OFFHAND: UpdateSwapOffHand(); break;
    }
    UpdateActorAnimationProperties(false);
    if (m_bServer || m_bMaster)
        WriteSyncUpdate(false);
    // Comes after the hands have been updated, so an instance they queue in this frame can leave
    // in the same frame.
    if (m_xOutgoing.Size())
        SendInstanceMessages(!ZT_Settings::s_bIsSinglePlayer);
    if (m_bPlayer && (m_bServer || m_bMaster))
        SendOpticalMessage();
    // Placed after the hands' update, so an item that reaches its hold or stowed state in this
    // frame can be removed without waiting for the next.
    CheckExhaustedItems();
    // The difficulty has dropped below Authentic since Initialise: the wider default choice is now
    // allowed, once, provided the off-hand is still empty.
    if (!m_pxOffHand && m_bOffHandDefaultPending && !DifficultyIsAuthenticOrHigher())
    {
        ChooseDefaultOffHand();
        m_bOffHandDefaultPending = false;
    }
}

unsigned int ZT_Equipment_System::NextEquipmentAfter(unsigned int uTypeHash) const
{
    return m_rxInventory.GetNextActiveItemHash(uTypeHash, false, false, true);
}

void ZT_Equipment_System::DeleteExhausted(ZT_ActiveItem* pxItem)
{
    // This system lets go of the item before the inventory deletes it,
    // whether or not the owner's route tells it again.
    unsigned int const uType = pxItem->GetTypeID();
    // The type was read before this because pxItem must not be touched after the deletion.
    // NotifyDeletion can change the update mode and the off-hand request, so callers file their
    // own requests after DeleteExhausted returns.
    NotifyDeletion(pxItem);
    m_rxInventory.DeleteItemIfExhausted(uType);
}

void ZT_Equipment_System::CheckExhaustedItems()
{
    using namespace ZT_Equipment_System_Local;
    // An empty weapon is taken away only at rest. In the middle of firing or reloading it stays
    // until it is back in the hold or stowed state.
    if (IsExhausted(m_pxOnHand) &&
        (m_pxOnHand->GetState() == ZT_ITEMSTATE_STOWED || m_pxOnHand->GetState() == ZT_ITEMSTATE_HOLD))
    {
        unsigned int const uType = m_pxOnHand->GetTypeID();
        // The successor is looked up before the deletion, while the inventory still has the old
        // type to search from. If there is none, the request becomes kuEmptyHands.
        unsigned int const uNext = m_rxInventory.GetNextActiveItemHash(uType, false, true, false);
        DeleteExhausted(m_pxOnHand);
        SwapOnHandToItem(uNext ? uNext : kuEmptyHands, false, false);
    }
    if (IsExhausted(m_pxOffHand) && m_pxOffHand->GetState() == ZT_ITEMSTATE_STOWED)
    {
        unsigned int const uType = m_pxOffHand->GetTypeID();
        unsigned int const uNext = NextEquipmentAfter(uType);
        DeleteExhausted(m_pxOffHand);
        // On the Authentic difficulties nothing takes the used-up item's place, and the off-hand
        // stays empty until something is requested.
        if (DifficultyIsAuthenticOrHigher())
        {
            SetOffHandItem(nullptr);
            m_uRequestedOffHand = 0;
            return;
        }
        m_uRequestedOffHand = uNext;
        if (m_pxOffHand && m_pxOffHand->GetState() == ZT_ITEMSTATE_STOWED)
            StopArc(m_pxOffHand);
    }
}

void ZT_Equipment_System::CheckForItemSwitching()
{
    // Swaps start and the off-hand takes over only between the hands'
    // own transitions.
    bool bHandChecks = false;
    // A swap that has started runs to its end. New requests wait in the requested fields
    // meanwhile.
    if (m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_ONHAND || m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_OFFHAND)
        return;
    if (m_eUpdateMode == ZT_EQUIPMENTUPDATE_ONHAND)
        bHandChecks = true;
    else if (!m_bMaster && m_bOffHandMismatch)
        bHandChecks = true;
    if (bHandChecks)
    {
        // An empty on-hand counts as holding, so nothing has to be put away first and a request
        // can start at once.
        int const iState = m_pxOnHand ? m_pxOnHand->GetState() : ZT_ITEMSTATE_HOLD;
        // Relies on the order of the state enum: everything from FIRE_EXIT to RELOAD_EXIT may be
        // interrupted. A stowed item qualifies if it also wants to stay stowed, since otherwise it
        // is about to be drawn.
        bool const bReplaceable = !m_pxOnHand || iState == ZT_ITEMSTATE_HOLD ||
                                  (iState >= ZT_ITEMSTATE_FIRE_EXIT && iState <= ZT_ITEMSTATE_RELOAD_EXIT) ||
                                  (iState == ZT_ITEMSTATE_STOWED && m_pxOnHand->GetRequestedState() == ZT_ITEMSTATE_STOWED);
        if (bReplaceable)
        {
            // The on-hand goes first. While a request for it is held up by traversal, an off-hand
            // request waits too, because the other branch is tried only when no different on-hand
            // item is wanted.
            if (m_uRequestedOnHand && m_uRequestedOnHand != HeldTypeOf(m_pxOnHand))
            {
                if (OwnerCanSwapWeapons())
                {
                    m_eUpdateMode = ZT_EQUIPMENTUPDATE_SWAP_ONHAND;
                    // The request moves to the swapping field and is cleared, so a newer request
                    // made during the swap is remembered and not lost.
                    m_uSwappingOnHand = m_uRequestedOnHand;
                    m_uRequestedOnHand = 0;
                    m_bDrawByAnimation = false;
                    return;
                }
            }
            else if (m_uRequestedOffHand && m_uRequestedOffHand != HeldTypeOf(m_pxOffHand))
            {
                m_eUpdateMode = ZT_EQUIPMENTUPDATE_SWAP_OFFHAND;
                m_uSwappingOffHand = m_uRequestedOffHand;
                m_uRequestedOffHand = 0;
                m_bOffHandMismatch = false;
                return;
            }
        }
    }
    // Off-hand usage.
    int const iOnHandState = m_pxOnHand ? m_pxOnHand->GetState() : ZT_ITEMSTATE_HOLD;
    bool const bUsage = m_eUpdateMode == ZT_EQUIPMENTUPDATE_OFFHAND ||
                        (m_eUpdateMode == ZT_EQUIPMENTUPDATE_ONHAND &&
                         (iOnHandState == ZT_ITEMSTATE_HOLD || iOnHandState == ZT_ITEMSTATE_RELOAD));
    // Returns with m_uOffHandUsage untouched, so an input pressed while the weapon is busy is kept
    // and tried again in a later frame.
    if (!bUsage || !m_pxOffHand)
        return;
    if (m_uOffHandUsage == ZT_USAGEINPUT_NONE)
    {
        // Without any input the off-hand item may still have a state to reach. It then takes the
        // lead so that this transition can play out.
        if (m_pxOffHand->GetState() != m_pxOffHand->GetRequestedState() && (m_pxCurrent == m_pxOffHand || MakeOffHandCurrent()))
            m_eUpdateMode = ZT_EQUIPMENTUPDATE_OFFHAND;
        return;
    }
    int const iState = m_pxOffHand->RequestUsageInput(m_uOffHandUsage);
    // MakeOffHandCurrent also returns false when the off-hand already leads. In that case neither
    // branch applies and the mode stays as it is.
    if (iState != ZT_ITEMSTATE_NO_REQUEST && MakeOffHandCurrent())
        m_eUpdateMode = ZT_EQUIPMENTUPDATE_OFFHAND;
    else if (m_pxCurrent != m_pxOffHand)
        MakeOnHandCurrent();
    // The input is used up whether or not the item accepted it, so one press gives one attempt.
    m_uOffHandUsage = ZT_USAGEINPUT_NONE;
}

void ZT_Equipment_System::UpdateOnHand()
{
    if (m_pxOnHand)
    {
        m_pxOnHand->Update();
        // Tested again because the item's own update can end in NotifyDeletion, which clears
        // m_pxOnHand. While a player hangs, the weapon is put away again in each frame in which it
        // is not stowed.
        if (IsPlayerHangingOffLedgeOrLadder() && m_pxOnHand && m_pxOnHand->GetState() != ZT_ITEMSTATE_STOWED)
            m_pxOnHand->BinkStow();
    }
    // The hand that does not lead still has its stowed state executed, so that a resting item goes
    // on being served.
    if (m_pxOffHand && m_pxOffHand->GetState() == ZT_ITEMSTATE_STOWED)
        m_pxOffHand->ExecuteState();
}

void ZT_Equipment_System::UpdateOffHand()
{
    using namespace ZT_Equipment_System_Local;
    // The item can disappear between frames, for example through NotifyDeletion. The weapon then
    // takes the lead back.
    if (!m_pxOffHand)
    {
        MakeOnHandCurrent();
        m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
        return;
    }
    m_pxOffHand->Update();
    if (m_pxOnHand && m_pxOnHand->GetState() == ZT_ITEMSTATE_STOWED)
        m_pxOnHand->ExecuteState();
    if (!m_pxOffHand || m_pxOffHand->GetState() != ZT_ITEMSTATE_STOWED)
        return;
    // A player in traversal stays in this mode after stowing, because MakeOnHandCurrent would ask
    // for the weapon to be drawn. A soundable item about to be exchanged is the exception: the
    // master starts swaps from the on-hand mode alone.
    bool const bSoundableLeaving = HasComponent(m_pxOffHand, ZT_ITEMCOMPONENT_SOUNDABLE) && m_uRequestedOffHand &&
                                   m_uRequestedOffHand != m_pxOffHand->GetTypeID();
    if (IsPlayerInTraversal() && !bSoundableLeaving)
        return;
    MakeOnHandCurrent();
    m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
}

void ZT_Equipment_System::UpdateSwapOnHand()
{
    using namespace ZT_Equipment_System_Local;
    if (m_pxOnHand)
    {
        // Called in each frame until the old item is stowed. If the wanted type is already in the
        // hand, nothing is asked of it here.
        if (m_pxOnHand->GetTypeID() != m_uSwappingOnHand)
        {
            bool const bInstant = m_uSwappingOnHand != kuEmptyHands && HasHandFlag(m_pxOnHand, kuHandInstantSwap);
            // Bits 1 to 5 of the synced value hold the item state: 22 shifted right by one gives
            // 11. If a non-player's record says its item is being stowed, the normal stow plays
            // even where the instant one is allowed.
            if (bInstant && !(!m_bPlayer && ((m_xSyncIn.m_uOnHandState >> 1) & 31u) == ZT_ITEMSTATE_STOW))
                m_pxOnHand->BinkStow();
            else
                m_pxOnHand->ForceRequestState(ZT_ITEMSTATE_STOWED);
        }
        StopArc(m_pxOnHand);
        // Leaves the mode unchanged, so the swap goes on in the next frame. After an instant stow
        // the item is normally stowed already and the new one follows in this same call.
        if (m_pxOnHand->GetState() != ZT_ITEMSTATE_STOWED)
        {
            m_pxOnHand->Update();
            return;
        }
    }
    ZT_ActiveItem* const pxNew = ActiveItemOf(m_uSwappingOnHand);
    // SetOnHandItem can refuse the item, so the lines below work on m_pxOnHand and not on pxNew.
    // With kuEmptyHands, or a type no longer in the inventory, the hand ends up empty.
    SetOnHandItem(pxNew);
    if (m_pxOnHand)
    {
        m_pxOnHand->SetHolder(this);
        m_pxOnHand->ForceRequestState(ZT_ITEMSTATE_HOLD);
        RecordSlotOf(m_pxOnHand);
    }
    m_pxCurrent = m_pxOnHand;
    // The new item has to wait until the animation layers answer for it; readiness reached with
    // the old item does not carry over.
    ResetLayerState();
    m_uSwappingOnHand = 0;
    m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
    if (m_pxOnHand)
        m_pxOnHand->Update();
}

void ZT_Equipment_System::UpdateSwapOffHand()
{
    if (m_pxOffHand && m_pxOffHand->GetTypeID() != m_uSwappingOffHand)
    {
        m_pxOffHand->ForceRequestState(ZT_ITEMSTATE_STOWED);
        if (m_pxOffHand->GetState() != ZT_ITEMSTATE_STOWED)
        {
            m_pxOffHand->Update();
            return;
        }
    }
    // Dropped before the hand changes, since SetOffHandItem may delete the old item and
    // m_pxCurrent would be left pointing at it.
    if (m_pxCurrent == m_pxOffHand)
        m_pxCurrent = nullptr;
    SetOffHandItem(ActiveItemOf(m_uSwappingOffHand));
    if (m_pxOffHand)
        m_pxOffHand->SetHolder(this);
    m_uSwappingOffHand = 0;
    // The new off-hand item does not lead yet. It becomes current when MakeOffHandCurrent accepts
    // a use of it.
    m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
    if (m_pxOffHand)
        m_pxOffHand->Update();
}

// ---------------------------------------------------------------------------
// Hands.

void ZT_Equipment_System::RecordSlotOf(ZT_ActiveItem const* pxItem)
{
    using namespace ZT_Equipment_System_Local;
    // Null leaves the record alone, whereas an item without an item type or slot resets it to
    // kuNoSlot.
    if (!pxItem)
        return;
    unsigned int const uSlot = pxItem->GetItemType() ? pxItem->GetItemType()->GetInventorySlot() : kuNoSlot;
    if (IsWeaponSlot(uSlot))
        m_uLastUsedSlot = uSlot;
}

void ZT_Equipment_System::SetOnHandItem(ZT_ActiveItem* pxItem)
{
    using namespace ZT_Equipment_System_Local;
    // An item without an active type, or one meant for the off-hand, is refused without notice and
    // the hand keeps what it had. Null is accepted and empties it.
    if (pxItem && (!TypeOf(pxItem) || HasHandFlag(pxItem, ZT_ActiveType::HAND_OFF_HAND)))
        return;
    if (ZT_ActiveItem* const pxOld = m_pxOnHand; pxOld && pxOld != pxItem)
    {
        StopArc(pxOld);
        // The pointer is replaced before the old item can be deleted. NotifyDeletion compares
        // against m_pxOnHand, and in the other order it would clear the hand and change the update
        // mode.
        m_pxOnHand = pxItem;
        if (IsExhausted(pxOld))
            DeleteExhausted(pxOld);
        return;
    }
    m_pxOnHand = pxItem;
}

void ZT_Equipment_System::SetOffHandItem(ZT_ActiveItem* pxItem)
{
    using namespace ZT_Equipment_System_Local;
    // The reverse of the on-hand test: here the item must carry the off-hand flag. The order of
    // the steps below matters for the same reason as in SetOnHandItem.
    if (pxItem && (!TypeOf(pxItem) || !HasHandFlag(pxItem, ZT_ActiveType::HAND_OFF_HAND)))
        return;
    if (ZT_ActiveItem* const pxOld = m_pxOffHand; pxOld && pxOld != pxItem)
    {
        StopArc(pxOld);
        m_pxOffHand = pxItem;
        if (IsExhausted(pxOld))
            DeleteExhausted(pxOld);
        return;
    }
    m_pxOffHand = pxItem;
}

void ZT_Equipment_System::SwapOnHandToItem(unsigned int uTypeHash, bool, bool)
{
    // Files a wish that CheckForItemSwitching acts on later, and a second call before then
    // replaces the first. The slot is recorded now and not when the swap finishes, so the
    // last-used weapon follows the request.
    m_uRequestedOnHand = uTypeHash;
    RecordSlotOf(ActiveItemOf(uTypeHash));
}

void ZT_Equipment_System::SwapOnHandToSlotItem(unsigned int uSlot)
{
    SwapOnHandToItem(m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)), false, false);
}

void ZT_Equipment_System::SwapOnHandToCategory(unsigned int uCategory)
{
    // Unlike the slot variant, a category that the inventory does not have leaves an earlier
    // request in place.
    if (unsigned int const uType = m_rxInventory.GetItemHashOfCategory(static_cast<ZT_EITEMCATEGORY>(uCategory)))
        SwapOnHandToItem(uType, false, false);
}

void ZT_Equipment_System::SwapOnHandToNextSlot()
{
    unsigned int const uSlot = m_pxOnHand && m_pxOnHand->GetItemType() ? m_pxOnHand->GetItemType()->GetInventorySlot() : 99u;
    // Steps 0, 1, 2 and back to 0. Anything else, including the 99 that stands for an empty hand,
    // starts at slot 0.
    SwapOnHandToSlotItem(uSlot == 0 ? 1u : uSlot == 1 ? 2u : 0u);
}

void ZT_Equipment_System::SwapOnHandToPreviousSlot()
{
    unsigned int const uSlot = m_pxOnHand && m_pxOnHand->GetItemType() ? m_pxOnHand->GetItemType()->GetInventorySlot() : 99u;
    // The same ring the other way: 0 goes to 2, 2 to 1 and 1 to 0, and an unknown slot again
    // starts at 0.
    SwapOnHandToSlotItem(uSlot == 0 ? 2u : uSlot == 2 ? 1u : 0u);
}

void ZT_Equipment_System::SwapOnHandToLastUsedSlot()
{
    if (m_uLastUsedSlot == kuNoSlot)
        return;
    // A record beyond the weapon slots is replaced by the first filled one. With slot 0 empty and
    // slot 1 filled, the record becomes 1.
    if (m_uLastUsedSlot > 2)
    {
        unsigned int uFound = kuNoSlot;
        for (unsigned int u = 0; u < 3 && uFound == kuNoSlot; ++u)
            if (m_rxInventory.HasUniqueItem(static_cast<ZT_EINVENTORYSLOT>(u)))
                uFound = u;
        if (uFound == kuNoSlot)
            return;
        m_uLastUsedSlot = uFound;
    }
    // The recorded slot may have been emptied since. Checking here keeps an earlier request from
    // being overwritten with an empty hash.
    if (!m_rxInventory.HasUniqueItem(static_cast<ZT_EINVENTORYSLOT>(m_uLastUsedSlot)))
        return;
    SwapOnHandToSlotItem(m_uLastUsedSlot);
}

void ZT_Equipment_System::SwapOffHandToItem(unsigned int uTypeHash)
{
    m_uRequestedOffHand = uTypeHash;
    if (m_pxOffHand && m_pxOffHand->GetState() == ZT_ITEMSTATE_STOWED)
        ZT_Equipment_System_Local::StopArc(m_pxOffHand);
}

void ZT_Equipment_System::SwapOffHandToSlotItem(unsigned int uSlot)
{
    SwapOffHandToItem(m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)));
}

// Clears wishes only. A swap already under way lives in the swapping fields and still completes.
void ZT_Equipment_System::CancelRequestedSwaps() { m_uRequestedOnHand = m_uRequestedOffHand = 0; }

bool ZT_Equipment_System::IsSwappingOnHandTo(unsigned int uTypeHash) const
{
    // True from the moment of the request until the item is in the hand, which covers both the
    // waiting and the running part of a swap.
    return (uTypeHash == m_uRequestedOnHand || uTypeHash == m_uSwappingOnHand) && HeldTypeOf(m_pxOnHand) != uTypeHash;
}

bool ZT_Equipment_System::IsSwappingOffHandTo(unsigned int uTypeHash) const
{
    return (uTypeHash == m_uRequestedOffHand || uTypeHash == m_uSwappingOffHand) && HeldTypeOf(m_pxOffHand) != uTypeHash;
}

void ZT_Equipment_System::SetLastUsedWeaponSlot(unsigned int uSlot)
{
    if (ZT_Equipment_System_Local::IsWeaponSlot(uSlot))
        m_uLastUsedSlot = uSlot;
}

ZT_ActiveItem* ZT_Equipment_System::GetLastUsedWeapon() const
{
    if (m_uLastUsedSlot == kuNoSlot)
        return nullptr;
    return ActiveItemOf(m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(m_uLastUsedSlot)));
}

void ZT_Equipment_System::UnstowWeapon(bool bEquipOnly, bool bFromAnimation)
{
    if (m_pxOnHand)
    {
        // With an item in hand this asks for a state at once. With an empty hand a swap is
        // requested instead, and bEquipOnly plays no part.
        m_pxOnHand->ForceRequestState(bEquipOnly ? ZT_ITEMSTATE_EQUIP : ZT_ITEMSTATE_HOLD);
        return;
    }
    SwapOnHandToLastUsedSlot();
    if (bFromAnimation)
        m_bDrawByAnimation = true;
}

void ZT_Equipment_System::BinkStowOnHand()
{
    if (m_pxOnHand)
        m_pxOnHand->BinkStow();
    // The current pointer is let go before SetOnHandItem, which may delete an exhausted item.
    if (m_pxCurrent && m_pxCurrent == m_pxOnHand)
        m_pxCurrent = nullptr;
    SetOnHandItem(nullptr);
    if (m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_ONHAND)
        m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
    // Overwrites any waiting request, so that no earlier wish brings a weapon back straight after
    // the forced stow.
    m_uRequestedOnHand = kuEmptyHands;
    m_uSwappingOnHand = 0;
}

void ZT_Equipment_System::BinkStowOffHand()
{
    if (m_pxOffHand)
        m_pxOffHand->BinkStow();
    if (m_pxCurrent && m_pxCurrent == m_pxOffHand)
        m_pxCurrent = nullptr;
    // A player's item stays assigned to the hand, merely stowed and ready for the next use. Other
    // owners let go of it and ask for an empty hand.
    if (!m_bPlayer)
    {
        SetOffHandItem(nullptr);
        m_uRequestedOffHand = kuEmptyHands;
    }
    if (m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_OFFHAND)
        m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
    m_uSwappingOffHand = 0;
}

void ZT_Equipment_System::BinkStowCurrent()
{
    if (!m_pxCurrent)
        return;
    if (m_pxCurrent == m_pxOnHand)
        BinkStowOnHand();
    else if (m_pxCurrent == m_pxOffHand)
        BinkStowOffHand();
}

void ZT_Equipment_System::ResetLayerState()
{
    m_bLayersReady = !m_bHasLayers;
    // m_bLayersReady and the flag bit tell the same thing and are changed together. With layers
    // both drop until the layers answer for the new item; without layers both are raised at once.
    m_uAnimFlags = m_bHasLayers ? (m_uAnimFlags & ~kuAnimLayerReady) : (m_uAnimFlags | kuAnimLayerReady);
}

void ZT_Equipment_System::MakeOnHandCurrent()
{
    // Two null pointers do not count as a match: with nothing in either place the call goes on, so
    // that the layer state is reset.
    if (m_pxCurrent == m_pxOnHand && m_pxCurrent)
        return;
    m_pxCurrent = m_pxOnHand;
    // A weapon stowed for the off-hand's sake is drawn again here. One that already has another
    // state requested keeps that request.
    if (m_pxOnHand && m_pxOnHand->GetState() == ZT_ITEMSTATE_STOWED && m_pxOnHand->GetRequestedState() == ZT_ITEMSTATE_STOWED)
        m_pxOnHand->ForceRequestState(ZT_ITEMSTATE_HOLD);
    ResetLayerState();
}

bool ZT_Equipment_System::MakeOffHandCurrent()
{
    using namespace ZT_Equipment_System_Local;
    // False means either that the off-hand cannot lead or that it leads already, so callers must
    // not read it simply as a refusal.
    if (!m_pxOffHand || m_pxCurrent == m_pxOffHand || !TypeOf(m_pxOffHand) || !m_pxOffHand->CanUse())
        return false;
    // The weapon goes away at once if the off-hand item needs it gone, and also if it is in the
    // middle of a reload, which is thereby cut short. Otherwise it stays out beside the off-hand
    // item.
    if (m_pxOnHand && (HasHandFlag(m_pxOffHand, kuHandPutsWeaponAway) || m_pxOnHand->GetState() == ZT_ITEMSTATE_RELOAD))
        m_pxOnHand->BinkStow();
    m_pxCurrent = m_pxOffHand;
    ResetLayerState();
    return true;
}

void ZT_Equipment_System::MakeEmptyHandsCurrent()
{
    if (m_pxCurrent && m_pxCurrent == m_pxOnHand)
    {
        // Assigns the pointers directly and so skips the arc stop and the deletion of exhausted
        // items in SetOnHandItem. The other hand is left untouched.
        m_pxOnHand->ForceRequestState(ZT_ITEMSTATE_HOLD);
        ZT_ActiveItem* const pxOld = m_pxOnHand;
        m_pxOnHand = nullptr;
        (void)pxOld;
    }
    else if (m_pxCurrent && m_pxCurrent == m_pxOffHand)
    {
        m_pxOffHand->ForceRequestState(ZT_ITEMSTATE_STOWED);
        m_pxOffHand = nullptr;
    }
    m_pxCurrent = nullptr;
}

bool ZT_Equipment_System::TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults)
{
    return m_rxInventory.TakeDamage(rxRequest, rxResults);
}

void ZT_Equipment_System::NotifyDeletion(ZT_ActiveItem const* pxItem)
{
    using namespace ZT_Equipment_System_Local;
    if (!pxItem)
        return;
    // Queued instances of the item keep its type hash, never the item.
    for (InstanceQueue* pxQueue : {&m_xIncoming, &m_xOutgoing})
        for (unsigned int u = 0; u < pxQueue->Size(); ++u)
            if (ZT_ItemInstance* pxInstance = pxQueue->At(u); pxInstance && pxInstance->GetItem() == pxItem)
                pxInstance->ResetNonMessageFields();
    // Cleared first, because MakeOnHandCurrent further down compares and sets m_pxCurrent and must
    // not find the dying item there.
    if (pxItem == m_pxCurrent)
        m_pxCurrent = nullptr;
    if (pxItem == m_pxOnHand)
    {
        m_pxOnHand = nullptr;
        if (m_eUpdateMode == ZT_EQUIPMENTUPDATE_ONHAND || m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_ONHAND)
            m_eUpdateMode = ZT_EQUIPMENTUPDATE_OFFHAND;
    }
    if (pxItem == m_pxOffHand)
    {
        m_pxOffHand = nullptr;
        if (!DifficultyIsAuthenticOrHigher())
            m_uRequestedOffHand = NextEquipmentAfter(pxItem->GetTypeID());
        MakeOnHandCurrent();
        if (m_eUpdateMode == ZT_EQUIPMENTUPDATE_OFFHAND || m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_OFFHAND)
            m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
    }
}

// ---------------------------------------------------------------------------
// Use.

void ZT_Equipment_System::RequestOffHandUse(unsigned int uType, bool)
{
    // Stored and not carried out: CheckForItemSwitching hands the input to the item once the hands
    // allow it. Without an off-hand item it is dropped, so that it cannot fire on one taken up
    // later.
    if (m_pxOffHand)
        m_uOffHandUsage = uType;
}

void ZT_Equipment_System::RequestUseCancellation()
{
    if (m_pxOffHand)
        m_pxOffHand->BinkStow();
}

void ZT_Equipment_System::NextOnHandUsageMode()
{
    if (m_pxOnHand)
        m_rxInventory.NextUsageMode(m_pxOnHand->GetTypeID(), true, false);
}

void ZT_Equipment_System::NextOffHandUsageMode()
{
    if (m_pxOffHand)
        m_rxInventory.NextUsageMode(m_pxOffHand->GetTypeID(), true, false);
}

void ZT_Equipment_System::NextOnHandUsageModeForSlot(unsigned int uSlot)
{
    if (unsigned int const uType = m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot)))
        m_rxInventory.NextUsageMode(uType, true, false);
}

void ZT_Equipment_System::QuickReplenishCurrent()
{
    if (m_pxCurrent)
        m_pxCurrent->QuickReplenishCurrent();
}

void ZT_Equipment_System::SetSpreadAIAccuracyBoost(float fBoost)
{
    // A current off-hand item is left out even if it is a firearm, so the boost reaches the
    // on-hand weapon alone.
    ZT_ActiveItem_Firearm* pxFirearm = m_pxCurrent && m_pxCurrent != m_pxOffHand ? m_pxCurrent->GetFirearm() : nullptr;
    if (pxFirearm && !m_pxCurrent->IsPlayerOwned())
        pxFirearm->SetAISpreadAccuracyBoost(fBoost);
}

void ZT_Equipment_System::SetSpreadEnabledForCurrentWeapon(bool bEnabled)
{
    if (ZT_ActiveItem_Firearm* pxFirearm = m_pxCurrent && m_pxCurrent != m_pxOffHand ? m_pxCurrent->GetFirearm() : nullptr)
        pxFirearm->SetSpreadEnabled(bEnabled);
}

// ---------------------------------------------------------------------------
// Aiming.

void ZT_Equipment_System::TakeAim(unsigned int uState)
{
    // A reloading player cannot raise the aim, except while incapacitated. The wish is changed
    // before the comparison below, so repeated attempts during the reload count as no change.
    if (m_pxCurrent && m_pxCurrent->IsPlayerOwned() && m_pxCurrent->GetState() == ZT_ITEMSTATE_RELOAD &&
        !Neighbours().IsOwnerIncapacitated(*this))
        uState = ZT_AIMINGSTATE_NONE;
    if (uState == m_uRequestedAiming)
        return;
    m_uRequestedAiming = uState;
    // Reached only when the requested state really changes. The zoom therefore starts afresh with
    // each change, not in each frame, unless the player has chosen to keep it.
    ZT_ActiveItem_Optical* pxOptical = m_pxCurrent ? m_pxCurrent->GetOptical() : nullptr;
    if (pxOptical && !ZT_Player::s_xPlayerProfile.GetControlsSettings().m_bRememberZoomLevel)
        pxOptical->InitializeZoomLevel(true);
}

bool ZT_Equipment_System::GetOwnerAimDirection(Tolva_Vector_3& rxAim) const
{
    if (ZT_ClientEntity_PhysicalObject const* pxOwner = GetClientOwner())
        rxAim = pxOwner->GetAimDirection();
    else if (ZT_ServerEntity_PhysicalObject const* pxServer = GetServerOwner())
        rxAim = pxServer->GetAimDirection(ZT_Equipment_System_Local::CategoryOf(m_pxCurrent));
    else
        return false;
    // A direction of zero length counts as no aim. rxAim has been written by then all the same, so
    // the return value has to be checked.
    return rxAim.MagnitudeSqd() > 0.0f;
}

bool ZT_Equipment_System::GetOwnerPose(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_Vector_3 xForward;
    if (!Neighbours().OwnerPose(*this, rxPosition, xForward))
        return false;
    // Built from the forward direction alone, so any roll of the owner is not carried over.
    // GetOwnerLocation returns the owner's full orientation.
    Tolva_Maths::OrientationFromDirection(rxOrientation, xForward);
    return true;
}

bool ZT_Equipment_System::GetProjectileTarget(Tolva_Vector_3& rxTarget) const
{
    if (m_bProjectileTarget)
        rxTarget = m_xProjectileTarget;
    return m_bProjectileTarget;
}

bool ZT_Equipment_System::GetMarkerPositionFromPercept(ZT_ActiveItem const& rxItem, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                       Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_Quat xRotation;
    if (!Neighbours().MarkerOnPercept(rxItem, uMarker, rxPosition, xRotation))
        return false;
    xRotation.ToMatrix(rxOrientation);
    return true;
}

unsigned int ZT_Equipment_System::GetVisibleAimingState(bool bScopeAsScope) const
{
    // Callers that do not treat the scope as something special see aiming with an optical reported
    // as aiming without one.
    if (!bScopeAsScope && m_uVisibleAiming == ZT_AIMINGSTATE_WITH_OPTICAL)
        return ZT_AIMINGSTATE_WITHOUT_OPTICAL;
    return m_uVisibleAiming;
}

unsigned int ZT_Equipment_System::GetNextVisibleAimingState() const
{
    using namespace ZT_Equipment_System_Local;
    ZT_ActiveItem const* const pxItem = m_pxCurrent;
    if (!pxItem)
        return ZT_AIMINGSTATE_NONE;
    // The tests below run from special items to general rules and the first match decides, so
    // moving one changes the result for items that fit several.
    unsigned int const uA = m_uRequestedAiming;
    int const iS = pxItem->GetState();
    int const iR = pxItem->GetRequestedState();
    unsigned int const uCategory = CategoryOf(pxItem);
    if (HasComponent(pxItem, ZT_ITEMCOMPONENT_MEDICAL) || HasComponent(pxItem, ZT_ITEMCOMPONENT_SOUNDABLE))
    {
        if (uCategory != ZT_ITEMCATEGORY_ROCK)
            return uA;
        // A rock ignores the requested aim and shows state 2 whenever it is current, unless its
        // type forbids aiming.
        return HasHandFlag(pxItem, kuHandNoAim) ? 0u : 2u;
    }
    if (uCategory == ZT_ITEMCATEGORY_TRIPWIRE_MINE)
        return 0;
    if (uCategory == ZT_ITEMCATEGORY_BINOCULARS)
        return iS == ZT_ITEMSTATE_STOWED || iS == ZT_ITEMSTATE_STOW ? 0u : uA;
    // Placed before the reload rule, so an incapacitated owner on a client keeps its aim even
    // during a reload.
    if (!m_bServer && Neighbours().IsOwnerIncapacitated(*this))
        return uA;
    // Example: with state 2 requested during a reload, a player's item shows 0 while that of
    // another owner goes on showing 2.
    if (uA >= 1 && uA <= 3)
        return iS >= ZT_ITEMSTATE_RELOAD_ENTER && iS <= ZT_ITEMSTATE_RELOAD_EXIT && pxItem->IsPlayerOwned() ? 0u : uA;
    if (uA > 3)
        return uA;
    // The request is 0 from here on, since all higher values have returned above. What remains are
    // items that show an aim of their own accord.
    bool const bFirearm = HasComponent(pxItem, ZT_ITEMCOMPONENT_FIREARM);
    bool const bLauncher = bFirearm && uCategory == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER;
    if (bFirearm)
    {
        // A weapon that is still holding but has been asked to fire counts as firing, so the aim
        // is up before the shot itself begins.
        bool const bFiring = iS == ZT_ITEMSTATE_FIRE_ENTER || iS == ZT_ITEMSTATE_FIRE ||
                             (iS == ZT_ITEMSTATE_HOLD && (iR == ZT_ITEMSTATE_FIRE_ENTER || iR == ZT_ITEMSTATE_FIRE));
        if (m_bPlayer && bFiring)
            return 1;
        if (bLauncher && (HasHandFlag(pxItem, ZT_ActiveType::HAND_OFF_HAND) || HasComponent(pxItem, ZT_ITEMCOMPONENT_THROWABLE)))
            return 2;
    }
    if (HasComponent(pxItem, ZT_ITEMCOMPONENT_THROWABLE) && !bLauncher)
        if (!(uCategory == ZT_ITEMCATEGORY_DYNAMITE && (iS == ZT_ITEMSTATE_THROW_QUICK || iR == ZT_ITEMSTATE_THROW_QUICK)))
            return 2;
    // An off-hand item held ready shows the aiming its type names for use;
    // the item data carries no such field yet, so it shows none.
    return 0;
}

void ZT_Equipment_System::SetVisibleAimingState(unsigned int uState)
{
    // Calls without a change end here, so that m_fVisibleAimingTime marks the moment of the last
    // real change, which HoldFire needs.
    if (uState == m_uVisibleAiming)
        return;
    // Called before the member is updated, while both the old and the new state are at hand.
    HandleAimstateChange(m_uVisibleAiming, uState);
    m_fVisibleAimingTime = Tolva_Timers::GetServerAbsoluteTime();
    m_uVisibleAiming = uState;
    if (uState == 0 && m_bPlayer)
        ChangeWeaponVisibilityState(OnHandSlotForVisibility(), true);
}

bool ZT_Equipment_System::HoldFire() const
{
    if (!m_bPlayer || m_uRequestedAiming > 1)
        return true;
    if (m_uVisibleAiming == 0 || (m_uAnimFlags & kuAnimHoldFire) != 0)
        return false;
    // False at the very time at which the visible aim changed, true once the server clock has
    // moved on. This puts at least one time step between raising the aim and the shot.
    return m_fVisibleAimingTime != Tolva_Timers::GetServerAbsoluteTime();
}

Tolva_Vector_3 ZT_Equipment_System::CurrentAimDirection(unsigned int uCategory) const
{
    Tolva_Vector_3 xPosition, xForward;
    // The player's own client aims where its camera looks. The server, and a client without a
    // camera pose, use the owner's aim direction.
    if (!m_bServer && m_bMaster && Neighbours().CameraPose(xPosition, xForward))
        return xForward;
    Tolva_Vector_3 xAim = Neighbours().OwnerAimDirection(*this, uCategory);
    xAim.Normalise();
    return xAim;
}

bool ZT_Equipment_System::GetOwnerLocation(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    if (ZT_ServerEntity_PhysicalObject const* pxOwner = GetServerOwner())
    {
        rxPosition = pxOwner->GetPosition();
        rxOrientation = pxOwner->GetOrientation();
        return true;
    }
    if (ZT_ClientEntity_PhysicalObject const* pxOwner = GetClientOwner())
    {
        rxPosition = pxOwner->GetCurrentPosition();
        rxOrientation = pxOwner->GetCurrentOrientation();
        return true;
    }
    return false;
}

Tolva_Vector_3 ZT_Equipment_System::CacheAdjustedAimDirection(float fPitch)
{
    Tolva_Vector_3 const xAim = CurrentAimDirection(0);
    // An aim straight up or down has no usable heading, so 0 is taken in its place.
    float const fHeading = std::fabs(xAim.x) < 1e-6f && std::fabs(xAim.z) < 1e-6f ? 0.0f : std::atan2(xAim.x, xAim.z);
    // Keeps the heading and replaces the pitch, with positive values pointing down: heading 0 and
    // a pitch of 30 degrees give roughly (0, -0.5, 0.87). The result has length 1 by construction.
    m_xAdjustedAim = Tolva_Vector_3(std::cos(fPitch) * std::sin(fHeading), -std::sin(fPitch), std::cos(fPitch) * std::cos(fHeading));
    return m_xAdjustedAim;
}

void ZT_Equipment_System::GetShotAndPathOriginsAndOrientations(unsigned int uMarker, unsigned int uMarker2, Tolva_Vector_3& rxShotOrigin,
                                                               Tolva_Vector_3& rxPathOrigin, Tolva_Vector_3& rxDirection,
                                                               bool bFromCamera) const
{
    using namespace ZT_Equipment_System_Local;
    if (!m_pxCurrent)
        return;
    ZT_Equipment_Neighbours const& rxNeighbours = Neighbours();
    if (m_bServer)
    {
        rxNeighbours.ServerShotPose(*this, uMarker, uMarker2, bFromCamera, rxShotOrigin, rxPathOrigin, rxDirection);
        return;
    }
    Tolva_Quat xMarker;
    Tolva_Vector_3 xOwnerPosition, xOwnerForward;
    bool const bOwner = rxNeighbours.OwnerPose(*this, xOwnerPosition, xOwnerForward);
    // Marker 0 stands for the default muzzle. If the marker is not found, the path starts at the
    // owner, or at the world origin without one, and rxDirection keeps what the caller passed in.
    if (rxNeighbours.MarkerOnPercept(*m_pxCurrent, uMarker ? uMarker : kuDefaultMuzzleMarker, rxPathOrigin, xMarker))
        rxDirection = Forward(xMarker);
    else
        rxPathOrigin = bOwner ? xOwnerPosition : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Vector_3 xCamera, xCameraForward;
    bool const bCamera = rxNeighbours.CameraPose(xCamera, xCameraForward);
    // An aimed shot leaves from the camera; without one it leaves from the
    // muzzle like any other (the caller's placeholder origin is no place).
    if (bFromCamera && bCamera)
    {
        rxShotOrigin = xCamera;
        rxDirection = xCameraForward;
        float const fDot = xCameraForward.Dot(xOwnerForward);
        if (bOwner && std::fabs(fDot) > 1e-6f)
        {
            // Moves the start along the view ray to the plane through the owner, so that things
            // between camera and owner are not hit. With the camera 3 units behind an owner facing
            // the same way, fT is 3 and the shot starts level with the owner.
            float const fT = (xOwnerPosition - xCamera).Dot(xOwnerForward) / fDot;
            // A negative distance would put the start behind the camera; the shot then keeps the
            // camera position. Rays almost parallel to the plane were left out above, since the
            // division would blow up.
            if (fT >= 0.0f)
                rxShotOrigin = xCamera + xCameraForward * fT;
        }
        return;
    }
    float fDistance = 0.0f;
    // A shot that does not leave from the camera still has to land where the view points, so the
    // muzzle is turned towards the point the camera ray hits. For hits closer than kfBlendNear
    // that turn could be extreme, and the muzzle direction stays.
    if (m_bPlayer && bCamera && rxNeighbours.ProbeLineOfSight(*this, xCamera, xCameraForward, kfShotProbeLength, fDistance) &&
        fDistance > kfBlendNear)
    {
        Tolva_Vector_3 xToHit = (xCamera + xCameraForward * fDistance) - rxPathOrigin;
        xToHit.Normalise();
        if (fDistance < kfBlendFar)
        {
            Tolva_Vector_3 const xMuzzle = Forward(xMarker);
            Tolva_Quat const xTarget = Tolva_Quat::RotationFromAToB(xMuzzle, xToHit) * xMarker;
            // Rises from 0 at kfBlendNear to 1 at kfBlendFar, so the direction does not jump at
            // either distance. A hit halfway between them gives 0.5, half of the turn.
            float fWeight = (fDistance - kfBlendNear) / (kfBlendFar - kfBlendNear);
            fWeight = fWeight < 1.0f ? fWeight : 1.0f;
            xToHit = Forward(Tolva_Quat::Slerp(xMarker, xTarget, fWeight));
            xToHit.Normalise();
        }
        rxDirection = xToHit;
    }
    // Without the camera start, the shot and its visible path leave from the same point.
    rxShotOrigin = rxPathOrigin;
}

// ---------------------------------------------------------------------------
// Animation.

void ZT_Equipment_System::SetLayer(unsigned int uIndex, float fWeight, bool bActive)
{
    // The limit is the size of the array, not the number of layers in use. For layers in use on a
    // master, the next CheckAnimationLayers with a current item replaces these values.
    if (uIndex >= kuMaxLayers)
        return;
    m_axLayers[uIndex].m_fWeight = fWeight;
    m_axLayers[uIndex].m_bActive = bActive;
}

void ZT_Equipment_System::CheckAnimationLayers()
{
    if (!m_pxCurrent)
    {
        m_bLayersReady = true;
        return;
    }
    if (!m_bMaster)
        return;
    // The smallest active weight gates the items.
    int const iVisible = m_pxCurrent->GetStateVisible();
    for (unsigned int u = 0; u < m_uLayerCount; ++u)
        FetchLayerInfo(u, iVisible);
    bool bAny = false;
    float fWeight = 1.0f;
    for (unsigned int u = 0; u < m_uLayerCount; ++u)
        if (m_axLayers[u].m_bActive)
        {
            // The first active layer sets the value and later ones can only lower it: weights 0.8
            // and 0.3 give 0.3. Inactive layers are left out, because their weight of 0 would
            // otherwise block everything.
            fWeight = bAny && fWeight < m_axLayers[u].m_fWeight ? fWeight : m_axLayers[u].m_fWeight;
            bAny = true;
        }
    // Once reached, readiness stays until ResetLayerState, so a short gap without an active layer
    // does not take it back.
    m_bLayersReady = m_bLayersReady || bAny;
    // Three cases: not ready gives 0, ready with active layers gives their smallest weight, and
    // ready without any gives full weight.
    m_fLayerWeight = !m_bLayersReady ? 0.0f : bAny ? fWeight : 1.0f;
}

void ZT_Equipment_System::FetchLayerInfo(unsigned int uIndex, int iVisible)
{
    if (!m_bHasLayers || uIndex >= m_uLayerCount)
        return;
    Layer& rxLayer = m_axLayers[uIndex];
    // Reset before asking, so that a layer whose state cannot be read counts as inactive and does
    // not keep last frame's weight.
    rxLayer.m_bActive = false;
    rxLayer.m_fWeight = 0.0f;
    bool bListed = false;
    float fWeight = 1.0f;
    if (!Neighbours().LayerStateInfo(*this, rxLayer.m_uHash, iVisible, bListed, fWeight))
        return;
    // In the hold state a layer counts as active even if its current state does not list that
    // value; for the other values the listing decides.
    rxLayer.m_bActive = iVisible == ZT_ITEMVISIBLE_HOLD || bListed;
    if (rxLayer.m_bActive)
        rxLayer.m_fWeight = fWeight;
}

namespace ZT_Equipment_System_Layers
{
namespace
{
// Refreshed together when the shown percept type changes. The second set is refreshed only on a
// call with bAll, which the per-frame call from Update does not pass.
constexpr unsigned int kauItemLayerBlueprints[] = {0xCBECA5BFu, 0x413AB19Cu, 0x2B915E0Du};
constexpr unsigned int kauExtraLayerBlueprints[] = {0x42710BECu, 0x4425E48Bu, 0x45DABD2Au};
} // namespace
} // namespace ZT_Equipment_System_Layers

void ZT_Equipment_System::UpdateActorAnimationProperties(bool bAll)
{
    using namespace ZT_Equipment_System_Layers;
    if (m_bServer || !m_bHasLayers)
        return;
    unsigned int uType = m_uEmptyHandsType;
    // A stowed item is animated like empty hands. An item that is out but has no percept yet gives
    // 0, so a later percept shows up as a change and triggers the refresh.
    if (m_pxCurrent && m_pxCurrent->GetState() != ZT_ITEMSTATE_STOWED)
        uType = m_pxCurrent->GetPercept() ? m_pxCurrent->GetPercept()->PerceptTypeID() : 0u;
    ZT_Equipment_Neighbours const& rxNeighbours = Neighbours();
    if (uType != m_uLastPerceptType)
    {
        for (unsigned int uHash : kauItemLayerBlueprints)
            rxNeighbours.RefreshLayerBlueprint(*this, uHash);
        m_uLastPerceptType = uType;
    }
    for (unsigned int uHash : kauExtraLayerBlueprints)
        if (bAll)
            rxNeighbours.RefreshLayerBlueprint(*this, uHash);
}

void ZT_Equipment_System::HandleAnimFlags(uint64_t uFlags)
{
    // Without layers the ready bit is forced on, as nothing else would raise it. The current item
    // is given the flags as they came in, without that bit.
    m_uAnimFlags = m_bHasLayers ? uFlags : (uFlags | kuAnimLayerReady);
    if (m_pxCurrent)
        m_pxCurrent->HandleAnimFlags(uFlags);
    if (!m_bMaster)
        return;
    if (m_pxCurrent)
    {
        // The instant stow wins if both flags are set. The swap to empty applies only while the
        // on-hand item leads.
        if (uFlags & kuAnimStowAtOnce)
            BinkStowOnHand();
        else if ((uFlags & kuAnimSwapToEmpty) && m_pxCurrent == m_pxOnHand)
            SwapOnHandToItem(kuEmptyHands, false, false);
    }
    // Tested outside the block above, so it also works with no current item, which is when a draw
    // is most needed.
    if ((uFlags & kuAnimDraw) && !Neighbours().OwnerIgnoresUnstow(*this))
        UnstowWeapon(false, true);
}

uint64_t ZT_Equipment_System::GetItemAnimFlags() const { return m_pxCurrent ? m_pxCurrent->GetItemAnimFlags() : 0u; }

void ZT_Equipment_System::DestroyAllAimingArcs()
{
    ZT_Equipment_System_Local::StopArc(m_pxOnHand);
    ZT_Equipment_System_Local::StopArc(m_pxOffHand);
}

bool ZT_Equipment_System::OwnerCanSwapWeapons() const
{
    // Traversal blocks swaps unless the animation itself allows them through its flag.
    return !Neighbours().IsOwnerInTraversal(*this) || (m_uAnimFlags & kuAnimTraversalSwap) != 0;
}

// ---------------------------------------------------------------------------
// Give and drop.

void ZT_Equipment_System::GiveItem(unsigned int uTypeHash, unsigned int uQuantity, bool bFlag, unsigned int uExtra)
{
    // The server carries the gift out, a client master asks the server for it, and other copies do
    // nothing and wait to be told.
    if (m_bServer)
        DoGiveItem(uTypeHash, uQuantity, bFlag, uExtra);
    else if (m_bMaster)
        SendGiveItemMessage(uTypeHash, uQuantity, bFlag, uExtra);
}

// The server copy tells the client copies first, so that each still finds
// the item being replaced and puts it away as the server does. With the flag
// the items reach the copies through the inventory's quantity messages, which
// follow; without it nothing follows and each copy adds the item itself, so
// that its hand can take it (a copy never adds a given item a second time).
void ZT_Equipment_System::DoGiveItem(unsigned int uTypeHash, unsigned int uQuantity, bool bFlag, unsigned int uExtra)
{
    ZT_ItemType const* pxType = ZT_ItemTypeStore::GetItemType(uTypeHash);
    if (!pxType)
        return;
    if (m_bServer)
        SendGiveItemMessage(uTypeHash, uQuantity, bFlag, uExtra);
    // Must come before DoAddItem: the item to be replaced is found through the slot that the new
    // one is about to fill.
    bool const bOnHandWasCurrent = PutAwayItemReplacedBy(*pxType);
    if (m_bServer || !bFlag)
        m_rxInventory.DoAddItem(uTypeHash, uQuantity, true, ZT_INVENTORY_DROP_NONE, m_uIndex, uExtra, false, 0.0f, bFlag);
    // The new firearm is taken in hand only if it replaced the weapon that was leading. In other
    // cases the hands are left as they are.
    if (bOnHandWasCurrent && m_bMaster && pxType->HasComponent(ZT_ITEMCOMPONENT_FIREARM))
        m_uRequestedOnHand = uTypeHash;
}

bool ZT_Equipment_System::PutAwayItemReplacedBy(ZT_ItemType const& rxType)
{
    unsigned int const uSlot = rxType.GetInventorySlot();
    unsigned int uReplaced = 0;
    if (uSlot == ZT_Inventory::kuGeneralSlot)
        uReplaced = m_rxInventory.GetGeneralItemHash(11);
    else if (uSlot != kuNoSlot)
        uReplaced = m_rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(uSlot));
    bool bOnHandWasCurrent = false;
    if (uReplaced && m_pxOnHand && m_pxOnHand->GetTypeID() == uReplaced)
    {
        if (m_pxCurrent == m_pxOnHand)
        {
            bOnHandWasCurrent = true;
            BinkStowOnHand();
        }
        m_uLastUsedSlot = kuNoSlot;
        // Also wipes the empty-hands request that BinkStowOnHand has just filed, so that
        // DoGiveItem can ask for the new weapon in its place.
        m_uSwappingOnHand = m_uRequestedOnHand = 0;
    }
    else if (uReplaced && m_pxOffHand && m_pxOffHand->GetTypeID() == uReplaced)
    {
        if (m_pxCurrent == m_pxOffHand)
            BinkStowOffHand();
        m_uSwappingOffHand = m_uRequestedOffHand = 0;
    }
    return bOnHandWasCurrent;
}

unsigned int ZT_Equipment_System::DrawDropAmmo(unsigned int uMinimum, unsigned int uMaximum, uint32_t uDraw)
{
    uint64_t const uTop = uMaximum > uMinimum ? uMaximum : uMinimum;
    // Computed in 64 bits because the full range from 0 to the largest unsigned value has one
    // number too many for 32 bits and would wrap to 0, making the division below invalid.
    uint64_t const uRange = uTop - uMinimum + 1u;
    // Example: minimum 5, maximum 10 and draw 17 give a range of 6; 17 shifted right is 8, 8
    // modulo 6 is 2, and the result is 7. A maximum below the minimum gives a range of 1 and so
    // the minimum.
    return static_cast<unsigned int>(uMinimum + (static_cast<uint64_t>(uDraw >> 1) % uRange));
}

unsigned int ZT_Equipment_System::FirearmDropAmmo(ZT_ActiveType const& rxType) const
{
    ZT_ActiveType_Firearm const* pxFirearm = rxType.GetFirearm();
    // INT_MAX is the value the drop functions also use for items that have no ammunition count.
    if (!pxFirearm)
        return INT_MAX;
    return DrawDropAmmo(pxFirearm->m_uPickupAmmoMin, pxFirearm->m_uPickupAmmoMax, Neighbours().NextRandom());
}

void ZT_Equipment_System::RemoveWeapon(unsigned int uTypeHash, unsigned int uAmmo, Tolva_Vector_3 const& xVelocity, float fSpin)
{
    Neighbours().RemoveIntoPickup(*this, uTypeHash, uAmmo, xVelocity, fSpin);
}

void ZT_Equipment_System::DropCurrent(bool bAnySlot, Tolva_Vector_3 const& xVelocity, float fSpin)
{
    if (!m_bMaster)
        return;
    unsigned int uSlot = m_pxCurrent && m_pxCurrent->GetItemType() ? m_pxCurrent->GetItemType()->GetInventorySlot() : kuNoSlot;
    ZT_ItemType const* pxType = uSlot < ZT_Inventory::kuNumUniqueSlots
                                    ? m_rxInventory.GetUniqueItemType(static_cast<ZT_EINVENTORYSLOT>(uSlot))
                                    : nullptr;
    // Only if the current item names no droppable type, and the caller permits it, is the first
    // filled slot among 0 to 2 used instead.
    for (unsigned int u = 0; bAnySlot && !pxType && u < 3; ++u)
        pxType = m_rxInventory.GetUniqueItemType(static_cast<ZT_EINVENTORYSLOT>(u));
    if (!pxType)
    {
        MakeEmptyHandsCurrent();
        return;
    }
    ZT_ActiveType const* pxActive = dynamic_cast<ZT_ActiveType const*>(pxType);
    unsigned int const uAmmo = pxActive && pxType->HasComponent(ZT_ITEMCOMPONENT_FIREARM) ? FirearmDropAmmo(*pxActive) : INT_MAX;
    // The hands let go before the inventory removes the item, so no hand points at it any more.
    // pxType describes the type and not the held item, so it is still usable in the next line.
    MakeEmptyHandsCurrent();
    RemoveWeapon(pxType->GetTypeID(), uAmmo, xVelocity, fSpin);
}

void ZT_Equipment_System::DropWeaponInSlot(unsigned int uSlot, Tolva_Vector_3 const& xVelocity, float fSpin)
{
    if (!m_bServer || uSlot >= ZT_Inventory::kuNumUniqueSlots)
        return;
    ZT_ItemType const* pxType = m_rxInventory.GetUniqueItemType(static_cast<ZT_EINVENTORYSLOT>(uSlot));
    if (!pxType)
        return;
    unsigned int uAmmo = INT_MAX;
    // A player's weapon takes along the rounds that are in its magazine, while that of another
    // owner gets a random amount from its type's pickup range.
    if (m_bPlayer)
    {
        ZT_ActiveItem const* pxItem = ActiveItemOf(pxType->GetTypeID());
        if (pxItem && pxItem->GetFirearm())
            uAmmo = pxItem->GetFirearm()->GetMagazineRounds(-1);
    }
    else if (ZT_ActiveType const* pxActive = dynamic_cast<ZT_ActiveType const*>(pxType))
        uAmmo = FirearmDropAmmo(*pxActive);
    RemoveWeapon(pxType->GetTypeID(), uAmmo, xVelocity, fSpin);
}

// ---------------------------------------------------------------------------
// Action-completion callbacks.

bool ZT_Equipment_System::RegisterActionCompletionCallback(ActionCompletionCallback pfnCallback)
{
    if (!pfnCallback || m_uCallbackCount >= kuMaxCallbacks)
        return false;
    m_apfnCallbacks[m_uCallbackCount].store(pfnCallback, std::memory_order_seq_cst);
    ++m_uCallbackCount;
    return true;
}

bool ZT_Equipment_System::DeregisterActionCompletionCallback(ActionCompletionCallback pfnCallback)
{
    if (!pfnCallback)
        return false;
    // Removes the first match and stops, so a function registered twice has to be removed twice.
    for (auto& rxSlot : m_apfnCallbacks)
        if (rxSlot.load(std::memory_order_seq_cst) == pfnCallback)
        {
            rxSlot.store(nullptr, std::memory_order_seq_cst);
            --m_uCallbackCount;
            return true;
        }
    return false;
}

void ZT_Equipment_System::DeregisterAllActionCompletionCallbacks()
{
    for (auto& rxSlot : m_apfnCallbacks)
        rxSlot.store(nullptr, std::memory_order_seq_cst);
    m_uCallbackCount = 0;
}

bool ZT_Equipment_System::CallActionCompletionCallbacks(ZT_ItemInstance* pxInstance)
{
    // True stands for "nothing objected", and that is also the answer when there is nobody to ask
    // or the instance is of a kind that is not reported.
    if (!pxInstance || m_uCallbackCount == 0)
        return true;
    ZT_EINSTANCETYPE const eType = pxInstance->InstanceType();
    if (eType != ZT_INSTANCETYPE_BULLET && eType != ZT_INSTANCETYPE_PROJECTILE && eType != ZT_INSTANCETYPE_PLACEMENT &&
        eType != ZT_INSTANCETYPE_HEALTH)
        return true;
    // A bullet reports its recorded aiming state, its active type, its flag
    // bits 14-17, 19 and 20, whether the current item's optic has a range
    // adjustment set, and whether its silent bit (14) came from its
    // ammunition alone: the firearm type's gunshot loudness is positive. Its
    // shot-record words and the type's sway and second identifier are not
    // reported (0, -1, false, the item hash).
    ZT_ItemInstance::Message const& rxMessage = pxInstance->GetMessage();
    bool const bBullet = eType == ZT_INSTANCETYPE_BULLET;
    unsigned int const uFlags = bBullet ? static_cast<ZT_ItemInstance_Bullet const*>(pxInstance)->m_xData.m_uNodeFlags : 0u;
    auto const Bit = [uFlags](unsigned int uBit) { return (uFlags >> uBit & 1u) != 0; };
    float const fTime = bBullet ? rxMessage.m_fTimestamp + 0.25f : 0.25f;
    // Three bits from bit 21 upwards hold the aiming state at the time of the shot: a word with
    // just bit 22 set gives 2. Other instances report the aim requested now.
    unsigned int const uAiming = bBullet ? (uFlags >> 21 & 7u) : m_uRequestedAiming;
    unsigned int const uActiveType =
        bBullet && pxInstance->GetActiveType() ? pxInstance->GetActiveType()->GetTypeID() : rxMessage.m_uItemHash;
    ZT_ActiveItem_Optical const* pxOptic = bBullet && m_pxCurrent ? m_pxCurrent->GetOptical() : nullptr;
    bool const bRangeSet = pxOptic && pxOptic->GetRangeAdjustment() != 0.0f;
    ZT_ActiveType_Firearm const* pxFirearmType =
        bBullet && pxInstance->GetActiveType() ? pxInstance->GetActiveType()->GetFirearm() : nullptr;
    bool const bSilencedByAmmo = Bit(14) && pxFirearmType && pxFirearmType->Get(ZT_ActiveType_Firearm::F_GUNSHOT_LOUDNESS) > 0.0f;
    for (auto& rxSlot : m_apfnCallbacks)
    {
        ActionCompletionCallback const pfnCallback = rxSlot.load(std::memory_order_seq_cst);
        // All slots are walked, not just the first m_uCallbackCount, because a removed callback
        // leaves an empty place between the others.
        if (!pfnCallback)
            continue;
        // The first callback that returns false ends the round, and those in later slots are not
        // called. The order of the slots therefore matters.
        if (!pfnCallback(0, fTime, eType, pxInstance->GetOwnerGuid(), -1, static_cast<ZT_EAIMINGSTATE>(uAiming),
                         rxMessage.m_uItemHash, uActiveType, rxMessage.m_uItemHash,
                         static_cast<ZT_EITEMSTATE>(rxMessage.m_iItemState), Bit(14), Bit(15), Bit(16), false, Bit(17),
                         Bit(19), bRangeSet, Bit(20), bSilencedByAmmo))
            return false;
    }
    return true;
}
