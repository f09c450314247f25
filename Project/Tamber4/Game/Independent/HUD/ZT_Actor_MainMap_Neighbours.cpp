#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_Actor_MainMap_Neighbours_Local
{
namespace
{
ZT_Actor_MainMap_Neighbours g_xBuilt;
ZT_Actor_MainMap_Neighbours* g_pxInstalled = nullptr;
constexpr unsigned int kuStatMapOpened = 118;
constexpr unsigned int kuMapClosedTrigger = 0xF43CB9AFu;
}  // namespace
}  // namespace ZT_Actor_MainMap_Neighbours_Local

ZT_Actor_MainMap_Neighbours& ZT_Actor_MainMap_Neighbours::Get()
{
    using namespace ZT_Actor_MainMap_Neighbours_Local;
    return g_pxInstalled ? *g_pxInstalled : g_xBuilt;
}

void ZT_Actor_MainMap_Neighbours::Set(ZT_Actor_MainMap_Neighbours* pxNeighbours)
{
    ZT_Actor_MainMap_Neighbours_Local::g_pxInstalled = pxNeighbours;
}

Tolva_Vector_2 ZT_Actor_MainMap_Neighbours::GetCursorRatio() const
{
    float fX = 0.0f, fY = 0.0f;
    Tolva_Cursor::GetScreenSpaceCoords(fX, fY);
    float const fW = static_cast<float>(Tolva_Viewport::GetWidth()), fH = static_cast<float>(Tolva_Viewport::GetHeight());
    return Tolva_Vector_2(fW > 0.0f ? fX / fW : 0.0f, fH > 0.0f ? fY / fH : 0.0f);
}

void ZT_Actor_MainMap_Neighbours::ActivateControlMap() { ZT_FrontEnd_TopDownMapControlMap::Activate(); }
void ZT_Actor_MainMap_Neighbours::DeactivateControlMap() { ZT_FrontEnd_TopDownMapControlMap::Deactivate(); }
float ZT_Actor_MainMap_Neighbours::GetActionValue(unsigned int uAction) const
{
    return ZT_FrontEnd_TopDownMapControlMap::GetMapControlMapValue(uAction);
}

bool ZT_Actor_MainMap_Neighbours::IsFrontEnd() const { return ZT_Core::IsFrontEndStateCurrent(); }

void ZT_Actor_MainMap_Neighbours::ReleaseMapAndObjectivesScreen() { ZT_FrontEnd_InGame::ReleaseMapAndObjectivesScreen(true); }

Tolva_GUIMenu_Element_Base* ZT_Actor_MainMap_Neighbours::GetElement(unsigned int uWidget, unsigned int uPage) const
{
    return ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(uWidget), static_cast<GUIMENU_ID>(uPage));
}

unsigned int ZT_Actor_MainMap_Neighbours::GetLevelMapTexture() const { return ZT_Settings::s_xBaseLevelMapHashID; }
int ZT_Actor_MainMap_Neighbours::GetTextureIndex(unsigned int uHash) const { return Tolva_Texture_Management::FindTexture(uHash); }
float ZT_Actor_MainMap_Neighbours::GetPhysicalAspectRatio() const { return Tolva_GUIMenu_System::GetPhysicalAspectRatio(); }

void ZT_Actor_MainMap_Neighbours::ReportMapOpened()
{
    Shared_StatTracker::HandleEvent(ZT_Actor_MainMap_Neighbours_Local::kuStatMapOpened, 1);
}

void ZT_Actor_MainMap_Neighbours::TriggerMapClosed()
{
    Tolva_ServerEntity_ActionTrigger::TriggerAction(ZT_Actor_MainMap_Neighbours_Local::kuMapClosedTrigger);
}

void ZT_Actor_MainMap_Neighbours::PlayNavigationSound()
{
    unsigned int const uHash = Tolva_GUIMenu_Audio::GetAudioHash(0);
    if (uHash == 0)
        return;
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Lookup::FindEvent_CalledByMacro(uHash, false))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, TOLVA_GUID_NONE, 1.0f);
}

bool ZT_Actor_MainMap_Neighbours::IsValidString(unsigned int uPage, unsigned int uText) const
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText);
}

wchar_t const* ZT_Actor_MainMap_Neighbours::GetString(unsigned int uPage, unsigned int uText) const
{
    wchar_t const* const wszText = Tolva_HashedLocalisedText::GetString(uPage, uText);
    return wszText ? wszText : L"";
}

bool ZT_Actor_MainMap_Neighbours::AcceptsListboxClicks() const { return ZT_Core::Platform_ShouldAcceptListboxClickInput(); }

// -- The objectives list and priorities (the live HUD handler's tracker) ------------------

namespace ZT_Actor_MainMap_Neighbours_Local
{
namespace
{
ZT_Actor_ObjectiveTracker* LiveTracker()
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler ? pxHandler->GetObjectiveTracker() : nullptr;
}
}  // namespace
}  // namespace ZT_Actor_MainMap_Neighbours_Local

unsigned int ZT_Actor_MainMap_Neighbours::GetListLength() const { return ZT_Actor_ObjectiveTracker::GetListboxEntries().GetCount(); }

bool ZT_Actor_MainMap_Neighbours::GetListEntry(unsigned int uIndex, ListEntry& rxEntry) const
{
    Tolva_Collection_Vector<ZT_Objective_ListBox_Entry> const& rxEntries = ZT_Actor_ObjectiveTracker::GetListboxEntries();
    if (uIndex >= rxEntries.GetCount())
        return false;
    ZT_Objective_ListBox_Entry const& rxRow = rxEntries[uIndex];
    rxEntry.m_uObjectiveGuid = rxRow.uObjectiveGuid;
    rxEntry.m_uKind = rxRow.ucTemplate;
    rxEntry.m_uState = rxRow.uState;
    return true;
}

int ZT_Actor_MainMap_Neighbours::GetListIndexFromGuid(unsigned int uObjectiveGuid) const
{
    unsigned int const uIndex = ZT_Actor_ObjectiveTracker::GetIndexFromGuid(uObjectiveGuid);
    return uIndex < ZT_Actor_ObjectiveTracker::GetListboxEntries().GetCount() ? static_cast<int>(uIndex) : -1;
}

void ZT_Actor_MainMap_Neighbours::TriggerObjectivesOverlay()
{
    if (ZT_Actor_ObjectiveTracker* const pxTracker = ZT_Actor_MainMap_Neighbours_Local::LiveTracker())
        pxTracker->TriggerObjectivesOverlay();
}

bool ZT_Actor_MainMap_Neighbours::IsLocalPriorityMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid) const
{
    ZT_Actor_ObjectiveTracker const* const pxTracker = ZT_Actor_MainMap_Neighbours_Local::LiveTracker();
    ZT_ClientEntity_Objective const* const pxObjective = ZT_ClientEntity_Objective::GetList().FindEntity(uObjectiveGuid, true);
    return pxTracker && pxObjective &&
           pxTracker->IsMarkerPriority(uObjectiveGuid, uMarkerGuid, ZT_Actor_ObjectiveTracker::GetCategory(*pxObjective), true);
}

void ZT_Actor_MainMap_Neighbours::MakeObjectiveMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake, bool bLocal)
{
    if (ZT_Actor_ObjectiveTracker* const pxTracker = ZT_Actor_MainMap_Neighbours_Local::LiveTracker())
        pxTracker->MakeObjectiveMarkerPriority(uObjectiveGuid, uMarkerGuid, bMake, bLocal);
}

bool ZT_Actor_MainMap_Neighbours::GetStoredSelection(unsigned int& ruDotGuid, unsigned int& ruObjectiveGuid) const
{
    ZT_Actor_HUDHandler const* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler && pxHandler->GetStoredMapSelection(ruDotGuid, ruObjectiveGuid);
}

void ZT_Actor_MainMap_Neighbours::StoreSelection(unsigned int uObjectiveGuid, unsigned int uDotGuid)
{
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        pxHandler->StoreMapSelection(uObjectiveGuid, uDotGuid);
}

bool ZT_Actor_MainMap_Neighbours::IsTriangulated() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    return pxActor && pxActor->GetLastKnownPositionState() == 3;
}

bool ZT_Actor_MainMap_Neighbours::IsBeingTriangulated() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    return pxActor && pxActor->GetLastKnownPositionState() != 0;
}

unsigned int ZT_Actor_MainMap_Neighbours::GetGeneralThreatState() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    int const iState = pxPlayer ? pxPlayer->AIThreat_GetGeneralState() : 0;
    return iState < 0 ? 0u : static_cast<unsigned int>(iState);
}
