/*
 * Checks the chunks that fill a level's attractors, coronas, decals, fog, lighting, environments,
 * full-screen effects and instances. The usual path is to place data in a static system, let the
 * chunk writer serialise it into a memory stream, reset the system, load the bytes as an archive
 * and compare. Hand-written chunks cover old versions, unknown versions and counts that run past
 * the data, and there the state loaded before has to survive. Because the systems are static, that
 * earlier state is part of many checks, and the order of the loads inside a test matters. The
 * attractor save block is the exception: it is read back directly, without an archive.
 */
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Corona.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Decals.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WorldRender.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/ChunkSystem/Tolva_WorldChunk_Systems.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace tolva_chunk_worldrender_test
{
// Starts the world systems around each test and offers Load for archives and PlaceAttractors for a
// known set of attractors.
class Tolva_Chunk_WorldRenderTest : public ::testing::Test
{
protected:
    // The static coronas show theirs through the corona pool.
    void SetUp() override
    {
        Tolva_Corona_System::Initialise();
        Tolva_WorldChunk_Systems::Initialise();
    }
    void TearDown() override
    {
        // The static coronas are reset while the corona pool they show through still exists; the
        // pool goes last.
        Tolva_WorldChunk_Systems::Shutdown();
        Tolva_StaticCorona_System::Reset();
        Tolva_Corona_System::Shutdown();
    }
    // Loads the chunks as world.tlx. A refused chunk still gives true, so the tests that expect a
    // refusal assert true here and look for unchanged data.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("world.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("world.tlx");
    }

    // Two fixed attractors (one with a run of two links, one with none) and
    // one that follows entity 77.
    static void PlaceAttractors()
    {
        // The first attractor's run starts at link 1 and has two links, so it reads 20 and 30.
        // Link 0 belongs to no run, which makes a lost start index visible. The three arrays are
        // handed to SetAttractors and are not deleted here.
        unsigned int* puLinks = new unsigned int[3]{10, 20, 30};
        Tolva_Attractor_Compiled* pxCompiled = new Tolva_Attractor_Compiled[2];
        pxCompiled[0].m_uAttractorWord = 0x06ACB232u;
        pxCompiled[0].m_fRadius = 0.5f;
        pxCompiled[0].m_xEnd = Tolva_Vector_3(2.0f, 0.0f, 0.0f);
        pxCompiled[0].m_uNumLinks = 2;
        pxCompiled[0].m_uFirstLink = 1;
        pxCompiled[0].m_xNormal = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        pxCompiled[0].m_uState = 4;
        pxCompiled[1].m_uAttractorWord = 0x06215829u;
        // The three attractors get the different states 4, 9 and 5, so that a state restored to
        // the wrong one can be told apart.
        pxCompiled[1].m_uState = 9;
        Tolva_Attractor_EntityRelative* pxRelative = new Tolva_Attractor_EntityRelative[1];
        pxRelative[0].m_uEntityGuid = 77;
        pxRelative[0].m_xLocalNormal = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        pxRelative[0].m_uState = 5;
        // Hook data: a tilted ladder and a cylinder one (which reads like
        // none but is kept as hook data).
        pxCompiled[1].m_bHasEnvHookData = true;
        pxCompiled[1].m_uLadderType = Tolva_Attractor_Compiled::kuLadderTypeTilted;
        pxRelative[0].m_bHasEnvHookData = true;
        Tolva_Attractor_System::SetAttractors(puLinks, 3, pxCompiled, 2, pxRelative, 1);
    }

    Tolva_TestContentRoots m_xRoots;
};

// Normals arrive from version 5, states (current and initial) from 6, hook
// data from 7; an attractor without links stores no first-link word.
TEST_F(Tolva_Chunk_WorldRenderTest, AttractorsReadTheFieldsOfTheirVersion)
{
    struct Case
    {
        int iVersion;
        bool bNormals;
        bool bStates;
        bool bRelative;
        bool bHooks;
    } const axCases[] = {{3, false, false, false, false}, {4, false, false, true, false}, {5, true, false, true, false},
                         {6, true, true, true, false},    {7, true, true, true, true}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iVersion);
        PlaceAttractors();
        // The writer takes the attractors from the live system, so the stream is filled first and
        // the system reset after it. What is checked below then comes from the chunk.
        Tolva_Chunk_Memory_Stream xOut(1024u);
        Tolva_Chunk_Attractors::Create(xOut, rxCase.iVersion);
        Tolva_Attractor_System::Reset();
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xOut.GetPosition(), xOut.GetBuffer()); }));
        ASSERT_EQ(Tolva_Attractor_System::GetNumCompiledAttractors(), 2);
        ASSERT_EQ(Tolva_Attractor_System::GetNumLinks(), 3u);
        Tolva_Attractor_Compiled const& rxFirst = Tolva_Attractor_System::GetCompiledAttractors()[0];
        EXPECT_EQ(rxFirst.m_uFirstLink, 1u);
        // First link 1 plus 1 is index 2, the last of the three links, with the value 30.
        EXPECT_EQ(Tolva_Attractor_System::GetLinks()[rxFirst.m_uFirstLink + 1], 30u);
        // The second attractor has no links and so no first-link word. Its identifying word would
        // be read from the wrong place if the record before it were taken too long or too short.
        EXPECT_EQ(Tolva_Attractor_System::GetCompiledAttractors()[1].m_uAttractorWord, 0x06215829u);
        EXPECT_EQ(rxFirst.m_xNormal.z, rxCase.bNormals ? 1.0f : 0.0f);
        EXPECT_EQ(rxFirst.m_uState, rxCase.bStates ? 4u : 0u);
        // The initial state equals the current one in each version: both are 4 from version 6 on
        // and 0 before it.
        EXPECT_EQ(rxFirst.m_uInitialState, rxFirst.m_uState);
        Tolva_Attractor_Compiled const& rxSecond = Tolva_Attractor_System::GetCompiledAttractors()[1];
        EXPECT_FALSE(rxFirst.HasEnvHookData());
        EXPECT_EQ(rxSecond.HasEnvHookData(), rxCase.bHooks);
        EXPECT_EQ(rxSecond.GetLadderType(), rxCase.bHooks ? Tolva_Attractor_Compiled::kuLadderTypeTilted : 0u);
        // Attractors that follow an entity are stored from version 4; version 3 gives none.
        ASSERT_EQ(Tolva_Attractor_System::GetNumRelativeAttractors(), rxCase.bRelative ? 1 : 0);
        if (rxCase.bRelative)
        {
            Tolva_Attractor_EntityRelative const& rxRelative = Tolva_Attractor_System::GetRelativeAttractors()[0];
            EXPECT_EQ(rxRelative.m_uEntityGuid, 77u);
            EXPECT_EQ(rxRelative.HasEnvHookData(), rxCase.bHooks);
            // The cylinder type is also what an attractor without hook data reports, so this holds
            // in all versions, and HasEnvHookData tells the two apart.
            EXPECT_EQ(rxRelative.GetLadderType(), Tolva_Attractor_Compiled::kuLadderTypeCylinder);
            // Half a turn about y takes the local normal (1, 0, 0) to (-1, 0, 0). The angle is
            // rounded, hence the tolerance. Before version 5 the normal is zero and stays zero
            // when turned.
            Tolva_Vector_3 const xTurned = rxRelative.GetNormal(Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 3.14159265f));
            EXPECT_NEAR(xTurned.x, rxCase.bNormals ? -1.0f : 0.0f, 1e-5f);
        }
        // The bounds are the segment widened by the radius.
        ASSERT_EQ(Tolva_Attractor_System::GetCompiledBounds().size(), 2u);
        // The first segment ends at x = 2 and has radius 0.5, so its box reaches 2.5.
        EXPECT_EQ(Tolva_Attractor_System::GetCompiledBounds()[0].m_xMax.x, 2.5f);
    }
}

// Refused chunks leave the loaded attractors as they were.
TEST_F(Tolva_Chunk_WorldRenderTest, DamagedAttractorChunksChangeNothing)
{
    auto Chunk = [](int iVersion, std::function<void(Tolva_Chunk_Stream&)> const& fnBody) {
        // The inner lambda captures by copy because it is kept in a table and run long after the
        // arguments of this call are gone.
        return [=](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Attractors::kuID), iVersion, 0);
            fnBody(rxOut);
            rxOut.WriteChunk_End();
        };
    };
    // One world-fixed attractor of version 7 whose hook data is the body's.
    auto HookChunk = [&Chunk](std::function<void(Tolva_Chunk_Stream&)> const& fnHook) {
        // Everything before the hook data is sound and no links are claimed, so a refusal can come
        // from nothing but the words fnHook writes. Those are a size, a version and a ladder type,
        // where the size of 8 covers the last two.
        return Chunk(7, [=](Tolva_Chunk_Stream& o) {
            o << 0u << 1 << 0xBDD14422u << 0.5f << Tolva_Vector_3() << Tolva_Vector_3(0, -3, 0) << 9u << 0u << Tolva_Vector_3() << 1u;
            fnHook(o);
            o << 0; // no relative attractors
        });
    };
    // The counts are chosen to trip careless size checks. 0x40000000 links of 4 bytes each make
    // 2^32 bytes, which is 0 in 32-bit arithmetic, so a product that wraps would appear to fit in
    // the chunk.
    std::function<void(Tolva_Chunk_Stream&)> const axBad[] = {
        Chunk(2, [](Tolva_Chunk_Stream& o) { o << 0u << 0; }),                           // too old
        Chunk(6, [](Tolva_Chunk_Stream& o) { o << 0x40000000u; }),                       // links past the chunk
        Chunk(6, [](Tolva_Chunk_Stream& o) { o << 0u << 1000000; }),                     // attractors past the chunk
        Chunk(3, [](Tolva_Chunk_Stream& o) { o << 1u << 5u << 1 << 0u << 0.0f; }),      // cut short
        Chunk(3, [](Tolva_Chunk_Stream& o) {                                             // a link run outside the pool
            // The pool holds one link, but the run starts at 0 and claims two, so its second link
            // would be index 1, outside the pool.
            o << 1u << 5u << 1 << 0u << 0.0f << Tolva_Vector_3() << Tolva_Vector_3() << 0u << 2u << 0u;
        }),
        Chunk(8, [](Tolva_Chunk_Stream& o) { o << 0u << 0 << 0; }),                      // a version not known
        // Version 7 hook data: past the chunk, of a size not known, of a
        // version not known, a ladder type not known, cut short.
        HookChunk([](Tolva_Chunk_Stream& o) { o << 0x40000000u << 0u; }),
        HookChunk([](Tolva_Chunk_Stream& o) { o << 4u << 0u; }),
        HookChunk([](Tolva_Chunk_Stream& o) { o << 8u << 1u << 0u; }),
        HookChunk([](Tolva_Chunk_Stream& o) { o << 8u << 0u << 2u; }),
        HookChunk([](Tolva_Chunk_Stream& o) { o << 8u << 0u; }),
    };
    for (auto const& fnBad : axBad)
    {
        // The known set is placed again for each bad chunk, so each refusal is measured from the
        // same two attractors and three links.
        PlaceAttractors();
        EXPECT_TRUE(Load(fnBad));
        EXPECT_EQ(Tolva_Attractor_System::GetNumCompiledAttractors(), 2);
        EXPECT_EQ(Tolva_Attractor_System::GetNumLinks(), 3u);
    }
    // The same record with sound hook data loads.
    ASSERT_TRUE(Load(HookChunk([](Tolva_Chunk_Stream& o) { o << 8u << 0u << 1u; })));
    // One attractor instead of two: a sound chunk replaces the whole set and does not add to it.
    ASSERT_EQ(Tolva_Attractor_System::GetNumCompiledAttractors(), 1);
    EXPECT_EQ(Tolva_Attractor_System::GetCompiledAttractors()[0].GetLadderType(), Tolva_Attractor_Compiled::kuLadderTypeTilted);
}

TEST_F(Tolva_Chunk_WorldRenderTest, AttractorStatesGoToASaveBlockAndBack)
{
    PlaceAttractors();
    Tolva_StaticSaveBlock xBlock(1024);
    Tolva_Chunk_Attractors_InGame::Create(&xBlock);
    // The live states are cleared after saving, so the 4 and 5 found below must have come out of
    // the block.
    Tolva_Attractor_System::GetCompiledAttractors()[0].m_uState = 0;
    Tolva_Attractor_System::GetRelativeAttractors()[0].m_uState = 0;
    // A save block begins with its magic, which is not part of the chunk. Process expects the
    // chunk header at the pointer it is given, so both the pointer and the size leave the magic
    // out.
    char const* pcChunk = xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize;
    unsigned int const uSize = xBlock.GetBytesWritten() - Tolva_SaveBlock_Base::kMagicSize;
    ASSERT_TRUE(Tolva_Chunk_Attractors_InGame::Process(pcChunk, uSize));
    EXPECT_EQ(Tolva_Attractor_System::GetCompiledAttractors()[0].m_uState, 4u);
    EXPECT_EQ(Tolva_Attractor_System::GetCompiledAttractors()[1].m_uState, 9u);
    EXPECT_EQ(Tolva_Attractor_System::GetRelativeAttractors()[0].m_uState, 5u);

    // A save made with a different set of attractors changes nothing.
    Tolva_Chunk_Memory_Stream xOther(256u);
    Tolva_Attractor_System::GetCompiledAttractors()[0].m_uState = 1;
    Tolva_Chunk_Attractors_InGame::Create(xOther);
    // 1 is in the save and 2 in the live attractor: reading 2 after the refusal shows that not
    // even the first state was applied.
    Tolva_Attractor_System::GetCompiledAttractors()[0].m_uState = 2;
    // The memory stream has no magic in front, so the attractor count follows directly after the
    // chunk header. It is changed to 3 while two attractors are loaded.
    unsigned int const uCountOffset = Tolva_Chunk_Attractors_InGame::kuHeaderSize;
    int const iWrongCount = 3;
    std::memcpy(xOther.GetBuffer() + uCountOffset, &iWrongCount, 4);
    EXPECT_FALSE(Tolva_Chunk_Attractors_InGame::Process(reinterpret_cast<char const*>(xOther.GetBuffer()), xOther.GetPosition()));
    EXPECT_EQ(Tolva_Attractor_System::GetCompiledAttractors()[0].m_uState, 2u);
    // Ten bytes are too few for the chunk, and Process must say so instead of reading on.
    EXPECT_FALSE(Tolva_Chunk_Attractors_InGame::Process(reinterpret_cast<char const*>(xOther.GetBuffer()), 10));
}

// Version 3 coronas take the default depth scale and maximum angle; texture
// -1 stays -1 and shows nothing; others go through the texture table.
TEST_F(Tolva_Chunk_WorldRenderTest, CoronasClaimSlotsAndFillThem)
{
    Tolva_StaticCorona axCoronas[2];
    axCoronas[0].m_iTextureIndex = -1;
    axCoronas[1].m_iTextureIndex = 1;
    // The stored flags are translated for the corona pool: 0x5 turns into the shown flags 0x2 |
    // 0x10 checked below.
    axCoronas[1].m_uFlags = 0x5;
    axCoronas[1].m_fVolumetricDepthScale = 3.0f;
    axCoronas[1].m_fMaxAngle = 0.25f;
    axCoronas[1].m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    char const* const aszTextures[2] = {"a.dds", "b.dds"};
    // The names come first so that texture 1 of the file can be turned into an index of the
    // texture table while the coronas are read.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_TextureNames::Create(rxOut, aszTextures, 2);
        Tolva_Chunk_Corona::Create(rxOut, axCoronas, 2, 3);
        Tolva_Chunk_Corona::Create(rxOut, axCoronas, 2, 5);
        Tolva_Chunk_Corona::Create(rxOut, axCoronas, 0, 5); // declined
    }));
    Tolva_StaticCorona_Handler& rxHandler = Tolva_StaticCorona_System::s_xHandler;
    // Two chunks of two coronas each claim two slots, one after the other, and the chunk with none
    // claims nothing, which makes four.
    ASSERT_EQ(rxHandler.GetNumSlots(), 4);
    EXPECT_EQ(rxHandler.GetNumClaimed(), 4);
    // Slots 1 and 3 hold the same source corona, once through version 3 and once through version
    // 5, so the differences between the two come from the version.
    Tolva_StaticCorona const* pxOld = rxHandler.GetCorona(1);
    Tolva_StaticCorona const* pxNew = rxHandler.GetCorona(3);
    EXPECT_EQ(rxHandler.GetCorona(0)->m_iTextureIndex, -1);
    EXPECT_FALSE(rxHandler.GetCorona(0)->m_bShown);
    EXPECT_EQ(pxOld->m_fVolumetricDepthScale, Tolva_Corona_System::GetDefaultVolumetricDepthScale());
    EXPECT_EQ(pxOld->m_fMaxAngle, Tolva_Corona_System::GetDefaultMaximumAngle());
    EXPECT_EQ(pxNew->m_fVolumetricDepthScale, 3.0f);
    EXPECT_EQ(pxNew->m_fMaxAngle, 0.25f);
    EXPECT_EQ(pxNew->m_xPosition.z, 3.0f);
    EXPECT_GE(pxNew->m_iTextureIndex, 0);
    EXPECT_TRUE(pxNew->m_bShown);
    EXPECT_EQ(pxNew->m_uShownFlags, 0x2u | 0x10u);
    // A slot past the last one gives null, not an element outside the array.
    EXPECT_EQ(rxHandler.GetCorona(4), nullptr);
}

TEST_F(Tolva_Chunk_WorldRenderTest, CoronasCutShortClaimNoSlots)
{
    Tolva_StaticCorona xCorona;
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_Corona::Create(xOut, &xCorona, 1, 5);
    unsigned int const uTwo = 2; // the header claims one corona more than is stored
    // The corona count is the first word after the 16-byte header.
    std::memcpy(xOut.GetBuffer() + 16, &uTwo, 4);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xOut.GetPosition(), xOut.GetBuffer()); }));
    // The one corona that is complete is not kept either: the size is checked before any slot is
    // claimed.
    EXPECT_EQ(Tolva_StaticCorona_System::s_xHandler.GetNumSlots(), 0);
}

// Version 0 materials have every switch on and the four values at 0; the
// sets find their materials and number their templates.
TEST_F(Tolva_Chunk_WorldRenderTest, DecalMaterialsAndSetsByVersion)
{
    // Version 0 is the oldest layout, 3 brings the switches and the four values, and 5 has the
    // response hash and the flag as well.
    for (int iVersion : {0, 3, 5})
    {
        SCOPED_TRACE(iVersion);
        auto* pxMaterials = new Tolva_DecalManager_Material[2];
        pxMaterials[0].m_uHash = 11;
        pxMaterials[1].m_uHash = 22;
        pxMaterials[1].m_uResponseHash = 99;
        pxMaterials[1].m_bFlagA = true;
        pxMaterials[1].m_abSwitches[1] = false;
        pxMaterials[1].m_afValues[3] = 4.0f;
        pxMaterials[1].m_fLifetime = 7.0f;
        // The second set names material 33, which does not exist, to show what a failed lookup
        // leaves behind.
        auto* pxSets = new Tolva_DecalManager_DecalSet[2];
        pxSets[0].m_uHash = 100;
        pxSets[0].m_uMaterialHash = 22;
        pxSets[0].m_xDecals.resize(3);
        pxSets[0].m_xDecals[2].m_iFlags = 2;
        pxSets[0].m_xDecals[2].m_fSizeB = 0.75f;
        pxSets[1].m_uHash = 200;
        pxSets[1].m_uMaterialHash = 33;
        pxSets[1].m_xDecals.resize(1);
        Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, 2, pxSets, 2);
        Tolva_Chunk_Memory_Stream xOut(2048u);
        Tolva_Chunk_Decals::Create(xOut, iVersion);
        // Removes the placed materials and sets, so the lookups below work on what the chunk
        // brought.
        Tolva_Decal_Manager::Reset();
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xOut.GetPosition(), xOut.GetBuffer()); }));
        ASSERT_EQ(Tolva_Decal_Manager::s_iNumMaterials, 2);
        ASSERT_EQ(Tolva_Decal_Manager::s_iNumSets, 2);
        Tolva_DecalManager_Material const& rxMaterial = Tolva_Decal_Manager::s_pxMaterials[1];
        EXPECT_EQ(rxMaterial.m_uResponseHash, iVersion >= 4 ? 99u : 0u);
        EXPECT_EQ(rxMaterial.m_bFlagA, iVersion >= 5);
        // The switch was written as false. Version 0 has no place for it and reads it as on, while
        // the later versions return the false.
        EXPECT_EQ(rxMaterial.m_abSwitches[1], iVersion == 0);
        EXPECT_EQ(rxMaterial.m_afValues[3], iVersion >= 3 ? 4.0f : 0.0f);
        EXPECT_EQ(rxMaterial.m_fLifetime, 7.0f);
        Tolva_DecalManager_DecalSet const* pxSet = Tolva_Decal_Manager::FindSet(100);
        ASSERT_NE(pxSet, nullptr);
        // The index is the position plus one: material 22 is at position 1 and gives 2. That
        // leaves 0 free for a set whose material was not found, as with set 200 below.
        EXPECT_EQ(pxSet->m_iMaterialIndex, 2);
        EXPECT_EQ(pxSet->m_xDecals[2].m_iFlags, 2);
        EXPECT_EQ(pxSet->m_xDecals[2].m_fSizeB, 0.75f);
        EXPECT_EQ(Tolva_Decal_Manager::FindSet(200)->m_iMaterialIndex, 0);
        // Template numbers start at 1. The three decals of the first set take 1 to 3, so the
        // second set begins at 4, and the total below is 5 although there are four decals.
        EXPECT_EQ(Tolva_Decal_Manager::FindSet(200)->m_iFirstTemplate, 4);
        EXPECT_EQ(Tolva_Decal_Manager::s_iNumDecalTemplates, 5);
    }
    // A set whose decal count runs past the chunk leaves the loaded decals.
    EXPECT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Decals::kuID), 5, 0);
        rxOut << 0 << 1;
        rxOut.WriteString(Tolva_String("set"));
        // A million decals are claimed and none stored, so the count has to be checked against the
        // remaining bytes before memory is reserved for it.
        rxOut << 1u << 2u << true << 1000000;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Decal_Manager::s_iNumSets, 2);
}

TEST_F(Tolva_Chunk_WorldRenderTest, StaticDeferredDecalsGetTheirEntriesAndBoxes)
{
    Tolva_DeferredDecal axDecals[2];
    axDecals[0].m_xPosition = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
    // This axis has length 2 on purpose. Left as it is, it would double the extent along y and the
    // box would reach 6 instead of 3.
    axDecals[0].m_axAxes[0] = Tolva_Vector_3(0.0f, 2.0f, 0.0f); // normalised: y
    axDecals[0].m_axAxes[1] = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    axDecals[0].m_axAxes[2] = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    axDecals[0].m_afExtents[0] = 3.0f;
    axDecals[0].m_afExtents[1] = 1.0f;
    axDecals[0].m_afExtents[2] = 0.5f;
    axDecals[1].m_uSetHash = 100;
    axDecals[1].m_uIndex = 2;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_StaticDeferredDecals::Create(rxOut, axDecals, 2);
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_StaticDeferredDecals::kuID), 1, 0); // declined
        rxOut << 0u;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_StaticDeferredDecals::kuID), 0, 0); // count past the chunk
        rxOut << 5u;
        rxOut.WriteChunk_End();
    }));
    // Two decals from the first chunk alone: the version 1 chunk and the one with a count of 5 and
    // no records behind it change nothing.
    ASSERT_EQ(Tolva_DeferredDecals_System::s_xStaticDecals.size(), 2u);
    EXPECT_EQ(Tolva_DeferredDecals_System::s_xStaticDecals[1].m_uIndex, 2u);
    // The lists kept beside the decals must have one entry per decal, since they are read with the
    // same index.
    EXPECT_EQ(Tolva_DeferredDecals_System::s_xStaticVisList.size(), 2u);
    EXPECT_EQ(Tolva_DeferredDecals_System::s_xStaticVisibilityQueryList[1], 0u);
    ASSERT_EQ(Tolva_DeferredDecals_System::s_xStaticDecalsMaterialCache.size(), 2u);
    Tolva_Bounding_Box const& rxBox = Tolva_DeferredDecals_System::s_xStaticDecalAABBList[0];
    // The second axis points along x with extent 1, so the box starts at 10 - 1 = 9. The first
    // axis gives 3 along y, and the third 0.5 along z.
    EXPECT_EQ(rxBox.minX, 9.0f);
    EXPECT_EQ(rxBox.maxY, 3.0f);
    EXPECT_EQ(rxBox.minZ, -0.5f);
}

TEST_F(Tolva_Chunk_WorldRenderTest, EnvironmentModuleListMakesTheNamedEnvironmentCurrent)
{
    Tolva_Environment* pxDefault = Tolva_Environment_System::s_pxCurrentEnvironment;
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Environment_ModuleList::Create(rxOut, "harbour");
        // An empty name neither creates an environment nor changes the current one, so harbour is
        // still current after the load.
        Tolva_Chunk_Environment_ModuleList::Create(rxOut, "");
    }));
    Tolva_Environment* pxHarbour = Tolva_Environment_System::s_pxCurrentEnvironment;
    ASSERT_NE(pxHarbour, pxDefault);
    EXPECT_EQ(pxHarbour->m_xName, "harbour");
    EXPECT_EQ(Tolva_Environment_System::GetEnvironment("harbour"), pxHarbour);
    // Null means that nothing was created, for a name already taken as well as for an empty one.
    EXPECT_EQ(Tolva_Environment_System::CreateEnvironment("harbour"), nullptr); // present already
    EXPECT_EQ(Tolva_Environment_System::CreateEnvironment(""), nullptr);
}

// Old fog chunks: the header flags switch the distance fog and the graph on;
// version 0 shapes the graph through (0.5, 0.5), version 1 through its point.
TEST_F(Tolva_Chunk_WorldRenderTest, OldFogChunksBuildTheDistanceFogAndGraph)
{
    struct Case
    {
        int iVersion;
        unsigned int uFlags;
        float fExpectedAtHalf;
    } const axCases[] = {{0, 3, 0.5f / 0.8f}, {1, 1, 0.2f / 0.8f}};
    // Flags 3 switch on the distance fog (bit 0) and the graph (bit 1); flags 1 switch on the fog
    // alone. The graph is shaped in both cases, even when it is not in use.
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iVersion);
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Fog::kuID), rxCase.iVersion, static_cast<int>(rxCase.uFlags));
            // The colour comes first, then the start 10, the end 50, the maximum density 0.8 and
            // the sky factor 0.25. The inverse range is 1 / (50 - 10).
            rxOut << 0.1f << 0.2f << 0.3f << 1.0f << 10.0f << 50.0f << 0.8f << 0.25f;
            if (rxCase.iVersion == 1)
                rxOut << Tolva_Vector_2(0.5f, 0.2f);
            rxOut.WriteChunk_End();
        }));
        Tolva_Fog_DistanceFogParams const& rxDistance = Tolva_Fog::s_xFogParamsGroup.m_xDistance;
        EXPECT_TRUE(rxDistance.m_bEnabled);
        EXPECT_EQ(rxDistance.m_fEnd, 50.0f);
        EXPECT_FLOAT_EQ(rxDistance.m_fInvRange, 1.0f / 40.0f);
        EXPECT_EQ(rxDistance.m_fSkyFactor, 0.25f);
        EXPECT_EQ(rxDistance.m_xColour.g, 0.2f);
        EXPECT_EQ(Tolva_Fog::s_xFogParamsGroup.m_xHeight.m_fHeight, 10.0f);
        EXPECT_FALSE(Tolva_Fog::s_xFogParamsGroup.m_xHeight.m_bEnabled);
        EXPECT_FLOAT_EQ(Tolva_Fog::s_xFogParamsGroup.m_fFurther, 0.6f);
        EXPECT_EQ(Tolva_Fog::s_xFogGraph.m_bUseGraph, (rxCase.uFlags & 2u) != 0);
        // The height of the graph's point is divided by the maximum density: 0.5 / 0.8 = 0.625 for
        // version 0 and 0.2 / 0.8 = 0.25 for version 1. The tolerance allows for the graph being
        // an approximation of the curve.
        EXPECT_NEAR(Tolva_Fog::s_xFogGraph.GetFogDensityAtDistance(0.5f), rxCase.fExpectedAtHalf, 1e-2f);
    }
}

TEST_F(Tolva_Chunk_WorldRenderTest, FogRecordRoundTripsAndNewerVersionsResetTheFog)
{
    Tolva_Fog::Reset();
    Tolva_Fog_DistanceFogParams xDistance;
    xDistance.m_bEnabled = true;
    xDistance.m_fStart = 5.0f;
    xDistance.m_fEnd = 25.0f;
    xDistance.m_fMaxDensity = 0.5f;
    Tolva_Fog_HeightFogParams xHeight;
    xHeight.m_bEnabled = true;
    xHeight.m_fSecondStrength = 0.5f;
    Tolva_Fog::InitialiseData(xDistance, xHeight, 0.9f, true);
    // This puts the graph at 0.1 halfway through the range, well away from the 0.5 a straight line
    // would give, so that the loaded graph can be told from a plain ramp.
    Tolva_Fog::s_xFogGraph.CreateGraph(Tolva_Vector_2(0.5f, 0.1f));
    Tolva_Chunk_Memory_Stream xOut(1024u);
    Tolva_Chunk_Fog::Create(xOut);
    // Back to the defaults, so that the values compared below are those of the record.
    Tolva_Fog::Reset();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xOut.GetPosition(), xOut.GetBuffer()); }));
    EXPECT_EQ(Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_fEnd, 25.0f);
    EXPECT_EQ(Tolva_Fog::s_xFogParamsGroup.m_xHeight.m_fSecondStrength, 0.5f);
    EXPECT_FLOAT_EQ(Tolva_Fog::s_xFogParamsGroup.m_fFurther, 0.9f);
    EXPECT_TRUE(Tolva_Fog::s_xFogGraph.m_bUseGraph);
    // Distance 15 is halfway between 5 and 25, where the graph gives 0.1, and 0.1 times the
    // maximum density 0.5 is 0.05. Past the end the maximum density itself applies, and before the
    // start there is no fog.
    EXPECT_NEAR(Tolva_Fog::GetFogDensityAtDistance(15.0f), 0.05f, 5e-3f);
    EXPECT_EQ(Tolva_Fog::GetFogDensityAtDistance(30.0f), 0.5f);
    EXPECT_EQ(Tolva_Fog::GetFogDensityAtDistance(1.0f), 0.0f);

    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        // Unlike most refused chunks here, an unknown fog version does not keep the loaded fog: it
        // goes back to the defaults, with the distance fog off and its end at 100.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Fog::kuID), 3, 1);
        rxOut << 0.0f;
        rxOut.WriteChunk_End();
    }));
    EXPECT_FALSE(Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_bEnabled);
    EXPECT_EQ(Tolva_Fog::s_xFogParamsGroup.m_xDistance.m_fEnd, 100.0f);
}

// A solution loads only with header flag bit 1 and a node count; anything
// else leaves the previous solution.
TEST_F(Tolva_Chunk_WorldRenderTest, LightingSolutionNeedsItsFlagAndCount)
{
    Tolva_GI_SampleNode axNodes[3] = {};
    // A single value in the last node is set, so a wrong node size or a short read would lose it
    // or move it.
    axNodes[2].m_afIrradiance[11] = 6.5f;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_GI_Solution::CreateFromNodes(rxOut, axNodes, 3); }));
    ASSERT_EQ(Tolva_GI_Solution::s_xHandler.GetNumNodes(), 3u);
    EXPECT_EQ(Tolva_GI_Solution::s_xHandler.GetNodes()[2].m_afIrradiance[11], 6.5f);

    // Writes a solution chunk whose stated count may differ from the number of 60-byte nodes that
    // follow.
    auto Raw = [&](int iVersion, unsigned int uFlags, unsigned int uCount, unsigned int uStored) {
        return [=](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GI_Solution::kuID), iVersion, static_cast<int>(uFlags));
            rxOut << uCount;
            rxOut.WritePadding(uStored * 60, 0);
            rxOut.WriteChunk_End();
        };
    };
    // In turn: the flag is missing, the count is 0, the version is not known, and four nodes are
    // stated where three are stored. The three nodes from the first load must remain each time.
    for (auto const& fnWrite : {Raw(2, 0, 1, 1), Raw(2, 2, 0, 0), Raw(5, 2, 1, 1), Raw(2, 2, 4, 3)})
    {
        EXPECT_TRUE(Load(fnWrite));
        EXPECT_EQ(Tolva_GI_Solution::s_xHandler.GetNumNodes(), 3u);
    }
    // The flag value 2 is bit 1. The sound chunk replaces the earlier solution, which leaves one
    // node and not four.
    ASSERT_TRUE(Load(Raw(2, 2, 1, 1)));
    EXPECT_EQ(Tolva_GI_Solution::s_xHandler.GetNumNodes(), 1u);
}

TEST_F(Tolva_Chunk_WorldRenderTest, IrradianceTextureHashes)
{
    // The writer takes the hashes from this static vector, and the load puts them back into the
    // same one.
    Tolva_Environment_Renderer::s_xIrradianceTextureHashes = {5u, 6u};
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_IrradianceTextures::Create(rxOut);
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_IrradianceTextures::kuID), 0, 0);
        // Three hashes are stated and one is stored. The chunk is refused whole, so the two hashes
        // of the chunk before it stay.
        rxOut << 3u << 1u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Environment_Renderer::s_xIrradianceTextureHashes, (std::vector<unsigned int>{5u, 6u}));
}

// Templates of every version: old ones end on a multiple of 4; components
// are passed over by their sizes; a second template of a name keeps the first.
TEST_F(Tolva_Chunk_WorldRenderTest, FullScreenEffectTemplates)
{
    Tolva_FSFX_Template xTemplate;
    xTemplate.m_uNameHash = 0x1234u;
    xTemplate.m_iPriority = 9;
    xTemplate.m_bEnvironmental = false;
    // The third value, 1.0, is stored as 0.75, which together with the first value, 0.25, makes 1.
    // The fourth comes back as it was given.
    xTemplate.SetViewport(0.25f, 0.5f, 1.0f, 0.25f);
    // The same name hash with another priority: if the later template replaced the first one, the
    // priority below would be 1 and not 9.
    Tolva_FSFX_Template xLater = xTemplate;
    xLater.m_iPriority = 1;
    Tolva_FSFX_Template xOld;
    xOld.m_uNameHash = 0x99u;
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_FSFX::Create(rxOut, xTemplate, 5);
        Tolva_Chunk_FSFX::Create(rxOut, xLater, 5);
        // The old template stands between newer chunks, so a wrong guess at its padded end would
        // also upset what follows it.
        Tolva_Chunk_FSFX::Create(rxOut, xOld, 1);
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_FSFX::kuID), 5, 0); // two components of unknown kinds
        rxOut << 0x77u;
        rxOut.WriteString(Tolva_String("glow"));
        rxOut << 2 << true << 0.0f << 0.0f << 1.0f << 1.0f << 2;
        // The third word of a component is the size of its data. Here it is 8, for the two floats,
        // and the component on the next line has 0, so the reader has to step over both a filled
        // and an empty one.
        rxOut << 3 << 1u << 8u << 0u << 1.0f << 2.0f;
        rxOut << 5 << 1u << 0u << 0u;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_FSFX::kuID), 5, 0); // a component size past the chunk
        rxOut << 0x78u;
        rxOut.WriteString(Tolva_String("bad"));
        // The component claims 4,000 bytes and has none.
        rxOut << 2 << true << 0.0f << 0.0f << 1.0f << 1.0f << 1 << 3 << 1u << 4000u << 0u;
        rxOut.WriteChunk_End();
    }));
    Tolva_FSFX_Template const* pxStored = Tolva_FSFX_System::s_xTemplateContainer.GetResource(0x1234u);
    ASSERT_NE(pxStored, nullptr);
    EXPECT_EQ(pxStored->m_iPriority, 9);
    EXPECT_FALSE(pxStored->m_bEnvironmental);
    EXPECT_EQ(pxStored->m_afViewport[2], 0.75f);
    EXPECT_EQ(pxStored->m_afViewport[3], 0.25f);
    Tolva_FSFX_Template const* pxOld = Tolva_FSFX_System::s_xTemplateContainer.GetResource(0x99u);
    ASSERT_NE(pxOld, nullptr);
    EXPECT_EQ(pxOld->m_iPriority, 5);
    EXPECT_EQ(pxOld->m_afViewport[2], 1.0f);
    ASSERT_NE(Tolva_FSFX_System::s_xTemplateContainer.GetResource(0x77u), nullptr);
    // Unknown kinds do not make a template fail; they are counted and the template is kept.
    EXPECT_EQ(Tolva_FSFX_System::s_xTemplateContainer.GetResource(0x77u)->m_uNumSkippedComponents, 2u);
    // A component that runs past the chunk does make it fail, and the template is not stored at
    // all.
    EXPECT_EQ(Tolva_FSFX_System::s_xTemplateContainer.GetResource(0x78u), nullptr);
}

TEST_F(Tolva_Chunk_WorldRenderTest, FullScreenEffectOverridesKeepTheFirstReplacement)
{
    Tolva_Chunk_FSFXOverrides::Entry const axEntries[] = {
        {1u, 10u, 11u}, {1u, 10u, 12u}, // the first replacement stays
        {1u, 20u, 20u}, {1u, 20u, 21u}, // mapping to itself counts as none
        {2u, 0u, 5u},                   // a zero source is ignored
    };
    // The entries are applied in order, which decides what the first replacement is. 20 to 20
    // counts as no mapping, so the entry after it is free to set 21.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_FSFXOverrides::Create(rxOut, axEntries, 5);
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_FSFXOverrides::kuID), 1, 0); // declined
        rxOut << 1u << 3u << 1u << 30u << 31u;
        rxOut.WriteChunk_End();
    }));
    Tolva_OverrideMaps const& rxMaps = Tolva_FSFX_System::s_xTemplateContainer;
    EXPECT_EQ(rxMaps.GetOverride(1u, 10u), 11u);
    EXPECT_EQ(rxMaps.GetOverride(1u, 20u), 21u);
    // An identifier without a replacement comes back as itself. For 0 that is 0, not the 5 of the
    // ignored entry, and for 30 below it is 30, since the version 1 chunk was declined.
    EXPECT_EQ(rxMaps.GetOverride(2u, 0u), 0u);
    EXPECT_EQ(rxMaps.GetOverride(3u, 30u), 30u);
}
// Two instances of one template with two packets, a dynamic template and a
// line-of-sight triangle; then damaged bodies that must change nothing.
TEST_F(Tolva_Chunk_WorldRenderTest, InstancesLoadWholeAndCheckTheirIndices)
{
    // Sets the whole instance state afresh, so it can be called again after a load or after
    // deliberate damage and gives the same starting point each time.
    auto Place = [] {
        Tolva_Instance_System::Reset();
        Tolva_Instance_System::s_xInstances.resize(2, Tolva_Instance{});
        for (Tolva_Instance& rx : Tolva_Instance_System::s_xInstances)
            rx.m_afTransform[0][0] = rx.m_afTransform[1][1] = rx.m_afTransform[2][2] = 1.0f;
        Tolva_Instance_System::s_xInstances[1].m_afPosition[2] = 7.0f;
        // The upper bits hold flags and the lower ones the template index. Here the index stays 0,
        // so both instances use the one template.
        Tolva_Instance_System::s_xInstances[1].m_uFlags = 3u << 27;
        Tolva_Instance_Template xTemplate{};
        xTemplate.m_uInstanceCapacity = 2;
        xTemplate.m_uNumPackets = 2;
        xTemplate.m_fDrawDistance = 80.0f;
        xTemplate.m_fFadeStartDistance = 60.0f;
        Tolva_Instance_System::s_xTemplates = {xTemplate};
        Tolva_Instance_System::s_auTemplateRanges[0] = 1;
        Tolva_Instance_System::s_xPackets.resize(2, Tolva_Instance_RenderMeshPacket{});
        Tolva_Instance_System::s_xPackets[1].m_uLODEndKey = 99;
        // The same local template is used again for the dynamic list, this time with one packet to
        // match the single dynamic packet below.
        xTemplate.m_uNumPackets = 1;
        Tolva_Instance_System::s_xDynamicTemplates = {xTemplate};
        // Dynamic templates are found by key: 0xABC leads to index 0 of the dynamic list.
        Tolva_Instance_System::s_xDynamicTemplateLookup[0xABCu] = 0;
        Tolva_Instance_System::s_xDynamicPackets.resize(1, Tolva_Instance_RenderMeshPacket{});
        Tolva_Instance_System::s_xLOSMeshes.resize(1);
        Tolva_Instance_System::s_xLOSMeshes[0].m_xPolygonFlags = {1};
        // Three vertex indices and 0xFFFF in the fourth place, which marks a triangle and must not
        // be taken for an index past the vertices.
        Tolva_Instance_System::s_xLOSMeshes[0].m_xPolygons = {{{0, 1, 2, 0xFFFFu}, 5u}};
        // Nine floats are three vertices, so 0, 1 and 2 are the valid indices.
        Tolva_Instance_System::s_xLOSMeshes[0].m_xVertices.assign(9, 1.0f);
    };
    Place();
    Tolva_Chunk_Memory_Stream xOut(4096u);
    Tolva_Chunk_Instance::Create(xOut);
    Tolva_Instance_System::Reset();
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xOut.GetPosition(), xOut.GetBuffer()); }));
    ASSERT_EQ(Tolva_Instance_System::s_xInstances.size(), 2u);
    EXPECT_EQ(Tolva_Instance_System::s_xInstances[1].m_afPosition[2], 7.0f);
    ASSERT_EQ(Tolva_Instance_System::s_xTemplates.size(), 1u);
    EXPECT_EQ(Tolva_Instance_System::s_xTemplates[0].m_fFadeStartDistance, 60.0f);
    EXPECT_EQ(Tolva_Instance_System::s_auTemplateRanges[0], 1u);
    EXPECT_EQ(Tolva_Instance_System::s_xPackets[1].m_uLODEndKey, 99u);
    EXPECT_EQ(Tolva_Instance_System::s_xDynamicTemplateLookup.at(0xABCu), 0u);
    ASSERT_EQ(Tolva_Instance_System::s_xLOSMeshes.size(), 1u);
    EXPECT_EQ(Tolva_Instance_System::s_xLOSMeshes[0].m_xPolygons[0].m_uSurface, 5u);

    // Version 11: 40-byte templates; the fade start takes the draw distance.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Instance::kuID), 11, 0);
        rxOut << 0u << 1u << 1u << 0u << 0u << 0u << 0u;
        // Ten words of 4 bytes make the 40-byte template. There is no fade start among them, so it
        // takes the draw distance of 50, while the two floats after that distance are the texture
        // bias and the sway response.
        rxOut << 0u << 0u << 0u << 1u << 50.0f << 2.0f << 1.5f << 0u << 0u << 0u; // a template
        rxOut << 0u << 0u << 0u << 1u << 0u << 0u;                                  // packets, dynamic, hierarchy
        rxOut << 0u;                                                               // meshes
        rxOut.WriteChunk_End();
    }));
    ASSERT_EQ(Tolva_Instance_System::s_xTemplates.size(), 1u);
    EXPECT_EQ(Tolva_Instance_System::s_xTemplates[0].m_fFadeStartDistance, 50.0f);
    EXPECT_EQ(Tolva_Instance_System::s_xTemplates[0].m_fTextureDistanceBias, 2.0f);
    EXPECT_EQ(Tolva_Instance_System::s_xTemplates[0].m_fSwayResponse, 1.5f);
    // The chunk states no instances, and the two loaded before are gone: an accepted chunk
    // replaces everything, it does not merge.
    EXPECT_TRUE(Tolva_Instance_System::s_xInstances.empty());

    // Damage: each body refused, the loaded data kept.
    std::function<void()> const axDamage[] = {
        [] { Tolva_Instance_System::s_xInstances[0].m_uFlags = 1; },           // template index past the templates
        [] { Tolva_Instance_System::s_xTemplates[0].m_uFirstPacket = 1; },     // packet run past the packets
        [] { Tolva_Instance_System::s_xLOSMeshes[0].m_xPolygons[0].m_ausVertices[1] = 3; }, // vertex past the vertices
        [] { Tolva_Instance_System::s_xTemplates[0].m_uLOSMesh = 1; },         // mesh past the meshes
    };
    for (auto const& fnDamage : axDamage)
    {
        Place();
        // Each change goes one step past a limit. With one template and one mesh, index 1 is
        // outside; a run of two packets from packet 1 would need a third; and vertex 3 is outside
        // three vertices.
        fnDamage();
        Tolva_Chunk_Memory_Stream xBad(4096u);
        Tolva_Chunk_Instance::Create(xBad);
        // Sound data is placed again after the bad body is written, and 9 is then put where the
        // body holds 7. Finding 9 after the load shows that nothing of the body was taken, even
        // though its instances could be read.
        Place();
        Tolva_Instance_System::s_xInstances[1].m_afPosition[2] = 9.0f;
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xBad.GetPosition(), xBad.GetBuffer()); }));
        EXPECT_EQ(Tolva_Instance_System::s_xInstances[1].m_afPosition[2], 9.0f);
    }
    // Versions 10 and 13 are both outside the accepted range. The two instances left by the last
    // damage round must still be there.
    for (int iVersion : {10, 13})
    {
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
            rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Instance::kuID), iVersion, 0);
            rxOut << 0u;
            rxOut.WriteChunk_End();
        }));
        EXPECT_EQ(Tolva_Instance_System::s_xInstances.size(), 2u);
    }
}
} // namespace tolva_chunk_worldrender_test
