/*
 * Backs the achievements page through console commands. OnInit takes the achievement count and
 * works out the unlocked percentage; the row commands then add the view offset to a row number to
 * find the achievement whose name, description or icon they give. Moving up or down changes that
 * offset by a page, and neither OnInit nor OnDeInit resets it. Row commands find nothing until
 * OnInit has set the count.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Achievements.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Achievements_Local
{
namespace
{
ZT_FrontEnd_ServiceRecord_Neighbours& AchievementsWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// The row's achievement text; an empty text and false past the list.
bool PrintRowText(unsigned int uRow, bool bDescription)
{
    unsigned int const uIndex = uRow + ZT_FrontEnd_Achievements::GetViewOffset();
    // The first test catches unsigned wrap: row 0xFFFFFFFF with offset 2 gives index 1, which
    // would otherwise pass as a valid entry.
    if (uIndex < uRow || uIndex >= ZT_FrontEnd_Achievements::GetCount())
    {
        Tolva_CommandConsole::Printf("%s", "");
        return false;
    }
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = AchievementsWorld();
    wchar_t const* const wszText = bDescription ? rxWorld.GetRewardDescription(uIndex) : rxWorld.GetRewardName(uIndex);
    // The text goes in as an argument, so a percent sign in it is not read as a format. A null
    // text prints as empty and the row still counts as found.
    Tolva_CommandConsole::Printf(L"%ls", wszText ? wszText : L"");
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_Achievements_Local

void ZT_FrontEnd_Achievements::OnInit()
{
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_Achievements_Local::AchievementsWorld();
    s_uAchievementProgress = 0;
    s_uAchievementCount = rxWorld.GetRewardCount();
    // An empty list leaves here with progress 0, which avoids dividing by zero below; the list box
    // is not reset either.
    if (s_uAchievementCount == 0)
        return;
    float fUnlocked = 0.0f;
    for (unsigned int u = 0; u < s_uAchievementCount; ++u)
        if (rxWorld.IsRewardUnlocked(u))
            fUnlocked += 1.0f;
    // The cast drops the fraction: 2 of 3 unlocked gives 66.
    s_uAchievementProgress = static_cast<unsigned int>(fUnlocked / static_cast<float>(s_uAchievementCount) * 100.0f);
    rxWorld.ResetListBox(0, kuListBox, s_uAchievementCount);
}

// Comparing before subtracting keeps the unsigned offset from wrapping; a step shorter than a page
// ends at 0.
void ZT_FrontEnd_Achievements::MoveUp() { s_uViewOffset = s_uViewOffset < kuRowsPerPage ? 0 : s_uViewOffset - kuRowsPerPage; }

void ZT_FrontEnd_Achievements::MoveDown()
{
    // The count test comes first so that an empty list never reaches count - 1, which would wrap.
    if (s_uAchievementCount < kuRowsPerPage || s_uViewOffset >= s_uAchievementCount - 1)
        return;
    unsigned int const uNext = s_uViewOffset + kuRowsPerPage;
    // The limit is the last entry, not the last full page: with 25 entries and pages of 10, offset
    // 20 moves to 24.
    s_uViewOffset = uNext < s_uAchievementCount - 1 ? uNext : s_uAchievementCount - 1;
}

// The exact opposite of MoveDown's condition for moving, so it is also true for an empty or short
// list. Change both together.
bool ZT_FrontEnd_Achievements::IsOnLastRow() { return !(s_uAchievementCount >= kuRowsPerPage && s_uViewOffset < s_uAchievementCount - 1); }

struct ZT_FrontEnd_Achievements::Console
{
    // The comma operator runs the void call and yields true; a help request short-circuits before
    // it.
    static bool OnInitCmd(bool bHelp) { return bHelp || (OnInit(), true); }
    static bool Nothing(bool) { return true; }
    static bool OnDeInit(bool bHelp)
    {
        // With the count at 0 every row index is out of range until the next OnInit.
        if (!bHelp)
            s_uAchievementCount = s_uAchievementProgress = 0;
        return true;
    }
    static bool IsOnFirstRow(bool bHelp) { return bHelp || (ZT_FrontEnd_ServiceRecord::PrintFlag(s_uViewOffset == 0), true); }
    static bool MoveUpCmd(bool bHelp) { return bHelp || (MoveUp(), true); }
    static bool MoveDownCmd(bool bHelp) { return bHelp || (MoveDown(), true); }
    static bool IsOnLastRowCmd(bool bHelp) { return bHelp || (ZT_FrontEnd_ServiceRecord::PrintFlag(IsOnLastRow()), true); }
    static bool Name(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        // A missing argument succeeds and prints nothing, unlike a row past the list, which prints
        // an empty text and fails.
        return bHelp || bNoArgument || ZT_FrontEnd_Achievements_Local::PrintRowText(uRow, false);
    }
    static bool Description(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        return bHelp || bNoArgument || ZT_FrontEnd_Achievements_Local::PrintRowText(uRow, true);
    }
    static bool Icon(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (bHelp || bNoArgument)
            return true;
        unsigned int const uIndex = uRow + s_uViewOffset;
        if (uIndex < uRow || uIndex >= s_uAchievementCount)
            return false;
        ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = ZT_FrontEnd_Achievements_Local::AchievementsWorld();
        unsigned int const uIcon = rxWorld.GetRewardIcon(uIndex, rxWorld.IsProfileAchievementUnlocked(uIndex));
        // Icon 0 shows nothing and returns false.
        return uIcon != 0 && (rxWorld.ShowTexture(uIcon), true);
    }
    static bool Progress(bool bHelp)
    {
        if (bHelp)
            return true;
        if (wchar_t const* const wszText =
                ZT_FrontEnd_Achievements_Local::AchievementsWorld().GetText(ZT_FrontEnd_ServiceRecord::kuMenuTextPage, kuProgressText))
            Tolva_CommandConsole::Printf(L"%ls: %u%%", wszText, s_uAchievementProgress);
        return true;
    }
};

void ZT_FrontEnd_Achievements::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.OnInit", &Console::OnInitCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.OnUpdate", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.IsOnFirstRow", &Console::IsOnFirstRow);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.MoveUp", &Console::MoveUpCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.MoveDown", &Console::MoveDownCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.IsOnLastRow", &Console::IsOnLastRowCmd);
    // These bounds do not follow the achievement count, so the row lookups need their own range
    // check.
    Tolva_CommandConsole::AddVar(L"Frontend.Achievements.ViewOffset", &s_uViewOffset, 0u, kuMaxViewOffset);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.PopulateAchievementName", &Console::Name);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.PopulateAchievementDescription", &Console::Description);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.PopulateAchievementIcon", &Console::Icon);
    Tolva_CommandConsole::AddCmd(L"Frontend.Achievements.PopulateAchievementProgress", &Console::Progress);
}
