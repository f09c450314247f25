#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActorTestSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace zt_cliententity_actor_light_test
{
typedef ZT_ClientEntity_Actor Actor;

struct PresentationFake final : ZT_ClientActor_PresentationNeighbours
{
    bool IsUsingMeleeAction(ZT_ClientEntity_Actor const&) override { return m_bMelee; }
    bool IsAIAlert() override { return m_bAlert; }
    bool GetDialogueEvent(ZT_ClientEntity_Actor const&, unsigned int& ruCategory, unsigned int& ruType) override
    {
        ruCategory = m_uCategory;
        ruType = m_uType;
        return m_bDialogue;
    }
    bool GetNearestSpawnLocation(Tolva_Vector_3& rxAt) override
    {
        ++m_uSpawnQueries;
        rxAt = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        return true;
    }
    void SpawnLocalPlayer(Tolva_Vector_3 const&) override { ++m_uSpawns; }
    bool GetCurrentItem(ZT_ClientEntity_Actor const&, ItemFacts& rxItem) override
    {
        rxItem = m_xItem;
        return true;
    }
    bool GetCurrentCamera(Tolva_Vector_3& rxAt, float& rfFieldOfView, bool& rbPlayer) override
    {
        rxAt = m_xCamera;
        rfFieldOfView = 1.0f;
        rbPlayer = true;
        return true;
    }
    bool GetGlintMarker(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxAt, Tolva_Vector_3& rxAxis) override
    {
        rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxAxis = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        return true;
    }
    bool PlayGlintEffect(ZT_ClientEntity_Actor&, float fIntensity, float fSize, float fDuration) override
    {
        m_axGlints.push_back("play");
        m_afIntensities.push_back(fIntensity);
        m_afSizes.push_back(fSize);
        m_afDurations.push_back(fDuration);
        return true;
    }
    void StopGlint(ZT_ClientEntity_Actor&) override { m_axGlints.push_back("stop"); }
    bool CanSeePlayer(ZT_ClientEntity_Actor const&) override { return m_bSeesPlayer; }
    bool IsHiddenByCamera(ZT_ClientEntity_Actor const&) override { return m_bHiddenByCamera; }
    bool IsHiddenByCutscene(ZT_ClientEntity_Actor const&) override { return m_bHiddenByCutscene; }
    void ExpandRenderAABB(ZT_ClientEntity_Actor const&, Tolva_Bounding_Box& rxBox) override { rxBox.Expand(Tolva_Vector_3(0.0f, 0.0f, 40.0f)); }
    Tolva_Vector_3 m_xCamera{0.0f, 0.0f, 10.0f};
    std::vector<std::string> m_axGlints;
    std::vector<float> m_afIntensities;
    std::vector<float> m_afSizes;
    std::vector<float> m_afDurations;
    bool m_bSeesPlayer = false;
    bool m_bHiddenByCamera = false;
    bool m_bHiddenByCutscene = false;
    float GetLuminanceAtPoint(ZT_ClientEntity_Actor const&, Tolva_Vector_3 const& rxPoint) override
    {
        m_axSampled.push_back(rxPoint);
        return m_fLuminance;
    }
    bool GetFocusHistoryRange(ZT_ClientEntity_Actor const&, float& rfMin, float& rfMax) override
    {
        rfMin = 2.0f;
        rfMax = 50.0f;
        return true;
    }
    bool IsAimingThroughOptic(ZT_ClientEntity_Actor const&, bool bBinoculars) override { return !bBinoculars && m_bScope; }
    bool m_bScope = false;
    std::vector<Tolva_Vector_3> m_axSampled;
    float m_fLuminance = 0.0f;
    bool m_bMelee = false;
    bool m_bAlert = false;
    bool m_bDialogue = false;
    unsigned int m_uCategory = 0;
    unsigned int m_uType = 0;
    unsigned int m_uSpawnQueries = 0;
    unsigned int m_uSpawns = 0;
    ItemFacts m_xItem;
};

class ZTClientActorLight : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_ClientActor_PresentationNeighbours::Set(&m_xFake);
    }
    void TearDown() override
    {
        ZT_ClientActor_PresentationNeighbours::Set(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    PresentationFake m_xFake;
};

constexpr float kfInner = 0.0872665f;
constexpr float kfOuter = 0.3490658f;

// On the scope axis 1.0, at the inner angle 0.6, at the outer (20 deg) 0.25,
// beyond it nothing; degenerate angles neither divide by 0 nor give NaN.
TEST(ZTClientActorGlint, IntensityByAngle)
{
    struct Case
    {
        float fAngle;
        float fInner;
        float fOuter;
        float fIntensity;
    };
    Case const axCases[] = {{0.0f, kfInner, kfOuter, 1.0f},        {kfInner * 0.5f, kfInner, kfOuter, 0.8f},
                            {kfInner, kfInner, kfOuter, 0.6f},     {kfOuter, kfInner, kfOuter, 0.25f},
                            {kfOuter + 0.01f, kfInner, kfOuter, -1.0f}, {0.0f, 0.0f, kfOuter, 1.0f},
                            {kfOuter, 0.0f, kfOuter, 0.25f},       {kfInner, kfInner, kfInner, 0.6f},
                            {kfInner + 0.01f, kfInner, kfInner, -1.0f}};
    for (Case const& c : axCases)
    {
        float const fIntensity = Actor::GetScopeGlintIntensity(c.fAngle, c.fInner, c.fOuter, 0.6f, 0.25f);
        EXPECT_NEAR(c.fIntensity, fIntensity, 1e-5f) << c.fAngle << " " << c.fInner << " " << c.fOuter;
    }
}

// A remote player aiming its rifle's scope at the camera in an adversarial
// network game glints: 1.0 straight on, 0.25 at 20 deg, nothing beyond;
// a started glint waits out its 5 s cooldown.
struct AimingFrame final : ZT_ClientActor_FrameNeighbours
{
    bool GetItemCameraFacts(ZT_ClientEntity_Actor const&, ItemCameraFacts& rxFacts) override
    {
        rxFacts.iAimingState = 3;
        return true;
    }
};

TEST_F(ZTClientActorLight, RemotePlayerGlintByAngleAndCooldown)
{
    AimingFrame xFrame;
    ZT_ClientActor_FrameNeighbours::Set(&xFrame);
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    ZT_Settings::s_bExternalNetwork = true;
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7550);
    xActor.SetRoleFlag(Actor::kuRolePlayer, true);
    xActor.InitialiseHealth(100.0f);
    m_xFake.m_xItem.uCategory = 2;
    m_xFake.m_xItem.abComponents[1] = true;
    struct Case
    {
        float fDegrees;
        float fIntensity;   // -1: stopped
    };
    for (Case const& c : {Case{0.0f, 1.0f}, Case{10.0f, 0.4833f}, Case{19.99f, 0.25f}, Case{20.5f, -1.0f}})
    {
        float const fAngle = c.fDegrees * 3.14159265f / 180.0f;
        m_xFake.m_xCamera = Tolva_Vector_3(10.0f * std::sin(fAngle), 0.0f, 10.0f * std::cos(fAngle));
        m_xFake.m_axGlints.clear();
        m_xFake.m_afIntensities.clear();
        xActor.SetGlintCooldown(0.0f);
        xActor.UpdateScopeGlint();
        SCOPED_TRACE(c.fDegrees);
        ASSERT_EQ(1u, m_xFake.m_axGlints.size());
        if (c.fIntensity < 0.0f)
            EXPECT_EQ("stop", m_xFake.m_axGlints[0]);
        else
            EXPECT_NEAR(c.fIntensity, m_xFake.m_afIntensities.at(0), 1e-3f);
    }
    m_xFake.m_xCamera = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    for (float fSize : m_xFake.m_afSizes)
        EXPECT_EQ(1.0f, fSize);   // a player's glint keeps size 1
    for (float fDuration : m_xFake.m_afDurations)
        EXPECT_EQ(1.0f, fDuration);   // one second in adversarial network games
    xActor.SetGlintCooldown(0.0f);
    xActor.UpdateScopeGlint();
    EXPECT_FLOAT_EQ(5.0f, xActor.GetGlintCooldown());
    m_xFake.m_axGlints.clear();
    xActor.UpdateScopeGlint();
    EXPECT_EQ(std::vector<std::string>{"stop"}, m_xFake.m_axGlints);   // waits: the flicker starts over
    ZT_Settings::s_bExternalNetwork = false;
    ZT_Settings::SetGameMode(uMode);
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// An AI sniper (its enemy type from its blueprint, given by the create
// stream) with the glint role bit glints with the setting's duration and a
// size growing with distance; its cooldown is 10 s, 5 s when aware of the
// player, and it glints again while the cooldown runs. A grunt never glints.
TEST_F(ZTClientActorLight, AISniperGlintBySizeAndCooldown)
{
    constexpr unsigned int kuActorType = 0x6A0B1E11u;
    constexpr unsigned int kuSniper = 0x6A0B1E12u;
    constexpr unsigned int kuGrunt = 0x6A0B1E13u;
    tolva_testblueprints::Set(tolva_testblueprints::Add(kuActorType, kuSniper), 0xC1281540u, 0xCA7CD4EFu);
    tolva_testblueprints::Set(tolva_testblueprints::Add(kuActorType, kuGrunt), 0xC1281540u, 0x05E10C30u);
    bool const bOldServer = ZT_Settings::s_bIsServer;
    ZT_Settings::s_bIsServer = false;
    m_xFake.m_xItem.abComponents[1] = true;
    struct Case
    {
        unsigned int uBlueprint;
        unsigned int uGuid;
        unsigned int uEnemyType;
        float fDistance;
        bool bAware;
        float fSize;       // 0: no glint at all
        float fCooldown;
    };
    for (Case const& c : {Case{kuSniper, 7580, 1, 10.0f, false, 0.5f, 10.0f}, Case{kuSniper, 7581, 1, 400.0f, true, 10.0f, 5.0f},
                          Case{kuGrunt, 7582, 0, 10.0f, false, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.uGuid);
        ZT_Actor_CreateStream::Fields xFields;
        std::vector<unsigned char> aucRun = ZT_ClientActorTestSupport::CreateRun(xFields, 0, kuActorType, c.uBlueprint);
        Tolva_Message xCreate;
        xCreate.usMsgID = 169;
        xCreate.uEntityGuid = c.uGuid;
        xCreate.pData = aucRun.data();
        xCreate.uDataSize = static_cast<unsigned int>(aucRun.size());
        std::unique_ptr<Tolva_Entity> pxOwner(Actor::Create(&xCreate));
        Actor* const pxAI = Actor::FindActor(c.uGuid);
        ASSERT_NE(nullptr, pxAI);
        ASSERT_TRUE(pxAI->IsAIActor());
        EXPECT_EQ(c.uEnemyType, pxAI->GetEnemyType());
        pxAI->SetRoleFlag(1u << 5, true);
        m_xFake.m_xCamera = Tolva_Vector_3(0.0f, 0.0f, c.fDistance);
        m_xFake.m_bSeesPlayer = c.bAware;
        m_xFake.m_axGlints.clear();
        m_xFake.m_afSizes.clear();
        m_xFake.m_afDurations.clear();
        pxAI->UpdateScopeGlint();
        if (c.fSize == 0.0f)
        {
            EXPECT_TRUE(m_xFake.m_axGlints.empty());
            continue;
        }
        ASSERT_EQ(std::vector<std::string>{"play"}, m_xFake.m_axGlints);
        EXPECT_FLOAT_EQ(c.fSize, m_xFake.m_afSizes[0]);
        EXPECT_FLOAT_EQ(0.25f, m_xFake.m_afDurations[0]);
        EXPECT_FLOAT_EQ(c.fCooldown, pxAI->GetGlintCooldown());
        pxAI->UpdateScopeGlint();
        EXPECT_EQ(2u, m_xFake.m_axGlints.size());   // no wait for the cooldown
    }
    ZT_Settings::s_bIsServer = bOldServer;
}

// Drawing: an unspawned player of an adversarial network game, an actor the
// camera or a cutscene hides is not drawn (the render time is still kept);
// the render box takes the held items.
TEST_F(ZTClientActorLight, DrawingRules)
{
    struct PhysicalFake final : ZT_ClientPhysicalObject_Neighbours
    {
        void RenderInventory(ZT_ClientEntity_PhysicalObject&) override { ++m_uDrawn; }
        unsigned int m_uDrawn = 0;
    } xDrawn;
    ZT_ClientPhysicalObject_Neighbours::Set(&xDrawn);
    unsigned int const uMode = ZT_Settings::GetGameMode();
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7590);
    xActor.SetRoleFlag(Actor::kuRolePlayer, true);
    struct Case
    {
        bool bNetwork;
        bool bSpawned;
        bool bCamera;
        bool bCutscene;
        bool bDrawn;
    };
    for (Case const& c : {Case{false, false, false, false, true}, Case{true, false, false, false, false}, Case{true, true, false, false, true},
                          Case{false, true, true, false, false}, Case{false, true, false, true, false}})
    {
        ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
        ZT_Settings::s_bExternalNetwork = c.bNetwork;
        xActor.SetPlayerHasSpawned(c.bSpawned);
        m_xFake.m_bHiddenByCamera = c.bCamera;
        m_xFake.m_bHiddenByCutscene = c.bCutscene;
        Tolva_TimersTestAccess::SetLocalScaledTime(static_cast<float>(xDrawn.m_uDrawn) + 3.0f);
        unsigned int const uBefore = xDrawn.m_uDrawn;
        xActor.Render();
        EXPECT_EQ(c.bDrawn ? uBefore + 1 : uBefore, xDrawn.m_uDrawn) << c.bNetwork << c.bSpawned << c.bCamera << c.bCutscene;
        EXPECT_FLOAT_EQ(static_cast<float>(uBefore) + 3.0f, xActor.GetRenderTime());
    }
    Tolva_Bounding_Box xBox;
    xActor.GetRenderAABB(xBox);
    EXPECT_LE(40.0f, xBox.GetMax().z);
    ZT_Settings::s_bExternalNetwork = false;
    ZT_Settings::SetGameMode(uMode);
    ZT_ClientPhysicalObject_Neighbours::Set(nullptr);
}

// By default a cutscene hides only while it holds the camera with one of its
// cameras active, and then only the players' actors and the bodies a player
// carries (a body an AI carries, or one merely grabbed, stays drawn).
TEST_F(ZTClientActorLight, ACutsceneCameraHidesThePlayersAndTheBodiesTheyCarry)
{
    ZT_ClientActor_PresentationNeighbours xDefault;
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 7601);
    xPlayer.SetRoleFlag(Actor::kuRolePlayer, true);
    Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, 7602);
    Actor xCarriedByPlayer(ZT_ServerEntity_Actor::kusClassID, 7603);
    xCarriedByPlayer.SetCarrier(7601, Actor::kuCarryCarrying);
    Actor xGrabbedByPlayer(ZT_ServerEntity_Actor::kusClassID, 7604);
    xGrabbedByPlayer.SetCarrier(7601, 0);
    Actor xCarriedBySoldier(ZT_ServerEntity_Actor::kusClassID, 7605);
    xCarriedBySoldier.SetCarrier(7602, Actor::kuCarryCarrying);
    Actor xCarrierGone(ZT_ServerEntity_Actor::kusClassID, 7606);
    xCarrierGone.SetCarrier(7699, Actor::kuCarryCarrying);
    Tolva_Cutscene_Actor xCamera(Tolva_Cutscene_Actor::KIND_CAMERA);
    struct Case
    {
        unsigned int uCount;
        bool bActiveCamera;
        bool bHides;
    } const axCases[] = {{0, false, false}, {0, true, false}, {1, false, false}, {1, true, true}, {2, true, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uCount << " " << rxCase.bActiveCamera);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(rxCase.uCount);
        Tolva_Cutscene_System::SetActiveCamera(rxCase.bActiveCamera ? &xCamera : nullptr);
        EXPECT_EQ(rxCase.bHides, xDefault.IsHiddenByCutscene(xPlayer));
        EXPECT_EQ(rxCase.bHides, xDefault.IsHiddenByCutscene(xCarriedByPlayer));
        EXPECT_FALSE(xDefault.IsHiddenByCutscene(xSoldier));
        EXPECT_FALSE(xDefault.IsHiddenByCutscene(xGrabbedByPlayer));
        EXPECT_FALSE(xDefault.IsHiddenByCutscene(xCarriedBySoldier));
        EXPECT_FALSE(xDefault.IsHiddenByCutscene(xCarrierGone));
    }
    Tolva_Cutscene_System::SetActiveCamera(nullptr);
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
}

// The continuous glint flickers within the limit and turns at it.
TEST_F(ZTClientActorLight, FlickerTurnsAtTheLimit)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7500);
    float fHighest = 0.0f;
    float fLowest = 0.0f;
    for (unsigned int u = 0; u < 40; ++u)
    {
        float const fShown = xActor.FlickerGlintIntensity(0.5f, 0.2f, 0.25f, 0.25f);
        EXPECT_FLOAT_EQ(0.5f + xActor.GetGlintFlickerOffset(), fShown);
        fHighest = std::max(fHighest, xActor.GetGlintFlickerOffset());
        fLowest = std::min(fLowest, xActor.GetGlintFlickerOffset());
    }
    EXPECT_GE(fHighest, 0.25f - 1e-4f);
    EXPECT_LE(fHighest, 0.3f + 1e-4f);
    EXPECT_LE(fLowest, -0.25f + 1e-4f);
    EXPECT_GE(fLowest, -0.3f - 1e-4f);
    Actor xFresh(ZT_ServerEntity_Actor::kusClassID, 7501);
    EXPECT_FLOAT_EQ(1.0f, xFresh.FlickerGlintIntensity(1.0f, 0.2f, 0.25f, 100.0f));   // clamped
}

// The default glint line of sight is the world's, from the glint to the
// camera: walls and other actors in between block it, the glinting actor
// himself and the local player's actor do not, nor anything past the camera;
// its surfaces' exclude mask is 0x8008.
namespace GlintSight
{
unsigned int s_uExcludeMask = 0;
bool Environment(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    s_uExcludeMask = pxQuery->uExcludeMask;
    return Tolva_LOS_TestWorld::Environment(pxQuery, pxAnswer);
}
} // namespace GlintSight

TEST_F(ZTClientActorLight, TheGlintsLineOfSightIsTheWorldsToTheCamera)
{
    namespace World = Tolva_LOS_TestWorld;
    constexpr unsigned int kuSniper = 7510, kuPlayerActor = 7520, kuOther = 7530;
    World::Install();
    Tolva_LOS::s_xPopulations.pfnEnvironment = &GlintSight::Environment;
    ZT_Player xPlayer(0x7000u);
    xPlayer.SetActor(kuPlayerActor, nullptr);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Actor xSniper(ZT_ServerEntity_Actor::kusClassID, kuSniper);
    ZT_ClientActor_PresentationNeighbours xDefaults;
    struct Case
    {
        char const* pszName;
        std::vector<World::Wall> axWalls;
        std::vector<World::Body> axBodies;
        bool bClear;
    };
    Case const axCases[] = {
        {"nothing", {}, {}, true},
        {"a wall between", {{10.0f, 0}}, {}, false},
        {"a wall past the camera", {{40.0f, 0}}, {}, true},
        {"the player's actor by the camera", {}, {{kuPlayerActor, 29.0f, 1, true}}, true},
        {"another actor between", {}, {{kuOther, 15.0f, 1, true}}, false},
        {"the sniper himself", {}, {{kuSniper, 0.5f, 1, true}}, true},
        {"a wall behind the player's actor", {{29.5f, 0}}, {{kuPlayerActor, 29.0f, 1, true}}, true},
    };
    for (Case const& rxCase : axCases)
    {
        World::s_axWalls = rxCase.axWalls;
        World::s_axBodies = rxCase.axBodies;
        GlintSight::s_uExcludeMask = 0;
        EXPECT_EQ(xDefaults.IsGlintLineOfSightClear(xSniper, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(30.0f, 0.0f, 0.0f)),
                  rxCase.bClear)
            << rxCase.pszName;
        EXPECT_EQ(GlintSight::s_uExcludeMask, 0x8008u) << rxCase.pszName;
    }
    // The glint at the camera itself: nothing to cross.
    World::s_axWalls = {{0.0f, 0}};
    EXPECT_TRUE(xDefaults.IsGlintLineOfSightClear(xSniper, Tolva_Vector_3(), Tolva_Vector_3()));
    ZT_Game_Core::SetLocalPlayer(nullptr);
    World::Uninstall();
}

// A level without light data, or with a maximum of 0 or below, lights every
// actor fully; otherwise the root of the mean over the root of the maximum.
TEST_F(ZTClientActorLight, LightValueFromTheLevel)
{
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 7510);
    xAI.SetRoleFlag(Actor::kuRoleAI, true);
    xAI.UpdateLightValue();
    EXPECT_EQ(1.0f, xAI.GetLightValue());
    struct Case
    {
        float fMean;
        float fMax;
        float fLight;
    };
    for (Case const& c : {Case{2.0f, 1e30f, 1.0f}, Case{2.0f, 0.0f, 1.0f}, Case{2.0f, -4.0f, 1.0f}, Case{1.0f, 4.0f, 0.5f},
                          Case{9.0f, 4.0f, 1.0f}, Case{0.0f, 4.0f, 0.0f}})
        EXPECT_FLOAT_EQ(c.fLight, Actor::LightValueFromLuminance(c.fMean, c.fMax)) << c.fMean << " " << c.fMax;
    // A focus blend of 0 jumps to the target instead of dividing by 0.
    EXPECT_FLOAT_EQ(5.0f, Actor::StepFocusDistance(1.0f, 5.0f, 0.1f, 0.0f));
    EXPECT_FLOAT_EQ(3.0f, Actor::StepFocusDistance(1.0f, 5.0f, 0.1f, 0.2f));
}

// With light data an AI samples above its feet (1.53, 1.30 and half of the
// second; crouching 0.73, 0.69): the root of the mean over the root of the
// maximum.
TEST_F(ZTClientActorLight, AISamplesTheLevelLighting)
{
    constexpr unsigned int kuLevel = 0x4C455646u;
    unsigned int const uOldMission = ZT_Settings::GetBaseMissionHashID();
    ZT_Settings::SetBaseMissionHashID(kuLevel);
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_Levels::kuLevelBlueprintType, kuLevel), 0x9CF1EA76u, 16.0f);
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 7515);
    xAI.SetRoleFlag(Actor::kuRoleAI, true);
    xAI.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    m_xFake.m_fLuminance = 4.0f;
    xAI.UpdateLightValue();
    EXPECT_FLOAT_EQ(0.5f, xAI.GetLightValue());
    ASSERT_EQ(3u, m_xFake.m_axSampled.size());
    EXPECT_FLOAT_EQ(3.53f, m_xFake.m_axSampled[0].y);
    EXPECT_FLOAT_EQ(3.30f, m_xFake.m_axSampled[1].y);
    EXPECT_FLOAT_EQ(2.65f, m_xFake.m_axSampled[2].y);
    xAI.SetStance(0u);
    m_xFake.m_axSampled.clear();
    m_xFake.m_fLuminance = 0.0f;
    xAI.UpdateLightValue();
    EXPECT_EQ(0.0f, xAI.GetLightValue());
    EXPECT_FLOAT_EQ(2.73f, m_xFake.m_axSampled[0].y);
    EXPECT_FLOAT_EQ(2.69f, m_xFake.m_axSampled[1].y);
    ZT_Settings::SetBaseMissionHashID(uOldMission);
}

// The spectating camera's name of an actor's player: the lobby's, in UTF-8,
// cut at a whole character and terminated.
class NamedLobby final : public ZT_Settings_Neighbours
{
public:
    bool FindLobbyPlayer(unsigned int uGuid, LobbyPlayer& rxOut) const override
    {
        if (uGuid != 7571u)
            return false;
        std::wcsncpy(rxOut.awcName, m_wszName, 33);
        return true;
    }
    wchar_t const* m_wszName = L"";
};

TEST_F(ZTClientActorLight, TheSpectatedNameIsTheLobbyNameOfTheActorsPlayer)
{
    NamedLobby xLobby;
    ZT_Settings::SetNeighbours(&xLobby);
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7570);
    xActor.SetRoleFlag(Actor::kuRolePlayer, true);
    xActor.MakePlayer(7571);
    struct Case
    {
        wchar_t const* wszName;
        unsigned int uBytes;
        char const* szOut;
    };
    Case const axCases[] = {
        {L"Ann", 8, "Ann"},
        {L"Zo\u00EB", 8, "Zo\xC3\xAB"},
        {L"Zo\u00EB", 4, "Zo"},      // the two-byte letter does not fit before the terminator
        {L"\u20ACx", 5, "\xE2\x82\xAC" "x"},
        {L"abcdef", 4, "abc"},
    };
    ZT_Camera_Neighbours xCamera;
    for (Case const& rxCase : axCases)
    {
        xLobby.m_wszName = rxCase.wszName;
        char acOut[16];
        std::memset(acOut, '#', sizeof(acOut));
        ASSERT_TRUE(xCamera.GetLobbyName(xActor, acOut, rxCase.uBytes)) << rxCase.szOut;
        EXPECT_STREQ(rxCase.szOut, acOut);
    }
    xActor.MakePlayer(7599);
    char acOut[8] = {};
    EXPECT_FALSE(xCamera.GetLobbyName(xActor, acOut, sizeof(acOut))) << "not in the lobby";
    ZT_Settings::SetNeighbours(nullptr);
}

// In adversarial games the side is the player-info guid (free for all) or
// its team; otherwise the stored allegiance. Voices: the default one.
TEST_F(ZTClientActorLight, AllegianceInAdversarialGames)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7560);
    xActor.SetRoleFlag(Actor::kuRolePlayer, true);
    xActor.MakePlayer(7561);
    ZT_ClientEntity_PlayerInfo xInfo(7561);
    xInfo.SetMultiplayerTeam(1);
    unsigned int const uStored = xActor.ZT_ClientEntity_PhysicalObject::GetAllegianceID();
    struct Case
    {
        unsigned int uMode;
        unsigned int uSide;
    };
    for (Case const& c : {Case{GAMEMODE_CAMPAIGN, uStored}, Case{GAMEMODE_DEATHMATCH, 7561u}, Case{GAMEMODE_TEAM_DEATHMATCH, 1u}})
    {
        ZT_Settings::SetGameMode(c.uMode);
        EXPECT_EQ(c.uSide, xActor.GetAllegianceID()) << c.uMode;
        EXPECT_EQ(Actor::kuSpeakerDefault, xActor.GetSpeakerHashID());
    }
    // Overwatch: the second role (the local project data's first byte)
    // speaks with the other voice.
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    ZT_Lobby_Player_Data const xBefore = ZT_Lobby_Player_Data::GetLocal();
    ZT_Lobby_Player_Data xRole = xBefore;
    for (unsigned char const ucRole : {1, 0})
    {
        xRole.m_ucRole = ucRole;
        ZT_Lobby_Player_Data::PublishLocal(xRole);
        EXPECT_EQ(ucRole ? Actor::kuSpeakerOther : Actor::kuSpeakerDefault, xActor.GetSpeakerHashID()) << int(ucRole);
    }
    ZT_Lobby_Player_Data::PublishLocal(xBefore);
    ZT_Settings::SetGameMode(uMode);
}

// A player's focus distances move toward the history's range by dt / 0.2 s
// of the way; a non-player's stay at 0.
TEST_F(ZTClientActorLight, FocusDistancesFollowTheHistory)
{
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 7570);
    xPlayer.SetRoleFlag(Actor::kuRolePlayer, true);
    m_xFake.m_bScope = true;
    xPlayer.UpdateFocusDistances();
    EXPECT_FLOAT_EQ(1.0f, xPlayer.GetFocusDistance(false));
    EXPECT_FLOAT_EQ(25.0f, xPlayer.GetFocusDistance(true));
    xPlayer.UpdateFocusDistances();
    EXPECT_FLOAT_EQ(37.5f, xPlayer.GetFocusDistance(true));
    Actor xAI(ZT_ServerEntity_Actor::kusClassID, 7571);
    xAI.SetRoleFlag(Actor::kuRoleAI, true);
    xAI.UpdateFocusDistances();
    EXPECT_EQ(0.0f, xAI.GetFocusDistance(true));
    Tolva_TimersTestAccess::SetGameTime(0.0f);
}

// The default answers build and read the actor's own history: nothing to
// read before it is built; the count from content is at least one slot
// (a negative count is not an allocation size), every slot the capacity,
// the duration the values a second.
TEST_F(ZTClientActorLight, TheDefaultFocusHistoryIsTheActorsOwn)
{
    struct Case
    {
        int iCount;
        unsigned int uSlots;
        float fDuration;
        float fPeriod;
    } const axCases[] = {{-5, 1, 10.0f, 0.1f}, {0, 1, 10.0f, 0.1f}, {3, 3, 2.0f, 0.5f}, {1, 1, 0.1f, 1.0f / 0.33f}};
    for (Case const& c : axCases)
    {
        Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 7572);
        float fMin = -1.0f;
        float fMax = -1.0f;
        EXPECT_FALSE(m_xFake.ZT_ClientActor_PresentationNeighbours::GetFocusHistoryRange(xPlayer, fMin, fMax));
        ZT_ClientActor_Neighbours xDefault;
        xDefault.InitialiseFocusHistory(xPlayer, c.iCount, 100, c.fDuration);
        EXPECT_EQ(c.uSlots, xPlayer.GetFocusHistory().GetCount()) << c.iCount;
        EXPECT_FLOAT_EQ(c.fPeriod, xPlayer.GetFocusHistory().GetMinimumPeriod()) << c.iCount;
        ASSERT_TRUE(m_xFake.ZT_ClientActor_PresentationNeighbours::GetFocusHistoryRange(xPlayer, fMin, fMax));
        EXPECT_FLOAT_EQ(100.0f, fMin);
        EXPECT_FLOAT_EQ(100.0f, fMax);
    }
}

// Without the AI vision blueprint: range 6, factor 1. With it: 60 (140
// alert) times the factor; melee triples it up to 1; a dark last update
// floors it at the players' minimum 0.1.
TEST_F(ZTClientActorLight, SightRangeAndVisibility)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7520);
    xActor.SetRoleFlag(Actor::kuRolePlayer, true);
    EXPECT_EQ(6.0f, xActor.GetRangeAtWhichAICanSee());
    EXPECT_EQ(1.0f, xActor.GetTotalVisibilityScaleFactor());
    Tolva_Blueprint& rxVision = tolva_testblueprints::Add(Actor::kuVisionBlueprintType, Actor::kuVisionBlueprint);
    tolva_testblueprints::Set(rxVision, 0x722F3B16u, 0.2f);   // crouching
    xActor.SetStance(0u);
    EXPECT_FLOAT_EQ(0.2f, xActor.GetTotalVisibilityScaleFactor());
    EXPECT_FLOAT_EQ(12.0f, xActor.GetRangeAtWhichAICanSee());
    m_xFake.m_bAlert = true;
    EXPECT_FLOAT_EQ(28.0f, xActor.GetRangeAtWhichAICanSee());
    m_xFake.m_bMelee = true;
    EXPECT_FLOAT_EQ(0.6f, xActor.GetTotalVisibilityScaleFactor());
    xActor.SetStance(2u);
    EXPECT_FLOAT_EQ(1.0f, xActor.GetTotalVisibilityScaleFactor());
    // The game settings' running multiplier scales a running player only.
    m_xFake.m_bMelee = false;
    ZT_Settings::s_xGame.m_afMovementVisibilityMultipliers[1] = 0.5f;
    xActor.SetMovementSpeed(2u);
    EXPECT_FLOAT_EQ(0.5f, xActor.GetTotalVisibilityScaleFactor());
    xActor.SetMovementSpeed(3u);
    EXPECT_FLOAT_EQ(1.0f, xActor.GetTotalVisibilityScaleFactor());
    ZT_Settings::s_xGame.m_afMovementVisibilityMultipliers[1] = 1.0f;
    m_xFake.m_bMelee = true;
    xActor.SetLastUpdateLightScale(0.0f);
    EXPECT_FLOAT_EQ(0.1f, xActor.GetTotalVisibilityScaleFactor());
}

// A dialogue's speaker is a live client actor: its chest where the marker
// step put it; a dead actor or an unknown guid is no speaker; an actor
// without an animation has no rendered frame.
TEST_F(ZTClientActorLight, DialogueSpeakersAreLiveActors)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7535);
    xActor.SetMarkerPositions(Tolva_Vector_3(0.0f, -1.7f, 0.0f), Tolva_Vector_3(0.0f, -1.3f, 2.0f));
    ZT_Audio_Neighbours xDefaults;
    Tolva_Vector_3 xChest;
    uint32_t uFrame = 7;
    xActor.InitialiseHealth(50.0f);
    ASSERT_TRUE(xDefaults.GetSpeakerChestPosition(7535, xChest));
    EXPECT_EQ(2.0f, xChest.z);
    EXPECT_FALSE(xDefaults.GetSpeakerRenderedFrame(7535, uFrame));
    EXPECT_FALSE(xDefaults.GetSpeakerChestPosition(7599, xChest));
    xActor.InitialiseHealth(0.0f);
    EXPECT_FALSE(xDefaults.GetSpeakerChestPosition(7535, xChest));
    EXPECT_EQ(7u, uFrame);
}

// Dialogue: alive always; dead only inside the listed dialogue events.
TEST_F(ZTClientActorLight, DeadActorsSpeakOnlyInTheirDialogueEvents)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7530);
    xActor.InitialiseHealth(50.0f);
    EXPECT_TRUE(xActor.GetCanPlayDialogue());
    xActor.InitialiseHealth(0.0f);
    EXPECT_FALSE(xActor.GetCanPlayDialogue());
    struct Case
    {
        unsigned int uCategory;
        unsigned int uType;
        bool bSpeaks;
    };
    m_xFake.m_bDialogue = true;
    for (Case const& c : {Case{0xE89E59BBu, 0, true}, Case{0x6C310DF0u, 0, true}, Case{0, 0x70002420u, true}, Case{0x1234u, 0x5678u, false}})
    {
        m_xFake.m_uCategory = c.uCategory;
        m_xFake.m_uType = c.uType;
        EXPECT_EQ(c.bSpeaks, xActor.GetCanPlayDialogue()) << std::hex << c.uCategory << " " << c.uType;
    }
    EXPECT_EQ(Actor::kuSpeakerDefault, xActor.GetSpeakerHashID());
}

// The default answers: the spectate automation begins and stops the dynamic
// music's preset of its hash; an actor in no active dialogue event takes
// part in none.
TEST_F(ZTClientActorLight, DefaultAutomationAndDialogueEventAnswers)
{
    ZT_ClientActor_PresentationNeighbours xDefaults;
    unsigned int const uHash = 0x48331D2Du;
    ASSERT_TRUE(Tolva_DMS_Automation::AddPreset(uHash, std::make_unique<Tolva_DMS_Automation_Preset>()));
    xDefaults.StartSoundAutomation(uHash);
    EXPECT_EQ(uHash, Tolva_DMS_Automation::s_uActivePreset);
    xDefaults.StopSoundAutomation(uHash);
    EXPECT_EQ(0u, Tolva_DMS_Automation::s_uActivePreset);
    xDefaults.StartSoundAutomation(0x1234u); // no such preset: nothing runs
    EXPECT_EQ(0u, Tolva_DMS_Automation::s_uActivePreset);
    Tolva_DMS_Automation::Shutdown();

    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7545);
    unsigned int uCategory = 7;
    unsigned int uType = 7;
    EXPECT_FALSE(xDefaults.GetDialogueEvent(xActor, uCategory, uType));
    EXPECT_EQ(7u, uCategory);
}

// By default an actor is in a melee action while its request is pending or
// its response gave it a target.
TEST_F(ZTClientActorLight, DefaultMeleeActionIsTheActorsRequestOrTarget)
{
    ZT_ClientActor_PresentationNeighbours xDefaults;
    struct Case
    {
        bool bPending;
        unsigned int uTarget;
        bool bExpected;
    };
    for (Case const& rxCase : {Case{false, 999u, false}, Case{true, 999u, true}, Case{false, 7546u, true}, Case{true, 7546u, true}})
    {
        Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7545);
        xActor.SetMeleeRequestPending(rxCase.bPending);
        xActor.SetMeleeTarget(rxCase.uTarget);
        EXPECT_EQ(rxCase.bExpected, xDefaults.IsUsingMeleeAction(xActor)) << rxCase.bPending << " " << rxCase.uTarget;
    }
}

// The small hooks: damage effects off with interaction flag 9; item use
// refused while a melee holds the actor; an item of component 4 or 2 in a
// state other than 0 is in use; the respawn command's help changes nothing.
TEST_F(ZTClientActorLight, HooksAndTheRespawnCommand)
{
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 7540);
    Actor::DamageResult const xResult{};
    EXPECT_TRUE(xActor.ShouldCreateDamageEffect(xResult));
    xActor.SetInteractionFlags(Actor::kuInteractNoDamageEffect);
    EXPECT_FALSE(xActor.ShouldCreateDamageEffect(xResult));
    EXPECT_TRUE(xActor.IsItemUseAllowed(false));
    xActor.SetMeleeAttacker(7541);
    EXPECT_FALSE(xActor.IsItemUseAllowed(false));
    EXPECT_FALSE(xActor.IsUsingItem());
    m_xFake.m_xItem.iState = 3;
    EXPECT_FALSE(xActor.IsUsingItem());
    m_xFake.m_xItem.abComponents[2] = true;
    EXPECT_TRUE(xActor.IsUsingItem());
    EXPECT_TRUE(Actor::ConsoleCmd_RespawnPlayerAtSpawnLocation(true));
    EXPECT_EQ(0u, m_xFake.m_uSpawnQueries);
    EXPECT_TRUE(Actor::ConsoleCmd_RespawnPlayerAtSpawnLocation(false));
    EXPECT_EQ(1u, m_xFake.m_uSpawns);
}
} // namespace zt_cliententity_actor_light_test
