#pragma once
// The option records of the player profile: sound, controls and display
// (HUD placement; the platform's own display fields are in
// ZT_Platform_DisplaySettings). Each is a plain record that the options pages
// copy, edit and write back whole, compared with ==.
//
// Stored forms: each record is the body of one profile section (see
// ZT_PlayerProfile.h), fields in member order, bools as one byte, ints and
// floats as 4 bytes. A float that is not finite or lies outside 0 to 1, and an
// int outside its range, reads as its default: a damaged value never reaches
// the mixer or the input code.
//   sound, version 1: 5 volumes (music, effects, speech, voice, master),
//     i32 audio option, 3 bools (dialogue subtitles, subtitles, override
//     dialogue language).
//   controls, version 1: i32 layout (0 to 3), invert Y, 2 extra switches,
//     auto-centre view, auto reload, auto jump, remember zoom (bools), 1 kept
//     byte, 4 sensitivities (X, Y, X aim, Y aim), vibration, motion controls
//     (bools), 2 motion sensitivities, motion invert Y (bool).
//   display, version 1: HUD horizontal, vertical and minimum positions.
//
// Threads: main thread.

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_SoundSettings
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNumVolumes = 5;
    // Music, effects, speech, voice, master.
    static constexpr float s_afDEFAULT_VOLUME[kuNumVolumes] = {0.7f, 1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr int kiDefaultAudioOption = 2;

    ZT_SoundSettings() { SetLocalToDefaults(); }
    bool operator==(ZT_SoundSettings const&) const = default;

    void SetLocalToDefaults();
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (record unchanged) when cut short or of a version not known.
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    float m_fMusicVolume;
    float m_fEffectsVolume;
    float m_fSpeechVolume;
    float m_fVoiceVolume;
    float m_fMasterVolume;
    int m_iAudioOption;
    bool m_bDialogueSubtitles;
    bool m_bSubtitles;
    bool m_bOverrideDialogueLanguage;
};

class ZT_ControlsSettings
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr int kiMaxLayout = 3;
    // The sensitivity defaults come from this tuning blueprint when its type is loaded.
    static constexpr unsigned int kuTuningBlueprintType = 0xC53E9AE1u;
    static constexpr unsigned int kuTuningBlueprint = 0xC3E17480u;
    static constexpr unsigned int kuSensitivityXHash = 0xAB311FE8u;
    static constexpr unsigned int kuSensitivityYHash = 0xB2E2C547u;

    ZT_ControlsSettings()
    {
        SetLocalToDefaults(false);
        SetLocalMotionControlsToDefaults();
    }
    bool operator==(ZT_ControlsSettings const&) const = default;

    // bKeepSwitches keeps the two extra switches and auto-centre view.
    void SetLocalToDefaults(bool bKeepSwitches);
    void SetLocalMotionControlsToDefaults();
    // Brings the vibration switch into force (the camera shakes' rumble).
    void ApplySettings() const { ApplyShakeSettings(); }
    void ApplyShakeSettings() const;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    int m_iLayout;
    bool m_bInvertYAxis;
    // Two switches the options pages do not show; kept with the record.
    bool m_abExtraSwitches[2];
    bool m_bAutoCentreView;
    bool m_bAutoReload;
    bool m_bAutoJump;
    bool m_bRememberZoomLevel;
    unsigned char m_ucKeptByte;
    float m_fXSensitivity;
    float m_fYSensitivity;
    float m_fXAimSensitivity;
    float m_fYAimSensitivity;
    bool m_bVibration;
    bool m_bMotionControlsEnabled;
    float m_fMotionHorizontalSensitivity;
    float m_fMotionVerticalSensitivity;
    bool m_bMotionInvertYAxis;
};

class ZT_DisplaySettings
{
public:
    static constexpr unsigned int kuVersion = 1;

    ZT_DisplaySettings() { SetLocalToDefaults(); }
    bool operator==(ZT_DisplaySettings const&) const = default;

    void SetLocalToDefaults();
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    float m_fHUDHorizontalPosition;
    float m_fHUDVerticalPosition;
    float m_fHUDMinimumPosition;
};
