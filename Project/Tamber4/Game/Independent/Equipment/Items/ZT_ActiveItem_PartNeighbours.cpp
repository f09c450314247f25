/*
 * Answers the item parts' questions about the world through one replaceable object, which callers
 * reach through Get(). The built-in answers come from the owner's client actor, the game settings,
 * two kinds of ray test and the server trap. The installed pointer is one static shared by all
 * callers and is not owned here, so an installed object must outlive its use.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_PartNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

namespace ZT_ActiveItem_PartNeighbours_Local
{
ZT_ActiveItem_PartNeighbours const s_xDefault;
ZT_ActiveItem_PartNeighbours const* s_pxInstalled = &s_xDefault;
constexpr unsigned int kuWireRayFlags = 0x8000u;
} // namespace ZT_ActiveItem_PartNeighbours_Local

void ZT_ActiveItem_PartNeighbours::Install(ZT_ActiveItem_PartNeighbours const* pxNeighbours)
{
    using namespace ZT_ActiveItem_PartNeighbours_Local;
    s_pxInstalled = pxNeighbours ? pxNeighbours : &s_xDefault;
}

ZT_ActiveItem_PartNeighbours const& ZT_ActiveItem_PartNeighbours::Get() { return *ZT_ActiveItem_PartNeighbours_Local::s_pxInstalled; }

bool ZT_ActiveItem_PartNeighbours::OwnerHealth(unsigned int uOwnerGuid, ZT_ActiveItem_OwnerHealth& rxOut) const
{
    // The cast turns away a guid that names some other physical object, and a null lookup stays
    // null through it; either way rxOut is left untouched.
    auto const* const pxActor = dynamic_cast<ZT_ClientEntity_Actor const*>(ZT_ClientEntity_PhysicalObject::Find(uOwnerGuid));
    if (!pxActor)
        return false;
    rxOut.m_bPlayer = pxActor->IsPlayer();
    rxOut.m_bLocalPlayer = pxActor->IsLocalPlayer();
    rxOut.m_fHealth = pxActor->GetHealth();
    rxOut.m_fMaximumHealth = pxActor->GetMaximumHealth();
    return true;
}

bool ZT_ActiveItem_PartNeighbours::IsSinglePlayer() const { return ZT_Settings::s_bIsSinglePlayer; }

bool ZT_ActiveItem_PartNeighbours::ProbeEnvAndContainers(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                                         unsigned int uIgnoreGuid, float& rfDistance, Tolva_Vector_3& rxNormal) const
{
    Tolva_LOS_InputData xRay;
    xRay.Initialise(xFrom, xDirection, uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    // A hit at exactly fLength counts as a miss, and the negated comparison also rejects a NaN
    // distance. On a miss rfDistance and rxNormal keep the caller's values.
    if (!ZT_LOS::TestAgainstEnvAndContainers(&xRay, &xHit) || !(xHit.fHitDistance < fLength))
        return false;
    rfDistance = xHit.fHitDistance;
    rxNormal = xHit.normal;
    return true;
}

bool ZT_ActiveItem_PartNeighbours::RayHitsAnything(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                                   unsigned int uIgnoreGuid) const
{
    Tolva_LOS_InputData xRay;
    xRay.Initialise(xFrom, xDirection, uIgnoreGuid, fLength);
    xRay.uFlags = ZT_ActiveItem_PartNeighbours_Local::kuWireRayFlags;
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xRay, &xHit);
    // The verdict rests on the distance alone, so it depends on Reset having been given the same
    // fLength before the test.
    return xHit.fHitDistance < fLength;
}

void ZT_ActiveItem_PartNeighbours::SetTrapNotChained(unsigned int uTrap) const
{
    if (ZT_ServerEntity_Trap* const pxTrap = ZT_ServerEntity_Trap::Find(uTrap))
        pxTrap->SetIsChainedTrap(false);
}
