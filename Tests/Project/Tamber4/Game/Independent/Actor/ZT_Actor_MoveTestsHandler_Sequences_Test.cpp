// The move starts reach the actor's own layers: each move's record arrives
// in the sequence-start message as its sequence data (traversal, ladder,
// emerge, interaction, context), the Mount sequence with its move-start
// record, and a traversal continuation is applied to the running sequence
// and sent on as context-sequence data. The attractor the actor then
// traverses is set aside on its server half for the AI. The traversal's
// landing ends with the actor's traversal sequence.
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_SequenceRecordingActor.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace ZT_Actor_MoveTestsHandler_Sequences_Test_Local
{
typedef ZT_Actor_MoveTestsHandler Handler;
constexpr unsigned int kuActor = 18981;

// The actor's server half as far as the continuation goes: it keeps the
// context-sequence data sent to it.
class ContinuationServer final : public Tolva_Entity_Server
{
public:
    explicit ContinuationServer(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (pxMessage->usMsgID != ZT_ClientEntity_Actor::kusMsgContextSequenceData)
            return false;
        unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
        m_aaucData.emplace_back(puc, puc + pxMessage->uDataSize);
        m_abGuaranteed.push_back(pxMessage->bGuaranteed);
        return true;
    }
    bool HasClientEntities() const override { return false; }
    std::vector<std::vector<unsigned char>> m_aaucData;
    std::vector<bool> m_abGuaranteed;
};

class ZT_MoveTestsSequences : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_Actor_MoveTestsHandler_Neighbours::Set(nullptr);
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
        m_pxActor = std::make_unique<ZT_SequenceRecordingActor>(kuActor, Tolva_Vector_3(1.0f, 0.0f, 2.0f));
    }
    void TearDown() override
    {
        m_pxActor.reset();
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    template <typename T>
    T const* Data(size_t uIndex) const
    {
        return uIndex < m_pxActor->m_axStarts.size() ? dynamic_cast<T const*>(m_pxActor->m_axStarts[uIndex].pxData.get()) : nullptr;
    }
    std::unique_ptr<ZT_SequenceRecordingActor> m_pxActor;
};

void ExpectNear(Tolva_Vector_3 const& rxGot, Tolva_Vector_3 const& rxWant)
{
    EXPECT_NEAR(rxGot.x, rxWant.x, 1e-5f);
    EXPECT_NEAR(rxGot.y, rxWant.y, 1e-5f);
    EXPECT_NEAR(rxGot.z, rxWant.z, 1e-5f);
}

// Each kind of move arrives as its sequence with the record the sequence
// reads: the place and facing always, then the kind's own fields.
TEST_F(ZT_MoveTestsSequences, EachMoveStartsItsSequenceWithItsRecord)
{
    Tolva_Vector_3 const xAt(3.0f, -1.0f, 4.0f);
    Tolva_Vector_3 const xFacing(0.0f, 0.0f, 1.0f);
    unsigned int const uTraversal = m_pxActor->IsAIActor() ? Handler::kuAITraversalLayer : Handler::kuPlayerTraversalLayer;
    struct Case
    {
        char const* szName;
        int eMove;
        unsigned int uSequence;
        unsigned int uType;
    };
    Case const axCases[] = {
        {"a vault", Handler::MOVE_VAULT, uTraversal, ZT_SEQUENCEDATA_OBSTACLETRAVERSAL},
        {"a ladder's getting off", Handler::MOVE_LADDER_OFF, uTraversal, ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_LADDER},
        {"the cover emerge", Handler::MOVE_COVER_EMERGE, 0xF8931F21u, ZT_SEQUENCEDATA_EMERGE},
        {"a corpse search", Handler::MOVE_SEARCH_CORPSE, 0x0D9946E4u, ZT_SEQUENCEDATA_OBJECTINTERACT},
        {"a booby trap", Handler::MOVE_SET_BOOBY_TRAP, 0x0D9946E4u, ZT_SEQUENCEDATA_OBJECTINTERACT},
        {"the snuff box", Handler::MOVE_USE_SNUFFBOX, 0x0D9946E4u, ZT_SEQUENCEDATA_CONTEXTSEQUENCE},
        {"a drop down", Handler::MOVE_DROP_DOWN, 0xD1D8F4BFu, ZT_SEQUENCEDATA_CONTEXTSEQUENCE},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxActor->m_axStarts.clear();
        ASSERT_TRUE(Handler::StartMove(rxCase.eMove, m_pxActor.get(), xAt, xFacing, 0x1234u));
        ASSERT_EQ(m_pxActor->m_axStarts.size(), 1u);
        ZT_SequenceRecordingActor::Start const& rxStart = m_pxActor->m_axStarts[0];
        EXPECT_EQ(rxStart.uSequence, rxCase.uSequence);
        EXPECT_EQ(rxStart.uTarget, 999u);
        ASSERT_NE(rxStart.pxData, nullptr);
        EXPECT_EQ(rxStart.pxData->GetType(), rxCase.uType);
        auto const* const pxPlace = dynamic_cast<Tolva_AnimLayer_SequenceData_PosAndDir const*>(rxStart.pxData.get());
        ASSERT_NE(pxPlace, nullptr);
        if (rxCase.eMove != Handler::MOVE_LADDER_OFF)
            ExpectNear(pxPlace->m_xPosition, xAt);
        ExpectNear(pxPlace->m_xDirection, xFacing);
        EXPECT_EQ(rxStart.bGuaranteed, rxCase.eMove != Handler::MOVE_COVER_EMERGE) << "queued unless the emerge";
    }

    // The kinds' own fields, from a second round of the same starts.
    m_pxActor->m_axStarts.clear();
    m_pxActor->SetMovementSpeed(2);
    for (int const eMove : {Handler::MOVE_VAULT, Handler::MOVE_SEARCH_CORPSE, Handler::MOVE_USE_SNUFFBOX, Handler::MOVE_DROP_DOWN})
        Handler::StartMove(eMove, m_pxActor.get(), xAt, xFacing, 0x1234u);
    auto const* const pxVault = Data<ZT_AnimLayer_SequenceData_ObstacleTraversal>(0);
    ASSERT_NE(pxVault, nullptr);
    EXPECT_EQ(pxVault->m_uTraversalState, Handler::s_aeTraversalMovementInitialStates[Handler::MOVE_VAULT]);
    EXPECT_EQ(pxVault->m_uAttractorID, 0x1234u);
    EXPECT_EQ(pxVault->m_uMovementSpeed, 2u);
    auto const* const pxSearch = Data<ZT_AnimLayer_SequenceData_ObjectInteract>(1);
    ASSERT_NE(pxSearch, nullptr);
    EXPECT_EQ(pxSearch->m_iInteractionKind, 2);
    EXPECT_EQ(pxSearch->m_uContextMoveBlueprint, 0x3BF0E5F3u);
    auto const* const pxSnuff = Data<ZT_AnimLayer_SequenceData_ContextSequence>(2);
    ASSERT_NE(pxSnuff, nullptr);
    EXPECT_EQ(pxSnuff->m_uContextMoveBlueprint, 0xFFD48B89u);
    auto const* const pxDrop = Data<ZT_AnimLayer_SequenceData_ContextSequence>(3);
    ASSERT_NE(pxDrop, nullptr);
    EXPECT_EQ(pxDrop->m_uContextMoveBlueprint, 0u);

    // A move with no sequence of its own starts nothing.
    m_pxActor->m_axStarts.clear();
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_TO_PRONE, m_pxActor.get(), xAt, xFacing, 0));
    EXPECT_TRUE(m_pxActor->m_axStarts.empty());
}

// Mount: the turret's place and facing in a move-start record, the
// sequence's raw data (no record type of its own).
TEST_F(ZT_MoveTestsSequences, MountStartsItsSequenceWithTheMoveStartRecord)
{
    struct Turret : ZT_Actor_MoveTestsHandler_Neighbours
    {
        Turret() { Set(this); }
        ~Turret() override { Set(nullptr); }
        bool GetTurretMount(unsigned int uGuid, TurretMount& rxMount) override
        {
            if (uGuid != 4700u)
                return false;
            rxMount.xPosition = Tolva_Vector_3(5.0f, 0.0f, 6.0f);
            rxMount.xFacing = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
            return true;
        }
    } xTurret;
    EXPECT_FALSE(Handler::ActorMoveRequest(Handler::MOVE_MOUNT, m_pxActor.get(), 4701u));
    EXPECT_TRUE(m_pxActor->m_axStarts.empty());
    ASSERT_TRUE(Handler::ActorMoveRequest(Handler::MOVE_MOUNT, m_pxActor.get(), 4700u));
    ASSERT_EQ(m_pxActor->m_axStarts.size(), 1u);
    ZT_SequenceRecordingActor::Start const& rxStart = m_pxActor->m_axStarts[0];
    EXPECT_EQ(rxStart.uSequence, 0x230449BBu);
    EXPECT_EQ(rxStart.uTarget, 999u);
    EXPECT_TRUE(rxStart.bGuaranteed);
    EXPECT_EQ(rxStart.uDataFlag, 0u);
    ZT_Msg_MoveStart xRecord;
    ASSERT_TRUE(ZT_Msg_MoveStart::Read(rxStart.aucData.data(), static_cast<unsigned int>(rxStart.aucData.size()), xRecord));
    EXPECT_EQ(rxStart.aucData.size(), size_t(ZT_Msg_MoveStart::kuBytes));
    EXPECT_EQ(xRecord.m_xHeader.m_uMoveID, Handler::kuMountParameter);
    EXPECT_EQ(xRecord.m_uOtherGuid, 4700u);
    ExpectNear(xRecord.m_xPosition, Tolva_Vector_3(5.0f, 0.0f, 6.0f));
    ExpectNear(xRecord.m_xDirection, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
}

// A continuation is applied here to the running traversal (its pose
// becomes the manager's pending target) and goes reliably to the actor's
// server half as the record's stream form; without a manager nothing is
// applied but the others still hear of it, and a record that is not a
// traversal's goes nowhere.
TEST_F(ZT_MoveTestsSequences, ContinuationsAreAppliedHereAndSentOn)
{
    auto* const pxServer = new ContinuationServer(kuActor);
    ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord xRecord;
    xRecord.uClass = ZT_SEQUENCEDATA_OBSTACLETRAVERSAL;
    xRecord.xPosition = Tolva_Vector_3(2.0f, -1.5f, 3.0f);
    xRecord.xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xRecord.eTraversalState = 7;
    xRecord.uAttractorId = 0x55u;
    ZT_Actor_MoveTestsHandler_Neighbours& rxDefaults = ZT_Actor_MoveTestsHandler_Neighbours::Get();

    rxDefaults.RequestContinuation(*m_pxActor, xRecord, false);
    EXPECT_LT(m_pxActor->GetContinuationAppliedTime(), 0.0f) << "no manager: nothing applied";
    ASSERT_EQ(pxServer->m_aaucData.size(), 1u);

    auto* const pxManager = new (std::nothrow) ZT_Animation_Layer_SequenceManager(nullptr);
    ASSERT_NE(pxManager, nullptr);
    m_pxActor->m_xLayers.SetSequenceManager(pxManager);
    rxDefaults.RequestContinuation(*m_pxActor, xRecord, true);
    EXPECT_TRUE(pxManager->HasPendingInterpolationTarget());
    EXPECT_GE(m_pxActor->GetContinuationAppliedTime(), 0.0f);
    ASSERT_EQ(pxServer->m_aaucData.size(), 2u);
    for (size_t u = 0; u < 2; ++u)
    {
        SCOPED_TRACE(u);
        EXPECT_TRUE(pxServer->m_abGuaranteed[u]);
        std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxSent(Tolva_Animation_Layer_System::CreateSequenceDataInstance(
            pxServer->m_aaucData[u].data(), static_cast<unsigned int>(pxServer->m_aaucData[u].size())));
        auto const* const pxTraversal = dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal const*>(pxSent.get());
        ASSERT_NE(pxTraversal, nullptr);
        EXPECT_EQ(pxTraversal->m_uTraversalState, 7u);
        EXPECT_EQ(pxTraversal->m_uAttractorID, 0x55u);
        ExpectNear(pxTraversal->m_xPosition, xRecord.xPosition);
    }

    xRecord.uClass = ZT_SEQUENCEDATA_CONTEXTSEQUENCE;
    rxDefaults.RequestContinuation(*m_pxActor, xRecord, true);
    EXPECT_EQ(pxServer->m_aaucData.size(), 2u);
}

// The traversal state machine's sequence facts are the actor's traversal
// sequence's on its own layers, whatever other sequence plays: running
// (ladder entry, fall sequence, melee) while it plays or waits, ended
// otherwise; an entry completes only while it is the current sequence with
// a playing state and its manager has no pending pose. Drops stay allowed.
TEST_F(ZT_MoveTestsSequences, TheTraversalFactsFollowTheActorsTraversalSequence)
{
    unsigned int const uTraversal = m_pxActor->IsAIActor() ? Handler::kuAITraversalLayer : Handler::kuPlayerTraversalLayer;
    auto* const pxManager = new (std::nothrow) ZT_Animation_Layer_SequenceManager(nullptr);
    ASSERT_NE(pxManager, nullptr);
    m_pxActor->m_xLayers.SetSequenceManager(pxManager);
    Tolva_Animation_Layer_Handler& rxLayers = m_pxActor->m_xLayers;
    struct Case
    {
        char const* szName;
        unsigned int uSequence;   // 0: none
        uint16_t uState;
        bool bPrimary;
        bool bPending;
        bool bRunning;
        bool bEntryComplete;
    };
    Case const axCases[] = {
        {"nothing plays", 0, 1, true, false, false, false},
        {"another sequence plays", 0x376BEB7Eu, 1, true, false, false, false},
        {"the traversal plays", uTraversal, 1, true, false, true, true},
        {"the traversal waits for its first state", uTraversal, 0xFFFF, true, false, true, false},
        {"the traversal plays on a secondary layer", uTraversal, 1, false, false, true, false},
        {"the traversal chains to a pending pose", uTraversal, 1, true, true, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_Animation_Layer_HandlerTestAccess::SetFlags(rxLayers, rxCase.bPrimary ? Tolva_Animation_Layer_Handler::FLAG_PRIMARY : 0u);
        if (rxCase.uSequence != 0)
            Tolva_Animation_Layer_HandlerTestAccess::SetSequence(rxLayers, rxCase.uSequence, rxCase.uState);
        pxManager->ResetZTFlags();
        if (rxCase.bPending)
            pxManager->SetPendingInterpolationTarget(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        ZT_Actor_MoveTestsHandler_Neighbours::TraversalSequenceFacts const xFacts =
            ZT_Actor_MoveTestsHandler_Neighbours::Get().GetTraversalSequenceFacts(*m_pxActor);
        EXPECT_EQ(xFacts.bLandingEnded, !rxCase.bRunning);
        EXPECT_EQ(xFacts.bSequenceEnded, !rxCase.bRunning);
        EXPECT_EQ(xFacts.bFallSequenceActive, rxCase.bRunning);
        EXPECT_EQ(xFacts.bLadderEntryRunning, rxCase.bRunning);
        EXPECT_EQ(xFacts.bMeleeRunning, rxCase.bRunning);
        EXPECT_EQ(xFacts.bEntryComplete, rxCase.bEntryComplete);
        EXPECT_FALSE(xFacts.bNoDrop || xFacts.bDropPrompt);
    }
}

// The server half takes the identifier of the attractor its client half
// traverses on its main-thread update, and the investigations' world reads
// it from there; nothing while not traversing or without a client half.
TEST_F(ZT_MoveTestsSequences, TheTraversedAttractorIsSetAsideForTheAI)
{
    auto* const pxCompiled = new Tolva_Attractor_Compiled[2];
    pxCompiled[0].m_uAttractorWord2 = 0x61u;
    pxCompiled[1].m_uAttractorWord2 = 0x62u;
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, 2, nullptr, 0);
    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, kuActor);
    struct Case
    {
        char const* szName;
        unsigned int uState;
        int iAttractor;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {"hanging from the second", 2, 1, 0x62u},
        {"on the first ladder", 14, 0, 0x61u},
        {"not traversing", 0, 1, 0u},
        {"no attractor", 2, -1, 0u},
        {"an index the level does not hold", 2, 5, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxActor->SetObstacleTraversalState(rxCase.uState);
        m_pxActor->SetTraversalAttractor(rxCase.iAttractor);
        xServer.SnapshotTraversalAttractor(m_pxActor.get());
        EXPECT_EQ(xServer.GetTraversalAttractorID(), rxCase.uExpected);
        ZT_InvestigationActorFacts xFacts;
        ASSERT_TRUE(ZT_Investigation_World().GetActor(kuActor, xFacts));
        EXPECT_EQ(xFacts.uTraversalAttractor, rxCase.uExpected);
    }
    m_pxActor->SetObstacleTraversalState(2);
    m_pxActor->SetTraversalAttractor(1);
    xServer.SnapshotTraversalAttractor(nullptr);
    EXPECT_EQ(xServer.GetTraversalAttractorID(), 0u);
    Tolva_Attractor_System::Reset();
}
}  // namespace ZT_Actor_MoveTestsHandler_Sequences_Test_Local
