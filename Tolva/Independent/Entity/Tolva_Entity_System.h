#pragma once
class Tolva_LOS_InputData;
class Tolva_Message;
template <typename T>
class Tolva_LinkList;
class Tolva_LOS_OutputData;
struct Tolva_LOS_Entity;

// Tolva_Entity_System: the owner of all entity lists. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Entity_System
{
public:
    static void Initialise() {}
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

    static inline unsigned int s_uNextGameCreatedGuid = kuHighestLevelGuid + 1;
    static inline unsigned int s_uLastRequestCreateGuid = 0;
    static inline unsigned short s_usLastRequestCreateClass = 0;
    static inline unsigned int s_uRequestCreateCount = 0;
};
