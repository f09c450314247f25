#pragma once
// Tolva_GI_Solution_Handler: the level's baked lighting samples, an implicit
// k-d tree of 60-byte nodes (position and order-2 RGB spherical harmonics,
// the stored form too). Entry 0 is never read; node 1 is the root.
//
// Threads: main thread only (the loading thread between frames).
#include <vector>

struct Tolva_GI_SampleNode
{
    float m_afPosition[3];
    float m_afIrradiance[12];
};
static_assert(sizeof(Tolva_GI_SampleNode) == 60, "a sample node is its stored form");

class Tolva_GI_Solution_Handler
{
public:
    void Reset() { m_xNodes.clear(); }
    void SetNodes(std::vector<Tolva_GI_SampleNode>&& rxNodes) { m_xNodes = std::move(rxNodes); }
    unsigned int GetNumNodes() const { return static_cast<unsigned int>(m_xNodes.size()); }
    Tolva_GI_SampleNode const* GetNodes() const { return m_xNodes.empty() ? nullptr : m_xNodes.data(); }

private:
    std::vector<Tolva_GI_SampleNode> m_xNodes;
};
