// tolva_fuzz_seeds DIR: writes the seed corpus of every harness below DIR
// (DIR/<harness>/seed_*), small records and archives made with the engine's
// own writers, plus the hand-made regression inputs (regress_*) of faults
// the fuzzers found. Run it again after a writer changes and check in what
// changed (scripts/fuzz.sh --seeds).
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_Blackboards.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FileInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Font.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_WorldFx.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Remote.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
std::string g_szRoot;
int g_iFailures = 0;

void Put(char const* szHarness, char const* szName, Bytes const& axBytes)
{
    std::string const szFolder = g_szRoot + "/" + szHarness;
    ::mkdir(g_szRoot.c_str(), 0755);
    ::mkdir(szFolder.c_str(), 0755);
    std::string const szPath = szFolder + "/" + szName;
    FILE* pxFile = std::fopen(szPath.c_str(), "wb");
    bool bOk = pxFile && (axBytes.empty() || std::fwrite(axBytes.data(), 1, axBytes.size(), pxFile) == axBytes.size());
    if (pxFile)
        bOk = std::fclose(pxFile) == 0 && bOk;
    if (!bOk)
    {
        std::fprintf(stderr, "fuzz seeds: cannot write %s\n", szPath.c_str());
        ++g_iFailures;
    }
}

Bytes Take(Tolva_Chunk_Memory_Stream const& xStream)
{
    return Bytes(xStream.GetBuffer(), xStream.GetBuffer() + xStream.GetPosition());
}
Bytes Text(char const* szText) { return Bytes(szText, szText + std::strlen(szText)); }
Bytes Prefixed(unsigned char ucFirst, Bytes const& axRest)
{
    Bytes axOut(1, ucFirst);
    axOut.insert(axOut.end(), axRest.begin(), axRest.end());
    return axOut;
}
using tolva_test::Words;
Bytes Cat(std::initializer_list<Bytes> axParts)
{
    Bytes axOut;
    for (Bytes const& x : axParts)
        axOut.insert(axOut.end(), x.begin(), x.end());
    return axOut;
}
unsigned int FloatBits(float f)
{
    unsigned int u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

// ---------------------------------------------------------------------------
// Content the records are made of.

void BuildBlueprints()
{
    Tolva_Blueprint_System::Reset();
    unsigned int const auTypes[] = { Tolva_GetHashID("Items"), Tolva_GetHashID("Levels") };
    for (unsigned int uType : auTypes)
    {
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(uType);
        pxType->GetBlueprints().AllocateBuckets(4);
        for (unsigned int u = 1; u <= 3; ++u)
        {
            Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
            pxBlueprint->SetHashIDs(u, u == 1 ? 0 : 1);
            Tolva_Value xValue;
            xValue.SetValue(static_cast<float>(u) + 0.5f);
            pxBlueprint->AddParameter(Tolva_GetHashID("Weight"), xValue);
            Tolva_Value xCount;
            xCount.SetValue(static_cast<int>(u * 3));
            pxBlueprint->AddParameter(Tolva_GetHashID("Count"), xCount);
            pxType->GetBlueprints().Insert(u, pxBlueprint);
        }
        Tolva_GraphStoreNode_Graph<Tolva_Vector_2>* pxGraph = new Tolva_GraphStoreNode_Graph<Tolva_Vector_2>();
        pxGraph->GetGraph().Initialise(4, Tolva_Vector_2(0, 0), Tolva_Vector_2(2, 4), 0.0f, 1.0f);
        pxType->GetGraphStore().AddNode(0x77u, pxGraph);
        Tolva_GraphStoreNode_Graph<float>* pxFloat = new Tolva_GraphStoreNode_Graph<float>();
        pxFloat->GetGraph().Initialise(6, 0.0f, 1.0f, 0.0f, 2.0f);
        pxFloat->GetGraph().AddPoint(0.25f, 1.0f);
        pxFloat->GetGraph().Update();
        pxType->GetGraphStore().AddNode(0x78u, pxFloat);
        Tolva_Blueprint_System::EstablishAllLinkage(uType);
    }
}

void BuildBlackboards()
{
    Tolva_Blackboard_System::Reset();
    unsigned int const uHash = Tolva_Blackboard_System::CreateBBTemplate("Soldier", "Default");
    Tolva_Blackboard* pxBoard = Tolva_Blackboard_System::GetBBTemplate(uHash);
    if (pxBoard)
    {
        pxBoard->AddVariable(Tolva_GetHashID("Ammo"), Tolva_Any_Type(30), "Ammo");
        pxBoard->AddVariable(Tolva_GetHashID("Where"), Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), "Where");
        pxBoard->AddVariable(Tolva_GetHashID("Alert"), Tolva_Any_Type(0.25f), "Alert");
    }
}

Bytes BlueChunk()
{
    BuildBlueprints();
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_Blueprints::Create(xOut);
    return Take(xOut);
}

Bytes BlackboardChunk()
{
    BuildBlackboards();
    Tolva_Chunk_Memory_Stream xOut(256u);
    Kovo_Chunk_Blackboards::Create(xOut);
    return Take(xOut);
}

// A "KVBB" chunk in template form (flags 0): a count, then the records.
Bytes BlackboardTemplateChunk(int iCount)
{
    Tolva_Blackboard xBoard;
    xBoard.AddVariable(Tolva_GetHashID("Ammo"), Tolva_Any_Type(30), "Ammo");
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut.WriteChunk_Start(static_cast<int>(Kovo_Chunk_Blackboards::kuChunkID), 0, 0);
    xOut << iCount;
    xBoard.WriteToChunkStream(xOut);
    xOut.WriteChunk_End();
    return Take(xOut);
}

Bytes OtherChunk(char const (&szID)[5], unsigned int uWords)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID(szID)), 1, 0);
    for (unsigned int u = 0; u < uWords; ++u)
        xOut << u * 7u;
    xOut.WriteChunk_End();
    return Take(xOut);
}

Bytes const kaxMagic = Text("Tolva   ");
Bytes const kaxEnd(16, 0);

// ---------------------------------------------------------------------------
void Archives()
{
    Bytes const axBlue = BlueChunk();
    Bytes const axBoards = BlackboardChunk();
    Bytes const axOther = OtherChunk("SMPL", 6);
    Bytes const axPlain = Cat({ kaxMagic, axBlue, axOther, axBoards, kaxEnd });
    Put("archive", "seed_plain", axPlain);
    Put("archive", "seed_templates", Cat({ kaxMagic, BlackboardTemplateChunk(1), axOther, kaxEnd }));

    // A patch: a chunk of its own, the base's "BLUE" chunk spliced in, a closing chunk.
    unsigned int const uStart = static_cast<unsigned int>(kaxMagic.size());
    Tolva_Chunk_Memory_Stream xPatch(256u);
    xPatch.Write(8, "Tolva   ");
    xPatch.Write(static_cast<unsigned int>(axOther.size()), axOther.data());
    xPatch.WriteChunk_Start(static_cast<int>(Tolva_ChunkLoading_System::kuPatchChunkID), 2, 0);
    xPatch << 0u << static_cast<unsigned int>(axBlue.size()) << static_cast<unsigned long long>(uStart) << 0u << 0u;
    xPatch.WriteChunk_End();
    xPatch.Write(static_cast<unsigned int>(axBoards.size()), axBoards.data());
    xPatch.Write(16, kaxEnd.data());
    Put("archive", "seed_patched", Cat({ axPlain, Text("TLXPATCH"), Take(xPatch) }));

    // Compressed forms, for the archive harness whole and for the decoders without their magic.
    struct Form
    {
        TOLVA_COMPRESSION_TYPE eType;
        char const* szHarness;
    };
    Form const axForms[] = { { TOLVA_COMPRESSION_HUFFMAN, "decoder_cmp" },
                             { TOLVA_COMPRESSION_ZLIB, "decoder_zlb" },
                             { TOLVA_COMPRESSION_ZLIB_BLOCK, "decoder_zbb" },
                             { TOLVA_COMPRESSION_ZSTD, "decoder_zsb" } };
    for (Form const& xForm : axForms)
    {
        unsigned char* pFile = nullptr;
        unsigned int uSize = 0;
        if (!Tolva_Archive_Compressor::Compress(xForm.eType, axPlain.data(), static_cast<unsigned int>(axPlain.size()), &pFile, &uSize))
        {
            ++g_iFailures;
            continue;
        }
        Bytes const axFile(pFile, pFile + uSize);
        std::free(pFile);
        Put("archive", (std::string("seed_") + xForm.szHarness).c_str(), axFile);
        Put(xForm.szHarness, "seed_archive", Bytes(axFile.begin() + 8, axFile.end()));
    }
    // zlib blocks of a small block size, so the index has several entries.
    unsigned char* pFile = nullptr;
    unsigned int uSize = 0;
    if (Tolva_Archive_Compressor::CompressZlibBlocks(axPlain.data(), static_cast<unsigned int>(axPlain.size()), 256, &pFile, &uSize))
    {
        Put("decoder_zbb", "seed_small_blocks", Bytes(pFile + 8, pFile + uSize));
        std::free(pFile);
    }

    // Regression: a 61-byte archive whose "BLUE" chunk claims 0x82000100 bytes.
    Bytes axHuge = Cat({ kaxMagic, Words({ Tolva_ChunkID("BLUE"), 0x82000100u, 0u, 0u, 3u, 1u, 0x1234u, 0x08000000u }) });
    axHuge.resize(61, 0);
    Put("archive", "regress_blue_size_past_file", axHuge);
    // Regression: a "KVBB" chunk that claims 2 templates but holds 1, then another chunk.
    Put("archive", "regress_kvbb_count_past_chunk", Cat({ kaxMagic, BlackboardTemplateChunk(2), axBlue, kaxEnd }));
}

void SaveBlocks()
{
    Tolva_StaticSaveBlock xBlock(8192);
    Tolva_Chunk_SaveBlock_Stream xOut(&xBlock);
    Bytes const axBlue = BlueChunk();
    Bytes const axBoards = BlackboardChunk();
    xOut.Write(static_cast<unsigned int>(axBlue.size()), axBlue.data());
    xOut.Write(static_cast<unsigned int>(axBoards.size()), axBoards.data());
    xOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("ENTS")), 1, 0);
    xOut << 12u << 100.0f;
    xOut.WriteChunk_End();
    xBlock.AddTolvaTerminator();
    Bytes const axSave(xBlock.GetStartPtr(), xBlock.GetStartPtr() + xBlock.GetBytesWritten());
    Put("saveblock", "seed_save", axSave);
    Put("saveblock_compressed", "seed_huffman", Prefixed(0, axSave));
    Put("saveblock_compressed", "seed_zlib", Prefixed(1, axSave));
}

// ---------------------------------------------------------------------------
template <class T>
Bytes Curve(Tolva_Graph<T> const& xGraph, bool bBaked)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xGraph.WriteToChunkStream(xOut, bBaked, false);
    return Take(xOut);
}

void Records()
{
    // Variants.
    Tolva_Any_Type_Array xArray;
    xArray.PushBack(Tolva_Any_Type(1));
    xArray.PushBack(Tolva_Any_Type(2.0f));
    Tolva_Any_Type const axValues[] = { Tolva_Any_Type(30), Tolva_Any_Type(0.25f), Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)),
                                        Tolva_Any_Type(xArray), Tolva_Any_Type() };
    int i = 0;
    for (Tolva_Any_Type const& xValue : axValues)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xValue.WriteToChunkStream(xOut);
        Put("record_variant", ("seed_" + std::to_string(i++)).c_str(), Take(xOut));
    }

    // Blueprints and the system.
    BuildBlueprints();
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        Tolva_Blueprint_System::WriteToChunkStream(xOut);
        Put("record_blueprint_system", "seed_system", Prefixed(0, Take(xOut)));
        Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("Items"), 2);
        if (pxBlueprint)
        {
            Tolva_Chunk_Memory_Stream xOne(256u);
            pxBlueprint->WriteToChunkStream(xOne);
            Put("record_blueprint", "seed_blueprint", Prefixed(0, Take(xOne)));
        }
    }
    // Regressions: huge counts from a bare stream (version, then a count).
    Put("record_blueprint", "regress_bare_count", Prefixed(0, Words({ 12u, 0x10u, 0u, 0x7FFFFFF0u, 1u })));
    Put("record_blueprint_system", "regress_bare_type_count", Prefixed(0, Words({ 3u, 0x7FFFFFF0u, 1u, 2u })));
    Put("record_blueprint_system", "regress_bare_blueprint_count",
        Prefixed(0, Words({ 3u, 1u, 0x1234u, 0x7FFFFFF0u, 1u })));

    // Curves.
    Tolva_Graph<float> xFloat(8, 0.0f, 1.0f, 0.0f, 2.0f);
    xFloat.AddPoint(0.75f, 0.5f);
    xFloat.SetInterpolationType(Tolva_Graph<float>::INTERPOLATION_MONOTONE_CUBIC);
    xFloat.Update();
    Put("record_graph", "seed_float_editable", Prefixed(0, Curve(xFloat, false)));
    Put("record_graph", "seed_float_baked", Prefixed(0, Curve(xFloat, true)));
    Tolva_Graph<Tolva_Vector_2> xV2(5, Tolva_Vector_2(0, 0), Tolva_Vector_2(2, 4), 0.0f, 1.0f);
    Put("record_graph", "seed_vector2_editable", Prefixed(1, Curve(xV2, false)));
    Tolva_Graph<Tolva_Vector_3> xV3(3, Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 2, 3), -1.0f, 1.0f);
    Put("record_graph", "seed_vector3_baked", Prefixed(2, Curve(xV3, true)));
    Tolva_Graph<Tolva_RGBA> xRGBA;
    xRGBA.Initialise(4, Tolva_RGBA(0, 0, 0, 1), Tolva_RGBA(1, 1, 1, 1), 0.0f, 1.0f);
    Put("record_graph", "seed_rgba_editable", Prefixed(3, Curve(xRGBA, false)));
    {
        BuildBlueprints();
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(Tolva_GetHashID("Items"));
        Tolva_Chunk_Memory_Stream xOut(256u);
        if (pxType)
            pxType->GetGraphStore().WriteToChunkStream(xOut);
        Put("record_graph", "seed_store", Prefixed(4, Take(xOut)));
    }
    unsigned int const kuNaN = 0x7FC00000u;
    // Regression: an editable float curve (no points) asking for 0x40000000 samples.
    Put("record_graph", "regress_editable_sample_count",
        Prefixed(0, Words({ 10005u, 0u, 0u, 0u, 0u, 0u, 0x40000000u, 0u, FloatBits(1.0f), 1u })));
    // Regression: an editable curve with a point at a NaN time.
    Put("record_graph", "regress_nan_point_time",
        Prefixed(0, Words({ 10005u, 0u, 3u, FloatBits(1.0f), 0u, FloatBits(2.0f), kuNaN, FloatBits(3.0f), FloatBits(1.0f),
                            0u, 0u, 0u, 4u, 0u, FloatBits(1.0f), 1u })));
    // Regression: an old record (version 0: no points) claiming 0x3FFFFFFF samples.
    Put("record_graph", "regress_buffer_sample_count", Prefixed(0, Words({ 0u, 0x3FFFFFFFu, 0u })));

    // Splines.
    Tolva_Vector_3 const axPoints[] = { Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(1, 1, 0),
                                        Tolva_Vector_3(2, 1, 1) };
    Tolva_Spline<Tolva_Vector_3> xSpline;
    xSpline.SetPointPositions(4, axPoints);
    Tolva_Oriented_Spline xOriented;
    xOriented.SetPointPositions(4, axPoints);
    for (int k = 0; k < 4; ++k)
        xOriented.AddOrientation(Tolva_Quat());
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        xSpline.WriteToChunkStream(xOut);
        Put("record_spline", "seed_plain", Prefixed(0, Take(xOut)));
        Tolva_Chunk_Memory_Stream xOut2(256u);
        xOriented.WriteToChunkStream(xOut2);
        Put("record_spline", "seed_oriented", Prefixed(1, Take(xOut2)));
    }
    Put("record_spline", "regress_bare_count", Prefixed(1, Words({ 1u, 0x7FFFFFF0u, 0u, 0u })));

    // Text reveal effects: the record has single-byte switches between its
    // words, so it is laid out byte by byte. Version 1 adds the trailing
    // character (16 bits).
    {
        auto const Effects = [](uint32_t uVersion, uint32_t uRate, float fBlink) {
            Bytes x;
            auto const Word = [&x](uint32_t u) {
                for (int i = 0; i < 4; ++i)
                    x.push_back(static_cast<unsigned char>(u >> (8 * i)));
            };
            Word(uVersion);
            Word(FloatBits(0.25f)); // start delay
            x.push_back(1);         // per character
            Word(uRate);
            Word(FloatBits(0.1f));  // fade
            Word(3);                // order
            x.push_back(1);         // scramble
            Word(FloatBits(0.05f));
            Word(FloatBits(0.3f));
            x.push_back(1);         // trailing
            Word(FloatBits(fBlink));
            Word(FloatBits(2.0f));
            if (uVersion >= 1)
            {
                x.push_back(0x5F);
                x.push_back(0);
            }
            return x;
        };
        Put("font_effects", "seed_version0", Effects(0, 40, 0.5f));
        Put("font_effects", "seed_version1", Effects(1, 100, 0.5f));
        // A rate of 0 and a blink too short for a whole-millisecond period.
        Put("font_effects", "seed_zero_rate_short_blink", Effects(1, 0, 0.0001f));
    }

    // Blackboards: one of its own, a template, the import record.
    BuildBlackboards();
    {
        Tolva_Blackboard xBoard;
        xBoard.AddVariable(Tolva_GetHashID("Ammo"), Tolva_Any_Type(30), "Ammo");
        xBoard.AddVariable(Tolva_GetHashID("Where"), Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), "Where");
        Tolva_Chunk_Memory_Stream xOut(256u);
        xBoard.WriteToChunkStream(xOut);
        Bytes const axBoard = Take(xOut);
        Put("record_blackboard", "seed_board", Prefixed(0, axBoard));
        Put("record_blackboard", "seed_template", Prefixed(1, axBoard));
        Tolva_Chunk_Memory_Stream xImport(256u);
        Tolva_Blackboard_System::ExportToChunkStream(xImport);
        Put("record_blackboard", "seed_import", Prefixed(2, Take(xImport)));
    }

    // Class-factory objects (the harness's classes): form 2 with lengths, form 1, and an absent one.
    {
        Tolva_Chunk_Memory_Stream xCurve(256u);
        xFloat.WriteToChunkStream(xCurve, false, false);
        Tolva_Any_Type(0.5f).WriteToChunkStream(xCurve);
        Bytes const axCurve = Take(xCurve);
        Tolva_Chunk_Memory_Stream xSplineOut(256u);
        xOriented.WriteToChunkStream(xSplineOut);
        Bytes const axSplineRecord = Take(xSplineOut);
        Bytes const axPlainRecord = Words({ 1u, 42u });
        Put("record_classfactory", "seed_objects",
            Cat({ Words({ 2u, 0xF0220003u, static_cast<unsigned int>(axPlainRecord.size()) }), axPlainRecord,
                  Words({ 2u, 0xF0220001u, static_cast<unsigned int>(axCurve.size()) }), axCurve,
                  Words({ 2u, 0xF0220002u, static_cast<unsigned int>(axSplineRecord.size()) }), axSplineRecord,
                  Words({ 1u, 0xF0220003u }), axPlainRecord, Words({ 2u, 0u }) }));
        Put("record_classfactory", "regress_length_past_chunk", Cat({ Words({ 2u, 0xDEADBEEFu, 0x7FFFFFF0u }), axPlainRecord }));
    }
}

// ---------------------------------------------------------------------------
// Expressions and first-generation flow graphs.
template <class TKind>
Tolva_Any_Expression_Node* ExpressionOp(std::initializer_list<Tolva_Any_Expression_Node*> axOperands)
{
    Tolva_Any_Expression_Node* pxNode = new TKind();
    for (Tolva_Any_Expression_Node* pxOperand : axOperands)
        pxNode->LinkChild(pxOperand);
    return pxNode;
}
Tolva_Any_Expression_Node* ExpressionConstant(Tolva_Any_Type const& xValue)
{
    return new Tolva_Any_Expression_Constant(xValue);
}

// A condition over most kinds: blackboard, property, parameters, vectors, logic.
Tolva_Any_Expression_Node* ExpressionSample()
{
    unsigned int const uBoard = Tolva_GetHashID("Script");
    Tolva_Any_Expression_Property* pxProperty = new Tolva_Any_Expression_Property();
    pxProperty->SetSource(1, 5000, Tolva_Blackboard_Var_Ref{ uBoard, Tolva_GetHashID("Target") });
    pxProperty->SetLink(0, Tolva_GetHashID("Leader"), 14);
    pxProperty->SetLink(1, Tolva_GetHashID("Health"), 2);
    Tolva_Any_Expression_Node* pxVector = ExpressionOp<Tolva_Any_Expression_Vector>(
        { ExpressionConstant(Tolva_Any_Type(1.0f)), new Tolva_Any_Expression_ExtraParameter(0u),
          ExpressionOp<Tolva_Any_Expression_Round>({ ExpressionConstant(Tolva_Any_Type(2.6f)), ExpressionConstant(Tolva_Any_Type(1)) }) });
    Tolva_Any_Expression_Node* pxLength = ExpressionOp<Tolva_Any_Expression_Length>(
        { ExpressionOp<Tolva_Any_Expression_Rotate>({ pxVector, ExpressionConstant(Tolva_Any_Type(Tolva_Vector_3(0, 0, 1))),
                                                      ExpressionConstant(Tolva_Any_Type(90)) }) });
    Tolva_Any_Expression_Node* pxCompare = ExpressionOp<Tolva_Any_Expression_GreaterThan>(
        { ExpressionOp<Tolva_Any_Expression_Add>({ pxLength, new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{ uBoard, Tolva_GetHashID("Count") }) }),
          ExpressionOp<Tolva_Any_Expression_Divide>({ new Tolva_Any_Expression_CurrentBPParam(Tolva_GetHashID("Range")), pxProperty }) });
    return ExpressionOp<Tolva_Any_Expression_OR>(
        { pxCompare, ExpressionOp<Tolva_Any_Expression_Equivalence>(
                         { new Tolva_Any_Expression_BPParam(Tolva_Blueprint_Param_Reference{ 1u, 2u, 3u }), new Tolva_Any_Expression_Blank() }) });
}

void ExpressionsAndFlowGraphs()
{
    auto Expression = [](Tolva_Any_Expression_Node* pxRoot)
    {
        Tolva_Any_Expression xExpression;
        xExpression.SetRoot(pxRoot);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xExpression.WriteToChunkStream(xOut);
        return Take(xOut);
    };
    Put("record_expression", "seed_empty", Prefixed(0, Expression(nullptr)));
    Put("record_expression", "seed_sum",
        Prefixed(0, Expression(ExpressionOp<Tolva_Any_Expression_Add>({ new Tolva_Any_Expression_ExtraParameter(0u),
                                                                          ExpressionConstant(Tolva_Any_Type(2)) }))));
    Put("record_expression", "seed_condition", Prefixed(0, Expression(ExpressionSample())));
    Put("record_expression", "seed_assign",
        Prefixed(0, Expression(ExpressionOp<Tolva_Any_Expression_Assign>(
                        { new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{ Tolva_GetHashID("Script"), Tolva_GetHashID("Count") }),
                          ExpressionOp<Tolva_Any_Expression_Ternary>({ ExpressionConstant(Tolva_Any_Type(true)),
                                                                       ExpressionConstant(Tolva_Any_Type(2.5f)),
                                                                       ExpressionConstant(Tolva_Any_Type(Tolva_Vector_3(1, 2, 3))) }) }))));
    // A float past int's range assigned to the int "Count".
    Put("record_expression", "seed_assign_past_int",
        Prefixed(0, Expression(ExpressionOp<Tolva_Any_Expression_Assign>(
                        { new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{ Tolva_GetHashID("Script"), Tolva_GetHashID("Count") }),
                          ExpressionConstant(Tolva_Any_Type(3.0e9f)) }))));
    {
        Tolva_Any_Expression::Context::ExtraParameters xParameters;
        xParameters.AddParameter(Tolva_GetHashID("Range"), Tolva_Any_Type(4));
        xParameters.AddParameter(Tolva_GetHashID("Speed"), Tolva_Any_Type(Tolva_Vector_3(1, 0, 0)));
        Tolva_Chunk_Memory_Stream xOut(64u);
        xParameters.WriteToChunkStream(xOut);
        Put("record_expression", "seed_parameters", Prefixed(1, Take(xOut)));
    }

    auto Graph = [](Tolva_FlowGraph const& xGraph)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xGraph.WriteToChunkStream(xOut);
        return Take(xOut);
    };
    Tolva_FlowGraph xEmpty(nullptr);
    Put("record_flowgraph", "seed_empty", Graph(xEmpty));
    // Every node type in one chain, with a blackboard, a comment-free nested graph and expressions.
    Tolva_FlowGraph xGraph(nullptr);
    Tolva_Blackboard* pxBoard = new Tolva_Blackboard();
    pxBoard->SetIdentity(Tolva_GetHashID("Script"), "Script", "");
    pxBoard->AddVariable(Tolva_GetHashID("Count"), 0);
    xGraph.SetBlackboard(pxBoard);
    xGraph.SetNetworkingModel(Tolva_FlowGraph::NETWORKING_MODEL_LOCAL);
    unsigned int const auTypes[] = { Tolva_FlowGraph_GuideNode::kuTypeHash,     Tolva_FlowGraph_PauseNode::kuTypeHash,
                                     Tolva_FlowGraph_RandomNode::kuTypeHash,    Tolva_FlowGraph_ShuffleNode::kuTypeHash,
                                     Tolva_FlowGraph_SendMsgNode::kuTypeHash,   Tolva_FlowGraph_BranchNode::kuTypeHash,
                                     Tolva_FlowGraph_AssignNode::kuTypeHash,    Tolva_FlowGraph_SwitchNode::kuTypeHash,
                                     Tolva_FlowGraph_SoundEventNode::kuTypeHash, Tolva_FlowGraph_MixersNode::kuTypeHash };
    Tolva_FlowGraph_Node* pxPrevious = xGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
    for (unsigned int uType : auTypes)
    {
        Tolva_FlowGraph_Node* pxNode = xGraph.GetNode(xGraph.CreateNode(uType));
        if (!pxNode)
            continue;
        pxPrevious->AddOutput(pxNode);
        pxPrevious = pxNode;
    }
    pxPrevious->AddOutput(Tolva_FlowGraph::kiEndHandle);
    for (unsigned int u = 0; u < xGraph.GetNumNodes(); ++u)
    {
        Tolva_FlowGraph_Node* pxNode = xGraph.GetNodeByIndex(u);
        switch (pxNode->GetTypeHash())
        {
        case Tolva_FlowGraph_PauseNode::kuTypeHash:
            static_cast<Tolva_FlowGraph_PauseNode*>(pxNode)->SetDuration(0.0f, true);
            break;
        case Tolva_FlowGraph_RandomNode::kuTypeHash:
            static_cast<Tolva_FlowGraph_RandomNode*>(pxNode)->AddWeight(1.0f);
            break;
        case Tolva_FlowGraph_BranchNode::kuTypeHash:
            static_cast<Tolva_FlowGraph_BranchNode*>(pxNode)->GetCondition().SetRoot(ExpressionSample());
            break;
        case Tolva_FlowGraph_AssignNode::kuTypeHash:
            static_cast<Tolva_FlowGraph_AssignNode*>(pxNode)->GetExpression().SetRoot(ExpressionOp<Tolva_Any_Expression_Assign>(
                { new Tolva_Any_Expression_BBDVar(Tolva_Blackboard_Var_Ref{ Tolva_GetHashID("Script"), Tolva_GetHashID("Count") }),
                  ExpressionConstant(Tolva_Any_Type(3)) }));
            break;
        case Tolva_FlowGraph_SwitchNode::kuTypeHash:
        {
            Tolva_FlowGraph_SwitchNode* pxSwitch = static_cast<Tolva_FlowGraph_SwitchNode*>(pxNode);
            if (pxSwitch->SetNumCases(1))
            {
                pxSwitch->GetCase(0)->m_xCondition.SetRoot(ExpressionConstant(Tolva_Any_Type(true)));
                pxSwitch->GetCase(0)->m_iHandle = pxSwitch->GetOutput(0);
            }
            pxSwitch->SetHasDefault(true);
            break;
        }
        case Tolva_FlowGraph_SoundEventNode::kuTypeHash:
            static_cast<Tolva_FlowGraph_SoundEventNode*>(pxNode)->SetEvent(Tolva_GetHashID("Alarm"), false, 999u);
            break;
        case Tolva_FlowGraph_MixersNode::kuTypeHash:
            static_cast<Tolva_FlowGraph_MixersNode*>(pxNode)->SetPreset(Tolva_GetHashID("Quiet"), 0.5f, 2.0f, false);
            break;
        default:
            break;
        }
    }
    Bytes const axEveryType = Graph(xGraph);
    Put("record_flowgraph", "seed_every_type", axEveryType);
    // The same graph as the record of a nested-graph node inside an outer graph.
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xOut << 1 << false << 3u;
        xOut << Tolva_FlowGraph_StartNode::kuTypeHash << 0 << 0 << 0 << 1u << 20 << 0.0f << 0.0f << true << false << "" << 0;
        xOut << Tolva_FlowGraph_EndNode::kuTypeHash << 0 << 0 << 1 << 0u << 0.0f << 0.0f << true << false << "" << 0;
        xOut << Tolva_FlowGraph_FlowGraphNode::kuTypeHash << 0 << 0 << 20 << 1u << 1 << 0.0f << 0.0f << true << false << "" << 0;
        Bytes axOuter = Take(xOut);
        axOuter.insert(axOuter.end(), axEveryType.begin(), axEveryType.end());
        Bytes const axTail = Words({ 0u });
        axOuter.insert(axOuter.end(), axTail.begin(), axTail.end());
        axOuter.push_back(0);
        Bytes const axModel = Words({ 0u });
        axOuter.insert(axOuter.end(), axModel.begin(), axModel.end());
        Put("record_flowgraph", "seed_nested", axOuter);
    }
    // Version 0 (no networking model).
    Bytes axOld = Graph(xEmpty);
    axOld[0] = 0;
    axOld.resize(axOld.size() - 4);
    Put("record_flowgraph", "seed_version0", axOld);
    // Regression: a stored handle at the top of the range ran the handle counter past INT_MAX.
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        xOut << 1 << false << 2u;
        xOut << Tolva_FlowGraph_GuideNode::kuTypeHash << 0 << 0 << 0x7FFFFFFE << 0u << 0.0f << 0.0f << true << false << "" << 0;
        xOut << Tolva_FlowGraph_GuideNode::kuTypeHash << 0 << 0 << 0x7FFFFFFF << 0u << 0.0f << 0.0f << true << false << "" << 0;
        xOut << 0u << false << 0;
        Put("record_flowgraph", "regress_handle_at_counter_top", Take(xOut));
    }
}

void Texts()
{
    // Two content units (version, string hash, page hash, blueprint hash); the second repeats the blueprint.
    Bytes axUnits;
    for (unsigned int uWord : {1u, 0x1111u, 0u, 0xB0B0u, 1u, 0x2222u, 0x5150u, 0xB0B0u})
        for (unsigned int uByte = 0; uByte < 4; ++uByte)
            axUnits.push_back(static_cast<unsigned char>(uWord >> (8 * uByte)));
    Put("dlc_retail_unit", "seed_two_units", axUnits);
    Put("http_url", "seed_full", Text("https://api.example.test:8443/v1/events?x=1"));
    Put("http_url", "seed_bad_port", Text("http://host:abc"));
    Put("http_url", "seed_other_scheme", Text("ftp://files.test/pub"));
    Put("http_url", "seed_ipv6", Text("http://[2001:db8::7]:8080/p"));
    Put("ini_file", "seed_settings",
        Text("# settings\n[Enumerations]\nLow = 1\nHigh = 0x10\n[Display]\nmask = 0xFF\ngamma = 2.2\nfullscreen = Yes\n"
             "name = \"Main screen\"\n[[Shadows]]\noffset = 1.5, -2, 3\nvalue = High\n1, 2, Low, 0x7\n[Audio]\na=-4\n"));
    Put("ini_file", "seed_nested", Text("[A]\n[[B]]\n[[[C]]]\nvalue = 3 # comment\n[D]\n\"quoted, text\", 5\n"));

    Put("console_line", "seed_vars", Text("Fuzz.Int 42\nFuzz.Ranged 100\nFuzz.Float -2.5e3\nFuzz.Text hello there\n"
                                         "Fuzz.Bool 1\nFuzz.Uint 0xFFFFFFFF\nFuzz.Int\n"));
    Put("console_line", "seed_cmds", Text("Fuzz.Plain\nFuzz.IntCmd -7\nFuzz.FloatCmd 1.5\nFuzz.Narrow abc\nFuzz.Wide \"x y\"\n"
                                         "Help Fuzz.Flag\nListVars Fuzz\nListCmds\nFuzz.ProgramOnly\nnot.a.name 3\n"));

    Put("stattracker_queries", "seed_narrowed", Text("Stat=Kills;Item Type=Rifle;Scoped=True;Player=0x2;"));
    Put("stattracker_queries", "seed_bare", Text("Kills"));
    Put("stattracker_queries", "seed_sum", Text("Stat=Kills;Item Type=Rifle;+Stat=Kills;Item Type=SMG;+Kills"));
    Put("stattracker_queries", "seed_unknown", Text("Stat=Kills;Bogus=1;Item Type=Rifle;\nStat=Nothing;"));
    Put("stattracker_queries", "seed_kinds",
        Text("Stat=Kills;Game Type=Campaign;Item=Rifle;Distance=2.5;Shot Location=Eye;Container Type=Chandelier;"
             "Difficulty=2;Objective Number=1;Is AMP=false;Total Kills= -12;\n=;;=+=;+;"));
    Put("stattracker_queries", "seed_long", Bytes(600, static_cast<unsigned char>('+')));

    Put("command_line", "seed_text", Text("tamber4 -frames=30 /content \"My Folder\" +maxworkerthreads=4 -list=1,2,3 -FPS a=\"b c\""));
    Bytes axArguments = Text("tamber4");
    for (char const* sz : { "--frames", "30", "-content=/x/y", "\"quoted arg\"", "+a=1.5" })
    {
        axArguments.push_back(0);
        Bytes const ax = Text(sz);
        axArguments.insert(axArguments.end(), ax.begin(), ax.end());
    }
    Put("command_line", "seed_arguments", axArguments);
}

void RemoteConsole()
{
    // Byte 0: bit 0 host, bits 1-2 the message (12 + n), bit 4 the known player; then the payload.
    Put("remote_console", "seed_nonce_request", Bytes{ 0x11, 0 });
    Put("remote_console", "seed_nonce", Cat({ Bytes{ 0x12, 0 }, Words({ 0x12345678u }) }));
    Bytes axProof = Bytes{ 0x15, 0 };
    unsigned char aucDigest[16] = {};
    Tolva_CommandConsole_Remote::ComputeDigest(0x12345678u, L"fuzz", L"ListVars", aucDigest);
    axProof.insert(axProof.end(), aucDigest, aucDigest + 16);
    for (wchar_t wc : std::wstring(L"ListVars"))
    {
        Bytes const ax = Words({ static_cast<unsigned int>(wc) });
        axProof.insert(axProof.end(), ax.begin(), ax.end());
    }
    Bytes const axZero = Words({ 0u });
    axProof.insert(axProof.end(), axZero.begin(), axZero.end());
    Put("remote_console", "seed_proved_line", axProof);
    Bytes axOutput = Bytes{ 0x16, 0 };
    for (wchar_t wc : std::wstring(L"Fuzz output"))
    {
        Bytes const ax = Words({ static_cast<unsigned int>(wc) });
        axOutput.insert(axOutput.end(), ax.begin(), ax.end());
    }
    axOutput.insert(axOutput.end(), axZero.begin(), axZero.end());
    Put("remote_console", "seed_output_line", axOutput);
    Put("remote_console", "seed_other_message", Bytes{ 0x09, 40, 1, 2, 3 });
}

void Bits()
{
    Tolva_BitPacker xPacker(64);
    xPacker.Pack(5, 3);
    xPacker.PackFloat(3.5f, 0.0f, 20.0f, 10);
    xPacker.PackGuid(1234);
    xPacker.Pack(0xABCDEF, 24);
    unsigned int uBytes = 0;
    unsigned char const* pBits = xPacker.GetResult(uBytes);
    Bytes axBits(pBits, pBits + uBytes);
    // Program: unpack 3 bits, a float of 10 bits in range, a guid, 24 bits.
    Put("bit_unpacker", "seed_packed", Cat({ Bytes{ 4, (2u << 3) | 0, (9u << 3) | 2, 5, (23u << 3) | 0 }, axBits }));
    Put("bit_unpacker", "seed_mixed", Bytes{ 8, 0x03, 0x1B, 0x06, 0x07, 0x0F, 0x04, 0xFC, 0x80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                             13, 14, 15, 16, 17, 18, 19, 20 });
}
// Entity placements as a save writes them: class 12 records of a name, a
// count and that many words; one without a client half, one with a run-time
// guid, one whose count runs past its record; then a tools chunk.
class SeedEntity : public Tolva_Entity_Server
{
public:
    SeedEntity(unsigned int uGuid, unsigned int uCount, bool bClientHalf) : Tolva_Entity_Server(uGuid), m_uCount(uCount), m_bClientHalf(bClientHalf)
    {
        SetClassID(12);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream.WriteString(Tolva_String("crate"));
        rxStream << m_uCount;
        for (unsigned int u = 0; u < m_uCount && u < 3; ++u)
            rxStream << u;
    }
    bool HasClientEntities() const override { return m_bClientHalf; }

private:
    unsigned int m_uCount;
    bool m_bClientHalf;
};

void EntityChunks()
{
    Tolva_StaticSaveBlock xBlock(4096);
    SeedEntity const xCrate(500u, 3, true), xServerOnly(501u, 1, false), xRunTime(10000001u, 0, true);
    Tolva_Chunk_Entity::Create(&xCrate, xBlock);
    Tolva_Chunk_Entity::Create(&xServerOnly, xBlock);
    Tolva_Chunk_Entity::Create(&xRunTime, xBlock);
    Tolva_Chunk_SaveBlock_Stream xOut(&xBlock);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity_ToolsData::kuID), 0, 0);
    xOut << 1u << 2u << 3u << 4u;
    xOut.WriteChunk_End();
    Tolva_Container xShelf;
    xShelf.SetClassification(0x8000u);
    xShelf.SetLoadPriority(4);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Container::kuID), 3 << 16, 0);   // the classification, then a name, count and words
    xOut << xShelf.GetClassification();
    xOut.WriteString(Tolva_String("shelf"));
    xOut << 2u << 10u << 20u;
    xOut.WriteChunk_End();
    Tolva_Chunk_Container::Create(&xShelf, xOut);   // the common record alone, which the fuzz class finds cut short
    xBlock.AddTolvaTerminator();
    Put("entity_chunks", "seed_save_entities", Bytes(xBlock.GetStartPtr(), xBlock.GetStartPtr() + xBlock.GetBytesWritten()));

    Tolva_StaticSaveBlock xDamaged(1024);
    SeedEntity const xPastEnd(502u, 0x40000000u, true);
    Tolva_Chunk_Entity::Create(&xPastEnd, xDamaged);
    xDamaged.AddTolvaTerminator();
    Put("entity_chunks", "seed_count_past_record", Bytes(xDamaged.GetStartPtr(), xDamaged.GetStartPtr() + xDamaged.GetBytesWritten()));
}
// Server entity records: the newest as the entity writes it (three events),
// and versions 2 and 4 built field by field.
void ServerEntityRecords()
{
    Tolva_Entity_Server xEntity(12, 600u);
    xEntity.SetBlueprint(0x1234u, 0x5678u);
    Tolva_EventAndMessage axEvents[3];
    for (unsigned short u = 0; u < 3; ++u)
    {
        axEvents[u].usEventID = u;
        axEvents[u].xBlock.SetIndex(static_cast<unsigned short>(u + 4));
    }
    xEntity.SetEvents(3, axEvents);
    Tolva_Chunk_Memory_Stream xNewest(64u);
    xEntity.WriteToChunkStream(xNewest);
    Put("server_entity_record", "seed_newest", Bytes(xNewest.GetBuffer(), xNewest.GetBuffer() + xNewest.GetPosition()));
    for (unsigned int uVersion : {2u, 4u})
    {
        Tolva_Chunk_Memory_Stream xOld(64u);
        xOld << uVersion << 0x1234u << 0x5678u;
        if (uVersion == 2)
            xOld << 1;
        else
            xOld << true << true << false << false;
        xOld << 2 << static_cast<unsigned short>(0) << static_cast<unsigned short>(7) << static_cast<unsigned short>(2)
             << static_cast<unsigned short>(8);
        Put("server_entity_record", uVersion == 2 ? "seed_version2" : "seed_version4",
            Bytes(xOld.GetBuffer(), xOld.GetBuffer() + xOld.GetPosition()));
    }
}
// Delayed messages as a save writes them: three queued (one with a
// payload), a full queue of 100 with mixed due times, and payloads of
// registered types.
void DelayedMessages()
{
    Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = 3;
    xMessage.m_uTargetGuid = 1200;
    xMessage.m_fDelay = 1.5f;
    rxHandler.QueueMessage(xMessage, 40, 0, 0.0f);
    xMessage.AllocateMessageData(5, false);
    for (unsigned char uc = 0; uc < 5; ++uc)
        xMessage.GetData()[uc] = static_cast<unsigned char>(uc + 1);
    rxHandler.QueueMessage(xMessage, 40, 1, 0.0f);
    xMessage.DeallocateMessageData();
    xMessage.m_usMessageID = 9;
    rxHandler.QueueMessage(xMessage, 41, 0, 0.25f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_StaticMessages_InGame::Create(xOut);
    Put("chunk_smgm", "seed_three_messages", Take(xOut));
    for (unsigned int u = 3; u < 100; ++u)
        rxHandler.QueueMessage(xMessage, 42, u, static_cast<float>(u % 7));
    Tolva_Chunk_Memory_Stream xFull(4096u);
    Tolva_Chunk_StaticMessages_InGame::Create(xFull);
    rxHandler.ResetDelayedMessages();
    Put("chunk_smgm", "seed_full_queue", Take(xFull));
    // Payloads of registered types: a whole 8-byte counter record (48) and
    // an expression as long as it was stored (150).
    xMessage.m_usMessageID = 48;
    xMessage.AllocateMessageData(8, true);
    rxHandler.QueueMessage(xMessage, 43, 0, 0.5f);
    xMessage.m_usMessageID = 150;
    xMessage.AllocateMessageData(3, true);
    rxHandler.QueueMessage(xMessage, 43, 1, 0.5f);
    Tolva_Chunk_Memory_Stream xRecords(256u);
    Tolva_Chunk_StaticMessages_InGame::Create(xRecords);
    rxHandler.ResetDelayedMessages();
    Put("chunk_smgm", "seed_record_payloads", Take(xRecords));
}
// Dialogue records in the newest layouts and a few old ones (a v6 line
// template describing both templates, a v4 line, a v5 event), then a
// checkpoint of one released line and one released event with mappings.
void DialogueChunks()
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut.Write(8, "Tolva   ");
    Tolva_Dialogue_Event_Template xTemplate;
    xTemplate.m_uFlags = 0x45;
    Tolva_Chunk_Dialogue_Event_Template::Create(xOut, "Shout", "Voices", xTemplate);
    Tolva_Dialogue_Line_Template xLineTemplate;
    xLineTemplate.m_bStreamed = true;
    Tolva_Chunk_Dialogue_Line_Template::Create(xOut, "Shout", xLineTemplate);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Dialogue_Line_Template::kuID), 6, 0);
    xOut.WriteString(Tolva_String("Radio"));
    xOut.WriteString(Tolva_String("RadioChannel"));
    xOut << 0.8f << 2.0f << 20.0f << 0.0f << true << false << true << 0xABCu;
    xOut << static_cast<unsigned short>(0) << static_cast<unsigned short>(0) << true;
    xOut << static_cast<unsigned short>(0) << static_cast<unsigned short>(0) << 17u << static_cast<unsigned short>(0);
    xOut.WriteChunk_End();
    Tolva_Dialogue_Line xLine;
    xLine.m_uCharacterHash = 5;
    xLine.m_xLanguageTexts = {{0, L"Halt"}, {2, L"Halte"}};
    Tolva_Chunk_Dialogue_Line::Create(xOut, "HALT", xLine);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Dialogue_Line::kuID), 4, 0);
    xOut.WriteString(Tolva_String("OLD_LINE"));
    xOut << 1u << Tolva_GetHashID("Shout") << 3u << true << 4u << 5u << 0.5f << 2 << static_cast<unsigned short>('h')
         << static_cast<unsigned short>('i');
    xOut.WriteChunk_End();
    Tolva_Dialogue_Event xEvent;
    xEvent.m_xEventLines.resize(2);
    xEvent.m_xEventLines[0].m_uLineHash = Tolva_GetHashID("HALT");
    xEvent.m_xEventLines[1].m_uLineHash = Tolva_GetHashID("OLD_LINE");
    Tolva_Chunk_Dialogue_Event::Create(xOut, "GUARD_SEES_YOU", xEvent);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Dialogue_Event::kuID), 5, 0);
    xOut.WriteString(Tolva_String("OLD_EVENT"));
    xOut << 2 << 1.0f << static_cast<unsigned char>(50) << static_cast<unsigned char>(50) << false << 0u << 7u << 8u << 1u;
    xOut << Tolva_GetHashID("OLD_LINE") << 0 << 0.25f << static_cast<unsigned char>(1) << 0u << 0u;
    xOut.WriteString(Tolva_String("dropped"));
    xOut.WriteString(Tolva_String("dropped"));
    xOut.WriteChunk_End();
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Dialogue_Event::kuID), 4, 0); // an old message list of one block
    xOut.WriteString(Tolva_String("LEGACY_EVENT"));
    xOut << 0 << 2.0f << static_cast<unsigned char>(100) << static_cast<unsigned char>(60) << false << 1u << 9u;
    xOut.WriteString(Tolva_String("old"));
    Tolva_StaticMessageBlock().WriteToChunkStream(xOut);
    xOut << 7u << 8u << 0u;
    xOut.WriteString(Tolva_String("dropped"));
    xOut.WriteChunk_End();

    Tolva_Dialogue_System::Initialise();
    Tolva_Dialogue_ActiveLine* pxLine = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    pxLine->Play(Tolva_GetHashID("HALT"), 1000, Tolva_GetHashID("Shout"));
    pxLine->Release();
    Tolva_Dialogue_ActiveEvent* pxEvent = Tolva_Dialogue_System::AllocateNewActiveEvent();
    pxEvent->m_xSaved.m_uEventHash = Tolva_GetHashID("GUARD_SEES_YOU");
    pxEvent->m_pxLine.reset(Tolva_Dialogue_System::AllocateNewActiveLine(false));
    pxEvent->m_pxMappings = std::make_unique<Tolva_Dialogue_CharacterMappingList>();
    pxEvent->m_pxMappings->m_xEntries = {{5, 1000, false, false}, {6, 999, true, false}};
    pxEvent->Release();
    Tolva_Chunk_Dialogue_InGame::Create(xOut);
    Tolva_Dialogue_System::StopAll(true);
    xOut.Write(16, Bytes(16, 0).data());
    Put("dialogue_chunks", "seed_dialogue", Take(xOut));
}
// Older layouts of the level's interface and physics chunks for the world
// harness: file information v1, a v3 font, a v0 menu page (common record
// v19), a v1 sequence chunk with a folder tree, a v10 ragdoll; then extra
// blueprints for the blueprint harness's type.
void InterfaceAndPhysicsChunks()
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut.Write(8, "Tolva   ");
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_FileInfo::kuID), 1, Tolva_Chunk_FileInfo::COMPANION_LOCALISED_DATA);
    xOut << 4096u << 0u;
    xOut.WriteChunk_End();
    Tolva_Font xFont;
    xFont.m_fFontHeight = 9.0f;
    xFont.m_xPages.resize(1);
    std::strcpy(xFont.m_xPages[0].m_acTextureName, "old_font.dds");
    xFont.m_xPages[0].m_iFirstCharacter = 'a';
    xFont.m_xPages[0].m_iLastCharacter = 'b';
    xFont.m_xPages[0].m_uTextureWidth = xFont.m_xPages[0].m_uTextureHeight = 32;
    xFont.m_xPages[0].m_xGlyphs.resize(2);
    xFont.m_xPages[0].m_xGlyphs[0].m_iCharacter = 'a';
    xFont.m_xPages[0].m_xGlyphs[1].m_iCharacter = 'b';
    Tolva_Chunk_Font::Create(xOut, "Old_9", xFont, 3);
    unsigned short const ausKerning[3] = {1, 'b', 2};
    Tolva_Chunk_Font_Kerning::Create(xOut, ausKerning, 3);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("UIMP")), 0, 0);
    xOut << 5u << 1u << 19u;
    xOut.WriteString(Tolva_String("OldPage"));
    xOut << 1.0f << 1.0f << 1.0f << 1.0f << 10.0f << 20.0f << 0.0f << 0xABCu << 0u << 0u;
    xOut.WriteChunk_End();
    xOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("UIAN")), 1, 0);
    xOut << 1u;
    xOut.WriteString(Tolva_String("Slide"));
    xOut << 5u << 0u << 2u << 3 << 1u << 0.0f << 1.0f << 2.0f << 0.5f << 4u; // v5: one 2-vector key
    xOut << 0u;
    xOut.WriteString(Tolva_String("Menu.Slide"));                          // parametric variable
    xOut << true << false << 0.0f << 0u;                                     // global timer, smoothing, curve
    xOut << 11u << 1u << 1u << 1u << 1u << 2u << 3u << 4u << 0u << 0u << 0u << 0.0f << 0u << 0u << false << 0u;
    xOut.WriteString(Tolva_String(""));
    xOut.WriteString(Tolva_String(""));
    xOut << true;
    xOut << 0u;
    xOut.WriteString(Tolva_String("root"));
    xOut << 1u << 1u << 7u << 0u;
    xOut.WriteString(Tolva_String("child"));
    xOut << 0u << 0u;
    xOut.WriteChunk_End();
    xOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("RAGD")), 10, 0);
    xOut.WriteString(Tolva_String("OldRagdoll"));
    xOut << 1u;
    for (int i = 0; i < 12; ++i)
        xOut << 0.0f;
    xOut << 0x7FFFFFFFu << 1u;
    for (int i = 0; i < 15; ++i)
        xOut << 1.0f;
    xOut << 0u << 1 << 1u;
    for (int i = 0; i < 6; ++i)
        xOut << 0.5f;
    xOut << 0u << 0u << 9u;
    xOut.WriteChunk_End();
    xOut.Write(16, Bytes(16, 0).data());
    Put("world_chunks", "seed_old_layouts", Take(xOut));

    // A ragdoll description whose joint names an object past its objects
    // (refused), then a sound one.
    Tolva_Chunk_Memory_Stream xRagdolls(1024u);
    xRagdolls.Write(8, "Tolva   ");
    Tolva_Physics_Ragdoll_Description xRagdoll;
    xRagdoll.m_xNodes.resize(2);
    xRagdoll.m_xNodes[0].m_uDrivingObject = 0;
    xRagdoll.m_xNodes[1].m_uDrivingObject = 1;
    xRagdoll.m_xObjects.resize(2);
    xRagdoll.m_xObjects[1].m_uBone = 1;
    xRagdoll.m_xJoints.resize(1);
    xRagdoll.m_xJoints[0].m_uObjectA = 0;
    xRagdoll.m_xJoints[0].m_uObjectB = 9;
    xRagdoll.m_xSelfCollisionPairs = {0, 1};
    Tolva_Chunk_RagdollDescription::Create(xRagdolls, "Broken", xRagdoll);
    xRagdoll.m_xJoints[0].m_uObjectB = 1;
    Tolva_Chunk_RagdollDescription::Create(xRagdolls, "Sound", xRagdoll);
    xRagdolls.Write(16, Bytes(16, 0).data());
    Put("world_chunks", "seed_ragdoll_indices", Take(xRagdolls));

    Tolva_Chunk_Memory_Stream xBlue(1024u);
    xBlue.Write(8, "Tolva   ");
    Tolva_Blueprint xParent, xChild;
    xParent.SetHashIDs(0x10u, 0);
    xChild.SetHashIDs(0x20u, 0x10u);
    Tolva_Value xValue;
    xValue.SetValue(2.5f);
    xChild.AddParameter(Tolva_GetHashID("Speed"), xValue);
    Tolva_Chunk_ExtraBlueprint::Create(xBlue, 0xC0FFEEu, xParent);
    Tolva_Chunk_ExtraBlueprint::Create(xBlue, 0xC0FFEEu, xChild);
    xBlue.Write(16, Bytes(16, 0).data());
    Put("blueprint_curves", "seed_extra_blueprints", Take(xBlue));
}
// Fonts for the world harness: a v9 font with two pages (dense capitals,
// sparse accented letters) and its kerning, then fonts the loader refuses:
// overlapping pages, glyphs out of order, kerning pairs past the table.
void FontChunks()
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut.Write(8, "Tolva   ");
    auto const Make = [] {
        Tolva_Font xFont;
        xFont.m_fFontHeight = 12.0f;
        xFont.m_xPages.resize(2);
        Tolva_Font_GlyphPage& rxCapitals = xFont.m_xPages[0];
        std::strcpy(rxCapitals.m_acTextureName, "capitals.dds");
        rxCapitals.m_iFirstCharacter = 'A';
        rxCapitals.m_iLastCharacter = 'Z';
        rxCapitals.m_uTextureWidth = rxCapitals.m_uTextureHeight = 64;
        for (int c = 'A'; c <= 'Z'; ++c)
        {
            Tolva_Font_Glyph xGlyph;
            xGlyph.m_iCharacter = c;
            xGlyph.m_fWidth = 7.0f;
            xGlyph.m_usKerningIndex = c == 'A' ? 0 : 0xFFFF;
            rxCapitals.m_xGlyphs.push_back(xGlyph);
        }
        Tolva_Font_GlyphPage& rxAccents = xFont.m_xPages[1];
        std::strcpy(rxAccents.m_acTextureName, "accents.dds");
        rxAccents.m_iFirstCharacter = 0xC0;
        rxAccents.m_iLastCharacter = 0xFF;
        rxAccents.m_uTextureWidth = rxAccents.m_uTextureHeight = 32;
        for (int c : {0xC0, 0xC9, 0xE9, 0xFF})
        {
            Tolva_Font_Glyph xGlyph;
            xGlyph.m_iCharacter = c;
            xGlyph.m_fWidth = 6.0f;
            rxAccents.m_xGlyphs.push_back(xGlyph);
        }
        return xFont;
    };
    unsigned short const ausKerning[5] = {2, 'V', 0xFFFE, 'W', 0xFFFF};
    Tolva_Chunk_Font::Create(xOut, "Seed_12", Make());
    Tolva_Chunk_Font_Kerning::Create(xOut, ausKerning, 5);
    Tolva_Font xOverlap = Make();
    xOverlap.m_xPages[1].m_iFirstCharacter = 'Y';
    Tolva_Chunk_Font::Create(xOut, "Overlap_12", xOverlap);
    Tolva_Font xUnsorted = Make();
    std::swap(xUnsorted.m_xPages[1].m_xGlyphs[1], xUnsorted.m_xPages[1].m_xGlyphs[2]);
    Tolva_Chunk_Font::Create(xOut, "Unsorted_12", xUnsorted);
    Tolva_Chunk_Font::Create(xOut, "PairsPast_12", Make());
    Tolva_Chunk_Font_Kerning::Create(xOut, ausKerning, 3);
    xOut.Write(16, Bytes(16, 0).data());
    Put("world_chunks", "seed_fonts", Take(xOut));
}
// Level message blocks: one with a payload message of the harness's payload
// type (version word, count 2, two words) and a payload-free one, one with an
// override; and a block of message version 9 with the extra-bytes flag.
void MessageBlocks()
{
    Tolva_StaticMessageBlock axBlocks[2];
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = 0x7A01;
    xMessage.m_uTargetGuid = 1200;
    Bytes const axPayload = Words({0u, 2u, 7u, 8u});
    xMessage.AllocateMessageData(static_cast<unsigned int>(axPayload.size()), false);
    std::memcpy(xMessage.GetData(), axPayload.data(), axPayload.size());
    axBlocks[0].AddMessage(xMessage);
    xMessage.m_usMessageID = 3;
    xMessage.m_fDelay = 2.0f;
    axBlocks[0].AddMessage(xMessage);
    xMessage.m_usMessageID = 5;
    axBlocks[1].AddMessage(xMessage);
    axBlocks[1].SetDestinationOverride(1200, 1300);
    Tolva_Chunk_Memory_Stream xOut(512u);
    Tolva_Chunk_StaticMessages::Create(xOut, axBlocks, 2);
    Put("chunk_smsg", "seed_two_blocks", Take(xOut));

    // One block sent through every path: never, by chance, always; at once,
    // delayed, delayed by a NaN; one aimed through the override.
    Tolva_StaticMessageBlock xSendPaths;
    float const afProbability[] = {0.0f, 0.5f, 1.0f, 1.0f};
    float const afDelay[] = {0.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), 0.0f};
    for (unsigned int u = 0; u < 4; ++u)
    {
        Tolva_StaticMessage xPath;
        xPath.m_usMessageID = 3;
        xPath.m_uTargetGuid = u == 3 ? 555u : 1200u;
        xPath.m_fProbability = afProbability[u];
        xPath.m_fDelay = afDelay[u];
        xSendPaths.AddMessage(xPath);
    }
    xSendPaths.SetDestinationOverride(555, 1300);
    Tolva_Chunk_Memory_Stream xPaths(512u);
    Tolva_Chunk_StaticMessages::Create(xPaths, &xSendPaths, 1);
    Put("chunk_smsg", "seed_send_paths", Take(xPaths));

    Bytes const axOldBlock = Words({1, 9, 1u, 1u, 0x00040005u, 1200u, 0.0f, 1.0f, 0u, 0xDDu, 0x01020304u, 0xEEu});
    Put("chunk_smsg", "seed_version9_extra_bytes",
        Cat({Words({Tolva_Chunk_StaticMessages::kuID, static_cast<unsigned int>(20 + axOldBlock.size()), 9, 0u, 1u}), axOldBlock}));
}
// An archive of old-version cutscene chunks: a version 29 cutscene with its
// legacy name lists, a camera target and a camera of version 11, a model actor
// of version 18 with a version 7 track and a version 2 attachment, and events
// of versions 4 and 9, two of them obsolete.
void OldCutscenes()
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xOut.Write(8, "Tolva   ");
    auto Start = [&xOut](TOLVA_CHUNKID uID, int iVersion, std::initializer_list<unsigned int> auWords) {
        xOut.WriteChunk_Start(static_cast<int>(uID), iVersion, 0);
        for (unsigned int u : auWords)
            xOut << u;
    };
    Start(Tolva_Chunk_Cutscene::kuID, 29, {3u, 4u, 0u, 0u, 0u});
    xOut << "old" << 0u << 0u << "" << "" << 5.0f;
    xOut << 2 << 2 << 0 << "skin_a" << 2 << "skin_c" << 0 << -1 << 1 << 0 << 0 << "idle" << 0 << -1 << 0;
    Tolva_StaticMessageBlock().WriteToChunkStream(xOut);
    xOut << 0 << 0.0f << 0.0f << 0u << 0u << 0 << 0u << 0u << 0u << 0u << "" << 0u;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_Actor::kuID, 11, {1u, 0u});
    xOut << "Target" << 0u;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_Actor::kuID, 11, {0u, 0u});
    xOut << "Camera" << 0u;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_Actor::kuID, 18, {2u, 1u});
    xOut << "model" << 0u << 0u << 0u << 2 << 0 << 5 << 1.0f << 1 << 1u << 0u << 0u;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_CutsceneTrack::kuID, 7, {});
    xOut << 2u << 0 << 0 << "path" << 0.0f << 0.0f << 0.0f << 1.0f << 0.0f << 0.0f << 0.0f << 3.0f << 0u << 1u << 1u << 0.5f << 0.0f
         << 0x10u;
    for (int i = 0; i < 2; ++i)
        xOut << 0.0f << 0.0f << 0.0f << 1.0f;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_CutsceneAttachment::kuID, 2, {0u});
    xOut << "hat" << "head" << 0u << 0u << 2 << 2 << 7 << 0;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_CutsceneEvent::kuID, 4, {13u, 0u});
    xOut << "model" << 3;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_CutsceneEvent::kuID, 4, {8u, 0u});
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_CutsceneEvent::kuID, 9, {15u, 0x40000000u});
    xOut << "model" << 1 << "" << 0 << 4 << 0u << 0x1234u << 2.0f;
    xOut.WriteChunk_End();
    Start(Tolva_Chunk_CutsceneEvent::kuID, 4, {27u, 0u});
    xOut.WriteChunk_End();
    unsigned char const aucEnd[16] = {};
    xOut.Write(sizeof aucEnd, aucEnd);
    Put("cutscene_chunks", "seed_old_versions", Take(xOut));
}

// The game's full-screen-effect components, behind their selector and
// version bytes: a displacement map and a stencil component of version 1,
// and a stencil record of an unknown version.
void GameFSFXComponents()
{
    auto Record = [](char const* szName, unsigned char ucSelector, unsigned char ucVersion, auto const& rfnWrite) {
        Tolva_Chunk_Memory_Stream xOut(64u);
        unsigned char const aucHead[2] = {ucSelector, ucVersion};
        xOut.Write(2, aucHead);
        rfnWrite(xOut);
        Put("fsfx_game_components", szName, Take(xOut));
    };
    Record("seed_displacement", 0, 1, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0x1234u << 0.5f << "ripple.tex"; });
    Record("seed_stencil", 1, 1, [](Tolva_Chunk_Stream& rxOut) { rxOut << 7u << 12u; });
    Record("seed_stencil_other_version", 1, 2, [](Tolva_Chunk_Stream& rxOut) { rxOut << 7u << 12u << 5u; });
}

// The game's cutscene records, each behind its selector byte and version
// byte: the game cutscene (version 31, final campaign flag set), a
// stop-replacing event, an x-ray event of record version 5 with its two
// curves, attach and detach events.
void GameCutsceneRecords()
{
    auto Record = [](char const* szName, unsigned char ucSelector, unsigned char ucVersion, auto const& rfnWrite) {
        Tolva_Chunk_Memory_Stream xOut(512u);
        unsigned char const aucHead[2] = {ucSelector, ucVersion};
        xOut.Write(2, aucHead);
        rfnWrite(xOut);
        Put("cutscene_game_records", szName, Take(xOut));
    };
    auto Common = [](Tolva_Chunk_Stream& rxOut) { rxOut << "Hero" << -1 << "" << 0 << 0u << 0 << 0 << 0u; };
    Record("seed_cutscene", 0, 31, [](Tolva_Chunk_Stream& rxOut) {
        ZT_Cutscene xCutscene(Tolva_String("finale"));
        xCutscene.m_bFinalCampaignCutscene = true;
        xCutscene.WriteToChunkStream(rxOut);
    });
    Record("seed_stop_replacing", 1, 14, [](Tolva_Chunk_Stream& rxOut) { rxOut << 0 << "Hero" << -1 << "" << 0 << 0u << 0 << 0 << false; });
    Record("seed_xray", 2, 14, [&Common](Tolva_Chunk_Stream& rxOut) {
        rxOut << 5;
        Common(rxOut);
        rxOut << 4.0f << 0.5f;
        Tolva_Graph<float> xCurve;
        xCurve.Initialise(2, 0.0f, 1.0f, 0.0f, 1.0f);
        xCurve.WriteToChunkStream(rxOut, false, false);
        xCurve.WriteToChunkStream(rxOut, false, false);
        rxOut << 2 << 0xCu << 0xDu;
    });
    Record("seed_attach", 3, 14, [&Common](Tolva_Chunk_Stream& rxOut) {
        rxOut << 0u;
        Common(rxOut);
        rxOut << "hero";
    });
    Record("seed_detach", 4, 14, [&Common](Tolva_Chunk_Stream& rxOut) {
        rxOut << 0u;
        Common(rxOut);
    });
}

// Backend items: the first byte tells the harness whether to unscramble.
void BinaryItems()
{
    for (bool bScrambled : {false, true})
    {
        Tolva_Data_Buffer xBuffer(256, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        xWriter.EncodeHeader();
        xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY);
        xWriter.EncodeItem(70000);
        xWriter.EncodeItem(-5);
        xWriter.EncodeItem("event");
        xWriter.EncodeItem(2.5);
        xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY_END);
        xWriter.EncodeMarker(Tolva_UBJSON::TYPE_HASHED_OBJECT);
        xWriter.EncodeObjectEntry(0x1234u, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        xWriter.EncodeObjectEntry(0x10u, 18446744073709551615ULL);
        xWriter.EncodeHash(0x20u);
        xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY);
        xWriter.EncodeItem(true);
        xWriter.EncodeMarker(Tolva_UBJSON::TYPE_ARRAY_END);
        xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END);
        if (bScrambled)
            xWriter.Obfuscate(0x0123456789ABCDEFULL);
        Bytes axBytes{static_cast<unsigned char>(bScrambled ? 1 : 0)};
        auto const* p = reinterpret_cast<unsigned char const*>(xBuffer.GetStart());
        axBytes.insert(axBytes.end(), p, p + xBuffer.GetNumBytesWritten());
        Put("ubjson_reader", bScrambled ? "seed_scrambled" : "seed_items", axBytes);
    }
}
// Tolva_FuzzSeeds_Sound.cpp: sound chunks and saves.
void SoundAndSaves();
// Tolva_FuzzSeeds_Wave.cpp: wave files for the wave decoder.
void WaveFiles();
// Tolva_FuzzSeeds_Network.cpp: packed message headers and batches.
void NetworkMessages();
// Tolva_FuzzSeeds_BulletCamSync.cpp: the first-generation bullet camera's runs.
void BulletCamSyncSeeds();
// Tolva_FuzzSeeds_Renderer.cpp: the renderer data file and the environment chunk.
void RendererDataFile();
void EnvironmentChunks();
void ShadowParameters();
void DFFontSettings();
// Tolva_FuzzSeeds_Stream.cpp: stream frames and LAN finder packets.
void StreamFrames();
void LanFinderPackets();
// Tolva_FuzzSeeds_Texture.cpp: texture names and streaming indices.
void TextureChunks();
void VolumeTextureChunks();
// Tolva_FuzzSeeds_Collision.cpp: collision mesh and compound proxy records.
void CollisionRecords();
// Tolva_FuzzSeeds_StaticMessagePayloads.cpp: stored static message payloads.
void StaticMessagePayloads();
// Tolva_FuzzSeeds_Triggers.cpp: activatable and trigger records, create data.
void TriggerRecords();
// Tolva_FuzzSeeds_MenuObjects.cpp: menu object records and their sub-records.
void MenuObjectRecords();
// Tolva_FuzzSeeds_MenuWidgets.cpp: command lists, button settings, element and widget records.
void MenuWidgetRecords();
// Tolva_FuzzSeeds_MenuTexts.cpp: text and status text records.
void MenuTextRecords();
void MenuSequences();
// Tolva_FuzzSeeds_MenuCommandLists.cpp: menu command lists.
void MenuCommandLists();
// Tolva_FuzzSeeds_MenuBasicWidgets.cpp: path, group, button and check box records.
void MenuBasicWidgetRecords();
// Tolva_FuzzSeeds_MenuListBoxes.cpp: list box records.
void MenuListBoxRecords();
// Tolva_FuzzSeeds_FSFX.cpp: full-screen effect templates and handler records.
void FSFXRecords();
// Tolva_FuzzSeeds_Recon.cpp: analytics configuration replies and settings files.
void ReconSeeds();
void GUILayerRecords();
// Tolva_FuzzSeeds_MenuGridDropDown.cpp: drop-down and grid records.
void MenuGridDropDownRecords();
// Tolva_FuzzSeeds_MenuListWidgets.cpp: text list and list view records.
void MenuListWidgetRecords();
// Tolva_FuzzSeeds_MenuImages.cpp: image and custom element records.
void MenuImageRecords();
// Tolva_FuzzSeeds_MenuAnims.cpp: animation element, flip-book and video element records.
void MenuAnimRecords();
// Tolva_FuzzSeeds_MenuValueWidgets.cpp: slider and numeric widget records.
void MenuValueWidgetRecords();
// Tolva_FuzzSeeds_MenuInputWidgets.cpp: progress bar and text box records.
void MenuInputWidgetRecords();
// Tolva_FuzzSeeds_Constraints.cpp: constraint records.
void ConstraintRecords();
void AnimationEffectRecords();
// Tolva_FuzzSeeds_LevelLogic.cpp: level-logic entity records and payloads.
void LevelLogicRecords();
// Tolva_FuzzSeeds_Volumes.cpp: volume groups and the volume entities' records.
void VolumeRecords();
// Tolva_FuzzSeeds_CameraEffectVolumes.cpp: camera and effect volume records, radial-force payloads.
void CameraEffectVolumes();
// Tolva_FuzzSeeds_DynamicLights.cpp: dynamic light records, create data and payloads.
void DynamicLightRecords();
// Tolva_FuzzSeeds_DialogueController.cpp: dialogue controller records.
void DialogueControllerRecords();
// Tolva_FuzzSeeds_DialogueFlowGraph.cpp: dialogue flow graph records.
void DialogueFlowGraphRecords();
// Tolva_FuzzSeeds_PFXEffects.cpp: particle-effect entity records and create streams.
void PFXEffectRecords();
// Tolva_FuzzSeeds_PFXTemplates.cpp: particle-effect template records.
void PFXTemplateRecords();
// Tolva_FuzzSeeds_WorldControl.cpp: teleport, conveyor, constraint entity and actor controller records.
void WorldControlRecords();
// Tolva_FuzzSeeds_PlayerInfo.cpp: player info records, create and update payloads, client messages.
void PlayerInfoRecords();
// Tolva_FuzzSeeds_Hierarchy.cpp: skin and clip chunks.
void HierarchyChunks();
// Tolva_FuzzSeeds_Objectives.cpp: objective, marker, start, profile and template records.
void ObjectiveRecords();
// Tolva_FuzzSeeds_AIMarkup.cpp: AI markup records and payloads.
void AIMarkupRecords();
// Tolva_FuzzSeeds_GameMarkupNodes.cpp: the game's cover point, oriented node and sniper point records.
void GameMarkupNodeRecords();
// Tolva_FuzzSeeds_CoverPeek.cpp: the cover peek helper's saved state.
void CoverPeekRecords();
// Tolva_FuzzSeeds_ActorBrain.cpp: the actor brain's record and the tactical route's.
void ActorBrainRecords();
// Tolva_FuzzSeeds_GamesceneMarkup.cpp: the game's gamescene markup records.
void GamesceneMarkupRecords();
// Tolva_FuzzSeeds_Spawning.cpp: the game's spawning records and payloads.
void SpawningRecords();
// Tolva_FuzzSeeds_LocationMarkup.cpp: the game's location markup records.
void LocationMarkupRecords();
// Tolva_FuzzSeeds_Animation.cpp: body-part records and face records.
void AnimationRecords();
// Tolva_FuzzSeeds_Moves.cpp: movement system, move and move data records.
void MoveRecords();
// Tolva_FuzzSeeds_Difficulty.cpp: stored difficulty records.
void DifficultyRecords();
// Tolva_FuzzSeeds_Investigations.cpp: investigation and investigation manager records.
void InvestigationRecords();
void SaveGameRecords();
// Tolva_FuzzSeeds_PlayerProfile.cpp: the player profile and its loadout records.
void PlayerProfileRecords();
// Tolva_FuzzSeeds_LobbyRecord.cpp: lobby settings with their binary record.
void LobbyRecords();
// Tolva_FuzzSeeds_LobbyMessages.cpp: the lobby's protocol messages.
void LobbyMessages();
// Tolva_FuzzSeeds_VoteMessages.cpp: the lobby's voting messages.
void VoteMessages();
// Tolva_FuzzSeeds_ServerSettings.cpp: the server settings' option and preset blueprints.
void ServerSettingsBlueprints();
// Tolva_FuzzSeeds_EquipmentRecords.cpp: the equipment's save record and create data.
void EquipmentRecords();
// Tolva_FuzzSeeds_StatTracker.cpp: the statistics store's records and blocks.
void StatTrackerRecords();
// Tolva_FuzzSeeds_GamePhysicalObject.cpp: the game server physical object's records and payloads.
void GamePhysicalObjectRecords();
// Tolva_FuzzSeeds_GameObjectives.cpp: the game's objective and marker records, create streams and payloads.
void GameObjectiveSeeds();
// Tolva_FuzzSeeds_DamageMessages.cpp: damage records in both message forms.
void DamageMessages();
// Tolva_FuzzSeeds_BulletIntersections.cpp: a bullet's packed intersection lists.
void BulletIntersections();
// Tolva_FuzzSeeds_BallisticsPathNode.cpp: a shot's path nodes in both forms.
void BallisticsPathNodes();
// Tolva_FuzzSeeds_PlayerCommands.cpp: the actor's player commands in both encodings.
void PlayerCommands();
// Tolva_FuzzSeeds_Actor.cpp: the actor's save record and create stream.
void ActorRecords();
// Tolva_FuzzSeeds_ClientActor.cpp: the client actor's create runs and updates.
void ClientActorSeeds();
// Tolva_FuzzSeeds_ActorMoves.cpp: the actor moves' member records.
void ActorMoveRecords();
// Tolva_FuzzSeeds_GameSequenceData.cpp: the game's layer sequence data records.
void GameSequenceDataRecords();
// Tolva_FuzzSeeds_VertebrateStatus.cpp: actors' animation statuses.
void VertebrateStatusRecords();
// Tolva_FuzzSeeds_Projectiles.cpp: projectile create requests.
void ProjectileCreateRequests();
void ProjectileSaveRecords();
void ProjectileClientMessages();
void AmmoCrateSeeds();
// Tolva_FuzzSeeds_Animals.cpp: the animal's record, create stream and messages.
void AnimalSeeds();
// Tolva_FuzzSeeds_GameVolumeTriggers.cpp: the game volume triggers, airlocks and timelapses.
void GameVolumeTriggerSeeds();
void PickupSeeds();
void ClientPickupSeeds();
// Tolva_FuzzSeeds_Traps.cpp: the server trap's record, placement and defuse messages.
void TrapSeeds();
void ServerVehicleSeeds();
void MotorbikeSeeds();
// Tolva_FuzzSeeds_CombatVehicles.cpp: the tank's, Goliath's, half-track's and armoured car's records.
void CombatVehicleSeeds();
// Tolva_FuzzSeeds_PhysicsProps.cpp: the physics props' records, create streams and updates.
void PhysicsPropSeeds();
void DamageVolumeSeeds();
void SearchTriggerSeeds();
// Tolva_FuzzSeeds_Grenades.cpp: the grenade throw's and reaction's records and saved states.
void GrenadeRecords();
// Tolva_FuzzSeeds_LocationDefend.cpp: the location-defend records and saved states.
void LocationDefendRecords();
// Tolva_FuzzSeeds_TruckMovement.cpp: the truck movement's saved states.
void TruckMovementRecords();
// Tolva_FuzzSeeds_ValidateLKP.cpp: the last-known-position validation's record and saved states.
void ValidateLKPRecords();
// Tolva_FuzzSeeds_BirdsNest.cpp: the birds' nest's records.
void BirdsNestRecords();
void FlockRecords();
// Tolva_FuzzSeeds_Scenery.cpp: the scenery actors' records and saved states, the animal movement's saved state.
void SceneryRecords();
// Tolva_FuzzSeeds_SearchLight.cpp: the search lights' records and the searching node's saved state.
void SearchLightRecords();
// Tolva_FuzzSeeds_Vehicles.cpp: the vehicles' client updates and create streams.
void VehicleSeeds();
// Tolva_FuzzSeeds_ScriptingExtras.cpp: the profile and state triggers, camera data and camera volumes, the HUD markers.
void ConditionTriggerRecords();
void CameraVolumeDataRecords();
void HUDMarkerRecords();
// Tolva_FuzzSeeds_AdvanceOnPosition.cpp: the advance on position's record and saved states.
void AdvanceOnPositionRecords();
// Tolva_FuzzSeeds_PassiveSniping.cpp: the passive sniping record and saved states.
void PassiveSnipingRecords();
// Tolva_FuzzSeeds_Rescue.cpp: the rescue record and saved states; the rescue manager's record.
void RescueRecords();
void RescueManagerRecords();
// Tolva_FuzzSeeds_ExplosiveReactions.cpp: the explosive reactions' records and the heard-TNT saved state.
void ExplosiveReactionStates();
// Tolva_FuzzSeeds_CloseCombat.cpp: the close-combat record and saved states.
void CloseCombatRecords();
// Tolva_FuzzSeeds_SpawnManagerNodes.cpp: the spawn manager actions' records and saved states.
void SpawnManagerNodeRecords();
// Tolva_FuzzSeeds_TeamGoals.cpp: the team goal-assignment records and saved states.
void TeamGoalAssignmentRecords();
// Tolva_FuzzSeeds_Squad.cpp: squad records and the squad's member and shoot-at messages.
void SquadRecords();
// Tolva_FuzzSeeds_SquadActions.cpp: the squad actions' node and tree records.
void SquadActionRecords();
void LocationPatrolRecords();
void SquadTallyRecords();
void TurretMountRecords();
// Tolva_FuzzSeeds_SnuffBox.cpp: the snuff-box spawner's record, the box's payloads and create data.
void SnuffBoxSeeds();
void VehicleActionRecords();
// Tolva_FuzzSeeds_FireWeapon.cpp: the fire-weapon node's save record and authored record.
void FireWeaponRecords();
// Tolva_FuzzSeeds_AggressiveSearch.cpp: the aggressive search's records.
void AggressiveSearchRecords();
// Tolva_FuzzSeeds_StanceActions.cpp: the set-stance, stop-movement and tag-enemies records.
void StanceActionRecords();
void ConversationRecords();
void GameMoveToRecords();
void GameLookAtStates();
void GamePlayMoveRecords();
// Tolva_FuzzSeeds_GameTreeNodes.cpp: the game conditions' and decorators' records and node states.
void GameTreeNodeRecords();
// Tolva_FuzzSeeds_SuspiciousSearch.cpp: the suspicious search's saved state and authored record.
void SuspiciousSearchRecords();
// Tolva_FuzzSeeds_TacticalPositions.cpp: the tactical position actions' records and saved states.
void TacticalPositionRecords();
void GameScoreItems();
// Tolva_FuzzSeeds_TankMovement.cpp: the tank movement's save record.
void TankMovementRecords();
// Tolva_FuzzSeeds_Zones.cpp: the kill and controlled zones' records, create streams and messages.
void ZoneRecords();
} // namespace Tolva_FuzzSeeds

int main(int argc, char** argv)
{
    using namespace Tolva_FuzzSeeds;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tolva_fuzz_seeds DIR\n");
        return 2;
    }
    g_szRoot = argv[1];
    Tolva_FuzzSupport::Start();
    // Records that carry the time they were written get one fixed time, so
    // writing the seeds again changes only what the writers changed.
    Tolva_Time xSeedTime;
    xSeedTime.m_uYear = 2026;
    xSeedTime.m_uHour = 12;
    Tolva_Time_System::Test_SetFixedTime(&xSeedTime);
    Archives();
    SaveBlocks();
    EntityChunks();
    ServerEntityRecords();
    DelayedMessages();
    DialogueChunks();
    InterfaceAndPhysicsChunks();
    FontChunks();
    MessageBlocks();
    OldCutscenes();
    GameCutsceneRecords();
    GameFSFXComponents();
    SoundAndSaves();
    WaveFiles();
    RendererDataFile();
    EnvironmentChunks();
    ShadowParameters();
    DFFontSettings();
    Tolva_FuzzSeeds_WorldFx::Write(&Put);
    Records();
    ExpressionsAndFlowGraphs();
    Texts();
    RemoteConsole();
    Bits();
    BinaryItems();
    BulletCamSyncSeeds();
    NetworkMessages();
    StreamFrames();
    LanFinderPackets();
    TextureChunks();
    VolumeTextureChunks();
    CollisionRecords();
    StaticMessagePayloads();
    TriggerRecords();
    ConstraintRecords();
    AnimationEffectRecords();
    LevelLogicRecords();
    VolumeRecords();
    CameraEffectVolumes();
    DynamicLightRecords();
    DialogueControllerRecords();
    DialogueFlowGraphRecords();
    PFXEffectRecords();
    PFXTemplateRecords();
    WorldControlRecords();
    PlayerInfoRecords();
    HierarchyChunks();
    ObjectiveRecords();
    AIMarkupRecords();
    GameMarkupNodeRecords();
    CoverPeekRecords();
    ActorBrainRecords();
    GamesceneMarkupRecords();
    SpawningRecords();
    LocationMarkupRecords();
    AnimationRecords();
    MoveRecords();
    DifficultyRecords();
    InvestigationRecords();
    SaveGameRecords();
    PlayerProfileRecords();
    LobbyRecords();
    LobbyMessages();
    VoteMessages();
    ServerSettingsBlueprints();
    EquipmentRecords();
    StatTrackerRecords();
    GamePhysicalObjectRecords();
    DamageMessages();
    BulletIntersections();
    BallisticsPathNodes();
    PlayerCommands();
    ActorRecords();
    ClientActorSeeds();
    ActorMoveRecords();
    GameSequenceDataRecords();
    SquadRecords();
    SquadActionRecords();
    LocationPatrolRecords();
    SquadTallyRecords();
    TurretMountRecords();
    SnuffBoxSeeds();
    VehicleActionRecords();
    FireWeaponRecords();
    AggressiveSearchRecords();
    StanceActionRecords();
    ConversationRecords();
    GameMoveToRecords();
    GameLookAtStates();
    GamePlayMoveRecords();
    GameTreeNodeRecords();
    SuspiciousSearchRecords();
    TacticalPositionRecords();
    GameScoreItems();
    VertebrateStatusRecords();
    ProjectileCreateRequests();
    ProjectileSaveRecords();
    ProjectileClientMessages();
    AmmoCrateSeeds();
    AnimalSeeds();
    GameVolumeTriggerSeeds();
    PickupSeeds();
    ClientPickupSeeds();
    TrapSeeds();
    ServerVehicleSeeds();
    MotorbikeSeeds();
    CombatVehicleSeeds();
    PhysicsPropSeeds();
    DamageVolumeSeeds();
    SearchTriggerSeeds();
    GrenadeRecords();
    LocationDefendRecords();
    TruckMovementRecords();
    ValidateLKPRecords();
    SceneryRecords();
    SearchLightRecords();
    VehicleSeeds();
    AdvanceOnPositionRecords();
    PassiveSnipingRecords();
    RescueRecords();
    RescueManagerRecords();
    ExplosiveReactionStates();
    CloseCombatRecords();
    SpawnManagerNodeRecords();
    TeamGoalAssignmentRecords();
    GameObjectiveSeeds();
    TankMovementRecords();
    ConditionTriggerRecords();
    CameraVolumeDataRecords();
    HUDMarkerRecords();
    BirdsNestRecords();
    FlockRecords();
    ZoneRecords();
    MenuObjectRecords();
    MenuWidgetRecords();
    MenuTextRecords();
    MenuSequences();
    MenuCommandLists();
    MenuBasicWidgetRecords();
    MenuListBoxRecords();
    FSFXRecords();
    ReconSeeds();
    GUILayerRecords();
    MenuGridDropDownRecords();
    MenuListWidgetRecords();
    MenuImageRecords();
    MenuAnimRecords();
    MenuValueWidgetRecords();
    MenuInputWidgetRecords();
    Tolva_Blueprint_System::Reset();
    Tolva_Blackboard_System::Reset();
    return g_iFailures ? 1 : 0;
}
