// The "Network.Lobby." commands and variables the menus reach the lobby
// through, with the per-player family (by UI index, split by team when the
// lobby has two) and the per-team family ("...Team0", "...Team1").
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

#include <cwchar>
#include <utility>

// Turns static tables of names, help texts and small functions into console commands over the
// lobby system's static state. The lobby system's AddConsoleCmdsAndVars calls AddAll, which adds
// the variables first and then walks each table, creating one template-made handler per entry. At
// run time a handler answers a help request first, then checks its index and the lobby pointer,
// and only then calls the entry's function, which prints its answer to the console. Nothing is
// cached between calls except the selected player, so answers follow the lobby's current state.
class Tolva_Lobby_System_Console
{
public:
    using L = Tolva_Lobby_System;
    using Query = bool (*)();
    // Prints the player's answer; false when it has none.
    using PlayerPrint = bool (*)(Tolva_Lobby_Player& rxPlayer);

    // Shared by the SetSelectedPlayer command and the Network.Lobby.SelectedPlayer variable, which
    // is bound to this address. Both use the range -1 to 127, so a change to one limit has to be
    // made in the other; -1 is the starting value and lies below any usable index.
    static inline int s_iSelectedPlayer = -1;

    static void PrintBool(bool bValue) { Tolva_CommandConsole::Printf(L"%s", bValue ? L"1" : L"0"); }
    // Returned as int so the queries can compare against plain numbers and ranges as well as the
    // named states.
    static int State() { return L::s_eLobbyState; }

    // ---- lobby state queries ---------------------------------------------------------
    struct QueryEntry
    {
        wchar_t const* wszName;
        char const* szHelp;
        // Called without a null test, so an entry has to supply a function. It takes no argument
        // and reads the static state itself.
        Query pfn;
    };
    // A lobby is private only when its private slots cover the whole player limit. With a limit of
    // 8, 8 private slots give true and 7 give false. Without a lobby the result is false, which is
    // why IsPublic tests the lobby pointer again instead of just negating this.
    static bool IsPrivate()
    {
        return L::s_pxLobby && L::s_pxLobby->GetNumSlots(TOLVA_LOBBY_SLOT_TYPE_PRIVATE) >= L::s_pxLobby->GetData().ucMaxPlayers;
    }
    // Serves both the CanInviteFriends query and the InviteFriends action, so the menu's answer
    // and the action's own check cannot drift apart. Ranked lobbies refuse at once; otherwise the
    // lobby must be in pre-game or have a non-zero join-in-progress setting.
    static bool CanInvite()
    {
        return L::s_pxLobby && !L::s_bUseRankedLobbies &&
               (State() == TOLVA_LOBBY_STATE_PREGAME || L::s_pxLobby->GetData().ucJoinInProgress);
    }
    // The numeric ranges depend on the order of the lobby state enumeration, so inserting or
    // moving a state means checking them all. State 16, for example, prints 1 for IsEndingGame and
    // 0 for IsStartingGame, while 9 and 10 fall in the gap of the starting test and print 0 there.
    // Entries that look into the lobby object test its pointer first, because these queries can
    // run with no lobby.
    static constexpr QueryEntry kaxQueries[] = {
        {L"Network.Lobby.IsStartingGame", "Prints 1 if the game is starting, 0 otherwise.",
         [] { return State() == 8 || (State() >= 11 && State() <= 15); }},
        {L"Network.Lobby.IsEndingGame", "Prints 1 if the game is ending, 0 otherwise.",
         [] { return State() >= 16 && State() <= 18; }},
        {L"Network.Lobby.IsReturningToLobby", "Prints 1 if allowed to return to the lobby, 0 otherwise.",
         [] { return L::s_bAllowReturnToLobbyAfterGame && !L::s_bUseRankedLobbies && !L::s_bDontReturnToLobbyOnce; }},
        {L"Network.Lobby.IsCreating", "Prints 1 if the lobby is being created, 0 otherwise.", [] { return State() == 1; }},
        {L"Network.Lobby.IsJoining", "Prints 1 if a lobby join is in progress, 0 otherwise.",
         [] { return State() >= 3 && State() <= 6; }},
        {L"Network.Lobby.IsPreGame", "Prints 1 if the lobby is in the pre-game state, 0 otherwise.", [] { return State() == 2; }},
        {L"Network.Lobby.IsSearchComplete", "Prints 1 if a search for lobbies has completed, 0 otherwise.",
         [] { return L::s_eSearchState == TOLVA_LOBBY_SEARCHSTATE_COMPLETE; }},
        {L"Network.Lobby.IsMigrating", "Prints 1 if the lobby is migrating, 0 otherwise.",
         [] { return L::IsMigrationState(State()); }},
        {L"Network.Lobby.IsError", "Prints 1 if the lobby system has an error, 0 otherwise.",
         [] { return L::s_iNetworkDisconnectReason != 0; }},
        {L"Network.Lobby.IsTerminating", "Prints 1 if the lobby is terminating, 0 otherwise.", [] { return State() == 19; }},
        {L"Network.Lobby.IsNull", "Prints 1 if there is no lobby, 0 otherwise.", [] { return L::s_pxLobby == nullptr; }},
        {L"Network.Lobby.IsHost", "Prints 1 if is acting as the host for the lobby, 0 otherwise.", [] { return L::IsHost(); }},
        {L"Network.Lobby.IsJoiningGameInProgress", "Prints 1 joining an in progress game, 0 otherwise.",
         [] { return L::s_bJoiningGameInProgress; }},
        {L"Network.Lobby.IsPrivate", "Prints 1 should the lobby be wholly private, 0 otherwise.", [] { return IsPrivate(); }},
        {L"Network.Lobby.IsPublic", "Prints 1 should the lobby be partially of fully public, 0 otherwise.",
         [] { return L::s_pxLobby && !IsPrivate(); }},
        {L"Network.Lobby.CanStartGame", "Prints 1 if the game can be started, 0 otherwise.", [] { return L::CanStartGame(); }},
        {L"Network.Lobby.IsFull", "Prints 1 if the lobby is full, 0 otherwise", [] { return L::IsFull(); }},
        {L"Network.Lobby.TeamsAreUnbalanced",
         "Prints 1 if pre-game team balance enforcement is enabled and the teams are unbalanced.",
         [] { return L::TeamsAreUnbalanced(); }},
        {L"Network.Lobby.CanInviteFriends", "Prints 1 if able to invite friends, 0 otherwise.", [] { return CanInvite(); }},
        {L"Network.Lobby.InvitePending", "Whether an invitation of any kind (host or join) is pending.",
         [] { return L::s_eInvitationPending != 0; }},
        {L"Network.Lobby.InvitedToGame", "Whether the user entered this game via a join invitation.",
         [] { return L::s_eInviteAccepted == 1; }},
    };
    // The handler receives only the help flag and no hint of which command was issued, so the
    // table index is built into the function as a template argument. The result is true even when
    // the printed answer is 0: it says that the command ran, not what it found.
    template <unsigned int N>
    static bool RunQuery(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", kaxQueries[N].szHelp);
        else
            PrintBool(kaxQueries[N].pfn());
        return true;
    }
    // The fold expression expands to one AddCmd call per index, in table order. The name and the
    // handler use the same index, so they cannot be paired wrongly.
    template <unsigned int... Ns>
    static void AddQueries(std::integer_sequence<unsigned int, Ns...>)
    {
        (Tolva_CommandConsole::AddCmd(kaxQueries[Ns].wszName, &RunQuery<Ns>), ...);
    }

    // ---- password --------------------------------------------------------------------
    static void ClearPassword()
    {
        // The first character decides whether a password is set. This test comes before the lobby
        // test, so with nothing set the user is told so even while in a lobby.
        if (!L::s_wszPassword[0])
            Tolva_CommandConsole::Printf(L"no password to clear");
        else if (L::s_pxLobby)
            Tolva_CommandConsole::Printf(L"You cannot clear the password while connected to a game");
        else
        {
            L::SetPassword(nullptr);
            Tolva_CommandConsole::Printf(L"password cleared");
        }
    }
    // Help and query are answered before the lobby is looked at, so both work during a session;
    // only the change itself is refused.
    static bool Password(wchar_t const* wszText, bool bQuery, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L::s_bIsHostingDedicatedServer ? L"Set the password to use when connecting to servers"
                                                                        : L"Set the password required to join this server");
            return true;
        }
        // A null text counts as a query, so SetPassword below receives a real pointer. An empty
        // but non-null text is still passed on as a new password.
        if (bQuery || !wszText)
        {
            // Never printed in the clear: the console's output can travel to remote consoles and logs.
            Tolva_CommandConsole::Printf(L::s_wszPassword[0] ? L"Password currently set to: ********" : L"No password is set");
            return true;
        }
        // The password is fixed for as long as a lobby exists, the same rule ClearPassword keeps.
        // A refusal still returns true, since the command was handled and the user has been told
        // why.
        if (L::s_pxLobby)
        {
            Tolva_CommandConsole::Printf(L::s_bIsHostingDedicatedServer ? L"You cannot set a password after hosting"
                                                                        : L"You cannot set a password while connected to a game");
            return true;
        }
        L::SetPassword(wszText);
        Tolva_CommandConsole::Printf(L"Password set");
        return true;
    }
    // Out-of-range values are clamped rather than refused: 200 is stored as 127 and -5 as -1. A
    // call without an argument leaves the earlier selection alone, and still returns true.
    static bool SetSelectedPlayer(int iValue, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf(
                L"Called by UI using player-index listbox functions outside of listboxes (for instance, buttons)");
        else if (!bNoArgument)
            s_iSelectedPlayer = iValue < -1 ? -1 : iValue > 127 ? 127 : iValue;
        return true;
    }
    // The query branch prints the current setting and ignores bValue. A change goes through the
    // lobby system's setter and not straight to the flag.
    static bool UseRankedMatch(bool bValue, bool bQuery, bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf(L"Sets whether to use ranked lobbies or not.");
        else if (bQuery)
            Tolva_CommandConsole::Printf(L"%d", L::s_bUseRankedLobbies ? 1 : 0);
        else
            L::SetUseRankedLobbies(bValue);
        return true;
    }

    // ---- session actions ---------------------------------------------------------------
    struct ActionEntry
    {
        wchar_t const* wszName;
        char const* szHelp;
        // Returns nothing, so an action that declines to act cannot report it through the
        // command's result.
        void (*pfn)();
    };
    // Lobby.ClearPassword must stay last: AddAll registers the final entry apart from the others,
    // under a different restriction. New actions go above it. Actions that need a lobby or a
    // certain state check for it here, because a menu may issue them at a moment when they do not
    // apply.
    static constexpr ActionEntry kaxActions[] = {
        {L"Network.Lobby.TogglePrivacy", "Toggles the lobby between the current state, and wholly private or public",
         [] {
             if (L::s_pxLobby)
                 L::ToggleVisibility();
         }},
        {L"Network.Lobby.RequestStartGame", "Starts the game.", [] { L::StartGame(); }},
        {L"Network.Lobby.MaxPlayers", "Prints the current number of players in the lobby.",
         [] { Tolva_CommandConsole::Printf(L"%d", L::s_pxLobby ? static_cast<int>(L::GetMaxPlayers()) : 0); }},
        {L"Network.Lobby.GetName", "Prints the name of the lobby, the host name if unset or nothing if there is no lobby",
         [] {
             // Two cases lead to an empty text: no lobby, and a lobby whose name comes back null.
             // The lobby test has to come first so that GetLobbyName is not called without one.
             wchar_t const* const wszName = L::s_pxLobby ? L::GetLobbyName() : nullptr;
             Tolva_CommandConsole::Printf(L"%s", wszName ? wszName : L"");
         }},
        {L"Network.Lobby.GetNumPlayers", "Prints the number of players in the lobby.",
         [] { Tolva_CommandConsole::Printf(L"%d", L::s_pxLobby ? static_cast<int>(L::s_pxLobby->GetNumPlayers()) : 0); }},
        {L"Network.Lobby.ToggleReady", "Toggles the ready state.",
         [] {
             // Outside pre-game the toggle does nothing, so a late button press cannot change the
             // ready state once the game is starting.
             if (State() == TOLVA_LOBBY_STATE_PREGAME)
                 L::SetLocalPlayerReady(!L::s_bLocalPlayerReady);
         }},
        {L"Network.Lobby.LeaveLobby", "Quit the lobby", [] { L::LeaveLobby(27); }},
        {L"Network.Lobby.InviteFriends", "Open the invite friends dialog.",
         [] {
             // The check is repeated here because the menu's earlier CanInviteFriends answer may
             // be out of date by the time the button is pressed.
             if (CanInvite() && L::GetInstance())
                 L::GetInstance()->InviteFriends();
         }},
        {L"Network.Lobby.OpenFriendsList", "Opens the friends list.", [] { Tolva_FriendsList::ShowFriendsGUI(); }},
        {L"Lobby.ClearPassword", "Clear the password required for clients to connect", [] { ClearPassword(); }},
    };
    // Works as RunQuery does, but the entry prints for itself where it has something to print.
    // True comes back even if the action did nothing, such as ToggleReady outside pre-game.
    template <unsigned int N>
    static bool RunAction(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", kaxActions[N].szHelp);
        else
            kaxActions[N].pfn();
        return true;
    }
    template <unsigned int... Ns>
    static void AddActions(std::integer_sequence<unsigned int, Ns...>)
    {
        (Tolva_CommandConsole::AddCmd(kaxActions[Ns].wszName, &RunAction<Ns>), ...);
    }

    static void AddVariables()
    {
        // This call has its own guard against a second registration, so it does no harm if the
        // lobby class has already added its variable.
        Tolva_Lobby::AddConsoleCmdsAndVars();
        // The variables here are bound to the address of static members, so the console reads and
        // writes the live values and no copying step is needed.
        Tolva_CommandConsole::AddVar(L"Network.Lobby.NameInputBuffer", L::s_awcLobbyNameInputBuffer, 25);
        Tolva_CommandConsole::AddVar(L"Network.Lobby.LocalPlayerReady", &L::s_bLocalPlayerReady);
        // The search count and error code are the lobby system's to change.
        Tolva_CommandConsole::AddVar(L"Network.Lobby.NumSearchResults", &L::s_uNumSearchResults, 0u, 512u)->m_bReadOnly = true;
        // The lower limit is -1 because the reason is signed. IsError treats any value other than
        // 0 as an error, so -1 counts as one too.
        Tolva_CommandConsole::AddVar(L"Network.Lobby.ErrorCode", &L::s_iNetworkDisconnectReason, -1, 2147483647)->m_bReadOnly = true;
        Tolva_CommandConsole::AddVar(L"Network.Lobby.JoiningGameInProgress", &L::s_bJoiningGameInProgress);
        Tolva_CommandConsole::AddVar(L"Network.Lobby.IsConnectedToDedServer", &L::s_bConnectedToDedicatedServer);
        // Gives a second way to the value that SetSelectedPlayer stores, with the same limits.
        Tolva_CommandConsole::AddVar(L"Network.Lobby.SelectedPlayer", &s_iSelectedPlayer, -1, 127);
    }

    // ---- players ---------------------------------------------------------------------
    struct PlayerEntry
    {
        wchar_t const* wszName;       // the per-player command
        wchar_t const* wszTeamName;   // the per-team base name (null: none registered)
        char const* szHelp;
        // Receives a reference, so the callers must have found a player first; RunForPlayer and
        // RunForTeam send the null case to Missing instead.
        PlayerPrint pfn;
        bool bText;                   // a missing player prints an empty text, not "0"
    };
    // The return value means that the player had an answer, not what the answer was. A player who
    // is not ready prints 0 and returns true, whereas an empty slot prints 0 and returns false,
    // and a caller can tell the two apart only by this result.
    static bool Flag(bool bValue)
    {
        PrintBool(bValue);
        return true;
    }
    // The friends list's and chat's answers; false without their back ends.
    static bool IsFriend(Tolva_Lobby_Player const& rxPlayer)
    {
        Tolva_FriendsList* const pxFriends = Tolva_FriendsList::GetInstance();
        return pxFriends && pxFriends->IsPlayerAFriend(rxPlayer);
    }
    static bool IsTalking(Tolva_Lobby_Player const& rxPlayer)
    {
        Tolva_Chat_System* const pxChat = Tolva_Chat_System::GetInstance();
        return pxChat && pxChat->IsPlayerTalking(rxPlayer.GetData().aucPlayerID);
    }
    // Only the host may remove a player. On other machines KickPlayer does nothing and prints
    // nothing, yet its entry still returns true.
    static void Remove(Tolva_Lobby_Player& rxPlayer)
    {
        if (L::IsHost())
            L::RemovePlayer(&rxPlayer, 3);
    }
    // The first entry must keep a per-team name, because AddTeam builds its already-registered
    // test from it. Team names are written out in full and not derived from the per-player name:
    // IsPlayerMicAttached, for instance, pairs with IsMicAttachedTeam. Entries with a null team
    // name exist only as per-player commands.
    static constexpr PlayerEntry kaxPlayers[] = {
        {L"Network.Lobby.GetPlayerName", L"Network.Lobby.GetPlayerNameTeam", "Prints the players name for the slot.",
         [](Tolva_Lobby_Player& p) {
             Tolva_CommandConsole::Printf(L"%s", p.GetData().awcName);
             return true;
         },
         true},
        {L"Network.Lobby.IsPlayerReady", L"Network.Lobby.IsPlayerReadyTeam", "Prints 1 if the player is ready, 0 otherwise.",
         [](Tolva_Lobby_Player& p) { return Flag(p.GetReadyStatus()); }, false},
        {L"Network.Lobby.IsPlayerInGame", L"Network.Lobby.IsPlayerInGameTeam",
         "Prints 1 if the player is in game, 0 if not in game, and 2 if post game.",
         [](Tolva_Lobby_Player& p) { return Flag(p.GetData().uInGameState != 0); }, false},
        {L"Network.Lobby.IsPlayerNotReady", L"Network.Lobby.IsPlayerNotReadyTeam",
         "Prints 1 if the player is not ready, 0 otherwise.", [](Tolva_Lobby_Player& p) { return Flag(!p.GetReadyStatus()); },
         false},
        {L"Network.Lobby.IsPlayerLocal", L"Network.Lobby.IsPlayerLocalTeam", "Prints 1 if this slot is the local player, 0 otherwise.",
         [](Tolva_Lobby_Player& p) { return Flag(p.IsLocal()); }, false},
        {L"Network.Lobby.IsPlayerAFriend", L"Network.Lobby.IsPlayerAFriendTeam", "Prints 1 if this player is a friend, 0 otherwise.",
         [](Tolva_Lobby_Player& p) { return Flag(IsFriend(p)); }, false},
        {L"Network.Lobby.IsPlayerMuted", L"Network.Lobby.IsPlayerMutedTeam", "Prints 1 if this player is muted, 0 otherwise.",
         [](Tolva_Lobby_Player& p) { return Flag(p.HasFlag(Tolva_Lobby_Player::FLAG_MUTED)); }, false},
        {L"Network.Lobby.IsPlayerTalking", L"Network.Lobby.IsPlayerTalkingTeam", "Prints 1 if the player is talking, 0 otherwise.",
         [](Tolva_Lobby_Player& p) { return Flag(IsTalking(p)); }, false},
        {L"Network.Lobby.IsPlayerHost", nullptr, "Prints 1 if this player is the host, 0 otherwise.",
         [](Tolva_Lobby_Player& p) { return Flag(p.IsHost()); }, false},
        {L"Network.Lobby.DoPlayerListAction", L"Network.Lobby.DoPlayerListActionTeam", "Does the PlayerListAction for this player.",
         [](Tolva_Lobby_Player& p) {
             p.DoPlayerListAction();
             return true;
         },
         false},
        {L"Network.Lobby.IsPlayerMicAttached", L"Network.Lobby.IsMicAttachedTeam",
         "Prints 1 if this player has a mic attached, 0 otherwise.",
         [](Tolva_Lobby_Player& p) { return Flag(p.GetData().aucMicrophone[0] != 0); }, false},
        {L"Network.Lobby.GetPlayerTeamIndex", nullptr, "Prints the player team index (or -1 if there are no teams)",
         [](Tolva_Lobby_Player& p) {
             // A single team is treated like no teams: only with two or more is the index printed,
             // otherwise -1.
             bool const bTeams = L::s_pxLobby && L::s_pxLobby->GetNumTeams() >= 2;
             Tolva_CommandConsole::Printf(L"%d", bTeams ? static_cast<int>(p.GetData().ucTeam) : -1);
             return true;
         },
         false},
        {L"Network.Lobby.GetPlayerLatencyRaw", nullptr, "Prints the player latency raw value",
         [](Tolva_Lobby_Player& p) {
             // For the host, or while the raw latency is negative, nothing is printed but the
             // result is still true, because the player does exist.
             if (p.IsHost() || p.GetLatencyRaw() < 0)
                 return true;
             Tolva_CommandConsole::Printf(L"%d", static_cast<int>(p.GetLatencyRaw()));
             return true;
         },
         true},
        {L"Network.Lobby.GetPlayerLatencyQuant", nullptr,
         "Prints the player latency quantised value in the range 1-3, with 1 being worst (i.e. 1 bar) and 4 best (i.e. 4 bars)",
         [](Tolva_Lobby_Player& p) {
             Tolva_CommandConsole::Printf(L"%d", static_cast<int>(p.GetLatencyQuantised()));
             return true;
         },
         true},
        {L"Network.Lobby.KickPlayer", L"Network.Lobby.KickPlayerTeam", "Kicks this player from the lobby.",
         [](Tolva_Lobby_Player& p) {
             Remove(p);
             return true;
         },
         false},
        {L"Network.Lobby.TogglePlayerMuted", L"Network.Lobby.TogglePlayerMutedByTeam", "Mutes or un-mutes this player.",
         [](Tolva_Lobby_Player& p) {
             // Reads the flag and writes back its opposite, so two calls in a row restore the
             // first state.
             p.SetFlag(Tolva_Lobby_Player::FLAG_MUTED, !p.HasFlag(Tolva_Lobby_Player::FLAG_MUTED));
             return true;
         },
         false},
    };
    // Gives the fallback answer and the false result together, so callers can return it directly.
    // Text entries print nothing visible, which keeps a stray 0 out of a name or latency column.
    static bool Missing(PlayerEntry const& rxEntry)
    {
        Tolva_CommandConsole::Printf(L"%s", rxEntry.bText ? L"" : L"0");
        return false;
    }
    // One player by UI index.
    static bool RunForPlayer(PlayerEntry const& rxEntry, unsigned int uIndex)
    {
        // The limit is the lobby's maximum and not its current player count. With 8 places and 3
        // players, index 5 passes this test and is caught by the null check on the lookup below.
        if (!L::s_pxLobby || uIndex >= L::GetMaxPlayers())
            return Missing(rxEntry);
        Tolva_Lobby_Player* const pxPlayer = L::FindPlayerForUI(uIndex);
        return pxPlayer ? rxEntry.pfn(*pxPlayer) : Missing(rxEntry);
    }
    // Here uIndex counts within the team and is checked against that team's current size, unlike
    // the UI index RunForPlayer takes.
    static bool RunForTeam(PlayerEntry const& rxEntry, unsigned int uTeam, unsigned int uIndex)
    {
        if (!L::s_pxLobby || L::s_pxLobby->GetNumTeams() == 0 || uIndex >= L::s_pxLobby->GetNumPlayersForTeam(uTeam))
            return Missing(rxEntry);
        Tolva_Lobby_Player* const pxPlayer = L::s_pxLobby->GetTeamPlayerByIndex(uTeam, uIndex);
        return pxPlayer ? rxEntry.pfn(*pxPlayer) : Missing(rxEntry);
    }
    // Maps one running UI index onto either the whole lobby or a team and a place within it. A
    // missing or negative index, or a lobby without teams, returns false and prints nothing, not
    // even the entry's fallback.
    template <unsigned int N>
    static bool RunCombined(int iIndex, bool bNoArgument, bool bHelp)
    {
        PlayerEntry const& rxEntry = kaxPlayers[N];
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", rxEntry.szHelp);
            return true;
        }
        // No lobby is folded into the zero-team case, so the single test below covers both and the
        // code after it can use the lobby.
        unsigned int const uTeams = L::s_pxLobby ? L::s_pxLobby->GetNumTeams() : 0;
        if (bNoArgument || iIndex < 0 || uTeams == 0)
            return false;
        unsigned int const uIndex = static_cast<unsigned int>(iIndex);
        if (uTeams == 1)
            return RunForPlayer(rxEntry, uIndex);
        // The index range is cut into equal blocks, one per team. With 16 places and 2 teams a
        // block is 8, so index 5 is team 0, place 5, and index 11 is team 1, place 3.
        unsigned int uSize = L::GetMaxPlayers() / uTeams;
        // Integer division gives 0 when there are more teams than places, such as 1 place and 2
        // teams. The block is raised to 1 because it is the divisor in the next line.
        uSize = uSize ? uSize : 1;
        // The quotient is the team and the remainder is the place. With blocks of 8, index 16
        // gives quotient 2, so the test fails and false is returned with nothing printed.
        return uIndex / uSize <= 1 && RunForTeam(rxEntry, uIndex / uSize, uIndex % uSize);
    }
    // The team is part of the handler's type, so the index is already a place within that team and
    // needs no splitting. A missing or negative index returns false without printing.
    template <unsigned int N, unsigned int T>
    static bool RunTeam(int iIndex, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", kaxPlayers[N].szHelp);
            return true;
        }
        return !bNoArgument && iIndex >= 0 && RunForTeam(kaxPlayers[N], T, static_cast<unsigned int>(iIndex));
    }
    // Registers the whole command family for one team number. The team digit is appended to each
    // base name, so the first entry gives Network.Lobby.GetPlayerNameTeam0 for T = 0.
    template <unsigned int T, unsigned int... Ns>
    static void AddTeam(std::integer_sequence<unsigned int, Ns...>)
    {
        wchar_t awcFirst[96];
        // The format is %ls because standard swprintf reads a plain %s as a narrow string. The
        // same holds for the other names built below.
        std::swprintf(awcFirst, 96, L"%ls%u", kaxPlayers[0].wszTeamName, T);
        // The first name stands for the whole family: if it is present, the rest of this team's
        // commands are taken as registered too.
        if (Tolva_CommandConsole::CmdExists(awcFirst))
            return;
        auto const fnAdd = [](unsigned int uN, bool (*pfn)(int, bool, bool)) {
            // The fold below instantiates a handler for every table entry, so entries without a
            // team name are filtered out here at run time.
            if (!kaxPlayers[uN].wszTeamName)
                return;
            wchar_t awcName[96];
            std::swprintf(awcName, 96, L"%ls%u", kaxPlayers[uN].wszTeamName, T);
            Tolva_CommandConsole::AddCmd(awcName, pfn);
        };
        (fnAdd(Ns, &RunTeam<Ns, T>), ...);
        wchar_t awcTeamName[64];
        std::swprintf(awcTeamName, 64, L"Network.Lobby.GetTeamName%u", T);
        Tolva_CommandConsole::AddCmd(awcTeamName, &TeamName<T>);
    }
    // Only index 0 has a name; any other index prints an empty text and returns false. Index 0
    // returns true even when there is no lobby or no such team, with the empty text as its answer.
    template <unsigned int T>
    static bool TeamName(int iIndex, bool, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Prints the team name.");
            return true;
        }
        wchar_t const* wszName = nullptr;
        // The team must exist before its name is asked for: T = 1 needs at least two teams.
        if (iIndex == 0 && L::s_pxLobby && L::s_pxLobby->GetNumTeams() > T)
            wszName = L::s_pxLobby->GetTeamName(T);
        Tolva_CommandConsole::Printf(L"%s", wszName ? wszName : L"");
        return iIndex == 0;
    }
    // The sequence is also kept as a parameter, so AddTeam can deduce the same indices again for
    // both teams.
    template <unsigned int... Ns>
    static void AddPlayers(std::integer_sequence<unsigned int, Ns...> xSequence)
    {
        (Tolva_CommandConsole::AddCmd(kaxPlayers[Ns].wszName, &RunCombined<Ns>), ...);
        AddTeam<0>(xSequence);
        AddTeam<1>(xSequence);
    }
    // The blocked query takes a UI index as the per-player commands do, never split by team.
    static constexpr PlayerEntry kxBlocked = {L"Network.Lobby.IsPlayerBlocked", nullptr,
                                              "Prints 1 if this player is blocked, 0 otherwise.",
                                              [](Tolva_Lobby_Player& p) { return Flag(Tolva_FriendsList::IsBlocked(p)); }, false};
    // Goes straight to RunForPlayer, so it also answers in a lobby without teams, where
    // RunCombined gives up.
    static bool IsPlayerBlocked(int iIndex, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", kxBlocked.szHelp);
            return true;
        }
        // Unlike the other per-player commands, a missing or negative index prints 0 here before
        // false is returned.
        if (bNoArgument || iIndex < 0)
            return Missing(kxBlocked);
        return RunForPlayer(kxBlocked, static_cast<unsigned int>(iIndex));
    }
    static void AddPlayerCommands()
    {
        AddPlayers(std::make_integer_sequence<unsigned int, sizeof kaxPlayers / sizeof kaxPlayers[0]>());
        Tolva_CommandConsole::AddCmd(kxBlocked.wszName, &IsPlayerBlocked);
    }

    // ---- slots (only when the lobby uses slots) --------------------------------------
    struct SlotEntry
    {
        wchar_t const* wszName;
        char const* szHelp;
        // Takes the lobby by reference because RunSlot has already tested the pointer, so the
        // entries need no test of their own.
        bool (*pfn)(Tolva_Lobby& rxLobby, unsigned int uSlot);
    };
    static bool SlotFree(Tolva_Lobby& rxLobby, unsigned int uSlot) { return !rxLobby.IsSlotUsed(uSlot); }
    static bool SlotPrivate(Tolva_Lobby& rxLobby, unsigned int uSlot)
    {
        return rxLobby.GetSlotType(uSlot) == TOLVA_LOBBY_SLOT_TYPE_PRIVATE;
    }
    // Changes a slot only on the host, in a stable state, and while the slot is empty, so a seated
    // player's slot keeps its type. If any condition fails nothing changes, and the result is
    // still true.
    static bool ToggleSlot(Tolva_Lobby& rxLobby, unsigned int uSlot)
    {
        TOLVA_LOBBY_STATE const eState = L::s_eLobbyState;
        if (L::IsHost() && L::IsStableState(&eState) && SlotFree(rxLobby, uSlot))
            rxLobby.SetSlotType(uSlot, SlotPrivate(rxLobby, uSlot) ? TOLVA_LOBBY_SLOT_TYPE_PUBLIC : TOLVA_LOBBY_SLOT_TYPE_PRIVATE);
        return true;
    }
    // Order matters: the first two entries act on a slot and the rest only report on one, and
    // RunSlot tells them apart by the index 2. Adding or moving an action means changing that
    // number as well.
    static constexpr SlotEntry kaxSlots[] = {
        {L"Network.Lobby.DoSlotListAction",
         "Shows the project's player card if the slot has a player, or toggles its visibility if not.",
         [](Tolva_Lobby& rxLobby, unsigned int uSlot) {
             Tolva_Lobby_Player* const pxPlayer = rxLobby.FindPlayerBySlot(uSlot);
             // An empty slot has no player to act on, so the press becomes a privacy toggle, under
             // ToggleSlot's conditions.
             if (!pxPlayer)
                 return ToggleSlot(rxLobby, uSlot);
             // The project's own player card has priority; the player's general list action is the
             // fallback when no card was opened.
             if (!L::Project_OpenPlayerCard(uSlot))
                 pxPlayer->DoPlayerListAction();
             return true;
         }},
        {L"Network.Lobby.ToggleSlotPrivacy", "Toggles this slot between private and public.", &ToggleSlot},
        {L"Network.Lobby.IsSlotInUse", "Prints 1 if the slot is in use, 0 otherwise.",
         [](Tolva_Lobby& rxLobby, unsigned int uSlot) { return Flag(rxLobby.IsSlotUsed(uSlot)); }},
        {L"Network.Lobby.IsSlotPrivate", "Prints 1 if the slot is private, 0 otherwise.",
         [](Tolva_Lobby& rxLobby, unsigned int uSlot) { return Flag(SlotPrivate(rxLobby, uSlot)); }},
        {L"Network.Lobby.IsSlotEmptyPrivate", "Prints 1 if this slot is both private and empty, 0 otherwise.",
         [](Tolva_Lobby& rxLobby, unsigned int uSlot) { return Flag(SlotFree(rxLobby, uSlot) && SlotPrivate(rxLobby, uSlot)); }},
        {L"Network.Lobby.IsSlotEmptyPublic", "Prints 1 if this slot is both public and empty, 0 otherwise.",
         [](Tolva_Lobby& rxLobby, unsigned int uSlot) { return Flag(SlotFree(rxLobby, uSlot) && !SlotPrivate(rxLobby, uSlot)); }},
    };
    template <unsigned int N>
    static bool RunSlot(int iSlot, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", kaxSlots[N].szHelp);
            return true;
        }
        // Without slots, a lobby or a usable index, false is returned and nothing is printed. The
        // sign test must come before the cast below, which would turn -1 into a huge slot number.
        if (!L::s_bUsingSlots || !L::s_pxLobby || bNoArgument || iSlot < 0)
            return false;
        unsigned int const uSlot = static_cast<unsigned int>(iSlot);
        // With a maximum of 8, slot 7 is asked normally, while slot 8 prints 0 and returns false
        // without reaching the lobby.
        if (N >= 2 && uSlot >= L::GetMaxPlayers())   // a query beyond the slots
        {
            PrintBool(false);
            return false;
        }
        return kaxSlots[N].pfn(*L::s_pxLobby, uSlot);
    }
    // The printed value and the result agree here, unlike in Flag. Valid slots run from 0 to one
    // below the maximum, so with 8 places 7 is valid and 8 is not; without a lobby no slot is
    // valid.
    static bool SlotIsValid(int iSlot, bool, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Prints 1 if this is a vlaid slot, 0 otherwise.");
            return true;
        }
        bool const bValid = L::s_pxLobby && iSlot >= 0 && static_cast<unsigned int>(iSlot) < L::GetMaxPlayers();
        PrintBool(bValid);
        return bValid;
    }
    template <unsigned int... Ns>
    static void AddSlots(std::integer_sequence<unsigned int, Ns...>)
    {
        (Tolva_CommandConsole::AddCmd(kaxSlots[Ns].wszName, &RunSlot<Ns>), ...);
        // Kept out of the table because it has to answer for numbers that RunSlot turns away.
        Tolva_CommandConsole::AddCmd(L"Network.Lobby.SlotIsValid", &SlotIsValid);
    }

    static void AddAll();
};

void Tolva_Lobby::AddConsoleCmdsAndVars()
{
    // The test makes repeated calls harmless. The variable is read-only, so the console can show
    // the team count but the lobby code sets it.
    if (!Tolva_CommandConsole::VarExists(L"Network.Lobby.NumTeams"))
        Tolva_CommandConsole::AddVar(L"Network.Lobby.NumTeams", &s_uNumTeams, 0u, 2147483647u)->m_bReadOnly = true;
}

void Tolva_Lobby_System::AddConsoleCmdsAndVars()
{
    // IsEndingGame serves as the mark that registration has already happened. AddAll registers it
    // from the query table, so renaming that entry without changing this text would let a second
    // call add everything again.
    if (Tolva_CommandConsole::CmdExists(L"Network.Lobby.IsEndingGame"))
        return;
    Tolva_Chat_System::AddConsoleCmdsAndVars();
    Tolva_MetaMatchmaking::AddConsoleCmdsAndVars();
    Tolva_Lobby_Browser::AddConsoleCmdsAndVars();
    Tolva_MP_Voting_System::AddConsoleCmdsAndVars();
    Tolva_Lobby_System_Console::AddAll();
}

void Tolva_Lobby_System_Console::AddAll()
{
    // Counts come from the array sizes, so a new table entry is registered without touching any
    // number here.
    constexpr unsigned int kuActions = sizeof kaxActions / sizeof kaxActions[0];
    // The other action names begin with N, so this stops the build if one of them is appended
    // after Lobby.ClearPassword, which would otherwise register that action with the password
    // commands.
    static_assert(kaxActions[kuActions - 1].wszName[0] == L'L', "the password's clearing is the last action");
    AddVariables();
    {
        // The menus' state, session and action names: issued by the program only.
        Tolva_CommandConsole_Restrictions xProgram(uTOLVA_CONSOLE_RESTRICT_CLASS4);
        // The restriction object lives until the closing brace, so the block decides which
        // commands are added while it exists. Moving a registration across a brace changes the
        // restriction in force when it is added.
        AddQueries(std::make_integer_sequence<unsigned int, sizeof kaxQueries / sizeof kaxQueries[0]>());
        // One less than the table size leaves out the last action, which is added in the next
        // block.
        AddActions(std::make_integer_sequence<unsigned int, kuActions - 1>());
        Tolva_CommandConsole::AddCmd(L"Network.Lobby.UseRankedMatch", &UseRankedMatch);
    }
    {
        // The password may be typed at the console.
        Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
        // Uses the same handler template and table entry as the other actions; only the
        // restriction object alive at this point differs.
        Tolva_CommandConsole::AddCmd(kaxActions[kuActions - 1].wszName, &RunAction<kuActions - 1>);
        Tolva_CommandConsole::AddCmd(L"Lobby.Password", &Password);
    }
    // From here on neither restriction object exists any more, so the selection, player and slot
    // commands are added outside both blocks, as the variables were.
    Tolva_CommandConsole::AddCmd(L"Network.Lobby.SetSelectedPlayer", &SetSelectedPlayer);
    AddPlayerCommands();
    AddSlots(std::make_integer_sequence<unsigned int, sizeof kaxSlots / sizeof kaxSlots[0]>());
}
