// ZT_ItemPercept: the thin surfaces a shown shot crosses.
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

namespace ZT_ItemPercept_ImpactsLocal
{
// Impacts go to the client handlers.
constexpr unsigned int kuDestinationClients = 1;
} // namespace ZT_ItemPercept_ImpactsLocal

// Finds the nearest surface along a ray. The three outputs are written on a hit and keep their old
// values on a miss.
bool ZT_ItemPercept_Neighbours::CastEnvironment(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                                float fLength, float& rfDistance, Tolva_Vector_3& rxNormal,
                                                unsigned int& ruMaterial) const
{
    Tolva_LOS_InputData xIn;
    xIn.Initialise(rxFrom, rxDirection, 0, fLength);
    // Both settings make faces seen from behind count, so a ray that starts inside a wall can
    // report the side where it leaves.
    xIn.uFlags |= Tolva_LOS_InputData::kuFlagBackFaceProbe;
    xIn.ucOptions |= Tolva_LOS_InputData::kucOptionBothFaces;
    Tolva_LOS_OutputData xOut;
    xOut.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xIn, &xOut);
    // The output was reset with the ray's length, so a hit must be nearer than that. Contact
    // exactly at the end counts as a miss.
    if (!(xOut.fHitDistance < fLength))
        return false;
    rfDistance = xOut.fHitDistance;
    rxNormal = xOut.normal;
    ruMaterial = xOut.uSurfaceID;
    return true;
}

void ZT_ItemPercept_Neighbours::SendEnvironmentDamage(ZT_EntityDamage_ApplyToEnvironment const& rxRecord,
                                                      unsigned int uGuid, float fDelay, unsigned int uPathIndex)
{
    ZT_Message_EntityDamage_ApplyToEnvironment::Send(rxRecord, uGuid, ZT_ItemPercept_ImpactsLocal::kuDestinationClients,
                                                     fDelay, uPathIndex);
}

void ZT_ItemPercept_Neighbours::ApplyEnvironmentDamage(ZT_EntityDamage_ApplyToEnvironment const& rxRecord)
{
    ZT_Client::ApplyDamage(rxRecord);
}

// Walks the path node by node and casts repeatedly along each stretch, so that every surface found
// gives one damage record at the place and time the bullet crosses it.
void ZT_ItemPercept::DisplayNonBallisticEnvironmentPenetration(unsigned int uTicket, ZT_Ballistics_PathNode const* pxNodes,
                                                               unsigned int uCount, ZT_AmmoType const& rxAmmo)
{
    ZT_ItemPercept_Neighbours& rxN = ZT_ItemPercept_Neighbours::Get();
    if (!pxNodes)
        return;
    bool const bPlayer = m_rxItem.IsPlayerOwned();
    // Counts hits over the whole path and not per stretch, so kuMaxSentImpacts limits the messages
    // of one call.
    unsigned int uHits = 0;
    // Written as u + 1 < uCount so that a count of 0 or 1 gives no stretch. Subtracting 1 from an
    // unsigned 0 would wrap.
    for (unsigned int u = 0; u + 1 < uCount; ++u)
    {
        ZT_Ballistics_PathNode const& rxFrom = pxNodes[u];
        ZT_Ballistics_PathNode const& rxTo = pxNodes[u + 1];
        float const fSegment = (rxTo.m_xPosition - rxFrom.m_xPosition).Magnitude();
        // Skipping very short stretches also keeps coincident nodes away from the divisions by
        // fSegment below.
        if (!(fSegment > kfImpactStep))
            continue;
        // The node's own direction is preferred. A zero one cannot be normalised, so the straight
        // line to the next node stands in.
        Tolva_Vector_3 const xDirection = rxFrom.m_xDirection.MagnitudeSqd() > 0.0f
                                              ? rxFrom.m_xDirection.GetNormalised()
                                              : (rxTo.m_xPosition - rxFrom.m_xPosition) * (1.0f / fSegment);
        Tolva_Vector_3 xAt = rxFrom.m_xPosition;
        float fLeft = fSegment;
        float fDistance = 0.0f;
        Tolva_Vector_3 xNormal;
        unsigned int uMaterial = 0;
        while (fLeft > kfImpactStep && rxN.CastEnvironment(xAt, xDirection, fLeft, fDistance, xNormal, uMaterial))
        {
            ZT_EntityDamage_ApplyToEnvironment xRecord;
            xRecord.m_uDamageTypeHash = rxAmmo.GetImpactDamageType();
            xRecord.m_uItemHash = PerceptTypeID();
            xRecord.m_uSourceGuid = GetOwnerGUID();
            xRecord.m_bPlayerOwned = bPlayer;
            xRecord.m_uAttackID = uTicket;
            xRecord.m_fDamage = kfImpactDamage;
            xRecord.m_xPosition = xAt + xDirection * fDistance;
            xRecord.m_xDirection = xDirection;
            xRecord.m_xNormal = xNormal;
            xRecord.m_uEffectHash = rxAmmo.m_uCollisionEffect;
            xRecord.m_uMaterialHash = uMaterial;
            // The bullet reaches the hit between the two nodes' times.
            float const fAlong = (xRecord.m_xPosition - rxFrom.m_xPosition).Magnitude() / fSegment;
            // Time is interpolated by distance: with node times 1 and 2, a hit a quarter of the
            // way along gets a delay of 1.25.
            float const fDelay = rxFrom.m_fTime + (rxTo.m_fTime - rxFrom.m_fTime) * fAlong;
            // A message is sent for the player's own early hits that have a delay to wait out. The
            // rest are applied at once, without their delay, so hits past the limit still show.
            if (bPlayer && uHits < kuMaxSentImpacts && fDelay != 0.0f)
                rxN.SendEnvironmentDamage(xRecord, GetOwnerGUID(), fDelay, u + 1);
            else
                rxN.ApplyEnvironmentDamage(xRecord);
            ++uHits;
            // The next cast starts one step beyond the hit, or the same surface would be found
            // again. A hit at distance 0 moves on by two steps. fLeft and xAt must change by the
            // same amount, so that the rays still end where the stretch does.
            float const fAdvance = fDistance > kfImpactStep ? fDistance : kfImpactStep;
            fLeft -= fAdvance + kfImpactStep;
            xAt += xDirection * (fAdvance + kfImpactStep);
        }
    }
}
