// Where game systems hand their contacts to the collision effects.
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CollisionFX_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace
{
constexpr unsigned short kusCFXCallersApplyToEntityA = 0x80AE;
constexpr unsigned short kusCFXCallersApplyToEntityB = 0x80AF;
} // namespace

void ZT_AnimationEvent_Neighbours::RegisterAnimationEventCollision(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                                   Tolva_Vector_3 const& rxNormal, unsigned int uEffect,
                                                                   unsigned int uMaterial, bool bAlternativeSound, unsigned int uGuid)
{
    ZT_CollisionFX_System::RegisterAnimationEventCollision(rxPosition, rxDirection, rxNormal, uEffect, uMaterial, bAlternativeSound,
                                                           uGuid);
}

void ZT_ClientContainer_Neighbours::OnPresentationMessage(unsigned int uContainer, Tolva_Message const& rxMessage)
{
    if (rxMessage.usMsgID != kusCFXCallersApplyToEntityA && rxMessage.usMsgID != kusCFXCallersApplyToEntityB)
        return;
    ZT_EntityDamage_ApplyToEntity xHit;
    if (!ZT_Message_EntityDamage_ApplyToEntity::Receive(xHit, rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u))
    {
        Tolva_CommandConsole::Printf("Container %u: a damage record of %u bytes is cut short or damaged; no hit effect", uContainer,
                                     rxMessage.uDataSize);
        return;
    }
    ZT_CollisionFX_System::RegisterEntityEffectFromLOSTest(xHit.m_xPosition, xHit.m_xDirection, xHit.m_xNormal, xHit.m_uEffectHash,
                                                           xHit.m_uSourceGuid, uContainer, xHit.m_uSurfaceTypeHash, xHit.m_iAttachment);
}
