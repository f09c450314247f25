// The dialogue manager's part of the AI save record (version 0): the
// conversation cooldown, the active conversation's identity, then the German
// and the Italian conversations, each list as a count and its records.
// Conversation: role 0, role 1 (role identifier, voice, has reacted, ready,
// actor guid), finished, close to partner, volume only, current line index,
// meeting position, identity, line count, lines (number, line hash, started,
// role as signed 32-bit).
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace ZT_DialogueRecord_Local
{
// The smallest stored conversation and line, for the count checks.
constexpr unsigned int kuRoleBytes = 4 + 4 + 1 + 1 + 4;
// Without any lines this comes to 55 bytes: two roles of 14, three one-byte flags, the line index,
// three floats, the identity and the line count. It has to follow WriteConversation, or the count
// checks would refuse good records.
constexpr unsigned int kuConversationBytes = 2 * kuRoleBytes + 3 + 4 + 12 + 4 + 4;
constexpr unsigned int kuLineBytes = 4 + 4 + 1 + 4;

// Only prints. The conversations are kept because the readers fill temporary lists until the whole
// record has been read.
static void Refuse(char const* szWhy) { Tolva_CommandConsole::Printf("Dialogue: save record %s; conversations kept", szWhy); }

// Reads the fields in the order WriteRole puts them out. The result covers the last read only;
// ReadConversation ignores it and asks the reader for its state at the end.
static bool ReadRole(Tolva_RecordReader& rxIn, ZT_ConversationRole& rxRole)
{
    rxIn.Read(rxRole.uRoleID);
    rxIn.Read(rxRole.uVoice);
    rxIn.ReadBool(rxRole.bHasReacted);
    rxIn.ReadBool(rxRole.bReady);
    return rxIn.Read(rxRole.uActorGuid);
}

static void WriteRole(Tolva_Chunk_Stream& rxStream, ZT_ConversationRole const& rxRole)
{
    rxStream << rxRole.uRoleID << rxRole.uVoice << rxRole.bHasReacted << rxRole.bReady << rxRole.uActorGuid;
}
} // namespace ZT_DialogueRecord_Local

// The field order is the format: a change here needs the same change in ReadConversation, in the
// byte counts above and in the save version.
void ZT_Dialogue_Manager::WriteConversation(Tolva_Chunk_Stream& rxStream, ZT_Conversation const& rxConversation)
{
    using namespace ZT_DialogueRecord_Local;
    WriteRole(rxStream, rxConversation.axRoles[0]);
    WriteRole(rxStream, rxConversation.axRoles[1]);
    rxStream << rxConversation.bFinished << rxConversation.bCloseToPartner << rxConversation.bVolumeOnly << rxConversation.uCurrentLine;
    rxStream << rxConversation.xMeetingPosition.x << rxConversation.xMeetingPosition.y << rxConversation.xMeetingPosition.z;
    // The count goes ahead of the lines so that the reader can check it before it reads any of
    // them.
    rxStream << rxConversation.uBlueprintHash << static_cast<unsigned int>(rxConversation.axLines.size());
    for (ZT_ConversationLine const& rxLine : rxConversation.axLines)
        rxStream << rxLine.uLineNumber << rxLine.uLineHash << rxLine.bStarted << static_cast<int>(rxLine.iRole);
}

void ZT_Dialogue_Manager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    rxStream << kuSaveVersion << s_fConversationCooldownTimer;
    // A pointer means nothing after loading, so the active conversation is stored by its blueprint
    // hash, with 0 for none.
    rxStream << (s_pxActiveConversation ? s_pxActiveConversation->uBlueprintHash : 0u);
    for (std::vector<ZT_Conversation> const* pxList : {&s_xGermanLevelConversations, &s_xItalianLevelConversations})
    {
        rxStream << static_cast<unsigned int>(pxList->size());
        for (ZT_Conversation const& rxConversation : *pxList)
            WriteConversation(rxStream, rxConversation);
    }
}

bool ZT_Dialogue_Manager::ReadConversation(Tolva_RecordReader& rxIn, ZT_Conversation& rxConversation)
{
    using namespace ZT_DialogueRecord_Local;
    ReadRole(rxIn, rxConversation.axRoles[0]);
    ReadRole(rxIn, rxConversation.axRoles[1]);
    rxIn.ReadBool(rxConversation.bFinished);
    rxIn.ReadBool(rxConversation.bCloseToPartner);
    rxIn.ReadBool(rxConversation.bVolumeOnly);
    rxIn.Read(rxConversation.uCurrentLine);
    rxIn.Read(rxConversation.xMeetingPosition.x);
    rxIn.Read(rxConversation.xMeetingPosition.y);
    rxIn.Read(rxConversation.xMeetingPosition.z);
    rxIn.Read(rxConversation.uBlueprintHash);
    unsigned int uLines = 0;
    if (!rxIn.Read(uLines))
        return false;
    // Checked before any line is read, so a damaged count cannot make the loop run on past the
    // data. Three lines, for example, need 3 * 13 = 39 bytes still in the record.
    if (uLines > ZT_Conversation::kuMaxLines || !rxIn.HasRoomFor(uLines, kuLineBytes))
    {
        Refuse(uLines > ZT_Conversation::kuMaxLines ? "holds a conversation of more than 25 lines" : "line count does not fit the bytes left");
        rxIn.Fail();
        return false;
    }
    for (unsigned int u = 0; u < uLines; ++u)
    {
        ZT_ConversationLine xLine;
        rxIn.Read(xLine.uLineNumber);
        rxIn.Read(xLine.uLineHash);
        rxIn.ReadBool(xLine.bStarted);
        rxIn.Read(xLine.iRole);
        // Lines are appended in stored order and not sorted by InsertLine. They come out sorted
        // because WriteConversation wrote them from a sorted list.
        rxConversation.axLines.push_back(xLine);
    }
    return rxIn.IsOk();
}

bool ZT_Dialogue_Manager::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ReadFromRecord(xIn);
}

// Reads in two stages: first the whole record into local lists, then the change to the manager's
// own state. A failure in the first stage returns false with the cooldown, the lists and the
// active conversation untouched.
bool ZT_Dialogue_Manager::ReadFromRecord(Tolva_RecordReader& rxIn)
{
    using namespace ZT_DialogueRecord_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
    {
        Refuse("cut short");
        return false;
    }
    // Another version does not count as a failure: nothing is changed and the rest of the record
    // stays unread.
    if (uVersion != kuSaveVersion)
        return true;
    float fCooldown = 0.0f;
    unsigned int uActive = 0;
    rxIn.Read(fCooldown);
    rxIn.Read(uActive);
    std::vector<ZT_Conversation> axRead[2];
    for (std::vector<ZT_Conversation>& raxList : axRead)
    {
        unsigned int uCount = 0;
        // The count is checked before resize, which would otherwise allocate whatever a damaged
        // record asks for. Ten conversations need at least 550 bytes.
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuConversationBytes))
        {
            Refuse(rxIn.IsOk() ? "conversation count does not fit the bytes left" : "cut short");
            rxIn.Fail();
            return false;
        }
        raxList.resize(uCount);
        for (ZT_Conversation& rxConversation : raxList)
            if (!ReadConversation(rxIn, rxConversation))
            {
                Refuse("cut short in a conversation");
                return false;
            }
    }
    // The whole record read: it takes over.
    s_fConversationCooldownTimer = fCooldown;
    s_pxActiveConversation = nullptr;
    std::vector<ZT_Conversation>* const apxLists[2] = {&s_xGermanLevelConversations, &s_xItalianLevelConversations};
    for (unsigned int u = 0; u < 2; ++u)
    {
        apxLists[u]->reserve(kuMaxConversations);
        for (ZT_Conversation& rxConversation : axRead[u])
            if (apxLists[u]->size() < kuMaxConversations)
                apxLists[u]->push_back(std::move(rxConversation));
    }
    // Looked up only after the lists are filled, since the result points at one of their elements.
    // An identity found in neither list leaves no conversation active.
    s_pxActiveConversation = uActive ? FindConversationByIdentity(uActive) : nullptr;
    return true;
}

// Searches the German list before the Italian one and returns the first match. The pointer is good
// only as long as the list does not move its elements.
ZT_Conversation* ZT_Dialogue_Manager::FindConversationByIdentity(unsigned int uIdentity)
{
    for (std::vector<ZT_Conversation>* pxList : {&s_xGermanLevelConversations, &s_xItalianLevelConversations})
        for (ZT_Conversation& rxConversation : *pxList)
            if (rxConversation.uBlueprintHash == uIdentity)
                return &rxConversation;
    return nullptr;
}
