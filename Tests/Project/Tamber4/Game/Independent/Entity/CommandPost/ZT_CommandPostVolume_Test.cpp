// Command posts: the capture state machine, who may decide a capture, the
// squad test, pickups by wave, effects, neighbouring goal volumes, records,
// and the client half's progress, sounds and notices.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_CommandPost_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Team/ZT_SurvivalGoals_Neighbours.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZT_CommandPostVolume_Test
{
typedef ZT_ServerEntity_CommandPostVolume Post;
typedef ZT_ClientEntity_CommandPostVolume ClientPost;
typedef ZT_CommandPost_Neighbours World;

constexpr unsigned int kuPost = 9801;
constexpr unsigned int kuSquad = 700, kuOtherSquad = 701;

Tolva_Vector_3 At(float x, float z) { return Tolva_Vector_3(x, 1.0f, z); }

// A world the test sets: mode, clock, actors, squads, pickups, effects and
// containers; what the posts send is logged.
class FakeWorld : public World
{
public:
    Mode GetMode() const override { return m_xMode; }
    float GetFrameTime() const override { return m_fFrame; }
    float GetServerTime() const override { return m_fNow; }
    void CollectActors(Tolva_Bounding_Box const&, std::vector<Actor>& rxOut) const override { rxOut = m_axActors; }
    bool SquadExists(unsigned int uGuid) const override { return uGuid == kuSquad || uGuid == kuOtherSquad; }
    void CollectPickups(std::vector<Pickup>& rxOut) const override
    {
        for (auto const& rxEntry : m_xPickups)
            rxOut.push_back(rxEntry.second);
    }
    bool FindPickup(unsigned int uGuid, Pickup& rxOut) const override
    {
        auto const xIt = m_xPickups.find(uGuid);
        if (xIt == m_xPickups.end())
            return false;
        rxOut = xIt->second;
        return true;
    }
    void SetPickupRespawnCount(unsigned int uGuid, int iCount) override { m_xPickups[uGuid].iRespawnCount = iCount; }
    bool IsEffectActive(unsigned int uGuid, bool& rbActive) const override
    {
        auto const xIt = m_xEffects.find(uGuid);
        if (xIt == m_xEffects.end())
            return false;
        rbActive = xIt->second;
        return true;
    }
    bool ChangeContainerState(unsigned int uGuid, unsigned int uHash) override
    {
        if (uGuid != m_uContainer)
            return false;
        m_axContainerStates.push_back(uHash);
        return true;
    }
    void Send(unsigned short usMsgID, unsigned int uTarget, unsigned int uSource) override
    {
        if (uTarget == uSource)
        {
            m_ausOwn.push_back(usMsgID);
            m_axOwnSent.push_back(std::to_string(usMsgID) + ">" + std::to_string(uTarget));
        }
        else
            Log(usMsgID, uTarget);
        // The effects follow the activate and deactivate messages at once.
        if (m_xEffects.count(uTarget) && (usMsgID == 3 || usMsgID == 4))
            m_xEffects[uTarget] = usMsgID == 3;
    }
    void ForwardToClient(Tolva_Message const& rxMessage, unsigned int) override { m_ausForwarded.push_back(rxMessage.usMsgID); }
    void ClearNotifications() override { m_axNotices.push_back("clear"); }
    void QueueNotification(unsigned int uHash) override { m_axNotices.push_back(std::to_string(uHash)); }
    void PlaySound(unsigned int uHash) override { m_auSounds.push_back(uHash); }

    void Log(unsigned short usMsgID, unsigned int uTarget) { m_axSent.push_back(std::to_string(usMsgID) + ">" + std::to_string(uTarget)); }
    bool Sent(unsigned short usMsgID, unsigned int uTarget) const
    {
        std::string const xWanted = std::to_string(usMsgID) + ">" + std::to_string(uTarget);
        for (std::string const& rxLine : m_axSent)
            if (rxLine == xWanted)
                return true;
        return false;
    }
    void Clear()
    {
        m_axSent.clear();
        m_ausOwn.clear();
        m_ausForwarded.clear();
        m_axContainerStates.clear();
    }

    Mode m_xMode;
    float m_fFrame = 0.5f;
    float m_fNow = 0.0f;
    std::vector<Actor> m_axActors;
    std::map<unsigned int, Pickup> m_xPickups;
    std::map<unsigned int, bool> m_xEffects;
    unsigned int m_uContainer = 999;
    std::vector<std::string> m_axSent;
    std::vector<unsigned short> m_ausOwn;
    std::vector<std::string> m_axOwnSent;
    std::vector<unsigned short> m_ausForwarded;
    std::vector<unsigned int> m_axContainerStates;
    std::vector<std::string> m_axNotices;
    std::vector<unsigned int> m_auSounds;
};

World::Actor Soldier(float x, float z, unsigned int uSquad, float fHealth = 100.0f, int iStance = 0)
{
    World::Actor xActor;
    xActor.xPosition = At(x, z);
    xActor.fHealth = fHealth;
    xActor.iStance = iStance;
    xActor.uSquadGuid = uSquad;
    return xActor;
}

Tolva_Message Message(unsigned short usMsgID, unsigned int uSource = kuPost, short sMachine = Tolva_Message::kiThisMachine)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usMsgID;
    xMessage.uTargetGuid = kuPost;
    xMessage.uEntityGuid = uSource;
    xMessage.sFromMachine = sMachine;
    return xMessage;
}

class ZT_CommandPostTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        World::Install(&m_xWorld);
        Post::Test_Reset();
        ClientPost::Test_Reset();
        m_xWorld.m_xMode.fCaptureTime = 4.0f;
        m_xWorld.m_xMode.uCurrentStage = 1;
    }
    void TearDown() override
    {
        m_axOwned.clear();
        m_axClients.clear();
        World::Install(nullptr);
        LocalServer::TearDown();
    }
    // A post over the box (0..10, 0..10) in stage 1.
    Post& MakePost(unsigned int uGuid = kuPost)
    {
        Post* const pxPost = new Post(uGuid);
        m_axOwned.emplace_back(pxPost);
        pxPost->GetShape().SetPosition(At(5, 5));
        pxPost->GetShape().GetVolumeGroup()->AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(0, 10, 0, 2, 0, 10), Tolva_Quat()));
        pxPost->SetStageIndex(1);
        return *pxPost;
    }
    // The post's own messages of the last frames, delivered as the network would.
    void Deliver(Post& rxPost)
    {
        std::vector<unsigned short> const ausOwn = m_xWorld.m_ausOwn;
        m_xWorld.m_ausOwn.clear();
        for (unsigned short usMsgID : ausOwn)
        {
            Tolva_Message const xMessage = Message(usMsgID, rxPost.GetGuid());
            rxPost.HandleMessage(&xMessage);
        }
    }
    // One server frame of fSeconds: the update, then its messages.
    void Frame(Post& rxPost, float fSeconds)
    {
        m_xWorld.m_fNow += fSeconds;
        m_xWorld.m_fFrame = fSeconds;
        rxPost.Update();
        Deliver(rxPost);
    }
    void Activate(Post& rxPost)
    {
        Tolva_Message const xMessage = Message(3, 1);
        rxPost.HandleMessage(&xMessage);
        Frame(rxPost, 0.0f);
    }
    ClientPost& MakeClient()
    {
        ClientPost* const pxPost = new ClientPost(kuPost);
        m_axClients.emplace_back(pxPost);
        return *pxPost;
    }
    static bool Said(char const* szText)
    {
        std::wstring const xWanted(szText, szText + std::strlen(szText));
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
            if (rxLine.find(xWanted) != std::wstring::npos)
                return true;
        return false;
    }

    FakeWorld m_xWorld;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_axOwned;
    std::vector<std::unique_ptr<ClientPost>> m_axClients;
};

// -- Server: the capture ----------------------------------------------------------

TEST_F(ZT_CommandPostTest, ACaptureRunsItsCourseAndARecaptureResumesThePartialProgress)
{
    Post& rxPost = MakePost();
    rxPost.SetContainerGuid(55);
    m_xWorld.m_uContainer = 55;
    EXPECT_EQ(rxPost.GetState(), Post::kiDisabled);
    Activate(rxPost);
    ASSERT_EQ(rxPost.GetState(), Post::kiAvailable);
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 4.0f);

    // A squad walks in: the capture starts from the full capture time.
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 1.0f);
    ASSERT_EQ(rxPost.GetState(), Post::kiBeingCaptured);
    EXPECT_EQ(rxPost.GetCaptureAttempts(), 1u);
    Frame(rxPost, 1.0f);
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 3.0f);
    Frame(rxPost, 2.0f);
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 1.0f);

    // It leaves: recovering refills; back in, the capture counts down from there.
    m_xWorld.m_axActors.clear();
    Frame(rxPost, 0.5f);
    ASSERT_EQ(rxPost.GetState(), Post::kiRecovering);
    Frame(rxPost, 1.0f);
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 1.5f);
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 0.5f);
    ASSERT_EQ(rxPost.GetState(), Post::kiBeingCaptured);
    EXPECT_EQ(rxPost.GetCaptureAttempts(), 2u);
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 2.0f) << "0.5 more refilled; the count down starts next frame";

    Frame(rxPost, 1.5f);
    Frame(rxPost, 1.0f);
    ASSERT_EQ(rxPost.GetState(), Post::kiCaptured);
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 0.0f);
    EXPECT_EQ(Post::GetNumberOfCapturesThisStage(), 1u);
    EXPECT_EQ(Post::GetNumberCapturesThisWave(), 1u);
    // A captured post stays captured while the squad stays or goes.
    m_xWorld.m_axActors.clear();
    Frame(rxPost, 1.0f);
    EXPECT_EQ(rxPost.GetState(), Post::kiCaptured);
    EXPECT_EQ(m_xWorld.m_axContainerStates,
              (std::vector<unsigned int>{Post::kuContainerNone, Post::kuContainerCaptureStarted, Post::kuContainerRecovering,
                                         Post::kuContainerCaptureStarted, Post::kuContainerCaptured}));

    // Deactivated: disabled, whatever it was.
    Tolva_Message const xOff = Message(4, 1);
    rxPost.HandleMessage(&xOff);
    EXPECT_EQ(rxPost.GetState(), Post::kiDisabled);
}

TEST_F(ZT_CommandPostTest, RecoveringRefillsToTheCaptureTimeThenTheStageAndWaveCountersReset)
{
    Post& rxPost = MakePost();
    Activate(rxPost);
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 1.0f);
    Frame(rxPost, 3.0f);
    m_xWorld.m_axActors.clear();
    Frame(rxPost, 0.0f);
    ASSERT_EQ(rxPost.GetState(), Post::kiRecovering);
    for (int i = 0; i < 4 && rxPost.GetState() == Post::kiRecovering; ++i)
        Frame(rxPost, 1.0f);
    EXPECT_EQ(rxPost.GetState(), Post::kiAvailable);
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 4.0f);

    // Solo survival counts the frame's game time, not the server clock.
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 0.0f);
    m_xWorld.m_xMode.bSoloSurvival = true;
    m_xWorld.m_fFrame = 0.25f;
    m_xWorld.m_fNow += 100.0f;
    rxPost.Update();
    EXPECT_FLOAT_EQ(rxPost.GetCaptureProgress(), 3.75f);
    m_xWorld.m_xMode.bSoloSurvival = false;

    // Wave complete zeroes the wave's count, stage complete the stage's.
    Frame(rxPost, 5.0f);
    ASSERT_EQ(rxPost.GetState(), Post::kiCaptured);
    m_xWorld.m_xMode.bWaveComplete = true;
    Frame(rxPost, 0.1f);
    EXPECT_EQ(Post::GetNumberCapturesThisWave(), 0u);
    EXPECT_EQ(Post::GetNumberOfCapturesThisStage(), 1u);
    m_xWorld.m_xMode.bStageComplete = true;
    Frame(rxPost, 0.1f);
    EXPECT_EQ(Post::GetNumberOfCapturesThisStage(), 0u);
}

TEST_F(ZT_CommandPostTest, OnlyThePostItselfDecidesItsCaptures)
{
    Post& rxPost = MakePost();
    Activate(rxPost);
    struct Case
    {
        unsigned int uSource;
        short sMachine;
    } const axRefused[] = {{kuPost, 2}, {kuPost, Tolva_Message::kiUnknownMachine}, {1234, Tolva_Message::kiThisMachine}};
    for (unsigned short usMsgID : {Post::kusMsgCaptureStarted, Post::kusMsgCaptured, Post::kusMsgCaptureInterrupted})
        for (Case const& rxCase : axRefused)
        {
            Tolva_Message const xMessage = Message(usMsgID, rxCase.uSource, rxCase.sMachine);
            EXPECT_TRUE(rxPost.HandleMessage(&xMessage));
            EXPECT_EQ(rxPost.GetState(), Post::kiAvailable) << usMsgID << " from " << rxCase.uSource;
        }
    EXPECT_EQ(Post::GetNumberOfCapturesThisStage(), 0u);
    EXPECT_TRUE(m_xWorld.m_ausForwarded.empty() || m_xWorld.m_ausForwarded == std::vector<unsigned short>{3});
    EXPECT_TRUE(Said("only the post decides"));
}

TEST_F(ZT_CommandPostTest, WhoCountsAsASquadInside)
{
    struct Case
    {
        char const* szName;
        std::vector<World::Actor> axActors;
        unsigned int uAssigned;
        bool bInside;
        unsigned int uSquadInside;
    } const axCases[] = {
        {"nobody", {}, 999, false, 999},
        {"a fighter", {Soldier(5, 5, kuSquad)}, 999, true, kuSquad},
        {"incapacitated", {Soldier(5, 5, kuSquad, 100.0f, 3)}, 999, false, 999},
        {"without health", {Soldier(5, 5, kuSquad, 0.0f)}, 999, false, 999},
        {"no squad", {Soldier(5, 5, 999)}, 999, false, 999},
        {"an unknown squad", {Soldier(5, 5, 4242)}, 999, false, 999},
        {"outside the volume", {Soldier(15, 5, kuSquad)}, 999, false, 999},
        {"the assigned squad", {Soldier(5, 5, kuOtherSquad), Soldier(6, 6, kuSquad)}, kuSquad, true, 999},
        {"another than the assigned", {Soldier(5, 5, kuOtherSquad)}, kuSquad, true, kuOtherSquad},
    };
    Post& rxPost = MakePost();
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_axActors = rxCase.axActors;
        rxPost.SetAssignedSquad(rxCase.uAssigned);
        EXPECT_EQ(rxPost.IsSquadInsideVolume(), rxCase.bInside) << rxCase.szName;
        EXPECT_EQ(rxPost.GetSquadInside(), rxCase.uSquadInside) << rxCase.szName;
    }
    // Without a volume group the last answer stands.
    rxPost.GetShape().RemoveVolumeGroup();
    m_xWorld.m_axActors.clear();
    EXPECT_TRUE(rxPost.IsSquadInsideVolume());
}

TEST_F(ZT_CommandPostTest, AnActorWithoutASquadNeitherStartsNorStopsACapture)
{
    Post& rxPost = MakePost();
    Activate(rxPost);
    m_xWorld.m_axActors = {Soldier(5, 5, 999)};
    Frame(rxPost, 1.0f);
    EXPECT_EQ(rxPost.GetState(), Post::kiAvailable);
    m_xWorld.m_axActors = {Soldier(5, 5, 999), Soldier(5, 5, kuSquad)};
    Frame(rxPost, 1.0f);
    ASSERT_EQ(rxPost.GetState(), Post::kiBeingCaptured);
    m_xWorld.m_axActors = {Soldier(5, 5, 999)};
    Frame(rxPost, 1.0f);
    EXPECT_EQ(rxPost.GetState(), Post::kiRecovering);
}

// -- Server: activation, pickups, effects, neighbours ------------------------------

TEST_F(ZT_CommandPostTest, PickupsAreRevealedWaveByWave)
{
    auto const Pickup = [](unsigned int uGuid, float x, unsigned int uWave, int iRespawns) {
        World::Pickup xPickup;
        xPickup.uGuid = uGuid;
        xPickup.xPosition = At(x, 5);
        xPickup.uWave = uWave;
        xPickup.iRespawnCount = iRespawns;
        xPickup.bActive = true;
        return xPickup;
    };
    m_xWorld.m_xPickups = {{801, Pickup(801, 1, 1, 2)}, {802, Pickup(802, 2, 2, 2)}, {803, Pickup(803, 3, 3, -1)},
                           {804, Pickup(804, 4, 4, 2)}, {805, Pickup(805, 5, 0, 2)}, {806, Pickup(806, 30, 2, 2)}};
    Post& rxPost = MakePost();
    rxPost.PostLoadInitialise();
    // Wave 0 and outside the volume: never gathered; the others hidden.
    EXPECT_EQ(rxPost.GetPickupGuids(), (std::vector<unsigned int>{801, 802, 803, 804}));
    for (unsigned int uGuid : {801u, 802u, 803u, 804u})
        EXPECT_TRUE(m_xWorld.Sent(Post::kusMsgHidePickup, uGuid)) << uGuid;

    struct Step
    {
        char const* szName;
        void (*pfnDo)(Post&);
        std::vector<unsigned int> auShown;
    } const axSteps[] = {
        {"ShowPickups(0)", [](Post& rx) { rx.ShowPickups(0); }, {}},
        {"activation", nullptr, {801}},
        {"first wave", [](Post& rx) { rx.ActivatePickupsForNextWave(); }, {802}},
        {"second wave", [](Post& rx) { rx.ActivatePickupsForNextWave(); }, {803}},
        {"deactivated while available", [](Post& rx) {
             Tolva_Message const xOff = Message(4, 1);
             rx.HandleMessage(&xOff);
         }, {804}},
    };
    for (Step const& rxStep : axSteps)
    {
        m_xWorld.Clear();
        if (rxStep.pfnDo)
            rxStep.pfnDo(rxPost);
        else
            Activate(rxPost);
        std::vector<unsigned int> auShown;
        for (unsigned int uGuid = 801; uGuid <= 806; ++uGuid)
            if (m_xWorld.Sent(Post::kusMsgShowPickup, uGuid))
                auShown.push_back(uGuid);
        EXPECT_EQ(auShown, rxStep.auShown) << rxStep.szName;
    }
    EXPECT_EQ(m_xWorld.m_axContainerStates.size(), 0u) << "no container";
    // The last wave's reveal leaves no pickup to respawn (an endless one stays endless).
    EXPECT_EQ(m_xWorld.m_xPickups[801].iRespawnCount, 0);
    EXPECT_EQ(m_xWorld.m_xPickups[803].iRespawnCount, -1);
    EXPECT_EQ(m_xWorld.m_xPickups[805].iRespawnCount, 2);
}

TEST_F(ZT_CommandPostTest, ACapturedPostKeepsItsWaveCounterAndItsPickupsStopRespawning)
{
    World::Pickup xPickup;
    xPickup.uGuid = 801;
    xPickup.xPosition = At(2, 2);
    xPickup.uWave = 2;
    xPickup.iRespawnCount = 3;
    xPickup.bActive = true;
    m_xWorld.m_xPickups[801] = xPickup;
    Post& rxPost = MakePost();
    rxPost.PostLoadInitialise();
    Activate(rxPost);
    rxPost.ActivatePickupsForNextWave();
    EXPECT_EQ(rxPost.GetNextPickupWave(), 2u);
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 1.0f);
    Frame(rxPost, 5.0f);
    ASSERT_EQ(rxPost.GetState(), Post::kiCaptured);
    EXPECT_EQ(m_xWorld.m_xPickups[801].iRespawnCount, 0);
    m_xWorld.Clear();
    rxPost.ActivatePickupsForNextWave();
    EXPECT_EQ(rxPost.GetNextPickupWave(), 2u);
    EXPECT_TRUE(m_xWorld.m_axSent.empty());
}

TEST_F(ZT_CommandPostTest, ActivationOutsideThePostsStageOnlySwitchesTheEntityOn)
{
    Post& rxPost = MakePost();
    m_xWorld.m_xMode.uCurrentStage = 2;
    Tolva_Message const xOn = Message(3, 1);
    rxPost.HandleMessage(&xOn);
    EXPECT_EQ(rxPost.GetState(), Post::kiDisabled);
    EXPECT_TRUE(m_xWorld.m_ausForwarded.empty());
    m_xWorld.m_xMode.uCurrentStage = 1;
    rxPost.HandleMessage(&xOn);
    EXPECT_EQ(rxPost.GetState(), Post::kiAvailable);
    EXPECT_EQ(m_xWorld.m_ausForwarded, std::vector<unsigned short>{3});
}

TEST_F(ZT_CommandPostTest, TheRecoveringEffectIsCutAfterTenSecondsOverThePostsLife)
{
    Post& rxPost = MakePost();
    for (unsigned int u = 0; u < Post::kuNumEffects; ++u)
    {
        rxPost.SetEffectGuid(u, 900 + u);
        m_xWorld.m_xEffects[900 + u] = false;
    }
    rxPost.PostLoadInitialise();
    EXPECT_TRUE(m_xWorld.m_xEffects[900]);
    Activate(rxPost);
    // First interruption: shown for 10 s of game time, then the idle effect.
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 0.5f);
    EXPECT_TRUE(m_xWorld.m_xEffects[902]);
    m_xWorld.m_axActors.clear();
    Frame(rxPost, 0.5f);
    ASSERT_TRUE(m_xWorld.m_xEffects[903]);
    EXPECT_FALSE(m_xWorld.m_xEffects[902]);
    int iFrames = 0;
    m_xWorld.m_xMode.fCaptureTime = 1000.0f; // stays recovering
    while (m_xWorld.m_xEffects[903] && iFrames < 100)
    {
        Frame(rxPost, 1.0f);
        ++iFrames;
    }
    EXPECT_EQ(iFrames, 11);
    EXPECT_TRUE(m_xWorld.m_xEffects[900]);
    // A second interruption after that shows it for one frame.
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 0.5f);
    m_xWorld.m_axActors.clear();
    Frame(rxPost, 0.5f);
    ASSERT_TRUE(m_xWorld.m_xEffects[903]);
    Frame(rxPost, 0.1f);
    EXPECT_FALSE(m_xWorld.m_xEffects[903]);
}

TEST_F(ZT_CommandPostTest, OverlappingGoalVolumesAreOffWhileThePostIsAvailable)
{
    auto const Volume = [this](unsigned int uGuid, float x0, float x1, float xPos) -> ZT_ServerEntity_GoalVolume& {
        auto* const pxVolume = new ZT_ServerEntity_GoalVolume(uGuid);
        m_axOwned.emplace_back(pxVolume);
        pxVolume->GetShape().SetPosition(At(xPos, 5));
        pxVolume->GetShape().GetVolumeGroup()->AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(x0, x1, 0, 2, 0, 10), Tolva_Quat()));
        return *pxVolume;
    };
    Volume(811, 0, 20, 15);   // holds the post's position
    Volume(812, 30, 40, 8);   // its position lies in the post
    Volume(813, 30, 40, 35);  // apart
    Post& rxPost = MakePost();
    rxPost.PostLoadInitialise();
    EXPECT_EQ(rxPost.GetIntersectingVolumeGuids(), (std::vector<unsigned int>{811, 812}));
    Activate(rxPost);
    EXPECT_TRUE(m_xWorld.Sent(4, 811) && m_xWorld.Sent(4, 812));
    EXPECT_FALSE(m_xWorld.Sent(4, 813));
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 1.0f);
    Frame(rxPost, 5.0f);
    ASSERT_EQ(rxPost.GetState(), Post::kiCaptured);
    EXPECT_TRUE(m_xWorld.Sent(3, 811) && m_xWorld.Sent(3, 812));
}

// -- Records -------------------------------------------------------------------------

TEST_F(ZT_CommandPostTest, Records)
{
    Post& rxPost = MakePost();
    for (unsigned int u = 0; u < Post::kuNumEffects; ++u)
        rxPost.SetEffectGuid(u, 900 + u);
    rxPost.SetStageIndex(3);
    rxPost.SetContainerGuid(55);
    Tolva_Chunk_Memory_Stream xOut(2048u);
    rxPost.WriteToChunkStream(xOut);
    unsigned int const uBytes = xOut.GetPosition();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uBytes);
    Post& rxCopy = MakePost(9802);
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetBytesLeft(), 0u);
    EXPECT_EQ(rxCopy.GetEffectGuid(3), 903u);
    EXPECT_EQ(rxCopy.GetStageIndex(), 3u);
    EXPECT_EQ(rxCopy.GetContainerGuid(), 55u);

    // Older versions: the goal volume's record, then the post's words up to the version.
    unsigned int const uGoalBytes = uBytes - 28;
    struct Case
    {
        unsigned int uVersion;
        unsigned int uWords;
        unsigned int uEffect, uStage, uContainer;
        unsigned int uLeft;
    } const axCases[] = {{1, 0, 999, 1, 999, 0}, {2, 4, 900, 1, 999, 0}, {3, 5, 900, 3, 999, 0},
                         {4, 6, 900, 3, 55, 0},  {5, 6, 999, 1, 999, 24}, {0, 6, 999, 1, 999, 24}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOld(2048u);
        xOld.Write(uGoalBytes, xOut.GetBuffer());
        xOld << rxCase.uVersion;
        unsigned int const auWords[] = {900, 901, 902, 903, 3, 55};
        for (unsigned int u = 0; u < rxCase.uWords; ++u)
            xOld << auWords[u];
        Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
        Post& rxOld = MakePost(9810 + rxCase.uVersion);
        ASSERT_TRUE(rxOld.ReadFromChunkStream(xOldIn)) << rxCase.uVersion;
        EXPECT_EQ(rxOld.GetEffectGuid(0), rxCase.uEffect) << rxCase.uVersion;
        EXPECT_EQ(rxOld.GetStageIndex(), rxCase.uStage) << rxCase.uVersion;
        EXPECT_EQ(rxOld.GetContainerGuid(), rxCase.uContainer) << rxCase.uVersion;
        EXPECT_EQ(xOldIn.GetBytesLeft(), rxCase.uLeft) << rxCase.uVersion;
    }

    // Cut anywhere in the post's words: refused, nothing taken.
    for (unsigned int uCut : {uGoalBytes + 2, uGoalBytes + 8, uBytes - 1})
    {
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), uCut);
        Post& rxCut = MakePost(9820 + (uCut - uGoalBytes));
        EXPECT_FALSE(rxCut.ReadFromChunkStream(xShort)) << uCut;
        EXPECT_EQ(rxCut.GetEffectGuid(0), 999u) << uCut;
        EXPECT_EQ(rxCut.GetContainerGuid(), 999u) << uCut;
    }
    EXPECT_TRUE(Said("Command post"));
}

// -- Client ---------------------------------------------------------------------------

TEST_F(ZT_CommandPostTest, ClientTakesTheServersCreateStreamAndUpdates)
{
    Post& rxPost = MakePost();
    rxPost.SetEffectGuid(2, 902);
    Activate(rxPost);
    Tolva_Chunk_Memory_Stream xCreate(256u);
    rxPost.WriteToClientCreateStream(xCreate);
    ClientPost& rxClient = MakeClient();
    Tolva_Chunk_Memory_Stream xCreateIn(xCreate.GetBuffer(), xCreate.GetPosition());
    ASSERT_TRUE(rxClient.ReadFromClientCreateStream(xCreateIn));
    EXPECT_EQ(rxClient.GetState(), Post::kiAvailable);
    EXPECT_EQ(rxClient.GetEffectGuid(2), 902u);
    EXPECT_FLOAT_EQ(rxClient.GetPosition().z, 5.0f);

    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 1.0f);
    Frame(rxPost, 1.0f);
    ZT_Message_CommandPost_ClientUpdate xUpdate;
    rxPost.FillInUpdate(xUpdate);
    Tolva_Message xMessage = Message(Tolva_Entity_Server::kusMsgClientUpdate);
    xMessage.pData = &xUpdate;
    xMessage.uDataSize = sizeof xUpdate;
    ASSERT_TRUE(rxClient.HandleMessage(&xMessage));
    EXPECT_EQ(rxClient.GetState(), Post::kiBeingCaptured);
    EXPECT_EQ(rxClient.GetCaptureAttempts(), 1u);
    EXPECT_FLOAT_EQ(rxClient.GetCaptureProgress(), 0.25f);

    // Damaged updates change nothing.
    struct Bad
    {
        int32_t iState;
        float fProgress;
        unsigned int uBytes;
    } const axBad[] = {{0, 1.0f, 20}, {6, 1.0f, 20}, {7, 1.0f, 20}, {2, NAN, 20}, {2, INFINITY, 20}, {2, 1.0f, 19}, {2, 1.0f, 0}};
    for (Bad const& rxBad : axBad)
    {
        ZT_Message_CommandPost_ClientUpdate xBad = xUpdate;
        xBad.iState = rxBad.iState;
        xBad.fCaptureProgress = rxBad.fProgress;
        xMessage.pData = rxBad.uBytes ? &xBad : nullptr;
        xMessage.uDataSize = rxBad.uBytes;
        EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
        EXPECT_EQ(rxClient.GetState(), Post::kiBeingCaptured) << rxBad.iState;
        EXPECT_FLOAT_EQ(rxClient.GetRawCaptureProgress(), 3.0f) << rxBad.iState;
    }
    EXPECT_TRUE(Said("Command post"));
    // A create stream cut short changes nothing either.
    Tolva_Chunk_Memory_Stream xShort(xCreate.GetBuffer(), xCreate.GetPosition() - 1);
    EXPECT_FALSE(rxClient.ReadFromClientCreateStream(xShort));
    EXPECT_EQ(rxClient.GetState(), Post::kiBeingCaptured);

    // The level record as the server writes it.
    Tolva_Chunk_Memory_Stream xLevel(2048u);
    rxPost.WriteToChunkStream(xLevel);
    Tolva_Chunk_Memory_Stream xLevelIn(xLevel.GetBuffer(), xLevel.GetPosition());
    std::unique_ptr<ClientPost> pxFromLevel(ClientPost::CreateFromChunkStream(9803, xLevelIn));
    ASSERT_TRUE(pxFromLevel);
    EXPECT_EQ(pxFromLevel->GetEffectGuid(2), 902u);
    EXPECT_FLOAT_EQ(pxFromLevel->GetPosition().x, 5.0f);
    Tolva_Chunk_Memory_Stream xLevelCut(xLevel.GetBuffer(), xLevel.GetPosition() - 3);
    EXPECT_EQ(ClientPost::CreateFromChunkStream(9804, xLevelCut), nullptr);
}

TEST_F(ZT_CommandPostTest, ClientProgressWithoutACaptureTimeIsComplete)
{
    ClientPost& rxClient = MakeClient();
    for (float fTime : {0.0f, -1.0f, NAN})
    {
        m_xWorld.m_xMode.fCaptureTime = fTime;
        EXPECT_EQ(rxClient.GetCaptureProgress(), 1.0f) << fTime;
    }
}

TEST_F(ZT_CommandPostTest, ClientSoundsAndNoticesFollowTheState)
{
    for (unsigned int u = 0; u < 5; ++u)
        m_xWorld.m_xMode.auSounds[u] = 100 + u;
    ClientPost& rxClient = MakeClient();
    auto const Apply = [&rxClient](int32_t iState) {
        ZT_Message_CommandPost_ClientUpdate xUpdate;
        xUpdate.iState = iState;
        xUpdate.fCaptureProgress = 2.0f;
        xUpdate.uCapturesThisStage = xUpdate.uCapturesThisWave = iState == Post::kiCaptured ? 1u : 0u;
        ASSERT_TRUE(rxClient.ApplyUpdate(xUpdate));
    };
    struct Case
    {
        int32_t iState;
        std::vector<std::string> axNotices;
        std::vector<unsigned int> auSounds;
    } const axCases[] = {
        {Post::kiAvailable, {}, {}},
        {Post::kiBeingCaptured, {"clear", std::to_string(ClientPost::kuNoticeCaptureStarted)}, {100}},
        {Post::kiRecovering, {"clear", std::to_string(ClientPost::kuNoticeRecovering)}, {101}},
        {Post::kiCaptured, {"clear", std::to_string(ClientPost::kuNoticeCaptured)}, {102}},
        {Post::kiCaptured, {}, {}},
        {Post::kiDisabled, {}, {}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_axNotices.clear();
        m_xWorld.m_auSounds.clear();
        Apply(rxCase.iState);
        rxClient.Update();
        EXPECT_EQ(m_xWorld.m_axNotices, rxCase.axNotices) << rxCase.iState;
        EXPECT_EQ(m_xWorld.m_auSounds, rxCase.auSounds) << rxCase.iState;
    }
    EXPECT_TRUE(rxClient.WasCaptured());
    Tolva_Message const xStage = Message(Post::kusMsgStageBegun);
    m_xWorld.m_axNotices.clear();
    EXPECT_TRUE(rxClient.HandleMessage(&xStage));
    EXPECT_EQ(m_xWorld.m_axNotices, std::vector<std::string>{std::to_string(ClientPost::kuNoticeStageBegun)});
}

TEST_F(ZT_CommandPostTest, ClientTellsOfAWaveOrStageWithoutCaptureOnceAndOfAWaveSurvived)
{
    m_xWorld.m_xMode.auSounds[3] = 103;
    m_xWorld.m_xMode.auSounds[4] = 104;
    ClientPost& rxFirst = MakeClient();
    ClientPost* const pxSecond = new ClientPost(kuPost + 1);
    m_axClients.emplace_back(pxSecond);
    auto const Frames = [&](int iFrames) {
        for (int i = 0; i < iFrames; ++i)
        {
            rxFirst.Update();
            pxSecond->Update();
        }
    };
    m_xWorld.m_xMode.bWaveComplete = true;
    Frames(3);
    EXPECT_EQ(m_xWorld.m_auSounds, std::vector<unsigned int>{103}) << "once over every post and frame";
    m_xWorld.m_axNotices.clear();
    m_xWorld.m_xMode.bWaveComplete = false;
    Frames(1);
    EXPECT_EQ(m_xWorld.m_axNotices.size(), 2u) << "a notice from each post not captured";
    m_xWorld.m_xMode.bStageComplete = true;
    Frames(2);
    EXPECT_EQ(m_xWorld.m_auSounds, (std::vector<unsigned int>{103, 104}));
}

// -- The survival goals' view ------------------------------------------------------------

TEST_F(ZT_CommandPostTest, SurvivalGoalsSeeThePosts)
{
    Post& rxPost = MakePost();
    Activate(rxPost);
    ZT_SurvivalGoals_Neighbours& rxGoals = ZT_SurvivalGoals_Neighbours::Get();
    rxGoals.SetCommandPostSquad(kuPost, kuSquad);
    rxGoals.SetCommandPostSquad(4242, kuSquad);
    EXPECT_EQ(rxPost.GetAssignedSquad(), kuSquad);
    m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
    Frame(rxPost, 1.0f);
    Frame(rxPost, 5.0f);
    std::vector<ZT_SurvivalGoals_Neighbours::CommandPost> axPosts;
    rxGoals.GetCommandPosts(axPosts);
    ASSERT_EQ(axPosts.size(), 1u);
    EXPECT_EQ(axPosts[0].uGuid, kuPost);
    EXPECT_EQ(axPosts[0].uState, 2u);
    EXPECT_EQ(axPosts[0].uAssignedSquad, kuSquad);
    EXPECT_EQ(rxGoals.GetCommandPostState(kuPost), 2u);
    EXPECT_EQ(rxGoals.GetCommandPostState(4242), 0u);
}
TEST_F(ZT_CommandPostTest, SpawnersDeathsAndSquadsAskThePosts)
{
    Post& rxPost = MakePost();
    ZT_ServerActor_DeathNeighbours xDeaths;
    ZT_Spawning_Neighbours const xSpawning;
    ZT_SpawnManager_Neighbours const xManager;
    EXPECT_TRUE(xDeaths.IsInCommandPostVolume(At(9, 9)));
    EXPECT_FALSE(xDeaths.IsInCommandPostVolume(At(11, 9)));
    struct Case
    {
        char const* szName;
        bool bActive;
        bool bCaptured;
        float fDistance;
        bool bNear;
    } const axCases[] = {{"on, near", true, false, 6.0f, true},  {"on, far", true, false, 4.0f, false},
                         {"off", false, false, 6.0f, false},     {"captured", true, true, 6.0f, false}};
    for (Case const& rxCase : axCases)
    {
        rxPost.SetEntityActive(rxCase.bActive);
        if (rxCase.bCaptured)
        {
            Activate(rxPost);
            m_xWorld.m_axActors = {Soldier(5, 5, kuSquad)};
            Frame(rxPost, 1.0f);
            Frame(rxPost, 5.0f);
            ASSERT_EQ(rxPost.GetState(), Post::kiCaptured);
        }
        EXPECT_EQ(xSpawning.IsActiveCommandPostWithin(At(5, 10.5f), rxCase.fDistance), rxCase.bNear) << rxCase.szName;
        EXPECT_EQ(xManager.IsUncapturedCommandPostWithin(At(5, 10.5f), rxCase.fDistance), rxCase.bNear) << rxCase.szName;
    }
    ZT_Squad_Neighbours xSquads;
    rxPost.SetAssignedSquad(kuSquad);
    EXPECT_TRUE(xSquads.FreeCommandPost(kuPost));
    EXPECT_EQ(rxPost.GetAssignedSquad(), 999u);
    EXPECT_FALSE(xSquads.FreeCommandPost(4242));
}

// With no neighbours installed the game mode drives the built posts: the
// posts of the next stage are activated and told of it, the others
// deactivated; the active posts reveal the next wave; the client posts'
// state is reset.
TEST_F(ZT_CommandPostTest, TheGameModeDrivesTheBuiltPosts)
{
    Post& rxFirst = MakePost(kuPost);
    Post& rxSecond = MakePost(kuPost + 1);
    rxFirst.SetStageIndex(0);
    rxFirst.SetEntityActive(false);
    rxSecond.SetEntityActive(false);
    ClientPost& rxClient = MakeClient();
    ZT_GameMode::SetNeighbours(nullptr);
    ZT_GameMode& rxSurvival = *ZT_GameMode_System::GetGameMode(GAMEMODE_SURVIVAL);
    ZT_GameMode_Neighbours const xDefault;
    EXPECT_EQ(xDefault.GetNumCommandPosts(), 2u);
    EXPECT_FALSE(xDefault.IsCommandPostActive(2));
    EXPECT_EQ(xDefault.GetCommandPostStageIndex(2), 0u);

    rxSurvival.SetupCommandPostsForNextStage(1);
    std::vector<std::string> axSent = m_xWorld.m_axOwnSent;
    std::sort(axSent.begin(), axSent.end());
    std::string const xFirst = std::to_string(kuPost), xSecond = std::to_string(kuPost + 1);
    EXPECT_EQ(axSent, (std::vector<std::string>{"33104>" + xFirst, "3>" + xFirst, "4>" + xSecond}));

    rxFirst.SetEntityActive(true);
    unsigned int const uFirstWave = rxFirst.GetNextPickupWave(), uSecondWave = rxSecond.GetNextPickupWave();
    rxSurvival.ActivateNextPickups();
    EXPECT_EQ(rxFirst.GetNextPickupWave(), uFirstWave + 1);
    EXPECT_EQ(rxSecond.GetNextPickupWave(), uSecondWave);

    rxSurvival.ResetCommandPostsState();
    EXPECT_EQ(rxClient.GetState(), 0);
    ZT_GameMode_System::Test_Reset();
}
// The survival pages count the client posts that are not captured.
TEST_F(ZT_CommandPostTest, TheSurvivalPagesCountThePostsNotCaptured)
{
    ClientPost xFirst(kuPost + 1), xSecond(kuPost + 2);
    ZT_FrontEnd_Multiplayer_Neighbours xPages;
    EXPECT_EQ(2u, xPages.GetUncapturedCommandPosts());
    ZT_Message_CommandPost_ClientUpdate xUpdate;
    xUpdate.iState = Post::kiCaptured;
    xUpdate.fCaptureProgress = 1.0f;
    ASSERT_TRUE(xSecond.ApplyUpdate(xUpdate));
    EXPECT_EQ(1u, xPages.GetUncapturedCommandPosts());
}
} // namespace ZT_CommandPostVolume_Test
