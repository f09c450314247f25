/*
 * Answers which entity speaks for a character by scanning a flat entry list from the front, and
 * loads or saves that list as a versioned record. Queries change nothing, and with duplicate
 * entries the first match decides. Loading fills a separate vector and swaps it in at the end, so
 * a failed read can't leave the list half replaced.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_CharacterMappingList.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

unsigned int Tolva_Dialogue_CharacterMappingList::GetGuidForCharacter(unsigned int uCharacterHash) const
{
    for (Entry const& rxEntry : m_xEntries)
        if (rxEntry.m_uCharacterHash == uCharacterHash)
            return rxEntry.m_uGuid;
    // The same 999 comes back for an entry that exists but is unmapped; MappingExists tells the
    // two cases apart.
    return kuGuidNone;
}

bool Tolva_Dialogue_CharacterMappingList::UsesGUID(unsigned int uGuid) const
{
    for (Entry const& rxEntry : m_xEntries)
        if (rxEntry.m_uGuid == uGuid)
            return true;
    return false;
}

bool Tolva_Dialogue_CharacterMappingList::SharesGUID(Tolva_Dialogue_CharacterMappingList const* pxOther) const
{
    if (!pxOther)
        return false;
    for (Entry const& rxEntry : m_xEntries)
        if (pxOther->UsesGUID(rxEntry.m_uGuid))
            return true;
    return false;
}

bool Tolva_Dialogue_CharacterMappingList::MappingExists(unsigned int uCharacterHash, bool bGamesceneCounts) const
{
    for (Entry const& rxEntry : m_xEntries)
        if (rxEntry.m_uCharacterHash == uCharacterHash || (bGamesceneCounts && rxEntry.m_bGamesceneFilled))
            return true;
    return false;
}

bool Tolva_Dialogue_CharacterMappingList::HasAnyGS2Mappings() const
{
    for (Entry const& rxEntry : m_xEntries)
        if (rxEntry.m_bGamesceneFilled)
            return true;
    return false;
}

bool Tolva_Dialogue_CharacterMappingList::IsEveryCharacterMapped(bool bIgnoreGamescene) const
{
    for (Entry const& rxEntry : m_xEntries)
        if (rxEntry.m_uGuid == kuGuidNone && !(bIgnoreGamescene && rxEntry.m_bGamesceneFilled))
            return false;
    return true;
}

bool Tolva_Dialogue_CharacterMappingList::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uCount = 0;
    // The room check runs before the vector is sized, so a damaged count can't cause a huge
    // allocation. An entry takes 10 bytes: two 4-byte words and two bools of one byte.
    if (!rxIn.Read(uVersion) || uVersion != kuVersion || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuStoredEntryBytes))
    {
        rxIn.Fail();
        return false;
    }
    if (uCount == 0)
        return true;
    std::vector<Entry> xEntries(uCount);
    for (Entry& rxEntry : xEntries)
    {
        rxIn.Read(rxEntry.m_uCharacterHash);
        rxIn.Read(rxEntry.m_uGuid);
        rxIn.ReadBool(rxEntry.m_bGamesceneFilled);
        rxIn.ReadBool(rxEntry.m_bAnyCharacter);
    }
    // The reads in the loop go unchecked; this one test covers them before the swap.
    if (!rxIn.IsOk())
        return false;
    m_xEntries.swap(xEntries);
    return true;
}

void Tolva_Dialogue_CharacterMappingList::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << static_cast<unsigned int>(m_xEntries.size());
    for (Entry const& rxEntry : m_xEntries)
        rxStream << rxEntry.m_uCharacterHash << rxEntry.m_uGuid << rxEntry.m_bGamesceneFilled << rxEntry.m_bAnyCharacter;
}
