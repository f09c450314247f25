#pragma once
// Kovo_Gamescene_AnimTemplatePlayback: how an animation template entry
// becomes an animation controller, shared by the client handler and the
// template move: the entry's controller flags, its blend by tween type, and
// the controller made in a group at a parametric time.
//
// Threads: the thread that updates the animation; tween type 3 steps the
// engine's shared random generator.
class Kovo_Gamescene_AnimTemplate_Entry;
class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_AnimationController_Group;

namespace Kovo_Gamescene_AnimTemplatePlayback
{
// Controller flags: the extraction and full-weight defaults with entry flag
// 0x80, loop for 0x001, reversed for 0x004, mirrored for 0x020.
unsigned int GetControllerFlags(Kovo_Gamescene_AnimTemplate_Entry const* pxEntry);
// Type 0 an immediate tween, 1 a tween, 2 an animated tween, 3 a secondary
// tween of a random weight between the entry's bounds; with no tween-in
// time the weight is full at once. Null without memory.
Tolva_AnimationBlend* BuildBlend(Kovo_Gamescene_AnimTemplate_Entry const& rxEntry);
// A time above 1 wrapped into (0, 1] as whole steps of 1 would leave it
// (an exact multiple gives 1); a time no step could reduce gives 0.
float WrapParametricTime(float fTime);
// A controller of the clip in the group (the root when null) with an
// automatic id; its id, or 0 when it cannot be made or has no clip (the
// blend is deleted then).
unsigned int Play(Tolva_Animation& rxAnimation, unsigned int uFlags, unsigned int uPriority, unsigned int uAnimHash,
                  Tolva_AnimationBlend* pxBlend, Tolva_AnimationController_Group* pxGroup, float fParametricTime);
} // namespace Kovo_Gamescene_AnimTemplatePlayback
