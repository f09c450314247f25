#pragma once
// ZT_Behaviour_BTA_MoveTo (type 107): the game's move-to, the framework's
// action (Kovo_Behaviour_BTA_MoveTo) driving the actor brain's one movement
// behaviour (not a child of its own), arriving with the record's final
// orientation (a quaternion, or facing along a surface normal) and handing
// its end stance to the movement. A record asking for an orientation that
// does not resolve makes the activation answer false. An unpause while the
// brain's state flag bit 0 is set looks for the route again.
//
// Runtime record: u32 version 1002, the framework's record, bool has
// orientation, quaternion orientation, s32 end stance, bool use end stance.
// A first word below 1000 is the framework's record alone; 1000 adds
// nothing (no orientation), 1001 the orientation; another version reads
// nothing after its word. A saved end stance in use that is not an actor
// stance refuses the record (console line).
//
// Threads: as the framework's move-to (the threaded update polls the
// movement); Activate and Unpause on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class ZT_Behaviour_Movement;

class ZT_Behaviour_BTA_MoveTo final : public Kovo_Behaviour_BTA_MoveTo
{
public:
    static constexpr unsigned int kuVersion = 1002;
    static constexpr unsigned int kuFirstGameVersion = 1000;

    explicit ZT_Behaviour_BTA_MoveTo(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_MoveTo(rxBrain) {}

    bool Activate() override;
    void Unpause() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void FindAndStartRoute() override;
    // The actor brain's movement behaviour (null under another brain).
    Kovo_Behaviour_Movement* GetMovementBehaviour() const override;
    Kovo_Behaviour_Movement* CreateMovementBehaviour() override { return GetMovementBehaviour(); }

    bool HasOrientation() const { return m_bHasOrientation; }
    Tolva_Quat const& GetOrientation() const { return m_xOrientation; }
    int GetEndStance() const { return m_iEndStance; }
    bool GetUseEndStance() const { return m_bUseEndStance; }

private:
    // The record's orientation (or normal) and end stance; false when an
    // orientation asked for does not resolve.
    bool TakeRecordFields();

    Tolva_Quat m_xOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bHasOrientation = false;
    int m_iEndStance = 2;
    bool m_bUseEndStance = false;
};
