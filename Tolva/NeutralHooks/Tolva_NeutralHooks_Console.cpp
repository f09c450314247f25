// Neutral game hooks of the command console: no presentation object (printed
// lines reach the platform's log and the store), the console never opens,
// and restricted variables stay unchanged.
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_CommandConsole::Project_OnConsoleDown() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_CommandConsole::Project_OnConsoleUp() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_CommandConsole::Project_IsConsoleToggled() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_CommandConsole::Project_CheckRestrictions(unsigned int, bool) { return false; }
TOLVA_NEUTRAL_HOOK Tolva_CommandConsole_IO* Tolva_CommandConsole::PlatformProject_CreateIO() { return nullptr; }
