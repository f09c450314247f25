// The HUD handler's default page answers: the overlay pages (scope,
// binoculars, radial menu, HUD, common overlay), the pause page and the map
// are the in-game front end's; the scoreboard, the chat box (the message
// feed) and the survival wave-complete page are the multiplayer front end's;
// the focused page hides the HUD by its page flag.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace ZT_Actor_HUDHandler_Pages_Local
{
namespace
{
// The page flag of a page that hides the HUD while it has the focus.
constexpr unsigned int kuFlagHidesHUD = 0x40;

bool IsPageIDOpen(unsigned int uPage) { return uPage && Tolva_GUIMenu_System::IsMenuPageOpenByID(uPage); }
// Gone: shut, or on its way out.
bool IsPageIDGone(unsigned int uPage) { return !IsPageIDOpen(uPage) || Tolva_GUIMenu_System::IsMenuPageClosingByID(uPage); }
} // namespace
} // namespace ZT_Actor_HUDHandler_Pages_Local

bool ZT_Actor_HUDHandler_Neighbours::IsPauseMenuOpen(bool bExcludeClosing, bool bRequireUpdatedOnce)
{
    return ZT_FrontEnd_InGame::IsPauseMenuOpen(bExcludeClosing, bRequireUpdatedOnce);
}

bool ZT_Actor_HUDHandler_Neighbours::IsMapOpen() { return ZT_FrontEnd_InGame::IsMapAndObjectivesScreenOpen(false, false); }

bool ZT_Actor_HUDHandler_Neighbours::IsFocusedPageHidingHUD()
{
    Tolva_GUIMenu_Menu_Page const* const pxFocused = Tolva_GUIMenu_System::GetFocusedMenu();
    return pxFocused && (pxFocused->GetMenuPageFlags() & ZT_Actor_HUDHandler_Pages_Local::kuFlagHidesHUD) != 0;
}

bool ZT_Actor_HUDHandler_Neighbours::IsPageOpen(Page ePage)
{
    using namespace ZT_Actor_HUDHandler_Pages_Local;
    using FE = ZT_FrontEnd_InGame;
    using MP = ZT_FrontEnd_Multiplayer;
    switch (ePage)
    {
    case Page::Scope: return FE::IsScopeMenuOpen(false, false);
    case Page::Binoculars: return FE::IsBinocularsMenuOpen(false, false);
    case Page::RadialMenu: return FE::IsRadialMenuOpen(false, false);
    case Page::HUD: return FE::IsHUDOpen(false, false);
    case Page::CommonOverlay: return FE::IsOverlayCommonMenuOpen();
    case Page::Scoreboard: return IsScoreboardOpen();
    case Page::ChatBox: return IsPageIDOpen(MP::kuSpamBoxPage);
    case Page::WaveComplete: return IsPageIDOpen(MP::GetWaveCompleteMenuID());
    default: return false;
    }
}

void ZT_Actor_HUDHandler_Neighbours::RequestPage(Page ePage, bool bFocus)
{
    using FE = ZT_FrontEnd_InGame;
    switch (ePage)
    {
    case Page::Scope: FE::RequestScopeScreen(bFocus); break;
    case Page::Binoculars: FE::RequestBinocularsScreen(bFocus); break;
    case Page::RadialMenu: FE::RequestRadialScreen(bFocus); break;
    case Page::HUD: FE::RequestHUDScreen(bFocus); break;
    case Page::CommonOverlay: FE::RequestOverlayCommonMenu(); break;
    case Page::ChatBox: ZT_FrontEnd_Multiplayer::RequestSpamBox(); break;
    case Page::WaveComplete: ZT_FrontEnd_Multiplayer::RequestWaveCompleteMenu(); break;
    // The scoreboard is requested by the player's input, never by the HUD.
    default: break;
    }
}

bool ZT_Actor_HUDHandler_Neighbours::ReleasePage(Page ePage, bool bImmediate)
{
    using namespace ZT_Actor_HUDHandler_Pages_Local;
    using FE = ZT_FrontEnd_InGame;
    using MP = ZT_FrontEnd_Multiplayer;
    switch (ePage)
    {
    case Page::Scope: return FE::ReleaseScopeScreen(bImmediate);
    case Page::Binoculars: return FE::ReleaseBinocularsScreen(bImmediate);
    case Page::RadialMenu: return FE::ReleaseRadialScreen(bImmediate);
    case Page::HUD: return FE::ReleaseHUDScreen(bImmediate, false);
    case Page::CommonOverlay: return FE::ReleaseOverlayCommonMenu(bImmediate);
    case Page::Scoreboard: MP::ReleaseScoreboardMenu(bImmediate); return IsPageIDGone(MP::kuScoreboardPage);
    case Page::ChatBox: MP::ReleaseSpamBox(bImmediate); return IsPageIDGone(MP::kuSpamBoxPage);
    case Page::WaveComplete: MP::ReleaseWaveCompleteMenu(bImmediate); return IsPageIDGone(MP::kuWaveCompletePage);
    default: return true;
    }
}

void ZT_Actor_HUDHandler_Neighbours::SetWaveCompleteRendering(bool bRender)
{
    unsigned int const uPage = ZT_FrontEnd_Multiplayer::GetWaveCompleteMenuID();
    if (Tolva_GUIMenu_Menu_Page* const pxPage = uPage ? Tolva_GUIMenu_System::GetMenuPageByID(uPage) : nullptr)
        pxPage->SetRenderingDisabledFlag(!bRender, true);
}
