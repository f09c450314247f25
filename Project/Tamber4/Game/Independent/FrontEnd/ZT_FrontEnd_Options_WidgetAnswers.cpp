// The options pages' widgets: found on the focused page (or the named page)
// by local name and widget type.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"

#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Slider.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace ZT_FrontEnd_Options_WidgetAnswers_Local
{
namespace
{
// Finds a widget by the hash of its local name and hands it back as T. The name alone doesn't
// settle the widget's class, so GetType is compared with T::kuType before the static_cast; an
// object of another type with that name gives null, just like a missing one.
template <class T>
T* FindOnPage(Tolva_GUIMenu_Menu_Page const* pxPage, unsigned int uLocalName)
{
    // A null page is accepted and gives null, so callers can pass a page lookup's result straight
    // in and test just the widget.
    Tolva_GUIMenu_Root* const pxObject = pxPage ? pxPage->FindContainerItemByLocalNameHash(uLocalName, true) : nullptr;
    return pxObject && pxObject->GetType() == T::kuType ? static_cast<T*>(pxObject) : nullptr;
}

// Asks for the focused menu on each call, so the same name can give another widget, or null, once
// the focus moves.
template <class T>
T* FindOnFocusedPage(unsigned int uLocalName)
{
    return FindOnPage<T>(Tolva_GUIMenu_System::GetFocusedMenu(), uLocalName);
}
} // namespace
} // namespace ZT_FrontEnd_Options_WidgetAnswers_Local

unsigned int ZT_FrontEnd_Options_Neighbours::GetSliderState(unsigned int uSlider) const
{
    using namespace ZT_FrontEnd_Options_WidgetAnswers_Local;
    Tolva_GUIMenu_Widget_Slider const* const pxSlider = FindOnFocusedPage<Tolva_GUIMenu_Widget_Slider>(uSlider);
    // A missing slider reads as state 0, the same answer as a slider whose state is 0.
    return pxSlider ? pxSlider->m_uState : 0;
}

bool ZT_FrontEnd_Options_Neighbours::UpdateListBox(unsigned int uList, float fTime)
{
    using namespace ZT_FrontEnd_Options_WidgetAnswers_Local;
    Tolva_GUIMenu_Widget_ListBox* const pxList = FindOnFocusedPage<Tolva_GUIMenu_Widget_ListBox>(uList);
    // False means the list isn't on the focused page; it says nothing about whether the update
    // changed anything.
    if (!pxList)
        return false;
    pxList->Update(fTime);
    return true;
}

int ZT_FrontEnd_Options_Neighbours::GetListBoxSelection(unsigned int uList) const
{
    using namespace ZT_FrontEnd_Options_WidgetAnswers_Local;
    Tolva_GUIMenu_Widget_ListBox const* const pxList = FindOnFocusedPage<Tolva_GUIMenu_Widget_ListBox>(uList);
    // -1 stands for a missing list.
    return pxList ? pxList->GetSelectedIndex() : -1;
}

void ZT_FrontEnd_Options_Neighbours::SelectAndFocusListBox(unsigned int uList, int iIndex)
{
    using namespace ZT_FrontEnd_Options_WidgetAnswers_Local;
    Tolva_GUIMenu_Widget_ListBox* const pxList = FindOnFocusedPage<Tolva_GUIMenu_Widget_ListBox>(uList);
    // Drops negative indices, among them the -1 that GetListBoxSelection gives for a missing list.
    // Without the test the cast would turn -1 into 4294967295.
    if (pxList && iIndex >= 0)
        pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(iIndex));
}

void ZT_FrontEnd_Options_Neighbours::LimitListBox(unsigned int uList, unsigned int uEntries)
{
    using namespace ZT_FrontEnd_Options_WidgetAnswers_Local;
    if (Tolva_GUIMenu_Widget_ListBox* const pxList = FindOnFocusedPage<Tolva_GUIMenu_Widget_ListBox>(uList))
        pxList->SetMaxAllowedEntries(uEntries);
}

// Works on the page named by uPage, so that page needn't have the focus.
bool ZT_FrontEnd_Options_Neighbours::SelectPageButton(unsigned int uPage, unsigned int uButton)
{
    using namespace ZT_FrontEnd_Options_WidgetAnswers_Local;
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(uPage);
    Tolva_GUIMenu_Widget_Button const* const pxButton = FindOnPage<Tolva_GUIMenu_Widget_Button>(pxPage, uButton);
    // A button that was found also proves pxPage non-null, because FindOnPage gives null for a
    // null page; the lines below rely on this.
    if (!pxButton)
        return false;
    pxPage->SelectWidget(pxButton->GetID());
    pxPage->SetStartupOverrideWidgetID(pxButton->GetID());
    return true;
}

// uWidget is handed on without checking that the message box page has such a widget; nothing
// happens if the page isn't found.
void ZT_FrontEnd_Options_Neighbours::SetMessageBoxStartUpWidget(unsigned int uWidget)
{
    if (Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GUIMenu_MessageBox_System::GetMessageBoxPageHash()))
        pxPage->SetStartupOverrideWidgetID(uWidget);
}
