#pragma once
// The world samples of the content set: a level archive with texture,
// material, particle-effect and sky chunks, a companion archive it loads by
// reference and the shared archive its shared references point into.
//
// Threads: the builder's main thread.
#include <string>
#include <vector>

class Tolva_Chunk_Stream;
struct Tolva_Chunk_Header;
class Tolva_Entity_Server;
class Tolva_StaticMessage;
struct Tolva_TimelineTrigger_MessageBlock;

namespace Tamber4_WorldSamples
{
// The level's cutscene kszCutscene: its guard walks a track carrying a
// crate; the engine's events (a subtitle, a trigger, a full-screen flash)
// and then the game's: an x-ray of the guard (kind 1001: the inner layer
// between the markers kszXRayMarkerA and B, from kfXRayTime for
// kfXRayDuration seconds, radius scale kfXRayScale, linear curves) and a
// stop replacing (kind 1000, at kfStopReplacingTime) that shows again the
// entity the guard stands in for. The engine alone reads the engine's three.
char const* const kszCutscene = "guard_walk";
constexpr unsigned int kuEngineCutsceneEvents = 3;
constexpr float kfXRayTime = 2.0f;
constexpr float kfXRayDuration = 1.5f;
constexpr float kfXRayScale = 1.25f;
constexpr int kiXRayLayer = 4;
char const* const kszXRayMarkerA = "spine";
char const* const kszXRayMarkerB = "head";
constexpr float kfStopReplacingTime = 5.8f;

// Writes samples/level.tlx, samples/level_extra.tlx and Misc/Shared.tlx below root.
bool Write(std::string const& root);
// Loads them back through the engine's handlers (with the file layer over
// root); answers the number of failures.
int Check();
// Writes an archive at path: the header, what pfnWrite writes, the end
// marker. False (and a console line) when the file cannot be written.
bool WriteArchive(std::string const& path, void (*pfnWrite)(Tolva_Chunk_Stream&));
// An "ENTI" placement of the entity's server half only (its client halves
// come from the messages the server half sends), written by its own writer.
void WriteServerHalf(Tolva_Chunk_Stream& out, Tolva_Entity_Server const& rxEntity);
// For a content check's "ENTI" handler: the entries of a timeline
// trigger's record (read whole), left as they were when it is damaged.
void ReadTimelineEntries(std::vector<char> const& acRecord, unsigned int uGuid, std::vector<Tolva_TimelineTrigger_MessageBlock>& rxEntries);
// For a content check's static messages: the stored payload bytes kept as
// they are (the builder knows no payload records of the game's).
struct StoredPayload
{
    static constexpr bool kbSizedByStoredLength = true;
    static void Initialise(Tolva_StaticMessage&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage);
};
// For a content check's "ENTI" handler, which looks at placements without
// making their entities: the record after the header, read whole into
// racRecord. False when the stream holds less.
bool ReadEntityRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, std::vector<char>& racRecord);
// The first word of the record of each "ENTI" placement of either class in
// the file, in placement order, for a content check (every chunk handler is
// unregistered before and after). False when the file does not load.
bool ReadFirstRecordWords(char const* szFile, unsigned short usClassA, unsigned short usClassB, std::vector<unsigned int>& rxOut);
// The sample occlusion mesh chunk ("OCMH"): a wall across the first start's
// view (z = 8) and a quad beside it, both facing the start. The level carries
// it, and so does the start-up animation archive, so the running program
// loads it at start-up.
void WriteOcclusionMesh(Tolva_Chunk_Stream& out);
// Whether the visibility system holds that mesh.
bool HasOcclusionMesh();
// The sample environment entry of the resource file (renderer kind 0,
// version 10): six one-triangle strips side by side along x, in one vertex
// and one index buffer, with the default material. The start-up animation
// archive carries it, so the running program builds the strip tree.
void WriteEnvironmentStrips(Tolva_Chunk_Stream& out);
// A one-triangle skin record for the sample soldier (resource kind 1).
void WriteSkinRecord(Tolva_Chunk_Stream& out);
// The sky's stars: a version-0 star resource of four stars.
void WriteSkyStars(Tolva_Chunk_Stream& out);
} // namespace Tamber4_WorldSamples
