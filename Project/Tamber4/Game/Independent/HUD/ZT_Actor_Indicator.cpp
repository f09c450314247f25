/*
 * Runs a progress indicator from a polled value function and publishes the result in the statics
 * of the derived class. StartIndicator accepts a function only while idle; a non-null m_pfnValue
 * is the running state. Update polls it, writes the clamped fraction through the virtual setters
 * and, at 1, calls the virtual Reinitialise, which returns the members and the published metric,
 * flag, type and icon to idle. The statics belong to the class, so instances of one type share
 * them, and the console commands read them without needing an instance.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Indicator.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <climits>
#include <cmath>

namespace ZT_Actor_Indicator_Local
{
namespace
{
constexpr unsigned int kuFallbackBlueprint = 0xFC6BDC99u; // "ActionIndicator"

} // namespace
} // namespace ZT_Actor_Indicator_Local

// ---- base ------------------------------------------------------------------

ZT_Actor_Indicator::~ZT_Actor_Indicator() = default;

void ZT_Actor_Indicator::StartIndicator(ZT_Indicated_ActionType eAction, ValueFunction pfnValue, float fStart, float fEnd,
                                        unsigned int uBlueprintHash)
{
    using namespace ZT_Actor_Indicator_Local;
    if (m_pfnValue)
        return;
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    Tolva_Blueprint const* pxBP = rxN.FindHUDBlueprint(uBlueprintHash);
    if (!pxBP)
        pxBP = rxN.FindHUDBlueprint(kuFallbackBlueprint);
    if (!pxBP)
        return;
    // Hashed once, on the first start that finds a blueprint, and reused afterwards.
    static unsigned int const s_uActionIcon = Tolva_GetHashID("ActionIcon");
    unsigned int const uIcon = pxBP->GetParameterAsHash(s_uActionIcon, 0);
    m_eActionType = eAction;
    m_pfnValue = pfnValue;
    // An empty or reversed range would divide by zero or run backwards.
    if (fEnd > fStart)
    {
        m_fStartValue = fStart;
        m_fEndValue = fEnd;
    }
    else
    {
        m_fStartValue = 0.0f;
        m_fEndValue = 1.0f;
    }
    SetStaticIconHashID(uIcon);
}

void ZT_Actor_Indicator::Update()
{
    using namespace ZT_Actor_Indicator_Local;
    if (!m_pfnValue)
    {
        // An idle indicator reinitialises on each update, so the published metric, flag, type and
        // icon of its class are reset as well.
        Reinitialise();
        return;
    }
    // Before the start value nothing is published, so a start in the future delays the indicator:
    // with a range of 10.5 to 13.5 a value of 10 publishes nothing and 12 publishes 0.5.
    if (m_pfnValue() < m_fStartValue)
        return;
    SetStaticValueParametric(Tolva_Maths::Clamp01((m_pfnValue() - m_fStartValue) / (m_fEndValue - m_fStartValue)));
    SetStaticActionHappening(true);
    // Reinitialise is virtual, so reaching the end also resets the derived statics: when Update
    // returns the metric is back at 1 and the happening flag is false.
    if (GetStaticValueParametric() >= 1.0f && m_pfnValue)
        Reinitialise();
}

void ZT_Actor_Indicator::EndIndicator(ZT_Indicated_ActionType eAction)
{
    // The action has to match, so ending one kind cannot stop an indicator that runs for another.
    if (m_pfnValue && m_eActionType == eAction)
        Reinitialise();
}

void ZT_Actor_Indicator::Reinitialise()
{
    m_eActionType = 0;
    m_pfnValue = nullptr;
    m_fStartValue = 0.0f;
    m_fEndValue = 1.0f;
}

float ZT_Actor_Indicator::GetIndicatorValue() const { return m_pfnValue ? m_pfnValue() : 0.0f; }

float ZT_Actor_Indicator::CalculateParametric() const
{
    if (!m_pfnValue)
        return 0.0f;
    // StartIndicator stores only ranges whose end lies above the start, and the idle range is 0 to
    // 1, so the divisor is positive.
    return Tolva_Maths::Clamp01((m_pfnValue() - m_fStartValue) / (m_fEndValue - m_fStartValue));
}

// ---- action ----------------------------------------------------------------

ZT_Actor_ActionIndicator::~ZT_Actor_ActionIndicator() { ZT_Actor_Indicator::Reinitialise(); }

void ZT_Actor_ActionIndicator::Reinitialise()
{
    ZT_Actor_Indicator::Reinitialise();
    Test_Reset();
}

void ZT_Actor_ActionIndicator::Test_Reset()
{
    s_fAction_ValueParametric = 1.0f;
    s_uAction_ActionType = 0;
    s_bAction_ActionHappening = false;
    s_uAction_IconHashID = 0;
}

bool ZT_Actor_ActionIndicator::Cmd_PopulateIcon(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::PrintRaw(L"This function populates the icon for the action indicator.");
        return true;
    }
    return ZT_HUD_GaugeNeighbours::Get().PopulateTileIcon(s_uAction_IconHashID);
}

void ZT_Actor_ActionIndicator::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ActionIndicator.ActionHappening", &s_bAction_ActionHappening);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.ActionIndicator.ActionMetric", &s_fAction_ValueParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.ActionIndciator.PopulateIcon", &Cmd_PopulateIcon);
}

// ---- fuse ------------------------------------------------------------------

ZT_Actor_FuseIndicator::~ZT_Actor_FuseIndicator() { ZT_Actor_Indicator::Reinitialise(); }

void ZT_Actor_FuseIndicator::Update()
{
    ZT_Actor_Indicator::Update();
    float const fValue = GetIndicatorValue();
    // For a running fuse from 10.5 to 13.5 a value of 12 leaves 1.5, and a value before the start
    // gives 0.
    s_fFuse_TimeRemaining = fValue >= GetStartValue() ? GetEndValue() - fValue : 0.0f;
}

void ZT_Actor_FuseIndicator::Reinitialise()
{
    ZT_Actor_Indicator::Reinitialise();
    s_fFuse_ValueParametric = 1.0f;
    s_uFuse_ActionType = 0;
    s_bFuse_ActionHappening = false;
    s_uFuse_IconHashID = 0;
}

void ZT_Actor_FuseIndicator::Test_Reset()
{
    s_fFuse_ValueParametric = 1.0f;
    s_uFuse_ActionType = 0;
    s_bFuse_ActionHappening = false;
    s_uFuse_IconHashID = 0;
    s_fFuse_TimeRemaining = 0.0f;
}

bool ZT_Actor_FuseIndicator::Cmd_PopulateIcon(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::PrintRaw(L"This function populates the icon for the fuse indicator.");
        return true;
    }
    if (s_uFuse_IconHashID == 0)
        return false;
    ZT_HUD_GaugeNeighbours::Get().PopulateTileIcon(s_uFuse_IconHashID);
    return true;
}

bool ZT_Actor_FuseIndicator::Cmd_PopulateTime(unsigned int uArgument, bool bNoArgument, bool bHelp)
{
    if (bNoArgument && bHelp)
        return true;
    if (uArgument != 0)
        return false;
    // The negated test also turns away NaN, which a plain "less than 0" would let through to the
    // int conversion.
    if (!(s_fFuse_TimeRemaining >= 0.0f))
        return false;
    // A fuse longer than an int can count would overflow the conversion.
    float const fCeiling = std::ceil(s_fFuse_TimeRemaining);
    // As a float INT_MAX becomes 2147483648, and the whole values below it fit an int. Rounding up
    // keeps the last partial second visible: 1.2 left prints 02.
    int const iSeconds = fCeiling >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fCeiling);
    Tolva_CommandConsole::Printf("%02d", iSeconds);
    return true;
}

void ZT_Actor_FuseIndicator::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddVar(L"ZT.HUD.FuseIndicator.IsHappening", &s_bFuse_ActionHappening);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.FuseIndicator.Metric", &s_fFuse_ValueParametric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.FuseIndciator.PopulateIcon", &Cmd_PopulateIcon);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.FuseIndciator.PopulateTime", &Cmd_PopulateTime);
}
