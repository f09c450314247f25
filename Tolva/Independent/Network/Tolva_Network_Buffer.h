#pragma once
// Tolva_Network_Buffer: a connection's retry buffer. Sequenced packets are
// kept (owned copies, the sequence number in their first 16-bit word) until
// the peer acknowledges them, and sent again every kuRetryIntervalMs until
// then. At most kuMaxMessages packets and kuMaxBytes bytes; slots are dense.
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Tolva_HashTree.h"

class Tolva_NetSocket;
struct Tolva_Network_MachineInfo;

class Tolva_Network_Buffer
{
public:
    static constexpr unsigned kuMaxMessages = 128;
    static constexpr unsigned kuMaxBytes = 16384;
    static constexpr unsigned kuRetryIntervalMs = 500;

    Tolva_Network_Buffer();
    ~Tolva_Network_Buffer();
    Tolva_Network_Buffer(Tolva_Network_Buffer const&) = delete;
    Tolva_Network_Buffer& operator=(Tolva_Network_Buffer const&) = delete;

    // Takes ownership of pBytes (malloc'd) when it returns true; refused for
    // no bytes, a full buffer or a sequence number already kept.
    bool AddMessage(unsigned uTime, unsigned char* pBytes, unsigned uSize);
    bool RemoveMessage(unsigned short usSequence);
    // Every packet sent more than kuRetryIntervalMs before uNow goes out
    // again unchanged; sends are counted on the machine (when given) until
    // the first failure, which makes the result false.
    bool SendRetries(unsigned uNow, Tolva_NetSocket* pxSocket, unsigned uAddress, unsigned short usPort,
                     Tolva_Network_MachineInfo* pxMachine, unsigned uHeaderSize);
    void Reset();
    float GetPeakBufferUsage(bool bClear);
    float GetBufferUsage() const { return m_fUsage; }
    unsigned GetCount() const { return m_uCount; }
    unsigned GetTotalBytes() const { return m_uTotalBytes; }
    bool Contains(unsigned short usSequence) { return m_xTree.Find(usSequence) != nullptr; }

private:
    struct Slot
    {
        unsigned uTime;
        unsigned char* pBytes;
        unsigned uSize;
    };
    void UpdateUsage();

    Slot m_axSlots[kuMaxMessages] = {};
    unsigned m_uCount = 0;
    unsigned m_uTotalBytes = 0;
    float m_fUsage = 0.0f;
    float m_fPeakUsage = 0.0f;
    Tolva_HashTree m_xTree;
};
