// The menu object base: layout under a parent's resize, ids, containers,
// hiding, population and conditional triggers; the factory; the menu sound
// voices.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolva_guimenu_root_test
{
using Rect = Tolva_Bounding_Rectangle;

// Takes the place of the sound system while a test runs. It hands out handles from 1 upwards and
// remembers the hash of each play in order, so tests can check both what was played and which
// sounds still run.
struct SoundRecorder final : Tolva_Sound_Event_System::Placeholder
{
    // The hash is noted before the handle is looked at, so a play without a handle is recorded
    // too, but there is then nothing to stop or ask about.
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        m_xPlayed.push_back(pxEvent->GetHash());
        if (piHandle)
        {
            *piHandle = m_iNext;
            m_xPlaying[m_iNext++] = true;
        }
    }
    // Indexing the map adds a missing handle as false, so a handle that was not given out counts
    // as not playing.
    bool IsPlaying(int iHandle) override { return m_xPlaying[iHandle]; }
    void Release(int) override {}
    // Marks the sound as ended but leaves the list of plays alone, as that list is a history.
    void Stop(int iHandle, float, bool) override { m_xPlaying[iHandle] = false; }

    std::vector<unsigned int> m_xPlayed;
    std::map<int, bool> m_xPlaying;
    int m_iNext = 1;
};

// The answer to every condition while the fakes are installed, whatever the condition holds. SetUp
// puts it back to true.
bool g_bConditionHolds = true;
std::vector<std::string> g_xExecuted;
// Noted during a command, because the population object is set only while the command runs.
Tolva_GUIMenu_Root* g_pxPopulationObjectSeen = nullptr;
std::vector<bool> g_xPrinted; // true: a text, false: none

// An object with a static population callback. The callback has no object to write to, so it notes
// in a global whether it was given a text or null.
struct PopulatedText : Tolva_GUIMenu_Root
{
    PopulatedText() : Tolva_GUIMenu_Root(1002) {}
    PopulationCallback GetStaticPopulationCallback() const override
    {
        return [](char const* szText) { g_xPrinted.push_back(szText != nullptr); };
    }
};

// Records the id changes that its children report to it, as pairs of old and new id.
struct IdWatcher : Tolva_GUIMenu_Root
{
    void ChildIDChanged(unsigned int uOld, unsigned int uNew) override { m_xChanges.push_back({uOld, uNew}); }
    std::vector<std::pair<unsigned int, unsigned int>> m_xChanges;
};

Tolva_GUIMenu_Root* MakeButton() { return new Tolva_GUIMenu_Root(2001); }
Tolva_GUIMenu_Root* MakeSlider() { return new Tolva_GUIMenu_Root(2003); }
Tolva_GUIMenu_Root* MakeImage() { return new Tolva_GUIMenu_Root(1001); }
// Registered so that the factory test can show that an allocator alone does not make type 2012
// available.
Tolva_GUIMenu_Root* MakeCarousel() { return new Tolva_GUIMenu_Root(2012); }

// Gives each test a reset menu system, a recording sound system and fake conditions and commands.
// The menu state is static, so whatever a test changes beyond what SetUp and TearDown cover has to
// be put back by the test itself.
class GUIMenuRootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_GUIMenu_System::ClearLocalVariables();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xSound;
        Tolva_GUIMenu_Binding_Neighbours xFakes;
        xFakes.pfnIsConditionMet = [](Tolva_GUIMenu_ConditionVarManager const&) { return g_bConditionHolds; };
        xFakes.pfnExecute = [](Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const* szArgument, Tolva_GUIMenu_OutputCallback) {
            // A null argument becomes an empty text but the space stays, so a command without an
            // argument is recorded with a space at its end.
            g_xExecuted.push_back(rxCommand.m_xName + " " + (szArgument ? szArgument : ""));
            g_pxPopulationObjectSeen = Tolva_GUIMenu_Root::GetPopulationObject();
            // Reports each command as failed and does not touch the output callback, so population
            // takes the path without a text.
            return false;
        };
        Tolva_GUIMenu_Binding_Neighbours::Install(xFakes);
        g_bConditionHolds = true;
        g_xExecuted.clear();
        g_xPrinted.clear();
        for (unsigned int u = 0; u < 2; ++u)
        {
            bool bExists = false;
            // Index 0 is the event ending in "_a" and index 1 the one ending in "_b". Tests
            // compare these hashes with the recorder's list.
            m_auSounds[u] = Tolva_Sound_Event_Storage::CreateEvent(u ? "menu_root_test_b" : "menu_root_test_a", bExists, 0)->GetHash();
        }
    }
    void TearDown() override
    {
        // The system is reset while the recorder and the fakes are still in place. The placeholder
        // pointer must be cleared after that, as the recorder is a member of the fixture and is
        // destroyed with it.
        Tolva_GUIMenu_System::Reset();
        Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        // The types that the factory test registers. A test that sets an allocator for another
        // type has to add it here or remove it itself.
        for (unsigned int uType : {1001u, 2001u, 2003u, 2012u})
            Tolva_GUIMenu_Root::Test_SetAllocator(uType, nullptr);
    }
    // A parent of 100 x 100 holding one child with these bounds.
    static Tolva_GUIMenu_Root* Child(Tolva_GUIMenu_Root& rxParent, Rect const& rxBounds)
    {
        // Overwrites the parent's bounds on every call, so a test that wants others must set them
        // afterwards.
        rxParent.SetUnscaledLocalBounds(Rect(0, 0, 100, 100));
        auto* pxChild = new Tolva_GUIMenu_Root(1001);
        pxChild->SetUnscaledLocalBounds(rxBounds);
        rxParent.AddToThisContainer(pxChild);
        return pxChild;
    }
    // Creates the collection if needed and returns a reference into it. Finish with the reference
    // before adding another trigger to the same object, as growing the collection may move its
    // elements.
    static Tolva_GUIMenu_Trigger& AddTrigger(Tolva_GUIMenu_Root& rxObject, unsigned int uEvent, unsigned int uActions)
    {
        Tolva_GUIMenu_Trigger_Collection& rxTriggers = rxObject.CreateTriggers();
        rxTriggers.m_axTriggers.emplace_back();
        rxTriggers.m_axTriggers.back().SetEvent(uEvent);
        rxTriggers.m_axTriggers.back().m_uActions = uActions;
        return rxTriggers.m_axTriggers.back();
    }

    SoundRecorder m_xSound;
    unsigned int m_auSounds[2] = {};
};

TEST_F(GUIMenuRootTest, AnchoringPlacesAChildUnderADoubledParent)
{
    struct Case
    {
        unsigned int uH, uV;
        Rect xExpected;
    };
    // The child (10, 10)-(20, 20) keeps its size (no scaling flags).
    Case const axCases[] = {
        {0, 0, Rect(10, 10, 20, 20)},     // stays at the top-left edge
        {2, 2, Rect(110, 110, 120, 120)}, // keeps its distance from the far corner
        {3, 3, Rect(20, 20, 30, 30)},     // position scales with the parent
        {1, 1, Rect(60, 60, 70, 70)},     // keeps its place from the centre
    };
    // The parent goes from 100 to 200. In mode 2 the far edge at 20 is 80 from the corner, so it
    // lands at 200 - 80 = 120. In mode 3 the place 10 of 100 becomes 20 of 200. In mode 1 the near
    // edge is 40 before the centre at 50, so it lands at 100 - 40 = 60.
    for (Case const& rxCase : axCases)
    {
        Tolva_GUIMenu_Root xParent;
        Tolva_GUIMenu_Root* pxChild = Child(xParent, Rect(10, 10, 20, 20));
        pxChild->SetAnchoring(rxCase.uH, rxCase.uV);
        pxChild->SetScalingFlags(0);
        xParent.Resize(Rect(0, 0, 200, 200));
        EXPECT_EQ(pxChild->GetScaledWorldBounds(), rxCase.xExpected) << rxCase.uH;
    }
}

TEST_F(GUIMenuRootTest, ScalingFlagsSizeAChildUnderAParentStretchedTwoByOne)
{
    struct Case
    {
        unsigned char ucFlags;
        float fWidth, fHeight;
    };
    Case const axCases[] = {{0x10, 10, 10}, {0x20, 20, 20}, {0x01 | 0x08, 20, 10}, {0x02 | 0x04, 10, 20}, {0x00, 10, 10}};
    // The parent's ratios are 200 / 100 = 2 across and 100 / 100 = 1 down. Flag 0x20 puts the 2 on
    // both sides, 0x01 with 0x08 gives each side the ratio of its own axis, and 0x02 with 0x04
    // crosses them, so the width stays 10 and the height becomes 20.
    for (Case const& rxCase : axCases)
    {
        Tolva_GUIMenu_Root xParent;
        Tolva_GUIMenu_Root* pxChild = Child(xParent, Rect(0, 0, 10, 10));
        // Pins the child to the parent's corner at (5, 5), so the expected rectangles differ in
        // size alone.
        pxChild->SetAnchoring(0, 0);
        pxChild->SetScalingFlags(rxCase.ucFlags);
        xParent.Resize(Rect(5, 5, 205, 105));
        EXPECT_EQ(pxChild->GetScaledWorldBounds(), Rect(5, 5, 5 + rxCase.fWidth, 5 + rxCase.fHeight)) << int(rxCase.ucFlags);
    }
}

TEST_F(GUIMenuRootTest, ResizeFollowsTheVirtualResolutionAndTranslateIgnoresTinyMoves)
{
    Tolva_Viewport::Test_SetSize(1280, 1080);
    Tolva_GUIMenu_System::SetVirtualResolution(640.0f, 360.0f);
    Tolva_GUIMenu_Root xParent;
    Tolva_GUIMenu_Root* pxChild = Child(xParent, Rect(10, 10, 20, 20));
    // The parent keeps its own size, so the change in the child comes from the viewport alone:
    // 1280 / 640 = 2 across and 1080 / 360 = 3 down.
    xParent.Resize(Rect(0, 0, 100, 100));
    EXPECT_EQ(pxChild->GetScaledWorldBounds(), Rect(20, 30, 40, 60)); // (2, 3) screen pixels per unit
    Rect const xBefore = pxChild->GetScaledWorldBounds();
    // A move of 0.005 on both axes is dropped. The next one has a zero part too, but its other
    // axis is large enough for the move to count.
    xParent.Translate(Tolva_Vector_2(0.005f, 0.005f));
    EXPECT_EQ(pxChild->GetScaledWorldBounds(), xBefore);
    xParent.Translate(Tolva_Vector_2(1.0f, 0.0f));
    EXPECT_EQ(pxChild->GetScaledWorldBounds().x0, xBefore.x0 + 1.0f);
    // The viewport size is static and would change the layout in later tests.
    Tolva_Viewport::Test_Reset();
}

TEST_F(GUIMenuRootTest, IdsAreNeverZeroNeverTakenAndTheParentIsTold)
{
    IdWatcher xParent;
    auto* pxChild = new Tolva_GUIMenu_Root(1001);
    xParent.AddToThisContainer(pxChild);
    // The first draw names a loaded page: the next one is taken.
    Tolva_Random::s_xSharedGenerator.Seed(0x1234, 0x5678);
    // A second generator with the same seeds foretells what the shared one will draw. The two
    // initialisers run from left to right, so uTaken is the first draw and uFree the second.
    // Halving before adding 1 keeps an id from wrapping round to 0.
    Tolva_RandomGenerator xCopy(0x1234, 0x5678);
    unsigned int const uTaken = (xCopy.Step() >> 1) + 1, uFree = (xCopy.Step() >> 1) + 1;
    // Made after seeding, so creating a page must not draw from the shared generator, or the
    // foretold ids would no longer match.
    Tolva_GUIMenu_Menu_Page* pxPage = Tolva_GUIMenu_System::CreateMenuPage("Taken", Rect());
    ASSERT_TRUE(pxPage);
    pxPage->SetID(uTaken);
    pxChild->GenerateHashID();
    EXPECT_EQ(pxChild->GetID(), uFree);
    EXPECT_NE(pxChild->GetID(), 0u);
    pxChild->GenerateHashID(); // an id is kept
    EXPECT_EQ(pxChild->GetID(), uFree);
    // One entry after two calls: the second call kept the id and so had nothing to tell the
    // parent.
    ASSERT_EQ(xParent.m_xChanges.size(), 1u);
    EXPECT_EQ(xParent.m_xChanges[0], std::make_pair(0u, uFree));
}

TEST_F(GUIMenuRootTest, ContainersGrowByFive)
{
    Tolva_GUIMenu_Root xParent;
    std::vector<unsigned int> xCapacities;
    for (unsigned int u = 0; u < 6; ++u)
    {
        xParent.AddToThisContainer(new Tolva_GUIMenu_Root(1001));
        xCapacities.push_back(xParent.GetContainerCapacity());
    }
    // Room for five is made at the first child and five more are added when the sixth arrives.
    EXPECT_EQ(xCapacities, (std::vector<unsigned int>{5, 5, 5, 5, 5, 10}));
    Tolva_GUIMenu_Root* pxSecond = xParent.GetContainerItem(1);
    EXPECT_TRUE(xParent.RemoveFromThisContainer(pxSecond));
    // Removing the same object again must be refused. It is deleted only afterwards, as the
    // container no longer holds it.
    EXPECT_FALSE(xParent.RemoveFromThisContainer(pxSecond));
    delete pxSecond;
    EXPECT_EQ(xParent.GetNumContainerItems(), 5u);
}

TEST_F(GUIMenuRootTest, HidingWaitsForTheHideAnimationAndShowingPlaysTheShownEvent)
{
    // Without a hide animation the object goes at once; the hidden event's
    // sound plays either way.
    Tolva_GUIMenu_Root xPlain(1001);
    // Event 21 is the hidden event, and action bit 6 plays the trigger's sounds.
    AddTrigger(xPlain, 21, 1u << 6).m_auSoundHashes[0] = m_auSounds[0];
    xPlain.SetRenderingDisabledFlag(true, false);
    EXPECT_TRUE(xPlain.GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled);
    EXPECT_EQ(m_xSound.m_xPlayed, (std::vector<unsigned int>{m_auSounds[0]}));

    // A 0.4 s sequence with a 0.1 s start delay that plays on "Hidden".
    auto pxSequence = std::make_unique<Tolva_GUIMenu_Animator_Sequence>(Tolva_GetHashID("HideFade"));
    pxSequence->m_fLength = 0.4f;
    pxSequence->m_xTriggers.m_axTriggers.emplace_back();
    pxSequence->m_xTriggers.m_axTriggers.back().SetEvent(21);
    pxSequence->m_xTriggers.m_axTriggers.back().m_uActions = 1u << 0;
    Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::move(pxSequence));
    Tolva_GUIMenu_Animator xAnimator;
    xAnimator.m_uSequenceHash = Tolva_GetHashID("HideFade");
    xAnimator.m_fStartDelay = 0.1f;
    Tolva_GUIMenu_Root xAnimated(1001);
    ASSERT_TRUE(xAnimated.AddAnimator(xAnimator));
    // A second animator for the same sequence is refused.
    EXPECT_FALSE(xAnimated.AddAnimator(xAnimator));
    AddTrigger(xAnimated, 22, 1u << 6).m_auSoundHashes[0] = m_auSounds[1];
    xAnimated.SetRenderingDisabledFlag(true, false);
    // The start delay counts as well as the length: 0.1 + 0.4 = 0.5. The first step of 0.25 leaves
    // the object visible and the second one uses up the timer.
    EXPECT_FLOAT_EQ(xAnimated.GetHideTimer(), 0.5f);
    xAnimated.Update(0.25f);
    EXPECT_FALSE(xAnimated.GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled);
    xAnimated.Update(0.25f);
    EXPECT_TRUE(xAnimated.GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled);
    xAnimated.SetRenderingDisabledFlag(false, false);
    EXPECT_FALSE(xAnimated.GetFlags() & Tolva_GUIMenu_Root::kuFlagRenderingDisabled);
    EXPECT_EQ(m_xSound.m_xPlayed.back(), m_auSounds[1]);
    // The sequences live in static storage and would be found by later tests.
    Tolva_GUIMenu_Animator_Storage::Reset();
}

TEST_F(GUIMenuRootTest, DisplayConditionsHideAndUpdateStopsAtHiddenObjects)
{
    Tolva_GUIMenu_Root xParent(2006);
    auto* pxChild = new PopulatedText;
    pxChild->AllocateFunctions().xPopulation.SetName("Child.Fill");
    xParent.AddToThisContainer(pxChild);
    // One condition is enough to make the list non-empty. What it says does not matter, as the
    // fake answers for it.
    xParent.GetDisplayConditions().m_axConditions.emplace_back();
    g_bConditionHolds = false;
    xParent.Update(0.1f);
    // The condition is tested before the children are updated, so the child is already skipped in
    // the update that hides the parent.
    EXPECT_EQ(xParent.GetFlags() & Tolva_GUIMenu_Root::kuFlagHidden, Tolva_GUIMenu_Root::kuFlagHidden);
    EXPECT_TRUE(g_xExecuted.empty()); // the child was not updated
    g_bConditionHolds = true;
    xParent.Update(0.1f);
    EXPECT_EQ(xParent.GetFlags() & Tolva_GUIMenu_Root::kuFlagHidden, 0u);
    // The index is 0 unless set, and it is passed as the argument.
    EXPECT_EQ(g_xExecuted, (std::vector<std::string>{"Child.Fill 0"}));
}

TEST_F(GUIMenuRootTest, PopulationRunsWithTheIndexOnTheObject)
{
    PopulatedText xText;
    Tolva_GUIMenu_Root::Functions& rxFunctions = xText.AllocateFunctions();
    rxFunctions.xPopulation.SetName("Menu.Fill");
    // Larger than a signed 32-bit integer can hold. Printed as signed it would come out as
    // -294967296.
    rxFunctions.uPopulationIndex = 4000000000u;
    xText.Update(0.1f);
    EXPECT_EQ(g_xExecuted, (std::vector<std::string>{"Menu.Fill 4000000000"}));
    EXPECT_EQ(g_pxPopulationObjectSeen, &xText);
    // Must be cleared once the command is done, or later callers would see an object that may be
    // gone.
    EXPECT_EQ(Tolva_GUIMenu_Root::GetPopulationObject(), nullptr);
    EXPECT_EQ(g_xPrinted, (std::vector<bool>{false})); // a failed command prints nothing once
    // An argument of its own takes the place of the index.
    rxFunctions.xPopulation.m_xArgument = "own";
    xText.Update(0.1f);
    EXPECT_EQ(g_xExecuted.back(), "Menu.Fill own");
}

TEST_F(GUIMenuRootTest, ConditionTriggersFireOnceEachTimeTheyBecomeTrue)
{
    Tolva_GUIMenu_Root xObject(1001);
    Tolva_GUIMenu_Trigger& rxTrigger = AddTrigger(xObject, 26, (1u << 6) | (1u << 12));
    // The sound is in the third slot and the first two are not set, so a sound must be found
    // wherever it sits.
    rxTrigger.m_auSoundHashes[2] = m_auSounds[0];
    rxTrigger.m_xCommand.SetName("Menu.Said");
    rxTrigger.m_xConditions.m_axConditions.emplace_back();
    // Fires at the first and the fourth step. The second still holds, so it must not fire again,
    // and the false one between them arms the trigger anew. That makes two sounds and two
    // commands.
    for (bool bHolds : {true, true, false, true})
    {
        g_bConditionHolds = bHolds;
        xObject.Update(0.1f);
    }
    EXPECT_EQ(m_xSound.m_xPlayed.size(), 2u);
    EXPECT_EQ(g_xExecuted, (std::vector<std::string>{"Menu.Said ", "Menu.Said "}));
}

TEST_F(GUIMenuRootTest, ThirtyVoicesAndVoicesForgetADestroyedOwner)
{
    Tolva_GUIMenu_Audio::SetAudioType(3, m_auSounds[0]);
    auto pxOwner = std::make_unique<Tolva_GUIMenu_Root>(2001);
    // One play more than there are voices. The last one must be dropped without taking a voice
    // from another sound.
    for (unsigned int u = 0; u < 31; ++u)
        Tolva_GUIMenu_Audio::Play(3, pxOwner.get());
    EXPECT_EQ(m_xSound.m_xPlayed.size(), 30u);
    Tolva_GUIMenu_Audio::Play(12, pxOwner.get());
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(12), 0u);
    // A voice whose sound ended is free again after the menu step.
    m_xSound.m_xPlaying[1] = false;
    // The first play got handle 1 and entry 0. The update sees that the handle no longer plays and
    // marks the entry free with -1.
    Tolva_GUIMenu_System::Update(false);
    EXPECT_EQ(Tolva_GUIMenu_System::GetSoundEntry(0).iHandle, -1);
    // The entries hold plain pointers to the owner, so destroying it must clear them in every
    // entry or they would be left dangling.
    pxOwner.reset();
    for (unsigned int u = 0; u < Tolva_GUIMenu_System::kuNumSoundEntries; ++u)
        EXPECT_EQ(Tolva_GUIMenu_System::GetSoundEntry(u).pxOwner, nullptr);

    // A muted object plays no menu sound, but its triggers still play theirs.
    Tolva_GUIMenu_System::ResetSoundEntries();
    m_xSound.m_xPlayed.clear();
    Tolva_GUIMenu_Root xMuted(2001);
    xMuted.SetMuted(true);
    Tolva_GUIMenu_Audio::Play(3, &xMuted);
    AddTrigger(xMuted, 3, 1u << 6).m_auSoundHashes[0] = m_auSounds[1];
    xMuted.ProcessTriggerEvent(3, false);
    EXPECT_EQ(m_xSound.m_xPlayed, (std::vector<unsigned int>{m_auSounds[1]}));
    // Action 15 stops that hash, action 8 every sound of the owner.
    AddTrigger(xMuted, 4, 1u << 15).m_uStopSoundHash = m_auSounds[1];
    xMuted.ProcessTriggerEvent(4, false);
    EXPECT_EQ(Tolva_GUIMenu_System::GetSoundEntry(0).iHandle, -1);
    // SetAudioType changed static state at the start of the test, so the audio types are set up
    // again.
    Tolva_GUIMenu_Audio::Initialise();
}

TEST_F(GUIMenuRootTest, FactoryNamesCountersAndCopies)
{
    EXPECT_EQ(Tolva_GUIMenu_System::Create(2012, Rect(), false), nullptr); // no carousel class yet
    Tolva_GUIMenu_Root::Test_SetAllocator(2001, &MakeButton);
    Tolva_GUIMenu_Root::Test_SetAllocator(2003, &MakeSlider);
    Tolva_GUIMenu_Root::Test_SetAllocator(1001, &MakeImage);
    Tolva_GUIMenu_Root::Test_SetAllocator(2012, &MakeCarousel);
    // Still null with an allocator in place, so type 2012 is refused for another reason than a
    // missing class.
    EXPECT_EQ(Tolva_GUIMenu_System::Create(2012, Rect(), false), nullptr);
    std::unique_ptr<Tolva_GUIMenu_Root> pxButton(Tolva_GUIMenu_System::Create(2001, Rect(1, 2, 3, 4), false));
    std::unique_ptr<Tolva_GUIMenu_Root> pxSlider(Tolva_GUIMenu_System::Create(2003, Rect(), false));
    std::unique_ptr<Tolva_GUIMenu_Root> pxImage(Tolva_GUIMenu_System::Create(1001, Rect(), false));
    ASSERT_TRUE(pxButton && pxSlider && pxImage);
    EXPECT_EQ(pxButton->GetNameHash(), Tolva_GetHashID("Widget_Button_0000"));
    EXPECT_EQ(pxButton->GetUnscaledLocalBounds(), Rect(1, 2, 3, 4));
    // Widgets share one counter, so the slider follows the button with 0001, while the image
    // starts the element counter at 0000. The refused calls for 2012 used up no number.
    EXPECT_EQ(pxSlider->GetNameHash(), Tolva_GetHashID("Widget_Slider_0001"));
    EXPECT_EQ(pxImage->GetNameHash(), Tolva_GetHashID("Element_Image_0000"));
    EXPECT_TRUE(pxImage->GetFlags() & 0x400000u);
    // Unlike the objects above, the page is found again through the system at index 0, so it is
    // not put in a unique_ptr here.
    Tolva_GUIMenu_Root* pxPage = Tolva_GUIMenu_System::Create(1, Rect(), true);
    ASSERT_TRUE(pxPage);
    EXPECT_EQ(Tolva_GUIMenu_System::FindExistingMenuPage(Tolva_GetHashID("MenuPage_0000")), 0);
    EXPECT_STREQ(Tolva_GUIMenu_System::GetTypeNameWord(3500), "Project");

    // A copy under a parent that holds the source's name takes "_<count>".
    Tolva_GUIMenu_Root* pxItem = Tolva_GUIMenu_System::Create(2001, Rect(), false);
    pxItem->SetName("Item");
    pxItem->SetColour(1, 0, 0, 1);
    pxItem->AddToThisContainer(Tolva_GUIMenu_System::Create(1001, Rect(), false));
    pxPage->AddToThisContainer(pxItem);
    Tolva_GUIMenu_Root* pxCopy = Tolva_GUIMenu_System::CreateCopy(pxPage, pxItem, nullptr);
    ASSERT_TRUE(pxCopy);
    EXPECT_EQ(pxCopy->GetNameHash(), Tolva_GetHashID("Item_1"));
    EXPECT_EQ(pxCopy->GetParent(), pxPage);
    EXPECT_NE(pxCopy->GetID(), 0u);
    EXPECT_EQ(pxCopy->GetColour()[1], 0.0f);
    // The copy takes the item's children along, not just its own values.
    EXPECT_EQ(pxCopy->GetNumContainerItems(), 1u);
    // The suffix keeps the two names apart, so a search for the old name still finds the source.
    EXPECT_EQ(pxPage->FindContainerItemByLocalNameHash(Tolva_GetHashID("Item"), true), pxItem);
    // Without a parent there is no name to clash with, so the name stays as it is, and the test
    // has to delete the copy.
    std::unique_ptr<Tolva_GUIMenu_Root> pxLoose(Tolva_GUIMenu_System::CreateCopy(nullptr, pxItem, nullptr));
    EXPECT_EQ(pxLoose->GetNameHash(), Tolva_GetHashID("Item"));
}

TEST_F(GUIMenuRootTest, TreeWalksFixBoundsFindScalingPageTurnContentAndReorder)
{
    // An old page's bounds grow to hold a child that sticks out to the
    // left; the child moves back by as much.
    Tolva_GUIMenu_Root xParent(2006);
    Tolva_GUIMenu_Root* pxChild = Child(xParent, Rect(-10, 5, 120, 20));
    xParent.SetUnscaledLocalBounds(Rect(0, 0, 100, 100));
    // The child reaches from -10 to 120 across, so both sides of the parent grow. Its 5 to 20 down
    // fits already, so 0 and 100 stay.
    xParent.FixupBoundsFromChildren();
    EXPECT_EQ(xParent.GetUnscaledLocalBounds(), Rect(-10, 0, 120, 100));
    // The child's place is relative to the parent's corner. That corner moved by -10, so adding 10
    // to both x values keeps the child where it was.
    EXPECT_EQ(pxChild->GetUnscaledLocalBounds(), Rect(0, 5, 130, 20));
    // Only an element with scaling flags counts as being scaled.
    pxChild->SetScalingFlags(0);
    EXPECT_FALSE(xParent.IsChildObjectBeingScaled());
    pxChild->SetScalingFlags(0x20);
    EXPECT_TRUE(xParent.IsChildObjectBeingScaled());

    auto* pxOther = new Tolva_GUIMenu_Root(1001);
    xParent.AddToThisContainer(pxOther);
    EXPECT_TRUE(xParent.MoveItemToIndex(pxOther, 0));
    EXPECT_EQ(xParent.GetContainerItem(0), pxOther);
    // An object that is not in the container cannot be moved.
    EXPECT_FALSE(xParent.MoveItemToIndex(&xParent, 0));

    // No page-turn element: the limits stay and no point is page-turn content.
    float fMin = 1e9f, fMax = -1e9f;
    pxChild->SetVirtualScreenRect(Rect(40, 0, 80, 10));
    xParent.GetPageTurnLimitsRecursive(fMin, fMax);
    EXPECT_EQ(fMin, 1e9f);
    // The point lies inside the child's rectangle, so the answer is false because of what the
    // child is and not because of where it is.
    EXPECT_FALSE(xParent.PageTurnElementExistsAtPos(Tolva_Vector_2(50, 5)));

    // The two packings differ in where the alpha sits. In RGBA the bytes are FF, 80, 00, 40 from
    // the top, so green is 128 and alpha 64. In ARGB the same colour has the 40 at the top.
    xParent.SetColourFromRGBA(0xFF800040u);
    EXPECT_FLOAT_EQ(xParent.GetColour()[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(xParent.GetColour()[3], 64.0f / 255.0f);
    xParent.SetColourFromARGB(0x40FF8000u);
    EXPECT_FLOAT_EQ(xParent.GetColour()[0], 1.0f);
    EXPECT_FLOAT_EQ(xParent.GetColour()[3], 64.0f / 255.0f);
}

TEST_F(GUIMenuRootTest, DurationsCopiesByGroupAndInitialiseEvent)
{
    // A 1 s closing sequence (state flags 4) on a child at speed 2, and a
    // looping one that never counts.
    auto pxClose = std::make_unique<Tolva_GUIMenu_Animator_Sequence>(Tolva_GetHashID("Close"));
    pxClose->m_fLength = 1.0f;
    pxClose->m_uStateFlags = 4;
    pxClose->m_xTriggers.m_axTriggers.emplace_back();
    pxClose->m_xTriggers.m_axTriggers.back().SetEvent(18);
    pxClose->m_xTriggers.m_axTriggers.back().m_uActions = 1u << 1;
    auto pxLoop = std::make_unique<Tolva_GUIMenu_Animator_Sequence>(Tolva_GetHashID("Loop"));
    pxLoop->m_fLength = 9.0f;
    pxLoop->m_uStateFlags = 4;
    // Marks the sequence as looping. Were it counted, its 9 s at speed 2 would give 4.5 and hide
    // the 0.5 of the other one.
    pxLoop->m_uFlags = 0x01;
    Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::move(pxClose));
    Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::move(pxLoop));
    Tolva_GUIMenu_Root xParent(2006);
    Tolva_GUIMenu_Root* pxChild = Child(xParent, Rect(0, 0, 10, 10));
    Tolva_GUIMenu_Animator xAnimator;
    xAnimator.m_uSequenceHash = Tolva_GetHashID("Close");
    xAnimator.m_fSpeed = 2.0f;
    pxChild->AddAnimator(xAnimator);
    // Only the sequence changes, so the second animator also runs at speed 2.
    xAnimator.m_uSequenceHash = Tolva_GetHashID("Loop");
    pxChild->AddAnimator(xAnimator);
    // Asked of the parent but found on the child: 1 s at speed 2 takes 0.5 s.
    EXPECT_FLOAT_EQ(xParent.GetLongestAnimatorDuration(4), 0.5f);
    EXPECT_FLOAT_EQ(xParent.GetLongestAnimatorDuration(8), 0.0f);
    // 0x40000 is state flag 4 moved up by 16 bits. 0x20000 would be flag 2, which no sequence here
    // has, and 0x7 contains a 4 but in the low bits, which do not count.
    EXPECT_FLOAT_EQ(xParent.GetTransitionDuration(0x40000), 0.5f);
    EXPECT_FLOAT_EQ(xParent.GetTransitionDuration(0x20000), 0.0f);
    EXPECT_FLOAT_EQ(xParent.GetTransitionDuration(0x7), 0.0f);

    // Layout copies bounds, modes, pivot, scaling and flag bits 0-7 and 10;
    // appearance the colour; other kinds nothing.
    Tolva_GUIMenu_Root xCopy(1001);
    xCopy.SetFlags(0x10000u);
    pxChild->SetFlags(0x4FFu | 0x200u);
    pxChild->SetAnchoring(2, 5);
    pxChild->SetColour(0, 0, 0, 0.5f);
    xCopy.CopySpecial(pxChild, 4);
    // The source has 0x6FF and bit 9 (0x200) is not copied, which leaves 0x4FF. The copy's own
    // 0x10000 must survive, so the copied bits are merged in and do not replace the word.
    EXPECT_EQ(xCopy.GetFlags(), 0x10000u | 0x4FFu);
    EXPECT_EQ(xCopy.GetAnchoring(1), 5u);
    EXPECT_EQ(xCopy.GetColour()[3], 1.0f);
    xCopy.CopySpecial(pxChild, 5);
    EXPECT_EQ(xCopy.GetColour()[3], 0.5f);
    xCopy.CopySpecial(pxChild, 1);
    // Kind 1 brings over both animators, Close and Loop.
    EXPECT_EQ(xCopy.GetAnimatorCount(), 2u);

    // Initialising a page's tree processes "Menu Page Initialise" (23).
    AddTrigger(*pxChild, 23, 1u << 6).m_auSoundHashes[0] = m_auSounds[0];
    Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags = false;
    // Called on the parent, while the trigger is on the child, so the event has to travel down the
    // tree.
    xParent.Initialise();
    EXPECT_EQ(m_xSound.m_xPlayed, (std::vector<unsigned int>{m_auSounds[0]}));
    Tolva_GUIMenu_Animator_Storage::Reset();
}

TEST_F(GUIMenuRootTest, OpeningAPageHidesUnderAHiddenParentAndModesPassDown)
{
    Tolva_GUIMenu_Menu_Page xPage;
    auto* pxGroup = new Tolva_GUIMenu_Root(2006);
    xPage.AddToThisContainer(pxGroup);
    Tolva_GUIMenu_Root* pxChild = Child(*pxGroup, Rect(0, 0, 10, 10));
    // The condition is on the middle object alone. The page above must stay visible and the child
    // below must be hidden with its parent.
    pxGroup->GetDisplayConditions().m_axConditions.emplace_back();
    g_bConditionHolds = false;
    xPage.InitialiseHideAnimations(false);
    EXPECT_EQ(xPage.GetFlags() & Tolva_GUIMenu_Root::kuFlagHidden, 0u);
    EXPECT_EQ(pxChild->GetFlags() & Tolva_GUIMenu_Root::kuFlagHidden, Tolva_GUIMenu_Root::kuFlagHidden);
    EXPECT_TRUE(pxChild->IsAnyParentHiddenByConditionVar());
    EXPECT_EQ(xPage.GetDisplayConditionCountIncludingChildren(), 1u);
    // A closing page neither hides nor shows.
    xPage.m_uState = Tolva_GUIMenu_Menu_Page::kuStateClosingBackwards;
    g_bConditionHolds = true;
    EXPECT_TRUE(pxChild->IsParentPageTransitioningOut());
    // The condition holds again, yet the call returns false while the page is closing and true
    // once the state is 0. The state is all that changes between the two calls.
    EXPECT_FALSE(pxGroup->UpdateHiddenByConditionVar(true));
    xPage.m_uState = 0;
    EXPECT_TRUE(pxGroup->UpdateHiddenByConditionVar(true));

    // 0x09 is 0x01 with 0x08. Both settings must pass through the group and reach the child two
    // levels down.
    xPage.SetScalingFlags(0x09);
    xPage.SetAnchoring(2, 4);
    xPage.ApplyScalingFlagsToChildren();
    xPage.ApplyAnchoringFlagsToChildren();
    EXPECT_EQ(pxChild->GetScalingFlags(), 0x09);
    EXPECT_EQ(pxChild->GetAnchoring(1), 4u);
    pxChild->SetVirtualScreenRect(Rect(5, 5, 10, 10));
    pxChild->Reposition(Tolva_Vector_2(20, 30));
    // The corner moves to the given point and the size of 5 by 5 is kept.
    EXPECT_EQ(pxChild->GetScaledWorldBounds(), Rect(20, 30, 25, 35));
}
// A widget whose own resize also lays out a page of another tree.
class ResizesAnotherPage : public Tolva_GUIMenu_Root
{
public:
    ResizesAnotherPage() : Tolva_GUIMenu_Root(2001) {}
    void Resize(Rect const& rxRect) override
    {
        // The base lays out this widget first, and the other page is then laid out from inside the
        // running layout of its own page.
        Tolva_GUIMenu_Root::Resize(rxRect);
        if (m_pxOther)
            m_pxOther->Resize(Rect(0, 0, 100, 100));
    }
    // Not owned. Left null, the widget resizes like a plain object.
    Tolva_GUIMenu_Root* m_pxOther = nullptr;
};

TEST_F(GUIMenuRootTest, EachPageOfANestedResizeKeepsItsOwnVirtualSize)
{
    // Page A: 100 x 100 with a virtual size of 200 x 200 (children twice as
    // large); page B has no virtual size. A's first child lays B out while A
    // is being laid out; A's second child still takes A's virtual size.
    Tolva_GUIMenu_Menu_Page xPageA, xPageB;
    xPageA.m_xVirtualSize = Tolva_Vector_2(200.0f, 200.0f);
    auto* pxNesting = new ResizesAnotherPage();
    pxNesting->SetUnscaledLocalBounds(Rect(10, 10, 20, 20));
    // Must be added before the second child: page B is then laid out between A's two children, and
    // only the second could pick up a virtual size left behind by B.
    xPageA.AddToThisContainer(pxNesting);
    Tolva_GUIMenu_Root* pxSecond = Child(xPageA, Rect(10, 10, 20, 20));
    Tolva_GUIMenu_Root* pxOfB = Child(xPageB, Rect(10, 10, 20, 20));
    pxNesting->m_pxOther = &xPageB;
    // The second pass would show anything that the first one left behind.
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        SCOPED_TRACE(iPass);
        xPageA.Resize(Rect(0, 0, 200, 200));
        EXPECT_EQ(pxNesting->GetScaledWorldBounds(), Rect(20, 20, 40, 40));
        // The same result as for the first child, so the nested layout of B did not disturb A.
        EXPECT_EQ(pxSecond->GetScaledWorldBounds(), Rect(20, 20, 40, 40));
        EXPECT_EQ(pxOfB->GetScaledWorldBounds(), Rect(10, 10, 20, 20));
    }
    // A later pass sees a new virtual resolution.
    Tolva_Viewport::Test_SetSize(1280, 1080);
    Tolva_GUIMenu_System::SetVirtualResolution(640.0f, 360.0f);
    // Page B has no virtual size of its own, so it takes the system's resolution, with 2 pixels
    // per unit across and 3 down. A value kept from the passes above would still give (10,
    // 10)-(20, 20).
    xPageB.Resize(Rect(0, 0, 100, 100));
    EXPECT_EQ(pxOfB->GetScaledWorldBounds(), Rect(20, 30, 40, 60));
    Tolva_Viewport::Test_Reset();
}
} // namespace tolva_guimenu_root_test
