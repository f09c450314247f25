// The teleport system's fade and moves, the teleporter's messages and the
// records of teleporters and destinations.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_TestPhysicalObjects.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Teleport/Tolva_ServerEntity_Teleporter.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Tolva_Teleport_System_Test
{
using System = Tolva_Teleport_System;
using Teleporter = Tolva_ServerEntity_Teleporter;
using Destination = Tolva_ServerEntity_TeleportDestination;

constexpr unsigned int kuPlayer0 = 1000;
constexpr unsigned int kuPlayer1 = 1001;

// A local server whose client takes 198 into the teleport system, players
// 1000 and 1001 registered and present as physical objects, destinations
// 500 and 501.
class TeleportSystemTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // The base fixture comes up first, then the system is reset before Initialise, so that no
    // state from an earlier test reaches this one. The two guids registered here are also added as
    // objects, because a move needs both: the player slot to take a destination and the object to
    // be teleported.
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        System::Test_Reset();
        System::Initialise();
        System::RegisterPlayerGuid(0, kuPlayer0);
        System::RegisterPlayerGuid(1, kuPlayer1);
        m_xObjects.AddObject(kuPlayer0);
        m_xObjects.AddObject(kuPlayer1);
        // 77 is an object that is not a registered player, for the messages and calls that move
        // one entity at once.
        m_xObjects.AddObject(77);
        (new Destination(500))->TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Quat());
        (new Destination(501))->TeleportTo(Tolva_Vector_3(4.0f, 5.0f, 6.0f), Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));
        Tolva_Viewport::Test_SetSize(640, 480);
        // A frame of 1/16 s is exact in binary, so four frames add up to exactly 0.25 s. The tests
        // below count updates and compare floats for equality, which a step such as 0.1 would not
        // allow.
        Tolva_TimersTestAccess::SetGameTime(0.0625f);
    }
    void TearDown() override
    {
        Tolva_Entity_System::ResetBeforeLoad();
        System::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_Timers::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }

    // A teleporter of guid 600 to destinations 500 and 501.
    static Teleporter& MakeTeleporter(unsigned int uFlags, float fFirst = 0.25f, float fSecond = 0.25f,
                                      unsigned int uColour = 0xFF000000u, std::vector<unsigned int> xDestinations = {500, 501})
    {
        // The record is version, flags, second duration, first duration, colour, number of
        // destinations, then the guids. The second duration is stored ahead of the first, the
        // reverse of the parameter order.
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 0u << uFlags << fSecond << fFirst << uColour << static_cast<unsigned int>(xDestinations.size());
        for (unsigned int uGuid : xDestinations)
            xOut << uGuid;
        Teleporter* const pxTeleporter = new Teleporter(600);
        // The input ends at the last word written and not at the end of the 64-byte buffer, so a
        // read past the record cannot pick up unused bytes.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(pxTeleporter->ReadFromChunkStream(xIn));
        return *pxTeleporter;
    }
    // Sends a message whose payload is made of 32-bit words; without words the data pointer is
    // null and the size 0. The payload lives only until this function returns. The teleporter is
    // expected to report the message as handled even when it does nothing with it, as when it is
    // inactive or the payload is absent.
    static void Message(Teleporter& rxTeleporter, unsigned short usMsgID, std::vector<unsigned int> xPayload = {})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(4 * xPayload.size());
        EXPECT_TRUE(rxTeleporter.HandleMessage(&xMessage));
    }
    // A 198 of the given bytes straight to the system.
    static void Begin(std::vector<unsigned char> xPayload)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = System::kusMsgPlayerTeleport;
        xMessage.pData = xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        // True means only that the message id was recognised: a payload that is too short and one
        // that arrives during a running teleport get the same answer, so tests must look at the
        // state to see whether it was accepted.
        EXPECT_TRUE(System::HandleClientMessages(&xMessage));
    }
    // Builds the 198 payload by hand: player mask at byte 0, fade-in at 60, fade-out at 64, colour
    // at 68, ending at byte 72. Bytes 4 to 59 stay zero, so tests using it with a mask should
    // check how many moves there are and not where they lead.
    static std::vector<unsigned char> Payload(unsigned int uMask, float fFadeIn, float fFadeOut, unsigned int uColour)
    {
        std::vector<unsigned char> xBytes(System::kuPlayerTeleportPayloadSize, 0);
        std::memcpy(&xBytes[0], &uMask, 4);
        std::memcpy(&xBytes[60], &fFadeIn, 4);
        std::memcpy(&xBytes[64], &fFadeOut, 4);
        std::memcpy(&xBytes[68], &uColour, 4);
        return xBytes;
    }
    // The top byte of the colour is its alpha, 0 for clear and 255 for fully covered.
    static unsigned int Alpha() { return System::GetCurrentFadeColour() >> 24; }

    // Records each engine teleport in call order, so tests can check who was moved, where to and
    // how often.
    Tolva_TestPhysicalObjects::Fake m_xObjects;
};

TEST_F(TeleportSystemTest, QuarterSecondFadesCoverTheScreenThenMoveThePlayersInTheNextFrameAndClearAQuarterSecondLater)
{
    Teleporter& rxTeleporter = MakeTeleporter(Teleporter::kuFlagActive | Teleporter::kuFlagFade);
    Message(rxTeleporter, Teleporter::kusMsgTrigger);
    // The trigger only requests the state; it becomes the current one in the next Update.
    ASSERT_EQ(System::GetNewState(), System::STATE_FADING_IN);

    System::Update();   // fade starts at time 0
    EXPECT_EQ(Alpha(), 0u);
    for (int i = 0; i < 3; ++i)
        System::Update();
    // Three frames after the start are 0.1875 s, and 0.75 * 255 = 191.25 is cut down to 191.
    EXPECT_EQ(Alpha(), unsigned(0.1875f / 0.25f * 255.0f));
    System::Update();   // 0.25 s
    EXPECT_EQ(Alpha(), 255u);
    // Reaching full alpha does not move anyone yet: the players keep their places for the first
    // fully covered frame.
    EXPECT_TRUE(m_xObjects.m_xTeleports.empty());

    System::Update();   // the covered frame moves both players
    EXPECT_EQ(System::GetCurrentState(), System::STATE_TELEPORTING);
    ASSERT_EQ(m_xObjects.m_xTeleports.size(), 2u);
    EXPECT_EQ(m_xObjects.m_xTeleports[0].uGuid, kuPlayer0);
    EXPECT_TRUE(m_xObjects.m_xTeleports[0].bServer);
    EXPECT_EQ(m_xObjects.m_xTeleports[0].xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_xObjects.m_xTeleports[1].uGuid, kuPlayer1);
    EXPECT_EQ(m_xObjects.m_xTeleports[1].xPosition, Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    // A half turn about x would leave this element at 1, so the sign also shows that the second
    // quaternion component is y.
    EXPECT_EQ(m_xObjects.m_xTeleports[1].xOrientation.m[0], -1.0f);   // half turn about y
    EXPECT_EQ(Alpha(), 255u);

    // The first of these four updates starts the fade-out at time 0, so the last one stands at
    // 0.1875 s with about a quarter of the alpha left.
    for (int i = 0; i < 4; ++i)
        System::Update();
    EXPECT_EQ(System::GetCurrentState(), System::STATE_FADING_OUT);
    EXPECT_GT(Alpha(), 0u);
    System::Update();   // 0.25 s into the fade-out
    EXPECT_EQ(Alpha(), 0u);
    System::Update();
    EXPECT_EQ(System::GetCurrentState(), System::STATE_IDLE);
    // The count is still two: the move happens once and is not repeated while the screen clears.
    EXPECT_EQ(m_xObjects.m_xTeleports.size(), 2u);
}

TEST_F(TeleportSystemTest, BothFadesAreTimedByTheFirstDuration)
{
    Teleporter& rxTeleporter = MakeTeleporter(3, 0.5f, 2.0f);
    Message(rxTeleporter, Teleporter::kusMsgTrigger);
    EXPECT_EQ(System::GetFadeInDuration(), 0.5f);
    EXPECT_EQ(System::GetFadeOutDuration(), 2.0f);
    int iFrames = 0;
    // Ends once the fade-out has run its time and asked for the next state, which is still pending
    // at that point.
    while (System::GetCurrentState() != System::STATE_FADING_OUT || System::GetNewState() == System::STATE_NONE)
    {
        System::Update();
        // Stops the loop if the state machine never gets there.
        ASSERT_LT(++iFrames, 100);
    }
    // 1 + 8 frames fading in, the teleport frame, 1 + 8 frames fading out.
    EXPECT_EQ(iFrames, 19);
}

TEST_F(TeleportSystemTest, WithoutTheFadeBitThePlayersMoveInTheFirstUpdateAndNothingIsDrawn)
{
    Teleporter& rxTeleporter = MakeTeleporter(Teleporter::kuFlagActive);
    Message(rxTeleporter, Teleporter::kusMsgTrigger);
    EXPECT_EQ(System::GetTargetFadeColour(), 0u);
    EXPECT_EQ(System::GetNewState(), System::STATE_TELEPORTING);
    // A marker value: drawing the fade sets the texture index to -1, so a 7 that survives Render
    // shows that no quad was set up.
    Tolva_Render::Overlay.m_iTextureIndex = 7;
    System::Update();
    System::Render();
    EXPECT_EQ(m_xObjects.m_xTeleports.size(), 2u);
    EXPECT_EQ(Tolva_Render::Overlay.m_iTextureIndex, 7);
    // With no fade-out to run, the update after the move already ends the teleport.
    System::Update();
    EXPECT_EQ(System::GetCurrentState(), System::STATE_IDLE);
}

TEST_F(TeleportSystemTest, TheFadeDrawsTheColourOverTheWholeViewport)
{
    // An empty player mask still runs the fade but moves nobody, which leaves the drawing to be
    // tested alone.
    Begin(Payload(0, 0.25f, 0.25f, 0xFF102030u));
    System::Update();
    System::Update();
    System::Render();
    Tolva_Overlay_Quad const& rxQuad = Tolva_Render::Overlay;
    // The second update stands at 0.0625 s: 63.75 is cut to 63, or 0x3F, giving 0x3F102030. The
    // alpha byte of the requested colour is replaced and its other three bytes are kept.
    EXPECT_EQ(rxQuad.m_auColour[0], (unsigned(0.0625f / 0.25f * 255.0f) << 24) | 0x102030u);
    EXPECT_EQ(rxQuad.m_iTextureIndex, -1);
    EXPECT_EQ(rxQuad.m_iTranslucencyMode, 1);
    EXPECT_EQ(rxQuad.m_afX[1], 640.0f);
    EXPECT_EQ(rxQuad.m_afY[2], 480.0f);
}

TEST_F(TeleportSystemTest, ADestinationThatIsNotThereLeavesItsPlayerWhereHeIs)
{
    // A record naming one destination: destination 1 stays 999.
    Teleporter& rxTeleporter = MakeTeleporter(1, 0.25f, 0.25f, 0, {500});
    // 999 is the guid a teleporter starts with, and this fixture has no destination of that
    // number.
    EXPECT_EQ(rxTeleporter.GetDestinationGuid(1), 999u);
    unsigned char aucPayload[System::kuPlayerTeleportPayloadSize];
    rxTeleporter.FillPlayerTeleportPayload(aucPayload);
    // The mask has one bit for each player, and only bit 0 is set because only destination 500 was
    // found.
    EXPECT_EQ(aucPayload[0], 1u);
    Message(rxTeleporter, Teleporter::kusMsgTrigger);
    System::Update();
    ASSERT_EQ(m_xObjects.m_xTeleports.size(), 1u);
    EXPECT_EQ(m_xObjects.m_xTeleports[0].uGuid, kuPlayer0);
    EXPECT_FALSE(System::GetPlayerData(1).bHasDestination);
}

TEST_F(TeleportSystemTest, DeactivateStopsTriggerAndTeleportEntityWhileTheEntityStaysActive)
{
    Teleporter& rxTeleporter = MakeTeleporter(3);
    Message(rxTeleporter, Tolva_Entity::kusMsgDeactivate);
    EXPECT_EQ(rxTeleporter.GetTeleporterFlags() & Teleporter::kuFlagActive, 0u);
    // Deactivate clears the teleporter's own flag bit instead of the entity's active state, so the
    // entity goes on handling messages and can take the later Activate.
    EXPECT_TRUE(rxTeleporter.IsEntityActive());
    Message(rxTeleporter, Teleporter::kusMsgTrigger);
    Message(rxTeleporter, Teleporter::kusMsgTeleportEntity, {77});
    EXPECT_EQ(System::GetNewState(), System::STATE_NONE);
    EXPECT_TRUE(m_xObjects.m_xTeleports.empty());

    Message(rxTeleporter, Tolva_Entity::kusMsgActivate);
    Message(rxTeleporter, Teleporter::kusMsgTeleportEntity, {77});
    // The entity moves inside the message, without an Update and in spite of the fade bit, and
    // goes to the first destination.
    ASSERT_EQ(m_xObjects.m_xTeleports.size(), 1u);
    EXPECT_EQ(m_xObjects.m_xTeleports[0].uGuid, 77u);
    EXPECT_EQ(m_xObjects.m_xTeleports[0].xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Message(rxTeleporter, Teleporter::kusMsgTeleportEntity);   // no payload: nothing
    EXPECT_EQ(m_xObjects.m_xTeleports.size(), 1u);
}

TEST_F(TeleportSystemTest, TheGameHookMovesTheEntityInsteadOfTheEngine)
{
    // The hook answers true when it has moved the entity itself; on false the engine does the
    // move. Having no captures, the lambda converts to a plain function pointer.
    System::s_pfnProjectTeleportServerEntity = [](unsigned int uGuid, Tolva_Vector_3 const&, Tolva_Quat const&) {
        return uGuid == 77;
    };
    EXPECT_TRUE(System::TeleportEntity(77, 500));
    EXPECT_TRUE(m_xObjects.m_xTeleports.empty());
    EXPECT_TRUE(System::TeleportEntity(kuPlayer0, 500));
    EXPECT_EQ(m_xObjects.m_xTeleports.size(), 1u);
    // There is no destination 502, so the call fails before anything moves.
    EXPECT_FALSE(System::TeleportEntity(kuPlayer0, 502));
    // The hook declines this guid and no such object was added, so neither way can move it.
    EXPECT_FALSE(System::TeleportServerEntity(12345, Tolva_Vector_3(0, 0, 0), Tolva_Quat()));
}

TEST_F(TeleportSystemTest, AMessageDuringARunningTeleportIsDropped)
{
    Begin(Payload(1, 0.25f, 0.25f, 0xFF000000u));
    // This update takes up the requested state, leaving no new one pending. Without it the check
    // for STATE_NONE below could not tell a dropped message from the first request.
    System::Update();
    Begin(Payload(3, 0.0f, 0.0f, 0));
    EXPECT_EQ(System::GetFadeInDuration(), 0.25f);
    EXPECT_EQ(System::GetNewState(), System::STATE_NONE);
}

// Durations from the network that are not numbers would never expire and
// make the alpha byte undefined; negative ones are no fade.
TEST_F(TeleportSystemTest, BadFadeDurationsGiveATeleportWithoutAFade)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float fFadeIn;
        float fFadeOut;
    };
    // One bad duration voids both: 0.25 paired with infinity also ends as 0 and 0.
    for (Case const& rxCase : {Case{fNaN, 0.25f}, Case{0.25f, fInf}, Case{-1.0f, -1.0f}})
    {
        // The reset also forgets the registered players, so player 0 has to be registered again
        // before each case.
        System::Test_Reset();
        System::RegisterPlayerGuid(0, kuPlayer0);
        m_xObjects.m_xTeleports.clear();
        Begin(Payload(1, rxCase.fFadeIn, rxCase.fFadeOut, 0xFF000000u));
        EXPECT_EQ(System::GetFadeInDuration(), 0.0f);
        EXPECT_EQ(System::GetFadeOutDuration(), 0.0f);
        System::Update();
        EXPECT_EQ(m_xObjects.m_xTeleports.size(), 1u);
        System::Update();
        EXPECT_EQ(System::GetCurrentState(), System::STATE_IDLE);
    }
}

TEST_F(TeleportSystemTest, AShortPlayerTeleportPayloadIsRefused)
{
    // One byte short of the 72 that the fields need. The 0xFF filling would set mask bits if the
    // payload were read all the same.
    Begin(std::vector<unsigned char>(71, 0xFF));
    EXPECT_EQ(System::GetNewState(), System::STATE_NONE);
    EXPECT_FALSE(System::HandleClientMessages(nullptr));
}

TEST_F(TeleportSystemTest, TheClientHandlerGivesMessage198ToTheSystem)
{
    EXPECT_NE(Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::CLIENT, System::kusMsgPlayerTeleport), nullptr);
    Tolva_Message xOther;
    xOther.usMsgID = 197;
    // An id that is not the system's own is answered with false, and so is a null message.
    EXPECT_FALSE(System::HandleClientMessages(&xOther));
}

TEST_F(TeleportSystemTest, ResetForgetsThePlayersAndTheRunningTeleport)
{
    Begin(Payload(1, 0.25f, 0.25f, 0xFF000000u));
    System::Update();
    System::Reset();
    EXPECT_EQ(System::GetCurrentState(), System::STATE_IDLE);
    EXPECT_EQ(System::GetNewState(), System::STATE_NONE);
    // After the update above the fade stood at alpha 0, so an opaque colour here comes from the
    // reset.
    EXPECT_EQ(System::GetCurrentFadeColour(), 0xFF000000u);
    EXPECT_EQ(System::GetPlayerTeleportData(kuPlayer0), nullptr);
    EXPECT_TRUE(System::GetPlayerData(0).bHasDestination);   // destinations stay
    // Slots 0 and 1 are the valid ones. An index past them must not register anything, which the
    // lookup of guid 5 confirms.
    System::RegisterPlayerGuid(2, 5);                         // ignored
    EXPECT_EQ(System::GetPlayerTeleportData(5), nullptr);
}

TEST_F(TeleportSystemTest, RecordsRoundTripAndOldVersionsRead)
{
    // The values differ from a new teleporter's defaults, so a field left unread would show in the
    // copy. The third guid, 42, is more than the two destinations the teleporter is asked for.
    Teleporter& rxTeleporter = MakeTeleporter(2, 0.5f, 0.75f, 0x80FF0000u, {501, 500, 42});
    EXPECT_EQ(rxTeleporter.GetDestinationGuid(0), 501u);
    EXPECT_EQ(rxTeleporter.GetDestinationGuid(1), 500u);
    EXPECT_FALSE(rxTeleporter.IsOnUpdateableList());
    EXPECT_FALSE(rxTeleporter.IsInClientUpdateLists());
    Tolva_Chunk_Memory_Stream xOut(128u);
    rxTeleporter.WriteToChunkStream(xOut);
    Teleporter xCopy(601);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // The reader must use up exactly what the writer produced, or whatever follows the record in a
    // stream would be read from the wrong place.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xCopy.GetTeleporterFlags(), 2u);
    EXPECT_EQ(xCopy.GetFirstFadeDuration(), 0.5f);
    EXPECT_EQ(xCopy.GetSecondFadeDuration(), 0.75f);
    EXPECT_EQ(xCopy.GetFadeColour(), 0x80FF0000u);
    EXPECT_EQ(xCopy.GetDestinationGuid(0), 501u);
    EXPECT_EQ(xCopy.GetDestinationGuid(1), 500u);

    Destination& rxDestination = *Destination::s_xList.FindEntity(501, true);
    Tolva_Chunk_Memory_Stream xPlace(128u);
    rxDestination.WriteToChunkStream(xPlace);
    Destination xPlaceCopy(502);
    Tolva_Chunk_Memory_Stream xPlaceIn(xPlace.GetBuffer(), xPlace.GetPosition());
    ASSERT_TRUE(xPlaceCopy.ReadFromChunkStream(xPlaceIn));
    EXPECT_EQ(xPlaceCopy.GetPosition(), Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(xPlaceCopy.GetOrientation(), Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));

    // Version 0 destination: no server record.
    Tolva_Chunk_Memory_Stream xOld(64u);
    // A version word, three floats of position and four of orientation with w last, here the
    // identity. The position must replace the one that the previous read left in the same object.
    xOld << 0u << 7.0f << 8.0f << 9.0f << 0.0f << 0.0f << 0.0f << 1.0f;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    ASSERT_TRUE(xPlaceCopy.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xPlaceCopy.GetPosition(), Tolva_Vector_3(7.0f, 8.0f, 9.0f));
}

TEST_F(TeleportSystemTest, DamagedAndNewerRecordsChangeNothing)
{
    // One teleporter serves all the cases, so a value that slips through from one damaged record
    // also fails the cases after it.
    Teleporter xTeleporter(610);
    struct Case
    {
        std::vector<unsigned int> xWords;
        bool bOk;
    };
    // The bits of a quiet NaN, written as an integer word.
    unsigned int uNaN = 0x7FC00000u;
    for (Case const& rxCase : {Case{{2u, 0u, 0u}, true},                       // newer: not read
                               Case{{0u, 1u, 0u}, false},                       // cut short
                               Case{{0u, 1u, 0u, 0u, 0u, 0x7FFFFFFFu}, false},  // count past the record
                               Case{{0u, 1u, 0u, 0u, 0u, 3u, 5u}, false}})      // guids cut short
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        for (unsigned int uWord : rxCase.xWords)
            xOut << uWord;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        // A newer version counts as success though nothing is taken from it, while a record that
        // is cut short fails.
        EXPECT_EQ(xTeleporter.ReadFromChunkStream(xIn), rxCase.bOk);
        // These are the defaults of a new teleporter. The second record holds flags 1 before it
        // breaks off and the last one holds guid 5, so finding 3 and 999 shows that nothing is
        // stored until the whole record has been read.
        EXPECT_EQ(xTeleporter.GetTeleporterFlags(), 3u);
        EXPECT_EQ(xTeleporter.GetFirstFadeDuration(), 0.25f);
        EXPECT_EQ(xTeleporter.GetDestinationGuid(0), 999u);
    }
    // A stored duration that is not a number keeps the old one; below 0 is 0.
    Tolva_Chunk_Memory_Stream xOut(64u);
    // The NaN stands in the place of the second duration and -2 in that of the first. Neither
    // makes the record fail: the second keeps its 0.25 and the first becomes 0.
    xOut << 0u << 3u << uNaN << -2.0f << 0u << 0u;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xTeleporter.ReadFromChunkStream(xIn));
    EXPECT_EQ(xTeleporter.GetSecondFadeDuration(), 0.25f);
    EXPECT_EQ(xTeleporter.GetFirstFadeDuration(), 0.0f);
}
} // namespace Tolva_Teleport_System_Test
