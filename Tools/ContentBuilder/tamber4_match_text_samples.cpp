/*
 * Writes one page of English text in a single call, each string keyed by a fixed number. The keys
 * are constants and not hashes worked out from the strings, so the wording can change without
 * touching a key, while a changed key leaves whoever looks up the old one without its text.
 */
#include "Tools/ContentBuilder/tamber4_match_text_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"

namespace Tamber4_MatchTextSamples
{
namespace
{
constexpr unsigned int kuMatchTextMenuPage = 0x0033155Fu; // "Menu"
// The match's results.
constexpr unsigned int kuMatchTextBlueWins = 0x3B6E0A01u, kuMatchTextRedWins = 0x3B6E0A02u, kuMatchTextDraw = 0x3B6E0A03u;
// These two speak to one side, where the three above name the winning team or neither.
constexpr unsigned int kuMatchTextWin = 0x3B6E0A04u, kuMatchTextLose = 0x3B6E0A05u;
// The wave-complete list's lines.
constexpr unsigned int kuMatchTextCommandPostBonus = 0x4F829840u, kuMatchTextCommandPostDefence = 0x0842DAB1u;
constexpr unsigned int kuMatchTextNoIncapacitation = 0xB79A3706u, kuMatchTextNoInjury = 0x97CDFB8Du;
// The statistics' English is narrower than their names: the wave one reads "WAVE KILLS", the
// mission one "MISSION BEST".
constexpr unsigned int kuMatchTextWaveTotal = 0x6A4E2002u, kuMatchTextWaveStatistic = 0x5426B80Fu;
constexpr unsigned int kuMatchTextMissionStatistic = 0xBDB17D1Du;
} // namespace

void WriteTexts(Tolva_Chunk_Stream& out)
{
    // The page is given twice, as hash and as name, so a rename has to change both. Only the
    // command-post line takes an argument: with 3 posts standing, its %d makes "COMMAND POSTS HELD
    // (3)".
    Tolva_Chunk_HashedLocalisedText::Create(out, kuMatchTextMenuPage, TOLVA_LANGUAGE_ENGLISH, "Menu",
                                            {{kuMatchTextBlueWins, L"BLUE TEAM WINS"},
                                             {kuMatchTextRedWins, L"RED TEAM WINS"},
                                             {kuMatchTextDraw, L"DRAW"},
                                             {kuMatchTextWin, L"YOU WIN"},
                                             {kuMatchTextLose, L"YOU LOSE"},
                                             {kuMatchTextCommandPostBonus, L"COMMAND POSTS HELD (%d)"},
                                             {kuMatchTextCommandPostDefence, L"COMMAND POST DEFENCE"},
                                             {kuMatchTextNoIncapacitation, L"NEVER DOWNED"},
                                             {kuMatchTextNoInjury, L"NO INJURIES"},
                                             {kuMatchTextWaveTotal, L"WAVE TOTAL"},
                                             {kuMatchTextWaveStatistic, L"WAVE KILLS"},
                                             {kuMatchTextMissionStatistic, L"MISSION BEST"}});
}
} // namespace Tamber4_MatchTextSamples
