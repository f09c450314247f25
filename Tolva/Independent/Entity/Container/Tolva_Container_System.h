#pragma once
#include <mutex>
#include <vector>

// Tolva_Container_System: the container set (the definitions, by container
// hash) and the services the client part instances use: creation through
// the registry, timers, ticks and external-movement updates, interface
// handles, and the entities with events to handle.
//
// The set keeps one definition per hash: a new one with the same hash
// replaces the stored one only with a higher load priority (equal keeps the
// first). GetContainer walks the set in ascending hash order.
//
// Timers fire once, in due-time order (then in the order registered), on
// the container update after the local scaled time reaches them; ticks and
// external movement run every update in the order registered. A destroyed
// instance is taken off every list first.
//
// Threads: main thread (the engine's life cycle and frame steps), but for
// AddToCullList and AddServerUpdateRequest, which the threaded entity update
// calls from any thread.
class Tolva_Container;
class Tolva_ClientContainerInstance;
class Tolva_ClientContainerInstance_Collection;
class Tolva_ContainerInterface_ClientInstance;
class Tolva_ContainerHeuristic_Base;
struct Tolva_ContainerInstance_HeuristicScore;
class Tolva_ServerContainerInstance;
class Tolva_ServerContainerInstance_Interface;

class Tolva_Container_System
{
public:
    // Most definitions kept at once.
    static constexpr unsigned int kuMaxContainers = 4096;

    // Registers the container chunk handler ("CONA") and the engine's kinds.
    static void Initialise();
    static void Reset();
    // Also takes the engine's mesh models away again.
    static void Shutdown();
    // Frame step: the server containers' update-list requests, due timers,
    // ticks, external movement, then the entities' events.
    static void Update();

    // Takes the definition when it is stored; false (the caller destroys it)
    // for null, a full set, or a stored one of that hash with a load
    // priority (the revision in the chunk's version word) at least as high.
    // A replaced definition that live part instances still use is retired,
    // not destroyed: it goes when its last instance does.
    static bool AddContainer(Tolva_Container* pxContainer);
    static Tolva_Container* FindContainer(unsigned int uHash);
    static unsigned int GetNumContainers();
    static Tolva_Container* GetContainer(unsigned int uIndex);   // null past the end

    // Part instances through the registry's creators; null for hash 0, a
    // hash not stored or a kind without a creator. The Base form creates only
    // what a state change never destroys (collections, health, waypoint
    // blockers; for an attachment, the part it carries decides).
    static Tolva_ClientContainerInstance* CreateClientInstance(unsigned int uHash, Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                               Tolva_ClientContainerInstance_Collection* pxParent);
    static Tolva_ClientContainerInstance* CreateClientInstanceBase(unsigned int uHash,
                                                                   Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                                   Tolva_ClientContainerInstance_Collection* pxParent);
    static void DestroyClientInstance(Tolva_ClientContainerInstance* pxInstance);
    // A server part (tree) for the definition of that hash, attachments
    // followed to the container they carry (a chain of attachments that
    // comes back to one already followed gives null); null for hash 0, a
    // hash not stored or a kind without a server creator.
    static Tolva_ServerContainerInstance* CreateServerInstance(unsigned int uHash, Tolva_ServerContainerInstance_Interface* pxInterface,
                                                               void* pInstance);
    static void DestroyServerInstance(Tolva_ServerContainerInstance* pxInstance);
    // Part instances made from a definition (client and server) hold it
    // through these; a retired definition is destroyed at its last release.
    static void AddDefinitionUser(Tolva_Container const& rxDefinition);
    static void ReleaseDefinitionUser(Tolva_Container const& rxDefinition);
    static unsigned int GetNumDefinitionUsers(Tolva_Container const& rxDefinition);
    static unsigned int GetNumRetiredContainers();
    static bool IsBaseClassification(unsigned int uClassification, Tolva_ContainerInterface_ClientInstance const* pxInterface);

    // A timer fires once; timers due at the same time fire in the order
    // registered. One registered while timers fire, and due already, fires
    // in the same pass, but a pass fires at most kuMaxTimersPerPass (a timer
    // that re-arms itself at delay 0 would otherwise never let the pass end;
    // the rest wait for the next update).
    static constexpr unsigned int kuMaxTimersPerPass = 1024;
    static bool RegisterTimer(float fDelay, Tolva_ClientContainerInstance* pxInstance, unsigned int uTimerID);
    // True when any timer of the instance was removed.
    static bool UnregisterTimer(Tolva_ClientContainerInstance* pxInstance);
    static void RegisterTick(Tolva_ClientContainerInstance* pxInstance);
    static void UnregisterTick(Tolva_ClientContainerInstance* pxInstance);
    static void RegisterExternalMovement(Tolva_ClientContainerInstance* pxInstance);
    static void UnregisterExternalMovement(Tolva_ClientContainerInstance* pxInstance);
    static unsigned int GetNumTimers();
    static unsigned int GetNumTicks();
    static unsigned int GetNumExternalMovements();

    static unsigned int RegisterClientInstanceInterface(Tolva_ContainerInterface_ClientInstance* pxInterface);
    static void UnregisterClientInstanceInterface(unsigned int uHandle);
    // The client container with that guid gets HandleEvents on the next update.
    static void RegisterClientEntityForHandleEvents(unsigned int uGuid);
    // The server container with that guid gets its events handled on the
    // next update (through s_pfnHandleServerEntityEvents, which the server
    // container entity installs); true when newly added.
    static bool RegisterServerEntityForHandleEvents(unsigned int uGuid);
    static unsigned int GetNumServerEntityEvents();
    typedef void (*HandleServerEntityEventsFn)(unsigned int uGuid);
    static void SetHandleServerEntityEvents(HandleServerEntityEventsFn pfnHandle) { s_pfnHandleServerEntityEvents = pfnHandle; }

    // Server containers whose threaded update asked to join or leave the
    // server update list (any thread may ask). A container off that list
    // gets no Update of its own to apply it, so the next update hands every
    // guid asked for, once each and in ascending order (the list's order
    // then does not depend on which worker asked first), to
    // s_pfnApplyServerUpdateRequest, which the server container entity
    // installs.
    static void AddServerUpdateRequest(unsigned int uGuid);
    static unsigned int GetNumServerUpdateRequests();
    static void ApplyServerUpdateRequests();
    typedef void (*ApplyServerUpdateRequestFn)(unsigned int uGuid);
    static void SetApplyServerUpdateRequest(ApplyServerUpdateRequestFn pfnApply) { s_pfnApplyServerUpdateRequest = pfnApply; }

    // Culling of physics blocks (only where this process runs the server).
    // Kill-plane requests (AddToCullList, from server entities' threaded
    // updates) force their part off on the next pass; at most one waits at a
    // time, the lowest (guid, id) asked since the last pass. With a heuristic installed, every block with a body is scored
    // and the highest scores are forced off until fewer than
    // s_uMaxPhysicsBlocksBeforeCulling remain. Parts are forced off through
    // s_pfnForceOffServerPart (installed by the server container entity).
    static constexpr unsigned int kuMaxCullEntries = 1024;
    static void AddToCullList(unsigned int uEntityGuid, unsigned int uUniqueID);
    static void UpdateCulling();
    static void UpdateCullExternal();
    static unsigned int GetNumCullEntries();
    typedef void (*ForceOffServerPartFn)(unsigned int uEntityGuid, unsigned int uUniqueID);
    static void SetForceOffServerPart(ForceOffServerPartFn pfnForceOff) { s_pfnForceOffServerPart = pfnForceOff; }
    static void SetPhysicsBlockCullingHeuristic(Tolva_ContainerHeuristic_Base* pxHeuristic)
    {
        s_pxPhysicsBlockCullingHeuristic = pxHeuristic;
    }
    // "Containers.MaxPhysicsBlocks".
    static unsigned int GetMaxPhysicsBlocksBeforeCulling() { return s_uMaxPhysicsBlocksBeforeCulling; }
    static void SetMaxPhysicsBlocksBeforeCulling(unsigned int uMax) { s_uMaxPhysicsBlocksBeforeCulling = uMax; }
    // A body whose whole broad-phase box is below this (y points down) has
    // fallen out of the world.
    static float GetKillPlaneY() { return s_fKillPlaneY; }
    static void SetKillPlaneY(float fY) { s_fKillPlaneY = fY; }
    static bool AreHeartbeatsEnabled() { return s_bEnableHeartbeats; }
    static void SetHeartbeatsEnabled(bool bEnabled) { s_bEnableHeartbeats = bEnabled; }
    // The seams, the heuristic, the tunables, the flags and the switches
    // back to their defaults.
    static void Test_Reset();

    // Whether this process runs the server (its server message handler is
    // installed).
    static bool IsLocalServer();

    // Raised while a client container entity changes state, activates,
    // deactivates, applies a create message or changes state because of a
    // damage override; part instances consult them. A scope sets its flag
    // (to true, or the value given) and puts back the one it found.
    static bool IsDoingStateChange() { return s_bDoingStateChange; }
    static bool IsDoingActivate() { return s_bDoingActivate; }
    static bool IsDoingDeactivate() { return s_bDoingDeactivate; }
    static bool IsDoingCreate() { return s_bDoingCreate; }
    static bool IsDoingDamageOverrideChange() { return s_bDoingDamageOverrideChange; }
    // For a state change whose start and end are separate calls.
    static void SetDoingStateChange(bool bDoing) { s_bDoingStateChange = bDoing; }

private:
    class FlagScope
    {
    public:
        FlagScope(bool& rbFlag, bool bValue) : m_rbFlag(rbFlag), m_bWas(rbFlag) { rbFlag = bValue; }
        ~FlagScope() { m_rbFlag = m_bWas; }
        FlagScope(FlagScope const&) = delete;
        FlagScope& operator=(FlagScope const&) = delete;

    private:
        bool& m_rbFlag;
        bool const m_bWas;
    };

public:
    class DoingStateChangeScope : FlagScope
    {
    public:
        explicit DoingStateChangeScope(bool bValue = true) : FlagScope(s_bDoingStateChange, bValue) {}
    };
    class DoingActivateScope : FlagScope
    {
    public:
        explicit DoingActivateScope(bool bValue = true) : FlagScope(s_bDoingActivate, bValue) {}
    };
    class DoingDeactivateScope : FlagScope
    {
    public:
        explicit DoingDeactivateScope(bool bValue = true) : FlagScope(s_bDoingDeactivate, bValue) {}
    };
    class DoingCreateScope : FlagScope
    {
    public:
        explicit DoingCreateScope(bool bValue = true) : FlagScope(s_bDoingCreate, bValue) {}
    };
    class DoingDamageOverrideChangeScope : FlagScope
    {
    public:
        explicit DoingDamageOverrideChangeScope(bool bValue = true) : FlagScope(s_bDoingDamageOverrideChange, bValue) {}
    };

    // Rebuild the tree on activation, remove it on deactivation.
    static bool GetActivationSwitch() { return s_bActivationSwitch; }
    static void SetActivationSwitch(bool bOn) { s_bActivationSwitch = bOn; }
    static bool GetDeactivationSwitch() { return s_bDeactivationSwitch; }
    static void SetDeactivationSwitch(bool bOn) { s_bDeactivationSwitch = bOn; }
    // Collision reports asked of the bodies mesh parts make.
    static bool GetReportObjectCollision() { return s_bReportObjectCollision; }
    static void SetReportObjectCollision(bool bOn) { s_bReportObjectCollision = bOn; }
    static bool GetReportEnvironmentCollision() { return s_bReportEnvironmentCollision; }
    static void SetReportEnvironmentCollision(bool bOn) { s_bReportEnvironmentCollision = bOn; }
    static bool GetReportObjectCollisionFX() { return s_bReportObjectCollisionFX; }
    static void SetReportObjectCollisionFX(bool bOn) { s_bReportObjectCollisionFX = bOn; }
    static bool GetReportEnvironmentCollisionFX() { return s_bReportEnvironmentCollisionFX; }
    static void SetReportEnvironmentCollisionFX(bool bOn) { s_bReportEnvironmentCollisionFX = bOn; }

private:
    static std::mutex s_xGuard;
    static inline HandleServerEntityEventsFn s_pfnHandleServerEntityEvents = nullptr;
    static inline ApplyServerUpdateRequestFn s_pfnApplyServerUpdateRequest = nullptr;
    static inline ForceOffServerPartFn s_pfnForceOffServerPart = nullptr;
    static inline unsigned int s_uMaxPhysicsBlocksBeforeCulling = 64;
    static inline float s_fKillPlaneY = 1e30f;
    static inline bool s_bEnableHeartbeats = false;
    static inline Tolva_ContainerHeuristic_Base* s_pxPhysicsBlockCullingHeuristic = nullptr;
    static inline bool s_bDoingStateChange = false;
    static inline bool s_bDoingActivate = false;
    static inline bool s_bDoingDeactivate = false;
    static inline bool s_bDoingCreate = false;
    static inline bool s_bDoingDamageOverrideChange = false;
    static inline bool s_bActivationSwitch = true;
    static inline bool s_bDeactivationSwitch = true;
    static inline bool s_bReportObjectCollision = false;
    static inline bool s_bReportEnvironmentCollision = false;
    static inline bool s_bReportObjectCollisionFX = false;
    static inline bool s_bReportEnvironmentCollisionFX = false;
};
