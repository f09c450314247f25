// The HUD handler's default page requests: the HUD overlay is the in-game
// front end's; the other overlay pages are not built yet.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

void ZT_Actor_HUDHandler_Neighbours::RequestPage(Page ePage, bool bImmediate)
{
    if (ePage == Page::HUD)
        ZT_FrontEnd_InGame::RequestHUDScreen(bImmediate);
}

bool ZT_Actor_HUDHandler_Neighbours::ReleasePage(Page ePage, bool bImmediate)
{
    return ePage != Page::HUD || ZT_FrontEnd_InGame::ReleaseHUDScreen(bImmediate, false);
}
