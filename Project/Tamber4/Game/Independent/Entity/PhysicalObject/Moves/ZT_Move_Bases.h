#pragma once
// The intermediate bases of the actor moves (on ZT_Move):
// - ZT_Generic_Move: animation and placement come entirely from the start
//   record; flags 0x1001. Record: u32 2, the base record (version 1 has one
//   byte more after the base record, skipped); another version is refused.
// - ZT_Indicated_Move: shown on the local player's HUD as a timed action
//   from its start to its finish or abort.
// - ZT_Move_ResuscitationBase: indicated action 16, blueprint "Resuscitate";
//   the chain's first move starts the indication, an abort of any of the
//   three or the last one's finish ends it.
// - ZT_Move_InventoryFlagsHandler: Stow and Unstow (holster and draw).
// - ZT_Move_Ladder_Base, ZT_Move_Ladder_Generic_Base: ladder moves; their
//   clean-up sets the actor standing and gives the physics body back.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move.h"

class ZT_Generic_Move : public ZT_Move
{
public:
    static constexpr unsigned int kuGenericRecordVersion = 2;
    static constexpr unsigned int kuGenericOldRecordVersion = 1;

    ZT_Generic_Move(ZT_Actor_Movement_System& rxSystem, unsigned int uMoveID);

    bool Start(Tolva_Message const* pxMessage) override { return Start(pxMessage, true); }
    // Start data is required; its animation parameter must name the
    // animation; a named parameters blueprint must place the move.
    bool Start(Tolva_Message const* pxMessage, bool bKeepCover);
    void Abort() override;
    void Finish() override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

protected:
    // The cover state override becomes 0 while the actor lives.
    void MakeCleanFinish();
};

class ZT_Indicated_Move : public ZT_Move
{
public:
    using ZT_Move::ZT_Move;

    bool Start(Tolva_Message const* pxMessage) override;
    void Abort() override;
    void Finish() override;
    virtual unsigned int GetIndicatedActionType() const = 0;
    // The animation's length among the loaded clips; 0 when it is not
    // loaded or there is no animation part.
    virtual float GetDuration() const;
    virtual unsigned int GetBlueprintHash() const = 0;
    virtual void StartIndication();
    virtual void EndIndication();
};

class ZT_Move_ResuscitationBase : public ZT_Indicated_Move
{
public:
    static constexpr unsigned int kuIndicatedActionType = 16;

    using ZT_Indicated_Move::ZT_Indicated_Move;
    unsigned int GetIndicatedActionType() const override { return kuIndicatedActionType; }
    unsigned int GetBlueprintHash() const override;

protected:
    // The finish of a move inside the chain: the indication goes on. With no
    // next move to start, while the actor is not incapacitated, has not got
    // on a ladder (flag bit 15) and has its weapon stowed, the animation
    // runs out (a loop stops at its end, a held one tweens out).
    void FinishInChain();
};

class ZT_Move_InventoryFlagsHandler : public ZT_Move
{
public:
    using ZT_Move::ZT_Move;
    void Stow(bool bInstant) { HolsterWeaponToMarkerPoint(bInstant); }
    void Unstow(bool bInstant) { DrawWeaponFromMarkerPoint(bInstant); }
};

class ZT_Move_Ladder_Base : public ZT_Move
{
public:
    using ZT_Move::ZT_Move;
    void OnTeleportByStaticMessage() override;
    // The actor stands (forced) and the physics body goes back.
    void DoCleanUp();
};

class ZT_Move_Ladder_Generic_Base : public ZT_Generic_Move
{
public:
    using ZT_Generic_Move::ZT_Generic_Move;
    void OnTeleportByStaticMessage() override;
    void DoCleanUp();
};
