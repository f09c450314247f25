// The tagging neighbours' default answers from the game's own entities: the
// client actors, vehicles, containers and traps, the local player's actor
// (its equipment, camera and input), the tagging line of sight and sound
// events.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <algorithm>

namespace ZT_Tagging_WorldAnswersLocal
{
typedef ZT_Tagging_Neighbours::Target Target;

// GetLocalPlayer needs this aiming state and the item category below together before it reports a
// view through binoculars.
constexpr unsigned int kuThroughOptic = 3;
constexpr unsigned int kuBinocularsCategory = 1;

// The player's actor, or the client actor of the guid it controls (the
// player may hold the guid alone).
static ZT_ClientEntity_Actor* PlayerActor(ZT_Player const* pxPlayer)
{
    // Null is accepted so that the result of ZT_Game_Core::GetLocalPlayer can be passed straight
    // in. A null result therefore means either no player or no actor for its guid.
    if (!pxPlayer)
        return nullptr;
    return pxPlayer->GetActor() ? pxPlayer->GetActor() : ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid());
}

static ZT_ClientEntity_Actor* LocalActor() { return PlayerActor(ZT_Game_Core::GetLocalPlayer()); }

// Tries actors, then vehicles, then traps, and gives null when none has the guid. Containers are
// not searched, so for a container's guid GetFlag answers false, SetFlag does nothing and
// GetEnemyType answers 0xFFFFFFFF.
static ZT_ClientEntity_PhysicalObject* FindObject(unsigned int uGuid)
{
    if (ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        return pxActor;
    if (ZT_ClientEntity_Vehicle* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid))
        return pxVehicle;
    return ZT_ClientEntity_Trap::Find(uGuid);
}

// The items the actor's body is known to carry, as its corpse items
// arrived: each with its item type and its "ItemTypes" blueprint's text.
static void ReadCarriedItems(ZT_ClientEntity_Actor const& rxActor, std::vector<ZT_Tagging_Neighbours::FocusItem>& rxOut)
{
    constexpr unsigned int kuItemBlueprintType = 0x818AD146u;
    constexpr unsigned int kuTextPage = 0x5966E98Eu, kuTextString = 0x573CCDEDu;
    rxOut.clear();
    // The reported count is capped at the actor's maximum, so the loop never asks for an item
    // beyond it.
    unsigned int const uCount = std::min(rxActor.GetCarriedCorpseItemCount(), ZT_ClientEntity_Actor::kuMaxCarriedCorpseItems);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_ClientEntity_Actor::CarriedCorpseItem const xCarried = rxActor.GetCarriedCorpseItem(u);
        // A zero hash marks an entry with no item. Skipping it means that positions in rxOut need
        // not match the actor's own item indices.
        if (xCarried.uItemHash == 0)
            continue;
        ZT_Tagging_Neighbours::FocusItem xItem;
        ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(xCarried.uItemHash);
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuItemBlueprintType, xCarried.uItemHash);
        // The type and the blueprint are looked up separately and either may be missing. These two
        // flags tell a reader which fields were really filled; a category of 0, for instance, is
        // also what an item without a type gets.
        xItem.bItemType = pxType != nullptr;
        xItem.bItemBlueprint = pxBlueprint != nullptr;
        xItem.uCategory = pxType ? static_cast<unsigned int>(pxType->GetCategory()) : 0u;
        if (pxBlueprint)
            xItem.xText = {pxBlueprint->GetParameterAsHash(kuTextPage, 0), pxBlueprint->GetParameterAsHash(kuTextString, 0)};
        xItem.uCount = xCarried.uQuantity;
        rxOut.push_back(xItem);
    }
}

// The tags' flags as the physical object keeps them.
static unsigned int ObjectProperty(unsigned int uHash)
{
    // Used by SetFlag, which writes the three tag flags as properties, while GetFlag reads the
    // same three as state bits. A new tag flag has to be added to both switches. Other hashes pass
    // through unchanged as property hashes.
    switch (uHash)
    {
    case ZT_Tag::kuIsTagged:
        return ZT_ClientEntity_PhysicalObject::kuPropTagged;
    case ZT_Tag::kuIsAutoTagged:
        return ZT_ClientEntity_PhysicalObject::kuPropAutoTagged;
    case ZT_Tag::kuIsShotTagged:
        return ZT_ClientEntity_PhysicalObject::kuPropShootTagged;
    default:
        return uHash;
    }
}

// Lists each instance of a container that has an animation.
class SilhouetteListFunctor : public Tolva_Container_ClientFunctor_NonConst
{
public:
    // The functor holds references to the neighbours and to the output list, so it must not
    // outlive them. ListSilhouettes makes it on the stack for a single traversal.
    SilhouetteListFunctor(ZT_Tagging_Neighbours& rxN, unsigned int uColour, std::vector<ZT_Tagging_Neighbours::SilhouetteDraw>& rxOut)
        : m_rxN(rxN), m_uColour(uColour), m_rxOut(rxOut)
    {
    }
    // Adds one draw for an instance with an animation and none for an instance without, so a
    // container can yield several draws in one colour or no draw at all.
    void Process(Tolva_ClientContainerInstance& rxInstance) override
    {
        if (Tolva_Animation* const pxAnimation = rxInstance.GetAnimation())
            Append(m_rxN, *pxAnimation, m_uColour, m_rxOut);
    }
    // Static so that ListSilhouettes can add the single animation of a physical object without
    // building a functor.
    static void Append(ZT_Tagging_Neighbours& rxN, Tolva_Animation& rxAnimation, unsigned int uColour,
                       std::vector<ZT_Tagging_Neighbours::SilhouetteDraw>& rxOut)
    {
        // The reference lasts only until the list next grows, so the entry is filled completely
        // here, before another one is added.
        ZT_Tagging_Neighbours::SilhouetteDraw& rxDraw = rxOut.emplace_back();
        rxDraw.pxAnimation = &rxAnimation;
        rxDraw.uColour = uColour;
        rxN.GetAnimationBox(rxAnimation, rxDraw.xCentre, rxDraw.xExtents);
    }

private:
    ZT_Tagging_Neighbours& m_rxN;
    unsigned int m_uColour;
    std::vector<ZT_Tagging_Neighbours::SilhouetteDraw>& m_rxOut;
};
} // namespace ZT_Tagging_WorldAnswersLocal

using namespace ZT_Tagging_WorldAnswersLocal;

// The result points at m_xFound, which the next call overwrites, so a caller that needs two
// targets at once has to copy the first. The look-ups run actor, vehicle, trap, container, and the
// first match decides the kind. An unknown guid gives null, but m_xFound has been reset by then
// all the same.
ZT_Tagging_Neighbours::Target const* ZT_Tagging_Neighbours::FindTarget(unsigned int uGuid)
{
    Target& rx = m_xFound;
    // Each kind fills only some of the fields. Without this reset a trap looked up after a
    // player's actor would still carry bPlayer and the actor's allegiance.
    rx = Target();
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
    {
        rx.eKind = Target::Kind::Actor;
        rx.uClass = pxActor->GetClassID();
        rx.uEntityType = pxActor->GetEnemyType();
        rx.bPlayer = pxActor->IsPlayer();
        rx.bAI = pxActor->IsAIActor();
        rx.bIncapacitated = pxActor->IsIncapacitated();
        rx.bHostile = pxActor->IsHostileToPlayer(true);
        rx.bTaggable = pxActor->SupportsTagging();
        rx.fHealth = pxActor->GetHealth();
        rx.uAllegiance = pxActor->GetAllegianceID();
        rx.xPosition = pxActor->GetCurrentPosition();
        return &rx;
    }
    if (ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid))
    {
        rx.eKind = Target::Kind::Vehicle;
        rx.uClass = pxVehicle->GetClassID();
        rx.uEntityType = pxVehicle->GetEnemyType();
        rx.bHostile = pxVehicle->IsHostileToPlayer(true);
        rx.bTaggable = pxVehicle->SupportsTagging();
        rx.fHealth = pxVehicle->GetHealth();
        rx.bDestroyed = pxVehicle->IsDestroyed();
        rx.xPosition = pxVehicle->GetCurrentPosition();
        return &rx;
    }
    // The radius and the owning team are filled for traps alone. A trap sets no hostility, so
    // bHostile stays at its default and says nothing about it.
    if (ZT_ClientEntity_Trap const* const pxTrap = ZT_ClientEntity_Trap::Find(uGuid))
    {
        rx.eKind = Target::Kind::Trap;
        rx.uClass = pxTrap->GetClassID();
        rx.uEntityType = pxTrap->GetEnemyType();
        rx.bTaggable = pxTrap->SupportsTagging();
        rx.fHealth = pxTrap->GetHealth();
        rx.fRadius = pxTrap->GetOuterRadius();
        rx.uOwnerTeam = pxTrap->GetTeam();
        rx.xPosition = pxTrap->GetCurrentPosition();
        return &rx;
    }
    // A container gets no position, health or tagging support here. Those fields hold defaults and
    // must not be read as facts about it.
    if (ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
    {
        rx.eKind = Target::Kind::Container;
        rx.uClass = pxContainer->GetClassID();
        rx.uContainerKind = pxContainer->GetContainerType();
        return &rx;
    }
    return nullptr;
}

// Answers puGuids[u] in pxOut[u], so pxOut needs room for uCount entries. It does not touch
// m_xFound, and a pointer from an earlier FindTarget keeps its contents.
void ZT_Tagging_Neighbours::GatherTagFacts(unsigned int const* puGuids, unsigned int uCount, TagFacts* pxOut)
{
    // The same look-ups, in the same order, as FindTarget, keeping only what
    // a tag's update reads.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        TagFacts& rx = pxOut[u];
        // Clears the entry before the look-ups, since an unknown guid leaves the loop body early
        // and its entry would otherwise keep the caller's old values.
        rx = TagFacts();
        unsigned int const uGuid = puGuids[u];
        if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        {
            rx.eKind = Target::Kind::Actor;
            rx.fHealth = pxActor->GetHealth();
            rx.xPosition = pxActor->GetCurrentPosition();
        }
        else if (ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid))
        {
            rx.eKind = Target::Kind::Vehicle;
            rx.fHealth = pxVehicle->GetHealth();
            rx.bDestroyed = pxVehicle->IsDestroyed();
            rx.xPosition = pxVehicle->GetCurrentPosition();
        }
        else if (ZT_ClientEntity_Trap const* const pxTrap = ZT_ClientEntity_Trap::Find(uGuid))
        {
            rx.eKind = Target::Kind::Trap;
            rx.fHealth = pxTrap->GetHealth();
            rx.xPosition = pxTrap->GetCurrentPosition();
        }
        else if (ZT_ClientEntity_Container::Find(uGuid))
            rx.eKind = Target::Kind::Container;
        else
            continue;
        // Reached only when one of the four look-ups matched; the continue above skips both flags
        // for an unknown guid.
        rx.bFound = true;
        rx.bRenderable = true;
    }
}

// Appends to rxOut without clearing it, unlike ListActors, so the caller decides when a new list
// starts. A physical object adds at most one draw, a container one for each animated instance, and
// an unknown guid none.
void ZT_Tagging_Neighbours::ListSilhouettes(SilhouetteRequest const* pxRequests, unsigned int uCount, std::vector<SilhouetteDraw>& rxOut)
{
    for (unsigned int u = 0; u < uCount; ++u)
    {
        SilhouetteRequest const& rxRequest = pxRequests[u];
        // A guid that belongs to a physical object never reaches the container branch, even when
        // the object has no animation to draw.
        if (ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(rxRequest.uGuid))
        {
            // The game animation is only the fallback for an object whose GetAnimation gives null.
            Tolva_Animation* const pxAnimation = pxObject->GetAnimation() ? pxObject->GetAnimation() : pxObject->GetGameAnimation();
            if (pxAnimation)
                SilhouetteListFunctor::Append(*this, *pxAnimation, rxRequest.uColour, rxOut);
        }
        else if (ZT_ClientEntity_Container* const pxContainer = ZT_ClientEntity_Container::Find(rxRequest.uGuid))
        {
            if (Tolva_ClientContainerInstance* const pxRoot = pxContainer->GetRoot())
            {
                SilhouetteListFunctor xFunctor(*this, rxRequest.uColour, rxOut);
                pxRoot->TraverseWith(xFunctor);
            }
        }
    }
}

// Replaces the contents of rxOut with the guid of each actor in the client list. Nothing is
// filtered here, so callers test health, side or kind themselves.
void ZT_Tagging_Neighbours::ListActors(std::vector<unsigned int>& rxOut)
{
    rxOut.clear();
    ZT_ClientEntity_Actor::GetList().ForEach([&rxOut](ZT_ClientEntity_Actor* pxActor) { rxOut.push_back(pxActor->GetGuid()); });
}

void ZT_Tagging_Neighbours::ListVehicles(std::vector<unsigned int>& rxOut) { ZT_ClientEntity_Vehicle::ListGuids(rxOut); }

// False covers three cases that a caller cannot tell apart: no such object, no such property, and
// a flag that is off.
bool ZT_Tagging_Neighbours::GetFlag(unsigned int uGuid, unsigned int uHash)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = FindObject(uGuid);
    if (!pxObject)
        return false;
    switch (uHash)
    {
    case ZT_Tag::kuIsTagged:
        return pxObject->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
    case ZT_Tag::kuIsAutoTagged:
        return pxObject->HasState(ZT_ClientEntity_PhysicalObject::kusStateAutoTagged);
    case ZT_Tag::kuIsShotTagged:
        return pxObject->HasState(ZT_ClientEntity_PhysicalObject::kusStateShootTagged);
    default:
    {
        Tolva_Any_Type xValue;
        // The pointer may refer to storage inside xValue, which is why xValue is declared outside
        // the expression and lives until the value has been read. A property that yields no bool
        // pointer counts as false.
        bool const* const pbValue = pxObject->GetProperty(uHash, xValue, Tolva_Any_Type()) ? xValue.GetValuePointer<bool>() : nullptr;
        return pbValue && *pbValue;
    }
    }
}

// Does nothing for a guid that FindObject does not know. ObjectProperty first turns a tag hash
// into the property that the object accepts.
void ZT_Tagging_Neighbours::SetFlag(unsigned int uGuid, unsigned int uHash, bool bValue)
{
    if (ZT_ClientEntity_PhysicalObject* const pxObject = FindObject(uGuid))
        pxObject->SetProperty(ObjectProperty(uHash), Tolva_Any_Type(bValue), Tolva_Any_Type());
}

// Takes a snapshot of the player for the caller to keep. Without an actor the default LocalPlayer
// is returned, so bActor has to be tested before the other fields are used; bInputHandler and
// bCamera guard their own groups in the same way.
ZT_Tagging_Neighbours::LocalPlayer ZT_Tagging_Neighbours::GetLocalPlayer()
{
    LocalPlayer xLocal;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // PlayerActor gives null for a null player, so once the actor has been tested pxPlayer is
    // known to be set too and is dereferenced below without a test of its own.
    ZT_ClientEntity_Actor* const pxActor = PlayerActor(pxPlayer);
    if (!pxActor)
        return xLocal;
    ZT_Actor_InputHandler_Neighbours& rxInput = ZT_Actor_InputHandler_Neighbours::Get();
    xLocal.bActor = true;
    xLocal.uActor = pxActor->GetGuid();
    xLocal.xPosition = pxActor->GetCurrentPosition();
    xLocal.bIsLocalPlayer = pxActor->IsLocalPlayer();
    xLocal.uAllegiance = pxActor->GetAllegianceID();
    ZT_Actor_InputHandler const* const pxInput = pxPlayer->GetInputHandler();
    xLocal.bInputHandler = pxInput != nullptr;
    if (pxInput)
    {
        xLocal.fTagControl = pxInput->GetControlMapValue(111);
        xLocal.fEnvironmentControl = pxInput->GetControlMapValue(58);
    }
    xLocal.bGamepad = rxInput.IsGamepadLastUsed();
    if (ZT_Camera_Handler* const pxCamera = pxPlayer->GetCameraHandler())
    {
        xLocal.bCamera = true;
        xLocal.xCameraPosition = pxCamera->GetCameraPosition();
        xLocal.xCameraDirection = pxCamera->GetCameraDirection();
    }
    unsigned int const uAiming = rxInput.GetAimingState(pxActor);
    unsigned int const uCategory = rxInput.GetCurrentItemCategory(pxActor);
    // State 3 with category 1 sets all the binocular flags. State 3 with category 2 sets
    // bAimingState3 alone, and state 0 with category 1 sets bCategoryBinoculars alone.
    xLocal.bAimingState3 = uAiming == kuThroughOptic;
    xLocal.bCategoryBinoculars = uCategory == kuBinocularsCategory;
    xLocal.bAimingThroughBins = xLocal.bAimingState3 && xLocal.bCategoryBinoculars;
    // No separate menu state is consulted: the menu counts as open exactly while the player aims
    // through the binoculars.
    xLocal.bBinocularsMenuOpen = xLocal.bAimingThroughBins;
    xLocal.bAimingThroughScope = rxInput.IsAimingThroughScope(pxActor);
    // Equipment 0 may not exist, and then uZoomIndex keeps its default.
    if (pxActor->GetEquipment(0).Exists())
        xLocal.uZoomIndex = pxActor->GetEquipment(0).CurrentZoomIndex();
    return xLocal;
}

// On false rxOut is left as the caller had it.
bool ZT_Tagging_Neighbours::GetLocalActorPosition(Tolva_Vector_3& rxOut)
{
    ZT_ClientEntity_Actor const* const pxActor = LocalActor();
    if (!pxActor)
        return false;
    rxOut = pxActor->GetCurrentPosition();
    return true;
}

// A zero hash is never looked up and an unknown one finds no event; in both cases nothing is
// played, so callers may pass a sound that was not set.
void ZT_Tagging_Neighbours::PlaySound(unsigned int uHash)
{
    if (Tolva_Sound_Event const* const pxEvent = uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr)
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, 999, 1.0f);
}

void ZT_Tagging_Neighbours::QueuePrompt(unsigned int uPrompt)
{
    ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(uPrompt), 0u, true);
}

void ZT_Tagging_Neighbours::RemovePrompt(unsigned int uPrompt) { ZT_HUD_NotificationPolicy_ActionPrompt::RemoveNotification(static_cast<int>(uPrompt)); }

void ZT_Tagging_Neighbours::RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, bSecondShowing, bInstant);
}

// Casts one ray and returns true only when it found an entity that can be named. The environment
// flag, distance and normal are filled even on false, so a caller can still learn where the ray
// ended; uGuid is set on true only.
bool ZT_Tagging_Neighbours::TestTaggingLOS(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection, unsigned int uIgnore,
                                           unsigned int uFlags, LOSResult& rxOut)
{
    rxOut = LOSResult();
    Tolva_LOS_InputData xRay;
    xRay.Initialise(xPosition, xDirection, uIgnore);
    // Set after Initialise so that the caller's flags are the ones in force for the test.
    xRay.uFlags = uFlags;
    Tolva_LOS_OutputData xHit;
    // The output takes the ray's reach, so this has to follow Initialise.
    xHit.Reset(xRay.fReach);
    bool const bHit = ZT_LOS::TestAgainstEntitiesForTagging(&xRay, &xHit);
    rxOut.bEnvironmentHitFirst = xHit.ucEnvironmentHit != 0;
    rxOut.fDistance = xHit.fHitDistance;
    rxOut.xNormal = xHit.normal;
    // A hit alone is not enough. With a wall in front of a vehicle, bEnvironmentHitFirst is set
    // and the answer is false, and a hit with guid 0 names no entity.
    if (!bHit || rxOut.bEnvironmentHitFirst || xHit.uHitGuid == 0)
        return false;
    rxOut.uGuid = xHit.uHitGuid;
    return true;
}

// The result says whether the watcher's actor exists, not whether a skill was found: an actor
// without player info gives true with a skill of 0.
bool ZT_Tagging_Neighbours::GetFocusSkill(unsigned int uWatcherActor, float& rfSkill)
{
    rfSkill = 0.0f;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uWatcherActor);
    if (!pxActor)
        return false;
    if (ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxActor->GetPlayerInfoGuid(), true))
        rfSkill = pxInfo->GetFocusSkill();
    return true;
}

// rxOut is reset only after the actor is found, so on false it still holds the caller's values.
bool ZT_Tagging_Neighbours::GetFocusActor(unsigned int uGuid, FocusActor& rxOut)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxOut = FocusActor();
    rxOut.uAlertState = pxActor->GetAlertState();
    rxOut.bInvestigating = pxActor->IsInvestigatingOnServer();
    ZT_Inventory_Interface const& rxInventory = pxActor->GetInventory();
    // An actor without an inventory still gives an answer; its weapon flags and texts just stay at
    // their defaults.
    if (rxInventory.Exists())
    {
        for (unsigned int u = 0; u < 3; ++u)
        {
            ZT_ItemType const* const pxType = rxInventory.GetInventoryTypeInSlot(static_cast<ZT_EINVENTORYSLOT>(u));
            rxOut.abWeapons[u] = pxType != nullptr;
            if (pxType)
                rxOut.axWeapons[u] = {pxType->GetPresentation().m_uTextPage, pxType->GetPresentation().m_uLongName};
        }
    }
    // An empty list alone proves nothing about the body. bItemsGenerated below separates a body
    // with nothing on it from one whose items have not arrived.
    ReadCarriedItems(*pxActor, rxOut.axItems);
    rxOut.uBoobyTrapOwner = pxActor->GetBoobyTrapGuid();
    // A knocked-out body carries the special-search (corpse) flag.
    rxOut.bKnockedOut = pxActor->GetCorpseFlag();
    // The items the body carries are drawn by its server half when first
    // asked for (GenerateCorpseItems); until the answer came none are known.
    rxOut.bItemsGenerated = pxActor->AreCorpseItemsGenerated();
    return true;
}

// The request goes through the searching player's corpse search and only names the target by its
// record. Nothing is returned here; GetFocusActor reads the items from the target once they are
// there.
void ZT_Tagging_Neighbours::GenerateCorpseItems(unsigned int uGuid, unsigned int uPlayerActor)
{
    ZT_ClientEntity_Actor* const pxTarget = ZT_ClientEntity_Actor::FindActor(uGuid);
    ZT_ClientEntity_Actor* const pxPlayer = ZT_ClientEntity_Actor::FindActor(uPlayerActor);
    // The last test ends the requests once the items exist. Until then a caller that asks again
    // reaches the search again.
    if (!pxTarget || !pxPlayer || pxTarget->AreCorpseItemsGenerated())
        return;
    if (ZT_Actor_CorpseSearch* const pxSearch = pxPlayer->GetCorpseSearch())
        pxSearch->GenerateCorpseItems(pxTarget->GetCorpseSearchRecord(), ZT_Actor_CorpseSearch::kuNoGuid);
}

// The planter is the trap's owner, while its actor is there.
bool ZT_Tagging_Neighbours::GetFocusTrap(unsigned int uGuid, FocusTrap& rxOut)
{
    ZT_ClientEntity_Trap const* const pxTrap = ZT_ClientEntity_Trap::Find(uGuid);
    if (!pxTrap)
        return false;
    rxOut = FocusTrap();
    rxOut.fRadius = pxTrap->GetOuterRadius();
    rxOut.bFriendly = pxTrap->IsFriendlyTrap();
    rxOut.uPlanter = pxTrap->GetOwnerGuid();
    // uPlanter keeps the guid even when its actor is gone, so test bPlanter before looking the
    // planter up.
    rxOut.bPlanter = rxOut.uPlanter != ZT_ClientEntity_PhysicalObject::kuNoGuid && ZT_ClientEntity_Actor::FindActor(rxOut.uPlanter) != nullptr;
    return true;
}

bool ZT_Tagging_Neighbours::GetFocusVehicle(unsigned int uGuid, FocusVehicle& rxOut)
{
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid);
    if (!pxVehicle)
        return false;
    rxOut = FocusVehicle();
    // Each weak spot gets an entry in index order, with its destroyed flag beside its description,
    // so destroyed ones stay in the list.
    for (unsigned int u = 0; u < pxVehicle->GetNumWeakSpots(); ++u)
        rxOut.axWeakSpots.push_back(
            {pxVehicle->GetWeakSpotDescriptionHash(u), ZT_ClientEntity_Vehicle::IsDestroyedWeakSpotState(pxVehicle->GetWeakSpotContainerState(u))});
    rxOut.bActorDriver = pxVehicle->HasActorDriver();
    rxOut.bDriverDead = pxVehicle->IsDriverKilled();
    rxOut.bGunner = pxVehicle->HasActorMainGunner();
    rxOut.bGunnerDead = pxVehicle->IsMainGunnerKilled();
    rxOut.uVehicleType = pxVehicle->GetVehicleType();
    return true;
}

// True means only that the container exists. Whether it has a status text is told by
// bStatusBlueprint, which stays at its default for a container with no root or no tagging
// blueprint.
bool ZT_Tagging_Neighbours::GetFocusContainer(unsigned int uGuid, FocusContainer& rxOut)
{
    constexpr unsigned int kuTaggingType = Tolva_GetHashID("tagging");
    constexpr unsigned int kuStatusPage = 0xBF738AB0u, kuStatusString = 0xB6EB03F2u;
    ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    rxOut = FocusContainer();
    Tolva_ClientContainerInstance* const pxRoot = pxContainer->GetRoot();
    if (!pxRoot)
        return true;
    unsigned int uBlueprint = 0;
    // The root's own definition is preferred, and the tree is walked only when the root is of
    // another type or names no blueprint.
    if (pxRoot->GetDefinition().GetBlueprintTypeHash() == kuTaggingType && pxRoot->GetDefinition().GetBlueprintHash() != 0)
        uBlueprint = pxRoot->GetDefinition().GetBlueprintHash();
    else
    {
        ZT_Container_ClientFunctor_FindBlueprintOfType xFind(kuTaggingType, true);
        pxRoot->TraverseWith(xFind);
        // m_uHash is used only when the search reports a match. Zero then stands for no blueprint
        // and skips the look-up below.
        uBlueprint = xFind.m_bFound ? xFind.m_uHash : 0u;
    }
    Tolva_Blueprint const* const pxBlueprint = uBlueprint != 0 ? Tolva_Blueprint_System::GetBlueprintByHashID(kuTaggingType, uBlueprint) : nullptr;
    if (pxBlueprint)
    {
        rxOut.bStatusBlueprint = true;
        rxOut.xStatus = {pxBlueprint->GetParameterAsHash(kuStatusPage, 0), pxBlueprint->GetParameterAsHash(kuStatusString, 0)};
    }
    return true;
}

// Folds an unknown guid and an object without an enemy type into one value, so callers need a
// single comparison. FindTarget stores the object's own value without this translation.
unsigned int ZT_Tagging_Neighbours::GetEnemyType(unsigned int uGuid)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = FindObject(uGuid);
    if (!pxObject || pxObject->GetEnemyType() == ZT_ClientEntity_PhysicalObject::kucNoEnemyType)
        return 0xFFFFFFFFu;
    return pxObject->GetEnemyType();
}
