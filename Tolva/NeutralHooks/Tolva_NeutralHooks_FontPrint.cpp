// Neutral printing hook of the font system: the game draws no characters of
// its own.
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_Font_System::Project_PrintChar(Tolva_Bounding_Rectangle const*, unsigned int, wchar_t,
                                                             float, float, float)
{
    return false;
}
