#pragma once
// The lobby's message-box texts: table 0xB297FA42 with the lobby-state
// notices, the password and idle prompts, the lobby's own two boxes and the
// general unified network error ("Unified_Error_12001", shown for any lobby
// error without a text of its own).

class Tolva_Chunk_Stream;

namespace Tamber4_LobbyBoxSamples
{
// An "HTXT" chunk of the English strings.
void WriteTexts(Tolva_Chunk_Stream& out);
} // namespace Tamber4_LobbyBoxSamples
