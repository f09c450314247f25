// The check box widget: toggling by keys and pointer in both modes (with
// their sounds and navigation), the first touch tap only highlighting, the
// bound console variable, data notifications between boxes, and its records
// by version.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CheckBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_guimenu_checkbox_test
{
using namespace Tolva_TestMenuRecords;
using Box = Tolva_GUIMenu_Widget_CheckBox;
using Notify = Tolva_Message_GUIMenu_Notify;
using Rect = Tolva_Bounding_Rectangle;

// Marks a press as a pointer press: Press switches the input to pointer mode when this bit is set,
// and then the position counts.
constexpr unsigned int kuPointer = Tolva_GUIMenu_Input::kuActionClick;

// Builds on the console's fixture because the boxes read and write their bound variable through
// the command console.
class GUIMenuCheckBoxTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_Input::SetLastInputDeviceType(0);
        // Fills the places for the menu sound types used here. Type 2 is not given a sound and
        // keeps 0.
        for (unsigned int uType : {0u, 1u, 3u, 4u})
            m_auSounds[uType] = Tolva_TestMenuSounds::GiveMenuSound(uType);
        // The console is given the address of the member, so a box bound to this name changes
        // m_bVariable itself and a test can look at it directly.
        Tolva_CommandConsole::AddVar(L"Test.Ticked", &m_bVariable);
        m_pxPage = new Tolva_GUIMenu_Menu_Page();
        m_pxPage->SetName("CheckBoxPage");
        m_pxPage->SetID(0x7000);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an
        // unregistered page.
        ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(m_pxPage));
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        // The last input device is shared state, and the touch test changes it.
        Tolva_Input::SetLastInputDeviceType(0);
        Fixture::TearDown();
    }
    // The box covers 0 to 20 in both directions. Press aims at (5, 5) unless told otherwise, which
    // is inside, while an x of 50 is outside.
    Box& Add(unsigned int uID, unsigned int uFlags)
    {
        auto* pxBox = new Box();
        pxBox->SetID(uID);
        pxBox->SetCheckboxFlags(uFlags);
        pxBox->SetVirtualScreenRect(Rect(0.0f, 0.0f, 20.0f, 20.0f));
        m_pxPage->AddToThisContainer(pxBox);
        Tolva_GUIMenu_System::AddWidgetToSearchCache(pxBox, m_pxPage);
        return *pxBox;
    }
    static unsigned int Press(Box& rxBox, unsigned int uButtons, float fX = 5.0f)
    {
        Tolva_GUIMenu_Input xInput;
        xInput.uButtons = uButtons;
        xInput.bPointerMode = (uButtons & kuPointer) != 0;
        xInput.xPosition = Tolva_Vector_2(fX, 5.0f);
        return rxBox.ProcessInputActivity(xInput);
    }
    // The menu sound types played since the last call.
    std::vector<unsigned int> Sounds() { return m_xRecording.TakeTypes(m_auSounds, 5); }

    Tolva_TestMenuSounds::Recording m_xRecording;
    unsigned int m_auSounds[5] = {};
    bool m_bVariable = false;
    Tolva_GUIMenu_Menu_Page* m_pxPage = nullptr;
};

// Runs one press for each case on a new pair of boxes, and checks the tick, the bound variable,
// the changed flag, the navigation and the sound together.
TEST_F(GUIMenuCheckBoxTest, KeysAndThePointerToggleOrNavigateByMode)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uFlags;
        unsigned int uButtons;
        float fX;
        bool bToggled;
        bool bNavigated; // the left exit's box rolled in
        std::vector<unsigned int> xSounds;
    };
    // Without the left/right flag, accept toggles (sound 1), left moves to the exit (sound 0) and
    // right without an exit is refused (sound 4). With the flag, left toggles instead of moving
    // (sound 3) and accept does nothing. A pointer press toggles if it lands inside the box.
    Case const axCases[] = {
        {"accept", 0, 0x10, 5, true, false, {1}},
        {"accept in left/right mode", Box::kuFlagLeftRightToggles, 0x10, 5, false, false, {}},
        {"left in left/right mode", Box::kuFlagLeftRightToggles, 0x4, 5, true, false, {3}},
        {"left", 0, 0x4, 5, false, true, {0}},
        {"right with no exit", 0, 0x8, 5, false, false, {4}},
        {"a press inside", Box::kuFlagLeftRightToggles, kuPointer, 5, true, false, {3}},
        {"a press outside", 0, kuPointer, 50, false, false, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Box& rxBox = Add(0x71, rxCase.uFlags);
        rxBox.m_xVariable.SetName("Test.Ticked");
        Box& rxLeft = Add(0x72, 0);
        rxBox.SetNavExitID(Box::eEXIT_LEFT, 0x72);
        Press(rxBox, rxCase.uButtons, rxCase.fX);
        EXPECT_EQ(rxBox.IsTicked(), rxCase.bToggled);
        EXPECT_EQ(m_bVariable, rxCase.bToggled) << "the bound variable is written";
        EXPECT_EQ(rxBox.GetFlag(0x80), rxCase.bToggled) << "changed";
        // Navigation shows on both ends: the left box rolls on and the pressed box rolls off. In
        // the other cases neither may happen.
        EXPECT_EQ(rxLeft.m_uState == Box::eSTATE_ROLL_ON, rxCase.bNavigated);
        EXPECT_EQ(rxBox.m_uState == Box::eSTATE_ROLL_OFF, rxCase.bNavigated);
        EXPECT_EQ(Sounds(), rxCase.xSounds);
        // A toggling case leaves the variable true, and the next case may expect it to be false,
        // as the second one does.
        m_bVariable = false;
        // The next case uses the IDs 0x71 and 0x72 again. A box is taken out of the page before it
        // is deleted, so the page keeps no pointer to it.
        for (Box* pxBox : {&rxBox, &rxLeft})
        {
            m_pxPage->RemoveFromThisContainer(pxBox);
            delete pxBox;
        }
    }
}

// After a roll-in by touch, the first tap is used up by the highlight and the second one toggles.
// With another input device the first tap toggles already.
TEST_F(GUIMenuCheckBoxTest, OnATouchScreenTheFirstTapOnlyHighlights)
{
    Box& rxBox = Add(0x71, 0);
    Tolva_Input::SetLastInputDeviceType(1); // touch
    // The roll-in message only starts the change; the Update after it brings the box to the
    // highlighted state.
    Tolva_GUIMenu_System::DispatchMessage(&rxBox, 0, Notify::kuRollIn, 1, 0);
    rxBox.Update(0.0f);
    EXPECT_EQ(rxBox.m_uState, static_cast<unsigned int>(Box::eSTATE_HIGHLIGHTED));
    Press(rxBox, kuPointer);
    EXPECT_FALSE(rxBox.IsTicked());
    Press(rxBox, kuPointer);
    EXPECT_TRUE(rxBox.IsTicked());
    // Without touch the roll-on swallows nothing.
    Tolva_Input::SetLastInputDeviceType(0);
    Tolva_GUIMenu_System::DispatchMessage(&rxBox, 0, Notify::kuRollIn, 1, 0);
    rxBox.Update(0.0f);
    // The box is still ticked from the second tap, so ending unticked means that this single tap
    // counted.
    Press(rxBox, kuPointer);
    EXPECT_FALSE(rxBox.IsTicked());
}

TEST_F(GUIMenuCheckBoxTest, TheBoundVariableAndOtherBoxesKeepItsValue)
{
    Box& rxBox = Add(0x71, 0);
    rxBox.m_xVariable.SetName("Test.Ticked");
    m_bVariable = true;
    Tolva_GUIMenu_System::DispatchMessage(&rxBox, 0, Notify::kuInit, 1, 0);
    EXPECT_TRUE(rxBox.IsTicked()) << "read on opening";
    // Followed on every update with flag 2, not without.
    m_bVariable = false;
    // The variable is false by now, but without the follow flag the update leaves the tick alone.
    rxBox.Update(0.0f);
    EXPECT_TRUE(rxBox.IsTicked());
    rxBox.SetCheckboxFlag(Box::kuFlagFollowVariable, true);
    rxBox.Update(0.0f);
    EXPECT_FALSE(rxBox.IsTicked());
    rxBox.SetCheckboxFlag(Box::kuFlagFollowVariable, false);

    // Another box's data change sets it (and the variable); its own does not.
    Box& rxOther = Add(0x72, 0);
    // The third argument's change comes from widget 0x72 and carries the value 1. The box takes it
    // over and also writes the bound variable, which was false.
    EXPECT_TRUE(Tolva_GUIMenu_System::DispatchMessage(&rxBox, 0x72, Notify::kuDataChange, Box::kuType, 1));
    EXPECT_TRUE(rxBox.IsTicked());
    EXPECT_TRUE(m_bVariable);
    // The same message with the box's own ID as the sender and the value 0 is not handled: the
    // dispatch returns false and the tick stays, so a box does not react to its own announcement.
    EXPECT_FALSE(Tolva_GUIMenu_System::DispatchMessage(&rxBox, 0x71, Notify::kuDataChange, Box::kuType, 0));
    EXPECT_TRUE(rxBox.IsTicked());
    // A request is answered to the asker.
    EXPECT_TRUE(Tolva_GUIMenu_System::DispatchMessage(&rxBox, 0x72, Notify::kuDataRequest, Box::kuType, 0));
    // The other box was not ticked before. The request named 0x72 as its sender, and the answer
    // carried the first box's value there.
    EXPECT_TRUE(rxOther.IsTicked());

    // A name nothing carries: the box keeps its own value.
    Box& rxUnbound = Add(0x73, 0);
    rxUnbound.m_xVariable.SetName("Test.NotThere");
    rxUnbound.SetTicked(true);
    Tolva_GUIMenu_System::DispatchMessage(&rxUnbound, 0, Notify::kuInit, 1, 0);
    EXPECT_TRUE(rxUnbound.IsTicked());
    // The missing variable does not block the box: a press still toggles it, here from ticked to
    // unticked.
    Press(rxUnbound, 0x10);
    EXPECT_FALSE(rxUnbound.IsTicked());
}

// Writes records of versions 0 to 3 by hand. Version 1 adds the variable's name and version 2 the
// flags; version 3 is newer than the reader knows and has to be refused.
TEST_F(GUIMenuCheckBoxTest, RecordsByVersionAndCopies)
{
    Box xSource;
    xSource.m_xVariable.SetName("Network.DoTimeouts");
    xSource.SetCheckboxFlags(0x3);
    xSource.AddToThisContainer(new Box());
    Bytes const xNewest = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteChildRecord(rxOut); });
    for (unsigned int v = 0; v <= 3; ++v)
    {
        SCOPED_TRACE(v);
        Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Box::kuType;
            xSource.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            rxOut << 1u;
            Box().WriteChildRecord(rxOut);
            if (v >= 1)
                xSource.m_xVariable.WriteToChunkStream(rxOut);
            if (v >= 2)
                rxOut << 0x3u;
        });
        // The version 2 record built by hand must equal what the box writes itself. This ties the
        // layout used in this loop to the real writer.
        if (v == 2)
            EXPECT_EQ(xBytes, xNewest);
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        bool const bRead = Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent);
        ASSERT_EQ(bRead, v <= 2);
        if (!bRead)
            continue;
        auto const& rxRead = *dynamic_cast<Box const*>(xParent.GetContainerItem(0));
        // Fields that a version does not have keep their defaults: an empty name before version 1
        // and no flags before version 2.
        EXPECT_EQ(rxRead.m_xVariable.m_xName, v >= 1 ? "Network.DoTimeouts" : "");
        EXPECT_EQ(rxRead.GetCheckboxFlags(), v >= 2 ? 0x3u : 0u);
        EXPECT_EQ(rxRead.GetNumContainerItems(), 1u);
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
    }
    // A copy takes the settings, namely the variable's name and the flags, but not the current
    // tick, although the source is ticked at that moment.
    Box xCopy;
    xSource.SetTicked(true);
    xCopy.Copy(&xSource);
    EXPECT_EQ(xCopy.m_xVariable.m_xName, "Network.DoTimeouts");
    EXPECT_EQ(xCopy.GetCheckboxFlags(), 0x3u);
    EXPECT_FALSE(xCopy.IsTicked());
}
} // namespace tolva_guimenu_checkbox_test
