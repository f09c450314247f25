#pragma once
// Tolva_Hierarchy_BodyPart_System: which sections of a skin make up each
// named body part, and for each body part and kind of death the clips a
// character may play when it dies from a hit there; plus the names of the
// archives holding those clips, so that they load together.
//
//   int iPart = Tolva_Hierarchy_BodyPart_System::GetBodyPartID(uSkinHash, "head");
//   unsigned int uClip = Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(uSkinHash, "head", iKind);
//
// Record (all 32-bit little-endian): body type count; per body type: skin
// count s, body part count p, s skin hashes, then its p body parts; per body
// part: id, section count c, death type count d, c section hashes, then its d
// death types; per death type: kind, clip count n, n clip hashes. A body type
// takes 8 + 4s bytes plus its parts, a part 12 + 4c plus its death types, a
// death type 8 + 4n; the whole record 4 more for the leading count.
//
// Look-ups are linear scans in stored order; the first match wins.
//
// Threads: the thread that loads archives fills the table during a load; the
// main thread reads it once the load has completed. Nothing is locked.
#include "Tolva/Independent/Animation/Tolva_NameTree.h"

#include <cstddef>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Hierarchy_Skin;

// The data decide which kinds exist; the game passes them through.
using TolvaDeathType = int;

class Tolva_Hierarchy_DeathType
{
public:
    // False when the record is cut short or its count cannot fit the bytes.
    bool LoadFromChunk(Tolva_RecordReader& rxIn);
    void FillInChunkBuffer(Tolva_Chunk_Stream& rxStream) const;
    unsigned int GetChunkBufferSize() const;

    // One clip at random from the shared generator, (next >> 1) % count; 0
    // for an empty list.
    unsigned int PickAnimation() const;

    TolvaDeathType m_iDeathType = 0;
    std::vector<unsigned int> m_auAnimations;
};

class Tolva_Hierarchy_BodyPart
{
public:
    bool LoadFromChunk(Tolva_RecordReader& rxIn);
    void FillInChunkBuffer(Tolva_Chunk_Stream& rxStream) const;
    unsigned int GetChunkBufferSize() const;

    bool ContainsSection(unsigned int uSectionHash) const;
    Tolva_Hierarchy_DeathType const* GetDeathType(TolvaDeathType iKind) const;

    int m_iID = -1;
    std::vector<unsigned int> m_auSections;
    std::vector<Tolva_Hierarchy_DeathType> m_axDeathTypes;
};

class Tolva_Hierarchy_BodyType
{
public:
    bool LoadFromChunk(Tolva_RecordReader& rxIn);
    void FillInChunkBuffer(Tolva_Chunk_Stream& rxStream) const;
    unsigned int GetChunkBufferSize() const;

    bool UsedBySkin(unsigned int uSkinHash) const;
    Tolva_Hierarchy_BodyPart const* GetBodyPart(unsigned int uSectionHash) const;

    std::vector<unsigned int> m_auSkins;
    std::vector<Tolva_Hierarchy_BodyPart> m_axBodyParts;
};

class Tolva_Hierarchy_BodyPart_System
{
public:
    static void Initialise();
    // Drops every body type and the archive names (new names count from 0
    // again).
    static void Reset();
    static void Shutdown();

    // Reads a whole record from the bytes (the bytes are the chunk's payload),
    // replacing what is loaded. A damaged record (a count past the bytes, the
    // bytes ending early) is refused with a console line and leaves no body
    // types.
    static bool LoadFromChunk(char const* pcBuffer, unsigned int uSize);
    static bool LoadFromChunk(Tolva_Chunk_Stream& rxStream);
    static void FillInChunkBuffer(Tolva_Chunk_Stream& rxStream);
    static unsigned int GetChunkBufferSize();

    // An archive holding death clips; a name already listed keeps its index.
    static void AddAnimationArchive(char const* szName);
    // Loads every listed archive through the chunk loader, in post-order of
    // the name tree (left, right, node).
    static void LoadAnimations();
    static Tolva_NameTree const& GetAnimationTree() { return s_xAnimationTree; }

    static Tolva_Hierarchy_BodyType const* GetBodyTypeForSkin(unsigned int uSkinHash);
    // -1 without a body type for the skin or a part holding the section.
    static int GetBodyPartID(unsigned int uSkinHash, char const* szSectionName);
    static int GetBodyPartID(Tolva_Hierarchy_Skin const* pxSkin, char const* szSectionName);
    // 0 when any step finds nothing or the death type lists no clip.
    static unsigned int GetDeathAnimation(unsigned int uSkinHash, char const* szSectionName, TolvaDeathType iKind);
    static unsigned int GetDeathAnimation(Tolva_Hierarchy_Skin const* pxSkin, char const* szSectionName, TolvaDeathType iKind);

    static int GetNumberOfBodyTypes() { return static_cast<int>(s_xBodyTypes.size()); }
    static Tolva_Hierarchy_BodyType const& GetBodyType(int i) { return s_xBodyTypes[static_cast<size_t>(i)]; }

private:
    static std::vector<Tolva_Hierarchy_BodyType> s_xBodyTypes;
    static Tolva_NameTree s_xAnimationTree;
};
