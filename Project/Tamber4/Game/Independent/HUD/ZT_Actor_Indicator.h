#pragma once
// ZT_Actor_Indicator: a progress indicator of the player HUD, driven by a
// value function (usually the local scaled clock) from a start to an end
// value. ZT_Actor_ActionIndicator shows an action the player performs over
// time (using an item, defusing, reviving), ZT_Actor_FuseIndicator the
// countdown of a timed explosive. One of each is shown at a time, so each
// publishes its metric, happening flag, action type and icon in class
// statics that HUD pages read through the console names of AddCmdsAndVars.
//
//   xFuse.StartIndicator(uType, &Tolva_Timers::GetLocalScaledTime, fNow + 0.5f, fNow + 3.5f, uBlueprint);
//   every frame: xFuse.Update();       // publishes once the start is reached
//   xFuse.EndIndicator(uType);         // or it ends itself at the end value
//
// A running indicator is never replaced: a second start is ignored until it
// is idle again. The icon comes from the "HUD" blueprint's ActionIcon, with
// the blueprint "ActionIndicator" as the fallback; without either nothing
// starts. Threads: main thread.

// The kind of action indicated; 0 is none (1-8 item categories, 10
// defusing, 16 reviving a partner).
using ZT_Indicated_ActionType = unsigned int;

class ZT_Actor_Indicator
{
public:
    using ValueFunction = float (*)();

    virtual ~ZT_Actor_Indicator();
    ZT_Actor_Indicator(ZT_Actor_Indicator const&) = delete;
    ZT_Actor_Indicator& operator=(ZT_Actor_Indicator const&) = delete;

    void StartIndicator(ZT_Indicated_ActionType eAction, ValueFunction pfnValue, float fStart, float fEnd, unsigned int uBlueprintHash);
    virtual void Update();
    void EndIndicator(ZT_Indicated_ActionType eAction);
    virtual void Reinitialise();

    // The value function's result, 0 when idle.
    float GetIndicatorValue() const;
    // clamp((value - start) / (end - start), 0, 1), 0 when idle.
    float CalculateParametric() const;
    bool IsRunning() const { return m_pfnValue != nullptr; }
    ZT_Indicated_ActionType GetActionType() const { return m_eActionType; }
    float GetStartValue() const { return m_fStartValue; }
    float GetEndValue() const { return m_fEndValue; }

protected:
    ZT_Actor_Indicator() = default;
    virtual void SetStaticValueParametric(float fValue) = 0;
    virtual float GetStaticValueParametric() const = 0;
    virtual void SetStaticActionType(unsigned int uType) = 0;
    virtual void SetStaticActionHappening(bool bHappening) = 0;
    virtual void SetStaticIconHashID(unsigned int uHash) = 0;

private:
    ZT_Indicated_ActionType m_eActionType = 0;
    ValueFunction m_pfnValue = nullptr;
    float m_fStartValue = 0.0f;
    float m_fEndValue = 1.0f;
};

class ZT_Actor_ActionIndicator final : public ZT_Actor_Indicator
{
public:
    ZT_Actor_ActionIndicator() = default;
    ~ZT_Actor_ActionIndicator() override;
    void Reinitialise() override;
    static void AddCmdsAndVars();

    static float GetValueParametric() { return s_fAction_ValueParametric; }
    static unsigned int GetPublishedActionType() { return s_uAction_ActionType; }
    static bool IsActionHappening() { return s_bAction_ActionHappening; }
    static unsigned int GetIconHashID() { return s_uAction_IconHashID; }
    static bool Cmd_PopulateIcon(bool bHelp);
    static void Test_Reset();

private:
    void SetStaticValueParametric(float fValue) override { s_fAction_ValueParametric = fValue; }
    float GetStaticValueParametric() const override { return s_fAction_ValueParametric; }
    void SetStaticActionType(unsigned int uType) override { s_uAction_ActionType = uType; }
    void SetStaticActionHappening(bool bHappening) override { s_bAction_ActionHappening = bHappening; }
    void SetStaticIconHashID(unsigned int uHash) override { s_uAction_IconHashID = uHash; }

    static inline float s_fAction_ValueParametric = 1.0f;
    static inline unsigned int s_uAction_ActionType = 0;
    static inline bool s_bAction_ActionHappening = false;
    static inline unsigned int s_uAction_IconHashID = 0;
};

class ZT_Actor_FuseIndicator final : public ZT_Actor_Indicator
{
public:
    ZT_Actor_FuseIndicator() = default;
    ~ZT_Actor_FuseIndicator() override;
    void Update() override;
    void Reinitialise() override;
    static void AddCmdsAndVars();

    static float GetValueParametric() { return s_fFuse_ValueParametric; }
    static unsigned int GetPublishedActionType() { return s_uFuse_ActionType; }
    static bool IsActionHappening() { return s_bFuse_ActionHappening; }
    static unsigned int GetIconHashID() { return s_uFuse_IconHashID; }
    static float GetTimeRemaining() { return s_fFuse_TimeRemaining; }
    static bool Cmd_PopulateIcon(bool bHelp);
    static bool Cmd_PopulateTime(unsigned int uArgument, bool bNoArgument, bool bHelp);
    static void Test_Reset();

private:
    void SetStaticValueParametric(float fValue) override { s_fFuse_ValueParametric = fValue; }
    float GetStaticValueParametric() const override { return s_fFuse_ValueParametric; }
    void SetStaticActionType(unsigned int uType) override { s_uFuse_ActionType = uType; }
    void SetStaticActionHappening(bool bHappening) override { s_bFuse_ActionHappening = bHappening; }
    void SetStaticIconHashID(unsigned int uHash) override { s_uFuse_IconHashID = uHash; }

    static inline float s_fFuse_ValueParametric = 1.0f;
    static inline unsigned int s_uFuse_ActionType = 0;
    static inline bool s_bFuse_ActionHappening = false;
    static inline unsigned int s_uFuse_IconHashID = 0;
    static inline float s_fFuse_TimeRemaining = 0.0f;
};
