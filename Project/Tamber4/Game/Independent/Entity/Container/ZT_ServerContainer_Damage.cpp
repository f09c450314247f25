// The server game container's push and result record of a hit.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Damage.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"

#include <algorithm>

namespace ZT_ServerContainer_Damage
{
Tolva_Vector_3 HitImpulse(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    return rxRequest.m_xDirection.GetNormalised() * rxRequest.m_fImpulse;
}

void FillResult(ZT_EntityDamage_RequestVictim const& rxRequest, int iUniqueId, ZT_EntityDamage_ApplyToEntity& rxResult)
{
    // The health told to the clients is this fixed figure; nothing is read back from the
    // container, so the receiver cannot tell from it how damaged the part is.
    constexpr float kfHealthReported = 100.0f;
    ZT_EntityDamage_ApplyToEntity& r = rxResult;
    r.m_uDamageTypeHash = rxRequest.m_uDamageTypeHash;
    r.m_uItemHash = rxRequest.m_uItemHash;
    r.m_uSourceGuid = rxRequest.m_uSourceGuid;
    r.m_bPlayerOwned = rxRequest.m_bPlayerOwned;
    r.m_uInstigatorGuid = rxRequest.m_uInstigatorGuid;
    r.m_uAttackID = rxRequest.m_uAttackID;
    r.m_fDamage = rxRequest.m_fDamage;
    r.m_xPosition = rxRequest.m_xPosition;
    r.m_xDirection = rxRequest.m_xDirection;
    r.m_xNormal = rxRequest.m_xNormal;
    r.m_uEffectHash = rxRequest.m_uEffectHash;
    r.m_uVictimGuid = rxRequest.m_uVictimGuid;
    r.m_fHealthAfter = kfHealthReported;
    r.m_fDamageDealt = rxRequest.m_fDamage;
    r.m_uSurfaceTypeHash = rxRequest.m_uSurfaceTypeHash;
    r.m_fImpulse = rxRequest.m_fImpulse;
    r.m_iHitElement = rxRequest.m_iHitElement;
    // A negative damage element means none was given. With hit element 7, a damage element of -1
    // is sent as 7, while 0 is a real element and stays 0.
    r.m_iDamageElement = rxRequest.m_iDamageElement < 0 ? rxRequest.m_iHitElement : rxRequest.m_iDamageElement;
    r.m_uSkinElementFlags1 = 0;
    r.m_uSkinElementFlags2 = 0;
    r.m_iAttachment = iUniqueId;
    r.m_fScoringDistance = -1.0f;
    r.TakeCarriedFlags(0);
    r.SetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagSilent, rxRequest.m_bSilent);
    r.SetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagSoundMasked, rxRequest.m_bSoundMasked);
    r.SetFlag(ZT_EntityDamage_ApplyToEntity::kusFlagScoped, rxRequest.m_bScoped);
    r.SetAttackType(rxRequest.m_ucAttackType);
    r.SetShotLocation(rxRequest.m_cShotLocation);
}

PushTuning PushTuning::FromDesign(float fMinScale, float fMaxScale, float fConeDegrees, float fLever)
{
    constexpr float kfTwoPi = 6.28318531f;
    PushTuning x;
    x.fMinScale = fMinScale;
    x.fMaxScale = fMaxScale;
    // The angle is held to a full turn: 90 degrees becomes about 1.571 radians, 400 degrees stops
    // at 2 pi, and a negative angle becomes 0, which turns the scatter off in the push functor.
    x.fConeRadians = std::clamp(fConeDegrees * (kfTwoPi / 360.0f), 0.0f, kfTwoPi);
    x.fLever = std::clamp(fLever, 0.0f, 1.0f);
    return x;
}

float PushTuning::Scale(float fRandom) const
{
    float const fHigh = std::max(fMaxScale, 0.0f);
    // Capping low by high keeps the range from running backwards. Scales 0.5 and 1.5 with fRandom
    // 0.25 give 0.75; scales 2 and 1 give 1 whatever the random number.
    float const fLow = std::min(std::max(fMinScale, 0.0f), fHigh);
    return fLow + fRandom * (fHigh - fLow);
}

Tolva_Vector_3 PushTuning::Point(Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xHit, bool bHasShape, float fRadius) const
{
    Tolva_Vector_3 const xOffset = xHit - xCentre;
    float fFraction = fLever;
    float const fDistance = xOffset.Magnitude();
    // The zero check keeps the division valid when the hit lies on the centre. With lever 0.25, a
    // hit 2 units away and radius 0.3, the fraction drops to 0.15, so the point lies 0.3 from the
    // centre.
    if (bHasShape && fDistance != 0.0f)
        fFraction = std::min(fFraction, fRadius / fDistance);
    return xCentre + xOffset * fFraction;
}

bool TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bSendToClients, ZT_ServerContainer_GameState& rxState,
                ZT_ServerContainer_DamageOwner& rxOwner)
{
    using State = ZT_ServerContainer_GameState;
    namespace Range = ZT_ContainerRange;
    unsigned int const uRangeType = rxOwner.GetRangeType();
    unsigned int const uCategory = uRangeType == Range::kuNoRange ? 0 : rxOwner.GetItemRangeCategory(rxRequest.m_uItemHash);
    // The filter is given the ticket stored by earlier hits, so it has to run before SetLastDamage
    // below takes this request's attack id.
    Range::ShotVerdict const eVerdict =
        Range::FilterShot(uRangeType, uCategory, rxState.fRangeTimer, rxRequest.m_uAttackID, rxState.uLastShotTicket);
    // The flag still describes an earlier hit here: a late shot is reported when that hit changed
    // a part.
    if (eVerdict == Range::ShotVerdict::Expired && (rxState.uFlags & State::kuFlagPartStateChanged))
        rxOwner.RecordExpiredTargetShot(rxRequest);
    if (eVerdict != Range::ShotVerdict::Accepted || rxRequest.m_iAttachment == -1)
        return false;
    // Stored before the part damage is applied, so whatever asks for the last attacker while a
    // part breaks is told of this hit.
    rxState.SetLastDamage(rxRequest.m_uSourceGuid, rxRequest.m_uInstigatorGuid, rxRequest.m_uAttackID, rxRequest.m_uDamageTypeHash, 0);
    Tolva_Vector_3 const xImpulse = HitImpulse(rxRequest);
    bool const bChanged = rxOwner.ApplyPartDamage(rxRequest);
    if (bChanged || rxState.bForcedStatistics)
    {
        // A forced container gets here without a change, and then the flag is cleared, so its
        // statistics do not end the range timer below.
        rxState.uFlags = bChanged ? (rxState.uFlags | State::kuFlagPartStateChanged) : (rxState.uFlags & ~State::kuFlagPartStateChanged);
        // A target scores once.
        if (rxOwner.RecordPartStats(rxRequest, rxState) && (rxState.uFlags & State::kuFlagPartStateChanged))
            rxState.fRangeTimer = 0.0f;
        // Cleared after RecordPartStats, because the entity's RecordStats passes this mark on with
        // the record. Clearing it earlier would report a forced record as an ordinary one.
        rxState.bForcedStatistics = false;
    }
    else if (xImpulse.MagnitudeSqd() > 0.0f)
    {
        if (uRangeType != Range::kuNoRange)
            rxOwner.RecordImpulseHit(rxRequest);
        rxState.uFlags &= ~State::kuFlagPartStateChanged;
        // Pushes a part that did not change. A changed part has had its push from the functor run
        // inside ApplyPartDamage, so pushing it here too would count the hit twice.
        rxOwner.ApplyImpulse(rxRequest.m_iAttachment, xImpulse, rxRequest.m_xPosition);
    }
    // Sent for a hit that got past the filter and the part id, whether or not it changed or pushed
    // anything.
    if (bSendToClients)
    {
        ZT_EntityDamage_ApplyToEntity xResult;
        FillResult(rxRequest, rxRequest.m_iAttachment, xResult);
        rxOwner.SendResult(xResult);
    }
    return true;
}
} // namespace ZT_ServerContainer_Damage
