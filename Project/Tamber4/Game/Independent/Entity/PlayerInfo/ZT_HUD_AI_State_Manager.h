#pragma once
// ZT_HUD_AI_State_Manager: gathers the AI's awareness events on the server
// and sends the HUD one notification for a burst of them. The first event
// of a burst starts a half-second delay; meanwhile a larger event replaces a
// smaller one. When the delay runs out the chosen event goes out as message
// 0x813D (a one-byte payload, the event) and new events are ignored for
// three seconds.
//
// Events (ZT_HUD_AI_LKP_EVENT) come straight from the HUD form, or from a
// detection cause (ZT_LKP_DETECTION_CAUSE) or a validation-state change
// (ZT_LKP_VALIDATION_STATE) through the tables in the source. A cause or
// change without an event still starts the delay; 12 is "no event".
//
// One manager serves the whole game (ZT_ServerEntity_PlayerInfo owns it);
// Update runs once per server player info and frame, so the delay and the
// cooldown run down once for each of them.
//
// Threads: main thread only.
class ZT_HUD_AI_State_Manager
{
public:
    static constexpr unsigned char kucNoEvent = 12;
    static constexpr unsigned short kusMsgNotification = 0x813D;
    static constexpr float kfDelay = 0.5f;
    static constexpr float kfCooldown = 3.0f;

    void HandleNewLKPDetectionEvent(unsigned int uCause);
    void HandleNewLKPValidateStateChange(unsigned int uOldState, unsigned int uNewState);
    void HandleNewLKPHUDEvent(unsigned char ucEvent);
    // The event becomes the next one when none is chosen or it ranks higher.
    void CheckAndSetNextEvent(unsigned char ucEvent);
    // fGameFrameTime: the frame's game time, in seconds.
    void Update(float fGameFrameTime);
    // Sends the chosen event (none: nothing) and starts the cooldown.
    void SendNewNotificationMessage();

    // The event a detection cause or a validation change maps to; 12 for none.
    static unsigned char EventForDetectionCause(unsigned int uCause);
    static unsigned char EventForValidateStateChange(unsigned int uOldState, unsigned int uNewState);

    float GetDelay() const { return m_fDelay; }
    float GetCooldown() const { return m_fCooldown; }
    unsigned char GetNextEvent() const { return m_ucNextEvent; }

private:
    // Steps 1 and 2 of taking an event: false while cooling down.
    bool StartTakingEvent();

    float m_fDelay = 0.0f;
    float m_fCooldown = 0.0f;
    unsigned char m_ucNextEvent = kucNoEvent;
};
