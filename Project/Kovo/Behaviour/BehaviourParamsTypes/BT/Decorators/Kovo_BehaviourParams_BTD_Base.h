#pragma once
// Kovo_BehaviourParams_BTD_Base (record type 800): the record base of the
// decorators, and the records of always-fail (803), always-succeed (804)
// and loop (802).
//
// Records: the decorator base record is u32 version (0) and the tree-node
// record base. Always-fail and always-succeed: u32 version (0), the
// decorator base record. Loop: u32 version (0), the decorator base record,
// i32 loop mode (0 counted, 1 timed), i32 stop on child result (0 on
// failure, 1 on success, 2 never), i32 loop count (not positive: no limit),
// f32 duration (seconds, mode 1). Newer versions read nothing more.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Kovo_BehaviourParams_BT_Base.h"

class Tolva_RecordReader;

class Kovo_BehaviourParams_BTD_Base : public Kovo_BehaviourParams_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 800;

    Kovo_BehaviourParams_BTD_Base(unsigned int uTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams_BT_Base(uTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == GetTypeID() || uTypeID == kuTypeID || Kovo_BehaviourParams_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    // A record without fields of its own: its version word (0) and the
    // decorator base record.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The creators of 802, 803 and 804 (the framework's table).
    static void RegisterCreators();

protected:
    // The decorator base record alone.
    bool ReadBaseRecord(Tolva_Chunk_Stream& rxStream);
    void WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const;
    // The count before a four-entry event table: more than the table holds
    // fails the record with a console line naming szRecord.
    static bool ReadEventTableCount(Tolva_RecordReader& rxIn, char const* szRecord, unsigned int& ruCount);
};

class Kovo_BehaviourParams_BTD_AlwaysFail final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 803;
    explicit Kovo_BehaviourParams_BTD_AlwaysFail(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
};

class Kovo_BehaviourParams_BTD_AlwaysSucceed final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 804;
    explicit Kovo_BehaviourParams_BTD_AlwaysSucceed(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
};

class Kovo_BehaviourParams_BTD_Loop final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 802;
    explicit Kovo_BehaviourParams_BTD_Loop(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    int m_iLoopMode = 0;
    int m_iStopOnChildResult = 2;
    int m_iLoopCount = -1;
    float m_fDuration = -1.0f;
};

// Kovo_BehaviourParams_BTD_Speed (812): the desired movement speed fraction
// beneath the decorator (a meta value, literal 0.5 by default). Record,
// version 1: u32 version, the decorator base record, the meta value record;
// version 0 held a f32, the literal speed.
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class Kovo_BehaviourParams_BTD_Speed final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 812;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTD_Speed(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID), m_xSpeed(Kovo_MetaValue::MakeLiteral(0.5f))
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xSpeed;
};

// Kovo_BehaviourParams_BTD_TimerFilter (808): the child may run only when
// the filter's time has come. Record, version 0: u32 version, the decorator
// base record, f32 interval (1.0), bool restart on success (true), bool
// restart on failure (false), bool restart on deactivate (false).
class Kovo_BehaviourParams_BTD_TimerFilter final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 808;
    explicit Kovo_BehaviourParams_BTD_TimerFilter(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float m_fInterval = 1.0f;
    bool m_bRestartOnSuccess = true;
    bool m_bRestartOnFailure = false;
    bool m_bRestartOnDeactivate = false;
};

// Kovo_BehaviourParams_BTD_Timer (801): how long the child may run (a meta
// value, literal 5.0 seconds by default). Record, version 2: u32 version,
// the decorator base record, the meta value record. Version 1 held an i32
// and a f32 (both dropped) before a f32 duration, version 0 the f32 alone.
class Kovo_BehaviourParams_BTD_Timer final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 801;
    static constexpr unsigned int kuVersion = 2;
    explicit Kovo_BehaviourParams_BTD_Timer(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID), m_xDuration(Kovo_MetaValue::MakeLiteral(5.0f))
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xDuration;
};

// The four events of the decorators that act on them, in table order.
enum Kovo_BTD_Event : unsigned int
{
    KOVO_BTD_EVENT_ACTIVATED = 0,
    KOVO_BTD_EVENT_DEACTIVATED,
    KOVO_BTD_EVENT_CHILD_SUCCEEDED,
    KOVO_BTD_EVENT_CHILD_FAILED,
    KOVO_BTD_EVENT_COUNT
};

// One entry of the send-messages table.
struct Kovo_BTD_SendMessages_Messages
{
    unsigned short m_usValue = 0xFFFF; // carried, not used
    unsigned int m_uMessageValue = 0;  // 0: nothing is sent
};

// Kovo_BehaviourParams_BTD_SendMessages (809): per event a message value
// that, when not 0, goes out as message 130 from and to the owner. Record,
// version 0: u32 version, the decorator base record, u32 count (at most 4;
// writers write 4), per entry u32 message value, u16 value and a string
// (written null, dropped on reading).
class Kovo_BehaviourParams_BTD_SendMessages final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 809;
    explicit Kovo_BehaviourParams_BTD_SendMessages(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_BTD_SendMessages_Messages m_axMessages[KOVO_BTD_EVENT_COUNT];
};

// Kovo_BehaviourParams_BTD_Stopwatch (813): how long the child runs, kept
// in a float blackboard variable (both hashes must be set). Record, version
// 2: u32 version, the decorator base record, u32 blackboard hash, u32
// variable hash, bool reset on activate (true), bool reset on deactivate
// (false); version 1 lacks the last bool, version 0 both.
class Kovo_BehaviourParams_BTD_Stopwatch final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 813;
    static constexpr unsigned int kuVersion = 2;
    explicit Kovo_BehaviourParams_BTD_Stopwatch(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uBlackboardHash = 0;
    unsigned int m_uVariableHash = 0;
    bool m_bResetOnActivate = true;
    bool m_bResetOnDeactivate = false;
};

// The debug decorators (807 log output, 814 actor output, 815 breakpoint):
// a runtime tree holds their first child in their place, so their fields
// only travel with the data. Records: 807 version 1 u32 count (at most 4)
// and that many strings, version 0 one string; 814 version 0 u32 count and
// per entry a string, f32 and f32 (defaults 0 and 100); 815 version 1 u32
// count and that many bools, version 0 one u32 (dropped).
#include "Tolva/Independent/Core/Tolva_String.h"

class Kovo_BehaviourParams_BTD_Dbg_OutputToLog final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 807;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTD_Dbg_OutputToLog(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsDebugOnlyNode() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_String m_axText[KOVO_BTD_EVENT_COUNT];
};

class Kovo_BehaviourParams_BTD_Dbg_OutputToActor final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 814;
    explicit Kovo_BehaviourParams_BTD_Dbg_OutputToActor(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsDebugOnlyNode() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_String m_axText[KOVO_BTD_EVENT_COUNT];
    float m_afFirst[KOVO_BTD_EVENT_COUNT] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_afSecond[KOVO_BTD_EVENT_COUNT] = {100.0f, 100.0f, 100.0f, 100.0f};
};

class Kovo_BehaviourParams_BTD_Dbg_Breakpoint final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 815;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTD_Dbg_Breakpoint(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsDebugOnlyNode() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_abBreak[KOVO_BTD_EVENT_COUNT] = {false, false, false, false};
};

// Kovo_BehaviourParams_BTD_Blackboard (805): an optional blackboard the
// runtime decorator offers its subtree. Record, version 0: u32 version, the
// decorator base record, bool (a blackboard follows), the blackboard record.
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"

#include <memory>

class Kovo_BehaviourParams_BTD_Blackboard final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 805;
    explicit Kovo_BehaviourParams_BTD_Blackboard(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Blackboard const* GetBlackboard() const { return m_xBlackboard.get(); }
    void SetBlackboard(std::unique_ptr<Tolva_Blackboard> xBoard) { m_xBlackboard = std::move(xBoard); }

private:
    std::unique_ptr<Tolva_Blackboard> m_xBlackboard;
};
