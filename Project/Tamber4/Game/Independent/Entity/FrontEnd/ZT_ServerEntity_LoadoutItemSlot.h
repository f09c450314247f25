#pragma once
// ZT_ServerEntity_LoadoutItemSlot (class 0x8033) and
// ZT_ServerEntity_LoadoutRifleSlot (class 0x8034): the server halves of the
// front end's loadout slots, level-placed objects on which one item of the
// player's loadout is shown. The server half holds the level data (camera
// and pop-up placements, direction, index and the per-item placements),
// writes it to saves and gives it to the client half as create data; it
// never sends client updates and takes no damage.
//
// Item-slot save record, version 6: u32 6, the physical object's record,
// camera offset and rotation, pop-up offset and rotation, pop-up time,
// direction, direction scalar, i32 index (0 for any index above 8), u32
// count and the placement records. Level records of versions 0 to 5 hold
// fewer fields (see ReadFromChunkStream) in world axes and are made
// relative to the slot as they are read; a version above 6 is passed over.
//
// Rifle-slot record, version 5: u32 5, the item slot's record, then the five
// attachment camera placements (types 0 to 4). A first word of 3 or less is
// a bare item-slot record (the slot's camera placement then serves every
// attachment); a rifle version above 5 is passed over.
//
// A record cut short or whose count does not fit is refused with a console
// line, and the slot's own fields are left as they were.
//
// Create data: the physical object's create data, then the fields as in the
// save record but with the index unclamped; the rifle slot adds its five
// attachment camera placements.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_LoadoutSlot_Placements.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

class ZT_ServerEntity_LoadoutItemSlot : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8033;
    static constexpr unsigned int kuRecordVersion = 6;

    ZT_ServerEntity_LoadoutItemSlot(unsigned short usClassID, unsigned int uGuid);
    explicit ZT_ServerEntity_LoadoutItemSlot(unsigned int uGuid) : ZT_ServerEntity_LoadoutItemSlot(kusClassID, uGuid) {}
    ~ZT_ServerEntity_LoadoutItemSlot() override;

    // A new slot of that guid (null without memory).
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    ZT_LoadoutSlot_Fields const& GetFields() const { return m_xFields; }
    ZT_LoadoutSlot_PlacementTable const& GetPlacements() const { return m_xPlacements; }

    static Tolva_EntityHashTable<ZT_ServerEntity_LoadoutItemSlot> s_xList;

private:
    // The record after the physical object's, of version uVersion (0 to 6).
    bool ReadOwnRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    ZT_LoadoutSlot_Fields m_xFields;
    ZT_LoadoutSlot_PlacementTable m_xPlacements;
};

class ZT_ServerEntity_LoadoutRifleSlot : public ZT_ServerEntity_LoadoutItemSlot
{
public:
    static constexpr unsigned short kusClassID = 0x8034;
    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr unsigned int kuNumAttachmentTypes = 5;
    // A first word up to this is a bare item-slot record.
    static constexpr unsigned int kuHighestBareItemVersion = 3;

    explicit ZT_ServerEntity_LoadoutRifleSlot(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_LoadoutItemSlot(kusClassID, uGuid)
    {
    }

    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // Type 0 to 4.
    ZT_LoadoutSlot_CameraPlacement const& GetAttachmentCamera(unsigned int uType) const { return m_axAttachmentCameras[uType]; }

private:
    void WriteAttachmentCameras(Tolva_Chunk_Stream& rxStream) const;

    ZT_LoadoutSlot_CameraPlacement m_axAttachmentCameras[kuNumAttachmentTypes];
};
