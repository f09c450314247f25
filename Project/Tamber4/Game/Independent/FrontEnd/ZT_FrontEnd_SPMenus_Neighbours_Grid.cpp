// The character-select page's skin grid, from the menu system.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace ZT_FrontEnd_SPMenus_Neighbours_GridLocal
{
namespace
{
constexpr unsigned int kuCharacterSelectPage = 0x7E42026Cu;
constexpr unsigned int kuSkinGrid = 0xC056EDF5u;

// Looks the grid up afresh on each call and caches no pointer, so callers needn't track the page's
// lifetime. Null covers a missing page, a missing widget and a widget of another type.
Tolva_GUIMenu_Widget_Grid* FindSkinGrid()
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(kuCharacterSelectPage);
    Tolva_GUIMenu_Root* const pxWidget = pxPage ? pxPage->FindWidget(kuSkinGrid) : nullptr;
    // The type test is what makes the static_cast valid: another kind of widget under this hash
    // gives null.
    return pxWidget && pxWidget->GetType() == Tolva_GUIMenu_Widget_Grid::kuType ? static_cast<Tolva_GUIMenu_Widget_Grid*>(pxWidget) : nullptr;
}
} // namespace
} // namespace ZT_FrontEnd_SPMenus_Neighbours_GridLocal

// On false, riIndex keeps the caller's value.
bool ZT_FrontEnd_SPMenus_Neighbours::GetSkinGridSelection(int& riIndex) const
{
    Tolva_GUIMenu_Widget_Grid const* const pxGrid = ZT_FrontEnd_SPMenus_Neighbours_GridLocal::FindSkinGrid();
    if (!pxGrid)
        return false;
    riIndex = pxGrid->GetSelectionIndex();
    return true;
}

// Does nothing without the grid; the index isn't range-checked here.
void ZT_FrontEnd_SPMenus_Neighbours::SetSkinGridSelection(int iIndex)
{
    if (Tolva_GUIMenu_Widget_Grid* const pxGrid = ZT_FrontEnd_SPMenus_Neighbours_GridLocal::FindSkinGrid())
        pxGrid->SetSelectionIndex(iIndex);
}
