// The player HUD's world markers: the alpha rules, icon placement and the
// marker command's walk over every marker kind.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HeavyUnitTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Actor_HUDHandler_MarkersLocal
{
namespace
{
using Kind = ZT_HUD_MarkerNeighbours::Kind;

// The stock implementation, held by value so that there is one to fall back on without any set-up.
ZT_HUD_MarkerNeighbours g_xDefaultNeighbours;
// Never null: Set turns a null argument into the default object, and that is why Get can
// dereference this without a test.
ZT_HUD_MarkerNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

constexpr int kiKillZoneGroup = 280;
constexpr int kiAmmoCrateGroup = 281;
constexpr int kiSatchelGroup = 295;
// A charge draws up to 40 away and fades over the last 20 of that. At 30 the alpha is (40 - 30) /
// (40 - 20) = 0.5.
constexpr float kfSatchelMaxDistance = 40.0f;
constexpr float kfSatchelFadeDistance = 20.0f;
constexpr float kfSatchelDrop = 0.1f;
constexpr int kiAmmoMarkerGroup = 73;
constexpr unsigned int kuGameModeCoop = 16;
constexpr int kiSnuffBoxGroup = 302;
constexpr int kiSnuffBoxText = 303;
constexpr int kiSnuffBoxBelow = 304;
constexpr int kiSnuffBoxAbove = 305;
// Height difference within which a box counts as level with the player, so neither the above nor
// the below widget shows.
constexpr float kfSnuffBoxLevelBand = 0.25f;
constexpr unsigned int kuDifficultyAuthentic = 0x5765729Du;
constexpr unsigned int kuDifficultyAuthenticPlus = 0x1989EDFCu;
constexpr unsigned int kuDistanceTextPage = 0x0033155Fu;
constexpr unsigned int kuDistanceTextString = 0x1C4F633Du;
constexpr unsigned int kuDistanceTextChars = 64;

// Either of the two hashes counts. Command-post and trap markers are left out entirely on these
// difficulties.
bool IsAuthenticDifficulty()
{
    unsigned int const uHash = ZT_Settings::GetDifficulty().GetDifficultyHashID();
    return uHash == kuDifficultyAuthentic || uHash == kuDifficultyAuthenticPlus;
}

// Height counts as much as the other axes: from (0, 0, 0) to (2, 3, 6) the result is 7.
float Distance(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxB.x - rxA.x, fY = rxB.y - rxA.y, fZ = rxB.z - rxA.z;
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}

// Callers pass the result of FindWidget straight in, so a missing widget or one that is not a text
// element is quietly ignored here.
void SetText(Tolva_GUIMenu_Root* pxWidget, wchar_t const* wszText)
{
    if (pxWidget && pxWidget->GetType() == ZT_HUD_MarkerDraw::kuTextType)
        if (auto* const pxText = dynamic_cast<Tolva_GUIMenu_Element_Text*>(pxWidget))
            pxText->SetText(wszText);
}

// The localised distance in whole metres on a text element; nothing without
// the element or the format. The format must take exactly one integer.
void SetDistanceText(Tolva_GUIMenu_Root* pxWidget, float fDistance)
{
    // The string is validated before it is fetched as a format below, and the type id is compared
    // before the cast. If either test fails the element keeps its present text.
    if (!pxWidget || pxWidget->GetType() != ZT_HUD_MarkerDraw::kuTextType ||
        !Tolva_HashedLocalisedText::IsValidString(kuDistanceTextPage, kuDistanceTextString))
        return;
    auto* const pxText = dynamic_cast<Tolva_GUIMenu_Element_Text*>(pxWidget);
    if (!pxText)
        return;
    // Truncated toward zero; a distance past the integer range (or not a
    // number) is held at its edge.
    int const iMetres = !(fDistance > 0.0f) ? 0 : (fDistance >= 2147483520.0f ? 2147483520 : static_cast<int>(fDistance));
    wchar_t awcLine[kuDistanceTextChars];
    // The format comes from localised data, so it is passed together with the argument list it has
    // to match, one integer. A distance of 12.9 is shown as 12. The upper limit, 2147483520, is
    // the largest float below 2 to the power 31, so the cast before this cannot overflow.
    ZT_HUD_CheckedFormat(awcLine, kuDistanceTextChars, Tolva_HashedLocalisedText::GetString(kuDistanceTextPage, kuDistanceTextString),
                         "i", iMetres);
    pxText->SetText(awcLine);
}

// The local player's actor (the client actor the current player object holds).
ZT_ClientEntity_Actor const* LocalActor()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetActor() : nullptr;
}

// Squared distance from the local player's actor; 0 without one.
float DistanceSquaredFromPlayer(Tolva_Vector_3 const& rxPosition)
{
    // The result stays squared: CalculateMarkerAlphaAMP compares squares directly, while the
    // callers that need a real distance take the root themselves.
    ZT_ClientEntity_Actor const* const pxActor = LocalActor();
    if (!pxActor)
        return 0.0f;
    Tolva_Vector_3 const& rxFrom = pxActor->GetCurrentPosition();
    float const fX = rxPosition.x - rxFrom.x, fY = rxPosition.y - rxFrom.y, fZ = rxPosition.z - rxFrom.z;
    return fX * fX + fY * fY + fZ * fZ;
}

// Where the local player's actor stands, read once per walk; distances are
// 0 without one.
struct Viewer
{
    // Meaningful only while bHas is set.
    Tolva_Vector_3 xAt;
    bool bHas = false;
    // The 0 returned without an actor looks the same as standing on the target. Code that prints
    // the distance has to test bHas first, as RenderFlagMarkers does.
    float DistanceTo(Tolva_Vector_3 const& rxPosition) const
    {
        if (!bHas)
            return 0.0f;
        float const fX = rxPosition.x - xAt.x, fY = rxPosition.y - xAt.y, fZ = rxPosition.z - xAt.z;
        return std::sqrt(fX * fX + fY * fY + fZ * fZ);
    }
};

// Copies the position, so a walk over many markers looks the player and actor up once instead of
// once per marker.
Viewer LocalViewer()
{
    Viewer xViewer;
    if (ZT_ClientEntity_Actor const* const pxActor = LocalActor())
    {
        xViewer.xAt = pxActor->GetCurrentPosition();
        xViewer.bHas = true;
    }
    return xViewer;
}


// One tinted marker: clamp, statics, colour, draw.
void DrawTinted(Tolva_GUIMenu_Root& rxGroup, Tolva_Bounding_Rectangle const& rxBounds, Tolva_Vector_3 const& rxPoint, float fAlpha,
                unsigned int uMode)
{
    // The group is reused for marker after marker, so it must be tinted for this one before the
    // draw; otherwise it would appear with the alpha of the previous one.
    ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(rxPoint, rxBounds, rxGroup);
    ZT_HUD_MarkerDraw::Tint(rxGroup, fAlpha);
    ZT_HUD_MarkerDraw::Draw(rxGroup, xClamp, uMode);
}

// Help only prints the line and draws nothing. The other path runs the ordinary marker walk, which
// does nothing while there is no handler.
bool ConsoleCmd_RenderHUDMarkers(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Draws the HUD's world markers for this frame.");
        return true;
    }
    ZT_Actor_HUDHandler::RenderHUDMarkers();
    return true;
}
} // namespace
} // namespace ZT_Actor_HUDHandler_MarkersLocal

// ---- neighbours ------------------------------------------------------------

ZT_HUD_MarkerNeighbours& ZT_HUD_MarkerNeighbours::Get() { return *ZT_Actor_HUDHandler_MarkersLocal::g_pxNeighbours; }

void ZT_HUD_MarkerNeighbours::RequestTutorial(unsigned int uPrompt) { ZT_HUD_TutorialTriggerSystem::RequestTutorial(uPrompt, false, false); }

// Replaces the object that Get hands out; null restores the default. Ownership stays with the
// caller, so a replacement must stay alive until another one is set.
void ZT_HUD_MarkerNeighbours::Set(ZT_HUD_MarkerNeighbours* pxNeighbours)
{
    ZT_Actor_HUDHandler_MarkersLocal::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_Actor_HUDHandler_MarkersLocal::g_xDefaultNeighbours;
}

bool ZT_HUD_MarkerNeighbours::AreProjectileMarkersOn()
{
    return ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_PROJECTILE_MARKERS);
}

// The item facts are asked for only once the actor is known to be aiming, and the category is read
// only if the look-up succeeded.
bool ZT_HUD_MarkerNeighbours::IsAimingDownSightsWithCategory1(ZT_ClientEntity_Actor const& rxActor)
{
    if (!rxActor.IsAimingDownSights(false))
        return false;
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xFacts;
    return ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(rxActor, xFacts) && xFacts.uItemCategory == 1;
}

// True when the local player is in slot 1, or when some other player's actor is aiming down sights
// with a category 1 item. The local player's own aiming does not count.
bool ZT_HUD_MarkerNeighbours::AreOverwatchMarkersShown()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer)
        return false;
    Tolva_EntityHashTable<ZT_ClientEntity_PlayerInfo> const& rxInfos = ZT_ClientEntity_PlayerInfo::s_xList;
    ZT_ClientEntity_PlayerInfo const* const pxLocal = rxInfos.FindEntity(pxPlayer->GetPlayerGuid(), true);
    // The local info may be missing. The walk below then skips no one, as its current entry is
    // never null.
    if (pxLocal && pxLocal->GetPlayerSlot() == 1)
        return true;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(rxInfos, true); xIt.GetCurrent(); xIt.Next())
    {
        if (xIt.GetCurrent() == pxLocal)
            continue;
        // A player info without a live actor finds nothing here and is passed over.
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(xIt.GetCurrent()->GetPuppetGuid());
        if (pxActor && IsAimingDownSightsWithCategory1(*pxActor))
            return true;
    }
    return false;
}

// The flag carrier is the actor's carrying state flag (14); the actor is
// revealed while the second of its tag flags, the automatic tag, is set.
ZT_HUD_MarkerNeighbours::PlayerIconFacts ZT_HUD_MarkerNeighbours::GetPlayerIconFacts(ZT_ClientEntity_PlayerInfo const&,
                                                                                   ZT_ClientEntity_Actor const& rxActor)
{
    // Only these two facts are filled in. The others, such as the replicated visibility and the
    // incapacitation duration that RenderBuddyPosition reads, keep the defaults of the struct.
    PlayerIconFacts xFacts;
    xFacts.bCarriesFlag = (rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateCarryingFlag) != 0;
    xFacts.bRevealed = rxActor.HasState(ZT_ClientEntity_PhysicalObject::kusStateAutoTagged);
    return xFacts;
}

bool ZT_HUD_MarkerNeighbours::IsLocalActorUsingOptics() { return ZT_Actor_HUDHandler::IsInScope() || ZT_Actor_HUDHandler::IsInBinoculars(); }

bool ZT_HUD_MarkerNeighbours::IsSoundMaskingSwitchOn()
{
    return ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_SOUND_MASKING);
}

float ZT_HUD_MarkerNeighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }

// ---- alpha -----------------------------------------------------------------

float ZT_Actor_HUDHandler::CalculateMarkerAlpha(Tolva_Vector_3 const& rxPosition, HUDMarkerType eType, bool bUseDistanceBand,
                                                bool bUseDisplayAlpha, bool bUseStateAlpha)
{
    // The root is taken only when the distance band asks for it. Otherwise the 0 is just a filler
    // that the function below does not look at.
    float const fDistance = bUseDistanceBand ? std::sqrt(ZT_Actor_HUDHandler_MarkersLocal::DistanceSquaredFromPlayer(rxPosition)) : 0.0f;
    return CalculateMarkerAlphaAtDistance(fDistance, eType, bUseDistanceBand, bUseDisplayAlpha, bUseStateAlpha);
}

// Up to three sources of alpha compete and the strongest wins: the type's own state alpha, the
// distance band and the display alpha. The global HUD alpha then scales the winner. With all three
// switched off the result is 0.
float ZT_Actor_HUDHandler::CalculateMarkerAlphaAtDistance(float fDistance, HUDMarkerType eType, bool bUseDistanceBand,
                                                          bool bUseDisplayAlpha, bool bUseStateAlpha)
{
    // A type outside the tables falls back to entry 0, which keeps both array look-ups in range.
    unsigned int const uType = eType < kuNumHUDMarkerTypes ? static_cast<unsigned int>(eType) : 0u;
    float fAlpha = bUseStateAlpha ? s_axHUDMarkerProperties[uType].fAlpha : 0.0f;
    if (bUseDistanceBand)
    {
        HUDMarkerSettings const& rxSettings = s_axHUDMarkerSettings[uType];
        float const fNear = rxSettings.fFadeNear, fFar = rxSettings.fFadeFar;
        // Both edges belong to the band. Outside it the distance adds nothing, but the other
        // sources may still keep the marker visible.
        if (fNear <= fDistance && fDistance <= fFar)
        {
            // The band is a triangle that peaks at its middle. With near 10 and far 30 the half
            // width is 10 and the middle 20, so a distance of 15 gives fT 0.5 and a band alpha of
            // 0.5, 20 gives 1, and 30 gives 0.
            float const fHalf = (fFar - fNear) * 0.5f;
            float const fMid = fNear + fHalf;
            // An empty band (near equal to far) has no slope: it adds nothing.
            if (fHalf > 0.0f)
            {
                float const fT = std::fabs(fMid - fDistance) / fHalf;
                float const fBand = fT < 1.0f ? 1.0f - fT : 0.0f;
                fAlpha = fAlpha > fBand ? fAlpha : fBand;
            }
            // A near edge of exactly 0 removes the rising half of the triangle. With near 0 and
            // far 40 a marker 5 away is fully opaque, while one 30 away is on the falling half at
            // 0.5.
            if (fNear == 0.0f && fDistance < fMid)
                fAlpha = 1.0f;
        }
    }
    // The display alpha can raise the result but not lower it, and it is ignored in the hidden
    // state.
    if (bUseDisplayAlpha && s_eDisplayHUDMarkerState != HUDMARKER_HIDDEN && s_fDisplayHUDMarkerAlpha > fAlpha)
        fAlpha = s_fDisplayHUDMarkerAlpha;
    // The scale comes last so that a global alpha of 0 hides the marker whichever source won.
    return fAlpha * s_fGlobalHUDAlpha;
}

// For markers with neither position nor type. Here the display alpha replaces the full 1.0 instead
// of competing with it, so it can make such a marker fainter.
float ZT_Actor_HUDHandler::CalculateMarkerAlphaBasic(bool bUseDisplayAlpha)
{
    float const fAlpha = bUseDisplayAlpha && s_eDisplayHUDMarkerState != HUDMARKER_HIDDEN ? s_fDisplayHUDMarkerAlpha : 1.0f;
    return fAlpha * s_fGlobalHUDAlpha;
}

// Works the other way round from RenderIcon: nothing inside the near distance, fading in with
// distance, and full strength from the far distance outwards.
float ZT_Actor_HUDHandler::CalculateMarkerAlphaAMP(Tolva_Vector_3 const& rxPosition, HUDMarkerType eType)
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    HUDMarkerSettings const& rxSettings = s_axHUDMarkerSettings[eType < kuNumHUDMarkerTypes ? static_cast<unsigned int>(eType) : 0u];
    // Near, far and the measured distance are all squared, which saves the root but bends the
    // ramp. With near 10 and far 30, a distance of 20 gives (400 - 100) / (900 - 100) = 0.375, not
    // 0.5.
    float const fNear2 = rxSettings.fFadeNear * rxSettings.fFadeNear;
    float const fFar2 = rxSettings.fFadeFar * rxSettings.fFadeFar;
    float const fDistance2 = DistanceSquaredFromPlayer(rxPosition);
    float fAlpha = 0.0f;
    if (fDistance2 >= fNear2)
        // Near equal to far: fully visible from there outwards.
        fAlpha = fFar2 > fNear2 ? Tolva_Maths::Clamp01((fDistance2 - fNear2) / (fFar2 - fNear2)) : 1.0f;
    return fAlpha * s_fGlobalHUDAlpha;
}

// ---- icon placement --------------------------------------------------------

void ZT_Actor_HUDHandler::RenderIcon(HUDMarkerType, STORED_WIDGETS eWidget, Tolva_Vector_3 const& rxViewerPosition,
                                     Tolva_Vector_3 const& rxTargetPosition, float const& rfFadeStartDistance,
                                     float const& rfMaxDistance, float const& rfHeightOffset)
{
    // The distance is measured to the target itself; the height offset is added later and affects
    // only where the icon sits.
    Tolva_Vector_3 const xDelta(rxTargetPosition.x - rxViewerPosition.x, rxTargetPosition.y - rxViewerPosition.y,
                                rxTargetPosition.z - rxViewerPosition.z);
    float const fDistance = std::sqrt(xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z);
    // Written as a negation so that a distance that is not a number is rejected too. A target
    // exactly at the maximum is already out of range.
    if (!(fDistance < rfMaxDistance))
        return;
    Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(static_cast<int>(eWidget));
    Tolva_Bounding_Rectangle xBounds;
    if (!pxGroup || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    Tolva_Vector_3 const xPoint(rxTargetPosition.x, rxTargetPosition.y + rfHeightOffset, rxTargetPosition.z);
    ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(xPoint, xBounds, *pxGroup);
    float fAlpha = s_fGlobalHUDAlpha;
    // The alpha falls in a straight line to 0 at the maximum. With a start of 10 and a maximum of
    // 30, a distance of 25 gives 5 / 20 = 0.25. The divisor is positive whenever this branch is
    // taken.
    if (fDistance > rfFadeStartDistance && rfMaxDistance > rfFadeStartDistance)
        fAlpha = (rfMaxDistance - fDistance) / (rfMaxDistance - rfFadeStartDistance);
    // Callers draw many targets with one group, so the alpha is written on every call, even for a
    // target that has not begun to fade.
    ZT_HUD_MarkerDraw::SetItemsAlpha(*pxGroup, fAlpha);
    ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
}

// ---- the marker kinds ------------------------------------------------------

void ZT_Actor_HUDHandler::RenderHUDMarkers()
{
    // The static handler is the target for the whole walk. Without one the call is a no-op, which
    // also covers the console command.
    ZT_Actor_HUDHandler* const pxHandler = s_pxHUDHandler;
    if (!pxHandler)
        return;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    using Kind = ZT_HUD_MarkerNeighbours::Kind;

    // The objective tracker, the projectile markers and the ghost image marker are drawn through
    // the neighbours object; the other kinds are methods of the handler or, for the heavy units,
    // of its tracker.
    rxN.RenderKind(*pxHandler, Kind::ObjectiveTracker);
    // The tracker is used without a test, so it has to exist by the time the handler is published
    // for this walk.
    pxHandler->m_pxHeavyUnitTracker->Render(s_fGlobalHUDAlpha);

    pxHandler->RenderKillZoneMarkers();
    pxHandler->RenderAmmoCrateMarkers();
    pxHandler->RenderOverwatchIndicators();
    pxHandler->RenderFlagMarkers();

    // One difficulty option governs both the projectile markers and the satchel charges.
    if (rxN.AreProjectileMarkersOn())
    {
        rxN.RenderKind(*pxHandler, Kind::ProjectileMarkers);
        pxHandler->RenderSatchelChargeMarkers();
    }

    pxHandler->RenderCommandPostMarkers();
    pxHandler->RenderSearchableCorpseMarker();
    pxHandler->RenderSearchableCrateMarker();
    pxHandler->RenderInteractionMarker();
    pxHandler->RenderTrapMarkers();

    // Uses the handler's own actor, which may be absent; the else branch then treats it as not
    // aiming and reloads the delay.
    if (pxHandler->m_pxActor && rxN.IsAimingDownSightsWithCategory1(*pxHandler->m_pxActor))
    {
        // The delay runs only during an unbroken aim. With a delay of 0.5 and a step of 0.2 the
        // timer goes 0.3, 0.1, -0.1 over three passes, and the fourth is the first to draw. One
        // pass without aiming starts the wait again.
        if (s_fTacticalMarkerRenderDelayTimer <= 0.0f)
        {
            pxHandler->RenderTacticalMarkers();
            pxHandler->RenderAmmoMarkers();
        }
        else
            s_fTacticalMarkerRenderDelayTimer -= rxN.GetGameTimeStep();
    }
    else
        s_fTacticalMarkerRenderDelayTimer = kfTacticalMarkerRenderDelay;

    rxN.RenderKind(*pxHandler, Kind::GhostImageMarker);
    if (ZT_Settings::GetGameMode() == GAMEMODE_SNUFF_BOX)
        pxHandler->RenderSnuffBoxMarkers();
}

// Survival mode only. One widget group is drawn again for each active zone.
void ZT_Actor_HUDHandler::RenderKillZoneMarkers()
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    if (ZT_Settings::GetGameMode() != GAMEMODE_SURVIVAL)
        return;
    Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(kiKillZoneGroup);
    Tolva_Bounding_Rectangle xBounds;
    if (!pxGroup || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    // Read once before the walk, as every zone is measured from the same place.
    Viewer const xViewer = LocalViewer();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_KillZone> xIt(ZT_ClientEntity_KillZone::GetList(), true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_KillZone const* const pxZone = xIt.GetCurrent();
        if (!pxZone->IsEntityActive())
            continue;
        Tolva_Vector_3 const& rxPosition = pxZone->GetParams().xPosition;
        // The three flags enable the distance band, the display alpha and the state alpha, so a
        // zone outside the band can still show through the other two.
        float const fAlpha = CalculateMarkerAlphaAtDistance(xViewer.DistanceTo(rxPosition), HUDMARKER_KILL_ZONE, true, true, true);
        if (fAlpha > 0.0f)
            DrawTinted(*pxGroup, xBounds, rxPosition, fAlpha, 0);
    }
}

// Crates are marked in the adversarial modes, and in other modes only when the rules are those of
// a challenge.
void ZT_Actor_HUDHandler::RenderAmmoCrateMarkers()
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    if (!ZT_GameMode::IsAdversarialMP(uMode) && !ZT_Settings::GetGameModeRules().IsChallenge())
        return;
    Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(kiAmmoCrateGroup);
    Tolva_Bounding_Rectangle xBounds;
    if (!pxGroup || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    // Nothing is drawn while the entity system destroys every entity.
    if (Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    Viewer const xViewer = LocalViewer();
    // The packed creation-order list: the crates of the entity list without its slot walk.
    for (ZT_ClientEntity_AmmoCrate const* const pxCrate : ZT_ClientEntity_AmmoCrate::GetCreationOrder())
    {
        // The creation-order list is walked without the entity iterator, so destroyed and inactive
        // crates have to be filtered out by hand.
        if (pxCrate->IsDestroyed() || !pxCrate->IsEntityActive())
            continue;
        Tolva_Vector_3 const& rxPosition = pxCrate->GetCurrentPosition();
        float const fAlpha = CalculateMarkerAlphaAtDistance(xViewer.DistanceTo(rxPosition), HUDMARKER_AMMO_CRATE, true, true, true);
        if (fAlpha > 0.0f)
            DrawTinted(*pxGroup, xBounds, rxPosition, fAlpha, 0);
    }
}

// Decides only whether the markers are shown. Each marker then draws itself.
void ZT_Actor_HUDHandler::RenderOverwatchIndicators()
{
    if (ZT_Settings::GetGameMode() != GAMEMODE_OVERWATCH || !ZT_HUD_MarkerNeighbours::Get().AreOverwatchMarkersShown())
        return;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_OverwatchMarker> xIt(ZT_ClientEntity_OverwatchMarker::GetList(), true);
         xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->RenderMarkers();
}

// Works in two steps: first the icon of each flag in the pickup list, then an icon at the base of
// each team whose flag is not there. The first step gathers the at-home state that the second one
// needs.
void ZT_Actor_HUDHandler::RenderFlagMarkers()
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    if (!ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()))
        return;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_PlayerInfo const* const pxLocal =
        pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetPlayerGuid(), true) : nullptr;
    Tolva_Bounding_Rectangle xBounds;
    // The local player info is needed for its team, which tells the own flag from the other one.
    if (!pxLocal || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    unsigned int const uLocalTeam = pxLocal->GetMultiplayerTeam();
    Viewer const xViewer = LocalViewer();
    // Shared by the flags and the bases: finds the group, clamps the point, fills the distance
    // text, sets the team value and draws. A missing group or a global alpha of 0 skips that one
    // icon.
    auto DrawAt = [&](int iGroup, int iText, Tolva_Vector_3 const& rxPosition, unsigned int uTeam) {
        Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(iGroup);
        if (!pxGroup)
            return;
        ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(rxPosition, xBounds, *pxGroup);
        if (!(s_fGlobalHUDAlpha > 0.0f))
            return;
        Tolva_GUIMenu_Root* const pxText = ZT_HUD_MarkerDraw::FindWidget(iText);
        // The distance is written only for an icon on the screen and with a known viewer, since
        // DistanceTo would report 0 without one.
        if (xClamp.bOnScreen && xViewer.bHas)
            SetDistanceText(pxText, xViewer.DistanceTo(rxPosition));
        else
            SetText(pxText, L"");
        // Team 0 gives 0, team 1 gives 0.5 and a value of 2 gives 1. It must be set before the
        // draw, as the static is shared by all the icons.
        s_fIconCurrentTeamParametric = static_cast<float>(uTeam) * 0.5f;
        ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 2);
    };

    // Starting from false means that a flag missing from the pickup list counts as away from its
    // base.
    bool bOwnFlagSeen = false, bOwnAtHome = false, bOtherAtHome = false;
    // Declared outside the loop because a flag of no team reuses them. They stay 0 until the first
    // flag of team 0 or 1, and a group of 0 draws nothing.
    int iGroup = 0, iText = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Pickup> xIt(ZT_ClientEntity_Pickup::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Pickup const* const pxFlag = xIt.GetCurrent();
        if (!pxFlag->IsEntityActive() || pxFlag->IsHidden() || pxFlag->IsFrozen() || pxFlag->GetKind() != ZT_ClientEntity_Pickup::KIND_FLAG)
            continue;
        unsigned int const uTeam = pxFlag->GetTeam();
        bool const bAtHome = (pxFlag->GetStateBits() & ZT_ClientEntity_Pickup::kusStateFlagAtHome) != 0;
        if (uTeam <= 1)
        {
            // Group and text change together: 87 with 88 for a flag at home, 91 with 92 for one
            // that is away.
            iGroup = bAtHome ? 87 : 91;
            iText = bAtHome ? 88 : 92;
            if (uTeam == uLocalTeam)
            {
                bOwnFlagSeen = true;
                bOwnAtHome = bAtHome;
            }
            else
                bOtherAtHome = bAtHome;
        }
        // A flag of no team keeps the widgets of the flag before it.
        if (iGroup)
            DrawAt(iGroup, iText, pxFlag->GetCurrentPosition(), uTeam);
    }

    // s_bNoFlagCarriers is written by RenderBuddyPosition. With the own flag absent from the list
    // and no carrier found there, neither base is drawn.
    if (!bOwnFlagSeen && s_bNoFlagCarriers)
        return;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    // With local team 0, the own flag at home and the other away, only the base of team 1 gets an
    // icon.
    for (unsigned int uTeam = 0; uTeam <= 1; ++uTeam)
    {
        bool const bOwn = uTeam == uLocalTeam;
        Tolva_Vector_3 xBase;
        if ((bOwn ? !bOwnAtHome : !bOtherAtHome) && rxN.GetFlagBasePosition(uTeam, xBase))
            DrawAt(89, 90, xBase, uTeam);
    }
}

void ZT_Actor_HUDHandler::RenderSatchelChargeMarkers()
{
    // A maximum timer of 0 would divide by zero: such a charge counts as
    // about to go off.
    float const fMaximum = ZT_ClientEntity_PlayerInfo::GetMaximumPlacedExplosiveTimerLength();
    // Covers the charges of every player in the list, not just the local one. A player's timers
    // and marker positions share one index.
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_PlayerInfo const* const pxInfo = xIt.GetCurrent();
        for (unsigned int u = 0, uCount = pxInfo->GetPlacedExplosiveTimerCount(); u < uCount; ++u)
        {
            // Progress is the part of the timer already used up. With a maximum of 30 and 12 left
            // it is 1 - 12 / 30 = 0.6.
            float const fProgress = fMaximum > 0.0f ? 1.0f - pxInfo->GetPlacedExplosiveTimer(u) / fMaximum : 1.0f;
            RenderSatchelChargeMarker(pxInfo->GetSatchelChargeMarkerPosition(u), fProgress);
        }
    }
}

// Draws one charge. Unlike the viewer-based markers it needs a local actor, because the 0 reported
// without one would put every charge in range.
void ZT_Actor_HUDHandler::RenderSatchelChargeMarker(Tolva_Vector_3 const& rxPosition, float fFuseProgress)
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(kiSatchelGroup);
    Tolva_Bounding_Rectangle xBounds;
    if (!pxGroup || !LocalActor() || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    float const fDistance = std::sqrt(DistanceSquaredFromPlayer(rxPosition));
    if (!(fDistance < kfSatchelMaxDistance))
        return;
    Tolva_Vector_3 const xPoint(rxPosition.x, rxPosition.y - kfSatchelDrop, rxPosition.z);
    ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(xPoint, xBounds, *pxGroup);
    // The blink speeds up as the fuse runs down: the rate is 0.5 at progress 0, 2.6 at 0.6 and 4
    // at 1. The timer is static and belongs to no single charge.
    s_fSatchelChargeMarkerBlinkTimer += ZT_HUD_MarkerNeighbours::Get().GetGameTimeStep() * (fFuseProgress * 3.5f + 0.5f);
    // Taking 1 off instead of resetting to 0 keeps the overshoot, so 1.04 goes on from 0.04 and
    // the rhythm does not slip.
    if (s_fSatchelChargeMarkerBlinkTimer > 1.0f)
        s_fSatchelChargeMarkerBlinkTimer -= 1.0f;
    float const fAlpha =
        fDistance > kfSatchelFadeDistance ? (kfSatchelMaxDistance - fDistance) / (kfSatchelMaxDistance - kfSatchelFadeDistance) : s_fGlobalHUDAlpha;
    ZT_HUD_MarkerDraw::SetItemsAlpha(*pxGroup, fAlpha);
    ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
}

// Picks a widget group and a text by the state of each post and draws them at the global alpha,
// without any fade over distance.
void ZT_Actor_HUDHandler::RenderCommandPostMarkers()
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    // Both conditions hold for every post, so they are settled before the bounds and the list are
    // touched.
    if (IsAuthenticDifficulty() || !(s_fGlobalHUDAlpha > 0.0f))
        return;
    Tolva_Bounding_Rectangle xBounds;
    if (!ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_CommandPostVolume> xIt(ZT_ClientEntity_CommandPostVolume::GetList(), true);
         xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_CommandPostVolume const* const pxPost = xIt.GetCurrent();
        // Group and text must be changed as a pair. These values serve every state that the switch
        // does not name, as its default case leaves them alone.
        int iGroup = 306, iText = 311;
        switch (pxPost->GetState())
        {
        case 1: iGroup = 308, iText = 313; break;
        case 2: iGroup = 309, iText = 314; break;
        case 3: iGroup = 310, iText = 315; break;
        // Inside the switch this continues the surrounding loop, so a post in state 4 is skipped
        // altogether.
        case 4: continue;
        default: break;
        }
        Tolva_Vector_3 const& rxPosition = pxPost->GetPosition();
        // The distance runs from the handler's own actor, not the local player's. Without that
        // actor the text is left as it was.
        if (m_pxActor)
            SetDistanceText(ZT_HUD_MarkerDraw::FindWidget(iText), Distance(m_pxActor->GetCurrentPosition(), rxPosition));
        Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(iGroup);
        if (!pxGroup)
            continue;
        ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(rxPosition, xBounds, *pxGroup);
        // A single static holds the progress of the post being drawn, so it has to be set just
        // before that post's draw.
        s_fCommandPostCaptureParametric = pxPost->GetCaptureProgress();
        ZT_HUD_MarkerDraw::SetItemsAlpha(*pxGroup, s_fGlobalHUDAlpha);
        ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
    }
}

// Only the difficulty is decided here. Each trap draws its own marker and applies whatever further
// rules it has.
void ZT_Actor_HUDHandler::RenderTrapMarkers()
{
    if (ZT_Actor_HUDHandler_MarkersLocal::IsAuthenticDifficulty())
        return;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Trap> xIt(ZT_ClientEntity_Trap::GetList(), true); xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->RenderMarker();
}

// Called together with the tactical markers, so it is under the same aiming and delay conditions.
// It sets no alpha before drawing.
void ZT_Actor_HUDHandler::RenderAmmoMarkers()
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(kiAmmoMarkerGroup);
    Tolva_Bounding_Rectangle xBounds;
    if (!pxGroup || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds) || ZT_Settings::GetGameMode() != kuGameModeCoop)
        return;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_AmmoMarker> xIt(ZT_ClientEntity_AmmoMarker::GetList(), true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_AmmoMarker const* const pxMarker = xIt.GetCurrent();
        if (!pxMarker->IsEntityActive() || pxMarker->IsFrozen())
            continue;
        ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(pxMarker->GetPosition(), xBounds, *pxGroup);
        ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
    }
}

// Draws an icon for each active box that is visible on the HUD, with a distance text and a hint
// whether the box lies above or below the player.
void ZT_Actor_HUDHandler::RenderSnuffBoxMarkers()
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindWidget(kiSnuffBoxGroup);
    Tolva_Bounding_Rectangle xBounds;
    if (!pxGroup || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    // The text and the two level widgets are optional: when they are missing the icon is still
    // drawn.
    Tolva_GUIMenu_Root* const pxText = ZT_HUD_MarkerDraw::FindWidget(kiSnuffBoxText);
    Tolva_GUIMenu_Root* const pxBelow = ZT_HUD_MarkerDraw::FindWidget(kiSnuffBoxBelow);
    Tolva_GUIMenu_Root* const pxAbove = ZT_HUD_MarkerDraw::FindWidget(kiSnuffBoxAbove);
    ZT_ClientEntity_Actor const* const pxActor = LocalActor();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_SnuffBox> xIt(ZT_ClientEntity_SnuffBox::GetList(), true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_SnuffBox const* const pxBox = xIt.GetCurrent();
        if (!pxBox->IsEntityActive())
            continue;
        // State 0 gives 0, 1 gives 0.5 and 2 gives 1. This is set before the visibility test, so
        // an active box that is not drawn still updates the static.
        s_fIconCurrentTeamParametric = static_cast<float>(pxBox->GetState()) * 0.5f;
        if (!pxBox->IsVisibleOnHUD())
            continue;
        Tolva_Vector_3 const& rxPosition = pxBox->GetCurrentPosition();
        // This alpha grows with distance, so a box nearer than the near setting shows no icon.
        float const fAlpha = CalculateMarkerAlphaAMP(rxPosition, HUDMARKER_SNUFF_BOX);
        if (!(fAlpha > 0.0f))
            continue;
        ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(rxPosition, xBounds, *pxGroup);
        ZT_HUD_MarkerDraw::Tint(*pxGroup, fAlpha);
        if (pxText && pxActor)
        {
            // Positive when the box is higher than the player. With the box at height 3 and the
            // player at 2 the rise is 1, which is above 0.25, so the above widget gets the icon's
            // alpha and the below widget gets 0.
            float const fRise = rxPosition.y - pxActor->GetCurrentPosition().y;
            if (pxBelow && pxAbove)
            {
                // Both widgets are written for each box, so one that was lit for the box before
                // goes dark again.
                pxBelow->SetColour(1.0f, 1.0f, 1.0f, fRise < -kfSnuffBoxLevelBand ? fAlpha : 0.0f);
                pxAbove->SetColour(1.0f, 1.0f, 1.0f, fRise > kfSnuffBoxLevelBand ? fAlpha : 0.0f);
            }
            SetDistanceText(pxText, Distance(pxActor->GetCurrentPosition(), rxPosition));
        }
        ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
    }
}

// ---- player icons ----------------------------------------------------------

namespace ZT_Actor_HUDHandler_MarkersLocal
{
namespace
{
// Player icons are clamped to the area of this widget instead of the common marker bounds that the
// other kinds use.
constexpr int kiPlayerIconBounds = 316;
// Distance at which the buddy distance value reaches 1.
constexpr float kfBuddyDistanceScale = 50.0f;
constexpr unsigned int kuKillerTimeBlueprint = 0xAFA18DAFu;
constexpr unsigned int kuKillerTimeParam = 0x6845E05Fu;
constexpr unsigned int kuMultiplayerType = 0x2184E15Au;
// Used when the blueprint is missing, and passed as the default when its parameter is read.
constexpr float kfDefaultKillerTime = 30.0f;
// The streak counts from this value on, so 4 does not qualify and 5 does.
constexpr unsigned int kuKillStreakForIcon = 5;

// The ids of one icon style. They are always chosen together so that name and distance go to the
// texts that belong to the group being drawn.
struct IconWidgets
{
    int iGroup, iName, iDistance;
};

// The player info of a guid, whether the player's or its actor's.
ZT_ClientEntity_PlayerInfo const* InfoOf(unsigned int uGuid)
{
    // The direct look-up handles a player's guid. Only when it finds nothing does the scan compare
    // puppet guids, as a tagger may be recorded as an actor. Null means the guid belongs to
    // neither.
    Tolva_EntityHashTable<ZT_ClientEntity_PlayerInfo> const& rxInfos = ZT_ClientEntity_PlayerInfo::s_xList;
    if (ZT_ClientEntity_PlayerInfo const* const pxInfo = rxInfos.FindEntity(uGuid, true))
        return pxInfo;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(rxInfos, true); xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->GetPuppetGuid() == uGuid)
            return xIt.GetCurrent();
    return nullptr;
}

} // namespace
} // namespace ZT_Actor_HUDHandler_MarkersLocal

// Goes through the other players, decides for each whether the local player may see an icon, picks
// its widgets and draws it. It also works out s_bNoFlagCarriers, which RenderFlagMarkers reads.
// RenderHUDMarkers does not call it.
void ZT_Actor_HUDHandler::RenderBuddyPosition()
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    if (ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop())
        return;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxLocalActor = LocalActor();
    ZT_ClientEntity_PlayerInfo const* const pxLocal =
        pxPlayer ? ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(pxPlayer->GetPlayerGuid(), true) : nullptr;
    Tolva_GUIMenu_Root const* const pxBoundsWidget = ZT_HUD_MarkerDraw::FindWidget(kiPlayerIconBounds);
    // The type is tested before the widget's area is used as bounds. Any of these missing ends the
    // call before s_bNoFlagCarriers is touched.
    if (!pxLocalActor || !pxLocal || !pxBoundsWidget || pxBoundsWidget->GetType() != ZT_HUD_MarkerDraw::kuCustomType)
        return;
    Tolva_Bounding_Rectangle const xBounds = pxBoundsWidget->GetScaledWorldBounds();
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(uMode);
    bool const bTeamBased = ZT_GameMode::IsTeamBased(uMode);
    bool const bCoop = ZT_Settings::IsCoop() || ZT_Settings::IsCampaignCoop();
    unsigned int const uLocalTeam = pxLocal->GetMultiplayerTeam();
    // Assumes no carrier until the walk finds one. The local player is skipped in the walk and so
    // does not count as a carrier.
    s_bNoFlagCarriers = true;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_PlayerInfo const* const pxInfo = xIt.GetCurrent();
        if (pxInfo == pxLocal)
            continue;
        // The statics are shared by all the icons, so both are cleared before each player to keep
        // the previous one's setting from carrying over.
        s_bDistanceTextVisibility = s_bPlayerNameVisibility = false;
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
        if (!pxActor || !pxActor->GetControllingPhysicsObject())
            continue;
        ZT_HUD_MarkerNeighbours::PlayerIconFacts const xFacts = rxN.GetPlayerIconFacts(*pxInfo, *pxActor);
        // In adversarial modes a player who is not reported as visible is dropped here, before the
        // carrier flag is looked at.
        if (bAdversarial && !xFacts.bReplicatedVisible)
            continue;
        unsigned int const uTeam = pxInfo->GetMultiplayerTeam();
        // Equal teams mean a friend only in a team-based mode, as team numbers say nothing in the
        // others. In co-op everyone is a friend.
        bool const bFriendly = (uTeam == uLocalTeam && bTeamBased) || bCoop;
        // Done ahead of the friend and tag test so that a carrier whose icon is not shown still
        // counts.
        s_bNoFlagCarriers = s_bNoFlagCarriers && !xFacts.bCarriesFlag;
        bool const bTagged = pxActor->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
        bool bTaggedByUs = false;
        if (bTagged)
        {
            unsigned int const uTagger = pxActor->GetTagger();
            // In a team mode a tag set by anyone on the local team counts. Otherwise it must be
            // the local player's own, and the tagger is compared with both guids since either may
            // be recorded.
            if (bTeamBased)
            {
                ZT_ClientEntity_PlayerInfo const* const pxTagger = InfoOf(uTagger);
                bTaggedByUs = pxTagger && pxTagger->GetMultiplayerTeam() == uLocalTeam;
            }
            else
                bTaggedByUs = uTagger == pxLocal->GetGuid() || uTagger == pxLocalActor->GetGuid();
        }
        // Friends show without a tag. An opponent needs a tag from our side or has to be revealed.
        if (!bFriendly && !bTaggedByUs && !xFacts.bRevealed)
            continue;

        // The negated test also counts a health value that is not a number as dead.
        bool const bDead = !(pxActor->GetHealth() > 0.0f);
        bool const bIncapacitated = pxActor->IsIncapacitated();
        // The first match wins, so being dead comes before every other state: a dead co-op buddy
        // who is also incapacitated gets group 327, not 328. The values given here remain when no
        // branch applies.
        IconWidgets xWidgets{329, 335, 336};
        if (bDead)
            xWidgets = {327, 331, 332};
        else if (bCoop && bIncapacitated)
            xWidgets = {328, 333, 334};
        else if (bCoop && uMode == GAMEMODE_OVERWATCH && !xFacts.bHoldsUniqueItemInSlot0)
            xWidgets = {330, 337, 338};
        else if (bCoop)
            xWidgets = {329, 335, 336};
        else if (bFriendly && uTeam <= 1)
            xWidgets = uTeam == 0 ? IconWidgets{317, 321, 325} : IconWidgets{318, 322, 326};
        else if (!bFriendly && (bTagged || xFacts.bRevealed))
            xWidgets = uTeam == 0 ? IconWidgets{339, 345, 341} : (uTeam == 1 ? IconWidgets{340, 346, 342} : IconWidgets{343, 347, 344});
        // Replaces whatever was chosen above, including the dead icon, so a flag carrier can be
        // told apart outside co-op.
        if (!bCoop && ZT_GameMode::IsFlagBased(uMode) && xFacts.bCarriesFlag && (bTagged || bFriendly))
        {
            xWidgets = {84, 85, 86};
            s_fIconCurrentTeamParametric = uTeam == 1 ? 0.0f : 1.0f;
        }

        float const fDistance = Distance(pxLocalActor->GetCurrentPosition(), pxActor->GetCurrentPosition());
        // The modifier is true for a dead player and follows the incapacitated state of a living
        // co-op buddy. For a living player outside co-op it is left alone.
        if (bCoop && !bDead)
        {
            s_bBuddyIncapModifier = bIncapacitated;
            // Held between 0 and 1: 25 away gives 0.5, and anything from 50 on gives 1.
            s_fBuddyDistance_Parametric = Tolva_Maths::Clamp01(fDistance / kfBuddyDistanceScale);
            // A duration of 0 would divide by zero, so the value is then left unchanged. A timer
            // of 5 with a duration of 20 gives 0.25.
            if (bIncapacitated && xFacts.fIncapacitationDuration > 0.0f)
                s_fBuddyIncapacitationParametric = pxActor->GetIncapacitationTimer() / xFacts.fIncapacitationDuration;
        }
        else if (bDead)
            s_bBuddyIncapModifier = true;

        Tolva_GUIMenu_Root* const pxDistanceText = ZT_HUD_MarkerDraw::FindWidget(xWidgets.iDistance);
        // The text is refreshed only for a tagged player seen through a scope or binoculars. In
        // other cases the visibility flag stays false and the old text remains.
        if (bTagged && rxN.IsLocalActorUsingOptics())
        {
            s_bDistanceTextVisibility = true;
            SetDistanceText(pxDistanceText, fDistance);
        }
        s_bPlayerNameVisibility = true;
        bool const bShowName = (bAdversarial || uMode == GAMEMODE_SURVIVAL) && !bDead;
        SetText(ZT_HUD_MarkerDraw::FindWidget(xWidgets.iName), bShowName ? pxInfo->GetName() : L"");

        Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(xWidgets.iGroup);
        if (!pxGroup)
            continue;
        Tolva_Vector_3 xPoint;
        // The icon sits at the actor's tag marker, while the distance above is measured between
        // the two actors' positions.
        pxActor->GetTagMarkerPosition(xPoint);
        ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(xPoint, xBounds, *pxGroup);
        if (bTagged)
        {
            // Must run before the draw, as it sets the rival, victim, killer and kill-streak
            // values for this icon.
            UpdateSpecialTagsRenderStatus(pxInfo, pxActor);
            s_fIconIsTaggedOrFriendly = 1.0f;
        }
        else
            s_fIconIsTaggedOrFriendly = uTeam == uLocalTeam ? 1.0f : 0.0f;
        ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 2);
    }
}

// Picks at most one of four special marks for a tagged player. Rival comes first, then recent
// killer, then either victim or kill streak, depending on the length of the streak.
void ZT_Actor_HUDHandler::UpdateSpecialTagsRenderStatus(ZT_ClientEntity_PlayerInfo const* pxInfo, ZT_ClientEntity_Actor const* pxActor)
{
    using namespace ZT_Actor_HUDHandler_MarkersLocal;
    if (!pxInfo || !pxActor)
        return;
    ZT_HUD_MarkerNeighbours::SpecialTagFacts const xFacts = ZT_HUD_MarkerNeighbours::Get().GetSpecialTagFacts(*pxInfo, *pxActor);
    // Cleared first because the statics still hold the previous icon's marks, and the rival case
    // returns early.
    s_fIconIsVictim = s_fIconIsKiller = s_fIconIsOnKillStreak = 0.0f;
    s_fIconIsRival = xFacts.bRival ? 1.0f : 0.0f;
    if (xFacts.bRival)
        return;
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuMultiplayerType, kuKillerTimeBlueprint);
    float const fKillerTime = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuKillerTimeParam, kfDefaultKillerTime) : kfDefaultKillerTime;
    // The window is open at its end. With a last kill at 100 and a time of 30, the killer mark
    // shows at 129 and is gone at 130. A player who has not killed skips the time test.
    if (xFacts.bHasKilled && Tolva_Timers::GetServerAbsoluteTime() < xFacts.fLastKillTime + fKillerTime)
        s_fIconIsKiller = 1.0f;
    else if (xFacts.uKillStreak < kuKillStreakForIcon)
        s_fIconIsVictim = xFacts.bVictim ? 1.0f : 0.0f;
    else
        s_fIconIsOnKillStreak = 1.0f;
}

// ---- reticule and noise meter ---------------------------------------------

void ZT_Actor_HUDHandler::RenderAIMReticule() const
{
    // A blocked shot shows its reticule even when the normal one is switched off, and it wins when
    // both flags are set: group 40 instead of 39.
    if (!s_bShowAimReticule && !s_bAimReticuleShotBlocked)
        return;
    // The player profile's display settings would reset the stereoscopic
    // offset here; the platform reports no stereoscopic display.
    if (Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(s_bAimReticuleShotBlocked ? 40 : 39, 1))
        pxGroup->Render(0);
}

void ZT_Actor_HUDHandler::RenderCentralDot() const
{
    if (!s_bShowCentralDot)
        return;
    if (Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(488, 1))
        pxGroup->Render(0);
}

// The handler remembers the request as it was made, while the animator value becomes 1 only if the
// difficulty option is on as well. Without a handler both are left alone, but enabling still asks
// for the tutorial.
void ZT_Actor_HUDHandler::EnableNoiseMeterSoundMasking(bool bEnable)
{
    constexpr unsigned int kuSoundMaskingTutorial = 69;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    if (ZT_Actor_HUDHandler* const pxHandler = s_pxHUDHandler)
    {
        pxHandler->m_bNoiseMeterSoundMasking = bEnable;
        s_fNoiseMaskingAnimatorLink = bEnable && rxN.IsSoundMaskingSwitchOn() ? 1.0f : 0.0f;
    }
    if (bEnable)
        rxN.RequestTutorial(kuSoundMaskingTutorial);
}

// ---- console and tests -----------------------------------------------------

void ZT_Actor_HUDHandler::AddMarkerCmdsAndVars()
{
    // RemoveMarkerCmdsAndVars uses the same name to take the command out, so the two strings have
    // to stay identical.
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.RenderHUDMarkers", &ZT_Actor_HUDHandler_MarkersLocal::ConsoleCmd_RenderHUDMarkers);
}

void ZT_Actor_HUDHandler::RemoveMarkerCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.RenderHUDMarkers");
}

// A type outside the table is ignored, whereas the alpha functions read entry 0 for it.
void ZT_Actor_HUDHandler::Test_SetHUDMarkerSettings(unsigned int uType, HUDMarkerSettings const& rxSettings)
{
    if (uType < kuNumHUDMarkerTypes)
        s_axHUDMarkerSettings[uType] = rxSettings;
}

void ZT_Actor_HUDHandler::Test_SetHUDMarkerAlpha(unsigned int uType, float fAlpha)
{
    if (uType < kuNumHUDMarkerTypes)
        s_axHUDMarkerProperties[uType].fAlpha = fAlpha;
}

// The alpha has no effect while the state is hidden, as both functions that read it test the state
// first.
void ZT_Actor_HUDHandler::Test_SetDisplayHUDMarker(HUDMarkerState eState, float fAlpha)
{
    s_eDisplayHUDMarkerState = eState;
    s_fDisplayHUDMarkerAlpha = fAlpha;
}

// Puts the per-icon statics, modifiers and timers back to their starting values. The marker
// settings, the type alphas, the display state and the neighbours object are not reset, so a test
// that changed those must restore them itself.
void ZT_Actor_HUDHandler::Test_ResetMarkers()
{
    s_fIconDistanceFromEdge = s_fIconDistanceFromCentreElliptical = s_fIconRotation = 0.0f;
    s_fIconCurrentTeamParametric = s_fIconIsTaggedOrFriendly = 0.0f;
    s_fIconIsRival = s_fIconIsVictim = s_fIconIsKiller = s_fIconIsOnKillStreak = 0.0f;
    s_bDistanceTextVisibility = s_bPlayerNameVisibility = false;
    s_fBuddyDistance_Parametric = s_fBuddyIncapacitationParametric = 0.0f;
    s_bBuddyIncapModifier = false;
    // True is also the value RenderBuddyPosition starts its walk with, so no carrier is assumed
    // until one is found.
    s_bNoFlagCarriers = true;
    s_fCommandPostCaptureParametric = s_fSatchelChargeMarkerBlinkTimer = s_fNoiseMaskingAnimatorLink = 0.0f;
    s_bDisplayRifleModifier = s_bDisplayWeaponModifier = false;
    // At 0 the delay counts as already over, so the first aimed pass after a reset draws the
    // tactical markers at once, unless a pass without aiming reloads the timer first.
    s_fTacticalMarkerRenderDelayTimer = 0.0f;
}
