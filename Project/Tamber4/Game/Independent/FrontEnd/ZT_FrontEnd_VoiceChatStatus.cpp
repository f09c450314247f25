/*
 * Keeps a short list of the lobby players heard speaking and answers the overlay's console queries
 * about it. Each update asks the neighbours object for the lobby's players and who is talking,
 * restarts or adds entries, then counts all of them down and drops the expired ones. An entry
 * holds just an identifier and a time, so name, team and local flag are looked up in the lobby
 * again when a row is queried. List and change flag are static and unlocked, shared by the update
 * and the console commands.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_VoiceChatStatus.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <cstring>

namespace ZT_FrontEnd_VoiceChatStatus_Local
{
namespace
{
// Borrowed, not owned: whoever installs an object must keep it alive until another one, or null,
// is set. Null means that Get falls back to the built-in object.
ZT_FrontEnd_VoiceChatStatus_Neighbours* g_pxVoiceChatNeighbours = nullptr;

// A lobby player's 16-byte identifier as a network player identifier.
Tolva_NetPlayerID VoiceChatID(unsigned char const (&aucID)[16])
{
    Tolva_NetPlayerID xID;
    // The parameter is a reference to an array, so sizeof gives 16. With a plain pointer parameter
    // it would give the size of a pointer and the copy would stop short.
    std::memcpy(xID.aucBytes, aucID, sizeof aucID);
    return xID;
}
} // namespace
} // namespace ZT_FrontEnd_VoiceChatStatus_Local

ZT_FrontEnd_VoiceChatStatus_Neighbours& ZT_FrontEnd_VoiceChatStatus_Neighbours::Get()
{
    static ZT_FrontEnd_VoiceChatStatus_Neighbours s_xDefault;
    return ZT_FrontEnd_VoiceChatStatus_Local::g_pxVoiceChatNeighbours ? *ZT_FrontEnd_VoiceChatStatus_Local::g_pxVoiceChatNeighbours
                                                                       : s_xDefault;
}

void ZT_FrontEnd_VoiceChatStatus_Neighbours::Set(ZT_FrontEnd_VoiceChatStatus_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_VoiceChatStatus_Local::g_pxVoiceChatNeighbours = pxNeighbours;
}

// Appends to raxOut without clearing it, so Update and GetRowPlayer each pass a fresh vector. The
// name is stored as a pointer into the lobby player's data, not as a copy of the text, so entries
// are meant for use at once and not for keeping.
void ZT_FrontEnd_VoiceChatStatus_Neighbours::GetPlayers(std::vector<ZT_FrontEnd_VoiceChatStatus_Player>& raxOut) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return;
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u);
        // An index below the count can still yield no player; such a slot is skipped, so positions
        // in raxOut need not match lobby indices.
        if (!pxPlayer)
            continue;
        ZT_FrontEnd_VoiceChatStatus_Player xPlayer;
        xPlayer.xID = ZT_FrontEnd_VoiceChatStatus_Local::VoiceChatID(pxPlayer->GetData().aucPlayerID);
        xPlayer.wszName = pxPlayer->GetData().awcName;
        xPlayer.uTeam = pxPlayer->GetData().ucTeam;
        // Compares addresses, not identifiers. Without a local player the lobby's pointer is null
        // and the flag is false for each entry, as pxPlayer is not null here.
        xPlayer.bLocal = pxPlayer == pxLobby->GetLocalPlayer();
        raxOut.push_back(xPlayer);
    }
}

bool ZT_FrontEnd_VoiceChatStatus_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }

bool ZT_FrontEnd_VoiceChatStatus_Neighbours::IsTalking(Tolva_NetPlayerID const& rxID) const
{
    Tolva_Chat_System* const pxChat = Tolva_Chat_System::GetInstance();
    // Without a chat system nobody counts as talking, so no entry is added or restarted and those
    // already listed run out.
    if (!pxChat)
        return false;
    unsigned char aucID[16];
    std::memcpy(aucID, rxID.aucBytes, sizeof aucID);
    return pxChat->IsPlayerTalking(aucID);
}

// Update and GetRowPlayer both match through this one test, so a speaker listed by the first is
// found by the same rule in the second.
bool ZT_FrontEnd_VoiceChatStatus_Neighbours::IsSameID(Tolva_NetPlayerID const& rxA, Tolva_NetPlayerID const& rxB) const
{
    if (Tolva_NetworkUtilities const* const pxUtilities = Tolva_NetworkUtilities::GetInstance())
        return pxUtilities->CompareWithLocalPlayerID(rxA, rxB);
    return std::memcmp(rxA.aucBytes, rxB.aucBytes, sizeof rxA.aucBytes) == 0;
}

float ZT_FrontEnd_VoiceChatStatus_Neighbours::GetActualFrameTime() const { return Tolva_Timers::GetActualFrameTime(); }

bool ZT_FrontEnd_VoiceChatStatus_Neighbours::IsHUDOpen() const { return ZT_FrontEnd_InGame::IsHUDOpen(false, false); }

bool ZT_FrontEnd_VoiceChatStatus_Neighbours::IsScoreboardShown() const
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // The option alone is not enough. An adversarial mode passes by itself, while a survival mode
    // also needs the co-op setting, so survival played alone gives false.
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowMPScoreboard &&
           (ZT_GameMode::IsAdversarialMP(uMode) || (ZT_Settings::IsCoop() && ZT_GameMode::IsSurvival(uMode)));
}

// ---- The list ---------------------------------------------------------------------------

std::vector<ZT_FrontEnd_VoiceChatStatus::TalkingPlayer> ZT_FrontEnd_VoiceChatStatus::MakeList()
{
    std::vector<TalkingPlayer> xList;
    // Room for the full cap is taken once. As Update never lets the list grow past kuMaxSpeakers
    // and clearing keeps the capacity, adding a speaker does not reallocate.
    xList.reserve(kuMaxSpeakers);
    return xList;
}

void ZT_FrontEnd_VoiceChatStatus::Clear() { s_xPlayerList.clear(); }

// Reading resets the flag, so it serves a single reader: a second caller asking before the next
// change gets false.
bool ZT_FrontEnd_VoiceChatStatus::TakeHasChanged()
{
    bool const bChanged = m_bHasChanged;
    m_bHasChanged = false;
    return bChanged;
}

// Runs in two passes, speakers first and countdown second. A player still talking is put back to
// the full time before the subtraction, so an entry about to expire survives as long as its
// speaker is heard.
void ZT_FrontEnd_VoiceChatStatus::Update(float fFrameTime)
{
    ZT_FrontEnd_VoiceChatStatus_Neighbours const& rxWorld = ZT_FrontEnd_VoiceChatStatus_Neighbours::Get();
    std::vector<ZT_FrontEnd_VoiceChatStatus_Player> axPlayers;
    rxWorld.GetPlayers(axPlayers);
    for (ZT_FrontEnd_VoiceChatStatus_Player const& rxPlayer : axPlayers)
    {
        if (!rxWorld.IsTalking(rxPlayer.xID))
            continue;
        TalkingPlayer* pxListed = nullptr;
        for (TalkingPlayer& rxEntry : s_xPlayerList)
            if (rxWorld.IsSameID(rxEntry.xID, rxPlayer.xID))
                pxListed = &rxEntry;
        // A restart changes only the time; the rows stay the same, so the change flag is left
        // alone and the listbox need not be rebuilt.
        if (pxListed)
        {
            pxListed->fTimeRemaining = kfDisplayTime;
            continue;
        }
        if (s_xPlayerList.size() < kuMaxSpeakers)
            s_xPlayerList.push_back(TalkingPlayer{rxPlayer.xID, kfDisplayTime});
        m_bHasChanged = true;
    }
    // The index moves on only when nothing was erased, because erase shifts the next entry into
    // slot u. With entries A and B and A expired, B lands in slot 0 and is counted down there; a
    // plain increment would skip it.
    for (size_t u = 0; u < s_xPlayerList.size();)
    {
        // The update that hears a speaker also subtracts its frame time. With 0.5 s frames the
        // entry ends that update at 1.5, then falls to 1.0 and 0.5, and is removed at 0 on the
        // third silent update.
        s_xPlayerList[u].fTimeRemaining -= fFrameTime;
        if (s_xPlayerList[u].fTimeRemaining <= 0.0f)
        {
            s_xPlayerList.erase(s_xPlayerList.begin() + static_cast<std::ptrdiff_t>(u));
            m_bHasChanged = true;
        }
        else
            ++u;
    }
}

bool ZT_FrontEnd_VoiceChatStatus::GetRowPlayer(int iRow, ZT_FrontEnd_VoiceChatStatus_Player& rxOut)
{
    // The negative test comes first, since -1 cast to unsigned would be a huge row number. On each
    // false return rxOut is left as the caller passed it.
    if (iRow < 0 || static_cast<unsigned int>(iRow) >= s_xPlayerList.size())
        return false;
    ZT_FrontEnd_VoiceChatStatus_Neighbours const& rxWorld = ZT_FrontEnd_VoiceChatStatus_Neighbours::Get();
    std::vector<ZT_FrontEnd_VoiceChatStatus_Player> axPlayers;
    rxWorld.GetPlayers(axPlayers);
    for (ZT_FrontEnd_VoiceChatStatus_Player const& rxPlayer : axPlayers)
        if (rxWorld.IsSameID(rxPlayer.xID, s_xPlayerList[static_cast<unsigned int>(iRow)].xID))
        {
            rxOut = rxPlayer;
            return true;
        }
    return false;
}

// ---- Console ------------------------------------------------------------------------------

struct ZT_FrontEnd_VoiceChatStatus::Console
{
    // Returns bHelp, so a handler can print its help text and branch on the same call; a help
    // request must not touch the list or the flag.
    static bool Help(bool bHelp, char const* szHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", szHelp);
        return bHelp;
    }
    static bool OnInit(bool bHelp)
    {
        if (!Help(bHelp, "Initialise the voice chat status menu."))
            Clear();
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        if (!Help(bHelp, "Update the voice chat status menu."))
            Update();
        return true;
    }
    static bool PlayerName(int iRow, bool, bool bHelp)
    {
        if (Help(bHelp, "Gets the player's name."))
            return true;
        ZT_FrontEnd_VoiceChatStatus_Player xPlayer;
        // The && order matters: wszName is looked at only after GetRowPlayer has filled xPlayer.
        bool const bFound = GetRowPlayer(iRow, xPlayer) && xPlayer.wszName;
        Tolva_CommandConsole::PrintRaw(bFound ? xPlayer.wszName : L"");
        return bFound;
    }
    static bool PlayerTeam(int iRow, bool, bool bHelp)
    {
        if (Help(bHelp, "Gets the player's team."))
            return true;
        bool const bRow = iRow >= 0 && static_cast<unsigned int>(iRow) < s_xPlayerList.size();
        ZT_FrontEnd_VoiceChatStatus_Player xPlayer;
        bool const bFound = bRow && GetRowPlayer(iRow, xPlayer);
        Tolva_CommandConsole::Printf("%d", bFound ? static_cast<int>(xPlayer.uTeam) : 0);
        // The result follows the row, not the player. A listed speaker who has left the lobby
        // prints team 0 and returns true, where the name query returns false.
        return bRow;
    }
    static bool PlayerIsLocal(int iRow, bool, bool bHelp)
    {
        if (Help(bHelp, "Returns true if the player is local."))
            return true;
        ZT_FrontEnd_VoiceChatStatus_Player xPlayer;
        if (!GetRowPlayer(iRow, xPlayer))
            return false;
        Tolva_CommandConsole::Printf("%d", xPlayer.bLocal ? 1 : 0);
        return true;
    }
    static bool ListHasChanged(bool bHelp)
    {
        if (!Help(bHelp, "Does the player listbox need updating?"))
            Tolva_CommandConsole::Printf("%d", TakeHasChanged() ? 1 : 0);
        return true;
    }
    static bool ShouldShowHUDLayer(bool bHelp)
    {
        if (Help(bHelp, "Returns true if the HUD chat overlay is needed."))
            return true;
        ZT_FrontEnd_VoiceChatStatus_Neighbours const& rxWorld = ZT_FrontEnd_VoiceChatStatus_Neighbours::Get();
        // The overlay gives way to the scoreboard: 1 needs an open HUD and no scoreboard, every
        // other combination prints 0.
        Tolva_CommandConsole::Printf("%d", rxWorld.IsHUDOpen() && !rxWorld.IsScoreboardShown() ? 1 : 0);
        return true;
    }
};

// Two handler shapes are registered: commands taking just the help flag, and row queries that also
// take a row index and a bool they ignore.
void ZT_FrontEnd_VoiceChatStatus::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"FrontEnd.VoiceChatStatus.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.VoiceChatStatus.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.VoiceChatStatus.GetPlayerName", &Console::PlayerName);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.VoiceChatStatus.GetPlayerTeam", &Console::PlayerTeam);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.VoiceChatStatus.GetPlayerIsLocal", &Console::PlayerIsLocal);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.VoiceChatStatus.ListHasChanged", &Console::ListHasChanged);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.VoiceChatStatus.ShouldShowHUDLayer", &Console::ShouldShowHUDLayer);
}
