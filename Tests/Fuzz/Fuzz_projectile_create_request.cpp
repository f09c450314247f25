// Projectile create requests and throws as an actor receives them: the
// bytes are the payload. Whatever the bytes, a request is refused or read,
// and a request read is written and read back to the same bytes of every
// field; a throw is refused when short, and a throw read launches with
// finite numbers, a unit orientation and a multiplier within 0..1.
// Seeds: Tolva_FuzzSeeds_Projectiles.cpp (ProjectileCreateRequests).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"

#include <cmath>

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using Request = ZT_Message_CreateGenericProjectile;
    Request xRequest;
    unsigned int const uSize32 = uSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(uSize);
    ZT_ServerProjectile_Launch::Arguments xThrow;
    if (ZT_ServerProjectile_Launch::FromThrow(pData, uSize32, xThrow))
    {
        Tolva_Vector_3 const xForward = xThrow.xOrientation.GetColumn(2);
        bool const bSound = uSize >= ZT_ServerProjectile_Launch::kuThrowBytes && Tolva_IsFinite(xThrow.xPosition) &&
                            Tolva_IsFinite(xThrow.xVelocity) && std::fabs(xForward.Magnitude() - 1.0f) < 1e-3f &&
                            xThrow.fDamageMultiplier >= 0.0f && xThrow.fDamageMultiplier <= 1.0f && std::isfinite(xThrow.fClientFuse);
        if (!bSound)
            std::abort();
    }
    bool const bRead = Request::Read(pData, uSize32, xRequest);
    if (bRead != (uSize >= Request::kuBytes))
        std::abort();
    if (!bRead)
        return 0;
    unsigned char aucOut[Request::kuBytes];
    xRequest.Write(aucOut);
    // Every read field comes back bit for bit; only the unread word and the
    // flag bytes' other values differ.
    if (std::memcmp(aucOut, pData, 80) != 0 || (aucOut[80] != 0) != (pData[80] != 0) ||
        (aucOut[88] != 0) != (pData[88] != 0))
        std::abort();
    return 0;
}
