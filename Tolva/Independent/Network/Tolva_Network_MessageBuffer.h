#pragma once
// Tolva_Network_MessageBuffer: the messages of one frame for one remote
// machine and one delivery kind, packed back to back (Tolva_MessagePacking)
// into 1112 bytes. Flush sends one message as itself and two or more as one
// batch message (171) whose payload is the packed messages. Machine 0 is a
// client's server connection; from 1 a server's remote machines.
//
// Threads: AddMessage and Flush on the main thread; a message handed over on
// another thread, or of 1093 payload bytes or more, goes out alone at once.
class Tolva_Message;

class Tolva_Network_MessageBuffer
{
public:
    static constexpr unsigned int kuBufferBytes = 1112;
    // Payloads of this many bytes or more are never batched.
    static constexpr unsigned int kuLargestBatchedPayload = 1092;

    Tolva_Network_MessageBuffer(int iMachine, bool bGuaranteed);
    Tolva_Network_MessageBuffer(Tolva_Network_MessageBuffer const&) = delete;
    Tolva_Network_MessageBuffer& operator=(Tolva_Network_MessageBuffer const&) = delete;

    void AddMessage(Tolva_Message const* pxMessage);
    void Flush();
    void SendMessageToMyDestination(Tolva_Message const* pxMessage) const;

    unsigned int GetUsedBytes() const { return m_uUsedBytes; }
    unsigned int GetNumMessages() const { return m_uNumMessages; }
    int GetMachine() const { return m_iMachine; }
    bool IsGuaranteed() const { return m_bGuaranteed; }

private:
    bool PackIntoFreeSpace(Tolva_Message const* pxMessage);
    // An update package without the entries of entities this machine was
    // not created yet (Tolva_Network::HoldBackUncreatedEntries) is added in
    // its place; false when the package goes as it is.
    bool AddHeldBackPackage(Tolva_Message const& rxPackage);
    // A message this machine's players want: packed, or sent alone at once.
    void AddWantedMessage(Tolva_Message const* pxMessage);

    unsigned char m_aucBuffer[kuBufferBytes];
    unsigned int m_uUsedBytes = 0;
    unsigned int m_uNumMessages = 0;
    int m_iMachine;
    bool m_bGuaranteed;
};
