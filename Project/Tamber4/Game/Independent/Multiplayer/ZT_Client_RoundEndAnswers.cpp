// The client's default round-end answer: the round's winning team goes to
// the match's scoreboard (any byte is kept: the readers treat every team
// above 1 as no winner).
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

void ZT_Client_Neighbours::SetEliminationRoundWinner(unsigned int uTeam) { ZT_Multiplayer_ScoreBoard::SetEliminationRoundWinningTeam(uTeam); }
