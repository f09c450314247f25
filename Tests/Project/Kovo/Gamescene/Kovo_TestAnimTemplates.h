#pragma once
// Record writers and clip helpers for the gamescene animation-template
// tests: entries and templates written as the "KVAT" chunk carries them, and
// clips filed in the animation system (a walk that moves 2 units along z per
// cycle, an idle that does not move).
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <initializer_list>

namespace Kovo_TestAnimTemplates
{
struct EntryRecord
{
    unsigned int uFlags = 0x40;
    unsigned int uLoop = 0;
    unsigned int uTween = 0;
    float fTweenIn = 0.0f;
    unsigned int uAnimHash = 0;
    std::initializer_list<unsigned int> auTags = {};
};

// An entry record at version 9.
inline void WriteEntry(Tolva_Chunk_Stream& rxOut, EntryRecord const& rxEntry)
{
    rxOut << 9u << rxEntry.uFlags << rxEntry.uLoop << rxEntry.uTween << rxEntry.fTweenIn;
    rxOut << 0u << 0.0f << 0u << 0.0f << 1.0f;
    rxOut << rxEntry.uAnimHash << 0u << static_cast<unsigned int>(rxEntry.auTags.size());
    for (unsigned int uTag : rxEntry.auTags)
        rxOut << uTag;
}

// A template record at version 6 with the given entries, no fidget
// references and no exit entry.
inline void WriteTemplate(Tolva_Chunk_Stream& rxOut, unsigned int uID, std::initializer_list<EntryRecord> axEntries,
                          std::initializer_list<unsigned int> auTags = {})
{
    rxOut << 6u << uID << "template" << static_cast<unsigned int>(auTags.size());
    for (unsigned int uTag : auTags)
        rxOut << uTag;
    rxOut << static_cast<unsigned int>(axEntries.size());
    for (EntryRecord const& rxEntry : axEntries)
        WriteEntry(rxOut, rxEntry);
    rxOut << 0u << false << 0u;
}

// A clip of the animation system of the given length; with bMoves its
// movement track goes from the origin to (0, 0, 2) over the clip.
inline Tolva_Hierarchy_Anim* FileClip(char const* szName, float fLength, bool bMoves)
{
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    if (!Tolva_Animation_System::NewAnimation(szName, pxClip))
        return nullptr;
    Tolva_TestClip xBuilder;
    xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
    if (bMoves)
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.0f)}},
                          {{0, {0.0f, 0.0f, 0.0f}}, {65535, {0.0f, 0.0f, 2.0f}}});
    xBuilder.BuildInto(*pxClip, bMoves, fLength);
    return pxClip;
}

// An entry made without a record (plain hash unless tags are given).
inline Kovo_Gamescene_AnimTemplate_Entry* MakeEntry(unsigned int uAnimHash, unsigned int uFlags = 0x40, unsigned int uLoop = 0,
                                                    unsigned int uTween = 0, float fTweenIn = 0.0f)
{
    Kovo_Gamescene_AnimTemplate_Entry* pxEntry = new Kovo_Gamescene_AnimTemplate_Entry();
    pxEntry->Test_Set(uFlags, uLoop, uTween, fTweenIn, uAnimHash);
    return pxEntry;
}
} // namespace Kovo_TestAnimTemplates
