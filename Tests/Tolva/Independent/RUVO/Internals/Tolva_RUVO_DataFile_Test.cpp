// The renderer data file: the offline writer's output read back, damaged
// files refused whole, defaults for names that refer to nothing, enciphered
// code blobs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFileGroup.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_ShaderCipher.h"
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"

namespace tolva_ruvo_datafile_test
{
typedef Tolva_RUVO_DataFileWriter Writer;

// Fills the blob with the bytes ucSeed, ucSeed + 7, ucSeed + 14 and so on, cut to 8 bits, so blobs
// of different seeds can be told apart. Seed 40 and size 9 give 40, 47 up to 96.
Writer::Code MakeCode(uint64_t uKey, unsigned int uSize, unsigned char ucSeed, bool bEnciphered = true)
{
    Writer::Code xCode;
    xCode.m_uVariantKey = uKey;
    xCode.m_bEnciphered = bEnciphered;
    for (unsigned int i = 0; i < uSize; ++i)
        xCode.m_aucCode.push_back(static_cast<unsigned char>(ucSeed + i * 7));
    return xCode;
}

// One of every record kind, with values that differ from every default.
Writer MakeFullWriter()
{
    Writer xWriter;
    // The length of 3 matters: DamagedContentsAreRefusedWhole patches words at offsets counted by
    // hand from this block and the first shader. A change to either shifts the offsets 19, 31 and
    // 36 used there.
    xWriter.m_acStrings = {'a', 'b', 'c'};

    Writer::Shader xVertex{0x1001, 1, {}};
    // Both halves of the 64-bit key are set, so a key cut to 32 bits would not compare equal. The
    // 21 enciphered bytes are no multiple of the 8-byte cipher block, so they are stored as 24 and
    // must come back as 21.
    Writer::Code xCode = MakeCode(0x0000200200003003ull, 21, 5);
    // Names of kind 1 count up from this first index: 0xAAA1 gets 4, the 0 leaves index 5 without
    // a name, and 0xAAA3 gets 6. Kind 4 keeps its first index unset here, and its one name is
    // expected at 0.
    xCode.m_auReflectionFirst[1] = 4;
    xCode.m_aauReflectionNames[1] = {0xAAA1, 0, 0xAAA3};
    xCode.m_aauReflectionNames[4] = {0xBBB0};
    xVertex.m_axCode.push_back(xCode);
    xVertex.m_axCode.push_back(MakeCode(7, 9, 40, false));
    xWriter.m_axShaders.push_back(xVertex);
    // Reuses the variant key of the first shader's blob, so keys need to be unique only within a
    // shader. Its 32 bytes fill whole cipher blocks and need no padding.
    xWriter.m_axShaders.push_back(Writer::Shader{0x1002, 5, {MakeCode(0x0000200200003003ull, 32, 9)}});

    Writer::TessShaderGroup xGroup;
    xGroup.m_bHasSlot0 = xGroup.m_bHasSlot4 = true;
    xGroup.m_xSlot0 = Writer::Shader{0x1101, 2, {MakeCode(1, 8, 1)}};
    xGroup.m_xSlot4 = Writer::Shader{0x1104, 3, {MakeCode(2, 3, 2)}};
    xWriter.m_axTessShaderGroups.push_back(xGroup);

    Tolva_RUVO_DataFile_DepthStencilState xDS;
    xDS.m_uHash = 0x2001;
    xDS.m_xState.m_uDepthTestEnable = 1;
    xDS.m_xState.m_uDepthWriteEnable = 1;
    xDS.m_xState.m_uDepthCompareFunction = 4;
    xDS.m_xState.m_uStencilEnable = 1;
    // The read and write masks, and the front and back operations below, hold different values, so
    // two fields swapped between writer and reader make the byte comparison fail.
    xDS.m_xState.m_uStencilReadMask = 0x0F;
    xDS.m_xState.m_uStencilWriteMask = 0xF0;
    xDS.m_xState.m_uDepthClipMode = 1;
    xDS.m_xState.m_uFrontStencilFail = 1;
    xDS.m_xState.m_uFrontDepthStencilPass = 2;
    xDS.m_xState.m_uFrontDepthFail = 3;
    xDS.m_xState.m_uFrontStencilCompare = 5;
    xDS.m_xState.m_uStencilReference = 0x42;
    xDS.m_xState.m_uBackStencilFail = 4;
    xDS.m_xState.m_uBackDepthStencilPass = 5;
    xDS.m_xState.m_uBackDepthFail = 6;
    xDS.m_xState.m_uBackStencilCompare = 2;
    xDS.m_afValues[0] = 0.25f;
    xDS.m_afValues[1] = 0.75f;
    xWriter.m_axDepthStencilStates.push_back(xDS);

    Tolva_RUVO_DataFile_RasterState xRS;
    xRS.m_uHash = 0x3001;
    // The negative bias shows that the sign survives the file, and the two floats differ so that
    // they cannot change places unnoticed.
    xRS.m_xState = {1, 2, 1, {0, 1, 1, 0}, -7, 0.5f, 1.5f};
    xWriter.m_axRasterStates.push_back(xRS);

    xWriter.m_axBlendStates.push_back({0x4001, {6, 7, 0, 1, 9, 4}});
    xWriter.m_axBlendStates.push_back({0x4002, {2, 3, 1, 4, 5, 2}});

    Tolva_RUVO_VertexLayout xLayout;
    xLayout.m_uHash = 0x5001;
    xLayout.m_axElements.push_back({1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0});
    xLayout.m_axElements.push_back({2, 1, Tolva_RUVO_Format::Make(9, 5), 12, 0, 0});
    xLayout.m_axElements.push_back({9, 0, Tolva_RUVO_Format::Make(4, 1), 0, 1, 1});
    xWriter.m_axVertexLayouts.push_back(xLayout);
    xWriter.m_axTessDomainLayouts.push_back({0x5101, {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0}}});

    // Both maps use the key 0x6001 but hold lists of different lengths, two names against one, so
    // a reader that mixed up the maps would be seen.
    xWriter.m_axRootSignatureMaps[0].push_back({0x6001, {0x8001, 0x8002}});
    xWriter.m_axRootSignatureMaps[1].push_back({0x6001, {0x1001}});

    xWriter.m_axDescriptorTables.push_back({0x7001, {{0x7A01, -3}, {0x7A02, 12}}});
    // Three outcomes in one signature: a table that exists, a kind other than 0, and a kind 0
    // element whose table 0x7999 is in no record. The reader has to resolve the first, and leave
    // the other two without a table.
    xWriter.m_axRootSignatures.push_back({0x6001, {{0, 0x7001}, {2, 0}, {0, 0x7999}}});

    Tolva_RUVO_DataFile_Pipeline xPipeline;
    xPipeline.m_uHash = 0x8001;
    xPipeline.m_uDepthStencilState = 0x2001;
    xPipeline.m_uRasterState = 0x3001;
    // Two bits are joined so that the test can compare the whole flag word and notice if the
    // reader kept just one of them.
    xPipeline.m_uFlags = Tolva_RUVO_DataFile_Pipeline::kuTileFlag | 1;
    xPipeline.m_auBlendStates[0] = 0x4001;
    xPipeline.m_auBlendStates[1] = 0x4002;
    xPipeline.m_auBlendStates[3] = 0x4FFF;   // names no blend state
    Tolva_RUVO_Pipeline& rxP = xPipeline.m_xPipeline;
    rxP.m_uVertexLayout = 0x5001;
    rxP.m_uTessDomainLayout = 0x5101;
    rxP.m_uRootSignature = 0x6001;
    rxP.m_uVertexShader = 0x1001;
    rxP.m_uHullShader = 0x1104;
    rxP.m_uDomainShader = 0x1101;
    // No shader record has the hash 0x1009, nor the 0x100C given to the compute shader below. The
    // file is still accepted, and both hashes are expected back unchanged, so shader names are not
    // checked against the records on reading.
    rxP.m_uGeometryShader = 0x1009;
    rxP.m_uPixelShader = 0x1002;
    rxP.m_uComputeShader = 0x100C;
    rxP.m_uPrimitiveTopology = 5;
    rxP.m_bKeptFlag = true;
    rxP.m_uKeptByte = 0x33;
    rxP.m_uBlendEnableBits = 0x03;
    // The sixteen hex digits all differ, so a lost half or swapped bytes in the 64-bit value would
    // show.
    rxP.m_uColourWriteMasks = 0x123456789ABCDEF0ull;
    rxP.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    rxP.m_axColourFormats[1] = Tolva_RUVO_Format::Make(6, 5);
    rxP.m_xDepthFormat = Tolva_RUVO_Format::Make(15, 7);
    xWriter.m_axPipelines.push_back(xPipeline);

    Tolva_RUVO_DataFile_Pipeline xBare;   // names no states at all
    xBare.m_uHash = 0x8002;
    xBare.m_xPipeline.m_uRootSignature = 0x6001;
    xBare.m_xPipeline.m_uComputeShader = 0x1002;
    xWriter.m_axPipelines.push_back(xBare);
    return xWriter;
}

// Uses EXPECT_TRUE since the ASSERT macros of gtest return without a value and so cannot stand in
// a function that returns one. After a failed write the caller goes on with whatever bytes there
// are, and its own read then reports the failure as well.
std::vector<unsigned char> WriteFile(Writer const& rxWriter)
{
    std::vector<unsigned char> aucFile;
    EXPECT_TRUE(rxWriter.WriteFile(aucFile));
    return aucFile;
}

// Reads the whole container, header and compressed frame, through a memory stream. Callers often
// pass a temporary vector and look at the group afterwards, so the group must not depend on these
// bytes once the call has returned.
bool ReadFile(Tolva_RUVO_DataFileGroup& rxGroup, std::vector<unsigned char> const& raucFile)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(raucFile.data()), static_cast<unsigned int>(raucFile.size()));
    return rxGroup.ReadFromChunkStream(xStream);
}

// Compares the raw bytes, so a field added to the state is covered without a change here. Padding
// bytes, if the struct ever gained some, would take part too.
void ExpectSameDepthStencil(Tolva_RUVO_DepthStencilState const& a, Tolva_RUVO_DepthStencilState const& b)
{
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
}

TEST(Tolva_RUVO_DataFile, WriterAndReaderAgreeOnEveryRecord)
{
    Writer const xWriter = MakeFullWriter();
    Tolva_RUVO_DataFileGroup xGroup;
    // Has to be an ASSERT: the next line dereferences the data file, which is null after a refused
    // read.
    ASSERT_TRUE(ReadFile(xGroup, WriteFile(xWriter)));
    Tolva_RUVO_DataFile const& rxFile = *xGroup.GetDataFile();

    // Shaders and code blobs (the last written first), deciphered, with reflection.
    ASSERT_EQ(2u, rxFile.m_axShaders.size());
    Tolva_RUVO_Shader const* pxVertex = rxFile.GetShaderByHash(0x1001);
    ASSERT_NE(nullptr, pxVertex);
    EXPECT_EQ(1, pxVertex->m_uKind);
    ASSERT_EQ(2u, pxVertex->m_apxCode.size());
    // Blob i of n is found at n - 1 - i, so the plain blob written second is entry 0 and the
    // enciphered one entry 1. Comparing whole vectors also checks the length, so leftover cipher
    // padding would fail here.
    EXPECT_EQ(xWriter.m_axShaders[0].m_axCode[1].m_aucCode, pxVertex->m_apxCode[0]->m_aucCode);
    EXPECT_EQ(xWriter.m_axShaders[0].m_axCode[0].m_aucCode, pxVertex->m_apxCode[1]->m_aucCode);
    Tolva_RUVO_ShaderCode const& rxCode = *pxVertex->m_apxCode[1];
    EXPECT_EQ(0x0000200200003003ull, rxCode.m_uVariantKey);
    // The index is the kind's first index plus the place in the list: 4 + 0 for 0xAAA1 and 4 + 2
    // for 0xAAA3. The empty place between them still counts, but looking up the hash 0 finds
    // nothing.
    EXPECT_EQ(4u, rxCode.m_xReflection.GetIndex(1, 0xAAA1));
    EXPECT_EQ(6u, rxCode.m_xReflection.GetIndex(1, 0xAAA3));
    EXPECT_EQ(Tolva_RUVO_ShaderReflection::kuNotFound, rxCode.m_xReflection.GetIndex(1, 0));
    EXPECT_EQ(0u, rxCode.m_xReflection.GetIndex(4, 0xBBB0));
    // Shaders keep the order in which they were written, unlike the blobs inside them.
    EXPECT_EQ(1u, rxFile.GetShaderIndexByHash(0x1002));
    EXPECT_EQ(Tolva_RUVO_DataFile::kuNotFound, rxFile.GetShaderIndexByHash(0x1999));

    // Tessellation groups: slots 0 and 4.
    ASSERT_EQ(1u, rxFile.m_axTessShaderGroups.size());
    // Compares addresses: the lookup must search past slot 0 and hand out the slot itself, not a
    // copy.
    EXPECT_EQ(&rxFile.m_axTessShaderGroups[0].m_axSlots[4], rxFile.GetTessShaderByHash(0x1104));
    EXPECT_EQ(xWriter.m_axTessShaderGroups[0].m_xSlot0.m_axCode[0].m_aucCode,
              rxFile.GetTessShaderByHash(0x1101)->GetFirstCode()->m_aucCode);

    // States.
    ASSERT_NE(nullptr, rxFile.GetDepthStencilStateByHash(0x2001));
    ExpectSameDepthStencil(xWriter.m_axDepthStencilStates[0].m_xState, rxFile.GetDepthStencilStateByHash(0x2001)->m_xState);
    EXPECT_EQ(0.75f, rxFile.m_axDepthStencilStates[0].m_afValues[1]);
    Tolva_RUVO_RasterState const& rxRaster = rxFile.GetRasterStateByHash(0x3001)->m_xState;
    EXPECT_EQ(2, rxRaster.m_uCullMode);
    EXPECT_EQ(1, rxRaster.m_auSwitches[2]);
    EXPECT_EQ(-7, rxRaster.m_iDepthBias);
    EXPECT_EQ(1.5f, rxRaster.m_fSlopeScaledDepthBias);
    EXPECT_EQ(1u, rxFile.GetBlendStateIndexByHash(0x4002));
    EXPECT_EQ(9, rxFile.GetBlendStateByHash(0x4001)->m_xState.m_uDstAlpha);

    // Layouts.
    Tolva_RUVO_VertexLayout const* pxLayout = rxFile.GetVertexLayoutByHash(0x5001);
    ASSERT_NE(nullptr, pxLayout);
    ASSERT_EQ(3u, pxLayout->m_axElements.size());
    Tolva_RUVO_VertexElement const& rxInstance = pxLayout->m_axElements[2];
    EXPECT_EQ(9, rxInstance.m_uSemantic);
    EXPECT_EQ(Tolva_RUVO_Format::Make(4, 1), rxInstance.m_xFormat);
    EXPECT_EQ(1, rxInstance.m_uBufferIndex);
    EXPECT_EQ(1, rxInstance.m_uStep);
    EXPECT_EQ(12, pxLayout->m_axElements[1].m_uOffset);
    EXPECT_EQ(0u, rxFile.GetTessDomainLayoutIndexByHash(0x5101));

    // Root-signature maps, descriptor tables, root signatures in both forms.
    std::vector<Tolva_RUVO_Name> const* paxUsers = rxFile.m_axRootSignatureMaps[0].GetUsedByRootSignature(0x6001);
    ASSERT_NE(nullptr, paxUsers);
    ASSERT_EQ(2u, paxUsers->size());
    EXPECT_EQ(0x8002u, (*paxUsers)[1].m_uHash);
    EXPECT_EQ(1u, rxFile.m_axRootSignatureMaps[1].GetUsedByRootSignature(0x6001)->size());
    EXPECT_EQ(nullptr, rxFile.m_axRootSignatureMaps[0].GetUsedByRootSignature(0x6002));
    Tolva_RUVO_DescriptorTable const* pxTable = rxFile.GetDescriptorTableByHash(0x7001);
    ASSERT_NE(nullptr, pxTable);
    EXPECT_EQ(-3, pxTable->m_axEntries[0].m_iValue);
    EXPECT_EQ(0x7A02u, pxTable->m_axEntries[1].m_uHash);
    // The same signature is kept in two forms. The record form names its table by hash, while the
    // RUVO form below holds a pointer, which must be the very table that GetDescriptorTableByHash
    // returns.
    EXPECT_EQ(0x7001u, rxFile.GetRootSignatureByHash(0x6001)->m_axElements[0].m_uTable);
    Tolva_RUVO_RootSignature const* pxSignature = rxFile.GetRUVORootSignatureByHash(0x6001);
    ASSERT_NE(nullptr, pxSignature);
    ASSERT_EQ(3u, pxSignature->m_axElements.size());
    EXPECT_EQ(0u, pxSignature->m_axElements[0].m_uKind);
    EXPECT_EQ(pxTable, pxSignature->m_axElements[0].m_pxTable);
    EXPECT_EQ(3u, pxSignature->m_axElements[1].m_uKind);   // other kinds stay 3
    EXPECT_EQ(0u, pxSignature->m_axElements[2].m_uKind);   // a missing table: none
    EXPECT_EQ(nullptr, pxSignature->m_axElements[2].m_pxTable);

    // The pipeline, with its states copied in.
    Tolva_RUVO_DataFile_Pipeline const* pxRecord = rxFile.GetPipelineByHash(0x8001);
    ASSERT_NE(nullptr, pxRecord);
    Tolva_RUVO_Pipeline const& rxP = pxRecord->m_xPipeline;
    Tolva_RUVO_Pipeline const& rxWritten = xWriter.m_axPipelines[0].m_xPipeline;
    EXPECT_EQ(xWriter.m_axPipelines[0].m_uFlags, pxRecord->m_uFlags);
    // The order here must match auWritten entry by entry, and the loop below has the count of 10
    // written out, so a new field needs a change in all three places. The number in a failure
    // message is the place in these lists.
    uint32_t const auRead[] = {rxP.m_uVertexShader,  rxP.m_uHullShader,  rxP.m_uDomainShader,  rxP.m_uGeometryShader,
                               rxP.m_uPixelShader,   rxP.m_uComputeShader, rxP.m_uRootSignature, rxP.m_uVertexLayout,
                               rxP.m_uTessDomainLayout, rxP.m_uPrimitiveTopology};
    uint32_t const auWritten[] = {0x1001, 0x1104, 0x1101, 0x1009, 0x1002, 0x100C, 0x6001, 0x5001, 0x5101, 5};
    for (unsigned int i = 0; i < 10; ++i)
        EXPECT_EQ(auWritten[i], auRead[i]) << "field " << i;
    EXPECT_TRUE(rxP.m_bKeptFlag);
    EXPECT_EQ(0x33, rxP.m_uKeptByte);
    EXPECT_EQ(0x03, rxP.m_uBlendEnableBits);
    EXPECT_EQ(rxWritten.m_uColourWriteMasks, rxP.m_uColourWriteMasks);
    for (unsigned int i = 0; i < Tolva_RUVO_Pipeline::kuColourTargets; ++i)
        EXPECT_EQ(rxWritten.m_axColourFormats[i], rxP.m_axColourFormats[i]);
    EXPECT_EQ(rxWritten.m_xDepthFormat, rxP.m_xDepthFormat);
    ExpectSameDepthStencil(xWriter.m_axDepthStencilStates[0].m_xState, rxP.m_xDepthStencil);
    EXPECT_EQ(0.25f, rxP.m_afDepthStencilValues[0]);
    EXPECT_EQ(-7, rxP.m_xRaster.m_iDepthBias);
    EXPECT_EQ(0, std::memcmp(&xWriter.m_axBlendStates[0].m_xState, &rxP.m_axBlend[0], 6));
    EXPECT_EQ(0, std::memcmp(&xWriter.m_axBlendStates[1].m_xState, &rxP.m_axBlend[1], 6));

    // rxFile and the pointers taken from it above belong to the file that is dropped here, so no
    // check that uses them may come after this line.
    xGroup.DeleteAllDataFiles();
    EXPECT_EQ(nullptr, xGroup.GetDataFile());
}

TEST(Tolva_RUVO_DataFile, NamesThatReferToNothingKeepTheDefaults)
{
    Tolva_RUVO_DataFileGroup xGroup;
    ASSERT_TRUE(ReadFile(xGroup, WriteFile(MakeFullWriter())));
    Tolva_RUVO_Pipeline const xDefaults;
    // 0x8002 is written right after 0x8001, which sets nearly everything, so values left over from
    // the record before would also show up as wrong defaults in rxBare.
    Tolva_RUVO_Pipeline const& rxNamed = xGroup.GetDataFile()->GetPipelineByHash(0x8001)->m_xPipeline;
    Tolva_RUVO_Pipeline const& rxBare = xGroup.GetDataFile()->GetPipelineByHash(0x8002)->m_xPipeline;

    // Blend target 3 names a missing state, targets 2 and 4..7 none.
    for (unsigned int uTarget : {2u, 3u, 7u})
    {
        Tolva_RUVO_BlendState const& rxBlend = rxNamed.m_axBlend[uTarget];
        EXPECT_EQ(1, rxBlend.m_uSrcColour);
        EXPECT_EQ(0, rxBlend.m_uDstColour);
        EXPECT_EQ(0, rxBlend.m_uColourOp);
        EXPECT_EQ(1, rxBlend.m_uSrcAlpha);
        EXPECT_EQ(0, rxBlend.m_uDstAlpha);
        EXPECT_EQ(0, rxBlend.m_uAlphaOp);
    }
    // A depth-stencil and raster name of 0: the constructor's states.
    Tolva_RUVO_DepthStencilState const& rxDS = rxBare.m_xDepthStencil;
    EXPECT_EQ(0, rxDS.m_uDepthTestEnable);
    EXPECT_EQ(0, rxDS.m_uDepthWriteEnable);
    EXPECT_EQ(3, rxDS.m_uDepthCompareFunction);
    EXPECT_EQ(0, rxDS.m_uStencilEnable);
    EXPECT_EQ(0xFF, rxDS.m_uStencilReadMask);
    EXPECT_EQ(0xFF, rxDS.m_uStencilWriteMask);
    EXPECT_EQ(7, rxDS.m_uFrontStencilCompare);
    EXPECT_EQ(7, rxDS.m_uBackStencilCompare);
    EXPECT_EQ(0.0f, rxBare.m_afDepthStencilValues[0]);
    EXPECT_EQ(1.0f, rxBare.m_afDepthStencilValues[1]);
    // The numbers above pin down what the constructor sets. This comparison with a fresh pipeline
    // adds the fields that are not listed.
    ExpectSameDepthStencil(xDefaults.m_xDepthStencil, rxDS);
    EXPECT_EQ(1, rxBare.m_xRaster.m_auSwitches[0]);
    EXPECT_EQ(0, rxBare.m_xRaster.m_uCullMode);
    EXPECT_EQ(0, rxBare.m_xRaster.m_iDepthBias);
}

TEST(Tolva_RUVO_DataFile, TessellationGroupWithoutFirstSlotStillReadsTheSecond)
{
    Writer xWriter;
    Writer::TessShaderGroup xGroup;
    xGroup.m_bHasSlot4 = true;
    xGroup.m_xSlot4 = Writer::Shader{0x44, 3, {MakeCode(1, 5, 3)}};
    // The group is written twice so that a reader which takes too few or too many bytes for the
    // absent slot 0 goes wrong on the second group, even if the first looked right.
    xWriter.m_axTessShaderGroups = {xGroup, xGroup};
    Tolva_RUVO_DataFileGroup xFiles;
    ASSERT_TRUE(ReadFile(xFiles, WriteFile(xWriter)));
    ASSERT_EQ(2u, xFiles.GetDataFile()->m_axTessShaderGroups.size());
    for (Tolva_RUVO_TessShaderGroup const& rxGroup : xFiles.GetDataFile()->m_axTessShaderGroups)
    {
        EXPECT_FALSE(rxGroup.m_axSlots[0].HasCode());
        EXPECT_EQ(0x44u, rxGroup.m_axSlots[4].m_uHash);
        EXPECT_TRUE(rxGroup.m_axSlots[4].HasCode());
    }
}

TEST(Tolva_RUVO_DataFile, EncipheredBlobOf13BytesTakes16)
{
    std::vector<unsigned char> aucPlain, aucEnciphered;
    Writer xWriter;
    xWriter.m_axShaders.push_back(Writer::Shader{0x10, 0, {MakeCode(3, 13, 100, false)}});
    ASSERT_TRUE(xWriter.WriteContents(aucPlain));
    // Only this flag changes between the two writes, so the size difference is padding alone: 13
    // bytes round up to 16, which is 3 more.
    xWriter.m_axShaders[0].m_axCode[0].m_bEnciphered = true;
    ASSERT_TRUE(xWriter.WriteContents(aucEnciphered));
    EXPECT_EQ(aucPlain.size() + 3, aucEnciphered.size());
    // The code does not stand in the enciphered contents.
    std::vector<unsigned char> const& raucCode = xWriter.m_axShaders[0].m_axCode[0].m_aucCode;
    // std::search returns the end iterator when the sequence does not occur, so equality means
    // that the plain code was not found.
    EXPECT_EQ(aucEnciphered.end(), std::search(aucEnciphered.begin(), aucEnciphered.end(), raucCode.begin(), raucCode.end()));

    Tolva_RUVO_DataFileGroup xGroup;
    // ReadContents takes the bare contents that WriteContents makes, without the container header
    // and the compressed frame that ReadFile goes through.
    ASSERT_TRUE(xGroup.ReadContents(aucEnciphered.data(), static_cast<unsigned int>(aucEnciphered.size())));
    EXPECT_EQ(raucCode, xGroup.GetDataFile()->m_axShaders[0].GetFirstCode()->m_aucCode);
}

TEST(Tolva_RUVO_DataFile, CipherChainsBlocks)
{
    unsigned char aucPlain[24] = {};   // three equal blocks
    unsigned char aucStored[24], aucBack[24];
    ASSERT_TRUE(Tolva_RUVO_ShaderCipher::Encipher(aucStored, aucPlain, 24));
    // Equal plain blocks must give different stored blocks, which holds only if a block's result
    // depends on the ones before it or on its place. Enciphering blocks one by one with the key
    // alone would make these 8-byte pieces equal.
    EXPECT_NE(0, std::memcmp(aucStored, aucStored + 8, 8));
    EXPECT_NE(0, std::memcmp(aucStored + 8, aucStored + 16, 8));
    ASSERT_TRUE(Tolva_RUVO_ShaderCipher::Decipher(aucBack, aucStored, 24));
    EXPECT_EQ(0, std::memcmp(aucPlain, aucBack, 24));
    // 13 is no multiple of the 8-byte block, so it is refused. Callers have to pad first, as
    // GetPaddedSize does with 13 to 16.
    EXPECT_FALSE(Tolva_RUVO_ShaderCipher::Decipher(aucBack, aucStored, 13));
    EXPECT_EQ(16u, Tolva_RUVO_ShaderCipher::GetPaddedSize(13));
    // The next multiple of 8 above 0xFFFFFFFF does not fit in 32 bits. The result is then 0, which
    // a caller must treat as a failure and not as a size.
    EXPECT_EQ(0u, Tolva_RUVO_ShaderCipher::GetPaddedSize(0xFFFFFFFFu));
}

TEST(Tolva_RUVO_DataFile, ThreeBlobsAreKeptInReverseOrder)
{
    Writer xWriter;
    // The plain blob in the middle has 17 bytes, no multiple of 8. If the reader skipped 24 for
    // it, as for an enciphered one, it would lose its place before the third blob.
    xWriter.m_axShaders.push_back(Writer::Shader{0x10, 0, {MakeCode(11, 4, 1), MakeCode(22, 17, 2, false), MakeCode(33, 8, 3)}});
    Tolva_RUVO_DataFileGroup xGroup;
    ASSERT_TRUE(ReadFile(xGroup, WriteFile(xWriter)));
    Tolva_RUVO_Shader const& rxShader = xGroup.GetDataFile()->m_axShaders[0];
    ASSERT_EQ(3u, rxShader.m_apxCode.size());
    EXPECT_EQ(33u, rxShader.m_apxCode[0]->m_uVariantKey);
    EXPECT_EQ(22u, rxShader.m_apxCode[1]->m_uVariantKey);
    EXPECT_EQ(11u, rxShader.m_apxCode[2]->m_uVariantKey);
    EXPECT_EQ(17u, rxShader.m_apxCode[1]->m_aucCode.size());
}

TEST(Tolva_RUVO_DataFile, ReflectionKeepsNamesInsideItsRange)
{
    Tolva_RUVO_ShaderReflection xReflection;
    // Opens kind 2 for the indices 4 to 7; the end, 8, is not included. That is why index 5 is
    // kept below and index 8 is dropped.
    xReflection.Reserve(2, 4, 8);
    xReflection.SetName(2, 5, 0x55);
    xReflection.SetName(2, 8, 0x88);   // past the end
    xReflection.SetName(2, 6, 0);      // no name
    xReflection.SetName(7, 5, 0x77);   // no such kind
    EXPECT_EQ(5u, xReflection.GetIndex(2, 0x55));
    EXPECT_EQ(Tolva_RUVO_ShaderReflection::kuNotFound, xReflection.GetIndex(2, 0x88));
    xReflection.Reserve(2, 0, 2);   // smaller: kept
    EXPECT_EQ(5u, xReflection.GetIndex(2, 0x55));
    // Widening throws away the names already set, so a user of this class must reserve the full
    // range before setting names.
    xReflection.Reserve(2, 0, 16);   // larger: widened and cleared
    EXPECT_EQ(Tolva_RUVO_ShaderReflection::kuNotFound, xReflection.GetIndex(2, 0x55));
    EXPECT_EQ(16u, xReflection.GetEnd(2));
}

void ExpectRefused(std::vector<unsigned char> const& raucFile, char const* szWhat)
{
    Tolva_RUVO_DataFileGroup xGroup;
    // A good file is loaded first, so the null pointer at the end proves that a refused read drops
    // the old file. An empty group would pass that check without proving anything. An ASSERT that
    // fails here leaves only this helper, not the calling test.
    ASSERT_TRUE(ReadFile(xGroup, WriteFile(MakeFullWriter())));
    EXPECT_FALSE(ReadFile(xGroup, raucFile)) << szWhat;
    EXPECT_EQ(nullptr, xGroup.GetDataFile()) << szWhat;   // the file held before is gone too
}

// Copies with memcpy because the offsets need not be aligned (19, for example). There is no range
// check: uAt + 4 must not pass the end of raucBytes.
void PutWord(std::vector<unsigned char>& raucBytes, size_t uAt, uint32_t uValue)
{
    std::memcpy(raucBytes.data() + uAt, &uValue, 4);
}

TEST(Tolva_RUVO_DataFile, DamagedContainersAreRefusedWhole)
{
    std::vector<unsigned char> const aucGood = WriteFile(MakeFullWriter());
    struct Case
    {
        char const* m_szWhat;
        size_t m_uAt;
        uint32_t m_uValue;
    };
    // The header takes 16 bytes, with the compressed size at 8 and the uncompressed size at 12,
    // and the frame starts at 16. A compressed size equal to the whole file is therefore 16 bytes
    // more than what follows the header.
    Case const axCases[] = {
        {"compressed size past the file", 8, static_cast<uint32_t>(aucGood.size())},
        {"compressed size 0", 8, 0},
        {"uncompressed size one short", 12, 0},   // filled below
        {"uncompressed size huge", 12, 0xFFFFFFF0u},
        {"frame damaged", 16, 0x12345678u},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned char> aucFile = aucGood;
        uint32_t uValue = rxCase.m_uValue;
        // A 0 at offset 12 in the table stands for the true size minus one, so a stored 1000 would
        // become 999. A case that really wants an uncompressed size of 0 cannot be written in this
        // table without changing this test.
        if (rxCase.m_uAt == 12 && uValue == 0)
            std::memcpy(&uValue, aucGood.data() + 12, 4), --uValue;
        PutWord(aucFile, rxCase.m_uAt, uValue);
        ExpectRefused(aucFile, rxCase.m_szWhat);
    }
    // In turn: no bytes, a header one byte short, a full header with no frame, and a frame that
    // lacks its last byte.
    for (size_t uSize : {size_t(0), size_t(15), size_t(16), aucGood.size() - 1})
        ExpectRefused(std::vector<unsigned char>(aucGood.begin(), aucGood.begin() + static_cast<std::ptrdiff_t>(uSize)),
                      "short file");
}

TEST(Tolva_RUVO_DataFile, DamagedContentsAreRefusedWhole)
{
    std::vector<unsigned char> aucGood;
    ASSERT_TRUE(MakeFullWriter().WriteContents(aucGood));
    Tolva_RUVO_DataFileGroup xGroup;
    ASSERT_TRUE(xGroup.ReadContents(aucGood.data(), static_cast<unsigned int>(aucGood.size())));
    // Every cut refuses (the last record ends the contents).
    for (size_t uSize = 0; uSize < aucGood.size(); ++uSize)
    {
        // The cut gets a vector of its own length, so a read past the cut leaves the vector and
        // does not quietly find the rest of the good bytes.
        std::vector<unsigned char> aucCut(aucGood.begin(), aucGood.begin() + static_cast<std::ptrdiff_t>(uSize));
        ASSERT_FALSE(xGroup.ReadContents(aucCut.data(), static_cast<unsigned int>(uSize))) << uSize;
        ASSERT_EQ(nullptr, xGroup.GetDataFile());
    }
    // Counts and sizes that pass the bytes. The string block holds 3 bytes,
    // so the shader count stands at 19, the first shader's kind at 31 and its
    // first blob's size at 36.
    struct Case
    {
        char const* m_szWhat;
        size_t m_uAt;
        uint32_t m_uValue;
    };
    // 0xFFFFFFF9 is the smallest size whose padding overflows: adding 7 gives 0x100000000, which
    // is 0 in 32 bits. A reader that compared only the padded size with the bytes left would let
    // it through. 0xFFFFFFF8 is already a multiple of 8 and would not wrap.
    Case const axCases[] = {
        {"string block past the end", 8, 0x7FFFFFFFu},
        {"shader count", 19, 0xFFFFFFFFu},
        {"blob size 0", 36, 0},
        {"blob size past the end", 36, 0xFFFFFFFFu},
        {"blob size just short of the padding limit", 36, 0xFFFFFFF9u},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned char> aucBad = aucGood;
        PutWord(aucBad, rxCase.m_uAt, rxCase.m_uValue);
        EXPECT_FALSE(xGroup.ReadContents(aucBad.data(), static_cast<unsigned int>(aucBad.size()))) << rxCase.m_szWhat;
    }
}

TEST(Tolva_RUVO_DataFile, DamagedRecordCountsAreRefused)
{
    // Every record kind's count word in a file of one record each: raising it
    // passes the bytes.
    Writer xWriter;
    xWriter.m_axDepthStencilStates.resize(1);
    xWriter.m_axRasterStates.resize(1);
    // The search below looks at every byte offset for the bytes of a 32-bit 1. A 1 followed by
    // zero bytes inside this record would be taken for a count, and raising it need not make the
    // read fail.
    xWriter.m_axRasterStates[0].m_xState = {0, 0, 0, {1, 1, 1, 1}, -1, 0.0f, 0.0f};   // no stray word 1
    xWriter.m_axBlendStates.resize(1);
    xWriter.m_axVertexLayouts.resize(1);
    xWriter.m_axTessDomainLayouts.resize(1);
    xWriter.m_axRootSignatureMaps[0].resize(1);
    xWriter.m_axRootSignatureMaps[1].resize(1);
    xWriter.m_axDescriptorTables.resize(1);
    xWriter.m_axRootSignatures.resize(1);
    xWriter.m_axPipelines.resize(1);
    std::vector<unsigned char> aucGood;
    ASSERT_TRUE(xWriter.WriteContents(aucGood));
    Tolva_RUVO_DataFileGroup xGroup;
    ASSERT_TRUE(xGroup.ReadContents(aucGood.data(), static_cast<unsigned int>(aucGood.size())));
    unsigned int uChanged = 0;
    for (size_t uAt = 0; uAt + 4 <= aucGood.size(); ++uAt)
    {
        uint32_t uWord;
        std::memcpy(&uWord, aucGood.data() + uAt, 4);
        if (uWord != 1 || uAt < 16)
            continue;
        std::vector<unsigned char> aucBad = aucGood;
        // A count of 0x40000000 times 4 bytes is 0 in 32 bits, so a length check that multiplies
        // without care would accept it.
        PutWord(aucBad, uAt, 0x40000000u);
        EXPECT_FALSE(xGroup.ReadContents(aucBad.data(), static_cast<unsigned int>(aucBad.size()))) << uAt;
        ++uChanged;
    }
    // Ten record lists were resized to one above, so at least ten counts must have been found.
    // Without this check the test would pass even if the search matched nothing.
    EXPECT_GE(uChanged, 10u);
}
}  // namespace tolva_ruvo_datafile_test
