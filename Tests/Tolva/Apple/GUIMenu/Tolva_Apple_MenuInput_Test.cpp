/*
 * Drives a test pad through the menu control maps one clock step at a time and checks the values
 * the menu controls report, then calls the text entry and back-button functions directly. The
 * fixture creates the pad before the mappings and removes the mappings before the pad, inside the
 * base fixture's own set-up and tear-down. The control maps are shared state reached through the
 * menu system, so a test sets the pad, steps the clock, updates the maps and then reads.
 */
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Apple/GUIMenu/Tolva_Apple_MenuInput.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tolva_apple_menuinput_test
{
class Tolva_Apple_MenuInput : public Tolva_Input_TestSupport::ClockFixture
{
protected:
    void SetUp() override
    {
        ClockFixture::SetUp();
        m_pxPad = std::make_unique<Tolva_Input_TestSupport::TestController>(4, Tolva_Standard_Pad::eNUM_KEYS, 2);
        Tolva_GUIMenu_System::Platform_InitInputMappings();
        ASSERT_NE(Tolva_GUIMenu_System::GetMenuControlMaps(), nullptr);
        Tolva_GUIMenu_System::GetMenuControlMaps()->Activate();
        Frame(0);   // mappings arm on a frame with nothing held
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Platform_ShutdownInputMappings();
        m_pxPad.reset();
        ClockFixture::TearDown();
    }
    // One call is one whole frame, so two controls of the same frame cannot be read by calling
    // this twice.
    float Frame(unsigned int uControl)
    {
        Step();
        Tolva_GUIMenu_System::GetMenuControlMaps()->Update();
        return Tolva_GUIMenu_System::GetMenuControlMaps()->GetValue(uControl);
    }

    std::unique_ptr<Tolva_Input_TestSupport::TestController> m_pxPad;
};

TEST_F(Tolva_Apple_MenuInput, StickUpFiresOnceAndHolds)
{
    m_pxPad->Set(Tolva_Standard_Pad::eKEY_LSTICK_UP, 1.0f);
    Step();
    // Updated by hand because both controls must come from one update.
    Tolva_ControlMap* const pxMap = Tolva_GUIMenu_System::GetMenuControlMaps();
    pxMap->Update();
    EXPECT_EQ(pxMap->GetValue(0), 1.0f);
    EXPECT_EQ(pxMap->GetValue(15), 1.0f);
    Step();
    pxMap->Update();
    EXPECT_EQ(pxMap->GetValue(0), 0.0f);   // pressed: once
    EXPECT_EQ(pxMap->GetValue(15), 1.0f);  // held: while held
}

TEST_F(Tolva_Apple_MenuInput, OptionsHeldHalfASecondFiresOnce)
{
    m_pxPad->Set(Tolva_Standard_Pad::eKEY_OPTIONS, 1.0f);
    int iFired = 0;
    int iFirstFrame = -1;
    for (int iFrame = 0; iFrame < 60; ++iFrame)   // one second at 60 a second
        if (Frame(Tolva_GUIMenu_System::eMENU_OPTIONS_LONG) > 0.0f)
        {
            ++iFired;
            if (iFirstFrame < 0)
                iFirstFrame = iFrame;
        }
    EXPECT_EQ(iFired, 1);
    // Half a second is 30 frames at 60 a second; the range leaves one frame either side for where
    // the count starts.
    EXPECT_GE(iFirstFrame, 29);
    EXPECT_LE(iFirstFrame, 31);
}

TEST_F(Tolva_Apple_MenuInput, TextEntryCannotStartAndBackIsAnEdge)
{
    wchar_t awcBuffer[16] = L"name";
    unsigned int uCursor = 2;
    EXPECT_FALSE(Tolva_GUIMenu_System::Platform_BeginTextInput(L"Title", awcBuffer, 15, &uCursor, 0));
    EXPECT_EQ(std::wstring(awcBuffer), L"name");
    EXPECT_EQ(uCursor, 2u);
    // A refused start reads as finished and not cancelled, with the text and cursor untouched.
    EXPECT_TRUE(Tolva_GUIMenu_System::Platform_IsTextInputFinished());
    EXPECT_FALSE(Tolva_GUIMenu_System::Platform_IsTextInputCancelled());
    EXPECT_EQ(GetNumberOfWordsInTextInputBuffer(), 1u);

    struct Case
    {
        unsigned int uButtons, uPrevious;
        bool bBack;
    };
    // Back needs bit 0x4000 set now and clear before: 0x4001 after 0x0001 counts, although the
    // other bit was already down.
    for (Case const& xCase : {Case{0x4000, 0x4000, false}, Case{0x4000, 0, true}, Case{0, 0x4000, false},
                              Case{0x4001, 0x0001, true}})
        EXPECT_EQ(Tolva_GUIMenu_System::Platform_ProcessMenuBackControls(xCase.uButtons, xCase.uPrevious), xCase.bBack);
}
} // namespace tolva_apple_menuinput_test
