// Neutral game hook of printing: the game draws no characters of its own.
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_Font_System::Project_PrintChar(Tolva_Bounding_Rectangle const&, uint32_t, wchar_t, float,
                                                             float, float)
{
    return false;
}
