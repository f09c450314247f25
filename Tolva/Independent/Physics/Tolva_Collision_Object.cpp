/*
 * Answers ray queries against boxes, bounding spheres and unions of simple parts, and turns a box
 * into world triangles. A ray is first checked against the exclusion mask and, except in the plain
 * sphere query, against a world sphere, then carried into object space, where the finer shape is
 * tested. Hit distances are compared with the answer's own distance and written back through
 * Accept, so successive tests on one answer keep the nearest hit. The sphere radius is derived
 * from the box, so code that changes the box must recompute the radius afterwards, or the early
 * sphere check works from stale bounds.
 */
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tolva_Collision_Object_Local
{
namespace
{
// Three box corners per triangle (corner bit 2 max x, bit 1 max y, bit 0
// max z), wound so every normal points out of the box.
constexpr int s_iaTriIndex[Tolva_Collision_Object::kiBoxTriangles][3] = {
    {0, 4, 5}, {1, 0, 5}, // min y
    {4, 6, 7}, {5, 4, 7}, // max x
    {0, 2, 6}, {4, 0, 6}, // min z
    {3, 7, 6}, {2, 3, 6}, // max y
    {0, 1, 3}, {2, 0, 3}, // min x
    {1, 5, 7}, {3, 1, 7}, // max z
};

Tolva_Vector_3 BoxCentre(const Tolva_Bounding_Box& rxBox)
{
    return {(rxBox.minX + rxBox.maxX) * 0.5f, (rxBox.minY + rxBox.maxY) * 0.5f, (rxBox.minZ + rxBox.maxZ) * 0.5f};
}

// A unit normal, or (0, -1, 0) for a zero vector.
Tolva_Vector_3 NormalOrUp(Tolva_Vector_3 v)
{
    if (v.MagnitudeSqd() > 0.0f)
    {
        v.Normalise();
        return v;
    }
    return Tolva_Maths::UpVector3;
}

// Part counts of a record are bounded by the bytes they need.
constexpr unsigned int kuBoxPartBytes = 15 * 4;
// The centre and the radius, four 32-bit values. These sizes serve both the count check on reading
// and the size word on writing, so a change to a part's stored layout must change them too.
constexpr unsigned int kuSpherePartBytes = 4 * 4;
// The centre, the half axis and the radius: 3 + 3 + 1 values.
constexpr unsigned int kuCylinderPartBytes = 7 * 4;
} // namespace
} // namespace Tolva_Collision_Object_Local

// ---------------------------------------------------------------------------
// Tolva_Collision_Object

Tolva_Collision_Object::Tolva_Collision_Object() : m_xBB(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f) {}

Tolva_Collision_Object::~Tolva_Collision_Object() = default;

const Tolva_CollisionMesh* Tolva_Collision_Object::GetMesh() const
{
    return nullptr;
}

const Tolva_Collision_CompoundProxy* Tolva_Collision_Object::GetCompoundProxy() const
{
    return nullptr;
}

// Gives a flat box some thickness: y limits 2 and 2 become 2 and 2.001. The comparison is exact,
// so an axis that is merely thin, or whose min lies above its max, stays as it is. Callers here
// run CalculateRadiusFromBB afterwards so the radius covers the added thickness.
void Tolva_Collision_Object::ResetBB()
{
    if (m_xBB.minX == m_xBB.maxX)
        m_xBB.maxX += 0.001f;
    if (m_xBB.minY == m_xBB.maxY)
        m_xBB.maxY += 0.001f;
    if (m_xBB.minZ == m_xBB.maxZ)
        m_xBB.maxZ += 0.001f;
}

void Tolva_Collision_Object::CalculateRadiusFromBB()
{
    // Half the extent on each axis is the offset from the box centre to a corner, so a sphere of
    // this length about that centre reaches the corners. A box from -1 to 1 on each axis gives (1,
    // 1, 1) and a radius of about 1.732.
    const Tolva_Vector_3 xHalf((m_xBB.maxX - m_xBB.minX) * 0.5f, (m_xBB.maxY - m_xBB.minY) * 0.5f,
                               (m_xBB.maxZ - m_xBB.minZ) * 0.5f);
    m_fRadius = xHalf.Magnitude();
}

bool Tolva_Collision_Object::IsExcluded(const Tolva_LOS_InputData& rxIn) const
{
    // One shared bit is enough to exclude. A mask of 0 excludes nothing, and mask bits above the
    // low sixteen can never match the 16-bit flags.
    return (m_usCollisionFlags & rxIn.uExcludeMask) != 0;
}

// Overwrites the answer without comparing, so the caller must already have found fT nearer than
// the stored distance. Storing fT tightens the limit for whatever is tested next with the same
// answer.
void Tolva_Collision_Object::Accept(Tolva_LOS_OutputData& rxOut, float fT, uint16_t usFlags, uint32_t uMaterial,
                                    const Tolva_Vector_3& xNormal)
{
    rxOut.fHitDistance = fT;
    rxOut.aiPartIndex[0] = -1;
    rxOut.aiPartIndex[1] = -1;
    rxOut.uSurfaceFlags = usFlags;
    rxOut.uSurfaceID = uMaterial;
    rxOut.normal = xNormal;
}

int Tolva_Collision_Object::FillPolyArray(int iMaxPolys, Tolva_Collision_Poly*& rpxCursor,
                                          const Tolva_Vector_3& xPosition,
                                          const Tolva_Matrix_3x3* pxOrientation) const
{
    // iMaxPolys is the room left at the cursor. The cursor is taken by reference and left after
    // the last triangle written, so several objects can fill one array in turn if the caller
    // lowers the room by each result.
    if (iMaxPolys <= 0 || !rpxCursor)
        return 0;
    Tolva_Vector_3 axCorner[8];
    for (int i = 0; i < 8; ++i)
    {
        // The bits of i pick the limits in the same scheme as s_iaTriIndex: corner 5 is binary
        // 101, so max x, min y, max z. The two must change together.
        const Tolva_Vector_3 xLocal((i & 4) ? m_xBB.maxX : m_xBB.minX, (i & 2) ? m_xBB.maxY : m_xBB.minY,
                                    (i & 1) ? m_xBB.maxZ : m_xBB.minZ);
        // Rotation comes before translation, since the orientation turns about the object's origin
        // and not about the box centre.
        axCorner[i] = (pxOrientation ? pxOrientation->Transform(xLocal) : xLocal) + xPosition;
    }
    // A short array gets the leading triangles of the table: room for 5 takes both min y, both max
    // x and one min z triangle.
    const int iCount = std::min(iMaxPolys, kiBoxTriangles);
    for (int i = 0; i < iCount; ++i)
    {
        const int* piTri = Tolva_Collision_Object_Local::s_iaTriIndex[i];
        Tolva_Collision_Poly& rxPoly = *rpxCursor++;
        rxPoly.a = axCorner[piTri[0]];
        rxPoly.b = axCorner[piTri[1]];
        rxPoly.c = axCorner[piTri[2]];
        // Taken from the placed corners, so the normal needs no rotation of its own. For triangle
        // 0, 4, 5 of an unrotated box the edges run along x and along x plus z; x cross z is -y,
        // which points out of the min y face.
        rxPoly.normal = (rxPoly.b - rxPoly.a).Cross(rxPoly.c - rxPoly.a);
        rxPoly.normal.Normalise();
    }
    return iCount;
}

bool Tolva_Collision_Object::LOSTest(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                     const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const
{
    // The query's option bits are not looked at here, as the base has no finer shape than its box.
    return LOSTestRotatedBB(xPosition, xOrientation, rxIn, rxOut);
}

bool Tolva_Collision_Object::TestSphereAndLocalise(const Tolva_Vector_3& xPosition,
                                                   const Tolva_Matrix_3x3& xOrientation,
                                                   const Tolva_LOS_InputData& rxIn, const Tolva_LOS_OutputData& rxOut,
                                                   Tolva_Vector_3& rxLocalStart,
                                                   Tolva_Vector_3& rxLocalDirection) const
{
    // The box centre is an object-space point, so it is rotated and moved like any other point
    // before the world-space test.
    const Tolva_Vector_3 xCentre =
        xOrientation.Transform(Tolva_Collision_Object_Local::BoxCentre(m_xBB)) + xPosition;
    float fT = 0.0f;
    // The negated less-than refuses an equal distance and also a NaN one. The local ray is left
    // unwritten on this path, so callers may use it only after a true result.
    if (!Tolva_Maths::RayIntersectsSphere(rxIn.origin, rxIn.direction, xCentre, m_fRadius, &fT, false) ||
        !(fT < rxOut.fHitDistance))
        return false;
    // The transpose undoes the orientation, which holds for a pure rotation without scale. The
    // start is a point and loses the position first; the direction is only turned. It is not
    // rescaled, so a distance t found in object space is the same t along the world ray.
    rxLocalStart = xOrientation.TransformByTranspose(rxIn.origin - xPosition);
    rxLocalDirection = xOrientation.TransformByTranspose(rxIn.direction);
    return true;
}

bool Tolva_Collision_Object::TestLocalBox(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                          const Tolva_LOS_InputData& rxIn, const Tolva_LOS_OutputData& rxOut,
                                          Tolva_Vector_3& rxLocalStart, Tolva_Vector_3& rxLocalDirection, float& rfT,
                                          Tolva_Vector_3* pxNormal) const
{
    // The mask is checked first because it costs least, and the sphere next, so the box test runs
    // just for rays that pass both.
    if (IsExcluded(rxIn) ||
        !TestSphereAndLocalise(xPosition, xOrientation, rxIn, rxOut, rxLocalStart, rxLocalDirection))
        return false;
    // A box met beyond the current answer also gives false, and rfT may then already hold that
    // refused distance. Read rfT and the normal only after a true result.
    return Tolva_Maths::RayIntersectsBoundingBox(rxLocalStart, rxLocalDirection, m_xBB, &rfT, nullptr, nullptr,
                                                 pxNormal) &&
           rfT < rxOut.fHitDistance;
}

bool Tolva_Collision_Object::LOSTestCoarse(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                           const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut,
                                           bool& rbAnswered) const
{
    // Set before any test runs, because a false return alone cannot tell a coarse miss from a
    // query that asked for no coarse test.
    rbAnswered = (rxIn.ucOptions & (kucQuerySphere | kucQueryRotatedBB)) != 0;
    // The sphere bit wins when both are set: options 3 runs the sphere test and never reaches the
    // box.
    if (rxIn.ucOptions & kucQuerySphere)
        return LOSTestSphere(xPosition, xOrientation, rxIn, rxOut);
    if (rxIn.ucOptions & kucQueryRotatedBB)
        return LOSTestRotatedBB(xPosition, xOrientation, rxIn, rxOut);
    return false;
}

bool Tolva_Collision_Object::LOSTestRotatedBB(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                              const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const
{
    Tolva_Vector_3 xStart, xDirection, xNormal;
    float fT = 0.0f;
    if (!TestLocalBox(xPosition, xOrientation, rxIn, rxOut, xStart, xDirection, fT, &xNormal))
        return false;
    // The face normal comes back in object space and is a direction, so it is rotated without
    // adding the position. The distance carries over unchanged.
    Accept(rxOut, fT, m_usCollisionFlags, m_uMaterialResponseHash, xOrientation.Transform(xNormal));
    return true;
}

bool Tolva_Collision_Object::LOSTestSphere(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3&,
                                           const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const
{
    if (IsExcluded(rxIn))
        return false;
    const Tolva_Vector_3 xCentre = Tolva_Collision_Object_Local::BoxCentre(m_xBB) + xPosition;
    float fT = 0.0f;
    if (!Tolva_Maths::RayIntersectsSphere(rxIn.origin, rxIn.direction, xCentre, m_fRadius, &fT, false) ||
        !(fT < rxOut.fHitDistance))
        return false;
    // The hit point minus the centre points outward along the radius, already in world space, so
    // no rotation follows.
    Tolva_Vector_3 xNormal = rxIn.origin + rxIn.direction * fT - xCentre;
    xNormal.Normalise();
    Accept(rxOut, fT, m_usCollisionFlags, m_uMaterialResponseHash, xNormal);
    return true;
}

// ---------------------------------------------------------------------------
// Boxes and panes

Tolva_Collision_Box::Tolva_Collision_Box(float fMinX, float fMaxX, float fMinY, float fMaxY, float fMinZ, float fMaxZ)
    : Tolva_Collision_Box(Tolva_Bounding_Box(fMinX, fMaxX, fMinY, fMaxY, fMinZ, fMaxZ))
{
}

Tolva_Collision_Box::Tolva_Collision_Box(const Tolva_Bounding_Box& rxBox)
{
    ChangeBB(rxBox);
}

void Tolva_Collision_Box::ChangeBB(const Tolva_Bounding_Box& rxBox)
{
    // The order matters: ResetBB may widen the box, and the radius has to be taken from the
    // widened one.
    m_xBB = rxBox;
    ResetBB();
    CalculateRadiusFromBB();
}

void Tolva_Collision_HeightBox::SetHeight(float fHeight)
{
    if (fHeight == m_xBB.maxY)
        return;
    m_xBB.maxY = fHeight;
    // The box centre is worked out from the limits on each query, but the radius is stored. Left
    // at its old value after a raise, it could make the sphere check turn away rays that meet the
    // new top.
    CalculateRadiusFromBB();
}

Tolva_Collision_Pane::Tolva_Collision_Pane(float fWidth, float fHeight)
    : Tolva_Collision_Box(0.0f, 0.0f, 0.0f, 0.0f, -0.025f, 0.025f)
{
    // The base constructor received zero width and height, which ResetBB raised to 0.001. SetSize
    // puts the real limits in and leaves the z limits as they were given.
    SetSize(fWidth, fHeight);
}

bool Tolva_Collision_Pane::SetSize(float fWidth, float fHeight)
{
    // Both sizes must match for the early exit. A 3 by 4 pane has half extents (1.5, 2, 0.025) and
    // so a radius of about 2.5001.
    if (fWidth == m_xBB.maxX && fHeight == m_xBB.maxY)
        return false;
    m_xBB.maxX = fWidth;
    m_xBB.maxY = fHeight;
    CalculateRadiusFromBB();
    return true;
}

// ---------------------------------------------------------------------------
// Tolva_Collision_CompoundProxy

void Tolva_Collision_CompoundProxy::SetParts(std::vector<BoxPart> xBoxes, std::vector<SpherePart> xSpheres,
                                             std::vector<CylinderPart> xCylinders)
{
    // The box still describes the former parts until InitialiseBB runs, and LOSTestCompoundProxy
    // checks its sphere before looking at any part.
    m_xBoxes = std::move(xBoxes);
    m_xSpheres = std::move(xSpheres);
    m_xCylinders = std::move(xCylinders);
}

bool Tolva_Collision_CompoundProxy::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Collision_Object_Local;
    // Emptied before the first read, so no way out of this method leaves parts of an earlier
    // record behind.
    m_xBoxes.clear();
    m_xSpheres.clear();
    m_xCylinders.clear();
    Tolva_RecordReader xIn(rxStream);
    // The zero starts matter: a version 1 record has no sphere or cylinder count, and those two
    // then stay at none.
    unsigned int uSize = 0, uVersion = 0, uBoxes = 0, uSpheres = 0, uCylinders = 0;
    bool bOk = xIn.Read(uSize) && xIn.Read(uVersion);
    // The size word counts the version word, which has been read by now, so 4 is taken off: size
    // 20 leaves 16 bytes to pass. The test for at least 5 keeps the unsigned subtraction from
    // wrapping and leaves out size 4, where nothing remains.
    if (bOk && uVersion != 1 && uVersion != 2)
    {
        // A version this build does not know: its record is passed by its size.
        if (uSize >= 5)
            bOk = xIn.Skip(uSize - 4);
        if (!bOk)
            Tolva_CommandConsole::Printf("Compound proxy: a version %u record of %u bytes is cut short", uVersion,
                                         uSize);
        // With the parts gone, the box now comes from the backup object if there is one, or is the
        // small box at the origin.
        InitialiseBB();
        return bOk;
    }
    if (bOk)
        bOk = xIn.Read(uBoxes) && (uVersion < 2 || (xIn.Read(uSpheres) && xIn.Read(uCylinders)));
    // Each count is checked against the bytes left before anything is made
    // of it, so a damaged count is refused instead of allocated.
    const uint64_t uPartBytes = uint64_t{uBoxes} * kuBoxPartBytes + uint64_t{uSpheres} * kuSpherePartBytes +
                                uint64_t{uCylinders} * kuCylinderPartBytes;
    // The sum is 64-bit because a 32-bit product could wrap and pass this test: 71582789 boxes of
    // 60 bytes are 4294967340 bytes, which would wrap to 44.
    if (bOk && uPartBytes > xIn.GetRemaining())
    {
        Tolva_CommandConsole::Printf("Compound proxy: %u boxes, %u spheres and %u cylinders do not fit the record",
                                     uBoxes, uSpheres, uCylinders);
        InitialiseBB();
        return false;
    }
    if (bOk)
    {
        m_xBoxes.resize(uBoxes);
        // The field order has to match WriteToChunkStream. After a failed read the loops still
        // run, but bOk stops further reads.
        for (BoxPart& rxBox : m_xBoxes)
            bOk = bOk && xIn.Read(rxBox.halfExtents) && xIn.Read(rxBox.centre) && xIn.Read(rxBox.orientation.m);
        m_xSpheres.resize(uSpheres);
        for (SpherePart& rxSphere : m_xSpheres)
            bOk = bOk && xIn.Read(rxSphere.centre) && xIn.Read(rxSphere.radius);
        m_xCylinders.resize(uCylinders);
        for (CylinderPart& rxCylinder : m_xCylinders)
            bOk = bOk && xIn.Read(rxCylinder.centre) && xIn.Read(rxCylinder.halfAxis) && xIn.Read(rxCylinder.radius);
    }
    // A read that stopped midway leaves the arrays at full length with default entries at the end,
    // so all the parts are dropped rather than some kept.
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Compound proxy: the record is cut short");
        m_xBoxes.clear();
        m_xSpheres.clear();
        m_xCylinders.clear();
    }
    InitialiseBB();
    return bOk;
}

void Tolva_Collision_CompoundProxy::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace Tolva_Collision_Object_Local;
    // The 16 covers the version and the three counts; the size word does not count itself. One box
    // and one sphere give 16 + 60 + 16 = 92.
    const unsigned int uSize = 16u + GetBoxCount() * kuBoxPartBytes + GetSphereCount() * kuSpherePartBytes +
                               GetCylinderCount() * kuCylinderPartBytes;
    rxStream << uSize << kuNewestVersion << GetBoxCount() << GetSphereCount() << GetCylinderCount();
    for (const BoxPart& rxPart : m_xBoxes)
    {
        // Members go out one by one, so padding within the part structs never reaches the record.
        rxStream.Write(12, &rxPart.halfExtents);
        rxStream.Write(12, &rxPart.centre);
        rxStream.Write(36, rxPart.orientation.m);
    }
    for (const SpherePart& rxPart : m_xSpheres)
    {
        rxStream.Write(12, &rxPart.centre);
        rxStream << rxPart.radius;
    }
    for (const CylinderPart& rxPart : m_xCylinders)
    {
        rxStream.Write(12, &rxPart.centre);
        rxStream.Write(12, &rxPart.halfAxis);
        rxStream << rxPart.radius;
    }
}

void Tolva_Collision_CompoundProxy::InitialiseBB()
{
    // Starts from a fresh box, so growth from earlier parts or an earlier backup object is not
    // carried over.
    Tolva_Bounding_Box xBox;
    for (const BoxPart& rxPart : m_xBoxes)
    {
        // A negative half extent would swap min and max. LOSTestCompoundProxy takes the same
        // absolute values, so the bounds and the ray test agree.
        const Tolva_Vector_3 xHalf(std::fabs(rxPart.halfExtents.x), std::fabs(rxPart.halfExtents.y),
                                   std::fabs(rxPart.halfExtents.z));
        xBox.Expand(Tolva_Bounding_Box::FromOBB(Tolva_Bounding_Box(rxPart.centre - xHalf, rxPart.centre + xHalf),
                                                rxPart.orientation, true));
    }
    for (const SpherePart& rxPart : m_xSpheres)
    {
        const Tolva_Vector_3 xR(rxPart.radius, rxPart.radius, rxPart.radius);
        xBox.Expand(Tolva_Bounding_Box(rxPart.centre - xR, rxPart.centre + xR));
    }
    // Bounds a cylinder by its two axis ends plus the reach of the cap discs. Half axis (0, 2, 0)
    // with radius 0.5 reaches (0.5, 0, 0.5), so the box is the centre plus and minus (0.5, 2,
    // 0.5). Summing the two other squared components equals 1 - n_i^2 for a unit axis and cannot
    // put a negative number under the root.
    for (const CylinderPart& rxPart : m_xCylinders)
    {
        const Tolva_Vector_3& c = rxPart.centre;
        const Tolva_Vector_3& a = rxPart.halfAxis;
        const float fLength = a.Magnitude();
        // A zero axis skips the division and stays zero; the reach is then zero too, and the part
        // adds just its centre point.
        const Tolva_Vector_3 n = fLength > 0.0f ? a / fLength : a;
        // The cap discs reach r sqrt(1 - n_i^2) beyond the axis ends on axis i.
        const float afReach[3] = {rxPart.radius * std::sqrt(n.y * n.y + n.z * n.z),
                                  rxPart.radius * std::sqrt(n.x * n.x + n.z * n.z),
                                  rxPart.radius * std::sqrt(n.x * n.x + n.y * n.y)};
        Tolva_Vector_3 xMin, xMax;
        for (int i = 0; i < 3; ++i)
        {
            // The half axis may point either way along an axis, so both ends are compared.
            xMin[i] = std::min(c[i] + a[i], c[i] - a[i]) - afReach[i];
            xMax[i] = std::max(c[i] + a[i], c[i] - a[i]) + afReach[i];
        }
        xBox.Expand(Tolva_Bounding_Box(xMin, xMax));
    }
    // The slot is read again on each call, so an object placed in it later is picked up by the
    // next InitialiseBB. With neither parts nor a backup object nothing has been added to xBox,
    // and the zero box takes its place.
    if (m_ppxBackupObject && *m_ppxBackupObject)
        xBox.Expand((*m_ppxBackupObject)->GetBoundingBox());
    else if (m_xBoxes.empty() && m_xSpheres.empty() && m_xCylinders.empty())
        xBox = Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_xBB = xBox;
    ResetBB();
    CalculateRadiusFromBB();
}

float Tolva_Collision_CompoundProxy::SetBackupObject(Tolva_Collision_Object** ppxSlot)
{
    // The address of the slot is kept, not the object in it, so the slot must outlive its use by
    // this proxy. Passing null detaches the backup object but leaves the box and radius as they
    // are.
    m_ppxBackupObject = ppxSlot;
    if (!ppxSlot || !*ppxSlot)
        return 0.0f;
    // This grows the present box and never shrinks it; InitialiseBB is the way to bounds that no
    // longer include a former backup object.
    m_xBB.Expand((*ppxSlot)->GetBoundingBox());
    ResetBB();
    CalculateRadiusFromBB();
    return m_fRadius;
}

const Tolva_CollisionMesh* Tolva_Collision_CompoundProxy::GetMesh() const
{
    // Asks the backup object through its own virtual GetMesh, so a compound proxy in the slot
    // passes the question on. A chain of slots must not lead back to this proxy, or the calls
    // would not end.
    return m_ppxBackupObject && *m_ppxBackupObject ? (*m_ppxBackupObject)->GetMesh() : nullptr;
}

bool Tolva_Collision_CompoundProxy::LOSTest(const Tolva_Vector_3& xPosition, const Tolva_Matrix_3x3& xOrientation,
                                            const Tolva_LOS_InputData& rxIn, Tolva_LOS_OutputData& rxOut) const
{
    bool bAnswered = false;
    const bool bHit = LOSTestCoarse(xPosition, xOrientation, rxIn, rxOut, bAnswered);
    // A coarse miss is final: the parts are tried only when the query asked for neither coarse
    // test.
    return bAnswered ? bHit : LOSTestCompoundProxy(xPosition, xOrientation, rxIn, rxOut);
}

bool Tolva_Collision_CompoundProxy::LOSTestCompoundProxy(const Tolva_Vector_3& xPosition,
                                                         const Tolva_Matrix_3x3& xOrientation,
                                                         const Tolva_LOS_InputData& rxIn,
                                                         Tolva_LOS_OutputData& rxOut) const
{
    using Tolva_Collision_Object_Local::NormalOrUp;
    // Parts carry no flags of their own, so the object's flags decide for the whole union.
    if (IsExcluded(rxIn))
        return false;
    Tolva_Vector_3 xStart, xDirection;
    if (!TestSphereAndLocalise(xPosition, xOrientation, rxIn, rxOut, xStart, xDirection))
        return false;
    bool bHit = false;
    // Each accepted hit lowers rxOut.fHitDistance, which the next part is compared with, so the
    // order of parts does not decide the nearest distance. From 10, a box at 5 and then a sphere
    // at 3 are both taken, and a cylinder at 4 is refused. The normal must arrive in proxy space;
    // the turn to world happens here.
    auto accept = [&](float fT, const Tolva_Vector_3& xProxyNormal) {
        Accept(rxOut, fT, m_usCollisionFlags, m_uMaterialResponseHash, xOrientation.Transform(xProxyNormal));
        bHit = true;
    };
    for (const BoxPart& rxPart : m_xBoxes)
    {
        // Undoes the part's placement in reverse order: centre off first, then the rotation. The
        // part is then a box about the origin, and t still measures along the original ray.
        const Tolva_Vector_3 xPartStart = rxPart.orientation.TransformByTranspose(xStart - rxPart.centre);
        const Tolva_Vector_3 xPartDirection = rxPart.orientation.TransformByTranspose(xDirection);
        const Tolva_Vector_3 xHalf(std::fabs(rxPart.halfExtents.x), std::fabs(rxPart.halfExtents.y),
                                   std::fabs(rxPart.halfExtents.z));
        float fT = 0.0f;
        Tolva_Vector_3 xNormal;
        if (Tolva_Maths::RayIntersectsBoundingBox(xPartStart, xPartDirection, Tolva_Bounding_Box(-xHalf, xHalf), &fT,
                                                  nullptr, nullptr, &xNormal) &&
            fT < rxOut.fHitDistance)
            accept(fT, rxPart.orientation.Transform(xNormal));
    }
    for (const SpherePart& rxPart : m_xSpheres)
    {
        float fT = 0.0f;
        // NormalOrUp covers a hit exactly at the centre, as a zero radius can give, where there is
        // no direction to normalise.
        if (Tolva_Maths::RayIntersectsSphere(xStart, xDirection, rxPart.centre, rxPart.radius, &fT, false) &&
            fT < rxOut.fHitDistance)
            accept(fT, NormalOrUp(xStart + xDirection * fT - rxPart.centre));
    }
    for (const CylinderPart& rxPart : m_xCylinders)
    {
        // The cylinder test takes one end and the full axis, while the part stores its middle and
        // half axis. Centre (0, 0, 0) with half axis (0, 2, 0) becomes base (0, -2, 0) and axis
        // (0, 4, 0).
        const Tolva_Vector_3 xBase = rxPart.centre - rxPart.halfAxis;
        float fT = 0.0f;
        int iPart = 0;
        if (!Tolva_Maths::RayIntersectsCylinder(xStart, xDirection, xBase, rxPart.halfAxis * 2.0f, rxPart.radius,
                                                &fT, &iPart) ||
            !(fT < rxOut.fHitDistance))
            continue;
        Tolva_Vector_3 xNormal;
        // The sign of iPart picks the surface: positive the cap the half axis points to, negative
        // the cap at the base, zero the curved side.
        if (iPart > 0)
            xNormal = rxPart.halfAxis;
        else if (iPart < 0)
            xNormal = -rxPart.halfAxis;
        else
        {
            const Tolva_Vector_3 xAxis = rxPart.halfAxis.GetNormalised();
            // Removing the part along the axis leaves the radial direction. With the axis along y
            // and a hit (0.5, 3, 0) from the base, the dot product is 3 and (0.5, 0, 0) remains.
            const Tolva_Vector_3 xFromBase = xStart + xDirection * fT - xBase;
            xNormal = xFromBase - xAxis * xFromBase.Dot(xAxis);
        }
        // The half axis and the radial offset are generally not of unit length, so all three cases
        // are normalised here.
        accept(fT, NormalOrUp(xNormal));
    }
    return bHit;
}
