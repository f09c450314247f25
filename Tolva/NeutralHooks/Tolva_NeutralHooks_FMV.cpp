/*
 * Answers the subtitle questions when no game does: no text is approved for display, and colour,
 * font and scale are fixed values.
 */
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_FMVSubtitles::Project_ShouldDisplaySubtitles(wchar_t const*) { return false; }
TOLVA_NEUTRAL_HOOK unsigned int Tolva_FMVSubtitles::Project_GetTextARGB() { return 0; }
TOLVA_NEUTRAL_HOOK int Tolva_FMVSubtitles::PlatformProject_GetFontHandleForSubtitles() { return 0; }
TOLVA_NEUTRAL_HOOK float Tolva_FMVSubtitles::PlatformProject_GetFontScale() { return 1.0f; }
// Writes to none of its reference arguments, so the caller's own values stand.
TOLVA_NEUTRAL_HOOK void Tolva_FMVSubtitles::PlatformProject_GetBoundingRect(wchar_t const*&, Tolva_Bounding_Rectangle&,
                                                                            unsigned int&)
{
}
