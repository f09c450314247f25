/*
 * Answers the handler's collision questions from a plain list of blocks, so a test can lay out a
 * scene in a few calls and work out the expected contacts by hand. Constructing a World installs
 * it as the probes and destroying it installs null, so it has to live as long as the calls under
 * test. A test fills the lists first and the const probe methods only read them. For sweeps and
 * free-space checks, Bounds turns the oriented probe box into world extents, Counts drops the
 * blocks the filter leaves out, and the rest are compared axis by axis.
 */
#pragma once
// A small world for the move-tests handler's tests: axis-aligned blocks
// (y down: a block standing on the floor at y = 0 reaches to -height),
// answered exactly for axis-aligned probes and conservatively (by the
// probe box's world bounds) for turned ones. A probe that starts inside a
// block does not meet it, as a one-sided face test would not.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace ZT_Actor_MoveTestsHandler_TestWorld
{
class World : public ZT_Actor_MoveTestsHandler_Probes
{
public:
    struct Block
    {
        // With y down, xMin.y is the top face and xMax.y the underside: a block 1 high on the
        // floor runs from -1 to 0. Nothing sorts the corners, so xMin has to be the smaller on
        // every axis.
        Tolva_Vector_3 xMin;
        Tolva_Vector_3 xMax;
        uint16_t usFaceFlags = 0;
        bool bActor = false;
        int32_t iHandle = -1;   // a body's handle (probes may ignore it)
        uint32_t uGuid = 999;   // an entity's guid (entity lines of sight meet it)
        bool bVehicle = false;
        // A body's kind (HIT_PHYSICS_OBJECT, HIT_CONTAINER, HIT_LOOSE_BODY;
        // -1: the environment, or an actor) and the extra flags its property
        // bytes let pass. Bodies count as static objects.
        int eKind = -1;
        // Only copied into the hit. Counts does not look at it, so a sweep still stops at the
        // block.
        uint16_t usPassableFor = 0;
        // A top face whose normal this replaces (a slope seen by probes).
        bool bTiltedTop = false;
        // Reported when a sweep moving down enters through the top. The block itself stays flat,
        // so distances, overlaps and gathered triangles do not change.
        Tolva_Vector_3 xTopNormal;
    };

    World() { Install(this); }
    ~World() override { Install(nullptr); }
    // A copy would not install itself, yet its destructor would still install null while the first
    // world is in use.
    World(World const&) = delete;
    World& operator=(World const&) = delete;

    // The reference points into m_axBlocks and holds only until the next Add, which may move the
    // vector's storage. Set the extra fields (handle, guid, kind) before adding another block.
    Block& Add(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, uint16_t usFlags = 0)
    {
        Block xBlock;
        xBlock.xMin = rxMin;
        xBlock.xMax = rxMax;
        xBlock.usFaceFlags = usFlags;
        m_axBlocks.push_back(xBlock);
        return m_axBlocks.back();
    }
    // The floor: its top at y = fTop.
    void AddFloor(float fTop = 0.0f) { Add({-20.0f, fTop, -20.0f}, {20.0f, fTop + 1.0f, 20.0f}); }
    void SetBox(uint32_t uHash, Box const& rxBox) { m_axBoxes[uHash] = rxBox; }
    // An airlock over a box of the world, letting the player out along
    // the normal.
    void AddAirlock(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, Tolva_Vector_3 const& rxNormal, bool bActive = true)
    {
        auto pxVolume = std::make_unique<Tolva_VolumeGroup>();
        pxVolume->AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(rxMin, rxMax), Tolva_Quat()));
        Airlock xAirlock;
        xAirlock.bActive = bActive;
        // The airlock keeps a raw pointer while m_axAirlockVolumes owns the group. It has to be
        // taken before the std::move below, which leaves pxVolume null; the group stays where it
        // is on the heap when the vectors grow.
        xAirlock.pxVolume = pxVolume.get();
        xAirlock.xNormal = rxNormal;
        m_axAirlocks.push_back(xAirlock);
        m_axAirlockVolumes.push_back(std::move(pxVolume));
    }
    void SetPlayers(std::vector<int32_t> const& raiHandles, bool bCoopSurvival)
    {
        m_aiPlayers = raiHandles;
        m_bCoopSurvival = bCoopSurvival;
    }

    // A sweep that does not stop at the first contact slides along what it
    // meets (a few times).
    Hit Sweep(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxFrom,
              Tolva_Vector_3 const& rxDisplacement, Filter const& rxFilter) const override
    {
        // The result keeps the normal, flags, kind and guid of this first contact; the slide below
        // changes only its point and distance.
        Hit xFirst = SweepOnce(rxBox, rxOrientation, rxFrom, rxDisplacement, rxFilter);
        if (rxFilter.bStopAtFirst || !xFirst.bHit)
            return xFirst;
        Hit xLast = xFirst;
        float const fTotal = rxDisplacement.Magnitude();
        // What is left of the move: 2 long and stopped at 0.5, it keeps 1 - 0.25 = 0.75 of itself,
        // so 1.5.
        Tolva_Vector_3 xRemaining = rxDisplacement * (fTotal > 0.0f ? 1.0f - xFirst.fDistance / fTotal : 0.0f);
        for (int i = 0; i < 3 && xLast.bHit; ++i)
        {
            // Takes out the part along the normal. With (0.5, 0, 0.5) left and a wall normal of
            // (0, 0, -1) the dot product is -0.5, and (0.5, 0, 0) remains, along the wall.
            xRemaining -= xLast.xNormal * xRemaining.Dot(xLast.xNormal);
            if (xRemaining.MagnitudeSqd() < 1e-10f)
                break;
            Hit const xNext = SweepOnce(rxBox, rxOrientation, xLast.xPoint, xRemaining, rxFilter);
            float const fPart = xRemaining.Magnitude();
            xRemaining = xRemaining * (fPart > 0.0f ? 1.0f - xNext.fDistance / fPart : 0.0f);
            xFirst.xPoint = xNext.xPoint;
            xLast = xNext;
        }
        // The straight line from start to end, not the path: 0.3 forward and then 0.4 sideways
        // gives 0.5.
        xFirst.fDistance = (xFirst.xPoint - rxFrom).Magnitude();
        return xFirst;
    }

    // Grows each block by the probe's extents and moves the probe as a point, with times as
    // fractions of the displacement. Example: a box reaching 0.25 ahead moves 2 along z from 0
    // toward a face at z = 1. The grown face is at 0.75, the entry is 0.75 / 2 = 0.375 and the
    // distance 0.75. A face reached exactly at the end of the move is not a hit, as fExit is at
    // most 1.
    Hit SweepOnce(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxFrom,
                  Tolva_Vector_3 const& rxDisplacement, Filter const& rxFilter) const
    {
        Tolva_Vector_3 xLow;
        Tolva_Vector_3 xHigh;
        Bounds(rxBox, rxOrientation, xLow, xHigh);
        Hit xBest;
        float fBest = 2.0f;
        int iAxisBest = -1;
        for (Block const& rxBlock : m_axBlocks)
        {
            if (!Counts(rxBlock, rxFilter))
                continue;
            Tolva_Vector_3 const xMin = rxBlock.xMin - xHigh;
            Tolva_Vector_3 const xMax = rxBlock.xMax - xLow;
            if (Inside(rxFrom, xMin, xMax))
                continue;
            float fEnter = -1e30f;
            float fExit = 1.0f;
            int iAxis = -1;
            bool bMiss = false;
            for (int i = 0; i < 3 && !bMiss; ++i)
            {
                float const fD = rxDisplacement[i];
                if (std::fabs(fD) < 1e-9f)
                {
                    // No movement on this axis, so the probe must already lie strictly between the
                    // planes. Touching is a miss, which lets a box standing on the floor move
                    // across it freely.
                    if (rxFrom[i] <= xMin[i] || rxFrom[i] >= xMax[i])
                        bMiss = true;
                    continue;
                }
                float fT0 = (xMin[i] - rxFrom[i]) / fD;
                float fT1 = (xMax[i] - rxFrom[i]) / fD;
                if (fT0 > fT1)
                    std::swap(fT0, fT1);
                // The axis entered last is the one whose face is hit, and it gives the normal.
                if (fT0 > fEnter)
                {
                    fEnter = fT0;
                    iAxis = i;
                }
                fExit = std::min(fExit, fT1);
                if (fEnter >= fExit)
                    bMiss = true;
            }
            // A zero displacement leaves iAxis at -1 and meets nothing. A negative entry is a
            // block behind the start or one being left. On equal entries the block added first is
            // kept.
            if (bMiss || iAxis < 0 || fEnter < 0.0f || fEnter >= fBest)
                continue;
            fBest = fEnter;
            iAxisBest = iAxis;
            xBest.bHit = true;
            xBest.usFaceFlags = rxBlock.usFaceFlags;
            xBest.eKind = rxBlock.eKind >= 0 ? rxBlock.eKind : (rxBlock.bActor ? HIT_OTHER : HIT_ENVIRONMENT);
            xBest.usPassableFor = rxBlock.usPassableFor;
            xBest.uGuid = rxBlock.uGuid;
            Tolva_Vector_3 xNormal;
            xNormal[iAxis] = rxDisplacement[iAxis] > 0.0f ? -1.0f : 1.0f;
            if (rxBlock.bTiltedTop && iAxis == 1 && rxDisplacement.y > 0.0f)
                xNormal = rxBlock.xTopNormal;
            xBest.xNormal = xNormal;
        }
        if (iAxisBest < 0)
            fBest = 1.0f;
        xBest.fDistance = fBest * rxDisplacement.Magnitude();
        xBest.xPoint = rxFrom + rxDisplacement * fBest;
        return xBest;
    }

    // Blocked means overlapping by more than 1e-5 on all three axes, so a box resting on the floor
    // or flush with a wall is free. Unlike SweepOnce, this does count a block the box already
    // stands in.
    bool IsBoxFree(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition,
                   Filter const& rxFilter) const override
    {
        Tolva_Vector_3 xLow;
        Tolva_Vector_3 xHigh;
        Bounds(rxBox, rxOrientation, xLow, xHigh);
        for (Block const& rxBlock : m_axBlocks)
        {
            if (!Counts(rxBlock, rxFilter))
                continue;
            bool bOverlap = true;
            for (int i = 0; i < 3; ++i)
                if (rxPosition[i] + xHigh[i] <= rxBlock.xMin[i] + 1e-5f || rxPosition[i] + xLow[i] >= rxBlock.xMax[i] - 1e-5f)
                    bOverlap = false;
            if (bOverlap)
                return false;
        }
        return true;
    }

    // Takes no filter: actors are left out, while bodies and faces with any flags go in. rxBox is
    // used unturned around rxCentre, and a near block adds its whole faces, not just the part in
    // reach.
    void GatherTriangles(Tolva_Vector_3 const& rxCentre, Box const& rxBox, float fMargin,
                         std::vector<Triangle>& raxOut) const override
    {
        raxOut.clear();
        for (Block const& rxBlock : m_axBlocks)
        {
            if (rxBlock.bActor)
                continue;
            bool bNear = true;
            for (int i = 0; i < 3; ++i)
                if (rxCentre[i] + rxBox.xMax[i] + fMargin < rxBlock.xMin[i] || rxCentre[i] + rxBox.xMin[i] - fMargin > rxBlock.xMax[i])
                    bNear = false;
            if (!bNear)
                continue;
            // a.y is the top, as y points down. Opposite faces list their corners in the same
            // order, so a face's direction is in the normal passed with it, not in the winding.
            Tolva_Vector_3 const& a = rxBlock.xMin;
            Tolva_Vector_3 const& b = rxBlock.xMax;
            // The four sides and the top, each as two triangles.
            Quad(raxOut, {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}, {0, 0, -1});
            Quad(raxOut, {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {0, 0, 1});
            Quad(raxOut, {a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {-1, 0, 0});
            Quad(raxOut, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}, {1, 0, 0});
            Quad(raxOut, {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}, {0, -1, 0});
        }
    }

    bool GetBox(uint32_t uHash, Box& rxOut) const override
    {
        auto const it = m_axBoxes.find(uHash);
        if (it == m_axBoxes.end())
            return false;
        rxOut = it->second;
        return true;
    }

    void GetAirlocks(std::vector<Airlock>& raxOut) const override { raxOut = m_axAirlocks; }
    // A multi-damage volume over a box of the world.
    void AddDamageVolume(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax) { m_axDamageVolumes.push_back({rxMin, rxMax}); }
    // The same test as IsBoxFree but with no tolerance: touching does not count, the slightest
    // overlap does.
    bool BoxMeetsDamageVolume(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxPosition) const override
    {
        Tolva_Vector_3 xLow;
        Tolva_Vector_3 xHigh;
        Bounds(rxBox, rxOrientation, xLow, xHigh);
        for (Box const& rxVolume : m_axDamageVolumes)
        {
            bool bOverlap = true;
            for (int i = 0; i < 3; ++i)
                if (rxPosition[i] + xHigh[i] <= rxVolume.xMin[i] || rxPosition[i] + xLow[i] >= rxVolume.xMax[i])
                    bOverlap = false;
            if (bOverlap)
                return true;
        }
        return false;
    }
    // Looks straight up from the point, which means toward smaller y, and compares undersides.
    // From y = 0, undersides at -1 and -3 give gaps of 1 and 3, and the first wins. 999 marks a
    // block without an entity and is also the answer when nothing is above.
    uint32_t FirstEntityAbove(Tolva_Vector_3 const& rxFrom, uint32_t uIgnoreGuid) const override
    {
        uint32_t uBest = 999;
        float fBest = 1e30f;
        for (Block const& rxBlock : m_axBlocks)
        {
            if (rxBlock.uGuid == 999 || rxBlock.uGuid == uIgnoreGuid || rxBlock.xMax.y > rxFrom.y)
                continue;
            if (rxFrom.x <= rxBlock.xMin.x || rxFrom.x >= rxBlock.xMax.x || rxFrom.z <= rxBlock.xMin.z || rxFrom.z >= rxBlock.xMax.z)
                continue;
            if (rxFrom.y - rxBlock.xMax.y < fBest)
            {
                fBest = rxFrom.y - rxBlock.xMax.y;
                uBest = rxBlock.uGuid;
            }
        }
        return uBest;
    }
    // The first block with the guid decides, in the order added.
    bool IsServerVehicle(uint32_t uGuid) const override
    {
        for (Block const& rxBlock : m_axBlocks)
            if (rxBlock.uGuid == uGuid)
                return rxBlock.bVehicle;
        return false;
    }
    int GetPlayerBodyHandles(int32_t aiOut[4]) const override
    {
        int const iCount = static_cast<int>(std::min<size_t>(m_aiPlayers.size(), 4));
        for (int i = 0; i < iCount; ++i)
            aiOut[i] = m_aiPlayers[i];
        return iCount;
    }
    bool IsCoopSurvival() const override { return m_bCoopSurvival; }

private:
    static bool Counts(Block const& rxBlock, Filter const& rxFilter)
    {
        // The check for 0 or more keeps blocks with the default handle of -1 from being ignored
        // when the filter's handles are -1 too.
        if (rxBlock.iHandle >= 0 && (rxBlock.iHandle == rxFilter.iIgnoreHandle || rxBlock.iHandle == rxFilter.iSecondIgnoreHandle))
            return false;
        if (rxBlock.bActor)
            return rxFilter.bActors;
        if (rxBlock.eKind >= 0)
            return rxFilter.bStatic;
        if (!rxFilter.bEnvironment)
            return false;
        if (rxFilter.usFlagsToIgnore & rxBlock.usFaceFlags)
            return false;
        // 0xFFFF stands for no demand, so even a block without flags passes. With any other mask
        // the block needs at least one bit in common.
        if (rxFilter.usFlagsToCollideWith != 0xFFFF && !(rxFilter.usFlagsToCollideWith & rxBlock.usFaceFlags))
            return false;
        return true;
    }
    static bool Inside(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax)
    {
        for (int i = 0; i < 3; ++i)
            if (!(rxPoint[i] > rxMin[i] && rxPoint[i] < rxMax[i]))
                return false;
        return true;
    }
    // The three bits of iCorner choose min or max for x, y and z, which visits the eight corners.
    // A box of half-width 0.25 turned by 45 degrees comes out as 0.35355 each way, larger than the
    // box itself.
    static void Bounds(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxLow, Tolva_Vector_3& rxHigh)
    {
        rxLow = Tolva_Vector_3(1e30f, 1e30f, 1e30f);
        rxHigh = Tolva_Vector_3(-1e30f, -1e30f, -1e30f);
        for (int iCorner = 0; iCorner < 8; ++iCorner)
        {
            Tolva_Vector_3 const xLocal((iCorner & 1) ? rxBox.xMax.x : rxBox.xMin.x, (iCorner & 2) ? rxBox.xMax.y : rxBox.xMin.y,
                                        (iCorner & 4) ? rxBox.xMax.z : rxBox.xMin.z);
            Tolva_Vector_3 const xWorld = rxOrientation.Transform(xLocal);
            for (int i = 0; i < 3; ++i)
            {
                rxLow[i] = std::min(rxLow[i], xWorld[i]);
                rxHigh[i] = std::max(rxHigh[i], xWorld[i]);
            }
        }
        // Float noise from turned frames.
        for (int i = 0; i < 3; ++i)
        {
            // Without rounding to 1e-5, a box set exactly against a face could start a hair inside
            // the block, and SweepOnce would then skip that block.
            rxLow[i] = std::round(rxLow[i] * 1e5f) / 1e5f;
            rxHigh[i] = std::round(rxHigh[i] * 1e5f) / 1e5f;
        }
    }
    static void Quad(std::vector<Triangle>& raxOut, Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, Tolva_Vector_3 const& c,
                     Tolva_Vector_3 const& d, Tolva_Vector_3 const& n)
    {
        raxOut.push_back({{a, b, c}, n});
        raxOut.push_back({{a, c, d}, n});
    }

    std::vector<Block> m_axBlocks;
    std::map<uint32_t, Box> m_axBoxes;
    std::vector<Airlock> m_axAirlocks;
    std::vector<Box> m_axDamageVolumes;
    std::vector<std::unique_ptr<Tolva_VolumeGroup>> m_axAirlockVolumes;
    std::vector<int32_t> m_aiPlayers;
    bool m_bCoopSurvival = false;
};
}  // namespace ZT_Actor_MoveTestsHandler_TestWorld
