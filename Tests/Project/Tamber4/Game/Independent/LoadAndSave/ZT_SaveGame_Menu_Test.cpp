// The save and load pages' console side without storage: help texts, list
// rows as the page reads them and message 34.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zt_savegame_menu_test
{
// Records the lobby messages; this machine hosts the lobby.
class Host : public ZT_Settings_Neighbours
{
public:
    bool HasLobby() const override { return true; }
    bool IsLobbyHost() const override { return true; }
};

class Recorder : public ZT_SaveGame_Neighbours
{
public:
    void SendLobbyMessage(unsigned int uMessage, char const* pcData, unsigned int uSize) override
    {
        // Building the string from pointer and size keeps the NUL bytes inside the payload, so
        // size() below gives the full byte count sent. A string made from the pointer alone would
        // end at the first NUL.
        m_xMessages.emplace_back(uMessage, std::string(pcData, uSize));
    }
    std::vector<std::pair<unsigned int, std::string>> m_xMessages;
};

// The settings and the save-game model are static state shared by all tests, so both are reset
// before and after each one. The commands are registered only for the length of a test.
class ZT_SaveGameMenuTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ZT_Settings::Test_Reset();
        ZT_SaveGame::Test_Reset();
        ZT_SaveGame::AddConsoleCmdsAndVars();
        // Cleared last, so that lines printed during the set-up are not joined to the output of
        // the first command a test runs.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        ZT_SaveGame::RemoveConsoleCmdsAndVars();
        ZT_SaveGame::Test_Reset();
        ZT_Settings::Test_Reset();
        Fixture::TearDown();
    }
    // What the command printed (the store wraps long lines: they are joined again).
    static std::string Run(std::wstring const& wsLine)
    {
        Tolva_CommandConsole::Execute(wsLine.c_str());
        std::string sPrinted;
        // Lines are joined without a separator, and an empty result means that the command printed
        // nothing. Each wide character is narrowed on its own, which holds only for plain ASCII
        // text.
        for (std::wstring const& rwsLine : Tolva_CommandConsole_TestSupport::TakeLines())
            sPrinted += std::string(rwsLine.begin(), rwsLine.end());
        return sPrinted;
    }
};

TEST_F(ZT_SaveGameMenuTest, HelpTextsAreTheCommandsOwn)
{
    struct Case
    {
        wchar_t const* wszCommand;
        char const* szHelp;
    };
    Case const axCases[] = {
        {L"Frontend.SaveGame.IsSelectedIndexMissingPackage", "Prints 1 if save exists but package missing, 0 otherwise"},
        {L"FrontEnd.SaveGame.PopSelectedSaveLevelName", "Populate level name string based on current selected index"},
        {L"FrontEnd.SaveGame.PopTimeInSelectedSave", "Populate time selected save index"},
        {L"FrontEnd.SaveGame.IsContinueSlotValid", "prints 1 if continue slot is valid"},
        {L"Frontend.SaveGame.UpdateSaveTimer", "Updates the timer which displays the 'Saving Content' spinner widget."},
        {L"Frontend.SaveGame.PopSaveGamesListTemplates",
         "Populate saved games list with level name and time - template 0 is manual save game entry, template 1 is "
         "autosave entry, template 2 is header with just string population, 3 is empty game"},
        {L"Frontend.SaveGame.ResetProfile", "Reset the player profile. A confirmation dialogue will show up before "
                                            "profile delete. This won't work from within the game!"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Run(std::wstring(L"Help ") + rxCase.wszCommand), rxCase.szHelp);
}

// The steps build on each other: the mode and selection left by one command are what the next
// checks read.
TEST_F(ZT_SaveGameMenuTest, ThePageReadsRowsTemplatesAndSelectionThroughTheConsole)
{
    // The campaign's load list without any save: 10 rows, headers at 0 and 3.
    std::string sTemplates;
    for (int iRow = 0; iRow <= 10; ++iRow)
        sTemplates += Run(L"Frontend.SaveGame.PopSaveGamesListTemplates " + std::to_wstring(iRow));
    // Each row prints one digit, so the position in the string is the row: 2 is a header, 3 an
    // empty game. Rows 1 and 2 are the autosaves and rows 4 to 9 the six manual slots.
    EXPECT_EQ(sTemplates, "2332333333"); // row 10 is past the list: nothing
    EXPECT_EQ(Run(L"Frontend.SaveGame.VisSaveGamesList 9"), "1");
    EXPECT_EQ(Run(L"Frontend.SaveGame.VisSaveGamesList 10"), "0");
    EXPECT_EQ(Run(L"Frontend.SaveGame.AreSavesPresentForCurrentGameMode"), "0");

    // Switches the page from loading to saving; OnInit then picks the starting row for that mode.
    Run(L"Frontend.InGame.Pause.OnSaveGame");
    EXPECT_TRUE(ZT_SaveGame::IsSavingGame());
    Run(L"Frontend.SaveGame.OnInit");
    EXPECT_EQ(ZT_SaveGame::GetSelectedIndex(), 1); // the first manual row without data
    EXPECT_EQ(Run(L"Frontend.SaveGame.IsSaveGameSelected 1"), "1");
    EXPECT_EQ(Run(L"Frontend.SaveGame.SetSelectedSaveIndex 6"), ""); // past the 6 manual slots: refused
    // The refused index leaves the earlier selection as it was.
    EXPECT_EQ(ZT_SaveGame::GetSelectedIndex(), 1);
    EXPECT_EQ(Run(L"Frontend.SaveGame.DoesSelectedIndexContainData"), "0");
    EXPECT_EQ(Run(L"FrontEnd.SaveGame.IsContinueSlotValid"), "0");
    // Without a valid continue slot the play time still prints as zero, not as an empty text.
    EXPECT_EQ(Run(L"FrontEnd.SaveGame.PopContinueSlotPlayTime"), "00:00");

    // Overwatch: one autosave, three manual slots.
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    Run(L"Frontend.InGame.Pause.OnLoadGame");
    // Two headers and four slots make six rows, so row 5 is the last one visible.
    EXPECT_EQ(Run(L"Frontend.SaveGame.VisSaveGamesList 5"), "1");
    EXPECT_EQ(Run(L"Frontend.SaveGame.VisSaveGamesList 6"), "0");
}

TEST_F(ZT_SaveGameMenuTest, TheContinueMessageCarriesTheExtensionInFourteenBytes)
{
    Host xHost;
    Recorder xRecorder;
    ZT_Settings::SetNeighbours(&xHost);
    ZT_SaveGame_Neighbours::Set(&xRecorder);
    ZT_SaveGame::SendContinueFromCheckpointMessage("Envs\\Levels\\m01.lvl");
    ZT_SaveGame::SendContinueFromCheckpointMessage("Envs\\m01.averyveryverylongextension");
    ZT_SaveGame::SendContinueFromCheckpointMessage("noextension");
    // An ASSERT, because the checks below index entries 0 to 2 and must not run on a shorter list.
    ASSERT_EQ(xRecorder.m_xMessages.size(), 3u);
    for (auto const& rxMessage : xRecorder.m_xMessages)
    {
        EXPECT_EQ(rxMessage.first, 34u);
        EXPECT_EQ(rxMessage.second.size(), 14u);
    }
    // c_str() stops at the first NUL and so compares the text without its padding; the message
    // without an extension is compared over all 14 bytes.
    EXPECT_EQ(std::string(xRecorder.m_xMessages[0].second.c_str()), "lvl");
    EXPECT_EQ(std::string(xRecorder.m_xMessages[1].second.c_str()), "averyveryvery"); // 13 and the NUL
    EXPECT_EQ(xRecorder.m_xMessages[2].second, std::string(14, '\0'));

    // The recorder stays set, so a message sent by mistake would still raise the count above 3.
    ZT_Settings::SetNeighbours(nullptr); // not the host: nothing is sent
    ZT_SaveGame::SendContinueFromCheckpointMessage("Envs\\Levels\\m01.lvl");
    EXPECT_EQ(xRecorder.m_xMessages.size(), 3u);
    // The recorder is a local and is destroyed before TearDown runs, so its pointer is withdrawn
    // here.
    ZT_SaveGame_Neighbours::Set(nullptr);
}

} // namespace zt_savegame_menu_test
