// The scoreboard's list-box sizing: the menu system's loaded widget of the
// identifier, when it is a list box.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

void ZT_Multiplayer_Neighbours::SetListBoxMaxEntries(unsigned int uWidget, unsigned int uEntries)
{
    Tolva_GUIMenu_Root* const pxWidget = Tolva_GUIMenu_System::FindWidgetObjectByID(uWidget);
    if (!pxWidget || pxWidget->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        return;
    static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget)->SetMaxAllowedEntries(uEntries);
}
