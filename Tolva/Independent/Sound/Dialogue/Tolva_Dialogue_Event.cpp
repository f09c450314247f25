#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

Tolva_Dialogue_Event::Tolva_Dialogue_Event(unsigned int uNameHash) : m_uNameHash(uNameHash) {}
Tolva_Dialogue_Event::~Tolva_Dialogue_Event() = default;
Tolva_Dialogue_Event::Tolva_Dialogue_Event(Tolva_Dialogue_Event&&) noexcept = default;
Tolva_Dialogue_Event& Tolva_Dialogue_Event::operator=(Tolva_Dialogue_Event&&) noexcept = default;

bool Tolva_Dialogue_Event::CheckReplayDelayTime() const
{
    return Tolva_Timers::GetLocalScaledTime() - m_fLastPlayedTime >= m_fReplayDelay;
}

bool Tolva_Dialogue_Event::CheckPlayProbability() const
{
    return m_ucPlayProbability == 100 || Tolva_Random::s_xSharedGenerator.GetIntBelow(100) < m_ucPlayProbability;
}

void Tolva_Dialogue_Event::UpdateLastPlayedTime() const { m_fLastPlayedTime = Tolva_Timers::GetLocalScaledTime(); }

void Tolva_Dialogue_Event::CreateShuffle()
{
    m_pxShuffle.reset();
    if (m_iPlaybackType != PLAYBACK_SHUFFLED || m_xEventLines.empty())
        return;
    m_pxShuffle = std::make_unique<Tolva_PrimeSearch>(static_cast<int>(m_xEventLines.size()));
    m_pxShuffle->SetStartPoint(0, true);
}

void Tolva_Dialogue_Event::ResetInGameState()
{
    // Every line counts as loaded here (no dynamically loaded audio
    // buffers), so no buffer reference is given back.
    m_iNextIndex = -1;
    m_bNextIndexUnset = true;
    m_fLastPlayedTime = 0.0f;
}
