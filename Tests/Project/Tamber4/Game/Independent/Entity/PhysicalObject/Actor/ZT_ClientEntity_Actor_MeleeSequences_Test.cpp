// The melee's sequences start on attacker and victim from the melee
// response: each the melee sequence with its melee record naming the other,
// the victim placed and turned by the melee type, a prone victim without a
// sequence of its own, nothing without both actors' layers, and an
// attacker on a traversal continuing it with the traversal melee record.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_SequenceRecordingActor.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

namespace ZT_ClientEntity_Actor_MeleeSequences_Test_Local
{
constexpr unsigned int kuAttacker = 18991;
constexpr unsigned int kuVictim = 18992;

class ZT_MeleeSequences : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_ClientActor_MessageNeighbours::Set(nullptr);
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
        m_pxAttacker = std::make_unique<ZT_SequenceRecordingActor>(kuAttacker, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_pxVictim = std::make_unique<ZT_SequenceRecordingActor>(kuVictim, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    }
    void TearDown() override
    {
        m_pxAttacker.reset();
        m_pxVictim.reset();
        // A test's own move-tests fake goes even when it stops early.
        ZT_Actor_MoveTestsHandler_Neighbours::Set(nullptr);
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
        Tolva_Blueprint_System::Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // A melee response: victim, place, direction, variant, type, non-lethal.
    static void Response(unsigned char (&raucOut)[37], int iType, bool bNonLethal)
    {
        std::memset(raucOut, 0, sizeof raucOut);
        unsigned int const uVictim = kuVictim;
        float const afAt[3] = {1.0f, 0.0f, 2.0f};
        float const afDirection[3] = {0.0f, 0.0f, 1.0f};
        unsigned int const uVariant = 3;
        unsigned int const uType = static_cast<unsigned int>(iType);
        std::memcpy(raucOut, &uVictim, 4);
        std::memcpy(raucOut + 4, afAt, 12);
        std::memcpy(raucOut + 16, afDirection, 12);
        std::memcpy(raucOut + 28, &uVariant, 4);
        std::memcpy(raucOut + 32, &uType, 4);
        raucOut[36] = bNonLethal ? 1 : 0;
    }
    static ZT_AnimLayer_SequenceData_Melee const* Melee(ZT_SequenceRecordingActor const& rxActor)
    {
        return rxActor.m_axStarts.empty() ? nullptr : dynamic_cast<ZT_AnimLayer_SequenceData_Melee const*>(rxActor.m_axStarts[0].pxData.get());
    }
    std::unique_ptr<ZT_SequenceRecordingActor> m_pxAttacker;
    std::unique_ptr<ZT_SequenceRecordingActor> m_pxVictim;
};

void ExpectNear(Tolva_Vector_3 const& rxGot, Tolva_Vector_3 const& rxWant)
{
    EXPECT_NEAR(rxGot.x, rxWant.x, 1e-5f);
    EXPECT_NEAR(rxGot.y, rxWant.y, 1e-5f);
    EXPECT_NEAR(rxGot.z, rxWant.z, 1e-5f);
}

// The victim stands ahead by the type's distance (the interaction
// blueprint's, 1 without it), facing away for a kill from behind or round a
// corner (beside by the corner's side) and back at the attacker otherwise;
// the attacker plays at the response's place.
TEST_F(ZT_MeleeSequences, BothStartTheMeleeNamingEachOtherWithTheVictimPlacedByType)
{
    tolva_testblueprints::Set(tolva_testblueprints::Add(0x43563E73u, 0x090A20D2u), 0x47C7C77Bu, 0.8f);   // behind
    struct Case
    {
        char const* szName;
        int iType;
        Tolva_Vector_3 xVictimAt;
        Tolva_Vector_3 xVictimFacing;
    };
    Case const axCases[] = {
        {"from behind", 2, Tolva_Vector_3(1.0f, 0.0f, 2.8f), Tolva_Vector_3(0.0f, 0.0f, 1.0f)},
        {"from the front", 3, Tolva_Vector_3(1.0f, 0.0f, 3.0f), Tolva_Vector_3(0.0f, 0.0f, -1.0f)},
        {"round a left corner", 4, Tolva_Vector_3(2.0f, 0.0f, 3.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f)},
        {"round a right corner", 5, Tolva_Vector_3(0.0f, 0.0f, 3.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f)},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxAttacker->m_axStarts.clear();
        m_pxVictim->m_axStarts.clear();
        unsigned char aucResponse[37];
        Response(aucResponse, rxCase.iType, true);
        ZT_ClientActor_MessageNeighbours::Get().StartMeleeSequences(*m_pxAttacker, *m_pxVictim, aucResponse);
        ASSERT_EQ(m_pxAttacker->m_axStarts.size(), 1u);
        ASSERT_EQ(m_pxVictim->m_axStarts.size(), 1u);
        EXPECT_EQ(m_pxAttacker->m_axStarts[0].uSequence, ZT_ClientEntity_Actor::kuSequenceMelee);
        EXPECT_EQ(m_pxVictim->m_axStarts[0].uSequence, ZT_ClientEntity_Actor::kuSequenceMelee);
        EXPECT_EQ(m_pxAttacker->m_axStarts[0].uTarget, kuVictim);
        EXPECT_EQ(m_pxVictim->m_axStarts[0].uTarget, kuAttacker);
        ZT_AnimLayer_SequenceData_Melee const* const pxAttacker = Melee(*m_pxAttacker);
        ZT_AnimLayer_SequenceData_Melee const* const pxVictim = Melee(*m_pxVictim);
        ASSERT_NE(pxAttacker, nullptr);
        ASSERT_NE(pxVictim, nullptr);
        ExpectNear(pxAttacker->m_xPosition, Tolva_Vector_3(1.0f, 0.0f, 2.0f));
        ExpectNear(pxAttacker->m_xDirection, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        ExpectNear(pxVictim->m_xPosition, rxCase.xVictimAt);
        ExpectNear(pxVictim->m_xDirection, rxCase.xVictimFacing);
        for (ZT_AnimLayer_SequenceData_Melee const* pxData : {pxAttacker, pxVictim})
        {
            EXPECT_EQ(pxData->m_iMeleeType, rxCase.iType);
            EXPECT_EQ(pxData->m_iMeleeVariant, 3);
            EXPECT_TRUE(pxData->m_bMeleeFlag);
        }
    }
}

// A prone victim plays nothing of its own; without either actor's layers,
// or with a place that is not a number, nothing starts.
TEST_F(ZT_MeleeSequences, AProneVictimAndMissingLayersStartLess)
{
    unsigned char aucResponse[37];
    Response(aucResponse, 10, false);
    ZT_ClientActor_MessageNeighbours::Get().StartMeleeSequences(*m_pxAttacker, *m_pxVictim, aucResponse);
    EXPECT_EQ(m_pxAttacker->m_axStarts.size(), 1u);
    EXPECT_TRUE(m_pxVictim->m_axStarts.empty());

    m_pxAttacker->m_axStarts.clear();
    float const fNotANumber = std::numeric_limits<float>::quiet_NaN();
    Response(aucResponse, 2, false);
    std::memcpy(aucResponse + 4, &fNotANumber, 4);
    ZT_ClientActor_MessageNeighbours::Get().StartMeleeSequences(*m_pxAttacker, *m_pxVictim, aucResponse);
    EXPECT_TRUE(m_pxAttacker->m_axStarts.empty());

    Response(aucResponse, 2, false);
    m_pxVictim->SetLayerHandler(nullptr);
    ZT_ClientActor_MessageNeighbours::Get().StartMeleeSequences(*m_pxAttacker, *m_pxVictim, aucResponse);
    EXPECT_TRUE(m_pxAttacker->m_axStarts.empty());
    EXPECT_TRUE(m_pxVictim->m_axStarts.empty());
}

// At a vault-ledge melee the local player takes the victim's collectible
// (its body's search record has none left); at any other melee it stays.
TEST_F(ZT_MeleeSequences, AVaultLedgeMeleeTakesTheVictimsCollectible)
{
    m_pxAttacker->SetLocalPlayer(true);
    for (int const iType : {7, 8})
    {
        SCOPED_TRACE(testing::Message() << "type " << iType);
        m_pxVictim->GetCorpseSearchRecord().iCollectibleId = 4;
        m_pxVictim->GetCorpseSearchRecord().uCollectibleType = 1;
        unsigned char aucResponse[37];
        Response(aucResponse, iType, false);
        ZT_ClientActor_MessageNeighbours::Get().StartMeleeSequences(*m_pxAttacker, *m_pxVictim, aucResponse);
        EXPECT_EQ(m_pxVictim->GetCorpseSearchRecord().iCollectibleId, iType == 8 ? -1 : 4);
    }
    m_pxAttacker->SetLocalPlayer(false);
}

// The move tests' continuation, kept instead of handed on.
struct RecordingContinuation : ZT_Actor_MoveTestsHandler_Neighbours
{
    void RequestContinuation(ZT_ClientEntity_Actor&, MoveRecord const& rxRecord, bool) override { m_axRecords.push_back(rxRecord); }
    std::vector<MoveRecord> m_axRecords;
};

// An attacker playing its traversal keeps it for a ledge, vault-ledge or
// ladder melee: the traversal melee record (traversal state 20, the melee,
// the victim as partner, from the response's place) continues it, and only
// the victim starts the melee sequence. Any other type, or no traversal
// playing, starts the attacker's own melee sequence.
TEST_F(ZT_MeleeSequences, AnAttackerOnATraversalContinuesItWithTheTraversalMeleeRecord)
{
    RecordingContinuation xContinuation;
    ZT_Actor_MoveTestsHandler_Neighbours::Set(&xContinuation);
    unsigned int const uTraversal =
        m_pxAttacker->IsAIActor() ? ZT_ClientEntity_Actor::kuSequenceTraversalAI : ZT_ClientEntity_Actor::kuSequenceTraversalPlayer;
    struct Case
    {
        int iType;
        bool bTraversal;
        bool bContinued;
    } const axCases[] = {{7, true, true}, {8, true, true}, {11, true, true}, {2, true, false}, {7, false, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << rxCase.iType << (rxCase.bTraversal ? " on a traversal" : ""));
        xContinuation.m_axRecords.clear();
        m_pxAttacker->m_axStarts.clear();
        m_pxVictim->m_axStarts.clear();
        Tolva_Animation_Layer_HandlerTestAccess::SetFlags(m_pxAttacker->m_xLayers, 0);
        if (rxCase.bTraversal)
            Tolva_Animation_Layer_HandlerTestAccess::SetSequence(m_pxAttacker->m_xLayers, uTraversal, 1);
        unsigned char aucResponse[37];
        Response(aucResponse, rxCase.iType, true);
        ZT_ClientActor_MessageNeighbours::Get().StartMeleeSequences(*m_pxAttacker, *m_pxVictim, aucResponse);
        ASSERT_EQ(m_pxVictim->m_axStarts.size(), 1u);
        EXPECT_EQ(m_pxVictim->m_axStarts[0].uSequence, ZT_ClientEntity_Actor::kuSequenceMelee);
        if (!rxCase.bContinued)
        {
            EXPECT_TRUE(xContinuation.m_axRecords.empty());
            ASSERT_EQ(m_pxAttacker->m_axStarts.size(), 1u);
            EXPECT_EQ(m_pxAttacker->m_axStarts[0].uSequence, ZT_ClientEntity_Actor::kuSequenceMelee);
            continue;
        }
        EXPECT_TRUE(m_pxAttacker->m_axStarts.empty());
        ASSERT_EQ(xContinuation.m_axRecords.size(), 1u);
        std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxData(
            ZT_Actor_MoveTestsHandler_Neighbours::MakeSequenceData(xContinuation.m_axRecords[0]));
        auto const* const pxMelee = dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee const*>(pxData.get());
        ASSERT_NE(pxMelee, nullptr);
        EXPECT_EQ(pxMelee->GetType(), static_cast<unsigned int>(ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_MELEE));
        EXPECT_EQ(pxMelee->m_uTraversalState, 20u);
        EXPECT_EQ(pxMelee->m_uMovementSpeed, ZT_AnimLayer_SequenceData::kuSpeedUnchanged);
        EXPECT_EQ(pxMelee->m_iMeleeType, rxCase.iType);
        EXPECT_EQ(pxMelee->m_iMeleeVariant, 3);
        EXPECT_TRUE(pxMelee->m_bMeleeFlag);
        EXPECT_EQ(pxMelee->m_uPartnerGuid, kuVictim);
        // No traversal attractor: the ladder melee too plays from the
        // response's place.
        ExpectNear(pxMelee->m_xPosition, Tolva_Vector_3(1.0f, 0.0f, 2.0f));
        ExpectNear(pxMelee->m_xDirection, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    }
    Tolva_Animation_Layer_HandlerTestAccess::SetFlags(m_pxAttacker->m_xLayers, 0);
    ZT_Actor_MoveTestsHandler_Neighbours::Set(nullptr);
}
}  // namespace ZT_ClientEntity_Actor_MeleeSequences_Test_Local
