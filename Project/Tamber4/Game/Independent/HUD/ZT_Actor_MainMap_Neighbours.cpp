/*
 * Answers the full-screen map's questions about input, GUI, objectives and the player by asking
 * the engine and game systems, through an object that can be swapped with Set. ActivateControlMap
 * clears two stored input samples, BeginInputFrame then shifts and refills them, and the start,
 * end and pinch queries compare the two. That makes BeginInputFrame a precondition for those
 * queries in a given frame. The remaining calls keep no state: they look up the live object at the
 * time of the call, and mostly answer with false, zero, null or no action when it is missing.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_Actor_MainMap_Neighbours_Local
{
namespace
{
ZT_Actor_MainMap_Neighbours g_xBuilt;
// A borrowed pointer: Set only stores it and nothing here deletes it, so the installed object has
// to stay alive until Set is called with null or with another object.
ZT_Actor_MainMap_Neighbours* g_pxInstalled = nullptr;
constexpr unsigned int kuStatMapOpened = 118;
constexpr unsigned int kuMapClosedTrigger = 0xF43CB9AFu;
}  // namespace
}  // namespace ZT_Actor_MainMap_Neighbours_Local

ZT_Actor_MainMap_Neighbours& ZT_Actor_MainMap_Neighbours::Get()
{
    using namespace ZT_Actor_MainMap_Neighbours_Local;
    // Decided anew on each call. A caller that holds on to the reference across a Set keeps
    // talking to the previous object, with its own separate input samples.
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
    // The pointer is in pixels and the map works in ratios: a cursor at 960, 270 in a 1920 by 1080
    // viewport gives 0.5, 0.25. A viewport with no width or height gives 0 on that axis instead of
    // a division by zero.
    return Tolva_Vector_2(fW > 0.0f ? fX / fW : 0.0f, fH > 0.0f ? fY / fH : 0.0f);
}

void ZT_Actor_MainMap_Neighbours::ActivateControlMap()
{
    // Both samples are cleared, not just the older one. The first BeginInputFrame copies the newer
    // into the older, so a value left in it would hide the start of a held action or report an end
    // that belongs to the previous opening.
    for (unsigned int u = 0; u < kuNumActions; ++u)
        m_afActionBefore[u] = m_afActionNow[u] = 0.0f;
    m_fPinchBefore = m_fPinchNow = 1.0f;
    ZT_FrontEnd_TopDownMapControlMap::Activate();
    // The map's table may be new: the player's map controls go into it.
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // A missing player leaves the handler null too, so the control map is still active in that
    // case, just without the player's mappings.
    if (ZT_Actor_InputHandler* const pxInput = pxPlayer ? pxPlayer->GetInputHandler() : nullptr)
        pxInput->AddTopDownMapMappings();
}

void ZT_Actor_MainMap_Neighbours::DeactivateControlMap() { ZT_FrontEnd_TopDownMapControlMap::Deactivate(); }
float ZT_Actor_MainMap_Neighbours::GetActionValue(unsigned int uAction) const
{
    return ZT_FrontEnd_TopDownMapControlMap::GetMapControlMapValue(uAction);
}

namespace ZT_Actor_MainMap_Neighbours_Local
{
namespace
{
// The same number is an index into the sampled action values and the mapping number that
// GetTouchMapping takes, so the two numberings have to stay in step.
constexpr unsigned int kuPinchAction = 4;

// The touch kind of the action's first mapping in the control map's touch
// child; null without one.
Tolva_ControlMapping_Touch* TouchMappingOf(unsigned int uAction, unsigned int uType)
{
    Tolva_ControlMap* const pxTouch = ZT_FrontEnd_TopDownMapControlMap::GetMap().GetChildMap(false);
    Tolva_ControlMapping* const pxMapping = pxTouch ? pxTouch->GetMapping(uAction) : nullptr;
    // The type tag is compared before the cast because static_cast checks nothing at run time.
    // Callers cast further down to the pan or pinch class on the strength of this test, so they
    // must pass the type that belongs to that class.
    return pxMapping && pxMapping->GetType() == uType ? static_cast<Tolva_ControlMapping_Touch*>(pxMapping) : nullptr;
}
}  // namespace
}  // namespace ZT_Actor_MainMap_Neighbours_Local

void ZT_Actor_MainMap_Neighbours::BeginInputFrame()
{
    using namespace ZT_Actor_MainMap_Neighbours_Local;
    for (unsigned int u = 0; u < kuNumActions; ++u)
    {
        // The old value has to move across before the new one is read. With values 0, 1, 1, 0 over
        // four frames, the second frame reports a start and the fourth an end. A second call
        // within one frame would make both samples alike and lose that frame's starts and ends.
        m_afActionBefore[u] = m_afActionNow[u];
        m_afActionNow[u] = GetActionValue(u);
    }
    // The pinch reports its scale against the distance it started at; the
    // map wants each frame's share of it.
    m_fPinchBefore = m_afActionBefore[kuPinchAction] != 0.0f ? m_fPinchNow : 1.0f;
    // A scale of 1 means no change and stands unless a pinch mapping exists and its action is
    // active this frame. While a pinch goes on, scales of 1.2 and then 1.5 give the second frame a
    // share of 1.5 / 1.2 = 1.25.
    m_fPinchNow = 1.0f;
    if (auto* const pxPinch = static_cast<Tolva_ControlMapping_CursorPinch_DefaultImpl*>(TouchMappingOf(kuPinchAction, TOLVA_CONTROL_MAPPING_CURSOR_PINCH)))
        if (m_afActionNow[kuPinchAction] != 0.0f)
            pxPinch->GetScale(m_fPinchNow);
}

bool ZT_Actor_MainMap_Neighbours::HasActionStarted(unsigned int uAction) const
{
    // The range test comes first, so an action number of 15 or more answers false without reading
    // past the arrays. Only leaving zero counts as a start: an analogue value going from 0.3 to
    // 0.8 does not.
    return uAction < kuNumActions && m_afActionNow[uAction] != 0.0f && m_afActionBefore[uAction] == 0.0f;
}

bool ZT_Actor_MainMap_Neighbours::HasActionEnded(unsigned int uAction) const
{
    // The mirror of HasActionStarted. An action cannot end in the first sampled frame after
    // ActivateControlMap, as its earlier value is then zero.
    return uAction < kuNumActions && m_afActionNow[uAction] == 0.0f && m_afActionBefore[uAction] != 0.0f;
}

bool ZT_Actor_MainMap_Neighbours::GetTouchMapping(unsigned int uMapping, TouchMapping& rxOut) const
{
    using namespace ZT_Actor_MainMap_Neighbours_Local;
    // Indexed by mapping number. Zero marks the numbers 1 and 3, which have no touch answer here,
    // so a type constant placed in this table must not itself be zero.
    static constexpr unsigned int kauTypes[] = {TOLVA_CONTROL_MAPPING_CURSOR_PAN, 0, TOLVA_CONTROL_MAPPING_CURSOR_PRESS, 0,
                                                TOLVA_CONTROL_MAPPING_CURSOR_PINCH};
    if (uMapping >= sizeof(kauTypes) / sizeof(kauTypes[0]) || kauTypes[uMapping] == 0)
        return false;
    // The mapping number doubles as the action number in the touch child map, which is why one
    // argument is enough to find both the mapping and its expected type.
    Tolva_ControlMapping_Touch const* const pxMapping = TouchMappingOf(uMapping, kauTypes[uMapping]);
    if (!pxMapping)
        return false;
    // Starting from a fresh record keeps a reused argument from carrying an old scale into a pan
    // or a press. On the false returns above, the caller's record is left as it was.
    rxOut = TouchMapping();
    pxMapping->GetCoords(rxOut.m_xPosition.x, rxOut.m_xPosition.y);
    if (kauTypes[uMapping] == TOLVA_CONTROL_MAPPING_CURSOR_PAN)
    {
        float fX = 0.0f, fY = 0.0f;
        static_cast<Tolva_ControlMapping_CursorPan_DefaultImpl const*>(pxMapping)->GetVelocity(fX, fY);
        // The mapping reports a velocity while the map wants this frame's movement: a velocity of
        // 0.5 with a frame time of 0.02 gives a delta of 0.01.
        float const fFrame = Tolva_Timers::GetFrameTime();
        rxOut.m_xDelta = Tolva_Vector_2(fX * fFrame, fY * fFrame);
    }
    else if (kauTypes[uMapping] == TOLVA_CONTROL_MAPPING_CURSOR_PINCH)
        rxOut.m_fScale = m_fPinchBefore > 0.0f ? m_fPinchNow / m_fPinchBefore : 1.0f;
    return true;
}

ZT_Actor_MainMap_Neighbours::Device ZT_Actor_MainMap_Neighbours::GetInputDevice() const
{
    unsigned int const uDevice = Tolva_Input::GetLastInputDeviceType();
    // Touch is asked first, so it wins if a device id passes both tests. An id that passes neither
    // counts as the mouse.
    if (Tolva_Input::Platform_IsTouch(uDevice))
        return Device::Touch;
    return Tolva_Input::Platform_IsGamepad(uDevice) ? Device::Gamepad : Device::Mouse;
}

unsigned int ZT_Actor_MainMap_Neighbours::GetEnemyType(ZT_ClientEntity_Actor const& rxActor) const { return rxActor.GetEnemyType(); }

bool ZT_Actor_MainMap_Neighbours::GetCustomTextureTile(unsigned int uTextureHash, CustomTile& rxTile) const
{
    Tolva_TiledTextureInfo xInfo;
    // A hash of 0 means no texture and is refused before the lookup. The caller's tile is written
    // only after the lookup succeeds, so it can hold a fallback beforehand.
    if (uTextureHash == 0 || !Tolva_TiledTextureManagement::GetTileInfoByHash(uTextureHash, xInfo))
        return false;
    rxTile.m_xUV0 = Tolva_Vector_2(xInfo.m_afRect[0], xInfo.m_afRect[1]);
    rxTile.m_xUV1 = Tolva_Vector_2(xInfo.m_afRect[2], xInfo.m_afRect[3]);
    rxTile.m_iTexture = xInfo.m_iTextureIndex;
    // For an atlas of 1024 by 512 and a tile from 0.25, 0.5 to 0.5, 0.75, the size is 1024 * 0.25
    // by 512 * 0.25, or 256 by 128 texels.
    rxTile.m_xTexels = Tolva_Vector_2(xInfo.m_afSize[0] * (xInfo.m_afRect[2] - xInfo.m_afRect[0]),
                                      xInfo.m_afSize[1] * (xInfo.m_afRect[3] - xInfo.m_afRect[1]));
    return true;
}

bool ZT_Actor_MainMap_Neighbours::GetCustomTextureTexels(unsigned int uTextureHash, Tolva_Vector_2& rxTexels) const
{
    CustomTile xTile;
    // Goes through the virtual call, so an installed object that overrides the tile lookup changes
    // this answer as well.
    if (!GetCustomTextureTile(uTextureHash, xTile))
        return false;
    rxTexels = xTile.m_xTexels;
    return true;
}

bool ZT_Actor_MainMap_Neighbours::IsFrontEnd() const { return ZT_Core::IsFrontEndStateCurrent(); }
bool ZT_Actor_MainMap_Neighbours::IsCutsceneControllingCamera() const { return Tolva_Render::GetNumCutscenesControllingCamera() != 0; }

void ZT_Actor_MainMap_Neighbours::ReleaseMapAndObjectivesScreen() { ZT_FrontEnd_InGame::ReleaseMapAndObjectivesScreen(true); }

Tolva_GUIMenu_Element_Base* ZT_Actor_MainMap_Neighbours::GetElement(unsigned int uWidget, unsigned int uPage) const
{
    // The interface uses plain numbers so that its header needs no GUI enums. The casts check no
    // range; the caller has to pass a real widget and page.
    return ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(uWidget), static_cast<GUIMENU_ID>(uPage));
}

Tolva_GUIMenu_Root* ZT_Actor_MainMap_Neighbours::GetWidget(unsigned int uWidget, unsigned int uPage) const
{
    return ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(uWidget), static_cast<GUIMENU_ID>(uPage));
}

Tolva_GUIMenu_Element_Base* ZT_Actor_MainMap_Neighbours::FindElementByHash(unsigned int uHash) const
{
    Tolva_GUIMenu_Root* const pxObject = uHash ? Tolva_GUIMenu_System::FindRootObjectByID(uHash) : nullptr;
    // The lookup can find menu objects of other kinds, so IsElement has to hold before the cast
    // down from the root type.
    return pxObject && pxObject->IsElement() ? static_cast<Tolva_GUIMenu_Element_Base*>(pxObject) : nullptr;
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
    // Resolved in two steps, from audio slot 0 to a hash and from the hash to a sound event. If
    // either step finds nothing, the call stays silent.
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
    // Callers can use the result without a null test. The text is passed on and not copied, so it
    // lives no longer than its source keeps it.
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
    // Looked up on each call and not cached, because the live handler can change or be absent.
    // Callers have to test for null.
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler ? pxHandler->GetObjectiveTracker() : nullptr;
}
}  // namespace
}  // namespace ZT_Actor_MainMap_Neighbours_Local

// The entries are static to the tracker class, so the length, the entries and the index lookup
// work without a live HUD handler, unlike the calls that go through LiveTracker.
unsigned int ZT_Actor_MainMap_Neighbours::GetListLength() const { return ZT_Actor_ObjectiveTracker::GetListboxEntries().GetCount(); }

bool ZT_Actor_MainMap_Neighbours::GetListEntry(unsigned int uIndex, ListEntry& rxEntry) const
{
    Tolva_Collection_Vector<ZT_Objective_ListBox_Entry> const& rxEntries = ZT_Actor_ObjectiveTracker::GetListboxEntries();
    if (uIndex >= rxEntries.GetCount())
        return false;
    // The row is copied field by field, so the caller holds no reference into a list that may
    // change. The row's template becomes the kind that IsObjectiveTextEntry tests for 3 to 5.
    ZT_Objective_ListBox_Entry const& rxRow = rxEntries[uIndex];
    rxEntry.m_uObjectiveGuid = rxRow.uObjectiveGuid;
    rxEntry.m_uKind = rxRow.ucTemplate;
    rxEntry.m_uState = rxRow.uState;
    return true;
}

int ZT_Actor_MainMap_Neighbours::GetListIndexFromGuid(unsigned int uObjectiveGuid) const
{
    unsigned int const uIndex = ZT_Actor_ObjectiveTracker::GetIndexFromGuid(uObjectiveGuid);
    // Whatever the tracker returns for an unknown objective, an index outside the list becomes -1.
    // With four entries, 3 stays 3, while 4 or more gives -1.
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
    // The objective itself is needed because its category is part of the question. The null tests
    // come first, so GetCategory does not dereference a missing objective.
    return pxTracker && pxObjective &&
           pxTracker->IsMarkerPriority(uObjectiveGuid, uMarkerGuid, ZT_Actor_ObjectiveTracker::GetCategory(*pxObjective), true);
}

void ZT_Actor_MainMap_Neighbours::MakeObjectiveMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake, bool bLocal)
{
    // Without a live tracker the request is dropped, not kept for later.
    if (ZT_Actor_ObjectiveTracker* const pxTracker = ZT_Actor_MainMap_Neighbours_Local::LiveTracker())
        pxTracker->MakeObjectiveMarkerPriority(uObjectiveGuid, uMarkerGuid, bMake, bLocal);
}

// -- The local player: its HUD handler's remembered selection, its threat state -------------

namespace ZT_Actor_MainMap_Neighbours_Local
{
namespace
{
// The live HUD handler when it is the local player actor's.
ZT_Actor_HUDHandler* PlayersHandler()
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    // The live handler may belong to another actor. Matching the guids keeps the map selection
    // from being read from, or stored in, a handler that is not the player's.
    return pxHandler && pxActor && pxHandler->GetParts().GetActorGuid() == pxActor->GetGuid() ? pxHandler : nullptr;
}

constexpr unsigned int kuLKPTriangulated = 3;
}  // namespace
}  // namespace ZT_Actor_MainMap_Neighbours_Local

bool ZT_Actor_MainMap_Neighbours::GetStoredSelection(unsigned int& ruDotGuid, unsigned int& ruObjectiveGuid) const
{
    ZT_Actor_HUDHandler const* const pxHandler = ZT_Actor_MainMap_Neighbours_Local::PlayersHandler();
    // A stored dot of 999 means none was stored. Both arguments are left untouched when the answer
    // is false.
    if (!pxHandler || pxHandler->GetStoredMapDot() == 999u)
        return false;
    ruDotGuid = pxHandler->GetStoredMapDot();
    ruObjectiveGuid = pxHandler->GetStoredMapObjective();
    return true;
}

// The objective comes first here, while GetStoredSelection hands back the dot first. Both are
// unsigned, so the compiler will not notice a swap.
void ZT_Actor_MainMap_Neighbours::StoreSelection(unsigned int uObjectiveGuid, unsigned int uDotGuid)
{
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_MainMap_Neighbours_Local::PlayersHandler())
        pxHandler->StoreMapSelection(uObjectiveGuid, uDotGuid);
}

bool ZT_Actor_MainMap_Neighbours::IsTriangulated() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    return pxActor && pxActor->GetLastKnownPositionState() == ZT_Actor_MainMap_Neighbours_Local::kuLKPTriangulated;
}

bool ZT_Actor_MainMap_Neighbours::IsBeingTriangulated() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    // Also true in state 3, where IsTriangulated is true as well, so a caller that tells the two
    // apart has to test IsTriangulated first.
    return pxActor && pxActor->GetLastKnownPositionState() != 0;
}

unsigned int ZT_Actor_MainMap_Neighbours::GetGeneralThreatState() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    int const iState = pxPlayer && pxPlayer->GetActor() ? pxPlayer->AIThreat_GetGeneralState() : 0;
    // A negative state becomes 0. Cast directly, -1 would turn into 4294967295.
    return iState > 0 ? static_cast<unsigned int>(iState) : 0u;
}
