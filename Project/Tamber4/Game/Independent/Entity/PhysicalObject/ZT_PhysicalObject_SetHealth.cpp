#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
// The designer's set-health message (0x8024) applied to a game physical
// object: the change of health goes through the damage intake as a victim
// request, so the intake's rules (invulnerability, death, events) hold.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_PhysicalObject_SetHealth_Local
{
namespace
{
constexpr unsigned short kusActorClassID = 0x8001;
constexpr int kiActorHitElement = 7;

enum SetHealthMode : int
{
    kiModeSet = 0,
    kiModeFactorOfMaximum = 1,
    kiModeAdd = 2,
};
} // namespace
} // namespace ZT_PhysicalObject_SetHealth_Local

float ZT_Message_PhysicalObject_SetHealth::CalculateNewHealth(ZT_ServerEntity_PhysicalObject const& rxObject, float& rfCurrent) const
{
    using namespace ZT_PhysicalObject_SetHealth_Local;
    rfCurrent = rxObject.GetHealth();
    switch (m_iMode)
    {
    case kiModeSet:
        return m_fValue;
    case kiModeFactorOfMaximum:
        return m_fValue * rxObject.GetMaxHealth();
    case kiModeAdd:
        return rfCurrent + m_fValue;
    default:
        return rfCurrent;
    }
}

void ZT_Message_PhysicalObject_SetHealth::ApplyToEntity(ZT_ServerEntity_PhysicalObject& rxObject, float fDelay) const
{
    using namespace ZT_PhysicalObject_SetHealth_Local;
    bool const bActor = rxObject.GetClassID() == kusActorClassID;
    if (bActor && rxObject.IsPlayer() && m_bNotForPlayers)
        return;
    float fCurrent = 0.0f;
    float const fNew = CalculateNewHealth(rxObject, fCurrent);
    float const fDamage = fCurrent - fNew;
    // A value from damaged level data must not reach the intake: NaN damage
    // would pass every comparison and leave the health NaN.
    if (!__builtin_isfinite(fDamage) || !__builtin_isfinite(fDelay))
    {
        Tolva_CommandConsole::Printf("Game physical object %u: set health with a non-finite value refused\n", rxObject.GetGuid());
        return;
    }
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xRequest.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    xRequest.m_uDamageTypeHash = m_uDamageTypeHash;
    xRequest.m_uSourceGuid = m_uSourceGuid;
    xRequest.m_fDamage = fDamage;
    xRequest.m_uVictimGuid = rxObject.GetGuid();
    xRequest.m_xPosition = rxObject.GetCentreOfMass();
    xRequest.m_iHitElement = bActor ? kiActorHitElement : -1;
    if (fDelay > 0.0f)
        ZT_PhysicalObject_Neighbours::Get().SendVictimRequest(xRequest, m_uSourceGuid, rxObject.GetGuid(), fDelay);
    else
        rxObject.TakeDamageExtended(xRequest, false, true);
}
