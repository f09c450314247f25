/*
 * Condenses how the enemies targeting the local player's actor behave into one frame's threat
 * summary. Update zeroes the counts, asks the installed neighbours object for the player's facts
 * and, only when that player counts, for its enemies, then passes each one to Count. The general
 * and alert states are derived from the finished counts, so they come last.
 */
#include "Project/Tamber4/Game/Independent/Player/ZT_Dynamic_Audio.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

namespace ZT_Dynamic_Audio_Local
{
namespace
{
ZT_Dynamic_Audio_Neighbours g_xDefaultNeighbours;
ZT_Dynamic_Audio_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_Dynamic_Audio_Local

// The object is pointed to, not owned: an installed one must stay alive until another, or null,
// replaces it. Null falls back to the default, so Get can dereference the pointer unchecked.
void ZT_Dynamic_Audio_Neighbours::Install(ZT_Dynamic_Audio_Neighbours* pxNeighbours)
{
    ZT_Dynamic_Audio_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_Dynamic_Audio_Local::g_xDefaultNeighbours;
}

ZT_Dynamic_Audio_Neighbours& ZT_Dynamic_Audio_Neighbours::Get() { return *ZT_Dynamic_Audio_Local::g_pxNeighbours; }

ZT_Dynamic_Audio_Neighbours::PlayerFacts ZT_Dynamic_Audio_Neighbours::GetPlayer() const
{
    PlayerFacts xFacts;
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    // Both the player info and the actor are needed. Missing either, the facts keep their
    // defaults, and Update then never asks for enemies.
    if (!ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Game_Core::GetPlayerGuid(), true) || !pxActor)
        return xFacts;
    xFacts.bCounts = pxActor->GetHealth() > 0.0f && !pxActor->IsIncapacitated();
    unsigned int const uState = pxActor->GetLastKnownPositionState();
    // State 1 gives triangulating alone; state 3 sets both flags.
    xFacts.bLKPTriangulating = uState != 0;
    xFacts.bLKPTriangulated = uState == 3;
    return xFacts;
}

void ZT_Dynamic_Audio_Neighbours::GetEnemies(std::vector<EnemyFacts>& raxOut) const
{
    raxOut.clear();
    unsigned int const uPlayerActor = ZT_Game_Core::GetPlayerActorGuid();
    unsigned int const uPlayerGuid = ZT_Game_Core::GetPlayerGuid();
    // 999 means no actor. Stopping here keeps an enemy that reports 999 as its target from
    // matching a player who controls nothing.
    if (uPlayerActor == 999)
        return;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Actor const& rxActor = *xIt.GetCurrent();
        if (rxActor.GetGuid() == uPlayerActor || !rxActor.IsAIActor() || rxActor.GetHealth() <= 0.0f || rxActor.IsIncapacitated() ||
            !rxActor.IsAwareOfAnyoneOnServer() || rxActor.GetCurrentTargetGuid() != uPlayerActor)
            continue;
        EnemyFacts xEnemy;
        xEnemy.bInCombat = rxActor.IsInCombatOrPropagatingOnServer();
        // Sight is asked with the player's guid, whereas the targeting test above compares the
        // actor's guid.
        xEnemy.bCanSee = rxActor.CanSeePlayer(uPlayerGuid);
        xEnemy.bInvestigating = rxActor.IsInvestigatingOnServer();
        xEnemy.uAlertState = rxActor.GetAlertState();
        raxOut.push_back(xEnemy);
    }
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Vehicle> xIt(ZT_ClientEntity_Vehicle::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Vehicle const& rxVehicle = *xIt.GetCurrent();
        if (rxVehicle.GetGuid() == uPlayerActor || rxVehicle.IsDestroyed() || rxVehicle.GetBestThreatGuid() != uPlayerActor)
            continue;
        EnemyFacts xEnemy;
        xEnemy.bVehicle = true;
        xEnemy.bInCombat = rxVehicle.IsInCombat();
        xEnemy.uAlertState = rxVehicle.GetAlertState();
        raxOut.push_back(xEnemy);
    }
}

void ZT_Dynamic_Audio::Count(ZT_Dynamic_Audio_Neighbours::EnemyFacts const& rxEnemy)
{
    // Combat excludes the other reactions: an actor that fights and investigates raises only the
    // aggressive count, and sight is counted only for fighting actors.
    if (rxEnemy.bInCombat)
    {
        ++m_uAggressive;
        if (!rxEnemy.bVehicle && rxEnemy.bCanSee)
            ++m_uCanSee;
    }
    else if (rxEnemy.bVehicle)
    {
        // GetEnemies leaves a vehicle's investigating flag unset, so alert state 2 outside combat
        // takes its place.
        if (rxEnemy.uAlertState == 2)
            ++m_uInvestigating;
    }
    else if (rxEnemy.bInvestigating)
        ++m_uInvestigating;
    else if (rxEnemy.bHiding)
        ++m_uHiding;
    // Tallied apart from the reaction above: a fighting actor at alert state 2 adds one to both
    // aggressive and alerted.
    if (rxEnemy.uAlertState == 2)
        ++m_uAlerted;
    else if (rxEnemy.uAlertState == 1)
        ++m_uSuspicious;
}

void ZT_Dynamic_Audio::Update()
{
    m_uAggressive = m_uInvestigating = m_uHiding = m_uAlerted = m_uSuspicious = m_uCanSee = 0;
    m_bLKPTriangulating = m_bLKPTriangulated = false;
    ZT_Dynamic_Audio_Neighbours const& rxN = ZT_Dynamic_Audio_Neighbours::Get();
    ZT_Dynamic_Audio_Neighbours::PlayerFacts const xPlayer = rxN.GetPlayer();
    if (xPlayer.bCounts)
    {
        m_bLKPTriangulating = xPlayer.bLKPTriangulating;
        m_bLKPTriangulated = xPlayer.bLKPTriangulated;
        rxN.GetEnemies(m_axEnemies);
        for (ZT_Dynamic_Audio_Neighbours::EnemyFacts const& rxEnemy : m_axEnemies)
            Count(rxEnemy);
    }
    // The strongest reaction wins whatever the numbers: one aggressive and four investigating
    // enemies give state 3.
    unsigned char const ucState = m_uAggressive      ? STATE_AGGRESSIVE
                                  : m_uInvestigating ? STATE_INVESTIGATING
                                  : m_uHiding        ? STATE_HIDING
                                                     : STATE_NONE;
    SetCurrentState(ucState);
    m_uAlertState = m_uAlerted ? 2u : (m_uSuspicious ? 1u : 0u);
}
