// The survival goal assignment's tuning and choices: the "AI" blueprint's
// values and their per-wave increments, the stay in a volume, the far side
// of a threat, the shadowing rotation and the squad that takes a free
// attack goal; and the node's record.
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_AssignSurvivalGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_SurvivalGoalTuning.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_survivalgoaltuning_test
{
using Tuning = ZT_SurvivalGoalTuning;
// The blueprint is stored under this hash and looked up by it again, so one constant serves SetUp
// and every FindBlueprint call meant to succeed.
constexpr unsigned int kuAxis = 0x002DE7A1u;

// An "AI" blueprint of the axis allegiance with the given parameters.
class ZT_SurvivalGoalTuningTest : public ::testing::Test
{
protected:
    // The system must be initialised before a type can be created in it, and the "AI" type must
    // exist before a blueprint can be inserted. The blueprint starts with no parameters, so a test
    // that sets none reads the defaults.
    void SetUp() override
    {
        Tolva_Blueprint_System::Initialise();
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Tolva_GetHashID("AI"));
        pxType->GetBlueprints().AllocateBuckets(2);
        m_pxBlueprint = new Tolva_Blueprint();
        m_pxBlueprint->SetHashIDs(kuAxis, 0);
        // The insertion key equals the blueprint's own hash, and the pointer is kept so that a
        // test can add parameters later and check that the lookup returns this very object.
        pxType->GetBlueprints().Insert(kuAxis, m_pxBlueprint);
    }
    void TearDown() override { Tolva_Blueprint_System::Shutdown(); }
    // Parameters take effect only at the next ReadFromBlueprint, so call this before reading.
    // Distances are given in metres; the tuning squares them itself.
    void Set(unsigned int uParameter, float fValue)
    {
        Tolva_Value xValue;
        xValue.SetValue(fValue);
        m_pxBlueprint->AddParameter(uParameter, xValue);
    }
    Tolva_Blueprint* m_pxBlueprint = nullptr;
};

// Follows one tuning through three stages: no blueprint, a partly filled blueprint, then three
// waves. The stages share xTuning, so their order matters.
TEST_F(ZT_SurvivalGoalTuningTest, TheBlueprintSetsTheValuesAndEveryWaveAfterTheFirstAddsItsIncrements)
{
    Tuning xTuning;
    // Without a blueprint: the construction values.
    xTuning.ReadFromBlueprint(nullptr);
    // Distances are held squared: 3600 is 60 m and 400 is 20 m. The far-side distance is the
    // exception and stays in plain metres.
    EXPECT_FLOAT_EQ(3600.0f, xTuning.fAttackDistanceSq);
    EXPECT_FLOAT_EQ(3600.0f, xTuning.fEngagementDistanceSq);
    EXPECT_FLOAT_EQ(400.0f, xTuning.fCPArrivalDistanceSq);
    EXPECT_FLOAT_EQ(60.0f, xTuning.fFarSideDistance);
    EXPECT_FLOAT_EQ(0.0f, xTuning.fFarDistanceSq);
    EXPECT_FLOAT_EQ(0.0f, xTuning.fNearTime);

    Set(0x6E1B95B0u, 50.0f);   // attack distance
    Set(0x09BEADAEu, 5.0f);    // its increment
    Set(0x43B89A13u, 12.0f);   // stay time when far
    Set(0x761EC8D1u, 2.0f);    // its increment
    Set(0x6A0EC79Du, 70.0f);   // far-side distance (no increment)
    // A fatal check, because a null result here would send ReadFromBlueprint down the path without
    // a blueprint and make the failures below misleading.
    ASSERT_EQ(m_pxBlueprint, Tuning::FindBlueprint(kuAxis));
    EXPECT_EQ(nullptr, Tuning::FindBlueprint(0x1234u));
    xTuning.ReadFromBlueprint(Tuning::FindBlueprint(kuAxis));
    EXPECT_FLOAT_EQ(2500.0f, xTuning.fAttackDistanceSq);
    EXPECT_FLOAT_EQ(12.0f, xTuning.fFarTime);
    // A blueprint that lacks a parameter is not the same as no blueprint: the far distance becomes
    // 150 m here, while it stayed 0 after the null read above.
    EXPECT_FLOAT_EQ(150.0f * 150.0f, xTuning.fFarDistanceSq) << "the table's default";
    EXPECT_FLOAT_EQ(60.0f, xTuning.fNearTime);
    EXPECT_FLOAT_EQ(70.0f, xTuning.fFarSideDistance);

    // The first call only arms the level. Increments are added from the second call on.
    xTuning.IncreaseLevel();
    EXPECT_TRUE(xTuning.IsLevelArmed());
    EXPECT_FLOAT_EQ(2500.0f, xTuning.fAttackDistanceSq) << "the first wave changes nothing";
    // The increment of 5 m is squared by itself before it is added: 2500 + 25 = 2525, then 2550.
    // Growing the distance instead would give 55 * 55 = 3025 after one step.
    for (float const fExpected : {2525.0f, 2550.0f})
    {
        xTuning.IncreaseLevel();
        EXPECT_FLOAT_EQ(fExpected, xTuning.fAttackDistanceSq) << "squared values grow by the squared increment";
    }
    // Times grow by the plain increment: 12 + 2 + 2 = 16 after the two waves that count.
    EXPECT_FLOAT_EQ(16.0f, xTuning.fFarTime);
    EXPECT_FLOAT_EQ(70.0f, xTuning.fFarSideDistance);
    EXPECT_FLOAT_EQ(150.0f * 150.0f, xTuning.fFarDistanceSq) << "no increment in the blueprint";
}

// The blueprint is left empty, so the band of 20 m to 150 m and the times of 60 s and 10 s all
// come from the defaults.
TEST_F(ZT_SurvivalGoalTuningTest, TheStayLasts10sFarAnd60sNearAndANarrowBandTakesTheNearTime)
{
    Tuning xTuning;
    xTuning.ReadFromBlueprint(m_pxBlueprint);
    auto const Stay = [&xTuning](float fDistance) {
        return Tuning::GetStayInVolumeTime(Tolva_Vector_3(0.0f, 0.0f, fDistance), Tolva_Vector_3(), xTuning.fFarDistanceSq,
                                           xTuning.fNearDistanceSq, xTuning.fNearTime, xTuning.fFarTime);
    };
    struct Case
    {
        float fDistance;
        float fStay;
    };
    // Linear in squared distance between 20 m and 150 m.
    float const fMiddleSq = (150.0f * 150.0f + 20.0f * 20.0f) / 2.0f;
    // Outside the band the time is clamped, so 400 m gives the same 10 s as 150 m. The middle case
    // is (22500 + 400) / 2 = 11450, about 107 m, and gives (60 + 10) / 2 = 35 s; interpolating
    // over plain distance would give about 26.5 s there.
    for (Case const& rxCase : {Case{150.0f, 10.0f}, Case{400.0f, 10.0f}, Case{20.0f, 60.0f}, Case{5.0f, 60.0f}, Case{0.0f, 60.0f},
                               Case{std::sqrt(fMiddleSq), 35.0f}})
    {
        SCOPED_TRACE(rxCase.fDistance);
        EXPECT_NEAR(rxCase.fStay, Stay(rxCase.fDistance), 1.0e-3f);
    }
    // Far and near alike (the construction values among them): a squad on
    // the band's edge takes the near time.
    for (float const fEdge : {0.0f, 20.0f})
    {
        float const fBandSq = fEdge * fEdge;
        // With both edges equal the band has no width to interpolate over, so the result must come
        // from a plain choice: 7 s, the near time, and not 3 s.
        EXPECT_FLOAT_EQ(7.0f, Tuning::GetStayInVolumeTime(Tolva_Vector_3(0.0f, 0.0f, fEdge), Tolva_Vector_3(), fBandSq, fBandSq, 7.0f, 3.0f));
    }
}

TEST(ZT_SurvivalGoalChoicesTest, AFarSidePlaceLiesBeyondADistantThreat)
{
    Tolva_Vector_3 const xFrom;
    struct Case
    {
        Tolva_Vector_3 xThreat, xPosition;
        bool bFarSide;
    };
    // With the viewer at the origin and a limit of 60 m, a threat at 80 m counts as distant and
    // one at 50 m does not, even with the place beyond it. The place at (10, 0, 80) is slightly
    // farther from the viewer than the threat, yet only beside it, so comparing distances alone
    // would not do. The threat's own position is not its far side.
    for (Case const& rxCase : {Case{{0, 0, 80}, {0, 0, 100}, true}, Case{{0, 0, 80}, {0, 0, 50}, false},
                               Case{{0, 0, 50}, {0, 0, 100}, false}, Case{{0, 0, 80}, {10, 0, 80}, false},
                               Case{{0, 0, 80}, {0, 0, 80}, false}})
    {
        SCOPED_TRACE(::testing::Message() << rxCase.xThreat.z << " " << rxCase.xPosition.x << " " << rxCase.xPosition.z);
        EXPECT_EQ(rxCase.bFarSide, Tuning::IsPositionFarSideOfThreat(xFrom, rxCase.xThreat, rxCase.xPosition, 60.0f));
    }
}

TEST(ZT_SurvivalGoalChoicesTest, TheShadowRotationWrapsAtTheTableAndAnEmptyTableAnswersNone)
{
    unsigned int uCounter = 3;
    // An empty table also resets the counter, here from 3 to 0, so a table filled later is read
    // from its head.
    EXPECT_EQ(999u, Tuning::NextShadowTarget(uCounter, {}));
    EXPECT_EQ(0u, uCounter);
    std::vector<Tuning::Player> const xPlayers = {{501, true}, {502, false}, {503, true}};
    std::vector<unsigned int> xTargets;
    for (unsigned int u = 0; u < 4; ++u)
        xTargets.push_back(Tuning::NextShadowTarget(uCounter, xPlayers));
    // An entry whose flag is false still uses up its turn and answers 999; the rotation does not
    // skip ahead to 503. The fourth call wraps to the head.
    EXPECT_EQ((std::vector<unsigned int>{501, 999, 503, 501}), xTargets);
    // A counter past a table that shrank starts again at its head.
    uCounter = 7;
    EXPECT_EQ(501u, Tuning::NextShadowTarget(uCounter, xPlayers));
    EXPECT_EQ(1u, uCounter);
}

// Candidates carry squared distances, so the limit is squared as well.
TEST(ZT_SurvivalGoalChoicesTest, TheNearestSquadWithinTheAttackDistanceTakesTheGoalARocketManOnlyAlone)
{
    float const fLimit = 60.0f * 60.0f;
    struct Case
    {
        char const* szName;
        std::vector<Tuning::AttackCandidate> xCandidates;
        unsigned int uWinner;
    };
    // The limit is inclusive: 3600 wins and 3721 does not. Equal distances go to the earlier
    // candidate, so the order of the list matters. A rocket man's squad at 10 m still loses to a
    // squad at about 59 m, because it is considered only when no other squad qualifies.
    std::vector<Case> const xCases = {
        {"61 m off", {{1, 61.0f * 61.0f, false}}, 999},
        {"60 m off", {{1, 60.0f * 60.0f, false}}, 1},
        {"the nearer", {{1, 900.0f, false}, {2, 400.0f, false}}, 2},
        {"the first of equals", {{1, 400.0f, false}, {2, 400.0f, false}}, 1},
        {"a rocket man's squad loses to any other", {{1, 100.0f, true}, {2, 3500.0f, false}}, 2},
        {"a rocket man's squad alone", {{1, 100.0f, true}}, 1},
        {"none", {}, 999},
    };
    for (Case const& rxCase : xCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(rxCase.uWinner, Tuning::ChooseAttackSquad(rxCase.xCandidates, fLimit));
    }
}

TEST(ZT_SurvivalGoalRecordTest, TheFlagIsReadFromVersionTwoOnly)
{
    // The console must be running before the reads, since the last check looks for a line stored
    // in it.
    Tolva_CommandConsole::EarlyInitialise();
    std::unique_ptr<Kovo_BehaviourParams> pxMade(ZT_BehaviourTypes::CreateParams(1070, 1070));
    // The cast proves that the factory makes this record type for 1070. pxMade keeps ownership;
    // pxRecord only borrows.
    auto* const pxRecord = dynamic_cast<ZT_BehaviourParams_BTA_AssignSurvivalGoal*>(pxMade.get());
    ASSERT_NE(nullptr, pxRecord);
    pxRecord->m_bFarSideCheck = true;
    Tolva_Chunk_Memory_Stream xOut(64u);
    pxRecord->WriteToChunkStream(xOut);
    std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto const Read = [&](std::vector<unsigned char> const& raucBytes, bool& rbFlag) {
        ZT_BehaviourParams_BTA_AssignSurvivalGoal xRead;
        // The flag starts out true, so a false result shows that the read cleared it and did not
        // merely leave it alone.
        xRead.m_bFarSideCheck = true;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), static_cast<unsigned int>(raucBytes.size()));
        bool const bRead = xRead.ReadFromChunkStream(xIn);
        rbFlag = xRead.m_bFarSideCheck;
        return bRead;
    };
    bool bFlag = false;
    EXPECT_TRUE(Read(aucBytes, bFlag));
    EXPECT_TRUE(bFlag);
    // The flag is the last byte written, so dropping one byte gives the layout of the older
    // versions.
    std::vector<unsigned char> aucOld(aucBytes.begin(), aucBytes.end() - 1);
    for (unsigned char ucVersion : {0, 1})
    {
        // The version stands at the start of the record, and patching its first byte is enough for
        // these small numbers.
        aucOld[0] = ucVersion;
        EXPECT_TRUE(Read(aucOld, bFlag));
        EXPECT_FALSE(bFlag) << "an older record holds no flag";
    }
    // The same shortened bytes with the version as written must fail, because that version
    // promises a flag. This has to run before the version is changed to 3 below.
    EXPECT_FALSE(Read(std::vector<unsigned char>(aucBytes.begin(), aucBytes.end() - 1), bFlag)) << "cut before the flag";
    aucBytes[0] = 3;
    // An unknown newer version is reported on the console but does not fail the read.
    EXPECT_TRUE(Read(aucBytes, bFlag));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("version 3 is not read"));
    Tolva_CommandConsole::Shutdown();
}
} // namespace zt_survivalgoaltuning_test
