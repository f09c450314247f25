// The player's input handler: its maps, the frame, the disabling rules, the
// skip prompt, stance and sprint, interactions, the commands message, the
// checkpoint record and the console names. Look and movement are in
// ZT_Actor_InputHandler_Look.cpp, the touch half in _Touch.cpp.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>

namespace ZT_Actor_InputHandler_Local
{
namespace
{
typedef ZT_Actor_InputHandler H;

constexpr unsigned int kuPlayerBlueprintType = 0xC53E9AE1u;
constexpr unsigned int kuSprintBlueprint = 0xCA9D021Au;
constexpr unsigned int kuSprintLookScaleParam = 0x60CD97AEu;
constexpr unsigned int kuSensitivityBlueprint = 0xC3E17480u;
constexpr unsigned int kuLookAssistBlueprint = 0xE845FEA3u;
constexpr unsigned int kuAimLimitsBlueprint = 0xFA7BA852u;
// Pi / 180. The aim limits are authored in degrees and kept in radians, so 85 becomes about
// 1.4835.
constexpr float kfDegreesToRadians = 0.017453292f;

// Stance triggers.
constexpr unsigned int kuTriggerCrouch = 0x3D47DC1Au;
constexpr unsigned int kuTriggerStand = 0x6E371176u;
constexpr unsigned int kuTriggerProne = 0x6E0C16C4u;
constexpr unsigned int kuTriggerCollectible = 0xA833B8B3u;

// Passed to RequestScoreboard when the board is opened by its own control rather than turned by
// one of the page controls.
constexpr unsigned int kuActionNone = 151;
// 1,048,576. A count equal to it still passes, since ReadRecord refuses only what is greater.
constexpr unsigned int kuMaxReadFlags = 1u << 20;   // a count past this is damage, not data

// Not owned. Null means the default object inside Get answers.
ZT_Actor_InputHandler_Neighbours* g_pxNeighbours = nullptr;

// AddConsoleVars binds these by index, so a name moved here must move there too. The first name
// also stands for the whole set when it checks whether they are registered.
constexpr wchar_t const* kawszVars[] = {
    L"Player.UseRunAtWallTests",   L"Player.FirstPersonTurnSpeedX", L"Player.FirstPersonTurnSpeedY",
    L"Player.UsingTeamChat",       L"Player.Input.UseRemotePlay",   L"ZT.Cutscene.DisplaySkipPrompt",
    L"ZT.HUD.TimeInLockedAirlock", L"Player.ContextMovePrompted",
};
constexpr wchar_t kwszTeleportPreset[] = L"TeleportPresetFromPlayerPosition";
bool s_bContextMovePrompted = false;

// Reads exactly uSize bytes or reports the cut.
bool ReadBytes(Tolva_Chunk_Stream& rxStream, void* pDst, unsigned int uSize)
{
    return rxStream.Read(uSize, pDst) == uSize;
}
// Copies raw bytes, so sizeof(T) at the call fixes the field's width in the record: changing a
// variable's type changes the format. ReadRecord reads into locals and copies them to members only
// after success.
template <class T>
bool ReadValue(Tolva_Chunk_Stream& rxStream, T& rValue)
{
    return ReadBytes(rxStream, &rValue, sizeof(T));
}
// Goes through a byte because a bool holding anything but 0 or 1 is undefined behaviour: a stored
// 7 reads as true. On a cut stream rbValue keeps its old value.
bool ReadBool(Tolva_Chunk_Stream& rxStream, bool& rbValue)
{
    unsigned char uc = 0;
    if (!ReadValue(rxStream, uc))
        return false;
    rbValue = uc != 0;
    return true;
}
template <class T>
void WriteValue(Tolva_Chunk_Stream& rxStream, T const& rValue)
{
    rxStream.Write(sizeof(T), &rValue);
}
// One byte, 1 or 0, whatever sizeof(bool) is; ReadBool expects exactly one byte.
void WriteBool(Tolva_Chunk_Stream& rxStream, bool bValue)
{
    unsigned char const uc = bValue ? 1 : 0;
    WriteValue(rxStream, uc);
}
}  // namespace
}  // namespace ZT_Actor_InputHandler_Local

using namespace ZT_Actor_InputHandler_Local;

// Static, so every handler shares both curves; RefreshBlueprintData fills them from one blueprint,
// telling them apart by name suffix.
ZT_Actor_InputHandler::SensitityCurve ZT_Actor_InputHandler::s_xSensitivity;
ZT_Actor_InputHandler::SensitityCurve ZT_Actor_InputHandler::s_xSensitivityMouse;

// ---------------------------------------------------------------------------
// Neighbours: the default answers.

ZT_Actor_InputHandler_Neighbours& ZT_Actor_InputHandler_Neighbours::Get()
{
    // Built on first use. The installed pointer is tested on every call, so a change by Set shows
    // at the next Get, while a reference already taken still points at the old object.
    static ZT_Actor_InputHandler_Neighbours s_xDefault;
    return g_pxNeighbours ? *g_pxNeighbours : s_xDefault;
}
// Only the pointer is kept: the caller must keep the object alive until another Set replaces it.
void ZT_Actor_InputHandler_Neighbours::Set(ZT_Actor_InputHandler_Neighbours* pxNeighbours) { g_pxNeighbours = pxNeighbours; }

bool ZT_Actor_InputHandler_Neighbours::IsActionPromptUnavailable(unsigned int uAction)
{
    return ZT_HUD_NotificationPolicy_ActionPrompt::IsContextualControlBlocked(uAction);
}

bool ZT_Actor_InputHandler_Neighbours::IsTutorialShowing() { return ZT_HUD_NotificationPolicy_Tutorial::IsTutorialNotificationShowing(); }
void ZT_Actor_InputHandler_Neighbours::ShowTutorial() { ZT_HUD_NotificationPolicy_Tutorial::OnUserRequestTutorial(); }
bool ZT_Actor_InputHandler_Neighbours::IsCollectibleShowing() { return ZT_HUD_NotificationPolicy_Collectible::IsCollectibleNotificationShowing(); }
void ZT_Actor_InputHandler_Neighbours::SetPopupCollectibleData() { ZT_HUD_NotificationPolicy_Collectible::SetPopupCollectibleData(); }
bool ZT_Actor_InputHandler_Neighbours::IsCollectibleViewerOpen()
{
    return ZT_FrontEnd_InGame::IsMenuPageOpen(GUIMENU_COLLECTIBLE_VIEWER, false, false);
}
void ZT_Actor_InputHandler_Neighbours::RequestCollectibleViewer() { ZT_FrontEnd_InGame::RequestCollectibleViewer(); }
void ZT_Actor_InputHandler_Neighbours::FireActionTrigger(unsigned int uHash) { Tolva_ServerEntity_ActionTrigger::TriggerAction(uHash); }

// ---------------------------------------------------------------------------
// Sensitivity curves

void ZT_Actor_InputHandler::SensitityCurve::InitFromBP(Tolva_Blueprint const& rxBlueprint, char const* szSuffix)
{
    // Base hashes: maximum X, Y, minimum X, Y, exponent X, Y.
    constexpr unsigned int kauBase[6] = {0x61CA528Bu, 0x697BF7EAu, 0x1F9A5E79u, 0x274C03D8u, 0x69C3E9C4u, 0x71758F23u};
    // Runs parallel to kauBase: entry u here receives the parameter hashed at entry u there, so
    // both lists must be reordered together.
    float* const apf[6] = {&afMaximum[0], &afMaximum[1], &afMinimum[0], &afMinimum[1], &afExponent[0], &afExponent[1]};
    for (unsigned int u = 0; u < 6; ++u)
    {
        // A null or empty suffix leaves the base hash; otherwise the suffix is hashed onto it,
        // which lets one blueprint hold several curves. The current value is passed as the
        // default, so a parameter the blueprint lacks stays as it was.
        unsigned int const uHash = szSuffix && *szSuffix ? Tolva_ConcatenateHashID(kauBase[u], szSuffix) : kauBase[u];
        *apf[u] = rxBlueprint.GetParameterAsFloat(uHash, *apf[u]);
    }
}

// Gives minimum + setting^exponent * (maximum - minimum). With minimum 1, maximum 3 and exponent
// 2, a setting of 0.5 gives 1 + 0.25 * 2 = 1.5. Settings above 1 are not clamped and go past the
// maximum. Axis 0 is X, 1 is Y, and other axes give 0.
float ZT_Actor_InputHandler::SensitityCurve::Evaluate(unsigned int uAxis, float fSetting) const
{
    if (uAxis > 1)
        return 0.0f;
    // A negative exponent from data would make a setting of 0 infinite: it
    // counts as 1 (a straight line).
    float const fExponent = afExponent[uAxis] < 0.0f || !std::isfinite(afExponent[uAxis]) ? 1.0f : afExponent[uAxis];
    // A negative base with a fractional exponent would make std::pow return NaN, which would then
    // spread into the look speed.
    float const fSettingClamped = fSetting < 0.0f ? 0.0f : fSetting;
    return afMinimum[uAxis] + std::pow(fSettingClamped, fExponent) * (afMaximum[uAxis] - afMinimum[uAxis]);
}

// ---------------------------------------------------------------------------
// Construction

ZT_Actor_InputHandler::ZT_Actor_InputHandler(unsigned int uOwnerPlayerGuid) : m_uOwnerGuid(uOwnerPlayerGuid)
{
    // Must come first: the lines below take pointers from m_apxMaps. CreateMaps only registers the
    // maps, so the game map still needs its activation request.
    CreateMaps();
    m_pxCurrentMap = m_apxMaps[kMapGame];
    Tolva_PriorityControlManager::RequestActivation(m_apxMaps[kMapGame]);
    RefreshBlueprintData();
    Platform_InitialiseControlMap();
    // The airlock values are static and outlive a handler, so a new one has to clear what the last
    // one left.
    s_fTimeInLockedAirlock = 0.0f;
    s_bBlockedByAirlock = false;
    s_xBlockedByAirlockDir = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    s_bCheckedForIGDControlsDisabled = false;
}

ZT_Actor_InputHandler::~ZT_Actor_InputHandler() { DestroyMaps(); }

void ZT_Actor_InputHandler::CreateMaps()
{
    // Priority and exclusivity as handed to the control manager. The three maps that replace
    // gameplay control (cutscene, spectator, bullet camera) are exclusive; the game map and the
    // front-end override are not.
    struct Entry
    {
        MapIndex eMap;
        unsigned int uPriority;
        bool bExclusive;
    };
    constexpr Entry kaxEntries[] = {
        {kMapGame, kuGamePriority, false},           {kMapCutscene, kuCutscenePriority, true},
        {kMapSpectator, kuSpectatorPriority, true},  {kMapBulletCam, kuBulletCamPriority, true},
        {kMapFEOverride, kuFEOverridePriority, false},
    };
    for (Entry const& rxEntry : kaxEntries)
    {
        // Owned by this handler through a raw pointer and freed in DestroyMaps. The manager is
        // given the same pointer, so the map must be removed there before it is deleted.
        m_apxMaps[rxEntry.eMap] = new Tolva_ControlMap(INPUT_MAPPINGS_COUNT);
        Tolva_PriorityControlManager::AddControlMap(rxEntry.uPriority, rxEntry.bExclusive, m_apxMaps[rxEntry.eMap]);
    }
}

void ZT_Actor_InputHandler::DestroyMaps()
{
    constexpr MapIndex kaeOrder[] = {kMapBulletCam, kMapSpectator, kMapCutscene, kMapGame, kMapFEOverride};
    // All maps leave the manager before the first is deleted, so it never holds a pointer to a
    // freed map.
    for (MapIndex eMap : kaeOrder)
        Tolva_PriorityControlManager::RemoveControlMap(m_apxMaps[eMap]);
    Platform_ReleaseTopDownMapMappings();
    for (MapIndex eMap : kaeOrder)
    {
        delete m_apxMaps[eMap];
        // m_pxCurrentMap is an alias of one of these and owns nothing; it is cleared after the
        // loop for the same reason. GetControlMapValue reads a null current map as 0.
        m_apxMaps[eMap] = nullptr;
    }
    m_pxCurrentMap = nullptr;
}

// Rebuilds the mappings but keeps the map objects, so their registration with the manager and
// m_pxCurrentMap stay valid. Needs the maps to exist: no pointer is tested.
void ZT_Actor_InputHandler::ResetControlMappings()
{
    ++m_uMappingResets;
    for (Tolva_ControlMap* pxMap : m_apxMaps)
    {
        pxMap->DeleteMappings();
        pxMap->CreateMappings(INPUT_MAPPINGS_COUNT);
    }
    // Follows the constructor's order from here on: blueprint data first, then the platform's
    // mappings into the emptied maps.
    Platform_ReleaseTopDownMapMappings();
    RefreshBlueprintData();
    Platform_InitialiseControlMap();
}

// Can be called again at any time. Without its blueprint the sprint look scale returns to 0.05,
// while the curves, look assist and aim limits keep the values they had.
void ZT_Actor_InputHandler::RefreshBlueprintData()
{
    if (Tolva_Blueprint const* const pxSprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerBlueprintType, kuSprintBlueprint))
        m_fSprintLookScale = pxSprint->GetParameterAsFloat(kuSprintLookScaleParam, 0.05f);
    else
        m_fSprintLookScale = 0.05f;
    if (Tolva_Blueprint const* const pxSensitivity =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerBlueprintType, kuSensitivityBlueprint))
    {
        s_xSensitivity.InitFromBP(*pxSensitivity, "");
        s_xSensitivityMouse.InitFromBP(*pxSensitivity, "Mouse");
    }
    if (Tolva_Blueprint const* const pxAssist = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerBlueprintType, kuLookAssistBlueprint))
    {
        // The current value doubles as the default, so a parameter missing from the blueprint
        // changes nothing however often this runs.
        s_fLookAssistFarRange = pxAssist->GetParameterAsFloat(0x5F28555Fu, s_fLookAssistFarRange);
        s_fLookAssistNearRange = pxAssist->GetParameterAsFloat(0x60DFB45Cu, s_fLookAssistNearRange);
        s_fLookAssistOuterMultiplier = pxAssist->GetParameterAsFloat(0xE910A57Bu, s_fLookAssistOuterMultiplier);
        s_fLookAssistInnerMultiplier = pxAssist->GetParameterAsFloat(0xDF72D0C0u, s_fLookAssistInnerMultiplier);
    }
    if (Tolva_Blueprint const* const pxLimits = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerBlueprintType, kuAimLimitsBlueprint))
    {
        // The default here is a literal in degrees, not the current value: the static already
        // holds radians, and passing it would convert it a second time.
        s_fAimLimitUp = pxLimits->GetParameterAsFloat(0x69648781u, 85.0f) * kfDegreesToRadians;
        s_fAimLimitDown = pxLimits->GetParameterAsFloat(0xA258FC08u, 75.0f) * kfDegreesToRadians;
    }
}

// ---------------------------------------------------------------------------
// Resets and locks

void ZT_Actor_InputHandler::LockCamera(unsigned int uTargetGuid, float fConeAngle)
{
    // The camera lock and the zoom lock have separate flags but share one target and one cone.
    // Locking the zoom on a second target therefore moves an active camera lock to that target as
    // well.
    m_bCameraLock = true;
    m_uLockTarget = uTargetGuid;
    m_fLockConeAngle = fConeAngle;
}

void ZT_Actor_InputHandler::LockZoom(unsigned int uTargetGuid, float fConeAngle)
{
    m_bZoomLock = true;
    m_uLockTarget = uTargetGuid;
    m_fLockConeAngle = fConeAngle;
}

// Drops both locks at once. Target and cone keep their last values, which mean nothing while both
// flags are off; Reset clears them too.
void ZT_Actor_InputHandler::UnlockCamera()
{
    m_bCameraLock = false;
    m_bZoomLock = false;
}

void ZT_Actor_InputHandler::Reset()
{
    ResetLookAndMovement();
    m_bSprintLocked = false;
    m_bSprintToggled = false;
    m_bSprintRequested = false;
    // True means ready to sprint. UpdateSprint clears it and decides when it comes back.
    m_bSprintReadyLatch = true;
    UnlockCamera();
    m_uLockTarget = kuNoGuid;
    m_fLockConeAngle = 0.0f;
    s_fTimeInLockedAirlock = 0.0f;
    s_bBlockedByAirlock = false;
    s_xBlockedByAirlockDir = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    std::memset(m_abDisabled, 0, sizeof(m_abDisabled));
    // Starts a short period in which GetIsControlDisabled refuses nearly every action, so input
    // still held across the reset does not act at once. In adversarial play the timer is left as
    // it is.
    if (!ZT_Actor_InputHandler_Neighbours::Get().IsAdversarialMultiplayer())
        m_fControlSafetyLockTimer = kfSafetyLockTime;
}

void ZT_Actor_InputHandler::ResetLookAndMovement()
{
    m_xMovementInput = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xRawMovementInput = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xLookDelta = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    // Clearing our own vectors is not enough: the actor holds its own speed and direction, and
    // would keep the last ones given. The actor is the one named by the latest Update; if it is
    // gone, only the handler's side is cleared.
    if (ZT_ClientEntity_Actor* const pxActor = rxN.FindActor(m_uActorGuid))
    {
        rxN.SetMovementSpeed(pxActor, kuSpeedIdle);
        rxN.SetMovementDirection(pxActor, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    }
}

// ---------------------------------------------------------------------------
// Reading actions

bool ZT_Actor_InputHandler::GetIsControlDisabled(unsigned int uAction) const
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxN.FindActor(m_uActorGuid);
    if ((uAction == INPUT_ITEM_HOLD || uAction == INPUT_ITEM2_HOLD) && pxActor && rxN.GetEquipmentRequestedState(pxActor) == 12)
        return true;
    if (uAction == INPUT_DEFUSE && pxActor && rxN.IsInTraversal(pxActor))
        return true;
    // Blocked while aiming down any sights except the binoculars' own, so the toggle still works
    // while looking through them. An open overlay 2 blocks it even without an actor.
    if (uAction == INPUT_BINOCULARS_TOGGLE &&
        ((pxActor && rxN.IsAimingDownSights(pxActor) && !rxN.IsAimingThroughBinoculars(pxActor)) || rxN.IsHUDOverlayOpen(2)))
        return true;
    if (uAction == INPUT_CONTEXT_MOVE && pxActor && rxN.IsAimingDownSights(pxActor))
        return true;
    if (rxN.IsWarmup())
    {
        // Raw action numbers, here and in the radial and idle lists: if the action enum is
        // renumbered, these must be changed by hand.
        constexpr unsigned int kauWarmup[] = {10, 11, 30, 31, 33, 34, 35, 36, 77, 78, 133, 134};
        for (unsigned int u : kauWarmup)
            if (u == uAction)
                return true;
    }
    // UpdateSprint asks about INPUT_SPRINT_TOGGLE separately, so opening this overlay also
    // switches off a sprint that was toggled on.
    if ((uAction == INPUT_SPRINT_HOLD || uAction == INPUT_SPRINT_TOGGLE) && rxN.IsHUDOverlayOpen(0))
        return true;
    if (rxN.IsRadialMenuOpen())
    {
        constexpr unsigned int kauRadial[] = {32, 33, 34, 35, 36, 77, 78, 88, 133, 134};
        for (unsigned int u : kauRadial)
            if (u == uAction)
                return true;
    }
    // A visible prompt must be answerable, so skip passes ahead of the safety lock and of its own
    // disabled flag.
    if (uAction == INPUT_SKIP && s_bShouldDisplaySkipPrompt)
        return false;
    if (m_fControlSafetyLockTimer > 0.0f)
        return true;
    // An action outside the table counts as enabled; the range test keeps the lookup inside the
    // array.
    return uAction < INPUT_MAPPINGS_COUNT && m_abDisabled[uAction];
}

void ZT_Actor_InputHandler::SetControlDisabled(unsigned int uAction, bool bDisabled)
{
    if (uAction < INPUT_MAPPINGS_COUNT)
        m_abDisabled[uAction] = bDisabled;
}

void ZT_Actor_InputHandler::UpdateControlSafetyLockTimer()
{
    // The last step may take the timer below 0. That is harmless because every test of it is for
    // greater than 0.
    if (m_fControlSafetyLockTimer > 0.0f)
        m_fControlSafetyLockTimer -= ZT_Actor_InputHandler_Neighbours::Get().GetFrameTime();
}

// The common gate for gameplay reads. Intercepted and disabled input gives 0, so callers cannot
// tell a blocked control from one at rest; where that matters they ask GetIsControlDisabled as
// well.
float ZT_Actor_InputHandler::GetControlMapValue(unsigned int uAction) const
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    if (rxN.IsInputIntercepted() || GetIsControlDisabled(uAction))
        return 0.0f;
    // With automatic context moves on, wanting to sprint counts as holding the context-move
    // control, and the map is not consulted. It comes after the gate, so a disabled context move
    // still gives 0.
    if (uAction == INPUT_CONTEXT_MOVE && rxN.IsAutoContextMoveOn() && (m_bSprintRequested || m_bSprintToggled) && m_bSprintReadyLatch)
        return 1.0f;
    return m_pxCurrentMap ? m_pxCurrentMap->GetValue(uAction) : 0.0f;
}

float ZT_Actor_InputHandler::GetActionControlMapValue(unsigned int uAction) const
{
    if (ZT_Actor_InputHandler_Neighbours::Get().IsActionPromptUnavailable(uAction))
        return 0.0f;
    return GetControlMapValue(uAction);
}

// Reads the front-end override map whichever map is current, which lets UpdateNonGameInput see the
// pause control when the current map gives nothing for it.
float ZT_Actor_InputHandler::GetFEOverrideControlMapValue(unsigned int uAction) const
{
    if (ZT_Actor_InputHandler_Neighbours::Get().IsInputIntercepted() || GetIsControlDisabled(uAction))
        return 0.0f;
    return m_apxMaps[kMapFEOverride]->GetValue(uAction);
}

// Blocked controls read as 0, so the player also counts as idle while the safety lock runs or
// input is intercepted.
bool ZT_Actor_InputHandler::IsIdle() const
{
    constexpr unsigned int kauActions[] = {10, 11, 33, 35, 34, 36, 77, 133, 78, 134};
    for (unsigned int u : kauActions)
        if (GetControlMapValue(u) != 0.0f)
            return false;
    return true;
}

bool ZT_Actor_InputHandler::IsIdleForAutoCenter() const
{
    return GetControlMapValue(INPUT_LOOK_Y) == 0.0f && GetControlMapValue(INPUT_LOOK_X) == 0.0f;
}

// ---------------------------------------------------------------------------
// Choosing the map

void ZT_Actor_InputHandler::ActivateCurrentMap()
{
    Tolva_PriorityControlManager::RequestActivation(m_pxCurrentMap);
    // The front-end override map is left out on purpose of switching: changing the current map
    // neither activates nor deactivates it.
    constexpr MapIndex kaeSwitched[] = {kMapGame, kMapSpectator, kMapCutscene, kMapBulletCam};
    for (MapIndex eMap : kaeSwitched)
        if (m_apxMaps[eMap] != m_pxCurrentMap)
            Tolva_PriorityControlManager::RequestDeactivation(m_apxMaps[eMap]);
}

// Picks one map by a fixed order, first match wins: cutscene or movie, bullet camera, spectator,
// remote melee camera, then the game. All but the last stop the player's movement, the melee
// camera only with a cutaway.
void ZT_Actor_InputHandler::UpdateCurrentControlMap()
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool const bSpectating = rxN.GetPlayerState() == 3;
    bool const bHalted = rxN.IsHalted();
    bool const bPauseMenu = rxN.IsPauseMenuOpen();
    ZT_ClientEntity_Actor* const pxActor = rxN.FindActor(m_uActorGuid);
    // A movie takes the cutscene map even when halted or paused, a cutscene does not. With the
    // pause menu open over a cutscene, the choice falls through to the spectator test and then the
    // game map.
    if ((!bHalted && rxN.IsCutsceneControllingCamera() && !bPauseMenu) || rxN.IsMoviePlaying())
    {
        m_pxCurrentMap = m_apxMaps[kMapCutscene];
        ActivateCurrentMap();
        ResetLookAndMovement();
        // An off-hand item in use would otherwise go on through the scene with no control left to
        // end it.
        if (pxActor && rxN.IsOffHandInUse(pxActor))
            rxN.CancelEquipmentUse(pxActor);
        return;
    }
    if (rxN.IsBulletCamActive() && !bHalted && !bPauseMenu)
    {
        m_pxCurrentMap = m_apxMaps[kMapBulletCam];
        ActivateCurrentMap();
        ResetLookAndMovement();
        return;
    }
    if (bSpectating)
    {
        m_pxCurrentMap = m_apxMaps[kMapSpectator];
        ActivateCurrentMap();
        ResetLookAndMovement();
        return;
    }
    // Shares the bullet camera's map. Movement is stopped only while the cutaway camera runs, so
    // without it the player's last movement carries on.
    if (rxN.IsRemoteMeleeCamActive() && !bHalted && !bPauseMenu)
    {
        m_pxCurrentMap = m_apxMaps[kMapBulletCam];
        ActivateCurrentMap();
        if (rxN.IsCutawayCamActive())
            ResetLookAndMovement();
        return;
    }
    m_pxCurrentMap = m_apxMaps[kMapGame];
    ActivateCurrentMap();
}

// ---------------------------------------------------------------------------
// The frame

Tolva_Message* ZT_Actor_InputHandler::Update(unsigned int uActorGuid, bool bSkipGameInput)
{
    // Comes before any read, so this frame's values already use the mappings of the new
    // controller.
    if (s_uPlatformControllerType != m_uControllerTypeLastSeen)
    {
        m_uControllerTypeLastSeen = s_uPlatformControllerType;
        Platform_UpdateControlMapForControllerChange();
    }
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    // Set before the rest because the disabling rules, the menus and ResetLookAndMovement look the
    // actor up by this guid.
    m_uActorGuid = uActorGuid;
    ZT_ClientEntity_Actor* const pxActor = rxN.FindActor(uActorGuid);
    if (!bSkipGameInput)
        UpdateGameInput(pxActor);
    UpdateNonGameInput();
    if (rxN.IsSendThisFrame() && pxActor && !bSkipGameInput)
        return CreatePlayerCommandMessageToServer(pxActor);
    return nullptr;
}

// Forgets the presses but leaves the prompt flag alone; with no request left,
// UpdateSkipPromptDisplay hides the prompt later in the same frame.
void ZT_Actor_InputHandler::ClearSkipRequests()
{
    s_bCutsceneRequestedSkipPrompt = false;
    s_bBulletCamRequestedSkipPrompt = false;
    s_bFMVRequestedSkipPrompt = false;
    s_bMeleeCamRequestedSkipPrompt = false;
    ZT_Actor_InputHandler_Neighbours::Get().ClearBulletCamSkipRequest();
}

bool ZT_Actor_InputHandler::IsSkipRequested(unsigned int uMode)
{
    switch (uMode)
    {
    case 0: return s_bCutsceneRequestedSkipPrompt;
    case 1: return s_bBulletCamRequestedSkipPrompt;
    case 2: return s_bFMVRequestedSkipPrompt;
    case 3: return s_bMeleeCamRequestedSkipPrompt;
    default: return false;
    }
}

void ZT_Actor_InputHandler::UpdateSkipPromptPage()
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool const bSkippable =
        rxN.IsCutsceneControllingCamera() || rxN.IsMoviePlaying() || rxN.IsBulletCamActive() || rxN.IsRemoteMeleeCamActive();
    if (bSkippable)
    {
        // Opening the page marks the start of a skippable scene. Old requests are dropped here so
        // that a press from the scene before does not count as the first press of this one.
        if (!rxN.IsSkipPageOpen())
        {
            rxN.OpenSkipPage();
            ClearSkipRequests();
        }
        // The timer holds the time the prompt appeared, not time left, and 0 means it is not
        // running. A prompt shown at 100.0 goes once the unscaled clock reaches 100.0 +
        // kfSkipPromptTime; the player must then press twice again.
        if (m_fSkipPromptTimer > 0.0f && rxN.GetLocalUnscaledTime() - m_fSkipPromptTimer >= kfSkipPromptTime)
        {
            s_bShouldDisplaySkipPrompt = false;
            ClearSkipRequests();
            m_fSkipPromptTimer = 0.0f;
        }
    }
    else if (rxN.IsSkipPageOpen())
    {
        rxN.CloseSkipPage();
        ClearSkipRequests();
        m_fSkipPromptTimer = 0.0f;
    }
}

// Handles the first state that applies and returns whether gameplay menus may open: UpdateMenus
// takes the result as leave for the map and chat. A true result does not mean an actor was
// controlled.
bool ZT_Actor_InputHandler::UpdateDispatch(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    if (rxN.IsPauseMenuOpen() && !rxN.IsAdversarialMultiplayer() && rxN.CanCoopPause())
        return false;
    // A cutscene frozen at time scale 0 is not handled here and falls through to the states below.
    if (rxN.IsCutsceneControllingCamera() && ZT_Game_Core::GetGameTimeScale() != 0.0f)
    {
        if (rxN.CanSkipCutscenes())
        {
            // Skipping takes two presses. Before the prompt shows any key counts, and it only sets
            // the request; UpdateSkipPromptDisplay then shows the prompt in the same frame. Once
            // it shows, only INPUT_SKIP counts, and that press asks for the skip.
            bool const bPress = (!s_bShouldDisplaySkipPrompt && rxN.WasAnyKeyPressed()) || GetControlMapValue(INPUT_SKIP) > 0.0f;
            if (bPress && s_bCutsceneRequestedSkipPrompt && s_bShouldDisplaySkipPrompt)
            {
                rxN.RequestCutsceneSkip();
                s_bCutsceneRequestedSkipPrompt = false;
            }
            else if (bPress)
                s_bCutsceneRequestedSkipPrompt = true;
        }
        if (pxActor && rxN.GetHealth(pxActor) > 0.0f)
            rxN.SetIdle(pxActor, false);
        UpdateCutsceneInput();
        return false;
    }
    if (rxN.IsRemoteMeleeCamActive())
    {
        // The same two-press rule as for cutscenes, but the second press ends the melee camera
        // directly.
        bool const bPress = s_bShouldDisplaySkipPrompt ? GetControlMapValue(INPUT_SKIP) != 0.0f : rxN.WasAnyKeyPressed();
        if (bPress && s_bMeleeCamRequestedSkipPrompt && s_bShouldDisplaySkipPrompt)
        {
            rxN.EndMeleeCam();
            s_bMeleeCamRequestedSkipPrompt = false;
        }
        else if (bPress)
            s_bMeleeCamRequestedSkipPrompt = true;
        return false;
    }
    unsigned int const uPlayerState = rxN.GetPlayerState();
    // Player state 3 is the one for which UpdateCurrentControlMap chooses the spectator map. It
    // returns true, so the map and chat stay available.
    if (uPlayerState == 3)
    {
        s_fAnimatorTurnSpeedScaleX = 0.5f;
        s_fAnimatorTurnSpeedScaleY = 0.5f;
        return true;
    }
    if (rxN.IsBulletCamActive())
    {
        // Empty lung is a toggle, so it is tested first: toggling blindly would switch it on for a
        // player who was not using it.
        if (pxActor && rxN.IsEmptyLungActive(pxActor))
            rxN.ToggleEmptyLung(pxActor);
        if (rxN.IsAdversarialMultiplayer() && pxActor)
            m_apxMaps[kMapGame]->ResetValue(INPUT_AIM_SCOPE_HOLD, true);
        return false;
    }
    // The order counts: UpdateStance settles the sprint request and its latch before movement is
    // read, and UpdateInteractions sets the interaction flag before the item input runs. Idle is
    // judged last.
    if (pxActor && uPlayerState == 1)
    {
        UpdateLookInput(pxActor);
        UpdateStance(pxActor);
        UpdateMovementInput(pxActor);
        UpdateInteractions(pxActor);
        rxN.HandleItemInput(*pxActor, *this);
        rxN.SetIdle(pxActor, IsIdle());
    }
    return true;
}

void ZT_Actor_InputHandler::UpdateSkipPromptDisplay()
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool const bAny =
        s_bCutsceneRequestedSkipPrompt || s_bBulletCamRequestedSkipPrompt || s_bFMVRequestedSkipPrompt || s_bMeleeCamRequestedSkipPrompt;
    if (bAny && !rxN.IsPauseMenuOpen())
    {
        bool bShow = true;
        // A machine that is not the lobby host shows it only for its own
        // bullet camera that nobody shares.
        if (!rxN.IsAdversarialMultiplayer() && rxN.HasRemoteClientsAndNotHost())
            bShow = rxN.IsBulletCamActive() && !rxN.IsBulletCamShared() && s_bBulletCamRequestedSkipPrompt;
        if (bShow)
        {
            s_bShouldDisplaySkipPrompt = true;
            // Stamped only on the first frame the prompt shows. Stamping it every frame would keep
            // pushing the timeout away.
            if (m_fSkipPromptTimer == 0.0f)
                m_fSkipPromptTimer = rxN.GetLocalUnscaledTime();
            return;
        }
    }
    // Also reached with the pause menu open while a request stands. The request is kept, so after
    // the menu closes the prompt returns with a fresh timer.
    s_bShouldDisplaySkipPrompt = false;
    m_fSkipPromptTimer = 0.0f;
}

// bGameInput guards only the map and chat. The tutorial, collectible and scoreboard controls work
// in cutscenes and cameras too, as far as the disabling rules let them.
void ZT_Actor_InputHandler::UpdateMenus(bool bGameInput)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxN.FindActor(m_uActorGuid);
    if (bGameInput && rxN.ModeAllowsMap() && GetControlMapValue(INPUT_MAP) != 0.0f)
    {
        if (pxActor)
            rxN.CancelEquipmentUse(pxActor);
        rxN.RequestMap();
    }
    if (!rxN.IsPauseMenuOpen() && GetControlMapValue(INPUT_TUTORIAL) != 0.0f)
    {
        // One control serves both notices, and a tutorial wins when both are showing.
        if (rxN.IsTutorialShowing())
            rxN.ShowTutorial();
        else if (rxN.IsCollectibleShowing())
        {
            // With the viewer already open the popup's data is left alone, so the entry on view is
            // not replaced under the player.
            if (!rxN.IsCollectibleViewerOpen())
                rxN.SetPopupCollectibleData();
            rxN.FireActionTrigger(kuTriggerCollectible);
            rxN.RequestCollectibleViewer();
        }
    }
    if (rxN.HasScoreboard() && !rxN.IsGameEnding())
    {
        float const fBoard = GetControlMapValue(INPUT_SCOREBOARD);
        if (fBoard != 0.0f)
        {
            if (rxN.IsScoreboardOpen())
                rxN.CloseScoreboard();
            else
                rxN.RequestScoreboard(kuActionNone, fBoard);
        }
        // Asked again rather than reusing the earlier answer, because the toggle above may just
        // have closed the board. If both page controls are pressed, page A wins.
        if (rxN.IsScoreboardOpen())
        {
            if (float const fA = GetControlMapValue(INPUT_SCOREBOARD_PAGE_A); fA != 0.0f)
                rxN.RequestScoreboard(INPUT_SCOREBOARD_PAGE_A, fA);
            else if (float const fB = GetControlMapValue(INPUT_SCOREBOARD_PAGE_B); fB != 0.0f)
                rxN.RequestScoreboard(INPUT_SCOREBOARD_PAGE_B, fB);
        }
    }
    if (bGameInput)
    {
        // Open chat wins if both controls are pressed in one frame. The static flag is set before
        // the request, so it already matches the chat being opened.
        if (GetControlMapValue(INPUT_CHAT) != 0.0f)
        {
            s_bUsingTeamChat = false;
            rxN.RequestChat(false);
        }
        else if (GetControlMapValue(INPUT_TEAM_CHAT) != 0.0f)
        {
            s_bUsingTeamChat = true;
            rxN.RequestChat(true);
        }
    }
}

void ZT_Actor_InputHandler::UpdateGameInput(ZT_ClientEntity_Actor* pxActor)
{
    // This bit lasts one frame: it is cleared before any input is handled and must be set again
    // each frame to stay in force.
    m_ucInputFlags &= static_cast<unsigned char>(~kucFlagFireBlocked);
    // Order matters. The page step first drops a prompt that has timed out, so dispatch does not
    // take a late press as the second one; dispatch records presses; the display step then turns a
    // new request into a prompt in the same frame.
    UpdateSkipPromptPage();
    bool const bGameInput = UpdateDispatch(pxActor);
    UpdateSkipPromptDisplay();
    UpdateMenus(bGameInput);
}

void ZT_Actor_InputHandler::UpdateNonGameInput()
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool const bPauseMenu = rxN.IsPauseMenuOpen();
    // The override map is read only while the pause menu is closed. With the menu open, only the
    // current map's pause control makes the request.
    if (GetControlMapValue(INPUT_PAUSE) != 0.0f || (!bPauseMenu && GetFEOverrideControlMapValue(INPUT_PAUSE) != 0.0f))
    {
        if (rxN.HasScoreboard())
            rxN.CloseScoreboard();
        rxN.RequestPauseMenu();
    }
    if (rxN.IsMenuBackRequested())
        rxN.CloseScoreboard();
    // Counted here and not in UpdateGameInput, so the lock also runs out on frames that skip game
    // input. It follows the pause read, so the frame that ends the lock is still locked for
    // pausing.
    UpdateControlSafetyLockTimer();
    // Last, so requests made earlier in this frame are processed in it.
    rxN.ProcessMenuPageRequests();
}

// ---------------------------------------------------------------------------
// Stance and sprint

void ZT_Actor_InputHandler::UpdateSprint(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool const bProne = rxN.GetStance(pxActor) == kuStanceProne;
    // Lying down, a sprint lock or standing still ends a toggled sprint, so the player must toggle
    // again after stopping.
    if (bProne || m_bSprintLocked || rxN.GetMovementSpeed(pxActor) == kuSpeedIdle)
        m_bSprintToggled = false;
    else if (GetControlMapValue(INPUT_SPRINT_TOGGLE) != 0.0f)
        m_bSprintToggled = !m_bSprintToggled;
    // A disabled control reads as 0, which only leaves the toggle unchanged. Without this test a
    // sprint toggled on earlier would outlast the disabling.
    if (GetIsControlDisabled(INPUT_SPRINT_TOGGLE))
        m_bSprintToggled = false;
    unsigned int const uCategory = rxN.GetCurrentItemCategory(pxActor);
    // Sprinting with these item categories clears the latch, and it stays clear while sprint is
    // still requested, even if the speed drops. Once the request ends it follows the prone
    // control: ready when that reads 0. m_bSprintRequested is still last frame's value here, as
    // UpdateStance sets it after this call.
    if ((uCategory == 1 || uCategory == 18) && rxN.GetMovementSpeed(pxActor) == kuSpeedSprint)
        m_bSprintReadyLatch = false;
    else if (!m_bSprintReadyLatch && m_bSprintRequested)
        m_bSprintReadyLatch = false;
    else
        m_bSprintReadyLatch = GetControlMapValue(INPUT_PRONE) == 0.0f;
}

void ZT_Actor_InputHandler::UpdateStance(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool const bSprintAllowed = rxN.GameAllowsSprint();
    if (bSprintAllowed)
        UpdateSprint(pxActor);
    // While the stance cannot change, the prone latch and m_bSprintRequested keep their last
    // values, since both are updated only inside this block.
    if (rxN.CanChangeStance(pxActor))
    {
        if (GetControlMapValue(INPUT_CROUCH) != 0.0f && rxN.CanChangeCrouch(pxActor))
        {
            if (rxN.GetStance(pxActor) != kuStanceCrouch)
            {
                rxN.FireActionTrigger(kuTriggerCrouch);
                rxN.SetStance(pxActor, kuStanceCrouch);
            }
            else
            {
                rxN.FireActionTrigger(kuTriggerStand);
                rxN.SetStance(pxActor, kuStanceStand);
                // Standing up from a crouch gives up cover; going down into a crouch keeps it.
                if (rxN.IsInCover(pxActor))
                    rxN.LeaveCover(pxActor);
            }
        }
        float const fProne = GetControlMapValue(INPUT_PRONE);
        // The latch turns a held control into one change: without it, holding prone would flip the
        // stance every frame. A press refused by CanChangeProne does not set it, so holding on
        // tries again next frame.
        if (fProne != 0.0f && !(m_ucInputFlags & kucFlagProneLatched) && rxN.CanChangeProne(pxActor))
        {
            m_ucInputFlags |= kucFlagProneLatched;
            if (rxN.GetStance(pxActor) == kuStanceProne)
            {
                rxN.FireActionTrigger(kuTriggerStand);
                rxN.SetStance(pxActor, kuStanceStand);
            }
            else
            {
                rxN.FireActionTrigger(kuTriggerProne);
                if (rxN.IsInCover(pxActor))
                    rxN.LeaveCover(pxActor);
                rxN.SetStance(pxActor, kuStanceProne);
            }
        }
        // Uses the value read once above, so setting and clearing the latch in one frame always go
        // by the same reading.
        if (fProne == 0.0f)
            m_ucInputFlags &= static_cast<unsigned char>(~kucFlagProneLatched);
        m_bSprintRequested = bSprintAllowed && (GetControlMapValue(INPUT_SPRINT_HOLD) != 0.0f || m_bSprintToggled);
        // Sprinting while prone lifts the player to a crouch, not to standing, and only if already
        // moving. UpdateSprint leaves the ready latch false in any frame the prone control is
        // pressed, so lying down with sprint held does not bring the player up again at once.
        if (rxN.GetStance(pxActor) == kuStanceProne && m_bSprintReadyLatch && m_bSprintRequested && rxN.CanChangeCrouch(pxActor) &&
            rxN.GetMovementSpeed(pxActor) != kuSpeedIdle)
        {
            rxN.FireActionTrigger(kuTriggerCrouch);
            rxN.SetStance(pxActor, kuStanceCrouch);
        }
    }
}

// ---------------------------------------------------------------------------
// Interactions: revives, then the interaction triggers, then the search
// triggers; the first to take the input sets the interaction flag.

void ZT_Actor_InputHandler::UpdateInteractions(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    m_ucInputFlags &= static_cast<unsigned char>(~kucFlagInteraction);
    unsigned int uTarget = kuNoGuid;
    if (rxN.IsCooperative() && rxN.HasMoveTests(pxActor) && !rxN.IsIncapacitated(pxActor))
        uTarget = rxN.FindReviveTarget(pxActor);
    // Called with kuNoGuid too, which clears the actor's target as soon as nobody is in reach.
    rxN.SetReviveTarget(pxActor, uTarget);
    // Having a target is enough, pressed or not: the revive takes precedence over triggers and
    // searches standing at the same spot.
    if (uTarget != kuNoGuid)
        m_ucInputFlags |= kucFlagInteraction;
    bool const bInteract = GetControlMapValue(INPUT_INTERACT) != 0.0f;
    // Reviving is a hold. Letting go or losing the target sends one stop message, and the
    // resuscitating test keeps it from being repeated every frame.
    if (uTarget == kuNoGuid || !bInteract)
    {
        if (rxN.IsResuscitating(pxActor))
        {
            rxN.SendToServerHalf(pxActor, kusMsgReviveStop, nullptr, 0);
            rxN.SetResuscitating(pxActor, false);
        }
    }
    else if (!rxN.IsResuscitating(pxActor))
    {
        // The test above makes the start message go out once per hold. Its payload is the
        // four-byte guid of the target; the stop message has none.
        rxN.SetResuscitating(pxActor, true);
        rxN.SendToServerHalf(pxActor, kusMsgReviveStart, &uTarget, sizeof(uTarget));
    }
    UpdateInteractionTriggers(pxActor);
    // The flag is tested first, so searches are not processed at all once a revive or trigger has
    // the input. Otherwise the call is made every frame, with the press as its argument.
    if ((m_ucInputFlags & kucFlagInteraction) == 0 && rxN.ProcessSearchTriggers(bInteract))
        m_ucInputFlags |= kucFlagInteraction;
}

void ZT_Actor_InputHandler::UpdateInteractionTriggers(ZT_ClientEntity_Actor* pxActor)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    bool const bBusy = rxN.IsCarryingBody(pxActor) || rxN.IsRadialMenuOpen() || rxN.IsInTraversal(pxActor);
    // Carrying a body, an open radial menu or a traversal blocks triggers, except while
    // resuscitating. The other conditions block them regardless.
    if ((m_ucInputFlags & kucFlagInteraction) != 0 || !rxN.CanInterruptItemUse(pxActor) || rxN.IsAimingDownSights(pxActor) ||
        (bBusy && !rxN.IsResuscitating(pxActor)) || rxN.IsIncapacitated(pxActor))
        return;
    std::vector<ZT_ClientEntity_InteractionTrigger*> apxTriggers;
    rxN.GetInteractionTriggers(apxTriggers);
    for (ZT_ClientEntity_InteractionTrigger* const pxTrigger : apxTriggers)
    {
        if (!rxN.CanBeTriggered(pxTrigger) || rxN.IsEquipmentCancellationRequested(pxActor))
            continue;
        // Set for an available trigger even without a press, so that a search trigger nearby does
        // not answer the same control.
        m_ucInputFlags |= kucFlagInteraction;
        bool const bFirst = ReadActionValue(rxN.GetInteractionControlAction(pxTrigger, 0)) != 0.0f;
        // Read only if the first action is at rest, so with both pressed the first one wins. The
        // pair then collapses into one bool for SetTriggered: false for the first action, true for
        // the second.
        bool const bSecond = !bFirst && ReadActionValue(rxN.GetInteractionControlAction(pxTrigger, 1)) != 0.0f;
        if ((bFirst && !rxN.IsInteractionDone(pxTrigger, 0)) || (bSecond && !rxN.IsInteractionDone(pxTrigger, 1)))
        {
            rxN.SetTriggered(pxTrigger, bSecond);
            rxN.OnInteractionTrigger(pxActor);
        }
        // Only the first available trigger in list order gets the input, even if nothing was
        // pressed; later ones wait until it is no longer available.
        break;
    }
}

// Takes a signed number because a trigger's action may be negative; anything outside the table
// reads as 0 instead of being cast to a huge index.
float ZT_Actor_InputHandler::ReadActionValue(int iAction) const
{
    return iAction >= 0 && iAction < static_cast<int>(INPUT_MAPPINGS_COUNT) ? GetControlMapValue(static_cast<unsigned int>(iAction)) : 0.0f;
}

bool ZT_Actor_InputHandler_Neighbours::ProcessSearchTriggers(bool bPressed) { return ZT_ClientEntity_SearchTrigger::ProcessSearchInput(bPressed); }

unsigned int ZT_Actor_InputHandler_Neighbours::FindReviveTarget(ZT_ClientEntity_Actor* pxActor)
{
    auto* const pxTests = pxActor ? dynamic_cast<ZT_Actor_MoveTestsHandler*>(pxActor->GetHandler(ZT_ClientActor_HandlerKind::MoveTests)) : nullptr;
    if (!pxTests)
        return ZT_Actor_InputHandler::kuNoGuid;
    bool const bResuscitating = IsResuscitating(pxActor);
    // A body on the shoulder or a traversal rules out starting a revive but does not break one
    // that is already running.
    bool const bBusy = pxActor->GetCarriedBodyGuid() != ZT_Actor_InputHandler::kuNoGuid || pxActor->GetTraversalState() != 0;
    if (bBusy && !bResuscitating)
        return ZT_Actor_InputHandler::kuNoGuid;
    unsigned int uFound = ZT_Actor_InputHandler::kuNoGuid;
    ZT_ClientEntity_PlayerInfo::s_xList.ForEach([&](ZT_ClientEntity_PlayerInfo* pxInfo) {
        // ForEach goes through the whole list, so later players are passed over once one is found.
        // The first match in list order wins, not the nearest.
        if (uFound != ZT_Actor_InputHandler::kuNoGuid || pxInfo->GetGuid() == pxActor->GetPlayerInfoGuid())
            return;
        ZT_ClientEntity_Actor const* const pxTarget = ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
        // Written as not greater than 0 so that a NaN health is refused along with 0 and below.
        if (!pxTarget || pxTarget == pxActor || !pxTarget->IsIncapacitated() || !(pxTarget->GetHealth() > 0.0f) || pxTarget->IsADeadBody())
            return;
        // One reviver at a time: a player being helped by someone else is passed over, while our
        // own patient stays valid so the revive can go on.
        if (pxTarget->GetReviverGuid() != ZT_Actor_InputHandler::kuNoGuid && pxTarget->GetReviverGuid() != pxActor->GetGuid())
            return;
        if (pxTests->CheckResuscitation(pxTarget->GetCurrentPosition(), pxTarget->GetGuid(), bResuscitating))
            uFound = pxTarget->GetGuid();
    });
    // Queued on every call that finds a target, so the prompt is requested anew each frame while
    // the target is in reach.
    if (uFound != ZT_Actor_InputHandler::kuNoGuid)
        ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(kuRevivePrompt), 0u, false);
    return uFound;
}

bool ZT_Actor_InputHandler_Neighbours::IsHUDOverlayOpen(unsigned int uOverlay)
{
    // The range is tested before the cast, so a number beyond the enum answers false.
    return uOverlay < ZT_Actor_HUDHandler::OVERLAY_COUNT && ZT_Actor_HUDHandler::IsOverlayOpen(static_cast<ZT_Actor_HUDHandler::OverlayType>(uOverlay));
}

void ZT_Actor_InputHandler_Neighbours::SetReviveTarget(ZT_ClientEntity_Actor* pxActor, unsigned int uTarget)
{
    if (pxActor)
        pxActor->SetReviveTargetGuid(uTarget);
}

bool ZT_Actor_InputHandler_Neighbours::IsResuscitating(ZT_ClientEntity_Actor* pxActor)
{
    return pxActor && (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateResuscitatingAlly) != 0;
}

void ZT_Actor_InputHandler_Neighbours::SetResuscitating(ZT_ClientEntity_Actor* pxActor, bool bStart)
{
    if (pxActor)
        pxActor->SetResuscitating(bStart);
}

// ---------------------------------------------------------------------------
// The commands message

Tolva_Message* ZT_Actor_InputHandler::CreatePlayerCommandMessageToServer(ZT_ClientEntity_Actor* pxActor) const
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_Message_ActorPlayerCommands xCommands;
    xCommands.m_xAimDirection = pxActor->GetAimDirection();
    xCommands.m_xCameraDirection = rxN.GetCameraDirection(pxActor);
    unsigned int const uSpeed = rxN.GetMovementSpeed(pxActor);
    // The speed is folded into the vector's length: direction (0, 0, 1) at speed 2 gives (0, 0,
    // 2), and at speed 0 the vector is zero. The plain speed is sent as well.
    xCommands.m_xMovement = pxActor->GetMovementDirection() * static_cast<float>(uSpeed);
    xCommands.m_xPosition = rxN.GetPosition(pxActor);
    xCommands.m_xFacingDirection = pxActor->GetFacingDirection();
    xCommands.m_uMovementSpeed = uSpeed;
    // Values past the last accepted state are sent as 0, so a cover state of 6 or a traversal
    // state of 24 goes out as none.
    xCommands.m_uCoverState = pxActor->GetCoverState() <= 5 ? pxActor->GetCoverState() : 0;
    xCommands.m_uTraversalState = pxActor->GetTraversalState() <= 23 ? pxActor->GetTraversalState() : 0;
    xCommands.m_uStance = rxN.GetStance(pxActor);
    if (ZT_Equipment_SyncData const* pxSync = pxActor->GetEquipment(0).GetSyncDataOutgoing())
        xCommands.m_xSyncData = *pxSync;
    unsigned char aucBuffer[ZT_Message_ActorPlayerCommands::kuMaxPackedBytes];
    unsigned int uBytes = 0;
    unsigned short usID = 0;
    // Both forms carry the same commands, and the message id tells the receiver which layout it
    // holds. A change of form must therefore change the id with it.
    if (rxN.ArePlayerCommandsCompressed())
    {
        Tolva_BitPacker xPacker(aucBuffer, sizeof(aucBuffer));
        xCommands.Pack(xPacker);
        unsigned char const* const puc = xPacker.GetResult(uBytes);
        // The copy below reads aucBuffer, so the packed bytes must lie at its start and be
        // complete. Otherwise nothing is sent this frame.
        if (xPacker.HasOverflowed() || puc != aucBuffer)
            return nullptr;
        usID = ZT_Message_ActorPlayerCommands::kusMsgPacked;
    }
    else
    {
        Tolva_Chunk_Memory_Stream xStream(aucBuffer, sizeof(aucBuffer));
        xCommands.WriteDataToStream(xStream);
        uBytes = xStream.GetPosition();
        usID = ZT_Message_ActorPlayerCommands::kusMsgStream;
    }
    // Made with the exact byte count, so only what was written travels, not the whole buffer.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uBytes, ZT_ClientEntity_Actor::kusClassID, nullptr);
    if (!pxMessage)
        return nullptr;
    if (uBytes && pxMessage->pData)
        std::memcpy(pxMessage->pData, aucBuffer, uBytes);
    pxMessage->uTargetGuid = pxActor->GetGuid();
    pxMessage->uEntityGuid = pxActor->GetGuid();
    return pxMessage;
}

// ---------------------------------------------------------------------------
// Movies

bool ZT_Actor_InputHandler::UpdateFMVSkip()
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Actor_InputHandler* const pxHandler = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    if (rxN.IsLobbyFrontEndRequested() || ZT_Game::IsHostRequestedFMVSkip() || !pxHandler)
        return true;
    // No actor is passed, so the steps that drive one are left out.
    pxHandler->UpdateGameInput(nullptr);
    Tolva_ControlMap* const pxCutscene = pxHandler->m_apxMaps[kMapCutscene];
    // Set after UpdateGameInput and updated directly, so the INPUT_SKIP value read below comes
    // from the cutscene map in this call.
    pxHandler->m_pxCurrentMap = pxCutscene;
    pxCutscene->Activate();
    pxCutscene->Update();
    // An open message box takes the press for itself. Otherwise any key counts until the prompt
    // shows, and only INPUT_SKIP after that.
    bool const bPress = !rxN.IsMessageBoxOpen() &&
                        ((!s_bShouldDisplaySkipPrompt && rxN.WasAnyKeyPressed()) || pxHandler->GetControlMapValue(INPUT_SKIP) > 0.0f);
    if (!bPress)
        return false;
    if (s_bFMVRequestedSkipPrompt && s_bShouldDisplaySkipPrompt)
    {
        s_bFMVRequestedSkipPrompt = false;
        rxN.SendMovieSkipToLobby();
        // Later calls now return true at the first test, without reading input again.
        ZT_Game::SetHostRequestedFMVSkip(true);
        // Cleared by hand because that early return also passes over UpdateGameInput, which
        // normally hides the prompt and closes its page.
        s_bShouldDisplaySkipPrompt = false;
        pxHandler->m_fSkipPromptTimer = 0.0f;
        if (rxN.IsSkipPageOpen())
            rxN.CloseSkipPage();
        return true;
    }
    // First press: it is only remembered. The prompt appears on the next call, when
    // UpdateGameInput turns the request into a display.
    s_bFMVRequestedSkipPrompt = true;
    return false;
}

void ZT_Actor_InputHandler::UpdateFMVSkipCallback()
{
    if (UpdateFMVSkip())
        Tolva_FMV::ForceSkip();
}

// ---------------------------------------------------------------------------
// Checkpoint record

void ZT_Actor_InputHandler::WriteRecord(Tolva_Chunk_Stream& rxStream) const
{
    WriteValue(rxStream, kuRecordVersion);
    WriteBool(rxStream, m_bCameraLock);
    WriteBool(rxStream, m_bZoomLock);
    WriteValue(rxStream, m_uLockTarget);
    WriteValue(rxStream, m_fLockConeAngle);
    // A local of the type ReadRecord reads: passing the enumerator itself would let its own type
    // decide how many bytes are written.
    unsigned int const uCount = INPUT_MAPPINGS_COUNT;
    WriteValue(rxStream, uCount);
    for (bool bDisabled : m_abDisabled)
        WriteBool(rxStream, bDisabled);
    WriteValue(rxStream, m_uControllerTypeLastSeen);
    WriteBool(rxStream, m_bScopeToggle);
}

// Returns false only when the record is cut short or its count is beyond belief. Version 0 ends
// after the flags, version 1 adds the controller type, and later ones the scope toggle. Fields an
// older record lacks keep their present values.
bool ZT_Actor_InputHandler::ReadRecord(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ReadValue(rxStream, uVersion))
        return false;
    // A newer record is not ours to guess at: nothing of it is read.
    if (uVersion > kuRecordVersion)
        return true;
    bool bCamera = false, bZoom = false;
    unsigned int uTarget = 0, uCount = 0;
    float fAngle = 0.0f;
    // All of the head is read into locals before any member changes, so a record cut here leaves
    // the handler untouched.
    if (!ReadBool(rxStream, bCamera) || !ReadBool(rxStream, bZoom) || !ReadValue(rxStream, uTarget) || !ReadValue(rxStream, fAngle) ||
        !ReadValue(rxStream, uCount))
        return false;
    m_bCameraLock = bCamera;
    m_bZoomLock = bZoom;
    m_uLockTarget = uTarget;
    // A NaN cone angle would make every later comparison with it false, so a value that is not
    // finite becomes 0.
    m_fLockConeAngle = std::isfinite(fAngle) ? fAngle : 0.0f;
    // The count is the record's word, not ours: flags are read one by one
    // within the bytes there are, and those past our actions are dropped.
    if (uCount > kuMaxReadFlags)
        return false;
    // Flags take effect as they are read, so a cut record leaves the earlier ones applied. If the
    // record has fewer flags than we have actions, the remaining ones keep their state.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        bool bDisabled = false;
        if (!ReadBool(rxStream, bDisabled))
            return false;
        // Flags beyond our table are still read, because the controller type follows straight
        // after the last one.
        if (u < INPUT_MAPPINGS_COUNT)
            m_abDisabled[u] = bDisabled;
    }
    if (uVersion == 0)
        return true;
    unsigned int uType = 0;
    if (!ReadValue(rxStream, uType))
        return false;
    // If this differs from the platform's present type, the next Update sees a change and adapts
    // the mappings.
    m_uControllerTypeLastSeen = uType;
    if (uVersion == 1)
        return true;
    bool bScope = false;
    if (!ReadBool(rxStream, bScope))
        return false;
    m_bScopeToggle = bScope;
    return true;
}

void ZT_Actor_InputHandler::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (pxPlayer && pxPlayer->GetInputHandler())
    {
        // The player pointer is const but the handler it leads to is not, which is why
        // ReadFromChunkStream can fill it the same way.
        pxPlayer->GetInputHandler()->WriteRecord(rxStream);
        return;
    }
    // No player: the record of a handler's first state, written without
    // making maps.
    WriteValue(rxStream, kuRecordVersion);
    WriteBool(rxStream, false);
    WriteBool(rxStream, false);
    WriteValue(rxStream, kuNoGuid);
    float const fAngle = 0.0f;
    WriteValue(rxStream, fAngle);
    unsigned int const uCount = INPUT_MAPPINGS_COUNT;
    WriteValue(rxStream, uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        WriteBool(rxStream, false);
    // The platform's present type rather than 0, so loading this record on the same controller
    // does not look like a controller change.
    WriteValue(rxStream, s_uPlatformControllerType);
    WriteBool(rxStream, false);
}

bool ZT_Actor_InputHandler::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (pxPlayer && pxPlayer->GetInputHandler())
    {
        // A cut record is reported to the console but still answered with true: whatever was read
        // before the cut stays, and the return value does not carry the failure.
        if (pxPlayer->GetInputHandler()->ReadRecord(rxStream))
            return true;
        Tolva_CommandConsole::Printf("ZT_Actor_InputHandler: input-state record cut short; the rest is left as it was");
        return true;
    }
    // Nobody to give it to: the chunk's end passes over it.
    return true;
}

// ---------------------------------------------------------------------------
// Console

void ZT_Actor_InputHandler::AddConsoleVars()
{
    // The first name stands for all eight, which makes a second call harmless. It also returns
    // before the command below is looked at.
    if (Tolva_CommandConsole::VarExists(kawszVars[0]))
        return;
    // The console is given addresses, so it reads and writes the live values; statics are used
    // because they outlast any single handler.
    Tolva_CommandConsole::AddVar(kawszVars[0], &s_bRunAtWallEnabled);
    Tolva_CommandConsole::AddVar(kawszVars[1], &s_fAnimatorTurnSpeedScaleX, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVars[2], &s_fAnimatorTurnSpeedScaleY, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVars[3], &s_bUsingTeamChat);
    Tolva_CommandConsole::AddVar(kawszVars[4], &s_bUsingRemotePlay);
    Tolva_CommandConsole::AddVar(kawszVars[5], &s_bShouldDisplaySkipPrompt);
    Tolva_CommandConsole::AddVar(kawszVars[6], &s_fTimeInLockedAirlock, 0.0f, 1e30f);
    Tolva_CommandConsole::AddVar(kawszVars[7], &s_bContextMovePrompted);
    // Checked separately from the variables, since RemoveConsoleVars and AddConsoleVars treat the
    // command as an entry of its own.
    if (!Tolva_CommandConsole::CmdExists(kwszTeleportPreset))
        Tolva_CommandConsole::AddCmd(kwszTeleportPreset, &TeleportPresetFromPlayerPosition);
}

void ZT_Actor_InputHandler::RemoveConsoleVars()
{
    for (wchar_t const* wsz : kawszVars)
        Tolva_CommandConsole::RemoveVar(wsz);
    Tolva_CommandConsole::RemoveCmd(kwszTeleportPreset);
}

bool ZT_Actor_InputHandler::TeleportPresetFromPlayerPosition(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf(
            "TeleportPresetFromPlayerPosition() - takes the current player position for use as the teleport preset.");
    return true;
}

// Restores the statics only: the members of a living handler, the installed neighbours and the
// registered console names are left alone. A new static needs a line here, or one test's value
// carries over into the next.
void ZT_Actor_InputHandler::Test_Reset()
{
    s_fBaseTurnSpeed = 1.5f;
    s_fWeaponTurnInputThreshold = 1.0f;
    s_fRunInputThreshold = 0.6f;
    s_bRunAtWallEnabled = true;
    s_fLookAssistFarRange = 30.0f;
    s_fLookAssistNearRange = 2.0f;
    s_fLookAssistOuterMultiplier = 2.0f;
    s_fLookAssistInnerMultiplier = 1.0f;
    // The same 85 and 75 degrees RefreshBlueprintData falls back to; the two places must be kept
    // equal.
    s_fAimLimitUp = 85.0f * kfDegreesToRadians;
    s_fAimLimitDown = 75.0f * kfDegreesToRadians;
    s_xSensitivity = SensitityCurve();
    s_xSensitivityMouse = SensitityCurve();
    s_fAnimatorTurnSpeedScaleX = 0.0f;
    s_fAnimatorTurnSpeedScaleY = 0.0f;
    s_bUsingTeamChat = false;
    s_bUsingRemotePlay = false;
    s_uPlatformControllerType = 0;
    s_bShouldDisplaySkipPrompt = false;
    s_bBulletCamRequestedSkipPrompt = false;
    s_bCutsceneRequestedSkipPrompt = false;
    s_bFMVRequestedSkipPrompt = false;
    s_bMeleeCamRequestedSkipPrompt = false;
    s_bCheckedForIGDControlsDisabled = false;
    s_fTimeInLockedAirlock = 0.0f;
    s_bBlockedByAirlock = false;
    s_xBlockedByAirlockDir = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}
