// The turret and search-light entities: byte 0 picks what the rest is.
// 0: a server turret's record, 1: a server search light's record (each bare
// and framed in a chunk; what was read is written again and must read back
// the same). 2: a client turret's create data, then the same bytes as its
// answer message (0x8101); arcs read are never above the animated maxima. 3: a client search light's create data, then the
// bytes as a direction sample and as its client update (168). Nothing may
// read past the bytes given.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tolva_Fuzz_TurretSearchLight
{
template <class T>
bool ReadBack(Tolva_Chunk_Stream& rxStream, bool (*pfnSame)(T const&, T const&))
{
    T xFirst(4300u);
    if (!xFirst.ReadFromChunkStream(rxStream))
        return false;
    Tolva_Chunk_Memory_Stream xOut(512u);
    xFirst.WriteToChunkStream(xOut);
    T xAgain(4301u);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xBack) || !pfnSame(xFirst, xAgain))
        std::abort();
    return true;
}

bool SameTurret(ZT_ServerEntity_Turret const& a, ZT_ServerEntity_Turret const& b)
{
    float const afA[2] = {a.GetReleaseDelay(), a.GetReleaseTime()};
    float const afB[2] = {b.GetReleaseDelay(), b.GetReleaseTime()};
    return a.GetOccupierGuid() == b.GetOccupierGuid() && std::memcmp(afA, afB, sizeof afA) == 0;
}
bool SameLight(ZT_ServerEntity_SearchLight const& a, ZT_ServerEntity_SearchLight const& b)
{
    return a.GetOperatorGuid() == b.GetOperatorGuid() && a.GetDesignerGuid() == b.GetDesignerGuid() &&
           a.IsShotOut() == b.IsShotOut();
}
bool ReadTurret(Tolva_Chunk_Stream& rxStream) { return ReadBack<ZT_ServerEntity_Turret>(rxStream, &SameTurret); }
bool ReadLight(Tolva_Chunk_Stream& rxStream) { return ReadBack<ZT_ServerEntity_SearchLight>(rxStream, &SameLight); }

void ClientTurret(uint8_t const* pData, unsigned int uSize)
{
    ZT_ClientEntity_Turret xTurret(4400u);
    std::vector<uint8_t> const aucCopy(pData, pData + uSize);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucCopy.data()), uSize);
    bool const bRead = xTurret.ReadFromClientCreateStream(xIn, 0.0f);
    // Read arcs are held to what the animations show.
    if (bRead && (xTurret.GetHorizontalFieldOfFire() > ZT_ClientEntity_Turret::kfMaxAnimatedTurretAngleHorizontal ||
                  xTurret.GetVerticalFieldOfFire() > ZT_ClientEntity_Turret::kfMaxAnimatedTurretAngleVertical))
        std::abort();
    Tolva_FuzzSupport::DeliverCopy(xTurret, ZT_ServerEntity_Turret::kusMsgAnswer, pData, uSize);
}

void ClientLight(uint8_t const* pData, unsigned int uSize)
{
    ZT_ClientEntity_SearchLight xLight(4500u);
    std::vector<uint8_t> const aucCopy(pData, pData + uSize);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucCopy.data()), uSize);
    xLight.ReadFromClientCreateStream(xIn, 0.0f);
    float afDirection[4] = {};
    std::memcpy(afDirection, pData, uSize < sizeof afDirection ? uSize : sizeof afDirection);
    xLight.SetPointAtDirection(Tolva_Vector_3(afDirection[0], afDirection[1], afDirection[2]), afDirection[3]);
    Tolva_FuzzSupport::DeliverCopy(xLight, 168, pData, uSize);
    Tolva_FuzzSupport::DeliverCopy(xLight, ZT_ClientEntity_SearchLight::kusMsgShotOut, pData, uSize);
    xLight.Update();
    float const fYaw = xLight.GetYawParametric();
    if (!(fYaw >= 0.0f && fYaw <= 1.0f))
        std::abort();
}
} // namespace Tolva_Fuzz_TurretSearchLight

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_TurretSearchLight;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    Tolva_FuzzSupport::StartClientNetwork();
    unsigned int const uRest = static_cast<unsigned int>(uSize - 1);
    switch (pData[0])
    {
    case 0: Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uRest, &ReadTurret); break;
    case 1: Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uRest, &ReadLight); break;
    case 2: ClientTurret(pData + 1, uRest); break;
    case 3: ClientLight(pData + 1, uRest); break;
    default: break;
    }
    return 0;
}
