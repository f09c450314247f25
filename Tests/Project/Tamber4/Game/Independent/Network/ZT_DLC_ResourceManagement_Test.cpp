/*
 * Exercises the registry of resource files and the load priority list that is built from it and
 * extended by messages from peers. Resource hashes are recorded against the file registered last,
 * so the order of registration matters throughout. The helpers build a message from 32-bit words,
 * hand it to the handler and read the resulting list back as hashes. Registry and lists are static
 * and outlive a test, so every test clears them before it ends.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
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
    // The type has to exist before the bundle is loaded, as a blueprint of an unknown type is not
    // recorded.
    Tolva_Blueprint_System::CreateType(kuType);
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(5); // no file yet: nothing
    ZT_DLC_ResourceFileDesc* pxFirst = ZT_DLC_ResourceManagement::CreateResourceFileContentList("Dlc_Weapon_Pack.tlx");
    ZT_DLC_ResourceFileDesc* pxSecond = ZT_DLC_ResourceManagement::CreateResourceFileContentList("dlc_maps.tlx");
    ASSERT_TRUE(pxFirst && pxSecond);
    // The flag comes from the file name, whatever its case: "Weapon" counts here and "SKIN" in a
    // later test, while "dlc_maps.tlx" has neither.
    EXPECT_TRUE(pxFirst->m_bWeaponOrSkin);
    EXPECT_FALSE(pxSecond->m_bWeaponOrSkin);
    EXPECT_EQ(pxSecond->m_uFileHash, Tolva_GetHashID("dlc_maps.tlx"));

    Tolva_TestContentRoots xRoots;
    xRoots.WriteBundleFile("dlc.tlx", Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        // Written out of order on purpose, since the recorded hashes are expected in ascending
        // order.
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

std::vector<unsigned int> PriorityHashes()
{
    std::vector<unsigned int> xHashes;
    for (unsigned int u = 0; u < ZT_DLC_ResourceManagement::GetNumFileLoadPriorities(); ++u)
        xHashes.push_back(ZT_DLC_ResourceManagement::GetFileLoadPriority(u)->m_uFileHash);
    return xHashes;
}

// The first word is the count and the rest are hashes. The count is given by the caller and not
// derived, so a case can claim more entries than it holds.
std::vector<char> Message(std::vector<unsigned int> const& rxWords)
{
    Tolva_BitPacker xPacker(static_cast<unsigned int>(rxWords.size() * 4));
    for (unsigned int uWord : rxWords)
        xPacker.Pack(uWord, 32);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    return std::vector<char>(pucData, pucData + uBytes);
}

bool Handle(std::vector<char> const& rxMessage)
{
    // The size travels as an unsigned short; the longest message here, a count and 201 hashes, is
    // 808 bytes. For an empty message data() may be null, with size 0.
    return ZT_DLC_ResourceManagement::HandleMessage(ZT_DLC_ResourceManagement::kusFileLoadPriorityListMessage,
                                                    static_cast<unsigned short>(rxMessage.size()), rxMessage.data());
}

TEST(ZT_DLC_ResourceManagement, PriorityListPutsLocalWeaponFilesFirstNewestFirstThenPeerFiles)
{
    ZT_DLC_ResourceManagement::Reset();
    ZT_DLC_ResourceFileDesc* pxA = ZT_DLC_ResourceManagement::CreateResourceFileContentList("a_weapon_x.tlx");
    ZT_DLC_ResourceManagement::CreateResourceFileContentList("maps.tlx");
    ZT_DLC_ResourceFileDesc* pxB = ZT_DLC_ResourceManagement::CreateResourceFileContentList("B_SKIN_y.tlx");
    ZT_DLC_ResourceManagement::CreateFileLoadPriorityList();
    // "maps.tlx" is registered but not listed, because only weapon and skin files enter the local
    // list. Of those two the later one comes first.
    EXPECT_EQ(PriorityHashes(), (std::vector<unsigned int>{pxB->m_uFileHash, pxA->m_uFileHash}));
    EXPECT_STREQ(ZT_DLC_ResourceManagement::FindFileName(0), "B_SKIN_y.tlx");
    EXPECT_EQ(ZT_DLC_ResourceManagement::FindFileName(2), nullptr);

    // Our own message read back by a peer that has the same files changes nothing.
    std::vector<char> xOwn(4 + 4 * ZT_DLC_ResourceManagement::kuMaxFiles);
    xOwn.resize(ZT_DLC_ResourceManagement::WriteFileLoadPriorityListMessage(xOwn.data(), static_cast<unsigned int>(xOwn.size())));
    EXPECT_EQ(xOwn.size(), 12u);
    EXPECT_TRUE(Handle(xOwn));
    EXPECT_EQ(PriorityHashes().size(), 2u);

    // A peer's list: known files stay at 100, new ones go after them, newest first.
    EXPECT_TRUE(Handle(Message({3, 0x51u, pxA->m_uFileHash, 0x52u})));
    // Each new peer file goes in right behind the local ones and so ahead of earlier peer files:
    // 0x51 lands at index 2, then 0x52 takes that place and pushes it to 3. The known file in
    // between does not move.
    EXPECT_EQ(PriorityHashes(), (std::vector<unsigned int>{pxB->m_uFileHash, pxA->m_uFileHash, 0x52u, 0x51u}));
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetFileLoadPriority(2)->m_ucPriority, ZT_DLC_ResourceManagement::kucPeerPriority);
    EXPECT_EQ(ZT_DLC_ResourceManagement::FindFileName(2), nullptr); // not a file of ours
    // False means that the message is of another kind. A list message with bad contents still
    // returns true, as the next test shows.
    EXPECT_FALSE(ZT_DLC_ResourceManagement::HandleMessage(25, 4, xOwn.data()));
    ZT_DLC_ResourceManagement::Reset();
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumFileLoadPriorities(), 0u);
}

TEST(ZT_DLC_ResourceManagement, PeerMessagesThatClaimMoreThanTheyHoldAreRefusedWhole)
{
    struct Case
    {
        char const* szName;
        std::vector<char> xMessage;
        unsigned int uListed;
    };
    // The count word is honest here: 201 hashes really follow, so it is the limit that refuses the
    // message and not its length.
    std::vector<unsigned int> xFull(1, ZT_DLC_ResourceManagement::kuMaxFiles + 1);
    for (unsigned int u = 0; u <= ZT_DLC_ResourceManagement::kuMaxFiles; ++u)
        xFull.push_back(0x1000u + u);
    // Leaves 15 of the 16 bytes that a count of three needs. None of the three hashes may be
    // taken, not even the two that are whole.
    std::vector<char> xCut = Message({3, 1, 2, 3});
    xCut.pop_back();
    // The huge count guards the length check against wrapping: in 32 bits, 0xFFFFFFFF * 4 + 4 is
    // 0, which would seem to fit any message. The last case shows that a hash sent twice is listed
    // once.
    Case const axCases[] = {
        {"empty", {}, 0},
        {"count cut", {0, 0, 0}, 0},
        {"count beyond the bytes", Message({2, 7}), 0},
        {"last hash cut", xCut, 0},
        {"201 entries", Message(xFull), 0},
        {"huge count", Message({0xFFFFFFFFu, 1}), 0},
        {"two whole", Message({2, 7, 7}), 1},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_DLC_ResourceManagement::Reset();
        // The handler reports the message as its own even when it refuses it, so only the length
        // of the list tells the two apart.
        EXPECT_TRUE(Handle(rxCase.xMessage)) << rxCase.szName;
        EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumFileLoadPriorities(), rxCase.uListed) << rxCase.szName;
    }
    // Peers together never grow the list past 200.
    ZT_DLC_ResourceManagement::Reset();
    // Each message of 100 is within the limit by itself. The first two fill the list with
    // different hashes, so the third meets a full one and must add nothing.
    for (unsigned int uPeer = 0; uPeer < 3; ++uPeer)
    {
        std::vector<unsigned int> xWords(1, 100);
        for (unsigned int u = 0; u < 100; ++u)
            xWords.push_back(uPeer * 1000u + u);
        Handle(Message(xWords));
    }
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumFileLoadPriorities(), ZT_DLC_ResourceManagement::kuMaxFiles);
    ZT_DLC_ResourceManagement::Reset();
}

TEST(ZT_DLC_ResourceManagement, TheFileBeyondThe200thIsRefusedWithItsHashes)
{
    ZT_DLC_ResourceManagement::Reset();
    for (unsigned int u = 0; u < ZT_DLC_ResourceManagement::kuMaxFiles; ++u)
        ZT_DLC_ResourceManagement::CreateResourceFileContentList(("f" + std::to_string(u) + ".tlx").c_str());
    // Goes to "f199.tlx", the last file that fitted, and serves below to show which file that was.
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(0x77u);
    ZT_DLC_ResourceFileDesc* pxExtra = ZT_DLC_ResourceManagement::CreateResourceFileContentList("f200.tlx");
    // A refused file still yields a descriptor, so a caller cannot tell from the pointer that the
    // registry is full.
    ASSERT_NE(pxExtra, nullptr);
    // Must not fall back to "f199.tlx": a hash of the refused file would then be credited to the
    // wrong one.
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(0x88u);
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumResourceFiles(), ZT_DLC_ResourceManagement::kuMaxFiles);
    ZT_DLC_ResourceFileDesc const* pxLast = ZT_DLC_ResourceManagement::FindResourceFileDesc(0x77u);
    ASSERT_NE(pxLast, nullptr);
    EXPECT_STREQ(pxLast->m_acFileName, "f199.tlx");
    EXPECT_EQ(ZT_DLC_ResourceManagement::FindResourceFileDesc(0x88u), nullptr);
    // The registry did not take this descriptor, so it is deleted here, unlike the registered
    // ones, which the tests leave to the registry.
    delete pxExtra;
    ZT_DLC_ResourceManagement::Reset();
}

TEST(ZT_DLC_ResourceManagement, LoadedPackagesAndPriorityChangeFollowTheMissionFile)
{
    ZT_DLC_ResourceManagement::Reset();
    // The mission hash is a global setting that Reset and Shutdown are not relied on to restore,
    // so it is kept and put back at the end.
    unsigned int const uOldMission = ZT_Settings::GetBaseMissionHashID();
    ZT_DLC_ResourceFileDesc* pxPack = ZT_DLC_ResourceManagement::CreateResourceFileContentList("dlc_mission.tlx");
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(0xABCu);
    ZT_PlayerLoadout const xLoadout;
    ZT_PlayerLoadout const* pxNoLoadout = &xLoadout;

    ZT_Settings::SetBaseMissionHashID(0x999u); // held by no file
    // The list reflects the mission at the time of this call, so it is built again after each
    // change of the hash.
    ZT_DLC_ResourceManagement::CreateLoadedPackagesList();
    EXPECT_TRUE(ZT_DLC_ResourceManagement::GetLoadedPackagesList().empty());
    // With no package needed there is nothing the priority list could lack, so an empty one is
    // good enough.
    EXPECT_FALSE(ZT_DLC_ResourceManagement::MustChangeFileLoadPriorityList(*pxNoLoadout));

    ZT_Settings::SetBaseMissionHashID(0xABCu);
    ZT_DLC_ResourceManagement::CreateLoadedPackagesList();
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetLoadedPackagesList(), std::vector<unsigned int>{pxPack->m_uFileHash});
    EXPECT_TRUE(ZT_DLC_ResourceManagement::ValidateLoadedPackageExists(pxPack->m_uFileHash));
    EXPECT_FALSE(ZT_DLC_ResourceManagement::ValidateLoadedPackageExists(0x1234u));
    EXPECT_TRUE(ZT_DLC_ResourceManagement::MustChangeFileLoadPriorityList(*pxNoLoadout)); // list empty
    Handle(Message({1, 0x5u}));
    EXPECT_TRUE(ZT_DLC_ResourceManagement::MustChangeFileLoadPriorityList(*pxNoLoadout)); // file missing
    // "dlc_mission.tlx" is not a weapon or skin file, so here it enters the list through a peer's
    // message. Being listed is enough, wherever the entry came from.
    Handle(Message({1, pxPack->m_uFileHash}));
    EXPECT_FALSE(ZT_DLC_ResourceManagement::MustChangeFileLoadPriorityList(*pxNoLoadout));

    // Unlike the other tests this one ends with Shutdown, which has to empty both the package list
    // and the registry.
    ZT_DLC_ResourceManagement::Shutdown();
    EXPECT_TRUE(ZT_DLC_ResourceManagement::GetLoadedPackagesList().empty());
    EXPECT_EQ(ZT_DLC_ResourceManagement::GetNumResourceFiles(), 0u);
    ZT_Settings::SetBaseMissionHashID(uOldMission);
}
} // namespace zt_dlc_resourcemanagement_test
