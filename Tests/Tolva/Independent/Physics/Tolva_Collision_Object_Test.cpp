/*
 * Checks the bounding boxes, radii, polygon output and ray tests of the box-shaped collision
 * objects and of the compound proxy. The box tests construct objects directly and compare them
 * with tables of expected values. The proxy tests mostly build a record as bytes, read it through
 * a memory stream and then query the resulting parts, box and radius. Ray tests share one pattern:
 * the output is seeded with a distance, the ray is cast, and the output is compared with a hit
 * worked out by hand or with the seed.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_TestCollision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tolva_collision_object_test
{
using Bytes = std::vector<unsigned char>;

void Put32(Bytes& rx, uint32_t u)
{
    tolva_test::AppendWords(rx, {u});
}
void PutFloats(Bytes& rx, std::initializer_list<float> xValues)
{
    for (float f : xValues)
        tolva_test::AppendWords(rx, {f});
}

// With the defaults no query bits are set and no flags are excluded, so the ray goes on to the
// exact shape.
Tolva_LOS_InputData Ray(const Tolva_Vector_3& xFrom, const Tolva_Vector_3& xDirection, unsigned char ucOptions = 0,
                        unsigned int uExclude = 0)
{
    return tolva_test::CollisionRay(xFrom, xDirection, ucOptions, uExclude);
}

// A quarter turn about y: local x goes to world -z, local z to world x.
const Tolva_Matrix_3x3 kxQuarterTurn = Tolva_Matrix_3x3::FromColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0});

// An axis whose minimum equals its maximum gets 0.001 added to the maximum at construction, so 2
// to 2 becomes 2 to 2.001, while axes with any extent stay as given.
TEST(Tolva_Collision_Object, BoxesThickenFlatAxesAndKeepTheirRadius)
{
    // Default: every field zero.
    const Tolva_Collision_Object xPlain;
    EXPECT_EQ(xPlain.GetBoundingBox(), Tolva_Bounding_Box(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(xPlain.GetRadius(), 0.0f);
    EXPECT_EQ(xPlain.GetMesh(), nullptr);
    EXPECT_EQ(xPlain.GetCompoundProxy(), nullptr);

    struct Case
    {
        Tolva_Bounding_Box xGiven;
        Tolva_Bounding_Box xKept;
    };
    const Case axCases[] = {
        {{-1, 1, -2, 2, -3, 3}, {-1, 1, -2, 2, -3, 3}},
        {{2, 2, 0, 1, 0, 1}, {2, 2.001f, 0, 1, 0, 1}},
        {{0, 0, 0, 0, 0, 0}, {0, 0.001f, 0, 0.001f, 0, 0.001f}},
    };
    for (const Case& rxCase : axCases)
    {
        const Tolva_Collision_Box xBox(rxCase.xGiven);
        EXPECT_EQ(xBox.GetBoundingBox(), rxCase.xKept);
        // The radius is half the diagonal of the box as kept, after thickening. The first case has
        // half sizes 1, 2 and 3, which gives sqrt(14), about 3.742.
        EXPECT_FLOAT_EQ(xBox.GetRadius(), (rxCase.xKept.GetSize() * 0.5f).Magnitude());
        EXPECT_EQ(xBox.GetCollisionFlags(), 0);
        EXPECT_EQ(xBox.GetMaterialResponseHash(), 0u);
    }

    Tolva_Collision_HeightBox xHeight(-1, 1, -1, 1, -1, 1);
    const float fRadius = xHeight.GetRadius();
    // The top already stands at 1, so this call must leave the radius exactly as it was.
    xHeight.SetHeight(1.0f);
    EXPECT_EQ(xHeight.GetRadius(), fRadius);
    xHeight.SetHeight(-1.0f); // flat now: no thickening
    EXPECT_EQ(xHeight.GetBoundingBox().maxY, -1.0f);
    // With no height left the half sizes are 1, 0 and 1, so the radius is recomputed as sqrt(2).
    EXPECT_FLOAT_EQ(xHeight.GetRadius(), std::sqrt(2.0f));

    // A pane of size (0, 0) keeps max x and max y at 0: the construction's
    // thickening is overwritten and not applied again.
    Tolva_Collision_Pane xPane(0.0f, 0.0f);
    EXPECT_EQ(xPane.GetBoundingBox(), Tolva_Bounding_Box(0, 0, 0, 0, -0.025f, 0.025f));
    // The return value tells whether the size changed: true for the new size, false when the same
    // size is set again. The pane grows from its corner at 0 towards positive x and y and is not
    // centred; only z is symmetric.
    EXPECT_TRUE(xPane.SetSize(2.0f, 3.0f));
    EXPECT_FALSE(xPane.SetSize(2.0f, 3.0f));
    EXPECT_EQ(xPane.GetBoundingBox(), Tolva_Bounding_Box(0, 2, 0, 3, -0.025f, 0.025f));
    EXPECT_FLOAT_EQ(xPane.GetRadius(), Tolva_Vector_3(1.0f, 1.5f, 0.025f).Magnitude());
}

// A box yields 12 triangles, two in a row for each face, so triangle i belongs to face i / 2. The
// table below must stay in the order in which the box emits its faces.
TEST(Tolva_Collision_Object, BoxPolyArrayIsTheOutwardTableUpToTheLimit)
{
    const Tolva_Collision_Box xBox(-1, 1, -2, 2, -3, 3);
    const Tolva_Vector_3 xAt(10, 0, 0);
    // Face normals of the table's pairs, in the box's own space.
    const Tolva_Vector_3 axFaceNormal[6] = {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (const Tolva_Matrix_3x3* pxOrientation : {static_cast<const Tolva_Matrix_3x3*>(nullptr), &kxQuarterTurn})
    {
        // The limits cover a negative one, which counts as 0, one that ends inside a pair (5 stops
        // after the first triangle of the third face), the exact number, and one beyond it, which
        // is held at 12.
        for (int iMax : {-3, 0, 1, 5, 12, 20})
        {
            Tolva_Collision_Poly axOut[12] = {};
            Tolva_Collision_Poly* pxCursor = axOut;
            const int iExpected = iMax < 0 ? 0 : (iMax > 12 ? 12 : iMax);
            // This must stop the test on a mismatch, since the loop below indexes the array by the
            // expected number.
            ASSERT_EQ(xBox.FillPolyArray(iMax, pxCursor, xAt, pxOrientation), iExpected) << iMax;
            // The cursor is passed by reference and ends just behind the last triangle written, so
            // that a caller can go on appending from there.
            EXPECT_EQ(pxCursor, axOut + iExpected);
            for (int i = 0; i < iExpected; ++i)
            {
                const Tolva_Vector_3 xWant =
                    pxOrientation ? pxOrientation->Transform(axFaceNormal[i / 2]) : axFaceNormal[i / 2];
                EXPECT_NEAR((axOut[i].normal - xWant).Magnitude(), 0.0f, 1e-6f) << i;
                // Every corner lies on that face of the placed box.
                for (const Tolva_Vector_3& rxCorner : {axOut[i].a, axOut[i].b, axOut[i].c})
                {
                    // The transpose of a rotation is its inverse, so this takes the corner back
                    // into the box's own space once the position is subtracted.
                    const Tolva_Vector_3 xLocal =
                        pxOrientation ? pxOrientation->TransformByTranspose(rxCorner - xAt) : rxCorner - xAt;
                    const Tolva_Vector_3 xHalf(1, 2, 3);
                    // A point lies on a face when its distance along the outward normal equals the
                    // half size on that axis. For the normal (0, 0, -1) the dot product with (1,
                    // 2, 3) is -3, so its absolute value, 3, is the distance wanted.
                    EXPECT_NEAR(xLocal.Dot(axFaceNormal[i / 2]), std::fabs(xHalf.Dot(axFaceNormal[i / 2])), 1e-5f);
                }
            }
        }
    }
    // A null cursor yields 0 polygons even though the limit would allow all 12.
    Tolva_Collision_Poly* pxNull = nullptr;
    EXPECT_EQ(xBox.FillPolyArray(12, pxNull, xAt, nullptr), 0);
}
TEST(Tolva_Collision_Object, RotatedBoxAndSphereRaysTakeOnlyNearerHits)
{
    // A box 2 x 4 x 6 (local) turned a quarter about y and placed at (10, 0, 0):
    // in the world it spans x 7 to 13 and z -1 to 1.
    Tolva_Collision_Box xBox(-1, 1, -2, 2, -3, 3);
    xBox.SetMaterialResponseHash(0x5151);
    xBox.SetCollisionFlags(0x4);
    const Tolva_Vector_3 xAt(10, 0, 0);
    struct Case
    {
        const char* szWhat;
        Tolva_Vector_3 xFrom;
        Tolva_Vector_3 xDirection;
        unsigned char ucOptions;
        unsigned int uExclude;
        float fSeed;
        bool bHit;
        float fT;
        Tolva_Vector_3 xNormal;
    };
    // The half sizes 1, 2 and 3 give a radius of sqrt(14), so the sphere is entered at about
    // 6.258, before the face at 7. A seed of 6 therefore refuses the sphere hit.
    const float fSphere = 10.0f - std::sqrt(14.0f); // the bounding sphere from -x
    // The seed is the distance a hit has to beat, and equality is not enough: the face at 7 is
    // refused with a seed of 7. The ray at z 1.5 passes outside the box's world range of -1 to 1
    // but still crosses its bounding sphere, so it shows that the sphere alone does not count as a
    // hit.
    const Case axCases[] = {
        {"face from -x", {0, 0, 0}, {1, 0, 0}, 0, 0, 1e30f, true, 7.0f, {-1, 0, 0}},
        {"face from +z", {10, 0, 5}, {0, 0, -1}, 0, 0, 1e30f, true, 4.0f, {0, 0, 1}},
        {"misses beside the box", {0, 0, 1.5f}, {1, 0, 0}, 0, 0, 1e30f, false, 0, {}},
        {"hit no nearer than the seed", {0, 0, 0}, {1, 0, 0}, 0, 0, 7.0f, false, 0, {}},
        {"excluded flags", {0, 0, 0}, {1, 0, 0}, 0, 0x4, 1e30f, false, 0, {}},
        {"pointing away", {0, 0, 0}, {-1, 0, 0}, 0, 0, 1e30f, false, 0, {}},
        {"sphere query", {0, 0, 0}, {1, 0, 0}, Tolva_Collision_Object::kucQuerySphere, 0, 1e30f, true, fSphere, {-1, 0, 0}},
        {"sphere query, nearer seed", {0, 0, 0}, {1, 0, 0}, Tolva_Collision_Object::kucQuerySphere, 0, 6.0f, false, 0, {}},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_LOS_OutputData xOut;
        xOut.Reset(rxCase.fSeed);
        // A marker value, so that a miss which writes to the output can be told from one that
        // leaves it alone. A hit must replace it with -1, as a plain box has no parts to name.
        xOut.aiPartIndex[0] = 5;
        const Tolva_LOS_InputData xIn = Ray(rxCase.xFrom, rxCase.xDirection, rxCase.ucOptions, rxCase.uExclude);
        const bool bHit = rxCase.ucOptions & Tolva_Collision_Object::kucQuerySphere
                              ? xBox.LOSTestSphere(xAt, kxQuarterTurn, xIn, xOut)
                              : xBox.LOSTest(xAt, kxQuarterTurn, xIn, xOut);
        ASSERT_EQ(bHit, rxCase.bHit) << rxCase.szWhat;
        if (!bHit)
        {
            EXPECT_EQ(xOut.fHitDistance, rxCase.fSeed) << rxCase.szWhat;
            EXPECT_EQ(xOut.aiPartIndex[0], 5) << rxCase.szWhat;
            continue;
        }
        EXPECT_NEAR(xOut.fHitDistance, rxCase.fT, 1e-4f) << rxCase.szWhat;
        EXPECT_NEAR((xOut.normal - rxCase.xNormal).Magnitude(), 0.0f, 1e-5f) << rxCase.szWhat;
        EXPECT_EQ(xOut.aiPartIndex[0], -1);
        EXPECT_EQ(xOut.aiPartIndex[1], -1);
        // A hit copies the box's collision flags and material hash into the output.
        EXPECT_EQ(xOut.uSurfaceFlags, 0x4);
        EXPECT_EQ(xOut.uSurfaceID, 0x5151u);
    }
}

// Compound proxy records as stored: size word, version, counts, parts.
Bytes ProxyRecord(uint32_t uVersion, const std::vector<std::vector<float>>& axBoxes,
                  const std::vector<std::vector<float>>& axSpheres, const std::vector<std::vector<float>>& axCylinders)
{
    // The body is built first because the leading size word counts the bytes after itself. The two
    // version 2 test records with one part of each kind have a body of 16 bytes of version and
    // counts plus 60, 16 and 28 bytes of parts, 120 in all, and so take 124 bytes. For other
    // versions pass no spheres or cylinders: their counts are not written, but their floats would
    // be.
    Bytes xBody;
    Put32(xBody, uVersion);
    Put32(xBody, static_cast<uint32_t>(axBoxes.size()));
    if (uVersion == 2)
    {
        Put32(xBody, static_cast<uint32_t>(axSpheres.size()));
        Put32(xBody, static_cast<uint32_t>(axCylinders.size()));
    }
    for (const auto* paxParts : {&axBoxes, &axSpheres, &axCylinders})
        for (const std::vector<float>& afPart : *paxParts)
            for (float f : afPart)
                PutFloats(xBody, {f});
    Bytes x;
    Put32(x, static_cast<uint32_t>(xBody.size()));
    x.insert(x.end(), xBody.begin(), xBody.end());
    return x;
}

bool ReadProxy(Tolva_Collision_CompoundProxy& rxProxy, const Bytes& xBytes, unsigned int* puConsumed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    const bool bOk = rxProxy.ReadFromChunkStream(xIn);
    // The position is reported whether or not the read succeeded.
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bOk;
}

// A unit box part at the origin turned 45 degrees about y, a sphere of
// radius 1 at (0, 0, 5), a cylinder along x from (-1, 0, -5) to (3, 0, -5)
// of radius 0.5.
const float kfDiag = 0.70710678f;
// Three half sizes, the centre, then nine matrix elements.
const std::vector<std::vector<float>> kaxBoxes = {
    {1, 1, 1, 0, 0, 0, kfDiag, 0, kfDiag, 0, 1, 0, -kfDiag, 0, kfDiag}};
// The centre, then the radius.
const std::vector<std::vector<float>> kaxSpheres = {{0, 0, 5, 1}};
// The centre, half the axis as a vector, then the radius: (1, 0, -5) minus and plus (2, 0, 0)
// gives the two ends.
const std::vector<std::vector<float>> kaxCylinders = {{1, 0, -5, 2, 0, 0, 0.5f}};

TEST(Tolva_Collision_CompoundProxy, RecordsOfEachVersionAndDamagedOnes)
{
    Tolva_Collision_CompoundProxy xProxy;
    const Bytes xTwo = ProxyRecord(2, kaxBoxes, kaxSpheres, kaxCylinders);
    unsigned int uConsumed = 0;
    ASSERT_TRUE(ReadProxy(xProxy, xTwo, &uConsumed));
    EXPECT_EQ(uConsumed, xTwo.size());
    ASSERT_EQ(xProxy.GetBoxCount(), 1u);
    ASSERT_EQ(xProxy.GetSphereCount(), 1u);
    ASSERT_EQ(xProxy.GetCylinderCount(), 1u);
    EXPECT_EQ(xProxy.GetCylinders()[0].radius, 0.5f);
    // The positive sign matters: the mirrored element is -kfDiag, so a matrix read transposed
    // would fail here.
    EXPECT_EQ(xProxy.GetBoxes()[0].orientation(0, 2), kfDiag);
    // The box: the turned unit box reaches sqrt 2 in x and z; the sphere
    // reaches z 6; the cylinder x -1 to 3, z -5.5 (its caps are upright
    // discs of radius 0.5).
    const Tolva_Bounding_Box& rxBox = xProxy.GetBoundingBox();
    EXPECT_NEAR(rxBox.minX, -1.41421f, 1e-4f);
    EXPECT_NEAR(rxBox.maxX, 3.0f, 1e-5f);
    EXPECT_NEAR(rxBox.minY, -1.0f, 1e-5f);
    EXPECT_NEAR(rxBox.maxY, 1.0f, 1e-5f);
    EXPECT_NEAR(rxBox.minZ, -5.5f, 1e-5f);
    EXPECT_NEAR(rxBox.maxZ, 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(xProxy.GetRadius(), (rxBox.GetSize() * 0.5f).Magnitude());
    EXPECT_EQ(xProxy.GetCompoundProxy(), &xProxy);
    EXPECT_EQ(xProxy.GetMesh(), nullptr);

    // Version 1: boxes only.
    Tolva_Collision_CompoundProxy xOne;
    ASSERT_TRUE(ReadProxy(xOne, ProxyRecord(1, kaxBoxes, {}, {})));
    EXPECT_EQ(xOne.GetBoxCount(), 1u);
    EXPECT_EQ(xOne.GetSphereCount(), 0u);

    // Version 3 of size 20: 16 bytes skipped, no parts, a 0.001 cube at the
    // origin.
    Bytes xThree;
    Put32(xThree, 20);
    Put32(xThree, 3);
    for (int i = 0; i < 4; ++i)
        Put32(xThree, 0xEEEEEEEEu);
    Put32(xThree, 0x1234); // what follows the record
    // The proxy still holds the parts of the version 2 record, so this also shows that a new read
    // drops them. The reader stops at 24 bytes, the size word plus 20, and leaves the following
    // word unread.
    ASSERT_TRUE(ReadProxy(xProxy, xThree, &uConsumed));
    EXPECT_EQ(uConsumed, 24u);
    EXPECT_EQ(xProxy.GetBoxCount() + xProxy.GetSphereCount() + xProxy.GetCylinderCount(), 0u);
    EXPECT_EQ(xProxy.GetBoundingBox(), Tolva_Bounding_Box(0, 0.001f, 0, 0.001f, 0, 0.001f));

    // Damaged: counts past the bytes, a record cut short anywhere.
    Bytes xHuge = xTwo;
    // The box count starts at byte 8, and its highest byte turns 1 into 0x40000001. At 60 bytes a
    // box the product wraps to 60 in 32 bits, exactly the size of the one box present, so a bounds
    // check on a wrapped product would let this record pass.
    xHuge[8 + 3] = 0x40; // box count
    Bytes xHugeCylinders = xTwo;
    // The cylinder count starts at byte 16; this makes it 65537, far more than the 28 bytes of
    // cylinder data can hold, though the boxes and spheres before it are intact.
    xHugeCylinders[16 + 2] = 0x01;
    for (const Bytes& rxBad : {xHuge, xHugeCylinders})
    {
        Tolva_Collision_CompoundProxy xBad;
        EXPECT_FALSE(ReadProxy(xBad, rxBad));
        EXPECT_EQ(xBad.GetBoxCount() + xBad.GetSphereCount() + xBad.GetCylinderCount(), 0u);
    }
    // Tries each length from an empty buffer to one byte short of the full record. A failed read
    // must leave no parts behind, even when the cut falls after some complete ones.
    for (size_t uCut = 0; uCut < xTwo.size(); ++uCut)
    {
        Tolva_Collision_CompoundProxy xBad;
        EXPECT_FALSE(ReadProxy(xBad, Bytes(xTwo.begin(), xTwo.begin() + static_cast<long>(uCut)))) << uCut;
        EXPECT_EQ(xBad.GetBoxCount() + xBad.GetSphereCount() + xBad.GetCylinderCount(), 0u);
    }
}

TEST(Tolva_Collision_CompoundProxy, RaysFindTheNearestPartWhateverTheOrder)
{
    Tolva_Collision_CompoundProxy xProxy;
    ASSERT_TRUE(ReadProxy(xProxy, ProxyRecord(2, kaxBoxes, kaxSpheres, kaxCylinders)));
    xProxy.SetMaterialResponseHash(0x77);
    const Tolva_Vector_3 xAt(0, 0, 100);
    struct Case
    {
        const char* szWhat;
        Tolva_Vector_3 xFrom; // proxy space, the proxy turned a quarter about y
        Tolva_Vector_3 xDirection;
        bool bHit;
        float fT;
        Tolva_Vector_3 xNormal; // proxy space
    };
    // The first ray runs at z 0.2 because at z 0 it would strike the edge between two faces, where
    // the normal is ambiguous. The face it meets satisfies x = z - sqrt(2), so the distance from x
    // -5 is 5.2 - 1.41421, about 3.786. The last ray starts within the proxy's bounds but touches
    // no part, and must be a miss.
    const Case axCases[] = {
        {"turned box face", {-5, 0, 0.2f}, {1, 0, 0}, true, 5.2f - 1.41421356f, {-kfDiag, 0, kfDiag}},
        {"sphere", {0, 0, 10}, {0, 0, -1}, true, 4.0f, {0, 0, 1}},
        {"cylinder side", {2, 5, -5}, {0, -1, 0}, true, 4.5f, {0, 1, 0}},
        {"cylinder end cap", {10, 0, -5}, {-1, 0, 0}, true, 7.0f, {1, 0, 0}},
        {"cylinder start cap", {-10, 0, -5}, {1, 0, 0}, true, 9.0f, {-1, 0, 0}},
        {"inside the sphere of the proxy, between the parts", {2.5f, 0, 2.5f}, {0, 1, 0}, false, 0, {}},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_LOS_OutputData xOut;
        xOut.Reset(1e30f);
        // The start is turned and then moved, while the direction is only turned. Distances
        // therefore stay as in proxy space, and just the normals need turning before they are
        // compared.
        const bool bHit = xProxy.LOSTest(xAt, kxQuarterTurn,
                                         Ray(xAt + kxQuarterTurn.Transform(rxCase.xFrom),
                                             kxQuarterTurn.Transform(rxCase.xDirection)),
                                         xOut);
        ASSERT_EQ(bHit, rxCase.bHit) << rxCase.szWhat;
        if (!bHit)
        {
            EXPECT_EQ(xOut.fHitDistance, 1e30f);
            continue;
        }
        EXPECT_NEAR(xOut.fHitDistance, rxCase.fT, 1e-4f) << rxCase.szWhat;
        EXPECT_NEAR((xOut.normal - kxQuarterTurn.Transform(rxCase.xNormal)).Magnitude(), 0.0f, 1e-4f)
            << rxCase.szWhat;
        EXPECT_EQ(xOut.uSurfaceID, 0x77u);
    }

    // Two overlapping spheres along the ray: the nearer wins in either order.
    using Sphere = Tolva_Collision_CompoundProxy::SpherePart;
    // From z -10 the near sphere is met at z -1, distance 9, and the far one at z 0, distance 10.
    // When the near one is tested first, the later hit must not replace it.
    for (bool bNearFirst : {true, false})
    {
        Tolva_Collision_CompoundProxy xTwo;
        const Sphere xNear{{0, 0, 0}, 1.0f}, xFar{{0, 0, 1}, 1.0f};
        xTwo.SetParts({}, bNearFirst ? std::vector<Sphere>{xNear, xFar} : std::vector<Sphere>{xFar, xNear}, {});
        // Needed after SetParts so that the proxy's bounds take in the new parts before a ray is
        // cast.
        xTwo.InitialiseBB();
        Tolva_LOS_OutputData xOut;
        ASSERT_TRUE(xTwo.LOSTest({}, {}, Ray({0, 0, -10}, {0, 0, 1}), xOut));
        EXPECT_FLOAT_EQ(xOut.fHitDistance, 9.0f);
    }
    // The query's box and sphere bits stop at the proxy's box and sphere.
    Tolva_LOS_OutputData xOut;
    // The same ray missed the parts above. With this bit set it reports the proxy's box instead,
    // at distance 0 since it starts inside.
    ASSERT_TRUE(xProxy.LOSTest({}, {}, Ray({2.5f, 0, 2.5f}, {0, 1, 0}, Tolva_Collision_Object::kucQueryRotatedBB), xOut));
    EXPECT_EQ(xOut.fHitDistance, 0.0f); // from inside the box
}

TEST(Tolva_Collision_CompoundProxy, BackupObjectGrowsTheBoxAndLendsItsMesh)
{
    Tolva_Collision_CompoundProxy xProxy;
    ASSERT_TRUE(ReadProxy(xProxy, ProxyRecord(2, {}, kaxSpheres, {})));
    // The argument is the address of a pointer, so both a null address and a slot holding null
    // count as no backup object. Each returns 0 and lends no mesh.
    EXPECT_EQ(xProxy.SetBackupObject(nullptr), 0.0f);
    Tolva_Collision_Object* pxEmptySlot = nullptr;
    EXPECT_EQ(xProxy.SetBackupObject(&pxEmptySlot), 0.0f);
    EXPECT_EQ(xProxy.GetMesh(), nullptr);

    Tolva_CollisionMesh xMesh;
    xMesh.SetBoundingBox(Tolva_Bounding_Box(-4, 0, 0, 2, 0, 1), 1.0f);
    Tolva_Collision_Object* pxSlot = &xMesh;
    const float fRadius = xProxy.SetBackupObject(&pxSlot);
    // The sphere part spans x -1 to 1, y -1 to 1 and z 4 to 6. Joined with the mesh's box this
    // gives x -4 to 1, y -1 to 2 and z 0 to 6, and the returned radius is that of the joined box,
    // about 4.183.
    EXPECT_EQ(xProxy.GetBoundingBox(), Tolva_Bounding_Box(-4, 1, -1, 2, 0, 6));
    EXPECT_FLOAT_EQ(fRadius, Tolva_Vector_3(2.5f, 1.5f, 3.0f).Magnitude());
    EXPECT_EQ(xProxy.GetMesh(), &xMesh);
    EXPECT_EQ(xProxy.GetCompoundProxy(), &xProxy);
    // A proxy without parts takes the backup object's box.
    Tolva_Collision_CompoundProxy xBare;
    xBare.SetBackupObject(&pxSlot);
    xBare.InitialiseBB();
    // The match is exact, so the small default cube of an empty proxy must not be merged in: it
    // would push the maximum x from 0 to 0.001.
    EXPECT_EQ(xBare.GetBoundingBox(), xMesh.GetBoundingBox());
}
} // namespace tolva_collision_object_test
