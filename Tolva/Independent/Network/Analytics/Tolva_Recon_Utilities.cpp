#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Utilities.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

Tolva_Recon_Utilities::ActiveDurationTimer* Tolva_Recon_Utilities::ActiveDurationTimer::s_apxTimers[kuMaxTimers] = {};
unsigned int Tolva_Recon_Utilities::ActiveDurationTimer::s_uRegistered = 0;

unsigned int Tolva_Recon_Utilities::GetTime()
{
    return s_pfnTestClock ? s_pfnTestClock() : Tolva_Timers::GetMSecsSinceStart_Continuous();
}

bool Tolva_Recon_Utilities::IsAnyKeyPressed()
{
    return s_pfnTestKeys ? s_pfnTestKeys() : Tolva_Input::HasAnyKeyBeenPressed(false);
}

void Tolva_Recon_Utilities::DurationTimer::Start()
{
    m_uStart = GetTime();
    // 0 marks a stopped timer: a start at the clock's very first millisecond counts from 1.
    if (m_uStart == 0)
        m_uStart = 1;
}

unsigned int Tolva_Recon_Utilities::DurationTimer::CalculateDuration() const
{
    return IsRunning() ? (GetTime() - m_uStart) / 1000u : 0u;
}

void Tolva_Recon_Utilities::DurationTimer::Read(Tolva_Recon_Report& rxReport, Tolva_Recon_Identifier const& rxId) const
{
    if (IsRunning())
        rxReport.AddInt(rxId, CalculateDuration());
}

void Tolva_Recon_Utilities::UpdateTimer::Initialise(unsigned int uIntervalSeconds, bool bRandomise)
{
    m_uInterval = uIntervalSeconds;
    unsigned int uDelay = uIntervalSeconds;
    if (bRandomise)
    {
        unsigned int const uSpan = uIntervalSeconds < 2 ? 1u : uIntervalSeconds;
        uDelay = 1 + (Tolva_Random::s_xSharedGenerator.Step() >> 1) % uSpan;
    }
    m_uNextDue = GetTime() + uDelay * 1000u;
}

bool Tolva_Recon_Utilities::UpdateTimer::CheckForUpdate() { return CheckForUpdate(GetTime()); }

bool Tolva_Recon_Utilities::UpdateTimer::CheckForUpdate(unsigned int uNow)
{
    // Due when now has passed the due time, by the signed distance: the
    // 32-bit clock may wrap between the two.
    if (m_uInterval == 0 || static_cast<int32_t>(uNow - m_uNextDue) <= 0)
        return false;
    m_uNextDue = uNow + m_uInterval * 1000u;
    return true;
}

unsigned int Tolva_Recon_Utilities::UpdateTimer::GetTimeUntilUpdate() const
{
    int32_t const iLeft = static_cast<int32_t>(m_uNextDue - GetTime());
    return iLeft > 0 ? static_cast<unsigned int>(iLeft) / 1000u : 0u;
}

void Tolva_Recon_Utilities::ActivityDetector::Update()
{
    if (IsAnyKeyPressed())
        m_bActive = true;
}

bool Tolva_Recon_Utilities::ActivityDetector::GetResult()
{
    bool const bResult = m_bActive;
    m_bActive = false;
    return bResult;
}

void Tolva_Recon_Utilities::ActiveDurationTimer::Start()
{
    if (IsRunning())
        return;
    unsigned int uNow = GetTime();
    if (uNow == 0)
        uNow = 1;
    m_xWindow.SetInterval(kuWindowSeconds);
    m_xWindow.Initialise(kuWindowSeconds, false);
    m_uWindowStart = uNow;
    m_uAccumulated = 0;
    m_bActive = false;
    if (s_uRegistered < kuMaxTimers)
        s_apxTimers[s_uRegistered++] = this;
}

void Tolva_Recon_Utilities::ActiveDurationTimer::Deactivate()
{
    if (!IsRunning())
        return;
    m_uWindowStart = 0;
    for (unsigned int u = 0; u < s_uRegistered; ++u)
    {
        if (s_apxTimers[u] != this)
            continue;
        for (unsigned int v = u + 1; v < s_uRegistered; ++v)
            s_apxTimers[v - 1] = s_apxTimers[v];
        s_apxTimers[--s_uRegistered] = nullptr;
        break;
    }
}

void Tolva_Recon_Utilities::ActiveDurationTimer::Update()
{
    if (s_uRegistered == 0)
        return;
    bool const bActivity = IsAnyKeyPressed();
    unsigned int const uNow = GetTime();
    for (unsigned int u = 0; u < s_uRegistered; ++u)
        s_apxTimers[u]->Update(bActivity, uNow);
}

void Tolva_Recon_Utilities::ActiveDurationTimer::Update(bool bActivity, unsigned int uNow)
{
    if (bActivity)
        m_bActive = true;
    if (!m_xWindow.CheckForUpdate(uNow))
        return;
    if (m_bActive)
        m_uAccumulated += uNow - m_uWindowStart;
    m_uWindowStart = uNow ? uNow : 1;
    m_bActive = false;
}

unsigned int Tolva_Recon_Utilities::ActiveDurationTimer::CalculateDuration() const
{
    if (!IsRunning())
        return 0;
    if (!m_bActive && !IsAnyKeyPressed())
        return m_uAccumulated / 1000u;
    return (m_uAccumulated + (GetTime() - m_uWindowStart)) / 1000u;
}

void Tolva_Recon_Utilities::ActiveDurationTimer::Read(Tolva_Recon_Report& rxReport, Tolva_Recon_Identifier const& rxId) const
{
    rxReport.AddInt(rxId, CalculateDuration());
}
