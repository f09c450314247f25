// The melee kill camera: how often a melee is filmed, the variant draw, the
// begin (room, always-play), phases (time-out, parameters) and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_Melee_Kill_Camera_Test
{
constexpr unsigned int kuAttacker = 7;
constexpr unsigned int kuVictim = 500;
constexpr unsigned int kuPhase = ZT_Melee_Kill_Camera::kuPhasePrefix;
constexpr unsigned int kuTimeScale = 0x0E0B302Cu;
constexpr unsigned int kuAlwaysPlay = 0xB59BEBBFu;
constexpr unsigned int kuTimeOutMode = 0x0732E87Fu;
constexpr unsigned int kuTimeOut = 0xB2B8B386u;

unsigned int H(char const* sz) { return Tolva_GetHashID(sz); }

class World final : public ZT_Melee_Kill_Camera_Neighbours
{
public:
    void SweepBox(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const&, float, bool& rbHit, bool& rbBlocked,
                  Tolva_Vector_3& rxReached) override
    {
        rbHit = rbBlocked = m_bWalled;
        rxReached = rxFrom;
    }
    void QueueMixerPreset(unsigned int uPreset) override { m_auMixer.push_back(uPreset); }
    void UnqueueMixerPreset(unsigned int uPreset) override { m_auMixer.push_back(~uPreset); }
    void ReportKillCam(unsigned int uAttacker, unsigned int uVictim, unsigned int uType, unsigned int uPhases) override
    {
        m_auReports.push_back({uAttacker, uVictim, uType, uPhases});
    }
    bool IsPlayingMeleeSequence(unsigned int) override { return m_bPlaying; }
    bool m_bPlaying = false;
    bool BeginXRay(unsigned int uVictim) override
    {
        m_auXRay.push_back(uVictim);
        return true;
    }
    bool GetMarkerPosition(unsigned int, unsigned int uMarker, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, -1.2f, 1.0f);
        return uMarker == Tolva_GetHashID("Spine");
    }
    bool AttachContainer(unsigned int, unsigned int uContainer, unsigned int uState, unsigned int uId) override
    {
        m_axAttached.push_back({uContainer, uState, uId});
        return true;
    }
    struct Attached
    {
        unsigned int uContainer, uState, uId;
        bool operator==(Attached const&) const = default;
    };
    std::vector<unsigned int> m_auXRay;
    std::vector<Attached> m_axAttached;
    struct Report
    {
        unsigned int uAttacker, uVictim, uType, uPhases;
    };
    bool m_bWalled = false;
    std::vector<unsigned int> m_auMixer;
    std::vector<Report> m_auReports;
};

class ZT_MeleeKillCamera : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Blueprint_System::Initialise();
        Tolva_Blueprint_System::CreateType(ZT_Melee_Kill_Camera::kuMeleeBlueprintType)->GetBlueprints().AllocateBuckets(8);
        ZT_Melee_Kill_Camera_Neighbours::Install(&m_xWorld);
        Tolva_Random::s_xSharedGenerator.Seed(1, 2);
        ResetStatics();
        m_pxAttacker = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuAttacker);
        m_pxVictim = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuVictim);
        m_pxAttacker->SetMarkerPositions(Tolva_Vector_3(0.0f, -1.6f, 0.0f), Tolva_Vector_3(0.0f, -1.3f, 0.0f));
        m_pxVictim->SetMarkerPositions(Tolva_Vector_3(0.0f, -1.6f, 1.0f), Tolva_Vector_3(0.0f, -1.3f, 1.0f));
        // "Back": Variant_01 of two phases, the first ending by a 2 s time-out.
        Tolva_Blueprint& rxType = Make("Back");
        AddHash(rxType, H("Variant_01"), H("Back.V1"));
        Tolva_Blueprint& rxVariant = Make("Back.V1");
        AddHash(rxVariant, Tolva_ConcatenateHashID(kuPhase, "00"), H("P0"));
        AddHash(rxVariant, Tolva_ConcatenateHashID(kuPhase, "01"), H("P1"));
        Tolva_Blueprint& rxP0 = Make("P0");
        Add(rxP0, kuTimeScale, 0.25f);
        AddBool(rxP0, kuTimeOutMode, true);
        Add(rxP0, kuTimeOut, 2.0f);
        Make("P1");
    }
    void TearDown() override
    {
        m_xCamera.End();
        delete m_pxVictim;
        delete m_pxAttacker;
        ResetStatics();
        ZT_Melee_Kill_Camera_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    static void ResetStatics()
    {
        ZT_Melee_Kill_Camera::Test_Reset();
    }
    Tolva_Blueprint& Make(char const* szName)
    {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(H(szName), 0);
        Tolva_Blueprint_System::GetType(ZT_Melee_Kill_Camera::kuMeleeBlueprintType)->GetBlueprints().Insert(H(szName), pxBP);
        return *pxBP;
    }
    static void Add(Tolva_Blueprint& rxBP, unsigned int uName, float f)
    {
        Tolva_Value xValue;
        xValue.SetValue(f);
        rxBP.AddParameter(uName, xValue);
    }
    static void AddBool(Tolva_Blueprint& rxBP, unsigned int uName, bool b)
    {
        Tolva_Value xValue;
        xValue.SetValue(b);
        rxBP.AddParameter(uName, xValue);
    }
    static void AddHash(Tolva_Blueprint& rxBP, unsigned int uName, unsigned int u)
    {
        Tolva_Value xValue;
        xValue.SetValue(u);
        rxBP.AddParameter(uName, xValue);
    }
    // Sets the back melee up and begins it between the two soldiers.
    bool Begin()
    {
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, true, false);
        return m_xCamera.BeginUsing(kuAttacker, kuVictim);
    }

    World m_xWorld;
    ZT_Melee_Kill_Camera m_xCamera;
    ZT_ClientEntity_Actor* m_pxAttacker = nullptr;
    ZT_ClientEntity_Actor* m_pxVictim = nullptr;
};

// At "normal" (option 3: 60 % once 5 s have passed) a melee 3 s after the
// last is never filmed and one 5 s after is filmed about 60 % of the time;
// option 0, a co-operative game or no local player never films, 5 always.
TEST_F(ZT_MeleeKillCamera, HowOftenAMeleeIsFilmed)
{
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    unsigned int& ruOption = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uMeleeKillCamFrequency;
    unsigned int const uSaved = ruOption;
    struct Case
    {
        unsigned int uOption;
        float fSinceLast;
        bool bCoop;
        int iMinShown, iMaxShown; // of 1000
    };
    Case const axCases[] = {
        {3, 3.0f, false, 0, 0},      {3, 5.0f, false, 560, 640}, {1, 19.0f, false, 0, 0},
        {4, 1.0f, false, 760, 840},  {0, 100.0f, false, 0, 0},   {5, 0.0f, false, 1000, 1000},
        {5, 100.0f, true, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        ruOption = rxCase.uOption;
        ZT_Multiplayer_Game::SetCOOPGame(rxCase.bCoop);
        ZT_Melee_Kill_Camera::Test_SetLastMeleeTime(10.0f);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f + rxCase.fSinceLast);
        int iShown = 0;
        for (int i = 0; i < 1000; ++i)
            iShown += ZT_Melee_Kill_Camera::ShouldShow() ? 1 : 0;
        EXPECT_GE(iShown, rxCase.iMinShown) << rxCase.uOption << " after " << rxCase.fSinceLast;
        EXPECT_LE(iShown, rxCase.iMaxShown) << rxCase.uOption << " after " << rxCase.fSinceLast;
    }
    ZT_Multiplayer_Game::SetCOOPGame(false);
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ruOption = 5;
    EXPECT_FALSE(ZT_Melee_Kill_Camera::ShouldShow());
    ruOption = uSaved;
    Tolva_Environment_System::Shutdown();
}

// The camera blueprint's pairs replace the defaults: with "normal" at 100 %
// every melee 5 s after the last is filmed, one 3 s after still none.
TEST_F(ZT_MeleeKillCamera, TheCameraBlueprintsFrequencyPairs)
{
    constexpr unsigned int kuNormalPercentage = 0x77EFF1AFu;
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    unsigned int& ruOption = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uMeleeKillCamFrequency;
    unsigned int const uSaved = ruOption;
    ruOption = 3;
    auto CountShown = [](float fSinceLast) {
        ZT_Melee_Kill_Camera::Test_SetLastMeleeTime(10.0f);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f + fSinceLast);
        int iShown = 0;
        for (int i = 0; i < 1000; ++i)
            iShown += ZT_Melee_Kill_Camera::ShouldShow() ? 1 : 0;
        return iShown;
    };
    Tolva_Blueprint xAlways;
    Add(xAlways, kuNormalPercentage, 100.0f);
    m_xCamera.InitialiseFromBlueprint(xAlways);
    EXPECT_EQ(1000, CountShown(5.0f));
    EXPECT_EQ(0, CountShown(3.0f));
    Tolva_Blueprint xDefault;
    Add(xDefault, kuNormalPercentage, 60.0f);
    m_xCamera.InitialiseFromBlueprint(xDefault);
    int const iShown = CountShown(5.0f);
    EXPECT_GE(iShown, 560);
    EXPECT_LE(iShown, 640);
    ruOption = uSaved;
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}

// Two alternatives and the base variant are each drawn a third of the time;
// ".Safe" is the base of the draw when asked; a lookup of numbered names
// stops at 99 however many the blueprint has.
TEST_F(ZT_MeleeKillCamera, TheVariantDraw)
{
    Tolva_Blueprint& rxType = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("Back")));
    unsigned int const uBase = H("Variant_02");
    AddHash(rxType, uBase, 1u);
    AddHash(rxType, H("Variant_02.Alternative00"), 1u);
    AddHash(rxType, H("Variant_02.Alternative01"), 1u);
    AddHash(rxType, H("Variant_02.Safe"), 1u);
    int aiSeen[3] = {};
    for (int i = 0; i < 3000; ++i)
    {
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 1, false, true, false);
        unsigned int const uPicked = ZT_Melee_Kill_Camera::GetCurrentVariantBPHash();
        aiSeen[uPicked == uBase ? 0 : uPicked == H("Variant_02.Alternative00") ? 1 : uPicked == H("Variant_02.Alternative01") ? 2 : 0]++;
        ASSERT_TRUE(uPicked == uBase || uPicked == H("Variant_02.Alternative00") || uPicked == H("Variant_02.Alternative01"));
    }
    for (int iSeen : aiSeen)
    {
        EXPECT_GT(iSeen, 900);
        EXPECT_LT(iSeen, 1100);
    }
    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 1, true, false, false);
    EXPECT_EQ(H("Variant_02.Safe"), ZT_Melee_Kill_Camera::GetCurrentVariantBPHash());
    EXPECT_TRUE(ZT_Melee_Kill_Camera::IsRunScriptOnly());

    Tolva_Blueprint& rxMany = Make("Many");
    for (unsigned int u = 0; u < 120; ++u)
        AddHash(rxMany, Tolva_ConcatenateHashID(kuPhase, u, 2), 1u);
    EXPECT_EQ(99u, ZT_Melee_Kill_Camera::CountNumbered(rxMany, kuPhase));
    EXPECT_EQ(2u, ZT_Melee_Kill_Camera::CountNumbered(
                      *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("Back.V1")), kuPhase));
}

// A victim pinned against a wall (no room) plays script only unless the
// variant's always-play flag is set; a missing variant resets the set-up.
TEST_F(ZT_MeleeKillCamera, BeginNeedsRoomUnlessAlwaysPlay)
{
    struct Case
    {
        bool bWalled, bAlways, bFilmed;
    };
    for (Case const& rxCase : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}})
    {
        m_xWorld.m_bWalled = rxCase.bWalled;
        Tolva_Blueprint& rxVariant = *const_cast<Tolva_Blueprint*>(
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("Back.V1")));
        if (rxCase.bAlways)
            AddBool(rxVariant, kuAlwaysPlay, true);
        EXPECT_EQ(rxCase.bFilmed, Begin()) << rxCase.bWalled << rxCase.bAlways;
        EXPECT_EQ(!rxCase.bFilmed, ZT_Melee_Kill_Camera::IsRunScriptOnly());
        EXPECT_EQ(kuVictim, m_xCamera.GetVictimGuid());
        EXPECT_EQ(1u, m_xCamera.GetPhaseCount());
        EXPECT_EQ(rxCase.bFilmed, m_xCamera.IsMixerPresetQueued());
        m_xCamera.End();
        EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    }
    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 3, false, true, false); // Variant_04: none
    EXPECT_FALSE(m_xCamera.BeginUsing(kuAttacker, kuVictim));
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiVariantNone, ZT_Melee_Kill_Camera::GetInitialMeleeVariant());
}

// A phase in time-out mode of 2 s triggers the next when its clock reaches
// 2 s of real time; the time scale eases from the phase's start value by
// its progress; past the last phase a script-only camera ends.
TEST_F(ZT_MeleeKillCamera, ATimeOutTriggersTheNextPhase)
{
    ASSERT_TRUE(Begin());
    Tolva_TimersTestAccess::SetActualFrame(0.5f, 2.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    float const afScale[] = {0.8125f, 0.625f, 0.4375f};
    for (float fScale : afScale)
    {
        m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
        m_xCamera.UpdateCameraPositions(*m_pxAttacker);
        EXPECT_EQ(1u, m_xCamera.GetPhaseCount());
        EXPECT_FLOAT_EQ(fScale, ZT_Melee_Kill_Camera::GetCurrentTimeScale());
    }
    m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
    EXPECT_EQ(2u, m_xCamera.GetPhaseCount());
    EXPECT_FLOAT_EQ(0.0f, m_xCamera.GetPhaseClock());
    EXPECT_FLOAT_EQ(1.0f, m_xCamera.GetTargetTimeScale());

    ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(true);
    m_xCamera.HandlePhaseTrigger();
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    ASSERT_EQ(1u, m_xWorld.m_auReports.size());
    EXPECT_EQ(2u, m_xWorld.m_auReports[0].uPhases);
}

// Phase values: the time scale is clamped to [0.01, 5]; a time-out length
// without the mode is cleared, a non-positive one switches the mode off.
TEST_F(ZT_MeleeKillCamera, PhaseValues)
{
    struct Case
    {
        float fScale, fExpected;
        bool bMode;
        float fTimeOut;
        bool bTimeOut;
        float fTimeOutKept;
    };
    Case const axCases[] = {
        {0.0f, 0.01f, true, 2.0f, true, 2.0f}, {9.0f, 5.0f, true, 0.0f, false, 0.0f},
        {0.5f, 0.5f, false, 3.0f, false, 0.0f}, {-1.0f, 0.01f, true, -1.0f, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint xPhase;
        Add(xPhase, kuTimeScale, rxCase.fScale);
        AddBool(xPhase, kuTimeOutMode, rxCase.bMode);
        Add(xPhase, kuTimeOut, rxCase.fTimeOut);
        ZT_Melee_Kill_Camera::Phase xRead;
        ZT_Melee_Kill_Camera::ReadPhase(xPhase, ZT_Melee_Kill_Camera::Phase(), xRead);
        EXPECT_FLOAT_EQ(rxCase.fExpected, xRead.fTargetTimeScale) << rxCase.fScale;
        EXPECT_EQ(rxCase.bTimeOut, xRead.bTimeOut) << rxCase.fScale;
        EXPECT_FLOAT_EQ(rxCase.fTimeOutKept, xRead.fTimeOut) << rxCase.fScale;
    }
}

// EndMeleeCamera asks to end: the first End only clears the request, the
// second cleans up (type, variant, time scale, mixer) and reports once.
TEST_F(ZT_MeleeKillCamera, ASecondEndCleansUpAndReports)
{
    ASSERT_TRUE(Begin());
    ZT_Melee_Kill_Camera::Test_SetCurrentTimeScale(0.3f);
    m_xCamera.EndMeleeCamera();
    EXPECT_TRUE(m_xCamera.IsEndingRequested());
    EXPECT_TRUE(m_xCamera.CanEnd());
    EXPECT_TRUE(ZT_Melee_Kill_Camera::IsRunScriptOnly());
    m_xCamera.End();
    EXPECT_FALSE(m_xCamera.IsEndingRequested());
    EXPECT_TRUE(m_xWorld.m_auReports.empty());
    EXPECT_EQ(2, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    m_xCamera.End();
    ASSERT_EQ(1u, m_xWorld.m_auReports.size());
    EXPECT_EQ(kuAttacker, m_xWorld.m_auReports[0].uAttacker);
    EXPECT_EQ(kuVictim, m_xWorld.m_auReports[0].uVictim);
    EXPECT_EQ(H("Back"), m_xWorld.m_auReports[0].uType);
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiVariantNone, ZT_Melee_Kill_Camera::GetInitialMeleeVariant());
    EXPECT_EQ(1.0f, ZT_Melee_Kill_Camera::GetCurrentTimeScale());
    EXPECT_FALSE(ZT_Melee_Kill_Camera::IsRunScriptOnly());
    EXPECT_EQ((std::vector<unsigned int>{ZT_Melee_Kill_Camera::kuMixerPreset, ~ZT_Melee_Kill_Camera::kuMixerPreset}),
              m_xWorld.m_auMixer);
    m_xCamera.End();
    EXPECT_EQ(1u, m_xWorld.m_auReports.size());
}
// The handler's type 9 is the melee kill camera: it begins on the followed
// actor and its melee target once a melee is set up, and is left only once
// the attacker's melee sequence is over, ending it.
TEST_F(ZT_MeleeKillCamera, TheHandlersTypeNineFilmsTheSetUpMelee)
{
    ZT_Camera_Handler xHandler;
    xHandler.SetOwnerGuid(kuAttacker);
    xHandler.Reset();
    m_pxAttacker->SetMeleeTarget(kuVictim);
    xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
    EXPECT_EQ(CAMERA_THIRDPERSON, xHandler.GetNextCameraType());

    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, true, false);
    xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
    EXPECT_EQ(CAMERA_MELEE_KILL, xHandler.GetNextCameraType());
    EXPECT_EQ(kuAttacker, xHandler.GetMeleeKillCamera().GetAttackerGuid());
    EXPECT_EQ(kuVictim, xHandler.GetMeleeKillCamera().GetVictimGuid());
    m_xWorld.m_bPlaying = true;
    xHandler.BlendToCameraType(CAMERA_THIRDPERSON, false);
    EXPECT_EQ(CAMERA_MELEE_KILL, xHandler.GetNextCameraType());
    EXPECT_TRUE(m_xWorld.m_auReports.empty());
    m_xWorld.m_bPlaying = false;
    xHandler.BlendToCameraType(CAMERA_THIRDPERSON, false);
    EXPECT_EQ(CAMERA_THIRDPERSON, xHandler.GetNextCameraType());
    EXPECT_EQ(1u, m_xWorld.m_auReports.size());
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
}

// The local player's actor without a melee target ends a script-only melee
// camera that is set up (so the next melee sets it up again); a filmed one
// is left to the handler.
TEST_F(ZT_MeleeKillCamera, TheActorEndsAScriptOnlySetUp)
{
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxPlayer);
    ASSERT_NE(nullptr, pxPlayer->GetCameraHandler());
    ZT_ClientActor_FrameNeighbours xDefault;
    struct Case
    {
        bool bPlayCamera;
        int iTypeAfter;
    };
    for (Case const& rxCase : {Case{true, 2}, Case{false, ZT_Melee_Kill_Camera::kiTypeNone}})
    {
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, rxCase.bPlayCamera, false);
        xDefault.EndMeleeKillCamera(*m_pxAttacker);
        EXPECT_EQ(rxCase.iTypeAfter, ZT_Melee_Kill_Camera::GetInitialMeleeType()) << rxCase.bPlayCamera;
        ResetStatics();
    }
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}

// An x-ray phase's body part with delay 0.5 s gets its container in its
// state when the phase clock passes 0.5 s, once; a part whose marker the
// victim lacks is not kept; with the profile's x-ray option off no x-ray
// starts and the list stays empty.
TEST_F(ZT_MeleeKillCamera, BodyPartsAreDamagedOnceAtTheirDelay)
{
    Tolva_Blueprint& rxP0 = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("P0")));
    AddBool(rxP0, 0x9402AC0Du, true);
    unsigned int const uPart = Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuBodyPartPrefix, "00");
    AddHash(rxP0, uPart, H("Ribcage"));
    AddHash(rxP0, Tolva_ConcatenateHashID(uPart, ".State"), H("Broken"));
    Add(rxP0, Tolva_ConcatenateHashID(uPart, ".DamageDelay"), 0.5f);
    AddBool(rxP0, Tolva_ConcatenateHashID(uPart, ".Damage"), true);
    AddHash(rxP0, Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuBodyPartPrefix, "01"), H("Skull"));
    Tolva_Blueprint& rxRibcage = Make("Ribcage");
    AddHash(rxRibcage, 0x714F9FB5u, H("Spine"));
    AddHash(rxRibcage, 0xE7814C81u, H("Ribs"));
    AddHash(Make("Skull"), 0x714F9FB5u, H("Head"));

    ASSERT_TRUE(Begin());
    EXPECT_EQ(std::vector<unsigned int>{kuVictim}, m_xWorld.m_auXRay);
    ASSERT_EQ(1u, m_xCamera.GetBodyParts().size());
    Tolva_TimersTestAccess::SetActualFrame(0.25f, 4.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    size_t const auAttachedAfter[] = {0, 1, 1, 1};
    for (size_t uExpected : auAttachedAfter)
    {
        m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
        m_xCamera.UpdateCameraPositions(*m_pxAttacker);
        EXPECT_EQ(uExpected, m_xWorld.m_axAttached.size()) << m_xCamera.GetPhaseClock();
    }
    EXPECT_EQ((World::Attached{H("Ribs"), H("Broken"), ZT_Melee_Kill_Camera::kuContainerIdBase}), m_xWorld.m_axAttached[0]);
    m_xCamera.End();
    EXPECT_TRUE(m_xCamera.GetBodyParts().empty());

    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    bool& rbXRay = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowXRayBulletCam;
    bool const bSaved = rbXRay;
    rbXRay = false;
    ASSERT_TRUE(Begin());
    EXPECT_TRUE(m_xCamera.GetBodyParts().empty());
    EXPECT_FALSE(m_xCamera.IsXRayOn());
    EXPECT_EQ(1u, m_xWorld.m_auXRay.size());
    rbXRay = bSaved;
    m_xCamera.End();
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}

// A support call films its soldier through the local player's actor: the
// cut-away takes melee types 1 and 2 only, once while a melee type is set,
// never with the kill camera off or with a dead player; the actor asks for
// camera type 9 only when the camera took it. No local player: nothing.
TEST_F(ZT_MeleeKillCamera, ASupportCallFilmsItsSoldierThroughThePlayersActor)
{
    ZT_SupportCall_Neighbours xCalls;
    xCalls.StartKillCamera(kuVictim, 2);
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());

    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxPlayer);
    pxPlayer->SetActor(kuAttacker, m_pxAttacker);
    unsigned int& ruOption = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uMeleeKillCamFrequency;
    unsigned int const uSaved = ruOption;
    struct Case
    {
        unsigned int uMeleeType;
        unsigned int uOption;
        float fHealth;
        bool bFilmed;
    };
    Case const axCases[] = {
        {2, 3, 100.0f, true}, {1, 3, 100.0f, true}, {3, 3, 100.0f, false}, {0, 3, 100.0f, false},
        {2, 0, 100.0f, false}, {2, 3, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        ResetStatics();
        ruOption = rxCase.uOption;
        m_pxAttacker->InitialiseHealth(rxCase.fHealth);
        m_pxAttacker->RequestCameraType(0);
        xCalls.StartKillCamera(kuVictim, rxCase.uMeleeType);
        EXPECT_EQ(rxCase.bFilmed ? 9 : 0, m_pxAttacker->GetRequestedCameraType()) << rxCase.uMeleeType << " " << rxCase.uOption;
        EXPECT_EQ(rxCase.bFilmed ? static_cast<int>(rxCase.uMeleeType) : ZT_Melee_Kill_Camera::kiTypeNone,
                  ZT_Melee_Kill_Camera::GetInitialMeleeType());
        if (!rxCase.bFilmed)
            continue;
        // The call's second start while the first is set up is refused.
        EXPECT_TRUE(ZT_Melee_Kill_Camera::IsSpecialType());
        m_pxAttacker->RequestCameraType(0);
        xCalls.StartKillCamera(kuVictim, rxCase.uMeleeType);
        EXPECT_EQ(0, m_pxAttacker->GetRequestedCameraType());
        // No cut-away blueprint: it cannot begin, and the player's own
        // melee after it is an ordinary one again.
        EXPECT_FALSE(m_xCamera.BeginUsingWithActor(*m_pxAttacker));
        EXPECT_FALSE(ZT_Melee_Kill_Camera::IsSpecialType());
        EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
        EXPECT_TRUE(Begin());
        m_xCamera.End();
    }
    ruOption = uSaved;
    m_pxAttacker->InitialiseHealth(100.0f);
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}
// The defaults that are the built systems': the victim's skin markers are
// the client actor's world-space marker points (none for marker 0 or a
// guid with no actor), the mission's base hash the game settings'.
TEST_F(ZT_MeleeKillCamera, TheDefaultsReadTheActorsMarkersAndTheMissionHash)
{
    ZT_Melee_Kill_Camera_Neighbours xDefaults;
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store const xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    xUpdate.fHealth = 1.0f;
    xUpdate.xPosition = Tolva_Vector_3(4.0f, 0.0f, 2.0f);
    xUpdate.auSkinIDs[0] = Store::Skin();
    xUpdate.uAnimHash = Store::Still();
    m_pxVictim->Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    Tolva_Vector_3 xExpected;
    ASSERT_TRUE(m_pxVictim->GetWorldSpaceMarkerPoint(Store::Marker(), &xExpected, nullptr));
    Tolva_Vector_3 xGot(9.0f, 9.0f, 9.0f);
    ASSERT_TRUE(xDefaults.GetMarkerPosition(kuVictim, Store::Marker(), xGot));
    EXPECT_FLOAT_EQ(xExpected.x, xGot.x);
    EXPECT_FLOAT_EQ(xExpected.y, xGot.y);
    EXPECT_FLOAT_EQ(xExpected.z, xGot.z);
    EXPECT_FALSE(xDefaults.GetMarkerPosition(kuVictim, 0u, xGot));
    EXPECT_FALSE(xDefaults.GetMarkerPosition(kuVictim, Tolva_GetHashID("no_such_marker"), xGot));
    EXPECT_FALSE(xDefaults.GetMarkerPosition(kuVictim + 77u, Store::Marker(), xGot));
    Tolva_NetMsg::UnregisterAll();
    unsigned int const uSaved = ZT_Settings::GetBaseMissionHashID();
    for (unsigned int uMission : {0u, 0x0D578846u, 0x12345678u})
    {
        ZT_Settings::SetBaseMissionHashID(uMission);
        EXPECT_EQ(uMission, xDefaults.GetMissionBaseHash());
    }
    ZT_Settings::SetBaseMissionHashID(uSaved);
}

} // namespace ZT_Melee_Kill_Camera_Test
