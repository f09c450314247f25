/*
 * Compares, resets, edits and stores the player's loadouts, radial slots and packed byte. The
 * setters bring a value into range or ignore it, and reading repairs out-of-range values in the
 * same spirit instead of refusing the record. A read builds a complete second object and assigns
 * it at the end, so a failure part way leaves this one unchanged. The write and read orders must
 * stay in step, since the record carries no field names.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace ZT_PlayerProfile_Items_Local
{
namespace
{
// Two player loadouts hold the same entries in the same form.
bool SameLoadout(ZT_PlayerLoadout const& rxA, ZT_PlayerLoadout const& rxB)
{
    if (rxA.GetHashID() != rxB.GetHashID() || rxA.GetUnslottedCount() != rxB.GetUnslottedCount())
        return false;
    for (unsigned int u = 0; u < 7; ++u)
        if (rxA.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(u)) != rxB.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(u)))
            return false;
    for (unsigned int u = 0; u < ZT_Loadout::kuNumGeneralEntries; ++u)
        if (!(rxA.GetGeneralEntry(u) == rxB.GetGeneralEntry(u)))
            return false;
    // The counts were found equal above, so one index is valid for both lists.
    for (unsigned int u = 0; u < rxA.GetUnslottedCount(); ++u)
        if (!(rxA.GetUnslottedEntries()[u] == rxB.GetUnslottedEntries()[u]))
            return false;
    for (unsigned int u = 0; u < ZT_PlayerLoadout::kuNumWeaponSkins; ++u)
    {
        // Both the call's result and the hash it hands back must match. Starting the hashes at 0
        // keeps the comparison defined if a call leaves its hash unwritten.
        unsigned int uHashA = 0, uHashB = 0;
        if (rxA.GetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(u), uHashA) != rxB.GetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(u), uHashB) ||
            uHashA != uHashB)
            return false;
    }
    for (unsigned int u = 0; u < ZT_PlayerLoadout::kuNumExtraBytes; ++u)
        if (rxA.GetExtraByte(u) != rxB.GetExtraByte(u))
            return false;
    return true;
}
} // namespace
} // namespace ZT_PlayerProfile_Items_Local

bool ZT_PlayerProfile_Items::operator==(ZT_PlayerProfile_Items const& rxOther) const
{
    using ZT_PlayerProfile_Items_Local::SameLoadout;
    for (unsigned int u = 0; u < kuNumLoadouts; ++u)
        if (!SameLoadout(m_axLoadouts[u], rxOther.m_axLoadouts[u]))
            return false;
    for (unsigned int u = 0; u < kuNumRadialDirections; ++u)
        if (m_aucRadialSlots[u] != rxOther.m_aucRadialSlots[u])
            return false;
    // The whole packed byte is compared, so a difference in bits 6 and 7 alone makes two objects
    // unequal.
    return m_ucPacked == rxOther.m_ucPacked && SameLoadout(m_xCampaignLoadout, rxOther.m_xCampaignLoadout);
}

void ZT_PlayerProfile_Items::SetLocalToDefaults()
{
    m_ucPacked = 0;
    for (ZT_PlayerLoadout& rxLoadout : m_axLoadouts)
        rxLoadout = ZT_PlayerLoadout();
    m_xCampaignLoadout = ZT_PlayerLoadout();
    for (unsigned int u = 0; u < kuNumRadialDirections; ++u)
        m_aucRadialSlots[u] = kaucDefaultRadialSlots[u];
}

void ZT_PlayerProfile_Items::SetSelectedLoadoutSlot(unsigned int uSlot)
{
    unsigned int const uStored = uSlot < kuNumLoadouts - 1 ? uSlot : kuNumLoadouts - 1;
    // Replaces bits 0 to 2 only. With 0x2A stored (preset 2, tagging level 5), slot 9 is held to 3
    // and the byte becomes 0x2B.
    m_ucPacked = static_cast<unsigned char>((m_ucPacked & ~7u) | uStored);
}

void ZT_PlayerProfile_Items::SetBinocularsTaggingLevel(unsigned int uLevel)
{
    // Without this limit a level of 8 would shift into bit 6 and alter the zoom level.
    unsigned int const uStored = uLevel < 7 ? uLevel : 7;
    m_ucPacked = static_cast<unsigned char>((m_ucPacked & ~(7u << 3)) | uStored << 3);
}

void ZT_PlayerProfile_Items::SetRadialSlot(unsigned int uDirection, unsigned int uSlot)
{
    // An out-of-range direction or slot is ignored, not clamped, so the earlier slot stays.
    if (uDirection < kuNumRadialDirections && uSlot < kuNumRadialSlots)
        m_aucRadialSlots[uDirection] = static_cast<unsigned char>(uSlot);
}

void ZT_PlayerProfile_Items::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_ucPacked;
    for (ZT_PlayerLoadout const& rxLoadout : m_axLoadouts)
        rxLoadout.WriteToChunkStream(rxStream);
    m_xCampaignLoadout.WriteToChunkStream(rxStream);
    for (unsigned char ucSlot : m_aucRadialSlots)
        rxStream << ucSlot;
}

bool ZT_PlayerProfile_Items::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion < kuMinVersion || uVersion > kuVersion)
        return false;
    // The constructor sets the defaults, which is why a version 6 record ends with radial slots 0,
    // 3, 6, 9.
    ZT_PlayerProfile_Items xRead;
    if (!rxIn.Read(xRead.m_ucPacked))
        return false;
    // Three bits can hold 4 to 7, but there are four presets. A stored 0x0E (preset 6, tagging
    // level 1) becomes 0x0B, preset 3 with the level kept.
    if ((xRead.m_ucPacked & 7u) >= kuNumLoadouts)
        xRead.m_ucPacked = static_cast<unsigned char>((xRead.m_ucPacked & ~7u) | (kuNumLoadouts - 1));
    for (ZT_PlayerLoadout& rxLoadout : xRead.m_axLoadouts)
        if (!rxLoadout.ReadFromRecord(rxIn))
            return false;
    if (!xRead.m_xCampaignLoadout.ReadFromRecord(rxIn))
        return false;
    if (uVersion >= kuFirstRadialVersion)
        for (unsigned int u = 0; u < kuNumRadialDirections; ++u)
        {
            unsigned char ucSlot = 0;
            if (!rxIn.Read(ucSlot))
                return false;
            // A bad slot falls back to its own direction's default: 12 read for direction 1
            // becomes 3.
            xRead.m_aucRadialSlots[u] = ucSlot < kuNumRadialSlots ? ucSlot : kaucDefaultRadialSlots[u];
        }
    *this = xRead;
    return true;
}
