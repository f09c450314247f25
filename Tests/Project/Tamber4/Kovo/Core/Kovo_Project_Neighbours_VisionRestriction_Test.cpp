// The line-of-sight jobs' vision-restriction answer by default: the engine's
// instances that restrict AI vision, on a scene of one such instance (a
// 2 x 2 m quad at x = 10, its leaf box 1 m deep and 2 m past the quad).
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Instance/Tolva_Instance_Data.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tests/Tolva/Independent/Instance/Tolva_TestInstanceBVH.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovo_project_neighbours_vision_restriction_test
{
namespace
{
using tolva_test_instance_bvh::Boxes;
using tolva_test_instance_bvh::WriteBVH;

// One instance of a template restricting AI vision (flag bit 4), its quad
// mesh x = 0, |y|, |z| <= 1 placed at (10, 0, 0).
bool LoadRestrictingScene()
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut << 1u;
    Tolva_Instance_StoredRecord xRecord{};
    xRecord.m_afPosition[0] = 10.0f;
    for (int i = 0; i < 3; ++i)
        xRecord.m_ausTransform[i * 4 + i] = Tolva_FloatToHalf(1.0f);
    xOut.Write(sizeof xRecord, &xRecord);
    Boxes xInstanceBoxes;
    xInstanceBoxes.xBoxes.push_back({Tolva_Vector_3(9.5f, -2.0f, -2.0f), Tolva_Vector_3(10.5f, 2.0f, 2.0f)});
    xOut << 1u << 0u << 0u << 0u << 0u << 0u;
    Tolva_Instance_Template xTemplate{};
    xTemplate.m_uInstanceCapacity = 1;
    xTemplate.m_uFlags = 1u << 4;
    xOut.Write(sizeof xTemplate, &xTemplate);
    xOut << 0u << 0u << 0u; // packets, dynamic templates, dynamic packets
    WriteBVH(xOut, xInstanceBoxes);
    std::vector<float> const afQuad = {0, -1, -1, 0, -1, 1, 0, 1, 1, 0, 1, -1};
    uint16_t const ausPolygon[4] = {0, 1, 2, 3};
    uint16_t const usFlags = 0;
    xOut << 1u << 1u << static_cast<unsigned int>(afQuad.size() / 3);
    xOut.Write(2, &usFlags);
    xOut.Write(8, ausPolygon);
    xOut << 0x111u;
    xOut.Write(static_cast<unsigned int>(afQuad.size() * 4), afQuad.data());
    Boxes xPolygonBoxes;
    xPolygonBoxes.xBoxes.push_back({Tolva_Vector_3(0.0f, -1.0f, -1.0f), Tolva_Vector_3(0.0f, 1.0f, 1.0f)});
    WriteBVH(xOut, xPolygonBoxes);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    return Tolva_Instance_System::Load(xIn, Tolva_Instance_System::kiVersion);
}

TEST(Kovo_Project_NeighboursVisionRestriction, ASegmentIsRestrictedWhereItCrossesARestrictingInstance)
{
    Tolva_Instance_System::Reset();
    Kovo_Project_Neighbours& rxBuilt = Kovo_Project_Neighbours::Get();
    EXPECT_FALSE(rxBuilt.CrossesVisionRestriction(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(20, 0, 0))) << "no instances";
    ASSERT_TRUE(LoadRestrictingScene());
    struct Case
    {
        Tolva_Vector_3 xStart, xEnd;
        bool bCrosses;
    };
    Case const axCases[] = {
        {{0, 0, 0}, {20, 0, 0}, true},
        {{20, 1.9f, 1.9f}, {0, 1.9f, 1.9f}, true}, // the leaf box, not the quad
        {{0, 0, 0}, {9, 0, 0}, false},             // ends before the box
        {{0, 5, 0}, {20, 5, 0}, false},            // passes beside it
        {{10, 0, 0}, {10, 0, 0}, true},            // a point inside
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxBuilt.CrossesVisionRestriction(rxCase.xStart, rxCase.xEnd), rxCase.bCrosses)
            << rxCase.xStart.x << " " << rxCase.xEnd.x << " " << rxCase.xEnd.y;
    Tolva_Instance_System::Reset();
}
} // namespace
} // namespace kovo_project_neighbours_vision_restriction_test
