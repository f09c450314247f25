/*
 * Holds what the volume kinds share: turning a matrix into a quaternion, moving a reference point
 * together with the orientation, and reading or writing boxes and quaternions. The two move
 * helpers change both the caller's point and m_xOrientation, so a kind calls one of them once per
 * move.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

Tolva_Quat Tolva_Volume::QuatFromMatrix(Tolva_Matrix_3x3 const& xMatrix)
{
    float const fTrace = xMatrix(0, 0) + xMatrix(1, 1) + xMatrix(2, 2);
    // Here s is twice w. The identity has trace 3, so s is 2 and w is exactly 1, the value
    // MovePoint and IsTurned test for.
    if (fTrace > 0.0f)
    {
        float const s = std::sqrt(fTrace + 1.0f);
        float const fScale = 0.5f / s;
        return Tolva_Quat((xMatrix(2, 1) - xMatrix(1, 2)) * fScale, (xMatrix(0, 2) - xMatrix(2, 0)) * fScale,
                          (xMatrix(1, 0) - xMatrix(0, 1)) * fScale, s * 0.5f);
    }
    // Starts from the largest diagonal element, which keeps s away from zero in the division. A
    // half turn about x has diagonal 1, -1, -1: i is 0, s is 2, x becomes 1 and w 0.
    int i = xMatrix(0, 0) < xMatrix(1, 1) ? 1 : 0;
    if (xMatrix(2, 2) > xMatrix(i, i))
        i = 2;
    int const j = (i + 1) % 3;
    int const k = (j + 1) % 3;
    float const s = std::sqrt(xMatrix(i, i) - xMatrix(j, j) - xMatrix(k, k) + 1.0f);
    float const fScale = 0.5f / s;
    float afXYZ[3];
    afXYZ[i] = s * 0.5f;
    afXYZ[j] = (xMatrix(j, i) + xMatrix(i, j)) * fScale;
    afXYZ[k] = (xMatrix(k, i) + xMatrix(i, k)) * fScale;
    return Tolva_Quat(afXYZ[0], afXYZ[1], afXYZ[2], (xMatrix(k, j) - xMatrix(j, k)) * fScale);
}

bool Tolva_Volume::ReadVersion(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    // False means either a short record or another version, so the caller has to tell the two
    // apart.
    return rxIn.Read(uVersion) && uVersion == 0;
}

bool Tolva_Volume::ReadBox(Tolva_RecordReader& rxIn, Tolva_Bounding_Box& rxBox)
{
    Tolva_Bounding_Box xBox;
    // Read into a local so that a failed read leaves the caller's box alone.
    if (!rxIn.Read(xBox))
        return false;
    rxBox = xBox;
    return true;
}

void Tolva_Volume::WriteBox(Tolva_Chunk_Stream& rxOut, Tolva_Bounding_Box const& xBox)
{
    rxOut << xBox.minX << xBox.maxX << xBox.minY << xBox.maxY << xBox.minZ << xBox.maxZ;
}

bool Tolva_Volume::ReadQuat(Tolva_RecordReader& rxIn, Tolva_Quat& rxQuat)
{
    Tolva_Quat xQuat;
    if (!rxIn.Read(xQuat))
        return false;
    rxQuat = xQuat;
    return true;
}

void Tolva_Volume::WriteQuat(Tolva_Chunk_Stream& rxOut, Tolva_Quat const& xQuat)
{
    rxOut << xQuat.x << xQuat.y << xQuat.z << xQuat.w;
}

void Tolva_Volume::RotatePointAbout(Tolva_Vector_3& rxPoint, Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation)
{
    m_xOrientation = QuatFromMatrix(xRotation * m_xOrientation.GetMatrix());
    rxPoint = xPivot + xRotation.Transform(rxPoint - xPivot);
}

void Tolva_Volume::MovePoint(Tolva_Vector_3& rxPoint, Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation)
{
    if (xRotation.w == 1.0f)
    {
        rxPoint += xTranslation;
        return;
    }
    rxPoint = xRotation.Rotate(rxPoint) + xTranslation;
    m_xOrientation = xRotation * m_xOrientation;
    // Repeated products drift from unit length; RotatePointAbout rebuilds the quaternion from a
    // matrix instead.
    m_xOrientation.Normalise();
}
