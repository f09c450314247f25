// Seeds of the bullet_intersections harness (part of tolva_fuzz_seeds): an
// empty list, a body pair with a helmet pair in front, a list cut inside
// its second record and counts of 513 and 65535 over a few bytes.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceIntersection.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_BulletIntersections_Local
{
namespace
{
constexpr char kszHarness[] = "bullet_intersections";

// Packs the list as it stands at the time of the call, so one list can give several seeds as it
// grows.
Bytes Packed(ZT_Ballistics_IntersectionList const& rxList)
{
    Tolva_BitPacker xPacker(1024);
    rxList.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    return Bytes(pucData, pucData + uBytes);
}

// Derives the dependent fields from the two flags, so that a point agrees with itself. An exit has
// its normal along +z, an entry along -z; an attachment gets its own surface hash and index 0, a
// body point gets -1. The position follows the distance: 4.90 gives z 14.90.
ZT_Ballistics_SurfaceIntersection Point(float fDistance, bool bExit, bool bAttachment, int iBone)
{
    ZT_Ballistics_SurfaceIntersection x;
    x.m_fDistance = fDistance;
    x.m_xPosition = Tolva_Vector_3(2.0f, 1.6f, 10.0f + fDistance);
    x.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, bExit ? 1.0f : -1.0f);
    x.m_uSurfaceTypeHash = bAttachment ? 0x062FAB07u : 0x002E39A2u;
    x.m_bExit = bExit;
    x.m_bAttachment = bAttachment;
    x.m_iBoneIndex = iBone;
    x.m_iAttachmentIndex = bAttachment ? 0 : -1;
    return x;
}
} // namespace
} // namespace Tolva_FuzzSeeds_BulletIntersections_Local

void BulletIntersections()
{
    using namespace Tolva_FuzzSeeds_BulletIntersections_Local;
    ZT_Ballistics_IntersectionList xList;
    // Has to come before the first AddIntersection, because the same list is filled next.
    Put(kszHarness, "seed_empty", Packed(xList));
    // Two entry and exit pairs in order of distance: the helmet from 4.90 to 4.95, then the head
    // from 5.00 to 5.20, all on bone 7.
    xList.AddIntersection(Point(4.90f, false, true, 7));
    xList.AddIntersection(Point(4.95f, true, true, 7));
    xList.AddIntersection(Point(5.00f, false, false, 7));
    xList.AddIntersection(Point(5.20f, true, false, 7));
    Bytes const xWhole = Packed(xList);
    Put(kszHarness, "seed_helmet_and_head", xWhole);
    // A third of the length falls inside the second of four records. With more or fewer points the
    // fraction has to be chosen again.
    Put(kszHarness, "seed_cut", Bytes(xWhole.begin(), xWhole.begin() + xWhole.size() / 3));
    // The count comes first with its high byte leading: 0x02, 0x01 is 2 * 256 + 1 = 513. Only four
    // bytes follow, far too few for that many records.
    Put(kszHarness, "seed_count_513", Bytes{0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    // The largest count sixteen bits can hold, with two bytes behind it.
    Put(kszHarness, "seed_count_65535", Bytes{0xFF, 0xFF, 0x00, 0x00});
}
} // namespace Tolva_FuzzSeeds
