#pragma once
// The scoreboard's console commands: per team a family
// "ZT.Multiplayer.Team<n>.<suffix>" (n = team + 1) that the list boxes ask
// row by row, the six per-mode scoreboard columns with their header texts,
// and the "ZT.Multiplayer.Scoreboard." commands that size the list boxes.
// Rows read the current records (the end-game copy once the match is over).
//
// Threads: main thread only.
class ZT_Multiplayer_Team_Console
{
public:
    static constexpr unsigned int kuColumns = 6;
    using Command = bool (*)(unsigned int, bool, bool);

    // Registers the team's family; nothing when its first name exists.
    static void AddTeamConsoleCmdsAndVars(unsigned int uTeam);
    static void RemoveTeamConsoleCmdsAndVars(unsigned int uTeam);
    // The seven scoreboard-wide commands.
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    // The column table of both teams for the mode; a mode outside the
    // table keeps columns 2 to 4.
    static void InitialiseScoreboardColumnCommands(unsigned int uMode);
    static Command GetColumnCommand(unsigned int uTeam, unsigned int uColumn);
    static unsigned int GetColumnHeader(unsigned int uColumn);
    // The family's names (for the console and for tests).
    static unsigned int GetNumTeamCommands();
    static void GetTeamCommandName(unsigned int uTeam, unsigned int uCommand, wchar_t (&awcOut)[256]);
};
