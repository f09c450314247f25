#include "Project/Tamber4/Game/Independent/Player/ZT_Dynamic_Audio.h"

namespace ZT_Dynamic_Audio_Local
{
namespace
{
ZT_Dynamic_Audio_Neighbours g_xDefaultNeighbours;
ZT_Dynamic_Audio_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_Dynamic_Audio_Local

void ZT_Dynamic_Audio_Neighbours::Install(ZT_Dynamic_Audio_Neighbours* pxNeighbours)
{
    ZT_Dynamic_Audio_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_Dynamic_Audio_Local::g_xDefaultNeighbours;
}

ZT_Dynamic_Audio_Neighbours& ZT_Dynamic_Audio_Neighbours::Get() { return *ZT_Dynamic_Audio_Local::g_pxNeighbours; }

void ZT_Dynamic_Audio::Count(ZT_Dynamic_Audio_Neighbours::EnemyFacts const& rxEnemy)
{
    if (rxEnemy.bInCombat)
    {
        ++m_uAggressive;
        if (!rxEnemy.bVehicle && rxEnemy.bCanSee)
            ++m_uCanSee;
    }
    else if (rxEnemy.bVehicle)
    {
        if (rxEnemy.uAlertState == 2)
            ++m_uInvestigating;
    }
    else if (rxEnemy.bInvestigating)
        ++m_uInvestigating;
    else if (rxEnemy.bHiding)
        ++m_uHiding;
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
    unsigned char const ucState = m_uAggressive      ? STATE_AGGRESSIVE
                                  : m_uInvestigating ? STATE_INVESTIGATING
                                  : m_uHiding        ? STATE_HIDING
                                                     : STATE_NONE;
    SetCurrentState(ucState);
    m_uAlertState = m_uAlerted ? 2u : (m_uSuspicious ? 1u : 0u);
}
