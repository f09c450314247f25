/*
 * Drives animation templates from three sides: playback queries on templates built in memory,
 * reading of old and current record layouts from hand-written streams, and the system that holds
 * templates by id and by tags. The first fixture sets up the process-wide resource, animation, tag
 * and template systems around each test, and the record and system fixtures inherit that world and
 * add a loader of their own. Clip lengths and the walk's 2 units per second are the base for
 * nearly all expected durations and offsets, so a change to a clip in SetUp shifts numbers
 * throughout. Stream tests write words in exactly the order the reader takes them, and several
 * also check that the reader stops at the last written word.
 */
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"

#include "Project/Kovo/ChunkSystem/Kovo_Chunk_AnimTemplates.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_RunTime_Library.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovo_gamescene_animtemplate_test
{
using namespace Kovo_TestAnimTemplates;
using Entry = Kovo_Gamescene_AnimTemplate_Entry;
using Template = Kovo_Gamescene_AnimTemplate;
using System = Kovo_Gamescene_AnimTemplate_System;

// These must stay the hashes of the names SetUp uses: kuWalk is what an entry stores to reach the
// clip filed as "gs_walk", and the tag hashes are the keys under which SetUp adds the tags.
constexpr unsigned int kuWalk = Tolva_GetHashID("gs_walk");
constexpr unsigned int kuIdle = Tolva_GetHashID("gs_idle");
constexpr unsigned int kuStance = Tolva_GetHashID("GsStance");
constexpr unsigned int kuCrouch = Tolva_GetHashID("GsCrouch");
constexpr unsigned int kuHappy = Tolva_GetHashID("GsHappy");
constexpr unsigned int kuSad = Tolva_GetHashID("GsSad");
// Used both as a time to ask at and as the duration of a template that does not end, so tests
// compare with it directly and do not add to it.
constexpr float kfForever = Entry::kfForever;

// Clips: walk (1 s, moves 2 units along z), idle (2 s, still); tagged
// clips for the meta-tag cases: crouch, crouch+stance, two happy, one sad.
// Crouch is a child of stance.
class Kovo_Gamescene_AnimTemplateTest : public testing::Test
{
protected:
    // Builds the shared static state from the bottom up: resources, animation, tags, clips, then
    // the template system. The tag library is filled before the run-time library is initialised
    // from it, so a new tag has to be added above that call.
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        auto& rxTags = Tolva_Animation_System::s_xMetaTagLibrary;
        rxTags.AddTag(kuStance, Tolva_MetaTag("GsStance", 0u, 1u));
        // The second argument is the parent tag: crouch names stance here, while the other tags
        // pass 0 for no parent. The ambiguity test relies on this link.
        rxTags.AddTag(kuCrouch, Tolva_MetaTag("GsCrouch", kuStance, 2u));
        rxTags.AddTag(kuHappy, Tolva_MetaTag("GsHappy", 0u, 3u));
        rxTags.AddTag(kuSad, Tolva_MetaTag("GsSad", 0u, 4u));
        Tolva_MetaTag_RunTime_Library::Initialise(rxTags);
        FileClip("gs_walk", 1.0f, true);
        FileClip("gs_idle", 2.0f, false);
        Tagged("gs_crouch", {kuCrouch});
        Tagged("gs_crouch_stance", {kuCrouch, kuStance});
        Tagged("gs_happy_a", {kuHappy});
        Tagged("gs_happy_b", {kuHappy});
        Tagged("gs_sad", {kuSad});
        System::Initialise();
    }
    // Takes down what SetUp built, template system first. All of this is static and would
    // otherwise carry over into the next test.
    void TearDown() override
    {
        System::Shutdown();
        // Each tagged clip leaves the tag library while the animation system is still up and the
        // pointers kept by Tagged still refer to live clips.
        for (Tolva_Hierarchy_Anim* pxClip : m_apxTagged)
            Tolva_Animation_System::s_xMetaTaggedResourceLibrary.Unregister(*pxClip);
        // Cached query results may name clips of the test that just ended, so they are dropped
        // before another test files its own.
        Tolva_Animation_System::s_xQueryCache.Clear();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
        Tolva_MetaTag_RunTime_Library::Clear();
        Tolva_Animation_System::s_xMetaTagLibrary.Clear();
    }
    // Files a still one-second clip, gives it the tags and enters it in the tagged library under
    // its name hash. A failed ASSERT leaves only this helper, so SetUp carries on with its next
    // line.
    void Tagged(char const* szName, std::initializer_list<unsigned int> auTags)
    {
        Tolva_Hierarchy_Anim* pxClip = FileClip(szName, 1.0f, false);
        ASSERT_NE(pxClip, nullptr);
        // The tags go on before Register, so the clip is complete when the library receives it.
        for (unsigned int uTag : auTags)
            pxClip->m_xMetaTags.PushBack(uTag);
        ASSERT_TRUE(Tolva_Animation_System::s_xMetaTaggedResourceLibrary.Register(pxClip->m_uNameHash, *pxClip));
        m_apxTagged.push_back(pxClip);
    }
    // Makes an entry with clip hash 0 and no flags, so its clip has to be found through its tags.
    // The caller owns the result; the tests wrap it in a unique_ptr.
    static Entry* TaggedEntry(std::initializer_list<unsigned int> auTags)
    {
        Entry* pxEntry = MakeEntry(0u, 0u);
        for (unsigned int uTag : auTags)
            pxEntry->Test_GetMetaTags().PushBack(uTag);
        return pxEntry;
    }
    // Builds the caller's side of a tag lookup, with all terms in the same mode. The tests here
    // leave the mode at its default of 0.
    static Tolva_MetaTag_Query Query(std::initializer_list<unsigned int> auTags, unsigned int uMode = 0)
    {
        Tolva_MetaTag_Query xQuery;
        for (unsigned int uTag : auTags)
            xQuery.AddTerm(uTag, uMode);
        return xQuery;
    }

    // Clips entered in the tagged library, remembered only so that TearDown can unregister them;
    // the fixture does not delete them.
    std::vector<Tolva_Hierarchy_Anim*> m_apxTagged;
    // A query without terms, for calls in which the caller adds no tags of its own.
    Tolva_MetaTag_Query m_xNoContext;
};

// walk (1 s), idle (2 s), walk with an added 0.5 s tween (1.5 s).
TEST_F(Kovo_Gamescene_AnimTemplateTest, CurrentEntryFollowsTheEntriesAndTheirTweens)
{
    Template xTemplate;
    // Arguments are clip hash, flags, loop value, tween type and tween time. An added tween
    // lengthens its entry: 1 s of walk plus 0.25 s gives 1.25 s.
    xTemplate.Test_AddEntry(MakeEntry(kuWalk, 0x40, 0, Entry::kuTweenAdded, 0.25f));
    xTemplate.Test_AddEntry(MakeEntry(kuIdle));
    xTemplate.Test_AddEntry(MakeEntry(kuWalk, 0x40, 0, Entry::kuTweenAdded, 0.5f));
    // The first entry's tween adds to its duration but does not shift its time.
    ASSERT_FLOAT_EQ(xTemplate.GetDuration(m_xNoContext), 1.25f + 2.0f + 1.5f);
    // Entry 0 covers 0 to 1.25 s, entry 1 up to 3.25 s and entry 2 up to 4.75 s. At 1.25 s entry 0
    // is still current and its 1 s clip has wrapped to 0.25. At 4.0 s entry 2 is 0.75 s in, less
    // its 0.5 s tween, so 0.25. Times below 0 give the start, and times past the end hold the last
    // clip at its full 1.0 s.
    struct Case
    {
        float fTime;
        unsigned int uIndex;
        float fInEntry;
    } const axCases[] = {
        {-1.0f, 0, 0.0f}, {0.0f, 0, 0.0f},  {0.5f, 0, 0.5f},  {1.25f, 0, 0.25f}, {1.75f, 1, 0.5f},
        {3.5f, 2, 0.0f},  {4.0f, 2, 0.25f}, {100.0f, 2, 1.0f}, {kfForever, 2, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // Starts at -1, a value no case expects, so a call that leaves it unwritten shows up.
        float fInEntry = -1.0f;
        Entry const* pxEntry = xTemplate.GetCurrentEntry(rxCase.fTime, m_xNoContext, fInEntry);
        EXPECT_EQ(pxEntry, xTemplate.GetEntry(rxCase.uIndex)) << rxCase.fTime;
        EXPECT_NEAR(fInEntry, rxCase.fInEntry, 1e-5f) << rxCase.fTime;
    }
    // A 2 s clip looping for ever: 2.3 s in is 0.3 s into its second cycle.
    Template xLoop;
    xLoop.Test_AddEntry(MakeEntry(kuIdle, 0x41, 0));
    float fInEntry = 0.0f;
    EXPECT_EQ(xLoop.GetCurrentEntry(2.3f, m_xNoContext, fInEntry), xLoop.GetEntry(0));
    EXPECT_NEAR(fInEntry, 0.3f, 1e-5f);
    // An endless time has no remainder within a 2 s cycle, so the entry is still found but its
    // inner time is reported as exactly 0.
    EXPECT_EQ(xLoop.GetCurrentEntry(kfForever, m_xNoContext, fInEntry), xLoop.GetEntry(0));
    EXPECT_EQ(fInEntry, 0.0f);
}

// Covers templates with nothing to play: no entries at all, an entry whose clip cannot be found,
// and an entry squeezed to no time by the tween after it.
TEST_F(Kovo_Gamescene_AnimTemplateTest, UnusableEntriesCountAsAbsent)
{
    float fInEntry = 0.0f;
    Template xEmpty;
    EXPECT_EQ(xEmpty.GetCurrentEntry(1.0f, m_xNoContext, fInEntry), nullptr);
    EXPECT_EQ(xEmpty.GetCurrentEntry(0.0f, m_xNoContext, fInEntry), nullptr);

    // A last entry without a clip: past the end nothing is current.
    Template xTemplate;
    xTemplate.Test_AddEntry(MakeEntry(kuWalk));
    // No clip is filed under this hash, so the entry adds nothing: the duration stays at the
    // walk's 1 s, and at 5 s the answer is null, not the last frame of the walk.
    xTemplate.Test_AddEntry(MakeEntry(0x1234u));
    EXPECT_EQ(xTemplate.GetCurrentEntry(0.5f, m_xNoContext, fInEntry), xTemplate.GetEntry(0));
    EXPECT_EQ(xTemplate.GetCurrentEntry(5.0f, m_xNoContext, fInEntry), nullptr);
    EXPECT_FLOAT_EQ(xTemplate.GetDuration(m_xNoContext), 1.0f);

    // An overlapping tween longer than the entry before it leaves it no time.
    Template xOverlap;
    xOverlap.Test_AddEntry(MakeEntry(kuWalk));
    // The overlap takes 1.5 s from a walk of only 1 s. What is left is held at 0 and not -0.5, so
    // the total is the idle's 2 s and the idle is already current at 0.25 s.
    xOverlap.Test_AddEntry(MakeEntry(kuIdle, 0x40, 0, Entry::kuTweenOverlapping, 1.5f));
    EXPECT_FLOAT_EQ(xOverlap.GetDuration(m_xNoContext), 2.0f);
    EXPECT_EQ(xOverlap.GetCurrentEntry(0.25f, m_xNoContext, fInEntry), xOverlap.GetEntry(1));
}

// Loop 0 with either loop kind loops for ever; counts and times set the duration.
TEST_F(Kovo_Gamescene_AnimTemplateTest, LoopsSetTheDuration)
{
    // With flag 0x08 the loop word holds a time as float bits, not a count. Copying the bits keeps
    // 2.5 intact, where a plain conversion to unsigned would store 2.
    float const fHalf = 2.5f;
    unsigned int uHalfBits = 0;
    std::memcpy(&uHalfBits, &fHalf, 4);
    // Flag 0x01 turns looping on. With it, 3 means three passes of the 1 s walk, so 3 s; adding
    // 0x08 makes the same word a time, so 2.5 s. With 0x40 alone the 7 is ignored and the walk
    // plays once.
    struct Case
    {
        unsigned int uFlags;
        unsigned int uLoop;
        float fDuration;
    } const axCases[] = {
        {0x41, 0, kfForever}, {0x49, 0, kfForever}, {0x41, 3, 3.0f}, {0x49, uHalfBits, 2.5f}, {0x40, 7, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Template xTemplate;
        xTemplate.Test_AddEntry(MakeEntry(kuIdle));
        xTemplate.Test_AddEntry(MakeEntry(kuWalk, rxCase.uFlags, rxCase.uLoop));
        // The idle in front adds its 2 s to a finite case, so three loops give 5 s. An endless
        // entry makes the whole template endless, and the expected value is then kfForever itself
        // with nothing added.
        EXPECT_FLOAT_EQ(xTemplate.GetDuration(m_xNoContext), rxCase.fDuration == kfForever ? kfForever : 2.0f + rxCase.fDuration)
            << rxCase.uFlags << " " << rxCase.uLoop;
        Tolva_Vector_3 xPosition;
        Tolva_Quat xRotation;
        // Asking at the end of time has an answer only if the template ends; with an endless last
        // entry the call returns false.
        EXPECT_EQ(xTemplate.GetMovementOffset(kfForever, m_xNoContext, xPosition, xRotation), rxCase.fDuration != kfForever);
    }
}

TEST_F(Kovo_Gamescene_AnimTemplateTest, MovementOffsetAddsWholeCyclesAndTheLastPart)
{
    Template xTemplate;
    xTemplate.Test_AddEntry(MakeEntry(kuWalk));
    xTemplate.Test_AddEntry(MakeEntry(kuIdle));
    xTemplate.Test_AddEntry(MakeEntry(kuWalk, 0x41, 3));
    Tolva_Vector_3 xPosition;
    Tolva_Quat xRotation;
    // The entries end at 1, 3 and 6 s. At 4.25 s the first walk has given 2 units and the idle
    // none; the looping walk is 1.25 s in, one whole cycle of 2 plus half a cycle of 1, which
    // makes 5 less the half unit not yet walked: 4.5. At 100 s all four walk cycles count, giving
    // 8.
    struct Case
    {
        float fTime;
        float fZ;
    } const axCases[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {2.0f, 2.0f}, {3.5f, 3.0f}, {4.25f, 4.5f}, {100.0f, 8.0f}};
    for (Case const& rxCase : axCases)
    {
        ASSERT_TRUE(xTemplate.GetMovementOffset(rxCase.fTime, m_xNoContext, xPosition, xRotation));
        EXPECT_NEAR(xPosition.z, rxCase.fZ, 1e-3f) << rxCase.fTime;
        EXPECT_NEAR(xRotation.w, 1.0f, 1e-5f);
    }
    Tolva_Matrix_3x3 xMatrix;
    // The same question through the overload that returns the rotation as a matrix; a walk that
    // does not turn leaves 1 in the first diagonal element.
    ASSERT_TRUE(xTemplate.GetMovementOffset(100.0f, m_xNoContext, xPosition, xMatrix));
    EXPECT_NEAR(xMatrix.m[0], 1.0f, 1e-5f);
}

// A looping-for-ever entry asked at a very large time: the cycles compose
// by doubling, so the answer comes at once and is the whole count.
TEST_F(Kovo_Gamescene_AnimTemplateTest, AVeryLongLoopComposesItsCycles)
{
    Template xTemplate;
    xTemplate.Test_AddEntry(MakeEntry(kuWalk, 0x41, 0));
    Tolva_Vector_3 xPosition;
    Tolva_Quat xRotation;
    ASSERT_TRUE(xTemplate.GetMovementOffset(1.0e7f, m_xNoContext, xPosition, xRotation));
    // Ten million cycles of 2 units. Neighbouring floats are 2 apart at this size, so a tolerance
    // of 1 accepts only the exact value, and rounding error from adding cycle by cycle would fail.
    EXPECT_NEAR(xPosition.z, 2.0e7f, 1.0f);
    // This many cycles does not fit even a 64-bit integer, so the test asks only for success and a
    // huge distance, not for an exact one.
    ASSERT_TRUE(xTemplate.GetMovementOffset(1.0e20f, m_xNoContext, xPosition, xRotation));
    EXPECT_GT(xPosition.z, 1.0e19f);
    EXPECT_FALSE(xTemplate.GetMovementOffset(kfForever, m_xNoContext, xPosition, xRotation));
}

// Velocity at a time belongs to the clip playing then, and the call returns false when that clip
// has no movement track, as the idle does 1.5 s in.
TEST_F(Kovo_Gamescene_AnimTemplateTest, VelocitiesComeFromTheCurrentEntry)
{
    Template xTemplate;
    xTemplate.Test_AddEntry(MakeEntry(kuWalk));
    xTemplate.Test_AddEntry(MakeEntry(kuIdle));
    Tolva_Vector_3 xVelocity;
    ASSERT_TRUE(xTemplate.GetMovementVelocity(0.5f, m_xNoContext, xVelocity));
    EXPECT_NEAR(xVelocity.z, 2.0f, 1e-3f);
    EXPECT_FALSE(xTemplate.GetMovementVelocity(1.5f, m_xNoContext, xVelocity)); // idle has no movement track
    ASSERT_TRUE(xTemplate.GetAverageVelocity(m_xNoContext, xVelocity));
    // The idle does not dilute the average: 2 units over the full 3 s would be about 0.67, but the
    // expected value is the walk's own 2.
    EXPECT_NEAR(xVelocity.z, 2.0f, 1e-3f);
    Template xStill;
    xStill.Test_AddEntry(MakeEntry(kuIdle));
    EXPECT_FALSE(xStill.GetAverageVelocity(m_xNoContext, xVelocity));
    Tolva_Vector_3 xAxis;
    // Starts at 1 so that the check for 0 proves the call wrote the angle. A walk that does not
    // turn still succeeds, with an angle of 0.
    float fAngle = 1.0f;
    EXPECT_TRUE(xTemplate.GetAngularVelocity(0.5f, m_xNoContext, xAxis, fAngle));
    EXPECT_NEAR(fAngle, 0.0f, 1e-5f);
}

// An entry without a clip hash asks the tagged library, and the answer counts only if a single
// clip is the match. Hash 0 stands for no clip, and the duration is then 0 as well.
TEST_F(Kovo_Gamescene_AnimTemplateTest, MetaTagEntriesPlayOnlyAnUnambiguousClip)
{
    std::unique_ptr<Entry> xHappy(TaggedEntry({kuHappy}));
    std::unique_ptr<Entry> xSad(TaggedEntry({kuSad}));
    std::unique_ptr<Entry> xCrouch(TaggedEntry({kuCrouch}));
    // Two clips carry the happy tag alone, so neither is preferred and nothing plays.
    EXPECT_EQ(xHappy->CalcAnimHashIDToPlay(m_xNoContext), 0u);
    EXPECT_EQ(xHappy->GetAnimationDuration(m_xNoContext), 0.0f);
    EXPECT_EQ(xSad->CalcAnimHashIDToPlay(m_xNoContext), Tolva_GetHashID("gs_sad"));
    // The caller's stance is a parent of the entry's crouch: it stays out.
    EXPECT_EQ(xCrouch->CalcAnimHashIDToPlay(Query({kuStance})), Tolva_GetHashID("gs_crouch"));
    // An unrelated caller tag joins the query (and here finds nothing).
    EXPECT_EQ(xCrouch->CalcAnimHashIDToPlay(Query({kuSad})), 0u);
    // A plain-hash entry ignores its tags.
    std::unique_ptr<Entry> xPlain(TaggedEntry({kuHappy}));
    // Flag 0x40 switches the entry to its stored hash. Its happy tag, ambiguous on its own as
    // shown above, then has no say.
    xPlain->Test_Set(0x40, 0, 0, 0.0f, kuWalk);
    EXPECT_EQ(xPlain->CalcAnimHashIDToPlay(m_xNoContext), kuWalk);
}

// A fidget reference holds either a template id or tags to look one up. Only the tag kind needs
// the system, so one tagged template is added there first.
TEST_F(Kovo_Gamescene_AnimTemplateTest, FidgetReferencesByIDOrByTags)
{
    Template* pxFidget = new Template();
    pxFidget->Test_SetID(77u);
    pxFidget->Test_GetMetaTags().PushBack(kuSad);
    // The system holds the template from here on; the test does not delete it.
    ASSERT_TRUE(System::AddAnimTemplate(pxFidget));

    Template xTemplate;
    xTemplate.Test_GetMetaTags().PushBack(kuHappy);
    Template::FidgetEntry xByID;
    // No template with id 5 exists. The stored id is returned as it stands, without a lookup, and
    // using the id is the default since the switch is not set here.
    xByID.m_uTemplateID = 5u;
    xTemplate.Test_AddFidget(std::move(xByID));
    Template::FidgetEntry xByTags;
    xByTags.m_bUseTemplateID = false;
    xByTags.m_xMetaTags.PushBack(kuSad);
    xTemplate.Test_AddFidget(std::move(xByTags));
    EXPECT_EQ(xTemplate.GetFidgetTemplateID(0, m_xNoContext), 5u);
    EXPECT_EQ(xTemplate.GetFidgetTemplateID(1, m_xNoContext), 77u);
    // The caller's happy tag is the template's own: it does not join.
    EXPECT_EQ(xTemplate.GetFidgetTemplateID(1, Query({kuHappy})), 77u);
    // There are two references, so index 2 is out of range and yields the no-id value.
    EXPECT_EQ(xTemplate.GetFidgetTemplateID(2, m_xNoContext), Template::kuNoID);
}

// A choice falls in proportion to weight, so an entry of weight 0 must not be picked, and a
// template with no weight at all gives null.
TEST_F(Kovo_Gamescene_AnimTemplateTest, WeightedFidgetChoice)
{
    Kovo_Gamescene_FidgetAnimTemplate xTemplate;
    auto Add = [&xTemplate](float fWeight) {
        auto* pxEntry = new Kovo_Gamescene_FidgetAnimTemplate_Entry();
        pxEntry->Test_SetWeight(fWeight);
        xTemplate.Test_AddEntry(pxEntry);
    };
    Add(1.0f);
    Add(0.0f);
    // The entries were added directly and not read from a record, so the total has to be worked
    // out before the first choice.
    xTemplate.CalculateTotalWeighting();
    Kovo_Gamescene_FidgetAnimTemplate::SelectionData xData;
    xTemplate.InitialiseSelectionData(xData);
    // Fixed seeds make the twenty draws the same on each run.
    Tolva_Random::s_xSharedGenerator.m_uX = 12345u;
    Tolva_Random::s_xSharedGenerator.m_uY = 678u;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(xTemplate.ChooseFidget(xData), xTemplate.GetFidgetAnimEntry(0)) << i;
    xTemplate.ShutdownSelectionData(xData);

    Kovo_Gamescene_FidgetAnimTemplate xNone;
    auto* pxZero = new Kovo_Gamescene_FidgetAnimTemplate_Entry();
    pxZero->Test_SetWeight(0.0f);
    xNone.Test_AddEntry(pxZero);
    xNone.CalculateTotalWeighting();
    xNone.InitialiseSelectionData(xData);
    EXPECT_EQ(xNone.ChooseFidget(xData), nullptr);
}

TEST_F(Kovo_Gamescene_AnimTemplateTest, OrderedAndShuffledFidgetChoice)
{
    Kovo_Gamescene_FidgetAnimTemplate xTemplate;
    for (int i = 0; i < 3; ++i)
        xTemplate.Test_AddEntry(new Kovo_Gamescene_FidgetAnimTemplate_Entry());
    Kovo_Gamescene_FidgetAnimTemplate::SelectionData xData;
    xTemplate.Test_SetSelectionMode(Kovo_Gamescene_FidgetAnimTemplate::kuSelectInOrder);
    xTemplate.InitialiseSelectionData(xData);
    // Seven draws over three entries run 0, 1, 2, 0, 1, 2, 0, which covers the wrap back to the
    // first entry twice.
    for (unsigned int u = 0; u < 7; ++u)
        EXPECT_EQ(xTemplate.ChooseFidget(xData), xTemplate.GetFidgetAnimEntry(u % 3));
    xTemplate.ShutdownSelectionData(xData);

    xTemplate.Test_SetSelectionMode(Kovo_Gamescene_FidgetAnimTemplate::kuSelectShuffled);
    xTemplate.InitialiseSelectionData(xData);
    // Shuffled choice deals out all three entries before repeating one. The order is left open;
    // the second round shows that a new deal is complete too.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        std::vector<int> aiSeen(3, 0);
        for (int i = 0; i < 3; ++i)
        {
            auto const* pxChoice = xTemplate.ChooseFidget(xData);
            ASSERT_NE(pxChoice, nullptr);
            // The comparison adds 1 for the matching entry and 0 for the others, so a full round
            // leaves 1 in each place.
            for (unsigned int u = 0; u < 3; ++u)
                aiSeen[u] += pxChoice == xTemplate.GetFidgetAnimEntry(u);
        }
        EXPECT_EQ(aiSeen, std::vector<int>(3, 1));
    }
    xTemplate.ShutdownSelectionData(xData);
}

// ---------------------------------------------------------------------------
// Records.

class Kovo_Gamescene_AnimTemplateRecordTest : public Kovo_Gamescene_AnimTemplateTest
{
protected:
    // Reads an entry back from just the bytes written, not the stream's full capacity, so a record
    // that ends early runs out of data. Without an old entry type the record is expected to begin
    // with its version word.
    static bool ReadEntry(Tolva_Chunk_Memory_Stream const& rxOut, Entry& rxEntry, unsigned int uOld = Entry::kuNoOldEntryType)
    {
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        Template xOwner;
        return rxEntry.ReadFromChunkStream(xIn, xOwner, uOld);
    }
};

// Per entry version the words that follow the flags, and what is kept.
TEST_F(Kovo_Gamescene_AnimTemplateRecordTest, EntryVersions)
{
    // Up to version 2 there is no tween type in the record: flag 0x002 gives type 1, and its
    // absence type 2. Versions 0 and 1 gain flag 0x40 on reading, and versions up to 5 gain 0x80.
    // Flag 0x100 survives in versions 7 and 8 but is dropped in 9, so 0x101 is kept as 0x001.
    struct Case
    {
        unsigned int uVersion;
        unsigned int uFlagsWritten;
        unsigned int uFlagsKept;
        unsigned int uTween;
        float fOut;
        unsigned int uTags;
    } const axCases[] = {
        {0, 0x002, 0x0C2, 1, 0.0f, 0}, {1, 0x000, 0x0C0, 2, 0.0f, 0}, {2, 0x002, 0x082, 1, 0.0f, 0},
        {3, 0x001, 0x081, 3, 0.0f, 0}, {4, 0x001, 0x081, 3, 0.0f, 0}, {5, 0x000, 0x080, 3, 0.5f, 0},
        {6, 0x000, 0x000, 3, 0.5f, 0}, {7, 0x100, 0x100, 3, 0.5f, 2}, {8, 0x100, 0x100, 3, 0.5f, 2},
        {9, 0x101, 0x001, 3, 0.5f, 2},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << rxCase.uVersion << rxCase.uFlagsWritten;
        if (rxCase.uVersion == 1 || rxCase.uVersion == 2)
            xOut << 0.75f;
        // From version 3 on the loop value, the tween type and the tween-in time are all stored,
        // in that order.
        if (rxCase.uVersion >= 3)
            xOut << 4u << 3u << 0.75f;
        // Version 8 puts an extra word before each of the first two floats. The tween-out time is
        // the 0.5 in both layouts.
        if (rxCase.uVersion >= 8)
            xOut << 1u << 0.5f << 2u << 0.25f << 0.9f;
        else if (rxCase.uVersion >= 5)
            xOut << 0.5f << 0.25f << 0.9f;
        xOut << kuWalk << 99u;
        if (rxCase.uVersion == 3)
            xOut << 0u;
        if (rxCase.uVersion <= 1)
            xOut << 0u << 0u;
        // Tags are stored from version 7 on, as a count followed by the hashes.
        if (rxCase.uVersion >= 7)
            xOut << 2u << kuHappy << kuSad;
        Entry xEntry;
        ASSERT_TRUE(ReadEntry(xOut, xEntry)) << rxCase.uVersion;
        EXPECT_EQ(xEntry.GetFlags(), rxCase.uFlagsKept) << rxCase.uVersion;
        EXPECT_EQ(xEntry.GetTweenType(), rxCase.uTween) << rxCase.uVersion;
        // Version 0 has no tween time in its record, so the reader supplies 0.2.
        EXPECT_FLOAT_EQ(xEntry.GetTweenInTime(), rxCase.uVersion == 0 ? 0.2f : 0.75f) << rxCase.uVersion;
        EXPECT_FLOAT_EQ(xEntry.GetTweenOutTime(), rxCase.fOut) << rxCase.uVersion;
        EXPECT_EQ(xEntry.GetAnimHashID(), kuWalk);
        EXPECT_EQ(xEntry.GetExtraWord(), 99u);
        EXPECT_EQ(xEntry.GetMetaTags().GetCount(), rxCase.uTags);
        EXPECT_EQ(xEntry.GetLoopValue(), rxCase.uVersion >= 3 ? 4u : 0u);
    }
}

TEST_F(Kovo_Gamescene_AnimTemplateRecordTest, OldEntryLayoutsCarryTheirLoopValue)
{
    // Old records have no version word; the caller passes the layout type. Type 0 ends in two
    // words and type 1 in one, the first being the loop value 5. Type 2 ends in twelve words that
    // hold no loop value, and type 1 with its leading flag set has no trailing word, so both keep
    // 0.
    struct Case
    {
        unsigned int uOldType;
        unsigned int uOldFlag;
        unsigned int uTrailingWords;
        unsigned int uLoopKept;
    } const axCases[] = {{0, 0, 2, 5}, {1, 0, 1, 5}, {2, 0, 12, 0}, {1, 1, 0, 0}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << rxCase.uOldFlag << 2u << 0u << 0.5f << kuWalk << 0u;
        if (rxCase.uOldType != 2 && rxCase.uTrailingWords)
            xOut << 5u;
        for (unsigned int u = rxCase.uOldType == 2 ? 0 : 1; u < rxCase.uTrailingWords; ++u)
            xOut << 0u;
        Entry xEntry;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Template xOwner;
        ASSERT_TRUE(xEntry.ReadFromChunkStream(xIn, xOwner, rxCase.uOldType)) << rxCase.uOldType;
        // Entries follow one another in a stream, so an entry that read a word too few or too many
        // would put all that comes after it out of step.
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition()) << rxCase.uOldType;
        EXPECT_EQ(xEntry.GetLoopValue(), rxCase.uLoopKept);
    }
}

TEST_F(Kovo_Gamescene_AnimTemplateRecordTest, BadEntryRecordsAreRefused)
{
    // Version 10 is one above the newest the reader knows.
    Tolva_Chunk_Memory_Stream xNewer(64u);
    xNewer << 10u << 0u;
    Tolva_Chunk_Memory_Stream xCut(64u);
    xCut << 9u << 0u << 0u << 0u;
    Tolva_Chunk_Memory_Stream xTags(64u);
    // A complete version 9 entry up to its tag count. At four bytes each, 0x40000000 tags come to
    // 2 to the power 32, which is 0 in 32-bit arithmetic, so the count has to be refused without
    // relying on such a product.
    xTags << 9u << 0u << 0u << 0u << 0.0f << 0u << 0.0f << 0u << 0.0f << 1.0f << 0u << 0u << 0x40000000u << 1u;
    for (Tolva_Chunk_Memory_Stream const* pxOut : {&xNewer, &xCut, &xTags})
    {
        Entry xEntry;
        EXPECT_FALSE(ReadEntry(*pxOut, xEntry));
    }
}

// Walks through the template layouts, which grow at fixed places: tags before the entries from
// version 4, an exit entry from version 5 and a last extra word in version 6.
TEST_F(Kovo_Gamescene_AnimTemplateRecordTest, TemplateVersions)
{
    for (unsigned int uVersion = 2; uVersion <= 6; ++uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << uVersion << 31u << "greet";
        if (uVersion >= 4)
            xOut << 1u << kuHappy;
        xOut << 1u;
        WriteEntry(xOut, {0x40, 0, 0, 0.0f, kuWalk});
        // Version 2 stores fidget references as bare ids. From version 3 each starts with a bool:
        // true is followed by an id, false by a counted tag list.
        if (uVersion == 2)
            xOut << 2u << 8u << 0xFFFFFFFFu;
        else
        {
            xOut << 2u << true << 8u << false << 1u << kuSad;
        }
        if (uVersion >= 5)
        {
            xOut << true;
            WriteEntry(xOut, {0x40, 0, 0, 0.0f, kuIdle});
        }
        if (uVersion == 6)
            xOut << 0xABCu;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Template xTemplate;
        ASSERT_TRUE(xTemplate.ReadFromChunkStream(xIn, Entry::kuNoOldEntryType)) << uVersion;
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition()) << uVersion;
        EXPECT_EQ(xTemplate.GetID(), 31u);
        EXPECT_EQ(xTemplate.GetMetaTagList().GetCount(), uVersion >= 4 ? 1u : 0u);
        ASSERT_EQ(xTemplate.GetNumEntries(), 1u);
        EXPECT_EQ(xTemplate.GetFirstEntry()->GetAnimHashID(), kuWalk);
        // Version 2 drops a reference to no template.
        ASSERT_EQ(xTemplate.GetNumFidgetEntries(), uVersion == 2 ? 1u : 2u);
        EXPECT_EQ(xTemplate.GetFidgetEntry(0)->m_uTemplateID, 8u);
        EXPECT_EQ(xTemplate.GetExitEntry() != nullptr, uVersion >= 5);
        EXPECT_EQ(xTemplate.GetExtraWord(), uVersion == 6 ? 0xABCu : 0u);
    }
}

TEST_F(Kovo_Gamescene_AnimTemplateRecordTest, BadTemplateRecordsAreRefused)
{
    std::vector<std::unique_ptr<Tolva_Chunk_Memory_Stream>> axRecords;
    auto Record = [&axRecords]() -> Tolva_Chunk_Memory_Stream& {
        axRecords.push_back(std::make_unique<Tolva_Chunk_Memory_Stream>(256u));
        return *axRecords.back();
    };
    // In turn: a version below the oldest read, one above the newest, a tag, an entry and a fidget
    // count far beyond the data left, and a record that stops before its exit-entry flag.
    Record() << 1u << 3u << "old";
    Record() << 7u << 3u << "new";
    Record() << 6u << 3u << "tags" << 0x10000000u;
    Record() << 6u << 3u << "entries" << 0u << 0x08000000u;
    Record() << 6u << 3u << "fidgets" << 0u << 0u << 0x08000000u;
    Record() << 6u << 3u << "cut" << 0u << 0u << 0u;
    for (auto const& rxOut : axRecords)
    {
        Tolva_Chunk_Memory_Stream xIn(rxOut->GetBuffer(), rxOut->GetPosition());
        Template xTemplate;
        EXPECT_FALSE(xTemplate.ReadFromChunkStream(xIn, Entry::kuNoOldEntryType));
        // The id 3 stands early in each record, yet a refused read must leave the template without
        // an id, so no half-read template can pass for a real one.
        EXPECT_EQ(xTemplate.GetID(), Template::kuNoID);
    }
}

// A fidget template is its own version word, a whole plain template record and then its own
// fields. Each entry inside is wrapped likewise, with a version in front and its weight behind.
TEST_F(Kovo_Gamescene_AnimTemplateRecordTest, FidgetTemplateVersions)
{
    for (unsigned int uVersion = 0; uVersion <= 3; ++uVersion)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << uVersion << 6u << 40u << "fidgets" << 0u << 2u;
        for (float fWeight : {1.5f, 2.0f})
        {
            xOut << (uVersion == 3 ? 2u : 1u);
            WriteEntry(xOut, {0xC0, 0, 0, 0.0f, kuIdle});
            xOut << fWeight;
        }
        xOut << 0u << false << 0u;
        xOut << 11.0f << 12.0f << 99.0f;
        if (uVersion >= 2)
            xOut << 2u;
        if (uVersion >= 3)
            xOut << 13.0f << 14.0f << true;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Kovo_Gamescene_FidgetAnimTemplate xTemplate;
        ASSERT_TRUE(xTemplate.ReadFromChunkStream(xIn, Entry::kuNoOldEntryType)) << uVersion;
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        // The stored total of 99 deliberately differs from the real sum: version 0 ignores it and
        // adds up 1.5 and 2.0 to 3.5, while later versions take the stored number.
        EXPECT_FLOAT_EQ(xTemplate.GetTotalWeighting(), uVersion == 0 ? 3.5f : 99.0f);
        EXPECT_EQ(xTemplate.GetSelectionMode(), uVersion >= 2 ? 2u : 0u);
        EXPECT_EQ(xTemplate.m_bOption, uVersion >= 3);
        ASSERT_EQ(xTemplate.GetNumEntries(), 2u);
        EXPECT_FLOAT_EQ(xTemplate.GetFidgetAnimEntry(1)->GetWeight(), 2.0f);
        // Fidget entries other than version 2 lose the controller defaults.
        EXPECT_EQ(xTemplate.GetFidgetAnimEntry(0)->GetFlags() & Entry::kuFlagControllerDefaults,
                  uVersion == 3 ? 0x80u : 0u);
    }
}

// ---------------------------------------------------------------------------
// The system and its chunk.

class Kovo_Gamescene_AnimTemplateSystemTest : public Kovo_Gamescene_AnimTemplateTest
{
protected:
    // Hands the written words to the chunk handler. The chunk version travels in the header and
    // not in the stream, so the same words can be read under another version.
    static bool Load(int iVersion, Tolva_Chunk_Memory_Stream const& rxOut)
    {
        Tolva_Chunk_Header xHeader;
        xHeader.m_uID = Kovo_Chunk_AnimTemplates::kuChunkID;
        xHeader.m_iVersion = iVersion;
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        return Kovo_Chunk_AnimTemplates::ProcessStream(xHeader, xIn);
    }
};

TEST_F(Kovo_Gamescene_AnimTemplateSystemTest, ChunkVersionsAndTypeCodes)
{
    for (int iVersion = 0; iVersion <= 3; ++iVersion)
    {
        // Each round loads the same ids 10 and 11. Without an empty system the later rounds would
        // meet duplicates and the checks would see templates from an earlier version.
        System::Shutdown();
        System::Initialise();
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xOut << 2u;
        // A plain template, then a fidget template (code 3 before version 2, type 1 after).
        xOut << (iVersion <= 1 ? 1u : 0u);
        if (iVersion <= 1)
            xOut << 0u; // the old entry type's skipped word
        WriteTemplate(xOut, 10u, {{0x40, 0, 0, 0.0f, kuWalk}});
        xOut << (iVersion <= 1 ? 3u : 1u) << 0u;
        WriteTemplate(xOut, 11u, {});
        xOut << 0.0f << 0.0f << 0.0f;
        // Only chunk versions 1 and 2 carry one more word here, after the fidget template's three
        // floats.
        if (iVersion == 1 || iVersion == 2)
            xOut << 0u;
        ASSERT_TRUE(Load(iVersion, xOut)) << iVersion;
        ASSERT_NE(System::GetAnimTemplateByID(10u), nullptr);
        EXPECT_EQ(System::GetAnimTemplateByID(10u)->GetType(), Template::kuTypePlain);
        ASSERT_NE(System::GetAnimTemplateByID(11u), nullptr);
        EXPECT_EQ(System::GetAnimTemplateByID(11u)->GetType(), Template::kuTypeFidget);
    }
    Tolva_Chunk_Memory_Stream xEmpty(16u);
    xEmpty << 0u;
    // Version 4 is refused for its number alone, even though the chunk lists no templates.
    EXPECT_FALSE(Load(4, xEmpty));
    EXPECT_EQ(System::GetAnimTemplateByID(Template::kuNoID), nullptr);
}

TEST_F(Kovo_Gamescene_AnimTemplateSystemTest, BadChunksStopAtTheFault)
{
    // A count of 0x01000000 templates with a single word behind it is refused.
    Tolva_Chunk_Memory_Stream xCount(64u);
    xCount << 0x01000000u << 0u;
    EXPECT_FALSE(Load(3, xCount));
    Tolva_Chunk_Memory_Stream xCode(64u);
    // Version 0 takes the codes 1 and 3 in the test above; code 4 names no template type.
    xCode << 1u << 4u;
    EXPECT_FALSE(Load(0, xCode));
    // The first template stays, the cut second one goes.
    Tolva_Chunk_Memory_Stream xCut(512u);
    xCut << 2u << 0u;
    WriteTemplate(xCut, 20u, {});
    // This template announces five entries and then the data ends.
    xCut << 0u << 6u << 21u << "cut" << 0u << 5u;
    EXPECT_FALSE(Load(3, xCut));
    EXPECT_NE(System::GetAnimTemplateByID(20u), nullptr);
    EXPECT_EQ(System::GetAnimTemplateByID(21u), nullptr);
    EXPECT_EQ(System::GetNumAnimTemplates(), 1u);
}

// A second template of an id held already is deleted without ever joining
// the library: the first one stays found by id and by tags.
TEST_F(Kovo_Gamescene_AnimTemplateSystemTest, ADuplicateIDLeavesTheLibraryAlone)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    xOut << 3u;
    xOut << 0u;
    WriteTemplate(xOut, 30u, {{0x40, 0, 0, 0.0f, kuWalk}}, {kuHappy});
    xOut << 0u;
    WriteTemplate(xOut, 30u, {{0x40, 0, 0, 0.0f, kuIdle}}, {kuSad});
    xOut << 0u;
    WriteTemplate(xOut, 31u, {}, {kuSad});
    // A duplicate does not fail the load: the third template is still read, leaving two held.
    ASSERT_TRUE(Load(3, xOut));
    EXPECT_EQ(System::GetNumAnimTemplates(), 2u);
    EXPECT_EQ(System::GetAnimTemplateByID(30u)->GetFirstEntry()->GetAnimHashID(), kuWalk);
    EXPECT_EQ(System::FindMatchingTemplate(Query({kuHappy})), 30u);
    // Only template 31 answers to the sad tag, so the tags of the deleted duplicate did not reach
    // the library.
    EXPECT_EQ(System::FindMatchingTemplate(Query({kuSad})), 31u);
    EXPECT_EQ(System::FindMatchingTemplate(Query({kuCrouch})), Template::kuNoID);
}

// Deleting a template the system holds takes it out of the id table and the
// library (whatever id the caller passes); one the system never took is
// simply deleted.
TEST_F(Kovo_Gamescene_AnimTemplateSystemTest, DeletingAHeldTemplateForgetsIt)
{
    Template* pxHeld = new Template();
    pxHeld->Test_SetID(50u);
    pxHeld->Test_GetMetaTags().PushBack(kuHappy);
    ASSERT_TRUE(System::AddAnimTemplate(pxHeld));
    Template* pxKept = new Template();
    pxKept->Test_SetID(51u);
    pxKept->Test_GetMetaTags().PushBack(kuSad);
    ASSERT_TRUE(System::AddAnimTemplate(pxKept));

    // The held template is recognised by its pointer, since 999 is not its id. The pointer is
    // passed by reference and comes back null.
    System::DeleteAnimTemplate(999u, pxHeld);
    EXPECT_EQ(pxHeld, nullptr);
    EXPECT_EQ(System::GetAnimTemplateByID(50u), nullptr);
    EXPECT_EQ(System::GetNumAnimTemplates(), 1u);
    EXPECT_EQ(System::FindMatchingTemplate(Query({kuHappy})), Template::kuNoID);
    EXPECT_EQ(System::FindMatchingTemplate(Query({kuSad})), 51u);

    // A loose template of a held id leaves the held one alone.
    Template* pxLoose = new Template();
    pxLoose->Test_SetID(51u);
    System::DeleteAnimTemplate(51u, pxLoose);
    EXPECT_EQ(pxLoose, nullptr);
    // Id 51 still leads to the same object: both the id passed and the loose template's own id
    // match it, but the pointer does not.
    EXPECT_EQ(System::GetAnimTemplateByID(51u), pxKept);
    EXPECT_EQ(System::FindMatchingTemplate(Query({kuSad})), 51u);
    Template* pxNone = nullptr;
    // A null pointer deletes nothing, even when the id passed is held.
    System::DeleteAnimTemplate(51u, pxNone);
    EXPECT_EQ(System::GetNumAnimTemplates(), 1u);
}

// A brain has no templates of its own: it looks the id up in the system, and an unknown id or a
// system that is shut down gives 0. The known one gives 1 s of walk plus 2 s of idle.
TEST_F(Kovo_Gamescene_AnimTemplateSystemTest, BrainsAskTheSystem)
{
    Template* pxTemplate = new Template();
    pxTemplate->Test_SetID(40u);
    pxTemplate->Test_AddEntry(MakeEntry(kuWalk));
    pxTemplate->Test_AddEntry(MakeEntry(kuIdle));
    ASSERT_TRUE(System::AddAnimTemplate(pxTemplate));
    Kovo_Brain xBrain;
    EXPECT_FLOAT_EQ(xBrain.GetAnimTemplateDuration(40u), 3.0f);
    EXPECT_EQ(xBrain.GetAnimTemplateDuration(41u), 0.0f);
    System::Shutdown();
    EXPECT_EQ(xBrain.GetAnimTemplateDuration(40u), 0.0f);
    // TearDown shuts the system down again, so it is brought back up first.
    System::Initialise();
}
} // namespace kovo_gamescene_animtemplate_test
