#pragma once
// Tolva_ServerEntity_ActionTrigger (class 97): a trigger that game code sets
// off by a 32-bit action key. TriggerAction(key) marks every active action
// trigger with that key pending; on its next update a pending trigger fires
// its event 2 blocks and, unless told otherwise, switches itself off. On a
// client TriggerAction sends the key to the server as message 229.
//
// Record: version (u32, first; 0 written); version 0 then carries the
// trigger record, the key and the deactivate-after-firing byte. Other
// versions stop after the version and keep the constructed state.
//
// Threads: main thread (TriggerAction too).
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

class Tolva_ServerEntity_ActionTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 97;
    static constexpr char const* kszClassName = "TolvaEntityClass_ActionTrigger";
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr unsigned short kusMsgTriggerAction = 229;

    Tolva_ServerEntity_ActionTrigger(unsigned short usClassID, bool bActive);
    Tolva_ServerEntity_ActionTrigger(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_ActionTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory and the server's handler of 229.
    static void RegisterClass();
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool ShouldTrigger() override { return m_bPending; }
    // Clears pending, sends event 2, then switches off when asked to.
    void OnTrigger() override;
    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int GetActionKey() const { return m_uActionKey; }
    void SetActionKey(unsigned int uKey) { m_uActionKey = uKey; }
    bool GetDeactivateAfterFiring() const { return m_bDeactivateAfterFiring; }
    void SetDeactivateAfterFiring(bool bDeactivate) { m_bDeactivateAfterFiring = bDeactivate; }
    bool IsPending() const { return m_bPending; }

    // Server: pending for every active trigger with the key. Client: message
    // 229 with the key to the server's handler.
    static void TriggerAction(unsigned int uKey);
    // The server handler of message 229 (taken also when its payload is too
    // short to hold a key: a console line, no key).
    static bool HandleTriggerActionMessage(Tolva_Message const* pxMessage);
    // Puts the handler of 229 in the server's message table.
    static void RegisterMessageHandlers();

    static Tolva_EntityHashTable<Tolva_ServerEntity_ActionTrigger> s_xList;

private:
    unsigned int m_uActionKey = 0;
    bool m_bDeactivateAfterFiring = true;
    bool m_bPending = false;
};
