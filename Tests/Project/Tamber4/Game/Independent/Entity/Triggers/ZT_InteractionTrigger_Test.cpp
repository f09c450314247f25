// Interaction triggers: the server half's interactions, who may ask for
// them and the resets; the client half's interaction test, presses, resets
// and line of sight; records and create data.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ZT_InteractionTrigger_Test
{
using Server = ZT_ServerEntity_InteractionTrigger;
using Client = ZT_ClientEntity_InteractionTrigger;
using Tolva_LevelLogicTestSupport::Bytes;
using Tolva_TriggerTestSupport::g_xLog;
using Log = std::vector<std::string>;
using Tolva_CommandConsole_TestSupport::StoredLinesContain;

constexpr unsigned int kuTrigger = 5700u;
constexpr unsigned int kuActor = 5710u;
constexpr unsigned int kuTarget = 5720u;
constexpr unsigned int kuWall = 5730u;

// The world the triggers see: one local player actor, server actors by
// guid, one target container and at most one wall.
class World final : public ZT_InteractionTrigger_Neighbours
{
public:
    // iMachine is the machine that owns the actor; the server compares it with the machine a
    // message came from.
    struct ServerActor
    {
        unsigned int uGuid;
        Tolva_Vector_3 xPosition;
        bool bPlayer;
        int iMachine;
    };
    // Points to the fixture's actor without owning it. Null stands for a machine without a player
    // actor.
    ZT_ClientEntity_Actor* pxPlayer = nullptr;
    // Inside the fixture's volume, so a test that wants nobody inside has to move the player, as
    // the ones using x = 5 do.
    Tolva_Vector_3 xPosition{0.0f, 1.0f, 0.0f};
    Tolva_Vector_3 xAim{0.0f, 0.0f, 1.0f};
    unsigned int uSlot = 0;
    unsigned int uStance = 0;
    bool bSequence = false;
    bool bBusy = false;
    bool bReloading = false;
    bool bHeld = false;
    // When false, GetPlayerSlot fails and the trigger has no player info to go by.
    bool bHasInfo = true;
    bool bSingle = true;
    bool bHost = false;
    bool bWall = false;
    std::vector<ServerActor> axServer;
    Log xLog;

    ZT_ClientEntity_Actor* GetPlayerActor() override { return pxPlayer; }
    ZT_ClientEntity_Actor* FindClientActor(unsigned int uGuid) override { return pxPlayer && pxPlayer->GetGuid() == uGuid ? pxPlayer : nullptr; }
    // The slot is written even when the call fails, so only the result tells whether it counts.
    bool GetPlayerSlot(ZT_ClientEntity_Actor&, unsigned int& ruSlot) override
    {
        ruSlot = uSlot;
        return bHasInfo;
    }
    bool IsThrowingOrPlacing(ZT_ClientEntity_Actor&) override { return bBusy; }
    bool IsReloading(ZT_ClientEntity_Actor&) override { return bReloading; }
    bool IsHeldByAnother(ZT_ClientEntity_Actor&) override { return bHeld; }
    Tolva_Vector_3 GetPosition(ZT_ClientEntity_Actor&) override { return xPosition; }
    Tolva_Vector_3 GetAimDirection(ZT_ClientEntity_Actor&) override { return xAim; }
    unsigned int GetStance(ZT_ClientEntity_Actor&) override { return uStance; }
    bool IsSequenceActiveForAI(ZT_ClientEntity_Actor&) override { return bSequence; }
    bool IsLocalPlayer(ZT_ClientEntity_Actor& rxActor) override { return &rxActor == pxPlayer; }
    bool IsSinglePlayer() override { return bSingle; }
    bool IsLobbyHost() override { return bHost; }
    // Answers for whatever guid is asked, but only for the interaction marker's hash. The point
    // has the same x and height as the container below, so the line between them runs straight
    // along z.
    bool FindActorMarker(unsigned int, unsigned int uNameHash, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, 1.5f, 0.0f);
        return uNameHash == ZT_Interaction::kuMarkerHash;
    }
    // The container is 4 units from the marker along z. Only kuTarget is found, so an interaction
    // needs that target before its line of sight can matter.
    bool FindContainer(unsigned int uGuid, Tolva_Vector_3& rxPosition, unsigned int& ruType) override
    {
        rxPosition = Tolva_Vector_3(0.0f, 1.5f, 4.0f);
        ruType = 4;
        return uGuid == kuTarget;
    }
    // With a wall the hit comes at 2 units, short of the container at 4. Without one the full
    // distance and guid 0 are given back.
    bool CastRay(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float fDistance, unsigned int, float& rfHit, unsigned int& ruHit) override
    {
        rfHit = bWall ? 2.0f : fDistance;
        ruHit = bWall ? kuWall : 0u;
        return bWall;
    }
    // When no actor has the guid, the outputs are left as they were and only the false result
    // counts.
    bool FindServerActor(unsigned int uGuid, Tolva_Vector_3& rxPosition, bool& rbPlayer, int& riMachine) override
    {
        for (ServerActor const& rxActor : axServer)
            if (rxActor.uGuid == uGuid)
            {
                rxPosition = rxActor.xPosition;
                rbPlayer = rxActor.bPlayer;
                riMachine = rxActor.iMachine;
                return true;
            }
        return false;
    }
    // A string of 0 means that the interaction has no text. Many tests rest on this, since
    // Texts(…, 0) leaves a trigger with a single interaction to do.
    bool IsValidText(unsigned int, unsigned int uString) override { return uString != 0; }
    bool CanRenderPrompt(int) override { return true; }
    // The string is logged in decimal, so text 0x11 shows up as 17 and 0x22 as 34. The suffix
    // appears only for prompts queued as not validated.
    void QueuePrompt(unsigned int uPrompt, unsigned int, unsigned int uString, bool bValidated) override
    {
        xLog.push_back("prompt " + std::to_string(uPrompt) + " " + std::to_string(uString) + (bValidated ? "" : " unvalidated"));
    }
    void RemoveQueuedPrompts(unsigned int uPrompt) override { xLog.push_back("remove " + std::to_string(uPrompt)); }
    void RequestTutorial(unsigned int uTutorial) override { xLog.push_back("tutorial " + std::to_string(uTutorial)); }
    void ReportInteraction(ZT_ClientEntity_Actor&, int iType) override { xLog.push_back("report " + std::to_string(iType)); }
};

// The actor's server half: what reached it.
class ActorProbe final : public Tolva_Entity_Server
{
public:
    // Takes the actor's own guid, so that messages the trigger sends to the actor arrive here.
    explicit ActorProbe(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // A copy is kept because the test looks at the message after the send is over, when the
        // message itself may be gone.
        m_xGot.push_back(Tolva_LevelLogicTestSupport::Copy(pxMessage));
        return true;
    }
    bool HasClientEntities() const override { return false; }
    std::vector<Tolva_LevelLogicTestSupport::Handled> m_xGot;
};

// Built with the game's own writer, so the payload has the layout the server reads: 8 bytes
// holding the actor and the index of the interaction.
Bytes Triggered(unsigned int uActor, unsigned char ucIndex)
{
    unsigned char auc[ZT_Interaction::kuTriggeredBytes];
    ZT_Interaction::WriteTriggered(auc, uActor, ucIndex);
    return Bytes(auc, auc + sizeof auc);
}

// Holds both halves of one trigger and the world they ask about. Tests change the server half
// first and then call MakeClient, which passes the server's state on through the create data.
class ZT_InteractionTriggerTest : public Tolva_LevelLogicTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_LevelLogicTestSupport::Fixture::SetUp();
        // Installed before the trigger halves exist, so all their questions about players, rays
        // and prompts go to m_xWorld.
        ZT_InteractionTrigger_Neighbours::Install(&m_xWorld);
        Tolva_TriggerTestSupport::EventBlocks({ZT_Interaction::kiEventFirst, ZT_Interaction::kiEventSecond, 4});
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, kuActor);
        m_xWorld.pxPlayer = m_pxActor.get();
        // The server's view of the same player: same guid, inside the volume and owned by this
        // machine, so messages sent with ToServer's default machine are accepted.
        m_xWorld.axServer.push_back({kuActor, Tolva_Vector_3(0.0f, 1.0f, 0.0f), true, Tolva_Message::kiThisMachine});
        m_pxServer = std::make_unique<Server>(Server::kusClassID, kuTrigger);
        // The box covers x from -2 to 2, y from 0 to 3 and z from -2 to 2. Positions in the tests
        // are chosen against these limits.
        m_pxServer->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-2.0f, 2.0f, 0.0f, 3.0f, -2.0f, 2.0f), Tolva_Quat()));
        m_pxServer->SetFlags(Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide);
        Tolva_TriggerTestSupport::SetEventTable(*m_pxServer, {ZT_Interaction::kiEventFirst, ZT_Interaction::kiEventSecond, 4});
        m_pxServer->SetEntityActive(true);
        // Only the first interaction has a text by default, so doing it completes the trigger;
        // tests of two interactions set both texts themselves.
        Texts(0x11u, 0u);
    }
    // The two halves and the actor go while the world is still installed. The world is a member of
    // this fixture, so it must be uninstalled before the fixture is destroyed, or the pointer
    // would be left dangling.
    void TearDown() override
    {
        m_pxClient.reset();
        m_pxServer.reset();
        m_pxActor.reset();
        ZT_InteractionTrigger_Neighbours::Install(nullptr);
        Tolva_LevelLogicTestSupport::Fixture::TearDown();
    }
    // Changes the server half only. A client made earlier keeps its old texts, so this has to come
    // before MakeClient.
    void Texts(unsigned int uFirst, unsigned int uSecond)
    {
        m_pxServer->GetInteractions()[0].uTextString = uFirst;
        m_pxServer->GetInteractions()[1].uTextString = uSecond;
    }
    // Lets the real server half write the bytes, so the client tests also cover the agreement
    // between its writer and the client's reader.
    Bytes CreateData() const
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        m_pxServer->WriteToClientCreateStream(xOut);
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // Gives the client the server's state as it is at this call, including interactions already
    // done. Later changes to the server's options do not reach it, which is why loops over options
    // make a new client for each case. The returned reference ends with the next call.
    Client& MakeClient()
    {
        m_pxClient = std::make_unique<Client>(Client::kusClassID, kuTrigger);
        Tolva_LevelLogicTestSupport::Deliver(*m_pxClient, Tolva_Entity_Server::kusMsgCreateWithPayload, CreateData());
        return *m_pxClient;
    }
    // A message to the server half as if from that machine.
    bool ToServer(unsigned short usMsgID, Bytes const& xPayload, short sMachine = Tolva_Message::kiThisMachine)
    {
        Tolva_Message* const pxMessage = Tolva_LevelLogicTestSupport::MakeWithPayload(usMsgID, kuTrigger, xPayload);
        // The sender is set by hand before the message is handled, so a test can play another
        // machine without a connection.
        pxMessage->sFromMachine = sMachine;
        bool const bHandled = m_pxServer->HandleMessage(pxMessage);
        // Destroyed only after handling, and here, since the test made the message itself.
        Tolva_Network::DestroyMessage(pxMessage);
        return bHandled;
    }
    World m_xWorld;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    std::unique_ptr<Server> m_pxServer;
    std::unique_ptr<Client> m_pxClient;
};

// ---------------------------------------------------------------------------
// Server half

TEST_F(ZT_InteractionTriggerTest, ServerInteractionsFireTheirEventsAndTellClientsAndActor)
{
    Texts(0x11u, 0x22u);
    // Given to the second interaction alone, so the actor's message below shows which of the two
    // it was built from.
    m_pxServer->GetInteractions()[1].uTargetGuid = kuTarget;
    m_pxServer->GetInteractions()[1].iType = 16;
    ASSERT_TRUE(ToServer(ZT_Interaction::kusMsgFirst, Triggered(kuActor, 0)));
    EXPECT_TRUE(m_pxServer->IsFirstDone());
    EXPECT_EQ(kuActor, m_pxServer->GetTriggeringEntity());
    EXPECT_FALSE(m_pxServer->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered) << "both have texts: both must be done";
    // Made after the first interaction, so the client learns of that one from its create data and
    // only the second reaches it as a message. The probe is made at the same point and must
    // therefore receive exactly one message.
    Client& rxClient = MakeClient();
    ActorProbe xActor(kuActor);
    g_xLog.clear();
    ASSERT_TRUE(ToServer(ZT_Interaction::kusMsgSecond, Triggered(kuActor, 1)));
    EXPECT_TRUE(m_pxServer->IsTriggered());
    EXPECT_TRUE(m_pxServer->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered);
    EXPECT_EQ((Log{"7000 got 10176 from 5700"}), g_xLog);
    // The clients hear 0x8147, the actor 0x8147 with the second
    // interaction's target and type.
    EXPECT_TRUE(rxClient.IsSecondDone());
    ASSERT_EQ(1u, xActor.m_xGot.size());
    EXPECT_EQ(ZT_Interaction::kusMsgSecond, xActor.m_xGot[0].usMsgID);
    // Two 32-bit values, the target 5720 first and then the type 16. This differs from the payload
    // sent to the server, which holds the actor and an index.
    Bytes xExpected;
    Tolva_LevelLogicTestSupport::Append(xExpected, static_cast<int32_t>(kuTarget));
    Tolva_LevelLogicTestSupport::Append(xExpected, static_cast<int32_t>(16));
    EXPECT_EQ(xExpected, xActor.m_xGot[0].xPayload);
    // Both done: a further interaction changes nothing.
    g_xLog.clear();
    ToServer(ZT_Interaction::kusMsgFirst, Triggered(kuActor, 0));
    EXPECT_TRUE(g_xLog.empty());
}

TEST_F(ZT_InteractionTriggerTest, ASecondInteractionWithoutTextSetsTheTriggeredBitAndResetsByTen)
{
    ASSERT_TRUE(ToServer(ZT_Interaction::kusMsgFirst, Triggered(kuActor, 0)));
    // The flag and IsTriggered are separate states. The first interaction completes the trigger
    // and sets the flag, while IsTriggered, which turned true after a second interaction in the
    // test above, stays false.
    EXPECT_TRUE(m_pxServer->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered);
    EXPECT_FALSE(m_pxServer->IsTriggered());
    EXPECT_TRUE(m_pxServer->ShouldSkipUpdate()) << "the server's own untrigger test never runs";
    Client& rxClient = MakeClient();
    ASSERT_TRUE(rxClient.IsFirstDone()) << "from the create data";
    g_xLog.clear();
    // The reset has an empty payload; the server judges it by the sending machine, which here is
    // the one that owns the interacting actor.
    ASSERT_TRUE(ToServer(ZT_Interaction::kusMsgReset, {}));
    EXPECT_FALSE(m_pxServer->IsFirstDone());
    EXPECT_EQ(TOLVA_GUID_NONE, m_pxServer->GetTriggeringEntity());
    EXPECT_FALSE(m_pxServer->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered);
    // The reset fires event 4, once, and its receiver gets 104.
    EXPECT_EQ((Log{"7000 got 104 from 5700"}), g_xLog);
    EXPECT_FALSE(rxClient.IsFirstDone()) << "the clients heard 10";
    EXPECT_TRUE(m_pxServer->IsEntityActive()) << "not deactivated: the level trigger's flag is clear";
}

TEST_F(ZT_InteractionTriggerTest, TheServerTakesInteractionsOnlyFromTheSendersOwnActorInside)
{
    // Each of the three extra actors breaks a single rule. 5711 is inside but belongs to machine
    // 2, 5712 stands at x = 9 where the box ends at 2, and 5713 is inside but is no player.
    m_xWorld.axServer.push_back({5711u, Tolva_Vector_3(0.0f, 1.0f, 0.0f), true, 2});
    m_xWorld.axServer.push_back({5712u, Tolva_Vector_3(9.0f, 1.0f, 0.0f), true, Tolva_Message::kiThisMachine});
    m_xWorld.axServer.push_back({5713u, Tolva_Vector_3(0.0f, 1.0f, 0.0f), false, Tolva_Message::kiThisMachine});
    // szLine is the part of the console line that names the reason, so each case must fail for its
    // own rule and not for some other.
    struct Case
    {
        Bytes xPayload;
        short sMachine;
        char const* szLine;
    } const axCases[] = {
        {Triggered(kuActor, 2), Tolva_Message::kiThisMachine, "no such interaction"},
        {Triggered(kuActor, 255), Tolva_Message::kiThisMachine, "no such interaction"},
        {Triggered(5711u, 0), Tolva_Message::kiThisMachine, "not the sender's actor"},
        {Triggered(kuActor, 0), 2, "not the sender's actor"},
        {Triggered(5712u, 0), Tolva_Message::kiThisMachine, "not inside"},
        {Triggered(5713u, 0), Tolva_Message::kiThisMachine, "not a live player actor"},
        {Triggered(5799u, 0), Tolva_Message::kiThisMachine, "not a live player actor"},
        {Bytes(7, 0), Tolva_Message::kiThisMachine, "7 bytes, 8 expected"},
        {Bytes(), Tolva_Message::kiThisMachine, "0 bytes, 8 expected"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szLine);
        // Several cases expect the same words, so the lines of the case before must be cleared or
        // they would satisfy this one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        g_xLog.clear();
        // A refused message still counts as handled. The refusal shows only in the console line
        // and in the state that stays as it was.
        EXPECT_TRUE(ToServer(ZT_Interaction::kusMsgFirst, rxCase.xPayload, rxCase.sMachine));
        EXPECT_TRUE(StoredLinesContain(rxCase.szLine));
        EXPECT_FALSE(m_pxServer->IsFirstDone());
        EXPECT_EQ(TOLVA_GUID_NONE, m_pxServer->GetTriggeringEntity());
        EXPECT_TRUE(g_xLog.empty());
    }
    // The remote player from its own machine is taken.
    EXPECT_TRUE(ToServer(ZT_Interaction::kusMsgFirst, Triggered(5711u, 0), 2));
    // The same actor was refused above when the message came from this machine, so the match of
    // actor and sender decides, not being local.
    EXPECT_EQ(5711u, m_pxServer->GetTriggeringEntity());
}

TEST_F(ZT_InteractionTriggerTest, OnlyTheInteractorsMachineResetsTheServer)
{
    // The interactor belongs to machine 2, so after the next step a reset from 2 is the only one
    // the server may take.
    m_xWorld.axServer.push_back({5711u, Tolva_Vector_3(0.0f, 1.0f, 0.0f), true, 2});
    ASSERT_TRUE(ToServer(ZT_Interaction::kusMsgFirst, Triggered(5711u, 0), 2));
    ToServer(ZT_Interaction::kusMsgReset, {}, 3);
    // The refused reset must leave the interaction done, or one player could end what another is
    // still doing.
    EXPECT_TRUE(m_pxServer->IsFirstDone());
    EXPECT_TRUE(StoredLinesContain("reset from machine 3 refused"));
    ToServer(ZT_Interaction::kusMsgReset, {}, 2);
    EXPECT_FALSE(m_pxServer->IsFirstDone());
    // Nothing done: a late reset from any machine is dropped quietly.
    Tolva_CommandConsole_TestSupport::ClearStore();
    // The store was cleared just before, because the line from the first refusal would otherwise
    // still be found.
    ToServer(ZT_Interaction::kusMsgReset, {}, 3);
    EXPECT_FALSE(StoredLinesContain("refused"));
}

TEST_F(ZT_InteractionTriggerTest, TheSatchelChargeTriggerMadeAtRunTime)
{
    Server* const pxSatchel = Server::Create(kuTarget, Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Quat());
    ASSERT_NE(nullptr, pxSatchel);
    // Create hands back a bare pointer; the test takes ownership here so that the trigger is
    // destroyed even when a later check fails.
    std::unique_ptr<Server> const xOwned(pxSatchel);
    EXPECT_TRUE(pxSatchel->IsCreatedAtRunTime());
    // Guids made at run time start at 10000000, well above the ones the tests give out by hand.
    EXPECT_GE(pxSatchel->GetGuid(), 10000000u);
    EXPECT_TRUE(pxSatchel->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide);
    // With this flag clear a reset does not deactivate the trigger, so it can be used again.
    EXPECT_FALSE(pxSatchel->GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagDeactivateAfterUnTrigger);
    ZT_InteractionInfo const& rxFirst = pxSatchel->GetInteractions()[0];
    EXPECT_EQ(7, rxFirst.iType);
    EXPECT_EQ(kuTarget, rxFirst.uTargetGuid);
    EXPECT_EQ(0x0033155Fu, rxFirst.uTextPage);
    EXPECT_EQ(0xECA5CC0Au, rxFirst.uTextString);
    EXPECT_EQ(45, rxFirst.iControlAction);
    EXPECT_EQ(107, pxSatchel->GetInteractions()[1].iControlAction);
    // The volume lies around the position given to Create. A point 4.5 above it is inside and one
    // 5.5 above it is not, so the top lies between the two.
    EXPECT_TRUE(pxSatchel->Contains(Tolva_Vector_3(10.5f, 4.5f, -0.5f)));
    EXPECT_FALSE(pxSatchel->Contains(Tolva_Vector_3(10.0f, 5.5f, 0.0f)));
}

// ---------------------------------------------------------------------------
// Records and create data

TEST_F(ZT_InteractionTriggerTest, RecordsOfEveryVersionAndDamagedOnesRefused)
{
    // The options and fields are set to values that would stand out against a new trigger, so that
    // the checks on xRead can show what was really read.
    Server::Options xOptions;
    xOptions.bFacingTest = true;
    xOptions.bSecondPlayerOnly = true;
    xOptions.bHostOnlyInMultiplayer = true;
    xOptions.fFacingAngle = 30.0f;
    xOptions.xFacingDirection = {1.0f, 0.0f, 0.0f};
    m_pxServer->SetOptions(xOptions);
    Texts(0x11u, 0x22u);
    // A reference to the server's own pair, so the assignments below change the trigger that is
    // about to be written.
    ZT_Interaction::Pair& ax = m_pxServer->GetInteractions();
    ax[0].uTargetGuid = kuTarget;
    ax[1].iType = 27;
    ax[0].iControlAction = 3;
    ax[1].bQueueUnvalidated = true;
    ax[1].bAllowedInStance1 = true;
    Tolva_Chunk_Memory_Stream xOut(1024u);
    m_pxServer->WriteToChunkStream(xOut);
    Bytes const xRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto const Read = [](Server& rxServer, Bytes const& xBytes) {
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        return rxServer.ReadFromChunkStream(xIn);
    };
    Server xRead(Server::kusClassID, 5701u);
    ASSERT_TRUE(Read(xRead, xRecord));
    EXPECT_TRUE(xRead.GetOptions().bFacingTest);
    EXPECT_TRUE(xRead.GetOptions().bSecondPlayerOnly);
    EXPECT_TRUE(xRead.GetOptions().bHostOnlyInMultiplayer);
    EXPECT_FLOAT_EQ(30.0f, xRead.GetOptions().fFacingAngle);
    EXPECT_EQ(kuTarget, xRead.GetInteractions()[0].uTargetGuid);
    EXPECT_EQ(0x22u, xRead.GetInteractions()[1].uTextString);
    EXPECT_EQ(27, xRead.GetInteractions()[1].iType);
    EXPECT_EQ(3, xRead.GetInteractions()[0].iControlAction);
    EXPECT_TRUE(xRead.GetInteractions()[1].bQueueUnvalidated);
    EXPECT_TRUE(xRead.GetInteractions()[1].bAllowedInStance1);

    // A version 12 and every cut are refused.
    Bytes xLater = xRecord;
    // The version is the first 4 bytes of the record. Only these are replaced, so the refusal can
    // come from nothing but the version.
    unsigned int const uLater = 12;
    std::memcpy(xLater.data(), &uLater, sizeof uLater);
    Server xRefused(Server::kusClassID, 5702u);
    EXPECT_FALSE(Read(xRefused, xLater));
    EXPECT_TRUE(StoredLinesContain("record version 12 unknown"));
    // Every cut is read into a new trigger, so no read can lean on fields filled in by an earlier
    // one.
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Server xCut(Server::kusClassID, 5703u);
        return xCut.ReadFromChunkStream(rxIn);
    });
}

TEST_F(ZT_InteractionTriggerTest, OlderRecordsReadTheirOwnFields)
{
    // Version 3: the engine record, facing test, the two slots, angle,
    // direction and the first text; version 4 adds a skipped byte after
    // the facing test.
    for (unsigned int const uVersion : {3u, 4u})
    {
        SCOPED_TRACE(uVersion);
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xOut << uVersion;
        // The qualified call writes just the engine's part. The plain call would run the
        // interaction trigger's own writer and add the fields of the current version.
        m_pxServer->Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(xOut);
        xOut << true;
        // If the reader did not skip this byte in version 4, every field after it would be read
        // one byte off and the checks on slot, angle and text would fail.
        if (uVersion == 4)
            xOut << static_cast<unsigned char>(0x5A);
        // The two flags are the first and second player slots. Of the last two words 0x77 is the
        // text's page and 0x88 its string, the one checked below.
        xOut << true << false << 45.0f << Tolva_Vector_3(0.0f, 0.0f, 1.0f) << 0x77u << 0x88u;
        Server xRead(Server::kusClassID, 5704u);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        // Equal positions show that the reader took every byte and no more; a field too many or
        // too few would shift whatever follows the record in a level.
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_TRUE(xRead.GetOptions().bFacingTest);
        EXPECT_TRUE(xRead.GetOptions().bFirstPlayerOnly);
        EXPECT_FLOAT_EQ(45.0f, xRead.GetOptions().fFacingAngle);
        EXPECT_EQ(0x88u, xRead.GetInteractions()[0].uTextString);
        // These versions store no target, and the interaction then has 999 as its target guid.
        EXPECT_EQ(999u, xRead.GetInteractions()[0].uTargetGuid);
    }
}

TEST_F(ZT_InteractionTriggerTest, CreateDataGivesTheClientItsFieldsAndTheFacingCosine)
{
    Server::Options xOptions;
    xOptions.bFacingTest = true;
    // The client holds the cosine and not the angle, and cos 60° is 0.5. The tolerance allows for
    // rounding in the conversion to radians.
    xOptions.fFacingAngle = 60.0f;
    xOptions.xFacingDirection = {0.0f, 0.0f, 1.0f};
    m_pxServer->SetOptions(xOptions);
    m_pxServer->GetInteractions()[0].uTargetGuid = kuTarget;
    Client& rxClient = MakeClient();
    EXPECT_NEAR(0.5f, rxClient.GetFacingCosine(), 1e-5f);
    EXPECT_EQ(kuTarget, rxClient.GetInteractions()[0].uTargetGuid);
    EXPECT_EQ(45, rxClient.GetInteractions()[0].iControlAction);
    EXPECT_TRUE(rxClient.Contains(Tolva_Vector_3(1.0f, 1.0f, 1.0f)));

    // Made without create data, so it shows the defaults: 151 is the second interaction's control
    // action on a new client.
    Client xFresh(Client::kusClassID, 5705u);
    EXPECT_EQ(151, xFresh.GetInteractions()[1].iControlAction);
    Bytes xShort = CreateData();
    // One missing byte is enough to have the create data reported as cut short.
    xShort.pop_back();
    Tolva_LevelLogicTestSupport::Deliver(xFresh, Tolva_Entity_Server::kusMsgCreateWithPayload, xShort);
    EXPECT_EQ(151, xFresh.GetInteractions()[1].iControlAction);
    EXPECT_TRUE(StoredLinesContain("create data cut short"));
}

// ---------------------------------------------------------------------------
// Client half

TEST_F(ZT_InteractionTriggerTest, FirstPlayerOnlyHidesTheSecondPlayersPrompt)
{
    Server::Options xOptions;
    xOptions.bFirstPlayerOnly = true;
    m_pxServer->SetOptions(xOptions);
    Client& rxClient = MakeClient();
    // Slots count from 0, so 1 is the second player.
    m_xWorld.uSlot = 1;
    EXPECT_FALSE(rxClient.CanBeTriggered());
    // The refusal comes before any prompt is queued: the excluded player is not shown the
    // interaction either.
    EXPECT_TRUE(m_xWorld.xLog.empty());
    m_xWorld.uSlot = 0;
    EXPECT_TRUE(rxClient.CanBeTriggered());
    EXPECT_EQ((Log{"prompt 46 17"}), m_xWorld.xLog);
}

TEST_F(ZT_InteractionTriggerTest, ThePlayerRulesAndTheHostRule)
{
    // pfnSet changes the world for its case. The lambdas capture nothing, which is what lets them
    // convert to plain function pointers.
    struct Case
    {
        void (*pfnSet)(World&);
        bool bHostOnly;
        bool bAccepted;
        char const* szWhat;
    } const axCases[] = {
        {[](World&) {}, false, true, "idle"},
        {[](World& w) { w.bBusy = true; }, false, false, "throwing or placing"},
        {[](World& w) { w.bHasInfo = false; }, false, false, "no player info"},
        {[](World& w) { w.bReloading = true; }, false, false, "reloading"},
        {[](World& w) { w.bHeld = true; }, false, false, "carried by another"},
        {[](World& w) { w.pxPlayer = nullptr; }, false, false, "no player actor"},
        {[](World&) {}, true, true, "host only, single player"},
        {[](World& w) { w.bSingle = false; }, true, false, "host only, multiplayer, not the host"},
        {[](World& w) { w.bSingle = false; w.bHost = true; }, true, true, "host only, multiplayer, the host"},
        {[](World& w) { w.bSingle = false; }, false, true, "multiplayer without the host rule"},
    };
    // Kept aside because one case sets the world's player to null, and the loop has to restore it
    // for the next.
    ZT_ClientEntity_Actor* const pxPlayer = m_xWorld.pxPlayer;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.pxPlayer = pxPlayer;
        // Everything a case can change is put back first, so each case differs from the idle world
        // only by its own pfnSet.
        m_xWorld.bBusy = m_xWorld.bReloading = m_xWorld.bHeld = m_xWorld.bSequence = m_xWorld.bHost = false;
        m_xWorld.bHasInfo = m_xWorld.bSingle = true;
        rxCase.pfnSet(m_xWorld);
        Server::Options xOptions;
        xOptions.bHostOnlyInMultiplayer = rxCase.bHostOnly;
        m_pxServer->SetOptions(xOptions);
        EXPECT_EQ(rxCase.bAccepted, MakeClient().CanBeTriggered());
    }
    // Stance 1 hides a prompt not allowed in it, not the interaction.
    m_xWorld.pxPlayer = pxPlayer;
    // The last case of the loop left this false. The checks below are about the stance and start
    // from single player again.
    m_xWorld.bSingle = true;
    m_xWorld.uStance = 1;
    m_xWorld.xLog.clear();
    EXPECT_TRUE(MakeClient().CanBeTriggered());
    EXPECT_TRUE(m_xWorld.xLog.empty());
    m_pxServer->GetInteractions()[0].bAllowedInStance1 = true;
    m_pxServer->GetInteractions()[0].bQueueUnvalidated = true;
    EXPECT_TRUE(MakeClient().CanBeTriggered());
    // The player is still in stance 1, so bAllowedInStance1 is what brings the prompt back, and
    // bQueueUnvalidated is what marks it as unvalidated.
    EXPECT_EQ((Log{"prompt 46 17 unvalidated"}), m_xWorld.xLog);
}

TEST_F(ZT_InteractionTriggerTest, TheFacingConeAcceptsStrictlyInside)
{
    // About 0.707 on both axes: a unit vector 45 degrees off the facing direction, whose cosine is
    // the same 0.707.
    float const fRoot = std::sqrt(0.5f);
    // An aim passes when its cosine with the direction is greater than the cosine of the angle. At
    // 60 degrees 0.707 > 0.5 passes, and at 30 degrees 0.707 > 0.866 fails. At 0 degrees even a
    // straight aim fails, as 1 > 1 is false, and at 180 the exact opposite fails on -1 > -1.
    // Straight up flattens to a zero vector, whose 0 > -1 passes.
    struct Case
    {
        float fAngle;
        Tolva_Vector_3 xAim;
        bool bAccepted;
        char const* szWhat;
    } const axCases[] = {
        {0.0f, {0.0f, 0.0f, 1.0f}, false, "0 degrees, straight along"},
        {0.0f, {0.0f, -0.5f, 1.0f}, false, "0 degrees, along and down"},
        {180.0f, {0.0f, 0.0f, 1.0f}, true, "180 degrees, along"},
        {180.0f, {1.0f, 0.0f, 0.0f}, true, "180 degrees, aside"},
        {180.0f, {0.0f, 1.0f, 0.0f}, true, "180 degrees, straight up (flattened to zero)"},
        {180.0f, {0.0f, 0.0f, -1.0f}, false, "180 degrees, the exact opposite"},
        {60.0f, {fRoot, 0.0f, fRoot}, true, "60 degrees, 45 aside"},
        {30.0f, {fRoot, 0.0f, fRoot}, false, "30 degrees, 45 aside"},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Server::Options xOptions;
        xOptions.bFacingTest = true;
        xOptions.fFacingAngle = rxCase.fAngle;
        xOptions.xFacingDirection = {0.0f, 0.0f, 1.0f};
        m_pxServer->SetOptions(xOptions);
        m_xWorld.xAim = rxCase.xAim;
        EXPECT_EQ(rxCase.bAccepted, MakeClient().CanBeTriggered());
    }
}

TEST_F(ZT_InteractionTriggerTest, SabotageBehindAWallCountsTheVolumeEmpty)
{
    // Types 15, 16 and 18 need a clear line from the actor's marker to the target; types 0 and 10
    // are accepted through the wall. The case of type 16 without a wall shows that the wall, and
    // not the type, is what empties the volume.
    struct Case
    {
        int iType;
        bool bWall;
        bool bOccupied;
    } const axCases[] = {{16, true, false}, {16, false, true}, {15, true, false}, {18, true, false}, {0, true, true}, {10, true, true}};
    // Set to the one container the world can find, so the ray has an end point.
    m_pxServer->GetInteractions()[0].uTargetGuid = kuTarget;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iType);
        m_pxServer->GetInteractions()[0].iType = rxCase.iType;
        m_xWorld.bWall = rxCase.bWall;
        Client& rxClient = MakeClient();
        EXPECT_EQ(rxCase.bOccupied, rxClient.IsVolumeOccupied());
        EXPECT_EQ(rxCase.bOccupied, rxClient.CanBeTriggered());
    }
    // Outside the volume nobody occupies it.
    m_xWorld.bWall = false;
    // x = 5 is outside the box, which ends at 2. The wall is taken away first, so the position
    // alone makes the volume empty.
    m_xWorld.xPosition = Tolva_Vector_3(5.0f, 1.0f, 0.0f);
    EXPECT_FALSE(MakeClient().IsVolumeOccupied());
}

TEST_F(ZT_InteractionTriggerTest, APressIsSentAtTheNextUpdateAndOnlyTheInteractorResets)
{
    m_pxServer->GetInteractions()[0].iType = 10;
    Client& rxClient = MakeClient();
    // The argument picks the interaction: false for the first, true for the second. The call only
    // marks it pending; the messages go out in the Update that follows.
    rxClient.SetTriggered(false);
    rxClient.Update();
    EXPECT_TRUE(rxClient.IsFirstDone());
    EXPECT_FALSE(rxClient.IsFirstPending());
    EXPECT_EQ(kuActor, rxClient.GetTriggeringEntity());
    EXPECT_TRUE(rxClient.GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered);
    // The whole log is compared: the queued prompt is removed before the interaction is reported,
    // and nothing else happens in that update.
    EXPECT_EQ((Log{"remove 46", "report 10"}), m_xWorld.xLog);
    // The server half heard 5 with the actor and index 0.
    EXPECT_TRUE(m_pxServer->IsFirstDone());
    EXPECT_EQ(kuActor, m_pxServer->GetTriggeringEntity());
    EXPECT_EQ(0, m_pxServer->GetCurrentInteraction());

    // Still inside: no reset. Another machine's client (whose player did not
    // interact) never resets.
    rxClient.Update();
    EXPECT_TRUE(rxClient.IsFirstDone());
    // From here the volume is empty for the player, so what the next two updates do depends only
    // on who the local player is.
    m_xWorld.xPosition = Tolva_Vector_3(5.0f, 1.0f, 0.0f);
    ZT_ClientEntity_Actor* const pxPlayer = m_xWorld.pxPlayer;
    // Stands for a machine whose player is not the interactor. If such a client reset the trigger,
    // it would end an interaction it had no part in.
    m_xWorld.pxPlayer = nullptr;
    rxClient.Update();
    EXPECT_TRUE(rxClient.IsFirstDone());
    // The interactor left: reset and 10 to the server half.
    m_xWorld.pxPlayer = pxPlayer;
    // The same position as in the update before, but now the local player is the actor that
    // interacted, and this is enough for the reset.
    rxClient.Update();
    EXPECT_FALSE(rxClient.IsFirstDone());
    EXPECT_EQ(TOLVA_GUID_NONE, rxClient.GetTriggeringEntity());
    EXPECT_FALSE(m_pxServer->IsFirstDone()) << "the server half heard 10";
}

TEST_F(ZT_InteractionTriggerTest, ASearchResetsWhenItsSequenceEndsAndShowsTheUsedText)
{
    // A text from the list of search texts is what makes this trigger a search; the other tests
    // use texts like 0x11 and reset only when the player leaves.
    Texts(ZT_Interaction::kauSearchTexts[0], 0u);
    m_pxServer->GetInteractions()[0].uTargetGuid = kuTarget;
    Client& rxClient = MakeClient();
    rxClient.SetTriggered(false);
    // Set before the first update, so the sequence is already playing when the press is handled
    // and the second update has a reason to hold the reset back.
    m_xWorld.bSequence = true;
    rxClient.Update();
    rxClient.Update();
    EXPECT_TRUE(rxClient.IsFirstDone()) << "the search sequence still plays";
    m_xWorld.bSequence = false;
    rxClient.Update();
    EXPECT_FALSE(rxClient.IsFirstDone()) << "reset although the player stays inside";
    // The used text is taken from the same index as the search text it replaces, so the two lists
    // must stay in step.
    EXPECT_EQ(ZT_Interaction::kauUsedSearchTexts[0], rxClient.GetInteractions()[0].uTextString);
    m_xWorld.xLog.clear();
    EXPECT_TRUE(rxClient.CanBeTriggered());
    // The prompt carries the used text, which shows that the trigger can be prompted for again
    // after its reset.
    EXPECT_EQ((Log{"prompt 46 " + std::to_string(ZT_Interaction::kauUsedSearchTexts[0]), "tutorial 70"}), m_xWorld.xLog)
        << "its target is a container of type 4";
}

TEST_F(ZT_InteractionTriggerTest, TheServersAnnouncementMarksTheClientDone)
{
    Texts(0x11u, 0x22u);
    Client& rxClient = MakeClient();
    // Delivered without a payload, so the client cannot learn from it who interacted; the
    // triggering entity stays unset for that reason.
    ASSERT_TRUE(Tolva_LevelLogicTestSupport::Deliver(rxClient, ZT_Interaction::kusMsgFirst));
    EXPECT_TRUE(rxClient.IsFirstDone());
    EXPECT_EQ(TOLVA_GUID_NONE, rxClient.GetTriggeringEntity()) << "not this machine's player";
    // Occupied with the first done, the second decides: prompt for it only.
    m_xWorld.xLog.clear();
    EXPECT_TRUE(rxClient.CanBeTriggered());
    // 34 is 0x22, the second text. No prompt for 17, the first text, may appear now that the first
    // interaction is done.
    EXPECT_EQ((Log{"prompt 46 34"}), m_xWorld.xLog);
    ASSERT_TRUE(Tolva_LevelLogicTestSupport::Deliver(rxClient, ZT_Interaction::kusMsgSecond));
    EXPECT_TRUE(rxClient.IsSecondDone());
    // With both done nothing is left to offer, although the player still stands inside.
    EXPECT_FALSE(rxClient.CanBeTriggered());
}
} // namespace ZT_InteractionTrigger_Test

namespace ZT_InteractionTrigger_Test
{
// The player's input handler walks the client interaction triggers but
// leaves search triggers to their own input, reads each interaction's
// control and done state and marks a press pending.
TEST_F(ZT_InteractionTriggerTest, ThePlayersInputHandlerSeesTheClientTriggersButNotSearchTriggers)
{
    // The two actions are given different values, so a handler that mixed up the indices would be
    // noticed.
    m_pxServer->GetInteractions()[0].iControlAction = 45;
    m_pxServer->GetInteractions()[1].iControlAction = 107;
    Client& rxClient = MakeClient();
    // It must stay alive while the list is made: the test shows that an existing search trigger is
    // left out, not that none was there.
    ZT_ClientEntity_SearchTrigger const xSearch(ZT_ClientEntity_SearchTrigger::kusClassID, kuTrigger + 1);
    ZT_Actor_InputHandler_Neighbours xDefault;
    std::vector<ZT_ClientEntity_InteractionTrigger*> apxTriggers;
    xDefault.GetInteractionTriggers(apxTriggers);
    ASSERT_EQ(apxTriggers, std::vector<ZT_ClientEntity_InteractionTrigger*>{&rxClient});
    EXPECT_EQ(45, xDefault.GetInteractionControlAction(&rxClient, 0));
    EXPECT_EQ(107, xDefault.GetInteractionControlAction(&rxClient, 1));
    // There are two interactions, at 0 and 1; any index past them, such as 2, gives -1 for no
    // control.
    EXPECT_EQ(-1, xDefault.GetInteractionControlAction(&rxClient, 2));
    EXPECT_FALSE(xDefault.IsInteractionDone(&rxClient, 0));
    xDefault.SetTriggered(&rxClient, true);
    // Only marked so far. The interaction does not count as done until the trigger's own update
    // has handled the press.
    EXPECT_TRUE(rxClient.IsSecondPending());
    EXPECT_FALSE(rxClient.IsFirstPending());
    rxClient.Update();
    // Done although the first interaction was not pressed and the second has no text, so the
    // pending mark alone decides here.
    EXPECT_TRUE(xDefault.IsInteractionDone(&rxClient, 1));
}
} // namespace ZT_InteractionTrigger_Test
