/*
 * Checks the move-start record's byte layout, what Clear resets, and that Read refuses short or
 * null input. Write turns a record into kuBytes bytes, which are examined by offset or handed back
 * to Read.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zt_msg_movestart_test
{
TEST(ZTMsgMoveStart, ClearKeepsTheMoveIdAndPaddingAndSetsNoGuid)
{
    ZT_Msg_MoveStart xRecord;
    // Filling with 0xFF first makes the bytes that Clear leaves alone stand out from those it
    // zeroes.
    std::memset(static_cast<void*>(&xRecord), 0xFF, sizeof(xRecord));
    xRecord.Clear();
    unsigned char aucBytes[ZT_Msg_MoveStart::kuBytes];
    xRecord.Write(aucBytes);
    for (unsigned int u = 0; u < ZT_Msg_MoveStart::kuBytes; ++u)
    {
        // Bytes 0-3 are the move id and those from 58 on are padding. The guid at 52-55 becomes
        // 999, neither all zeros nor all ones, so it is checked separately below.
        bool const bKept = u < 4 || u >= 58;
        bool const bGuid = u >= 52 && u < 56;
        if (!bGuid)
        {
            EXPECT_EQ(bKept ? 0xFF : 0x00, aucBytes[u]) << u;
        }
    }
    unsigned int uGuid = 0;
    std::memcpy(&uGuid, aucBytes + 52, 4);
    EXPECT_EQ(999u, uGuid);
    EXPECT_EQ(0xFFFFFFFFu, xRecord.m_xHeader.m_uMoveID);
}

TEST(ZTMsgMoveStart, PayloadRoundTripAndShortPayloadRefused)
{
    ZT_Msg_MoveStart xSent;
    xSent.Clear();
    xSent.m_xHeader.m_uMoveID = 0x28243429u;
    xSent.m_xHeader.SetAnimationLayerFlag(true);
    xSent.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xSent.m_xSecondDirection = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    xSent.m_uParametersBlueprintHash = 0x1234u;
    xSent.m_uOtherGuid = 5501;
    xSent.m_ucKeepWeapon = 1;
    unsigned char aucBytes[ZT_Msg_MoveStart::kuBytes];
    xSent.Write(aucBytes);
    EXPECT_EQ(0x29, aucBytes[0]);   // little-endian move id
    EXPECT_EQ(0x04, aucBytes[4]);
    EXPECT_EQ(1, aucBytes[56]);

    ZT_Msg_MoveStart xRead;
    ASSERT_TRUE(ZT_Msg_MoveStart::Read(aucBytes, sizeof(aucBytes), xRead));
    // Compares the padding as well, so Write and Read must carry it across.
    EXPECT_EQ(0, std::memcmp(&xRead, &xSent, ZT_Msg_MoveStart::kuBytes));
    // A payload shorter than the record leaves the target untouched.
    ZT_Msg_MoveStart xUntouched;
    EXPECT_FALSE(ZT_Msg_MoveStart::Read(aucBytes, ZT_Msg_MoveStart::kuBytes - 1, xUntouched));
    EXPECT_FALSE(ZT_Msg_MoveStart::Read(nullptr, ZT_Msg_MoveStart::kuBytes, xUntouched));
    EXPECT_EQ(999u, xUntouched.m_uOtherGuid);
    EXPECT_EQ(0u, xUntouched.m_xHeader.m_uMoveID);
}
}
