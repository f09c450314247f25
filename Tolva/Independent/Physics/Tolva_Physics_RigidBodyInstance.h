#pragma once
// Tolva_Physics_RigidBodyInstance: the simulation's record of one rigid body:
// its state (centre of mass, orientation, velocities per step, inertia), its
// shape (a definition it owns and a collision proxy kind), its flags, its
// place in one of the three type lists (static, dynamic, externally
// controlled), its environment cache, contact clusters and constraints.
//
// Records live in one pool in blocks of 8 and are named by handles: block b
// covers the handles [8b, 8b + 8); a new block takes the lowest free range;
// freed handles are handed out again before a new block is made, and blocks
// go only at Reset. A record is reused as its previous owner left it, which
// is why Destroy releases everything the record holds.
//
//   int iHandle = Tolva_Physics_RigidBodyInstance::CreateDynamicInstance(); // -1 on failure
//   Tolva_Physics_RigidBodyInstance* pxBody = Tolva_Physics_RigidBodyInstance::GetInstance(iHandle);
//   pxBody->SetDefinition(new Tolva_Physics_RigidBodyDefinition(pxCollisionObject));
//   pxBody->InitialiseFromDefinition();
//   ...
//   Tolva_Physics_RigidBodyInstance::Destroy(iHandle);
//
// Each body owns its environment cache, which also keeps the body's flags of
// polys to ignore: it is reset when the record is handed out and when it is
// destroyed, flushed with the cached data and when the flags or the shape
// change, and follows the collision test box on request. Contact clusters go
// back to their pool on Destroy, FlushCachedData and InitialiseFromDefinition.
// Environment contacts post at most one collision-effect report between
// flushes (the reported mark, flag bit 19).
//
// Neighbours not built yet (pairings) are reached through an installable placeholder
// (SetNeighbours); with none installed those calls do nothing.
//
// Bad input: values that are not finite numbers (inverse mass, drag factors,
// gravity direction, time scale) are ignored and the previous value kept, so
// no NaN enters a body's state.
//
// Threads: creation, destruction and the type lists outside the physics
// step's parallel phases (main thread or the physics task); during a move a
// body's own task writes only that body, besides the collision reports and
// rest-frame links an actor leaves on what it hits (each locked or atomic);
// bodies an actor wakes are woken after the parallel moves.
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_Physics_BodyState.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Constraint_List.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"

#include <atomic>
#include <cstdint>
#include <vector>

class Tolva_Physics_Constraint;
struct Tolva_Physics_EnvironmentCollisionReport;
struct Tolva_Physics_ObjectCollisionReport;
struct Tolva_Physics_SweepHit;
class Tolva_Physics_Island;
class Tolva_Physics_RestFrame;
class Tolva_Physics_RigidBodyDefinition;
template <typename T>
class Tolva_Collection_Vector;

// Collision proxy kinds: the convex shape a body is tested as. Values above 5
// count as a box.
enum Tolva_Physics_CollisionProxy : uint32_t
{
    COLLISION_PROXY_BOX = 0,
    COLLISION_PROXY_SPHERE = 1,
    COLLISION_PROXY_CAPSULE = 2,
    COLLISION_PROXY_COLLISION_MESH = 3,
    COLLISION_PROXY_CYLINDER = 4,
    COLLISION_PROXY_COMPOUND_PROXY = 5,
};

class alignas(64) Tolva_Physics_RigidBodyInstance
{
public:
    // Bits of the flags word.
    static constexpr uint32_t uFLAG_ALL_SURFACES_WALKABLE = 0x1;
    static constexpr uint32_t uFLAG_ASLEEP = 0x2;
    static constexpr uint32_t uFLAG_IGNORE = 0x4;
    static constexpr uint32_t uFLAG_KEPT_AWAKE = 0x8;
    static constexpr uint32_t uFLAG_STILL = 0x10;
    static constexpr uint32_t uFLAG_STATIC = 0x20;
    static constexpr uint32_t uFLAG_EXTERNALLY_CONTROLLED = 0x40;
    static constexpr uint32_t uFLAG_ACTOR = 0x80;
    static constexpr uint32_t uFLAG_ACTOR_MOVES_AS_VEHICLE = 0x100;
    static constexpr uint32_t uFLAG_ACTOR_DOES_NOT_PUSH_ACTORS = 0x200;
    static constexpr uint32_t uFLAG_PROVIDES_REST_FRAME = 0x400;
    static constexpr uint32_t uFLAG_ACTORS_SLIDE_OFF = 0x800;
    static constexpr uint32_t uFLAG_ACTORS_DO_NOT_PUSH = 0x1000;
    static constexpr uint32_t uFLAG_ACTOR_SUPER_SLIDY = 0x2000;
    static constexpr uint32_t uFLAG_ACTOR_STEEP_SLOPES_AS_WALLS = 0x4000;
    static constexpr uint32_t uFLAG_REPORT_OBJECT_COLLISIONS = 0x8000;
    static constexpr uint32_t uFLAG_REPORT_ENVIRONMENT_COLLISIONS = 0x10000;
    static constexpr uint32_t uFLAG_REPORT_ENVIRONMENT_EFFECTS = 0x40000;
    static constexpr uint32_t uFLAG_ENVIRONMENT_EFFECT_REPORTED = 0x80000;
    static constexpr uint32_t uFLAG_AXIS_NO_ROTATION = 0x100000;
    static constexpr uint32_t uFLAG_AXIS_UPRIGHT = 0x200000;
    static constexpr uint32_t uFLAG_AXIS_LIMITED_TILT = 0x400000;
    static constexpr uint32_t uFLAG_IGNORES_EXTERNALLY_CONTROLLED_BODIES = 0x800000;
    static constexpr uint32_t uFLAG_IGNORES_DYNAMIC_BODIES = 0x1000000;
    static constexpr uint32_t uFLAG_WAS_IN_CONTACT_WITH_FLOOR = 0x2000000;
    static constexpr uint32_t uFLAG_IN_CONTACT_WITH_FLOOR = 0x4000000;
    static constexpr uint32_t uFLAG_HAS_HIT_SOMETHING = 0x8000000;
    static constexpr uint32_t uFLAG_HAS_HIT_OBJECT = 0x10000000;
    static constexpr uint32_t uFLAG_SUPPORTED = 0x20000000;
    static constexpr uint32_t uFLAG_FEELS_GRAVITY = 0x40000000;
    static constexpr uint32_t uFLAG_USE_OWN_GRAVITY_DIRECTION = 0x80000000;
    // Feels gravity, actor is super slidy, asleep.
    static constexpr uint32_t uINITIAL_FLAGS = 0x40002002;

    // Bits of the reaction flags word (only the low byte is used).
    static constexpr uint32_t uREACT_TO_ENVIRONMENT = 0x1;
    static constexpr uint32_t uREACT_TO_OBJECTS = 0x2;
    static constexpr uint32_t uREACT_ACTOR_SUPER_SLIDY_ON_FLOOR = 0x4;
    static constexpr uint32_t uREACT_LARGE_VEHICLE_ANGLE_STEP = 0x8;
    static constexpr uint32_t uREACT_VEHICLE_ONLY_Y_INERTIA = 0x10;
    // Set by the sleep check: the body has constraints (the longer sleep
    // delay), and its last checked step did not move against gravity.
    static constexpr uint32_t uREACT_LONG_SLEEP_DELAY = 0x20;
    static constexpr uint32_t uREACT_NOT_RISING = 0x40;
    static constexpr uint32_t uINITIAL_REACTION_FLAGS = 7;

    static constexpr int iPOOL_BLOCK_SIZE = 8;

    // What the body calls in systems that are not built yet. Each call does
    // nothing unless a placeholder is installed (tests install recording fakes).
    class Neighbours
    {
    public:
        virtual ~Neighbours() = default;
        // Deletes every pairing that uses the body, waking both bodies of
        // each (by default the pairing table's).
        virtual void RemovePairingsUsingInstance(Tolva_Physics_RigidBodyInstance* pxBody);
    };
    // Null puts back the neighbours that do nothing.
    static void SetNeighbours(Neighbours* pxNeighbours);

    Tolva_Physics_RigidBodyInstance() = default;
    ~Tolva_Physics_RigidBodyInstance();
    Tolva_Physics_RigidBodyInstance(Tolva_Physics_RigidBodyInstance const&) = delete;
    Tolva_Physics_RigidBodyInstance& operator=(Tolva_Physics_RigidBodyInstance const&) = delete;

    // Life cycle (the physics system's).
    static void Initialise();
    // Destroys every record and block and empties the type lists.
    static void Reset();
    static void Shutdown();
    static void FlushCachedDataForAllInstances();

    // A new body at the head of its type list, initialised; -1 when no
    // handle can be had.
    static int CreateDynamicInstance();
    static int CreateStaticInstance();
    static int CreateExternallyControlledInstance();
    // Vehicles are dynamic bodies with the actor and vehicle flags: always -1.
    static int CreateVehicle(const Tolva_Bounding_Box&) { return -1; }
    // Unlinks the body, drops its rest frame, pairings, definition, world
    // vertices, contact clusters and environment cache nodes, breaks its
    // constraints (which forget the handle) and frees the handle.
    // A handle that does not resolve is ignored.
    static void Destroy(int iHandle);
    // Null for -1 and for handles that are not allocated.
    static Tolva_Physics_RigidBodyInstance* GetInstance(int iHandle);

    // Heads of the type lists; each body is in exactly one.
    static Tolva_Physics_RigidBodyInstance* GetStaticList() { return s_pxStaticList; }
    static Tolva_Physics_RigidBodyInstance* GetDynamicList() { return s_pxDynamicList; }
    static Tolva_Physics_RigidBodyInstance* GetExternallyControlledList() { return s_pxExternallyControlledList; }
    Tolva_Physics_RigidBodyInstance* GetNext() const { return m_pxNext; }
    // Counts every change to the type lists (a link, an unlink, an
    // emptying): a copy of a list taken at one count is still the list while
    // the count stays.
    static uint32_t GetListChangeCount() { return s_uListChanges; }
    // The bounds an index of the dynamic list filed the body under (by
    // default everything). Every rewrite of the collision-test box that
    // leaves them counts once: an index taken at one count still finds the
    // body wherever its box is while the count stays. Set by the broad phase
    // while nothing moves the bodies.
    void SetBroadphaseFiling(const Tolva_Bounding_Box& rxBounds) { m_xBroadphaseFiling = rxBounds; }
    const Tolva_Bounding_Box& GetBroadphaseFiling() const { return m_xBroadphaseFiling; }
    static uint32_t GetBoxEscapeCount() { return s_uBoxEscapes.load(std::memory_order_acquire); }
    // Moves the body to the head of another type list (flags untouched).
    enum class List
    {
        Static,
        Dynamic,
        ExternallyControlled,
    };
    void MoveToList(List eList);
    // The body's place in its type list counted from the list's end (the
    // oldest link 0): the order in which the step walks the list, and in
    // which its bodies meet in the broad phase and join their islands. A
    // restored body not yet put in place answers its saved place.
    int GetListPlace() const;
    // Every body's list place worked out now if a list changed since it last
    // was; GetListPlace does it on its first call otherwise. Threads: main
    // thread, before workers read the places (their first reads would all
    // number them at once).
    static void NumberListPlaces();
    // A restored body's saved place (-1: none), taken up by
    // PutRestoredBodiesInPlace; false for a place below -1 or past
    // iMAX_ORDER_NUMBER.
    bool SetRestoredListPlace(int iPlace);
    // The saved number and place forgotten, not taken up.
    void ForgetRestoredOrder()
    {
        m_iRestoredOrderNumber = -1;
        m_iRestoredListPlace = -1;
    }
    // The restored bodies' saved order numbers taken up, and each type list
    // reordered so that its restored bodies stand in their saved places, the
    // others ahead of them as they were; the saved numbers and places are
    // then forgotten.
    static void PutRestoredBodiesInPlace();

    // Writes the initial values (its handle included) and resets the
    // environment cache; the contact-cluster and constraint lists are left
    // as they are.
    void InitialiseInstanceAfterCreation(int iHandle);

    // Definition (owned): SetDefinition frees the one held before.
    void SetDefinition(Tolva_Physics_RigidBodyDefinition* pxDefinition);
    const Tolva_Physics_RigidBodyDefinition* GetDefinition() const { return m_pxDefinition; }
    // GetDefinition() != nullptr, read from the record's first cache line.
    bool HasDefinition() const { return (m_uShape & uSHAPE_HAS_DEFINITION) != 0; }
    // After SetDefinition: centre of mass, world vertices, inertia, test box.
    void InitialiseFromDefinition();
    // Recomputes the box over the last move; with true the environment cache
    // follows it (margin 0.1).
    void SetCollisionTestAABB(bool bUpdateEnvironmentCache);
    // After every write of the collision-test box: counts an escape from the
    // broad phase's filing (SetBroadphaseFiling).
    void NoteCollisionTestAABBWritten()
    {
        const Tolva_Bounding_Box& rxBox = m_xCollisionTestAABB;
        const Tolva_Bounding_Box& rxIn = m_xBroadphaseFiling;
        // Each face on its own: a box turned inside out on an axis still
        // meets what spans its two faces. NaN leaves.
        if (!(rxBox.minX >= rxIn.minX && rxBox.minX <= rxIn.maxX && rxBox.maxX >= rxIn.minX && rxBox.maxX <= rxIn.maxX &&
              rxBox.minY >= rxIn.minY && rxBox.minY <= rxIn.maxY && rxBox.maxY >= rxIn.minY && rxBox.maxY <= rxIn.maxY &&
              rxBox.minZ >= rxIn.minZ && rxBox.minZ <= rxIn.maxZ && rxBox.maxZ >= rxIn.minZ && rxBox.maxZ <= rxIn.maxZ))
            s_uBoxEscapes.fetch_add(1u, std::memory_order_acq_rel);
    }
    const Tolva_Bounding_Box& GetCollisionTestAABB() const { return m_xCollisionTestAABB; }
    // A restored body's rendering position as saved (its centre of mass
    // restored with it), and where a pose at a rendering position puts the
    // centre of mass (the position itself without a definition).
    Tolva_AVector3 GetCentreOfMassAt(const Tolva_AVector3& rxPosition) const;
    void SetRestoredRenderingPosition(const Tolva_AVector3& rxPosition)
    {
        m_xPosition = rxPosition;
        m_bRenderingPositionValid = true;
    }
    // m_xPosition = centre of mass - the box centre turned by the orientation
    // (a cache: const users bring it up to date).
    void CalculateRenderingPosition() const;
    // The rendering position, worked out without storing it when the stored
    // one is out of date (for readers that must not write the body).
    Tolva_AVector3 GetUpToDateRenderingPosition() const;
    // Zero without a definition.
    Tolva_AVector3 GetHalfExtents() const;
    // Projection of the body's box on the axis; they need a definition.
    void GetExtentsAlongAxis(const Tolva_AVector3& rxAxis, float& rfMin, float& rfMax) const;
    void GetCentreAndHalfExtentAlongAxis(const Tolva_AVector3& rxAxis, float& rfCentre, float& rfHalfExtent) const;
    const Tolva_AVector3* GetWorldVertices() const { return m_pxWorldVertices; }
    const Tolva_AVector3* GetPreviousWorldVertices() const { return m_pxPreviousWorldVertices; }

    // Inertia and mass. The inverse inertia treats a sphere proxy as a solid
    // sphere and every other kind as a solid box; each extent is at least 0.05.
    // A frozen body keeps inverse mass 0.
    void SetInvMass(float fInvMass);
    float GetInvMass() const { return m_fInvMass; }
    void CalculateInvInertiaTensorDiagonal();
    void CalculateWorldInvInertiaTensor();
    const Tolva_AVector3& GetInvInertiaTensorBodyDiagonal() const { return m_xInvInertiaTensorDiagonal; }
    // The full world tensor (not the body-space diagonal).
    const Tolva_AMatrix3x3& GetInvInertiaTensorDiagonal() const { return m_xState.m_xWorldInvInertiaTensor; }

    // Drag factors are the velocity kept per step at game time scale 1; the
    // scaled ones are raised to the game time scale.
    void SetDrag(float fFactor);
    void SetAngularDrag(float fFactor);
    void UpdateGameTimeScaledDrag();
    void CalculateGameTimeScaledLinearDrag(float fTimeScale);
    void CalculateGameTimeScaledAngularDrag(float fTimeScale);
    float GetLinearDragFactor() const { return m_fLinearDragFactor; }
    float GetAngularDragFactor() const { return m_fAngularDragFactor; }
    float GetScaledLinearDragFactor() const { return m_fScaledLinearDragFactor; }
    float GetScaledAngularDragFactor() const { return m_fScaledAngularDragFactor; }
    float GetDragTimeScale() const { return m_fDragTimeScale; }

    // Velocities per step; nothing is woken here.
    void GetVelocitiesOfBody(Tolva_AVector3& rxLinear, Tolva_AVector3& rxAngular) const;
    void SetVelocitiesOfBody(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular);
    void SetLinearVelocityOfBody(const Tolva_AVector3& rxLinear) { m_xState.m_xLinearVelocity = rxLinear; }
    void SetAngularVelocityOfBody(const Tolva_AVector3& rxAngular) { m_xState.m_xAngularVelocity = rxAngular; }
    Tolva_AVector3 CalculateVelocityOfPointOnBody(const Tolva_AVector3& rxPoint) const;
    void ZeroMomentum();
    void ZeroLinearMomentum() { m_xState.m_xLinearVelocity = Tolva_AVector3(); }
    void ZeroAngularMomentum() { m_xState.m_xAngularVelocity = Tolva_AVector3(); }

    // Gravity.
    float GetGravityScale() const { return m_fGravityScale; }
    void SetGravityScale(float fScale);
    // The own direction when flag bit 31 is set, else the world's.
    const Tolva_AVector3& GetGravityDirection() const;
    const Tolva_AVector3& GetOwnGravityDirection() const { return m_xOwnGravityDirection; }
    // Stored normalised; a zero vector is stored as it is.
    void SetOwnGravityDirection(const Tolva_AVector3& rxDirection);

    // Flags and cached data. The word is read and written whole and
    // atomically through these (relaxed: it orders nothing else): while the
    // entities update on the workers, an actor's halves set their own body's
    // bits as other actors' queries read every body's.
    uint32_t GetFlags() const { return std::atomic_ref<const uint32_t>(m_uFlags).load(std::memory_order_relaxed); }
    void SetFlags(uint32_t uFlags) { std::atomic_ref<uint32_t>(m_uFlags).store(uFlags, std::memory_order_relaxed); }
    // Sets or clears these bits alone (no write when they already hold it).
    void SetFlagBits(uint32_t uBits, bool bSet);
    uint32_t GetReactionFlags() const { return m_uReactionFlags; }
    void SetReactionFlags(uint32_t uFlags) { m_uReactionFlags = uFlags; }
    bool IsStatic() const { return (GetFlags() & uFLAG_STATIC) != 0; }
    bool IsExternallyControlled() const { return (GetFlags() & uFLAG_EXTERNALLY_CONTROLLED) != 0; }
    bool IsAsleep() const { return (GetFlags() & uFLAG_ASLEEP) != 0; }
    // Holds the body where it is for as long as it lives: velocities 0,
    // inverse mass and inertia 0 (the solver treats it as fixed and never
    // writes it) and no motion of its own; a console line names it. A
    // position or axes that are not finite numbers go back to the position
    // before the step and the world's axes. The solver freezes a body whose
    // state it cannot keep finite, so that the body carries no NaN to what
    // it touches. The island's task calls it for the island's own bodies.
    void Freeze();
    bool IsFrozen() const { return m_bFrozen; }
    bool IsIgnore() const { return (GetFlags() & uFLAG_IGNORE) != 0; }
    void SetIgnore(bool bIgnore);
    // Drops contact clusters, the environment cache's nodes and this
    // update's collision reports; clears the environment-effect mark.
    void FlushCachedData();

    // Collision reports (defined in Tolva_Physics_CollisionReport.cpp). Hit
    // flags are set whatever follows; a static body records nothing. Any
    // thread: flags change atomically, each body's lists under a lock.
    //
    // A contact with the other body: marks a hit (and an object hit); when
    // the body reports object collisions, adds one record per other body for
    // this update. Answers the new record, null when none was added.
    Tolva_Physics_ObjectCollisionReport* AddObjectCollisionReport(const Tolva_Physics_RigidBodyInstance* pxOther,
                                                                  unsigned int uTag);
    // A contact with environment face uFace at rxPosition (normal rxNormal):
    // marks that the body has hit something; when the body reports
    // environment collision effects and has not posted one since the last
    // flush, posts one with the body's velocity over its last move (per
    // second) and sets the mark; when it reports environment collisions,
    // adds one record per face for this update.
    void AddEnvironmentCollisionReport(unsigned int uFace, const Tolva_AVector3& rxNormal,
                                       const Tolva_AVector3& rxPosition);
    const Tolva_Physics_ObjectCollisionReport* GetObjectCollisionReports() const { return m_pxObjectCollisionReports; }
    const Tolva_Physics_EnvironmentCollisionReport* GetEnvironmentCollisionReports() const
    {
        return m_pxEnvironmentCollisionReports;
    }
    // Drops this update's lists and clears the environment-effect mark.
    void EmptyCollisionReportLists();
    // Object reports by handle then tag, environment reports by face.
    void SortCollisionReports();
    // Every dynamic and externally controlled body's (after an update).
    static void SortAllCollisionReports();
    // Takes every report record back (bodies' lists must be emptied after).
    static void ResetAllCollisionReports();

    // Partial lists of dynamic bodies, rebuilt by FillPartialLists once per
    // frame: (true, true) and (false, false) give the actors-and-dynamics
    // list, (true, false) the actors, (false, true) the dynamics.
    using PartialList = Tolva_Collection_Vector<Tolva_Physics_RigidBodyInstance*>;
    static const PartialList& GetPartialList_StandardActorMovement(bool bActors, bool bDynamics);
    static const PartialList& GetPartialList_InvalidDynamicBroadphase(bool bActors, bool bDynamics);
    static void FillPartialLists();
    static void EmptyPartialLists();

    // Rest frames (defined in Tolva_Physics_RestFrame.cpp): the frame the
    // body provides (flag 0x400) or the one it rests on.
    // True: provide a frame (leaving any frame it rests on); false: give up
    // the frame it provides.
    void SetUseAsRestFrame(bool bUse);
    void CreateOwnRestFrame();
    void DestroyOwnRestFrame();
    Tolva_Physics_RestFrame* GetOwnedRestFrame() const;
    // Whether this body rests on the frame pxOther provides (or is pxOther
    // and provides one).
    bool HasRestFrameFrom(const Tolva_Physics_RigidBodyInstance* pxOther) const;
    bool HasMatchingRestFrame(const Tolva_Physics_RestFrame* pxFrame) const;
    // pxFrame not null and the body provides no frame (callers check both).
    void LinkToRestFrame(Tolva_Physics_RestFrame* pxFrame);
    void UnlinkFromRestFrame();
    // On the first fixed step of a frame, carries the body by its frame's
    // motion; in every step then drops the link.
    void MoveWithRestFrame();
    // Zero without a frame.
    void GetRestFrameDisplacement(Tolva_AVector3& rxDisplacement) const;

    // The developer view: prepares the body's shapes when it is near the
    // current camera and in view (nothing is drawn).
    void DebuggingRender();
    bool HasContacts() const { return false; }

    uint32_t GetCollisionProxy() const { return m_eCollisionProxy; }
    void SetCollisionProxy(uint32_t eProxy) { m_eCollisionProxy = eProxy; }

    // Constraints attached to the body (the constraints are not owned).
    void AddConstraint(Tolva_Physics_Constraint* pxConstraint);
    void RemoveConstraint(const Tolva_Physics_Constraint* pxConstraint);
    void ClearConstraints() { m_xConstraints.Clear(); }
    // Clears the asleep state of every listed constraint, so that the
    // constraint system updates them in the next step (WakeUp does it; so
    // does a sleep check that leaves the body awake). Defined with the
    // constraints.
    void WakeConstraints();
    const Tolva_Physics_Constraint_List<Tolva_Physics_Constraint*>& GetConstraints() const { return m_xConstraints; }

    // Shape dispatch: builds the body's convex shape by its proxy kind at its
    // place shifted by the offset and calls rxFunctor.Execute(shape) once
    // (kind 3 without a collision mesh: not at all). Defined in
    // Tolva_Physics_RigidBodyInstance_ConvexHull.h.
    template <class Functor>
    void ProcessConvexHull(Functor& rxFunctor, const Tolva_AVector3& rxOffset) const;
    // The body's feature furthest along -n (unit n) as 1, 2 or 4 world points
    // written to pxOut, which holds at least 4; answers the count.
    unsigned int GetSupportFeature(Tolva_AVector3* pxOut, const Tolva_AVector3& rxNormal) const;
    // Sphere-stack axis (local, along the longest half extent, with its
    // length) turned into world space, and the radius; zero without a
    // definition. The local axis and radius are kept when the definition is
    // set, so that queries building a body's capsule read the record alone.
    void GetWorldSphereStackInfo(Tolva_AVector3& rxAxis, float& rfRadius) const
    {
        rxAxis = Tolva_AVector3();
        rfRadius = 0.0f;
        if (!HasDefinition())
            return;
        rfRadius = m_fStackRadius;
        rxAxis = m_xState.m_xOrientation.Transform(
            Tolva_OBB::MakePrimaryAxis(static_cast<int>(m_uShape & uSHAPE_AXIS_MASK), m_fStackLength));
    }
    // The same axis as the orientation's row for the local axis scaled by its
    // length, without the other rows' zero terms: each component of the same
    // magnitude as GetWorldSphereStackInfo's (a zero's sign may differ, and a
    // row that is not finite leaves the others' alone), for what reads
    // magnitudes alone.
    void GetWorldSphereStackRow(Tolva_AVector3& rxAxis, float& rfRadius) const
    {
        rxAxis = Tolva_AVector3();
        rfRadius = 0.0f;
        if (!HasDefinition())
            return;
        rfRadius = m_fStackRadius;
        const unsigned int uAxis = m_uShape & uSHAPE_AXIS_MASK;
        const Tolva_AVector3& rxRow = m_xState.m_xOrientation.row[uAxis < 2u ? uAxis : 2u];
        rxAxis = Tolva_AVector3(rxRow.x * m_fStackLength, rxRow.y * m_fStackLength, rxRow.z * m_fStackLength);
    }

    // Contact generation against the static environment (defined in
    // Tolva_Physics_RigidBodyInstance_Contacts.cpp). The caller empties the
    // contact clusters first; each contact found (point, unit normal from
    // the environment towards the body, depth) joins them through
    // AddContactPosition, and touched faces file environment reports.
    // Spheres and capsules are tested as their sphere stack; cylinders,
    // compound proxies and collision meshes of at most
    // kuMaxConvexContactMeshVertices vertices by the convex swept test
    // (Tolva_Physics_Functor_TestForNewContacts.h); every other body by its
    // object mesh: its corners in the faces, marked environment corners in
    // the body, and its edges across marked environment edges. Refreshes the
    // collision test box and the environment cache; a body without a
    // definition gets nothing.
    static constexpr unsigned int kuMaxConvexContactMeshVertices = 20;
    void TestForNewContacts();
    // The object-mesh passes (they read the world vertices as they stand).
    void TestForNewContacts_ObjectVertices();
    void TestForNewContacts_EnvironmentVertices();
    void TestForNewContacts_Edges();
    void TestForNewContacts_SphereStack();
    // One contact: registers the hit and adds it to the contact clusters,
    // only when the body reacts to the environment (reaction bit 0x1).
    void AddContactPosition(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxNormal, float fDepth);
    // The world normal of object-mesh face uFace, and the world vertex at
    // its corner uCorner (0 to 2), as the world vertices stand; the zero
    // vector without an object mesh (or world vertices) or for a face or
    // corner it does not have.
    void GetInstanceFaceNormal(Tolva_AVector3& rxNormal, unsigned int uFace) const;
    Tolva_AVector3 GetPositionOnInstanceFace(unsigned int uFace, unsigned int uCorner) const;

    // Motion and sleep (defined in Tolva_Physics_RigidBodyInstance_Motion.cpp).
    // One fixed step of a dynamic body that is not an actor, after the step
    // added gravity to its velocity change: rolls the per-frame contact
    // flags on the frame's first step, carries the body on its rest frame,
    // applies drag and the velocity change, moves the centre of mass (swept
    // against the environment when the step is longer than the body's
    // thinnest half extent), turns it by its angular velocity and applies
    // its axis constraint. Velocities that are not finite numbers are
    // dropped with a console line and the body stays where it is. The
    // body's own task.
    void MoveBase();
    // Actor movement (defined in Tolva_Physics_RigidBodyInstance_Actor.cpp).
    // An actor is not pushed by forces: once per frame it moves by the
    // displacement game code asked for (its velocity change per step and its
    // jump velocity per second, over the frame's whole steps at the game time
    // scale), sweeping its shape against the environment and then the solid
    // bodies, at most ten passes, stopping 0.005 short of what it meets and
    // sliding on. It leaves floor, support and hit flags, collision reports,
    // a rest-frame link to a platform it stands on, and its velocity over the
    // move. PreMoveActor grows the collision test box over the whole move
    // first, so that actors that may meet share an island.
    void PreMoveActor();
    void MoveActor();
    // While the physics step moves actor islands on several workers, bodies
    // an actor hits are woken after the moves, on the step's thread, since
    // two islands may hit the same body. Outside these calls a hit body
    // wakes at once. Begin numbers the islands' actors (GetMovingIsland)
    // from pxFirstIsland on; End forgets the numbers.
    static void BeginParallelActorMoves(Tolva_Physics_Island* pxFirstIsland);
    static void EndParallelActorMoves(Tolva_Physics_Island* pxFirstIsland);
    // Between those calls: the number of the island an actor moves in, -1
    // for a body not moving. An actor's sweep passes over the actors of the
    // other islands, which move at the same time on other workers: their
    // boxes, grown over their whole moves, meet none of its own island's.
    int GetMovingIsland() const { return m_iMovingIsland; }
    // Settles a vehicle actor (flag 0x100) on the ground and applies its
    // turning, once per frame after its move (defined in
    // Tolva_Physics_RigidBodyInstance_Vehicle.cpp). The newer way tilts it by
    // small trial turns about its own x and z axes, keeping those that give
    // more clearance below it; the older one pushes it onto the ground and
    // turns its contact responses into tilt.
    Tolva_Physics_RigidBodyInstance* UpdateVehicleOrientation();
    // After the islands were solved: a body still for its sleep delay
    // (0.75 s of game time, 1.25 s with constraints) goes to sleep unless
    // it is kept awake or has a rest frame.
    void CheckSleepStatus();
    // Kept awake, on or providing a rest frame, or still for less than its
    // sleep delay; false for a static body.
    bool IsWideAwake() const;
    // The axis constraint (no rotation, upright heading only, tilt limited
    // to 22.5 degrees) or, for a vehicle actor, the uprighting towards
    // gravity; after every change of orientation by motion.
    void HandleOrientationConstraints();
    // Centre of mass += displacement, orientation turned by the rotation
    // vector, then the axis constraint and the world inverse inertia.
    // Values that are not finite numbers are refused with a console line.
    void Integrate(const Tolva_AVector3& rxDisplacement, const Tolva_AVector3& rxRotation);
    // The orientation alone turned by the small rotation vector and made
    // orthonormal again (nothing else is updated).
    void TurnByRotationVector(const Tolva_AVector3& rxRotation);
    // A contact with normal rxNormal (from the other side into the body):
    // marks a hit, and floor contact and support when the normal is within
    // 45 degrees of straight against gravity. Any thread (atomic ORs).
    void RegisterCollision(const Tolva_AVector3& rxNormal);

    // Collision responses and position projection against the body's
    // contact clusters, the other side immovable (defined in
    // Tolva_Physics_RigidBodyInstance_Response.cpp). Plain actors take no
    // velocity response.
    //
    // The point responses turn the body about: a vehicle actor's underside,
    // three quarters of the way to its front; any other body's centre of mass.
    void CalculateCollisionResponseCentreOfMass(Tolva_AVector3& rxCentre) const;
    // Impulses on the velocities for every cluster point (the first 50),
    // restitution only for points approaching faster than 0.01 per step.
    void CalculateAllCollisionResponses(bool bNoRestitution);
    // The same for one cluster's points (the first 15), with friction at
    // the approaching points and damped spin about the normal.
    void CalculateCollisionResponses(const Tolva_Physics_ContactCluster* pxCluster, bool bNoRestitution);
    // Moves the body out along rxMove: an actor that is not a box vehicle
    // by all of it; any other body by half, turning about the mean of the
    // points (a body without inverse mass is not turned).
    void PositionProjection(const Tolva_AVector3& rxMove, const Tolva_AVector3* pxPoints, unsigned int uCount);
    // Projects the body out of its clusters' planes, at most 9 passes.
    void RelaxPositionConstraints();

    // Placement. SetPosition (externally controlled bodies, conveyors) keeps
    // the centre of mass before the move for the swept box unless the jump
    // is 257 units or more; TeleportTo starts the body afresh at the place.
    // Both take the rendering position; SetOrientation turns about the
    // centre of mass (true) or about the rendering position (false).
    void SetPosition(const Tolva_AVector3& rxPosition);
    void TeleportTo(const Tolva_AVector3& rxPosition);
    void SetOrientation(const Tolva_AMatrix3x3& rxOrientation, bool bAboutCentreOfMass);
    // Clears the asleep state, the body's and its constraints' (nothing for
    // a static body).
    void WakeUp();

    // Plain fields the handle API writes.
    void SetElasticity(float fElasticity) { m_fElasticity = fElasticity; }
    void SetFriction(float fFriction) { m_fFriction = fFriction; }
    void SetHandleToIgnore(int iHandle) { m_iHandleToIgnore = iHandle; }
    void SetAssociatedEntityGuid(uint32_t uGuid) { m_uAssociatedEntityGuid = uGuid; }
    void SetAssociatedEntityGuidToIgnore(uint32_t uGuid) { m_uAssociatedEntityGuidToIgnore = uGuid; }
    void SetCollisionGroups(uint32_t uGroups) { m_uCollisionGroups = uGroups; }
    void SetCollisionGroupsToCollideWith(uint32_t uGroups) { m_uCollisionGroupsToCollideWith = uGroups; }
    void SetNotWalkableSurfaceFlags(uint16_t usFlags) { m_usNotWalkableSurfaceFlags = usFlags; }
    void SetPolyFlagsToReturnForActorCollision(uint16_t usFlags) { m_usPolyFlagsToReturnForActorCollision = usFlags; }
    // The environment poly flags the body's environment cache leaves out (4
    // on a new body).
    uint16_t GetFlagsOfPolysToIgnore() const { return m_xEnvironmentCache.GetFlagsToIgnore(); }
    // A changed value is stored and the environment cache flushed.
    void SetFlagsOfPolysToIgnore(uint16_t usFlags);
    void SetActorJumpVelocity(const Tolva_AVector3& rxVelocity) { m_xActorJumpVelocity = rxVelocity; }
    void SetVelocityChange(const Tolva_AVector3& rxChange) { m_xVelocityChange = rxChange; }
    const Tolva_AVector3& GetActorVelocity() const { return m_xActorVelocity; }
    void SetActorVelocity(const Tolva_AVector3& rxVelocity) { m_xActorVelocity = rxVelocity; }
    void InvalidateRenderingPosition() { m_bRenderingPositionValid = false; }

    // State block and the other fields neighbours read.
    const Tolva_Physics_BodyState& GetBodyState() const { return m_xState; }
    Tolva_Physics_BodyState& GetBodyState() { return m_xState; }
    const Tolva_AMatrix3x3& GetOrientation() const { return m_xState.m_xOrientation; }
    const Tolva_AVector3& GetCentreOfMass() const { return m_xState.m_xCentreOfMass; }
    const Tolva_AVector3& GetPreviousCentreOfMass() const { return m_xState.m_xPreviousCentreOfMass; }
    const Tolva_AVector3& GetPosition() const { return m_xPosition; }
    bool IsRenderingPositionValid() const { return m_bRenderingPositionValid; }
    // Starts loading the lines a per-frame reader of the flags and the
    // rendering position touches (a hint for passes over many bodies).
    void PrefetchFlagsAndPosition() const
    {
        __builtin_prefetch(&m_xPosition);
        __builtin_prefetch(&m_uFlags);
    }
    const Tolva_AVector3& GetVelocityChange() const { return m_xVelocityChange; }
    const Tolva_AVector3& GetActorJumpVelocity() const { return m_xActorJumpVelocity; }
    int GetHandle() const { return m_iHandle; }
    // The body's place in the pairing order: of two touching bodies the one
    // with the lower number is the pairing's first, and an island solves its
    // pairings by their bodies' numbers. Each handle has a number of its
    // own, its handle until a restored body takes the number of the body it
    // restores (the handle that body had); the two handles then trade
    // numbers, so no two bodies ever share one. A handle's number stays
    // with it when the body goes, and the handle's next body takes it.
    int GetOrderNumber() const { return m_iOrderNumber; }
    // A restored body's saved number, taken up by PutRestoredBodiesInPlace:
    // the body whose handle had the number (if one is live) then takes this
    // body's, and pairings already made keep their order. False (nothing
    // changed) for a number outside 0 to iMAX_ORDER_NUMBER.
    bool SetRestoredOrderNumber(int iNumber);
    // The number a record keeps: a restored body's saved one until it is
    // taken up, else its own.
    int GetOrderNumberToSave() const { return m_iRestoredOrderNumber >= 0 ? m_iRestoredOrderNumber : m_iOrderNumber; }
    static constexpr int iMAX_ORDER_NUMBER = (1 << 20) - 1;
    static int GetOrderNumberOfHandle(int iHandle);
    int GetHandleToIgnore() const { return m_iHandleToIgnore; }
    uint32_t GetAssociatedEntityGuid() const { return m_uAssociatedEntityGuid; }
    uint32_t GetAssociatedEntityGuidToIgnore() const { return m_uAssociatedEntityGuidToIgnore; }
    float GetElasticity() const { return m_fElasticity; }
    float GetFriction() const { return m_fFriction; }
    float GetSleepTime() const { return m_fSleepTime; }
    void SetSleepTime(float fSleepTime) { m_fSleepTime = fSleepTime; }
    uint16_t GetPolyFlagsToReturnForActorCollision() const { return m_usPolyFlagsToReturnForActorCollision; }
    uint16_t GetNotWalkableSurfaceFlags() const { return m_usNotWalkableSurfaceFlags; }
    uint32_t GetCollisionGroups() const { return m_uCollisionGroups; }
    uint32_t GetCollisionGroupsToCollideWith() const { return m_uCollisionGroupsToCollideWith; }
    Tolva_Physics_Island* GetIsland() const { return m_pxIsland; }
    void SetIsland(Tolva_Physics_Island* pxIsland) { m_pxIsland = pxIsland; }
    Tolva_Physics_RestFrame* GetRestFrame() const { return m_pxRestFrame; }
    Tolva_Physics_ContactCluster* GetContactClusters() const { return m_xContactClusters.m_pxHead; }
    // The body's own contact pass adds its environment contacts here.
    Tolva_Physics_ContactCluster_List& GetContactClusterList() { return m_xContactClusters; }
    const Tolva_Physics_EnvironmentCache& GetEnvironmentCache() const { return m_xEnvironmentCache; }
    // The body's own task walks and fills it during its move.
    Tolva_Physics_EnvironmentCache& GetEnvironmentCache() { return m_xEnvironmentCache; }

    static void Test_Reset();

private:
    friend struct Tolva_Physics_RigidBodyInstanceTestAccess;

    static int CreateInstanceInList(Tolva_Physics_RigidBodyInstance*& rpxListHead);
    // UpdateVehicleOrientation by the newer or the older way.
    void UpdateVehicleOrientationBy(bool bNewMethod);
    void UpdateVehicleOrientation_NewMethod();
    void UpdateVehicleOrientation_OldMethod();
    // The steps of MoveActor (Tolva_Physics_RigidBodyInstance_Actor.cpp),
    // sharing the move's state in an ActorSweep.
    struct ActorSweep;
    Tolva_AVector3 PrepareActorMove();
    void SweepAndSlideActor(ActorSweep& rxSweep);
    bool SweepActorPass(ActorSweep& rxSweep, Tolva_Physics_SweepHit& rxAccepted);
    void ActorHitBody(Tolva_Physics_RigidBodyInstance& rxHit, const Tolva_Physics_SweepHit& rxSweepHit,
                      const Tolva_AVector3& G);
    bool TurnActorAlongHit(ActorSweep& rxSweep, const Tolva_Physics_SweepHit& rxAccepted);
    void PushActorOffTop(ActorSweep& rxSweep, const Tolva_Physics_RigidBodyInstance& rxTop, Tolva_AVector3& rxNext,
                         float& g);
    bool SlideActorOffSurface(const ActorSweep& rxSweep, const Tolva_AVector3& N, float g, bool bWalkable,
                              Tolva_AVector3& rxNext);
    void FinishActorMove(const ActorSweep& rxSweep);
    void LinkAtHead(Tolva_Physics_RigidBodyInstance*& rpxListHead);
    void Unlink();
    void DestroyContactClusters();
    void FreeWorldVertices();
    void DestroyDefinition();
    // Keeps what GetWorldSphereStackInfo and HasDefinition read of the
    // definition held now.
    void NoteDefinitionShape();
    void MarkStaticObjectsChangedIfStatic() const;
    bool MoveRenderingPositionTo(const Tolva_AVector3& rxPosition);
    void WakeUpIfExternallyControlled();
    void PlaceCentreOfMassAtPosition();
    // Sets the bits atomically; the word with them set.
    uint32_t OrFlags(uint32_t uFlags);
    // Destroy: every listed constraint breaks and forgets this handle, which
    // a later body may be given; the list is emptied.
    void BreakConstraints();
    uint32_t LoadFlags() const;

    // What a query reads of each body it considers, in the record's first
    // cache line (the record is aligned to one): the test box, the flags,
    // the proxy kind, handle and groups, and the definition's sphere stack;
    // the physics step's loop over the bodies reads the flags and island.
    // The orientation and centre of mass fill the second line.
    Tolva_Bounding_Box m_xCollisionTestAABB;
    uint32_t m_uFlags = uINITIAL_FLAGS;
    uint32_t m_eCollisionProxy = COLLISION_PROXY_BOX;
    int m_iHandle = -1;
    uint32_t m_uCollisionGroups = 0xFFFFFFFFu;
    uint32_t m_uCollisionGroupsToCollideWith = 0xFFFFFFFFu;
    float m_fStackLength = 0.0f;   // the definition's primary half extent
    float m_fStackRadius = 0.0f;
    static constexpr uint8_t uSHAPE_AXIS_MASK = 0x3;
    static constexpr uint8_t uSHAPE_HAS_DEFINITION = 0x80;
    uint8_t m_uShape = 0;          // the stack's local axis and whether a definition is held
    Tolva_Physics_Island* m_pxIsland = nullptr;
    Tolva_Physics_BodyState m_xState;
    Tolva_AVector3 m_xOwnGravityDirection{0.0f, 1.0f, 0.0f};
    Tolva_AVector3 m_xVelocityChange;
    Tolva_AVector3 m_xInvInertiaTensorDiagonal;
    Tolva_AVector3 m_xActorJumpVelocity;   // per second
    Tolva_AVector3 m_xActorVelocity;
    mutable Tolva_AVector3 m_xPosition;    // rendering position
    mutable bool m_bRenderingPositionValid = false;
    bool m_bFrozen = false;
    Tolva_Physics_RigidBodyInstance* m_pxNext = nullptr;
    Tolva_Physics_RigidBodyInstance** m_ppxPrevNext = nullptr;
    uint16_t m_usPolyFlagsToReturnForActorCollision = 0;
    uint16_t m_usNotWalkableSurfaceFlags = 0;
    uint32_t m_uReactionFlags = uINITIAL_REACTION_FLAGS;
    float m_fGravityScale = 1.0f;
    float m_fElasticity = 0.5f;
    float m_fFriction = 1.0f;
    float m_fLinearDragFactor = 0.999f;
    float m_fAngularDragFactor = 0.99f;
    float m_fDragTimeScale = 1.0f;
    float m_fScaledLinearDragFactor = 0.999f;
    float m_fScaledAngularDragFactor = 0.99f;
    Tolva_Physics_RigidBodyDefinition* m_pxDefinition = nullptr;   // owned
    Tolva_AVector3* m_pxWorldVertices = nullptr;                   // owned
    Tolva_AVector3* m_pxPreviousWorldVertices = nullptr;           // owned
    Tolva_Physics_EnvironmentCache m_xEnvironmentCache;   // also the flags of polys to ignore
    Tolva_Bounding_Box m_xBroadphaseFiling{-__builtin_huge_valf(), __builtin_huge_valf(), -__builtin_huge_valf(),
                                           __builtin_huge_valf(), -__builtin_huge_valf(), __builtin_huge_valf()};
    float m_fSleepTime = 0.0f;
    int m_iOrderNumber = -1;
    int m_iRestoredListPlace = -1;
    int m_iRestoredOrderNumber = -1;
    mutable int m_iListPlace = 0;
    int m_iMovingIsland = -1;
    int m_iHandleToIgnore = -1;
    uint32_t m_uAssociatedEntityGuid = 999;   // no entity
    uint32_t m_uAssociatedEntityGuidToIgnore = 0;
    Tolva_Physics_ObjectCollisionReport* m_pxObjectCollisionReports = nullptr;            // newest first
    Tolva_Physics_EnvironmentCollisionReport* m_pxEnvironmentCollisionReports = nullptr;  // until sorted
    float m_fInvMass = 1.0f;
    Tolva_Physics_RestFrame* m_pxRestFrame = nullptr;
    Tolva_Physics_ContactCluster_List m_xContactClusters;
    Tolva_Physics_Constraint_List<Tolva_Physics_Constraint*> m_xConstraints;

    static Tolva_Physics_RigidBodyInstance* s_pxStaticList;
    static Tolva_Physics_RigidBodyInstance* s_pxDynamicList;
    static Tolva_Physics_RigidBodyInstance* s_pxExternallyControlledList;
    static uint32_t s_uListChanges;
    static std::atomic<uint32_t> s_uBoxEscapes;
    static Tolva_TrackingHandlePool<Tolva_Physics_RigidBodyInstance> s_xInstancePool;
    // Each handle's order number and each number's handle (one permutation
    // and its inverse); handles past the end have their own numbers.
    static std::vector<int> s_aiOrderNumberOfHandle;
    static std::vector<int> s_aiHandleOfOrderNumber;
    static void CoverOrderNumbers(int iUpTo);
    void TakeOrderNumber(int iNumber);
    // The list change count at which every body's m_iListPlace was last
    // worked out (valid only while s_bListPlacesNumbered).
    static uint32_t s_uListPlacesNumberedAt;
    static bool s_bListPlacesNumbered;
};
