/*
 * Gives the sound, controls and display records their defaults, their stored form and their repair
 * on loading. Each read refuses a foreign version, takes all fields in the order the matching
 * write used, and gives up if the reader reports a failure. Then it replaces out-of-range values
 * one by one and changes the live record last, so a failed read leaves it untouched. Loading does
 * not put the vibration switch into force; that takes a call to ApplySettings.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <cmath>

namespace ZT_ProfileSettings_Local
{
namespace
{
// A stored fraction, or the default when it is not a number in 0 to 1.
float Fraction(float fStored, float fDefault)
{
    // Values outside the range are replaced, not clamped: a stored music volume of 1.2 becomes the
    // default 0.7, not 1.0. Both 0 and 1 are accepted, and the finite test turns away NaN and the
    // infinities.
    return std::isfinite(fStored) && fStored >= 0.0f && fStored <= 1.0f ? fStored : fDefault;
}

int Bounded(int iStored, int iMinimum, int iMaximum, int iDefault)
{
    // Both limits are included: with 0 to 3 and default 0, a stored 3 stays and a 4 becomes 0.
    return iStored >= iMinimum && iStored <= iMaximum ? iStored : iDefault;
}
} // namespace
} // namespace ZT_ProfileSettings_Local

// ---------------------------------------------------------------------------
// Sound

void ZT_SoundSettings::SetLocalToDefaults()
{
    // The indices follow the order of the default table, which is also the stored order;
    // ReadFromRecord uses the same pairing for its fallbacks.
    m_fMusicVolume = s_afDEFAULT_VOLUME[0];
    m_fEffectsVolume = s_afDEFAULT_VOLUME[1];
    m_fSpeechVolume = s_afDEFAULT_VOLUME[2];
    m_fVoiceVolume = s_afDEFAULT_VOLUME[3];
    m_fMasterVolume = s_afDEFAULT_VOLUME[4];
    m_iAudioOption = kiDefaultAudioOption;
    m_bDialogueSubtitles = true;
    m_bSubtitles = true;
    m_bOverrideDialogueLanguage = false;
}

void ZT_SoundSettings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // 27 bytes: five floats, one int and three one-byte bools.
    rxStream << m_fMusicVolume << m_fEffectsVolume << m_fSpeechVolume << m_fVoiceVolume << m_fMasterVolume
             << m_iAudioOption << m_bDialogueSubtitles << m_bSubtitles << m_bOverrideDialogueLanguage;
}

bool ZT_SoundSettings::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using namespace ZT_ProfileSettings_Local;
    if (uVersion != kuVersion)
        return false;
    // Raw volumes stay apart from the record until they have been checked.
    float afVolumes[kuNumVolumes] = {};
    ZT_SoundSettings xRead;
    for (float& rfVolume : afVolumes)
        rxIn.Read(rfVolume);
    rxIn.Read(xRead.m_iAudioOption);
    rxIn.ReadBool(xRead.m_bDialogueSubtitles);
    rxIn.ReadBool(xRead.m_bSubtitles);
    rxIn.ReadBool(xRead.m_bOverrideDialogueLanguage);
    // The results of the single reads are ignored above; this one check decides for all of them.
    if (!rxIn.IsOk())
        return false;
    // Each volume is repaired alone, so one damaged value does not cost the player the other four.
    xRead.m_fMusicVolume = Fraction(afVolumes[0], s_afDEFAULT_VOLUME[0]);
    xRead.m_fEffectsVolume = Fraction(afVolumes[1], s_afDEFAULT_VOLUME[1]);
    xRead.m_fSpeechVolume = Fraction(afVolumes[2], s_afDEFAULT_VOLUME[2]);
    xRead.m_fVoiceVolume = Fraction(afVolumes[3], s_afDEFAULT_VOLUME[3]);
    xRead.m_fMasterVolume = Fraction(afVolumes[4], s_afDEFAULT_VOLUME[4]);
    *this = xRead;
    return true;
}

// ---------------------------------------------------------------------------
// Controls

void ZT_ControlsSettings::SetLocalToDefaults(bool bKeepSwitches)
{
    // The motion-control fields are not touched here; they have their own reset, and the
    // constructor calls both.
    m_iLayout = 0;
    m_bInvertYAxis = false;
    // The constructor passes false, because on a fresh object these three members would otherwise
    // stay uninitialised.
    if (!bKeepSwitches)
    {
        m_abExtraSwitches[0] = m_abExtraSwitches[1] = false;
        m_bAutoCentreView = false;
    }
    m_bAutoReload = true;
    m_bAutoJump = true;
    m_bRememberZoomLevel = true;
    m_ucKeptByte = 0;
    // Stays in force when the tuning type or its blueprint is absent.
    m_fXSensitivity = m_fYSensitivity = m_fXAimSensitivity = m_fYAimSensitivity = 0.5f;
    if (Tolva_Blueprint_System::TypeExists(kuTuningBlueprintType))
    {
        Tolva_Blueprint const* pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningBlueprintType, kuTuningBlueprint);
        if (pxTuning)
        {
            // One tuning value serves both looking and aiming on an axis; the player can set them
            // apart later.
            m_fXSensitivity = m_fXAimSensitivity = pxTuning->GetParameterAsFloat(kuSensitivityXHash, 0.5f);
            m_fYSensitivity = m_fYAimSensitivity = pxTuning->GetParameterAsFloat(kuSensitivityYHash, 0.5f);
        }
    }
    m_bVibration = true;
}

void ZT_ControlsSettings::SetLocalMotionControlsToDefaults()
{
    m_bMotionControlsEnabled = false;
    m_fMotionHorizontalSensitivity = 0.5f;
    m_fMotionVerticalSensitivity = 0.5f;
    m_bMotionInvertYAxis = false;
}

void ZT_ControlsSettings::ApplyShakeSettings() const
{
    // The old state is read before it is overwritten, since the test below needs the change from
    // on to off.
    bool const bWasActive = Tolva_Shake_System::s_bIsRumbleActive;
    Tolva_Shake_System::s_bIsRumbleActive = m_bVibration;
    // Running shakes are stopped just when vibration goes from on to off; applying unchanged
    // settings leaves them alone.
    if (bWasActive && !m_bVibration)
        Tolva_Shake_System::StopAllShakes();
}

void ZT_ControlsSettings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Eighteen fields in 39 bytes. ReadFromRecord repeats this order field by field, so an
    // insertion here shifts everything after it unless the read follows.
    rxStream << m_iLayout << m_bInvertYAxis << m_abExtraSwitches[0] << m_abExtraSwitches[1] << m_bAutoCentreView
             << m_bAutoReload << m_bAutoJump << m_bRememberZoomLevel << m_ucKeptByte << m_fXSensitivity
             << m_fYSensitivity << m_fXAimSensitivity << m_fYAimSensitivity << m_bVibration
             << m_bMotionControlsEnabled << m_fMotionHorizontalSensitivity << m_fMotionVerticalSensitivity
             << m_bMotionInvertYAxis;
}

bool ZT_ControlsSettings::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using namespace ZT_ProfileSettings_Local;
    if (uVersion != kuVersion)
        return false;
    // Built at load time, so the fallbacks carry the tuning blueprint's sensitivities if they are
    // available by then.
    ZT_ControlsSettings const xDefaults;
    ZT_ControlsSettings xRead;
    rxIn.Read(xRead.m_iLayout);
    rxIn.ReadBool(xRead.m_bInvertYAxis);
    rxIn.ReadBool(xRead.m_abExtraSwitches[0]);
    rxIn.ReadBool(xRead.m_abExtraSwitches[1]);
    rxIn.ReadBool(xRead.m_bAutoCentreView);
    rxIn.ReadBool(xRead.m_bAutoReload);
    rxIn.ReadBool(xRead.m_bAutoJump);
    rxIn.ReadBool(xRead.m_bRememberZoomLevel);
    // Carried through unchanged, so loading and saving again preserves it.
    rxIn.Read(xRead.m_ucKeptByte);
    rxIn.Read(xRead.m_fXSensitivity);
    rxIn.Read(xRead.m_fYSensitivity);
    rxIn.Read(xRead.m_fXAimSensitivity);
    rxIn.Read(xRead.m_fYAimSensitivity);
    rxIn.ReadBool(xRead.m_bVibration);
    rxIn.ReadBool(xRead.m_bMotionControlsEnabled);
    rxIn.Read(xRead.m_fMotionHorizontalSensitivity);
    rxIn.Read(xRead.m_fMotionVerticalSensitivity);
    rxIn.ReadBool(xRead.m_bMotionInvertYAxis);
    if (!rxIn.IsOk())
        return false;
    xRead.m_iLayout = Bounded(xRead.m_iLayout, 0, kiMaxLayout, xDefaults.m_iLayout);
    // With a tuning value of 0.6 for X, a stored 1.5 becomes 0.6. The motion sensitivities below
    // fall back to a fixed 0.5, as the tuning does not cover them.
    xRead.m_fXSensitivity = Fraction(xRead.m_fXSensitivity, xDefaults.m_fXSensitivity);
    xRead.m_fYSensitivity = Fraction(xRead.m_fYSensitivity, xDefaults.m_fYSensitivity);
    xRead.m_fXAimSensitivity = Fraction(xRead.m_fXAimSensitivity, xDefaults.m_fXAimSensitivity);
    xRead.m_fYAimSensitivity = Fraction(xRead.m_fYAimSensitivity, xDefaults.m_fYAimSensitivity);
    xRead.m_fMotionHorizontalSensitivity = Fraction(xRead.m_fMotionHorizontalSensitivity, 0.5f);
    xRead.m_fMotionVerticalSensitivity = Fraction(xRead.m_fMotionVerticalSensitivity, 0.5f);
    *this = xRead;
    return true;
}

// ---------------------------------------------------------------------------
// Display

void ZT_DisplaySettings::SetLocalToDefaults()
{
    // 1.0 is the upper end of the range that ReadFromRecord accepts, and its fallback as well.
    m_fHUDHorizontalPosition = 1.0f;
    m_fHUDVerticalPosition = 1.0f;
    m_fHUDMinimumPosition = 1.0f;
}

void ZT_DisplaySettings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_fHUDHorizontalPosition << m_fHUDVerticalPosition << m_fHUDMinimumPosition;
}

bool ZT_DisplaySettings::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using namespace ZT_ProfileSettings_Local;
    if (uVersion != kuVersion)
        return false;
    // The array holds the values until the reader has confirmed all three; reading straight into
    // the members could leave a half-changed record.
    float afPositions[3] = {};
    for (float& rfPosition : afPositions)
        rxIn.Read(rfPosition);
    if (!rxIn.IsOk())
        return false;
    // A bad position falls back to 1.0 while the other two keep their stored values.
    m_fHUDHorizontalPosition = Fraction(afPositions[0], 1.0f);
    m_fHUDVerticalPosition = Fraction(afPositions[1], 1.0f);
    m_fHUDMinimumPosition = Fraction(afPositions[2], 1.0f);
    return true;
}
