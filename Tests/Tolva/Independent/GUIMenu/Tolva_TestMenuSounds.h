#pragma once
// A sound placeholder that records the menu sounds played, and named test
// sounds for menu sound types.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <string>
#include <vector>

namespace Tolva_TestMenuSounds
{
struct SoundRecorder final : Tolva_Sound_Event_System::Placeholder
{
    void PlayEvent(Tolva_Sound_Event const* pxEvent, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        m_xPlayed.push_back(pxEvent->GetHash());
        if (piHandle)
            *piHandle = m_iNext++;
    }
    bool IsPlaying(int) override { return true; }
    void Release(int) override {}
    void Stop(int, float, bool) override {}
    std::vector<unsigned int> m_xPlayed;
    int m_iNext = 1;
};

// Installs the recorder and gives menu sound type uType a sound; answers
// its hash.
inline unsigned int GiveMenuSound(unsigned int uType)
{
    bool bExists = false;
    std::string const xName = "menu_test_sound_" + std::to_string(uType);
    unsigned int const uHash = Tolva_Sound_Event_Storage::CreateEvent(xName.c_str(), bExists, 0)->GetHash();
    Tolva_GUIMenu_Audio::SetAudioType(uType, uHash);
    return uHash;
}

// A menu-sound modifier (type 23) with an integer.
inline void AddSoundModifier(Tolva_GUIMenu_Root& rxObject, unsigned int uBits)
{
    Tolva_GUIMenu_Modifier xModifier;
    xModifier.m_uModifyType = Tolva_GUIMenu_CommandManager::kuModifyTypeMenuSounds;
    xModifier.m_uDataType = 1;
    xModifier.m_xValue = {static_cast<unsigned char>(uBits), 0, 0, 0};
    rxObject.AddModifier(xModifier);
}

// Recording from SetUp to TearDown.
struct Recording
{
    Recording()
    {
        Tolva_Sound_Event_System::s_pxPlaceholder = &xSound;
        Tolva_GUIMenu_System::ResetSoundEntries();
    }
    ~Recording()
    {
        Tolva_GUIMenu_System::ResetSoundEntries();
        Tolva_GUIMenu_Audio::Initialise();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
    }
    Recording(Recording const&) = delete;
    Recording& operator=(Recording const&) = delete;
    // The menu sound types (of the uTypes hashes given) played since the
    // last call, in order.
    std::vector<unsigned int> TakeTypes(unsigned int const* puHashes, unsigned int uTypes)
    {
        std::vector<unsigned int> xTypes;
        for (unsigned int uHash : xSound.m_xPlayed)
            for (unsigned int uType = 0; uType < uTypes; ++uType)
                if (puHashes[uType] == uHash)
                    xTypes.push_back(uType);
        xSound.m_xPlayed.clear();
        return xTypes;
    }
    SoundRecorder xSound;
};
} // namespace Tolva_TestMenuSounds
