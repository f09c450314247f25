/*
 * Answers the detailed bullet test's questions about one animated instance by passing each ray to
 * the animation or to one of its attachments. The testable attachments are gathered once, on
 * construction, and are known by their place in that list from then on. The object owns neither
 * the animation, the attachments nor the entity, so all of them must outlive it.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_AnimationBody.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

ZT_Ballistics_AnimationBody::ZT_Ballistics_AnimationBody(Tolva_Animation const& rxAnimation, ZT_ClientEntity_PhysicalObject* pxOwner)
    : m_rxAnimation(rxAnimation), m_pxOwner(pxOwner)
{
    for (Tolva_AnimationAttachment const* pxAttachment = rxAnimation.GetAttachments(); pxAttachment;
         pxAttachment = pxAttachment->GetNext())
        if (pxAttachment->IsLOSTestable())
            m_apxAttachments.push_back(pxAttachment);
}

unsigned int ZT_Ballistics_AnimationBody::GetBoneCount() const { return m_rxAnimation.GetBoneCount(); }

bool ZT_Ballistics_AnimationBody::GetBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const
{
    rxCentre = m_rxAnimation.m_xBoundingSphereCentre;
    rfRadius = m_rxAnimation.m_fBoundingSphereRadius;
    // A radius of zero or less means there is no usable sphere, and the bullet test then skips the
    // body.
    return rfRadius > 0.0f;
}

bool ZT_Ballistics_AnimationBody::TestBone(unsigned int uBone, Tolva_Vector_3 const& rxStart,
                                           Tolva_Vector_3 const& rxDirection, float fLength, RayHit& rxHit) const
{
    Tolva_LOS_InputData xRay;
    xRay.Initialise(rxStart, rxDirection, 0, fLength);
    Tolva_LOS_OutputData xOut;
    xOut.Reset(fLength);
    // The bone test's answer is passed on as it is; the caller compares the distance with its own
    // limit.
    if (!m_rxAnimation.LOSTestBone(static_cast<int>(uBone), &xRay, &xOut))
        return false;
    rxHit.fDistance = xOut.fHitDistance;
    rxHit.xNormal = xOut.normal;
    rxHit.usSurfaceFlags = 0;
    rxHit.uMaterialHash = 0;
    rxHit.bMesh = false; // boxes: the entity's own surface type
    return true;
}

int ZT_Ballistics_AnimationBody::GetAttachmentBone(unsigned int uAttachment) const
{
    return uAttachment < m_apxAttachments.size() ? m_apxAttachments[uAttachment]->GetBoneID() : -1;
}

bool ZT_Ballistics_AnimationBody::TestAttachment(unsigned int uAttachment, Tolva_Vector_3 const& rxStart,
                                                 Tolva_Vector_3 const& rxDirection, float fLength, RayHit& rxHit) const
{
    if (uAttachment >= m_apxAttachments.size())
        return false;
    Tolva_LOS_InputData xRay;
    xRay.Initialise(rxStart, rxDirection, 0, fLength);
    Tolva_LOS_OutputData xOut;
    xOut.Reset(fLength);
    // A hit exactly at the ray's full length counts as a miss.
    if (!m_apxAttachments[uAttachment]->LOSTest(&xRay, &xOut) || !(xOut.fHitDistance < fLength))
        return false;
    rxHit.fDistance = xOut.fHitDistance;
    rxHit.xNormal = xOut.normal;
    rxHit.usSurfaceFlags = xOut.uSurfaceFlags;
    rxHit.uMaterialHash = xOut.uSurfaceID;
    // The second part slot is preferred, and the first is used when the second is negative.
    rxHit.iPart = xOut.aiPartIndex[1] >= 0 ? xOut.aiPartIndex[1] : xOut.aiPartIndex[0];
    return true;
}

unsigned int ZT_Ballistics_AnimationBody::SetDetailedLOSSkin()
{
    // Without an owner nobody can choose a skin, so the value for every skin is returned and
    // nothing is switched.
    return m_pxOwner ? static_cast<unsigned int>(m_pxOwner->SetDetailedLOSSkin()) : ZT_Ballistics_DetailedLOSTest::kuAllSkins;
}

void ZT_Ballistics_AnimationBody::UnsetDetailedLOSSkin()
{
    if (m_pxOwner)
        m_pxOwner->UnsetDetailedLOSSkin();
}
