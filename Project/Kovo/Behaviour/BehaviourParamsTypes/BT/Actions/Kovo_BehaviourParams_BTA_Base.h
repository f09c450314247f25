#pragma once
// Kovo_BehaviourParams_BTA_Base (record type 100): the record base of the
// framework's actions, and the records of the simple actions.
//
// Action base record: u32 version (0), the tree-node record base. Every
// action record is u32 version, the action base record, its own fields; a
// newer version than a reader knows reads nothing after the version word.
//
//   type  record              version  fields (older versions)
//   103   idle                1        none (0: one f32, dropped)
//   120   debug breakpoint    0        none
//   119   debug actor output  2        f32 first (0), f32 second (100), string
//                                      (1: second, string; 0: string)
//   116   debug log output    0        string
//   115   exit gamescene      1        bool keep momentum (0: none)
//   114   leave gamescene     1        meta value link to take, literal guid
//         node                         999 as a spline (0: none)
//   108   play animation      2        u32 template hash (0xFFFFFFFF), bool
//                                      wait (1 the same; 0: the hash). The
//                                      wait flag always reads back true;
//                                      versions 0 and 1 set update on finish.
//   113   play dialogue       0        meta value event, u32 wait (bit 0)
//   122   play sound event    0        meta value event, bool wait (false)
//   110   set variable        3        meta value target, meta value source
//                                      (2: the target as a blackboard
//                                      reference, two u32, then the source;
//                                      1: that target, then a variant record
//                                      as the source's value; 0: none)
//   121   expression set      0        an expression record
//   123   teleport to         6        meta value position, meta value
//                                      orientation, bool use the given
//                                      orientation (0-5: none)
//
// The three debug records are debug-only: a brain puts their first child
// in their place.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Kovo_BehaviourParams_BT_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_String.h"

class Kovo_BehaviourParams_BTA_Base : public Kovo_BehaviourParams_BT_Base
{
public:
    static constexpr unsigned int kuTypeID = 100;

    Kovo_BehaviourParams_BTA_Base(unsigned int uTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams_BT_Base(uTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == GetTypeID() || uTypeID == kuTypeID || Kovo_BehaviourParams_BT_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    // A record without fields of its own: its version (0) and the base.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The creators of every framework action record (the framework's table).
    static void RegisterCreators();

protected:
    // The action base record alone.
    bool ReadBaseRecord(Tolva_Chunk_Stream& rxStream);
    void WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const;
    // The version word, then (for a version it knows) the base record.
    ReadStart StartActionRecord(Tolva_Chunk_Stream& rxStream, unsigned int uNewest, unsigned int& ruVersion)
    {
        ReadStart const eStart = StartRecord(rxStream, uNewest, ruVersion);
        return eStart != READ_ON || ReadBaseRecord(rxStream) ? eStart : READ_CUT;
    }
    // What a record of this kind answers for the outcome of StartActionRecord
    // that is not READ_ON.
    static bool StartAnswer(ReadStart eStart) { return eStart == READ_SKIP; }
};

// A record kind with a type of its own and no fields (the breakpoint).
template <unsigned int TYPE, bool DEBUG_ONLY>
class Kovo_BehaviourParams_BTA_Plain final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    explicit Kovo_BehaviourParams_BTA_Plain(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsDebugOnlyNode() const override { return DEBUG_ONLY; }
};
using Kovo_BehaviourParams_BTA_Dbg_Breakpoint = Kovo_BehaviourParams_BTA_Plain<120, true>;

class Kovo_BehaviourParams_BTA_Idle final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 103;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTA_Idle(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class Kovo_BehaviourParams_BTA_Dbg_OutputToActor final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 119;
    static constexpr unsigned int kuVersion = 2;
    explicit Kovo_BehaviourParams_BTA_Dbg_OutputToActor(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsDebugOnlyNode() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float m_fFirst = 0.0f;
    float m_fSecond = 100.0f;
    Tolva_String m_xText;
};

class Kovo_BehaviourParams_BTA_Dbg_OutputToLog final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 116;
    explicit Kovo_BehaviourParams_BTA_Dbg_OutputToLog(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsDebugOnlyNode() const override { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_String m_xText;
};

class Kovo_BehaviourParams_BTA_ExitGamescene final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 115;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTA_ExitGamescene(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bKeepMomentum = false;
};

class Kovo_BehaviourParams_BTA_LeaveGS2Node final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 114;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTA_LeaveGS2Node(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xLinkToTake;
};

class Kovo_BehaviourParams_BTA_PlayAnim final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 108;
    static constexpr unsigned int kuVersion = 2;
    explicit Kovo_BehaviourParams_BTA_PlayAnim(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uTemplateHash = 0xFFFFFFFFu;
    bool m_bWaitForCompletion = true;
};

class Kovo_BehaviourParams_BTA_PlayDialogue final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 113;
    explicit Kovo_BehaviourParams_BTA_PlayDialogue(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xEvent{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    unsigned int m_uWaitForCompletion = 0; // only bit 0 counts
};

class Kovo_BehaviourParams_BTA_PlaySoundEvent final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 122;
    explicit Kovo_BehaviourParams_BTA_PlaySoundEvent(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xEvent{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    bool m_bWaitForCompletion = false;
};

class Kovo_BehaviourParams_BTA_SetVariable final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 110;
    static constexpr unsigned int kuVersion = 3;
    explicit Kovo_BehaviourParams_BTA_SetVariable(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xTarget{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xSource{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
};

class Kovo_BehaviourParams_BTA_ExprSetVariable final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 121;
    explicit Kovo_BehaviourParams_BTA_ExprSetVariable(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Any_Expression m_xExpression;
};

class Kovo_BehaviourParams_BTA_TeleportTo final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 123;
    static constexpr unsigned int kuVersion = 6;
    explicit Kovo_BehaviourParams_BTA_TeleportTo(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xPosition{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xOrientation{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    bool m_bUseGivenOrientation = false;
};
