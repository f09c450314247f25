// The HUD handler's console commands: what the in-game HUD pages read of
// the player's HUD state (AddConsoleCmds).
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_DamageIndicationSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HealthBarSegmented.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <cmath>

// ---- default neighbours ------------------------------------------------------

namespace ZT_HUD_ConsoleNeighbours_Local
{
namespace
{
// Null means no override, and Get() then falls back to the built-in object. The pointer does not
// own what it points at, so whoever installs an object must keep it alive until another pointer or
// null is set.
ZT_HUD_ConsoleNeighbours* g_pxNeighbours = nullptr;
} // namespace
} // namespace ZT_HUD_ConsoleNeighbours_Local

// The commands below reach game state, text and the radial menu through this one accessor. They
// call it afresh on each use and do not keep the reference, so a change made through Set takes
// effect with the next command.
ZT_HUD_ConsoleNeighbours& ZT_HUD_ConsoleNeighbours::Get()
{
    // Being local to the function, the default object is built on the first call, even when an
    // override is already installed, and then lives until the program ends.
    static ZT_HUD_ConsoleNeighbours s_xDefault;
    return ZT_HUD_ConsoleNeighbours_Local::g_pxNeighbours ? *ZT_HUD_ConsoleNeighbours_Local::g_pxNeighbours : s_xDefault;
}

// Passing null brings back the default object. The previous pointer is simply dropped: nothing is
// deleted, and the caller gets no copy of it to restore later.
void ZT_HUD_ConsoleNeighbours::Set(ZT_HUD_ConsoleNeighbours* pxNeighbours) { ZT_HUD_ConsoleNeighbours_Local::g_pxNeighbours = pxNeighbours; }

// Null is the sign for a missing text, and callers rely on it to choose a fallback, print nothing
// or return false. A new caller has to check for it, or print through Raw, which accepts null.
wchar_t const* ZT_HUD_ConsoleNeighbours::GetText(unsigned int uPage, unsigned int uString)
{
    // The validity test comes first so that an unknown page and string pair gives null here
    // instead of whatever GetString yields for it.
    return Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString) : nullptr;
}

// Looks the tile up by hash and hands its description to the image element's population callback.
// An unknown hash leaves the element untouched and returns false, which ShowKillerTile passes
// straight back as the command's result.
bool ZT_HUD_ConsoleNeighbours::ShowTile(unsigned int uTileHash)
{
    Tolva_TiledTextureInfo xTile;
    if (!Tolva_TiledTextureManagement::GetTileInfoByHash(uTileHash, xTile))
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}

// Colour components are fractions from 0 to 1, not bytes, and alpha is fixed at 1.
// RenderSuddenDeathText divides its bytes by 255 for this reason.
void ZT_HUD_ConsoleNeighbours::PopulateTextElement(wchar_t const* wszText, float fR, float fG, float fB)
{
    Tolva_GUIMenu_Element_Text::TextPopulationCallback(Tolva_GUIMenu_TextDesc(wszText, Tolva_RGBA(fR, fG, fB, 1.0f)));
}

// This asks for a local player entity. It is a separate question from HasPlayerInfo, which other
// commands use, so the two must not be swapped.
bool ZT_HUD_ConsoleNeighbours::HasLocalPlayer() { return ZT_Game_Core::GetLocalPlayer() != nullptr; }

// ---- the commands --------------------------------------------------------------

struct ZT_Actor_HUDHandler_Console
{
    using H = ZT_Actor_HUDHandler;
    using N = ZT_HUD_ConsoleNeighbours;
    // Default text page for the commands: Menu looks up strings on this page, so a text from
    // another page needs GetText with its own page.
    static constexpr unsigned int kuMenuPage = 0x0033155Fu;
    // Rank names and the killer's weapon name both come from this page, so the string ids kept in
    // KillerInfo only make sense together with it.
    static constexpr unsigned int kuRankPage = 0x9372777Fu;
    // Guid value that means there is no killer to show. The killer commands compare against it
    // before they use the name, rank or icons; a guid of 0 would count as a real killer.
    static constexpr unsigned int kuNoKiller = 999;

    // Null prints as an empty string, so a caller can pass a failed text lookup directly. The text
    // goes out as it is and not as a Printf format, so a percent sign in a translated string does
    // no harm.
    static void Raw(wchar_t const* wszText) { Tolva_CommandConsole::PrintRaw(wszText ? wszText : L""); }
    // The pages read conditions as the text 1 or 0. This printed value is separate from the bool a
    // command returns: a command can print 0 and still return true.
    static void Flag(bool bSet) { Tolva_CommandConsole::PrintRaw(bSet ? L"1" : L"0"); }
    static wchar_t const* Menu(unsigned int uString) { return N::Get().GetText(kuMenuPage, uString); }

    // The help flag prints the help text (when there is one); true when handled.
    static bool Help(bool bHelp, wchar_t const* wszHelp)
    {
        if (bHelp && wszHelp)
            Tolva_CommandConsole::PrintRaw(wszHelp);
        // The result follows the flag, not the printing: with the flag set but no text it still
        // returns true, and the caller must stop there.
        return bHelp;
    }
    // The U pattern: the help text with the help flag, the usage text
    // (formatted with the argument, 0) without an argument; true when handled.
    static bool HelpOrUsage(bool bNoArgument, bool bHelp, wchar_t const* wszHelp, wchar_t const* wszUsage)
    {
        if (bHelp)
        {
            if (wszHelp)
                Tolva_CommandConsole::PrintRaw(wszHelp);
            return true;
        }
        if (bNoArgument)
        {
            // The 0 fills the %d in usage texts such as "Populates slot index: %d", which then
            // prints "Populates slot index: 0". Many callers pass their help text here as well; it
            // has no placeholder, and Printf ignores the spare argument. A usage text may
            // therefore hold one integer placeholder at most.
            if (wszUsage)
                Tolva_CommandConsole::Printf(wszUsage, 0);
            return true;
        }
        return false;
    }

    // ---- inventory and scope ---------------------------------------------
    static bool PopulateExplosiveTimer(unsigned int, bool bNoArg, bool bHelp)
    {
        if (bNoArg || bHelp)
            return true;
        if (N::Get().HasLocalPlayer())
            Raw(L"");
        return true;
    }
    // The argument's value is not used, but one must be given: without it, or with the help flag,
    // nothing is printed and the result is still true. The ammo and item readouts below follow the
    // same pattern. The cast to int drops any fraction.
    static bool HeartRate(unsigned int, bool bNoArg, bool bHelp)
    {
        if (!bNoArg && !bHelp)
            Tolva_CommandConsole::Printf(L"%d", static_cast<int>(ZT_Actor_HUDGauges::GetHeartRate()));
        return true;
    }
    static bool RemainingAmmo(unsigned int, bool bNoArg, bool bHelp)
    {
        if (bNoArg || bHelp)
            return true;
        unsigned int const uAmmo = ZT_Actor_HUDGauges::GetRemainingAmmoInStore();
        // Counts from 10000 up stand for an endless supply. Smaller ones are padded to three
        // digits, so 7 prints as 007 and 45 as 045, while 9999 prints in full because the width is
        // a minimum.
        if (uAmmo < 10000)
            Tolva_CommandConsole::Printf(L"%03d", static_cast<int>(uAmmo));
        else
            Raw(L"inf");
        return true;
    }
    static bool RemainingAmmoInClip(unsigned int, bool bNoArg, bool bHelp)
    {
        // Two digits is the minimum width: 5 prints as 05 and 120 as 120. MaxAmmoInClip uses the
        // same format so that the two numbers line up.
        if (!bNoArg && !bHelp)
            Tolva_CommandConsole::Printf(L"%02d", static_cast<int>(ZT_Actor_HUDGauges::GetRemainingAmmoInClip()));
        return true;
    }
    static bool MaxAmmoInClip(unsigned int, bool bNoArg, bool bHelp)
    {
        if (!bNoArg && !bHelp)
            Tolva_CommandConsole::Printf(L"%02d", static_cast<int>(ZT_Actor_HUDGauges::GetWeaponReadouts().uMaxAmmoInClip));
        return true;
    }
    static bool RemainingItems(unsigned int, bool bNoArg, bool bHelp)
    {
        if (!bNoArg && !bHelp)
            Tolva_CommandConsole::Printf(L"%d", static_cast<int>(ZT_Actor_HUDGauges::GetWeaponReadouts().uRemainingItems));
        return true;
    }
    // Unlike the readouts above, this returns false and prints nothing when help is asked for or
    // no handler is live.
    static bool HasInfiniteItems(bool bHelp)
    {
        if (bHelp || !H::GetLive())
            return false;
        N::ItemFacts const xFacts = N::Get().GetItemFacts();
        // The infinite flag counts only when there is an off-hand type, so an empty off hand
        // prints 0 whatever the other flag holds.
        Tolva_CommandConsole::Printf("%d", xFacts.bHasOffHandType && xFacts.bOffHandInfinite ? 1 : 0);
        return true;
    }
    static bool ItemName(unsigned int, bool bNoArg, bool bHelp)
    {
        // The name is passed as an argument to %s and not as the format, so percent signs in it
        // print literally. A missing name prints as an empty string.
        if (!bNoArg && !bHelp)
            Tolva_CommandConsole::Printf(L"%s", N::Get().GetOffHandItemName() ? N::Get().GetOffHandItemName() : L"");
        return true;
    }
    static constexpr wchar_t const* kwszItemImageHelp = L"This function populates the correct item image for the inventory section of the HUD";
    static bool ItemImage(unsigned int, bool bNoArg, bool bHelp)
    {
        if (HelpOrUsage(bNoArg, bHelp, kwszItemImageHelp, kwszItemImageHelp))
            return true;
        // The -1 takes the place of a usage index: this command shows the item's image without
        // choosing one of its usages, which is what ItemImageForIndex does.
        return N::Get().ShowOffHandLargeImage(-1);
    }
    static bool ItemImageForIndex(unsigned int uArg, bool bNoArg, bool bHelp)
    {
        if (HelpOrUsage(bNoArg, bHelp, kwszItemImageHelp, kwszItemImageHelp))
            return true;
        // A usage index from the page: the item's usages only (at most three).
        N::ItemFacts const xFacts = N::Get().GetItemFacts();
        // Both limits apply. With two usages, indices 0 and 1 pass and 2 is refused; with five
        // usages, 3 is still refused by the fixed limit. The check must come before the cast to
        // int, since a huge index could turn negative and look like the -1 of ItemImage.
        if (uArg > 2 || uArg >= xFacts.uOffHandUsageCount)
            return false;
        return N::Get().ShowOffHandLargeImage(static_cast<int>(uArg));
    }
    static bool WeaponName(unsigned int, bool bNoArg, bool bHelp)
    {
        static constexpr wchar_t const* kwszHelp = L"This function populates the equipped weapon name for the inventory section of the HUD";
        if (HelpOrUsage(bNoArg, bHelp, kwszHelp, kwszHelp))
            return true;
        Raw(N::Get().GetEquippedWeaponName());
        return true;
    }
    static bool IsUsingWeaponInvSlot(unsigned int uArg, bool bNoArg, bool bHelp)
    {
        static constexpr wchar_t const* kwszHelp = L"This function queries the currently equipped on-hand weapon inventory slot";
        if (HelpOrUsage(bNoArg, bHelp, kwszHelp, kwszHelp))
            return true;
        // Without a live handler the slot becomes -1, which matches no argument, so the command
        // still prints 0.
        int const iSlot = H::GetLive() ? N::Get().GetItemFacts().iCurrentOnHandSlot : -1;
        // The sign is tested before the cast because -1 as an unsigned value is 4294967295, and an
        // argument of that size would otherwise match an empty slot.
        Flag(iSlot >= 0 && static_cast<unsigned int>(iSlot) == uArg);
        return true;
    }
    static bool IsRifleCurrentlyEquipped(bool bHelp)
    {
        if (!Help(bHelp, L"Determines if the rifle is currently equipped."))
        {
            N::ItemFacts const xFacts = N::Get().GetItemFacts();
            // Category 2 is the rifle category; CurrentlySelectedWeapon maps the same value to its
            // rifle code, so the two must change together.
            Flag(xFacts.bHasItem && xFacts.uCategory == 2);
        }
        return true;
    }
    static bool ZoomText(bool bHelp)
    {
        if (Help(bHelp, L"Zoom magnification level of the currently equipped rifle."))
            return true;
        N::ItemFacts const xFacts = N::Get().GetItemFacts();
        // In on-hand state 2 nothing is printed, though the result is still true. Otherwise the
        // magnification has one decimal: 4 prints as 4.0 and 12.5 as 12.5.
        if (xFacts.uOnHandState != 2)
            Tolva_CommandConsole::Printf(L"%2.1f", static_cast<double>(xFacts.fZoomMagnification));
        return true;
    }
    static bool ScopeZoomUpgradeApplied(bool bHelp)
    {
        if (Help(bHelp, L"If the currently equipped rifle has been upgraded."))
            return true;
        N::ItemFacts const xFacts = N::Get().GetItemFacts();
        // No item, or an item that cannot take the upgrade, gives false with no output. A printed
        // 0 therefore means that the upgrade is possible but not applied.
        if (!xFacts.bHasItem || !xFacts.bCanTakeOpticalUpgrade)
            return false;
        Flag(xFacts.bOpticalUpgradeApplied);
        return true;
    }
    static bool AITriangulationPercentage(bool bHelp)
    {
        if (Help(bHelp, L"Shows the percentage of the AI triangulation level."))
            return true;
        if (!N::Get().HasPlayerInfo())
            return false;
        // The doubled percent sign prints a single one, so a value of 42 prints as 42%.
        Tolva_CommandConsole::Printf(L"%d%%", N::Get().GetTriangulationPercentage());
        return true;
    }

    // ---- match timers and match state ------------------------------------
    // The time limit in seconds, in 64 bits (a limit of minutes times 60 does not overflow).
    static long long TimeLimitSeconds(N::MatchFacts const& rxFacts) { return static_cast<long long>(rxFacts.iTimeLimitMinutes) * 60; }
    // Splits a time into whole minutes and the seconds left over, dropping the fraction: 125.5
    // gives 2 minutes, then 125.5 - 120 = 5.5, and prints 02:05. A negative time is held at 00:00
    // by the two max calls. Minutes are not capped, so 6000 seconds prints 100:00.
    static void PrintMinutesSeconds(float fSeconds)
    {
        int const iMinutes = std::max(0, static_cast<int>(fSeconds / 60.0f));
        int const iSeconds = std::max(0, static_cast<int>(fSeconds - 60.0f * static_cast<float>(iMinutes)));
        Tolva_CommandConsole::Printf(L"%02d:%02d", iMinutes, iSeconds);
    }
    // Shared by the death match and round timers. bDeathMatch selects which remaining time is read
    // and whether the "nearly complete" state is passed on.
    static bool MatchTimer(bool bHelp, bool bDeathMatch)
    {
        if (bHelp)
            return true;
        N::MatchFacts const xFacts = N::Get().GetMatchFacts();
        // A limit of 0 means an untimed match: nothing is printed, and the nearly complete state
        // keeps its last value.
        if (TimeLimitSeconds(xFacts) == 0)
            return true;
        if (xFacts.iGameState != 0)
        {
            // The death match clock runs over the whole match, the other over the current round.
            // Both come from the same snapshot of facts, as does the state tested above.
            float const fT = bDeathMatch ? xFacts.fMatchTimeRemaining : xFacts.fRoundTimeRemaining;
            PrintMinutesSeconds(fT);
            if (bDeathMatch)
                N::Get().SetDeathMatchTimerNearlyComplete(fT < H::s_fDeathMatchTimerThreshold);
        }
        else
            Tolva_CommandConsole::Printf(L"%02d:00", xFacts.iTimeLimitMinutes);
        return true;
    }
    static bool RenderDeathMatchTimer(bool bHelp) { return MatchTimer(bHelp, true); }
    static bool RenderRoundTimer(bool bHelp) { return MatchTimer(bHelp, false); }
    static bool RenderSuddenDeathTimer(bool bHelp)
    {
        if (bHelp)
            return true;
        N::MatchFacts const xFacts = N::Get().GetMatchFacts();
        if (TimeLimitSeconds(xFacts) == 0)
            return true;
        float const fT = xFacts.fSuddenDeathRemaining;
        // The time is held between 0 and 59 because the minutes are printed as a fixed 0. A
        // remaining time of 75 shows 00:59 and stays there until it drops below 59; 12.8 shows
        // 00:12.
        int const iSeconds = fT <= 0.0f ? 0 : (fT >= 59.0f ? 59 : static_cast<int>(fT));
        Tolva_CommandConsole::Printf(L"%02d:%02d", 0, iSeconds);
        return true;
    }
    // Chooses a line and a colour by who is winning, then sends both to the text element instead
    // of printing to the console as the timers do.
    static bool RenderSuddenDeathText(bool bHelp)
    {
        if (bHelp)
            return true;
        N::MatchFacts const xFacts = N::Get().GetMatchFacts();
        wchar_t awcLine[32];
        // Colours are packed as alpha, red, green, blue from the top byte down. This is the colour
        // for a match that no team leads; the other branch replaces it.
        unsigned int uColour = 0xFFDBBA91u;
        // Team value 2 means that neither team is winning, the same test that IsAnyTeamWinning
        // makes. The line then takes no arguments, hence the empty type list.
        if (xFacts.uWinningTeam == 2)
            ZT_HUD_CheckedFormat(awcLine, 32, Menu(0x374FA7C0u) ? Menu(0x374FA7C0u) : L"MISSING TEXT", "");
        else
        {
            wchar_t const* const wszFormat = Menu(0xEA2FEF98u);
            wchar_t const* const wszName = N::Get().GetWinningTeamName();
            // Both the format and the team name are needed. If either is missing the fixed text is
            // used, so that no null reaches the format call; the "s" tells the checked format that
            // one string argument follows.
            if (wszFormat && wszName)
                ZT_HUD_CheckedFormat(awcLine, 32, wszFormat, "s", wszName);
            else
                ZT_HUD_CheckedFormat(awcLine, 32, L"MISSING TEXT", "");
            // The colour is set even when the text fell back, so it still shows whether the local
            // team leads.
            uColour = xFacts.bLocalTeamIsWinner ? 0xFFA0BDFFu : 0xFFD23C00u;
        }
        // Each byte is shifted down, masked and divided by 255. For 0xFFD23C00 this gives red 210
        // / 255 = 0.82, green 60 / 255 = 0.24 and blue 0. The top byte is not read, since the
        // element's alpha is set by PopulateTextElement.
        N::Get().PopulateTextElement(awcLine, static_cast<float>((uColour >> 16) & 0xFFu) / 255.0f,
                                     static_cast<float>((uColour >> 8) & 0xFFu) / 255.0f, static_cast<float>(uColour & 0xFFu) / 255.0f);
        return true;
    }
    static bool IsInSuddenDeathMode(bool bHelp)
    {
        if (!bHelp)
            Flag(N::Get().GetMatchFacts().bSuddenDeath);
        return true;
    }
    static bool IsAnyTeamWinning(bool bHelp)
    {
        if (!bHelp)
            Flag(N::Get().GetMatchFacts().uWinningTeam != 2);
        return true;
    }
    static bool IsRoundOver(bool bHelp)
    {
        if (!bHelp)
            Flag(N::Get().GetMatchFacts().bRoundOver);
        return true;
    }
    static bool RenderRoundOverTimer(bool bHelp)
    {
        // The cast drops the fraction, so a timer at 3.9 prints 3 and the last second shows as 0.
        if (!bHelp)
            Tolva_CommandConsole::Printf(L"%d", static_cast<int>(N::Get().GetMatchFacts().fRoundOverTimer));
        return true;
    }

    // ---- reward popup ----------------------------------------------------
    static bool PopulateRewardPopupName(unsigned int uArg, bool bNoArg, bool bHelp)
    {
        if (bNoArg || bHelp)
            return true;
        // Index 0 is the one popup there is; any other index prints nothing and returns false.
        if (uArg != 0)
            return false;
        Raw(N::Get().GetRewardPopupName());
        return true;
    }
    static bool PopulateRewardPopupProgress(unsigned int uArg, bool bNoArg, bool bHelp)
    {
        if (bNoArg || bHelp)
            return true;
        if (uArg != 0)
            return false;
        wchar_t const* const wszProgress = N::Get().GetRewardPopupProgress();
        // The update flag is cleared only once real text has been printed. While the text is null
        // or empty the flag stays set, so UpdateRewardPopup goes on printing 1 and the page can
        // ask again.
        if (wszProgress && wszProgress[0])
        {
            Raw(wszProgress);
            H::s_bUpdateRewardPopup = false;
        }
        else
            Raw(L"");
        return true;
    }
    static bool RenderRewardPopup(bool bHelp)
    {
        // Without a live handler nothing at all is printed, not even 0, although the result is
        // true. A timer of exactly 0 counts as finished.
        if (!bHelp && H::GetLive())
            Flag(H::GetLive()->GetRewardPopupTimer() > 0.0f);
        return true;
    }
    static bool UpdateRewardPopup(bool bHelp)
    {
        // Reading the flag does not clear it; PopulateRewardPopupProgress does that after printing
        // the progress text.
        if (!bHelp)
            Flag(H::s_bUpdateRewardPopup);
        return true;
    }

    // ---- render hooks and single displays ----------------------------------
    static bool RenderBuddyPosition(bool bHelp)
    {
        if (!bHelp && H::GetLive())
            H::GetLive()->RenderBuddyPosition();
        return true;
    }
    static bool UpdateHealthBarSegmented(bool bHelp)
    {
        if (bHelp)
            return true;
        // GetParts needs a handler, so this check has to stay ahead of the update. The command
        // itself advances the health bar, so running it twice in a frame updates the bar twice.
        if (!H::GetLive())
            return false;
        H::GetLive()->GetParts().GetHealthBar().Update();
        return true;
    }
    static bool RenderMPPlayerNames(bool) { return true; }
    static bool LockOverlay(bool bHelp)
    {
        // The lock is a static flag and not a count: one unlock undoes any number of locks, and
        // the flag does not depend on a live handler.
        if (!bHelp)
            H::s_bIsHUDOverlayLocked = true;
        return true;
    }
    static bool UnlockOverlay(bool bHelp)
    {
        if (!bHelp)
            H::s_bIsHUDOverlayLocked = false;
        return true;
    }
    static bool PopulateChatBox(bool bHelp)
    {
        if (bHelp)
            return true;
        // Team chat takes its prompt from a page of its own, so it cannot go through Menu. A
        // missing text prints nothing here, where other commands would print an empty string.
        wchar_t const* const wszPrompt =
            ZT_Actor_InputHandler::IsUsingTeamChat() ? N::Get().GetText(0x200EB5ABu, 0x8A12F9CDu) : Menu(0xC9CCA93Du);
        if (wszPrompt)
            Raw(wszPrompt);
        return true;
    }
    // The damage indication runs when the game's switch is on and no spectator camera is used.
    static bool DamageIndicationAllowed() { return H::GetLive() && ZT_HUD_ConsoleStatics::s_bDamageIndicatorsSwitch && !ZT_HUD_ConsoleStatics::s_bSpectatorCamera; }
    // Update and render are separate commands with the same condition. Both ignore the help flag
    // and return false even when they did their work, so the result says nothing about success.
    static bool UpdateDamageIndicators(bool)
    {
        if (DamageIndicationAllowed())
            H::GetLive()->GetParts().GetDamageIndicationSystem().Update(H::GetLive()->m_uActorGuid);
        return false;
    }
    static bool RenderDamageIndicators(bool)
    {
        if (DamageIndicationAllowed())
            H::GetLive()->GetParts().GetDamageIndicationSystem().Render();
        return false;
    }
    static bool RenderHUDMarkers(bool bHelp)
    {
        if (!Help(bHelp, L"Renders all HUD markers."))
            H::RenderHUDMarkers();
        return true;
    }
    static bool RenderADSReticle(bool bHelp)
    {
        if (Help(bHelp, L"Renders the ADS targeting reticle."))
            return true;
        if (!H::GetLive())
            return false;
        // The reticule is drawn before the central dot, so where the two overlap the dot comes out
        // on top.
        H::GetLive()->RenderAIMReticule();
        H::GetLive()->RenderCentralDot();
        return true;
    }

    // ---- waves and kill tally ----------------------------------------------
    static bool WaveDescriptionRenderCount(unsigned int uArg, bool bNoArg, bool bHelp)
    {
        if (bNoArg || bHelp)
            return true;
        if (!H::GetLive())
            return false;
        // Every argument other than 0 reads the second count, so the index cannot leave the
        // two-element array.
        Tolva_CommandConsole::Printf(L"%u", ZT_HUD_ConsoleStatics::s_auWaveDescriptionCounts[uArg != 0 ? 1 : 0]);
        return true;
    }
    static bool RenderRemainingEnemies(unsigned int, bool bNoArg, bool bHelp)
    {
        if (bNoArg || bHelp)
            return true;
        N::MatchFacts const xFacts = N::Get().GetMatchFacts();
        // Outside survival nothing is printed, whereas survival with no enemies left prints an
        // empty string. The page can therefore clear its text in the second case.
        if (!xFacts.bSurvival)
            return true;
        wchar_t awcLine[128] = L"";
        // One enemy uses the singular text and two or more the plural one. The "i" tells the
        // checked format that a single integer follows. At 0 or below the line keeps its empty
        // initial value.
        if (xFacts.iRemainingEnemies >= 1)
            ZT_HUD_CheckedFormat(awcLine, 128, Menu(xFacts.iRemainingEnemies == 1 ? 0x28358EA1u : 0x05D4B0C3u), "i",
                                 xFacts.iRemainingEnemies);
        Raw(awcLine);
        return true;
    }
    static bool RenderRemainingEnemiesText(bool bHelp)
    {
        if (!bHelp)
            if (wchar_t const* const wszText = Menu(N::Get().GetMatchFacts().bAdversarial ? 0x008D859Au : 0xF95B8F1Du))
                Raw(wszText);
        return true;
    }
    static bool WaveCompleteTitle(bool bHelp)
    {
        if (bHelp)
            return true;
        // Both texts the line prints must be there (the check names the one printed).
        wchar_t const* const wszFirst = Menu(0x5C039467u);
        wchar_t const* const wszLast = Menu(0x5D2D7455u);
        // The wave number stands between the two texts, so with "Wave" and "complete" wave 3 would
        // read "Wave 3 complete".
        if (wszFirst && wszLast)
            Tolva_CommandConsole::Printf(L"%s %u %s", wszFirst, N::Get().GetMatchFacts().uWaveNumber, wszLast);
        return true;
    }
    static bool ModeLevel(bool bHelp)
    {
        if (bHelp)
            return true;
        wchar_t const* const wszMode = Menu(0x0B8B7F42u);
        wchar_t const* wszLevel = nullptr;
        // The lookup writes its result into wszLevel and reports success separately. Failure
        // prints nothing, while success with a null name is a case of its own, handled by the
        // second branch below.
        if (!wszMode || !N::Get().GetBaseMissionLevelName(wszLevel))
            return true;
        if (wszLevel)
            Tolva_CommandConsole::Printf(L"%s / %s", wszMode, wszLevel);
        else
            Tolva_CommandConsole::Printf(L"%s / MAP LEVEL (WIP)", wszMode);
        return true;
    }

    // ---- radial menu and D-pad ---------------------------------------------
    template <bool (N::*pfnSlot)(unsigned int)>
    static bool SlotOp(unsigned int uArg, bool bNoArg, bool bHelp, wchar_t const* wszHelp, wchar_t const* wszUsage, bool bCheckSlot)
    {
        if (HelpOrUsage(bNoArg, bHelp, wszHelp, wszUsage))
            return true;
        // Slots run from 0 to 11. With bCheckSlot false the argument is passed on as given.
        if (bCheckSlot && uArg > 11)
            return false;
        return (N::Get().*pfnSlot)(uArg);
    }
    static bool PopulateMenuItemSelectable(unsigned int u, bool bN, bool bH)
    {
        return SlotOp<&N::RadialPopulateItemSelectable>(u, bN, bH, L"This function populates if the radial menu item is selectable",
                                                       L"Populates if slot index %d is selectable.", true);
    }
    static bool PopulateMenuItemIcon(unsigned int u, bool bN, bool bH)
    {
        return SlotOp<&N::RadialPopulateLargestItemIcon>(u, bN, bH, L"This function populates the icon for the radial menu items",
                                                        L"Populates slot index: %d", false);
    }
    static bool PopulateWeaponIcon(unsigned int uArg, bool bNoArg, bool bHelp)
    {
        if (HelpOrUsage(bNoArg, bHelp, L"This function populates the icon for the weapons", L"Populates slot index: %d"))
            return true;
        // An inventory slot from the page: the inventory's slots only.
        if (uArg >= ZT_HUD_ConsoleStatics::kuInventorySlotCount)
            return false;
        return N::Get().ShowInventorySlotLargeImage(uArg);
    }
    // Primary and secondary quantities share this path and always check the slot; bPrimary picks
    // which of the two amounts is shown.
    static bool QuantityOp(unsigned int uArg, bool bNoArg, bool bHelp, wchar_t const* wszHelp, wchar_t const* wszUsage, bool bPrimary)
    {
        if (HelpOrUsage(bNoArg, bHelp, wszHelp, wszUsage))
            return true;
        if (uArg > 11)
            return false;
        return N::Get().RadialPopulateItemQuantity(uArg, bPrimary);
    }
    static bool PopulateMenuItemQuantity(unsigned int u, bool bN, bool bH)
    {
        return QuantityOp(u, bN, bH, L"This function populates the primary ammo amount for the radial menu items", L"Populates slot index: %d",
                          true);
    }
    static bool PopulateMenuItemQuantitySecondary(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function populates the secondary ammo amount for the radial menu items";
        return QuantityOp(u, bN, bH, kwsz, kwsz, false);
    }
// Each use makes one command whose help text serves as its usage text too, with the slot passed on
// unchecked. Any text given here must be free of percent signs, because HelpOrUsage sends it
// through Printf.
#define ZT_HUD_RADIAL_SLOT_COMMAND(NAME, OP, HELP)                                                                                      \
    static bool NAME(unsigned int u, bool bN, bool bH) { return SlotOp<&N::OP>(u, bN, bH, HELP, HELP, false); }
    ZT_HUD_RADIAL_SLOT_COMMAND(VisibilityIsInPrimaryUse, RadialPopulateIsInPrimaryUse,
                               L"This function prints 1 if the item in the argument slot index is using its default fire mode")
    ZT_HUD_RADIAL_SLOT_COMMAND(VisibilityIsInSecondaryUse, RadialPopulateIsInSecondaryUse,
                               L"This function prints 1 if the item in the argument slot index is using its alternative fire mode")
    ZT_HUD_RADIAL_SLOT_COMMAND(VisibilityIsHighlightedForTouch, RadialPopulateIsItemHighlightedForTouch,
                               L"This function prints 1 if the item in the argument slot index should be highlighted (on touch)")
    ZT_HUD_RADIAL_SLOT_COMMAND(HasSecondaryUse, RadialPopulateHasSecondaryUse,
                               L"This function prints 1 if the item in the argument slot index has a secondary use")
#undef ZT_HUD_RADIAL_SLOT_COMMAND
    static bool PopulateSelectedItemSelectable(bool bHelp)
    {
        if (Help(bHelp, L"This function populates if the currently selected item is selectable"))
            return true;
        // The selected slot is read at the moment of the call, so the result follows the selection
        // without the page having to pass an index.
        return N::Get().RadialPopulateItemSelectable(N::Get().RadialGetSelectedSlot());
    }
    static bool PopulateSelectedItemName(bool bHelp)
    {
        if (Help(bHelp, L"This function populates the item name for the currently selected item"))
            return true;
        return N::Get().RadialPopulateItemName();
    }
    static bool PopulateSelectedItemDescription(bool bHelp)
    {
        if (Help(bHelp, L"This function populates the item description for the currently selected item"))
            return true;
        return N::Get().RadialPopulateItemDescription(N::Get().RadialGetSelectedSlot());
    }
    static bool PopulateSelectedItemUsageName(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function populates the name of the primary and secondary usages of the selected item";
        if (HelpOrUsage(bN, bH, kwsz, kwsz))
            return true;
        // Argument 0 means the primary usage and any other value the secondary one. The quantity
        // and icon commands below read their argument the same way.
        return N::Get().RadialPopulateUsageName(u == 0);
    }
    static bool PopulateSelectedItemQuantity(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function populates the quantities for the primary and secondary uses of the selected item";
        if (HelpOrUsage(bN, bH, kwsz, kwsz))
            return true;
        return N::Get().RadialPopulateItemQuantity(N::Get().RadialGetSelectedSlot(), u == 0);
    }
    static bool PopulateSelectedItemIcon(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function populates the primary and secondary icons for the selected item";
        if (HelpOrUsage(bN, bH, kwsz, kwsz))
            return true;
        return N::Get().RadialPopulateSelectedIcon(u == 0);
    }
    static bool DPadIconType(unsigned int u, bool bN, bool bH)
    {
        if (HelpOrUsage(bN, bH, L"Determines what icon type is in this DPad slot.", L"Determines what icon type of slot %d"))
            return true;
        // The D-pad has four slots, 0 to 3. The commands that look up a slot's content return
        // false for a larger index before they ask for its assignment.
        if (u > 3)
            return false;
        // Types above 4 are printed as 4, so the page needs to handle only the values 0 to 4: a
        // type of 7 prints 4.
        Tolva_CommandConsole::Printf(L"%u", std::min(N::Get().RadialFindDPadIconType(u), 4u));
        return true;
    }
    static bool DPadAssignmentChanged(unsigned int u, bool bN, bool bH)
    {
        if (HelpOrUsage(bN, bH, L"Flags this slot has been recently assigned to.", L"Flags slot %d has been recently assigned to."))
            return true;
        // Slot 0 never counts as changed, unlike in the other D-pad commands, where it is a normal
        // slot. Larger indices print 0 too instead of returning false.
        Flag(u >= 1 && u <= 3 && N::Get().RadialIsDPadAssignmentChanged(u));
        return true;
    }
    static bool PopulateDPadIcon(unsigned int u, bool bN, bool bH)
    {
        if (HelpOrUsage(bN, bH, L"This function populates the icon for the D-Pad items", L"Populates icon D-Pad slot index: %d"))
            return true;
        if (u > 3)
            return false;
        // Two lookups are chained: the D-pad slot gives a radial slot, and that slot gives the
        // icon. The quantity command below does the same and asks for the primary amount.
        return N::Get().RadialPopulateMediumItemIcon(N::Get().RadialGetDPadAssignment(u));
    }
    static bool PopulateDPadQuantity(unsigned int u, bool bN, bool bH)
    {
        if (HelpOrUsage(bN, bH, L"This function populates the ammo amount for the D-Pad items", L"Populates ammo for D-Pad slot index: %d"))
            return true;
        if (u > 3)
            return false;
        return N::Get().RadialPopulateItemQuantity(N::Get().RadialGetDPadAssignment(u), true);
    }
    static bool DPadIconVisibility(unsigned int u, bool bN, bool bH)
    {
        if (HelpOrUsage(bN, bH, L"This function determines the visibility of the icon for this D-Pad slot",
                        L"Determines visibility D-Pad slot index: %d"))
            return true;
        if (u > 3)
            return false;
        // An assignment from 0 to 11 names a radial slot; 12 or more means that nothing is
        // assigned, so the icon is hidden.
        Flag(N::Get().RadialGetDPadAssignment(u) < 12);
        return true;
    }
    static bool CurrentlySelectedWeapon(bool bHelp)
    {
        if (Help(bHelp, L"Prints the kind of the current weapon: 1 rifle, 2 pistol or SMG, 3 shotgun, 0 other."))
            return true;
        N::ItemFacts const xFacts = N::Get().GetItemFacts();
        // Having an item is not enough, because an item without a firearm has no kind to print. In
        // that case the result is false and nothing is printed.
        if (!xFacts.bHasItem || !xFacts.bHasFirearm)
            return false;
        unsigned int const uC = xFacts.uCategory;
        // Several categories share one code: 2 gives 1, then 3, 5 and 9 give 2, and 4 gives 3. Any
        // other firearm prints 0, so a new category falls there until it is added.
        Tolva_CommandConsole::PrintRaw(uC == 2 ? L"1" : (uC == 3 || uC == 5 || uC == 9) ? L"2" : uC == 4 ? L"3" : L"0");
        return true;
    }
    static bool PopulateSpecialItems(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"Populates the special items that the player has found";
        if (HelpOrUsage(bN, bH, kwsz, kwsz))
            return true;
        // The player info is checked before the count is read, and the index must be below the
        // count: with two items, 0 and 1 are valid. An index past the end returns false.
        if (!N::Get().HasPlayerInfo() || u >= N::Get().GetSpecialItemCount())
            return false;
        wchar_t const* const wszName = N::Get().GetSpecialItemName(u);
        // An entry that exists but has no name prints a single space, which keeps it apart from
        // the false result for an entry that does not exist.
        Raw(wszName ? wszName : L" ");
        return true;
    }
    static bool PlayerHasAnySpecialItems(bool bHelp)
    {
        if (!Help(bHelp, L"Returns true if the player has any special level items"))
            Flag(N::Get().HasPlayerInfo() && N::Get().GetSpecialItemCount() > 0);
        return true;
    }

    // ---- objectives menu -----------------------------------------------------
    static ZT_Actor_ObjectiveTracker* Tracker() { return H::GetLive() ? H::GetLive()->GetObjectiveTracker() : nullptr; }
    template <typename Fn>
    static bool TrackerOp(unsigned int u, bool bN, bool bH, wchar_t const* wszHelp, wchar_t const* wszUsage, Fn fnOp)
    {
        if (HelpOrUsage(bN, bH, wszHelp, wszUsage))
            return true;
        // The operation runs only after the help and usage cases are dealt with, and its result
        // becomes the command's. Fn can be a static function or a lambda that takes the index,
        // which is how one helper serves both kinds of tracker call.
        return fnOp(u);
    }
    static bool EntryTemplateLookup(unsigned int u, bool bN, bool bH)
    {
        return TrackerOp(u, bN, bH, L"This function sets which entry template to use for each element of the objectives list-box",
                         L"Entry template lookup for objective list index: %d", &ZT_Actor_ObjectiveTracker::PopulateEntryTemplate);
    }
    static bool PopulateObjectives(unsigned int u, bool bN, bool bH)
    {
        // The false asks for the objectives list. ChallengesPopulateTitle calls the same function
        // with true, so an index means a different entry in each command.
        return TrackerOp(u, bN, bH, L"This function populates the text for the objectives list-box", L"Populates objective list index: %d",
                         [](unsigned int uI) { return ZT_Actor_ObjectiveTracker::PopulateListboxObjectiveText(uI, false); });
    }
    static bool IsObjectiveVisible(unsigned int u, bool bN, bool bH)
    {
        return TrackerOp(u, bN, bH, L"This function checks if the given objective is visible", L"Check to see if objective index %d is visible.",
                         &ZT_Actor_ObjectiveTracker::PopulateIsObjectiveVisible);
    }
// Turns a state number into a command that asks whether the indexed objective is in that state.
// The uses below fix the numbers: 1 ready, 2 complete, 3 failed. STATE is written inside a lambda
// without captures, so it must be a constant.
#define ZT_HUD_STATE_COMMAND(NAME, STATE, HELP)                                                                                         \
    static bool NAME(unsigned int u, bool bN, bool bH)                                                                                  \
    {                                                                                                                                    \
        return TrackerOp(u, bN, bH, HELP, HELP, [](unsigned int uI) { return ZT_Actor_ObjectiveTracker::PopulateIsObjectiveInState(STATE, uI); }); \
    }
    ZT_HUD_STATE_COMMAND(IsObjectiveComplete, 2, L"This function prints 1 when the objective is complete, otherwise 0")
    ZT_HUD_STATE_COMMAND(IsObjectiveFailed, 3, L"This function returns 1 when the objective is failed")
    ZT_HUD_STATE_COMMAND(IsObjectiveReady, 1, L"This function returns 1 when the objective is ready")
#undef ZT_HUD_STATE_COMMAND
    static bool IsObjectivePrioritised(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function prints 1 when the objective is prioritised";
        // The tracker is tested first and && stops at null, so without a live tracker the command
        // returns false instead of printing 0.
        return TrackerOp(u, bN, bH, kwsz, kwsz, [](unsigned int uI) { return Tracker() && Tracker()->PopulateIsObjectivePrioritised(uI); });
    }
    // The value is built by addition. An optional, prioritised area objective is 3 + 4 = 7, and a
    // primary one in its default state with no area is 0, so the printed values run from 0 to 7.
    static constexpr wchar_t const* kwszObjectiveStateHelp =
        L"This function prints the GUI state of the objective listbox entry \t\t\t\t\t\t\t\t\t\t"
        L"0 - Primary and default state, 1 - Primary and prioritised         \t\t\t\t\t\t\t\t\t\t"
        L"2 - Optional and default state, 3 - Optional and prioritised       \t\t\t\t\t\t\t\t\t\t"
        L"If area objective, add 4 to this value";
    static bool GetObjectiveState(unsigned int u, bool bN, bool bH)
    {
        return TrackerOp(u, bN, bH, kwszObjectiveStateHelp, kwszObjectiveStateHelp,
                         [](unsigned int uI) { return Tracker() && Tracker()->PopulateObjectiveState(uI); });
    }
    static bool IsObjectiveGroupComplete(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function prints 1 when the objective grouping which contains the indexed one, is complete";
        return TrackerOp(u, bN, bH, kwsz, kwsz, &ZT_Actor_ObjectiveTracker::PopulateIsObjectiveGroupComplete);
    }
    static bool ObjectiveType(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function prints the objective type";
        return TrackerOp(u, bN, bH, kwsz, kwsz, &ZT_Actor_ObjectiveTracker::PopulateObjectiveType);
    }
    static bool PopulateObjectiveIcons(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"This function Populates the objective icons";
        return TrackerOp(u, bN, bH, kwsz, kwsz, [](unsigned int uI) { return Tracker() && Tracker()->PopulateObjectiveIcon(uI); });
    }
    // Unlike Raw, this treats null as a failure and prints nothing. An empty string is still a
    // valid text: it is printed, and the result is true.
    static bool PrintOrFalse(wchar_t const* wszText)
    {
        if (!wszText)
            return false;
        Raw(wszText);
        return true;
    }
    static bool DisplayContextualTitleType(bool bHelp)
    {
        if (Help(bHelp, L"This function finds name of the group of objectives which the selected one belongs to."))
            return true;
        return PrintOrFalse(N::Get().GetSelectedObjectiveHeading());
    }
    static bool DisplayObjectiveTitle(bool bHelp)
    {
        if (Help(bHelp, L"This function gets the name of the currently selected objective."))
            return true;
        int const iEntry = N::Get().GetSelectedObjectiveEntry();
        // A negative entry means that nothing is selected. It must be ruled out before the cast,
        // which would turn -1 into a huge index.
        return iEntry >= 0 && ZT_Actor_ObjectiveTracker::PopulateListboxObjectiveText(static_cast<unsigned int>(iEntry), false);
    }
    static bool DisplayObjectiveDescription(bool bHelp)
    {
        if (Help(bHelp, L"This function gets the current long description of the selected objective"))
            return true;
        return PrintOrFalse(N::Get().GetSelectedObjectiveDescription());
    }
    static bool PopulateMarkerShortText(bool bHelp)
    {
        if (Help(bHelp, L"This functions prints the short text of the selected objective marker on the map"))
            return true;
        return PrintOrFalse(N::Get().GetSelectedMarkerShortText());
    }
    static bool PopulateMarkerDistance(bool bHelp)
    {
        if (Help(bHelp, L"This functions prints the distance to the selected marker on the map"))
            return true;
        float fMetres = 0.0f;
        wchar_t const* const wszFormat = Menu(0x1C4F633Du);
        // The distance is written through the reference, and the 0 set above is not shown when the
        // lookup fails. The text format is needed as well, so either one missing gives false.
        if (!N::Get().GetSelectedMarkerDistance(fMetres) || !wszFormat)
            return false;
        wchar_t awcLine[128];
        // The fraction is cut off and not rounded, so 57.9 metres is shown as 57.
        ZT_HUD_CheckedFormat(awcLine, 128, wszFormat, "i", static_cast<int>(fMetres));
        Raw(awcLine);
        return true;
    }
    static bool ToggleOptionalObjectiveTracked(unsigned int u, bool bN, bool bH)
    {
        // This changes state instead of only printing it: running it twice puts the objective back
        // as it was.
        return TrackerOp(u, bN, bH, L"This function toggles the given optional objective tracked/untracked.",
                         L"Toggles the objective index %d tracked/untracked.",
                         [](unsigned int uI) { return Tracker() && Tracker()->ToggleObjectiveTracked(uI); });
    }

    // ---- challenges ------------------------------------------------------------
    static bool ChallengesPopulateTitle(unsigned int u, bool bN, bool bH)
    {
        return TrackerOp(u, bN, bH, L"This function populates the names for the challenges list-box",
                         L"Populates challenge objective list index: %d",
                         [](unsigned int uI) { return ZT_Actor_ObjectiveTracker::PopulateListboxObjectiveText(uI, true); });
    }
    static bool ChallengesPopulateDescription(unsigned int u, bool bN, bool bH)
    {
        return TrackerOp(u, bN, bH, L"This function populates the description text for the challenges list-box",
                         L"Populates challenge objective list index: %d", &ZT_Actor_ObjectiveTracker::Listbox_PopulateChallengeDescription);
    }
// Wraps one static list function of the tracker as a command, again with a single text for help
// and usage. The functions are called without asking for a live handler.
#define ZT_HUD_CHALLENGE_COMMAND(NAME, OP, HELP)                                                                                        \
    static bool NAME(unsigned int u, bool bN, bool bH) { return TrackerOp(u, bN, bH, HELP, HELP, &ZT_Actor_ObjectiveTracker::OP); }
    ZT_HUD_CHALLENGE_COMMAND(ChallengesPopulateState, Listbox_PopulateChallengeState,
                             L"Populates the challenge state - 3 failed, 2 completed, 1 Tracked, 0 Otherwise")
    ZT_HUD_CHALLENGE_COMMAND(ChallengesHasBestScore, Listbox_HasChallengeBeenBeatenBefore,
                             L"Display condition, has this challenge been beaten before")
    ZT_HUD_CHALLENGE_COMMAND(ChallengesPopulateCurrentScore, Listbox_PopulateCurrentScore, L"Populating the current score of the challenge")
    ZT_HUD_CHALLENGE_COMMAND(ChallengesPopulateBestScore, Listbox_PopulateBestScore, L"Populating the best score for this challenge")
#undef ZT_HUD_CHALLENGE_COMMAND
    static bool ChallengesToggleTracked(unsigned int u, bool bN, bool bH)
    {
        static constexpr wchar_t const* kwsz = L"Toggles the tracked status of the challenge identified by uIndex";
        // The result of the toggle is not passed on: the command returns true in every case, where
        // ToggleOptionalObjectiveTracked returns what the tracker says.
        if (!HelpOrUsage(bN, bH, kwsz, kwsz))
            ZT_Actor_ObjectiveTracker::Listbox_ToggleChallengeTracked(u);
        return true;
    }
    static bool ChallengesAreAnyTracked(bool bHelp)
    {
        if (!Help(bHelp, L"Prints true if any challenges are currently tracked"))
            Flag(H::GetLive() && ZT_Actor_ObjectiveTracker::AreAnyChallengesTracked());
        return true;
    }
    static bool ChallengesAreActive(bool bHelp)
    {
        if (!Help(bHelp, L"Prints true if challenges are active"))
            Flag(ZT_Challenge_Activation_Handler::GetDecisionValue());
        return true;
    }

    // ---- killer information --------------------------------------------------
    static bool CanRenderKillerInfo(bool bHelp)
    {
        // This and RespawnIsSuicide are exact opposites, since both compare the guid with the same
        // value. For any one killer record, one prints 1 and the other 0.
        if (!bHelp)
            Flag(N::Get().GetKillerInfo().uGuid != kuNoKiller);
        return true;
    }
    static bool RenderRespawnKillerName(bool bHelp)
    {
        if (bHelp)
            return true;
        N::KillerInfo const xInfo = N::Get().GetKillerInfo();
        // With no killer an empty string is printed to clear the old name. The stored name is not
        // used then, whatever it holds.
        Raw(xInfo.uGuid == kuNoKiller ? L"" : xInfo.wszName);
        return true;
    }
    static bool RenderRespawnKillerRank(bool bHelp)
    {
        if (bHelp)
            return true;
        N::KillerInfo const xInfo = N::Get().GetKillerInfo();
        if (xInfo.uGuid == kuNoKiller)
            Raw(L"");
        else
            Tolva_CommandConsole::Printf(L"%02d", xInfo.iRank);
        return true;
    }
    static bool RenderRespawnKillerRankName(bool bHelp)
    {
        if (bHelp)
            return true;
        N::KillerInfo const xInfo = N::Get().GetKillerInfo();
        // The record holds only a string id, and the text is looked up at this point. An unknown
        // id gives null, which Raw prints as an empty string.
        Raw(xInfo.uGuid == kuNoKiller ? L"" : N::Get().GetText(kuRankPage, xInfo.uRankNameString));
        return true;
    }
    static bool ShowKillerTile(bool bHelp, bool bWeapon)
    {
        if (bHelp)
            return true;
        N::KillerInfo const xInfo = N::Get().GetKillerInfo();
        // The killer test comes first, so no tile is looked up for an empty record. False covers
        // both the lack of a killer and a tile that could not be found.
        return xInfo.uGuid != kuNoKiller && N::Get().ShowTile(bWeapon ? xInfo.uWeaponIconTile : xInfo.uRankIconTile);
    }
    static bool RenderRespawnKillerRankIcon(bool bHelp) { return ShowKillerTile(bHelp, false); }
    static bool RenderRespawnKillerWeaponIcon(bool bHelp) { return ShowKillerTile(bHelp, true); }
    static bool RenderRespawnKillerWeaponName(bool bHelp)
    {
        if (bHelp)
            return true;
        N::KillerInfo const xInfo = N::Get().GetKillerInfo();
        // A weapon string of 0 means that the kill had no named weapon. That case and the lack of
        // a killer both print an empty string, so the text of an earlier death does not remain.
        Raw(xInfo.uGuid != kuNoKiller && xInfo.uWeaponNameString != 0 ? N::Get().GetText(kuRankPage, xInfo.uWeaponNameString) : L"");
        return true;
    }
    static bool RespawnKillerHasWeapon(bool bHelp)
    {
        if (!bHelp)
            Flag(N::Get().GetKillerInfo().uWeaponNameString != 0);
        return true;
    }
    static bool RenderKillerWasItemKill(bool bHelp)
    {
        if (!bHelp)
            Flag(N::Get().GetKillerInfo().bItemKill);
        return true;
    }
    static bool RespawnIsSuicide(bool bHelp)
    {
        if (!bHelp)
            Flag(N::Get().GetKillerInfo().uGuid == kuNoKiller);
        return true;
    }
    static bool RenderRespawnRivalState(bool bHelp)
    {
        if (bHelp)
            return true;
        // The page is not fixed here: it comes from the same source as the string, and the two
        // have to be used as a pair.
        wchar_t const* const wszText = N::Get().GetText(N::Get().GetRespawnRivalTextPage(), N::Get().GetRespawnRivalText());
        Tolva_CommandConsole::Printf(L"%s", wszText ? wszText : L"");
        return true;
    }

    // ---- flags -------------------------------------------------------------
    static bool PopulateTeamFlagStatus(unsigned int u, bool bN, bool bH)
    {
        // There are two teams, 0 and 1. A larger index counts as handled: it returns true and
        // prints nothing.
        if (bN || bH || u > 1)
            return true;
        // Outside flag modes a fixed string id is used for both teams, and the per-team status is
        // not asked for.
        unsigned int const uStatus = N::Get().GetMatchFacts().bFlagMode ? N::Get().GetTeamFlagStatusString(u) : 0xEA46BB59u;
        // The id is turned into text on the menu page. If that text is missing the command returns
        // false, so only the cases handled above return true without printing.
        return PrintOrFalse(Menu(uStatus));
    }
    static bool IsFlagRespawning(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::PrintRaw(L"Returns true if the flag is counting down to respawn.");
        N::MatchFacts const xFacts = N::Get().GetMatchFacts();
        // Help does not return early here: after the help text, the flag itself is printed as 0.
        // For a 1, the game mode must be 12, player info must exist and the timer must still be
        // above 0.
        Flag(!bHelp && xFacts.uGameMode == 12 && N::Get().HasPlayerInfo() && xFacts.fFlagRespawnTimer > 0.0f);
        return true;
    }
    static bool RenderFlagRespawnTimer(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::PrintRaw(L"Returns the time until flag respawn in seconds.");
            Raw(L"");
            return true;
        }
        N::MatchFacts const xFacts = N::Get().GetMatchFacts();
        // Rounding up keeps the number at 1 until the time has run out: 4.2 shows 5, 0.3 shows 1
        // and 0 shows an empty string. This agrees with IsFlagRespawning, which is true for any
        // timer above 0. The min holds the value at 2147483520, the largest float that fits an
        // int, so that the cast cannot overflow.
        int const iSeconds = xFacts.uGameMode == 12 && N::Get().HasPlayerInfo()
                                 ? static_cast<int>(std::ceil(std::min(xFacts.fFlagRespawnTimer, 2147483520.0f)))
                                 : 0;
        if (iSeconds >= 1)
            Tolva_CommandConsole::Printf(L"%d", iSeconds);
        else
            Raw(L"");
        return true;
    }

    // ---- last man standing -------------------------------------------------
    static bool LMSRenderRemainingLives(bool bHelp)
    {
        if (bHelp)
            return true;
        N::MatchFacts const xFacts = N::Get().GetMatchFacts();
        // A negative count means that there is no value to show, while 0 is valid and prints as 0.
        // When a condition fails the old text is cleared with an empty string and the result is
        // false.
        if (xFacts.uGameMode != 13 || !xFacts.bHasLobby || !N::Get().HasPlayerInfo() || xFacts.iLMSRemainingLives < 0)
        {
            Raw(L"");
            return false;
        }
        Tolva_CommandConsole::Printf(L"%d", xFacts.iLMSRemainingLives);
        return true;
    }
    static bool LMSRenderLastManStanding(unsigned int, bool, bool bHelp)
    {
        // Outside this mode, or without a lobby or player info, nothing is printed and the result
        // is true. RenderRemainingLives differs: it clears its text and returns false.
        if (bHelp || N::Get().GetMatchFacts().uGameMode != 13 || !N::Get().GetMatchFacts().bHasLobby || !N::Get().HasPlayerInfo())
            return true;
        if (wchar_t const* const wszName = N::Get().GetLastManStandingName())
            Tolva_CommandConsole::Printf(L"%s", wszName);
        return true;
    }
    static bool LMSAmILastManStanding(bool bHelp)
    {
        if (!bHelp)
            Flag(N::Get().GetLMSFacts().bAmILastManStanding);
        return true;
    }
    static bool LMSDisplayOpposing(bool bHelp)
    {
        if (!bHelp)
        {
            N::LMSFacts const x = N::Get().GetLMSFacts();
            // Being the last man standing yourself takes precedence: this notice and the one for
            // the local team are then both 0, and only AmILastManStanding prints 1. The facts are
            // read once, so both conditions come from the same moment.
            Flag(x.bDisplayOpposing && !x.bAmILastManStanding);
        }
        return true;
    }
    static bool LMSDisplayLocal(bool bHelp)
    {
        if (!bHelp)
        {
            N::LMSFacts const x = N::Get().GetLMSFacts();
            Flag(x.bDisplayMyTeam && !x.bAmILastManStanding);
        }
        return true;
    }

    // Registration order: by family, as the pages list them.
    using Entry = ZT_Actor_HUDHandler::ConsoleCmdEntry;
    // Defined below the array on purpose: the array is declared here without a size, so sizeof can
    // count its entries only once the full definition has been seen.
    static Entry const* Table(unsigned int& ruCount);
    static Entry const s_axEntries[];
};

// The commands in registration order (N_: no argument, U_: one unsigned).
#define N_(NAME, FN) {NAME, &ZT_Actor_HUDHandler_Console::FN, nullptr}
// The two macros differ in which function pointer stays null, and AddConsoleCmds uses that to pick
// the kind of registration. Choosing the wrong one for a handler does not compile, because the
// signatures differ.
#define U_(NAME, FN) {NAME, nullptr, &ZT_Actor_HUDHandler_Console::FN}
// Adding a command takes one row here and a static function in the struct; the count adjusts
// itself. The name is what a page has to write, so changing one means changing each page that uses
// it.
ZT_Actor_HUDHandler_Console::Entry const ZT_Actor_HUDHandler_Console::s_axEntries[] = {
    U_(L"ZT.HUD.PopulateExplosiveTimer", PopulateExplosiveTimer),
    U_(L"ZT.HUD.HeartRate", HeartRate),
    U_(L"ZT.HUD.RemainingAmmo", RemainingAmmo),
    U_(L"ZT.HUD.RemainingAmmoInClip", RemainingAmmoInClip),
    U_(L"ZT.HUD.MaxAmmoInClip", MaxAmmoInClip),
    U_(L"ZT.HUD.RemainingItems", RemainingItems),
    N_(L"ZT.HUD.HasInfiniteItems", HasInfiniteItems),
    U_(L"ZT.HUD.ItemName", ItemName),
    U_(L"ZT.HUD.ItemImage", ItemImage),
    U_(L"ZT.HUD.ItemImageForIndex", ItemImageForIndex),
    U_(L"ZT.HUD.WeaponName", WeaponName),
    U_(L"ZT.HUD.IsUsingWeaponInvSlot", IsUsingWeaponInvSlot),
    N_(L"ZT.HUD.IsRifleCurrentlyEquipped", IsRifleCurrentlyEquipped),
    N_(L"ZT.HUD.ZoomText", ZoomText),
    N_(L"ZT.HUD.ScopeZoomUpgradeApplied", ScopeZoomUpgradeApplied),
    N_(L"ZT.HUD.AITriangulationPercentage", AITriangulationPercentage),
    N_(L"ZT.HUD.RenderDeathMatchTimer", RenderDeathMatchTimer),
    N_(L"ZT.HUD.RenderSuddenDeathTimer", RenderSuddenDeathTimer),
    N_(L"ZT.HUD.RenderSuddenDeathText", RenderSuddenDeathText),
    N_(L"ZT.HUD.IsInSuddenDeathMode", IsInSuddenDeathMode),
    N_(L"ZT.HUD.IsAnyTeamWinning", IsAnyTeamWinning),
    N_(L"ZT.HUD.IsRoundOver", IsRoundOver),
    N_(L"ZT.HUD.RenderRoundOverTimer", RenderRoundOverTimer),
    N_(L"ZT.HUD.RenderRoundTimer", RenderRoundTimer),
    U_(L"ZT.HUD.PopulateRewardPopupName", PopulateRewardPopupName),
    U_(L"ZT.HUD.PopulateRewardPopupProgress", PopulateRewardPopupProgress),
    N_(L"ZT.HUD.RenderRewardPopup", RenderRewardPopup),
    N_(L"ZT.HUD.UpdateRewardPopup", UpdateRewardPopup),
    N_(L"ZT.HUD.RenderBuddyPosition", RenderBuddyPosition),
    N_(L"ZT.HUD.UpdateHealthBarSegmented", UpdateHealthBarSegmented),
    N_(L"ZT.HUD.RenderMPPlayerNames", RenderMPPlayerNames),
    N_(L"ZT.HUD.LockOverlay", LockOverlay),
    N_(L"ZT.HUD.UnlockOverlay", UnlockOverlay),
    N_(L"ZT.HUD.PopulateChatBox", PopulateChatBox),
    N_(L"ZT.HUD.DamageIndication.UpdateDamageIndicators", UpdateDamageIndicators),
    N_(L"ZT.HUD.DamageIndication.RenderDamageIndicators", RenderDamageIndicators),
    N_(L"ZT.HUD.RenderHUDMarkers", RenderHUDMarkers),
    N_(L"ZT.HUD.RenderADSReticle", RenderADSReticle),
    U_(L"Tamber3.HUD.WaveDescription_RenderCount", WaveDescriptionRenderCount),
    U_(L"ZT.HUD.RenderRemainingEnemeies", RenderRemainingEnemies),
    N_(L"ZT.HUD.RenderRemainingEnemiesText", RenderRemainingEnemiesText),
    N_(L"ZT.HUD.KillTally.WaveCompleteTitle", WaveCompleteTitle),
    N_(L"ZT.HUD.KillTally.ModeLevel", ModeLevel),
    U_(L"ZT.HUD.RadialMenu.PopulateMenuItemSelectable", PopulateMenuItemSelectable),
    U_(L"ZT.HUD.RadialMenu.PopulateMenuItemIcon", PopulateMenuItemIcon),
    U_(L"ZT.HUD.RadialMenu.PopulateWeaponIcon", PopulateWeaponIcon),
    U_(L"ZT.HUD.RadialMenu.PopulateMenuItemQuantity", PopulateMenuItemQuantity),
    U_(L"ZT.HUD.RadialMenu.PopulateMenuItemQuantitySecondary", PopulateMenuItemQuantitySecondary),
    U_(L"ZT.HUD.RadialMenu.VisibilityIsInPrimaryUse", VisibilityIsInPrimaryUse),
    U_(L"ZT.HUD.RadialMenu.VisibilityIsInSecondaryUse", VisibilityIsInSecondaryUse),
    U_(L"ZT.HUD.RadialMenu.VisibilityIsHighlightedForTouch", VisibilityIsHighlightedForTouch),
    U_(L"ZT.HUD.RadialMenu.HasSecondaryUse", HasSecondaryUse),
    N_(L"ZT.HUD.RadialMenu.PopulateSelectedItemSelectable", PopulateSelectedItemSelectable),
    N_(L"ZT.HUD.RadialMenu.PopulateSelectedItemName", PopulateSelectedItemName),
    N_(L"ZT.HUD.RadialMenu.PopulateSelectedItemDescription", PopulateSelectedItemDescription),
    U_(L"ZT.HUD.RadialMenu.PopulateSelectedItemUsageName", PopulateSelectedItemUsageName),
    U_(L"ZT.HUD.RadialMenu.PopulateSelectedItemQuantity", PopulateSelectedItemQuantity),
    U_(L"ZT.HUD.RadialMenu.PopulateSelectedItemIcon", PopulateSelectedItemIcon),
    U_(L"ZT.HUD.RadialMenu.DPadIconType", DPadIconType),
    U_(L"ZT.HUD.RadialMenu.DPadAssignmentChanged", DPadAssignmentChanged),
    U_(L"ZT.HUD.RadialMenu.PopulateDPadIcon", PopulateDPadIcon),
    U_(L"ZT.HUD.RadialMenu.PopulateDPadQuantity", PopulateDPadQuantity),
    U_(L"ZT.HUD.RadialMenu.DPadIconVisibility", DPadIconVisibility),
    N_(L"ZT.HUD.RadialMenu.CurrentlySelectedWeapon", CurrentlySelectedWeapon),
    U_(L"ZT.HUD.RadialMenu.PopulateSpecialItems", PopulateSpecialItems),
    N_(L"ZT.HUD.RadialMenu.PlayerHasAnySpecialItems", PlayerHasAnySpecialItems),
    U_(L"ZT.HUD.ObjectiveMenu.EntryTemplateLookup", EntryTemplateLookup),
    U_(L"ZT.HUD.ObjectiveMenu.PopulateObjectives", PopulateObjectives),
    U_(L"ZT.HUD.ObjectiveMenu.IsObjectiveVisible", IsObjectiveVisible),
    U_(L"ZT.HUD.ObjectiveMenu.IsObjectiveComplete", IsObjectiveComplete),
    U_(L"ZT.HUD.ObjectiveMenu.IsObjectiveFailed", IsObjectiveFailed),
    U_(L"ZT.HUD.ObjectiveMenu.IsObjectiveReady", IsObjectiveReady),
    U_(L"ZT.HUD.ObjectiveMenu.IsObjectivePrioritised", IsObjectivePrioritised),
    U_(L"ZT.HUD.ObjectiveMenu.GetObjectiveState", GetObjectiveState),
    U_(L"ZT.HUD.ObjectiveMenu.IsObjectiveGroupComplete", IsObjectiveGroupComplete),
    U_(L"ZT.HUD.ObjectiveMenu.ObjectiveType", ObjectiveType),
    U_(L"ZT.HUD.ObjectiveMenu.PopulateObjectiveIcons", PopulateObjectiveIcons),
    N_(L"ZT.HUD.ObjectiveMenu.DisplayContextualTitleType", DisplayContextualTitleType),
    N_(L"ZT.HUD.ObjectiveMenu.DisplayObjectiveTitle", DisplayObjectiveTitle),
    N_(L"ZT.HUD.ObjectiveMenu.DisplayObjectiveDescription", DisplayObjectiveDescription),
    N_(L"ZT.HUD.ObjectiveMenu.PopulateMarkerShortText", PopulateMarkerShortText),
    N_(L"ZT.HUD.ObjectiveMenu.PopulateMarkerDistance", PopulateMarkerDistance),
    U_(L"ZT.HUD.ObjectiveMenu.ToggleOptionalObjectiveTracked", ToggleOptionalObjectiveTracked),
    U_(L"ZT.HUD.Challenges.PopulateTitle", ChallengesPopulateTitle),
    U_(L"ZT.HUD.Challenges.PopulateDescription", ChallengesPopulateDescription),
    U_(L"ZT.HUD.Challenges.PopulateState", ChallengesPopulateState),
    U_(L"ZT.HUD.Challenges.HasBestScore", ChallengesHasBestScore),
    U_(L"ZT.HUD.Challenges.PopulateCurrentScore", ChallengesPopulateCurrentScore),
    U_(L"ZT.HUD_Challenges.PopulateBestScore", ChallengesPopulateBestScore),
    U_(L"ZT.HUD.Challenges.ToggleChallengeTracked", ChallengesToggleTracked),
    N_(L"ZT.HUD.Challenges.AreAnyChallengesTracked", ChallengesAreAnyTracked),
    N_(L"ZT.HUD.Challenges.AreActive", ChallengesAreActive),
    N_(L"ZT.HUD.CanRenderKillerInfo", CanRenderKillerInfo),
    N_(L"ZT.HUD.RenderRespawnKillerName", RenderRespawnKillerName),
    N_(L"ZT.HUD.RenderRespawnKillerRank", RenderRespawnKillerRank),
    N_(L"ZT.HUD.RenderRespawnKillerRankName", RenderRespawnKillerRankName),
    N_(L"ZT.HUD.RenderRespawnKillerRankIcon", RenderRespawnKillerRankIcon),
    N_(L"ZT.HUD.RenderRespawnKillerWeaponName", RenderRespawnKillerWeaponName),
    N_(L"ZT.HUD.RenderRespawnKillerWeaponIcon", RenderRespawnKillerWeaponIcon),
    N_(L"ZT.HUD.RespawnKillerHasWeapon", RespawnKillerHasWeapon),
    N_(L"ZT.HUD.RenderKillerWasItemKill", RenderKillerWasItemKill),
    N_(L"ZT.HUD.RespawnIsSuicide", RespawnIsSuicide),
    N_(L"ZT.HUD.RenderRespawnRivalState", RenderRespawnRivalState),
    U_(L"ZT.HUD.PopulateTeamFlagStatus", PopulateTeamFlagStatus),
    N_(L"ZT.HUD.IsFlagRespawning", IsFlagRespawning),
    N_(L"ZT.HUD.RenderFlagRespawnTimer", RenderFlagRespawnTimer),
    N_(L"ZT.HUD.LMS.RenderRemainingLives", LMSRenderRemainingLives),
    U_(L"ZT.HUD.LMS.RenderLastManStanding", LMSRenderLastManStanding),
    N_(L"ZT.HUD.LMS.AmILastManStanding", LMSAmILastManStanding),
    N_(L"ZT.HUD.LMS.DisplayOpposingTeamLastManStanding", LMSDisplayOpposing),
    N_(L"ZT.HUD.LMS.DisplayLocalTeamLastManStanding", LMSDisplayLocal),
};
#undef N_
#undef U_

ZT_Actor_HUDHandler_Console::Entry const* ZT_Actor_HUDHandler_Console::Table(unsigned int& ruCount)
{
    // The count comes from the array's size, so it cannot fall out of step with the rows.
    ruCount = sizeof(s_axEntries) / sizeof(s_axEntries[0]);
    // The pointer refers to static data that callers must neither free nor change.
    return s_axEntries;
}

// Walks the table from first to last and registers each row under its name. Nothing here guards
// against a second call, which would pass every name to AddCmd again.
void ZT_Actor_HUDHandler::AddConsoleCmds()
{
    unsigned int uCount = 0;
    ZT_Actor_HUDHandler_Console::Entry const* const pxEntries = ZT_Actor_HUDHandler_Console::Table(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Each row has exactly one of the two pointers set, so testing pfnN is enough to know that
        // pfnU is valid in the other case. The pointer's type then selects the matching AddCmd
        // overload.
        if (pxEntries[u].pfnN)
            Tolva_CommandConsole::AddCmd(pxEntries[u].wszName, pxEntries[u].pfnN);
        else
            Tolva_CommandConsole::AddCmd(pxEntries[u].wszName, pxEntries[u].pfnU);
    }
}

// Gives the same table that AddConsoleCmds registers, so code that lists or looks up the commands
// sees the same names, functions and order without going through the console.
ZT_Actor_HUDHandler::ConsoleCmdEntry const* ZT_Actor_HUDHandler::GetConsoleCmds(unsigned int& ruCount)
{
    return ZT_Actor_HUDHandler_Console::Table(ruCount);
}
