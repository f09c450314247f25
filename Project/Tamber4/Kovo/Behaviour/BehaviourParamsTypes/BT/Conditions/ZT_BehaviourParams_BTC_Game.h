#pragma once
// The records of the game's conditions. Each is u32 version, the condition
// record (Kovo_BehaviourParams_BTC_Base), then its meta values in the order
// below; only version 0 is read (another version is named on the console
// and the record keeps its constructed values), and version 0 is written.
//
//   record  fields                                              defaults
//   4001    one value (not read by the node); any version read  unset reference
//   4002    cover point guid, test position, radius, output     literal guid 999, zero vector, 0.0, unset
//   4004    s32 functor type, s32 settings type (negative:      2003, none, unset, unset;
//           none), the settings record of that type, start      check period literal 0
//           position, output position
//   4005    turret guid, position                               unset references
//   4006    markup volume guid, position                        unset references
//   4009    position, radius                                    unset references
//   4010    goal volume guid, position                          unset references
//
// 905 extends the framework's line-of-sight record: u32 1000, the framework
// record, bool project flags. A stream whose first word is at most 999
// holds a bare framework record (project flags stay false); a marker other
// than 1000 reads nothing more.
//
// A settings type the navigation system makes no record for, and a
// settings record that does not read, fail the record with a console line.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"

#include <initializer_list>

namespace Tolva_Navigation
{
class NavigationFunctorParams;
}

// The shared reading and writing of the records above.
class ZT_BehaviourParams_BTC_GameRecord : public Kovo_BehaviourParams_BTC_Base
{
public:
    static constexpr unsigned int kuVersion = 0;
    using Kovo_BehaviourParams_BTC_Base::Kovo_BehaviourParams_BTC_Base;

protected:
    // Version and condition record; false when cut, and rbOn false for a
    // version that is not read (named on the console).
    bool ReadOpening(Tolva_Chunk_Stream& rxStream, char const* szWhat, bool& rbOn);
    static bool ReadValues(Tolva_Chunk_Stream& rxStream, std::initializer_list<Kovo_MetaValue*> xValues);
    void WriteOpening(Tolva_Chunk_Stream& rxStream) const;
    static void WriteValues(Tolva_Chunk_Stream& rxStream, std::initializer_list<Kovo_MetaValue const*> xValues);
    static Kovo_MetaValue UnsetReference();
    static Kovo_MetaValue LiteralGuid(unsigned int uGuid);
};

class ZT_BehaviourParams_BTC_ShouldUseTacticalNode final : public ZT_BehaviourParams_BTC_GameRecord
{
public:
    static constexpr unsigned int kuTypeID = 4001;
    explicit ZT_BehaviourParams_BTC_ShouldUseTacticalNode(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTC_GameRecord(kuTypeID, uBehaviourTypeID), m_xValue(UnsetReference())
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xValue;
};

class ZT_BehaviourParams_BTC_IsAtEmergePoint final : public ZT_BehaviourParams_BTC_GameRecord
{
public:
    static constexpr unsigned int kuTypeID = 4002;
    explicit ZT_BehaviourParams_BTC_IsAtEmergePoint(unsigned int uBehaviourTypeID = kuTypeID);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xCoverPoint;
    Kovo_MetaValue m_xTestPosition;
    Kovo_MetaValue m_xRadius;
    Kovo_MetaValue m_xOutputAnimation;
};

class ZT_BehaviourParams_BTC_CanChoosePosition final : public ZT_BehaviourParams_BTC_GameRecord
{
public:
    static constexpr unsigned int kuTypeID = 4004;
    static constexpr int kiDefaultFunctorType = 2003;
    explicit ZT_BehaviourParams_BTC_CanChoosePosition(unsigned int uBehaviourTypeID = kuTypeID);
    ~ZT_BehaviourParams_BTC_CanChoosePosition() override;
    ZT_BehaviourParams_BTC_CanChoosePosition(ZT_BehaviourParams_BTC_CanChoosePosition const&) = delete;
    ZT_BehaviourParams_BTC_CanChoosePosition& operator=(ZT_BehaviourParams_BTC_CanChoosePosition const&) = delete;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Takes the settings over (null: none); the old ones go back to the
    // navigation system.
    void SetSearchSettings(Tolva_Navigation::NavigationFunctorParams* pxSettings);
    Tolva_Navigation::NavigationFunctorParams const* GetSearchSettings() const { return m_pxSearchSettings; }

    int m_iFunctorType = kiDefaultFunctorType;
    Kovo_MetaValue m_xStartPosition;
    Kovo_MetaValue m_xOutputPosition;

private:
    Tolva_Navigation::NavigationFunctorParams* m_pxSearchSettings = nullptr;
};

// A guid and a position (4005 turret, 4006 markup volume, 4010 goal volume).
template <unsigned int TYPE>
class ZT_BehaviourParams_BTC_EntityAndPosition final : public ZT_BehaviourParams_BTC_GameRecord
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    explicit ZT_BehaviourParams_BTC_EntityAndPosition(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTC_GameRecord(kuTypeID, uBehaviourTypeID), m_xEntity(UnsetReference()), m_xPosition(UnsetReference())
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        bool bOn = false;
        if (!ReadOpening(rxStream, "Entity-and-position condition", bOn))
            return false;
        return !bOn || ReadValues(rxStream, {&m_xEntity, &m_xPosition});
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        WriteOpening(rxStream);
        WriteValues(rxStream, {&m_xEntity, &m_xPosition});
    }
    Kovo_MetaValue m_xEntity;
    Kovo_MetaValue m_xPosition;
};
using ZT_BehaviourParams_BTC_IsPositionInFieldOfFire = ZT_BehaviourParams_BTC_EntityAndPosition<4005>;
using ZT_BehaviourParams_BTC_IsInsideMarkupVolume = ZT_BehaviourParams_BTC_EntityAndPosition<4006>;
using ZT_BehaviourParams_BTC_IsInsideGoalVolume = ZT_BehaviourParams_BTC_EntityAndPosition<4010>;

class ZT_BehaviourParams_BTC_WillDamageSquadMates final : public ZT_BehaviourParams_BTC_GameRecord
{
public:
    static constexpr unsigned int kuTypeID = 4009;
    explicit ZT_BehaviourParams_BTC_WillDamageSquadMates(unsigned int uBehaviourTypeID = kuTypeID)
        : ZT_BehaviourParams_BTC_GameRecord(kuTypeID, uBehaviourTypeID), m_xPosition(UnsetReference()), m_xRadius(UnsetReference())
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xPosition;
    Kovo_MetaValue m_xRadius;
};

class ZT_BehaviourParams_BTC_LOSCheck final : public Kovo_BehaviourParams_BTC_LOSCheck
{
public:
    static constexpr unsigned int kuMarker = 1000;
    explicit ZT_BehaviourParams_BTC_LOSCheck(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTC_LOSCheck(uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int GetProjectFlags() const override { return m_bProjectFlags ? 1u : 0u; }
    bool m_bProjectFlags = false;
};
