// The cameras' default scoreboard answer: a team's player count on the
// match's scoreboard.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

unsigned int ZT_Camera_Neighbours::GetScoreBoardTeamCount(unsigned int uTeam) { return ZT_Multiplayer_ScoreBoard::GetNumPlayersForTeam(uTeam); }
