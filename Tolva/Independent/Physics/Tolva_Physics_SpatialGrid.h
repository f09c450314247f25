#pragma once
// Tolva_Physics_SpatialGrid<X, Y, Z>: a small grid over the overlap of two
// boxes, each cell a 32-bit mask of the objects whose boxes reach it. Pairs
// the objects of two ragdolls without testing every object of one against
// every object of the other.
//
//   Tolva_Physics_SpatialGrid<4u, 4u, 4u> xGrid;
//   if (xGrid.Initialise(xBoxA, xBoxB))
//   {
//       xGrid.AddObject(0, xObjectBox);
//       const unsigned int uMask = xGrid.TestObject(xOtherBox);   // bit 0: object 0 may meet it
//   }
//
// Cells run from 1 to N on each axis: a box's range on an axis is
// ceil((min - region min) / cell) to ceil((max - region min) / cell), each
// clamped to 1..N. Object indices go in by their value mod 32.
//
// Threads: a value; one thread at a time.
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <cmath>
#include <cstdint>

template <unsigned int X, unsigned int Y, unsigned int Z>
class Tolva_Physics_SpatialGrid
{
public:
    static constexpr unsigned int kuNumCells = X * Y * Z;

    // The region becomes the intersection of the two boxes. False, leaving
    // the cells as they are, when it has no extent on some axis (boxes that
    // only touch on a face meet nowhere).
    bool Initialise(const Tolva_Bounding_Box& rxFirst, const Tolva_Bounding_Box& rxSecond)
    {
        m_xRegion.minX = rxFirst.minX > rxSecond.minX ? rxFirst.minX : rxSecond.minX;
        m_xRegion.minY = rxFirst.minY > rxSecond.minY ? rxFirst.minY : rxSecond.minY;
        m_xRegion.minZ = rxFirst.minZ > rxSecond.minZ ? rxFirst.minZ : rxSecond.minZ;
        m_xRegion.maxX = rxFirst.maxX < rxSecond.maxX ? rxFirst.maxX : rxSecond.maxX;
        m_xRegion.maxY = rxFirst.maxY < rxSecond.maxY ? rxFirst.maxY : rxSecond.maxY;
        m_xRegion.maxZ = rxFirst.maxZ < rxSecond.maxZ ? rxFirst.maxZ : rxSecond.maxZ;
        m_uNumObjects = 0;
        if (!(m_xRegion.minX < m_xRegion.maxX && m_xRegion.minY < m_xRegion.maxY && m_xRegion.minZ < m_xRegion.maxZ))
            return false;
        m_afCellSize[0] = (m_xRegion.maxX - m_xRegion.minX) / static_cast<float>(X);
        m_afCellSize[1] = (m_xRegion.maxY - m_xRegion.minY) / static_cast<float>(Y);
        m_afCellSize[2] = (m_xRegion.maxZ - m_xRegion.minZ) / static_cast<float>(Z);
        for (uint32_t& ruMask : m_auCells)
            ruMask = 0;
        return true;
    }

    void AddObject(unsigned int uIndex, const Tolva_Bounding_Box& rxBox)
    {
        if (!m_xRegion.Intersects(rxBox))
            return;
        const uint32_t uBit = 1u << (uIndex % 32u);
        ForEachCell(rxBox, [&](unsigned int uCell) { m_auCells[uCell] |= uBit; });
        ++m_uNumObjects;
    }

    // The objects whose cells the box reaches; 0 outside the region.
    unsigned int TestObject(const Tolva_Bounding_Box& rxBox) const
    {
        if (!m_xRegion.Intersects(rxBox))
            return 0;
        uint32_t uMask = 0;
        ForEachCell(rxBox, [&](unsigned int uCell) { uMask |= m_auCells[uCell]; });
        return uMask;
    }

    unsigned int GetNumObjects() const { return m_uNumObjects; }
    const Tolva_Bounding_Box& GetRegion() const { return m_xRegion; }
    uint32_t GetCell(unsigned int uX, unsigned int uY, unsigned int uZ) const
    {
        return m_auCells[(uX - 1) * Y * Z + (uY - 1) * Z + (uZ - 1)];
    }

private:
    static unsigned int CellOf(float fValue, float fMin, float fCell, unsigned int uCount)
    {
        const float fAt = std::ceil((fValue - fMin) / fCell);
        if (!(fAt >= 1.0f))
            return 1;
        return fAt >= static_cast<float>(uCount) ? uCount : static_cast<unsigned int>(fAt);
    }

    template <class Fn>
    void ForEachCell(const Tolva_Bounding_Box& rxBox, Fn&& rxFn) const
    {
        const unsigned int uX0 = CellOf(rxBox.minX, m_xRegion.minX, m_afCellSize[0], X);
        const unsigned int uX1 = CellOf(rxBox.maxX, m_xRegion.minX, m_afCellSize[0], X);
        const unsigned int uY0 = CellOf(rxBox.minY, m_xRegion.minY, m_afCellSize[1], Y);
        const unsigned int uY1 = CellOf(rxBox.maxY, m_xRegion.minY, m_afCellSize[1], Y);
        const unsigned int uZ0 = CellOf(rxBox.minZ, m_xRegion.minZ, m_afCellSize[2], Z);
        const unsigned int uZ1 = CellOf(rxBox.maxZ, m_xRegion.minZ, m_afCellSize[2], Z);
        for (unsigned int x = uX0; x <= uX1; ++x)
            for (unsigned int y = uY0; y <= uY1; ++y)
                for (unsigned int z = uZ0; z <= uZ1; ++z)
                    rxFn((x - 1) * Y * Z + (y - 1) * Z + (z - 1));
    }

    uint32_t m_auCells[kuNumCells] = {};
    Tolva_Bounding_Box m_xRegion;
    float m_afCellSize[3] = {};
    unsigned int m_uNumObjects = 0;
};
