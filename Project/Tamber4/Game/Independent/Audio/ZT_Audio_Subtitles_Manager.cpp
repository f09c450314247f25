/*
 * Picks one subtitle a frame from the active instances and publishes its text for the HUD. Update
 * filters each instance by remaining time and type, then lets TakeCandidate compare it with the
 * best so far. A winning bark passes through HoldBark, which may keep the previous bark instead,
 * and Publish copies the text or clears everything. The previous bark's handle and switch time
 * carry over between frames in static members.
 */
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Subtitles_Manager.h"

#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Audio_Subtitles_Manager_Local
{
namespace
{
constexpr float kfStoryRange = 200.0f;
constexpr float kfBinocularsRange = 200.0f;
constexpr float kfRange = 75.0f;

bool IsSpeakerOnScreen(Tolva_Vector_3 const& rxSpeaker)
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // Turns the offset into the camera's own axes, with z as depth. Comparing against z times the
    // tangent avoids a division: at depth 10 and a tangent of 0.75, x may reach 7.5 either way.
    // Only the speaker's position is tested, not whether something hides it.
    const Tolva_Vector_3 x = rxCamera.m_xOrientation.TransformByTranspose(rxSpeaker - rxCamera.m_xPosition);
    return x.z > 0.0f && std::fabs(x.x) <= x.z * rxCamera.m_fTanHalfHorizontalFOV &&
           std::fabs(x.y) <= x.z * rxCamera.m_fTanHalfVerticalFOV;
}

// The candidate's score against the other (both measured the same way; the
// nearer bonus goes to the candidate only when it is strictly nearer, to
// the best otherwise).
unsigned int Score(float fDistance, float fOtherDistance, bool bOnScreen, bool bNearerBonus)
{
    // The weights rank the tests, since 10 and 1 together cannot outweigh 100. At distance 20
    // against 50, the candidate is under 25 and gets the 100. At 30 against 40 neither side does,
    // so being on screen decides before being nearer.
    return (fDistance < fOtherDistance * 0.5f ? 100u : 0u) + (bOnScreen ? 10u : 0u) + (bNearerBonus ? 1u : 0u);
}
} // namespace
} // namespace ZT_Audio_Subtitles_Manager_Local

using namespace ZT_Audio_Subtitles_Manager_Local;

struct ZT_Audio_Subtitles_Manager::SubtitleData
{
    ZT_SubtitleInstance xInstance;
    float fDistance = 0.0f;
    SUBTITLE_TYPE eType = SUBTITLE_TYPE_NONE;
    bool bOnScreen = false;
};

ZT_Audio_Subtitles_Manager::SUBTITLE_TYPE ZT_Audio_Subtitles_Manager::FindSubtitleTypeFromTemplate(unsigned int uHash)
{
    switch (uHash)
    {
    case 0xDE7688B7u:
    case 0xE94B1F3Au: return SUBTITLE_TYPE_1;
    case 0x10984FF6u: return SUBTITLE_TYPE_2;
    case 0x0592D0BBu: return SUBTITLE_TYPE_BARK;  // Barks
    case 0xC9E048B3u: return SUBTITLE_TYPE_4;
    case 0x0413610Du:
    case 0xFFA10DCDu: return SUBTITLE_TYPE_STORY;  // StoryDialogue
    case 0xA84B7A57u: return SUBTITLE_TYPE_6;
    case 0x25C2AF8Au: return SUBTITLE_TYPE_CUTSCENE;  // Cutscene
    // An unlisted template gets type NONE, which DetermineVisibility refuses, so its line is not
    // shown.
    default: return SUBTITLE_TYPE_NONE;
    }
}

bool ZT_Audio_Subtitles_Manager::DetermineVisibility(SUBTITLE_TYPE eType)
{
    ZT_SoundSettings const& rxSound = ZT_Player::s_xPlayerProfile.GetSoundSettings();
    const bool bOutsideCutscene = !ZT_Audio_Neighbours::Get().IsCutsceneControllingCamera();
    switch (eType)
    {
    case SUBTITLE_TYPE_4:
    case SUBTITLE_TYPE_STORY:
    case SUBTITLE_TYPE_6: return rxSound.m_bDialogueSubtitles && bOutsideCutscene;
    case SUBTITLE_TYPE_BARK:
        return rxSound.m_bDialogueSubtitles && bOutsideCutscene &&
               ZT_Settings::GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_SUBTITLED_BARKS);
    case SUBTITLE_TYPE_CUTSCENE:
    {
        const unsigned int uLanguage = Tolva_LocalisedText::GetCurrentLanguage();
        // Cutscene lines follow m_bSubtitles, not the dialogue switch, and do not depend on a
        // cutscene holding the camera.
        return rxSound.m_bSubtitles || (uLanguage != 0 && uLanguage != 6);
    }
    default: return false;
    }
}

bool ZT_Audio_Subtitles_Manager::HasEnoughTimeRemaining(float fRemaining, float fDuration)
{
    // The second test matters only for lines shorter than 0.25 s, where 80 % of the duration is
    // below the hold time. A 0.1 s line could not pass the first test, but passes this one while
    // more than 0.08 s remains.
    return fRemaining > kfHoldTime || fRemaining > 0.8f * fDuration;
}

bool ZT_Audio_Subtitles_Manager::HasSwitchedRecently()
{
    // A time of 0 means no bark switch has been recorded yet, so nothing is held.
    return s_fTimeLastSubtitleActivated > 0.0f &&
           Tolva_Timers::GetLocalScaledTime() - s_fTimeLastSubtitleActivated < kfHoldTime;
}

bool ZT_Audio_Subtitles_Manager::TakeCandidate(SubtitleData const& c, SubtitleData& rxBest, bool& rbHaveBest)
{
    if (c.eType == SUBTITLE_TYPE_CUTSCENE)
    {
        // Taken without a range or score test, so of several cutscene lines the last in instance
        // order replaces the earlier ones.
        rxBest = c;
        rbHaveBest = true;
        return true;
    }
    const bool bInBinoculars = ZT_Audio_Neighbours::Get().IsLocalPlayerInBinoculars();
    const float fRange = c.eType == SUBTITLE_TYPE_STORY ? kfStoryRange : (bInBinoculars ? kfBinocularsRange : kfRange);
    // Written as a negated less-than so that a NaN distance is refused too. A speaker at exactly
    // the range is out.
    if (!(c.fDistance < fRange))
        return false;
    // The enum's numeric order is the priority, so renumbering the types changes which line wins.
    // Only a strictly higher type wins outright; an equal or lower one goes to the score.
    bool bTake = !rbHaveBest || c.eType > rxBest.eType;
    if (!bTake)
    {
        const bool bNearer = c.fDistance < rxBest.fDistance;
        // Exactly one side gets the nearer point, so the two scores cannot be equal. At equal
        // distances it goes to the current best, which keeps its place if both are on screen or
        // both are off.
        bTake = Score(c.fDistance, rxBest.fDistance, c.bOnScreen, bNearer) >
                Score(rxBest.fDistance, c.fDistance, rxBest.bOnScreen, !bNearer);
    }
    if (bTake)
    {
        rxBest = c;
        rbHaveBest = true;
    }
    return bTake;
}

// A new bark does not replace one that changed less than 0.2 s ago and still plays.
int ZT_Audio_Subtitles_Manager::HoldBark(int iBestHandle)
{
    // Returns before the clock is touched, so the hold runs from the switch and is not renewed
    // each frame.
    if (iBestHandle == s_iPreviousBestSubtitleHandle)
        return iBestHandle;
    // If bark A was chosen at 10.0 s and B scores best at 10.1 s, A's handle is returned while A
    // is still active. At 10.3 s B takes over and the clock restarts.
    if (HasSwitchedRecently() && ZT_Audio_Neighbours::Get().IsSubtitleInstanceActive(s_iPreviousBestSubtitleHandle))
        return s_iPreviousBestSubtitleHandle;
    s_fTimeLastSubtitleActivated = Tolva_Timers::GetLocalScaledTime();
    s_iPreviousBestSubtitleHandle = iBestHandle;
    return iBestHandle;
}

void ZT_Audio_Subtitles_Manager::Publish(int iBestHandle, bool bHaveBest)
{
    // Reset also forgets the previous bark, so a frame with nothing to show, a bullet camera or a
    // movie ends any hold.
    if (!bHaveBest || ZT_Game_Core::IsBulletCamActive() || Tolva_FMV::IsPlaying())
    {
        Reset();
        return;
    }
    wchar_t awszText[kuTextCapacity];
    // The text is built in a local buffer, so a failure here leaves the published text and flag as
    // they were.
    if (!ZT_Audio_Neighbours::Get().GenerateSubtitleText(iBestHandle, awszText, kuTextCapacity))
        return;
    // Guarantees an end for the copy below, whatever an installed neighbour wrote into the buffer.
    awszText[kuTextCapacity - 1] = L'\0';
    for (unsigned int u = 0; u < kuTextCapacity; ++u)
        if (!(g_aswzSubtitles[u] = awszText[u]))
            break;
    s_bShowSubtitles = true;
}

void ZT_Audio_Subtitles_Manager::Update()
{
    ZT_Audio_Neighbours const& rxNeighbours = ZT_Audio_Neighbours::Get();
    Tolva_Vector_3 xListener;
    Tolva_Matrix_3x3 xOrientation;
    rxNeighbours.GetListener(xListener, xOrientation);
    SubtitleData xBest;
    bool bHaveBest = false;
    const unsigned int uCount = rxNeighbours.GetNumSubtitleInstances();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        SubtitleData c;
        if (!rxNeighbours.GetSubtitleInstance(u, c.xInstance))
            continue;
        // The previous bark is exempt from the time test. Without this it would drop out during
        // its last 0.2 s, though still playing.
        if (c.xInstance.iHandle != s_iPreviousBestSubtitleHandle &&
            !HasEnoughTimeRemaining(c.xInstance.fRemaining, c.xInstance.fDuration))
            continue;
        c.eType = FindSubtitleTypeFromTemplate(c.xInstance.uTemplateHash);
        if (!DetermineVisibility(c.eType))
            continue;
        // Distance is measured from the listener, but the on-screen test uses the camera, so the
        // two can differ when another listener is installed.
        c.fDistance = (c.xInstance.xSpeakerPosition - xListener).Magnitude();
        c.bOnScreen = IsSpeakerOnScreen(c.xInstance.xSpeakerPosition);
        TakeCandidate(c, xBest, bHaveBest);
    }
    int iBestHandle = xBest.xInstance.iHandle;
    if (bHaveBest && xBest.eType == SUBTITLE_TYPE_BARK)
        iBestHandle = HoldBark(iBestHandle);
    Publish(iBestHandle, bHaveBest);
}

void ZT_Audio_Subtitles_Manager::Reset()
{
    s_iPreviousBestSubtitleHandle = -1;
    // Ending the string at its first character is enough, as readers stop there.
    g_aswzSubtitles[0] = L'\0';
    s_bShowSubtitles = false;
}

bool ZT_Audio_Subtitles_Manager::ConsoleCmd_SubtitlesPopFn(unsigned int, bool, bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("This function prints the highest priority subtitle to the screen.");
        return true;
    }
    // Checks for a movie itself, since one may have started after the last Update. The text goes
    // in as an argument, so a percent sign in a subtitle is not taken as a format.
    Tolva_CommandConsole::Printf(L"%ls", Tolva_FMV::IsPlaying() ? L"" : g_aswzSubtitles);
    return true;
}

void ZT_Audio_Subtitles_Manager::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.SubtitlesPopFn", &ConsoleCmd_SubtitlesPopFn);
    // The console gets the address of the flag itself, so later changes by Publish and Reset need
    // no further call.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ShowSubtitles", &s_bShowSubtitles);
}

void ZT_Audio_Subtitles_Manager::RemoveCmdsAndVars()
{
    Tolva_CommandConsole::RemoveCmd(L"ZT.HUD.SubtitlesPopFn");
    Tolva_CommandConsole::RemoveVar(L"ZT.HUD.ShowSubtitles");
}
