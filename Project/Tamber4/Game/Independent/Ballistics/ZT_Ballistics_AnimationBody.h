#pragma once
// ZT_Ballistics_AnimationBody: an animated instance as the detailed bullet
// test's body: its main skin's bones (each one's enabled boxes in every
// skin, in the current pose), its coarse bounding sphere and its
// line-of-sight testable attachments, each asked through its own test. The
// detailed skin is the owning entity's choice (every skin without one).
//
// Threads: the calling thread of the line-of-sight query.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"

#include <vector>

class Tolva_Animation;
class Tolva_AnimationAttachment;
class ZT_ClientEntity_PhysicalObject;

class ZT_Ballistics_AnimationBody final : public ZT_Ballistics_DetailedLOSTest::Body
{
public:
    explicit ZT_Ballistics_AnimationBody(Tolva_Animation const& rxAnimation, ZT_ClientEntity_PhysicalObject* pxOwner = nullptr);

    unsigned int GetBoneCount() const override;
    bool GetBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const override;
    bool TestBone(unsigned int uBone, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fLength,
                  RayHit& rxHit) const override;
    unsigned int GetAttachmentCount() const override { return static_cast<unsigned int>(m_apxAttachments.size()); }
    int GetAttachmentBone(unsigned int uAttachment) const override;
    bool TestAttachment(unsigned int uAttachment, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection,
                        float fLength, RayHit& rxHit) const override;
    unsigned int SetDetailedLOSSkin() override;
    void UnsetDetailedLOSSkin() override;

private:
    Tolva_Animation const& m_rxAnimation;
    ZT_ClientEntity_PhysicalObject* m_pxOwner;
    std::vector<Tolva_AnimationAttachment const*> m_apxAttachments;
};
