#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zt_cliententity_actor_serial_test
{
typedef ZT_ClientEntity_Actor Actor;
typedef ZT_ClientActor_FrameNeighbours::Step Step;

// Records what the serial update asks of the unbuilt systems.
class SerialRecorder : public ZT_ClientActor_FrameNeighbours
{
public:
    void RunStep(ZT_ClientEntity_Actor&, Step eStep) override { m_aeSteps.push_back(eStep); }
    void UpdateRig(ZT_ClientEntity_Actor& rxActor, float) override { m_auRigUpdates.push_back(rxActor.GetGuid()); }
    bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const&) override { return m_bSequence; }
    bool ApplyTraversalContinuation(ZT_ClientEntity_Actor&) override
    {
        ++m_uContinuations;
        return true;
    }
    bool GetLastMeleeTest(ZT_ClientEntity_Actor const&, float& rfValue, Tolva_Vector_3& rxAt) override
    {
        rfValue = 0.75f;
        rxAt = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        return m_bMoveTests;
    }
    bool IsReleaseFlagRaised(ZT_ClientEntity_Actor const&) override { return m_bRelease; }
    void HandleMeleeHit(ZT_ClientEntity_Actor&, ZT_ClientEntity_Actor& rxTarget) override { m_axMelee.push_back("hit " + std::to_string(rxTarget.GetGuid())); }
    void AddMeleeAttachment(ZT_ClientEntity_Actor&) override { m_axMelee.push_back("add"); }
    void RemoveMeleeAttachment(ZT_ClientEntity_Actor&) override { m_axMelee.push_back("remove"); }
    void DropCurrentItem(ZT_ClientEntity_Actor&) override { m_axMelee.push_back("drop"); }
    int PlayIncapacitatedLoop(ZT_ClientEntity_Actor&) override { return 17; }
    void StopSound(int iHandle) override { m_aiStopped.push_back(iHandle); }
    bool IsMoveInProgress(ZT_ClientEntity_Actor const&) override { return m_bMove; }
    bool IsPlayingDialogue(ZT_ClientEntity_Actor const&) override { return m_bDialogue; }
    bool GetCameraPosition(Tolva_Vector_3& rxAt) override
    {
        rxAt = m_xCamera;
        return true;
    }
    bool GetBoundingBoxHeight(ZT_ClientEntity_Actor const&, float& rfHeight) override
    {
        rfHeight = 1.8f;
        return true;
    }
    bool GetAwakeRagdollPosition(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3& rxAt) override
    {
        rxAt = rxActor.GetCurrentPosition();
        return m_bRagdollAwake;
    }
    bool CastWaterRay(ZT_ClientEntity_Actor const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, RayHit& rxHit) override
    {
        ++m_uRays;
        m_xRayFrom = rxFrom;
        m_xRayTo = rxTo;
        rxHit.xPoint = rxTo;
        rxHit.uMaterial = m_uMaterial;
        return m_uMaterial != 0;
    }
    unsigned int GetMaterialSurfaceType(unsigned int uMaterial) override { return uMaterial; }
    void RegisterWaterEffect(ZT_ClientEntity_Actor&, RayHit const&) override { ++m_uWaterEffects; }
    void RegisterSplash(ZT_ClientEntity_Actor&, RayHit const&) override { ++m_uSplashes; }
    void SendStatisticsEvent(ZT_ClientEntity_Actor&, unsigned int uEvent) override { m_auStatistics.push_back(uEvent); }
    bool IsPlaceFreeForGroup4(ZT_ClientEntity_Actor const&, Tolva_Physics_Object const&) override { return m_bPlaceFree; }
    bool IsCameraTargeting(ZT_ClientEntity_Actor const&) override { return true; }
    bool GetItemCameraFacts(ZT_ClientEntity_Actor const&, ItemCameraFacts& rxFacts) override
    {
        rxFacts.iAimingState = m_iAimingState;
        return true;
    }
    void OnExitAimWithOptical(ZT_ClientEntity_Actor&) override { m_axAim.push_back("exit optic"); }
    void OnEnterAimWithOptical(ZT_ClientEntity_Actor&) override { m_axAim.push_back("enter optic"); }
    void OnEnterAimWithoutOptical(ZT_ClientEntity_Actor&) override { m_axAim.push_back("enter sights"); }
    void UpdateFlagAttachmentVisibility(ZT_ClientEntity_Actor&) override { m_axAim.push_back("flag"); }
    void RequestTutorial(unsigned int uPrompt, bool bSecond, bool) override { m_auTutorials.push_back(uPrompt * 10 + (bSecond ? 1 : 0)); }

    std::vector<Step> m_aeSteps;
    bool m_bSequence = false;
    unsigned int m_uContinuations = 0;
    bool m_bMoveTests = false;
    bool m_bRelease = false;
    std::vector<unsigned int> m_auRigUpdates;
    std::vector<std::string> m_axMelee;
    std::vector<int> m_aiStopped;
    bool m_bMove = false;
    bool m_bDialogue = false;
    Tolva_Vector_3 m_xCamera{0.0f, 0.0f, 0.0f};
    bool m_bRagdollAwake = false;
    unsigned int m_uRays = 0;
    Tolva_Vector_3 m_xRayFrom{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xRayTo{0.0f, 0.0f, 0.0f};
    unsigned int m_uMaterial = 0;
    unsigned int m_uWaterEffects = 0;
    unsigned int m_uSplashes = 0;
    std::vector<unsigned int> m_auStatistics;
    bool m_bPlaceFree = true;
    int m_iAimingState = 0;
    std::vector<std::string> m_axAim;
    std::vector<unsigned int> m_auTutorials;
};

// Messages the actor sends to server entities: id and payload.
struct Sent
{
    unsigned short usMsgID;
    unsigned int uEntityGuid;
    bool bGuaranteed;
    std::vector<unsigned char> aucData;
};
std::vector<Sent> g_axSent;
bool RecordSent(Tolva_Message const* pxMessage)
{
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    g_axSent.push_back({pxMessage->usMsgID, pxMessage->uEntityGuid, pxMessage->bGuaranteed,
                        std::vector<unsigned char>(pucData, pucData + (pucData ? pxMessage->uDataSize : 0))});
    return true;
}

class ZTClientActorSerial : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_ClientActor_FrameNeighbours::Set(&m_xRecorder);
        g_axSent.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &RecordSent;
        Tolva_TimersTestAccess::SetFrameTime(0.25f);
        Tolva_TimersTestAccess::SetGameTime(0.25f);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    }
    void TearDown() override
    {
        // A test's local player object is gone by now: the actors' handlers
        // must not find it as they go.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_axActors.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        ZT_ServerEntity_Actor::ResetCachedPlayerFlags();
        ZT_Settings::s_bIsSinglePlayer = true;
        // A local player using a crate asks for the crate's page.
        ZT_FrontEnd_InGame::ClearPageRequests();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axActors.back()->InitialiseHealth(100.0f);
        return *m_axActors.back();
    }
    Actor& MakeLocal(unsigned int uGuid)
    {
        Actor& rxActor = Make(uGuid);
        rxActor.SetLocalPlayer(true);
        rxActor.MakePlayer(1000);
        return rxActor;
    }

    SerialRecorder m_xRecorder;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

TEST_F(ZTClientActorSerial, StepsRunInOrderByRole)
{
    // An AI without handlers: only the steps every actor runs.
    Actor& rxAI = Make(5001);
    rxAI.Update();
    std::vector<Step> const axAI = {Step::HeavyUnitSound,    Step::FlagPFX,  Step::RadioOperatorSound,
                                    Step::AnimFlags,         Step::CollectLevelItems, Step::VocalEffectState, Step::FakeFireEffect};
    EXPECT_EQ(axAI, m_xRecorder.m_aeSteps);

    // The local player adds its share (after the death state) and the
    // carrying step; legs dangle on a ledge.
    m_xRecorder.m_aeSteps.clear();
    Actor& rxPlayer = MakeLocal(5002);
    rxPlayer.SetTraversalState(4);
    rxPlayer.Update();
    // (Its HUD, defuse, heart-rate and ghost-image handlers run too; the
    // pickup search, first, is the actor's own.)
    std::vector<Step> const axPlayer = {Step::HeavyUnitSound,    Step::FlagPFX,
                                        Step::HUD,               Step::GroundCheck,     Step::Defuse,           Step::ProcessInput,
                                        Step::SoundPresets,      Step::SoundInteractions, Step::AuralMode,      Step::LowHealthSound,
                                        Step::ForceBones,      Step::SpectateOnJoinHUD, Step::RadioOperatorSound,
                                        Step::MoveTests,         Step::AnimFlags,       Step::PlayerCarryBody,  Step::CollectLevelItems,
                                        Step::GhostImage,        Step::VocalEffectState, Step::FakeFireEffect,
                                        Step::LegsDangling,      Step::FlagZoneNotice};
    EXPECT_EQ(axPlayer, m_xRecorder.m_aeSteps);
}

// Every actor's body rig updates in the serial (main-thread) update, none in
// the threaded one: the NPC rig reads its server half and the brain reads
// the rig, so it does not run among the workers.
TEST_F(ZTClientActorSerial, BodyRigsUpdateOnTheMainThreadOnly)
{
    Actor& rxAI = Make(5001);
    rxAI.MakeAI(1001);
    Actor& rxPlayer = MakeLocal(5002);
    ASSERT_TRUE(rxAI.IsEntityActive());
    rxAI.ThreadedUpdate();
    rxPlayer.ThreadedUpdate();
    EXPECT_TRUE(m_xRecorder.m_auRigUpdates.empty());
    rxAI.Update();
    rxPlayer.Update();
    EXPECT_EQ((std::vector<unsigned int>{5001, 5002}), m_xRecorder.m_auRigUpdates);
}

// The serial updates keep the actor tree: the first of a frame refits it,
// and an actor added later in the frame is taken in by the next update.
TEST_F(ZTClientActorSerial, UpdatesKeepTheActorTree)
{
    Tolva_TimersTestAccess::SetFrameNumber(7);
    Actor& rxFirst = Make(6001);
    Make(6002);
    ASSERT_TRUE(Actor::HasListChanged());
    rxFirst.Update();
    EXPECT_FALSE(Actor::HasListChanged());
    Make(6003);
    rxFirst.Update();
    EXPECT_FALSE(Actor::HasListChanged());
    unsigned int uLeaves = 0;
    for (auto const& rxNode : Actor::GetActorBVH().GetNodes())
        uLeaves += rxNode.pxObject ? 1u : 0u;
    EXPECT_EQ(3u, uLeaves);
}

TEST_F(ZTClientActorSerial, MeleeEventsAndTheRequestMessage)
{
    Actor& rxActor = Make(5001);
    Actor& rxTarget = Make(5002);
    // No target: the cooldown runs down, never below 0 nor above its cap.
    rxActor.SetMeleeCooldown(5.0f);
    rxActor.UpdateMelee();
    EXPECT_FLOAT_EQ(Actor::kfMeleeCooldownTime, rxActor.GetMeleeCooldown());
    rxActor.UpdateMelee();
    rxActor.UpdateMelee();
    rxActor.UpdateMelee();
    rxActor.UpdateMelee();
    EXPECT_EQ(0.0f, rxActor.GetMeleeCooldown());
    // With a target each pending event runs once and is consumed.
    rxActor.SetMeleeTarget(rxTarget.GetGuid());
    for (unsigned int uEvent : {3u, 2u, 1u, 0u})
    {
        rxActor.SetPendingMeleeEvent(uEvent);
        rxActor.UpdateMelee();
        rxActor.UpdateMelee();
    }
    EXPECT_EQ((std::vector<std::string>{"hit 5002", "add", "remove"}), m_xRecorder.m_axMelee);
    // Attacked with the release flag up: the item drops.
    m_xRecorder.m_axMelee.clear();
    rxActor.SetMeleeAttacker(5003);
    m_xRecorder.m_bRelease = true;
    rxActor.UpdateMelee();
    EXPECT_EQ((std::vector<std::string>{"drop"}), m_xRecorder.m_axMelee);

    // The request: 28 bytes, flag bit 0, from and to the actor; once while
    // pending; not while a target is set.
    Actor& rxAttacker = Make(5010);
    rxAttacker.SetTraversalState(6);
    rxAttacker.SetRoleFlag(1u << 29, true);
    m_xRecorder.m_bMoveTests = true;
    rxAttacker.SendRequestMelee(5002);
    rxAttacker.SendRequestMelee(5002);
    ASSERT_EQ(1u, g_axSent.size());
    Sent const& rxSent = g_axSent[0];
    EXPECT_EQ(Actor::kusMsgRequestMelee, rxSent.usMsgID);
    EXPECT_EQ(5010u, rxSent.uEntityGuid);
    EXPECT_TRUE(rxSent.bGuaranteed);
    ASSERT_EQ(28u, rxSent.aucData.size());
    unsigned int auWords[3];
    float afFloats[4];
    std::memcpy(auWords, rxSent.aucData.data(), 12);
    std::memcpy(afFloats, rxSent.aucData.data() + 12, 16);
    EXPECT_EQ(5002u, auWords[0]);
    EXPECT_EQ(6u, auWords[1]);
    EXPECT_EQ(1u, auWords[2]);
    EXPECT_FLOAT_EQ(0.75f, afFloats[0]);
    EXPECT_FLOAT_EQ(3.0f, afFloats[3]);
    EXPECT_TRUE(rxAttacker.IsMeleeRequestPending());
    rxAttacker.SetMeleeRequestPending(false);
    rxAttacker.SetMeleeTarget(5002);
    rxAttacker.SendRequestMelee(5002);
    EXPECT_EQ(1u, g_axSent.size());
}

TEST_F(ZTClientActorSerial, ResuscitationAndTheTraversalContinuation)
{
    ZT_Settings::s_bIsSinglePlayer = false;
    Actor& rxPlayer = MakeLocal(5001);
    // Reviving: only the revive timer runs.
    rxPlayer.SetStateFlags(Actor::kuStateResuscitating);
    rxPlayer.SetResuscitatingTimer(0.4f);
    rxPlayer.UpdateResuscitation();
    rxPlayer.UpdateResuscitation();
    EXPECT_EQ(0.0f, rxPlayer.GetReviveTimer());
    // Down with the weapon in a network game: the loop plays once; up
    // again, it stops.
    rxPlayer.SetStateFlags(0);
    rxPlayer.SetStance(3);
    rxPlayer.SetIncapacitatedWeapon(true);
    rxPlayer.SetIncapacitationTimer(0.3f);
    rxPlayer.UpdateResuscitation();
    rxPlayer.UpdateResuscitation();
    EXPECT_EQ(0.0f, rxPlayer.GetIncapacitationTimer());
    EXPECT_EQ(17, rxPlayer.GetIncapacitatedSoundHandle());
    rxPlayer.SetStance(2);
    rxPlayer.UpdateResuscitation();
    EXPECT_EQ((std::vector<int>{17}), m_xRecorder.m_aiStopped);
    EXPECT_EQ(-1, rxPlayer.GetIncapacitatedSoundHandle());
    // State bit 19 waits for the move to end.
    rxPlayer.SetStateFlags(Actor::kuStateMessageBit19);
    m_xRecorder.m_bMove = true;
    rxPlayer.UpdateResuscitation();
    EXPECT_TRUE(rxPlayer.GetStateFlags() & Actor::kuStateMessageBit19);
    m_xRecorder.m_bMove = false;
    rxPlayer.UpdateResuscitation();
    EXPECT_FALSE(rxPlayer.GetStateFlags() & Actor::kuStateMessageBit19);

    // A continuation waits up to 1 s for its sequence, then goes unused.
    Actor& rxActor = Make(5002);
    rxActor.StorePendingTraversalContinuation();
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f);
    rxActor.UpdatePendingTraversalContinuation();
    EXPECT_TRUE(rxActor.HasPendingTraversalContinuation());
    Tolva_TimersTestAccess::SetLocalScaledTime(11.01f);
    rxActor.UpdatePendingTraversalContinuation();
    EXPECT_FALSE(rxActor.HasPendingTraversalContinuation());
    EXPECT_EQ(0u, m_xRecorder.m_uContinuations);
    // Its sequence playing: applied at the server time.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(42.0f);
    rxActor.StorePendingTraversalContinuation();
    m_xRecorder.m_bSequence = true;
    rxActor.UpdatePendingTraversalContinuation();
    EXPECT_EQ(1u, m_xRecorder.m_uContinuations);
    EXPECT_FLOAT_EQ(42.0f, rxActor.GetContinuationAppliedTime());
    EXPECT_FALSE(rxActor.HasPendingTraversalContinuation());
}

TEST_F(ZTClientActorSerial, WaterProbesWithinTwentyFiveMetres)
{
    Actor& rxActor = Make(5001);
    rxActor.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    // Beyond 25 m of the camera the check is clear and nothing probes.
    auto const ExpectNoProbeBeyond = [&](unsigned int uRaysSoFar) {
        m_xRecorder.m_xCamera = Tolva_Vector_3(25.1f, 0.0f, 0.0f);
        rxActor.UpdateWalkThrough_ThreadedPart();
        EXPECT_FALSE(rxActor.GetWalkThroughFlags() & Actor::kuWalkThroughCheck);
        rxActor.UpdateWalkThrough();
        EXPECT_EQ(uRaysSoFar, m_xRecorder.m_uRays);
    };
    ExpectNoProbeBeyond(0u);
    // Within: a dry probe from the box's height above to 0.1 above, then
    // the next one 0.4 to 1.0 s later.
    m_xRecorder.m_xCamera = Tolva_Vector_3(24.9f, 0.0f, 0.0f);
    rxActor.UpdateWalkThrough_ThreadedPart();
    rxActor.UpdateWalkThrough();
    EXPECT_EQ(1u, m_xRecorder.m_uRays);
    EXPECT_NEAR(-1.8f, m_xRecorder.m_xRayFrom.y, 1e-5f);
    EXPECT_NEAR(-0.1f, m_xRecorder.m_xRayTo.y, 1e-5f);
    float const fNext = rxActor.GetNextWaterCheckTime();
    EXPECT_GE(fNext, 10.4f);
    EXPECT_LT(fNext, 11.0f);
    rxActor.UpdateWalkThrough();
    EXPECT_EQ(1u, m_xRecorder.m_uRays);
    // In water: the effect, and the next check at once.
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f);
    m_xRecorder.m_uMaterial = Actor::kuSurfaceWater;
    rxActor.UpdateWalkThrough();
    rxActor.UpdateWalkThrough();
    EXPECT_EQ(3u, m_xRecorder.m_uRays);
    EXPECT_TRUE(rxActor.IsInWater());
    EXPECT_EQ(2u, m_xRecorder.m_uWaterEffects);
    EXPECT_EQ(0u, m_xRecorder.m_uSplashes);
    // The camera moves away again: the check set by the frames within is
    // cleared, and nothing probes any more.
    EXPECT_TRUE(rxActor.GetWalkThroughFlags() & Actor::kuWalkThroughCheck);
    ExpectNoProbeBeyond(3u);
    m_xRecorder.m_xCamera = Tolva_Vector_3(24.9f, 0.0f, 0.0f);

    // A dead body falls into a puddle: one splash, no statistics; a second
    // body into water: the statistics event 153.
    struct Case
    {
        char const* szName;
        unsigned int uMaterial;
        std::vector<unsigned int> auStatistics;
    };
    Case const kaxCases[] = {
        {"puddle", Actor::kuSurfacePuddle, {}},
        {"water", Actor::kuSurfaceWater, {Actor::kuStatisticSplash}},
    };
    unsigned int uGuid = 5010;
    for (Case const& rxCase : kaxCases)
    {
        m_xRecorder.m_uSplashes = 0;
        m_xRecorder.m_auStatistics.clear();
        m_xRecorder.m_uMaterial = rxCase.uMaterial;
        Actor& rxBody = Make(uGuid++);
        rxBody.InitialiseHealth(0.0f);
        m_xRecorder.m_bRagdollAwake = true;
        for (unsigned int u = 0; u < 3; ++u)
        {
            rxBody.UpdateWalkThrough_ThreadedPart();
            rxBody.UpdateWalkThrough();
        }
        EXPECT_TRUE(rxBody.HasDeadBodySplashed()) << rxCase.szName;
        EXPECT_EQ(1u, m_xRecorder.m_uSplashes) << rxCase.szName;
        EXPECT_EQ(rxCase.auStatistics, m_xRecorder.m_auStatistics) << rxCase.szName;
    }
    EXPECT_FALSE(rxActor.IsMaterialWater(0));
    EXPECT_FALSE(rxActor.IsMaterialPuddle(Actor::kuSurfaceWater));
}

TEST_F(ZTClientActorSerial, TheThreadedPartMarksWhoProbesAndADeadBodyStillMoving)
{
    // The rows run one after the other on one actor: each frame's marks are
    // worked out from the last frame's.
    struct Case
    {
        char const* szName;
        float fCameraX;
        float fHealth;
        bool bRagdollAwake;
        bool bCheck;
        bool bDeadMoving;
    };
    Case const kaxCases[] = {
        {"near, alive", 10.0f, 100.0f, false, true, false},
        {"near, dead, ragdoll awake", 10.0f, 0.0f, true, true, true},
        {"near, dead, ragdoll still", 10.0f, 0.0f, false, true, false},
        {"near, dead, ragdoll awake again", 10.0f, 0.0f, true, true, true},
        {"far: no probe, the moving mark kept", 30.0f, 0.0f, true, false, true},
        {"near again, alive: the moving mark cleared", 10.0f, 100.0f, false, true, false},
        {"far, alive", 30.0f, 100.0f, false, false, false},
    };
    Actor& rxActor = Make(5020);
    rxActor.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    for (Case const& rxCase : kaxCases)
    {
        m_xRecorder.m_xCamera = Tolva_Vector_3(rxCase.fCameraX, 0.0f, 0.0f);
        m_xRecorder.m_bRagdollAwake = rxCase.bRagdollAwake;
        rxActor.InitialiseHealth(rxCase.fHealth);
        rxActor.UpdateWalkThrough_ThreadedPart();
        unsigned int const uFlags = rxActor.GetWalkThroughFlags();
        EXPECT_EQ(rxCase.bCheck, (uFlags & Actor::kuWalkThroughCheck) != 0) << rxCase.szName;
        EXPECT_EQ(rxCase.bDeadMoving, (uFlags & Actor::kuWalkThroughDeadMoving) != 0) << rxCase.szName;
    }
}

TEST_F(ZTClientActorSerial, SettledBodiesLeaveTheUpdateListUnlessTheyMayLandInWater)
{
    // A ragdoll that is awake over water stays; once it has splashed, or
    // lies still, it leaves the list.
    struct Case
    {
        char const* szName;
        bool bAwake;
        float fKeepAlive;
        unsigned int uMaterial;
        bool bDialogue;
        bool bExpectListed;
    };
    Case const kaxCases[] = {
        {"still, dry", false, 0.0f, 0, false, false},
        {"awake over water", true, 0.0f, Actor::kuSurfaceWater, false, true},
        {"awake over dry ground", true, 0.0f, 0, false, false},
        {"thrown less than 7 s ago", true, 3.0f, 0, false, true},
        {"still but talking", false, 0.0f, 0, true, true},
    };
    struct RagdollAnswer final : ZT_ClientActor_Neighbours
    {
        bool IsRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
    } xRagdolls;
    ZT_ClientActor_Neighbours::Set(&xRagdolls);
    unsigned int uGuid = 5001;
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxBody = Make(uGuid++);
        rxBody.InitialiseHealth(0.0f);
        rxBody.AddToUpdateableList();
        m_xRecorder.m_bRagdollAwake = rxCase.bAwake;
        m_xRecorder.m_uMaterial = rxCase.uMaterial;
        m_xRecorder.m_bDialogue = rxCase.bDialogue;
        rxBody.SetRagdollKeepAliveTimer(rxCase.fKeepAlive);
        rxBody.Update();
        EXPECT_EQ(rxCase.bExpectListed, rxBody.IsOnUpdateableList()) << rxCase.szName;
    }
    ZT_ClientActor_Neighbours::Set(nullptr);
}

TEST_F(ZTClientActorSerial, OpticReactionsFollowTheAimingState)
{
    Actor& rxPlayer = MakeLocal(5001);
    struct Case
    {
        char const* szName;
        int iFrom;
        int iTo;
        int iCamera;
        std::vector<std::string> axExpected;
    };
    Case const kaxCases[] = {
        {"optic to sights", 3, 2, 0, {"exit optic", "enter sights"}},
        {"sights to optic", 2, 3, 0, {"flag", "enter optic"}},
        {"optic to sights on the turret camera", 3, 2, 8, {"exit optic"}},
        {"optic to sights on the death camera", 3, 2, 10, {"exit optic"}},
        {"unchanged", 2, 2, 0, {}},
    };
    for (Case const& rxCase : kaxCases)
    {
        rxPlayer.RequestCameraType(0);
        m_xRecorder.m_iAimingState = rxCase.iFrom;
        rxPlayer.UpdateAimstateTransitions();
        m_xRecorder.m_axAim.clear();
        rxPlayer.RequestCameraType(rxCase.iCamera);
        m_xRecorder.m_iAimingState = rxCase.iTo;
        rxPlayer.UpdateAimstateTransitions();
        EXPECT_EQ(rxCase.axExpected, m_xRecorder.m_axAim) << rxCase.szName;
    }
}

TEST_F(ZTClientActorSerial, GroundTypeCollisionGroupsAndTutorials)
{
    Actor& rxActor = Make(5001);
    struct Case
    {
        unsigned int uType;
        bool bExpectSpecial;
    };
    for (Case const& rxCase : {Case{2, true}, Case{0, true}, Case{1, false}, Case{0, false}})
    {
        rxActor.SetGroundType(rxCase.uType);
        EXPECT_EQ(rxCase.uType, rxActor.GetGroundType());
        EXPECT_EQ(rxCase.bExpectSpecial, rxActor.IsOnSpecialGround()) << rxCase.uType;
    }

    Actor& rxPlayer = MakeLocal(5002);
    ASSERT_NE(nullptr, rxPlayer.GetPhysicsObjectHandler());
    Tolva_Physics_Object* const pxObject = rxPlayer.GetPhysicsObjectHandler()->GetPhysicsObject();
    ASSERT_NE(nullptr, pxObject);
    rxActor.UpdateCollisionGroups(pxObject, true);
    EXPECT_EQ(0x800u, pxObject->GetCollisionGroups());
    EXPECT_EQ(0xFFFFF641u, pxObject->GetCollisionGroupsToCollideWith());
    m_xRecorder.m_bPlaceFree = false;
    rxActor.UpdateCollisionGroups(pxObject, false);
    EXPECT_EQ(0x800u, pxObject->GetCollisionGroups());
    m_xRecorder.m_bPlaceFree = true;
    rxActor.UpdateCollisionGroups(pxObject, false);
    EXPECT_EQ(4u, pxObject->GetCollisionGroups());
    EXPECT_EQ(0xFFFFF643u, pxObject->GetCollisionGroupsToCollideWith());
    rxActor.UpdateCollisionGroups(nullptr, true);

    rxActor.SetStateFlags(Actor::kuStateBit31);
    rxActor.SetCoverState(4);
    rxActor.SetLastUpdateLightScale(1.5f);
    rxActor.UpdateTutorials();
    EXPECT_EQ((std::vector<unsigned int>{970, 971, 1000, 950, 951}), m_xRecorder.m_auTutorials);
}

TEST_F(ZTClientActorSerial, FirstAreaLockDisablesSeventyOneActionsOncePerInputHandler)
{
    Actor& rxPlayer = MakeLocal(5001);
    ZT_Player xPlayer(1000);
    auto pxHandler = std::make_unique<ZT_Actor_InputHandler>(1000u);
    xPlayer.SetInputHandler(pxHandler.get());
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Tolva_Network::MessageHandler const pfnOld = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    pxHandler->DisableControlSafetyLock();
    // Outside the first area: nothing.
    rxPlayer.CheckIGDControls();
    EXPECT_FALSE(ZT_Actor_InputHandler::HasCheckedForIGDControlsDisabled());
    ZT_ServerEntity_Actor::SetCachedPlayerInInitialLevelArea(true);
    rxPlayer.CheckIGDControls();
    EXPECT_TRUE(ZT_Actor_InputHandler::HasCheckedForIGDControlsDisabled());
    unsigned int uDisabled = 0;
    for (unsigned int uAction = 0; uAction < 140; ++uAction)
        uDisabled += pxHandler->GetIsControlDisabled(uAction) ? 1u : 0u;
    EXPECT_EQ(Actor::kuIGDLockedActions, uDisabled);
    EXPECT_TRUE(pxHandler->GetIsControlDisabled(78));
    EXPECT_FALSE(pxHandler->GetIsControlDisabled(120));
    // A new input handler allows the lock again.
    xPlayer.SetInputHandler(nullptr);
    pxHandler = std::make_unique<ZT_Actor_InputHandler>(1000u);
    xPlayer.SetInputHandler(pxHandler.get());
    pxHandler->DisableControlSafetyLock();
    EXPECT_FALSE(ZT_Actor_InputHandler::HasCheckedForIGDControlsDisabled());
    rxPlayer.CheckIGDControls();
    EXPECT_TRUE(pxHandler->GetIsControlDisabled(134));
    xPlayer.SetInputHandler(nullptr);
    Tolva_Network::SetProjectServerMessageHandler(pfnOld);
}

TEST_F(ZTClientActorSerial, QueriesByStateAndBlueprint)
{
    Actor& rxActor = Make(5001);
    struct Case
    {
        unsigned int uState;
        int iLadderKind;
        bool bLadder;
        bool bLedge;
        bool bInterpolate;
    };
    Case const kaxCases[] = {
        {0, 0, false, false, true},  {2, 0, false, true, false},  {4, 0, false, true, false},  {6, 0, false, true, false},
        {3, 0, false, false, true},  {13, 0, true, false, false}, {14, 0, true, false, true},  {14, 1, true, false, false},
        {15, 0, true, false, true},  {17, 0, true, false, false}, {18, 0, false, false, false}, {23, 0, false, false, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        rxActor.SetTraversalState(rxCase.uState);
        rxActor.SetLadderKind(rxCase.iLadderKind);
        EXPECT_EQ(rxCase.bLadder, rxActor.IsOnLadder()) << rxCase.uState;
        EXPECT_EQ(rxCase.bLedge, rxActor.IsOnLedge()) << rxCase.uState;
        EXPECT_EQ(rxCase.bInterpolate, rxActor.UseInterpolationInExternalControl()) << rxCase.uState << " kind " << rxCase.iLadderKind;
    }
    // Without a move: neither mounting nor dismounting; state 0 with a
    // context sequence is no ladder without its move.
    rxActor.SetTraversalState(0);
    m_xRecorder.m_bSequence = true;
    EXPECT_FALSE(rxActor.IsOnLadder());
    EXPECT_FALSE(rxActor.IsMounting());
    EXPECT_FALSE(rxActor.IsDismounting());

    rxActor.SetVehicle(2, 5);
    EXPECT_TRUE(rxActor.IsPassengerTypeInVehicle(2, 5));
    EXPECT_FALSE(rxActor.IsPassengerTypeInVehicle(3, 5));

    // Multikill cameras: none without a blueprint or below two kills.
    EXPECT_EQ(0u, rxActor.GetMultikillBulletCamBlueprint(2));
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(0x1111u, 0x2222u);
    tolva_testblueprints::Set(rxBlueprint, 0xAA0BAE89u, 21u);
    tolva_testblueprints::Set(rxBlueprint, 0x797E0E03u, 22u);
    tolva_testblueprints::Set(rxBlueprint, 0x5F359B97u, 31u);
    tolva_testblueprints::Set(rxBlueprint, 0x7E19385Du, 32u);
    rxActor.SetBlueprint(0x1111u, 0x2222u);
    unsigned int const kauKills[] = {1, 2, 3, 7};
    unsigned int const kauCameras[] = {0, 21, 31, 31};
    unsigned int const kauSelectors[] = {0, 22, 32, 32};
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_EQ(kauCameras[u], rxActor.GetMultikillBulletCamBlueprint(kauKills[u])) << kauKills[u];
        EXPECT_EQ(kauSelectors[u], rxActor.GetMultikillBulletCamSelectorBlueprint(kauKills[u])) << kauKills[u];
    }
}

// Whether the tagging system may tag an actor, by game mode, control and
// the vehicle it rides: every actor in free-for-all play, without player
// infos a team game answers as the campaign (the AI actors), and survival
// refuses vehicle type 3's passenger types 0 and 1.
TEST_F(ZTClientActorSerial, SupportsTaggingByModeControlAndVehicle)
{
    struct Case
    {
        unsigned int uMode;
        bool bAI;
        unsigned int uVehicle;
        unsigned int uPassenger;
        bool bTaggable;
    };
    Case const kaxCases[] = {
        {GAMEMODE_CAMPAIGN, true, 0, 0, true},         {GAMEMODE_CAMPAIGN, false, 0, 0, false},
        {GAMEMODE_DEATHMATCH, false, 0, 0, true},      {GAMEMODE_TEAM_DEATHMATCH, true, 0, 0, true},
        {GAMEMODE_TEAM_DEATHMATCH, false, 0, 0, false}, {GAMEMODE_SURVIVAL, true, 3, 0, false},
        {GAMEMODE_SURVIVAL, true, 3, 1, false},        {GAMEMODE_SURVIVAL, true, 3, 2, true},
        {GAMEMODE_SURVIVAL, true, 2, 0, true},         {GAMEMODE_CAMPAIGN, true, 3, 0, true},
    };
    unsigned int const uModeBefore = ZT_Settings::GetGameMode();
    unsigned int uGuid = 5100;
    for (Case const& rxCase : kaxCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        Actor& rxActor = Make(uGuid++);
        if (rxCase.bAI)
            rxActor.MakeAI(1001);
        else
            rxActor.MakePlayer(1000);
        rxActor.SetVehicle(rxCase.uVehicle, rxCase.uPassenger);
        EXPECT_EQ(rxCase.bTaggable, rxActor.SupportsTagging())
            << rxCase.uMode << (rxCase.bAI ? " AI" : " player") << " vehicle " << rxCase.uVehicle << "/" << rxCase.uPassenger;
    }
    ZT_Settings::SetGameMode(uModeBefore);
}

TEST_F(ZTClientActorSerial, AimNonLethalMeleeAndTheInputHandler)
{
    Actor& rxActor = Make(5001);
    struct Case
    {
        int iState;
        bool bDownSights;
        bool bWithoutOptic;
    };
    for (Case const& rxCase : {Case{0, false, false}, Case{1, false, false}, Case{2, true, true}, Case{3, true, false}})
    {
        m_xRecorder.m_iAimingState = rxCase.iState;
        EXPECT_EQ(rxCase.bDownSights, rxActor.IsAimingDownSights(false)) << rxCase.iState;
        EXPECT_EQ(rxCase.bWithoutOptic, rxActor.IsAimingDownSightsWithoutOptical(true)) << rxCase.iState;
    }
    EXPECT_FALSE(rxActor.IsNonLethalMelee());
    ZT_ServerEntity_Actor::SetForceNonLethalMelee(true);
    EXPECT_TRUE(rxActor.IsNonLethalMelee());
    ZT_ServerEntity_Actor::SetForceNonLethalMelee(false);

    // Only the local player's actor answers its handler.
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_EQ(nullptr, rxActor.GetInputHandler());
    EXPECT_EQ(&xHandler, MakeLocal(5002).GetInputHandler());
    xPlayer.SetInputHandler(nullptr);
}

TEST_F(ZTClientActorSerial, EmergencyIgnoredHandleLastsWhileTheBodiesOverlap)
{
    struct Overlap final : SerialRecorder
    {
        bool IsOverlappingPhysicsHandle(ZT_ClientEntity_Actor const&, int) override { return bOverlap; }
        bool bOverlap = true;
    } xOverlap;
    ZT_ClientActor_FrameNeighbours::Set(&xOverlap);
    Actor& rxActor = Make(5001);
    rxActor.CheckForEmergencyPhysicsHandleIgnore();
    EXPECT_EQ(-1, rxActor.GetEmergencyIgnoredPhysicsHandle());
    rxActor.SetEmergencyIgnorePhysicsHandle(12);
    rxActor.CheckForEmergencyPhysicsHandleIgnore();
    EXPECT_EQ(12, rxActor.GetEmergencyIgnoredPhysicsHandle());
    xOverlap.bOverlap = false;
    rxActor.CheckForEmergencyPhysicsHandleIgnore();
    EXPECT_EQ(-1, rxActor.GetEmergencyIgnoredPhysicsHandle());
    ZT_ClientActor_FrameNeighbours::Set(&m_xRecorder);
}
// The local player's heart-rate handler is the built one, runs in the
// serial update and goes with the player role; an AI has none.
TEST_F(ZTClientActorSerial, TheLocalPlayersHeartRateHandlerRunsInTheUpdate)
{
    Actor& rxAI = Make(5001);
    EXPECT_EQ(nullptr, rxAI.GetHeartRateHandler());
    Actor& rxPlayer = MakeLocal(5002);
    ZT_Actor_HeartRateHandler* const pxHeart = rxPlayer.GetHeartRateHandler();
    ASSERT_NE(nullptr, pxHeart);
    ASSERT_EQ(60.0f, pxHeart->GetHeartRate());
    // Standing still at the resting rate: the calm fall, 0.5 a second.
    rxPlayer.Update();
    EXPECT_FLOAT_EQ(59.875f, pxHeart->GetHeartRate());
    // The bullet camera's score reads the held breath from it.
    ZT_BulletCam_Score_Neighbours xScore;
    EXPECT_FALSE(xScore.IsEmptyLungOn(rxPlayer));
    pxHeart->SetIsEmptyLung(true); // below the 60 limit: granted at once
    ASSERT_TRUE(pxHeart->IsEmptyLung());
    EXPECT_TRUE(xScore.IsEmptyLungOn(rxPlayer));
    EXPECT_FALSE(xScore.IsEmptyLungOn(rxAI));
    // A finished defuse changes it by the heart-rate tuning's defuse value.
    Tolva_Blueprint& rxTuning = tolva_testblueprints::Add(ZT_ClientEntity_Actor::kuPlayerBlueprintType, ZT_Actor_HeartRateHandler::kuTuning);
    tolva_testblueprints::Set(rxTuning, 0x6ECB89E9u, 12.0f);
    float const fBefore = pxHeart->GetHeartRate();
    ZT_ClientActor_DefuseNeighbours xDefuse(rxPlayer);
    xDefuse.ModifyHeartRate(rxPlayer.GetGuid());
    EXPECT_FLOAT_EQ(fBefore + 12.0f, pxHeart->GetHeartRate());
    xDefuse.ModifyHeartRate(rxAI.GetGuid()); // not its actor: nothing
    EXPECT_FLOAT_EQ(fBefore + 12.0f, pxHeart->GetHeartRate());
    rxPlayer.DisconnectPlayer();
    EXPECT_EQ(nullptr, rxPlayer.GetHeartRateHandler());
}

// Counts what the local player's pickup search asks of its world.
class PickupWorld final : public ZT_Actor_Pickups_Neighbours
{
public:
    Facts GetFacts() const override { return Facts(); }
    void QueryPickups(Tolva_Bounding_Box const&, PickupVisitor&) override { ++m_uSearches; }
    ZT_PickupCrate* FindCrate(unsigned int) override
    {
        ++m_uCrateLookups;
        return nullptr;
    }
    unsigned int m_uSearches = 0;
    unsigned int m_uCrateLookups = 0;
};

TEST_F(ZTClientActorSerial, TheLocalPlayersPickupSearchAndCrateUseRunInTheUpdate)
{
    PickupWorld xWorld;
    struct Installed
    {
        explicit Installed(PickupWorld* pxWorld) { ZT_ClientEntity_Actor::SetPickupNeighbours(pxWorld); }
        ~Installed() { ZT_ClientEntity_Actor::SetPickupNeighbours(nullptr); }
    } xInstalled(&xWorld);
    Actor& rxAI = Make(5001);
    rxAI.Update();
    EXPECT_EQ(nullptr, rxAI.GetPickups());
    Actor& rxPlayer = MakeLocal(5002);
    rxPlayer.Update();
    EXPECT_EQ(1u, xWorld.m_uSearches);
    EXPECT_EQ(0u, xWorld.m_uCrateLookups);
    ASSERT_NE(nullptr, rxPlayer.GetPickups());
    EXPECT_FLOAT_EQ(-0.25f, rxPlayer.GetPickups()->GetPickupDelayTimer());   // the frame's time
    Installed const xOwnNeighbours(nullptr);
    // The actor's own neighbours rewrite the can-pick-up bit.
    Actor& rxOwn = MakeLocal(5003);
    rxOwn.Update();
    EXPECT_NE(0u, rxOwn.GetStateFlags() & Actor::kuStateCanPickUp);
    rxOwn.SetStateFlags(Actor::kuStateCarryingBody);
    rxOwn.Update();
    EXPECT_EQ(0u, rxOwn.GetStateFlags() & Actor::kuStateCanPickUp);
    rxPlayer.GetPickups()->SetCrateGuid(400);
    rxPlayer.SetInteractState(9);
    rxPlayer.Update();
    EXPECT_EQ(1u, xWorld.m_uCrateLookups);
}

namespace
{
// A published item type of the kind with its maximum quantity.
Tolva_Blueprint& PublishedItemType(unsigned int uHash, ZT_EITEMMETATYPE eMetaType, int iMaximum)
{
    Tolva_Blueprint& rxType = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxType, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxType, ZT_ItemType::kuMetaTypeHash, static_cast<int>(eMetaType));
    tolva_testblueprints::Set(rxType, 0xBCE50C5Du, iMaximum);   // the maximum quantity
    return rxType;
}
} // namespace

TEST_F(ZTClientActorSerial, TheLocalPlayersPickupSystemFillsItsOwnInventory)
{
    constexpr unsigned int kuRounds = 0xC1000011u;
    PublishedItemType(kuRounds, ZT_ITEMMETATYPE_AMMO, 30);
    ZT_ItemTypeStore::InitialiseStatic();
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_Actor_Pickups* const pxPickups = rxPlayer.GetPickups();
    ASSERT_NE(nullptr, pxPickups);
    EXPECT_TRUE(pxPickups->GiveAmmoFromInfiniteCrate(kuRounds));
    EXPECT_EQ(30u, rxPlayer.GetInventory().GetItemQuantity(kuRounds));
    EXPECT_FALSE(pxPickups->GiveAmmoFromInfiniteCrate(kuRounds));   // full
    rxPlayer.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}
TEST_F(ZTClientActorSerial, AWeaponOnOfferStartsTheHUDsPickupComparison)
{
    // Every line of sight meets the weapon.
    struct SeeTheWeapon : ZT_Actor_MoveTestsHandler_Probes
    {
        Hit Sweep(Box const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, Filter const&) const override
        {
            Hit xHit;
            xHit.bHit = true;
            xHit.eKind = HIT_OTHER;
            xHit.uGuid = 5100;
            return xHit;
        }
    } const xProbes;
    struct Installed
    {
        explicit Installed(ZT_Actor_MoveTestsHandler_Probes const* pxProbes) { ZT_Actor_MoveTestsHandler_Probes::Install(pxProbes); }
        ~Installed() { ZT_Actor_MoveTestsHandler_Probes::Install(nullptr); }
    } const xInstalled(&xProbes);
    // A weapon of the rifle slot: only the weapon slots are compared.
    Tolva_Blueprint& rxRifle = PublishedItemType(0xC1000022u, ZT_ITEMMETATYPE_ACTIVE, 1);
    tolva_testblueprints::Set(rxRifle, 0xFB538350u, 0);   // the inventory slot
    ZT_ItemTypeStore::InitialiseStatic();
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_Actor_Pickups* const pxPickups = rxPlayer.GetPickups();
    ASSERT_NE(nullptr, pxPickups);
    ZT_PickupCandidate xWeapon;
    xWeapon.uGuid = 5100;
    xWeapon.uKind = ZT_PickupCandidate::kWeapon;
    xWeapon.uItemHash = 0xC1000022u;
    xWeapon.uItemCategory = 2;
    xWeapon.bHasActiveType = true;
    xWeapon.usFlags = ZT_PickupCandidate::kusFlagManual;
    EXPECT_FALSE(pxPickups->Pickup(xWeapon, false)); // no live HUD: nothing to compare on
    ZT_Actor_HUDHandler xHUD(rxPlayer);
    ZT_Actor_HUDGauges const& rxGauges = xHUD.GetParts().GetGauges();
    EXPECT_EQ(0u, rxGauges.GetPickupComparisonState());
    EXPECT_FALSE(pxPickups->Pickup(xWeapon, false));
    EXPECT_EQ(1u, rxGauges.GetPickupComparisonState());
    rxPlayer.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

namespace
{
// A message to a client actor as its server half sends it.
void Deliver(Actor& rxActor, unsigned short usID, std::vector<unsigned char> const& aucPayload)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.pData = const_cast<unsigned char*>(aucPayload.data());
    xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
    xMessage.uEntityGuid = xMessage.uTargetGuid = rxActor.GetGuid();
    bool bResult = false;
    rxActor.HandleActorMessage(&xMessage, bResult);
}

template <class T>
void PutAt(std::vector<unsigned char>& raucTo, unsigned int uOffset, T xValue)
{
    if (raucTo.size() < uOffset + sizeof(T))
        raucTo.resize(uOffset + sizeof(T));
    std::memcpy(raucTo.data() + uOffset, &xValue, sizeof(T));
}

std::vector<unsigned short> SentIDs()
{
    std::vector<unsigned short> aus;
    for (Sent const& rx : g_axSent)
        aus.push_back(rx.usMsgID);
    return aus;
}
} // namespace

// The local player's corpse search runs from its update over the bodies'
// own records: the items are asked for once, handed over as the progress
// (1 per second past the 0.2 s start delay) passes their reveal times, and
// letting go of the control cancels and tells the body.
TEST_F(ZTClientActorSerial, TheLocalPlayersCorpseSearchTakesABodysItems)
{
    constexpr unsigned int kuRounds = 0xC1000011u;
    PublishedItemType(kuRounds, ZT_ITEMMETATYPE_AMMO, 30);
    ZT_ItemTypeStore::InitialiseStatic();
    Actor& rxBody = Make(5100);
    EXPECT_EQ(nullptr, rxBody.GetCorpseSearch());
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_Actor_CorpseSearch* const pxSearch = rxPlayer.GetCorpseSearch();
    ASSERT_NE(nullptr, pxSearch);

    // The pickup search's offer starts it; the body's answer sets state 2.
    pxSearch->Start(5100);
    std::vector<unsigned char> aucStart;
    PutAt(aucStart, 0, 5002u);
    PutAt(aucStart, 8, 0.0f);
    PutAt(aucStart, 12, 0.0f);
    Deliver(rxBody, 0x80DA, aucStart);
    ASSERT_EQ(2u, rxPlayer.GetInteractState());
    rxPlayer.UpdateCorpseSearch(1.0f);
    rxPlayer.UpdateCorpseSearch(1.0f);
    ASSERT_EQ(std::vector<unsigned short>{0x812D}, SentIDs());   // asked for once
    unsigned int uSearcher = 0;
    std::memcpy(&uSearcher, g_axSent[0].aucData.data(), 4);
    EXPECT_EQ(5002u, uSearcher);

    // Two items: one at reveal time 0.4, one revealed past the threshold.
    std::vector<unsigned char> aucItems(1, 1);
    PutAt(aucItems, 1, 2u);
    PutAt(aucItems, 5, kuRounds);
    PutAt(aucItems, 9, 0.4f);
    PutAt(aucItems, 13, 12u);
    PutAt(aucItems, 17, kuRounds);
    PutAt(aucItems, 21, -1.0f);
    PutAt(aucItems, 25, 5u);
    PutAt(aucItems, 29, 999u);
    Deliver(rxBody, 0x812E, aucItems);
    g_axSent.clear();
    rxPlayer.UpdateCorpseSearch(1.0f);   // 0.25 s: past the delay, progress 0.25
    EXPECT_EQ(5u, rxPlayer.GetInventory().GetItemQuantity(kuRounds));
    rxPlayer.UpdateCorpseSearch(1.0f);   // progress 0.5
    EXPECT_EQ(17u, rxPlayer.GetInventory().GetItemQuantity(kuRounds));
    EXPECT_EQ((std::vector<unsigned short>{0x812F, 0x812F}), SentIDs());
    EXPECT_EQ(2u, rxPlayer.GetInteractState());

    // Let go: cancelled, the body told, the state over.
    g_axSent.clear();
    rxPlayer.UpdateCorpseSearch(0.0f);
    EXPECT_EQ(std::vector<unsigned short>{0x80CC}, SentIDs());
    EXPECT_EQ(0u, rxPlayer.GetInteractState());
    EXPECT_EQ(999u, rxPlayer.GetCorpseSearchTarget());
    EXPECT_EQ(999u, pxSearch->GetTarget());

    // From the update (no input handler: the control reads 0) the same.
    pxSearch->Start(5100);
    rxPlayer.SetInteractState(2);
    g_axSent.clear();
    rxPlayer.Update();
    EXPECT_EQ(0u, rxPlayer.GetInteractState());
    std::vector<unsigned short> const ausSent = SentIDs();
    EXPECT_EQ(1, std::count(ausSent.begin(), ausSent.end(), static_cast<unsigned short>(0x80CC)));

    // With its input handler the pickup search watches the search: a body
    // another player took ends it without a sound, the body told.
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    pxSearch->Start(5100);
    Deliver(rxBody, 0x80DA, aucStart);
    rxPlayer.UpdatePickups();
    EXPECT_EQ(2u, rxPlayer.GetInteractState());   // still free for this player
    rxBody.SetSearcher(7777);
    g_axSent.clear();
    rxPlayer.UpdatePickups();
    EXPECT_EQ(0u, rxPlayer.GetInteractState());
    EXPECT_EQ(std::vector<unsigned short>{0x80CC}, SentIDs());
    EXPECT_EQ(999u, rxPlayer.GetCorpseSearchTarget());
    EXPECT_EQ(999u, pxSearch->GetTarget());
    EXPECT_EQ(999u, rxBody.GetSearcherGuid());

    // A body gone mid-search holds the state only while the control is held.
    Make(5200);
    pxSearch->Start(5200);
    rxPlayer.SetInteractState(2);
    m_axActors.erase(std::find_if(m_axActors.begin(), m_axActors.end(), [](auto const& rxp) { return rxp->GetGuid() == 5200; }));
    rxPlayer.UpdateCorpseSearch(1.0f);
    EXPECT_EQ(2u, rxPlayer.GetInteractState());
    rxPlayer.UpdateCorpseSearch(0.0f);
    EXPECT_EQ(0u, rxPlayer.GetInteractState());
    xPlayer.SetInputHandler(nullptr);
    rxPlayer.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

// A forced collection (a trap set on a body whose items are not there yet)
// asks for them naming the collector; the answer hands the collector every
// item revealed at the threshold and tells the body it was emptied.
TEST_F(ZTClientActorSerial, AForcedCollectionIsFinishedByTheAnswerNamingTheCollector)
{
    constexpr unsigned int kuRounds = 0xC1000011u;
    PublishedItemType(kuRounds, ZT_ITEMMETATYPE_AMMO, 30);
    ZT_ItemTypeStore::InitialiseStatic();
    Actor& rxBody = Make(5100);
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_Actor_CorpseSearch* const pxSearch = rxPlayer.GetCorpseSearch();
    ASSERT_NE(nullptr, pxSearch);
    pxSearch->ForceCorpseCollection(rxBody.GetCorpseSearchRecord());
    ASSERT_EQ(std::vector<unsigned short>{0x812D}, SentIDs());
    unsigned int uForced = 0;
    std::memcpy(&uForced, g_axSent[0].aucData.data() + 4, 4);
    EXPECT_EQ(5002u, uForced);

    std::vector<unsigned char> aucItems(1, 1);
    PutAt(aucItems, 1, 1u);
    PutAt(aucItems, 5, kuRounds);
    PutAt(aucItems, 9, -1.0f);
    PutAt(aucItems, 13, 7u);
    PutAt(aucItems, 17, 5002u);
    g_axSent.clear();
    Deliver(rxBody, 0x812E, aucItems);
    EXPECT_EQ(7u, rxPlayer.GetInventory().GetItemQuantity(kuRounds));
    EXPECT_EQ((std::vector<unsigned short>{0x812F, 0x80CC}), SentIDs());
    ASSERT_EQ(2u, g_axSent.size());
    EXPECT_EQ(1, g_axSent[1].aucData[4]) << "emptied";
    rxPlayer.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

// The corpse search move's end reaches the searcher's own search (0x80CC
// to the body, which counts as searched) and, in network games, the body tells its server
// half from its own record.
TEST_F(ZTClientActorSerial, TheSearchMovesEndReachesTheSearchAndTheBody)
{
    Actor& rxBody = Make(5100);
    Actor& rxPlayer = MakeLocal(5002);
    ZT_Actor_CorpseSearch* const pxSearch = rxPlayer.GetCorpseSearch();
    ASSERT_NE(nullptr, pxSearch);
    pxSearch->Start(5100);
    ZT_Move_Neighbours xDefault;
    g_axSent.clear();
    xDefault.OnCorpseSearched(rxPlayer);
    ASSERT_EQ(std::vector<unsigned short>{0x80CC}, SentIDs());
    ASSERT_LE(5u, g_axSent[0].aucData.size());
    EXPECT_EQ(1u, g_axSent[0].aucData[4]);   // the body counts as searched
    EXPECT_EQ(999u, pxSearch->GetTarget());
    g_axSent.clear();
    xDefault.SendCorpseSearchedMsg(rxBody, rxPlayer);
    ASSERT_EQ(std::vector<unsigned short>{0x80CC}, SentIDs());
    ASSERT_EQ(16u, g_axSent[0].aucData.size());
    unsigned int uSearcher = 0;
    std::memcpy(&uSearcher, g_axSent[0].aucData.data(), 4);
    EXPECT_EQ(5002u, uSearcher);
}

// A booby trap held for its 10 s is set on the body (0x813A with the
// off-hand type) and the setting bit goes; let go once the move reached
// state 11 it is abandoned (type 0), before that it carries on.
TEST_F(ZTClientActorSerial, TheLocalPlayersBoobyTrapIsSetOrAbandoned)
{
    constexpr unsigned int kuTrap = 0xB0B0u;
    Actor& rxBody = Make(5100);
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_Actor_CorpseSearch* const pxSearch = rxPlayer.GetCorpseSearch();
    ASSERT_NE(nullptr, pxSearch);
    auto const start = [&]() {
        pxSearch->StartBoobyTrap(5100, kuTrap);
        rxPlayer.SetSettingBoobyTrap(true);
        g_axSent.clear();
    };
    auto const sentType = [&]() {
        unsigned int uType = 1;
        if (g_axSent.size() == 1 && g_axSent[0].usMsgID == 0x813A && g_axSent[0].aucData.size() >= 4)
            std::memcpy(&uType, g_axSent[0].aucData.data(), 4);
        return uType;
    };
    start();
    rxPlayer.UpdateCorpseBoobyTrap(0.0f);   // released before state 11: goes on
    EXPECT_TRUE(rxPlayer.IsSettingBoobyTrap());
    rxPlayer.SetInteractState(11);
    for (unsigned int u = 0; u < 39; ++u)   // frames of 0.25 s: 10 s in all, not past
        rxPlayer.UpdateCorpseBoobyTrap(1.0f);
    EXPECT_TRUE(rxPlayer.IsSettingBoobyTrap());
    rxPlayer.UpdateCorpseBoobyTrap(1.0f);
    EXPECT_FALSE(rxPlayer.IsSettingBoobyTrap());
    EXPECT_EQ(0u, rxPlayer.GetInteractState());
    ASSERT_FALSE(g_axSent.empty());
    EXPECT_EQ(0x813A, g_axSent[0].usMsgID);
    unsigned int uSetType = 0;
    std::memcpy(&uSetType, g_axSent[0].aucData.data(), 4);
    EXPECT_EQ(kuTrap, uSetType);

    start();
    rxPlayer.SetInteractState(11);
    rxPlayer.UpdateCorpseBoobyTrap(0.0f);
    EXPECT_EQ(0u, sentType());
    EXPECT_FALSE(rxPlayer.IsSettingBoobyTrap());
    EXPECT_EQ(0u, rxPlayer.GetInteractState());

    // The pickup search gives the trap up once another player searches the body.
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    start();
    rxPlayer.UpdatePickups();
    EXPECT_TRUE(rxPlayer.IsSettingBoobyTrap());
    rxBody.SetSearcher(7777);
    rxPlayer.UpdatePickups();
    EXPECT_EQ(0u, sentType());
    EXPECT_FALSE(rxPlayer.IsSettingBoobyTrap());
    EXPECT_FALSE(pxSearch->IsSettingBoobyTrap());
    xPlayer.SetInputHandler(nullptr);
    rxPlayer.GetInventory().Shutdown();
}

namespace
{
constexpr unsigned int kuFeedPage = 0x5F000001u, kuFeedName = 0x5F000002u;

// Every item type is named by one text of one page, so the feed takes a
// line for any item the store knows.
class NamedItems final : public ZT_HUD_PlayerFeedNeighbours
{
public:
    bool GetItemFacts(unsigned int uItemHash, ItemFacts& rxFacts) override
    {
        if (!ZT_ItemTypeStore::GetItemType(uItemHash))
            return false;
        rxFacts.uNamePage = kuFeedPage;
        rxFacts.uNameString = kuFeedName;
        return true;
    }
};

// Lines waiting in the player feed, from a fresh feed with one named page.
class FeedLines
{
public:
    FeedLines()
    {
        auto* const pxPage = new Tolva_HashedLocalisedText_Page(4, 64);
        wchar_t* const pwcText = pxPage->AllocateChars(5);
        std::wcscpy(pwcText, L"Item");
        pxPage->AddString(kuFeedName, pwcText);
        Tolva_HashedLocalisedText::StorePage(kuFeedPage, pxPage, true);
        ZT_HUD_PlayerFeedNeighbours::Set(&m_xNames);
        ZT_HUD_NotificationPolicy_PlayerFeed::Shutdown();
    }
    ~FeedLines()
    {
        ZT_HUD_NotificationPolicy_PlayerFeed::Shutdown();
        ZT_HUD_PlayerFeedNeighbours::Set(nullptr);
        Tolva_HashedLocalisedText::Shutdown();
    }
    static unsigned int Waiting() { return ZT_HUD_NotificationPolicy_PlayerFeed::GetNumWaiting(); }

private:
    NamedItems m_xNames;
};

void ItemType(unsigned int uHash, ZT_EITEMMETATYPE eMetaType, int iComponents, int iMaximum)
{
    tolva_testblueprints::Set(PublishedItemType(uHash, eMetaType, iMaximum), ZT_ItemType::kuComponentsHash, iComponents);
}
} // namespace

// What the local player gains from a crate and from a body's search is a
// line in the player feed.
TEST_F(ZTClientActorSerial, CrateAndBodyItemsReachThePlayerFeed)
{
    constexpr unsigned int kuRounds = 0xC1000011u;
    ItemType(kuRounds, ZT_ITEMMETATYPE_AMMO, 0, 30);
    ZT_ItemTypeStore::InitialiseStatic();
    FeedLines xFeed;
    Actor& rxBody = Make(5100);
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_Actor_Pickups* const pxPickups = rxPlayer.GetPickups();
    ASSERT_NE(nullptr, pxPickups);
    EXPECT_TRUE(pxPickups->GiveAmmoFromInfiniteCrate(kuRounds));
    EXPECT_EQ(1u, FeedLines::Waiting());
    EXPECT_FALSE(pxPickups->GiveAmmoFromInfiniteCrate(kuRounds));   // full: no line
    EXPECT_EQ(1u, FeedLines::Waiting());

    rxPlayer.GetInventory().TakeQuantity(kuRounds, 30);
    ZT_Actor_CorpseSearch* const pxSearch = rxPlayer.GetCorpseSearch();
    ASSERT_NE(nullptr, pxSearch);
    pxSearch->Start(5100);
    std::vector<unsigned char> aucStart;
    PutAt(aucStart, 0, 5002u);
    PutAt(aucStart, 8, 0.0f);
    PutAt(aucStart, 12, 0.0f);
    Deliver(rxBody, 0x80DA, aucStart);
    rxPlayer.UpdateCorpseSearch(1.0f);
    std::vector<unsigned char> aucItems(1, 1);   // one item at reveal time 0.1
    PutAt(aucItems, 1, 1u);
    PutAt(aucItems, 5, kuRounds);
    PutAt(aucItems, 9, 0.1f);
    PutAt(aucItems, 13, 12u);
    PutAt(aucItems, 17, 999u);
    Deliver(rxBody, 0x812E, aucItems);
    rxPlayer.UpdateCorpseSearch(1.0f);
    rxPlayer.UpdateCorpseSearch(1.0f);
    EXPECT_EQ(12u, rxPlayer.GetInventory().GetItemQuantity(kuRounds));
    EXPECT_EQ(2u, FeedLines::Waiting());
    pxSearch->CancelCorpseSearch();
    rxPlayer.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

// A defused trap's item goes to the defuser's inventory with its feed line
// (only a trap naming an active item type is taken), and a defused body's
// booby trap is gone.
TEST_F(ZTClientActorSerial, ADefusedTrapsItemIsGivenAndTheBodysTrapCleared)
{
    constexpr unsigned int kuMine = 0xC1000021u, kuRounds = 0xC1000022u;
    ItemType(kuMine, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCOMPONENT_THROWABLE, 3);
    ItemType(kuRounds, ZT_ITEMMETATYPE_AMMO, 0, 30);
    ZT_ItemTypeStore::InitialiseStatic();
    FeedLines xFeed;
    Actor& rxBody = Make(5100);
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_ClientActor_DefuseNeighbours xDefuse(rxPlayer);
    struct Case
    {
        unsigned int uItem;
        bool bActive;
    } const axCases[] = {{kuMine, true}, {kuRounds, false}, {0x0BADF00Du, false}};
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(rxCase.bActive, xDefuse.IsActiveItem(rxCase.uItem)) << std::hex << rxCase.uItem;
        EXPECT_EQ(rxCase.bActive, xDefuse.GiveTrapItem(5002, rxCase.uItem)) << std::hex << rxCase.uItem;
    }
    EXPECT_EQ(1u, rxPlayer.GetInventory().GetItemQuantity(kuMine));
    EXPECT_EQ(0u, rxPlayer.GetInventory().GetItemQuantity(kuRounds));
    EXPECT_FALSE(xDefuse.GiveTrapItem(5100, kuMine)) << "only the defuser's own inventory";
    xDefuse.OnItemGiven(5002, kuMine);
    EXPECT_EQ(1u, FeedLines::Waiting());
    xDefuse.OnItemGiven(5100, kuMine);
    EXPECT_EQ(1u, FeedLines::Waiting());

    std::vector<unsigned char> aucTrap;
    PutAt(aucTrap, 0, 1u);
    PutAt(aucTrap, 4, 6100u);
    Deliver(rxBody, 0x813A, aucTrap);
    ASSERT_EQ(6100u, rxBody.GetBoobyTrapGuid());
    xDefuse.ClearBodyBoobyTrap(5100);
    EXPECT_EQ(999u, rxBody.GetBoobyTrapGuid());
    xDefuse.ClearBodyBoobyTrap(5300);   // no such body: nothing
    rxPlayer.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}

// A body move concerns the carried body while the actor carries one, else
// the body its move tests found within reach (none yet: 999).
TEST_F(ZTClientActorSerial, TheBodyOfInterestIsTheCarriedOrTheAccessibleBody)
{
    ZT_Actor_MoveTestsHandler_Neighbours xDefaults;
    Actor& rxPlayer = MakeLocal(5002);
    ASSERT_NE(nullptr, rxPlayer.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    EXPECT_EQ(999u, xDefaults.GetBodyOfInterest(rxPlayer));
    rxPlayer.SetCarryingBodyGuid(5100);
    EXPECT_EQ(5100u, xDefaults.GetBodyOfInterest(rxPlayer));
    Actor& rxAI = Make(5001);   // no move tests, nothing carried
    EXPECT_EQ(999u, xDefaults.GetBodyOfInterest(rxAI));
    xDefaults.LowerAim(rxAI);   // no hands: nothing
}

// The radial menu cannot open over the actor's own states: down, reviving
// or falling; searching a body or carrying one; in a melee; its layer
// handler holding the object-interaction sequence, queued or playing; its
// defusing byte (the sequence flag).
TEST_F(ZTClientActorSerial, TheRadialMenuReadsTheActorsStates)
{
    using Facts = ZT_Actor_RadialMenu_Neighbours::CanOpenFacts;
    ZT_Actor_RadialMenu_Neighbours xDefaults;
    Tolva_Animation_Layer_Handler axLayers[3];
    std::vector<Actor*> apxLayered;
    auto const WithSequence = [&](unsigned int uLayer, unsigned int uSequence, uint16_t uState) {
        return [&, uLayer, uSequence, uState](Actor& rx) {
            rx.SetLayerHandler(&axLayers[uLayer]);
            apxLayered.push_back(&rx);
            Tolva_Animation_Layer_HandlerTestAccess::SetSequence(axLayers[uLayer], uSequence, uState);
        };
    };
    struct Case
    {
        char const* szWhat;
        std::function<void(Actor&)> fnSet;
        bool Facts::*pbFact;
    } const axCases[] = {
        {"dead", [](Actor& rx) { rx.InitialiseHealth(0.0f); }, &Facts::bDownOrMoving},
        {"incapacitated", [](Actor& rx) { rx.SetStance(Actor::kuStanceIncapacitated); }, &Facts::bDownOrMoving},
        {"reviving", [](Actor& rx) { rx.SetStateFlags(Actor::kuStateResuscitatingAlly); }, &Facts::bDownOrMoving},
        {"falling", [](Actor& rx) { rx.SetTraversalState(11); }, &Facts::bDownOrMoving},
        {"searching a body", [](Actor& rx) { rx.SetInteractState(2); }, &Facts::bInteracting},
        {"carrying a body", [](Actor& rx) { rx.SetStateFlags(Actor::kuStateCarryingBody); }, &Facts::bInteracting},
        {"melee asked for", [](Actor& rx) { rx.SetMeleeRequestPending(true); }, &Facts::bMelee},
        {"melee on a target", [](Actor& rx) { rx.SetMeleeTarget(5400); }, &Facts::bMelee},
        {"interaction sequence queued", WithSequence(0, Actor::kuSequenceCorpseSearch, 0xFFFF), &Facts::bPlayingBlockingSequence},
        {"interaction sequence playing", WithSequence(1, Actor::kuSequenceCorpseSearch, 2), &Facts::bPlayingBlockingSequence},
        {"defusing", [](Actor& rx) { rx.SetDefusing(true); }, &Facts::bSequenceFlags},
    };
    unsigned int uGuid = 5300;
    auto const Count = [](Facts const& rx) {
        return int(rx.bDownOrMoving) + int(rx.bInteracting) + int(rx.bMelee) + int(rx.bPlayingBlockingSequence) + int(rx.bSequenceFlags);
    };
    EXPECT_EQ(0, Count(xDefaults.GetCanOpenFacts(Make(uGuid++))));
    for (Case const& rxCase : axCases)
    {
        Actor& rxActor = Make(uGuid++);
        rxCase.fnSet(rxActor);
        Facts const xFacts = xDefaults.GetCanOpenFacts(rxActor);
        EXPECT_TRUE(xFacts.*rxCase.pbFact) << rxCase.szWhat;
        EXPECT_EQ(1, Count(xFacts)) << rxCase.szWhat;
    }
    Actor& rxOther = Make(uGuid++);
    rxOther.SetInteractState(10);   // a crate's search is no body's
    EXPECT_FALSE(xDefaults.GetCanOpenFacts(rxOther).bInteracting);
    WithSequence(2, 0xABCDu, 2)(rxOther);   // another sequence blocks nothing
    EXPECT_EQ(0, Count(xDefaults.GetCanOpenFacts(rxOther)));
    for (Actor* const pxActor : apxLayered)
        pxActor->SetLayerHandler(nullptr);
}

// The local player's searches and defuse run their timed actions on the live
// HUD handler's action indicator: each ends its own action, and the defuse
// starts only while the indicator is free.
TEST_F(ZTClientActorSerial, TheLocalPlayersSearchesAndDefuseUseTheLiveActionIndicator)
{
    Actor& rxBody = Make(5100);
    ASSERT_EQ(nullptr, ZT_Actor_HUDHandler::GetLive());
    EXPECT_FALSE(ZT_ClientActor_DefuseNeighbours(rxBody).HasActionIndicatorFree(5100)); // no HUD handler
    Actor& rxPlayer = MakeLocal(5002);
    if (!rxPlayer.GetInventory().Exists())
        rxPlayer.GetInventory().CreateNew(rxPlayer, true);
    ZT_Actor_CorpseSearch* const pxSearch = rxPlayer.GetCorpseSearch();
    ASSERT_NE(nullptr, pxSearch);
    ZT_ClientActor_DefuseNeighbours xDefuse(rxPlayer);
    tolva_testblueprints::Add(Tolva_GetHashID("HUD"), 0xFC6BDC99u); // the indicator's own blueprint
    ZT_Actor_HUDHandler* const pxHUD = ZT_Actor_HUDHandler::GetLive(); // the local player's own
    ASSERT_NE(nullptr, pxHUD);
    ZT_Actor_ActionIndicator const& rxIndicator = pxHUD->GetParts().GetActionIndicator();
    auto const indicate = [](unsigned int uType) {
        ZT_Actor_HUDEventDisplays::StartIndicatingAction(uType, &Tolva_Timers::GetLocalScaledTime, 0.0f, 5.0f, 0u);
    };
    struct Case
    {
        char const* szWhat;
        unsigned int uType;
        std::function<void()> fnEnd;
    } const axCases[] = {
        {"an abandoned booby trap", 14,
         [&] {
             pxSearch->StartBoobyTrap(5100, 0xB0B0u);
             rxPlayer.SetSettingBoobyTrap(true);
             rxPlayer.SetInteractState(11);
             rxPlayer.UpdateCorpseBoobyTrap(0.0f);
         }},
        {"a cancelled corpse search", 9, [&] { pxSearch->CancelCorpseSearch(); }},
        {"a defuse", ZT_Actor_DefuseSystem::kuIndicator, [&] { xDefuse.EndIndicator(ZT_Actor_DefuseSystem::kuIndicator); }},
    };
    for (Case const& rxCase : axCases)
    {
        pxSearch->Start(5100);
        indicate(rxCase.uType);
        ASSERT_TRUE(rxIndicator.IsRunning()) << rxCase.szWhat;
        EXPECT_FALSE(xDefuse.HasActionIndicatorFree(5002)) << rxCase.szWhat;
        rxCase.fnEnd();
        EXPECT_FALSE(rxIndicator.IsRunning()) << rxCase.szWhat;
        EXPECT_TRUE(xDefuse.HasActionIndicatorFree(5002)) << rxCase.szWhat;
    }
    // Another action's end leaves the indicator running.
    indicate(9);
    xDefuse.EndIndicator(ZT_Actor_DefuseSystem::kuIndicator);
    EXPECT_TRUE(rxIndicator.IsRunning());
    ZT_Actor_HUDEventDisplays::EndIndicatingMove(9, true);
    // The defuse's indicator follows the defuse progress from 0 to 1.
    xDefuse.StartIndicator(ZT_Actor_DefuseSystem::kuIndicator, ZT_Actor_DefuseSystem::kuIndicatorName);
    ASSERT_TRUE(rxIndicator.IsRunning());
    EXPECT_EQ(rxIndicator.GetActionType(), ZT_Actor_DefuseSystem::kuIndicator);
    EXPECT_FLOAT_EQ(rxIndicator.GetStartValue(), 0.0f);
    EXPECT_FLOAT_EQ(rxIndicator.GetEndValue(), 1.0f);
    EXPECT_FLOAT_EQ(rxIndicator.GetIndicatorValue(), ZT_Actor_DefuseSystem::GetDefuseValue());
    xDefuse.EndIndicator(ZT_Actor_DefuseSystem::kuIndicator);
    // An indicated move's action runs from now for its duration on the
    // local scaled clock.
    ZT_Move_Neighbours::Get().StartIndicatedAction(rxPlayer, 16, 3.0f, 0u);
    ASSERT_TRUE(rxIndicator.IsRunning());
    EXPECT_EQ(rxIndicator.GetActionType(), 16u);
    EXPECT_FLOAT_EQ(rxIndicator.GetStartValue(), 10.0f);
    EXPECT_FLOAT_EQ(rxIndicator.GetEndValue(), 13.0f);
    ZT_Move_Neighbours::Get().EndIndicatedAction(rxPlayer, 16);
    EXPECT_FALSE(rxIndicator.IsRunning());
    rxPlayer.GetInventory().Shutdown();
}

// The threaded update runs the local player's HUD handler's threaded update
// once a frame, at the driver's step; actors without a HUD handler run none.
TEST_F(ZTClientActorSerial, TheThreadedUpdateRunsTheLocalPlayersHUDOnce)
{
    struct ThreadedSteps : ZT_Actor_HUDHandler_Neighbours
    {
        ThreadedSteps() { Set(this); }
        ~ThreadedSteps() override { Set(nullptr); }
        void RunStep(ZT_Actor_HUDHandler&, Step eStep) override { uRuns += eStep == Step::ObjectiveTrackerThreaded; }
        unsigned int uRuns = 0;
    } xSteps;
    struct Case
    {
        char const* szWhat;
        bool bLocal;
        unsigned int uRuns;
    } const axCases[] = {{"an AI", false, 0}, {"the local player", true, 1}};
    unsigned int uGuid = 5200;
    for (Case const& rxCase : axCases)
    {
        Actor& rxActor = rxCase.bLocal ? MakeLocal(uGuid++) : Make(uGuid++);
        xSteps.uRuns = 0;
        rxActor.ThreadedUpdate();
        EXPECT_EQ(xSteps.uRuns, rxCase.uRuns) << rxCase.szWhat;
    }
}

// The local player owns a defuse system (no one else does); with no trap in
// the world an offer starts nothing and the update leaves it idle.
TEST_F(ZTClientActorSerial, OnlyTheLocalPlayerHasADefuseSystem)
{
    Actor& rxAI = Make(5001);
    Actor& rxPlayer = MakeLocal(5002);
    EXPECT_EQ(nullptr, rxAI.GetDefuseSystem());
    ZT_Actor_DefuseSystem* const pxDefuse = rxPlayer.GetDefuseSystem();
    ASSERT_NE(nullptr, pxDefuse);
    pxDefuse->HandleNearTrap(7000, 999, false);
    rxPlayer.Update();
    EXPECT_EQ(999u, pxDefuse->GetTrapGuid());
    EXPECT_FALSE(ZT_Actor_DefuseSystem::IsDefusing());
    EXPECT_FALSE(rxPlayer.GetPropertyMembers().bDefuseCompletion);
}

// A local player who joined without an actor and spectates a player actor
// gives that actor a HUD handler (made one frame, updated the next); an AI,
// a local player with an actor, a camera on its own actor or a mode without
// spectating on join leave it without one.
TEST_F(ZTClientActorSerial, ASpectatingJoinerWatchesThePlayerThroughItsHUD)
{
    ZT_Player xPlayer(1);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    ZT_Camera_Handler xCamera;
    xPlayer.SetCameraHandler(&xCamera);
    unsigned int const uSavedMode = ZT_Settings::GetGameMode();
    struct Case
    {
        char const* szWhat;
        bool bPlayer;
        bool bJoinerHasActor;
        bool bSpectating;
        unsigned int uMode;
        bool bHUD;
    } const axCases[] = {
        {"a spectating joiner", true, false, true, GAMEMODE_TEAM_DEATHMATCH, true},
        {"an AI", false, false, true, GAMEMODE_TEAM_DEATHMATCH, false},
        {"a joiner with an actor", true, true, true, GAMEMODE_TEAM_DEATHMATCH, false},
        {"not spectating", true, false, false, GAMEMODE_TEAM_DEATHMATCH, false},
        {"no spectating on join", true, false, true, GAMEMODE_CAMPAIGN, false},
    };
    unsigned int uGuid = 5300;
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        Actor& rxActor = Make(uGuid++);
        if (rxCase.bPlayer)
            rxActor.MakePlayer(1100);
        xPlayer.SetActor(rxCase.bJoinerHasActor ? 6000u : ZT_Camera_Handler::kuNoGuid, nullptr);
        xCamera.SetOwnerGuid(ZT_Camera_Handler::kuNoGuid);
        if (rxCase.bSpectating)
            xCamera.AttachToEntity(rxActor.GetGuid());
        ASSERT_EQ(xCamera.IsSpectating(), rxCase.bSpectating) << rxCase.szWhat;
        m_xRecorder.ZT_ClientActor_FrameNeighbours::RunStep(rxActor, Step::SpectateOnJoinHUD);
        ZT_ClientActor_Handler* const pxHUD = rxActor.GetHandler(ZT_ClientActor_HandlerKind::HUD);
        EXPECT_EQ(pxHUD != nullptr, rxCase.bHUD) << rxCase.szWhat;
        m_xRecorder.ZT_ClientActor_FrameNeighbours::RunStep(rxActor, Step::SpectateOnJoinHUD);
        EXPECT_EQ(rxActor.GetHandler(ZT_ClientActor_HandlerKind::HUD), pxHUD) << rxCase.szWhat;
    }
    ZT_Settings::SetGameMode(uSavedMode);
    xPlayer.SetCameraHandler(nullptr);
}
// The affector step registers an animated actor's bounding sphere with the
// foliage; an actor without an animation registers nothing.
TEST(ZTClientActorSerialSteps, TheAnimatedBodyPushesTheFoliage)
{
    typedef ZT_ClientActor_FrameNeighbours::Step Step;
    // Affectors an earlier test registered would count here.
    Tolva_Instance_System::Test_Reset();
    Tolva_Instance_System::Initialise();
    ZT_ClientEntity_Actor xBare(ZT_ClientEntity_Actor::kusClassID, 5901);
    ZT_ClientEntity_Actor xAnimated(ZT_ClientEntity_Actor::kusClassID, 5902);
    xAnimated.GetRenderInstance().SetAnimationPointer(new Tolva_Animation());   // the render instance owns it
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    rxFrame.RunStep(xBare, Step::Affector);
    Tolva_Instance_System::Update();
    Tolva_Instance_System::FinishedRendering();
    EXPECT_EQ(0u, Tolva_Instance_System::GetNumActiveAffectors());
    rxFrame.RunStep(xAnimated, Step::Affector);
    rxFrame.RunStep(xBare, Step::Affector);
    Tolva_Instance_System::Update();
    Tolva_Instance_System::FinishedRendering();
    ASSERT_EQ(1u, Tolva_Instance_System::GetNumActiveAffectors());
    Tolva_Vector_3 const& rxCentre = xAnimated.GetAnimation()->GetBoundsData().GetCentre();
    EXPECT_FLOAT_EQ(rxCentre.x, Tolva_Instance_System::GetActiveAffector(0).x);
    EXPECT_FLOAT_EQ(rxCentre.z, Tolva_Instance_System::GetActiveAffector(0).z);
    Tolva_Instance_System::Shutdown();
}

} // namespace zt_cliententity_actor_serial_test
