#pragma once
// Airlocks (class 0x8021): a one-shot volume trigger that fires once every
// player actor is inside (at least one; player infos without an actor are
// skipped) and then reverses its pass direction on the clients, which treat
// it as a one-way barrier. Disabled or once fired, it never fires again. The
// server half keeps each player actor's current-volume guid: this airlock's
// while inside, 999 once outside again.
//
// Record (version 3): u32 version, the engine's volume trigger record, the
// pass direction (3 floats), then by version: 0 has triggered; 1 disabled,
// has triggered; 2 adds second player exempt; 3 adds track players. A newer
// or damaged record is refused with a console line.
// Client create data: the engine's, the pass direction, disabled, has
// triggered, second player exempt; a client made after the airlock fired
// reads the direction reversed.
//
// Messages: 5 (fired) and 10 (untriggered) to the client halves; a client
// half that was triggered answers 10 to the server half.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"

class ZT_ServerEntity_Airlock : public Tolva_ServerEntity_VolumeTrigger
{
public:
    static constexpr unsigned short kusClassID = 0x8021;
    static constexpr unsigned int kuRecordVersion = 3;

    explicit ZT_ServerEntity_Airlock(unsigned int uGuid);
    ~ZT_ServerEntity_Airlock() override;
    // The class factory's entry: a client-side airlock.
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return true; }
    bool GetHasCreateMessage() const override { return true; }
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void OnTrigger() override;
    void OnUnTrigger() override;
    bool ShouldTrigger() override;
    bool ShouldUnTrigger() override { return false; }
    unsigned int GetOccupierGuid() const override { return TOLVA_GUID_NONE; }
    int GetNumOccupiers() const override { return 0; }
    bool ShouldSkipUpdate() const override { return false; }

    Tolva_Vector_3 const& GetPassDirection() const { return m_xPassDirection; }
    void SetPassDirection(Tolva_Vector_3 const& rxDirection) { m_xPassDirection = rxDirection; }
    bool IsDisabled() const { return m_bDisabled; }
    void SetDisabled(bool bDisabled) { m_bDisabled = bDisabled; }
    bool HasTriggered() const { return m_bHasTriggered; }
    bool IsSecondPlayerExempt() const { return m_bSecondPlayerExempt; }
    void SetSecondPlayerExempt(bool bExempt) { m_bSecondPlayerExempt = bExempt; }
    bool GetTrackPlayers() const { return m_bTrackPlayers; }
    void SetTrackPlayers(bool bTrack) { m_bTrackPlayers = bTrack; }

    static Tolva_EntityHashTable<ZT_ServerEntity_Airlock> const& GetList();

private:
    void SendToClients(unsigned short usMsgID) const;

    Tolva_Vector_3 m_xPassDirection{0.0f, 0.0f, 1.0f};
    bool m_bDisabled = false;
    bool m_bHasTriggered = false;
    bool m_bSecondPlayerExempt = false;
    bool m_bTrackPlayers = true;
};

class ZT_ClientEntity_Airlock : public Tolva_ClientEntity_VolumeTrigger
{
public:
    explicit ZT_ClientEntity_Airlock(unsigned int uGuid);
    ~ZT_ClientEntity_Airlock() override;
    // Class 0x8021 from create message 169 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    void OnTrigger() override;
    void OnUnTrigger() override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    bool ShouldTrigger() override { return false; }
    bool ShouldUnTrigger() override { return false; }
    bool IsVolumeOccupied() const override { return false; }

    Tolva_Vector_3 const& GetPassDirection() const { return m_xPassDirection; }
    bool IsDisabled() const { return m_bDisabled; }
    bool HasTriggered() const { return m_bHasTriggered; }
    bool IsSecondPlayerExempt() const { return m_bSecondPlayerExempt; }

    static Tolva_EntityHashTable<ZT_ClientEntity_Airlock> const& GetList();

private:
    Tolva_Vector_3 m_xPassDirection{0.0f, 0.0f, 1.0f};
    bool m_bDisabled = false;
    bool m_bHasTriggered = false;
    bool m_bSecondPlayerExempt = false;
};
