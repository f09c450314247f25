#pragma once
// Tolva_Volume: a shape volume (an oriented box, a sphere or an upright
// cylinder); every kind keeps an orientation first. Kinds are told apart by
// their classification (1 cuboid, 2 sphere, 3 cylinder; 0 stands for an
// absent volume in records).
//
// Every test is in world space. An orientation whose w is exactly 1 is the
// identity: the oriented kinds then skip every rotation. Turning a volume
// (RotateAbout, MoveVolume) moves its reference point (the box centre, the
// sphere centre, the cylinder's base) and composes the orientations.
//
//   Tolva_Volume_Sphere xBall;
//   xBall.SetPosition(Tolva_Vector_3(0.0f, 0.0f, 5.0f));
//   float fRadius = 2.0f;
//   if (xBall.ReduceSphereRadius(xCentre, fRadius)) ...touched, fRadius lowered...;
//
// Threads: the owner's; the const tests touch only the volume.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_Chunk_Stream;
class Tolva_OBB;
class Tolva_RecordReader;

class Tolva_Volume
{
public:
    enum CLASSIFICATION : unsigned int
    {
        CLASSIFICATION_NONE = 0,
        CLASSIFICATION_CUBOID = 1,
        CLASSIFICATION_SPHERE = 2,
        CLASSIFICATION_CYLINDER = 3,
    };

    virtual ~Tolva_Volume() = default;
    virtual unsigned int GetClassification() const = 0;
    virtual bool Contains(Tolva_Vector_3 const& xPoint) const = 0;
    // Touching counts.
    virtual bool Overlaps(Tolva_Bounding_Box const& xBox) const = 0;
    virtual bool IntersectsOBB(Tolva_OBB const& xBox) const = 0;
    // When the sphere (centre, rfRadius) meets the volume: rfRadius becomes
    // at most the gap between the centre and the volume (0 from inside) and
    // the answer is true; otherwise false with rfRadius unchanged.
    virtual bool ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const = 0;
    Tolva_Quat const& GetVolumeOrient() const { return m_xOrientation; }
    virtual void SetPosition(Tolva_Vector_3 const& xPosition) = 0;
    virtual void Displace(Tolva_Vector_3 const& xOffset) = 0;
    // The rotation (column convention) applied after the current
    // orientation, the reference point turned about the pivot.
    virtual void RotateAbout(Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation) = 0;
    // The reference point p becomes q p + t, the orientation q x orientation
    // (normalised); a q whose w is exactly 1 only moves by t.
    virtual void MoveVolume(Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation) = 0;
    // A new volume of the same kind and fields; the caller owns it.
    virtual Tolva_Volume* Duplicate() const = 0;
    virtual void Contract(float fAmount) = 0;
    virtual void Grow(float fAmount) = 0;
    virtual float GetDistanceToPoint(Tolva_Vector_3 const& xPoint) const = 0;
    // The ray start + t direction (t >= 0). From inside: t 0, inside true,
    // normal -direction. Every output may be null.
    virtual bool RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                               Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const = 0;
    // The world box of the solid.
    virtual void GetAABB(Tolva_Bounding_Box& rxOut) const = 0;
    // The record (u32 version 0 and the fields); a record of another
    // version is not read further and the fields stay. False when cut short.
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn) = 0;
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const = 0;

    // The quaternion of a rotation matrix by the trace method, as stored
    // data expects it: not normalised, ties between diagonal elements keep
    // the earlier axis.
    static Tolva_Quat QuatFromMatrix(Tolva_Matrix_3x3 const& xMatrix);

    // Record pieces shared by the kinds and the group.
    static bool ReadVersion(Tolva_RecordReader& rxIn);
    static bool ReadBox(Tolva_RecordReader& rxIn, Tolva_Bounding_Box& rxBox);
    static void WriteBox(Tolva_Chunk_Stream& rxOut, Tolva_Bounding_Box const& xBox);
    static bool ReadQuat(Tolva_RecordReader& rxIn, Tolva_Quat& rxQuat);
    static void WriteQuat(Tolva_Chunk_Stream& rxOut, Tolva_Quat const& xQuat);

    Tolva_Quat m_xOrientation;

protected:
    bool IsTurned() const { return m_xOrientation.w != 1.0f; }
    // A world point in the frame centred on xCentre (the inverse turn about it).
    Tolva_Vector_3 ToLocal(Tolva_Vector_3 const& xPoint, Tolva_Vector_3 const& xCentre) const
    {
        return IsTurned() ? xCentre + m_xOrientation.RotateByInverse(xPoint - xCentre) : xPoint;
    }
    Tolva_Vector_3 ToWorld(Tolva_Vector_3 const& xLocal, Tolva_Vector_3 const& xCentre) const
    {
        return IsTurned() ? xCentre + m_xOrientation.Rotate(xLocal - xCentre) : xLocal;
    }
    // The turn and move of RotateAbout / MoveVolume applied to a reference point.
    void RotatePointAbout(Tolva_Vector_3& rxPoint, Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation);
    void MovePoint(Tolva_Vector_3& rxPoint, Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation);
};
