#pragma once
// Tolva_Chunk_Hierarchy: the skeleton and clip chunks of animation archives,
// which build the animation system's skins and clips
// (Tolva_Animation_System):
//
//   "HSKN" skin (header + record count, bone count; any version)
//   "HSKE" end of a skin: u32 skin hash
//   "HSKL" detail-level skin, appended to its root skin's chain
//   "HMPT" marker points of a skin (header + marker count)
//   "HSBB" per-bone boxes of a skin
//   "HSND" sounds of a skin or, with flag bit 0, of a clip (versions 0 to 7)
//   "HCAN" compressed clip (versions 0 to 15, compressed-format flag required)
//   "HANM" old clips: skipped whole
//
// Each handler reads its chunk through Tolva_RecordReader, so counts are
// checked against what the chunk holds before anything is allocated. A skin
// or clip is filed only once it has been read whole: a damaged chunk leaves
// nothing behind. A second marker, box or sound set for the same owner, an
// owner that is not loaded, or a name already taken declines the chunk.
//
// Tolva_Chunk_Hierarchy holds what the kinds share (identifiers, flags);
// each kind's handler and writer is its own class below. The writers write
// the newest version of each chunk from the objects (tools and the sample
// content).
//
// Threads: handlers on the thread that loads archives; writers on any one
// thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Hierarchy_Skin;
class Tolva_Hierarchy_Anim;
struct Tolva_Hierarchy_Sound;
class Tolva_String;

class Tolva_Chunk_Hierarchy
{
public:
    static constexpr TOLVA_CHUNKID kuSkinID = Tolva_ChunkID("HSKN");
    static constexpr TOLVA_CHUNKID kuSkinEndID = Tolva_ChunkID("HSKE");
    static constexpr TOLVA_CHUNKID kuSkinLODID = Tolva_ChunkID("HSKL");
    static constexpr TOLVA_CHUNKID kuMarkerPointsID = Tolva_ChunkID("HMPT");
    static constexpr TOLVA_CHUNKID kuSectionBBsID = Tolva_ChunkID("HSBB");
    static constexpr TOLVA_CHUNKID kuSoundsID = Tolva_ChunkID("HSND");
    static constexpr TOLVA_CHUNKID kuAnimID = Tolva_ChunkID("HANM");
    static constexpr TOLVA_CHUNKID kuCompressedAnimID = Tolva_ChunkID("HCAN");

    static constexpr int kiSkinVersion = 23;
    static constexpr int kiSoundsVersion = 7;
    static constexpr int kiCompressedAnimVersion = 15;

    // Skin header flags.
    enum SkinFlags : unsigned int
    {
        SKIN_SECTIONS = 1u << 0,
        SKIN_COLLISION_BOX = 1u << 1,
        SKIN_COLLISION_MESH = 1u << 2,
        SKIN_BLOCK_28 = 1u << 4,
        SKIN_BLOCK_4 = 1u << 5,
        SKIN_NO_RECORDS = 1u << 6,
        SKIN_BONE_IDS = 1u << 7,
        SKIN_COMPOUND_PROXY = 1u << 8,
    };
    // Clip header flags.
    enum AnimFlags : unsigned int
    {
        ANIM_MOVEMENT_SCALES = 1u << 0,
        ANIM_CLIP_FLAG_0 = 1u << 1,
        ANIM_BOUNDING_BOX = 1u << 3,
        ANIM_MOVEMENT_TRACK = 1u << 4,
        ANIM_COMPRESSED = 1u << 5,
        ANIM_CLIP_FLAG_1 = 1u << 9,
        ANIM_CLIP_FLAG_2 = 1u << 10,
        ANIM_CLIP_FLAG_3 = 1u << 11,
        ANIM_BONE_IDS = 1u << 12,
    };
    static constexpr unsigned int kuSoundsOfClip = 1u;
    static constexpr unsigned int kuNoHashMarker = 0x1D51920Bu;

    static void RegisterHandlers();
};

// The handlers (the header read; file-handle ones read through the handle)
// and the writers, one class per chunk kind.
class Tolva_Chunk_Hierarchy_Skin : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // With pxSkin null the skin is made and filed; with one given it is filled.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, Tolva_Hierarchy_Skin* pxSkin);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Hierarchy_Skin const& rxSkin);
};

class Tolva_Chunk_Hierarchy_Skin_End : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uSkinHash);
};

class Tolva_Chunk_Hierarchy_SkinLOD : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // With pxSkin given only its name hash, record count and level value are set.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, Tolva_Hierarchy_Skin* pxSkin,
                        Tolva_String* pxRootName);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szRootName, char const* szLevelName, float fLevelValue);
};

class Tolva_Chunk_Hierarchy_MarkerPoints : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szSkinName, Tolva_Hierarchy_Skin const& rxSkin,
                       char const* const* pszMarkerNames);
};

class Tolva_Chunk_Hierarchy_SectionBBs : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szSkinName, Tolva_Hierarchy_Skin const& rxSkin);
};

class Tolva_Chunk_Hierarchy_Sounds : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // With bFind clear the sounds go to *piCount / *ppxOut (the caller's to free).
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, bool bFind, int* piCount,
                        Tolva_Hierarchy_Sound** ppxOut, Tolva_String* pxName);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szOwnerName, bool bClip, Tolva_Hierarchy_Sound const* pxSounds,
                       char const* const* pszSoundNames, int iCount);
};

class Tolva_Chunk_Hierarchy_Anim : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const&, int) { return false; }
    static bool Process(Tolva_Chunk_Stream&, char const*, Tolva_Hierarchy_Anim*) { return false; }
};

class Tolva_Chunk_Hierarchy_CompressedAnim : public Tolva_Chunk_Hierarchy
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Hierarchy_Anim const& rxAnim);

    // The rotation key forms: a 32-bit packed key (version 11 and earlier)
    // and four 16-bit values (version 12 on), both as floats x, y, z, w.
    static void DecodePackedRotation(unsigned int uWord, float* pfOut);
    static void DecodeWideRotation(unsigned short const* pusValues, float* pfOut);
};
