#pragma once
// The sample level's cutscenes: an opening camera cutscene (kszOpening:
// opening flag, widescreen bars, skippable, kfOpeningEnd seconds) with its
// controller (kuOpeningControllerGuid), which starts it on its first update,
// and a messages-only controller (kuMessagesControllerGuid) for the cutscene
// kszMessages, fired by the opening cutscene's end messages: it sends that
// cutscene's messages without playing it.
class Tolva_Chunk_Stream;

namespace Tamber4_CutsceneSamples
{
char const* const kszOpening = "sample_opening";
char const* const kszMessages = "sample_messages";
constexpr float kfOpeningEnd = 2.0f;
constexpr unsigned int kuOpeningControllerGuid = 13400;
constexpr unsigned int kuMessagesControllerGuid = 13401;
// The two controllers' server halves.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_CutsceneSamples
