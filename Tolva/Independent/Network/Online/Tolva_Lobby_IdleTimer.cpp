/*
 * Adds up the seconds without key input while the timer is active and tells the caller frame by
 * frame whether the player is to go; leaving the lobby is the caller's part. Construction takes
 * the tuned times first, then creates the warning box with a pointer back to this timer. Start,
 * Update and Stop share the active flag and the idle time, which outlives Stop and so carries over
 * into the next Start.
 */
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_GUIMenu_MessageBox_Lobby.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

Tolva_Lobby_IdleTimer::Tolva_Lobby_IdleTimer()
{
    InitialiseFromBlueprints();
    // If this allocation fails, GetMessageBox returns null.
    m_pxMessageBox = new (std::nothrow) Tolva_GUIMenu_MessageBox_Lobby_Idle(this);
}

Tolva_Lobby_IdleTimer::~Tolva_Lobby_IdleTimer()
{
    delete m_pxMessageBox;
}

void Tolva_Lobby_IdleTimer::InitialiseFromBlueprints()
{
    Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuTuningBlueprint);
    // Without the blueprint the three times keep their current values, at construction the member
    // defaults.
    if (!pxTuning)
        return;
    m_fKickTime = pxTuning->GetParameterAsFloat(kuKickTimeParameter, m_fKickTime);
    m_fWarningTime = pxTuning->GetParameterAsFloat(kuWarningTimeParameter, m_fWarningTime);
    m_fGraceTime = pxTuning->GetParameterAsFloat(kuGraceTimeParameter, m_fGraceTime);
}

bool Tolva_Lobby_IdleTimer::IsCounting()
{
    if (!Tolva_Network::GetProjectServerMessageHandler())
        return true;
    return Tolva_Network::GetNumberOfPlayers() == 1 && Tolva_Lobby_System::GetVisibility() == 0;
}

bool Tolva_Lobby_IdleTimer::Start()
{
    if (m_bActive || !Project_CanStart() || Tolva_Lobby_System::IsHostingDedicatedServer())
        return false;
    m_bActive = true;
    // With 240 and 20 the limit is 220: an idle time of 230 restarts at 220, one of 100 stays.
    float const fLimit = m_fWarningTime - m_fGraceTime;
    m_fIdleTime = m_fIdleTime < fLimit ? m_fIdleTime : fLimit;
    return true;
}

bool Tolva_Lobby_IdleTimer::Stop()
{
    bool const bWasActive = m_bActive;
    m_bActive = false;
    return bWasActive;
}

bool Tolva_Lobby_IdleTimer::Update()
{
    return Update(Tolva_Timers::GetFrameTime());
}

bool Tolva_Lobby_IdleTimer::Update(float fFrameTime)
{
    if (!m_bActive)
        return false;
    // Input is tested first, so a key clears the idle time even while paused or not counting.
    if (Tolva_Input::HasAnyKeyBeenPressed(false))
        m_fIdleTime = 0.0f;
    else if (IsCounting() && !IsPaused())
        m_fIdleTime += fFrameTime;
    // The kick test is strict: at exactly 300 of 300 seconds the player stays.
    return ShouldKick();
}

bool Tolva_Lobby_IdleTimer::IsPaused() const
{
    if (m_fIdleTime >= m_fWarningTime)
        return false;
    return Project_IsPaused() || Tolva_AsyncLoader::GetState() == Tolva_AsyncLoader::STATE_LOADING ||
           Tolva_FMV::IsPlaying() ||
           (Tolva_Cutscene_System::GetActiveCamera() && Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_PLAYINGGAME);
}

void Tolva_Lobby_IdleTimer::ResetAccumulatedTime()
{
    if (!m_bActive)
        m_fIdleTime = 0.0f;
}
