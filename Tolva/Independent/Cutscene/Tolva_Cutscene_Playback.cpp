/*
 * Routes playback questions and actor steps to one installed object, reached through Get, and
 * supplies the default answers. The defaults hold no state: clock and state queries read the
 * cutscene, voice calls go on to the installed presentation, and actor and animation calls go to
 * the actor's body. A replacement can override single steps and inherit the rest.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"

namespace Tolva_Cutscene_Playback_Local
{
namespace
{
Tolva_Cutscene_Playback g_xDefaultPlayback;
// Never null, so Get can dereference it without a test.
Tolva_Cutscene_Playback* g_pxPlayback = &g_xDefaultPlayback;
} // namespace
} // namespace Tolva_Cutscene_Playback_Local

Tolva_Cutscene_Playback& Tolva_Cutscene_Playback::Get() { return *Tolva_Cutscene_Playback_Local::g_pxPlayback; }

// Stores the bare pointer without taking ownership: the object must outlive its use, and passing
// null before destroying it puts the default back.
void Tolva_Cutscene_Playback::Install(Tolva_Cutscene_Playback* pxPlayback)
{
    using namespace Tolva_Cutscene_Playback_Local;
    g_pxPlayback = pxPlayback ? pxPlayback : &g_xDefaultPlayback;
}

bool Tolva_Cutscene_Playback::IsRunning(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.IsPlaying(); }
bool Tolva_Cutscene_Playback::ControlsCamera(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.ControlsCamera(); }
bool Tolva_Cutscene_Playback::IsServerSide(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.m_bServerRun; }
float Tolva_Cutscene_Playback::GetTime(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.GetCurrentTime(); }
int Tolva_Cutscene_Playback::GetSoundTrackVoice(Tolva_Cutscene const& rxCutscene) const { return rxCutscene.GetSoundTrackVoice(); }

// The presentation is looked up on each call, so one installed later takes effect here without
// reinstalling the playback.
bool Tolva_Cutscene_Playback::IsVoicePlaying(int iVoice) const { return Tolva_Cutscene_Presentation::Get().IsVoicePlaying(iVoice); }

void Tolva_Cutscene_Playback::SetVoicePaused(int iVoice, bool bPaused) { Tolva_Cutscene_Presentation::Get().SetVoicePaused(iVoice, bPaused); }

void Tolva_Cutscene_Playback::StartVoice(int iVoice) { Tolva_Cutscene_Presentation::Get().StartVoice(iVoice); }

void Tolva_Cutscene_Playback::InitialiseActor(Tolva_Cutscene_Actor& rxActor) { rxActor.InitialiseBody(); }
// The time step is dropped: UpdateBody takes none.
void Tolva_Cutscene_Playback::UpdateActor(Tolva_Cutscene_Actor& rxActor, float /*fDeltaTime*/) { rxActor.UpdateBody(); }
Tolva_Animation* Tolva_Cutscene_Playback::GetAnimation(Tolva_Cutscene_Actor const& rxActor) const { return rxActor.GetBody(); }
void Tolva_Cutscene_Playback::ChangeAnimation(Tolva_Cutscene_Actor& rxActor, AnimationRequest const& rxRequest)
{
    rxActor.ChangeBodyAnimation(rxRequest);
}
// The caller keeps the identifier returned here, since stopping or removing the layer later needs
// it.
unsigned int Tolva_Cutscene_Playback::PlaySecondaryAnimation(Tolva_Cutscene_Actor& rxActor, AnimationRequest const& rxRequest)
{
    return rxActor.PlayBodySecondaryAnimation(rxRequest);
}
// Takes a blend-out time, unlike RemoveSecondaryAnimation, which passes only the controller.
void Tolva_Cutscene_Playback::StopSecondaryAnimation(Tolva_Cutscene_Actor& rxActor, unsigned int uController, float fBlendOut)
{
    rxActor.StopBodySecondaryAnimation(uController, fBlendOut);
}
void Tolva_Cutscene_Playback::RemoveSecondaryAnimation(Tolva_Cutscene_Actor& rxActor, unsigned int uController)
{
    rxActor.RemoveBodySecondaryAnimation(uController);
}
void Tolva_Cutscene_Playback::ChangeTextureAnimation(Tolva_Cutscene_Actor& rxActor, int iSequence, float fValue, unsigned int uFlags)
{
    rxActor.ChangeBodyTextureAnimation(iSequence, fValue, uFlags);
}
void Tolva_Cutscene_Playback::PlayFacialAnimation(Tolva_Cutscene_Actor& rxActor, unsigned int uHash, float fStartTime, bool bLoop,
                                                  float fWeight)
{
    rxActor.PlayBodyFacialAnimation(uHash, fStartTime, bLoop, fWeight);
}
