// The bullet-camera score system: the trigger's gates, thresholds, the five
// categories and their selection, forced triggers, recovery and charging,
// and the shared-camera decision.
#include <gtest/gtest.h>

#include <cmath>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_BulletCam_Score_System_Test
{
using Node = ZT_Ballistics_PathNodeExtended;
using Score = ZT_BulletCam_Score_System;

// The fake Neighbours below reports just this guid and the next as client vehicles. Tests that
// want a zone or distance score without vehicle points use another guid, such as 5553.
constexpr unsigned int kuVehicle = 5550;
constexpr unsigned int kuOtherVehicle = 5551;
constexpr unsigned int kuSniperCam = Tolva_GetHashID("SniperBulletCam");

// These pin the hash function to the raw values. 0x5BAD4CAD is the key under which AddHashType
// stores the base score, so a changed hash fails at compile time instead of leaving every type
// without a base.
static_assert(Tolva_GetHashID("Score.Base") == 0x5BAD4CADu);
static_assert(Tolva_GetHashID("Player.MinHealthPercent") == 0x38A638C4u);

// Replaces the game queries behind the score system. The two flags at the bottom start false, so a
// plain shot is neither forced nor held back until a test sets one.
struct Neighbours : ZT_BulletCam_Score_Neighbours
{
    bool IsBulletCamForceEnabled() override { return m_bForce; }
    bool IsMenuPausingGame() override { return m_bMenuPause; }
    bool IsClientVehicle(unsigned int uGuid) override { return uGuid == kuVehicle || uGuid == kuOtherVehicle; }
    // One rank step at 300 m: a shot at 20 m has rank 0 and one at 400 m has rank 1, which the
    // forced trigger test relies on.
    unsigned int GetLongShotRank(float fDistance) override { return fDistance >= 300.0f ? 1u : 0u; }
    bool AllLobbyPlayersAllowSharing() override { return true; }
    bool m_bForce = false;
    bool m_bMenuPause = false;
};

// A two-player lobby. Without it installed the sharing test gets a refusal, so a test that needs
// sharing passes its own instance to ZT_Settings, and TearDown detaches it.
struct Lobby : ZT_Settings_Neighbours
{
    bool HasLobby() const override { return true; }
    unsigned int GetNumLobbyPlayers() const override { return 2; }
};

// An entity entry on a vehicle at the distance, with a kill zone.
Node Entry(float fDistance, signed char cKillZone = -1, unsigned int uGuid = kuVehicle)
{
    // The guid defaults to a vehicle, so an entry made without one earns the Vehicles base of 5 on
    // top of its zone: Entry(20, 10) gives 50 for the head plus 5, or 55.
    Node xNode;
    xNode.m_usType = Node::TYPE_ENTRY | Node::TYPE_ENTITY;
    xNode.m_uEntityGuid = uGuid;
    xNode.m_fDistance = fDistance;
    xNode.m_cKillZone = cKillZone;
    return xNode;
}

// Builds a small set of score blueprints with round numbers and loads the score system from them.
// That system, the settings and the player profile are static, so whatever a test changes there
// must be undone in TearDown.
class ZT_BulletCamScore : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint_System::Initialise();
        m_pxTriggering = Tolva_Blueprint_System::CreateType(Score::kuTriggeringType);
        m_pxTriggering->GetBlueprints().AllocateBuckets(16);
        m_pxBulletCam = Tolva_Blueprint_System::CreateType(Score::kuBulletCamType);
        m_pxBulletCam->GetBlueprints().AllocateBuckets(4);
        // Score types: {name, base, cost, delay, rate}.
        AddType("Head", 50.0f, 20.0f, 2.0f, 5.0f);
        AddType("Heart", 30.0f, 10.0f, 0.0f, 1.0f);
        AddType("Eye", 40.0f, 10.0f, 0.0f, 1.0f);
        AddType("MediumShot", 15.0f, 15.0f, 0.0f, 1.0f);
        // The cost equals the base, so a single charge takes this type from 25 to 0. The delay of
        // 100 s is far longer than the short delays of the other types.
        AddType("LongShot", 25.0f, 25.0f, 100.0f, 1.0f);
        AddType("Vehicles", 5.0f, 1.0f, 0.0f, 1.0f);
        AddType("Traps", 6.0f, 1.0f, 0.0f, 1.0f);
        AddType("Ricochet", 7.0f, 1.0f, 0.0f, 1.0f);
        AddType("MaterialPenetration", 9.0f, 1.0f, 0.0f, 1.0f);
        AddHashType(0xCC654C0Du, 11.0f); // several victims
        AddThreshold("Normal", 50.0f);
        AddThreshold("Always", 0.0f);
        AddThreshold("BaseThreshold", 1000.0f);
        Tolva_Blueprint* const pxCam = AddBlueprint(m_pxBulletCam, kuSniperCam);
        // Less than the 10 m at which the trigger refuses a bullet-camera hit. The test at 8 m
        // uses the gap to show that this blueprint value does not lower that limit.
        AddFloat(*pxCam, Tolva_GetHashID("ShotMinDistance"), 5.0f);
        Tolva_Blueprint_System::EstablishAllLinkage(Score::kuTriggeringType);
        Tolva_Blueprint_System::EstablishAllLinkage(Score::kuBulletCamType);

        ZT_BulletCam_Score_Neighbours::Install(&m_xNeighbours);
        // The whole settings struct is copied, so tests may change any field of it, such as the
        // game mode, and TearDown puts all of them back at once.
        m_xSavedSettings = ZT_Settings::s_xGame;
        ZT_Settings::s_xGame.m_bBulletCam = true;
        m_uSavedFrequency = Frequency();
        // Option 3 selects the "Normal" threshold of 50. Most tests here depend on it: a head shot
        // at a vehicle (55) passes, a vehicle alone (5) does not.
        Frequency() = 3;
        ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
        // A menu page asked for holds the trigger back: none is asked for here.
        ZT_FrontEnd_InGame::ClearPageRequests();
        // The reset comes first so that charges and shot times of an earlier test are gone. The
        // load comes last because it reads the blueprints added above; afterwards each type stands
        // at its base.
        Score::Test_Reset();
        Score::InitialiseFromBlueprint();
    }
    void TearDown() override
    {
        Score::Test_Reset();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Frequency() = m_uSavedFrequency;
        ZT_Settings::s_xGame = m_xSavedSettings;
        ZT_Settings::s_bGameEnding = false;
        // Both neighbour pointers are cleared because they may point at objects that end with the
        // test: a Lobby local to the test body and the fixture's own m_xNeighbours.
        ZT_Settings::SetNeighbours(nullptr);
        ZT_BulletCam_Score_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }
    // Returns a reference into the static player profile, so assigning to the result changes the
    // option that the trigger reads.
    static unsigned int& Frequency()
    {
        return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uBulletCamFrequency;
    }
    static void AddFloat(Tolva_Blueprint& rxBP, unsigned int uHash, float f)
    {
        Tolva_Value xValue;
        xValue.SetValue(f);
        rxBP.AddParameter(uHash, xValue);
    }
    static Tolva_Blueprint* AddBlueprint(Tolva_BlueprintType* pxType, unsigned int uName)
    {
        // The fixture keeps no list of these and does not delete them. They stay in the type's
        // table, under the name's hash, until the blueprint system is shut down.
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(uName, 0);
        pxType->GetBlueprints().Insert(uName, pxBP);
        return pxBP;
    }
    // Stores the four numbers in the order base, cost, recovery delay, recovery rate. It takes a
    // hash instead of a name because the several-victims type is known here by its hash alone.
    void AddHashType(unsigned int uName, float fBase, float fCost = 1.0f, float fDelay = 0.0f, float fRate = 1.0f)
    {
        Tolva_Blueprint* const pxBP = AddBlueprint(m_pxTriggering, uName);
        AddFloat(*pxBP, 0x5BAD4CADu, fBase);
        AddFloat(*pxBP, 0xAB3DB617u, fCost);
        AddFloat(*pxBP, 0xB9FC4B7Cu, fDelay);
        AddFloat(*pxBP, 0x79A317C7u, fRate);
    }
    void AddType(char const* szName, float fBase, float fCost, float fDelay, float fRate)
    {
        AddHashType(Tolva_GetHashID(szName), fBase, fCost, fDelay, fRate);
    }
    void AddThreshold(char const* szName, float fThreshold)
    {
        AddFloat(*AddBlueprint(m_pxTriggering, Tolva_GetHashID(szName)), Tolva_GetHashID("Threshold"), fThreshold);
    }
    // Shortens the call to a one-victim, allowed, unwaived shot. The score comes back through
    // rfScore, which keeps its old value when a gate refuses the shot.
    static bool Trigger(Node const* pxNodes, unsigned int uCount, float& rfScore, unsigned int uVictims = 1,
                        bool bAllowed = true, bool bWaive = false)
    {
        return Score::ShouldTriggerBulletCam(pxNodes, uCount, bAllowed, uVictims, 0, 0, false, bWaive, rfScore);
    }
    // Scoring a type marks it used, and a used type is not offered again. Tests that call the
    // scoring methods directly in a loop clear the flags between cases; the current scores are
    // left as they are.
    static void ClearUsed()
    {
        for (ZT_BulletCam_TemporallyWeightedScore& rx : Score::s_axWeightedScores)
            rx.m_bUsed = false;
    }

public:
    Tolva_BlueprintType* m_pxTriggering = nullptr;
    Tolva_BlueprintType* m_pxBulletCam = nullptr;
    Neighbours m_xNeighbours;
    ZT_Game_Settings m_xSavedSettings;
    unsigned int m_uSavedFrequency = 0;
    ZT_Player m_xPlayer{5552};
};

TEST_F(ZT_BulletCamScore, GatesRefuseWithoutWritingTheScore)
{
    Node const axShot[] = {Node(), Entry(20.0f, 10)}; // a head shot: 50 + 5
    struct Case
    {
        char const* szName;
        // A plain function pointer is enough because the lambdas capture nothing. The fixture is
        // passed in for the cases that change one of its members.
        void (*pfnSet)(ZT_BulletCamScore&);
        unsigned int uVictims;
        bool bAllowed;
    };
    Case const axCases[] = {
        {"frequency option 0", [](ZT_BulletCamScore&) { Frequency() = 0; }, 1, true},
        {"bullet camera off", [](ZT_BulletCamScore&) { ZT_Settings::s_xGame.m_bBulletCam = false; }, 1, true},
        {"menu pause", [](ZT_BulletCamScore& r) { r.m_xNeighbours.m_bMenuPause = true; }, 1, true},
        {"game ending", [](ZT_BulletCamScore&) { ZT_Settings::s_bGameEnding = true; }, 1, true},
        {"front-end page request queued", [](ZT_BulletCamScore&) { ZT_FrontEnd_InGame::RequestOverlayCommonMenu(); }, 1, true},
        {"shot not allowed", [](ZT_BulletCamScore&) {}, 1, false},
        {"no victim", [](ZT_BulletCamScore&) {}, 0, true},
        {"no local player", [](ZT_BulletCamScore&) { ZT_Game_Core::SetLocalPlayer(nullptr); }, 1, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        rxCase.pfnSet(*this);
        // A negative start value that this shot's scoring cannot produce, so finding it unchanged
        // proves that the gate returned before the score was written.
        float fScore = -7.0f;
        EXPECT_FALSE(Trigger(axShot, 2, fScore, rxCase.uVictims, rxCase.bAllowed));
        EXPECT_EQ(fScore, -7.0f);
        // Back to a shot that triggers.
        Frequency() = 3;
        ZT_Settings::s_xGame.m_bBulletCam = true;
        ZT_Settings::s_bGameEnding = false;
        m_xNeighbours.m_bMenuPause = false;
        ZT_FrontEnd_InGame::ClearPageRequests();
        ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
        // The same shot must trigger once the one change is undone, which proves that this change
        // caused the refusal. It gives 55 in each round without ClearUsed, so a trigger is not
        // held back by the flags of the one before.
        EXPECT_TRUE(Trigger(axShot, 2, fScore));
        EXPECT_EQ(fScore, 55.0f);
    }
}

TEST_F(ZT_BulletCamScore, ScoreMustBeStrictlyAboveTheOptionsThreshold)
{
    Node const axHead[] = {Node(), Entry(20.0f, 10, 5553)}; // not a vehicle: the head alone, 50
    struct Case
    {
        unsigned int uFrequency;
        bool bTriggers;
    };
    Case const axCases[] = {
        {3, false}, // "Normal" 50: equal is not above
        {5, true},  // "Always" 0
        {2, true},  // "Low" has no blueprint: threshold 0
        {9, false}, // out of range: "BaseThreshold" 1000
    };
    for (Case const& rxCase : axCases)
    {
        Frequency() = rxCase.uFrequency;
        float fScore = -1.0f;
        EXPECT_EQ(Trigger(axHead, 2, fScore), rxCase.bTriggers) << rxCase.uFrequency;
        // Unlike the gates, a score that is too low is still written: the caller gets 50 whether
        // or not the shot triggers.
        EXPECT_EQ(fScore, 50.0f);
    }
    // Option 0 also falls back to the base threshold here, although a trigger with that option is
    // refused before any threshold matters.
    EXPECT_EQ(Score::GetThreshold(0), 1000.0f);
}

// A hit entity scores as a trap when a game client trap has its guid, as a
// vehicle when a client vehicle has it; the bullet camera's sections see the
// same vehicle.
TEST_F(ZT_BulletCamScore, AHitClientTrapScoresAsATrapAndAClientVehicleAsAVehicle)
{
    constexpr unsigned int kuTrap = 5560, kuTank = 5561;
    Node const axShot[] = {Node(), Entry(20.0f, -1, kuTrap)};
    // The guid alone earns nothing. The same call gives 6 once a trap object with that guid
    // exists, so the lookup must run on each call.
    EXPECT_EQ(0.0f, Score::GetEntityHitScore(axShot, 2, false));
    ZT_ClientEntity_Trap const xTrap(kuTrap);
    EXPECT_EQ(6.0f, Score::GetEntityHitScore(axShot, 2, false));
    // The default answers (the fixture's fake names its own vehicles).
    ZT_BulletCam_Score_Neighbours::Install(nullptr);
    Node const axVehicleShot[] = {Node(), Entry(20.0f, -1, kuTank)};
    EXPECT_EQ(0.0f, Score::GetEntityHitScore(axVehicleShot, 2, false));
    // The base class is used directly, without a fake, so that its own vehicle lookup is compared
    // with the one of the score system.
    ZT_BulletCam2_Neighbours xSections;
    EXPECT_FALSE(xSections.IsVehicle(kuTank));
    ZT_ClientVehicle_Tank const xTank(kuTank);
    // Read from the table instead of written as 5, and checked to be above 0, so that the
    // comparison below cannot pass with two zeros.
    float const fVehicles = Score::s_axWeightedScores[BULLET_CAM_SCORE_VEHICLES].m_fCurrent;
    EXPECT_GT(fVehicles, 0.0f);
    EXPECT_EQ(fVehicles, Score::GetEntityHitScore(axVehicleShot, 2, false));
    EXPECT_TRUE(xSections.IsVehicle(kuTank));
    EXPECT_FALSE(xSections.IsVehicle(kuTrap));
    ZT_BulletCam_Score_Neighbours::Install(&m_xNeighbours);
}

TEST_F(ZT_BulletCamScore, DistanceBandsAndAChargedLongShotGivesNothing)
{
    struct Case
    {
        float fDistance;
        float fScore;
    };
    // Both limits are exclusive: exactly 100 m earns nothing and exactly 150 m is still a medium
    // shot (15). Half a metre more moves each into the next band.
    Case const axCases[] = {{100.0f, 0.0f}, {100.5f, 15.0f}, {150.0f, 15.0f}, {150.5f, 25.0f}};
    for (Case const& rxCase : axCases)
    {
        ClearUsed();
        Node const axShot[] = {Node(), Entry(rxCase.fDistance)};
        EXPECT_EQ(Score::GetDistanceScore(axShot, 2), rxCase.fScore) << rxCase.fDistance;
    }
    // The distance is the last entity entry's; the long-shot type charged to 0
    // gives nothing rather than the medium type.
    Score::s_axWeightedScores[BULLET_CAM_SCORE_LONG_SHOT].m_bUsed = true;
    // Charges the types marked used by their cost: the long shot goes from 25 to 25 - 25 = 0. The
    // flags are cleared afterwards so that the 0 below comes from the empty score and not from the
    // flag.
    Score::FinaliseActiveShot();
    EXPECT_EQ(Score::s_axWeightedScores[BULLET_CAM_SCORE_LONG_SHOT].m_fCurrent, 0.0f);
    ClearUsed();
    // The last entry, at 160 m, selects the empty long-shot type, so the result is 0. Had the
    // first entry at 120 m counted, it would be 15.
    Node const axShot[] = {Node(), Entry(120.0f), Entry(160.0f)};
    EXPECT_EQ(Score::GetDistanceScore(axShot, 3), 0.0f);
}

TEST_F(ZT_BulletCamScore, KillZonesCountOnceAndOnlyTheBestOrgan)
{
    struct Case
    {
        std::initializer_list<signed char> xZones;
        float fScore;
    };
    Case const axCases[] = {
        {{10, 10}, 50.0f}, // one zone counted once
        {{2, 11}, 40.0f},  // heart 30, eye 40: the larger
        {{2}, 30.0f},
        {{0, 1, 13, 17, -1}, 0.0f}, // zones that earn nothing
        {{19, 100, -5, -128}, 0.0f}, // outside the table
    };
    for (Case const& rxCase : axCases)
    {
        ClearUsed();
        // Eight nodes are enough for the longest list of five zones. Only the i nodes that were
        // filled are passed on.
        Node axShot[8];
        unsigned int i = 0;
        for (signed char c : rxCase.xZones)
            axShot[i++].m_cKillZone = c;
        EXPECT_EQ(Score::GetKillZoneScore(axShot, i, 0), rxCase.fScore);
    }
    // Checked by type index, since the fixture adds no score of its own for these zones. Zones 8
    // and 9 share one type.
    EXPECT_EQ(Score::GetKillZoneType(8), static_cast<unsigned int>(BULLET_CAM_SCORE_TESTICLE));
    EXPECT_EQ(Score::GetKillZoneType(9), static_cast<unsigned int>(BULLET_CAM_SCORE_TESTICLE));
    EXPECT_EQ(Score::GetKillZoneType(18), static_cast<unsigned int>(BULLET_CAM_SCORE_SCOPE));
}

TEST_F(ZT_BulletCamScore, JourneyTakesTheBestOfRicochetPenetrationAndVictims)
{
    Node axShot[3];
    axShot[1].m_usType = Node::TYPE_RICOCHET;
    axShot[2].m_usType = Node::TYPE_EXIT;
    // An exit with no entity on it is what counts as material penetration here, worth 9.
    axShot[2].m_uEntityGuid = 0;
    struct Case
    {
        unsigned int uVictims, uContainerKills;
        float fScore;
    };
    Case const axCases[] = {
        {1, 0, 9.0f},  // penetration 9 over ricochet 7
        {2, 0, 11.0f}, // two victims
        {3, 2, 9.0f},  // a difference of 1
        {0, 1, 11.0f}, // the unsigned difference wraps: several
    };
    for (Case const& rxCase : axCases)
    {
        ClearUsed();
        EXPECT_EQ(Score::GetJourneyScore(axShot, 3, rxCase.uVictims, rxCase.uContainerKills), rxCase.fScore);
    }
    // A used type is not offered again, and a type at 0 or below contributes nothing.
    ClearUsed();
    Score::s_axWeightedScores[BULLET_CAM_SCORE_MATERIAL_PENETRATION].m_bUsed = true;
    Score::s_axWeightedScores[BULLET_CAM_SCORE_RICOCHET].m_fCurrent = -1.0f;
    // One victim is not several, penetration is used and ricochet stands at -1, so nothing is left
    // to choose. The best must then be 0 and not the negative score.
    EXPECT_EQ(Score::GetJourneyScore(axShot, 3, 1, 0), 0.0f);
}

TEST_F(ZT_BulletCamScore, BulletCamHitsForceOrStopTheTrigger)
{
    Node axShot[] = {Node(), Entry(8.0f, 17)}; // earns 5 (a vehicle), below Normal's 50
    axShot[1].m_uBulletCamBlueprint = kuSniperCam;
    float fScore = -1.0f;
    // Nearer than 10 m stops it, although the blueprint's minimum is 5.
    EXPECT_FALSE(Trigger(axShot, 2, fScore));
    EXPECT_EQ(fScore, -1.0f);
    EXPECT_FALSE(Trigger(axShot, 2, fScore, 1, true, true)); // waived: scored, not forced
    EXPECT_EQ(fScore, 5.0f);
    // A new long-shot rank forces the camera, whatever the score.
    axShot[1].m_fDistance = 400.0f;
    // With each type at 0 the score cannot exceed 50, so the trigger below can only come from the
    // new rank at 400 m.
    for (ZT_BulletCam_TemporallyWeightedScore& rx : Score::s_axWeightedScores)
        rx.m_fCurrent = 0.0f;
    EXPECT_TRUE(Trigger(axShot, 2, fScore));
    EXPECT_EQ(fScore, 0.0f);
    // An unknown bullet-camera blueprint neither stops nor forces.
    axShot[1].m_uBulletCamBlueprint = 0x12345u;
    axShot[1].m_fDistance = 1.0f;
    // At 1 m a known blueprint would stop the shot. With an unknown one the shot is scored as
    // usual and fails because 0 is not above 50; the force flag then lets the same shot through.
    EXPECT_FALSE(Trigger(axShot, 2, fScore));
    m_xNeighbours.m_bForce = true;
    EXPECT_TRUE(Trigger(axShot, 2, fScore));
}

TEST_F(ZT_BulletCamScore, ChargingDropsByTheCostAndRecoveryWaitsForTheDelay)
{
    ZT_BulletCam_TemporallyWeightedScore& rxHead = Score::s_axWeightedScores[BULLET_CAM_SCORE_HEAD];
    EXPECT_EQ(rxHead.m_fCurrent, 50.0f);
    // -1 stands for no shot yet, which keeps it apart from a real shot at time 0.
    EXPECT_EQ(rxHead.m_fLastShotTime, -1.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    Node const axShot[] = {Node(), Entry(20.0f, 10, 5553)};
    float fScore = 0.0f;
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    // The head alone scores exactly 50, which the "Normal" threshold would refuse. Option 5 has a
    // threshold of 0.
    Frequency() = 5;
    ASSERT_TRUE(Trigger(axShot, 2, fScore));
    Score::FinaliseActiveShot();
    Tolva_TimersTestAccess::SetLocalScaledTime(10.5f);
    // The first charge takes 50 to 30 and this one takes 30 to 10. It also moves the last shot
    // time to 10.5, from which the delay below counts.
    Score::FinaliseActiveShot(); // the used flags stay: charged twice
    EXPECT_EQ(rxHead.m_fCurrent, 10.0f);
    struct Step
    {
        float fTime;
        float fExpected;
    };
    // Delay 2 s after the second charge, then 5 per second of game time (0.5 s frames).
    Step const axSteps[] = {{12.5f, 10.0f}, {12.6f, 12.5f}, {13.0f, 15.0f}};
    for (Step const& rxStep : axSteps)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(rxStep.fTime);
        Score::Update();
        EXPECT_FLOAT_EQ(rxHead.m_fCurrent, rxStep.fExpected) << rxStep.fTime;
    }
    Tolva_TimersTestAccess::SetFrameTime(0.0f); // paused: no game time passes
    Score::Update();
    EXPECT_FLOAT_EQ(rxHead.m_fCurrent, 15.0f);
    // 100 s at 5 per second would add 500; the score stops at the base of 50.
    Tolva_TimersTestAccess::SetFrameTime(100.0f);
    Score::Update();
    EXPECT_FLOAT_EQ(rxHead.m_fCurrent, 50.0f); // capped at the maximum
}

TEST_F(ZT_BulletCamScore, SharedOnlyInACoopLobbyForOneEntity)
{
    Node axShot[] = {Node(), Entry(20.0f, 10)};
    axShot[1].m_uBulletCamBlueprint = kuSniperCam;
    EXPECT_FALSE(Score::ShouldSynchroniseBulletCam(axShot, 2, 1, 100.0f)); // no lobby
    Lobby xLobby;
    ZT_Settings::SetNeighbours(&xLobby);
    // Sharing needs the lobby and a co-op mode together. The fake answers that all players allow
    // sharing, so that condition does not decide any case here.
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_CAMPAIGN;
    EXPECT_TRUE(Score::ShouldSynchroniseBulletCam(axShot, 2, 1, 100.0f));
    // A null path is refused even though the count says 2.
    EXPECT_FALSE(Score::ShouldSynchroniseBulletCam(nullptr, 2, 1, 100.0f));
    EXPECT_FALSE(Score::ShouldSynchroniseBulletCam(axShot, 2, 1, 10.0f)); // below the threshold: busy
    // A second entity on the path: not shared (the walk stays within the nodes).
    Node const axTwo[] = {Node(), Entry(20.0f, 10), Entry(30.0f, 10, kuOtherVehicle)};
    EXPECT_FALSE(Score::ShouldSynchroniseBulletCam(axTwo, 3, 40, 100.0f));
}

// Needs no fixture, since the method works on its two arguments alone.
TEST(ZT_BulletCamScoreHealth, ProportionOverAZeroMaximumIsFull)
{
    struct Case
    {
        float fHealth, fMaximum, fProportion;
    };
    // A maximum of 0 or less gives 1 without dividing, so 0 of 0 is full health and not NaN, and 5
    // of -1 is not -5.
    Case const axCases[] = {{50.0f, 100.0f, 0.5f}, {0.0f, 0.0f, 1.0f}, {10.0f, 0.0f, 1.0f}, {5.0f, -1.0f, 1.0f}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(ZT_BulletCam_Score_System::GetHealthProportion(rxCase.fHealth, rxCase.fMaximum),
                  rxCase.fProportion);
}
} // namespace ZT_BulletCam_Score_System_Test
