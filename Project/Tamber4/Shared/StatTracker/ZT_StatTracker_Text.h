#pragma once
// Text helpers of the statistics menu commands. Private to
// Project/Tamber4/Shared/StatTracker: no other file includes it.
//
// Threads: any thread (no state).

// A localised format from the text data filled with numbers: each numeric
// conversion (d i u x X o, f F e E g G) takes the next number in turn; a
// conversion that would take text or a pointer, one past the numbers and
// one with a width or precision above 99 is copied as written, so no data
// text can make the formatter read an argument it was not given.
// Answers the characters written (at most uCapacity - 1, terminated).
unsigned int ZT_StatTracker_FormatNumbers(wchar_t* wszOut, unsigned int uCapacity, wchar_t const* wszFormat,
                                          double const* adNumbers, unsigned int uNumNumbers);
// The localised string of the table (null when missing).
wchar_t const* ZT_StatTracker_Localised(unsigned int uTable, unsigned int uString);
// Text into szBuffer (as UTF-8) when one is given with a capacity above 0,
// else printed to the console.
void ZT_StatTracker_Emit(wchar_t const* wszText, char* szBuffer, unsigned int uCapacity);
// A narrow (ASCII) text printed to the console as it stands.
void ZT_StatTracker_Print(char const* szText);
// A localised string printed to the console; nothing when it is missing.
void ZT_StatTracker_EmitLocalised(unsigned int uTable, unsigned int uString);
// A localised format of the menu table filled with numbers and printed;
// nothing when the format is missing.
void ZT_StatTracker_EmitFormat(unsigned int uFormat, double const* adNumbers, unsigned int uNumNumbers);
// A statistic's plain total as a number: 0 (and rbFound false) without an
// int or float total.
double ZT_StatTracker_TotalNumber(unsigned int uStat, bool& rbFound);

// The console registrations' parts (ZT_StatTracker_Console.cpp,
// ZT_StatTracker_ConsoleMenus.cpp, ZT_StatTracker_ConsoleCareer.cpp), and
// the help a command with a help text prints (true).
void ZT_StatTracker_AddMenuCommands();
void ZT_StatTracker_RemoveMenuCommands();
void ZT_StatTracker_AddCareerCommands();
void ZT_StatTracker_RemoveCareerCommands();
bool ZT_StatTracker_PrintHelp(bool bHelp, char const* szHelp);
