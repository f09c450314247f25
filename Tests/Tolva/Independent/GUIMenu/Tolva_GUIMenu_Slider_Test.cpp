// The slider: held keys stepping and repeating up to the end, its icons,
// the bound variable's registered range, notifications from other sliders,
// leaving editing by keys and through exits, dragging on the track, and its
// records by version.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Slider.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tolva_guimenu_slider_test
{
using namespace Tolva_TestMenuRecords;
using Slider = Tolva_GUIMenu_Widget_Slider;
using Notify = Tolva_Message_GUIMenu_Notify;
using Rect = Tolva_Bounding_Rectangle;

// Doubles as the answer a click gives: the drag test expects Press to return this same bit.
constexpr unsigned int kuClick = Tolva_GUIMenu_Input::kuActionClick;
// The held form of right. The slider answers it with 0x40008, this bit together with 0x8, the
// single press of right that the tests also send.
constexpr unsigned int kuRightHeld = 0x40000;

// Puts sliders on a real page of the menu system with console variables behind them. Time and
// input are separate: Update passes a frame's time, Press sends a frame's input, and a test
// chooses the order of the two.
class GUIMenuSliderTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        // The index is the menu sound's type, 0 to 4, so a test can expect a type such as 2 for
        // back without knowing the sound given to it.
        for (unsigned int uType = 0; uType < 5; ++uType)
            m_auSounds[uType] = Tolva_TestMenuSounds::GiveMenuSound(uType);
        // Three kinds of binding: a float over 0 to 100, so that 25 stands for a slider value of
        // 0.25; a float whose range has no width; and an integer with no range.
        Tolva_CommandConsole::AddVar(L"Test.Level", &m_fLevel, 0.0f, 100.0f);
        Tolva_CommandConsole::AddVar(L"Test.Flat", &m_fFlat, 5.0f, 5.0f);
        Tolva_CommandConsole::AddVar(L"Test.Count", &m_iCount);
        m_pxPage = new Tolva_GUIMenu_Menu_Page();
        m_pxPage->SetName("SliderPage");
        m_pxPage->SetID(0x7100);
        // The page goes on the menu list before a test adds sliders. A failed assert here makes
        // gtest skip the test body, so no test runs with a page that was refused.
        ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(m_pxPage));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the menu goes first, while the console that its
        // sliders' variables are bound to is still up.
        Tolva_GUIMenu_System::Reset();
        Fixture::TearDown();
    }
    // The slider belongs to the page's container once added. A test that deletes one must first
    // take it out with RemoveFromThisContainer, as the case loops do before they use the same ID
    // again.
    Slider& Add(unsigned int uID, unsigned int uSteps, unsigned int uFlags = 0)
    {
        auto* pxSlider = new Slider();
        pxSlider->SetID(uID);
        pxSlider->m_uStepCount = uSteps;
        pxSlider->m_uSliderFlags = uFlags;
        // Wide enough for both parts that AddTrackAndIcon places: the track from 0 to 100 and the
        // icon from 100 to 120.
        pxSlider->SetVirtualScreenRect(Rect(0.0f, 0.0f, 130.0f, 20.0f));
        m_pxPage->AddToThisContainer(pxSlider);
        // Other sliders are named by ID alone, as the sender of a notification or the target of an
        // exit, so a slider has to be findable by its ID.
        Tolva_GUIMenu_System::AddWidgetToSearchCache(pxSlider, m_pxPage);
        return *pxSlider;
    }
    // A horizontal track across the slider, and an increment icon at its right.
    static void AddTrackAndIcon(Slider& rxSlider)
    {
        auto* pxTrack = new Tolva_GUIMenu_Element_Path();
        pxTrack->SetID(0x51);
        pxTrack->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 100.0f, 20.0f));
        pxTrack->SetVirtualScreenRect(Rect(0.0f, 0.0f, 100.0f, 20.0f));
        // The path runs from x 0 to x 100 at height 10, so a pointer's x divided by 100 is the
        // value it points at: x 25 gives 0.25.
        Tolva_Vector_2 const axPoints[] = {Tolva_Vector_2(0.0f, 10.0f), Tolva_Vector_2(100.0f, 10.0f)};
        pxTrack->SetPointArray(axPoints, 2);
        rxSlider.AddToThisContainer(pxTrack);
        rxSlider.SetActivePathFromHash(0x51);
        auto* pxIcon = new Tolva_GUIMenu_Element_Image();
        pxIcon->SetID(0x52);
        pxIcon->SetVirtualScreenRect(Rect(100.0f, 0.0f, 120.0f, 20.0f));
        rxSlider.AddToThisContainer(pxIcon);
        // The icon is tied to the slider by ID, not by pointer; the ID must match that of a child
        // for GetIncrementIcon to return it.
        rxSlider.m_uIncrementIconID = 0x52;
    }
    // Sends one frame of input and returns the buttons the slider answers for, 0 when it leaves
    // them to others. No time passes here, so held keys repeat only if Update is called in
    // between.
    static unsigned int Press(Slider& rxSlider, unsigned int uButtons, float fX = 5.0f)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        // Only a click or the 0x80000000 button counts as pointing. Keys go in without pointer
        // mode, whatever the position says.
        xInput.bPointerMode = (uButtons & (kuClick | 0x80000000u)) != 0;
        // The height of 10 lies on the track's line and inside the icon, so fX alone decides which
        // of them is hit.
        xInput.xPosition = Tolva_Vector_2(fX, 10.0f);
        return rxSlider.ProcessInputActivity(xInput);
    }
    // Gives the sounds since the last call as types and empties the recording, so that each case
    // in a loop sees its own sounds only.
    std::vector<unsigned int> Sounds() { return m_xRecording.TakeTypes(m_auSounds, 5); }

    Tolva_TestMenuSounds::Recording m_xRecording;
    unsigned int m_auSounds[5] = {};
    // The console holds the addresses of these three, so they have to live as long as the
    // variables are registered; as fixture members they outlast TearDown.
    float m_fLevel = 0.0f;
    float m_fFlat = 5.0f;
    // Not 0, so that a bound slider reading 0 shows the integer was refused and not merely read.
    int m_iCount = 7;
    Tolva_GUIMenu_Menu_Page* m_pxPage = nullptr;
};

TEST_F(GUIMenuSliderTest, HeldRightStepsAtOnceRepeatsAndStopsAtTheEnd)
{
    // Ten steps make each one 0.1 of the range.
    Slider& rxSlider = Add(0x50, 10);
    AddTrackAndIcon(rxSlider);
    rxSlider.EnterState(Slider::eSTATE_EDITING);
    // Frame times and whether right held acts in that frame: at once, after
    // 0.3 s, then each 0.1 s.
    struct Frame
    {
        float fTime;
        bool bActs;
    };
    // After the step in the first frame, 0.2 and 0.08 add up to 0.28 s, still short of 0.3; the
    // next 0.04 makes 0.32 and steps. Then 0.05 waits and 0.06 brings 0.11, past 0.1, for the
    // third step.
    Frame const axFrames[] = {{0.02f, true}, {0.2f, false}, {0.08f, false}, {0.04f, true}, {0.05f, false}, {0.06f, true}, {0.05f, false}};
    unsigned int uSteps = 0;
    for (Frame const& rxFrame : axFrames)
    {
        rxSlider.Update(rxFrame.fTime);
        float const fBefore = rxSlider.GetValue();
        // The answer is the same in frames that only wait: the slider keeps the key for itself
        // during the whole hold, not just when it steps.
        EXPECT_EQ(Press(rxSlider, kuRightHeld), 0x40008u);
        EXPECT_EQ(rxSlider.GetValue() != fBefore, rxFrame.bActs) << "after " << uSteps << " steps";
        uSteps += rxFrame.bActs ? 1u : 0u;
    }
    EXPECT_FLOAT_EQ(rxSlider.GetValue(), 0.3f);
    // A release and a new press act at once again.
    Press(rxSlider, 0);
    // No Update runs between the release and this press, so no repeat time can have built up; the
    // step from 0.3 to 0.4 depends on the release having been noticed.
    Press(rxSlider, 0x8);
    EXPECT_FLOAT_EQ(rxSlider.GetValue(), 0.4f);
    // Six steps lead from 0.4 to 1.0. Twelve frames of 0.2 s are more than that takes, so the last
    // ones push against the end.
    for (unsigned int u = 0; u < 12; ++u)
    {
        rxSlider.Update(0.2f);
        Press(rxSlider, kuRightHeld);
    }
    // Compared exactly on purpose: adding 0.1 repeatedly in floats can land beside 1.0, and the
    // slider must still arrive at the end itself.
    EXPECT_EQ(rxSlider.GetValue(), 1.0f) << "exactly the end";
    Tolva_GUIMenu_Root const& rxIcon = *rxSlider.GetIncrementIcon();
    // These 0.4 s outlast a flash of 0.1 s, the time a slider has when its record gives none, so
    // the icon is looked at after the last step's flash.
    rxSlider.Update(0.2f);
    rxSlider.Update(0.2f);
    EXPECT_TRUE(rxIcon.GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled)) << "the end reached: the icon hides";
    EXPECT_FLOAT_EQ(rxSlider.GetTrack()->GetCurrentPathValue(), 1.0f);
    Press(rxSlider, 0);
    Press(rxSlider, 0x4);
    // The icon's flag follows the value in Update, not in the key press, so a frame has to pass
    // after stepping left.
    rxSlider.Update(0.02f);
    EXPECT_FALSE(rxIcon.GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled));

    // Without steps the value moves by the frame time.
    Slider& rxFree = Add(0x60, 1);
    rxFree.EnterState(Slider::eSTATE_EDITING);
    // A count of 1 means no steps: a step would be the whole range, but the press moves the value
    // by 0.25, the time given to the last Update.
    rxFree.Update(0.25f);
    Press(rxFree, 0x8);
    EXPECT_FLOAT_EQ(rxFree.GetValue(), 0.25f);
}

TEST_F(GUIMenuSliderTest, TheBoundVariableGivesRangeAndValue)
{
    Slider& rxSlider = Add(0x50, 0);
    rxSlider.m_xVariable.SetName("Test.Level");
    m_fLevel = 25.0f;
    // A frame of no length is enough to read the variable: 25 in 0 to 100 becomes 0.25. The
    // maximum checked below was never set by the test; it comes from the registration.
    rxSlider.Update(0.0f);
    EXPECT_FLOAT_EQ(rxSlider.GetValue(), 0.25f);
    EXPECT_EQ(rxSlider.m_fMaximum, 100.0f);

    // Another slider's value / 100 becomes the value, and is written.
    EXPECT_TRUE(Tolva_GUIMenu_System::DispatchMessage(&rxSlider, 0x60, Notify::kuDataChange, Slider::kuType, 50));
    // The variable changes within the message, with no Update: 50 / 100 gives the value 0.5, and
    // 0.5 of the range 0 to 100 is written as 50.
    EXPECT_FLOAT_EQ(m_fLevel, 50.0f);
    EXPECT_TRUE(Tolva_GUIMenu_System::DispatchMessage(&rxSlider, 0x60, Notify::kuDataChange, Slider::kuType, 37));
    EXPECT_FLOAT_EQ(rxSlider.GetValue(), 0.37f);
    // A slider refuses a change that carries its own ID as sender, so its own notification cannot
    // come back and alter it: 90 would have made the value 0.9.
    EXPECT_FALSE(Tolva_GUIMenu_System::DispatchMessage(&rxSlider, 0x50, Notify::kuDataChange, Slider::kuType, 90)) << "its own";
    EXPECT_FLOAT_EQ(rxSlider.GetValue(), 0.37f);
    // Asked by another, it answers value x 100 to the asker.
    Slider& rxOther = Add(0x60, 0);
    // The answer goes through the other slider's own handling: 0.37 is sent as 37 to 0x60, which
    // divides by 100 again.
    EXPECT_TRUE(Tolva_GUIMenu_System::DispatchMessage(&rxSlider, 0x60, Notify::kuDataRequest, Slider::kuType, 0));
    EXPECT_FLOAT_EQ(rxOther.GetValue(), 0.37f);

    // A value that is not finite keeps the last one.
    m_fLevel = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so limiting the value to its range would not be enough to
    // keep it out.
    rxSlider.Update(0.0f);
    EXPECT_FLOAT_EQ(rxSlider.GetValue(), 0.37f);
    // A range of nothing shows the start; another type reads as 0.
    struct Case
    {
        char const* szName;
        float fValue;
    };
    // For the flat range the plain sum would be (5 - 5) / (5 - 5), which is not a number. A name
    // that was never registered also gives 0.
    for (Case const& rxCase : {Case{"Test.Flat", 0.0f}, Case{"Test.Count", 0.0f}, Case{"Test.Missing", 0.0f}})
    {
        SCOPED_TRACE(rxCase.szName);
        Slider& rxBound = Add(0x70, 0);
        // A start away from 0 shows that the value is really replaced and not just left alone.
        rxBound.m_fValue = 0.6f;
        rxBound.m_xVariable.SetName(rxCase.szName);
        rxBound.Update(0.0f);
        EXPECT_EQ(rxBound.GetValue(), rxCase.fValue);
        EXPECT_TRUE(std::isfinite(rxBound.GetValue()));
        m_pxPage->RemoveFromThisContainer(&rxBound);
        delete &rxBound;
    }
}

TEST_F(GUIMenuSliderTest, EditingEndsByKeysOrThroughExits)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uFlags;
        unsigned int uButtons;
        unsigned int uAnswer;
        unsigned int uState;
        std::vector<unsigned int> xSounds;
    };
    // The answer tells whether the key was used up. With direct editing, back answers 0 and stays
    // in editing, so whatever holds the slider can act on it; down finds no exit but is still
    // answered, with sound 4.
    Case const axCases[] = {
        {"back", 0, 0x4000, 0x4000, Slider::eSTATE_HIGHLIGHTED, {2}},
        {"accept", 0, 0x10, 0x10, Slider::eSTATE_HIGHLIGHTED, {1}},
        {"back, direct editing", Slider::kuFlagDirectEditing, 0x4000, 0, Slider::eSTATE_EDITING, {}},
        {"up, direct editing", Slider::kuFlagDirectEditing, 0x1, 0x1, Slider::eSTATE_ROLL_OFF, {0}},
        {"down without an exit", Slider::kuFlagDirectEditing, 0x2, 0x2, Slider::eSTATE_EDITING, {4}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Slider& rxSlider = Add(0x50, 4, rxCase.uFlags);
        Slider& rxAbove = Add(0x60, 4);
        // Up is the only exit given, which is what makes the down case one without a target.
        rxSlider.SetNavExitID(Slider::eEXIT_UP, 0x60);
        rxSlider.m_xVariable.SetName("Test.Level");
        m_fLevel = 50.0f;
        rxSlider.Update(0.0f);
        rxSlider.EnterState(Slider::eSTATE_EDITING);
        // The variable is changed after the slider took 0.5 from it, and no Update follows to read
        // the 0. If 50 is back afterwards, leaving must have written it: 0.5 of 100.
        m_fLevel = 0.0f;
        EXPECT_EQ(Press(rxSlider, rxCase.uButtons), rxCase.uAnswer);
        EXPECT_EQ(rxSlider.m_uState, rxCase.uState);
        EXPECT_EQ(Sounds(), rxCase.xSounds);
        // The neighbour rolls on only when up leads to it; every other case must leave it alone.
        EXPECT_EQ(rxAbove.m_uState == Slider::eSTATE_ROLL_ON, rxCase.uButtons == 0x1);
        if (rxCase.uAnswer == 0x10 || rxCase.uAnswer == 0x4000)
            EXPECT_FLOAT_EQ(m_fLevel, 50.0f) << "leaving writes the variable";
        for (Slider* pxSlider : {&rxSlider, &rxAbove})
        {
            m_pxPage->RemoveFromThisContainer(pxSlider);
            delete pxSlider;
        }
    }
    // With direct editing, rolling on enters editing at the next update.
    Slider& rxDirect = Add(0x50, 4, Slider::kuFlagDirectEditing);
    // The message only starts the roll-on. The state it leads to, editing here and highlighted
    // without the flag, is reached in the Update after it.
    Tolva_GUIMenu_System::DispatchMessage(&rxDirect, 0, Notify::kuRollIn, 1, 0);
    rxDirect.Update(0.0f);
    EXPECT_EQ(rxDirect.m_uState, static_cast<unsigned int>(Slider::eSTATE_EDITING));
    Slider& rxPlain = Add(0x60, 4);
    Tolva_GUIMenu_System::DispatchMessage(&rxPlain, 0, Notify::kuRollIn, 1, 0);
    rxPlain.Update(0.0f);
    EXPECT_EQ(rxPlain.m_uState, static_cast<unsigned int>(Slider::eSTATE_HIGHLIGHTED));
}

TEST_F(GUIMenuSliderTest, APointerOnTheTrackDragsAndTheIconsStep)
{
    Slider& rxSlider = Add(0x50, 4);
    AddTrackAndIcon(rxSlider);
    // The slider is not being edited yet: one click on the track both enters editing and sets the
    // value, before any Update. With four steps, x 25 and x 75 fall on step values.
    EXPECT_EQ(Press(rxSlider, kuClick, 25.0f), kuClick);
    EXPECT_EQ(rxSlider.m_uState, static_cast<unsigned int>(Slider::eSTATE_EDITING));
    EXPECT_NEAR(rxSlider.GetValue(), 0.25f, 1e-4f);
    // Carries on the drag without a new click.
    Press(rxSlider, 0x80000000u, 75.0f);
    EXPECT_NEAR(rxSlider.GetValue(), 0.75f, 1e-4f);
    // Letting go ends the drag and editing.
    Press(rxSlider, 0);
    EXPECT_EQ(rxSlider.m_uState, static_cast<unsigned int>(Slider::eSTATE_HIGHLIGHTED));
    EXPECT_FALSE(rxSlider.m_bDragging);
    // In editing, a click on the increment icon steps up.
    rxSlider.EnterState(Slider::eSTATE_EDITING);
    // x 110 is past the track's end at 100 and inside the icon, so this is a step of 0.25 from
    // 0.75 and not a drag.
    Press(rxSlider, kuClick, 110.0f);
    EXPECT_FLOAT_EQ(rxSlider.GetValue(), 1.0f);
    EXPECT_GT(rxSlider.m_fIncrementFlashTimer, 0.0f);
}

TEST_F(GUIMenuSliderTest, RecordsByVersionAndCopies)
{
    Slider xSource;
    xSource.m_xVariable.SetName("Test.Level");
    xSource.m_uStepCount = 8;
    xSource.m_uEditingSound = 0x1234;
    xSource.m_uSliderFlags = 0x5;
    xSource.m_uTrackID = 0x51;
    xSource.m_uIncrementIconID = 0x52;
    xSource.m_fFlashTime = 0.25f;
    auto* pxTrack = new Tolva_GUIMenu_Element_Path();
    pxTrack->SetID(0x51);
    xSource.AddToThisContainer(pxTrack);
    // What the slider writes by itself, kept to check the hand-built version 4 record below.
    Bytes const xNewest = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteChildRecord(rxOut); });
    // Version, step field (count or size), the count it gives.
    struct Case
    {
        unsigned int uVersion;
        float fStepSize;
        unsigned int uCount;
    };
    // Versions 1 and 2 hold a step size, turned into a count: 1 / 0.25 gives 4, and 1 / 0.3, about
    // 3.33, gives 3. Zero, negative and infinite sizes give 0, no steps. From version 3 the count
    // itself is stored.
    Case const axCases[] = {{0, 0.0f, 0},  {1, 0.25f, 4}, {1, 0.3f, 3}, {1, 0.0f, 0}, {2, -0.5f, 0},
                            {2, std::numeric_limits<float>::infinity(), 0}, {3, 0.0f, 8}, {4, 0.0f, 8}, {5, 0.0f, 0}};
    for (Case const& rxCase : axCases)
    {
        unsigned int const v = rxCase.uVersion;
        SCOPED_TRACE(testing::Message() << "version " << v << " size " << rxCase.fStepSize);
        // Fields are only ever added by version, apart from the step field, which changes from a
        // float to a count at version 3. The order must match the reader's exactly, as nothing
        // marks where a field begins.
        Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Slider::kuType;
            // Named with its class so that only the base part is written; the slider's own fields
            // follow by hand.
            xSource.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            rxOut << 1u;
            pxTrack->WriteChildRecord(rxOut);
            rxOut << 0x51u;
            if (v >= 3)
                rxOut << 8u;
            else if (v >= 1)
                rxOut << rxCase.fStepSize;
            if (v >= 1)
                rxOut << 0x1234u << 0x5u;
            if (v >= 2)
                xSource.m_xVariable.WriteToChunkStream(rxOut);
            if (v >= 4)
                rxOut << 0u << 0x52u << 1.0f << 1.0f << 1.0f << 1.0f << 0.25f;
        });
        // Ties the hand-built layout to the real writer: if the two drift apart, the older records
        // built from the same lines prove nothing.
        if (v == 4)
            EXPECT_EQ(xBytes, xNewest);
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        bool const bRead = Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent);
        // Version 5 is newer than the reader knows and must be refused, which leaves no child to
        // look at.
        ASSERT_EQ(bRead, v <= 4);
        if (!bRead)
            continue;
        auto const& rxRead = *dynamic_cast<Slider const*>(xParent.GetContainerItem(0));
        EXPECT_EQ(rxRead.m_uStepCount, rxCase.uCount);
        EXPECT_EQ(rxRead.GetActivePathHash(), 0x51u);
        EXPECT_EQ(rxRead.m_uSliderFlags, v >= 1 ? 0x5u : 0u);
        EXPECT_EQ(rxRead.m_xVariable.m_xName, v >= 2 ? "Test.Level" : "");
        // Fields that a version lacks keep their defaults: 0.1 for the flash time, 0 for the flags
        // and no variable name.
        EXPECT_EQ(rxRead.m_fFlashTime, v >= 4 ? 0.25f : 0.1f);
        // The reader must stop right at the end; a field skipped or read twice would show here
        // even if the values looked right.
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
        // Cut anywhere, the record fails.
        Bytes const xCut(xBytes.begin(), xBytes.end() - 1);
        // Only the last byte is gone, so the failure has to come from the final field: the track's
        // ID in version 0, the flash time in version 4.
        Tolva_Chunk_Memory_Stream xCutIn(static_cast<void const*>(xCut.data()), static_cast<unsigned int>(xCut.size()));
        Tolva_RecordReader xCutReader(xCutIn);
        EXPECT_FALSE(Tolva_GUIMenu_Root::ReadChildObject(xCutReader, &xParent));
    }
    Slider xCopy;
    xSource.m_fValue = 0.5f;
    xCopy.Copy(&xSource);
    EXPECT_EQ(xCopy.m_xVariable.m_xName, "Test.Level");
    EXPECT_EQ(xCopy.m_uStepCount, 8u);
    EXPECT_EQ(xCopy.m_uSliderFlags, 0x5u);
    EXPECT_EQ(xCopy.m_uTrackID, 0u) << "the track is not copied";
}
} // namespace tolva_guimenu_slider_test
