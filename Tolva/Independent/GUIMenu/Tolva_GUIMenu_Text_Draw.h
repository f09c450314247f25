#pragma once
// What the text and status text elements share when they read and draw:
// the working copies of one draw, the display scale, the colour word, the
// font handles, the text-effect and distance-field records, the modifiers
// and animators that change a draw, and the distance-field passes.
//
// Threads: main thread (the font system's state is process-wide).
#include "Tolva/Independent/Core/Tolva_Bounds.h"

#include <memory>

class Tolva_Chunk_Stream;
class Tolva_Font_Special_Effects;
class Tolva_GUIMenu_Root;
class Tolva_RecordReader;
struct Tolva_DF_Font_Settings;
struct Tolva_GUIMenu_Element_Text_TagColours;

namespace Tolva_GUIMenu_TextDraw
{
// One draw's working copies: modifiers and animators change these, never
// the element.
struct Working
{
    Tolva_Bounding_Rectangle xRect;
    Tolva_Bounding_Rectangle xClip;
    wchar_t const* pwcText = nullptr;
    float fX = 0.0f;
    float fY = 0.0f;
    float fXScale = 1.0f;
    float fYScale = 1.0f;
    float fScrollSpeed = 0.0f;
    float fLineSpacing = 1.0f;
    float fRotation = 0.0f;
    float fSpacing = 0.0f;
    unsigned int uFlags = 0;
    unsigned int uColour = 0xFFFFFFFFu; // ARGB
    unsigned int uTranslucency = 1;
    int iFont = -1;
    int iCaret = -1;
    bool bPrintSwitch = false;
    bool bClipping = false;
};

// Which element's tables apply.
enum class Kind
{
    Text,
    Status
};

// Per axis |scaled world extent / unscaled local extent|; (1, 1) unless
// both unscaled extents are nonzero.
Tolva_Vector_2 DisplayScale(Tolva_GUIMenu_Root const& rxObject);
// truncate(c x 255) per channel of r, g, b, a as 0xAARRGGBB.
unsigned int ToARGB(float fRed, float fGreen, float fBlue, float fAlpha);
// The loaded font of that name hash; -1 for hash 0 or a font not loaded.
int ResolveFont(unsigned int uNameHash);
bool IsDFFont(int iHandle);

// bool present, then the record. With bKeep false (or a non-DF font) the
// distance-field record is read into a throw-away and dropped.
bool ReadEffects(Tolva_RecordReader& rxIn, std::unique_ptr<Tolva_Font_Special_Effects>& rpxEffects);
bool ReadDFSettings(Tolva_RecordReader& rxIn, std::unique_ptr<Tolva_DF_Font_Settings>& rpxSettings, bool bKeep);
void WriteEffects(Tolva_Chunk_Stream& rxStream, Tolva_Font_Special_Effects const* pxEffects);
void WriteDFSettings(Tolva_Chunk_Stream& rxStream, Tolva_DF_Font_Settings const* pxSettings);
void CopyEffects(std::unique_ptr<Tolva_Font_Special_Effects>& rpxTo, Tolva_Font_Special_Effects const* pxFrom);
void CopyDFSettings(std::unique_ptr<Tolva_DF_Font_Settings>& rpxTo, Tolva_DF_Font_Settings const* pxFrom);

// The table TaggedTextColourCallback reads while a text is drawn.
Tolva_GUIMenu_Element_Text_TagColours& SharedTagTable();

// The owner's active modifiers that apply in the render state, in order
// (uOwnPage: the text page of modifier 10's page 0; bTags: the element has
// tag colours), then its animators and those of each ancestor.
void ApplyModifiers(Tolva_GUIMenu_Root const& rxOwner, unsigned int uRenderState, unsigned int uOwnPage, bool bTags, Kind eKind,
                    Working& rxDraw);
void ApplyAnimators(Tolva_GUIMenu_Root& rxOwner, unsigned int uRenderState, Tolva_DF_Font_Settings* pxSettings, bool bTags, Kind eKind,
                    Working& rxDraw);

// The shadow pass: the font system draws shadows with the settings' shadow
// look (value A 2.0, switch E off, the outline on, the shadow pair and
// colour); End gives the element's own settings back.
void BeginDropShadow(Tolva_DF_Font_Settings const& rxSettings);
void EndDropShadow(Tolva_DF_Font_Settings const& rxSettings);
// The copy printed by the separate outline pass (value A 2.0, E off, outline on).
Tolva_DF_Font_Settings OutlinePassSettings(Tolva_DF_Font_Settings const& rxSettings);
} // namespace Tolva_GUIMenu_TextDraw
