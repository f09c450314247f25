#pragma once
// Tolva_NetMsg_ReferenceInstance: a record of one entity known to both sides
// (its client update as level data made it), against which full updates are
// sent as "no difference" or as the fields that differ.
//
// Threads: main thread only.
class Tolva_NetMsg;

class Tolva_NetMsg_ReferenceInstance
{
public:
    Tolva_NetMsg_ReferenceInstance(unsigned int uGuid, Tolva_NetMsg const& rxType, void const* pRecord);
    ~Tolva_NetMsg_ReferenceInstance();
    Tolva_NetMsg_ReferenceInstance(Tolva_NetMsg_ReferenceInstance const&) = delete;
    Tolva_NetMsg_ReferenceInstance& operator=(Tolva_NetMsg_ReferenceInstance const&) = delete;

    bool IsValid() const { return m_pucRecord != nullptr; }
    void SetRecord(void const* pRecord);
    unsigned int GetGuid() const { return m_uGuid; }
    unsigned char const* GetRecord() const { return m_pucRecord; }

private:
    unsigned int m_uGuid;
    unsigned short m_usRecordSize;
    unsigned char* m_pucRecord = nullptr;
};
