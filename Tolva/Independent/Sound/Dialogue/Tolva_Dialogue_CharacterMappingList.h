#pragma once
// Tolva_Dialogue_CharacterMappingList: which entity (guid) speaks for which
// character (hash) in a dialogue event; 999 is an unmapped entry.
//
// Stored record: u32 version (2), u32 entry count, then per entry u32
// character hash, u32 guid, bool gamescene-filled, bool any-character. A
// count of 0 keeps the entries the list had; otherwise the entries read
// replace them.
//
// Threads: one thread at a time per list.
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Dialogue_CharacterMappingList
{
public:
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuStoredEntryBytes = 10;
    static constexpr unsigned int kuGuidNone = 999;

    struct Entry
    {
        unsigned int m_uCharacterHash = 0;
        unsigned int m_uGuid = kuGuidNone;
        bool m_bGamesceneFilled = false;
        bool m_bAnyCharacter = false;
    };

    // The guid of the first entry for the character; 999 when none.
    unsigned int GetGuidForCharacter(unsigned int uCharacterHash) const;
    bool UsesGUID(unsigned int uGuid) const;
    // Some guid of this list is some guid of the other (999 compares like
    // any other); false for an empty list or no other list.
    bool SharesGUID(Tolva_Dialogue_CharacterMappingList const* pxOther) const;
    // An entry names the character; with bGamesceneCounts a gamescene-filled
    // entry met on the way also answers true.
    bool MappingExists(unsigned int uCharacterHash, bool bGamesceneCounts) const;
    bool HasAnyGS2Mappings() const;
    // Every entry has a guid other than 999 (gamescene-filled ones pass with
    // bIgnoreGamescene); an empty list is fully mapped.
    bool IsEveryCharacterMapped(bool bIgnoreGamescene) const;

    // False (the list unchanged) for another version or a cut record.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    std::vector<Entry> m_xEntries;
};
