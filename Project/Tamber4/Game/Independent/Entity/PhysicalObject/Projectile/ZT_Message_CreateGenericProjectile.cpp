/*
 * Converts the projectile create request between its fixed 89-byte layout and the record's
 * members. Read checks pointer and size once, before any copy, so the helpers do no bounds checks
 * of their own. Read and Write spell out the same offsets separately, so a change to the layout
 * has to be made in both.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace ZT_Message_CreateGenericProjectile_Local
{
// Copies bytes instead of casting the pointer, so the payload may start at any alignment. The
// caller must ensure that uOffset + 4 * uCount lies within the buffer.
static void ReadFloats(unsigned char const* puc, unsigned int uOffset, float* pfOut, unsigned int uCount)
{
    std::memcpy(pfOut, puc + uOffset, 4u * uCount);
}

static void ReadVector(unsigned char const* puc, unsigned int uOffset, Tolva_Vector_3& rxOut)
{
    float af[3];
    ReadFloats(puc, uOffset, af, 3);
    rxOut = Tolva_Vector_3(af[0], af[1], af[2]);
}

// Packs the components into a plain array first, so the 12 bytes written don't depend on how
// Tolva_Vector_3 is laid out.
static void WriteVector(unsigned char* puc, unsigned int uOffset, Tolva_Vector_3 const& rxVector)
{
    float const af[3] = {rxVector.x, rxVector.y, rxVector.z};
    std::memcpy(puc + uOffset, af, sizeof(af));
}
} // namespace ZT_Message_CreateGenericProjectile_Local

bool ZT_Message_CreateGenericProjectile::Read(unsigned char const* pucBytes, unsigned int uSize,
                                              ZT_Message_CreateGenericProjectile& rxOut)
{
    using namespace ZT_Message_CreateGenericProjectile_Local;
    // A refused payload leaves rxOut untouched. A longer one passes, and bytes from 89 on are
    // ignored.
    if (!pucBytes || uSize < kuBytes)
    {
        Tolva_CommandConsole::Printf("Projectile create request refused: %u bytes of %u needed\n",
                                     pucBytes ? uSize : 0u, kuBytes);
        return false;
    }
    ReadVector(pucBytes, 0, rxOut.m_xPosition);
    ReadVector(pucBytes, 12, rxOut.m_xVisualStartPosition);
    ReadVector(pucBytes, 24, rxOut.m_xVelocity);
    ReadFloats(pucBytes, 36, rxOut.m_afOrientation, 4);
    ReadFloats(pucBytes, 52, rxOut.m_afVisualOrientation, 4);
    ReadFloats(pucBytes, 68, &rxOut.m_fDamageMultiplier, 1);
    std::memcpy(&rxOut.m_uBlueprintHash, pucBytes + 72, 4);
    std::memcpy(&rxOut.m_uLauncherItemHash, pucBytes + 76, 4);
    // Any nonzero byte counts as true, while Write only produces 0 or 1.
    rxOut.m_bLaunchNow = pucBytes[80] != 0;
    rxOut.m_bNoClientFuse = pucBytes[88] != 0;
    return true;
}

void ZT_Message_CreateGenericProjectile::Write(unsigned char (&aucOut)[kuBytes]) const
{
    using namespace ZT_Message_CreateGenericProjectile_Local;
    // Bytes 81 to 87 have no member behind them; clearing the whole buffer first gives them a
    // definite value.
    std::memset(aucOut, 0, kuBytes);
    WriteVector(aucOut, 0, m_xPosition);
    WriteVector(aucOut, 12, m_xVisualStartPosition);
    WriteVector(aucOut, 24, m_xVelocity);
    std::memcpy(aucOut + 36, m_afOrientation, 16);
    std::memcpy(aucOut + 52, m_afVisualOrientation, 16);
    std::memcpy(aucOut + 68, &m_fDamageMultiplier, 4);
    std::memcpy(aucOut + 72, &m_uBlueprintHash, 4);
    std::memcpy(aucOut + 76, &m_uLauncherItemHash, 4);
    aucOut[80] = m_bLaunchNow ? 1 : 0;
    aucOut[88] = m_bNoClientFuse ? 1 : 0;
}
