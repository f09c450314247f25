#pragma once
// The sample level's cutscenes: an opening camera cutscene (kszOpening:
// opening flag, widescreen bars, skippable, kfOpeningEnd seconds; at
// kfOpeningShakeTime a trigger's message 118 starts the sample shake
// kszWalkShake) with its controller (kuOpeningControllerGuid), which starts it on its first update,
// and a messages-only controller (kuMessagesControllerGuid) for the cutscene
// kszMessages, fired by the opening cutscene's end messages: it sends that
// cutscene's messages without playing it; and the bullet camera's handover
// cutscene (kszBulletCamHandover: a camera sweeping for kfHandoverEnd
// seconds) with its controller (kuHandoverControllerGuid), which the
// cutscene's record names as its entity: a bullet-camera cutscene section
// sends that controller its activation message when its stretch is over.
//
// AddWalkCamera gives the level's walking cutscene a camera (blending in
// and out over 1 s, shaking, within look limits) that looks at the guard,
// and kuWalkEvents events after the others: a target change, a time-scale
// fade, a closing screen fade and, at 3 s, a trigger whose message 118
// starts the global shake kszWalkShake (rumble and a small rotation; its
// blueprint and curves are written by Write).
//
// AddWalkAttachments gives the guard (the walk's first actor) kuWalkAttachments
// attachments after its crate: a corona at its head, a spark effect that
// follows it, switched on at 2 s and off at 4 s by kuWalkAttachmentEvents
// attachment events, and a door creak that plays once the camera is within
// 10 m (again after it left and came back).
class Tolva_Chunk_Stream;
class Tolva_Cutscene;

namespace Tamber4_CutsceneSamples
{
char const* const kszOpening = "sample_opening";
char const* const kszMessages = "sample_messages";
// Short enough to end before the sample player's first touch: while it
// holds the camera the player's input goes to the cutscene map.
constexpr float kfOpeningEnd = 0.5f;
constexpr float kfOpeningShakeTime = 0.25f;
constexpr unsigned int kuOpeningControllerGuid = 13400;
constexpr unsigned int kuMessagesControllerGuid = 13401;
char const* const kszBulletCamHandover = "sample_bullet_handover";
constexpr float kfHandoverEnd = 1.0f;
constexpr unsigned int kuHandoverControllerGuid = 13402;
// The three controllers' server halves.
constexpr unsigned int kuEntities = 3;

constexpr unsigned int kuWalkActors = 1;
constexpr unsigned int kuWalkEvents = 4;
char const* const kszWalkShake = "walk_shake";
constexpr unsigned int kuWalkAttachments = 3;
constexpr unsigned int kuWalkAttachmentEvents = 2;
constexpr unsigned int kuWalkSparkAttachment = 12;

void Write(Tolva_Chunk_Stream& out);
void AddWalkCamera(Tolva_Cutscene& rxWalk);
void AddWalkAttachments(Tolva_Cutscene& rxWalk);
} // namespace Tamber4_CutsceneSamples
