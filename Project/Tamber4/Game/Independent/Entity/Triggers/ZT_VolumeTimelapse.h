#pragma once
// Volume timelapse (class 0x8026): a game volume trigger that never fires.
// It only tells level logic whether, and how many, player actors are inside
// through the volume trigger's occupier and occupier-count properties. Its
// own occupier mask is fixed at bit 1 (any player) and not saved; the saved
// mask of the volume trigger is kept but unused. It has no untrigger delay,
// deactivates after untriggering, is neither inverted nor client-side, and
// yet always sends its create message (169) to a client half that does
// nothing.
//
// Record: i32 version 0, then the game volume trigger's record; any other
// version is refused with a console line.
//
// Threads: as the game volume trigger.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_VolumeTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_VolumeTrigger.h"

class ZT_ServerEntity_VolumeTimelapse : public ZT_ServerEntity_VolumeTrigger
{
public:
    static constexpr unsigned short kusClassID = 0x8026;
    static constexpr int kiRecordVersion = 0;

    explicit ZT_ServerEntity_VolumeTimelapse(unsigned int uGuid);
    ~ZT_ServerEntity_VolumeTimelapse() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Its client half exists whatever the flags say.
    bool HasClientEntities() const override { return true; }
    bool GetHasCreateMessage() const override { return true; }
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    bool ShouldTrigger() override;
    unsigned int GetOccupierGuid() const override;
    int GetNumOccupiers() const override;

    static Tolva_EntityHashTable<ZT_ServerEntity_VolumeTimelapse> const& GetList();

private:
    unsigned int m_uOwnMask = kuBitAnyPlayer;
};

class ZT_ClientEntity_VolumeTimelapse : public ZT_ClientEntity_VolumeTrigger
{
public:
    ZT_ClientEntity_VolumeTimelapse(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_VolumeTimelapse() override;
    // Class 0x8026 from create message 169 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);
    void Update() override {}

    static Tolva_EntityHashTable<ZT_ClientEntity_VolumeTimelapse> const& GetList();
};
