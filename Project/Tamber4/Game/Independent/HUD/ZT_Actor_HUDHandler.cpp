/*
 * Runs a player actor's HUD from construction to destruction: it loads tuning from blueprints,
 * steps each frame in a fixed order and swaps the overlay pages. Opening or closing an overlay
 * only records a request; later in Update the winning request is compared with the current
 * overlay, which is released before the next one is requested. Much of the state is static, so it
 * outlives a handler and is shared by them, while s_pxHUDHandler names the live one that the
 * static calls reach. Time, game mode, pages, sounds and other systems are read and driven through
 * a replaceable neighbours object.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HeavyUnitTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>

namespace ZT_Actor_HUDHandler_Local
{
namespace
{
using Neighbours = ZT_Actor_HUDHandler_Neighbours;
using Page = ZT_Actor_HUDHandler_Neighbours::Page;
using Step = ZT_Actor_HUDHandler_Neighbours::Step;

// Replacement for the default neighbours; null means Get() hands out its own static instance.
Neighbours* g_pxNeighbours = nullptr;

constexpr unsigned int kuBlueprintHUDGeneric = 0x94FD5E8Fu;
constexpr unsigned int kuTypeMultiplayer = 0x2184E15Au;
constexpr unsigned int kuBlueprintSurvivalSounds = 0x88B77E02u;
constexpr unsigned int kuBlueprintRelocationSounds = 0x3AC86579u;
constexpr unsigned int kuTypePlayer = 0xC53E9AE1u;
constexpr unsigned int kuBlueprintCamera = 0xAE79C325u;

// Indexed by marker type: ReadTuning reads entry u into s_axHUDMarkerSettings[u], so the order
// here has to follow the type numbers. If kuNumHUDMarkerTypes grows without a new hash here, the
// compiler fills the gap with 0 and raises no error.
constexpr unsigned int kauMarkerBlueprints[ZT_Actor_HUDHandler::kuNumHUDMarkerTypes] = {
    0x5FE7B985u, 0x52199610u, 0xFEB3606Fu, 0x4A0F62D2u, 0xDA4E1C8Bu, 0x9E05E1E2u, 0xC6A08419u, 0xC7EF52E9u,
    0xC69CC7D4u, 0xC6A57C33u, 0xA89FEDD7u, 0xF17FBEA5u, 0x225737D0u, 0x289F2B55u, 0x9816AC3Cu};

constexpr unsigned int kuTriggerScopeOpen = 0x341180B4u;
constexpr unsigned int kuTriggerScopeClose = 0x1F6399B7u;
constexpr unsigned int kuTriggerBinocularsOpen = 0x284CCB58u;
constexpr unsigned int kuTriggerBinocularsClose = 0x139EE45Bu;
constexpr unsigned int kuWarningOutOfBounds = 0x41C27F23u;
constexpr unsigned int kuWarningLockedAirlock = 0x83199454u;
constexpr unsigned int kuMenuOverlaySound = 0x81F57D53u;
constexpr unsigned int kuObjectiveMarkerControl = 86;

// Seconds. UpdateShownHUD divides its fade timer by this, so it must stay above 0.
constexpr float kfHUDFadeInTime = 0.3f;
constexpr float kfInventoryInfoTime = 5.0f;


// Anything without a case falls to the HUD page, OVERLAY_NONE and OVERLAY_MENU included.
// ReleaseOverlay therefore calls this only for the four overlays that have a page of their own;
// passing the other two would close the HUD page by mistake.
Page PageOf(ZT_Actor_HUDHandler::OverlayType eType)
{
    switch (eType)
    {
    case ZT_Actor_HUDHandler::OVERLAY_SCOPE: return Page::Scope;
    case ZT_Actor_HUDHandler::OVERLAY_BINOCULARS: return Page::Binoculars;
    case ZT_Actor_HUDHandler::OVERLAY_RADIAL_MENU: return Page::RadialMenu;
    default: return Page::HUD;
    }
}

// Hashed on the first call and kept, since ReadTuning looks up many blueprints with this one type.
unsigned int HUDTypeHash()
{
    static unsigned int const s_uHash = Tolva_GetHashID("HUD");
    return s_uHash;
}
} // namespace
} // namespace ZT_Actor_HUDHandler_Local

// ---- neighbours ------------------------------------------------------------

ZT_Actor_HUDHandler_Neighbours& ZT_Actor_HUDHandler_Neighbours::Get()
{
    using namespace ZT_Actor_HUDHandler_Local;
    // Made on first use: the settings' static start-up may already ask.
    static Neighbours s_xDefault;
    // The choice is made on every call, so a replacement given to Set() takes effect from the next
    // Get(). A reference fetched earlier, such as the one Update holds for a whole frame, still
    // points at the previous object.
    return g_pxNeighbours ? *g_pxNeighbours : s_xDefault;
}

void ZT_Actor_HUDHandler_Neighbours::FireActionTrigger(unsigned int uTrigger) { Tolva_ServerEntity_ActionTrigger::TriggerAction(uTrigger); }

bool ZT_Actor_HUDHandler_Neighbours::IsFadeActive() { return Tolva_FullScreenSFX_System::IsFadeActive(); }

float ZT_Actor_HUDHandler_Neighbours::GetTimeInLockedAirlock() { return ZT_Actor_InputHandler::GetTimeInLockedAirlock(); }

void ZT_Actor_HUDHandler_Neighbours::QueueWarning(unsigned int uId, bool bResetIfQueued)
{
    ZT_HUD_NotificationPolicy_Warning::CreateAndQueueNotification(uId, bResetIfQueued);
}

void ZT_Actor_HUDHandler_Neighbours::RemoveWarning(unsigned int uId) { ZT_HUD_NotificationPolicy_Warning::RemoveNotification(uId); }

// Stores the bare pointer and takes no ownership. The object has to stay alive until it is
// replaced or null is set, and that covers handler destruction too, because ~ZT_Actor_HUDHandler
// releases pages and stops sounds through Get().
void ZT_Actor_HUDHandler_Neighbours::Set(ZT_Actor_HUDHandler_Neighbours* pxNeighbours)
{
    ZT_Actor_HUDHandler_Local::g_pxNeighbours = pxNeighbours;
}

// Returns a copy, so the values Update reads at the start of a frame stay the same through its
// later steps even if the actor changes meanwhile. Whether an emerge move is allowed comes from
// the item in equipment slot 0, separately from the two sides, and UpdateShownHUD combines them.
ZT_Actor_HUDHandler_Neighbours::ActorFacts ZT_Actor_HUDHandler_Neighbours::GetActorFacts(ZT_ClientEntity_Actor const& rxActor)
{
    ActorFacts xFacts;
    xFacts.fHealth = rxActor.GetHealth();
    xFacts.fMaximumHealth = rxActor.GetMaximumHealth();
    xFacts.uStance = rxActor.GetStance();
    xFacts.xFacing = rxActor.GetFacingDirection();
    xFacts.bRagdoll = rxActor.IsRagdoll();
    xFacts.fLightValue = rxActor.GetLightValue();
    xFacts.bEmergeLeft = rxActor.IsEmergePossibleLeft();
    xFacts.bEmergeRight = rxActor.IsEmergePossibleRight();
    xFacts.bEmergeMoveAllowed = rxActor.GetEquipment(0).CurrentAllowsEmerge();
    return xFacts;
}

Tolva_Blueprint const* ZT_Actor_HUDHandler_Neighbours::FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
}

float ZT_Actor_HUDHandler_Neighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }
float ZT_Actor_HUDHandler_Neighbours::GetFrameTime() { return Tolva_Timers::GetFrameTime(); }
// Tests the time scale, not the step, so a frame with a very small step still counts as running.
bool ZT_Actor_HUDHandler_Neighbours::IsGameTimeRunning() { return Tolva_Timers::GetGameTimeScale() > 0.0f; }
unsigned int ZT_Actor_HUDHandler_Neighbours::GetFrameNumber() { return Tolva_Timers::GetFrameNumber(); }
bool ZT_Actor_HUDHandler_Neighbours::IsSinglePlayer() { return ZT_Settings::s_bIsSinglePlayer; }
bool ZT_Actor_HUDHandler_Neighbours::IsCooperative() { return ZT_Settings::IsCoop(); }
bool ZT_Actor_HUDHandler_Neighbours::IsGameEnding() { return ZT_Settings::s_bGameEnding; }
bool ZT_Actor_HUDHandler_Neighbours::IsFixCamEnabled() { return ZT_Player::s_bFixCamEnabled; }
bool ZT_Actor_HUDHandler_Neighbours::HasCurrentPlayer() { return ZT_Game_Core::GetLocalPlayer() != nullptr; }

ZT_Actor_HUDHandler_Neighbours::DifficultySwitches ZT_Actor_HUDHandler_Neighbours::GetDifficultySwitches()
{
    ZT_Difficulty const& rxD = ZT_Settings::s_xGame.GetDifficulty();
    DifficultySwitches xS;
    xS.bWarningMessages = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_WARNING_MESSAGES);
    xS.bPlayerFeeds = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_PLAYER_FEEDS);
    xS.bShotCallouts = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_SHOT_CALLOUTS);
    xS.bAIStateText = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_AI_STATE_TEXT);
    xS.bVisibilityIndicator = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_VISIBILITY_INDICATOR);
    xS.bHealthMeter = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_HEALTH_METER);
    xS.bHRIndicator = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_HEART_RATE_INDICATOR);
    xS.bRadar = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_RADAR);
    xS.bInventoryDisplay = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_INVENTORY_DISPLAY);
    xS.bSubtitledBarks = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_SUBTITLED_BARKS);
    xS.bAwarenessMeter = rxD.GetHUDOption(ZT_DIFFICULTY_HUD_AWARENESS_METER);
    return xS;
}

// Null while there is no local player, and Update skips the marker control in that case.
ZT_Actor_InputHandler const* ZT_Actor_HUDHandler_Neighbours::GetLocalInputHandler()
{
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
}

// Reports the control as held, not as newly pressed: it is true in every frame in which the value
// is above 0. PressObjectiveMarkerControl is written to be called repeatedly for that reason.
bool ZT_Actor_HUDHandler_Neighbours::IsObjectiveMarkerControlPressed(ZT_Actor_InputHandler const& rxInputHandler)
{
    return rxInputHandler.GetControlMapValue(ZT_Actor_HUDHandler_Local::kuObjectiveMarkerControl) > 0.0f;
}

// Every marker type starts with the default settings, before any blueprint is read.
ZT_Actor_HUDHandler::HUDMarkerSettings ZT_Actor_HUDHandler::s_axHUDMarkerSettings[kuNumHUDMarkerTypes];
// The running alpha, timer and state of each marker type, kept apart from the tuning above. One
// set serves every handler, and InitialiseMarkers starts it afresh when a handler is constructed.
ZT_Actor_HUDHandler::HUDMarkerProperties ZT_Actor_HUDHandler::s_axHUDMarkerProperties[kuNumHUDMarkerTypes];

// ---- life cycle --------------------------------------------------------------

ZT_Actor_HUDHandler* ZT_Actor_HUDHandler::Of(ZT_ClientActor_Handler* pxHandler)
{
    // The cast relies on the kind tag alone, which the constructor sets. A null pointer or a
    // handler of another kind gives null.
    return pxHandler && pxHandler->eKind == ZT_ClientActor_HandlerKind::HUD ? static_cast<ZT_Actor_HUDHandler*>(pxHandler) : nullptr;
}

// Sets up the statics as well as the object, so constructing a second handler resets the shared
// HUD state under the first. Members are initialised in the order of their declaration, whatever
// the order of this list, so m_uActorGuid must be declared ahead of m_pxParts, which is built from
// it. Pages and objective tracking wait for PostCreateInitialise.
ZT_Actor_HUDHandler::ZT_Actor_HUDHandler(ZT_ClientEntity_Actor const& rxActor)
    : m_pxActor(&rxActor), m_pxHeavyUnitTracker(new ZT_Actor_HeavyUnitTracker()), m_uActorGuid(rxActor.GetGuid()),
      m_pxObjectiveTracker(std::make_unique<ZT_Actor_ObjectiveTracker>(rxActor.GetGuid())),
      m_pxParts(std::make_unique<ZT_Actor_HUDHandlerParts>(m_uActorGuid))
{
    eKind = ZT_ClientActor_HandlerKind::HUD;
    uOwnerGuid = m_uActorGuid;
    // The full refresh is needed here because Update asks for the size only, which leaves the four
    // edges as they are set now.
    RefreshViewport(true);
    s_bShowAimReticule = false;
    s_bShowCentralDot = false;
    s_bAimReticuleShotBlocked = false;
    UpdateDifficulty();
    s_bPlayerInInitialLevelArea = false;
    s_bSystemicTutorialsDisabled = false;
    ZT_HUD_Scope::ResetDisplayConditions();
    ZT_Actor_HUDEventDisplays::InstallScoreboardLeaderCallbacks();
    ReadTuning();
    s_fWeaponsAndAmmoDisplayTimer = 0.0f;
    s_bDisplayWeaponsAndAmmo = false;
    // The newest handler is always the live one.
    s_pxHUDHandler = this;
    // Has to follow ReadTuning: a marker type whose active time is 0 or less starts with nothing
    // pending and stays hidden, and that time comes from the blueprints.
    InitialiseMarkers();
    InitialiseHUDOverlay();
    s_bHUDEnabled = true;
    s_bDisplayWaveDescription = false;
    s_bDisplayPetalGraph = false;
    s_fGlobalAlphaFadeTimer = 0.0f;
    s_bPlayerIsReloading = false;
    s_eDisplayHUDMarkerState = HUDMARKER_HIDDEN;
    s_fDisplayHUDMarkerAlpha = 0.0f;
    s_fDisplayHUDMarkerTimer = 0.0f;
    s_bClosedBinocsForBulletCam = false;
    s_bClosedBinocsForCutawayCam = false;
    ResetDisplayStatics(ZT_Actor_HUDHandler_Neighbours::Get().IsSurvival());
    // A plain static function is installed, so the callback holds no pointer to this object.
    Tolva_ClientEntity_ObjectiveMarker::s_pfnPositionUpdateCallback = &ZT_Actor_HUDHandler::UpdateMarkerPositions;
}

// The heavy unit tracker is a raw owning pointer and is deleted by hand, while the objective
// tracker and the parts go with their unique_ptr members. The shared pages are released if this
// handler is the live one or if no handler is; when a newer handler has taken over, they belong to
// that one.
ZT_Actor_HUDHandler::~ZT_Actor_HUDHandler()
{
    ClearInteractableContainerList();
    delete m_pxHeavyUnitTracker;
    // A handler that is not the live one leaves the live one and the pages alone.
    if (!s_pxHUDHandler || s_pxHUDHandler == this)
    {
        // Cleared before the pages are released, so static calls made from here on no longer reach
        // a handler that is being destroyed.
        s_pxHUDHandler = nullptr;
        ReleaseAllOverlays();
        ZT_Actor_Radar::Shutdown();
    }
    // -1 means that no menu sound was ever started.
    if (m_iMenuOverlaySoundHandle != -1)
        ZT_Actor_HUDHandler_Neighbours::Get().StopSoundEvent(m_iMenuOverlaySoundHandle);
}

// The current camera's viewing area in screen pixels; the frame refreshes
// only its size.
void ZT_Actor_HUDHandler::RefreshViewport(bool bAll)
{
    // The area's scales and offsets are fractions of the screen. On a screen 1920 wide, a width
    // scale of 0.5 with an x offset of 0.5 gives a width of 960, a left edge of 960 and a right
    // edge of 1920.
    Tolva_ViewingArea const& rxArea = Tolva_Camera::GetCurrentCamera().m_xViewingArea;
    float const fScreenWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fScreenHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    m_fViewportWidth = rxArea.m_fWidthScale * fScreenWidth;
    m_fViewportHeight = rxArea.m_fHeightScale * fScreenHeight;
    if (!bAll)
        return;
    m_fViewportLeft = rxArea.m_fXOffset * fScreenWidth;
    m_fViewportTop = rxArea.m_fYOffset * fScreenHeight;
    m_fViewportRight = m_fViewportLeft + m_fViewportWidth;
    m_fViewportBottom = m_fViewportTop + m_fViewportHeight;
}

// Copies blueprint parameters into statics and a few members. A blueprint that is not found skips
// its whole block, so the statics keep what they held, which may be what an earlier handler
// loaded. Runs in the constructor before InitialiseMarkers, which depends on the marker times read
// here.
void ZT_Actor_HUDHandler::ReadTuning()
{
    using namespace ZT_Actor_HUDHandler_Local;
    Neighbours& rxN = Neighbours::Get();
    unsigned int const uTypeHUD = HUDTypeHash();
    if (Tolva_Blueprint const* const pxHUD = rxN.FindBlueprint(uTypeHUD, kuBlueprintHUDGeneric))
    {
        Tolva_Blueprint const& rx = *pxHUD;
        s_fWeaponsAndAmmoTime = rx.GetParameterAsFloat(0xF5B380F4u, 6.0f);
        m_fHealthFSFXThreshold = rx.GetParameterAsFloat(0xA2490FC9u, 0.0f);
        m_fHealthFSFXStartValue = rx.GetParameterAsFloat(0x598A663Bu, 0.0f);
        m_fHealthFSFXEndValue = rx.GetParameterAsFloat(0x81EB334Du, 0.0f);
        s_fWaveDescriptionDisplayTime = rx.GetParameterAsFloat(0x23AF7613u, 5.0f);
        s_fRoundStatsDisplayTime = rx.GetParameterAsFloat(0x7A375A1Bu, 2.0f);
        s_uRemainingAIDisplayCounter = static_cast<unsigned int>(rx.GetParameterAsInt(0xD78104CDu, 10));
        // The slots of s_auSounds are fixed by position: 0 to 3 come from this blueprint, 4 and 5
        // from the survival sounds and 6 and 7 from the relocation sounds. Moving one changes what
        // every reader of that index plays.
        s_auSounds[0] = rx.GetParameterAsHash(0x5F6BC6C3u, 0);
        s_auSounds[1] = rx.GetParameterAsHash(0x3F109080u, 0);
        s_auSounds[2] = rx.GetParameterAsHash(0x4AEB9736u, 0);
        s_auSounds[3] = rx.GetParameterAsHash(0x5F6B9E85u, 0);
        s_fDeathMatchTimerThreshold = rx.GetParameterAsFloat(0xA9A53CF4u, 60.0f);
        s_fMaxWindSpeedScale = rx.GetParameterAsFloat(0xFA59CF16u, 50.0f);
        // These four pass their present value as the fallback, so a blueprint without the
        // parameter leaves them alone, whereas the reads above fall back to a fixed number.
        s_fPlayerGrenadeDisplayDelay = rx.GetParameterAsFloat(0x342D35F6u, s_fPlayerGrenadeDisplayDelay);
        s_fPlayerGrenadeFarAlpha = rx.GetParameterAsFloat(0x0FF5BD29u, s_fPlayerGrenadeFarAlpha);
        s_fWeaponComparisonInitialTimer = rx.GetParameterAsFloat(0x157BE63Bu, s_fWeaponComparisonInitialTimer);
        s_fWeaponComparisonMainTimer = rx.GetParameterAsFloat(0x466BE320u, s_fWeaponComparisonMainTimer);
        static constexpr unsigned int kauColours[4] = {0x8C776CE4u, 0x8C776CE3u, 0x3C0F0E2Cu, 0x5AF74C4Du};
        // The colours are unsigned but are read as int, hence the casts both ways. The bits
        // survive the trip: 0xFFFFFFFF goes in as -1 and comes back as 0xFFFFFFFF.
        for (unsigned int u = 0; u < 4; ++u)
            s_auTeamColours[u] = static_cast<unsigned int>(rx.GetParameterAsInt(kauColours[u], static_cast<int>(s_auTeamColours[u])));
    }
    if (Tolva_Blueprint const* const pxHUD = rxN.FindBlueprint(uTypeHUD, kuBlueprintHUDGeneric))
    {
        s_fHUDMarkerDisplayObjectiveFadeInTime = pxHUD->GetParameterAsFloat(0xB73C94E7u, 0.1f);
        s_fHUDMarkerDisplayObjectiveFadeOutTime = pxHUD->GetParameterAsFloat(0x79B24A46u, 0.2f);
        s_fHUDMarkerDisplayObjectiveActiveTime = pxHUD->GetParameterAsFloat(0x81B224CCu, 5.0f);
    }
    for (unsigned int u = 0; u < kuNumHUDMarkerTypes; ++u)
    {
        Tolva_Blueprint const* const pxBP = rxN.FindBlueprint(uTypeHUD, kauMarkerBlueprints[u]);
        // A type without a blueprint keeps its settings and the loop goes on with the others.
        if (!pxBP)
            continue;
        HUDMarkerSettings& rxS = s_axHUDMarkerSettings[u];
        rxS.fFadeInStartDelay = pxBP->GetParameterAsFloat(0x053301C2u, 0.0f);
        rxS.fFadeInTime = pxBP->GetParameterAsFloat(0xAF6D4EEEu, 1.0f);
        rxS.fActiveTime = pxBP->GetParameterAsFloat(0x79E2DED3u, 20.0f);
        rxS.fFadeOutTime = pxBP->GetParameterAsFloat(0x8798D11Fu, 1.0f);
        rxS.bIsPersistent = pxBP->GetParameterAsBool(0x2924AF41u, true);
        rxS.bUseNearFade = pxBP->GetParameterAsBool(0x7616592Bu, true);
        rxS.fFadeNear = pxBP->GetParameterAsFloat(0x1F5BC0A4u, 5.0f);
        rxS.fFadeFar = pxBP->GetParameterAsFloat(0xBEF2531Bu, 20.0f);
        rxS.fOffsetY = pxBP->GetParameterAsFloat(0xA3B52E46u, 0.0f);
    }
    if (Tolva_Blueprint const* const pxBP = rxN.FindBlueprint(kuTypeMultiplayer, kuBlueprintSurvivalSounds))
    {
        s_auSounds[4] = pxBP->GetParameterAsHash(0xA300BF8Du, 0);
        s_auSounds[5] = pxBP->GetParameterAsHash(0x54EFE7DBu, 0);
    }
    if (Tolva_Blueprint const* const pxBP = rxN.FindBlueprint(kuTypeMultiplayer, kuBlueprintRelocationSounds))
    {
        s_auSounds[6] = pxBP->GetParameterAsHash(0x1F1B8243u, 0);
        s_auSounds[7] = pxBP->GetParameterAsHash(0x79E7B6CDu, 0);
    }
    if (Tolva_Blueprint const* const pxBP = rxN.FindBlueprint(kuTypePlayer, kuBlueprintCamera))
        s_uStandardCamFSFX = pxBP->GetParameterAsHash(0x7A1617D9u, 0);
}

// The second half of start-up, run once the handler exists. The objective tracker initialises
// itself before the neighbours' step of the same name, the same order that Update and
// ThreadedUpdate use for it.
void ZT_Actor_HUDHandler::PostCreateInitialise()
{
    using namespace ZT_Actor_HUDHandler_Local;
    Neighbours& rxN = Neighbours::Get();
    m_pxObjectiveTracker->Initialise();
    rxN.RunStep(*this, Step::ObjectiveTrackerInitialise);
    rxN.ReleasePage(Page::Scope, true);
    rxN.ReleasePage(Page::Binoculars, true);
    rxN.ReleasePage(Page::RadialMenu, true);
    // The three pages above were just released, so the flags are set to match. Without this, a
    // scope left open by an earlier handler would still be reported through s_bInScope.
    SetInScope(false);
    SetInBinoculars(false);
    if (ZT_HUD_TutorialTriggerSystem* const pxTutorials = ZT_HUD_Manager::GetTutorialTriggerSystem())
        pxTutorials->RespawnTutorialTriggerCheck();
    BuildInteractableContainerList();
}

void ZT_Actor_HUDHandler::OnRestart()
{
    s_iRoundNumber = 0;
    s_bRoundNumberChanged = false;
    s_bWaveRoundEndChanged = false;
    s_fTacticalMarkerRenderDelayTimer = 0.0f;
}

void ZT_Actor_HUDHandler::ThreadedUpdate()
{
    m_pxObjectiveTracker->ThreadedUpdate();
    ZT_Actor_HUDHandler_Neighbours::Get().RunStep(*this, ZT_Actor_HUDHandler_Neighbours::Step::ObjectiveTrackerThreaded);
}

// Turns the difficulty's HUD options into the enable flags. Called from the constructor. Update
// later changes the heart rate, radar and inventory flags for its own reasons, so those three hold
// the difficulty's answer only until the next frame.
void ZT_Actor_HUDHandler::UpdateDifficulty()
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    ZT_Actor_HUDHandler_Neighbours::DifficultySwitches const xD = rxN.GetDifficultySwitches();
    // Adversarial games keep the warnings on whatever the difficulty says.
    s_bWarningMessagesEnabled = xD.bWarningMessages || rxN.IsAdversarial();
    s_bPlayerFeedsEnabled = xD.bPlayerFeeds;
    s_bShotCalloutsEnabled = xD.bShotCallouts;
    s_bAIStateTextEnabled = xD.bAIStateText;
    s_bVisibilityIndicatorEnabled = xD.bVisibilityIndicator;
    s_bHealthMeterEnabled = xD.bHealthMeter;
    s_bHUDHRIndicatorEnabled = xD.bHRIndicator;
    s_bSubtitledBarksEnabled = xD.bSubtitledBarks;
    s_bAwarenessMeterEnabled = xD.bAwarenessMeter;
    s_bInventoryDisplayEnabled = xD.bInventoryDisplay;
    // While the spectator camera is on, the radar needs a player state of 1; otherwise the
    // difficulty switch decides alone.
    s_bRadarEnabled = xD.bRadar && (!rxN.IsSpectatorCamera() || rxN.GetPlayerState() == 1);
    // Must come after the radar line, because it uses the flag just worked out and not the raw
    // switch. With all three switches on but a spectator in state 2, the radar is off and so
    // tactical assistance is off as well.
    s_bIsTacticalAssistanceEnabled = xD.bHealthMeter && xD.bAwarenessMeter && s_bRadarEnabled;
}

// ---- the frame ---------------------------------------------------------------

void ZT_Actor_HUDHandler::UpdateBinocularsForCamera(bool bCameraActive, bool& rbClosedFlag)
{
    using namespace ZT_Actor_HUDHandler_Local;
    // Closes the binoculars while a camera runs and reopens them afterwards. rbClosedFlag
    // remembers that this call was the one that closed them, so binoculars the player never had
    // open are not opened when the camera ends. It writes the request directly and fires the same
    // triggers as OpenOverlay and CloseOverlay, each only when the request really changes.
    Neighbours& rxN = Neighbours::Get();
    bool& rbRequested = s_abOverlayRequests[OVERLAY_BINOCULARS];
    if (bCameraActive)
    {
        if (rbRequested)
        {
            rxN.FireActionTrigger(kuTriggerBinocularsClose);
            rbRequested = false;
            rbClosedFlag = true;
        }
    }
    else if (rbClosedFlag)
    {
        // The request may have been made again while the camera ran. The open trigger already
        // fired then, so it is not fired a second time.
        if (!rbRequested)
            rxN.FireActionTrigger(kuTriggerBinocularsOpen);
        rbRequested = true;
        rbClosedFlag = false;
    }
}

// What Update hands to its two helpers. It holds references to locals of Update, so it must not be
// kept beyond the frame.
struct ZT_Actor_HUDHandler::UpdateFrame
{
    ZT_Actor_HUDHandler_Neighbours& rxN;
    ZT_Actor_HUDHandler_Neighbours::ActorFacts const& rxFacts;
    float fStep;
    bool bSingle;
};

// Step 8 while the HUD may show: markers, the global fade-in, the chat box
// after a cutscene, the no-stance-change icon, the wave texts and pages,
// the emerge sides.
void ZT_Actor_HUDHandler::UpdateShownHUD(UpdateFrame const& rxFrame)
{
    using namespace ZT_Actor_HUDHandler_Local;
    Neighbours& rxN = rxFrame.rxN;
    Neighbours::ActorFacts const& xFacts = rxFrame.rxFacts;
    float const fStep = rxFrame.fStep;
    bool const bSingle = rxFrame.bSingle;
    UpdateHUDMarkerStates();
    if (rxN.IsFadeActive())
    {
        // While a full-screen fade is active the HUD is held invisible and the timer at 0, so that
        // the 0.3 second fade-in starts from nothing once the screen fade ends.
        s_fGlobalHUDAlpha = 0.0f;
        s_fGlobalAlphaFadeTimer = 0.0f;
    }
    else if (s_fGlobalAlphaFadeTimer < kfHUDFadeInTime)
    {
        s_fGlobalAlphaFadeTimer += fStep;
        s_fGlobalHUDAlpha = s_fGlobalAlphaFadeTimer / kfHUDFadeInTime;
        // The last step can overshoot: a timer at 0.28 with a step of 0.04 reaches 0.32, which
        // would give an alpha of about 1.07.
        if (s_fGlobalHUDAlpha > 1.0f)
            s_fGlobalHUDAlpha = 1.0f;
    }
    else
        s_fGlobalHUDAlpha = 1.0f;
    if ((!bSingle || rxN.IsCooperative()) && s_bClosedForCutscene)
    {
        // Undoes the chat box release that Update makes when a cutscene takes the camera. The flag
        // pairs the two, so the box is requested once and only after such a release. Single player
        // outside cooperative play takes part in neither half.
        s_bClosedForCutscene = false;
        rxN.RequestPage(Page::ChatBox, false);
    }
    // Sampled before the countdown, so the icon still shows in the frame in which the timer runs
    // out. The icon and the per-stance flags are cleared together one shown frame later.
    bool const bTimerWasZero = m_fNoStanceChangeTimer == 0.0f;
    s_bShowNoStanceChangeIcon = !bTimerWasZero;
    m_fNoStanceChangeTimer -= fStep;
    if (m_fNoStanceChangeTimer < 0.0f)
        m_fNoStanceChangeTimer = 0.0f;
    if (bTimerWasZero)
        s_abNoStanceChange[0] = s_abNoStanceChange[1] = s_abNoStanceChange[2] = false;
    if (s_bDisplayWaveDescription)
    {
        s_fWaveDescriptionDisplayTimer += fStep;
        if (s_fWaveDescriptionDisplayTimer >= s_fWaveDescriptionDisplayTime)
            s_bDisplayWaveDescription = false;
    }
    if (rxN.IsWaveComplete())
    {
        rxN.RequestPage(Page::WaveComplete, false);
        // Records that the page was requested, so the release below is made once when the wave
        // stops being complete, not in every later frame. The request itself is repeated for as
        // long as the wave is complete.
        s_bCloseWaveCompleteMenu = true;
    }
    else if (s_bCloseWaveCompleteMenu)
    {
        rxN.ReleasePage(Page::WaveComplete, false);
        s_bCloseWaveCompleteMenu = false;
    }
    UpdateLastManStanding();
    s_bCanEmergeLeft = xFacts.bEmergeLeft && xFacts.bEmergeMoveAllowed;
    s_bCanEmergeRight = xFacts.bEmergeRight && xFacts.bEmergeMoveAllowed;
    UpdateTriangulation();
}

// Steps 18-24: the out-of-bounds warning, the remaining health, the weapon
// readouts, the locked-airlock warning, the display conditions, the facing
// angle and the stance icons.
void ZT_Actor_HUDHandler::UpdateWarningsHealthAndFacing(UpdateFrame const& rxFrame)
{
    using namespace ZT_Actor_HUDHandler_Local;
    // Runs every frame, whether or not the HUD may show, so warnings and readouts stay current
    // behind a menu or a cutscene.
    Neighbours& rxN = rxFrame.rxN;
    Neighbours::ActorFacts const& xFacts = rxFrame.rxFacts;
    // 18: out of bounds.
    if (xFacts.bOutOfBounds)
        rxN.QueueWarning(kuWarningOutOfBounds, false);
    else
        rxN.RemoveWarning(kuWarningOutOfBounds);

    // 19: a maximum health of 0 would give 0/0; it reads as no health.
    s_fRemainingHealth = xFacts.fMaximumHealth > 0.0f ? xFacts.fHealth / xFacts.fMaximumHealth : 0.0f;
    // Goes before the WeaponReadouts step, since a reset made after it would throw away the scope
    // index named for this frame.
    ZT_Actor_HUDGauges::ResetScopeIndex();

    // 20-21.
    rxN.RunStep(*this, Step::WeaponReadouts);
    if (rxN.IsCampaignCoop())
    {
        // The warning follows the change and not the state: m_bLockedAirlockWarningShown lets it
        // be queued once when the time rises above 0 and removed once when it falls back to 0.
        float const fAirlock = rxN.GetTimeInLockedAirlock();
        if (fAirlock > 0.0f && !m_bLockedAirlockWarningShown)
        {
            rxN.QueueWarning(kuWarningLockedAirlock, false);
            m_bLockedAirlockWarningShown = true;
        }
        else if (fAirlock <= 0.0f && m_bLockedAirlockWarningShown)
        {
            rxN.RemoveWarning(kuWarningLockedAirlock);
            m_bLockedAirlockWarningShown = false;
        }
    }

    // 22-24.
    CalculateHUDDisplayConditions();
    {
        float fX = xFacts.xFacing.x;
        float fZ = xFacts.xFacing.z;
        // Only the horizontal part of the facing counts. A facing straight up or down has length 0
        // and skips the division, and atan2 then gives an angle of 0.
        float const fLength = std::sqrt(fX * fX + fZ * fZ);
        if (fLength > 0.0f)
        {
            fX /= fLength;
            fZ /= fLength;
        }
        // The angle is 0 when facing along +z and a quarter turn negative when facing along +x:
        // atan2(-1, 0) is about -1.57.
        s_fPlayerFacingAngle = std::atan2(-fX, fZ);
    }
    // At most one stance icon is on. All three stay off while a no-stance-change flag is set, and
    // a stance value other than 0 or 1 lights the third icon, so the index cannot leave the array.
    s_abStance[0] = s_abStance[1] = s_abStance[2] = false;
    if (!s_abNoStanceChange[0] && !s_abNoStanceChange[1] && !s_abNoStanceChange[2])
        s_abStance[xFacts.uStance == 0 ? 0 : xFacts.uStance == 1 ? 1 : 2] = true;

}

// The order of the steps matters. Binocular requests and s_bHUDEnabled are settled before
// UpdateOverlayRequests, so a change takes effect in the same frame, and the spectator's overrides
// come last so that no earlier step can undo them.
void ZT_Actor_HUDHandler::Update()
{
    using namespace ZT_Actor_HUDHandler_Local;
    Neighbours& rxN = Neighbours::Get();
    float const fStep = rxN.GetGameTimeStep();
    // Read once and shared with the helpers. CalculateHUDDisplayConditions and
    // ShouldHudBeDisplayed fetch facts of their own.
    Neighbours::ActorFacts const xFacts = rxN.GetActorFacts(*m_pxActor);

    // 1-2: viewport size and the spectator's adoption of the live role.
    RefreshViewport(false);
    if (!s_pxHUDHandler && rxN.IsSpectatorCamera())
    {
        // After the live handler is destroyed its pages are closed, so the adopting handler
        // forgets what it had open. With m_eCurrentOverlay at NONE, UpdateOverlayRequests finds a
        // difference later in this frame and requests the wanted page again.
        s_pxHUDHandler = this;
        m_eCurrentOverlay = OVERLAY_NONE;
    }
    // This only turns the indicator off; UpdateDifficulty can turn it on again.
    if (rxN.IsCameraHandlerSpectating())
        s_bHUDHRIndicatorEnabled = false;

    // 3-4: binoculars close for the bullet camera (not in single player) and
    // for the cutaway camera, and reopen when the camera ends.
    bool const bSingle = rxN.IsSinglePlayer();
    if (!bSingle)
        UpdateBinocularsForCamera(rxN.HasCurrentPlayer() && rxN.IsBulletCamActive(), s_bClosedBinocsForBulletCam);
    // Each camera has a flag of its own and the bullet camera is handled first. If it ends while
    // the cutaway camera is still active, the call above reopens the binoculars and this one
    // closes them again in the same frame, now under the cutaway flag.
    UpdateBinocularsForCamera(rxN.IsCutawayCamActive(), s_bClosedBinocsForCutawayCam);

    // 5-7.
    if (rxN.IsSurvival())
        rxN.RunStep(*this, Step::RemainingEnemies);
    rxN.RunStep(*this, Step::IncapacitationAndResuscitation);
    if (!bSingle && rxN.IsSurvival())
        ClearKillTickerCache();

    // 8: whether the HUD may show.
    s_bHUDEnabled = CanEnableHUD();
    UpdateFrame const xFrame{rxN, xFacts, fStep, bSingle};
    if (s_bHUDEnabled)
        UpdateShownHUD(xFrame);
    else if (rxN.IsCutsceneControllingCamera() && (!bSingle || rxN.IsCooperative()) && !s_bClosedForCutscene)
    {
        // Set once per cutscene, and UpdateShownHUD clears it when the HUD may show again. The HUD
        // being off for another reason, such as the map, leaves the chat box alone.
        s_bClosedForCutscene = true;
        rxN.ReleasePage(Page::ChatBox, true);
    }

    // 9.
    if (rxN.IsWaveComplete())
        rxN.SetWaveCompleteRendering(!rxN.IsPauseMenuOpen(false, false));

    // 10-11.
    rxN.RunStep(*this, Step::FuseIndicator);
    rxN.RunStep(*this, Step::ActionIndicator);
    rxN.RunStep(*this, Step::Aiming);
    rxN.RunStep(*this, Step::HeartRate);
    rxN.RunStep(*this, Step::Wind);
    rxN.RunStep(*this, Step::HitIndicator);

    // 12-13: near-miss and reward popup countdowns.
    if (s_bNearMissIndicatorActive)
    {
        // Counts the game step down from the time given when the indicator started, and the flag
        // drops on the first frame below 0.
        m_fNearMissTimer -= fStep;
        if (m_fNearMissTimer < 0.0f)
        {
            m_fNearMissTimer = 0.0f;
            s_bNearMissIndicatorActive = false;
        }
    }
    // The popup gets the frame time in place of the game step, plus whether game time is running,
    // so it can tell a stopped game from a slow frame.
    m_xRewardPopup.Update(rxN.GetFrameTime(), rxN.IsGameTimeRunning());

    // 14: visibility.
    s_bDisplayLowVisibilityVolume = xFacts.bInLowVisibilityVolume;
    s_fLightScaleFactor = xFacts.fLightValue;

    // 15.
    rxN.RunStep(*this, Step::FSFX);
    rxN.RunStep(*this, Step::AIAwarenessFlags);
    rxN.RunStep(*this, Step::HearingBar);
    rxN.RunStep(*this, Step::EnemiesRemaining);
    // Placed after step 8 because GetRequestedOverlayType reads s_bHUDEnabled. Run earlier, it
    // would choose the overlay from last frame's answer and menus would swap pages a frame late.
    UpdateOverlayRequests();
    rxN.RunStep(*this, Step::ArtilleryStrikeWarning);

    // 16-17.
    s_bRadarEnabled = !s_bPlayerInInitialLevelArea && rxN.GetDifficultySwitches().bRadar;
    rxN.RunStep(*this, Step::RadialMenu);
    m_pxObjectiveTracker->Update();
    rxN.RunStep(*this, Step::ObjectiveTracker);
    rxN.RunStep(*this, Step::HeavyUnitTracker);
    m_pxHeavyUnitTracker->Update();

    // 18-24.
    UpdateWarningsHealthAndFacing(xFrame);

    // 25: inventory information.
    if (rxN.IsPageOpen(Page::HUD) && s_bRequestInventoryInfo)
    {
        // The request waits until the HUD page is open, so the five seconds are not spent behind
        // another page. The present frame is already counted: with a step of 0.05 the timer starts
        // at 4.95. Once started it runs on even if the page closes.
        s_bRequestInventoryInfo = false;
        s_fInventoryInfoDisplayTimer = kfInventoryInfoTime - fStep;
    }
    else if (s_fInventoryInfoDisplayTimer > 0.0f)
        s_fInventoryInfoDisplayTimer -= fStep;

    // 26-28. The marker control starts the objective-marker display.
    if (ZT_Actor_InputHandler const* const pxInput = rxN.GetLocalInputHandler())
        HandleHUDMarkerInput(*pxInput);
    // The timer stands still while the scoreboard is open, so the markers keep their remaining
    // time until it closes.
    if (s_eDisplayHUDMarkerState != HUDMARKER_HIDDEN && !rxN.IsScoreboardOpen())
        UpdateObjectiveMarkerDisplay(fStep);
    // Comes after the steps above, which can still see in this frame that the round has changed.
    if (rxN.IsSurvival())
        s_bRoundNumberChanged = false;
    // The indicator lasts through the frame it was stamped with. A hit stamped 100 survives the
    // update of frame 100 and is cleared in that of frame 101.
    if (rxN.GetFrameNumber() > m_uLastHitFrame)
        s_bHitIndicatorActive = false;

    // 29-30.
    rxN.RunStep(*this, Step::PickupComparison);
    s_bInventoryDisplayEnabled = rxN.GetDifficultySwitches().bInventoryDisplay;
    // Must stay at the end: the radar and inventory flags were rewritten from the difficulty
    // earlier in this frame, so clearing them sooner would have no effect. A spectator whose
    // player state is 1 keeps everything.
    if (rxN.IsSpectatorCamera() && rxN.GetPlayerState() != 1)
    {
        s_bShowAimReticule = false;
        s_bAimReticuleShotBlocked = false;
        s_bPlayerIsReloading = false;
        s_bRadarEnabled = false;
        s_bInventoryDisplayEnabled = false;
        s_bShowCentralDot = false;
    }
}

// The flag is shared, but the frame stamp belongs to the live handler. Without a live handler only
// the flag is set, and it stays until some handler's Update clears it.
void ZT_Actor_HUDHandler::SetShotHitThisFrame(unsigned int uFrame)
{
    s_bHitIndicatorActive = true;
    if (s_pxHUDHandler)
        s_pxHUDHandler->m_uLastHitFrame = uFrame;
}

// Stances above 2 are ignored. A flag set here lasts only while m_fNoStanceChangeTimer runs: if
// that is 0, the next shown frame clears all three. While any is set, the normal stance icons are
// off.
void ZT_Actor_HUDHandler::SetNoStanceChange(unsigned int uStance, bool bSet)
{
    if (uStance < 3)
        s_abNoStanceChange[uStance] = bSet;
}

// ---- overlays ----------------------------------------------------------------

void ZT_Actor_HUDHandler::OpenOverlay(OverlayType eType)
{
    using namespace ZT_Actor_HUDHandler_Local;
    // Only records the wish; the page follows when UpdateOverlayRequests next runs. The action
    // trigger fires on the change from closed to open, so calling this every frame while aiming
    // fires it once.
    if (eType >= OVERLAY_COUNT)
        return;
    if (!s_abOverlayRequests[eType])
    {
        if (eType == OVERLAY_SCOPE)
            Neighbours::Get().FireActionTrigger(kuTriggerScopeOpen);
        else if (eType == OVERLAY_BINOCULARS)
            Neighbours::Get().FireActionTrigger(kuTriggerBinocularsOpen);
    }
    s_abOverlayRequests[eType] = true;
}

// The mirror of OpenOverlay: the close trigger fires only if the overlay was requested, and the
// page stays up until the next overlay update.
void ZT_Actor_HUDHandler::CloseOverlay(OverlayType eType)
{
    using namespace ZT_Actor_HUDHandler_Local;
    if (eType >= OVERLAY_COUNT)
        return;
    if (s_abOverlayRequests[eType])
    {
        if (eType == OVERLAY_SCOPE)
            Neighbours::Get().FireActionTrigger(kuTriggerScopeClose);
        else if (eType == OVERLAY_BINOCULARS)
            Neighbours::Get().FireActionTrigger(kuTriggerBinocularsClose);
    }
    s_abOverlayRequests[eType] = false;
}

bool ZT_Actor_HUDHandler::IsOverlayOpen(OverlayType eType)
{
    return eType < OVERLAY_COUNT && s_abOverlayRequests[eType];
}

// Picks the overlay that should be up. Several may be requested at once, and the loop stops at the
// lowest number, so the order of the OverlayType values is their priority.
ZT_Actor_HUDHandler::OverlayType ZT_Actor_HUDHandler::GetRequestedOverlayType() const
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    bool const bFixCam = rxN.IsFixCamEnabled();
    OverlayType eType = OVERLAY_NONE;
    for (unsigned int u = 0; u < OVERLAY_COUNT; ++u)
    {
        // The fix camera hides scope and binoculars without touching their requests, so they come
        // back when it is switched off.
        if (bFixCam && (u == OVERLAY_SCOPE || u == OVERLAY_BINOCULARS))
            continue;
        if (s_abOverlayRequests[u])
        {
            eType = static_cast<OverlayType>(u);
            break;
        }
    }
    // With the HUD allowed, the request stands. Otherwise the pause menu or map takes over, then
    // the scoreboard, under which for example a scope may stay but the plain HUD may not, and any
    // other cause, such as a cutscene, leaves no overlay at all.
    if (s_bHUDEnabled)
        return eType;
    if (rxN.IsPauseMenuOpen(false, false) || rxN.IsMapOpen())
        return OVERLAY_MENU;
    if (rxN.IsScoreboardOpen() && eType != OVERLAY_HUD)
        return eType;
    return OVERLAY_NONE;
}

void ZT_Actor_HUDHandler::UpdateOverlayRequests()
{
    // While locked, requests still pile up in s_abOverlayRequests, and the first update after
    // unlocking acts on the one that wins then.
    if (s_bIsHUDOverlayLocked)
        return;
    OverlayType const eRequested = GetRequestedOverlayType();
    if (eRequested == m_eCurrentOverlay)
        return;
    // A release that fails keeps the current overlay; it is tried again next frame.
    if (!ReleaseOverlay(m_eCurrentOverlay))
        return;
    // Reached only after the old overlay let go, so two overlays are not up together.
    // m_eCurrentOverlay changes last and is what the next release works from.
    RequestOverlay(eRequested);
    m_eCurrentOverlay = eRequested;
}

// Returns false only when an open page refuses to go, which makes UpdateOverlayRequests keep the
// current overlay. The no-overlay and menu cases have no page to release and always return true.
bool ZT_Actor_HUDHandler::ReleaseOverlay(OverlayType eType)
{
    using namespace ZT_Actor_HUDHandler_Local;
    Neighbours& rxN = Neighbours::Get();
    switch (eType)
    {
    case OVERLAY_SCOPE:
    case OVERLAY_BINOCULARS:
    case OVERLAY_RADIAL_MENU:
    case OVERLAY_HUD:
    {
        Page const ePage = PageOf(eType);
        // A page that is already closed counts as released, otherwise the swap could never go
        // forward.
        if (!rxN.IsPageOpen(ePage))
            return true;
        // The result decides the in-scope and in-binoculars flags: a refused release leaves them
        // true, in line with the page still being up.
        bool const bReleased = rxN.ReleasePage(ePage, true);
        if (eType == OVERLAY_SCOPE)
            SetInScope(!bReleased);
        else if (eType == OVERLAY_BINOCULARS)
            SetInBinoculars(!bReleased);
        return bReleased;
    }
    case OVERLAY_NONE:
        // Leaving OVERLAY_NONE brings the common overlay back, the reverse of RequestOverlay,
        // which releases it on entering NONE or MENU. It stays away during a cutscene, without a
        // current player and, in this case, while the pause menu is open.
        if (!rxN.IsCutsceneControllingCamera() && rxN.HasCurrentPlayer() && !rxN.IsPauseMenuOpen(false, false))
            rxN.RequestPage(Page::CommonOverlay, false);
        return true;
    case OVERLAY_MENU:
        if (!rxN.IsCutsceneControllingCamera() && rxN.HasCurrentPlayer())
            rxN.RequestPage(Page::CommonOverlay, false);
        // Takes back what RequestOverlay started for the menu: the blur fades to 0 over its own
        // fade-out time and the menu sound stops.
        rxN.SetMenuBlur(0.0f, ZT_HUD_ConsoleStatics::g_fMenuBlurFadeOutTime);
        if (m_iMenuOverlaySoundHandle != -1)
            rxN.StopSoundEvent(m_iMenuOverlaySoundHandle);
        return true;
    default:
        return true;
    }
}

// Puts up the pages and side effects of the new overlay. The caller must have released the old
// one, because nothing here checks what is still open.
void ZT_Actor_HUDHandler::RequestOverlay(OverlayType eType)
{
    using namespace ZT_Actor_HUDHandler_Local;
    Neighbours& rxN = Neighbours::Get();
    switch (eType)
    {
    case OVERLAY_SCOPE:
        rxN.RequestPage(Page::Scope, false);
        SetInScope(true);
        break;
    case OVERLAY_BINOCULARS:
        rxN.RequestPage(Page::Binoculars, false);
        SetInBinoculars(true);
        break;
    case OVERLAY_RADIAL_MENU: rxN.RequestPage(Page::RadialMenu, false); break;
    case OVERLAY_HUD:
        rxN.RequestPage(Page::HUD, false);
        if (rxN.IsFadeActive())
        {
            // Requested during a screen fade, the HUD starts its own fade-in from 0. A reward
            // popup that was already showing is flagged for an update.
            s_fGlobalAlphaFadeTimer = 0.0f;
            if (s_pxHUDHandler && s_pxHUDHandler->m_xRewardPopup.IsShown())
                s_bUpdateRewardPopup = true;
        }
        break;
    case OVERLAY_NONE: rxN.ReleasePage(Page::CommonOverlay, true); break;
    case OVERLAY_MENU:
        rxN.ReleasePage(Page::CommonOverlay, true);
        rxN.SetMenuBlur(1.0f, ZT_HUD_ConsoleStatics::g_fMenuBlurFadeInTime);
        // The handle is kept so that ReleaseOverlay or the destructor can stop the sound.
        m_iMenuOverlaySoundHandle = rxN.PlaySoundEvent(kuMenuOverlaySound);
        break;
    default: break;
    }
    // Applies to every overlay type, as it follows the switch: any overlay change dismisses a
    // full-screen scoreboard, except for someone spectating.
    if (rxN.HasFullScreenScoreboard() && !rxN.IsCameraHandlerSpectating())
        rxN.ReleasePage(Page::Scoreboard, true);
}

// Closes the pages and clears the scope and binocular flags but leaves s_abOverlayRequests as they
// are. A spectator's handler that adopts the live role can therefore pick up the same requests
// again.
void ZT_Actor_HUDHandler::ReleaseAllOverlays()
{
    using namespace ZT_Actor_HUDHandler_Local;
    Neighbours& rxN = Neighbours::Get();
    rxN.ReleasePage(Page::Scope, true);
    rxN.ReleasePage(Page::Binoculars, true);
    rxN.ReleasePage(Page::RadialMenu, true);
    rxN.ReleasePage(Page::HUD, true);
    SetInBinoculars(false);
    SetInScope(false);
    rxN.ReleasePage(Page::CommonOverlay, true);
}

void ZT_Actor_HUDHandler::InitialiseHUDOverlay()
{
    // The HUD is the overlay left requested underneath the others. As the lowest number wins in
    // GetRequestedOverlayType, an overlay that should cover it must have a lower number than
    // OVERLAY_HUD.
    for (unsigned int u = 0; u < OVERLAY_COUNT; ++u)
        s_abOverlayRequests[u] = u == OVERLAY_HUD;
}

void ZT_Actor_HUDHandler::SetInScope(bool bInScope)
{
    s_bInScope = bInScope;
    ZT_Actor_HUDHandler_Neighbours::Get().UpdateMaterialResponseOverrides();
}

void ZT_Actor_HUDHandler::SetInBinoculars(bool bInBinoculars)
{
    s_bInBinoculars = bInBinoculars;
    ZT_Actor_HUDHandler_Neighbours::Get().UpdateMaterialResponseOverrides();
}

// ---- display conditions ------------------------------------------------------

bool ZT_Actor_HUDHandler::CanEnableHUD()
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    // Any one of these is enough to forbid the HUD. Update stores the answer in s_bHUDEnabled once
    // per frame, and the overlay and marker code read that copy, so they agree with each other
    // within the frame.
    return !rxN.IsCutsceneControllingCamera() && !rxN.IsGameEnding() && !rxN.IsPauseMenuOpen(true, false) &&
           !rxN.IsMapOpen() && !rxN.IsFocusedPageHidingHUD() && !rxN.IsScoreboardOpen();
}

// A different question from CanEnableHUD: menus, the map and the scoreboard do not matter here,
// but a ragdolling actor does. It is worked out at the time of the call and not cached.
bool ZT_Actor_HUDHandler::ShouldHudBeDisplayed() const
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    return !rxN.IsCutsceneControllingCamera() && !rxN.GetActorFacts(*m_pxActor).bRagdoll && !rxN.IsGameEnding();
}

void ZT_Actor_HUDHandler::CalculateHUDDisplayConditions()
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    ZT_Actor_HUDHandler_Neighbours::ActorFacts const xF = rxN.GetActorFacts(*m_pxActor);
    float const fStep = rxN.GetGameTimeStep();
    // Weapon and ammunition readouts appear while the held item is reloading or its clip is empty,
    // then stay for s_fWeaponsAndAmmoTime. Each such frame zeroes the timer before the count
    // below, so the time runs from the last one. With 6 seconds and a step of 0.5, that last frame
    // leaves 0.5 and the eleventh frame after it reaches 6 and hides them.
    bool const bBothEmpty = xF.bClipEmpty && xF.bStoreEmpty;
    if (xF.bHoldsItem && ((bBothEmpty && xF.bFiring) || xF.bReloading || xF.bClipEmpty))
    {
        s_fWeaponsAndAmmoDisplayTimer = 0.0f;
        s_bDisplayWeaponsAndAmmo = true;
    }
    if ((s_bDisplayWeaponsAndAmmo || xF.bItemHasComponent4) && s_fWeaponsAndAmmoDisplayTimer < s_fWeaponsAndAmmoTime)
    {
        s_fWeaponsAndAmmoDisplayTimer += fStep;
        if (s_fWeaponsAndAmmoDisplayTimer >= s_fWeaponsAndAmmoTime)
        {
            s_bDisplayWeaponsAndAmmo = false;
            s_bDisplayAmmoIndicatorsWithObjectives = false;
            // With clip and store both empty the timer stays at its limit, which keeps the block
            // above from running again until something zeroes it. In other cases it is made ready
            // for the next display.
            if (!bBothEmpty)
                s_fWeaponsAndAmmoDisplayTimer = 0.0f;
        }
    }
    if (s_bDisplayPetalGraph && s_fPetalGraphDisplayTimer < s_fPetalGraphDisplayTime)
    {
        // The timer is left at its limit when the graph is hidden. Showing it again needs the
        // timer set to 0 as well as the flag, since otherwise this block is skipped and the graph
        // never times out.
        s_fPetalGraphDisplayTimer += fStep;
        if (s_fPetalGraphDisplayTimer >= s_fPetalGraphDisplayTime)
            s_bDisplayPetalGraph = false;
    }
}

// ---- marker display states ---------------------------------------------------

void ZT_Actor_HUDHandler::InitialiseMarkers()
{
    for (unsigned int u = 0; u < kuNumHUDMarkerTypes; ++u)
    {
        HUDMarkerProperties& rxP = s_axHUDMarkerProperties[u];
        rxP.fAlpha = 0.0f;
        rxP.fTimer = 0.0f;
        rxP.eState = HUDMARKER_HIDDEN;
        // Nothing is shown yet. The pending state is taken up by UpdateHUDMarkerStates, which
        // turns it into a wait and fade-in or an instant appearance, depending on the mode.
        rxP.ePendingState = s_axHUDMarkerSettings[u].fActiveTime > 0.0f ? HUDMARKER_WAITING : HUDMARKER_HIDDEN;
    }
}

// Hides the marker at once and leaves the new state pending for the next UpdateHUDMarkerStates,
// which also resets the timer. Of the states that can be asked for, only WAITING and FADING_IN
// bring a hidden marker back; with any other it stays hidden.
void ZT_Actor_HUDHandler::RequestMarkerState(unsigned int uType, HUDMarkerState eState)
{
    if (uType >= kuNumHUDMarkerTypes)
        return;
    s_axHUDMarkerProperties[uType].eState = HUDMARKER_HIDDEN;
    s_axHUDMarkerProperties[uType].ePendingState = eState;
}

ZT_Actor_HUDHandler::HUDMarkerSettings const& ZT_Actor_HUDHandler::GetHUDMarkerSettings(unsigned int uType)
{
    // An index out of range gives type 0, so the caller gets a valid reference in every case.
    return s_axHUDMarkerSettings[uType < kuNumHUDMarkerTypes ? uType : 0];
}

ZT_Actor_HUDHandler::HUDMarkerProperties const& ZT_Actor_HUDHandler::GetHUDMarkerProperties(unsigned int uType)
{
    return s_axHUDMarkerProperties[uType < kuNumHUDMarkerTypes ? uType : 0];
}

// Steps the marker types through hidden, waiting, fading in, shown and fading out. It does nothing
// in single player, campaign coop, without a live handler, outside player state 1 or with the HUD
// off, and timers stand still meanwhile. In survival with no delay, a 1 second fade-in and a step
// of 0.25, a pending wait is taken up in the first frame, starts fading in the second and reaches
// alpha 1 in the sixth.
void ZT_Actor_HUDHandler::UpdateHUDMarkerStates()
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    if (rxN.IsSinglePlayer() || rxN.IsCampaignCoop() || !s_pxHUDHandler || rxN.GetPlayerState() != 1 || !s_bHUDEnabled)
        return;
    float const fStep = rxN.GetGameTimeStep();
    bool const bSurvival = rxN.IsSurvival();
    for (unsigned int u = 0; u < kuNumHUDMarkerTypes; ++u)
    {
        HUDMarkerSettings const& rxS = s_axHUDMarkerSettings[u];
        HUDMarkerProperties& rxP = s_axHUDMarkerProperties[u];
        if (rxP.eState == HUDMARKER_HIDDEN)
        {
            rxP.fAlpha = 0.0f;
            if (rxP.ePendingState == HUDMARKER_WAITING || rxP.ePendingState == HUDMARKER_FADING_IN)
            {
                if (bSurvival)
                    rxP.eState = rxP.ePendingState;
                else
                {
                    // Outside survival there is no delay or fade-in: the marker is fully visible
                    // in the frame that takes up the request.
                    rxP.eState = HUDMARKER_SHOWN;
                    rxP.fAlpha = 1.0f;
                }
                rxP.fTimer = 0.0f;
                // The request is used up here. Left in place, it would bring the marker back each
                // time it had faded out.
                rxP.ePendingState = HUDMARKER_HIDDEN;
            }
            continue;
        }
        if (rxP.fTimer >= 0.0f)
            rxP.fTimer += fStep;
        switch (rxP.eState)
        {
        case HUDMARKER_WAITING:
            rxP.fAlpha = 0.0f;
            if (rxP.fTimer >= rxS.fFadeInStartDelay)
            {
                rxP.eState = HUDMARKER_FADING_IN;
                rxP.fAlpha = 0.0f;
                rxP.fTimer = 0.0f;
            }
            break;
        case HUDMARKER_FADING_IN:
            // A fade time of 0 or less ends the fade at once, which also keeps the division below
            // from seeing 0. The fade-out has the same guard.
            if (rxS.fFadeInTime <= 0.0f || rxP.fTimer >= rxS.fFadeInTime)
            {
                rxP.eState = HUDMARKER_SHOWN;
                rxP.fAlpha = 1.0f;
                rxP.fTimer = 0.0f;
            }
            else
                rxP.fAlpha = rxP.fTimer / rxS.fFadeInTime;
            break;
        case HUDMARKER_FADING_OUT:
            if (rxS.fFadeOutTime <= 0.0f || rxP.fTimer >= rxS.fFadeOutTime)
            {
                rxP.eState = HUDMARKER_HIDDEN;
                rxP.fAlpha = 0.0f;
                rxP.fTimer = 0.0f;
            }
            else
                rxP.fAlpha = 1.0f - rxP.fTimer / rxS.fFadeOutTime;
            break;
        case HUDMARKER_SHOWN:
            // A persistent marker ignores its active time and leaves only through a pending
            // fade-out. One that is not persistent leaves by whichever comes first.
            if ((!rxS.bIsPersistent && rxP.fTimer >= rxS.fActiveTime) || rxP.ePendingState == HUDMARKER_FADING_OUT)
            {
                rxP.eState = HUDMARKER_FADING_OUT;
                rxP.fTimer = 0.0f;
            }
            break;
        default: break;
        }
    }
}

void ZT_Actor_HUDHandler::HandleHUDMarkerInput(ZT_Actor_InputHandler const& rxInputHandler)
{
    if (ZT_Actor_HUDHandler_Neighbours::Get().IsObjectiveMarkerControlPressed(rxInputHandler))
        PressObjectiveMarkerControl();
}

// Called in every frame in which the control is held, so each state must tolerate repeats. A
// fade-in under way is left alone, and a shown marker has its time restarted, which keeps the
// markers up for as long as the control is held and for the full active time after that.
void ZT_Actor_HUDHandler::PressObjectiveMarkerControl()
{
    switch (s_eDisplayHUDMarkerState)
    {
    case HUDMARKER_FADING_IN: break;
    case HUDMARKER_SHOWN: s_fDisplayHUDMarkerTimer = s_fHUDMarkerDisplayObjectiveActiveTime; break;
    case HUDMARKER_FADING_OUT:
        // The fade-in continues from the alpha the fade-out reached.
        s_eDisplayHUDMarkerState = HUDMARKER_FADING_IN;
        // The timer counts down, so it is set to the part of the fade-in still to go. With the
        // fade-out at alpha 0.25 and a fade-in of 0.1, it becomes 0.075, which
        // UpdateObjectiveMarkerDisplay reads back as 1 - 0.075 / 0.1 = 0.25, with no jump.
        s_fDisplayHUDMarkerTimer = (1.0f - s_fDisplayHUDMarkerAlpha) * s_fHUDMarkerDisplayObjectiveFadeInTime;
        break;
    default:
        s_eDisplayHUDMarkerState = HUDMARKER_FADING_IN;
        s_fDisplayHUDMarkerTimer = s_fHUDMarkerDisplayObjectiveFadeInTime;
        break;
    }
}

void ZT_Actor_HUDHandler::UpdateObjectiveMarkerDisplay(float fStep)
{
    // This timer runs down to 0, unlike those of the marker types, which run up. With the fallback
    // times of 0.1, 5 and 0.2, one press shows the markers for about 5.3 seconds in all.
    s_fDisplayHUDMarkerTimer -= fStep;
    bool const bDone = s_fDisplayHUDMarkerTimer <= 0.0f;
    switch (s_eDisplayHUDMarkerState)
    {
    case HUDMARKER_FADING_IN:
        // A fade time of 0 is an instant fade rather than 0/0.
        s_fDisplayHUDMarkerAlpha = s_fHUDMarkerDisplayObjectiveFadeInTime > 0.0f
                                       ? 1.0f - s_fDisplayHUDMarkerTimer / s_fHUDMarkerDisplayObjectiveFadeInTime
                                       : 1.0f;
        if (bDone)
        {
            s_eDisplayHUDMarkerState = HUDMARKER_SHOWN;
            // The formula above goes past 1 when the last step takes the timer below 0, so the end
            // value is set exactly. The end of the fade-out does the same with 0.
            s_fDisplayHUDMarkerAlpha = 1.0f;
            s_fDisplayHUDMarkerTimer = s_fHUDMarkerDisplayObjectiveActiveTime;
        }
        break;
    case HUDMARKER_SHOWN:
        if (bDone)
        {
            s_eDisplayHUDMarkerState = HUDMARKER_FADING_OUT;
            s_fDisplayHUDMarkerTimer = s_fHUDMarkerDisplayObjectiveFadeOutTime;
        }
        break;
    case HUDMARKER_FADING_OUT:
        s_fDisplayHUDMarkerAlpha = s_fHUDMarkerDisplayObjectiveFadeOutTime > 0.0f
                                       ? s_fDisplayHUDMarkerTimer / s_fHUDMarkerDisplayObjectiveFadeOutTime
                                       : 0.0f;
        if (bDone)
        {
            s_eDisplayHUDMarkerState = HUDMARKER_HIDDEN;
            s_fDisplayHUDMarkerAlpha = 0.0f;
            s_fDisplayHUDMarkerTimer = 0.0f;
        }
        break;
    default: break;
    }
}

// ---- forwarding --------------------------------------------------------------

void ZT_Actor_HUDHandler::HandleObjectiveChanged(ZT_ClientEntity_Objective const* pxObjective, bool bCreated, unsigned int uNewState,
                                                 unsigned int uOldState, unsigned int uArg4, unsigned int uArg5)
{
    // A change that arrives without a live handler is dropped, not stored. Otherwise the handler's
    // own tracker hears of it before the neighbours do.
    if (!s_pxHUDHandler)
        return;
    s_pxHUDHandler->m_pxObjectiveTracker->HandleObjectiveChanged(pxObjective, bCreated, uNewState, uOldState, uArg4, uArg5);
    ZT_Actor_HUDHandler_Neighbours::Get().ForwardObjectiveChanged(pxObjective, bCreated, uNewState, uOldState, uArg4, uArg5);
}

void ZT_Actor_HUDHandler::MakeObjectiveMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake, bool bLocal)
{
    if (s_pxHUDHandler)
        s_pxHUDHandler->m_pxObjectiveTracker->MakeObjectiveMarkerPriority(uObjectiveGuid, uMarkerGuid, bMake, bLocal);
}

bool ZT_Actor_HUDHandler::IsObjectivePriorityForLocalPlayer(unsigned int uObjectiveGuid, unsigned int uCategory)
{
    // False when no handler is live, and the tracker is then not touched. The queries below work
    // the same way.
    return s_pxHUDHandler && s_pxHUDHandler->m_pxObjectiveTracker->IsObjectivePriority(uObjectiveGuid, uCategory, true);
}

bool ZT_Actor_HUDHandler::IsMarkerPriorityForLocalPlayer(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, unsigned int uCategory)
{
    return s_pxHUDHandler && s_pxHUDHandler->m_pxObjectiveTracker->IsMarkerPriority(uObjectiveGuid, uMarkerGuid, uCategory, true);
}

bool ZT_Actor_HUDHandler::IsMarkerPriorityForCoopPartner(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, unsigned int uCategory)
{
    // Differs from the local player's query only in the last argument, which selects whose
    // priority is asked for.
    return s_pxHUDHandler && s_pxHUDHandler->m_pxObjectiveTracker->IsMarkerPriority(uObjectiveGuid, uMarkerGuid, uCategory, false);
}

void ZT_Actor_HUDHandler::HandleObjectivesInput()
{
    if (m_pxObjectiveTracker)
        m_pxObjectiveTracker->HandleInput();
}

bool ZT_Actor_HUDHandler::IsRadialMenuBlockingInput()
{
    return s_pxHUDHandler && ZT_Actor_HUDHandler_Neighbours::Get().IsRadialMenuBlockingInput();
}

// ---- tests -------------------------------------------------------------------

void ZT_Actor_HUDHandler::Test_Reset()
{
    // Forgets the live handler without destroying it. One that still exists will release the
    // shared pages in its destructor, as it does whenever no handler is live. The statics outlive
    // every handler, so a static added to the class needs a line here, or its value carries over
    // from one test to the next.
    s_pxHUDHandler = nullptr;
    InitialiseHUDOverlay();
    s_bIsHUDOverlayLocked = s_bInScope = s_bInBinoculars = s_bPulseCurrentNoise = false;
    s_bClosedBinocsForBulletCam = s_bClosedBinocsForCutawayCam = s_bClosedForCutscene = false;
    s_bHUDEnabled = true;
    s_fGlobalHUDAlpha = s_fGlobalAlphaFadeTimer = 0.0f;
    s_bShowNoStanceChangeIcon = false;
    for (unsigned int u = 0; u < 3; ++u)
        s_abNoStanceChange[u] = s_abStance[u] = false;
    s_bWarningMessagesEnabled = s_bPlayerFeedsEnabled = s_bShotCalloutsEnabled = s_bAIStateTextEnabled = true;
    s_bVisibilityIndicatorEnabled = s_bHealthMeterEnabled = s_bHUDHRIndicatorEnabled = s_bRadarEnabled = true;
    s_bInventoryDisplayEnabled = s_bSubtitledBarksEnabled = s_bAwarenessMeterEnabled = true;
    s_bIsTacticalAssistanceEnabled = true;
    s_fWeaponsAndAmmoTime = 6.0f;
    s_fWeaponsAndAmmoDisplayTimer = 0.0f;
    s_bDisplayWeaponsAndAmmo = s_bDisplayAmmoIndicatorsWithObjectives = s_bDisplayPetalGraph = false;
    s_fPetalGraphDisplayTimer = 0.0f;
    s_fWaveDescriptionDisplayTime = 5.0f;
    s_fWaveDescriptionDisplayTimer = 0.0f;
    s_bDisplayWaveDescription = false;
    s_fRoundStatsDisplayTime = 2.0f;
    s_uRemainingAIDisplayCounter = 10;
    for (unsigned int& ru : s_auSounds)
        ru = 0;
    s_fDeathMatchTimerThreshold = 60.0f;
    s_fMaxWindSpeedScale = 50.0f;
    s_fPlayerGrenadeDisplayDelay = s_fPlayerGrenadeFarAlpha = 0.5f;
    s_fWeaponComparisonInitialTimer = 0.1f;
    s_fWeaponComparisonMainTimer = 1.0f;
    for (unsigned int& ru : s_auTeamColours)
        ru = 0xFFFFFFFFu;
    s_fHUDMarkerDisplayObjectiveFadeInTime = 0.1f;
    s_fHUDMarkerDisplayObjectiveFadeOutTime = 0.2f;
    s_fHUDMarkerDisplayObjectiveActiveTime = 5.0f;
    s_uStandardCamFSFX = 0;
    for (unsigned int u = 0; u < kuNumHUDMarkerTypes; ++u)
    {
        // The settings go back to their defaults too, since ReadTuning leaves a type as it is when
        // its blueprint is not found and would otherwise keep values from an earlier test.
        s_axHUDMarkerSettings[u] = HUDMarkerSettings();
        s_axHUDMarkerProperties[u] = HUDMarkerProperties();
    }
    s_eDisplayHUDMarkerState = HUDMARKER_HIDDEN;
    s_fDisplayHUDMarkerAlpha = s_fDisplayHUDMarkerTimer = 0.0f;
    s_fRemainingHealth = s_fPlayerFacingAngle = 0.0f;
    s_bRequestInventoryInfo = false;
    s_fInventoryInfoDisplayTimer = 0.0f;
    s_bNearMissIndicatorActive = s_bHitIndicatorActive = s_bRoundNumberChanged = s_bWaveRoundEndChanged = false;
    s_iRoundNumber = 0;
    s_bCloseWaveCompleteMenu = false;
    s_bShowAimReticule = s_bAimReticuleShotBlocked = s_bPlayerIsReloading = s_bShowCentralDot = false;
    s_bPlayerInInitialLevelArea = s_bUpdateRewardPopup = s_bDisplayLowVisibilityVolume = false;
    s_fLightScaleFactor = 0.0f;
    s_bCanEmergeLeft = s_bCanEmergeRight = false;
    s_bAmILastManStanding = s_bDisplayOpposingLastManStanding = s_bDisplayMyTeamLastManStanding = false;
    s_bRifleScopedFiring = false;
    Test_ResetMarkers();
    ClearInteractableContainerList();
    // The next handler's constructor installs the callback again.
    Tolva_ClientEntity_ObjectiveMarker::s_pfnPositionUpdateCallback = nullptr;
}
