#pragma once
// Tolva_Chunk_Animation: the animation-selection chunks of animation archives.
//
//   "AALG" layer graphs (version 1): u32 full-body graph count, u32 graph
//          count g, u32 sequence count s, g graph records, s sequence records.
//          The loaded graphs are replaced; lists that fill up end the chunk.
//   "CPAN" compound animation (version 1): u32 hash, a class-factory record.
//   "IKTM" inverse-kinematics template (version 0): name (chunk string, kept
//          to 127 characters), template record. A template of that name that
//          exists is left as it is.
//   "FACE" / "FAAN" face / face animation (version 2, through the file
//          handle): u32 hash, the object's record. One that exists is kept.
//   "ATBL" animation tables: read by nobody (the loader skips them).
//
// Any other version is left unread. The records belong to the animation
// objects (Tolva_Animation_Layer_Graph, Tolva_CompoundAnimation,
// Tolva_Animation_IK_Template, Tolva_FacialAnimation_Face/_FaceAnimation).
//
// Threads: handlers on the thread that loads archives; writers on any one
// thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_FacialAnimation_Face;
class Tolva_FacialAnimation_FaceAnimation;
class Tolva_Animation_IK_Template;
class Tolva_SaveBlock_Base;

class Tolva_Chunk_Animation
{
public:
    static constexpr TOLVA_CHUNKID kuAnimationLayerID = Tolva_ChunkID("AALG");
    static constexpr TOLVA_CHUNKID kuCompoundAnimationID = Tolva_ChunkID("CPAN");
    static constexpr TOLVA_CHUNKID kuIKTemplateID = Tolva_ChunkID("IKTM");
    static constexpr TOLVA_CHUNKID kuFaceID = Tolva_ChunkID("FACE");
    static constexpr TOLVA_CHUNKID kuFaceAnimationID = Tolva_ChunkID("FAAN");
    static constexpr int kiAnimationLayerVersion = 1;
    static constexpr int kiCompoundAnimationVersion = 1;
    static constexpr int kiIKTemplateVersion = 0;
    static constexpr int kiFacialVersion = 2;

    static constexpr TOLVA_CHUNKID kuAnimationTableID = Tolva_ChunkID("ATBL");

    static void RegisterHandlers();
};

// The handlers (the header read) and writers, one class per chunk kind.
class Tolva_Chunk_AnimationLayer : public Tolva_Chunk_Animation
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The layer system's graphs and sequence graphs as one chunk.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_CompoundAnimation : public Tolva_Chunk_Animation
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // A compound animation not in the store leaves the chunk empty.
    static void Create(unsigned int uHash, Tolva_Chunk_Stream& rxStream);
    static void Create(unsigned int uHash, Tolva_SaveBlock_Base* pxSaveBlock);
};

class Tolva_Chunk_IK_Template : public Tolva_Chunk_Animation
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_Animation_IK_Template const& rxTemplate);
};

class Tolva_Chunk_FacialAnimation_Face : public Tolva_Chunk_Animation
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static void Create(unsigned int uHash, Tolva_FacialAnimation_Face const& rxFace, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_FacialAnimation_FaceAnimation : public Tolva_Chunk_Animation
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static void Create(unsigned int uHash, Tolva_FacialAnimation_FaceAnimation const& rxAnimation, Tolva_Chunk_Stream& rxStream);
};

// "ATBL": read by nobody; the loader skips the chunk.
class Tolva_Chunk_AnimationTable : public Tolva_Chunk_Animation
{
public:
    static bool Process(Tolva_Chunk_Header const&, int) { return false; }
};

// Reads nothing; no identifier leads to it.
class Tolva_Chunk_ExportedAnimationTable
{
public:
    static bool Process(Tolva_Chunk_Stream&) { return false; }
};
