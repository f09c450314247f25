// The animation element: its record by version, the camera and render size
// it prepares for the platform, its turn, resizes and copies.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_AnimElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestAnimRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

namespace tolva_guimenu_animelement_test
{
using namespace Tolva_TestMenuRecords;
using Anim = Tolva_GUIMenu_Element_Animation;
using Rect = Tolva_Bounding_Rectangle;
constexpr float kfPi = 3.14159265f;

using Tolva_TestAnimRecords::AnimRecord;

// Reads rxAnim from the bytes as a record of uVersion. The version is passed beside the bytes and
// not taken from them, so a test can claim another version than the one written; false means the
// element refused the record.
bool Read(Bytes const& rxBytes, unsigned int uVersion, Anim& rxAnim)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xIn(xStream);
    return rxAnim.ReadFromChunkStream(xIn, nullptr, uVersion);
}

TEST(GUIMenuAnimElementTest, RecordsOfEachVersionReadTheirFieldsAndOldOnesTurnTheModelHalfATurn)
{
    struct Case
    {
        unsigned int uVersion, uSkin;
        unsigned int uAnim;
        float fRateY;
        bool bSwitches, bModelPos;
        float fStartY;
    };
    // The fields come in by version: turn rates show from version 2, the two switches from 4, the
    // model position from 5. In version 0 the animation is expected only with a skin, so skin 0
    // gives animation 0, while version 1 keeps 0xA1 without one. The record's y angle is 0.5;
    // before version 5 it becomes 0.5 - 3.14159 = -2.64159.
    Case const axCases[] = {
        {0, 0, 0, 0.0f, false, false, 0.5f - kfPi},   {0, 7, 0xA1, 0.0f, false, false, 0.5f - kfPi},
        {1, 0, 0xA1, 0.0f, false, false, 0.5f - kfPi}, {2, 7, 0xA1, 2.0f, false, false, 0.5f - kfPi},
        {4, 7, 0xA1, 2.0f, true, false, 0.5f - kfPi},  {5, 7, 0xA1, 2.0f, true, true, 0.5f},
    };
    for (Case const& rxCase : axCases)
    {
        Anim xAnim;
        ASSERT_TRUE(Read(AnimRecord(rxCase.uVersion, rxCase.uSkin), rxCase.uVersion, xAnim)) << rxCase.uVersion;
        EXPECT_EQ(xAnim.m_uSkinHash, rxCase.uSkin);
        EXPECT_EQ(xAnim.m_uAnimID, rxCase.uAnim) << rxCase.uVersion;
        EXPECT_EQ(xAnim.m_iAnimFlags, rxCase.uAnim ? 3 : 1);
        EXPECT_FLOAT_EQ(xAnim.m_fFOVDivisor, 2.0f);
        EXPECT_FLOAT_EQ(xAnim.m_xCameraPos.z, 3.0f);
        EXPECT_NEAR(xAnim.m_xModelStartOri.y, rxCase.fStartY, 1e-5f) << rxCase.uVersion;
        EXPECT_FLOAT_EQ(xAnim.m_xModelStartOri.x, 0.1f);
        EXPECT_FLOAT_EQ(xAnim.m_xTurnRates.y, rxCase.fRateY);
        EXPECT_EQ(xAnim.m_bVerticalFOV, rxCase.bSwitches);
        EXPECT_EQ(xAnim.m_bSquareAspect, rxCase.bSwitches);
        EXPECT_FLOAT_EQ(xAnim.m_xModelPos.y, rxCase.bModelPos ? 5.0f : 0.0f);
        EXPECT_FLOAT_EQ(xAnim.m_xCameraOri.z, rxCase.bModelPos ? 0.6f : 0.0f);
        EXPECT_TRUE(xAnim.IsRenderDataDirty());
    }
    // The writer's record reads back to the same bytes; newer versions and
    // cut records are refused.
    Anim xAnim;
    ASSERT_TRUE(Read(AnimRecord(5, 7), 5, xAnim));
    // Compares bytes instead of fields, so a value that is read but not written, or written in
    // another place, shows up even if no check above names it.
    Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xAnim.WriteToChunkStream(rxOut, "Anim"); });
    EXPECT_EQ(xWritten, AnimRecord(5, 7));
    Anim xOther;
    EXPECT_FALSE(Read(AnimRecord(5, 7), 6, xOther));
    Bytes const xRecord = AnimRecord(4, 7);
    // Six bytes short, so the data ends inside the record and the read has to fail instead of
    // leaving the last fields unread.
    EXPECT_FALSE(Read(Bytes(xRecord.begin(), xRecord.end() - 6), 4, xOther));
}

TEST(GUIMenuAnimElementTest, TheFirstUpdatePreparesCameraAndRenderSizeAndTheModelTurns)
{
    Anim xAnim;
    ASSERT_TRUE(Read(AnimRecord(5, 7), 5, xAnim));
    // The record switches both on; off, the view angle counts as horizontal and the aspect follows
    // the render size. The change comes before the first Update, which is what turns the fields
    // into a camera.
    xAnim.m_bVerticalFOV = false;
    xAnim.m_bSquareAspect = false;
    xAnim.SetScaledWorldBounds(Rect(10.4f, 20.6f, 110.2f, 70.1f));
    xAnim.Update(0.5f);
    EXPECT_FALSE(xAnim.IsRenderDataDirty());
    EXPECT_TRUE(xAnim.IsPlatformSetUp());
    // Rounded out: 111 - 10 by 71 - 20.
    EXPECT_FLOAT_EQ(xAnim.GetRenderSize().x, 101.0f);
    EXPECT_FLOAT_EQ(xAnim.GetRenderSize().y, 51.0f);
    Tolva_CameraData const& rxCamera = xAnim.GetCamera();
    EXPECT_FLOAT_EQ(rxCamera.m_fFarClipDistance, 100.0f);
    EXPECT_FLOAT_EQ(rxCamera.m_fNearClipDistance, 0.1f);
    EXPECT_FLOAT_EQ(rxCamera.m_xPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(rxCamera.m_xEulerAngles.y, 0.4f);
    EXPECT_NEAR(rxCamera.m_fHalfHorizontalFOV, 0.2f, 1e-5f);
    // The aspect comes from the rounded size: 101 / 51 = 1.9804. The raw bounds, 99.8 by 49.5,
    // would give 2.0162, well outside the tolerance.
    EXPECT_NEAR(rxCamera.m_fAspectRatio, 101.0f / 51.0f, 1e-4f);
    // The turn: start orientation plus rates times the frame time.
    Tolva_Euler_3 const xOri = xAnim.GetCurrentOrientation();
    // Half a second at rates of 1, 2 and 3 adds 0.5, 1.0 and 1.5 to the start angles. At version 5
    // the y angle of 0.5 carries no half turn.
    EXPECT_NEAR(xOri.x, 0.1f + 0.5f, 1e-5f);
    EXPECT_NEAR(xOri.y, 0.5f + 1.0f, 1e-5f);
    EXPECT_NEAR(xOri.z, 0.2f + 1.5f, 1e-5f);

    // A draw of another size resizes; drawing disabled does nothing.
    xAnim.Render(0, Rect(0.5f, 0.5f, 40.2f, 30.0f));
    EXPECT_FLOAT_EQ(xAnim.GetRenderSize().x, 41.0f);
    EXPECT_FLOAT_EQ(xAnim.GetRenderSize().y, 30.0f);
    xAnim.SetRenderingDisabledFlag(true, true);
    xAnim.Render(0, Rect(0, 0, 5, 5));
    EXPECT_FLOAT_EQ(xAnim.GetRenderSize().x, 41.0f);

    // Square aspect and a vertical view; a divisor of 0 leaves the view.
    Anim xSquare;
    xSquare.m_uSkinHash = 7;
    xSquare.m_bSquareAspect = true;
    xSquare.m_bVerticalFOV = true;
    xSquare.m_fFOV = 1.0f;
    xSquare.SetScaledWorldBounds(Rect(0, 0, 200, 100));
    xSquare.SetSkin(7, 0);
    xSquare.Update(0.0f);
    EXPECT_NEAR(xSquare.GetCamera().m_fHalfVerticalFOV, 0.5f, 1e-5f);
    EXPECT_NEAR(xSquare.GetCamera().m_fAspectRatio, 1.0f, 1e-5f);
    xSquare.m_fFOVDivisor = 0.0f;
    // Called directly, so the camera is worked out again without relying on the dirty flag.
    // Dividing by 0 would make the angle infinite; the 0.5 from the Update above has to stay.
    xSquare.UpdateRenderData();
    EXPECT_NEAR(xSquare.GetCamera().m_fHalfVerticalFOV, 0.5f, 1e-5f);
}

TEST(GUIMenuAnimElementTest, WithoutAModelNothingIsSetUpAndCopiesTakeTheFields)
{
    Anim xAnim;
    xAnim.SetScaledWorldBounds(Rect(0, 0, 10, 10));
    xAnim.m_xTurnRates = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    // No skin is set, so the platform part is skipped and the render size keeps its -1, but the
    // model still turns: from pi by 1 radian in one second.
    xAnim.Update(1.0f);
    EXPECT_FALSE(xAnim.IsPlatformSetUp());
    EXPECT_FLOAT_EQ(xAnim.GetRenderSize().x, -1.0f);
    EXPECT_NEAR(xAnim.GetCurrentOrientation().y, kfPi + 1.0f, 1e-5f);
    EXPECT_EQ(xAnim.GetSkinID(0), 0u);
    EXPECT_EQ(xAnim.GetSkinID(2), 0u);
    // Slot 0 marks the render data.
    xAnim.SetSkin(0x5A, 0);
    EXPECT_EQ(xAnim.GetSkinID(0), 0x5Au);
    EXPECT_TRUE(xAnim.IsRenderDataDirty());

    Anim xCopy;
    xAnim.m_fFOV = 1.25f;
    xAnim.m_bSquareAspect = true;
    xCopy.Copy(&xAnim);
    EXPECT_EQ(xCopy.GetSkinID(0), 0x5Au);
    EXPECT_FLOAT_EQ(xCopy.m_fFOV, 1.25f);
    EXPECT_FLOAT_EQ(xCopy.m_xTurnRates.y, 1.0f);
    EXPECT_TRUE(xCopy.m_bSquareAspect);
    EXPECT_TRUE(xCopy.IsRenderDataDirty());
}
} // namespace tolva_guimenu_animelement_test

namespace tolva_guimenu_animelement_test
{
// A list entry's population hands the template's skin and frame values to
// the live animation element, and touches it only when they differ.
TEST(GUIMenuAnimElementTest, ListEntryPopulationSetsSkinAndFrameValuesWhenTheyChange)
{
    Tolva_GUIMenu_Widget_ListBoxEntry xTemplate;
    auto* pxTemplateAnim = new Anim();
    pxTemplateAnim->SetSkin(12, 0);
    pxTemplateAnim->SetFrameValues(3, 0);
    xTemplate.AddToThisContainer(pxTemplateAnim);
    Tolva_GUIMenu_Widget_ListBoxEntry xEntry;
    // The entry has no elements yet, so this first population makes the live one, gives it the
    // template's values, marks it for a restart and marks the entry as changed.
    xEntry.PopulateElements(0, 0, xTemplate);
    auto const* pxLive = dynamic_cast<Anim const*>(xEntry.GetContainerItem(0));
    ASSERT_TRUE(pxLive);
    EXPECT_EQ(pxLive->GetSkinID(0), 12u);
    EXPECT_EQ(pxLive->GetFrameValue(0), 3u);
    EXPECT_EQ(pxLive->GetFrameValue(1), 0u);
    EXPECT_TRUE(pxLive->GetRestart());
    EXPECT_TRUE(xEntry.HasChanged());
    // The same data again: nothing changes.
    xEntry.PopulateElements(0, 0, xTemplate);
    // The same pointer shows that the element is kept and not built anew, so pointers to it stay
    // good when the same data is populated again. The changed mark of the first call is cleared by
    // the second.
    EXPECT_EQ(xEntry.GetContainerItem(0), pxLive);
    EXPECT_FALSE(xEntry.HasChanged());
    // Outside a pass the callback does nothing.
    Tolva_GUIMenu_Widget_ListBoxEntry::AddAnimElementCallback("5 6 7");
    EXPECT_EQ(pxLive->GetSkinID(0), 12u);
}
} // namespace tolva_guimenu_animelement_test
