/*
 * Writes dialogue chunks into a bundle file, loads that file through the chunk loader and checks
 * which records the dialogue storage then holds, for current, older and damaged data. Current
 * records are written by the chunk classes' Create methods, while older layouts are written value
 * by value after Start, so there the order and width of the writes are the layout under test. A
 * second fixture, derived from the first, sends the running lines and events through a save block
 * instead, with Create on the way out and ReadBack on the way in. Storage, banks and slots are
 * reached through static calls, so the tests share them and rely on SetUp and TearDown to begin
 * afresh.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tolva_chunk_dialogue_test
{
// One test also makes a bank with the next value, kuLevelBank + 1, so that one has to stay free
// too.
constexpr unsigned int kuLevelBank = 0x1E7E1u;

class Tolva_Chunk_DialogueTest : public ::testing::Test
{
protected:
    // The bank has to exist before a test loads anything, because loaded records belong to a bank
    // and go when the last bank holding them is destroyed.
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Resource_System::CreateResourceBank(kuLevelBank, "Level", 2);
        Tolva_Dialogue_System::Initialise();
        Tolva_Chunk_Dialogue::RegisterHandlers();
    }
    // The banks are destroyed while the resource system is still up, and that system is shut down
    // last.
    void TearDown() override
    {
        Tolva_Dialogue_System::Shutdown();
        Tolva_Resource_System::DestroyAllResourceBanks();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // True means that the file was loaded, not that each chunk in it was accepted: a file made up
    // of damaged chunks still gives true. A test therefore has to look its records up in the
    // storage as well.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("dialogue.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("dialogue.tlx");
    }
    // Gives lines that differ only in character and default text, so a test can tell which of two
    // definitions was kept. Texts exist for languages 0 and 2 only, which leaves the others free
    // for checking a missing text.
    static Tolva_Dialogue_Line Line(unsigned int uCharacter, wchar_t const* pwDefault)
    {
        Tolva_Dialogue_Line xLine;
        xLine.m_uCharacterHash = uCharacter;
        xLine.m_uTemplateHash = Tolva_GetHashID("Shout");
        xLine.m_uStreamHash = 77;
        xLine.m_fDuration = 1.5f;
        xLine.m_xLanguageTexts = {{0, pwDefault}, {2, L"Halte"}};
        return xLine;
    }
    // Opens a chunk and writes the record's name, the part that the hand-written layouts have in
    // common. The chunk stays open: the caller writes the fields of the given version and must
    // then call WriteChunk_End.
    static void Start(Tolva_Chunk_Stream& rxOut, TOLVA_CHUNKID uID, int iVersion, char const* szName)
    {
        rxOut.WriteChunk_Start(static_cast<int>(uID), iVersion, 0);
        rxOut.WriteString(Tolva_String(szName));
    }
    // Writes a character count and then one 16-bit unit for each character, with no terminator:
    // "Psst" becomes the int 4 and four shorts. Each char is widened by value, so this suits plain
    // ASCII text.
    static void WideText(Tolva_Chunk_Stream& rxOut, char const* szText)
    {
        rxOut << static_cast<int>(std::strlen(szText));
        for (char const* pc = szText; *pc; ++pc)
            rxOut << static_cast<unsigned short>(*pc);
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_DialogueTest, RecordsLoadOnceAndTheFirstDefinitionWins)
{
    Tolva_Dialogue_Event_Template xShout;
    xShout.m_fOuterRadius = 60.0f;
    // 0x205 has a bit above the low byte, so a flag word cut to eight bits would come back as 0x05
    // and fail the check.
    xShout.m_uFlags = 0x205;
    xShout.m_uOutroEventHash = 9;
    Tolva_Dialogue_Line_Template xStreamed;
    xStreamed.m_bStreamed = true;
    xStreamed.m_bDynamicLoad = true;
    Tolva_Dialogue_Event xEvent;
    // A shuffled event with two lines is expected to come back with a shuffle of count 2, although
    // no shuffle is set up here.
    xEvent.m_iPlaybackType = Tolva_Dialogue_Event::PLAYBACK_SHUFFLED;
    xEvent.m_ucPlayProbability = 40;
    xEvent.m_xEventLines.resize(2);
    xEvent.m_xEventLines[0].m_uLineHash = Tolva_GetHashID("HALT");
    xEvent.m_xEventLines[1].m_uLineHash = Tolva_GetHashID("HALT_2");
    // Only the second line gets a weight of its own, and it is the second line that is compared as
    // a whole after loading.
    xEvent.m_xEventLines[1].m_ucWeight = 3;
    xEvent.m_uTemplateHash = Tolva_GetHashID("Shout");
    xEvent.m_fMaxBetweenLinesDelay = 2.0f;
    std::string const xLong(200, 'n');
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // The mixer channel is passed as a name, "Voices", and checked further down as the hash of
        // that name.
        Tolva_Chunk_Dialogue_Event_Template::Create(rxOut, "Shout", "Voices", xShout);
        // The line template has the same name as the event template. Both are found afterwards, so
        // the two kinds are filed apart and their names do not clash.
        Tolva_Chunk_Dialogue_Line_Template::Create(rxOut, "Shout", xStreamed);
        Tolva_Chunk_Dialogue_Line::Create(rxOut, "HALT", Line(5, L"Halt"));
        Tolva_Chunk_Dialogue_Line::Create(rxOut, "HALT", Line(6, L"Second"));
        Tolva_Chunk_Dialogue_Event::Create(rxOut, xLong.c_str(), xEvent);
    }));
    Tolva_Dialogue_Event_Template const* pxShout = Tolva_Dialogue_Storage::FindEventTemplate(Tolva_GetHashID("Shout"));
    ASSERT_TRUE(pxShout);
    EXPECT_EQ(pxShout->m_fOuterRadius, 60.0f);
    EXPECT_EQ(pxShout->m_uFlags, 0x205u);
    EXPECT_EQ(pxShout->m_uOutroEventHash, 9u);
    EXPECT_EQ(pxShout->m_uMixerChannelHash, Tolva_GetHashID("Voices"));
    Tolva_Dialogue_Line_Template const* pxStreamed = Tolva_Dialogue_Storage::FindLineTemplate(Tolva_GetHashID("Shout"));
    ASSERT_TRUE(pxStreamed && pxStreamed->m_bStreamed && pxStreamed->m_bDynamicLoad);

    // The second "HALT" leaves the first unchanged.
    Tolva_Dialogue_Line const* pxHalt = Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("HALT"));
    ASSERT_TRUE(pxHalt);
    EXPECT_EQ(pxHalt->m_uCharacterHash, 5u);
    EXPECT_EQ(pxHalt->m_uStreamHash, 77u);
    EXPECT_STREQ(pxHalt->GetTextForLanguage(2), L"Halte");
    EXPECT_STREQ(pxHalt->GetTextForLanguage(0), L"Halt");
    EXPECT_EQ(pxHalt->GetTextForLanguage(5), nullptr);

    // The 200-character name is filed under its first 127 characters.
    Tolva_Dialogue_Event const* pxEvent = Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID(xLong.substr(0, 127).c_str()));
    ASSERT_TRUE(pxEvent);
    ASSERT_EQ(pxEvent->GetNumEventLines(), 2u);
    EXPECT_EQ(pxEvent->GetEventLineByIndex(1), xEvent.m_xEventLines[1]);
    EXPECT_EQ(pxEvent->m_ucPlayProbability, 40);
    EXPECT_EQ(pxEvent->m_uTemplateHash, Tolva_GetHashID("Shout"));
    EXPECT_EQ(pxEvent->m_fMaxBetweenLinesDelay, 2.0f);
    ASSERT_TRUE(pxEvent->GetShuffle());
    EXPECT_EQ(pxEvent->GetShuffle()->GetCount(), 2);

    // The hash is copied out now because the event itself goes with the first bank, after which
    // pxEvent must not be read.
    unsigned int const uEventHash = pxEvent->GetNameHash();
    // The same names from a second bank keep the records; they go with the last bank holding them.
    Tolva_Resource_System::CreateResourceBank(kuLevelBank + 1, "Second", 2);
    // The bank created last receives this load. The line with character 6 is not stored as a new
    // record; the second bank becomes another holder of the existing one, which is why the pointer
    // stays the same.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_Dialogue_Line::Create(rxOut, "HALT", Line(6, L"Other")); }));
    EXPECT_EQ(Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("HALT")), pxHalt);
    // The event was loaded into this bank alone and disappears with it, while the line is still
    // held by the second bank.
    Tolva_Resource_System::DestroyResourceBank(kuLevelBank);
    EXPECT_EQ(Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("HALT")), pxHalt);
    EXPECT_EQ(Tolva_Dialogue_Storage::FindEvent(uEventHash), nullptr);
    Tolva_Resource_System::DestroyResourceBank(kuLevelBank + 1);
    EXPECT_EQ(Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("HALT")), nullptr);
}

// Each chunk below is written in the field order of its own version. A value added, left out or
// given another width would shift everything after it, so the writes must not be tidied up to
// match the current layout.
TEST_F(Tolva_Chunk_DialogueTest, OlderVersionsReadTheirLayouts)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // A v4 line: one default text.
        Start(rxOut, Tolva_Chunk_Dialogue_Line::kuID, 4, "OLD_LINE");
        // Of these values, 4 is expected back as the face animation hash and 0.5 as the duration.
        // The template hash "Whisper" matters for the next chunk, since OLD_EVENT refers to this
        // line and takes its template from it.
        rxOut << 1u << Tolva_GetHashID("Whisper") << 3u << true << 4u << 5u << 0.5f;
        WideText(rxOut, "Psst");
        rxOut.WriteChunk_End();
        // A v5 event takes its template from its first line; without lines it keeps the default.
        for (unsigned int uLines : {1u, 0u})
        {
            Start(rxOut, Tolva_Chunk_Dialogue_Event::kuID, 5, uLines ? "OLD_EVENT" : "EMPTY_EVENT");
            // The two single bytes are alike in type, but only the second, 50, is the priority
            // checked below; swapping them would give 100.
            rxOut << 0 << 1.0f << static_cast<unsigned char>(100) << static_cast<unsigned char>(50) << false;
            rxOut << 0u << 7u << 8u; // no legacy messages; two legacy words
            rxOut << uLines;
            if (uLines)
            {
                // A line entry of this version has a dropped word, here 0, between the line's hash
                // and its delay of 0.25. The weight, two more words and a string follow.
                rxOut << Tolva_GetHashID("OLD_LINE") << 0 << 0.25f << static_cast<unsigned char>(1) << 0u << 0u;
                rxOut.WriteString(Tolva_String("dropped"));
            }
            rxOut.WriteString(Tolva_String("dropped"));
            rxOut.WriteChunk_End();
        }
        // A v4 event whose old message list holds one (dropped) block.
        Start(rxOut, Tolva_Chunk_Dialogue_Event::kuID, 4, "LEGACY_EVENT");
        rxOut << 0 << 2.0f << static_cast<unsigned char>(100) << static_cast<unsigned char>(60) << false << 1u << 9u;
        rxOut.WriteString(Tolva_String("old"));
        // The reader has to get past exactly the bytes this block writes, or the two legacy words
        // and the line count of 0 behind it would be read from the wrong place.
        Tolva_StaticMessageBlock().WriteToChunkStream(rxOut);
        rxOut << 7u << 8u << 0u;
        rxOut.WriteString(Tolva_String("dropped"));
        rxOut.WriteChunk_End();
        // A v6 line template makes both templates; flags from three bools.
        Start(rxOut, Tolva_Chunk_Dialogue_Line_Template::kuID, 6, "Radio");
        rxOut.WriteString(Tolva_String("RadioChannel"));
        rxOut << 0.8f << 2.0f << 20.0f << 0.0f << true << false << true << 0xABCu;
        // The bool after the two shorts is separate from the three flag bools above and is the one
        // expected back as the line template's streamed flag.
        rxOut << static_cast<unsigned short>(0) << static_cast<unsigned short>(0) << true;
        rxOut << static_cast<unsigned short>(0) << static_cast<unsigned short>(0) << 17u << static_cast<unsigned short>(0);
        rxOut.WriteChunk_End();
        // A v8 line template makes no event template.
        Start(rxOut, Tolva_Chunk_Dialogue_Line_Template::kuID, 8, "Quiet");
        rxOut << true << static_cast<unsigned short>(0) << static_cast<unsigned short>(0) << static_cast<unsigned short>(0);
        rxOut.WriteChunk_End();
    }));
    Tolva_Dialogue_Line const* pxLine = Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("OLD_LINE"));
    ASSERT_TRUE(pxLine);
    EXPECT_EQ(pxLine->m_uFaceAnimationHash, 4u);
    EXPECT_EQ(pxLine->m_fDuration, 0.5f);
    // Language 3 has no text of its own here, so the single default text answers for it. A line
    // stored with a text for each language gives null for a language it lacks, as the first test
    // shows.
    EXPECT_STREQ(pxLine->GetTextForLanguage(3), L"Psst");
    Tolva_Dialogue_Event const* pxOld = Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID("OLD_EVENT"));
    Tolva_Dialogue_Event const* pxEmpty = Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID("EMPTY_EVENT"));
    ASSERT_TRUE(pxOld && pxEmpty);
    EXPECT_EQ(pxOld->m_uTemplateHash, Tolva_GetHashID("Whisper"));
    EXPECT_EQ(pxOld->GetEventLineByIndex(0).GetDelay(), 0.25f);
    EXPECT_EQ(pxOld->m_ucPriority, 50);
    EXPECT_EQ(pxEmpty->m_uTemplateHash, Tolva_Dialogue_Event::kuDefaultTemplateHash);
    // This event has playback type 0 and no lines, so there is nothing to shuffle and no shuffle
    // is made.
    EXPECT_EQ(pxEmpty->GetShuffle(), nullptr);
    Tolva_Dialogue_Event const* pxLegacy = Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID("LEGACY_EVENT"));
    ASSERT_TRUE(pxLegacy);
    EXPECT_EQ(pxLegacy->m_ucPriority, 60);
    EXPECT_EQ(pxLegacy->m_fReplayDelay, 2.0f);
    Tolva_Dialogue_Event_Template const* pxRadio = Tolva_Dialogue_Storage::FindEventTemplate(Tolva_GetHashID("Radio"));
    ASSERT_TRUE(pxRadio);
    // The bools true, false, true give bits 0 and 2, which is 0x5. The bits of 0x38 are expected
    // on top although nothing written above asks for them, so the whole value is 0x3D.
    EXPECT_EQ(pxRadio->m_uFlags, 0x38u | 0x5u);
    EXPECT_EQ(pxRadio->m_uMixerPresetHash, 0xABCu);
    EXPECT_EQ(pxRadio->m_uVoiceCreationWord, 17u);
    EXPECT_EQ(pxRadio->m_fVolume, 0.8f);
    EXPECT_EQ(pxRadio->m_uMixerChannelHash, Tolva_GetHashID("RadioChannel"));
    EXPECT_TRUE(Tolva_Dialogue_Storage::FindLineTemplate(Tolva_GetHashID("Radio"))->m_bStreamed);
    EXPECT_TRUE(Tolva_Dialogue_Storage::FindLineTemplate(Tolva_GetHashID("Quiet")));
    EXPECT_EQ(Tolva_Dialogue_Storage::FindEventTemplate(Tolva_GetHashID("Quiet")), nullptr);
}

// Events of the versions around the line layout's changes (the dropped word
// before a line's delay up to v7, the line's dropped string from v7, the
// template hash from v6, the distant line from v10) read their lines, the
// template hash and the later fields from where each version keeps them.
TEST_F(Tolva_Chunk_DialogueTest, EventVersionsReadLinesAndTemplateFromTheirPlaces)
{
    unsigned int const uTemplate = Tolva_GetHashID("Radio");
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // The loop ends at kiVersion, so when that is raised the new version is written here with
        // the v11 layout until it gets a branch of its own.
        for (int v = 6; v <= Tolva_Chunk_Dialogue_Event::kiVersion; ++v)
        {
            // Each version needs its own name: under a shared one the first definition would win
            // and the later versions would go unchecked.
            Start(rxOut, Tolva_Chunk_Dialogue_Event::kuID, v, ("EVENT_V" + std::to_string(v)).c_str());
            rxOut << 0 << 3.0f << static_cast<unsigned char>(90) << static_cast<unsigned char>(40) << true;
            if (v == 6)
                rxOut << 0u << 7u << 8u;   // no legacy messages; two legacy words
            rxOut << 2u;
            for (unsigned int uLine = 0; uLine < 2; ++uLine)
            {
                rxOut << Tolva_GetHashID(uLine ? "LINE_B" : "LINE_A");
                // The distant line hashes are 0xD157 and 0xD158. Versions before 10 do not store
                // one, and the value read for them has to be 0.
                if (v >= 10)
                    rxOut << (0xD157u + uLine);
                // 0x40400000 is the bit pattern of 3.0f. A reader that took this word for the
                // delay would get 3.0 instead of 0.25 or 0.75, an ordinary number but one that the
                // check catches.
                if (v <= 7)
                    rxOut << 0x40400000;   // dropped (a float's bits, to mislead a misplaced read)
                // The weights come out as 2 for the first line and 5 for the second, so entries
                // read in the wrong order or one byte off do not pass.
                rxOut << (uLine ? 0.75f : 0.25f) << static_cast<unsigned char>(2 + 3 * uLine);
                if (v >= 7)
                    rxOut.WriteString(Tolva_String("dropped line name"));
                else
                {
                    rxOut << 11u << 12u;
                    rxOut.WriteString(Tolva_String("dropped"));
                }
            }
            rxOut.WriteString(Tolva_String("dropped"));
            // The template hash stands behind the whole line list and the event's dropped string,
            // so it comes out right only if both line entries were read to their exact length.
            rxOut << uTemplate;
            // The second value, 2.5, is the maximum start delay; events older than v9 keep 0 for
            // it. In the v11 group below, the last value is likewise the maximum that is checked.
            if (v >= 9)
                rxOut << 1.5f << 2.5f;
            if (v >= 11)
                rxOut << true << 0.5f << 4.0f;
            rxOut.WriteChunk_End();
        }
    }));
    for (int v = 6; v <= Tolva_Chunk_Dialogue_Event::kiVersion; ++v)
    {
        // Puts the version number into any failure message, as the checks in this loop are the
        // same for each version.
        SCOPED_TRACE(v);
        Tolva_Dialogue_Event const* pxEvent =
            Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID(("EVENT_V" + std::to_string(v)).c_str()));
        ASSERT_TRUE(pxEvent);
        EXPECT_EQ(pxEvent->m_fReplayDelay, 3.0f);
        EXPECT_EQ(pxEvent->m_ucPriority, 40);
        ASSERT_EQ(pxEvent->GetNumEventLines(), 2u);
        for (unsigned int uLine = 0; uLine < 2; ++uLine)
        {
            Tolva_Dialogue_EventLine const& rxLine = pxEvent->GetEventLineByIndex(uLine);
            EXPECT_EQ(rxLine.GetLineHash(), Tolva_GetHashID(uLine ? "LINE_B" : "LINE_A"));
            EXPECT_EQ(rxLine.GetDistantLineHash(), v >= 10 ? 0xD157u + uLine : 0u);
            EXPECT_EQ(rxLine.GetDelay(), uLine ? 0.75f : 0.25f);
            EXPECT_EQ(rxLine.GetWeight(), 2 + 3 * uLine);
        }
        EXPECT_EQ(pxEvent->m_uTemplateHash, uTemplate);
        EXPECT_EQ(pxEvent->m_fMaxStartDelay, v >= 9 ? 2.5f : 0.0f);
        EXPECT_EQ(pxEvent->m_bBetweenLines, v >= 11);
        EXPECT_EQ(pxEvent->m_fMaxBetweenLinesDelay, v >= 11 ? 4.0f : 0.0f);
    }
}

// Load is expected to succeed even though none of these chunks leaves a record, so the lookups
// after it are the actual test.
TEST_F(Tolva_Chunk_DialogueTest, DamagedChunksAndTheDLCBankMakeNothing)
{
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Line count beyond the chunk.
        Start(rxOut, Tolva_Chunk_Dialogue_Event::kuID, 11, "HUGE");
        // 0x10000000 is 268435456 lines. Besides reaching past the chunk's end, such a count
        // overflows 32-bit size arithmetic: multiplied by 16 it wraps to 0.
        rxOut << 3 << 0.0f << static_cast<unsigned char>(100) << static_cast<unsigned char>(100) << false << 0x10000000u;
        rxOut.WriteChunk_End();
        // Negative and oversized wide-text counts.
        for (int iCount : {-1, 1000000})
        {
            Start(rxOut, Tolva_Chunk_Dialogue_Line::kuID, 0, iCount < 0 ? "NEGATIVE" : "OVERSIZED");
            // In a version 0 line the text count comes right after three words. Taken as unsigned,
            // -1 would be 4294967295, so the reader has to deal with the sign as well as with the
            // size.
            rxOut << 1u << 2u << 3u << iCount;
            rxOut.WriteChunk_End();
        }
        // A template cut inside its values, and a version past the last.
        Start(rxOut, Tolva_Chunk_Dialogue_Event_Template::kuID, 4, "CUT");
        rxOut.WriteString(Tolva_String("Voices"));
        // The values stop after a single float. No half-filled template may be stored, so the
        // lookup for "CUT" has to give null.
        rxOut << 1.0f;
        rxOut.WriteChunk_End();
        Start(rxOut, Tolva_Chunk_Dialogue_Line::kuID, 6, "FUTURE");
        rxOut.WriteChunk_End();
    }));
    for (char const* szName : {"NEGATIVE", "OVERSIZED", "FUTURE"})
        EXPECT_EQ(Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID(szName)), nullptr) << szName;
    EXPECT_EQ(Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID("HUGE")), nullptr);
    EXPECT_EQ(Tolva_Dialogue_Storage::FindEventTemplate(Tolva_GetHashID("CUT")), nullptr);

    Tolva_Resource_System::CreateResourceBank(Tolva_Chunk_Dialogue::kuDLCBankID, "DLC", 2);
    // Pins the bank's number, so that a change to the constant shows up here and does not pass
    // unnoticed.
    ASSERT_EQ(Tolva_Chunk_Dialogue::kuDLCBankID, 99547u);
    // The chunk is well formed and its name is new, so the bank that receives it is the only
    // reason for the line to be missing afterwards.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_Dialogue_Line::Create(rxOut, "DLC_LINE", Line(1, L"x")); }));
    EXPECT_EQ(Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("DLC_LINE")), nullptr);
}

class Tolva_Chunk_DialogueInGameTest : public Tolva_Chunk_DialogueTest
{
protected:
    // Reads a block the way it is laid out: the magic first, then the chunk's ID and header, then
    // the contents through Process. It gives false if the block ends before a full header, and
    // otherwise what Process returned. ReadChunk_End is called for a refused chunk as well and is
    // told the outcome.
    static bool ReadBack(Tolva_SaveBlock_Base const& rxBlock)
    {
        Tolva_Chunk_SaveBlockReader_Stream xIn(&rxBlock);
        char acMagic[Tolva_SaveBlock_Base::kMagicSize];
        Tolva_Chunk_Header xHeader;
        if (xIn.Read(sizeof acMagic, acMagic) != sizeof acMagic || !xIn.ReadChunk_GetNextID(xHeader) || !xIn.ReadChunk_GetNextHeader(xHeader, 16))
            return false;
        bool const bOk = Tolva_Chunk_Dialogue_InGame::Process(xHeader, xIn);
        xIn.ReadChunk_End(bOk);
        return bOk;
    }
};

TEST_F(Tolva_Chunk_DialogueInGameTest, ReleasedLinesAndEventsRoundTripThroughASaveBlock)
{
    // Three lines allocated in a row take slots 0 to 2. The first gets neither Play nor Release,
    // which sets it apart from the two that are saved.
    Tolva_Dialogue_ActiveLine* pxHeld = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    Tolva_Dialogue_ActiveLine* pxFirst = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    Tolva_Dialogue_ActiveLine* pxSecond = Tolva_Dialogue_System::AllocateNewActiveLine(true);
    ASSERT_TRUE(pxHeld && pxFirst && pxSecond);
    EXPECT_EQ(pxSecond->GetHandle(), 2);
    // The first value is the line's hash, read back through GetLineHash, and the second is the
    // speaker, read back through GetSpeaker.
    pxFirst->Play(11, 1000, 12);
    // Only this line gets priority 80, so after the restore the value also shows which of the two
    // lines landed in which slot.
    pxFirst->m_xSaved.m_ucPriority = 80;
    pxFirst->Release();
    pxSecond->Play(21, 2000, 22);
    pxSecond->Release();
    Tolva_Dialogue_ActiveEvent* pxEvent = Tolva_Dialogue_System::AllocateNewActiveEvent();
    ASSERT_TRUE(pxEvent);
    EXPECT_EQ(pxEvent->GetHandle(), 50);
    pxEvent->m_xSaved.m_uEventHash = 31;
    // This line belongs to the event, which owns it through m_pxLine, and is saved and restored as
    // part of it.
    pxEvent->m_pxLine.reset(Tolva_Dialogue_System::AllocateNewActiveLine(false));
    pxEvent->m_pxLine->Play(32, 3000, 33);
    pxEvent->m_pxMappings = std::make_unique<Tolva_Dialogue_CharacterMappingList>();
    pxEvent->m_pxMappings->m_xEntries = {{7, 3000, false, true}};
    pxEvent->Release();

    Tolva_SaveBlock xBlock(1024);
    ASSERT_TRUE(Tolva_Chunk_Dialogue_InGame::Create(&xBlock));
    // Empties the slots, so that whatever is found after ReadBack must have come from the block.
    Tolva_Dialogue_System::StopAll(true);
    ASSERT_TRUE(ReadBack(xBlock));
    // The held line is not saved; the two released lines come back in reverse slot order.
    ASSERT_TRUE(Tolva_Dialogue_System::s_apxActiveLines[0] && Tolva_Dialogue_System::s_apxActiveLines[1]);
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[2], nullptr);
    // Before saving, the line with hash 11 was in slot 1 and the one with 21 in slot 2. They come
    // back as 21 in slot 0 and 11 in slot 1, so a line's handle does not survive a save.
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[0]->GetLineHash(), 21u);
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[1]->GetLineHash(), 11u);
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[1]->m_xSaved.m_ucPriority, 80);
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveLines[1]->GetState(), Tolva_Dialogue_ActiveLine::kiStateRestored);
    Tolva_Dialogue_ActiveEvent const* pxRead = Tolva_Dialogue_System::s_apxActiveEvents[0];
    ASSERT_TRUE(pxRead && pxRead->GetActiveLine() && pxRead->GetCharacterMappings());
    EXPECT_EQ(pxRead->GetHandle(), 50);
    EXPECT_EQ(pxRead->GetEventHash(), 31u);
    EXPECT_EQ(pxRead->GetActiveLine()->GetSpeaker(), 3000u);
    EXPECT_EQ(pxRead->GetCharacterMappings()->GetGuidForCharacter(7), 3000u);
    // Character 8 is not in the list, and 999 is what an unmapped character gives.
    EXPECT_EQ(pxRead->GetCharacterMappings()->GetGuidForCharacter(8), 999u);

    // A cut copy changes nothing; a block too small reports failure.
    Tolva_SaveBlock xCut(1024);
    // The source's magic is left out because the new block is expected to bring its own, and 6
    // bytes are left off the end, so the chunk is incomplete.
    xCut.AddData(xBlock.GetStartPtr() + Tolva_SaveBlock_Base::kMagicSize, xBlock.GetBytesWritten() - Tolva_SaveBlock_Base::kMagicSize - 6);
    EXPECT_FALSE(ReadBack(xCut));
    // The three handles are the two lines and the event from the good read. Together with the
    // unchanged event pointer they show that a failed read leaves the live state as it was.
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 3u);
    EXPECT_EQ(Tolva_Dialogue_System::s_apxActiveEvents[0], pxRead);
    Tolva_StaticSaveBlock xSmall(40);
    EXPECT_FALSE(Tolva_Chunk_Dialogue_InGame::Create(&xSmall));
}

TEST_F(Tolva_Chunk_DialogueInGameTest, CountsAboveTheSlotsAreRefused)
{
    Tolva_SaveBlock xBlock(1024);
    Tolva_Chunk_SaveBlock_Stream xOut(&xBlock);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Dialogue_InGame::kuID), 2, 0);
    // One more than the 32 lines that the refusal implies there is room for at most.
    xOut << 33;
    // 33 entries of 56 zero bytes each, 1848 in all, follow the count, so a reader that went by
    // the count would find bytes to read.
    for (int i = 0; i < 33 * 56; ++i)
        xOut << static_cast<unsigned char>(0);
    xOut.WriteChunk_End();
    EXPECT_FALSE(ReadBack(xBlock));
    // Checks that the refusal came before any entry had been given a slot.
    EXPECT_EQ(Tolva_Dialogue_System::GetNumActiveHandles(), 0u);
}
} // namespace tolva_chunk_dialogue_test
