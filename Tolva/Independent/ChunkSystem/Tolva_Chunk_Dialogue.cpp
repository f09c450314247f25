/*
 * Loads dialogue events, lines and their templates from chunks into the dialogue storage, and
 * saves and restores the dialogue that is playing. A record's body is described once, in a
 * Transfer template that runs with a reader or a writer, so loading and saving share one field
 * order. The Process methods read into local objects first and touch the storage or the active
 * slots only when the record is complete. Storage records are keyed by name and the first one
 * loaded stays; a later one of the same name is declined. Old events take their template from a
 * line, so that line has to be loaded before them.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <memory>
#include <string>
#include <vector>

namespace Tolva_Chunk_Dialogue_Local
{
namespace
{
// A floor that holds for every version, not the exact size: a version 8 line also carries a
// string, and a version 0 line a dropped word.
constexpr unsigned int kuMinEventLineBytes = 9;   // hash, delay, weight
constexpr unsigned int kuMinLanguageTextBytes = 8; // language, count
constexpr unsigned int kuMinActiveLineBytes = 56;
constexpr unsigned int kuMinActiveEventBytes = 48;

// A record name as stored: cut to 127 characters.
struct Name
{
    // The text as read, at full length; names used for lookup or hashing go through Cut.
    Tolva_String m_xText;
    std::string Cut() const { return std::string(m_xText.c_str()).substr(0, Tolva_Chunk_Dialogue::kuMaxNameLength); }
};

// Wide text: i32 count of 16-bit units, widened.
void WideText(Tolva_RecordTransfer_Reader& a, std::wstring& rxText)
{
    int iCount = 0;
    a.V(iCount);
    // Each unit takes two bytes. The function has no result, so a bad count is passed on by
    // failing the reader, which callers notice through Ok. The test has to come before the text is
    // sized.
    if (iCount < 0 || !a.m_rxIn.HasRoomFor(static_cast<unsigned int>(iCount), 2))
    {
        a.m_rxIn.Fail();
        return;
    }
    rxText.assign(static_cast<size_t>(iCount), L'\0');
    for (wchar_t& rwc : rxText)
    {
        // Units are widened one by one, so a surrogate pair stays two elements and the length
        // equals the stored count.
        unsigned short us = 0;
        a.V(us);
        rwc = static_cast<wchar_t>(us);
    }
}

// The mirror of the reader above: a count of elements, then 16 bits for each. The text is not
// changed; the reference is non-const only so that both overloads are called alike.
void WideText(Tolva_RecordTransfer_Writer& a, std::wstring& rxText)
{
    int iCount = static_cast<int>(rxText.size());
    a.V(iCount);
    for (wchar_t wc : rxText)
    {
        unsigned short us = static_cast<unsigned short>(wc);
        a.V(us);
    }
}

template <class A>
void Floats(A& a, float* pf, unsigned int uCount)
{
    // Stores no count, so uCount has to be the same for reading and writing.
    for (unsigned int u = 0; u < uCount; ++u)
        a.V(pf[u]);
}

// The legacy message list of old events: per entry a word, a string and a
// static message block, all dropped. Only ever read.
constexpr unsigned int kuMinLegacyMessageBytes = 4 + 4 + 16;

bool LegacyMessages(Tolva_RecordTransfer_Reader& a, unsigned int uCount)
{
    // Checked once for the whole list, so a damaged count is refused before the loop starts. This
    // return leaves the reader unfailed; the false result is what stops TransferEvent.
    if (!a.m_rxIn.HasRoomFor(uCount, kuMinLegacyMessageBytes))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uWord = 0;
        a.V(uWord);
        a.SkipString();
        Tolva_StaticMessageBlock xDropped;
        // The block reads straight from the stream underneath, going round the reader. Ok is
        // tested first so that it never starts after a failed word or string, and Resync
        // afterwards brings the reader back in step with the stream.
        if (!a.Ok() || !xDropped.ReadFromChunkStream(a.m_rxIn.GetStream()))
        {
            a.m_rxIn.Fail();
            return false;
        }
        a.m_rxIn.Resync();
    }
    return true;
}

// Needed because TransferEvent is also compiled for the writer, including its branch for versions
// 1 to 6.
bool LegacyMessages(Tolva_RecordTransfer_Writer&, unsigned int) { return true; }

// "DLEV" after the name.
template <class A>
bool TransferEvent(A& a, Tolva_Dialogue_Event& rx, int v)
{
    // V and B read or write depending on A, so the order of these calls is the stored layout.
    // Moving one changes the format in both directions and breaks existing records.
    a.V(rx.m_iPlaybackType);
    a.V(rx.m_fReplayDelay);
    a.V(rx.m_ucPlayProbability);
    a.V(rx.m_ucPriority);
    a.B(rx.m_bKeptFlag);
    // Versions 1 to 6 carry the message list and then one dropped word, or two from version 4 on.
    // They must be consumed, or the line count would be read from the wrong place.
    if (v >= 1 && v <= 6)
    {
        unsigned int uMessages = 0, uWord = 0;
        a.V(uMessages);
        if (!LegacyMessages(a, uMessages))
            return false;
        a.V(uWord);
        if (v >= 4)
            a.V(uWord);
    }
    // When writing this is the count to store; when reading, Count replaces it with the stored
    // one.
    unsigned int uLines = rx.GetNumEventLines();
    if (!a.Count(uLines, kuMinEventLineBytes))
        return false;
    // Only reading sizes the list. The writer must leave it alone, since Create passes in an event
    // it received as const.
    if (A::kbReading)
        rx.m_xEventLines.resize(uLines);
    unsigned int uDropped = 0;
    int iDropped = 0;
    for (Tolva_Dialogue_EventLine& rxLine : rx.m_xEventLines)
    {
        a.V(rxLine.m_uLineHash);
        if (v >= 10)
            a.V(rxLine.m_uDistantLineHash);
        if (v <= 7)
            a.V(iDropped);
        a.V(rxLine.m_fDelay);
        a.V(rxLine.m_ucWeight);
        // The tail of a line by version: nothing at 0, one word at 1, two words at 2, two words
        // and a string from 3 to 6, and a string alone from 7 on. A version 5 line is thus hash,
        // dropped int, delay, weight, two words, string; a version 10 line is hash, distant hash,
        // delay, weight, string.
        if (v >= 7)
            a.SkipString();
        else if (v >= 3)
        {
            a.V(uDropped);
            a.V(uDropped);
            a.SkipString();
        }
        else if (v == 2)
        {
            a.V(uDropped);
            a.V(uDropped);
        }
        else if (v == 1)
            a.V(uDropped);
        // Stops at the first broken line instead of running through the rest of the list.
        if (!a.Ok())
            return false;
    }
    // A string of the event itself, present in all versions and separate from the ones in the
    // lines.
    a.SkipString();
    // Older records have no template hash; Process works one out from the first line.
    if (v >= 6)
        a.V(rx.m_uTemplateHash);
    if (v >= 9)
    {
        a.V(rx.m_fMinStartDelay);
        a.V(rx.m_fMaxStartDelay);
    }
    if (v >= 11)
    {
        a.B(rx.m_bBetweenLines);
        a.V(rx.m_fMinBetweenLinesDelay);
        a.V(rx.m_fMaxBetweenLinesDelay);
    }
    return a.Ok();
}

// "DLET" after the two names.
template <class A>
void TransferEventTemplate(A& a, Tolva_Dialogue_Event_Template& rx, int v)
{
    // Reports nothing; the caller tests the reader afterwards. The fields of versions 3 and 4 sit
    // in the middle of the record, so each test has to stay where it is.
    a.V(rx.m_fVolume);
    a.V(rx.m_fInnerRadius);
    a.V(rx.m_fOuterRadius);
    if (v >= 3)
        Floats(a, rx.m_afDistanceFilterOverride, 2);
    if (v >= 4)
        a.V(rx.m_fDistantLineDistance);
    a.V(rx.m_fKeptFloat);
    a.V(rx.m_uFlags);
    a.V(rx.m_uMixerPresetHash);
    a.V(rx.m_uVoiceCreationWord);
    if (v >= 2)
    {
        a.V(rx.m_uIntroEventHash);
        a.V(rx.m_uPlayEventHash);
        a.V(rx.m_uOutroEventHash);
    }
}

// "DLLT" v8 to v10 after the name.
template <class A>
void TransferLineTemplate(A& a, Tolva_Dialogue_Line_Template& rx, int v)
{
    // Versions 9 and 10 only add to the end, so a version 8 record is the start of a version 10
    // one.
    a.B(rx.m_bStreamed);
    a.Skip(6);
    if (v >= 9)
        a.B(rx.m_bDynamicLoad);
    if (v >= 10)
        a.Skip(2);
}

// "DLLN" after the name.
template <class A>
bool TransferLine(A& a, Tolva_Dialogue_Line& rx, int v)
{
    a.V(rx.m_uCharacterHash);
    a.V(rx.m_uTemplateHash);
    a.V(rx.m_uStreamHash);
    // Fields are not stored in the order of their versions: the flag of version 4 comes before the
    // hash of version 3, and that before the one of version 1. A version 1 record is character,
    // template, stream and body animation hashes, then the text.
    if (v >= 4)
        a.B(rx.m_bKeptFlag);
    if (v >= 3)
        a.V(rx.m_uFaceAnimationHash);
    if (v >= 1)
        a.V(rx.m_uBodyAnimationHash);
    if (v >= 2)
        a.V(rx.m_fDuration);
    // From version 5 on the texts are a list by language and m_xDefaultText is not stored; older
    // records have the one text, which goes there.
    if (v >= 5)
    {
        unsigned int uCount = static_cast<unsigned int>(rx.m_xLanguageTexts.size());
        if (!a.Count(uCount, kuMinLanguageTextBytes))
            return false;
        if (A::kbReading)
            rx.m_xLanguageTexts.resize(uCount);
        for (Tolva_Dialogue_Line::LanguageText& rxText : rx.m_xLanguageTexts)
        {
            a.V(rxText.m_iLanguage);
            WideText(a, rxText.m_xText);
            // WideText has no result, so its failure is caught here before the next text is tried.
            if (!a.Ok())
                return false;
        }
    }
    else
        WideText(a, rx.m_xDefaultText);
    return a.Ok();
}

// A record being read: its reader, and its name cut to 127 characters.
struct Reading
{
    // Reads the name at once, since each record starts with it. A failure is not reported here;
    // the Process methods ask m_xIn before they use the record.
    explicit Reading(Tolva_Chunk_Stream& rxStream) : m_xIn(rxStream)
    {
        Name xName;
        a.S(xName.m_xText);
        m_xName = xName.Cut();
    }
    // Has to be declared before a, which is built over it.
    Tolva_RecordReader m_xIn;
    Tolva_RecordTransfer_Reader a{m_xIn};
    std::string m_xName;
};

// A record's chunk: the name, then what fnBody transfers.
template <class F>
void WriteRecord(Tolva_Chunk_Stream& rxStream, TOLVA_CHUNKID uID, int iVersion, char const* szName, F const& fnBody)
{
    // The name goes out at full length; the cut is made on reading. The chunk is closed only after
    // fnBody has written everything.
    rxStream.WriteChunk_Start(static_cast<int>(uID), iVersion, 0);
    rxStream.WriteString(Tolva_String(szName));
    Tolva_RecordTransfer_Writer a{rxStream};
    fnBody(a);
    rxStream.WriteChunk_End();
}

// True means the chunk is to be left alone. The bank is asked first, so chunks of the DLC bank are
// passed over without a console line, while a version outside 0 to iMaxVersion is named on the
// console.
bool Declined(Tolva_Chunk_Header const& rxHeader, int iMaxVersion, char const* szID)
{
    if (Tolva_Chunk_Dialogue::IsDLCBankCurrent())
        return true;
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > iMaxVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": version %d is not read", szID, rxHeader.m_iVersion);
        return true;
    }
    return false;
}

void CutShort(char const* szID, std::string const& rxName)
{
    Tolva_CommandConsole::Printf("Chunk \"%s\": \"%s\" is damaged or cut short; nothing made", szID, rxName.c_str());
}

// The template fields an old "DLLT" record carries for its event template.
struct OldLineTemplate
{
    // Kept as text while reading; Process turns it into the hash the event template holds.
    Name m_xChannel;
    Tolva_Dialogue_Event_Template m_xEvent;
    Tolva_Dialogue_Line_Template m_xLine;
};

bool ReadOldLineTemplate(Tolva_RecordTransfer_Reader& a, OldLineTemplate& rx, int v)
{
    Tolva_Dialogue_Event_Template& rxEvent = rx.m_xEvent;
    a.S(rx.m_xChannel.m_xText);
    a.V(rxEvent.m_fVolume);
    a.V(rxEvent.m_fInnerRadius);
    a.V(rxEvent.m_fOuterRadius);
    a.V(rxEvent.m_fKeptFloat);
    // Version 7 has the layout of version 6 except that the three bools have become one whole
    // flags word. Its branch returns here, so the tests further down only see versions 0 to 6.
    if (v == 7)
    {
        a.V(rxEvent.m_uFlags);
        a.V(rxEvent.m_uMixerPresetHash);
        a.Skip(4);
        a.B(rx.m_xLine.m_bStreamed);
        a.Skip(4);
        a.V(rxEvent.m_uVoiceCreationWord);
        a.Skip(2);
        return a.Ok();
    }
    bool abBits[3] = {};
    a.B(abBits[0]);
    a.B(abBits[1]);
    if (v >= 1)
        a.B(abBits[2]);
    // Clears the low three bits and leaves the template's other flags as they were made. The bools
    // true, false, true set bits 0 and 2, which is 5; at version 0 the third bool is not stored
    // and bit 2 stays clear.
    rxEvent.m_uFlags &= ~7u;
    for (unsigned int u = 0; u < 3; ++u)
        rxEvent.m_uFlags |= abBits[u] ? 1u << u : 0u;
    if (v >= 3)
        a.V(rxEvent.m_uMixerPresetHash);
    a.Skip(4);
    if (v >= 2)
        a.B(rx.m_xLine.m_bStreamed);
    if (v >= 4)
        a.Skip(4);
    if (v >= 5)
        a.V(rxEvent.m_uVoiceCreationWord);
    // Only version 6 gets here with these two bytes; version 7 has skipped its own above.
    if (v == 6)
        a.Skip(2);
    return a.Ok();
}
} // namespace
} // namespace Tolva_Chunk_Dialogue_Local

void Tolva_Chunk_Dialogue::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Dialogue_Event::kuID, &Tolva_Chunk_Dialogue_Event::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Dialogue_Event_Template::kuID,
                                                     &Tolva_Chunk_Dialogue_Event_Template::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Dialogue_Line_Template::kuID,
                                                     &Tolva_Chunk_Dialogue_Line_Template::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Dialogue_Line::kuID, &Tolva_Chunk_Dialogue_Line::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Dialogue_InGame::kuID, &Tolva_Chunk_Dialogue_InGame::Process);
}

bool Tolva_Chunk_Dialogue::IsDLCBankCurrent()
{
    int const iBank = Tolva_Resource_System::s_iCurrentResourceBankIndex;
    // Both ends of the range are tested before the array is indexed, so a negative index, with no
    // bank current, gives false.
    return iBank >= 0 && static_cast<unsigned int>(iBank) < Tolva_Resource_System::kuMaxResourceBanks &&
           Tolva_Resource_System::s_axResourceBanks[iBank].m_uBankID == kuDLCBankID;
}

bool Tolva_Chunk_Dialogue_Event::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Dialogue_Local;
    if (Declined(rxHeader, kiVersion, "DLEV"))
        return false;
    int const v = rxHeader.m_iVersion;
    Reading xRecord(rxStream);
    Tolva_Dialogue_Event xRead;
    // The body is not tried after a failed name. The storage is asked for an event only below this
    // point, so a damaged record leaves no empty one behind.
    if (!xRecord.m_xIn.IsOk() || !TransferEvent(xRecord.a, xRead, v))
    {
        CutShort("DLEV", xRecord.m_xName);
        return false;
    }
    bool bExists = false;
    Tolva_Dialogue_Event* pxEvent = Tolva_Dialogue_Storage::CreateEvent(xRecord.m_xName.c_str(), bExists);
    // An event already in the storage is kept and this record is dropped; there is no console line
    // for it.
    if (!pxEvent || bExists)
        return false;
    // If the line is not loaded yet, or the event has no lines, the template hash stays as the
    // constructor left it.
    if (v < 6 && !xRead.m_xEventLines.empty())
    {
        if (Tolva_Dialogue_Line const* pxLine = Tolva_Dialogue_Storage::FindLine(xRead.m_xEventLines[0].GetLineHash()))
            xRead.m_uTemplateHash = pxLine->m_uTemplateHash;
    }
    // The move that follows replaces the whole event, so the name hash the storage gave it is
    // carried over first.
    xRead.m_uNameHash = pxEvent->m_uNameHash;
    *pxEvent = std::move(xRead);
    // Comes after the move, so that the shuffle is made for the lines just loaded.
    pxEvent->CreateShuffle();
    return true;
}

void Tolva_Chunk_Dialogue_Event::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Dialogue_Event const& rxEvent)
{
    Tolva_Chunk_Dialogue_Local::WriteRecord(rxStream, kuID, kiVersion, szName, [&rxEvent](Tolva_RecordTransfer_Writer& a) {
        Tolva_Chunk_Dialogue_Local::TransferEvent(a, const_cast<Tolva_Dialogue_Event&>(rxEvent), kiVersion);
    });
}

bool Tolva_Chunk_Dialogue_Event_Template::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Dialogue_Local;
    if (Declined(rxHeader, kiVersion, "DLET"))
        return false;
    Reading xRecord(rxStream);
    Name xChannel;
    // The channel name follows the record's own name directly. One test after the body covers both
    // names and all the fields.
    xRecord.a.S(xChannel.m_xText);
    Tolva_Dialogue_Event_Template xRead;
    TransferEventTemplate(xRecord.a, xRead, rxHeader.m_iVersion);
    if (!xRecord.m_xIn.IsOk())
    {
        CutShort("DLET", xRecord.m_xName);
        return false;
    }
    bool bExists = false;
    Tolva_Dialogue_Event_Template* pxTemplate = Tolva_Dialogue_Storage::CreateEventTemplate(xRecord.m_xName.c_str(), bExists);
    if (!pxTemplate || bExists)
        return false;
    xRead.m_uNameHash = pxTemplate->m_uNameHash;
    // The record holds the channel as text and the template only its hash. The cut comes before
    // the hashing, so a longer name hashes as its first kuMaxNameLength characters.
    xRead.m_uMixerChannelHash = Tolva_GetHashID(xChannel.Cut().c_str());
    *pxTemplate = xRead;
    return true;
}

// The template has only the hash of its mixer channel, so the caller supplies the name; it should
// hash to the template's m_uMixerChannelHash or the channel changes on reloading.
void Tolva_Chunk_Dialogue_Event_Template::Create(Tolva_Chunk_Stream& rxStream, char const* szName, char const* szMixerChannel,
                                                 Tolva_Dialogue_Event_Template const& rxTemplate)
{
    Tolva_Chunk_Dialogue_Local::WriteRecord(rxStream, kuID, kiVersion, szName, [&](Tolva_RecordTransfer_Writer& a) {
        Tolva_String xChannel(szMixerChannel);
        a.S(xChannel);
        Tolva_Dialogue_Event_Template xCopy = rxTemplate;
        Tolva_Chunk_Dialogue_Local::TransferEventTemplate(a, xCopy, kiVersion);
    });
}

bool Tolva_Chunk_Dialogue_Line_Template::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Dialogue_Local;
    if (Declined(rxHeader, kiVersion, "DLLT"))
        return false;
    int const v = rxHeader.m_iVersion;
    Reading xRecord(rxStream);
    OldLineTemplate xRead;
    // Up to version 7 one record describes an event template and a line template of the same name;
    // later ones hold the line template only.
    bool const bBoth = v <= 7;
    if (bBoth)
        ReadOldLineTemplate(xRecord.a, xRead, v);
    else
        TransferLineTemplate(xRecord.a, xRead.m_xLine, v);
    if (!xRecord.m_xIn.IsOk())
    {
        CutShort("DLLT", xRecord.m_xName);
        return false;
    }
    bool bEventExists = false, bLineExists = false;
    Tolva_Dialogue_Event_Template* pxEvent = nullptr;
    if (bBoth)
    {
        pxEvent = Tolva_Dialogue_Storage::CreateEventTemplate(xRecord.m_xName.c_str(), bEventExists);
        if (!pxEvent)
            return false;
    }
    Tolva_Dialogue_Line_Template* pxLine = Tolva_Dialogue_Storage::CreateLineTemplate(xRecord.m_xName.c_str(), bLineExists);
    // Neither template is filled unless everything asked for is new. From version 8 on
    // bEventExists stays false, so only the line template counts.
    if (!pxLine || bEventExists || bLineExists)
        return false;
    // Null from version 8 on, where the record has nothing for an event template.
    if (pxEvent)
    {
        xRead.m_xEvent.m_uNameHash = pxEvent->m_uNameHash;
        xRead.m_xEvent.m_uMixerChannelHash = Tolva_GetHashID(xRead.m_xChannel.Cut().c_str());
        *pxEvent = xRead.m_xEvent;
    }
    xRead.m_xLine.m_uNameHash = pxLine->m_uNameHash;
    *pxLine = xRead.m_xLine;
    return true;
}

void Tolva_Chunk_Dialogue_Line_Template::Create(Tolva_Chunk_Stream& rxStream, char const* szName,
                                                Tolva_Dialogue_Line_Template const& rxTemplate)
{
    // Writes the line part alone; an event template of the same name needs its own "DLET" chunk.
    Tolva_Chunk_Dialogue_Local::WriteRecord(rxStream, kuID, kiVersion, szName, [&rxTemplate](Tolva_RecordTransfer_Writer& a) {
        Tolva_Dialogue_Line_Template xCopy = rxTemplate;
        Tolva_Chunk_Dialogue_Local::TransferLineTemplate(a, xCopy, kiVersion);
    });
}

bool Tolva_Chunk_Dialogue_Line::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Dialogue_Local;
    if (Declined(rxHeader, kiVersion, "DLLN"))
        return false;
    Reading xRecord(rxStream);
    // Made from its name, so unlike the other records it has no name hash to carry over before it
    // replaces the stored line.
    Tolva_Dialogue_Line xRead(xRecord.m_xName.c_str());
    if (!xRecord.m_xIn.IsOk() || !TransferLine(xRecord.a, xRead, rxHeader.m_iVersion))
    {
        CutShort("DLLN", xRecord.m_xName);
        return false;
    }
    bool bExists = false;
    Tolva_Dialogue_Line* pxLine = Tolva_Dialogue_Storage::CreateLine(xRecord.m_xName.c_str(), bExists);
    if (!pxLine || bExists)
        return false;
    *pxLine = std::move(xRead);
    return true;
}

void Tolva_Chunk_Dialogue_Line::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Dialogue_Line const& rxLine)
{
    Tolva_Chunk_Dialogue_Local::WriteRecord(rxStream, kuID, kiVersion, szName, [&rxLine](Tolva_RecordTransfer_Writer& a) {
        Tolva_Dialogue_Line xCopy = rxLine;
        Tolva_Chunk_Dialogue_Local::TransferLine(a, xCopy, kiVersion);
    });
}

bool Tolva_Chunk_Dialogue_InGame::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Dialogue_Local;
    if (Tolva_Chunk_Dialogue::IsDLCBankCurrent())
        return false;
    // Takes exactly one version, so it does not use Declined, which accepts older ones too.
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"DLIG\": version %d is not read", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    // Everything is read before any slot changes.
    int iLines = 0, iEvents = 0;
    // These own the new objects until they are put in slots, so a failure halfway frees all of
    // them.
    std::vector<std::unique_ptr<Tolva_Dialogue_ActiveLine>> xLines;
    std::vector<std::unique_ptr<Tolva_Dialogue_ActiveEvent>> xEvents;
    // Two limits: the count must fit the slot table, which is indexed by it below, and the chunk
    // must have room for that many records.
    bool bOk = xIn.Read(iLines) && iLines >= 0 && static_cast<unsigned int>(iLines) <= Tolva_Dialogue_System::kuMaxActiveLines &&
               xIn.HasRoomFor(static_cast<unsigned int>(iLines), kuMinActiveLineBytes);
    for (int i = 0; bOk && i < iLines; ++i)
    {
        xLines.emplace_back(Tolva_Dialogue_System::AllocateNewActiveLine(false));
        bOk = xLines.back() && xLines.back()->ReadFromChunkStream(xIn);
    }
    // Starts from bOk, so after a failed line the event count is not read and the event loop does
    // not run.
    bOk = bOk && xIn.Read(iEvents) && iEvents >= 0 && static_cast<unsigned int>(iEvents) <= Tolva_Dialogue_System::kuMaxActiveEvents &&
          xIn.HasRoomFor(static_cast<unsigned int>(iEvents), kuMinActiveEventBytes);
    for (int i = 0; bOk && i < iEvents; ++i)
    {
        xEvents.emplace_back(new (std::nothrow) Tolva_Dialogue_ActiveEvent(0));
        bOk = xEvents.back() && xEvents.back()->ReadFromChunkStream(xIn);
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Chunk \"DLIG\": damaged or cut short; the dialogue playing is unchanged");
        return false;
    }
    // The first record read takes the highest slot.
    for (int i = 0; i < iLines; ++i)
    {
        // With three records, record 0 goes to slot 2, record 1 to slot 1 and record 2 to slot 0.
        Tolva_Dialogue_ActiveLine*& rpxSlot = Tolva_Dialogue_System::s_apxActiveLines[iLines - 1 - i];
        // The slot owns its object, so the old one is deleted before the new one is released into
        // its place; an empty slot is fine, as deleting null does nothing.
        delete rpxSlot;
        rpxSlot = xLines[static_cast<size_t>(i)].release();
    }
    for (int i = 0; i < iEvents; ++i)
    {
        Tolva_Dialogue_ActiveEvent*& rpxSlot = Tolva_Dialogue_System::s_apxActiveEvents[iEvents - 1 - i];
        delete rpxSlot;
        rpxSlot = xEvents[static_cast<size_t>(i)].release();
    }
    return true;
}

void Tolva_Chunk_Dialogue_InGame::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    int iLines = 0, iEvents = 0;
    // The count comes before the records, so the table is walked twice. Both walks need the same
    // test, or the count would not match what follows. Slots holding null, a released, an
    // unreleased and a released line count as 2.
    for (Tolva_Dialogue_ActiveLine const* pxLine : Tolva_Dialogue_System::s_apxActiveLines)
        iLines += pxLine && pxLine->IsReleased();
    rxStream << iLines;
    for (Tolva_Dialogue_ActiveLine const* pxLine : Tolva_Dialogue_System::s_apxActiveLines)
        if (pxLine && pxLine->IsReleased())
            pxLine->WriteToChunkStream(rxStream);
    for (Tolva_Dialogue_ActiveEvent const* pxEvent : Tolva_Dialogue_System::s_apxActiveEvents)
        iEvents += pxEvent && pxEvent->IsReleased();
    rxStream << iEvents;
    for (Tolva_Dialogue_ActiveEvent const* pxEvent : Tolva_Dialogue_System::s_apxActiveEvents)
        if (pxEvent && pxEvent->IsReleased())
            pxEvent->WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Dialogue_InGame::Create(Tolva_SaveBlock_Base* pxBlock)
{
    if (!pxBlock)
        return false;
    Tolva_Chunk_SaveBlock_Stream xStream(pxBlock);
    Create(xStream);
    // The writes report nothing one by one; the stream is asked once after the last.
    return !xStream.HasFailed();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Dialogue::RegisterHandlers);
