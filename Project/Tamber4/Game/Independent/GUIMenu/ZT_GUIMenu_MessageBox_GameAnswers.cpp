// The game boxes' answers from the level play and the core.
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBox_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"

// States are told apart by address, so this relies on each getter returning the same object every
// time.
bool ZT_GUIMenu_MessageBox_Neighbours::IsLevelPlayJoining() const
{
    // Read once, so all three comparisons look at the same state.
    ZT_Game_GameState const* const pxState = ZT_Game::GetGameState();
    return pxState == ZT_Game::GetFinishingInitialisationState() || pxState == ZT_Game::GetJoiningState() ||
           pxState == ZT_Game::GetWaitForClientsState();
}

bool ZT_GUIMenu_MessageBox_Neighbours::IsLevelPlayFinishingPlaying() const
{
    return ZT_Game::GetGameState() == ZT_Game::GetFinishingPlayingState();
}

// The null test comes first because with nothing pending, a rotation getter that returned null
// would otherwise count as a match.
bool ZT_GUIMenu_MessageBox_Neighbours::IsPendingLevelPlayRotation() const
{
    ZT_Game_GameState const* const pxPending = ZT_Game::GetPendingGameState();
    return pxPending && (pxPending == ZT_Game::GetTerminatedRotateState() || pxPending == ZT_Game::GetTerminatedRotateToCheckpointState() ||
                         pxPending == ZT_Game::GetTerminatedRotateMidLevelState());
}

// Returns the function's address without calling it, so a box can compare it with its own action.
ZT_GUIMenu_MessageBox_Neighbours::Action ZT_GUIMenu_MessageBox_Neighbours::GetQuitToFrontEndAction() const { return &ZT_Core::QuitToFrontEnd; }

void ZT_GUIMenu_MessageBox_Neighbours::TerminateGame() { ZT_Game::Terminate(); }
