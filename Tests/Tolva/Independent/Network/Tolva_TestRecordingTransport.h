#pragma once
// A transport that stands in for the engine's while it lives: tests derive
// from it to record what the engine network sends (SendMessageToServer,
// SendMessageToClient; a message to every client arrives as machine -1) or
// to say whether a machine has room. The transport put in place before it
// comes back when it goes.
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Tolva_NetTransport.h"

class Tolva_TestRecordingTransport : public Tolva_NetTransport
{
public:
    Tolva_TestRecordingTransport() : m_pxBefore(Tolva_NetTransport_System::SetEngineTransport(this)) {}
    ~Tolva_TestRecordingTransport() override { Tolva_NetTransport_System::SetEngineTransport(m_pxBefore); }
    Tolva_TestRecordingTransport(Tolva_TestRecordingTransport const&) = delete;
    Tolva_TestRecordingTransport& operator=(Tolva_TestRecordingTransport const&) = delete;

    void SendMessageToServer(Tolva_Message const*) override {}
    void SendMessageToClient(int, Tolva_Message const*) override {}
    void SendMessageToAllClients(Tolva_Message const* pxMessage) override { SendMessageToClient(-1, pxMessage); }

private:
    Tolva_NetTransport* m_pxBefore = nullptr;
};
