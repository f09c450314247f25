// The grid: its cells from the template (names, indices, counts and their
// limits), the packed layout with stagger, key selection with wrap-around
// and exits, the remembered cell, the easing view, and its records by
// version.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_grid_test
{
using namespace Tolva_TestMenuRecords;
using Grid = Tolva_GUIMenu_Widget_Grid;
using Group = Tolva_GUIMenu_Widget_Group;
using Text = Tolva_GUIMenu_Element_Text;
using Notify = Tolva_Message_GUIMenu_Notify;
using Rect = Tolva_Bounding_Rectangle;

constexpr unsigned int kuUp = 0x1;
constexpr unsigned int kuDown = 0x2;
constexpr unsigned int kuRight = 0x8;

// "Test.Grid.Cell N" answers for the first g_uAnswered cells.
unsigned int g_uAnswered = 0;

bool ConsoleCmd_Cell(unsigned int uIndex, bool bNoArgument, bool)
{
    if (bNoArgument || uIndex >= g_uAnswered)
        return false;
    Tolva_CommandConsole::Printf("Cell %u", uIndex);
    return true;
}

// "Test.Grid.Pick N": the cell index a click ran with.
int g_iPicked = -2;

bool ConsoleCmd_Pick(int iIndex, bool, bool)
{
    g_iPicked = iIndex;
    return true;
}

// Records the trigger events it hears.
struct RecordingGroup : Group
{
    void ProcessTriggerEvent(unsigned int uEvent, bool bRecurse) override
    {
        m_xEvents.push_back(uEvent);
        Group::ProcessTriggerEvent(uEvent, bRecurse);
    }
    std::vector<unsigned int> m_xEvents;
};

class GUIMenuGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_CommandConsole::AddCmd(L"Test.Grid.Cell", &ConsoleCmd_Cell);
        Tolva_CommandConsole::AddCmd(L"Test.Grid.Pick", &ConsoleCmd_Pick);
        g_uAnswered = 0;
        g_iPicked = -2;
        m_uKeySound = Tolva_TestMenuSounds::GiveMenuSound(Grid::kuSoundKeySelect);
        m_uPointerSound = Tolva_TestMenuSounds::GiveMenuSound(Grid::kuSoundPointerSelect);
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        Tolva_CommandConsole::Shutdown();
    }

    // The template: a 50 x 40 group holding a text filled by
    // "Test.Grid.Cell" with the cell index.
    static Group* Template()
    {
        auto* pxGroup = new Group();
        pxGroup->SetID(0x81);
        pxGroup->SetName("CellTemplate");
        pxGroup->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 50.0f, 40.0f));
        pxGroup->SetVirtualScreenRect(Rect(0.0f, 0.0f, 50.0f, 40.0f)); // as the page's layout gives it
        auto* pxText = new Text();
        pxText->SetID(0x82);
        pxText->SetName("CellText");
        pxText->AllocateFunctions().xPopulation.SetName("Test.Grid.Cell");
        pxGroup->AddToThisContainer(pxText);
        return pxGroup;
    }
    // A grid of columns x rows on the page (150 x 40 on screen when not
    // given), updated once.
    Grid& Build(unsigned int uColumns, unsigned int uRows, unsigned int uAnswered, int iMaxItems = 0, Rect xBounds = Rect(0, 0, 150, 40))
    {
        g_uAnswered = uAnswered;
        auto* pxGrid = new Grid();
        pxGrid->SetID(0x80);
        pxGrid->SetUnscaledLocalBounds(xBounds);
        pxGrid->SetVirtualScreenRect(xBounds);
        Group* pxTemplate = Template();
        pxGrid->AddToThisContainer(pxTemplate);
        pxGrid->SetTemplateGroup(pxTemplate);
        pxGrid->SetColumnsAndRows(uColumns, uRows);
        pxGrid->m_iMaxItems = iMaxItems;
        m_xPage.AddToThisContainer(pxGrid);
        pxGrid->Update(0.016f);
        return *pxGrid;
    }
    void Drop(Grid& rxGrid)
    {
        m_xPage.RemoveFromThisContainer(&rxGrid);
        delete &rxGrid;
    }
    unsigned int KeySounds()
    {
        unsigned int const auHashes[1] = {m_uKeySound};
        return static_cast<unsigned int>(m_xSounds.TakeTypes(auHashes, 1).size());
    }

    Tolva_GUIMenu_Menu_Page m_xPage;
    Tolva_TestMenuSounds::Recording m_xSounds;
    unsigned int m_uKeySound = 0;
    unsigned int m_uPointerSound = 0;
};

TEST_F(GUIMenuGridTest, CellsComeFromTheTemplateWithTheirIndexWithinTheLimits)
{
    struct Case
    {
        unsigned int uColumns, uRows;
        int iMaxItems;
        unsigned int uCells, uColumnsUsed;
        char const* szLine; // the console line, or null
    };
    Case const axCases[] = {
        {3, 3, 5, 5, 3, nullptr},
        {3, 3, 0, 9, 3, nullptr},
        {3, 3, 12, 9, 3, nullptr},
        {2000, 1, 0, Grid::kuMaxCells, 2000, "2000 cells asked, at most 1024 made"},
        {0, 3, 0, 3, 1, "0 columns and 3 rows; at least 1 of each is used"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uColumns * 10 + rxCase.uRows);
        Grid& rxGrid = Build(rxCase.uColumns, rxCase.uRows, 100, rxCase.iMaxItems);
        EXPECT_EQ(rxGrid.GetNumItems(), rxCase.uCells);
        EXPECT_EQ(rxGrid.GetColumns(), rxCase.uColumnsUsed);
        // The template, then its cells in order; the template hidden.
        ASSERT_EQ(rxGrid.GetNumContainerItems(), rxCase.uCells + 1);
        EXPECT_TRUE(rxGrid.GetContainerItem(0)->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled));
        for (unsigned int u = 0; u < rxCase.uCells; u += u < 6 ? 1 : 509)
        {
            Tolva_GUIMenu_Root const* pxCell = rxGrid.GetContainerItem(u + 1);
            EXPECT_EQ(pxCell, rxGrid.GetGroupFromIndex(static_cast<int>(u)));
            EXPECT_EQ(pxCell->GetNameHash(), Tolva_GetHashID(("Group " + std::to_string(u + 1)).c_str()));
            EXPECT_NE(pxCell->GetID(), 0u);
            Tolva_GUIMenu_Root const* pxText = pxCell->GetContainerItem(0);
            ASSERT_TRUE(pxText && pxText->GetFunctions());
            EXPECT_EQ(pxText->GetNameHash(), Tolva_GetHashID("CellText"));
            EXPECT_EQ(pxText->GetFunctions()->uPopulationIndex, u);
            EXPECT_EQ(pxText->GetFunctions()->uVisibilityIndex, u);
            EXPECT_TRUE(rxGrid.IsCreatedFromTemplate(pxText));
        }
        if (rxCase.szLine)
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(rxCase.szLine));
        Drop(rxGrid);
    }
    // A copy takes the template among its own children and makes its own
    // cells, not copies of the source's.
    Grid& rxGrid = Build(3, 3, 100, 5);
    auto* pxCopy = dynamic_cast<Grid*>(Tolva_GUIMenu_System::CreateCopy(&m_xPage, &rxGrid, nullptr));
    ASSERT_TRUE(pxCopy);
    EXPECT_EQ(pxCopy->GetNumContainerItems(), 1u);
    ASSERT_TRUE(pxCopy->GetTemplateGroup());
    EXPECT_EQ(pxCopy->GetTemplateGroup()->GetParent(), pxCopy);
    EXPECT_EQ(pxCopy->GetTemplateGroup()->GetNameHash(), Tolva_GetHashID("CellTemplate"));
    pxCopy->Update(0.016f);
    EXPECT_EQ(pxCopy->GetNumContainerItems(), 6u);
    EXPECT_EQ(pxCopy->m_iMaxItems, 5);
    Drop(*pxCopy);
    Drop(rxGrid);
}

TEST_F(GUIMenuGridTest, ShownCellsPackInReadingOrderAndKeysWrapOrLeave)
{
    // A 3 x 2 grid whose population answers for 4 cells.
    for (float fStagger : {0.0f, 20.0f})
    {
        SCOPED_TRACE(fStagger);
        Grid& rxGrid = Build(3, 2, 4);
        rxGrid.m_xStagger = Tolva_Vector_2(fStagger, 0.0f);
        rxGrid.Update(0.016f);
        float const afX[] = {0.0f, 50.0f, 100.0f, fStagger};
        float const afY[] = {0.0f, 0.0f, 0.0f, 40.0f};
        for (int i = 0; i < 4; ++i)
        {
            Rect const& rxCell = rxGrid.GetGroupFromIndex(i)->GetUnscaledLocalBounds();
            EXPECT_EQ(rxCell.x0, afX[i]) << i;
            EXPECT_EQ(rxCell.y0, afY[i]) << i;
            EXPECT_TRUE(rxGrid.IsIndexValid(i));
        }
        EXPECT_FALSE(rxGrid.IsIndexValid(4));
        EXPECT_EQ(rxGrid.CalcIndexFromColumnRow(0, 1), 3);
        EXPECT_EQ(rxGrid.CalcIndexFromColumnRow(1, 1), -1);
        Drop(rxGrid);
    }

    struct Case
    {
        int iFrom;
        unsigned int uKey;
        unsigned int uExit; // 0: none; else an exit on that side (exit index + 1)
        bool bAnswer;
        int iTo;
        unsigned int uSounds;
    };
    Case const axCases[] = {
        {3, kuRight, 0, true, 3, 0},                               // wraps to itself: no sound
        {2, kuRight, 0, true, 0, 1},                               // wraps in its row
        {0, kuDown, 0, true, 3, 1},                                // down a row
        {1, kuDown, 0, true, 1, 0},                                // nothing below: wraps to itself
        {3, kuRight, Tolva_GUIMenu_Widget_Base::eEXIT_RIGHT + 1, false, 3, 0}, // leaves by the exit
        {0, kuUp, Tolva_GUIMenu_Widget_Base::eEXIT_UP + 1, false, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iFrom * 100 + rxCase.uKey);
        Grid& rxGrid = Build(3, 2, 4);
        if (rxCase.uExit)
            rxGrid.SetNavExitID(rxCase.uExit - 1, 0x999);
        rxGrid.SetSelectionIndex(rxCase.iFrom);
        KeySounds();
        EXPECT_EQ(rxGrid.ProcessCellSelection(rxCase.uKey), rxCase.bAnswer);
        EXPECT_EQ(rxGrid.GetSelectionIndex(), rxCase.iTo);
        EXPECT_EQ(KeySounds(), rxCase.uSounds);
        Drop(rxGrid);
    }
}

TEST_F(GUIMenuGridTest, ThePointerSelectsAndClicksACellAndTheCellsHearOnlyPageEvents)
{
    Grid& rxGrid = Build(3, 2, 4);
    Tolva_GUIMenu_ButtonSettings_Manager& rxSettings = rxGrid.m_xButtonSettings;
    rxSettings.Initialise(1);
    Tolva_GUIMenu_ButtonSettings* pxAccept = rxSettings.AddButtonSettingsData(0x10);
    pxAccept->m_xCommands.Initialise(1);
    pxAccept->m_xCommands.SetActionButtonCount(1);
    pxAccept->m_xCommands.GetActionButtonCommandData(0)->SetName("Test.Grid.Pick");
    Tolva_GUIMenu_Input xInput;
    xInput.bPointerMode = true;
    xInput.xPosition = Tolva_Vector_2(75.0f, 20.0f); // over cell 1
    rxGrid.ProcessInputActivity(xInput);
    EXPECT_EQ(rxGrid.GetSelectionIndex(), 1);
    unsigned int const auHashes[1] = {m_uPointerSound};
    EXPECT_EQ(m_xSounds.TakeTypes(auHashes, 1).size(), 1u);
    EXPECT_EQ(g_iPicked, -2); // no click yet
    xInput.uButtons = Tolva_GUIMenu_Input::kuActionClick;
    EXPECT_TRUE(rxGrid.ProcessInputActivity(xInput) & Tolva_GUIMenu_Input::kuActionClick);
    EXPECT_EQ(g_iPicked, 1);
    EXPECT_TRUE(m_xSounds.TakeTypes(auHashes, 1).empty()); // already selected
    Drop(rxGrid);

    // The template and the cells hear events 17 and later; other children all.
    g_uAnswered = 2;
    auto* pxGrid = new Grid();
    auto* pxTemplate = new RecordingGroup();
    pxTemplate->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 50.0f, 40.0f));
    pxGrid->AddToThisContainer(pxTemplate);
    pxGrid->SetTemplateGroup(pxTemplate);
    auto* pxOther = new RecordingGroup();
    pxGrid->AddToThisContainer(pxOther);
    pxGrid->BuildTemplateGroups();
    pxGrid->ProcessTriggerEvent(5, true);
    pxGrid->ProcessTriggerEvent(17, true);
    EXPECT_EQ(pxTemplate->m_xEvents, std::vector<unsigned int>({17u}));
    EXPECT_EQ(pxOther->m_xEvents, std::vector<unsigned int>({5u, 17u}));
    delete pxGrid;
}

TEST_F(GUIMenuGridTest, ComingBackFromBelowSelectsTheLastRowOfTheRememberedColumn)
{
    Grid& rxGrid = Build(3, 3, 9);
    rxGrid.m_bRememberSelection = true;
    rxGrid.SetSelectionIndex(4);
    Notify xNotify;
    xNotify.uType = Notify::kuRollOut;
    rxGrid.HandleMessage(&xNotify);
    EXPECT_EQ(rxGrid.GetSelectionIndex(), -1); // not kept
    xNotify.uType = Notify::kuRollIn;
    xNotify.uValue = kuUp;
    rxGrid.HandleMessage(&xNotify);
    EXPECT_EQ(rxGrid.GetSelectionIndex(), 7);
    // Without a remembered cell the first shown cell is taken.
    rxGrid.m_bRememberSelection = false;
    xNotify.uType = Notify::kuRollOut;
    rxGrid.HandleMessage(&xNotify);
    xNotify.uType = Notify::kuInit;
    rxGrid.HandleMessage(&xNotify);
    xNotify.uType = Notify::kuRollIn;
    rxGrid.HandleMessage(&xNotify);
    EXPECT_EQ(rxGrid.GetSelectionIndex(), 0);
    Drop(rxGrid);
}

TEST_F(GUIMenuGridTest, TheViewEasesFivePercentOfTheWayEachFrame)
{
    // Two rows of 40 in a grid 40 high: 40 of overflow, scrolled to the end.
    Grid& rxGrid = Build(3, 2, 6);
    rxGrid.SetScrollValues(0.0f, 1.0f);
    float fExpected = 0.0f;
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        rxGrid.Update(0.5f); // the frame's length plays no part
        fExpected += (-40.0f - fExpected) * 0.05f;
        EXPECT_FLOAT_EQ(rxGrid.GetOriginOffsetTarget().y, -40.0f);
        EXPECT_FLOAT_EQ(rxGrid.GetOriginOffset().y, fExpected);
        EXPECT_FLOAT_EQ(rxGrid.GetGroupFromIndex(3)->GetUnscaledLocalBounds().y0, 40.0f + fExpected);
    }
    // Not following the bars, it eases back.
    rxGrid.m_bFollowScrollBars = false;
    rxGrid.Update(0.016f);
    EXPECT_EQ(rxGrid.GetOriginOffsetTarget().y, 0.0f);
    EXPECT_GT(rxGrid.GetOriginOffset().y, fExpected);
    Drop(rxGrid);
}

TEST_F(GUIMenuGridTest, NoOverflowMovesNoViewAndRemovedChildrenAreForgotten)
{
    // Cells from x 100 in a grid 150 wide: they stick out, but the cells
    // are no wider than the grid, so there is nothing to scroll over.
    Grid& rxGrid = Build(3, 1, 3);
    Group* pxTemplate = rxGrid.GetTemplateGroup();
    pxTemplate->SetUnscaledLocalBounds(Rect(100.0f, 0.0f, 150.0f, 40.0f));
    rxGrid.SetTemplateGroup(pxTemplate);
    rxGrid.Update(0.016f);
    rxGrid.SetSelectionIndex(2);
    rxGrid.Update(0.016f);
    EXPECT_EQ(rxGrid.GetScrollValues().x, 0.0f);
    EXPECT_EQ(rxGrid.GetOriginOffset().x, 0.0f);

    // The template and a cell taken away (and gone): the grid keeps no
    // link to either.
    rxGrid.RemoveFromThisContainer(pxTemplate);
    delete pxTemplate;
    Group* pxCell = rxGrid.GetGroupFromIndex(2);
    rxGrid.RemoveFromThisContainer(pxCell);
    delete pxCell;
    EXPECT_EQ(rxGrid.GetTemplateGroup(), nullptr);
    EXPECT_EQ(rxGrid.GetGroupFromIndex(2), nullptr);
    EXPECT_EQ(rxGrid.GetSelectionIndex(), -1);
    rxGrid.Update(0.016f);
    EXPECT_TRUE(rxGrid.ProcessCellSelection(kuRight));
    Drop(rxGrid);
}

TEST_F(GUIMenuGridTest, RecordsByVersionAndBadRecords)
{
    // The newest record as written: an unflagged group, the template, a path
    // (the vertical bar) and a text named as the horizontal bar (ignored).
    Grid xGrid;
    xGrid.SetID(0x80);
    auto* pxOther = new Group();
    pxOther->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 10.0f, 10.0f));
    xGrid.AddToThisContainer(pxOther);
    Group* pxTemplate = Template();
    pxTemplate->m_bTemplate = true;
    xGrid.AddToThisContainer(pxTemplate);
    auto* pxLast = new Group();
    xGrid.AddToThisContainer(pxLast); // the last group, but not flagged
    auto* pxBar = new Tolva_GUIMenu_Element_Path();
    pxBar->SetID(0x90);
    xGrid.AddToThisContainer(pxBar);
    auto const Old = [&](unsigned int v) {
        return Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Grid::kuType;
            xGrid.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            xGrid.WriteAllChildObjects(rxOut);
            rxOut << 3u << 2u << true << true << 20.0f << 0.0f << 0x82u << 0x90u;
            if (v >= 1)
            {
                rxOut << 5 << false;
                Tolva_GUIMenu_ButtonSettings_Manager().WriteToChunkStream(rxOut);
            }
            if (v >= 3)
                rxOut << true;
        });
    };
    for (unsigned int v = 0; v <= 4; ++v)
    {
        SCOPED_TRACE(v);
        Bytes const xBytes = Old(v);
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_EQ(Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent), v <= 3);
        if (v > 3)
            continue;
        auto* pxRead = dynamic_cast<Grid*>(xParent.GetContainerItem(0));
        ASSERT_TRUE(pxRead);
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
        EXPECT_EQ(pxRead->GetColumns(), 3u);
        EXPECT_TRUE(pxRead->m_bRememberSelection);
        EXPECT_EQ(pxRead->m_xStagger.x, 20.0f);
        EXPECT_EQ(pxRead->m_iMaxItems, v >= 1 ? 5 : 0);
        EXPECT_EQ(pxRead->m_bFollowScrollBars, v < 1);
        EXPECT_EQ(pxRead->m_bBackOutOnKey, v >= 3);
        // The flagged group is the template; its cells are made at once, and
        // the grid spans the columns and rows.
        ASSERT_TRUE(pxRead->GetTemplateGroup());
        EXPECT_EQ(pxRead->GetTemplateGroup()->GetID(), 0x81u);
        EXPECT_EQ(pxRead->GetNumItems(), v >= 1 ? 5u : 6u);
        EXPECT_EQ(pxRead->GetNumContainerItems(), 4u + pxRead->GetNumItems());
        EXPECT_EQ(pxRead->GetUnscaledLocalBounds().x1, 150.0f);
        EXPECT_EQ(pxRead->GetUnscaledLocalBounds().y1, 80.0f);
        if (v == 3)
        {
            // Written back without its cells, it reads the same again.
            Bytes const xOnce = Written([&](Tolva_Chunk_Stream& rxOut) { pxRead->WriteChildRecord(rxOut); });
            Tolva_GUIMenu_Root xAgain(2);
            Tolva_Chunk_Memory_Stream xIn2(static_cast<void const*>(xOnce.data()), static_cast<unsigned int>(xOnce.size()));
            Tolva_RecordReader xReader2(xIn2);
            ASSERT_TRUE(Tolva_GUIMenu_Root::ReadChildObject(xReader2, &xAgain));
            EXPECT_EQ(xAgain.GetContainerItem(0)->GetNumContainerItems(), 4u + 5u);
            EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xAgain.GetContainerItem(0)->WriteChildRecord(rxOut); }), xOnce);
        }
    }
    // Cut short, and a child count past the bytes: refused with a console line.
    Bytes const xNewest = Old(3);
    Bytes xCountPast = Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut << 3u << Grid::kuType;
        xGrid.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
        rxOut << 5000u;
    });
    for (Bytes const& rxBytes : {Bytes(xNewest.begin(), xNewest.end() - 2), xCountPast})
    {
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        Tolva_RecordReader xReader(xIn);
        EXPECT_FALSE(Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent));
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("type 2014 is damaged or cut short"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("the child count cannot be right"));
}
} // namespace tolva_guimenu_grid_test
