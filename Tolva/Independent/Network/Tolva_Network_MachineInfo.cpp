/*
 * Ties a machine slot to its connection in both directions and turns the raw traffic counters into
 * latency, rates, loss and a sending allowance. CountSent feeds two byte counts: GetAndClearBytes
 * empties one at each call, while HasRoomInPace measures the other against a start mark, so
 * reading the bandwidth does not disturb the pace.
 */
#include "Tolva/Independent/Network/Tolva_Network_MachineInfo.h"

#include "Tolva/Independent/Network/Tolva_NetConnection.h"

void Tolva_Network_MachineInfo::SetConnectionHandle(Tolva_NetConnection* pxNewConnection)
{
    pxConnection = pxNewConnection;
    if (pxNewConnection)
        pxNewConnection->SetMachineInfo(this);
}

void Tolva_Network_MachineInfo::ClearConnection()
{
    // The back link is cleared only while it still names this record; a connection since given to
    // another slot keeps its new link.
    if (pxConnection && pxConnection->GetMachineInfo() == this)
        pxConnection->SetMachineInfo(nullptr);
    pxConnection = nullptr;
    uLatency = kuUnknownLatency;
    uBytesSent = 0;
    uBytesReceived = 0;
    uReliableMessagesSent = 0;
    ullBytesSentInAll = 0;
    ullPaceStartBytes = 0;
    bPaceStarted = false;
    ResetPacketLossStats();
}

bool Tolva_Network_MachineInfo::HasRoomInPace(unsigned uNow)
{
    if (!bPaceStarted || uNow - uPaceStart >= 1000u)
    {
        bPaceStarted = true;
        uPaceStart = uNow;
        ullPaceStartBytes = ullBytesSentInAll;
    }
    // The allowance grows with time: 250 ms into the second it is 14336 * 250 / 1000 = 3584 bytes.
    // Bytes sent beyond it hold back further sends until time catches up or a new second starts.
    unsigned long long const ullAllowed = static_cast<unsigned long long>(kuPacedBytesPerSecond) * (uNow - uPaceStart) / 1000u;
    return ullBytesSentInAll - ullPaceStartBytes <= ullAllowed;
}

// A new sample replaces the oldest: 40, 60, 80 and 100 give 70. The 64-bit sum keeps large samples
// from overflowing.
void Tolva_Network_MachineInfo::AddLatencySample(unsigned uRoundTrip)
{
    auLatencySamples[uNextLatencySample] = uRoundTrip;
    uNextLatencySample = (uNextLatencySample + 1) % kuNumLatencySamples;
    unsigned long long ullSum = 0;
    for (unsigned const uSample : auLatencySamples)
        ullSum += uSample;
    uLatency = static_cast<unsigned>(ullSum / kuNumLatencySamples);
}

void Tolva_Network_MachineInfo::SetAllLatencies(unsigned uValue)
{
    uLatency = uValue;
    // Filling the whole ring makes later means start from this value: after 100, a sample of 200
    // gives 125.
    for (unsigned& ruSample : auLatencySamples)
        ruSample = uValue;
    uNextLatencySample = 0;
}

unsigned Tolva_Network_MachineInfo::GetIdleTime() const
{
    return pxConnection ? pxConnection->GetIdleTime() : 0;
}

void Tolva_Network_MachineInfo::GetAndClearBytes(float fNow, unsigned& ruSent, unsigned& ruReceived, unsigned& ruReliable)
{
    ruSent = uBytesSent;
    ruReceived = uBytesReceived;
    ruReliable = uReliableMessagesSent;
    float const fElapsed = fNow - fLastBandwidthCalculation;
    // With no time gone by there is no rate to compute, so the stored rates stay, but the counters
    // are still handed over and cleared.
    if (fElapsed > 0.0f)
    {
        uSendRate = static_cast<unsigned>(static_cast<float>(uBytesSent) / fElapsed);
        uReceiveRate = static_cast<unsigned>(static_cast<float>(uBytesReceived) / fElapsed);
        uReliableRate = static_cast<unsigned>(static_cast<float>(uReliableMessagesSent) / fElapsed);
        uMaxSendRate = uSendRate > uMaxSendRate ? uSendRate : uMaxSendRate;
        uMaxReceiveRate = uReceiveRate > uMaxReceiveRate ? uReceiveRate : uMaxReceiveRate;
        uMaxReliableRate = uReliableRate > uMaxReliableRate ? uReliableRate : uMaxReliableRate;
    }
    fLastBandwidthCalculation = fNow;
    uBytesSent = 0;
    uBytesReceived = 0;
    uReliableMessagesSent = 0;
}

float Tolva_Network_MachineInfo::GetPacketLossPercent() const
{
    // 5 retries and 15 acknowledgements give 25 percent. The branch also avoids dividing by zero
    // when both are 0.
    if (uAcknowledgements)
        return static_cast<float>(uRetries) * 100.0f / static_cast<float>(uRetries + uAcknowledgements);
    return uRetries ? 100.0f : 0.0f;
}
