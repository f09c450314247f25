/*
 * Loads menu chunks from a bundle file and checks the pages, sounds, animation sequences and text
 * files that come out of them. Current layouts are written with the chunk classes' own Create
 * functions; old and damaged ones are written field by field. Pages end up in the menu system,
 * sequences in the animator storage and sounds in a table that survives a menu reset, so the
 * fixture clears this shared state around each test. Text pages make the loader open a second
 * archive, which a project parser records by file name.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_chunk_guimenu_test
{
// File names seen by the project parser. The parser lambda captures nothing, so its results go to
// this shared list, which SetUp empties before each test.
std::vector<std::string> g_xMarked;

class Tolva_Chunk_GUIMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xMarked.clear();
        // The menu sound table outlives a menu reset.
        Tolva_GUIMenu_Audio::ClearLocalVariables();
        Tolva_Chunk_GUIMenu::RegisterHandlers();
        // Notes which file a chunk came from and returns false. The first test expects one entry,
        // for the MARK chunk in the text file, so chunks that have a registered handler do not
        // arrive here.
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser([](Tolva_Chunk_Header*, Tolva_Chunk_File_Stream& rxStream) {
            g_xMarked.emplace_back(Tolva_FileAccess::GetFilename(rxStream.GetFileHandle()));
            return false;
        });
        // The language picks the text file's suffix: with German, the text page "Frontend" leads
        // to "Text/Frontend.tlx_ge". TearDown puts English back because the setting outlives the
        // test.
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_GERMAN);
    }
    void TearDown() override
    {
        Tolva_Chunk_GUIMenu::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
    }
    // As with other archives, a true result means the file was walked to its end; damaged chunks
    // inside it are judged by what they leave behind.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("menu.gui", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("menu.gui");
    }
    // Builds a page that carries an ID but no name. The name goes to the chunk writer as a
    // separate argument, so the same page can be written under different names.
    static std::unique_ptr<Tolva_GUIMenu_Menu_Page> Page(unsigned int uID)
    {
        auto pxPage = std::make_unique<Tolva_GUIMenu_Menu_Page>();
        pxPage->SetID(uID);
        pxPage->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 640.0f, 0.0f));
        pxPage->SetMenuPageFlags(0x183);
        pxPage->AddLayer(0x1A7E5);
        return pxPage;
    }
    static Tolva_GUIMenu_Animator_Sequence Sequence(float fLength)
    {
        Tolva_GUIMenu_Animator_Sequence xSequence;
        xSequence.m_iDataType = 3;
        xSequence.m_xKeyTimes = {0.0f, 1.0f};
        // Two keys with 16 values give 8 for each key, the size of the two floats that a key of
        // type 3 holds. The length is the caller's, so that a test can tell which of several
        // sequences was kept.
        xSequence.m_xKeyValues.assign(16, 7);
        xSequence.m_fLength = fLength;
        return xSequence;
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_GUIMenuTest, PagesSoundsSequencesAndTextsLoad)
{
    Tolva_GUIMenu_Animator_Sequence const xFade = Sequence(0.5f), xOther = Sequence(9.0f);
    Tolva_GUIMenu_Animator_Sequence const* const apxFirst[2] = {&xFade, &xFade};
    Tolva_GUIMenu_Animator_Sequence const* const apxSecond[1] = {&xOther};
    // The same name twice within one chunk. Together with the second chunk, which uses it again,
    // three sequences compete for one entry.
    char const* const aszNames[2] = {"Fade", "Fade"};
    unsigned int const auSounds[12] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    m_xRoots.WriteBundleFile("Text/Frontend.tlx_ge", Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("MARK")), 0, 0);
        rxOut.WriteChunk_End();
    }));
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Three loads end in one page: the second repeats the ID, the third has a new ID but a
        // known name. The load count becomes 3, and with "Options" the system holds two pages.
        Tolva_Chunk_GUIMenu::Create(rxOut, "Frontend", *Page(0xF00D));
        Tolva_Chunk_GUIMenu::Create(rxOut, "Frontend", *Page(0xF00D)); // v1, same id: a load count
        Tolva_Chunk_GUIMenu::Create(rxOut, "Frontend", *Page(0xBEEF)); // same name: a load count
        Tolva_Chunk_GUIMenu::Create(rxOut, "Options", *Page(0x0B7));
        Tolva_Chunk_GUIMenu_Audio::Create(rxOut, auSounds, 12);
        Tolva_Chunk_GUIMenu_AnimatorSequences::Create(rxOut, aszNames, apxFirst, 2);
        Tolva_Chunk_GUIMenu_AnimatorSequences::Create(rxOut, aszNames, apxSecond, 1); // known: passed over
        Tolva_Chunk_GUIMenu_TextPage::Create(rxOut, "Frontend", 0x7E47);
        // A name that climbs out of the text folder. The parser's list has one entry afterwards,
        // so this chunk adds no file.
        Tolva_Chunk_GUIMenu_TextPage::Create(rxOut, "..\\Frontend", 0x7E48);
    }));
    ASSERT_EQ(Tolva_GUIMenu_System::GetMenuPageCount(), 2u);
    Tolva_GUIMenu_Menu_Page const* pxFrontend = Tolva_GUIMenu_System::GetMenuPageByID(0xF00D);
    ASSERT_TRUE(pxFrontend);
    EXPECT_EQ(pxFrontend->GetLoadCount(), 3u);
    EXPECT_EQ(pxFrontend->GetNameHash(), Tolva_GetHashID("Frontend"));
    EXPECT_EQ(pxFrontend->GetUnscaledLocalBounds().x1, 640.0f);
    EXPECT_EQ(pxFrontend->GetMenuPageFlags(), 0x183u);
    EXPECT_TRUE(pxFrontend->IsLayer(0x1A7E5));
    EXPECT_EQ(Tolva_GUIMenu_System::GetMenuPageByIndex(1)->GetPageID(), 0x0B7u);
    // The values start at 11, so index 9 gives 20. Index 10 gives 0 and not 21: of the twelve
    // sounds in the chunk the first ten are kept.
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(9), 20u);
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(10), 0u);
    Tolva_GUIMenu_Animator_Sequence const* pxFade = Tolva_GUIMenu_Animator_Storage::FindSequence(Tolva_GetHashID("Fade"));
    ASSERT_TRUE(pxFade);
    // One entry for three written sequences. The length of 0.5 below shows that it is from the
    // first chunk and not the later one with 9.0.
    EXPECT_EQ(Tolva_GUIMenu_Animator_Storage::GetNumSequences(), 1u);
    EXPECT_EQ(pxFade->m_fLength, 0.5f);
    EXPECT_EQ(pxFade->m_xKeyValues.size(), 16u);
    // Written with a forward slash but reported with a backslash, the separator the loader uses
    // when it builds the path.
    EXPECT_EQ(g_xMarked, (std::vector<std::string>{"Text\\Frontend.tlx_ge"}));

    // Destroying the page once per load removes it.
    Tolva_GUIMenu_Menu_Page* pxPage = Tolva_GUIMenu_System::GetMenuPageByID(0xF00D);
    // The load count of 3 has to be used up first: two calls return false and leave the page
    // alive, the third returns true and removes it. The pointer must not be used after that.
    EXPECT_FALSE(Tolva_GUIMenu_System::DestroyMenuPage(pxPage, false));
    EXPECT_FALSE(Tolva_GUIMenu_System::DestroyMenuPage(pxPage, false));
    EXPECT_TRUE(Tolva_GUIMenu_System::DestroyMenuPage(pxPage, false));
    EXPECT_EQ(Tolva_GUIMenu_System::GetMenuPageCount(), 1u);
}

// A page's objects keep only their names' hashes: a name listed for the
// writer is written with its object and read back; an unlisted one is
// written unnamed; the page's own name is the one passed.
TEST_F(Tolva_Chunk_GUIMenuTest, ListedObjectNamesAreWrittenWithTheirObjects)
{
    // A repeated name, an empty one and a null one must all be accepted without disturbing the
    // entry for "icon".
    Tolva_Chunk_GUIMenu::AddObjectName("icon");
    Tolva_Chunk_GUIMenu::AddObjectName("icon");
    Tolva_Chunk_GUIMenu::AddObjectName("");
    Tolva_Chunk_GUIMenu::AddObjectName(nullptr);
    EXPECT_STREQ(Tolva_Chunk_GUIMenu::FindObjectName(Tolva_GetHashID("icon")), "icon");
    EXPECT_EQ(Tolva_Chunk_GUIMenu::FindObjectName(Tolva_GetHashID("label")), nullptr);
    std::unique_ptr<Tolva_GUIMenu_Menu_Page> const pxPage = Page(0xF00D);
    auto* const pxGroup = new Tolva_GUIMenu_Widget_Group();
    // The group gets an ID so that it can be found on the page after loading. The images have none
    // and are reached by name hash or by position.
    pxGroup->SetID(0x600D);
    auto* const pxIcon = new Tolva_GUIMenu_Element_Image();
    pxIcon->SetName("icon");
    auto* const pxLabel = new Tolva_GUIMenu_Element_Image();
    pxLabel->SetName("label");
    pxGroup->AddToThisContainer(pxIcon);
    pxGroup->AddToThisContainer(pxLabel);
    pxPage->AddToThisContainer(pxGroup);
    // "label" was never listed, so its text is unknown to the writer and the object goes out
    // without a name. The page itself has no name set and is written as "Markers".
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_GUIMenu::Create(rxOut, "Markers", *pxPage); }));
    Tolva_GUIMenu_Menu_Page const* const pxRead = Tolva_GUIMenu_System::GetMenuPageByID(0xF00D);
    ASSERT_TRUE(pxRead);
    EXPECT_EQ(pxRead->GetNameHash(), Tolva_GetHashID("Markers"));
    Tolva_GUIMenu_Root const* const pxReadGroup = pxRead->FindContainerObject(0x600D);
    ASSERT_TRUE(pxReadGroup);
    ASSERT_EQ(pxReadGroup->GetNumContainerItems(), 2u);
    // The lookup by hash must return the very object at position 0, which also shows that children
    // keep their order.
    EXPECT_EQ(pxReadGroup->FindContainerItemByLocalNameHash(Tolva_GetHashID("icon"), true), pxReadGroup->GetContainerItem(0));
    EXPECT_EQ(pxReadGroup->GetContainerItem(1)->GetNameHash(), 0u) << "an unlisted name is not written";
}

TEST_F(Tolva_Chunk_GUIMenuTest, DamagedMenuChunksLeaveNothingHalfMade)
{
    Tolva_GUIMenu_Animator_Sequence const xGood = Sequence(1.0f);
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // A sequence whose key count the chunk cannot hold, after a good one.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GUIMenu_AnimatorSequences::kuID), 1, 0);
        // Promises two sequences. The first is complete and has to stay stored when the second
        // turns out to be broken.
        rxOut << 2u;
        rxOut.WriteString(Tolva_String("Good"));
        xGood.WriteToChunkStream(rxOut);
        rxOut.WriteString(Tolva_String("Bad"));
        // The last word is the key count, 268435456 keys. The reader has to compare it with what
        // is left in the chunk before it sizes any storage.
        rxOut << 6u << 0u << 0u << 1 << 0x10000000u;
        rxOut.WriteChunk_End();
        // A folder block whose sub-folder count cannot be right.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GUIMenu_AnimatorSequences::kuID), 1, 0);
        // No sequences, so the reader goes straight on to the folder tree, where 0x7FFFFFFF
        // sub-folders are announced and none follow.
        rxOut << 0u << 0u;
        rxOut.WriteString(Tolva_String("root"));
        rxOut << 0x7FFFFFFFu << 0u;
        rxOut.WriteChunk_End();
        // A page cut inside its common record; a common record of an unknown version.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GUIMenu::kuID), 0, 0);
        // The record has a known version but ends after the name and one float, so the page must
        // not be registered with half of its fields.
        rxOut << 17u << 1u << 33u;
        rxOut.WriteString(Tolva_String("Cut"));
        rxOut << 1.0f;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GUIMenu::kuID), 0, 0);
        rxOut << 17u << 1u << 34u;
        rxOut.WriteChunk_End();
        // Sounds whose count runs past the chunk.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GUIMenu_Audio::kuID), 0, 0);
        // Five sounds are announced and one is present. Sound 0 must stay 0, so the one that could
        // be read is not taken either.
        rxOut << 5u << 1u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_TRUE(Tolva_GUIMenu_Animator_Storage::FindSequence(Tolva_GetHashID("Good")));
    EXPECT_FALSE(Tolva_GUIMenu_Animator_Storage::FindSequence(Tolva_GetHashID("Bad")));
    EXPECT_EQ(Tolva_GUIMenu_System::GetMenuPageCount(), 0u);
    // The fixture cleared the table before this test, so 0 means that nothing was stored.
    EXPECT_EQ(Tolva_GUIMenu_Audio::GetAudioHash(0), 0u);
}
TEST_F(Tolva_Chunk_GUIMenuTest, OlderSequencesWithTriggersAndFoldersAndOldPagesRead)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // These layouts have no markers between fields. A missing or extra word shifts everything
        // behind it, so the trigger and the folder tree must be read to their exact length for the
        // rest to make sense.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GUIMenu_AnimatorSequences::kuID), 1, 0);
        rxOut << 1u;
        rxOut.WriteString(Tolva_String("Slide"));
        // Version 5 with one key of type 3: time 0, value (1, 2), then a length of 0.5 and flags
        // of 4. The length and flags are checked below.
        rxOut << 5u << 0u << 2u << 3 << 1u << 0.0f << 1.0f << 2.0f << 0.5f << 4u; // one 2-vector key
        rxOut << 0u;
        rxOut.WriteString(Tolva_String("Menu.Slide")); // parametric variable
        rxOut << true << false << 0.0f << 0u;
        // One trigger (v11): event, actions, four sounds, music, dialogue,
        // mixer preset and fade, automation, stop sound, a condition list
        // of one condition, a command.
        rxOut << 11u << 1u << 25u << 1u << 1u << 2u << 3u << 4u << 0u << 0u << 0u << 0.0f << 0u << 0u << true;
        rxOut << 0u << 0u << 1u << 1u << 0u;
        rxOut.WriteString(Tolva_String("Menu.Ready"));
        rxOut << 0u;
        rxOut.WriteString(Tolva_String("Go"));
        rxOut.WriteString(Tolva_String(""));
        rxOut.WriteString(Tolva_String("1"));
        rxOut << 1u << 0u;
        rxOut.WriteString(Tolva_String(""));
        rxOut.WriteString(Tolva_String(""));
        rxOut << true;
        // The folder tree: a root with one child.
        rxOut << 0u;
        rxOut.WriteString(Tolva_String("root"));
        // The root announces one sub-folder and one entry, the 7. The 0 after it already belongs
        // to the child's record, which starts like the root's.
        rxOut << 1u << 1u << 7u << 0u;
        rxOut.WriteString(Tolva_String("child"));
        rxOut << 0u << 0u;
        rxOut.WriteChunk_End();
        // A v0 page with a common record of version 19 (a position, no size).
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_GUIMenu::kuID), 0, 0);
        rxOut << 5u << 1u << 19u;
        rxOut.WriteString(Tolva_String("OldPage"));
        // This old record has a position and no size. The 10 and 20 must come out as x1 and y1 of
        // the bounds; 0xABC is the ID the page is later found by.
        rxOut << 1.0f << 1.0f << 1.0f << 1.0f << 10.0f << 20.0f << 0.0f << 0xABCu << 0u;
        // No old pairs, translucency, four dropped words, no conditions, no
        // modifiers or animators (byte counts), no tool comments, anchoring,
        // pivot, a scaling word and the container word.
        rxOut << 0u << 1u << 0u << 0u << 0u << 0u << 0u << 0u << 0u;
        rxOut << static_cast<unsigned char>(0) << static_cast<unsigned char>(0) << 0u;
        rxOut << 3u << 3u << 0.0f << 0.0f << 0x10u << 0x400u;
        // The page's own v5 fields: no size, no children, no startup
        // widget, a tool note, a dropped word, two empty commands, flags
        // (the back action gives the key-press back).
        rxOut << 0.0f << 0.0f << 0u << 0u;
        rxOut.WriteString(Tolva_String(""));
        rxOut << 0 << 0u;
        rxOut.WriteString(Tolva_String(""));
        rxOut.WriteString(Tolva_String(""));
        rxOut << 0u;
        rxOut.WriteString(Tolva_String(""));
        rxOut.WriteString(Tolva_String(""));
        // Stored flags of 0x3 are read back as 0x103, because the reader adds 0x100 for a page
        // this old.
        rxOut << 0x3u;
        rxOut.WriteChunk_End();
    }));
    Tolva_GUIMenu_Animator_Sequence const* pxSlide = Tolva_GUIMenu_Animator_Storage::FindSequence(Tolva_GetHashID("Slide"));
    ASSERT_TRUE(pxSlide);
    EXPECT_EQ(pxSlide->m_fLength, 0.5f);
    // The 4 comes from the file and 0x20 is added by the reader, which gives 0x24.
    EXPECT_EQ(pxSlide->m_uFlags, 4u | 0x20u); // a named parametric variable before v6
    EXPECT_EQ(pxSlide->m_uParametricVariableHash, Tolva_GetHashID("Menu.Slide"));
    // The switch is static, so reading this old data sets it for the class as a whole and not for
    // one sequence.
    EXPECT_TRUE(Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags);
    Tolva_GUIMenu_Menu_Page const* pxOld = Tolva_GUIMenu_System::GetMenuPageByID(0xABC);
    ASSERT_TRUE(pxOld);
    EXPECT_EQ(pxOld->GetUnscaledLocalBounds().x1, 10.0f);
    EXPECT_EQ(pxOld->GetUnscaledLocalBounds().y1, 20.0f);
    EXPECT_EQ(pxOld->GetMenuPageFlags(), 0x103u);
}
} // namespace tolva_chunk_guimenu_test
