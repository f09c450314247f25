#pragma once
// Small scenes for the shape-query tests: static-environment polygons and
// static bodies (boxes, collision meshes, compound proxies) entered into the
// broad phase. Scene tears everything down again.
//
//   Tolva_Physics_QueryTestScene::Scene xScene;
//   const unsigned int uWall = xScene.AddQuad({1, -5, -5}, {1, 5, -5}, {1, 5, 5}, {1, -5, 5}, 0x20);
//   xScene.InstallEnvironment();
//   Tolva_Physics_RigidBodyInstance& rxCrate = xScene.AddBox({2, 0, 0}, {0.5f, 0.5f, 0.5f});
//
// Threads: main thread only.
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tolva_Physics_QueryTestScene
{
class Scene
{
public:
    Scene()
    {
        Tolva_Physics_Environment::Shutdown();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
    }
    ~Scene()
    {
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_Environment::Shutdown();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A triangle; its face normal is (b - a) x (c - a). Returns its face.
    unsigned int AddTriangle(const Tolva_Vector_3& a, const Tolva_Vector_3& b, const Tolva_Vector_3& c,
                             uint16_t usFlags = 0)
    {
        return AddPoly({a, b, c}, usFlags);
    }
    // A quad (two faces: a b c, then c d a). Returns its first face.
    unsigned int AddQuad(const Tolva_Vector_3& a, const Tolva_Vector_3& b, const Tolva_Vector_3& c,
                         const Tolva_Vector_3& d, uint16_t usFlags = 0)
    {
        return AddPoly({a, b, c, d}, usFlags);
    }
    // Makes the polygons added so far the static environment.
    void InstallEnvironment() { tolva_test::SetMesh(m_xVertices, m_xPolys, {}); }

    // A static box body of these half extents centred at rxCentre.
    Tolva_Physics_RigidBodyInstance& AddBox(const Tolva_Vector_3& rxCentre, const Tolva_Vector_3& rxHalf)
    {
        return AddBody(std::make_unique<Tolva_Collision_Box>(Tolva_Bounding_Box(-rxHalf, rxHalf)), rxCentre,
                       Tolva_AMatrix3x3(), COLLISION_PROXY_BOX);
    }
    // A static collision-mesh body whose local frame sits at rxOrigin, turned
    // by rxRows (vertices in that frame; flags per poly).
    Tolva_Physics_RigidBodyInstance& AddMesh(const Tolva_Vector_3& rxOrigin, std::vector<Tolva_Vector_3> xVertices,
                                             std::vector<Tolva_CollisionMesh_Poly> xPolys,
                                             std::vector<uint16_t> xFlags,
                                             const Tolva_AMatrix3x3& rxRows = Tolva_AMatrix3x3())
    {
        auto pxMesh = std::make_unique<Tolva_CollisionMesh>();
        Tolva_Bounding_Box xBox;
        for (const Tolva_Vector_3& rxVertex : xVertices)
            xBox.Expand(rxVertex);
        pxMesh->SetGeometry(std::move(xVertices), std::move(xPolys), std::move(xFlags), {});
        pxMesh->SetBoundingBox(xBox, xBox.GetHalfExtents().Magnitude());
        pxMesh->BuildPolyTree();
        return AddBody(std::move(pxMesh), rxOrigin, rxRows, COLLISION_PROXY_COLLISION_MESH);
    }
    // A static compound-proxy body at rxOrigin whose own box is rxBox.
    Tolva_Physics_RigidBodyInstance& AddCompoundProxy(const Tolva_Vector_3& rxOrigin, const Tolva_Bounding_Box& rxBox,
                                                      std::vector<Tolva_Collision_CompoundProxy::BoxPart> xBoxes,
                                                      std::vector<Tolva_Collision_CompoundProxy::SpherePart> xSpheres,
                                                      std::vector<Tolva_Collision_CompoundProxy::CylinderPart> xCylinders)
    {
        auto pxProxy = std::make_unique<Tolva_Collision_CompoundProxy>();
        pxProxy->SetParts(std::move(xBoxes), std::move(xSpheres), std::move(xCylinders));
        pxProxy->ChangeBB(rxBox);
        return AddBody(std::move(pxProxy), rxOrigin, Tolva_AMatrix3x3(), COLLISION_PROXY_COMPOUND_PROXY);
    }

private:
    unsigned int AddPoly(const std::vector<Tolva_Vector_3>& rxCorners, uint16_t usFlags)
    {
        unsigned int auIndex[4] = {Tolva_Physics_Environment::kuNoCorner, Tolva_Physics_Environment::kuNoCorner,
                                   Tolva_Physics_Environment::kuNoCorner, Tolva_Physics_Environment::kuNoCorner};
        for (size_t u = 0; u < rxCorners.size(); ++u)
        {
            auIndex[u] = static_cast<unsigned int>(m_xVertices.size() / 3);
            m_xVertices.insert(m_xVertices.end(), {rxCorners[u].x, rxCorners[u].y, rxCorners[u].z});
        }
        m_xPolys.push_back(tolva_test::MakePoly(auIndex[0], auIndex[1], auIndex[2], auIndex[3], usFlags));
        return static_cast<unsigned int>(2 * (m_xPolys.size() - 1));
    }

    // The body's frame (its rendering position) at rxOrigin, turned by rxRows.
    Tolva_Physics_RigidBodyInstance& AddBody(std::unique_ptr<Tolva_Collision_Object> pxObject,
                                             const Tolva_Vector_3& rxOrigin, const Tolva_AMatrix3x3& rxRows,
                                             uint32_t uProxy)
    {
        using Body = Tolva_Physics_RigidBodyInstance;
        Body& rxBody = *Body::GetInstance(Body::CreateStaticInstance());
        rxBody.SetDefinition(new Tolva_Physics_RigidBodyDefinition(pxObject.get()));
        rxBody.SetCollisionProxy(uProxy);
        Tolva_Physics_RigidBodyInstanceTestAccess::SetPosition(rxBody, Tolva_AVector3(rxOrigin));
        Tolva_Physics_RigidBodyInstanceTestAccess::SetOrientation(rxBody, rxRows);
        rxBody.InitialiseFromDefinition();
        Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(true);
        m_xObjects.push_back(std::move(pxObject));
        return rxBody;
    }

    std::vector<float> m_xVertices;
    std::vector<Tolva_Physics_Environment::Poly> m_xPolys;
    std::vector<std::unique_ptr<Tolva_Collision_Object>> m_xObjects;
};
} // namespace Tolva_Physics_QueryTestScene
