#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_SearchTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace zt_searchtrigger_test
{
using Server = ZT_ServerEntity_SearchTrigger;
using Client = ZT_ClientEntity_SearchTrigger;
constexpr unsigned int kuPlayerA = 4001, kuPlayerB = 4002;
constexpr short kiMachineA = 1, kiMachineB = 2;

struct Sent
{
    unsigned short usMessage;
    std::vector<unsigned char> xPayload;
};

class World final : public ZT_SearchTrigger_Neighbours
{
public:
    bool ServerActorExists(unsigned int uGuid) const override { return m_xMachines.count(uGuid) != 0; }
    bool IsFromActorsMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        auto const it = m_xMachines.find(uGuid);
        return it != m_xMachines.end() && it->second == rxMessage.sFromMachine;
    }
    float GetServerTime() const override { return m_fServerTime; }
    void SetActorSearching(unsigned int uGuid, bool bSearching) override { m_xSearching[uGuid] = bSearching; }
    void SetActorSearchOption(unsigned int uGuid, bool bSet) override { m_xOption[uGuid] = bSet; }
    void PerformFirstInteraction(unsigned int, unsigned int uActor) override { m_xPerformedFor.push_back(uActor); }

    unsigned int GetLocalPlayerActor() const override { return m_uLocal; }
    bool HasLocalPlayerActorAndInfo() const override { return m_uLocal != kuNoGuid; }
    bool IsLocalActorIncapacitated() const override { return m_bIncapacitated; }
    bool ClientActorExists(unsigned int uGuid) const override { return uGuid == kuPlayerA || uGuid == kuPlayerB; }
    bool IsVolumeOccupiedForLocalPlayer(Tolva_VolumeGroup const&) const override { return m_bInside; }
    bool HasFirstInteractionText(unsigned int) const override { return true; }
    bool CanRenderPrompt(int iControl) const override { return iControl == Client::kiSearchControl; }
    void QueueActionPrompt(unsigned int) override { ++m_iPrompts; }
    void StartSearchIndicator(float, float) override { ++m_iIndicatorStarts; }
    void EndSearchIndicator() override { ++m_iIndicatorEnds; }
    float GetGameTimeStep() const override { return m_fStep; }
    float GetLocalTime() const override { return 0.0f; }
    void SendToServer(unsigned int, unsigned short usMessage, void const* pPayload, unsigned int uBytes) override
    {
        auto const* pucBytes = static_cast<unsigned char const*>(pPayload);
        m_xSent.push_back({usMessage, std::vector<unsigned char>(pucBytes, pucBytes + uBytes)});
    }
    std::vector<unsigned short> SentIDs() const
    {
        std::vector<unsigned short> xIDs;
        for (Sent const& rxSent : m_xSent)
            xIDs.push_back(rxSent.usMessage);
        return xIDs;
    }

    std::map<unsigned int, short> m_xMachines{{kuPlayerA, kiMachineA}, {kuPlayerB, kiMachineB}};
    std::map<unsigned int, bool> m_xSearching, m_xOption;
    std::vector<unsigned int> m_xPerformedFor;
    float m_fServerTime = 100.0f, m_fStep = 0.5f;
    unsigned int m_uLocal = kuPlayerA;
    bool m_bIncapacitated = false, m_bInside = true;
    int m_iPrompts = 0, m_iIndicatorStarts = 0, m_iIndicatorEnds = 0;
    std::vector<Sent> m_xSent;
};

// A message from a machine, with the actor's guid (and padding) when given.
struct Message
{
    Message(unsigned short usID, short sFrom, unsigned int uActor = 999, unsigned int uBytes = 0)
    {
        std::memcpy(aucData, &uActor, sizeof uActor);
        xMessage.usMsgID = usID;
        xMessage.sFromMachine = sFrom;
        xMessage.pData = uBytes ? aucData : nullptr;
        xMessage.uDataSize = uBytes;
    }
    unsigned char aucData[8] = {};
    Tolva_Message xMessage;
};

class ZT_SearchTriggerTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        ZT_SearchTrigger_Neighbours::Install(&m_xWorld);
        m_pxServer = std::make_unique<Server>(5600u);
        m_pxServer->SetSearchDuration(2.0f);
        m_pxServer->SetSearchOption(2, true);
        // Kept active after a reset, so that it can be searched again.
        m_pxServer->SetFlags(m_pxServer->GetFlags() & ~Server::kuFlagDeactivateAfterUnTrigger);
    }
    void TearDown() override
    {
        m_pxServer.reset();
        ZT_SearchTrigger_Neighbours::Install(nullptr);
        LocalServer::TearDown();
    }
    void Deliver(Message const& rxMessage) { m_pxServer->HandleMessage(&rxMessage.xMessage); }
    void Start(unsigned int uActor, short sFrom) { Deliver(Message(Server::kusMsgStartSearch, sFrom, uActor, 4)); }
    void Complete(unsigned int uActor, short sFrom) { Deliver(Message(Server::kusMsgInteraction, sFrom, uActor, 8)); }
    // The client half made from the server half's create data.
    std::unique_ptr<Client> MakeClient()
    {
        m_pxServer->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f), Tolva_Quat()));
        Tolva_Chunk_Memory_Stream xCreate(512u);
        m_pxServer->WriteToClientCreateStream(xCreate);
        auto pxClient = std::make_unique<Client>(5600u);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCreate.GetBuffer()), xCreate.GetPosition());
        EXPECT_TRUE(pxClient->ReadFromClientCreateStream(xIn));
        return pxClient;
    }
    World m_xWorld;
    std::unique_ptr<Server> m_pxServer;
};

TEST_F(ZT_SearchTriggerTest, ServerTakesSearchesOnlyFromTheSearcher)
{
    // A start for another machine's actor, or cut short, is refused.
    Start(kuPlayerB, kiMachineA);
    Deliver(Message(Server::kusMsgStartSearch, kiMachineA, kuPlayerA, 3));
    EXPECT_FALSE(m_pxServer->IsSearching());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Search trigger 5600: start for actor 4002 refused"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Search trigger 5600: start refused: 3 bytes"));

    Start(kuPlayerA, kiMachineA);
    ASSERT_TRUE(m_pxServer->IsSearching());
    EXPECT_TRUE(m_xWorld.m_xSearching[kuPlayerA]);
    // One searcher at a time; only the searcher's machine cancels.
    Start(kuPlayerB, kiMachineB);
    Deliver(Message(Server::kusMsgCancelSearch, kiMachineB));
    EXPECT_EQ(m_pxServer->GetSearcher(), kuPlayerA);

    // Completion: not before the duration on the server's clock, never by
    // another actor or machine.
    struct Case
    {
        float fAfter;
        unsigned int uActor;
        short sFrom;
        bool bDone;
    };
    for (Case const& rxCase : {Case{1.9f, kuPlayerA, kiMachineA, false}, Case{2.5f, kuPlayerB, kiMachineB, false},
                               Case{2.5f, kuPlayerA, kiMachineB, false}, Case{2.0f, kuPlayerA, kiMachineA, true}})
    {
        m_xWorld.m_fServerTime = 100.0f + rxCase.fAfter;
        Complete(rxCase.uActor, rxCase.sFrom);
        EXPECT_EQ(m_pxServer->IsTriggered(), rxCase.bDone) << rxCase.fAfter << " " << rxCase.uActor;
    }
    EXPECT_EQ(m_xWorld.m_xPerformedFor, std::vector<unsigned int>{kuPlayerA});
    EXPECT_FALSE(m_xWorld.m_xSearching[kuPlayerA]);
    EXPECT_FALSE(m_xWorld.m_xOption[kuPlayerA]);  // option 1 clear
    EXPECT_EQ(m_pxServer->GetSearcher(), 999u);

    // Only the completing player's machine resets it.
    Deliver(Message(Server::kusMsgReset, kiMachineB));
    EXPECT_TRUE(m_pxServer->IsTriggered());
    Deliver(Message(Server::kusMsgReset, kiMachineA));
    EXPECT_FALSE(m_pxServer->IsTriggered());

    // A cancel from the searcher ends the search; a later completion is
    // refused (nothing in progress).
    Start(kuPlayerB, kiMachineB);
    ASSERT_TRUE(m_pxServer->IsSearching());
    Deliver(Message(Server::kusMsgCancelSearch, kiMachineB));
    EXPECT_FALSE(m_pxServer->IsSearching());
    Complete(kuPlayerB, kiMachineB);
    EXPECT_FALSE(m_pxServer->IsTriggered());

    // A searcher that is gone no longer holds the trigger.
    Start(kuPlayerB, kiMachineB);
    ASSERT_TRUE(m_pxServer->IsSearching());
    m_xWorld.m_xMachines.erase(kuPlayerB);
    m_pxServer->Update();
    EXPECT_FALSE(m_pxServer->IsSearching());
    Start(kuPlayerA, kiMachineA);
    EXPECT_EQ(m_pxServer->GetSearcher(), kuPlayerA);
}

TEST_F(ZT_SearchTriggerTest, RecordVersions)
{
    m_pxServer->SetSearchOption(1, true);
    m_pxServer->SetSearchOption(3, true);
    Tolva_Chunk_Memory_Stream xOut(512u);
    m_pxServer->WriteToChunkStream(xOut);
    std::vector<unsigned char> const xRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto Read = [](std::vector<unsigned char> const& rxBytes, Server& rxInto) {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        return rxInto.ReadFromChunkStream(xIn);
    };
    struct Case
    {
        unsigned int uVersion;
        unsigned int uDropped;  // option bytes left out
        bool abOptions[3];
    };
    for (Case const& rxCase : {Case{2, 0, {true, true, true}}, Case{1, 1, {true, true, false}}, Case{0, 3, {false, false, false}}})
    {
        std::vector<unsigned char> xBytes(xRecord.begin(), xRecord.end() - rxCase.uDropped);
        std::memcpy(xBytes.data(), &rxCase.uVersion, sizeof rxCase.uVersion);
        Server xBack(5601u);
        ASSERT_TRUE(Read(xBytes, xBack)) << rxCase.uVersion;
        EXPECT_FLOAT_EQ(xBack.GetSearchDuration(), 2.0f);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(xBack.GetSearchOption(i + 1), rxCase.abOptions[i]) << rxCase.uVersion << " option " << i + 1;
    }
    // An unknown version or a cut search part is refused and changes nothing.
    std::vector<unsigned char> xV3 = xRecord;
    xV3[0] = 3;
    for (auto const& rxBad : {xV3, std::vector<unsigned char>(xRecord.begin(), xRecord.end() - 4)})
    {
        Server xKept(5602u);
        xKept.SetSearchDuration(9.0f);
        xKept.SetUnTriggerDelay(3.0f);
        EXPECT_FALSE(Read(rxBad, xKept));
        EXPECT_FLOAT_EQ(xKept.GetSearchDuration(), 9.0f);
        EXPECT_FLOAT_EQ(xKept.GetUnTriggerDelay(), 3.0f);
    }
}

TEST_F(ZT_SearchTriggerTest, ClientHoldsTheControlForTheDuration)
{
    std::unique_ptr<Client> pxClient = MakeClient();
    // Held through four frames of 0.5 s: start, then completion at 2 s.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pxClient->ProcessInput(true));
    EXPECT_EQ(m_xWorld.SentIDs(), (std::vector<unsigned short>{Server::kusMsgStartSearch, Server::kusMsgInteraction}));
    unsigned int uSentActor = 0;
    std::memcpy(&uSentActor, m_xWorld.m_xSent[1].xPayload.data(), sizeof uSentActor);
    EXPECT_EQ(uSentActor, kuPlayerA);
    EXPECT_EQ(m_xWorld.m_xSent[1].xPayload.size(), Server::kuInteractionBytes);
    EXPECT_TRUE(pxClient->IsTriggeredHere());
    EXPECT_FALSE(pxClient->IsSearching());
    EXPECT_EQ(m_xWorld.m_iIndicatorEnds, 1);
    // Triggered: not eligible until the server's reset.
    EXPECT_FALSE(pxClient->ProcessInput(true));
    Message xReset(Server::kusMsgReset, 0);
    pxClient->HandleMessage(&xReset.xMessage);
    EXPECT_FALSE(pxClient->IsTriggeredHere());
}

TEST_F(ZT_SearchTriggerTest, ClientCancelsAndRefuses)
{
    struct Case
    {
        char const* szName;
        bool abOptions[3];
        float fStep;
        int iHeld;                 // frames held before the release (or the change)
        bool bLeave, bOtherSearcher;
        bool bHandled;             // the last call's answer
        std::vector<unsigned short> xSent;
        float fElapsed;
        bool bPrompt;              // a prompt was shown (only while no search runs)
    };
    Case const axCases[] = {
        {"no option: consumed, nothing shown", {false, false, false}, 0.5f, 3, false, false, true, {}, 0.0f, false},
        {"option 2 clear: no search", {true, false, false}, 0.5f, 3, false, false, true, {}, 0.0f, true},
        {"released a frame early", {false, true, false}, 0.5f, 3, false, false, true, {Server::kusMsgStartSearch, Server::kusMsgCancelSearch}, 0.0f, true},
        {"paused: no progress", {false, true, false}, 0.0f, 6, false, false, true, {Server::kusMsgStartSearch, Server::kusMsgCancelSearch}, 0.0f, true},
        {"left the volume", {false, true, false}, 0.5f, 2, true, false, false, {Server::kusMsgStartSearch, Server::kusMsgCancelSearch}, 0.0f, false},
        {"another player searches", {false, true, false}, 0.5f, 0, false, true, false, {}, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        for (int i = 0; i < 3; ++i)
            m_pxServer->SetSearchOption(i + 1, rxCase.abOptions[i]);
        std::unique_ptr<Client> pxClient = MakeClient();
        m_xWorld.m_fStep = rxCase.fStep;
        if (rxCase.bOtherSearcher)
        {
            Message xStart(Server::kusMsgStartSearch, 0, kuPlayerB, 4);
            pxClient->HandleMessage(&xStart.xMessage);
        }
        for (int i = 0; i < rxCase.iHeld; ++i)
            pxClient->ProcessInput(true);
        if (rxCase.iHeld == 6)
            EXPECT_FLOAT_EQ(pxClient->GetElapsedSearchTime(), 0.0f);
        m_xWorld.m_bInside = !rxCase.bLeave;
        bool const bHandled = pxClient->ProcessInput(rxCase.bLeave || rxCase.bOtherSearcher);
        EXPECT_EQ(bHandled, rxCase.bHandled);
        EXPECT_EQ(m_xWorld.SentIDs(), rxCase.xSent);
        EXPECT_FLOAT_EQ(pxClient->GetElapsedSearchTime(), rxCase.fElapsed);
        EXPECT_EQ(m_xWorld.m_iPrompts > 0, rxCase.bPrompt);
        EXPECT_EQ(pxClient->GetSearcher(), rxCase.bOtherSearcher ? kuPlayerB : 999u);
    }
}
} // namespace zt_searchtrigger_test
