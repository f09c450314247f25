// The game's server physical object: its save record and its client create
// stream.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_TakeSaved.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

// The game's fields of one record as read, applied only once all arrived.
struct ZT_ServerEntity_PhysicalObject::RecordFields
{
    unsigned int uStatusBits = 0;
    unsigned int uSyncBits = 0;
    unsigned int uCFXHash = 0;
    unsigned int uSurfaceTypeHash = 0;
    unsigned int uAllegiance = 0;
    unsigned int uBulletCamOverride = 0;
    // 999 is the same value as kuNoGuid below, so a RecordFields that nothing has filled names no
    // killer.
    unsigned int uKiller = 999;
    unsigned int uEquipmentCount = 0;
    float fFocus = 0.0f;
    // ReadFromChunkStream and ApplyRecordFields copy this array with memcpy, using the size of
    // m_auCarriedHashes, so the two arrays must keep the same length.
    unsigned int auCarriedHashes[5] = {};
    bool abCarriedFlags[2] = {false, false};
    bool bHasTag = false;
    TagEntry xTag;
    bool bFocused = false;
    bool bLocalTag = false;
    ZT_Tag_SavedState xLocalTag;
};

namespace ZT_ServerEntity_PhysicalObject_Record_Local
{
namespace
{
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned short kusPickupClassID = 0x005C; // TolvaEntityClass_PickupObject
// Bit 1 of the engine update flags asks for the range-coded position.
constexpr unsigned int kuFlagRangeCodedPosition = 1u << 1;
// Ten fraction bits give steps of 1/1024.
constexpr unsigned int kuFractionBits = 10;

// A pickup's coordinate: a 2-bit range code, then the fixed-point value with
// as many whole bits as the range needs.
void PackRangeCoded(Tolva_BitPacker& rxPacker, float fValue)
{
    float const fAbs = fValue < 0.0f ? -fValue : fValue;
    // The limits are powers of two matching the whole bits below: 4 bits hold 0 to 15 and 9 bits
    // hold 0 to 511, so the tests must stay strict. For example, -3.5 has fAbs 3.5, which gives
    // code 1 and 4 whole bits, while exactly 16 gives code 2 and 9 bits. A NaN fails every test
    // and takes code 3.
    unsigned int const uCode = fAbs < 1.0f ? 0u : fAbs < 16.0f ? 1u : fAbs < 512.0f ? 2u : 3u;
    static constexpr unsigned int kauWholeBits[4] = {0, 4, 9, 16};
    // The code goes first because a reader needs it to know how many whole bits follow.
    rxPacker.Pack(uCode, 2);
    rxPacker.PackFloat(fValue, kauWholeBits[uCode], kuFractionBits, true);
}

bool ReadU32(Tolva_RecordReader& rxIn, unsigned int& ruValue) { return rxIn.Read(ruValue); }
} // namespace
} // namespace ZT_ServerEntity_PhysicalObject_Record_Local

// -------------------------------------------------------------------------
// Save record.

void ZT_ServerEntity_PhysicalObject::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version leads the record, ahead of the base class's part, so that ReadFromChunkStream
    // can refuse a newer record before anything of the object has changed.
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    // From here on the order and width of each value must match what ReadRecordFields reads for
    // the current version. A field that is added, dropped or moved needs a new version number and
    // a matching branch there.
    rxStream << m_uStatusBits << m_uSyncBits << m_uCFXHash << m_uSurfaceTypeHash << m_uAllegiance << m_uBulletCamOverride << m_uKiller;
    rxStream << m_xInventory.Exists();
    if (m_xInventory.Exists())
        m_xInventory.WriteToChunkStream(rxStream);
    rxStream << m_uEquipmentCount;
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
    {
        // The presence flag per item is what ReadRecordEquipment expects from version 15 on.
        rxStream << m_axEquipment[u].Exists();
        m_axEquipment[u].WriteToChunkStream(rxStream);
    }
    rxStream << m_fFocus;
    for (unsigned int uHash : m_auCarriedHashes)
        rxStream << uHash;
    rxStream << m_abCarriedFlags[0] << m_abCarriedFlags[1];
    // Only one tag survives a save: the lowest guid's, when it is tagged.
    bool const bTag = !m_xTags.IsEmpty() && m_xTags[0].xStatus.bTagged;
    // Written even when false, since the reader takes this flag first and reads the guid and the
    // three status flags only if it is set.
    rxStream << bTag;
    if (bTag)
        rxStream << m_xTags[0].uGuid << m_xTags[0].xStatus.bTagged << m_xTags[0].xStatus.bAutoTagged << m_xTags[0].xStatus.bShootTagged;
    rxStream << m_bFocused;
    // The local player's tag on the object as it stands (or, before the
    // client half a load builds took it, as the read record held it); one
    // whose times the reader would refuse (a blueprint's endless life) is
    // left out, and the load makes the tag anew.
    ZT_Tag_SavedState xLocalTag = m_xSavedLocalTag;
    // The live state is asked for first. The saved flag counts only when that query finds nothing,
    // in which case xLocalTag still starts from the saved copy.
    bool const bLocalTag =
        (ZT_PhysicalObject_Neighbours::Get().GetLocalTagState(GetGuid(), xLocalTag) || m_bSavedLocalTag) && xLocalTag.IsValid();
    rxStream << bLocalTag;
    if (bLocalTag)
        rxStream << xLocalTag.uState << xLocalTag.uRequestedState << xLocalTag.fRemainingTime << xLocalTag.fStateTimer;
}

// Reads in three stages: the version, the base class's part, then the game's fields into a
// RecordFields that is applied at the end. A false return from the last stage comes after the base
// class has already taken its values, so the caller can't assume an untouched object.
bool ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader lives only in its own block, because the base class next reads from the
        // stream directly. A second reader is made for the game's fields once that is done.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Game physical object %u: record cut short\n", GetGuid());
            return false;
        }
    }
    // Older versions are accepted and handled field by field in ReadRecordFields. A newer one has
    // a layout this code can't know.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Game physical object %u: record version %u is newer than %u, not read\n", GetGuid(), uVersion,
                                     kuRecordVersion);
        return false;
    }
    if (!Tolva_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    RecordFields xFields;
    // The fields start from the object's present values, so whatever an old version doesn't hold
    // stays as it is when ApplyRecordFields writes everything back.
    xFields.uStatusBits = m_uStatusBits;
    xFields.uSyncBits = m_uSyncBits;
    xFields.uCFXHash = m_uCFXHash;
    xFields.uSurfaceTypeHash = m_uSurfaceTypeHash;
    xFields.uAllegiance = m_uAllegiance;
    xFields.uBulletCamOverride = m_uBulletCamOverride;
    xFields.uKiller = m_uKiller;
    xFields.uEquipmentCount = m_uEquipmentCount;
    xFields.fFocus = m_fFocus;
    std::memcpy(xFields.auCarriedHashes, m_auCarriedHashes, sizeof m_auCarriedHashes);
    xFields.abCarriedFlags[0] = m_abCarriedFlags[0];
    xFields.abCarriedFlags[1] = m_abCarriedFlags[1];
    Tolva_RecordReader xIn(rxStream);
    if (!ReadRecordFields(xIn, uVersion, xFields))
    {
        Tolva_CommandConsole::Printf("Game physical object %u: record (version %u) cut short or damaged\n", GetGuid(), uVersion);
        return false;
    }
    ApplyRecordFields(xFields);
    return true;
}

// Walks the record in the order it was written and returns true at the point where version v
// ended, so each early return marks the end of an older layout. The version tests must stay in
// stream order, as one wrong skip shifts every later field. Results go to rxFields, except the
// inventory and equipment, which ReadRecordEquipment reads into the object itself.
bool ZT_ServerEntity_PhysicalObject::ReadRecordFields(Tolva_RecordReader& rxIn, unsigned int v, RecordFields& rxFields)
{
    using namespace ZT_ServerEntity_PhysicalObject_Record_Local;
    // Every stop before the last field leaves the object unfocused.
    rxFields.bFocused = false;
    if (!ReadU32(rxIn, rxFields.uStatusBits))
        return false;
    // Of a version 3 record only this one status bit is kept; the other bits are cleared.
    if (v == 3)
        rxFields.uStatusBits &= kuStatusBodyWasActive;
    if (v >= 22 && !ReadU32(rxIn, rxFields.uSyncBits))
        return false;
    // This bit tells where the present load comes from, not what the record says, so it is set or
    // cleared for every version, including those before 22 that hold no sync bits. WriteCreateData
    // later passes it to the client.
    rxFields.uSyncBits = Tolva_LoadAndSave::s_bLoadingFromBuffer ? (rxFields.uSyncBits | kuSyncFromSaveBuffer)
                                                                 : (rxFields.uSyncBits & ~kuSyncFromSaveBuffer);
    if (v < 2)
        return true;
    if (!ReadU32(rxIn, rxFields.uCFXHash) || !ReadU32(rxIn, rxFields.uSurfaceTypeHash))
        return false;
    if (v == 2)
        return true;
    if (!ReadU32(rxIn, rxFields.uAllegiance))
        return false;
    if (v < 5)
        return true;
    if (!ReadU32(rxIn, rxFields.uBulletCamOverride))
        return false;
    // Version 10 alone has four extra bytes here.
    if (v == 10 && !rxIn.Skip(4))
        return false;
    if (v >= 7 && !ReadU32(rxIn, rxFields.uKiller))
        return false;
    // Fields no longer kept.
    unsigned int const uObsolete = (v >= 6 && v <= 22 ? 1u : 0u) + (v >= 16 && v <= 22 ? 1u : 0u) + (v == 21 || v == 22 ? 1u : 0u) +
                                   (v >= 9 && v <= 22 ? 4u : 0u);
    // The skip depends on the version: 10 gives 1 + 4 = 5, 16 gives 6, 22 gives 7, and 5 or
    // anything from 23 up gives 0.
    if (!rxIn.Skip(uObsolete))
        return false;
    if (v == 7)
    {
        // Version 7 kept the bullet camera's override in the killer.
        if (rxFields.uKiller != kuNoGuid && rxFields.uBulletCamOverride == kuNoGuid)
            rxFields.uBulletCamOverride = rxFields.uKiller;
        // With killer 12 and override 999, the override becomes 12 and the killer 999. An override
        // already set, say 30, is kept and the killer is still cleared.
        rxFields.uKiller = kuNoGuid;
        return true;
    }
    // Versions 5, 6 and 8 to 11 end here; version 7 has already returned.
    if (v < 12)
        return true;
    // Both the reader and its stream are handed over, because the inventory and equipment read
    // from the stream themselves.
    if (!ReadRecordEquipment(rxIn, rxIn.GetStream(), v, rxFields))
        return false;
    if (v < 13)
        return true;
    if (!rxIn.Read(rxFields.fFocus))
        return false;
    if (v < 17)
        return true;
    for (unsigned int& ruHash : rxFields.auCarriedHashes)
        if (!ReadU32(rxIn, ruHash))
            return false;
    if (v == 17)
        return true;
    if (!rxIn.ReadBool(rxFields.abCarriedFlags[0]))
        return false;
    // Versions 18 and 19 hold one carried flag; the second came with version 20.
    if (v <= 19)
        return true;
    if (!rxIn.ReadBool(rxFields.abCarriedFlags[1]))
        return false;
    if (v <= 22)
        return true;
    if (!rxIn.ReadBool(rxFields.bHasTag))
        return false;
    if (rxFields.bHasTag)
    {
        TagStatus& rxStatus = rxFields.xTag.xStatus;
        if (!ReadU32(rxIn, rxFields.xTag.uGuid) || !rxIn.ReadBool(rxStatus.bTagged) || !rxIn.ReadBool(rxStatus.bAutoTagged) ||
            !rxIn.ReadBool(rxStatus.bShootTagged))
            return false;
    }
    // Version 23 ends after the tag, so its objects load unfocused through the default set at the
    // top.
    if (v < 24)
        return true;
    if (!rxIn.ReadBool(rxFields.bFocused))
        return false;
    if (v < 25)
        return true;
    if (!rxIn.ReadBool(rxFields.bLocalTag))
        return false;
    if (!rxFields.bLocalTag)
        return true;
    ZT_Tag_SavedState& rxTag = rxFields.xLocalTag;
    // A local tag whose values are not valid fails the whole record. WriteToChunkStream makes the
    // same IsValid test before writing, so that it never saves a tag this line would refuse.
    return ReadU32(rxIn, rxTag.uState) && ReadU32(rxIn, rxTag.uRequestedState) && rxIn.Read(rxTag.fRemainingTime) &&
           rxIn.Read(rxTag.fStateTimer) && rxTag.IsValid();
}

// Reads the inventory, then the equipment, creating whichever the object lacks. These go straight
// into the members and are not held back in rxFields; only the equipment count waits for
// ApplyRecordFields.
bool ZT_ServerEntity_PhysicalObject::ReadRecordEquipment(Tolva_RecordReader& rxIn, Tolva_Chunk_Stream& rxStream, unsigned int v,
                                                         RecordFields& rxFields)
{
    bool bInventory = false;
    if (!rxIn.ReadBool(bInventory))
        return false;
    if (bInventory)
    {
        // An inventory that already exists is reused and read over.
        if (!m_xInventory.Exists())
            m_xInventory.CreateNew(*this, true, IsPlayer());
        if (!m_xInventory.ReadFromChunkStream(rxStream))
            return false;
        // The inventory moved the stream without rxIn knowing, so the reader must be brought back
        // in step before its next read. The equipment loop needs the same after each item.
        rxIn.Resynchronise();
    }
    unsigned int uCount = 0;
    // Versions 12 and 13 stored a flag for a single item instead of a count.
    if (v < 14)
    {
        bool bOne = false;
        if (!rxIn.ReadBool(bOne))
            return false;
        uCount = bOne ? 1u : 0u;
    }
    else if (!rxIn.Read(uCount))
        return false;
    // The count indexes the two interfaces: a save asking for more gets two.
    rxFields.uEquipmentCount = uCount < kuMaxEquipment ? uCount : kuMaxEquipment;
    for (unsigned int u = 0; u < rxFields.uEquipmentCount; ++u)
    {
        // Version 14 has a count but no presence flags, so its items count as present. From
        // version 15 an item flagged absent has nothing read for it.
        bool bPresent = true;
        if (v > 14 && !rxIn.ReadBool(bPresent))
            return false;
        if (!bPresent)
            continue;
        if (!m_axEquipment[u].Exists())
            m_axEquipment[u].CreateNew(*this, m_xInventory, u);
        if (!m_axEquipment[u].ReadFromChunkStream(rxStream))
            return false;
        rxIn.Resynchronise();
    }
    return rxIn.IsOk();
}

// Called only after ReadRecordFields has succeeded, so a record cut short changes none of these
// members.
void ZT_ServerEntity_PhysicalObject::ApplyRecordFields(RecordFields const& rxFields)
{
    m_uStatusBits = rxFields.uStatusBits;
    m_uSyncBits = rxFields.uSyncBits;
    m_uCFXHash = rxFields.uCFXHash;
    m_uSurfaceTypeHash = rxFields.uSurfaceTypeHash;
    m_uAllegiance = rxFields.uAllegiance;
    m_uBulletCamOverride = rxFields.uBulletCamOverride;
    m_uKiller = rxFields.uKiller;
    m_uEquipmentCount = rxFields.uEquipmentCount;
    m_fFocus = rxFields.fFocus;
    std::memcpy(m_auCarriedHashes, rxFields.auCarriedHashes, sizeof m_auCarriedHashes);
    m_abCarriedFlags[0] = rxFields.abCarriedFlags[0];
    m_abCarriedFlags[1] = rxFields.abCarriedFlags[1];
    // A record without a tag leaves m_xTags as it was.
    if (rxFields.bHasTag)
        FindOrInsertTag(rxFields.xTag.uGuid, rxFields.xTag.xStatus);
    m_bFocused = rxFields.bFocused;
    m_bSavedLocalTag = rxFields.bLocalTag;
    // Reset when the record has no local tag, so that a state from an earlier load can't linger.
    m_xSavedLocalTag = rxFields.bLocalTag ? rxFields.xLocalTag : ZT_Tag_SavedState();
}

bool ZT_ServerEntity_PhysicalObject::TakeSavedLocalTag(ZT_Tag_SavedState& rxOut)
{
    // Works on the flag and state that ApplyRecordFields sets, the same pair WriteToChunkStream
    // falls back on when there is no live local tag.
    return ZT_TakeSaved(m_bSavedLocalTag, m_xSavedLocalTag, rxOut);
}

// -------------------------------------------------------------------------
// Client create stream.

void ZT_ServerEntity_PhysicalObject::MakeCreateMessage(unsigned int uMachine, bool bFlagged) { SendCreateMessageWithPayload(uMachine, bFlagged); }

// Packs the create data into a buffer of fixed size, then writes its byte count followed by the
// bytes.
void ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_BitPacker xPacker(kuCreateStreamBytes);
    WriteCreateData(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* const pucData = xPacker.GetResult(uBytes);
    if (xPacker.HasOverflowed())
    {
        // Bytes past the packer's room are lost: sending the rest would give
        // the client half a stream it reads wrongly.
        Tolva_CommandConsole::Printf("Game physical object %u: create data of %u bytes does not fit in %u, not sent\n", GetGuid(), uBytes,
                                     kuCreateStreamBytes);
        uBytes = 0;
    }
    if (!pucData)
        uBytes = 0;
    // The count is written even when it is 0, so the stream keeps its shape and a reader knows
    // that no data follows.
    rxStream << uBytes;
    if (uBytes)
        rxStream.Write(uBytes, pucData);
    // Cleared only after WriteCreateData has packed the bit, so a load from the save buffer is
    // reported in one create stream and not in later ones.
    m_uSyncBits &= ~kuSyncFromSaveBuffer;
}

// Takes the engine's values from a client update message filled from this object, then packs them
// one by one. The fields carry no labels, so the reader must unpack them in exactly this order and
// with these widths.
void ZT_ServerEntity_PhysicalObject::WriteCreateEngineFields(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_ServerEntity_PhysicalObject_Record_Local;
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    xUpdate.FillPhysical(this);
    unsigned int const uFlags = xUpdate.uPhysicalFlags;
    // The flags go before the position because they help decide its format. The reader has to make
    // the same test on class and flags to unpack it.
    ZT_Compression::PackUIntBits(rxPacker, uFlags, 32);
    ZT_Compression::PackQuat(rxPacker, xUpdate.xOrientation);
    if (GetClassID() == kusPickupClassID || (uFlags & kuFlagRangeCodedPosition))
    {
        PackRangeCoded(rxPacker, xUpdate.xPosition.x);
        PackRangeCoded(rxPacker, xUpdate.xPosition.y);
        PackRangeCoded(rxPacker, xUpdate.xPosition.z);
    }
    else
        ZT_Compression::PackPositionVector(rxPacker, xUpdate.xPosition);
    ZT_Compression::PackFloat(rxPacker, xUpdate.fHealth);
    for (unsigned int uSkin : xUpdate.auSkinIDs)
        ZT_Compression::PackHashID(rxPacker, uSkin);
    ZT_Compression::PackHashID(rxPacker, xUpdate.uAnimHash);
    ZT_Compression::PackIntBits(rxPacker, xUpdate.iAnimFlags, 32);
    ZT_Compression::PackFloat(rxPacker, xUpdate.fAnimTime);
    ZT_Compression::PackFloat(rxPacker, xUpdate.fAnimEndTime);
    ZT_Compression::PackGuid(rxPacker, xUpdate.uParentGuid);
    ZT_Compression::PackHashID(rxPacker, xUpdate.uParentMarkerHash);
    ZT_Compression::PackHashID(rxPacker, xUpdate.uBlueprintHash);
    ZT_Compression::PackShortBits(rxPacker, xUpdate.sTextureAnimSpeed, 16);
    ZT_Compression::PackUCharBits(rxPacker, xUpdate.ucTextureAnimSequence, 8);
    ZT_Compression::PackUCharBits(rxPacker, xUpdate.ucSkyboxOrder, 8);
}

// Packs the engine's fields first and the game's after them; as above, the order is the format.
void ZT_ServerEntity_PhysicalObject::WriteCreateData(Tolva_BitPacker& rxPacker) const
{
    WriteCreateEngineFields(rxPacker);
    Kovo_Brain const* const pxBrain = GetBrain();
    ZT_Compression::PackHashID(rxPacker, GetBlueprintTypeHash());
    ZT_Compression::PackBool(rxPacker, (GetStateFlags() & kuDestructible) != 0);
    // An object may have no brain; it is then sent as not on a gamescene, and the flag further
    // down tells the client that there is none.
    ZT_Compression::PackBool(rxPacker, pxBrain && pxBrain->IsOnGamescene());
    ZT_Compression::PackHashID(rxPacker, m_uCFXHash);
    ZT_Compression::PackHashID(rxPacker, m_uSurfaceTypeHash);
    ZT_Compression::PackHashID(rxPacker, m_uAllegiance);
    ZT_Compression::PackBool(rxPacker, pxBrain != nullptr);
    ZT_Compression::PackHashID(rxPacker, m_uBulletCamOverride);
    ZT_Compression::PackBool(rxPacker, (m_uSyncBits & kuSyncFromSaveBuffer) != 0);
    ZT_Compression::PackBool(rxPacker, m_xInventory.Exists());
    // The equipment travels inside the inventory's branch, so without an inventory neither the
    // count nor any item is sent.
    if (m_xInventory.Exists())
    {
        ZT_Compression::PackBool(rxPacker, m_xInventory.IsMaster());
        m_xInventory.PackToBitPacker(rxPacker);
        // Two bits hold 0 to 3, which covers the limit of two items that ReadRecordEquipment puts
        // on a loaded count. Raising that limit past 3 would need more bits here and in the
        // reader.
        ZT_Compression::PackUIntBits(rxPacker, m_uEquipmentCount, 2);
        for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
            m_axEquipment[u].PackToClientCreateStream(rxPacker);
    }
    for (unsigned int uHash : m_auCarriedHashes)
        ZT_Compression::PackHashID(rxPacker, uHash);
    ZT_Compression::PackBool(rxPacker, m_abCarriedFlags[0]);
    ZT_Compression::PackBool(rxPacker, m_abCarriedFlags[1]);
    // The first entry goes whether or not it is tagged.
    ZT_Compression::PackBool(rxPacker, !m_xTags.IsEmpty());
    // This differs from the save record, which writes the first entry only if it is tagged. Here
    // bTagged can be sent as false.
    if (!m_xTags.IsEmpty())
    {
        TagEntry const& rxFirst = m_xTags[0];
        ZT_Compression::PackGuid(rxPacker, rxFirst.uGuid);
        ZT_Compression::PackBool(rxPacker, rxFirst.xStatus.bTagged);
        ZT_Compression::PackBool(rxPacker, rxFirst.xStatus.bAutoTagged);
        ZT_Compression::PackBool(rxPacker, rxFirst.xStatus.bShootTagged);
    }
    ZT_Compression::PackBool(rxPacker, m_bFocused);
}
