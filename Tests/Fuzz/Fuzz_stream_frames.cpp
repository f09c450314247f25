// Framed stream input as an accepted connection reads it. The first byte
// chooses the connection's options (bit 0: check messages; bit 1: the connect
// handler refuses with reason 9; bit 2: a proper connect request comes
// first), the second how many bytes arrive at a time (0 = 1); the rest is the
// stream. The connection writes into one end of a local socket pair.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Stream/Tolva_TCPSocket_Connection.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz_stream_frames
{
int g_iAnswer = 0;
void OnMessage(Tolva_ReliableConnectionID, unsigned short usType, unsigned short usSize, void const* pBody, void*)
{
    // Only whole, checked user messages of at most a frame's body reach the handler.
    if (usType >= 0xF000 || usSize > Tolva_TCPSocket_Connection::kuMaxBodySize || (usSize && !pBody))
        std::abort();
}
int OnConnect(Tolva_ReliableConnectionID, unsigned int uSize, void const* pData, void*)
{
    if (uSize > Tolva_TCPSocket_Connection::kuMaxBodySize - 4 || (uSize && !pData))
        std::abort();
    return g_iAnswer;
}
void OnDisconnect(Tolva_ReliableConnectionID, int, void*) {}
}  // namespace fuzz_stream_frames

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 2)
        return 0;
    uSize = uSize > 65536 ? 65536 : uSize;
    unsigned char const ucOptions = pData[0];
    unsigned int const uStep = pData[1] ? pData[1] : 1;
    int aiPair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, aiPair) != 0)
        return 0;
    fuzz_stream_frames::g_iAnswer = (ucOptions & 2) ? 9 : 0;
    {
        Tolva_TCPSocket_Connection xConnection;
        xConnection.SetHandlers(&fuzz_stream_frames::OnMessage, &fuzz_stream_frames::OnConnect,
                                &fuzz_stream_frames::OnDisconnect, nullptr);
        xConnection.SetChecksMessages((ucOptions & 1) != 0);
        xConnection.Attach(aiPair[0], 0x0A000001u, 4000);
        if (ucOptions & 4)
        {
            unsigned char aucRequest[12] = {0x00, 0xF0, 4, 0};
            unsigned int const uVersion = Tolva_NetTransport_System::Project_GetVersionID();
            for (unsigned int i = 0; i < 4; ++i)
                aucRequest[8 + i] = static_cast<unsigned char>(uVersion >> (8 * i));
            unsigned int const uCheck = (ucOptions & 1) ? Tolva_GetHashID_Binary(aucRequest + 8, 4) : 0;
            for (unsigned int i = 0; i < 4; ++i)
                aucRequest[4 + i] = static_cast<unsigned char>(uCheck >> (8 * i));
            xConnection.ReceiveBytes(aucRequest, sizeof aucRequest);
        }
        for (size_t uAt = 2; uAt < uSize && !xConnection.IsDisconnected(); uAt += uStep)
        {
            unsigned int const uCount = static_cast<unsigned int>(uSize - uAt < uStep ? uSize - uAt : uStep);
            xConnection.ReceiveBytes(pData + uAt, uCount);
            // Drain what the connection wrote so its queue never decides the outcome.
            unsigned char aucDrain[4096];
            while (recv(aiPair[1], aucDrain, sizeof aucDrain, MSG_DONTWAIT) > 0)
            {
            }
        }
        int const iState = xConnection.GetState();
        if (iState != 0 && iState != 3 && iState != 4 && iState != 5)
            std::abort();
    }
    close(aiPair[1]);
    return 0;
}
