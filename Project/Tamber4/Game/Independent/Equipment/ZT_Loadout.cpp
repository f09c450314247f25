/*
 * Holds the set of items an owner starts with: unique slots, general entries with quantities and
 * an optional unslotted list, to which the player form adds two more slots, weapon skins and extra
 * bytes. A loadout is filled from a blueprint, by setters or from a versioned stream record. The
 * player record wraps the base record, each with its own version word, and the base writes no
 * general entries, so the player form adds them. Reading accepts older versions and stores nothing
 * from a refused record. A type of 0 marks an empty slot or entry throughout.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Loadout_Local
{
namespace
{
// The hashes of a blueprint list (name00, name01, ...).
void ReadList(Tolva_Blueprint const& rxBlueprint, unsigned int uBaseHash, Tolva_Collection_Vector<unsigned int>& rxOut)
{
    rxBlueprint.EnumerateParamsIntoCollection(uBaseHash, 2, rxOut);
}
} // namespace
} // namespace ZT_Loadout_Local

// ---------------------------------------------------------------------------
// ZT_Loadout

void ZT_Loadout::ResetBaseLoadout()
{
    m_uHashID = 0;
    for (unsigned int& ruSlot : m_auUniqueSlots)
        ruSlot = 0;
    for (Entry& rxEntry : m_axGeneral)
        rxEntry = Entry();
    m_pxUnslotted.reset();
}

// Without a blueprint the base part is simply emptied. With one, slots and general entries are
// overwritten in full, while unslotted entries are added to those already present.
void ZT_Loadout::InitialiseBaseLoadout(Tolva_Blueprint const* pxBlueprint)
{
    if (!pxBlueprint)
    {
        ResetBaseLoadout();
        return;
    }
    m_uHashID = pxBlueprint->GetHashID();

    Tolva_Collection_Vector<unsigned int> xUnique;
    ZT_Loadout_Local::ReadList(*pxBlueprint, kuUniqueSlotHash, xUnique);
    // Slots beyond the end of the list become 0, so nothing of an earlier loadout remains. Later
    // list entries are not lost: InitialisePlayerLoadout reads the next two.
    for (unsigned int u = 0; u < kuNumBaseUniqueSlots; ++u)
        m_auUniqueSlots[u] = u < xUnique.GetCount() ? xUnique[u] : 0;

    Tolva_Collection_Vector<unsigned int> xGeneral;
    ZT_Loadout_Local::ReadList(*pxBlueprint, kuGeneralSlotHash, xGeneral);
    // Each quantity is looked up at the base hash plus the entry's index and is 1 when the
    // blueprint gives none.
    for (unsigned int u = 0; u < kuNumGeneralEntries; ++u)
        m_axGeneral[u] = u < xGeneral.GetCount()
                             ? Entry{xGeneral[u], pxBlueprint->GetParameterAsUInt(kuGeneralQuantityHash + u, 1)}
                             : Entry();

    Tolva_Collection_Vector<unsigned int> xUnslotted;
    ZT_Loadout_Local::ReadList(*pxBlueprint, kuUnslottedHash, xUnslotted);
    // Entries past kuMaxBlueprintUnslotted are ignored.
    unsigned int const uUnslotted = xUnslotted.GetCount() < kuMaxBlueprintUnslotted ? xUnslotted.GetCount() : kuMaxBlueprintUnslotted;
    if (uUnslotted)
    {
        // An existing list is appended to, so its room grows with it.
        if (!m_pxUnslotted)
            m_pxUnslotted = std::make_unique<UnslottedList>();
        // With 4 entries present and 3 new ones the capacity becomes 7, exactly full afterwards,
        // so AddUnslottedID refuses more until InitialiseUnslottedEntries sets a new capacity.
        m_pxUnslotted->m_uCapacity = static_cast<unsigned int>(m_pxUnslotted->m_xEntries.size()) + uUnslotted;
        for (unsigned int u = 0; u < uUnslotted; ++u)
            m_pxUnslotted->m_xEntries.push_back(
                Entry{xUnslotted[u], pxBlueprint->GetParameterAsUInt(kuUnslottedQuantityHash + u, 1)});
    }
}

// Each loadout owns its unslotted list, so the list is duplicated, not shared. A source without
// one also removes the list here.
void ZT_Loadout::CopyBase(ZT_Loadout const& xOther)
{
    m_uHashID = xOther.m_uHashID;
    for (unsigned int u = 0; u < kuNumBaseUniqueSlots; ++u)
        m_auUniqueSlots[u] = xOther.m_auUniqueSlots[u];
    for (unsigned int u = 0; u < kuNumGeneralEntries; ++u)
        m_axGeneral[u] = xOther.m_axGeneral[u];
    m_pxUnslotted = xOther.m_pxUnslotted ? std::make_unique<UnslottedList>(*xOther.m_pxUnslotted) : nullptr;
}

// Counts filled places, not quantities: one entry of 30 rounds adds 1. Empty slots and entries add
// nothing.
unsigned int ZT_Loadout::GetEntryCount() const
{
    unsigned int uCount = GetUnslottedCount();
    for (unsigned int uSlot : m_auUniqueSlots)
        uCount += uSlot != 0;
    for (Entry const& rxEntry : m_axGeneral)
        uCount += rxEntry.m_uType != 0;
    return uCount;
}

unsigned int ZT_Loadout::GetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot) const
{
    // A slot past the base range reads as empty. ZT_PlayerLoadout catches its own two slots before
    // it comes here.
    return eSlot < kuNumBaseUniqueSlots ? m_auUniqueSlots[eSlot] : 0;
}

void ZT_Loadout::SetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot, unsigned int uType)
{
    if (eSlot < kuNumBaseUniqueSlots)
        m_auUniqueSlots[eSlot] = uType;
}

void ZT_Loadout::SetGeneralEntry(unsigned int uIndex, unsigned int uType, unsigned int uQuantity)
{
    if (uIndex < kuNumGeneralEntries)
        m_axGeneral[uIndex] = Entry{uType, uQuantity};
}

// Gives the number of general entries of this type and leaves their m_uQuantity out: two entries
// of 30 give 2. Type 0 is refused first, since it would match the empty entries.
unsigned int ZT_Loadout::GetItemQuantityInLoadout(unsigned int uType) const
{
    if (!uType)
        return 0;
    unsigned int uCount = 0;
    for (Entry const& rxEntry : m_axGeneral)
        uCount += rxEntry.m_uType == uType;
    return uCount;
}

// Empties the list and fixes how many entries AddUnslottedID may add. Call it before adding.
void ZT_Loadout::InitialiseUnslottedEntries(unsigned int uCapacity)
{
    if (!m_pxUnslotted)
        m_pxUnslotted = std::make_unique<UnslottedList>();
    m_pxUnslotted->m_xEntries.clear();
    m_pxUnslotted->m_xEntries.reserve(uCapacity);
    m_pxUnslotted->m_uCapacity = uCapacity;
}

// Returns true only when the entry was stored. Without a list prepared by
// InitialiseUnslottedEntries the entry is not stored, and a list at its capacity stays as it is.
bool ZT_Loadout::AddUnslottedID(unsigned int uType, unsigned int uQuantity)
{
    if (!m_pxUnslotted)
    {
        m_pxUnslotted = std::make_unique<UnslottedList>();
        return false;
    }
    if (m_pxUnslotted->m_xEntries.size() >= m_pxUnslotted->m_uCapacity)
        return false;
    m_pxUnslotted->m_xEntries.push_back(Entry{uType, uQuantity});
    return true;
}

// The order is version, hash, slots, count, then type and quantity pairs. ReadBaseRecord depends
// on this order, so a change needs a new version there.
void ZT_Loadout::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuWriteVersion << m_uHashID;
    for (unsigned int uSlot : m_auUniqueSlots)
        rxStream << uSlot;
    rxStream << GetUnslottedCount();
    if (m_pxUnslotted)
        for (Entry const& rxEntry : m_pxUnslotted->m_xEntries)
            rxStream << rxEntry.m_uType << rxEntry.m_uQuantity;
}

bool ZT_Loadout::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadBaseRecord(xIn);
}

// Reads into locals and assigns at the end, so a refused or short record leaves the base part
// unchanged.
bool ZT_Loadout::ReadBaseRecord(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion != 10 && uVersion != 11)
    {
        Tolva_CommandConsole::Printf("Loadout: record version %u is not known\n", uVersion);
        return false;
    }
    unsigned int uHash = 0;
    unsigned int auSlots[kuNumBaseUniqueSlots] = {};
    // Version 10 holds only four slots. The slots it lacks are not assigned below and keep their
    // present values.
    unsigned int const uSlots = uVersion == 10 ? 4 : kuNumBaseUniqueSlots;
    unsigned int uCount = 0;
    // These reads are not tested one by one; the IsOk call after them covers the whole group.
    rxIn.Read(uHash);
    for (unsigned int u = 0; u < uSlots; ++u)
        rxIn.Read(auSlots[u]);
    rxIn.Read(uCount);
    if (!rxIn.IsOk())
        return false;
    // An entry takes 8 bytes, two words of 4, so a count of 1000 needs 8000 bytes left. Testing
    // this before resize keeps a damaged count from asking for a huge list.
    if (!rxIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("Loadout: %u unslotted entries do not fit the record\n", uCount);
        return false;
    }
    std::unique_ptr<UnslottedList> pxList;
    if (uCount)
    {
        pxList = std::make_unique<UnslottedList>();
        pxList->m_uCapacity = uCount;
        pxList->m_xEntries.resize(uCount);
        for (Entry& rxEntry : pxList->m_xEntries)
            if (!rxIn.Read(rxEntry.m_uType) || !rxIn.Read(rxEntry.m_uQuantity))
                return false;
    }
    m_uHashID = uHash;
    for (unsigned int u = 0; u < uSlots; ++u)
        m_auUniqueSlots[u] = auSlots[u];
    // A count of 0 leaves pxList null, so an earlier list is removed.
    m_pxUnslotted = std::move(pxList);
    return true;
}

// ---------------------------------------------------------------------------
// ZT_PlayerLoadout

void ZT_PlayerLoadout::Reset()
{
    ResetBaseLoadout();
    m_auPlayerSlots[0] = m_auPlayerSlots[1] = 0;
}

void ZT_PlayerLoadout::Initialise(Tolva_Blueprint const* pxBlueprint)
{
    InitialiseBaseLoadout(pxBlueprint);
    InitialisePlayerLoadout(pxBlueprint);
}

// Fills the part the base knows nothing of. A null blueprint leaves the list empty, which sets
// both player slots to 0. Skins and extra bytes are cleared in either case, as they are not read
// from the blueprint.
void ZT_PlayerLoadout::InitialisePlayerLoadout(Tolva_Blueprint const* pxBlueprint)
{
    Tolva_Collection_Vector<unsigned int> xUnique;
    if (pxBlueprint)
        ZT_Loadout_Local::ReadList(*pxBlueprint, kuUniqueSlotHash, xUnique);
    // The player slots follow the base slots in the same blueprint list, so u = 1 reads entry
    // kuNumBaseUniqueSlots + 1.
    for (unsigned int u = 0; u < 2; ++u)
        m_auPlayerSlots[u] = kuNumBaseUniqueSlots + u < xUnique.GetCount() ? xUnique[kuNumBaseUniqueSlots + u] : 0;
    for (unsigned int u = 0; u < kuNumWeaponSkins; ++u)
    {
        m_aucSkin[u] = 0;
        m_auSkinHash[u] = 0;
    }
    for (unsigned char& rucByte : m_aucExtra)
        rucByte = 0;
}

// Copies the player part alone; CopyBase covers the rest, so a full copy needs both.
void ZT_PlayerLoadout::CopyPlayer(ZT_PlayerLoadout const& xOther)
{
    for (unsigned int u = 0; u < 2; ++u)
        m_auPlayerSlots[u] = xOther.m_auPlayerSlots[u];
    for (unsigned int u = 0; u < kuNumWeaponSkins; ++u)
    {
        m_aucSkin[u] = xOther.m_aucSkin[u];
        m_auSkinHash[u] = xOther.m_auSkinHash[u];
    }
    for (unsigned int u = 0; u < kuNumExtraBytes; ++u)
        m_aucExtra[u] = xOther.m_aucExtra[u];
    // The reticle is not part of the stream record: neither WriteToChunkStream nor ReadFields
    // touches it.
    m_ucReticle = xOther.m_ucReticle;
}

unsigned int ZT_PlayerLoadout::GetEntryCount() const
{
    return ZT_Loadout::GetEntryCount() + (m_auPlayerSlots[0] != 0) + (m_auPlayerSlots[1] != 0);
}

unsigned int ZT_PlayerLoadout::GetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot) const
{
    // Slots 5 and 6 map to indices 0 and 1 of m_auPlayerSlots; the rest go to the base.
    if (eSlot == 5 || eSlot == 6)
        return m_auPlayerSlots[eSlot - 5];
    return ZT_Loadout::GetUniqueSlotItemHash(eSlot);
}

void ZT_PlayerLoadout::SetUniqueSlotItemHash(ZT_EINVENTORYSLOT eSlot, unsigned int uType)
{
    if (eSlot == 5 || eSlot == 6)
        m_auPlayerSlots[eSlot - 5] = uType;
    else
        ZT_Loadout::SetUniqueSlotItemHash(eSlot, uType);
}

unsigned char ZT_PlayerLoadout::GetWeaponSkin(ZT_EINVENTORYSLOT eSlot, unsigned int& ruSkinHash) const
{
    // A slot that has no skin still sets ruSkinHash, so the caller never reads an old value.
    if (eSlot >= kuNumWeaponSkins)
    {
        ruSkinHash = 0;
        return 0;
    }
    ruSkinHash = m_auSkinHash[eSlot];
    return m_aucSkin[eSlot];
}

void ZT_PlayerLoadout::SetWeaponSkin(ZT_EINVENTORYSLOT eSlot, unsigned char ucSkin, unsigned int uSkinHash)
{
    if (eSlot >= kuNumWeaponSkins)
        return;
    m_aucSkin[eSlot] = ucSkin;
    m_auSkinHash[eSlot] = uSkinHash;
}

// ReadFields follows this order field by field. The base record goes in after the player's version
// and brings a version of its own.
void ZT_PlayerLoadout::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuWriteVersion;
    ZT_Loadout::WriteToChunkStream(rxStream);
    rxStream << m_auPlayerSlots[0] << m_auPlayerSlots[1];
    for (unsigned int u = 0; u < kuNumGeneralEntries; ++u)
        rxStream << GetGeneralEntry(u).m_uType << GetGeneralEntry(u).m_uQuantity;
    for (unsigned int u = 0; u < kuNumWeaponSkins; ++u)
        rxStream << m_aucSkin[u] << m_auSkinHash[u];
    // The count is stored in one byte, so kuNumExtraBytes must stay at 255 or less. Writing it
    // lets a reader with another number of extra bytes find the end of the record.
    rxStream << static_cast<unsigned char>(kuNumExtraBytes);
    for (unsigned char ucByte : m_aucExtra)
        rxStream << ucByte;
}

bool ZT_PlayerLoadout::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadFromRecord(xIn);
}

bool ZT_PlayerLoadout::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    // Read into a copy, so that a record refused after its base part leaves
    // this loadout as it was.
    ZT_PlayerLoadout xRead(*this);
    if (!xRead.ReadFields(rxIn))
        return false;
    *this = xRead;
    return true;
}

// Reads any version from 9 to kuWriteVersion. The base part is changed as soon as ReadBaseRecord
// succeeds, before the rest is known to be good, so call this through ReadFromRecord, which works
// on a copy.
bool ZT_PlayerLoadout::ReadFields(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion < 9 || uVersion > kuWriteVersion)
    {
        Tolva_CommandConsole::Printf("Player loadout: record version %u is not known\n", uVersion);
        return false;
    }
    if (uVersion == 9)
    {
        // Nothing of this layout is kept: 7 words, a counted list with a
        // flag before it, 6 more words, a byte and a flag.
        unsigned int uCount = 0;
        rxIn.Skip(7 * 4);
        rxIn.Read(uCount);
        rxIn.Skip(1);
        // The count is checked against the bytes left before it is multiplied by 4, so a damaged
        // count is refused instead of giving a wrapped skip length.
        if (!rxIn.IsOk() || !rxIn.HasRoomFor(uCount, 4))
            return false;
        rxIn.Skip(uCount * 4);
        rxIn.Skip(6 * 4 + 2);
        // Success here means that the old record was stepped over; the loadout keeps its values.
        return rxIn.IsOk();
    }
    if (!ReadBaseRecord(rxIn))
        return false;
    unsigned int auSlots[2] = {};
    rxIn.Read(auSlots[0]);
    rxIn.Read(auSlots[1]);
    // Versions 10 to 14 carry 40 bytes here that are no longer used, and version 10 another 24, so
    // 64 in all. They must be skipped for the general entries to be read from the right place.
    if (uVersion <= 14)
        rxIn.Skip(10 * 4);
    if (uVersion == 10)
        rxIn.Skip(3 * 2 * 4);
    Entry axGeneral[kuNumGeneralEntries];
    for (Entry& rxEntry : axGeneral)
    {
        rxIn.Read(rxEntry.m_uType);
        rxIn.Read(rxEntry.m_uQuantity);
    }
    unsigned char aucSkin[kuNumWeaponSkins] = {};
    unsigned int auSkinHash[kuNumWeaponSkins] = {};
    // Versions before 12 hold no skins, so the zeros set above are what gets stored.
    if (uVersion >= 12)
        for (unsigned int u = 0; u < kuNumWeaponSkins; ++u)
        {
            rxIn.Read(aucSkin[u]);
            rxIn.Read(auSkinHash[u]);
        }
    unsigned char aucExtra[kuNumExtraBytes] = {};
    if (uVersion >= 13)
    {
        unsigned char ucCount = 0;
        rxIn.Read(ucCount);
        // Each counted byte is read even when it is not kept, so the reader ends at the right
        // place. Version 13 bytes are all dropped; from 14 on the first kuNumExtraBytes are kept,
        // and places a shorter record does not fill stay 0. The IsOk test ends the loop when the
        // data runs out.
        for (unsigned int u = 0; u < ucCount && rxIn.IsOk(); ++u)
        {
            unsigned char ucByte = 0;
            rxIn.Read(ucByte);
            if (uVersion >= 14 && u < kuNumExtraBytes)
                aucExtra[u] = ucByte;
        }
    }
    // One test covers the reads since the base record. The player fields are assigned only after
    // it.
    if (!rxIn.IsOk())
        return false;
    m_auPlayerSlots[0] = auSlots[0];
    m_auPlayerSlots[1] = auSlots[1];
    for (unsigned int u = 0; u < kuNumGeneralEntries; ++u)
        SetGeneralEntry(u, axGeneral[u].m_uType, axGeneral[u].m_uQuantity);
    for (unsigned int u = 0; u < kuNumWeaponSkins; ++u)
    {
        m_aucSkin[u] = aucSkin[u];
        m_auSkinHash[u] = auSkinHash[u];
    }
    for (unsigned int u = 0; u < kuNumExtraBytes; ++u)
        m_aucExtra[u] = aucExtra[u];
    return true;
}
