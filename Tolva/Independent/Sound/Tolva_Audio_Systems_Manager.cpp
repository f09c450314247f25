/*
 * Brings the sound subsystems up and down, resets them and steps them once per update, in fixed
 * orders of named steps passed through a replaceable neighbours object. An update runs either on
 * the calling thread or as a single task. Once initialised, Reset, Shutdown and the next Update
 * wait for that task before touching what it uses, and the same wait sends the notifications its
 * dialogue step queued. The submitted flag and the neighbours pointer have no lock, so the calls
 * that start, await, reset or shut down updates must not overlap.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"

namespace Tolva_Audio_Systems_Manager_Local
{
namespace
{
constexpr Tolva_CPUProfileIndex uPROFILE_SOUND = 12;

// The one audio update task; at most one submission in flight.
Tolva_Task_Function g_xTask(uPROFILE_SOUND, &Tolva_Audio_Systems_Manager::UpdateInternal);
// Whether g_xTask was submitted and not yet waited for.
bool g_bSubmitted = false;

Tolva_Audio_Systems_Manager::Neighbours g_xDefaultNeighbours;
// Not owned: an object given to SetNeighbours must outlive its use here. The update task reads
// this pointer, so it may only be swapped while no update is in flight.
Tolva_Audio_Systems_Manager::Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

void Run(char const* szStep, void (*pfnBuilt)())
{
    g_pxNeighbours->Run(szStep, pfnBuilt);
}

// Drops the bool that Initialise returns, which the step signature has no place for.
void InitialiseAudioSystem()
{
    Tolva_Audio_System::Initialise();
}

// The stream index is cleared after the audio system's own shutdown, so its entries still exist
// while that runs.
void ShutdownAudioSystem()
{
    Tolva_Audio_System::Shutdown();
    Tolva_Audio_System::ClearStreamInfo();
}

void InitialiseDynamicMusic()
{
    Tolva_Dynamic_Music_System::RegisterMessageHandlers();
    Tolva_Dynamic_Music_System::Initialise();
}

void ResetSoundEvents()
{
    Tolva_Sound_Event_System::Reset();
}

void ShutdownSoundEvents()
{
    Tolva_Sound_Event_System::Shutdown();
}

// Must not be reached from inside the update task, which would then be waiting for its own end.
void Wait()
{
    if (!g_bSubmitted)
        return;
    g_xTask.YieldUntilTaskFinished(true);
    // Cleared before the notifications go out, so a handler that leads back here returns at once
    // instead of waiting again.
    g_bSubmitted = false;
    // What the dialogue update queued goes out on this thread.
    Tolva_Dialogue_System::SendQueuedNotifications();
}
} // namespace
} // namespace Tolva_Audio_Systems_Manager_Local

void Tolva_Audio_Systems_Manager::SetNeighbours(Neighbours* pxNeighbours)
{
    using namespace Tolva_Audio_Systems_Manager_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

void Tolva_Audio_Systems_Manager::Initialise()
{
    using namespace Tolva_Audio_Systems_Manager_Local;
    if (s_bIsInitialised)
        return;
    // A failed platform start (no device) does not stop the others.
    Run("Tolva_Audio_System::Initialise", &InitialiseAudioSystem);
    Run("Tolva_Audio_HDRManager::Initialise", &Tolva_Audio_HDRManager::Initialise);
    Run("Tolva_Sound_Mixer_System::Initialise", &Tolva_Sound_Mixer_System::Initialise);
    Run("Tolva_Audio_ReverbManagement::Initialise", &Tolva_Audio_ReverbManagement::Initialise);
    Run("Tolva_Sound_Event_System::Initialise", &Tolva_Sound_Event_System::Initialise);
    Run("Tolva_Dialogue_System::Initialise", &Tolva_Dialogue_System::Initialise);
    Run("Tolva_Phonon_System::Initialise", &Tolva_Phonon_System::Initialise);
    Run("Tolva_Dynamic_Music_System::Initialise", &InitialiseDynamicMusic);
    Run("Tolva_Audio_Architecture::Initialise", &Tolva_Audio_Architecture::Initialise);
    Run("Tolva_Audio_PSA_System::Initialise", &Tolva_Audio_PSA_System::Initialise);
    // Sound draws come from their own generator, seeded here in start-up's
    // fixed order of draws: the audio task's draws then leave the shared
    // generator alone.
    Tolva_Sound_Random::SeedFromShared();
    // Set last: until then UpdateInternal, Reset and Shutdown return without running a step.
    s_bIsInitialised = true;
}

// The flags choose the subsystems, but the wait and the voice chat step happen with any flags,
// even 0. The HDR manager and the audio system share one flag and go last, after the subsystems
// above have been reset.
void Tolva_Audio_Systems_Manager::Reset(unsigned uFlags)
{
    using namespace Tolva_Audio_Systems_Manager_Local;
    if (!s_bIsInitialised)
        return;
    // Without this the task could be inside a subsystem while it is being reset.
    Wait();
    if (uFlags & kuResetMixer)
        Run("Tolva_Sound_Mixer_System::Reset", &Tolva_Sound_Mixer_System::Reset);
    if (uFlags & kuResetDialogue)
        Run("Tolva_Dialogue_System::Reset", &Tolva_Dialogue_System::Reset);
    if (uFlags & kuResetPhonons)
        Run("Tolva_Phonon_System::Reset", &Tolva_Phonon_System::Reset);
    if (uFlags & kuResetDynamicMusic)
        Run("Tolva_Dynamic_Music_System::Reset", &Tolva_Dynamic_Music_System::Reset);
    if (uFlags & kuResetArchitecture)
        Run("Tolva_Audio_Architecture::Reset", &Tolva_Audio_Architecture::Reset);
    if (uFlags & kuResetAutomation)
        Run("Tolva_Audio_PSA_System::Reset", &Tolva_Audio_PSA_System::Reset);
    if (uFlags & kuResetReverb)
        Run("Tolva_Audio_ReverbManagement::Reset", &Tolva_Audio_ReverbManagement::Reset);
    if (uFlags & kuResetSoundEvents)
        Run("Tolva_Sound_Event_System::Reset", &ResetSoundEvents);
    // Voice chat lets go of its audio before the device is reset.
    Run("Tolva_Chat_System::PreAudioReset", &Tolva_Chat_System::PreAudioReset);
    if (uFlags & kuResetAudio)
    {
        Run("Tolva_Audio_HDRManager::Reset", &Tolva_Audio_HDRManager::Reset);
        Run("Tolva_Audio_System::Reset", &Tolva_Audio_System::Reset);
    }
}

// Runs the order of Initialise backwards with one exception: reverb management goes down before
// dynamic music, phonons, dialogue and sound events, although it came up before them.
void Tolva_Audio_Systems_Manager::Shutdown()
{
    using namespace Tolva_Audio_Systems_Manager_Local;
    if (!s_bIsInitialised)
        return;
    Wait();
    Run("Tolva_Audio_PSA_System::Shutdown", &Tolva_Audio_PSA_System::Shutdown);
    Run("Tolva_Audio_Architecture::Shutdown", &Tolva_Audio_Architecture::Shutdown);
    Run("Tolva_Audio_ReverbManagement::Shutdown", &Tolva_Audio_ReverbManagement::Shutdown);
    Run("Tolva_Dynamic_Music_System::Shutdown", &Tolva_Dynamic_Music_System::Shutdown);
    Run("Tolva_Phonon_System::Shutdown", &Tolva_Phonon_System::Shutdown);
    Run("Tolva_Dialogue_System::Shutdown", &Tolva_Dialogue_System::Shutdown);
    Run("Tolva_Sound_Event_System::Shutdown", &ShutdownSoundEvents);
    Run("Tolva_Sound_Mixer_System::Shutdown", &Tolva_Sound_Mixer_System::Shutdown);
    Run("Tolva_Audio_HDRManager::Shutdown", &Tolva_Audio_HDRManager::Shutdown);
    Run("Tolva_Audio_System::Shutdown", &ShutdownAudioSystem);
    // From here Initialise can run again; an Update before that gets no further than the check in
    // UpdateInternal.
    s_bIsInitialised = false;
}

void Tolva_Audio_Systems_Manager::Update()
{
    // These are the standing flags. Flags passed straight to the other overload apply to that one
    // update and leave them unchanged.
    Update(s_uUpdateFlags, true);
}

void Tolva_Audio_Systems_Manager::Update(unsigned uFlags, bool bAsTask)
{
    using namespace Tolva_Audio_Systems_Manager_Local;
    Wait();
    // Written only after the wait, because a running task reads this word between its steps.
    s_uCurrentUpdateFlags = uFlags;
    if (!bAsTask)
    {
        UpdateInternal();
        // Wait sends nothing when no task was submitted, so the inline path has to send the
        // notifications itself.
        Tolva_Dialogue_System::SendQueuedNotifications();
        return;
    }
    // The caller returns while the task may still be running. Its dialogue notifications go out at
    // the next Update, or sooner through WaitForUpdate.
    g_bSubmitted = true;
    Tolva_Task_System::SubmitTask(&g_xTask);
}

void Tolva_Audio_Systems_Manager::WaitForUpdate()
{
    Tolva_Audio_Systems_Manager_Local::Wait();
}

// With flags of 0 the listeners, the audio system and the HDR manager are still updated and
// occlusion updates are switched off; the other steps are skipped.
void Tolva_Audio_Systems_Manager::UpdateInternal()
{
    using namespace Tolva_Audio_Systems_Manager_Local;
    if (!s_bIsInitialised)
        return;
    s_bIsUpdating.store(true, std::memory_order_release);
    Run("Tolva_Audio_System::UpdateListeners", &Tolva_Audio_System::UpdateListeners);
    if (s_uCurrentUpdateFlags & kuUpdateArchitecture)
        Run("Tolva_Audio_Architecture::Update", &Tolva_Audio_Architecture::Update);
    // Written on or off in each update, so with the default neighbours a value set elsewhere
    // through SetOcclusionUpdateEnabled lasts only until this line runs again.
    g_pxNeighbours->SetOcclusionUpdates((s_uCurrentUpdateFlags & kuUpdateOcclusion) != 0);
    // Runs ahead of the mixer, so a master chain chosen during the mixer's step waits for the next
    // update to reach the platform.
    Run("Tolva_Audio_System::Update", &Tolva_Audio_System::Update);
    Run("Tolva_Audio_HDRManager::Update", &Tolva_Audio_HDRManager::Update);
    // Each test reads the word again: a sub-update may change it.
    if (s_uCurrentUpdateFlags & kuUpdateMixer)
        Run("Tolva_Sound_Mixer_System::Update", &Tolva_Sound_Mixer_System::Update);
    if (s_uCurrentUpdateFlags & kuUpdateSoundEvents)
        Run("Tolva_Sound_Event_System::Update", &Tolva_Sound_Event_System::Update);
    if (s_uCurrentUpdateFlags & kuUpdateDialogue)
        Run("Tolva_Dialogue_System::Update", &Tolva_Dialogue_System::Update);
    if (s_uCurrentUpdateFlags & kuUpdatePhonons)
        Run("Tolva_Phonon_System::Update", &Tolva_Phonon_System::Update);
    if (s_uCurrentUpdateFlags & kuUpdateDynamicMusic)
        Run("Tolva_Dynamic_Music_System::Update", &Tolva_Dynamic_Music_System::Update);
    if (s_uCurrentUpdateFlags & kuUpdateReverb)
        Run("Tolva_Audio_ReverbManagement::Update", &Tolva_Audio_ReverbManagement::Update);
    if (s_uCurrentUpdateFlags & kuUpdateAutomation)
        Run("Tolva_Audio_PSA_System::Update", &Tolva_Audio_PSA_System::Update);
    // The release store pairs with an acquire load: a thread that reads this false that way also
    // sees what the update wrote.
    s_bIsUpdating.store(false, std::memory_order_release);
}

void Tolva_Audio_Systems_Manager::Neighbours::SetOcclusionUpdates(bool bOn) { Tolva_Audio_System::SetOcclusionUpdateEnabled(bOn); }
