/*
 * Passes the application's life-cycle callbacks on to the movie player, the game, audio, texture
 * streaming and the keyboard state. One shared state ties them together: WillEnterBackground and
 * OnEnterBackground record how far the application has left, and OnEnterForeground restarts things
 * only if one of them ran before it. WillEnterForeground and OnInterrupt neither read nor change
 * that state.
 */
#include "Tolva/Apple/Core/Tolva_Apple_OS.h"

#include "Tolva/Apple/FMV/Tolva_Apple_FMV.h"
#include "Tolva/Apple/Input/Tolva_Apple_KB_Mouse_Controller.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

Tolva_Apple_OS::BackgroundState Tolva_Apple_OS::s_eBackgroundState = Tolva_Apple_OS::BACKGROUND_STATE_ACTIVE;

void Tolva_Apple_OS::WillEnterBackground()
{
    // Set without looking at the old state, so each resign arms OnEnterBackground and
    // OnEnterForeground again after an earlier return.
    s_eBackgroundState = BACKGROUND_STATE_RESIGNING;
    if (Tolva_FMV::IsPlaying())
        TOLVA_TRACED_CALL(Tolva_FMV::Pause());
    else
        TOLVA_TRACED_CALL(Tolva_Core::Project_HandleEnterBackground());
    TOLVA_TRACED_CALL(Tolva_iOS_Audio::OnApplicationWillResignActive());
    TOLVA_TRACED_CALL(Tolva_Apple_KB_Mouse_Controller::ResetKeyStates());
}

void Tolva_Apple_OS::OnEnterBackground()
{
    // Only a repeat is turned away; a call that arrives without a resign before it still unloads
    // the textures.
    if (s_eBackgroundState == BACKGROUND_STATE_IN_BACKGROUND)
        return;
    s_eBackgroundState = BACKGROUND_STATE_IN_BACKGROUND;
    TOLVA_TRACED_CALL(Tolva_Texture_Streaming_System::Test_UnloadAll());
    TOLVA_TRACED_CALL(Tolva_Apple_KB_Mouse_Controller::ResetKeyStates());
}

void Tolva_Apple_OS::WillEnterForeground()
{
    TOLVA_TRACED_CALL(Tolva_Apple_KB_Mouse_Controller::ResetKeyStates());
    // A load in progress presents its own loading screen; leave it alone.
    if (Tolva_RUVO::GetDevice() && Tolva_AsyncLoader::GetState() != Tolva_AsyncLoader::STATE_LOADING)
        TOLVA_TRACED_CALL(Tolva_RUVO::GetDevice()->GetSwapChain()->SkipFrames(1));
}

void Tolva_Apple_OS::OnEnterForeground()
{
    // An activation straight after launch finds state 0 and stops here. A brief resign goes 1 -> 3
    // without passing 2, so it resumes here with its textures never unloaded.
    if (s_eBackgroundState != BACKGROUND_STATE_RESIGNING && s_eBackgroundState != BACKGROUND_STATE_IN_BACKGROUND)
        return;
    s_eBackgroundState = BACKGROUND_STATE_IN_FOREGROUND;
    if (Tolva_FMV::IsPlaying())
    {
        TOLVA_TRACED_CALL(FMVReset_Objc());
        TOLVA_TRACED_CALL(Tolva_FMV::Resume());
    }
    // Whatever the game held when it went to the background is its own to
    // let go, movie or not.
    TOLVA_TRACED_CALL(Tolva_Core::Project_HandleBecomeActive());
    TOLVA_TRACED_CALL(Tolva_iOS_Audio::OnApplicationDidBecomeActive());
    TOLVA_TRACED_CALL(Tolva_Apple_KB_Mouse_Controller::ResetKeyStates());
}

void Tolva_Apple_OS::OnInterrupt()
{
    TOLVA_TRACED_CALL(Tolva_Apple_KB_Mouse_Controller::ResetKeyStates());
}
