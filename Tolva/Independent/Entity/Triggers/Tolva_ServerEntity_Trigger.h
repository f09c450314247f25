#pragma once
// Tolva_ServerEntity_Trigger: the abstract server half of triggers. Once a
// frame while active it asks ShouldTrigger, then ShouldUnTrigger, and fires
// the designer's blocks of event 2 (triggered) or 4 (untriggered); messages
// 5 and 10 fire them at once. There is no latch: a ShouldTrigger that
// answers true on consecutive frames fires on each of them. Destruction
// sends event 119, then (an active trigger going off) event 1.
//
// While it sends a block, messages addressed to guid 13 go to
// GetTriggeringEntity() (999: not redirected).
//
//   class MyTrigger : public Tolva_ServerEntity_Trigger
//   {
//       bool ShouldTrigger() override { return ...; }
//   };
//
// Record: the activatable record, then the trigger version (written 7); up
// to version 5 ten bytes of old block references follow, skipped; up to
// version 6 padding to a multiple of 4 of the stream position. A negative
// version is refused. Client create data: the event count (i32), then each
// entry (u16 event, u16 block index).
//
// Triggers never update their client periodically (SetNeverUpdateClient at
// run-time construction); their client half learns only the create data.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

class Tolva_ServerEntity_Trigger : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr int kiTriggerVersion = 7;
    static constexpr int kiEventTriggered = 2;
    static constexpr int kiEventUnTriggered = 4;
    static constexpr int kiEventDestroyed = 119;
    static constexpr unsigned int kuPropTriggered = 0x6D018FFDu;

    // Both join s_xList (see Tolva_ServerEntity_Activatable for the two forms).
    Tolva_ServerEntity_Trigger(unsigned short usClassID, unsigned int uGuid);
    Tolva_ServerEntity_Trigger(unsigned short usClassID, bool bActive);
    ~Tolva_ServerEntity_Trigger() override;

    // Nothing while destroyed, while every entity is destroyed or while
    // inactive; else OnTrigger when ShouldTrigger, otherwise OnUnTrigger when
    // ShouldUnTrigger.
    void Update() override;
    // 0x6D018FFD: IsTriggered().
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // Sends with GetTriggeringEntity() standing in for guid 13.
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // Reset.
    void OnActivation() override;
    void OnDeactivation() override {}
    // Event 2 (and the proxy chain's).
    void OnTrigger() override;
    // Event 4.
    void OnUnTrigger() override;
    // Event 119, then marked destroyed and set inactive.
    void OnDestruction() override;

    virtual bool ShouldTrigger() = 0;
    virtual bool ShouldUnTrigger() { return false; }
    virtual void Reset() {}
    virtual bool IsTriggered() const { return false; }
    virtual unsigned int GetTriggeringEntity() const { return TOLVA_GUID_NONE; }

    // The part of the record after the activatable record, as both halves
    // read it. False (a console line) when it is cut short or the version is
    // negative.
    static bool ReadTriggerVersion(Tolva_Chunk_Stream& rxStream);

    static Tolva_EntityHashTable<Tolva_ServerEntity_Trigger> s_xList;
};
