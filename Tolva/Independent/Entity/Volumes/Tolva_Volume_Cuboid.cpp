/*
 * Answers point, box, sphere and ray queries for a box kept as an axis-aligned m_xBox plus
 * m_xOrientation, the turn being about the box's centre. Most queries take the input into the
 * box's own frame, where the plain axis-aligned maths applies, and turn resulting points or
 * directions back. Corners read straight from m_xBox are therefore world positions only while the
 * cuboid is unturned.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Maths/Tolva_OrientedVolume.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>
#include <cmath>

bool Tolva_Volume_Cuboid::Contains(Tolva_Vector_3 const& xPoint) const
{
    if (!IsTurned())
        return m_xBox.Contains(xPoint);
    // The turn keeps distances to the centre: a point beyond the box's
    // corners (with a margin for rounding) is outside without turning it.
    Tolva_Vector_3 const xCentre = m_xBox.GetCentre();
    // Half extents (1, 2, 2) give 9: a point 4 from the centre (16) is rejected here, one 2.5 away
    // (6.25) goes on to the exact test. The added 1e-6 keeps a margin even for a box of no size.
    float const fReachSqd = m_xBox.GetHalfExtents().MagnitudeSqd();
    if ((xPoint - xCentre).MagnitudeSqd() > fReachSqd * 1.0001f + 1e-6f)
        return false;
    return m_xBox.Contains(xCentre + m_xOrientation.RotateByInverse(xPoint - xCentre));
}

bool Tolva_Volume_Cuboid::Overlaps(Tolva_Bounding_Box const& xBox) const
{
    if (!IsTurned())
        return m_xBox.Intersects(xBox);
    return Tolva_OrientedVolume::Overlaps(m_xOrientation, m_xBox, xBox);
}

bool Tolva_Volume_Cuboid::IntersectsOBB(Tolva_OBB const& xBox) const
{
    Tolva_OBB xOwn;
    xOwn.halfExtents = Tolva_AVector3(m_xBox.GetHalfExtents());
    xOwn.centre = Tolva_AVector3(m_xBox.GetCentre());
    // The matrix columns serve as the box's axes in world space, so an unturned box needs no
    // separate path.
    Tolva_Matrix_3x3 const xMatrix = m_xOrientation.GetMatrix();
    for (int i = 0; i < 3; ++i)
        xOwn.axes[i] = Tolva_AVector3(xMatrix.GetColumn(i));
    return xOwn.Intersects(xBox);
}

bool Tolva_Volume_Cuboid::ReduceSphereRadius(Tolva_Vector_3 const& xCentre, float& rfRadius) const
{
    Tolva_Vector_3 const xLocal = ToLocal(xCentre, m_xBox.GetCentre());
    Tolva_Vector_3 const xHalf(rfRadius, rfRadius, rfRadius);
    // The sphere is tried as its enclosing cube in the box's frame. A cube corner can reach the
    // box while the sphere does not; the answer is then still true, and the minimum below keeps
    // the radius from growing.
    if (!m_xBox.Intersects(Tolva_Bounding_Box(xLocal - xHalf, xLocal + xHalf)))
        return false;
    rfRadius = std::min(rfRadius, std::max(std::sqrt(m_xBox.GetSqdMinDistFromPoint(xLocal)), 0.0f));
    return true;
}

void Tolva_Volume_Cuboid::SetPosition(Tolva_Vector_3 const& xPosition)
{
    // The position is the box's centre, not a corner; translating by the difference keeps the
    // extents.
    m_xBox.Translate(xPosition - m_xBox.GetCentre());
}

void Tolva_Volume_Cuboid::RotateAbout(Tolva_Vector_3 const& xPivot, Tolva_Matrix_3x3 const& xRotation)
{
    Tolva_Vector_3 const xOld = m_xBox.GetCentre();
    Tolva_Vector_3 xCentre = xOld;
    RotatePointAbout(xCentre, xPivot, xRotation);
    m_xBox.Translate(xCentre - xOld);
}

void Tolva_Volume_Cuboid::MoveVolume(Tolva_Quat const& xRotation, Tolva_Vector_3 const& xTranslation)
{
    Tolva_Vector_3 const xOld = m_xBox.GetCentre();
    Tolva_Vector_3 xCentre = xOld;
    MovePoint(xCentre, xRotation, xTranslation);
    m_xBox.Translate(xCentre - xOld);
}

float Tolva_Volume_Cuboid::GetDistanceToPoint(Tolva_Vector_3 const& xPoint) const
{
    Tolva_Vector_3 const xLocal = ToLocal(xPoint, m_xBox.GetCentre());
    if (!m_xBox.Contains(xLocal))
        return std::sqrt(m_xBox.GetSqdMinDistFromPoint(xLocal));
    // Inside, the result is the distance to the nearest of the six faces, and it is positive just
    // as it is outside, so a caller needing a sign must test Contains too. In a box from 0 to 10
    // on each axis, (3, 5, 9) gives 1, from the upper z face.
    float fNearest = std::min(std::fabs(xLocal.x - m_xBox.minX), 9999999.0f);
    fNearest = std::min(fNearest, std::fabs(xLocal.x - m_xBox.maxX));
    fNearest = std::min(fNearest, std::fabs(xLocal.y - m_xBox.minY));
    fNearest = std::min(fNearest, std::fabs(xLocal.y - m_xBox.maxY));
    fNearest = std::min(fNearest, std::fabs(xLocal.z - m_xBox.minZ));
    return std::min(fNearest, std::fabs(xLocal.z - m_xBox.maxZ));
}

bool Tolva_Volume_Cuboid::RayIntersects(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float* pfT,
                                        Tolva_Vector_3* pxHitPoint, bool* pbStartsInside, Tolva_Vector_3* pxNormal) const
{
    if (!IsTurned())
        return Tolva_Maths::RayIntersectsBoundingBox(xStart, xDirection, m_xBox, pfT, pxHitPoint, pbStartsInside, pxNormal);
    Tolva_Vector_3 const xCentre = m_xBox.GetCentre();
    Tolva_Vector_3 xHit, xNormal;
    // Turning keeps lengths, so the ray parameter and the starts-inside flag hold in world space
    // as they are; only the hit point and normal need converting. On a miss those two outputs are
    // left unwritten.
    if (!Tolva_Maths::RayIntersectsBoundingBox(ToLocal(xStart, xCentre), m_xOrientation.RotateByInverse(xDirection), m_xBox,
                                               pfT, &xHit, pbStartsInside, &xNormal))
        return false;
    if (pxHitPoint)
        *pxHitPoint = ToWorld(xHit, xCentre);
    // A normal is a direction, so it is turned without the centre offset that the hit point needs.
    if (pxNormal)
        *pxNormal = m_xOrientation.Rotate(xNormal);
    return true;
}

void Tolva_Volume_Cuboid::GetAABB(Tolva_Bounding_Box& rxOut) const
{
    rxOut = Tolva_Bounding_Box::FromOBB(m_xBox, m_xOrientation.GetMatrix(), true);
}

float Tolva_Volume_Cuboid::GetSqdMinDistFromPoint(Tolva_Vector_3 const& xPoint) const
{
    return m_xBox.GetSqdMinDistFromPoint(ToLocal(xPoint, m_xBox.GetCentre()));
}

void Tolva_Volume_Cuboid::CalcMinVectorIntoVolume(Tolva_Vector_3 const& xPoint, Tolva_Vector_3& rxOut) const
{
    m_xBox.CalcMinVectorIntoBox(ToLocal(xPoint, m_xBox.GetCentre()), rxOut);
    // The vector into the box is an offset, not a point, so it too is only turned.
    if (IsTurned())
        rxOut = m_xOrientation.Rotate(rxOut);
}

bool Tolva_Volume_Cuboid::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // When ReadVersion answers false the box and orientation keep their present values, and the
    // result reports just the reader's state.
    if (!ReadVersion(rxIn))
        return rxIn.IsOk();
    return ReadBox(rxIn, m_xBox) && ReadQuat(rxIn, m_xOrientation);
}

void Tolva_Volume_Cuboid::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 0u;
    // Box before orientation, as ReadFromChunkStream takes them; the two must change together.
    WriteBox(rxOut, m_xBox);
    WriteQuat(rxOut, m_xOrientation);
}
