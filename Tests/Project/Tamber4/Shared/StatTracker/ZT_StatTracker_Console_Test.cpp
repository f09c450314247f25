// The statistics menu commands: queries, value display, derived
// statistics, help texts, wave bonuses and the recent-reward list box.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Attributes.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_MissionStats.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Text.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zt_stattracker_console_test
{
using shared_stattracker_testfixture::H;
typedef Shared_StatTracker S;
typedef ZT_StatTracker Z;
typedef Shared_StatTracker_EventAttributeData Bag;

// The console's output callback is a plain function with no context argument, so the text is
// gathered in a variable at namespace level. Line clears it before running a command.
std::wstring s_xOutput;
// Appends and does not assign, so a command that prints in several pieces still gives one string.
void Collect(wchar_t const* wszText) { s_xOutput += wszText; }

// The line's output; its answer in rbResult.
std::string Line(std::wstring const& xLine, bool& rbResult)
{
    // The text and the answer are both reset first, so nothing from an earlier command can pass
    // for the result of this one.
    s_xOutput.clear();
    rbResult = false;
    // Two different outcomes are kept apart here. Execute's return value says that the line could
    // be run and is required in each call, while rbResult is the command's own answer and may well
    // be false, as for a reward row that does not exist.
    EXPECT_TRUE(Tolva_CommandConsole::Execute(xLine.c_str(), &rbResult, &Collect, uTOLVA_CONSOLE_CLASS_DEVELOPMENT))
        << std::string(xLine.begin(), xLine.end());
    return std::string(s_xOutput.begin(), s_xOutput.end());
}

// For commands that are expected to answer true. Tests that expect a refusal use the overload with
// the result argument.
std::string Line(std::wstring const& xLine)
{
    bool bResult = false;
    std::string const xOut = Line(xLine, bResult);
    EXPECT_TRUE(bResult) << std::string(xLine.begin(), xLine.end());
    return xOut;
}

// This helper and Int below fix the type of the value as well as its number. The type matters: a
// kill/death ratio given as the integer 3 shows as 0.000.
Tolva_Value Float(float f)
{
    Tolva_Value x;
    x.SetValue(f);
    return x;
}

Tolva_Value Int(int i)
{
    Tolva_Value x;
    x.SetValue(i);
    return x;
}

std::string Shown(unsigned int uStat, Tolva_Value const* pxValue, int iValueType)
{
    // The buffer starts out as "?" so that a call which writes nothing can be told from one that
    // writes an empty name, as the highest-difficulty case expects.
    char acText[64] = {'?', 0};
    Z::PrintStatFromValue(uStat, pxValue, iValueType, acText, sizeof(acText));
    return acText;
}

// Stands in for the local player's survival scores with a zeroed block of the real size. The wave
// bonus test writes single bytes into it and reads them back through the commands.
struct SurvivalNeighbours : ZT_StatTracker_Neighbours
{
    unsigned char* GetLocalSurvivalScores() override { return aucBlock; }
    unsigned char aucBlock[kuServerDataBytes] = {};
};

// Stands in for the menus and the HUD. The solo flag and the wave are answers that a test sets
// beforehand; the tutorial and pop-up members record what the commands asked for.
struct MenuNeighbours : ZT_StatTracker_ConsoleNeighbours
{
    bool IsSoloSurvival() const override { return bSolo; }
    unsigned int GetHUDWaveIndex() const override { return uWave; }
    void SetUserRequestedTutorial(unsigned int uPrompt) override { uTutorial = uPrompt; }
    void OpenCollectiblePopUp(int iType, unsigned int uCollectible, int) override
    {
        iPopUpType = iType;
        uPopUp = uCollectible;
    }
    bool bSolo = false;
    unsigned int uWave = 0;
    unsigned int uTutorial = 0;
    unsigned int uPopUp = 0;
    int iPopUpType = 0;
};

// Sets up a small set of statistics with a console and the two fakes. The statistics are declared
// in SetUp but started by StartAll or Start in the test itself, so a test can choose when the
// console names are registered.
class ZT_StatTrackerConsoleTest : public shared_stattracker_testfixture::StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        Z::Test_Reset();
        Tolva_CommandConsole::EarlyInitialise();
        // Both calls store the address of a fixture member, and TearDown puts nullptr back before
        // those members are destroyed.
        ZT_StatTracker_Neighbours::Set(&m_xSurvival);
        ZT_StatTracker_ConsoleNeighbours::Set(&m_xMenus);
        // Event 40 raises this statistic, and it is recorded separately per value of attribute 3.
        // That is what lets a query narrow the kills to one item type.
        Stat("Kills", {{"Event", 40}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}, {"RecordPerAttribute", 3}});
        // These statistics share event 41, which no test here raises. Where the tests need values,
        // they write them with SetStatistic.
        for (char const* szName : {"DistA", "DistB", "PLAY_TIME", "CURRENT_PLAY_TIME", "ATTACKS", "TARGETS_HIT",
                                   "TOTAL_KILLS", "DEATHS", "MATCHES_WON", "MATCHES_PLAYED"})
            Stat(szName, {{"Event", 41}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
        // Recorded per value of attribute 41, the difficulty, and as a total alone with no current
        // value. Event 42 raises it.
        Stat("MISSION_01_COMPLETED_FOR_DIFFICULTY",
             {{"Event", 42}, {"TrackingType.Total", 0}, {"RecordPerAttribute", 41}});
    }
    void TearDown() override
    {
        // The names are removed while the console is still running. Some tests have never added
        // them or have already removed them, so the removal must cope with names that are not
        // there.
        Z::RemoveConsoleCmdsAndVars();
        ZT_StatTracker_Neighbours::Set(nullptr);
        ZT_StatTracker_ConsoleNeighbours::Set(nullptr);
        Z::Test_Reset();
        ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
        Tolva_CommandConsole::Shutdown();
        StatTrackerFixture::TearDown();
    }
    // The commands are registered after the statistics have started. The test of the enemy counts
    // does these steps itself because it checks the state in between.
    void StartAll()
    {
        Start();
        Z::AddConsoleCmdsAndVars();
    }
    // Raises the kill event once per kill, with the item type as attribute 3. In these tests 2 is
    // the rifle, 3 the SMG and 4 the pistol.
    static void Kill(int iCategory, int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            S::HandleEventImmediate(40u, 1, Bag(3u, iCategory));
    }

    SurvivalNeighbours m_xSurvival;
    MenuNeighbours m_xMenus;
};

// The enemy counts come and go with the console's other names: a restart
// of the statistics after their removal registers none again.
TEST_F(ZT_StatTrackerConsoleTest, EnemyCountsLeaveWithTheConsoleNames)
{
    Start();
    // Initialise alone must leave the console without the names, so that AddConsoleCmdsAndVars is
    // the one place where they appear. The second round after Shutdown checks the same once the
    // names have been there and gone.
    Z::Initialise();
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"StatTracking.NumOfEnemyActors")) << "Initialise registers none";
    Z::AddConsoleCmdsAndVars();
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"StatTracking.NumOfEnemyActors"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"StatTracking.NumOfEnemyVehicle"));
    Z::RemoveConsoleCmdsAndVars();
    Z::Shutdown();
    Z::Initialise();
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"StatTracking.NumOfEnemyActors"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"StatTracking.NumOfEnemyVehicle"));
}

// Checks a few entries of the attribute table by position, the closing 0 at 149, and the reading
// of values from text. Looking up an unknown name answers kuZT_NumAttributes, one past the valid
// ids, so a caller has to compare with that and not with 0.
TEST_F(ZT_StatTrackerConsoleTest, AttributeTableAndValueKinds)
{
    EXPECT_EQ(0x00317B13u, g_aszAttributeHashList[2]);
    EXPECT_EQ(0x7CE8F827u, g_aszAttributeHashList[3]);
    EXPECT_EQ(0xFF0649C4u, g_aszAttributeHashList[148]);
    EXPECT_EQ(0u, g_aszAttributeHashList[149]);
    EXPECT_EQ(41u, ZT_StatTracker_FindAttribute(H("difficulty")));
    EXPECT_EQ(kuZT_NumAttributes, ZT_StatTracker_FindAttribute(H("No Such Attribute")));
    // The attribute decides how the text is read: a name from its list gives the index in that
    // list, and others give a number, a hash or a bool. Names match regardless of case, as "rifle"
    // and "EYE" show. Numbers are decimal unless they start with 0x, so "010" is 10, and trailing
    // characters refuse the whole text, as in "7x".
    struct Case
    {
        unsigned int uID;
        char const* szText;
        bool bRead;
        int iType;
        int iValue;
    } const axCases[] = {
        {3, "rifle", true, Tolva_Value::VALUE_TYPE_INT, 2},
        {3, "Environment Explosive", true, Tolva_Value::VALUE_TYPE_INT, 28},
        {4, "EYE", true, Tolva_Value::VALUE_TYPE_INT, 11},
        {108, "Chandelier", true, Tolva_Value::VALUE_TYPE_INT, 22},
        {130, "Practice", true, Tolva_Value::VALUE_TYPE_INT, 3},
        {1, "  42", true, Tolva_Value::VALUE_TYPE_INT, 42},
        {1, "0x1F", true, Tolva_Value::VALUE_TYPE_INT, 31},
        {1, "010", true, Tolva_Value::VALUE_TYPE_INT, 10},
        {1, "-7", true, Tolva_Value::VALUE_TYPE_INT, -7},
        {1, "7x", false, 0, 0},
        {1, "", false, 0, 0},
        {2, "Any Weapon", true, Tolva_Value::VALUE_TYPE_HASH, static_cast<int>(H("any weapon"))},
        {17, "2.5", true, Tolva_Value::VALUE_TYPE_FLOAT, 0},
        {17, "far", false, 0, 0},
        {6, "TRUE", true, Tolva_Value::VALUE_TYPE_BOOL, 1},
        {6, "false", true, Tolva_Value::VALUE_TYPE_BOOL, 0},
        {6, "yes", false, 0, 0},
        {3, "Laser", false, 0, 0},
        {12, "True", false, 0, 0},
        {41, "2", false, 0, 0},
        {140, "True", true, Tolva_Value::VALUE_TYPE_BOOL, 1},
        {141, "1", false, 0, 0},
        {0, "No Such Mode", false, 0, 0},
    };
    for (Case const& x : axCases)
    {
        Tolva_Value xValue;
        ASSERT_EQ(x.bRead, ZT_StatTracker_ReadAttributeValue(x.uID, x.szText, xValue)) << x.uID << " " << x.szText;
        if (!x.bRead)
            continue;
        EXPECT_EQ(x.iType, xValue.GetValueType()) << x.szText;
        // The table's value column is an int, so the one float row is compared with 2.5 directly.
        // Hashes take the last branch and are compared as ints, which is why the table casts them.
        if (x.iType == Tolva_Value::VALUE_TYPE_FLOAT)
            EXPECT_FLOAT_EQ(2.5f, xValue.GetFloat());
        else if (x.iType == Tolva_Value::VALUE_TYPE_BOOL)
            EXPECT_EQ(x.iValue != 0, xValue.GetBool()) << x.szText;
        else
            EXPECT_EQ(x.iValue, xValue.GetInt()) << x.szText;
    }
}

TEST_F(ZT_StatTrackerConsoleTest, QueriesNameTheStatisticAndFillTheBag)
{
    StartAll();
    // The text before the first = is not checked, so "Anything=Kills;" works too. Without a
    // semicolon the whole text is taken as the name: "Stat=Kills" is hashed as it stands and
    // matches nothing. Parsing stops at the first bad attribute and keeps those before it, so the
    // Bogus row ends with one attribute and Scoped is not read.
    struct Case
    {
        char const* szText;
        bool bParsed;
        unsigned int uStat;
        unsigned int uAttributes;
    } const axCases[] = {
        {"Stat=Kills;Item Type=Rifle;", true, H("Kills"), 1},
        {"Anything=Kills;Item Type=SMG;Scoped=True;", true, H("Kills"), 2},
        {"Kills", true, H("Kills"), 0},
        {"Stat=Kills;", true, H("Kills"), 0},
        {"Stat=Kills", false, H("Stat=Kills"), 0},
        {"Stat=Nothing;Item Type=Rifle;", false, H("Nothing"), 0},
        {"Stat=Kills;Item Type=Rifle;Bogus=1;Scoped=True;", false, H("Kills"), 1},
        {"Stat=Kills;Item Type=Laser;", false, H("Kills"), 0},
        {"Stat=Kills;Unused=True;", false, H("Kills"), 0},
        {"", false, H(""), 0},
    };
    for (Case const& x : axCases)
    {
        unsigned int uStat = 0;
        Bag xBag;
        EXPECT_EQ(x.bParsed, Z::ParseAttributeValues(x.szText, uStat, xBag)) << x.szText;
        EXPECT_EQ(x.uStat, uStat) << x.szText;
        EXPECT_EQ(x.uAttributes, xBag.GetCount()) << x.szText;
    }
    // Over-long text is refused whole: nothing read.
    std::string const xLong = "Stat=Kills;Item Type=Rifle;" + std::string(Z::kuMaxQueryChars, 'x');
    // Starts at 1 so that the expected 0 shows the refusal has reset it and not merely left it
    // alone.
    unsigned int uStat = 1;
    Bag xBag;
    EXPECT_FALSE(Z::ParseAttributeValues(xLong.c_str(), uStat, xBag));
    EXPECT_EQ(0u, uStat);
    EXPECT_TRUE(xBag.IsEmpty());
    // The token splits in place.
    char acText[] = "a=b;c";
    // The text has to be a writable array, because the token function ends the token inside it.
    char* pszRest = nullptr;
    EXPECT_STREQ("a", Z::Token(acText, '=', pszRest));
    EXPECT_STREQ("b;c", pszRest);
    // pszRest is "b;c", so adding 2 steps over "b;" and leaves "c". With no delimiter left, the
    // token is the rest of the text and the remainder becomes null, which is how a caller knows to
    // stop.
    EXPECT_STREQ("c", Z::Token(pszRest + 2, ';', pszRest));
    EXPECT_EQ(nullptr, pszRest);
}

TEST_F(ZT_StatTrackerConsoleTest, PrintCommandsNarrowAndSum)
{
    StartAll();
    // Three, two and one kills by type, so each narrowed query has its own answer and the
    // unnarrowed one gives 6.
    Kill(2, 3); // rifle
    Kill(3, 2); // SMG
    Kill(4, 1); // pistol
    // 1.25 and 2.5 have exact float values, so their sum prints as 3.75 with no rounding in play.
    S::SetStatistic(H("DistA"), Float(1.25f), ESTATTRACKING_VALUETYPE_CURRENT);
    S::SetStatistic(H("DistB"), Float(2.5f), ESTATTRACKING_VALUETYPE_CURRENT);
    EXPECT_EQ("3", Line(L"StatTracking.PrintCurrentAttribute Stat=Kills;Item Type=Rifle;"));
    EXPECT_EQ("6", Line(L"StatTracking.PrintTotalAttribute Kills"));
    // An unknown attribute: narrowed only by those before it.
    EXPECT_EQ("2", Line(L"StatTracking.PrintCurrentAttribute Stat=Kills;Item Type=SMG;Bogus=1;Item Type=Rifle;"));
    // The argument is split at each + and the parts are added: 3 rifle kills and 2 SMG kills give
    // 5. A part with no kills adds 0, but a part of another value type or an unknown statistic
    // turns the whole answer into 0, even though DistA alone holds 1.25.
    struct Case
    {
        wchar_t const* wszArgument;
        char const* szShown;
    } const axCases[] = {
        {L"Stat=Kills;Item Type=Rifle;+Stat=Kills;Item Type=SMG;", "5"},
        {L"Stat=Kills;Item Type=Rifle;+Stat=Kills;Item Type=Grenade;", "3"},
        {L"Stat=DistA;+Stat=DistB;", "3.75"},
        {L"Stat=DistA;+Stat=Kills;Item Type=Rifle;", "0"},
        {L"Stat=DistA;+Stat=Missing;", "0"},
        {L"", "0"},
    };
    for (Case const& x : axCases)
        EXPECT_EQ(x.szShown, Line(std::wstring(L"StatTracking.PrintCurrentAttributeCumulative ") + x.wszArgument))
            << std::wstring(x.wszArgument).size();
}

TEST_F(ZT_StatTrackerConsoleTest, ValuesShowByStatistic)
{
    // These three floats cover the three ways a ratio is shown. The number of decimals is chosen
    // before rounding: 9.999 is below 10 and gets two decimals, which prints as 10.00, while 10
    // itself gets one and prints as 10.0.
    Tolva_Value const xTen = Float(10.0f), xAlmost = Float(9.999f), xHalf = Float(0.5f), xThree = Int(3);
    // 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit. The total play time shows the day
    // separately as 01:01:01:01, while the current play time folds it into the hours as 25:01:01.
    Tolva_Value const xDay = Float(90061.0f), xPercent = Int(57), xFloat = Float(2.5f), xSeven = Int(7);
    struct Case
    {
        unsigned int uStat;
        Tolva_Value const* pxValue;
        int iValueType;
        char const* szShown;
    } const axCases[] = {
        {uZT_STAT_KILL_DEATH_RATIO, &xTen, 2, "10.0"},
        {uZT_STAT_WIN_LOSS_RATIO, &xAlmost, 2, "10.00"},
        {uZT_STAT_KILL_DEATH_RATIO, &xHalf, 2, "0.500"},
        {uZT_STAT_KILL_DEATH_RATIO, &xThree, 2, "0.000"},
        {uZT_STAT_KILL_DEATH_RATIO, nullptr, 2, "0.000"},
        {uZT_STAT_PLAY_TIME, &xDay, 2, "01:01:01:01"},
        {uZT_STAT_CURRENT_PLAY_TIME, &xDay, 0, "25:01:01"},
        {uZT_STAT_ACCURACY, &xPercent, 2, "57%"},
        {uZT_STAT_ACCURACY, nullptr, 2, "0%"},
        {H("Kills"), &xFloat, 2, "2.50"},
        {H("Kills"), &xSeven, 0, "7"},
        {H("Kills"), nullptr, 0, "0"},
        {uZT_STAT_HIGHEST_DIFFICULTY, &xSeven, 2, ""}, // no text data: an empty name
    };
    for (Case const& x : axCases)
        EXPECT_EQ(x.szShown, Shown(x.uStat, x.pxValue, x.iValueType)) << x.szShown;
}

TEST_F(ZT_StatTrackerConsoleTest, DerivedStatistics)
{
    StartAll();
    // Starts at -5, a value no calculation here gives, to prove that a failed query leaves the
    // output as it was.
    Tolva_Value xOut = Int(-5);
    EXPECT_FALSE(Z::GetStatValue(uZT_STAT_ACCURACY, xOut, nullptr)); // no attacks: not written
    EXPECT_EQ(-5, xOut.GetInt());
    // Sets a statistic's total directly, with no event needed.
    auto Total = [](unsigned int uStat, int i) { S::SetStatistic(uStat, Int(i), ESTATTRACKING_VALUETYPE_TOTAL); };
    // 3 hits in 4 attacks give 75 percent. With 9 hits the same division would give 225, and the
    // result is capped at 100; one attack may hit several targets.
    Total(uZT_STAT_ATTACKS, 4);
    Total(uZT_STAT_TARGETS_HIT, 3);
    ASSERT_TRUE(Z::GetStatValue(uZT_STAT_ACCURACY, xOut, nullptr));
    EXPECT_EQ(75, xOut.GetInt());
    Total(uZT_STAT_TARGETS_HIT, 9);
    ASSERT_TRUE(Z::GetStatValue(uZT_STAT_ACCURACY, xOut, nullptr));
    EXPECT_EQ(100, xOut.GetInt());
    // Fewer than two deaths or losses divide by one.
    Total(uZT_STAT_TOTAL_KILLS, 7);
    // 7 kills over 1 death give 7, and the 2 deaths set next give 3.5. The output is a float,
    // unlike the accuracy above.
    Total(uZT_STAT_DEATHS, 1);
    ASSERT_TRUE(Z::GetStatValue(uZT_STAT_KILL_DEATH_RATIO, xOut, nullptr));
    EXPECT_FLOAT_EQ(7.0f, xOut.GetFloat());
    Total(uZT_STAT_DEATHS, 2);
    Z::GetStatValue(uZT_STAT_KILL_DEATH_RATIO, xOut, nullptr);
    EXPECT_FLOAT_EQ(3.5f, xOut.GetFloat());
    // The losses are not stored but come from matches played minus matches won: 5 - 3 = 2, so the
    // ratio is 3 / 2 = 1.5.
    Total(uZT_STAT_MATCHES_PLAYED, 5);
    Total(uZT_STAT_MATCHES_WON, 3);
    Z::GetStatValue(uZT_STAT_WIN_LOSS_RATIO, xOut, nullptr);
    EXPECT_FLOAT_EQ(1.5f, xOut.GetFloat());
    // The highest difficulty a mission was completed at; -1 for none.
    unsigned int const uMission = uZT_MISSION_COMPLETED_FOR_DIFFICULTY_STATS[0];
    EXPECT_TRUE(Z::IsLevelDifficultyCompletionStat(uMission));
    EXPECT_TRUE(Z::IsLevelDifficultyCompletionStat(uZT_MISSION_COMPLETED_FOR_DIFFICULTY_NO_SAVE_STATS[7]));
    EXPECT_FALSE(Z::IsLevelDifficultyCompletionStat(uZT_STAT_XP));
    Z::GetStatValue(uMission, xOut, nullptr);
    EXPECT_EQ(-1, xOut.GetInt());
    // Two completions, at difficulties 1 and 3. The query has to find the highest recorded value
    // of the attribute, 3, and not add up or count the completions.
    S::HandleEventImmediate(42u, 1, Bag(41u, 1));
    S::HandleEventImmediate(42u, 1, Bag(41u, 3));
    Z::GetStatValue(uMission, xOut, nullptr);
    EXPECT_EQ(3, xOut.GetInt());
    // Nothing was recorded for the variant without manual saves, so it stays at -1 although the
    // ordinary mission statistic now answers 3.
    Z::GetStatValue(uZT_STAT_HIGHEST_DIFFICULTY_NO_MANUAL_SAVES, xOut, nullptr);
    EXPECT_EQ(-1, xOut.GetInt());
    // Any other statistic: its total, narrowed by the bag.
    Kill(2, 2);
    Bag const xRifle(3u, 2);
    ASSERT_TRUE(Z::GetStatValue(H("Kills"), xOut, &xRifle));
    EXPECT_EQ(2, xOut.GetInt());
    EXPECT_FALSE(Z::GetStatValue(H("Missing"), xOut, nullptr));
}

TEST_F(ZT_StatTrackerConsoleTest, TotalTimePlayedFormats)
{
    StartAll();
    EXPECT_EQ("00:00", Line(L"StatTracking.PopulateTotalTimePlayed"));
    // The time shown is the stored total plus the current session: 90000 + 61 = 90061 seconds, or
    // 1:01:01:01. Days appear without a leading zero, hours only when needed, and minutes even
    // when they are 0, as in 00:59.
    struct Case
    {
        float fTotal, fCurrent;
        char const* szShown;
    } const axCases[] = {{90000.0f, 61.0f, "1:01:01:01"}, {3600.0f, 0.0f, "01:00:00"}, {0.0f, 59.0f, "00:59"}};
    for (Case const& x : axCases)
    {
        S::SetStatistic(uZT_STAT_PLAY_TIME, Float(x.fTotal), ESTATTRACKING_VALUETYPE_TOTAL);
        S::SetStatistic(uZT_STAT_CURRENT_PLAY_TIME, Float(x.fCurrent), ESTATTRACKING_VALUETYPE_CURRENT);
        EXPECT_EQ(x.szShown, Line(L"StatTracking.PopulateTotalTimePlayed"));
    }
}

TEST_F(ZT_StatTrackerConsoleTest, HelpPrintsExactlyTheHelpText)
{
    StartAll();
    // One kill is recorded so that asking for help on ResetAll can be seen not to run the command:
    // the total must still be 1 after the loop and drops to 0 when the command itself is run.
    Kill(2, 1);
    struct Case
    {
        wchar_t const* wszName;
        char const* szHelp;
    } const axCases[] = {
        {L"StatTracking.PrintTotalAttribute", "Prints the total value for the given statistic."},
        {L"StatTracking.PrintCurrentAttributeCumulative",
         "Prints the sum of the current values of multiple statistics with attributes delimited by a +. eg. "
         "Stat=Kills;Item Type=Rifle;+Stat=Kills;Item Type=SMG;."},
        {L"StatTracking.ListBoxTemplateRecentReward",
         "Populates the template type of the reward, returns 0 for collectible and 1 for tutorial"},
        {L"StatTracking.PopulateTotalTimePlayed", "Populates the Total Play time"},
        {L"StatTracking.VisbilityNoRibbonEarned", "visibility function for the last earned Ribbon"},
        {L"StatTracking.ResetAll", ""},
        {L"Survival.PopulateWaveBonusScore", ""},
    };
    for (Case const& x : axCases)
        EXPECT_EQ(x.szHelp, Line(std::wstring(L"Help ") + x.wszName)) << x.szHelp;
    EXPECT_EQ(1, S::GetTotalStatisticAsInt(H("Kills"), 0)); // help did not reset
    EXPECT_EQ("", Line(L"StatTracking.ResetAll"));
    EXPECT_EQ(0, S::GetTotalStatisticAsInt(H("Kills"), 0));
}

TEST_F(ZT_StatTrackerConsoleTest, WaveBonusRows)
{
    StartAll();
    // Row 0 (wave 2) and row 1 (the challenge bonus).
    m_xMenus.uWave = 2;
    // Row 0 starts at byte 144 and row 1 at byte 174, 30 bytes apart, and wave 2 is found 4 bytes
    // into its row. Both values are below 256 and fit in the one byte written.
    m_xSurvival.aucBlock[144 + 4] = 50;
    m_xSurvival.aucBlock[174 + 4] = 25;
    EXPECT_EQ("+ 50", Line(L"Survival.PopulateWaveBonusScore 0"));
    EXPECT_EQ("", Line(L"Survival.PopulateWaveBonusScore 1"));
    EXPECT_EQ("0", Line(L"Survival.IsWaveBonusAward 1"));
    // Row 1 already had its 25 in the block and still showed nothing; this flag is what makes the
    // row count as an award.
    ZT_StatTracker_GetSurvivalState().m_bChallengeBonus = true;
    EXPECT_EQ("+ 25", Line(L"Survival.PopulateWaveBonusScore 1"));
    EXPECT_EQ("1", Line(L"Survival.IsWaveBonusAward 1"));
    // Solo survival shows the next row; past row 6 nothing.
    m_xMenus.bSolo = true;
    // In solo survival the row number is moved on by one, so row 0 shows the 25 of row 1, and row
    // 6 becomes row 7, past the last one.
    EXPECT_EQ("+ 25", Line(L"Survival.PopulateWaveBonusScore 0"));
    EXPECT_EQ("", Line(L"Survival.PopulateWaveBonusScore 6"));
    EXPECT_EQ("0", Line(L"Survival.IsWaveBonusAward 6"));
    // Row 6 of the last wave lies past the block's end: 0, never read.
    m_xMenus.bSolo = false;
    m_xMenus.uWave = 99;
    EXPECT_EQ("", Line(L"Survival.PopulateWaveBonusScore 6"));
    EXPECT_EQ("0", Line(L"Survival.IsWaveBonusAward 6"));
    EXPECT_EQ("", Line(L"Survival.PopulateRoundCompletion"));
    // The round bonus comes from a blueprint. It is empty while the blueprint is absent and is
    // found as soon as it is inserted, with no restart of the statistics.
    Tolva_Blueprint* pxBonus = new Tolva_Blueprint();
    pxBonus->SetHashIDs(0x7C618FB8u, 0);
    pxBonus->AddParameter(0x00000EF8u, Int(120));
    m_pxType->GetBlueprints().Insert(0x7C618FB8u, pxBonus);
    EXPECT_EQ("+ 120", Line(L"Survival.PopulateRoundCompletion"));
}

TEST_F(ZT_StatTrackerConsoleTest, RecentRewardListBox)
{
    StartAll();
    // Starts as true so that the false expected below has to come from the command. No reward has
    // been added yet, so row 0 does not exist.
    bool bResult = true;
    EXPECT_EQ("0", Line(L"StatTracking.VisibilityRecentReward"));
    Line(L"StatTracking.ListBoxTemplateRecentReward 0", bResult);
    EXPECT_FALSE(bResult);
    // The list is shown newest first. The tutorial added last becomes row 0, with template 1, and
    // the letter moves to row 1, with template 0.
    Z::AddNewToRecentReward(H("Letter"), 5);
    Z::AddNewToRecentReward(H("Tutorial.Crouch"), 10);
    EXPECT_EQ("1", Line(L"StatTracking.VisibilityRecentReward"));
    EXPECT_EQ("1", Line(L"StatTracking.ListBoxTemplateRecentReward 0"));
    EXPECT_EQ("0", Line(L"StatTracking.ListBoxTemplateRecentReward 1"));
    // Two rewards fill rows 0 and 1, so row 2 is the first one out of range and is refused.
    Line(L"StatTracking.ListBoxOpenPopUpForEntry 2", bResult);
    EXPECT_FALSE(bResult);
    EXPECT_EQ("", Line(L"StatTracking.ListBoxOpenPopUpForEntry 1"));
    EXPECT_EQ(H("Letter"), m_xMenus.uPopUp);
    // The fake starts with type 0, so the -1 shows that the pop-up was really requested and with
    // which type.
    EXPECT_EQ(-1, m_xMenus.iPopUpType);
    Line(L"StatTracking.ListBoxOpenPopUpForEntry 0", bResult); // no tutorial blueprint: nothing requested
    EXPECT_TRUE(bResult);
    EXPECT_EQ(0u, m_xMenus.uTutorial);
}

TEST_F(ZT_StatTrackerConsoleTest, DataFormatsTakeOnlyNumbers)
{
    double const adNumbers[] = {1234.0, 0.5};
    // A format may use only number conversions. %s, %n and %p are copied as plain text and use up
    // no number, so the %d after them still gets 1234. A %d beyond the two numbers and the
    // over-wide %999d are copied as well. For %d the 0.5 is cut to 0.
    struct Case
    {
        wchar_t const* wszFormat;
        wchar_t const* wszShown;
    } const axCases[] = {
        {L"%d XP", L"1234 XP"},
        {L"%d / %d", L"1234 / 0"},
        {L"%.1f m", L"1234.0 m"},
        {L"%s %n %p %d%%", L"%s %n %p 1234%"},
        {L"%d %d %d", L"1234 0 %d"},
        {L"%999d", L"%999d"},
        {L"%", L"%"},
    };
    for (Case const& x : axCases)
    {
        wchar_t awcOut[64];
        ZT_StatTracker_FormatNumbers(awcOut, 64, x.wszFormat, adNumbers, 2);
        EXPECT_EQ(std::wstring(x.wszShown), std::wstring(awcOut));
    }
    // Room for four characters including the terminator, so 1234 is cut to 123 and the string
    // still ends properly.
    wchar_t awcSmall[4];
    ZT_StatTracker_FormatNumbers(awcSmall, 4, L"%d", adNumbers, 1);
    EXPECT_EQ(std::wstring(L"123"), std::wstring(awcSmall));
}
} // namespace zt_stattracker_console_test

// The default menu-image answers fill the menu system's population image: an
// icon hash is a texture before a tile, the tiled answer takes tiles only,
// an unknown hash leaves the image alone and blank clears its colour.
TEST(ZT_StatTrackerConsoleImageTest, TheDefaultsFillTheCurrentMenuImage)
{
    // This test has no fixture, so it registers one texture and one tile itself, under different
    // names, to tell the two lookups apart.
    int const iTexture = Tolva_Texture_Management::AddTextureWithResetGroup("stat_console_icon", 4);
    ASSERT_GE(iTexture, 0);
    Tolva_TiledTextureInfo xTile;
    xTile.m_uTileHash = Tolva_GetHashID("stat_console_tile");
    ASSERT_TRUE(Tolva_TiledTextureManagement::AddTile(xTile));
    ZT_StatTracker_ConsoleNeighbours xDefaults;
    Tolva_GUIMenu_Element_Image xImage;
    {
        // Makes xImage the image that the menu answers write to for the length of this block. The
        // calls below name no target, so they must stay inside it.
        Tolva_GUIMenu_Root::PopulationObjectScoper xScope(&xImage);
        xDefaults.SetMenuImage(Tolva_GetHashID("stat_console_icon"));
        EXPECT_EQ(xImage.GetTextureIndex(), iTexture);
        xDefaults.SetMenuImageTiled(Tolva_GetHashID("stat_console_icon")); // a texture, not a tile
        EXPECT_EQ(xImage.GetTileHash(), 0u);
        xDefaults.SetMenuImageTiled(Tolva_GetHashID("stat_console_tile"));
        EXPECT_EQ(xImage.GetTileHash(), Tolva_GetHashID("stat_console_tile"));
        // Neither an unknown hash nor 0 may change the image, so the tile set before both calls
        // must still be there after them.
        xDefaults.SetMenuImage(Tolva_GetHashID("stat_console_nothing"));
        xDefaults.SetMenuImageTiled(0u);
        EXPECT_EQ(xImage.GetTileHash(), Tolva_GetHashID("stat_console_tile"));
        xDefaults.SetMenuImageBlank();
        // Blanking is seen in the fourth colour component, the alpha, which becomes 0.
        EXPECT_EQ(xImage.GetColour()[3], 0.0f);
    }
    // Takes the added tile out of the global table again, as there is no TearDown to do it.
    Tolva_TiledTextureManagement::Reset();
}
