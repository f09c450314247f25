// The service record pages' widget answers: the menu system's loaded grids,
// list boxes and drop-downs of the pages' identifiers (selections, list-box
// resets, the statistics list's scroll), used only when found and of their
// type.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_DropDown.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace ZT_FrontEnd_ServiceRecord_WidgetAnswers_Local
{
namespace
{
// A downcast checked by the object's type number; null or another type gives null. The comparison
// is exact, so a class derived from T that reports a number of its own is not accepted. The
// static_cast relies on each type number belonging to one class.
template <class T>
T* Typed(Tolva_GUIMenu_Root* pxObject)
{
    return pxObject && pxObject->GetType() == T::kuType ? static_cast<T*>(pxObject) : nullptr;
}
} // namespace
} // namespace ZT_FrontEnd_ServiceRecord_WidgetAnswers_Local

// Returning true means that a widget of a known type was found, not that something is selected in
// it: its index is passed on unchecked.
bool ZT_FrontEnd_ServiceRecord_Neighbours::GetWidgetSelection(unsigned int uWidget, int& riSelection) const
{
    using namespace ZT_FrontEnd_ServiceRecord_WidgetAnswers_Local;
    Tolva_GUIMenu_Root* const pxWidget = Tolva_GUIMenu_System::FindWidgetObjectByID(uWidget);
    // Set before the type tests, so the caller has a defined value on the false path too.
    riSelection = -1;
    if (Tolva_GUIMenu_Widget_Grid const* const pxGrid = Typed<Tolva_GUIMenu_Widget_Grid>(pxWidget))
        riSelection = pxGrid->GetSelectionIndex();
    else if (Tolva_GUIMenu_Widget_ListBox const* const pxList = Typed<Tolva_GUIMenu_Widget_ListBox>(pxWidget))
        riSelection = pxList->GetSelectedIndex();
    else if (Tolva_GUIMenu_Widget_DropDown const* const pxDropDown = Typed<Tolva_GUIMenu_Widget_DropDown>(pxWidget))
        riSelection = pxDropDown->GetHeldIndex();
    else
        return false;
    return true;
}

// A drop-down can be read with GetWidgetSelection but matches neither branch here, so its held
// index stays as it is.
void ZT_FrontEnd_ServiceRecord_Neighbours::SetWidgetSelection(unsigned int uWidget, int iSelection)
{
    using namespace ZT_FrontEnd_ServiceRecord_WidgetAnswers_Local;
    Tolva_GUIMenu_Root* const pxWidget = Tolva_GUIMenu_System::FindWidgetObjectByID(uWidget);
    if (Tolva_GUIMenu_Widget_Grid* const pxGrid = Typed<Tolva_GUIMenu_Widget_Grid>(pxWidget))
        pxGrid->SetSelectionIndex(iSelection);
    else if (Tolva_GUIMenu_Widget_ListBox* const pxList = Typed<Tolva_GUIMenu_Widget_ListBox>(pxWidget))
        pxList->SetSelectedIndex(iSelection, false);
}

void ZT_FrontEnd_ServiceRecord_Neighbours::ResetListBox(unsigned int uPage, unsigned int uWidget, unsigned int uMaxEntries)
{
    using namespace ZT_FrontEnd_ServiceRecord_WidgetAnswers_Local;
    // Page 0 is the signal to search all loaded widgets, so it cannot name a page.
    Tolva_GUIMenu_Root* const pxObject = uPage ? Tolva_GUIMenu_System::FindRootObjectOnMenuPage(uPage, uWidget)
                                               : Tolva_GUIMenu_System::FindWidgetObjectByID(uWidget);
    Tolva_GUIMenu_Widget_ListBox* const pxList = Typed<Tolva_GUIMenu_Widget_ListBox>(pxObject);
    if (!pxList)
        return;
    pxList->SetSelectedIndexAndFocus(0);
    // With ~0u no call is made, so a limit set earlier stays in force. A value of 0 is passed on
    // as a real limit.
    if (uMaxEntries != ~0u)
        pxList->SetMaxAllowedEntries(uMaxEntries);
}

// Both outputs are written even when no list box is found, so they can be used without testing the
// result.
bool ZT_FrontEnd_ServiceRecord_Neighbours::GetListScroll(unsigned int uWidget, float& rfOffset, float& rfMaxOffset) const
{
    using namespace ZT_FrontEnd_ServiceRecord_WidgetAnswers_Local;
    Tolva_GUIMenu_Widget_ListBox const* const pxList =
        Typed<Tolva_GUIMenu_Widget_ListBox>(Tolva_GUIMenu_System::FindWidgetObjectByID(uWidget));
    rfOffset = pxList ? pxList->GetScrollOffset() : 0.0f;
    // A list whose entries all fit has nothing to scroll: its largest
    // offset is 0, not below.
    float const fMax = pxList ? pxList->CalculateMaxDisplayListOffset() : 0.0f;
    // A calculated maximum of -40 is reported as 0, one of 120 as 120.
    rfMaxOffset = fMax > 0.0f ? fMax : 0.0f;
    return pxList != nullptr;
}

// The offset is passed on as given. A caller that wants it in range limits it to 0 and the maximum
// from GetListScroll first.
void ZT_FrontEnd_ServiceRecord_Neighbours::SetListScroll(unsigned int uWidget, float fOffset, bool bDisplayedToo)
{
    using namespace ZT_FrontEnd_ServiceRecord_WidgetAnswers_Local;
    if (Tolva_GUIMenu_Widget_ListBox* const pxList = Typed<Tolva_GUIMenu_Widget_ListBox>(Tolva_GUIMenu_System::FindWidgetObjectByID(uWidget)))
        pxList->SetScrollOffset(fOffset, bDisplayedToo);
}
