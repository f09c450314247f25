#pragma once
// The records of the movement actions: move to (107), move away from (117),
// wander (105) and follow actor (102).
//
// Move to, version 4: u32 version, the action base record, meta values
// destination (a three-vector), minimum offset, maximum offset (metres,
// literal 0) and arrival radius (literal 0.2). Version 3 the same; 2:
// destination, maximum offset, arrival radius; 1: destination, maximum
// offset; 0: a blackboard reference (two u32) as the destination and a f32
// maximum offset. Versions 0 to 3 ask for an update on finish (as a new
// record does).
// Move away from, version 1: meta values flee-from position and distance to
// reach; version 0 the same, asking for an update on finish.
// Wander, version 3: meta value centre, f32 radius (10), f32 minimum wait
// (1), f32 maximum wait (2). Version 2 the three f32; 1 a dropped f32, then
// the three; 0 a dropped f32, the radius, 12 dropped bytes.
// Follow actor, version 1: meta values actor to follow (a guid as a
// physical object), minimum distance, maximum distance. Version 0: a u32
// guid and two f32, taken as the three values (the meta types stay).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

// A game's record derives from it: its own version word, then this record.
class Kovo_BehaviourParams_BTA_MoveTo : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 107;
    static constexpr unsigned int kuVersion = 4;
    explicit Kovo_BehaviourParams_BTA_MoveTo(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
        SetUpdateOnFinish(true);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xDestination{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xMinimumOffset = Kovo_MetaValue::MakeLiteral(0.0f);
    Kovo_MetaValue m_xMaximumOffset = Kovo_MetaValue::MakeLiteral(0.0f);
    Kovo_MetaValue m_xArrivalRadius = Kovo_MetaValue::MakeLiteral(0.2f);
};

class Kovo_BehaviourParams_BTA_MoveAwayFrom final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 117;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTA_MoveAwayFrom(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
        SetUpdateOnFinish(true);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xFleeFrom{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xDistance{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
};

class Kovo_BehaviourParams_BTA_Wander final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 105;
    static constexpr unsigned int kuVersion = 3;
    explicit Kovo_BehaviourParams_BTA_Wander(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xCentre{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    float m_fRadius = 10.0f;
    float m_fMinimumWait = 1.0f;
    float m_fMaximumWait = 2.0f;
};

class Kovo_BehaviourParams_BTA_FollowActor final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 102;
    static constexpr unsigned int kuVersion = 1;
    explicit Kovo_BehaviourParams_BTA_FollowActor(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xActorToFollow{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xMinimumDistance{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xMaximumDistance{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
};
