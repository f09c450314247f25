// ZT_Audio_Neighbours' default answers from the built systems (the speaker
// actors' answers are the client actor's, ZT_ClientEntity_Actor_Stance.cpp;
// the listener's are the dialogue management's).
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"

bool ZT_Audio_Neighbours::IsLocalPlayerInBinoculars() const { return ZT_Actor_HUDHandler::IsInBinoculars(); }

unsigned int ZT_Audio_Neighbours::GetNumSubtitleInstances() const { return Tolva_Dialogue_Subtitles::GetNumSubtitleInstances(); }

bool ZT_Audio_Neighbours::GetSubtitleInstance(unsigned int uIndex, ZT_SubtitleInstance& rxOut) const
{
    // An index at or past the count leaves rxOut untouched.
    if (uIndex >= Tolva_Dialogue_Subtitles::GetNumSubtitleInstances())
        return false;
    // The fields are copied out, so the caller holds a snapshot of the instance as it was at this
    // call.
    Tolva_Dialogue_Subtitle_Instance const& rxInstance = Tolva_Dialogue_Subtitles::GetSubtitleInstanceIterator()[uIndex];
    rxOut.iHandle = rxInstance.GetHandle();
    rxOut.uTemplateHash = rxInstance.GetLineTemplate();
    rxOut.fRemaining = rxInstance.GetSubtitleTimeRemaining();
    rxOut.fDuration = rxInstance.GetSubtitleDuration();
    rxOut.xSpeakerPosition = rxInstance.GetPosition();
    return true;
}

bool ZT_Audio_Neighbours::IsSubtitleInstanceActive(int iHandle) const { return Tolva_Dialogue_Subtitles::IsActiveSubtitleInstance(iHandle); }

bool ZT_Audio_Neighbours::GenerateSubtitleText(int iHandle, wchar_t* pwszOut, unsigned int uCapacity) const
{
    // An unknown handle gives a null instance, which ends in the same false result as a line
    // without text.
    Tolva_Dialogue_Subtitle_Instance* const pxInstance = Tolva_Dialogue_Subtitles::GetSubtitleInstance(iHandle);
    wchar_t const* const pwszText = pxInstance ? pxInstance->GenerateSubtitleText() : nullptr;
    // Empty text counts as none. A capacity of 0 is refused because the terminator below needs at
    // least one place.
    if (!pwszText || !*pwszText || !pwszOut || uCapacity == 0)
        return false;
    unsigned int u = 0;
    // Stops one short of the capacity to leave room for the terminator: with a capacity of 4,
    // "Hello" becomes "Hel". Cut text still returns true.
    for (; pwszText[u] && u + 1 < uCapacity; ++u)
        pwszOut[u] = pwszText[u];
    pwszOut[u] = L'\0';
    return true;
}

void ZT_Audio_Neighbours::ClearSubtitleInstances() { Tolva_Dialogue_Subtitles::ClearAllSubtitleInstances(); }

// This is a count, so with two cutscenes holding the camera it stays true until both have let go.
bool ZT_Audio_Neighbours::IsCutsceneControllingCamera() const { return Tolva_Render::GetNumCutscenesControllingCamera() > 0; }
