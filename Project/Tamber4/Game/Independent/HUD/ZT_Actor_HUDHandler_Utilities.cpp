// ZT_Actor_HUDHandler: drawing set-up, screen projection, blueprint lookups
// and the kill-ticker cache.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text_Draw.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"

#include <algorithm>

namespace ZT_Actor_HUDHandler_Utilities_Local
{
namespace
{
// The type half of the key given to FindBlueprint. The second half is the hash of the single
// blueprint, so the getters below differ mainly in which type they pass.
constexpr unsigned int kuActorTypeHash = 0x766161D2u;
constexpr unsigned int kuVisualSettingsTypeHash = 0xE3810363u;
constexpr unsigned int kuStatPlayerTriangulated = 115;
constexpr unsigned int kuTutorialTriangulation = 94;
constexpr unsigned int kuTutorialTriangulationWarning = 76;

unsigned int PlayersTypeHash()
{
    // The name is hashed on the first call and the stored result is returned from then on.
    static unsigned int const s_uHash = Tolva_GetHashID("Players");
    return s_uHash;
}

// The text element by local name hash of item uItem of a stored list box.
Tolva_GUIMenu_Element_Text* FindListBoxItemText(STORED_WIDGETS eWidget, GUIMENU_ID ePage, unsigned int uItem,
                                                unsigned int uLocalNameHash)
{
    // Each lookup is tested before its result is used, and the type is compared before each
    // static_cast, because casting another kind of widget or element would be undefined behaviour.
    // A failed test gives null, which the caller has to handle.
    Tolva_GUIMenu_Root* const pxWidget = ZT_FrontEnd_InGame::GetGUIMenuWidget(eWidget, ePage);
    if (!pxWidget || pxWidget->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        return nullptr;
    Tolva_GUIMenu_Widget_ListBoxEntry* const pxItem = static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget)->GetEntry(uItem);
    if (!pxItem)
        return nullptr;
    Tolva_GUIMenu_Root* const pxElement = pxItem->FindContainerItemByLocalNameHash(uLocalNameHash, true);
    if (!pxElement || pxElement->GetType() != Tolva_GUIMenu_Element_Text::kuType)
        return nullptr;
    return static_cast<Tolva_GUIMenu_Element_Text*>(pxElement);
}
} // namespace
} // namespace ZT_Actor_HUDHandler_Utilities_Local

void ZT_Actor_HUDHandler::Render()
{
    Tolva_Font_System::SetTranslucencyMode(static_cast<TOLVA_TRANSLUCENCY_MODE>(1));
    RefreshViewport(true);
}

Tolva_Vector_2 ZT_Actor_HUDHandler::GetScreenCoordinatesFrom3DPosition(Tolva_Vector_3& rxPosition) const
{
    // The projection is done in place: the caller's vector holds the projected position
    // afterwards, so a caller that still needs the world position must copy it first.
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(rxPosition, true);
    return Tolva_Vector_2(rxPosition.x, rxPosition.y);
}

Tolva_Blueprint const* ZT_Actor_HUDHandler::GetActorBlueprint() const
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    // m_pxActor is dereferenced without a test here, so the handler must have its actor before
    // this is called.
    return ZT_Actor_HUDHandler_Neighbours::Get().FindBlueprint(kuActorTypeHash, m_pxActor->GetBlueprintHash());
}

Tolva_Blueprint const* ZT_Actor_HUDHandler::GetPlayerBlueprint() const
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    // The same actor hash as in GetActorBlueprint, looked up under the "Players" type, so one hash
    // leads to two different blueprints.
    return ZT_Actor_HUDHandler_Neighbours::Get().FindBlueprint(PlayersTypeHash(), m_pxActor->GetBlueprintHash());
}

Tolva_Blueprint const* ZT_Actor_HUDHandler::GetVisualSettingsBlueprint(unsigned int uHash)
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    return ZT_Actor_HUDHandler_Neighbours::Get().FindBlueprint(kuVisualSettingsTypeHash, uHash);
}

// Clears the cached count and flags the change for one call only. With 5 cached, the first call
// stores 0 and sets the flag; a second call finds 0 and drops the flag again, so a reader has to
// look between the two.
void ZT_Actor_HUDHandler::ClearKillTickerCache()
{
    if (ZT_Actor_HUDEventDisplays::s_uCached_LocalPlayerSessionKills != 0)
    {
        ZT_Actor_HUDEventDisplays::s_uCached_LocalPlayerSessionKills = 0;
        ZT_Actor_HUDEventDisplays::s_bLocalPlayerSessionKillsChanged = true;
    }
    else
        ZT_Actor_HUDEventDisplays::s_bLocalPlayerSessionKillsChanged = false;
}

// Measures the text as the item's own text element would lay it out, using that element's font,
// bounds, line spacing and scale. Returns -1 when the element can't be found, so callers must test
// for that before adding heights up.
float ZT_Actor_HUDHandler::Listbox_CalculateTextHeight(wchar_t const* pwcText, STORED_WIDGETS eWidget, GUIMENU_ID ePage,
                                                       unsigned int uItemIndex, unsigned int uLocalNameHash)
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    Tolva_GUIMenu_Element_Text* const pxText = FindListBoxItemText(eWidget, ePage, uItemIndex, uLocalNameHash);
    if (!pxText)
        return -1.0f;
    // A font ID of -1 selects nothing, so the measurement then uses whichever font is already set.
    // A font selected here is not put back afterwards.
    if (pxText->GetFontID() != -1)
        Tolva_Font_System::SetFont(pxText->GetFontID());
    Tolva_Bounding_Rectangle const xRect = pxText->GetScaledWorldBounds();
    Tolva_Vector_2 const xRatio = Tolva_GUIMenu_TextDraw::DisplayScale(*pxText);
    // The smaller of the two axis ratios scales the font. With a font scale of 2 and ratios of 0.5
    // and 0.75, the text is measured at 2 * 0.5 = 1.
    float const fScale = pxText->GetFontScale() * std::min(xRatio.x, xRatio.y);
    // The extra flag bit goes into this measurement only; the element's own render flags are not
    // changed.
    return Tolva_Font_System::GetHeightOfText(pwcText, &xRect, pxText->GetTextLineSpacing(), fScale,
                                              pxText->GetTextRenderFlags() | 0x100u);
}

// Puts the display state shared through statics back to its starting values. Since statics outlive
// a single handler, a new display static that must not carry over needs its own line here.
// bSurvival decides just one of them, the player-kills display.
void ZT_Actor_HUDHandler::ResetDisplayStatics(bool bSurvival)
{
    using Statics = ZT_HUD_ConsoleStatics;
    using Gauges = ZT_Actor_HUDGauges;
    using Events = ZT_Actor_HUDEventDisplays;
    Statics::s_bShowAimingHUD = false;
    Gauges::s_bFadeReticuleOnWeaponUse = false;
    Statics::s_bIsInTutorialSection = false;
    // Starts on, as the wind meter below does, unlike the display switches around it that start
    // off.
    Statics::s_bShowAmmoCountOnHUD = true;
    Statics::s_fDeathFadeMenuTimer = 0.0f;
    Statics::s_bRelocationWarningTriggered = false;
    Statics::s_bDisplayFreeToRelocate = false;
    s_fTacticalMarkerRenderDelayTimer = 0.0f;
    Gauges::s_bDisplayRemainingEnemies = false;
    s_bIsPickingLock = false;
    // The mode's count is set to -1 in single player only; in other play it is left as it stands.
    if (ZT_Actor_HUDHandler_Neighbours::Get().IsSinglePlayer())
        ZT_Actor_HUDHandler_Neighbours::Get().SetModeEnemiesRemaining(-1);
    Events::s_bDisplayRoundStats = false;
    Statics::s_bRifleZoomToggled = false;
    Gauges::s_bDisplayWindMeter = true;
    Statics::s_bDisplayShotScore = false;
    Statics::s_bDisplayShotScoreForLocalPlayerDeath = false;
    Statics::s_bDisplayShotScoreForLocalPlayerTagAssist = false;
    Statics::s_bWaveRoundEnd = false;
    Statics::s_bDisplayWaveCountDownTimer = false;
    Events::s_bDisplayPlayerStats = false;
    Events::s_bDisplaySPPlayerStats = false;
    Statics::s_bDisplayPlayerKills = bSurvival;
    // Count and flag are cleared together, so the reset itself does not show up as a change, which
    // ClearKillTickerCache would report for a count above 0.
    Events::s_uCached_LocalPlayerSessionKills = 0;
    Events::s_bLocalPlayerSessionKillsChanged = false;
    Statics::s_bTagHarvestHandScoreChanged = false;
    Statics::s_bTagHarvestBankedScoreChanged = false;
    Statics::s_uCached_TagHarvestHandScore = 0;
    Statics::s_uCached_TagHarvestBankedScore = 0;
    // This value and the two after it start at 1, 0 and -1, so they can't be merged into one
    // common zeroing step.
    s_fBuddyDistance_Parametric = 1.0f;
    Gauges::s_fHearingAwarenessParametric = 0.0f;
    Gauges::s_fDistanceToRelocateFadeParametric = -1.0f;
    Events::s_bAIIsAlert = false;
    Events::s_bAIIsAttacking = false;
    Events::s_bRelocationRequired = false;
    Events::s_bRelocationSuccessful = false;
    Events::s_bPlayerIsInBonusXPPhase = false;
    Events::s_uRespawnRivalTextID = 0;
    Events::s_uRespawnRivalTextPageID = 0;
    Events::s_bRenderRespawnRivalStatus = false;
}

void ZT_Actor_HUDHandler_Neighbours::SetModeEnemiesRemaining(int iRemaining)
{
    // The mode is looked up on each call and not kept, so a change of game mode is followed
    // without further work.
    if (ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()))
        pxMode->SetEnemiesRemaining(iRemaining);
}

void ZT_Actor_HUDHandler_Neighbours::RaiseStatisticsEvent(unsigned int uEvent) { Shared_StatTracker::HandleEvent(uEvent, 1); }

void ZT_Actor_HUDHandler_Neighbours::RequestTutorial(unsigned int uID, bool bSecondShowing, bool bInstant)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uID, bSecondShowing, bInstant);
}

// Turns the percentages into fractions and compares the new player value with the one stored by
// the last successful update, so that events fire on a crossing and not on a level.
void ZT_Actor_HUDHandler::UpdateTriangulation()
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    using Statics = ZT_HUD_ConsoleStatics;
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    ZT_Actor_HUDHandler_Neighbours::TriangulationFacts const xInfo = rxN.GetTriangulation(*m_pxActor);
    // Both stored values stay as they were, so the next successful update compares against the
    // last ones found.
    if (!xInfo.bFound)
        return;
    Statics::s_fLKPTriangulationValue = xInfo.fLKPPercentage / 100.0f;
    float const fValue = xInfo.fPlayerPercentage / 100.0f;
    float const fPrevious = Statics::s_fPlayerTriangulationValue;
    // Fires on reaching full only. Going from 90 to 100 percent compares 0.9 with 1.0 and raises
    // the event; staying at 100 does not, but falling below and returning raises it again.
    if (fPrevious < 1.0f && fValue >= 1.0f)
        rxN.RaiseStatisticsEvent(kuStatPlayerTriangulated);
    // A level test, unlike its neighbours: the request is repeated on every update while the value
    // is above 0.
    if (fValue > 0.0f)
        rxN.RequestTutorial(kuTutorialTriangulation, false, true);
    // Needs a fall through one half: 0.6 to 0.5 asks for the tutorial, 0.5 to 0.4 does not.
    if (xInfo.bWarning && fPrevious > 0.5f && fValue <= 0.5f)
        rxN.RequestTutorial(kuTutorialTriangulationWarning, false, false);
    // Stored last, because the tests above need the previous value.
    Statics::s_fPlayerTriangulationValue = fValue;
}

bool ZT_Actor_HUDHandler_Neighbours::IsLastManStanding(unsigned int uTeam, unsigned int uIndex)
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    return pxMode && pxMode->IsLastManStanding(uTeam, uIndex);
}

bool ZT_Actor_HUDHandler_Neighbours::HasTeamLastManStanding(unsigned int uTeam, bool bOwnTeam)
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    // Starts false so that having no mode answers false. The answer comes back through this
    // argument.
    bool bFound = false;
    if (pxMode)
        pxMode->GetTeamLastManStanding(uTeam, bOwnTeam, bFound);
    return bFound;
}

void ZT_Actor_HUDHandler::UpdateLastManStanding()
{
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    unsigned int uTeam = 0, uIndex = 0;
    // Without a place, the three flags below keep their last values.
    if (!rxN.GetLastManStandingPlace(uTeam, uIndex))
        return;
    s_bAmILastManStanding = rxN.IsLastManStanding(uTeam, uIndex);
    // The last argument picks the side: false asks about the opposing side, true about the
    // player's own team.
    s_bDisplayOpposingLastManStanding = rxN.HasTeamLastManStanding(uTeam, false);
    s_bDisplayMyTeamLastManStanding = rxN.HasTeamLastManStanding(uTeam, true);
}

bool ZT_Actor_HUDHandler_Neighbours::FindPhysicalObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition)
{
    Tolva_ClientEntity_PhysicalObject const* const pxObject = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject)
        return false;
    // Written only on success, so callers must check the result before reading the position.
    rxPosition = pxObject->GetCurrentPosition();
    return true;
}

void ZT_Actor_HUDHandler::UpdateMarkerPositions(Tolva_ClientEntity_ObjectiveMarker& rxMarker)
{
    Tolva_Vector_3 xPosition;
    // A marker whose object isn't found keeps its present position.
    if (ZT_Actor_HUDHandler_Neighbours::Get().FindPhysicalObjectPosition(rxMarker.GetAttachToGuid(), xPosition))
        rxMarker.SetPosition(xPosition);
}
