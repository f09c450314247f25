#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_MoveTestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RagdollTestScene.h"
#include "Tolva/Independent/Entity/Ragdoll/Tolva_Ragdoll_Wrapper.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_cliententity_actor_damage_test
{
typedef ZT_ClientEntity_Actor Actor;
typedef ZT_ClientEntity_Actor::DamageResult Result;
typedef ZT_EntityDamage_RequestVictim Request;

constexpr unsigned int kuBulletType = 0x1001u;
constexpr unsigned int kuExplosiveType = 0x1002u;
constexpr unsigned int kuItem = 0x2001u;

// Records what the damage and death steps ask of the unbuilt systems.
class DamageRecorder : public ZT_ClientActor_DamageNeighbours
{
public:
    bool HasFlinchHandler(ZT_ClientEntity_Actor const&) override { return m_bFlinchHandler; }
    bool HandleFlinch(ZT_ClientEntity_Actor&, DamageResult const&, bool bFatal, bool, bool) override
    {
        m_axCalls.push_back(bFatal ? "death flinch" : "flinch");
        return m_bFlinchPlays;
    }
    bool IsFlinching(ZT_ClientEntity_Actor const&) override { return m_bFlinching; }
    int GetFlinchType(ZT_ClientEntity_Actor const&) override { return m_iFlinchType; }
    bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
    void PushRagdoll(ZT_ClientEntity_Actor&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, int) override { ++m_uPushes; }
    void PlaceDecal(ZT_ClientEntity_Actor&, unsigned int uDecal, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float fLength) override
    {
        m_auDecals.push_back(uDecal);
        m_fDecalLength = fLength;
    }
    void QueueHUDNotification(unsigned int uHash, unsigned int uPlayer, unsigned int uCount) override
    {
        m_axCalls.push_back(std::to_string(uHash) + " " + std::to_string(uPlayer) + " " + std::to_string(uCount));
    }
    void PlaySoundOnActor(ZT_ClientEntity_Actor&, unsigned int uHash) override { m_auSounds.push_back(uHash); }
    float GetRagdollContactAge(ZT_ClientEntity_Actor const&) override { return m_fContactAge; }
    void SendSelfDamageRequest(ZT_ClientEntity_Actor&, ZT_EntityDamage_RequestVictim const& rxRequest) override { m_axRequests.push_back(rxRequest); }
    void StartCameraShake(ZT_ClientEntity_Actor&, unsigned int uShake) override { m_auShakes.push_back(uShake); }
    void CloseMapScreen() override { ++m_uMapCloses; }
    void ApplyKillScore(ZT_ClientEntity_Actor&, DamageResult const&) override {}
    void ReleaseFullScreenScoreboard() override { ++m_uScoreboardReleases; }

    bool m_bFlinchHandler = false;
    bool m_bFlinchPlays = false;
    bool m_bFlinching = false;
    int m_iFlinchType = 0;
    unsigned int m_uPushes = 0;
    std::vector<unsigned int> m_auDecals;
    float m_fDecalLength = 0.0f;
    std::vector<std::string> m_axCalls;
    std::vector<unsigned int> m_auSounds;
    float m_fContactAge = 1e30f;
    std::vector<ZT_EntityDamage_RequestVictim> m_axRequests;
    std::vector<unsigned int> m_auShakes;
    unsigned int m_uMapCloses = 0;
    unsigned int m_uScoreboardReleases = 0;
};

// The animation handler's ragdoll as the actor asks for it.
class RagdollRecorder : public ZT_ClientActor_Neighbours
{
public:
    bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor) override { return m_auRagdolls.count(rxActor.GetGuid()) != 0; }
    void MakeRagdoll(ZT_ClientEntity_Actor& rxActor) override { m_auRagdolls.insert(rxActor.GetGuid()); }
    void DestroyFlagAttachment(ZT_ClientEntity_Actor& rxActor) override { m_auFlagsDestroyed.push_back(rxActor.GetGuid()); }
    std::set<unsigned int> m_auRagdolls;
    std::vector<unsigned int> m_auFlagsDestroyed;
};

class ZTClientActorDamage : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_ClientActor_DamageNeighbours::Set(&m_xDamage);
        ZT_ClientActor_Neighbours::Set(&m_xRagdolls);
        ZT_ClientActor_FrameNeighbours::Set(&m_xFrame);
        m_xSaved = ZT_Settings::s_xGame;
        m_bSinglePlayer = ZT_Settings::s_bIsSinglePlayer;
        Tolva_Blueprint& rxBullet = tolva_testblueprints::Add(Request::kuDamageTypeBlueprintType, kuBulletType);
        tolva_testblueprints::Set(rxBullet, Request::kuParamIsBulletDamage, true);
        Tolva_Blueprint& rxExplosive = tolva_testblueprints::Add(Request::kuDamageTypeBlueprintType, kuExplosiveType);
        tolva_testblueprints::Set(rxExplosive, Request::kuParamIsExplosive, true);
        Step(0.1f);
    }
    void TearDown() override
    {
        m_axActors.clear();
        ZT_Settings::s_xGame = m_xSaved;
        ZT_Settings::s_bIsSinglePlayer = m_bSinglePlayer;
        ZT_Settings::SetCoop(false);
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        ZT_ClientActor_Neighbours::Set(nullptr);
        ZT_ClientActor_DamageNeighbours::Set(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static void Step(float fGame)
    {
        Tolva_TimersTestAccess::SetFrameTime(fGame);
        Tolva_TimersTestAccess::SetGameTime(fGame);
    }
    Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axActors.back()->InitialiseHealth(100.0f);
        return *m_axActors.back();
    }
    // An AI soldier with its animation handler, so that it can ragdoll.
    Actor& MakeSoldier(unsigned int uGuid)
    {
        Actor& rxActor = Make(uGuid);
        rxActor.MakeAI(uGuid + 1000);
        rxActor.SetBlueprint(0x1111u, 0x2222u);
        rxActor.PostCreateInitialise();
        return rxActor;
    }
    Actor& MakePlayer(unsigned int uGuid, bool bLocal)
    {
        Actor& rxActor = Make(uGuid);
        rxActor.SetLocalPlayer(bLocal);
        rxActor.MakePlayer(uGuid + 1000);
        return rxActor;
    }
    static Request Hit(unsigned int uSource, unsigned int uType, unsigned int uItem)
    {
        Request xRequest;
        xRequest.m_uSourceGuid = uSource;
        xRequest.m_uDamageTypeHash = uType;
        xRequest.m_uItemHash = uItem;
        xRequest.m_fDamage = 10.0f;
        return xRequest;
    }
    // Kills the actor with a hit of that type and runs frames of 0.1 s
    // until it ragdolls (or 100 frames); answers the seconds it took.
    float SecondsToRagdoll(Actor& rxActor, unsigned int uType)
    {
        Result xResult;
        xResult.uDamageType = uType;
        xResult.fDamageDealt = 100.0f;
        rxActor.InitialiseHealth(0.0f);
        rxActor.OnDeath(xResult);
        float fSeconds = 0.0f;
        return fSeconds + FramesToRagdoll(rxActor);
    }
    // Frames of 1/8 s (exact in binary) until it ragdolls, in seconds.
    float FramesToRagdoll(Actor& rxActor)
    {
        Step(0.125f);
        float fSeconds = 0.0f;
        for (int i = 0; i < 100 && !rxActor.IsRagdoll(); ++i)
        {
            rxActor.UpdateDeathState();
            fSeconds += 0.125f;
        }
        return fSeconds;
    }

    DamageRecorder m_xDamage;
    RagdollRecorder m_xRagdolls;
    ZT_ClientActor_FrameNeighbours m_xFrame;
    ZT_Game_Settings m_xSaved;
    bool m_bSinglePlayer = true;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

// Self-damage and friendly fire: a player's own bullet hurts only with
// friendly fire on, his own grenade always, bleed-out always; an AI soldier
// is not hurt by a friendly AI's bullet, only by its explosion.
TEST_F(ZTClientActorDamage, SelfDamageAndFriendlyFireGates)
{
    Actor& rxPlayer = MakePlayer(100, true);
    Actor& rxSoldier = MakeSoldier(200);
    Actor& rxFriend = MakeSoldier(201);
    struct Case
    {
        char const* szWhat;
        Actor* pxVictim;
        unsigned int uSource;
        unsigned int uType;
        unsigned int uItem;
        unsigned char ucAttack;
        bool bFriendlyFire;
        bool bTaken;
    };
    Case const axCases[] = {
        {"own bullet, friendly fire off", &rxPlayer, 100, kuBulletType, kuItem, 0, false, false},
        {"own bullet, friendly fire on", &rxPlayer, 100, kuBulletType, kuItem, 0, true, true},
        {"own grenade", &rxPlayer, 100, kuExplosiveType, kuItem, 0, false, true},
        {"own bleed-out", &rxPlayer, 100, kuBulletType, kuItem, ZT_ATTACK_TYPE_BLEEDOUT, false, true},
        {"friendly AI bullet", &rxSoldier, 201, kuBulletType, kuItem, 0, true, false},
        {"friendly AI explosion", &rxSoldier, 201, kuExplosiveType, kuItem, 0, false, true},
        {"player in single player", &rxSoldier, 100, kuBulletType, kuItem, 0, true, false},
        {"a designer's damage from itself", &rxSoldier, 200, kuBulletType, 0, 0, false, true},
    };
    (void)rxFriend;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        ZT_Settings::s_xGame.m_bFriendlyFire = c.bFriendlyFire;
        Request xRequest = Hit(c.uSource, c.uType, c.uItem);
        xRequest.m_ucAttackType = c.ucAttack;
        EXPECT_EQ(c.bTaken, c.pxVictim->ShouldTakeDamage(xRequest));
    }
}

// Adversarial play: nothing before the spawn protection ends; with head
// shots only a bullet in the chest is not reacted to, one in the eye is.
TEST_F(ZTClientActorDamage, AdversarialSpawnProtectionAndHeadShotsOnly)
{
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    ZT_Settings::s_xGame.m_bHeadShotsOnly = true;
    ZT_Settings::s_xGame.m_uSpawnProtectionTime = 3;
    Actor& rxPlayer = MakePlayer(100, false);
    Request xChest = Hit(300, kuBulletType, kuItem);
    xChest.m_cShotLocation = ZT_SHOT_LOCATION_LUNG;
    Request xEye = xChest;
    xEye.m_cShotLocation = ZT_SHOT_LOCATION_EYE;
    Tolva_TimersTestAccess::SetServerAbsoluteTime(50.0f);
    EXPECT_FALSE(rxPlayer.ShouldHandleDamage(xEye, false)) << "not spawned";
    rxPlayer.GetDamageState().fSpawnTime = 48.0f;
    EXPECT_FALSE(rxPlayer.ShouldHandleDamage(xEye, false)) << "within protection";
    rxPlayer.GetDamageState().fSpawnTime = 47.0f;
    EXPECT_TRUE(rxPlayer.ShouldHandleDamage(xEye, false));
    EXPECT_FALSE(rxPlayer.ShouldHandleDamage(xChest, false));
    ZT_Settings::s_xGame.m_bHeadShotsOnly = false;
    EXPECT_TRUE(rxPlayer.ShouldHandleDamage(xChest, false));
}

// The spawn protection counts from the player's spawn: its actor marked
// spawned takes the server's time then (marked again, it keeps it), and
// unmarked it is not spawned.
TEST_F(ZTClientActorDamage, APlayersSpawnStartsItsSpawnProtection)
{
    ZT_Settings::SetGameMode(GAMEMODE_DEATHMATCH);
    ZT_Settings::s_xGame.m_uSpawnProtectionTime = 3;
    Actor& rxPlayer = MakePlayer(100, false);
    Request const xShot = Hit(300, kuBulletType, kuItem);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(20.0f);
    rxPlayer.SetPlayerHasSpawned(true);
    EXPECT_FLOAT_EQ(20.0f, rxPlayer.GetDamageState().fSpawnTime);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(22.5f);
    rxPlayer.SetPlayerHasSpawned(true);
    EXPECT_FLOAT_EQ(20.0f, rxPlayer.GetDamageState().fSpawnTime);
    EXPECT_FALSE(rxPlayer.ShouldHandleDamage(xShot, false)) << "within protection";
    Tolva_TimersTestAccess::SetServerAbsoluteTime(23.0f);
    EXPECT_TRUE(rxPlayer.ShouldHandleDamage(xShot, false));
    rxPlayer.SetPlayerHasSpawned(false);
    EXPECT_FALSE(rxPlayer.ShouldHandleDamage(xShot, false)) << "not spawned";
}

// A hanging actor hit by an explosion lets go; it flinches only when a
// flinch was pending. A bullet that deals damage flinches a hanging actor.
TEST_F(ZTClientActorDamage, ExplosionLetsAHangingActorGo)
{
    struct Case
    {
        unsigned int uType;
        bool bPending;
        bool bFlinch;
        unsigned int uStateAfter;
    };
    unsigned int uGuid = 400;
    for (Case const& c : {Case{kuExplosiveType, false, false, 8}, Case{kuExplosiveType, true, true, 8}, Case{kuBulletType, false, true, 2}})
    {
        Actor& rxActor = MakeSoldier(uGuid++);
        rxActor.SetTraversalState(2);
        rxActor.GetDamageState().bPendingFlinch = c.bPending;
        m_xDamage.m_axCalls.clear();
        Result xResult;
        xResult.uDamageType = c.uType;
        xResult.fDamageDealt = 5.0f;
        rxActor.OnApplyDamage(xResult, false);
        SCOPED_TRACE(c.uType + c.bPending);
        EXPECT_EQ(c.uStateAfter, rxActor.GetTraversalState());
        EXPECT_EQ(c.bFlinch ? 1u : 0u, m_xDamage.m_axCalls.size());
        EXPECT_FALSE(rxActor.GetDamageState().bPendingFlinch);
    }
}

// A hit on the local player closes the map screen outside single player
// and in co-operative play, dealt or not; other actors' hits never do.
TEST_F(ZTClientActorDamage, AHitOnTheLocalPlayerClosesTheMapScreenOutsideSinglePlayer)
{
    struct Case
    {
        bool bSinglePlayer;
        bool bCoop;
        bool bLocal;
        float fDealt;
        unsigned int uCloses;
    };
    unsigned int uGuid = 450;
    for (Case const& c : {Case{true, false, true, 5.0f, 0}, Case{true, true, true, 5.0f, 1}, Case{false, false, true, 0.0f, 1},
                          Case{false, false, false, 5.0f, 0}})
    {
        ZT_Settings::s_bIsSinglePlayer = c.bSinglePlayer;
        ZT_Settings::SetCoop(c.bCoop);
        Actor& rxActor = MakePlayer(uGuid++, c.bLocal);
        m_xDamage.m_uMapCloses = 0;
        Result xResult;
        xResult.uDamageType = kuBulletType;
        xResult.fDamageDealt = c.fDealt;
        rxActor.OnApplyDamage(xResult, false);
        SCOPED_TRACE(uGuid);
        EXPECT_EQ(c.uCloses, m_xDamage.m_uMapCloses);
    }
}

// Blood decals come from the decal blueprint's set; an empty set places none.
TEST_F(ZTClientActorDamage, BloodDecalsFromTheSetAndNoneFromAnEmptySet)
{
    constexpr unsigned int kuBloodType = 0x1003u;
    Tolva_Blueprint& rxBlood = tolva_testblueprints::Add(Request::kuDamageTypeBlueprintType, kuBloodType);
    tolva_testblueprints::Set(rxBlood, Request::kuParamIsBulletDamage, true);
    tolva_testblueprints::Set(rxBlood, 0xA4D20325u, true);
    Actor& rxActor = MakeSoldier(500);
    Result xResult;
    xResult.uDamageType = kuBloodType;
    xResult.fDamage = 20.0f;
    xResult.fDamageDealt = 20.0f;
    xResult.xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    rxActor.OnApplyDamage(xResult, false);
    EXPECT_TRUE(m_xDamage.m_auDecals.empty()) << "no decal blueprint";

    Tolva_Blueprint& rxDecals = tolva_testblueprints::Add(0xBCA00068u, 0xBCA00068u);
    rxActor.OnApplyDamage(xResult, false);
    EXPECT_TRUE(m_xDamage.m_auDecals.empty()) << "empty set";

    tolva_testblueprints::Set(rxDecals, Tolva_ConcatenateHashID(0x05B097ADu, "00"), 0x7001u);
    tolva_testblueprints::Set(rxDecals, Tolva_ConcatenateHashID(0x05B097ADu, "01"), 0x7002u);
    tolva_testblueprints::Set(rxDecals, Tolva_ConcatenateHashID(0x05B097ADu, "02"), 0x7003u);
    for (int i = 0; i < 8; ++i)
        rxActor.OnApplyDamage(xResult, false);
    ASSERT_EQ(8u, m_xDamage.m_auDecals.size());
    for (unsigned int uDecal : m_xDamage.m_auDecals)
        EXPECT_TRUE(uDecal == 0x7001u || uDecal == 0x7002u) << uDecal;   // (next >> 1) mod (count - 1)
    EXPECT_FLOAT_EQ(3.0f, m_xDamage.m_fDecalLength);

    // A melee-killed actor, or one without decals, gets none.
    m_xDamage.m_auDecals.clear();
    rxActor.GetDamageState().bNoDecals = true;
    rxActor.OnApplyDamage(xResult, false);
    EXPECT_TRUE(m_xDamage.m_auDecals.empty());
}

// A bullet kills: the body ragdolls 0.5 s later; a melee kill and an
// explosion after 1.25 s; without a flinch handler at once.
TEST_F(ZTClientActorDamage, RagdollDelaysByKind)
{
    m_xDamage.m_bFlinchHandler = true;
    m_xDamage.m_bFlinchPlays = true;
    Actor& rxShot = MakeSoldier(600);
    EXPECT_EQ(0.5f, SecondsToRagdoll(rxShot, kuBulletType));
    EXPECT_TRUE(Actor::IsInRagdolledList(600));
    Actor& rxBlown = MakeSoldier(601);
    EXPECT_EQ(1.25f, SecondsToRagdoll(rxBlown, kuExplosiveType));
    // Held by its attacker the body waits; let go, it still waits out 1.25 s.
    Actor& rxMelee = MakeSoldier(602);
    Result xMelee;
    xMelee.uDamageType = Actor::kuDamageMelee;
    rxMelee.InitialiseHealth(0.0f);
    rxMelee.SetMeleeAttacker(601);
    rxMelee.OnDeath(xMelee);
    Step(0.125f);
    for (int i = 0; i < 6; ++i)
        rxMelee.UpdateDeathState();
    EXPECT_FALSE(rxMelee.IsRagdoll()) << "held by its attacker";
    rxMelee.SetMeleeAttacker(999);
    EXPECT_EQ(0.5f, FramesToRagdoll(rxMelee)) << "0.75 s held, 0.5 s more";

    m_xDamage.m_bFlinchHandler = false;
    Actor& rxPlain = MakeSoldier(603);
    Result xResult;
    rxPlain.InitialiseHealth(0.0f);
    rxPlain.OnDeath(xResult);
    EXPECT_TRUE(rxPlain.IsRagdoll()) << "no flinch handler: at once";
    EXPECT_TRUE(Actor::IsInRagdolledList(603));
}

// A ragdolled AI soldier's box is its ragdoll wrapper's; a player, a
// soldier standing or one whose wrapper is gone has none.
TEST_F(ZTClientActorDamage, RagdolledSoldiersBoxIsItsWrappers)
{
    Tolva_Physics_Ragdoll_System::Initialise();
    Tolva_Physics_RagdollTestScene::RecordingAnimations xAnimations;
    Tolva_Physics_Ragdoll_System::SetNeighbours(&xAnimations);
    Tolva_Ragdoll_Wrapper::Test_Reset();
    Tolva_Physics_Ragdoll_Description const xChain = Tolva_Physics_RagdollTestScene::MakeChain(3, 3);
    Tolva_Animation xAnimation;
    Tolva_Vector_3 const xZero;
    int const iWrapper = Tolva_Ragdoll_Wrapper::Create(610, 999, 1, xChain, &xAnimation, Tolva_Vector_3(0.0f, -1.0f, 0.0f),
                                                       Tolva_Matrix_3x3(), xZero, xZero, xZero, 0.0f, false, false);
    ASSERT_NE(-1, iWrapper);
    ZT_PhysicalObject_Neighbours const& rxNeighbours = ZT_PhysicalObject_Neighbours::Get();
    Actor& rxSoldier = MakeSoldier(610);
    auto* const pxHandler = dynamic_cast<ZT_Actor_AnimationHandler*>(rxSoldier.GetHandler(ZT_ClientActor_HandlerKind::Animation));
    ASSERT_NE(nullptr, pxHandler);
    pxHandler->OnRagdollMade(iWrapper);
    Tolva_Vector_3 xCentre;
    Tolva_Vector_3 xHalf;
    EXPECT_FALSE(rxNeighbours.GetClientAIActorRagdollBox(610, xCentre, xHalf)) << "still standing";
    SecondsToRagdoll(rxSoldier, kuBulletType);
    ASSERT_TRUE(rxSoldier.IsRagdoll());
    ASSERT_TRUE(rxNeighbours.GetClientAIActorRagdollBox(610, xCentre, xHalf));
    Tolva_Bounding_Box const xBox = Tolva_Ragdoll_Wrapper::GetRagdollWrapper(iWrapper)->GetBB();
    EXPECT_EQ(xBox.GetCentre().x, xCentre.x);
    EXPECT_EQ(xBox.GetCentre().y, xCentre.y);
    EXPECT_EQ(xBox.GetHalfExtents().x, xHalf.x);
    EXPECT_EQ(xBox.GetHalfExtents().z, xHalf.z);
    EXPECT_FALSE(rxNeighbours.GetClientAIActorRagdollBox(611, xCentre, xHalf)) << "no actor";
    Tolva_Ragdoll_Wrapper::Test_Reset();
    EXPECT_FALSE(rxNeighbours.GetClientAIActorRagdollBox(610, xCentre, xHalf)) << "the wrapper is gone";
    Tolva_Physics_Ragdoll_System::Test_Reset();
}

// A body whose death flinch never ends falls after 5 s, unless carried.
TEST_F(ZTClientActorDamage, FiveSecondFallbackExceptWhenCarried)
{
    m_xDamage.m_bFlinchHandler = true;
    m_xDamage.m_bFlinchPlays = true;
    m_xDamage.m_bFlinching = true;
    Actor& rxFree = MakeSoldier(700);
    EXPECT_EQ(5.0f, SecondsToRagdoll(rxFree, kuBulletType));
    Actor& rxCarried = MakeSoldier(701);
    Result xResult;
    rxCarried.InitialiseHealth(0.0f);
    rxCarried.OnDeath(xResult);
    rxCarried.SetCarrier(702, ZT_CARRYSTATE_CARRIED);
    Step(0.125f);
    for (int i = 0; i < 100; ++i)
        rxCarried.UpdateDeathState();
    EXPECT_FALSE(rxCarried.IsRagdoll());
}

// The start pose: without a given pose, an animation standing within 1 unit
// of the physical object gives its pose; 1 unit away or more, the object's.
TEST_F(ZTClientActorDamage, RagdollStartPoseFollowsANearAnimation)
{
    Tolva_Matrix_3x3 xTurned;
    xTurned(0, 0) = -1.0f;
    xTurned(2, 2) = -1.0f;
    Tolva_Vector_3 const xObject(0.0f, 0.0f, 0.0f);
    struct Case
    {
        float fOffset;
        bool bGivenPosition;
        bool bFromAnimation;
    };
    for (Case const& c : {Case{0.99f, false, true}, Case{1.0f, false, false}, Case{0.5f, true, false}})
    {
        Tolva_Vector_3 const xAnimation(c.fOffset, 0.0f, 0.0f);
        Tolva_Vector_3 const xGiven(7.0f, 0.0f, 0.0f);
        Tolva_Vector_3 xStart;
        Tolva_Matrix_3x3 xStartOrientation;
        Actor::ChooseRagdollStartPose(c.bGivenPosition ? &xGiven : nullptr, nullptr, xObject, Tolva_Matrix_3x3(), true, xAnimation, xTurned,
                                      xStart, xStartOrientation);
        SCOPED_TRACE(c.fOffset);
        EXPECT_EQ(c.bGivenPosition ? xGiven : (c.bFromAnimation ? xAnimation : xObject), xStart);
        bool const bTurned = c.fOffset < 1.0f;
        EXPECT_FLOAT_EQ(bTurned ? -1.0f : 1.0f, xStartOrientation(0, 0));
    }
}

// Streaks: the fifth kill of a life and the tenth queue a notification; a
// victim whose streak was above 4 queues its end.
TEST_F(ZTClientActorDamage, KillStreaksEveryFiveKills)
{
    Actor& rxKiller = MakePlayer(800, true);
    Actor& rxOther = MakePlayer(801, false);
    for (int i = 0; i < 10; ++i)
        Actor::UpdateKillStreak(&rxKiller, &rxOther);
    std::vector<std::string> const axExpected = {std::to_string(0xF98EEBA0u) + " 1800 5", std::to_string(0xF98EEBA0u) + " 1800 10"};
    EXPECT_EQ(axExpected, m_xDamage.m_axCalls);
    m_xDamage.m_axCalls.clear();
    Actor::UpdateKillStreak(&rxOther, &rxKiller);
    std::vector<std::string> const axEnded = {std::to_string(0x784C520Fu) + " 1800 10"};
    EXPECT_EQ(axEnded, m_xDamage.m_axCalls);
    EXPECT_EQ(0u, rxKiller.GetDamageState().uKillCount);
    EXPECT_EQ(1u, rxOther.GetDamageState().uKillCount);
}

// Culling: 10 s (aggressive) or 30 s old, and out of contact 1 s or 10 s;
// never the local player's ragdoll or a kept one.
TEST_F(ZTClientActorDamage, RagdollCullingAgesAndTheLocalPlayer)
{
    Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
    Actor& rxBody = MakeSoldier(900);
    Result xResult;
    rxBody.InitialiseHealth(0.0f);
    rxBody.OnDeath(xResult);
    ASSERT_TRUE(rxBody.IsRagdoll());
    struct Case
    {
        float fAge;
        float fContact;
        bool bAggressive;
        bool bIgnoreContact;
        bool bCull;
    };
    Case const axCases[] = {
        {9.9f, 100.0f, true, false, false}, {10.0f, 100.0f, true, false, true}, {10.0f, 0.5f, true, false, false},
        {10.0f, 0.5f, true, true, true},    {29.0f, 100.0f, false, false, false}, {30.0f, 9.0f, false, false, false},
        {30.0f, 10.0f, false, false, true},
    };
    for (Case const& c : axCases)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f + c.fAge);
        m_xDamage.m_fContactAge = c.fContact;
        SCOPED_TRACE(c.fAge + c.fContact);
        EXPECT_EQ(c.bCull, rxBody.ShouldCullRagdoll(c.bAggressive, c.bIgnoreContact));
    }
    rxBody.GetDamageState().bKeepRagdoll = true;
    EXPECT_FALSE(rxBody.ShouldCullRagdoll(true, true));
    rxBody.GetDamageState().bKeepRagdoll = false;
    rxBody.SetLocalPlayer(true);
    EXPECT_FALSE(rxBody.ShouldCullRagdoll(true, true));
}

// The overwatch ammunition swaps by slot, and only between the two kinds.
TEST_F(ZTClientActorDamage, OverWatchAmmunitionBySlot)
{
    constexpr unsigned int kuSpotter = 0x7398D996u, kuSniper = 0x83460D9Bu, kuOther = 0x1234u;
    EXPECT_EQ(kuSniper, Actor::GetOverWatchAmmo(1, kuSpotter));
    EXPECT_EQ(kuSniper, Actor::GetOverWatchAmmo(1, kuSniper));
    EXPECT_EQ(kuSpotter, Actor::GetOverWatchAmmo(0, kuSniper));
    EXPECT_EQ(kuSpotter, Actor::GetOverWatchAmmo(0, kuSpotter));
    EXPECT_EQ(kuSpotter, Actor::GetOverWatchAmmo(2, kuSpotter));
    EXPECT_EQ(kuOther, Actor::GetOverWatchAmmo(1, kuOther));
    Actor& rxPlayer = MakePlayer(1600, true);
    EXPECT_EQ(kuSniper, rxPlayer.CheckForOverWatchAmmoChange(kuSniper)) << "not the overwatch game";
}
// A damage result as the server sends it (0x80AE, plain in single player)
// is read into the actor's result: a fatal one kills and, with no flinch
// handler, ragdolls at once; a payload cut short changes nothing.
TEST_F(ZTClientActorDamage, DamageMessageKillsThroughTheRecordsReader)
{
    Actor& rxSoldier = MakeSoldier(1100);
    ZT_EntityDamage_ApplyToEntity xResult;
    xResult.m_uDamageTypeHash = kuBulletType;
    xResult.m_uSourceGuid = 1101;
    xResult.m_uVictimGuid = 1100;
    xResult.m_fDamage = 150.0f;
    xResult.m_fDamageDealt = 150.0f;
    xResult.m_fHealthAfter = 0.0f;
    xResult.m_iHitElement = 200;   // past the body rig: no bone of it
    xResult.SetShotLocation(ZT_SHOT_LOCATION_LUNG);
    unsigned char aucPlain[ZT_EntityDamage_Form<ZT_EntityDamage_ApplyToEntity>::kuPlainBytes];
    ZT_EntityDamage_Messages::WritePlain(aucPlain, xResult);
    Tolva_Message xMessage;
    xMessage.usMsgID = Actor::kusMsgDamageResult;
    xMessage.uEntityGuid = 1100;
    xMessage.pData = aucPlain;
    xMessage.uDataSize = 40;
    xMessage.fTime = 1.0f;
    rxSoldier.HandleMessage(&xMessage);
    EXPECT_EQ(100.0f, rxSoldier.GetHealth()) << "cut short";
    EXPECT_FALSE(rxSoldier.GetDamageState().bDead);

    unsigned int const uDeaths = Actor::GetNumDeaths();
    xMessage.uDataSize = sizeof aucPlain;
    rxSoldier.HandleMessage(&xMessage);
    EXPECT_EQ(0.0f, rxSoldier.GetHealth());
    EXPECT_TRUE(rxSoldier.GetDamageState().bDead);
    EXPECT_EQ(1101u, rxSoldier.GetDamageState().uKiller);
    EXPECT_EQ(uDeaths + 1, Actor::GetNumDeaths());
    EXPECT_TRUE(rxSoldier.IsRagdoll());
}
// The level ends by death once for the local player at 0 health: in single
// player at once, in co-operative survival only when no other player
// stands (an incapacitated one does not count).
TEST_F(ZTClientActorDamage, LevelEndsByDeathOnceWhenNoPlayerStands)
{
    Actor& rxLocal = MakePlayer(1200, true);
    Actor& rxRemote = MakePlayer(1201, false);
    rxLocal.CheckAllPlayersForDeadOrIncapacitated();
    EXPECT_FALSE(rxLocal.GetDamageState().bLevelEndedByDeath) << "alive";
    rxLocal.InitialiseHealth(0.0f);
    rxRemote.InitialiseHealth(0.0f);
    rxRemote.CheckAllPlayersForDeadOrIncapacitated();
    EXPECT_FALSE(rxRemote.GetDamageState().bLevelEndedByDeath) << "not the local player";
    rxLocal.CheckAllPlayersForDeadOrIncapacitated();
    EXPECT_TRUE(rxLocal.GetDamageState().bLevelEndedByDeath);

    ZT_Settings::s_bIsSinglePlayer = false;
    ZT_Settings::SetCoop(true);
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    Actor& rxSecond = MakePlayer(1202, true);
    rxSecond.InitialiseHealth(0.0f);
    rxRemote.InitialiseHealth(50.0f);
    rxSecond.CheckAllPlayersForDeadOrIncapacitated();
    EXPECT_FALSE(rxSecond.GetDamageState().bLevelEndedByDeath) << "a partner stands";
    rxRemote.SetStance(ZT_ACTORSTANCE_INCAPACITATED);
    rxSecond.CheckAllPlayersForDeadOrIncapacitated();
    EXPECT_TRUE(rxSecond.GetDamageState().bLevelEndedByDeath) << "the partner is down";
}

// A death takes the carried flag off the body in the flag modes only (the
// server half drops the flag pickup itself); other modes leave the
// attachments alone.
TEST_F(ZTClientActorDamage, DeathTakesTheFlagOffInFlagModesOnly)
{
    struct Case
    {
        unsigned int uMode;
        bool bFlag;
    };
    Case const axCases[] = {{GAMEMODE_CAPTURE_THE_FLAG, true}, {GAMEMODE_TOUCH_THE_FLAG, true}, {GAMEMODE_TEAM_DEATHMATCH, false},
                            {GAMEMODE_CAMPAIGN, false}};
    unsigned int uGuid = 1300;
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        Actor& rxSoldier = MakeSoldier(uGuid);
        m_xRagdolls.m_auFlagsDestroyed.clear();
        Result xResult;
        xResult.uDamageType = kuBulletType;
        xResult.fDamageDealt = 100.0f;
        rxSoldier.InitialiseHealth(0.0f);
        rxSoldier.OnDeath(xResult);
        EXPECT_TRUE(rxSoldier.GetDamageState().bDead) << rxCase.uMode;
        std::vector<unsigned int> const& rauDestroyed = m_xRagdolls.m_auFlagsDestroyed;
        EXPECT_EQ(rxCase.bFlag, !rauDestroyed.empty()) << rxCase.uMode;
        EXPECT_EQ(rauDestroyed.size(), static_cast<size_t>(std::count(rauDestroyed.begin(), rauDestroyed.end(), uGuid))) << "the dead one's";
        uGuid += 2;
    }
}

// Only the local player's own death lets go of its full-screen scoreboard;
// a remote player's or a soldier's leaves it open.
TEST_F(ZTClientActorDamage, TheLocalPlayersDeathReleasesTheScoreboard)
{
    Result xResult;
    xResult.uDamageType = kuBulletType;
    xResult.fDamageDealt = 100.0f;
    for (Actor* pxActor : {&MakeSoldier(1400), &MakePlayer(1402, false)})
    {
        pxActor->InitialiseHealth(0.0f);
        pxActor->OnDeath(xResult);
    }
    EXPECT_EQ(0u, m_xDamage.m_uScoreboardReleases);
    Actor& rxLocal = MakePlayer(1404, true);
    rxLocal.InitialiseHealth(0.0f);
    rxLocal.OnDeath(xResult);
    EXPECT_EQ(1u, m_xDamage.m_uScoreboardReleases);
}

// Allegiance: friendly fire off, two team-mates may not hurt each other; an
// AI soldier is hurt only by another allegiance, or by a player with
// friendly fire on.
TEST_F(ZTClientActorDamage, AllegianceAllowsDamage)
{
    ZT_Settings::s_bIsSinglePlayer = false;
    ZT_Settings::SetCoop(true);
    Actor& rxA = MakePlayer(1300, true);
    Actor& rxB = MakePlayer(1301, false);
    Actor& rxSoldier = MakeSoldier(1302);
    Actor& rxFriend = MakeSoldier(1303);
    ZT_Settings::s_xGame.m_bFriendlyFire = false;
    EXPECT_FALSE(rxA.AlliegenceAllowsDamage(&rxB));
    EXPECT_TRUE(rxA.AlliegenceAllowsDamage(nullptr));
    EXPECT_FALSE(rxSoldier.AlliegenceAllowsDamage(&rxFriend));
    EXPECT_FALSE(rxSoldier.AlliegenceAllowsDamage(&rxA)) << "same allegiance id";
    ZT_Settings::s_xGame.m_bFriendlyFire = true;
    EXPECT_TRUE(rxA.AlliegenceAllowsDamage(&rxB));
    EXPECT_TRUE(rxSoldier.AlliegenceAllowsDamage(&rxA));
    EXPECT_FALSE(rxSoldier.AlliegenceAllowsDamage(&rxFriend));
}
// Fall damage: the last fall class whose threshold the height exceeds sets
// the damage (times the perk factor) and the shake; a local player asks for
// it against itself; damage equal to the health is a fatal fall with its sound.
TEST_F(ZTClientActorDamage, FallDamageByClassAndTheFatalFall)
{
    constexpr unsigned int kuFallBlueprint = 0x996C0DCCu;   // fall type 0
    tolva_testblueprints::Add(Actor::kuPlayerBlueprintType, kuFallBlueprint);
    struct Class
    {
        unsigned int uHash;
        int iClass;
        float fThreshold;
        float fDamage;
        unsigned int uShake;
    };
    // All five classes, rising (the data always has them).
    for (Class const& c : {Class{0x3001u, 0, 2.0f, 30.0f, 0x55u}, Class{0x3002u, 1, 5.0f, 100.0f, 0x66u}, Class{0x3003u, 2, 50.0f, 200.0f, 0x77u},
                           Class{0x3004u, 3, 60.0f, 300.0f, 0x77u}, Class{0x3005u, 4, 70.0f, 400.0f, 0x77u}})
    {
        Tolva_Blueprint& rxClass = tolva_testblueprints::Add(Actor::kuPlayerBlueprintType, c.uHash, kuFallBlueprint);
        tolva_testblueprints::Set(rxClass, 0x7E73E57Eu, c.iClass);
        tolva_testblueprints::Set(rxClass, 0xB893D8A7u, c.fThreshold);
        tolva_testblueprints::Set(rxClass, 0x946F60B3u, c.fDamage);
        tolva_testblueprints::Set(rxClass, 0x4FF2C142u, c.uShake);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(Actor::kuPlayerBlueprintType);
    Actor::IntialiseFallTypesData();
    ASSERT_EQ(0u, Actor::GetFallDamageBPIndex());
    struct Case
    {
        float fHeight;
        float fPerk;
        float fDamage;     // 0: no request
        unsigned int uShake;
        bool bFatal;
    };
    unsigned int uGuid = 1400;
    for (Case const& c : {Case{1.0f, 100.0f, 0.0f, 0u, false}, Case{3.0f, 100.0f, 30.0f, 0x55u, false}, Case{6.0f, 100.0f, 100.0f, 0x66u, true},
                          Case{6.0f, 50.0f, 50.0f, 0x66u, false}})
    {
        m_xDamage.m_axRequests.clear();
        m_xDamage.m_auShakes.clear();
        m_xDamage.m_auSounds.clear();
        Actor& rxPlayer = MakePlayer(uGuid++, true);
        rxPlayer.GetDamageState().fFallHeight = c.fHeight;
        rxPlayer.GetDamageState().fFallPerkFactor = c.fPerk;
        rxPlayer.HandleFallDamage();
        SCOPED_TRACE(c.fHeight + c.fPerk);
        ASSERT_EQ(c.fDamage > 0.0f ? 1u : 0u, m_xDamage.m_axRequests.size());
        if (c.fDamage > 0.0f)
        {
            Request const& rxRequest = m_xDamage.m_axRequests[0];
            EXPECT_FLOAT_EQ(c.fDamage, rxRequest.m_fDamage);
            EXPECT_EQ(Tolva_GetHashID("Fall"), rxRequest.m_uDamageTypeHash);
            EXPECT_EQ(rxPlayer.GetGuid(), rxRequest.m_uSourceGuid);
            EXPECT_EQ(rxPlayer.GetGuid(), rxRequest.m_uVictimGuid);
            EXPECT_TRUE(rxRequest.m_bPlayerOwned);
            EXPECT_EQ(std::vector<unsigned int>{c.uShake}, m_xDamage.m_auShakes);
        }
        EXPECT_EQ(c.bFatal, rxPlayer.IsFatalFall());
        EXPECT_EQ(c.bFatal ? std::vector<unsigned int>{Actor::kuSoundFatalFall} : std::vector<unsigned int>{}, m_xDamage.m_auSounds);
    }
    Actor::Test_ResetFallData();
}
// An AI soldier in a vehicle: rocks are not reacted to, an explosion is
// (no parent holds it), and in a seat every handled hit counts as fatal.
TEST_F(ZTClientActorDamage, SoldierInAVehicle)
{
    Actor& rxSoldier = MakeSoldier(1500);
    Request xRock = Hit(1501, Actor::kuDamageRock, 0);
    Request xBlast = Hit(1501, kuExplosiveType, 0);
    Request xShot = Hit(1501, kuBulletType, kuItem);
    xShot.m_fDamage = 1.0f;
    EXPECT_TRUE(rxSoldier.ShouldHandleDamage(xRock, false));
    EXPECT_FALSE(rxSoldier.IsDamageFatal(xShot, false, false));
    rxSoldier.SetVehicle(2, 1);
    EXPECT_FALSE(rxSoldier.ShouldHandleDamage(xRock, false));
    EXPECT_TRUE(rxSoldier.ShouldHandleDamage(xBlast, false));
    EXPECT_TRUE(rxSoldier.IsDamageFatal(xShot, false, false));
    EXPECT_FALSE(rxSoldier.IsDamageFatal(xRock, false, false)) << "not handled";
}
// The player's bullet asks the struck actor whether its damage kills: the
// request carries the firer, the node's ticket, bone, attachment and shot
// location; a seated soldier counts any handled hit as fatal, an entity
// that is not there never dies.
TEST_F(ZTClientActorDamage, BulletFatalTestAsksTheStruckActor)
{
    using Hit = ZT_Ballistics_PlayerHit_Neighbours;
    Actor& rxSoldier = MakeSoldier(1500);
    ZT_Ballistics_PathNodeExtended xNode;
    xNode.m_uEntityGuid = 1500;
    xNode.m_uShotTicket = 77;
    xNode.m_iBoneIndex = 19;
    xNode.m_fDistance = 42.0f;
    struct Case
    {
        unsigned char ucShotLocation;
        signed char cExpected;
    };
    for (Case const c : {Case{10, 10}, Case{0, 0}, Case{19, 19}, Case{20, -1}, Case{255, -1}})
    {
        xNode.m_ucShotLocation = c.ucShotLocation;
        Request xRequest;
        Hit::MakeDamageRequest(1500, 1501, xNode, 3.0f, nullptr, nullptr, xRequest);
        EXPECT_EQ(c.cExpected, xRequest.m_cShotLocation) << int(c.ucShotLocation);
        EXPECT_EQ(1501u, xRequest.m_uSourceGuid);
        EXPECT_EQ(1500u, xRequest.m_uVictimGuid);
        EXPECT_EQ(77u, xRequest.m_uAttackID);
        EXPECT_EQ(19, xRequest.m_iHitElement);
        EXPECT_EQ(-1, xRequest.m_iAttachment);
        EXPECT_FLOAT_EQ(3.0f, xRequest.m_fDamage);
        EXPECT_FLOAT_EQ(42.0f, xRequest.m_fShotDistance);
        EXPECT_TRUE(xRequest.m_bPlayerOwned);
    }
    xNode.m_ucShotLocation = 255;
    Hit& rxDefault = Hit::Get();
    EXPECT_FALSE(rxDefault.IsDamageFatal(1500, 1501, xNode, 1.0f, nullptr, nullptr));
    EXPECT_FALSE(rxDefault.IsDamageFatal(4242, 1501, xNode, 1.0f, nullptr, nullptr)) << "no such entity";
    rxSoldier.SetVehicle(2, 1);
    EXPECT_TRUE(rxDefault.IsDamageFatal(1500, 1501, xNode, 1.0f, nullptr, nullptr));
}
// The statistics events raised: event and value (amounts as floats,
// counts as 1).
inline std::vector<std::string> g_axStatistics;

// The local player's healing is an amount, being revived or carrying a
// body count once; another actor's healing raises nothing.
TEST_F(ZTClientActorDamage, HealingAndCarryingReachTheStatistics)
{
    g_axStatistics.clear();
    Shared_StatTracker::SetPreEventCallback([](unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const&) {
        bool const bFloat = xValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT;
        g_axStatistics.push_back(std::to_string(uEvent) + " " + (bFloat ? std::to_string(xValue.GetFloat()) : std::to_string(xValue.GetInt())));
        return false;
    });
    Actor& rxPlayer = MakePlayer(1600, true);
    Actor& rxOther = MakePlayer(1601, false);
    rxPlayer.InitialiseHealth(40.0f);
    rxOther.InitialiseHealth(40.0f);
    rxPlayer.HealthChanged(70.0f);
    rxOther.HealthChanged(70.0f);
    rxPlayer.HealthChanged(20.0f);   // a fall is no healing
    ZT_ClientActor_DamageNeighbours xDefaults;
    xDefaults.CountStatisticsEvent(28);
    rxPlayer.SetIsPlayerCarryingBody(true);
    rxPlayer.SetIsPlayerCarryingBody(true);   // already carrying
    Shared_StatTracker::SetPreEventCallback(nullptr);
    EXPECT_EQ((std::vector<std::string>{"102 " + std::to_string(30.0f), "28 1", "70 1"}), g_axStatistics);
}
// The special death in a vehicle leaves a ragdoll once it finishes.
TEST_F(ZTClientActorDamage, SpecialVehicleDeathRagdollsOnceFinished)
{
    Actor& rxSoldier = MakeSoldier(1700);
    rxSoldier.InitialiseHealth(0.0f);
    ZT_Actor_Movement_System xSystem(&rxSoldier, nullptr);
    ZT_Move_VehicleDeathSpecial* const pxSpecial = new ZT_Move_VehicleDeathSpecial(xSystem);
    ZT_MoveTestSupport::BlockStart const xStart(ZT_Move_VehicleDeathSpecial::kuDataBytes, 0x1Eu);
    ASSERT_TRUE(pxSpecial->Start(&xStart.xMessage));
    EXPECT_FALSE(rxSoldier.IsRagdoll());
    pxSpecial->Finish();
    EXPECT_TRUE(rxSoldier.IsRagdoll());
}
} // namespace zt_cliententity_actor_damage_test
