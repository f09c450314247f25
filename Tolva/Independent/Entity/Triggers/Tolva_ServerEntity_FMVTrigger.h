#pragma once
// Tolva_ServerEntity_FMVTrigger: plays a full-screen movie on every client
// (message 227) when a designer's message triggers it, or by itself on its
// first update after activation when play-on-activation is set. The saved
// triggered flag keeps a restored game from starting an automatic movie
// again; a trigger message plays the movie whatever the flag says.
//
// Message 227 (76 bytes): file name (64 bytes, NUL-terminated, cut to 63
// characters), render option, skip delay, loop (one byte each), one unused
// byte, sound channel u32, mixer preset u32.
//
// Record (after the trigger record): version i32 (3 written); version 0:
// flags u32 (bit 8 play on activation) and the file name; version 1: file
// name, render option i32, skip delay byte, play-on-activation and loop
// bytes; version 2 adds the triggered byte before loop; version 3 adds the
// sound channel and mixer preset (u32 each). A negative version reads
// nothing more.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

#include <cstdint>

class Tolva_ServerEntity_FMVTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 28;
    static constexpr char const* kszClassName = "TolvaEntityClass_FMVTrigger";
    static constexpr int kiRecordVersion = 3;
    static constexpr unsigned short kusMsgPlayMovie = 227;
    static constexpr unsigned int kuFileNameBytes = 64;
    static constexpr unsigned int kuMessageBytes = 76;
    static constexpr unsigned int kuOldFlagPlayOnActivation = 1u << 8;

    struct Settings
    {
        Tolva_String xFileName;
        int iRenderOption = 1;
        uint8_t ucSkipDelay = 2;
        bool bPlayOnActivation = false;
        bool bTriggered = false;
        bool bLoop = false;
        unsigned int uSoundChannel = 0;
        unsigned int uMixerPreset = 0;
    };

    // Run-time trigger: starts active.
    explicit Tolva_ServerEntity_FMVTrigger(unsigned short usClassID);
    Tolva_ServerEntity_FMVTrigger(unsigned short usClassID, unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    // While active with play-on-activation and not yet triggered: plays once.
    void Update() override;
    // Message 227 when there is a file name, then the event 2 blocks.
    void OnTrigger() override;
    bool ShouldTrigger() override { return false; }
    bool IsTriggered() const override { return m_xSettings.bTriggered; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    Settings const& GetSettings() const { return m_xSettings; }
    // Tools and tests.
    void SetSettings(Settings const& xSettings);

    // The payload of message 227 for these settings.
    static void FillMessage(Settings const& xSettings, unsigned char (&aucOut)[kuMessageBytes]);

private:
    Settings m_xSettings;
};
