// The instance queries over one loaded scene: instances in lanes 10 m apart
// along y, each a copy of a quad (or a sloped triangle) standing across the
// x axis 10 m from x = 0, with rays along x.
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tests/Tolva/Independent/Instance/Tolva_TestInstanceBVH.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <thread>
#include <vector>

namespace tolva_instance_queries_test
{
using System = Tolva_Instance_System;

// The first two go into a template's flags, the third into an instance's, where it lies between
// the template index in the low bits and the render group from bit 27 up.
constexpr uint32_t kuSways = 1u, kuRestrictsVision = 1u << 4, kuNoLocalShadow = 1u << 25;

// Template-space geometry: meshes 0-2 the quad x = 0, |y|, |z| <= 1, facing
// -x (one-sided; two-sided; flags 0x18), mesh 3 none, mesh 4 a triangle of
// the plane x + z = 0 facing -x and -z.
struct Mesh
{
    std::vector<float> xVertices;
    // Written as 8 raw bytes, so it holds four indices or is empty for a mesh without polygons;
    // 0xFFFF as d makes the polygon a triangle.
    std::vector<uint16_t> xPolygon; // a, b, c, d
    uint16_t uFlags;
    uint32_t uSurface;
};
std::vector<float> const kxQuad = {0, -1, -1, 0, -1, 1, 0, 1, 1, 0, 1, -1};
Mesh const kaxMeshes[] = {
    {kxQuad, {0, 1, 2, 3}, 0x00, 0x111},
    {kxQuad, {0, 1, 2, 3}, 0x01, 0x222},
    {kxQuad, {0, 1, 2, 3}, 0x18, 0x333},
    {{}, {}, 0, 0},
    {{-1, -1, 1, 0, 1, 0, 1, -1, -1}, {0, 1, 2, 0xFFFF}, 0x00, 0x555},
};

// The values index kaxTemplates and are also packed into the stored instance flags, so both lists
// must keep the same order.
enum Template : uint32_t
{
    ONE_SIDED,
    TWO_SIDED,
    FLAGGED,
    NO_MESH,
    SLOPED,
    VISION,    // restricts AI vision (mesh 0)
    SOUND_A,     // sways, sound 0xA1 (no mesh, as the ones below)
    SOUND_B,     // sways, sound 0xB2
    SOUND_FIXED, // a sound but no sway
};
struct TemplateDef
{
    uint32_t uMesh, uFlags, uSound;
};
TemplateDef const kaxTemplates[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0},
                                    {0, kuRestrictsVision, 0}, {3, kuSways, 0xA1}, {3, kuSways, 0xB2}, {3, 0, 0xC3}};

struct InstanceDef
{
    Template eTemplate;
    Tolva_Vector_3 xPosition;
    uint32_t uGroup = 0;
    // Where the template's x, y and z axes end up in the world; a longer column scales the mesh
    // along that axis.
    Tolva_Vector_3 axColumns[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    uint32_t uExtraFlags = 0;
};
Tolva_Vector_3 const kxSoundPoint(100, 0, 0);
// The tests name instances by their position here (0, 10 and 11) and by their lane, so a new entry
// belongs at the end, in a lane no ray uses.
InstanceDef const kaxInstances[] = {
    {ONE_SIDED, {10, 0, 0}},                                       // 0
    {TWO_SIDED, {10, 10, 0}},                                      // 1
    {FLAGGED, {10, 20, 0}},                                        // 2
    {NO_MESH, {10, 30, 0}},                                        // 3
    {ONE_SIDED, {10, 40, 0}, 0, {{1, 0, 0}, {0, 3, 0}, {0, 0, 3}}}, // 4: three times as tall and wide
    {SLOPED, {10, 50, 0}, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 2}}},    // 5: twice as tall
    {ONE_SIDED, {10, 60, 0}, 5},                                   // 6: group 5
    {ONE_SIDED, {10, 70, 0}},                                      // 7: behind 8
    {TWO_SIDED, {5, 70, 0}},                                       // 8
    {ONE_SIDED, {10, 80, 0}, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, kuNoLocalShadow}, // 9
    {VISION, {10, 90, 0}},                                         // 10
    {VISION, {10, 100, 0}, 6},                                     // 11: group 6
    {SOUND_A, kxSoundPoint + Tolva_Vector_3(1, 0, 0), 7},          // 12: 1 m, group 7
    {SOUND_B, kxSoundPoint + Tolva_Vector_3(0, 1.5f, 0)},          // 13: 1.5 m
    {SOUND_FIXED, kxSoundPoint + Tolva_Vector_3(0, 0, 0.5f)},      // 14: nearest, but fixed
    {SOUND_A, Tolva_Vector_3(200, 2, 0)},                          // 15: 2 m from (200, 0, 0)
};

// The instances' leaf boxes: 1 m deep, 2 m past the quad on either side.
using tolva_test_instance_bvh::Boxes;
using tolva_test_instance_bvh::WriteBVH;

// The scene as an "INST" body, loaded through Load.
bool LoadScene()
{
    // The body has no field names, so the order of the writes is the format: instances, templates,
    // packet counts, instance hierarchy, then the line-of-sight meshes with a hierarchy for each.
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut << static_cast<unsigned int>(std::size(kaxInstances));
    Boxes xInstanceBoxes;
    for (InstanceDef const& rx : kaxInstances)
    {
        Tolva_Instance_StoredRecord xRecord{};
        for (int i = 0; i < 3; ++i)
            xRecord.m_afPosition[i] = rx.xPosition[i];
        // Turns the columns into three rows of four half floats, leaving the fourth of each row
        // zero. Instance 5's z column (0, 0, 2) puts its 2 at index 2 * 4 + 2 = 10.
        for (int iRow = 0; iRow < 3; ++iRow)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                xRecord.m_ausTransform[iRow * 4 + iColumn] = Tolva_FloatToHalf(rx.axColumns[iColumn][iRow]);
        // Template index, group and extra flags share one word: instance 11 (VISION, group 6)
        // becomes 5 | 6 << 27 = 0x30000005. Five bits are left for the group, so it must stay
        // below 32.
        xRecord.m_uFlags = rx.eTemplate | (rx.uGroup << 27) | rx.uExtraFlags;
        xOut.Write(sizeof xRecord, &xRecord);
        // The y column's length carries the scale into the box: 2 m for an unscaled instance, 6 m
        // for instance 4, whose quad reaches 3 m. The gap between quad and box lets a ray enter
        // the leaf and still miss the polygon.
        float const fReach = 2.0f * rx.axColumns[1].Magnitude();
        xInstanceBoxes.xBoxes.push_back({rx.xPosition - Tolva_Vector_3(0.5f, fReach, fReach), rx.xPosition + Tolva_Vector_3(0.5f, fReach, fReach)});
    }
    // Six template counts, with all nine templates in the first.
    xOut << static_cast<unsigned int>(std::size(kaxTemplates)) << 0u << 0u << 0u << 0u << 0u;
    for (TemplateDef const& rx : kaxTemplates)
    {
        Tolva_Instance_Template xTemplate{};
        // The capacity is the number of instances that use the template, five for ONE_SIDED (0, 4,
        // 6, 7 and 9). The index comes from the address of rx, so the outer loop must take its
        // element by reference.
        for (InstanceDef const& rxInstance : kaxInstances)
            xTemplate.m_uInstanceCapacity += static_cast<uint32_t>(rxInstance.eTemplate) == static_cast<uint32_t>(&rx - kaxTemplates) ? 1u : 0u;
        xTemplate.m_uFlags = rx.uFlags;
        xTemplate.m_uInteractionSound = rx.uSound;
        xTemplate.m_uLOSMesh = rx.uMesh;
        xOut.Write(sizeof xTemplate, &xTemplate);
    }
    xOut << 0u << 0u << 0u; // packets, dynamic templates, dynamic packets
    WriteBVH(xOut, xInstanceBoxes);
    xOut << static_cast<unsigned int>(std::size(kaxMeshes));
    for (Mesh const& rx : kaxMeshes)
    {
        // Mesh 3 gives zero polygons and zero vertices but still writes a hierarchy, built from no
        // boxes, so that the mesh after it starts where the reader expects.
        unsigned int const uPolygons = rx.xPolygon.empty() ? 0u : 1u;
        xOut << uPolygons << static_cast<unsigned int>(rx.xVertices.size() / 3);
        Boxes xPolygonBoxes;
        if (uPolygons)
        {
            // Written field by field as flags, four indices and surface, so padding inside Mesh
            // never reaches the stream.
            xOut.Write(2, &rx.uFlags);
            xOut.Write(8, rx.xPolygon.data());
            xOut << rx.uSurface;
            Tolva_Bounding_Box xBox;
            for (size_t u = 0; u < rx.xVertices.size(); u += 3)
                xBox.Expand(Tolva_Vector_3(rx.xVertices[u], rx.xVertices[u + 1], rx.xVertices[u + 2]));
            xPolygonBoxes.xBoxes.push_back(xBox);
        }
        if (!rx.xVertices.empty())
            xOut.Write(static_cast<unsigned int>(rx.xVertices.size() * 4), rx.xVertices.data());
        WriteBVH(xOut, xPolygonBoxes);
    }
    // The position after the last write is the body's length, so the reader gets just the bytes
    // written and not the rest of the buffer.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    return System::Load(xIn, System::kiVersion);
}

// The instance system is static, so the scene is loaded anew for each test and reset afterwards;
// hidden groups or a scene emptied by one test do not reach the next.
class Tolva_InstanceQueriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        System::Reset(); // a shut-down system keeps the render groups its last user left
        ASSERT_TRUE(LoadScene());
    }
    void TearDown() override { System::Reset(); }

    struct Ray
    {
        Tolva_Vector_3 xStart, xDirection;
        // Bit 3 (value 8) lets a one-sided polygon be hit from behind. Its normal is then not
        // turned towards the start, as it is for a two-sided polygon.
        unsigned char ucOptions = 0;
        unsigned int uExclude = Tolva_LOS_InputData::kuDefaultExcludeMask;
        // A polygon counts if its flags share no bit with uExclude and at least one with uInclude.
        // All ones in uInclude lifts the second condition, without which polygons with flags 0
        // could never be hit.
        unsigned int uInclude = 0xFFFFFFFFu;
        float fReach = 1000.0f;
    };
    static bool Cast(Ray const& rx, Tolva_LOS_OutputData& rxAnswer)
    {
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(rx.xStart, rx.xDirection, 0, rx.fReach, false, rx.uExclude, rx.uInclude);
        xQuery.ucOptions = rx.ucOptions;
        // Sets the answer's distance to the reach. A hit must be nearer than that, and a miss
        // leaves the value as it is, which the tests use to tell that nothing was written.
        rxAnswer.Reset(rx.fReach);
        rxAnswer.uHitGuid = 77; // left alone
        return System::TestLOS(&xQuery, &rxAnswer);
    }
};

Tolva_Vector_3 const kxForward(1, 0, 0), kxBack(-1, 0, 0);

TEST_F(Tolva_InstanceQueriesTest, RaysHitTheNearestPolygonTheirFacesAndMasksAllow)
{
    // Stretching z by 2 turns the plane x + z = 0 into x + z / 2 = 0, whose unit normal towards -x
    // is (-2, 0, -1) / sqrt(5). Sending the template's normal through the instance matrix itself
    // would give (-1, 0, -2) / sqrt(5), so this case tells the two apart.
    float const fSlope = 1.0f / std::sqrt(5.0f);
    struct Case
    {
        char const* szWhat;
        Ray xRay;
        bool bHit;
        float fDistance = 0.0f;
        uint32_t uSurface = 0;
        uint16_t uFlags = 0;
        Tolva_Vector_3 xNormal = {};
    };
    // Instance 4's quad spans y 37 to 43, so 42.5 hits, while 43.5 misses it inside a leaf box
    // that goes on to 46. In the last case y 50.9, z 0.9 is (0.9, 0.45) in template space, where
    // the triangle's edge lies at y = 1 - 2 * 0.45 = 0.1. In lane 70 the farther instance comes
    // first in the list, so the nearer hit has to replace it whichever is tested first.
    Case const axCases[] = {
        {"front of a one-sided quad", {{0, 0, 0}, kxForward}, true, 10, 0x111, 0, kxBack},
        {"second triangle of the quad", {{0, 0.5f, -0.5f}, kxForward}, true, 10, 0x111, 0, kxBack},
        {"direction longer than a unit: t in its units", {{0, 0, 0}, {2, 0, 0}}, true, 5, 0x111, 0, kxBack},
        {"behind a one-sided quad", {{20, 0, 0}, kxBack}, false},
        {"behind it with option bit 3", {{20, 0, 0}, kxBack, 8}, true, 10, 0x111, 0, kxBack},
        {"behind a two-sided quad: the normal faces the start", {{20, 10, 0}, kxBack}, true, 10, 0x222, 1, kxForward},
        {"front of a two-sided quad", {{0, 10, 0}, kxForward}, true, 10, 0x222, 1, kxBack},
        {"grazes the leaf box, misses the quad", {{0, 1.5f, 0}, kxForward}, false},
        {"flags 0x18 under the default exclude mask 8", {{0, 20, 0}, kxForward}, false},
        {"include -1, exclude 0: every polygon counts", {{0, 20, 0}, kxForward, 0, 0}, true, 10, 0x333, 0x18, kxBack},
        {"include 0x10", {{0, 20, 0}, kxForward, 0, 0, 0x10}, true, 10, 0x333, 0x18, kxBack},
        {"include 0x20", {{0, 20, 0}, kxForward, 0, 0, 0x20}, false},
        {"exclude 0x10", {{0, 20, 0}, kxForward, 0, 0x10}, false},
        {"a template with no line-of-sight hierarchy", {{0, 30, 0}, kxForward}, false},
        {"a scaled instance where its scaled quad lies", {{0, 42.5f, 2.5f}, kxForward}, true, 10, 0x111, 0, kxBack},
        {"past its scaled quad", {{0, 43.5f, 0}, kxForward}, false},
        {"a sloped face under a scale that differs per axis", {{0, 50, 0}, kxForward}, true, 10, 0x555, 0, {-2 * fSlope, 0, -fSlope}},
        {"the nearer of two instances", {{0, 70, 0}, kxForward}, true, 5, 0x222, 1, kxBack},
        {"both beyond the answer's distance", {{0, 70, 0}, kxForward, 0, 8, 0xFFFFFFFFu, 4.5f}, false},
        {"nothing in the way", {{0, 5, 0}, kxForward}, false},
        {"past a triangle's edge, both faces, no distance limit", {{0, 50.9f, 0.9f}, kxForward, 8, 8, 0xFFFFFFFFu, FLT_MAX}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_LOS_OutputData xAnswer;
        // The values below mean something only if hit or miss came out as expected, so a mismatch
        // ends the whole test, later cases included.
        ASSERT_EQ(Cast(rxCase.xRay, xAnswer), rxCase.bHit);
        EXPECT_EQ(xAnswer.uHitGuid, 77u);
        if (!rxCase.bHit)
        {
            EXPECT_EQ(xAnswer.fHitDistance, rxCase.xRay.fReach);
            continue;
        }
        EXPECT_NEAR(xAnswer.fHitDistance, rxCase.fDistance, 1e-4f);
        EXPECT_EQ(xAnswer.uSurfaceID, rxCase.uSurface);
        EXPECT_EQ(xAnswer.uSurfaceFlags, rxCase.uFlags);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xAnswer.normal[i], rxCase.xNormal[i], 1e-3f) << i;
    }
}

TEST_F(Tolva_InstanceQueriesTest, ShadowRaysStopAtTheFirstHitAndMayPassNonCasters)
{
    struct Case
    {
        float fLane;
        bool bIncludeNonCasters;
        bool bHit;
    };
    // Lane 0 holds an ordinary caster, lane 80 the instance with kuNoLocalShadow, which blocks
    // only when non-casters are included, and lane 5 is empty.
    for (Case const& rxCase : {Case{0, false, true}, Case{80, false, false}, Case{80, true, true}, Case{5, true, false}})
    {
        SCOPED_TRACE(rxCase.fLane);
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise({0, rxCase.fLane, 0}, kxForward, 0, 1000.0f);
        Tolva_LOS_OutputData xAnswer;
        xAnswer.Reset(1000.0f);
        EXPECT_EQ(System::TestLOSForShadows(&xQuery, &xAnswer, rxCase.bIncludeNonCasters), rxCase.bHit);
        // A shadow ray asks only whether something is in the way: a hit reports distance 0 rather
        // than the quad's 10, and a miss keeps the 1000 from Reset.
        EXPECT_EQ(xAnswer.fHitDistance, rxCase.bHit ? 0.0f : 1000.0f);
    }
}

// Hidden groups do not block sight or restrict AI vision but still sound.
TEST_F(Tolva_InstanceQueriesTest, HiddenGroupsAreSkippedByAllButTheSound)
{
    Tolva_Vector_3 const xFromVision(0, 100, 0), xToVision(20, 100, 0);
    Tolva_LOS_OutputData xAnswer;
    // Groups 5, 6 and 7 hold instances 6, 11 and 12. The visible pass comes first and shows that
    // the queries do find them, so the empty answers of the second pass come from hiding alone.
    for (bool const bHidden : {false, true})
    {
        SCOPED_TRACE(bHidden);
        System::SetRenderGroupVisibility(5, !bHidden);
        System::SetRenderGroupVisibility(6, !bHidden);
        System::SetRenderGroupVisibility(7, !bHidden);
        EXPECT_EQ(Cast({{0, 60, 0}, kxForward}, xAnswer), !bHidden);
        EXPECT_EQ(System::DoesLineSegmentIntersectAIVisionRestriction(xFromVision, xToVision), !bHidden);
        EXPECT_EQ(System::GetNumAIVisionRestrictionInstancesPointIsInside({10, 100, 0}), bHidden ? 0u : 1u);
        EXPECT_EQ(System::DoesInstanceRestrictAIVision(11), !bHidden);
        // Were the hidden instance 12 skipped here, the answer would be 0xB2 from instance 13 at
        // 1.5 m.
        EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(kxSoundPoint), 0xA1u);
    }
    // A reset also makes hidden groups visible again.
    System::Reset();
    EXPECT_TRUE(System::IsRenderGroupVisible(5));
}

TEST_F(Tolva_InstanceQueriesTest, AIVisionUsesTheLeafBoxesOfRestrictingInstances)
{
    struct Case
    {
        Tolva_Vector_3 xStart, xEnd;
        bool bCrosses;
    };
    // Instance 10's box spans x 9.5 to 10.5, y 88 to 92 and z -2 to 2. The second segment passes
    // outside the quad, which ends at y 91, and the third stops half a metre short at x 9.
    Case const axCases[] = {
        {{0, 90, 0}, {20, 90, 0}, true},
        {{20, 91.9f, 1.9f}, {0, 91.9f, 1.9f}, true}, // the box, not the quad
        {{0, 90, 0}, {9, 90, 0}, false},             // ends before the box
        {{0, 0, 0}, {20, 0, 0}, false},              // an instance that does not restrict
        {{10, 90, 0}, {10, 90, 0}, true},            // a point inside
    };
    for (Case const& rx : axCases)
        EXPECT_EQ(System::DoesLineSegmentIntersectAIVisionRestriction(rx.xStart, rx.xEnd), rx.bCrosses) << rx.xEnd.x;
    EXPECT_EQ(System::GetNumAIVisionRestrictionInstancesPointIsInside({10, 91.9f, 0}), 1u);
    EXPECT_EQ(System::GetNumAIVisionRestrictionInstancesPointIsInside({10, 0, 0}), 0u);
    EXPECT_TRUE(System::DoesInstanceRestrictAIVision(10));
    EXPECT_FALSE(System::DoesInstanceRestrictAIVision(0));
    // An index past the 16 instances answers false.
    EXPECT_FALSE(System::DoesInstanceRestrictAIVision(1000));
}

TEST_F(Tolva_InstanceQueriesTest, TheNearestSwayingInstanceGivesItsSound)
{
    // 1 m beats 1.5 m; the nearer fixed one has no say; exactly 2 m is out.
    EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(kxSoundPoint), 0xA1u);
    // From here instance 13 is 0.3 m away and instance 12 sqrt(1 + 1.44) = 1.56 m, so the order is
    // reversed.
    EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(kxSoundPoint + Tolva_Vector_3(0, 1.2f, 0)), 0xB2u);
    EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(Tolva_Vector_3(200, 0, 0)), 0u);
    // Instance 15 is now 1.9 m away, just inside the limit.
    EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(Tolva_Vector_3(200, 0.1f, 0)), 0xA1u);
    // The box form: within half the box's diagonal of its centre.
    Tolva_Vector_3 const xHalf(0.6f, 0.6f, 0.6f), xSmall(0.5f, 0.5f, 0.5f);
    // Half the diagonal is 0.6 * sqrt(3) = 1.04 m, which takes in instance 12 at 1 m. With 0.5 it
    // is 0.87 m, which leaves only the fixed instance 14, and that gives no sound.
    EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(Tolva_Bounding_Box(kxSoundPoint - xHalf, kxSoundPoint + xHalf)), 0xA1u);
    EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(Tolva_Bounding_Box(kxSoundPoint - xSmall, kxSoundPoint + xSmall)), 0u);
}

TEST_F(Tolva_InstanceQueriesTest, QueriesDuringALoadOrResetAnswerNoHit)
{
    Tolva_LOS_OutputData xAnswer;
    {
        // Closes the gate as a load does. The queries below run on the thread that holds it, so
        // they must give up at once with an empty answer; waiting for the gate would never end.
        // The block's end opens it again for the next cast.
        Tolva_ReaderGate::WriteScope const xLoading(System::GetQueryGate());
        EXPECT_FALSE(Cast({{0, 0, 0}, kxForward}, xAnswer));
        EXPECT_EQ(xAnswer.fHitDistance, 1000.0f);
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise({0, 0, 0}, kxForward, 0, 1000.0f);
        EXPECT_FALSE(System::TestLOSForShadows(&xQuery, &xAnswer, true));
        EXPECT_EQ(System::GetSoundEventFromClosestInteractiveInstance(kxSoundPoint), 0u);
        EXPECT_EQ(System::GetNumAIVisionRestrictionInstancesPointIsInside({10, 90, 0}), 0u);
        EXPECT_FALSE(System::DoesLineSegmentIntersectAIVisionRestriction({0, 90, 0}, {20, 90, 0}));
        EXPECT_FALSE(System::DoesInstanceRestrictAIVision(10));
    }
    EXPECT_TRUE(Cast({{0, 0, 0}, kxForward}, xAnswer));

    // A reset waits for a query in progress before it frees anything.
    ASSERT_TRUE(System::GetQueryGate().TryEnterRead());
    std::atomic<bool> bReset{false};
    std::thread xReset([&bReset] {
        System::Reset();
        bReset = true;
    });
    // A closed gate shows that the reset has begun and is waiting. Checking bReset too ends the
    // loop if the reset runs through without waiting, so a failure shows in the expectations below
    // instead of a hang.
    while (!System::GetQueryGate().IsClosed() && !bReset)
        Tolva_Thread_System::Platform_YieldCurrentThread();
    // Expectations rather than assertions up to the join: returning early would destroy a thread
    // that can still be joined, which ends the program.
    EXPECT_FALSE(bReset.load());
    EXPECT_EQ(System::s_xInstances.size(), std::size(kaxInstances));
    // Must come before the join, since the reset cannot finish while this reader is inside.
    System::GetQueryGate().LeaveRead();
    xReset.join();
    EXPECT_TRUE(System::s_xInstances.empty());
    EXPECT_FALSE(Cast({{0, 0, 0}, kxForward}, xAnswer));
}
} // namespace tolva_instance_queries_test
