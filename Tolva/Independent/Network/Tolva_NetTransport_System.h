#pragma once
// Tolva_NetTransport_System: the datagram transport and its session manager.
// Entry points only; the transport itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Message;

class Tolva_NetTransport_System
{
public:
    // Until the transport is built here, sends go to an installed
    // placeholder (tests install a recording one); without one they are dropped.
    class Placeholder
    {
    public:
        virtual ~Placeholder() = default;
        virtual void SendMessageToServer(Tolva_Message const* pxMessage) = 0;
        virtual void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage) = 0;
        virtual bool HasRoomInOutgoingBuffer(int) { return true; }
    };
    static inline Placeholder* s_pxPlaceholder = nullptr;

    static void InitialiseGameNetworking() {}
    static void ShutdownGameNetworking() {}
    static void StartServerAndHostSession(bool) {}
    static void StopServer() {}
    static void StartClient(char const*) {}
    static void StopClient() {}
    static void EndOfFrame() {}
    // Whether a machine's outgoing buffer can take more this frame.
    static bool HasRoomInOutgoingBuffer(int iMachine) { return !s_pxPlaceholder || s_pxPlaceholder->HasRoomInOutgoingBuffer(iMachine); }
    static float GetLatencyMilliseconds() { return 0.0f; }
    static void StartGame() {}
    static float GetLatencyForMachine(int) { return 0.0f; }
    static void GetNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn) { ruOut = ruIn = 0; }
    static void GetPeakNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn) { ruOut = ruIn = 0; }
    static float GetPacketLossPercent() { return 0.0f; }
    static void ResetNetworkBandwidthStats() {}
    static void SetServerName(wchar_t const*) {}
    static void CloseConnection(int, float) {}
    // The port clients connect to; an address given with a port replaces it.
    static inline unsigned short s_usServerPort = 0;
    static void SendMessageToServer(Tolva_Message const* pxMessage)
    {
        if (s_pxPlaceholder)
            s_pxPlaceholder->SendMessageToServer(pxMessage);
    }
    static void SendMessageToClient(int iMachine, Tolva_Message const* pxMessage)
    {
        if (s_pxPlaceholder)
            s_pxPlaceholder->SendMessageToClient(iMachine, pxMessage);
    }
    // Every connected client machine (the placeholder sees machine -1).
    static void SendMessageToAllClients(Tolva_Message const* pxMessage)
    {
        if (s_pxPlaceholder)
            s_pxPlaceholder->SendMessageToClient(-1, pxMessage);
    }

    static void Initialise() {}
    static void Shutdown() {}
    static void StartSessionManager(bool bHost) {}
    static void StopSessionManager() {}
    static void Update() {}
    static void UpdateLANSessions() {}

    // The game's network version identifier (shown in the long version text).
    static unsigned Project_GetVersionID();
};
