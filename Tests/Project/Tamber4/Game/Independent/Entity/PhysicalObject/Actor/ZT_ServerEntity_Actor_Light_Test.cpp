// The server actor's light value: bone captures, the rotating samples that
// skip the excluded bones, the light scale factor for levels with and
// without light data, and the stance and visibility factors.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_serverentity_actor_light_test
{
typedef ZT_ServerEntity_Actor Actor;

// The same hash is the base mission in SetUp and the level blueprint in SetLevelMax, so the
// maximum set there belongs to the level being played.
constexpr unsigned int kuLevel = 0x4C455645u;
constexpr unsigned int kuLightLevelMax = 0x9CF1EA76u;

// Bone i stands at x = i; the lighting answers a luminance by bone.
class LightRecorder final : public ZT_ServerActor_FrameNeighbours
{
public:
    LightRecorder()
    {
        for (unsigned int u = 0; u < Actor::kuLightSampleBones; ++u)
            m_axBones[u].m_af[3] = static_cast<float>(u);
    }
    // The pointer is handed out even when the answer is false, so the return value alone says
    // whether there are bones to capture.
    bool GetClientAnimationBones(ZT_ClientEntity_Actor const&, Tolva_Animation_Matrix4 const*& rpxBones) override
    {
        rpxBones = m_axBones;
        return m_bAnimated;
    }
    float GetLuminanceAtPoint(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxPoint) override
    {
        // Rounding rather than truncating keeps a point at x = 6.9999 on bone 7.
        unsigned int const uBone = static_cast<unsigned int>(std::lround(rxPoint.x));
        m_auSampled.push_back(uBone);
        return m_bByBone ? static_cast<float>(uBone) : m_fLuminance;
    }
    Tolva_Animation_Matrix4 m_axBones[Actor::kuLightSampleBones];
    bool m_bAnimated = true;
    // When set, each bone's luminance is its own index, so a mean shows which bones went into it.
    bool m_bByBone = false;
    float m_fLuminance = 0.0f;
    // Bones in the order they were asked for. The recorder never empties it, so a test that checks
    // a second phase has to clear it first.
    std::vector<unsigned int> m_auSampled;
};

class ZTServerActorLight : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_ServerActor_FrameNeighbours::Set(&m_xN);
        // Mission and mode are global settings that outlive the fixture, so the old values are
        // kept here and put back in TearDown.
        m_uOldMission = ZT_Settings::GetBaseMissionHashID();
        m_uOldMode = ZT_Settings::s_xGame.m_uGameMode;
        ZT_Settings::SetBaseMissionHashID(kuLevel);
    }
    void TearDown() override
    {
        // The actors and client halves go first, while the recorder, the blueprints and the base
        // server are still there for their destructors.
        m_axActors.clear();
        m_axClients.clear();
        ZT_ServerActor_FrameNeighbours::Set(nullptr);
        ZT_Settings::SetBaseMissionHashID(m_uOldMission);
        ZT_Settings::SetGameMode(m_uOldMode);
        // One test switches this global off. Without the reset, the tests that run after it would
        // get a light factor of 0 for players.
        Kovo_Project_System::s_bUseLightLevelForVision = true;
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // A player at the origin with its client half (whose bones the
    // recorder answers).
    Actor& MakePlayer(unsigned int uGuid)
    {
        // Both halves get the same guid, which is what pairs them. The returned reference stays
        // good when m_axActors grows, because the vector holds pointers and the actor itself does
        // not move.
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axClients.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        m_axActors.back()->MakePlayer(1000);
        return *m_axActors.back();
    }
    static void SetLevelMax(float fMax)
    {
        tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_Levels::kuLevelBlueprintType, kuLevel), kuLightLevelMax, fMax);
    }
    // Frames of the light-value step for one actor, its bones captured.
    static void Frames(Actor& rxActor, unsigned int uFrames)
    {
        for (unsigned int u = 0; u < uFrames; ++u)
        {
            // The capture has to come first: the light step samples the captured bones, and
            // without a capture it samples nothing.
            rxActor.GetPositionsForLuminanceCalculations();
            rxActor.CalculatePlayerLightValue();
        }
    }

    LightRecorder m_xN;
    std::vector<std::unique_ptr<Actor>> m_axActors;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axClients;
    unsigned int m_uOldMission = 0;
    unsigned int m_uOldMode = 0;
};

TEST_F(ZTServerActorLight, TheSampleWalkSkipsTheExcludedBonesAndWraps)
{
    Actor& rxPlayer = MakePlayer(5002);
    SetLevelMax(100.0f);
    m_xN.m_fLuminance = 25.0f;
    // Standing: two samples a frame; 11 frames walk the 11 bones twice.
    Frames(rxPlayer, 11);
    // Eleven bones at two a frame do not divide evenly: frames 1 to 5 take ten of them, and frame
    // 6 takes bone 22 and then bone 1 again. The wrap is therefore also tested in the middle of a
    // frame.
    std::vector<unsigned int> const auOnce = {1, 2, 4, 5, 7, 9, 10, 12, 17, 19, 22};
    std::vector<unsigned int> auTwice = auOnce;
    auTwice.insert(auTwice.end(), auOnce.begin(), auOnce.end());
    EXPECT_EQ(auTwice, m_xN.m_auSampled);
    // Every sample 25 of 100: sqrt(25) / sqrt(100).
    EXPECT_FLOAT_EQ(0.5f, rxPlayer.GetLightValue());
    EXPECT_FLOAT_EQ(25.0f, rxPlayer.GetLightValues().fRawLuminance);
    EXPECT_FLOAT_EQ(0.25f, rxPlayer.GetLightValues().fLuminanceRatio);

    // Crouching: its own list, one sample a frame, the walk going on where
    // it stopped.
    m_xN.m_auSampled.clear();
    rxPlayer.SetStance(ZT_ACTORSTANCE_CROUCHING, false, true);
    Frames(rxPlayer, 3);
    // The 22 standing samples ended exactly on a wrap, so going on from there starts at bone 1,
    // and three frames of one sample each give 1, 2 and 4.
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 4}), m_xN.m_auSampled);
    EXPECT_FALSE(rxPlayer.GetLightSampling().axBoneTransforms[Actor::GetLightBoneList(ZT_ACTORSTANCE_CROUCHING)].empty());
    // The index has already moved past the last sampled bone: after bone 4 it reads 5.
    EXPECT_EQ(5u, rxPlayer.GetLightValues().uSampleIndex);
}

TEST_F(ZTServerActorLight, BeforeAllBonesAreSampledTheMeanUsesTheStartingSamples)
{
    Actor& rxPlayer = MakePlayer(5002);
    SetLevelMax(100.0f);
    m_xN.m_fLuminance = 100.0f;
    // Not yet captured: nothing sampled, the samples start at 1.
    m_xN.m_bAnimated = false;
    Frames(rxPlayer, 1);
    EXPECT_TRUE(m_xN.m_auSampled.empty());
    EXPECT_FLOAT_EQ(1.0f, rxPlayer.GetLightValues().fRawLuminance);
    // The starting mean of 1 against a maximum of 100 gives a ratio of 0.01, whose root is 0.1.
    EXPECT_FLOAT_EQ(0.1f, rxPlayer.GetLightValue());
    m_xN.m_bAnimated = true;
    Frames(rxPlayer, 1);
    // The mean is over all 11 bones from the first frame on: two hold the new 100 and nine still
    // hold their starting 1, so 209 / 11 = 19.
    EXPECT_FLOAT_EQ((2.0f * 100.0f + 9.0f) / 11.0f, rxPlayer.GetLightValues().fRawLuminance);
}

TEST_F(ZTServerActorLight, LevelsWithoutLightDataOrWithABadMaximumGiveFullLight)
{
    struct Case
    {
        bool bBlueprint;
        float fMax;
        unsigned int uMode;
        float fLight;
    };
    // No data outside adversarial play: 1. In adversarial play the same
    // level lights by the (huge) maximum: dark. A maximum of 0 or below
    // would divide by 0: 1 whatever the mode.
    Case const axCases[] = {
        {false, 0.0f, GAMEMODE_CAMPAIGN, 1.0f},   {false, 0.0f, GAMEMODE_DEATHMATCH, 0.0f},
        {true, 0.0f, GAMEMODE_CAMPAIGN, 1.0f},    {true, -5.0f, GAMEMODE_DEATHMATCH, 1.0f},
        {true, 400.0f, GAMEMODE_DEATHMATCH, 0.5f}, {true, 400.0f, GAMEMODE_CAMPAIGN, 0.5f},
    };
    // Earlier actors live until TearDown, so each case needs a guid of its own.
    unsigned int uGuid = 5100;
    for (Case const& rxCase : axCases)
    {
        // Restarting the blueprints drops the previous case's maximum. Otherwise a case without a
        // blueprint would still find one.
        Tolva_Blueprint_System::Shutdown();
        Tolva_Blueprint_System::Initialise();
        if (rxCase.bBlueprint)
            SetLevelMax(rxCase.fMax);
        ZT_Settings::SetGameMode(rxCase.uMode);
        m_xN.m_fLuminance = 100.0f;
        Actor& rxPlayer = MakePlayer(uGuid++);
        // Six frames take 12 samples, enough to replace the starting 1 of all 11 bones, so the
        // mean is exactly 100. With a maximum of 400 that gives sqrt(0.25) = 0.5.
        Frames(rxPlayer, 6);
        // The tolerance is for the dark case, where a huge but finite maximum may leave a light
        // value just above 0.
        EXPECT_NEAR(rxCase.fLight, rxPlayer.GetLightValue(), 1e-4f) << rxCase.bBlueprint << " " << rxCase.fMax << " " << rxCase.uMode;
        EXPECT_TRUE(std::isfinite(rxPlayer.GetLowVisibilityScaleFactor()));
    }
}

TEST_F(ZTServerActorLight, DarknessGivesNoLightAndTheLowestVisibility)
{
    Actor& rxPlayer = MakePlayer(5002);
    SetLevelMax(100.0f);
    m_xN.m_fLuminance = 0.0f;
    // One frame would not do: nine bones would keep their starting 1 and the light value would
    // stay above 0.
    Frames(rxPlayer, 6);
    EXPECT_EQ(0.0f, rxPlayer.GetLightValue());
    EXPECT_EQ(0.0f, rxPlayer.GetLightScaleFactor());
    // Low visibility has a floor, so a player in complete darkness still counts for 0.1 and not 0.
    EXPECT_FLOAT_EQ(0.1f, rxPlayer.GetLowVisibilityScaleFactor());
    EXPECT_FLOAT_EQ(0.1f, Actor::GetPlayerVisibilityMinimumMultiplier());
}

TEST_F(ZTServerActorLight, StanceFactorsApplyExceptOnLedgesAndLadders)
{
    Tolva_Blueprint& rxVisibility = tolva_testblueprints::Add(0xF9288956u, 0xCF595BE8u);
    tolva_testblueprints::Set(rxVisibility, 0x294E1B07u, 0.5f);   // prone
    tolva_testblueprints::Set(rxVisibility, 0x722F3B16u, 0.8f);   // crouching
    Actor& rxPlayer = MakePlayer(5002);
    // The light value is 0 until the first step has run, so one frame is needed before the stance
    // factors can be seen. At a light of 1 the product is the stance factor alone.
    Frames(rxPlayer, 1);   // no light data: 1
    ASSERT_EQ(1.0f, rxPlayer.GetLightValue());
    struct Case
    {
        int iStance;
        int iTraversal;
        float fFactor;
    };
    // Traversal states 2, 4 and 14 lift the stance factor and 3 does not, so a nonzero state is
    // not enough by itself. Standing has no value in the blueprint and gives 1.
    Case const axCases[] = {
        {ZT_ACTORSTANCE_STANDING, 0, 1.0f}, {ZT_ACTORSTANCE_PRONE, 0, 0.5f}, {ZT_ACTORSTANCE_CROUCHING, 0, 0.8f},
        {ZT_ACTORSTANCE_CROUCHING, 2, 1.0f}, {ZT_ACTORSTANCE_CROUCHING, 4, 1.0f}, {ZT_ACTORSTANCE_PRONE, 14, 1.0f},
        {ZT_ACTORSTANCE_CROUCHING, 3, 0.8f},
    };
    for (Case const& rxCase : axCases)
    {
        rxPlayer.SetStance(rxCase.iStance, false, true);
        rxPlayer.SetTraversalState(rxCase.iTraversal);
        EXPECT_FLOAT_EQ(rxCase.fFactor, rxPlayer.GetLightAndStanceVisibilityScaleFactor()) << rxCase.iStance << " " << rxCase.iTraversal;
        // Both stance factors lie above the 0.1 floor, so the two getters agree here.
        EXPECT_FLOAT_EQ(rxCase.fFactor, rxPlayer.GetLowVisibilityScaleFactor());
    }
    // Without light for vision the factor is 0, the floor 0.1.
    Kovo_Project_System::s_bUseLightLevelForVision = false;
    EXPECT_EQ(0.0f, rxPlayer.GetLightScaleFactor());
    EXPECT_FLOAT_EQ(0.1f, rxPlayer.GetLowVisibilityScaleFactor());
    // An AI is always in full view.
    m_axActors.emplace_back(new Actor(Actor::kusClassID, 5003));
    Actor& rxAI = *m_axActors.back();
    // Light for vision is still off, which gives a player 0, and prone would give a player 0.5. An
    // actor that was never made a player gets 1 from all three getters.
    rxAI.SetStance(ZT_ACTORSTANCE_PRONE, false, true);
    EXPECT_EQ(1.0f, rxAI.GetLightScaleFactor());
    EXPECT_EQ(1.0f, rxAI.GetLightAndStanceVisibilityScaleFactor());
    EXPECT_EQ(1.0f, rxAI.GetLowVisibilityScaleFactor());
}

TEST_F(ZTServerActorLight, TheFrameStepLightsEveryPlayerInfosActorAndTheFullSampleSkipsFourBones)
{
    // One player info's puppet, another's player actor found by its
    // player-info guid; an actor without a player info is left alone.
    Actor& rxPlayer = MakePlayer(5002);
    ZT_ServerEntity_PlayerInfo xInfo(1000, false);
    xInfo.ChangePuppetGuid(5002);
    m_axActors.emplace_back(new Actor(Actor::kusClassID, 5004));
    Actor& rxOther = *m_axActors.back();
    rxOther.MakePlayer(1001);
    ZT_ServerEntity_PlayerInfo xOtherInfo(1001, false);
    m_axActors.emplace_back(new Actor(Actor::kusClassID, 5005));
    Actor& rxAlone = *m_axActors.back();
    rxAlone.MakePlayer(1002);
    // The value starts at 0, so the 1 read after the step shows that the step reached this actor,
    // and the 0 of rxAlone that it was passed over.
    ASSERT_EQ(0.0f, rxPlayer.GetLightValue());
    Actor::UpdatePlayerLightValue();
    EXPECT_EQ(1.0f, rxPlayer.GetLightValue());
    EXPECT_EQ(1.0f, rxOther.GetLightValue());
    EXPECT_EQ(0.0f, rxAlone.GetLightValue());

    rxPlayer.GetPositionsForLuminanceCalculations();
    m_xN.m_bByBone = true;
    // Bones 0 to 26 without 2, 3, 5 and 6: (351 - 16) / 23.
    EXPECT_FLOAT_EQ(335.0f / 23.0f, rxPlayer.CalculateManySamplesPlayerLightValue());
    // The four skipped bones are left out of the mean but still have their places in the sample
    // list.
    EXPECT_EQ(27u, rxPlayer.GetLightSampling().afLuminance.size());
}
} // namespace zt_serverentity_actor_light_test
