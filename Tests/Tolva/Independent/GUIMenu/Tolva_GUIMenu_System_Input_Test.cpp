// Menu input routing over the platform's menu control map: one bit a frame
// (axes over buttons, vertical over horizontal), the map following the
// focus, pointer and navigation-link modes with touch presses in each page's
// input record, and text entry with its key filters.
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextEntry.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolva_guimenu_system_input_test
{
using Page = Tolva_GUIMenu_Menu_Page;
using System = Tolva_GUIMenu_System;

constexpr unsigned int kuKeyDown = 40;
constexpr unsigned int kuKeyEnter = 13;
constexpr unsigned int kuKeyMouse = 256;
constexpr unsigned int kuKeyStickRight = 290; // a key of the test keyboard bound to the horizontal axis
constexpr unsigned int kuKeyStickDown = 291;  // and to the vertical one
constexpr unsigned int kuTouchOne = 1;

// The platform's menu map over a test keyboard (slot 0) and touch screen
// (slot 1), registered with the priority control manager.
class GUIMenuInputTest : public Tolva_Input_TestSupport::ClockFixture
{
protected:
    void SetUp() override
    {
        ClockFixture::SetUp();
        Tolva_Viewport::Test_SetSize(1000, 500);
        Tolva_Cursor::Test_Reset();
        m_pxKeyboard = std::make_unique<Tolva_Input_TestSupport::TestController>(0, 300, 0);
        m_pxTouch = std::make_unique<Tolva_Input_TestSupport::TestController>(1, 16, 1);
        System::Test_Reset();
        System::Reset();
        System::ClearInputVariables();
        System::Platform_InitInputMappings();
        m_pxMap = System::GetMenuControlMaps();
        ASSERT_NE(m_pxMap, nullptr);
        System::RegisterControlEntry(0, 33, kuKeyStickRight, 0, nullptr);
        System::RegisterControlEntry(0, 34, kuKeyStickDown, 0, nullptr);
        Tolva_PriorityControlManager::AddControlMap(0x60000000u, true, m_pxMap);
        Tolva_PriorityControlManager::RequestActivation(m_pxMap);
        Frame(); // the map goes active and its mappings arm with nothing held
    }
    void TearDown() override
    {
        System::Reset();
        System::SetUseCursor(false);
        System::ClearInputVariables();
        Tolva_PriorityControlManager::Shutdown();
        System::Platform_ShutdownInputMappings();
        m_pxTouch.reset();
        m_pxKeyboard.reset();
        Tolva_Cursor::Test_Reset();
        Tolva_Viewport::Test_Reset();
        System::Test_Reset();
        ClockFixture::TearDown();
    }
    // One frame of input: devices, the pointer, the maps; then the bits.
    unsigned int Frame()
    {
        Step();
        Tolva_Cursor::OncePerFrameUpdate();
        Tolva_PriorityControlManager::Update();
        return System::Handle_ControllerInput();
    }

    std::unique_ptr<Tolva_Input_TestSupport::TestController> m_pxKeyboard;
    std::unique_ptr<Tolva_Input_TestSupport::TestController> m_pxTouch;
    Tolva_ControlMap* m_pxMap = nullptr;
};

TEST_F(GUIMenuInputTest, OneBitAFrameTheAxesPressOnceThenHoldAndWinOverButtons)
{
    struct Step
    {
        char const* szWhat;
        float fDown, fEnter, fStickRight, fStickDown;
        unsigned int uBits;
    };
    Step const axSteps[] = {
        {"Down goes down", 1, 0, 0, 0, 0x2},
        {"Down held", 1, 0, 0, 0, 0x10000},
        {"and still held", 1, 0, 0, 0, 0x10000},
        {"nothing", 0, 0, 0, 0, 0},
        {"stick right past 0.5", 0, 0, 0.6f, 0, 0x8},
        {"stick held with Enter: the accept is lost", 0, 1, 0.6f, 0, 0x40000},
        {"back to 0.4: Enter is held now", 0, 1, 0.4f, 0, 0x80000},
        {"pushed again", 0, 0, 0.6f, 0, 0x8},
        {"the vertical axis wins", 0, 0, 0.6f, 0.6f, 0x2},
        {"both held", 0, 0, 0.6f, 0.6f, 0x10000},
    };
    for (Step const& rxStep : axSteps)
    {
        SCOPED_TRACE(rxStep.szWhat);
        m_pxKeyboard->Set(kuKeyDown, rxStep.fDown);
        m_pxKeyboard->Set(kuKeyEnter, rxStep.fEnter);
        m_pxKeyboard->Set(kuKeyStickRight, rxStep.fStickRight);
        m_pxKeyboard->Set(kuKeyStickDown, rxStep.fStickDown);
        EXPECT_EQ(Frame(), rxStep.uBits);
    }
    // The map in use must be active: an inactive one requests nothing.
    m_pxKeyboard->Set(kuKeyStickRight, 0.0f);
    m_pxKeyboard->Set(kuKeyStickDown, 0.0f);
    Frame();
    Tolva_PriorityControlManager::RequestDeactivation(m_pxMap);
    m_pxKeyboard->Set(kuKeyDown, 1.0f);
    EXPECT_EQ(Frame(), 0u);
    EXPECT_FALSE(System::IsActionRequested(System::eMENU_DOWN));
}

TEST_F(GUIMenuInputTest, PointerBitsComeFirstAndAloneDuringTextEntry)
{
    m_pxKeyboard->Set(kuKeyMouse, 1.0f);
    m_pxKeyboard->Set(kuKeyDown, 1.0f);
    EXPECT_EQ(Frame(), 0x2u); // no pointer in use: the button
    m_pxKeyboard->Set(kuKeyMouse, 0.0f);
    m_pxKeyboard->Set(kuKeyDown, 0.0f);
    Frame();
    System::SetUseCursor(true);
    m_pxKeyboard->Set(kuKeyMouse, 1.0f);
    m_pxKeyboard->Set(kuKeyDown, 1.0f);
    EXPECT_EQ(Frame(), 0x40000000u); // the click over the arrow
    EXPECT_EQ(Frame(), 0x80000000u); // held
    Tolva_Cursor::SetTouchScreen(true);
    EXPECT_EQ(Frame(), 0x10000u);    // no held pointer on a touch screen
    Tolva_Cursor::SetTouchScreen(false);

    // Text entry: the keys go to the text, the pointer still counts.
    wchar_t awcText[8] = L"abc";
    unsigned int uCursor = 3;
    System::StartTextInput(0x77, awcText, 7, &uCursor, false, Tolva_GUIMenu_TextEntry::Settings(), nullptr);
    EXPECT_EQ(Frame(), 0x80000000u);
    m_pxKeyboard->Set(kuKeyMouse, 0.0f);
    EXPECT_EQ(Frame(), 0u);
    System::SetUseCursor(false);
    m_pxKeyboard->Set(kuKeyMouse, 1.0f);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(GUIMenuInputTest, TheMapFollowsTheFocusAndTheFocussingFrameReadsNoControls)
{
    auto* pxPage = new Page();
    pxPage->SetName("InputPage");
    pxPage->SetID(Tolva_GetHashID("InputPage"));
    ASSERT_TRUE(System::AddToMenuList(pxPage));
    unsigned int const uEntry = Tolva_PriorityControlManager::FindPriorityListEntry(m_pxMap);

    System::SetFocusedMenuByID(0);
    Tolva_PriorityControlManager::Update();
    ASSERT_FALSE(m_pxMap->IsActive());
    m_pxKeyboard->Set(kuKeyDown, 1.0f);
    System::SetFocusedMenuByID(pxPage->GetPageID());
    EXPECT_TRUE(Tolva_PriorityControlManager::GetEntry(uEntry).m_bRequestedActive);
    EXPECT_EQ(System::ReadMenuControls(), 0u); // the key that opened the page is not seen
    System::FinishMenuInputStep();
    m_pxKeyboard->Set(kuKeyDown, 0.0f);
    Frame(); // active now, its mappings armed
    EXPECT_TRUE(m_pxMap->IsActive());
    m_pxKeyboard->Set(kuKeyDown, 1.0f);
    Frame();
    EXPECT_EQ(System::ReadMenuControls(), 0x2u);
    EXPECT_EQ(System::GetButtonInput(), 0x2u);

    System::SetFocusedMenuByID(0);
    EXPECT_FALSE(Tolva_PriorityControlManager::GetEntry(uEntry).m_bRequestedActive);
    // Only map 0 exists: another index changes nothing.
    System::SetControlMapIndexToUse(1);
    EXPECT_EQ(System::GetControlMapIndexInUse(), 0u);
    System::SetControlMapIndexToUse(0);
    EXPECT_TRUE(Tolva_PriorityControlManager::GetEntry(uEntry).m_bRequestedActive);
}

TEST_F(GUIMenuInputTest, PointerModeFollowsTheDeviceUsedAndTouchesPressHoldAndRelease)
{
    Page xPage;
    Tolva_GUIMenu_Input xInput;
    auto Record = [&](unsigned int uBits) {
        System::BuildInputRecord(xPage, uBits, xInput);
        return xInput;
    };
    // Without a pointer in use: never pointer mode, whatever happens.
    Tolva_Cursor::UpdateAbs(100.0f, 100.0f, 0);
    Frame();
    EXPECT_FALSE(Record(0x40000000u).bPointerMode);
    EXPECT_TRUE(System::IsUsingNavLinkNavigation());

    System::SetUseCursor(true);
    Tolva_Cursor::UpdateAbs(300.0f, 200.0f, 0);
    Frame();
    EXPECT_TRUE(Record(0).bPointerMode); // the mouse moved
    EXPECT_FALSE(System::IsUsingNavLinkNavigation());
    EXPECT_EQ(xInput.xPosition.x, 300.0f);
    EXPECT_EQ(xInput.xDelta.x, 200.0f);
    Frame();
    EXPECT_TRUE(Record(0).bPointerMode); // still, until an arrow
    EXPECT_FALSE(Record(0x2).bPointerMode);
    EXPECT_TRUE(System::IsUsingNavLinkNavigation());
    EXPECT_EQ(xInput.xPosition.x, 0.0f);
    EXPECT_FALSE(Record(0).bPointerMode);
    EXPECT_TRUE(Record(0x40000000u).bPointerMode); // a click

    // A touch: the press begins, holds, ends; the press start is kept.
    m_pxTouch->Set(kuTouchOne, 1.0f);
    Frame();
    Record(0);
    EXPECT_TRUE(xInput.bHeld);
    EXPECT_FALSE(xInput.bHeldLastFrame);
    EXPECT_EQ(xInput.xPressStart.x, 300.0f);
    EXPECT_TRUE(xPage.m_bPointerHeldLastFrame);
    Tolva_Cursor::UpdateAbs(340.0f, 200.0f, 0);
    Frame();
    Record(0);
    EXPECT_TRUE(xInput.bHeld && xInput.bHeldLastFrame && !xInput.bReleased);
    EXPECT_EQ(xInput.xPressStart.x, 300.0f);
    EXPECT_EQ(xInput.xPosition.x, 340.0f);
    m_pxTouch->Set(kuTouchOne, 0.0f);
    Frame();
    Record(0);
    EXPECT_TRUE(!xInput.bHeld && xInput.bReleased);
    EXPECT_FALSE(xPage.m_bPointerHeldLastFrame);

    // On a touch screen with no finger there is no pointer; a held press is let go.
    xPage.m_bPointerHeldLastFrame = true;
    Tolva_Cursor::SetTouchScreen(true);
    Tolva_Cursor::SetCursorOffscreen(true, 0);
    EXPECT_FALSE(Record(0x40000000u).bPointerMode);
    EXPECT_FALSE(xPage.m_bPointerHeldLastFrame);
    Tolva_Cursor::SetTouchScreen(false);

    // A page that does not take input forgets its press.
    xPage.m_bPointerHeldLastFrame = true;
    System::ProcessPageInput(xPage, false, 0);
    EXPECT_FALSE(xPage.m_bPointerHeldLastFrame);
}

// An object that notes how its text entry ended.
class TextTaker : public Tolva_GUIMenu_Root
{
public:
    TextTaker() : Tolva_GUIMenu_Root(2004) {}
    void TextInputEnded(bool bCancelled) override { m_xEnded.push_back(bCancelled); }
    std::vector<bool> m_xEnded;
};

TEST_F(GUIMenuInputTest, TextEntryThePlatformCannotShowEndsCancelledOnTheObject)
{
    auto* pxPage = new Page();
    pxPage->SetName("TextPage");
    pxPage->SetID(Tolva_GetHashID("TextPage"));
    auto* pxTaker = new TextTaker();
    pxTaker->SetID(0x7E47);
    pxPage->AddToThisContainer(pxTaker);
    ASSERT_TRUE(System::AddToMenuList(pxPage));

    wchar_t awcText[8] = L"abc";
    unsigned int uCursor = 3;
    Tolva_GUIMenu_TextEntry::Settings xSettings;
    xSettings.iUsageType = Tolva_GUIMenu_TextEntry::eUSAGE_DECIMAL;
    System::StartTextInput(0x7E47, awcText, 7, &uCursor, true, xSettings, L"Name");
    EXPECT_EQ(std::wstring(awcText), L"");
    EXPECT_EQ(uCursor, 0u);
    EXPECT_EQ(System::GetTextInputID(), 0x7E47u);
    EXPECT_TRUE(pxTaker->m_xEnded.empty());
    System::UpdateTextInput(); // this platform shows no keyboard
    EXPECT_EQ(pxTaker->m_xEnded, std::vector<bool>{true});
    EXPECT_FALSE(System::IsTextInputActive());
    System::UpdateTextInput();
    EXPECT_EQ(pxTaker->m_xEnded.size(), 1u);
    // A widget's accept or click ends an entry in progress as accepted.
    System::StartTextInput(0x7E47, awcText, 7, &uCursor, false, xSettings, nullptr);
    Tolva_GUIMenu_Widget_Base xWidget(2001);
    Tolva_GUIMenu_Input xAccept;
    xAccept.uButtons = 0x10;
    xWidget.ProcessInputActivity(xAccept);
    EXPECT_EQ(pxTaker->m_xEnded, (std::vector<bool>{true, false}));
    // Ending an entry of an object no longer loaded only clears it.
    System::StartTextInput(0xDEAD, awcText, 7, &uCursor, false, xSettings, nullptr);
    System::EndTextInput(false);
    EXPECT_FALSE(System::IsTextInputActive());
    EXPECT_EQ(pxTaker->m_xEnded.size(), 2u);
}

TEST(GUIMenuTextKeys, UsagesFilterKeysAndCasesCorrectThem)
{
    struct Case
    {
        int iUsage;
        wchar_t wcKey;
        bool bValid;
    };
    Case const axCases[] = {
        {1, L'.', true},  {1, L'7', true},  {1, L'a', false}, {5, L'_', false}, {5, L'Z', true},  {5, L'0', true},
        {5, L'.', false}, {6, L'q', true},  {6, L'3', false}, {0, L'_', true},  {2, L'#', true},  {6, L'\u00E9', false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(std::to_string(rxCase.iUsage) + " " + std::to_string(static_cast<int>(rxCase.wcKey)));
        EXPECT_EQ(System::IsKeyValid(rxCase.iUsage, rxCase.wcKey), rxCase.bValid);
    }
    wchar_t wcKey = L'a';
    System::CorrectKeyCase(1, wcKey);
    EXPECT_EQ(wcKey, L'A');
    System::CorrectKeyCase(0, wcKey);
    EXPECT_EQ(wcKey, L'A');
    System::CorrectKeyCase(2, wcKey);
    EXPECT_EQ(wcKey, L'a');
}
} // namespace tolva_guimenu_system_input_test
