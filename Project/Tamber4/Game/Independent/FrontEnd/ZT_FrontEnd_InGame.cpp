#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_WeaponUpgradeInfoHandler.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Map.h"

#include <cstdint>

namespace
{
// Stored widgets by (page, widget).
// A stored widget and, when it is an element, the element.
struct StoredWidget
{
    Tolva_GUIMenu_Root* pxWidget = nullptr;
    Tolva_GUIMenu_Element_Base* pxElement = nullptr;
};

Tolva_Collection_Map<uint64_t, StoredWidget>& Widgets()
{
    static Tolva_Collection_Map<uint64_t, StoredWidget> s_xWidgets;
    return s_xWidgets;
}

uint64_t Key(STORED_WIDGETS eWidget, GUIMENU_ID ePage)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(ePage)) << 32) | static_cast<uint32_t>(eWidget);
}
} // namespace

void ZT_FrontEnd_InGame::AddCommands()
{
    ZT_HUD_Manager::AddCmdsAndVars();
    ZT_Actor_HUDHandlerParts::AddCmdsAndVars();
    ZT_Actor_HUDHandler::AddConsoleCmds();
    ZT_Actor_WeaponUpgradeInfoHandler::AddConsoleCmds();
}

void ZT_FrontEnd_InGame::AddVariables() { ZT_Actor_HUDHandler::AddConsoleVars(); }

void ZT_FrontEnd_InGame::RequestHUDScreen(bool)
{
    Request(PAGE_HUD);
    static unsigned int const s_uHUDPage = Tolva_GetHashID("HUDSample");
    if (Tolva_GUIMenu_System::GetMenuPageByID(s_uHUDPage) && !Tolva_GUIMenu_System::IsMenuPageOpenByID(s_uHUDPage))
        Tolva_GUIMenu_System::OpenMenuPage(s_uHUDPage, false, false);
}

bool ZT_FrontEnd_InGame::ReleaseHUDScreen(bool bImmediate, bool)
{
    static unsigned int const s_uHUDPage = Tolva_GetHashID("HUDSample");
    if (Tolva_GUIMenu_System::IsMenuPageOpenByID(s_uHUDPage))
        Tolva_GUIMenu_System::CloseMenuPage(s_uHUDPage, bImmediate);
    return Release(PAGE_HUD, bImmediate);
}

void ZT_FrontEnd_InGame::RemoveCommandsAndVariables() { ZT_HUD_Manager::RemoveCmdsAndVars(); }

Tolva_GUIMenu_Element_Base* ZT_FrontEnd_InGame::GetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, bool, bool, bool)
{
    StoredWidget const* pxStored = Widgets().Find(Key(eWidget, ePage));
    return pxStored ? pxStored->pxElement : nullptr;
}

Tolva_GUIMenu_Root* ZT_FrontEnd_InGame::GetGUIMenuWidget(STORED_WIDGETS eWidget, GUIMENU_ID ePage)
{
    StoredWidget const* pxStored = Widgets().Find(Key(eWidget, ePage));
    return pxStored ? pxStored->pxWidget : nullptr;
}

void ZT_FrontEnd_InGame::SetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, Tolva_GUIMenu_Element_Base* pxElement)
{
    uint64_t const uKey = Key(eWidget, ePage);
    Widgets().Remove(uKey);
    if (pxElement)
        Widgets().Insert(uKey, StoredWidget{pxElement, pxElement});
}

void ZT_FrontEnd_InGame::SetGUIMenuWidget(STORED_WIDGETS eWidget, GUIMENU_ID ePage, Tolva_GUIMenu_Root* pxWidget)
{
    uint64_t const uKey = Key(eWidget, ePage);
    Widgets().Remove(uKey);
    if (pxWidget)
        Widgets().Insert(uKey, StoredWidget{pxWidget, dynamic_cast<Tolva_GUIMenu_Element_Base*>(pxWidget)});
}

void ZT_FrontEnd_InGame::Test_Reset()
{
    for (bool& rbOpen : s_abOpen)
        rbOpen = false;
    s_axOverlayCalls.clear();
    Widgets().Clear();
}
