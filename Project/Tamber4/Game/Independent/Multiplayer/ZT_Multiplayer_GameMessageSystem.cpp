// The kill feed and the chat box. Localised texts are data: a player or
// team name goes in at the text's string conversions ("%s", "%S", "%ls",
// in order), a number at its first floating conversion; every other
// conversion is printed as written, so a text never makes the formatting
// read more than it was given.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Font_FormatTag.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace ZT_Multiplayer_GameMessageSystem_Local
{
namespace
{
using System = ZT_Multiplayer_GameMessageSystem;
constexpr unsigned int kuTextTeamTag = 0x20AB2677u;
constexpr unsigned int kuTextVoiceOn = 0x454A1D1Cu, kuTextVoiceOff = 0x23447492u;
constexpr unsigned int kuTextConnected = 0x7262B557u;
constexpr unsigned int kuTextDisconnected = 0x54EBD4E5u, kuTextDisconnectedReason3 = 0xACDB9D9Du;
constexpr unsigned int kauTextSwitchTeam[2] = {0x47980181u, 0xCAAF6DACu};
constexpr unsigned int kuTextKill = 0x901D4233u, kuTextSuicide = 0x901D4234u, kuTextDistance = 0x66F1E07Cu;
constexpr unsigned int kuTextBalanceNotice = 0xCD1C5A67u, kuTextMovedToTeam = 0xFD6F6654u;
// These are colour variables for Line::Colour. Values 1 and 2 are taken by the teams, since the
// code passes uTeam + 1 there, and 0 means a return to the initial colour, so a new constant must
// stay clear of those three.
constexpr unsigned int kuColourLobby = 3, kuColourServer = 4;
constexpr wchar_t kwcNoBreakSpace = static_cast<wchar_t>(0x00A0);

ZT_Multiplayer_Neighbours& World() { return ZT_Multiplayer_Neighbours::Get(); }

// A bounded appender: never writes past the room, always terminated.
struct Line
{
    // The buffer belongs to the caller and must outlive the Line. uRoom counts the terminator and
    // must be at least 1, because the constructor writes to pwc[0] at once.
    wchar_t* pwc;
    unsigned int uRoom;
    unsigned int uUsed = 0;
    Line(wchar_t* pwcBuffer, unsigned int uBufferRoom) : pwc(pwcBuffer), uRoom(uBufferRoom) { pwc[0] = L'\0'; }
    void Put(wchar_t wc)
    {
        // One unit is held back for the terminator: with a room of 5, four characters go in and
        // later ones are dropped silently.
        if (uUsed + 1 < uRoom)
        {
            pwc[uUsed++] = wc;
            pwc[uUsed] = L'\0';
        }
    }
    void Put(wchar_t const* wsz)
    {
        // A null string adds nothing, so callers may pass on an absent name or text without
        // testing it first.
        for (; wsz && *wsz; ++wsz)
            Put(*wsz);
    }
    void Colour(unsigned int uVariable)
    {
        wchar_t awcTag[5];
        if (uVariable)
            Tolva_Font_FormatTag_ColourVariable::AddTag(awcTag, 5, uVariable);
        else
            Tolva_Font_FormatTag_ColourInitial::AddTag(awcTag, 5);
        Put(awcTag);
    }
};

// The text with the names at its string conversions and the number at its
// first floating one.
void FormatText(Line& rxLine, wchar_t const* wszText, wchar_t const* wszFirst, wchar_t const* wszSecond, float const* pfNumber)
{
    // Names are used up in order, at most two. A third string conversion falls through to the last
    // branch, which prints the percent sign, and the loop then copies the rest of it as plain
    // text. A null name still uses up its conversion but prints nothing.
    wchar_t const* awszNames[2] = {wszFirst, wszSecond};
    unsigned int uName = 0;
    bool bNumber = false;
    for (wchar_t const* pwc = wszText; pwc && *pwc; ++pwc)
    {
        if (*pwc != L'%')
        {
            rxLine.Put(*pwc);
            continue;
        }
        wchar_t const* pwcSpec = pwc + 1;
        // The test for the terminator has to come first: wcschr also finds the terminating null of
        // its set, so without it the scan would run past the end of the text. A star is not in the
        // set, so a width taken from an argument is never passed on to swprintf.
        while (*pwcSpec && std::wcschr(L"-+ #0123456789.", *pwcSpec))
            ++pwcSpec;
        unsigned int const uSkip = (*pwcSpec == L'l' && pwcSpec[1] == L's') ? 1u : 0u;
        wchar_t const wcType = pwcSpec[uSkip];
        if ((wcType == L's' || wcType == L'S') && uName < 2)
        {
            // Width and precision are ignored for names, so "%-10s" prints the bare name. Setting
            // pwc to the type character lets the loop's own increment step past the conversion.
            rxLine.Put(awszNames[uName++]);
            pwc = pwcSpec + uSkip;
        }
        else if ((wcType == L'f' || wcType == L'g' || wcType == L'e') && pfNumber && !bNumber && pwcSpec - pwc < 8)
        {
            // The conversion is copied out on its own, so swprintf sees exactly one, matching its
            // one argument. For "%.1f" the type lies 3 units after the percent sign, so 4 units
            // are copied. The limit of 8 in the condition caps the copy at 8 units, which leaves
            // the zeroed array terminated.
            wchar_t awcSpec[12] = {};
            std::wmemcpy(awcSpec, pwc, static_cast<size_t>(pwcSpec - pwc + 1));
            wchar_t awcNumber[48] = {};
            // A width or precision that does not fit prints nothing.
            if (std::swprintf(awcNumber, 48, awcSpec, static_cast<double>(*pfNumber)) > 0)
                rxLine.Put(awcNumber);
            // The number counts as used even if it could not be printed, so a second floating
            // conversion is shown as written.
            bNumber = true;
            pwc = pwcSpec;
        }
        else if (pwc[1] == L'%')
        {
            rxLine.Put(L'%');
            ++pwc;
        }
        else
            rxLine.Put(L'%');
    }
}

// Seven units are compared, the terminator included, so "Server" matches while "SERVERS" does not.
// A shorter name differs at its own terminator at the latest, which ends the loop before anything
// beyond it is read.
bool IsServerName(wchar_t const* wszName)
{
    static constexpr wchar_t kawcServer[] = L"SERVER";
    for (unsigned int u = 0; u < 7; ++u)
        if (std::towupper(static_cast<wint_t>(wszName[u])) != static_cast<wint_t>(kawcServer[u]))
            return false;
    return true;
}

// Stamps the text with the server time and turns the "SERVER:" mark into a flag and a colour.
// "SERVER: hello" is stored as the server colour, "hello" and the return to the initial colour,
// with bServerNotice set. That flag decides which queues AddSpamMessage fills and whether Update
// may hide the entry later.
System::SpamMessageEntry MakeSpamEntry(wchar_t const* wszText, bool bHidden)
{
    System::SpamMessageEntry xEntry;
    xEntry.fTime = World().GetServerTime();
    xEntry.bShown = true;
    xEntry.bHiddenWithGamepad = bHidden;
    Line xText(xEntry.awcText, System::kuSpamChars);
    if (std::wcsncmp(wszText, L"SERVER:", 7) == 0)
    {
        xEntry.bServerNotice = true;
        xText.Colour(kuColourServer);
        // The mark and the separator after it take 8 units. Without the length test, a bare
        // "SERVER:" of 7 units would make wszText + 8 point beyond its terminator.
        if (std::wcslen(wszText) > 8)
            xText.Put(wszText + 8);
        xText.Colour(0);
    }
    else
        xText.Put(wszText);
    return xEntry;
}

// A template because the lobby and in-game queues are separate types. At most one entry leaves per
// push: the oldest if the queue is full, or else the oldest if Update has already hidden it. A
// null queue is skipped, which lets AddSpamMessage check just the queue of the current side.
template <class QUEUE>
void MakeRoomAndPush(QUEUE* pxQueue, System::SpamMessageEntry const& rxEntry)
{
    if (!pxQueue)
        return;
    if (pxQueue->IsFull())
        pxQueue->DropOldest();
    else if (System::SpamMessageEntry* pxOldest = pxQueue->GetOldest(); pxOldest && !pxOldest->bShown)
        pxQueue->DropOldest();
    pxQueue->PushFrontForce(rxEntry);
}

// Declared here so that AddConsoleCmdsAndVars can take their addresses. The bodies stand at the
// end, in the same unnamed namespace reopened; a signature changed in one place must be changed in
// the other.
bool Cmd_GetSpamMessageByIndex(unsigned int uIndex, bool bNoArg, bool bHelp);
bool Cmd_KilledMessage(unsigned int uIndex, bool bNoArg, bool bHelp);
bool Cmd_SubmitChatText(bool bHelp);
bool Cmd_ClearChatText(bool bHelp);
bool Cmd_EntryTemplate(unsigned int uIndex, bool bNoArg, bool bHelp);
} // namespace
} // namespace ZT_Multiplayer_GameMessageSystem_Local

// ---- Life cycle ---------------------------------------------------------------------

void ZT_Multiplayer_GameMessageSystem::Initialise()
{
    // Any earlier queues are freed first, so a second Initialise does not leak them. The chat
    // callback is set only after the queues exist, so a player message that arrives through it
    // finds somewhere to go.
    CleanupMessageQueues();
    s_pxSpamMessagesLobby = new SpamQueueLobby();
    s_pxSpamMessagesInGame = new SpamQueueInGame();
    s_pxKilledMessages = new KilledQueue();
    Tolva_Chat_System::ClearHistory();
    Tolva_Chat_System::SetProjectTextMessageCallback(&AddSpamMessage_PlayerTextMessage);
    s_bInitialised = true;
}

void ZT_Multiplayer_GameMessageSystem::Shutdown()
{
    CleanupMessageQueues();
    Tolva_Chat_System::ClearHistory();
    Tolva_Chat_System::SetProjectTextMessageCallback(nullptr);
    s_bInitialised = false;
    s_bDisplaySpamMessages = false;
    s_wcHeadshotCode = s_wcRivalCode = s_wcVictimCode = s_wcMeleeCode = kwcNoIcon;
}

void ZT_Multiplayer_GameMessageSystem::CleanupMessageQueues()
{
    // Deleting null is allowed, so this works before the first Initialise and after a Shutdown.
    // The pointers must be nulled afterwards because the writers and readers take a non-null
    // pointer to mean a live queue.
    delete s_pxSpamMessagesLobby;
    delete s_pxSpamMessagesInGame;
    delete s_pxKilledMessages;
    s_pxSpamMessagesLobby = nullptr;
    s_pxSpamMessagesInGame = nullptr;
    s_pxKilledMessages = nullptr;
}

void ZT_Multiplayer_GameMessageSystem::AddConsoleCmdsAndVars()
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    // This one command stands for the whole set: if it exists, nothing is registered again. A
    // command added below also needs its counterpart in RemoveConsoleCmdsAndVars.
    if (Tolva_CommandConsole::CmdExists(L"Multiplayer.GetSpamMessageByIndex"))
        return;
    Tolva_CommandConsole::AddCmd(L"Multiplayer.GetSpamMessageByIndex", &Cmd_GetSpamMessageByIndex);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.Chat.EntryTemplate", &Cmd_EntryTemplate);
    // The console is given the address of the flag that Update and AddSpamMessage also write, so a
    // value set from the console can be overwritten by either of them.
    Tolva_CommandConsole::AddVar(L"ZT.Chat.DisplaySpamMessageBox", &s_bDisplaySpamMessages);
    Tolva_CommandConsole::AddCmd(L"ZT.Chat.KilledMessage", &Cmd_KilledMessage);
    Tolva_CommandConsole::AddCmd(L"ZT.Chat.SubmitChatText", &Cmd_SubmitChatText);
    Tolva_CommandConsole::AddCmd(L"ZT.Chat.ClearChatText", &Cmd_ClearChatText);
}

void ZT_Multiplayer_GameMessageSystem::RemoveConsoleCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"Multiplayer.GetSpamMessageByIndex");
    Tolva_CommandConsole::RemoveCmd(L"Frontend.Lobby.Chat.EntryTemplate");
    Tolva_CommandConsole::RemoveVar(L"ZT.Chat.DisplaySpamMessageBox");
    Tolva_CommandConsole::RemoveCmd(L"ZT.Chat.KilledMessage");
    Tolva_CommandConsole::RemoveCmd(L"ZT.Chat.SubmitChatText");
    Tolva_CommandConsole::RemoveCmd(L"ZT.Chat.ClearChatText");
}

void ZT_Multiplayer_GameMessageSystem::Update()
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    if (!s_bInitialised)
        return;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    // Refreshed before the front end return, because MessageShouldBeShown uses this flag for lobby
    // entries as well.
    s_bUsingGamePad = rxWorld.IsUsingGamePad();
    if (rxWorld.IsInFrontEnd())
        return;
    float const fNow = rxWorld.GetServerTime();
    // Until play starts, an open box has its timer restarted on each update, so the display time
    // is counted from the start of play and not from the arrival of the message.
    if (s_bDisplaySpamMessages && rxWorld.IsBeforeStartingPlaying())
        s_fSpamMessageDisplayTime = fNow;
    if (fNow - s_fSpamMessageDisplayTime > s_fSPAMBOX_MSG_TIME_INGAME && !rxWorld.IsChatPageOpen())
        s_bDisplaySpamMessages = false;
    // New kills go in at the front with the current server time, so the oldest entry is the first
    // to expire and the loop can stop at the first one still young enough.
    if (s_pxKilledMessages)
        while (s_pxKilledMessages->GetCount() && fNow - s_pxKilledMessages->GetOldest()->fTime > s_fKILLBOX_MSG_TIME_INGAME)
            s_pxKilledMessages->DropOldest();
    // Notices are aged only while the box is closed; an open box leaves its entries as they are.
    if (!s_pxSpamMessagesInGame || s_bDisplaySpamMessages)
        return;
    for (unsigned int u = 0; u < s_pxSpamMessagesInGame->GetCount(); ++u)
    {
        SpamMessageEntry* const pxEntry = s_pxSpamMessagesInGame->Get(u);
        // Expired notices are hidden, not removed, so the indices of the other entries do not
        // shift. MakeRoomAndPush drops a hidden one once it has become the oldest. Player messages
        // and notices marked bKept are passed over.
        if (pxEntry->bServerNotice && !pxEntry->bKept && fNow - pxEntry->fTime > s_fKILLBOX_MSG_TIME_INGAME)
            pxEntry->bShown = false;
    }
}

void ZT_Multiplayer_GameMessageSystem::OnEnterGame() { ZT_FrontEnd_Multiplayer::RequestSpamBox(); }

// Empties the in-game queue and the kill feed but keeps the queues themselves for the next game.
// Lobby entries stay until OnExitMPLobby or ClearSpamMessages.
void ZT_Multiplayer_GameMessageSystem::OnExitGame()
{
    Tolva_Chat_System::ClearHistory();
    ZT_FrontEnd_Multiplayer::ReleaseSpamBox(false);
    ZT_FrontEnd_Multiplayer::ReleaseChatEntry();
    if (s_pxSpamMessagesInGame)
        s_pxSpamMessagesInGame->Clear();
    if (s_pxKilledMessages)
        s_pxKilledMessages->Clear();
}

void ZT_Multiplayer_GameMessageSystem::OnExitMPLobby()
{
    if (s_pxSpamMessagesLobby)
        s_pxSpamMessagesLobby->Clear();
}

void ZT_Multiplayer_GameMessageSystem::ClearSpamMessages()
{
    OnExitMPLobby();
    if (s_pxSpamMessagesInGame)
        s_pxSpamMessagesInGame->Clear();
}

// ---- Chat box ---------------------------------------------------------------------------

void ZT_Multiplayer_GameMessageSystem::AddSpamMessage(wchar_t const* wszText, bool bHiddenWithGamepad)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    bool const bFrontEnd = World().IsInFrontEnd();
    // Only the queue of the current side has to exist. The other one is filled just for server
    // notices, and MakeRoomAndPush accepts null for it.
    if (!wszText || (bFrontEnd ? !s_pxSpamMessagesLobby : !s_pxSpamMessagesInGame))
        return;
    SpamMessageEntry const xEntry = MakeSpamEntry(wszText, bHiddenWithGamepad);
    // A text marked "SERVER:" goes into both queues, so it can be read in the lobby and in the
    // game; any other text goes only to the side the player is on now.
    if (bFrontEnd || xEntry.bServerNotice)
        MakeRoomAndPush(s_pxSpamMessagesLobby, xEntry);
    if (!bFrontEnd || xEntry.bServerNotice)
        MakeRoomAndPush(s_pxSpamMessagesInGame, xEntry);
    // Restarts the timeout that Update measures and opens the box, whichever queue was filled.
    s_fSpamMessageDisplayTime = World().GetServerTime();
    s_bDisplaySpamMessages = true;
}

bool ZT_Multiplayer_GameMessageSystem::FilterPlayerMessageOnTeam(Tolva_Chat_Text_Data const& rxText, unsigned int& ruTeam,
                                                                 bool& rbTeamMessage)
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_GameMessageSystem_Local::World();
    // The channel is the team plus one: channel 2 gives team 1. Channel 0 wraps round to the
    // largest unsigned value, so it fails the test for 0 to 3 and is not taken as a team channel
    // by that test.
    unsigned int const uChannel = static_cast<unsigned int>(rxText.ucChannel) - 1u;
    bool const bTeamMode = ZT_GameMode::IsTeamBased(rxWorld.GetGameMode());
    if (uChannel <= 3 || (bTeamMode && !rxWorld.HasLobby()))
    {
        ruTeam = uChannel;
        rbTeamMessage = true;
        // A team message is let through only if the local player is on that team; false makes
        // AddSpamMessage_PlayerTextMessage drop it.
        return rxWorld.GetLocalPlayerTeam() == uChannel;
    }
    rbTeamMessage = false;
    if (!bTeamMode)
    {
        // Team 2 stands for no team: the caller colours only teams 0 and 1, so the name keeps the
        // initial colour in the game.
        ruTeam = 2;
        return true;
    }
    // Set before the lookup so that the team has a defined value even if the sender is not found.
    // The lookup's result is not needed, as the message is shown either way.
    ruTeam = 0;
    rxWorld.GetSenderLobbyTeam(rxText.aucSender, ruTeam);
    return true;
}

void ZT_Multiplayer_GameMessageSystem::StripInlineTags(wchar_t const* wszIn, wchar_t* pwcOut, unsigned int uRoom)
{
    // With no room there is no place even for the terminator, so the output is left untouched.
    // With any room the output is terminated, and null input gives an empty string.
    if (!uRoom)
        return;
    unsigned int uOut = 0;
    for (; wszIn && *wszIn && uOut + 1 < uRoom; ++wszIn)
    {
        if (*wszIn == Tolva_Font_FormatTag::kwOpen)
        {
            // A whole tag goes, its inner units with it.
            while (wszIn[1] && wszIn[1] != Tolva_Font_FormatTag::kwClose)
                ++wszIn;
            if (wszIn[1])
                ++wszIn;
            continue;
        }
        // The private use range is taken out of names, so a name cannot bring in characters from
        // the range where a font may keep its icons.
        if (*wszIn < 0xE000 || *wszIn > 0xF8FF)
            pwcOut[uOut++] = *wszIn;
    }
    pwcOut[uOut] = L'\0';
}

void ZT_Multiplayer_GameMessageSystem::FitPlayerName(wchar_t (&awcName)[kuNameChars])
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_GameMessageSystem_Local::World();
    size_t uLength = std::wcslen(awcName);
    // Each pass drops one unit and turns the last three into dots: 21 letters become 17 letters
    // and three dots. Names under 20 units are never measured, and the loop ends at 19 units even
    // if the text is still too wide. That minimum also keeps the index uLength - 3 in range.
    while (uLength >= 20 && rxWorld.MeasureTextWidth(awcName) > kfNameWidthLimit)
    {
        --uLength;
        awcName[uLength] = L'\0';
        awcName[uLength - 1] = awcName[uLength - 2] = awcName[uLength - 3] = L'.';
    }
}

void ZT_Multiplayer_GameMessageSystem::AddSpamMessage_PlayerTextMessage(Tolva_Chat_Text_Data const& rxText)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    unsigned int uTeam = 2;
    bool bTeamMessage = false;
    if (!FilterPlayerMessageOnTeam(rxText, uTeam, bTeamMessage))
        return;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    // In the front end all names share the lobby colour. In the game team 0 gets colour 1, team 1
    // gets colour 2, and anything else gets 0, the initial colour.
    unsigned int const uColour = rxWorld.IsInFrontEnd() ? kuColourLobby : (uTeam < 2 ? uTeam + 1 : 0u);
    wchar_t awcName[kuNameChars];
    StripInlineTags(rxText.GetSenderName(), awcName, kuNameChars);
    FitPlayerName(awcName);
    // The record's text, held to its capacity whatever its last character.
    wchar_t awcText[Tolva_Chat_Text_Data::kuCapacity + 1];
    std::size_t uTextLength = 0;
    // The capacity is tested before the character is read, since a completely filled record need
    // not hold a terminator. The extra unit in awcText is for the one added below.
    while (uTextLength < Tolva_Chat_Text_Data::kuCapacity && rxText.awcText[uTextLength])
        ++uTextLength;
    std::wmemcpy(awcText, rxText.awcText, uTextLength);
    awcText[uTextLength] = L'\0';
    wchar_t awcBuffer[kuSpamChars];
    Line xLine(awcBuffer, kuSpamChars);
    if (IsServerName(awcName))
    {
        // The line is put together as name, colon, space and text, so with the name in capitals it
        // reads "SERVER: hello", the form MakeSpamEntry recognises. No colour tag may come before
        // the name here, or that prefix test would miss it.
        xLine.Put(awcName);
        xLine.Put(L": ");
        xLine.Put(awcText);
        AddSpamMessage(awcBuffer, false);
        return;
    }
    xLine.Colour(uColour);
    xLine.Put(awcName);
    if (ZT_GameMode::IsTeamBased(rxWorld.GetGameMode()) && bTeamMessage)
    {
        xLine.Put(kwcNoBreakSpace);
        xLine.Put(rxWorld.GetText(kuTextTeamTag));
    }
    xLine.Put(L':');
    // The colour is closed after the colon, so name, team tag and colon share the sender's colour
    // and the message itself is in the initial one.
    xLine.Colour(0);
    xLine.Put(kwcNoBreakSpace);
    xLine.Put(awcText);
    AddSpamMessage(awcBuffer, false);
}

void ZT_Multiplayer_GameMessageSystem::AddServerNotice(unsigned int uText, wchar_t const* wszName, bool bKept)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    wchar_t const* const wszText = World().GetText(uText);
    if (!wszText)
        return;
    wchar_t awcName[kuNameChars];
    // Tags are removed from the name so that it cannot end the server colour opened for the line
    // or bring in another.
    StripInlineTags(wszName, awcName, kuNameChars);
    wchar_t awcLine[kuKillChars];
    Line xLine(awcLine, kuKillChars);
    xLine.Colour(kuColourServer);
    FormatText(xLine, wszText, awcName, nullptr, nullptr);
    xLine.Colour(0);
    AddSpamMessage(awcLine, false);
    bool const bFrontEnd = World().IsInFrontEnd();
    // The line begins with a colour tag and not with "SERVER:", so MakeSpamEntry does not flag it
    // and the mark is set afterwards. Get(0) is the entry just pushed, because pushes go in at the
    // front; nothing may be added between the push and this lookup.
    SpamMessageEntry* const pxNewest = bFrontEnd ? (s_pxSpamMessagesLobby ? s_pxSpamMessagesLobby->Get(0) : nullptr)
                                                 : (s_pxSpamMessagesInGame ? s_pxSpamMessagesInGame->Get(0) : nullptr);
    if (pxNewest)
    {
        pxNewest->bServerNotice = true;
        pxNewest->bKept = pxNewest->bKept || bKept;
    }
}

void ZT_Multiplayer_GameMessageSystem::AddSpamMessage_ServerTextMessage_PlayerConnected(wchar_t const* wszName)
{
    if (!ZT_Multiplayer_GameMessageSystem_Local::World().IsHostingDedicatedServer())
        AddServerNotice(ZT_Multiplayer_GameMessageSystem_Local::kuTextConnected, wszName, false);
}

void ZT_Multiplayer_GameMessageSystem::AddSpamMessage_ServerTextMessage_PlayerDisConnected(wchar_t const* wszName, unsigned int uReason)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    // The general text must exist even when reason 3 selects the other one. In co-op the notice is
    // marked as kept, so Update does not hide it after the timeout.
    if (rxWorld.IsHostingDedicatedServer() || !rxWorld.GetText(kuTextDisconnected))
        return;
    AddServerNotice(uReason == 3 ? kuTextDisconnectedReason3 : kuTextDisconnected, wszName, rxWorld.IsCoop());
}

void ZT_Multiplayer_GameMessageSystem::AddSpamMessage_ServerTextMessage_PlayerSwitchTeam(wchar_t const* wszName, unsigned int uTeam)
{
    // The team is an index into a table of two texts, so the range test has to come before the
    // lookup.
    if (uTeam < 2)
        AddServerNotice(ZT_Multiplayer_GameMessageSystem_Local::kauTextSwitchTeam[uTeam], wszName, false);
}

void ZT_Multiplayer_GameMessageSystem::OnVoiceChatToggled(bool bOn)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    // The notice is flagged as hidden with a gamepad: it is stored as usual, but
    // MessageShouldBeShown rejects it for as long as a gamepad is in use.
    if (wchar_t const* const wszText = World().GetText(bOn ? kuTextVoiceOn : kuTextVoiceOff))
        AddSpamMessage(wszText, true);
}

// ---- Kill feed --------------------------------------------------------------------------

void ZT_Multiplayer_GameMessageSystem::AppendColouredName(wchar_t (&awcLine)[kuKillChars], wchar_t const* wszName, unsigned int uTeam,
                                                          unsigned int uGuid)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    wchar_t awcName[kuNameChars];
    StripInlineTags(wszName, awcName, kuNameChars);
    wchar_t awcPiece[128];
    Line xPiece(awcPiece, 128);
    // The local player's colour takes precedence over the team colour. Outside team modes, or with
    // a team above 1, no colour is opened for other players.
    if (uGuid == rxWorld.GetLocalPlayerGuid())
        xPiece.Colour(kuColourLobby);
    else if (ZT_GameMode::IsTeamBased(rxWorld.GetGameMode()) && uTeam < 2)
        xPiece.Colour(uTeam + 1);
    xPiece.Put(awcName);
    xPiece.Colour(0);
    xPiece.Put(L' ');
    // Appending starts on the old terminator, so awcLine must already be terminated. The room left
    // includes that unit: a line holding 10 characters leaves kuKillChars - 10.
    Line xLine(awcLine + std::wcslen(awcLine), kuKillChars - static_cast<unsigned int>(std::wcslen(awcLine)));
    xLine.Put(awcPiece);
}

void ZT_Multiplayer_GameMessageSystem::AddKilledMessage(wchar_t const* wszKiller, unsigned int uKillerTeam, unsigned int uKillerGuid,
                                                        wchar_t wcWeaponIcon, unsigned int uWeaponKind, wchar_t const* wszVictim,
                                                        unsigned int uVictimTeam, unsigned int uVictimGuid, float fDistance,
                                                        bool bHeadshot, bool bMelee)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    if (!s_pxKilledMessages)
        return;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    KilledMessageEntry xEntry;
    xEntry.fTime = rxWorld.GetServerTime();
    // The appenders below find their place with wcslen, so the text must be an empty string before
    // the first of them runs.
    xEntry.awcText[0] = L'\0';
    auto Append = [&xEntry](wchar_t const* wsz) {
        Line xLine(xEntry.awcText + std::wcslen(xEntry.awcText), kuKillChars - static_cast<unsigned int>(std::wcslen(xEntry.awcText)));
        xLine.Put(wsz);
    };
    auto Icon = [&Append](wchar_t wc) {
        // A missing icon leaves out its space too, so no double gaps appear in the line.
        if (wc && wc != kwcNoIcon)
        {
            wchar_t const awc[3] = {wc, L' ', L'\0'};
            Append(awc);
        }
    };
    auto Word = [&Append, &rxWorld](unsigned int uText) {
        if (wchar_t const* const wsz = rxWorld.GetText(uText))
        {
            Append(wsz);
            Append(L" ");
        }
    };
    // The calls from here on fix the reading order: killer, weapon, headshot, kill word, victim,
    // distance. Each one appends to the same text, so moving a call moves its part of the line,
    // and an overlong line loses its end first.
    Icon(rxWorld.GetRivalryIcon(uKillerGuid));
    AppendColouredName(xEntry.awcText, wszKiller, uKillerTeam, uKillerGuid);
    Icon(bMelee ? rxWorld.GetSpecialIcon(ZT_Multiplayer_Neighbours::ICON_MELEE) : wcWeaponIcon);
    if (bHeadshot)
        Icon(rxWorld.GetSpecialIcon(ZT_Multiplayer_Neighbours::ICON_HEADSHOT));
    Word(kuTextKill);
    Icon(rxWorld.GetRivalryIcon(uVictimGuid));
    AppendColouredName(xEntry.awcText, wszVictim, uVictimTeam, uVictimGuid);
    wchar_t const* const wszDistance = rxWorld.GetText(kuTextDistance);
    // A distance of 0 also means unknown, as OnActorKilled passes 0 when it has no positions, so
    // it is left out. With a text such as "%.1fm", a distance of 12.34 is added as "12.3m".
    if (uWeaponKind != 2 && !bMelee && fDistance > 0.0f && wszDistance)
    {
        wchar_t awcDistance[32];
        Line xDistance(awcDistance, 32);
        FormatText(xDistance, wszDistance, nullptr, nullptr, &fDistance);
        Append(awcDistance);
    }
    s_pxKilledMessages->PushFrontForce(xEntry);
}

void ZT_Multiplayer_GameMessageSystem::AddSuicideMessage(wchar_t wcIcon, wchar_t const* wszName, unsigned int uTeam, unsigned int uGuid)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    if (!s_pxKilledMessages)
        return;
    KilledMessageEntry xEntry;
    xEntry.fTime = World().GetServerTime();
    AppendColouredName(xEntry.awcText, wszName, uTeam, uGuid);
    // Must be set up after the name has been appended, because the start and the room left are
    // taken from the text's length at this point. The name already ends in a space.
    Line xLine(xEntry.awcText + std::wcslen(xEntry.awcText), kuKillChars - static_cast<unsigned int>(std::wcslen(xEntry.awcText)));
    if (wcIcon && wcIcon != kwcNoIcon)
        xLine.Put(wcIcon);
    if (wchar_t const* const wszWord = World().GetText(kuTextSuicide))
    {
        xLine.Put(wszWord);
        xLine.Put(L' ');
    }
    s_pxKilledMessages->PushFrontForce(xEntry);
}

void ZT_Multiplayer_GameMessageSystem::OnActorKilled(unsigned int uVictimGuid, unsigned int uKillerGuid, unsigned int uItemHash,
                                                     float fDistance, bool bMelee, bool bHeadshot)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    ZT_Multiplayer_Neighbours const& rxWorld = World();
    ZT_Multiplayer_Neighbours::KillFeedPlayer xVictim, xKiller;
    if (!rxWorld.GetKillFeedPlayer(uVictimGuid, xVictim))
        return;
    // Killer 999, or one that cannot be looked up, is reported as a suicide without an icon. An
    // unknown victim has already ended the call, as there is no name to show.
    if (uKillerGuid == 999 || !rxWorld.GetKillFeedPlayer(uKillerGuid, xKiller))
    {
        AddSuicideMessage(kwcNoIcon, xVictim.wszName, xVictim.uTeam, uVictimGuid);
        return;
    }
    wchar_t wcIcon = kwcNoIcon;
    unsigned int uKind = 0;
    if (!rxWorld.GetKillFeedWeapon(uItemHash, wcIcon, uKind))
    {
        // Both values are reset, so nothing the failed lookup may have written reaches the feed;
        // the kill is still reported, just without an icon.
        wcIcon = kwcNoIcon;
        uKind = 0;
    }
    if (uKillerGuid == uVictimGuid)
    {
        AddSuicideMessage(wcIcon, xVictim.wszName, xVictim.uTeam, uVictimGuid);
        return;
    }
    // A negative distance asks for it to be worked out here, while 0 or more is used as given.
    // Offsets of 3, 0 and 4 give 5. If either player has no actor it stays 0 and AddKilledMessage
    // omits it.
    if (fDistance < 0.0f)
    {
        fDistance = 0.0f;
        if (xKiller.bHasActor && xVictim.bHasActor)
        {
            float const fX = xKiller.afPosition[0] - xVictim.afPosition[0], fY = xKiller.afPosition[1] - xVictim.afPosition[1];
            float const fZ = xKiller.afPosition[2] - xVictim.afPosition[2];
            fDistance = std::sqrt(fX * fX + fY * fY + fZ * fZ);
        }
    }
    AddKilledMessage(xKiller.wszName, xKiller.uTeam, uKillerGuid, wcIcon, uKind, xVictim.wszName, xVictim.uTeam, uVictimGuid, fDistance,
                     bHeadshot, bMelee);
}

// ---- Broadcasts ---------------------------------------------------------------------------

void ZT_Multiplayer_GameMessageSystem::SendBroadcastMessage(ZT_ServerBroadcast_Msg const& rxMessage)
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_GameMessageSystem_Local::World();
    if (!rxWorld.HasHostSocket())
        return;
    rxWorld.SendGameMessage(kuMsgBroadcast, TOLVA_MSGTARGET_ALL_CLIENTS, 999, &rxMessage, sizeof(rxMessage));
    // The host runs the message through the same handler as a receiver, so its own chat box shows
    // the line too. The handler compares the size with kuBytes, so the struct's size must stay
    // equal to that constant.
    HandleBroadcastMessage(&rxMessage, sizeof(rxMessage));
}

void ZT_Multiplayer_GameMessageSystem::HandleBroadcastMessage(void const* pData, unsigned int uSize)
{
    using namespace ZT_Multiplayer_GameMessageSystem_Local;
    if (!pData || uSize != ZT_ServerBroadcast_Msg::kuBytes)
        return;
    ZT_ServerBroadcast_Msg xMessage;
    // The bytes are copied into a local object because pData comes without a promise of alignment.
    // The exact size test above makes sure the copy has enough to read.
    std::memcpy(&xMessage, pData, sizeof(xMessage));
    // Types and teams a peer may name: 0 to 2, and teams 0 and 1.
    if (xMessage.ucType > 2 || (xMessage.ucType != 0 && xMessage.ucTeam > 1))
        return;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    wchar_t awcLine[128];
    Line xLine(awcLine, 128);
    // Type 0 names no player, so it is dealt with before the lobby lookup, and its team is never
    // read. Its text is put in unformatted, so any conversions in it appear as written.
    if (xMessage.ucType == 0)
    {
        wchar_t const* const wszText = rxWorld.GetText(kuTextBalanceNotice);
        if (!wszText)
            return;
        xLine.Colour(kuColourServer);
        xLine.Put(wszText);
        xLine.Colour(0);
        AddSpamMessage(awcLine, false);
        return;
    }
    ZT_Multiplayer_LobbyPlayer xPlayer;
    // Types 1 and 2 need a name from the lobby; without a lobby or a matching player the message
    // is dropped.
    if (!rxWorld.HasLobby() || !rxWorld.FindLobbyPlayer(xMessage.uGuid, xPlayer))
        return;
    if (xMessage.ucType == 2)
    {
        // The name is passed on as it is, since AddServerNotice strips the tags itself.
        AddSpamMessage_ServerTextMessage_PlayerSwitchTeam(xPlayer.wszName, xMessage.ucTeam);
        return;
    }
    wchar_t const* const wszText = rxWorld.GetText(kuTextMovedToTeam);
    if (!wszText)
        return;
    wchar_t awcName[kuNameChars];
    StripInlineTags(xPlayer.wszName, awcName, kuNameChars);
    xLine.Colour(kuColourServer);
    // The text's first string conversion takes the player and the second the team, so a localised
    // text has to name them in that order.
    FormatText(xLine, wszText, awcName, rxWorld.GetTeamName(xMessage.ucTeam), nullptr);
    xLine.Colour(0);
    AddSpamMessage(awcLine, false);
}

// ---- Readers ------------------------------------------------------------------------------

unsigned int ZT_Multiplayer_GameMessageSystem::GetSpamMessageSize()
{
    // The readers choose the queue by the same front end test as AddSpamMessage. An index is
    // therefore only meaningful while the player stays on the side where the size was read.
    if (ZT_Multiplayer_GameMessageSystem_Local::World().IsInFrontEnd())
        return s_pxSpamMessagesLobby ? s_pxSpamMessagesLobby->GetCount() : 0u;
    return s_pxSpamMessagesInGame ? s_pxSpamMessagesInGame->GetCount() : 0u;
}

unsigned int ZT_Multiplayer_GameMessageSystem::GetSpamMessageCapacity()
{
    if (ZT_Multiplayer_GameMessageSystem_Local::World().IsInFrontEnd())
        return s_pxSpamMessagesLobby ? SpamQueueLobby::kuCapacity : 0u;
    return s_pxSpamMessagesInGame ? SpamQueueInGame::kuCapacity : 0u;
}

ZT_Multiplayer_GameMessageSystem::SpamMessageEntry const* ZT_Multiplayer_GameMessageSystem::GetSpamMessageEntry(unsigned int uIndex)
{
    if (ZT_Multiplayer_GameMessageSystem_Local::World().IsInFrontEnd())
        return s_pxSpamMessagesLobby ? s_pxSpamMessagesLobby->Get(uIndex) : nullptr;
    return s_pxSpamMessagesInGame ? s_pxSpamMessagesInGame->Get(uIndex) : nullptr;
}

ZT_Multiplayer_GameMessageSystem::SpamMessageEntry const* ZT_Multiplayer_GameMessageSystem::GetSpamMessageEntryForDisplay(unsigned int uIndex)
{
    // The index is the position in the queue, hidden entries included, so a caller going through
    // the list must expect null in between and carry on.
    SpamMessageEntry const* const pxEntry = GetSpamMessageEntry(uIndex);
    return pxEntry && MessageShouldBeShown(*pxEntry) ? pxEntry : nullptr;
}

ZT_Multiplayer_GameMessageSystem::KilledMessageEntry const* ZT_Multiplayer_GameMessageSystem::GetKilledMessageEntry(unsigned int uIndex)
{
    return s_pxKilledMessages ? s_pxKilledMessages->Get(uIndex) : nullptr;
}

bool ZT_Multiplayer_GameMessageSystem::MessageShouldBeShown(MessageEntry const& rxEntry)
{
    return rxEntry.bShown && !(rxEntry.bHiddenWithGamepad && s_bUsingGamePad);
}

void ZT_Multiplayer_GameMessageSystem::PrintToCommandConsole(wchar_t const* wszText)
{
    wchar_t awcOut[128];
    unsigned int uOut = 0;
    // Stops at 127 characters to leave room for the terminator. Everything from 0xE000 up is left
    // out, a wider cut than in StripInlineTags, which keeps characters above 0xF8FF.
    for (; wszText && *wszText && uOut < 127; ++wszText)
        if (*wszText < 0xE000)
            awcOut[uOut++] = *wszText;
    awcOut[uOut] = L'\0';
    Tolva_CommandConsole::PrintRaw(awcOut);
}

void ZT_Multiplayer_GameMessageSystem::SetStrippedQuotes(wchar_t const* wszText)
{
    size_t const uLength = wszText ? std::wcslen(wszText) : 0u;
    // Only records whether the text is one quoted piece; the text is not changed. A null text
    // counts as length 0, which ends the test before wszText is read. A lone quote mark fails
    // because it would be both the first and the last character.
    s_bLastEntryStrippedQuotes = uLength >= 2 && wszText[0] == L'"' && wszText[uLength - 1] == L'"';
    // The flag doubles as the loop condition, so the first inner quote mark clears it and ends the
    // scan. For an empty pair of quotes the loop never runs and the flag stays true.
    for (size_t u = 1; s_bLastEntryStrippedQuotes && u + 1 < uLength; ++u)
        s_bLastEntryStrippedQuotes = wszText[u] != L'"';
}

// ---- Console ----------------------------------------------------------------------------------

namespace ZT_Multiplayer_GameMessageSystem_Local
{
namespace
{
bool Cmd_GetSpamMessageByIndex(unsigned int uIndex, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    if (!System::IsInitialised() || uIndex >= System::GetSpamMessageSize())
        return false;
    unsigned int uShown = 0;
    for (unsigned int u = 0; u < System::GetSpamMessageSize(); ++u)
    {
        System::SpamMessageEntry const* const pxEntry = System::GetSpamMessageEntry(u);
        if (!pxEntry || !System::MessageShouldBeShown(*pxEntry))
            continue;
        // Here the index counts only entries that may be shown. If entries 0 and 2 are visible and
        // entry 1 is hidden, index 1 prints entry 2. If there are too few visible entries, the
        // loop runs out and the command returns false.
        if (uShown++ < uIndex)
            continue;
        if (pxEntry->fTime <= 0.0f)
            return false;
        Tolva_CommandConsole::PrintRaw(pxEntry->awcText);
        return true;
    }
    return false;
}

bool Cmd_KilledMessage(unsigned int uIndex, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf("Populates a single-line kill feed message.");
        return true;
    }
    System::KilledMessageEntry const* const pxEntry = System::GetKilledMessageEntry(uIndex);
    // With no entry at that index an empty text is printed and the command still succeeds, so a
    // reader of the output gets a blank line.
    Tolva_CommandConsole::PrintRaw(pxEntry ? pxEntry->awcText : L"");
    return true;
}

void ChatOutput(wchar_t const* wszText) { System::AddSpamMessage_CMDOutput(wszText); }

bool Cmd_SubmitChatText(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    wchar_t const* const wszText = rxWorld.GetOutgoingChatText();
    // Text starting with a slash is run as a console command and not sent: "/help" executes
    // "help", with its output passed to ChatOutput. The outgoing text is cleared whether or not
    // the command worked.
    if (wszText && wszText[0] == L'/')
    {
        if (!Tolva_CommandConsole::Execute(wszText + 1, nullptr, &ChatOutput, 1))
            System::AddSpamMessage(L"Failed to execute command", false);
        rxWorld.ClearOutgoingChatText();
        return true;
    }
    rxWorld.SendOutgoingChatText();
    return true;
}

bool Cmd_ClearChatText(bool bHelp)
{
    if (bHelp)
        return true;
    World().ClearOutgoingChatText();
    System::ClearDisplay();
    return true;
}

bool Cmd_EntryTemplate(unsigned int uIndex, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    static constexpr wchar_t const* kawszTemplates[3] = {L"0", L"1", L"2"};
    // The returned template is used directly as an index, so GetChatEntryTemplate must stay within
    // 0 to 2; a further template needs another entry in the table.
    Tolva_CommandConsole::PrintRaw(kawszTemplates[System::GetChatEntryTemplate(uIndex)]);
    return true;
}
} // namespace
} // namespace ZT_Multiplayer_GameMessageSystem_Local
