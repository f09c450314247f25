// ZT_Multiplayer_Game's timed rounds: the mode's remaining round time and
// the match time left over the rounds still to play.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

void ZT_Multiplayer_Game::UpdateRoundTime()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    ZT_Multiplayer_Neighbours::RoundFacts const xFacts = rxWorld.GetRoundFacts();
    if (xFacts.bTimedRounds)
        rxWorld.SetRoundTimeRemaining(xFacts.fRoundLeft);
}

bool ZT_Multiplayer_Game::GetTimedRoundsRemaining(float& rfSeconds)
{
    ZT_Multiplayer_Neighbours::RoundFacts const xFacts = ZT_Multiplayer_Neighbours::Get().GetRoundFacts();
    if (!xFacts.bTimedRounds)
        return false;
    // A round number at or past the last round leaves no later rounds.
    unsigned int const uLater = xFacts.uRounds > xFacts.uRound + 1 ? xFacts.uRounds - xFacts.uRound - 1 : 0u;
    rfSeconds = xFacts.fRoundLeft + xFacts.fRoundSeconds * static_cast<float>(uLater);
    return true;
}
