// The text box widget: starting an entry (and what a box without room
// does), the max length from the bound variable and its cap, the end of an
// entry (filters, write empty, commands, clearing, restarting on a
// keyboard), what the text element shows, and its records by version.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextBox.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace tolva_guimenu_textbox_test
{
using namespace Tolva_TestMenuRecords;
using Box = Tolva_GUIMenu_Widget_TextBox;
using Text = Tolva_GUIMenu_Element_Text;
using System = Tolva_GUIMenu_System;

int g_iAccepted = 0;
bool BoxAcceptCmd(bool bHelp)
{
    if (!bHelp)
        ++g_iAccepted;
    return true;
}

class GUIMenuTextBoxTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        System::Test_Reset();
        System::Reset();
        Tolva_Input::SetLastInputDeviceType(1);
        m_uClick = Tolva_TestMenuSounds::GiveMenuSound(1);
        g_iAccepted = 0;
        Tolva_CommandConsole::AddVar(L"Test.Name", m_awcName, 17);
        Tolva_CommandConsole::AddCmd(L"Test.Accepted", &BoxAcceptCmd);
    }
    void TearDown() override
    {
        System::Reset();
        Tolva_Input::SetLastInputDeviceType(0);
        Fixture::TearDown();
    }
    // A box 0x40 with max length 32 bound to Test.Name, showing text 0x41.
    static Box& Make(Box& rxBox)
    {
        rxBox.SetID(0x40);
        auto* pxText = new Text();
        pxText->SetID(0x41);
        pxText->SetScaledWorldBounds(Tolva_Bounding_Rectangle(0, 0, 50, 10));
        rxBox.AddToThisContainer(pxText);
        EXPECT_TRUE(rxBox.SetActiveText(0x41));
        rxBox.SetTextEntryMaxChars(32);
        rxBox.m_xVariable.SetName("Test.Name");
        rxBox.m_xAcceptCommand.SetName("Test.Accepted");
        return rxBox;
    }
    static std::wstring Shown(Box& rxBox)
    {
        rxBox.Render(0);
        wchar_t const* wszText = rxBox.GetActiveText()->GetText();
        return wszText ? wszText : L"";
    }
    wchar_t m_awcName[17] = L"old";
    unsigned int m_uClick = 0;
    Tolva_TestMenuSounds::Recording m_xRecording;
};

TEST_F(GUIMenuTextBoxTest, MaxLengthFollowsTheVariableAndIsCapped)
{
    Box xBox;
    Make(xBox);
    xBox.OnInit(nullptr);
    EXPECT_EQ(xBox.GetTextEntryMaxChars(), 16u);
    EXPECT_STREQ(xBox.GetBuffer(), L"old");
    Box xHuge;
    xHuge.SetTextEntryMaxChars(0xFFFFFFFFu); // + 2 would wrap
    EXPECT_EQ(xHuge.GetTextEntryMaxChars(), Box::kuMaxLengthLimit);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("cut to 1024"));
    // A box without room plays the click and answers accept but starts nothing.
    Box xEmpty;
    Make(xEmpty);
    xEmpty.SetTextEntryMaxChars(0);
    Tolva_GUIMenu_Input xInput;
    xInput.uButtons = 0x10;
    EXPECT_EQ(xEmpty.ProcessInputActivity(xInput) & 0x10u, 0x10u);
    EXPECT_FALSE(System::IsTextInputActive());
    ASSERT_EQ(m_xRecording.xSound.m_xPlayed.size(), 1u);
    EXPECT_EQ(m_xRecording.xSound.m_xPlayed[0], m_uClick);
}

TEST_F(GUIMenuTextBoxTest, EndedEntriesFilterWriteAndRunCommands)
{
    struct Case
    {
        wchar_t const* wszTyped;
        bool bWriteEmpty, bCancelled, bFilter;
        int iUsage, iCase;
        wchar_t const* wszVariable;
        int iAccepted;
    } const axCases[] = {
        {L"12a.5", false, false, true, 1, 0, L"12.5", 1},
        {L"ab1", false, false, true, 5, 1, L"AB1", 1},
        {L"", false, false, false, 0, 0, L"old", 1}, // empty: the variable stays
        {L"", true, false, false, 0, 0, L"", 1},     // unless write empty
        {L"typed", false, true, false, 0, 0, L"old", 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.iUsage << rxCase.bWriteEmpty << rxCase.bCancelled);
        std::wcscpy(m_awcName, L"old");
        g_iAccepted = 0;
        Box xBox;
        Make(xBox);
        xBox.m_bWriteEmpty = rxCase.bWriteEmpty;
        xBox.m_xSettings.bFilterKeys = rxCase.bFilter;
        xBox.m_xSettings.iUsageType = rxCase.iUsage;
        xBox.m_xSettings.iTextCase = rxCase.iCase;
        xBox.SetBuffer(rxCase.wszTyped);
        xBox.TextInputEnded(rxCase.bCancelled);
        EXPECT_STREQ(m_awcName, rxCase.wszVariable);
        EXPECT_STREQ(xBox.GetBuffer(), rxCase.wszVariable); // read back from the variable
        EXPECT_EQ(g_iAccepted, rxCase.iAccepted);
    }
    // Restart on keyboard: from a keyboard the next entry starts, from touch not.
    for (unsigned int uDevice : {0u, 1u})
    {
        Box xBox;
        Make(xBox);
        xBox.m_bRestartOnKeyboard = true;
        Tolva_Input::SetLastInputDeviceType(uDevice);
        xBox.SetBuffer(L"x");
        xBox.TextInputEnded(false);
        EXPECT_EQ(System::IsTextInputActive(), uDevice == 0) << uDevice;
        System::Reset();
    }
}

TEST_F(GUIMenuTextBoxTest, ShownTextPasswordAndHint)
{
    Box xBox;
    Make(xBox);
    xBox.SetBuffer(L"secret");
    EXPECT_EQ(Shown(xBox), L"secret");
    xBox.m_bPassword = true;
    EXPECT_EQ(Shown(xBox), L"********");
    xBox.StartTextInput();
    ASSERT_TRUE(xBox.IsTakingText());
    xBox.SetBuffer(L"secret"); // the entry started with an empty buffer
    EXPECT_EQ(Shown(xBox), L"******");
    xBox.SetTextEntryMaxChars(100);
    xBox.SetBuffer(std::wstring(80, L'a').c_str());
    EXPECT_EQ(Shown(xBox), std::wstring(63, L'*'));
    System::EndTextInput(true);
    xBox.SetBuffer(L"");
    EXPECT_EQ(Shown(xBox), L"");
}

TEST_F(GUIMenuTextBoxTest, AcceptHeldScrollsWithinTheText)
{
    Box xBox;
    Make(xBox);
    xBox.Update(0.1f); // no font: nothing to measure, the text cannot scroll down
    EXPECT_EQ(xBox.GetLowestYOffset(), 0.0f);
    Tolva_GUIMenu_Input xInput;
    Text& rxText = *xBox.GetActiveText();
    rxText.SetOffsets(0.0f, -0.5f);
    xInput.uButtons = 0x80000 | 0x8000;
    EXPECT_EQ(xBox.ProcessInputActivity(xInput), 0x8000u);
    EXPECT_EQ(rxText.GetOffsetY(), 0.0f); // not above 0
    xInput.uButtons = 0x80000 | 0x10000;
    EXPECT_EQ(xBox.ProcessInputActivity(xInput), 0x10000u);
    EXPECT_EQ(rxText.GetOffsetY(), 0.0f); // not below the lowest offset
    EXPECT_FALSE(System::IsTextInputActive());
}

TEST_F(GUIMenuTextBoxTest, RecordsByVersion)
{
    Box xSource;
    Make(xSource);
    xSource.m_bPassword = true;
    xSource.m_bWriteEmpty = true;
    xSource.m_xSettings.iTextCase = 2;
    Bytes const xNewest = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteChildRecord(rxOut); });
    for (unsigned int v = 0; v <= 11; ++v)
    {
        SCOPED_TRACE(v);
        Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Box::kuType;
            xSource.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            xSource.WriteAllChildObjects(rxOut);
            rxOut << 0x41u;
            if (v >= 1)
                rxOut << 32u;
            if (v == 2)
                xSource.m_xVariable.WriteToChunkStream(rxOut);
            if (v >= 3)
                rxOut << true;
            if (v == 3)
                xSource.m_xVariable.WriteToChunkStream(rxOut);
            if (v >= 4)
            {
                rxOut << true;
                xSource.m_xVariable.WriteToChunkStream(rxOut);
            }
            if (v >= 5)
            {
                xSource.m_xAcceptCommand.WriteToChunkStream(rxOut);
                xSource.m_xCancelCommand.WriteToChunkStream(rxOut);
                rxOut << false << true << false << true << false << false;
            }
            if (v >= 6)
                rxOut << false;
            if (v >= 7)
                rxOut << 0 << 0 << true;
            if (v >= 8)
                rxOut << false;
            if (v >= 9)
                rxOut << false;
            if (v >= 10)
                rxOut << 2;
        });
        if (v == 10)
            EXPECT_EQ(xBytes, xNewest);
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        bool const bRead = Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent);
        ASSERT_EQ(bRead, v <= 10);
        if (!bRead)
            continue;
        auto const& rxRead = *dynamic_cast<Box const*>(xParent.GetContainerItem(0));
        EXPECT_EQ(rxRead.GetActiveTextHashID(), 0x41u);
        EXPECT_EQ(rxRead.GetTextEntryMaxChars(), v >= 1 ? 32u : 0u);
        EXPECT_EQ(rxRead.m_xVariable.m_xName, v >= 2 ? "Test.Name" : "");
        EXPECT_EQ(rxRead.m_bPassword, v >= 3);
        EXPECT_EQ(rxRead.m_bWriteEmpty, v >= 4);
        EXPECT_EQ(rxRead.m_xAcceptCommand.m_xName, v >= 5 ? "Test.Accepted" : "");
        EXPECT_EQ(rxRead.m_xSettings.iTextCase, v >= 10 ? 2 : 0);
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
        Tolva_GUIMenu_Root xOther(2);
        Tolva_Chunk_Memory_Stream xCutIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size() - 1));
        Tolva_RecordReader xCutReader(xCutIn);
        EXPECT_FALSE(Tolva_GUIMenu_Root::ReadChildObject(xCutReader, &xOther));
    }
    Box xCopy;
    xCopy.Copy(&xSource);
    EXPECT_EQ(xCopy.GetTextEntryMaxChars(), 32u);
    EXPECT_TRUE(xCopy.m_bPassword);
    EXPECT_EQ(xCopy.m_xSettings.iTextCase, 2);
}
} // namespace tolva_guimenu_textbox_test
