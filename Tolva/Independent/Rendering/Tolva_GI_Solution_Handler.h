#pragma once
// Tolva_GI_Solution_Handler: the level's baked lighting samples, an implicit
// k-d tree of 60-byte nodes (position and order-2 RGB spherical harmonics,
// the stored form too). Entry 0 is never read; node 1 is the root and the
// children of node i are 2i and 2i + 1 (when below the count). The two
// lowest bits of a node's y coordinate hold its split axis (0 x, 1 y, 2 z).
//
//   Tolva_SphericalHarmonics_Order2_RGB xLight;
//   Tolva_GI_Solution::s_xHandler.GetTotalIrradiance(xLight, xPoint);
//
// Static irradiance blends the six nearest samples by 1 / (d^2 + 0.001);
// dynamic irradiance sums the lights of the photon tree whose box holds the
// point.
//
// Threads: the samples are written on the loading thread between frames and
// read by any thread after; dynamic queries need the frozen light set.
#include <cstdint>
#include <vector>

class Tolva_SphericalHarmonics_Order2_RGB;
class Tolva_Vector_3;

struct Tolva_GI_SampleNode
{
    float m_afPosition[3];
    float m_afIrradiance[12];
};
static_assert(sizeof(Tolva_GI_SampleNode) == 60, "a sample node is its stored form");

class Tolva_GI_Solution_Handler
{
public:
    static constexpr unsigned int kuNearestCount = 6;

    void Initialise() { Reset(); }
    void Reset() { m_xNodes.clear(); }
    void Shutdown() { Reset(); }
    void SetNodes(std::vector<Tolva_GI_SampleNode>&& rxNodes) { m_xNodes = std::move(rxNodes); }
    unsigned int GetNumNodes() const { return static_cast<unsigned int>(m_xNodes.size()); }
    Tolva_GI_SampleNode const* GetNodes() const { return m_xNodes.empty() ? nullptr : m_xNodes.data(); }

    // The baked irradiance at p; with no samples, zero but -1 in each
    // channel's y term.
    void GetStaticIrradiance(Tolva_SphericalHarmonics_Order2_RGB& rxOut, Tolva_Vector_3 const& xPoint) const;
    // The dynamic lights at p, scaled for irradiance (zero without a photon
    // tree).
    void GetDynamicIrradiance(Tolva_SphericalHarmonics_Order2_RGB& rxOut, Tolva_Vector_3 const& xPoint) const;
    void GetTotalIrradiance(Tolva_SphericalHarmonics_Order2_RGB& rxOut, Tolva_Vector_3 const& xPoint) const;

    // The nearest samples to p (at most six, node indices), nearest not
    // first: what the static blend weighs. Answers how many.
    unsigned int FindNearest(Tolva_Vector_3 const& xPoint, uint32_t auNodes[kuNearestCount],
                             float afDistanceSqd[kuNearestCount]) const;

    // The dynamic lights at p unscaled; with bLineOfSight, lights whose
    // shadows come from instances or the environment count only when
    // nothing of those lies between p and the light.
    static void SumDynamicLights(Tolva_SphericalHarmonics_Order2_RGB& rxOut, Tolva_Vector_3 const& xPoint,
                                 bool bLineOfSight);

private:
    std::vector<Tolva_GI_SampleNode> m_xNodes;
};
