#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_physicalobject_braininterface_test
{
typedef Tolva_PhysicalObject_BrainInterface Interface;

class Tolva_PhysicalObject_BrainInterfaceTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Physics_Object::Test_Reset();
        m_xScene = std::make_unique<Tolva_Physics_QueryTestScene::Scene>();
        m_xObject = std::make_unique<Tolva_ServerEntity_PhysicalObject>(Tolva_ServerEntity_PhysicalObject::kusClassID, 8100u);
        m_xInterface = std::make_unique<Interface>(*m_xObject);
    }
    void TearDown() override
    {
        m_xInterface.reset();
        m_xObject.reset();
        m_xScene.reset();
        Tolva_Physics_Object::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // A dynamic box body of half extent 0.5 at the origin.
    void GiveBody()
    {
        Tolva_Physics_Object* pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
        pxBody->SetCollisionObject(&m_xBox, false);
        m_xObject->SetPhysicsObject(pxBody);
        m_xObject->InitialisePosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    }
    Tolva_Collision_Box const m_xBox{-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f};
    std::unique_ptr<Tolva_Physics_QueryTestScene::Scene> m_xScene;
    std::unique_ptr<Tolva_ServerEntity_PhysicalObject> m_xObject;
    std::unique_ptr<Interface> m_xInterface;
};

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, WithoutABody)
{
    int iType = -1;
    m_xInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, Interface::kiNoBody);
    Kovo_PhysicsObjectData xData;
    xData.iCollisionProxy = 7;
    xData.iBodyHandle = 7;
    EXPECT_TRUE(m_xInterface->GetPhysicsObjectData(xData));
    EXPECT_EQ(xData.iCollisionProxy, 0);
    EXPECT_EQ(xData.iBodyHandle, -1);
    EXPECT_TRUE(m_xInterface->SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f), false)) << "nothing to sweep";
    EXPECT_FALSE(m_xInterface->ShouldReactToObjectCollisions());
    unsigned int uGuid = 0;
    m_xInterface->GetGuid(uGuid);
    EXPECT_EQ(uGuid, 8100u);
    EXPECT_EQ(m_xInterface->GetOwnerGuid(), 8100u);
}

TEST_F(Tolva_PhysicalObject_BrainInterfaceTest, SetPositionSweepsTheBoxFirst)
{
    GiveBody();
    m_xScene->AddBox(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 2.0f, 2.0f));
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xTarget;
        bool bForce;
        bool bMoved;
    };
    for (Case const& c : {Case{"blocked by a static body", {5.0f, 0.0f, 0.0f}, false, false},
                          Case{"free way", {0.0f, 0.0f, 1.5f}, false, true},
                          Case{"a step under 0.001 is not swept", {0.0f, 0.0f, 1.5009f}, false, true},
                          Case{"forced through", {5.0f, 0.0f, 0.0f}, true, true}})
    {
        Tolva_Vector_3 const xBefore = m_xObject->GetPosition();
        EXPECT_EQ(m_xInterface->SetPosition(c.xTarget, c.bForce), c.bMoved) << c.szName;
        Tolva_Vector_3 const xAfter = m_xObject->GetPosition();
        if (c.bMoved)
            EXPECT_EQ(xAfter, c.xTarget) << c.szName;
        else
            EXPECT_EQ(xAfter, xBefore) << c.szName;
    }
    int iType = -1;
    m_xInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, Tolva_Physics_Object::TYPE_DYNAMIC);
    m_xInterface->SetPhysicsObjectType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    m_xInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(iType, Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
}

} // namespace tolva_physicalobject_braininterface_test
