/*
 * Evaluates a gradient noise field over a skewed cubic lattice, with gradients picked through a
 * shuffled table that Initialise fills and every query reads. GetNoise skews the point, finds its
 * cell and the offset from the cell's base corner, and hands both to SimplexNoise_Sum, which adds
 * up four SimplexNoise_Corner terms. Points too large for float cell arithmetic take
 * SimplexNoise_Far, which ends in the same sum. Queries don't test the initialised flag: before
 * Initialise the table is all zeros, so every corner gets gradient 0.
 */
#include "Tolva/Independent/SpecialFX/Tolva_SimplexNoise_System.h"

#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>
#include <cstdint>

namespace
{
// Holds 0 to 15 shuffled, then the same 16 again. The nested lookup adds a masked index to a table
// value, at most 15 + 15 = 30, so the second copy spares a further mask.
int32_t g_aiPermutation[32] = {};
bool s_bSimplexNoiseInitialised = false;

// The twelve cube-edge gradients, in this order.
constexpr float g_axGradients[12][3] = {
    {0, 1, 1}, {0, 1, -1}, {0, -1, 1}, {0, -1, -1}, {1, 0, 1},  {1, 0, -1},
    {-1, 0, 1}, {-1, 0, -1}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {-1, -1, 0},
};

constexpr float kfSimplexSkew = 1.0f / 3.0f;
constexpr float kfSimplexUnskew = 1.0f / 6.0f;
constexpr float kfSimplexKernel = 0.6f;
// Past this the skewed coordinates have no fraction and no int holds them.
constexpr float kfSimplexIntegerRange = 16777216.0f;

// One corner's kernel: 8 r^4 (g . d) while r = 0.6 - |d|^2 is above 0.
inline float SimplexNoise_Corner(int32_t i, int32_t j, int32_t k, float dx, float dy, float dz)
{
    float const r = kfSimplexKernel - dx * dx - dy * dy - dz * dz;
    // The fourth power would turn a negative r positive, so without this cut distant corners would
    // add to the sum.
    if (r <= 0.0f)
        return 0.0f;
    int32_t const* const p = g_aiPermutation;
    // Masking with 15 repeats the field every 16 cells and also maps negative cells, -1 becoming
    // 15. The 16 hash values fold onto 12 gradients, so gradients 0 to 3 are each reached from two
    // values.
    float const* const g = g_axGradients[p[(i & 15) + p[(j & 15) + p[k & 15]]] % 12];
    float const r2 = r * r;
    return 8.0f * r2 * r2 * (g[0] * dx + g[1] * dy + g[2] * dz);
}

// The four corners of the simplex holding the cell (i, j, k) and first offset d0.
float SimplexNoise_Sum(int32_t i, int32_t j, int32_t k, float const d0[3])
{
    // The largest component takes the first step, the smallest the last.
    int32_t iFirst, iLast;
    // The mix of >= here and strict < below keeps iFirst and iLast different even on ties: three
    // equal components give 0 and 2. Offset (0.3, 0.1, 0.2) gives iFirst 0 and iLast 1, so the
    // middle corners are (1,0,0) and (1,0,1).
    if (d0[0] >= d0[2] && d0[0] >= d0[1])
        iFirst = 0;
    else if (d0[0] >= d0[2] || d0[1] >= d0[2])
        iFirst = 1;
    else
        iFirst = 2;
    if (d0[0] < d0[2] && d0[0] < d0[1])
        iLast = 0;
    else if (d0[0] < d0[2] || d0[1] < d0[2])
        iLast = 1;
    else
        iLast = 2;
    int32_t ae1[3] = {0, 0, 0};
    int32_t ae2[3] = {1, 1, 1};
    ae1[iFirst] = 1;
    ae2[iLast] = 0;
    float fSum = SimplexNoise_Corner(i, j, k, d0[0], d0[1], d0[2]);
    // Each lattice step moves all three unskewed coordinates by -1/6 besides the step itself, so
    // the corners one, two and three steps away add back one, two and three times the unskew.
    fSum += SimplexNoise_Corner(i + ae1[0], j + ae1[1], k + ae1[2], d0[0] - ae1[0] + kfSimplexUnskew,
                                d0[1] - ae1[1] + kfSimplexUnskew, d0[2] - ae1[2] + kfSimplexUnskew);
    fSum += SimplexNoise_Corner(i + ae2[0], j + ae2[1], k + ae2[2], d0[0] - ae2[0] + 2.0f * kfSimplexUnskew,
                                d0[1] - ae2[1] + 2.0f * kfSimplexUnskew, d0[2] - ae2[2] + 2.0f * kfSimplexUnskew);
    fSum += SimplexNoise_Corner(i + 1, j + 1, k + 1, d0[0] - 1.0f + 3.0f * kfSimplexUnskew,
                                d0[1] - 1.0f + 3.0f * kfSimplexUnskew, d0[2] - 1.0f + 3.0f * kfSimplexUnskew);
    return 2.0f * fSum;
}

// Far points: the skewed cell in double precision, wrapped into the period
// of the hashing (16 cells a side); the offset only needs the fractions.
float SimplexNoise_Far(float fX, float fY, float fZ)
{
    double const dS = (static_cast<double>(fX) + fY + fZ) / 3.0;
    double const adSkewed[3] = {fX + dS, fY + dS, fZ + dS};
    int32_t aiCell[3];
    double adFraction[3];
    for (int32_t a = 0; a < 3; ++a)
    {
        double const dFloor = std::floor(adSkewed[a]);
        adFraction[a] = adSkewed[a] - dFloor;
        double dWrapped = std::fmod(dFloor, 16.0);
        // fmod keeps the sign of its first operand: cell -3 gives -3 here and becomes 13, the same
        // value that masking with 15 gives.
        if (dWrapped < 0.0)
            dWrapped += 16.0;
        aiCell[a] = static_cast<int32_t>(dWrapped);
    }
    double const dT = (adFraction[0] + adFraction[1] + adFraction[2]) / 6.0;
    float const d0[3] = {static_cast<float>(adFraction[0] - dT), static_cast<float>(adFraction[1] - dT),
                         static_cast<float>(adFraction[2] - dT)};
    return SimplexNoise_Sum(aiCell[0], aiCell[1], aiCell[2], d0);
}
} // namespace

void Tolva_SimplexNoise_System::Initialise()
{
    // Takes fifteen draws from the shared generator, so the field depends on what was drawn
    // before, and later users of the generator see its state moved on. Calling again starts from
    // the identity and builds a different shuffle.
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    for (int32_t i = 0; i < 16; ++i)
        g_aiPermutation[i] = i;
    // Only swaps are made, so each value from 0 to 15 stays in the table exactly once.
    for (int32_t i = 15; i > 0; --i)
    {
        int32_t const j = static_cast<int32_t>(rxRandom.GetIntBelow(16));
        int32_t const iSwap = g_aiPermutation[i];
        g_aiPermutation[i] = g_aiPermutation[j];
        g_aiPermutation[j] = iSwap;
    }
    for (int32_t i = 0; i < 16; ++i)
        g_aiPermutation[16 + i] = g_aiPermutation[i];
    s_bSimplexNoiseInitialised = true;
}

bool Tolva_SimplexNoise_System::IsInitialised() { return s_bSimplexNoiseInitialised; }

// Valid i runs from 0 to 31; entries 16 to 31 repeat the first half.
int Tolva_SimplexNoise_System::GetPermutation(int i) { return g_aiPermutation[i]; }

float Tolva_SimplexNoise_System::GetNoise(float fX, float fY, float fZ)
{
    float const s = (fX + fY + fZ) * kfSimplexSkew;
    float const fSX = fX + s, fSY = fY + s, fSZ = fZ + s;
    // Written as a negated "all below" so that a NaN, which fails every comparison, also lands in
    // this branch instead of reaching the integer casts.
    if (!(std::fabs(fSX) < kfSimplexIntegerRange && std::fabs(fSY) < kfSimplexIntegerRange &&
          std::fabs(fSZ) < kfSimplexIntegerRange)) [[unlikely]]
    {
        // s is tested as well because three finite coordinates can overflow when added in float;
        // such a point answers 0 too.
        if (!std::isfinite(fX) || !std::isfinite(fY) || !std::isfinite(fZ) || !std::isfinite(s))
            return 0.0f;
        return SimplexNoise_Far(fX, fY, fZ);
    }
    // floor rather than a bare cast, which rounds toward zero and would put -0.5 in cell 0 instead
    // of -1.
    int32_t const i = static_cast<int32_t>(std::floor(fSX));
    int32_t const j = static_cast<int32_t>(std::floor(fSY));
    int32_t const k = static_cast<int32_t>(std::floor(fSZ));
    // Unskews the cell corner. Point (1, 1, 1) skews to (2, 2, 2), t is 6/6 = 1, and each offset
    // is 1 - 2 + 1 = 0: the point sits on a corner.
    float const t = static_cast<float>(i + j + k) * kfSimplexUnskew;
    float const d0[3] = {fX - static_cast<float>(i) + t, fY - static_cast<float>(j) + t, fZ - static_cast<float>(k) + t};
    return SimplexNoise_Sum(i, j, k, d0);
}

// Each component leaves out its own coordinate, so x of the result doesn't change along x, and the
// field has no divergence. All three values are computed before the assignment, so rxOut may be
// rxPoint itself.
void Tolva_SimplexNoise_System::CalculateNoiseVector(Tolva_Vector_3 const& rxPoint, float fT, Tolva_Vector_3& rxOut)
{
    rxOut = Tolva_Vector_3(GetNoise(rxPoint.y, rxPoint.z, fT), GetNoise(rxPoint.z, rxPoint.x, fT),
                           GetNoise(rxPoint.x, rxPoint.y, fT));
}

void Tolva_SimplexNoise_System::CalculateNoiseVector(Tolva_AVector3 const& rxPoint, float fT, Tolva_AVector3& rxOut)
{
    rxOut = Tolva_AVector3(GetNoise(rxPoint.y, rxPoint.z, fT), GetNoise(rxPoint.z, rxPoint.x, fT),
                           GetNoise(rxPoint.x, rxPoint.y, fT));
}
