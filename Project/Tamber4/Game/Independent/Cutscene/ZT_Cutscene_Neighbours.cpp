/*
 * Carries the cutscene code's requests to the rest of the game: menus, skins, markers, lobby, item
 * types, entities and mesh effects. Callers go through Get, which returns the installed object or
 * a built-in default, so a replacement can be put in without changing them. Most methods forward a
 * single call; the others turn missing objects into false, null or 0. The mesh effect methods all
 * start from the project data found for an animation and do nothing useful without it.
 */
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_ClientCutscene_Actor_Hierarchy.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

namespace ZT_Cutscene_Neighbours_Local
{
namespace
{
ZT_Cutscene_Neighbours g_xDefaultNeighbours;
// Points at the default from the start and is never set to null, which is why Get can dereference
// it unchecked.
ZT_Cutscene_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_Cutscene_Neighbours_Local

ZT_Cutscene_Neighbours& ZT_Cutscene_Neighbours::Get() { return *ZT_Cutscene_Neighbours_Local::g_pxNeighbours; }

// Null brings the default back. The pointer is stored but never deleted, so an installed object
// must outlive its use or be uninstalled first.
void ZT_Cutscene_Neighbours::Install(ZT_Cutscene_Neighbours* pxNeighbours)
{
    using namespace ZT_Cutscene_Neighbours_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

void ZT_Cutscene_Neighbours::OpenMenuPage(unsigned int uPageHash) { Tolva_GUIMenu_System::OpenMenuPage(uPageHash, true, false); }

bool ZT_Cutscene_Neighbours::MenuShouldPause() const { return Tolva_GUIMenu_System::ShouldPause(); }

// An empty slot reads as 0. The x-ray's Initialise relies on this to tell a real skin from a slot
// already cleared.
unsigned int ZT_Cutscene_Neighbours::GetSkinSlotHash(Tolva_Animation const& rxAnimation, unsigned int uSlot) const
{
    Tolva_Hierarchy_Skin const* const pxSkin = rxAnimation.GetSkinSlot(uSlot);
    return pxSkin ? pxSkin->m_uNameHash : 0;
}

void ZT_Cutscene_Neighbours::SetSkinSlotHash(Tolva_Animation& rxAnimation, unsigned int uSlot, unsigned int uHash)
{
    // SetSkin takes the hash before the slot, the reverse of this method's order. Both are plain
    // integers, so swapping them would still compile.
    rxAnimation.SetSkin(uHash, uSlot);
}

bool ZT_Cutscene_Neighbours::GetMarkerPosition(Tolva_Animation const& rxAnimation, unsigned int uMarker,
                                               Tolva_Vector_3& rxOut) const
{
    return rxAnimation.GetMarkerPositionInWorldSpace(uMarker, rxOut);
}

void ZT_Cutscene_Neighbours::SetEffectTemplateOverride(unsigned int uHash) { Tolva_FSFX_System::SetCurrentOverride(uHash); }

bool ZT_Cutscene_Neighbours::IsInGameState() const { return ZT_Core::GetGameState() == ZT_Core::GetInGameState(); }
void ZT_Cutscene_Neighbours::SetCameraNearClip(float fNear) { Tolva_Camera::SetNearClip(fNear); }
bool ZT_Cutscene_Neighbours::HasLobby() const { return ZT_Settings::Neighbours().HasLobby(); }
bool ZT_Cutscene_Neighbours::IsHost() const { return ZT_Settings::Neighbours().IsLobbyHost(); }
unsigned int ZT_Cutscene_Neighbours::GetNumLobbyPlayers() const { return ZT_Settings::Neighbours().GetNumLobbyPlayers(); }

// Fills rxOut only on success. With no lobby, or no player at that index, it returns false and
// leaves rxOut as it was.
bool ZT_Cutscene_Neighbours::GetLobbySlot(unsigned int uSlot, LobbySlot& rxOut) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uSlot) : nullptr;
    if (!pxPlayer)
        return false;
    // The copy below is raw bytes, so a change in size on either side has to stop the build.
    static_assert(sizeof(rxOut.auClientData) == sizeof(pxPlayer->GetData().aucClientData));
    std::memcpy(rxOut.auClientData, pxPlayer->GetData().aucClientData, sizeof(rxOut.auClientData));
    rxOut.uPlayerGuid = pxPlayer->GetData().uGuid;
    return true;
}

// Has no failure result: the client data comes from the local settings even without a lobby, and
// only the guid then falls back to 0.
void ZT_Cutscene_Neighbours::GetLocalClientSlot(LobbySlot& rxOut) const
{
    // Held by value so that its bytes can be copied. The whole structure must exactly fill
    // auClientData, which the assertion below checks.
    ZT_Lobby_Player_Data const xLocal = ZT_Lobby_Player_Data::GetLocal();
    static_assert(sizeof(rxOut.auClientData) == sizeof(xLocal));
    std::memcpy(rxOut.auClientData, &xLocal, sizeof(rxOut.auClientData));
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    rxOut.uPlayerGuid = pxLocal ? pxLocal->GetData().uGuid : 0u;
}

// False means that the store or the item type does not exist, and ruHat is then untouched. A known
// type returns true even when nothing is substituted, with ruHat 0.
bool ZT_Cutscene_Neighbours::SubstituteItemType(unsigned int uItemType, ZT_SubstitutionContext_NoInventory const& rxContext,
                                                unsigned int& ruHat) const
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    if (!pxStore || !pxStore->GetType(uItemType))
        return false;
    ruHat = 0;
    ZT_SubstitutedType const* const pxSubstituted = pxStore->GetSubstitutedType(uItemType);
    int iQuantity = 0;
    // Cleared again on failure, because the call receives ruHat by reference and may have written
    // to it. The quantity is required by the call but not passed on.
    if (pxSubstituted && !pxSubstituted->GetSubstitutionValues(rxContext, ruHat, iQuantity))
        ruHat = 0;
    return true;
}
bool ZT_Cutscene_Neighbours::IsPlayerInBinoculars() const { return ZT_Settings::Neighbours().IsInBinoculars(); }
bool ZT_Cutscene_Neighbours::IsServer() const { return ZT_Settings::s_bIsServer; }

// Searches the server's or the client's list, never both. The result tells whether the entity was
// found, so a caller can see that a guid has no object on that side.
bool ZT_Cutscene_Neighbours::HidePhysicalObjectForCutscene(bool bServer, unsigned int uGuid, bool bHide)
{
    if (bServer)
    {
        Tolva_ServerEntity_PhysicalObject* const pxServer = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
        if (pxServer)
            pxServer->HideForCutscene(bHide);
        return pxServer != nullptr;
    }
    Tolva_ClientEntity_PhysicalObject* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (pxClient)
        pxClient->HideForCutscene(bHide);
    return pxClient != nullptr;
}

ZT_MeshRenderEffect* ZT_Cutscene_Neighbours::GetMeshRenderEffect(Tolva_Animation& rxAnimation, bool bCreate)
{
    ZT_Animation_ProjectData* const pxData = ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(rxAnimation);
    if (!pxData)
        return nullptr;
    // Creation always asks for the x-ray type. The plain lookup names no type, so it returns
    // whatever effect the project data holds, or null.
    return bCreate ? pxData->GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY) : pxData->GetMeshRenderEffect();
}

void ZT_Cutscene_Neighbours::RemoveMeshRenderEffect(Tolva_Animation& rxAnimation, unsigned int uType)
{
    // The interface carries the type as a plain integer, and the cast restores the enum without
    // checking its range.
    if (ZT_Animation_ProjectData* const pxData = ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(rxAnimation))
        pxData->RemoveMeshRenderEffect(static_cast<ZT_MESHRENDEREFFECT_TYPE>(uType));
}

bool ZT_Cutscene_Neighbours::HasActiveCustomRender(Tolva_Animation const& rxAnimation) const
{
    ZT_Animation_ProjectData const* const pxData = ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(rxAnimation);
    return pxData && pxData->HasAnyCustomRendersActive();
}

// Makes the project data the animation's custom renderer, or takes it out again.
void ZT_Cutscene_Neighbours::SetProjectDataRenders(Tolva_Animation& rxAnimation, bool bOn)
{
    ZT_Animation_ProjectData* const pxData = ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(rxAnimation);
    if (!pxData)
        return;
    if (bOn)
        rxAnimation.SetCustomRenderer(pxData);
    else if (rxAnimation.GetCustomRenderer() == pxData)
        rxAnimation.SetCustomRenderer(nullptr);
}

void ZT_Cutscene_Neighbours::SetProjectDataAnimation(Tolva_Animation& rxAnimation)
{
    // Points the project data back at the animation it was found through; without project data
    // nothing happens.
    if (ZT_Animation_ProjectData* const pxData = ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(rxAnimation))
        pxData->SetAnimation(&rxAnimation);
}
// The input handler's cutscene skips go through the cutscene system's skip
// check and request.
bool ZT_Actor_InputHandler_Neighbours::CanSkipCutscenes() { return Tolva_Cutscene_System::GetCanSkipCutscenes(0.0f); }
// Passes the same 0.0f as the check above, so the query and the request use equal terms.
void ZT_Actor_InputHandler_Neighbours::RequestCutsceneSkip() { Tolva_Cutscene_System::CheckAndRequestSkipCutscenes(0.0f); }
