// The service record's ribbons page.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Ribbons_Local
{
namespace
{
// Picks the ribbons out of the stats blueprints in Initialise; the hashes below it name parameters
// read from a ribbon's own blueprint.
constexpr unsigned int kuRibbonsParent = Tolva_GetHashID("Ribbons");
constexpr unsigned int kuRibbonNameHash = Tolva_GetHashID("Name");
constexpr unsigned int kuRibbonDescriptionHash = Tolva_GetHashID("Description");
constexpr unsigned int kuSmallIconHash = Tolva_GetHashID("SmallIcon");

using Ribbon = ZT_FrontEnd_Ribbons::Ribbon;
using Record = ZT_FrontEnd_ServiceRecord;

// Asks Get on every use and keeps no reference, so a replacement installed later takes effect at
// once.
ZT_FrontEnd_ServiceRecord_Neighbours& RibbonsWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// Prints the help text if asked and returns bHelp, so a command can print help and decide whether
// to do its real work in a single test.
bool RibbonsHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

bool IsRibbonFloat(Tolva_Value const& rx) { return rx.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT; }

// Converting an out-of-range float to int is undefined, so such values give 0. NaN fails both
// comparisons and gives 0 too. 3.9 becomes 3, and 3000000000 becomes 0.
int RibbonFloatToInt(float f) { return f > -2147483648.0f && f < 2147483648.0f ? static_cast<int>(f) : 0; }

// Anything that isn't a float is read with GetInt, so the value must hold one of these two types.
float AsFloat(Tolva_Value const& rx) { return IsRibbonFloat(rx) ? rx.GetFloat() : static_cast<float>(rx.GetInt()); }

int AsInt(Tolva_Value const& rx) { return IsRibbonFloat(rx) ? RibbonFloatToInt(rx.GetFloat()) : rx.GetInt(); }

// Viewed state is kept under m_uStatistic, not under the m_uTrackedStatistic that feeds the
// progress.
bool IsRibbonViewed(Ribbon const& rxRibbon) { return RibbonsWorld().IsTotalViewed(rxRibbon.m_uStatistic); }

// How far the tracked statistic is into the next stack.
void SetProgress(Ribbon& rxRibbon, Tolva_Value const* pxTracked)
{
    // The tracked value's type decides the progress type. With no tracked value, the progress is a
    // zero of the target's type, so the two are printed alike.
    if (pxTracked && IsRibbonFloat(*pxTracked))
    {
        // Removes the stacks already earned: a tracked 27.5 at level 2 with a target of 10 leaves
        // 7.5. At level 3 the result would be -2.5, which is raised to 0.
        float const fProgress = pxTracked->GetFloat() - static_cast<float>(rxRibbon.m_iLevel) * AsFloat(rxRibbon.m_xTarget);
        rxRibbon.m_xProgress.SetValue(fProgress < 0.0f ? 0.0f : fProgress);
    }
    else if (pxTracked)
    {
        int const iStatistic = pxTracked->GetInt();
        // Whole numbers use the remainder and ignore the level: 27 with a target of 10 gives 7. A
        // target of 0 can't divide, so the full statistic becomes the progress.
        int const iAmount = AsInt(rxRibbon.m_xTarget);
        // -1 divides INT_MIN out of range; any remainder by it is 0.
        rxRibbon.m_xProgress.SetValue(iAmount == 0 ? iStatistic : iAmount == -1 ? 0 : iStatistic % iAmount);
    }
    else if (IsRibbonFloat(rxRibbon.m_xTarget))
        rxRibbon.m_xProgress.SetValue(0.0f);
    else
        rxRibbon.m_xProgress.SetValue(0);
}

unsigned int RibbonPercent(Ribbon const& rxRibbon)
{
    double const dProgress = IsRibbonFloat(rxRibbon.m_xProgress) ? static_cast<double>(rxRibbon.m_xProgress.GetFloat())
                                                                 : static_cast<double>(rxRibbon.m_xProgress.GetInt());
    double const dAmount = static_cast<double>(AsFloat(rxRibbon.m_xTarget));
    // Written as negated comparisons so that NaN is refused as well. A target of 0 or less gives 0
    // percent and never reaches the division.
    if (!(dProgress >= 0.0) || !(dAmount > 0.0))
        return 0;
    // The fraction is cut off, not rounded: 7 of 10 gives 70, and 1 of 3 gives 33. The result
    // isn't capped at 100; a value too large for unsigned int gives 0.
    double const dPercent = 100.0 * dProgress / dAmount;
    return dPercent < 4294967295.0 ? static_cast<unsigned int>(dPercent) : 0u;
}
} // namespace
} // namespace ZT_FrontEnd_Ribbons_Local

ZT_FrontEnd_Ribbons::Ribbon ZT_FrontEnd_Ribbons::ReadRibbon(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_FrontEnd_Ribbons_Local;
    Ribbon xRibbon;
    // The level and the target must be in place before SetProgress runs, since it works the
    // progress out from them.
    Record::ReadCommonFields(rxBlueprint, xRibbon);
    // Without an amount parameter the target keeps the value a new Ribbon starts with.
    if (Tolva_Value const* const pxAmount = rxBlueprint.GetParameterValueByHashID(kuAmountHash))
        xRibbon.m_xTarget = *pxAmount;
    SetProgress(xRibbon, Record::FindTrackedStatistic(rxBlueprint, ZT_FrontEnd_ServiceRecord_Neighbours::kiCurrentScope,
                                                      xRibbon.m_uTrackedStatistic));
    return xRibbon;
}

void ZT_FrontEnd_Ribbons::Initialise()
{
    using namespace ZT_FrontEnd_Ribbons_Local;
    // Rebuilds from nothing, so opening the page again neither doubles the entries nor adds to the
    // old counts.
    s_xRibbonList.Clear();
    s_iNumNewRibbons = s_iNumRibbons = 0;
    unsigned int const uCount = Tolva_Blueprint_System::GetNumBlueprintsInType(Record::kuStatsType);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByIndex(Record::kuStatsType, u);
        // The stats type holds other entries too; those not under the ribbons parent are passed
        // over.
        if (!pxBlueprint || !Record::IsEntryBlueprint(*pxBlueprint, kuRibbonsParent))
            continue;
        Ribbon xRibbon = ReadRibbon(*pxBlueprint);
        // Level 1 means earned at least once. Ribbons still at level 0 go into the list as well,
        // so its size is the total that the collection figures divide by.
        if (xRibbon.m_iLevel >= 1)
        {
            ++s_iNumRibbons;
            if (!IsRibbonViewed(xRibbon))
                ++s_iNumNewRibbons;
        }
        // The entry is moved away here, so the counting above has to come first.
        s_xRibbonList.Insert(std::move(xRibbon));
    }
    // Depends on the number of entries, so it runs after the last insert.
    s_xRibbonList.CountPages();
}

void ZT_FrontEnd_Ribbons::Free()
{
    // The two counters are left alone, so AreAnyRibbonsNew goes on answering from them until the
    // next Initialise or Test_Reset.
    s_xRibbonList.ClearEntries();
}

void ZT_FrontEnd_Ribbons::Update()
{
    // The grid is updated before Current is read, so the ribbon handled below is the one selected
    // this frame.
    s_xRibbonList.Update(kuGrid);
    Ribbon const* const pxRibbon = s_xRibbonList.Current();
    // Leaves early for an unearned ribbon, which isn't marked as viewed, and for one already
    // viewed, so the new count isn't lowered again for it.
    if (!pxRibbon || pxRibbon->m_iLevel < 1 || ZT_FrontEnd_Ribbons_Local::IsRibbonViewed(*pxRibbon))
        return;
    ZT_FrontEnd_Ribbons_Local::RibbonsWorld().SetTotalViewed(pxRibbon->m_uStatistic);
    // Keeps the count from going below zero: 3 becomes 2, while 1 and 0 both give 0.
    s_iNumNewRibbons = s_iNumNewRibbons <= 1 ? 0 : s_iNumNewRibbons - 1;
}

// Console commands for the page and its grid. Being nested, they can use the class's list and
// counters directly. Page commands return true in every case; the grid commands return false for a
// cell without a ribbon.
struct ZT_FrontEnd_Ribbons::Console
{
    using Record = ZT_FrontEnd_ServiceRecord;
    static ZT_FrontEnd_ServiceRecord_Grid& List() { return s_xRibbonList; }
    static bool Help(bool bHelp, char const* szHelp) { return ZT_FrontEnd_Ribbons_Local::RibbonsHelp(bHelp, szHelp); }
    static int Count() { return static_cast<int>(s_xRibbonList.GetList().size()); }

    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
        {
            Initialise();
            // Sets the grid widget's selection to -1 after the list has been rebuilt.
            ZT_FrontEnd_Ribbons_Local::RibbonsWorld().SetWidgetSelection(kuGrid, -1);
        }
        return true;
    }
    // The comma expression runs the void call and then yields true; a help request skips the call.
    static bool OnUpdate(bool bHelp) { return bHelp || (Update(), true); }
    static bool OnDeInit(bool bHelp) { return bHelp || (Free(), true); }
    static bool AnyNew(bool bHelp)
    {
        if (!Help(bHelp, "Are There Any New Ribbons (use at the page button)"))
            Record::PrintFlag(s_iNumNewRibbons > 0);
        return true;
    }
    static bool Percentage(bool bHelp)
    {
        // Prints nothing for an empty list, which keeps a total of 0 out of CollectionPercent.
        if (!Help(bHelp, "Total Ribbon Collection Percentage") && Count() > 0)
            Record::PrintMenuFormat(Record::kuPercentageFormat, Record::CollectionPercent(s_iNumRibbons, Count()));
        return true;
    }
    static bool Parametric(bool bHelp)
    {
        // The same share as a fraction: 5 earned of 20 prints 0.250000. The cast comes before the
        // division, as whole numbers would give 0. An empty list prints 0.000000.
        if (!Help(bHelp, "Total Ribbon Collection Parametric"))
            Tolva_CommandConsole::Printf("%f", Count() > 0 ? static_cast<double>(s_iNumRibbons) / Count() : 0.0);
        return true;
    }
    static bool PreviousPage(bool bHelp) { return Help(bHelp, "Command to be called when previous page button is clicked") || (List().PreviousPage(), true); }
    static bool NextPage(bool bHelp) { return Help(bHelp, "Command to be called when Next page button is clicked") || (List().NextPage(), true); }
    static bool CurrentPage(bool bHelp)
    {
        // The page index starts at 0, so the first of three pages is passed on as 1 and 3.
        if (!Help(bHelp, "Populates the current page / total page"))
            Record::PrintMenuFormat(Record::kuPageFormat, List().m_iCurrentPage + 1, List().m_iNoOfPages);
        return true;
    }
    static bool MoreThanOnePage(bool bHelp)
    {
        // Strictly greater: a list that exactly fills one page has no second page.
        if (!Help(bHelp, "Do we have more then one page"))
            Record::PrintFlag(Count() > static_cast<int>(kuCellsPerPage));
        return true;
    }
    static bool GridIcon(int iCell, bool bNoArgument, bool bHelp)
    {
        // A call without a cell number is treated as a request for help, and counts as handled.
        if (Help(bHelp || bNoArgument, "Populates the ribbon icon for the grid"))
            return true;
        Ribbon const* const pxRibbon = List().AtCell(iCell);
        if (!pxRibbon)
            return false;
        // A ribbon whose blueprint isn't found shows no tile, yet the command still returns true;
        // false is kept for an empty cell.
        if (Tolva_Blueprint const* const pxBlueprint = Record::GetEntryBlueprint(*pxRibbon))
            ZT_FrontEnd_Ribbons_Local::RibbonsWorld().ShowTile(pxBlueprint->GetParameterAsHash(ZT_FrontEnd_Ribbons_Local::kuSmallIconHash, 0));
        return true;
    }
    static bool GridStacks(int iCell, bool bNoArgument, bool bHelp)
    {
        if (Help(bHelp || bNoArgument, "Populates the ribbon stacks for the grid"))
            return true;
        Ribbon const* const pxRibbon = List().AtCell(iCell);
        return pxRibbon && (Tolva_CommandConsole::Printf("%i", pxRibbon->m_iLevel), true);
    }
    static bool GridNew(int iCell, bool bNoArgument, bool bHelp)
    {
        if (Help(bHelp || bNoArgument, "Is ribbon new for grid"))
            return true;
        Ribbon const* const pxRibbon = List().AtCell(iCell);
        // Uses the same rule as the count in Initialise, unviewed and at least level 1, but asks
        // again on each call, so the mark follows what Update records as viewed.
        return pxRibbon && (Record::PrintFlag(!ZT_FrontEnd_Ribbons_Local::IsRibbonViewed(*pxRibbon) && pxRibbon->m_iLevel >= 1), true);
    }
};

// The current ribbon's commands.
struct ZT_FrontEnd_Ribbons_CurrentConsole
{
    using Ribbon = ZT_FrontEnd_Ribbons::Ribbon;
    static Ribbon const* Current(bool bAdjust = true) { return ZT_FrontEnd_Ribbons::GetGrid().Current(bAdjust); }
    static bool Help(bool bHelp, char const* szHelp) { return ZT_FrontEnd_Ribbons_Local::RibbonsHelp(bHelp, szHelp); }
    static void PrintText(Ribbon const* pxRibbon, unsigned int uParameter)
    {
        // The text is passed as an argument and not as the format, so a percent sign in a
        // translation is printed as it is.
        if (wchar_t const* const wszText = pxRibbon ? ZT_FrontEnd_ServiceRecord::GetEntryText(*pxRibbon, uParameter) : nullptr)
            Tolva_CommandConsole::Printf(L"%ls", wszText);
    }

    static bool Name(bool bHelp)
    {
        if (!Help(bHelp, "Populate the current ribbon name"))
            PrintText(Current(false), ZT_FrontEnd_Ribbons_Local::kuRibbonNameHash);
        return true;
    }
    static bool Description(bool bHelp)
    {
        if (!Help(bHelp, "Populate the current ribbon Description"))
            PrintText(Current(), ZT_FrontEnd_Ribbons_Local::kuRibbonDescriptionHash);
        return true;
    }
    static bool Stacks(bool bHelp)
    {
        if (Help(bHelp, "Populate the current ribbon stacks"))
            return true;
        if (Ribbon const* const pxRibbon = Current())
            Tolva_CommandConsole::Printf("%i", pxRibbon->m_iLevel);
        return true;
    }
    static bool GameMode(bool bHelp)
    {
        if (Help(bHelp, "Populate the game mode concatenated text"))
            return true;
        if (Ribbon const* const pxRibbon = Current())
            ZT_FrontEnd_ServiceRecord::PrintCombinedGameModeString(pxRibbon->m_xGameModes, pxRibbon->m_bCoop);
        return true;
    }
    static bool Progress(bool bHelp)
    {
        using namespace ZT_FrontEnd_Ribbons_Local;
        if (Help(bHelp, "the progress for the current ribbon call in game "))
            return true;
        // One float among the two is enough to print both with one decimal, as in 7.5/10.0. Two
        // whole numbers print as 7/10, and no ribbon prints 0/0.
        Ribbon const* const pxRibbon = Current();
        if (!pxRibbon)
            Tolva_CommandConsole::Printf("%s", "0/0");
        else if (IsRibbonFloat(pxRibbon->m_xProgress) || IsRibbonFloat(pxRibbon->m_xTarget))
            Tolva_CommandConsole::Printf("%.1f/%.1f", static_cast<double>(AsFloat(pxRibbon->m_xProgress)), static_cast<double>(AsFloat(pxRibbon->m_xTarget)));
        else
            Tolva_CommandConsole::Printf("%i/%i", pxRibbon->m_xProgress.GetInt(), pxRibbon->m_xTarget.GetInt());
        return true;
    }
    static bool Percentage(bool bHelp)
    {
        if (!Help(bHelp, "the progress Percentage for the current ribbon call in game "))
        {
            Ribbon const* const pxRibbon = Current();
            // The doubled percent sign prints one: 70 gives 70%. No ribbon gives 0%.
            Tolva_CommandConsole::Printf("%u%%", pxRibbon ? ZT_FrontEnd_Ribbons_Local::RibbonPercent(*pxRibbon) : 0u);
        }
        return true;
    }
    static bool Parametric(bool bHelp)
    {
        using namespace ZT_FrontEnd_Ribbons_Local;
        if (Help(bHelp, "the parametric for the current ribbon call in game "))
            return true;
        // For whole numbers, a progress of 7 with a target of 10 prints 0.700000. Requiring a
        // target of at least 1 keeps zero out of the division, and the cast keeps the fraction.
        Ribbon const* const pxRibbon = Current();
        if (!pxRibbon)
            Tolva_CommandConsole::Printf("%s", "0");
        else if (!IsRibbonFloat(pxRibbon->m_xProgress) && !IsRibbonFloat(pxRibbon->m_xTarget) && pxRibbon->m_xProgress.GetInt() >= 0 &&
                 pxRibbon->m_xTarget.GetInt() >= 1)
            Tolva_CommandConsole::Printf("%f", static_cast<double>(pxRibbon->m_xProgress.GetInt()) / pxRibbon->m_xTarget.GetInt());
        return true;
    }
};

// Binds the command names to their handlers: page and grid commands from Console, the selected
// ribbon's from ZT_FrontEnd_Ribbons_CurrentConsole. The three grid handlers also take a cell
// number and a no-argument flag, so their signature differs from the others'.
void ZT_FrontEnd_Ribbons::AddCommands()
{
    using Current = ZT_FrontEnd_Ribbons_CurrentConsole;
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.AreAnyRibbonsNew", &Console::AnyNew);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.TotalRibbonCollectionPercentage", &Console::Percentage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.TotalRibbonCollectionParametric", &Console::Parametric);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.OnPreviousPage", &Console::PreviousPage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.OnNextPage", &Console::NextPage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentPageNumber", &Console::CurrentPage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.HasMoreThanOnePages", &Console::MoreThanOnePage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateGridRibbonIcon", &Console::GridIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateGridRibbonStacks", &Console::GridStacks);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.IsGridRibbonNew", &Console::GridNew);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentRibbonName", &Current::Name);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentRibbonDescription", &Current::Description);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentRibbonStacks", &Current::Stacks);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentRibbonGameMode", &Current::GameMode);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentRibbonProgress", &Current::Progress);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentRibbonProgressPercentage", &Current::Percentage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentRibbonProgressParametric", &Current::Parametric);
}

// Clears the counters along with the list, which Free doesn't do, and reads no blueprints, unlike
// Initialise.
void ZT_FrontEnd_Ribbons::Test_Reset()
{
    s_xRibbonList.Clear();
    s_iNumRibbons = s_iNumNewRibbons = 0;
}
