#pragma once
// ZT_Attractors_System: the game's searches over the engine's attractors
// (Tolva_Attractor_System): from a soldier's position, the best "Vault" or
// "Ledge" attractor to cross and the ground point on its far side where the
// soldier lands, and the reservation of the landing points along the
// attractors near a soldier so that two soldiers do not take the same spot.
//
//   ZT_Attractors_System_AI::ZT_Attractors_AICallbackData xSearch;
//   xSearch.CollectAttractors(uGuid, xPosition, xFacing, 3.0f);
//   if (xSearch.m_uFoundType != 0) ...land at xSearch.m_xFoundPosition...
//
// Axes: up is -Y. The lock space the searches ask is reached through
// ZT_Attractors_Neighbours (installable; by default ZT_LockSpace).
//
// Output record (ZT_Attractors_AICallbackOutputData on a chunk stream):
//   u32 version (1), u32 found type, bool locked, vector position, vector
//   normal. A record of another version is refused with a console line and
//   leaves the fields unread.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Attractor_Compiled;
class Tolva_Chunk_Stream;

// What the searches ask of the AI lock space.
struct ZT_Attractors_Neighbours
{
    virtual ~ZT_Attractors_Neighbours() = default;
    // The side of the standard lock box.
    virtual float GetLockSizeStandard() const { return 2.0f; }
    // Whether a lock of another owner than uOwnerGuid (999: of anyone) whose
    // type bit is in the mask covers a box of the size at the position.
    virtual bool IsLocked(Tolva_Vector_3 const& /*rxPosition*/, unsigned int /*uOwnerGuid*/, unsigned char /*ucTypeMask*/,
                          float /*fSize*/) const
    {
        return false;
    }
    virtual void RegisterLockWithLifetime(Tolva_Vector_3 const& /*rxPosition*/, unsigned int /*uOwnerGuid*/, int /*iLockType*/,
                                          float /*fLifetime*/, float /*fSize*/)
    {
    }

    static ZT_Attractors_Neighbours& Get();
    // Null puts the neutral neighbours back.
    static void Set(ZT_Attractors_Neighbours* pxNeighbours);
};

class ZT_Attractors_System
{
public:
    static constexpr unsigned int kuTypeVault = 0x06ACB232u;      // "Vault"
    static constexpr unsigned int kuTypeLedge = 0x06215829u;      // "Ledge"
    static constexpr unsigned int kuTypeVaultLedge = 0xFC9330BBu; // "Vault Ledge"

    static void Initialise() {}
    static void Shutdown() {}

    // Projects the point on the attractor's axis: t = ((point - start) . axis)
    // / (axis . axis), limited to [0, 1] with bClamp. Inside [0, 1] the
    // result is start + t x axis and the answer true; otherwise false with the
    // result left alone. An axis of no length has no projection (false).
    static bool GetHorizontalAttractorBestPosition(Tolva_Vector_3 const& rxPoint, Tolva_Attractor_Compiled const& rxAttractor,
                                                   Tolva_Vector_3& rxResult, bool bClamp);
};

namespace ZT_Attractors_System_AI
{
inline constexpr unsigned int kuNoGuid = 999;

// One search for the best attractor to cross.
class ZT_Attractors_AICallbackData
{
public:
    unsigned int m_uOwnerGuid = kuNoGuid;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection; // zero: any approach
    float m_fBestDistance = 1e30f;
    unsigned int m_uFoundType = 0;
    bool m_bLocked = false; // a candidate was refused as locked
    Tolva_Vector_3 m_xFoundPosition;
    Tolva_Vector_3 m_xFoundNormal;

    // Resets the search and visits every attractor whose bounds meet the box
    // position +- radius.
    void CollectAttractors(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, float fRadius);
    void CollectAttractorsCallback(Tolva_Attractor_Compiled& rxAttractor);
};

// The nearest far-side "Vault Ledge" of a vault.
class ZT_Attractors_AILinkedCallbackData
{
public:
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xNormal;
    float m_fBestDistance = 0.0f; // 0: none yet

    void CollectAttractorsCallback(Tolva_Attractor_Compiled& rxAttractor);
};

// Reserves the landing points along the attractors near a soldier.
class ZT_Attractors_AICallbackLockingData
{
public:
    static constexpr float kfLockLifetime = 120.0f;
    static constexpr int kiLockType = 1;

    unsigned int m_uOwnerGuid = kuNoGuid;
    Tolva_Vector_3 m_xDirection; // zero: from the owner towards each attractor

    // Visits the box position +- radius with LockAttractorsCallback.
    void LockAttractors(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, float fRadius);
    void LockAttractorsCallback(Tolva_Attractor_Compiled& rxAttractor);
};

// A search's answer as AI behaviours keep (and save) it.
class ZT_Attractors_AICallbackOutputData
{
public:
    static constexpr unsigned int kuVersion = 1;

    unsigned int m_uFoundType = 0;
    bool m_bLocked = false;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xNormal;

    void Reset() { *this = ZT_Attractors_AICallbackOutputData(); }
    void Set(ZT_Attractors_AICallbackData const& rxSearch);
    bool HasFoundAttractor(bool bAcceptLocked) const { return m_uFoundType != 0 || (bAcceptLocked && m_bLocked); }
    // False (fields unread) for a record of another version or cut short.
    bool Read(Tolva_Chunk_Stream& rxStream);
};

Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, ZT_Attractors_AICallbackOutputData const& rxData);
Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, ZT_Attractors_AICallbackOutputData& rxData);
} // namespace ZT_Attractors_System_AI
