#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_SearchTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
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

// One message the client half gave to World::SendToServer, with its payload copied because the
// pointer is only known to be good during the call.
struct Sent
{
    unsigned short usMessage;
    std::vector<unsigned char> xPayload;
};

// Stands in for the game around the search trigger. The public members are the controls: tests
// change them between calls, and the next question gets the new answer.
class World final : public ZT_SearchTrigger_Neighbours
{
public:
    // An actor exists on the server as long as it has an entry in m_xMachines, so erasing the
    // entry is how a test makes a searcher disappear.
    bool ServerActorExists(unsigned int uGuid) const override { return m_xMachines.count(uGuid) != 0; }
    // An unknown actor belongs to no machine, so the answer is false for every sender.
    bool IsFromActorsMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        auto const it = m_xMachines.find(uGuid);
        return it != m_xMachines.end() && it->second == rxMessage.sFromMachine;
    }
    float GetServerTime() const override { return m_fServerTime; }
    void SetActorSearching(unsigned int uGuid, bool bSearching) override { m_xSearching[uGuid] = bSearching; }
    void SetActorSearchOption(unsigned int uGuid, bool bSet) override { m_xOption[uGuid] = bSet; }

    bool IsIncapacitated(ZT_ClientEntity_Actor const&) const override { return m_bIncapacitated; }
    // Independent of m_xMachines: the client half still knows both players after a server actor
    // has been erased.
    bool ClientActorExists(unsigned int uGuid) const override { return uGuid == kuPlayerA || uGuid == kuPlayerB; }
    void StartSearchIndicator(float, float) override { ++m_iIndicatorStarts; }
    void EndSearchIndicator() override { ++m_iIndicatorEnds; }
    bool IsOverwatchMode() const override { return m_bOverwatch; }
    float GetGameTimeStep() const override { return m_fStep; }
    float GetLocalTime() const override { return 0.0f; }
    // Records only. The target guid is dropped and nothing is delivered, so the client half's
    // start has to be repeated to the server half by hand.
    void SendToServer(unsigned int, unsigned short usMessage, void const* pPayload, unsigned int uBytes) override
    {
        auto const* pucBytes = static_cast<unsigned char const*>(pPayload);
        m_xSent.push_back({usMessage, std::vector<unsigned char>(pucBytes, pucBytes + uBytes)});
    }
    // Keeps the order of sending, so comparing the list checks both which messages went out and
    // that a cancel came after its start.
    std::vector<unsigned short> SentIDs() const
    {
        std::vector<unsigned short> xIDs;
        for (Sent const& rxSent : m_xSent)
            xIDs.push_back(rxSent.usMessage);
        return xIDs;
    }

    std::map<unsigned int, short> m_xMachines{{kuPlayerA, kiMachineA}, {kuPlayerB, kiMachineB}};
    // What the server half last reported for each actor; looking up a guid with no entry gives
    // false.
    std::map<unsigned int, bool> m_xSearching, m_xOption;
    // Neither value moves by itself. The server's duration check depends on the first, and the
    // client's progress per ProcessInput call on the second.
    float m_fServerTime = 100.0f, m_fStep = 0.5f;
    bool m_bIncapacitated = false, m_bOverwatch = false;
    int m_iIndicatorStarts = 0, m_iIndicatorEnds = 0;
    std::vector<Sent> m_xSent;
};

// What the interaction trigger asks: the local player (actor A, slot 0)
// inside the volume or not, facing along +z; the server's player actors on
// their machines, inside the volume.
class Player final : public ZT_InteractionTrigger_Neighbours
{
public:
    ZT_ClientEntity_Actor* GetPlayerActor() override { return m_pxActor; }
    ZT_ClientEntity_Actor* FindClientActor(unsigned int uGuid) override { return m_pxActor && m_pxActor->GetGuid() == uGuid ? m_pxActor : nullptr; }
    bool GetPlayerSlot(ZT_ClientEntity_Actor&, unsigned int& ruSlot) override
    {
        ruSlot = m_uSlot;
        return true;
    }
    bool IsThrowingOrPlacing(ZT_ClientEntity_Actor&) override { return false; }
    bool IsReloading(ZT_ClientEntity_Actor&) override { return false; }
    bool IsHeldByAnother(ZT_ClientEntity_Actor&) override { return false; }
    // The origin is the middle of the fixture's cuboid, which reaches from -1 to 1 on each axis; x
    // = 5 is clearly outside.
    Tolva_Vector_3 GetPosition(ZT_ClientEntity_Actor&) override { return m_bInside ? Tolva_Vector_3() : Tolva_Vector_3(5.0f, 0.0f, 0.0f); }
    Tolva_Vector_3 GetAimDirection(ZT_ClientEntity_Actor&) override { return Tolva_Vector_3(0.0f, 0.0f, 1.0f); }
    unsigned int GetStance(ZT_ClientEntity_Actor&) override { return 0; }
    bool IsSequenceActiveForAI(ZT_ClientEntity_Actor&) override { return true; }
    bool IsLocalPlayer(ZT_ClientEntity_Actor& rxActor) override { return &rxActor == m_pxActor; }
    bool IsSinglePlayer() override { return true; }
    bool FindContainer(unsigned int, Tolva_Vector_3&, unsigned int&) override { return false; }
    // Fills the outputs for any guid and lets the return value tell whether the actor is known.
    // Actor A's machine is held here as well as in World::m_xMachines, so a test that moves A must
    // change both.
    bool FindServerActor(unsigned int uGuid, Tolva_Vector_3& rxPosition, bool& rbPlayer, int& riMachine) override
    {
        rxPosition = m_bServerInside ? Tolva_Vector_3() : Tolva_Vector_3(5.0f, 0.0f, 0.0f);
        rbPlayer = true;
        riMachine = uGuid == kuPlayerA ? m_iMachineA : kiMachineB;
        return uGuid == kuPlayerA || uGuid == kuPlayerB;
    }
    // String 0 counts as no text, which is why the fixture gives the first interaction a string
    // before any prompt is expected.
    bool IsValidText(unsigned int, unsigned int uString) override { return uString != 0; }
    bool CanRenderPrompt(int iControl) override { return iControl == Client::kiSearchControl; }
    void QueuePrompt(unsigned int, unsigned int, unsigned int, bool) override { ++m_iPrompts; }
    void ReportInteraction(ZT_ClientEntity_Actor&, int) override {}

    // Not owned: the fixture holds the actor and sets this pointer in SetUp.
    ZT_ClientEntity_Actor* m_pxActor = nullptr;
    unsigned int m_uSlot = 0;
    int m_iMachineA = kiMachineA;
    bool m_bInside = true, m_bServerInside = true;
    int m_iPrompts = 0;
};

// A message from a machine, with the actor's guid (and padding) when given.
struct Message
{
    Message(unsigned short usID, short sFrom, unsigned int uActor = 999, unsigned int uBytes = 0)
    {
        // The guid fills the first four of eight zeroed bytes, and uBytes only says how many of
        // them the receiver is told about: 3 cuts the guid, 4 is the guid alone, 8 adds padding.
        // It must not exceed 8.
        std::memcpy(aucData, &uActor, sizeof uActor);
        xMessage.usMsgID = usID;
        xMessage.sFromMachine = sFrom;
        // Without a size there is no data at all, as for a cancel or a reset, where the receiver
        // can judge by the sending machine only.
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
        ZT_InteractionTrigger_Neighbours::Install(&m_xPlayer);
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, kuPlayerA);
        m_xPlayer.m_pxActor = m_pxActor.get();
        m_pxServer = std::make_unique<Server>(Server::kusClassID, 5600u);
        // A cube with sides of 2 around the origin, matched to the inside and outside positions
        // that Player returns.
        m_pxServer->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f), Tolva_Quat()));
        m_pxServer->GetInteractions()[0].uTextString = ZT_Interaction::kauSearchTexts[0];
        m_pxServer->SetEntityActive(true);
        // The tests are built on this length: four client frames of 0.5 s reach it, three do not,
        // and 1.9 s on the server's clock is too soon.
        m_pxServer->SetSearchDuration(2.0f);
        // Option 2 is the one that allows a search to start; with it clear, holding the control
        // sends nothing.
        m_pxServer->SetSearchOption(2, true);
        // Kept active after a reset, so that it can be searched again.
        m_pxServer->SetFlags((m_pxServer->GetFlags() & ~Server::kuFlagDeactivateAfterUnTrigger) | Server::kuFlagClientSide);
    }
    void TearDown() override
    {
        m_pxServer.reset();
        m_pxActor.reset();
        ZT_InteractionTrigger_Neighbours::Install(nullptr);
        ZT_SearchTrigger_Neighbours::Install(nullptr);
        LocalServer::TearDown();
    }
    // Calls the handler directly, so the sender is whatever sFrom says and a test can pose as any
    // machine.
    void Deliver(Message const& rxMessage) { m_pxServer->HandleMessage(&rxMessage.xMessage); }
    void Start(unsigned int uActor, short sFrom) { Deliver(Message(Server::kusMsgStartSearch, sFrom, uActor, 4)); }
    void Complete(unsigned int uActor, short sFrom) { Deliver(Message(Server::kusMsgInteraction, sFrom, uActor, 8)); }
    // The client half made from the server half's create data.
    std::unique_ptr<Client> MakeClient()
    {
        // The client half takes the server half's state as it is at this moment, so options must
        // be set before MakeClient is called.
        Tolva_Chunk_Memory_Stream xCreate(512u);
        m_pxServer->WriteToClientCreateStream(xCreate);
        auto pxClient = std::make_unique<Client>(Client::kusClassID, 5600u);
        // Limited to the bytes written, not the 512 reserved, so the read fails if the client half
        // expects more than the server half wrote.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCreate.GetBuffer()), xCreate.GetPosition());
        EXPECT_TRUE(pxClient->ReadFromClientCreateStream(xIn));
        return pxClient;
    }
    World m_xWorld;
    Player m_xPlayer;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    std::unique_ptr<Server> m_pxServer;
};

TEST_F(ZT_SearchTriggerTest, ServerTakesSearchesOnlyFromTheSearcher)
{
    // A start for another machine's actor, or cut short, is refused.
    Start(kuPlayerB, kiMachineA);
    // Right actor and right machine, but one byte short of a guid, so only the size can be the
    // reason for the refusal.
    Deliver(Message(Server::kusMsgStartSearch, kiMachineA, kuPlayerA, 3));
    EXPECT_FALSE(m_pxServer->IsSearching());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Search trigger 5600: start for actor 4002 refused"));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Search trigger 5600: start refused: 3 bytes"));

    // The server's clock stands at 100 here; the completion times below are counted from this
    // start.
    Start(kuPlayerA, kiMachineA);
    ASSERT_TRUE(m_pxServer->IsSearching());
    EXPECT_TRUE(m_xWorld.m_xSearching[kuPlayerA]);
    // One searcher at a time; only the searcher's machine cancels.
    Start(kuPlayerB, kiMachineB);
    // Actor B's start was refused, so its machine has nothing to cancel, and A must still be the
    // searcher afterwards.
    Deliver(Message(Server::kusMsgCancelSearch, kiMachineB));
    EXPECT_EQ(m_pxServer->GetSearcher(), kuPlayerA);

    // Completion: not before the duration on the server's clock, never by
    // another actor or machine, nor (the interaction trigger's rule) from
    // outside the volume; the second interaction's message is no way round.
    struct Case
    {
        float fAfter;
        unsigned int uActor;
        short sFrom;
        bool bOutside;
        unsigned short usMessage;
        bool bDone;
    };
    unsigned short const usFirst = ZT_Interaction::kusMsgFirst, usSecond = ZT_Interaction::kusMsgSecond;
    for (Case const& rxCase : {Case{1.9f, kuPlayerA, kiMachineA, false, usFirst, false}, Case{1.9f, kuPlayerA, kiMachineA, false, usSecond, false},
                               Case{2.5f, kuPlayerB, kiMachineB, false, usFirst, false}, Case{2.5f, kuPlayerA, kiMachineB, false, usFirst, false},
                               Case{2.5f, kuPlayerA, kiMachineA, true, usFirst, false}, Case{2.0f, kuPlayerA, kiMachineA, false, usFirst, true}})
    {
        // Set from the start time, not added up. 101.9 is 1.9 s after the start and too early,
        // while 102.0 is exactly the duration and must be accepted, so the limit is inclusive.
        m_xWorld.m_fServerTime = 100.0f + rxCase.fAfter;
        m_xPlayer.m_bServerInside = !rxCase.bOutside;
        Deliver(Message(rxCase.usMessage, rxCase.sFrom, rxCase.uActor, 8));
        bool const bLatched = (m_pxServer->GetFlags() & Server::kuFlagTriggered) != 0;
        EXPECT_EQ(bLatched, rxCase.bDone) << rxCase.fAfter << " " << rxCase.uActor << " " << rxCase.sFrom << " " << rxCase.bOutside;
        EXPECT_EQ(m_pxServer->IsFirstDone(), rxCase.bDone);
        // Holds in every case: the second interaction's message is refused, and completing the
        // first does not perform the second as well.
        EXPECT_FALSE(m_pxServer->IsSecondDone());
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Interaction trigger 5600: interaction 0 for actor 4001 refused"));
    EXPECT_FALSE(m_xWorld.m_xSearching[kuPlayerA]);
    EXPECT_FALSE(m_xWorld.m_xOption[kuPlayerA]);  // option 1 clear
    // 999 is what GetSearcher returns when nobody is searching.
    EXPECT_EQ(m_pxServer->GetSearcher(), 999u);

    // Only the completing player's machine resets it.
    Deliver(Message(Server::kusMsgReset, kiMachineB));
    EXPECT_TRUE(m_pxServer->IsFirstDone());
    Deliver(Message(Server::kusMsgReset, kiMachineA));
    EXPECT_FALSE(m_pxServer->IsFirstDone());
    EXPECT_FALSE(m_pxServer->GetFlags() & Server::kuFlagTriggered);
    // The reset also changes the prompt: the searched text has been exchanged for the used one
    // with the same index.
    EXPECT_EQ(m_pxServer->GetInteractions()[0].uTextString, ZT_Interaction::kauUsedSearchTexts[0]);

    // A cancel from the searcher ends the search; a later completion is
    // refused (nothing in progress).
    Start(kuPlayerB, kiMachineB);
    ASSERT_TRUE(m_pxServer->IsSearching());
    Deliver(Message(Server::kusMsgCancelSearch, kiMachineB));
    EXPECT_FALSE(m_pxServer->IsSearching());
    Complete(kuPlayerB, kiMachineB);
    EXPECT_FALSE(m_pxServer->IsFirstDone());

    // A searcher that is gone no longer holds the trigger.
    Start(kuPlayerB, kiMachineB);
    ASSERT_TRUE(m_pxServer->IsSearching());
    m_xWorld.m_xMachines.erase(kuPlayerB);
    // The erased actor is noticed in Update, not at the next message, so the trigger is free only
    // after this call.
    m_pxServer->Update();
    EXPECT_FALSE(m_pxServer->IsSearching());
    Start(kuPlayerA, kiMachineA);
    EXPECT_EQ(m_pxServer->GetSearcher(), kuPlayerA);
}

TEST_F(ZT_SearchTriggerTest, RecordVersions)
{
    // Together with option 2 from SetUp all three options are now on, so an option that reads back
    // as false was not taken from the record.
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
        // The options are the last three bytes of the record, one each. Version 2 has all three,
        // version 1 lacks the third, and version 0 has none, so dropping 0, 1 or 3 bytes gives the
        // matching layout.
        unsigned int uDropped;  // option bytes left out
        bool abOptions[3];
    };
    for (Case const& rxCase : {Case{2, 0, {true, true, true}}, Case{1, 1, {true, true, false}}, Case{0, 3, {false, false, false}}})
    {
        std::vector<unsigned char> xBytes(xRecord.begin(), xRecord.end() - rxCase.uDropped);
        // The version is the first field; it has to agree with the bytes just dropped, since it
        // tells the reader how many options to expect.
        std::memcpy(xBytes.data(), &rxCase.uVersion, sizeof rxCase.uVersion);
        Server xBack(Server::kusClassID, 5601u);
        ASSERT_TRUE(Read(xBytes, xBack)) << rxCase.uVersion;
        EXPECT_FLOAT_EQ(xBack.GetSearchDuration(), 2.0f);
        EXPECT_EQ(xBack.GetInteractions()[0].uTextString, ZT_Interaction::kauSearchTexts[0]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(xBack.GetSearchOption(i + 1), rxCase.abOptions[i]) << rxCase.uVersion << " option " << i + 1;
    }
    // An unknown version or a cut search part is refused and changes nothing.
    std::vector<unsigned char> xV3 = xRecord;
    // Changes only the lowest byte of the version on a little-endian machine, so 2 becomes 3 and
    // the rest of the record stays whole.
    xV3[0] = 3;
    // Cut in the search part, and in the interaction part.
    for (auto const& rxBad : {xV3, std::vector<unsigned char>(xRecord.begin(), xRecord.end() - 4),
                              std::vector<unsigned char>(xRecord.begin(), xRecord.end() - 20)})
    {
        Server xKept(Server::kusClassID, 5602u);
        // 9, 3 and 7 are set in different parts of the trigger, so the checks show that a refusal
        // is all or nothing: parts read successfully before the cut must not be kept either.
        xKept.SetSearchDuration(9.0f);
        xKept.SetUnTriggerDelay(3.0f);
        xKept.GetInteractions()[0].iType = 7;
        EXPECT_FALSE(Read(rxBad, xKept));
        EXPECT_FLOAT_EQ(xKept.GetSearchDuration(), 9.0f);
        EXPECT_FLOAT_EQ(xKept.GetUnTriggerDelay(), 3.0f);
        EXPECT_EQ(xKept.GetInteractions()[0].iType, 7);
    }
}

TEST_F(ZT_SearchTriggerTest, ClientHoldsTheControlForTheDuration)
{
    // This machine plays actor A; the server half searches with it.
    m_xWorld.m_xMachines[kuPlayerA] = Tolva_Message::kiThisMachine;
    m_xPlayer.m_iMachineA = Tolva_Message::kiThisMachine;
    std::unique_ptr<Client> pxClient = MakeClient();
    // Held through four frames of 0.5 s: start, then the first interaction
    // pending at 2 s, performed at the trigger's update.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pxClient->ProcessInput(true));
    // Four held frames give a single start: the message goes out when the search begins, not once
    // per frame.
    EXPECT_EQ(m_xWorld.SentIDs(), std::vector<unsigned short>{Server::kusMsgStartSearch});
    EXPECT_TRUE(pxClient->IsFirstPending());
    EXPECT_EQ(m_xPlayer.m_iPrompts, 0) << "no prompt while searching";
    // World has only recorded the client's start, so it is passed on here. It must come before the
    // clock moves: the server half then starts at 100, sees 102 at completion and accepts exactly
    // 2 s.
    Start(kuPlayerA, Tolva_Message::kiThisMachine);
    m_xWorld.m_fServerTime += 2.0f;
    // ProcessInput only marks the interaction as pending; this call performs it, and the server
    // half is done afterwards without any delivery by the test.
    pxClient->Update();
    EXPECT_TRUE(pxClient->IsFirstDone());
    EXPECT_EQ(pxClient->GetTriggeringEntity(), kuPlayerA);
    EXPECT_TRUE(pxClient->GetFlags() & Server::kuFlagTriggered);
    EXPECT_FALSE(pxClient->IsSearching());
    EXPECT_EQ(m_xWorld.m_iIndicatorEnds, 1);
    EXPECT_TRUE(m_pxServer->IsFirstDone()) << "the server half heard 5 from the searcher";
    EXPECT_EQ(m_pxServer->GetSearcher(), 999u);
    // Triggered: not eligible until the server's reset.
    EXPECT_FALSE(pxClient->ProcessInput(true));
    Message xReset(Server::kusMsgReset, 0);
    pxClient->HandleMessage(&xReset.xMessage);
    EXPECT_FALSE(pxClient->GetFlags() & Server::kuFlagTriggered);
    EXPECT_EQ(pxClient->GetInteractions()[0].uTextString, ZT_Interaction::kauUsedSearchTexts[0]);
}

TEST_F(ZT_SearchTriggerTest, ClientCancelsAndRefuses)
{
    struct Case
    {
        char const* szName;
        bool abOptions[3];
        float fStep;
        // Also picks out the paused case, the only one with six frames, for the extra check in the
        // loop.
        int iHeld;                 // frames held before the release (or the change)
        bool bLeave, bOtherSearcher, bIncapacitated;
        // True means that the input was consumed, even if no search was started; false means that
        // the trigger did not take it.
        bool bHandled;             // the last call's answer
        std::vector<unsigned short> xSent;
        float fElapsed;
        // A search that is running shows no prompt, so in the released and paused cases it comes
        // from the last call, after the cancel.
        bool bPrompt;              // a prompt was shown (only while no search runs)
    };
    // In the third case three frames of 0.5 s make 1.5 s, one frame short of 2 s, so the release
    // cancels. In the fourth, six frames with a step of 0 make no progress, yet the search has
    // begun and must still be cancelled.
    Case const axCases[] = {
        {"no option: consumed, nothing shown", {false, false, false}, 0.5f, 3, false, false, false, true, {}, 0.0f, false},
        {"option 2 clear: no search", {true, false, false}, 0.5f, 3, false, false, false, true, {}, 0.0f, true},
        {"released a frame early", {false, true, false}, 0.5f, 3, false, false, false, true, {Server::kusMsgStartSearch, Server::kusMsgCancelSearch}, 0.0f, true},
        {"paused: no progress", {false, true, false}, 0.0f, 6, false, false, false, true, {Server::kusMsgStartSearch, Server::kusMsgCancelSearch}, 0.0f, true},
        {"left the volume", {false, true, false}, 0.5f, 2, true, false, false, false, {Server::kusMsgStartSearch, Server::kusMsgCancelSearch}, 0.0f, false},
        {"another player searches", {false, true, false}, 0.5f, 0, false, true, false, false, {}, 0.0f, false},
        {"incapacitated while searching", {false, true, false}, 0.5f, 2, false, false, true, true, {Server::kusMsgStartSearch, Server::kusMsgCancelSearch}, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Assigned in place, because the installed pointer refers to this very object. Player is
        // reset field by field instead, since a new one would lose its actor pointer.
        m_xWorld = World();
        m_xPlayer.m_iPrompts = 0;
        m_xPlayer.m_bInside = true;
        for (int i = 0; i < 3; ++i)
            m_pxServer->SetSearchOption(i + 1, rxCase.abOptions[i]);
        std::unique_ptr<Client> pxClient = MakeClient();
        m_xWorld.m_fStep = rxCase.fStep;
        if (rxCase.bOtherSearcher)
        {
            // Tells the client half that actor B is searching; from then on the trigger is taken
            // for the local player.
            Message xStart(Server::kusMsgStartSearch, 0, kuPlayerB, 4);
            pxClient->HandleMessage(&xStart.xMessage);
        }
        for (int i = 0; i < rxCase.iHeld; ++i)
            pxClient->ProcessInput(true);
        if (rxCase.iHeld == 6)
        {
            // Has to be checked before the release, because cancelling sets the elapsed time to 0
            // in any case.
            EXPECT_FLOAT_EQ(pxClient->GetElapsedSearchTime(), 0.0f);
        }
        m_xPlayer.m_bInside = !rxCase.bLeave;
        m_xWorld.m_bIncapacitated = rxCase.bIncapacitated;
        // The control stays held when the player leaves, is incapacitated or finds another
        // searcher, so that the change itself ends or prevents the search; in the other cases this
        // call is the release.
        bool const bHandled = pxClient->ProcessInput(rxCase.bLeave || rxCase.bOtherSearcher || rxCase.bIncapacitated);
        EXPECT_EQ(bHandled, rxCase.bHandled);
        EXPECT_EQ(m_xWorld.SentIDs(), rxCase.xSent);
        // Zero in every case: a cancelled search keeps no progress, so the next one starts from
        // the beginning.
        EXPECT_FLOAT_EQ(pxClient->GetElapsedSearchTime(), rxCase.fElapsed);
        EXPECT_EQ(m_xPlayer.m_iPrompts > 0, rxCase.bPrompt);
        // After a cancel nobody is recorded as the searcher, but another player's search must not
        // be cleared by the local player's input.
        EXPECT_EQ(pxClient->GetSearcher(), rxCase.bOtherSearcher ? kuPlayerB : 999u);
    }
}

// The interaction trigger's rules: in the Overwatch mode a player-only
// trigger blocks the other player (input consumed, nothing started or
// shown); outside it the slot does not matter; a facing cone of 0 degrees
// turns every aim away.
TEST_F(ZT_SearchTriggerTest, ClientTakesTheInteractionTriggersSlotAndFacingRules)
{
    struct Case
    {
        char const* szName;
        bool bOverwatch;
        unsigned int uSlot;
        bool bFacingTest;
        bool bHandled;
        bool bStarted;
    };
    // The first two cases differ only in the slot, and the first and third only in the mode, so
    // each rule is seen by itself. A blocked player gets true with no search; a failed facing test
    // gets false.
    Case const axCases[] = {
        {"overwatch, first player's trigger, second player", true, 1, false, true, false},
        {"overwatch, first player's trigger, first player", true, 0, false, true, true},
        {"not overwatch: any slot", false, 1, false, true, true},
        {"facing cone of 0 degrees", false, 0, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld = World();
        m_xWorld.m_bOverwatch = rxCase.bOverwatch;
        m_xPlayer.m_uSlot = rxCase.uSlot;
        m_xPlayer.m_iPrompts = 0;
        Server::Options xOptions;
        xOptions.bFirstPlayerOnly = true;
        xOptions.bFacingTest = rxCase.bFacingTest;
        // The same direction as the aim Player returns, so in the last case even a perfectly
        // aligned aim is turned away.
        xOptions.xFacingDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        // Must come before MakeClient, since the client half learns these options from the create
        // stream.
        m_pxServer->SetOptions(xOptions);
        std::unique_ptr<Client> pxClient = MakeClient();
        EXPECT_EQ(pxClient->ProcessInput(true), rxCase.bHandled);
        EXPECT_EQ(pxClient->IsSearching(), rxCase.bStarted);
        EXPECT_EQ(m_xWorld.SentIDs().size(), rxCase.bStarted ? 1u : 0u);
        // No prompt in any case, for different reasons: the search has started, the player is
        // blocked, or the facing test failed.
        EXPECT_EQ(m_xPlayer.m_iPrompts, 0);
    }
}
} // namespace zt_searchtrigger_test
