/*
 * Connects the live HUD handler to the gauges, indicators, health bar and radial menu held in its
 * parts object. Control arrives in two ways. Events such as hits, near misses, pickup data and
 * menu input come through calls that carry no handler, so each looks up the live one and does
 * nothing if there is none. Step updates instead arrive with a handler reference and a step value,
 * which a switch turns into calls on the parts. Pickup data and hits are passed to the same gauges
 * object that the later steps update.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

// Members are initialised in their declaration order in the class, whatever the order of this
// list. That matters for m_xGauges, which is handed another member, m_xDamageIndicationSystem.
ZT_Actor_HUDHandlerParts::ZT_Actor_HUDHandlerParts(unsigned int uActorGuid)
    : m_uActorGuid(uActorGuid), m_xHealthBar(uActorGuid), m_xGauges(uActorGuid, m_xDamageIndicationSystem)
{
    m_xRadialMenuHandler.Initialise();
}

void ZT_Actor_HUDHandlerParts::HandleRadialMenuInput(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput)
{
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        pxHandler->GetParts().m_xRadialMenuHandler.HandleInput(rxActor, rxInput);
}

bool ZT_Actor_HUDHandler_Neighbours::IsRadialMenuBlockingInput()
{
    // With no live handler the && stops early and the answer is false, so a missing HUD never
    // reports input as blocked.
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler && pxHandler->GetParts().GetRadialMenuHandler().IsBlockingInput();
}

void ZT_Actor_HUDHandlerParts::AddCmdsAndVars()
{
    ZT_Actor_ActionIndicator::AddCmdsAndVars();
    ZT_Actor_FuseIndicator::AddCmdsAndVars();
    ZT_Actor_HealthBarSegmented::AddCmdsAndVars();
    ZT_Actor_DamageIndicationSystem::AddCmdsAndVars();
}

// Without a live handler the hit is dropped, not queued: neither the gauges nor the shot-hit frame
// is touched.
void ZT_Actor_HUDHandlerParts::RegisterHit(unsigned int uAttackerGuid, float fDamage)
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    if (!pxHandler)
        return;
    pxHandler->GetParts().m_xGauges.RegisterHit(uAttackerGuid, fDamage);
    // Stores the current frame number rather than a flag, so the hit is tied to one particular
    // frame.
    ZT_Actor_HUDHandler::SetShotHitThisFrame(ZT_HUD_GaugeNeighbours::Get().GetFrameNumber());
}

// The vector is unnamed and unused, so where the shot passed has no effect here. Remaining health
// and whether the hit indicator is active decide if the near miss shows.
void ZT_Actor_HUDHandlerParts::RegisterNearMiss(Tolva_Vector_3 const&)
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    if (pxHandler && ZT_Actor_HUDGauges::ShouldShowNearMiss(ZT_Actor_HUDHandler::GetRemainingHealth(), ZT_Actor_HUDHandler::IsHitIndicatorActive()))
        pxHandler->StartNearMissIndicator(0.5f);
}

void ZT_Actor_HUDHandlerParts::UpdatePickupComparisonData(unsigned int uCurrentItem, unsigned int uNewItem)
{
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        pxHandler->GetParts().m_xGauges.UpdatePickupComparisonData(uCurrentItem, uNewItem);
}

// Each call runs one step only; the order of steps is up to the caller. A step value without a
// case falls to default and does nothing.
void ZT_Actor_HUDHandlerParts::RunStep(ZT_Actor_HUDHandler& rxHandler, ZT_Actor_HUDHandler_Neighbours::Step eStep)
{
    using Step = ZT_Actor_HUDHandler_Neighbours::Step;
    switch (eStep)
    {
    case Step::IncapacitationAndResuscitation: ZT_Actor_HUDEventDisplays::UpdateIncapacitationAndResuscitation(m_uActorGuid); break;
    case Step::FuseIndicator: m_xFuseIndicator.Update(); break;
    case Step::ActionIndicator:
        m_xActionIndicator.Update();
        // The health bar has no case of its own in this switch, so dropping this call would stop
        // its updates from here.
        m_xHealthBar.Update();
        break;
    case Step::Aiming:
        m_xGauges.UpdateAiming();
        m_xGauges.UpdateAIMReticule();
        m_xGauges.UpdateCentralDot();
        break;
    case Step::HeartRate:
    {
        // The braces keep xFacts local to this case, which lets the FSFX case declare its own and
        // fetch health again.
        ZT_HUD_GaugeNeighbours::ActorFacts xFacts;
        ZT_HUD_GaugeNeighbours::Get().GetActorFacts(m_uActorGuid, xFacts);
        m_xGauges.UpdateHeartRate(ZT_Actor_HUDHandler::IsInScope(), xFacts.fHealth);
        break;
    }
    case Step::Wind: m_xGauges.UpdateWind(ZT_Actor_HUDHandler::IsInScope()); break;
    case Step::HitIndicator: m_xGauges.UpdateHitIndicator(); break;
    case Step::FSFX:
    {
        ZT_HUD_GaugeNeighbours::ActorFacts xFacts;
        ZT_HUD_GaugeNeighbours::Get().GetActorFacts(m_uActorGuid, xFacts);
        // Thresholds come from the handler, current health from the actor facts and maximum health
        // from the health bar, so this step relies on m_xHealthBar as well as the gauges.
        m_xGauges.UpdateFSFX(rxHandler.GetHealthFSFXThreshold(), rxHandler.GetHealthFSFXStartValue(), rxHandler.GetHealthFSFXEndValue(),
                             xFacts.fHealth, m_xHealthBar.GetMaximumHealth());
        break;
    }
    case Step::HearingBar:
        m_xGauges.UpdateHearingBar(ZT_Actor_HUDEventDisplays::IsRelocationSuccessful(), ZT_Actor_HUDEventDisplays::IsAIAlert());
        break;
    case Step::RemainingEnemies:
        m_xGauges.UpdateRemainingEnemies(rxHandler.IsDisplayingWaveDescription(), ZT_Actor_HUDHandler::IsHUDEnabled());
        break;
    case Step::EnemiesRemaining: m_xGauges.UpdateEnemiesRemaining(); break;
    case Step::AIAwarenessFlags: m_xGauges.UpdateAIAwarenessFlags(); break;
    case Step::ArtilleryStrikeWarning: m_xGauges.UpdateArtilleryStrikeWarning(); break;
    case Step::WeaponReadouts: m_xGauges.UpdateWeaponReadouts(); break;
    case Step::RadialMenu: m_xRadialMenuHandler.Update(); break;
    case Step::PickupComparison:
        m_xGauges.UpdatePickupComparison(ZT_Actor_HUDHandler_Neighbours::Get().IsPauseMenuOpen(false, false));
        break;
    default: break;
    }
}

void ZT_Actor_HUDHandler_Neighbours::RunStep(ZT_Actor_HUDHandler& rxHandler, Step eStep)
{
    // Uses the handler passed in, not GetLive(), so no null check is needed and the parts always
    // belong to the handler being stepped.
    rxHandler.GetParts().RunStep(rxHandler, eStep);
}
