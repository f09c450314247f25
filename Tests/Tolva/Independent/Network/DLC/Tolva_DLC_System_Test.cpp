/*
 * Checks the table of downloaded files, keyed by path hash, and the list of retail units, keyed by
 * blueprint hash. Both are static and outlive a test, so each test empties what it filled. A
 * retail unit is read from a chunk stream, handed to the list, and then finds its display name
 * through the loaded text pages.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

namespace tolva_dlc_system_test
{
TEST(Tolva_DLC_System, DownloadedFilesByPathWithOrWithoutALeadingSlash)
{
    auto* pxData = new Tolva_DLC_DownloadedFileData{7};
    // The key is the hash of the lower-case path with forward slashes and no leading slash, so
    // other spellings must reduce to that form to be found.
    ASSERT_TRUE(Tolva_DLC_System::s_xDLCFiles.Insert(Tolva_GetHashID("dlcdata/pack1.rsrc"), pxData));
    EXPECT_TRUE(Tolva_DLC_System::IsDownloadedFile("dlcdata/pack1.rsrc"));
    EXPECT_TRUE(Tolva_DLC_System::IsDownloadedFile("\\DLCData\\Pack1.rsrc"));   // case, separators, one slash
    EXPECT_EQ(Tolva_DLC_System::GetDownloadedFileData("\\dlcdata\\pack1.rsrc"), nullptr);   // no slash skipping here
    EXPECT_EQ(Tolva_DLC_System::GetUsageRestrictions("dlcdata/pack1.rsrc"), 7u);
    // An unknown file reads as 0, so the value alone does not tell whether the file is in the
    // table.
    EXPECT_EQ(Tolva_DLC_System::GetUsageRestrictions("other.rsrc"), 0u);
    EXPECT_FALSE(Tolva_DLC_System::IsDownloadedFile(static_cast<char const*>(nullptr)));
    Tolva_DLC_System::UpdateDownloadedFiles();   // cleared, and this platform supplies none
    EXPECT_FALSE(Tolva_DLC_System::IsDownloadedFile("dlcdata/pack1.rsrc"));
    EXPECT_EQ(Tolva_DLC_System::s_xDLCFiles.GetNumEntries(), 0u);
}

TEST(Tolva_DLC_System, RetailUnitsReadOnceAndNameThemselvesFromAnyPage)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // Among the values are the name's string hash 0x1111, used by the text page below, and the
    // blueprint hash 0xB0B0.
    xOut << 1u << 0x1111u << 0u << 0xB0B0u;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    auto pxFirst = std::make_unique<Tolva_DLC_RetailUnit>();
    ASSERT_TRUE(pxFirst->ReadFromChunkStream(xIn));
    EXPECT_EQ(pxFirst->m_uBlueprintHash, 0xB0B0u);
    // The unique_ptr keeps the unit until the list has accepted it, so a failed assertion here
    // does not leak it.
    ASSERT_TRUE(Tolva_DLC_RetailUnit::AddRetailUnitToList(pxFirst.get()));
    Tolva_DLC_RetailUnit* pxListed = pxFirst.release();

    auto pxSecond = std::make_unique<Tolva_DLC_RetailUnit>();
    pxSecond->m_uBlueprintHash = 0xB0B0u;
    // After a refusal the caller still owns the unit, and pxSecond frees it.
    EXPECT_FALSE(Tolva_DLC_RetailUnit::AddRetailUnitToList(pxSecond.get()));   // same blueprint: refused
    EXPECT_EQ(Tolva_DLC_RetailUnit::GetRetailUnitByHash(0xB0B0u), pxListed);

    // Cut short: refused.
    Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(xOut.GetBuffer()), 6u);
    // Six bytes hold the first four-byte value and half of the second.
    Tolva_DLC_RetailUnit xCutUnit;
    EXPECT_FALSE(xCutUnit.ReadFromChunkStream(xCut));

    // No page named: the first page holding the string gives the name.
    auto* pxPage = new Tolva_HashedLocalisedText_Page(2, 16);
    wchar_t* pwcText = pxPage->AllocateChars(8);
    std::wcscpy(pwcText, L"Pack I");
    pxPage->AddString(0x1111u, pwcText);
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(0x5150u, pxPage, true));
    ASSERT_NE(pxListed->GetUserFriendlyName(), nullptr);
    EXPECT_STREQ(pxListed->GetUserFriendlyName(), L"Pack I");
    // A named page is binding: the string is still on page 0x5150, but there is no falling back to
    // it.
    pxListed->m_uPageHash = 0x9999u;   // a page that is not loaded
    EXPECT_EQ(pxListed->GetUserFriendlyName(), nullptr);
    Tolva_HashedLocalisedText::Shutdown();

    // pxListed must not be used after this.
    Tolva_DLC_RetailUnit::DestroyDLCRetailUnits();
    EXPECT_EQ(Tolva_DLC_RetailUnit::GetNumRetailUnits(), 0u);
}
} // namespace tolva_dlc_system_test
