#include "Tools/ContentBuilder/tamber4_menu_system_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"

#include <sys/stat.h>

namespace Tamber4_MenuSystemSamples
{
namespace
{
void WriteGenericAudio(Tolva_Chunk_Stream& out)
{
    unsigned int sounds[3] = {};
    for (unsigned int u = 0; u < 3; ++u)
        sounds[u] = Tolva_GetHashID(kaszGenericSounds[u]);
    Tolva_Chunk_GUIMenu_Audio::Create(out, sounds, 3);
}

// The shared page of the message boxes, drawn above the other pages. Its
// buttons and texts come with the menu element classes.
void WriteMessageBoxPage(Tolva_Chunk_Stream& out)
{
    Tolva_GUIMenu_Menu_Page page;
    page.SetID(Tolva_GetHashID("messagebox"));
    page.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1280.0f, 720.0f));
    page.SetMenuPageFlags(Tolva_GUIMenu_Menu_Page::kuDefaultPageFlags | Tolva_GUIMenu_Menu_Page::kuFlagCanAutoResize);
    page.SetRenderPriority(900);
    Tolva_Chunk_GUIMenu::Create(out, "messagebox", page);
}
} // namespace

bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)))
{
    ::mkdir((root + "/GUIMenu").c_str(), 0755);
    return pfnWriteArchive(root + "/GUIMenu/GUIAudio.tlx", &WriteGenericAudio) &&
           pfnWriteArchive(root + "/GUIMenu/messagebox.gui", &WriteMessageBoxPage);
}
} // namespace Tamber4_MenuSystemSamples
