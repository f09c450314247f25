#pragma once
// Tolva_TestWaypointGrid: a W x H four-connected waypoint grid handed to
// Tolva_AI_Navigation_System (cells fSpacing apart on the x-z plane at y 0,
// waypoint x + W * z at cell (x, z), links cost the spacing, each waypoint's
// links in the order -x, +x, -z, +z where they exist), with its waypoint
// tree. BlockLinks blocks a share of the links (both directions, one block
// each) chosen by a fixed generator, so every run blocks the same ones.
// Used by the navigation tests and the path-find benchmark.
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include <cstdint>
#include <vector>

namespace Tolva_TestWaypointGrid
{
inline void Build(unsigned int uWidth, unsigned int uHeight, float fSpacing = 1.0f, float fRadius = 0.6f)
{
    unsigned int const uCount = uWidth * uHeight;
    auto* pxWaypoints = new Tolva_AI_NavVertex[uCount];
    std::vector<Tolva_AI_NavConnection> xLinks;
    std::vector<unsigned int> xFirst(uCount);
    for (unsigned int z = 0; z < uHeight; ++z)
        for (unsigned int x = 0; x < uWidth; ++x)
        {
            unsigned int const u = x + uWidth * z;
            Tolva_AI_NavVertex& rxWaypoint = pxWaypoints[u];
            rxWaypoint.m_afPosition[0] = static_cast<float>(x) * fSpacing;
            rxWaypoint.m_afPosition[2] = static_cast<float>(z) * fSpacing;
            rxWaypoint.m_usRadius100 = static_cast<uint16_t>(fRadius * 100.0f);
            rxWaypoint.m_fRadiusSquared = fRadius * fRadius;
            xFirst[u] = static_cast<unsigned int>(xLinks.size());
            auto const Add = [&](unsigned int uTo) {
                Tolva_AI_NavConnection xLink;
                xLink.m_usTarget = static_cast<uint16_t>(uTo);
                xLink.m_usCost100 = static_cast<uint16_t>(fSpacing * 100.0f);
                xLinks.push_back(xLink);
            };
            if (x > 0)
                Add(u - 1);
            if (x + 1 < uWidth)
                Add(u + 1);
            if (z > 0)
                Add(u - uWidth);
            if (z + 1 < uHeight)
                Add(u + uWidth);
            rxWaypoint.m_ucNumConnections = static_cast<uint8_t>(xLinks.size() - xFirst[u]);
        }
    auto* pxLinks = new Tolva_AI_NavConnection[xLinks.size() ? xLinks.size() : 1];
    for (std::size_t u = 0; u < xLinks.size(); ++u)
        pxLinks[u] = xLinks[u];
    for (unsigned int u = 0; u < uCount; ++u)
        pxWaypoints[u].m_pxConnections = pxWaypoints[u].m_ucNumConnections ? pxLinks + xFirst[u] : nullptr;
    Tolva_AI_Navigation_System::TakeWaypoints(pxWaypoints, static_cast<uint16_t>(uCount), pxLinks,
                                              static_cast<unsigned int>(xLinks.size()), new unsigned char[uCount](),
                                              Tolva_StaticBVH());
    Tolva_AI_Navigation_System::SetMaxWaypointRadius(fRadius);
    Tolva_AI_Navigation_System::GetThis()->CreateWaypointTree();
}

// The index of waypoint uFrom's link to uTo (0xFFFF when none).
inline uint16_t LinkIndex(unsigned int uFrom, unsigned int uTo)
{
    Tolva_AI_NavVertex const* pxFrom = Tolva_AI_Navigation_System::GetWaypoint(uFrom);
    for (unsigned int u = 0; pxFrom && u < pxFrom->m_ucNumConnections; ++u)
        if (pxFrom->m_pxConnections[u].m_usTarget == uTo)
            return static_cast<uint16_t>(u);
    return 0xFFFF;
}

// Blocks the links between uA and uB both ways.
inline void BlockBetween(unsigned int uA, unsigned int uB, bool bBlock = true)
{
    Tolva_AI_Navigation_System::MarkConnectionAsBlocked({static_cast<uint16_t>(uA), LinkIndex(uA, uB)}, bBlock);
    Tolva_AI_Navigation_System::MarkConnectionAsBlocked({static_cast<uint16_t>(uB), LinkIndex(uB, uA)}, bBlock);
}

// Blocks about uPercent of the grid's undirected links.
inline void BlockLinks(unsigned int uWidth, unsigned int uHeight, unsigned int uPercent, uint32_t uSeed = 12345u)
{
    uint32_t uState = uSeed;
    auto const Next = [&]() {
        uState = uState * 1664525u + 1013904223u;
        return uState >> 8;
    };
    for (unsigned int z = 0; z < uHeight; ++z)
        for (unsigned int x = 0; x < uWidth; ++x)
        {
            unsigned int const u = x + uWidth * z;
            if (x + 1 < uWidth && Next() % 100u < uPercent)
                BlockBetween(u, u + 1);
            if (z + 1 < uHeight && Next() % 100u < uPercent)
                BlockBetween(u, u + uWidth);
        }
}
} // namespace Tolva_TestWaypointGrid
