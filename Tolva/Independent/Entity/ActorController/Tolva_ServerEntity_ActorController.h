#pragma once
// Actor controllers (class 8): entities that stand for whoever controls an
// actor. A controller has no body of its own; it names the entity it drives,
// its puppet, answers and forwards properties and the actor messages to it,
// and sends the puppet guid to its client half (message 168, 4 bytes: the
// puppet guid).
//
// A puppet has at most one controller: s_xControllersByPuppet keeps each
// controller under its puppet's guid, and a controller that asks for a
// puppet another controller holds, for itself, or for a puppet whose own
// chain of controllers leads back to it, is refused (its puppet stays as it
// was, a console line). Property and message forwarding walk the chain of
// controllers and stop at a guid met before.
//
// Record: u32 version (0), the server record, the puppet guid; another
// version leaves the controller unchanged.
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool
// (it only writes the pending message), GetProperty from expression workers.
#include "Tolva/Independent/Entity/Tolva_ChainedHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_NetMsg;
class Tolva_ClientEntity_ActorController;
class Tolva_ServerEntity_ActorController;

struct Tolva_ActorController_PuppetKey
{
    uint32_t operator()(Tolva_ServerEntity_ActorController const* pxController) const;
};

class Tolva_ServerEntity_ActorController : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 8;
    static constexpr char const* kszClassName = "TolvaEntityClass_ActorController";
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr unsigned int kuPropPuppet = 0x204B76EFu;
    // User data of the puppet property when there is no puppet.
    static constexpr int kiNoPuppetUserData = 2;

    Tolva_ServerEntity_ActorController(unsigned short usClassID, unsigned int uGuid);
    // Leaves s_xList and, when it holds its puppet, the puppet table.
    ~Tolva_ServerEntity_ActorController() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // With the entity class registry (engine start-up), with the layout of
    // its client update.
    static void RegisterClass();

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return usClassID == kusClassID || Tolva_Entity_Server::IsBaseOrDerivativeOf(usClassID);
    }
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;
    // Version 0 only (another version: a console line, nothing read).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;

    // Leaves the table under the old puppet, enters it under the new one
    // (999: none). False, nothing changed, for a puppet that would have two
    // controllers or lead back to this one.
    virtual bool ChangePuppetGuid(unsigned int uPuppetGuid);
    virtual void OnPuppetDeath() {}
    virtual void OnPuppetDestroyed() { ChangePuppetGuid(TOLVA_GUID_NONE); }
    // The actor messages: 41, 42, 58, 61, 66, 67, 83, 99-103, 105, 123-128,
    // 155, 206, 207.
    virtual bool ShouldForwardMessageToPuppet(Tolva_Message const* pxMessage) const;

    unsigned int GetPuppetGuid() const { return m_uPuppetGuid; }
    // The controller holding the puppet, or null.
    static Tolva_ServerEntity_ActorController* FindControllerOfPuppet(unsigned int uPuppetGuid);

    static Tolva_EntityHashTable<Tolva_ServerEntity_ActorController> s_xList;
    static Tolva_ChainedHashTable<Tolva_ServerEntity_ActorController, Tolva_ActorController_PuppetKey> s_xControllersByPuppet;

private:
    // The entity at the end of the chain of controllers from this one's
    // puppet (null: none, destroyed, or the chain comes back to a guid met
    // before, which *pbLoops then says).
    Tolva_Entity_Server* FindEndOfPuppetChain(bool* pbLoops = nullptr) const;

    unsigned int m_uPuppetGuid = TOLVA_GUID_NONE;
};

class Tolva_ClientEntity_ActorController : public Tolva_Entity_Client
{
public:
    Tolva_ClientEntity_ActorController(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_ActorController() override;

    // 168 applies the update (a payload shorter than 4 bytes is refused
    // with a console line); the rest as the client half; null is not
    // handled.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    virtual void ChangePuppetGuid(unsigned int uPuppetGuid) { m_uPuppetGuid = uPuppetGuid; }

    unsigned int GetPuppetGuid() const { return m_uPuppetGuid; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }
    void SetLastUpdateTime(float fTime) { m_fLastUpdateTime = fTime; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_ActorController> s_xList;

private:
    unsigned int m_uPuppetGuid = TOLVA_GUID_NONE;
    float m_fLastUpdateTime = 0.0f;
};

// The client update (168): a 4-byte payload holding the puppet guid.
class Tolva_Msg_ActorController_ClientUpdate
{
public:
    static constexpr unsigned short kusMsgID = Tolva_Entity_Server::kusMsgClientUpdate;
    static constexpr unsigned int kuPayloadSize = 4;

    explicit Tolva_Msg_ActorController_ClientUpdate(Tolva_Message* pxMessage) : m_pxMessage(pxMessage) {}
    explicit Tolva_Msg_ActorController_ClientUpdate(Tolva_Message const* pxMessage)
        : m_pxMessage(const_cast<Tolva_Message*>(pxMessage))
    {
    }

    // For 168 only: the replicated layout of the class (one guid field) and
    // true; false for any other message.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    // Adds the guid field to another class's layout.
    static bool RegisterFields(Tolva_NetMsg* pxNetMsg);

    // The payload becomes the controller's puppet guid.
    void TolvaActorController_WriteToMessage(Tolva_ServerEntity_ActorController const* pxController);
    // Applies the puppet guid when the time is later than the last update
    // applied; false for a payload that is too short (nothing applied).
    bool TolvaActorController_ReadFromMessage(Tolva_ClientEntity_ActorController* pxController, float fTime) const;

private:
    Tolva_Message* m_pxMessage;
};
