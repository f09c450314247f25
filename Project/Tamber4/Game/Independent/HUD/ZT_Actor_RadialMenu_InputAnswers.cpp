// What the input handler and the equipment's input adapter ask of the radial
// menu: the live HUD handler's menu answers. The item input also reaches the
// live handler's objective tracker.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"

namespace ZT_Actor_RadialMenu_InputAnswers_Local
{
namespace
{
// The menu is part of the live HUD handler, so the pointer is good only as long as that handler
// lives. It is fetched per call, and is null while no handler is live.
ZT_Actor_RadialMenuHandler* LiveRadialMenu()
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler ? &pxHandler->GetParts().GetRadialMenuHandler() : nullptr;
}
} // namespace
} // namespace ZT_Actor_RadialMenu_InputAnswers_Local

bool ZT_Actor_InputHandler_Neighbours::IsRadialMenuOpen() { return ZT_Actor_RadialMenuHandler::IsOpen(); }

// Close runs only on a menu that is open, so a call with the menu already shut does nothing.
void ZT_Actor_InputHandler_Neighbours::CloseRadialMenu()
{
    if (ZT_Actor_RadialMenuHandler* const pxMenu = ZT_Actor_RadialMenu_InputAnswers_Local::LiveRadialMenu())
        if (ZT_Actor_RadialMenuHandler::IsOpen())
            pxMenu->Close();
}

// The menu sees the input before the objectives do. Its handler is static and runs even with no
// live HUD handler; the objectives step needs one.
void ZT_Actor_InputHandler_Neighbours::HandleItemInput(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput)
{
    ZT_Actor_HUDHandlerParts::HandleRadialMenuInput(rxActor, rxInput);
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        pxHandler->HandleObjectivesInput();
}

// Gives the same answer whatever argument is passed. It asks whether the menu blocks input, a
// separate question from IsRadialMenuOpen.
bool ZT_Equipment_InputNeighbours::RadialMenuBlocksInput(unsigned int) const { return ZT_Actor_HUDHandler::IsRadialMenuBlockingInput(); }

// Only the category matters; the first argument is ignored. 0 stands for no item when no HUD
// handler is live.
unsigned int ZT_Equipment_InputNeighbours::RadialMenuItem(unsigned int, unsigned int uCategory) const
{
    ZT_Actor_RadialMenuHandler const* const pxMenu = ZT_Actor_RadialMenu_InputAnswers_Local::LiveRadialMenu();
    return pxMenu ? pxMenu->FindOffHandItemIDFromCategory(uCategory) : 0;
}
