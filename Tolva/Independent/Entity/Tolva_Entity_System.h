#pragma once
class Tolva_LOS_InputData;
class Tolva_Message;
class Tolva_Vector_3;
template <typename T>
class Tolva_LinkList;
class Tolva_LOS_OutputData;
struct Tolva_LOS_Entity;

// Tolva_Entity_System: the owner of all entity lists. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread (the engine's life cycle, frame steps and message
// delivery); the placement chunk handlers it registers run on the thread that
// loads archives.

class Tolva_Entity_System
{
public:
    // Registers the entity placement chunk handlers ("ENTI", "ENTT") and
    // takes the radial-force messages 117 and 216 on the server.
    static void Initialise();
    static void Reset() {}
    static void Shutdown() {}
    // Before a save is loaded: destroys the entities the engine built and
    // starts run-time guids afresh.
    static void ResetBeforeLoad();
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void BeginUpdate() {}
    static void UpdateThreadedFunctions() {}
    static void WaitForThreadedFunctions() {}
    static void Update() {}
    static void EndUpdate() {}
    // Line of sight against the entities (none exist yet): the nearest
    // entity within the answer's distance, and a walk over every live
    // server physical object's entity.
    static bool FindEntityInLOS(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*) { return false; }
    static void ForEachLOSEntity(bool (*)(void* pContext, const Tolva_LOS_Entity&), void*) {}

    // Guids above kuHighestLevelGuid are made at run time; one read back from
    // a save is reserved so that new run-time guids start past it.
    static constexpr unsigned int kuHighestLevelGuid = 9999999u;
    static void RegisterGameCreatedGuid(unsigned int uGuid)
    {
        if (uGuid > kuHighestLevelGuid && uGuid >= s_uNextGameCreatedGuid)
            s_uNextGameCreatedGuid = uGuid + 1;
    }
    static unsigned int GetNextGameCreatedGuid() { return s_uNextGameCreatedGuid; }
    // Asks the server half for an entity's create message. The transport is
    // not built yet: the request is counted and its guid kept, so the client
    // side can be checked, and goes nowhere.
    static void SendRequestCreateMessage(unsigned int uGuid, unsigned short usClassID)
    {
        s_uLastRequestCreateGuid = uGuid;
        s_usLastRequestCreateClass = usClassID;
        ++s_uRequestCreateCount;
    }

    // Message delivery to entities and the entities' client updates. Until
    // the system is built here the calls go to an installed placeholder
    // (tests install a recording one); without one nothing is delivered.
    class NetworkPlaceholder
    {
    public:
        virtual ~NetworkPlaceholder() = default;
        virtual void DeliverMessageToServerEntity(Tolva_Message const* pxMessage) = 0;
        virtual void DeliverMessageToClientEntity(Tolva_Message const* pxMessage) = 0;
        virtual void GetClientUpdates(bool bSendThisFrame) = 0;
        // Active server entities in list order, and one entity's create
        // message (or client update) sent to one player only.
        virtual void BuildEntitiesToCreateList(Tolva_LinkList<unsigned int>&) {}
        virtual void SendEntityToClient(unsigned int, unsigned int) {}
        // Registers the replicated type of an entity class's update message.
        virtual bool RegisterUpdateMessage(unsigned short, unsigned short) { return false; }
        // The full-update interval of a replicated type in seconds (0: the default).
        virtual float GetUpdateHeartbeat(unsigned short, unsigned short) { return 0.0f; }
        // The live server physical object of the guid: its position, health
        // and whether distance-based update reduction applies to it.
        virtual bool GetServerPhysicalObject(unsigned int, Tolva_Vector_3&, float&, bool&) { return false; }
    };
    static inline NetworkPlaceholder* s_pxNetworkPlaceholder = nullptr;
    // Radial force messages (117, 216) from the network; empty until the system is built.
    static void HandleRadialForceMessage(Tolva_Message const*) {}
    // To the server entity whose guid is the message's target.
    static void DeliverMessageToServerEntity(Tolva_Message const* pxMessage)
    {
        if (s_pxNetworkPlaceholder)
            s_pxNetworkPlaceholder->DeliverMessageToServerEntity(pxMessage);
    }
    // To the client entity of the message's entity guid (made from a create message).
    static void DeliverMessageToClientEntity(Tolva_Message const* pxMessage)
    {
        if (s_pxNetworkPlaceholder)
            s_pxNetworkPlaceholder->DeliverMessageToClientEntity(pxMessage);
    }
    // Entities send their client updates (bSendThisFrame) or only gather them.
    static void GetClientUpdates(bool bSendThisFrame)
    {
        if (s_pxNetworkPlaceholder)
            s_pxNetworkPlaceholder->GetClientUpdates(bSendThisFrame);
    }

    // Appends the guids of every active server entity, in list order.
    static void BuildEntitiesToCreateList(Tolva_LinkList<unsigned int>& rxGuids)
    {
        if (s_pxNetworkPlaceholder)
            s_pxNetworkPlaceholder->BuildEntitiesToCreateList(rxGuids);
    }
    // Brings one player up to date with one entity: its create message when
    // it has one, else its client update sent to that player only.
    static void SendEntityToClient(unsigned int uEntityGuid, unsigned int uPlayerGuid)
    {
        if (s_pxNetworkPlaceholder)
            s_pxNetworkPlaceholder->SendEntityToClient(uEntityGuid, uPlayerGuid);
    }

    // Registers the replicated type (identifier, classification) of an entity
    // class's update message; true when one was registered.
    static bool RegisterUpdateMessage(unsigned short usMsgID, unsigned short usEntityClassification)
    {
        return s_pxNetworkPlaceholder && s_pxNetworkPlaceholder->RegisterUpdateMessage(usMsgID, usEntityClassification);
    }
    static constexpr float kfDefaultUpdateHeartbeat = 5.0f;
    // Seconds between full updates of a replicated type; 5 when the game gives 0.
    static float GetUpdateHeartbeat(unsigned short usMsgID, unsigned short usEntityClassification)
    {
        float const fSeconds =
            s_pxNetworkPlaceholder ? s_pxNetworkPlaceholder->GetUpdateHeartbeat(usMsgID, usEntityClassification) : 0.0f;
        return fSeconds != 0.0f ? fSeconds : kfDefaultUpdateHeartbeat;
    }
    // False when the guid has no live server physical object.
    static bool GetServerPhysicalObject(unsigned int uGuid, Tolva_Vector_3& rxPosition, float& rfHealth, bool& rbUsesDistanceLOD)
    {
        return s_pxNetworkPlaceholder && s_pxNetworkPlaceholder->GetServerPhysicalObject(uGuid, rxPosition, rfHealth, rbUsesDistanceLOD);
    }

    static unsigned int GetRequestCreateCount() { return s_uRequestCreateCount; }
    static unsigned int GetLastRequestCreateGuid() { return s_uLastRequestCreateGuid; }
    // A client half was just made from a message for the guid.
    static void ClientEntityCreatedFromMessage(unsigned int) {}
    static void AddClientCreateDataFromEntityChunk(unsigned int, unsigned short, char const*) {}

    static inline unsigned int s_uNextGameCreatedGuid = kuHighestLevelGuid + 1;
    static inline unsigned int s_uLastRequestCreateGuid = 0;
    static inline unsigned short s_usLastRequestCreateClass = 0;
    static inline unsigned int s_uRequestCreateCount = 0;

    // True while every entity is being destroyed at once: lookups and walks
    // that skip destroyed entities then find none. Set around a mass
    // destruction (and by tests).
    static bool IsCurrentlyDestroyingAllEntities() { return s_bCurrentlyDestroyingAllEntities; }
    static void SetCurrentlyDestroyingAllEntities(bool bDestroying) { s_bCurrentlyDestroyingAllEntities = bDestroying; }

private:
    static inline bool s_bCurrentlyDestroyingAllEntities = false;
};
