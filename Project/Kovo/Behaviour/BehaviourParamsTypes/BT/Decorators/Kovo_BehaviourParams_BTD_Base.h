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
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID), m_xSpeed(Tolva_Any_Type(0.5f), Kovo_MetaValue::kuLiteral)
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
