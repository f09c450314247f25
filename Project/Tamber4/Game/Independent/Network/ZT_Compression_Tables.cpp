// ZT_Compression's damage-type table, its position bounds and the geometry
// that works within them.
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include <cmath>
#include <cstdlib>

namespace ZT_Compression_Tables_Local
{
namespace
{
constexpr unsigned int kuBaseDamageTypeHash = Tolva_GetHashID("base");
// IsInsideWorldBounds compares strictly, so an end cut exactly at the bound would fail it;
// stopping 0.1 short leaves room for that and for rounding.
constexpr float kfClampMargin = 0.1f;

// The smallest width of at least one bit that holds every index 0 to N.
unsigned int DamageIndexBitsFor(unsigned int uCount)
{
    unsigned int uBits = 1;
    // The 64-bit shift and sum keep the largest uCount from wrapping. With 3 entries, 2 < 4 moves
    // on to 2 bits and 4 < 4 stops there; with 4 entries, 4 < 5 asks for 3 bits.
    while (uBits < 32 && (1ull << uBits) < static_cast<unsigned long long>(uCount) + 1ull)
        ++uBits;
    return uBits;
}

float AxisBound(int iIntegerBits) { return std::ldexp(1.0f, iIntegerBits); }
} // namespace
} // namespace ZT_Compression_Tables_Local

void ZT_Compression::Initialise()
{
    using namespace ZT_Compression_Tables_Local;
    // A table that exists is kept, so blueprints added later are not picked up until Shutdown has
    // cleared the pointer.
    if (s_puHashIDs)
        return;
    unsigned int const uChildren =
        Tolva_Blueprint_System::GetNumChildBlueprints(kuDamageTypeBlueprintType, kuBaseDamageTypeHash, true);
    unsigned int const uCount = uChildren + 1;
    // Zeroed, so a child the system cannot hand back is an entry of 0.
    unsigned int* puTable = static_cast<unsigned int*>(std::calloc(uCount, sizeof(unsigned int)));
    if (!puTable)
        return;
    // The base type takes the last slot, which leaves each child's table index equal to its index
    // in the blueprint system.
    puTable[uChildren] = kuBaseDamageTypeHash;
    for (unsigned int u = 0; u < uChildren; ++u)
        if (Tolva_Blueprint const* pxChild =
                Tolva_Blueprint_System::GetChildBlueprint(kuDamageTypeBlueprintType, kuBaseDamageTypeHash, true, u))
            puTable[u] = pxChild->GetHashID();
    s_puHashIDs = puTable;
    s_uNumDamageTypes = uCount;
    s_uDamageIndexBits = DamageIndexBitsFor(uCount);
}

void ZT_Compression::Shutdown()
{
    std::free(s_puHashIDs);
    s_puHashIDs = nullptr;
    s_uNumDamageTypes = 0;
    s_uDamageIndexBits = 0;
}

void ZT_Compression::SetDefaultPositionCompression()
{
    Tolva_NetMsg_System::SetPositionCompression(ZT_NetMsg_CompressedPositionSettings_Normal);
}

bool ZT_Compression::UnpackParametricFloat2(Tolva_BitUnpacker& rxUnpacker, float& rfValue)
{
    // On a cut message rfValue is not written here, so the caller must look at the result before
    // using it.
    if (IsCut(rxUnpacker, 8))
        return false;
    rxUnpacker.UnpackFloat(rfValue, 2, 5, true);
    return true;
}

void ZT_Compression::RestoreNormal(Tolva_Vector_3& rxVector)
{
    float const fSquare = 1.0f - rxVector.x * rxVector.x - rxVector.y * rxVector.y;
    // The incoming z acts as a factor, normally the sign. With x 0.6, y 0 and z -1 the root of
    // 0.64 gives z -0.8. Rounding can push x and y past unit length, and the zero branch then
    // avoids the root of a negative number.
    rxVector.z *= fSquare > 0.0f ? std::sqrt(fSquare) : 0.0f;
}

bool ZT_Compression::IsInsideWorldBounds(Tolva_Vector_3 const& rxPoint)
{
    using namespace ZT_Compression_Tables_Local;
    Tolva_NetMsg_CompressedPositionSettings const& rxSettings = Tolva_NetMsg_System::GetPositionCompression();
    // Each bound is two to the power of the axis's integer bits, so 10 bits admit values strictly
    // between -1024 and 1024. A NaN coordinate fails the comparison.
    return std::fabs(rxPoint.x) < AxisBound(rxSettings.iBitsX) && std::fabs(rxPoint.y) < AxisBound(rxSettings.iBitsY) &&
           std::fabs(rxPoint.z) < AxisBound(rxSettings.iBitsZ);
}

void ZT_Compression::ClampLineToWorldBounds(Tolva_Vector_3 const& rxStart, Tolva_Vector_3& rxEnd)
{
    using namespace ZT_Compression_Tables_Local;
    Tolva_NetMsg_CompressedPositionSettings const& rxSettings = Tolva_NetMsg_System::GetPositionCompression();
    float const afStart[3] = {rxStart.x, rxStart.y, rxStart.z};
    float const afEnd[3] = {rxEnd.x, rxEnd.y, rxEnd.z};
    int const aiBits[3] = {rxSettings.iBitsX, rxSettings.iBitsY, rxSettings.iBitsZ};
    float fT = 1.0f;
    for (unsigned int u = 0; u < 3; ++u)
    {
        float const fBound = AxisBound(aiBits[u]) - kfClampMargin;
        if (!(afEnd[u] > fBound || afEnd[u] < -fBound))
            continue;
        float const fDelta = afEnd[u] - afStart[u];
        // Dividing by zero is avoided here: the start is as far out on this axis as the end, so no
        // point of the line would be inside.
        if (fDelta == 0.0f)
            return;
        float const fCrossing = ((afEnd[u] > fBound ? fBound : -fBound) - afStart[u]) / fDelta;
        // The smallest fraction wins, as it satisfies the other axes too. From 0 to 2047.8 with a
        // bound of 1023.9 the crossing is 0.5, and all three coordinates are then cut at half the
        // line, which keeps its direction.
        if (fCrossing < fT)
            fT = fCrossing;
    }
    if (fT == 1.0f)
        return;
    rxEnd = Tolva_Vector_3(afStart[0] + (afEnd[0] - afStart[0]) * fT, afStart[1] + (afEnd[1] - afStart[1]) * fT,
                           afStart[2] + (afEnd[2] - afStart[2]) * fT);
}
