#pragma once
// The physics benches' Bullet world: y up, gravity 10, 20 solver iterations,
// the given quads as its static floor (friction 1). Bodies added to it are
// the bench's own and must be removed before it goes.
//
//   bench_BulletWorld::FloorWorld xWorld(xMirroredFloor);
//   xWorld.xWorld.addRigidBody(pxBody);
#if TOLVA_BENCH_HAVE_BULLET
#include "Bench/bench_EnvironmentMesh.h"

#include <btBulletDynamicsCommon.h>

namespace bench_BulletWorld
{
struct FloorWorld
{
    bench_EnvironmentMesh::BulletMesh xMesh;
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher{&xConfiguration};
    btDbvtBroadphase xBroadphase;
    btSequentialImpulseConstraintSolver xSolver;
    btDiscreteDynamicsWorld xWorld{&xDispatcher, &xBroadphase, &xSolver, &xConfiguration};
    btCollisionObject xFloor;

    // The floor in collision group iGroup meeting iMask (-1: every group).
    explicit FloorWorld(const bench_EnvironmentMesh::Quads& rxFloor, int iGroup = -1, int iMask = -1) : xMesh(rxFloor)
    {
        xWorld.setGravity(btVector3(0, -10, 0));
        xWorld.getSolverInfo().m_numIterations = 20;
        xFloor.setCollisionShape(xMesh.pxShape.get());
        xFloor.setFriction(1.0f);
        if (iGroup == -1)
            xWorld.addCollisionObject(&xFloor);
        else
            xWorld.addCollisionObject(&xFloor, iGroup, iMask);
    }
    ~FloorWorld() { xWorld.removeCollisionObject(&xFloor); }
    FloorWorld(const FloorWorld&) = delete;
    FloorWorld& operator=(const FloorWorld&) = delete;
};
} // namespace bench_BulletWorld
#endif
