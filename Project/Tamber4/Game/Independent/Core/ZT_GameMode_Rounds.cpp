// ZT_GameMode's round facts: the round number, the round start time, the
// intermission between rounds, the time left of a timed round, the rule
// bytes the start of match carries, and the wave messages' record.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_GameMode_Rounds_Local
{
namespace
{
constexpr float kfDefaultIntermission = 10.0f;
} // namespace
} // namespace ZT_GameMode_Rounds_Local

void ZT_GameMode::ClearRoundFacts()
{
    m_uRoundNumber = 0;
    m_fRoundStartTime = 0.0f;
}

void ZT_GameMode::ReadIntermissionTime(Tolva_Blueprint const& rxBlueprint)
{
    float const fSeconds = rxBlueprint.GetParameterAsFloat(Tolva_GetHashID("IntermissionTime"), m_fIntermissionTime);
    // Not-a-number fails the test too.
    m_fIntermissionTime = fSeconds >= 0.0f ? fSeconds : ZT_GameMode_Rounds_Local::kfDefaultIntermission;
}

void ZT_GameMode::OnRoundEnded(float fStamp)
{
    SetRoundOver(true, m_fIntermissionTime);
    m_fRoundStartTime = fStamp + m_fIntermissionTime;
}

void ZT_GameMode::OnRoundStarted()
{
    SetRoundOver(false, 0.0f);
    ++m_uRoundNumber;
}

float ZT_GameMode::GetRoundTimeLeft(float fServerTime, float fRoundSeconds) const
{
    if (m_bRoundOver || !(fRoundSeconds > 0.0f))
        return 0.0f;
    float const fLeft = m_fRoundStartTime + fRoundSeconds - fServerTime;
    return fLeft < 0.0f ? 0.0f : (fLeft > fRoundSeconds ? fRoundSeconds : fLeft);
}

void ZT_GameMode::WriteStartOfMatchRules(unsigned char (&aucRules)[4]) const
{
    aucRules[0] = static_cast<unsigned char>(m_uRoundNumber & 0xFFu);
    aucRules[1] = m_bRoundOver ? 1 : 0;
    aucRules[2] = static_cast<unsigned char>(m_uCurrentWave > 255u ? 255u : m_uCurrentWave);
    aucRules[3] = 0;
}

void ZT_GameMode::HandleStartGame(float fRoundStartTime, unsigned char const (&aucRules)[4])
{
    m_fRoundStartTime = fRoundStartTime;
    m_uRoundNumber = aucRules[0];
    SetRoundOver(aucRules[1] != 0, aucRules[1] != 0 ? m_fIntermissionTime : 0.0f);
    // The wave indexes per-wave tables: a peer's byte is held to the waves.
    m_uCurrentWave = aucRules[2] > s_uMaxWaves ? s_uMaxWaves : aucRules[2];
}

void ZT_GameMode::OnWaveStarted(unsigned int uWave)
{
    m_uCurrentWave = uWave;
    if (m_bWaveComplete)
        SetWaveComplete(false);
    SetWaveEnding(false);
}

void ZT_GameMode::OnWaveEnded(unsigned int uWave)
{
    m_uCurrentWave = uWave;
    if (!m_bWaveComplete)
        SetWaveComplete(true);
    SetWaveEnding(true);
}
