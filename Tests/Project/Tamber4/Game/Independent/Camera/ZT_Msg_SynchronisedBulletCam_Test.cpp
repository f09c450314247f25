// The first-generation bullet camera's synchronised message (0x80DF): the
// round trip, what is not sent, what a receiver refuses, and the local
// player that owns the camera and hands it the message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Phase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_Msg_SynchronisedBulletCam_Test
{
using Data = ZT_SynchronisedBulletCam_Data;

// Checks that a bullet camera message survives packing and unpacking, that data the wire cannot
// hold is refused by the sender, and that a refused payload leaves its reason on the console.
// Sample builds structured data for the sending side, while Hand writes raw bits so that a
// receiver can be given counts the sender rejects. The last test passes both kinds of bytes to the
// local player's info entity and watches the player's camera. Console lines outlive a single call,
// so Refused and Deliver clear the store before they hand over a payload.
std::unique_ptr<Data> Sample(unsigned int uNodes, unsigned int uPartsPerNode)
{
    auto pxData = std::make_unique<Data>();
    pxData->uFirerGuid = 7;
    pxData->uNodeCount = uNodes;
    for (unsigned int u = 0; u < uNodes; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = pxData->axNodes[u];
        rxNode.m_usType = u == 0 ? 0x01 : 0x24;
        rxNode.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 10.0f * static_cast<float>(u));
        rxNode.m_uEntityGuid = u == 0 ? 999 : 500 + u;
        rxNode.m_ucHitDetail = u == 1 ? 0x10 : 0;
        rxNode.m_uDamagedPartCount = uPartsPerNode;
        for (unsigned int p = 0; p < uPartsPerNode; ++p)
            rxNode.m_auDamagedParts[p] = 0x1000u + p;
        // Node 0 never gets a hit record, and with no damaged parts no node does, so Sample(4, 0)
        // has path nodes only.
        if (uPartsPerNode == 0 || u == 0)
            continue;
        // A hit's record with one bone intersection per damaged part (the
        // full node form sends them).
        rxNode.m_pxEntityHit = new ZT_Ballistics_EntityHit();
        rxNode.m_pxEntityHit->m_xEntityPosition = rxNode.m_xPosition;
        for (unsigned int p = 0; p < uPartsPerNode; ++p)
        {
            ZT_Ballistics_SurfaceIntersection xCrossing;
            // Crossings lie 0.01 apart along z, and the distance below uses the same sum: part 1
            // of node 2 is at z = 20.01 with distance 20.01. The surface hash repeats the damaged
            // part's hash, so the two lists name the same parts in the same order.
            xCrossing.m_xPosition = rxNode.m_xPosition + Tolva_Vector_3(0.0f, 0.0f, 0.01f * static_cast<float>(p));
            xCrossing.m_fDistance = rxNode.m_xPosition.z + 0.01f * static_cast<float>(p);
            xCrossing.m_uSurfaceTypeHash = 0x1000u + p;
            xCrossing.m_iBoneIndex = static_cast<int>(p);
            rxNode.m_pxEntityHit->m_xBoneIntersections.AddIntersectionToBack(xCrossing);
        }
    }
    pxData->fScore = 12.5f;
    pxData->uMainBlueprint = Tolva_GetHashID("Main");
    pxData->auIndices[0] = 1;
    pxData->auIndices[1] = 2;
    // 63 and 0 are the two ends of a six-bit index, so the round trip covers both limits. The
    // first index stays non-zero because a receiver refuses a message whose first index is 0.
    pxData->auIndices[2] = 63;
    pxData->auIndices[3] = 0;
    pxData->bSkipStart = true;
    pxData->uNumBodyParts = 2;
    pxData->auBodyParts[0] = Tolva_GetHashID("Heart");
    pxData->auBodyParts[1] = Tolva_GetHashID("Lung");
    return pxData;
}

// A payload written field by field, with counts the sender would not write.
std::vector<unsigned char> Hand(unsigned int uSequence, unsigned int uParts, unsigned int uStatuses)
{
    Tolva_BitPacker xOut(256);
    ZT_Compression::PackGuid(xOut, 7);
    // A node count of 0 in five bits; with no nodes to write, the score follows at once. The order
    // and width of each field here must match what Unpack reads, or every later field shifts.
    xOut.Pack(0, 5);
    ZT_Compression::PackFloat(xOut, 1.0f);
    ZT_Compression::PackHashID(xOut, Tolva_GetHashID("Main"));
    xOut.Pack(uSequence, 6);
    for (int i = 0; i < 3; ++i)
        xOut.Pack(1, 6);
    xOut.Pack(0, 1);
    // Four bits carry up to 15, so a count of 11 reaches the receiver intact although the limit is
    // 10.
    xOut.Pack(uParts, 4);
    for (unsigned int u = 0; u < uParts; ++u)
        ZT_Compression::PackHashID(xOut, 0x2000u + u);
    // Three bits carry up to 7, so 5 can be written although 4 is the limit. No status records
    // follow, so the refusal has to come from the count itself.
    xOut.Pack(uStatuses, 3);
    unsigned int uBytes = 0;
    unsigned char const* const puc = xOut.GetResult(uBytes);
    // The bytes are copied out here because the packer is destroyed on return.
    return std::vector<unsigned char>(puc, puc + uBytes);
}

class ZT_SynchronisedBulletCam : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // True only when Unpack fails, some console line contains the given text, and both counts in
    // the output are 0. A refusal for another reason therefore gives false.
    bool Refused(std::vector<unsigned char> const& raxBytes, wchar_t const* wszWhy)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Msg_SynchronisedBulletCam xMessage;
        Data xData;
        bool const bTaken = xMessage.Unpack(xData, raxBytes.data(), static_cast<unsigned int>(raxBytes.size()));
        bool bSaid = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bSaid = bSaid || rxLine.find(wszWhy) != std::wstring::npos;
        return !bTaken && bSaid && xData.uNodeCount == 0 && xData.uNumBodyParts == 0;
    }
};

TEST_F(ZT_SynchronisedBulletCam, RoundTripsAndSendsNothingThatOverflows)
{
    std::unique_ptr<Data> const pxSent = Sample(4, 1);
    ZT_Msg_SynchronisedBulletCam xOut;
    ASSERT_TRUE(xOut.Pack(*pxSent));
    EXPECT_LE(xOut.GetPackedDataSize(), ZT_Msg_SynchronisedBulletCam::kuBufferBytes);
    // The read side starts from fresh data, so a field that Unpack left alone would differ from
    // the sample.
    auto const pxRead = std::make_unique<Data>();
    ZT_Msg_SynchronisedBulletCam xIn;
    ASSERT_TRUE(xIn.Unpack(*pxRead, xOut.GetPackedData(), xOut.GetPackedDataSize()));
    EXPECT_EQ(pxSent->uFirerGuid, pxRead->uFirerGuid);
    ASSERT_EQ(4u, pxRead->uNodeCount);
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_EQ(pxSent->axNodes[u].m_usType, pxRead->axNodes[u].m_usType);
        EXPECT_EQ(pxSent->axNodes[u].m_uEntityGuid, pxRead->axNodes[u].m_uEntityGuid);
        EXPECT_EQ(pxSent->axNodes[u].m_ucHitDetail, pxRead->axNodes[u].m_ucHitDetail);
        // Positions and the score are compared within 0.01, while guids, types, hashes and indices
        // must match exactly.
        EXPECT_NEAR(pxSent->axNodes[u].m_xPosition.z, pxRead->axNodes[u].m_xPosition.z, 0.01f);
    }
    EXPECT_NEAR(12.5f, pxRead->fScore, 0.01f);
    EXPECT_EQ(pxSent->uMainBlueprint, pxRead->uMainBlueprint);
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_EQ(pxSent->auIndices[u], pxRead->auIndices[u]);
    EXPECT_TRUE(pxRead->bSkipStart);
    ASSERT_EQ(2u, pxRead->uNumBodyParts);
    EXPECT_EQ(Tolva_GetHashID("Lung"), pxRead->auBodyParts[1]);

    // What cannot be sent whole is not sent: 31 nodes of 10 parts overflow
    // the 1,024 bytes; counts past the wire's fields are refused.
    struct Case
    {
        // Each row breaks one limit: 31 nodes pass the count check but fill the buffer, 32 does
        // not fit five bits, 11 body parts exceed 10, and index 64 does not fit six bits. uParts
        // counts damaged parts per node, uBodyParts the message's own list.
        unsigned int uNodes, uParts, uBodyParts, uIndex;
    } const axCases[] = {{31, 10, 2, 1}, {32, 0, 2, 1}, {4, 0, 11, 1}, {4, 0, 2, 64}};
    for (Case const& rxCase : axCases)
    {
        std::unique_ptr<Data> const pxBad = Sample(rxCase.uNodes, rxCase.uParts);
        pxBad->uNumBodyParts = rxCase.uBodyParts;
        pxBad->auIndices[0] = rxCase.uIndex;
        ZT_Msg_SynchronisedBulletCam xMessage;
        EXPECT_FALSE(xMessage.Pack(*pxBad)) << rxCase.uNodes;
        // Send has to report the failure as well, even on a message object whose Pack has just
        // failed.
        EXPECT_FALSE(xMessage.Send(*pxBad, 9)) << rxCase.uNodes;
    }
}

TEST_F(ZT_SynchronisedBulletCam, ARefusedPayloadSaysWhyAndHoldsNothing)
{
    // The baseline payload. The count, sequence and cut-short cases below each change one thing in
    // it.
    EXPECT_FALSE(Refused(Hand(1, 2, 0), L"refused"));
    struct Case
    {
        std::vector<unsigned char> axBytes;
        wchar_t const* wszWhy;
    };
    std::vector<unsigned char> axShort = Hand(1, 2, 0);
    // Six bytes are more than the three-bit status count and its padding, so the cut reaches into
    // the body part hashes.
    axShort.resize(axShort.size() - 6);
    std::vector<unsigned char> const axLong(ZT_Msg_SynchronisedBulletCam::kuBufferBytes + 1, 0);
    Case const axCases[] = {
        {Hand(1, 11, 0), L"more than 10 body parts"},
        {Hand(1, 2, 5), L"more than 4 animation statuses"},
        {Hand(0, 2, 0), L"no sequence is named"},
        {axShort, L"cut short"},
        {axLong, L"longer than 1,024 bytes"},
        {{}, L"no payload"},
    };
    // The trace narrows the first eight characters of the expected text, so each text needs at
    // least eight. The empty vector's data() may be null, which makes the last case a test of a
    // null payload of size 0 too.
    for (Case const& rxCase : axCases)
        EXPECT_TRUE(Refused(rxCase.axBytes, rxCase.wszWhy)) << std::string(rxCase.wszWhy, rxCase.wszWhy + 8);
}

// The local player owns a camera; its player info hands it a 0x80DF
// message, which the camera refuses without the named blueprint or for a
// damaged payload (saying why), and plays from its own data when it can.
TEST_F(ZT_SynchronisedBulletCam, TheLocalPlayerOwnsTheCameraAndHandsItTheMessage)
{
    // The player manager is reset and both systems are started before the player is created, and
    // the end of the test undoes this in reverse.
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    Tolva_Blueprint_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxPlayer);
    ZT_Bullet_Camera* const pxCamera = pxPlayer->GetPhaseBulletCam();
    ASSERT_NE(nullptr, pxCamera);
    ZT_ClientEntity_PlayerInfo* const pxInfo =
        ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Player_Manager::kuStandInPlayerGuid, true);
    ASSERT_NE(nullptr, pxInfo);

    // Wraps raw bytes in a message for the player info and returns only the console lines printed
    // while it was handled.
    auto Deliver = [&](std::vector<unsigned char> const& raxBytes) {
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Msg_SynchronisedBulletCam::kusMsgID;
        xMessage.uEntityGuid = ZT_Player_Manager::kuStandInPlayerGuid;
        xMessage.uTargetGuid = 0;
        // pData is not const, hence the cast. It points into the caller's vector, which must stay
        // alive until HandleMessage returns.
        xMessage.pData = const_cast<unsigned char*>(raxBytes.data());
        xMessage.uDataSize = static_cast<unsigned int>(raxBytes.size());
        Tolva_CommandConsole_TestSupport::ClearStore();
        // True is expected for a damaged payload as well: the message counts as handled even when
        // its contents are refused.
        EXPECT_TRUE(pxInfo->HandleMessage(&xMessage));
        return Tolva_CommandConsole_TestSupport::TakeLines();
    };
    // A damaged payload is refused on the console; one naming no known
    // blueprint starts nothing.
    std::vector<std::wstring> axLines = Deliver(Hand(1, 11, 0));
    ASSERT_FALSE(axLines.empty());
    EXPECT_NE(std::wstring::npos, axLines.back().find(L"more than 10 body parts"));
    ZT_Msg_SynchronisedBulletCam xOut;
    // The temporary sample lasts until the end of this statement; the packed bytes stay in xOut
    // and are copied from there.
    ASSERT_TRUE(xOut.Pack(*Sample(4, 0)));
    std::vector<unsigned char> const axGood(xOut.GetPackedData(), xOut.GetPackedData() + xOut.GetPackedDataSize());
    Deliver(axGood);
    // This payload is well formed, but the test has created no blueprint called Main, so the
    // camera stays idle and time runs at its normal scale of 1.
    EXPECT_FALSE(pxCamera->IsRunning());
    EXPECT_EQ(1.0f, ZT_Bullet_Camera::GetBulletCamTimeScale());

    // The player goes before the systems it was created on, and pxCamera must not be used after
    // this because the player owns it.
    ZT_Player_Manager::DestroyLocalPlayer();
    EXPECT_EQ(nullptr, ZT_Player_Manager::GetLocalPlayer());
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Blueprint_System::Shutdown();
    Tolva_Environment_System::Shutdown();
}
} // namespace ZT_Msg_SynchronisedBulletCam_Test
