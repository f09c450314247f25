#pragma once
// Tolva_Volume_Cylinder: an upright cylinder in its own frame, from the
// centre of its base disc one height along its local up (0, -1, 0). Both end
// discs are inside, a point at the radius is outside. Record: version, base
// position, radius, height, orientation.
//
// Threads: values only.
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

class Tolva_Volume_Cylinder : public Tolva_Volume
{
public:
    Tolva_Volume_Cylinder() = default;
    Tolva_Volume_Cylinder(Tolva_Vector_3 const& xBase, Tolva_Quat const& xOrientation, float fRadius, float fHeight)
        : m_xBase(xBase), m_fRadius(fRadius), m_fHeight(fHeight)
    {
        m_xOrientation = xOrientation;
    }
    unsigned int GetClassification() const override { return CLASSIFICATION_CYLINDER; }
    bool Contains(Tolva_Vector_3 const& xPoint) const override;
    // A portal-refinement test of the cylinder against the box.
    bool Overlaps(Tolva_Bounding_Box const& xBox) const override;
    bool IntersectsOBB(Tolva_OBB const& xBox) const override;
    // The ends count as rounded caps here.
    bool ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const override;
    void SetPosition(Tolva_Vector_3 const& xPosition) override { m_xBase = xPosition; }
    void Displace(Tolva_Vector_3 const& xOffset) override { m_xBase += xOffset; }
    void RotateAbout(Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation) override
    {
        RotatePointAbout(m_xBase, xPivot, xRotation);
    }
    void MoveVolume(Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation) override
    {
        MovePoint(m_xBase, xRotation, xTranslation);
    }
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Cylinder(*this); }
    // Both ends and the side move in by the amount; radius and height stay >= 0.
    void Contract(float fAmount) override;
    // Both ends and the side move out by the amount.
    void Grow(float fAmount) override;
    // The distance to the surface, inside and outside. A point on the axis
    // measures towards the local x side.
    float GetDistanceToPoint(Tolva_Vector_3 const& xPoint) const override;
    bool RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                       Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const override;
    void GetAABB(Tolva_Bounding_Box& rxOut) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    void Copy(Tolva_Volume_Cylinder const* pxOther) { *this = *pxOther; }
    // Moves the base by the amount along the local down direction.
    void RepositionForScale(float fAmount);
    // The unit axis from the base towards the top, in world space.
    Tolva_Vector_3 GetAxis() const;

    Tolva_Vector_3 m_xBase;
    float m_fRadius = 1.0f;
    float m_fHeight = 1.0f;
};
