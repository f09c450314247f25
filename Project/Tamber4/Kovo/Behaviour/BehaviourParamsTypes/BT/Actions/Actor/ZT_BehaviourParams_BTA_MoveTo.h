#pragma once
// ZT_BehaviourParams_BTA_MoveTo (record 107): the game's move-to record, the
// framework's record (Kovo_BehaviourParams_BTA_MoveTo) with an optional
// final orientation (a quaternion, or a surface normal to face along) and
// an end stance for the movement's last stretch.
//
// Record: u32 version 1003, the framework's record, then bool use
// orientation, meta value orientation (1001 on), bool use normal, meta
// value normal (1002 on), s32 end stance value, u32 its enumeration type
// hash, bool use end stance (1003). A first word below 1000 is a bare
// framework record (read as one, the game's fields at their defaults); a
// version above 1003 reads the framework record and says so on the
// console. An end stance that is not an actor stance (ZT_ActorStance 0 to
// 3 under the stances' enumeration) is refused with a console line: the
// record keeps Standing and does not hand it over.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"

class ZT_BehaviourParams_BTA_MoveTo final : public Kovo_BehaviourParams_BTA_MoveTo
{
public:
    static constexpr unsigned int kuVersion = 1003;
    static constexpr unsigned int kuFirstGameVersion = 1000;
    static constexpr unsigned int kuStanceEnumType = 0x3E341F83u;

    explicit ZT_BehaviourParams_BTA_MoveTo(unsigned int uBehaviourTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_MoveTo(uBehaviourTypeID) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bUseOrientation = false;
    Kovo_MetaValue m_xOrientation{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    bool m_bUseNormal = false;
    Kovo_MetaValue m_xNormal{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Tolva_Enum_Wrapper m_xEndStance{2, kuStanceEnumType};
    bool m_bUseEndStance = false;

private:
    bool ReadGameFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);
};
