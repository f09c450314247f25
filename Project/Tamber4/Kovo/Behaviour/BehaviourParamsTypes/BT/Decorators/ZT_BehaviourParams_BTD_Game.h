#pragma once
// The records of the game's decorators. Each is u32 version, the decorator
// base record, then its fields:
//
//   record  reads      writes  fields
//   3001    0          0       parent entity (guid), attach marker (typed hash)
//   3002    0, 1       1       first switch, second switch (from 1), play-stop switch (from 1)
//   3003    0          0       four bools, one per event, then four u32 fidget hashes
//
// Meta values default to unset references, except the three switches
// (literal true); the fidget bools default to false and the hashes to
// 0xFFFFFFFF. A version that is not read is named on the console and the
// record keeps its constructed values.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

class ZT_BehaviourParams_BTD_Attach final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 3001;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTD_Attach(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xParentEntity;
    Kovo_MetaValue m_xAttachMarker;
};

class ZT_BehaviourParams_BTD_ModifyTraversal final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 3002;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTD_ModifyTraversal(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xFirstSwitch;
    Kovo_MetaValue m_xSecondSwitch;
    // Read by the link traverser in place of its own choice of a stop at a
    // path's end.
    Kovo_MetaValue m_xPlayStopSwitch;
};

class ZT_BehaviourParams_BTD_SetFidgetOverride final : public Kovo_BehaviourParams_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 3003;
    static constexpr unsigned int kuVersion = 0;
    enum Event : unsigned int
    {
        EVENT_ACTIVATE,
        EVENT_DEACTIVATE,
        EVENT_CHILD_SUCCEEDED,
        EVENT_CHILD_FAILED,
        EVENT_COUNT
    };
    explicit ZT_BehaviourParams_BTD_SetFidgetOverride(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTD_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool m_abSetOnEvent[EVENT_COUNT] = {};
    unsigned int m_auFidgetHashes[EVENT_COUNT] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};
