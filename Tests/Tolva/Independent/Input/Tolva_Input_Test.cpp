/*
 * Checks the input layer from two sides: per-frame key state read from controllers, and the
 * editing of a text buffer by single key characters. The controller tests set values on a
 * TestController, call Step to advance the clock and run Tolva_Input::Update, then query the
 * static Tolva_Input. A value that was set stays pending until that step, so a query before it
 * still sees the previous frame. The editing tests need no frame: they pass a buffer, its capacity
 * and a cursor straight to HandleKeyInput or UpdateInputBuffer and compare text and cursor
 * afterwards.
 */
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_input_test
{
using Tolva_Input_TestSupport::TestController;

class Tolva_InputTest : public Tolva_Input_TestSupport::ClockFixture
{
};

// ---------------------------------------------------------------------------
// Tolva_Input: key edges, neutral answers, any-key questions, last device

TEST_F(Tolva_InputTest, HeldWentDownAndWentUpOverFrames)
{
    TestController xPad(4, 24, 2);
    xPad.m_fDeadZone = 0.2f;
    // One row per frame, and the rows depend on their order, since bDown and bUp compare a frame
    // with the one before. From 1.0 to 0.5 the key stays held with no edge; from 0.5 to 0.0 it
    // gives bUp for that single frame.
    struct Frame
    {
        float fValue;
        bool bHeld, bDown, bUp;
    };
    // The dead zone itself is not a press: only a value above it.
    Frame const axFrames[] = {
        {0.0f, false, false, false}, {0.2f, false, false, false}, {1.0f, true, true, false},
        {1.0f, true, false, false},  {0.5f, true, false, false},  {0.0f, false, false, true},
        {0.0f, false, false, false}, {0.3f, true, true, false},
    };
    int iFrame = 0;
    for (Frame const& rxFrame : axFrames)
    {
        xPad.Set(3, rxFrame.fValue);
        Step();
        SCOPED_TRACE(iFrame++);
        EXPECT_EQ(rxFrame.bHeld, Tolva_Input::IsKeyPressed(4, 3));
        EXPECT_EQ(rxFrame.bDown, Tolva_Input::IsDebouncedKeyPressed(4, 3));
        EXPECT_EQ(rxFrame.bUp, Tolva_Input::IsDebouncedKeyNotPressed(4, 3));
        EXPECT_EQ(rxFrame.fValue, Tolva_Input::GetKeyValue(4, 3));
        // Key 3 on this pad is the only key ever set, so the any-key question has to agree with
        // that key's own down edge.
        EXPECT_EQ(rxFrame.bDown, Tolva_Input::DebouncedHasAnyKeyBeenPressed(true));
    }
}

TEST_F(Tolva_InputTest, BadControllersSlotsAndKeysAnswerNeutrally)
{
    TestController xPad(4, 24, 2);
    // Key 23 is the last of the 24 and reads full, so an index wrongly clamped to the last key
    // would answer 1 instead of the neutral 0.
    xPad.Set(23, 1.0f);
    Step();
    struct Query
    {
        unsigned int uController, uKey;
    };
    // Beyond the table, an empty slot, a key past the key count.
    for (Query xQuery : {Query{5, 0}, Query{0xFFFFFFFFu, 0}, Query{3, 0}, Query{4, 24}, Query{4, 1000}})
    {
        SCOPED_TRACE(testing::Message() << xQuery.uController << "/" << xQuery.uKey);
        EXPECT_FALSE(Tolva_Input::IsKeyPressed(xQuery.uController, xQuery.uKey));
        EXPECT_FALSE(Tolva_Input::IsDebouncedKeyPressed(xQuery.uController, xQuery.uKey));
        EXPECT_FALSE(Tolva_Input::IsDebouncedKeyNotPressed(xQuery.uController, xQuery.uKey));
        EXPECT_EQ(0.0f, Tolva_Input::GetKeyValue(xQuery.uController, xQuery.uKey));
        EXPECT_EQ(0.0f, Tolva_Input::GetRelatedAxisValue(xQuery.uController, xQuery.uKey));
    }
    EXPECT_EQ(nullptr, Tolva_Input::GetController(5));
    // The neutral maximum is 1, unlike the zeros given for values, dead zones and key counts.
    EXPECT_EQ(1.0f, Tolva_Input::GetMaxKeyValue(5, 0));
    EXPECT_EQ(0.0f, Tolva_Input::GetDeadZoneForKey(3, 0));
    EXPECT_EQ(0u, Tolva_Input::GetNumKeys(3));
    EXPECT_EQ(24u, Tolva_Input::GetNumKeys(4));
    EXPECT_EQ(0.0f, Tolva_Input::GetAxisValue(7, 23, 22));
}

TEST_F(Tolva_InputTest, AxisValues)
{
    TestController xPad(4, 24, 2);
    struct Case
    {
        float fPositive, fNegative;
        unsigned int uPositiveKey, uNegativeKey;
        float fExpected;
    };
    // The axis is the positive key less the negative one: 0 - 0.5 gives -0.5. The inputs are exact
    // binary fractions, so EXPECT_EQ can compare without a tolerance.
    Case const axCases[] = {
        {1.0f, 1.0f, 19, 18, 0.0f},     // both keys full: they cancel
        {0.75f, 0.0f, 19, 18, 0.75f},
        {0.0f, 0.5f, 19, 18, -0.5f},
        {0.75f, 1.0f, 19, 24, 0.75f},   // negative key past the key count reads 0
        {0.75f, 1.0f, 24, 18, -1.0f},   // as does a positive one
    };
    for (Case const& rxCase : axCases)
    {
        xPad.Set(19, rxCase.fPositive);
        xPad.Set(18, rxCase.fNegative);
        Step();
        EXPECT_EQ(rxCase.fExpected, Tolva_Input::GetAxisValue(4, rxCase.uPositiveKey, rxCase.uNegativeKey));
    }
}

TEST_F(Tolva_InputTest, AnyKeyAnswerIsCachedForTheFrame)
{
    TestController xPad(4, 24, 2);
    // Keys 16 to 23 now count as axes, so the deflected key 16 is seen only by a question that
    // includes them.
    xPad.m_uFirstAxisKey = 16;
    xPad.Set(16, 1.0f);  // only an axis is deflected
    Step();
    // The order of these two questions matters. Asking without axes first stores false for the
    // frame, and the second question gets that answer although key 16 is deflected. After the next
    // Step the order is turned round, and the stored true answers both.
    EXPECT_FALSE(Tolva_Input::HasAnyKeyBeenPressed(false));
    EXPECT_FALSE(Tolva_Input::HasAnyKeyBeenPressed(true));  // the frame's first answer stands
    Step();
    EXPECT_TRUE(Tolva_Input::HasAnyKeyBeenPressed(true));
    EXPECT_TRUE(Tolva_Input::HasAnyKeyBeenPressed(false));
    // The debounced walk is never cached, and axes count only when asked.
    EXPECT_FALSE(Tolva_Input::DebouncedHasAnyKeyBeenPressed(true));  // held since the last frame
    // Key 17 is an axis as well, but it is newly pressed. It gives the debounced walk an edge,
    // which key 16, held for several frames, no longer does.
    xPad.Set(17, 1.0f);
    Step();
    EXPECT_FALSE(Tolva_Input::DebouncedHasAnyKeyBeenPressed(false));
    EXPECT_TRUE(Tolva_Input::DebouncedHasAnyKeyBeenPressed(true));
}

TEST_F(Tolva_InputTest, GamepadOverTouchInOneFrameAndTheConsoleFlags)
{
    // The console comes up before the input and goes down after it, as the two shutdowns at the
    // end show.
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Input::Initialise();
    EXPECT_EQ(1u, Tolva_Input::GetLastInputDeviceType());  // the player starts on the touch screen
    {
        // The inner block ends the controllers' lifetime before the slots are checked for null
        // below.
        TestController xTouch(1, 9, 1);
        TestController xPad(4, 24, 2);
        xTouch.Set(0, 1.0f);
        Step();
        EXPECT_TRUE(Tolva_Input::IsLastInputDeviceTouch());
        // The touch key is still held here, so both devices are pressed in this frame and the
        // gamepad wins.
        xPad.Set(0, 1.0f);
        Step();
        EXPECT_EQ(2u, Tolva_Input::GetLastInputDeviceType());
        EXPECT_TRUE(Tolva_Input::IsUsingGamePad());
        EXPECT_FALSE(Tolva_Input::IsLastInputDeviceTouch());
        EXPECT_FALSE(Tolva_Input::IsUsingMouseAndKeyboard());
        EXPECT_FALSE(Tolva_Input::IsUsingTrackedControllers());
        // Released: the last device stays the gamepad.
        xTouch.Set(0, 0.0f);
        xPad.Set(0, 0.0f);
        Step();
        EXPECT_TRUE(Tolva_Input::IsUsingGamePad());

        // Clearing the store first leaves just the two answers in it, so the whole list can be
        // compared.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_CommandConsole::Execute(L"Player.UsingGamePad");
        Tolva_CommandConsole::Execute(L"Player.UsingTouch");
        EXPECT_EQ((std::vector<std::wstring>{L"Player.UsingGamePad: true", L"Player.UsingTouch: false"}),
                  Tolva_CommandConsole_TestSupport::StoredLines());
    }
    EXPECT_EQ(nullptr, Tolva_Input::GetController(1));  // devices leave their slots
    EXPECT_EQ(nullptr, Tolva_Input::GetController(4));
    Tolva_Input::Shutdown();
    Tolva_CommandConsole::Shutdown();
}

TEST_F(Tolva_InputTest, CheckKeyModifiers)
{
    struct Case
    {
        unsigned int uHeld, uModifiers, uMask;
        bool bExpected;
    };
    // Modifiers are nine bits, 0 to 511. With held bits 3 and modifier 1, a mask of 0 tests 3 & 1,
    // which is 1 and matches; a mask of 3 tests 3 & 3, which is 3 and does not. Modifiers or masks
    // of 512 are refused outright.
    Case const axCases[] = {
        {0, 0, 0, true},       // nothing asked, nothing held
        {0, 1, 0, false},      // a modifier asked while none is held
        {1, 1, 0, true},
        {3, 1, 0, true},       // without a mask only the asked bits count
        {3, 1, 3, false},      // with a mask the other held bit spoils it
        {1, 1, 3, true},
        {0, 512, 0, false},    // above 511
        {0, 0, 512, false},
        {0x1FF, 0x1FF, 0, true},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Input::Test_SetKeyboardModifiers(rxCase.uHeld);
        EXPECT_EQ(rxCase.bExpected, Tolva_Input::CheckKeyModifiers(rxCase.uModifiers, rxCase.uMask))
            << rxCase.uHeld << " " << rxCase.uModifiers << " " << rxCase.uMask;
    }
    // This platform strikes no characters.
    Tolva_Input::Test_SetKeyboardModifiers(0);
    EXPECT_FALSE(Tolva_Input::CheckKeyStrike(L'a', 0, 0));
}

// ---------------------------------------------------------------------------
// Tolva_Input::HandleKeyInput / UpdateInputBuffer

struct EditCase
{
    wchar_t const* wszText;
    unsigned int uCapacity;
    // A cursor equal to or above uCapacity stands for a selection of the whole text; below that it
    // is a position in the text.
    unsigned int uCursor;
    wchar_t wcKey;
    wchar_t const* wszExpected;
    unsigned int uExpectedCursor;
};

// Runs one edit in a buffer with guard characters past the capacity.
void RunEdit(EditCase const& rxCase)
{
    constexpr wchar_t kwcGuard = 0x7777;
    // Four guard cells follow the capacity. Cells inside it that the text does not reach also keep
    // the guard, which is not zero, so an edit that loses the terminator shows up in the
    // comparison.
    std::vector<wchar_t> xBuffer(rxCase.uCapacity + 4, kwcGuard);
    std::wstring const xText(rxCase.wszText);
    // Copies the text and its terminator, stopping at the capacity. With capacity 0 nothing is
    // copied.
    for (unsigned int u = 0; u < rxCase.uCapacity && u <= xText.size(); ++u)
        xBuffer[u] = u < xText.size() ? xText[u] : 0;
    unsigned int uCursor = rxCase.uCursor;
    Tolva_Input::HandleKeyInput(rxCase.wcKey, xBuffer.data(), rxCase.uCapacity, uCursor);
    // With capacity 0 there is no terminator to stop at, so reading the buffer as a string would
    // run past its end. Only the cursor and the guards are checked then.
    if (rxCase.uCapacity)
    {
        EXPECT_EQ(std::wstring(rxCase.wszExpected), std::wstring(xBuffer.data()));
    }
    EXPECT_EQ(rxCase.uExpectedCursor, uCursor);
    for (unsigned int u = rxCase.uCapacity; u < xBuffer.size(); ++u)
        EXPECT_EQ(kwcGuard, xBuffer[u]) << "written past the capacity at " << u;
}

TEST_F(Tolva_InputTest, HandleKeyInput_EditsTable)
{
    // The rows fix what each key does: 8 removes the character before the cursor and 0xE00A the
    // one at it, 0xE003 goes to the end, 0xE004 to the start, and 0xE005 and 0xE007 step left and
    // right. An insertion needs length + 2 <= capacity, for the new character and the terminator:
    // "ab" in 4 takes one more since 2 + 2 = 4, while "abc" gives 5 and is dropped. A dropped
    // insertion leaves the cursor alone, even when it marks a selection.
    EditCase const axCases[] = {
        // Whole text selected (cursor at or beyond the capacity).
        {L"abc", 8, 8, L'x', L"x", 1},
        {L"abc", 8, 9, L'x', L"x", 1},
        {L"abc", 8, 8, 8, L"", 0},
        {L"abc", 8, 8, 0xE00A, L"", 0},
        {L"abc", 8, 8, 0xE005, L"abc", 2},
        {L"", 8, 8, 0xE005, L"", 0},
        // Insertion.
        {L"abc", 8, 3, L'x', L"abcx", 4},
        {L"abc", 8, 1, L'x', L"axbc", 2},
        {L"abc", 8, 0, L'x', L"xabc", 1},
        {L"abc", 4, 3, L'x', L"abc", 3},        // full: length + 2 > capacity drops it
        {L"abc", 4, 1, L'x', L"abc", 1},
        {L"ab", 4, 2, L'x', L"abx", 3},
        {L"abc", 8, 3, 0xE00B + 7, L"abc7", 4},  // keypad digits
        {L"abc", 8, 3, 0xE00B, L"abc0", 4},
        {L"abc", 8, 3, 0xE02B, L"abc\xE02B", 4}, // above the private keys: a character
        // Ignored keys.
        {L"abc", 8, 3, L'`', L"abc", 3},
        {L"abc", 8, 3, 31, L"abc", 3},
        {L"abc", 8, 3, 0xE000, L"abc", 3},
        {L"abc", 8, 3, 0xE02A, L"abc", 3},
        // Removal.
        {L"abc", 8, 1, 8, L"bc", 0},
        {L"abc", 8, 3, 8, L"ab", 2},
        {L"abc", 8, 0, 8, L"abc", 0},
        {L"abc", 8, 1, 0xE00A, L"ac", 1},
        {L"abc", 8, 3, 0xE00A, L"abc", 3},
        // Movement.
        {L"abc", 8, 1, 0xE003, L"abc", 3},
        {L"abc", 8, 2, 0xE004, L"abc", 0},
        {L"abc", 8, 2, 0xE005, L"abc", 1},
        {L"abc", 8, 0, 0xE005, L"abc", 0},
        {L"abc", 8, 2, 0xE007, L"abc", 3},
        {L"abc", 8, 3, 0xE007, L"abc", 3},
        {L"abc", 8, 6, 8, L"ab", 2},             // a cursor past the text stands at its end
        // Tiny buffers: nothing is ever written past the capacity.
        {L"", 1, 0, L'x', L"", 0},
        {L"", 1, 1, L'x', L"", 1},
        {L"", 1, 1, 8, L"", 0},
        {L"", 2, 2, L'x', L"x", 1},
        {L"", 2, 0, L'x', L"x", 1},
        {L"x", 2, 1, L'y', L"x", 1},
        {L"", 0, 0, L'x', L"", 0},
        {L"", 0, 0, 8, L"", 0},
    };
    for (EditCase const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "capacity " << rxCase.uCapacity << " cursor " << rxCase.uCursor << " key "
                                        << static_cast<unsigned int>(rxCase.wcKey));
        RunEdit(rxCase);
    }
}

TEST_F(Tolva_InputTest, HandleKeyInput_UnterminatedTextIsCutAtTheCapacity)
{
    // Four characters fill the given capacity of 4 with no terminator among them, and the fifth
    // cell is a guard.
    wchar_t awcBuffer[5] = {L'a', L'b', L'c', L'd', 0x7777};
    unsigned int uCursor = 4;
    // The terminator has to go into the last cell inside the capacity, replacing 'd', which leaves
    // "abc". The cursor of 4 then moves to the new end, 3.
    Tolva_Input::HandleKeyInput(0xE003, awcBuffer, 4, uCursor);
    EXPECT_EQ(std::wstring(L"abc"), std::wstring(awcBuffer));
    EXPECT_EQ(3u, uCursor);
    EXPECT_EQ(0x7777, awcBuffer[4]);
}

// Filter for UpdateInputBuffer: true claims the character, which then never reaches the buffer.
bool ClaimQ(wchar_t wc)
{
    return wc == L'q';
}

TEST_F(Tolva_InputTest, HandleKeyInput_UpdateInputBufferSkipsWhatTheFilterClaims)
{
    wchar_t awcBuffer[8] = L"ab";
    unsigned int uCursor = 2;
    // The characters are taken in order: 'q' is claimed, 'z' makes "abz", and 8 removes it again,
    // so the text and the cursor of 2 end as they began. With no filter in the next call, 'q' and
    // 'z' both go in.
    Tolva_Input::UpdateInputBuffer(awcBuffer, 8, uCursor, &ClaimQ, L"qz\x8", 3);
    EXPECT_EQ(std::wstring(L"ab"), std::wstring(awcBuffer));
    Tolva_Input::UpdateInputBuffer(awcBuffer, 8, uCursor, nullptr, L"qz", 2);
    EXPECT_EQ(std::wstring(L"abqz"), std::wstring(awcBuffer));
    EXPECT_EQ(4u, uCursor);
}
}  // namespace tolva_input_test
