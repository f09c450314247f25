// The set-stance, stop-movement and tag-enemies actions and their records,
// over a recording soldier and world.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetStance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMovement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TagEnemies.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zt_stance_and_tag_test
{
using namespace zt_record_bytes_test;

// Stands in for the soldier and the world the nodes talk to. Some fields are answers a test sets
// up, the others log what a node asked for. The constructor installs the object and the destructor
// installs null, so two of these alive together would take the slot from each other.
struct World : ZT_StanceAndTag_Neighbours
{
    World() { Install(this); }
    ~World() override { Install(nullptr); }

    int iStance = 2;
    std::vector<int> aiStanceRequests;
    bool bClient = true;
    bool bClientAnswers = true;
    int iClientStance = 2;
    bool bAnimationHolds = false;
    // StopMovement counts requests and returns true once the count passes this number. With 0 the
    // very first request reports a stopped soldier; with 3 the first three return false and the
    // fourth true.
    unsigned int uStopsToIdle = 0;
    unsigned int uStopRequests = 0;
    unsigned int uCategory = 1;
    bool bIdle = true;
    unsigned int uAiming = 0;
    std::vector<unsigned int> auSwaps;
    unsigned int uSwapsBack = 0;
    bool bBinoculars = false;
    std::vector<int> aiAimingStates;
    std::vector<unsigned int> auCandidates;
    // Holds the positions and also decides what is taggable, so erasing an entry takes both away
    // from a guid at once, even while it is still listed in auCandidates.
    std::map<unsigned int, Tolva_Vector_3> xPositions;
    std::vector<unsigned int> auBlocked;
    std::vector<std::pair<Tolva_Vector_3, float>> axSights;
    std::vector<Tolva_Vector_3> axLooks;
    std::vector<std::pair<unsigned int, unsigned int>> axTags;
    bool bMessages = true;

    int CurrentStance(unsigned int) const override { return iStance; }
    void SetStance(unsigned int, int i) override { aiStanceRequests.push_back(i); }
    bool HasClientActor(unsigned int) const override { return bClient; }
    bool ClientStance(unsigned int, int& ri) const override
    {
        ri = iClientStance;
        return bClientAnswers;
    }
    bool AnimationHoldsStance(unsigned int, int i) const override { return bAnimationHolds && i == iClientStance; }
    bool StopMovement(Kovo_Brain&) override { return ++uStopRequests > uStopsToIdle; }
    unsigned int CurrentCategory(unsigned int) const override { return uCategory; }
    bool IsCurrentIdle(unsigned int) const override { return bIdle; }
    unsigned int CurrentAimingState(unsigned int) const override { return uAiming; }
    void SwapOnHandToSlot(unsigned int, unsigned int uSlot) override { auSwaps.push_back(uSlot); }
    void SwapToLastUsedWeapon(unsigned int) override { ++uSwapsBack; }
    void SetBinoculars(unsigned int, bool bUp) override { bBinoculars = bUp; }
    // The request is logged and also fed back into uAiming, so the next CurrentAimingState answer
    // reflects what the node last asked for.
    void SetAimingState(unsigned int, int i) override
    {
        aiAimingStates.push_back(i);
        uAiming = static_cast<unsigned int>(i);
    }
    bool GetPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const override
    {
        auto const it = xPositions.find(uGuid);
        if (it == xPositions.end())
            return false;
        rxOut = it->second;
        return true;
    }
    void CollectTagCandidates(unsigned int, std::vector<unsigned int>& rauOut) const override { rauOut = auCandidates; }
    bool IsTaggable(unsigned int uGuid) const override { return xPositions.count(uGuid) != 0; }
    // The caller passes a ray and not a target, so the target is recognised by the ray's end. For
    // the near actor at (4, 0, 0) the ray runs from (0, -1.5, 0) along +x for 4 m and ends at (4,
    // -1.5, 0), which is its position raised by 1.5 m. The squared tolerance of 1e-6 means within
    // 1 mm.
    bool IsSightBlocked(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength, unsigned int) const override
    {
        const_cast<World*>(this)->axSights.emplace_back(rxFrom, fLength);
        Tolva_Vector_3 const xEnd = rxFrom + rxDirection * fLength;
        for (unsigned int const uGuid : auBlocked)
        {
            auto const it = xPositions.find(uGuid);
            if (it != xPositions.end() && (it->second - Tolva_Vector_3(0.0f, 1.5f, 0.0f) - xEnd).MagnitudeSqd() < 1e-6f)
                return true;
        }
        return false;
    }
    void LookAlong(Kovo_Brain&, Tolva_Vector_3 const& rxDirection) override { axLooks.push_back(rxDirection); }
    bool SendTagRequest(unsigned int uTarget, unsigned int uTagger) override
    {
        if (!bMessages)
            return false;
        axTags.emplace_back(uTarget, uTagger);
        return true;
    }
};

// The world is declared before the brain, so it is installed before the brain is constructed and
// removed only after the brain is destroyed. GoogleTest builds a new fixture for each test, so no
// log carries over.
class StanceAndTagTest : public testing::Test
{
protected:
    World m_xWorld;
    Kovo_Brain m_xBrain;
};

// ---- Set stance ----------------------------------------------------------------

TEST_F(StanceAndTagTest, SetStanceRecordsReadOnlyVersionOneAndOnlyActorStances)
{
    // Stance 1 differs from the record's default of 2, so the value after a read tells whether the
    // stored stance was taken.
    ZT_BehaviourParams_BTA_SetStance xWritten;
    xWritten.m_xStance.iValue = 1;
    Bytes const xBytes = RecordOf(xWritten);
    struct Case
    {
        char const* szWhat;
        Bytes xBytes;
        bool bRead;
        int iStance;
        bool bAll;  // every byte read
    };
    ZT_BehaviourParams_BTA_SetStance xOutOfRange;
    xOutOfRange.m_xStance.iValue = 4;
    // The value 0 is a stance the activation test below accepts, so it is the foreign enumeration
    // type alone that gets this one refused.
    ZT_BehaviourParams_BTA_SetStance xOtherEnum;
    xOtherEnum.m_xStance = Tolva_Enum_Wrapper{0, 0x12345678u};
    // An unknown version counts as a successful read that keeps the defaults and leaves bytes
    // unread. Of these rows just the cut one reports failure. Its last flag is not checked,
    // because the byte count is compared only after a successful read.
    Case const axCases[] = {
        {"version 1", xBytes, true, 1, true},
        {"version 2 reads nothing", WithVersion(xBytes, 2), true, 2, false},
        {"version 0 reads nothing", WithVersion(xBytes, 0), true, 2, false},
        {"stance 4", RecordOf(xOutOfRange), true, 2, true},
        {"another enumeration", RecordOf(xOtherEnum), true, 2, true},
        {"cut", Bytes(xBytes.begin(), xBytes.end() - 1), false, 2, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ZT_BehaviourParams_BTA_SetStance xRead;
        unsigned int uRead = 0;
        EXPECT_EQ(ReadInto(xRead, rxCase.xBytes, uRead), rxCase.bRead);
        EXPECT_EQ(xRead.m_xStance.iValue, rxCase.iStance);
        EXPECT_EQ(xRead.m_xStance.uEnumType, ZT_BehaviourParams_BTA_SetStance::kuStanceEnumType);
        if (rxCase.bRead)
        {
            EXPECT_EQ(uRead == rxCase.xBytes.size(), rxCase.bAll) << uRead;
        }
    }
}

// Takes one record through three situations. The later blocks build on the world left by the
// first: the client stance 0 and the held animation set there are what let the already crouched
// soldier finish in the second.
TEST_F(StanceAndTagTest, SetStanceAsksOnlyForAStanceTheSoldierLacksAndEndsWhenTheLayersHoldIt)
{
    ZT_BehaviourParams_BTA_SetStance xRecord;
    xRecord.m_xStance.iValue = 0;
    {
        // Standing, asked to crouch: asked at activation; the client still
        // standing asks again, from the main-thread update only.
        ZT_Behaviour_BTA_SetStance xNode(m_xBrain);
        xNode.HandleParams(&xRecord);
        EXPECT_TRUE(xNode.Activate());
        EXPECT_EQ(m_xWorld.aiStanceRequests, (std::vector<int>{0}));
        xNode.ThreadedUpdate(0.1f);
        EXPECT_EQ(m_xWorld.aiStanceRequests.size(), 1u) << "nothing asked from the worker";
        EXPECT_TRUE(xNode.IsStanceDue());
        // Requests are left to Update, on the main thread; the worker's ThreadedUpdate just marks
        // the stance as due. The client still reports 2 while 0 is wanted, hence the second
        // request.
        xNode.Update(0.1f);
        EXPECT_EQ(m_xWorld.aiStanceRequests, (std::vector<int>{0, 0}));
        // The client now reports the wanted stance, but AnimationHoldsStance still answers false
        // through its flag. The node needs both before it ends.
        m_xWorld.iClientStance = 0;
        xNode.ThreadedUpdate(0.1f);
        EXPECT_FALSE(xNode.IsFinished()) << "the layers' state does not hold it yet";
        m_xWorld.bAnimationHolds = true;
        xNode.ThreadedUpdate(0.1f);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(xNode.HasFailed());
    }
    m_xWorld.aiStanceRequests.clear();
    {
        // Already crouched: no request at all.
        m_xWorld.iStance = 0;
        ZT_Behaviour_BTA_SetStance xNode(m_xBrain);
        xNode.HandleParams(&xRecord);
        EXPECT_TRUE(xNode.Activate());
        xNode.ThreadedUpdate(0.1f);
        xNode.Update(0.1f);
        EXPECT_TRUE(m_xWorld.aiStanceRequests.empty());
        EXPECT_TRUE(xNode.IsFinished());
    }
    {
        // No client half: success at once.
        m_xWorld.bClient = false;
        ZT_Behaviour_BTA_SetStance xNode(m_xBrain);
        xNode.HandleParams(&xRecord);
        xNode.Activate();
        xNode.ThreadedUpdate(0.1f);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(xNode.HasFailed());
    }
}

// Without a usable stance Activate returns false and the node ends as failed. Both updates are
// still run afterwards, to show that neither of them sends a request.
TEST_F(StanceAndTagTest, SetStanceWithoutItsRecordOrWithAStanceOfAnotherKindFailsAndAsksNothing)
{
    ZT_BehaviourParams_BTA_StopMovement xWrongKind;
    ZT_BehaviourParams_BTA_SetStance xBadStance;
    // Here the enumeration type is right and the number is not, the reverse of the foreign-type
    // record in the read test.
    xBadStance.m_xStance = Tolva_Enum_Wrapper{7, ZT_BehaviourParams_BTA_SetStance::kuStanceEnumType};
    Kovo_BehaviourParams const* const apxRecords[] = {nullptr, &xWrongKind, &xBadStance};
    for (Kovo_BehaviourParams const* pxRecord : apxRecords)
    {
        ZT_Behaviour_BTA_SetStance xNode(m_xBrain);
        xNode.HandleParams(pxRecord);
        EXPECT_FALSE(xNode.Activate());
        xNode.ThreadedUpdate(0.1f);
        xNode.Update(0.1f);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_TRUE(xNode.HasFailed());
    }
    EXPECT_TRUE(m_xWorld.aiStanceRequests.empty());
}

// ---- Stop movement ---------------------------------------------------------------

TEST_F(StanceAndTagTest, StopMovementEndsAtActivationOnAnIdleSoldierAndOtherwiseAsksUntilStopped)
{
    ZT_Behaviour_BTA_StopMovement xIdle(m_xBrain);
    xIdle.Activate();
    EXPECT_TRUE(xIdle.IsFinished());
    EXPECT_FALSE(xIdle.HasFailed());
    EXPECT_EQ(m_xWorld.uStopRequests, 1u);

    // The counter has to go back to 0 along with the new limit, since the world compares the two.
    // Activate makes request 1 and the updates make requests 2, 3 and 4; 4 is the first above 3,
    // so the third update ends the node.
    m_xWorld.uStopRequests = 0;
    m_xWorld.uStopsToIdle = 3;
    ZT_Behaviour_BTA_StopMovement xWalking(m_xBrain);
    xWalking.Activate();
    xWalking.ThreadedUpdate(0.1f);
    EXPECT_FALSE(xWalking.IsFinished());
    xWalking.ThreadedUpdate(0.1f);
    EXPECT_EQ(m_xWorld.uStopRequests, 3u) << "asked again on every update";
    xWalking.ThreadedUpdate(0.1f);
    EXPECT_TRUE(xWalking.IsFinished());
    EXPECT_FALSE(xWalking.HasFailed());
}

// Versions 0 and 1 share a layout, so the same bytes are consumed in full under either number.
// Version 2 also counts as a successful read, but stops early.
TEST_F(StanceAndTagTest, StopMovementRecordsReadTheBaseForVersionsZeroAndOne)
{
    Bytes const xBytes = RecordOf(ZT_BehaviourParams_BTA_StopMovement());
    for (unsigned int const uVersion : {0u, 1u, 2u})
    {
        SCOPED_TRACE(uVersion);
        ZT_BehaviourParams_BTA_StopMovement xRead;
        unsigned int uRead = 0;
        EXPECT_TRUE(ReadInto(xRead, WithVersion(xBytes, uVersion), uRead));
        EXPECT_EQ(uRead == xBytes.size(), uVersion <= 1) << "a later version reads its word alone";
    }
    // The behaviour type does not depend on what was read, so even a record whose read failed
    // names the stop node.
    ZT_BehaviourParams_BTA_StopMovement xRead;
    EXPECT_FALSE(ReadInto(xRead, Bytes(xBytes.begin(), xBytes.end() - 1)));
    EXPECT_EQ(xRead.GetBehaviourTypeID(), ZT_Behaviour_BTA_StopMovement::kuTypeID) << "its node is always the stop node";
    // The factory makes the game's classes, the swapped one with the given
    // number as its record type.
    std::unique_ptr<Kovo_BehaviourParams> xMade(ZT_BehaviourTypes::CreateParams(1063, 1234));
    // CreateParams takes the behaviour type first and the record type second. The two numbers
    // differ, so mixing them up would show in these checks.
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_StopMovement*>(xMade.get()), nullptr);
    EXPECT_EQ(xMade->GetTypeID(), 1234u);
    EXPECT_EQ(xMade->GetBehaviourTypeID(), 1063u);
    for (unsigned int const uType : {1058u, 1060u})
    {
        std::unique_ptr<Kovo_BehaviourParams> xOther(ZT_BehaviourTypes::CreateParams(uType, uType));
        ASSERT_TRUE(xOther);
        EXPECT_TRUE(xOther->IsBaseOrDerivativeOf(uType));
        EXPECT_EQ(dynamic_cast<ZT_BehaviourParams_Game*>(xOther.get()), nullptr) << uType;
    }
}

// ---- Tag enemies -----------------------------------------------------------------

class TagEnemiesTest : public StanceAndTagTest
{
protected:
    static constexpr unsigned int kuFar = 7001, kuNear = 7002;
    // An update's step, exact in binary so that timers reach 0 on a known update.
    static constexpr float kfStep = 0.125f;
    // The soldier stands at the origin and has an entry himself, as the sight line starts from his
    // position. The two actors lie along different axes, 20 m on +z and 4 m on +x, so a look
    // direction or a ray length tells which one was meant.
    void SetUp() override
    {
        m_xWorld.xPositions[m_xBrain.GetOwnerGuid()] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        m_xWorld.xPositions[kuFar] = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
        m_xWorld.xPositions[kuNear] = Tolva_Vector_3(4.0f, 0.0f, 0.0f);
        // Taken from the end: the near one first.
        m_xWorld.auCandidates = {kuFar, kuNear};
    }
    // A node tagging (binoculars out) after the first update builds its list.
    void StartTagging(ZT_Behaviour_BTA_TagEnemies& rxNode, float fInterval, float fFocus)
    {
        m_xRecord.m_xTagInterval = Kovo_MetaValue::MakeLiteral(fInterval);
        m_xRecord.m_xFocusTime = Kovo_MetaValue::MakeLiteral(fFocus);
        rxNode.HandleParams(&m_xRecord);
        rxNode.Activate();
        // The first update takes the node into the tagging state and the second builds the list,
        // which also uses up one kfStep of the interval. Tests that count updates have to include
        // that step.
        rxNode.Update(kfStep);
        ASSERT_EQ(rxNode.GetState(), ZT_Behaviour_BTA_TagEnemies::TAG_ENEMIES_TAGGING);
        rxNode.Update(kfStep);
        ASSERT_EQ(rxNode.GetScanList().size(), 2u);
    }
    ZT_BehaviourParams_BTA_TagEnemies m_xRecord;
};

TEST_F(TagEnemiesTest, FocusZeroTagsOnTheFirstLookAndIntervalZeroMovesOnNextUpdate)
{
    ZT_Behaviour_BTA_TagEnemies xNode(m_xBrain);
    StartTagging(xNode, 0.0f, 0.0f);
    EXPECT_EQ(m_xWorld.auSwaps, (std::vector<unsigned int>{4})) << "binoculars from slot 4";
    EXPECT_TRUE(m_xWorld.bBinoculars);
    xNode.Update(0.1f);
    unsigned int const uOwner = m_xBrain.GetOwnerGuid();
    ASSERT_EQ(m_xWorld.axTags.size(), 1u);
    EXPECT_EQ(m_xWorld.axTags[0], std::make_pair(kuNear, uOwner)) << "to the actor, from the soldier";
    ASSERT_EQ(m_xWorld.axLooks.size(), 1u);
    EXPECT_NEAR(m_xWorld.axLooks[0].x, 1.0f, 1e-5f);
    ASSERT_EQ(m_xWorld.axSights.size(), 1u);
    EXPECT_NEAR(m_xWorld.axSights[0].first.y, -1.5f, 1e-5f) << "from the eyes, up being -y";
    // Both ends of the ray are raised by the same 1.5 m, so its length equals the ground distance
    // of 4 m.
    EXPECT_NEAR(m_xWorld.axSights[0].second, 4.0f, 1e-5f);
    EXPECT_EQ(m_xWorld.aiAimingStates, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(xNode.GetAimTimer(), ZT_Behaviour_BTA_TagEnemies::kfAimHoldAfterTag);
    xNode.Update(0.1f);
    ASSERT_EQ(m_xWorld.axTags.size(), 2u);
    EXPECT_EQ(m_xWorld.axTags[1].first, kuFar);
    EXPECT_TRUE(xNode.GetScanList().empty());
    // Building the list takes an update of its own: both candidates are in it afterwards, so none
    // was taken in the same call.
    xNode.Update(0.1f);
    EXPECT_EQ(xNode.GetScanList().size(), 2u) << "a used-up list is built again";
    EXPECT_FALSE(xNode.IsFinished()) << "it never ends by itself";
}

TEST_F(TagEnemiesTest, AHiddenCandidateIsDroppedUntaggedAndTheNextIsLookedAtOnTheFollowingUpdate)
{
    m_xWorld.auBlocked = {kuNear};
    ZT_Behaviour_BTA_TagEnemies xNode(m_xBrain);
    StartTagging(xNode, 0.0f, 0.0f);
    // The near actor is taken from the list and found hidden, and the update ends there. The far
    // one has to wait for the next call even though the interval is 0.
    xNode.Update(0.1f);
    EXPECT_TRUE(m_xWorld.axTags.empty());
    EXPECT_TRUE(m_xWorld.axLooks.empty());
    EXPECT_EQ(xNode.GetScanList().size(), 1u);
    xNode.Update(0.1f);
    ASSERT_EQ(m_xWorld.axTags.size(), 1u);
    EXPECT_EQ(m_xWorld.axTags[0].first, kuFar);
}

// Traces the timers in steps of 0.125 s. The interval of 1 s is eight steps: one spent in
// StartTagging, six in the loop, and the eighth brings the first look. The focus time of 0.25 s is
// two steps, the first of them on that same update, so the tag follows one update later.
TEST_F(TagEnemiesTest, FocusTimeAndIntervalHoldTheLookAndTheBinocularsComeDown2sAfterTheLastAim)
{
    ZT_Behaviour_BTA_TagEnemies xNode(m_xBrain);
    StartTagging(xNode, 1.0f, 0.25f);
    // The interval from the record runs first (one step gone in the start).
    for (int i = 0; i < 6; ++i)
        xNode.Update(kfStep);
    EXPECT_TRUE(m_xWorld.axLooks.empty());
    xNode.Update(kfStep);
    EXPECT_EQ(m_xWorld.axLooks.size(), 1u);
    EXPECT_TRUE(m_xWorld.axTags.empty()) << "still focusing";
    xNode.Update(kfStep);
    ASSERT_EQ(m_xWorld.axTags.size(), 1u);
    EXPECT_EQ(m_xWorld.axLooks.size(), 2u);
    EXPECT_FLOAT_EQ(xNode.GetFocusTimer(), 0.25f) << "set back for the next";
    EXPECT_FLOAT_EQ(xNode.GetIntervalTimer(), 1.0f);
    // Lowered 0.5 s after the tag, then held down for 2 s.
    for (int i = 0; i < 3; ++i)
        xNode.Update(kfStep);
    EXPECT_EQ(m_xWorld.aiAimingStates.back(), 2);
    xNode.Update(kfStep);
    EXPECT_EQ(m_xWorld.aiAimingStates.back(), 0);
    EXPECT_FLOAT_EQ(xNode.GetAimTimer(), ZT_Behaviour_BTA_TagEnemies::kfAimHold);
    // Nothing more to look at: no new aim, and the 2 s pass without another lowering.
    m_xWorld.xPositions.erase(kuFar);
    for (int i = 0; i < 16; ++i)
        xNode.Update(kfStep);
    // Sixteen steps are exactly 2 s. The log holds one raise for each of the two looks and a
    // single lowering, so nothing was added during the hold.
    EXPECT_EQ(m_xWorld.aiAimingStates, (std::vector<int>{2, 2, 0}));
}

// With a record of the wrong kind no weapon is swapped at activation, and the first update ends
// the node without a failure. The stance node differs here: it reports one.
TEST_F(TagEnemiesTest, WrongRecordEndsAtOnceAndDeactivationPutsTheBinocularsAway)
{
    ZT_BehaviourParams_BTA_StopMovement xWrongKind;
    ZT_Behaviour_BTA_TagEnemies xWrong(m_xBrain);
    xWrong.HandleParams(&xWrongKind);
    xWrong.Activate();
    EXPECT_TRUE(m_xWorld.auSwaps.empty());
    xWrong.Update(0.1f);
    EXPECT_TRUE(xWrong.IsFinished());
    EXPECT_FALSE(xWrong.HasFailed());

    ZT_Behaviour_BTA_TagEnemies xNode(m_xBrain);
    StartTagging(xNode, 0.0f, 0.0f);
    // The node does not end by itself, so Deactivate is where the weapon is swapped back and the
    // binoculars are lowered.
    xNode.Deactivate();
    EXPECT_EQ(m_xWorld.uSwapsBack, 1u);
    EXPECT_FALSE(m_xWorld.bBinoculars);
}

TEST_F(TagEnemiesTest, ALostMessageOrAVanishedCandidateDropsItWithoutTheInterval)
{
    m_xWorld.bMessages = false;
    m_xWorld.xPositions.erase(kuFar);
    ZT_Behaviour_BTA_TagEnemies xNode(m_xBrain);
    // The interval is 40 steps, one of them already spent. Update 39 of the loop looks at the near
    // actor and loses its message, update 40 drops the far one and update 41 builds the list
    // again, so the count of 41 is exact.
    StartTagging(xNode, 5.0f, 0.0f);
    // The record's interval (5 s, one step gone); the near one's message
    // fails, the far one is gone, the list is built again.
    for (int i = 0; i < 41; ++i)
        xNode.Update(kfStep);
    EXPECT_EQ(m_xWorld.axLooks.size(), 1u);
    EXPECT_EQ(xNode.GetScanList().size(), 2u);
    m_xWorld.bMessages = true;
    // Had the lost message started a new interval, this update would still be almost 5 s away from
    // a tag.
    xNode.Update(kfStep);
    ASSERT_EQ(m_xWorld.axTags.size(), 1u) << "the near one, at once: no interval was started";
    EXPECT_EQ(m_xWorld.axTags[0].first, kuNear);
}

TEST_F(StanceAndTagTest, TagEnemiesRecordsAndSavedTimersReadByVersion)
{
    ZT_BehaviourParams_BTA_TagEnemies xWritten;
    xWritten.m_xTagInterval = Kovo_MetaValue::MakeLiteral(3.0f);
    Bytes const xBytes = RecordOf(xWritten);
    {
        ZT_BehaviourParams_BTA_TagEnemies xRead;
        ASSERT_TRUE(ReadInto(xRead, xBytes));
        EXPECT_EQ(RecordOf(xRead), xBytes);
        ZT_BehaviourParams_BTA_TagEnemies xOld;
        ASSERT_TRUE(ReadInto(xOld, WithVersion(xBytes, 0)));
        EXPECT_EQ(RecordOf(xOld), RecordOf(ZT_BehaviourParams_BTA_TagEnemies())) << "version 0: defaults";
        ZT_BehaviourParams_BTA_TagEnemies xCut;
        // Neither value changes on a cut record, so a caller that carries on after the failure
        // finds the defaults and not a mixture.
        EXPECT_FALSE(ReadInto(xCut, Bytes(xBytes.begin(), xBytes.end() - 2)));
        EXPECT_EQ(RecordOf(xCut), RecordOf(ZT_BehaviourParams_BTA_TagEnemies())) << "a cut record leaves both";
    }
    ZT_Behaviour_BTA_TagEnemies xNode(m_xBrain);
    m_xWorld.auCandidates = {9};
    m_xWorld.xPositions[9] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xNode.HandleParams(&xWritten);
    xNode.Activate();
    // The first update enters the tagging state and the second runs the interval down by 0.5 s
    // from 3 s. The saved timer is then neither 0 nor the full interval, which gives the round
    // trip something to prove.
    xNode.Update(0.5f);
    xNode.Update(0.5f);
    Bytes const xState = RecordOf(xNode);
    ZT_Behaviour_BTA_TagEnemies xLoaded(m_xBrain);
    ASSERT_TRUE(ReadInto(xLoaded, xState));
    EXPECT_FLOAT_EQ(xLoaded.GetIntervalTimer(), xNode.GetIntervalTimer());
    EXPECT_EQ(RecordOf(xLoaded), xState);
    ZT_Behaviour_BTA_TagEnemies xOld(m_xBrain);
    ASSERT_TRUE(ReadInto(xOld, WithVersion(xState, 0)));
    EXPECT_FLOAT_EQ(xOld.GetIntervalTimer(), 0.0f) << "version 0 holds no timers";
    Bytes xNaN = xState;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // A NaN compares false with every number, so a timer holding one would never be seen to run
    // out. The load has to refuse it and leave the aim timer at 0.
    std::memcpy(xNaN.data() + xNaN.size() - 4, &fNaN, 4);
    ZT_Behaviour_BTA_TagEnemies xDamaged(m_xBrain);
    EXPECT_FALSE(ReadInto(xDamaged, xNaN));
    EXPECT_FLOAT_EQ(xDamaged.GetAimTimer(), 0.0f);
}
} // namespace zt_stance_and_tag_test
