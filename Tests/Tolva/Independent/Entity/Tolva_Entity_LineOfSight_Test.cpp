#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_Entity_WorldObjectsTestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace tolva_entity_lineofsight_test
{
typedef Tolva_Entity_Renderable R;

// The guids in the order their tests or draws ran.
std::vector<unsigned int> g_xTested;
std::vector<unsigned int> g_xDrawn;
// The occlusion test's answer and the boxes it was asked about.
bool g_bOccluded = false;
std::vector<Tolva_Bounding_Box> g_xOcclusionAsked;

bool Occlusion(Tolva_Bounding_Box const& rxBox, bool bTestFrustum, bool)
{
    EXPECT_FALSE(bTestFrustum);
    g_xOcclusionAsked.push_back(rxBox);
    return !g_bOccluded;
}

// A solid box that is hit where the ray enters it.
class Crate : public Tolva_Entity_Renderable
{
public:
    Crate(unsigned int uGuid, Tolva_Bounding_Box const& rxBox) : Tolva_Entity(5, uGuid), Tolva_Entity_Renderable(5, uGuid), m_xBox(rxBox) {}
    void Render() override { g_xDrawn.push_back(GetGuid()); }
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override { rxBox = m_xBox; }
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override
    {
        g_xTested.push_back(GetGuid());
        // Boxes straddle the ray's axis in these tests: entry at min x.
        float const fT = (m_xBox.minX - pxInput->origin.x) / pxInput->direction.x;
        if (fT < 0.0f || fT >= pxOutput->fHitDistance)
            return false;
        pxOutput->fHitDistance = fT;
        pxOutput->uHitGuid = GetGuid();
        return true;
    }
    using Tolva_Entity_Renderable::SetRenderableFlag;
    Tolva_Bounding_Box m_xBox;
};

Tolva_Bounding_Box Cube(float fX, float fY, float fZ, float fHalf)
{
    return {fX - fHalf, fX + fHalf, fY - fHalf, fY + fHalf, fZ - fHalf, fZ + fHalf};
}

class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        R::Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Visibility_System::Test_Reset();
        Tolva_Visibility_System::s_pfnOcclusionTest = &Occlusion;
        g_xTested.clear();
        g_xDrawn.clear();
        g_xOcclusionAsked.clear();
        g_bOccluded = false;
    }
    void TearDown() override
    {
        m_xCrates.clear();
        R::Reset();
        Tolva_Visibility_System::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_Entity_System::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    Crate* Make(unsigned int uGuid, Tolva_Bounding_Box const& rxBox)
    {
        m_xCrates.push_back(std::make_unique<Crate>(uGuid, rxBox));
        return m_xCrates.back().get();
    }
    // The tree for a new frame.
    static void NextFrame(uint32_t uFrame)
    {
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        R::UpdateRenderableBVH();
    }
    static bool Cast(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, unsigned int uIgnore, Tolva_LOS_OutputData& rxOut,
                     float fReach = Tolva_LOS_InputData::kfUnlimited)
    {
        Tolva_LOS_InputData xIn;
        xIn.Initialise(xFrom, xDirection, uIgnore, fReach);
        rxOut.Reset(fReach);
        return Tolva_Entity_System::FindEntityInLOS(&xIn, &rxOut);
    }

    std::vector<std::unique_ptr<Crate>> m_xCrates;
};
using Tolva_Entity_LineOfSightTest = Fixture;

// The nearest crate is found first and shortens the ray, so crates behind
// it are not asked; the ignore guid is passed over; the reach bounds the ray.
TEST_F(Tolva_Entity_LineOfSightTest, TheWalkGoesFrontToBackAndStopsAtTheHit)
{
    for (unsigned int u = 0; u < 8; ++u)
        Make(6000u + u, Cube(5.0f + 4.0f * static_cast<float>(7 - u), 0.0f, 0.0f, 1.0f));
    Make(6100u, Cube(0.0f, 20.0f, 0.0f, 1.0f)); // off the ray
    NextFrame(1);
    Tolva_LOS_OutputData xOut;
    ASSERT_TRUE(Cast(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 0, xOut));
    EXPECT_EQ(xOut.uHitGuid, 6007u);
    EXPECT_EQ(xOut.fHitDistance, 4.0f);
    EXPECT_EQ(g_xTested, std::vector<unsigned int>{6007u});

    g_xTested.clear();
    ASSERT_TRUE(Cast(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 6007u, xOut));
    EXPECT_EQ(xOut.uHitGuid, 6006u);
    EXPECT_EQ(g_xTested, std::vector<unsigned int>{6006u});

    // From the far end looking back: the same crates, nearest first.
    g_xTested.clear();
    ASSERT_TRUE(Cast(Tolva_Vector_3(100, 0, 0), Tolva_Vector_3(-1, 0, 0), 0, xOut));
    EXPECT_EQ(g_xTested.front(), 6000u);

    g_xTested.clear();
    EXPECT_FALSE(Cast(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 0, xOut, 3.5f));
    EXPECT_TRUE(g_xTested.empty());
    EXPECT_FALSE(Tolva_Entity_System::FindEntityInLOS(nullptr, &xOut));
    Tolva_LOS_InputData xIn;
    EXPECT_FALSE(Tolva_Entity_System::FindEntityInLOS(&xIn, nullptr));
}

// A ray parallel to an axis (a component below 1e-6) meets a box only when
// it starts within the box's extent on that axis.
TEST_F(Tolva_Entity_LineOfSightTest, AxisParallelRays)
{
    Make(6200u, Tolva_Bounding_Box(4.0f, 6.0f, 1.0f, 3.0f, -1.0f, 1.0f));
    NextFrame(1);
    struct Case
    {
        float fStartY;
        float fDirectionY;
        bool bHit;
    };
    Case const axCases[] = {
        {0.0f, 0.0f, false}, {2.0f, 0.0f, true},   {1.0f, 0.0f, true},   {3.0f, 0.0f, true},
        {3.01f, 0.0f, false}, {0.0f, 9e-7f, false}, {2.0f, -9e-7f, true}, {0.0f, 0.5f, true},
    };
    for (Case const& rxCase : axCases)
    {
        g_xTested.clear();
        Tolva_LOS_OutputData xOut;
        Cast(Tolva_Vector_3(0.0f, rxCase.fStartY, 0.0f), Tolva_Vector_3(1.0f, rxCase.fDirectionY, 0.0f), 0, xOut);
        EXPECT_EQ(g_xTested.size(), rxCase.bHit ? 1u : 0u) << rxCase.fStartY << " " << rxCase.fDirectionY;
    }
}

// Without a client on the machine the server physical objects test
// themselves, except the ignore guid and objects linked to it.
TEST_F(Tolva_Entity_LineOfSightTest, WithoutAClientTheServerPhysicalObjectsAreAsked)
{
    Make(6300u, Cube(2.0f, 0.0f, 0.0f, 1.0f));
    NextFrame(1);
    Tolva_Entity_WorldObjectsTestSupport::RecordingWorldObjects xWorld;
    xWorld.m_xLinked = {{7001u, 999u}, {7002u, 7009u}, {7003u, 999u}};
    xWorld.m_xLOSHits = {{7001u, 8.0f}, {7003u, 6.0f}};
    auto const pfnClient = Tolva_Network::GetProjectClientMessageHandler();
    Tolva_Network::SetProjectClientMessageHandler(nullptr);
    Tolva_LOS_OutputData xOut;
    EXPECT_TRUE(Cast(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 7009u, xOut));
    EXPECT_EQ(xWorld.m_xLOSTested, (std::vector<unsigned int>{7001u, 7003u}));
    EXPECT_EQ(xOut.uHitGuid, 7003u);
    EXPECT_TRUE(g_xTested.empty());
    xWorld.m_xLOSTested.clear();
    Cast(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), 0, xOut);
    EXPECT_EQ(xWorld.m_xLOSTested.size(), 3u);
    Tolva_Network::SetProjectClientMessageHandler(pfnClient);
}

// The render pass draws the leaves inside the camera's planes that the
// visibility system lets through, and asks it again only 16 to 26 frames
// after a node was found visible.
TEST_F(Tolva_Entity_LineOfSightTest, RenderCullsByPlanesOcclusionAndInvisibility)
{
    Crate* const pxHidden = Make(6400u, Cube(-3.0f, 0.0f, 0.0f, 0.5f));
    Make(6401u, Cube(3.0f, 0.0f, 0.0f, 0.5f));
    Make(6402u, Cube(-20.0f, 0.0f, 0.0f, 0.5f));
    // One plane: inside where x > -10 (normal . p < distance with normal -x).
    Tolva_Frustum_Planes& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    rxPlanes.SetNormal(0, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    rxPlanes.m_afDistances[0] = 10.0f;
    // Kept on the drawable list (so in the tree) while invisible.
    pxHidden->SetRenderableFlag(R::kFlagVisibilityDrivesList, false);
    pxHidden->SetInvisibleByCutscene(true);
    NextFrame(1);
    Tolva_Entity_System::Render();
    EXPECT_EQ(g_xDrawn, std::vector<unsigned int>{6401u});

    // Every node passed the occlusion test at frame 1: none is asked again
    // before frame 17, and every one by frame 27.
    std::size_t const uNodes = g_xOcclusionAsked.size();
    EXPECT_GT(uNodes, 0u);
    std::size_t uAsked = 0;
    for (uint32_t uFrame = 2; uFrame <= 27; ++uFrame)
    {
        g_xOcclusionAsked.clear();
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        Tolva_Entity_System::Render();
        if (uFrame < 17)
        {
            EXPECT_TRUE(g_xOcclusionAsked.empty()) << uFrame;
        }
        uAsked += g_xOcclusionAsked.size();
    }
    EXPECT_EQ(uAsked, uNodes);
    EXPECT_EQ(g_xDrawn.size(), 27u);

    // Occluded: nothing drawn, and the root is asked every frame.
    g_bOccluded = true;
    g_xDrawn.clear();
    for (uint32_t uFrame = 100; uFrame < 103; ++uFrame)
    {
        g_xOcclusionAsked.clear();
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        Tolva_Entity_System::Render();
        EXPECT_EQ(g_xOcclusionAsked.size(), 1u);
    }
    EXPECT_TRUE(g_xDrawn.empty());

    // A frame counter that went back (a new level) asks again at once.
    g_bOccluded = false;
    Tolva_TimersTestAccess::SetFrameNumber(200);
    Tolva_Entity_System::Render();
    g_xOcclusionAsked.clear();
    Tolva_TimersTestAccess::SetFrameNumber(5);
    Tolva_Entity_System::Render();
    EXPECT_EQ(g_xOcclusionAsked.size(), uNodes);
}
// The render pass takes nothing from the shared generator: the frames at
// which it asks about a node again follow the node and the frame alone, so
// a run draws the same whatever other threads drew from the generator
// meanwhile (and the game's own draws are not moved by what was drawn).
TEST_F(Tolva_Entity_LineOfSightTest, TheRenderPassDrawsNothingFromTheSharedGenerator)
{
    for (int i = 0; i < 12; ++i)
        Make(6500u + static_cast<unsigned int>(i), Cube(2.0f * static_cast<float>(i), 0.0f, 0.0f, 0.5f));
    auto const AskedPerFrame = [](uint32_t uSeed) {
        std::vector<std::size_t> xAsked;
        Tolva_Random::s_xSharedGenerator.Seed(uSeed, 0x2545F491u);
        NextFrame(1);
        for (uint32_t uFrame = 1; uFrame <= 60; ++uFrame)
        {
            g_xOcclusionAsked.clear();
            Tolva_TimersTestAccess::SetFrameNumber(uFrame);
            Tolva_Entity_System::Render();
            xAsked.push_back(g_xOcclusionAsked.size());
        }
        return xAsked;
    };
    Tolva_RandomGenerator xExpected(7u, 0x2545F491u);
    std::vector<std::size_t> const xFirst = AskedPerFrame(7u);
    EXPECT_EQ(Tolva_Random::s_xSharedGenerator.Step(), xExpected.Step()) << "the render pass stepped the shared generator";
    // Another thread's draws (another seed here) change nothing; the
    // frame counter going back starts the walk's record afresh.
    EXPECT_EQ(AskedPerFrame(12345u), xFirst);
}
} // namespace tolva_entity_lineofsight_test
