#pragma once
// Tolva_Animation_BoundsData: an instance's model-space box around its pose
// and its coarse world-space bounding sphere, kept in step with the pose
// (the bone-data version), the placement (the transform change counter) and
// what hangs on the instance.
//
//   xBounds.UpdateCoarseBoundingSphere(*pxAnimation);   // after the pose update
//
// The box is the union of the boxes of the occupied skin slots (in order, up
// to the first empty one) moved with bone 0 from its rest place, then
// widened by every playing clip's own box; an inverse-kinematics solver with
// a positive extent moves it by the solver's offset. The sphere is redone
// when the box changed or the instance moved; a still instance whose box
// comes out the same keeps its sphere, except once, the first time it has
// attachments. Attachments grow the sphere to enclose theirs.
//
// Threads: the worker that updates the instance.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation;
class Tolva_AnimationAttachment;

class Tolva_Animation_BoundsData
{
public:
    // What the sphere takes in of something hung on the instance that is not
    // in its attachment list (callers hand such things over).
    class Attachment
    {
    public:
        virtual ~Attachment() = default;
        virtual void UpdateCoarseBoundingSphere() = 0;
        // False when it has no sphere.
        virtual bool GetCoarseBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const = 0;
    };

    Tolva_Animation_BoundsData() = default;

    void UpdateCoarseBoundingSphere(Tolva_Animation& rxAnimation, Attachment* const* ppxAttachments = nullptr,
                                    unsigned int uNumAttachments = 0, Tolva_Vector_3 const* pxIKOffset = nullptr);
    // The same with the instance's attachment list (head first).
    void UpdateCoarseBoundingSphere(Tolva_Animation& rxAnimation, Tolva_AnimationAttachment* pxAttachments,
                                    Tolva_Vector_3 const* pxIKOffset = nullptr);
    // Answers whether any of the six values changed.
    bool Internal_UpdateBoundingBox(Tolva_Animation const& rxAnimation, Tolva_Vector_3 const* pxIKOffset = nullptr);
    // A box made for the pose of the bone-data version by whoever wrote that
    // pose (a ragdoll): kept as the pose's own, so the next sphere update
    // encloses it rather than working a box out of the skins.
    void SetPoseBox(Tolva_Bounding_Box const& rxBox, unsigned int uBoneDataVersion)
    {
        m_xBox = rxBox;
        m_uBoxVersion = uBoneDataVersion;
    }
    // The next update recomputes box and sphere.
    void Invalidate()
    {
        m_uBoxVersion = m_uSphereVersion = m_uSphereTransformCounter = 0xFFFFFFFFu;
    }

    Tolva_Vector_3 const& GetCentre() const { return m_xCentre; }
    float GetRadius() const { return m_fRadius; }
    Tolva_Bounding_Box const& GetBox() const { return m_xBox; }
    bool IsAttachmentsPending() const { return m_bAttachmentsPending; }
    unsigned int GetNumSphereUpdates() const { return m_uNumSphereUpdates; }
    unsigned int GetNumBoxUpdates() const { return m_uNumBoxUpdates; }

private:
    // Box and bare sphere; false when the sphere stays as it is.
    bool BeginSphereUpdate(Tolva_Animation& rxAnimation, bool bHasAttachments, Tolva_Vector_3 const* pxIKOffset);
    // Grows the sphere to hold another.
    void Enclose(Tolva_Vector_3 const& rxCentre, float fRadius);

    Tolva_Vector_3 m_xCentre{0.0f, 0.0f, 0.0f};
    float m_fRadius = -1.0f;
    Tolva_Bounding_Box m_xBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    unsigned int m_uBoxVersion = 0;
    unsigned int m_uSphereVersion = 0;
    unsigned int m_uSphereTransformCounter = 0;
    bool m_bAttachmentsPending = true;
    unsigned int m_uNumSphereUpdates = 0;
    unsigned int m_uNumBoxUpdates = 0;
};
