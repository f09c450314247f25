#pragma once
// Tolva_ServerEntity_Activatable: the server half of level-logic entities that
// designers switch on and off. It turns the trigger (5), untrigger (10) and
// destroy (2) messages into hooks, and activation into OnActivation /
// OnDeactivation after the server half's own event blocks (0 on, 1 off).
// Its active state is the entity's own status.
//
//   class MySwitch : public Tolva_ServerEntity_Activatable
//   {
//       void OnTrigger() override { ...act... }
//   };
//
// Record (version 4 written): version word; from version 3 the server half's
// record; up to version 3 a 32-bit active word (non-zero: active). Versions
// above 4 read like 4; a negative version is refused.
//
// Life: constructed (level: class and guid; run time: class and active flag,
// with a run-time guid; neither updates its client periodically) -> record read ->
// first status report (no hooks) -> activate/deactivate cycles and hooks ->
// destroy message (OnDestruction: marked destroyed, set inactive) -> deleted
// at the destroy-list flush.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ServerEntity_Activatable : public Tolva_Entity_Server
{
public:
    static constexpr int kiRecordVersion = 4;
    static constexpr unsigned short kusMsgTrigger = 5;
    static constexpr unsigned short kusMsgUnTrigger = 10;

    // Level entities: the status comes from the record; no periodic client
    // updates.
    Tolva_ServerEntity_Activatable(unsigned short usClassID, unsigned int uGuid);
    // Run-time entities: a run-time guid, the own status from bActive, the
    // status not yet reported, no periodic client updates.
    Tolva_ServerEntity_Activatable(unsigned short usClassID, bool bActive);

    // Swallowed while destroyed or while every entity is destroyed; 10 and 5
    // call OnUnTrigger / OnTrigger while active; 2 calls OnDestruction and
    // sets the entity inactive; the rest as the server half.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The server half's event and client messages, then the hook.
    void OnEntityActivateMessage() override;
    void OnEntityDeactivateMessage() override;
    // False (a console line) for a damaged record; the server part may then
    // already be read.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    virtual void OnActivation() {}
    virtual void OnDeactivation() {}
    virtual void OnTrigger() {}
    virtual void OnUnTrigger() {}
    // Marks the entity destroyed, then sets it inactive.
    virtual void OnDestruction();

    // Reads an activatable record for a half that has no server entity of
    // its own (pxServer null) or into pxServer. Version 1 (and 0) stops after
    // the version word with rucStatus unchanged. From version 3 the server
    // record is read into pxServer (rucStatus becomes its own status) or
    // skipped into pxSkipped (or a local record), rucStatus then active when
    // both kept status bytes are active and frozen when either is frozen. Up
    // to version 3 the active word sets the active bit of rucStatus (and,
    // with pxServer, becomes its own status, not yet reported). False (a
    // console line) for a damaged record.
    static bool ParseChunkStream(Tolva_Chunk_Stream& rxStream, Status& rucStatus, Tolva_ServerEntity_Activatable* pxServer,
                                 SkippedServerData* pxSkipped);

protected:
    // Applies an own status read from a record: not yet reported.
    void SetRecordedStatus(Status ucStatus);
};
