/*
 * Builds a flip-book and a video element in memory for a page about to be written, then verifies
 * them once that page has been loaded. AddToPage creates and fills each widget before handing it
 * to the page. Check finds the page by its name's hash and the widgets by the same ids, and it
 * repeats the expected names, counts and rate as literals, so a change to one function has to be
 * matched in the other.
 */
#include "Tools/ContentBuilder/tamber4_menu_anim_samples.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMVElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMV_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FlipBook.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <cstring>

namespace Tamber4_MenuAnimSamples
{
namespace
{
// A child image of the flip-book covering it (bounds relative to it).
int AddFrameImage(Tolva_GUIMenu_Widget_AnimatingImage& flip, unsigned int id, char const* texture)
{
    auto* image = new Tolva_GUIMenu_Element_Image();
    image->SetID(id);
    // The same size as the flip-book, 848 - 720 = 128 by 308 - 180 = 128, so either image covers
    // it exactly.
    image->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 128.0f, 128.0f));
    image->SetTexture(Tolva_String(texture), true);
    flip.AddToThisContainer(image);
    // Read only after SetTexture has named the texture; the caller builds its frame from this
    // index, not from the image's id.
    return image->GetTextureIndex();
}
} // namespace

void AddToPage(Tolva_GUIMenu_Menu_Page& page)
{
    auto* flip = new Tolva_GUIMenu_Widget_AnimatingImage();
    flip->SetID(kuSampleFlipBookID);
    flip->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(720.0f, 180.0f, 848.0f, 308.0f));
    int const floor = AddFrameImage(*flip, kuSampleFlipFloorID, "textures\\floor.dds");
    int const crate = AddFrameImage(*flip, kuSampleFlipCrateID, "textures\\crate.dds");
    Tolva_Bounding_Rectangle const whole(0.0f, 0.0f, 128.0f, 128.0f);
    // Frames are numbered in the order they are added: floor is 0 and crate is 1, the numbers the
    // sequence below refers to.
    flip->AddFrame(floor, 0.0f, 0.0f, 1.0f, 1.0f, whole);
    flip->AddFrame(crate, 0.0f, 0.0f, 1.0f, 1.0f, whole);
    // Two frames at 2 per second show each picture for half a second, so one pass takes a second.
    unsigned int const sequence = flip->CreateSequence(2, 2.0f);
    flip->AddFrameToSequence(sequence, 0);
    flip->AddFrameToSequence(sequence, 1);
    page.AddToThisContainer(flip);

    auto* video = new Tolva_GUIMenu_Element_FMV();
    video->SetID(kuSampleVideoID);
    video->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(720.0f, 330.0f, 848.0f, 426.0f));
    // A target of its own: the movie's frames replace what the index shows.
    video->SetTexture(Tolva_String("textures\\menu_video.dds"), true);
    video->SetFMVFilename(Tolva_String("intro"));
    // Check expects this flag to reach the movie's registration as kuFlagLooped.
    video->m_bLooped = true;
    page.AddToThisContainer(video);
}

void Check(std::function<void(bool, char const*)> const& Expect)
{
    // A page that is not found, or a widget of another class, ends as a null pointer that each
    // test looks at first, so it is reported through Expect and not dereferenced.
    Tolva_GUIMenu_Menu_Page const* page = Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID("SampleMenu"));
    auto const* flip = page ? dynamic_cast<Tolva_GUIMenu_Widget_AnimatingImage const*>(page->FindContainerObject(kuSampleFlipBookID)) : nullptr;
    // Frame 1 must be the crate, which also shows that the frames kept their order. The name is
    // hashed without its extension because the frame's stored hash is compared in that form.
    Expect(flip && flip->GetNumContainerItems() == 2 && flip->GetFrameCount() == 2 && flip->GetFrame(1)->iTextureIndex >= 0 &&
               flip->GetFrame(1)->uTextureNameHash == Tolva_GetHashID_IgnoreExtension("textures\\crate.dds") &&
               flip->IsValidAnimSequence(0) && flip->GetSequence(0)->GetCount() == 2 && flip->GetSequence(0)->fFPS == 2.0f,
           "the sample menu page's flip-book");
    auto const* video = page ? dynamic_cast<Tolva_GUIMenu_Element_FMV const*>(page->FindContainerObject(kuSampleVideoID)) : nullptr;
    Tolva_GUIMenu_FMV_System::Tolva_GUIMenu_FMV const* entry = video ? Tolva_GUIMenu_FMV_System::FindFMV(video->GetHandle()) : nullptr;
    // The flags are compared for equality, so any flag besides looping fails the test too.
    Expect(video && std::strcmp(video->GetFMVFilename().c_str(), "intro") == 0 && video->m_bLooped && entry &&
               entry->iTextureIndex == video->GetTextureIndex() && entry->uVideoFlags == Tolva_GUIMenu_FMV_System::kuFlagLooped,
           "the sample menu page's video element and its registration");
}
} // namespace Tamber4_MenuAnimSamples
