// The loadout page's widget answers: the menu system's loaded preset list
// box and the presets' page buttons, used only when found and of their type,
// and the pages the item change opens and closes.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

bool ZT_FrontEnd_Loadout_Neighbours::SelectPresetInListBox(unsigned int uPreset)
{
    Tolva_GUIMenu_Root* const pxWidget = Tolva_GUIMenu_System::FindWidgetObjectByID(ZT_FrontEnd_Loadout::kuPresetListBox);
    if (!pxWidget || pxWidget->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        return false;
    static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget)->SetSelectedIndex(static_cast<int>(uPreset), true);
    return true;
}

bool ZT_FrontEnd_Loadout_Neighbours::SelectPageButton(unsigned int uPage, unsigned int uButton)
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
    Tolva_GUIMenu_Root* const pxButton = pxPage ? pxPage->FindContainerItemByLocalNameHash(uButton, true) : nullptr;
    if (!pxButton || pxButton->GetType() != Tolva_GUIMenu_Widget_Button::kuType)
        return false;
    pxPage->SelectWidget(pxButton->GetID());
    pxPage->SetStartupOverrideWidgetID(pxButton->GetID());
    return true;
}

bool ZT_FrontEnd_Loadout_Neighbours::OpenMenuPage(unsigned int uPage) { return Tolva_GUIMenu_System::OpenMenuPage(uPage, true, true); }

void ZT_FrontEnd_Loadout_Neighbours::CloseMenuPage(unsigned int uPage) { Tolva_GUIMenu_System::CloseMenuPage(uPage, false); }
