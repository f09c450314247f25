/*
 * Feeds command lines to UI::HostOptions and checks either the fields it fills or its refusal. The
 * local Parse turns a list of strings into an argument array with a program name in front. Touch
 * scripts are written to the temporary directory first and passed by path. Each command line gets
 * a new options object, so fields it does not mention show their defaults.
 */
#include "StandIn/UIKit/UI_ApplicationMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace UI_HostOptions_Test_Local
{
// Takes the list by value because the argument array needs writable characters. The strings die on
// return, so the options must keep copies of what they need.
bool Parse(std::vector<std::string> axArguments, UI::HostOptions& xOptions)
{
    // The name goes in before the pointers are gathered, since inserting moves the strings. The
    // array has no closing null pointer, so parsing has to go by the count.
    axArguments.insert(axArguments.begin(), "tamber4");
    std::vector<char*> apszArguments;
    for (std::string& szArgument : axArguments)
        apszArguments.push_back(szArgument.data());
    return xOptions.Parse(static_cast<int>(apszArguments.size()), apszArguments.data());
}
}  // namespace UI_HostOptions_Test_Local

TEST(UI_HostOptions, ReadsFramesEventsAndTheScreen)
{
    UI::HostOptions xOptions;
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--frames", "12", "--content", "c", "--event", "3:resign", "--event",
                                                  "3:background", "--screen", "1024x768", "--scale", "2", "--idiom",
                                                  "pad", "--paced", "--frame-png", "7:out/frame"},
                                                 xOptions));
    EXPECT_EQ(xOptions.uFrames, 12u);
    EXPECT_EQ(xOptions.szContent, "c");
    // Both events wait for frame 3 and must stay in command-line order: resigning active comes
    // before entering the background.
    ASSERT_EQ(xOptions.axEvents.size(), 2u);
    EXPECT_EQ(xOptions.axEvents[0].uAfterFrame, 3u);
    EXPECT_EQ(xOptions.axEvents[0].szSelector, "applicationWillResignActive:");
    EXPECT_EQ(xOptions.axEvents[1].szSelector, "applicationDidEnterBackground:");
    EXPECT_EQ(xOptions.dWidth, 1024.0);
    EXPECT_EQ(xOptions.dHeight, 768.0);
    EXPECT_EQ(xOptions.dScale, 2.0);
    EXPECT_TRUE(xOptions.bPad);
    EXPECT_TRUE(xOptions.bPaced);
    EXPECT_EQ(xOptions.uFramePng, 7u);
    EXPECT_EQ(xOptions.szFramePng, "out/frame");
    EXPECT_FALSE(xOptions.bDevConsole);
    EXPECT_FALSE(xOptions.bRandomSeed);
    UI::HostOptions xDeveloper;
    // 0 is a valid seed, so bRandomSeed and not the number tells whether one was given.
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--dev-console", "--frames", "3", "--random-seed", "0"}, xDeveloper));
    EXPECT_TRUE(xDeveloper.bDevConsole);
    EXPECT_TRUE(xDeveloper.bRandomSeed);
    EXPECT_EQ(xDeveloper.uRandomSeed, 0u);
    EXPECT_EQ(xDeveloper.uFrames, 3u);
    // 0 stands for no port given, which works because the option itself refuses 0.
    EXPECT_EQ(xDeveloper.uLanPort, 0u);
    // A match needs the local network's port; hosting and joining are either or.
    UI::HostOptions xHost;
    // The match option comes before its port here and after it below, so the need for a port can
    // only be judged once all arguments are read.
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--host-match", "--lan-port", "40001"}, xHost));
    EXPECT_EQ(xHost.uLanPort, 40001u);
    EXPECT_TRUE(xHost.bHostMatch);
    EXPECT_FALSE(xHost.bJoinMatch);
    UI::HostOptions xJoin;
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--lan-port", "65535", "--join-match"}, xJoin));
    EXPECT_TRUE(xJoin.bJoinMatch);
    EXPECT_TRUE(xJoin.szAnalyticsUrl.empty());
    // The analytics service's address is kept as given.
    UI::HostOptions xAnalytics;
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--analytics-url", "http://127.0.0.1:8080/"}, xAnalytics));
    EXPECT_EQ(xAnalytics.szAnalyticsUrl, "http://127.0.0.1:8080/");
    // Console lines keep their frame, their order and every character after
    // the first colon.
    UI::HostOptions xLines;
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--console", "30:Sample.Equip 5501 draw", "--console", "2:a:b c"}, xLines));
    // Lines are not sorted by frame: 30 stays ahead of 2. In 2:a:b c only the first colon splits,
    // leaving a:b c.
    ASSERT_EQ(xLines.axConsoleLines.size(), 2u);
    EXPECT_EQ(xLines.axConsoleLines[0].uAfterFrame, 30u);
    EXPECT_EQ(xLines.axConsoleLines[0].szLine, "Sample.Equip 5501 draw");
    EXPECT_EQ(xLines.axConsoleLines[1].uAfterFrame, 2u);
    EXPECT_EQ(xLines.axConsoleLines[1].szLine, "a:b c");
    // Lines for the signal keep their order and every character.
    UI::HostOptions xSignal;
    // These lines carry no frame number, so the colon in b:c is part of the text.
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--console-on-signal", "Match.Shoot 1001 40 x", "--console-on-signal", "b:c"}, xSignal));
    EXPECT_EQ(xSignal.axConsoleOnSignal, (std::vector<std::string>{"Match.Shoot 1001 40 x", "b:c"}));
}

TEST(UI_HostOptions, RefusesBadOptions)
{
    // Many entries sit just past a limit: 2147483648 is 2^31, one above the largest signed 32-bit
    // value, and 65536 is one above the largest port. The last address has 8 + 248 = 256
    // characters. Others lack a value, carry trailing text as 12x does, or ask for something
    // before frame 1. Joining without a port is refused even when other valid options follow.
    std::vector<std::vector<std::string>> const axBad = {
        {"--frames"},         {"--frames", "-1"},       {"--frames", "12x"}, {"--frames", "100000001"},
        {"--event", "3"},     {"--event", "x:resign"},  {"--event", "3:nap"}, {"--screen", "100"},
        {"--screen", "0x10"}, {"--scale", "nan"},       {"--idiom", "watch"}, {"--fast", "1"},
        {"--frame-png", "0:f"}, {"--frame-png", "3"},     {"--frame-png", "3:"}, {"--frame-png", ":f"},
        {"--console", "0:x"},   {"--console", "3"},       {"--console", "3:"},   {"--console", ":x"},
        {"--console-on-signal"}, {"--console-on-signal", ""},
        {"--random-seed"},      {"--random-seed", "-1"},  {"--random-seed", "2147483648"},
        {"--lan-port", "0"},    {"--lan-port", "65536"},  {"--host-match"},      {"--join-match", "--frames", "3"},
        {"--lan-port", "9", "--host-match", "--join-match"},
        // Addresses the engine's command line could not carry whole, or no address.
        {"--analytics-url"},    {"--analytics-url", "ftp://x/"}, {"--analytics-url", "http://"},
        {"--analytics-url", "http://a b/"}, {"--analytics-url", "http://a\"b/"},
        {"--analytics-url", "https://" + std::string(248, 'a')},
    };
    for (auto const& axArguments : axBad)
    {
        UI::HostOptions xOptions;
        EXPECT_FALSE(UI_HostOptions_Test_Local::Parse(axArguments, xOptions)) << axArguments[0];
    }
}

// Touch scripts: "frame finger x y phase" lines with comments and blank
// lines; a bad line or a missing file refuses the option.
TEST(UI_HostOptions, ReadsTouchScriptsAndRefusesBadLines)
{
    // TempDir ends with a path separator, so file names are appended directly.
    std::string const szDir = ::testing::TempDir();
    struct Case
    {
        char const* szText;
        bool bGood;
        std::size_t uTouches;
    };
    // The good script has a comment line, a blank line and a comment after a touch, yet gives
    // three touches. The bad ones hold an unknown phase, finger 12, a missing phase, an extra word
    // and a coordinate that is not a number.
    for (Case const& rxCase : {Case{"# walk\n10 0 100 300 began\n\n11 0 100 250.5 moved # up\n40 0 100 250 ended\n", true, 3},
                               Case{"10 0 100 300 pressed\n", false, 0}, Case{"10 12 100 300 began\n", false, 0},
                               Case{"10 0 100 began\n", false, 0}, Case{"10 0 1 2 began extra\n", false, 0},
                               Case{"10 0 nan 2 began\n", false, 0}})
    {
        std::string const szPath = szDir + "touch_script.txt";
        // Opening for writing empties the file, so no text from the previous case remains.
        std::FILE* const pxFile = std::fopen(szPath.c_str(), "w");
        ASSERT_NE(pxFile, nullptr);
        std::fputs(rxCase.szText, pxFile);
        // Closing writes out the buffered text; parsing before that could find an empty script.
        std::fclose(pxFile);
        UI::HostOptions xOptions;
        EXPECT_EQ(UI_HostOptions_Test_Local::Parse({"--touch-script", szPath}, xOptions), rxCase.bGood) << rxCase.szText;
        // A refused script must also leave the touch list empty.
        EXPECT_EQ(xOptions.axTouches.size(), rxCase.uTouches) << rxCase.szText;
    }
    UI::HostOptions xMissing;
    EXPECT_FALSE(UI_HostOptions_Test_Local::Parse({"--touch-script", szDir + "no_such_script.txt"}, xMissing));
    UI::HostOptions xRead;
    std::string const szPath = szDir + "touch_script_one.txt";
    std::FILE* const pxFile = std::fopen(szPath.c_str(), "w");
    ASSERT_NE(pxFile, nullptr);
    std::fputs("7 3 12.5 40 cancelled\n", pxFile);
    std::fclose(pxFile);
    ASSERT_TRUE(UI_HostOptions_Test_Local::Parse({"--touch-script", szPath}, xRead));
    ASSERT_EQ(xRead.axTouches.size(), 1u);
    EXPECT_EQ(xRead.axTouches[0].uAfterFrame, 7u);
    EXPECT_EQ(xRead.axTouches[0].uFinger, 3u);
    EXPECT_EQ(xRead.axTouches[0].dX, 12.5);
    // The phase word is stored as a number, and cancelled becomes 3.
    EXPECT_EQ(xRead.axTouches[0].uPhase, 3u);
}
