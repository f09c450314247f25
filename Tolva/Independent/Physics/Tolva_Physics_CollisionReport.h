#pragma once
// Tolva_Physics_CollisionReport: the records of a body's collision reports,
// what game code reads through the handle API after a physics update: which
// other bodies (by handle) and which environment faces the body hit. Records
// come from two locked pools that the physics step empties at the start of
// every update that runs a fixed step; a body keeps one list of each kind
// (Tolva_Physics_RigidBodyInstance::AddObjectCollisionReport /
// AddEnvironmentCollisionReport), at most one record per other body and per
// face. After the update the lists are sorted (object reports by handle then
// tag, environment reports by face), so what game code reads does not depend
// on which worker reported first.
//
//   for (const Tolva_Physics_ObjectCollisionReport* p = pxBody->GetObjectCollisionReports(); p; p = p->pxNext)
//       ... p->iHandle ...
//
// Threads: records are added from the move, actor and island tasks (the pools
// and each body's lists are locked); the lists are read after the update.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Physics_NodePool;

struct Tolva_Physics_ObjectCollisionReport
{
    int iHandle;                      // the other body
    uint32_t uAssociatedEntityGuid;   // the other body's entity
    uint32_t uTag;                    // 0 from contacts; actor moves pass the surface's poly flags
    Tolva_Physics_ObjectCollisionReport* pxNext;
};

struct Tolva_Physics_EnvironmentCollisionReport
{
    Tolva_AVector3 xNormal;
    uint32_t uFaceIndex;
    Tolva_Physics_EnvironmentCollisionReport* pxNext;

    // The environment's flags of the face.
    uint32_t GetPolyFlags() const;
};

namespace Tolva_Physics_CollisionReport
{
Tolva_Physics_NodePool& GetObjectReportPool();
Tolva_Physics_NodePool& GetEnvironmentReportPool();
} // namespace Tolva_Physics_CollisionReport
