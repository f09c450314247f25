#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_AIHookNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_TestNumberedEvents.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_serverentity_actor_aihooks_test
{
using Actor = ZT_ServerEntity_Actor;

// Notes the sounds and wildlife stimuli the AI system is handed.
class SoundRecorder final : public Kovo_Project_Neighbours
{
public:
    struct Sound
    {
        unsigned int uType;
        unsigned int uGuid;
        float fRadius;
    };
    struct Stimulus
    {
        unsigned int uType;
        bool bFromAI;
    };
    void RegisterSound(unsigned int uType, Tolva_Vector_3 const&, unsigned int uGuid, float fRadius, float) override
    {
        m_axSounds.push_back({uType, uGuid, fRadius});
    }
    void RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const&, bool bFromAI, float) override
    {
        m_axStimuli.push_back({uType, bFromAI});
    }
    float GetIgnoreNudgeTime() override { return m_fNudge; }
    std::vector<Sound> m_axSounds;
    std::vector<Stimulus> m_axStimuli;
    float m_fNudge = 0.0f;
};

// The client's layers as the tests set them.
class LayerRecorder final : public ZT_ServerActor_AIHookNeighbours
{
public:
    bool IsDressingBlocked(ZT_ClientEntity_Actor const&) override { return m_bBlocked; }
    bool IsSequenceActive(ZT_ClientEntity_Actor const&, unsigned int uHash, bool& rbChanged) override
    {
        rbChanged = m_bDataChanged;
        return uHash == Actor::kuDressingSequence && m_bDressingActive;
    }
    bool IsSequenceRunningOrWaiting(ZT_ClientEntity_Actor const&, unsigned int uHash) override
    {
        return uHash == Actor::kuAimMoveSequence && m_bAimMoveRunning;
    }
    bool m_bBlocked = false;
    bool m_bDressingActive = false;
    bool m_bDataChanged = false;
    bool m_bAimMoveRunning = false;
};

// An actor whose designer events are noted by the event number.
class EventActor final : public Actor
{
public:
    explicit EventActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), Actor(kusClassID, uGuid)
    {
        Tolva_TestNumberedEvents::Set(*this, {10035, 10036, 10037, 10038, 10039, 10040, 10041, 10052, 10053, 10063, 10064,
                                              10100, 10101});
    }
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    std::vector<int> m_aiEvents;
};

class ZT_ServerEntity_ActorAIHooksTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        Kovo_Project_Neighbours::Install(&m_xSounds);
        ZT_ServerActor_AIHookNeighbours::Install(&m_xLayers);
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        Tolva_TimersTestAccess::SetGameTime(0.05f);
        Tolva_TimersTestAccess::SetFrameTime(0.05f);
        Actor::ResetBVH();
        m_uFootstepsBefore = Actor::GetNumFootsteps();
    }
    void TearDown() override
    {
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        for (auto& rpxServer : m_axServers)
            rpxServer->ShutdownAndDestroyBrain();
        m_axServers.clear();
        m_axClients.clear();
        Actor::ResetBVH();
        Kovo_Project_Neighbours::Install(nullptr);
        ZT_ServerActor_AIHookNeighbours::Install(nullptr);
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    Actor& MakeServer(unsigned int uGuid, Tolva_Vector_3 const& rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f))
    {
        m_axServers.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axServers.back()->TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        return *m_axServers.back();
    }
    Actor& MakePlayer(unsigned int uGuid)
    {
        Actor& rxPlayer = MakeServer(uGuid);
        rxPlayer.MakePlayer(1000);
        return rxPlayer;
    }
    ZT_ClientEntity_Actor& MakeClient(unsigned int uGuid)
    {
        m_axClients.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        m_axClients.back()->InitialiseHealth(100.0f);
        return *m_axClients.back();
    }
    // One frame of the footsteps' path: the frame number and local time advance.
    void Frame(Actor& rxActor)
    {
        ++m_uFrame;
        m_fTime += Tolva_Timers::GetGameTime();
        Tolva_TimersTestAccess::SetFrameNumber(m_uFrame);
        Tolva_TimersTestAccess::SetLocalScaledTime(m_fTime);
        rxActor.UpdateMovementSoundsForAI();
    }
    // The frames at which sounds were registered, over that many frames.
    std::vector<unsigned int> SoundFrames(Actor& rxActor, unsigned int uFrames)
    {
        std::vector<unsigned int> auFrames;
        for (unsigned int u = 1; u <= uFrames; ++u)
        {
            size_t const uBefore = m_xSounds.m_axSounds.size();
            Frame(rxActor);
            if (m_xSounds.m_axSounds.size() > uBefore)
                auFrames.push_back(u);
        }
        return auFrames;
    }

    SoundRecorder m_xSounds;
    LayerRecorder m_xLayers;
    std::vector<std::unique_ptr<Actor>> m_axServers;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_axClients;
    bool m_bOldServer = false;
    uint32_t m_uFrame = 100;
    unsigned int m_uFootstepsBefore = 0;
    float m_fTime = 10.0f;
};

// A sprinter out of every AI's range: the first footstep within 0.5 s of
// setting off (the 5 s timer is cut to 0.5), then one every 0.1 s; half a
// second standing still sets the timer back to 5 s.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, SprinterFootstepsFollowTheTimer)
{
    // Frames of 1/16 s keep the timer's sums exact.
    Tolva_TimersTestAccess::SetGameTime(0.0625f);
    Actor& rxPlayer = MakePlayer(5001);
    rxPlayer.SetMovementSpeed(ZT_MOVEMENTSPEED_IDLE);
    Frame(rxPlayer);
    EXPECT_FLOAT_EQ(5.0f, rxPlayer.GetMovementSoundTimer()) << "out of range and quiet";
    EXPECT_FLOAT_EQ(m_fTime, rxPlayer.GetLastIdleTime());

    rxPlayer.SetMovementSpeed(ZT_MOVEMENTSPEED_SPRINT);
    rxPlayer.SetLinVelocity(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    std::vector<unsigned int> const auFrames = SoundFrames(rxPlayer, 8 + 32);
    ASSERT_FALSE(auFrames.empty());
    EXPECT_LE(auFrames[0], 8u) << "the first within 0.5 s";
    size_t const uLater = std::count_if(auFrames.begin(), auFrames.end(), [](unsigned int u) { return u > 8; });
    EXPECT_GE(uLater, 19u) << "then one each 0.1 s";
    EXPECT_LE(uLater, 21u);
    for (size_t u = 1; u < auFrames.size(); ++u)
        EXPECT_LE(auFrames[u] - auFrames[u - 1], 2u);
    for (SoundRecorder::Sound const& rxSound : m_xSounds.m_axSounds)
    {
        EXPECT_EQ(Actor::kuSoundSprint, rxSound.uType);
        EXPECT_EQ(5001u, rxSound.uGuid);
        EXPECT_FLOAT_EQ(0.0f, rxSound.fRadius);
    }
    EXPECT_FLOAT_EQ(0.5f, rxPlayer.GetMovementQuietTimer());

    // Moving no faster than 1 unit/s counts as quiet: 0.5 s of it, then 5 s.
    rxPlayer.SetLinVelocity(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    size_t const uSounds = m_xSounds.m_axSounds.size();
    for (unsigned int u = 0; u < 7; ++u)
        Frame(rxPlayer);
    EXPECT_LT(rxPlayer.GetMovementSoundTimer(), 5.0f);
    Frame(rxPlayer);
    EXPECT_FLOAT_EQ(5.0f, rxPlayer.GetMovementSoundTimer());
    EXPECT_EQ(uSounds, m_xSounds.m_axSounds.size()) << "no sound while quiet";
    EXPECT_EQ(uSounds, Actor::GetNumFootsteps() - m_uFootstepsBefore);
}

// Setting off within the nudge time of standing still makes no footstep on
// the timer; once the nudge time has passed the steps are heard.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, NudgeOutOfStandingIsSilent)
{
    m_xSounds.m_fNudge = 2.0f;
    Actor& rxPlayer = MakePlayer(5001);
    Frame(rxPlayer);   // standing: the idle time is noted
    rxPlayer.SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    rxPlayer.SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 2.0f));
    EXPECT_TRUE(SoundFrames(rxPlayer, 30).empty()) << "1.5 s: within the nudge time";
    EXPECT_FALSE(SoundFrames(rxPlayer, 20).empty()) << "past it";
    // A forced sound is heard within the nudge time all the same.
    rxPlayer.SetMovementSpeed(ZT_MOVEMENTSPEED_IDLE);
    Frame(rxPlayer);
    rxPlayer.SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    m_xSounds.m_axSounds.clear();
    rxPlayer.RegisterMovementSoundsForAI(true);
    EXPECT_EQ(1u, m_xSounds.m_axSounds.size());
}

// The footsteps' table: the kind by speed, stance and a carried body, when
// it is due, and the wildlife stimulus that comes first.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, MovementSoundTable)
{
    struct Case
    {
        int iSpeed;
        int iStance;
        bool bCarrying;
        bool bForce;
        unsigned int uSound;      // 0: none
        unsigned int uWildlife;   // 0: none
    };
    constexpr int C = ZT_ACTORSTANCE_CROUCHING, P = ZT_ACTORSTANCE_PRONE, S = ZT_ACTORSTANCE_STANDING;
    Case const axCases[] = {
        {ZT_MOVEMENTSPEED_IDLE, C, false, true, 1, 0},
        {ZT_MOVEMENTSPEED_IDLE, C, false, false, 0, 0},
        {ZT_MOVEMENTSPEED_IDLE, S, false, true, 0, 0},
        {ZT_MOVEMENTSPEED_WALK, S, false, false, 0, 0x1001C},
        {ZT_MOVEMENTSPEED_WALK, S, false, true, 1, 0x1001C},
        {ZT_MOVEMENTSPEED_RUN, P, false, false, 0, 0x1001C},
        {ZT_MOVEMENTSPEED_RUN, P, false, true, 1, 0x1001C},
        {ZT_MOVEMENTSPEED_RUN, C, true, false, 0, 0},
        {ZT_MOVEMENTSPEED_RUN, C, true, true, 0x10016, 0},
        {ZT_MOVEMENTSPEED_RUN, S, false, false, 1, 0},
        {ZT_MOVEMENTSPEED_RUN, S, true, false, 0x10016, 0},
        {ZT_MOVEMENTSPEED_SPRINT, C, true, false, 0x10015, 0},
        {ZT_MOVEMENTSPEED_SPRINT, S, false, false, 0x10000, 0},
        {ZT_MOVEMENTSPEED_SPRINT, S, true, false, 0x10014, 0},
    };
    Actor& rxPlayer = MakePlayer(5001);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << rxCase.iSpeed << " stance " << rxCase.iStance << " carrying "
                                        << rxCase.bCarrying << " force " << rxCase.bForce);
        m_xSounds.m_axSounds.clear();
        m_xSounds.m_axStimuli.clear();
        rxPlayer.SetStance(rxCase.iStance, false, true);
        rxPlayer.SetMovementSpeed(rxCase.iSpeed);
        rxPlayer.SetCarriedBodyGuid(rxCase.bCarrying ? 6000u : Actor::kuNoGuid);
        rxPlayer.RegisterMovementSoundsForAI(rxCase.bForce);
        ASSERT_EQ(rxCase.uSound ? 1u : 0u, m_xSounds.m_axSounds.size());
        if (rxCase.uSound)
        {
            EXPECT_EQ(rxCase.uSound, m_xSounds.m_axSounds[0].uType);
        }
        ASSERT_EQ(rxCase.uWildlife ? 1u : 0u, m_xSounds.m_axStimuli.size());
        if (rxCase.uWildlife)
        {
            EXPECT_EQ(rxCase.uWildlife, m_xSounds.m_axStimuli[0].uType);
            EXPECT_FALSE(m_xSounds.m_axStimuli[0].bFromAI);
        }
    }

    // An AI registers no sound, only its own stimulus (after the walker's).
    Actor& rxAI = MakeServer(5002);
    rxAI.SetMovementSpeed(ZT_MOVEMENTSPEED_WALK);
    m_xSounds.m_axSounds.clear();
    m_xSounds.m_axStimuli.clear();
    rxAI.RegisterMovementSoundsForAI(true);
    EXPECT_TRUE(m_xSounds.m_axSounds.empty());
    ASSERT_EQ(2u, m_xSounds.m_axStimuli.size());
    EXPECT_EQ(0x1001Cu, m_xSounds.m_axStimuli[0].uType);
    EXPECT_EQ(0x10000u, m_xSounds.m_axStimuli[1].uType);
    EXPECT_TRUE(m_xSounds.m_axStimuli[1].bFromAI);
}

// An AI within 1.5 units that cannot be asked what it sees (no actor brain
// of its own) does not force a sound: the player stays out of range.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, AIWithoutKnowledgeDoesNotHear)
{
    Actor& rxPlayer = MakePlayer(5001);
    MakeServer(5002, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    rxPlayer.SetMovementSpeed(ZT_MOVEMENTSPEED_WALK);
    Frame(rxPlayer);
    EXPECT_TRUE(m_xSounds.m_axSounds.empty());
    EXPECT_FLOAT_EQ(5.0f, rxPlayer.GetMovementSoundTimer());
}

// Asking for the dressing already playing does not restart it unless forced;
// each start goes to the layers as message 230, and a request dropped
// unsent frees its data (the sanitizer build sees a leak).
TEST_F(ZT_ServerEntity_ActorAIHooksTest, DressingPlaysOnceUnlessForced)
{
    Actor& rxAI = MakeServer(5001);
    ZT_ClientEntity_Actor& rxClient = MakeClient(5001);
    unsigned int const uQueued = Kovo_Brain_StorageSystem::GetNumQueuedMessages();
    EXPECT_TRUE(rxAI.PlayAIBehaviourDressingAnimation(5, 0.5f, false));
    EXPECT_EQ(5, rxAI.GetBehaviourDressingAnimation());
    EXPECT_FLOAT_EQ(0.5f, rxAI.GetDressingParameter());
    EXPECT_EQ(uQueued + 1, Kovo_Brain_StorageSystem::GetNumQueuedMessages());

    m_xLayers.m_bDressingActive = true;
    EXPECT_FALSE(rxAI.PlayAIBehaviourDressingAnimation(5, 0.7f, false)) << "already playing";
    EXPECT_FLOAT_EQ(0.5f, rxAI.GetDressingParameter());
    EXPECT_TRUE(rxAI.PlayAIBehaviourDressingAnimation(5, 0.7f, true)) << "forced";
    EXPECT_TRUE(rxAI.PlayAIBehaviourDressingAnimation(6, 0.7f, false)) << "another animation";
    m_xLayers.m_bDataChanged = true;
    EXPECT_TRUE(rxAI.PlayAIBehaviourDressingAnimation(6, 0.7f, false)) << "the layer's data changed since";
    EXPECT_EQ(uQueued + 4, Kovo_Brain_StorageSystem::GetNumQueuedMessages());

    // Refusals: blocked, carried, incapacitated.
    m_xLayers.m_bBlocked = true;
    EXPECT_FALSE(rxAI.PlayAIBehaviourDressingAnimation(7, 0.0f, true));
    m_xLayers.m_bBlocked = false;
    rxClient.SetCarrier(6000, ZT_CARRYSTATE_CARRIED);
    EXPECT_FALSE(rxAI.PlayAIBehaviourDressingAnimation(7, 0.0f, true));
    rxClient.SetCarrier(Actor::kuNoGuid, ZT_CARRYSTATE_NONE);
    rxAI.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
    EXPECT_FALSE(rxAI.PlayAIBehaviourDressingAnimation(7, 0.0f, true));
    EXPECT_EQ(uQueued + 4, Kovo_Brain_StorageSystem::GetNumQueuedMessages());

    rxAI.CancelAIBehaviourDressingAnimation(false);
    EXPECT_EQ(0, rxAI.GetBehaviourDressingAnimation());
    Kovo_Brain_StorageSystem::SendQueuedMessages();
    EXPECT_EQ(0u, Kovo_Brain_StorageSystem::GetNumQueuedMessages());
}

// An aim move takes its type; unforced, it is refused while the layers run
// the aim-move sequence.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, AimMoveWaitsForTheRunningOne)
{
    Actor& rxAI = MakeServer(5001);
    MakeClient(5001);
    unsigned int const uQueued = Kovo_Brain_StorageSystem::GetNumQueuedMessages();
    EXPECT_TRUE(rxAI.PlayAimMove(3, false));
    EXPECT_EQ(3u, rxAI.GetAimMoveType());
    m_xLayers.m_bAimMoveRunning = true;
    EXPECT_FALSE(rxAI.PlayAimMove(2, false));
    EXPECT_EQ(2u, rxAI.GetAimMoveType()) << "the type is taken before the refusal";
    rxAI.SetAimMoveCoverInterpolation(2, 0.5f);
    EXPECT_TRUE(rxAI.PlayAimMove(4, true));
    EXPECT_EQ(uQueued + 2, Kovo_Brain_StorageSystem::GetNumQueuedMessages());
    rxAI.CancelAimMove();
    EXPECT_EQ(0u, rxAI.GetAimMoveType());
    rxAI.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
    EXPECT_FALSE(rxAI.PlayAimMove(4, true));
}

// By default the sequences are the client's own layers': a sequence counts
// while the layer handler plays it or waits for it, and its data has changed
// while the started manager carries the mark the layer save data clears.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, TheDefaultsReadTheClientsLayers)
{
    constexpr uint16_t kuWaiting = 0xFFFF;
    struct Case
    {
        char const* szName;
        unsigned int uPlaying;   // 0: the layers play no sequence
        uint16_t uState;
        bool bManager, bStarted, bMarked;
        bool bActive, bChanged;
    } const axCases[] = {
        {"no sequence", 0u, 0, false, false, false, false, false},
        {"another sequence", Actor::kuAimMoveSequence, 2, true, true, true, false, false},
        {"playing, no manager", Actor::kuDressingSequence, 2, false, false, false, true, false},
        {"waiting, unmarked", Actor::kuDressingSequence, kuWaiting, true, true, false, true, false},
        {"playing, marked", Actor::kuDressingSequence, 0, true, true, true, true, true},
        {"marked, manager not started", Actor::kuDressingSequence, 1, true, false, true, true, false},
    };
    ZT_ServerActor_AIHookNeighbours::Install(nullptr);
    ZT_ServerActor_AIHookNeighbours& rxHooks = ZT_ServerActor_AIHookNeighbours::Get();
    ZT_ClientActor_PresentationNeighbours xPresentation;
    ZT_ClientEntity_Actor& rxClient = MakeClient(5001);
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation_Layer_Handler xLayers;
        if (rxCase.uPlaying)
            Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, rxCase.uPlaying, rxCase.uState);
        if (rxCase.bManager)
        {
            auto* const pxManager = new ZT_Animation_Layer_SequenceManager(nullptr);
            xLayers.SetSequenceManager(pxManager);
            pxManager->SetStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_STARTED, rxCase.bStarted);
            if (rxCase.bMarked)
                pxManager->SetDataChanged();
            else
                pxManager->ClearDataChanged();
        }
        rxClient.SetLayerHandler(&xLayers);
        bool bChanged = !rxCase.bChanged;
        EXPECT_EQ(rxCase.bActive, rxHooks.IsSequenceActive(rxClient, Actor::kuDressingSequence, bChanged)) << rxCase.szName;
        if (rxCase.bActive)
            EXPECT_EQ(rxCase.bChanged, bChanged) << rxCase.szName;
        EXPECT_EQ(rxCase.bActive, rxHooks.IsSequenceRunningOrWaiting(rxClient, Actor::kuDressingSequence)) << rxCase.szName;
        EXPECT_EQ(rxCase.bActive, xPresentation.IsSequenceActive(rxClient, Actor::kuDressingSequence)) << rxCase.szName;
        rxClient.SetLayerHandler(nullptr);
    }
    ZT_ServerActor_AIHookNeighbours::Install(&m_xLayers);
}

// The same dressing is not asked for again while the client's layers play
// it unchanged.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, TheSameDressingWaitsWhileTheLayersPlayIt)
{
    ZT_ServerActor_AIHookNeighbours::Install(nullptr);
    Actor& rxAI = MakeServer(5001);
    ZT_ClientEntity_Actor& rxClient = MakeClient(5001);
    Tolva_Animation_Layer_Handler xLayers;
    auto* const pxManager = new ZT_Animation_Layer_SequenceManager(nullptr);
    xLayers.SetSequenceManager(pxManager);
    pxManager->SetStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_STARTED, true);
    rxClient.SetLayerHandler(&xLayers);
    unsigned int const uQueued = Kovo_Brain_StorageSystem::GetNumQueuedMessages();
    EXPECT_TRUE(rxAI.PlayAIBehaviourDressingAnimation(5, 0.5f, false)) << "the layers play nothing yet";
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, Actor::kuDressingSequence, 0);
    pxManager->SetDataChanged();
    EXPECT_TRUE(rxAI.PlayAIBehaviourDressingAnimation(5, 0.5f, false)) << "playing, but its data changed since";
    pxManager->ClearDataChanged();
    EXPECT_FALSE(rxAI.PlayAIBehaviourDressingAnimation(5, 0.5f, false)) << "playing unchanged";
    EXPECT_TRUE(rxAI.PlayAIBehaviourDressingAnimation(6, 0.5f, false)) << "another animation";
    EXPECT_EQ(uQueued + 3, Kovo_Brain_StorageSystem::GetNumQueuedMessages());
    rxClient.SetLayerHandler(nullptr);
    ZT_ServerActor_AIHookNeighbours::Install(&m_xLayers);
}

// The perception hooks' events: most for AI only, three for anyone.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, PerceptionEvents)
{
    struct Case
    {
        void (*pfnHook)(Actor&);
        int iEvent;
        bool bPlayersToo;
    };
    Case const axCases[] = {
        {[](Actor& a) { a.OnHasFoundDeadBody(); }, 10035, false},
        {[](Actor& a) { a.OnSuspicious(); }, 10036, false},
        {[](Actor& a) { a.OnSuspiciousFinished(); }, 10037, false},
        {[](Actor& a) { a.OnAcquired(); }, 10038, false},
        {[](Actor& a) { a.OnSoundHeard(); }, 10039, false},
        {[](Actor& a) { a.OnStartRousing(); }, 10040, false},
        {[](Actor& a) { a.OnMyDeadBodyFound(); }, 10052, false},
        {[](Actor& a) { a.OnSpooked(); }, 10053, false},
        {[](Actor& a) { a.OnRelocationDuringCombatBySniper(); }, 10063, false},
        {[](Actor& a) { a.OnShotFiredAtPlayerBySniper(); }, 10064, true},
        {[](Actor& a) { a.OnWeaponFired(); }, 10100, true},
        {[](Actor& a) { a.OnArtilleryFired(); }, 10101, true},
    };
    EventActor xAI(5001);
    EventActor xPlayer(5002);
    xPlayer.MakePlayer(1000);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iEvent);
        xAI.m_aiEvents.clear();
        xPlayer.m_aiEvents.clear();
        rxCase.pfnHook(xAI);
        rxCase.pfnHook(xPlayer);
        EXPECT_EQ(std::vector<int>{rxCase.iEvent}, xAI.m_aiEvents);
        EXPECT_EQ(rxCase.bPlayersToo ? std::vector<int>{rxCase.iEvent} : std::vector<int>{}, xPlayer.m_aiEvents);
    }
    // The sniper's sighting counts only for a player actor.
    xAI.m_aiEvents.clear();
    xAI.OnPlayerSeenBySniper(5001);
    xAI.OnPlayerSeenBySniper(4242);
    EXPECT_TRUE(xAI.m_aiEvents.empty());
    xAI.OnPlayerSeenBySniper(5002);
    EXPECT_EQ(std::vector<int>{10041}, xAI.m_aiEvents);
}

// A near miss: a moving, standing AI crouches once the crouch delay has run
// out and stands once the stand-up delay has.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, NearMissCrouchesThenStands)
{
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    Actor& rxAI = MakeServer(5001);
    rxAI.SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    rxAI.SetNearMissDurations(2.0f, 0.15f, 0.25f);
    rxAI.SetNearMissAIToCrouch();
    rxAI.UpdateAINearMiss();
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxAI.GetCurrentStance());
    rxAI.UpdateAINearMiss();
    EXPECT_EQ(ZT_ACTORSTANCE_CROUCHING, rxAI.GetCurrentStance());
    EXPECT_TRUE(rxAI.IsNearMissCrouching());
    // The stand-up timer (0.25 s) counts down from the crouching call on.
    rxAI.UpdateAINearMiss();
    EXPECT_EQ(ZT_ACTORSTANCE_CROUCHING, rxAI.GetCurrentStance());
    rxAI.UpdateAINearMiss();
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxAI.GetCurrentStance());
    EXPECT_FALSE(rxAI.IsNearMissCrouching());

    // A player takes none of it.
    Actor& rxPlayer = MakePlayer(5002);
    rxPlayer.SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    rxPlayer.SetNearMissDurations(2.0f, 0.0f, 1.0f);
    rxPlayer.SetNearMissAIToCrouch();
    rxPlayer.UpdateAINearMiss();
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxPlayer.GetCurrentStance());
}

// The tree holds every actor; it is refitted once a frame and rebuilt after
// 100 refits or when an actor comes or goes; a destroyed actor leaves it at
// once.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, TreeFollowsTheActors)
{
    Actor& rxNear = MakeServer(5001, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    MakeServer(5002, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    MakeServer(5003, Tolva_Vector_3(-1.0f, 0.0f, 0.5f));
    auto Query = [](Tolva_Vector_3 const& rxAt) {
        std::vector<unsigned int> auFound;
        Tolva_Vector_3 const xHalf(1.5f, 1.5f, 1.5f);
        EXPECT_TRUE(Actor::GetBVH().QueryBox(Tolva_Bounding_Box(rxAt - xHalf, rxAt + xHalf),
                                             [&auFound](Actor& rxActor) { auFound.push_back(rxActor.GetGuid()); }));
        std::sort(auFound.begin(), auFound.end());
        return auFound;
    };
    Tolva_TimersTestAccess::SetFrameNumber(1);
    Actor::UpdateBVH();
    EXPECT_FALSE(Actor::IsBVHRefreshRequired());
    EXPECT_EQ((std::vector<unsigned int>{5001, 5003}), Query(Tolva_Vector_3(0.0f, 0.0f, 0.0f)));

    // Moved: a refit (one a frame) finds it in its new place.
    rxNear.TeleportTo(Tolva_Vector_3(9.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    Actor::UpdateBVH();
    EXPECT_EQ(0u, Actor::GetBVH().GetRefitCount()) << "once a frame";
    Tolva_TimersTestAccess::SetFrameNumber(2);
    Actor::UpdateBVH();
    EXPECT_EQ(1u, Actor::GetBVH().GetRefitCount());
    EXPECT_EQ((std::vector<unsigned int>{5001, 5002}), Query(Tolva_Vector_3(10.0f, 0.0f, 0.0f)));
    for (uint32_t u = 3; u <= 102; ++u)
    {
        Tolva_TimersTestAccess::SetFrameNumber(u);
        Actor::UpdateBVH();
    }
    EXPECT_EQ(0u, Actor::GetBVH().GetRefitCount()) << "rebuilt after 100 refits";

    // A destroyed actor is gone from the tree before the next update.
    m_axServers[1]->ShutdownAndDestroyBrain();
    m_axServers.erase(m_axServers.begin() + 1);
    EXPECT_TRUE(Actor::IsBVHRefreshRequired());
    EXPECT_EQ((std::vector<unsigned int>{5001}), Query(Tolva_Vector_3(10.0f, 0.0f, 0.0f)));
    Tolva_TimersTestAccess::SetFrameNumber(103);
    Actor::UpdateBVH();
    EXPECT_EQ((std::vector<unsigned int>{5001}), Query(Tolva_Vector_3(10.0f, 0.0f, 0.0f)));

    // The result pool hands nodes out and takes them back; the level's reset
    // takes back any still out and empties the tree.
    Actor::BVHResultsNode* const pxA = Actor::AllocateBVHResultsNode();
    Actor::BVHResultsNode* const pxB = Actor::AllocateBVHResultsNode();
    ASSERT_TRUE(pxA && pxB);
    EXPECT_EQ(2u, Actor::GetNumBVHResultsNodes());
    Actor::DeallocateBVHResultsNode(pxA);
    EXPECT_EQ(1u, Actor::GetNumBVHResultsNodes());
    Actor::ResetBVH();
    EXPECT_EQ(0u, Actor::GetNumBVHResultsNodes());
    EXPECT_TRUE(Query(Tolva_Vector_3(10.0f, 0.0f, 0.0f)).empty());
}
// The sound masking's switch reaches the actors of the player infos only.
TEST_F(ZT_ServerEntity_ActorAIHooksTest, AllowAllSoundsReachesThePlayersActors)
{
    Actor& rxPlayer = MakePlayer(5001);
    Actor& rxAI = MakeServer(5002);
    std::unique_ptr<ZT_ServerEntity_PlayerInfo> pxInfo(ZT_ServerEntity_PlayerInfo::Create(1000, 0, 0, false));
    ASSERT_TRUE(pxInfo);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(5001));
    Actor::AllowAllSounds(false);
    EXPECT_FALSE(rxPlayer.AreSoundsAllowed());
    EXPECT_TRUE(rxAI.AreSoundsAllowed());
    Actor::AllowAllSounds(true);
    EXPECT_TRUE(rxPlayer.AreSoundsAllowed());
}

} // namespace zt_serverentity_actor_aihooks_test
