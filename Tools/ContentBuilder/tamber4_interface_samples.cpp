/*
 * Builds a small sample of dialogue, font, menu, physics and blueprint data, writes it as chunks,
 * and later tests that a loaded level gives the same values back. Write fills engine objects in
 * memory and hands each to its chunk's Create call. Records point to one another by the hash of a
 * name, and Check finds them again by the same hashes, so a name changed on one side must change
 * on the other. The menu sounds and texts go into separate archives through WriteCompanions. Check
 * reads the engine's global stores, so the level and its companions must be loaded first.
 */
#include "Tools/ContentBuilder/tamber4_interface_samples.h"
#include "Tools/ContentBuilder/tamber4_hud_page_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_widget_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_anim_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_bar_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_textlist_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_image_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_grid_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_list_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_text_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_value_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FileInfo.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Font.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"

#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"
#include "Tools/ContentBuilder/tamber4_menu_system_samples.h"

#include <cstring>
#include <sys/stat.h>

namespace Tamber4_InterfaceSamples
{
namespace
{
// Write and Check share these ids: the first is the type, the second its one blueprint, and the
// third the extra blueprint whose parent is the second.
constexpr unsigned int kuWeaponType = 0x5A4B0050u;
constexpr unsigned int kuRifle = 0x5A4B0051u;
constexpr unsigned int kuRifleDLC = 0x5A4B0052u;

// The level's sound bank companion: the menu sound table.
void WriteLevelSounds(Tolva_Chunk_Stream& out)
{
    // The order matters: Check expects "Menu.Accept" at index 1 of the loaded table.
    unsigned int const sounds[2] = {Tolva_GetHashID("Menu.Move"), Tolva_GetHashID("Menu.Accept")};
    Tolva_Chunk_GUIMenu_Audio::Create(out, sounds, 2);
}

// The sample menu's English texts.
void WriteMenuText(Tolva_Chunk_Stream& out) { Tamber4_MenuTextSamples::WriteTexts(out); }
} // namespace

// Assembles the whole page in memory, then writes page, sequence and text reference in turn. The
// helper samples add their own parts to the same page object, and the widget samples are given the
// stream as well.
void WriteMenuPage(Tolva_Chunk_Stream& out)
{
    Tolva_GUIMenu_Menu_Page page;
    page.SetID(Tolva_GetHashID("SampleMenu"));
    page.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1024.0f, 768.0f));
    // Shown while "Menu.Ready" is 1; another colour when rolled on; the
    // "FadeIn" animator starts at once; when shown it plays the accept sound.
    Tolva_GUIMenu_ConditionVar ready;
    // The page shows only while this holds, so whoever wants to see it must first set "Menu.Ready"
    // to 1. Check expects exactly one condition on the loaded page.
    ready.m_xVariable.SetName("Menu.Ready");
    ready.m_xCompareText = "1";
    ready.m_uComparison = Tolva_GUIMenu_ConditionVar::kuCompareEqual;
    page.GetDisplayConditions().m_axConditions.push_back(ready);
    Tolva_GUIMenu_Modifier rollOnColour;
    // The mask ties the colour to the rolled-on state. Check looks this modifier up by its type,
    // expects it to be the page's only one and reads its green value, 0.8.
    rollOnColour.m_uStateMask = 0x8;
    rollOnColour.m_uModifyType = TOLVA_GUIMENU_MODIFY_COLOUR;
    rollOnColour.SetData(Tolva_RGBA(1.0f, 0.8f, 0.2f, 1.0f));
    page.AddModifier(rollOnColour);
    Tolva_GUIMenu_Animator fadeIn;
    // The name must match the sequence written further down: Check compares the loaded animator's
    // hash with that of "FadeIn" and finds the sequence by the same hash.
    fadeIn.m_xSequenceName = "FadeIn";
    fadeIn.m_bAutoStart = true;
    page.AddAnimator(fadeIn);
    Tolva_GUIMenu_Trigger_Collection& triggers = page.CreateTriggers();
    triggers.m_axTriggers.resize(1);
    // Event 22 is the page being shown, and action bit 6 plays the sound in slot 0. The same event
    // number starts the fade sequence below.
    triggers.m_axTriggers[0].SetEvent(22);
    triggers.m_axTriggers[0].m_uActions = 1u << 6;
    triggers.m_axTriggers[0].m_auSoundHashes[0] = Tolva_GetHashID("Menu.Accept");
    // It fills the screen and is drawn whether or not the HUD is switched on.
    page.SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize);
    page.SetRenderPriority(80);
    // From here to the Create call the helpers add their widgets. Each has a matching Check,
    // called from this file's Check, so a helper dropped here must be dropped there too.
    Tamber4_MenuWidgetSamples::AddTo(page, out);
    Tamber4_MenuImageSamples::AddSampleImage(page);
    Tamber4_MenuTextSamples::AddToPage(page);
    Tamber4_MenuValueSamples::AddValueWidgets(page);
    Tamber4_MenuListSamples::AddToPage(page);
    Tamber4_MenuGridSamples::AddToPage(page);
    Tamber4_MenuBarSamples::AddTo(page);
    Tamber4_MenuTextListSamples::AddToPage(page);
    Tamber4_MenuAnimSamples::AddToPage(page);
    // The page is written out at this point, so anything that should be in the chunk has to be
    // added above.
    Tolva_Chunk_GUIMenu::Create(out, "SampleMenu", page);
    Tolva_GUIMenu_Animator_Sequence fade;
    fade.m_iDataType = 1;
    fade.m_xKeyTimes = {0.0f, 1.0f};
    // Key values are held as raw bytes, so two floats take 8 bytes. The buffer is sized before the
    // copy, and there must be one value for each key time: alpha 0 at time 0, alpha 1 at time 1.
    float const alphas[2] = {0.0f, 1.0f};
    fade.m_xKeyValues.resize(sizeof alphas);
    std::memcpy(fade.m_xKeyValues.data(), alphas, sizeof alphas);
    fade.m_fLength = 0.25f;
    // Played forwards when the page is shown, in reverse when it hides.
    fade.m_xTriggers.m_axTriggers.resize(2);
    // Events 22 and 21 are the page being shown and hidden; action bit 0 plays forwards and bit 1
    // in reverse. Check reads the set for event 21 back as 1 << 1 = 2.
    fade.m_xTriggers.m_axTriggers[0].SetEvent(22);
    fade.m_xTriggers.m_axTriggers[0].m_uActions = 1u << 0;
    fade.m_xTriggers.m_axTriggers[1].SetEvent(21);
    fade.m_xTriggers.m_axTriggers[1].m_uActions = 1u << 1;
    // Names and sequences are parallel arrays, and the last argument of Create is the length of
    // both.
    char const* const sequenceNames[1] = {"FadeIn"};
    Tolva_GUIMenu_Animator_Sequence const* const sequences[1] = {&fade};
    Tolva_Chunk_GUIMenu_AnimatorSequences::Create(out, sequenceNames, sequences, 1);
    // The page's texts come with it wherever it goes.
    Tolva_Chunk_GUIMenu_TextPage::Create(out, "SampleMenu", Tamber4_MenuTextSamples::TextPageHash());
}

// Each block fills an object and ends with its Create call. The collision mesh and the weapon type
// pass through the engine's static state instead of a local object, so both are cleared again
// after writing; a mesh held there before the call is lost.
void Write(Tolva_Chunk_Stream& out)
{
    // A guard's bark: its templates, two lines (the second in two languages)
    // and the event that picks between them.
    Tolva_Dialogue_Event_Template shout;
    // Only the radius is set, and Check looks for this 40.0; the other fields keep their defaults.
    shout.m_fOuterRadius = 40.0f;
    Tolva_Chunk_Dialogue_Event_Template::Create(out, "Shout", "Voices", shout);
    Tolva_Chunk_Dialogue_Line_Template::Create(out, "Shout", Tolva_Dialogue_Line_Template());
    Tolva_Dialogue_Line halt;
    // "Shout" names both an event template and a line template. They are looked up separately, so
    // the shared name does not clash.
    halt.m_uTemplateHash = Tolva_GetHashID("Shout");
    halt.m_fDuration = 1.25f;
    halt.m_xLanguageTexts = {{0, L"Halt!"}};
    Tolva_Chunk_Dialogue_Line::Create(out, "GUARD_HALT", halt);
    // The same object is reused, so the second line keeps the template and the 1.25 duration and
    // only its texts change. Check asks for the text of language 2, which this line alone has.
    halt.m_xLanguageTexts = {{0, L"Stop there!"}, {2, L"Arr\u00eatez-vous !"}};
    Tolva_Chunk_Dialogue_Line::Create(out, "GUARD_STOP", halt);
    Tolva_Dialogue_Event bark;
    bark.m_uTemplateHash = Tolva_GetHashID("Shout");
    // Each entry points to a line by the hash of the name it was written under. Check expects two
    // entries and also shuffling, which nothing here sets, so it relies on the event's default.
    bark.m_xEventLines.resize(2);
    bark.m_xEventLines[0].m_uLineHash = Tolva_GetHashID("GUARD_HALT");
    bark.m_xEventLines[1].m_uLineHash = Tolva_GetHashID("GUARD_STOP");
    Tolva_Chunk_Dialogue_Event::Create(out, "GUARD_SEES_PLAYER", bark);

    // The level's sound bank companion (its menu sounds), a font with its
    // kerning, a menu page, an animator sequence and the page's texts.
    Tolva_Chunk_FileInfo::Create(out, Tolva_Chunk_FileInfo::COMPANION_SOUND_BANK, 0);
    Tolva_Font font;
    font.m_fFontHeight = 12.0f;
    font.m_xPages.resize(1);
    std::strcpy(font.m_xPages[0].m_acTextureName, "hud_font.dds");
    // The page covers a single character, '?', which also serves for characters the font lacks:
    // Check asks for 'A' and expects this glyph's width of 7.
    font.m_xPages[0].m_iFirstCharacter = font.m_xPages[0].m_iLastCharacter = '?';
    font.m_xPages[0].m_uTextureWidth = font.m_xPages[0].m_uTextureHeight = 64;
    font.m_xPages[0].m_xGlyphs.resize(1);
    font.m_xPages[0].m_xGlyphs[0].m_iCharacter = '?';
    font.m_xPages[0].m_xGlyphs[0].m_fWidth = 7.0f;
    font.m_xPages[0].m_xGlyphs[0].m_usKerningIndex = 0;
    Tolva_Chunk_Font::Create(out, "Hud_12.fnt", font);
    // The last word is -1 when read as a signed 16-bit number, which draws the pair '?' '?' one
    // unit closer. Check expects all three words to be loaded.
    unsigned short const kerning[3] = {1, '?', 0xFFFF};
    Tolva_Chunk_Font_Kerning::Create(out, kerning, 3);
    WriteMenuPage(out);
    Tamber4_HUDPageSamples::Write(out);

    // The floor between the starts as the collision mesh (one quad), and a
    // two-bone ragdoll.
    Tolva_Physics_Environment::s_xVertices = {-4.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 4.0f, 0.0f, 15.0f, -4.0f, 0.0f, 15.0f};
    // The vertex list is flat, three floats to a vertex: 12 / 3 = 4. The counts are kept apart
    // from the arrays and must be set to agree with them.
    Tolva_Physics_Environment::s_uTotalNumberOfVertices = 4;
    // Four different vertex indices make this a quad, and Check expects the loaded polygon not to
    // be a triangle.
    Tolva_Physics_Environment::Poly floor = {{0, 1, 2, 3}, 0, 0, Tolva_GetHashID("stone")};
    Tolva_Physics_Environment::s_xPolys = {floor};
    // One entry for the one polygon; polygons, edge flags and the polygon count have to stay in
    // step.
    Tolva_Physics_Environment::s_xEdgeFlags = {0xFF};
    Tolva_Physics_Environment::s_uTotalNumberOfPolys = 1;
    // Create is given only the stream and takes the mesh from the static arrays, so they must be
    // filled before it and reset only after it.
    Tolva_Chunk_PhysicsEnvironment::Create(out);
    Tolva_Physics_Environment::Reset();
    Tolva_Physics_Ragdoll_Description ragdoll;
    ragdoll.m_xNodes.resize(2);
    // Node 0 is driven by object 0 and node 1 by object 1, and the joint further down links the
    // two objects. These are indices into the ragdoll's own arrays, so each must stay below the
    // size set here.
    ragdoll.m_xNodes[0].m_uDrivingObject = 0;
    ragdoll.m_xNodes[1].m_uDrivingObject = 1;
    ragdoll.m_xObjects.resize(2);
    ragdoll.m_xObjects[1].m_uBone = 1;
    ragdoll.m_xObjects[1].m_iShapeKind = 1;
    ragdoll.m_xJoints.resize(1);
    ragdoll.m_xJoints[0].m_uObjectA = 0;
    ragdoll.m_xJoints[0].m_uObjectB = 1;
    Tolva_Chunk_RagdollDescription::Create(out, "Guard", ragdoll);

    // A weapon blueprint type with one blueprint, and an extra blueprint
    // that derives from it.
    Tolva_BlueprintType* type = Tolva_Blueprint_System::CreateType(kuWeaponType);
    Tolva_Blueprint* rifle = new Tolva_Blueprint();
    rifle->SetHashIDs(kuRifle, 0);
    Tolva_Value value;
    value.SetValue(3.0f);
    rifle->AddParameter(Tolva_GetHashID("Spread"), value);
    // The table is given its buckets before the first insert. From the insert on, the blueprint is
    // held by the type's table and is not deleted here.
    type->GetBlueprints().AllocateBuckets(4);
    type->GetBlueprints().Insert(kuRifle, rifle);
    Tolva_Chunk_Blueprints::Create(out, kuWeaponType);
    Tolva_Blueprint extra;
    // The second id is the parent. The extra blueprint gets no "Spread" of its own, so Check can
    // tell that the value 3.0 is inherited.
    extra.SetHashIDs(kuRifleDLC, kuRifle);
    Tolva_Chunk_ExtraBlueprint::Create(out, kuWeaponType, extra);
    // Takes the type out again, so that the blueprints Check finds later come from the loaded
    // level and not from this function.
    Tolva_Blueprint_System::DestroyType(kuWeaponType);
}

// The result of creating the folder is ignored, because the call also fails when the folder is
// already there. The archives are written in order and the first failure stops the rest, so false
// may leave some of them written.
bool WriteCompanions(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)))
{
    ::mkdir((root + "/Text").c_str(), 0755);
    return pfnWriteArchive(root + "/samples/level.tlx.ios.sounds", &WriteLevelSounds) &&
           pfnWriteArchive(root + "/Text/SampleMenu.tlx_en", &WriteMenuText) &&
           Tamber4_MenuSystemSamples::Write(root, pfnWriteArchive) && Tamber4_FrontEndCoreSamples::Write(root, pfnWriteArchive);
}

// Each expectation tests its pointers before using them, so a missing record is reported as a
// failed expectation and the checks after it still run.
void Check(std::function<void(bool, char const*)> const& Expect)
{
    Tolva_Dialogue_Event const* bark = Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID("GUARD_SEES_PLAYER"));
    Tolva_Dialogue_Line const* stop = Tolva_Dialogue_Storage::FindLine(Tolva_GetHashID("GUARD_STOP"));
    Tolva_Dialogue_Event_Template const* shout = Tolva_Dialogue_Storage::FindEventTemplate(Tolva_GetHashID("Shout"));
    Expect(bark && bark->GetNumEventLines() == 2 && bark->GetShuffle() && stop && stop->GetTextForLanguage(2) &&
               shout && shout->m_fOuterRadius == 40.0f && Tolva_Dialogue_Storage::FindLineTemplate(Tolva_GetHashID("Shout")),
           "the sample dialogue");
    // The font was written as "Hud_12.fnt" but is looked up with the folder in front and without
    // the extension.
    Tolva_Font const* font = Tolva_Font_System::GetFont_Internal(Tolva_Font_System::GetFontHandle("\\fonts\\Hud_12"));
    Expect(font && font->m_uKerningWords == 3 && font->GetFastGlyph('A') && font->GetFastGlyph('A')->m_fWidth == 7.0f,
           "the sample font and kerning");
    // 'A' is drawn as '?', and the pair '?' '?' is kerned one unit closer.
    Tolva_Font_System::SetFont(Tolva_Font_System::GetFontHandle("\\fonts\\Hud_12"));
    // 7 for 'A' drawn as '?', plus 7 for '?', less 1 for the kerned pair, makes 13 at scale 1. The
    // measure uses the current font, which is why it is set just before.
    Expect(Tolva_Font_System::GetWidthOfString(L"A?", 1.0f) == 13.0f, "the sample font's measure of a kerned pair");
    Tolva_GUIMenu_Menu_Page const* page = Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID("SampleMenu"));
    Tolva_GUIMenu_Animator_Sequence const* fade = Tolva_GUIMenu_Animator_Storage::FindSequence(Tolva_GetHashID("FadeIn"));
    Expect(page && page->GetUnscaledLocalBounds().y1 == 768.0f && page->GetDisplayConditions().m_axConditions.size() == 1 &&
               page->GetModifierCount() == 1 && page->FindModifier(TOLVA_GUIMENU_MODIFY_COLOUR) &&
               page->FindModifier(TOLVA_GUIMENU_MODIFY_COLOUR)->GetColourData().g == 0.8f && page->GetAnimator(0) &&
               page->GetAnimator(0)->m_uSequenceHash == Tolva_GetHashID("FadeIn") && page->GetTriggers() &&
               page->GetTriggers()->GetConstTrigger(22) && fade && fade->m_fLength == 0.25f &&
               fade->m_xTriggers.GetActionSet(21) == 2u &&
               Tolva_GUIMenu_Audio::GetAudioHash(1) == Tolva_GetHashID("Menu.Accept"),
           "the sample menu page, sequence and the menu sounds of the sound bank companion");
    Expect(page && page->CanAutoResize() && page->GetRenderPriority() == 80, "the sample menu page's own fields");
    Tamber4_MenuWidgetSamples::Check(Expect);
    Tamber4_MenuImageSamples::Check(Expect);
    Tamber4_MenuAnimSamples::Check(Expect);
    Tamber4_MenuBarSamples::Check(Expect);
    Tamber4_MenuTextSamples::Check(page, Expect);
    Tamber4_HUDPageSamples::Check(Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID(Tamber4_HUDPageSamples::kszPage)), Expect);
    Tamber4_MenuValueSamples::Check(Expect);
    Tamber4_MenuListSamples::Check(page, Expect);
    Tamber4_MenuGridSamples::Check(page, Expect);
    Tamber4_MenuTextListSamples::Check(page, Expect);
    Tolva_Physics_Ragdoll_Description const* ragdoll = Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_GetHashID("Guard"));
    // The count is tested first, so the polygon array is indexed only when it has an entry.
    Expect(Tolva_Physics_Environment::s_uTotalNumberOfPolys == 1 && !Tolva_Physics_Environment::s_xPolys[0].IsTriangle() &&
               ragdoll && ragdoll->m_xJoints.size() == 1 && ragdoll->m_xObjects[1].m_iShapeKind == 1,
           "the sample collision mesh and ragdoll");
    Tolva_Blueprint const* extra = Tolva_Blueprint_System::GetBlueprintByHashID(kuWeaponType, kuRifleDLC);
    // Proves both links: the parent pointer leads to the loaded rifle, and a parameter the extra
    // blueprint lacks is answered by that parent.
    Expect(extra && extra->GetParent() == Tolva_Blueprint_System::GetBlueprintByHashID(kuWeaponType, kuRifle) &&
               extra->GetParameterAsFloat(Tolva_GetHashID("Spread"), 0.0f) == 3.0f,
           "the sample extra blueprint and its parent");
}
} // namespace Tamber4_InterfaceSamples
