// tamber4_content_builder: writes the sample content set with the engine's
// own writers, deterministically (the same bytes on every run).
//
//   tamber4_content_builder DIR          writes the set below DIR
//   tamber4_content_builder --check DIR  loads every archive of the set back
//                                        through the file layer and the chunk
//                                        loader; exit status 1 on any mismatch
//
// Samples/Sample.tlx and its compressed forms Sample_Cmp.tlx ("TolvaCmp"),
// Sample_Zlb.tlx, Sample_Zbb.tlx and Sample_Zsb.tlx hold the same chunks.
// Sample_Zbb.tlx has a patch archive beside it (Sample_Zbb.tlx.tlxpatch) that
// replaces its body: a chunk of its own, a "PTCH" range of the base's chunks
// (jumping to the zlib block that holds it), and a closing chunk.
//
// Systems add their sample chunks to SamplePieces below as they gain writers.
//
// Samples/animation.tlx holds the animation samples: the meta-tag library, a
// skin with a detail level, markers, boxes and sounds, two clips, a compound
// animation, query caches of both, layer graphs, two IK templates (a sample
// and the actors'), a face and a
// face animation, and the sample occlusion mesh. Samples/text_zsb.tlx ("TolvaZsb") holds the same text page in English
// and French. tamber4 loads both through the asynchronous loader at start-up.
//
// Samples/level.tlx, Samples/level_extra.tlx and Misc/Shared.tlx hold the world
// samples (textures, materials, particle effects, sky): see tamber4_world_samples.h.
// Samples/sample_level.tlx is the level the program plays: see tamber4_level_samples.h;
// Samples/levels.tlx, loaded at start-up too, lists it: see tamber4_game_samples.h.
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MetaTaggedResource.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tools/ContentBuilder/tamber4_item_model_samples.h"
#include "Tools/ContentBuilder/tamber4_camera_samples.h"
#include "Tools/ContentBuilder/tamber4_corpse_item_samples.h"
#include "Tools/ContentBuilder/tamber4_spmenus_samples.h"
#include "Tools/ContentBuilder/tamber4_game_samples.h"
#include "Tools/ContentBuilder/tamber4_sequence_samples.h"
#include "Tools/ContentBuilder/tamber4_dlc_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_renderer_samples.h"
#include "Tools/ContentBuilder/tamber4_sound_samples.h"
#include "Tools/ContentBuilder/tamber4_logo_movie_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_OcclusionMesh.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Tamber4_ContentBuilder
{
using Bytes = std::vector<unsigned char>;

constexpr TOLVA_CHUNKID kSampleID = Tolva_ChunkID("SMPL");
constexpr int kSampleVersion = 1;
// Must stay above kPatchRangeEnd, because Build reads the start offset of chunk number
// kPatchRangeEnd to find where the patch's range stops.
constexpr unsigned int kNumSamples = 96;
// Far above the base's indices 0 to 95, so that Check can tell the patch's own chunks from spliced
// ones.
constexpr unsigned int kPatchFirst = 1000;   // indices of the patch archive's own chunks
constexpr unsigned int kPatchRangeFirst = 40; // the base chunks the patch splices in
// One past the last spliced chunk: the range holds chunks 40 to 79, forty of them.
constexpr unsigned int kPatchRangeEnd = 80;
// The actors' IK template, under the name whose hash the actor's animation
// handler looks up.
constexpr char kszActorIKTemplate[] = "actor_stand";
constexpr unsigned int kuActorIKTemplate = 0x53E0C50Cu;
// Renaming the template without changing the hash stops the build here, instead of leaving a
// template that no lookup by this hash finds.
static_assert(Tolva_GetHashID(kszActorIKTemplate) == kuActorIKTemplate, "the actors' IK template name");

// One "SMPL" chunk: its index, a name, then filler words derived from the
// index (enough of them that the archive spans several zlib blocks).
void WriteSampleChunk(Tolva_Chunk_Stream& out, unsigned int index)
{
    out.WriteChunk_Start(static_cast<int>(kSampleID), kSampleVersion, 0);
    char acName[32];
    std::snprintf(acName, sizeof acName, "sample %u", index);
    out << index << acName;
    // Between 200 and 899 words, varying with the index: chunk 0 has 200, chunk 1 has 237, and
    // chunk 19 has 203, since 703 % 700 is 3.
    unsigned int const uWords = 200 + (index * 37) % 700;
    out << uWords;
    // The sum wraps in unsigned arithmetic, which is well defined, so the same words come out on
    // every run. For index 1 the first two words are 2481 and 2024. ReadSampleChunk repeats this
    // formula and must change with it.
    for (unsigned int k = 0; k < uWords; ++k)
        out << (index * 2654435761u + k * 40503u) % 4096u;
    out.WriteChunk_End();
}

// Needs no stored copy to compare with: the index read first is enough to work out the name, the
// count and each word again. The index is handed out even when the rest fails, so the caller can
// record it.
bool ReadSampleChunk(Tolva_Chunk_Stream& in, unsigned int& index)
{
    char acName[32], acExpected[32];
    unsigned int uWords = 0;
    in >> index;
    in.ReadString(acName, sizeof acName);
    in >> uWords;
    std::snprintf(acExpected, sizeof acExpected, "sample %u", index);
    // The count is tested before the loop uses it, so a damaged count ends the read here instead
    // of driving a long loop.
    if (std::strcmp(acName, acExpected) != 0 || uWords != 200 + (index * 37) % 700)
        return false;
    for (unsigned int k = 0; k < uWords; ++k)
    {
        unsigned int uWord = 0;
        in >> uWord;
        if (uWord != (index * 2654435761u + k * 40503u) % 4096u)
            return false;
    }
    return true;
}

// The pieces of the sample archive's body, in order. Each writes whole chunks.
struct SamplePiece
{
    char const* szName;
    // A piece appends the start offset of its chunks to chunkStarts, from which Build works out
    // the patch's range.
    void (*pfnWrite)(Tolva_Chunk_Stream& out, std::vector<unsigned int>& chunkStarts);
};

void WriteSamples(Tolva_Chunk_Stream& out, std::vector<unsigned int>& chunkStarts)
{
    for (unsigned int i = 0; i < kNumSamples; ++i)
    {
        // Taken before the chunk is written, so it is the offset of the chunk's header. The 8-byte
        // signature is already in the stream, so the first chunk starts at 8.
        chunkStarts.push_back(out.GetPosition());
        WriteSampleChunk(out, i);
    }
}

// Build uses a sample's index as its position in chunkStarts, so a piece that adds starts of its
// own must come after the sample chunks.
SamplePiece const SamplePieces[] = {
    { "sample chunks", &WriteSamples },
};

// Sixteen zero bytes close an archive's body; the patch archive ends the same way.
void WriteEndMarker(Tolva_Chunk_Stream& out)
{
    unsigned char const acEnd[16] = {};
    out.Write(sizeof acEnd, acEnd);
}

Bytes TakeBytes(Tolva_Chunk_Memory_Stream const& stream)
{
    // Copies as far as the write position and not the whole buffer, which may be larger. The copy
    // no longer depends on the stream.
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetPosition());
}

// Answers false and prints one console line whether opening, writing or closing fails.
bool WriteFile(std::string const& path, unsigned char const* data, unsigned int size)
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    bool bOk = pFile && std::fwrite(data, 1, size, pFile) == size;
    // Buffered bytes may reach the disk only at fclose, so its result counts too. The call stands
    // left of the && so that the file is closed even after a failed write.
    if (pFile)
        bOk = (std::fclose(pFile) == 0) && bOk;
    if (!bOk)
        Tolva_CommandConsole::Printf("content builder: cannot write %s", path.c_str());
    return bOk;
}

struct Encoding
{
    char const* szFile;   // below Samples/, lower case as the bundle is searched without regard to case
    TOLVA_COMPRESSION_TYPE eType;
};
// Build and Check both walk this table, so a new row is written and read back without further
// code. The ZLIB_BLOCK row is special: its file is the base of the patch, and Check expects the
// patched chunk list for it.
Encoding const Encodings[] = {
    { "sample.tlx", TOLVA_COMPRESSION_NONE },     { "sample_cmp.tlx", TOLVA_COMPRESSION_HUFFMAN },
    { "sample_zlb.tlx", TOLVA_COMPRESSION_ZLIB }, { "sample_zbb.tlx", TOLVA_COMPRESSION_ZLIB_BLOCK },
    { "sample_zsb.tlx", TOLVA_COMPRESSION_ZSTD },
};

// ---------------------------------------------------------------------------
// Animation and text samples.

constexpr unsigned int kuTagLocomotion = Tolva_GetHashID("locomotion");
constexpr unsigned int kuTagWalk = Tolva_GetHashID("walk");
constexpr unsigned int kuTagIdle = Tolva_GetHashID("idle");
constexpr unsigned int kuTextPage = Tolva_GetHashID("Sample.Menu");
constexpr unsigned int kuTextTitle = Tolva_GetHashID("Title");
constexpr unsigned int kuTextStart = Tolva_GetHashID("Start");
// Serves as the key of the stored compound animation and as the cached answer that leads to it.
constexpr unsigned int kuCompoundSample = Tolva_GetHashID("sample_locomotion");

// A four-bone skeleton: a root, a spine and two arms that mirror each other.
void FillSampleSkin(Tolva_Hierarchy_Skin& skin)
{
    skin.Initialise(0, 4);
    // Each parent stands before its children; -1 marks the root, and both arms hang from bone 1,
    // the spine.
    int const parents[4] = { -1, 0, 1, 1 };
    float const positions[4][3] = { { 0, 0, 0 }, { 0, 1, 0 }, { -0.3f, 0.4f, 0 }, { 0.3f, 0.4f, 0 } };
    for (int i = 0; i < 4; ++i)
    {
        skin.m_piParents[i] = parents[i];
        skin.m_pxRestPose[i] = { { positions[i][0], positions[i][1], positions[i][2] }, { 0, 0, 0, 1 } };
    }
    // Gives each bone its mirror partner: root and spine map to themselves, and arms 2 and 3 swap.
    // The check asks for bone 2 and expects 3.
    skin.m_puMirrorBones = new unsigned int[4]{ 0, 1, 3, 2 };
    skin.m_uSkeletonID = 1;
    // The skeleton ID 1 and these bone IDs are repeated in MakeSampleClip; the skin and its clips
    // must agree on both.
    skin.m_piBoneIDs = new int[4]{ 100, 101, 102, 103 };
    skin.m_fDrawDistance = 200.0f;
    skin.m_axBoneLODs[0] = { 25.0f, 3 };
    skin.m_axBoneLODs[1] = { 50.0f, 1 };
    skin.m_axBoneLODs[2] = { 100.0f, 0 };
    skin.SetCollisionBB(Tolva_Bounding_Box(-0.5f, 0.5f, 0, 1.8f, -0.3f, 0.3f));
    // One marker for each arm. The markers' names are not set here: WriteAnimationSamples passes
    // them separately, in this same order.
    skin.SetMarkers(new Tolva_Hierarchy_Marker[2]{ { { -0.3f, 0.4f, 0.1f }, { 1, 0, 0, 0, 1, 0, 0, 0, 1 }, 2, 0 },
                                                   { { 0.3f, 0.4f, 0.1f }, { 1, 0, 0, 0, 1, 0, 0, 0, 1 }, 3, 0 } },
                    2);
    // One box for each bone, all of the same size, with the bone's index stored beside it.
    Tolva_Hierarchy_BoneBox* boxes = new Tolva_Hierarchy_BoneBox[4];
    for (int i = 0; i < 4; ++i)
        boxes[i] = { Tolva_Bounding_Box(-0.1f, 0.1f, 0, 0.4f, -0.1f, 0.1f), static_cast<unsigned int>(i) };
    skin.SetBoneBoxes(boxes, 4);
}

// A clip of every bone turning a quarter round about y, tagged as given.
std::unique_ptr<Tolva_Hierarchy_Anim> MakeSampleClip(float duration, std::vector<unsigned int> const& tags)
{
    std::unique_ptr<Tolva_Hierarchy_Anim> clip(new Tolva_Hierarchy_Anim());
    unsigned int const bones = 4;
    clip->m_iNumBones = bones;
    clip->m_fDuration = duration;
    clip->m_fMovementSpeed = 1.4f;
    clip->m_uNumTracks = bones;
    clip->m_pxTracks = new Tolva_Hierarchy_Anim_Track[bones];
    // Each bone has two rotation keys and one position key, so four bones give 8 rotation keys,
    // the number the check looks for, and 4 positions.
    clip->m_uNumRotKeys = 2 * bones;
    clip->m_pausRotKeys = new unsigned short[2 * bones][4];
    clip->m_pusRotFrames = new unsigned short[2 * bones];
    clip->m_uNumPosKeys = bones;
    clip->m_pafPositions = new float[bones][3];
    clip->m_uNumPosFrames = bones;
    clip->m_pusPosFrames = new unsigned short[bones];
    // Quaternions with w last: no turn, then a quarter turn about y, whose half angle of 45
    // degrees gives 0.7071 for both y and w.
    float const keys[2][4] = { { 0, 0, 0, 1 }, { 0, 0.70710677f, 0, 0.70710677f } };
    for (unsigned int b = 0; b < bones; ++b)
    {
        // The counts of rotation and position keys, then where each run starts in the shared
        // arrays. Bone 3 takes rotation keys 6 and 7 and position 3.
        clip->m_pxTracks[b] = { 2, 1, 2 * b, b };
        for (unsigned int k = 0; k < 2; ++k)
        {
            // Rotation keys are kept as 16-bit half floats, so what is read back may be slightly
            // rounded.
            for (int c = 0; c < 4; ++c)
                clip->m_pausRotKeys[2 * b + k][c] = Tolva_FloatToHalf(keys[k][c]);
            // The two keys get frames 0 and 65535, the ends of the 16-bit range.
            clip->m_pusRotFrames[2 * b + k] = static_cast<unsigned short>(k * 65535u);
        }
        clip->m_pafPositions[b][0] = clip->m_pafPositions[b][2] = 0;
        // The bones stand 0.4 apart in height: 0, 0.4, 0.8 and 1.2.
        clip->m_pafPositions[b][1] = static_cast<float>(b) * 0.4f;
        clip->m_pusPosFrames[b] = 0;
    }
    clip->m_uNumFlagRanges = 1;
    clip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[1]{ { 1, 0.4f, 0.6f, 1 } };
    clip->m_uNumSounds = 1;
    clip->m_pxSounds = new Tolva_Hierarchy_Anim_Sound[1]{ { 0.5f, 7, 0.5f, 0, 0 } };
    clip->m_uSkeletonID = 1;
    clip->m_puBoneIDs = new unsigned int[bones]{ 100, 101, 102, 103 };
    // Tags are stored in the order given, as hashes; the tag library written by
    // WriteAnimationSamples gives their names.
    for (unsigned int tag : tags)
        clip->m_xMetaTags.PushBack(tag);
    return clip;
}

// The actors' template: its name hashes to the template the actor's
// animation handler sets its solver up from. On the characters' seven bones
// each arm chain runs from the spine to its arm, for a turret's grips. It
// holds no leg chains: the characters' legs are single bones, so a ground
// probe could only raise or lower the root, an offset a saved game does not
// keep, and a loaded checkpoint's poses would then part from the run that
// went on.
void WriteActorIKTemplate(Tolva_Chunk_Stream& out)
{
    Tolva_Animation_IK_Template actor(kszActorIKTemplate);
    struct Chain
    {
        char const* szName;
        int aiBones[2];
    } const axChains[] = {
        {"leftarm", {1, 5}},
        {"rightarm", {1, 6}},
    };
    // Adds the chains in the table's order. The check wants two of them and tests the type of the
    // first.
    for (Chain const& rxChain : axChains)
    {
        auto* chain = new Tolva_Animation_IK_Template_Chain_MarkerPoint;
        chain->m_xBones = { rxChain.aiBones[0], rxChain.aiBones[1] };
        // The chain is identified by the hash of its name, so renaming one in the table also
        // changes what a lookup must ask for.
        chain->m_uChainHash = Tolva_GetHashID(rxChain.szName);
        actor.AddChain(chain);
    }
    Tolva_Chunk_IK_Template::Create(out, actor);
}

void WriteAnimationSamples(Tolva_Chunk_Stream& out)
{
    // The three tags used by the clips and queries below. "walk" names "locomotion" as its parent
    // by hash, while the other two have parent 0.
    Tolva_MetaTag_Library tags;
    tags.AddTag(kuTagLocomotion, Tolva_MetaTag("locomotion", 0, 1));
    tags.AddTag(kuTagWalk, Tolva_MetaTag("walk", kuTagLocomotion, 2));
    tags.AddTag(kuTagIdle, Tolva_MetaTag("idle", 0, 3));
    Tolva_Chunk_MetaTag_Library_Animation::Create(out, tags);

    Tolva_Hierarchy_Skin skin;
    FillSampleSkin(skin);
    char const* const markers[2] = { "hand_l", "hand_r" };
    Tolva_Hierarchy_Sound const sounds[1] = { { 3, 0, { 1, 1, 10, 1 }, 0, 0, 0, 0 } };
    char const* const soundNames[1] = { "footstep" };
    // The records up to the closing one all carry the skin's name, which ties the detail level,
    // markers, boxes and sounds to it; the closing record gives the same name as a hash.
    Tolva_Chunk_Hierarchy_Skin::Create(out, "sample_soldier", skin);
    Tolva_Chunk_Hierarchy_SkinLOD::Create(out, "sample_soldier", "sample_soldier_lod1", 40.0f);
    Tolva_Chunk_Hierarchy_MarkerPoints::Create(out, "sample_soldier", skin, markers);
    Tolva_Chunk_Hierarchy_SectionBBs::Create(out, "sample_soldier", skin);
    Tolva_Chunk_Hierarchy_Sounds::Create(out, "sample_soldier", false, sounds, soundNames, 1);
    Tolva_Chunk_Hierarchy_Skin_End::Create(out, Tolva_GetHashID("sample_soldier"));

    // The clip is a temporary that lives until the end of the statement, long enough for Create to
    // write it out.
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, "sample_walk", *MakeSampleClip(1.0f, { kuTagWalk, kuTagLocomotion }));
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, "sample_idle", *MakeSampleClip(2.0f, { kuTagIdle }));
    // The same sound list as the skin's; the flag is true here because the name belongs to a clip,
    // and false where it belongs to the skin.
    Tolva_Chunk_Hierarchy_Sounds::Create(out, "sample_walk", true, sounds, soundNames, 1);

    // A query answered in advance: asking for "walk" with 1 gives the clip sample_walk. The check
    // must build its key from the same tag and number to find the entry.
    Tolva_MetaTag_QueryCacheKey key;
    key.m_xQuery.AddTerm(kuTagWalk, 1);
    unsigned int const answer[1] = { Tolva_GetHashID("sample_walk") };
    Tolva_Chunk_MetaTaggedResource::CacheEntry const entry = { &key, answer, 1 };
    Tolva_Chunk_MetaTaggedResource::CreateQueryCache(out, Tolva_Chunk_MetaTaggedResource::kuQueryCacheHierarchyAnimID, &entry, 1);

    // A compound animation of both clips, and the cached answer naming it.
    Tolva_CompoundAnimation_RandomAnim compound;
    compound.GetMetaTagList().PushBack(kuTagLocomotion);
    compound.GetClips().GetClips().PushBack(Tolva_GetHashID("sample_idle"));
    compound.GetClips().GetClips().PushBack(Tolva_GetHashID("sample_walk"));
    // This chunk is put together by hand: first the hash the animation is stored under, then the
    // object through the class factory. The check compares the class hash before it casts the
    // object back.
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Animation::kuCompoundAnimationID), Tolva_Chunk_Animation::kiCompoundAnimationVersion, 0);
    out << kuCompoundSample;
    Tolva_ClassFactory_Base::WriteToChunkStream_Internal(out, &compound);
    out.WriteChunk_End();
    Tolva_MetaTag_QueryCacheKey compoundKey;
    // The number beside the tag is 0 here and 1 in the walk query; CheckSubsystemSamples repeats
    // each as it is.
    compoundKey.m_xQuery.AddTerm(kuTagLocomotion, 0);
    Tolva_Chunk_MetaTaggedResource::CacheEntry const compoundEntry = { &compoundKey, &kuCompoundSample, 1 };
    Tolva_Chunk_MetaTaggedResource::CreateQueryCache(out, Tolva_Chunk_MetaTaggedResource::kuQueryCacheCompoundAnimationID, &compoundEntry, 1);

    // Layer graphs: one full-body graph of two states and a sequence of three steps.
    Tolva_Animation_Layer_System::InitialiseArrays(1, 1, 1);
    Tolva_Animation_Layer_Graph graph;
    graph.m_uNameHash = Tolva_GetHashID("FullBody");
    for (char const* state : { "Idle", "Walk" })
    {
        Tolva_Animation_Layer_State layerState;
        layerState.m_uContentHash = Tolva_GetHashID(state);
        graph.m_xStates.PushBack(layerState);
    }
    // The graph is moved into the system's list, so the local one must not be used again.
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(static_cast<Tolva_Animation_Layer_Graph&&>(graph));
    Tolva_Animation_Layer_SequenceGraph sequence;
    sequence.m_uNameHash = Tolva_GetHashID("Vault");
    // The weapon goes away for the vault and comes back at its end.
    {
        Tolva_Animation_Layer_State stow;
        // Marks the content hash as a command's and not as that of an animation step.
        stow.m_uKind = Tolva_Animation_Layer_State::KIND_COMMAND;
        stow.m_uContentHash = Tamber4_SequenceSamples::kuStowWeaponCommand;
        sequence.m_xStates.PushBack(stow);
    }
    for (char const* step : { "Approach", "Hop", "Land" })
    {
        Tolva_Animation_Layer_State layerState;
        layerState.m_uContentHash = Tolva_GetHashID(step);
        sequence.m_xStates.PushBack(layerState);
    }
    // Entry 0 is the stow command, so it has to be pushed before the three steps. The sequence
    // holds four states in all, as the check expects.
    sequence.m_uEntryState = 0;
    Tolva_Animation_Layer_System::s_xSequenceList.PushBack(static_cast<Tolva_Animation_Layer_SequenceGraph&&>(sequence));
    // Create is given no graph: it writes what the system's lists hold. They must be filled before
    // this call, and the Shutdown that drops them must come after it.
    Tolva_Chunk_AnimationLayer::Create(out);
    Tolva_Animation_Layer_System::Shutdown();

    {
        Tolva_Animation_IK_Template arm("sample_arm_ik");
        auto* hand = new Tolva_Animation_IK_Template_Chain_MarkerPoint;
        hand->m_xBones = { 100, 101, 102 };
        hand->SetMarkerPoint("grip");
        hand->m_uChainHash = Tolva_GetHashID("right_arm");
        arm.AddChain(hand);
        Tolva_Chunk_IK_Template::Create(out, arm);
    }
    WriteActorIKTemplate(out);
    Tolva_FacialAnimation_Face face;
    face.m_axChannels.push_back({ Tolva_GetHashID("smile"), 0, 0, 0, 0, true });
    face.m_axChannels.push_back({ Tolva_GetHashID("blink"), 0, 0, 0, 0, false });
    // An index into the channels pushed above, so "blink" has to stay the second one.
    face.m_iBlinkChannel = 1;
    Tolva_Chunk_FacialAnimation_Face::Create(Tolva_GetHashID("sample_face"), face, out);
    Tolva_FacialAnimation_FaceAnimation smile;
    smile.m_fDuration = 1.0f;
    smile.m_uNumChannelCurves = 1;
    // The single curve covers both keys, so the times and the values need two entries each.
    smile.m_axCurves = { { 0u, 2u } };
    smile.m_ausKeyTimes = { 0, 500 };
    smile.m_acKeyValues = { 0, 127 };
    Tolva_Chunk_FacialAnimation_FaceAnimation::Create(Tolva_GetHashID("sample_smile"), smile, out);
    Tamber4_WorldSamples::WriteOcclusionMesh(out);
    Tamber4_WorldSamples::WriteEnvironmentStrips(out);
    Tamber4_WorldSamples::WriteSkinRecord(out);
    Tamber4_WorldSamples::WriteSkyStars(out);
}

void WriteTextSamples(Tolva_Chunk_Stream& out)
{
    // Both languages use the same page and title hashes, so the current language decides which
    // text a lookup finds.
    Tolva_Chunk_HashedLocalisedText::Create(out, kuTextPage, TOLVA_LANGUAGE_ENGLISH, "Sample.Menu",
                                            { { kuTextTitle, L"Tamber4 sample content" }, { kuTextStart, L"Start" } });
    // French lacks the start line: lookups answer the empty string for it.
    Tolva_Chunk_HashedLocalisedText::Create(out, kuTextPage, TOLVA_LANGUAGE_FRENCH, "Sample.Menu",
                                            { { kuTextTitle, L"Contenu d'exemple de Tamber4" } });
}

// One archive of the pieces the writer gives, plain.
Bytes WriteArchive(void (*pfnWrite)(Tolva_Chunk_Stream&))
{
    // The result is signature, chunks and sixteen zero bytes, uncompressed. The signature is
    // exactly 8 bytes: "Tolva" and three spaces.
    Tolva_Chunk_Memory_Stream stream(4096u);
    stream.Write(8, "Tolva   ");
    pfnWrite(stream);
    unsigned char const acEnd[16] = {};
    stream.Write(sizeof acEnd, acEnd);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetPosition());
}

// Stops at the first failure, so the text archive is not written when the animation archive could
// not be.
bool WriteSubsystemSamples(std::string const& folder)
{
    Bytes const animation = WriteArchive(&WriteAnimationSamples);
    if (!WriteFile(folder + "/animation.tlx", animation.data(), static_cast<unsigned int>(animation.size())))
        return false;
    Bytes const text = WriteArchive(&WriteTextSamples);
    unsigned char* pFile = nullptr;
    unsigned int uSize = 0;
    // The compressor allocates the output and hands it over; it is released with std::free below,
    // whether or not the write worked.
    if (!Tolva_Archive_Compressor::Compress(TOLVA_COMPRESSION_ZSTD, text.data(), static_cast<unsigned int>(text.size()), &pFile, &uSize))
        return false;
    bool const bOk = WriteFile(folder + "/text_zsb.tlx", pFile, uSize);
    std::free(pFile);
    return bOk;
}

// Loads the animation and text samples through the engine's handlers and
// checks what they built; answers the number of failures.
int CheckSubsystemSamples()
{
    int failures = 0;
    // Counts a failure and carries on, so one run reports all that is wrong. For that reason the
    // conditions below test each pointer before they look through it.
    auto Expect = [&failures](bool ok, char const* what) {
        if (!ok)
        {
            Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", what);
            ++failures;
        }
    };
    // With no project parser set, the chunks go to the engine's own handlers, whose results are
    // what is checked here.
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
    // The systems must be up before the load, because the handlers store what they read in them.
    Tolva_Resource_System::Initialise();
    Tolva_Animation_System::Initialise();
    Tolva_Animation_Layer_System::Initialise();
    Tolva_HashedLocalisedText::Initialise();
    Tolva_Chunk_OcclusionMesh::RegisterHandlers();
    Expect(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\animation.tlx"), "animation.tlx loads");
    Expect(Tamber4_WorldSamples::HasOcclusionMesh(), "the start-up occlusion mesh");
    // The mesh has just been looked for and nothing below needs it, so the visibility system is
    // emptied again.
    Tolva_Visibility_System::Reset();
    Tolva_Hierarchy_Skin const* skin = Tolva_Animation_System::GetSkin("sample_soldier");
    // These numbers repeat what FillSampleSkin and WriteAnimationSamples write; a change there has
    // to be made here too.
    Expect(skin && skin->m_iNumBones == 4 && skin->m_pxNextLOD && skin->m_iNumMarkers == 2 &&
               skin->m_iNumBoneBoxes == 4 && skin->m_iNumSounds == 1 && skin->GetMirroredBone(2) == 3,
           "the sample skin");
    Tolva_Hierarchy_Anim const* walk = Tolva_Animation_System::GetAnim("sample_walk");
    Expect(walk && walk->m_uNumRotKeys == 8 && walk->m_iNumHierarchySounds == 1 && Tolva_Animation_System::GetAnim("sample_idle"),
           "the sample clips");
    Tolva_MetaTag_QueryCacheKey key;
    key.m_xQuery.AddTerm(kuTagWalk, 1);
    auto const* answer = Tolva_Animation_System::s_xQueryCache.Find(key);
    // The cache was written with the clip's name hash. Reading it back must have turned that into
    // the very clip found by name above.
    Expect(answer && answer->GetCount() == 1 && (*answer)[0] == walk, "the sample query cache");
    Tolva_CompoundAnimation const* stored = Tolva_CompoundAnimation_System::GetCompoundAnimation(kuCompoundSample);
    // The stored object is known just by its base type, so its class hash is compared before the
    // cast. A missing or different animation gives null and fails the test below.
    auto const* compound = stored && stored->MatchClassHash(Tolva_CompoundAnimation_RandomAnim::kuClassHash)
                               ? static_cast<Tolva_CompoundAnimation_RandomAnim const*>(stored)
                               : nullptr;
    Tolva_MetaTag_QueryCacheKey compoundKey;
    compoundKey.m_xQuery.AddTerm(kuTagLocomotion, 0);
    auto const* compoundAnswer = Tolva_CompoundAnimation_System::s_xQueryCache.Find(compoundKey);
    Expect(compound && compound->GetClips().GetClips().GetCount() == 2 && compoundAnswer && compoundAnswer->GetCount() == 1,
           "the sample compound animation");
    // Four states: the stow command, then Approach, Hop and Land.
    Expect(Tolva_Animation_Layer_System::s_xLayerList.GetCount() == 1 && Tolva_Animation_Layer_System::s_xSequenceList.GetCount() == 1 &&
               Tolva_Animation_Layer_System::s_xSequenceList[0].m_xStates.GetCount() == 4 &&
               Tolva_Animation_Layer_System::s_xSequenceList[0].m_xStates[0].m_uContentHash == Tamber4_SequenceSamples::kuStowWeaponCommand,
           "the sample layer graphs");
    Tolva_Animation_IK_Template const* arm = Tolva_Animation_IK_Template_System::FindTemplate(Tolva_GetHashID("sample_arm_ik"));
    Expect(arm && arm->GetNumChains() == 1 && arm->GetChain(0)->m_xBones.size() == 3, "the sample IK template");
    Tolva_Animation_IK_Template const* actor = Tolva_Animation_IK_Template_System::FindTemplate(kuActorIKTemplate);
    // Two chains, the left arm's and the right arm's, and no legs.
    Expect(actor && actor->GetNumChains() == 2 && actor->GetChain(0)->GetType() == 1,
           "the actors' IK template");
    Tolva_FacialAnimation_FaceAnimation const* smile = Tolva_FacialAnimation_System::GetFaceAnimation(Tolva_GetHashID("sample_smile"));
    Expect(Tolva_FacialAnimation_System::GetFace(Tolva_GetHashID("sample_face")) && smile && smile->m_ausKeyTimes.size() == 2,
           "the sample face and face animation");

    struct Language
    {
        unsigned int language;
        wchar_t const* title;
        wchar_t const* start;
    } const languages[] = { { TOLVA_LANGUAGE_ENGLISH, L"Tamber4 sample content", L"Start" },
                            { TOLVA_LANGUAGE_FRENCH, L"Contenu d'exemple de Tamber4", L"" } };
    for (Language const& l : languages)
    {
        // Set before the load, as the archive holds both languages under one page hash.
        Tolva_LocalisedText::g_uCurrentLanguage = l.language;
        Expect(Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\text_zsb.tlx"), "text_zsb.tlx loads");
        Expect(!std::wcscmp(Tolva_HashedLocalisedText::GetString(kuTextPage, kuTextTitle), l.title) &&
                   !std::wcscmp(Tolva_HashedLocalisedText::GetString(kuTextPage, kuTextStart), l.start),
               "the sample text page");
        // Restarting the text system drops this language's strings, so the French pass cannot find
        // the start line that the English pass loaded.
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_HashedLocalisedText::Initialise();
    }
    Tolva_LocalisedText::g_uCurrentLanguage = TOLVA_LANGUAGE_ENGLISH;
    // Taken down in the reverse of their start-up order, with the stores that the load filled in
    // between.
    Tolva_HashedLocalisedText::Shutdown();
    Tolva_Animation_IK_Template_System::Shutdown();
    Tolva_FacialAnimation_System::Shutdown();
    Tolva_CompoundAnimation_System::Shutdown();
    Tolva_Animation_Layer_System::Shutdown();
    Tolva_Animation_System::Shutdown();
    Tolva_Resource_System::Shutdown();
    Tolva_CommandConsole::Printf("content check: animation and text samples %s", failures ? "DO NOT read back" : "read back");
    return failures;
}

// Answers 0 when the whole set was written and 1 at the first failure, leaving the files written
// so far in place. The results of mkdir are not looked at: a folder that already exists is fine,
// and one that could not be made shows up as a failed WriteFile.
int Build(std::string const& root, bool bCrowd)
{
    std::string const folder = root + "/samples";
    ::mkdir(root.c_str(), 0755);
    ::mkdir(folder.c_str(), 0755);

    Tolva_Chunk_Memory_Stream xBody(65536u);
    // Has to come before the pieces, because the offsets they record are counted from the start of
    // the signature.
    xBody.Write(8, "Tolva   ");
    std::vector<unsigned int> auChunkStarts;
    for (SamplePiece const& piece : SamplePieces)
        piece.pfnWrite(xBody, auChunkStarts);
    WriteEndMarker(xBody);
    Bytes const plain = TakeBytes(xBody);

    // The finished file of the zlib block form, kept because the patch needs offsets into its
    // compressed bytes.
    Bytes zbb;
    for (Encoding const& e : Encodings)
    {
        unsigned char* pFile = nullptr;
        unsigned int uSize = 0;
        // All encodings start from the same plain bytes, so after loading they must yield the same
        // chunks.
        if (!Tolva_Archive_Compressor::Compress(e.eType, plain.data(), static_cast<unsigned int>(plain.size()), &pFile, &uSize))
            return 1;
        bool const bOk = WriteFile(folder + "/" + e.szFile, pFile, uSize);
        if (e.eType == TOLVA_COMPRESSION_ZLIB_BLOCK)
            zbb.assign(pFile, pFile + uSize);
        // Freed before the result is tested, so an early return does not leak the buffer. The copy
        // for zbb has been made by then.
        std::free(pFile);
        if (!bOk)
            return 1;
    }

    // The patch: its own chunk, the base's chunks kPatchRangeFirst..kPatchRangeEnd, a closing chunk.
    unsigned int const uStart = auChunkStarts[kPatchRangeFirst];
    // From the start of chunk 40 to the start of chunk 80, in bytes of the plain archive; this
    // takes in chunks 40 to 79 whole.
    unsigned int const uLength = auChunkStarts[kPatchRangeEnd] - uStart;
    unsigned int uCompressedOffset = 0, uBlockOffset = 0;
    // Turns the plain offset into two: where the zlib block holding it starts in the compressed
    // file, and how far into the unpacked block the range begins. With these a loader can start at
    // that block without unpacking those ahead of it.
    if (!Tolva_Archive_Compressor::FindZlibBlock(zbb.data(), static_cast<unsigned int>(zbb.size()), uStart, &uCompressedOffset, &uBlockOffset))
        return 1;
    Tolva_Chunk_Memory_Stream xPatch(4096u);
    xPatch.Write(8, "Tolva   ");
    WriteSampleChunk(xPatch, kPatchFirst);
    xPatch.WriteChunk_Start(static_cast<int>(Tolva_ChunkLoading_System::kuPatchChunkID), 2, 0);
    // The order and widths of these fields are the record's format: the start is 64 bits wide and
    // the others are 32.
    xPatch << 0u << uLength << static_cast<unsigned long long>(uStart) << uCompressedOffset << uBlockOffset;
    xPatch.WriteChunk_End();
    // A chunk behind the range shows that loading returns to the patch archive once the base's
    // chunks have been read.
    WriteSampleChunk(xPatch, kPatchFirst + 1);
    WriteEndMarker(xPatch);
    Bytes const patch = TakeBytes(xPatch);
    if (!WriteFile(folder + "/sample_zbb.tlx.tlxpatch", patch.data(), static_cast<unsigned int>(patch.size())))
        return 1;
    // The tests run from left to right and stop at the first writer that fails. bCrowd matters to
    // the level samples alone.
    if (!WriteSubsystemSamples(folder) || !Tamber4_WorldSamples::Write(root) || !Tamber4_SoundSamples::WriteMovieFiles(root) || !Tamber4_LogoMovieSamples::Write(root) ||
        !Tamber4_RendererSamples::Write(root) || !Tamber4_LevelSamples::Write(root, bCrowd) || !Tamber4_GameSamples::Write(root) ||
        !Tamber4_SPMenusSamples::CopyMissionFile(root) || !Tamber4_DLCSamples::Write(root, &Tamber4_WorldSamples::WriteArchive))
        return 1;

    Tolva_CommandConsole::Printf("content builder: wrote %zu sample archives (%zu bytes plain) and a patch to %s",
                                 sizeof Encodings / sizeof Encodings[0], plain.size(), folder.c_str());
    return 0;
}

// ---------------------------------------------------------------------------
namespace
{
// The indices met during one load, in order, and below it whether a chunk was wrong.
// CountSampleChunk fills both, and Check resets them before each archive.
std::vector<unsigned int> g_auLoaded;
bool g_bDamaged = false;
} // namespace

// Takes the place of the project's chunk parser during Check. False means that the chunk is not
// one of the samples or that its header could not be read.
bool CountSampleChunk(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_File_Stream& rxStream)
{
    // The ID is compared first, so the header of a foreign chunk is not taken from the stream.
    if (pxHeader->m_uID != kSampleID || !rxStream.ReadChunk_GetNextHeader(*pxHeader, 16))
        return false;
    unsigned int uIndex = 0;
    // A wrong chunk is noted and not refused: the load goes on, and the printed chunk count still
    // includes it. With a wrong version the body is left unread and the index recorded is 0.
    if (pxHeader->m_iVersion != kSampleVersion || !ReadSampleChunk(rxStream, uIndex))
        g_bDamaged = true;
    g_auLoaded.push_back(uIndex);
    return true;
}

int Check(std::string const& root)
{
    // The root stands in for the program's resource folder, so names such as Samples\sample.tlx
    // are found below it. This must be set before any file is loaded.
    NS::Bundle::SetMainBundleResourcePath(root.c_str());
    Tolva_FileAccess::Initialise();
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(&CountSampleChunk);

    int iFailures = 0;
    for (Encoding const& e : Encodings)
    {
        std::vector<unsigned int> auExpected;
        // The patch beside this archive replaces its body, so 42 chunks are expected: 1000, then
        // 40 to 79, then 1001. The other encodings give 0 to 95.
        if (e.eType == TOLVA_COMPRESSION_ZLIB_BLOCK)
        {
            auExpected.push_back(kPatchFirst);
            for (unsigned int i = kPatchRangeFirst; i < kPatchRangeEnd; ++i)
                auExpected.push_back(i);
            auExpected.push_back(kPatchFirst + 1);
        }
        else
            for (unsigned int i = 0; i < kNumSamples; ++i)
                auExpected.push_back(i);

        g_auLoaded.clear();
        g_bDamaged = false;
        std::string const name = std::string("Samples\\") + e.szFile;
        bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(name.c_str());
        // Comparing the lists covers order, gaps and repeats as well as the count.
        bool const bOk = bLoaded && !g_bDamaged && g_auLoaded == auExpected;
        Tolva_CommandConsole::Printf("content check: %s %s (%zu chunks)", name.c_str(), bOk ? "reads back" : "DOES NOT read back", g_auLoaded.size());
        iFailures += bOk ? 0 : 1;
    }
    // From here on the archives hold other kinds of chunks, which the sample parser would turn
    // away.
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
    iFailures += CheckSubsystemSamples();
    // Each check runs even when one before it failed, and the failures are added up.
    iFailures += Tamber4_WorldSamples::Check();
    iFailures += Tamber4_SoundSamples::CheckMovieFiles(root);
    iFailures += Tamber4_LogoMovieSamples::Check(root);
    iFailures += Tamber4_RendererSamples::Check(root);
    iFailures += Tamber4_LevelSamples::Check();
    iFailures += Tamber4_GameSamples::Check();
    iFailures += Tamber4_CameraSamples::Check();
    iFailures += Tamber4_CorpseItemSamples::Check();
    iFailures += Tamber4_ItemModelSamples::Check();
    // Comes last, since the checks above still load files through the file layer.
    Tolva_FileAccess::Shutdown();
    return iFailures ? 1 : 0;
}
} // namespace Tamber4_ContentBuilder

// Exit status 0 means success, 1 a failed build or check, and 2 a command line that fits none of
// the forms.
int main(int argc, char** argv)
{
    if (argc == 2)
        return Tamber4_ContentBuilder::Build(argv[1], false);
    // The benchmarks' build adds the crowd level of the characters' frame bench.
    if (argc == 3 && !std::strcmp(argv[2], "--crowd"))
        return Tamber4_ContentBuilder::Build(argv[1], true);
    // Here the option comes first and the directory second, the other way round from --crowd.
    if (argc == 3 && !std::strcmp(argv[1], "--check"))
        return Tamber4_ContentBuilder::Check(argv[2]);
    std::fprintf(stderr, "usage: tamber4_content_builder DIR [--crowd] | --check DIR\n");
    return 2;
}
