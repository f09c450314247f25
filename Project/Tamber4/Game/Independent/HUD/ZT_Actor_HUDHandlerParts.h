#pragma once
// ZT_Actor_HUDHandlerParts: the parts a player HUD handler owns beside its
// own state: the fuse and action indicators, the segmented health bar, the
// damage indication and the gauges. Made with the handler for its actor's
// guid; RunStep runs the part behind one step of the handler's Update (the
// default ZT_Actor_HUDHandler_Neighbours::RunStep calls it).
//
//   ZT_Actor_HUDHandler::GetLive()->GetParts().GetActionIndicator()
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_DamageIndicationSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HealthBarSegmented.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Indicator.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"

class ZT_Actor_HUDHandler;
class ZT_Actor_InputHandler;
class ZT_ClientEntity_Actor;

class ZT_Actor_HUDHandlerParts
{
public:
    explicit ZT_Actor_HUDHandlerParts(unsigned int uActorGuid);
    ZT_Actor_HUDHandlerParts(ZT_Actor_HUDHandlerParts const&) = delete;
    ZT_Actor_HUDHandlerParts& operator=(ZT_Actor_HUDHandlerParts const&) = delete;

    void RunStep(ZT_Actor_HUDHandler& rxHandler, ZT_Actor_HUDHandler_Neighbours::Step eStep);

    // The console names of the indicators, the health bar and the damage indication.
    static void AddCmdsAndVars();

    // Events from the actor, on the live handler (nothing without one).
    // A hit: the damage indication takes it and the hit indicator shows
    // this frame.
    static void RegisterHit(unsigned int uAttackerGuid, float fDamage);
    // A near miss shows only at full health and without a hit showing;
    // the position is not used.
    static void RegisterNearMiss(Tolva_Vector_3 const& rxPosition);
    static void UpdatePickupComparisonData(unsigned int uCurrentItem, unsigned int uNewItem);

    ZT_Actor_FuseIndicator& GetFuseIndicator() { return m_xFuseIndicator; }
    ZT_Actor_ActionIndicator& GetActionIndicator() { return m_xActionIndicator; }
    ZT_Actor_HealthBarSegmented& GetHealthBar() { return m_xHealthBar; }
    ZT_Actor_DamageIndicationSystem& GetDamageIndicationSystem() { return m_xDamageIndicationSystem; }
    ZT_Actor_HUDGauges& GetGauges() { return m_xGauges; }
    ZT_Actor_RadialMenuHandler& GetRadialMenuHandler() { return m_xRadialMenuHandler; }
    // The item input of the live handler's radial menu (nothing without one).
    static void HandleRadialMenuInput(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput);
    unsigned int GetActorGuid() const { return m_uActorGuid; }
    void SetWaveDescriptionCounts(unsigned int uFirst, unsigned int uSecond)
    {
        m_auWaveDescriptionCounts[0] = uFirst;
        m_auWaveDescriptionCounts[1] = uSecond;
    }
    unsigned int GetWaveDescriptionCount(unsigned int uIndex) const { return m_auWaveDescriptionCounts[uIndex < 2 ? uIndex : 0]; }

private:
    unsigned int m_uActorGuid;
    ZT_Actor_FuseIndicator m_xFuseIndicator;
    ZT_Actor_ActionIndicator m_xActionIndicator;
    ZT_Actor_HealthBarSegmented m_xHealthBar;
    ZT_Actor_DamageIndicationSystem m_xDamageIndicationSystem;
    ZT_Actor_HUDGauges m_xGauges;
    ZT_Actor_RadialMenuHandler m_xRadialMenuHandler;
    unsigned int m_auWaveDescriptionCounts[2] = {};
};
