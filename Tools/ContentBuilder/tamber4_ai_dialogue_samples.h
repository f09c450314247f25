#pragma once
// The sample level's AI dialogue blueprints, written into
// samples/sample_level.tlx:
//
//   "BLUE"  type "Dialogue": the bark cooldowns (kfCooldown for the
//           categories of kauCooledCategories), the bark lines of voices 0
//           and 1 (the level's recorded "GUARD_HALT" for every category),
//           and the mission's dialogue (named kszMission) with one
//           conversation, kszConversation, between a "Guard" and a "Sentry"
//           in voices 0 and 2, four lines in turn (the patroller's
//           "PATROL_GREET" and "PATROL_ONWARD")
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_AIDialogueSamples
{
constexpr char const* kszMission = "sample_level";
constexpr char const* kszConversation = "sample_conversation";
constexpr float kfCooldown = 5.0f;
constexpr unsigned int kauCooledCategories[] = {12, 23, 44};
constexpr unsigned int kuConversationLines = 4;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_AIDialogueSamples
