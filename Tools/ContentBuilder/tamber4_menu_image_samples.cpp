/*
 * Puts one tinted image on a menu page and, after loading, finds the page by the hash of its name
 * and the image by its ID to test that texture, bounds and colour came through.
 */
#include "Tools/ContentBuilder/tamber4_menu_image_samples.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

namespace Tamber4_MenuImageSamples
{
void AddSampleImage(Tolva_GUIMenu_Menu_Page& page)
{
    auto* image = new Tolva_GUIMenu_Element_Image();
    image->SetID(kuSampleImageID);
    image->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(384.0f, 256.0f, 640.0f, 512.0f));
    image->SetColour(1.0f, 0.9f, 0.7f, 1.0f);
    image->SetTexture(Tolva_String("textures\\rock.dds"), true);
    page.AddToThisContainer(image);
}

void Check(std::function<void(bool, char const*)> const& Expect)
{
    Tolva_GUIMenu_Menu_Page const* page = Tolva_GUIMenu_System::GetMenuPageByID(Tolva_GetHashID("SampleMenu"));
    Tolva_GUIMenu_Element_Image const* image =
        page ? dynamic_cast<Tolva_GUIMenu_Element_Image const*>(page->FindContainerObject(kuSampleImageID)) : nullptr;
    // The floats are compared exactly, so the colour must survive at full precision: kept in eight
    // bits, 0.7 would come back as 179 / 255, about 0.702, and fail. The texture is matched by a
    // hash that leaves out the file extension.
    Expect(image && image->GetTextureIndex() >= 0 && image->GetTextureNameHash() == Tolva_GetHashID_IgnoreExtension("textures\\rock.dds") &&
               image->GetUnscaledLocalBounds().x1 == 640.0f && image->GetColour()[2] == 0.7f,
           "the sample menu page's image");
}
} // namespace Tamber4_MenuImageSamples
