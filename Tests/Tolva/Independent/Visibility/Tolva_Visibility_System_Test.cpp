// The visibility system: the frustum then the occlusion test, the console
// switches, the update task's life cycle against mesh loads and resets.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_OcclusionMesh.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tolva_visibility_system_test
{
using VS = Tolva_Visibility_System;

// A version-1 "OCMH" payload: a wall at depth fZ over [-fHalf, fHalf] facing
// a camera that looks along +z, in uRows x uRows quads.
std::vector<unsigned char> WallPayload(float fZ, float fHalf, unsigned int uRows = 1)
{
    std::vector<float> afVertices;
    std::vector<uint16_t> auIndices;
    for (unsigned int j = 0; j <= uRows; ++j)
        for (unsigned int i = 0; i <= uRows; ++i)
        {
            afVertices.push_back(-fHalf + 2.0f * fHalf * static_cast<float>(i) / static_cast<float>(uRows));
            afVertices.push_back(-fHalf + 2.0f * fHalf * static_cast<float>(j) / static_cast<float>(uRows));
            afVertices.push_back(fZ);
        }
    for (unsigned int j = 0; j < uRows; ++j)
        for (unsigned int i = 0; i < uRows; ++i)
        {
            uint16_t const a = static_cast<uint16_t>(j * (uRows + 1) + i);
            uint16_t const b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + uRows + 1), d = static_cast<uint16_t>(c + 1);
            // (low x, high y), (high x, high y), (high x, low y), (low x, low y)
            uint16_t const auQuad[4] = {c, d, b, a};
            auIndices.insert(auIndices.end(), auQuad, auQuad + 4);
        }
    std::vector<unsigned char> aucBytes(8 + 4 * afVertices.size() + 2 * auIndices.size());
    uint32_t const auCounts[2] = {static_cast<uint32_t>(afVertices.size() / 3), static_cast<uint32_t>(auIndices.size())};
    std::memcpy(aucBytes.data(), auCounts, 8);
    std::memcpy(aucBytes.data() + 8, afVertices.data(), 4 * afVertices.size());
    std::memcpy(aucBytes.data() + 8 + 4 * afVertices.size(), auIndices.data(), 2 * auIndices.size());
    return aucBytes;
}

bool Load(std::vector<unsigned char> const& aucBytes, int iVersion = 1)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    return VS::LoadOcclusionMesh(xStream, iVersion);
}

class Tolva_Visibility_SystemTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Camera::Test_Reset();
        Tolva_Viewport::Test_SetSize(640, 480);
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetToDefaults();
        LookFrom(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        VS::Initialise();
    }
    void TearDown() override
    {
        VS::Test_Reset();
        Tolva_Render::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Fixture::TearDown();
    }
    // The camera at xEye looking along +z; the frame takes its copy.
    static void LookFrom(Tolva_Vector_3 const& xEye)
    {
        Tolva_Camera::SetPosition(xEye);
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        Tolva_Render::UpdateRenderCameraData();
    }
    static void Frame()
    {
        VS::Update();
        VS::FinishUpdate();
    }
};

TEST_F(Tolva_Visibility_SystemTest, FrustumThenOcclusionAcrossTheSwitches)
{
    Tolva_Bounding_Box const xBehind(-1.0f, 1.0f, -1.0f, 1.0f, 20.0f, 22.0f);
    Tolva_Bounding_Box const xBehindCamera(-1.0f, 1.0f, -1.0f, 1.0f, -22.0f, -20.0f);
    // No mesh yet: what passes the frustum is visible.
    Frame();
    EXPECT_EQ(VS::GetOcclusionMap(), nullptr);
    EXPECT_TRUE(VS::IsAABBVisible(xBehind, true, true));
    EXPECT_FALSE(VS::IsAABBVisible(xBehindCamera, true, true)); // outside plane 0, empty map or not
    EXPECT_TRUE(VS::IsAABBVisible(xBehindCamera, false, true));

    ASSERT_TRUE(Load(WallPayload(10.0f, 5.0f, 4)));
    Frame();
    ASSERT_NE(VS::GetOcclusionMap(), nullptr);
    EXPECT_FALSE(VS::GetOcclusionMap()->IsEmpty());
    struct Case
    {
        char const* szName;
        bool bRenderEverything;
        bool bVisible;
    } const axCases[] = {{"occlusion on", false, false}, {"render everything", true, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ASSERT_TRUE(Tolva_CommandConsole::Execute(rxCase.bRenderEverything ? L"Visibility.RenderEverything 1"
                                                                           : L"Visibility.RenderEverything 0"));
        EXPECT_EQ(VS::IsAABBVisible(xBehind, true, false), rxCase.bVisible);
        EXPECT_EQ(VS::IsAABBVisible(xBehind, true, true), rxCase.bVisible);
        EXPECT_FALSE(VS::IsAABBVisible(xBehindCamera, true, true));
    }
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Visibility.RenderEverything 0"));

    // Frozen: the map stays that of the camera at the wall while the camera
    // moves past it.
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Visibility.FreezeCamera 1"));
    LookFrom(Tolva_Vector_3(0.0f, 0.0f, 15.0f));
    Frame();
    EXPECT_FALSE(VS::IsAABBVisible(xBehind, false, true));
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Visibility.FreezeCamera 0"));
    Frame();
    EXPECT_TRUE(VS::IsAABBVisible(xBehind, false, true)); // the wall is behind the camera now
}

TEST_F(Tolva_Visibility_SystemTest, ConsoleVariablesAndDebugOpacity)
{
    struct Case
    {
        wchar_t const* wszLine;
        bool bAccepted;
        unsigned int uOpacity;
    } const axCases[] = {
        {L"Visibility.DebugRenderOpacity 10", true, 10},
        {L"Visibility.DebugRenderOpacity 11", false, 10},
        {L"Visibility.DebugRenderOpacity 0", true, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(rxCase.wszLine)));
        bool bResult = false;
        Tolva_CommandConsole::Execute(rxCase.wszLine, &bResult);
        EXPECT_EQ(VS::g_uDebugRenderOpacity, rxCase.uOpacity);
    }
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Visibility.XRayMode 1"));
    EXPECT_TRUE(VS::IsXRayMode());
    ASSERT_TRUE(Load(WallPayload(10.0f, 5.0f)));
    Frame();
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Visibility.DebugRenderOpacity 10"));
    VS::DebugRender();
    EXPECT_EQ(VS::GetOcclusionMap()->GetDebugOpacity(), 255u);
    // Shutdown removes the variables; Initialise clears the switches.
    VS::Shutdown();
    EXPECT_FALSE(Tolva_CommandConsole::Execute(L"Visibility.XRayMode 0"));
    VS::Initialise();
    EXPECT_FALSE(VS::IsXRayMode());
}

TEST_F(Tolva_Visibility_SystemTest, RefusedChunkKeepsTheMeshInUse)
{
    ASSERT_TRUE(Load(WallPayload(10.0f, 5.0f)));
    Frame();
    Tolva_Bounding_Box const xBehind(-1.0f, 1.0f, -1.0f, 1.0f, 20.0f, 22.0f);
    ASSERT_FALSE(VS::IsAABBVisible(xBehind, true, true));
    Tolva_CommandConsole_TestSupport::ClearStore();
    std::vector<unsigned char> aucDamaged = WallPayload(10.0f, 5.0f);
    aucDamaged[8 + 4 * 12] = 9; // first index 9 of 4 vertices
    EXPECT_FALSE(Load(aucDamaged));
    EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
    ASSERT_NE(VS::GetOcclusionMesh(), nullptr);
    EXPECT_EQ(VS::GetOcclusionMesh()->GetVertexCount(), 4u);
    Frame();
    EXPECT_FALSE(VS::IsAABBVisible(xBehind, true, true));
    // Reset drops mesh and map with the level.
    VS::Reset();
    EXPECT_EQ(VS::GetOcclusionMesh(), nullptr);
    EXPECT_EQ(VS::GetOcclusionMap(), nullptr);
    EXPECT_TRUE(VS::IsAABBVisible(xBehind, true, true));
}

TEST_F(Tolva_Visibility_SystemTest, ResetAndLoadsWaitForTheUpdateTask)
{
    // With workers the task runs beside this thread: Reset must find it
    // finished before freeing mesh and map, and a load must never free the
    // mesh the task is drawing (the sanitiser sees any such read).
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    std::vector<unsigned char> const aucWall = WallPayload(10.0f, 5.0f, 60);
    for (unsigned int u = 0; u < 20; ++u)
    {
        ASSERT_TRUE(Load(aucWall));
        VS::Update();
        EXPECT_TRUE(Load(aucWall));
        VS::Reset();
        EXPECT_FALSE(VS::IsUpdateRunning());
        EXPECT_EQ(VS::GetOcclusionMap(), nullptr);
    }
    ASSERT_TRUE(Load(aucWall));
    Frame();
    EXPECT_FALSE(VS::IsUpdateRunning());
    EXPECT_FALSE(VS::IsAABBVisible(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, 20.0f, 22.0f), true, true));
    VS::Shutdown();
    Tolva_Task_System::Shutdown();
    // A stopped pool runs nothing later tests submit.
    Tolva_Task_System::Test_Reset();
}

TEST_F(Tolva_Visibility_SystemTest, ChunkRoundTripThroughTheHandler)
{
    Tolva_OcclusionMesh xMesh;
    std::vector<unsigned char> const aucWall = WallPayload(10.0f, 5.0f, 2);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucWall.data()), static_cast<unsigned int>(aucWall.size()));
    ASSERT_TRUE(xMesh.Load(xIn, 1));
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_OcclusionMesh::Create(xOut, xMesh);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xBack.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xBack.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize));
    EXPECT_EQ(xHeader.m_uID, Tolva_Chunk_OcclusionMesh::kuOcclusionMeshID);
    EXPECT_EQ(xHeader.m_iVersion, 1);
    EXPECT_TRUE(Tolva_Chunk_OcclusionMesh::ProcessStream(xHeader, xBack));
    ASSERT_NE(VS::GetOcclusionMesh(), nullptr);
    EXPECT_EQ(VS::GetOcclusionMesh()->GetVertexCount(), 9u);
    EXPECT_EQ(VS::GetOcclusionMesh()->GetIndexCount(), 16u);
}
} // namespace tolva_visibility_system_test
