// The skybox objects: the list physical objects join and leave, and which
// of them each of the two passes draws, in which order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

namespace Tolva_Skybox_Objects_Test
{
using PO = Tolva_ClientEntity_PhysicalObject;

class Tolva_Skybox_ObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Skybox::Test_Reset(); }
    void TearDown() override
    {
        m_apxObjects.clear();
        Tolva_Skybox::Test_Reset();
    }
    PO& Make(unsigned char ucOrder, bool bSkybox = true)
    {
        m_apxObjects.push_back(std::make_unique<PO>(PO::kusClassID, 14800u + static_cast<unsigned int>(m_apxObjects.size())));
        PO& rx = *m_apxObjects.back();
        rx.SetSkyboxOrder(ucOrder);
        rx.SetSkyboxObject(bSkybox);
        return rx;
    }
    static std::vector<unsigned int> Orders(bool bLate)
    {
        PO* apx[Tolva_Skybox::kuMaxSkyboxObjects] = {};
        std::vector<unsigned int> au;
        for (unsigned int u = 0, uCount = Tolva_Skybox::GetSkyboxObjectsToDraw(bLate, apx); u < uCount; ++u)
            au.push_back(apx[u]->GetSkyboxOrder());
        return au;
    }
    std::vector<std::unique_ptr<PO>> m_apxObjects;
};

TEST_F(Tolva_Skybox_ObjectsTest, EarlyOrdersBeforeTheParticlesLateOnesAfterInOrder)
{
    struct Case
    {
        std::vector<unsigned char> aucOrders;
        std::vector<unsigned int> auEarly, auLate;
    };
    Case const axCases[] = {
        {{3, 12, 7}, {3, 7}, {12}},
        {{}, {}, {}},
        {{10, 9}, {9}, {10}},
        {{12, 11}, {}, {11, 12}},
        {{0, 9, 5}, {0, 5, 9}, {}},
    };
    for (Case const& c : axCases)
    {
        m_apxObjects.clear();
        Tolva_Skybox::Test_Reset();
        for (unsigned char const uc : c.aucOrders)
            Make(uc);
        EXPECT_EQ(c.auEarly, Orders(false)) << c.aucOrders.size();
        EXPECT_EQ(c.auLate, Orders(true)) << c.aucOrders.size();
    }
    // A changed order is drawn in its new place.
    m_apxObjects.clear();
    Tolva_Skybox::Test_Reset();
    Make(3);
    PO& rxMoved = Make(7);
    EXPECT_EQ((std::vector<unsigned int>{3, 7}), Orders(false));
    rxMoved.SetSkyboxOrder(1);
    EXPECT_EQ((std::vector<unsigned int>{1, 3}), Orders(false));
}

// Each camera in use is made current in turn while the objects are drawn
// round it, under the renderer's skybox flag; a pass with nothing to draw
// changes no camera.
TEST_F(Tolva_Skybox_ObjectsTest, EachCameraInUseDrawsTheObjectsUnderTheSkyboxFlag)
{
    ASSERT_TRUE(Tolva_Camera::SetNumberOfCameras(2));
    Tolva_Camera::SelectCamera(0);
    PO& rxLate = Make(12);
    unsigned int const uDrawsBefore = Tolva_Skybox::GetNumSkyboxObjectDraws();
    Tolva_Skybox::RenderSkyboxObjects(false);   // nothing early
    EXPECT_EQ(0u, Tolva_Camera::GetCameraIndex());
    EXPECT_EQ(0u, rxLate.GetRenderInstance().GetColour());
    EXPECT_EQ(uDrawsBefore, Tolva_Skybox::GetNumSkyboxObjectDraws());
    Tolva_Skybox::RenderSkyboxObjects(true);
    EXPECT_EQ(1u, Tolva_Camera::GetCameraIndex());
    EXPECT_EQ(uDrawsBefore + 2u, Tolva_Skybox::GetNumSkyboxObjectDraws()) << "one draw per camera";
    EXPECT_EQ(0xFF000000u, rxLate.GetRenderInstance().GetColour() & 0xFF000000u);
    EXPECT_FALSE(Tolva_Render::IsSkyboxRendering());
    Tolva_Camera::SelectCamera(0);
    Tolva_Camera::SetNumberOfCameras(1);
}

TEST_F(Tolva_Skybox_ObjectsTest, TheListHoldsEightOnceEachAndLosesOnlyWhatLeaves)
{
    for (unsigned char uc = 0; uc < Tolva_Skybox::kuMaxSkyboxObjects; ++uc)
        Make(uc);
    PO& rxNinth = Make(8);
    EXPECT_EQ(Tolva_Skybox::kuMaxSkyboxObjects, Tolva_Skybox::GetNumSkyboxObjects()) << "a ninth object is refused";
    EXPECT_FALSE(Tolva_Skybox::AddSkyboxObject(m_apxObjects.front().get())) << "listed already";

    // An object that was never listed takes nobody with it.
    rxNinth.SetSkyboxObject(false);
    Tolva_Skybox::RemoveSkyboxObject(&rxNinth);
    EXPECT_EQ(Tolva_Skybox::kuMaxSkyboxObjects, Tolva_Skybox::GetNumSkyboxObjects());

    // Leaving the skybox, and being destroyed, take the object off the list.
    m_apxObjects[2]->SetSkyboxObject(false);
    m_apxObjects.erase(m_apxObjects.begin() + 5);
    EXPECT_EQ(Tolva_Skybox::kuMaxSkyboxObjects - 2, Tolva_Skybox::GetNumSkyboxObjects());
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 3, 4, 6, 7}), Orders(false));
}
}  // namespace Tolva_Skybox_Objects_Test
