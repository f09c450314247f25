/*
 * Checks three kinds of level entity that start media: sound controllers, music triggers and movie
 * triggers. Messages are delivered straight to an entity, and the result is read from the phonon,
 * from the messages that reached the client (g_xClientHandled) or from the event log (g_xLog).
 * Saved records are either written by one entity and read by another or assembled by hand for
 * older versions, and the end position of each read shows whether it consumed the right bytes.
 * Both message lists are shared by all tests, so loops clear them before each case.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_DynamicMusicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FMVTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_mediatriggers_test
{
using Tolva_LevelLogicTestSupport::Bytes;
using Tolva_LevelLogicTestSupport::Deliver;
using Tolva_LevelLogicTestSupport::g_xClientHandled;
using Tolva_LevelLogicTestSupport::MakeWithPayload;
using Tolva_TriggerTestSupport::g_xLog;

// Guid of the one phonon SetUp allocates; the tests add a small number to it to name one that has
// no controller or does not exist.
constexpr unsigned int kuPhonon = 200004u;
constexpr unsigned int kuMusicHash = Tolva_GetHashID("Combat_Start");


// The server record as the server half writes it, with no events and the given status.
void ServerRecord(Tolva_Chunk_Stream& rxOut, Tolva_Entity::Status ucStatus)
{
    // The stream picks the width from the argument type, so the casts matter: a plain 1 would be
    // written as an int. Callers write the leading 4 before this and their own class's part after
    // it.
    rxOut << 6u << 0u << 0u << ucStatus << static_cast<Tolva_Entity::Status>(1) << true << 0;
}

// Gives each test one phonon with no trigger pending.
class Fixture : public Tolva_LevelLogicTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_LevelLogicTestSupport::Fixture::SetUp();
        m_pxPhonon = Tolva_Phonon_System::s_xHandler.AllocatePhonon(kuPhonon);
        // Cleared so that a pending trigger seen later was caused by the test.
        m_pxPhonon->m_bTriggerPending = false;
    }
    void TearDown() override
    {
        // The phonon belongs to the handler, which is emptied before the base fixture goes down.
        Tolva_Phonon_System::s_xHandler.Reset();
        Tolva_LevelLogicTestSupport::Fixture::TearDown();
    }
    // Not owned, and not to be used after the handler's Reset.
    Tolva_Phonon* m_pxPhonon = nullptr;
};

using Tolva_MediaTriggersTest = Fixture;

TEST_F(Tolva_MediaTriggersTest, SoundControllerMirrorsItsStateIntoThePhonon)
{
    // Both halves carry guid 5300 and the same phonon. Messages go to the server half, and the
    // effect is read from the phonon.
    Tolva_ServerEntity_SoundController xServer(Tolva_ServerEntity_SoundController::kusClassID, 5300, kuPhonon, false);
    Tolva_ClientEntity_SoundController xClient(5300, kuPhonon, false);
    xServer.SetEntityActive(false);
    // The lookup goes from phonon to controller and gives null when no controller uses that
    // phonon.
    EXPECT_EQ(&xServer, Tolva_ServerEntity_SoundController::GetControllerFromPhonon(kuPhonon));
    EXPECT_EQ(nullptr, Tolva_ServerEntity_SoundController::GetControllerFromPhonon(kuPhonon + 1));
    // The controller acts on messages alone and takes no part in the regular updates.
    EXPECT_FALSE(xServer.IsOnUpdateableList());

    // Trigger to an inactive controller activates it and fires the phonon.
    EXPECT_TRUE(Deliver(xServer, 5));
    // Message 5 is the trigger. On an inactive controller it does the work of an activation as
    // well, so both flags on the phonon are set.
    EXPECT_TRUE(xServer.IsEntityActive());
    EXPECT_TRUE(m_pxPhonon->m_bActive);
    EXPECT_TRUE(m_pxPhonon->m_bTriggerPending);
    // Untrigger does nothing.
    m_pxPhonon->m_bTriggerPending = false;
    // Message 10 is the untrigger. It counts as handled, yet neither stops the phonon nor fires it
    // again.
    EXPECT_TRUE(Deliver(xServer, 10));
    EXPECT_TRUE(m_pxPhonon->m_bActive);
    EXPECT_FALSE(m_pxPhonon->m_bTriggerPending);
    // Message 4 deactivates and message 3 activates; the phonon follows the controller both times.
    EXPECT_TRUE(Deliver(xServer, 4));
    EXPECT_FALSE(xServer.IsEntityActive());
    EXPECT_FALSE(m_pxPhonon->m_bActive);
    EXPECT_TRUE(Deliver(xServer, 3));
    EXPECT_TRUE(m_pxPhonon->m_bActive);
    // Destruction of the client half switches the phonon off first.
    EXPECT_TRUE(Deliver(xClient, 2));
    // The phonon was switched on by message 3 just before, so this change comes from the
    // destruction message 2.
    EXPECT_FALSE(m_pxPhonon->m_bActive);

    // A client half whose phonon is not on this machine ignores everything.
    Tolva_ClientEntity_SoundController xStray(5301, kuPhonon + 7, true);
    // No phonon with this guid was allocated. The messages are still reported as handled, and the
    // fixture's phonon stays off.
    for (unsigned short usMsg : {3, 4, 5})
        EXPECT_TRUE(Deliver(xStray, usMsg));
    EXPECT_FALSE(m_pxPhonon->m_bActive);
}

TEST_F(Tolva_MediaTriggersTest, SoundControllerRecordsAndCreateDataCarryStatusAndPosition)
{
    // The controller is given no position of its own; the record takes it from the phonon, so this
    // has to be set before writing.
    m_pxPhonon->SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Tolva_ServerEntity_SoundController xServer(Tolva_ServerEntity_SoundController::kusClassID, 5310, kuPhonon, true);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xServer.WriteToChunkStream(xOut);

    // The client half built from level data moves and switches the phonon.
    m_pxPhonon->SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    // The caller owns the returned entity and deletes it below.
    Tolva_Entity_Client* const pxClient = Tolva_ClientEntity_SoundController::CreateFromChunkStream(5310, xIn);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    // The phonon was moved to the origin after writing, so the 3 can only come from the record.
    EXPECT_EQ(3.0f, m_pxPhonon->m_xPosition.z);
    EXPECT_TRUE(m_pxPhonon->m_bActive);
    delete pxClient;

    // The server half reads its own record back (the position skipped).
    Tolva_ServerEntity_SoundController xCopy(Tolva_ServerEntity_SoundController::kusClassID, 5311);
    // A second stream over the same bytes, since the first one has been read to its end.
    Tolva_Chunk_Memory_Stream xIn2(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn2));
    EXPECT_EQ(kuPhonon, xCopy.GetPhonon());
    EXPECT_EQ(xOut.GetPosition(), xIn2.GetPosition());

    // Version 0 has no position: the phonon stays where it is.
    Tolva_Chunk_Memory_Stream xOld(64u);
    xOld << 4;
    ServerRecord(xOld, 0);
    // The 0 is the version; only the phonon guid follows it.
    xOld << 0 << kuPhonon;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    Tolva_Entity_Client* const pxOld = Tolva_ClientEntity_SoundController::CreateFromChunkStream(5312, xOldIn);
    ASSERT_NE(nullptr, pxOld);
    // Still the 3 that the previous client half put there.
    EXPECT_EQ(3.0f, m_pxPhonon->m_xPosition.z);
    delete pxOld;

    // Create data: the template's frozen bit and active bit decide.
    struct Case
    {
        // Status of the entity itself; bit 0 means active.
        unsigned char ucOwn;
        // Status of the template: bit 0 is active and bit 1 is frozen. The phonon plays only if
        // both active bits are set and the template is not frozen, so 1/1 plays, while 1/3 is
        // active but frozen and stays silent.
        unsigned char ucTemplate;
        bool bPhononActive;
    };
    Case const axCases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {1, 3, false}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(std::to_string(c.ucOwn) + "/" + std::to_string(c.ucTemplate));
        Tolva_Chunk_Memory_Stream xData(32u);
        xData << c.ucOwn << c.ucTemplate << kuPhonon << Tolva_Vector_3(4.0f, 5.0f, 6.0f);
        Tolva_ClientEntity_SoundController xHalf(Tolva_ClientEntity_SoundController::kusClassID, 5320);
        // Starts from the opposite state, so a read that leaves the phonon alone fails the check.
        m_pxPhonon->m_bActive = !c.bPhononActive;
        Tolva_Chunk_Memory_Stream xDataIn(xData.GetBuffer(), xData.GetPosition());
        ASSERT_TRUE(xHalf.ReadFromClientCreateStream(xDataIn));
        EXPECT_EQ(c.bPhononActive, m_pxPhonon->m_bActive);
        // The position is applied whether or not the phonon ends up active.
        EXPECT_EQ(6.0f, m_pxPhonon->m_xPosition.z);
    }
    // Cut short: refused, nothing moved.
    Tolva_Chunk_Memory_Stream xShort(8u);
    // Six bytes: both status bytes and the phonon guid, with the position missing.
    xShort << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << kuPhonon;
    Tolva_ClientEntity_SoundController xHalf(Tolva_ClientEntity_SoundController::kusClassID, 5321);
    Tolva_Chunk_Memory_Stream xShortIn(xShort.GetBuffer(), xShort.GetPosition());
    EXPECT_FALSE(xHalf.ReadFromClientCreateStream(xShortIn));
}

TEST_F(Tolva_MediaTriggersTest, MusicTriggerSendsOnlyForAHashAndAKnownKind)
{
    struct Case
    {
        char const* szName;
        unsigned int uHash;
        // 0 is a music trigger and 1 a preset; 2 is neither. A preset must also exist to be sent,
        // and this test creates none.
        int iKind;
        bool bSends;
    };
    Case const axCases[] = {
        {"music trigger", kuMusicHash, 0, true},
        {"no hash", 0, 0, false},
        {"unknown kind", kuMusicHash, 2, false},
        {"preset that does not exist", kuMusicHash, 1, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        g_xClientHandled.clear();
        // Built anew for each case and destroyed at the end of the pass, which lets every case use
        // the same guid.
        Tolva_ServerEntity_DynamicMusicTrigger xTrigger(Tolva_ServerEntity_DynamicMusicTrigger::kusClassID, 5330u);
        xTrigger.SetMusic(c.uHash, c.iKind);
        xTrigger.SetEntityActive(true);
        EXPECT_TRUE(Deliver(xTrigger, 5));
        // A trigger message is accepted in every case; only the number of client messages tells
        // whether music was asked for.
        ASSERT_EQ(c.bSends ? 1u : 0u, g_xClientHandled.size());
        if (!c.bSends)
            continue;
        // Eight bytes: the hash in the first four, then a 1 and three zeros. The music system test
        // below builds the same layout by hand.
        Bytes xExpected;
        Tolva_LevelLogicTestSupport::Append(xExpected, kuMusicHash);
        xExpected.insert(xExpected.end(), {1, 0, 0, 0});
        EXPECT_EQ(107, g_xClientHandled[0].usMsgID);
        EXPECT_EQ(5330u, g_xClientHandled[0].uEntity);
        EXPECT_EQ(xExpected, g_xClientHandled[0].xPayload);
    }
    Tolva_ServerEntity_DynamicMusicTrigger xListed(Tolva_ServerEntity_DynamicMusicTrigger::kusClassID, 5331u);
    xListed.SetMusic(kuMusicHash, 0);
    // The triggers from the loop are gone by now, so this is the only one with the hash. It is
    // found although it was not activated.
    EXPECT_EQ(&xListed, Tolva_ServerEntity_DynamicMusicTrigger::FindEntityByHash(kuMusicHash));
    EXPECT_TRUE(xListed.IsBaseOrDerivativeOf(84));
}

TEST_F(Tolva_MediaTriggersTest, MusicSystemActivatesTheTriggerOfMessage107)
{
    Tolva_Dynamic_Music_System::Initialise();
    // Registers the name first; the message carries only a hash, and the system needs an entry to
    // match it with.
    Tolva_Dynamic_Music_System::CreateNewTriggerData()->m_uNameHash = kuMusicHash;
    Bytes xPayload;
    Tolva_LevelLogicTestSupport::Append(xPayload, kuMusicHash);
    // Too short for the stop byte: nothing.
    Tolva_Message* pxMessage = MakeWithPayload(107, 8, xPayload);
    Tolva_Dynamic_Music_System::HandleMessage(pxMessage);
    // Handling a message does not release it, so the test destroys each one it makes.
    Tolva_Network::DestroyMessage(pxMessage);
    EXPECT_FALSE(Tolva_Dynamic_Music_System::IsTriggerActive(kuMusicHash));
    // Completes the same payload with the stop byte and three zeros, and now the trigger starts.
    xPayload.insert(xPayload.end(), {1, 0, 0, 0});
    pxMessage = MakeWithPayload(107, 8, xPayload);
    Tolva_Dynamic_Music_System::HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
    EXPECT_TRUE(Tolva_Dynamic_Music_System::IsTriggerActive(kuMusicHash));
    Tolva_Dynamic_Music_System::Shutdown();
}

TEST_F(Tolva_MediaTriggersTest, MusicTriggerRecordReadsEveryVersion)
{
    Tolva_ServerEntity_DynamicMusicTrigger xSource(Tolva_ServerEntity_DynamicMusicTrigger::kusClassID, 5340u);
    // Kind 1 is not what a record without a kind gives, so the copy shows that the kind was saved.
    xSource.SetMusic(kuMusicHash, 1);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xSource.WriteToChunkStream(xOut);
    Tolva_ServerEntity_DynamicMusicTrigger xCopy(Tolva_ServerEntity_DynamicMusicTrigger::kusClassID, 5341u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(kuMusicHash, xCopy.GetMusicHash());
    EXPECT_EQ(1, xCopy.GetKind());
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());

    // Version 2: no kind (a music trigger).
    Tolva_Chunk_Memory_Stream xOld(64u);
    xOld << 4;
    ServerRecord(xOld, 1);
    // After the 7 comes version 2, then the hash as the last field.
    xOld << 7 << 2 << kuMusicHash;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xOldIn));
    // xCopy held kind 1 from the read before, so the 0 shows that an old record resets the kind
    // and does not leave the previous one.
    EXPECT_EQ(0, xCopy.GetKind());
    // Cut short before the hash.
    Tolva_Chunk_Memory_Stream xShort(64u);
    xShort << 4;
    ServerRecord(xShort, 1);
    // Version 3 is announced and then the data ends.
    xShort << 7 << 3;
    Tolva_Chunk_Memory_Stream xShortIn(xShort.GetBuffer(), xShort.GetPosition());
    EXPECT_FALSE(xCopy.ReadFromChunkStream(xShortIn));
}

TEST_F(Tolva_MediaTriggersTest, MovieTriggerSendsTheFileCutTo63CharactersAndStillSendsItsBlocks)
{
    Tolva_TriggerTestSupport::EventBlocks({2});
    struct Case
    {
        char const* szName;
        std::string xFile;
        // Name expected in the client message; empty means that no message is sent.
        std::string xSent;
    };
    // 70 characters are cut to 63, which together with the closing zero fill the 64 bytes the
    // message has for a name.
    std::string const xLong(70, 'm');
    Case const axCases[] = {
        {"empty name: no movie", "", ""},
        {"short name", "Intro.mov", "Intro.mov"},
        {"64 characters or more are cut to 63", xLong, xLong.substr(0, 63)},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        g_xClientHandled.clear();
        g_xLog.clear();
        Tolva_ServerEntity_FMVTrigger xTrigger(Tolva_ServerEntity_FMVTrigger::kusClassID, 5350u);
        Tolva_TriggerTestSupport::SetEventTable(xTrigger, {2});
        Tolva_ServerEntity_FMVTrigger::Settings xSettings;
        xSettings.xFileName = Tolva_String(c.xFile.c_str());
        xSettings.iRenderOption = 3;
        xSettings.bLoop = true;
        // Four different bytes in each number make the byte order visible in the payload:
        // 0x11223344 arrives as 44 33 22 11.
        xSettings.uSoundChannel = 0x11223344u;
        xSettings.uMixerPreset = 0xAABBCCDDu;
        xTrigger.SetSettings(xSettings);
        xTrigger.SetEntityActive(true);
        // Cleared again after the activation, so that only what the trigger message causes is
        // compared.
        g_xLog.clear();
        EXPECT_TRUE(Deliver(xTrigger, 5));
        // The event block is sent in every case, even when there is no movie to play.
        EXPECT_EQ((std::vector<std::string>{"7000 got 102 from 5350"}), g_xLog);
        if (c.xSent.empty())
        {
            EXPECT_TRUE(g_xClientHandled.empty());
            continue;
        }
        ASSERT_EQ(1u, g_xClientHandled.size());
        Bytes const& xPayload = g_xClientHandled[0].xPayload;
        // 64 bytes of name, four single bytes and two four-byte numbers: 64 + 4 + 8 = 76.
        ASSERT_EQ(76u, xPayload.size());
        EXPECT_EQ(227, g_xClientHandled[0].usMsgID);
        // Reads up to the first zero, so it also relies on the cut name being terminated inside
        // its 64 bytes.
        EXPECT_EQ(c.xSent, std::string(reinterpret_cast<char const*>(xPayload.data())));
        // In the first four bytes 3 is the render option and the 1 is the loop flag; the sound
        // channel and the mixer preset follow, lowest byte first.
        EXPECT_EQ((Bytes{3, 2, 1, 0, 0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA}), Bytes(xPayload.begin() + 64, xPayload.end()));
    }
}

TEST_F(Tolva_MediaTriggersTest, MovieOnActivationPlaysOnceAndNotAfterARestore)
{
    Tolva_ServerEntity_FMVTrigger xTrigger(Tolva_ServerEntity_FMVTrigger::kusClassID, 5360u);
    // Without bPlayOnActivation there is nothing to wait for, so the trigger stays off the update
    // list.
    EXPECT_FALSE(xTrigger.IsOnUpdateableList());
    Tolva_ServerEntity_FMVTrigger::Settings xSettings;
    xSettings.xFileName = Tolva_String("Outro.mov");
    xSettings.bPlayOnActivation = true;
    xTrigger.SetSettings(xSettings);
    xTrigger.SetEntityActive(true);
    // The first Update sends the movie and marks the trigger as triggered; the second finds
    // nothing left to do, which gives one message in total.
    xTrigger.Update();
    xTrigger.Update();
    EXPECT_EQ(1u, g_xClientHandled.size());
    EXPECT_TRUE(xTrigger.IsTriggered());
    // Having played, it takes itself off the list again.
    EXPECT_FALSE(xTrigger.IsOnUpdateableList());
    // A trigger message plays it again.
    Deliver(xTrigger, 5);
    // The triggered mark only holds back the automatic start, not an explicit trigger message.
    EXPECT_EQ(2u, g_xClientHandled.size());

    // The saved flag keeps the restored trigger from starting it again.
    Tolva_Chunk_Memory_Stream xOut(256u);
    xTrigger.WriteToChunkStream(xOut);
    Tolva_ServerEntity_FMVTrigger xRestored(Tolva_ServerEntity_FMVTrigger::kusClassID, 5361u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRestored.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_TRUE(xRestored.IsTriggered());
    // The restored trigger is listed because its play-on-activation setting was saved. Its Update
    // then sees the saved triggered mark and sends nothing, so the count stays at 2.
    EXPECT_TRUE(xRestored.IsOnUpdateableList());
    xRestored.SetEntityActive(true);
    xRestored.Update();
    EXPECT_EQ(2u, g_xClientHandled.size());
}

TEST_F(Tolva_MediaTriggersTest, MovieTriggerRecordReadsEveryVersion)
{
    struct Case
    {
        char const* szName;
        // Decides which fields the loop writes; the other members are the values expected after
        // reading.
        int iVersion;
        bool bPlayOnActivation;
        bool bTriggered;
        bool bLoop;
        unsigned int uChannel;
    };
    Case const axCases[] = {
        {"version 0: flags word", 0, true, false, false, 0},
        {"version 1: no triggered byte", 1, true, false, true, 0},
        {"version 2: triggered byte", 2, false, true, true, 0},
        {"version 3: channel and preset", 3, true, true, false, 9},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(128u);
        xOut << 4;
        ServerRecord(xOut, 1);
        xOut << 7 << c.iVersion;
        // Version 0 puts a flags word before the name, with 0x100 for play on activation. It
        // stores no loop, triggered or skip delay value.
        if (c.iVersion == 0)
            xOut << (c.bPlayOnActivation ? 0x100u : 0u) << "Credits.mov";
        else
        {
            // From version 1 on the name comes first. The 5 is the skip delay and is cast because
            // it takes one byte.
            xOut << "Credits.mov" << 0 << static_cast<unsigned char>(5) << c.bPlayOnActivation;
            // The triggered byte sits between the activation and loop flags, not at the end, so a
            // reader has to decide on the version at this very point.
            if (c.iVersion >= 2)
                xOut << c.bTriggered;
            xOut << c.bLoop;
            if (c.iVersion >= 3)
                xOut << c.uChannel << 0u;
        }
        Tolva_ServerEntity_FMVTrigger xTrigger(Tolva_ServerEntity_FMVTrigger::kusClassID, 5370u);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xTrigger.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        Tolva_ServerEntity_FMVTrigger::Settings const& s = xTrigger.GetSettings();
        EXPECT_STREQ("Credits.mov", s.xFileName.c_str());
        EXPECT_EQ(c.bPlayOnActivation, s.bPlayOnActivation);
        EXPECT_EQ(c.bTriggered, s.bTriggered);
        EXPECT_EQ(c.bLoop, s.bLoop);
        EXPECT_EQ(c.uChannel, s.uSoundChannel);
        // Version 0 has no skip delay, so the value is 2; the later versions give the 5 written
        // above.
        EXPECT_EQ(c.iVersion == 0 ? 2 : 5, s.ucSkipDelay);
        // Reading the record puts the trigger on the list by this flag alone, even in the version
        // 3 case that is already triggered.
        EXPECT_EQ(c.bPlayOnActivation, xTrigger.IsOnUpdateableList());
        // Cut one byte short: refused, the settings unchanged.
        Tolva_ServerEntity_FMVTrigger xShort(Tolva_ServerEntity_FMVTrigger::kusClassID, 5371u);
        // The missing byte belongs to the last field, so the name can still be read in the
        // versions that store more after it. The empty name below shows that settings are taken
        // over only once the whole record has been read.
        Tolva_Chunk_Memory_Stream xShortIn(xOut.GetBuffer(), xOut.GetPosition() - 1);
        EXPECT_FALSE(xShort.ReadFromChunkStream(xShortIn));
        EXPECT_EQ(0u, xShort.GetSettings().xFileName.GetLength());
    }
    // A negative version reads nothing more.
    Tolva_Chunk_Memory_Stream xNegative(64u);
    xNegative << 4;
    ServerRecord(xNegative, 1);
    // The four bytes after the version must stay unread.
    xNegative << 7 << -1 << 0xDEADBEEFu;
    Tolva_ServerEntity_FMVTrigger xTrigger(Tolva_ServerEntity_FMVTrigger::kusClassID, 5372u);
    Tolva_Chunk_Memory_Stream xIn(xNegative.GetBuffer(), xNegative.GetPosition());
    EXPECT_TRUE(xTrigger.ReadFromChunkStream(xIn));
    // Reading succeeds and stops right after the version, four bytes before the end.
    EXPECT_EQ(xNegative.GetPosition() - 4, xIn.GetPosition());
}
} // namespace tolva_mediatriggers_test
