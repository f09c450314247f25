#pragma once
// Tolva_Entity_System: the static owner of the entity model's run-time state.
// It hands out guids, runs the level-load passes over all entities, updates
// server and client halves once a frame (serially and on the worker pool),
// destroys entities at a safe point, delivers engine messages to server,
// client and player entities with a nesting limit, creates missing client
// halves when a message arrives for them, keeps the client create data taken
// from level data, and remembers recently destroyed guids while an external
// network is active.
//
// Guids: 999 is no entity; level guids stay at or below 9,999,999; run-time
// guids are handed out from 10,000,000 (GetCreatedByGameGuid), and a level or
// save that holds a run-time guid moves the counter past it.
//
// Destruction is deferred: Tolva_Entity::SetAsDestroyed queues the entity
// here (16 entries; more switch the flush to full list walks) and EndUpdate
// shuts the queued entities down and deletes them.
//
// Message delivery nests at most 21 deep; a deeper delivery is dropped and
// reported as not delivered.
//
//   Tolva_Entity_System::ResetBeforeLoad();
//   ... the level's entity file is read ...
//   Tolva_Entity_System::InitialiseServerEntitiesFromBlueprints();
//   Tolva_Entity_System::PostLoadInitialise();
//   Tolva_Entity_System::PostCreateInitialise();
//
// Threads: main thread (the life cycle, frame steps, destruction and message
// delivery), except ThreadedUpdate of the entities in the threaded-update
// array, which runs on the worker pool between UpdateThreadedFunctions and
// WaitForThreadedFunctions; the load passes may run on the loading thread.
class ApplyForceMsg_ImpulseData;
class Tolva_Entity;
class Tolva_Entity_PeriodicClientUpdateList;
class Tolva_Entity_Renderable;
class Tolva_Entity_WorldObjects;
class Tolva_Entity_Server;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_Matrix_3x3;
class Tolva_Message;
class Tolva_String;
class Tolva_Vector_3;
template <typename T>
class Tolva_LinkList;
template <class T>
class Tolva_EntityHashTable;
template <class T>
class Tolva_DynamicBVH;
struct Tolva_LOS_Entity;
struct Tolva_Entity_SystemTestAccess;

// Client create data of one level guid: the bytes its temporary server half
// wrote to its client create stream.
class Tolva_Entity_ClientCreateData
{
public:
    Tolva_Entity_ClientCreateData(unsigned int uGuid, unsigned char* pucData, unsigned int uSize)
        : m_pucData(pucData), m_uSize(uSize), m_uGuid(uGuid)
    {
    }
    ~Tolva_Entity_ClientCreateData() { delete[] m_pucData; }
    Tolva_Entity_ClientCreateData(Tolva_Entity_ClientCreateData const&) = delete;
    Tolva_Entity_ClientCreateData& operator=(Tolva_Entity_ClientCreateData const&) = delete;

    unsigned char const* GetData() const { return m_pucData; }
    unsigned int GetSize() const { return m_uSize; }
    unsigned int GetGuid() const { return m_uGuid; }

private:
    unsigned char* m_pucData;
    unsigned int m_uSize;
    unsigned int m_uGuid;
};

class Tolva_Entity_System
{
public:
    static constexpr unsigned int kuNoGuid = 999u;
    // Guids above kuHighestLevelGuid are made at run time.
    static constexpr unsigned int kuHighestLevelGuid = 9999999u;
    static constexpr unsigned int kuFirstGameCreatedGuid = kuHighestLevelGuid + 1;
    // Create requests are never sent for lower guids (players, routing codes).
    static constexpr unsigned int kuLowestRequestableGuid = 1000u;
    static constexpr unsigned int kuDestroyListSize = 16;
    static constexpr unsigned int kuMaxMessageNesting = 21;
    static constexpr float kfDefaultUpdateHeartbeat = 5.0f;

    // Life cycle. Initialise registers the entity placement chunk handlers
    // ("ENTI", "ENTT") and takes the radial-force messages 117 and 216.
    static void Initialise();
    // ResetBeforeLoad, then frees every client create data.
    static void Reset();
    static void Shutdown();
    // Before a level or save is loaded: destroys every entity, forgets the
    // post-load pass, restarts the guid counters and empties the lists.
    static void ResetBeforeLoad();
    // Shuts down and deletes every entity, client halves first.
    static void DestroyAllEntities();
    static void BeginEntityDestruction() { s_bCurrentlyDestroyingAllEntities = true; }
    static void EndEntityDestruction() { s_bCurrentlyDestroyingAllEntities = false; }

    // Level load. The name of the level's entity file: the first line of
    // levelName + "_entheader" when that names an existing file (true),
    // otherwise levelName + "_entdata" (false).
    static bool GetLevelEntityDataFileNameFromHeader(char const* szLevelName, Tolva_String& rxOut);
    static void InitialiseServerEntitiesFromBlueprints();
    static void PostLoadInitialise();
    static void PostCreateInitialise();
    static bool HaveDonePostLoadInitialise() { return s_bHaveDonePostLoadInitialise; }

    // Guids. A server half built with guid 999 takes the next run-time guid;
    // a client half built with 999 takes the guid of the message being
    // delivered (999 when none). Both answer the guid to use.
    static unsigned int RegisterServerEntity(unsigned int uGuid);
    static unsigned int RegisterClientEntity(unsigned int uGuid);
    // The next run-time guid, for game code that needs one before the entity.
    static unsigned int GetCreatedByGameGuid();
    // Moves the run-time counter past a stored run-time guid. The highest
    // guid cannot be reserved (the counter would wrap onto level guids): it
    // is refused with a console line.
    static void RegisterGameCreatedGuid(unsigned int uGuid);
    static unsigned int GetNextGameCreatedGuid() { return s_uNextGameCreatedGuid; }
    static unsigned int GetNextClientGuid() { return s_uNextClientGuid; }

    // Frame steps.
    // Draws every visible renderable: the tree walked depth first, a node
    // culled by the current camera's five planes (a plane a node lies wholly
    // inside is not tested below it) or found hidden by the visibility
    // system; a node found visible is not asked again for 16 to 26 frames.
    // A leaf's entity is drawn unless it is destroyed, every entity is being
    // destroyed or it has an invisibility reason.
    static void Render();
    static void BeginRender();
    static void EndRender();
    static void Platform_BeginRender();
    static void Platform_EndRender();
    static void BeginUpdate();
    static void UpdateThreadedFunctions();
    static void WaitForThreadedFunctions();
    static void Update();
    static void EndUpdate();
    static void PruneEntityLists() { FlushDestroyList(); }
    // At the network's end of frame: the entities' client updates, sent
    // (bFinish) or only gathered.
    // When asked for (UpdateInactiveClientEntitiesAtEndOfFrame), it then
    // brings the client halves of inactive server halves into line: made
    // from a client update when missing, then switched off.
    static void GetClientUpdates(bool bFinish);
    // After a saved game's entities were made anew: the periodic client
    // updates' sweep takes up the saved one's place, as many slices on as
    // the network's restored time since its last send frame holds frames.
    static void TakeUpClientUpdateSweepAfterLoad();
    static void UpdateInactiveClientEntitiesAtEndOfFrame() { s_bUpdateInactiveClientEntitiesAtEndOfFrame = true; }
    // Server halves whose client update is made every frame, and those
    // refreshed now and then.
    static Tolva_EntityHashTable<Tolva_Entity_Server>& GetConstantClientUpdateList();
    static Tolva_Entity_PeriodicClientUpdateList& GetPeriodicClientUpdateList();

    // Destruction.
    static void AddToDestroyList(Tolva_Entity* pxEntity);
    static void RemoveFromDestroyList(Tolva_Entity* pxEntity);
    static void FlushDestroyList();
    static unsigned int GetDestroyListLength();
    static void UnhandledDestroyMessage(unsigned int uGuid, float fTime);
    static void ResetRecentlyDestroyedSystem();

    // Message delivery. False when the message was not delivered.
    static bool DeliverMessageToServerEntity(Tolva_Message const* pxMessage);
    static bool DeliverMessageToClientEntity(Tolva_Message const* pxMessage);
    static bool DeliverMessageToPlayerEntity(Tolva_Message const* pxMessage);
    static bool DeliverMessageToOtherPlayers(Tolva_Message const* pxMessage);
    static bool DeliverMessageToAllPlayers(Tolva_Message const* pxMessage);
    // A message for a guid without a client half.
    static bool ClientCreateEntity(Tolva_Message const* pxMessage);
    // Message 173 to the guid's server half; never for guids below 1000.
    static void SendRequestCreateMessage(unsigned int uGuid, unsigned short usClassID);
    static unsigned int GetRequestCreateCount() { return s_uRequestCreateCount; }
    static unsigned int GetLastRequestCreateGuid() { return s_uLastRequestCreateGuid; }
    // A client half was just made from a message for the guid: after the
    // level's post-load pass it is post-create-initialised at once.
    static void ClientEntityCreatedFromMessage(unsigned int uGuid);

    // Client create data from level records (guids of the level only): a
    // temporary server half is read from the uSize bytes of the record, and
    // the bytes it writes to its client create stream are kept for the
    // guid. Refused with a console line while a server half of the guid
    // exists; a damaged record stores nothing.
    static void AddClientCreateDataFromEntityChunk(unsigned int uGuid, unsigned short usClassID, char const* pcChunkData, unsigned int uSize);
    static Tolva_Entity_ClientCreateData* GetClientCreateFromChunkData(unsigned int uGuid);

    // Update-message layouts: the class's registration, the game's, then the engine's own.
    static bool RegisterUpdateMessage(unsigned short usMsgID, unsigned short usEntityClassification);
    // Seconds between full updates of a replicated type; 5 when the game gives 0.
    static float GetUpdateHeartbeat(unsigned short usMsgID, unsigned short usEntityClassification);

    // Queries.
    static bool ShouldCreateInactiveClientEntity(Tolva_Entity const* pxEntity);
    static unsigned int GetNumServerEntitiesUpdating();
    static unsigned int GetNumClientEntitiesUpdating();
    static unsigned int GetNumRenderableEntities();

    // Radial force messages from the network: 216 (centre x, y, z, impulse
    // blueprint hash, excluded guid, target guid; 999 targets everything in
    // reach) and 117 (the guid whose physics position is the centre, the
    // blueprint hash). False for other messages, a payload too short (a
    // console line), or a centre or blueprint that cannot be found.
    static bool HandleRadialForceMessage(Tolva_Message const* pxMessage);
    // Pushes, once each, the first 128 owners of the bodies whose broad-phase
    // boxes meet the box of half extent the impulse radius about the centre,
    // except the excluded guid. Nothing on a machine that runs no server.
    static void ApplyRadialForceMessage(ApplyForceMsg_ImpulseData const& rxData, Tolva_Vector_3 const& xCentre, unsigned int uSourceGuid,
                                        unsigned int uExcludedGuid);
    // Line of sight against the entities. With a client on this machine:
    // the renderable tree walked front to back, each leaf's entity testing
    // itself (the query's ignore guid, unless 0, is passed over) and each
    // hit shortening the ray. Without one: every active server physical
    // object that is neither the ignore guid nor linked to it. True when
    // something was hit; nothing without both records.
    static bool FindEntityInLOS(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput);
    // Every active server physical object as the line-of-sight walks see
    // it (guid, class, its own test), in guid order, until the visitor
    // answers false (the world objects' walk).
    static void ForEachLOSEntity(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&), void* pContext);
    // The same walk, visiting only the objects whose class pfnWanted accepts.
    static void ForEachLOSEntityOfClasses(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&),
                                          bool (*pfnWanted)(void* pContext, unsigned short usClassId), void* pContext);
    static Tolva_DynamicBVH<Tolva_Entity_Renderable> const& GetLineOfSightBVH();

    // The world objects the radial force and line of sight reach (see
    // Tolva_Entity_WorldObjects.h); null restores the default.
    static void SetWorldObjects(Tolva_Entity_WorldObjects* pxWorldObjects);
    static Tolva_Entity_WorldObjects& GetWorldObjects();

    // The server halves' update order: the guids of those on the updateable
    // list, in the order the frame updates them (the first uCapacity are
    // written); answers how many there are.
    static unsigned int GetServerUpdateOrder(unsigned int* puGuids, unsigned int uCapacity);
    // Puts the named server halves that are on the updateable list in the
    // given order (a guid not found or not on the list is passed over): a
    // restored game's halves update in the saved game's order.
    static void PutServerUpdateOrder(unsigned int const* puGuids, unsigned int uCount);
    // Appends the guids of every active server entity, in list order.
    static void BuildEntitiesToCreateList(Tolva_LinkList<unsigned int>& rxGuids);
    // Brings one player up to date with one entity: its create message when
    // it has one, else its client update sent to that player only.
    static void SendEntityToClient(unsigned int uEntityGuid, unsigned int uPlayerGuid);
    // False when the guid has no live server physical object. The physical
    // object class is not built yet: until it is, the answer comes from an
    // installed placeholder (tests install one); without one there is none.
    static bool GetServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition, float& rfHealth, bool& rbUsesDistanceLOD);
    typedef bool (*ServerPhysicalObjectFn)(unsigned int uGuid, Tolva_Vector_3& rxPosition, float& rfHealth, bool& rbUsesDistanceLOD);
    static inline ServerPhysicalObjectFn s_pfnPhysicalObjectPlaceholder = nullptr;
    // The orientation of a live server physical object (nine elements in
    // storage order), read and set through the same kind of installed
    // placeholder; without one there is no object and nothing is set.
    struct PhysicalObjectOrientationPlaceholder
    {
        bool (*pfnGet)(unsigned int uGuid, Tolva_Matrix_3x3& rxOrientation);
        void (*pfnSet)(unsigned int uGuid, Tolva_Matrix_3x3 const& xOrientation);
    };
    static inline PhysicalObjectOrientationPlaceholder s_xPhysicalObjectOrientationPlaceholder = {nullptr, nullptr};
    static bool GetServerPhysicalObjectOrientation(unsigned int uGuid, Tolva_Matrix_3x3& rxOrientation)
    {
        return s_xPhysicalObjectOrientationPlaceholder.pfnGet && s_xPhysicalObjectOrientationPlaceholder.pfnGet(uGuid, rxOrientation);
    }
    static void SetServerPhysicalObjectOrientation(unsigned int uGuid, Tolva_Matrix_3x3 const& xOrientation)
    {
        if (s_xPhysicalObjectOrientationPlaceholder.pfnSet)
            s_xPhysicalObjectOrientationPlaceholder.pfnSet(uGuid, xOrientation);
    }

    // True while every entity is being destroyed at once: lookups and walks
    // that skip destroyed entities then find none.
    static bool IsCurrentlyDestroyingAllEntities() { return s_bCurrentlyDestroyingAllEntities; }
    static void SetCurrentlyDestroyingAllEntities(bool bDestroying) { s_bCurrentlyDestroyingAllEntities = bDestroying; }

    // Game hooks: true when the game handled the message (the engine path is then skipped).
    static inline bool (*s_pfnProjectDeliverMessageToServerEntity)(Tolva_Message const*) = nullptr;
    static inline bool (*s_pfnProjectHandleRadialForceMessage)(Tolva_Message const*) = nullptr;
    static inline void (*s_pfnProjectApplyRadialForceMessage)(ApplyForceMsg_ImpulseData const&, Tolva_Vector_3 const&, unsigned int,
                                                              unsigned int) = nullptr;
    static bool Project_ClientCreateEntity(Tolva_Message const* pxMessage);
    static bool Project_RegisterUpdateMessage(unsigned short usMsgID, unsigned short usEntityClassification);
    static float Project_GetUpdateHeartbeat(unsigned short usMsgID, unsigned short usEntityClassification);

    static void Test_Reset();

private:
    friend struct Tolva_Entity_SystemTestAccess;

    static inline unsigned int s_uNextGameCreatedGuid = kuFirstGameCreatedGuid;
    static inline unsigned int s_uNextClientGuid = kuNoGuid;
    static inline bool s_bHaveDonePostLoadInitialise = false;
    static inline bool s_bCurrentlyDestroyingAllEntities = false;
    static inline bool s_bUpdateInactiveClientEntitiesAtEndOfFrame = false;
    static inline unsigned int s_uLastRequestCreateGuid = 0;
    static inline unsigned int s_uRequestCreateCount = 0;
};
