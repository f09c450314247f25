// The lobby page's answers to the rest of the game: whether an invitation
// waits for the lobby, and the size of its player list.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

bool ZT_FrontEnd_Lobby2::IsRequested()
{
    return Tolva_Lobby_System::IsInvitationPending() || Tolva_NetLinkManager::IsInvitationPending();
}

void ZT_FrontEnd_Lobby2::LimitPlayerListSize(unsigned int uCount)
{
    constexpr unsigned int kuListBoxType = 2010;
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(kuPlayerListPage);
    Tolva_GUIMenu_Root* const pxWidget = pxPage ? pxPage->FindWidget(kuPlayerListBox) : nullptr;
    if (pxWidget && pxWidget->GetType() == kuListBoxType)
        static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget)->SetMaxAllowedEntries(uCount);
}
