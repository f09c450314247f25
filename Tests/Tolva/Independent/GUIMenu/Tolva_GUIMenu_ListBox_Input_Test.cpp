// The list box's input: taps against drags, keys along the step direction
// (wrap, carousel, repeat, the blocked end), flings from a drag, mouse
// hover and clicks, hot links, roll-in selection, the single tall entry,
// list-entry buttons and entry descriptions.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_GUIMenu_JoinedPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tolva_guimenu_listbox_input_test
{
using List = Tolva_GUIMenu_Widget_ListBox;
using Entry = Tolva_GUIMenu_Widget_ListBoxEntry;
using Input = Tolva_GUIMenu_Input;
using Page = Tolva_GUIMenu_Menu_Page;
using System = Tolva_GUIMenu_System;
using Rect = Tolva_Bounding_Rectangle;
using Vec = Tolva_Vector_2;

// Serves both ways: pointer frames carry this bit in uButtons to mean a click, and tests expect
// the same bit back from ProcessInputActivity, even for a touch tap whose frames had no buttons
// set.
constexpr unsigned int kuClick = Input::kuActionClick;
// How many data indexes "Name" answers, and so how long a list gets. At 10 it matches Build's
// default maximum; at 0 the first index is already refused and the list ends up with no entries.
// It has to be set before Build, which populates.
unsigned int g_uAnswered = 10;
// Commands other than "Name", in the order they ran. Shared by the whole file, so it is emptied by
// SetUp and by each call of Ran().
std::vector<std::string> g_xRan;
// Run while a population command runs: a description for the entry.
void (*g_pfnDuringPopulation)(unsigned int uIndex) = nullptr;

// "Name" answers the data indexes below g_uAnswered; everything else is
// recorded with its argument.
bool Execute(Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput)
{
    // This branch stays out of g_xRan: populating a list runs it for many indexes, and recording
    // those would bury the accept commands that the tests compare exactly.
    if (rxCommand.m_xName == "Name")
    {
        // The argument arrives as text, so "3" becomes 3. A null argument counts as index 0.
        unsigned int const uIndex = szArgument ? static_cast<unsigned int>(std::strtoul(szArgument, nullptr, 10)) : 0;
        // Refusing an index is what tells the list that its data has run out.
        if (uIndex >= g_uAnswered)
            return false;
        // A hook replaces the plain "Item n" text rather than adding to it, so a test that
        // installs one decides alone what the entry is given.
        if (g_pfnDuringPopulation)
            g_pfnDuringPopulation(uIndex);
        else if (pfnOutput)
            pfnOutput(("Item " + std::to_string(uIndex)).c_str());
        return true;
    }
    // The space is added even when there is no argument, so a command run without one is recorded
    // as "Pressed " with a trailing space. Expected strings have to include it.
    g_xRan.push_back(rxCommand.m_xName + " " + (szArgument ? szArgument : ""));
    return true;
}

// Gives a settings manager one key with one action command. The manager is initialised for a
// single key here, so this is meant to be called once per widget; a later change to that key goes
// through GetButtonSettingsData(0), as the hot link test does.
void AddCommand(Tolva_GUIMenu_ButtonSettings_Manager& rxSettings, unsigned int uKey, char const* szCommand, unsigned int uLink = 0)
{
    rxSettings.Initialise(1);
    Tolva_GUIMenu_ButtonSettings* pxSettings = rxSettings.AddButtonSettingsData(uKey);
    pxSettings->SetHotLink(uLink);
    pxSettings->m_xCommands.Initialise(1);
    pxSettings->m_xCommands.SetActionButtonCount(1);
    pxSettings->m_xCommands.GetActionButtonCommandData(0)->SetName(szCommand);
}

// Shared ground for the list box tests. A test builds a list with Build, feeds it frames made by
// Key or Pointer, and then reads the selection, the scroll target, the sounds and the commands
// run. Menu system, timers, cursor and command binding are global, so SetUp puts them in a known
// state and TearDown undoes what a test may have left.
class GUIMenuListBoxInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        System::Test_Reset();
        System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_Cursor::Test_Reset();
        Tolva_GUIMenu_Binding_Neighbours xBindings;
        xBindings.pfnExecute = &Execute;
        // Installed after the resets and before any list is built, as Build's final Update already
        // needs "Name" to be answered.
        Tolva_GUIMenu_Binding_Neighbours::Install(xBindings);
        // Sound type u is given its own sound, kept at index u, so that Sounds() can turn what was
        // played back into type numbers. The tests look for types 4, 6 and 7.
        for (unsigned int u = 0; u < 8; ++u)
            m_auSounds[u] = Tolva_TestMenuSounds::GiveMenuSound(u);
        g_uAnswered = 10;
        g_xRan.clear();
        // A hook left over from an earlier test would take the place of the "Item n" texts in the
        // next one.
        g_pfnDuringPopulation = nullptr;
    }
    void TearDown() override
    {
        // The touch tests switch emulation on and leave it on, while the hover and click tests
        // need a mouse.
        Tolva_Cursor::SetTouchScreenEmulation(false);
        Tolva_Cursor::Test_Reset();
        System::Reset();
        Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
    }

    // A 100 x 100 list at the screen's origin whose entries are 20 deep
    // along the direction, 10 of them, accept running "Accept <index>".
    static void Build(List& rxList, unsigned int uFlags = 0, Vec xDirection = Vec(0.0f, 1.0f), unsigned int uMax = 10)
    {
        // With entries 20 deep in a list of 100, five of the ten fit, and without scrolling entry
        // n covers 20n to 20n + 20. A pointer at 50 is therefore over entry 2. Scroll positions
        // count in entries, not in screen units: 5 units are 0.25.
        rxList.SetID(0x900);
        rxList.SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 100.0f));
        rxList.SetVirtualScreenRect(Rect(0.0f, 0.0f, 100.0f, 100.0f));
        rxList.m_xDirection = xDirection;
        rxList.m_uListFlags = uFlags;
        Entry* pxTemplate = rxList.GetTemplate(0);
        // The 20 goes along the step direction and the full 100 across it, so lists running down
        // and lists running across have the same number of entries in view.
        pxTemplate->SetUnscaledLocalBounds(xDirection.x != 0.0f ? Rect(0.0f, 0.0f, 20.0f, 100.0f) : Rect(0.0f, 0.0f, 100.0f, 20.0f));
        auto* pxText = new Tolva_GUIMenu_Element_Text();
        pxText->SetID(0x77);
        pxTemplate->AddToThisContainer(pxText);
        // The ID ties the command to the text element added above: "Name" runs for the element
        // with ID 0x77 in each entry.
        rxList.AddFunctions(0x77).xPopulation.SetName("Name");
        rxList.SetMaxAllowedEntries(uMax);
        AddCommand(rxList.m_xButtonSettings, Tolva_GUIMenu_ButtonSettings::kuKeyAccept, "Accept");
        // Populates the list from the template, so it comes last. A test that alters the template
        // afterwards needs another Update, with kuFlagRepopulate set if elements were added.
        rxList.Update(0.1f);
    }
    // A frame with buttons alone; the other fields keep their defaults. 0x1 is up, 0x2 down, 0x8
    // right and 0x10 accept, while 0x10000 stands for the down key still being held after its
    // first frame.
    static Input Key(unsigned int uButtons)
    {
        Input xInput;
        xInput.uButtons = uButtons;
        return xInput;
    }
    // A pointer frame at a position: pressed (held, not last frame), held
    // (both) or released (last frame only), from a press at xStart.
    static Input Pointer(Vec xPos, bool bHeld, bool bHeldLast, Vec xStart, unsigned int uButtons = 0)
    {
        Input xInput;
        xInput.bPointerMode = true;
        xInput.xPosition = xPos;
        xInput.xPressStart = xStart;
        xInput.bHeld = bHeld;
        xInput.bHeldLastFrame = bHeldLast;
        // Derived from the two held flags so that a frame can't contradict itself. With both false
        // the pointer merely hovers.
        xInput.bReleased = !bHeld && bHeldLast;
        xInput.uButtons = uButtons;
        return xInput;
    }
    // Takes the sounds recorded since the last call. Tests also call it just to throw away what
    // building the list may have played.
    std::vector<unsigned int> Sounds() { return m_xRecording.TakeTypes(m_auSounds, 8); }
    static bool Played(std::vector<unsigned int> const& rxSounds, unsigned int uType)
    {
        return std::find(rxSounds.begin(), rxSounds.end(), uType) != rxSounds.end();
    }
    // Hands over the recorded commands and leaves the record empty, so each case of a loop
    // compares its own commands and not those of the case before.
    static std::vector<std::string> Ran()
    {
        std::vector<std::string> xRan;
        xRan.swap(g_xRan);
        return xRan;
    }

    Tolva_TestMenuSounds::Recording m_xRecording;
    unsigned int m_auSounds[8] = {};
};

// The threshold lies between the two drags: at 4 the touch is still a possible tap (state 5), at 5
// it has become a scroll (state 6) with its sound.
TEST_F(GUIMenuListBoxInputTest, ATouchDragOfFourIsATapAndOneOfFiveScrolls)
{
    Tolva_Cursor::SetTouchScreenEmulation(true);
    for (float fDrag : {4.0f, 5.0f})
    {
        SCOPED_TRACE(fDrag);
        List xList;
        Build(xList);
        Sounds();
        Vec const xStart(50.0f, 50.0f);
        Vec const xEnd(50.0f, 50.0f - fDrag);
        // The press needs a frame of its own, with held set and held-last-frame clear, before the
        // pointer moves. The next frame then counts as a drag from xStart.
        xList.ProcessInputActivity(Pointer(xStart, true, false, xStart));
        xList.ProcessInputActivity(Pointer(xEnd, true, true, xStart));
        bool const bScrolls = fDrag >= 5.0f;
        EXPECT_EQ(xList.GetTouchState(), bScrolls ? 6u : 5u);
        EXPECT_EQ(Played(Sounds(), 6), bScrolls);
        unsigned int const uAnswer = xList.ProcessInputActivity(Pointer(xEnd, false, true, xStart));
        EXPECT_EQ(xList.GetTouchState(), 0u);
        if (bScrolls)
        {
            // Dragging up by 5 over entries 20 deep moves the list on by 5 / 20 = 0.25 entries. A
            // scroll neither selects nor accepts, and its release is answered with 0.
            EXPECT_FLOAT_EQ(xList.m_fScrollTarget, 5.0f / 20.0f);
            EXPECT_EQ(xList.GetSelectedIndex(), 0);
            EXPECT_TRUE(Ran().empty());
            EXPECT_EQ(uAnswer, 0u);
        }
        else
        {
            // Released over entry 2 (40 to 60): selected and activated.
            EXPECT_FLOAT_EQ(xList.m_fScrollTarget, 0.0f);
            EXPECT_EQ(xList.GetSelectedIndex(), 2);
            EXPECT_EQ(Ran(), std::vector<std::string>({"Accept 2"}));
            EXPECT_EQ(uAnswer, kuClick);
        }
    }
}

// Each case starts from a settled list, sends one key press and checks where the selection lands.
// The key that means forward depends on the direction: down for (0, 1), up for (0, -1), right for
// (1, 0).
TEST_F(GUIMenuListBoxInputTest, KeysFollowTheStepDirectionWrapAndCarousel)
{
    struct Case
    {
        Vec xDirection;
        unsigned int uFlags;
        int iFrom;
        unsigned int uButtons;
        int iTo;
    };
    unsigned int const kuWrapCarousel = List::kuFlagWrap | List::kuFlagCarousel;
    Case const axCases[] = {
        {Vec(0.0f, 1.0f), 0, 3, 0x2, 4},
        {Vec(0.0f, 1.0f), 0, 3, 0x1, 2},
        {Vec(0.0f, -1.0f), 0, 3, 0x1, 4},  // upwards: up is forward
        {Vec(1.0f, 0.0f), 0, 3, 0x8, 4},   // across: right
        {Vec(1.0f, 0.0f), 0, 3, 0x2, 3},   // across: down moves nothing
        {Vec(0.0f, 1.0f), 0, 9, 0x2, 9},   // the end
        {Vec(0.0f, 1.0f), List::kuFlagWrap, 9, 0x2, 0},
        {Vec(0.0f, 1.0f), List::kuFlagWrap, 0, 0x1, 9},
        {Vec(0.0f, 1.0f), kuWrapCarousel, 9, 0x2, 0},
        {Vec(0.0f, 1.0f), kuWrapCarousel, 0, 0x1, 9},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.xDirection.x << "," << rxCase.xDirection.y << " flags " << rxCase.uFlags << " from "
                                        << rxCase.iFrom << " keys " << rxCase.uButtons);
        List xList;
        Build(xList, rxCase.uFlags, rxCase.xDirection);
        xList.SetSelectedIndex(rxCase.iFrom, false);
        // Brings the scroll to the starting entry and settles it there, so that m_fMoveDir below
        // measures this key press alone. From entry 9 it would otherwise still include the way
        // there from 0.
        xList.FocusOnSelected(false);
        xList.m_fScrollCurrent = xList.m_fScrollTarget;
        xList.ProcessInputActivity(Key(rxCase.uButtons));
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iTo);
        if ((rxCase.uFlags & kuWrapCarousel) == kuWrapCarousel)
        {
            // The short way round: one entry on, not nine back.
            EXPECT_FLOAT_EQ(std::fabs(xList.m_fMoveDir), 1.0f);
            // The sign shows the way round: down from 9 to 0 moves +1, up from 0 to 9 moves -1.
            // Comparing indexes alone could not tell this from a run of nine entries the other
            // way.
            EXPECT_EQ(xList.m_fMoveDir > 0.0f, rxCase.uButtons == 0x2);
        }
    }
}

// The selection stays at 0 in both cases, and the exit ID decides what happens to the press. With
// 0x999 set, the up bit comes back as the answer and the blocked sound is not heard; with 0 the
// list answers for itself and sound 4 plays, once and alone.
TEST_F(GUIMenuListBoxInputTest, BackAtTheStartWithoutAnExitIsBlockedAndKeepsTheFocus)
{
    for (unsigned int uExit : {0u, 0x999u})
    {
        SCOPED_TRACE(uExit);
        List xList;
        Build(xList);
        xList.SetNavExitID(List::eEXIT_UP, uExit);
        Sounds();
        unsigned int const uAnswer = xList.ProcessInputActivity(Key(0x1));
        std::vector<unsigned int> const xSounds = Sounds();
        EXPECT_EQ(xList.GetSelectedIndex(), 0);
        if (uExit)
        {
            // The base navigation takes the focus up.
            EXPECT_EQ(uAnswer, 0x1u);
            EXPECT_FALSE(Played(xSounds, 4));
        }
        else
        {
            EXPECT_EQ(uAnswer, 0x18003u);
            EXPECT_EQ(xSounds, std::vector<unsigned int>({4}));
        }
    }
}

// The steps and delays are exact binary fractions, so rounding can't shift a repeat by a frame.
// The press itself moves to entry 1 at once; the delays govern what follows.
TEST_F(GUIMenuListBoxInputTest, AHeldKeyRepeatsAfterTheFirstDelayAndStopsOnRelease)
{
    List xList;
    Build(xList);
    xList.m_fInitialRepeatDelay = 0.5f;
    xList.m_fRepeatDelay = 0.25f;
    std::vector<int> aiSelected;
    xList.ProcessInputActivity(Key(0x2));
    aiSelected.push_back(xList.GetSelectedIndex());
    for (int i = 0; i < 8; ++i)
    {
        xList.Update(0.125f);
        // Seven held frames, then one with no buttons to release the key.
        xList.ProcessInputActivity(Key(i < 7 ? 0x10000u : 0u));
        aiSelected.push_back(xList.GetSelectedIndex());
    }
    xList.Update(0.125f);
    // Held again without a fresh press: after a release the held bit alone must not set the repeat
    // going, so the selection stays at 3.
    xList.ProcessInputActivity(Key(0x10000));
    aiSelected.push_back(xList.GetSelectedIndex());
    // Timer 0.5: down past 0 on the fifth held frame, then every second.
    EXPECT_EQ(aiSelected, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 3, 3, 3}));
}

// The drag goes 30 up, or 1.5 entries, and is let go at -3000. A carousel has to come to rest on
// an entry, so unless kuFlagKeepFling is set it drops the velocity and aims its scroll at the
// selected index.
TEST_F(GUIMenuListBoxInputTest, ADragReleasedFlingsUnlessACarouselDropsIt)
{
    Tolva_Cursor::SetTouchScreenEmulation(true);
    struct Case
    {
        unsigned int uFlags;
        bool bFlings;
    };
    Case const axCases[] = {{0, true}, {List::kuFlagCarousel, false}, {List::kuFlagCarousel | List::kuFlagKeepFling, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFlags);
        List xList;
        Build(xList, rxCase.uFlags);
        Vec const xStart(50.0f, 50.0f);
        Vec const xEnd(50.0f, 20.0f);
        xList.ProcessInputActivity(Pointer(xStart, true, false, xStart));
        xList.ProcessInputActivity(Pointer(xEnd, true, true, xStart));
        Input xRelease = Pointer(xEnd, false, true, xStart);
        // The velocity matters on the release frame; the two frames before it leave the field at
        // its default.
        xRelease.xVelocity = Vec(0.0f, -3000.0f);
        xList.ProcessInputActivity(xRelease);
        EXPECT_EQ(xList.m_fFlingVelocity, rxCase.bFlings ? -3000.0f : 0.0f);
        if (!rxCase.bFlings)
            EXPECT_FLOAT_EQ(xList.m_fScrollTarget, static_cast<float>(xList.GetSelectedIndex()));
        // Running on to the end is checked for the plain list alone.
        if (rxCase.uFlags != 0)
            continue;
        // The list's end stops it.
        for (int i = 0; i < 100 && xList.m_fFlingVelocity != 0.0f; ++i)
            xList.Update(0.1f);
        // The loop gives up after 100 updates, so a fling that did not stop at the end fails here
        // instead of hanging the test.
        EXPECT_EQ(xList.m_fFlingVelocity, 0.0f);
        EXPECT_FLOAT_EQ(xList.m_fScrollTarget, xList.CalculateMaxDisplayListOffset());
    }
}

// With kuFlagClickSelects the hover leaves the selection at 0, the first click selects 2 and the
// second accepts it: one accept. Without the flag the hover has already selected 2, so both clicks
// accept.
TEST_F(GUIMenuListBoxInputTest, WithClickSelectsAMouseHoverOnlyMarksAndTwoClicksSelectThenAct)
{
    struct Case
    {
        unsigned int uFlags;
        int aiSelected[3];     // after the hover, the first click, the second
        unsigned int uAccepts; // "Accept 2" runs
    };
    Case const axCases[] = {{List::kuFlagClickSelects, {0, 2, 2}, 1}, {0, {2, 2, 2}, 2}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFlags);
        List xList;
        Build(xList, rxCase.uFlags);
        Vec const xOver(50.0f, 50.0f);
        xList.ProcessInputActivity(Pointer(xOver, false, false, xOver));
        // The entry is marked in both cases, whether or not the hover also selects it.
        EXPECT_TRUE(xList.GetEntry(2)->IsMouseOver());
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.aiSelected[0]);
        xList.ProcessInputActivity(Pointer(xOver, false, false, xOver, kuClick));
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.aiSelected[1]);
        xList.ProcessInputActivity(Pointer(xOver, false, false, xOver, kuClick));
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.aiSelected[2]);
        // Builds the expected list by count: uAccepts copies of "Accept 2".
        EXPECT_EQ(Ran(), std::vector<std::string>(rxCase.uAccepts, "Accept 2"));
        // The mark lasts while it is set again each frame.
        xList.Update(0.1f);
        EXPECT_TRUE(xList.GetEntry(2)->IsMouseOver());
        // No pointer frame came in between to set the mark again. The first Update after the last
        // frame keeps it and this second one drops it.
        xList.Update(0.1f);
        EXPECT_FALSE(xList.GetEntry(2)->IsMouseOver());
    }
}

// A list that activates on click (as an open drop-down's) follows the
// hover; a carousel's first click brings the entry round, the second acts.
TEST_F(GUIMenuListBoxInputTest, ClickActivatingListsFollowTheHoverAndCarouselsTurnFirst)
{
    struct Case
    {
        unsigned int uFlags;
        bool bClickActivates;
        Vec xAt;
        int aiSelected[3]; // after the hover, the first click, the second
        unsigned int uAccepts;
    };
    unsigned int const kuCarousel = List::kuFlagCarousel | List::kuFlagClickSelects;
    // The centred carousel shows entry 0 at 40 to 60, entry 2 at 80 to 100.
    Case const axCases[] = {{0, true, Vec(50.0f, 50.0f), {2, 2, 2}, 2}, {kuCarousel, false, Vec(50.0f, 90.0f), {0, 2, 2}, 1}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uFlags);
        List xList;
        Build(xList, rxCase.uFlags);
        // Set after Build, directly on the list, since it is a field of its own and not one of the
        // list flags.
        xList.m_bClickActivates = rxCase.bClickActivates;
        xList.ProcessInputActivity(Pointer(rxCase.xAt, false, false, rxCase.xAt));
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.aiSelected[0]);
        xList.ProcessInputActivity(Pointer(rxCase.xAt, false, false, rxCase.xAt, kuClick));
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.aiSelected[1]);
        if (rxCase.uFlags & List::kuFlagCarousel)
        {
            EXPECT_FLOAT_EQ(xList.m_fScrollTarget, 2.0f);
            EXPECT_TRUE(Played(Sounds(), 7));
            // Jumps to the end of the turn, then lets an Update of no length place the entries, so
            // the second click doesn't depend on how fast the carousel moves.
            xList.m_fScrollCurrent = xList.m_fScrollTarget;
            xList.Update(0.0f);
            // Entry 2 now sits in the middle.
        }
        // The turn has carried entry 2 from 80 to 100 to the middle, so the second click has to
        // follow it to y 50. In the plain list nothing moved and the same point still hits entry
        // 2.
        Vec const xSecond = (rxCase.uFlags & List::kuFlagCarousel) ? Vec(50.0f, 50.0f) : rxCase.xAt;
        xList.ProcessInputActivity(Pointer(xSecond, false, false, xSecond, kuClick));
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.aiSelected[2]);
        // Counted over both clicks: one accept for the carousel shows that its first click turned
        // without accepting.
        EXPECT_EQ(Ran(), std::vector<std::string>(rxCase.uAccepts, "Accept 2"));
    }
}

// The bits give the way the focus was travelling. Moving up into a list that runs down enters from
// below and lands on entry 9; in a list that runs up, the same move lands on 0. Up into a list
// running across is no step along it, so the selection stays at 4.
TEST_F(GUIMenuListBoxInputTest, RollInSelectsTheEndTheNavigationCameFromAndAutoScrollSteps)
{
    struct Case
    {
        Vec xDirection;
        unsigned int uBits;
        int iSelected;
    };
    Case const axCases[] = {
        {Vec(0.0f, 1.0f), 0x1, 9}, {Vec(0.0f, 1.0f), 0x2, 0},  {Vec(0.0f, -1.0f), 0x1, 0},
        {Vec(1.0f, 0.0f), 0x8, 0}, {Vec(-1.0f, 0.0f), 0x8, 9}, {Vec(1.0f, 0.0f), 0x1, 4},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.xDirection.x << "," << rxCase.xDirection.y << " bits " << rxCase.uBits);
        List xList;
        Build(xList, List::kuFlagRollInSelect, rxCase.xDirection);
        xList.SetSelectedIndex(4, false);
        Tolva_Message_GUIMenu_Notify xRollIn;
        xRollIn.uTargetID = xList.GetID();
        xRollIn.uType = Tolva_Message_GUIMenu_Notify::kuRollIn;
        xRollIn.uValue = rxCase.uBits;
        // Sent straight to the list, with its own ID as the target, so no page is needed to route
        // it.
        xList.HandleMessage(&xRollIn);
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iSelected);
        EXPECT_EQ(xList.m_uState, static_cast<unsigned int>(List::eSTATE_ROLL_ON));
        // The automatic carousel waits while the user is on the list, and
        // steps again once the hold is cleared (the last entry without wrap
        // stays).
        xList.AutoScrollIncrement();
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iSelected);
        EXPECT_TRUE(xList.IsAutoScrollHeld());
        xList.ClearAutoScrollHold();
        xList.AutoScrollIncrement();
        // The selection goes from 0 to 1 and from 4 to 5, while 9 stays since these lists don't
        // wrap.
        EXPECT_EQ(xList.GetSelectedIndex(), rxCase.iSelected == 9 ? 9 : rxCase.iSelected + 1);
    }
    // With no entries neither a forward key nor the automatic step selects
    // past the end.
    g_uAnswered = 0;
    // Wrapping is switched on here because it is the harder case: with a count of 0 there is no
    // entry to wrap to, and the index has to stay at 0.
    List xEmpty;
    Build(xEmpty, List::kuFlagWrap);
    ASSERT_EQ(xEmpty.GetEntryCount(), 0u);
    xEmpty.ProcessInputActivity(Key(0x2));
    xEmpty.AutoScrollIncrement();
    EXPECT_EQ(xEmpty.GetSelectedIndex(), 0);
    // Put back before the next Build, which would otherwise make a second empty list.
    g_uAnswered = 10;
    List xList;
    Build(xList, List::kuFlagWrap);
    xList.SetSelectedIndex(8, false);
    xList.AutoScrollIncrement();
    EXPECT_EQ(xList.GetSelectedIndex(), 9);
    xList.AutoScrollIncrement();
    EXPECT_EQ(xList.GetSelectedIndex(), 0);
    EXPECT_FLOAT_EQ(xList.m_fScrollTarget, 0.0f);
}

// A bar beside the list (x 100 to 110) whose curve runs straight down 100.
TEST_F(GUIMenuListBoxInputTest, AClickedScrollBarScrollsToItsValueAndFitsBetweenTheArrows)
{
    List xList;
    Build(xList);
    auto* pxBar = new Tolva_GUIMenu_Element_Path();
    pxBar->SetUnscaledLocalBounds(Rect(100.0f, 0.0f, 110.0f, 100.0f));
    pxBar->SetVirtualScreenRect(Rect(100.0f, 0.0f, 110.0f, 100.0f));
    Vec const axPoints[] = {Vec(0.0f, 0.0f), Vec(0.0f, 100.0f)};
    pxBar->SetPointArray(axPoints, 2);
    // The bar is a child of the list and is also named as its scroll bar in m_pxScrollBar. It lies
    // at x 100 to 110, outside the entries, so a click at 105 can't land on one of them.
    xList.AddToThisContainer(pxBar);
    xList.m_pxScrollBar = pxBar;
    Sounds();
    Vec const xOnBar(105.0f, 50.0f);
    EXPECT_EQ(xList.ProcessInputActivity(Pointer(xOnBar, false, false, xOnBar, kuClick)), kuClick);
    EXPECT_EQ(xList.GetTouchState(), 2u);
    // y 50 is halfway along the curve from 0 to 100, so the target is half the furthest scroll.
    // The small tolerance allows for finding the nearest point on the path.
    EXPECT_NEAR(xList.m_fScrollTarget, 0.5f * xList.CalculateMaxDisplayListOffset(), 0.01f);
    // Let go: the scroll went past half an entry, so the scroll end sounds.
    xList.ProcessInputActivity(Pointer(xOnBar, false, false, xOnBar));
    EXPECT_EQ(xList.GetTouchState(), 0u);
    // 6 belongs to the start of the scroll and 7 to its end. The list is read after both frames,
    // so their order is checked too.
    EXPECT_EQ(Sounds(), std::vector<unsigned int>({6, 7}));
    // With flag 0x800 the bar takes no pointer.
    xList.m_uListFlags |= List::kuFlagScrollBarNoPointer;
    xList.ProcessInputActivity(Pointer(xOnBar, false, false, xOnBar, kuClick));
    EXPECT_EQ(xList.GetTouchState(), 0u);

    // Two arrows: the bar runs from 14 above the upper's foot to 14 below
    // the lower's head.
    xList.FixForScrollbar();
    // Without arrows there is nothing to fit between, and the bar keeps its bounds.
    EXPECT_FLOAT_EQ(pxBar->GetUnscaledLocalBounds().y0, 0.0f);
    auto* pxUp = new Tolva_GUIMenu_Element_Image();
    pxUp->SetUnscaledLocalBounds(Rect(100.0f, 0.0f, 110.0f, 10.0f));
    auto* pxDown = new Tolva_GUIMenu_Element_Image();
    pxDown->SetUnscaledLocalBounds(Rect(100.0f, 90.0f, 110.0f, 100.0f));
    xList.AddToThisContainer(pxUp);
    xList.AddToThisContainer(pxDown);
    xList.m_pxDecrement = pxUp;
    xList.m_pxIncrement = pxDown;
    xList.FixForScrollbar();
    // The upper arrow's foot is at 10 and the lower one's head at 90, giving 10 - 14 = -4 and 90 +
    // 14 = 104. The sides are left as they were.
    EXPECT_FLOAT_EQ(pxBar->GetUnscaledLocalBounds().y0, -4.0f);
    EXPECT_FLOAT_EQ(pxBar->GetUnscaledLocalBounds().y1, 104.0f);
    EXPECT_FLOAT_EQ(pxBar->GetUnscaledLocalBounds().x0, 100.0f);
}

// One entry of 200 in a list of 100: each arrow press scrolls a twentieth of
// the overflow.
TEST_F(GUIMenuListBoxInputTest, ASingleTallEntryScrollsATwentiethOfItsOverflowPerPress)
{
    List xList;
    Build(xList, List::kuFlagSelectFirst, Vec(0.0f, 1.0f), 1);
    // Build gave the template a depth of 20, so the tall bounds are set afterwards and a further
    // Update takes them up.
    xList.GetTemplate(0)->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 200.0f));
    xList.Update(0.1f);
    ASSERT_EQ(xList.GetEntryCount(), 1u);
    // The overflow is 99.5 / 200 = 0.4975 of an entry, which makes one press 0.4975 / 20, or about
    // 0.0249.
    float const fOverflow = (200.0f - 100.5f) / 200.0f; // in entries
    xList.ProcessInputActivity(Key(0x2));
    EXPECT_FLOAT_EQ(xList.m_fScrollTarget, fOverflow / 20.0f);
    // With the press before the loop this makes 31 presses where 20 cover the overflow, so the
    // target has to stop at the overflow and not run on.
    for (int i = 0; i < 30; ++i)
    {
        xList.Update(0.1f);
        xList.ProcessInputActivity(Key(0x2));
    }
    EXPECT_FLOAT_EQ(xList.m_fScrollTarget, fOverflow);
    xList.ProcessInputActivity(Key(0x1));
    // One step back from the end, about 0.4726. Had the surplus presses been counted beyond the
    // end, a single press up would not show yet.
    EXPECT_FLOAT_EQ(xList.m_fScrollTarget, fOverflow * 19.0f / 20.0f);
    EXPECT_EQ(xList.GetSelectedIndex(), 0);
}

// Two buttons that differ in kuFlagListEntry, and in ID as the flag is added to it, show that the
// flag is what passes the index on.
TEST_F(GUIMenuListBoxInputTest, AListEntryButtonHandsItsCommandsTheEntrysIndex)
{
    List xList;
    Build(xList);
    Entry* pxTemplate = xList.GetTemplate(0);
    for (unsigned int uFlags : {Tolva_GUIMenu_Widget_Button::kuFlagListEntry, 0u})
    {
        auto* pxButton = new Tolva_GUIMenu_Widget_Button();
        pxButton->SetID(0x78 + uFlags);
        pxButton->SetButtonFlags(uFlags);
        AddCommand(pxButton->GetButtonSettings(), Tolva_GUIMenu_ButtonSettings::kuKeyAccept, "Pressed");
        pxTemplate->AddToThisContainer(pxButton);
    }
    // The entries were made in Build, before the template had its buttons, so they have to be
    // built again to receive them.
    xList.m_uListFlags |= List::kuFlagRepopulate;
    xList.Update(0.1f);
    // Item 0 is the text element from Build. The buttons follow in the order they were added: 1
    // has the flag, 2 does not.
    for (unsigned int uItem : {1u, 2u})
    {
        auto* pxButton = dynamic_cast<Tolva_GUIMenu_Widget_Button*>(xList.GetEntry(3)->GetContainerItem(uItem));
        ASSERT_NE(pxButton, nullptr);
        pxButton->DoClickActions(Tolva_GUIMenu_ButtonSettings::kuKeyAccept);
    }
    // Both buttons sit in entry 3, yet the one without the flag runs its command with no index.
    EXPECT_EQ(Ran(), std::vector<std::string>({"Pressed 3", "Pressed "}));
}

// Descriptions handed in while an entry populates change only what differs.
TEST_F(GUIMenuListBoxInputTest, EntryDescriptionsApplyOnlyWhatDiffers)
{
    List xList;
    Build(xList);
    Entry* pxTemplate = xList.GetTemplate(0);
    auto* pxImage = new Tolva_GUIMenu_Element_Image();
    pxImage->SetID(0x79);
    // A texture of its own lets the check below tell a kept texture from one that a description
    // replaced.
    pxImage->SetTexture(3);
    pxTemplate->AddToThisContainer(pxImage);
    xList.AddFunctions(0x79).xPopulation.SetName("Name");
    xList.m_uListFlags |= List::kuFlagRepopulate;
    // The lambda captures nothing, which lets it be stored in a plain function pointer. Entry 1
    // alone is given descriptions; the others get neither these nor the "Item n" text.
    g_pfnDuringPopulation = [](unsigned int uIndex) {
        if (uIndex != 1)
            return;
        Entry::AddTextElementCallback(Tolva_GUIMenu_TextDesc(L"Row"));
        Tolva_GUIMenu_ImageDesc xKeep;
        Entry::AddImageElementCallback(xKeep); // texture -2, no switches
        Tolva_GUIMenu_ImageDesc xTinted(Tolva_GUIMenu_ImageDesc::kiKeepTexture);
        xTinted.SetColour(Tolva_RGBA(1.0f, 0.0f, 0.0f, 1.0f));
        Entry::AddImageElementCallback(xTinted);
        // A tile alone is a change too.
        Entry::AddImageElementCallback(Tolva_GUIMenu_ImageDesc(0x5151u));
    };
    xList.Update(0.1f);
    Entry const& rxEntry = *xList.GetEntry(1);
    auto const* pxText = dynamic_cast<Tolva_GUIMenu_Element_Text const*>(rxEntry.GetContainerItem(0));
    auto const* pxLiveImage = dynamic_cast<Tolva_GUIMenu_Element_Image const*>(rxEntry.GetContainerItem(1));
    ASSERT_NE(pxText, nullptr);
    ASSERT_NE(pxLiveImage, nullptr);
    EXPECT_STREQ(pxText->GetText(), L"Row");
    // The three image descriptions act on one image and build up: the texture 3 from the template
    // survives them, the tint stays after the later tile description, and the tile is set last.
    EXPECT_EQ(pxLiveImage->GetTextureIndex(), 3);
    EXPECT_EQ(pxLiveImage->GetColour()[1], 0.0f);
    EXPECT_EQ(pxLiveImage->GetTileHash(), 0x5151u);
    // The same again: nothing differs, so the entry has not changed.
    xList.Update(0.1f);
    // The population pass may hand in descriptions that match what the entry shows; these must not
    // mark it as changed.
    EXPECT_FALSE(xList.GetEntry(1)->HasChanged());
    // Outside a pass the callbacks do nothing.
    Entry::AddTextElementCallback(Tolva_GUIMenu_TextDesc(L"Stray"));
    EXPECT_STREQ(pxText->GetText(), L"Row");
}

using tolva_guimenu_test::JoinedPages;

// Link and close request are tried together. A link that names no page also stops the closing, so
// A stays open, whereas a link of 0 with the request set closes A without opening anything.
TEST_F(GUIMenuListBoxInputTest, HotLinksOpenTheirPageAndCloseTheListsWhenAsked)
{
    // Pages need this to become active and inactive as they open and close. It lasts for the test
    // and is taken out again when the test ends.
    JoinedPages xPages;
    struct Case
    {
        bool bLinkToB;
        unsigned int uLink; // when not to B
        bool bCloseOnHotLink;
        bool bClosesA;
    };
    Case const axCases[] = {
        {false, 0xDEAD, true, false}, // names nothing
        {true, 0, false, false},
        {false, 0, true, true}, // closing alone
        {true, 0, true, true},  // B opens once A has closed
    };
    unsigned int uCase = 0;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(uCase);
        // Clears the pages of the case before. The case number in the names also gives new IDs, so
        // nothing can be mistaken for an earlier page.
        System::Reset();
        auto const Make = [&](char const* szName) {
            auto* pxPage = new Page();
            std::string const xName = szName + std::to_string(uCase);
            pxPage->SetName(xName.c_str());
            pxPage->SetID(Tolva_GetHashID(xName.c_str()));
            EXPECT_TRUE(System::AddToMenuList(pxPage));
            return pxPage;
        };
        Page* pxA = Make("ListPageA");
        Page* pxB = Make("ListPageB");
        // Make reads uCase by reference, so it moves on after both pages have been named.
        ++uCase;
        ASSERT_TRUE(System::OpenMenuPage(pxA->GetPageID(), true, false));
        System::Update();
        auto* pxList = new List();
        // Built before it joins the page, and before the link is set, because Build is what
        // creates the settings at index 0.
        Build(*pxList);
        pxList->m_bCloseOnHotLink = rxCase.bCloseOnHotLink;
        pxList->m_xButtonSettings.GetButtonSettingsData(0)->SetHotLink(rxCase.bLinkToB ? pxB->GetPageID() : rxCase.uLink);
        pxA->AddToThisContainer(pxList);
        pxList->ProcessInputActivity(Key(0x10));
        // B counts as listed even while it waits for A to close. What sets the last case apart is
        // the deferred check below, which holds when B is linked and A is closing.
        EXPECT_EQ(System::IsMenuPageInRenderUpdateList(pxB), rxCase.bLinkToB);
        EXPECT_EQ(pxA->IsClosing(), rxCase.bClosesA);
        EXPECT_EQ(System::IsMenuPageDefered(pxB), rxCase.bLinkToB && rxCase.bClosesA);
        // The accept key's commands run whatever the link did.
        EXPECT_EQ(Ran(), std::vector<std::string>({"Accept 0"}));
    }
}
} // namespace tolva_guimenu_listbox_input_test
