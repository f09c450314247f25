// The image element: its record by version and in a page, textures by path,
// UV corners, population, copies, and its draw as the quads the quad
// renderer receives (clipping, modifiers and animators about the pivot,
// tiles, colours that hide it, rotation, progress sectors, cross-fades and
// the brightness page).
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_CircularProgress.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestImageRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tolva_guimenu_image_test
{
using namespace Tolva_TestMenuRecords;
using Image = Tolva_GUIMenu_Element_Image;
using QR = Tolva_RUVO_QuadRenderer;
using Rect = Tolva_Bounding_Rectangle;
constexpr float kfPi = 3.14159265358979f;

using Tolva_TestImageRecords::ImageRecord;

// The bytes hold neither version nor type, which a child list stores ahead of each object, so the
// caller passes the version. False means the record was refused.
bool ReadImage(Bytes const& rxBytes, unsigned int uVersion, Image& rxImage)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xIn(xStream);
    return rxImage.ReadFromChunkStream(xIn, nullptr, uVersion);
}

using Tolva_TestImageRecords::ConstantSequence;

// An animator playing the sequence.
Tolva_GUIMenu_Animator Playing(Tolva_GUIMenu_Animator_Sequence const& rxSequence)
{
    // The sequence is handed over by address, so callers keep it in a local that lives until the
    // image has been drawn. Event 3 is what sets it playing.
    Tolva_GUIMenu_Animator xAnimator;
    xAnimator.SetSequence(&rxSequence);
    xAnimator.ProcessTriggerEvent(3);
    return xAnimator;
}

class GUIMenuImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_Texture_Management::Initialise();
        Tolva_TiledTextureManagement::Shutdown();
        // A fixed viewport keeps the expected quad positions independent of any real window.
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        // Switched on once per test. The tests call Test_Reset between draws to drop the quads
        // already captured and do not switch capture on again.
        QR::Test_SetCapture(true);
        // A static shared by all sequences, so it is put into a known state before each test.
        Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags = false;
    }
    void TearDown() override
    {
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_TiledTextureManagement::Shutdown();
        Tolva_Texture_Management::Shutdown();
        Tolva_GUIMenu_System::Reset();
    }
    // An image at (100, 100)-(200, 200) with the translucency mode of the
    // object default, pivot (0.5, 0.5).
    static void Place(Image& rxImage, Rect const& rxRect = Rect(100, 100, 200, 200))
    {
        // Sets the world rectangle directly, with no layout pass. The pivot is a fraction of the
        // rectangle, so 0.5 puts it at the centre, (150, 150) for the default one.
        rxImage.SetScaledWorldBounds(rxRect);
        rxImage.SetPivot(Tolva_Vector_2(0.5f, 0.5f));
    }
    // A modifier in the default state (2) that is active.
    template <class T>
    static void Modify(Image& rxImage, unsigned int uType, T const& rxValue)
    {
        // The type of the value picks the SetData overload, so it must suit the modifier: an int
        // for translucency, a float for a width, a vector for a sweep. The refresh makes the
        // modifier count before the next Render.
        Tolva_GUIMenu_Modifier xModifier;
        xModifier.m_uModifyType = uType;
        xModifier.SetData(rxValue);
        rxImage.AddModifier(xModifier);
        rxImage.RefreshModifiers(false);
    }
    static QR::Quad const& OnlyQuad()
    {
        // ASSERT macros return void and cannot be used in a function with a result, so a wrong
        // count is only recorded and the test goes on. The empty quad gives callers something
        // valid to read then; it is static because a reference to it is returned.
        EXPECT_EQ(QR::GetQuadCount(), 1u);
        static QR::Quad const s_xNone{};
        return QR::GetQuad(0) ? *QR::GetQuad(0) : s_xNone;
    }
};

TEST_F(GUIMenuImageTest, RecordsOfEachVersionReadTheFieldsTheyStore)
{
    struct Case
    {
        unsigned int uVersion;
        unsigned int uTile;
        float fRotation;
        unsigned int uCorner;
        bool bDoNotTile, bPlaceholder;
    };
    // Each row adds what its version brought: the tile with 1, the rotation by 3, the corner
    // colours with 4, the tiling switch with 5 and the placeholder flag with 6. Before that the
    // defaults hold, for a corner opaque white.
    Case const axCases[] = {
        {0, 0, 0.0f, 0xFFFFFFFFu, false, false},      {1, 0x7117, 0.0f, 0xFFFFFFFFu, false, false},
        {3, 0x7117, 0.5f, 0xFFFFFFFFu, false, false}, {4, 0x7117, 0.5f, 0x11223344u, false, false},
        {5, 0x7117, 0.5f, 0x11223344u, true, false},  {6, 0x7117, 0.5f, 0x11223344u, true, true},
    };
    unsigned int const uPathHash = Tolva_GetHashID_IgnoreExtension("\\GUI\\Record.dds");
    for (Case const& rxCase : axCases)
    {
        Image xImage;
        ASSERT_TRUE(ReadImage(ImageRecord(rxCase.uVersion), rxCase.uVersion, xImage)) << rxCase.uVersion;
        EXPECT_EQ(xImage.GetTileHash(), rxCase.uTile) << rxCase.uVersion;
        EXPECT_EQ(xImage.GetRotation(), rxCase.fRotation) << rxCase.uVersion;
        EXPECT_EQ(xImage.GetCornerColour(3), rxCase.uCorner) << rxCase.uVersion;
        EXPECT_EQ(xImage.GetDoNotTile(), rxCase.bDoNotTile) << rxCase.uVersion;
        EXPECT_EQ(xImage.GetIsPlaceholderImageTexture(), rxCase.bPlaceholder) << rxCase.uVersion;
        EXPECT_EQ(xImage.GetUV(1).u, 0.75f);
        // The stored hash is not kept: the path's is, its texture added.
        EXPECT_EQ(xImage.GetTextureNameHash(), uPathHash);
        EXPECT_EQ(xImage.GetTextureIndex(), Tolva_Texture_Management::GetIndexFromHashID(uPathHash));
        // Needed beside the line above, which would also pass if both sides were -1 because the
        // texture had never been added.
        EXPECT_GE(xImage.GetTextureIndex(), 0);
    }
    // Newer than the reader, or cut anywhere in the image's own fields (the
    // fields then stay as they were) or in the child count: refused.
    Image xImage;
    // The bytes are a sound version 6 record, so it is the version number alone that gets it
    // refused.
    EXPECT_FALSE(ReadImage(ImageRecord(6), 7, xImage));
    Bytes const xWhole = ImageRecord(6);
    // Measures the part that belongs to the base element, so the cuts below start at the image's
    // first own field. It is written under the same name as the record it is compared with.
    Bytes const xElementOnly = Written([](Tolva_Chunk_Stream& rxOut) { Tolva_GUIMenu_Element_Base(Image::kuType).WriteToChunkStream(rxOut, "Image"); });
    // Steps by 3 so that cuts also fall inside four-byte values. The full length is left out,
    // since that record would be read.
    for (size_t uCut = xElementOnly.size(); uCut < xWhole.size(); uCut += 3)
    {
        Image xCut;
        EXPECT_FALSE(ReadImage(Bytes(xWhole.begin(), xWhole.begin() + static_cast<std::ptrdiff_t>(uCut)), 6, xCut)) << uCut;
        // The last four bytes are the child count. A cut there comes after the image's own fields
        // have been read whole and applied, so the untouched texture is expected only for earlier
        // cuts.
        if (uCut + 4 < xWhole.size())
            EXPECT_EQ(xCut.GetTextureIndex(), -1) << uCut;
    }
}

TEST_F(GUIMenuImageTest, AnImageInAPageIsWrittenAndReadBackAndACutOneStopsThePage)
{
    Tolva_GUIMenu_Menu_Page xPage;
    xPage.SetID(0x1234);
    auto* pxImage = new Image();
    pxImage->SetID(0x77);
    pxImage->SetTexture(Tolva_String("Written.dds"), false);
    pxImage->SetUV(0, 0.125f, 0.25f);
    pxImage->SetRotation(1.5f);
    pxImage->SetTileHash(0x99);
    pxImage->SetCornerColour(2, 0x80FF0000u);
    pxImage->SetDoNotTile(true);
    auto* pxChild = new Image();
    pxChild->SetID(0x78);
    pxImage->AddToThisContainer(pxChild);
    xPage.AddToThisContainer(pxImage);
    xPage.AddToThisContainer(new Tolva_GUIMenu_Root(1002)); // no writer yet: left out
    Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) { xPage.WriteToChunkStream(rxOut, "Page"); });
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xIn(xStream);
    Tolva_GUIMenu_Menu_Page xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn, nullptr, Tolva_GUIMenu_Menu_Page::kuNewestRecordVersion));
    // The page held two children. Had the one without a writer left anything in the list, the
    // count or the reading after it would be off.
    ASSERT_EQ(xRead.GetNumContainerItems(), 1u);
    Image const* pxBack = dynamic_cast<Image const*>(xRead.GetContainerItem(0));
    ASSERT_NE(pxBack, nullptr);
    EXPECT_EQ(pxBack->GetID(), 0x77u);
    EXPECT_EQ(pxBack->GetTextureIndex(), pxImage->GetTextureIndex());
    EXPECT_EQ(pxBack->GetTextureNameHash(), Tolva_GetHashID_IgnoreExtension("\\GUI\\Written"));
    EXPECT_EQ(pxBack->GetUV(0).v, 0.25f);
    EXPECT_EQ(pxBack->GetRotation(), 1.5f);
    EXPECT_EQ(pxBack->GetTileHash(), 0x99u);
    EXPECT_EQ(pxBack->GetCornerColour(2), 0x80FF0000u);
    EXPECT_TRUE(pxBack->GetDoNotTile());
    ASSERT_EQ(pxBack->GetNumContainerItems(), 1u);
    EXPECT_EQ(pxBack->GetContainerItem(0)->GetID(), 0x78u);
    // The flag was on in the image as constructed, so this shows it came through the record.
    EXPECT_TRUE(pxBack->GetFlag(Image::kuFlagAboutPivot));

    // A child list whose image is cut short stops the reading.
    Bytes const xImageAlone = Written([&](Tolva_Chunk_Stream& rxOut) { pxImage->WriteToChunkStream(rxOut, nullptr); });
    // A child list written by hand: a count of one, then version and type, which the reader needs
    // before it can make the object.
    Bytes xList = Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << Image::kuNewestVersion << Image::kuType; });
    // An image's children come last in its record, so the 20 missing bytes belong to the nested
    // image. Its failure has to pass up through the outer image to the list.
    xList.insert(xList.end(), xImageAlone.begin(), xImageAlone.end() - 20);
    Tolva_Chunk_Memory_Stream xListStream(static_cast<void const*>(xList.data()), static_cast<unsigned int>(xList.size()));
    Tolva_RecordReader xListIn(xListStream);
    Tolva_GUIMenu_Root xParent(2006);
    EXPECT_FALSE(Tolva_GUIMenu_Root::ReadAllChildObjects(xListIn, &xParent));
}

TEST_F(GUIMenuImageTest, TheFactoryMakesImagesThatTurnTheUnitSquareAndCustomElements)
{
    Tolva_GUIMenu_Root* pxMade = Tolva_GUIMenu_System::Create(Image::kuType, Rect(0, 0, 10, 10), false);
    ASSERT_NE(dynamic_cast<Image*>(pxMade), nullptr);
    EXPECT_TRUE(pxMade->GetFlag(Image::kuFlagAboutPivot | Image::kuFlagUnitSquareRotation));
    // The factory's object has no parent here, so the test deletes it.
    delete pxMade;
    // Read from data, an image takes both flags from its record.
    Image xRead;
    // An image starts with the pivot flag on; this record has it off, and reading must replace the
    // flag rather than add to it.
    ASSERT_TRUE(ReadImage(ImageRecord(6), 6, xRead));
    EXPECT_FALSE(xRead.GetFlag(Image::kuFlagAboutPivot));
    pxMade = Tolva_GUIMenu_System::Create(1007, Rect(), false);
    EXPECT_NE(pxMade, nullptr);
    // EXPECT_NE does not end the test, so the type is read only if there is an object. Deleting
    // null below does nothing.
    EXPECT_EQ(pxMade ? pxMade->GetType() : 0u, 1007u);
    delete pxMade;
}

TEST_F(GUIMenuImageTest, TexturesByPathAndUVCornersOutsideTheTwo)
{
    Image xImage;
    xImage.SetTexture(Tolva_String("Icons\\Star.dds"), false);
    int const iIndex = xImage.GetTextureIndex();
    ASSERT_GE(iIndex, 0);
    EXPECT_EQ(xImage.GetTextureNameHash(), Tolva_GetHashID_IgnoreExtension("\\GUI\\Icons\\Star.dds"));
    EXPECT_EQ(Tolva_Texture_Management::GetTextureDataFromID(iIndex)->m_uFlags, 40u);
    // A full path as it stands; a texture already in the table is found.
    Image xSame;
    // The extension differs from the first path, but it is left out of the hash, so both lead to
    // the same table entry.
    xSame.SetTexture(Tolva_String("\\GUI\\Icons\\Star.png"), true);
    EXPECT_EQ(xSame.GetTextureIndex(), iIndex);
    xImage.SetTexture(Tolva_String(""), true);
    EXPECT_EQ(xImage.GetTextureIndex(), -1);
    EXPECT_EQ(xImage.GetTextureNameHash(), 0u);

    xImage.SetUV(1, 0.5f, 0.75f);
    // An image has UV corners 0 and 1 only. Writing to corner 2 must be dropped, not land in the
    // memory behind them, and reading it gives zeros.
    xImage.SetUV(2, 9.0f, 9.0f);
    EXPECT_EQ(xImage.GetUV(1).v, 0.75f);
    EXPECT_EQ(xImage.GetUV(2).u, 0.0f);
    EXPECT_EQ(xImage.GetUV(2).v, 0.0f);
}

TEST_F(GUIMenuImageTest, PopulationChangesOnlyTheImageBeingPopulated)
{
    Image xImage;
    xImage.SetTexture(5);
    xImage.SetTileHash(0x44);
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(7)); // no population object
    EXPECT_EQ(xImage.GetTextureIndex(), 5);
    {
        // Carries the image's type number without being an image. A callback that cast on the
        // number alone would write image fields into a smaller object.
        Tolva_GUIMenu_Root xNotAnImage(Image::kuType);
        Tolva_GUIMenu_Root::PopulationObjectScoper const xScope(&xNotAnImage);
        Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(7));
    }
    // Stays in force to the end of the test, so every callback below acts on xImage.
    Tolva_GUIMenu_Root::PopulationObjectScoper const xScope(&xImage);
    struct Case
    {
        Tolva_GUIMenu_ImageDesc xDesc;
        int iTexture;
        unsigned int uTile;
    };
    // An unsigned argument makes a tile description and an int a texture one, so the u on 0x55u
    // matters. The cases share one image and run in order: the tile 0x55 set by the second is what
    // the third clears, and the texture 9 it sets is what the fourth replaces with -1.
    Case const axCases[] = {
        {Tolva_GUIMenu_ImageDesc(), 5, 0x44},                  // -2 keeps the texture and tile
        {Tolva_GUIMenu_ImageDesc(0x55u), 5, 0x55},             // a tile wins
        {Tolva_GUIMenu_ImageDesc(9), 9, 0},                    // a texture clears the tile
        {Tolva_GUIMenu_ImageDesc(6044), -1, 0},                // outside the table: none
        {Tolva_GUIMenu_ImageDesc(-7), -1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_GUIMenu_Element_Image::ImagePopulationCallback(rxCase.xDesc);
        EXPECT_EQ(xImage.GetTextureIndex(), rxCase.iTexture);
        EXPECT_EQ(xImage.GetTileHash(), rxCase.uTile);
    }
    // After the texture come the two UV corners, then position and size rather than a second
    // corner: x 10 with width 30 and y 20 with height 40 give the bounds (10, 20)-(40, 60).
    Tolva_GUIMenu_ImageDesc xFull(3, 0.1f, 0.2f, 0.3f, 0.4f, 10.0f, 20.0f, 30.0f, 40.0f);
    xFull.SetColour(Tolva_RGBA(0.5f, 0.25f, 1.0f, 0.75f));
    xFull.SetRotation(2.0f);
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(xFull);
    EXPECT_EQ(xImage.GetUV(1).v, 0.4f);
    EXPECT_EQ(xImage.GetUnscaledLocalBounds(), Rect(10, 20, 40, 60));
    EXPECT_EQ(xImage.GetColour()[1], 0.25f);
    EXPECT_EQ(xImage.GetRotation(), 2.0f);
    // Printed text does not touch it.
    xImage.GetStaticPopulationCallback()("7");
    EXPECT_EQ(xImage.GetTextureIndex(), 3);
}

TEST_F(GUIMenuImageTest, CopiesTakeTheImageFieldsAndTheAppearanceCopyOnlyFromAnImage)
{
    Image xSource;
    xSource.SetTexture(12);
    xSource.SetUV(0, 0.5f, 0.5f);
    xSource.SetCornerColour(0, 0x01020304u);
    xSource.SetIsPlaceholderImageTexture(true);
    Image xCopy;
    xCopy.Copy(&xSource);
    EXPECT_EQ(xCopy.GetTextureIndex(), 12);
    EXPECT_EQ(xCopy.GetUV(0).u, 0.5f);
    EXPECT_EQ(xCopy.GetCornerColour(0), 0x01020304u);
    EXPECT_TRUE(xCopy.GetIsPlaceholderImageTexture());
    Image xAppearance;
    // Mode 4 leaves the image without a texture and mode 5 then copies it, so the calls on this
    // one object cannot be swapped.
    xAppearance.CopySpecial(&xSource, 4);
    EXPECT_EQ(xAppearance.GetTextureIndex(), -1);
    xAppearance.CopySpecial(&xSource, 5);
    EXPECT_EQ(xAppearance.GetTextureIndex(), 12);
}

TEST_F(GUIMenuImageTest, ClippingToTheParentCutsTheUVsInProportion)
{
    struct Case
    {
        Rect xImage;
        float fWidth, fU0, fU1;
    };
    // The parent's crop rectangle is (0, 0)-(150, 300); UVs (0, 0)-(1, 1).
    Case const axCases[] = {
        {Rect(10, 100, 110, 200), 100.0f, 0.0f, 1.0f},   // inside: as it is
        {Rect(100, 100, 200, 200), 50.0f, 0.0f, 0.5f},   // half outside: half the texture
        {Rect(300, 100, 400, 200), 0.0f, 0.0f, 1.0f},    // wholly outside: drawn with no size
    };
    for (Case const& rxCase : axCases)
    {
        QR::Test_Reset();
        Tolva_GUIMenu_Widget_Base xParent(2006);
        xParent.SetScaledWorldBounds(Rect(0, 0, 150, 300));
        // Made on the heap and not deleted here, since it is left to its parent.
        auto* pxImage = new Image();
        xParent.AddToThisContainer(pxImage);
        pxImage->m_bClipToParent = true;
        Modify(*pxImage, TOLVA_GUIMENU_MODIFY_TRANSLUCENCY, 2);
        Place(*pxImage, rxCase.xImage);
        pxImage->Render(2);
        ASSERT_EQ(QR::GetQuadCount(), 1u) << rxCase.xImage.x0;
        QR::Quad const& rxQuad = *QR::GetQuad(0);
        // Quad corners run clockwise from the top left, so 0 and 1 are the ends of the top edge
        // and 2 is the bottom right.
        EXPECT_FLOAT_EQ(rxQuad.m_afX[1] - rxQuad.m_afX[0], rxCase.fWidth) << rxCase.xImage.x0;
        if (rxCase.fWidth > 0.0f)
        {
            EXPECT_FLOAT_EQ(rxQuad.m_afU[0], rxCase.fU0);
            EXPECT_FLOAT_EQ(rxQuad.m_afU[1], rxCase.fU1);
            // The parent is 300 high and the image ends at 200, so nothing is cut vertically and V
            // keeps its full range.
            EXPECT_FLOAT_EQ(rxQuad.m_afV[2], 1.0f);
        }
    }
}

TEST_F(GUIMenuImageTest, AWidthModifierSetsAndAWidthAnimatorScalesAboutThePivot)
{
    Tolva_GUIMenu_Animator_Sequence const xHalf = ConstantSequence(16, 0.5f);
    for (bool bAnimator : {false, true})
    {
        QR::Test_Reset();
        Image xImage;
        Place(xImage);
        if (bAnimator)
        {
            xImage.AddAnimator(Playing(xHalf));
            // If the animator were not in use for state 2, the image would be drawn at full width;
            // stopping here tells that apart from wrong scaling.
            ASSERT_TRUE(xImage.GetAnimator(0)->ShouldUseAnimator(2));
        }
        else
        {
            // The modifier gives the width itself, while the animator multiplies the 100 already
            // there by 0.5. Both end at 50, which about the pivot at 150 spans 125 to 175.
            Modify(xImage, TOLVA_GUIMENU_MODIFY_WIDTH, 50.0f);
        }
        xImage.Render(2);
        QR::Quad const& rxQuad = OnlyQuad();
        // Still centred on x = 150.
        EXPECT_FLOAT_EQ(rxQuad.m_afX[0], 125.0f) << bAnimator;
        EXPECT_FLOAT_EQ(rxQuad.m_afX[1], 175.0f) << bAnimator;
        EXPECT_FLOAT_EQ(rxQuad.m_afY[2], 200.0f) << bAnimator;
    }
    // A parent's animator applies to the image too; one not in use restarts.
    Tolva_GUIMenu_Root xParent(2006);
    // The animator sits on the parent alone; the image has none of its own, so the narrower quad
    // can only come from the parent's.
    xParent.AddAnimator(Playing(xHalf));
    Image* pxImage = new Image();
    xParent.AddToThisContainer(pxImage);
    Place(*pxImage);
    QR::Test_Reset();
    pxImage->Render(2);
    EXPECT_FLOAT_EQ(OnlyQuad().m_afX[0], 125.0f);
}

TEST_F(GUIMenuImageTest, TilesAreInsetHalfATexelUnlessDrawnAtTheirTexelSize)
{
    Tolva_TiledTextureInfo xTile;
    xTile.m_uTileHash = 0x51E;
    xTile.m_iTextureIndex = 4;
    xTile.m_afRect[0] = 0.0f, xTile.m_afRect[1] = 0.0f, xTile.m_afRect[2] = 0.5f, xTile.m_afRect[3] = 0.25f;
    // The size is that of the whole atlas: 0.5 of 128 and 0.25 of 256 make 64 texels each way.
    xTile.m_afSize[0] = 128.0f, xTile.m_afSize[1] = 256.0f; // a 64 x 64 tile
    struct Case
    {
        float fWidth, fHeight, fInsetU, fInsetV;
    };
    // Each axis is judged by itself. Drawn 128 wide, the tile is stretched and gets half a texel
    // of inset, 0.5 / 64, in U; its height still matches the texels, so V gets none.
    Case const axCases[] = {
        {64.0f, 64.0f, 0.0f, 0.0f},
        {128.0f, 64.0f, 0.5f / 64.0f, 0.0f},
        {64.0f, 32.0f, 0.0f, 0.5f / 64.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_GUIMenu_Image_RenderParams xParams;
        xParams.fWidth = rxCase.fWidth;
        xParams.fHeight = rxCase.fHeight;
        // With the clamp coming first, the right edge ends at 1 minus the inset. Insetting 1.5
        // directly would leave it outside the tile.
        xParams.afUV[2] = 1.5f; // clamped to 1 first
        Image::CalculateUVsForTiledTexture(xParams, xTile);
        EXPECT_FLOAT_EQ(xParams.afUV[0], rxCase.fInsetU) << rxCase.fWidth;
        EXPECT_FLOAT_EQ(xParams.afUV[2], 1.0f - rxCase.fInsetU) << rxCase.fWidth;
        EXPECT_FLOAT_EQ(xParams.afUV[1], rxCase.fInsetV) << rxCase.fHeight;
        EXPECT_EQ(xParams.afBlendUV[0], 0.0f);
    }
    // Drawn: the tile's texture and its part of the atlas; an unknown tile draws nothing.
    ASSERT_TRUE(Tolva_TiledTextureManagement::AddTile(xTile));
    Image xImage;
    // Exactly the tile's texel size, so no inset applies and the atlas coordinates can be compared
    // with plain 0.5 and 0.25.
    Place(xImage, Rect(100, 100, 164, 164));
    xImage.SetTileHash(0x51E);
    xImage.Render(2);
    QR::Quad const& rxQuad = OnlyQuad();
    EXPECT_EQ(rxQuad.m_iTextureIndex, 4);
    EXPECT_FLOAT_EQ(rxQuad.m_afU[1], 0.5f);
    EXPECT_FLOAT_EQ(rxQuad.m_afV[2], 0.25f);
    QR::Test_Reset();
    // No tile was added under this hash. The image must then draw nothing at all, not its texture
    // or an empty quad.
    xImage.SetTileHash(0x51F);
    xImage.Render(2);
    EXPECT_EQ(QR::GetQuadCount(), 0u);
}

TEST_F(GUIMenuImageTest, ColoursWithNoAlphaHideTheImageOnlyWhereTheyShould)
{
    struct Case
    {
        bool bCorners;
        unsigned int uMode;
        float fAlpha;
        unsigned int uQuads;
    };
    // Zero alpha hides the image in modes 1 and 5 but not in mode 2. With corner colours on, the
    // alpha of the corners decides.
    Case const axCases[] = {
        {false, 1, 0.0f, 0}, {false, 5, 0.0f, 0}, {false, 2, 0.0f, 1}, {false, 1, 0.5f, 1},
        {true, 1, 0.0f, 0},  {true, 2, 1.0f, 1},
    };
    for (Case const& rxCase : axCases)
    {
        QR::Test_Reset();
        Image xImage;
        Place(xImage);
        Modify(xImage, TOLVA_GUIMENU_MODIFY_TRANSLUCENCY, static_cast<int>(rxCase.uMode));
        xImage.SetColour(1.0f, 0.5f, 0.0f, rxCase.fAlpha);
        xImage.ChangeFlag(Image::kuFlagCornerColours, rxCase.bCorners);
        // Corners in use carry their own index in the low byte, so their order can be read back
        // from the quad. When they are off they have zero alpha, and the case with alpha 0.5 still
        // draws, which shows they are ignored without the flag.
        for (unsigned int u = 0; u < 4; ++u)
            xImage.SetCornerColour(u, rxCase.bCorners && rxCase.fAlpha > 0.0f ? 0xFF000000u | u : 0x00FFFFFFu);
        xImage.Render(2);
        ASSERT_EQ(QR::GetQuadCount(), rxCase.uQuads) << rxCase.bCorners << rxCase.uMode << rxCase.fAlpha;
        if (!rxCase.uQuads)
            continue;
        // For a single colour the expected value is alpha, red, green, blue from the top byte
        // down, each truncated: 0.5 * 255 = 127.5 becomes 0x7F, so alpha 0.5 gives 0x7FFF7F00.
        QR::Quad const& rxQuad = *QR::GetQuad(0);
        if (rxCase.bCorners)
        {
            // Given top-left, top-right, bottom-left, bottom-right; stored clockwise.
            EXPECT_EQ(rxQuad.m_auColour[2], 0xFF000003u);
            EXPECT_EQ(rxQuad.m_auColour[3], 0xFF000002u);
        }
        else
            EXPECT_EQ(rxQuad.m_auColour[0], (static_cast<unsigned int>(rxCase.fAlpha * 255.0f) << 24) | 0xFF7F00u);
    }
}

TEST_F(GUIMenuImageTest, AlphaFactorsAndChannelsPastTheirRangeAreHeldToAByte)
{
    struct Case
    {
        float fFactor;
        unsigned int uColour;
    };
    // Only the alpha byte changes. From 0x80, which is 128, a factor of 0.5 gives 64 or 0x40, and
    // 2 gives 256, held to 0xFF. A negative or NaN factor gives 0.
    Case const axCases[] = {{0.5f, 0x40112233u}, {2.0f, 0xFF112233u}, {-1.0f, 0x00112233u}, {std::nanf(""), 0x00112233u}};
    for (Case const& rxCase : axCases)
    {
        // The function changes its argument in place, so each case starts from a fresh colour.
        unsigned int uColour = 0x80112233u;
        Image::MultiplyAlphaValueInUIntColour(uColour, rxCase.fFactor);
        EXPECT_EQ(uColour, rxCase.uColour) << rxCase.fFactor;
    }
    // A colour from data outside 0 to 1 draws as the nearest byte.
    Image xImage;
    Place(xImage);
    // Red is held to 0xFF, green to 0, and the NaN in blue becomes 0. Converting a NaN or an
    // out-of-range float to an integer is undefined in C++, so the limits have to apply before the
    // cast.
    xImage.SetColour(1.5f, -2.0f, std::nanf(""), 1.0f);
    xImage.Render(2);
    EXPECT_EQ(OnlyQuad().m_auColour[0], 0xFFFF0000u);
    // Inside the range each channel truncates; an infinite one is held too.
    QR::Test_Reset();
    // 0.5 gives 127.5 and so 0x7F, infinity 0xFF, 0.999 gives 254.7 and so 0xFE, and the alpha of
    // 0.25 gives 63.75 and so 0x3F.
    xImage.SetColour(0.5f, std::numeric_limits<float>::infinity(), 0.999f, 0.25f);
    xImage.Render(2);
    EXPECT_EQ(OnlyQuad().m_auColour[0], 0x3F7FFFFEu);
}

TEST_F(GUIMenuImageTest, RotationTurnsTheUnitSquareOrTheRectangle)
{
    // 200 x 100 turned a quarter about its centre: the unit square keeps the
    // rectangle's extent; the rectangle itself stands upright.
    for (bool bUnitSquare : {false, true})
    {
        QR::Test_Reset();
        Image xImage;
        // The centre is (200, 150). Turned as a rectangle, the half width of 100 becomes the half
        // height, so x runs from 150 to 250 and y reaches 250. As a unit square it still spans 100
        // to 300 and y ends at 200.
        Place(xImage, Rect(100, 100, 300, 200));
        xImage.ChangeFlag(Image::kuFlagUnitSquareRotation, bUnitSquare);
        xImage.SetRotation(kfPi / 2);
        xImage.Render(2);
        QR::Quad const& rxQuad = OnlyQuad();
        // After a quarter turn another corner is the leftmost, so the extent is taken over all
        // four instead of from fixed corners.
        float const fMinX = *std::min_element(rxQuad.m_afX, rxQuad.m_afX + 4);
        float const fMaxX = *std::max_element(rxQuad.m_afX, rxQuad.m_afX + 4);
        float const fMaxY = *std::max_element(rxQuad.m_afY, rxQuad.m_afY + 4);
        EXPECT_NEAR(fMaxX - fMinX, bUnitSquare ? 200.0f : 100.0f, 1e-3f) << bUnitSquare;
        EXPECT_NEAR(fMaxY, bUnitSquare ? 200.0f : 250.0f, 1e-3f) << bUnitSquare;
        EXPECT_NEAR(fMinX, bUnitSquare ? 100.0f : 150.0f, 1e-3f) << bUnitSquare;
    }
}

TEST_F(GUIMenuImageTest, ASweepOtherThanAWholeTurnDrawsASector)
{
    for (float fSweep : {Tolva_GUIMenu_Image_RenderParams::kfFullSweep, kfPi})
    {
        QR::Test_Reset();
        Image xImage;
        Place(xImage);
        // The vector holds the start angle and the sweep. Starting at 0, which is straight up,
        // kfPi covers half the circle, and the full sweep is the value that leaves the plain
        // rectangle.
        Modify(xImage, 41, Tolva_Vector_2(0.0f, fSweep));
        xImage.Render(2);
        ASSERT_GE(QR::GetQuadCount(), 1u);
        float fMinX = 1e9f;
        // How many quads a sector is made of is not fixed here, so the left edge is the smallest x
        // over all of them.
        for (unsigned int q = 0; q < QR::GetQuadCount(); ++q)
            fMinX = std::min(fMinX, *std::min_element(QR::GetQuad(q)->m_afX, QR::GetQuad(q)->m_afX + 4));
        // Half a turn clockwise from up is the right half, about the centre.
        EXPECT_NEAR(fMinX, fSweep == kfPi ? 150.0f : 100.0f, 1e-3f);
    }
    // The caller's progress object draws a sector whatever the sweep.
    QR::Test_Reset();
    Image xImage;
    Place(xImage);
    Tolva_Overlay_CircularProgress xHalf;
    xHalf.SetAngles(0.0f, kfPi);
    // The image has no sweep modifier, so by itself it would start at x 100. A left edge at 150
    // shows that the angles of the object passed in were used.
    xImage.Render_CircularProgress(2, xHalf);
    ASSERT_GE(QR::GetQuadCount(), 1u);
    EXPECT_NEAR(*std::min_element(QR::GetQuad(0)->m_afX, QR::GetQuad(0)->m_afX + 4), 150.0f, 1e-3f);
}

// Pages that open at once and draw one image of the test.
class ImagePages : public Tolva_GUIMenu_Page_Neighbours
{
public:
    // Hooks itself in for as long as it lives; the destructor unhooks it, so no call can reach a
    // dead object.
    ImagePages() { Install(this); }
    ~ImagePages() override { Install(nullptr); }
    bool NotifyPage(Tolva_GUIMenu_Menu_Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify) override
    {
        // Makes the page active as soon as it is told to open, so one update is enough before it
        // is drawn.
        if (rxNotify.GetType() == Tolva_Message_GUIMenu_Notify::kuInit)
            Tolva_GUIMenu_System::SetMenuPageActiveByID(rxPage.GetPageID(), true);
        return false;
    }
    void UpdatePage(Tolva_GUIMenu_Menu_Page&, float) override {}
    bool WillRender(Tolva_GUIMenu_Menu_Page const&) const override { return true; }
    // The pointer is not checked, so it must be set before the system renders.
    void RenderPage(Tolva_GUIMenu_Menu_Page&) override { m_pxImage->Render(2); }
    Image* m_pxImage = nullptr;
};

TEST_F(GUIMenuImageTest, OnTheBrightnessPageItsPreviewImagesAreBatchedAlone)
{
    struct Case
    {
        unsigned int uPageHash, uImageHash;
        bool bBrightness;
    };
    // Both hashes have to match. The third case has the right page with another image, the fourth
    // a preview image on another page, and neither goes into the brightness batch.
    Case const axCases[] = {
        {Tolva_GUIMenu_System::kuBrightnessPageHash, Tolva_GetHashID("visible"), true},
        {Tolva_GUIMenu_System::kuBrightnessPageHash, 0xBD80BF06u, true},
        {Tolva_GUIMenu_System::kuBrightnessPageHash, 0x12345u, false},
        {Tolva_GetHashID("Other"), Tolva_GetHashID("visible"), false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_GUIMenu_System::Reset();
        QR::Test_Reset();
        ImagePages xPages;
        Image xImage;
        Place(xImage);
        xImage.SetNameHash(rxCase.uImageHash);
        xPages.m_pxImage = &xImage;
        Tolva_GUIMenu_Menu_Page* pxPage = Tolva_GUIMenu_System::CreateMenuPage("Brightness", Rect(0, 0, 640, 480));
        ASSERT_NE(pxPage, nullptr);
        // Replaces the hash that came with the name. The page is created as Brightness in the last
        // case too, so that case shows that the hash decides.
        pxPage->SetNameHash(rxCase.uPageHash);
        // Opening only asks for the page; the init notice makes it active through ImagePages, and
        // the update below comes before the render so that the page is there to be drawn.
        ASSERT_TRUE(Tolva_GUIMenu_System::OpenMenuPage(pxPage->GetPageID(), true, false));
        Tolva_GUIMenu_System::UpdateFromList(0);
        Tolva_GUIMenu_System::Render();
        ASSERT_EQ(QR::GetQuadCount(), 1u) << rxCase.uImageHash;
        EXPECT_EQ(QR::GetQuad(0)->m_bBrightness, rxCase.bBrightness) << rxCase.uImageHash;
        // The mark holds only while the brightness page is being drawn. Left on, it would send
        // images of later pages to the wrong batch.
        EXPECT_FALSE(Tolva_GUIMenu_System::IsRenderingBrightnessScreen());
        // Clears the page away while ImagePages is still installed, before the locals of this pass
        // are destroyed.
        Tolva_GUIMenu_System::Reset();
    }
}
} // namespace tolva_guimenu_image_test
