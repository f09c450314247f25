#pragma once
// Tolva_Navigation_Params: what decides which waypoints and links a query or
// search accepts (TestParams), when a position counts as reached (APParams),
// one point of a found path (PathPoint) and the parameter records that
// behaviour data uses to describe a search ("NFParams").
//
// Waypoint space: x and z are horizontal, y is up. A waypoint contains a
// position when the position lies within the waypoint's radius horizontally
// and within the second tolerance vertically.
//
// Records (little-endian, each opening with its own u32 version; every
// version so far is 0, and a reader meeting another version refuses the
// record and leaves the object unchanged):
//   NavigationFunctorParams (type 0):  u32 version 0
//   FromToNFParams (10):               u32 version 0, the type-0 record
//   FromToCombinedNFParams (11):       u32 version 0, the type-10 record,
//                                      keep-away position (3 x f32),
//                                      keep-away distance (f32)
//   BreadthFirstNFParams (100):        u32 version 0, the type-0 record,
//                                      range (f32)
//   PathPoint:                         u32 version 0, u16 waypoint, u8 link,
//                                      u8 flags, position (3 x f32)
// Non-finite floats are refused: a search never starts from NaN.
//
// Threads: plain values; the defaults are set on the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Chunk_Stream;
struct Tolva_AI_NavVertex;
struct Tolva_AI_NavConnection;

namespace Tolva_Navigation
{
inline constexpr uint16_t kusNoWaypoint = 0xFFFF;
inline constexpr uint8_t kucNoLink = 0xFF;

// Link flags the engine names; the game names the rest.
inline constexpr uint16_t kusLinkBlocked = 0x1;
inline constexpr uint16_t kusLinkSpecial = 0x8;
// Waypoint flag of a waypoint that must stay on a path and is never a
// search's answer by default.
inline constexpr uint16_t kusWaypointKeep = 0x20;

class TestParams
{
public:
    virtual ~TestParams() = default;

    // False for a zone other than the one asked for, for waypoint flag 0x20,
    // and under the switches (a waypoint without an unblocked link; a floor
    // normal off the reference direction).
    virtual bool IsValidWaypoint(Tolva_AI_NavVertex const& rxWaypoint) const;
    // False when the link carries an excluded flag.
    virtual bool IsValidLink(Tolva_AI_NavConnection const& rxLink) const;
    // Extra cost of a link on top of its length (none for the engine).
    virtual float GetTraversalCost(Tolva_AI_NavConnection const&) const { return 0.0f; }
    // Whether a path refiner may drop a point on the waypoint / the link.
    virtual bool IsWaypointValidForRemoval(Tolva_AI_NavVertex const& rxWaypoint) const;
    virtual bool IsLinkValidForRemoval(Tolva_AI_NavConnection const& rxLink) const;
    // True when a blocked link of the waypoint leads in a direction whose dot
    // product with xDirection exceeds the movement-blocking threshold.
    virtual bool MovementDirectionBlockedByLinks(unsigned int uWaypoint, Tolva_Vector_3 const& xDirection) const;
    virtual TestParams* Clone() const { return new TestParams(*this); }
    // Whether the link rules are the engine's own: a link is refused by its
    // flags alone and costs nothing extra. The from-to search inlines those
    // rules when this is true, so a derivative that overrides IsValidLink or
    // GetTraversalCost answers false (or its overrides are never asked).
    virtual bool HasEngineLinkRules() const { return true; }

    uint16_t m_usExcludedLinkFlags = 11;
    float m_fRadiusMargin = 0.25f;
    float m_fVerticalTolerance = 2.0f;
    bool m_bRequireUnblockedLink = true;
    bool m_bRequireNormal = false;
    bool m_bRefuseNearestFallback = true;
    bool m_bResolveDestination = true;
    Tolva_Vector_3 m_xReferenceDirection{0.0f, 1.0f, 0.0f};
    uint16_t m_usZone = 0xFFFF; // 0xFFFF: any zone
    Tolva_Vector_3 m_xQueryHalfSize{10.0f, 10.0f, 10.0f};
    float m_fMovementBlockThreshold = 1.0f;
    uint16_t m_usValue = 0xFFFF;

    static constexpr float kfNormalDot = 0.9848077f; // cos 10 degrees
};

// When a mover counts as at a target: within the horizontal range in x and z
// and within the vertical range in y.
class APParams
{
public:
    virtual ~APParams() = default;
    virtual APParams* Clone() const { return new APParams(*this); }
    float m_fHorizontalRange = 0.5f;
    float m_fVerticalRange = 2.0f;
};

inline TestParams s_xDefaultTestParams;
inline APParams s_xDefaultAPParams;

struct PathPoint
{
    uint16_t m_usWaypoint = kusNoWaypoint;
    uint8_t m_ucLink = kucNoLink; // index of the link to the next point
    uint8_t m_ucFlags = 0;
    Tolva_Vector_3 m_xPosition;

    static constexpr unsigned int kuVersion = 0;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};
static_assert(sizeof(PathPoint) == 16, "path points are 16 bytes");

// Parameter records. Identity: a record answers its own record type and the
// kinds it derives from (the base answers only its own type).
class NavigationFunctorParams
{
public:
    static constexpr int kiKind = 0;
    explicit NavigationFunctorParams(int iType = kiKind) : m_iType(iType) {}
    virtual ~NavigationFunctorParams() = default;
    virtual bool IsBaseOrDerivativeOf(int iType) const { return iType == m_iType; }
    // False (console line, record unchanged) for an unknown version or a
    // record cut short.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    int GetType() const { return m_iType; }

protected:
    static bool ReadVersion(Tolva_Chunk_Stream& rxStream, char const* szWhat);
    int m_iType;
};

class FromToNFParams : public NavigationFunctorParams
{
public:
    static constexpr int kiKind = 10;
    explicit FromToNFParams(int iType = kiKind) : NavigationFunctorParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || iType == m_iType; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class FromToCombinedNFParams : public FromToNFParams
{
public:
    static constexpr int kiKind = 11;
    explicit FromToCombinedNFParams(int iType = kiKind) : FromToNFParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || FromToNFParams::IsBaseOrDerivativeOf(iType); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_Vector_3 m_xKeepAwayPosition;
    float m_fKeepAwayDistance = 0.0f;
};

class BreadthFirstNFParams : public NavigationFunctorParams
{
public:
    static constexpr int kiKind = 100;
    explicit BreadthFirstNFParams(int iType = kiKind) : NavigationFunctorParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || iType == m_iType; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    float m_fRange = 20.0f;
};
} // namespace Tolva_Navigation
