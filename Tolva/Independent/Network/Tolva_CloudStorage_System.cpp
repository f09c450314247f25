/*
 * Keeps one platform store object behind static functions, so callers need not know whether the
 * platform has one. Initialise asks the class factory for the store by hash, and Shutdown shuts it
 * down and deletes it. In between, each forwarder tests the pointer first: without a store the
 * queries answer false and the other calls do nothing. Four console commands expose the same
 * functions, and the list of files to mirror is kept here whether or not a store exists.
 */
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_API.h"

Tolva_CloudStorage_API* Tolva_CloudStorage_System::s_pxAPI = nullptr;
bool Tolva_CloudStorage_System::s_bSyncRequired = true;
// Name hash to the caller's pointer. The 4 is a starting bucket count, not a limit on the number
// of files.
std::unordered_map<unsigned int, char const*> Tolva_CloudStorage_System::s_xFilesToSync(4);
char const* Tolva_CloudStorage_System::s_szFileToDelete = nullptr;

namespace
{
bool ConsoleCmd_IsAvailable(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Prints 1 or 0 based on whether the cloud storage system is available.");
    else
        Tolva_CommandConsole::Printf("%s", Tolva_CloudStorage_System::IsAvailable() ? "1" : "0");
    return true;
}

bool ConsoleCmd_IsSyncing(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Prints 1 or 0 based on whether the cloud storage system is syncing.");
    else
        Tolva_CommandConsole::Printf("%s", Tolva_CloudStorage_System::IsSyncing() ? "1" : "0");
    return true;
}

bool ConsoleCmd_IsSyncRequired(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Prints 1 or 0 based on whether the cloud storage system requires syncing.");
    else
        Tolva_CommandConsole::Printf("%s", Tolva_CloudStorage_System::IsSyncRequired() ? "1" : "0");
    return true;
}

bool ConsoleCmd_AskUser(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Toggles if the user want to use the cloud system.");
    else
        Tolva_CloudStorage_System::AskUser();
    return true;
}
} // namespace

Tolva_AbstractClassFactory<Tolva_CloudStorage_API>& Tolva_CloudStorage_API::GetClassFactory()
{
    // Built on the first call, so code that runs during static initialisation also gets a finished
    // factory.
    static Tolva_AbstractClassFactory<Tolva_CloudStorage_API> ls_xFactory;
    return ls_xFactory;
}

Tolva_CloudStorage_API* Tolva_CloudStorage_API::Duplicate() const
{
    // Only the class hash goes to the factory, so this function hands none of the object's state
    // to the new instance.
    Tolva_CloudStorage_API* pxCopy = nullptr;
    return GetClassFactory().Create(GetClassHash(), pxCopy) ? pxCopy : nullptr;
}

void Tolva_CloudStorage_System::Initialise()
{
    s_bSyncRequired = true;
    // A store left from an earlier call is neither replaced nor initialised again.
    if (!s_pxAPI)
    {
        Tolva_CloudStorage_API* pxAPI = nullptr;
        // If creation fails the pointer stays null and the system runs on without a store.
        if (Tolva_CloudStorage_API::GetClassFactory().Create(Platform_GetAPIToCreate(), pxAPI) && pxAPI)
        {
            // Set before the store initialises, so GetAPI already returns it during that call. The
            // result of Initialise is not looked at: the store stays installed when it reports
            // false.
            s_pxAPI = pxAPI;
            s_pxAPI->Initialise();
        }
    }
    Tolva_CommandConsole::AddCmd(L"CloudStorage.IsAvailable", &ConsoleCmd_IsAvailable);
    Tolva_CommandConsole::AddCmd(L"CloudStorage.IsSyncing", &ConsoleCmd_IsSyncing);
    Tolva_CommandConsole::AddCmd(L"CloudStorage.IsSyncRequired", &ConsoleCmd_IsSyncRequired);
    Tolva_CommandConsole::AddCmd(L"CloudStorage.AskUser", &ConsoleCmd_AskUser);
}

void Tolva_CloudStorage_System::Shutdown()
{
    if (!s_pxAPI)
        return;
    // The store shuts down while s_pxAPI still points at it, and is deleted only afterwards.
    s_pxAPI->Shutdown();
    delete s_pxAPI;
    s_pxAPI = nullptr;
    s_xFilesToSync.clear();
}

void Tolva_CloudStorage_System::Update()
{
    if (s_pxAPI)
        s_pxAPI->Update();
}

void Tolva_CloudStorage_System::OnAvailabilityChanged()
{
    if (s_pxAPI)
        s_pxAPI->OnAvailabilityChanged();
}

void Tolva_CloudStorage_System::OnRegainFocus()
{
    if (s_pxAPI)
        s_pxAPI->OnRegainFocus();
}

void Tolva_CloudStorage_System::AskUser()
{
    if (s_pxAPI)
        s_pxAPI->AskUser();
}

bool Tolva_CloudStorage_System::Connect()
{
    return s_pxAPI && s_pxAPI->Connect();
}

bool Tolva_CloudStorage_System::IsAvailable()
{
    return s_pxAPI && s_pxAPI->IsAvailable();
}

bool Tolva_CloudStorage_System::IsSyncing()
{
    return s_pxAPI && s_pxAPI->IsSyncing();
}

bool Tolva_CloudStorage_System::IsUploading()
{
    return s_pxAPI && s_pxAPI->IsUploading();
}

bool Tolva_CloudStorage_System::IsDownloading()
{
    return s_pxAPI && s_pxAPI->IsDownloading();
}

void Tolva_CloudStorage_System::AddFileToSync(char const* szName)
{
    // Only the pointer is stored, so the text must outlive its entry. emplace keeps an existing
    // entry, so a second name with the same hash changes nothing.
    if (szName)
        s_xFilesToSync.emplace(Tolva_GetHashID(szName), szName);
}

bool Tolva_CloudStorage_System::ShouldSyncFile(char const* szName)
{
    // An empty list means every file is mirrored, and even a null name gives true here. After the
    // first AddFileToSync only listed names pass.
    if (s_xFilesToSync.empty())
        return true;
    return szName && s_xFilesToSync.count(Tolva_GetHashID(szName)) != 0;
}
