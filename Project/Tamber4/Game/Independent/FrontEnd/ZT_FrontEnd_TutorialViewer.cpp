/*
 * Sorts the tutorial blueprints into one ordered list per category and serves them to the browser
 * and viewer pages through console commands. OnInit builds the lists, a category change refreshes
 * the count and resets the index, and Viewer.OnInit turns the selection, or a tutorial requested
 * in game, into the viewed blueprint ID. The text and image commands then read their parameters
 * from that blueprint. The pages and this code share state through statics, four of which are also
 * registered as console variables. An ID of 0 stands for no tutorial throughout.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TutorialViewer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_FrontEnd_TutorialViewer_Local
{
namespace
{
using Viewer = ZT_FrontEnd_TutorialViewer;

ZT_FrontEnd_ServiceRecord_Neighbours& TutorialWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// Gives null for an ID of 0 without a lookup, so callers can pass an unset ID and need to test
// just the result.
Tolva_Blueprint const* Tutorial(unsigned int uBlueprint)
{
    return uBlueprint ? Tolva_Blueprint_System::GetBlueprintByHashID(Viewer::kuTutorialType, uBlueprint) : nullptr;
}

// Returns bHelp so that a command can print its help and leave in one test; the text may be null,
// in which case nothing is printed.
bool TutorialHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// A text parameter of a tutorial printed from its text page; false when missing.
bool PrintTutorialText(unsigned int uBlueprint, unsigned int uParameter)
{
    // A missing blueprint or parameter turns into 0 at each step and ends as a null text, so a
    // single test at the end covers them all.
    Tolva_Blueprint const* const pxBlueprint = Tutorial(uBlueprint);
    unsigned int const uPage = pxBlueprint ? pxBlueprint->GetParameterAsHash(Viewer::kuTextPageHash, 0) : 0u;
    unsigned int const uText = pxBlueprint ? pxBlueprint->GetParameterAsHash(uParameter, 0) : 0u;
    wchar_t const* const wszText = uText ? TutorialWorld().GetText(uPage, uText) : nullptr;
    if (!wszText)
        return false;
    // The text goes in as an argument, not as the format, so a percent sign in a translated string
    // is printed as it is.
    Tolva_CommandConsole::Printf(L"%ls", wszText);
    return true;
}

// False when the blueprint is missing; otherwise the result is whatever ShowTile reports for the
// tile hash, which is 0 when the parameter is absent.
bool ShowTutorialImage(unsigned int uBlueprint, unsigned int uParameter)
{
    Tolva_Blueprint const* const pxBlueprint = Tutorial(uBlueprint);
    return pxBlueprint && TutorialWorld().ShowTile(pxBlueprint->GetParameterAsHash(uParameter, 0));
}

// The first tutorial of the selected category; 0 when there is none.
unsigned int FirstOfSelected(unsigned int uCategory)
{
    Viewer::TutorialList const* const pxList = Viewer::GetList(uCategory);
    return pxList && !pxList->empty() ? pxList->front().m_uBlueprint : 0u;
}
} // namespace
} // namespace ZT_FrontEnd_TutorialViewer_Local

// Null both when the lists are not built and when the category is out of range, so callers can
// pass a console-set index unchecked. An empty category still gives a valid, empty list.
ZT_FrontEnd_TutorialViewer::TutorialList const* ZT_FrontEnd_TutorialViewer::GetList(unsigned int uCategory)
{
    return s_pxTutorialLists && uCategory < kuNumCategories ? &s_pxTutorialLists[uCategory] : nullptr;
}

// Replaces any earlier lists, so pointers obtained from GetList before this call must not be kept.
void ZT_FrontEnd_TutorialViewer::InitialiseFromBlueprints()
{
    s_pxTutorialLists = std::make_unique<TutorialList[]>(kuNumCategories);
    // The reservation only avoids regrowth during the inserts; a category may hold more entries
    // than this.
    for (unsigned int u = 0; u < kuNumCategories; ++u)
        s_pxTutorialLists[u].reserve(kuReservedPerCategory);
    unsigned int const uCount = Tolva_Blueprint_System::GetNumBlueprintsInType(kuTutorialType);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByIndex(kuTutorialType, u);
        // A blueprint must pass the first ancestry test and fail the second, which differs only in
        // its last argument. Both tests are needed to decide what is listed.
        if (!pxBlueprint || !pxBlueprint->IsChildOf(kuTutorialType, kuBaseBlueprint, false) ||
            pxBlueprint->IsChildOf(kuTutorialType, kuBaseBlueprint, true))
            continue;
        int const iCategory = pxBlueprint->GetParameterAsInt(kuCategoryHash, static_cast<int>(kuNoCategory));
        // The value is checked while still signed, so a negative category is dropped instead of
        // wrapping to a large index.
        if (iCategory < 0 || iCategory >= static_cast<int>(kuNumCategories))
            continue;
        TutorialList& rxList = s_pxTutorialLists[static_cast<unsigned int>(iCategory)];
        TutorialViewerData const xData{pxBlueprint->GetHashID(), pxBlueprint->GetParameterAsUInt(kuOrderHash, 0)};
        // Keeps the list sorted by order as it grows. lower_bound finds the first entry that is
        // not smaller, so a new entry goes in front of its equals: orders 10, 20 and 10 read in
        // turn give third, first, second. A tutorial without an order counts as 0 and lands at the
        // front.
        auto const it = std::lower_bound(rxList.begin(), rxList.end(), xData.m_uOrder,
                                         [](TutorialViewerData const& rx, unsigned int uOrder) { return rx.m_uOrder < uOrder; });
        rxList.insert(it, xData);
    }
}

// Chooses what the viewer shows, in falling priority: the browser's selection, the instant
// tutorial, then the one the user asked for. When none applies, the viewed ID keeps its earlier
// value.
void ZT_FrontEnd_TutorialViewer::ViewerOnInit()
{
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_TutorialViewer_Local::TutorialWorld();
    TutorialList const* const pxList = GetList(s_uTutorialCategoryIndex);
    // A valid selection wins even when an in-game request is pending, and that request is then
    // left uncleared. The in-game branches are reached when the lists are not built or the index
    // is past the end.
    if (pxList && s_uTutorialIndex < pxList->size())
    {
        s_uTutorialViewerBPID = (*pxList)[s_uTutorialIndex].m_uBlueprint;
        s_bGoneToViewerFromInGame = false;
    }
    else if (unsigned int const uInstant = rxWorld.GetInstantTutorial())
    {
        // In-game requests carry the ID of a notification, not of a tutorial, so it is converted
        // first. The request is then cleared so that the next opening does not show it again.
        s_uTutorialViewerBPID = ConvertNotificationBPToViewerBP(uInstant);
        rxWorld.ClearInstantTutorial();
        s_bGoneToViewerFromInGame = true;
    }
    else if (unsigned int const uRequested = rxWorld.GetUserRequestedTutorial())
    {
        s_uTutorialViewerBPID = ConvertNotificationBPToViewerBP(uRequested);
        rxWorld.JumpedToUserRequestedTutorial();
        s_bGoneToViewerFromInGame = true;
    }
    Tolva_Blueprint const* const pxViewed = ZT_FrontEnd_TutorialViewer_Local::Tutorial(s_uTutorialViewerBPID);
    int const iLayout = pxViewed ? pxViewed->GetParameterAsInt(kuLayoutTypeHash, 1) : 1;
    // Layouts run from 0 to 3 and anything else falls back to 1: a parameter of 4 or -1 gives 1,
    // while 0 stays 0. A missing blueprint also gives 1.
    s_uTutorialViewerLayoutType = iLayout >= 0 && iLayout <= 3 ? static_cast<unsigned int>(iLayout) : 1u;
}

// Must run after the category index has been changed, since it reads the new index to work out the
// count.
void ZT_FrontEnd_TutorialViewer::OnCategoryChanged()
{
    if (!s_pxTutorialLists)
        return;
    TutorialList const* const pxList = GetList(s_uTutorialCategoryIndex);
    s_uNumTutorialsInCurrentCategory = pxList ? static_cast<unsigned int>(pxList->size()) : 0u;
    // An index from a longer category could lie past the end of the new one: index 7 kept for a
    // list of 3 would make ViewerOnInit skip the selection.
    s_uTutorialIndex = 0;
    ZT_FrontEnd_TutorialViewer_Local::TutorialWorld().ResetListBox(kuBrowserPage, kuTutorialListBox, ~0u);
}

// Follows the notification's link to its tutorial. Gives 0 when the notification or its link is
// missing, which the viewer treats as no tutorial.
unsigned int ZT_FrontEnd_TutorialViewer::ConvertNotificationBPToViewerBP(unsigned int uNotification)
{
    Tolva_Blueprint const* const pxNotification = Tolva_Blueprint_System::GetBlueprintByHashID(kuHUDType, uNotification);
    return pxNotification ? pxNotification->GetParameterAsHash(kuNotificationTutorialHash, 0) : 0u;
}

void ZT_FrontEnd_TutorialViewer::PrintViewedText(unsigned int uParameter)
{
    ZT_FrontEnd_TutorialViewer_Local::PrintTutorialText(s_uTutorialViewerBPID, uParameter);
}

bool ZT_FrontEnd_TutorialViewer::ShowViewedImage(unsigned int uParameter)
{
    return ZT_FrontEnd_TutorialViewer_Local::ShowTutorialImage(s_uTutorialViewerBPID, uParameter);
}

// The command handlers. As a nested type it can reach the viewer's private members. When bHelp is
// set, a handler returns true without doing its work; the comma expressions run the work and then
// yield true.
struct ZT_FrontEnd_TutorialViewer::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
        {
            InitialiseFromBlueprints();
            s_uTutorialCategoryIndex = 0;
        }
        return true;
    }
    static bool ViewerInit(bool bHelp) { return bHelp || (ViewerOnInit(), true); }
    static bool OnBack(bool bHelp) { return bHelp || (FreeLists(), true); }
    // Clears the viewed ID, so later text commands find no blueprint and print nothing.
    static bool ViewerDeInit(bool bHelp) { return bHelp || (s_uTutorialViewerBPID = 0, true); }
    static bool CategoryChanged(bool bHelp)
    {
        return ZT_FrontEnd_TutorialViewer_Local::TutorialHelp(bHelp, "Updates the relevant data when the selected tutorial category changes") ||
               (OnCategoryChanged(), true);
    }
    static bool Title(bool bHelp) { return bHelp || (PrintViewedText(kuTitleHash), true); }
    static bool Image1Text(bool bHelp) { return bHelp || (PrintViewedText(kuImage1TextHash), true); }
    static bool Image2Text(bool bHelp) { return bHelp || (PrintViewedText(kuImage2TextHash), true); }
    static bool Additional1(bool bHelp) { return bHelp || (PrintViewedText(kuAdditionalText1Hash), true); }
    static bool Additional2(bool bHelp) { return bHelp || (PrintViewedText(kuAdditionalText2Hash), true); }
    // Unlike the text commands, which report true even when nothing was printed, the image
    // commands pass on whether the image was shown.
    static bool Image1(bool bHelp) { return bHelp || ShowViewedImage(kuImage1Hash); }
    static bool Image2(bool bHelp) { return bHelp || ShowViewedImage(kuImage2Hash); }
    static bool DoubleImage(bool bHelp)
    {
        if (!bHelp)
        {
            Tolva_Blueprint const* const pxViewed = ZT_FrontEnd_TutorialViewer_Local::Tutorial(s_uTutorialViewerBPID);
            // Prints 0 when nothing is viewed, so the page gets a number in either case.
            Tolva_CommandConsole::Printf("%d", pxViewed && pxViewed->GetParameterAsBool(kuDoubleImageHash, false) ? 1 : 0);
        }
        return true;
    }
    static bool CategoryName(unsigned int uCategory, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_TutorialViewer_Local::TutorialHelp(bHelp || bNoArgument, "This function populates the tutorial category listbox"))
            return true;
        // Category names are stored on the tutorials themselves, so the first entry in the list
        // supplies the name for the whole category. An empty category has no source for one and
        // returns false.
        unsigned int const uFirst = ZT_FrontEnd_TutorialViewer_Local::FirstOfSelected(uCategory);
        return uFirst && (ZT_FrontEnd_TutorialViewer_Local::PrintTutorialText(uFirst, kuCategoryNameHash), true);
    }
    static bool TutorialName(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_TutorialViewer_Local::TutorialHelp(bHelp || bNoArgument, "Populates the tutorials of a certain category for the grid"))
            return true;
        TutorialList const* const pxList = GetList(s_uTutorialCategoryIndex);
        // False for an index past the end; with three tutorials, 0 to 2 print a title and 3 fails.
        if (!pxList || uIndex >= pxList->size())
            return false;
        ZT_FrontEnd_TutorialViewer_Local::PrintTutorialText((*pxList)[uIndex].m_uBlueprint, kuTitleHash);
        return true;
    }
    static bool IsCategorySelected(unsigned int uCategory, bool bNoArgument, bool bHelp)
    {
        if (bHelp || bNoArgument)
            return true;
        // Tells an invalid category, which returns false and prints nothing, from a valid but
        // unselected one, which prints 0 and returns true.
        if (!GetList(uCategory))
            return false;
        Tolva_CommandConsole::Printf("%d", uCategory == s_uTutorialCategoryIndex ? 1 : 0);
        return true;
    }
    static bool CategoryDescription(bool bHelp)
    {
        if (ZT_FrontEnd_TutorialViewer_Local::TutorialHelp(bHelp, "Populates the selected category description"))
            return true;
        // Description and image also come from the first tutorial of the selected category, so
        // changing the order values can change which tutorial supplies them.
        unsigned int const uFirst = ZT_FrontEnd_TutorialViewer_Local::FirstOfSelected(s_uTutorialCategoryIndex);
        return uFirst && (ZT_FrontEnd_TutorialViewer_Local::PrintTutorialText(uFirst, kuCategoryDescriptionHash), true);
    }
    static bool CategoryImage(bool bHelp)
    {
        if (ZT_FrontEnd_TutorialViewer_Local::TutorialHelp(bHelp, "Populates the selected category image"))
            return true;
        unsigned int const uFirst = ZT_FrontEnd_TutorialViewer_Local::FirstOfSelected(s_uTutorialCategoryIndex);
        return uFirst && (ZT_FrontEnd_TutorialViewer_Local::ShowTutorialImage(uFirst, kuCategoryImageHash), true);
    }
};

void ZT_FrontEnd_TutorialViewer::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.OnInit", &Console::ViewerInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.OnBack", &Console::OnBack);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.OnDeInit", &Console::ViewerDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.OnCategoryChanged", &Console::CategoryChanged);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.Title", &Console::Title);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.Image1Text", &Console::Image1Text);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.Image2Text", &Console::Image2Text);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.AdditionalText1", &Console::Additional1);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.AdditionalText2", &Console::Additional2);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.Image1", &Console::Image1);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.Image2", &Console::Image2);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.Viewer.DoubleImage", &Console::DoubleImage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.ListboxCategoryName", &Console::CategoryName);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.ListboxTutorialName", &Console::TutorialName);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.ListboxIsCategorySelected", &Console::IsCategorySelected);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.SelectedCategoryDescription", &Console::CategoryDescription);
    Tolva_CommandConsole::AddCmd(L"Frontend.Tutorial.SelectedCategoryImage", &Console::CategoryImage);
    // The variables are registered by address, so a page writes the statics directly. Writing the
    // category index does not refresh the count or the tutorial index; OnCategoryChanged has to be
    // run for that.
    Tolva_CommandConsole::AddVar(L"Frontend.Tutorial.ListboxCategoryIndex", &s_uTutorialCategoryIndex, 0u, kuNoCategory);
    Tolva_CommandConsole::AddVar(L"Frontend.Tutorial.TutorialIndex", &s_uTutorialIndex, 0u, kuReservedPerCategory);
    Tolva_CommandConsole::AddVar(L"Frontend.Tutorial.NumTutorialsInCategory", &s_uNumTutorialsInCurrentCategory, 0u, kuReservedPerCategory);
    Tolva_CommandConsole::AddVar(L"Frontend.Tutorial.Viewer.LayoutType", &s_uTutorialViewerLayoutType, 0u, 3u);
}

// Returns the statics to an empty state, with no lists, no viewed tutorial and layout 0, so that
// one test does not see another's selection.
void ZT_FrontEnd_TutorialViewer::Test_Reset()
{
    s_pxTutorialLists.reset();
    s_uTutorialCategoryIndex = s_uTutorialIndex = s_uNumTutorialsInCurrentCategory = 0;
    s_uTutorialViewerLayoutType = s_uTutorialViewerBPID = 0;
    s_bGoneToViewerFromInGame = false;
}
