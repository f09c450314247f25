// The game's client container: create data, tag state, game blueprint,
// properties and the bullet camera's first direction.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_BulletCamDirection.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_Mesh.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <vector>

namespace ZT_ClientEntity_Container_Local
{
namespace
{
// Both IDs go unread to the neighbours' OnPresentationMessage; nothing in HandleMessage unpacks
// them.
constexpr unsigned short kusMsgApplyToEntityA = 0x80AE;
constexpr unsigned short kusMsgApplyToEntityB = 0x80AF;
// FindFromUniqueID_Mesh compares a part's classification with this value before it casts, so it
// must stay equal to what mesh parts report.
constexpr unsigned int kuMeshClassification = 1;


// HandleMessage takes this pair over only where the server is local and bit 0 of the tag byte is
// set. Otherwise both messages travel on to the engine's container.
constexpr unsigned short kusMsgExternalOn = 213;
constexpr unsigned short kusMsgExternalOff = 214;

// Fallback object that answers until another is installed, and again after Install is given null.
ZT_ClientContainer_Neighbours g_xDefaultNeighbours;
// Never null: it starts at the default object and Install replaces null with that same object. Get
// dereferences it without a check and relies on this.
ZT_ClientContainer_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
// The tagged containers' guids (at most kuMaxTagged).
std::vector<unsigned int> g_xTaggedContainers;

// Decides which messages HandleMessage passes on whole to the neighbours. An ID added here no
// longer reaches the engine's handler, because HandleMessage returns true right after forwarding
// it.
bool IsPresentationMessage(unsigned short usID)
{
    namespace M = ZT_ServerContainer_Messages;
    switch (usID)
    {
    case M::kusMsgTagEntity:
    case kusMsgApplyToEntityA:
    case kusMsgApplyToEntityB:
    case M::kusMsgExitDamageA:
    case M::kusMsgExitDamageB:
    case M::kusMsgFocusReply:
    case M::kusMsgFocusComplete:
        return true;
    default:
        return false;
    }
}
} // namespace
} // namespace ZT_ClientEntity_Container_Local

// Swaps the object behind Get. Only the pointer is kept, with no ownership taken, so the caller
// has to keep the object alive until it installs another one or null.
void ZT_ClientContainer_Neighbours::Install(ZT_ClientContainer_Neighbours* pxNeighbours)
{
    using namespace ZT_ClientEntity_Container_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_ClientContainer_Neighbours& ZT_ClientContainer_Neighbours::Get() { return *ZT_ClientEntity_Container_Local::g_pxNeighbours; }

// Follows a chain in which each lookup depends on the one before: local player, that player's
// info, the owner's info. A missing link gives false. The last line can read pxLocal because
// pxOwner is only looked up when pxLocal was found.
bool ZT_ClientContainer_Neighbours::IsOnLocalPlayersTeam(unsigned int uOwner) const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_PlayerInfo const* const pxLocal =
        pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetPlayerGuid(), true) : nullptr;
    ZT_ClientEntity_PlayerInfo const* const pxOwner = pxLocal ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uOwner, true) : nullptr;
    return pxOwner && pxOwner->GetMultiplayerTeam() == pxLocal->GetMultiplayerTeam();
}

void ZT_ClientContainer_Neighbours::RemoveInteractable(unsigned int uContainer)
{
    ZT_Actor_HUDHandler::RemoveFromInteractableContainersListIfPresent(uContainer);
}

void ZT_ClientEntity_Container::Register() { Tolva_ContainerRegistry::GetInstance().AddClientEntity(&Create, true); }

// Registers the client container, the mesh overrides and the server container in one call, so
// client and server creation use the game's own types together.
void ZT_Container_RegisterProjectContainerTypeOverides()
{
    ZT_ClientEntity_Container::Register();
    ZT_ClientContainerInstance_Mesh::RegisterMeshOverrides();
    ZT_ServerEntity_Container::Register();
}

// Returns null both for an unknown guid and for an entity that is not the game's container class.
// Callers can therefore use it as a type test, as GetTargetKind does.
ZT_ClientEntity_Container* ZT_ClientEntity_Container::Find(unsigned int uGuid)
{
    return dynamic_cast<ZT_ClientEntity_Container*>(FindByGuid(uGuid));
}

// The client actor's interaction targets: a game client container or a
// client vehicle; a charge goes on the vehicle's charge marker.
ZT_ClientActor_AnimFlagNeighbours::TargetKind ZT_ClientActor_AnimFlagNeighbours::GetTargetKind(unsigned int uGuid)
{
    // The container lookup comes first, so the vehicle list is searched only when no game
    // container has the guid.
    if (ZT_ClientEntity_Container::Find(uGuid))
        return TargetKind::Container;
    return ZT_ClientEntity_Vehicle::Find(uGuid) ? TargetKind::Vehicle : TargetKind::None;
}

bool ZT_ClientActor_AnimFlagNeighbours::GetVehicleChargeMarker(unsigned int uVehicleGuid, Tolva_Vector_3& rxOut)
{
    constexpr unsigned int kuChargeMarker = 0x4792ABABu;
    ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uVehicleGuid);
    // An unknown vehicle ends the expression early, which gives false and leaves rxOut as the
    // caller had it.
    return pxVehicle && pxVehicle->GetWorldSpaceMarkerPoint(kuChargeMarker, &rxOut, nullptr);
}

// Tries its handlers in a fixed order: tag, external control, presentation, then the engine's
// container. True means the message was consumed and the engine's handler never sees it. A tag
// message counts as consumed even when ProcessTag refuses its data or its owner.
bool ZT_ClientEntity_Container::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Container_Local;
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == ZT_ServerContainer_Messages::kusMsgTag)
    {
        ProcessTag(*pxMessage);
        return true;
    }
    bool const bExternal = pxMessage->usMsgID == kusMsgExternalOn || pxMessage->usMsgID == kusMsgExternalOff;
    // Bit 0 is the same bit that GetProperty reports as externally controllable. All three
    // conditions must hold, or the message falls through to the engine's handler further down.
    if (bExternal && (m_ucTagByte & ZT_ClientContainer_CreateData::kucTagByteBit0) && Tolva_Container_System::IsLocalServer())
    {
        SetExternallyControlled_AndInterpolate(pxMessage->usMsgID == kusMsgExternalOn);
        return true;
    }
    if (IsPresentationMessage(pxMessage->usMsgID))
    {
        // The completed focus counts towards the statistic only on the machine of the player who
        // owns the tag; the message itself is forwarded for any owner.
        if (pxMessage->usMsgID == ZT_ServerContainer_Messages::kusMsgFocusComplete && ZT_Game_Core::IsLocalPlayer(m_uTagOwner))
            Shared_StatTracker::HandleEvent(kuStatEventFocusComplete, 1);
        ZT_ClientContainer_Neighbours::Get().OnPresentationMessage(GetGuid(), *pxMessage);
        return true;
    }
    return Tolva_ClientEntity_Container::HandleMessage(pxMessage);
}

// Applies a tag or untag message to the tag byte and the owner. Data that does not unpack changes
// nothing.
void ZT_ClientEntity_Container::ProcessTag(Tolva_Message const& rxMessage)
{
    ZT_ContainerTagMessage xTag;
    if (!xTag.Unpack(rxMessage.pData, rxMessage.uDataSize))
        return;
    // Another team's tags are not this player's to see.
    if (!ZT_Game_Core::IsLocalPlayer(xTag.uOwner) && !HasBeenTaggedByMyTeam(xTag.uOwner))
        return;
    // The tag flag governs all three writes below. With the tag and automatic flags both set, both
    // bits go on and the owner is stored. With only the automatic flag set, bTag is false, so both
    // bits go off and the owner becomes 999, meaning nobody.
    bool const bTag = (xTag.ucFlags & ZT_ContainerTagMessage::kucFlagTag) != 0;
    SetTagBit(ZT_ClientContainer_CreateData::kucTagByteTagged, bTag);
    SetTagBit(ZT_ClientContainer_CreateData::kucTagByteAutoTagged, bTag && (xTag.ucFlags & ZT_ContainerTagMessage::kucFlagAutomatic) != 0);
    m_uTagOwner = bTag ? xTag.uOwner : 999u;
}

// Passing 999 asks about this container's stored owner instead of a given one. The owner matters
// only in team-based modes; in other modes the answer comes from the container's own tag bit and
// whether the game is co-op.
bool ZT_ClientEntity_Container::HasBeenTaggedByMyTeam(unsigned int uOwner) const
{
    ZT_GameMode const& rxMode = ZT_Settings::GetGameModeRules();
    if (rxMode.IsTeamBased())
        return ZT_ClientContainer_Neighbours::Get().IsOnLocalPlayersTeam(uOwner == 999u ? m_uTagOwner : uOwner);
    return IsTagged() && ZT_Settings::IsCoop();
}

// Applies to adversarial multiplayer only. It drops the tagged bit when the owner is neither the
// local player nor on the local player's team, so an opponent's tag carried in the create data
// does not show.
void ZT_ClientEntity_Container::ValidateTag()
{
    if (!IsTagged() || !ZT_Settings::GetGameModeRules().IsAdversarialMP())
        return;
    if (!ZT_Game_Core::IsLocalPlayer(m_uTagOwner) && !HasBeenTaggedByMyTeam(999u))
        SetTagBit(ZT_ClientContainer_CreateData::kucTagByteTagged, false);
}

void ZT_ClientEntity_Container::ProcessCreateMessageProjectData(Tolva_Container_Create_Stream& rxStream, float)
{
    // Everything is read into a local record first. If the stream ends early, no member has been
    // touched yet and the existing values stay whole instead of half replaced.
    ZT_ClientContainer_CreateData xData;
    if (!xData.Read(rxStream))
    {
        Tolva_CommandConsole::Printf("Game container %u: create data cut short, designer values left\n", GetGuid());
        return;
    }
    m_bMoveTestA = xData.bMoveTestA;
    m_bMoveTestB = xData.bMoveTestB;
    m_uBulletCamHash = xData.uBulletCamHash;
    m_uObjectiveGuid = xData.uObjectiveGuid;
    m_bBulletCamSync = xData.bBulletCamSync;
    m_bDesignerFlag2 = xData.bDesignerFlag2;
    m_bDesignerFlag3 = xData.bDesignerFlag3;
    // The owner in the record counts only when its flag says one was sent; otherwise 999 marks the
    // container as having no owner.
    m_uTagOwner = xData.bHasTagOwner ? xData.uTagOwner : 999u;
    // Only these four bits are taken from the stream. The merge below clears them in the local
    // byte and copies in the sent ones, so any other bit in the byte keeps its local value. The
    // cast is there because the bit operations are done in int.
    unsigned char const ucCarried = ZT_ClientContainer_CreateData::kucTagByteBit0 | ZT_ClientContainer_CreateData::kucTagByteTagged | ZT_ClientContainer_CreateData::kucTagByteAutoTagged | ZT_ClientContainer_CreateData::kucTagByteBit4;
    m_ucTagByte = static_cast<unsigned char>((m_ucTagByte & ~ucCarried) | (xData.ucTagByte & ucCarried));
}

// Derives the cached game state from the container's current parts: blueprint kind, hashes, type
// and line-of-sight box. The results are copies, so a later change to the parts shows here only
// after this runs again.
void ZT_ClientEntity_Container::PostChangeInitialisation()
{
    Tolva_Container const* const pxPart = FindBlueprint(kuGameBlueprintType, false);
    if (!pxPart)
    {
        m_ucBlueprintKind = kucBlueprintNone;
        // A container without the game blueprint cannot stay tagged, so both tag bits go with it.
        SetTagBit(ZT_ClientContainer_CreateData::kucTagByteTagged, false);
        SetTagBit(ZT_ClientContainer_CreateData::kucTagByteAutoTagged, false);
    }
    else
    {
        // The part can be present while its blueprint is not found. The hashes and the type then
        // keep their earlier values, and the kind below is still set, since it depends on the part
        // alone.
        if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuGameBlueprintType, pxPart->GetBlueprintHash()))
        {
            for (unsigned int u = 0; u < 4; ++u)
                m_auGameHashes[u] = pxBlueprint->GetParameterAsHash(kauParamGameHashes[u], 0u);
            // Keeps the low eight bits, so the type lies between 0 and 255. A parameter of 300
            // becomes 44 and -1 becomes 255.
            m_uContainerType = static_cast<unsigned int>(pxBlueprint->GetParameterAsInt(kuParamContainerType, 0)) & 0xFFu;
        }
        // Zero means no objective here, unlike the owner, where 999 means none. The kind reflects
        // the objective guid as it stands at this call, so the create data has to be read before.
        m_ucBlueprintKind = m_uObjectiveGuid != 0 ? kucBlueprintWithObjective : kucBlueprintPresent;
    }
    RefreshLOSBox();
    // The reaction is registered only on the machine acting as server.
    if (ZT_Settings::s_bIsServer)
        RegisterAIReaction();
}

void ZT_ClientEntity_Container::RefreshLOSBox()
{
    // Emptied before the root check, so a container that has lost its root does not keep the box
    // of its former parts.
    m_xLOSBox.SetEmpty();
    if (!GetRoot())
        return;
    // The functor gathers its box while it visits the part tree, working from the container's
    // current position and orientation. The stored box does not follow the container afterwards;
    // it needs another call.
    ZT_LOS_Container_BoundingBoxFunctor xBox(GetCurrentPosition(), GetCurrentOrientation());
    GetRoot()->TraverseWith(xBox);
    m_xLOSBox = xBox.m_xBox;
}

void ZT_ClientEntity_Container::RegisterAIReaction() const
{
    if (!GetRoot())
        return;
    // Searches the part tree for an AI reaction blueprint. Without such a part, or when its hash
    // finds no blueprint, nothing is registered.
    ZT_Container_FindAIReactionBlueprint xFind;
    GetRoot()->TraverseWith(xFind);
    if (!xFind.m_bFound)
        return;
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Container_FindAIReactionBlueprint::kuType, xFind.m_uHash);
    if (!pxBlueprint)
        return;
    Kovo_Project_System::RegisterContainerAIReaction(GetGuid(), pxBlueprint->GetParameterAsHash(kuParamReactionEvent, 0u),
                                                     pxBlueprint->GetParameterAsHash(kuParamReactionStimulus, 0u),
                                                     pxBlueprint->GetParameterAsFloat(kuParamReactionValue, kfDefaultReactionValue));
}

// Answers the game's own properties from the tag byte and the blueprint state; other names go to
// the engine's container.
bool ZT_ClientEntity_Container::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    switch (uNameHash)
    {
    case kuPropExternallyControllable:
        rxOut = (m_ucTagByte & ZT_ClientContainer_CreateData::kucTagByteBit0) != 0;
        return true;
    case kuPropAutoTagged:
        rxOut = (m_ucTagByte & ZT_ClientContainer_CreateData::kucTagByteAutoTagged) != 0;
        return true;
    case kuPropTagged:
        rxOut = IsTagged();
        return true;
    case kuPropHasGameBlueprint:
        rxOut = HasGameBlueprint();
        return true;
    default:
        return Tolva_ClientEntity_Container::GetProperty(uNameHash, rxOut, xArgument);
    }
}

// Picks the bit that belongs to the name, then writes it in one place below. The game blueprint
// property has no case here, so an attempt to set it goes to the engine's container.
bool ZT_ClientEntity_Container::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument)
{
    unsigned char ucBit = 0;
    switch (uNameHash)
    {
    case kuPropExternallyControllable:
        ucBit = ZT_ClientContainer_CreateData::kucTagByteBit0;
        break;
    case kuPropAutoTagged:
        ucBit = ZT_ClientContainer_CreateData::kucTagByteAutoTagged;
        break;
    case kuPropTagged:
        ucBit = ZT_ClientContainer_CreateData::kucTagByteTagged;
        break;
    case kuPropBit3:
        // Bit 3 is the mask 8.
        ucBit = 1u << 3;
        break;
    default:
        return Tolva_ClientEntity_Container::SetProperty(uNameHash, xValue, xArgument);
    }
    // A value of another type is taken without a change.
    if (bool const* const pbValue = xValue.GetValuePointer<bool>())
    {
        SetTagBit(ucBit, *pbValue);
        // Of the bits set here, the tagged one decides the container's look, so only its change
        // triggers the refresh, which covers every container and not just this one.
        if (uNameHash == kuPropTagged)
            UpdateMaterialResponseOverrides();
    }
    return true;
}

Tolva_ClientContainerInstance_Mesh* ZT_ClientEntity_Container::FindFromUniqueID_Mesh(unsigned int uUniqueID) const
{
    Tolva_ClientContainerInstance* const pxPart = FindFromUniqueID(uUniqueID);
    // The classification check has to come before the cast, because static_cast does not test the
    // type itself. An unknown ID or a part of another kind gives null.
    return pxPart && pxPart->GetClassification() == ZT_ClientEntity_Container_Local::kuMeshClassification
               ? static_cast<Tolva_ClientContainerInstance_Mesh*>(pxPart)
               : nullptr;
}

Tolva_Vector_3 ZT_ClientEntity_Container::GetBulletImpactCamPreferredInitialDirection(Tolva_Vector_3 const& rxHitPosition) const
{
    return ZT_ContainerBulletCamDirection(GetCurrentOrientation(), GetCurrentPosition(), rxHitPosition);
}

// ---------------------------------------------------------------- tag look, resistance

ZT_ClientEntity_Container::~ZT_ClientEntity_Container()
{
    std::vector<unsigned int>& rxTagged = ZT_ClientEntity_Container_Local::g_xTaggedContainers;
    // Takes the guid out so that the list never names a destroyed container. It does nothing when
    // the guid was not listed.
    rxTagged.erase(std::remove(rxTagged.begin(), rxTagged.end(), GetGuid()), rxTagged.end());
}

// Adds the guid at most once. The duplicate check comes before the limit, so a container already
// listed returns quietly even when the list is full. Being listed is separate from the tag bit,
// which this leaves alone.
void ZT_ClientEntity_Container::AddIsTagged()
{
    std::vector<unsigned int>& rxTagged = ZT_ClientEntity_Container_Local::g_xTaggedContainers;
    if (IsInTaggedList())
        return;
    if (rxTagged.size() >= kuMaxTagged)
    {
        Tolva_CommandConsole::Printf("Game container %u: %u tagged containers kept already; not listed\n", GetGuid(), kuMaxTagged);
        return;
    }
    rxTagged.push_back(GetGuid());
}

// Returns the live list, not a copy. AddIsTagged and the destructor both change it, so iterators
// must not be held across either.
std::vector<unsigned int> const& ZT_ClientEntity_Container::GetTaggedList() { return ZT_ClientEntity_Container_Local::g_xTaggedContainers; }

bool ZT_ClientEntity_Container::IsInTaggedList() const
{
    std::vector<unsigned int> const& rxTagged = ZT_ClientEntity_Container_Local::g_xTaggedContainers;
    return std::find(rxTagged.begin(), rxTagged.end(), GetGuid()) != rxTagged.end();
}

void ZT_ClientEntity_Container::PostCreateInitialise()
{
    // Has to run first: the report and the look below both read IsTagged, and would otherwise act
    // on a tag that this machine should not show.
    ValidateTag();
    ReportToPlayerTaggingSystem(this, m_uTagOwner, IsTagged());
    if (IsTagged())
        UpdateMaterialResponseOverrides();
}

// Does nothing without a container, a local player or a local tagging system, and in those cases
// the tag bit stays unchanged too. A report of true also sets the tagged bit; a report of false
// does not clear it.
void ZT_ClientEntity_Container::ReportToPlayerTaggingSystem(ZT_ClientEntity_Container* pxContainer, unsigned int uOwner, bool bTagged)
{
    ZT_ClientContainer_Neighbours& rxNeighbours = ZT_ClientContainer_Neighbours::Get();
    if (!pxContainer || !ZT_Game_Core::GetLocalPlayer() || !rxNeighbours.HasLocalTaggingSystem())
        return;
    if (bTagged)
        pxContainer->SetTagBit(ZT_ClientContainer_CreateData::kucTagByteTagged, true);
    // Bit 4 arrives with the create data and tells the tagging system that the focus on this
    // container was already completed.
    bool const bFocusComplete = (pxContainer->m_ucTagByte & ZT_ClientContainer_CreateData::kucTagByteBit4) != 0;
    rxNeighbours.OnTagReported(pxContainer->GetGuid(), uOwner, bTagged, bFocusComplete);
}

// Walks all client containers, so its cost grows with their number. Engine containers that are not
// the game's class, and destroyed ones, are skipped.
void ZT_ClientEntity_Container::UpdateMaterialResponseOverrides()
{
    Tolva_ClientEntity_Container::s_xList.ForEach([](Tolva_ClientEntity_Container* pxEntity) {
        ZT_ClientEntity_Container* const pxContainer = dynamic_cast<ZT_ClientEntity_Container*>(pxEntity);
        if (!pxContainer || pxContainer->IsDestroyed())
            return;
        unsigned int const uOwner = pxContainer->m_uTagOwner;
        // The second half covers a tag without a named owner and the local player's own tag, which
        // count in any game mode. A tagged container with owner 999 is therefore switched on even
        // when the team test says no.
        bool const bOn = pxContainer->HasBeenTaggedByMyTeam(999u) ||
                         (pxContainer->IsTagged() && (uOwner == 999u || ZT_Game_Core::IsLocalPlayer(uOwner)));
        pxContainer->SetRespectMaterialOverridesAndSkinEffect(bOn);
    });
}

void ZT_ClientEntity_Container::SetRespectMaterialOverridesAndSkinEffect(bool bOn)
{
    if (!GetRoot())
        return;
    // The wish in bOn first passes through the settings, and their answer is what the functor
    // applies to the whole part tree.
    ZT_Container_ClientFunctor_SetMaterialResponseOverrideAndSkinEffect xLook(ZT_Settings::IsMaterialOverrideAndSkinEffectEnabled(bOn), true);
    GetRoot()->TraverseWith(xLook);
}

// Finds the resistance blueprint that sits beside the given part, as a child of the same
// collection. Zero means an unknown part, no collection or no such blueprint.
unsigned int ZT_ClientEntity_Container::GetDamageResistanceID(unsigned int uUniqueID) const
{
    Tolva_ClientContainerInstance* const pxPart = FindFromUniqueID(uUniqueID);
    if (!pxPart)
        return 0;
    Tolva_ClientContainerInstance_Collection const* pxCollection = pxPart->GetParentCollection();
    // A collection at the top has no parent, so its own children are searched. A collection that
    // has a parent is treated like any other part, and its siblings are searched instead.
    if (!pxCollection && pxPart->GetClassification() == Tolva_ContainerClass::kuCollection)
        pxCollection = static_cast<Tolva_ClientContainerInstance_Collection const*>(pxPart);
    if (!pxCollection)
        return 0;
    // Looks at direct children only, in order, and the first enabled match wins. Disabled
    // blueprints are passed over, so switching one off lets a later one take effect.
    for (unsigned int u = 0; u < pxCollection->GetNumChildren(); ++u)
    {
        Tolva_ClientContainerInstance const* const pxChild = pxCollection->GetChild(u);
        if (pxChild && pxChild->GetClassification() == Tolva_ContainerClass::kuBlueprint && !pxChild->IsDisabled() &&
            pxChild->GetDefinition().GetBlueprintTypeHash() == kuResistanceBlueprintType)
            return pxChild->GetDefinition().GetBlueprintHash();
    }
    return 0;
}

// Tries three sources from the most specific to the most general: the hash sent in the create
// data, the blueprint of the collection around the part, then the container's game blueprint. A
// negative ID means no part and skips the second source. Zero means none of them names a bullet
// camera.
unsigned int ZT_ClientEntity_Container::GetBulletCamBlueprintForPart(int iUniqueID) const
{
    static constexpr unsigned int kuParamBulletCam = Tolva_GetHashID("BulletCam");
    if (m_uBulletCamHash)
        return m_uBulletCamHash;
    if (iUniqueID >= 0 && GetRoot())
    {
        unsigned int const uID = static_cast<unsigned int>(iUniqueID);
        Tolva_ClientContainerInstance_Collection* const pxCollection = GetRoot()->FindFromUniqueID_CollectionOrParent(uID);
        auto const* const pxMesh = static_cast<Tolva_ClientContainerInstance_Mesh const*>(GetRoot()->FindFromUniqueID_Mesh(uID));
        // A mesh that is ignored for damage does not use its collection's camera; the search moves
        // on to the game blueprint.
        if (pxCollection && !(pxMesh && pxMesh->IsIgnoreForDamage()))
        {
            Tolva_Container const& rxDefinition = pxCollection->GetDefinition();
            Tolva_Blueprint const* const pxBP =
                rxDefinition.GetBlueprintHash()
                    ? Tolva_Blueprint_System::GetBlueprintByHashID(rxDefinition.GetBlueprintTypeHash(), rxDefinition.GetBlueprintHash())
                    : nullptr;
            // Only a non-zero hash ends the search. A collection whose blueprint lacks the
            // parameter yields 0 and falls through to the game blueprint below.
            if (unsigned int const uHash = pxBP ? pxBP->GetParameterAsHash(kuParamBulletCam, 0u) : 0u)
                return uHash;
        }
    }
    Tolva_Container const* const pxPart = FindBlueprint(kuGameBlueprintType, false);
    Tolva_Blueprint const* const pxBP =
        pxPart ? Tolva_Blueprint_System::GetBlueprintByHashID(kuGameBlueprintType, pxPart->GetBlueprintHash()) : nullptr;
    return pxBP ? pxBP->GetParameterAsHash(kuParamBulletCam, 0u) : 0u;
}

// Reads the sound from its own blueprint type, separate from the game blueprint. Zero when the
// part, the blueprint or the parameter is absent.
unsigned int ZT_ClientEntity_Container::GetBulletCamImpactSound() const
{
    Tolva_Container const* const pxPart = FindBlueprint(kuBulletCamSoundsType, false);
    Tolva_Blueprint const* const pxBP =
        pxPart ? Tolva_Blueprint_System::GetBlueprintByHashID(kuBulletCamSoundsType, pxPart->GetBlueprintHash()) : nullptr;
    return pxBP ? pxBP->GetParameterAsHash(kuParamMainImpactSound, 0u) : 0u;
}

// ---------------------------------------------------------------- line of sight, smoothing, shutdown

bool ZT_ClientEntity_Container::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    if (!IsOnLineOfSightList())
        return false;
    // Null input and ordinary requests go to the engine's test. The detailed flag also fixes the
    // type of the output: the cast below is unchecked, so whoever sets the flag must pass a
    // ZT_Ballistics_DetailedLOSTest.
    if (!pxInput || (pxInput->uFlags & Tolva_LOS_InputData::kuFlagDetailed) == 0)
        return Tolva_ClientEntity_Container::LOSTest(pxInput, pxOutput);
    // A bullet's detailed request: its test object runs this container's
    // engine test and keeps the nearest entity's values.
    auto* const pxTest = static_cast<ZT_Ballistics_DetailedLOSTest*>(pxOutput);
    return pxTest && pxTest->ExecuteTest(pxInput, this);
}

// Gives the interface and the smoothing the same value, so the two must be changed together
// through here. Update, TeleportFromMessage and OnInstanceRebuilt each read the interface's flag
// to decide whether smoothing applies on the server.
void ZT_ClientEntity_Container::SetExternallyControlled_AndInterpolate(bool bOn)
{
    GetInterface().SetExternallyControlled(bOn);
    FollowExternalControl(bOn);
}

Tolva_Vector_3 ZT_ClientEntity_Container::GetLastReportedPosition() const
{
    // Without an interpolator there is no reported position, so the current one stands in.
    return GetInterpolator() ? GetInterpolator()->GetLastReportedPosition() : GetCurrentPosition();
}

void ZT_ClientEntity_Container::TeleportFromMessage(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation, float fTime)
{
    // Where the server runs the engine's container does not smooth.
    if (!Tolva_Container_System::IsLocalServer() || !GetInterface().IsExternallyControlled() || !GetInterpolator())
    {
        Tolva_ClientEntity_Container::TeleportFromMessage(rxPosition, rxOrientation, fTime);
        return;
    }
    // The new pose goes to the smoothing data first, and then the root is moved straight to the
    // same pose, so the parts do not wait for the next Update.
    ProcessNewPositionAndOrientationData(rxPosition, rxOrientation, fTime);
    Tolva_Matrix_3x3 xOrientation;
    rxOrientation.ToMatrix(xOrientation);
    if (GetRoot())
        GetRoot()->TeleportTo(rxPosition, xOrientation);
}

void ZT_ClientEntity_Container::Update()
{
    Tolva_ClientEntity_Container::Update();
    // The engine's update follows the smoothing only away from the server.
    if (Tolva_Container_System::IsLocalServer() && GetRoot() && GetInterface().IsExternallyControlled() && GetInterpolator() &&
        GetRoot()->HasPositionChanged(GetCurrentPosition(), GetCurrentOrientation()))
        GetRoot()->TeleportTo(GetCurrentPosition(), GetCurrentOrientation());
}

// On the server's machine it is Update that carries the smoothed position to the parts. A rebuilt
// instance that is still externally controlled has to be on the updateable list, or its parts
// would stay where they were built.
void ZT_ClientEntity_Container::OnInstanceRebuilt()
{
    if (Tolva_Container_System::IsLocalServer() && GetInterface().IsExternallyControlled() && GetInterpolator())
        AddToUpdateableList();
}

void ZT_ClientEntity_Container::PreDestructionShutdown()
{
    // Takes the container off the interaction list before the engine shuts it down, so the list
    // does not go on offering a container that is about to disappear.
    ZT_ClientContainer_Neighbours::Get().RemoveInteractable(GetGuid());
    Tolva_ClientEntity_Container::PreDestructionShutdown();
}
