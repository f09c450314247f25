#pragma once
// Tolva_ClientEntity_Trigger: the abstract presenting half of triggers. It
// keeps its own copy of the (event, block) pairs, from the create data or
// from level data, and updates once a frame on the client updateable list
// like the server half (ShouldTrigger, then ShouldUnTrigger, while active).
//
// Its hooks send the event blocks on this machine (0 on activation, 1 on
// deactivation, 2 triggered, 4 untriggered, 119 destroyed) only when
// SendMessagesOnClient() answers true; the base answers false, so by default
// the server half alone sends them.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Activatable.h"

#include <memory>

class Tolva_ClientEntity_Trigger : public Tolva_ClientEntity_Activatable
{
public:
    // No pairs; joins the client updateable list.
    Tolva_ClientEntity_Trigger(unsigned short usClassID, unsigned int uGuid);
    // Leaves the updateable list.
    ~Tolva_ClientEntity_Trigger() override;

    // Nothing while destroyed, while every entity is destroyed or while
    // inactive; else OnTrigger when ShouldTrigger, otherwise OnUnTrigger when
    // ShouldUnTrigger.
    void Update() override;
    // The create data: count, then count (event, block) pairs. A count of 0
    // leaves no pairs. False (a console line, the pairs unchanged) for a
    // negative count, one the bytes cannot hold, or data cut short.
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    virtual bool ShouldTrigger() = 0;
    virtual bool ShouldUnTrigger() { return false; }
    virtual void Reset() {}
    // Whether this machine sends the event blocks (see above).
    virtual bool SendMessagesOnClient() const { return false; }
    // Sends with GetTriggeringEntity() standing in for guid 13.
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override;
    virtual unsigned int GetTriggeringEntity() const { return TOLVA_GUID_NONE; }

    // Level data: the activatable record with the server record's pairs
    // kept as this half's, then the trigger version. Nothing changes when
    // it is damaged (false, a console line).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    using Tolva_ClientEntity_Activatable::ReadFromChunkStream;

    // SendMessages(0), then Reset.
    void OnActivation() override;
    void OnDeactivation() override;
    void OnTrigger() override;
    void OnUnTrigger() override;
    // SendMessages(119), then marked destroyed.
    void OnDestruction() override;

    // When SendMessagesOnClient(): every pair of the event, in order,
    // through SendMessageBlock.
    void SendMessages(int iEvent);

    int GetEventCount() const { return m_iEventCount; }
    Tolva_EventAndMessage const* GetEvents() const { return m_pxEvents.get(); }

private:
    int m_iEventCount = 0;
    std::unique_ptr<Tolva_EventAndMessage[]> m_pxEvents;
};
