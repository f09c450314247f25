/*
 * Checks the profile's items, achievements and settings through their public calls, mostly by
 * running a small table of cases and naming the failing input in the message. The persistence
 * tests write a record into a memory stream, wrap the written bytes in a record reader and read
 * them into a fresh object, so nothing carries over from the writer. The achievement tests depend
 * on state shared by the whole process, the installed neighbours and the game core's checkpoint
 * requests, which each of them sets up first and clears before it ends.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Achievements.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zt_playerprofile_items_test
{
// The selected preset is kept at most 3; the tagging level shares its byte.
TEST(ZT_PlayerProfile_Items, SelectedSlotAndPackedByte)
{
    ZT_PlayerProfile_Items xItems;
    struct Case
    {
        unsigned int uSlot;
        unsigned int uStored;
    };
    // Slot 4 tells limiting from masking: keeping just its low two bits would give 0, while the
    // expected value is 3.
    Case const axCases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {7, 3}, {0xFFFFFFFFu, 3}};
    // Set before the loop to a non-zero value, so that a slot write spilling into the neighbouring
    // bits shows up in the check after each case.
    xItems.SetBinocularsTaggingLevel(5);
    for (Case const& rxCase : axCases)
    {
        xItems.SetSelectedLoadoutSlot(rxCase.uSlot);
        EXPECT_EQ(xItems.GetSelectedLoadoutSlot(), rxCase.uStored) << rxCase.uSlot;
        EXPECT_EQ(xItems.GetBinocularsTaggingLevel(), 5u);
    }
    // The level is limited as well: 9 cut to three bits would read 1, but 7 is expected.
    xItems.SetBinocularsTaggingLevel(9);
    EXPECT_EQ(xItems.GetBinocularsTaggingLevel(), 7u);
    EXPECT_EQ(ZT_PlayerProfile_Items::GetMaxAvaliableLoadouts(), 4u);
}

// Version 7 carries the radial slots; version 6 reads them as 0, 3, 6, 9.
TEST(ZT_PlayerProfile_Items, RadialSlotsByVersion)
{
    ZT_PlayerProfile_Items xItems;
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_EQ(xItems.GetRadialSlot(u), u * 3);
        // Slots 0 to 3 become 11, 10, 9 and 8, all different from the defaults 0, 3, 6 and 9, so a
        // later read can tell stored values from defaults.
        xItems.SetRadialSlot(u, 11 - u);
    }
    // Slot 0 must still hold 11 after this call; the version 7 case below relies on it.
    xItems.SetRadialSlot(0, 12); // past the menu
    xItems.GetLoadout(1).SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, 0x10u);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xItems.WriteToChunkStream(xOut);

    struct Case
    {
        unsigned int uVersion;
        unsigned int uBytes; // of the written record
        bool bRead;
        unsigned int uFirstRadial;
    };
    unsigned int const uAll = xOut.GetPosition();
    // The radial slots are the last four bytes, one each, so dropping them leaves a whole version
    // 6 record. One byte short at version 7 fails, as do versions 8 and 5 even with all the bytes
    // present.
    Case const axCases[] = {{7, uAll, true, 11}, {6, uAll - 4, true, 0}, {7, uAll - 1, false, 0}, {8, uAll, false, 0}, {5, uAll, false, 0}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), rxCase.uBytes);
        Tolva_RecordReader xReader(xIn);
        ZT_PlayerProfile_Items xRead;
        EXPECT_EQ(xRead.ReadFromRecord(xReader, rxCase.uVersion), rxCase.bRead) << rxCase.uVersion;
        EXPECT_EQ(xRead.GetRadialSlot(0), rxCase.uFirstRadial) << rxCase.uVersion;
        // A failed read must leave the defaults: in the case one byte short, the loadout precedes
        // the missing byte, yet its hash still has to be 0.
        EXPECT_EQ(xRead.GetLoadout(1).GetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1), rxCase.bRead ? 0x10u : 0u);
    }
}

// Counts save requests in place of passing them on, so a test can tell how many unlocks asked for
// one.
class SaveRequests : public ZT_PlayerProfile_Neighbours
{
public:
    void RequestProfileSave() override { ++m_iRequests; }
    int m_iRequests = 0;
};

// 0 to 99 unlock once (each asking for a save); 100 and above are refused.
TEST(ZT_PlayerProfile_Achievements, UnlockRange)
{
    SaveRequests xNeighbours;
    ZT_PlayerProfile_Neighbours::Set(&xNeighbours);
    ZT_PlayerProfile_Achievements xAchievements;
    struct Case
    {
        unsigned int uIndex;
        bool bUnlocked;
    };
    // The repeated 0 is refused because it is already unlocked, which leaves two successful
    // unlocks, 0 and 99, and so two requests.
    Case const axCases[] = {{0, true}, {0, false}, {99, true}, {100, false}, {0xFFFFFFFFu, false}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(xAchievements.UnlockAchievement(rxCase.uIndex), rxCase.bUnlocked) << rxCase.uIndex;
    EXPECT_EQ(xNeighbours.m_iRequests, 2);
    EXPECT_TRUE(xAchievements.IsAchievementUnlocked(99));
    EXPECT_FALSE(xAchievements.IsAchievementUnlocked(100));
    // The installed pointer refers to a local object, so it has to be removed before that object
    // goes out of scope.
    ZT_PlayerProfile_Neighbours::Set(nullptr);
}

// Without installed neighbours an unlock asks the game core for a profile save.
TEST(ZT_PlayerProfile_Achievements, UnlockRequestsTheCoresProfileSave)
{
    // Clears requests left by earlier tests; otherwise the profile bit could already be set before
    // the unlock.
    ZT_Game_Core::Test_Reset();
    ZT_PlayerProfile_Neighbours::Set(nullptr);
    ZT_PlayerProfile_Achievements xAchievements;
    EXPECT_EQ(ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_PROFILE, 0u);
    EXPECT_TRUE(xAchievements.UnlockAchievement(7));
    EXPECT_NE(ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_PROFILE, 0u);
    ZT_Game_Core::Test_Reset();
}

// Stored values out of range read as their defaults.
TEST(ZT_ProfileSettings, DamagedValuesReadAsDefaults)
{
    ZT_SoundSettings xSound;
    // NaN compares false with every bound, so a check that merely looks for values below or above
    // the range would let it through.
    xSound.m_fMusicVolume = NAN;
    xSound.m_fMasterVolume = 3.0f;
    xSound.m_fSpeechVolume = 0.2f;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xSound.WriteToChunkStream(xOut);
    ZT_ControlsSettings xControls;
    xControls.m_iLayout = 9;
    xControls.m_fXSensitivity = -1.0f;
    xControls.m_fYSensitivity = 0.9f;
    // Both records share one stream without a separator, so they must be read back in the order
    // they were written.
    xControls.WriteToChunkStream(xOut);

    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    ZT_SoundSettings xReadSound;
    ZT_ControlsSettings xReadControls;
    // Stops the test on failure, since the controls are read from wherever the sound record ended.
    ASSERT_TRUE(xReadSound.ReadFromRecord(xReader, 1));
    ASSERT_TRUE(xReadControls.ReadFromRecord(xReader, 1));
    EXPECT_FLOAT_EQ(xReadSound.m_fMusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(xReadSound.m_fMasterVolume, 1.0f);
    EXPECT_FLOAT_EQ(xReadSound.m_fSpeechVolume, 0.2f);
    EXPECT_EQ(xReadControls.m_iLayout, 0);
    EXPECT_FLOAT_EQ(xReadControls.m_fXSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(xReadControls.m_fYSensitivity, 0.9f);
}

// The controls' defaults, and what the keep-switches reset leaves alone.
TEST(ZT_ProfileSettings, ControlsDefaults)
{
    ZT_ControlsSettings xControls;
    EXPECT_TRUE(xControls.m_bAutoReload && xControls.m_bAutoJump && xControls.m_bRememberZoomLevel && xControls.m_bVibration);
    EXPECT_FALSE(xControls.m_bInvertYAxis || xControls.m_bAutoCentreView || xControls.m_bMotionControlsEnabled);
    EXPECT_FLOAT_EQ(xControls.m_fXAimSensitivity, 0.5f);
    // Both switches are moved off their default of false, so the reset with true shows one being
    // kept and the other restored.
    xControls.m_bAutoCentreView = true;
    xControls.m_bInvertYAxis = true;
    xControls.SetLocalToDefaults(true);
    EXPECT_TRUE(xControls.m_bAutoCentreView);
    EXPECT_FALSE(xControls.m_bInvertYAxis);
    xControls.SetLocalToDefaults(false);
    EXPECT_FALSE(xControls.m_bAutoCentreView);
}
} // namespace zt_playerprofile_items_test
