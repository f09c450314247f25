#pragma once
// The front end's menu cutscene blueprints, written into samples/levels.tlx
// (loaded at start-up, so they are in before the engine's post-common
// initialisation reads them):
//
//   "BLUE"  type 0x40D0B544: the settings blueprint 0x38B7655D with the
//           look tuning (input pause 1.5 s, centring 0.75 s after a 0.25 s
//           delay, the pull back 0.4 s); the page blueprint of kszFromPage
//           naming kszScene for kszToPage, and its child (history page
//           kszHistoryPage) naming kszTransition for the same page
//
// No front-end scene exists in the sample content, so no controller plays
// them yet.
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_MenuCutsceneSamples
{
constexpr char const* kszFromPage = "SampleMenu";
constexpr char const* kszToPage = "SampleOptions";
constexpr char const* kszHistoryPage = "SampleTitle";
constexpr char const* kszScene = "SampleMenu-SampleOptions";
constexpr char const* kszTransition = "SampleTitle-SampleOptions";
constexpr unsigned int kuChildBlueprint = 11040u;
constexpr float kafTuning[4] = {1.5f, 0.75f, 0.25f, 0.4f};

void WriteBlueprints(Tolva_Chunk_Stream& out);
// Whether the loaded blueprints are the written ones.
bool HasBlueprints();
} // namespace Tamber4_MenuCutsceneSamples
