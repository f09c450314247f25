#pragma once
// Test support for the network: logging entities behind the entity system,
// the transport and the game's handlers, a fixture that starts the network
// as a server or a client with remote machines and stops it again, and the
// engine clock on a hand-stepped tick source.
//
// Threads: test main thread only.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestRecordingTransport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestSteppedEngineClock.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_TestNetwork
{
typedef std::vector<std::string> Log;

inline Log g_xLog;
// Copies of what the transport was given, batches kept whole.
inline std::vector<Tolva_Message*> g_xTransported;

inline std::string Describe(Tolva_Message const* pxMessage)
{
    return std::to_string(pxMessage->usMsgID) + " to " + std::to_string(pxMessage->uTargetGuid) + " about " +
           std::to_string(pxMessage->uEntityGuid);
}

// The engine systems that own engine message identifiers take them as they
// do at the engine's start-up (without the rest of their start-up where it
// needs more than these tests have).
inline void RegisterEngineMessageOwners()
{
    Tolva_Entity_System::Initialise();
    Tolva_FSFX_System::Initialise();
    Tolva_Dialogue_System::Initialise();
    Tolva_Sound_Mixer_System::Initialise();
    Tolva_Sound_Event_System::Initialise();
    Tolva_Dynamic_Music_System::RegisterMessageHandlers();
    Tolva_Phonon_System::Initialise();
    Tolva_Shake_System::Initialise();
    Tolva_Rewards_System::RegisterMessageHandlers();
    Tolva_TextureAnimation_System::Initialise();
    Tolva_Cutscene_System::Initialise();
    Tolva_Teleport_System::Initialise();
    Tolva_Attractor_System::Initialise();
    Tolva_CollisionFX_System::Initialise();
    Tolva_FMV::Initialise();
    Tolva_Instance_System::Initialise();
    Tolva_ServerEntity_ActionTrigger::RegisterMessageHandlers();
}

// The machine each message the handlers were given came from.
inline std::vector<short> g_xFromMachines;

inline bool RecordServerHandler(Tolva_Message const* pxMessage)
{
    g_xLog.push_back("server handler " + Describe(pxMessage));
    g_xFromMachines.push_back(pxMessage->sFromMachine);
    return true;
}
inline bool RecordClientHandler(Tolva_Message const* pxMessage)
{
    g_xLog.push_back("client handler " + Describe(pxMessage));
    g_xFromMachines.push_back(pxMessage->sFromMachine);
    return true;
}

// Server halves (players 1000 to 1002 and a few more) and the client half of
// player 1001 that log the messages delivered to them; the server half of
// 1000 makes a client update every frame and logs whether it was sent.
// A test makes them with Create; the fixture destroys every entity at the end.
class LoggingServer final : public Tolva_Entity_Server
{
public:
    explicit LoggingServer(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        g_xLog.push_back("server entity " + Describe(pxMessage));
        return true;
    }
    void MakeClientUpdateMessage() override
    {
        g_xLog.push_back(Tolva_Network::IsSendThisFrame() ? "client updates sent" : "client updates gathered");
    }
    bool HasClientEntities() const override { return false; }
};

class LoggingClient final : public Tolva_Entity_Client
{
public:
    explicit LoggingClient(unsigned int uGuid) : Tolva_Entity_Client(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        g_xLog.push_back("client entity " + Describe(pxMessage));
        return true;
    }
};

class EntityRecorder
{
public:
    void Create()
    {
        for (unsigned int const uGuid : {1000u, 1001u, 1002u, 6000u, 6001u, 4321u})
            (new LoggingServer(uGuid))->SetEntityActive(false);
        new LoggingClient(1001u);
        Tolva_Entity_System::GetConstantClientUpdateList().AddEntity(Tolva_Entity_Server::s_xList.FindEntity(1000u, true));
    }
    void Destroy() { Tolva_Entity_System::ResetBeforeLoad(); }
};

// The packed header of a message with a replicated payload of uPackedSize
// bytes (no classification, no guids, time 0), as the replication layer writes it.
inline std::vector<unsigned char> ReplicatedHeader(unsigned short usMsgID, unsigned int uPackedSize,
                                                   unsigned int uTarget = Tolva_MessagePacking::kuNoGuid)
{
    Tolva_BitPacker xPacker(16);
    Tolva_MessagePacking::PackMsgID(xPacker, usMsgID);
    xPacker.Pack(0, 1);   // no classification
    xPacker.Pack(uTarget != Tolva_MessagePacking::kuNoGuid ? 1 : 0, 1);
    if (uTarget != Tolva_MessagePacking::kuNoGuid)
        Tolva_MessagePacking::PackGuid(xPacker, uTarget);
    xPacker.Pack(0, 1);   // no entity guid
    xPacker.Pack(1, 1);
    xPacker.Pack(0, 32);
    xPacker.Pack(1, 1);
    xPacker.Pack(1, 1);   // replicated
    xPacker.Pack(uPackedSize, 11);
    unsigned int uBytes = 0;
    unsigned char const* pucBytes = xPacker.GetResult(uBytes);
    return std::vector<unsigned char>(pucBytes, pucBytes + uBytes);
}

// Calls fn(header, payload) for every message packed in a batch's payload.
template <class Fn>
void ForEachBatched(Tolva_Message const* pxBatch, Fn fn)
{
    unsigned char const* pucCursor = static_cast<unsigned char const*>(pxBatch->pData);
    unsigned int uRemaining = pxBatch->uDataSize;
    while (uRemaining)
    {
        Tolva_MessageHeader xHeader;
        unsigned int uPacked = 0;
        unsigned char const* pucPayload =
            Tolva_MessagePacking::UnpackBufferToMessageHeader(pucCursor, uRemaining, false, xHeader, uPacked);
        ASSERT_NE(nullptr, pucPayload);
        unsigned int const uStep = static_cast<unsigned int>(pucPayload - pucCursor) + xHeader.GetDataSize();
        ASSERT_LE(uStep, uRemaining);
        fn(xHeader, pucPayload);
        pucCursor += uStep;
        uRemaining -= uStep;
    }
}

// Logs each message the transport is given (a batch's messages one by one)
// and keeps a copy of it.
class TransportRecorder final : public Tolva_TestRecordingTransport
{
public:
    void SendMessageToServer(Tolva_Message const* pxMessage) override { Record("server", pxMessage); }
    void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage) override
    {
        Record("machine " + std::to_string(iMachine), pxMessage);
    }

private:
    static void Record(std::string const& xWhere, Tolva_Message const* pxMessage)
    {
        g_xTransported.push_back(Tolva_Network::DuplicateMessage(pxMessage, false));
        if (pxMessage->usMsgID != Tolva_Network::kusMsgBatch)
        {
            g_xLog.push_back(xWhere + " " + Describe(pxMessage));
            return;
        }
        ForEachBatched(pxMessage, [&](Tolva_MessageHeader const& xHeader, unsigned char const*) {
            g_xLog.push_back(xWhere + " batched " + std::to_string(xHeader.usMsgID) + " to " +
                             std::to_string(xHeader.uTargetGuid) + " about " + std::to_string(xHeader.uEntityGuid));
        });
    }
};

// Server: this machine hosts player 1000; remote machine 1 hosts 1001 and
// machine 2 hosts 1002. Client: one connection to the server (machine 0).
class NetworkFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        g_xLog.clear();
        g_xFromMachines.clear();
        g_xTransported.clear();
        m_uSavedLinkStatus = Tolva_NetLinkManager::GetStatus();
        m_iSavedLinkLevel = Tolva_NetLinkManager::GetLevel();
    }
    void TearDown() override
    {
        // What is still buffered goes out now, while the copies the
        // transport keeps of it can still be freed.
        Tolva_Network::FlushBufferedMessages();
        for (Tolva_Message* pxMessage : g_xTransported)
            Tolva_Network::DestroyMessage(pxMessage);
        g_xTransported.clear();
        m_xEntities.Destroy();
        Tolva_Network::Test_Reset();
        Tolva_NetLinkManagerTestAccess::SetStatus(m_uSavedLinkStatus);
        Tolva_NetLinkManager::SetLevel(m_iSavedLinkLevel);
    }

    void StartExternal(bool bServer, bool bWithClient = true)
    {
        Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        Tolva_NetLinkManager::SetLevel(1);
        Tolva_Network::Initialise(true, bServer, &RecordServerHandler, bWithClient ? &RecordClientHandler : nullptr, 1, 4, 4,
                                  "host");
        if (bServer)
        {
            Tolva_Network::AddPlayerToMachine(1001, static_cast<unsigned int>(Tolva_Network::AddMachineToGame(1)));
            Tolva_Network::AddPlayerToMachine(1002, static_cast<unsigned int>(Tolva_Network::AddMachineToGame(1)));
        }
        g_xLog.clear();
    }
    // One process, no other machines.
    void StartLocal(bool bServer = true)
    {
        Tolva_Network::Initialise(false, bServer, &RecordServerHandler, &RecordClientHandler, 1, 1, 1, nullptr);
        g_xLog.clear();
    }
    static Tolva_Message* Make(unsigned short usMsgID, unsigned int uTarget, unsigned int uEntityGuid, unsigned int uSize = 0)
    {
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
        if (pxMessage)
        {
            pxMessage->uTargetGuid = uTarget;
            pxMessage->uEntityGuid = uEntityGuid;
        }
        return pxMessage;
    }

    EntityRecorder m_xEntities;
    TransportRecorder m_xTransport;
    unsigned int m_uSavedLinkStatus = 0;
    int m_iSavedLinkLevel = 0;
};
} // namespace Tolva_TestNetwork
