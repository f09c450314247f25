// Projectile create requests as an actor receives them: the bytes are the
// payload. Whatever the bytes, a request is refused or read, and a request
// read is written and read back to the same bytes of every field.
// Seeds: Tolva_FuzzSeeds.cpp (ProjectileCreateRequests).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using Request = ZT_Message_CreateGenericProjectile;
    Request xRequest;
    unsigned int const uSize32 = uSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(uSize);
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
