// ZT_Game: the playing state's end once the game is ending.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

void ZT_Game::FinishPlayingWhenGameEnding()
{
    // The second test makes repeated calls harmless while the ending flag stays set: once the
    // finishing state is pending, the end message is not read or acted on again.
    if (!ZT_Settings::s_bGameEnding || s_pxPendingGameState == &s_xZT_GAMESTATE_FINISHING_PLAYING)
        return;
    ZT_Multiplayer_EndLevel_Data const& rxEnd = ZT_Multiplayer_Game::GetEndMessage();
    FinishPlaying(rxEnd.uCompleted != 0, rxEnd.uEndState);
}
