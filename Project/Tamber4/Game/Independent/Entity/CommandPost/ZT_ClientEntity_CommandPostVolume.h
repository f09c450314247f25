#pragma once
// ZT_ClientEntity_CommandPostVolume (class 0x803F): the client half of a
// command post. It follows the server's state (client update 168), runs the
// capture progress between updates as the server does, and tells the
// player: a sound and a HUD notification when a capture starts, is
// interrupted or completes, a notification when the stage begins (0x8150)
// and when a wave ends with the post not captured, and once per completed
// wave or stage a sound when no post was captured in it.
//
// Messages: 168 (20 bytes; short, a state outside 1 to 5 or a progress that
// is not a number: a console line, nothing changes), 169 (the create
// stream: progress, last update time, i32 state, 4 effect guids, position;
// damaged: a console line, nothing changes); 0x8130-0x8132 are consumed;
// the rest go to the client entity.
//
// Made from the create message 169 or from the level's server record
// (CreateFromChunkStream: the server part skipped, the volume group, stage
// and container dropped, the position and effect guids kept). On the
// updateable list from construction; listed in the camera handler's
// target list.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_Message;
struct ZT_Message_CommandPost_ClientUpdate;

class ZT_ClientEntity_CommandPostVolume : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = 0x803F;
    static constexpr unsigned int kuNumEffects = 4;
    static constexpr unsigned int kuNoticeRecovering = 0x5919B5A4u;
    static constexpr unsigned int kuNoticeCaptured = 0x0936B6A1u;
    static constexpr unsigned int kuNoticeCaptureStarted = 0x1D994720u;
    static constexpr unsigned int kuNoticeWaveSurvived = 0x20B4D5D6u;
    static constexpr unsigned int kuNoticeStageBegun = 0xAF1E8433u;

    explicit ZT_ClientEntity_CommandPostVolume(unsigned int uGuid);
    ~ZT_ClientEntity_CommandPostVolume() override;

    // Only for 169: the half of the message's guid, which reads it. Null
    // for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);
    // Null (a console line) when the record is damaged.
    static ZT_ClientEntity_CommandPostVolume* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    // False (nothing changed) when the stream is cut short or damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    // False (nothing changed) for a record outside the states or not a number.
    bool ApplyUpdate(ZT_Message_CommandPost_ClientUpdate const& rxUpdate);

    // 0 when the capture has just started, 1 when it is complete (and 1
    // when the game mode gives no capture time).
    float GetCaptureProgress() const;
    void HandleStateChange();
    void PlaySoundEvent(unsigned int uHash) const;

    int GetState() const { return m_iState; }
    // The game mode's reset: state 0 until the next update.
    void ResetState() { m_iState = 0; }
    float GetRawCaptureProgress() const { return m_fCaptureProgress; }
    unsigned int GetCaptureAttempts() const { return m_ucCaptureAttempts; }
    bool WasCaptured() const { return m_bWasCaptured; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    unsigned int GetEffectGuid(unsigned int uIndex) const { return uIndex < kuNumEffects ? m_auEffectGuids[uIndex] : 999u; }

    static unsigned int GetNumberOfCapturesThisStage();
    static unsigned int GetNumberCapturesThisWave();
    static Tolva_EntityHashTable<ZT_ClientEntity_CommandPostVolume> const& GetList() { return s_xList; }
    // The counters and the played-sound latch back to their start.
    static void Test_Reset();

private:
    void AdvanceProgress();
    void UpdateCompletion();

    float m_fCaptureProgress = 0.0f;
    float m_fLastUpdateTime = 0.0f;
    int32_t m_iState = 4;
    int32_t m_iPreviousState = 4;
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    unsigned int m_auEffectGuids[kuNumEffects] = {999u, 999u, 999u, 999u};
    uint8_t m_ucCaptureAttempts = 0;
    bool m_bWasCaptured = false;
    bool m_bWaveComplete = false;
    bool m_bPendingNotification = false;

    static Tolva_EntityHashTable<ZT_ClientEntity_CommandPostVolume> s_xList;
};
