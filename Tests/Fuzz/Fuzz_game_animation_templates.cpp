// The game's gamescene template record: the framework's record alone, or the
// game's wrapper (a first word of 1000, the framework's record, the stow
// switch byte). The first byte picks the old entry type (low two bits; 3:
// none); the rest is the record. A template that reads is asked its switch,
// its entries and its duration. Seeds: the framework's templates of versions
// 2 to 6 bare and wrapped with each switch, a wrapper without its switch,
// first words past the framework's versions, a wrapped record cut short.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Gamescene/ZT_Gamescene_AnimTemplate.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 16384)
        return 0;
    unsigned int const uOld = (pData[0] & 3u) == 3u ? Kovo_Gamescene_AnimTemplate_Entry::kuNoOldEntryType : pData[0] & 3u;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    ZT_Gamescene_AnimTemplate xTemplate;
    if (!xTemplate.ReadFromChunkStream(xIn, uOld))
        return 0;
    Tolva_MetaTag_Query const xQuery;
    volatile bool bStow = xTemplate.GetStowWeapon();
    (void)bStow;
    float fInEntry = 0.0f;
    for (float fTime : {0.0f, 0.5f, 2.0f, 100.0f})
        xTemplate.GetCurrentEntry(fTime, xQuery, fInEntry);
    xTemplate.GetDuration(xQuery);
    return 0;
}
