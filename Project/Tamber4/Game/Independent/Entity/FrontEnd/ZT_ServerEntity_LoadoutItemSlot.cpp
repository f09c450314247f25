/*
 * Saves and loads the server halves of the loadout slots and writes the create data their client
 * halves read. A saved item record is a version, the physical object's part, the fields and the
 * placements; a rifle record wraps a whole item record between its own version and its attachment
 * cameras. Loading takes the physical object's part first, because older records are converted
 * with the pose it gives. Values are gathered in temporaries and stored only when the slot's own
 * part has been read in full.
 */
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ServerEntity_LoadoutItemSlot.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>
#include <vector>

Tolva_EntityHashTable<ZT_ServerEntity_LoadoutItemSlot> ZT_ServerEntity_LoadoutItemSlot::s_xList(32);

namespace ZT_ServerEntity_LoadoutItemSlot_Local
{
namespace
{
// A version-5 placement: item hash, world position, world rotation.
struct WorldPlacement
{
    unsigned int uItemHash = 0;
    Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat xRotation;
};
// 4 bytes of hash, 12 of position and 16 of rotation; it must match what ReadWorldPlacements takes
// per record.
constexpr unsigned int kuWorldPlacementSize = 32;

bool ReadWorldPlacements(Tolva_RecordReader& rxIn, std::vector<WorldPlacement>& rxOut)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || uCount > kuMaxLoadoutSlotPlacements || !rxIn.HasRoomFor(uCount, kuWorldPlacementSize))
        return false;
    rxOut.resize(uCount);
    for (WorldPlacement& rxRecord : rxOut)
        if (!rxIn.Read(rxRecord.uItemHash) || !rxIn.Read(rxRecord.xPosition) || !rxIn.Read(rxRecord.xRotation))
            return false;
    return true;
}

// The fields a level record of that version (0 to 6) holds, over rxFields.
bool ReadVersionedFields(Tolva_RecordReader& rxIn, unsigned int uVersion, ZT_LoadoutSlot_Fields& rxFields)
{
    // Version 0 has no fields of its own, so the caller's values stand.
    if (uVersion == 0)
        return true;
    // From version 3 on the fields are stored in the present layout, pop-up time included.
    if (uVersion >= 3)
        return rxFields.Read(rxIn);
    if (!rxIn.Read(rxFields.xCameraOffset) || !rxIn.Read(rxFields.xCameraRotation))
        return false;
    // Version 1 goes from the camera straight to the index, while version 2 has pop-up and
    // direction values in between. Neither holds a pop-up time, so that keeps the caller's value.
    if (uVersion == 2 && (!rxIn.Read(rxFields.xPopupOffset) || !rxIn.Read(rxFields.xPopupRotation) ||
                          !rxIn.Read(rxFields.xDirection) || !rxIn.Read(rxFields.fDirectionScalar)))
        return false;
    return rxIn.Read(rxFields.iIndex);
}
} // namespace
} // namespace ZT_ServerEntity_LoadoutItemSlot_Local

ZT_ServerEntity_LoadoutItemSlot::ZT_ServerEntity_LoadoutItemSlot(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), ZT_ServerEntity_PhysicalObject(usClassID, uGuid)
{
    s_xList.AddEntity(this);
    SetDestructible(false);
    SetUpdateClientEveryFrame(false);
    SetNeverUpdateClient();
}

ZT_ServerEntity_LoadoutItemSlot::~ZT_ServerEntity_LoadoutItemSlot()
{
    m_xPlacements.Clear();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_LoadoutItemSlot::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_LoadoutItemSlot(uGuid);
}

void ZT_ServerEntity_LoadoutItemSlot::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    // An index above 8 is saved as 0: the default 9 becomes 0, while 8 stays 8.
    m_xFields.Write(rxStream, m_xFields.iIndex <= ZT_LoadoutSlot_Fields::kiHighestSavedIndex ? m_xFields.iIndex : 0);
    m_xPlacements.Write(rxStream);
}

bool ZT_ServerEntity_LoadoutItemSlot::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Loadout slot %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    // A record newer than this code knows is not an error: nothing beyond its version is read and
    // the slot keeps its values.
    if (uVersion > kuRecordVersion)
        return true;
    // Comes before the slot's own part both in the stream and by need, since ReadOwnRecord uses
    // the position and orientation loaded here.
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    if (ReadOwnRecord(rxStream, uVersion))
        return true;
    Tolva_CommandConsole::Printf("Loadout slot %u: version %u record cut short or its count does not fit; slot unchanged\n",
                                 GetGuid(), uVersion);
    return false;
}

bool ZT_ServerEntity_LoadoutItemSlot::ReadOwnRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    using namespace ZT_ServerEntity_LoadoutItemSlot_Local;
    Tolva_RecordReader xIn(rxStream);
    // Starts from the present values, so fields that an older version does not hold are kept.
    ZT_LoadoutSlot_Fields xFields = m_xFields;
    std::vector<WorldPlacement> xWorld;
    std::vector<ZT_LoadoutSlot_Placement> xPlacements;
    if (!ReadVersionedFields(xIn, uVersion, xFields))
        return false;
    if (uVersion == 5 && !ReadWorldPlacements(xIn, xWorld))
        return false;
    if (uVersion == 6 && !ZT_LoadoutSlot_ReadPlacements(xIn, xPlacements))
        return false;

    // Older records hold world-axis values: make them the slot's own.
    Tolva_Quat const xInverse = Tolva_Quat(GetOrientation()).GetInverse();
    Tolva_Vector_3 const xPosition = GetPosition();
    // The offsets are only turned, not shifted by the slot's position: they were already relative
    // to it, but along world axes.
    if (uVersion < kuRecordVersion)
    {
        xFields.xCameraOffset = xInverse.Rotate(xFields.xCameraOffset);
        xFields.xPopupOffset = xInverse.Rotate(xFields.xPopupOffset);
        xFields.xCameraRotation = xFields.xCameraRotation * xInverse;
    }
    // World positions become offsets from the slot: with the slot at (10, 0, 0) and unrotated, an
    // item at (12, 0, 1) gets the base offset (2, 0, 1). Only version 5 fills this list; version 6
    // placements are taken as read.
    for (WorldPlacement const& rxWorld : xWorld)
    {
        ZT_LoadoutSlot_Placement xRecord;
        xRecord.uItemHash = rxWorld.uItemHash;
        xRecord.xBaseOffset = xInverse.Rotate(rxWorld.xPosition - xPosition);
        xRecord.xBaseRotation = rxWorld.xRotation * xInverse;
        xPlacements.push_back(xRecord);
    }
    m_xFields = xFields;
    for (ZT_LoadoutSlot_Placement const& rxRecord : xPlacements)
        m_xPlacements.Insert(rxRecord);
    return true;
}

// Carries no version word, and the index goes out as it is, so 9 arrives as 9. The order must
// match the client's ReadFromClientCreateStream.
void ZT_ServerEntity_LoadoutItemSlot::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    m_xFields.Write(rxStream, m_xFields.iIndex);
    m_xPlacements.Write(rxStream);
}

// -- Rifle slot ----------------------------------------------------------------

Tolva_Entity_Server* ZT_ServerEntity_LoadoutRifleSlot::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_LoadoutRifleSlot(uGuid);
}

void ZT_ServerEntity_LoadoutRifleSlot::WriteAttachmentCameras(Tolva_Chunk_Stream& rxStream) const
{
    for (ZT_LoadoutSlot_CameraPlacement const& rxCamera : m_axAttachmentCameras)
        rxStream << rxCamera.xOffset << rxCamera.xRotation;
}

void ZT_ServerEntity_LoadoutRifleSlot::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // This word lets the loader tell a rifle record from a bare item record, so it must stay above
    // kuHighestBareItemVersion. The item's own version follows inside its record.
    rxStream << kuRecordVersion;
    ZT_ServerEntity_LoadoutItemSlot::WriteToChunkStream(rxStream);
    WriteAttachmentCameras(rxStream);
}

bool ZT_ServerEntity_LoadoutRifleSlot::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uBytesLeft = rxStream.GetBytesLeft();
    // Checked before the peek, which needs a whole word. A stream that cannot tell its length
    // skips this test.
    if (uBytesLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && uBytesLeft < sizeof(unsigned int))
    {
        Tolva_CommandConsole::Printf("Loadout rifle slot %u: record cut short before its version\n", GetGuid());
        return false;
    }
    // Peeked, not read: in a bare item record this word is the item's version, and the item's
    // loader must still find it in the stream.
    unsigned int const uFirstWord = static_cast<unsigned int>(rxStream.PeekInt());
    if (uFirstWord <= kuHighestBareItemVersion)
    {
        if (!ZT_ServerEntity_LoadoutItemSlot::ReadFromChunkStream(rxStream))
            return false;
        // A bare item record has no attachment cameras, so each type starts with the slot's
        // camera, taken after the load has converted it to the slot's axes.
        for (ZT_LoadoutSlot_CameraPlacement& rxCamera : m_axAttachmentCameras)
            rxCamera = {GetFields().xCameraOffset, GetFields().xCameraRotation};
        return true;
    }
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0;
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Loadout rifle slot %u: record cut short before its version\n", GetGuid());
            return false;
        }
        if (uVersion > kuRecordVersion)
            return true;
    }
    if (!ZT_ServerEntity_LoadoutItemSlot::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Read into a local array, so data that ends in the third camera does not leave two new
    // cameras among the old ones.
    ZT_LoadoutSlot_CameraPlacement axCameras[kuNumAttachmentTypes];
    for (ZT_LoadoutSlot_CameraPlacement& rxCamera : axCameras)
        if (!xIn.Read(rxCamera.xOffset) || !xIn.Read(rxCamera.xRotation))
        {
            Tolva_CommandConsole::Printf("Loadout rifle slot %u: attachment cameras cut short; left as they were\n", GetGuid());
            return false;
        }
    for (unsigned int u = 0; u < kuNumAttachmentTypes; ++u)
        m_axAttachmentCameras[u] = axCameras[u];
    return true;
}

// The cameras go last, where the client rifle slot's ReadSlotCreateData looks for them after the
// item's fields and placements.
void ZT_ServerEntity_LoadoutRifleSlot::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_LoadoutItemSlot::WriteToClientCreateStream(rxStream);
    WriteAttachmentCameras(rxStream);
}
