/*
 * Builds collision boxes from blueprints and caches them in one static tree keyed by hash.
 * GetDataByHash is the way in: it searches the tree, and on a miss adds a node and has
 * InitialiseFromBlueprint fill it. Initialise takes the same path for the children of the base
 * blueprint, so later lookups of those find them ready.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

namespace ZT_Collision_Descriptor_Local
{
namespace
{
constexpr unsigned int kuXMin = 0x47E96FB3u;  // CollisionBoxXMin
constexpr unsigned int kuXMax = 0x47E96EC5u;
constexpr unsigned int kuYMin = 0x47E9E412u;
constexpr unsigned int kuYMax = 0x47E9E324u;
constexpr unsigned int kuZMin = 0x47EA5871u;
constexpr unsigned int kuZMax = 0x47EA5783u;
constexpr unsigned int kuKind = 0xED23327Cu;
constexpr float kfDefaultMin = -0.1f;
constexpr float kfDefaultMax = 0.1f;
} // namespace
} // namespace ZT_Collision_Descriptor_Local

using namespace ZT_Collision_Descriptor_Local;

Tolva_TemplateHashTree<ZT_Collision_Descriptor> ZT_Collision_Descriptor::s_xHashTree;

ZT_Collision_Descriptor* ZT_Collision_Descriptor::GetDataByHash(unsigned int uHash)
{
    if (ZT_Collision_Descriptor* pxFound = s_xHashTree.Find(uHash))
        return pxFound;
    // The node stays even when the hash has no blueprint, so later requests return the same
    // default descriptor without another blueprint lookup.
    ZT_Collision_Descriptor* pxNew = s_xHashTree.AddNode(uHash);
    if (pxNew)
        pxNew->InitialiseFromBlueprint(uHash);
    return pxNew;
}

void ZT_Collision_Descriptor::InitialiseFromBlueprint(unsigned int uHash)
{
    Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, uHash);
    // With no blueprint each extent takes its default, which gives a box 0.2 wide on each axis.
    auto read = [pxBlueprint](unsigned int uParam, float fDefault) {
        return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uParam, fDefault) : fDefault;
    };
    m_xBox.ChangeBB(Tolva_Bounding_Box(read(kuXMin, kfDefaultMin), read(kuXMax, kfDefaultMax),
                                       read(kuYMin, kfDefaultMin), read(kuYMax, kfDefaultMax),
                                       read(kuZMin, kfDefaultMin), read(kuZMax, kfDefaultMax)));
    m_uType = 0;
    if (pxBlueprint)
    {
        // A kind of 5 is kept, while 6 fails the test and leaves the 0 set above.
        const unsigned int uKind = pxBlueprint->GetParameterAsUInt(kuKind, 0);
        if (uKind <= kuMaxKind)
            m_uType = uKind;
    }
}

void ZT_Collision_Descriptor::Initialise()
{
    const unsigned int uCount = Tolva_Blueprint_System::GetNumBlueprintsInType(kuBlueprintType);
    // An index that yields no child is skipped.
    for (unsigned int u = 0; u < uCount; ++u)
        if (Tolva_Blueprint const* pxChild =
                Tolva_Blueprint_System::GetChildBlueprint(kuBlueprintType, kuBaseBlueprint, false, u))
            GetDataByHash(pxChild->GetHashID());
}

void ZT_Collision_Descriptor::Shutdown()
{
    s_xHashTree.FreeAll();
}
