#pragma once
// ZT_ServerEntity_LookAtTrigger and ZT_ClientEntity_LookAtTrigger (class
// 35, replacing the engine's look-at trigger on both sides): the engine's
// test and counting, restricted to one player slot for co-operative play
// (first player only: slot 0, second player only: slot 1), with a create
// stream instead of the engine's fixed create data.
//
// Create stream (message 169): parent guid u32; screen mode, line of sight,
// scale with zoom, invert, direction relative to the parent (bools); the
// point (3 f32: the offset with a parent, else the world point); the facing
// direction (3 f32: the parent-frame direction with a parent and the
// relative flag, else the world direction); the view-test pair (2 f32: the
// screen pair in screen mode, else the view-cone pair); facing threshold,
// maximum and minimum distance (f32); mode u32; player index i32; second
// player only, first player only (bools). Damaged data is refused with a
// console line and changes nothing.
//
// Record: i32 1000 (the game's marker), the engine's record, second player
// only, first player only (bools). A record whose first word is not above
// 999 is a plain engine record (both restrictions off); a marker above
// 1000 is a version this build does not know and is refused.
//
// A restricted client counts nobody until a player-info entity of its slot
// exists on that machine; then the player index is that player's.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"

class Tolva_Chunk_Memory_Stream;
class Tolva_Chunk_Stream;

class ZT_ServerEntity_LookAtTrigger : public Tolva_ServerEntity_LookAtTrigger
{
public:
    static constexpr int kiRecordMarker = 1000;

    // Both restrictions off; joins the class list (GetList).
    ZT_ServerEntity_LookAtTrigger(unsigned int uGuid, unsigned short usClassID);
    ~ZT_ServerEntity_LookAtTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool GetHasCreateMessage() const override { return true; }
    // 169 with the create stream to the given machine (999: every client).
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    bool IsFirstPlayerOnly() const { return m_bFirstPlayerOnly; }
    bool IsSecondPlayerOnly() const { return m_bSecondPlayerOnly; }
    void SetPlayerRestriction(bool bFirstOnly, bool bSecondOnly)
    {
        m_bFirstPlayerOnly = bFirstOnly;
        m_bSecondPlayerOnly = bSecondOnly;
    }

    // The live instances of the class.
    static Tolva_EntityHashTable<ZT_ServerEntity_LookAtTrigger>& GetList();

private:
    bool m_bFirstPlayerOnly = false;
    bool m_bSecondPlayerOnly = false;
};

class ZT_ClientEntity_LookAtTrigger : public Tolva_ClientEntity_LookAtTrigger
{
public:
    // The three bools false; joins the class list (GetList).
    ZT_ClientEntity_LookAtTrigger(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_LookAtTrigger() override;

    // Message 169 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169 (again too) reads the create stream; the rest as the engine's.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // Resolves a restricted trigger's player, then the engine's update; a
    // restricted trigger without its player counts nobody.
    void Update() override;
    // False (a console line, nothing changed) for damaged data.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);

    bool IsFirstPlayerOnly() const { return m_bFirstPlayerOnly; }
    bool IsSecondPlayerOnly() const { return m_bSecondPlayerOnly; }
    bool IsPlayerResolved() const { return m_bPlayerResolved; }

    // The live instances of the class.
    static Tolva_EntityHashTable<ZT_ClientEntity_LookAtTrigger>& GetList();

private:
    bool m_bFirstPlayerOnly = false;
    bool m_bSecondPlayerOnly = false;
    bool m_bPlayerResolved = false;
};
