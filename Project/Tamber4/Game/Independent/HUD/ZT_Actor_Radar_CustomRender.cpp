/*
 * Draws the circular radar as textured, rotated quads, all sent through one reused quad object.
 * Initialise_Internal copies texture, UVs, relative size and colour out of the GUI page's image
 * elements into a table keyed by widget number, and the other methods look their images up there,
 * so it has to run first. Update advances the animation phases and blends the border and arrow
 * tints; Render then draws from back to front, calling into the map for its dots. Sizes are stored
 * as fractions of the root rectangle, so drawing follows the page's scale. The palette and the two
 * LKP timers are static and outlive any one renderer.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_EdgeIndicator.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <algorithm>
#include <cmath>

namespace ZT_Actor_Radar_CustomRender_Local
{
namespace
{
using RenderNeighbours = ZT_Actor_Map_Neighbours;

constexpr float kfRenderTwoPi = 6.2831855f;
// These widget numbers double as keys into m_xImages. RenderDot looks an image up by the dot's
// icon value, so icons and widgets share one numbering.
constexpr unsigned int kuCompass = 350, kuBorder = 351, kuMapPicture = 352, kuInnerCircle = 353;
constexpr unsigned int kuPlayerArrow = 395, kuLKPNear = 396, kuLKPFar = 397, kuMinorLKP = 399;
constexpr unsigned int kuCustomArea = 477, kuRelocation = 483;
constexpr unsigned int kuZoomElement = 301;
constexpr unsigned int kuTranslucencyBlend = 1;

unsigned int RenderHUDType()
{
    // Hashed once, on the first call, and reused for every blueprint lookup after that.
    static unsigned int const s_uHash = Tolva_GetHashID("HUD");
    return s_uHash;
}

// The colour parameter of each stored widget's group (0: in no group).
unsigned int ColourParameterOf(unsigned int uWidget)
{
    // Both ends are inclusive, so a single widget has the same first and last number.
    struct Range
    {
        unsigned int m_uFirst, m_uLast, m_uParameter;
    };
    // No two ranges overlap, so the order of the rows does not matter. Widget 414, for example,
    // falls in 412 to 418 and gets 0xBF33F88D, while the player arrow, 395, is in no row and gets
    // 0.
    static constexpr Range kaxGroups[] = {
        {351, 351, 0xFA2B3704u}, {353, 353, 0x8527AF72u}, {356, 357, 0xBF33F88Du}, {412, 418, 0xBF33F88Du},
        {358, 359, 0x3C0F0E2Cu}, {369, 370, 0x3C0F0E2Cu}, {419, 425, 0x3C0F0E2Cu}, {436, 436, 0x3C0F0E2Cu},
        {361, 362, 0xF5320CE2u}, {365, 366, 0x8C776CE3u}, {373, 377, 0x8C776CE3u}, {438, 438, 0x8C776CE3u},
        {460, 460, 0x8C776CE3u}, {463, 466, 0x8C776CE3u}, {473, 473, 0x8C776CE3u}, {367, 368, 0x8C776CE4u},
        {372, 372, 0x8C776CE4u}, {378, 381, 0x8C776CE4u}, {437, 437, 0x8C776CE4u}, {461, 461, 0x8C776CE4u},
        {467, 470, 0x8C776CE4u}, {474, 474, 0x8C776CE4u}, {383, 383, 0x3037A6CEu}, {385, 385, 0x6C8B9BC3u},
        {388, 388, 0x6C8B9BC3u}, {391, 391, 0x6C8B9BC3u}, {386, 386, 0x5AF74C4Du}, {389, 389, 0x5AF74C4Du},
        {392, 392, 0x5AF74C4Du}, {403, 403, 0x5AF74C4Du}, {435, 435, 0x5AF74C4Du}, {446, 446, 0x5AF74C4Du},
        {449, 449, 0x5AF74C4Du}, {452, 452, 0x5AF74C4Du}, {455, 455, 0x5AF74C4Du}, {458, 458, 0x5AF74C4Du},
        {396, 397, 0xB8B3F218u}, {399, 399, 0x4A58CA5Au}, {426, 434, 0x8AD6CA88u}, {439, 439, 0x8AD6CA88u},
        {444, 444, 0x0B17AE93u}, {450, 450, 0x0B17AE93u}, {456, 456, 0x0B17AE93u}, {445, 445, 0x6FC5B1D0u},
        {451, 451, 0x6FC5B1D0u}, {457, 457, 0x6FC5B1D0u}, {447, 447, 0xC1B12AA3u}, {453, 453, 0xC1B12AA3u},
        {448, 448, 0xECAEC7C0u}, {454, 454, 0xECAEC7C0u}, {471, 471, 0xA12F141Fu}, {472, 472, 0x666BF168u},
        {476, 476, 0x9E924A76u}, {483, 483, 0x6EBCCFF9u},
    };
    for (Range const& rxRange : kaxGroups)
        if (uWidget >= rxRange.m_uFirst && uWidget <= rxRange.m_uLast)
            return rxRange.m_uParameter;
    return 0;
}

// The blueprint parameters of the eight colours, in their order.
constexpr unsigned int kauColourParameters[ZT_Actor_Radar_CustomRender::COLOUR_COUNT] = {
    0x7F1FCCF8u, 0x4AE5F586u, 0x70ADFC8Eu, 0x981B9414u, 0x6B4FC537u, 0xFA2B3704u, 0x8C776CE4u, 0x8C776CE3u};

Tolva_GUIMenu_Element_Base* Page23Element(unsigned int uWidget)
{
    return ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(uWidget),
                                                 static_cast<GUIMENU_ID>(ZT_Actor_Radar_CustomRender::kuGUIPage));
}

float Clamp01(float fX) { return fX < 0.0f ? 0.0f : fX > 1.0f ? 1.0f : fX; }

// Alpha is the top byte of the colour and only the low eight bits of uAlpha are kept: 0xFF102030
// with alpha 128 becomes 0x80102030.
unsigned int WithAlpha(unsigned int uColour, unsigned int uAlpha) { return (uColour & 0x00FFFFFFu) | ((uAlpha & 0xFFu) << 24); }
}  // namespace
}  // namespace ZT_Actor_Radar_CustomRender_Local

using namespace ZT_Actor_Radar_CustomRender_Local;

// The renderer owns the quad and deletes it, but only borrows the radar. The quad has to be
// allocated before ResetQuad writes through the pointer.
ZT_Actor_Radar_CustomRender::ZT_Actor_Radar_CustomRender(ZT_Actor_Radar* pxRadar)
    : m_pxRadar(pxRadar), m_pxQuad(new Tolva_Overlay_Quad()), m_uLastTint(s_auColours[BORDER_DEFAULT])
{
    ResetQuad();
}

ZT_Actor_Radar_CustomRender::~ZT_Actor_Radar_CustomRender() { delete m_pxQuad; }

void ZT_Actor_Radar_CustomRender::Test_Reset()
{
    // The palette and timers are static, so without this the values one test loaded would carry
    // over into the next.
    for (unsigned int& ruColour : s_auColours)
        ruColour = 0xFFFFFFFFu;
    ZT_HUD_LKP_Animator_Timers::s_fRotationTimer = ZT_HUD_LKP_Animator_Timers::s_fInitialZoomInTimer = 0.0f;
}

void ZT_Actor_Radar_CustomRender::AddCmdsAndVars()
{
    // Both variables are registered by the address of the static. Outside adversarial games Update
    // writes the two timers every frame, so a value typed at the console lasts only until then.
    Tolva_CommandConsole::AddVar(L"ZT.HUD.LKPMarker.RotationTimer", &ZT_HUD_LKP_Animator_Timers::s_fRotationTimer, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.LKPMarker.InitialZoomTimer", &ZT_HUD_LKP_Animator_Timers::s_fInitialZoomInTimer, 0.0f, 1.0f);
}

void ZT_Actor_Radar_CustomRender::RemoveCmdsAndVars()
{
    // The existence check lets this be called twice, or without AddCmdsAndVars having run.
    for (wchar_t const* wszName : {L"ZT.HUD.LKPMarker.RotationTimer", L"ZT.HUD.LKPMarker.InitialZoomTimer"})
        if (Tolva_CommandConsole::VarExists(wszName))
            Tolva_CommandConsole::RemoveVar(wszName);
}

// Returns null for a widget that was never loaded, which callers treat as nothing to draw. The
// pointer is into the table and dies when Initialise_Internal clears it, so it must not be kept
// across that call.
ZT_Actor_Radar_CustomRender::Image_Data* ZT_Actor_Radar_CustomRender::FindImage(unsigned int uWidget)
{
    auto const xIt = m_xImages.find(uWidget);
    return xIt == m_xImages.end() ? nullptr : &xIt->second;
}

ZT_Actor_Radar_CustomRender::Image_Data const* ZT_Actor_Radar_CustomRender::FindImage(unsigned int uWidget) const
{
    auto const xIt = m_xImages.find(uWidget);
    return xIt == m_xImages.end() ? nullptr : &xIt->second;
}

// Does nothing for hash 0 or an unknown tile. The image's m_bTiled flag then stays as it was,
// which is how Initialise_Internal knows to fall back to the element's plain texture.
void ZT_Actor_Radar_CustomRender::SetTiledUVs(Image_Data& rxImage, unsigned int uTile) const
{
    Tolva_TiledTextureInfo xTile;
    if (uTile == 0 || !Tolva_TiledTextureManagement::GetTileInfoByHash(uTile, xTile))
        return;
    rxImage.m_bTiled = true;
    rxImage.m_iTexture = xTile.m_iTextureIndex;
    // Half a texel in on every side keeps neighbouring tiles out of the
    // filter; an atlas of no size has no texel to step by.
    float const fHalfU = xTile.m_afSize[0] > 0.0f ? 0.5f / xTile.m_afSize[0] : 0.0f;
    float const fHalfV = xTile.m_afSize[1] > 0.0f ? 0.5f / xTile.m_afSize[1] : 0.0f;
    // In an atlas 256 texels wide, a tile from U 0.25 to 0.5 is read from about 0.252 to 0.498.
    rxImage.m_fLeftU = xTile.m_afRect[0] + fHalfU;
    rxImage.m_fTopV = xTile.m_afRect[1] + fHalfV;
    rxImage.m_fRightU = xTile.m_afRect[2] - fHalfU;
    rxImage.m_fBottomV = xTile.m_afRect[3] - fHalfV;
    // A tile less than one texel wide would have its edges cross after the inset and be drawn
    // mirrored, so the left edge is pulled back to the right one. The V edges below get the same
    // treatment.
    if (rxImage.m_fLeftU > rxImage.m_fRightU)
        rxImage.m_fLeftU = rxImage.m_fRightU;
    if (rxImage.m_fTopV > rxImage.m_fBottomV)
        rxImage.m_fTopV = rxImage.m_fBottomV;
}

// A widget in no group becomes opaque white. Otherwise the blueprint's value is read with the
// current colour as the default, so a missing blueprint or parameter leaves the colour alone.
void ZT_Actor_Radar_CustomRender::Initialise_Colour(Image_Data& rxImage, unsigned int uWidget, unsigned int uBlueprintHash) const
{
    unsigned int const uParameter = ColourParameterOf(uWidget);
    if (uParameter == 0)
    {
        rxImage.m_uColour = 0xFFFFFFFFu;
        return;
    }
    Tolva_Blueprint const* const pxBlueprint = RenderNeighbours::Get().FindBlueprint(RenderHUDType(), uBlueprintHash);
    if (pxBlueprint)
        rxImage.m_uColour = static_cast<unsigned int>(pxBlueprint->GetParameterAsInt(uParameter, static_cast<int>(rxImage.m_uColour)));
}

// Without a root element this returns before clearing anything, so images loaded earlier survive.
// Root and images are both measured in unscaled local bounds, which makes the ratios independent
// of the page's current scale.
void ZT_Actor_Radar_CustomRender::Initialise_Internal(unsigned int uMapTextureHash)
{
    RenderNeighbours const& rxN = RenderNeighbours::Get();
    Tolva_GUIMenu_Element_Base const* const pxRoot = m_pxRadar ? m_pxRadar->GetRootElement() : nullptr;
    if (!pxRoot)
        return;
    Tolva_Bounding_Rectangle const xRootLocal = pxRoot->GetUnscaledLocalBounds();
    m_xRootRect = xRootLocal;
    m_xImages.clear();
    float const fAlphaOverride = rxN.GetRadarAlphaOverride();
    float const fRootW = xRootLocal.GetWidth(), fRootH = xRootLocal.GetHeight();
    for (unsigned int uWidget = kuFirstImage; uWidget <= kuLastImage; ++uWidget)
    {
        Tolva_GUIMenu_Element_Base const* const pxElement = Page23Element(uWidget);
        // The type test has to come before the static_cast below, since other kinds of element may
        // use numbers in this range.
        if (!pxElement || pxElement->GetType() != Tolva_GUIMenu_Element_Image::kuType || m_xImages.count(uWidget))
            continue;
        auto const* const pxImage = static_cast<Tolva_GUIMenu_Element_Image const*>(pxElement);
        Image_Data xData;
        SetTiledUVs(xData, pxImage->GetTileHash());
        if (!xData.m_bTiled)
            xData.m_iTexture = pxImage->GetTextureIndex();
        Tolva_Bounding_Rectangle const xLocal = pxImage->GetUnscaledLocalBounds();
        // An image 32 wide in a root 256 wide gets 0.125, and is later drawn 48 wide if the root
        // is 384 on screen. A root of almost no width gives 0 instead of a division by zero.
        xData.m_fWidthRatio = std::fabs(fRootW) < 1e-6f ? 0.0f : std::fabs(xLocal.GetWidth() / fRootW);
        xData.m_fHeightRatio = std::fabs(fRootH) < 1e-6f ? 0.0f : std::fabs(xLocal.GetHeight() / fRootH);
        // Kept apart from the colour's own alpha byte. Drawing code overwrites that byte freely,
        // and CalculateRenderedColour multiplies this factor back in each time.
        xData.m_fAlphaMultiplier = Clamp01(fAlphaOverride * pxImage->GetColour()[3]);
        Initialise_Colour(xData, uWidget, kuBlueprint);
        m_xImages.emplace(uWidget, xData);
    }
    // The map picture takes the texture passed in rather than the one on its page element. Its UVs
    // are set in RenderMapImage on each draw.
    if (Image_Data* const pxMap = FindImage(kuMapPicture))
        pxMap->m_iTexture = rxN.GetTextureIndex(uMapTextureHash);
    if (Tolva_Blueprint const* const pxBlueprint = rxN.FindBlueprint(RenderHUDType(), kuBlueprint))
    {
        // Each colour is its own default, so a parameter the blueprint lacks keeps the value
        // already in the palette.
        for (unsigned int u = 0; u < COLOUR_COUNT; ++u)
            s_auColours[u] = static_cast<unsigned int>(pxBlueprint->GetParameterAsInt(kauColourParameters[u], static_cast<int>(s_auColours[u])));
        m_fInnerRangeThreshold = pxBlueprint->GetParameterAsFloat(0x3EC641C5u, m_fInnerRangeThreshold);
        m_fSmallRangePlayerAlpha = pxBlueprint->GetParameterAsFloat(0xAF154D8Eu, m_fSmallRangePlayerAlpha);
    }
    // Runs after both the image table and the palette are filled, because it copies palette
    // entries into the border and arrow images.
    InitialiseAMPColours();
    // From here on the rectangle is in screen space, which is what RenderQuad multiplies the
    // ratios by.
    m_xRootRect = pxRoot->GetScaledWorldBounds();
}

// Writes the neutral colours first and then overrides them, so a mode without teams, a missing
// player info or a team other than 0 and 1 ends up neutral. If either image is missing, neither is
// changed.
void ZT_Actor_Radar_CustomRender::InitialiseAMPColours()
{
    Image_Data* const pxBorder = FindImage(kuBorder);
    Image_Data* const pxPlayer = FindImage(kuPlayerArrow);
    if (!pxBorder || !pxPlayer)
        return;
    pxBorder->m_uColour = s_auColours[BORDER_DEFAULT];
    pxPlayer->m_uColour = 0xFFFFFFFFu;
    RenderNeighbours const& rxN = RenderNeighbours::Get();
    unsigned int const uMode = rxN.GetGameMode();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetLocalPlayerInfo();
    if (!pxInfo || !ZT_GameMode::IsAdversarialMP(uMode) || !ZT_GameMode::IsTeamBased(uMode))
        return;
    if (pxInfo->GetMultiplayerTeam() == 1)
    {
        pxBorder->m_uColour = s_auColours[BORDER_TEAM_BLUE];
        pxPlayer->m_uColour = s_auColours[PLAYER_TEAM_BLUE];
    }
    else if (pxInfo->GetMultiplayerTeam() == 0)
    {
        pxBorder->m_uColour = s_auColours[BORDER_TEAM_RED];
        pxPlayer->m_uColour = s_auColours[PLAYER_TEAM_RED];
    }
}

// Replaces the alpha byte instead of scaling it, so repeated calls do not build up: 0.2 stores 51
// whatever was there before. fAlpha must already lie between 0 and 1, because WithAlpha keeps only
// eight bits.
void ZT_Actor_Radar_CustomRender::ApplyAlphaValue(Image_Data& rxImage, float fAlpha)
{
    rxImage.m_uColour = WithAlpha(rxImage.m_uColour, static_cast<unsigned int>(Nearest(fAlpha * 255.0f)));
}

// fRate is in full fades per second of game time, so a rate of 2 goes from clear to opaque in half
// a second. The running value lives in the image's own alpha byte.
void ZT_Actor_Radar_CustomRender::UpdateAlphaValue(Image_Data& rxImage, bool bUp, float fRate)
{
    float const fStep = Tolva_Timers::GetGameTime() * fRate;
    float const fAlpha = Clamp01(static_cast<float>(GetAlphaValue(rxImage)) / 255.0f + (bUp ? fStep : -fStep));
    rxImage.m_uColour = WithAlpha(rxImage.m_uColour, static_cast<unsigned int>(Nearest(fAlpha * 255.0f)));
}

// Leaves the stored colour untouched and returns a copy for the quad. A multiplier of 0.5 on a
// stored alpha of 200 draws with 100.
unsigned int ZT_Actor_Radar_CustomRender::CalculateRenderedColour(Image_Data const& rxImage)
{
    float const fAlpha = rxImage.m_fAlphaMultiplier * static_cast<float>(GetAlphaValue(rxImage)) / 255.0f * 255.0f;
    return WithAlpha(rxImage.m_uColour, static_cast<unsigned int>(std::min(std::max(Nearest(fAlpha), 0), 255)));
}

// Makes a steady phase speed up and slow down within each turn: 0.25 gives 0.35, 0.5 stays 0.5 and
// 0.75 gives 0.65. 0 and 1 map to themselves, so the rotation does not jump when the phase wraps.
float ZT_Actor_Radar_CustomRender::CalculateSmoothedTimeStep(float fX) { return fX + 0.1f * std::sin(kfRenderTwoPi * fX); }

// Moves each of the four channels, alpha included, by the same share of the distance that remains,
// so the change is quick at first and then eases off. With half of fSeconds passing per frame, a
// channel going from 0 to 255 reads 127 and then about 191.
void ZT_Actor_Radar_CustomRender::UpdateColourValue(Image_Data& rxImage, unsigned int uTarget, float fSeconds) const
{
    if (rxImage.m_uColour == uTarget)
        return;
    // A blend of no length, or a frame longer than the blend, arrives at
    // the target (a step past 1 would carry the colour beyond it).
    float const fT = fSeconds > 0.0f ? std::min(Tolva_Timers::GetGameTime() / fSeconds, 1.0f) : 1.0f;
    unsigned int uResult = 0;
    for (unsigned int uShift = 0; uShift < 32; uShift += 8)
    {
        float const fTarget = static_cast<float>((uTarget >> uShift) & 0xFFu) / 255.0f;
        float const fCurrent = static_cast<float>((rxImage.m_uColour >> uShift) & 0xFFu) / 255.0f;
        float const fValue = Clamp01(fTarget * fT + fCurrent * (1.0f - fT)) * 255.0f;
        uResult |= static_cast<unsigned int>(fValue >= 255.0f ? 255.0f : fValue) << uShift;
    }
    rxImage.m_uColour = uResult;
}

// Sounds play only when the tint changes, so a tint that is held plays its sound once, and falling
// back to no tint plays nothing. Tints are compared by colour value with the full LKP first, so if
// both palette entries were equal the full sound would win.
void ZT_Actor_Radar_CustomRender::PlaySoundEffects(unsigned int uTint)
{
    if (uTint == m_uLastTint)
        return;
    if (uTint == s_auColours[PLAYER_LKP])
        RenderNeighbours::Get().PlaySound(kuSoundLKP);
    else if (uTint == s_auColours[PLAYER_PARTIAL_LKP])
        RenderNeighbours::Get().PlaySound(kuSoundPartialLKP);
}

void ZT_Actor_Radar_CustomRender::Update()
{
    RenderNeighbours const& rxN = RenderNeighbours::Get();
    if (Tolva_GUIMenu_Element_Base const* const pxRoot = m_pxRadar ? m_pxRadar->GetRootElement() : nullptr)
        m_xRootRect = pxRoot->GetScaledWorldBounds();
    // Adversarial games have no threat tint or LKP animation. The team colours are set again on
    // every update, so a change of team shows on the next one.
    if (ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()))
    {
        InitialiseAMPColours();
        return;
    }
    float const fStep = Tolva_Timers::GetGameTime();
    // Subtracting 1 instead of resetting to 0 keeps the overshoot, so 0.98 plus 0.05 continues at
    // 0.03 and the motion stays even.
    auto const Advance = [](float& rfPhase, float fAmount) {
        rfPhase += fAmount;
        if (rfPhase > 1.0f)
            rfPhase -= 1.0f;
    };
    // At these rates the main marker turns once in two seconds, the minor marker once in ten, and
    // the pulse repeats every two.
    Advance(m_fRotationPhase, 0.5f * fStep);
    Advance(m_fMinorRotationPhase, 0.1f * fStep);
    Advance(m_fPulsePhase, 0.5f * fStep);
    // Runs from 0 to 1 in a fifth of a second and then holds. RenderLKP shows the zoom element in
    // place of the marker until it gets there.
    if (m_fZoomTimer < 1.0f)
        m_fZoomTimer = std::min(m_fZoomTimer + 5.0f * fStep, 1.0f);
    ZT_HUD_LKP_Animator_Timers::s_fRotationTimer = CalculateSmoothedTimeStep(m_fRotationPhase);
    ZT_HUD_LKP_Animator_Timers::s_fInitialZoomInTimer = m_fZoomTimer;

    Image_Data* const pxBorder = FindImage(kuBorder);
    Image_Data* const pxPlayer = FindImage(kuPlayerArrow);
    if (!pxBorder || !pxPlayer || !rxN.GetLocalPlayerActor())
        return;
    unsigned int const uState = rxN.GetGeneralThreatState();
    unsigned int uTint = kuNoTint;
    // Full knowledge of the player is tested first and beats the partial case. The partial tint
    // also needs a threat state other than 0, so it cannot show in state 0.
    if (rxN.HasAITriangulatedPlayer() || uState == 3)
        uTint = s_auColours[PLAYER_LKP];
    else if (rxN.IsAITriangulatingPlayer() && uState != 0)
        uTint = s_auColours[PLAYER_PARTIAL_LKP];
    UpdateColourValue(*pxBorder, uTint != kuNoTint ? uTint : s_auColours[BORDER_DEFAULT], 0.1f);
    UpdateColourValue(*pxPlayer, uTint != kuNoTint ? uTint : s_auColours[PLAYER_NO_LKP], 0.1f);
    // Has to follow the colour blend, which also moves alpha and would pull this value back toward
    // the target's.
    if (m_pxRadar && m_pxRadar->GetInnerRange() <= m_fInnerRangeThreshold)
        ApplyAlphaValue(*pxPlayer, m_fSmallRangePlayerAlpha);
    PlaySoundEffects(uTint);
    // Stored only after PlaySoundEffects has compared against the old tint. Frames that return
    // early leave it alone, so they do not count as a change.
    m_uLastTint = uTint;
}

// Clears whatever the previous frame left in the shared quad. Render calls this before its first
// draw.
void ZT_Actor_Radar_CustomRender::ResetQuad()
{
    *m_pxQuad = Tolva_Overlay_Quad{};
    for (unsigned int& ruColour : m_pxQuad->m_auColour)
        ruColour = 0xFFFFFFFFu;
    m_pxQuad->m_iTextureIndex = -1;
}

Tolva_Vector_2 ZT_Actor_Radar_CustomRender::RootCentre() const
{
    return Tolva_Vector_2((m_xRootRect.x0 + m_xRootRect.x1) * 0.5f, (m_xRootRect.y0 + m_xRootRect.y1) * 0.5f);
}

// rxPosition is the middle of the image and fRotation is in radians. Because the quad is shared,
// each field that differs between images is set again here. SetRectUV takes a corner and a size,
// hence the subtractions.
void ZT_Actor_Radar_CustomRender::RenderQuad(Image_Data const& rxImage, Tolva_Vector_2 const& rxPosition, float fRotation)
{
    m_pxQuad->m_iTextureIndex = rxImage.m_iTexture;
    m_pxQuad->m_auColour[0] = CalculateRenderedColour(rxImage);
    m_pxQuad->m_bPerCornerColour = false;
    m_pxQuad->m_iTranslucencyMode = static_cast<int>(kuTranslucencyBlend);
    m_pxQuad->SetRectUV(rxImage.m_fLeftU, rxImage.m_fTopV, rxImage.m_fRightU - rxImage.m_fLeftU, rxImage.m_fBottomV - rxImage.m_fTopV);
    m_pxQuad->SetRotatedRectXY(rxPosition.x, rxPosition.y, rxImage.m_fWidthRatio * std::fabs(m_xRootRect.GetWidth()),
                               rxImage.m_fHeightRatio * std::fabs(m_xRootRect.GetHeight()), fRotation);
    m_pxQuad->Render(false);
}

void ZT_Actor_Radar_CustomRender::InnerRangeQuarter(float fRatio, float afUV[4])
{
    static constexpr float kaafQuarters[4][4] = {
        {0.1855f, 0.1855f, 0.3145f, 0.3145f}, {0.623f, 0.123f, 0.877f, 0.377f}, {0.0625f, 0.5625f, 0.4375f, 0.9375f}, {0.498f, 0.498f, 1.0f, 1.0f}};
    unsigned int const uQuarter = fRatio < 0.25f ? 0u : fRatio < 0.5f ? 1u : fRatio < 0.75f ? 2u : 3u;
    for (unsigned int u = 0; u < 4; ++u)
        afUV[u] = kaafQuarters[uQuarter][u];
}

// Drawn before the radial clip is switched on, so the border and compass are not cut at the rim.
// The north parametric is a fraction of a turn and is scaled to radians here.
void ZT_Actor_Radar_CustomRender::RenderBackgroundElements()
{
    if (Image_Data const* const pxBorder = FindImage(kuBorder))
        RenderQuad(*pxBorder, RootCentre(), 0.0f);
    if (Image_Data const* const pxCompass = FindImage(kuCompass))
        RenderQuad(*pxCompass, RootCentre(), ZT_Actor_Radar::GetNorthParametric() * kfRenderTwoPi);
}

void ZT_Actor_Radar_CustomRender::RenderMapImage()
{
    RenderNeighbours const& rxN = RenderNeighbours::Get();
    ZT_ClientEntity_Actor const* const pxPlayer = rxN.GetLocalPlayerActor();
    Image_Data* const pxMap = FindImage(kuMapPicture);
    if (!pxPlayer || !pxMap || pxMap->m_iTexture < 0)
        return;
    Tolva_Vector_3 const& rxPosition = pxPlayer->GetCurrentPosition();
    float const fRange = m_pxRadar->GetRange();
    // The visible window is the player's position plus and minus the range, with the larger Z at
    // the top. A player at X 100, Z 200 with range 50 sees from (50, 250) at the top left to (150,
    // 150) at the bottom right.
    Tolva_Vector_2 const xUV0 = m_pxRadar->WorldSpaceToTextureSpace({rxPosition.x - fRange, rxPosition.z + fRange});
    Tolva_Vector_2 const xUV1 = m_pxRadar->WorldSpaceToTextureSpace({rxPosition.x + fRange, rxPosition.z - fRange});
    pxMap->m_fLeftU = xUV0.x;
    pxMap->m_fTopV = xUV0.y;
    pxMap->m_fRightU = xUV1.x;
    pxMap->m_fBottomV = xUV1.y;
    Tolva_Matrix_3x3 const xCamera = rxN.GetCameraOrientation(*pxPlayer);
    // The picture turns against the camera's heading, taken from the X and Z parts of the camera
    // matrix's third column.
    RenderQuad(*pxMap, RootCentre(), -std::atan2(xCamera(0, 2), xCamera(2, 2)));
}

void ZT_Actor_Radar_CustomRender::RenderVisibilityCircle()
{
    RenderNeighbours const& rxN = RenderNeighbours::Get();
    Image_Data* const pxCircle = FindImage(kuInnerCircle);
    if (!pxCircle || !rxN.IsInnerRangeShown() || ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()))
        return;
    float const fRatio = ZT_Actor_Radar::GetInnerRangeParametric();
    float afUV[4];
    InnerRangeQuarter(fRatio, afUV);
    // The ratio is used directly as the circle's size, so 0.4 draws it at 0.4 of the root's width
    // and height. Size and UVs are rewritten on each draw, so nothing needs restoring.
    pxCircle->m_fWidthRatio = pxCircle->m_fHeightRatio = fRatio;
    pxCircle->m_fLeftU = afUV[0];
    pxCircle->m_fTopV = afUV[1];
    pxCircle->m_fRightU = afUV[2];
    pxCircle->m_fBottomV = afUV[3];
    RenderQuad(*pxCircle, RootCentre(), 0.0f);
}

void ZT_Actor_Radar_CustomRender::RenderAMPRelocation()
{
    ZT_MapDot const* const pxDot = m_pxRadar->GetAMPRelocationDot();
    Image_Data const* const pxImage = FindImage(kuRelocation);
    if (!m_pxRadar->IsAMPRelocationShown() || !m_pxRadar->IsAMPRelocationActive() || !pxDot || !pxImage)
        return;
    // ShouldRenderDot takes a dot it may modify, while the radar hands out a const one. Testing a
    // copy keeps the real dot unchanged.
    ZT_MapDot xProbe = *pxDot;
    if (m_pxRadar->ShouldRenderDot(&xProbe))
        RenderQuad(*pxImage, pxDot->m_xScreenPos, 0.0f);
}

// Cross-fades two markers at the same spot, the outgoing one underneath, each taking half a second
// for a full fade. The progress is held in the images' alpha bytes, so when the caller swaps the
// two widgets the fade turns round from where it stands.
void ZT_Actor_Radar_CustomRender::RenderFullLKPImages(unsigned int uIn, unsigned int uOut, Tolva_Vector_2 const& rxPosition, float fRotation)
{
    Image_Data* const pxIn = FindImage(uIn);
    Image_Data* const pxOut = FindImage(uOut);
    if (!pxIn || !pxOut)
        return;
    if (GetAlphaValue(*pxOut) >= 1)
    {
        UpdateAlphaValue(*pxOut, false, 2.0f);
        RenderQuad(*pxOut, rxPosition, fRotation);
    }
    if (GetAlphaValue(*pxIn) < 255)
        UpdateAlphaValue(*pxIn, true, 2.0f);
    if (GetAlphaValue(*pxIn) > 0)
        RenderQuad(*pxIn, rxPosition, fRotation);
}

void ZT_Actor_Radar_CustomRender::RenderMinorLKP(ZT_MapDot const& rxDot)
{
    Image_Data* const pxImage = FindImage(kuMinorLKP);
    if (!pxImage)
        return;
    // Folds the phase into a rise and fall between 0 and 0.5, so the marker swells to at most 1.1
    // times its size. A phase of 0.75 folds to 0.25 and gives 1.05.
    float const fPulse = m_fPulsePhase > 0.5f ? 1.0f - m_fPulsePhase : m_fPulsePhase;
    float const fScale = 1.0f + 0.2f * fPulse;
    float const fW = pxImage->m_fWidthRatio, fH = pxImage->m_fHeightRatio;
    pxImage->m_fWidthRatio = fW * fScale;
    pxImage->m_fHeightRatio = fH * fScale;
    RenderQuad(*pxImage, rxDot.m_xScreenPos, m_fMinorRotationPhase * kfRenderTwoPi);
    // The stored ratios are put back because the scale would otherwise compound from frame to
    // frame.
    pxImage->m_fWidthRatio = fW;
    pxImage->m_fHeightRatio = fH;
}

// Chooses between the full marker, which needs both the triangulation value and the position's
// strength at 1 or more, and the minor one, which needs a non-zero threat state and some
// triangulation. In any other case nothing is drawn.
void ZT_Actor_Radar_CustomRender::RenderLKP(unsigned int uState)
{
    RenderNeighbours const& rxN = RenderNeighbours::Get();
    ZT_ClientEntity_Actor const* const pxPlayer = rxN.GetLocalPlayerActor();
    ZT_MapDot const* const pxDot = m_pxRadar->GetLKPDot();
    if (!pxPlayer || !rxN.IsLKPDisplayed(*pxPlayer) || !m_pxRadar->IsLKPDotShown() || !m_pxRadar->IsLKPDotValid() || !pxDot)
        return;
    ZT_MapDot xProbe = *pxDot;
    if (!m_pxRadar->ShouldRenderDot(&xProbe))
        return;
    float const fValue = rxN.GetLKPTriangulationValue();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetLocalPlayerInfo();
    ZT_Actor_Map_Neighbours::LKP xLKP;
    // Without player info or a known position the strength counts as 0, which rules out the full
    // marker but still allows the minor one.
    float const fStrength = pxInfo && rxN.GetLastKnownPosition(*pxInfo, xLKP) ? xLKP.m_fStrength : 0.0f;
    if (fValue >= 1.0f && fStrength >= 1.0f)
    {
        if (!FindImage(kuLKPNear) || !FindImage(kuLKPFar))
            return;
        if (m_fZoomTimer < 1.0f)
        {
            if (Tolva_GUIMenu_Element_Base* const pxZoom = ZT_FrontEnd_InGame::GetGUIMenuElement(
                    static_cast<STORED_WIDGETS>(kuZoomElement), static_cast<GUIMENU_ID>(ZT_Actor_Radar::kuGUIPage)))
            {
                Tolva_Bounding_Rectangle const xBounds = pxZoom->GetScaledWorldBounds();
                // Reposition is given the top left corner, so half the element's size is taken off
                // to centre it on the dot.
                pxZoom->Reposition(pxDot->m_xScreenPos - Tolva_Vector_2(xBounds.GetWidth() * 0.5f, xBounds.GetHeight() * 0.5f));
                pxZoom->Render(0);
            }
            return;
        }
        Tolva_Vector_2 const xOffset = pxDot->m_xScreenPos - RootCentre();
        float const fRange = m_pxRadar->GetRange();
        // Near means closer to the centre than the root's width divided by the range: with a root
        // 200 wide and a range of 50, within 4 screen units. A range of 0 counts as far and avoids
        // the division.
        bool const bNear = fRange > 0.0f && std::sqrt(xOffset.x * xOffset.x + xOffset.y * xOffset.y) < std::fabs(m_xRootRect.GetWidth()) / fRange;
        if (bNear != m_bLKPNear)
        {
            m_fUnreadMarkerSwitch = 10.0f;
            m_bLKPNear = bNear;
        }
        RenderFullLKPImages(bNear ? kuLKPNear : kuLKPFar, bNear ? kuLKPFar : kuLKPNear, pxDot->m_xScreenPos,
                            ZT_HUD_LKP_Animator_Timers::s_fRotationTimer * kfRenderTwoPi);
    }
    else if (uState != 0 && fValue > 0.0f)
        RenderMinorLKP(*pxDot);
}

void ZT_Actor_Radar_CustomRender::RenderPlayer()
{
    if (Image_Data const* const pxArrow = FindImage(kuPlayerArrow))
        RenderQuad(*pxArrow, RootCentre(), ZT_Actor_Radar::GetPlayerActorOrientationParametric() * kfRenderTwoPi);
}

// Returns false with nothing drawn when there is no root element or the radar page is closed. The
// order of calls is the layering: map picture, inner circle, markers, dots, then the player arrow
// on top.
bool ZT_Actor_Radar_CustomRender::Render()
{
    RenderNeighbours const& rxN = RenderNeighbours::Get();
    if (!m_pxRadar || !m_pxRadar->GetRootElement() || !rxN.IsRadarPageOpen())
        return false;
    ResetQuad();
    // Counted afresh each frame by RenderDot, so it must be cleared before the map draws its dots.
    m_uDotsDrawn = 0;
    RenderBackgroundElements();
    Tolva_Vector_2 const xCentre = RootCentre();
    float const fHalfWidth = m_xRootRect.GetWidth() * 0.5f;
    // The clip circle is centred on the root and gets two radii 2 units apart: 98 and 100 for a
    // root 200 wide.
    Tolva_Overlay_Quad_RadialClip::SetRadialClipParams(0, xCentre.x, xCentre.y, fHalfWidth - 2.0f, fHalfWidth);
    Tolva_Overlay_Quad_RadialClip::EnableRadialClip(0);
    RenderMapImage();
    RenderVisibilityCircle();
    if (ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()))
        RenderAMPRelocation();
    else
        RenderLKP(rxN.GetLocalPlayerActor() ? rxN.GetGeneralThreatState() : 4u);
    // The qualified name is needed: a plain Render call would pick the radar's own method, which
    // hides the base class's.
    m_pxRadar->ZT_Actor_Map::Render();
    RenderPlayer();
    // The clip must end here, because edge indicators sit outside the rim and would be cut away.
    Tolva_Overlay_Quad_RadialClip::DisableRadialClip();
    for (ZT_Actor_Map::Kind eKind : {ZT_Actor_Map::KIND_OBJECTIVES, ZT_Actor_Map::KIND_PLAYERS, ZT_Actor_Map::KIND_SNUFF_BOXES,
                                     ZT_Actor_Map::KIND_FLAG_BASES, ZT_Actor_Map::KIND_FLAGS})
        if (m_pxRadar->AreEdgeIndicatorsShown(eKind))
            m_pxRadar->RenderEdgeIndicatorsInList(eKind);
    return true;
}

// Dots with the same icon share one image, so the dot's alpha is written just before its quad is
// drawn. The angle is already in radians, unlike an edge indicator's. Only dots that reach the
// quad are counted.
void ZT_Actor_Radar_CustomRender::RenderDot(ZT_MapDot const* pxDot)
{
    if (!pxDot || !pxDot->m_bRender)
        return;
    Image_Data* const pxImage = FindImage(pxDot->m_eIcon);
    if (!pxImage)
        return;
    ApplyAlphaValue(*pxImage, pxDot->m_fAlpha);
    RenderQuad(*pxImage, pxDot->m_xScreenPos, pxDot->m_fAngle);
    ++m_uDotsDrawn;
}

void ZT_Actor_Radar_CustomRender::RenderEdgeIndicator(ZT_MapDot const* pxDot)
{
    ZT_EdgeIndicator const* const pxIndicator = pxDot ? pxDot->m_pxEdgeIndicator : nullptr;
    Image_Data* const pxImage = pxIndicator ? FindImage(pxIndicator->m_eIcon) : nullptr;
    if (!pxImage || pxIndicator->m_fAlpha <= 0.0f)
        return;
    ApplyAlphaValue(*pxImage, pxIndicator->m_fAlpha);
    Tolva_Vector_2 const xCentre = RootCentre();
    Tolva_Vector_2 xDirection = pxDot->m_xScreenPos - xCentre;
    float const fLength = std::sqrt(xDirection.x * xDirection.x + xDirection.y * xDirection.y);
    // A dot exactly at the centre has no direction. The division is skipped and the indicator is
    // drawn at the centre.
    if (fLength > 0.0f)
        xDirection = xDirection * (1.0f / fLength);
    // Half the root's width plus half the image's, so the image touches the rim from outside. With
    // a root 200 wide and a ratio of 0.1, its middle sits 110 from the centre and its inner edge
    // at 100.
    float const fReach = std::fabs(m_xRootRect.GetWidth()) * (pxImage->m_fWidthRatio + 1.0f) * 0.5f;
    RenderQuad(*pxImage, xCentre + xDirection * fReach, pxIndicator->m_bFixedOrientation ? 0.0f : pxIndicator->m_fAngle * kfRenderTwoPi);
}

// Fades the indicator out while its dot is inside the radar and in while it is outside, half a
// second for a full fade. Indicators with icon 0 or an invalid dot keep their alpha. The clamp
// removes the overshoot of the last step.
void ZT_Actor_Radar_CustomRender::UpdateEdgeIconAlphaValue(ZT_MapDot* pxDot) const
{
    ZT_EdgeIndicator* const pxIndicator = pxDot ? pxDot->m_pxEdgeIndicator : nullptr;
    if (!pxIndicator || pxIndicator->m_eIcon == 0 || !pxDot->m_bValid)
        return;
    float const fStep = 2.0f * Tolva_Timers::GetGameTime();
    if (pxDot->m_bInsideRadar)
    {
        if (pxIndicator->m_fAlpha > 0.0f)
            pxIndicator->m_fAlpha -= fStep;
    }
    else if (pxIndicator->m_fAlpha < 1.0f)
        pxIndicator->m_fAlpha += fStep;
    pxIndicator->m_fAlpha = Clamp01(pxIndicator->m_fAlpha);
}

void ZT_Actor_Radar_CustomRender::RenderCustomObjectiveDot(ZT_ObjectiveMapDot const* pxDot)
{
    Image_Data* const pxArea = FindImage(kuCustomArea);
    Image_Data* const pxMarker = pxDot ? FindImage(m_pxRadar->FindAppropriateCustomObjectiveAreaMarker(pxDot)) : nullptr;
    if (!pxDot || !pxArea || !pxMarker)
        return;
    // Both images are shared by all custom objective dots, and their size, alpha and perhaps UVs
    // are overwritten below. The copies are written back at the end so the next dot starts from
    // the loaded values.
    Image_Data const xSavedArea = *pxArea, xSavedMarker = *pxMarker;
    Tolva_Vector_2 xTexels;
    Tolva_TiledTextureInfo xTile;
    if (pxDot->m_uCustomTexture != 0 && Tolva_TiledTextureManagement::GetTileInfoByHash(pxDot->m_uCustomTexture, xTile))
    {
        SetTiledUVs(*pxArea, pxDot->m_uCustomTexture);
        // Turns the tile's share of the atlas into texels: a quarter of an atlas 1024 wide is 256.
        xTexels = Tolva_Vector_2((xTile.m_afRect[2] - xTile.m_afRect[0]) * xTile.m_afSize[0],
                                 (xTile.m_afRect[3] - xTile.m_afRect[1]) * xTile.m_afSize[1]);
    }
    Tolva_Vector_2 const xSize = m_pxRadar->CalculateCustomTextureSize(xTexels);
    float const fRootW = std::fabs(m_xRootRect.GetWidth()), fRootH = std::fabs(m_xRootRect.GetHeight());
    // RenderQuad multiplies by the root's size again, so the screen size is first turned into a
    // fraction of it. A root of no size gives 0.
    float const fWRatio = fRootW > 0.0f ? xSize.x / fRootW : 0.0f;
    float const fHRatio = fRootH > 0.0f ? xSize.y / fRootH : 0.0f;
    pxArea->m_fWidthRatio = pxMarker->m_fWidthRatio = fWRatio;
    pxArea->m_fHeightRatio = pxMarker->m_fHeightRatio = fHRatio;
    ApplyAlphaValue(*pxArea, pxDot->m_fAlpha);
    ApplyAlphaValue(*pxMarker, pxDot->m_fAlpha);
    Tolva_Bounding_Rectangle const xRect(pxDot->m_xScreenPos.x - xSize.x * 0.5f, pxDot->m_xScreenPos.y - xSize.y * 0.5f,
                                         pxDot->m_xScreenPos.x + xSize.x * 0.5f, pxDot->m_xScreenPos.y + xSize.y * 0.5f);
    // Tests the whole rectangle instead of its middle, so a large area whose centre is off the
    // radar still shows the part that reaches in. Touching the edge counts as inside.
    bool const bOutside = xRect.x1 < m_xRootRect.x0 || xRect.x0 > m_xRootRect.x1 || xRect.y1 < m_xRootRect.y0 || xRect.y0 > m_xRootRect.y1;
    if (!bOutside)
    {
        // The outline goes first so that the area is drawn over it.
        if (pxDot->m_bAreaOutline)
            RenderQuad(*pxMarker, pxDot->m_xScreenPos, pxDot->m_fAngle);
        RenderQuad(*pxArea, pxDot->m_xScreenPos, pxDot->m_fAngle);
    }
    *pxArea = xSavedArea;
    *pxMarker = xSavedMarker;
}
