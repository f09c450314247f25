// The list box and its entries: records by version, population through
// console commands (data indexes, counts, reveal, localised fallback,
// selection tests in conditions), the initial selection, scrolling and
// fling, the layout figures, the console commands, and the limits.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestListBoxRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ProgressBar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tolva_guimenu_listbox_test
{
using namespace Tolva_TestMenuRecords;
using List = Tolva_GUIMenu_Widget_ListBox;
using Entry = Tolva_GUIMenu_Widget_ListBoxEntry;
using Rect = Tolva_Bounding_Rectangle;

// "Test.List.Name N": prints "Item N" for N below g_uAnswered.
unsigned int g_uAnswered = 0;
// Every index the command was called with, in call order, including the one that was refused. The
// population test reads its front to learn which argument entry 0 was given.
std::vector<unsigned int> g_auAsked;
// Bound to console variables in SetUp, so a list that names those variables reads and writes these
// globals directly.
int g_iValue = 0;
int g_iInitial = -1;
std::wstring g_wszOutput;

// Stands in for the game's data source. Returning true with printed text fills an entry; returning
// false tells the list that it has no data for that index.
bool ConsoleCmd_Name(unsigned int uIndex, bool bNoArgument, bool)
{
    if (bNoArgument)
        return false;
    // Recorded before the limit check, so a refused index is listed too. With g_uAnswered at 0 the
    // vector still receives the first data index.
    g_auAsked.push_back(uIndex);
    if (uIndex >= g_uAnswered)
        return false;
    Tolva_CommandConsole::Printf("Item %u", uIndex);
    return true;
}

// Appends rather than assigns, so output printed in several pieces is joined; Run must therefore
// clear the string before each command.
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class GUIMenuListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The console comes up first because the registrations below go into it. The menu system
        // and the timers are reset before any list exists, so each test starts from the same
        // state.
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_GUIMenu_Widget_ListBox::AddConsoleCmdsAndVars();
        Tolva_CommandConsole::AddCmd(L"Test.List.Name", &ConsoleCmd_Name);
        Tolva_CommandConsole::AddVar(L"Test.List.Value", &g_iValue);
        Tolva_CommandConsole::AddVar(L"Test.List.Initial", &g_iInitial);
        // These globals outlive the fixture object, so values left by one test would reach the
        // next without this.
        g_uAnswered = 0;
        g_auAsked.clear();
        g_iValue = 0;
        g_iInitial = -1;
    }
    void TearDown() override
    {
        // Menu state is torn down while the console still exists; the console shutdown comes last,
        // mirroring SetUp.
        Tolva_GUIMenu_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_CommandConsole::Shutdown();
    }

    // A vertical list 100 x 100 whose template 0 is a 100 x 20 entry holding
    // one text (id 0x77) filled by "Test.List.Name".
    static void Build(List& rxList, unsigned int uMax, bool bCommand = true)
    {
        // Message tests rely on this id: 0x900 is the list itself, so a sender of 0x901 counts as
        // another list.
        rxList.SetID(0x900);
        rxList.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
        Entry* pxTemplate = rxList.GetTemplate(0);
        pxTemplate->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 20.0f));
        auto* pxText = new Tolva_GUIMenu_Element_Text();
        pxText->SetID(0x77);
        pxTemplate->AddToThisContainer(pxText);
        // Commands are attached by element id, not by pointer, so one registration serves the
        // copies of the text in all entries. Callers pass false when a different element or
        // command has to drive the population.
        if (bCommand)
            rxList.AddFunctions(0x77).xPopulation.SetName("Test.List.Name");
        rxList.SetMaxAllowedEntries(uMax);
    }
    // Reads item 0 of an entry, which Build makes the text. A missing text or another element type
    // gives an empty string, but uEntry must name an allocated entry because the result of
    // GetEntry is used unchecked.
    static std::wstring TextOf(List const& rxList, unsigned int uEntry)
    {
        auto const* pxText = dynamic_cast<Tolva_GUIMenu_Element_Text const*>(rxList.GetEntry(uEntry)->GetContainerItem(0));
        return pxText && pxText->GetText() ? pxText->GetText() : L"";
    }
    // Executes one console line and returns what it printed; an empty result means the command
    // printed nothing.
    static std::wstring Run(wchar_t const* wszLine)
    {
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
        return g_wszOutput;
    }
};

// The initial value is a data index and is turned into an entry by subtracting the first data
// index, then clamped: 12 - 10 gives entry 2, 99 - 10 = 89 becomes the last entry 3, and 3 lies
// below 10 and becomes entry 0.
TEST_F(GUIMenuListBoxTest, PopulationStopsAtTheFirstUnansweredEntryAndUsesTheDataIndex)
{
    struct Case
    {
        unsigned int uFirst, uAnswered, uMax;
        int iInitial;
        unsigned int uCount;
        int iSelected;
    };
    Case const axCases[] = {
        {0, 5, 20, -2, 5, 0},   // commands answering 0-4 of 20
        {10, 30, 4, 12, 4, 2},  // first data index 10: 12 selects entry 2
        {10, 30, 4, 99, 4, 3},  // past the end: the last entry
        {10, 30, 4, 3, 4, 0},   // below the first data index: entry 0
        {0, 0, 3, 1, 0, -1},    // nothing answers: no selection
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFirst * 100 + rxCase.uAnswered);
        List xList;
        Build(xList, rxCase.uMax);
        xList.m_uFirstDataIndex = rxCase.uFirst;
        xList.m_xCurrentValueVar.SetName("Test.List.Value");
        // An initial value of -2 marks the case without an initial selection variable; such a list
        // is expected to select entry 0 by itself.
        if (rxCase.iInitial != -2)
            xList.m_xInitialSelectionVar.SetName("Test.List.Initial");
        g_iInitial = rxCase.iInitial;
        g_uAnswered = rxCase.uAnswered;
        // SetUp runs once for the whole table, so the log has to be emptied for each case or
        // front() would still show the first case's argument.
        g_auAsked.clear();
        xList.Update(0.016f);
        EXPECT_EQ(xList.GetEntryCount(), rxCase.uCount);
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iSelected);
        ASSERT_FALSE(g_auAsked.empty());
        EXPECT_EQ(g_auAsked.front(), rxCase.uFirst); // entry 0's argument
        // With no entries there is no row text to compare. Otherwise the current value variable
        // must hold the data index: selected entry 2 with first index 10 leaves 12 in g_iValue.
        if (rxCase.uCount > 0)
        {
            EXPECT_EQ(TextOf(xList, 0), L"Item " + std::to_wstring(rxCase.uFirst));
            EXPECT_EQ(g_iValue, rxCase.iSelected + static_cast<int>(rxCase.uFirst));
        }
    }
}

// A bar's value command without an argument is given the index of the
// entry holding it: each row's object finds its own entry.
TEST_F(GUIMenuListBoxTest, AnObjectInAnEntryKnowsTheEntrysIndex)
{
    List xList;
    Build(xList, 6);
    g_uAnswered = 6;
    xList.Update(0.016f);
    for (unsigned int u = 0; u < 6; ++u)
        EXPECT_EQ(Tolva_GUIMenu_Widget_ProgressBar::GetListBoxEntryIndex(*xList.GetEntry(u)->GetContainerItem(0)), static_cast<int>(u));
    Tolva_GUIMenu_Root xLoose(1002);
    // An object that sits in no list has no index and reports -1, which cannot be mistaken for
    // entry 0.
    EXPECT_EQ(Tolva_GUIMenu_Widget_ProgressBar::GetListBoxEntryIndex(xLoose), -1);
}

TEST_F(GUIMenuListBoxTest, EntriesPastTheCountAreNeitherUpdatedNorDrawn)
{
    List xList;
    Build(xList, 20);
    g_uAnswered = 5;
    xList.Update(0.016f);
    xList.Render(0);
    // Entries are allocated up to the maximum although five are in use, so code that walks the
    // list must stop at GetEntryCount and not at the allocated count.
    ASSERT_EQ(xList.GetAllocatedEntryCount(), 20u);
    // Entries 0-4 lie at 0, 20, ... 80; the sixth would sit past the list.
    EXPECT_FLOAT_EQ(xList.GetEntry(4)->GetUnscaledLocalBounds().y0, 80.0f);
    // On screen they follow the list's rectangle, their children with them.
    xList.SetVirtualScreenRect(Rect(200.0f, 300.0f, 400.0f, 500.0f));
    // The rectangle is 200 units wide and high for a list of 100, a scale of 2. Entry 4 at local
    // 80 therefore lands at 300 + 160 = 460.
    xList.Update(0.016f);
    EXPECT_FLOAT_EQ(xList.GetEntry(4)->GetScaledWorldBounds().y0, 300.0f + 2.0f * 80.0f);
    EXPECT_FLOAT_EQ(xList.GetEntry(4)->GetContainerItem(0)->GetScaledWorldBounds().y0, 300.0f + 2.0f * 80.0f);
    EXPECT_FLOAT_EQ(xList.GetEntry(4)->GetContainerItem(0)->GetScaledWorldBounds().x0, 200.0f);
    // Entry 5 exists but no population reached it, so its text is still empty.
    EXPECT_EQ(TextOf(xList, 5), L"");
    // A count that shrinks leaves the selection on the last entry.
    xList.m_uListFlags |= List::kuFlagRepopulate;
    // Index 4 is valid while five entries exist. The repopulate flag makes the next Update ask
    // again, two answers leave entries 0 and 1, and the selection has to fall back to 1.
    xList.SetSelectedIndex(4, false);
    g_uAnswered = 2;
    xList.Update(0.016f);
    EXPECT_EQ(xList.GetEntryCount(), 2u);
    EXPECT_EQ(xList.GetSelectedIndex(), 1);
}

// A resize reaches the entries and the templates: rows made before it and
// rows made after it from the template both take the new size.
TEST_F(GUIMenuListBoxTest, AResizedListSizesItsEntriesAndTheRowsMadeLater)
{
    List xList;
    Build(xList, 8);
    xList.m_uListFlags |= List::kuFlagRepopulate;
    // The text gets bounds of its own, the size of the entry, so that its width and height can
    // show whether the resize reached children as well.
    xList.GetTemplate(0)->GetContainerItem(0)->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 20.0f));
    g_uAnswered = 3;
    xList.Update(0.016f);
    // From 100 x 100 to 200 x 200: sizes double, so rows become 40 high and the list's origin
    // moves to 10.
    xList.Resize(Rect(10.0f, 10.0f, 210.0f, 210.0f));
    g_uAnswered = 5;
    xList.Update(0.016f);
    ASSERT_EQ(xList.GetEntryCount(), 5u);
    // Entry 1 was populated before the resize and entry 4 after it. Both must follow the same
    // figures: entry 4 starts at 10 + 40 * 4 = 170.
    for (unsigned int u : {1u, 4u})
    {
        SCOPED_TRACE(u);
        Rect const xText = xList.GetEntry(u)->GetContainerItem(0)->GetScaledWorldBounds();
        EXPECT_FLOAT_EQ(xText.GetWidth(), 200.0f);
        EXPECT_FLOAT_EQ(xText.GetHeight(), 40.0f);
        EXPECT_FLOAT_EQ(xText.y0, 10.0f + 40.0f * static_cast<float>(u));
    }
    // Resizing walks three groups: the list's own items, the five entries and the templates.
    // Leaving out the templates would give later rows the old size.
    EXPECT_EQ(xList.GetResizeChildCount(), xList.GetNumContainerItems() + 5u + xList.GetTemplateCount());
}

TEST_F(GUIMenuListBoxTest, RevealAddsOneEntryPerInterval)
{
    List xList;
    Build(xList, 4);
    xList.m_uListFlags |= List::kuFlagRepopulate;
    xList.m_fRevealInterval = 0.1f;
    g_uAnswered = 10;
    // The timer's frame time is kept equal to the step passed to Update, so both clocks agree on
    // how much time has passed.
    Tolva_TimersTestAccess::SetFrameTime(0.05f);
    std::vector<unsigned int> auCounts;
    for (int i = 0; i < 10; ++i)
    {
        xList.Update(0.05f);
        auCounts.push_back(xList.GetEntryCount());
    }
    // At 0.05 s a step, an interval of 0.1 s passes every second Update, hence the pairs. The
    // maximum of 4 ends the growth although ten indexes would be answered.
    EXPECT_EQ(auCounts, (std::vector<unsigned int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
}

// The command refuses index 7. Without a text id that ends the population at 7 entries; with one
// the element still has something to show, so filling goes on to the maximum of 10.
TEST_F(GUIMenuListBoxTest, AFailingTextWithATextIdStillFillsTheEntry)
{
    for (bool bTextID : {true, false})
    {
        SCOPED_TRACE(bTextID);
        List xList;
        Build(xList, 10);
        if (bTextID)
            static_cast<Tolva_GUIMenu_Element_Text*>(xList.GetTemplate(0)->GetContainerItem(0))->SetTextID(0x1234);
        g_uAnswered = 7;
        xList.Update(0.016f);
        EXPECT_EQ(xList.GetEntryCount(), bTextID ? 10u : 7u);
    }
}

// A template button ("Pick", its command "Test.List.Name") and a bar: each
// entry's button shows its own row's text, and children added to the
// template's widgets later reach every entry once.
TEST_F(GUIMenuListBoxTest, ButtonAndBarChildrenAreCopiedOnceAndTheirTextsPopulated)
{
    auto const NewText = [](char const* szName, unsigned int uID) {
        auto* pxText = new Tolva_GUIMenu_Element_Text();
        pxText->SetName(szName);
        pxText->SetID(uID);
        return pxText;
    };
    List xList;
    // No command is attached to the plain text at item 0, so the button's command alone can decide
    // the count. The items of each entry are then text 0, button 1 and bar 2.
    Build(xList, 6, false);
    xList.SetVirtualScreenRect(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    xList.m_uListFlags |= List::kuFlagRepopulate;
    Entry* pxTemplate = xList.GetTemplate(0);
    auto* pxButton = new Tolva_GUIMenu_Widget_Button();
    pxButton->SetName("Pick");
    pxButton->SetID(0x80);
    // Cleared on the template only; the copies inside the entries are expected to have this flag
    // set all the same.
    pxButton->ChangeFlag(0x2, false);
    pxButton->AddToThisContainer(NewText("Label", 0x81));
    pxTemplate->AddToThisContainer(pxButton);
    xList.AddFunctions(0x80).xPopulation.SetName("Test.List.Name");
    auto* pxBar = new Tolva_GUIMenu_Widget_ProgressBar();
    pxBar->SetName("Bar");
    pxBar->SetID(0x90);
    pxTemplate->AddToThisContainer(pxBar);
    g_uAnswered = 4;
    xList.Update(0.016f);
    ASSERT_EQ(xList.GetEntryCount(), 4u); // the button's command decides the count

    // Later: another text in the button, an image in the bar's slot 1.
    pxButton->AddToThisContainer(NewText("Sub", 0x82));
    auto* pxGlow = new Tolva_GUIMenu_Element_Image();
    pxGlow->SetName("Glow");
    pxGlow->SetID(0x92);
    pxBar->AddToThisContainer(pxGlow);
    // The slot refers to its image by id, so copying the bar has to redirect that id to the copied
    // image as well.
    pxBar->SetActiveOverlayImageData(1, 0x92, eAXIS_LEFT_RIGHT, 1, 0.0f);
    // Two passes on purpose: if the children were copied again on each Update, the button would
    // hold more than its two texts and the bar more than one image.
    xList.Update(0.016f);
    xList.Update(0.016f);
    std::vector<unsigned int> auIDs;
    for (unsigned int u = 0; u < 4; ++u)
    {
        SCOPED_TRACE(u);
        Tolva_GUIMenu_Root const* pxLive = xList.GetEntry(u)->GetContainerItem(1);
        ASSERT_TRUE(pxLive && pxLive->GetType() == Tolva_GUIMenu_Widget_Button::kuType);
        EXPECT_TRUE(pxLive->GetFlag(0x2));
        auIDs.push_back(pxLive->GetID());
        ASSERT_EQ(pxLive->GetNumContainerItems(), 2u);
        for (char const* szName : {"Label", "Sub"})
        {
            // The lookup goes by name because the copies do not keep the template's ids, as the
            // button ids checked below show.
            auto const* pxText = dynamic_cast<Tolva_GUIMenu_Element_Text const*>(
                pxLive->FindContainerItemByLocalNameHash(Tolva_GetHashID(szName), false));
            ASSERT_TRUE(pxText && pxText->GetText()) << szName;
            EXPECT_EQ(std::wstring(pxText->GetText()), L"Item " + std::to_wstring(u)) << szName;
            EXPECT_FLOAT_EQ(pxText->GetScaledWorldBounds().y0, 20.0f * static_cast<float>(u)) << szName; // in its row
        }
        auto const* pxLiveBar = dynamic_cast<Tolva_GUIMenu_Widget_ProgressBar const*>(xList.GetEntry(u)->GetContainerItem(2));
        ASSERT_TRUE(pxLiveBar && pxLiveBar->GetNumContainerItems() == 1u);
        Tolva_GUIMenu_ProgressBar_Overlay_Info const xSlot = pxLiveBar->GetActiveOverlayImageData(1);
        // The slot must name the image held by this entry's own bar, not the template's.
        EXPECT_EQ(xSlot.uImageID, pxLiveBar->GetContainerItem(0)->GetID());
        EXPECT_EQ(xSlot.uMovement, static_cast<unsigned int>(eAXIS_LEFT_RIGHT));
    }
    // Each entry's button answers to its own id.
    std::sort(auIDs.begin(), auIDs.end());
    // After sorting, std::unique returns the end only if no two neighbours are equal, so this
    // proves the ids distinct. The next check makes sure none of them is the template's 0x80.
    EXPECT_EQ(std::unique(auIDs.begin(), auIDs.end()), auIDs.end());
    EXPECT_EQ(std::find(auIDs.begin(), auIDs.end(), 0x80u), auIDs.end());
    // Outside a pass the button callback does nothing.
    Entry::PopulateButtonText("stray");
}

TEST_F(GUIMenuListBoxTest, IsSelectedInAConditionIsMetOnlyInTheSelectedEntry)
{
    List xList;
    Build(xList, 4);
    // The offset keeps entry and data indexes apart: entry 1 holds data index 3. If the condition
    // compared one kind with the other, a different row or none would be shown.
    xList.m_uFirstDataIndex = 2;
    Tolva_GUIMenu_ConditionVar& rxCondition = xList.AddFunctions(0x77).xVisibility;
    rxCondition.m_xCommand.SetName("GUIMenu.ListBoxEntry.IsSelected");
    rxCondition.SetCompareText("1");
    rxCondition.m_uComparison = Tolva_GUIMenu_ConditionVar::kuCompareEqual;
    g_uAnswered = 10;
    // The selection is set before the first Update, while the list still has no entries, and the
    // population must keep it.
    xList.SetSelectedIndex(1, false);
    xList.Update(0.016f);
    ASSERT_EQ(xList.GetEntryCount(), 4u);
    for (unsigned int u = 0; u < 4; ++u)
    {
        SCOPED_TRACE(u);
        // A condition that is not met sets the rendering disabled flag, so the flag is expected on
        // every entry but the selected one.
        EXPECT_EQ(xList.GetEntry(u)->GetContainerItem(0)->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled), u != 1);
    }
}

// The commands find their list through the current population object. Without one,
// IsScrollbarNeeded prints 0 while IsSelected prints nothing at all.
TEST_F(GUIMenuListBoxTest, ConsoleCommandsAnswerForTheListOfThePopulationObject)
{
    List xList;
    Build(xList, 10);
    g_uAnswered = 6;
    xList.SetSelectedIndex(2, false);
    xList.Update(0.016f);
    // Outside a population object nothing is found.
    EXPECT_EQ(Run(L"GUIMenu.Listbox.IsScrollbarNeeded"), L"0");
    EXPECT_EQ(Run(L"GUIMenu.ListBoxEntry.IsSelected 2"), L"");
    // The scoper makes a text inside entry 0 the population object until the end of the test, so
    // the commands below resolve to xList.
    Tolva_GUIMenu_Root::PopulationObjectScoper xScope(xList.GetEntry(0)->GetContainerItem(0));
    EXPECT_EQ(Run(L"GUIMenu.ListBoxEntry.IsSelected 2"), L"1");
    EXPECT_EQ(Run(L"GUIMenu.ListBoxEntry.IsSelected 3"), L"0");
    // Entry 2 is selected but not highlighted, so this command and the next one must give opposite
    // answers.
    EXPECT_EQ(Run(L"GUIMenu.ListBoxEntry.IsSelectedAndHighlighted 2"), L"0");
    EXPECT_EQ(Run(L"GUIMenu.ListBoxEntry.IsSelectedAndNotHighlighted 2"), L"1");
    // An unknown list name counts as 0 entries and does not fall back to the list of the
    // population object.
    EXPECT_EQ(Run(L"GUIMenu.Listbox.EntryCount NoSuchList"), L"0");
}

TEST_F(GUIMenuListBoxTest, ScrollingMovesSevenEntriesASecondAndFlingsDecay)
{
    List xList;
    Build(xList, 20);
    g_uAnswered = 20;
    // A step of zero populates the entries without letting any time pass for scrolling.
    xList.Update(0.0f);
    // 20 entries of 20 in a list of 100: the last five fit from 15.
    EXPECT_FLOAT_EQ(xList.CalculateMaxDisplayListOffset(), 14.0f + 19.5f / 20.0f);
    xList.m_fScrollTarget = 3.0f;
    xList.m_fMoveDir = 3.0f;
    // With the target three entries away the step is 7 * 0.1 * 3 = 2.1, three times the plain step
    // of 0.7 that follows.
    xList.Update(0.1f);
    EXPECT_NEAR(xList.m_fScrollCurrent, 2.1f, 1e-5f);
    xList.Update(0.1f);
    EXPECT_NEAR(xList.m_fScrollCurrent, 2.8f, 1e-5f); // under one entry away: full speed
    // A full step of 0.7 from 2.8 would reach 3.5, so the position must be cut off at the target.
    xList.Update(0.1f);
    EXPECT_FLOAT_EQ(xList.m_fScrollCurrent, 3.0f); // stops at the target
    // A fling of 100 units/s: the target moves back 100 / 20 x dt; the
    // velocity falls by 5 x dt and stops below 20.
    xList.m_fFlingVelocity = 100.0f;
    // The target moves by 100 / 20 * 0.1 = 0.5, from 3.0 to 2.5, and the velocity loses 5 * 0.1 of
    // itself, from 100 to 50.
    xList.Update(0.1f);
    EXPECT_NEAR(xList.m_fScrollTarget, 2.5f, 1e-5f);
    EXPECT_NEAR(xList.m_fFlingVelocity, 50.0f, 1e-4f);
    xList.m_fFlingVelocity = 19.0f;
    xList.Update(0.1f);
    EXPECT_EQ(xList.m_fFlingVelocity, 0.0f);
    // A fling past the start is clamped and stops.
    xList.m_fFlingVelocity = 10000.0f;
    // This step would go back 10000 / 20 * 0.1 = 50 entries, far past the start, so the target is
    // held at 0 and the velocity is dropped with it.
    xList.Update(0.1f);
    EXPECT_EQ(xList.m_fScrollTarget, 0.0f);
    EXPECT_EQ(xList.m_fFlingVelocity, 0.0f);
}

TEST_F(GUIMenuListBoxTest, FocusBringsTheSelectionIntoViewAndSizesBlend)
{
    List xList;
    Build(xList, 20);
    g_uAnswered = 20;
    xList.Update(0.0f);
    // Entry 10 ends at 11 * 20 = 220. Less 100.5 of room that leaves 119.5, or 5.975 entries, as
    // the smallest offset that shows it completely.
    xList.SetSelectedIndexAndFocus(10);
    // Shown as the last: 100.5 of room holds entries 6 (partly) to 10.
    EXPECT_NEAR(xList.m_fScrollTarget, 5.0f + 1.0f - 0.5f / 20.0f, 1e-4f);
    // Focusing jumps: the current position is set along with the target, with no scrolling between
    // them.
    EXPECT_EQ(xList.m_fScrollCurrent, xList.m_fScrollTarget);
    xList.SetSelectedIndexAndFocus(2);
    EXPECT_FLOAT_EQ(xList.m_fScrollTarget, 2.0f); // becomes the first shown
    // The selected template of a list with two sizes blends in 1/3 s.
    auto* pxBig = new Entry();
    pxBig->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 40.0f));
    ASSERT_TRUE(xList.AddTemplate(pxBig));
    // No Update has run since the second template was added, so no blending has started and the
    // selected entry still has its old size.
    EXPECT_EQ(xList.GetEntrySize(2), 20.0f);
}

TEST_F(GUIMenuListBoxTest, LimitsAndDegenerateSizes)
{
    List xList;
    Build(xList, 1);
    // Requests above the limit are clamped to kuMaxEntries, not refused.
    xList.SetMaxAllowedEntries(100000);
    EXPECT_EQ(xList.GetMaxAllowedEntries(), List::kuMaxEntries);
    // Counting starts at the current template count because Build has already created template 0.
    for (unsigned int u = xList.GetTemplateCount(); u < List::kuMaxTemplates; ++u)
        ASSERT_TRUE(xList.AddTemplate(new Entry()));
    EXPECT_FALSE(xList.AddTemplate(new Entry()));
    EXPECT_EQ(xList.GetTemplateCount(), List::kuMaxTemplates);

    // Zero-sized entries and no spacing: no division, a finite offset.
    List xFlat;
    Build(xFlat, 8);
    // Entry height and list height both become zero, the case in which turning units into entries
    // would divide by zero.
    xFlat.GetTemplate(0)->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 0.0f));
    xFlat.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 0.0f));
    g_uAnswered = 8;
    xFlat.Update(0.016f);
    EXPECT_EQ(xFlat.CalculateMaxDisplayListOffset(), 0.0f);
    xFlat.SetSelectedIndexAndFocus(5);
    EXPECT_EQ(xFlat.m_fScrollTarget, 0.0f);
    xFlat.m_fEntrySpacing = 0.0f;
    // A fling normally moves the target by velocity / entry size; with size and spacing both zero
    // that step has to come out as zero.
    xFlat.m_fFlingVelocity = 500.0f;
    xFlat.Update(0.016f); // a zero step moves nothing
    EXPECT_EQ(xFlat.m_fScrollTarget, 0.0f);

    // Template numbers past the unsigned range saturate, then fall back to 0.
    List::EntryTemplateCallback("99999999999999999999");
    xList.m_xEntryTemplateCommand.SetName("Test.List.Name");
    EXPECT_EQ(xList.GetEntryTemplateIndexFromEntryIndex(0, true), 0u);

    // A population pass inside another is refused.
    struct Nested
    {
        // Runs in the middle of the outer list's population and tries to start a pass of its own
        // on an unrelated entry. It prints 0 when PopulateElements refuses.
        static bool Cmd(unsigned int, bool, bool)
        {
            List xInner;
            Build(xInner, 2, false);
            Entry xEntry;
            Tolva_CommandConsole::Printf("%d", xEntry.PopulateElements(0, 0, *xInner.GetTemplate(0)) ? 1 : 0);
            return true;
        }
    };
    Tolva_CommandConsole::AddCmd(L"Test.List.Nested", &Nested::Cmd);
    List xOuter;
    Build(xOuter, 1, false);
    xOuter.AddFunctions(0x77).xPopulation.SetName("Test.List.Nested");
    xOuter.Update(0.016f);
    // The 0 printed by the nested command ends up as the row's text, which shows both that the
    // inner pass was refused and that the outer one still finished.
    EXPECT_EQ(TextOf(xOuter, 0), L"0");
}

// Runs of spaces separate the numbers and missing ones become 0. Text that starts with no digit
// gives three zeros, while a number too large for unsigned saturates and reading continues with
// the next.
TEST_F(GUIMenuListBoxTest, AnimationTextsReadThreeNumbers)
{
    struct Case
    {
        wchar_t const* wszText;
        unsigned int uSkin, uValue0, uValue1;
    };
    Case const axCases[] = {
        {L"12 3", 12, 3, 0},
        {L"12  3 7", 12, 3, 7},
        {L"", 0, 0, 0},
        {L"x 3", 0, 0, 0},
        {L"99999999999 1", 0xFFFFFFFFu, 1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // Starting from 9 shows that the parser writes all three outputs, even for an empty text.
        unsigned int uSkin = 9, uValue0 = 9, uValue1 = 9;
        Entry::ParseAnimText(rxCase.wszText, uSkin, uValue0, uValue1);
        // The first character is logged as a number; for the empty text that is its terminator, 0.
        EXPECT_EQ(uSkin, rxCase.uSkin) << static_cast<unsigned int>(rxCase.wszText[0]);
        EXPECT_EQ(uValue0, rxCase.uValue0);
        EXPECT_EQ(uValue1, rxCase.uValue1);
    }
}

TEST_F(GUIMenuListBoxTest, RecordsOfEveryVersion)
{
    // Version 33 is one past the newest that is accepted and must be refused; versions 0 to 32
    // must all load.
    for (unsigned int v = 0; v <= 33; ++v)
    {
        SCOPED_TRACE(v);
        for (unsigned int uType : {List::kuType, Tolva_GUIMenu_Root::kuTypeCarouselListBox})
        {
            Bytes const xBytes = Tolva_TestListBoxRecords::OldRecord(v, uType, 0x4u);
            Tolva_GUIMenu_Root xParent(2);
            Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
            Tolva_RecordReader xReader(xIn);
            bool const bRead = Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent);
            ASSERT_EQ(bRead, v <= 32);
            if (!bRead)
                continue;
            auto const& rxList = *dynamic_cast<List const*>(xParent.GetContainerItem(0));
            // The reader must end exactly at the record's end, otherwise whatever follows in a
            // stream would be read from the wrong place.
            EXPECT_EQ(xReader.GetPosition(), xBytes.size());
            EXPECT_EQ(rxList.GetMaxAllowedEntries(), 7u);
            // Fields that a version does not yet carry keep their defaults: first index 0 before
            // 29, no reveal interval before 26, and a page step of 1 before 31.
            EXPECT_EQ(rxList.m_uFirstDataIndex, v >= 29 ? 10u : 0u);
            EXPECT_EQ(rxList.m_fRevealInterval, v >= 26 ? 0.25f : 0.0f);
            EXPECT_EQ(rxList.m_iPageStep, v >= 31 ? 3 : 1);
            // The record stores 0x4, but older versions are translated: below 3 gives 0x20, 3 to
            // 11 gives 0x21, 12 to 15 keeps 0x4 and adds 0x20, and from 16 the stored value is
            // taken as it is.
            unsigned int uFlags = v < 3 ? 0x20u : (v <= 11 ? 0x21u : (v <= 15 ? 0x24u : 0x4u));
            if (uType != List::kuType && v <= 11 && v >= 3)
                uFlags |= List::kuFlagCarousel; // a wrap record keeps the carousel bit
            EXPECT_EQ(rxList.m_uListFlags, uFlags);
            if (v <= 5)
                EXPECT_EQ(rxList.GetUnscaledLocalBounds().GetWidth(), 50.0f);
        }
    }
}

TEST_F(GUIMenuListBoxTest, TheWriterReadsBackToTheSameBytes)
{
    List xList;
    Build(xList, 12);
    xList.m_uFirstDataIndex = 4;
    xList.m_uListFlags = 0x1005;
    xList.m_fRevealInterval = 0.5f;
    // Only the second of the two commands gets a name, so the unnamed first one must also be
    // written and read back for the positions to hold.
    xList.m_xSelectionCommands.m_axCommands.resize(2);
    xList.m_xSelectionCommands.m_axCommands[1].SetName("Test.List.Name");
    Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) { xList.WriteChildRecord(rxOut); });
    Tolva_GUIMenu_Root xParent(2);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xReader(xIn);
    ASSERT_TRUE(Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent));
    auto const& rxRead = *dynamic_cast<List const*>(xParent.GetContainerItem(0));
    EXPECT_EQ(rxRead.GetTemplate(0)->GetNumContainerItems(), 1u);
    ASSERT_NE(rxRead.GetFunctionsForItem(0x77), nullptr);
    // Writing the loaded list again and comparing bytes covers the written fields without naming
    // each one here.
    EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { rxRead.WriteChildRecord(rxOut); }), xBytes);
    // Cut anywhere: refused.
    for (size_t uCut : {xBytes.size() - 1, xBytes.size() / 2, size_t(9)})
    {
        Tolva_GUIMenu_Root xCutParent(2);
        // The stream is given the shortened length over the same buffer, so the reader meets the
        // end of data there although the bytes continue in memory.
        Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(uCut));
        Tolva_RecordReader xCutReader(xCut);
        EXPECT_FALSE(Tolva_GUIMenu_Root::ReadChildObject(xCutReader, &xCutParent)) << uCut;
    }
}
} // namespace tolva_guimenu_listbox_test

namespace tolva_guimenu_listbox_test
{
std::vector<std::string> g_axSelections;
// Takes a signed index, unlike ConsoleCmd_Name, because clearing the selection passes -1.
bool ConsoleCmd_Selected(int iIndex, bool, bool)
{
    g_axSelections.push_back(std::to_string(iIndex));
    return true;
}

TEST_F(GUIMenuListBoxTest, SelectionCommandsAndMessagesUseTheDataIndex)
{
    Tolva_CommandConsole::AddCmd(L"Test.List.Selected", &ConsoleCmd_Selected);
    // The fixture's SetUp does not reset this list, so the test empties it itself.
    g_axSelections.clear();
    List xList;
    Build(xList, 6);
    xList.m_uFirstDataIndex = 10;
    xList.m_xSelectionCommands.m_axCommands.resize(2);
    xList.m_xSelectionCommands.m_axCommands[0].SetName("Test.List.Selected");
    xList.m_xSelectionCommands.m_axCommands[1].SetName("Test.List.Selected");
    g_uAnswered = 100;
    xList.Update(0.016f);
    // Entry 3 is reported as 3 + 10 = 13, once for each of the two commands.
    xList.SetSelectedIndex(3, true);
    // No selection is passed on as plain -1; the first data index is not added, which would have
    // given 9.
    xList.SetSelectedIndex(-1, true);
    EXPECT_EQ(g_axSelections, (std::vector<std::string>{"13", "13", "-1", "-1"}));
    // Data changes from another list: kind 3 selects (inside the count), 1 empties.
    Tolva_Message_GUIMenu_Notify xNotify;
    xNotify.uSenderID = 0x901;
    xNotify.uSenderType = List::kuType;
    // The kind of data change sits above the low 16 bits of uType, next to the notification code
    // itself.
    xNotify.uType = Tolva_Message_GUIMenu_Notify::kuDataChange | (3u << 16);
    // The value is an entry index, not a data index: 4 selects entry 4 although the list's data
    // starts at 10.
    xNotify.uValue = 4;
    EXPECT_TRUE(xList.OnDataChange(&xNotify));
    EXPECT_EQ(xList.GetSelectedIndex(), 4);
    // With six entries the last index is 5, so 6 is out of range and the selection stays where it
    // was.
    xNotify.uValue = 6;
    xList.OnDataChange(&xNotify);
    EXPECT_EQ(xList.GetSelectedIndex(), 4);
    xNotify.uSenderID = xList.GetID(); // its own: ignored
    xNotify.uType = Tolva_Message_GUIMenu_Notify::kuDataChange | (1u << 16);
    // The same kind of message is sent again below under another id; only then may it empty the
    // list.
    EXPECT_FALSE(xList.OnDataChange(&xNotify));
    EXPECT_EQ(xList.GetEntryCount(), 6u);
    xNotify.uSenderID = 0x901;
    xList.OnDataChange(&xNotify);
    EXPECT_EQ(xList.GetEntryCount(), 0u);
}
} // namespace tolva_guimenu_listbox_test
