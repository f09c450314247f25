/*
 * Holds a sphere as a centre and a radius behind the common volume interface. Placement calls
 * change the centre, Grow and Contract change the radius, and the queries derive their answers
 * from the two on each call, so there is no cached state to refresh after a change.
 */
#pragma once
// Tolva_Volume_Sphere: a sphere (its orientation is kept, not used). A point
// at the radius is outside. Record: version, centre, radius, orientation.
//
// Threads: values only.
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

class Tolva_Volume_Sphere : public Tolva_Volume
{
public:
    unsigned int GetClassification() const override { return CLASSIFICATION_SPHERE; }
    bool Contains(Tolva_Vector_3 const& xPoint) const override;
    bool Overlaps(Tolva_Bounding_Box const& xBox) const override;
    bool IntersectsOBB(Tolva_OBB const& xBox) const override;
    bool ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const override;
    void SetPosition(Tolva_Vector_3 const& xPosition) override { m_xCentre = xPosition; }
    void Displace(Tolva_Vector_3 const& xOffset) override { m_xCentre += xOffset; }
    void RotateAbout(Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation) override
    {
        RotatePointAbout(m_xCentre, xPivot, xRotation);
    }
    void MoveVolume(Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation) override
    {
        MovePoint(m_xCentre, xRotation, xTranslation);
    }
    // The copy is made with new, and the caller has to delete it.
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Sphere(*this); }
    void Contract(float fAmount) override;
    // There is no floor at zero here as there is in Contract, so shrinking belongs there.
    void Grow(float fAmount) override { m_fRadius += fAmount; }
    // | |p - centre| - radius |.
    float GetDistanceToPoint(Tolva_Vector_3 const& xPoint) const override;
    bool RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                       Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const override;
    void GetAABB(Tolva_Bounding_Box& rxOut) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    // pxOther must not be null. The assignment takes the base class state along, the orientation
    // included.
    void Copy(Tolva_Volume_Sphere const* pxOther) { *this = *pxOther; }

    Tolva_Vector_3 m_xCentre;
    // Needs to stay at zero or above: Contains squares it, so -2 would act like 2 there, while
    // ReduceSphereRadius adds it with its sign. At 0 no point is inside.
    float m_fRadius = 1.0f;
};
