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
    // Retries as a percentage of retries and acknowledgements.
    float GetPacketLossPercent() const;
};
