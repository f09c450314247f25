// Seeds of the body_part_records, face_records and pose_template_blueprint harnesses (part of
// tolva_fuzz_seeds): body-part records written with the readers' own writers
// (with the archive-name list form in the same bytes), faces and face
// animations written with theirs, and the refused shapes: counts past the
// bytes, indices past their arrays, records cut short.
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestPoseTemplates.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestSequenceManager.h"
#include "Tests/Tolva/Independent/FacialAnimation/Tolva_TestFaces.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_BodyPart_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Receives the finished bytes for several harnesses. AnimationRecords runs the layer graph,
// sequence, compound animation and save data groups, then builds the body-part, face and
// pose-template seeds itself. Each group first makes a good record with the real writers or a test
// helper, and most then spoil a copy of it by patching a count or index, or by cutting the end.
// The patch offsets are counted by hand from the exact objects built here, so a change to a name,
// a list length or a test rig can move them.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Animation_Local
{
namespace
{
// The stream's position is the number of bytes written, while 64 is only its starting size, so the
// copy stops at the position. The bytes are copied out because the stream ends with this function.
Bytes BodyPartRecord(std::vector<Tolva_Hierarchy_BodyType> const& raxTypes)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // Cast so that the count takes four bytes, which puts the first type's skin count at offset 4.
    xOut << static_cast<int>(raxTypes.size());
    for (Tolva_Hierarchy_BodyType const& rxType : raxTypes)
        rxType.FillInChunkBuffer(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The face_records form: the face record's size, the face, the animation.
Bytes FacePair(Tolva_FacialAnimation_Face const& rxFace, Tolva_FacialAnimation_FaceAnimation const& rxAnimation)
{
    // Two streams, because the face's size has to be known before its bytes can be put behind the
    // size word.
    Tolva_Chunk_Memory_Stream xFace(64u), xAnimation(64u);
    rxFace.WriteToChunkStream(xFace);
    rxAnimation.WriteToChunkStream(xAnimation);
    Bytes axOut(4);
    // Lowest byte first. A face record of 198 bytes gives C6 00 00 00, and the animation then
    // starts at 4 + 198 = 202.
    for (int b = 0; b < 4; ++b)
        axOut[b] = static_cast<unsigned char>(xFace.GetPosition() >> (8 * b));
    axOut.insert(axOut.end(), xFace.GetBuffer(), xFace.GetBuffer() + xFace.GetPosition());
    axOut.insert(axOut.end(), xAnimation.GetBuffer(), xAnimation.GetBuffer() + xAnimation.GetPosition());
    return axOut;
}

// Works on its own copy, so one good record can serve many patches. It overwrites four bytes,
// lowest first: 1000 is 0x3E8 and becomes E8 03 00 00. The offset isn't checked, so uOffset + 4
// must not pass the end.
Bytes Patched(Bytes axBytes, size_t uOffset, unsigned int uValue)
{
    for (int b = 0; b < 4; ++b)
        axBytes[uOffset + b] = static_cast<unsigned char>(uValue >> (8 * b));
    return axBytes;
}
// Layer graph records: the first byte picks the record (0 layer graph, 1
// sequence graph).
void LayerGraphRecords()
{
    auto Tagged = [](unsigned char ucKind, std::vector<uint8_t> const& axRecord) {
        Bytes axOut(1, ucKind);
        axOut.insert(axOut.end(), axRecord.begin(), axRecord.end());
        return axOut;
    };
    Tolva_Animation_Layer_Graph xGraph;
    xGraph.m_uNameHash = 0xF00Du;
    xGraph.m_xName = "FullBody";
    // Must come before the edits below, which reach into states and links by index.
    Tolva_TestLayerGraphs::MakeRandomGraph(xGraph, 12, 30, 7u);
    xGraph.m_xStates[3].m_uStateFlags = Tolva_Animation_Layer_State::FLAG_SELECTOR;
    xGraph.m_xStates[5].m_uKind = Tolva_Animation_Layer_State::KIND_SEQUENCE;
    xGraph.m_xSecondaries.PushBack({0u, 1u});
    xGraph.m_xSharedData.PushBack({3u});
    xGraph.m_xLookupTable.m_xKeys.PushBack({0x10u, 0, 2});
    xGraph.m_xLookupTable.m_xKeys.PushBack({0x11u, 0, 3});
    // The table has to be created before its cells are set. It has 12 cells and the loop gives
    // each its own index, 0 to 11, so a value read from the wrong cell shows.
    xGraph.m_xLookupTable.m_xStorage.CreateTable(12, false);
    for (unsigned int u = 0; u < 12; ++u)
        xGraph.m_xLookupTable.m_xStorage.SetTableState(u, static_cast<uint16_t>(u));
    xGraph.m_xLookupTable.m_xIndices.PushBack({0x10u, 0u, 0});
    unsigned int const auHashes[] = {0xB1u, 0xB2u};
    // The second argument must match the length of auHashes.
    xGraph.CreateBPPropertyHashTable(auHashes, 2);
    xGraph.m_bTriggerable = true;
    // Taken once the graph is complete; the patched and cut seeds below start from these bytes.
    Bytes const axGraph = Tagged(0, Tolva_TestLayerGraphs::GraphBytes(xGraph));
    Put("layer_graph_records", "seed_layer_graph", axGraph);
    Tolva_Animation_Layer_SequenceGraph xSequence;
    Tolva_TestLayerGraphs::MakeRandomGraph(xSequence, 5, 8, 3u);
    xSequence.m_xExitConditions.PushBack(Tolva_Animation_Layer_ExitCondition());
    // Indexing is valid only because the condition was pushed just before; the command data below
    // follows the same order.
    xSequence.m_xExitConditions[0].AddCriterion(0x20u, 1, false);
    xSequence.m_xExitConditions[0].AddCriterion(Tolva_Animation_Layer_ExitCondition::kuAnimationFlagHash, 2, true);
    xSequence.m_xCommandData.PushBack(Tolva_Animation_Layer_CommandData());
    xSequence.m_xCommandData[0].m_xBytes.PushBack(9);
    xSequence.m_uEntryState = 0;
    Bytes const axSequence = Tagged(1, Tolva_TestLayerGraphs::GraphBytes(xSequence));
    Put("layer_graph_records", "seed_sequence_graph", axSequence);
    // Offsets after the tag: 0 graph version, 4 base version, 8 name hash,
    // 12 the name, then the skipped word and the state count.
    Put("layer_graph_records", "seed_newer_graph", Patched(axGraph, 1, 3u));
    // The name FullBody takes bytes 12 to 23, the skipped word 24 to 27 and the state count 28 to
    // 31; the tag byte moves the count to 29. Another name length can shift this.
    Put("layer_graph_records", "seed_states_past_bytes", Patched(axGraph, 1 + 24 + 4, 0x20000000u));
    Put("layer_graph_records", "seed_cut_short", Bytes(axGraph.begin(), axGraph.end() - 5));
    Put("layer_graph_records", "seed_sequence_cut_short", Bytes(axSequence.begin(), axSequence.end() - 3));
    // A copy, so xGraph stays good for the next variant. The target is changed before writing,
    // which keeps the record's lengths right and leaves only the link's meaning wrong.
    Tolva_Animation_Layer_Graph xBadLink(xGraph);
    xBadLink.m_xLinks[4].m_iTarget = 40;
    Put("layer_graph_records", "seed_link_past_states", Tagged(0, Tolva_TestLayerGraphs::GraphBytes(xBadLink)));
    Tolva_Animation_Layer_Graph xNegative(xGraph);
    // Changes the links after the graph was built, so the record is well formed and only its costs
    // are unusual.
    for (Tolva_Animation_Layer_Link& rxLink : xNegative.m_xLinks)
        rxLink.m_fCost = -1.0f;
    Put("layer_graph_records", "seed_negative_costs", Tagged(0, Tolva_TestLayerGraphs::GraphBytes(xNegative)));

    // Sequence data: the type byte and the kind's form.
    Tolva_AnimLayer_SequenceData_PosAndDir xPosAndDir;
    xPosAndDir.m_xPosition = Tolva_Vector_3(1.0f, 0.5f, -2.0f);
    Tolva_Chunk_Memory_Stream xData(32u);
    // Goes through the system's writer, which puts the type byte in front; the hand-made seeds
    // below start with that same byte.
    Tolva_Animation_Layer_System::WriteSequenceDataToStream(xPosAndDir, xData);
    Bytes const axPosAndDir(xData.GetBuffer(), xData.GetBuffer() + xData.GetPosition());
    Put("layer_sequence_data", "seed_pos_and_dir", axPosAndDir);
    Put("layer_sequence_data", "seed_base", Bytes{1, 0});
    Put("layer_sequence_data", "seed_unknown_type", Bytes{7, 0, 0});
    Put("layer_sequence_data", "seed_cut_short", Bytes(axPosAndDir.begin(), axPosAndDir.end() - 2));
}

// Takes the base class, so one helper serves the different kinds, and writes through the class
// factory, not through the animation directly.
Bytes CompoundRecord(Tolva_CompoundAnimation const& rxAnimation)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    Tolva_ClassFactory_Base::WriteToChunkStream_Internal(xOut, &rxAnimation);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

void CompoundAnimationRecords()
{
    Tolva_CompoundAnimation_BlendList xList;
    xList.GetMetaTagList().PushBack(0x7Au);
    xList.AddEntry(0.0f, 0xC1u);
    xList.AddEntry(1.0f, 0xC2u);
    Bytes const axList = CompoundRecord(xList);
    Put("compound_animation_records", "seed_blend_list", axList);
    Put("compound_animation_records", "seed_blend_list_cut_short", Bytes(axList.begin(), axList.end() - 3));
    Tolva_CompoundAnimation_BlendPair xPair;
    xPair.Set(0xD1u, 0xD2u, 0xD3u);
    Put("compound_animation_records", "seed_blend_pair", CompoundRecord(xPair));
    Tolva_CompoundAnimation_BlendTemplate xTemplate;
    auto* pxRegion = new Tolva_CompoundAnimation_BlendTemplate_Region(0.0f, 3.0f);
    // The region is given its swept animation before it is handed to the template.
    pxRegion->m_xSweptAnims.PushBack(Tolva_CompoundAnimation_BlendTemplate_SweptAnim{1.5f, 0xB1u});
    xTemplate.AddRegion(pxRegion);
    Put("compound_animation_records", "seed_blend_template", CompoundRecord(xTemplate));
    Tolva_CompoundAnimation_FlinchTemplate xFlinch;
    auto* pxSwept = new Tolva_CompoundAnimation_FlinchTemplate_SweptAnim(5.5f, 0.5f);
    pxSwept->m_xClips.GetClips().PushBack(0xF1u);
    xFlinch.AddSweptAnim(pxSwept);
    Bytes axFlinch = CompoundRecord(xFlinch);
    Put("compound_animation_records", "seed_flinch_template", axFlinch);
    Tolva_CompoundAnimation_HierarchyAnim const xHierarchy(0xE1u, 0.5f);
    Put("compound_animation_records", "seed_hierarchy_anim", CompoundRecord(xHierarchy));
    Tolva_CompoundAnimation_RandomAnim xRandom;
    xRandom.GetClips().GetClips().PushBack(0xA1u);
    xRandom.GetClips().GetClips().PushBack(0xA2u);
    Bytes axRandom = CompoundRecord(xRandom);
    Put("compound_animation_records", "seed_random_anim", axRandom);
    // The clip count of the random animation's vector, far past the bytes.
    Bytes axCount(axRandom);
    // The record ends with the clip count and two four-byte clips, 4 + 8 = 12 bytes, so the count
    // starts 12 bytes from the end and its highest byte is 9 from the end. The count 2 turns into
    // 0x400000FF. This holds only while exactly two clips are pushed above.
    axCount[axCount.size() - 12] = 0xFF;
    axCount[axCount.size() - 9] = 0x40;
    Put("compound_animation_records", "seed_count_past_bytes", axCount);
    Put("compound_animation_records", "seed_class_zero", Bytes{2, 0, 0, 0, 0, 0, 0, 0});
}

// The first byte picks the form: 0 for the chunk record, 1 for the packed one. Both are written
// from the same data, so the two readers can be compared on equal values.
void LayerSaveDataRecords()
{
    Tolva_Animation_Layer_SaveData xData;
    xData.m_uLayerState = 3;
    xData.m_uSequenceState = 7;
    xData.m_aucSequenceData = {1, 2, 3, 4};
    xData.m_aucManagerData = {5};
    xData.m_uFlags = 5;
    xData.m_iGeneratorA = 11;
    xData.m_iLoopCount = 2;
    xData.m_uGraphHash = 0x99u;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xData.WriteToChunkStream(xOut);
    Bytes axChunk{0};
    axChunk.insert(axChunk.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Put("layer_save_data", "seed_chunk_v5", axChunk);
    // Keeps the first 18 bytes, tag included, and so drops the fields that come later in the
    // record. The 4 and the 1 at the end of the sum are the lengths of the sequence and manager
    // data set above, each behind a two-byte length; change those lists and this sum must change
    // too.
    Bytes axV1(axChunk.begin(), axChunk.begin() + 1 + 4 + 4 + 2 + 4 + 2 + 1);
    // Byte 0 is the tag, so this is the low byte of the version word.
    axV1[1] = 1;
    Put("layer_save_data", "seed_chunk_v1", axV1);
    Put("layer_save_data", "seed_chunk_cut_short", Bytes(axChunk.begin(), axChunk.end() - 6));
    Tolva_BitPacker xPacker(256);
    xData.Pack(xPacker);
    // Filled in by GetResult, so it can be used only after that call.
    unsigned int uBytes = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uBytes);
    Bytes axPacked{1};
    axPacked.insert(axPacked.end(), pucPacked, pucPacked + uBytes);
    Put("layer_save_data", "seed_packed", axPacked);
    // The tag and the first five packed bytes; the packed form must be at least that long.
    Put("layer_save_data", "seed_packed_cut_short", Bytes(axPacked.begin(), axPacked.begin() + 6));
    Put("layer_save_data", "seed_packed_none", Bytes{1, 0});
}
} // namespace
} // namespace Tolva_FuzzSeeds_Animation_Local

namespace
{
// The command seeds are built field by field with Block, because older versions are wanted beside
// the current ones. The state seeds come from real managers, packed after different amounts of
// use.
void LayerSequenceRecords()
{
    using Tolva_TestSequenceManager::AttachmentBlock;
    using Tolva_TestSequenceManager::Block;
    Put("layer_sequence_commands", "seed_exit", Block().U32(0).U32(0xE417u).Str("Left").Bytes());
    // The first word is the version. Version 0 has two more words, 12 bytes in all, while the two
    // loop seeds below have a third and reach 16.
    Put("layer_sequence_commands", "seed_loop_v0", Block().U32(0).I32(3).U32(0).Bytes());
    Put("layer_sequence_commands", "seed_loop_v1", Block().U32(1).I32(0).U32(0x9090u).I32(5).Bytes());
    Put("layer_sequence_commands", "seed_loop_v2", Block().U32(2).I32(3).U32(0).I32(5).Bytes());
    Put("layer_sequence_commands", "seed_interpolate_v1", Block().U32(1).U8(1).U8(2).U8(0).U8(2).U8(1).F32(0.5f).Bytes());
    Put("layer_sequence_commands", "seed_attachment_v1", AttachmentBlock(0.5f, 0x77u, 1, 1, 2, 3).Bytes());
    Put("layer_sequence_commands", "seed_attachment_v0", Block().U32(0).F32(0.5f).U32(0x77u).U32(1).U32(2).Bytes());
    // The bit pattern of a quiet NaN, put in as an integer so that exactly these bits reach the
    // record.
    Put("layer_sequence_commands", "seed_wait_nan", Block().U32(0).U32(0x7FC00000u).Bytes());
    // Ends after 9 bytes, one byte into the third field of the loop form.
    Put("layer_sequence_commands", "seed_cut_short", Block().U32(1).I32(3).U8(1).Bytes());

    // GetResult sets the size and returns the bytes, which are copied while the packer is still in
    // scope.
    auto Packed = [](Tolva_Animation_Layer_SequenceManager const& rxManager) {
        Tolva_BitPacker xPacker(1024);
        rxManager.Pack(xPacker);
        unsigned int uBytes = 0;
        unsigned char const* pu = xPacker.GetResult(uBytes);
        return Bytes(pu, pu + uBytes);
    };
    Tolva_Animation_Layer_SequenceManager xEmpty;
    // A manager is started before it is given state or packed. This one gets nothing further,
    // which makes it the smallest case.
    Tolva_Animation_Layer_SequenceManager::Start(&xEmpty);
    Bytes const axEmpty = Packed(xEmpty);
    Put("layer_sequence_state", "seed_empty", axEmpty);
    Tolva_Animation_Layer_SequenceManager xFull;
    Tolva_Animation_Layer_SequenceManager::Start(&xFull);
    xFull.SetProjectFlags({0x80000002u});
    xFull.SetLoopCount(3);
    xFull.SetStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_PROPERTIES_LOCKED, true);
    // Stores eight operations that differ in each varied field. For u = 1 the time is 0.5, the
    // marker 0x40 and the operation 1 + 1 = 2; for u = 8 they are 4.0, 0 and 1 + 2 = 3. The
    // operation stays within 1 to 3.
    for (unsigned int u = 1; u <= 8; ++u)
    {
        Tolva_Animation_Layer_CmdData_Attachment xOperation;
        xOperation.m_fTime = 0.5f * static_cast<float>(u);
        xOperation.m_uBlueprintTypeHash = 0x77u;
        xOperation.m_uBlueprintHash = u;
        xOperation.m_uMarkerHash = u & 1 ? 0x40u : 0u;
        xOperation.m_iOperation = 1 + static_cast<int>(u % 3);
        xFull.StoreAttachOperation(xOperation);
    }
    Bytes const axFull = Packed(xFull);
    Put("layer_sequence_state", "seed_loop_and_operations", axFull);
    Bytes axVersion = axFull;
    // The packed form opens with its version, so a change to the first byte is enough.
    axVersion[0] = 2;
    Put("layer_sequence_state", "seed_later_version", axVersion);
    Put("layer_sequence_state", "seed_cut_short", Bytes(axFull.begin(), axFull.end() - 3));
    // Declared before the manager that keeps a pointer to it, so it is destroyed after it.
    Tolva_TestSequenceManager::AnimatedHandler xHandler;
    Tolva_Animation_Layer_SequenceManager xMoving;
    xMoving.SetOwnerHandler(&xHandler);
    Tolva_Animation_Layer_SequenceManager::Start(&xMoving);
    // The same fields as seed_interpolate_v1. It is a named object because the command below
    // carries its address.
    Tolva_Animation_Layer_CommandData const xInterpolate = Block().U32(1).U8(1).U8(2).U8(0).U8(2).U8(1).F32(0.5f).Data();
    xMoving.OnCommand(Tolva_AL_Deferred_Sequence_Command{&xInterpolate, &xMoving, Tolva_Animation_Layer_SequenceManager::COMMAND_INTERPOLATE, 999});
    // The interpolators must exist before the getters below are used; their pointers are followed
    // without a null test.
    xMoving.CreateInterpolators();
    xMoving.GetPositionInterpolation()->SetTarget(Tolva_Vector_3(3.0f, 0.0f, 1.0f));
    xMoving.GetPositionInterpolation()->SetDuration(1.5f);
    // Comes after the target and duration, so the blend starts with both known.
    xMoving.GetPositionInterpolation()->Start(Tolva_Vector_3(1.0f, 0.0f, 1.0f), 0.25f);
    // A unit quaternion, since 0.8 squared plus 0.6 squared is 1.
    xMoving.GetOrientationInterpolation()->SetTarget(Tolva_Quat(0.0f, 0.8f, 0.0f, 0.6f));
    Put("layer_sequence_state", "seed_interpolations", Packed(xMoving));
}
} // namespace

void AnimationRecords()
{
    using namespace Tolva_FuzzSeeds_Animation_Local;
    LayerGraphRecords();
    LayerSequenceRecords();
    CompoundAnimationRecords();
    LayerSaveDataRecords();
    Tolva_Hierarchy_BodyPart xHead;
    xHead.m_iID = 4;
    xHead.m_auSections = {0x11u, 0x12u};
    // One death type with two clips and one with none, so the empty list is covered too.
    xHead.m_axDeathTypes = {{1, {0xA1u, 0xA2u}}, {2, {}}};
    Tolva_Hierarchy_BodyType xType;
    xType.m_auSkins = {0x5011u};
    // The same part twice, and below the same type twice, so a reader that loses its place in the
    // first fails on the second.
    xType.m_axBodyParts = {xHead, xHead};
    Bytes const axGood = BodyPartRecord({xType, xType});
    Put("body_part_records", "seed_two_types", axGood);
    Put("body_part_records", "seed_empty", BodyPartRecord({}));
    // Offsets: 0 type count, 4 skin count, 8 part count, 16 part id, 20
    // section count, 24 death type count, 36 first death kind, 40 its clips.
    Put("body_part_records", "seed_types_past_bytes", Patched(axGood, 0, 0x40000000u));
    Put("body_part_records", "seed_sections_past_bytes", Patched(axGood, 20, 1000u));
    // Read as a signed number this is -3.
    Put("body_part_records", "seed_negative_death_types", Patched(axGood, 24, 0xFFFFFFFDu));
    Put("body_part_records", "seed_clips_past_bytes", Patched(axGood, 40, 0x20000000u));
    Put("body_part_records", "seed_cut_short", Bytes(axGood.begin(), axGood.end() - 3));
    // Read as an archive list: two names after the count.
    Tolva_Chunk_Memory_Stream xNames(32u);
    // The leading count is 2, as in axGood, so the count alone can't tell the two forms apart.
    xNames << 2u << "deaths_a.tlx" << "deaths_b.tlx";
    Put("body_part_records", "seed_archive_names", Bytes(xNames.GetBuffer(), xNames.GetBuffer() + xNames.GetPosition()));

    // Faces: the test rig's face with a blink channel and an animation of
    // two channel curves and the seven eye curves.
    Tolva_FacialAnimation_Face xFace = Tolva_TestFaces::MakeFace();
    xFace.m_iBlinkChannel = 1;
    // Nine values, one for each curve: the two channel curves and seven extra curves counted below
    // must add up to this length.
    Tolva_FacialAnimation_FaceAnimation xAnimation = Tolva_TestFaces::MakeAnimation({100, -60, 40, 20, 10, 127, 64, -30, 127}, 0.75f);
    xAnimation.m_uNumChannelCurves = 2;
    xAnimation.m_uNumExtraCurves = 7;
    xAnimation.m_ausKeyTimes[3] = 400;
    Bytes const axPair = FacePair(xFace, xAnimation);
    Put("face_records", "seed_face_and_animation", axPair);
    Put("face_records", "seed_no_eyes", FacePair(Tolva_TestFaces::MakeFace(false), Tolva_TestFaces::MakeAnimation({127, 127, 127, 127})));
    // Offsets past the leading word: 4 channels, 16 first negative entry,
    // 74 entry 0's bone, 194 blink channel; the animation follows at 202.
    Put("face_records", "seed_channels_past_bytes", Patched(axPair, 4 + 4, 0x10000000u));
    Put("face_records", "seed_entries_past_list", Patched(axPair, 4 + 16, 0x00000009u));
    Put("face_records", "seed_entry_bone_past_bones", Patched(axPair, 4 + 74, 7u));
    Put("face_records", "seed_blink_past_channels", Patched(axPair, 4 + 194, 5u));
    // Counted from the start of the whole pair, so no 4 is added: 202 is where the animation
    // starts. It depends on the size of the test rig's face.
    Put("face_records", "seed_curve_past_keys", Patched(axPair, 202 + 20, 40u));
    Put("face_records", "seed_keys_past_bytes", Patched(axPair, 202 + 16, 0x01000000u));
    Put("face_records", "seed_cut_short", Bytes(axPair.begin(), axPair.end() - 5));

    // Pose-template blueprints, limited and not.
    for (bool bLimited : {false, true})
    {
        Tolva_Blueprint* pxBlueprint = Tolva_TestPoseTemplates::MakeBlueprint(0xA1u, bLimited);
        Tolva_Chunk_Memory_Stream xOut(64u);
        pxBlueprint->WriteToChunkStream(xOut);
        // The blueprint is this loop's to free, and can go now because its bytes are already in
        // the stream.
        delete pxBlueprint;
        Put("pose_template_blueprint", bLimited ? "seed_limited" : "seed_shared", Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition()));
    }
}

} // namespace Tolva_FuzzSeeds
