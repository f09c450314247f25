// Squad actions: the squad search board (commander, positions, the release
// by sides, member states, the end) and its survival form, and its record.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadSearch.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearchSurvival.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_behaviour_bta_squadsearch_test
{
using Search = ZT_Behaviour_BTA_SquadSearch;
constexpr float kfPi = 3.14159265358979f;

// The investigation centre every search here takes: the origin.
class AtOrigin final : public ZT_SquadSearch_Neighbours
{
public:
    // The return value says that a centre was found, which is what makes the searches here
    // investigations. The squad's guid is ignored, so every squad gets the same centre.
    bool GetInvestigationPositionForSquad(unsigned int, Tolva_Vector_3& rxCentre) const override
    {
        rxCentre = Tolva_Vector_3();
        return true;
    }
};

class ZT_SquadSearchTest : public ZT_SquadActionTestFixture
{
protected:
    // The base fixture is set up first and taken down last. Install receives the address of a
    // member of this fixture, so TearDown has to withdraw it before the fixture is destroyed.
    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        ZT_SquadSearch_Neighbours::Install(&m_xOrigin);
    }
    void TearDown() override
    {
        ZT_SquadSearch_Neighbours::Install(nullptr);
        ZT_SquadActionTestFixture::TearDown();
    }
    struct Member
    {
        unsigned int uGuid;
        Tolva_Vector_3 xAt;
        unsigned char ucEnemyType;
        bool bReacting = false;
    };
    // Each actor gets its allegiance, type and reaction before it joins, so the squad does not
    // take in a half-prepared member. The refresh comes last, when the list is complete. The squad
    // has the fixed guid 8120, so a test with several cases clears the squads and actors between
    // them.
    ZT_ServerEntity_Squad& MakeSquadOf(std::vector<Member> const& raxMembers)
    {
        ZT_ServerEntity_Squad& rxSquad = MakeSquad(8120, {});
        for (Member const& rxMember : raxMembers)
        {
            ZT_ServerEntity_Actor& rxActor = MakeActor(rxMember.uGuid, rxMember.xAt);
            rxActor.SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
            rxActor.SetEnemyType(rxMember.ucEnemyType);
            if (rxMember.bReacting)
                rxActor.GetProjectBrain()->GetReactionMap().PushReaction(0x51u, new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
            rxSquad.AddMember(rxMember.uGuid);
        }
        Refresh(rxSquad);
        return rxSquad;
    }
    // Keeps the order of the list, so comparing the result checks the order of the entries as well
    // as who is in them.
    static std::vector<unsigned int> PositionGuids(Search const& rxSearch)
    {
        std::vector<unsigned int> auGuids;
        for (Search::SearchPosition const& rxEntry : rxSearch.GetSearchPositions())
            auGuids.push_back(rxEntry.uGuid);
        return auGuids;
    }
    AtOrigin m_xOrigin;
};

constexpr unsigned char G = ZT_ENEMY_TYPE_GRUNT, O = ZT_ENEMY_TYPE_OFFICER, E = ZT_ENEMY_TYPE_ELITE;

TEST_F(ZT_SquadSearchTest, AnOfficerAnywhereCommandsElseTheNearest)
{
    struct Case
    {
        char const* szName;
        std::vector<Member> axMembers;
        unsigned int uCommander;
        std::vector<unsigned int> auPositions;
        std::vector<unsigned int> auReleased;
    };
    // In the first row the distances 5, 1 and 9 make 8122 the commander, and the others get a
    // position each. An officer 20 m away still beats a Grunt at 1 m, unless he is reacting.
    // Elites can command but get no position. With nobody eligible there is no commander, 999, and
    // 8121 is released at once, as no command would ever come.
    Case const axCases[] = {
        {"the nearest", {{8121, {5, 0, 0}, G}, {8122, {1, 0, 0}, G}, {8123, {9, 0, 0}, G}}, 8122, {8121, 8123}, {}},
        {"a far officer", {{8121, {1, 0, 0}, G}, {8122, {20, 0, 0}, O}, {8123, {2, 0, 0}, G}}, 8122, {8121, 8123}, {}},
        {"two officers: the last", {{8121, {1, 0, 0}, O}, {8122, {20, 0, 0}, O}, {8123, {2, 0, 0}, G}}, 8122, {8121, 8123}, {}},
        {"elites only", {{8121, {4, 0, 0}, E}, {8122, {3, 0, 0}, E}}, 8122, {}, {}},
        {"a reacting member takes no part", {{8121, {1, 0, 0}, O, true}, {8122, {5, 0, 0}, G}, {8123, {7, 0, 0}, G}}, 8122, {8123}, {}},
        {"nobody eligible", {{8121, {1, 0, 0}, G, true}}, 999, {}, {8121}},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf(rxCase.axMembers);
        auto pxSearch = std::make_unique<Search>(*rxSquad.GetBrain());
        Search& xSearch = *pxSearch;
        // The count of started searches is shared by the whole program and goes on rising from
        // test to test, so only the difference over one activation can be checked.
        unsigned int const uStartedBefore = Search::GetNumSearchesStarted();
        ASSERT_TRUE(xSearch.Activate()) << rxCase.szName;
        EXPECT_EQ(1u, Search::GetNumSearchesStarted() - uStartedBefore) << rxCase.szName << ": the report's count";
        EXPECT_TRUE(xSearch.IsInvestigation());
        EXPECT_EQ(rxCase.uCommander, xSearch.GetCommanderGuid()) << rxCase.szName;
        EXPECT_EQ(rxCase.auPositions, PositionGuids(xSearch)) << rxCase.szName;
        EXPECT_EQ(rxCase.auReleased, xSearch.GetNPCsInState(Search::STATE_RELEASED)) << rxCase.szName;
        // This concerns the squad of Elites alone. The released list must hold 8122 and not the
        // other Elite, 8121, who had no position to be released to.
        if (rxCase.auPositions.empty() && rxCase.uCommander != 999)
        {
            // Nobody to send: the first command releases the commander alone.
            xSearch.IssueCommand();
            EXPECT_EQ(std::vector<unsigned int>{rxCase.uCommander}, xSearch.GetNPCsInState(Search::STATE_RELEASED))
                << rxCase.szName;
        }
        xSearch.Deactivate();
        pxSearch.reset(); // nodes go before their brain
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

TEST_F(ZT_SquadSearchTest, ACommandReleasesOneSideWithItsGesture)
{
    // Offsets from the commander at the origin, with +x to the right and +z ahead. They are uneven
    // on purpose: (3, 0, -4) lies about 143 degrees to the right, yet the expected gesture is 135,
    // so the gesture points to a quarter and not to an exact place.
    Tolva_Vector_3 const xRightFront(5, 0, 5), xRightBehind(3, 0, -4), xLeftFront(-5, 0, 5), xLeftBehind(-2, 0, -6);
    struct Case
    {
        char const* szName;
        std::vector<Tolva_Vector_3> axPositions; // of members 8122, 8123, ...
        std::vector<unsigned int> auReleased;    // by the first command
        float fAngle;
    };
    // The side comes from the last entry, and front or behind from the larger number on that side.
    // In the fourth row two of three are behind, giving -3 pi/4. In the last row 8125 is on the
    // right, so 8123 and 8125 go; one is in front and one behind, and the tie goes to the front,
    // pi/4.
    Case const axCases[] = {
        {"all on the right, in front", {xRightFront, xRightBehind, xRightFront}, {8122, 8123, 8124}, kfPi / 4},
        {"right, behind", {xRightBehind}, {8122}, 3 * kfPi / 4},
        {"left, in front", {xLeftFront}, {8122}, -kfPi / 4},
        {"left, mostly behind", {xLeftBehind, xLeftFront, xLeftBehind}, {8122, 8123, 8124}, -3 * kfPi / 4},
        {"the last entry's side only", {xLeftFront, xRightBehind, xLeftBehind, xRightFront}, {8123, 8125}, kfPi / 4},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<Member> axMembers = {{8121, {0, 0, 0}, O}};
        // The searchers start together 30 m ahead. Had the node used where they stand instead of
        // the positions registered below, no row would give a gesture to the side or behind.
        for (unsigned int u = 0; u < rxCase.axPositions.size(); ++u)
            axMembers.push_back({8122 + u, {0, 0, 30}, G});
        ZT_ServerEntity_Squad& rxSquad = MakeSquadOf(axMembers);
        ZT_ServerEntity_Actor& rxCommander = *ZT_ServerEntity_Actor::FindActor(8121);
        auto pxSearch = std::make_unique<Search>(*rxSquad.GetBrain());
        Search& xSearch = *pxSearch;
        ASSERT_TRUE(xSearch.Activate());
        ASSERT_EQ(8121u, xSearch.GetCommanderGuid());

        // It waits until every member has chosen.
        xSearch.RegisterSearchPosition(8122, rxCase.axPositions[0]);
        // With a single searcher the one registration already completes the list, so there is no
        // waiting left to check.
        if (rxCase.axPositions.size() > 1)
        {
            xSearch.IssueCommand();
            EXPECT_TRUE(xSearch.GetNPCsInState(Search::STATE_RELEASED).empty()) << rxCase.szName;
        }
        for (unsigned int u = 1; u < rxCase.axPositions.size(); ++u)
            xSearch.RegisterSearchPosition(8122 + u, rxCase.axPositions[u]);
        ASSERT_TRUE(xSearch.AllSearchPositionsFound());
        xSearch.IssueCommand();
        EXPECT_EQ(rxCase.auReleased, xSearch.GetNPCsInState(Search::STATE_RELEASED)) << rxCase.szName;
        EXPECT_EQ(ZT_Behaviour_BTA_SquadSearch::kiGestureAnimation, rxCommander.GetBehaviourDressingAnimation());
        EXPECT_FLOAT_EQ(rxCase.fAngle, rxCommander.GetDressingParameter()) << rxCase.szName;

        // Later commands release the rest, then the commander itself.
        for (unsigned int u = 0; u < 3 && !xSearch.IsNPCInState(8121, Search::STATE_RELEASED); ++u)
            xSearch.IssueCommand();
        // Two more commands are enough at most, one for the other side and one for the commander;
        // the loop's limit of three keeps a search that stops releasing from hanging the test.
        EXPECT_TRUE(xSearch.GetSearchPositions().empty()) << rxCase.szName;
        EXPECT_TRUE(xSearch.IsNPCInState(8121, Search::STATE_RELEASED)) << rxCase.szName;
        EXPECT_TRUE(xSearch.AreAllNPCsInState(Search::STATE_RELEASED)) << rxCase.szName;
        xSearch.Deactivate();
        pxSearch.reset(); // nodes go before their brain
        m_apxSquads.clear();
        m_apxActors.clear();
    }
}

// One search is followed through its whole life, so the steps depend on each other: the states set
// by a join, a death and a failed choice are what the later checks of the end rely on.
TEST_F(ZT_SquadSearchTest, JoinersDeathsAndTheEnd)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8121, {0, 0, 0}, O}, {8122, {0, 0, 5}, G}, {8123, {0, 0, 6}, G}});
    Search xSearch(*rxSquad.GetBrain());
    ASSERT_TRUE(xSearch.Activate());
    // The join and the death below reach the search through the squad's tracked slot, so nothing
    // after this line would hold if the slot were empty.
    ASSERT_EQ(&xSearch, rxSquad.GetCurrentTrackedBehaviour());

    // A member joining mid-search counts as released and finished at once.
    MakeActor(8124).SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
    // The newcomer has no position and will get no command. Without both states set at once, the
    // search would wait for a member it never sent out.
    rxSquad.AddMember(8124);
    EXPECT_TRUE(xSearch.IsNPCInState(8124, Search::STATE_RELEASED));
    EXPECT_TRUE(xSearch.IsNPCInState(8124, Search::STATE_FINISHED));

    // The commander dies: everybody is released, nobody commands.
    rxSquad.OnMemberDeath(8121);
    EXPECT_EQ(999u, xSearch.GetCommanderGuid());
    // With no commander left nobody could give the signal, so the two waiting searchers are set
    // free. 8124 was released when it joined and must appear just once.
    EXPECT_EQ((std::vector<unsigned int>{8122, 8123, 8124}), xSearch.GetNPCsInState(Search::STATE_RELEASED));

    // A member that cannot choose leaves the list; the search goes on until all finished.
    xSearch.FailedToFindSearchPosition(8122);
    EXPECT_EQ(std::vector<unsigned int>{8123}, PositionGuids(xSearch));
    // 8122 and 8124 have now finished, but 8123 has not, and that alone keeps the search going
    // through the update.
    xSearch.RegisterNPCState(8122, Search::STATE_FINISHED);
    xSearch.Update(0.1f);
    EXPECT_FALSE(xSearch.IsFinished());

    // A listed member that is dead does not hold the end up; one reacting does.
    ZT_ServerEntity_Actor::FindActor(8123)->SetHealth(0.0f);
    // The strength has to be counted again after the health is changed by hand. The 2 are 8122 and
    // 8124, and both count as finished, so the reaction pushed next is the one thing that can
    // still hold up the end.
    rxSquad.UpdateNumSquadMembers();
    ASSERT_EQ(2u, rxSquad.GetStrength());
    ZT_ServerEntity_Actor::FindActor(8122)->GetProjectBrain()->GetReactionMap().PushReaction(
        0x51u, new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
    xSearch.Update(0.1f);
    EXPECT_FALSE(xSearch.IsFinished());
    ZT_ServerEntity_Actor::FindActor(8122)->GetProjectBrain()->GetReactionMap().ClearCurrentReactions();
    xSearch.Update(0.1f);
    EXPECT_TRUE(xSearch.IsFinished());
    EXPECT_FALSE(xSearch.HasFailed());

    // Deactivation takes away the searchers' locks and only those.
    Tolva_Vector_3 const xAt(3, 0, 3);
    // Two locks at the same place with the same owner, differing only in type. The type 0 lock
    // must survive, which shows that deactivation removes by type and not simply by owner.
    ZT_LockSpace::RegisterLock(xAt, 8122, Search::kuLockTypeSearch, ZT_LockSpace::GetLockSizeStandard());
    ZT_LockSpace::RegisterLock(xAt, 8122, 0, ZT_LockSpace::GetLockSizeStandard());
    xSearch.Deactivate();
    EXPECT_FALSE(ZT_LockSpace::IsLockedOfType(xAt, Search::kuLockTypeSearch, 8139, ZT_LockSpace::GetLockSizeStandard()));
    EXPECT_TRUE(ZT_LockSpace::IsLockedOfType(xAt, 0, 8139, ZT_LockSpace::GetLockSizeStandard()));
    EXPECT_EQ(nullptr, rxSquad.GetCurrentTrackedBehaviour());
}

TEST_F(ZT_SquadSearchTest, TheSurvivalFormStandsInTheAssignedTargetAndNeverEnds)
{
    // With no neighbour installed there is no investigation centre on offer, so the search has to
    // take its centre from the assigned target.
    ZT_SquadSearch_Neighbours::Install(nullptr);
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8121, {0, 0, 0}, G}});
    MakeActor(8130, Tolva_Vector_3(7, 0, 9));
    rxSquad.SetAttackTargetGuid(8130);
    ZT_Knowledge_Vision::RegisterTarget(8130);
    ZT_Behaviour_BTA_SquadSearchSurvival xSearch(*rxSquad.GetBrain());
    EXPECT_TRUE(xSearch.IsBaseOrDerivativeOf(ZT_Behaviour_BTA_SquadSearch::kuTypeID));
    // The threat is known before activation: it comes from the squad's attack target, not from
    // anything the search works out as it starts.
    EXPECT_EQ(8130u, xSearch.GetBestThreatGuid());
    unsigned int const uStartedBefore = Search::GetNumSearchesStarted();
    ASSERT_TRUE(xSearch.Activate());
    EXPECT_EQ(1u, Search::GetNumSearchesStarted() - uStartedBefore) << "the survival form counts with the plain one";
    EXPECT_FALSE(xSearch.IsInvestigation());
    EXPECT_EQ(Tolva_Vector_3(7, 0, 9), xSearch.GetInitialSearchCentre()) << "the target's position, cooling down";
    // Every member finished is the state in which the plain search ends at its next update. The
    // survival form must carry on, so it stops only when it is deactivated from outside.
    xSearch.RegisterAllNPCState(Search::STATE_FINISHED);
    xSearch.Update(0.1f);
    EXPECT_FALSE(xSearch.IsFinished());
    xSearch.Deactivate();
    // The registration is made through the class and not through the squad, so it would remain for
    // later tests if it were not taken back here.
    ZT_Knowledge_Vision::UnregisterTarget(8130);
}

// The record factory and the squad brain make the built classes.
TEST_F(ZT_SquadSearchTest, TheFactoriesMakeTheSquadActions)
{
    struct Case
    {
        unsigned int uRecord, uBehaviour;
    };
    // The record and the behaviour have separate type ids. They agree for 1008 and 1047, but
    // record 1074 goes with behaviour 1075, so a factory that mixed the two up would be caught by
    // the middle pair.
    for (Case const xCase : {Case{1008, 1008}, Case{1074, 1075}, Case{1047, 1047}})
    {
        std::unique_ptr<Kovo_BehaviourParams> pxRecord(Kovo_BehaviourParams::Create(xCase.uRecord, xCase.uBehaviour));
        ASSERT_NE(nullptr, pxRecord) << xCase.uRecord;
        EXPECT_EQ(xCase.uRecord, pxRecord->GetTypeID());
        EXPECT_EQ(xCase.uBehaviour, pxRecord->GetBehaviourTypeID());
        // 1047 must give the member-tree record; the two searches share one record class. The ids
        // alone would not prove this, since a plain base record could carry the same numbers.
        bool const bBuilt = xCase.uRecord == 1047 ? dynamic_cast<ZT_BehaviourParams_BTA_SetMemberBT*>(pxRecord.get()) != nullptr
                                                  : dynamic_cast<ZT_BehaviourParams_BTA_SquadSearch*>(pxRecord.get()) != nullptr;
        EXPECT_TRUE(bBuilt) << xCase.uRecord;
    }
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8121, {0, 0, 0}, G}});
    ZT_Brain_Squad& rxBrain = *rxSquad.GetBrain();
    for (unsigned int const uType : {1008u, 1075u, 1047u})
    {
        Kovo_Behaviour* pxNode = rxBrain.CreateBehaviour(uType);
        ASSERT_NE(nullptr, pxNode) << uType;
        EXPECT_TRUE(pxNode->IsBaseOrDerivativeOf(uType));
        EXPECT_EQ(uType != 1047, dynamic_cast<ZT_Behaviour_BTA_SquadSearch*>(pxNode) != nullptr) << uType;
        // A node made by the brain goes back to the brain for destruction instead of being deleted
        // here.
        rxBrain.DestroyBehaviour(pxNode);
    }
}

// ---------------------------------------------------------------------------
// Record.

TEST_F(ZT_SquadSearchTest, TheRecordReadsBackAndSkipsWhatItCannotUse)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquadOf({{8121, {0, 0, 0}, O}, {8122, {2, 0, 5}, G}, {8123, {-2, 0, 6}, G}});
    Search xSaved(*rxSquad.GetBrain());
    ASSERT_TRUE(xSaved.Activate());
    // Only 8123 chooses a position, so the saved list holds one entry that is found and one that
    // is not. 8123 is the last entry, which is why the check of back() below expects a found one.
    xSaved.RegisterSearchPosition(8123, Tolva_Vector_3(1, 2, 3));
    xSaved.RegisterNPCState(8123, Search::STATE_FINISHED);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSaved.WriteToChunkStream(xOut);

    Search xBack(*rxSquad.GetBrain());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(8121u, xBack.GetCommanderGuid());
    ASSERT_EQ(PositionGuids(xSaved), PositionGuids(xBack));
    EXPECT_TRUE(xBack.GetSearchPositions().back().bFound);
    EXPECT_EQ(xSaved.GetSearchRootDirection(), xBack.GetSearchRootDirection());
    EXPECT_TRUE(xBack.IsNPCInState(8123, Search::STATE_FINISHED));
    EXPECT_EQ(&xBack, rxSquad.GetCurrentTrackedBehaviour()) << "an active search tracks itself again";

    // Hand-made records after the version word and the squad-base block.
    Tolva_Chunk_Memory_Stream xBlock(64u);
    // The qualified call writes the squad-base part alone. It is taken while xSaved is active, and
    // the same block goes into each hand-made record whose version the node knows.
    xSaved.ZT_Behaviour_BTA_SquadBase::WriteToChunkStream(xBlock);
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        std::vector<unsigned int> auFields;
        bool bRead;
        unsigned int uCommander;
        std::vector<unsigned int> auFinished;
    };
    // The raw bits of 1.0f, needed because the fields of the table are plain words.
    unsigned int const uFloat1 = 0x3F800000u;
    // The first row reads: an obsolete word, 3 states, state 0 with 8122, state 7 with two guids,
    // state 1 with 8123, one position, the commander. The guids of state 7 must be stepped over,
    // or all that follows would shift. In the refused rows 0x40000000 guids of 4 bytes and
    // 0x10000000 positions of 16 bytes both come to 2^32, which is 0 in 32 bits, so a test on that
    // product would let them through.
    Case const axCases[] = {
        {"an unknown state's guids skipped", 5, {0, 3, 0, 1, 8122, 7, 2, 1, 2, 1, 1, 8123, 1, 8122, uFloat1, 0, 0, 8121},
         true, 8121, {8123}},
        {"version 4: positions read as chosen", 4, {0, 1, 1, 0, 1, 8122, 0, 0, uFloat1, 8121, 0}, true, 8121, {}},
        {"a state count past the bytes", 7, {0xFFFFFFFFu}, false, 999, {}},
        {"a guid count past the bytes", 7, {1, 1, 0x40000000u, 8122}, false, 999, {}},
        {"a position count past the bytes", 5, {0, 0, 0x10000000u, 8122}, false, 999, {}},
        {"newer: nothing more read", 8, {}, true, 999, {}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xRecord(256u);
        xRecord << rxCase.uVersion;
        if (rxCase.uVersion <= Search::kuRecordVersion)
            xRecord.Write(xBlock.GetPosition(), xBlock.GetBuffer());
        // Versions 2 to 6 hold one obsolete word after the block, given as the first field.
        for (unsigned int const uWord : rxCase.auFields)
            xRecord << uWord;
        if (rxCase.uVersion == 4)
            xRecord << static_cast<unsigned char>(0); // the fifth obsolete byte
        Search xRead(*rxSquad.GetBrain());
        Tolva_Chunk_Memory_Stream xRecordIn(xRecord.GetBuffer(), xRecord.GetPosition());
        EXPECT_EQ(rxCase.bRead, xRead.ReadFromChunkStream(xRecordIn)) << rxCase.szName;
        // A refused record has to leave a console line naming it. The remaining checks are passed
        // over, since a read that stopped partway need not have reached the end of its bytes.
        if (!rxCase.bRead)
        {
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Squad search record")) << rxCase.szName;
            continue;
        }
        EXPECT_EQ(xRecord.GetPosition(), xRecordIn.GetPosition()) << rxCase.szName;
        EXPECT_EQ(rxCase.uCommander, xRead.GetCommanderGuid()) << rxCase.szName;
        EXPECT_EQ(rxCase.auFinished, xRead.GetNPCsInState(Search::STATE_FINISHED)) << rxCase.szName;
        // Versions 4 and 5 carry no mark for a chosen position, so their entries must count as
        // chosen or the commander would wait for members who had already decided. For the newer
        // version the list is empty, and an empty list counts as complete.
        EXPECT_TRUE(xRead.AllSearchPositionsFound()) << rxCase.szName;
    }
    xBack.Deactivate();
    xSaved.Deactivate();
}
} // namespace zt_behaviour_bta_squadsearch_test
