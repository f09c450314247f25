#pragma once
// ZT_Behaviour_BTA_SquadBase: the common base of the squad brain's actions.
// While such an action is active and not paused it is its squad's tracked
// behaviour (ZT_ServerEntity_Squad::GetCurrentTrackedBehaviour), and the
// squad tells it of members joining (OnMemberAdded) and dying
// (OnMemberDeath). Derived actions keep per-member collections and size
// them through ReserveCollections / ClearCollections.
//
//   class ZT_Behaviour_BTA_SquadSearch : public ZT_Behaviour_BTA_SquadBase {...};
//   ZT_ServerEntity_Squad* pxSquad = FindSquad();   // by the brain's owner guid; null: do nothing
//
// The squad is never kept: every operation looks it up by the brain's
// owner guid and does nothing more when it is gone.
//
// Squad-base block (inside every squad action's record, after its own
// version word): u32 marker 1000, the action base record, u32 capacity hint
// (the squad's strength; 0 without a squad). A block whose first word is
// 999 or less predates the marker: it is the action base record alone and
// resets nothing. A marker above 1000 stops the record. On a full block the
// collections are cleared and reserved for the hint, capped at the squad's
// highest member count (a damaged hint never sizes a reservation past
// it), and an active, unfinished node tracks itself again.
//
// Threads: main thread (the squad brain's updates and the squad's hooks).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_ServerEntity_Squad;

class ZT_Behaviour_BTA_SquadBase : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuBlockMarker = 1000;
    static constexpr unsigned int kuNoGuid = 999;

    ZT_Behaviour_BTA_SquadBase(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain) {}
    // A node destroyed without deactivation leaves no tracked pointer behind.
    ~ZT_Behaviour_BTA_SquadBase() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override;
    void Deactivate() override;
    void Pause() override;
    void Unpause() override;

    // The squad's hooks.
    virtual void OnMemberAdded(unsigned int uGuid);
    virtual void OnMemberDeath(unsigned int /*uGuid*/) {}
    virtual void ReserveCollections(unsigned int /*uCount*/) {}
    virtual void ClearCollections() {}

    ZT_ServerEntity_Squad* FindSquad() const;

protected:
    // Reads the squad-base block; rbStop is set when a newer marker ends the
    // record here. False for a block cut short.
    bool ReadSquadBlock(Tolva_Chunk_Stream& rxStream, bool& rbStop);
    // Whether this node is its squad's tracked behaviour now.
    bool IsTracked() const;

private:
    void Untrack();
};
