// The group widget: show and hide delays against its page's open time (and
// again after reopening), drawing its children, the pointer search, its best
// widget (also as the page's choice), copies and its records by version,
// and a damaged child count.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_group_test
{
using namespace Tolva_TestMenuRecords;
using Group = Tolva_GUIMenu_Widget_Group;
using Button = Tolva_GUIMenu_Widget_Button;
using Notify = Tolva_Message_GUIMenu_Notify;
using Rect = Tolva_Bounding_Rectangle;

// Draws nothing and logs the state flags of each Render call instead, so the length of the log
// tells how often the parent drew it and the entries tell with which state.
struct Element : Tolva_GUIMenu_Element_Base
{
    Element() : Tolva_GUIMenu_Element_Base(1001) { SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 10.0f, 10.0f)); }
    using Tolva_GUIMenu_Element_Base::Render;
    // An override hides other overloads of the same name in the base; the using-declaration above
    // keeps them callable on an Element.
    void Render(unsigned int uFlags) override { m_xFlags.push_back(uFlags); }
    std::vector<unsigned int> m_xFlags;
};

class GUIMenuGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        m_xPage.SetID(0x6000);
    }
    void TearDown() override { Tolva_GUIMenu_System::Reset(); }
    // The parent is handed the raw pointer. A test that builds the same ID again on the fixture's
    // page first takes the object out of its container and then deletes it itself.
    template <class T>
    T& Add(Tolva_GUIMenu_Root& rxParent, unsigned int uID)
    {
        auto* pxObject = new T();
        pxObject->SetID(uID);
        rxParent.AddToThisContainer(pxObject);
        return *pxObject;
    }
    // Plays the part of the menu system for the page. Init goes to OnInit and every other type to
    // OnDeInit, so pass only the two notify types the tests use.
    void Send(unsigned int uType)
    {
        Notify xNotify;
        xNotify.uType = uType;
        xNotify.uTargetID = m_xPage.GetPageID();
        uType == Notify::kuInit ? m_xPage.OnInit(&xNotify) : m_xPage.OnDeInit(&xNotify);
    }
    // Updates the page until its objects have seen it open for fTime.
    void RunTo(float fTime)
    {
        // The loop goes by the page's own clock, not by a count of updates, and only moves
        // forward, so the steps of a case must ascend. The update after it lets the children see
        // the time reached: for 0.75 the loop ends at 0.75, and a group with a show delay of 1
        // must still be hidden after that last update. Quarter seconds add up exactly in binary,
        // and the 1e-4 only guards the comparison.
        while (m_xPage.GetTimeActive() < fTime - 1e-4f)
            m_xPage.Update(0.25f);
        m_xPage.Update(0.25f);
    }

    Tolva_GUIMenu_Menu_Page m_xPage;
};

TEST_F(GUIMenuGroupTest, ShowAndHideDelaysFollowThePagesOpenTime)
{
    struct Step
    {
        float fTime;
        bool bShown;
    };
    struct Case
    {
        float fShow, fHide;
        std::vector<Step> xSteps;
    };
    // A delay of 0 switches that side off: with no hide delay the first group is still shown at 5
    // and the third at 30. The show delay is met at exactly 1.0, while the hide delay of 2 is
    // checked a quarter on either side, at 1.75 and 2.25.
    Case const axCases[] = {
        {1.0f, 0.0f, {{0.0f, false}, {0.75f, false}, {1.0f, true}, {5.0f, true}}},
        {0.0f, 2.0f, {{0.0f, true}, {1.75f, true}, {2.25f, false}, {4.0f, false}}},
        {0.0f, 0.0f, {{0.0f, true}, {30.0f, true}}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fShow + 10.0f * rxCase.fHide);
        Group& rxGroup = Add<Group>(m_xPage, 0x61);
        Add<Element>(rxGroup, 0x62);
        rxGroup.m_fShowDelay = rxCase.fShow;
        rxGroup.m_fHideDelay = rxCase.fHide;
        // Opened twice: reopening shows it for its delays again.
        for (int iOpening = 0; iOpening < 2; ++iOpening)
        {
            // On the second pass the group in the hide case starts out hidden from the first one,
            // so its step at time 0 passes only if opening the page starts the delays anew.
            Send(Notify::kuInit);
            for (Step const& rxStep : rxCase.xSteps)
            {
                RunTo(rxStep.fTime);
                // The condition flag and the rendering flag have to move together. A group with
                // only the first one set would count as hidden and could still be drawn.
                EXPECT_EQ(!rxGroup.GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition), rxStep.bShown) << rxStep.fTime;
                EXPECT_EQ(!rxGroup.GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled), rxStep.bShown) << rxStep.fTime;
            }
            Send(Notify::kuDeInit);
            // Closing takes updates of its own, so the page is run until it reports closed;
            // otherwise the next init would arrive in the middle of closing.
            while (m_xPage.GetState() != Tolva_GUIMenu_Menu_Page::kuStateClosed)
                m_xPage.Update(0.25f);
        }
        // Detached before it is deleted, so the page keeps no pointer to freed memory and the next
        // case can use the IDs 0x61 and 0x62 again.
        m_xPage.RemoveFromThisContainer(&rxGroup);
        delete &rxGroup;
    }
}

TEST_F(GUIMenuGroupTest, DrawsItsChildrenAndIsNeverTheWidgetFound)
{
    Group& rxGroup = Add<Group>(m_xPage, 0x61);
    Element& rxElement = Add<Element>(rxGroup, 0x62);
    Group& rxInner = Add<Group>(rxGroup, 0x63);
    Element& rxInnerElement = Add<Element>(rxInner, 0x64);
    // The state passed in lacks the default bit 0x2, so an element drawn through a group logs 0x20
    // | 0x2 = 0x22.
    rxGroup.Render(0x20);
    // The element gets the default state added; the inner group the state
    // as it is (and adds the default state for its own element).
    EXPECT_EQ(rxElement.m_xFlags, std::vector<unsigned int>({0x22u}));
    EXPECT_EQ(rxInnerElement.m_xFlags, std::vector<unsigned int>({0x22u}));
    rxGroup.ChangeFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled, true);
    // The log is not cleared between the two renders, so a size that stays at 1 shows the second
    // one never reached the element.
    rxGroup.Render(0x20);
    EXPECT_EQ(rxElement.m_xFlags.size(), 1u);

    // The pointer finds a button inside, never the group.
    Button& rxButton = Add<Button>(rxGroup, 0x65);
    Element& rxFace = Add<Element>(rxButton, 0x66);
    // Only the face gets a screen rectangle, not the button itself, so the hit at (5, 5) has to
    // come through the button's child. The plain element covers that point too, and at (30, 30) it
    // is alone and must not be returned.
    rxFace.SetVirtualScreenRect(Rect(0.0f, 0.0f, 10.0f, 10.0f));
    rxElement.SetVirtualScreenRect(Rect(0.0f, 0.0f, 50.0f, 50.0f));
    // The rendering flag set for the draw check above is still on here, so this line has to stay
    // ahead of the one that clears it.
    EXPECT_EQ(rxGroup.FindSelectableWidgetAtPos(Tolva_Vector_2(5.0f, 5.0f)), nullptr); // rendering-disabled
    rxGroup.ChangeFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled, false);
    EXPECT_EQ(rxGroup.FindSelectableWidgetAtPos(Tolva_Vector_2(5.0f, 5.0f)), &rxButton);
    EXPECT_EQ(rxGroup.FindSelectableWidgetAtPos(Tolva_Vector_2(30.0f, 30.0f)), nullptr);
}

TEST_F(GUIMenuGroupTest, BestWidgetPrefersEnabledButtonsWithMoreExits)
{
    struct Candidate
    {
        bool bEnabled;
        unsigned int uExits;
    };
    struct Case
    {
        char const* szWhat;
        std::vector<Candidate> xButtons;
        int iBest; // index, -1: none
    };
    // Being enabled comes before the exit count: in the first case the disabled button has 3 exits
    // and still loses to the enabled one with 2. Among enabled buttons a later one must have
    // strictly more exits to win, so the tie keeps index 0.
    Case const axCases[] = {
        {"a disabled and an enabled button", {{false, 3}, {true, 2}}, 1},
        {"two and three exits", {{true, 2}, {true, 3}}, 1},
        {"equal counts keep the first", {{true, 2}, {true, 2}}, 0},
        {"nothing enabled", {{false, 2}}, -1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Group& rxGroup = Add<Group>(m_xPage, 0x61);
        Add<Group>(rxGroup, 0x69); // not a button, not searched: offered only when nothing else is
        std::vector<Button*> xButtons;
        for (Candidate const& rxCandidate : rxCase.xButtons)
        {
            // The button joins xButtons only at the end of the pass, so size() is its index for
            // both IDs: the second button gets 0x71 and its element 0x81.
            Button& rxButton = Add<Button>(rxGroup, 0x70 + static_cast<unsigned int>(xButtons.size()));
            Add<Element>(rxButton, 0x80 + static_cast<unsigned int>(xButtons.size()));
            rxButton.m_bEnabled = rxCandidate.bEnabled;
            // Exits are filled from index 0 upwards and share one target ID, so candidates differ
            // in the number of exits and not in where they lead.
            for (unsigned int u = 0; u < rxCandidate.uExits; ++u)
                rxButton.SetNavExitID(u, 0x99);
            xButtons.push_back(&rxButton);
        }
        Tolva_GUIMenu_Root* pxExpected = rxCase.iBest < 0 ? nullptr : xButtons[static_cast<size_t>(rxCase.iBest)];
        EXPECT_EQ(rxGroup.FindBestWidget(), pxExpected);
        // The page's choice takes the group's own.
        EXPECT_EQ(m_xPage.FindBestWidget(false), pxExpected);
        m_xPage.RemoveFromThisContainer(&rxGroup);
        delete &rxGroup;
    }
    // A group hidden by its conditions offers nothing.
    Group& rxHidden = Add<Group>(m_xPage, 0x61);
    Button& rxButton = Add<Button>(rxHidden, 0x70);
    Add<Element>(rxButton, 0x80);
    // Checked before the group is hidden, so that the null afterwards can only come from the
    // condition flag.
    EXPECT_EQ(rxHidden.FindBestWidget(), &rxButton);
    rxHidden.SetHiddenByConditionVar(true);
    EXPECT_EQ(rxHidden.FindBestWidget(), nullptr);
}

TEST_F(GUIMenuGroupTest, RecordsByVersionAndCopies)
{
    // These values are the same literals the loop below writes by hand; change one and the other
    // has to follow, or the byte comparison for version 3 fails.
    Group xGroup;
    xGroup.m_uGroupValue = 7;
    xGroup.m_bTemplate = true;
    xGroup.m_fShowDelay = 1.5f;
    xGroup.m_fHideDelay = 2.5f;
    // Switched on so that the base part of the record says enabled; reading must still leave the
    // group disabled.
    xGroup.m_bEnabled = true;
    xGroup.AddToThisContainer(new Group());
    Bytes const xNewest = Written([&](Tolva_Chunk_Stream& rxOut) { xGroup.WriteChildRecord(rxOut); });
    // Runs one past the newest version, 3, so that a record from a newer writer is shown to be
    // refused.
    for (unsigned int v = 0; v <= 4; ++v)
    {
        SCOPED_TRACE(v);
        // Version v: the fields it has, then the children.
        Bytes xBytes = Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Group::kuType;
            // The qualified call bypasses virtual dispatch and writes the base widget's part
            // alone; the group's own fields are then added by version.
            xGroup.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            if (v >= 1)
                rxOut << 7u;
            if (v >= 2)
                rxOut << true;
            if (v >= 3)
                rxOut << 1.5f << 2.5f;
            rxOut << 1u;
            Group().WriteChildRecord(rxOut);
        });
        // Ties the layout written by hand to what the group writes itself, so a field added or
        // moved in the writer shows up here.
        if (v == 3)
            EXPECT_EQ(xBytes, xNewest);
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        bool const bRead = Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent);
        ASSERT_EQ(bRead, v <= 3);
        if (!bRead)
            continue;
        auto const& rxRead = *dynamic_cast<Group const*>(xParent.GetContainerItem(0));
        EXPECT_FALSE(rxRead.m_bEnabled); // whatever the record says
        // Fields a version does not have keep their defaults: 0, false and no delay.
        EXPECT_EQ(rxRead.m_uGroupValue, v >= 1 ? 7u : 0u);
        EXPECT_EQ(rxRead.m_bTemplate, v >= 2);
        EXPECT_EQ(rxRead.m_fShowDelay, v >= 3 ? 1.5f : 0.0f);
        EXPECT_EQ(rxRead.GetNumContainerItems(), 1u);
        // Stopping short of the end or running past it would put the next record in a list out of
        // step.
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
    }
    // Copies take the delays, not the value, the template flag or the hide time.
    Group xCopy;
    // Set only now, after the records, so that a non-zero hide time is there for the copy to leave
    // behind.
    xGroup.m_fHideTime = 3.0f;
    xCopy.Copy(&xGroup);
    EXPECT_EQ(xCopy.m_fShowDelay, 1.5f);
    EXPECT_EQ(xCopy.m_fHideDelay, 2.5f);
    EXPECT_EQ(xCopy.m_uGroupValue, 0u);
    EXPECT_FALSE(xCopy.m_bTemplate);
    EXPECT_EQ(xCopy.m_fHideTime, 0.0f);
    Group xSpecial;
    // Mode 4 leaves the delay at 0 and mode 5 then takes it. The order matters, as both go into
    // the same object.
    xSpecial.CopySpecial(&xGroup, 4);
    EXPECT_EQ(xSpecial.m_fShowDelay, 0.0f);
    xSpecial.CopySpecial(&xGroup, 5);
    EXPECT_EQ(xSpecial.m_fShowDelay, 1.5f);
}
// The child count is read whole and checked against the bytes left: a count
// cut short or one the record cannot hold is refused with a console line.
TEST_F(GUIMenuGroupTest, AChildCountCutShortOrPastTheBytesIsRefused)
{
    // The fixture does not start the console. This test needs it to find the refusal line, and
    // shuts it down itself once the line has been looked up.
    Tolva_CommandConsole::EarlyInitialise();
    Group xGroup;
    // Writes a newest record up to, but not including, the child count, so both bad records differ
    // from a good one only from that point on.
    auto const Head = [&](Tolva_Chunk_Stream& rxOut) {
        rxOut << Group::kuNewestVersion << Group::kuType;
        xGroup.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
        rxOut << 7u << true << 1.5f << 2.5f;
    };
    Bytes xCut = Written(Head);
    // Two bytes where a four-byte count belongs.
    xCut.push_back(1);
    xCut.push_back(0);
    Bytes const xPast = Written([&](Tolva_Chunk_Stream& rxOut) {
        Head(rxOut);
        // Claims 5000 children while the bytes of a single one follow.
        rxOut << 5000u;
        Group().WriteChildRecord(rxOut);
    });
    for (Bytes const& rxBytes : {xCut, xPast})
    {
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        Tolva_RecordReader xReader(xIn);
        EXPECT_FALSE(Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent));
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("the child count cannot be right"));
    Tolva_CommandConsole::Shutdown();
}
} // namespace tolva_guimenu_group_test
