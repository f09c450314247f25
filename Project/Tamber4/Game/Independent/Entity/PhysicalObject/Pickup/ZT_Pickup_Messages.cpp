/*
 * Turns pickup records into bytes and back, and describes the client update to the network layer.
 * Pouch contents and the zero-quantity record use byte buffers, while the create data uses a chunk
 * stream. The bytes carry no field names, so each Write and its Read depend on the same order and
 * widths and must change together. A Read that returns false leaves its record as it was. The
 * client update instead has its fields registered by offset, and FillPickup copies the server
 * pickup's state into them.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_Pickup_Messages.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PayloadBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

using ZT_PayloadBytes::Get;
using ZT_PayloadBytes::Put;

void ZT_Pickup_PouchContents::Write(std::vector<unsigned char>& raucOut) const
{
    raucOut.clear();
    // Entries past kuMaxEntries are dropped. The clamped count is what gets written, so it matches
    // the entries that follow and passes the limit in Read.
    unsigned int const uCount = axEntries.size() < kuMaxEntries ? static_cast<unsigned int>(axEntries.size()) : kuMaxEntries;
    Put(raucOut, uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Put(raucOut, axEntries[u].uItemHash);
        Put(raucOut, axEntries[u].fValue);
        Put(raucOut, axEntries[u].uQuantity);
    }
}

bool ZT_Pickup_PouchContents::Read(void const* pData, unsigned int uBytes)
{
    // This also guards the subtraction below: with fewer than kuHeadBytes, the unsigned difference
    // would wrap to a huge size.
    if (!pData || uBytes < kuHeadBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    unsigned int const uCount = Get<unsigned int>(puc, 0);
    // The count comes from outside, so it is capped before it is multiplied, which keeps a huge
    // value from wrapping to a small product. With a 4-byte head and 12-byte entries, three
    // entries need 40 bytes and 39 are refused. Surplus bytes are ignored.
    if (uCount > kuMaxEntries || uCount * kuEntryBytes > uBytes - kuHeadBytes)
        return false;
    // Resized only after every check has passed, so a refused payload leaves the old entries in
    // place. A count of 0 is valid and empties the list.
    axEntries.resize(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uAt = kuHeadBytes + u * kuEntryBytes;
        // Offsets 0, 4 and 8 follow the order in which Write puts the hash, the value and the
        // quantity.
        axEntries[u] = {Get<unsigned int>(puc, uAt), Get<float>(puc, uAt + 4), Get<unsigned int>(puc, uAt + 8)};
    }
    return true;
}

void ZT_Pickup_ZeroQuantity::Write(std::vector<unsigned char>& raucOut) const
{
    raucOut.clear();
    Put(raucOut, uReserved);
    Put(raucOut, uQuantity);
}

bool ZT_Pickup_ZeroQuantity::Read(void const* pData, unsigned int uBytes)
{
    if (!pData || uBytes < kuBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    // The reserved word is kept rather than skipped, so writing the record again reproduces it.
    uReserved = Get<unsigned int>(puc, 0);
    uQuantity = Get<unsigned int>(puc, 4);
    return true;
}

// The stream holds no tags or length, so a field added, removed or moved here needs the same
// change in Read, or every later field is misread.
void ZT_Pickup_CreateData::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << uKind << uAmmoTypeHash << uItemTypeHash << uQuantity << uDropperGuid << fSpawnTime;
    for (unsigned int const uHash : auPresentationHashes)
        rxStream << uHash;
    rxStream << bCreatedAtRunTime << bTransient << uTeam << fTeamFlagValue << bFlagAtHome << iCollectibleIndex << iCollectibleType
             << bCollectibleAlwaysShown << fHighlightDistance << fAdversarialHighlightDistance;
}

bool ZT_Pickup_CreateData::Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // Fields land in a scratch record first, because the stream may run out halfway through.
    ZT_Pickup_CreateData xRead;
    bool bOk = xIn.Read(xRead.uKind) && xIn.Read(xRead.uAmmoTypeHash) && xIn.Read(xRead.uItemTypeHash) && xIn.Read(xRead.uQuantity) &&
               xIn.Read(xRead.uDropperGuid) && xIn.Read(xRead.fSpawnTime);
    // Once a read has failed, bOk short-circuits the remaining ones, so nothing more is taken from
    // the stream.
    for (unsigned int& ruHash : xRead.auPresentationHashes)
        bOk = bOk && xIn.Read(ruHash);
    bOk = bOk && xIn.ReadBool(xRead.bCreatedAtRunTime) && xIn.ReadBool(xRead.bTransient) && xIn.Read(xRead.uTeam) &&
          xIn.Read(xRead.fTeamFlagValue) && xIn.ReadBool(xRead.bFlagAtHome) && xIn.Read(xRead.iCollectibleIndex) &&
          xIn.Read(xRead.iCollectibleType) && xIn.ReadBool(xRead.bCollectibleAlwaysShown) && xIn.Read(xRead.fHighlightDistance) &&
          xIn.Read(xRead.fAdversarialHighlightDistance);
    if (bOk)
        *this = xRead;
    return bOk;
}

// Needs a non-null pickup. The physical object part is filled by its own method, and the three
// pickup fields follow.
void ZT_Message_Pickup_ClientUpdate::FillPickup(ZT_ServerEntity_Pickup const* pxPickup)
{
    xPhysicalObject.FillPhysicalObject(pxPickup);
    ucFlagAtHome = pxPickup->IsFlagAtHome() ? 1 : 0;
    uFlagHolderGuid = pxPickup->GetFlagHolderGuid();
    uPickupState = pxPickup->GetPickupState();
}

// Adds the base message's fields first, then the pickup's three. The chain stops at the first
// failure, and a null type answers false. Offsets are taken from this whole struct, so the base
// part must stay at its start for the base offsets to hold.
bool ZT_Message_Pickup_ClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using M = ZT_Message_Pickup_ClientUpdate;
    constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    return pxType && ZT_Message_PhysicalObject_ClientUpdate::RegisterFields(pxType) &&
           pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(M, ucFlagAtHome), 8, 1, 1, kxAny) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, offsetof(M, uFlagHolderGuid), 32, 1, kxAny, 0.0f) &&
           pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(M, uPickupState), 32, 2, 1, kxAny);
}

bool ZT_Message_Pickup_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    if (usMsgID != kusMsgID)
        return false;
    // The field count and byte size are fixed before any field is registered, so a new field in
    // the overload above must be reflected in these constants too.
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, kuFieldCount, kuBytes);
    bool const bOk = RegisterFields(pxType);
    // Registration is closed even when a field failed, and the failure is still reported through
    // bOk.
    pxType->EndRegistration();
    return bOk;
}
