/*
 * Tests a behaviour node that triggers a dressing animation and one that salutes an officer, with
 * the world around them replaced by a scripted fake. The fixture installs the fake for each test;
 * the nodes ask it about actors, sight lines and running animations, and it records what they
 * order. The behaviour tests set the fake's fields, drive a node through Activate and timed
 * updates, then compare the recorded calls with the node's finished, failed or state result. The
 * remaining tests turn records and node state into bytes, change the version, content or length,
 * and read them back.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SocialActions.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_TestActorBrain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace zt_social_test
{
using Owner = ZT_TestActorOwner<8400>;
using Brain = ZT_TestActorBrain<8400>;
constexpr unsigned int kuOfficer = 8401;

// The soldier stands at the origin facing +z.
struct World : ZT_Social_Neighbours
{
    // Actors by guid. A guid that has no entry is answered with a default Actor, which is how the
    // tests present a partner that cannot be found.
    std::map<unsigned int, Actor> xActors;
    bool bLineClear = true;
    unsigned int uPartner = kuOfficer;
    std::vector<bool> abCleared;       // the record flag of each clear
    Tolva_Vector_3 xLook{0.0f, 0.0f, 1.0f};
    std::vector<Tolva_Vector_3> axLooks;
    float fSaluteDistance = 8.0f;
    // Only a new World resets these counters, so a test that loops without making one has to check
    // the total over its passes.
    unsigned int uStops = 0, uCancels = 0;
    // PlayDressing leaves bDressingActive alone: the test itself decides when a sequence is
    // running and when it has ended.
    bool bBusy = false, bDressingActive = false, bClient = true;
    struct Played
    {
        int iAnimation;
        float fAngle;
    };
    std::vector<Played> axPlayed;
    std::vector<float> afAngles;

    World()
    {
        Actor xOwn;
        xOwn.bExists = true;
        // Eyes are world positions and height runs towards -y, so 1.6 above the origin is y =
        // -1.6. PlaceOfficer subtracts the same 1.6.
        xOwn.xEyes = {0.0f, -1.6f, 0.0f};
        xActors[Owner::kuGuid] = xOwn;
        // (4, 0, 4) lies 45 degrees off the soldier's +z and about 5.7 away, inside the default
        // salute distance of 8.
        PlaceOfficer({4.0f, 0.0f, 4.0f});
    }
    void PlaceOfficer(Tolva_Vector_3 const& rxAt)
    {
        Actor xOfficer;
        xOfficer.bExists = xOfficer.bBrain = true;
        xOfficer.iEnemyType = 2;
        xOfficer.xPosition = rxAt;
        xOfficer.xEyes = rxAt - Tolva_Vector_3(0.0f, 1.6f, 0.0f);
        xOfficer.xForward = {0.0f, 0.0f, -1.0f};
        xOfficer.xLook = {-1.0f, 0.0f, 0.0f};
        xActors[kuOfficer] = xOfficer;
    }
    bool GetActor(unsigned int uGuid, Actor& rxOut) const override
    {
        auto const it = xActors.find(uGuid);
        rxOut = it == xActors.end() ? Actor() : it->second;
        return rxOut.bExists;
    }
    bool IsLineClear(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) const override { return bLineClear; }
    unsigned int GetSalutePartner(Kovo_Project_Brain const&) const override { return uPartner; }
    void ClearSalutePartner(Kovo_Project_Brain&, bool bRecord) override
    {
        abCleared.push_back(bRecord);
        // 999 has no entry in xActors, so after a clear the old partner can no longer be looked
        // up.
        uPartner = 999;
    }
    Tolva_Vector_3 GetLookDirection(Kovo_Project_Brain const&) const override { return xLook; }
    void LookAt(Kovo_Project_Brain&, Tolva_Vector_3 const& rxAt, bool) override { axLooks.push_back(rxAt); }
    float GetSaluteDistance(unsigned int) const override { return fSaluteDistance; }
    void StopWork(Kovo_Project_Brain&) override {}
    void StopWalk(Kovo_Project_Brain&, Tolva_Vector_3 const&, bool) override { ++uStops; }
    bool PlayDressing(Kovo_Project_Brain&, int iAnimation, float fAngle) override
    {
        axPlayed.push_back({iAnimation, fAngle});
        return true;
    }
    void CancelDressing(Kovo_Project_Brain&) override { ++uCancels; }
    void SetDressingAngle(Kovo_Project_Brain&, float fAngle) override { afAngles.push_back(fAngle); }
    bool IsDressingActive(Kovo_Project_Brain const&, bool& rbClient) const override
    {
        rbClient = bClient;
        // Without a client no sequence counts as active, whatever bDressingActive says.
        return bClient && bDressingActive;
    }
    bool IsFullBodyBusy(Kovo_Project_Brain const&) const override { return bBusy; }
};

using zt_record_bytes_test::ReadInto;
using zt_record_bytes_test::ReadWhole;
using zt_record_bytes_test::RecordOf;
using zt_record_bytes_test::WithVersion;

class SocialTest : public testing::Test
{
protected:
    // Only a pointer is installed, so m_xWorld must stay at its address for the whole test.
    // TearDown removes the pointer before the fixture's members are destroyed.
    void SetUp() override { ZT_Social_Neighbours::Install(&m_xWorld); }
    void TearDown() override { ZT_Social_Neighbours::Install(nullptr); }
    World m_xWorld;
    Brain m_xBrain;
};

// ---- Dressing-animation trigger ----------------------------------------------------------

using Trigger = ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation;
using TriggerRecord = ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation;

TEST_F(SocialTest, TheTriggerPlaysOnceFacingItsTargetAndEndsAtOnceOrWithTheSequence)
{
    TriggerRecord xRecord;
    xRecord.m_xAnimation.iValue = 12;
    // From the origin, facing +z, a target at (5, 0, 0) is 90 degrees to the side. The check below
    // takes the absolute angle, so it does not fix the sign of the turn.
    xRecord.m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(5.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuLiteral);
    for (bool bWait : {false, true})
    {
        SCOPED_TRACE(bWait);
        m_xWorld.axPlayed.clear();
        xRecord.m_bWaitForEnd = bWait;
        Trigger xNode(m_xBrain);
        xNode.HandleParams(&xRecord);
        xNode.Activate();
        ASSERT_EQ(m_xWorld.axPlayed.size(), 1u);
        EXPECT_EQ(m_xWorld.axPlayed[0].iAnimation, 12);
        EXPECT_NEAR(std::fabs(m_xWorld.axPlayed[0].fAngle), 1.5707963f, 1e-4f) << "a quarter turn to +x";
        // Without waiting, the node is finished as soon as Activate returns; with waiting, it must
        // outlast the sequence.
        EXPECT_EQ(xNode.IsFinished(), !bWait);
        // Raised before the update so that the waiting node finds its sequence running; dropping
        // it again is what lets that node finish.
        m_xWorld.bDressingActive = true;
        xNode.ThreadedUpdate(0.1f);
        EXPECT_EQ(xNode.IsFinished(), !bWait) << "the sequence still plays";
        m_xWorld.bDressingActive = false;
        xNode.ThreadedUpdate(0.1f);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(xNode.HasFailed());
        EXPECT_EQ(m_xWorld.axPlayed.size(), 1u) << "once";
        xNode.Deactivate();
    }
    // One cancel for each of the two passes, since uCancels is not cleared between them.
    EXPECT_EQ(m_xWorld.uCancels, 2u) << "a played animation is cancelled at the end";
}

TEST_F(SocialTest, TheTriggerWaitsOutAFlinchAndRefusesAnimationsOutsideTheDressingTable)
{
    TriggerRecord xRecord;
    // While the full body is busy, neither Activate nor an update may play anything. The request
    // is kept, and the first update after the body is free plays it.
    m_xWorld.bBusy = true;
    Trigger xNode(m_xBrain);
    xNode.HandleParams(&xRecord);
    xNode.Activate();
    xNode.ThreadedUpdate(0.1f);
    EXPECT_TRUE(m_xWorld.axPlayed.empty());
    m_xWorld.bBusy = false;
    xNode.ThreadedUpdate(0.1f);
    EXPECT_EQ(m_xWorld.axPlayed.size(), 1u);
    EXPECT_NEAR(m_xWorld.axPlayed[0].fAngle, 0.0f, 1e-6f) << "an unset target: no turn";

    struct Case
    {
        int iValue;
        unsigned int uEnum;
        bool bPlays;
    };
    // 63 is the last index accepted and 64 the first refused. The last row has an index in range,
    // 3, but a different enum hash, so the hash alone must be enough to refuse it.
    Case const axCases[] = {{63, TriggerRecord::kuDressingEnumHash, true},
                            {64, TriggerRecord::kuDressingEnumHash, false},
                            {-1, TriggerRecord::kuDressingEnumHash, false},
                            {3, 0x12345678u, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iValue);
        m_xWorld.axPlayed.clear();
        xRecord.m_xAnimation = {rxCase.iValue, rxCase.uEnum};
        Trigger xOther(m_xBrain);
        xOther.HandleParams(&xRecord);
        xOther.Activate();
        EXPECT_EQ(m_xWorld.axPlayed.size(), rxCase.bPlays ? 1u : 0u);
        // A refused animation ends the node as failed during Activate, with no update needed.
        EXPECT_EQ(xOther.IsFinished() && xOther.HasFailed(), !rxCase.bPlays);
    }
    // This node is never activated, and xRecord still holds the refused animation of the last
    // case. Unpause alone must mark it as finished and played.
    Trigger xPaused(m_xBrain);
    xPaused.HandleParams(&xRecord);
    xPaused.Unpause();
    EXPECT_TRUE(xPaused.IsFinished() && xPaused.HasPlayed()) << "unpausing ends it";
}

TEST_F(SocialTest, TheTriggerRecordReadsEveryVersionsFields)
{
    TriggerRecord xRecord;
    xRecord.m_bWaitForEnd = false;
    xRecord.m_xAnimation.iValue = 9;
    std::vector<unsigned char> const aucV4 = RecordOf(xRecord);
    TriggerRecord xBack;
    ASSERT_TRUE(ReadWhole(xBack, aucV4));
    // Comparing the rewritten bytes covers every field the record writes, without naming each one
    // here.
    EXPECT_EQ(RecordOf(xBack), aucV4);
    // After the base: version 4 is bool, i32, u32, meta value; older ones
    // carry a dropped word first (0-2) and fewer fields.
    std::size_t const uBase = aucV4.size() - RecordOf(xRecord.m_xTarget).size() - 9;
    struct Case
    {
        unsigned int uVersion;
        std::vector<unsigned char> aucTail;
        bool bWait;
        int iAnimation;
    };
    std::vector<unsigned char> const aucWait{0};
    // False for the wait flag, then 9 as a little-endian i32. The hash is appended from memory in
    // host order, so the bytes agree only on a little-endian host.
    std::vector<unsigned char> aucWaitAnimation{0, 9, 0, 0, 0};
    unsigned int const uHash = TriggerRecord::kuDressingEnumHash;
    aucWaitAnimation.insert(aucWaitAnimation.end(), reinterpret_cast<unsigned char const*>(&uHash),
                            reinterpret_cast<unsigned char const*>(&uHash) + 4);
    std::vector<unsigned char> const aucDropped{7, 7, 7, 7};
    auto Join = [](std::vector<unsigned char> a, std::vector<unsigned char> const& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Fields that a version lacks must keep their defaults: version 0 has neither, so it expects
    // waiting and animation 0. Version 1 adds the flag, version 2 the animation, and version 3 is
    // version 2 without the dropped word.
    Case const axCases[] = {{0, aucDropped, true, 0},
                            {1, Join(aucDropped, aucWait), false, 0},
                            {2, Join(aucDropped, aucWaitAnimation), false, 9},
                            {3, aucWaitAnimation, false, 9}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        // Keeps only the base part. uBase is the full size less the meta value and 9 bytes: 1 for
        // the bool, 4 for the i32 and 4 for the u32.
        std::vector<unsigned char> aucOld(aucV4.begin(), aucV4.begin() + static_cast<long>(uBase));
        aucOld = WithVersion(Join(aucOld, rxCase.aucTail), rxCase.uVersion);
        TriggerRecord xOld;
        ASSERT_TRUE(ReadWhole(xOld, aucOld));
        EXPECT_EQ(xOld.m_bWaitForEnd, rxCase.bWait);
        EXPECT_EQ(xOld.m_xAnimation.iValue, rxCase.iAnimation);
    }
    unsigned int uRead = 0;
    TriggerRecord xNewer;
    ReadInto(xNewer, WithVersion(aucV4, 5), uRead);
    // A version newer than 4 must stop the reader right after the four-byte version word.
    EXPECT_EQ(uRead, 4u);
    TriggerRecord xCut;
    EXPECT_FALSE(ReadWhole(xCut, std::vector<unsigned char>(aucV4.begin(), aucV4.end() - 1)));
}

// ---- Salute --------------------------------------------------------------------------------

using Salute = ZT_Behaviour_BTA_Salute;

class SaluteTest : public SocialTest
{
protected:
    // Steps the node by 0.25 s and stops early once it finishes, so uUpdates is an upper limit.
    void Run(Salute& rxNode, unsigned int uUpdates)
    {
        for (unsigned int u = 0; u < uUpdates && !rxNode.IsFinished(); ++u)
            rxNode.Update(0.25f);
    }
};

TEST_F(SaluteTest, ASoldierTurnsToHisOfficerSalutesTwoToFiveSecondsAndRecordsIt)
{
    m_xWorld.xLook = {-1.0f, 0.0f, 0.0f};
    Salute xNode(m_xBrain);
    xNode.Activate();
    Run(xNode, 1);
    ASSERT_EQ(xNode.GetState(), Salute::kiTurning);
    EXPECT_EQ(m_xWorld.uStops, 1u);
    Run(xNode, 1);
    EXPECT_EQ(xNode.GetState(), Salute::kiTurning) << "looking 135 degrees off";
    // The exact direction from the origin to the officer at (4, 0, 4), so the turn counts as
    // complete on the next update.
    m_xWorld.xLook = Tolva_Vector_3(1.0f, 0.0f, 1.0f).GetNormalised();
    Run(xNode, 1);
    ASSERT_EQ(xNode.GetState(), Salute::kiSaluting);
    Run(xNode, 1);
    ASSERT_EQ(m_xWorld.axPlayed.size(), 1u);
    EXPECT_EQ(m_xWorld.axPlayed[0].iAnimation, 35);
    EXPECT_EQ(m_xWorld.afAngles.size(), 1u);
    EXPECT_FALSE(m_xWorld.axLooks.empty());
    // The officer looks the soldier's way (ShouldStopSaluting): still at least 2 s.
    m_xWorld.xActors[kuOfficer].xLook = {0.0f, 0.0f, 1.0f};
    m_xWorld.bDressingActive = true;
    // With the one saluting update above this makes 7 steps of 0.25 s, or 1.75 s, just short of
    // the 2 s minimum. The two steps after it reach 2.25 s and so pass it.
    Run(xNode, 6);
    EXPECT_EQ(m_xWorld.uCancels, 0u) << "1.75 s of salute";
    Run(xNode, 2);
    // At least one, because the sequence is still reported active after the cancel and the node
    // may ask again.
    EXPECT_GE(m_xWorld.uCancels, 1u);
    EXPECT_EQ(xNode.GetState(), Salute::kiSaluting) << "waits for the sequence to end";
    m_xWorld.bDressingActive = false;
    Run(xNode, 2);
    EXPECT_TRUE(xNode.IsFinished());
    EXPECT_FALSE(xNode.HasFailed());
    // Comparing the whole vector checks both that the partner was cleared exactly once and that
    // the salute was recorded.
    EXPECT_EQ(m_xWorld.abCleared, std::vector<bool>{true});
}

TEST_F(SaluteTest, AnOfficerTooFarOutOfSightTooNearOrMissingEndsTheSalute)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xOfficer;
        unsigned int uPartner;
        bool bLineClear;
        bool bFailed;
        bool bRecorded;
    };
    Case const axCases[] = {
        {"beyond 8 m: recorded, not saluted", {0.0f, 0.0f, 8.5f}, kuOfficer, true, false, true},
        {"out of sight: recorded, not saluted", {0.0f, 0.0f, 4.0f}, kuOfficer, false, false, true},
        {"within 0.7 m: failed", {0.0f, 0.0f, 0.6f}, kuOfficer, true, true, false},
        {"no partner: failed", {0.0f, 0.0f, 4.0f}, 999, true, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Assigning a fresh World drops the previous case's recordings but keeps the object's
        // address, so the installed pointer stays valid.
        m_xWorld = World();
        m_xWorld.PlaceOfficer(rxCase.xOfficer);
        m_xWorld.uPartner = rxCase.uPartner;
        m_xWorld.bLineClear = rxCase.bLineClear;
        m_xWorld.xLook = {0.0f, 0.0f, 1.0f};
        Salute xNode(m_xBrain);
        xNode.Activate();
        Run(xNode, 4);
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_EQ(xNode.HasFailed(), rxCase.bFailed);
        EXPECT_TRUE(m_xWorld.axPlayed.empty());
        // Each ending clears the partner exactly once, even when no actor was found; only the
        // failed ones clear it without recording.
        EXPECT_EQ(m_xWorld.abCleared, std::vector<bool>{rxCase.bRecorded});
    }
}

TEST_F(SaluteTest, SavedStatesReadVersion0AndRefuseDamage)
{
    Salute xNode(m_xBrain);
    xNode.Activate();
    // One update is enough to choose the partner and enter kiTurning, so the saved state holds
    // values that differ from a fresh node's.
    Run(xNode, 1);
    std::vector<unsigned char> const aucState = RecordOf(xNode);
    Salute xBack(m_xBrain);
    ASSERT_TRUE(ReadWhole(xBack, aucState));
    EXPECT_EQ(xBack.GetState(), Salute::kiTurning);
    EXPECT_EQ(xBack.GetPartner(), kuOfficer);
    unsigned int uRead = 0;
    Salute xNewer(m_xBrain);
    ReadInto(xNewer, WithVersion(aucState, 1), uRead);
    EXPECT_EQ(uRead, 4u);
    std::vector<unsigned char> aucBad(aucState);
    int const iBad = 4;
    // Overwrites a four-byte field with a value the reader must refuse. The offset is counted from
    // the end, so it has to be adjusted whenever the layout of the last 30 bytes changes.
    std::memcpy(aucBad.data() + aucBad.size() - 30, &iBad, 4);
    Salute xBad(m_xBrain);
    EXPECT_FALSE(ReadWhole(xBad, aucBad));
    Salute xCut(m_xBrain);
    EXPECT_FALSE(ReadWhole(xCut, std::vector<unsigned char>(aucState.begin(), aucState.end() - 1)));
}
} // namespace zt_social_test
