// Tagging's default menu answers: the tag images copy the in-game pages'
// stored widgets, and the focus lines are limited by the capacity of the
// loaded focus list box.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

Tolva_GUIMenu_Root* ZT_Tagging_Neighbours::FindStoredWidget(unsigned int uPage, unsigned int uId)
{
    if (uPage >= GUIMENU_COUNT || uId >= STORED_WIDGET_COUNT)
        return nullptr;
    return ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(uId), static_cast<GUIMENU_ID>(uPage));
}

unsigned int ZT_Tagging_Neighbours::GetListBoxCapacity(unsigned int uWidget)
{
    auto const* const pxList = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(Tolva_GUIMenu_System::FindRootObjectByID(uWidget));
    return pxList ? pxList->GetMaxAllowedEntries() : 0u;
}
