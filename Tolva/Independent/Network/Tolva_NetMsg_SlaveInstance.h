#pragma once
// Tolva_NetMsg_SlaveInstance: a client's copy of one entity's replicated
// record, rebuilt from the entries of update packages and handed to the
// client entity as an ordinary message after each entry.
//
// Threads: main thread only.
class Tolva_BitUnpacker;
class Tolva_NetMsg;

class Tolva_NetMsg_SlaveInstance
{
public:
    // Zero-filled record.
    Tolva_NetMsg_SlaveInstance(unsigned int uGuid, Tolva_NetMsg const& rxType);
    ~Tolva_NetMsg_SlaveInstance();
    Tolva_NetMsg_SlaveInstance(Tolva_NetMsg_SlaveInstance const&) = delete;
    Tolva_NetMsg_SlaveInstance& operator=(Tolva_NetMsg_SlaveInstance const&) = delete;

    bool IsValid() const { return m_pucRecord != nullptr; }
    // Applies one entry's body and delivers the record (and, after a pause
    // of the sender, the previous record 0.1 s earlier). False, with the
    // record untouched and nothing delivered, when the body is damaged or
    // passes the package.
    bool ProcessReceivedData(float fTime, Tolva_BitUnpacker& rxUnpacker, bool bNew);
    // Delivers a copy of the record to the client entity of the guid.
    void SendMessage(unsigned char const* pRecord, float fTime) const;

    void SetRecord(void const* pRecord);
    unsigned int GetGuid() const { return m_uGuid; }
    unsigned char const* GetRecord() const { return m_pucRecord; }

private:
    unsigned int m_uGuid;
    Tolva_NetMsg const& m_rxType;
    unsigned char* m_pucRecord = nullptr;
};
