#pragma once
// The full-screen effect samples of the level: the "night" template's bloom,
// a radial-blur template and a colour-correction template, written with the
// engine's own template writer, and the grade's 16 x 16 x 16 lookup table
// ("VTEX", an identity grade tinted towards blue), in Samples/level.tlx and
// in the played level. In the played level's entities:
//
//   "ENTI"  an effect volume (class 87, both halves, guid kuEffectVolumeGuid)
//           round the player's start and the camera behind it: the grade
//           at full value and a fog, fading in over kfVolumeFadeIn seconds
//   "ENTI"  a timeline trigger (class 42, guid kuMessageTimelineGuid) that
//           sends the block kfMessageTime seconds into the level: message 39
//           raising kuMessageTemplate to 1 over kfMessageRaiseTime seconds in
//           the default handler
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_FSFX_Template;
class Tolva_StaticMessageBlock;

namespace Tamber4_FSFXSamples
{
// The engine sample's night grade (Samples/level.tlx, priority 7, a bloom
// of two blur pairs; the "storm" override names the next hash).
constexpr unsigned int kuNightTemplate = 0x5A4B0060u;
constexpr int kiNightBlurIterations = 2;
constexpr unsigned int kuBlurTemplate = 0x5A4B3300u;
constexpr unsigned int kuGradeTemplate = 0x5A4B3301u;
// The template message 39 raises: the radial blur (the volume brings the
// grade).
constexpr unsigned int kuMessageTemplate = kuBlurTemplate;
constexpr unsigned int kuEffectVolumeGuid = 15100u;
constexpr unsigned int kuMessageTimelineGuid = 15101u;
constexpr unsigned int kuGradeTableSize = 16;
constexpr float kfVolumeFadeIn = 0.5f;
constexpr float kfMessageTime = 1.0f;
constexpr float kfMessageRaiseTime = 0.5f;
constexpr float kfVolumeFogEnd = 120.0f;
// The box of the effect volume: min x, max x, min y, max y, min z, max z
// (up is -y); it holds the start (0, -1.7, -14) and the camera that
// follows the player near (0.5, -1.6, -16.5).
constexpr float kafEffectVolumeBox[6] = {-4.0f, 4.0f, -5.0f, 1.0f, -22.0f, -9.0f};
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 2;

// The night grade's components (a bloom).
void AddNightComponents(Tolva_FSFX_Template& rxNight);
// The radial-blur and colour-correction templates.
void WriteTemplates(Tolva_Chunk_Stream& rxOut);
// WriteTemplates, then the grade's table.
void Write(Tolva_Chunk_Stream& rxOut);
// The played level's: Write's templates and table, the effect volume and
// the timeline that sends block usBlock.
void WriteLevel(Tolva_Chunk_Stream& rxOut, unsigned short usBlock);
// The timeline's block: message 39 for kuMessageTemplate.
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
// After the level has loaded: the number of failures (a console line each).
int Check(unsigned int uNightHash);
} // namespace Tamber4_FSFXSamples
