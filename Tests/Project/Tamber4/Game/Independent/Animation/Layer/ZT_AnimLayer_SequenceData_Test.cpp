// The game's layer sequence data: the factory's codes, the stream forms with
// their older versions and refusals, early properties, finishing and the
// interpolation targets.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"

#include "Tests/Project/Tamber4/Game/Independent/Animation/Layer/ZT_TestSequenceNeighbours.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestSequenceManager.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ZT_AnimLayer_SequenceData_Test_Local
{
namespace
{
using Bytes = std::vector<uint8_t>;
using Block = Tolva_TestSequenceManager::Block;
using Record = std::unique_ptr<Tolva_AnimLayer_SequenceData_Base>;

Bytes Write(Tolva_AnimLayer_SequenceData_Base const& rxData)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(rxData, xOut);
    auto const* pu = reinterpret_cast<uint8_t const*>(xOut.GetBuffer());
    return Bytes(pu, pu + xOut.GetPosition());
}

Record Read(Bytes const& rx) { return Record(Tolva_Animation_Layer_System::CreateSequenceDataInstance(rx.data(), static_cast<unsigned int>(rx.size()))); }

template <class T>
T const* As(Record const& rx)
{
    return dynamic_cast<T const*>(rx.get());
}

// The engine's position-and-direction head: both version bytes, position, direction.
Block PosAndDir(unsigned int uType, Tolva_Vector_3 const& rxPos = {1.0f, 2.0f, 3.0f}, Tolva_Vector_3 const& rxDir = {0.0f, 0.0f, 1.0f})
{
    Block x;
    x.U8(static_cast<uint8_t>(uType)).U8(0).U8(0).F32(rxPos.x).F32(rxPos.y).F32(rxPos.z).F32(rxDir.x).F32(rxDir.y).F32(rxDir.z);
    return x;
}

// One record of every code, with fields away from their defaults.
std::vector<Record> EveryRecord()
{
    std::vector<Record> ax;
    for (unsigned int uType = 128; uType <= 141; ++uType)
        ax.emplace_back(ZT_Animation_Layer_SequenceManager::CreateSequenceData(uType));
    auto* const pxContext = dynamic_cast<ZT_AnimLayer_SequenceData_ContextSequence*>(ax[0].get());
    pxContext->m_uContextMoveBlueprint = 0xABCDu;
    pxContext->m_xPosition = Tolva_Vector_3(1.0f, -2.0f, 3.0f);
    auto* const pxTransition = dynamic_cast<ZT_AnimLayer_SequenceData_MovementTransition*>(ax[1].get());
    pxTransition->m_uMovementSpeed = 2;
    pxTransition->m_bSecondTransitionFlag = true;
    pxTransition->m_fTransitionValue = 0.5f;
    dynamic_cast<ZT_AnimLayer_SequenceData_AIBehaviourDressing*>(ax[3].get())->m_iAnimation = 15;
    dynamic_cast<ZT_AnimLayer_SequenceData_ContextSequence_AimingMove*>(ax[6].get())->SetInterpolationParams({1, 2, 3}, {0, 0, 1}, 3, -1.0f);
    dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal*>(ax[9].get())->m_uTraversalState = 21;
    dynamic_cast<ZT_AnimLayer_SequenceData_CarryBody*>(ax[13].get())->m_abFlags[6] = true;
    return ax;
}
} // namespace

class ZT_AnimLayerSequenceData : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pfnSaved = Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData;
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
        ZT_AnimLayer_SequenceNeighbours::Install(&m_xNeighbours);
        Tolva_TestSequenceManager::Recorder::Install(m_xRecorder);
        Tolva_Blueprint_System::Initialise();
        m_pxContextMoves = Tolva_Blueprint_System::CreateType(ZT_AnimLayer_SequenceData::ContextMovesType());
        m_pxContextMoves->GetBlueprints().AllocateBuckets(4);
    }
    void TearDown() override
    {
        Tolva_Blueprint_System::Shutdown();
        Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled = Tolva_Animation_Layer_SequenceNeighbours::kxDefaults;
        ZT_AnimLayer_SequenceNeighbours::Install(nullptr);
        Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = m_pfnSaved;
    }
    Tolva_Blueprint& AddContextMove(unsigned int uHash, std::vector<std::pair<unsigned int, float>> const& raxParameters)
    {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(uHash, 0);
        for (auto const& rx : raxParameters)
        {
            Tolva_Value xValue;
            xValue.SetValue(rx.second);
            pxBP->AddParameter(rx.first, xValue);
        }
        m_pxContextMoves->GetBlueprints().Insert(uHash, pxBP);
        Tolva_Blueprint_System::EstablishAllLinkage(ZT_AnimLayer_SequenceData::ContextMovesType());
        return *pxBP;
    }

    Tolva_Animation_Layer_System::CreateSequenceDataFunction m_pfnSaved = nullptr;
    ZT_TestSequence::Neighbours m_xNeighbours;
    Tolva_TestSequenceManager::Recorder m_xRecorder;
    Tolva_BlueprintType* m_pxContextMoves = nullptr;
};
} // namespace ZT_AnimLayer_SequenceData_Test_Local

using namespace ZT_AnimLayer_SequenceData_Test_Local;

TEST_F(ZT_AnimLayerSequenceData, EveryCodeReadsBackToItsOwnBytesAndEveryShortFormIsRefused)
{
    EXPECT_EQ(ZT_Animation_Layer_SequenceManager::CreateSequenceData(127), nullptr);
    EXPECT_EQ(ZT_Animation_Layer_SequenceManager::CreateSequenceData(142), nullptr);
    Record const xEngine(ZT_Animation_Layer_SequenceManager::CreateSequenceData(2));
    EXPECT_EQ(xEngine, nullptr) << "the engine's own kinds stay the engine's";
    auto const* pxMelee = dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee*>(ZT_Animation_Layer_SequenceManager::CreateSequenceData(139));
    ASSERT_NE(pxMelee, nullptr);
    EXPECT_EQ(pxMelee->m_iMeleeType, 7);
    delete pxMelee;

    for (Record const& rxRecord : EveryRecord())
    {
        SCOPED_TRACE(rxRecord->GetType());
        Bytes const axBytes = Write(*rxRecord);
        Record const xBack = Read(axBytes);
        ASSERT_NE(xBack, nullptr);
        EXPECT_EQ(xBack->GetType(), rxRecord->GetType());
        EXPECT_EQ(Write(*xBack), axBytes);
        for (size_t u = 1; u < axBytes.size(); ++u)
            EXPECT_EQ(Read(Bytes(axBytes.begin(), axBytes.begin() + static_cast<long>(u))), nullptr) << u << " bytes";
    }
}

TEST_F(ZT_AnimLayerSequenceData, NewerVersionsNonFiniteValuesAndBadSpeedsAreRefused)
{
    float const fNaN = std::nanf("");
    struct Case
    {
        char const* szWhat;
        Block xBytes;
    };
    Case const axCases[] = {
        {"context sequence version 1", PosAndDir(128).U8(1).U32(0)},
        {"drop version 1", PosAndDir(130).U8(0).U32(0).U8(1).U8(1)},
        {"carry body version 3", PosAndDir(141).U8(3).U8(0).U8(0).U8(0)},
        {"traversal version 2", PosAndDir(137).U8(2).U8(0).U32(0).U8(4)},
        {"traversal speed 5", PosAndDir(137).U8(1).U8(0).U32(0).U8(5)},
        {"position not finite", PosAndDir(135, {fNaN, 0.0f, 0.0f}).U8(0).I32(0)},
        {"direction not finite", PosAndDir(136, {0.0f, 0.0f, 0.0f}, {0.0f, INFINITY, 0.0f}).U8(0).I32(2).I32(0).U8(0)},
        {"transition value not finite", Block().U8(129).U8(0).U8(2).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(fNaN).U8(4).U8(0).U8(0)},
        {"transition quaternion of zero length", Block().U8(129).U8(0).U8(2).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0).U8(4).U8(0).U8(0)},
        {"transition version 3", Block().U8(129).U8(0).U8(3)},
        {"dressing value not finite", Block().U8(131).U8(0).U8(1).U8(3).F32(fNaN)},
        {"dressing version 2", Block().U8(131).U8(0).U8(2).U8(3).F32(0)},
        {"passenger version 2", Block().U8(133).U8(0).U8(2).U8(1).U8(2).U32(5)},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Read(rxCase.xBytes.Bytes()), nullptr) << rxCase.szWhat;
}

TEST_F(ZT_AnimLayerSequenceData, OlderVersionsReadWithTheirDefaults)
{
    // CarryBody version 1: four bools, then nothing.
    Record const xCarry = Read(PosAndDir(141).U8(1).U8(1).U8(0).U8(1).U8(1).Bytes());
    auto const* pxCarry = As<ZT_AnimLayer_SequenceData_CarryBody>(xCarry);
    ASSERT_NE(pxCarry, nullptr);
    EXPECT_TRUE(pxCarry->m_abFlags[0] && !pxCarry->m_abFlags[1] && pxCarry->m_abFlags[2] && pxCarry->m_abFlags[3]);
    for (unsigned int u = 4; u < 8; ++u)
        EXPECT_FALSE(pxCarry->m_abFlags[u]) << u;
    EXPECT_EQ(pxCarry->m_iCarryValue, 2);
    EXPECT_EQ(pxCarry->m_uBodyGuid, 999u);
    Record const xCarry0 = Read(PosAndDir(141).U8(0).U8(1).U8(0).U8(1).Bytes());
    ASSERT_NE(As<ZT_AnimLayer_SequenceData_CarryBody>(xCarry0), nullptr);
    Record const xCarry0Again = Read(Write(*xCarry0));
    ASSERT_NE(xCarry0Again, nullptr) << "written again as version 2";
    EXPECT_EQ(Write(*xCarry0Again), Write(*xCarry0));

    // ObstacleTraversal version 0 has no speed: the actor's stays.
    Record const xTraversal = Read(PosAndDir(137).U8(0).U8(7).U32(0).Bytes());
    auto const* pxTraversal = As<ZT_AnimLayer_SequenceData_ObstacleTraversal>(xTraversal);
    ASSERT_NE(pxTraversal, nullptr);
    EXPECT_EQ(pxTraversal->m_uMovementSpeed, 4u);
    pxTraversal->SetEarlyProperties(7, false);
    EXPECT_TRUE(m_xNeighbours.Saw("traversal 7 7"));
    EXPECT_TRUE(m_xNeighbours.Saw("attractor 7 -1"));
    for (std::string const& rx : m_xNeighbours.m_axCalls)
        EXPECT_NE(rx.rfind("speed", 0), 0u) << rx;

    // Dressing version 0 drops a position and a matrix; passenger version 0 has no vehicle.
    Block xDressing = Block().U8(131).U8(0).U8(0).U8(9).F32(0.25f);
    for (int i = 0; i < 12; ++i)
        xDressing.F32(1.0f);
    Record const xDressingRead = Read(xDressing.Bytes());
    ASSERT_NE(As<ZT_AnimLayer_SequenceData_AIBehaviourDressing>(xDressingRead), nullptr);
    EXPECT_EQ(As<ZT_AnimLayer_SequenceData_AIBehaviourDressing>(xDressingRead)->m_iAnimation, 9);
    Record const xPassenger = Read(Block().U8(133).U8(0).U8(0).U8(1).U8(2).Bytes());
    ASSERT_NE(As<ZT_AnimLayer_SequenceData_VehiclePassenger>(xPassenger), nullptr);
    EXPECT_EQ(As<ZT_AnimLayer_SequenceData_VehiclePassenger>(xPassenger)->m_uVehicleGuid, 999u);
}

TEST_F(ZT_AnimLayerSequenceData, AVersion0MatrixThatIsNotARotationGivesItsNormalisedQuaternion)
{
    // A quarter turn about y, scaled by 2; then a matrix of zeros.
    auto Transition = [](float fScale) {
        Block x;
        x.U8(129).U8(0).U8(0);
        float const af[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
        for (float f : af)
            x.F32(f * fScale);
        x.F32(4).F32(5).F32(6).F32(0.5f).U8(0).U8(1);
        return x;
    };
    Record const xExact = Read(Transition(1.0f).Bytes());
    ASSERT_NE(As<ZT_AnimLayer_SequenceData_MovementTransition>(xExact), nullptr);
    Tolva_Quat const& q1 = As<ZT_AnimLayer_SequenceData_MovementTransition>(xExact)->m_xFinalOrientation;
    EXPECT_NEAR(std::fabs(q1.y), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(std::fabs(q1.w), std::sqrt(0.5f), 1e-5f);
    Record const xRead = Read(Transition(2.0f).Bytes());
    auto const* px = As<ZT_AnimLayer_SequenceData_MovementTransition>(xRead);
    ASSERT_NE(px, nullptr);
    Tolva_Quat const& q = px->m_xFinalOrientation;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(px->m_xFinalPosition.z, 6.0f);
    EXPECT_TRUE(px->m_bTransitionFlag);
    EXPECT_FALSE(px->m_bSecondTransitionFlag) << "version 0 has no second flag";
    EXPECT_EQ(Read(Transition(0.0f).Bytes()), nullptr);
}

TEST_F(ZT_AnimLayerSequenceData, EarlyPropertiesFinishAndTheirActorFields)
{
    // A speed-0 transition leaves the speed at the start and zeroes it at the finish.
    ZT_AnimLayer_SequenceData_MovementTransition xTransition;
    xTransition.m_uMovementSpeed = 0;
    xTransition.SetEarlyProperties(7, false);
    EXPECT_FALSE(m_xNeighbours.Saw("speed 7 0"));
    EXPECT_TRUE(m_xNeighbours.Saw("transition 7 0.00 0 0"));
    xTransition.Finish(7);
    EXPECT_TRUE(m_xNeighbours.Saw("speed 7 0"));
    EXPECT_TRUE(m_xNeighbours.Saw("server speed 7 0"));
    EXPECT_TRUE(m_xNeighbours.Saw("clear transition 7"));

    // The dressing applies even when the bool says early; 15 sets the flag.
    m_xNeighbours.m_axCalls.clear();
    ZT_AnimLayer_SequenceData_AIBehaviourDressing(15, 0.5f).SetEarlyProperties(7, true);
    ZT_AnimLayer_SequenceData_Melee().SetEarlyProperties(7, true);
    EXPECT_EQ(m_xNeighbours.m_axCalls, std::vector<std::string>{"dressing 7 15 0.50 1"});

    // Carry: bools 1-3 into bits 29-31, 4 into bit 12, 5-8 as bytes.
    m_xNeighbours.m_axCalls.clear();
    m_xNeighbours.m_uFlagWord = 0x20001001u;
    ZT_AnimLayer_SequenceData_CarryBody xCarry;
    xCarry.m_abFlags[1] = true;
    xCarry.m_abFlags[4] = true;
    xCarry.m_abFlags[7] = true;
    xCarry.m_uBodyGuid = 12;
    xCarry.SetEarlyProperties(7, false);
    EXPECT_EQ(m_xNeighbours.m_axCalls, (std::vector<std::string>{"flags 7 0x40000001", "carry 7 0x1000001", "body 7 2 12"}));

    // The passenger fields take the low twelve bits and keep the rest.
    m_xNeighbours.m_axCalls.clear();
    m_xNeighbours.m_uPassengerWord = 0xF03Fu;
    ZT_AnimLayer_SequenceData_VehiclePassenger xPassenger;
    xPassenger.m_uFirstField = 5;
    xPassenger.m_uSecondField = 70;
    xPassenger.m_uVehicleGuid = 3;
    xPassenger.SetEarlyProperties(7, false);
    EXPECT_EQ(m_xNeighbours.m_axCalls, std::vector<std::string>{"passenger 7 3 0xf185"});

    // No actor: nothing.
    m_xNeighbours.m_axCalls.clear();
    xCarry.SetEarlyProperties(8, false);
    xTransition.Finish(8);
    EXPECT_TRUE(m_xNeighbours.m_axCalls.empty());
}

TEST_F(ZT_AnimLayerSequenceData, ContextMoveTargetsComeFromTheirBlueprints)
{
    Tolva_TestSequenceManager::AnimatedHandler xHandler(7);
    Tolva_Animation_Layer_SequenceManager xManager;
    xManager.SetOwnerHandler(&xHandler);
    Tolva_MoveData_PositionInterpolation xPosition;
    Tolva_MoveData_OrientationInterpolation xOrientation;

    ZT_AnimLayer_SequenceData_ContextSequence xContext;
    xContext.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xContext.m_xDirection = Tolva_Vector_3(0.0f, 0.5f, 2.0f);
    xContext.m_uContextMoveBlueprint = 0x1234u;
    EXPECT_FALSE(xContext.SetInterpolationParams(xManager, &xPosition, &xOrientation, 1.0f)) << "no blueprint";
    EXPECT_TRUE(xContext.SetInterpolationParams(xManager, nullptr, nullptr, 1.0f)) << "nothing to aim";

    // No offsets: exactly at its position, facing away from its direction.
    AddContextMove(0x1234u, {});
    ASSERT_TRUE(xContext.SetInterpolationParams(xManager, &xPosition, &xOrientation, 1.0f));
    EXPECT_EQ(xPosition.GetTarget(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(xOrientation.GetTarget().Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f)).z, -1.0f, 1e-5f);
    EXPECT_EQ(xPosition.GetDuration(), 1.0f);

    // Forward 0.5, side 1, back 2, height 0.25: 1.5 back along d, 1 along s, raised.
    AddContextMove(0x99u, {{0x175B182Au, 0.5f}, {0xE0AE400Fu, 1.0f}, {0xE33B7BC6u, 2.0f}, {0xE7C735C8u, 0.25f}});
    xContext.m_uContextMoveBlueprint = 0x99u;
    ASSERT_TRUE(xContext.SetInterpolationParams(xManager, &xPosition, nullptr, 1.0f));
    Tolva_Vector_3 const xTarget = xPosition.GetTarget();
    EXPECT_NEAR(xTarget.x, 2.0f, 1e-5f);
    EXPECT_NEAR(xTarget.y, 1.75f, 1e-5f);
    EXPECT_NEAR(xTarget.z, 1.5f, 1e-5f);

    // An interaction without a blueprint hash has no offsets; with an unknown one it refuses.
    ZT_AnimLayer_SequenceData_ObjectInteract xInteract;
    xInteract.m_xPosition = Tolva_Vector_3(4.0f, 0.0f, 0.0f);
    EXPECT_TRUE(xInteract.SetInterpolationParams(xManager, &xPosition, &xOrientation, 1.0f));
    EXPECT_EQ(xPosition.GetTarget(), Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    EXPECT_NE(xOrientation.GetFlags() & Tolva_MoveData_OrientationInterpolation::kuFlagHalfTurnRule, 0) << "a sliding turn";
    xInteract.m_uContextMoveBlueprint = 0x55u;
    EXPECT_FALSE(xInteract.SetInterpolationParams(xManager, &xPosition, &xOrientation, 1.0f));
}

TEST_F(ZT_AnimLayerSequenceData, AimingMoveSideStepsGoFromTheTargetActor)
{
    Tolva_TestSequenceManager::AnimatedHandler xHandler(7);
    Tolva_Animation_Layer_SequenceManager xManager;
    xManager.SetOwnerHandler(&xHandler);
    m_xNeighbours.m_xPoses[20] = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    struct Case
    {
        unsigned int uType;
        float fSide;
        bool bBlueprint;
        Tolva_Vector_3 xExpected;   // the untouched target stays (9, 9, 9)
    };
    Case const axCases[] = {
        {1, -1.0f, true, {10.0f - 0.992f, 0.0f, 0.0f}},
        {1, 1.0f, true, {10.0f + 0.422f, 0.0f, 0.0f}},
        {3, -1.0f, true, {10.0f - 0.992f, 0.0f, 0.0f}},
        {2, 1.0f, true, {5.0f, 6.0f, 7.0f}},   // the stored target
        {0, 1.0f, true, {9.0f, 9.0f, 9.0f}},
        {1, 1.0f, false, {9.0f, 9.0f, 9.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uType);
        Tolva_Blueprint_System::Reset();
        m_pxContextMoves = Tolva_Blueprint_System::CreateType(ZT_AnimLayer_SequenceData::ContextMovesType());
        m_pxContextMoves->GetBlueprints().AllocateBuckets(4);
        if (rxCase.bBlueprint)
            AddContextMove(ZT_AnimLayer_SequenceData_ContextSequence_AimingMove::kuSideStepBlueprint, {});
        ZT_AnimLayer_SequenceData_ContextSequence_AimingMove xMove(1, 20);
        xMove.SetInterpolationParams({5.0f, 6.0f, 7.0f}, {1.0f, 0.0f, 0.0f}, rxCase.uType, rxCase.fSide);
        Tolva_MoveData_PositionInterpolation xPosition;
        xPosition.SetTarget(Tolva_Vector_3(9.0f, 9.0f, 9.0f));
        EXPECT_TRUE(xMove.SetInterpolationParams(xManager, &xPosition, nullptr, 1.0f));
        EXPECT_NEAR(xPosition.GetTarget().x, rxCase.xExpected.x, 1e-5f);
        EXPECT_NEAR(xPosition.GetTarget().y, rxCase.xExpected.y, 1e-5f);
        EXPECT_NEAR(xPosition.GetTarget().z, rxCase.xExpected.z, 1e-5f);
    }
}

TEST_F(ZT_AnimLayerSequenceData, TraversalTargetsTakeTheOffsetOfTheirStateAndChainedTargets)
{
    Tolva_TestSequenceManager::AnimatedHandler xHandler(7);
    ZT_Animation_Layer_SequenceManager xManager(nullptr);
    xManager.SetOwnerHandler(&xHandler);
    using N = ZT_AnimLayer_SequenceNeighbours;
    m_xNeighbours.m_uSpeed = 3;
    m_xNeighbours.m_xOffsets[N::TRAVERSAL_OFFSET_LEDGE * 10] = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    m_xNeighbours.m_xOffsets[N::TRAVERSAL_OFFSET_VAULT * 10 + 3] = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    m_xNeighbours.m_xOffsets[N::TRAVERSAL_OFFSET_VAULT * 10 + 2] = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
    m_xNeighbours.m_xOffsets[N::TRAVERSAL_OFFSET_MANTLE * 10 + 3] = Tolva_Vector_3(0.0f, -0.5f, 1.0f);
    struct Case
    {
        uint8_t uState;
        Tolva_Vector_3 xExpected;   // from (1, 0, 0), facing +x
    };
    Case const axCases[] = {
        {1, {1.0f, -1.0f, 0.0f}},   // ledge
        {7, {3.0f, 0.0f, 0.0f}},    // vault at the actor's speed, turned to face +x
        {22, {6.0f, 0.0f, 0.0f}},   // vault at speed 2
        {9, {2.0f, -0.5f, 0.0f}},   // mantle
        {13, {1.0f, 0.0f, 0.0f}},   // ladder: no offset for ladder 0
        {3, {1.0f, 0.0f, 0.0f}},    // no offset
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.uState));
        ZT_AnimLayer_SequenceData_ObstacleTraversal xTraversal;
        xTraversal.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xTraversal.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xTraversal.m_uTraversalState = rxCase.uState;
        Tolva_MoveData_PositionInterpolation xPosition;
        Tolva_MoveData_OrientationInterpolation xOrientation;
        ASSERT_TRUE(xTraversal.SetInterpolationParams(xManager, &xPosition, &xOrientation, 0.5f));
        EXPECT_NEAR(xPosition.GetTarget().x, rxCase.xExpected.x, 1e-5f);
        EXPECT_NEAR(xPosition.GetTarget().y, rxCase.xExpected.y, 1e-5f);
        EXPECT_NEAR(xPosition.GetTarget().z, rxCase.xExpected.z, 1e-5f);
        EXPECT_NE(xOrientation.GetFlags() & Tolva_MoveData_OrientationInterpolation::kuFlagHalfTurnRule, 0);
    }

    // A chained traversal leaves its pose as the manager's pending target,
    // which the next traversal consumes in place of its own.
    ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee xMelee;
    xMelee.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 9.0f);
    xMelee.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xMelee.m_uPartnerGuid = 31;
    xMelee.OnTraversalContinuation(7, &xManager);
    EXPECT_TRUE(xManager.HasPendingInterpolationTarget());
    EXPECT_EQ(xManager.GetPartnerGuid(), 31u);
    EXPECT_TRUE(m_xNeighbours.Saw("melee 7 0 7 0"));
    ZT_AnimLayer_SequenceData_ObstacleTraversal xNext;
    xNext.m_xPosition = Tolva_Vector_3(50.0f, 0.0f, 0.0f);
    Tolva_MoveData_PositionInterpolation xPosition;
    ASSERT_TRUE(xNext.SetInterpolationParams(xManager, &xPosition, nullptr, 0.5f));
    EXPECT_EQ(xPosition.GetTarget(), Tolva_Vector_3(0.0f, 0.0f, 9.0f));
    EXPECT_FALSE(xManager.HasPendingInterpolationTarget());
    xManager.SetOwnerHandler(nullptr);
}

// The traversal sequences' offsets by kind come from the move tests' tuning:
// the fast vault and mantle offsets for Run and Sprint, the ladder type's
// target offset, none for a ladder index outside the types.
TEST(ZT_AnimLayer_SequenceNeighbours, TraversalOffsetsAreTheMoveTestsTuning)
{
    typedef ZT_AnimLayer_SequenceNeighbours N;
    typedef ZT_Actor_MoveTestsHandler::Tuning Tuning;
    Tuning const& rxTuning = ZT_Actor_MoveTestsHandler::GetTuning();
    N const xDefault;
    struct Case
    {
        N::TRAVERSAL_OFFSET eKind;
        int iIndex;
        Tolva_Vector_3 const* pxExpected;   // null: none
    };
    Case const axCases[] = {
        {N::TRAVERSAL_OFFSET_LEDGE, 0, &rxTuning.xLedgePositionOffset},
        {N::TRAVERSAL_OFFSET_VAULT, ZT_MOVEMENTSPEED_WALK, &rxTuning.xVaultSlowTargetOffset},
        {N::TRAVERSAL_OFFSET_VAULT, ZT_MOVEMENTSPEED_RUN, &rxTuning.xVaultFastTargetOffset},
        {N::TRAVERSAL_OFFSET_VAULT, ZT_MOVEMENTSPEED_SPRINT, &rxTuning.xVaultFastTargetOffset},
        {N::TRAVERSAL_OFFSET_MANTLE, ZT_MOVEMENTSPEED_IDLE, &rxTuning.xMantleSlowStartOffset},
        {N::TRAVERSAL_OFFSET_MANTLE, ZT_MOVEMENTSPEED_SPRINT, &rxTuning.xMantleFastStartOffset},
        {N::TRAVERSAL_OFFSET_LADDER, 1, &rxTuning.axLadderTargetOffsets[1]},
        {N::TRAVERSAL_OFFSET_LADDER, 2, nullptr},
        {N::TRAVERSAL_OFFSET_LADDER, -1, nullptr},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Vector_3 xOffset(9.0f, 9.0f, 9.0f);
        bool const bFound = xDefault.GetTraversalOffset(rxCase.eKind, rxCase.iIndex, xOffset);
        ASSERT_EQ(rxCase.pxExpected != nullptr, bFound) << rxCase.eKind << " " << rxCase.iIndex;
        if (bFound)
        {
            EXPECT_EQ(0.0f, (xOffset - *rxCase.pxExpected).MagnitudeSqd()) << rxCase.eKind << " " << rxCase.iIndex;
        }
    }
}
