#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

std::uint32_t ZT_Lobby_Server_Data::GetTotalScore(bool bIncludeBonuses) const
{
    std::uint32_t uTotal = 0;
    for (std::int32_t const iScore : m_aiWaveScores)
        uTotal += static_cast<std::uint32_t>(iScore);
    if (!bIncludeBonuses)
        return uTotal;
    std::uint16_t const* const apusWaveBonuses[] = {m_ausWaveBonus,          m_ausChallengeBonus,
                                                    m_ausCommandPostBonus,   m_ausCommandPostDefenceBonus,
                                                    m_ausNoIncapacitationBonus, m_ausNoIncapacitationStageBonus,
                                                    m_ausNoInjuryBonus};
    for (std::uint16_t const* pusBonus : apusWaveBonuses)
        for (unsigned int u = 0; u < kuWaves; ++u)
            uTotal += pusBonus[u];
    for (std::uint16_t const usBonus : m_ausStageBonus)
        uTotal += usBonus;
    return uTotal;
}
