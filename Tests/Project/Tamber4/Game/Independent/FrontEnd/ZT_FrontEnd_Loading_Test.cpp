// The front end's loads: the loading screen each load shows, the front
// end's file list with its downloaded content, the scene's path (also the
// platform's lookup among the application's files).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Tests/Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TestNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_frontend_loading_test
{
using zt_frontend_test::RecordingNeighbours;
using FE = ZT_FrontEnd;

// Runs the front end's load functions with a RecordingNeighbours object installed as their
// collaborator and compares the log of calls it collected with the expected text. That object is
// input and output at once: a test first sets which banks, files or mission names exist, then
// calls FE, and reads the log last. FE, ZT_Core and the installed neighbours pointer are static
// state, so the fixture resets them before and after each of its tests. The last test stands
// outside the fixture, because it needs no neighbours but only content roots in which to place a
// bundle file.
class ZT_FrontEnd_LoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FE::Test_Reset();
        ZT_Core::Test_Reset();
        ZT_FrontEnd_Neighbours::Set(&m_xN);
    }
    void TearDown() override
    {
        // Uninstalls m_xN while it is still alive: the fixture and its members are destroyed after
        // TearDown, and a static pointer kept past that would dangle.
        ZT_FrontEnd_Neighbours::Set(nullptr);
        FE::Test_Reset();
        ZT_Core::Test_Reset();
    }
    RecordingNeighbours m_xN;
};

TEST_F(ZT_FrontEnd_LoadingTest, TheScenePathTakesTheLevelExtensionOnce)
{
    // Copied into a std::string so that the later comparison is with the first call's text, not
    // with storage that the second call may have written again.
    std::string const xFirst = FE::Get3DEnvLevelPath();
    EXPECT_EQ(xFirst, "Envs\\3D_FrontEnd\\3D_FrontEnd.pc");
    // A second append to the same storage would show up here as a path ending in .pc.pc.
    EXPECT_EQ(std::string(FE::Get3DEnvLevelPath()), xFirst);
}

TEST_F(ZT_FrontEnd_LoadingTest, TheFrontEndFilesComeInOrderWithTheExistingDLCFiles)
{
    m_xN.bDLCBankExists = true;
    // Four shapes of name: Pack1.pc turns into the existing Pack1.tts, Pack2.pc has no index,
    // Pack3 has no extension to replace yet still gets .tts, and a name of 203 characters (200 +
    // 3) whose index does not exist must drop out without disturbing the rest.
    m_xN.xDLCFiles = {"DLC\\Pack1.pc", "DLC\\Pack2.pc", "DLC\\Pack3", std::string(200, 'x') + ".pc"};
    m_xN.xExistingFiles = {"DLC\\Pack1.tts", "DLC\\Pack3.tts"};  // Pack2's index is missing: skipped
    FE::AddFrontEndFiles();
    // The whole list is compared, so order counts: the downloaded indices lead, each tagged with
    // the bank it comes from, and the front end's own files follow.
    EXPECT_EQ(m_xN.Files(), (std::vector<std::string>{
                                "DLC\\Pack1.tts @DLC/99547/2",
                                "DLC\\Pack3.tts @DLC/99547/2",
                                "Envs\\3D_FrontEnd\\3D_FrontEnd.pc",
                                "Envs\\3D_FrontEnd\\3D_FrontEnd.tts",
                                "Misc\\Common.tts",
                                "GUIMenu\\Frontend.gui",
                                "GUIMenu\\messagebox.gui",
                                "Chars\\MP.pc",
                                "Chars\\MP.tts",
                                "Chars\\MP_AXIS.pc",
                                "Chars\\MP_AXIS.tts",
                            }));
    // The bank exists in this setup, so asking for its creation again would be an error.
    EXPECT_FALSE(m_xN.Called("create bank 99547 DLC 2"));
}

TEST_F(ZT_FrontEnd_LoadingTest, WithoutTheDLCBankItIsMadeAndTheContentCallbackLoads)
{
    m_xN.bMessageBoxPageLoaded = true;
    FE::AddFrontEndFiles();
    EXPECT_TRUE(m_xN.Called("create bank 99547 DLC 2"));
    EXPECT_TRUE(m_xN.Called("dlc callback"));
    std::vector<std::string> const xFiles = m_xN.Files();
    // No downloaded files are set up here, so the scene itself comes first.
    EXPECT_EQ(xFiles.front(), "Envs\\3D_FrontEnd\\3D_FrontEnd.pc");
    // The message boxes' page is loaded already: not asked for again.
    for (std::string const& rxFile : xFiles)
        EXPECT_NE(rxFile, "GUIMenu\\messagebox.gui");
    // Empties the log so that the exact comparison below sees nothing but the request of
    // AddIISFiles.
    m_xN.xCalls.clear();
    FE::AddIISFiles();
    EXPECT_EQ(m_xN.Files(), (std::vector<std::string>{"GUIMenu\\Title.gui"}));
}

// The loading screen a load shows, by how the front end was entered.
TEST_F(ZT_FrontEnd_LoadingTest, TheLoadingScreenFollowsHowTheFrontEndWasEntered)
{
    // xCalls is the complete log of one load, so an additional, absent or moved call fails the
    // case, not just a wrong screen.
    struct
    {
        char const* szName;
        bool bFromGame;
        bool bVisibleName;
        std::vector<std::string> xCalls;
        bool bContinue;
    } const axCases[] = {
        {"not from a game", false, false,
         {"loader reset", "auto finish 0", "screen GUIMenu\\Loading_Frontend.gui 0x06E481B5", "begin 0xB5EC8E12 Frontend 4"},
         false},
        {"from a game, the mission has a name: the rewards", true, true,
         {"loader reset", "auto finish 0", "screen GUIMenu\\Loading_Frontend.gui 0xA7CE1386", "auto finish 0", "ready 0",
          "begin 0xB5EC8E12 Frontend 4"},
         false},
        {"from a game otherwise", true, false,
         {"loader reset", "auto finish 0", "screen GUIMenu\\Loading_Initial.gui 0xEA5AE341", "auto finish 1", "ready 1",
          "begin 0xB5EC8E12 Frontend 4"},
         true},
    };
    for (auto const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // A new object clears the previous case's log and flags. The installed pointer stays good,
        // because the value is assigned into the same m_xN.
        m_xN = RecordingNeighbours();
        m_xN.bVisibleMissionName = rxCase.bVisibleName;
        ZT_Core::SetToFrontEndFromInGame(rxCase.bFromGame);
        // Set to false before the load, so that the true expected in the last row can come from
        // nothing but StartAsyncLoad.
        ZT_FrontEnd_LoadingScreen_Rewards::SetContinueAfterLoading(false);
        FE::StartAsyncLoad(true, true, nullptr);
        EXPECT_EQ(m_xN.xCalls, rxCase.xCalls);
        EXPECT_EQ(ZT_FrontEnd_LoadingScreen_Rewards::ShouldContinueAfterLoading(), rxCase.bContinue);
    }
}

// The platform's form: the scene among the application's own files, found
// by its lower-case folder; an empty answer without it or without room.
TEST(ZT_FrontEnd_Loading_Platform, TheSceneIsFoundInTheBundleOrTheAnswerIsEmpty)
{
    Tolva_TestContentRoots xRoots;
    // Filled beforehand: a lookup that failed without writing an answer would hand back this text
    // instead of an empty string.
    char acPath[1024] = "stale";
    EXPECT_STREQ(FE::Platform_Get3DEnvLevelPath(acPath, sizeof acPath), "");
    xRoots.WriteBundleFile("envs/3D_FrontEnd/3D_FrontEnd.pc", {1, 2, 3});
    std::string const xFound = FE::Platform_Get3DEnvLevelPath(acPath, sizeof acPath);
    // Just the tail is checked, since the part in front of it is the content root's own path.
    EXPECT_NE(xFound.find("/envs/3D_FrontEnd/3D_FrontEnd.pc"), std::string::npos) << xFound;
    // The file exists by now, so the empty answer is due to the size alone. The tail by itself has
    // 32 characters, and no cut-off path may come back.
    char acSmall[8];
    EXPECT_STREQ(FE::Platform_Get3DEnvLevelPath(acSmall, sizeof acSmall), "");
}
} // namespace zt_frontend_loading_test
