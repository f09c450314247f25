// Test support: menu pages joined to the menu system as their opening and
// closing finish: active once initialised, inactive once closed, still while
// deferred. Installed for the object's lifetime.
#pragma once

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace tolva_guimenu_test
{
struct JoinedPages : Tolva_GUIMenu_Page_Neighbours
{
    JoinedPages() { Install(this); }
    ~JoinedPages() override { Install(nullptr); }
    bool NotifyPage(Tolva_GUIMenu_Menu_Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify) override
    {
        bool const bHandled = rxPage.Whisper(&rxNotify);
        if (rxNotify.GetType() == Tolva_Message_GUIMenu_Notify::kuInit)
            Tolva_GUIMenu_System::SetMenuPageActiveByID(rxPage.GetPageID(), true);
        return bHandled;
    }
    void UpdatePage(Tolva_GUIMenu_Menu_Page& rxPage, float fDeltaTime) override
    {
        rxPage.Update(fDeltaTime);
        if (rxPage.GetState() == Tolva_GUIMenu_Menu_Page::kuStateClosed)
            Tolva_GUIMenu_System::SetMenuPageActiveByID(rxPage.GetPageID(), false);
    }
    bool IsPageDeferred(unsigned int uPageHash) const override
    {
        return Tolva_GUIMenu_System::IsMenuPageDefered(Tolva_GUIMenu_System::GetMenuPageByID(uPageHash));
    }
};
} // namespace tolva_guimenu_test
