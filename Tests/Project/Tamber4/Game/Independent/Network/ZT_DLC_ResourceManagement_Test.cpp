#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

namespace zt_dlc_resourcemanagement_test
{
TEST(ZT_DLC_ResourceManagement, ExtraBlueprintsAreRecordedInTheFileRegisteredLast)
{
    constexpr unsigned int kuType = 0xB1Eu;
    Tolva_Blueprint_System::Initialise();
    Tolva_Blueprint_System::CreateType(kuType);
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(5); // no file yet: nothing
    ZT_DLC_ResourceFileDesc* pxFirst = ZT_DLC_ResourceManagement::CreateResourceFileContentList("Dlc_Weapon_Pack.tlx");
    ZT_DLC_ResourceFileDesc* pxSecond = ZT_DLC_ResourceManagement::CreateResourceFileContentList("dlc_maps.tlx");
    ASSERT_TRUE(pxFirst && pxSecond);
    EXPECT_TRUE(pxFirst->m_bWeaponOrSkin);
    EXPECT_FALSE(pxSecond->m_bWeaponOrSkin);
    EXPECT_EQ(pxSecond->m_uFileHash, Tolva_GetHashID("dlc_maps.tlx"));

    Tolva_TestContentRoots xRoots;
    xRoots.WriteBundleFile("dlc.tlx", Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        for (unsigned int uHash : {0x300u, 0x100u, 0x200u})
        {
            Tolva_Blueprint xBlueprint;
            xBlueprint.SetHashIDs(uHash, 0);
            Tolva_Chunk_ExtraBlueprint::Create(rxOut, kuType, xBlueprint);
        }
        Tolva_Blueprint xOther;
        xOther.SetHashIDs(0x400u, 0);
        Tolva_Chunk_ExtraBlueprint::Create(rxOut, 0xDEADu, xOther); // unknown type: not recorded
    }));
    ASSERT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("dlc.tlx"));
    EXPECT_EQ(pxSecond->m_xResourceHashes, (std::vector<unsigned int>{0x100u, 0x200u, 0x300u}));
    EXPECT_EQ(ZT_DLC_ResourceManagement::FindResourceFileDesc(0x200u), pxSecond);
    EXPECT_EQ(ZT_DLC_ResourceManagement::FindResourceFileDesc(0x400u), nullptr);
    EXPECT_TRUE(pxFirst->m_xResourceHashes.empty());

    ZT_DLC_ResourceManagement::Reset();
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumResourceFiles(), 0u);
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
}
} // namespace zt_dlc_resourcemanagement_test
