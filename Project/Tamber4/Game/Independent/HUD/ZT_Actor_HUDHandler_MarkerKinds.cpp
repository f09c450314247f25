// The player HUD's searchable-body, searchable-crate, interaction and
// tactical markers, the petal graph, the scope's hit
// indicators and the segmented health bar's update.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

namespace ZT_Actor_HUDHandler_MarkerKindsLocal
{
namespace
{
// Both search markers pass this group to RenderIcon, which casts the STORED_WIDGETS value back to
// int for its group look-up. Bodies and crates therefore draw with one shared group, and its alpha
// has to be set again for each target.
constexpr int kiSearchableGroup = 293;
constexpr int kiInteractionGroup = 294;
constexpr int kiScopeHitImage = 48;
constexpr int kiScopePage = 3;
constexpr unsigned int kuSearchCratePrompt = 78;
constexpr unsigned int kuSearchCorpsePrompt = 88;
constexpr unsigned int kuInteractSearchingCorpse = 2;
// Kind 0 needs the local player's pickups to agree before it is marked, kind 2 needs no such
// check, and a crate of another kind gets no marker at all.
constexpr int kiCrateKindInfinite = 0;
constexpr int kiCrateKindSearchable = 2;
constexpr unsigned int kuContainerGenerator = 4;
constexpr unsigned int kuContainerSafe = 7;
// RenderTacticalMarkers takes the first group for a sound masker and the second for the spare
// flag. A marker with both flags set uses the first.
constexpr int kiTacticalGroupFirst = 289;
constexpr int kiTacticalGroupSecond = 290;

// Null both when there is no local player and when that player holds no actor, so one test in the
// caller covers the two cases.
ZT_ClientEntity_Actor* PlayerActor()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetActor() : nullptr;
}
} // namespace
} // namespace ZT_Actor_HUDHandler_MarkerKindsLocal

// Writes rxOut only on success. RenderFlagMarkers relies on the return value before it draws at
// the position, so a mode without a start position for the team must keep returning false.
bool ZT_HUD_MarkerNeighbours::GetFlagBasePosition(unsigned int uTeam, Tolva_Vector_3& rxOut)
{
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    float afAt[3] = {};
    if (!pxMode || !pxMode->GetFlagStartPosition(uTeam, afAt))
        return false;
    rxOut = Tolva_Vector_3(afAt[0], afAt[1], afAt[2]);
    return true;
}

bool ZT_HUD_MarkerNeighbours::CanRenderPromptForButtonPress(unsigned int uControl)
{
    return ZT_HUD_NotificationPolicy_ActionPrompt::CanRenderPromptForButtonPress(uControl);
}

// An actor or pickups object that is missing counts as not being able to use the crate, so
// RenderSearchableCrateMarker leaves a kind 0 crate unmarked then.
bool ZT_HUD_MarkerNeighbours::CanUseInfiniteAmmoCrate(ZT_ClientEntity_AmmoCrate const& rxCrate)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_Actor_HUDHandler_MarkerKindsLocal::PlayerActor();
    ZT_Actor_Pickups const* const pxPickups = pxActor ? pxActor->GetPickups() : nullptr;
    return pxPickups && pxPickups->CanUseInfiniteAmmoCrate(rxCrate.GetGuid());
}

// The body is passed on by guid, and the local player's own corpse search gives the answer.
// Without an actor or a search object the answer is no.
bool ZT_HUD_MarkerNeighbours::CanSearchCorpse(ZT_ClientEntity_Actor const& rxBody)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_Actor_HUDHandler_MarkerKindsLocal::PlayerActor();
    ZT_Actor_CorpseSearch* const pxSearch = pxActor ? pxActor->GetCorpseSearch() : nullptr;
    return pxSearch && pxSearch->CanSearchCorpse(rxBody.GetGuid());
}

// Walks the ragdolled actors rather than the whole actor list and hands each body that passes the
// filters to RenderIcon, which does the range test, the fade and the drawing.
void ZT_Actor_HUDHandler::RenderSearchableCorpseMarker()
{
    using namespace ZT_Actor_HUDHandler_MarkerKindsLocal;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    ZT_ClientEntity_Actor const* const pxActor = PlayerActor();
    // These tests hold for the whole pass, so they come before the walk. A player already
    // searching a corpse sees no marker on the other bodies either.
    if (!pxActor || pxActor->GetInteractState() == kuInteractSearchingCorpse || !rxN.CanRenderPromptForButtonPress(kuSearchCorpsePrompt))
        return;
    // The settings row supplies the distance where fading starts, the distance where the icon
    // disappears and the height added to the target. With 10 and 30 as the distances, a body 20
    // away draws at alpha (30 - 20) / (30 - 10) = 0.5.
    HUDMarkerSettings const& rxSettings = s_axHUDMarkerSettings[HUDMARKER_SEARCHABLE_CORPSE];
    Tolva_Vector_3 const xFrom = pxActor->GetCurrentPosition();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetRagdolledList(), true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_Actor const* const pxBody = xIt.GetCurrent();
        // A body being carried, already searched or of a player shows nothing.
        if (pxBody->GetCarrierGuid() != TOLVA_GUID_NONE || (pxBody->GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleCorpseSearched) != 0 ||
            !pxBody->IsAIActor() || !rxN.CanSearchCorpse(*pxBody))
            continue;
        RenderIcon(HUDMARKER_SEARCHABLE_CORPSE, static_cast<STORED_WIDGETS>(kiSearchableGroup), xFrom, pxBody->GetCurrentPosition(),
                   rxSettings.fFadeNear, rxSettings.fFadeFar, rxSettings.fOffsetY);
    }
}

// Follows the same path as the corpse marker, but over the ammo crates and with its own prompt and
// settings row. RenderIcon again does the range test and the fade.
void ZT_Actor_HUDHandler::RenderSearchableCrateMarker()
{
    using namespace ZT_Actor_HUDHandler_MarkerKindsLocal;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    ZT_ClientEntity_Actor const* const pxActor = PlayerActor();
    if (!pxActor || !rxN.CanRenderPromptForButtonPress(kuSearchCratePrompt))
        return;
    HUDMarkerSettings const& rxSettings = s_axHUDMarkerSettings[HUDMARKER_SEARCHABLE_CRATE];
    Tolva_Vector_3 const xFrom = pxActor->GetCurrentPosition();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_AmmoCrate> xIt(ZT_ClientEntity_AmmoCrate::GetList(), true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_AmmoCrate const* const pxCrate = xIt.GetCurrent();
        int const iKind = pxCrate->GetKind();
        // A searched crate is skipped whatever its kind. Of the others, kind 2 fails the first
        // inner test and is drawn, kind 0 is drawn only if CanUseInfiniteAmmoCrate agrees, and
        // kind 1, for example, satisfies both inequalities and is skipped.
        if (pxCrate->IsSearched() ||
            (iKind != kiCrateKindSearchable && (iKind != kiCrateKindInfinite || !rxN.CanUseInfiniteAmmoCrate(*pxCrate))))
            continue;
        RenderIcon(HUDMARKER_SEARCHABLE_CRATE, static_cast<STORED_WIDGETS>(kiSearchableGroup), xFrom, pxCrate->GetCurrentPosition(),
                   rxSettings.fFadeNear, rxSettings.fFadeFar, rxSettings.fOffsetY);
    }
}

// Walks the interaction triggers to find their containers, and places the icon at the container's
// position, not the trigger's. The container has to pass the same kind and interactable tests that
// BuildInteractableContainerList applies.
void ZT_Actor_HUDHandler::RenderInteractionMarker()
{
    using namespace ZT_Actor_HUDHandler_MarkerKindsLocal;
    ZT_ClientEntity_Actor const* const pxActor = PlayerActor();
    if (!pxActor)
        return;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    HUDMarkerSettings const& rxSettings = s_axHUDMarkerSettings[HUDMARKER_INTERACTION];
    Tolva_Vector_3 const xFrom = pxActor->GetCurrentPosition();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_InteractionTrigger> xIt(ZT_ClientEntity_InteractionTrigger::GetList(), true);
         xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_InteractionTrigger const* const pxTrigger = xIt.GetCurrent();
        // A trigger with an interaction done is spent until it resets.
        if (pxTrigger->IsFirstDone() || pxTrigger->IsSecondDone())
            continue;
        // Only the first target of the trigger's interactions is looked at. When it is not a
        // container the find gives null and the trigger is passed over.
        ZT_ClientEntity_Container const* const pxContainer =
            ZT_ClientEntity_Container::Find(ZT_Interaction::FirstTarget(pxTrigger->GetInteractions()));
        if (!pxContainer)
            continue;
        unsigned int const uType = pxContainer->GetContainerType();
        if ((uType != kuContainerGenerator && uType != kuContainerSafe) || !rxN.IsContainerInteractable(*pxContainer))
            continue;
        RenderIcon(HUDMARKER_INTERACTION, static_cast<STORED_WIDGETS>(kiInteractionGroup), xFrom, pxContainer->GetCurrentPosition(),
                   rxSettings.fFadeNear, rxSettings.fFadeFar, rxSettings.fOffsetY);
    }
}

// RenderHUDMarkers calls this only while its handler's actor aims with a category 1 item and the
// render delay has run out. Each marker then has to pass three filters: a known group, a clear
// line to the player and a place on the screen.
void ZT_Actor_HUDHandler::RenderTacticalMarkers()
{
    using namespace ZT_Actor_HUDHandler_MarkerKindsLocal;
    ZT_ClientEntity_Actor const* const pxActor = PlayerActor();
    Tolva_Bounding_Rectangle xBounds;
    // The bounds are filled by the second half of this test and used by every clamp in the walk,
    // so nothing can be placed if they are not available.
    if (!pxActor || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    // The eyes' marker; an actor without one looks from where it stands.
    Tolva_Vector_3 xEyes;
    if (!pxActor->GetMarkerPosition(ZT_ClientEntity_Actor::kuMarkerEyes, xEyes))
        xEyes = pxActor->GetCurrentPosition();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_ObjectiveMarker> xIt(ZT_ClientEntity_ObjectiveMarker::GetList(), true);
         xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_ObjectiveMarker const* const pxMarker = xIt.GetCurrent();
        ZT_ObjectiveMarker_Presentation const& rxFlags = pxMarker->GetPresentation();
        // Zero stands for no group: a marker with neither flag skips the group look-up and leaves
        // through the null test below, before the costlier line test.
        int const iGroup = rxFlags.bSoundMasker ? kiTacticalGroupFirst : (rxFlags.bSpareFlag ? kiTacticalGroupSecond : 0);
        Tolva_GUIMenu_Root* const pxGroup = iGroup ? ZT_HUD_MarkerDraw::FindGroup(iGroup) : nullptr;
        if (!pxGroup)
            continue;
        // Drawn only when the first thing between the marker and the eyes
        // is the player's actor.
        Tolva_Vector_3 const& rxAt = pxMarker->GetCurrentPosition();
        Tolva_LOS_InputData xQuery;
        // The ray starts at the marker and its direction is the difference to the eyes, not
        // normalised. A marker at (2, 0, 0) and eyes at (5, 1, 0) give (3, 1, 0).
        xQuery.Initialise(rxAt, Tolva_Vector_3(xEyes.x - rxAt.x, xEyes.y - rxAt.y, xEyes.z - rxAt.z), TOLVA_GUID_NONE, true);
        Tolva_LOS_OutputData xHit;
        Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
        // Because the ray runs towards the player, hitting the player's own actor means the way is
        // clear. A wall in between reports another guid and hides the marker.
        if (xHit.uHitGuid != pxActor->GetGuid())
            continue;
        ZT_Maths::ScreenClamp const xClamp = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(rxAt, xBounds, *pxGroup);
        if (!xClamp.bOnScreen)
            continue;
        // These statics describe one icon at a time, so they are set from this marker's clamp just
        // before its draw. An off-screen marker has already been skipped and does not disturb
        // them.
        s_fIconDistanceFromEdge = xClamp.fEdgeFactor;
        s_fIconDistanceFromCentreElliptical = xClamp.fOutOfScreen;
        s_fIconRotation = ZT_HUD_MarkerDraw::RotationOf(xClamp.fAngle);
        ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
    }
}

// Draws one image once per recorded scope hit. Without gauges parts, without the widget or with an
// empty hit list nothing is drawn.
void ZT_Actor_HUDHandler::RenderScopeHitIndicators()
{
    using namespace ZT_Actor_HUDHandler_MarkerKindsLocal;
    if (!m_pxParts)
        return;
    Tolva_GUIMenu_Root* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(kiScopeHitImage, kiScopePage);
    // The type id is compared first and the dynamic_cast is checked as well, so a widget of
    // another type under this id ends the call instead of being used as an image.
    if (!pxWidget || pxWidget->GetType() != ZT_HUD_MarkerDraw::kuImageType)
        return;
    auto* const pxImage = dynamic_cast<Tolva_GUIMenu_Element_Image*>(pxWidget);
    if (!pxImage)
        return;
    // One image serves every entry: turned to each hit's angle and drawn.
    for (ZT_Actor_HUDGauges::ScopeHitIndicator const& rxHit : m_pxParts->GetGauges().GetScopeHitIndicators())
    {
        // The angle must be set before each Render because the same image object still carries the
        // angle of the entry before it.
        pxImage->SetRotation(rxHit.fAngle);
        pxImage->Render(0, pxImage->GetScaledWorldBounds());
    }
}

// ruCategory is left as it was when the store or the type is missing, so a caller may read it only
// after a true result.
bool ZT_HUD_MarkerNeighbours::GetActiveItemCategory(unsigned int uItemHash, unsigned int& ruCategory)
{
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    ZT_ActiveType const* const pxType = pxStore ? pxStore->GetActiveType(uItemHash) : nullptr;
    if (!pxType)
        return false;
    ruCategory = static_cast<unsigned int>(pxType->GetCategory());
    return true;
}

// Lights the petal that belongs to the item's category and sets the matching modifier flag. An
// unknown item or a category without a petal changes nothing.
void ZT_Actor_HUDHandler::DisplayPetalGraph(unsigned int uItemHash)
{
    using State = Tolva_GUIMenu_Widget_Base::State;
    unsigned int uCategory = 0;
    if (!s_pxHUDHandler || !ZT_HUD_MarkerNeighbours::Get().GetActiveItemCategory(uItemHash, uCategory))
        return;
    // The dynamic_cast returns null for a missing widget as well as for one of another type, so
    // the single null test below covers both.
    auto Petal = [](int iWidget) { return dynamic_cast<Tolva_GUIMenu_Widget_Base*>(ZT_HUD_MarkerDraw::FindWidget(iWidget, 1)); };
    Tolva_GUIMenu_Widget_Base* const px53 = Petal(53);
    Tolva_GUIMenu_Widget_Base* const px55 = Petal(55);
    Tolva_GUIMenu_Widget_Base* const px54 = Petal(54);
    // All three petals must be present before any state or flag changes, otherwise the graph could
    // end up with only some of its petals updated.
    if (!px53 || !px55 || !px54)
        return;
    // The category's petal highlighted, the other two back to default.
    Tolva_GUIMenu_Widget_Base* pxLit = nullptr;
    // Each case sets the petal and a flag in one comma expression. Category 3 picks widget 54 and
    // sets the weapon modifier, after which the loop puts 53 and 55 back to default. The flags are
    // only raised here; Test_ResetMarkers is what lowers them.
    switch (uCategory)
    {
    case 2: pxLit = px53, s_bDisplayRifleModifier = true; break;
    case 3: pxLit = px54, s_bDisplayWeaponModifier = true; break;
    case 4: pxLit = px55, s_bDisplayWeaponModifier = true; break;
    default: return;
    }
    for (Tolva_GUIMenu_Widget_Base* const pxPetal : {px53, px55, px54})
        pxPetal->EnterState(pxPetal == pxLit ? State::eSTATE_HIGHLIGHTED : State::eSTATE_DEFAULT);
}

void ZT_Actor_HUDHandler::UpdateHealthBarSegmented()
{
    if (m_pxParts)
        m_pxParts->GetHealthBar().Update();
}
