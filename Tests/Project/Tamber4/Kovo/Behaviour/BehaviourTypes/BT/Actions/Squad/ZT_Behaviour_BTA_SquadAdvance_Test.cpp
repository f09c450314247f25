// Squad actions: the squad advance board (waiting and in-position lists,
// the commander and the spread angle, the end) and its record.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadAdvance.h"

#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTallyTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

namespace zt_behaviour_bta_squadadvance_test
{
using Advance = ZT_Behaviour_BTA_SquadAdvance;
using Guids = std::vector<unsigned int>;
constexpr unsigned int N = ZT_Behaviour_BTA_SquadBase::kuNoGuid;

class ZT_SquadAdvanceTest : public ZT_SquadTallyTestFixture
{
protected:
    // Appends the words low byte first, four bytes to a word, so that a table of numbers can serve
    // as a stream: 8281 is 0x2059 and becomes 59 20 00 00. The bytes are shifted out by hand, so
    // the layout does not depend on the host's byte order.
    static void Words(std::vector<unsigned char>& raucBytes, std::initializer_list<unsigned int> auWords)
    {
        for (unsigned int const uWord : auWords)
            for (unsigned int u = 0; u < 4; ++u)
                raucBytes.push_back(static_cast<unsigned char>(uWord >> (8 * u)));
    }
    // Holds only if the node accepts the record and also stops exactly at its end. Without the
    // position check a reader that left the last list unread would still pass.
    static bool Read(Advance& rxNode, std::vector<unsigned char> const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), static_cast<unsigned int>(raucBytes.size()));
        return rxNode.ReadFromChunkStream(xIn) && xIn.GetPosition() == raucBytes.size();
    }
};

// Both SetIsInPosition and IsWaitingForCommand count as a member's report. The choice falls due
// when the last of the three has reported, which here is the question asked for 8283; the checks
// before it prove that nobody is named sooner.
TEST_F(ZT_SquadAdvanceTest, TheCommanderIsChosenWhenTheLastMemberReportsWithAPenaltyForBeingOutOfPosition)
{
    // The threat's last known position is the origin.
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 29}}, {8282, {0, 0, 0.5f}}, {8283, {0, 0, 40}}});
    Advance xAdvance(*rxSquad.GetBrain());
    ASSERT_TRUE(xAdvance.Activate());
    xAdvance.SetIsInPosition(8281, true);
    EXPECT_TRUE(xAdvance.IsWaitingForCommand(8282)) << "not everyone has reported";
    EXPECT_EQ(N, xAdvance.GetCommanderGuid());
    // 8281 has reported already. If reports were simply counted, this would be the third for a
    // squad of three and would name a commander while 8283 is still silent.
    xAdvance.SetIsInPosition(8281, true);
    EXPECT_EQ(N, xAdvance.GetCommanderGuid()) << "a repeated report picks nobody";
    EXPECT_TRUE(xAdvance.IsWaitingForCommand(8283)) << "a commander exists: wait for his signal";
    // The distances to the threat are 29, 0.5 and 40 m. For 8281 to win, the handicap on a member
    // out of position has to outweigh the 28.5 m by which 8282 is nearer.
    EXPECT_EQ(8281u, xAdvance.GetCommanderGuid()) << "29 m in position beats 0.5 m out of it";
    // Asking is what puts a member on the waiting list, in the order of asking. 8281 only reported
    // itself in position and so is not on it.
    EXPECT_EQ((Guids{8282, 8283}), xAdvance.GetWaiting());

    xAdvance.SetIsInPosition(8282, true);
    EXPECT_EQ((Guids{8283}), xAdvance.GetWaiting()) << "in position leaves the waiting list";
    // The death empties the commander's slot and takes 8281 off the in-position list. It names no
    // successor by itself, although 8282 stands in position.
    xAdvance.OnMemberDeath(8281);
    EXPECT_EQ(N, xAdvance.GetCommanderGuid());
    EXPECT_EQ((Guids{8282}), xAdvance.GetInPosition());
    xAdvance.SetIsInPosition(8282, false);
    EXPECT_TRUE(xAdvance.GetInPosition().empty());
    xAdvance.Deactivate();
}

TEST_F(ZT_SquadAdvanceTest, SquadsThatCannotCommandReleaseEveryoneOnceAllHaveReported)
{
    struct Case
    {
        char const* szName;
        std::vector<Member> axMembers;
    };
    // Two separate grounds for having no commander: a squad of two without a Grunt, and a squad
    // with nobody else to command. Both must end in release, or the members would wait for a
    // signal that nobody can give.
    Case const axCases[] = {
        {"no Grunt", {{8281, {0, 0, 5}, kucElite}, {8282, {0, 0, 6}, kucOfficer}}},
        {"one member", {{8281, {0, 0, 5}}}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf(rxCase.axMembers);
        {
            Advance xAdvance(*rxSquad.GetBrain());
            ASSERT_TRUE(xAdvance.Activate());
            bool bWaits = false;
            // Each pass overwrites the answer, so the check below sees the last member's alone. In
            // the squad of two, 8281 asks while 8282 has not yet reported; only the question of
            // 8282 completes the reports.
            for (Member const& rxMember : rxCase.axMembers)
                bWaits = xAdvance.IsWaitingForCommand(rxMember.uGuid);
            EXPECT_FALSE(bWaits);
            EXPECT_EQ(N, xAdvance.GetCommanderGuid());
            xAdvance.Deactivate();
        }
        // The inner block has ended by now, so the node is gone before the squad whose brain it
        // refers to. Clearing both lists lets the next case use guid 8281 again.
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

TEST_F(ZT_SquadAdvanceTest, TheSpreadAngleFollowsTheOthersAboutTheCommander)
{
    constexpr float kfQuarter = 1.5707963f;
    // The expected angle is in radians and signed. From the commander, 8282 at (10, 0, -10) lies
    // at offset (10, 0, 0), square to the right of +z, which gives +1.5708. With 8283 at the
    // mirrored place the two sides cancel to 0.
    struct Case
    {
        char const* szName;
        std::vector<Member> axOthers;
        float fAngle;
    };
    // The commander at (0, 0, -10) faces the origin (+z); right is positive.
    Case const axCases[] = {
        {"one to the right", {{8282, {10, 0, -10}}}, kfQuarter},
        {"one to the left", {{8282, {-10, 0, -10}}}, -kfQuarter},
        {"both sides", {{8282, {10, 0, -10}}, {8283, {-10, 0, -10}}}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        std::vector<Member> axMembers{{8281, {0, 0, -10}}};
        axMembers.insert(axMembers.end(), rxCase.axOthers.begin(), rxCase.axOthers.end());
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf(axMembers);
        {
            Advance xAdvance(*rxSquad.GetBrain());
            ASSERT_TRUE(xAdvance.Activate());
            // 8281 has to become the commander for the angles to hold. It is 10 m from the origin
            // against about 14.1 m for the others, and it alone is in position, so it wins on both
            // counts.
            xAdvance.SetIsInPosition(8281, true);
            for (Member const& rxOther : rxCase.axOthers)
                xAdvance.IsWaitingForCommand(rxOther.uGuid);
            // An assertion rather than an expectation, because the angle is measured about the
            // commander and would mean nothing about another member.
            ASSERT_EQ(8281u, xAdvance.GetCommanderGuid());
            EXPECT_NEAR(rxCase.fAngle, xAdvance.GetSpreadAngle(), 1e-4f);
            xAdvance.Deactivate();
        }
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

TEST_F(ZT_SquadAdvanceTest, TheAdvanceEndsWhenAllAreInPositionAndTheThreatWasLastDetectedOver5sAgo)
{
    struct Case
    {
        char const* szName;
        unsigned int uInPosition;
        float fDetectedAgo;
        bool bEnds;
    };
    // Both conditions are needed, and the time limit is exclusive: with everyone in position, a
    // detection exactly 5.0 s old keeps the advance going while one 5.5 s old ends it. The first
    // row shows that age alone, even 10 s, is not enough.
    Case const axCases[] = {
        {"one still moving", 1, 10.0f, false},
        {"all in position, detected 5 s ago", 2, 5.0f, false},
        {"all in position, detected 5.5 s ago", 2, 5.5f, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 5}}, {8282, {0, 0, 6}}});
        // The age is set against the timer's present value, so the case does not depend on how
        // long the test program has been running. It has to be in place before the update that
        // looks at it.
        Threat().m_fLatestDetectionTime = Tolva_Timers::GetLocalScaledTime() - rxCase.fDetectedAgo;
        {
            Advance xAdvance(*rxSquad.GetBrain());
            ASSERT_TRUE(xAdvance.Activate());
            for (unsigned int u = 0; u < rxCase.uInPosition; ++u)
                xAdvance.SetIsInPosition(8281 + u, true);
            xAdvance.Update(0.1f);
            EXPECT_EQ(rxCase.bEnds, xAdvance.IsFinished());
            EXPECT_FALSE(xAdvance.HasFailed());
            xAdvance.Deactivate();
        }
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

TEST_F(ZT_SquadAdvanceTest, TheRecordReadsItsOwnAndOlderVersionsAndRefusesCountsPastItsBytes)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8281, {0, 0, 5}}, {8282, {0, 0, 6}}});
    Advance xSaved(*rxSquad.GetBrain());
    ASSERT_TRUE(xSaved.Activate());
    // Both members report before the record is written, so it holds a chosen commander, one guid
    // in position and one waiting. The two lists differ, which would show them up if they were
    // read back in exchanged order.
    xSaved.SetIsInPosition(8281, true);
    xSaved.IsWaitingForCommand(8282);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSaved.WriteToChunkStream(xOut);
    Advance xBack(*rxSquad.GetBrain());
    ASSERT_TRUE(Read(xBack, std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition())));
    EXPECT_EQ(xSaved.GetCommanderGuid(), xBack.GetCommanderGuid());
    EXPECT_FLOAT_EQ(xSaved.GetSpreadAngle(), xBack.GetSpreadAngle());
    EXPECT_EQ((Guids{8281}), xBack.GetInPosition());
    EXPECT_EQ((Guids{8282}), xBack.GetWaiting());
    xSaved.Deactivate();

    // The squad-base block of an older record: before the marker, the
    // action base record alone (here: its version word 0 and a bare node).
    Tolva_Chunk_Memory_Stream xBase(64u);
    // The qualified call goes past the overrides and writes the action base's part alone. These
    // bytes are then put after the version word of the hand-made records.
    xSaved.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xBase);
    std::vector<unsigned char> const aucBase(xBase.GetBuffer(), xBase.GetBuffer() + xBase.GetPosition());
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        std::initializer_list<unsigned int> auTail;
        bool bReads;
        unsigned int uCommander;
        float fAngle;
    };
    // A list is a leading 1, a count and its guids. In version 11 the words after the angle are 1,
    // 1, 8282 for one guid and 1, 0 for an empty list. The count 0x40000000 at four bytes each
    // makes 2^32, which is 0 in 32 bits, so a test on that product would let it through. The
    // commander stands before the lists and is kept even when the record is refused.
    Case const axCases[] = {
        // 1-11, 1-9, 2-9, 3-9, 6-9 words; commander; angle; three vectors; a guid-float table.
        {"version 9", 9, {0, 0, 0, 0, 0, 8282, 0x3F800000u, 1, 0, 1, 1, 7, 1, 0, 1, 1, 7, 0x3F000000u}, true, 8282, 1.0f},
        // 1-11, 1-9, 2-9, 3-9, 6-9 words; commander; a byte (as a word here: none); three vectors; two pair tables.
        {"version 1", 1, {0, 0, 1, 0, 1, 0}, true, N, 0.0f},
        {"version 11", 11, {0, 8281, 0, 1, 1, 8282, 1, 0}, true, 8281, 0.0f},
        {"version 10, a count past the bytes", 10, {0, 8281, 0, 1, 0x40000000u, 8282}, false, 8281, 0.0f},
        {"version 13: not read", 13, {0, 8281}, true, N, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        std::vector<unsigned char> aucBytes;
        Words(aucBytes, {rxCase.uVersion});
        // A version newer than the node knows gets no base block, since reading stops at the
        // version word. The node then reports success and keeps its defaults: no commander and
        // angle 0.
        if (rxCase.uVersion <= Advance::kuRecordVersion)
            aucBytes.insert(aucBytes.end(), aucBase.begin(), aucBase.end());
        Words(aucBytes, rxCase.auTail);
        Advance xOld(*rxSquad.GetBrain());
        // The stream is built here instead of through Read, which also demands that the whole
        // record be used up. Version 13 is accepted with its two tail words left over.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_EQ(rxCase.bReads, xOld.ReadFromChunkStream(xIn));
        EXPECT_EQ(rxCase.uCommander, xOld.GetCommanderGuid());
        EXPECT_FLOAT_EQ(rxCase.fAngle, xOld.GetSpreadAngle());
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Squad advance record"));
}
} // namespace zt_behaviour_bta_squadadvance_test
