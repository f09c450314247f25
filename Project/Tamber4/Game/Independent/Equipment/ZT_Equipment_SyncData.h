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
};
static_assert(sizeof(ZT_Equipment_SyncData) == 16, "the sync record is four words");
