// The drop-down: opening on the held choice, committing and cancelling it
// (with and without writing the list's variable while open), the field's
// text from the held index, rolling off, and its records by version.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_DropDown.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_guimenu_dropdown_test
{
using namespace Tolva_TestMenuRecords;
using DropDown = Tolva_GUIMenu_Widget_DropDown;
using List = Tolva_GUIMenu_Widget_ListBox;
using Text = Tolva_GUIMenu_Element_Text;
using Notify = Tolva_Message_GUIMenu_Notify;
using Rect = Tolva_Bounding_Rectangle;

constexpr unsigned int kuAccept = 0x10;
constexpr unsigned int kuBack = 0x4000;
// Used for the field's text and for its population slot: the drop-down pairs the two by this id.
constexpr unsigned int kuFieldTextID = 0x71;
constexpr unsigned int kuListID = 0x72;

// The variable behind "Test.Drop.Value". The tests write it as the game would and read it to see
// when the list has written its choice.
int g_iValue = 0;

// "Test.Drop.Name N": "Choice N" for the first five.
bool ConsoleCmd_Name(unsigned int uIndex, bool bNoArgument, bool)
{
    // Five matches the list's entry limit in Build, so a name exists for indices 0 to 4. The text
    // printed on success is what appears in the field and the rows.
    if (bNoArgument || uIndex >= 5)
        return false;
    Tolva_CommandConsole::Printf("Choice %u", uIndex);
    return true;
}

// Builds a complete drop-down on a page and drives it through its input, message and update calls.
// The console has to be running before Build, because the names and the value come from console
// entries.
class GUIMenuDropDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        // A mouse pointer, whatever screen an earlier test left the cursor on.
        Tolva_Cursor::SetTouchScreen(false);
        Tolva_Cursor::SetTouchScreenEmulation(false);
        Tolva_CommandConsole::AddCmd(L"Test.Drop.Name", &ConsoleCmd_Name);
        Tolva_CommandConsole::AddVar(L"Test.Drop.Value", &g_iValue);
        // The variable outlives a test, so an earlier choice has to be cleared before the next
        // drop-down follows it.
        g_iValue = 0;
        // Slots 1 and 2 get a sound and slot 0 stays 0, so Sounds() can report a sound by its slot
        // number: 1 on opening, 2 on cancelling.
        m_auSounds[1] = Tolva_TestMenuSounds::GiveMenuSound(1);
        m_auSounds[2] = Tolva_TestMenuSounds::GiveMenuSound(2);
    }
    void TearDown() override
    {
        // The menu system is reset while the console it uses is still there.
        Tolva_GUIMenu_System::Reset();
        Tolva_CommandConsole::Shutdown();
    }

    // A field (text 0x71 filled by "Test.Drop.Name") over a list of five
    // rows bound to "Test.Drop.Value", on the page.
    DropDown& Build(bool bWriteWhileOpen)
    {
        // The page takes the finished drop-down, but a test that builds several has to remove and
        // delete them itself.
        auto* pxDrop = new DropDown();
        pxDrop->SetID(0x70);
        pxDrop->SetVirtualScreenRect(Rect(0.0f, 0.0f, 100.0f, 20.0f));
        pxDrop->m_bWriteWhileOpen = bWriteWhileOpen;
        auto* pxText = new Text();
        pxText->SetID(kuFieldTextID);
        // The text has to be a child before its population function is fetched: an id that is no
        // child has no slot, and the result is used here without a check.
        pxDrop->AddToThisContainer(pxText);
        pxDrop->GetPopulationFunctionForItem(kuFieldTextID)->SetName("Test.Drop.Name");
        auto* pxList = new List();
        pxList->SetID(kuListID);
        pxList->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
        // Places the list right below the field: the field covers y 0 to 20, the list 20 to 120,
        // and five rows of 20 fill it exactly.
        pxList->SetVirtualScreenRect(Rect(0.0f, 20.0f, 100.0f, 120.0f));
        pxList->GetTemplate(0)->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 20.0f));
        auto* pxRow = new Text();
        pxRow->SetID(0x73);
        pxList->GetTemplate(0)->AddToThisContainer(pxRow);
        pxList->AddFunctions(0x73).xPopulation.SetName("Test.Drop.Name");
        pxList->SetMaxAllowedEntries(5);
        pxList->m_xCurrentValueVar.SetName("Test.Drop.Value");
        // GetListBox finds the list through the drop-down's children, so adding it here is enough
        // to connect the two.
        pxDrop->AddToThisContainer(pxList);
        m_xPage.AddToThisContainer(pxDrop);
        Notify xInit;
        xInit.uType = Notify::kuInit;
        // Initialises the drop-down before its first Update, so that tests get one that has been
        // through both.
        pxDrop->OnInit(&xInit);
        pxDrop->Update(0.016f);
        return *pxDrop;
    }
    static List& ListOf(DropDown& rxDrop) { return *rxDrop.GetListBox(); }
    static std::wstring FieldText(DropDown const& rxDrop)
    {
        // Build adds the text before the list, which makes it item 0; the static cast depends on
        // that order. Text that hasn't been filled yet is returned as an empty string.
        auto const* pxText = static_cast<Text const*>(rxDrop.GetContainerItem(0));
        return pxText->GetText() ? pxText->GetText() : L"";
    }
    // Sends one input step with these buttons. Passing 0 is a release, needed between two presses
    // of the same key.
    static unsigned int Press(DropDown& rxDrop, unsigned int uButtons)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        return rxDrop.ProcessInputActivity(xInput);
    }
    std::vector<unsigned int> Sounds() { return m_xSounds.TakeTypes(m_auSounds, 3); }

    Tolva_GUIMenu_Menu_Page m_xPage;
    Tolva_TestMenuSounds::Recording m_xSounds;
    unsigned int m_auSounds[3] = {};
};

TEST_F(GUIMenuDropDownTest, BackCancelsAndAcceptCommitsTheListsChoice)
{
    // One way to leave the open list, with the value expected both while the list moves and after
    // it has closed.
    struct Case
    {
        bool bWriteWhileOpen;
        unsigned int uKey; // pressed in the open list
        int iHeld;         // afterwards
        int iWhileOpen;    // the variable while the list moves
    };
    // Writing while open changes just the middle stage. In the second row the variable goes from 1
    // to 3 and back to 1 on cancelling; in the third it stays 1 until accept makes it 3.
    Case const axCases[] = {
        {false, kuBack, 1, 1},
        {true, kuBack, 1, 3},
        {false, kuAccept, 3, 1},
        {true, kuAccept, 3, 3},
    };
    for (Case const& rxCase : axCases)
    {
        // The sum tells the four rows apart in a failure message: 16384, 16385, 16 and 17.
        SCOPED_TRACE(rxCase.uKey + (rxCase.bWriteWhileOpen ? 1u : 0u));
        g_iValue = 1; // the game's choice: the closed field follows it
        DropDown& rxDrop = Build(rxCase.bWriteWhileOpen);
        List& rxList = ListOf(rxDrop);
        rxDrop.Update(0.016f);
        ASSERT_EQ(rxDrop.GetHeldIndex(), 1);
        EXPECT_EQ(FieldText(rxDrop), L"Choice 1");
        EXPECT_TRUE(rxList.GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled)); // closed: hidden
        EXPECT_FALSE(rxList.IsSelectable());
        // Throws away whatever was recorded so far, so the next call reports the sound of opening
        // alone.
        Sounds();

        // Opening shows the list on the held choice, the open list counting
        // as part of the field.
        Press(rxDrop, kuAccept);
        ASSERT_TRUE(rxDrop.IsOpen());
        EXPECT_EQ(rxList.GetSelectedIndex(), 1);
        EXPECT_FALSE(rxList.GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled));
        // The bottom edge of the list, 120, becomes the field's own while it is open; after
        // closing it is 20 again.
        EXPECT_EQ(rxDrop.GetScaledWorldBounds().y1, 120.0f);
        EXPECT_EQ(Sounds(), std::vector<unsigned int>({1u}));

        // Moving in the open list.
        rxList.SetSelectedIndex(3, true);
        rxDrop.Update(0.016f);
        EXPECT_EQ(g_iValue, rxCase.iWhileOpen);
        EXPECT_EQ(rxDrop.GetHeldIndex(), 1);

        Press(rxDrop, rxCase.uKey);
        EXPECT_FALSE(rxDrop.IsOpen());
        EXPECT_EQ(rxDrop.GetHeldIndex(), rxCase.iHeld);
        // Once closed, the variable and the held choice agree in all four rows, whether the
        // variable had to be written now, put back or left alone.
        EXPECT_EQ(g_iValue, rxCase.iHeld);
        EXPECT_EQ(rxList.GetSelectedIndex(), rxCase.iHeld);
        EXPECT_EQ(rxDrop.GetScaledWorldBounds().y1, 20.0f);
        // The list's write flag is set after closing in both modes, so holding back writes doesn't
        // outlast the open state.
        EXPECT_TRUE(rxList.m_bWriteCurrentValue);
        EXPECT_EQ(Sounds(), rxCase.uKey == kuBack ? std::vector<unsigned int>({2u}) : std::vector<unsigned int>());
        // A closed field follows the variable, so further updates would undo a commit or a cancel
        // that hadn't reached it. They also fill the field with the final choice's name.
        rxDrop.Update(0.016f);
        rxDrop.Update(0.016f);
        EXPECT_EQ(FieldText(rxDrop), L"Choice " + std::to_wstring(rxCase.iHeld));
        EXPECT_EQ(rxDrop.GetHeldIndex(), rxCase.iHeld);
        // Taken off the page before it is deleted, so the page keeps no pointer to it and the next
        // row can build another with the same ids.
        m_xPage.RemoveFromThisContainer(&rxDrop);
        delete &rxDrop;
    }
}

// The open list takes the keys and the pointer itself: keys move its
// selection (the held choice waits for accept), a press on its scroll bar
// (x 100 to 110 beside it) drags and keeps it open, a click on a row picks it.
TEST_F(GUIMenuDropDownTest, TheOpenListMovesWithKeysAndABarDragKeepsItOpen)
{
    g_iValue = 1;
    DropDown& rxDrop = Build(false);
    List& rxList = ListOf(rxDrop);
    // A vertical path just right of the list, over the same height. It has to be a child of the
    // list and also be named as its scroll bar.
    auto* pxBar = new Tolva_GUIMenu_Element_Path();
    pxBar->SetUnscaledLocalBounds(Rect(100.0f, 0.0f, 110.0f, 100.0f));
    pxBar->SetVirtualScreenRect(Rect(100.0f, 20.0f, 110.0f, 120.0f));
    Tolva_Vector_2 const axPoints[] = {Tolva_Vector_2(0.0f, 0.0f), Tolva_Vector_2(0.0f, 100.0f)};
    pxBar->SetPointArray(axPoints, 2);
    rxList.AddToThisContainer(pxBar);
    rxList.m_pxScrollBar = pxBar;
    rxDrop.Update(0.016f);
    Press(rxDrop, kuAccept);
    // Releases accept after opening, so the key presses below start from no button held.
    Press(rxDrop, 0);
    ASSERT_TRUE(rxDrop.IsOpen());
    // The zeros between are releases, making each key a new press. From 1 the selection goes to 2,
    // 3 and 4, then back to 3.
    for (unsigned int uKey : {0x2u, 0u, 0x2u, 0u, 0x2u, 0u, 0x1u, 0u})
        Press(rxDrop, uKey);
    EXPECT_EQ(rxList.GetSelectedIndex(), 3);
    EXPECT_TRUE(rxDrop.IsOpen());
    EXPECT_EQ(rxDrop.GetHeldIndex(), 1);
    EXPECT_EQ(g_iValue, 1);

    // Position and press start are the same point, so the press counts as having begun where the
    // pointer is.
    auto const Pointer = [&](Tolva_Vector_2 xAt, unsigned int uButtons) {
        Tolva_GUIMenu_Input xInput;
        xInput.bPointerMode = true;
        xInput.xPosition = xInput.xPressStart = xAt;
        xInput.uButtons = uButtons;
        return rxDrop.ProcessInputActivity(xInput);
    };
    Tolva_Vector_2 const xOnBar(105.0f, 70.0f);
    // At x 105 the press is outside both the field and the rows, which end at 100. It has to be
    // taken as the list's own, or it would be a click elsewhere. The returned click bit is checked
    // as well.
    EXPECT_EQ(Pointer(xOnBar, Tolva_GUIMenu_Input::kuActionClick), Tolva_GUIMenu_Input::kuActionClick);
    EXPECT_TRUE(rxList.IsDraggingScrollBar());
    EXPECT_TRUE(rxDrop.IsOpen());
    EXPECT_EQ(rxDrop.GetHeldIndex(), 1);
    Pointer(xOnBar, 0);
    EXPECT_FALSE(rxList.IsDraggingScrollBar());
    rxDrop.Update(0.016f);
    // Row 4 lies at 100 to 120.
    Pointer(Tolva_Vector_2(50.0f, 110.0f), Tolva_GUIMenu_Input::kuActionClick);
    EXPECT_FALSE(rxDrop.IsOpen());
    EXPECT_EQ(rxDrop.GetHeldIndex(), 4);
    EXPECT_EQ(g_iValue, 4);
}

TEST_F(GUIMenuDropDownTest, RollingOffClosesItAndWithoutAListItNeverOpens)
{
    DropDown& rxDrop = Build(false);
    Notify xRoll;
    xRoll.uType = Notify::kuRollIn;
    rxDrop.HandleMessage(&xRoll);
    // The message's effect on state is checked after an Update, both here and after rolling out
    // below.
    rxDrop.Update(0.016f);
    EXPECT_EQ(rxDrop.m_uState, Tolva_GUIMenu_Widget_Base::eSTATE_HIGHLIGHTED);
    Press(rxDrop, kuAccept);
    ASSERT_TRUE(rxDrop.IsOpen());
    xRoll.uType = Notify::kuRollOut;
    rxDrop.HandleMessage(&xRoll);
    rxDrop.Update(0.016f);
    EXPECT_FALSE(rxDrop.IsOpen());
    EXPECT_EQ(rxDrop.m_uState, Tolva_GUIMenu_Widget_Base::eSTATE_DEFAULT);

    // Without a list box only the field's children populate.
    List* pxList = rxDrop.GetListBox();
    rxDrop.RemoveFromThisContainer(pxList);
    delete pxList;
    Press(rxDrop, kuAccept);
    EXPECT_FALSE(rxDrop.IsOpen());
    // With the list gone, the field's text still shows the name for index 0, the value the fixture
    // started with.
    EXPECT_EQ(FieldText(rxDrop), L"Choice 0");
}

TEST_F(GUIMenuDropDownTest, RecordsByVersionAndBadRecords)
{
    // Built with writing while open on, so a record that carries the flag can be told from one
    // that doesn't and reads as false.
    DropDown& rxDrop = Build(true);
    Bytes const xNewest = Written([&](Tolva_Chunk_Stream& rxOut) { rxDrop.WriteChildRecord(rxOut); });
    // Version v, with a command for an id that is no child (dropped).
    auto const Old = [&](unsigned int v, unsigned int uCount) {
        return Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << DropDown::kuType;
            rxDrop.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            rxDrop.WriteAllChildObjects(rxOut);
            // The count is written as given while two commands always follow, so 200 claims far
            // more than the bytes hold.
            rxOut << uCount << kuFieldTextID;
            Command(rxOut, "Test.Drop.Name");
            rxOut << 0x999u;
            Command(rxOut, "Test.Drop.Other");
            if (v >= 1)
                rxOut << true;
        });
    };
    struct Case
    {
        Bytes xBytes;
        bool bRead;
        bool bWriteWhileOpen;
    };
    // Version 0 reads but leaves the flag false; version 1 carries it. The last three rows have to
    // be refused, not read in part.
    Case const axCases[] = {
        {xNewest, true, true},
        {Old(0, 2), true, false},
        {Old(1, 2), true, true},
        {Old(2, 2), false, false},                               // a version past the newest
        {Old(1, 200), false, false},                             // a count past the bytes
        {Bytes(xNewest.begin(), xNewest.end() - 3), false, false}, // cut short
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.xBytes.size());
        // A new parent for every row, so the drop-down that was read is its item 0.
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxCase.xBytes.data()), static_cast<unsigned int>(rxCase.xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_EQ(Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent), rxCase.bRead);
        if (!rxCase.bRead)
            continue;
        auto* pxRead = dynamic_cast<DropDown*>(xParent.GetContainerItem(0));
        ASSERT_TRUE(pxRead);
        EXPECT_EQ(pxRead->m_bWriteWhileOpen, rxCase.bWriteWhileOpen);
        ASSERT_TRUE(pxRead->GetPopulationFunctionForItem(kuFieldTextID));
        EXPECT_EQ(pxRead->GetPopulationFunctionForItem(kuFieldTextID)->m_uNameHash, Tolva_GetHashID("Test.Drop.Name"));
        EXPECT_EQ(pxRead->GetPopulationFunctionForItem(0x999), nullptr);
        EXPECT_EQ(pxRead->GetPopulationFunctionForItem(kuListID), nullptr); // the list has no slot
        EXPECT_TRUE(pxRead->GetListBox());
        // Reading has to end exactly at the last byte, so the command for 0x999 is consumed even
        // though it is dropped; otherwise whatever follows in a stream would be misread.
        EXPECT_EQ(xReader.GetPosition(), rxCase.xBytes.size());
        // Written back as the newest record (the slot of no child gone).
        if (rxCase.bWriteWhileOpen)
            EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { pxRead->WriteChildRecord(rxOut); }), xNewest);
    }
    // The refused rows also have to report why; the 200 is the count from the fifth row.
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("200 population commands past the record"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("type 2013 is damaged or cut short"));
}
} // namespace tolva_guimenu_dropdown_test
