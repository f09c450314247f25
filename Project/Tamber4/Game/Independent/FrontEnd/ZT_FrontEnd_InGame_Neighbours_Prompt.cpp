// The in-game pages' confirm prompt: the game's shared confirm box.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"

#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"

bool ZT_FrontEnd_InGame_Neighbours::IsConfirmPromptOpen() const { return ZT_GUIMenu_MessageBox_Confirm::Get().IsOpen(); }

// The result is read back from the box after the request. False does not mean the action was
// dropped, because it may already have run, so callers must not run it again themselves.
bool ZT_FrontEnd_InGame_Neighbours::OpenConfirmPrompt(void (*pfnOnConfirm)(), unsigned int uFlags, unsigned int uTextHash)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    rxBox.OpenConfirmExecute(pfnOnConfirm, nullptr, uFlags, false, uTextHash);
    return rxBox.IsOpen();
}
