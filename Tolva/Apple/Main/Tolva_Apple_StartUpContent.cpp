/*
 * Queues the start-up archives on the asynchronous loader and drives the loader's frames in a loop
 * until it is complete, so Load blocks its caller and the archives are settled when it returns.
 * The text language is chosen first, then the archives load into the permanent bank, and their
 * results are counted and logged. Unload shuts the loader down again.
 */
#include "Tolva/Apple/Main/Tolva_Apple_StartUpContent.h"

#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Apple_StartUpContent_Local
{
namespace
{
char const* const kaszArchives[] = {"Samples\\animation.tlx", "Samples\\text_zsb.tlx", "Samples\\levels.tlx"};
constexpr unsigned int kuNumArchives = sizeof kaszArchives / sizeof kaszArchives[0];
constexpr unsigned int kuTitlePage = Tolva_GetHashID("Sample.Menu");
constexpr unsigned int kuTitleString = Tolva_GetHashID("Title");
} // namespace
} // namespace Tolva_Apple_StartUpContent_Local

bool Tolva_Apple_StartUpContent::Load()
{
    using namespace Tolva_Apple_StartUpContent_Local;
    Tolva_LocalisedText::Initialise(Tolva_LocalisedText::GetUserLanguage());
    Tolva_AsyncLoader::Initialise(false);
    for (char const* szArchive : kaszArchives)
        Tolva_AsyncLoader::AddFile(szArchive, nullptr, true);
    Tolva_AsyncLoader::SetAutoFinish(false); // the results are read below
    Tolva_AsyncLoader::BeginLoad(Tolva_Resource_System::kuPermanentBankID, "Permanent",
                                 Tolva_Resource_System::kuPermanentTextureResetGroup);
    while (!Tolva_AsyncLoader::IsComplete())
    {
        Tolva_AsyncLoader::Update();
        Tolva_AsyncLoader::Render();
    }
    unsigned int uLoaded = 0;
    // Queue indexes follow the order of the AddFile calls above. With two of the three archives
    // loaded, uLoaded is 2, the log says 2 of 3 and Load returns false.
    for (unsigned int u = 0; u < kuNumArchives; ++u)
        uLoaded += Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(u) ? 1u : 0u;
    // Finish comes only after the counting loop has read the queue; automatic finishing then goes
    // back on for later loads.
    Tolva_AsyncLoader::Finish();
    Tolva_AsyncLoader::SetAutoFinish(true);
    Tolva_CommandConsole::Printf("tamber4: loaded %u of %u start-up archives in %.3f s (language: %s)", uLoaded,
                                 kuNumArchives, static_cast<double>(Tolva_AsyncLoader::GetLastLoadDuration()),
                                 Tolva_LocalisedText::GetNameForCurLang());
    Tolva_CommandConsole::Printf(L"tamber4: %ls", Tolva_HashedLocalisedText::GetString(kuTitlePage, kuTitleString));
    return uLoaded == kuNumArchives;
}

void Tolva_Apple_StartUpContent::Unload() { Tolva_AsyncLoader::Shutdown(); }
