/*
 * Gradient noise in one, two and three dimensions that repeats every kiPeriod units along each
 * axis. Initialise fills a shared table of random unit vectors and a shuffled index table, and
 * must run before any noise is asked for; the noise calls then only read them. Each call splits
 * its coordinates into a cell and a fraction, picks a gradient for each corner of the cell through
 * the index table, and blends the corners' dot products. The vector forms build three such noises
 * from pairs of coordinates, finding each cell just once when all are finite.
 */
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>

namespace
{
// A multiple of the period, so adding it leaves the cell unchanged while making moderate negative
// coordinates positive. It also costs precision: sums from 4096 up to 8192 are held in steps of
// 1/2048, so finer fractions are rounded off.
constexpr float kfPerlinLatticeOffset = 4096.0f;
// From here on a float has no fraction, and the integer conversion below
// must not be reached with it.
constexpr float kfPerlinIntegerRange = 16777216.0f;

// A coordinate's cell (0 to 15) and its fraction in the cell.
struct Tolva_PerlinCell
{
    // Callers also use m_i + 1, which reaches 16 and relies on the tables being repeated past the
    // period.
    int32_t m_i;
    float m_f;
};

// False when c is not finite. Far coordinates are wrapped into the period
// (the offset is a multiple of it), so the cell is the floor's.
inline bool PerlinNoise_Cell(float c, Tolva_PerlinCell& rxCell)
{
    float const t = c + kfPerlinLatticeOffset;
    if (t >= 0.0f && t < kfPerlinIntegerRange) [[likely]]
    {
        // Truncation equals floor here because t is not negative. For c = -0.25, t is 4095.75: the
        // cell is 4095 & 15 = 15 and the fraction 0.75. The mask needs the period to be a power of
        // two.
        int32_t const iWhole = static_cast<int32_t>(t);
        rxCell.m_i = iWhole & (Tolva_PerlinNoise_System::kiPeriod - 1);
        rxCell.m_f = t - static_cast<float>(iWhole);
        return true;
    }
    // A value that is not a number fails both comparisons above and so ends up here, as the
    // infinities do.
    if (!std::isfinite(c))
        return false;
    // The remainder has the sign of c, so a negative one is moved up by a period. For c = -5000.25
    // it is -8.25, then 7.75: cell 7, fraction 0.75, the same as flooring first would give.
    float fWrapped = std::fmod(c, static_cast<float>(Tolva_PerlinNoise_System::kiPeriod));
    if (fWrapped < 0.0f)
        fWrapped += static_cast<float>(Tolva_PerlinNoise_System::kiPeriod);
    float const fFloor = std::floor(fWrapped);
    rxCell.m_i = static_cast<int32_t>(fFloor) & (Tolva_PerlinNoise_System::kiPeriod - 1);
    rxCell.m_f = fWrapped - fFloor;
    return true;
}

// Runs from 0 to 1 with slope 0 at both ends, which lets neighbouring cells join without a kink.
// At 0.25 it gives 0.0625 * 2.5 = 0.15625.
inline float PerlinNoise_SCurve(float f) { return f * f * (3.0f - 2.0f * f); }
inline float PerlinNoise_Lerp(float s, float a, float b) { return a + s * (b - a); }

// A unit vector: z uniform in [-1, 1], azimuth uniform in [0, 2 pi).
Tolva_Vector_3 PerlinNoise_RandomUnitVector(Tolva_RandomGenerator& rxRandom)
{
    // A uniform height with a uniform azimuth spreads the directions evenly over the sphere; two
    // uniform angles would crowd them at the poles.
    float const fZ = rxRandom.GetUnitFloat() * 2.0f - 1.0f;
    float const fPhi = rxRandom.GetUnitFloat() * 6.28318530717958647692f;
    // The lower limit keeps a rounding error from putting a negative number under the root. A
    // height of 0.6 gives a ring radius of 0.8.
    float const fR = std::sqrt(std::fmax(1.0f - fZ * fZ, 0.0f));
    return {fR * std::sin(fPhi), fR * std::cos(fPhi), fZ};
}
} // namespace

// Draws from the shared generator, so the tables depend on what was drawn before, and later users
// of that generator see a moved-on sequence. Changing the number or order of draws changes the
// noise.
void Tolva_PerlinNoise_System::Initialise()
{
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    for (int32_t i = 0; i < kiPeriod; ++i)
    {
        s_aiPermutation[i] = i;
        s_axGradients[i] = PerlinNoise_RandomUnitVector(rxRandom);
    }
    // Any index may be picked, not only those up to i.
    for (int32_t i = kiPeriod - 1; i > 0; --i)
    {
        int32_t const j = static_cast<int32_t>(rxRandom.GetIntBelow(kiPeriod));
        // Swapping, rather than writing the drawn index, keeps every value from 0 to 15 in the
        // table exactly once.
        int32_t const iSwap = s_aiPermutation[i];
        s_aiPermutation[i] = s_aiPermutation[j];
        s_aiPermutation[j] = iSwap;
    }
    // Has to follow the shuffle, or the copy would differ from the first period. With it, sums
    // such as value + cell + 1, at most 15 + 15 + 1 = 31, need no wrapping.
    for (int32_t i = 0; i < kiTableSize - kiPeriod; ++i)
    {
        s_aiPermutation[kiPeriod + i] = s_aiPermutation[i];
        s_axGradients[kiPeriod + i] = s_axGradients[i];
    }
    s_bNoiseInitialised = true;
}

// Uses only the x of each gradient as a slope. The noise is 0 at whole coordinates, and halfway
// between two it is (g0 - g1) / 4. The derivative is optional; a coordinate that is not finite
// gives 0 for both.
float Tolva_PerlinNoise_System::GetNoise(float fX, float* pfDerivative)
{
    Tolva_PerlinCell xCell{};
    if (!PerlinNoise_Cell(fX, xCell))
    {
        if (pfDerivative)
            *pfDerivative = 0.0f;
        return 0.0f;
    }
    float const f = xCell.m_f;
    float const g0 = s_axGradients[s_aiPermutation[xCell.m_i]].x;
    float const g1 = s_axGradients[s_aiPermutation[xCell.m_i + 1]].x;
    float const u = f * g0;
    float const v = (f - 1.0f) * g1;
    if (pfDerivative)
    {
        // The blend written out as a polynomial in f and differentiated. It gives g0 at f = 0 and
        // g1 at f = 1, so the slope is continuous from cell to cell.
        float const f2 = f * f;
        float const f3 = f2 * f;
        *pfDerivative = g0 * (8.0f * f3 - 9.0f * f2 + 1.0f) - g1 * (8.0f * f3 - 15.0f * f2 + 6.0f * f);
    }
    return u + PerlinNoise_SCurve(f) * (v - u);
}

// The noises from their coordinates' cells: a noise vector finds each
// coordinate's cell once for the two or three noises that share it.
struct Tolva_PerlinNoise_Cells
{
    // Chains the index table: the first coordinate's entry plus the second's cell selects the
    // corner's gradient, of which x and y are used. The order of the arguments matters, as
    // swapping them picks other gradients.
    static float Noise2(Tolva_PerlinCell const& xA, Tolva_PerlinCell const& xB, int32_t const* p, Tolva_Vector_3 const* g)
    {
        int32_t const i = p[xA.m_i];
        int32_t const j = p[xA.m_i + 1];
        int32_t const b00 = p[i + xB.m_i];
        int32_t const b10 = p[j + xB.m_i];
        int32_t const b01 = p[i + xB.m_i + 1];
        int32_t const b11 = p[j + xB.m_i + 1];
        // Offsets from the low and the high corner. The dot products must use the same corner's
        // offsets as its gradient, or the noise would jump at cell borders.
        float const a0 = xA.m_f, a1 = xA.m_f - 1.0f;
        float const c0 = xB.m_f, c1 = xB.m_f - 1.0f;
        float const sa = PerlinNoise_SCurve(a0);
        float const sb = PerlinNoise_SCurve(c0);
        float const fLow = PerlinNoise_Lerp(sa, a0 * g[b00].x + c0 * g[b00].y, a1 * g[b10].x + c0 * g[b10].y);
        float const fHigh = PerlinNoise_Lerp(sa, a0 * g[b01].x + c1 * g[b01].y, a1 * g[b11].x + c1 * g[b11].y);
        return PerlinNoise_Lerp(sb, fLow, fHigh);
    }

    static float Noise3(Tolva_PerlinCell const& xA, Tolva_PerlinCell const& xB, Tolva_PerlinCell const& xC, int32_t const* p,
                        Tolva_Vector_3 const* g)
    {
        int32_t const i = p[xA.m_i];
        int32_t const j = p[xA.m_i + 1];
        int32_t const b00 = p[i + xB.m_i];
        int32_t const b10 = p[j + xB.m_i];
        int32_t const b01 = p[i + xB.m_i + 1];
        int32_t const b11 = p[j + xB.m_i + 1];
        float const a0 = xA.m_f, a1 = xA.m_f - 1.0f;
        float const e0 = xB.m_f, e1 = xB.m_f - 1.0f;
        float const c0 = xC.m_f, c1 = xC.m_f - 1.0f;
        float const sa = PerlinNoise_SCurve(a0);
        float const sb = PerlinNoise_SCurve(e0);
        float const sc = PerlinNoise_SCurve(c0);
        auto const At = [g](int32_t k, float x, float y, float z) { return x * g[k].x + y * g[k].y + z * g[k].z; };
        // The third coordinate adds one more table lookup: the b values are at most 15 and k1 at
        // most 16, so the index stays within the repeated part.
        int32_t const k0 = xC.m_i, k1 = xC.m_i + 1;
        float const fNear =
            PerlinNoise_Lerp(sb, PerlinNoise_Lerp(sa, At(p[b00 + k0], a0, e0, c0), At(p[b10 + k0], a1, e0, c0)),
                             PerlinNoise_Lerp(sa, At(p[b01 + k0], a0, e1, c0), At(p[b11 + k0], a1, e1, c0)));
        // The same four corners one cell further along the third axis, hence k1 with the offset
        // c1.
        float const fFar =
            PerlinNoise_Lerp(sb, PerlinNoise_Lerp(sa, At(p[b00 + k1], a0, e0, c1), At(p[b10 + k1], a1, e0, c1)),
                             PerlinNoise_Lerp(sa, At(p[b01 + k1], a0, e1, c1), At(p[b11 + k1], a1, e1, c1)));
        return PerlinNoise_Lerp(sc, fNear, fFar);
    }
};

// Answers 0 when either coordinate is not finite.
float Tolva_PerlinNoise_System::Noise2(float fA, float fB)
{
    Tolva_PerlinCell xA{}, xB{};
    bool const bFiniteA = PerlinNoise_Cell(fA, xA);
    bool const bFiniteB = PerlinNoise_Cell(fB, xB);
    bool const bFinite = bFiniteA && bFiniteB;
    if (!bFinite) [[unlikely]]
        return 0.0f;
    return Tolva_PerlinNoise_Cells::Noise2(xA, xB, s_aiPermutation, s_axGradients);
}

float Tolva_PerlinNoise_System::Noise3(float fA, float fB, float fC)
{
    Tolva_PerlinCell xA{}, xB{}, xC{};
    // One test for the three (the cells are cheap; the branch is not).
    bool const bFiniteA = PerlinNoise_Cell(fA, xA);
    bool const bFiniteB = PerlinNoise_Cell(fB, xB);
    bool const bFiniteC = PerlinNoise_Cell(fC, xC);
    bool const bFinite = bFiniteA && bFiniteB && bFiniteC;
    if (!bFinite) [[unlikely]]
        return 0.0f;
    return Tolva_PerlinNoise_Cells::Noise3(xA, xB, xC, s_aiPermutation, s_axGradients);
}

void Tolva_PerlinNoise_System::CalculateNoiseVector(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3& rxOut)
{
    Tolva_PerlinCell xX{}, xY{}, xZ{};
    bool const bFiniteX = PerlinNoise_Cell(rxPoint.x, xX);
    bool const bFiniteY = PerlinNoise_Cell(rxPoint.y, xY);
    bool const bFiniteZ = PerlinNoise_Cell(rxPoint.z, xZ);
    bool const bFinite = bFiniteX && bFiniteY && bFiniteZ;
    if (!bFinite) [[unlikely]]
    {
        // Only the noises that take a coordinate that is not finite are 0.
        rxOut = Tolva_Vector_3(Noise2(rxPoint.y, rxPoint.z), Noise2(rxPoint.z, rxPoint.x), Noise2(rxPoint.x, rxPoint.y));
        return;
    }
    // Each component leaves out its own axis: x comes from (y, z), y from (z, x), z from (x, y).
    // The result is complete before rxOut is written, so rxOut may be the point itself.
    int32_t const* const p = s_aiPermutation;
    Tolva_Vector_3 const* const g = s_axGradients;
    rxOut = Tolva_Vector_3(Tolva_PerlinNoise_Cells::Noise2(xY, xZ, p, g), Tolva_PerlinNoise_Cells::Noise2(xZ, xX, p, g),
                           Tolva_PerlinNoise_Cells::Noise2(xX, xY, p, g));
}

// fT is the third coordinate of all three noises, so stepping it changes the field in place, with
// a repeat after one period. If it is not finite, the whole vector is 0.
void Tolva_PerlinNoise_System::CalculateNoiseVector(Tolva_Vector_3 const& rxPoint, float fT, Tolva_Vector_3& rxOut)
{
    Tolva_PerlinCell xX{}, xY{}, xZ{}, xT{};
    bool const bFiniteX = PerlinNoise_Cell(rxPoint.x, xX);
    bool const bFiniteY = PerlinNoise_Cell(rxPoint.y, xY);
    bool const bFiniteZ = PerlinNoise_Cell(rxPoint.z, xZ);
    bool const bFiniteT = PerlinNoise_Cell(fT, xT);
    bool const bFinite = bFiniteX && bFiniteY && bFiniteZ && bFiniteT;
    if (!bFinite) [[unlikely]]
    {
        rxOut = Tolva_Vector_3(Noise3(rxPoint.y, rxPoint.z, fT), Noise3(rxPoint.z, rxPoint.x, fT),
                               Noise3(rxPoint.x, rxPoint.y, fT));
        return;
    }
    int32_t const* const p = s_aiPermutation;
    Tolva_Vector_3 const* const g = s_axGradients;
    rxOut = Tolva_Vector_3(Tolva_PerlinNoise_Cells::Noise3(xY, xZ, xT, p, g), Tolva_PerlinNoise_Cells::Noise3(xZ, xX, xT, p, g),
                           Tolva_PerlinNoise_Cells::Noise3(xX, xY, xT, p, g));
}

// Converts to the plain vector and back, so both vector types get the same noise.
void Tolva_PerlinNoise_System::CalculateNoiseVector(Tolva_AVector3 const& rxPoint, Tolva_AVector3& rxOut)
{
    Tolva_Vector_3 xOut;
    CalculateNoiseVector(Tolva_Vector_3(rxPoint), xOut);
    rxOut = Tolva_AVector3(xOut);
}

void Tolva_PerlinNoise_System::CalculateNoiseVector(Tolva_AVector3 const& rxPoint, float fT, Tolva_AVector3& rxOut)
{
    Tolva_Vector_3 xOut;
    CalculateNoiseVector(Tolva_Vector_3(rxPoint), fT, xOut);
    rxOut = Tolva_AVector3(xOut);
}
