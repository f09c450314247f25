#pragma once
// ZT_Equipment_SyncData: the equipment's synchronisation record that the
// actor's client-update and player-commands messages carry: the on-hand item
// hash and state word, then the off-hand item hash and state word (16
// bytes). ZT_Compression::PackEquipmentSyncData gives its bit-packed form.
//
// Threads: any; a record belongs to one thread at a time.
struct ZT_Equipment_SyncData
{
    unsigned int m_uOnHandHash = 0;
    unsigned int m_uOnHandState = 0;
    unsigned int m_uOffHandHash = 0;
    unsigned int m_uOffHandState = 0;

    bool operator==(ZT_Equipment_SyncData const&) const = default;

    // All four words, stored as two 8-byte halves: a reader of single words
    // just after has them forwarded from the stores, which not every core
    // does from the one 16-byte vector store four word stores tend to become.
    void SetWords(unsigned int uOnHandHash, unsigned int uOnHandState, unsigned int uOffHandHash, unsigned int uOffHandState)
    {
        unsigned long long const auHalves[2] = {Half(uOnHandHash, uOnHandState), Half(uOffHandHash, uOffHandState)};
        __builtin_memcpy(&m_uOnHandHash, &auHalves[0], 8);
        __builtin_memcpy(&m_uOffHandHash, &auHalves[1], 8);
    }

private:
    // Two neighbouring words as the 8 bytes they take in memory.
    static unsigned long long Half(unsigned int uFirst, unsigned int uSecond)
    {
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
            return static_cast<unsigned long long>(uSecond) << 32 | uFirst;
        else
            return static_cast<unsigned long long>(uFirst) << 32 | uSecond;
    }
};
static_assert(sizeof(ZT_Equipment_SyncData) == 16, "the sync record is four words");
