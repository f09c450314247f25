/*
 * Writes the front end's menu archives, chunkless archives and scene below a content root, puts
 * one-byte install packs beside that root, and reads the menus back. What goes into an archive is
 * decided by a plain function taking the stream, which Write hands with a path to the caller's
 * pfnWriteArchive. The row tables feed the menu archives, and the touch and rewards samples add to
 * the pages before they are streamed. The first archive to fail stops the later ones and the
 * packs. Check loads the menus by relative path, so it needs Write to have finished.
 */
#include "Tools/ContentBuilder/tamber4_frontend_core_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Apple/ODR/ODRManager.h"
#include "Tools/ContentBuilder/tamber4_frontend_scene_samples.h"
#include "Tools/ContentBuilder/tamber4_frontend_touch_samples.h"
#include "Tools/ContentBuilder/tamber4_rewards_samples.h"

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace Tamber4_FrontEndCoreSamples
{
namespace
{
// A page with one line of text. szName names the chunk, seeds the text's ID and tells Dress which
// page it has; uID is what the menu system finds the page by.
struct SamplePage
{
    char const* szName;
    unsigned int uID;
    wchar_t const* wszText;
};

constexpr SamplePage kaxTitle[] = {{"Title", kuTitlePage, L"PRESS TO START"}};
constexpr SamplePage kaxFrontEnd[] = {{"MainMenu", kuMainMenuPage, L"MAIN MENU"},
                                      {"OnlineWait", kuOnlineWaitPage, L"CONNECTING"}};
constexpr SamplePage kaxLoadingFrontEnd[] = {{"LOADING_FRONTEND", kuLoadingFrontEndPage, L"LOADING"},
                                             {"LoadingRewards", kuLoadingRewardsPage, L"REWARDS"}};
constexpr SamplePage kaxLoadingInitial[] = {{"LoadingInitial", kuLoadingInitialPage, L"LOADING"}};

void WritePage(Tolva_Chunk_Stream& out, SamplePage const& row)
{
    Tolva_GUIMenu_Menu_Page page;
    page.SetID(row.uID);
    // The text box spans 160 to 1120 across and 320 to 400 down, so its middle, (640, 360), is
    // also the middle of the 1280 by 720 page.
    page.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1280.0f, 720.0f));
    auto* text = new Tolva_GUIMenu_Element_Text();
    // The ID is the hash of the page's name with "Text" added, "TitleText" for the title, so each
    // row's text gets its own.
    text->SetID(Tolva_GetHashID((std::string(row.szName) + "Text").c_str()));
    text->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(160.0f, 320.0f, 1120.0f, 400.0f));
    text->SetTextRenderFlags(Tolva_GUIMenu_Element_Text::kuFlagCentreX);
    text->SetText(row.wszText);
    page.AddToThisContainer(text);
    // Comes after the text is in the page, so Dress can work on it, and before Create, which
    // streams the page as it then stands.
    Tamber4_FrontEndTouchSamples::Dress(page, row.szName);
    if (row.uID == kuLoadingRewardsPage)
        Tamber4_RewardsSamples::AddToPage(page);
    Tolva_Chunk_GUIMenu::Create(out, row.szName, page);
}

// N is deduced from the table, so a row added to a table is written without a count to update.
template <unsigned int N> void WritePages(Tolva_Chunk_Stream& out, SamplePage const (&rows)[N])
{
    for (SamplePage const& row : rows)
        WritePage(out, row);
}

void WriteTitle(Tolva_Chunk_Stream& out)
{
    WritePages(out, kaxTitle);
    Tamber4_FrontEndTouchSamples::WriteTitleTexts(out);
}
void WriteFrontEnd(Tolva_Chunk_Stream& out)
{
    WritePages(out, kaxFrontEnd);
    Tamber4_FrontEndTouchSamples::WriteMenuPages(out);
}
void WriteLoadingFrontEnd(Tolva_Chunk_Stream& out) { WritePages(out, kaxLoadingFrontEnd); }
void WriteLoadingInitial(Tolva_Chunk_Stream& out) { WritePages(out, kaxLoadingInitial); }
// For archives that have to exist but hold no chunks; the file itself is made by pfnWriteArchive.
void WriteNothing(Tolva_Chunk_Stream&) {}

// The initial-install packs beside the content (kszInitialPacksFolder): each
// tag's folder holds its files (a byte each). Not inside the content: the
// bundle's lookups match any file below it by its tail, so the packs' sound
// banks and levels would stand in for the real ones.
bool WriteInitialInstallPacks(std::string const& root)
{
    // A root of "out/content/" keeps its trailing slash when normalised and so has no file name;
    // one parent_path drops the slash. The packs then land in "out/content_initial_packs". Without
    // this step they would end up inside the content.
    std::filesystem::path content = std::filesystem::path(root).lexically_normal();
    if (!content.has_filename())
        content = content.parent_path();
    std::filesystem::path const packs = content.parent_path() / kszInitialPacksFolder;
    // Clears the packs of an earlier run, so files no longer listed don't linger. A folder that
    // isn't there is no error.
    std::error_code removed;
    std::filesystem::remove_all(packs, removed);
    for (auto const& tag : ODRManager::GetResources(ODRManager::RESOURCE_ASSET_INITIAL_INSTALL))
        for (std::string const& file : tag.second)
        {
            std::filesystem::path const path = packs / tag.first / file;
            // The error isn't looked at here: if the folder can't be made, fopen fails and the
            // function answers false.
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            FILE* const pFile = std::fopen(path.c_str(), "wb");
            // fputc answers the byte written, so 0 means success and EOF failure.
            bool const bWritten = pFile && std::fputc(0, pFile) == 0;
            // fclose stands before the bWritten test so that an opened file is closed even when
            // its write failed. Its own result counts too, since the buffered byte may not reach
            // the disk until then.
            if (!pFile || std::fclose(pFile) != 0 || !bWritten)
                return false;
        }
    return true;
}
} // namespace

bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)))
{
    // mkdir makes one level at a time, so "/Envs" has to come before "/Envs/3D_FrontEnd". Results
    // are ignored because the folders may exist already; one that is really missing shows up when
    // its archive is written.
    for (char const* folder : {"/GUIMenu", "/Misc", "/Chars", "/Envs", "/Envs/3D_FrontEnd"})
        ::mkdir((root + folder).c_str(), 0755);
    bool bOk = pfnWriteArchive(root + "/GUIMenu/Title.gui", &WriteTitle) &&
               pfnWriteArchive(root + "/GUIMenu/Frontend.gui", &WriteFrontEnd) &&
               pfnWriteArchive(root + "/GUIMenu/Loading_Frontend.gui", &WriteLoadingFrontEnd) &&
               pfnWriteArchive(root + "/GUIMenu/Loading_Initial.gui", &WriteLoadingInitial);
    for (char const* file : {"/Misc/Common.tts", "/Chars/MP.pc", "/Chars/MP.tts", "/Chars/MP_AXIS.pc", "/Chars/MP_AXIS.tts",
                             "/Envs/3D_FrontEnd/3D_FrontEnd.tts"})
        bOk = bOk && pfnWriteArchive(root + file, &WriteNothing);
    bOk = bOk && pfnWriteArchive(root + "/Envs/3D_FrontEnd/3D_FrontEnd.pc", &Tamber4_FrontEndSceneSamples::Write);
    return bOk && WriteInitialInstallPacks(root);
}

void Check(std::function<void(bool, char const*)> const& Expect)
{
    bool bLoaded = true;
    for (char const* file : {"GUIMenu\\Title.gui", "GUIMenu\\Frontend.gui", "GUIMenu\\Loading_Frontend.gui", "GUIMenu\\Loading_Initial.gui"})
        bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(file) && bLoaded;
    bool bPages = true;
    for (unsigned int const uID : {kuTitlePage, kuMainMenuPage, kuOnlineWaitPage, kuLoadingFrontEndPage, kuLoadingRewardsPage,
                                   kuLoadingInitialPage})
        bPages = bPages && Tolva_GUIMenu_System::GetMenuPageByID(uID) != nullptr;
    Expect(bLoaded && bPages, "the front end's title, menu and loading pages");
    Expect(Tamber4_FrontEndTouchSamples::CheckMenuPages() == 0, "the front end's pages a finger walks to a mission");
    // Ties the constant to the name: this page's ID must be the hash of its chunk name, so
    // changing one without the other fails here.
    Expect(Tolva_GetHashID("LOADING_FRONTEND") == kuLoadingFrontEndPage, "the front end's loading page's name hash");
    Tamber4_RewardsSamples::Check(Tolva_GUIMenu_System::GetMenuPageByID(kuLoadingRewardsPage), Expect);
}
} // namespace Tamber4_FrontEndCoreSamples
