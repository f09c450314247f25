#pragma once
// What the animals and the birds of a flock share about their models: a
// clip started as a named controller, and the particle effect a dead one
// plays at a marker.
//
//   ZT_CreatureAnimation::PlayController(rxAnimation, kuIdle, uClip, 0x10009u, 1000, nullptr);
//   ZT_CreatureAnimation::AttachDeathEffect(*pxBlueprint, rxAnimation, GetGuid());
//
// Threads: the caller's (the animation's owner).
class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_Blueprint;

namespace ZT_CreatureAnimation
{
// The blueprint's death effect and the marker it plays at.
constexpr unsigned int kuParamDeathEffect = 0x61C3B6C8u;
constexpr unsigned int kuParamDeathEffectMarker = 0x850E1502u;

// Replaces the controller by one playing the clip and sets it playing; the
// blend goes with it, or is deleted when nothing is made (clip 0 or no
// controller). False when nothing plays.
bool PlayController(Tolva_Animation& rxAnimation, unsigned int uController, unsigned int uClip, unsigned int uFlags, unsigned int uPriority,
                    Tolva_AnimationBlend* pxBlend);
// With both the effect and the marker named, a particle-effect attachment of
// that effect hangs at that marker (the animation's list owns it; made as
// the game's particle attachments are). False when none is attached.
bool AttachDeathEffect(Tolva_Blueprint const& rxBlueprint, Tolva_Animation& rxAnimation, unsigned int uOwnerGuid);
// The next clip of a random animation list (0 for no list or another kind).
unsigned int NextAnimationOfList(unsigned int uListHash);
// True while the controller exists and has not finished.
bool IsPlaying(Tolva_Animation const& rxAnimation, unsigned int uController);
// The controller fades back to the one before it over fTime and is then
// destroyed; without a blend to replace (or no time) it finishes now.
// Nothing when there is no such controller.
void FadeOut(Tolva_Animation& rxAnimation, unsigned int uController, float fTime);
} // namespace ZT_CreatureAnimation
