#pragma once
// Tolva_VolumeEntity_Neighbours: what the volume entities ask of world
// objects: server physical objects and containers (parents that volumes ride
// on, containers that proxy volumes relay to), the physics-object table of
// class 7, the attractors and the navigation links. The default answers from
// the entity system's physical-object answers (Tolva_Entity_System::
// GetServerPhysicalObject and GetServerPhysicalObjectOrientation), the server
// containers and their trees, the physics-object table and the attractor
// system, and changes no navigation link; tests install their own.
//
//   struct MyWorld : Tolva_VolumeEntity_Neighbours { ... };
//   MyWorld xWorld;
//   Tolva_VolumeEntity_Neighbours::Set(&xWorld);   // null: the default
//
// Threads: the main update and the entity update task (the parent lookups
// of the multi-damage volume); an installed placeholder answers on both.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_Attractor_Compiled;
struct Tolva_AI_NavConnection_Index;

class Tolva_VolumeEntity_Neighbours
{
public:
    typedef Tolva_Callback_Base_1Arg<void, Tolva_Attractor_Compiled&> AttractorCallback;
    // Called once per instance of a container with its instance index.
    typedef Tolva_Callback_Base_1Arg<void, unsigned int> InstanceCallback;

    virtual ~Tolva_VolumeEntity_Neighbours() = default;

    // The server physical object of the guid (destroyed ones skipped): its
    // position and orientation matrix. False when there is none.
    virtual bool GetPhysicalObjectPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    // The server container of the guid: its stored position and orientation.
    virtual bool GetContainerPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation);
    // Calls the callback for every server instance of the container (with
    // the instance's unique id, in tree order); false when the container has
    // no server tree.
    virtual bool ForEachContainerInstance(unsigned int uGuid, InstanceCallback const& rxCallback);
    // Whether the instance (by unique id) has a position, and where.
    virtual bool GetContainerInstancePosition(unsigned int uGuid, unsigned int uInstance, Tolva_Vector_3& rxPosition);
    // Whether the physics object (class 7) of the guid is in its own table
    // (destroyed ones skipped) and its state lets relays reach it.
    virtual bool IsPhysicsObjectRelayable(unsigned int uGuid);
    // Calls the callback for each attractor, enabled or not, whose bounds
    // meet the box (the default asks the attractor system).
    virtual void CollectAttractors(Tolva_Bounding_Box const& rxBox, AttractorCallback const& rxCallback);
    // Marks one navigation connection blocked or open for path searches.
    virtual void MarkConnectionAsBlocked(Tolva_AI_NavConnection_Index const&, bool) {}

    static void Set(Tolva_VolumeEntity_Neighbours* pxNeighbours);
    static Tolva_VolumeEntity_Neighbours& Get();
};
