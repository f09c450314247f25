// The service record's medals page.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>

namespace ZT_FrontEnd_Medals_Local
{
namespace
{
// Builds the list of medals from the stats blueprints and answers the console commands that print
// it. Initialise scans the blueprints, has ReadMedal turn each medal into an entry with a level, a
// target and a capped progress, and sums levels and unseen medals into static counters. The
// commands then read s_xMedalList, either by grid cell or for the current selection, so levels and
// progress are those of the last Initialise, while the "new" flags are looked up at each call.
// Update marks the selected medal as viewed, and Free drops the entries.
constexpr unsigned int kuMedalsParent = Tolva_GetHashID("Medals");
constexpr unsigned int kuMaxLevelHash = Tolva_GetHashID("MaxLevel");
constexpr unsigned int kuNameHash = Tolva_GetHashID("Name");
constexpr unsigned int kuDescriptionHash = Tolva_GetHashID("Description");
// Size, in wide characters, of the stack buffer for a formatted description; the formatter is
// given the same number as its limit.
constexpr unsigned int kuDescriptionLength = 512;

using Medal = ZT_FrontEnd_Medals::Medal;
using Record = ZT_FrontEnd_ServiceRecord;

ZT_FrontEnd_ServiceRecord_Neighbours& MedalsWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// Returns bHelp, so a command can wrap its work in "if (!Help(...))". A null text prints nothing,
// but the result is still true when help was asked for.
bool MedalsHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

bool IsFloat(Tolva_Value const& rx) { return rx.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT; }

// A float cut to an int; 0 for a value no int holds (or not a number).
int MedalFloatToInt(float f) { return f > -2147483648.0f && f < 2147483648.0f ? static_cast<int>(f) : 0; }

// The threshold parameter of the level after the medal's ("Level<k>.Value1").
unsigned int NextLevelParameter(int iLevel)
{
    // Level 0 or below reads Level1.Value1, level 1 reads Level2.Value1, and level 2 and above
    // read Level3.Value1, so a medal at level 3 keeps the third threshold instead of asking for a
    // fourth.
    int const iNext = iLevel <= 0 ? 1 : iLevel == 1 ? 2 : 3;
    char acName[32];
    std::snprintf(acName, sizeof(acName), "Level%d.Value1", iNext);
    return Tolva_GetHashID(acName);
}

// The viewed state is kept outside the Medal, under its m_uStatistic, so rebuilding the list does
// not lose it. This is not the m_uTrackedStatistic that ReadMedal uses for the progress.
bool IsMedalViewed(Medal const& rxMedal) { return MedalsWorld().IsTotalViewed(rxMedal.m_uStatistic); }

void PrintProgress(Medal const& rxMedal)
{
    bool const bFloat = IsFloat(rxMedal.m_xProgress);
    // A value has to be read with the getter of its own type, so each side is tested separately.
    // Floats are cut, not rounded: 12.7 of 50.0 prints 12/50.
    int const iProgress = bFloat ? MedalFloatToInt(rxMedal.m_xProgress.GetFloat()) : rxMedal.m_xProgress.GetInt();
    int const iTarget = IsFloat(rxMedal.m_xTarget) ? MedalFloatToInt(rxMedal.m_xTarget.GetFloat()) : rxMedal.m_xTarget.GetInt();
    Tolva_CommandConsole::Printf("%d/%d", iProgress, iTarget);
}

// progress / target; false when the progress is negative or the target not above 0.
bool Ratio(Medal const& rxMedal, double& rdRatio)
{
    // The type of the progress picks the branch. A float progress turns an int target into a
    // float; an int progress cuts a float target, so 3 against 7.9 is 3/7.
    if (IsFloat(rxMedal.m_xProgress))
    {
        float const fProgress = rxMedal.m_xProgress.GetFloat();
        float const fTarget = IsFloat(rxMedal.m_xTarget) ? rxMedal.m_xTarget.GetFloat() : static_cast<float>(rxMedal.m_xTarget.GetInt());
        // Written as negated comparisons so that a float that is not a number fails too;
        // "fProgress < 0.0f" would let it through.
        if (!(fProgress >= 0.0f) || !(fTarget > 0.0f))
            return false;
        rdRatio = static_cast<double>(fProgress / fTarget);
        return true;
    }
    int const iProgress = rxMedal.m_xProgress.GetInt();
    int const iTarget = IsFloat(rxMedal.m_xTarget) ? MedalFloatToInt(rxMedal.m_xTarget.GetFloat()) : rxMedal.m_xTarget.GetInt();
    if (iProgress < 0 || iTarget <= 0)
        return false;
    rdRatio = static_cast<double>(iProgress) / static_cast<double>(iTarget);
    return true;
}

// 100 x progress / target cut to a whole number, 0 when there is no ratio.
unsigned int Percent(Medal const& rxMedal)
{
    double dRatio = 0.0;
    if (!Ratio(rxMedal, dRatio))
        return 0;
    double const dPercent = 100.0 * dRatio;
    // ReadMedal caps the progress at the target, so 100 is the usual upper end. The range test
    // protects the cast, as converting a double that an unsigned int cannot hold is undefined. The
    // fraction is dropped: 2 of 3 gives 66.
    return dPercent < 4294967295.0 ? static_cast<unsigned int>(dPercent) : 0u;
}

void PrintDescription(Medal const& rxMedal)
{
    // The description text is itself the format string, with the threshold as its one argument.
    wchar_t const* const wszFormat = Record::GetEntryText(rxMedal, kuDescriptionHash);
    if (!wszFormat)
        return;
    wchar_t awcLine[kuDescriptionLength];
    Tolva_Blueprint const* const pxBlueprint = Record::GetEntryBlueprint(rxMedal);
    // The same parameter that ReadMedal used as the target, read again from the blueprint, so the
    // number in the text and the target agree for the medal's level.
    Tolva_Value const* const pxThreshold = pxBlueprint ? pxBlueprint->GetParameterValueByHashID(NextLevelParameter(rxMedal.m_iLevel)) : nullptr;
    // The type letter must match the argument that is really passed: "f" with a double, "i" with
    // an int. A missing threshold takes the int path and is formatted as 0.
    if (pxThreshold && IsFloat(*pxThreshold))
        ZT_HUD_CheckedFormat(awcLine, kuDescriptionLength, wszFormat, "f", static_cast<double>(pxThreshold->GetFloat()));
    else
        ZT_HUD_CheckedFormat(awcLine, kuDescriptionLength, wszFormat, "i", pxThreshold ? pxThreshold->GetInt() : 0);
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
}
} // namespace
} // namespace ZT_FrontEnd_Medals_Local

// Makes one list entry in an order that matters: the common fields first, because the level
// chooses the threshold parameter; then the threshold as target; then the tracked total as
// progress, which needs the target for its cap.
ZT_FrontEnd_Medals::Medal ZT_FrontEnd_Medals::ReadMedal(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_FrontEnd_Medals_Local;
    Medal xMedal;
    Record::ReadCommonFields(rxBlueprint, xMedal);
    Tolva_Value const* const pxTarget = rxBlueprint.GetParameterValueByHashID(NextLevelParameter(xMedal.m_iLevel));
    // A blueprint without the parameter leaves the target as a new Medal has it.
    if (pxTarget)
        xMedal.m_xTarget = *pxTarget;
    Tolva_Value const* const pxTracked =
        Record::FindTrackedStatistic(rxBlueprint, ZT_FrontEnd_ServiceRecord_Neighbours::kiTotalScope, xMedal.m_uTrackedStatistic);
    bool const bFloatTarget = IsFloat(xMedal.m_xTarget);
    // The progress takes the type of the tracked statistic, and the target is converted to that
    // type for the comparison. A total of 120 against a target of 100 is stored as 100. Without a
    // tracked statistic the progress is 0 in the target's type, so later type tests see a matching
    // pair.
    if (pxTracked && IsFloat(*pxTracked))
    {
        float const fTarget = bFloatTarget ? xMedal.m_xTarget.GetFloat() : static_cast<float>(xMedal.m_xTarget.GetInt());
        xMedal.m_xProgress.SetValue(pxTracked->GetFloat() < fTarget ? pxTracked->GetFloat() : fTarget);
    }
    else if (pxTracked)
    {
        // A float target is cut before the comparison, so a target of 10.5 caps an int total at
        // 10.
        int const iTarget = bFloatTarget ? MedalFloatToInt(xMedal.m_xTarget.GetFloat()) : xMedal.m_xTarget.GetInt();
        xMedal.m_xProgress.SetValue(pxTracked->GetInt() < iTarget ? pxTracked->GetInt() : iTarget);
    }
    else if (bFloatTarget)
        xMedal.m_xProgress.SetValue(0.0f);
    else
        xMedal.m_xProgress.SetValue(0);
    return xMedal;
}

// Passes the reward code's call on to the page class, so that code depends on the neighbour
// interface alone.
void ZT_StatTracker_RewardNeighbours::AddNewMedal() { ZT_FrontEnd_Medals::AddNewMedal(); }

// Starts from nothing at each call: without the reset of the list and the three counters, opening
// the page a second time would add every medal and level again.
void ZT_FrontEnd_Medals::Initialise()
{
    using namespace ZT_FrontEnd_Medals_Local;
    s_xMedalList.Clear();
    s_iNumNewMedals = s_iNumLevels = s_iMaxLevels = 0;
    unsigned int const uCount = Tolva_Blueprint_System::GetNumBlueprintsInType(Record::kuStatsType);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByIndex(Record::kuStatsType, u);
        // A null blueprint and stats entries that do not belong to the medals are passed over
        // before anything is counted.
        if (!pxBlueprint || !Record::IsEntryBlueprint(*pxBlueprint, kuMedalsParent))
            continue;
        Medal xMedal = ReadMedal(*pxBlueprint);
        // Medals at level 0 add to the maximum as well. Two medals at levels 1 and 2, each with a
        // maximum of 3, give 3 of 6, which Parametric prints as one half.
        s_iMaxLevels += pxBlueprint->GetParameterAsInt(kuMaxLevelHash, 0);
        s_iNumLevels += xMedal.m_iLevel;
        if (xMedal.m_iLevel > 0 && !IsMedalViewed(xMedal))
            ++s_iNumNewMedals;
        // The entry is moved from here, so its level and viewed state have to be read above this
        // line.
        s_xMedalList.Insert(std::move(xMedal));
    }
    // Done once after the scan, since the number of pages follows from the number of entries.
    s_xMedalList.CountPages();
}

// The counters are left alone, so AnyNew and the collection totals can still answer after the page
// has closed.
void ZT_FrontEnd_Medals::Free()
{
    s_xMedalList.ClearEntries();
}

void ZT_FrontEnd_Medals::Update()
{
    s_xMedalList.Update(kuGrid);
    Medal const* const pxMedal = s_xMedalList.Current();
    // A medal at level 0 is not marked, so it can still show up as new once it is earned. One
    // already viewed also stops here; otherwise the count would drop on every update while the
    // selection rests on it.
    if (!pxMedal || pxMedal->m_iLevel <= 0 || ZT_FrontEnd_Medals_Local::IsMedalViewed(*pxMedal))
        return;
    ZT_FrontEnd_Medals_Local::MedalsWorld().SetTotalViewed(pxMedal->m_uStatistic);
    // Held at 0, so a count that no longer matches the viewed state cannot go negative.
    s_iNumNewMedals = s_iNumNewMedals <= 1 ? 0 : s_iNumNewMedals - 1;
}

// Callbacks for the page as a whole and for its grid cells. They return true when the command was
// handled, help included; the grid ones return false when the cell holds no medal.
struct ZT_FrontEnd_Medals::Console
{
    using Record = ZT_FrontEnd_ServiceRecord;
    using Grid = ZT_FrontEnd_ServiceRecord_Grid;
    static Grid& List() { return s_xMedalList; }
    static bool Help(bool bHelp, char const* szHelp) { return ZT_FrontEnd_Medals_Local::MedalsHelp(bHelp, szHelp); }

    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
        {
            Initialise();
            // Comes after the rebuild; -1 is no cell, so an earlier selection is not carried over
            // to the new list.
            ZT_FrontEnd_Medals_Local::MedalsWorld().SetWidgetSelection(kuGrid, -1);
        }
        return true;
    }
    // With bHelp set, the || stops before the work, so asking for help changes nothing. The comma
    // operator turns the void call into true. The page buttons below use the same form.
    static bool OnUpdate(bool bHelp) { return bHelp || (Update(), true); }
    static bool OnDeInit(bool bHelp) { return bHelp || (Free(), true); }
    static bool AnyNew(bool bHelp)
    {
        if (!Help(bHelp, "Are There Any New Medals (use at the page button)"))
            Record::PrintFlag(s_iNumNewMedals > 0);
        return true;
    }
    static bool Percentage(bool bHelp)
    {
        if (!Help(bHelp, "Total Medal Collection Percentage"))
            Record::PrintMenuFormat(Record::kuPercentageFormat, Record::CollectionPercent(s_iNumLevels, s_iMaxLevels));
        return true;
    }
    static bool Parametric(bool bHelp)
    {
        // With no medals read, or none with a maximum level, the divisor is 0, and 0.0 is printed
        // instead.
        if (!Help(bHelp, "Total Medal Collection Parametric"))
            Tolva_CommandConsole::Printf("%f", s_iMaxLevels > 0 ? static_cast<double>(s_iNumLevels) / s_iMaxLevels : 0.0);
        return true;
    }
    static bool PreviousPage(bool bHelp) { return Help(bHelp, "Command to be called when previous page button is clicked") || (List().PreviousPage(), true); }
    static bool NextPage(bool bHelp) { return Help(bHelp, "Command to be called when Next page button is clicked") || (List().NextPage(), true); }
    static bool CurrentPage(bool bHelp)
    {
        // Pages are counted from 0 inside and shown from 1.
        if (!Help(bHelp, "Populates the current page / total page"))
            Record::PrintMenuFormat(Record::kuPageFormat, List().m_iCurrentPage + 1, List().m_iNoOfPages);
        return true;
    }
    static bool GridIcon(int iCell, bool bNoArgument, bool bHelp)
    {
        // A call without an argument is treated as a request for help, so iCell is used only when
        // a cell was really given.
        if (Help(bHelp || bNoArgument, "Populates the medal icon for the grid"))
            return true;
        Medal const* const pxMedal = List().AtCell(iCell);
        if (!pxMedal)
            return false;
        // Levels 0 and 1 share the first icon; level 3 uses kuSmallIcon0 + 2. Testing the level
        // before the subtraction keeps level 0 from wrapping to a huge unsigned offset.
        unsigned int const uOffset = pxMedal->m_iLevel > 0 ? static_cast<unsigned int>(pxMedal->m_iLevel - 1) : 0u;
        if (Tolva_Blueprint const* const pxBlueprint = Record::GetEntryBlueprint(*pxMedal))
            ZT_FrontEnd_Medals_Local::MedalsWorld().ShowTile(pxBlueprint->GetParameterAsHash(kuSmallIcon0 + uOffset, 0));
        return true;
    }
    static bool GridLevel(int iCell, bool bNoArgument, bool bHelp)
    {
        // The null text prints nothing; the call still ends here with true.
        if (Help(bHelp || bNoArgument, nullptr))
            return true;
        Medal const* const pxMedal = List().AtCell(iCell);
        return pxMedal && (Tolva_CommandConsole::Printf("%i", pxMedal->m_iLevel), true);
    }
    static bool GridNew(int iCell, bool bNoArgument, bool bHelp)
    {
        if (Help(bHelp || bNoArgument, nullptr))
            return true;
        Medal const* const pxMedal = List().AtCell(iCell);
        if (!pxMedal)
            return false;
        ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_Medals_Local::MedalsWorld();
        // The second half tests whether a total for the statistic exists, not how large it is.
        Record::PrintFlag(!rxWorld.IsTotalViewed(pxMedal->m_uStatistic) &&
                          rxWorld.GetStatistic(ZT_FrontEnd_ServiceRecord_Neighbours::kiTotalScope, pxMedal->m_uStatistic, 0, nullptr));
        return true;
    }
    static bool GridParametric(int iCell, bool bNoArgument, bool bHelp)
    {
        if (Help(bHelp || bNoArgument, nullptr))
            return true;
        Medal const* const pxMedal = List().AtCell(iCell);
        if (!pxMedal)
            return false;
        double dRatio = 0.0;
        // Ratio refuses a negative progress or a target not above 0; the cell then prints a plain
        // 0, so it has a number in every case.
        if (ZT_FrontEnd_Medals_Local::Ratio(*pxMedal, dRatio))
            Tolva_CommandConsole::Printf("%f", dRatio);
        else
            Tolva_CommandConsole::Printf("%s", "0");
        return true;
    }
    static bool GridProgress(int iCell, bool bNoArgument, bool bHelp)
    {
        if (Help(bHelp || bNoArgument, "Prints the progress for the grid medal"))
            return true;
        Medal const* const pxMedal = List().AtCell(iCell);
        return pxMedal && (ZT_FrontEnd_Medals_Local::PrintProgress(*pxMedal), true);
    }
    static void AddGridCommands()
    {
        Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateGridMedalIcon", &GridIcon);
        Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateGridMedalLevel", &GridLevel);
        Tolva_CommandConsole::AddCmd(L"Frontend.Medals.IsGridMedalNew", &GridNew);
        Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateGridMedalParametic", &GridParametric);
        Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateGridMedalProgress", &GridProgress);
    }
};

// The current medal's commands.
struct ZT_FrontEnd_Medals_CurrentConsole
{
    using Medal = ZT_FrontEnd_Medals::Medal;
    // Fetched anew for each command, because the selection can move between two calls. It can be
    // null, so each caller tests it.
    static Medal const* Current() { return ZT_FrontEnd_Medals::GetGrid().Current(); }

    static bool Name(bool bHelp)
    {
        Medal const* const pxMedal = bHelp ? nullptr : Current();
        // Help and "no current medal" both end as a null name, so a single test covers them and
        // nothing is printed.
        if (wchar_t const* const wszName = pxMedal ? ZT_FrontEnd_ServiceRecord::GetEntryText(*pxMedal, ZT_FrontEnd_Medals_Local::kuNameHash) : nullptr)
            Tolva_CommandConsole::Printf(L"%ls", wszName);
        return true;
    }
    static bool Description(bool bHelp)
    {
        if (Medal const* const pxMedal = bHelp ? nullptr : Current())
            ZT_FrontEnd_Medals_Local::PrintDescription(*pxMedal);
        return true;
    }
    static bool Level(bool bHelp)
    {
        if (Medal const* const pxMedal = bHelp ? nullptr : Current())
            Tolva_CommandConsole::Printf("%d", pxMedal->m_iLevel);
        return true;
    }
    static bool IsNew(bool bHelp)
    {
        Medal const* const pxMedal = bHelp ? nullptr : Current();
        if (!pxMedal)
            return true;
        ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_Medals_Local::MedalsWorld();
        // Reads the current scope, where the grid's flag reads the total scope. The value counts
        // only as an int above 0; the type is tested before GetInt is called.
        Tolva_Value const* const pxCurrent =
            rxWorld.GetStatistic(ZT_FrontEnd_ServiceRecord_Neighbours::kiCurrentScope, pxMedal->m_uStatistic, 0, nullptr);
        bool const bCurrent = pxCurrent && pxCurrent->GetValueType() == Tolva_Value::VALUE_TYPE_INT && pxCurrent->GetInt() > 0;
        ZT_FrontEnd_ServiceRecord::PrintFlag(!rxWorld.IsTotalViewed(pxMedal->m_uStatistic) && bCurrent);
        return true;
    }
    static bool Progress(bool bHelp)
    {
        if (bHelp)
            return true;
        // Without a selection a fixed text is printed, so the widget does not stay empty.
        if (Medal const* const pxMedal = Current())
            ZT_FrontEnd_Medals_Local::PrintProgress(*pxMedal);
        else
            Tolva_CommandConsole::Printf("%s", "0/0");
        return true;
    }
    static bool Percentage(bool bHelp)
    {
        if (!bHelp)
        {
            Medal const* const pxMedal = Current();
            Tolva_CommandConsole::Printf("%u%%", pxMedal ? ZT_FrontEnd_Medals_Local::Percent(*pxMedal) : 0u);
        }
        return true;
    }
    static bool Parametric(bool bHelp)
    {
        if (bHelp)
            return true;
        Medal const* const pxMedal = Current();
        if (!pxMedal)
            Tolva_CommandConsole::Printf("%s", "0");
        else if (!ZT_FrontEnd_Medals_Local::IsFloat(pxMedal->m_xProgress) && !ZT_FrontEnd_Medals_Local::IsFloat(pxMedal->m_xTarget) &&
                 pxMedal->m_xProgress.GetInt() >= 0 && pxMedal->m_xTarget.GetInt() >= 1)
            Tolva_CommandConsole::Printf("%f", static_cast<double>(pxMedal->m_xProgress.GetInt()) / pxMedal->m_xTarget.GetInt());
        return true;
    }
    static bool GameMode(bool bHelp)
    {
        if (ZT_FrontEnd_Medals_Local::MedalsHelp(bHelp, "Populate the game mode concatenated text"))
            return true;
        if (Medal const* const pxMedal = Current())
            ZT_FrontEnd_ServiceRecord::PrintCombinedGameModeString(pxMedal->m_xGameModes, pxMedal->m_bCoop);
        return true;
    }
};

// Binds each console name to its callback. The text is the whole link between a caller and the
// code, so a name changed here has to change at its callers too.
void ZT_FrontEnd_Medals::AddCommands()
{
    using Current = ZT_FrontEnd_Medals_CurrentConsole;
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.AreAnyMedalsNew", &Console::AnyNew);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.TotalMedalCollectionPercentage", &Console::Percentage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.TotalMedalCollectionParametric", &Console::Parametric);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.OnPreviousPage", &Console::PreviousPage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.OnNextPage", &Console::NextPage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateCurrentPage", &Console::CurrentPage);
    Console::AddGridCommands();
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateCurrentMedalName", &Current::Name);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateCurrentMedalDescription", &Current::Description);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateCurrentMedalLevel", &Current::Level);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.IsCurrentMedalNew", &Current::IsNew);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateCurrentMedalProgress", &Current::Progress);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateCurrentMedalProgressPercentage", &Current::Percentage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Medals.PopulateCurrentMedalProgressParametric", &Current::Parametric);
    Tolva_CommandConsole::AddCmd(L"Frontend.Ribbons.PopulateCurrentMedalGameMode", &Current::GameMode);
    // Bound to the list's own member: a value written through the console is the selection that
    // Current and Update work with next. The lower bound of 0 shuts out negative cells.
    Tolva_CommandConsole::AddVar(L"Frontend.Medals.CurrentSelectedIndex", &s_xMedalList.m_iSelectedCell, 0, 0x7FFFFFFF);
}

// Clears the counters as well as the list, which Free does not do.
void ZT_FrontEnd_Medals::Test_Reset()
{
    s_xMedalList.Clear();
    s_iNumLevels = s_iMaxLevels = s_iNumNewMedals = 0;
}
