#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Map.h"

#include <cstdint>

namespace
{
// Stored widgets by (page, widget).
Tolva_Collection_Map<uint64_t, Tolva_GUIMenu_Element_Base*>& Widgets()
{
    static Tolva_Collection_Map<uint64_t, Tolva_GUIMenu_Element_Base*> s_xWidgets;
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
}

void ZT_FrontEnd_InGame::RemoveCommandsAndVariables() { ZT_HUD_Manager::RemoveCmdsAndVars(); }

Tolva_GUIMenu_Element_Base* ZT_FrontEnd_InGame::GetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, bool, bool, bool)
{
    Tolva_GUIMenu_Element_Base* const* ppxElement = Widgets().Find(Key(eWidget, ePage));
    return ppxElement ? *ppxElement : nullptr;
}

void ZT_FrontEnd_InGame::SetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, Tolva_GUIMenu_Element_Base* pxElement)
{
    uint64_t const uKey = Key(eWidget, ePage);
    Widgets().Remove(uKey);
    if (pxElement)
        Widgets().Insert(uKey, pxElement);
}

void ZT_FrontEnd_InGame::Test_Reset()
{
    for (bool& rbOpen : s_abOpen)
        rbOpen = false;
    s_axOverlayCalls.clear();
    Widgets().Clear();
}
