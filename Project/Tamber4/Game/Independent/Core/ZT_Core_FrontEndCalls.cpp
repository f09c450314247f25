/*
 * Hands the game's state changes on to the in-game menus and remembers the focus distances of one
 * depth-of-field effect. The On... functions keep nothing here: they call ZT_FrontEnd_InGame, its
 * neighbours or the menu system, and read the finishing state where the outcome matters. The
 * distances live in two file-local variables, reached through the ZT_Core functions at the end,
 * which forward to this class. Effect id 0 stands for no effect throughout.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_FrontEndCalls.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"

#include <cmath>

namespace ZT_Core_FrontEndCalls_Local
{
namespace
{
// One depth-of-field effect is in use at a time.
unsigned g_uDoFEffect = 0;
// In the order near blur, near focus, far focus, far blur; they mean something only while
// g_uDoFEffect is not 0.
float g_afDoFDistances[4] = {};
} // namespace
} // namespace ZT_Core_FrontEndCalls_Local

void ZT_Core_FrontEndCalls::OnLevelLoadingEnter()
{
    TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::ClearLoadoutConfirmed());
    TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::CacheCurrentMissionSettings());
}

void ZT_Core_FrontEndCalls::OnPlayingEnter() { TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::CacheCurrentMissionSettings()); }

void ZT_Core_FrontEndCalls::OnInGameEnter()
{
    TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::ConfirmLoadout());
    ZT_FrontEnd_InGame_Neighbours::Get().InitialiseCollectibleCatalogue();
}

void ZT_Core_FrontEndCalls::OnInGameExit()
{
    // Pairs with the catalogue's initialisation in OnInGameEnter.
    ZT_FrontEnd_InGame_Neighbours::Get().ShutdownCollectibleCatalogue();
    ZT_FrontEnd_InGame::ClearStoredHUDWidgets();
    ZT_FrontEnd_InGame::ClearPauseMenuState();
}

void ZT_Core_FrontEndCalls::OnInGameFrame()
{
    // Asked again on each frame until the page reports itself open, so a request that opened
    // nothing is repeated.
    if (ZT_Game_Core::AnyPlayerPaused() && !ZT_FrontEnd_InGame::IsPauseMenuOpen())
        TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::RequestPauseMenu());
}

void ZT_Core_FrontEndCalls::OnEndGameEnter()
{
    // Has to come before the requests below, or it would drop the credits or game-over request
    // just made.
    ZT_FrontEnd_InGame::ClearPageRequests();
    ZT_Game_GameState_FinishingPlaying const* const pxFinishing = ZT_Game::GetFinishingPlayingState();
    if (pxFinishing->IsSuccess())
    {
        Tolva_CommandConsole::Printf("Mission: ended in success");
        TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::RequestCreditsMenu(0));
        // The credits close a campaign; any other success shows the
        // mission-complete page at once.
        if (!ZT_FrontEnd_InGame::IsCampaignEndSequence())
            Tolva_GUIMenu_System::OpenMenuPage(ZT_FrontEnd_InGame_MissionComplete::kuPage, true, true);
    }
    else
    {
        unsigned const uEndReason = pxFinishing->GetEndReason();
        Tolva_CommandConsole::Printf("Mission: ended in failure (reason %u)", uEndReason);
        TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::RequestGameOverMenu(0, uEndReason));
    }
}

void ZT_Core_FrontEndCalls::OnUpdateGameTimeScale() { TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::UpdatePauseMenuState()); }

void ZT_Core_FrontEndCalls::OnLevelEnd() { TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP()); }

void ZT_Core_FrontEndCalls::OnManualExit() { TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP()); }

void ZT_Core_FrontEndCalls::OnRotate()
{
    // Unlike a level end or a manual exit, a rotation looks at the outcome first: after a failure
    // nothing is started.
    if (ZT_Game::GetFinishingPlayingState()->IsSuccess())
        TOLVA_TRACED_CALL(ZT_FrontEnd_InGame::InitaliseEndGameRankAndXP());
}

void ZT_Core_FrontEndCalls::SetDoFFocusDistances(unsigned uEffect, float const (&afDistances)[4])
{
    using namespace ZT_Core_FrontEndCalls_Local;
    if (uEffect == 0)
        return;
    // All four are checked before anything is stored, so {1, 2, 5, NaN} leaves the earlier effect
    // and its distances whole.
    for (float const fDistance : afDistances)
        if (!std::isfinite(fDistance))
            return;
    // The newest effect replaces the last: after setting effect 7 and then 9, asking for 7 returns
    // false.
    g_uDoFEffect = uEffect;
    for (unsigned u = 0; u < 4; ++u)
        g_afDoFDistances[u] = afDistances[u];
}

bool ZT_Core_FrontEndCalls::GetDoFFocusDistances(unsigned uEffect, float (&rafDistances)[4])
{
    using namespace ZT_Core_FrontEndCalls_Local;
    // Id 0 needs its own test, since it would match the empty state and return four zeros as if
    // they had been set. On false the caller's array is left untouched.
    if (uEffect == 0 || uEffect != g_uDoFEffect)
        return false;
    for (unsigned u = 0; u < 4; ++u)
        rafDistances[u] = g_afDoFDistances[u];
    return true;
}

void ZT_Core_FrontEndCalls::Test_Reset()
{
    using namespace ZT_Core_FrontEndCalls_Local;
    g_uDoFEffect = 0;
    for (float& rfDistance : g_afDoFDistances)
        rfDistance = 0.0f;
}

void ZT_Core::SetDoFFSFXFocusDistances(unsigned uEffect, float fNearBlur, float fNearFocus, float fFarFocus, float fFarBlur)
{
    // This order fixes what each index means to readers of GetDoFFSFXFocusDistances.
    float const afDistances[4] = {fNearBlur, fNearFocus, fFarFocus, fFarBlur};
    ZT_Core_FrontEndCalls::SetDoFFocusDistances(uEffect, afDistances);
}

bool ZT_Core::GetDoFFSFXFocusDistances(unsigned uEffect, float (&rafDistances)[4])
{
    return ZT_Core_FrontEndCalls::GetDoFFocusDistances(uEffect, rafDistances);
}
