#pragma once
// The record of the dressing-animation trigger (1053).
//
// Version 4: u32 version, the action base record, bool wait for end (true),
// the animation as an enumeration (i32 value, u32 type hash 0x872A2529;
// value 0), a meta value target (a blackboard reference holding a vector).
// Versions 0 to 2 hold a dropped u32 after the base; 1 and 2 then wait for
// end; 2 the animation; 3 wait for end and the animation; 4 the target.
// Fields an older version lacks keep their defaults; a newer version reads
// nothing after its word (a console line says so).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"

class ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1053;
    static constexpr unsigned int kuVersion = 4;
    static constexpr unsigned int kuDressingEnumHash = 0x872A2529u;
    explicit ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bWaitForEnd = true;
    Tolva_Enum_Wrapper m_xAnimation{0, kuDressingEnumHash};
    Kovo_MetaValue m_xTarget;
};
