// The game's answers to the lobby's idle timer: it may always start; it
// counts only in adversarial multiplayer, with no spectator or bullet camera
// holding the view, between levels or while the level plays.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"

bool Tolva_Lobby_IdleTimer::Project_CanStart() const { return true; }

bool Tolva_Lobby_IdleTimer::Project_IsPaused() const
{
    if (!ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) || ZT_Player::s_bIsUsingSpectatorCamera || ZT_Game_Core::IsBulletCamActive())
        return true;
    ZT_Game_GameState const* const pxState = ZT_Game::GetGameState();
    return pxState != ZT_Game::GetInvalidState() && pxState != ZT_Game::GetPlayingState();
}
