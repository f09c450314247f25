// The numeric widget: stepping with wrap or stop, its sound, the repeat
// timing, the touch roll-on swallowing one action, its text, the bound
// variable, the notifications it takes and answers, and its records by
// version (range, step rule, precision, images by name).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Numeric.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tolva_guimenu_numeric_test
{
using namespace Tolva_TestMenuRecords;
using Numeric = Tolva_GUIMenu_Widget_Numeric;
using Notify = Tolva_Message_GUIMenu_Notify;
using Rect = Tolva_Bounding_Rectangle;

// Gives each test an empty menu page, a recorded sound player and a console variable to bind to.
// Widgets made through Add belong to the page, so tests normally do not delete them.
class GUIMenuNumericTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        // Input device type 0 keeps the touch rule out of play; the one test that needs touch sets
        // type 1 itself, and TearDown puts 0 back.
        Tolva_Input::SetLastInputDeviceType(0);
        // Returns the hash that the recording will show when this sound is played; ChangeSounds
        // counts by it.
        m_uChangeSound = Tolva_TestMenuSounds::GiveMenuSound(3);
        // The console writes through this address, so the member has to live as long as the
        // variable. Its range 100 to 9000 is later taken over by a widget.
        Tolva_CommandConsole::AddVar(L"Test.Timeout", &m_iTimeout, 100, 9000);
        m_pxPage = new Tolva_GUIMenu_Menu_Page();
        m_pxPage->SetName("NumericPage");
        m_pxPage->SetID(0x7200);
        ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(m_pxPage));
    }
    void TearDown() override
    {
        // Menu objects go before the base class takes the console down, since a widget may still
        // be bound to a variable there.
        Tolva_GUIMenu_System::Reset();
        Tolva_Input::SetLastInputDeviceType(0);
        Fixture::TearDown();
    }
    Numeric& Add(unsigned int uID, float fMinimum, float fMaximum, float fStep, float fValue)
    {
        auto* pxNumeric = new Numeric();
        pxNumeric->SetID(uID);
        // Clears the flags the constructor may have set, so a test has only those it asks for.
        pxNumeric->SetNumericFlags(0);
        // The range has to come before the value, because SetValue clamps to the current range.
        pxNumeric->SetMinAndMaxValue(fMinimum, fMaximum);
        pxNumeric->SetStepValue(fStep);
        pxNumeric->SetValue(fValue);
        pxNumeric->SetVirtualScreenRect(Rect(0.0f, 0.0f, 100.0f, 20.0f));
        m_pxPage->AddToThisContainer(pxNumeric);
        // Messages are sent by widget id, and this entry lets the menu system find the widget
        // under its id.
        Tolva_GUIMenu_System::AddWidgetToSearchCache(pxNumeric, m_pxPage);
        return *pxNumeric;
    }
    // Feeds one frame of input straight to the widget and returns the buttons as the widget
    // reports them back, which can include ones it derived itself.
    static unsigned int Press(Numeric& rxNumeric, unsigned int uButtons)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        // Pointer mode is on for clicks only. The position is the middle of the 100 by 20
        // rectangle that Add gives, so a click lands on the body.
        xInput.bPointerMode = (uButtons & Tolva_GUIMenu_Input::kuActionClick) != 0;
        xInput.xPosition = Tolva_Vector_2(50.0f, 10.0f);
        return rxNumeric.ProcessInputActivity(xInput);
    }
    // Counts only the value-change sound and then empties the recording, so each call covers the
    // time since the one before.
    unsigned int ChangeSounds()
    {
        unsigned int uCount = 0;
        for (unsigned int uHash : m_xRecording.xSound.m_xPlayed)
            uCount += uHash == m_uChangeSound ? 1u : 0u;
        m_xRecording.xSound.m_xPlayed.clear();
        return uCount;
    }

    Tolva_TestMenuSounds::Recording m_xRecording;
    unsigned int m_uChangeSound = 0;
    int m_iTimeout = 500;
    Tolva_GUIMenu_Menu_Page* m_pxPage = nullptr;
};

TEST_F(GUIMenuNumericTest, StepsWrapWithoutATrackAndStopWithOne)
{
    struct Case
    {
        char const* szWhat;
        bool bTrack;
        unsigned int uButtons;
        float fStart;
        float fValue;
        unsigned int uSounds;
    };
    // The range is 1 to 3 with step 1. Button 0x8 raises and 0x4 lowers: from 3 up goes round to
    // 1, but with a track it stays at 3, and then no sound plays because nothing changed.
    Case const axCases[] = {
        {"increment past the top wraps", false, 0x8, 3, 1, 1},
        {"increment with a track stops", true, 0x8, 3, 3, 0},
        {"decrement past the bottom wraps", false, 0x4, 1, 3, 1},
        {"decrement with a track stops", true, 0x4, 1, 1, 0},
        {"a plain step", false, 0x8, 1, 2, 1},
        {"a click on the body increments", false, Tolva_GUIMenu_Input::kuActionClick, 1, 2, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Numeric& rxNumeric = Add(0x80, 1.0f, 3.0f, 1.0f, rxCase.fStart);
        // A path element among the children is what counts as a track; there is no separate switch
        // for it.
        if (rxCase.bTrack)
            rxNumeric.AddToThisContainer(new Tolva_GUIMenu_Element_Path());
        rxNumeric.EnterState(Numeric::eSTATE_EDITING);
        Press(rxNumeric, rxCase.uButtons);
        EXPECT_EQ(rxNumeric.GetValue(), rxCase.fValue);
        EXPECT_EQ(ChangeSounds(), rxCase.uSounds);
        // Taken off the page before it is deleted, so the page keeps no pointer to it and the next
        // case can use id 0x80 again.
        m_pxPage->RemoveFromThisContainer(&rxNumeric);
        delete &rxNumeric;
    }
}

TEST_F(GUIMenuNumericTest, HeldKeysRepeatAndATouchRollOnSwallowsOneAction)
{
    Numeric& rxNumeric = Add(0x80, 0.0f, 100.0f, 1.0f, 0.0f);
    rxNumeric.EnterState(Numeric::eSTATE_EDITING);
    // At once, after 0.5 s, then each 0.2 s.
    struct Frame
    {
        float fTime;
        bool bActs;
    };
    // The first press acts at once. Then 0.3 + 0.15 = 0.45 s is too short, 0.55 s passes the 0.5 s
    // delay, and after that two frames of 0.1 s make up one 0.2 s repeat.
    Frame const axFrames[] = {{0.02f, true}, {0.3f, false}, {0.15f, false}, {0.1f, true}, {0.1f, false}, {0.1f, true}};
    for (Frame const& rxFrame : axFrames)
    {
        // Time advances before the press is handled, so each frame's own duration already counts
        // towards the repeat.
        rxNumeric.Update(rxFrame.fTime);
        float const fBefore = rxNumeric.GetValue();
        // Holding 0x40000 comes back with 0x8 added even in frames where nothing changes; the
        // timing controls the step, not the reported buttons.
        EXPECT_EQ(Press(rxNumeric, 0x40000), 0x40008u);
        EXPECT_EQ(rxNumeric.GetValue() != fBefore, rxFrame.bActs);
    }
    EXPECT_EQ(rxNumeric.GetValue(), 3.0f);

    Numeric& rxTouched = Add(0x81, 0.0f, 10.0f, 1.0f, 0.0f);
    // With direct editing, rolling in is enough to start editing; no call to EnterState is made
    // for this widget.
    rxTouched.SetNumericFlags(Numeric::kuFlagDirectEditing);
    Tolva_Input::SetLastInputDeviceType(1); // touch
    Tolva_GUIMenu_System::DispatchMessage(&rxTouched, 0, Notify::kuRollIn, 1, 0);
    // The roll-in message only prepares the change, so an Update has to follow before the state is
    // checked.
    rxTouched.Update(0.0f);
    EXPECT_EQ(rxTouched.m_uState, static_cast<unsigned int>(Numeric::eSTATE_EDITING));
    Press(rxTouched, 0x8);
    EXPECT_EQ(rxTouched.GetValue(), 0.0f) << "only the flag cleared";
    EXPECT_FALSE(rxTouched.IsNumericFlagSet(Numeric::kuFlagSwallowNextAction));
    // A frame without buttons separates the two presses, so the second one counts as new and is no
    // longer swallowed.
    Press(rxTouched, 0);
    Press(rxTouched, 0x8);
    EXPECT_EQ(rxTouched.GetValue(), 1.0f);
}

TEST_F(GUIMenuNumericTest, TextFormats)
{
    struct Case
    {
        bool bInteger;
        unsigned int uPrecision;
        float fValue;
        char const* szText;
    };
    // Precision 9 is out of range and falls back to 3, and precision 0 pads a single digit with a
    // space. Integer text cuts towards zero, so -2.9 gives -2, and 3.0e38 is limited to the
    // largest int, because converting it directly would be undefined.
    Case const axCases[] = {{false, 2, 0.5f, "0.50"}, {false, 9, 0.5f, "0.500"}, {false, 0, 7.0f, " 7"},
                            {true, 3, 2.9f, "2"},     {true, 3, -2.9f, "-2"},     {true, 3, 3.0e38f, "2147483647"}};
    for (Case const& rxCase : axCases)
    {
        Numeric xNumeric;
        // Nearly the full float range, so that SetValue does not clamp 3.0e38 before it is
        // formatted.
        xNumeric.SetMinAndMaxValue(-3.4e38f, 3.4e38f);
        xNumeric.SetValue(rxCase.fValue);
        if (rxCase.bInteger)
            xNumeric.SetFeedbackTextAsInteger();
        // Integer text ignores the precision even when it is set afterwards, as the rows with 3
        // show.
        xNumeric.SetFeedbackTextFloatingPointPrecision(rxCase.uPrecision);
        char szText[Numeric::kuMaxTextLength + 1] = {};
        xNumeric.FormatValue(szText, sizeof(szText));
        EXPECT_STREQ(szText, rxCase.szText);
    }
}

TEST_F(GUIMenuNumericTest, TheVariableAndNotifications)
{
    // The range 0 to 1 is a placeholder that the bound variable's own range has to replace.
    Numeric& rxNumeric = Add(0x80, 0.0f, 1.0f, 0.0f, 0.0f);
    rxNumeric.SetNumericFlags(Numeric::kuFlagRangeFromVariable);
    rxNumeric.SetConsoleVarName("Test.Timeout");
    // The init message makes the widget look up its variable and take over the value 500 and the
    // range 100 to 9000.
    Tolva_GUIMenu_System::DispatchMessage(&rxNumeric, 0, Notify::kuInit, 1, 0);
    EXPECT_EQ(rxNumeric.GetValue(), 500.0f);
    EXPECT_EQ(rxNumeric.GetMinimumValue(), 100.0f);
    EXPECT_EQ(rxNumeric.GetMaximumValue(), 9000.0f);
    rxNumeric.SetStepValue(250.0f);
    rxNumeric.EnterState(Numeric::eSTATE_EDITING);
    Press(rxNumeric, 0x8);
    // One step of 250 from 500. The widget writes its new value back to the variable at once.
    EXPECT_EQ(m_iTimeout, 750);

    // Data changes: only another numeric widget's, with both type halves.
    struct Case
    {
        unsigned int uSender;
        unsigned int uSenderType;
        unsigned int uTypeWord;
        bool bTaken;
    };
    // Only the first row gets through. The others lack the upper half of the type word, come from
    // widget type 2003, or carry the widget's own id 0x80.
    Case const axCases[] = {{0x90, Numeric::kuType, 0x00010001u, true},
                            {0x90, Numeric::kuType, 0x1u, false},
                            {0x90, 2003, 0x00010001u, false},
                            {0x80, Numeric::kuType, 0x00010001u, false}};
    // Rises by 100 per case, so a message taken by mistake would change the value from 1200 and be
    // noticed.
    unsigned int uValue = 1200;
    for (Case const& rxCase : axCases)
    {
        Notify xNotify;
        xNotify.uType = rxCase.uTypeWord;
        xNotify.uSenderType = rxCase.uSenderType;
        xNotify.uSenderID = rxCase.uSender;
        xNotify.uValue = uValue;
        rxNumeric.OnDataChange(&xNotify);
        EXPECT_EQ(rxNumeric.GetValue(), 1200.0f) << uValue;
        uValue += 100;
    }
    // A value taken from another widget reaches the variable as well, just like a step.
    EXPECT_EQ(m_iTimeout, 1200);

    // A request is answered to the asker with value x 1000.
    struct Asker : Numeric
    {
        // Keeps the raw number from the message and does not pass it on to the base class, so the
        // test sees exactly what was sent.
        bool OnDataChange(Notify const* pxNotify) override
        {
            uHeard = pxNotify->uValue;
            return true;
        }
        unsigned int uHeard = 0;
    };
    auto* pxAsker = new Asker();
    pxAsker->SetID(0x90);
    m_pxPage->AddToThisContainer(pxAsker);
    // The answer is addressed to id 0x90, so the asker has to be findable under it.
    Tolva_GUIMenu_System::AddWidgetToSearchCache(pxAsker, m_pxPage);
    rxNumeric.SetValue(1.5f);
    EXPECT_TRUE(Tolva_GUIMenu_System::DispatchMessage(&rxNumeric, 0x90, Notify::kuDataRequest, Numeric::kuType, 0));
    EXPECT_EQ(pxAsker->uHeard, 100000u) << "1.5 is below the range: clamped to 100";
    rxNumeric.SetValue(250.5f);
    Tolva_GUIMenu_System::DispatchMessage(&rxNumeric, 0x90, Notify::kuDataRequest, Numeric::kuType, 0);
    // The factor of 1000 carries three decimals in an unsigned field: 250.5 becomes 250500.
    EXPECT_EQ(pxAsker->uHeard, 250500u);
}

TEST_F(GUIMenuNumericTest, RecordsByVersion)
{
    // Supplies the widget base part and the variable part of the records; the numeric fields
    // between them are written by hand.
    Numeric xSource;
    xSource.SetConsoleVarName("Test.Timeout");
    auto* pxDown = new Tolva_GUIMenu_Element_Image();
    pxDown->SetID(0x61);
    xSource.AddToThisContainer(pxDown);
    struct Case
    {
        unsigned int uVersion;
        float fA, fB, fStep;
        unsigned int uPrecision;
        unsigned int uFlags; // written for v3+
        float fMinimum, fMaximum, fStepRead;
        unsigned int uPrecisionRead, uFlagsRead;
    };
    // Reversed bounds 10 and 0 are read as 0 and 10, -2147483648 and 0 as 0 and 2147483648, and a
    // NaN maximum becomes 1. Precision 9 turns into 3 while 5 is kept. Versions before 4 gain flag
    // 0x4, so 0x1 in version 3 reads as 0x5; version 4 is taken as written.
    Case const axCases[] = {
        {0, 10, 0, 2, 2, 0, 0, 10, 2, 2, 0x4},
        {1, 0, 1, 2, 9, 0, 0, 1, 0, 3, 0x4},
        {2, -2147483648.0f, 0, 1, 5, 0, 0, 2147483648.0f, 1, 5, 0x4},
        {3, 0, 1, 1, 0, 0x1, 0, 1, 1, 0, 0x5},
        {4, 0, 1, 1, 0, 0x0, 0, 1, 1, 0, 0x0},
        {4, 0, std::numeric_limits<float>::quiet_NaN(), 1, 0, 0x2, 0, 1, 1, 0, 0x2},
        {4, 0, 3.4028235e38f, 1.0e38f, 0, 0, 0, 3.4028235e38f, 1.0e38f, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        unsigned int const v = rxCase.uVersion;
        SCOPED_TRACE(testing::Message() << "version " << v << " bounds " << rxCase.fA << " " << rxCase.fB);
        Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Numeric::kuType;
            // The qualified call writes the base part alone; a virtual call would write the whole
            // numeric record.
            xSource.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            rxOut << 1u;
            pxDown->WriteChildRecord(rxOut);
            rxOut << rxCase.fA << rxCase.fB << rxCase.fStep << 1.0f << 0.0f << 0.0f << 1.0f << 0.1f << 0u << rxCase.uPrecision;
            // The ids of the two arrow images: 0x61 is the child written above, and 0x62 belongs
            // to nothing.
            rxOut << 0x61u << 0x62u << 0u;
            if (v >= 1)
                xSource.m_xVariable.WriteToChunkStream(rxOut);
            // Version 2 brought the repeat timing. Older records lack these two floats, and the
            // widget then keeps its own first delay of 0.5 s.
            if (v >= 2)
                rxOut << 0.4f << 0.1f;
            if (v >= 3)
                rxOut << rxCase.uFlags;
        });
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        ASSERT_TRUE(Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent));
        // The parent was empty, so its first item is the widget just read.
        auto const& rxRead = *dynamic_cast<Numeric const*>(xParent.GetContainerItem(0));
        EXPECT_EQ(rxRead.GetMinimumValue(), rxCase.fMinimum);
        EXPECT_EQ(rxRead.GetMaximumValue(), rxCase.fMaximum);
        EXPECT_EQ(rxRead.GetStepValue(), rxCase.fStepRead);
        EXPECT_EQ(rxRead.GetFeedbackTextFloatingPointPrecision(), rxCase.uPrecisionRead);
        EXPECT_EQ(rxRead.GetNumericFlags(), rxCase.uFlagsRead);
        EXPECT_EQ(rxRead.GetInitialControlRepeatDelay(), v >= 2 ? 0.4f : 0.5f);
        EXPECT_EQ(rxRead.GetDecrementImage(), rxRead.GetContainerItem(0)) << "found by its id";
        EXPECT_EQ(rxRead.GetIncrementImage(), nullptr) << "an id nothing carries";
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
        // The same record one byte short, or of a newer version, fails.
        for (Bytes const& rxBad : {Bytes(xBytes.begin(), xBytes.end() - 1), Bytes(xBytes)})
        {
            // The first of the two arrives already shortened by a byte. The second has its full
            // size, which is how the next condition picks it for the version change.
            Bytes xBad = rxBad;
            if (xBad.size() == xBytes.size())
                xBad[0] = 5;
            // The record starts with its version and the low byte comes first, so writing 5 there
            // turns each version into 5, one above the highest accepted.
            Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.data()), static_cast<unsigned int>(xBad.size()));
            Tolva_RecordReader xBadReader(xBadIn);
            EXPECT_FALSE(Tolva_GUIMenu_Root::ReadChildObject(xBadReader, &xParent));
        }
    }
    // Without ids the arrows are the direct children of the default names.
    Numeric xNamed;
    // Placed in the widget before the record is read; the record brings no children, so this one
    // has to survive the reading to be found.
    auto* pxUp = new Tolva_GUIMenu_Element_Image();
    pxUp->SetNameHash(Numeric::kuIncrementImageName);
    xNamed.AddToThisContainer(pxUp);
    // There is no version or type in front, because the widget's reader is called directly and
    // gets version 0 as an argument.
    Bytes const xFields = Written([&](Tolva_Chunk_Stream& rxOut) {
        xSource.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
        // No children, range 0 to 1, step 0.5, and further on 1 for integer text with precision 3.
        // Zero for both image ids triggers the search by name.
        rxOut << 0u << 0.0f << 1.0f << 0.5f << 1.0f << 1.0f << 1.0f << 1.0f << 0.1f << 1u << 3u << 0u << 0u << 0u;
    });
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xFields.data()), static_cast<unsigned int>(xFields.size()));
    Tolva_RecordReader xReader(xIn);
    ASSERT_TRUE(xNamed.ReadFromChunkStream(xReader, nullptr, 0));
    EXPECT_EQ(xNamed.GetIncrementImage(), pxUp);
    // No child has the default decrement name, so that image stays null and reading still
    // succeeds.
    EXPECT_EQ(xNamed.GetDecrementImage(), nullptr);
    EXPECT_TRUE(xNamed.IsFeedbackTextInteger());
    EXPECT_EQ(xNamed.GetStepValue(), 0.5f);
}
} // namespace tolva_guimenu_numeric_test
