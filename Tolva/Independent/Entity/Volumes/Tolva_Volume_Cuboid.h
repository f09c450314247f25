#pragma once
// Tolva_Volume_Cuboid: an oriented box: the local box turned by the
// orientation about its own centre. Faces are inside. Record: version,
// box (six floats), orientation (x, y, z, w).
//
// Threads: values only.
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

class Tolva_Volume_Cuboid : public Tolva_Volume
{
public:
    Tolva_Volume_Cuboid() = default;
    Tolva_Volume_Cuboid(Tolva_Bounding_Box const& rxBox, Tolva_Quat const& rxOrientation) : m_xBox(rxBox)
    {
        m_xOrientation = rxOrientation;
    }
    unsigned int GetClassification() const override { return CLASSIFICATION_CUBOID; }
    bool Contains(Tolva_Vector_3 const& xPoint) const override;
    bool Overlaps(Tolva_Bounding_Box const& xBox) const override;
    bool IntersectsOBB(Tolva_OBB const& xBox) const override;
    bool ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const override;
    void SetPosition(Tolva_Vector_3 const& xPosition) override;
    void Displace(Tolva_Vector_3 const& xOffset) override { m_xBox.Translate(xOffset); }
    void RotateAbout(Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation) override;
    void MoveVolume(Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation) override;
    Tolva_Volume* Duplicate() const override { return new Tolva_Volume_Cuboid(*this); }
    // Never past the old maxima (Tolva_Bounding_Box::Shrink).
    void Contract(float fAmount) override { m_xBox.Shrink(fAmount); }
    void Grow(float fAmount) override { m_xBox.Grow(fAmount); }
    // Outside: the distance to the solid; inside: to the nearest face.
    float GetDistanceToPoint(Tolva_Vector_3 const& xPoint) const override;
    bool RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                       Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const override;
    void GetAABB(Tolva_Bounding_Box& rxOut) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    Tolva_Bounding_Box const& GetVolumeBox() const { return m_xBox; }
    // The box replaced, the orientation kept.
    void SetBoundingBox(Tolva_Bounding_Box const& xBox) { m_xBox = xBox; }
    void Copy(Tolva_Volume_Cuboid const* pxOther) { *this = *pxOther; }
    // 0 inside.
    float GetSqdMinDistFromPoint(Tolva_Vector_3 const& xPoint) const;
    // The shortest move taking the point into the solid, in world orientation.
    void CalcMinVectorIntoVolume(Tolva_Vector_3 const& xPoint, Tolva_Vector_3& rxOut) const;

    Tolva_Bounding_Box m_xBox{-1.5f, 1.5f, -1.5f, 1.5f, -1.5f, 1.5f};
};
