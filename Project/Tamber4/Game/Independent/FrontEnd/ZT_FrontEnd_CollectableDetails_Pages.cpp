// The collectible pages' main page (the campaign's missions and the selected
// one's progress, by type too), its grid and the clearing of progress.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CollectableDetails.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_CollectablePages_Local
{
namespace
{
using Details = ZT_FrontEnd_CollectableDetails;
using Record = ZT_FrontEnd_ServiceRecord;
// Drives the collectible pages through console commands that each print or show one row, cell,
// flag or total, working on the class's shared static state. The main page's init must come first,
// because it fills the mission list that the rows read. Its update turns a changed mission index
// into a mission hash and recounts. That hash is the key by which type rows, grid cells and counts
// find their collectibles, while found and viewed flags come from the general settings. A recount
// picks the mission's first collectible for the pop-up, and the grid's update replaces it when the
// widget's selection moves.
constexpr unsigned int kuTypeNameHash = Tolva_GetHashID("Name");
constexpr unsigned int kuTypeDescriptionHash = Tolva_GetHashID("Description");
constexpr unsigned int kuTypeImageHash = Tolva_GetHashID("Image");
constexpr unsigned int kuTypeSubIconHash = Tolva_GetHashID("Sub_Icon");
constexpr unsigned int kuTypeSmallIconHash = Tolva_GetHashID("SmallIcon");
constexpr unsigned int kuPercentFormat = 0xEE1C4026u;

ZT_FrontEnd_ServiceRecord_Neighbours& PagesWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// Returns bHelp itself, so a help request counts as handled even when there is no text to print.
// Handlers rely on this to leave before they touch any page state.
bool PagesHelp(bool bHelp, char const* szHelp)
{
    // The text goes through "%s", so a percent sign in it is printed and not read as a format.
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// The list is looked up again on each call and the pointer is only borrowed, so a change of
// mission takes effect at once. The result can be null, and callers test for it.
std::vector<ZT_CollectibleData> const* SelectedList() { return PagesWorld().GetMissionCollectibles(Details::GetSelectedMission()); }

// The found state is not kept in the collectible data; it is read from the settings by blueprint
// hash, so counts taken earlier do not follow a later change until they are taken again.
bool IsFound(unsigned int uCollectible) { return PagesWorld().GetGeneralSettings().GetCollectibleFound(uCollectible); }

// Null means either a type outside the table or a blueprint that was not found; a caller that must
// tell the two apart has to test the range itself, as the grid's Icon does.
Tolva_Blueprint const* TypeBlueprint(int iType)
{
    // The range test guards the array access below. The count is cast to int so that a negative
    // type is compared as negative and not as a huge unsigned value.
    if (iType < 0 || iType >= static_cast<int>(ZT_FrontEnd_Collectibles::kuNumTypes))
        return nullptr;
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_Collectibles::kuCollectiblesBlueprintType,
                                                        Details::kauTypeBlueprints[iType]);
}

// A type blueprint's text, or " " when the blueprint or text is missing.
void PrintTypeText(int iType, unsigned int uParameter)
{
    Tolva_Blueprint const* const pxType = TypeBlueprint(iType);
    // Both the text page and the text's key come from the type blueprint, so each type can keep
    // its texts on a page of its own.
    wchar_t const* const wszText =
        pxType ? PagesWorld().GetText(pxType->GetParameterAsHash(Details::kuTextPageHash, 0), pxType->GetParameterAsHash(uParameter, 0))
               : nullptr;
    if (wszText)
        Tolva_CommandConsole::Printf(L"%ls", wszText);
    else
        Tolva_CommandConsole::PrintRaw(L" ");
}

// A type blueprint's tile as the image, or " " printed.
void ShowTypeTile(int iType, unsigned int uParameter)
{
    Tolva_Blueprint const* const pxType = TypeBlueprint(iType);
    // The order matters: the blueprint is tested before it is read, and the blank is printed both
    // when there is no blueprint and when the tile could not be shown.
    if (!pxType || !PagesWorld().ShowTile(pxType->GetParameterAsHash(uParameter, 0)))
        Tolva_CommandConsole::PrintRaw(L" ");
}

// The type at a type-list position with the selected mission's counts of
// it; false for a position past the rows or a type the mission lacks.
bool TypeRow(unsigned int uPosition, int& riType, unsigned int& ruFound, unsigned int& ruTotal)
{
    // On the early return the three outputs are left untouched, so callers must initialise them.
    std::vector<ZT_CollectibleData> const* const pxList = SelectedList();
    if (uPosition >= Details::kuNumTypeRows || !pxList)
        return false;
    // The position is an order on the page, not a type; the world maps one to the other, and the
    // count below compares with the mapped type.
    riType = PagesWorld().GetTypeAtPosition(uPosition);
    ruFound = ruTotal = 0;
    // Found and total are counted in one pass, so found cannot exceed total. With list types 2, 5,
    // 2, 2 and a row of type 2 whose first and last entries are found, the total is 3 and found is
    // 2.
    for (ZT_CollectibleData const& rx : *pxList)
        if (rx.iType == riType)
        {
            ++ruTotal;
            ruFound += IsFound(rx.uBlueprint) ? 1u : 0u;
        }
    // A true result promises a total of at least 1, which the parametric row needs for its
    // division.
    return ruTotal >= 1;
}

// Gives a pointer into the selected mission's list, or null when there is no list or the cell lies
// past its end. In a list of 6, cell 5 is the last valid one. The pointer is for immediate use;
// whoever needs the collectible longer copies it, as MakePopupCollectible does.
ZT_CollectibleData const* Cell(unsigned int uCell)
{
    std::vector<ZT_CollectibleData> const* const pxList = SelectedList();
    return pxList && uCell < pxList->size() ? &(*pxList)[uCell] : nullptr;
}

// Handed to the confirm dialogue as a plain function, so it takes no argument and reads the
// selected mission when it runs, not when the dialogue is opened. With no mission selected (hash
// 0) it clears nothing.
void ClearSelectedLevel()
{
    if (unsigned int const uMission = Details::GetSelectedMission())
        PagesWorld().GetGeneralSettings().ClearCollectibleDataForLevel(uMission);
}

// Unlike the level's version it does not depend on a selection, and it clears stats as well as
// collectibles.
void ClearAll() { PagesWorld().GetGeneralSettings().ClearAllCollectibleDataAndStats(); }
} // namespace
} // namespace ZT_FrontEnd_CollectablePages_Local

// Starts the page afresh on the first mission, whatever was selected before. The mission list has
// to be filled before the lookup, and the lookup has to precede the recount, which works from the
// selected hash.
void ZT_FrontEnd_CollectableDetails::MainPageOnInit()
{
    // Current and previous index are set to the same value, so the first update does not repeat
    // the work done here. The counts are zeroed because Recount leaves them alone when the mission
    // has no list.
    s_uSelectedLevelMaxCollectible = s_uSelectedLevelCollectibleCollected = s_uPreviousMissionIndex = s_uCurrentMissionIndex = 0;
    s_xMissions = ZT_FrontEnd_CollectablePages_Local::PagesWorld().GetCampaignMissions();
    s_uCurrentSelectedCollectible = s_uSelectedCollectibleTypeNumCollectible = s_uSelectedCollectibleTypeCollected = 0;
    // With an empty campaign this selects hash 0, meaning no mission.
    LookUpMission(0);
    s_xPopupCollectible = ZT_CollectibleData{0, -1, -1, 0};
    Recount();
}

// Polls for a change of the mission index, which is written from outside through the console
// variable or SetCurrentMissionIndex. Going from 0 to 2 causes one lookup and one recount; later
// updates return at once until the index moves again.
void ZT_FrontEnd_CollectableDetails::MainPageOnUpdate()
{
    if (s_uCurrentMissionIndex == s_uPreviousMissionIndex)
        return;
    // Recorded before the work, so an index past the list's end is also handled once and not on
    // every update.
    s_uPreviousMissionIndex = s_uCurrentMissionIndex;
    LookUpMission(s_uCurrentMissionIndex);
    Recount();
}

// Turns an index into the hash the other methods use. An index past the end gives 0 rather than
// reading outside the list: with 4 missions, index 3 is the last that yields one.
void ZT_FrontEnd_CollectableDetails::LookUpMission(unsigned int uIndex)
{
    s_uSelectedMissionHash = uIndex < s_xMissions.size() ? s_xMissions[uIndex] : 0u;
}

// Rebuilds the level's counts and moves the selection to the first collectible. It is used when
// the mission changes and again when the grid opens, so both start from cell 0.
void ZT_FrontEnd_CollectableDetails::Recount()
{
    std::vector<ZT_CollectibleData> const* const pxList = ZT_FrontEnd_CollectablePages_Local::SelectedList();
    if (!pxList)
        return;
    s_uSelectedLevelCollectibleCollected = 0;
    // Selection and pop-up are reset together, so that index 0 and the list's first collectible
    // agree. For an empty list the pop-up keeps this blank collectible.
    s_xPopupCollectible = ZT_CollectibleData{0, -1, -1, 0};
    s_uCurrentSelectedCollectible = 0;
    // Calling front on an empty vector is undefined, hence the test. This call also sets the type
    // counts, which therefore stay as they were when the list is empty.
    if (!pxList->empty())
        MakePopupCollectible(pxList->front());
    for (ZT_CollectibleData const& rx : *pxList)
        s_uSelectedLevelCollectibleCollected += ZT_FrontEnd_CollectablePages_Local::IsFound(rx.uBlueprint) ? 1u : 0u;
    // The maximum is the number of list entries, so a blueprint listed twice would count twice, in
    // the collected count as well.
    s_uSelectedLevelMaxCollectible = static_cast<unsigned int>(pxList->size());
}

// Copies the collectible and recounts its type within the selected mission. It does not move the
// selected index; callers set that themselves to keep the two in step.
void ZT_FrontEnd_CollectableDetails::MakePopupCollectible(ZT_CollectibleData const& rxCollectible)
{
    s_xPopupCollectible = rxCollectible;
    // Zeroed before the list is tested, so a missing list leaves 0 of 0 and not the previous
    // type's counts.
    s_uSelectedCollectibleTypeNumCollectible = s_uSelectedCollectibleTypeCollected = 0;
    std::vector<ZT_CollectibleData> const* const pxList = ZT_FrontEnd_CollectablePages_Local::SelectedList();
    if (!pxList)
        return;
    for (ZT_CollectibleData const& rx : *pxList)
        if (rx.iType == rxCollectible.iType)
        {
            ++s_uSelectedCollectibleTypeNumCollectible;
            s_uSelectedCollectibleTypeCollected += ZT_FrontEnd_CollectablePages_Local::IsFound(rx.uBlueprint) ? 1u : 0u;
        }
}

// Needs the mission chosen on the main page, but not the mission list, so it still works after the
// main page's de-init has cleared that list.
void ZT_FrontEnd_CollectableDetails::GridOnInit()
{
    // Recount sets the type counts only when there is a first collectible, so they are cleared
    // here for a mission without one.
    s_uSelectedCollectibleTypeNumCollectible = s_uSelectedCollectibleTypeCollected = 0;
    Recount();
    // A selection of -1 makes the next GridOnUpdate write the stored index into the widget.
    ZT_FrontEnd_CollectablePages_Local::PagesWorld().SetWidgetSelection(kuGrid, -1);
}

// Keeps widget and stored selection in step in both directions: a widget without a selection
// receives the stored one, and a valid new widget selection becomes the stored one.
void ZT_FrontEnd_CollectableDetails::GridOnUpdate()
{
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_CollectablePages_Local::PagesWorld();
    int iSelection = -1;
    // If the widget's selection cannot be read, the stored selection and the pop-up's collectible
    // stay as they are.
    if (!rxWorld.GetWidgetSelection(kuGrid, iSelection))
        return;
    if (iSelection < 0)
    {
        // Returns after writing, so the widget's value is read back on a later update and not
        // assumed here.
        rxWorld.SetWidgetSelection(kuGrid, static_cast<int>(s_uCurrentSelectedCollectible));
        return;
    }
    // The negative case has returned above, so the cast to unsigned keeps the value.
    ZT_CollectibleData const* const pxCell = ZT_FrontEnd_CollectablePages_Local::Cell(static_cast<unsigned int>(iSelection));
    // Acts only on an existing cell that differs from the stored one. With 6 cells and 0 stored, a
    // selection of 4 stores 4 and counts its type once; a selection of 9 is ignored. Cell 0 needs
    // no work after opening, since Recount already made it the pop-up's.
    if (pxCell && static_cast<unsigned int>(iSelection) != s_uCurrentSelectedCollectible)
    {
        s_uCurrentSelectedCollectible = static_cast<unsigned int>(iSelection);
        MakePopupCollectible(*pxCell);
    }
}

// Nested in the class so that its handlers can read the private state. In them "bHelp || (call,
// true)" skips the call for a help request and otherwise makes it; the comma expression makes the
// result true either way.
struct ZT_FrontEnd_CollectableDetails::PagesConsole
{
    static bool Help(bool bHelp, char const* szHelp) { return ZT_FrontEnd_CollectablePages_Local::PagesHelp(bHelp, szHelp); }
    // The smaller of the two counts, so the percentage, progress and parametric values shown for a
    // level never exceed the whole.
    static unsigned int Collected() { return s_uSelectedLevelCollectibleCollected < s_uSelectedLevelMaxCollectible ? s_uSelectedLevelCollectibleCollected : s_uSelectedLevelMaxCollectible; }

    static bool MainInit(bool bHelp) { return bHelp || (MainPageOnInit(), true); }
    static bool MainUpdate(bool bHelp) { return bHelp || (MainPageOnUpdate(), true); }
    // Only the mission list is dropped. The selected hash and the counts stay for the grid page,
    // while the mission rows report false until the next init.
    static bool MainDeInit(bool bHelp) { return bHelp || (s_xMissions.clear(), true); }
    static bool LevelName(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        // A call without a row number is treated as a help request, since there is no row to fill.
        if (Help(bHelp || bNoArgument, "population for mission name list"))
            return true;
        if (uRow >= s_xMissions.size())
            return false;
        // A mission without a name prints nothing but still counts as a row, so the result is
        // true; false is kept for a row past the list.
        if (wchar_t const* const wszName = ZT_FrontEnd_CollectablePages_Local::PagesWorld().GetMissionName(s_xMissions[uRow]))
            Tolva_CommandConsole::Printf(L"%ls", wszName);
        return true;
    }
    // Prints a flag that is set when the row's mission has at least one collectible that is found
    // but not yet viewed. It works on the row's own mission, not the selected one.
    static bool AnyNewInMission(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (Help(bHelp || bNoArgument, "Visibility for new collectible in mission list"))
            return true;
        if (uRow >= s_xMissions.size())
            return false;
        ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_CollectablePages_Local::PagesWorld();
        bool bNew = false;
        // A mission without a list keeps the flag at false, and the row is still valid. Once one
        // new collectible is seen, the short circuit skips the settings lookups for the rest.
        if (std::vector<ZT_CollectibleData> const* const pxList = rxWorld.GetMissionCollectibles(s_xMissions[uRow]))
            for (ZT_CollectibleData const& rx : *pxList)
                bNew = bNew || (rxWorld.GetGeneralSettings().GetCollectibleFound(rx.uBlueprint) &&
                                !rxWorld.GetGeneralSettings().GetCollectibleViewed(rx.uBlueprint));
        ZT_FrontEnd_ServiceRecord::PrintFlag(bNew);
        return true;
    }
    static bool LevelImage(bool bHelp)
    {
        return Help(bHelp, "Population function for selected level Icon") ||
               (ZT_FrontEnd_CollectablePages_Local::PagesWorld().ShowMissionImage(s_uSelectedMissionHash), true);
    }
    static bool SelectedLevelName(bool bHelp)
    {
        if (Help(bHelp, "Population function for selected level name"))
            return true;
        if (wchar_t const* const wszName = ZT_FrontEnd_CollectablePages_Local::PagesWorld().GetMissionName(s_uSelectedMissionHash))
            Tolva_CommandConsole::Printf(L"%ls", wszName);
        return true;
    }
    static bool LevelPercentage(bool bHelp)
    {
        if (Help(bHelp, "Population function for selected level collectible completion Percentage"))
            return true;
        // An empty level is answered here, without a division by its zero total. The text is
        // passed through "%s" because its percent sign would otherwise be taken as the start of a
        // format.
        if (s_uSelectedLevelMaxCollectible == 0)
            Tolva_CommandConsole::Printf("%s", "0%");
        else
            ZT_FrontEnd_ServiceRecord::PrintMenuFormat(ZT_FrontEnd_CollectablePages_Local::kuPercentFormat,
                                                       ZT_FrontEnd_ServiceRecord::CollectionPercent(static_cast<int>(Collected()),
                                                                                                    static_cast<int>(s_uSelectedLevelMaxCollectible)));
        return true;
    }
    static bool LevelProgress(bool bHelp)
    {
        if (!Help(bHelp, "Population function for selected level collectible completion Progress"))
            ZT_FrontEnd_ServiceRecord::PrintMenuFormat(kuPageFormat, static_cast<int>(Collected()), static_cast<int>(s_uSelectedLevelMaxCollectible));
        return true;
    }
    static bool LevelParametric(bool bHelp)
    {
        if (Help(bHelp, "Population function for selected level collectible completion Parametric"))
            return true;
        if (s_uSelectedLevelMaxCollectible == 0)
            Tolva_CommandConsole::Printf("%s", "0");
        else
            Tolva_CommandConsole::Printf("%f", static_cast<double>(Collected()) / s_uSelectedLevelMaxCollectible);
        return true;
    }
    // Only asks for confirmation; the clearing is left to ClearSelectedLevel, which is passed as
    // the callback.
    static bool ClearLevel(bool bHelp)
    {
        return Help(bHelp, "Call This Command to clear all collectibles for the selected level") ||
               (ZT_FrontEnd_CollectablePages_Local::PagesWorld().OpenConfirm(&ZT_FrontEnd_CollectablePages_Local::ClearSelectedLevel,
                                                                             kuClearLevelText),
                true);
    }
    static bool ClearEverything(bool bHelp)
    {
        return Help(bHelp, "Call This Command to clear all collectibles and Stats") ||
               (ZT_FrontEnd_CollectablePages_Local::PagesWorld().OpenConfirm(&ZT_FrontEnd_CollectablePages_Local::ClearAll, kuClearAllText), true);
    }
    static bool AnyNew(bool bHelp)
    {
        return bHelp || (ZT_FrontEnd_ServiceRecord::PrintFlag(ZT_FrontEnd_CollectablePages_Local::PagesWorld().GetNumNewCollectibles() != 0), true);
    }
    // The share obtained over the whole game rather than one mission, taken from the world's
    // totals and not from the page's counts. A total of 0 gives 0.0 instead of a division by zero.
    static double TotalRatio()
    {
        ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_CollectablePages_Local::PagesWorld();
        unsigned int const uTotal = rxWorld.GetTotalCollectibles();
        return uTotal ? static_cast<double>(rxWorld.GetCollectiblesObtained()) / uTotal : 0.0;
    }
    static bool TotalProgress(bool bHelp) { return bHelp || (Tolva_CommandConsole::Printf("%f", TotalRatio()), true); }
    static bool TotalPercentage(bool bHelp)
    {
        if (bHelp)
            return true;
        ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_CollectablePages_Local::PagesWorld();
        // The totals are unsigned while CollectionPercent is given ints, so each is capped at the
        // largest int first; a greater value would otherwise turn negative in the cast.
        ZT_FrontEnd_ServiceRecord::PrintMenuFormat(
            ZT_FrontEnd_CollectablePages_Local::kuPercentFormat,
            ZT_FrontEnd_ServiceRecord::CollectionPercent(static_cast<int>(rxWorld.GetCollectiblesObtained() > 0x7FFFFFFFu ? 0x7FFFFFFFu : rxWorld.GetCollectiblesObtained()),
                                                         static_cast<int>(rxWorld.GetTotalCollectibles() > 0x7FFFFFFFu ? 0x7FFFFFFFu : rxWorld.GetTotalCollectibles())));
        return true;
    }
};

// The type rows of the selected mission.
struct ZT_FrontEnd_CollectableDetails_TypeRows
{
    // Shared start of the type rows. rbHandled tells the caller to return the result at once: true
    // for a help request, false when there is no such row. Only when it is unset are the type and
    // counts valid.
    static bool Row(unsigned int uPosition, bool bNoArgument, bool bHelp, char const* szHelp, int& riType, unsigned int& ruFound,
                    unsigned int& ruTotal, bool& rbHandled)
    {
        rbHandled = ZT_FrontEnd_CollectablePages_Local::PagesHelp(bHelp || bNoArgument, szHelp);
        if (rbHandled)
            return true;
        bool const bRow = ZT_FrontEnd_CollectablePages_Local::TypeRow(uPosition, riType, ruFound, ruTotal);
        rbHandled = !bRow;
        // Safe to compare even without a row, because the callers start both counts at 0.
        if (ruFound > ruTotal)
            ruFound = ruTotal;
        return bRow;
    }
// Generates one command handler per column. BODY is pasted in after the checks and may use iType,
// uFound and uTotal by name; uTotal is at least 1 there. A BODY cannot make the row fail, since
// true is returned after it.
#define ZT_COLLECTABLE_TYPE_ROW(NAME, HELP, BODY)                                                                                           \
    static bool NAME(unsigned int uPosition, bool bNoArgument, bool bHelp)                                                                  \
    {                                                                                                                                       \
        int iType = 0;                                                                                                                      \
        unsigned int uFound = 0, uTotal = 0;                                                                                                \
        bool bHandled = false;                                                                                                              \
        bool const bRow = Row(uPosition, bNoArgument, bHelp, HELP, iType, uFound, uTotal, bHandled);                                        \
        if (bHandled)                                                                                                                       \
            return bRow;                                                                                                                    \
        BODY;                                                                                                                               \
        return true;                                                                                                                        \
    }
    // The text and image columns print a blank for missing data and still report the row as
    // present. The parametric column divides directly, relying on the total of at least 1: 2 of 5
    // prints 0.400000.
    ZT_COLLECTABLE_TYPE_ROW(Name, "Population function for the collectible type name",
                            ZT_FrontEnd_CollectablePages_Local::PrintTypeText(iType, ZT_FrontEnd_CollectablePages_Local::kuTypeNameHash))
    ZT_COLLECTABLE_TYPE_ROW(Description, "Population function for the collectible type description",
                            ZT_FrontEnd_CollectablePages_Local::PrintTypeText(iType, ZT_FrontEnd_CollectablePages_Local::kuTypeDescriptionHash))
    ZT_COLLECTABLE_TYPE_ROW(Image, "Population function for the collectible type Image",
                            ZT_FrontEnd_CollectablePages_Local::ShowTypeTile(iType, ZT_FrontEnd_CollectablePages_Local::kuTypeImageHash))
    ZT_COLLECTABLE_TYPE_ROW(SubIcon, "Population function for the collectible type Image",
                            ZT_FrontEnd_CollectablePages_Local::ShowTypeTile(iType, ZT_FrontEnd_CollectablePages_Local::kuTypeSubIconHash))
    ZT_COLLECTABLE_TYPE_ROW(Percentage, "Population function for the collectible type completion percentage",
                            ZT_FrontEnd_ServiceRecord::PrintMenuFormat(
                                ZT_FrontEnd_CollectablePages_Local::kuPercentFormat,
                                ZT_FrontEnd_ServiceRecord::CollectionPercent(static_cast<int>(uFound), static_cast<int>(uTotal))))
    ZT_COLLECTABLE_TYPE_ROW(Parametric, "Population function for the collectible type completion Parametric",
                            Tolva_CommandConsole::Printf("%f", static_cast<double>(uFound) / uTotal))
#undef ZT_COLLECTABLE_TYPE_ROW
    static bool Progress(unsigned int uPosition, bool bNoArgument, bool bHelp)
    {
        int iType = 0;
        unsigned int uFound = 0, uTotal = 0;
        bool bHandled = false;
        bool const bRow = Row(uPosition, bNoArgument, bHelp, "Population function for the collectible type completion progress", iType, uFound,
                              uTotal, bHandled);
        if (bHandled)
            return bRow;
        // The format text is looked up first only to see that it exists; without it nothing is
        // printed and the row reports false.
        if (!ZT_FrontEnd_CollectablePages_Local::PagesWorld().GetText(ZT_FrontEnd_ServiceRecord::kuMenuTextPage,
                                                                      ZT_FrontEnd_CollectableDetails::kuPageFormat))
            return false;
        ZT_FrontEnd_ServiceRecord::PrintMenuFormat(ZT_FrontEnd_CollectableDetails::kuPageFormat, static_cast<int>(uFound), static_cast<int>(uTotal));
        return true;
    }
};

// The grid's cells.
struct ZT_FrontEnd_CollectableDetails_GridCells
{
    static bool Help(bool bHelp, char const* szHelp) { return ZT_FrontEnd_CollectablePages_Local::PagesHelp(bHelp, szHelp); }
    static bool Init(bool bHelp)
    {
        return Help(bHelp, "Call this function when the collectible grid page opens") || (ZT_FrontEnd_CollectableDetails::GridOnInit(), true);
    }
    static bool Update(bool bHelp) { return bHelp || (ZT_FrontEnd_CollectableDetails::GridOnUpdate(), true); }
    // Registered as the grid's de-init; the selection and the pop-up's collectible are left in
    // place.
    static bool Nothing(bool) { return true; }
    // Puts the stored selection back into the widget, so the highlighted cell matches the
    // collectible the pop-up would show.
    static bool RollIn(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_CollectablePages_Local::PagesWorld().SetWidgetSelection(ZT_FrontEnd_CollectableDetails::kuGrid,
                                                                                 static_cast<int>(ZT_FrontEnd_CollectableDetails::GetCurrentSelectedCollectible()));
        return true;
    }
    // Shows one of the cell's type tiles, chosen by uParameter. Results differ by case: false for
    // a missing cell, bOtherTypeResult for a type outside the table, and true otherwise, even when
    // the type's blueprint is missing and no tile is shown.
    static bool Icon(unsigned int uCell, bool bNoArgument, bool bHelp, unsigned int uParameter, bool bOtherTypeResult)
    {
        if (Help(bHelp || bNoArgument, "Population function for grid of selected collectibles "))
            return true;
        ZT_CollectibleData const* const pxCell = ZT_FrontEnd_CollectablePages_Local::Cell(uCell);
        if (!pxCell)
            return false;
        Tolva_Blueprint const* const pxType = ZT_FrontEnd_CollectablePages_Local::TypeBlueprint(pxCell->iType);
        // The range is tested again because a null blueprint alone does not tell an unknown type
        // from a known one whose blueprint was not found.
        if (pxCell->iType < 0 || pxCell->iType >= static_cast<int>(ZT_FrontEnd_Collectibles::kuNumTypes))
            return bOtherTypeResult;
        if (pxType)
            ZT_FrontEnd_CollectablePages_Local::PagesWorld().ShowTile(pxType->GetParameterAsHash(uParameter, 0));
        return true;
    }
    static bool SmallIcon(unsigned int uCell, bool bNoArgument, bool bHelp)
    {
        // A cell of an unknown type still counts as filled here, whereas SubIcon passes false for
        // the same cell.
        return Icon(uCell, bNoArgument, bHelp, ZT_FrontEnd_CollectablePages_Local::kuTypeSmallIconHash, true);
    }
    static bool SubIcon(unsigned int uCell, bool bNoArgument, bool bHelp)
    {
        return Icon(uCell, bNoArgument, bHelp, ZT_FrontEnd_CollectablePages_Local::kuTypeSubIconHash, false);
    }
    // Common to the unlocked and new flags. A missing cell returns false and prints nothing, which
    // differs from an existing cell whose printed flag is false.
    static bool Flag(unsigned int uCell, bool bNoArgument, bool bHelp, char const* szHelp, bool bNewOnly)
    {
        if (Help(bHelp || bNoArgument, szHelp))
            return true;
        ZT_CollectibleData const* const pxCell = ZT_FrontEnd_CollectablePages_Local::Cell(uCell);
        if (!pxCell)
            return false;
        ZT_GeneralGameSettings const& rxSettings = ZT_FrontEnd_CollectablePages_Local::PagesWorld().GetGeneralSettings();
        bool const bFound = rxSettings.GetCollectibleFound(pxCell->uBlueprint);
        // New requires found as well, so a collectible that is neither found nor viewed is not
        // flagged as new.
        ZT_FrontEnd_ServiceRecord::PrintFlag(bNewOnly ? bFound && !rxSettings.GetCollectibleViewed(pxCell->uBlueprint) : bFound);
        return true;
    }
    static bool Unlocked(unsigned int uCell, bool bNoArgument, bool bHelp)
    {
        return Flag(uCell, bNoArgument, bHelp, "Population function for grid if collectible is unlocked", false);
    }
    static bool New(unsigned int uCell, bool bNoArgument, bool bHelp)
    {
        return Flag(uCell, bNoArgument, bHelp, "Population function for grid if collectible is New ( Un-Viewed )", true);
    }
};

// Binds the handlers and two variables to their console names. The names are what the pages call,
// so renaming one here breaks its callers without a compile error.
void ZT_FrontEnd_CollectableDetails::AddPagesCommands()
{
    using P = PagesConsole;
    using T = ZT_FrontEnd_CollectableDetails_TypeRows;
    using G = ZT_FrontEnd_CollectableDetails_GridCells;
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.MainPageOnInit", &P::MainInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.MainPageOnUpdate", &P::MainUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.MainPageOnDeInit", &P::MainDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateLevelNamesListbox", &P::LevelName);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.AreAnyCollectiblesNewInMission", &P::AnyNewInMission);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelImage", &P::LevelImage);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelName", &P::SelectedLevelName);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateCollectiblePercentageForLevel", &P::LevelPercentage);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateCollectibleProgressForLevel", &P::LevelProgress);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateCollectibleParametricForLevel", &P::LevelParametric);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.ClearAllCollectiblesForCurrentLevel", &P::ClearLevel);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.ClearAllCollectibles", &P::ClearEverything);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.AnyNewCollectible", &P::AnyNew);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectibleTotalProgress", &P::TotalProgress);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectibleTotalPercentage", &P::TotalPercentage);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeName", &T::Name);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeDescription", &T::Description);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeImage", &T::Image);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeSubIcon", &T::SubIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeProgress", &T::Progress);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypePercentage", &T::Percentage);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateSelectedLevelCollectibleTypeParametric", &T::Parametric);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectibleGridOnInit", &G::Init);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectibleGridOnUpdate", &G::Update);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectibleGridOnDeInit", &G::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectibleGridOnRollIn", &G::RollIn);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateCollectibleGridIcon", &G::SmallIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulateCollectibleGridSubIcon", &G::SubIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.IsCollectibleUnlocked", &G::Unlocked);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.IsCollectibleNew", &G::New);
    // The console holds the address of the static, so a write reaches the page without a call;
    // MainPageOnUpdate notices it by comparing with the previous index.
    Tolva_CommandConsole::AddVar(L"Frontend.CollectableDetails.CurrentMissionIndex", &s_uCurrentMissionIndex, 0u, 0x7FFFFFFFu);
    // The upper limit is the largest int, which matters because this value is cast to int when it
    // is written to the grid widget, where a negative number means no selection.
    Tolva_CommandConsole::AddVar(L"Frontend.CollectableDetails.CurrentSelectedCollectible", &s_uCurrentSelectedCollectible, 0u, 0x7FFFFFFFu);
}
