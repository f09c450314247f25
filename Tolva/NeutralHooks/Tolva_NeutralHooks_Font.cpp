// Neutral game hooks of the font system: no icon glyphs, '?' for a missing
// character.
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK void Tolva_Font_System::Project_Initialise() {}
TOLVA_NEUTRAL_HOOK void Tolva_Font_System::Project_Shutdown() {}
// Null for any character; the character and the page pointer, both open to change by a game's
// version, stay as the caller set them.
TOLVA_NEUTRAL_HOOK Tolva_Font_Glyph const* Tolva_Font_System::Project_GetGlyphData(wchar_t&, unsigned int,
                                                                                   Tolva_Font_GlyphPage const**, bool)
{
    return nullptr;
}
// Zero width goes with the null glyph above.
TOLVA_NEUTRAL_HOOK float Tolva_Font_System::Project_GetWidthOfChar(wchar_t, float)
{
    return 0.0f;
}
TOLVA_NEUTRAL_HOOK float Tolva_Font_System::Project_GetCharSpacing(wchar_t, wchar_t, float)
{
    return 0.0f;
}
TOLVA_NEUTRAL_HOOK wchar_t Tolva_Font_System::Project_GetUnsupportedGlyphReplacementCharacter()
{
    return L'?';
}
// True for any character, in step with the null glyph: none is claimed for the game.
TOLVA_NEUTRAL_HOOK bool Tolva_Font_System::Project_LeavesCharacterToFont(wchar_t)
{
    return true;
}
