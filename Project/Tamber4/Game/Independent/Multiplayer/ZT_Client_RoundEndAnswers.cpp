// The client's default round-end answers: the round's winning team goes to
// the match's scoreboard (any byte is kept: the readers treat every team
// above 1 as no winner), and the local player's own tags are taken off
// through its live tagging system, its material responses refreshed.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

void ZT_Client_Neighbours::SetEliminationRoundWinner(unsigned int uTeam) { ZT_Multiplayer_ScoreBoard::SetEliminationRoundWinningTeam(uTeam); }

void ZT_Client_Neighbours::RemoveLocalPlayerTags()
{
    ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    if (!pxTagging || !ZT_Game_Core::GetLocalPlayer())
        return;
    pxTagging->RemoveTagsForOwner(ZT_Game_Core::GetPlayerGuid());
    ZT_Player::UpdateMaterialResponseOverrides();
}
