// The platform's cloud store for save files: the document mirror.
#include "Tolva/Apple/Network/Tolva_CloudStorage_API_iCloud.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"
#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/Foundation/NS_FileVersion.h"
#include "StandIn/Foundation/NS_MetadataQuery.h"
#include "StandIn/Foundation/NS_UserDefaults.h"
#include "StandIn/UIKit/UI_AlertView.h"
#include "StandIn/UIKit/UI_Device.h"

#include <cstring>

namespace Tolva_Apple_CloudStorage_Local
{
namespace
{
constexpr char kszUserEnabled[] = "iCloudUserEnabled";
constexpr char kszHasAskedUser[] = "iCloudHasAskedUser";
constexpr char kszUbiquityIdentifier[] = "iCloudUbiquityIdentifier";

std::string UTF8(wchar_t const* wszText)
{
    unsigned int const uBytes = Tolva_StringUtil::GetBytesForUTF8(wszText);
    if (uBytes == 0)
        return std::string();
    std::string szOut(uBytes, '\0');
    unsigned int const uWritten = Tolva_StringUtil::UTF16ToUTF8(wszText, szOut.data(), uBytes);
    // Trimmed to the count really written, so that no unused zero bytes stay at the end of the
    // string.
    szOut.resize(uWritten);
    return szOut;
}

bool NoConnection(Tolva_Mobile_Networking::ConnectionType eType)
{
    // A connection type of -1 counts as no connection too.
    return eType == Tolva_Mobile_Networking::CONNECTION_NONE ||
           eType == static_cast<Tolva_Mobile_Networking::ConnectionType>(-1);
}

// A relative name that stays inside its root: not empty, not absolute, no
// "." or ".." component and no empty component.
bool IsSafeRelativeName(std::string const& szName)
{
    if (szName.empty() || szName.front() == '/')
        return false;
    // Walks the components between slashes. "a/b" passes; "a//b" and "a/" each yield an empty
    // component and are refused.
    size_t uStart = 0;
    for (;;)
    {
        size_t const uEnd = szName.find('/', uStart);
        std::string const szPart = szName.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        if (szPart.empty() || szPart == "." || szPart == "..")
            return false;
        if (uEnd == std::string::npos)
            return true;
        uStart = uEnd + 1;
    }
}

std::string LastPathComponent(std::string const& szPath)
{
    size_t const uSlash = szPath.rfind('/');
    return uSlash == std::string::npos ? szPath : szPath.substr(uSlash + 1);
}

std::string DocumentsRoot()
{
    return NS::FileManager::defaultManager()->URLForDirectory(NS::SearchPathDirectory::Documents);
}

// Copies over the destination through a hidden temporary name beside it, so
// that the destination is never missing: it is the old file until the rename
// replaces it in one step.
bool ReplaceByCopy(char const* szSource, std::string const& szDestination, NS::Error* pxError)
{
    NS::FileManager const* const pxManager = NS::FileManager::defaultManager();
    size_t const uSlash = szDestination.rfind('/');
    // "/docs/a.sav" is copied to "/docs/.a.sav.mirroring" first. Staying in the same directory
    // keeps the rename on one volume, and the leading dot makes Upload and ResolveConflicts pass
    // over a leftover.
    std::string const szTemp = uSlash == std::string::npos
                                   ? "." + szDestination + ".mirroring"
                                   : szDestination.substr(0, uSlash + 1) + "." + szDestination.substr(uSlash + 1) + ".mirroring";
    // Clears what an interrupted earlier copy may have left under the temporary name.
    pxManager->removeItemAtPath(szTemp.c_str());
    if (!pxManager->copyItemAtPath(szSource, szTemp.c_str(), pxError))
        return false;
    if (!pxManager->moveItemAtPath(szTemp.c_str(), szDestination.c_str(), pxError))
    {
        pxManager->removeItemAtPath(szTemp.c_str());
        return false;
    }
    return true;
}

// A null szOther gives an alert with the cancel button alone, and a null delegate is for notices
// whose answer nobody needs.
void ShowAlert(int iTag, std::string const& szTitle, std::string const& szMessage, std::string const& szCancel,
               char const* szOther, UI::AlertViewDelegate* pxDelegate)
{
    UI::AlertView xAlert;
    xAlert.iTag = iTag;
    xAlert.szTitle = szTitle;
    xAlert.szMessage = szMessage;
    xAlert.szCancelButtonTitle = szCancel;
    if (szOther)
        xAlert.xOtherButtonTitles.push_back(szOther);
    xAlert.pxDelegate = pxDelegate;
    xAlert.show();
}
}  // namespace
}  // namespace Tolva_Apple_CloudStorage_Local

// ---------------------------------------------------------------------------
// Alert delegates and the query wrapper

class Tolva_iCloud_UIAlertDelegate : public UI::AlertViewDelegate
{
public:
    // The owner is borrowed, not owned. It can become null while the delegate lives on (see
    // Shutdown), which is why the handlers test it before use.
    explicit Tolva_iCloud_UIAlertDelegate(Tolva_CloudStorage_API_iCloud* pxOwner) : owner(pxOwner) {}
    Tolva_CloudStorage_API_iCloud* owner;
};

class Tolva_iCloud_UIAlertDelegate_UseCloud : public Tolva_iCloud_UIAlertDelegate
{
public:
    using Tolva_iCloud_UIAlertDelegate::Tolva_iCloud_UIAlertDelegate;
    void alertViewClickedButtonAtIndex(UI::AlertView const& xAlert, int iButtonIndex) override
    {
        if (xAlert.iTag != Tolva_CloudStorage_API_iCloud::kiTagUseCloud || !owner)
            return;
        // AskUser puts the decline text on the cancel button and the accept text on the other one,
        // so index 1 means yes. 1001 is treated like 1; any other index is a no.
        owner->OnUseCloudAnswered(iButtonIndex == 1 || iButtonIndex == 1001);
    }
};

class Tolva_iCloud_UIAlertDelegate_ConnectToInternet : public Tolva_iCloud_UIAlertDelegate
{
public:
    using Tolva_iCloud_UIAlertDelegate::Tolva_iCloud_UIAlertDelegate;
    void alertViewClickedButtonAtIndex(UI::AlertView const& xAlert, int iButtonIndex) override
    {
        if (xAlert.iTag != Tolva_CloudStorage_API_iCloud::kiTagConnect || !owner)
            return;
        // Here the cancel slot holds "Retry" and the other button "Cancel" (see the alert in
        // Update), so index 1 means that the user ignores the lost connection.
        owner->OnConnectAnswered(iButtonIndex == 1 || iButtonIndex == 1001);
    }
};

class Tolva_iCloud_UIAlertDelegate_ResolveConflict : public Tolva_iCloud_UIAlertDelegate
{
public:
    using Tolva_iCloud_UIAlertDelegate::Tolva_iCloud_UIAlertDelegate;
    void alertViewClickedButtonAtIndex(UI::AlertView const&, int iButtonIndex) override
    {
        // Index 1 takes the cloud's files; any other index keeps the local ones.
        if (owner)
            owner->ResolveConflicts(conflicts, iButtonIndex == 1);
    }
    // Filled by OnQueryUpdated before the alert is shown, because the answer comes later, when the
    // query's own results may have changed or gone.
    std::vector<NS::MetadataItem> conflicts;
};

// Owns one metadata query over the cloud container and passes its results to the API object.
// Results arrive first through OnFinishGathering and from then on through OnUpdate. The owner can
// delete the wrapper from inside either callback.
class Tolva_iCloud_MetadataQuery
{
public:
    Tolva_iCloud_MetadataQuery(Tolva_CloudStorage_API_iCloud* pxOwner, std::string const& szContainer) : owner(pxOwner)
    {
        metadataQuery.setPathLikePattern(szContainer + "/*");
        metadataQuery.setOnFinishGathering([this] { OnFinishGathering(); });
        metadataQuery.startQuery();
    }
    // The callbacks hold this wrapper's address, so the query is stopped before the wrapper goes.
    ~Tolva_iCloud_MetadataQuery() { metadataQuery.stopQuery(); }

    Tolva_CloudStorage_API_iCloud* owner;
    // Public because Update stops the query before an upload and Upload starts it again
    // afterwards.
    NS::MetadataQuery metadataQuery;

private:
    // The owner may release this wrapper while it handles the results: only
    // a wrapper that is still the live one touches itself afterwards.
    void OnFinishGathering()
    {
        std::vector<NS::MetadataItem> const xItems = metadataQuery.results();   // outlives a release
        owner->OnQueryGathered(xItems);
        if (!IsLive(this))
            return;
        // Upload restarts the query, so gathering can finish more than once for one wrapper; the
        // update callback is set only the first time, after the first full result has been
        // handled.
        if (!m_bSubscribed)
        {
            m_bSubscribed = true;
            metadataQuery.setOnUpdate([this] { OnUpdate(); });
        }
        metadataQuery.enableUpdates();
    }
    void OnUpdate()
    {
        // Updates stay off while the owner works on this result and come back on only if the
        // wrapper survived.
        metadataQuery.disableUpdates();
        std::vector<NS::MetadataItem> const xItems = metadataQuery.results();
        owner->OnQueryUpdated(xItems);
        if (IsLive(this))
            metadataQuery.enableUpdates();
    }
    static bool IsLive(Tolva_iCloud_MetadataQuery const* pxQuery);
    bool m_bSubscribed = false;
};

namespace Tolva_Apple_CloudStorage_Local
{
namespace
{
Tolva_iCloud_UIAlertDelegate_UseCloud* g_pxUseCloudUIAlertDelegate = nullptr;
Tolva_iCloud_UIAlertDelegate_ResolveConflict* g_pxResolveConflictUIAlertDelegate = nullptr;
Tolva_iCloud_UIAlertDelegate_ConnectToInternet* g_pxConnectToInternetUIAlertDelegate = nullptr;
// The one live query, or null. Besides giving access to the query it is the mark that IsLive
// compares with, so it must be cleared whenever the wrapper is deleted.
Tolva_iCloud_MetadataQuery* g_pxMetadataQuery = nullptr;
// The container's path as text, despite the prefix. Empty means that there is no container, and
// the code that builds container paths tests for that first.
std::string g_pxUbiquityContainerURL;
// Seconds spent idle since the last change of state (Update's idle timer).
// Initialise starts it from 0, so a mirror made again does not inherit it.
float g_fIdleTime = 0.0f;

void ReleaseQuery()
{
    delete g_pxMetadataQuery;
    g_pxMetadataQuery = nullptr;
}

// Registers the class with the factory during static initialisation. The name hashed here must be
// the one used in Platform_GetAPIToCreate and GetClassHash, or the lookup by hash finds nothing.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_CloudStorage_API_iCloud, Tolva_CloudStorage_API> const
    s_xRegistration(Tolva_CloudStorage_API::GetClassFactory(), Tolva_GetHashID("Tolva_CloudStorage_API_iCloud"));
}  // namespace
}  // namespace Tolva_Apple_CloudStorage_Local

bool Tolva_iCloud_MetadataQuery::IsLive(Tolva_iCloud_MetadataQuery const* pxQuery)
{
    // Compares addresses only and reads no member, so it can be asked about a wrapper that the
    // owner has just deleted.
    return Tolva_Apple_CloudStorage_Local::g_pxMetadataQuery == pxQuery;
}

// ---------------------------------------------------------------------------

unsigned int Tolva_CloudStorage_System::Platform_GetAPIToCreate()
{
    return Tolva_GetHashID("Tolva_CloudStorage_API_iCloud");
}

unsigned int Tolva_CloudStorage_API_iCloud::GetClassHash() const
{
    static unsigned int const ls_uHash = Tolva_GetHashID("Tolva_CloudStorage_API_iCloud");
    return ls_uHash;
}

Tolva_CloudStorage_API* Tolva_CloudStorage_API_iCloud::Duplicate() const
{
    // The conversion to the base class comes before the one to void*, because a void* has to be
    // read back as the type it was made from; the result is likewise read back as the base class.
    Tolva_CloudStorage_API const* const pxSelf = this;
    void* pxCopy = nullptr;
    if (!GetClassFactory().Create_Internal(GetClassHash(), static_cast<void const*>(pxSelf), pxCopy, false))
        return nullptr;
    return static_cast<Tolva_CloudStorage_API*>(pxCopy);
}

bool Tolva_CloudStorage_API_iCloud::Initialise()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    // Deleting first matters when the mirror is made again: the connect delegate outlives
    // Shutdown, and the new one must point to this object.
    delete g_pxUseCloudUIAlertDelegate;
    delete g_pxResolveConflictUIAlertDelegate;
    delete g_pxConnectToInternetUIAlertDelegate;
    g_pxUseCloudUIAlertDelegate = new Tolva_iCloud_UIAlertDelegate_UseCloud(this);
    g_pxResolveConflictUIAlertDelegate = new Tolva_iCloud_UIAlertDelegate_ResolveConflict(this);
    g_pxConnectToInternetUIAlertDelegate = new Tolva_iCloud_UIAlertDelegate_ConnectToInternet(this);
    g_fIdleTime = 0.0f;
    // Nothing is mirrored until Connect, or a change of availability, has found a container and
    // the user's consent.
    m_eState = STATE_UNAVAILABLE;
    return true;
}

void Tolva_CloudStorage_API_iCloud::Shutdown()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    // The query goes first, since its callbacks call this object.
    ReleaseQuery();
    delete g_pxUseCloudUIAlertDelegate;
    g_pxUseCloudUIAlertDelegate = nullptr;
    delete g_pxResolveConflictUIAlertDelegate;
    g_pxResolveConflictUIAlertDelegate = nullptr;
    // The connect delegate stays (as the platform's does) but forgets its owner.
    if (g_pxConnectToInternetUIAlertDelegate)
        g_pxConnectToInternetUIAlertDelegate->owner = nullptr;
}

// Compares the system's identity token with the stored one and stores a new one at once. With "A"
// stored and "B" current it answers ACCOUNT_CHANGED, and the next call answers ACCOUNT_SAME, so
// the caller has to act on a change when it is told. A first run with nothing stored also counts
// as changed.
Tolva_CloudStorage_API_iCloud::ACCOUNT Tolva_CloudStorage_API_iCloud::CheckForNewOrDifferentAccount()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    std::string const szToken = NS::FileManager::defaultManager()->ubiquityIdentityToken();
    if (szToken.empty())
        return ACCOUNT_NONE;
    NS::UserDefaults* const pxDefaults = NS::UserDefaults::standardUserDefaults();
    std::string szStored;
    if (pxDefaults->objectForKey(kszUbiquityIdentifier, szStored) && szStored == szToken)
        return ACCOUNT_SAME;
    pxDefaults->setObject(szToken, kszUbiquityIdentifier);
    return ACCOUNT_CHANGED;
}

// Returns true on each path; the real outcome is in m_eState, which may still be
// STATE_INITIALISING while the user's answer is awaited.
bool Tolva_CloudStorage_API_iCloud::Connect()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    m_eState = STATE_INITIALISING;
    ACCOUNT const eAccount = CheckForNewOrDifferentAccount();
    if (eAccount == ACCOUNT_NONE)
    {
        g_pxUbiquityContainerURL.clear();
        // Without a container, a user who has not been asked yet gets the login notice through
        // AskUser.
        SetAvailabilityOrAskUser();
        return true;
    }
    // Consent belongs to an account: a different one makes the question due again.
    if (eAccount == ACCOUNT_CHANGED)
        NS::UserDefaults::standardUserDefaults()->setBool(false, kszHasAskedUser);
    FetchContainer();
    return true;
}

void Tolva_CloudStorage_API_iCloud::FetchContainer()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    // A null identifier asks for the application's default container.
    g_pxUbiquityContainerURL = NS::FileManager::defaultManager()->URLForUbiquityContainerIdentifier(nullptr);
    if (g_pxUbiquityContainerURL.empty())
        m_eState = STATE_UNAVAILABLE;
    else
        SetAvailabilityOrAskUser();
}

// Handles a login, a logout or a change of account while the game runs. Unlike Connect, it shows
// no notice when the account is gone.
void Tolva_CloudStorage_API_iCloud::OnAvailabilityChanged()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    ACCOUNT const eAccount = CheckForNewOrDifferentAccount();
    if (eAccount == ACCOUNT_SAME && !g_pxUbiquityContainerURL.empty())
    {
        SetAvailabilityOrAskUser();
        return;
    }
    if (eAccount == ACCOUNT_NONE)
    {
        m_eState = STATE_UNAVAILABLE;
        g_pxUbiquityContainerURL.clear();
        // The stored token is kept on logout, so the same account coming back reads as
        // ACCOUNT_SAME. With the container cleared it still reaches FetchContainer, and the
        // cleared flag makes the question appear again.
        NS::UserDefaults::standardUserDefaults()->setBool(false, kszHasAskedUser);
        return;
    }
    if (eAccount == ACCOUNT_CHANGED)
        NS::UserDefaults::standardUserDefaults()->setBool(false, kszHasAskedUser);
    FetchContainer();
}

void Tolva_CloudStorage_API_iCloud::SetAvailabilityOrAskUser()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    NS::UserDefaults const* const pxDefaults = NS::UserDefaults::standardUserDefaults();
    // A key that was never written reads as false, so a first run asks. After that the remembered
    // answer decides without an alert.
    if (!pxDefaults->boolForKey(kszHasAskedUser))
        AskUser();
    else
        m_eState = pxDefaults->boolForKey(kszUserEnabled) ? STATE_IDLE : STATE_UNAVAILABLE;
}

// STATE_IDLE counts as syncing as well. Update therefore starts an upload from STATE_READY, which
// an idle mirror reaches only after its waiting time or at the end of a cloud transfer.
bool Tolva_CloudStorage_API_iCloud::IsSyncing() const
{
    return IsAvailable() && m_eState != STATE_READY && m_eState != STATE_DISCONNECTED_IGNORED;
}

void Tolva_CloudStorage_API_iCloud::ShowPleaseLogin()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    wchar_t const* wszTitle = nullptr;
    wchar_t const* wszMessage = nullptr;
    wchar_t const* wszButton = nullptr;
    Project_GetPleaseLoginText(wszTitle, wszMessage, wszButton);
    ShowAlert(kiTagNotice, UTF8(wszTitle), UTF8(wszMessage), UTF8(wszButton), nullptr, nullptr);
    m_eState = STATE_UNAVAILABLE;
}

void Tolva_CloudStorage_API_iCloud::ShowNotice(char const* szTitle, char const* szMessage)
{
    Tolva_Apple_CloudStorage_Local::ShowAlert(kiTagNotice, szTitle, szMessage, "OK", nullptr, nullptr);
    m_eState = STATE_UNAVAILABLE;
}

// Shows the question and returns without waiting. When the alert is shown the state stays as it is
// until OnUseCloudAnswered.
void Tolva_CloudStorage_API_iCloud::AskUser()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    if (g_pxUbiquityContainerURL.empty())
    {
        ShowPleaseLogin();
        return;
    }
    wchar_t const* wszTitle = nullptr;
    wchar_t const* wszMessage = nullptr;
    wchar_t const* wszAccept = nullptr;
    wchar_t const* wszDecline = nullptr;
    Project_GetUseCloudText(wszTitle, wszMessage, wszAccept, wszDecline);
    std::string const szAccept = UTF8(wszAccept);
    ShowAlert(kiTagUseCloud, UTF8(wszTitle), UTF8(wszMessage), UTF8(wszDecline), szAccept.c_str(),
              g_pxUseCloudUIAlertDelegate);
}

void Tolva_CloudStorage_API_iCloud::OnUseCloudAnswered(bool bAccepted)
{
    using namespace Tolva_Apple_CloudStorage_Local;
    NS::UserDefaults* const pxDefaults = NS::UserDefaults::standardUserDefaults();
    if (bAccepted)
    {
        // Only these two states move to STATE_IDLE, so a late yes does not disturb a transfer or a
        // prompt already under way. The query itself is made by the next Update that sees the
        // enabled flag.
        if (m_eState == STATE_UNAVAILABLE || m_eState == STATE_INITIALISING)
            m_eState = STATE_IDLE;
        pxDefaults->setBool(true, kszUserEnabled);
    }
    else
    {
        m_eState = STATE_UNAVAILABLE;
        pxDefaults->setBool(false, kszUserEnabled);
        // After a no, no further results may arrive and move the state again.
        ReleaseQuery();
    }
    // Set for both answers, so that a no is remembered too and the question does not return at
    // each launch.
    pxDefaults->setBool(true, kszHasAskedUser);
}

void Tolva_CloudStorage_API_iCloud::OnConnectAnswered(bool bIgnore)
{
    // Only records the choice; the next Update releases the query and decides how to go on.
    m_eState = bIgnore ? STATE_DISCONNECTED_IGNORED : STATE_DISCONNECTED_RETRY;
}

void Tolva_CloudStorage_API_iCloud::CreateQuery()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    // Keeps to one query at a time, so repeated calls do nothing while one is live.
    if (!g_pxMetadataQuery && !g_pxUbiquityContainerURL.empty())
        g_pxMetadataQuery = new Tolva_iCloud_MetadataQuery(this, g_pxUbiquityContainerURL);
}

// Runs the state machine one step per frame. Quota trouble and the disconnected states are settled
// first, as they may end the step; then come a pending delete, the query's creation, the
// connection prompt or an upload, and last the idle timer. The early returns keep deletes and
// uploads from running while the mirror is unavailable or waiting for an answer.
void Tolva_CloudStorage_API_iCloud::Update()
{
    using namespace Tolva_Apple_CloudStorage_Local;

    if (m_eState == STATE_OUT_OF_QUOTA)
    {
        if (g_pxUbiquityContainerURL.empty())
            ShowPleaseLogin();
        else
            ShowNotice("iCloud Storage Full", "iCloud sync will now be disabled.");
        m_eState = STATE_UNAVAILABLE;
        ReleaseQuery();
    }
    if (!IsAvailable())
        return;

    // Dropping the old query lets a new one be made further down in this same call, which gathers
    // everything afresh.
    if (m_eState == STATE_DISCONNECTED_RETRY)
    {
        ReleaseQuery();
        m_eState = STATE_IDLE;
    }
    else if (m_eState == STATE_DISCONNECTED_IGNORED)
    {
        ReleaseQuery();
        // The user chose to play on without a connection, so nothing happens and no alert appears
        // until one is back.
        if (NoConnection(Tolva_Mobile_Networking::Platform_GetConnectionType()))
            return;
        m_eState = STATE_IDLE;
    }
    else if (m_eState == STATE_DISCONNECTED_PROMPT)
        return;

    char const* const szDelete = Tolva_CloudStorage_System::GetDeleteRequest();
    if (szDelete && !g_pxUbiquityContainerURL.empty())
    {
        // The name is appended to the container's path, so one such as "../x" must not lead out of
        // it. The request is cleared even when the name is refused, or it would come back each
        // frame; without a container it stays pending.
        if (IsSafeRelativeName(szDelete))
            NS::FileManager::defaultManager()->removeItemAtPath((g_pxUbiquityContainerURL + "/" + szDelete).c_str());
        Tolva_CloudStorage_System::ClearDeleteRequest();
    }

    if (!g_pxMetadataQuery && NS::UserDefaults::standardUserDefaults()->boolForKey(kszUserEnabled))
        CreateQuery();

    if (m_eState == STATE_DISCONNECTED)
    {
        ReleaseQuery();
        // Set before the alert so that later frames return early and the prompt appears once, not
        // once a frame.
        m_eState = STATE_DISCONNECTED_PROMPT;
        if (g_pxUbiquityContainerURL.empty())
            ShowPleaseLogin();
        else
            ShowAlert(kiTagConnect, "New cloud data detected", "Connect to the internet, to sync cloud data.", "Retry",
                      "Cancel", g_pxConnectToInternetUIAlertDelegate);
    }
    else if (Tolva_CloudStorage_System::IsSyncRequired() && !IsSyncing())
    {
        m_eState = STATE_COPYING;
        // The query rests while files are written to the container, so that the mirror does not
        // answer its own copies; Upload starts it again.
        if (g_pxMetadataQuery)
            g_pxMetadataQuery->metadataQuery.stopQuery();
        Upload();
    }

    if (m_eState == STATE_IDLE)
    {
        g_fIdleTime += Tolva_Timers::GetFrameTime();
        // More than two seconds of unbroken idling lead to STATE_READY, about 60 calls at 30
        // frames a second. Any other state sets the timer back to 0, so the time is not added up
        // over separate pauses.
        if (g_fIdleTime > 2.0f)
        {
            g_fIdleTime = 0.0f;
            m_bFirstTimeSync = true;
            m_eState = STATE_READY;
        }
    }
    else
        g_fIdleTime = 0.0f;
}

// Copies the changed save files from the top level of the documents folder to the container.
// Hidden names, directories and files that ShouldSyncFile refuses are left out. The work is done
// before the call returns.
void Tolva_CloudStorage_API_iCloud::Upload()
{
    using namespace Tolva_Apple_CloudStorage_Local;
    NS::FileManager const* const pxManager = NS::FileManager::defaultManager();
    std::string const szDocuments = DocumentsRoot();
    std::string const szContainer = g_pxUbiquityContainerURL;
    std::vector<std::string> xEntries;
    if (!szContainer.empty() && pxManager->contentsOfDirectoryAtPath(szDocuments.c_str(), xEntries))
    {
        for (std::string const& szName : xEntries)
        {
            if (szName.empty() || szName.front() == '.' || !Tolva_CloudStorage_System::ShouldSyncFile(szName.c_str()))
                continue;
            std::string const szLocal = szDocuments + "/" + szName;
            bool bIsDirectory = false;
            if (!pxManager->fileExistsAtPath(szLocal.c_str(), &bIsDirectory) || bIsDirectory)
                continue;
            // Overwriting is allowed, but CopyFile still replaces a cloud file only when the local
            // one is newer.
            CopyFile(szLocal.c_str(), (szContainer + "/" + szName).c_str(), nullptr, true);
        }
    }
    Tolva_CloudStorage_System::ResetSyncRequired();
    if (g_pxMetadataQuery)
        g_pxMetadataQuery->metadataQuery.startQuery();
    // Leaves the state alone if something other than the copy has set it meanwhile.
    if (m_eState == STATE_COPYING)
        m_eState = STATE_IDLE;
}

// Copies when the destination does not exist, or when bOverwrite is set and the source is strictly
// newer. A source dated 200 replaces a destination dated 150, while 200 against 200 is left alone.
// False therefore also means that no copy was needed, and pxError is passed on only when a copy is
// tried.
bool Tolva_CloudStorage_API_iCloud::CopyFile(char const* szSource, char const* szDestination, NS::Error* pxError,
                                             bool bOverwrite)
{
    NS::FileManager const* const pxManager = NS::FileManager::defaultManager();
    if (!szSource || !szDestination)
        return false;
    // An item known to the cloud counts as existing even if no file is found at its path, so it
    // has to pass the date test instead of being replaced outright.
    if (!pxManager->isUbiquitousItemAtPath(szDestination) && !pxManager->fileExistsAtPath(szDestination))
        return Tolva_Apple_CloudStorage_Local::ReplaceByCopy(szSource, szDestination, pxError);
    if (!bOverwrite)
        return false;
    double dSource = 0.0;
    double dDestination = 0.0;
    // A date that cannot be read refuses the copy: without both dates nothing shows which file is
    // newer.
    if (!pxManager->modificationDateOfItemAtPath(szSource, dSource) ||
        !pxManager->modificationDateOfItemAtPath(szDestination, dDestination) || !(dSource > dDestination))
        return false;
    return Tolva_Apple_CloudStorage_Local::ReplaceByCopy(szSource, szDestination, pxError);
}

void Tolva_CloudStorage_API_iCloud::OnQueryGathered(std::vector<NS::MetadataItem> const& xItems)
{
    // Clears a state such as STATE_COPYING that would make OnQueryUpdated ignore the results. As
    // it then starts from STATE_IDLE, a gathering that finds nothing to do reaches STATE_READY
    // through Update's timer and not at once.
    m_eState = STATE_IDLE;
    OnQueryUpdated(xItems);
}

// Moves the state according to one item and answers true only for an item with unresolved
// conflicts, which the caller collects.
bool Tolva_CloudStorage_API_iCloud::UpdateFileStatus(NS::MetadataItem const& xItem)
{
    using namespace Tolva_Apple_CloudStorage_Local;
    if (xItem.iUploadErrorCode == NS::kUbiquitousFileUploadQuotaExceeded)
    {
        m_eState = STATE_OUT_OF_QUOTA;
        return false;
    }
    // An exceeded quota found on an earlier item holds for the rest of the pass; later items must
    // not cover it before Update has reported it.
    if (m_eState == STATE_OUT_OF_QUOTA)
        return false;
    if (xItem.bHasUnresolvedConflicts)
    {
        m_eState = STATE_RESOLVING;
        return true;
    }
    if (xItem.bIsDownloading)
    {
        if (xItem.dPercentDownloaded < 100.0)
            m_eState = STATE_DOWNLOADING;
    }
    else if (xItem.bIsUploading)
        m_eState = STATE_UPLOADING;
    else if (!xItem.bIsDownloaded)
    {
        if (!NoConnection(Tolva_Mobile_Networking::GetConnectionType()))
        {
            NS::FileManager::defaultManager()->startDownloadingUbiquitousItemAtPath(xItem.szPath.c_str());
            m_eState = STATE_DOWNLOADING;
        }
        else
        {
            m_eState = STATE_DISCONNECTED;
            // The caller's loop can go on after this, because it walks a copy of the results and
            // not the query's own.
            ReleaseQuery();
        }
    }
    return false;
}

void Tolva_CloudStorage_API_iCloud::OnQueryUpdated(std::vector<NS::MetadataItem> const& xItems)
{
    using namespace Tolva_Apple_CloudStorage_Local;
    if (!IsSyncing() && Tolva_CloudStorage_System::IsSyncRequired())
    {
        m_eState = STATE_INITIALISING;
        return;
    }
    // While files are copied, a conflict is open or a connection answer is awaited, new results
    // must not change the state underneath.
    if (m_eState == STATE_COPYING || m_eState == STATE_RESOLVING || m_eState == STATE_DISCONNECTED ||
        m_eState == STATE_DISCONNECTED_PROMPT || m_eState == STATE_DISCONNECTED_IGNORED || !IsAvailable())
        return;

    // The state starts again from STATE_IDLE and the items raise it if there is work. The
    // remembered state shows at the end whether a transfer has just finished.
    STATE const eRemembered = m_eState;
    m_eState = STATE_IDLE;
    std::vector<NS::MetadataItem> xConflicts;
    size_t uNotDownloaded = 0;
    for (NS::MetadataItem const& xItem : xItems)
    {
        if (UpdateFileStatus(xItem))
            xConflicts.push_back(xItem);
        // An item at 99.5 percent still counts. One unfinished item holds back all copies below,
        // so the documents do not receive only part of a set that is still arriving.
        if (!xItem.bIsDownloaded || (xItem.bIsDownloading && xItem.dPercentDownloaded < 100.0))
            ++uNotDownloaded;
    }

    if (!xConflicts.empty())
    {
        if (g_pxResolveConflictUIAlertDelegate)
            g_pxResolveConflictUIAlertDelegate->conflicts = xConflicts;
        wchar_t const* wszTitle = nullptr;
        wchar_t const* wszMessage = nullptr;
        wchar_t const* wszKeepLocal = nullptr;
        wchar_t const* wszUseCloud = nullptr;
        Project_GetConflictText(wszTitle, wszMessage, wszKeepLocal, wszUseCloud);
        std::string const szUseCloud = UTF8(wszUseCloud);
        ShowAlert(kiTagConflict, UTF8(wszTitle), UTF8(wszMessage), UTF8(wszKeepLocal), szUseCloud.c_str(),
                  g_pxResolveConflictUIAlertDelegate);
    }
    else if (uNotDownloaded == 0 && !g_pxUbiquityContainerURL.empty())
    {
        std::string const szDocuments = DocumentsRoot();
        std::string const szContainerPrefix = g_pxUbiquityContainerURL + "/";
        bool bCopied = false;
        for (NS::MetadataItem const& xItem : xItems)
        {
            std::string const szName = LastPathComponent(xItem.szPath);
            if (!Tolva_CloudStorage_System::ShouldSyncFile(szName.c_str()))
                continue;
            // The prefix ends in a slash, so with the container "/c/box" a path in "/c/box2" does
            // not match.
            if (xItem.szPath.compare(0, szContainerPrefix.size(), szContainerPrefix) != 0)
                continue;
            std::string const szRelative = xItem.szPath.substr(szContainerPrefix.size());
            if (!IsSafeRelativeName(szRelative))
                continue;
            // Holds the cloud date last handled for each file name. With 100 stored, an item dated
            // 100 is skipped and one dated 101 goes on, so repeated updates do not copy the same
            // revision again.
            auto const itDate = m_pxDates->find(szName);
            if (itDate != m_pxDates->end() && !(xItem.dModificationDate > itDate->second))
                continue;
            (*m_pxDates)[szName] = xItem.dModificationDate;
            // A local file that is as new or newer is kept by CopyFile and does not count as new
            // data for the game.
            if (CopyFile(xItem.szPath.c_str(), (szDocuments + "/" + szRelative).c_str(), nullptr, true))
                bCopied = true;
        }
        if (bCopied)
            Tolva_CloudStorage_System::Project_OnNewData();
    }

    // A pass that began in STATE_DOWNLOADING, for example, and found no more work is complete. One
    // that began in STATE_IDLE is left to the timer.
    if (eRemembered != STATE_IDLE && m_eState == STATE_IDLE)
    {
        m_bFirstTimeSync = true;
        m_eState = STATE_READY;
    }
}

// Carries out the user's choice for all conflicting files at once: either another device's newest
// version replaces the current one and the container is copied over the documents, or the local
// files stay and a sync is requested.
void Tolva_CloudStorage_API_iCloud::ResolveConflicts(std::vector<NS::MetadataItem> const& xConflicts, bool bUseCloud)
{
    using namespace Tolva_Apple_CloudStorage_Local;
    if (bUseCloud)
    {
        std::string const szThisDevice = UI::Device::currentDevice()->name();
        for (NS::MetadataItem const& xItem : xConflicts)
        {
            char const* const szPath = xItem.szPath.c_str();
            NS::FileVersion* const pxCurrent = NS::FileVersion::currentVersionOfItemAtPath(szPath);
            std::vector<NS::FileVersion*> xVersions = NS::FileVersion::unresolvedConflictVersionsOfItemAtPath(szPath);
            // The current version takes part in the choice. Being first, it wins a tie, as only a
            // strictly later date replaces the winner.
            if (pxCurrent)
                xVersions.insert(xVersions.begin(), pxCurrent);
            NS::FileVersion* pxWinner = nullptr;
            for (NS::FileVersion* pxVersion : xVersions)
            {
                // Choosing the cloud means another device's save. With this device at 300, a
                // tablet at 200 and a phone at 250, the phone's version wins although 300 is the
                // latest.
                if (pxVersion->localizedNameOfSavingComputer() == szThisDevice)
                    continue;
                if (!pxWinner || pxVersion->modificationDate() > pxWinner->modificationDate())
                    pxWinner = pxVersion;
            }
            bool bReplaced = true;
            // No copy is needed when the current version wins, nor when every version came from
            // this device; bReplaced then stays true.
            if (pxWinner && pxWinner != pxCurrent)
                bReplaced = pxWinner->replaceItemAtPath(szPath);
            // A failed replace keeps the other versions, so nothing is lost.
            if (bReplaced)
                NS::FileVersion::removeOtherVersionsOfItemAtPath(szPath);
            for (NS::FileVersion* pxVersion : NS::FileVersion::unresolvedConflictVersionsOfItemAtPath(szPath))
                pxVersion->setResolved(true);
        }

        NS::FileManager const* const pxManager = NS::FileManager::defaultManager();
        std::string const szDocuments = DocumentsRoot();
        std::vector<std::string> xEntries;
        bool bCopied = false;
        // Takes the top-level files of the container, not only those that were in conflict, and
        // without a date test: the user chose the cloud, so even a newer local file is replaced.
        if (!g_pxUbiquityContainerURL.empty() &&
            pxManager->contentsOfDirectoryAtPath(g_pxUbiquityContainerURL.c_str(), xEntries))
        {
            for (std::string const& szName : xEntries)
            {
                std::string const szSource = g_pxUbiquityContainerURL + "/" + szName;
                bool bIsDirectory = false;
                if (szName.front() == '.' || !IsSafeRelativeName(szName) ||
                    !pxManager->fileExistsAtPath(szSource.c_str(), &bIsDirectory) || bIsDirectory)
                    continue;
                // The first failed copy ends the loop; files copied before it still count as new
                // data.
                if (!ReplaceByCopy(szSource.c_str(), szDocuments + "/" + szName, nullptr))
                    break;
                bCopied = true;
            }
        }
        if (bCopied)
            Tolva_CloudStorage_System::Project_OnNewData();
    }
    else
    {
        // The cloud's current version is left as it is here. Marking the others resolved ends the
        // conflict, and the requested sync later lets Upload replace the cloud file if the local
        // one is newer.
        for (NS::MetadataItem const& xItem : xConflicts)
            for (NS::FileVersion* pxVersion : NS::FileVersion::unresolvedConflictVersionsOfItemAtPath(xItem.szPath.c_str()))
                pxVersion->setResolved(true);
        Tolva_CloudStorage_System::RequestSync();
    }
    // Ends the wait that made OnQueryUpdated ignore results.
    if (m_eState == STATE_RESOLVING)
        m_eState = STATE_IDLE;
}

void Tolva_CloudStorage_API_iCloud::NotifyRestart_ObjC()
{
    // Only tells the user; there is no delegate, so pressing OK calls nothing here.
    Tolva_Apple_CloudStorage_Local::ShowAlert(kiTagRestart, "New cloud data detected", "The game will now restart.", "OK",
                                              nullptr, nullptr);
}
