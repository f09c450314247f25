#pragma once
// Three small actions that adjust the soldier for the tree, each with its
// record (u32 version, the action base record, its fields):
//
//   type  action              record                     runtime record
//   1023  player post-GS2     v0, none (later: ignored)  v0, the base
//   1032  set fidget override v1, u32 fidget override    v1, the base (other
//                             (0xFFFFFFFF none; only v1  versions read
//                             is read, another leaves    nothing)
//                             the record at defaults)
//   1035  stop move           v0, u32 move identifier    v0, the base
//                             (0; later: ignored)
//
// Player post-GS2 sets bit 0x400 of the server actor's flag word and runs
// until the tree ends it (a failed activation fails it). Set fidget
// override sets the actor brain's fidget override and finishes (failed
// only when the base activation failed; a record of another kind makes the
// activation answer false). Stop move stops the client half's current move
// when it is the record's (move message 200) and finishes (a record of
// another kind fails it). A version a reader does not take reads nothing
// after its word and says so on the console.
//
// Threads: the main thread (they work as they activate).
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

// The records.
class ZT_BehaviourParams_BTA_PlayerPostGS2 final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1023;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_PlayerPostGS2(unsigned int uBehaviourTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_BehaviourParams_BTA_SetFidgetOverride final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1032;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNone = 0xFFFFFFFFu;
    explicit ZT_BehaviourParams_BTA_SetFidgetOverride(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uFidgetOverride = kuNone;
};

class ZT_BehaviourParams_BTA_StopMove final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1035;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_StopMove(unsigned int uBehaviourTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uMoveID = 0;
};

// The nodes.
class ZT_Behaviour_BTA_PlayerPostGS2 final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1023;
    static constexpr unsigned int kuVersion = 0;
    static constexpr unsigned int kuActorFlag = 0x400u;
    explicit ZT_Behaviour_BTA_PlayerPostGS2(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
};

class ZT_Behaviour_BTA_SetFidgetOverride final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1032;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_Behaviour_BTA_SetFidgetOverride(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
};

class ZT_Behaviour_BTA_StopMove final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1035;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_Behaviour_BTA_StopMove(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
};
