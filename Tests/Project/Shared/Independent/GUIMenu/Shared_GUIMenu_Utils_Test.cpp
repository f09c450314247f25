// The shared menu utilities' commands: "GuiHack." page commands, the
// "ListBox." parity and scroll tests, the "Screen." tests, linked list boxes,
// the custom variables, the more-games query and the icon population.
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shared_guimenu_utils_test
{
using List = Tolva_GUIMenu_Widget_ListBox;
using Rect = Tolva_Bounding_Rectangle;

// The console's output callback receives just the text and no user pointer, so what it prints is
// gathered in this namespace-scope string. Capture appends because a command may print in several
// pieces; Run empties the string before each line.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// Ten rows.
bool ConsoleCmd_Row(unsigned int uIndex, bool bNoArgument, bool)
{
    // The row number runs from 0 to 9. Refusing index 10 is what marks the end of the data for a
    // list that uses this command as its population source.
    if (bNoArgument || uIndex >= 10)
        return false;
    Tolva_CommandConsole::Printf("Row %u", uIndex);
    return true;
}

class SharedGUIMenuUtilsTest : public ::testing::Test
{
protected:
    // The console comes first because both registrations below put commands into it. The menu
    // system and the utilities keep static state, so they are reset before anything is added to
    // them.
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Shared_GUIMenu_Utils::Test_Reset();
        Shared_GUIMenu_Utils::AddConsoleCmdsAndVars();
        Tolva_CommandConsole::AddCmd(L"Test.Utils.Row", &ConsoleCmd_Row);
    }
    void TearDown() override
    {
        // Viewport size, menu state and custom variables are static and would carry over into the
        // next test. The console goes last, after everything that registered commands with it.
        Shared_GUIMenu_Utils::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_CommandConsole::Shutdown();
    }
    // Returns a copy, so a later Run does not change a result already taken. The null second
    // argument means the command's own true or false result is dropped; tests that need it call
    // Execute directly.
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
    // In C++ -3 % 2 is -1, so an odd test written as "remainder equals 1" would fail for -3, which
    // must print "1" here. A missing argument prints nothing at all, which differs from the "0" of
    // a negative answer.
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
    // Ten rows of 20 need 200 units and the list shows 100, so half of the rows lie outside the
    // view and there is a range to scroll through. With five rows or fewer both directions would
    // have nothing to reach.
    pxList->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    pxList->GetTemplate(0)->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 20.0f));
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    // The ID joins the two halves: the text element in the row template carries 0x77, and
    // AddFunctions(0x77) below names the console command that fills elements with that ID.
    pxText->SetID(0x77);
    pxList->GetTemplate(0)->AddToThisContainer(pxText);
    pxList->AddFunctions(0x77).xPopulation.SetName("Test.Utils.Row");
    pxList->SetMaxAllowedEntries(10);
    xPage.AddToThisContainer(pxList);
    // The rows do not exist until the list has updated once and run its population command. The
    // count is asserted first because the scroll range below depends on it.
    pxList->Update(0.1f);
    ASSERT_EQ(pxList->GetEntryCount(), 10u);
    // Outside a population object nothing is found.
    EXPECT_EQ(Run(L"ListBox.CanScrollTowardsEnd Rewards"), L"0");
    // Makes the list the current population object until the end of the test. The query just above
    // ran without one and printed "0", although the list stood at its start with rows still to
    // come.
    Tolva_GUIMenu_Root::PopulationObjectScoper xScope(pxList);
    struct Case
    {
        float fTarget;
        wchar_t const* wszStart;
        wchar_t const* wszEnd;
    };
    float const fMax = pxList->CalculateMaxDisplayListOffset();
    // Positions within 0.1 of either limit count as being at that limit, while 2.0 is already far
    // enough from the start to scroll back. The cases fix a tolerance of at least 0.1 and less
    // than 2, so a target that stops just short of an end does not leave a scroll arrow showing.
    Case const axCases[] = {{0.0f, L"0", L"1"}, {0.1f, L"0", L"1"}, {2.0f, L"1", L"1"}, {fMax - 0.1f, L"1", L"0"}, {fMax, L"1", L"0"}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fTarget);
        // The target is written directly and no Update follows, so the answers must come from the
        // target and not from a display offset that moves towards it over time.
        pxList->m_fScrollTarget = rxCase.fTarget;
        EXPECT_EQ(Run(L"ListBox.CanScrollTowardsStart Rewards"), rxCase.wszStart);
        EXPECT_EQ(Run(L"ListBox.CanScrollTowardsEnd Rewards"), rxCase.wszEnd);
    }
    // An unknown list name is an answer, "0"; a missing name is no question, and prints nothing.
    EXPECT_EQ(Run(L"ListBox.CanScrollTowardsStart NoSuchList"), L"0");
    EXPECT_EQ(Run(L"ListBox.CanScrollTowardsEnd"), L"");
}

TEST_F(SharedGUIMenuUtilsTest, AddConsoleCmdsAndVarsRegistersTheTwentySixCommands)
{
    // Registration is checked by name, one by one, so a renamed command fails here with its name
    // in the message. The static_assert keeps the table in step with the count in the test's name;
    // when a command is added, change both.
    wchar_t const* const awszNames[] = {
        L"GuiHack.OpenMenu", L"GuiHack.OpenMenuAndCloseCurrent", L"GuiHack.OpenMenuAndSetBackLink",
        L"GuiHack.OpenMenuAndCloseCurrentAndSetBackLink", L"GuiHack.CloseMenu", L"GuiHack.CloseAllMenus",
        L"ListBox.IsOdd", L"ListBox.IsEven", L"ListBox.CanScrollTowardsStart", L"ListBox.CanScrollTowardsEnd",
        L"Screen.Width.GreaterThan", L"Screen.Width.LessThan", L"Screen.Height.GreaterThan", L"Screen.Height.LessThan",
        L"Screen.AspectRatio.GreaterThan", L"Screen.AspectRatio.LessThan", L"Localisation.PopulateIcon",
        L"GUIMenu.CanDisplayMoreGames", L"GUIMenu.MoreGames", L"LinkedListboxes.Set", L"LinkedListboxes.Sync",
        L"GUIMenu.SetCustomVar", L"GUIMenu.GetCustomVar", L"GUIMenu.CustomVarExists", L"GUIMenu.RemoveCustomVar",
        L"GUIMenu.RemoveAllCustomVar"};
    static_assert(std::size(awszNames) == 26);
    for (wchar_t const* wszName : awszNames)
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists(wszName)) << wszName;
    // Help lines, and results the menus read as conditions.
    bool bResult = false;
    // Sync without an index answers with its help line instead of touching any list, while
    // RemoveAllCustomVar given "?" prints nothing.
    EXPECT_EQ(Run(L"LinkedListboxes.Sync"), L"Updates all selected index in each of the linked lists.");
    EXPECT_EQ(Run(L"GUIMenu.RemoveAllCustomVar ?"), L"");
    Tolva_CommandConsole::Execute(L"GUIMenu.MoreGames", &bResult, &Capture);
    EXPECT_FALSE(bResult);
    // The parity answer travels in the printed text: this same line prints "1" in the parity test,
    // yet its command result is false. A caller that looks at the result instead of the text would
    // take 3 for even.
    Tolva_CommandConsole::Execute(L"ListBox.IsOdd 3", &bResult, &Capture);
    EXPECT_FALSE(bResult);
}

TEST_F(SharedGUIMenuUtilsTest, GuiHackCommandsOpenAndCloseByName)
{
    // Each page gets a name and the hash of that name as its ID. The commands below are given the
    // name, while the open and closing checks go by the ID.
    auto* pxA = new Tolva_GUIMenu_Menu_Page();
    pxA->SetName("PageA");
    pxA->SetID(Tolva_GetHashID("PageA"));
    ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxA));
    auto* pxB = new Tolva_GUIMenu_Menu_Page();
    pxB->SetName("PageB");
    pxB->SetID(Tolva_GetHashID("PageB"));
    ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxB));
    EXPECT_EQ(Run(L"GuiHack.OpenMenu"), L"");
    EXPECT_EQ(Run(L"GuiHack.OpenMenu PageA"), L"");
    // Opening is requested by the command and the focus is looked at after an update of the menu
    // list, so the two steps must stay in this order.
    Tolva_GUIMenu_System::UpdateFromList(0);
    EXPECT_EQ(Tolva_GUIMenu_System::GetFocusedMenu(), pxA);
    Run(L"GuiHack.OpenMenuAndCloseCurrentAndSetBackLink PageB");
    // No update runs between the command and these checks: page A must already be closing and page
    // B already open as soon as the command returns.
    EXPECT_TRUE(Tolva_GUIMenu_System::IsMenuPageClosingByID(pxA->GetPageID()));
    EXPECT_TRUE(Tolva_GUIMenu_System::IsMenuPageOpenByID(pxB->GetPageID()));
    Tolva_GUIMenu_System::UpdateFromList(0);
    Run(L"GuiHack.CloseAllMenus");
    EXPECT_TRUE(Tolva_GUIMenu_System::IsMenuPageClosingByID(pxB->GetPageID()));
}

TEST_F(SharedGUIMenuUtilsTest, ScreenTestsCompareStrictlyWithTheViewport)
{
    // 1280 / 720 is about 1.778, which lies between the 1.5 and 1.8 of the ratio cases. For width
    // and height one case uses the exact size, where a strict comparison must say "0", and others
    // lie one pixel away, where it must say "1".
    Tolva_Viewport::Test_SetSize(1280, 720);
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszOutput;
    } const axCases[] = {
        {L"Screen.Width.GreaterThan 1280", L"0"}, {L"Screen.Width.GreaterThan 1279", L"1"},
        {L"Screen.Width.LessThan 1281", L"1"},    {L"Screen.Height.GreaterThan 719", L"1"},
        {L"Screen.Height.LessThan 720", L"0"},    {L"Screen.AspectRatio.LessThan 1.5", L"0"},
        {L"Screen.AspectRatio.GreaterThan 1.5", L"1"}, {L"Screen.AspectRatio.LessThan 1.8", L"1"},
        {L"Screen.Width.LessThan", L""},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Run(rxCase.wszLine), rxCase.wszOutput) << rxCase.wszLine;
    // No view yet: there is no aspect ratio to compare.
    Tolva_Viewport::Test_SetSize(0, 0);
    // A ratio of 0 would pass "less than 1.5" and also "greater than -1". Both must print "0", so
    // a view without a size has to be recognised before any comparison or division by its height.
    EXPECT_EQ(Run(L"Screen.AspectRatio.LessThan 1.5"), L"0");
    EXPECT_EQ(Run(L"Screen.AspectRatio.GreaterThan -1"), L"0");
}

TEST_F(SharedGUIMenuUtilsTest, LinkedListBoxesFollowTheSelectionOfTheOneThatRan)
{
    // Copies the hashes out in iteration order, so that the comparison below checks the order of
    // the names as well as their presence.
    auto Linked = [] {
        std::vector<unsigned int> xHashes;
        for (unsigned int const uHash : Shared_GUIMenu_Utils::GetLinkedListboxes())
            xHashes.push_back(uHash);
        return xHashes;
    };
    // The space before "b" is trimmed and the empty name between the two commas is dropped;
    // otherwise there would be four entries, or a hash of " b" that matches no list.
    Run(L"LinkedListboxes.Set a, b,,c");
    EXPECT_EQ(Linked(), (std::vector<unsigned int>{Tolva_GetHashID("a"), Tolva_GetHashID("b"), Tolva_GetHashID("c")}));
    // Asking for help must not replace the set: the three names from the line before are still
    // linked afterwards.
    EXPECT_EQ(Run(L"LinkedListboxes.Set"),
              L"Provides a comma seperated list of list box names to link. Only one set may exist at once.");
    EXPECT_EQ(Linked().size(), 3u);

    // Two lists of ten rows on a page; the first runs the sync.
    Tolva_GUIMenu_Menu_Page xPage;
    List* apxLists[2] = {};
    char const* const aszNames[2] = {"Left", "Right"};
    for (int i = 0; i < 2; ++i)
    {
        auto* pxList = new List();
        pxList->SetName(aszNames[i]);
        pxList->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
        pxList->GetTemplate(0)->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 20.0f));
        auto* pxText = new Tolva_GUIMenu_Element_Text();
        pxText->SetID(0x77);
        pxList->GetTemplate(0)->AddToThisContainer(pxText);
        pxList->AddFunctions(0x77).xPopulation.SetName("Test.Utils.Row");
        pxList->SetMaxAllowedEntries(10);
        xPage.AddToThisContainer(pxList);
        pxList->Update(0.1f);
        apxLists[i] = pxList;
    }
    // Replaces the earlier set of a, b and c. "Missing" names no list on the page, and the sync
    // has to pass over it without disturbing the others.
    Run(L"LinkedListboxes.Set Left,Right,Missing");
    // Gives Left a selection other than the 4 that is synced. Left still being at 1 afterwards
    // shows that the list running the command is left alone, while Right moves to 4.
    apxLists[0]->SetSelectedIndex(1, false);
    {
        Tolva_GUIMenu_Root::PopulationObjectScoper xScope(apxLists[0]);
        Run(L"LinkedListboxes.Sync 4");
    }
    EXPECT_EQ(apxLists[0]->GetSelectedIndex(), 1);
    EXPECT_EQ(apxLists[1]->GetSelectedIndex(), 4);
}

TEST_F(SharedGUIMenuUtilsTest, CustomVariablesTakeIntsFloatsOrText)
{
    struct Case
    {
        // The text decides the type. 0xFFFFFFFF fits 32 bits and is kept as the int -1; 2147483648
        // is one above the largest int and becomes a float; a sign in front of a hexadecimal
        // number makes it plain text. Everything after the first space belongs to the value, so
        // "Hello world" stays whole.
        wchar_t const* wszSet;
        char const* szName;
        int iType; // -1: not stored
        // The lowest int is written as -2147483647 - 1 in the table because the literal 2147483648
        // does not fit an int.
        int iInt;
        float fFloat;
        char const* szText;
    } const axCases[] = {
        {L"GUIMenu.SetCustomVar Score 0x10", "Score", Tolva_Value::VALUE_TYPE_INT, 16, 0.0f, nullptr},
        {L"GUIMenu.SetCustomVar Ratio 1.5", "Ratio", Tolva_Value::VALUE_TYPE_FLOAT, 0, 1.5f, nullptr},
        {L"GUIMenu.SetCustomVar Title Hello world", "Title", Tolva_Value::VALUE_TYPE_STRING, 0, 0.0f, "Hello world"},
        {L"GUIMenu.SetCustomVar Hash 0xFFFFFFFF", "Hash", Tolva_Value::VALUE_TYPE_INT, -1, 0.0f, nullptr},
        {L"GUIMenu.SetCustomVar Low -2147483648", "Low", Tolva_Value::VALUE_TYPE_INT, -2147483647 - 1, 0.0f, nullptr},
        {L"GUIMenu.SetCustomVar Big 2147483648", "Big", Tolva_Value::VALUE_TYPE_FLOAT, 0, 2147483648.0f, nullptr},
        {L"GUIMenu.SetCustomVar Neg -0x10", "Neg", Tolva_Value::VALUE_TYPE_STRING, 0, 0.0f, "-0x10"},
        {L"GUIMenu.SetCustomVar Lone", "Lone", -1, 0, 0.0f, nullptr},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Run(rxCase.wszSet);
        Tolva_Value const* pxValue = Shared_GUIMenu_Utils::FindGUICustomVar(Tolva_GetHashID(rxCase.szName));
        if (rxCase.iType < 0)
        {
            // A name without a value must not create an entry, not even an empty one.
            EXPECT_EQ(pxValue, nullptr);
            continue;
        }
        ASSERT_NE(pxValue, nullptr);
        EXPECT_EQ(pxValue->GetValueType(), rxCase.iType);
        // Just the field that matches the stored type is compared; the others are fillers in the
        // table. The float tolerance is relative, since a fixed one would suit either 1.5 or
        // 2147483648 but not both.
        if (rxCase.iType == Tolva_Value::VALUE_TYPE_INT)
            EXPECT_EQ(pxValue->GetInt(), rxCase.iInt);
        else if (rxCase.iType == Tolva_Value::VALUE_TYPE_FLOAT)
            EXPECT_NEAR(pxValue->GetFloat(), rxCase.fFloat, rxCase.fFloat * 1e-6f);
        else
            EXPECT_STREQ(pxValue->GetString()->c_str(), rxCase.szText);
    }
    // Values are printed from their stored type, not from the text that was typed: 0x10 comes back
    // as 16 and 1.5 with six decimals.
    EXPECT_EQ(Run(L"GUIMenu.GetCustomVar Ratio"), L"1.500000");
    EXPECT_EQ(Run(L"GUIMenu.GetCustomVar Score"), L"16");
    EXPECT_EQ(Run(L"GUIMenu.GetCustomVar Title"), L"Hello world");
    EXPECT_EQ(Run(L"GUIMenu.GetCustomVar Unknown"), L"");
    EXPECT_EQ(Run(L"GUIMenu.CustomVarExists Score"), L"1");
    // A new value takes the new type.
    Run(L"GUIMenu.SetCustomVar Score fast");
    // Setting an existing name replaces value and type together, here from int to text.
    EXPECT_EQ(Run(L"GUIMenu.GetCustomVar Score"), L"fast");
    Run(L"GUIMenu.RemoveCustomVar Score");
    EXPECT_EQ(Run(L"GUIMenu.CustomVarExists Score"), L"0");
    EXPECT_EQ(Run(L"GUIMenu.GetCustomVar Title"), L"Hello world");
    Run(L"GUIMenu.RemoveAllCustomVar");
    EXPECT_EQ(Shared_GUIMenu_Utils::GetGUICustomVarCount(), 0u);

    // Past the 128 reserved pairs the map grows and stays in order.
    for (int i = 0; i < 300; ++i)
        Shared_GUIMenu_Utils::SetGUICustomVar(("Var" + std::to_string(i) + " " + std::to_string(i)).c_str());
    // The count is exactly 300 because RemoveAllCustomVar left the map empty. SetGUICustomVar
    // takes name and value in one string, such as "Var7 7".
    EXPECT_EQ(Shared_GUIMenu_Utils::GetGUICustomVarCount(), 300u);
    for (int i = 0; i < 300; ++i)
    {
        // Every name is looked up again after all insertions, so an entry lost or misplaced while
        // the map grew shows up with its index.
        Tolva_Value const* pxValue = Shared_GUIMenu_Utils::FindGUICustomVar(Tolva_GetHashID(("Var" + std::to_string(i)).c_str()));
        ASSERT_NE(pxValue, nullptr) << i;
        EXPECT_EQ(pxValue->GetInt(), i);
    }
}

// Icons: a texture first, then a tile; localised icons through the
// localisation blueprint's parameter named by the current language.
TEST_F(SharedGUIMenuUtilsTest, IconsComeFromTexturesOrTilesAndLocalisedBlueprints)
{
    int const iTexture = Tolva_Texture_Management::AddTextureWithResetGroup("icon_medal", 4);
    ASSERT_GE(iTexture, 0);
    Tolva_TiledTextureInfo xTile;
    // No texture is called "tile_star", so the lookup for this hash must fail on textures and go
    // on to the tiles.
    xTile.m_uTileHash = Tolva_GetHashID("tile_star");
    ASSERT_TRUE(Tolva_TiledTextureManagement::AddTile(xTile));

    // The fixture does not start the blueprint system, so this test starts it here and shuts it
    // down at its end.
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Shared_GUIMenu_Utils::kuLocalisationBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(Tolva_GetHashID("MedalIcon"), 0);
    Tolva_Value xValue;
    // The lookup has two hops: "MedalIcon" finds the blueprint, and the parameter keyed by the
    // hash of the current language's name holds the hash of the icon. Reading the language from
    // the system keeps the test independent of the one that is set.
    xValue.SetValue(Tolva_GetHashID("icon_medal"));
    char const* szLanguage = Tolva_LocalisedText::GetNameForLang(
        static_cast<Tolva_LocalisedText_Language>(Tolva_LocalisedText::GetCurrentLanguage()));
    pxBlueprint->AddParameter(Tolva_GetHashID(szLanguage), xValue);
    ASSERT_TRUE(pxType->AddBlueprint(pxBlueprint->GetHashID(), pxBlueprint, -1));
    // Has no parameters, so the localised lookup finds the blueprint and fails at the language.
    // "NoBlueprint" below fails one step earlier.
    auto* pxOther = new Tolva_Blueprint();
    pxOther->SetHashIDs(Tolva_GetHashID("NoLanguage"), 0);
    ASSERT_TRUE(pxType->AddBlueprint(pxOther->GetHashID(), pxOther, -1));

    Tolva_GUIMenu_Element_Image xImage;
    {
        // The icon functions take no image argument; they fill the current population object,
        // which is this image until the block ends.
        Tolva_GUIMenu_Root::PopulationObjectScoper xScope(&xImage);
        EXPECT_TRUE(Shared_GUIMenu_Utils::PopulateIconFromHash(Tolva_GetHashID("tile_star")));
        EXPECT_EQ(xImage.GetTileHash(), Tolva_GetHashID("tile_star"));
        EXPECT_FALSE(Shared_GUIMenu_Utils::PopulateIconFromHash(Tolva_GetHashID("nothing")));
        // A failed lookup leaves the image as it was, so the earlier tile is still set.
        EXPECT_EQ(xImage.GetTileHash(), Tolva_GetHashID("tile_star"));
        bool bResult = false;
        Tolva_CommandConsole::Execute(L"Localisation.PopulateIcon MedalIcon", &bResult, &Capture);
        EXPECT_TRUE(bResult);
        EXPECT_EQ(xImage.GetTextureIndex(), iTexture);
        EXPECT_FALSE(Shared_GUIMenu_Utils::PopulateLocalisedIcon("NoLanguage"));
        EXPECT_FALSE(Shared_GUIMenu_Utils::PopulateLocalisedIcon("NoBlueprint"));
    }
    // The online configuration's more-games address decides the button.
    EXPECT_EQ(Run(L"GUIMenu.CanDisplayMoreGames"), L"0");
    // The same hash serves as type and as blueprint ID. The query is asked in three states: with
    // no such type, with a blueprint that lacks the address, and with the address added; the last
    // alone gives "1".
    unsigned int const uConfig = Shared_GUIMenu_Utils::kuOnlineConfigBlueprint;
    Tolva_BlueprintType* const pxConfigType = Tolva_Blueprint_System::CreateType(uConfig);
    pxConfigType->GetBlueprints().AllocateBuckets(4);
    auto* pxConfig = new Tolva_Blueprint();
    pxConfig->SetHashIDs(uConfig, 0);
    ASSERT_TRUE(pxConfigType->AddBlueprint(uConfig, pxConfig, -1));
    EXPECT_EQ(Run(L"GUIMenu.CanDisplayMoreGames"), L"0"); // no address
    Tolva_Value xAddress;
    xAddress.SetValue(Tolva_String("games/more"));
    pxConfig->AddParameter(Shared_GUIMenu_Utils::kuMoreGamesAddressParameter, xAddress);
    EXPECT_EQ(Run(L"GUIMenu.CanDisplayMoreGames"), L"1");

    // Blueprints, tiles and textures live in static stores that the fixture's TearDown does not
    // clear, so this test removes what it added.
    Tolva_Blueprint_System::Shutdown();
    Tolva_TiledTextureManagement::DeleteTile(xTile.m_uTileHash);
    Tolva_Texture_Management::DestroyTexture(iTexture);
}
} // namespace shared_guimenu_utils_test
