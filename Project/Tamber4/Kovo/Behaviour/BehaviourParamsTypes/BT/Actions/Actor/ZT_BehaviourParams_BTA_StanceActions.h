#pragma once
// The records of three small soldier actions, each u32 version, the action
// base record, its fields:
//
//   record  version  fields (versions read)
//   1060    1        stance: s32 value, u32 enumeration type hash (only
//                    version 1 is read; another reads nothing, not even the
//                    base record)
//   1063    1        none (0 and 1: the base record)
//   1058    1        meta value tag interval, meta value focus time, both
//                    a literal 0.0 by default (0: the base record only)
//
// A version the reader does not take reads nothing after its word and says
// so on the console. A set-stance record whose stance is not an actor
// stance (ZT_ActorStance 0 to 3 under kuStanceEnumType) says so and keeps
// Standing: only actor stances reach the actor.
//
// The stop-movement record (1063) is one of the classes made with the two
// numbers swapped: its node is always the stop-movement node.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"

class ZT_BehaviourParams_BTA_SetStance final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1060;
    static constexpr unsigned int kuVersion = 1;
    // The enumeration type hash of the actor stances.
    static constexpr unsigned int kuStanceEnumType = 0x3E341F83u;

    explicit ZT_BehaviourParams_BTA_SetStance(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // An actor stance (0 to 3) of the actor stances' enumeration.
    static bool IsActorStance(Tolva_Enum_Wrapper const& rxStance);

    Tolva_Enum_Wrapper m_xStance{2, kuStanceEnumType};
};

class ZT_BehaviourParams_BTA_StopMovement final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1063;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_BehaviourParams_BTA_StopMovement(unsigned int uTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_Base(uTypeID, kuTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_BehaviourParams_BTA_TagEnemies final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1058;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_BehaviourParams_BTA_TagEnemies(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Seconds after a tag before the next candidate is looked at.
    Kovo_MetaValue m_xTagInterval = Kovo_MetaValue::MakeLiteral(0.0f);
    // Seconds the soldier looks at a candidate before tagging it.
    Kovo_MetaValue m_xFocusTime = Kovo_MetaValue::MakeLiteral(0.0f);
};
