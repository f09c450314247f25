#pragma once
// The records of the framework's query conditions: each names the values a
// service (line of sight, movement, perception, cover, line of fire, physics
// sweep, navigation zones) is asked with. Each record is its u32 version, the
// condition record (Kovo_BehaviourParams_BTC_Base), then its fields; a newer
// version reads nothing, not even the condition record (the playing-move
// record excepted: it reads the condition record whatever the version).
//
// Line of sight (905), version 4: from position, u32 from option, to
// position, u32 to option, target entity, f32 maximum distance (100), query
// entity, u32 flags to ignore (10), u32 flags to test for (~0), bool
// bounding box only (true), u32 test against, f32 distance tolerance.
// Version 3 lacks the tolerance; version 2 also the two entities; version 1
// also the two options; version 0 is the two positions alone.
// Playing move (910), version 1: entity, u32 move id, u8 expected (1);
// version 0 lacks the byte.
// Can see (911), version 0: observer, target, threshold (literal 1).
// Provides cover from (912), version 1: cover point, threat position, bool
// alternative test; version 0 lacks the bool.
// Orientation check (913), version 0: i32 target kind, target, angle (1),
// bool horizontal only (true).
// Can play move (914), version 0: entity, u32 move id, u8 result mask (1).
// Line of fire (921), version 0: from position, to position, option.
// Physics check (922), version 2: start, end, i32 shape, shape entity,
// radius (1), five bools (false, false, false, true, false), ignored entity,
// tolerance; version 0 stops after the bools, version 1 after the ignored
// entity.
// Waypoint zone (923), version 1: first position, second position, bool use
// waypoint id, waypoint id (u16 0xFFFF); version 0 the two positions.
// Can pathfind between (906), version 0: from position, to position; its
// check runs once per frame by default (period 0).
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"

class Kovo_BehaviourParams_BTC_LOSCheck : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 905;
    static constexpr unsigned int kuVersion = 4;
    explicit Kovo_BehaviourParams_BTC_LOSCheck(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // A game's record may change what the query tests.
    virtual unsigned int GetFlagsToIgnore() const { return m_uFlagsToIgnore; }
    virtual unsigned int GetFlagsToTestFor() const { return m_uFlagsToTestFor; }
    virtual bool GetBoundingBoxOnlyFlag() const { return m_bBoundingBoxOnly; }
    virtual unsigned int GetProjectFlags() const { return 0u; }

    Kovo_MetaValue m_xFromPosition;
    unsigned int m_uFromOption = 0;
    Kovo_MetaValue m_xToPosition;
    unsigned int m_uToOption = 0;
    Kovo_MetaValue m_xTargetEntity;
    float m_fMaxDistance = 100.0f;
    Kovo_MetaValue m_xQueryEntity;
    unsigned int m_uFlagsToIgnore = 10;
    unsigned int m_uFlagsToTestFor = 0xFFFFFFFFu;
    bool m_bBoundingBoxOnly = true;
    unsigned int m_uTestAgainst = 0;
    float m_fDistanceTolerance = 0.0f;
};

class Kovo_BehaviourParams_BTC_PlayingMove final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 910;
    explicit Kovo_BehaviourParams_BTC_PlayingMove(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xEntity;
    unsigned int m_uMoveID = 0;
    unsigned char m_ucExpected = 1;
};

class Kovo_BehaviourParams_BTC_CanSee final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 911;
    explicit Kovo_BehaviourParams_BTC_CanSee(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xObserver;
    Kovo_MetaValue m_xTarget;
    Kovo_MetaValue m_xThreshold;
};

class Kovo_BehaviourParams_BTC_ProvidesCoverFrom final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 912;
    explicit Kovo_BehaviourParams_BTC_ProvidesCoverFrom(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xCoverPoint;
    Kovo_MetaValue m_xThreatPosition;
    bool m_bAlternativeTest = false;
};

class Kovo_BehaviourParams_BTC_OrientationCheck final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 913;
    explicit Kovo_BehaviourParams_BTC_OrientationCheck(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    int m_iTargetKind = 0;
    Kovo_MetaValue m_xTarget;
    Kovo_MetaValue m_xAngle;
    bool m_bHorizontalOnly = true;
};

class Kovo_BehaviourParams_BTC_CanPlayMove final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 914;
    explicit Kovo_BehaviourParams_BTC_CanPlayMove(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xEntity;
    unsigned int m_uMoveID = 0;
    unsigned char m_ucResultMask = 1;
};

class Kovo_BehaviourParams_BTC_LOFCheck final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 921;
    explicit Kovo_BehaviourParams_BTC_LOFCheck(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xFromPosition;
    Kovo_MetaValue m_xToPosition;
    Kovo_MetaValue m_xOption;
};

class Kovo_BehaviourParams_BTC_PhysicsCheck final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 922;
    static constexpr unsigned int kuVersion = 2;
    explicit Kovo_BehaviourParams_BTC_PhysicsCheck(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xStartPosition;
    Kovo_MetaValue m_xEndPosition;
    int m_iShape = 0;
    Kovo_MetaValue m_xShapeEntity;
    Kovo_MetaValue m_xRadius;
    bool m_abCollisionSwitches[5] = {false, false, false, true, false};
    Kovo_MetaValue m_xIgnoredEntity;
    Kovo_MetaValue m_xTolerance;
};

class Kovo_BehaviourParams_BTC_WaypointZoneCheck final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 923;
    explicit Kovo_BehaviourParams_BTC_WaypointZoneCheck(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bUseWaypointID = false;
    Kovo_MetaValue m_xWaypointID;
    Kovo_MetaValue m_xFirstPosition;
    Kovo_MetaValue m_xSecondPosition;
};

class Kovo_BehaviourParams_BTC_CanPathfindBetween final : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 906;
    explicit Kovo_BehaviourParams_BTC_CanPathfindBetween(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Kovo_MetaValue m_xFromPosition;
    Kovo_MetaValue m_xToPosition;
};
