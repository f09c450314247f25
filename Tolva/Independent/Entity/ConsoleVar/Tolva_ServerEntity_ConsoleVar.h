#pragma once
// Tolva_ServerEntity_ConsoleVar: the logic half of a level console-variable
// entity. It forwards change messages (88) to its client half, which owns
// the variable; turns the edges of a bool variable into entity events (2 on
// becoming true, 4 on becoming false); can mirror a counted trigger's count
// or a time trigger's remaining (or elapsed) time into the variable; and
// answers the value as properties. It keeps no copy of the name: the client
// half of the same guid has it.
//
// Level record (version 2 written): version i32, the server record, type
// i32, name length u32 (bytes with the NUL; 0 none), the name bytes,
// padding to a multiple of 4 of the stream position (versions 0 and 1 with
// a name), then from version 1 the tracked guid and the flags (u32 each).
// A negative version ends after the server record.
//
// While the external network is active, tracked changes closer than 0.1 s
// of server time to the last one are dropped; counts and designer changes
// always go.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ClientEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ServerEntity_ConsoleVar : public Tolva_Entity_Server
{
public:
    typedef Tolva_CommandConsole_VarRepository::Var Var;
    static constexpr unsigned short kusClassID = Tolva_ClientEntity_ConsoleVar::kusClassID;
    static constexpr char const* kszClassName = "TolvaEntityClass_ConsoleVar";
    static constexpr int kiRecordVersion = 2;
    static constexpr unsigned int kuFlagTrackElapsed = 1u << 0;
    static constexpr unsigned int kuFlagLastBool = 1u << 1;
    static constexpr unsigned int kuPropFloat = 0x53C82AC8u;
    static constexpr unsigned int kuPropInt = 0x2EF8CB5Bu;
    static constexpr unsigned int kuPropBool = 0xB01D74FEu;
    static constexpr float kfMinChangeInterval = 0.1f;
    static constexpr unsigned short kusClassCountedTrigger = 13;
    static constexpr unsigned short kusClassTimeTrigger = 1;
    static constexpr int kiEventBecameTrue = 2;
    static constexpr int kiEventBecameFalse = 4;

    // What a tracked trigger shows. The counted and time triggers install
    // these readers when they are built (none: tracking does nothing).
    static inline bool (*s_pfnGetCount)(Tolva_Entity_Server const&, int& riCount) = nullptr;
    static inline bool (*s_pfnGetTimes)(Tolva_Entity_Server const&, float& rfRemaining, float& rfPeriod) = nullptr;

    // Type -1, tracked guid 999, flags 0, last change 0; never sends client updates.
    Tolva_ServerEntity_ConsoleVar(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_ConsoleVar() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Both halves' factories.
    static void RegisterClass();

    // 88 goes on to the client half (flagged); the rest as the server half.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Nothing for this machine: its client half comes from level data.
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // The variable the client half of this guid names, or null.
    Var* GetVar() const;
    // Requests a change; nothing goes out when the variable is missing,
    // already holds the value, or (NaN) the value is no value.
    void SetData(float fValue, bool bFromTracking);
    void SetData(int iValue);
    void SendChangeMessage(float fValue, bool bForce);

    void SetTracking(unsigned int uGuid, unsigned int uFlags)
    {
        m_uTrackedGuid = uGuid;
        m_uFlags = uFlags;
    }
    // Tools and tests (level data sets it through the record).
    void SetType(int iType) { m_iType = iType; }
    int GetType() const { return m_iType; }
    unsigned int GetTrackedGuid() const { return m_uTrackedGuid; }
    unsigned int GetFlags() const { return m_uFlags; }
    float GetLastChangeTime() const { return m_fLastChangeTime; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_ConsoleVar> s_xList;

private:
    Tolva_ClientEntity_ConsoleVar const* GetClient() const;

    int m_iType = Tolva_ClientEntity_ConsoleVar::TYPE_NONE;
    unsigned int m_uTrackedGuid = TOLVA_GUID_NONE;
    unsigned int m_uFlags = 0;
    float m_fLastChangeTime = 0.0f;
};
