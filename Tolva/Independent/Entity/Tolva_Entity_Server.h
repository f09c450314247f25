#pragma once
// Tolva_Entity_Server: the authoritative half of an entity. It carries the
// level and save record (version word first; every older version still
// reads), the designer's static message blocks per event, the link to a proxy
// trigger that its events are forwarded to, and the operations that create and
// refresh its client half through engine messages.
//
//   class MyDoor : public Tolva_Entity_Server
//   {
//       bool ReadFromChunkStream(Tolva_Chunk_Stream& s) override
//       { return Tolva_Entity_Server::ReadFromChunkStream(s) && ReadMyFields(s); }
//   };
//
// Life: constructed (joins s_xList, the updateable list and the periodic
// client-update list) -> ReadFromChunkStream -> InitFromBlueprint ->
// PostLoadInitialise (first status report) -> on/off transitions send the
// event blocks (0 on, 1 off) and the client messages (create 169/170 or 3 on,
// destroy 2 or 4 off) -> SetAsDestroyed -> deleted at the destroy-list flush.
//
// Server flags: bit 0 was on the updateable list when deactivated; bit 1 was
// in a client-update list when deactivated; bit 2 that entry was in
// always-update mode; bit 3 is on the updateable list.
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool.
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_StaticMessageBlock.h"

#include <memory>

class Tolva_Chunk_Memory_Stream;
class Tolva_RecordReader;
template <class T>
class Tolva_Classified_List;

// One designer entry: the event identifier and the block sent for it.
struct Tolva_EventAndMessage
{
    unsigned short usEventID = 0;
    Tolva_Entity_StaticMessageBlock xBlock;
};

class Tolva_Entity_Server : public Tolva_Entity
{
public:
    static constexpr unsigned int kuRecordVersion = 6;
    static constexpr unsigned int kuClientCreateStreamSize = 2400;
    // The events the server half itself sends.
    static constexpr int kiEventActivated = 0;
    static constexpr int kiEventDeactivated = 1;

    static constexpr unsigned char kServerFlagWasUpdateable = 1u << 0;
    static constexpr unsigned char kServerFlagWasInClientUpdateList = 1u << 1;
    static constexpr unsigned char kServerFlagWasAlwaysUpdate = 1u << 2;
    static constexpr unsigned char kServerFlagIsUpdateable = 1u << 3;

    static constexpr unsigned short kusMsgEvaluateExpression = 150;
    static constexpr unsigned short kusMsgClientUpdate = 168;
    static constexpr unsigned short kusMsgCreateWithPayload = 169;
    static constexpr unsigned short kusMsgCreateFromChunkData = 170;
    static constexpr unsigned short kusMsgRequestCreate = 173;

    // What SkipDataInChunkStream read. Status, template-instance status and
    // freezable are 1 when the record's version lacks them; the entries are
    // kept only when bReadEvents asks for them.
    struct SkippedServerData
    {
        unsigned int uBlueprintHash = 0;
        unsigned int uBlueprintTypeHash = 0;
        Status ucStatus = 1;
        Status ucTemplateInstanceStatus = 1;
        bool bFreezable = true;
        int iEventCount = 0;
        std::unique_ptr<Tolva_EventAndMessage[]> pxEvents;
        bool bReadEvents = false;
    };

    // Proxy guid 999, no events, no pending message; a guid of 999 takes the
    // next run-time guid. Joins s_xList, the updateable list and the periodic
    // client-update list (always mode).
    Tolva_Entity_Server(unsigned short usClassID, unsigned int uGuid);
    explicit Tolva_Entity_Server(unsigned int uGuid = TOLVA_GUID_NONE) : Tolva_Entity_Server(0, uGuid) {}
    // Tells the net-message system the guid is gone and leaves every list.
    ~Tolva_Entity_Server() override;

    void PostLoadInitialise() override;
    // 173 request create, 150 evaluate expression, 2 destroy (with the
    // client halves); the rest as the base.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    void OnEntityActivateMessage() override;
    void OnEntityDeactivateMessage() override;
    // The server record; false (a console line, nothing read past the
    // record) when it is cut short or its count cannot fit.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // False for classes without a client half: no client message is sent.
    virtual bool HasClientEntities() const { return true; }
    // Whether a save writes this entity (true unless the class declines).
    virtual bool IsToBeSaved() const { return true; }
    virtual bool IsChunkBufferServerOnly() const { return false; }
    virtual bool GetCanBeQuicksaved() const { return true; }
    virtual bool IsDestroyedOnQuickload() const { return true; }
    // Whether the class's client registration creates from create messages.
    virtual bool GetHasCreateMessage() const;
    // Writes the create stream and sends 170 (the stream equals the stored
    // level data of this guid) or 169 (its bytes as payload) to the machine
    // of player uMachine (999: an ordinary send); bFlagged guarantees it.
    virtual void MakeCreateMessage(unsigned int uMachine, bool bFlagged);
    virtual void MakeClientUpdateMessage() {}
    virtual void CreateThreadedClientUpdateMessage() {}
    virtual void FillThreadedClientUpdateMessage() {}
    virtual void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream&) const {}
    // Rewinds the shared create stream and returns it.
    virtual Tolva_Chunk_Memory_Stream& AcquireCreateStream() const;

    void AddToList();
    void RemoveFromList();
    void AddToUpdateableList();
    void RemoveFromUpdateableList();
    // True leaves, false joins the updateable list.
    void SetNeverUpdates(bool bNever);
    bool IsOnUpdateableList() const { return (m_ucServerFlags & kServerFlagIsUpdateable) != 0; }
    unsigned char GetServerFlags() const { return m_ucServerFlags; }

    // The mode of this guid's periodic entry, -1 without one.
    int GetClientUpdateMode() const;
    void SetAlwaysUpdateClient(bool bAlways);
    void SetNeverUpdateClient();
    void RequestClientUpdate();
    bool IsInClientUpdateLists() const;
    void SetUpdateClientEveryFrame(bool bEveryFrame);

    // Sends the blocks of the event, then those of the proxy chain while the
    // proxies are active; a guid met twice ends the chain.
    void SendMessagesForEvent(int iEvent);
    // Takes the guid only when it is not 999 and no proxy is set yet.
    void AddProxyTriggerGuid(unsigned int uGuid);
    // Clears the proxy only when it equals the guid.
    void RemoveProxyTriggerGuid(unsigned int uGuid);
    unsigned int GetProxyTriggerGuid() const { return m_uProxyTriggerGuid; }
    // Replaces the event table with a copy of the entries.
    void SetEvents(unsigned int uCount, Tolva_EventAndMessage const* pxEntries);
    int GetEventCount() const { return m_iEventCount; }
    Tolva_EventAndMessage const* GetEvents() const { return m_pxEvents.get(); }
    Tolva_Message* GetPendingClientUpdateMessage() const { return m_pxPendingClientUpdateMessage; }
    void SetPendingClientUpdateMessage(Tolva_Message* pxMessage) { m_pxPendingClientUpdateMessage = pxMessage; }

    // SetAsDestroyed, then destroy (2) to the client halves of this guid.
    void SetThisAndClientsAsDestroyed();

    // Reads past a server record of any version; false (a console line) when
    // it is cut short or its count cannot fit.
    static bool SkipDataInChunkStream(Tolva_Chunk_Stream& rxStream, SkippedServerData* pxOut);

    static Tolva_EntityHashTable<Tolva_Entity_Server> s_xList;
    static Tolva_Classified_List<Tolva_Entity_Server> s_xUpdateableList;

protected:
    // Sends a create message to this guid's client halves on the machine of
    // player uMachine (999: an ordinary send), flagged when asked; the
    // message is destroyed after the send.
    void SendCreateMessage(Tolva_Message* pxMessage, unsigned int uMachine, bool bFlagged) const;
    // A create message 169 carrying the create data as written now, even
    // when the level holds the same bytes.
    void SendCreateMessageWithPayload(unsigned int uMachine, bool bFlagged);

private:
    int m_iEventCount = 0;
    std::unique_ptr<Tolva_EventAndMessage[]> m_pxEvents;
    unsigned int m_uProxyTriggerGuid = TOLVA_GUID_NONE;
    Tolva_Message* m_pxPendingClientUpdateMessage = nullptr;
    unsigned char m_ucServerFlags = 0;
};
