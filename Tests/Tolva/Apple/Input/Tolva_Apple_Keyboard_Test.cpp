/*
 * Feeds key and mouse events to the keyboard and mouse controller and checks what it reports. A
 * key press goes two ways: its character can be read from the buffer at once, while its key value
 * changes at the next Update. Events carry keyboard codes, but values are asked for by virtual
 * key, with a translation table between them. The buffer and key states are static and outlast a
 * controller, so the fixture clears them before and after a test.
 */
#include "StandIn/GameController/GC_Keyboard.h"
#include "Tolva/Apple/Input/Tolva_Apple_KB_Mouse_Controller.h"
#include "Tolva/Apple/Input/Tolva_Mouse.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_apple_keyboard_test
{
class Tolva_Apple_Keyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Apple_KB_Mouse_Controller::ClearVirtualKeyBuffer();
        Tolva_Apple_KB_Mouse_Controller::ResetKeyStates();
        GC::Keyboard::StandIn_SetConnected(true);
        m_pxController = new Tolva_Apple_KB_Mouse_Controller(0);
        // Must come before the first Press, which would otherwise find no handler to receive it.
        m_pxController->Update();   // installs the key handler
    }
    void TearDown() override
    {
        delete m_pxController;
        GC::Keyboard::StandIn_SetConnected(false);
        GC::Keyboard::StandIn_SetConnected(true);
        Tolva_Apple_KB_Mouse_Controller::ClearVirtualKeyBuffer();
        Tolva_Apple_KB_Mouse_Controller::ResetKeyStates();
    }
    static void Press(uint32_t uCode) { GC::Keyboard::StandIn_KeyChanged(uCode, true); }
    static void Release(uint32_t uCode) { GC::Keyboard::StandIn_KeyChanged(uCode, false); }
    // Built from the returned count, not from a terminator. Reading does not empty the buffer: the
    // translation test still counts one key afterwards.
    std::wstring Characters() const
    {
        unsigned int uCount = 0;
        wchar_t const* pwc = Tolva_Apple_KB_Mouse_Controller::GetKeyDownUnicodeBuffer(uCount);
        return std::wstring(pwc, uCount);
    }

    Tolva_Apple_KB_Mouse_Controller* m_pxController = nullptr;
};

TEST_F(Tolva_Apple_Keyboard, KeysReadFromTheUpdateAfterPressToTheUpdateAfterRelease)
{
    Press(4);   // 'A'
    EXPECT_EQ(m_pxController->GetKeyValue('A'), 0.0f);
    EXPECT_EQ(Characters(), L"A");
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue('A'), 1.0f);
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue('A'), 1.0f);   // still held
    Release(4);
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue('A'), 0.0f);

    // Pressed and released within one frame: one frame at 1.0.
    Press(44);
    Release(44);
    m_pxController->Update();
    // Code 44 is read back as virtual key 32. The release came before the Update, yet the tap must
    // still show for a frame or quick taps would be lost.
    EXPECT_EQ(m_pxController->GetKeyValue(32), 1.0f);
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue(32), 0.0f);
}

TEST_F(Tolva_Apple_Keyboard, TranslationTableAndSpecialCharacters)
{
    struct Case
    {
        uint32_t uCode;
        unsigned int uVirtualKey;
    };
    // Zero comes last in both runs of digits: 39 gives '0' after 30 gives '1', and 98 gives 96
    // while 89 gives 97. A result of 0 means the code has no virtual key.
    for (Case const& xCase : {Case{4, 'A'}, Case{29, 'Z'}, Case{30, '1'}, Case{39, '0'}, Case{62, 116},
                              Case{89, 97}, Case{98, 96}, Case{88, 0}, Case{230, 165}, Case{232, 0}, Case{0, 0}})
        EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::ScanCodeToVKCode(xCase.uCode), xCase.uVirtualKey) << xCase.uCode;

    Press(62);   // F5: no lookup character, the private one instead
    Press(88);   // keypad enter: no key at all
    Press(57);   // caps lock: ignored
    // F5 is four places after F1, so 0xE01B + 4 = 0xE01F. A length of one also shows that the
    // other two presses added nothing.
    EXPECT_EQ(Characters(), std::wstring(1, static_cast<wchar_t>(0xE01F)));   // F1 is 0xE01B
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetBufferedKeyCount(), 1u);
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetKeyState(20), 0u);
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetCharacterFromKey(116), 0);
    // Numbers beyond the tables, such as 300 here and 999 below, must give 0 and not read past the
    // end.
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetCharacterFromKey(300), 0);
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetCharacterFromKey(106), L'*');
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::VKCodeToSpecialChar(35), 0xE003);   // end
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::VKCodeToSpecialChar(0), 0);
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetKeyState(999), 0u);
}

TEST_F(Tolva_Apple_Keyboard, RightAltDropsControlAndTheSeventeenthKeyIsDropped)
{
    Press(230);   // right alt
    Press(224);   // left control
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue(165), 1.0f);
    // Left control reads as up although its press was reported, because right alt is down in the
    // same update.
    EXPECT_EQ(m_pxController->GetKeyValue(162), 0.0f);
    Release(230);
    Release(224);
    m_pxController->Update();
    // The loop below counts sixteen places from empty, so anything the two modifiers left in the
    // buffer has to go first.
    Tolva_Apple_KB_Mouse_Controller::ClearVirtualKeyBuffer();

    // Codes 4 to 20 are 'A' to 'Q', seventeen presses for sixteen places. 'Q' is lost from the
    // characters and from the key values too: it reads 0.0 after the Update although it was never
    // released.
    for (uint32_t uCode = 4; uCode < 4 + 17; ++uCode)
        Press(uCode);
    EXPECT_EQ(Tolva_Apple_KB_Mouse_Controller::GetBufferedKeyCount(), 16u);
    EXPECT_EQ(Characters(), L"ABCDEFGHIJKLMNOP");
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue('P'), 1.0f);
    EXPECT_EQ(m_pxController->GetKeyValue('Q'), 0.0f);
}

TEST_F(Tolva_Apple_Keyboard, MouseSinkIgnoresAViewWithoutSizeAndRemapsOnlyValidButtons)
{
    // The last two arguments are the view's size; with 0 by 0 the press is dropped. Button 0 would
    // show as key 256, and button 1 shows as 257 below.
    Tolva_Apple_Mouse::MouseDown(0, 10.0f, 10.0f, 0.0f, 0.0f);
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue(256), 0.0f);
    Tolva_Apple_Mouse::MouseDown(1, 10.0f, 10.0f, 100.0f, 100.0f);
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue(257), 1.0f);
    Tolva_Apple_Mouse::MouseUp(1, 10.0f, 10.0f, 100.0f, 100.0f);
    m_pxController->Update();
    EXPECT_EQ(m_pxController->GetKeyValue(257), 0.0f);

    // Index 8 is refused both as the button to remap and as its target.
    EXPECT_FALSE(Tolva_Mouse::SetMouseButtonRemap(8, 0));
    EXPECT_FALSE(Tolva_Mouse::SetMouseButtonRemap(0, 8));
    Tolva_Mouse::SetSwapMouseButtons(true);
    EXPECT_TRUE(Tolva_Mouse::GetSwapMouseButtons());
    // The swap setting is static, so it is put back for the tests that follow.
    Tolva_Mouse::SetSwapMouseButtons(false);
    EXPECT_FALSE(Tolva_Mouse::GetSwapMouseButtons());
}
} // namespace tolva_apple_keyboard_test
