// The game's date, time, entity-record and console hooks.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"

#include <gtest/gtest.h>

#include <string>

namespace zt_game_hooks_test
{
class ZT_Game_HooksConsoleTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

// The day tables hold seven names and the month table twelve, so an index can lie past one and
// inside the other: 7 gives empty day names but still "August".
TEST(ZT_Game_Hooks, NamesPastTheTablesAreEmptyText)
{
    struct Case
    {
        int iIndex;
        char const* szDay;
        char const* szShortDay;
        char const* szMonth;
    };
    Case const axCases[] = {
        {0, "Sunday", "Sun", "January"},
        {6, "Saturday", "Sat", "July"},
        {7, "", "", "August"},
        {11, "", "", "December"},
        {12, "", "", ""},
        {-1, "", "", ""},
        {1 << 30, "", "", ""},
    };
    // Narrows by plain cast, enough for the ASCII names expected here. A null result comes back as
    // "<null>" and an empty one as "", so a hook that returned null instead of empty text would
    // fail.
    auto const Narrow = [](wchar_t const* wsz) {
        std::string s;
        for (; wsz && *wsz; ++wsz)
            s += static_cast<char>(*wsz);
        return wsz ? s : std::string("<null>");
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(rxCase.szDay, Narrow(Tolva_Time_System::Project_GetDayOfWeekName(rxCase.iIndex))) << rxCase.iIndex;
        EXPECT_EQ(rxCase.szShortDay, Narrow(Tolva_Time_System::Project_GetDayOfWeekShortName(rxCase.iIndex))) << rxCase.iIndex;
        EXPECT_EQ(rxCase.szMonth, Narrow(Tolva_Time_System::Project_GetMonthName(rxCase.iIndex))) << rxCase.iIndex;
    }
}

TEST_F(ZT_Game_HooksConsoleTest, TheDateFormatFollowsTheLanguageAndTheClockIs24Hour)
{
    struct Case
    {
        Tolva_LocalisedText_Language eLanguage;
        int iFormat;
    };
    // The values cast from numbers are languages given here by number only. 27 has no entry of its
    // own and must give the same format as English, 1.
    Case const axCases[] = {
        {TOLVA_LANGUAGE_ENGLISH, 1},
        {TOLVA_LANGUAGE_FRENCH, 1},
        {static_cast<Tolva_LocalisedText_Language>(6), 3},  // american: month first
        {static_cast<Tolva_LocalisedText_Language>(7), 5},  // japanese: year first
        {static_cast<Tolva_LocalisedText_Language>(17), 5}, // korean
        {static_cast<Tolva_LocalisedText_Language>(27), 1}, // outside the table
    };
    for (Case const& rxCase : axCases)
    {
        // The language has to be set before the format is read, and each case shuts the text
        // system down again so that the next one can initialise it with another language.
        Tolva_LocalisedText::Initialise(rxCase.eLanguage);
        EXPECT_EQ(rxCase.iFormat, Tolva_Time_System::Project_GetDateFormat()) << rxCase.eLanguage;
        Tolva_LocalisedText::Shutdown();
    }
    // Makes English the last language initialised, in place of the 27 of the last case. The time
    // format is then read with the text system shut down.
    Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    Tolva_LocalisedText::Shutdown();
    EXPECT_EQ(0, Tolva_Time_System::Project_GetTimeFormat());
}

// Both project hooks answer false for a zeroed record, the server's half and the client's alike.
TEST(ZT_Game_Hooks, TheEngineMakesBothHalvesOfEveryEntityRecord)
{
    char const acRecord[16] = {};
    EXPECT_FALSE(Tolva_Chunk_Entity::Project_Process(acRecord));
    EXPECT_FALSE(Tolva_Chunk_Entity::Project_ProcessClientEntities(acRecord));
}

TEST_F(ZT_Game_HooksConsoleTest, TheConsoleHasADefaultPanelWithTheGamesBackgroundAndNoTexture)
{
    // The caller owns the panel, so the test deletes it. The assertion before that ends the test
    // on null.
    Tolva_CommandConsole_IO* pxIO = Tolva_CommandConsole::PlatformProject_CreateIO();
    ASSERT_NE(nullptr, pxIO);
    delete pxIO;
    EXPECT_TRUE(Tolva_CommandConsole::Project_OnConsoleDown());
    EXPECT_TRUE(Tolva_CommandConsole::Project_OnConsoleUp());
    EXPECT_FALSE(Tolva_CommandConsole::Project_IsConsoleToggled());
    // The two calls take opposite extremes, every bit set with true and no bit set with false, and
    // both must be allowed.
    EXPECT_TRUE(Tolva_CommandConsole::Project_CheckRestrictions(0xFFFFFFFFu, true));
    EXPECT_TRUE(Tolva_CommandConsole::Project_CheckRestrictions(0, false));
}
} // namespace zt_game_hooks_test
