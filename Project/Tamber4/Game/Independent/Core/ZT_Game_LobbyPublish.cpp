// ZT_Game: the level-play state each machine publishes for its player in
// its lobby data (byte 12), which the lobby's checkpoint rule and the
// scoreboard's in-game column read.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

void ZT_Game::Publish(unsigned uStateID)
{
    s_uPublishedGameStateID = uStateID;
    ZT_Lobby_Player_Data xData = ZT_Lobby_Player_Data::GetLocal();
    xData.m_ucLevelPlayState = static_cast<std::uint8_t>(uStateID);
    ZT_Lobby_Player_Data::PublishLocal(xData);
}
