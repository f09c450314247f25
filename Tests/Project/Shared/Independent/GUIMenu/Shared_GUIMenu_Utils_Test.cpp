// The shared menu utilities' "ListBox." commands: parity tests and the
// scroll tests of a named list box on the population object's page.
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace shared_guimenu_utils_test
{
using List = Tolva_GUIMenu_Widget_ListBox;
using Rect = Tolva_Bounding_Rectangle;

std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// Ten rows.
bool ConsoleCmd_Row(unsigned int uIndex, bool bNoArgument, bool)
{
    if (bNoArgument || uIndex >= 10)
        return false;
    Tolva_CommandConsole::Printf("Row %u", uIndex);
    return true;
}

class SharedGUIMenuUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Shared_GUIMenu_Utils::AddConsoleCmdsAndVars();
        Tolva_CommandConsole::AddCmd(L"Test.Utils.Row", &ConsoleCmd_Row);
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        Tolva_CommandConsole::Shutdown();
    }
    static std::wstring Run(wchar_t const* wszLine)
    {
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
        return g_wszOutput;
    }
};

TEST_F(SharedGUIMenuUtilsTest, ParityTestsPrintOneOrZeroAndAnEmptyLineWithoutAnArgument)
{
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
    };
    Case const axCases[] = {
        {L"ListBox.IsOdd 3", L"1"},  {L"ListBox.IsOdd -2", L"0"}, {L"ListBox.IsOdd -3", L"1"},
        {L"ListBox.IsEven 4", L"1"}, {L"ListBox.IsEven 7", L"0"}, {L"ListBox.IsOdd", L""},
        {L"ListBox.IsEven", L""},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Run(rxCase.wszLine), rxCase.wszOutput) << rxCase.wszLine;
}

// Ten rows of 20 in a list of 100 on a page, found by local name from an
// object on that page.
TEST_F(SharedGUIMenuUtilsTest, ScrollTestsReadTheNamedListsTarget)
{
    Tolva_GUIMenu_Menu_Page xPage;
    auto* pxList = new List();
    pxList->SetName("Rewards");
    pxList->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    pxList->GetTemplate(0)->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 20.0f));
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    pxText->SetID(0x77);
    pxList->GetTemplate(0)->AddToThisContainer(pxText);
    pxList->AddFunctions(0x77).xPopulation.SetName("Test.Utils.Row");
    pxList->SetMaxAllowedEntries(10);
    xPage.AddToThisContainer(pxList);
    pxList->Update(0.1f);
    ASSERT_EQ(pxList->GetEntryCount(), 10u);
    // Outside a population object nothing is found.
    EXPECT_EQ(Run(L"ListBox.CanScrollTowardsEnd Rewards"), L"0");
    Tolva_GUIMenu_Root::PopulationObjectScoper xScope(pxList);
    struct Case
    {
        float fTarget;
        wchar_t const* wszStart;
        wchar_t const* wszEnd;
    };
    float const fMax = pxList->CalculateMaxDisplayListOffset();
    Case const axCases[] = {{0.0f, L"0", L"1"}, {0.1f, L"0", L"1"}, {2.0f, L"1", L"1"}, {fMax - 0.1f, L"1", L"0"}, {fMax, L"1", L"0"}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fTarget);
        pxList->m_fScrollTarget = rxCase.fTarget;
        EXPECT_EQ(Run(L"ListBox.CanScrollTowardsStart Rewards"), rxCase.wszStart);
        EXPECT_EQ(Run(L"ListBox.CanScrollTowardsEnd Rewards"), rxCase.wszEnd);
    }
    EXPECT_EQ(Run(L"ListBox.CanScrollTowardsStart NoSuchList"), L"0");
    EXPECT_EQ(Run(L"ListBox.CanScrollTowardsEnd"), L"");
}
} // namespace shared_guimenu_utils_test
