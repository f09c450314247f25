#pragma once
// Tolva_NetMsg_MasterInstance: the server's state of one entity's replicated
// record: the record as it is now, the record as it was last sent, per-field
// resend counters (a change goes out in four consecutive updates, since
// packages are not guaranteed), when the next full update is due and, with
// level of detail, per-package counters of updates skipped for distance.
//
// Threads: main thread only.
class Tolva_Message;
class Tolva_NetMsg;
class Tolva_NetMsg_Field;

class Tolva_NetMsg_MasterInstance
{
public:
    // Bytes an instance's entry header may take in a package.
    static constexpr unsigned int kuHeaderSize = 11;
    static constexpr unsigned char kucResends = 3;

    // The first full update is due at once (staggered back in time so that
    // heartbeats of many entities spread out); bDelayed moves it one interval on.
    Tolva_NetMsg_MasterInstance(unsigned int uGuid, Tolva_NetMsg const& rxType, float fHeartbeatSeconds, void const* pRecord,
                                bool bDelayed = false);
    ~Tolva_NetMsg_MasterInstance();
    Tolva_NetMsg_MasterInstance(Tolva_NetMsg_MasterInstance const&) = delete;
    Tolva_NetMsg_MasterInstance& operator=(Tolva_NetMsg_MasterInstance const&) = delete;

    static unsigned int GetHeaderSize() { return kuHeaderSize; }
    bool IsValid() const { return m_pucCurrent && m_pucLastSent && m_pucResends && m_pucSkips; }

    // Writes the entry of the current record to the packages it goes to.
    // False when no package had room even after sending them.
    bool SendDataUpdate(Tolva_Message const* pxMessage);
    // Writes field uField: in a delta when it changed or still has resends,
    // in full always (without a code), against a baseline when it differs.
    // The last sent record takes what the client holds afterwards (in a full
    // entry too), so a later change is measured from that; a change a full
    // entry carries gets its resends in the next deltas, as one a delta
    // carries does.
    void DoFieldUpdate(unsigned int uField, bool bFull, unsigned char const* pBaseline);

    void SetCurrentRecord(void const* pRecord);
    void MakeFullUpdateDue(unsigned int uNow) { m_uNextFullUpdateTime = uNow; }

    unsigned int GetGuid() const { return m_uGuid; }
    unsigned int GetNextFullUpdateTime() const { return m_uNextFullUpdateTime; }
    unsigned int GetHeartbeatInterval() const { return m_uHeartbeatInterval; }
    unsigned char const* GetCurrentRecord() const { return m_pucCurrent; }

    // Staggering of first full updates, shared by every new instance.
    static inline unsigned int g_uInitialHeartbeatTimerValue = 0;
    static inline unsigned int g_uFullUpdateBatchSize = 0;

private:
    // The packages the entry goes to, as indices into the update records
    // (at most the number in use); with level of detail this counts the
    // updates skipped for distance.
    unsigned int ChooseRecipients(Tolva_Message const* pxMessage, bool bFull, unsigned int* puChosen);
    // Room for the entry in every chosen package, sending them all once when
    // one is full; false when there is still none.
    bool MakeRoom(unsigned int* puChosen, unsigned int& ruChosen) const;
    // A full or reference entry leaves the client holding pucHeld for the
    // field: a change from what it held before gets the field its resends
    // (one it already has counts this entry), and the last sent record
    // takes the value.
    void NoteFieldSent(unsigned int uField, unsigned char const* pucHeld);
    // The entry's body in the packages BeginMessage opened.
    void WriteDeltaEntry();
    void WriteFullEntry(unsigned int uNow);
    static void WriteFieldData(Tolva_NetMsg_Field const& rxField, unsigned char const* pucField);

    unsigned int m_uGuid;
    Tolva_NetMsg const& m_rxType;
    unsigned char* m_pucCurrent = nullptr;
    unsigned char* m_pucLastSent = nullptr;
    unsigned char* m_pucResends = nullptr;
    unsigned char* m_pucSkips = nullptr;
    unsigned int m_uNumSkips = 0;
    unsigned int m_uNextFullUpdateTime = 0;
    unsigned int m_uHeartbeatInterval = 0;
    bool m_bSentLastTime = true;
};
