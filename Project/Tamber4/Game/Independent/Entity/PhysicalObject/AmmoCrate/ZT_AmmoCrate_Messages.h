#pragma once
// The ammunition crate's message payloads (little-endian, packed):
//
//   search state (0x8141, 0x8142): u32 actor, u8 searched, 3 pad, f32 search
//                                  progress, f32 last reveal time (16 bytes)
//   take item (0x8143):            u32 item hash, u8 collectible (5 bytes)
//   roll request (0x8144):         u32 actor, u32 b, f32 a, f32 c (16 bytes)
//   contents (0x8145):             u8 received, u32 n, n x (u32 hash, f32
//                                  reveal time, u32 quantity), n <= 20
//
// Each Read refuses (false, the output unchanged) a payload shorter than its
// layout; the contents refuse a count past 20 or past the bytes given.
#include <cstdint>
#include <vector>

struct ZT_AmmoCrate_Entry
{
    unsigned int uItemHash = 0; // 0: taken
    float fRevealTime = 0.0f;
    unsigned int uQuantity = 0;
};

struct ZT_AmmoCrate_SearchState
{
    static constexpr unsigned int kuBytes = 16;
    unsigned int uActorGuid = 999;
    bool bSearched = false;
    float fSearchProgress = 0.0f;
    float fLastRevealTime = 0.0f;

    void Write(std::vector<unsigned char>& raucOut) const;
    bool Read(void const* pData, unsigned int uBytes);
};

struct ZT_AmmoCrate_TakeItem
{
    static constexpr unsigned int kuBytes = 5;
    unsigned int uItemHash = 0;
    bool bCollectible = false;

    void Write(std::vector<unsigned char>& raucOut) const;
    bool Read(void const* pData, unsigned int uBytes);
};

struct ZT_AmmoCrate_RollRequest
{
    static constexpr unsigned int kuBytes = 16;
    unsigned int uActorGuid = 999;
    unsigned int uB = 999;
    float fA = 0.0f;
    float fC = 0.0f;

    void Write(std::vector<unsigned char>& raucOut) const;
    bool Read(void const* pData, unsigned int uBytes);
};

struct ZT_AmmoCrate_Contents
{
    static constexpr unsigned int kuMaxEntries = 20;
    static constexpr unsigned int kuHeadBytes = 5;
    static constexpr unsigned int kuEntryBytes = 12;
    bool bReceived = true;
    std::vector<ZT_AmmoCrate_Entry> axEntries; // written: the entries not taken

    void Write(std::vector<unsigned char>& raucOut) const;
    bool Read(void const* pData, unsigned int uBytes);
};
