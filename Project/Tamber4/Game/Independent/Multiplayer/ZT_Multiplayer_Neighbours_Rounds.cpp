// ZT_Multiplayer_Neighbours' default round facts: the current mode's round
// rules, round number and time left, and the game settings' rounds.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

// Without a current mode the facts keep the defaults of RoundFacts.
ZT_Multiplayer_Neighbours::RoundFacts ZT_Multiplayer_Neighbours::GetRoundFacts() const
{
    RoundFacts xFacts;
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(GetGameMode());
    ZT_Game_Settings const& rxGame = ZT_Settings::s_xGame;
    if (!pxMode)
        return xFacts;
    // All three must hold: the mode has rounds, it times them and the settings turn them on.
    xFacts.bTimedRounds = pxMode->IsRoundBased() && pxMode->IsRoundTimed() && rxGame.m_bUseRounds;
    xFacts.fRoundSeconds = static_cast<float>(rxGame.m_uRoundTimeMins) * 60.0f;
    // Whole rounds that fit the time limit, the remainder dropped: 30 minutes with 4-minute rounds
    // gives 7. A round time of 0 skips the division and gives 1, and a limit shorter than one
    // round, such as 3 / 5 = 0, is raised to 1 below.
    unsigned int const uRounds = rxGame.m_uRoundTimeMins ? GetTimeLimitMins() / rxGame.m_uRoundTimeMins : 1u;
    xFacts.uRounds = uRounds ? uRounds : 1u;
    xFacts.uRound = pxMode->GetRoundNumber();
    // Uses fRoundSeconds, so that must be set first.
    xFacts.fRoundLeft = pxMode->GetRoundTimeLeft(GetServerTime(), xFacts.fRoundSeconds);
    return xFacts;
}

void ZT_Multiplayer_Neighbours::SetRoundTimeRemaining(float fSeconds)
{
    if (ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(GetGameMode()))
        pxMode->SetRoundTimeRemaining(fSeconds);
}
