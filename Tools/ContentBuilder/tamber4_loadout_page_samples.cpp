/*
 * Adds three list boxes to a loadout page and later checks them on the loaded page. Both steps
 * walk the same table, so a row changed there is built and checked alike. A list is tied to its
 * command through the id of its row text: AddList registers the population command under that id,
 * and Check looks it up by the same id.
 */
#include "Tools/ContentBuilder/tamber4_loadout_page_samples.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tamber4_LoadoutPageSamples
{
namespace
{
constexpr float kfRowHeight = 30.0f;

// One list: its id, its row text's id, its population command, its rows and
// where it sits on the 1280 x 720 page (clear of the page's two buttons,
// which take x 440 to 840, y 420 to 620).
struct LoadoutPageList
{
    unsigned int uID;
    unsigned int uRowText;
    char const* szPopulation;
    unsigned int uRows;
    float fLeft;
    float fTop;
    float fWidth;
};

// A list's height follows from its rows: 9 rows of 30 from y 260 end at 530, 12 end at 620, and
// the middle list's 4 end at 380, above the buttons at 420. A sixth row there would reach 440 and
// overlap them.
constexpr LoadoutPageList kaxLoadoutPageLists[] = {
    {Tolva_GetHashID("LoadoutSlots"), Tolva_GetHashID("LoadoutSlotName"), kszSlotsPopulation, 9, 40.0f, 260.0f, 360.0f},
    {Tolva_GetHashID("LoadoutItems"), Tolva_GetHashID("LoadoutItemName"), kszItemsPopulation, 12, 880.0f, 260.0f, 360.0f},
    {ZT_FrontEnd_Loadout::kuPresetListBox, Tolva_GetHashID("LoadoutPresetNumber"), kszPresetsPopulation, 4, 440.0f, 260.0f, 400.0f},
};

void AddList(Tolva_GUIMenu_Menu_Page& rxPage, LoadoutPageList const& rxRow)
{
    auto* const pxList = new Tolva_GUIMenu_Widget_ListBox();
    pxList->SetID(rxRow.uID);
    float const fHeight = kfRowHeight * static_cast<float>(rxRow.uRows);
    pxList->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(rxRow.fLeft, rxRow.fTop, rxRow.fLeft + rxRow.fWidth, rxRow.fTop + fHeight));
    pxList->SetMaxAllowedEntries(rxRow.uRows);
    pxList->m_uListFlags = Tolva_GUIMenu_Widget_ListBox::kuFlagRepopulate;
    // The template stands for one row, so its bounds start at 0, 0 within the list and not at the
    // list's place on the page.
    Tolva_GUIMenu_Widget_ListBoxEntry* const pxEntry = pxList->GetTemplate(0);
    pxEntry->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, rxRow.fWidth, kfRowHeight));
    auto* const pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(rxRow.uRowText);
    pxText->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, rxRow.fWidth, kfRowHeight));
    pxEntry->AddToThisContainer(pxText);
    pxList->AddFunctions(rxRow.uRowText).xPopulation.SetName(rxRow.szPopulation);
    rxPage.AddToThisContainer(pxList);
}
} // namespace

void DressLoadoutPage(Tolva_GUIMenu_Menu_Page& rxPage)
{
    for (LoadoutPageList const& rxRow : kaxLoadoutPageLists)
        AddList(rxPage, rxRow);
}

// A null page counts as a failure for all three lists, since each lookup then yields null.
int Check(Tolva_GUIMenu_Menu_Page const* pxPage)
{
    int iFailures = 0;
    for (LoadoutPageList const& rxRow : kaxLoadoutPageLists)
    {
        // The cast gives null for an object of another type under this id, so it fails just as a
        // missing list does.
        auto const* const pxList =
            dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(pxPage ? pxPage->FindContainerObject(rxRow.uID) : nullptr);
        Tolva_GUIMenu_Widget_ListBox::ItemFunctions const* const pxFunctions =
            pxList ? pxList->GetFunctionsForItem(rxRow.uRowText) : nullptr;
        if (pxList && pxList->GetMaxAllowedEntries() == rxRow.uRows && pxFunctions &&
            pxFunctions->xPopulation.m_uNameHash == Tolva_GetHashID(rxRow.szPopulation))
            continue;
        Tolva_CommandConsole::Printf("content check: the loadout page's list 0x%08X DOES NOT run %s", rxRow.uID, rxRow.szPopulation);
        ++iFailures;
    }
    return iFailures;
}
} // namespace Tamber4_LoadoutPageSamples
