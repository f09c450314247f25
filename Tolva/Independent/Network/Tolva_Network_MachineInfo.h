#pragma once
// Tolva_Network_MachineInfo: the transport's record of one machine slot
// (slot 0 is the server as a client sees it): its connection, latency and
// traffic counters.
//
// Threads: main thread only.

class Tolva_NetConnection;

struct Tolva_Network_MachineInfo
{
    static constexpr unsigned kuUnknownLatency = 999;
    static constexpr unsigned kuNumLatencySamples = 4;

    Tolva_NetConnection* pxConnection = nullptr;   // null: slot free
    unsigned uLatency = kuUnknownLatency;
    unsigned auLatencySamples[kuNumLatencySamples] = {};
    unsigned uNextLatencySample = 0;
    unsigned uLastPingTime = 0;
    float fLastBandwidthCalculation = 0.0f;
    unsigned uBytesSent = 0;
    unsigned uBytesReceived = 0;
    unsigned uReliableMessagesSent = 0;
    unsigned uSendRate = 0;
    unsigned uReceiveRate = 0;
    unsigned uReliableRate = 0;
    unsigned uMaxSendRate = 0;
    unsigned uMaxReceiveRate = 0;
    unsigned uMaxReliableRate = 0;
    unsigned uRetries = 0;
    unsigned uAcknowledgements = 0;
    // Every byte sent to the machine (never cleared while connected), and
    // the second of the pace that HasRoomInPace keeps.
    unsigned long long ullBytesSentInAll = 0;
    unsigned long long ullPaceStartBytes = 0;
    unsigned uPaceStart = 0;
    bool bPaceStarted = false;

    // The link's rate a machine is paced to while it is sent what can wait
    // (a joining machine's create messages): 7/8 of the upload rate the link
    // has while it has measured nothing (131072 bits, 16384 bytes a second),
    // so the machine's other traffic and a datagram over it stay within it.
    static constexpr unsigned kuPacedBytesPerSecond = 14336;

    // The slot takes the connection (and the connection this record).
    void SetConnectionHandle(Tolva_NetConnection* pxNewConnection);
    // Detaches the connection; latency unknown, byte and loss counters 0.
    void ClearConnection();
    void ResetPacketLossStats()
    {
        uRetries = 0;
        uAcknowledgements = 0;
    }
    // One round trip into the ring of four; the latency is their mean.
    void AddLatencySample(unsigned uRoundTrip);
    // Every sample and the latency become uLatency.
    void SetAllLatencies(unsigned uValue);
    unsigned GetIdleTime() const;
    // Returns the counters since the last call and clears them; stores this
    // slot's own rates over the time since its last calculation.
    void GetAndClearBytes(float fNow, unsigned& ruSent, unsigned& ruReceived, unsigned& ruReliable);
    // A byte count sent to the machine (a packet with its header).
    void CountSent(unsigned uBytes)
    {
        uBytesSent += uBytes;
        ullBytesSentInAll += uBytes;
    }
    // Whether what can wait may be sent now (uNow engine ms): the bytes sent
    // to the machine in this second of the pace are within
    // kuPacedBytesPerSecond for the part of the second gone by. A second
    // starts at the first ask, and at the first ask a second or more after
    // the last start; at its start there is always room.
    bool HasRoomInPace(unsigned uNow);
    // Retries as a percentage of retries and acknowledgements.
    float GetPacketLossPercent() const;
};
