#pragma once
// Tolva_CloudStorage_API_iCloud: mirrors the save files of the documents root
// in the user's cloud-documents container. It asks the user once whether to
// use the cloud (asked again when the account changes), watches the container
// with a metadata query, copies newer local files up and newer cloud files
// down, lets the user pick a side when the cloud reports conflicting
// versions, and tells the user about a missing account, a full store or a
// missing connection.
//
//   Tolva_CloudStorage_System::Initialise();   // makes it by class hash
//   Tolva_CloudStorage_System::Connect();      // once the game's files are ready
//   Tolva_CloudStorage_System::Update();       // each front-end / loading frame
//
// A copy never removes its destination first: it goes to a hidden temporary
// name beside the destination and is then renamed over it. Cloud names that
// would leave the documents root (or the container) are refused.
//
// Threads: main thread. The account look-up and the upload copy run on the
// calling thread here (the stand-in platform has no dispatch queues).
#include "Tolva/Independent/Network/Tolva_CloudStorage_API.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace NS
{
struct MetadataItem;
struct Error;
}  // namespace NS

class Tolva_CloudStorage_API_iCloud : public Tolva_CloudStorage_API
{
public:
    enum STATE : int32_t
    {
        STATE_UNAVAILABLE = 0,
        STATE_INITIALISING = 1,
        STATE_IDLE = 2,
        STATE_DOWNLOADING = 3,
        STATE_UPLOADING = 4,
        STATE_COPYING = 5,
        STATE_RESOLVING = 6,
        STATE_DISCONNECTED = 7,
        STATE_DISCONNECTED_PROMPT = 8,
        STATE_DISCONNECTED_RETRY = 9,
        STATE_DISCONNECTED_IGNORED = 10,
        STATE_OUT_OF_QUOTA = 11,
        STATE_READY = 12,
    };

    // Alert tags (the storage-full and please-log-in alerts share one).
    static constexpr int kiTagUseCloud = 0x1C10D001;
    static constexpr int kiTagNotice = 0x1C10D002;
    static constexpr int kiTagConflict = 0x1C10D003;
    static constexpr int kiTagConnect = 0x1C10D004;
    static constexpr int kiTagRestart = 0x1C10D005;

    // Results of CheckForNewOrDifferentAccount.
    enum ACCOUNT : int
    {
        ACCOUNT_SAME = 1,
        ACCOUNT_CHANGED = 2,
        ACCOUNT_NONE = 3,
    };

    unsigned int GetClassHash() const override;
    // A copy through the factory: the state, the flag and the shared date record.
    Tolva_CloudStorage_API* Duplicate() const override;
    bool Initialise() override;
    void Shutdown() override;
    void Update() override;
    bool Connect() override;
    void OnAvailabilityChanged() override;
    void OnRegainFocus() override {}
    bool IsSyncing() const override;
    bool IsUploading() const override { return IsAvailable() && m_eState == STATE_UPLOADING; }
    bool IsDownloading() const override { return IsAvailable() && m_eState == STATE_DOWNLOADING; }
    bool IsAvailable() const override { return m_eState != STATE_UNAVAILABLE && m_eState != STATE_OUT_OF_QUOTA; }
    void AskUser() override;
    bool HasCompletedFirstTimeSync() const override { return m_bFirstTimeSync; }

    STATE GetState() const { return m_eState; }
    void SetState(STATE eState) { m_eState = eState; }

    // Called by the query wrapper with its current results.
    void OnQueryGathered(std::vector<NS::MetadataItem> const& xItems);
    void OnQueryUpdated(std::vector<NS::MetadataItem> const& xItems);
    // Called by the alert delegates.
    void OnUseCloudAnswered(bool bAccepted);
    void OnConnectAnswered(bool bIgnore);
    void ResolveConflicts(std::vector<NS::MetadataItem> const& xConflicts, bool bUseCloud);

    // Stores a new identity token; see ACCOUNT.
    static ACCOUNT CheckForNewOrDifferentAccount();
    // Newer-wins copy: copies when the destination does not exist, or when
    // bOverwrite and the source is newer. True when a copy was made.
    static bool CopyFile(char const* szSource, char const* szDestination, NS::Error* pxError, bool bOverwrite);
    // Shows the restart alert; the game calls it from Project_OnNewData.
    static void NotifyRestart_ObjC();

    // The game's texts for its three alerts (wide, nul-terminated).
    static void Project_GetUseCloudText(wchar_t const*& wszTitle, wchar_t const*& wszMessage, wchar_t const*& wszAccept,
                                        wchar_t const*& wszDecline);
    static void Project_GetConflictText(wchar_t const*& wszTitle, wchar_t const*& wszMessage,
                                        wchar_t const*& wszKeepLocal, wchar_t const*& wszUseCloud);
    static void Project_GetPleaseLoginText(wchar_t const*& wszTitle, wchar_t const*& wszMessage,
                                           wchar_t const*& wszButton);

private:
    void SetAvailabilityOrAskUser();
    void FetchContainer();
    // Returns true when the item reports unresolved conflicts.
    bool UpdateFileStatus(NS::MetadataItem const& xItem);
    void Upload();
    void ShowPleaseLogin();
    void ShowNotice(char const* szTitle, char const* szMessage);
    void CreateQuery();

    STATE m_eState = STATE_UNAVAILABLE;
    // Last known modification date per mirrored file name (shared by copies).
    std::shared_ptr<std::unordered_map<std::string, double>> m_pxDates =
        std::make_shared<std::unordered_map<std::string, double>>();
    bool m_bFirstTimeSync = false;
};
