// The projectile instance's processing: on the server a hand throw becomes a
// generic projectile launched from the owner's stance launch point.
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"

namespace ZT_ItemInstance_Projectile_Local
{
namespace
{
void StoreQuat(Tolva_Quat const& xQuat, float (&afOut)[4])
{
    afOut[0] = xQuat.x;
    afOut[1] = xQuat.y;
    afOut[2] = xQuat.z;
    afOut[3] = xQuat.w;
}
} // namespace
} // namespace ZT_ItemInstance_Projectile_Local

bool ZT_ItemInstance_Projectile::DoProcess()
{
    using namespace ZT_ItemInstance_Projectile_Local;
    ZT_ActiveItem* pxItem = GetItem();
    ZT_ActiveType const* pxType = GetActiveType();
    if (!pxItem || !pxType || !pxItem->IsServer() || GetCategory() == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER)
        return true;
    ZT_ServerEntity_PhysicalObject const* pxOwner = ZT_ServerEntity_PhysicalObject::Find(GetOwnerGuid());
    if (!pxOwner)
        return false;
    Tolva_Vector_3 xOffset;
    pxItem->LaunchPositionFromStance(pxType->GetLaunch(), xOffset);
    Tolva_Matrix_3x3 const xOwnerOrientation = pxOwner->GetOrientation();
    Tolva_Vector_3 xVelocity = m_xData.m_xLaunchVelocity;
    if (m_xData.m_ucThrowRelease)
    {
        ZT_ActiveType_Throwable const* pxThrowable = pxType->GetThrowable();
        float const fSpeed = pxThrowable ? pxThrowable->m_fQuickThrowVelocity : 0.0f;
        Tolva_Matrix_3x3 xLaunch;
        m_xData.m_xLaunchOrientation.GetNormalised().ToMatrix(xLaunch);
        xVelocity = fSpeed != 0.0f ? xLaunch * Tolva_Vector_3(xVelocity.x, xVelocity.y, fSpeed) : Tolva_Vector_3(xVelocity.x, xVelocity.y, 0.0f);
    }
    ZT_Message_CreateGenericProjectile xRequest;
    xRequest.m_xPosition = pxOwner->GetPosition() + xOwnerOrientation * xOffset;
    xRequest.m_xVisualStartPosition = m_xData.m_xSpawnPosition;
    xRequest.m_xVelocity = xVelocity;
    StoreQuat(m_xData.m_xLaunchOrientation, xRequest.m_afOrientation);
    StoreQuat(m_xData.m_xSpawnOrientation, xRequest.m_afVisualOrientation);
    xRequest.m_uBlueprintHash = GetMessage().m_uItemHash;
    xRequest.m_bLaunchNow = true;
    return ZT_ServerProjectile_GenericProjectile::Create(xRequest, GetOwnerGuid(), IsPlayerOwned(), true) != nullptr;
}
