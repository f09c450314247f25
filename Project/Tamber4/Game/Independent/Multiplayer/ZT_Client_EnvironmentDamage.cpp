// ZT_Client's environment damage: the impact's effect and camera shake, and
// ZT_Client_Neighbours' default answers for them.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <cmath>

namespace ZT_Client_EnvironmentDamage_Local
{
namespace
{
// Shows an environment impact on this client: a collision effect at the hit point and, if the
// damage names one, a camera shake. HandleEnvironmentDamage decodes the message, refuses an
// unreadable payload or a non-finite position or normal, drops the local player's own
// bullet-camera shots, then hands the record to ApplyDamage. That method decides separately on the
// effect, which view culling can suppress, and on the shake, which an active bullet camera
// suppresses. Questions about player, camera and damage type go through the installed
// ZT_Client_Neighbours.
void EnvironmentVectorToArray(Tolva_Vector_3 const& rxVector, float (&afOut)[3])
{
    afOut[0] = rxVector.x;
    afOut[1] = rxVector.y;
    afOut[2] = rxVector.z;
}
} // namespace
} // namespace ZT_Client_EnvironmentDamage_Local

// Returns true on every path, refusals included, because the message id was recognised and
// HandleGameMessage must not report it as unknown.
bool ZT_Client::HandleEnvironmentDamage(Tolva_Message const& rxMessage)
{
    ZT_EntityDamage_ApplyToEnvironment xDamage;
    if (!rxMessage.pData || !ZT_Message_EntityDamage_ApplyToEnvironment::Receive(xDamage, rxMessage.pData, rxMessage.uDataSize))
    {
        Tolva_CommandConsole::Printf("ZT_Client: environment damage 0x%04X of %u bytes refused: cut or damaged\n", rxMessage.usMsgID,
                                     rxMessage.pData ? rxMessage.uDataSize : 0u);
        return true;
    }
    Tolva_Vector_3 const& rxAt = xDamage.m_xPosition;
    Tolva_Vector_3 const& rxNormal = xDamage.m_xNormal;
    // One NaN or infinity in the position would spoil the distance and view tests in ApplyDamage,
    // which makes no such check itself, so a direct caller must pass finite values.
    if (!std::isfinite(rxAt.x) || !std::isfinite(rxAt.y) || !std::isfinite(rxAt.z) || !std::isfinite(rxNormal.x) ||
        !std::isfinite(rxNormal.y) || !std::isfinite(rxNormal.z))
    {
        Tolva_CommandConsole::Printf("ZT_Client: environment damage 0x%04X refused: position or normal not finite\n", rxMessage.usMsgID);
        return true;
    }
    ZT_Client_Neighbours& rxN = ZT_Client_Neighbours::Get();
    // The bullet camera shows its own shot; only a blast of it is shown here.
    if (rxN.IsLocalPlayer(rxMessage.uEntityGuid) && rxN.IsLocalBulletCameraActive() &&
        !rxN.IsDamageTypeExplosive(xDamage.m_uDamageTypeHash))
        return true;
    return ApplyDamage(xDamage);
}

bool ZT_Client::ApplyDamage(ZT_EntityDamage_ApplyToEnvironment const& rxDamage)
{
    using namespace ZT_Client_EnvironmentDamage_Local;
    ZT_Client_Neighbours& rxN = ZT_Client_Neighbours::Get();
    float afPosition[3];
    EnvironmentVectorToArray(rxDamage.m_xPosition, afPosition);
    float fDistanceSq = 0.0f;
    // Culling needs all four conditions, and their order matters: IsInCameraView writes
    // fDistanceSq, which the last test reads. Without an item hash the effect is kept, as it is
    // for an out-of-view hit at exactly the cull distance.
    bool const bCulled = rxDamage.m_uItemHash && rxN.IsItemCulledByView(rxDamage.m_uItemHash) &&
                         !rxN.IsInCameraView(afPosition, fDistanceSq) && fDistanceSq > kfCullDistanceSq;
    if (!bCulled)
    {
        ZT_Client_Neighbours::CollisionEffect xEffect{};
        EnvironmentVectorToArray(rxDamage.m_xPosition, xEffect.afPosition);
        Tolva_Vector_3 const& rxDirection = rxDamage.m_xDirection;
        // Scales the direction to unit length: (3, 0, 4) has length 5 and scale 0.2, giving (0.6,
        // 0, 0.8).
        float const fLength = std::sqrt(rxDirection.x * rxDirection.x + rxDirection.y * rxDirection.y + rxDirection.z * rxDirection.z);
        // A zero (or unmeasurable) direction stays zero.
        float const fScale = fLength > 0.0f && std::isfinite(fLength) ? 1.0f / fLength : 0.0f;
        xEffect.afDirection[0] = rxDirection.x * fScale;
        xEffect.afDirection[1] = rxDirection.y * fScale;
        xEffect.afDirection[2] = rxDirection.z * fScale;
        EnvironmentVectorToArray(rxDamage.m_xNormal, xEffect.afNormal);
        xEffect.uSurfaceHash = rxDamage.m_uMaterialHash;
        xEffect.uEffectHash = rxDamage.m_uEffectHash;
        xEffect.uAttackerGuid = rxDamage.m_uInstigatorGuid == 999 ? rxDamage.m_uSourceGuid : rxDamage.m_uInstigatorGuid;
        xEffect.iEntity = -1;
        rxN.RegisterCollisionEffect(xEffect);
    }
    // Stands outside the culling branch, so a hit whose effect was culled can still shake the
    // camera.
    if (rxDamage.m_uCameraShakeHash && !rxN.IsLocalBulletCameraActive())
        rxN.StartCameraShake(rxDamage.m_uCameraShakeHash, afPosition);
    return true;
}

bool ZT_Client_Neighbours::IsLocalPlayer(unsigned int uGuid) const { return ZT_Game_Core::IsLocalPlayer(uGuid); }
bool ZT_Client_Neighbours::IsLocalBulletCameraActive() const { return ZT_Game_Core::IsBulletCamActive(); }
bool ZT_Client_Neighbours::IsDamageTypeExplosive(unsigned int uDamageTypeHash) const
{
    return ZT_EntityDamage_RequestVictim::GetDamageTypeSwitch(uDamageTypeHash, ZT_EntityDamage_RequestVictim::kuParamIsExplosive);
}
// Tests the point alone against the view's four sides, with no far limit. rfDistanceSq is written
// before the result is known, so callers may use it after false, as ApplyDamage does.
bool ZT_Client_Neighbours::IsInCameraView(float const (&afPosition)[3], float& rfDistanceSq) const
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xOffset = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]) - rxCamera.m_xPosition;
    rfDistanceSq = xOffset.x * xOffset.x + xOffset.y * xOffset.y + xOffset.z * xOffset.z;
    // In the camera's frame z is the depth ahead of it.
    Tolva_Vector_3 const xLocal = rxCamera.m_xOrientation.TransformByTranspose(xOffset);
    // At depth 10 with a half-angle tangent of 0.5, offsets up to 5 to either side pass. Requiring
    // z above 0 also rejects the camera's own position, where 0 <= 0 would otherwise pass.
    return xLocal.z > 0.0f && std::fabs(xLocal.x) <= xLocal.z * rxCamera.m_fTanHalfHorizontalFOV &&
           std::fabs(xLocal.y) <= xLocal.z * rxCamera.m_fTanHalfVerticalFOV;
}
void ZT_Client_Neighbours::StartCameraShake(unsigned int uShakeHash, float const (&afPosition)[3])
{
    Tolva_Shake_System::StartShake(uShakeHash, Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]));
}
