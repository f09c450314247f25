#pragma once
// ZT_HUD_RewardPopup: the HUD's reward popup: a reward's name and its
// progress text ("3/5") shown for a number of seconds. The HUD handler owns
// one and counts it down once a frame while game time runs; the menu data
// reads it through "ZT.HUD.RenderRewardPopup" and the two populate commands.
//
//   xPopup.Show(pwszName, L"3/5", 4.0f);
//   every frame: xPopup.Update(fFrameTime, bGameTimeRunning);
//
// The name is kept by pointer (localised texts outlive the popup); the
// progress text is copied and cut to 31 characters. Threads: main thread.
class ZT_HUD_RewardPopup
{
public:
    static constexpr unsigned int kuProgressCapacity = 32;

    // Starts (or restarts) the popup for fSeconds. Seconds that are not a
    // finite number above 0 show nothing and print a console line; false then.
    bool Show(wchar_t const* pwszName, wchar_t const* pwszProgress, float fSeconds);
    void Hide();
    // While shown and game time runs, the time left falls by the frame time.
    void Update(float fFrameTime, bool bGameTimeRunning)
    {
        if (m_fRewardPopupTimer > 0.0f && bGameTimeRunning)
            m_fRewardPopupTimer -= fFrameTime;
    }

    bool IsShown() const { return m_fRewardPopupTimer > 0.0f; }
    float GetTimer() const { return m_fRewardPopupTimer; }
    void SetTimer(float fSeconds) { m_fRewardPopupTimer = fSeconds; }
    // Null while no name was given.
    wchar_t const* GetName() const { return m_pwszRewardPopupName; }
    // Empty while no progress was given.
    wchar_t const* GetProgress() const { return m_awcRewardPopupProgress; }

private:
    float m_fRewardPopupTimer = 0.0f;
    wchar_t const* m_pwszRewardPopupName = nullptr;
    wchar_t m_awcRewardPopupProgress[kuProgressCapacity] = {};
};
