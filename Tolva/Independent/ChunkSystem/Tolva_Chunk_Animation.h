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
//
// Any other version is left unread. The records belong to the animation
// objects (Tolva_Animation_Layer_Graph, Tolva_CompoundAnimation,
// Tolva_Animation_IK_Template, Tolva_FacialAnimation_Face/_FaceAnimation).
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

    static void RegisterHandlers();

    static bool ProcessAnimationLayer(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static bool ProcessCompoundAnimation(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static bool ProcessIKTemplate(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static bool ProcessFace(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool ProcessFaceAnimation(Tolva_Chunk_Header const& rxHeader, int iFileHandle);

    // Writers. A compound animation not in the store leaves the chunk empty.
    static void CreateAnimationLayers(Tolva_Chunk_Stream& rxStream);
    static void CreateCompoundAnimation(unsigned int uHash, Tolva_Chunk_Stream& rxStream);
    static void CreateCompoundAnimation(unsigned int uHash, Tolva_SaveBlock_Base* pxSaveBlock);
    static void CreateIKTemplate(Tolva_Chunk_Stream& rxStream, Tolva_Animation_IK_Template const& rxTemplate);
    static void CreateFace(unsigned int uHash, Tolva_FacialAnimation_Face const& rxFace, Tolva_Chunk_Stream& rxStream);
    static void CreateFaceAnimation(unsigned int uHash, Tolva_FacialAnimation_FaceAnimation const& rxAnimation,
                                    Tolva_Chunk_Stream& rxStream);
};
