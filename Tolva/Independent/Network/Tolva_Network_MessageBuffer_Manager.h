#pragma once
// Tolva_Network_MessageBuffer_Manager: a pair of batch buffers
// (unguaranteed, guaranteed) per machine index.
//
// Threads: main thread only.
class Tolva_Message;
class Tolva_Network_MessageBuffer;

class Tolva_Network_MessageBuffer_Manager
{
public:
    explicit Tolva_Network_MessageBuffer_Manager(unsigned int uNumMachines);
    ~Tolva_Network_MessageBuffer_Manager();
    Tolva_Network_MessageBuffer_Manager(Tolva_Network_MessageBuffer_Manager const&) = delete;
    Tolva_Network_MessageBuffer_Manager& operator=(Tolva_Network_MessageBuffer_Manager const&) = delete;

    // Picks the buffer by the message's bGuaranteed; a machine out of range is ignored.
    void AddMessage(Tolva_Message const* pxMessage, int iMachine);
    // Per machine the unguaranteed buffer, then the guaranteed one.
    void FlushAll();

    Tolva_Network_MessageBuffer* GetBuffer(int iMachine, bool bGuaranteed) const;
    unsigned int GetNumMachines() const { return m_uNumMachines; }

private:
    Tolva_Network_MessageBuffer** m_ppxUnguaranteed = nullptr;
    Tolva_Network_MessageBuffer** m_ppxGuaranteed = nullptr;
    unsigned int m_uNumMachines = 0;
};
