#pragma once
// ZT_Platform_DisplaySettings: the display record of the player profile on
// this platform: the HUD placement of ZT_DisplaySettings and the screen
// resolution the player chose (to return to when a change is not
// confirmed), and what the game knows of this device's display: the
// application shell stores the screen's aspect ratio at launch.
//
// Stored form: the HUD part is the profile's display section; the fields
// here are its platform-data section, version 1: u32 width, u32 height, u32
// resolution index, bool full screen (see ZT_PlayerProfile.h).
//
// Threads: the aspect ratio is written once at launch on the main thread and
// read afterwards by anyone; the record is used on the main thread.
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"

class ZT_Platform_DisplaySettings : public ZT_DisplaySettings
{
public:
    static constexpr unsigned int kuPlatformVersion = 1;
    // Seconds a changed resolution waits for the player's confirmation.
    static constexpr float kfConfirmationTime = 15.0f;
    // Largest resolution index the options page offers.
    static constexpr unsigned int kuMaxResolutionIndex = 50;

    // Pixel width / pixel height of the main screen; 0 until launch.
    static inline float s_fAspectRatio = 0.0f;

    ZT_Platform_DisplaySettings() { SetPlatformToDefaults(); }
    bool operator==(ZT_Platform_DisplaySettings const&) const = default;

    // Both parts to their defaults.
    void SetLocalToDefaults()
    {
        ZT_DisplaySettings::SetLocalToDefaults();
        SetPlatformToDefaults();
    }
    void SetPlatformToDefaults()
    {
        m_uResolutionWidth = 0;
        m_uResolutionHeight = 0;
        m_uResolutionIndex = 0;
        m_bFullScreen = true;
    }
    // Width 0 means the screen's own size.
    void SetResolution(unsigned int uWidth, unsigned int uHeight, unsigned int uIndex)
    {
        m_uResolutionWidth = uWidth;
        m_uResolutionHeight = uHeight;
        m_uResolutionIndex = uIndex <= kuMaxResolutionIndex ? uIndex : 0;
    }

    void WritePlatformToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (fields unchanged) when cut short or of a version not known; an
    // index past the list reads as 0.
    bool ReadPlatformFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    unsigned int m_uResolutionWidth;
    unsigned int m_uResolutionHeight;
    unsigned int m_uResolutionIndex;
    bool m_bFullScreen;
};
