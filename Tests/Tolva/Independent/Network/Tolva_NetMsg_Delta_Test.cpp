// Replicated delta updates: what the server writes into update packages
// (message 172) for each client update, and what a client rebuilds from them.
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include "Tests/Tolva/Independent/Network/Tolva_TestEntityHooks.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UpdateData.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tolva_netmsg_delta_test
{
using namespace Tolva_TestNetwork;

constexpr unsigned short kusUpdate = 168;
constexpr unsigned short kusPlayerClass = 0x8002;
constexpr unsigned short kusOtherID = 0x8030;
constexpr unsigned short kusOtherClass = 0x8010;

// Field 0 any change, 1 only in full updates, 2 never sent, 3 any change.
struct Record
{
    float fA;
    uint32_t uFullOnly;
    uint32_t uNever;
    uint8_t ucB;
    uint8_t aucPad[3];
};

bool operator==(Record const& a, Record const& b)
{
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

Record MakeRecord(float fA, uint32_t uFullOnly, uint32_t uNever, uint8_t ucB)
{
    Record x = {};
    x.fA = fA;
    x.uFullOnly = uFullOnly;
    x.uNever = uNever;
    x.ucB = ucB;
    return x;
}

void RegisterRecord(unsigned short usID, unsigned short usClass)
{
    Tolva_NetMsg* pxType = new Tolva_NetMsg(usID, usClass, 4, sizeof(Record));
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(Record, fA), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Record, uFullOnly), 32, 1, TOLVA_NETMSG_THRESHOLD_FULL_ONLY, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(Record, uNever), 32, 1, TOLVA_NETMSG_THRESHOLD_NEVER, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(Record, ucB), 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->EndRegistration();
}

struct Delivery
{
    unsigned int uGuid;
    Record xRecord;
    float fTime;
};

// The game as replication sees it through the entity system's hooks: it
// registers the two record types on demand, gives a heartbeat, takes every
// update for a guid without a client half, and knows some physical objects.
class Entities
{
public:
    Entities() {}
    void Install()
    {
        s_pxCurrent = this;
        Tolva_TestEntityHooks::g_pfnClientCreateEntity = &Deliver;
        Tolva_TestEntityHooks::g_pfnRegisterUpdateMessage = &Register;
        Tolva_TestEntityHooks::g_pfnUpdateHeartbeat = &Heartbeat;
        Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = &Physical;
    }
    static void Uninstall()
    {
        s_pxCurrent = nullptr;
        Tolva_TestEntityHooks::g_pfnClientCreateEntity = nullptr;
        Tolva_TestEntityHooks::g_pfnRegisterUpdateMessage = nullptr;
        Tolva_TestEntityHooks::g_pfnUpdateHeartbeat = nullptr;
        Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = nullptr;
    }

    float fHeartbeat = 1.0f;
    unsigned int uDestroyedOnDelivery = 0;
    std::map<unsigned int, Tolva_Vector_3> xObjects;
    std::vector<Delivery> xDelivered;

private:
    static bool Deliver(Tolva_Message const* pxMessage)
    {
        if (pxMessage->usMsgID == Tolva_Network::kusMsgUpdatePackage || pxMessage->uDataSize != sizeof(Record))
            return false;
        Delivery xDelivery = { pxMessage->uEntityGuid, {}, pxMessage->fTime };
        std::memcpy(&xDelivery.xRecord, pxMessage->pData, sizeof(Record));
        s_pxCurrent->xDelivered.push_back(xDelivery);
        // A client entity that goes away on its update takes its instances with it.
        if (pxMessage->uEntityGuid == s_pxCurrent->uDestroyedOnDelivery)
            Tolva_NetMsg_System::EntityDestroyed(s_pxCurrent->uDestroyedOnDelivery);
        return true;
    }
    static bool Register(unsigned short usID, unsigned short usClass)
    {
        if (!((usID == kusUpdate && usClass == kusPlayerClass) || (usID == kusOtherID && usClass == kusOtherClass)))
            return false;
        RegisterRecord(usID, usClass);
        return true;
    }
    static float Heartbeat(unsigned short, unsigned short) { return s_pxCurrent->fHeartbeat; }
    static bool Physical(unsigned int uGuid, Tolva_Vector_3& rxPosition, float& rfHealth, bool& rbUsesLOD)
    {
        auto it = s_pxCurrent->xObjects.find(uGuid);
        if (it == s_pxCurrent->xObjects.end())
            return false;
        rxPosition = it->second;
        rfHealth = 100.0f;
        rbUsesLOD = true;
        return true;
    }

    static inline Entities* s_pxCurrent = nullptr;
};

class Tolva_NetMsgDeltaTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        m_xWorld.Install();
        Tolva_NetMsg_System::s_usEntityClassificationPlayer = kusPlayerClass;
        // 10,000 ms in, the server time at 10 s.
        StartSteppedEngineClock();
        StepEngineFrame(10000000);
    }
    void TearDown() override
    {
        NetworkFixture::TearDown();
        Entities::Uninstall();
        Tolva_NetMsg_System::AllowLODUpdates(false);
        Tolva_NetMsg_System::s_usEntityClassificationPlayer = 0;
        Tolva_NetMsg_System::s_pfnProjectShouldSendClientMessage = nullptr;
        StopSteppedEngineClock();
    }

    // Sends a client update of the entity the way server entities do.
    static void SendUpdate(unsigned int uGuid, Record const& xRecord, unsigned short usID = kusUpdate,
                           unsigned short usClass = kusPlayerClass)
    {
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usID, sizeof(Record), usClass, nullptr);
        ASSERT_NE(nullptr, pxMessage);
        std::memcpy(pxMessage->pData, &xRecord, sizeof(Record));
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
        pxMessage->uEntityGuid = uGuid;
        Tolva_Network::Send(pxMessage, true, false);
    }
    // One server update: the packages opened, the entities' updates, the
    // packages sent; time moves on 100 ms afterwards.
    template <class Fn>
    void RunUpdate(Fn fnSendUpdates)
    {
        Tolva_NetMsg_System::BeginUpdate();
        fnSendUpdates();
        Tolva_NetMsg_System::SendUpdate();
        Tolva_Network::FlushBufferedMessages();
        StepEngineFrame(100000);
    }
    // Payloads of the packages the transport was given for a machine since the last call.
    std::vector<std::vector<unsigned char>> TakePackages(int iMachine = 1)
    {
        for (; m_uSeen < g_xTransported.size(); ++m_uSeen)
        {
            Tolva_Message const* pxMessage = g_xTransported[m_uSeen];
            std::vector<std::vector<unsigned char>>& rxTo = m_xPending[m_xWhere[m_uSeen]];
            if (pxMessage->usMsgID == Tolva_Network::kusMsgUpdatePackage)
            {
                unsigned char const* p = static_cast<unsigned char const*>(pxMessage->pData);
                rxTo.emplace_back(p, p + pxMessage->uDataSize);
            }
            else if (pxMessage->usMsgID == Tolva_Network::kusMsgBatch)
                ForEachBatched(pxMessage, [&](Tolva_MessageHeader const& xHeader, unsigned char const* p) {
                    if (xHeader.usMsgID == Tolva_Network::kusMsgUpdatePackage)
                        rxTo.emplace_back(p, p + xHeader.GetDataSize());
                });
        }
        std::vector<std::vector<unsigned char>> xPackages;
        xPackages.swap(m_xPending[iMachine]);
        return xPackages;
    }
    // Stops the network and forgets what was transported.
    void StopAndForget()
    {
        for (Tolva_Message* pxMessage : g_xTransported)
            Tolva_Network::DestroyMessage(pxMessage);
        g_xTransported.clear();
        Tolva_Network::Shutdown();
        m_uSeen = 0;
        m_xWhere.clear();
        m_xPending.clear();
    }
    static std::vector<Tolva_NetMsg_EntrySummary> Summaries(std::vector<unsigned char> const& xPackage)
    {
        std::vector<Tolva_NetMsg_EntrySummary> xOut(256);
        unsigned int const uCount =
            Tolva_NetMsg_System::GetMessageSummaries(xPackage.data(), static_cast<unsigned int>(xPackage.size()), 256, xOut.data());
        xOut.resize(uCount < 256 ? uCount : 256);
        return xOut;
    }
    static bool Apply(std::vector<unsigned char> const& xPackage, float fTime = 20.0f)
    {
        return Tolva_NetMsg_System::ProcessSlaveUpdatePackage(xPackage.data(), static_cast<unsigned short>(xPackage.size()), fTime);
    }
    // From here on this process is a client of the same game.
    void BecomeClient()
    {
        StopAndForget();
        StartExternal(false);
        Tolva_NetMsg_System::s_usEntityClassificationPlayer = kusPlayerClass;
    }
    // A machine in a running game: client entities take messages.
    void StartExternal(bool bServer)
    {
        NetworkFixture::StartExternal(bServer);
        Tolva_Network::SetReadyForMessages(true);
    }
    // The machine recorder stands in for the transport all along; from
    // here on the machines it saw count.
    void StartExternalRecordingMachines(bool bServer)
    {
        StartExternal(bServer);
        m_xWhere.clear();
    }

    // Remembers which machine each transported message went to.
    class MachineRecorder final : public Tolva_TestRecordingTransport
    {
    public:
        explicit MachineRecorder(std::vector<int>& rxWhere, TransportRecorder& rxInner) : m_rxWhere(rxWhere), m_rxInner(rxInner) {}
        void SendMessageToServer(Tolva_Message const* pxMessage) override
        {
            m_rxWhere.push_back(0);
            m_rxInner.SendMessageToServer(pxMessage);
        }
        void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage) override
        {
            m_rxWhere.push_back(iMachine);
            m_rxInner.SendMessageToClient(iMachine, pxMessage);
        }

    private:
        std::vector<int>& m_rxWhere;
        TransportRecorder& m_rxInner;
    };

    Entities m_xWorld;
    std::vector<int> m_xWhere;
    MachineRecorder m_xMachines{ m_xWhere, m_xTransport };
    size_t m_uSeen = 0;
    std::map<int, std::vector<std::vector<unsigned char>>> m_xPending;
};

TEST_F(Tolva_NetMsgDeltaTest, ChangesGoOutInFourUpdatesFullOnlyFieldsAtTheHeartbeatAndTheClientRebuildsThem)
{
    StartExternalRecordingMachines(true);
    Record const xFirst = MakeRecord(1.0f, 7, 9, 3);
    Record const xMoved = MakeRecord(2.0f, 8, 10, 3);
    struct Row
    {
        Record xSent;
        unsigned int uPackages;   // 0: a package without entries is not sent
        char const* szLabel;
        unsigned int uCodes;
    };
    // Heartbeat 1 s, updates 100 ms apart: update 11 is the next full one.
    Row const axRows[] = {
        { xFirst, 1, "all", 1 },   // 1: the first update is full (63)
        { xFirst, 0, "", 0 },      // 2: nothing changed
        { xMoved, 1, "", 2 },      // 3: field 0 and 62; field 1 waits, field 2 never goes
        { xMoved, 1, "", 2 },      // 4-6: the change again, three more times
        { xMoved, 1, "", 2 },
        { xMoved, 1, "", 2 },
        { xMoved, 0, "", 0 },      // 7-10: no more
        { xMoved, 0, "", 0 },
        { xMoved, 0, "", 0 },
        { xMoved, 0, "", 0 },
        { xMoved, 1, "all", 1 },   // 11: heartbeat
    };
    std::vector<std::vector<unsigned char>> xAll;
    std::vector<float> xTimes;
    for (size_t i = 0; i < sizeof(axRows) / sizeof(axRows[0]); ++i)
    {
        SCOPED_TRACE("update " + std::to_string(i + 1));
        float const fTime = Tolva_Timers::GetServerAbsoluteTime();
        RunUpdate([&] { SendUpdate(1005, axRows[i].xSent); });
        std::vector<std::vector<unsigned char>> const xPackages = TakePackages();
        ASSERT_EQ(axRows[i].uPackages, xPackages.size());
        if (!axRows[i].uPackages)
            continue;
        std::vector<Tolva_NetMsg_EntrySummary> const xEntries = Summaries(xPackages[0]);
        ASSERT_EQ(1u, xEntries.size());
        EXPECT_EQ(1005u, xEntries[0].uGuid);
        EXPECT_STREQ(axRows[i].szLabel, xEntries[0].szLabel);
        EXPECT_EQ(axRows[i].uCodes, xEntries[0].uCodes);
        xAll.push_back(xPackages[0]);
        xTimes.push_back(fTime);
    }
    // The other remote machine got the same packages.
    EXPECT_EQ(xAll.size(), TakePackages(2).size());

    BecomeClient();
    m_xWorld.xDelivered.clear();
    for (size_t i = 0; i < xAll.size(); ++i)
        EXPECT_TRUE(Apply(xAll[i], xTimes[i]));
    Record const xSeenFirst = MakeRecord(1.0f, 7, 0, 3);
    Record const xSeenMoved = MakeRecord(2.0f, 7, 0, 3);
    // Updates 3 and 11 follow updates without an entry (trailing bit): the
    // record before them is handed over first, 0.1 s earlier.
    std::vector<Delivery> const xExpected = {
        { 1005, xSeenFirst, xTimes[0] },
        { 1005, xSeenFirst, xTimes[1] - 0.1f },
        { 1005, xSeenMoved, xTimes[1] },
        { 1005, xSeenMoved, xTimes[2] },
        { 1005, xSeenMoved, xTimes[3] },
        { 1005, xSeenMoved, xTimes[4] },
        { 1005, xSeenMoved, xTimes[5] - 0.1f },
        { 1005, MakeRecord(2.0f, 8, 0, 3), xTimes[5] },
    };
    ASSERT_EQ(xExpected.size(), m_xWorld.xDelivered.size());
    for (size_t i = 0; i < xExpected.size(); ++i)
    {
        SCOPED_TRACE("delivery " + std::to_string(i));
        EXPECT_EQ(xExpected[i].uGuid, m_xWorld.xDelivered[i].uGuid);
        EXPECT_TRUE(xExpected[i].xRecord == m_xWorld.xDelivered[i].xRecord);
        EXPECT_FLOAT_EQ(xExpected[i].fTime, m_xWorld.xDelivered[i].fTime);
    }
}

TEST_F(Tolva_NetMsgDeltaTest, FullUpdatesAgainstAReferenceRecord)
{
    Record const xReference = MakeRecord(1.0f, 7, 9, 3);
    struct Row
    {
        char const* szName;
        Record xCurrent;
        unsigned int uCodes;   // 61; or 60, the differing field, 62
        unsigned int uBits;
    };
    // Header of a player-class update of guid 1004: 1 + 1 + 1 + 5 bits.
    Row const axRows[] = {
        { "equal: code 61", xReference, 1, 8 + 6 + 1 },
        { "one field differs: code 60", MakeRecord(1.0f, 7, 9, 4), 3, 8 + 6 + 6 + 8 + 6 + 1 },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        StartExternalRecordingMachines(true);
        Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
        SendUpdate(1004, xReference);
        EXPECT_FALSE(Tolva_Network::IsNextClientUpdateMessageForNetMsgReference());
        RunUpdate([&] { SendUpdate(1004, xRow.xCurrent); });
        std::vector<std::vector<unsigned char>> const xPackages = TakePackages();
        ASSERT_EQ(1u, xPackages.size());
        std::vector<Tolva_NetMsg_EntrySummary> const xEntries = Summaries(xPackages[0]);
        ASSERT_EQ(1u, xEntries.size());
        EXPECT_STREQ("ref", xEntries[0].szLabel);
        EXPECT_EQ(xRow.uCodes, xEntries[0].uCodes);
        EXPECT_EQ(xRow.uBits, xEntries[0].uBits);

        // The client starts from its own copy of the reference record.
        BecomeClient();
        Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
        SendUpdate(1004, xReference);
        m_xWorld.xDelivered.clear();
        EXPECT_TRUE(Apply(xPackages[0]));
        ASSERT_EQ(1u, m_xWorld.xDelivered.size());
        EXPECT_TRUE(xRow.xCurrent == m_xWorld.xDelivered[0].xRecord);
        StopAndForget();
    }
}

// A full entry gives the client every field, so it is what the client holds
// from then on: a value that goes back to the one sent before the full entry
// is a change again.
TEST_F(Tolva_NetMsgDeltaTest, AValueBackToWhatWasSentBeforeAFullEntryIsSentAgain)
{
    Record const xBefore = MakeRecord(1.0f, 7, 9, 3);
    Record const xAtFull = MakeRecord(2.0f, 7, 9, 4);
    struct Row
    {
        char const* szName;
        bool bWithReference;   // the full entries are 61, then 60 with the two differing fields
    };
    Row const axRows[] = {
        { "full record (63)", false },
        { "against a reference record (60)", true },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        StartExternalRecordingMachines(true);
        if (xRow.bWithReference)
        {
            Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
            SendUpdate(1006, xBefore);
        }
        // Update 1 is full; update 2 is made full with other values; update 3
        // goes back to the values of update 1.
        std::vector<std::vector<unsigned char>> xAll;
        Record const axSent[] = { xBefore, xAtFull, xBefore };
        for (size_t i = 0; i < 3; ++i)
        {
            if (i == 1)
                Tolva_NetMsg_System::SendFullUpdate(kusUpdate, kusPlayerClass, 1006);
            RunUpdate([&] { SendUpdate(1006, axSent[i]); });
            std::vector<std::vector<unsigned char>> const xPackages = TakePackages();
            ASSERT_EQ(1u, xPackages.size()) << "update " << i + 1;
            xAll.push_back(xPackages[0]);
        }
        std::vector<Tolva_NetMsg_EntrySummary> const xLast = Summaries(xAll[2]);
        ASSERT_EQ(1u, xLast.size());
        EXPECT_STREQ("", xLast[0].szLabel);
        EXPECT_EQ(3u, xLast[0].uCodes);   // fields 0 and 3, then 62

        BecomeClient();
        if (xRow.bWithReference)
        {
            Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
            SendUpdate(1006, xBefore);
        }
        m_xWorld.xDelivered.clear();
        for (std::vector<unsigned char> const& xPackage : xAll)
            EXPECT_TRUE(Apply(xPackage));
        ASSERT_FALSE(m_xWorld.xDelivered.empty());
        // (The never-sent field is the client's own: zero, or the reference's.)
        EXPECT_TRUE(MakeRecord(1.0f, 7, xRow.bWithReference ? 9 : 0, 3) == m_xWorld.xDelivered.back().xRecord);
        StopAndForget();
    }
}

// A full entry is lost as easily as a delta: the fields a heartbeat changes
// go out again in the next three updates, whichever kind of full entry it is.
TEST_F(Tolva_NetMsgDeltaTest, AChangeFirstSentInALostHeartbeatReachesTheClientInTheNextUpdates)
{
    Record const xFirst = MakeRecord(1.0f, 7, 9, 3);
    Record const xMoved = MakeRecord(2.0f, 7, 9, 4);
    struct Row
    {
        char const* szName;
        bool bWithReference;
        Record xReference;
        char const* szHeartbeatLabel;
    };
    Row const axRows[] = {
        { "full record (63)", false, {}, "all" },
        { "against the reference record (60)", true, xFirst, "ref" },
        { "the same as the reference record (61)", true, xMoved, "ref" },
    };
    // Heartbeat 1 s, updates 100 ms apart: update 1 is full, the record
    // changes with the heartbeat of update 11, whose package is lost.
    unsigned int const uLost = 11;
    unsigned int const uUpdates = 15;
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        StartExternalRecordingMachines(true);
        if (xRow.bWithReference)
        {
            Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
            SendUpdate(1009, xRow.xReference);
        }
        std::map<unsigned int, std::vector<unsigned char>> xSent;
        for (unsigned int uUpdate = 1; uUpdate <= uUpdates; ++uUpdate)
        {
            RunUpdate([&] { SendUpdate(1009, uUpdate < uLost ? xFirst : xMoved); });
            std::vector<std::vector<unsigned char>> const xPackages = TakePackages();
            ASSERT_LE(xPackages.size(), 1u) << "update " << uUpdate;
            if (!xPackages.empty())
                xSent[uUpdate] = xPackages[0];
        }
        // The heartbeat, then the change three more times, then no more.
        std::vector<unsigned int> xUpdatesSent;
        for (auto const& xEntry : xSent)
            xUpdatesSent.push_back(xEntry.first);
        EXPECT_EQ((std::vector<unsigned int>{ 1, uLost, uLost + 1, uLost + 2, uLost + 3 }), xUpdatesSent);
        ASSERT_EQ(1u, xSent.count(uLost));
        std::vector<Tolva_NetMsg_EntrySummary> const xHeartbeat = Summaries(xSent[uLost]);
        ASSERT_EQ(1u, xHeartbeat.size());
        EXPECT_STREQ(xRow.szHeartbeatLabel, xHeartbeat[0].szLabel);

        BecomeClient();
        if (xRow.bWithReference)
        {
            Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
            SendUpdate(1009, xRow.xReference);
        }
        m_xWorld.xDelivered.clear();
        for (auto const& xEntry : xSent)
        {
            if (xEntry.first == uLost)
                continue;
            SCOPED_TRACE("update " + std::to_string(xEntry.first));
            EXPECT_TRUE(Apply(xEntry.second));
            ASSERT_FALSE(m_xWorld.xDelivered.empty());
            Record const& xSeen = m_xWorld.xDelivered.back().xRecord;
            Record const& xExpected = xEntry.first < uLost ? xFirst : xMoved;
            EXPECT_EQ(xExpected.fA, xSeen.fA);
            EXPECT_EQ(xExpected.ucB, xSeen.ucB);
        }
        ASSERT_FALSE(m_xWorld.xDelivered.empty());
        EXPECT_EQ(xMoved.fA, m_xWorld.xDelivered.back().xRecord.fA);
        EXPECT_EQ(xMoved.ucB, m_xWorld.xDelivered.back().xRecord.ucB);
        StopAndForget();
    }
}

TEST_F(Tolva_NetMsgDeltaTest, DistantEntitiesReachAClientLessOftenButFullUpdatesAlways)
{
    struct Row
    {
        char const* szName;
        unsigned int uForcedFullAt;   // 0: none
        std::vector<unsigned int> xReached;
    };
    Row const axRows[] = {
        { "level 2", 0, { 1, 4, 7 } },
        { "level 2, a full update due in update 5", 5, { 1, 4, 5, 8 } },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        m_xWorld.fHeartbeat = 100.0f;
        Tolva_NetMsg_System::AllowLODUpdates(true);
        StartExternalRecordingMachines(true);
        ASSERT_TRUE(Tolva_NetMsg_System::IsUsingLODUpdates());
        // Player 1001 (machine 1) looks from the origin; 300 units is level 2.
        // Player 1002 (machine 2) has no physical object: everything reaches it.
        m_xWorld.xObjects[1001] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        m_xWorld.xObjects[2000] = Tolva_Vector_3(300.0f, 0.0f, 0.0f);
        std::vector<unsigned int> xReached;
        for (unsigned int uUpdate = 1; uUpdate <= 8; ++uUpdate)
        {
            if (uUpdate == xRow.uForcedFullAt)
                Tolva_NetMsg_System::SendFullUpdate(kusUpdate, kusPlayerClass, 2000);
            RunUpdate([&] { SendUpdate(2000, MakeRecord(float(uUpdate), 0, 0, 0)); });
            if (!TakePackages(1).empty())
                xReached.push_back(uUpdate);
            EXPECT_EQ(1u, TakePackages(2).size()) << "update " << uUpdate;
        }
        EXPECT_EQ(xRow.xReached, xReached);
        StopAndForget();
        Tolva_NetMsg_System::AllowLODUpdates(false);
        m_xWorld.xObjects.clear();
    }
}

TEST_F(Tolva_NetMsgDeltaTest, PlayersOutnumberingMachinesEachGetTheirPackage)
{
    Tolva_NetMsg_System::AllowLODUpdates(true);
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    Tolva_NetLinkManager::SetLevel(1);
    // Two machines at most; machine 1 hosts four players: five players in all.
    Tolva_Network::Initialise(true, true, &RecordServerHandler, &RecordClientHandler, 1, 8, 2, "host");
    m_xWhere.clear();
    int const iMachine = Tolva_Network::AddMachineToGame(4);
    ASSERT_EQ(1, iMachine);
    for (unsigned int uGuid = 1001; uGuid <= 1004; ++uGuid)
        Tolva_Network::AddPlayerToMachine(uGuid, 1);
    ASSERT_EQ(5u, Tolva_Network::GetNumberOfPlayers());
    ASSERT_GE(Tolva_NetMsg_System::GetMaxDistinctClientUpdates(), 5u);
    for (int i = 0; i < 2; ++i)
        RunUpdate([&] { SendUpdate(2000, MakeRecord(float(i), 0, 0, 0)); });
    EXPECT_EQ(5u, Tolva_NetMsg_System::GetNumClientsForThisUpdate());
    // One package per remote player, each update.
    EXPECT_EQ(8u, TakePackages(1).size());
}

TEST_F(Tolva_NetMsgDeltaTest, EntryHeadersAndTimeOffsets)
{
    StartExternalRecordingMachines(true);
    struct Row
    {
        unsigned int uGuid;
        unsigned short usID;
        unsigned short usClass;
        unsigned int uHeaderBits;
    };
    // Full entries: 63, four fields but the never-sent one (32 + 32 + 8), trailing bit.
    unsigned int const uBody = 6 + 72 + 1;
    Row const axRows[] = {
        { 1000, kusUpdate, kusPlayerClass, 3 + 5 },
        { 1031, kusUpdate, kusPlayerClass, 3 + 5 },
        { 1032, kusUpdate, kusPlayerClass, 3 + 2 + 12 },
        { 999, kusUpdate, kusPlayerClass, 3 + 2 + 12 },
        { 262144, kusUpdate, kusPlayerClass, 3 + 2 + 24 },
        { 1001, kusOtherID, kusOtherClass, 3 + 10 + 8 + 5 },
    };
    // All in one package; between the third and the fourth entry a frame
    // passes without sending (50 ms), after the fifth one of two seconds
    // (kept to 1023 ms).
    Tolva_NetMsg_System::BeginUpdate();
    for (size_t i = 0; i < sizeof(axRows) / sizeof(axRows[0]); ++i)
    {
        if (i == 3 || i == 5)
        {
            StepEngineFrame(i == 3 ? 50000 : 2000000);
            Tolva_NetMsg_System::BeginUpdate();
        }
        SendUpdate(axRows[i].uGuid, MakeRecord(float(i), unsigned(i), 0, 1), axRows[i].usID, axRows[i].usClass);
    }
    Tolva_NetMsg_System::SendUpdate();
    Tolva_Network::FlushBufferedMessages();
    std::vector<std::vector<unsigned char>> const xPackages = TakePackages();
    ASSERT_EQ(1u, xPackages.size());
    std::vector<Tolva_NetMsg_EntrySummary> const xEntries = Summaries(xPackages[0]);
    ASSERT_EQ(8u, xEntries.size());
    size_t uEntry = 0;
    for (size_t i = 0; i < sizeof(axRows) / sizeof(axRows[0]); ++i, ++uEntry)
    {
        SCOPED_TRACE("guid " + std::to_string(axRows[i].uGuid));
        if (i == 3 || i == 5)
        {
            EXPECT_TRUE(xEntries[uEntry].bTimeOffset);
            EXPECT_EQ(21u, xEntries[uEntry].uBits);
            ++uEntry;
        }
        EXPECT_FALSE(xEntries[uEntry].bTimeOffset);
        EXPECT_EQ(axRows[i].uGuid, xEntries[uEntry].uGuid);
        EXPECT_EQ(axRows[i].usID, xEntries[uEntry].usMsgID);
        EXPECT_EQ(axRows[i].usClass, xEntries[uEntry].usEntityClassification);
        EXPECT_EQ(axRows[i].uHeaderBits + uBody, xEntries[uEntry].uBits);
    }

    BecomeClient();
    m_xWorld.xDelivered.clear();
    EXPECT_TRUE(Apply(xPackages[0], 30.0f));
    ASSERT_EQ(6u, m_xWorld.xDelivered.size());
    float const afExpected[] = { 30.0f, 30.0f, 30.0f, 30.05f, 30.05f, 31.023f };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(axRows[i].uGuid, m_xWorld.xDelivered[i].uGuid);
        EXPECT_NEAR(afExpected[i], m_xWorld.xDelivered[i].fTime, 0.0015f);
        EXPECT_EQ(float(i), m_xWorld.xDelivered[i].xRecord.fA);
    }
}

TEST_F(Tolva_NetMsgDeltaTest, PackagesStayWithinTheirCountByteAndTheirBytes)
{
    struct Row
    {
        char const* szName;
        unsigned int uEntities;
        bool bWithReference;   // entries of 61: 3 bytes, so the count ends a package first
    };
    Row const axRows[] = {
        { "300 small entries", 300, true },
        { "200 full records", 200, false },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        StartExternalRecordingMachines(true);
        for (unsigned int i = 0; i < xRow.uEntities && xRow.bWithReference; ++i)
        {
            Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
            SendUpdate(5000 + i, MakeRecord(1.0f, 2, 3, 4));
        }
        RunUpdate([&] {
            for (unsigned int i = 0; i < xRow.uEntities; ++i)
                SendUpdate(5000 + i, MakeRecord(1.0f, 2, 3, 4));
        });
        std::vector<std::vector<unsigned char>> const xPackages = TakePackages();
        ASSERT_GE(xPackages.size(), 2u);
        unsigned int uEntries = 0;
        for (std::vector<unsigned char> const& xPackage : xPackages)
        {
            EXPECT_LE(xPackage.size(), Tolva_NetMsg_UpdateData::kuPackageBytes);
            ASSERT_FALSE(xPackage.empty());
            EXPECT_GE(xPackage[0], 1u);
            uEntries += xPackage[0];
        }
        EXPECT_EQ(xRow.uEntities, uEntries);

        BecomeClient();
        for (unsigned int i = 0; i < xRow.uEntities && xRow.bWithReference; ++i)
        {
            Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
            SendUpdate(5000 + i, MakeRecord(1.0f, 2, 3, 4));
        }
        m_xWorld.xDelivered.clear();
        for (std::vector<unsigned char> const& xPackage : xPackages)
            EXPECT_TRUE(Apply(xPackage));
        ASSERT_EQ(xRow.uEntities, m_xWorld.xDelivered.size());
        for (unsigned int i = 0; i < xRow.uEntities; ++i)
            EXPECT_EQ(5000 + i, m_xWorld.xDelivered[i].uGuid);
        StopAndForget();
    }
}

// Hand-made packages for the client side.
class PackageWriter
{
public:
    PackageWriter() : m_xPacker(256) { m_xPacker.SkipBytes(1); }
    PackageWriter& Entry(unsigned int uGuid)
    {
        m_xPacker.Pack(0, 1);   // 168
        m_xPacker.Pack(0, 1);   // player class
        m_xPacker.Pack(0, 1);
        m_xPacker.Pack(uGuid - 1000, 5);
        ++m_uEntries;
        return *this;
    }
    PackageWriter& UnknownType(unsigned int uGuid)
    {
        m_xPacker.Pack(1, 1);
        Tolva_MessagePacking::PackMsgID(m_xPacker, 0x8031);
        m_xPacker.Pack(0, 1);
        m_xPacker.Pack(0, 1);
        m_xPacker.Pack(uGuid - 1000, 5);
        ++m_uEntries;
        return *this;
    }
    PackageWriter& Full(Record const& x, bool bTrailing = false)
    {
        m_xPacker.Pack(63, 6);
        std::memcpy(&m_uWord, &x.fA, 4);
        m_xPacker.Pack(m_uWord, 32);
        m_xPacker.Pack(x.uFullOnly, 32);
        m_xPacker.Pack(x.ucB, 8);
        m_xPacker.Pack(bTrailing ? 1 : 0, 1);
        return *this;
    }
    PackageWriter& Code(unsigned int uCode, unsigned int uValue = 0, unsigned int uBits = 0)
    {
        m_xPacker.Pack(uCode, 6);
        m_xPacker.Pack(uValue, uBits);
        return *this;
    }
    PackageWriter& Bit(unsigned int uBit)
    {
        m_xPacker.Pack(uBit, 1);
        return *this;
    }
    // The package's bytes, with a count (the real one unless given) and at
    // most uKeep bytes.
    std::vector<unsigned char> Bytes(int iCount = -1, size_t uKeep = 0xFFFF)
    {
        m_xPacker.SetByte(0, static_cast<unsigned char>(iCount < 0 ? m_uEntries : unsigned(iCount)));
        unsigned int uBytes = 0;
        unsigned char const* p = m_xPacker.GetResult(uBytes);
        return std::vector<unsigned char>(p, p + (uBytes < uKeep ? uBytes : uKeep));
    }

private:
    Tolva_BitPacker m_xPacker;
    unsigned int m_uEntries = 0;
    unsigned int m_uWord = 0;
};

TEST_F(Tolva_NetMsgDeltaTest, ClientRefusesDamagedPackagesAndSkipsDeltasItCannotApply)
{
    StartExternal(false);
    Record const xKnown = MakeRecord(5.0f, 6, 0, 7);
    struct Row
    {
        char const* szName;
        std::vector<unsigned char> xPackage;
        bool bAccepted;
        std::vector<unsigned int> xDelivered;   // guids, in order
        bool bNewInstance;                      // whether 1010 has an instance after
    };
    std::vector<unsigned char> const xFullOf1010 = PackageWriter().Entry(1010).Full(xKnown).Bytes();
    Row const axRows[] = {
        { "a delta for an unknown instance is skipped, the rest applied",
          PackageWriter().Entry(1010).Code(3, 9, 8).Code(62).Bit(0).Entry(1001).Full(xKnown).Bytes(), true, { 1001 }, false },
        { "new instance from a full entry", xFullOf1010, true, { 1010 }, true },
        { "more entries counted than written", PackageWriter().Entry(1001).Full(xKnown).Bytes(3), false, { 1001 }, false },
        { "a field index the type does not have", PackageWriter().Entry(1001).Code(40, 1, 8).Code(62).Bit(0).Bytes(), false, {}, false },
        { "a code 60 then a field the type does not have",
          PackageWriter().Entry(1001).Code(60).Code(59).Code(62).Bit(0).Bytes(), false, {}, false },
        { "a full entry cut inside a field", PackageWriter().Entry(1010).Full(xKnown).Bytes(-1, 5), false, {}, false },
        { "an unknown type ends the package",
          PackageWriter().Entry(1001).Full(xKnown).UnknownType(1010).Full(xKnown).Entry(1010).Full(xKnown).Bytes(), false, { 1001 }, false },
        { "a header cut short", { 1, 0x80 }, false, {}, false },
        { "a header without its body", { 1, 0x1F }, false, {}, false },
        { "an empty package", {}, false, {}, false },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        Tolva_NetMsg_System::EntityDestroyed(1010);
        // 1001 is known to the client (made from its create message).
        Tolva_NetMsg_System::InitialiseFromData(&xKnown, kusUpdate, kusPlayerClass, 1001, false);
        m_xWorld.xDelivered.clear();
        g_xLog.clear();
        EXPECT_EQ(xRow.bAccepted, Apply(xRow.xPackage));
        std::vector<unsigned int> xGuids;
        for (Delivery const& xDelivery : m_xWorld.xDelivered)
        {
            xGuids.push_back(xDelivery.uGuid);
            EXPECT_TRUE(xKnown == xDelivery.xRecord);
        }
        EXPECT_EQ(xRow.xDelivered, xGuids);
        Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(kusUpdate, kusPlayerClass);
        ASSERT_NE(nullptr, pxType);
        EXPECT_EQ(xRow.bNewInstance, pxType->FindSlaveInstance(1010) != nullptr);
    }
    // A delta for an instance the client has changes only its field.
    m_xWorld.xDelivered.clear();
    EXPECT_TRUE(Apply(PackageWriter().Entry(1001).Code(3, 9, 8).Code(62).Bit(0).Bytes()));
    ASSERT_EQ(1u, m_xWorld.xDelivered.size());
    EXPECT_TRUE(MakeRecord(5.0f, 6, 0, 9) == m_xWorld.xDelivered[0].xRecord);
    // Destroyed entities lose their instances: a delta no longer applies.
    Tolva_NetMsg_System::EntityDestroyed(1001);
    m_xWorld.xDelivered.clear();
    EXPECT_TRUE(Apply(PackageWriter().Entry(1001).Code(3, 9, 8).Code(62).Bit(0).Bytes()));
    EXPECT_TRUE(m_xWorld.xDelivered.empty());
}
} // namespace tolva_netmsg_delta_test

namespace tolva_netmsg_delta_test
{
TEST_F(Tolva_NetMsgDeltaTest, InstancesEndWithTheirEntityAndMismatchedUpdatesAreConsumed)
{
    StartExternalRecordingMachines(true);
    Tolva_Network::SetNextClientUpdateMessageIsForNetMsgReference(true);
    SendUpdate(1007, MakeRecord(1.0f, 2, 3, 4));
    RunUpdate([&] { SendUpdate(1007, MakeRecord(1.0f, 2, 3, 5)); });
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(kusUpdate, kusPlayerClass);
    ASSERT_NE(nullptr, pxType);
    EXPECT_NE(nullptr, pxType->FindMasterInstance(1007));
    {
        Tolva_Entity_Server xEntity(1007);
    }
    EXPECT_EQ(nullptr, pxType->FindMasterInstance(1007));
    EXPECT_NE(nullptr, pxType->FindReferenceInstance(1007));
    EXPECT_EQ(1u, TakePackages().size());

    // A client update whose size is not its type's record size goes nowhere.
    size_t const uTransported = g_xTransported.size();
    RunUpdate([&] {
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusUpdate, sizeof(Record) - 1, kusPlayerClass, nullptr);
        ASSERT_NE(nullptr, pxMessage);
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
        pxMessage->uEntityGuid = 1008;
        Tolva_Network::Send(pxMessage, true, false);
    });
    EXPECT_EQ(uTransported, g_xTransported.size());
    EXPECT_EQ(nullptr, pxType->FindMasterInstance(1008));
}
} // namespace tolva_netmsg_delta_test

namespace tolva_netmsg_delta_test
{
TEST_F(Tolva_NetMsgDeltaTest, AnEntityDestroyedWhileItsEntryIsDeliveredKeepsNoInstance)
{
    StartExternal(false);
    Record const xKnown = MakeRecord(5.0f, 6, 0, 7);
    struct Row
    {
        char const* szName;
        bool bKnownBefore;   // made from its create message
        bool bTrailing;      // two deliveries: the entity goes at the first
    };
    Row const axRows[] = {
        { "the first full entry of a new instance", false, false },
        { "a full entry of a known instance", true, false },
        { "an entry after a pause of the sender", true, true },
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        Tolva_NetMsg_System::EntityDestroyed(1010);
        if (xRow.bKnownBefore)
            Tolva_NetMsg_System::InitialiseFromData(&xKnown, kusUpdate, kusPlayerClass, 1010, false);
        m_xWorld.uDestroyedOnDelivery = 1010;
        m_xWorld.xDelivered.clear();
        EXPECT_TRUE(Apply(PackageWriter().Entry(1010).Full(xKnown, xRow.bTrailing).Bytes()));
        m_xWorld.uDestroyedOnDelivery = 0;
        EXPECT_EQ(xRow.bTrailing ? 2u : 1u, m_xWorld.xDelivered.size());
        Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(kusUpdate, kusPlayerClass);
        ASSERT_NE(nullptr, pxType);
        EXPECT_EQ(nullptr, pxType->FindSlaveInstance(1010));
        // A later delta has no instance to apply to.
        m_xWorld.xDelivered.clear();
        EXPECT_TRUE(Apply(PackageWriter().Entry(1010).Code(3, 9, 8).Code(62).Bit(0).Bytes()));
        EXPECT_TRUE(m_xWorld.xDelivered.empty());
    }
}
} // namespace tolva_netmsg_delta_test

namespace tolva_netmsg_delta_test
{
// Two active server entities with create messages, which log the creates
// made for each player; a machine's outgoing buffer has room for a set
// number of creates per frame (-1: unlimited). The transport in place
// before (the fixture's recorder) still sees every message.
class LateCreates
{
public:
    LateCreates()
    {
        for (unsigned int const uGuid : {1005u, 1006u})
            (new Created(uGuid, *this))->SetEntityActive(true);
    }
    std::vector<unsigned int> m_auCreatedFor1001;
    int m_iRoom = -1;

    class Room final : public Tolva_TestRecordingTransport
    {
    public:
        Room(LateCreates const& rxOwner, Tolva_NetTransport& rxInner) : m_rxOwner(rxOwner), m_rxInner(rxInner) {}
        void SendMessageToServer(Tolva_Message const* pxMessage) override { m_rxInner.SendMessageToServer(pxMessage); }
        void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage) override
        {
            m_rxInner.SendMessageToClient(iMachine, pxMessage);
        }
        bool HasRoomInOutgoingBuffer(int iMachine) override { return iMachine != 1 || m_rxOwner.m_iRoom != 0; }

    private:
        LateCreates const& m_rxOwner;
        Tolva_NetTransport& m_rxInner;
    };

private:
    class Created final : public Tolva_Entity_Server
    {
    public:
        Created(unsigned int uGuid, LateCreates& rxOwner) : Tolva_Entity_Server(7, uGuid), m_rxOwner(rxOwner) {}
        bool HasClientEntities() const override { return false; }
        bool GetHasCreateMessage() const override { return true; }
        void MakeCreateMessage(unsigned int uPlayerGuid, bool) override
        {
            if (uPlayerGuid != 1001)
                return;
            m_rxOwner.m_auCreatedFor1001.push_back(GetGuid());
            if (m_rxOwner.m_iRoom > 0)
                --m_rxOwner.m_iRoom;
        }

    private:
        LateCreates& m_rxOwner;
    };
};

// Player 1001 (machine 1) joins while entities 1005 and 1006 send updates;
// its creates go one a frame. Machine 1 gets an entity's package entries,
// and its updates sent as messages of their own (a type without a
// replicated record), only from the frame its create went; machine 2, in
// the game all along, gets every one. A package whose every entry is held
// is not sent to machine 1 at all.
TEST_F(Tolva_NetMsgDeltaTest, AJoiningClientGetsAnEntitysUpdatesOnlyAfterItsCreate)
{
    constexpr unsigned short kusOwnID = 0x8031;   // no replicated record: sent as itself
    constexpr unsigned short kusOwnClass = 0x8011;
    StartExternalRecordingMachines(true);
    LateCreates xEntities;
    LateCreates::Room xRoom(xEntities, m_xMachines);
    Tolva_Network::RegisterClientForCreateMessages(1001);
    struct Row
    {
        bool bItsTurn;             // the create list is served this frame
        int iRoom;                 // creates machine 1 takes this frame
        unsigned int uCreated;     // creates made for 1001 by the end of the frame
    };
    Row const axRows[] = {
        { false, -1, 0 },   // waiting for its turn
        { true, 0, 0 },     // its turn, no room
        { true, 1, 1 },     // the first create
        { true, 1, 2 },     // the second: done
        { true, -1, 2 },
    };
    for (size_t i = 0; i < sizeof(axRows) / sizeof(axRows[0]); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        xEntities.m_iRoom = axRows[i].iRoom;
        if (axRows[i].bItsTurn)
            Tolva_Network::UpdateClientCreateMessageList();
        ASSERT_EQ(axRows[i].uCreated, xEntities.m_auCreatedFor1001.size());
        g_xLog.clear();
        Record const xNow = MakeRecord(float(i + 1), 7, 9, static_cast<uint8_t>(i));
        RunUpdate([&] {
            for (unsigned int const uGuid : {1005u, 1006u})
            {
                SendUpdate(uGuid, xNow);
                SendUpdate(uGuid, xNow, kusOwnID, kusOwnClass);
            }
        });
        auto fnEntries = [&](int iMachine) {
            std::vector<unsigned int> auGuids;
            for (std::vector<unsigned char> const& xPackage : TakePackages(iMachine))
            {
                std::vector<Tolva_NetMsg_EntrySummary> const xEntries = Summaries(xPackage);
                EXPECT_FALSE(xEntries.empty()) << "an empty package";
                for (Tolva_NetMsg_EntrySummary const& rxEntry : xEntries)
                    if (!rxEntry.bTimeOffset)
                        auGuids.push_back(rxEntry.uGuid);
            }
            return auGuids;
        };
        auto fnOwnMessages = [&](int iMachine) {
            std::vector<unsigned int> auGuids;
            std::string const szPrefix = "machine " + std::to_string(iMachine) + " ";
            for (std::string const& rxLine : g_xLog)
                for (unsigned int const uGuid : {1005u, 1006u})
                    if (rxLine.starts_with(szPrefix) &&
                        rxLine.ends_with(std::to_string(kusOwnID) + " to 2 about " + std::to_string(uGuid)))
                        auGuids.push_back(uGuid);
            return auGuids;
        };
        std::vector<unsigned int> auCreated = xEntities.m_auCreatedFor1001;
        std::sort(auCreated.begin(), auCreated.end());   // entries go in the order the updates were sent
        EXPECT_EQ(auCreated, fnEntries(1));
        EXPECT_EQ(auCreated, fnOwnMessages(1));
        EXPECT_EQ((std::vector<unsigned int>{1005, 1006}), fnEntries(2));
        EXPECT_EQ((std::vector<unsigned int>{1005, 1006}), fnOwnMessages(2));
    }
    EXPECT_EQ(0u, Tolva_Network::GetNumClientsReceivingCreateMessages());
}
} // namespace tolva_netmsg_delta_test
