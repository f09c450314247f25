#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/Foundation/NS_FileVersion.h"
#include "StandIn/Foundation/NS_MetadataQuery.h"
#include "StandIn/Foundation/NS_UserDefaults.h"
#include "StandIn/SystemConfiguration/SC_NetworkReachability.h"
#include "StandIn/UIKit/UI_AlertView.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Apple/Network/Tolva_Apple_Reachability.h"
#include "Tolva/Apple/Network/Tolva_CloudStorage_API_iCloud.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tolva_cloudstorage_icloud_test
{
using Mirror = Tolva_CloudStorage_API_iCloud;

// File dates are this base plus at most 300 seconds. Comparisons depend on the offsets, and the
// base keeps real dates well away from 0.0, which the upload table uses for "no cloud copy".
constexpr double kdBase = 1700000000.0;

class Tolva_CloudStorage_API_iCloud_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NS::UserDefaults::StandIn_Reset();
        UI::AlertView::StandIn_Reset();
        NS::MetadataQuery::StandIn_Reset();
        NS::FileVersion::StandIn_Reset();
        // The folder is named here but not created. Tests that write cloud files before calling
        // Accept create it themselves.
        m_szCloud = m_xRoots.Root() + "/cloud";
        NS::FileManager::StandIn_SetUbiquityContainer(m_szCloud.c_str());
        NS::FileManager::StandIn_SetUbiquityIdentityToken("account-A");
        NS::FileManager::defaultManager()->createDirectoryAtPath(m_xRoots.Documents().c_str(), true);
        // The tick source goes in before the timers start, so they read the test clock from their
        // first frame and real elapsed time does not count.
        Tolva_TestTickSource::Install(1000000);
        Tolva_Timers::Test_Reset();
        Tolva_Timers::Initialise();
        Tolva_Timers::HandlePrimaryTimer();
        SC::StandIn_SetFlags(SC::kNetworkReachabilityFlagsReachable);
        InitReachability();
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_CloudStorage_System::Initialise();
        // The cast is unchecked and relies on the front having made an iCloud mirror. A null
        // pointer stays null through static_cast, so the assertion after it still works.
        m_pxMirror = static_cast<Mirror*>(Tolva_CloudStorage_System::GetAPI());
        ASSERT_NE(m_pxMirror, nullptr);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the cloud front goes first, while the
        // console, reachability and timers it was started on are still up.
        Tolva_CloudStorage_System::Shutdown();
        Tolva_CommandConsole::Shutdown();
        ShutdownReachability();
        // A test may end with the flags at 0, so a reachable network is put back for whatever runs
        // next.
        SC::StandIn_SetFlags(SC::kNetworkReachabilityFlagsReachable);
        Tolva_Timers::Shutdown();
        Tolva_TestTickSource::Uninstall();
        NS::FileManager::StandIn_SetUbiquityIdentityToken(nullptr);
        NS::FileManager::StandIn_SetUbiquityContainer(nullptr);
        Tolva_CloudStorage_System::ClearDeleteRequest();
    }

    // Moves time on in steps of 0.05 seconds: clock, then timers, then cloud update, so the update
    // sees the new time. Frames(0.05) is exactly one update. Longer spans add up rounded doubles
    // and may run one step extra, so tests around the two-second limit leave a margin.
    void Frames(double dSeconds)
    {
        for (double dDone = 0.0; dDone < dSeconds; dDone += 0.05)
        {
            Tolva_TestTickSource::Advance(0.05);
            Tolva_Timers::HandlePrimaryTimer();
            Tolva_CloudStorage_System::Update();
        }
    }
    // Connect and accept the use-cloud question: state 2, query made.
    void Accept()
    {
        // Clearing the defaults drops any stored answer, so Connect has to ask again even if an
        // earlier Accept was answered.
        NS::UserDefaults::StandIn_Reset();
        m_pxMirror->Connect();
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_FALSE(UI::AlertView::StandIn_Shown().empty());
        ASSERT_EQ(UI::AlertView::StandIn_Shown().back().iTag, Mirror::kiTagUseCloud);
        UI::AlertView::StandIn_TapButton(1);
        // Cleared before the update that follows, so that frame finds no upload waiting.
        Tolva_CloudStorage_System::ResetSyncRequired();
        Frames(0.05);
    }
    std::string Local(char const* szName) const { return m_xRoots.Documents() + "/" + szName; }
    std::string Cloud(char const* szName) const { return m_szCloud + "/" + szName; }
    static void Write(std::string const& szPath, std::string const& szText, double dDate)
    {
        // The temporary stream is closed at the end of this statement. The date has to be set
        // after that, since a later flush would replace it with the current time.
        std::ofstream(szPath, std::ios::binary) << szText;
        NS::FileManager::defaultManager()->setModificationDateOfItemAtPath(szPath.c_str(), dDate);
    }
    // A missing file gives a marker text instead of an empty string, so a test can tell "not
    // there" from "there but empty".
    static std::string Read(std::string const& szPath)
    {
        std::ifstream xIn(szPath, std::ios::binary);
        if (!xIn)
            return "<missing>";
        std::stringstream xText;
        xText << xIn.rdbuf();
        return xText.str();
    }

    Tolva_TestContentRoots m_xRoots;
    std::string m_szCloud;
    // Borrowed from the cloud front and not deleted by the tests. It must be fetched again after
    // each Shutdown and Initialise pair.
    Mirror* m_pxMirror = nullptr;
};

// Answers the first question with yes and with no. After yes the mirror is idle and becomes ready
// once two seconds pass; after no it stays unavailable and the first sync is not reported as done.
TEST_F(Tolva_CloudStorage_API_iCloud_Test, FirstLaunchAnswerAndIdleToReady)
{
    struct Row
    {
        int iButton;
        Mirror::STATE eAfterAnswer;
        bool bEnabled;
        Mirror::STATE eAfterIdle;
    };
    for (Row const& xRow : {Row{1, Mirror::STATE_IDLE, true, Mirror::STATE_READY},
                            Row{0, Mirror::STATE_UNAVAILABLE, false, Mirror::STATE_UNAVAILABLE}})
    {
        SCOPED_TRACE(xRow.iButton);
        // A new mirror for each row, so the second row does not inherit the state or the finished
        // first sync of the first.
        Tolva_CloudStorage_System::Shutdown();
        Tolva_CloudStorage_System::Initialise();
        m_pxMirror = static_cast<Mirror*>(Tolva_CloudStorage_System::GetAPI());
        Tolva_CloudStorage_System::ResetSyncRequired();   // nothing to upload on a first launch
        NS::UserDefaults::StandIn_Reset();
        // The stored account equals the current one, so the question comes from the missing answer
        // and not from a change of account.
        NS::UserDefaults::standardUserDefaults()->setObject("account-A", "iCloudUbiquityIdentifier");
        m_pxMirror->Connect();
        ASSERT_EQ(UI::AlertView::StandIn_Shown().back().iTag, Mirror::kiTagUseCloud);
        EXPECT_EQ(UI::AlertView::StandIn_Shown().back().szCancelButtonTitle, "No");
        // A tap on an alert of another tag is not the question's answer.
        UI::AlertView xOther = UI::AlertView::StandIn_Shown().back();
        xOther.iTag = Mirror::kiTagConnect;
        // The copied alert goes through the real delegate with a different tag, which shows that
        // the handler checks the tag before it stores an answer.
        xOther.pxDelegate->alertViewClickedButtonAtIndex(xOther, 1);
        EXPECT_FALSE(NS::UserDefaults::standardUserDefaults()->boolForKey("iCloudHasAskedUser"));

        UI::AlertView::StandIn_TapButton(xRow.iButton);
        EXPECT_EQ(m_pxMirror->GetState(), xRow.eAfterAnswer);
        EXPECT_EQ(NS::UserDefaults::standardUserDefaults()->boolForKey("iCloudUserEnabled"), xRow.bEnabled);
        EXPECT_TRUE(NS::UserDefaults::standardUserDefaults()->boolForKey("iCloudHasAskedUser"));

        // 1.9 seconds, or 1.95 with an extra rounded step, is still short of the two idle seconds.
        // The 0.2 seconds further down bring the total to at least 2.1.
        Frames(1.9);
        EXPECT_EQ(m_pxMirror->GetState(), xRow.eAfterAnswer);
        EXPECT_FALSE(m_pxMirror->HasCompletedFirstTimeSync());
        Frames(0.2);
        EXPECT_EQ(m_pxMirror->GetState(), xRow.eAfterIdle);
        EXPECT_EQ(m_pxMirror->HasCompletedFirstTimeSync(), xRow.bEnabled);
    }
}

// A mirror made again (the cloud front shut down and started) waits its own
// two idle seconds: the idle time of the one before is not carried over.
TEST_F(Tolva_CloudStorage_API_iCloud_Test, AMirrorMadeAgainWaitsItsOwnIdleTime)
{
    Accept();
    Frames(1.5);
    ASSERT_EQ(m_pxMirror->GetState(), Mirror::STATE_IDLE);
    Tolva_CloudStorage_System::Shutdown();
    Tolva_CloudStorage_System::Initialise();
    m_pxMirror = static_cast<Mirror*>(Tolva_CloudStorage_System::GetAPI());
    ASSERT_NE(m_pxMirror, nullptr);
    Accept();
    // With the step inside Accept this mirror has idled for about 1.9 seconds. Had the 1.55
    // seconds of the first mirror been carried over, it would have been ready long before this
    // point.
    Frames(1.85);
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_IDLE);
    EXPECT_FALSE(m_pxMirror->HasCompletedFirstTimeSync());
    Frames(0.2);
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_READY);
    EXPECT_TRUE(m_pxMirror->HasCompletedFirstTimeSync());
}

TEST_F(Tolva_CloudStorage_API_iCloud_Test, AccountChangeAsksAgainAndNoAccountForgetsTheAnswer)
{
    Accept();
    // The number of alerts is compared because the last alert would look the same whether or not
    // the question was asked again.
    size_t const uShown = UI::AlertView::StandIn_Shown().size();
    m_pxMirror->Connect();   // same account: the stored answer holds
    EXPECT_EQ(UI::AlertView::StandIn_Shown().size(), uShown);
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_IDLE);

    // The token no longer matches the stored account, so Connect drops the old answer and asks
    // once more. The stored flag stays false until the new alert is tapped.
    NS::FileManager::StandIn_SetUbiquityIdentityToken("account-B");
    m_pxMirror->Connect();
    ASSERT_EQ(UI::AlertView::StandIn_Shown().size(), uShown + 1);
    EXPECT_EQ(UI::AlertView::StandIn_Shown().back().iTag, Mirror::kiTagUseCloud);
    EXPECT_FALSE(NS::UserDefaults::standardUserDefaults()->boolForKey("iCloudHasAskedUser"));
    UI::AlertView::StandIn_TapButton(1);

    // A null token means no account is signed in. The answer is forgotten as well, so it cannot be
    // applied to whichever account comes next.
    NS::FileManager::StandIn_SetUbiquityIdentityToken(nullptr);
    m_pxMirror->OnAvailabilityChanged();
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_UNAVAILABLE);
    EXPECT_FALSE(m_pxMirror->IsAvailable());
    EXPECT_FALSE(NS::UserDefaults::standardUserDefaults()->boolForKey("iCloudHasAskedUser"));
    m_pxMirror->AskUser();   // no container: the please-log-in alert
    EXPECT_EQ(UI::AlertView::StandIn_Shown().back().iTag, Mirror::kiTagNotice);
    EXPECT_TRUE(UI::AlertView::StandIn_Shown().back().xOtherButtonTitles.empty());
}

TEST_F(Tolva_CloudStorage_API_iCloud_Test, UploadNewerWinsAndOnlyNamedFiles)
{
    static char const szSlot[] = "slot01.save";
    static char const szOther[] = "slot02.save";
    struct Row
    {
        char const* szCase;
        double dLocal;
        double dCloud;   // 0: no cloud copy
        char const* szCloudAfter;
    };
    // Only a strictly newer local file replaces the cloud copy. With dates 100 seconds apart the
    // later one wins, with equal dates the cloud text stays, and with no cloud copy the local file
    // is uploaded whatever its date.
    for (Row const& xRow : {Row{"newer local", kdBase + 100, kdBase, "local"},
                            Row{"older local", kdBase, kdBase + 100, "cloud"},
                            Row{"same date", kdBase, kdBase, "cloud"},
                            Row{"no cloud copy", kdBase, 0.0, "local"}})
    {
        SCOPED_TRACE(xRow.szCase);
        // Removes what the row before uploaded; otherwise the "no cloud copy" row would start with
        // one.
        NS::FileManager::defaultManager()->removeItemAtPath(Cloud(szSlot).c_str());
        Accept();
        // Waits out the idle time so that the request is made from the ready state.
        Frames(2.1);
        ASSERT_EQ(m_pxMirror->GetState(), Mirror::STATE_READY);
        // Registers slot01 alone. The other two files have the same local date, so their absence
        // from the cloud comes from their names.
        Tolva_CloudStorage_System::AddFileToSync(szSlot);
        Write(Local(szSlot), "local", xRow.dLocal);
        Write(Local(szOther), "other", xRow.dLocal);
        Write(Local(".hidden"), "hidden", xRow.dLocal);
        if (xRow.dCloud > 0.0)
            Write(Cloud(szSlot), "cloud", xRow.dCloud);

        Tolva_CloudStorage_System::RequestSync();
        // One update does the whole upload, clears the sync flag and puts the mirror back to idle.
        Frames(0.05);
        EXPECT_EQ(Read(Cloud(szSlot)), xRow.szCloudAfter);
        EXPECT_EQ(Read(Cloud(szOther)), "<missing>");
        EXPECT_EQ(Read(Cloud(".hidden")), "<missing>");
        EXPECT_FALSE(Tolva_CloudStorage_System::IsSyncRequired());
        EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_IDLE);
        std::vector<std::string> xEntries;
        NS::FileManager::defaultManager()->contentsOfDirectoryAtPath(m_szCloud.c_str(), xEntries);
        EXPECT_EQ(xEntries, std::vector<std::string>{szSlot});   // no temporary left behind
    }
}

TEST_F(Tolva_CloudStorage_API_iCloud_Test, DownloadSkipsUnchangedAndUnnamedFiles)
{
    static char const szSlot[] = "slot01.save";
    // The name has to be registered before the query reports, because cloud files that are not
    // registered are passed over, as notes.txt shows.
    Tolva_CloudStorage_System::AddFileToSync(szSlot);
    Write(Local(szSlot), "old local", kdBase);
    NS::FileManager::defaultManager()->createDirectoryAtPath(m_szCloud.c_str(), true);
    Write(Cloud(szSlot), "cloud 1", kdBase + 10);
    Write(Cloud("notes.txt"), "notes", kdBase + 10);
    Accept();
    // The download runs inside this call, through the query's callback, so the result can be read
    // without a frame in between.
    NS::MetadataQuery::StandIn_FinishGathering();
    EXPECT_EQ(Read(Local(szSlot)), "cloud 1");
    EXPECT_EQ(Read(Local("notes.txt")), "<missing>");

    // The local file changes but the cloud copy does not: it is not copied again.
    Write(Local(szSlot), "local edit", kdBase + 5);
    // The cloud date is still +10 and the local one is +5, so a plain "newer wins" rule would
    // overwrite the edit. The mirror skips the file because +10 is the date it recorded at its
    // last copy.
    NS::MetadataQuery::StandIn_PostUpdate();
    EXPECT_EQ(Read(Local(szSlot)), "local edit");

    Write(Cloud(szSlot), "cloud 2", kdBase + 20);
    NS::MetadataQuery::StandIn_PostUpdate();
    EXPECT_EQ(Read(Local(szSlot)), "cloud 2");

    // A copy shares the record of dates, so it too skips the unchanged file.
    Tolva_CloudStorage_API* const pxCopy = m_pxMirror->Duplicate();
    // The caller owns the duplicate and deletes it at the end of the test.
    ASSERT_NE(pxCopy, nullptr);
    EXPECT_EQ(static_cast<Mirror*>(pxCopy)->GetState(), m_pxMirror->GetState());
    Write(Local(szSlot), "local edit", kdBase + 5);
    NS::MetadataItem xItem;
    xItem.szPath = Cloud(szSlot);
    // +20 is the date the first mirror recorded for "cloud 2". The local file is older again, so
    // the edit survives only if the duplicate sees that record.
    xItem.dModificationDate = kdBase + 20;
    static_cast<Mirror*>(pxCopy)->OnQueryUpdated({xItem});
    EXPECT_EQ(Read(Local(szSlot)), "local edit");
    delete pxCopy;
}

TEST_F(Tolva_CloudStorage_API_iCloud_Test, StoreFullShowsAlertAndDisables)
{
    NS::FileManager::defaultManager()->createDirectoryAtPath(m_szCloud.c_str(), true);
    Write(Cloud("slot01.save"), "cloud", kdBase);
    NS::MetadataItem xStatus;
    // The error is attached to an item already in the cloud, so the mirror learns of the full
    // store from the query result and not from a copy of its own.
    xStatus.iUploadErrorCode = NS::kUbiquitousFileUploadQuotaExceeded;
    NS::MetadataQuery::StandIn_SetItemStatus(Cloud("slot01.save").c_str(), xStatus);
    Accept();
    NS::MetadataQuery::StandIn_FinishGathering();
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_OUT_OF_QUOTA);
    EXPECT_FALSE(m_pxMirror->IsAvailable());

    // The query result only sets the out-of-quota state. The next update shows the alert, makes
    // the mirror unavailable and drops its query.
    Frames(0.05);
    UI::AlertView const& xAlert = UI::AlertView::StandIn_Shown().back();
    EXPECT_EQ(xAlert.szTitle, "iCloud Storage Full");
    EXPECT_EQ(xAlert.szMessage, "iCloud sync will now be disabled.");
    EXPECT_EQ(xAlert.szCancelButtonTitle, "OK");
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_UNAVAILABLE);
    EXPECT_EQ(NS::MetadataQuery::StandIn_QueryCount(), 0u);
}

TEST_F(Tolva_CloudStorage_API_iCloud_Test, ConflictTakesAnotherDevicesNewestOrKeepsLocal)
{
    static char const szSlot[] = "slot01.save";
    struct Row
    {
        int iButton;
        char const* szLocalAfter;
        bool bSyncRequired;
    };
    for (Row const& xRow : {Row{1, "lounge", false}, Row{0, "mine", true}})
    {
        SCOPED_TRACE(xRow.iButton);
        // Removes conflict versions left over from the row before.
        NS::FileVersion::StandIn_Reset();
        NS::FileManager::defaultManager()->createDirectoryAtPath(m_szCloud.c_str(), true);
        // This device saved last; of the other devices the lounge one is newest.
        Write(Local(szSlot), "mine", kdBase + 300);
        Write(Cloud(szSlot), "mine", kdBase + 300);
        // Local is +300, so choosing the newest of all versions would give "mine". Among the other
        // devices the dates are +100, +200 and +150, and the newest is added second, so taking the
        // first or the last would also fail.
        NS::FileVersion::StandIn_AddConflictVersion(Cloud(szSlot).c_str(), "Desk tablet", kdBase + 100, "desk");
        NS::FileVersion::StandIn_AddConflictVersion(Cloud(szSlot).c_str(), "Lounge phone", kdBase + 200, "lounge");
        NS::FileVersion::StandIn_AddConflictVersion(Cloud(szSlot).c_str(), "Hall tablet", kdBase + 150, "hall");
        Accept();
        NS::MetadataQuery::StandIn_FinishGathering();
        ASSERT_EQ(m_pxMirror->GetState(), Mirror::STATE_RESOLVING);
        ASSERT_EQ(UI::AlertView::StandIn_Shown().back().iTag, Mirror::kiTagConflict);

        // Button 1 writes the other device's text to both sides and leaves nothing to upload.
        // Button 0 keeps the local text and marks a sync as required. Both clear the list of
        // conflicts.
        UI::AlertView::StandIn_TapButton(xRow.iButton);
        EXPECT_EQ(Read(Local(szSlot)), xRow.szLocalAfter);
        EXPECT_EQ(Read(Cloud(szSlot)), xRow.szLocalAfter);
        EXPECT_TRUE(NS::FileVersion::unresolvedConflictVersionsOfItemAtPath(Cloud(szSlot).c_str()).empty());
        EXPECT_EQ(Tolva_CloudStorage_System::IsSyncRequired(), xRow.bSyncRequired);
        EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_IDLE);
    }
}

// CopyFile is static, so no connection is needed. Its last argument allows overwriting.
TEST_F(Tolva_CloudStorage_API_iCloud_Test, CopyKeepsTheDestinationWhenTheCopyFails)
{
    // A folder cannot be read as a file: the copy fails after the date check.
    std::string const szSource = m_xRoots.Root() + "/folder";
    NS::FileManager::defaultManager()->createDirectoryAtPath(szSource.c_str(), true);
    // The folder is dated 100 seconds later than the destination, so the date check lets it
    // through and the failure comes from the read.
    NS::FileManager::defaultManager()->setModificationDateOfItemAtPath(szSource.c_str(), kdBase + 100);
    Write(Local("slot01.save"), "keep me", kdBase);
    EXPECT_FALSE(Mirror::CopyFile(szSource.c_str(), Local("slot01.save").c_str(), nullptr, true));
    EXPECT_EQ(Read(Local("slot01.save")), "keep me");
    std::vector<std::string> xEntries;
    NS::FileManager::defaultManager()->contentsOfDirectoryAtPath(m_xRoots.Documents().c_str(), xEntries);
    // An exact listing, so a leftover temporary file would show up here.
    EXPECT_EQ(xEntries, std::vector<std::string>{"slot01.save"});

    // Overwrite off: an existing destination stays even when older.
    Write(m_xRoots.Root() + "/newer", "newer", kdBase + 100);
    EXPECT_FALSE(Mirror::CopyFile((m_xRoots.Root() + "/newer").c_str(), Local("slot01.save").c_str(), nullptr, false));
    EXPECT_TRUE(Mirror::CopyFile((m_xRoots.Root() + "/newer").c_str(), Local("slot01.save").c_str(), nullptr, true));
    EXPECT_EQ(Read(Local("slot01.save")), "newer");
}

TEST_F(Tolva_CloudStorage_API_iCloud_Test, DeletionsStayInsideTheContainer)
{
    Accept();
    Write(Local("slot01.save"), "local", kdBase);
    Write(Cloud("slot01.save"), "cloud", kdBase);
    // A path that climbs out of the container, an absolute path, a dotted form of a valid name,
    // and an empty name. The third points at a file that exists in the container and is still
    // refused, so a request has to be a plain file name.
    for (char const* szName : {"../home/Documents/slot01.save", "/etc/passwd", "./slot01.save", ""})
    {
        SCOPED_TRACE(szName);
        Tolva_CloudStorage_System::RequestDelete(szName);
        Frames(0.05);
        // A refused request is also cleared, so it does not come back on the next update.
        EXPECT_EQ(Tolva_CloudStorage_System::GetDeleteRequest(), nullptr);
        EXPECT_EQ(Read(Cloud("slot01.save")), "cloud");
    }
    EXPECT_EQ(Read(Local("slot01.save")), "local");
    Tolva_CloudStorage_System::RequestDelete("slot01.save");
    Frames(0.05);
    EXPECT_EQ(Read(Cloud("slot01.save")), "<missing>");
}

TEST_F(Tolva_CloudStorage_API_iCloud_Test, NoConnectionAsksAndRetryOrWait)
{
    NS::FileManager::defaultManager()->createDirectoryAtPath(m_szCloud.c_str(), true);
    Write(Cloud("slot01.save"), "cloud", kdBase);
    NS::MetadataItem xStatus;
    xStatus.bIsDownloaded = false;
    xStatus.dPercentDownloaded = 0.0;
    // The item is known to the cloud but not yet on the device. Together with network flags of 0,
    // this is what makes the finished query end in the disconnected state.
    NS::MetadataQuery::StandIn_SetItemStatus(Cloud("slot01.save").c_str(), xStatus);
    SC::StandIn_SetFlags(0);
    Accept();
    NS::MetadataQuery::StandIn_FinishGathering();
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_DISCONNECTED);
    // The state goes from disconnected to prompt on the next update, and the alert appears with
    // that step.
    Frames(0.05);
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_DISCONNECTED_PROMPT);
    UI::AlertView const xAlert = UI::AlertView::StandIn_Shown().back();
    EXPECT_EQ(xAlert.szTitle, "New cloud data detected");
    EXPECT_EQ(xAlert.szCancelButtonTitle, "Retry");
    ASSERT_EQ(xAlert.xOtherButtonTitles.size(), 1u);
    // The titles run against the button roles: "Retry" is the alert's cancel button with index 0,
    // and "Cancel" is the other button with index 1.
    EXPECT_EQ(xAlert.xOtherButtonTitles[0], "Cancel");

    UI::AlertView::StandIn_TapButton(1);   // go on without the cloud until a connection returns
    Frames(0.05);
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_DISCONNECTED_IGNORED);
    EXPECT_FALSE(m_pxMirror->IsSyncing());
    // While the prompt is ignored, each update looks at the connection, so restoring the flags is
    // enough to return to idle.
    SC::StandIn_SetFlags(SC::kNetworkReachabilityFlagsReachable);
    Frames(0.05);
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_IDLE);

    // "Retry" goes back to idle at once, connection or not.
    SC::StandIn_SetFlags(0);
    // The item is still not downloaded, so finishing the query again without a network leads back
    // to the same prompt.
    NS::MetadataQuery::StandIn_FinishGathering();
    Frames(0.05);
    ASSERT_EQ(m_pxMirror->GetState(), Mirror::STATE_DISCONNECTED_PROMPT);
    UI::AlertView::StandIn_TapButton(0);
    // The tap only records the retry; the update after it moves the mirror to idle.
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_DISCONNECTED_RETRY);
    Frames(0.05);
    EXPECT_EQ(m_pxMirror->GetState(), Mirror::STATE_IDLE);

    Mirror::NotifyRestart_ObjC();
    EXPECT_EQ(UI::AlertView::StandIn_Shown().back().szMessage, "The game will now restart.");
}
}  // namespace tolva_cloudstorage_icloud_test
