#pragma once
// The physics benches' scene: a square pyramid of 1,240 unit boxes (15
// layers, 15 x 15 at the bottom). Centres gives the boxes with faces
// touching, the top towards -y (up); MakeTurnedBoxes each box slightly turned
// about a random axis and sunk 0.01 into its neighbours, and MakeBodies the
// boxes as dynamic box bodies.
//
//   bench_RandomShapes xRandom(57u);
//   const std::vector<Tolva_OBB> axBoxes = bench_BoxPyramid::MakeTurnedBoxes(xRandom, 0.5f, 1.0f);   // up +y
//   const std::vector<Tolva_Physics_RigidBodyInstance*> apxBodies = bench_BoxPyramid::MakeBodies(axBoxes);
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Bench/bench_RandomShapes.h"

#include <cmath>
#include <vector>

namespace bench_BoxPyramid
{
constexpr int kiLayers = 15;   // 15^2 + 14^2 + ... + 1 = 1,240 boxes
constexpr float kfHalf = 0.5f;

inline std::vector<Tolva_Vector_3> Centres()
{
    std::vector<Tolva_Vector_3> xCentres;
    for (int iLayer = 0; iLayer < kiLayers; ++iLayer)
    {
        const int iSide = kiLayers - iLayer;
        const float fOffset = -0.5f * static_cast<float>(iSide - 1);
        for (int iX = 0; iX < iSide; ++iX)
            for (int iZ = 0; iZ < iSide; ++iZ)
                xCentres.emplace_back(fOffset + static_cast<float>(iX), -static_cast<float>(iLayer),
                                      fOffset + static_cast<float>(iZ));
    }
    return xCentres;
}

constexpr float kfSunk = 0.01f;
constexpr float kfMaxTurn = 0.02f;

// Unit axes turned by up to fAngle about a random axis.
inline void Turn(bench_RandomShapes& rxRandom, Tolva_AVector3* axAxes, float fAngle)
{
    using V = Tolva_Vector_3;
    const V k = rxRandom.Unit();
    const float a = rxRandom.Uniform(-fAngle, fAngle);
    const V axWorld[3] = {V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
    {
        const V& v = axWorld[i];
        axAxes[i] = Tolva_AVector3(v * std::cos(a) + k.Cross(v) * std::sin(a) + k * (k.Dot(v) * (1.0f - std::cos(a))));
    }
}

// The boxes, bottom layer first: layer k's centres at height fBaseY +
// fUp (1 - kfSunk) k (fUp 1 stacks along +y, -1 along -y).
inline std::vector<Tolva_OBB> MakeTurnedBoxes(bench_RandomShapes& rxRandom, float fBaseY, float fUp)
{
    std::vector<Tolva_OBB> axBoxes;
    const float fStep = 1.0f - kfSunk;
    for (int iLayer = 0; iLayer < kiLayers; ++iLayer)
    {
        const int iSide = kiLayers - iLayer;
        const float fOrigin = -0.5f * fStep * float(iSide - 1);
        for (int i = 0; i < iSide; ++i)
            for (int j = 0; j < iSide; ++j)
            {
                Tolva_OBB xBox;
                xBox.halfExtents = Tolva_AVector3(kfHalf, kfHalf, kfHalf);
                xBox.centre = Tolva_AVector3(fOrigin + fStep * float(i), fBaseY + fUp * fStep * float(iLayer),
                                             fOrigin + fStep * float(j));
                Turn(rxRandom, xBox.axes, kfMaxTurn);
                axBoxes.push_back(xBox);
            }
    }
    return axBoxes;
}

// Dynamic box bodies standing where the boxes do (the body system
// initialised first).
inline std::vector<Tolva_Physics_RigidBodyInstance*> MakeBodies(const std::vector<Tolva_OBB>& rxBoxes)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    Body::Initialise();
    std::vector<Body*> apxBodies;
    for (const Tolva_OBB& rxBox : rxBoxes)
    {
        Body* const pxBody = Body::GetInstance(Body::CreateDynamicInstance());
        const Tolva_Collision_Box xShape(-rxBox.halfExtents.x, rxBox.halfExtents.x, -rxBox.halfExtents.y,
                                         rxBox.halfExtents.y, -rxBox.halfExtents.z, rxBox.halfExtents.z);
        pxBody->SetDefinition(new Tolva_Physics_RigidBodyDefinition(&xShape));
        pxBody->InitialiseFromDefinition();
        pxBody->SetOrientation(Tolva_AMatrix3x3(rxBox.axes[0], rxBox.axes[1], rxBox.axes[2]), true);
        pxBody->TeleportTo(rxBox.centre);
        apxBodies.push_back(pxBody);
    }
    return apxBodies;
}
} // namespace bench_BoxPyramid
