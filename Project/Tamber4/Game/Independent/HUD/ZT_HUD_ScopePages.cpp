/*
 * Runs the scope and binoculars HUD pages from console commands: their depth-of-field effect, the
 * scope's zoom-click effect and timed ammo and stance displays, and the text for magnification and
 * upgrade levels. A page's OnInit reads its tuning from blueprints into static members, OnUpdate
 * works from those members, and OnDeInit sets the effects back to 0, so OnInit has to come first.
 * Game state is reached through ZT_HUD_ScopePages_Neighbours, which Set can replace. The focus
 * arithmetic and the magnification text sit in ZT_HUD_ScopeFocus and depend only on their
 * arguments.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"

#include "Project/Tamber4/Game/Apple/Rendering/ZT_RUVO_ScopePrePass.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Handler.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ZT_HUD_ScopePages_Local
{
namespace
{
constexpr unsigned int kuEffectParameter = 0x7A1617D9u;
constexpr unsigned int kauOffsetParameters[4] = {0x9A29F9ADu, 0x2969797Fu, 0x08D95FCEu, 0x390C3CFEu};
// The first two offsets are added to the near focus distance and the last two to the far one, so
// the order must match kauOffsetParameters and Compute.
constexpr float kafDefaultOffsets[4] = {-9999.9f, -10.0f, 20.0f, 50.0f};
constexpr unsigned int kuNearestStartParameter = 0x07E48D9Du;
// Low enough that the default tuning causes no raise in Compute: with a near distance of 0 the
// first value is -9999.9, still above -10000.
constexpr float kfDefaultNearestStart = -10000.0f;
constexpr unsigned int kuZoomClickEffect = 0x85B7E2A2u;
constexpr unsigned int kuZoomClickTime = 0xF9583C57u;
constexpr unsigned int kuZoomClickCurve = 0xA37EC9C0u;
constexpr unsigned int kuHUDType = 0x000194F7u;
constexpr unsigned int kuHUDTuning = 0x94FD5E8Fu;
constexpr unsigned int kuDisplayTime = 0x059B10FDu;
// Measured in the same unit as GetGameFrameTime, whose steps are added up in the blur timers.
constexpr float kfFadeInTime = 0.25f;
constexpr float kfPi = 3.14159265358979f;

// Borrowed, not owned: whoever installs a replacement must keep it alive until Set is called
// again. Null means the built-in default answers.
ZT_HUD_ScopePages_Neighbours* g_pxScopePagesNeighbours = nullptr;

Tolva_Blueprint const* PlayerBlueprint(unsigned int uBlueprint)
{
    // The result can be null when the blueprint is not found, so callers must check it.
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Scope::kuPlayerType, uBlueprint);
}

void ReadFocusTuning(unsigned int uBlueprint, unsigned int& ruEffect, float (&afOffsets)[4])
{
    Tolva_Blueprint const* const pxBlueprint = PlayerBlueprint(uBlueprint);
    // A missing blueprint leaves the effect and offsets as they were. When the blueprint exists
    // but lacks a parameter, the effect becomes 0 and an offset takes its default.
    if (!pxBlueprint)
        return;
    ruEffect = pxBlueprint->GetParameterAsHash(kuEffectParameter, 0);
    for (unsigned int u = 0; u < 4; ++u)
        afOffsets[u] = pxBlueprint->GetParameterAsFloat(kauOffsetParameters[u], kafDefaultOffsets[u]);
}

// One depth-of-field update of a page: false without a player actor.
void UpdateFocus(unsigned int uBlueprint, unsigned int uEffect, float const (&afOffsets)[4], float& rfTimer)
{
    ZT_HUD_ScopePages_Neighbours& rxWorld = ZT_HUD_ScopePages_Neighbours::Get();
    float fNear = 0.0f;
    float fFar = 0.0f;
    // Leaves before the timer moves, so the fade-in does not run down while there are no focus
    // distances.
    if (!rxWorld.GetPlayerFocusDistances(fNear, fFar))
        return;
    // Without a camera handler the timer stands still, which holds the fade at its current point
    // while the distances are still written below.
    if (rxWorld.HasCameraHandler())
        rfTimer += rxWorld.GetGameFrameTime();
    Tolva_Blueprint const* const pxBlueprint = PlayerBlueprint(uBlueprint);
    // Read from the blueprint on each update, unlike the effect and the offsets, which are the
    // ones stored by the page's Initialise.
    float const fNearest = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuNearestStartParameter, kfDefaultNearestStart) : kfDefaultNearestStart;
    float afValues[4];
    ZT_HUD_ScopeFocus::Compute(fNear, fFar, afOffsets, rfTimer, fNearest, afValues);
    rxWorld.SetFocusDistances(uEffect, afValues);
    // Written again on each update, so the effect stays on until the page's Shutdown sets it to 0.
    rxWorld.SetEffectValue(uEffect, 1.0f);
}

bool PrintMagnification(bool bQuarterSteps)
{
    float fBase = 0.0f;
    float fZoomMin = 0.0f;
    float fZoomMax = 0.0f;
    char acText[32];
    // Prints only when the optics are known and give a usable ratio. Otherwise the command stays
    // silent, and it returns true either way.
    if (ZT_HUD_ScopePages_Neighbours::Get().GetOptics(fBase, fZoomMin, fZoomMax) &&
        ZT_HUD_ScopeFocus::FormatMagnification(fBase, fZoomMax, bQuarterSteps, acText))
        Tolva_CommandConsole::Printf("%s", acText);
    return true;
}

bool ScopePagesHelp(bool bHelp, char const* szHelp)
{
    // Printed through "%s" so that a percent sign in the help text is not read as a format. The
    // return value tells the caller that help was asked for and the command's own work should be
    // skipped.
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}
} // namespace
} // namespace ZT_HUD_ScopePages_Local

ZT_HUD_ScopePages_Neighbours& ZT_HUD_ScopePages_Neighbours::Get()
{
    // Built on the first call and kept for the rest of the run, so a reference to the default
    // stays valid after a replacement is installed.
    static ZT_HUD_ScopePages_Neighbours s_xDefault;
    return ZT_HUD_ScopePages_Local::g_pxScopePagesNeighbours ? *ZT_HUD_ScopePages_Local::g_pxScopePagesNeighbours : s_xDefault;
}

void ZT_HUD_ScopePages_Neighbours::Set(ZT_HUD_ScopePages_Neighbours* pxNeighbours) { ZT_HUD_ScopePages_Local::g_pxScopePagesNeighbours = pxNeighbours; }

float ZT_HUD_ScopePages_Neighbours::GetGameFrameTime() const { return Tolva_Timers::GetGameTime(); }

void ZT_HUD_ScopePages_Neighbours::SetFocusDistances(unsigned int uEffect, float const (&afValues)[4])
{
    ZT_Core::SetDoFFSFXFocusDistances(uEffect, afValues[0], afValues[1], afValues[2], afValues[3]);
}

void ZT_HUD_ScopePages_Neighbours::SetEffectValue(unsigned int uEffect, float fValue) { ZT_Core::SetFSFXValue(uEffect, fValue, 0.0f); }

void ZT_HUD_ScopePages_Neighbours::UpdateEffectHandler()
{
    if (Tolva_FSFX_Handler* const pxHandler = ZT_Core::GetFSFXHandler())
        pxHandler->Update();
}

void ZT_HUD_ScopePages_Neighbours::SetScopePrePass(bool bActive) { ZT_RUVO_ScopePrePass::SetActive(bActive); }

unsigned int ZT_HUD_ScopePages_Neighbours::GetBinocularsTaggingLevel() const
{
    return ZT_Player::s_xPlayerProfile.GetItems().GetBinocularsTaggingLevel();
}

unsigned int ZT_HUD_ScopePages_Neighbours::GetBinocularsZoomLevel() const
{
    return ZT_Player::s_xPlayerProfile.GetItems().GetBinocularsZoomLevel();
}

bool ZT_HUD_ScopePages_Neighbours::GetTagCounts(unsigned int& ruCurrent, unsigned int& ruMaximum) const
{
    ZT_Actor_Tagging_System const* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    // Without a live tagging system both counts are left untouched, so callers must rely on the
    // return value or set the counts beforehand.
    if (!pxTagging)
        return false;
    ruCurrent = pxTagging->GetOwnerCurrentTags();
    ruMaximum = pxTagging->GetOwnerMaxTags();
    return true;
}

// Turns the near and far distances into four focus values: add the offsets, scale them up from 0
// during the fade-in, then lift them if they start too near. Near 5 and far 40 with the default
// offsets give -9994.9, -5, 60 and 90.
void ZT_HUD_ScopeFocus::Compute(float fNear, float fFar, float const (&afOffsets)[4], float fTimer, float fNearestStart,
                                float (&afOut)[4])
{
    afOut[0] = fNear + afOffsets[0];
    afOut[1] = fNear + afOffsets[1];
    afOut[2] = fFar + afOffsets[2];
    afOut[3] = fFar + afOffsets[3];
    if (fTimer <= ZT_HUD_ScopePages_Local::kfFadeInTime)
    {
        float const fT = fTimer / ZT_HUD_ScopePages_Local::kfFadeInTime;
        // A timer of 0.125 is half of the fade, so 60 becomes 30 and -5 becomes -2.5. At exactly
        // 0.25 the factor is 1 and the values pass through unchanged.
        for (float& rfValue : afOut)
            rfValue = fT <= 0.0f || rfValue == 0.0f ? 0.0f : fT < 1.0f ? rfValue * fT : rfValue;
    }
    // Runs after the fade, so the lower limit on the first value also holds while the effect is
    // fading in.
    if (fNearestStart > afOut[0])
    {
        // All four values move by the same amount, which keeps their spacing unless one is cut off
        // at 0. With a nearest start of 2, the values -10, -5, 60 and 90 are raised by 12 to 2, 7,
        // 72 and 102.
        float const fRaise = fNearestStart - afOut[0];
        for (float& rfValue : afOut)
            rfValue = std::max(rfValue + fRaise, 0.0f);
    }
}

bool ZT_HUD_ScopeFocus::FormatMagnification(float fBaseFieldOfView, float fZoomMax, bool bQuarterSteps, char (&acOut)[32])
{
    // The text is emptied before any check, so a caller that ignores a false return still holds a
    // valid empty string.
    acOut[0] = 0;
    // No zoom angle (or one that is not a number) has no magnification.
    if (!std::isfinite(fBaseFieldOfView) || !std::isfinite(fZoomMax) || fZoomMax <= 0.0f)
        return false;
    // The zoom angle is in degrees and is converted to radians to match the base field of view. A
    // base of 1.0 and a zoom of 10 degrees give 1.0 / 0.1745 = 5.73, rounded up to 6.
    double const dRatio = std::ceil(static_cast<double>(fBaseFieldOfView) / (static_cast<double>(fZoomMax) * ZT_HUD_ScopePages_Local::kfPi / 180.0));
    // The limit also keeps the text within the buffer: two numbers of -1000000.00 with their
    // separators take 27 characters plus the terminator, out of 32.
    if (!std::isfinite(dRatio) || std::fabs(dRatio) > 1.0e6)
        return false;
    double const dFirst = bQuarterSteps ? std::ceil(dRatio * 4.0) / 4.0 : dRatio;
    std::snprintf(acOut, sizeof acOut, "%2.2fx - %2.2fx", dFirst, dRatio);
    return true;
}

// ---- Scope -----------------------------------------------------------------

void ZT_HUD_Scope::Initialise()
{
    using namespace ZT_HUD_ScopePages_Local;
    // Starts the focus fade-in over each time the page opens.
    s_fBlurTimer = 0.0f;
    ReadFocusTuning(kuScopeBlueprint, s_uScopeCamFSFX, s_afScopeCamFSFXFocusOffsets);
    if (Tolva_Blueprint const* const pxScope = PlayerBlueprint(kuScopeBlueprint))
    {
        s_uZoomClickFSFX = pxScope->GetParameterAsHash(kuZoomClickEffect, 0);
        // The timer starts level with the click's length, which means "finished". Opening the
        // scope therefore plays no click, and one runs only while the timer is below the length.
        s_fZoomClickTime = s_fZoomClickTimer = pxScope->GetParameterAsFloat(kuZoomClickTime, 1.0f);
        s_uZoomClickCurve = pxScope->GetParameterAsHash(kuZoomClickCurve, 0);
    }
    Tolva_Blueprint const* const pxHUD = Tolva_Blueprint_System::GetBlueprintByHashID(kuHUDType, kuHUDTuning);
    s_fHUDDisplayTime = pxHUD ? pxHUD->GetParameterAsFloat(kuDisplayTime, kfDefaultDisplayTime) : kfDefaultDisplayTime;
    // Switched on here and off in Shutdown, so the two calls have to stay paired.
    ZT_HUD_ScopePages_Neighbours::Get().SetScopePrePass(true);
}

// Plays the click by following a curve over its length and holds the effect at 0 once the timer
// has reached the end.
void ZT_HUD_Scope::UpdateZoomClick(float fFrameTime)
{
    if (s_uZoomClickFSFX == 0)
        return;
    ZT_HUD_ScopePages_Neighbours& rxWorld = ZT_HUD_ScopePages_Neighbours::Get();
    if (s_fZoomClickTimer >= s_fZoomClickTime)
    {
        rxWorld.SetEffectValue(s_uZoomClickFSFX, 0.0f);
        return;
    }
    // The timer advances even when the curve is missing, so the click still ends on time.
    s_fZoomClickTimer += fFrameTime;
    Tolva_Graph<float> const* const pxCurve = Tolva_Blueprint_System::GetGraph<float>(kuPlayerType, s_uZoomClickCurve);
    // The curve is read at the elapsed fraction: 0.1 into a click of 0.5 reads it at 0.2. The last
    // step may read slightly past 1, and the next update then writes 0. The check on the length
    // prevents a division by zero.
    if (pxCurve && s_fZoomClickTime > 0.0f)
        rxWorld.SetEffectValue(s_uZoomClickFSFX, pxCurve->GetValueAtTime(s_fZoomClickTimer / s_fZoomClickTime));
}

void ZT_HUD_Scope::Update()
{
    ZT_HUD_ScopePages_Neighbours& rxWorld = ZT_HUD_ScopePages_Neighbours::Get();
    float const fFrameTime = rxWorld.GetGameFrameTime();
    float fNear = 0.0f;
    float fFar = 0.0f;
    // The distances only serve as a check here, since UpdateFocus fetches its own. Without them
    // the blur and the zoom click pause, while the display countdowns below carry on.
    if (rxWorld.GetPlayerFocusDistances(fNear, fFar))
    {
        ZT_HUD_ScopePages_Local::UpdateFocus(kuScopeBlueprint, s_uScopeCamFSFX, s_afScopeCamFSFXFocusOffsets, s_fBlurTimer);
        UpdateZoomClick(fFrameTime);
    }
    // A negative timer means idle. With 0.01 left and a step of 0.016 the timer falls to -0.006,
    // the flag is cleared and later updates skip the block. A flag that is set without its timer
    // is not cleared here.
    if (s_fAmmoDisplayTimer >= 0.0f)
    {
        s_fAmmoDisplayTimer -= fFrameTime;
        if (s_fAmmoDisplayTimer < 0.0f)
            s_bDisplayAmmo = false;
    }
    if (s_fStanceDisplayTimer >= 0.0f)
    {
        s_fStanceDisplayTimer -= fFrameTime;
        if (s_fStanceDisplayTimer < 0.0f)
            s_bDisplayStanceIcons = false;
    }
}

void ZT_HUD_Scope::Shutdown()
{
    ZT_HUD_ScopePages_Neighbours& rxWorld = ZT_HUD_ScopePages_Neighbours::Get();
    // The zeros are written before the handler is updated, so that update already works with the
    // effects off. The page's own Update is not needed for it.
    rxWorld.SetEffectValue(s_uScopeCamFSFX, 0.0f);
    rxWorld.SetEffectValue(s_uZoomClickFSFX, 0.0f);
    rxWorld.UpdateEffectHandler();
    rxWorld.SetScopePrePass(false);
}

void ZT_HUD_Scope::DisplayAmmo(bool bKeepStance)
{
    s_bDisplayAmmo = true;
    s_fAmmoDisplayTimer = s_fHUDDisplayTime;
    // Stance icons that are already showing get the full time again, so both displays go out
    // together. Passing true leaves the stance countdown as it is, and hidden icons are not
    // brought up.
    if (!bKeepStance && s_bDisplayStanceIcons)
        s_fStanceDisplayTimer = s_fHUDDisplayTime;
}

void ZT_HUD_Scope::DisplayStanceIcons()
{
    s_bDisplayStanceIcons = true;
    s_fStanceDisplayTimer = s_fHUDDisplayTime;
    // Mirrors DisplayAmmo: ammo already on screen is extended to the same end time, but is not
    // switched on.
    if (s_bDisplayAmmo)
        s_fAmmoDisplayTimer = s_fHUDDisplayTime;
}

void ZT_HUD_Scope::ResetDisplayConditions()
{
    s_bDisplayAmmo = s_bDisplayStanceIcons = false;
    // The timers go to -1 and not 0, because Update treats 0 as still counting.
    s_fAmmoDisplayTimer = s_fStanceDisplayTimer = -1.0f;
}

void ZT_HUD_Scope::Test_Reset()
{
    ResetDisplayConditions();
    s_fBlurTimer = 0.0f;
    s_uScopeCamFSFX = 0;
    // Restores the offsets by hand because ReadFocusTuning keeps the old ones when the blueprint
    // is missing, which would carry one test's values into the next.
    std::copy(std::begin(ZT_HUD_ScopePages_Local::kafDefaultOffsets), std::end(ZT_HUD_ScopePages_Local::kafDefaultOffsets),
              s_afScopeCamFSFXFocusOffsets);
    s_uZoomClickFSFX = 0;
    // Equal values mean that no click is playing, the same idle state that Initialise sets up.
    s_fZoomClickTime = s_fZoomClickTimer = 1.0f;
    s_uZoomClickCurve = 0;
    s_fHUDDisplayTime = kfDefaultDisplayTime;
    s_bDisplayHeartBeat = false;
}

// The console's entry points for the page. As a nested type it may use the private members of
// ZT_HUD_Scope. The three page commands do nothing when called for help, so asking about OnDeInit
// does not switch the effects off.
struct ZT_HUD_Scope::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            Initialise();
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        if (!bHelp)
            Update();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            Shutdown();
        return true;
    }
    static bool PopulateZoom(bool bHelp)
    {
        if (ZT_HUD_ScopePages_Local::ScopePagesHelp(bHelp, "Returns the current and max zoom level of the scope."))
            return true;
        return ZT_HUD_ScopePages_Local::PrintMagnification(true);
    }
};

void ZT_HUD_Scope::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Scope.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Scope.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Scope.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Scope.Populate.Level.Zoom", &Console::PopulateZoom);
    AddReticleTextureCommand();
}

void ZT_HUD_Scope::AddVariables()
{
    // The flags are registered by address, so the console works on the same variables that Update
    // clears when a display's time runs out.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Scope.DisplayAmmo", &s_bDisplayAmmo);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Scope.DisplayStanceIcons", &s_bDisplayStanceIcons);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.Scope.DisplayHeartBeat", &s_bDisplayHeartBeat);
}

// ---- Binoculars --------------------------------------------------------------

void ZT_HUD_Binoculars::Initialise()
{
    // Restarts the fade-in as the scope does, but the binoculars have no zoom click, no timed
    // displays and no scope pre-pass to set up.
    s_fBlurTimer = 0.0f;
    ZT_HUD_ScopePages_Local::ReadFocusTuning(kuBinocularsBlueprint, s_uBinocularsCamFSFX, s_afBinocularsCamFSFXFocusOffsets);
}

void ZT_HUD_Binoculars::Update()
{
    ZT_HUD_ScopePages_Local::UpdateFocus(kuBinocularsBlueprint, s_uBinocularsCamFSFX, s_afBinocularsCamFSFXFocusOffsets, s_fBlurTimer);
}

void ZT_HUD_Binoculars::Shutdown()
{
    ZT_HUD_ScopePages_Neighbours& rxWorld = ZT_HUD_ScopePages_Neighbours::Get();
    // Only the focus effect needs switching off here. As in the scope's Shutdown, the handler is
    // updated after the zero is written.
    rxWorld.SetEffectValue(s_uBinocularsCamFSFX, 0.0f);
    rxWorld.UpdateEffectHandler();
}

void ZT_HUD_Binoculars::Test_Reset()
{
    s_fBlurTimer = 0.0f;
    s_uBinocularsCamFSFX = 0;
    s_fReticleDistance = 0.0f;
    std::copy(std::begin(ZT_HUD_ScopePages_Local::kafDefaultOffsets), std::end(ZT_HUD_ScopePages_Local::kafDefaultOffsets),
              s_afBinocularsCamFSFXFocusOffsets);
}

struct ZT_HUD_Binoculars::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            Initialise();
        return true;
    }
    static bool OnUpdate(bool)
    {
        Update();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            Shutdown();
        return true;
    }
    static bool PopulateZoom(bool bHelp)
    {
        if (ZT_HUD_ScopePages_Local::ScopePagesHelp(bHelp, "Returns the current and max zoom level of the binoculars."))
            return true;
        return ZT_HUD_ScopePages_Local::PrintMagnification(false);
    }
    // Shared by the level commands. The level is an argument, so it is fetched before the call
    // even when only the help text is printed.
    static bool PrintLevel(bool bHelp, char const* szHelp, unsigned int uLevel)
    {
        if (!ZT_HUD_ScopePages_Local::ScopePagesHelp(bHelp, szHelp))
            Tolva_CommandConsole::Printf("%d", static_cast<int>(uLevel));
        return true;
    }
    static bool DisplayTagging(bool bHelp)
    {
        return PrintLevel(bHelp, "Returns the tagging upgrade level of the binoculars.",
                          ZT_HUD_ScopePages_Neighbours::Get().GetBinocularsTaggingLevel());
    }
    static bool DisplayZoom(bool bHelp)
    {
        return PrintLevel(bHelp, "Returns the zoom upgrade level of the binoculars.", ZT_HUD_ScopePages_Neighbours::Get().GetBinocularsZoomLevel());
    }
    static unsigned int TotalLevel()
    {
        ZT_HUD_ScopePages_Neighbours const& rxWorld = ZT_HUD_ScopePages_Neighbours::Get();
        // The total is the sum of the two upgrade levels: tagging 2 and zoom 1 give 3.
        return rxWorld.GetBinocularsTaggingLevel() + rxWorld.GetBinocularsZoomLevel();
    }
    static bool DisplayTotal(bool bHelp) { return PrintLevel(bHelp, "Returns the total upgrade level of the binoculars.", TotalLevel()); }
    // Prints one more than DisplayTotal does: with a sum of 3 this gives 4.
    static bool PopulateTotal(bool bHelp) { return PrintLevel(bHelp, "Returns the total upgrade level of the binoculars.", TotalLevel() + 1); }
    static bool PopulateTagging(bool bHelp)
    {
        if (ZT_HUD_ScopePages_Local::ScopePagesHelp(bHelp, "Returns the current and max tagging count of the binoculars."))
            return true;
        unsigned int uCurrent = 0;
        unsigned int uMaximum = 0;
        // Prints nothing without a tagging system or when the maximum is 0. Three tags out of five
        // print as "3/5".
        if (ZT_HUD_ScopePages_Neighbours::Get().GetTagCounts(uCurrent, uMaximum) && uMaximum != 0)
            Tolva_CommandConsole::Printf("%d/%d", static_cast<int>(uCurrent), static_cast<int>(uMaximum));
        return true;
    }
};

void ZT_HUD_Binoculars::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.Populate.Level.Zoom", &Console::PopulateZoom);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.Display.Level.Tagging", &Console::DisplayTagging);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.Display.Level.Zoom", &Console::DisplayZoom);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.Display.Level.Total", &Console::DisplayTotal);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.Populate.Level.Tagging", &Console::PopulateTagging);
    Tolva_CommandConsole::AddCmd(L"ZT.HUD.Binoculars.Populate.Level.Total", &Console::PopulateTotal);
    AddReticleCommands();
}
