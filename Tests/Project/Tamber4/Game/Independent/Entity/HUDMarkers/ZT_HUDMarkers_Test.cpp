/*
 * Checks the server records, create streams and client behaviour of two HUD markers. A server
 * marker is filled in and written to bytes, which are read back by another server marker or
 * wrapped in a create message that makes the client half. The client's widget calls land in a
 * recording HUD, whose text log is compared as a whole, so both the calls and their order count.
 * The fixture installs that HUD before a test body runs and removes it afterwards. Its log,
 * enabled states and settings last for the whole test, so cases that share them reset what they
 * depend on.
 */
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt_hudmarkers_test
{
using Bytes = std::vector<unsigned char>;
using Log = std::vector<std::string>;
using Server = ZT_ServerEntity_OverwatchMarker;
using Client = ZT_ClientEntity_OverwatchMarker;

// A HUD holding marker widgets 281 to 287 and the root, logging what the
// markers do to them.
class RecordingHUD : public ZT_OverwatchMarker_Neighbours
{
public:
    int GetWidgetType(unsigned int uWidget) const override
    {
        auto const it = m_xTypes.find(uWidget);
        // A widget missing from the map reports kiNoWidget, so a test removes a widget by erasing
        // its entry.
        return it == m_xTypes.end() ? kiNoWidget : it->second;
    }
    // The count comes first because at throws on a missing key. A widget that was never set thus
    // counts as disabled.
    bool IsWidgetRenderEnabled(unsigned int uWidget) const override { return m_xEnabled.count(uWidget) && m_xEnabled.at(uWidget); }
    void SetWidgetRenderEnabled(unsigned int uWidget, bool bEnabled) override
    {
        m_xEnabled[uWidget] = bEnabled;
        m_xLog.push_back((bEnabled ? "enable " : "disable ") + std::to_string(uWidget));
    }
    float GetFrameGameTime() const override { return m_fFrameTime; }
    float CalculateMarkerAlpha(Tolva_Vector_3 const&, int iKind) const override
    {
        // The kind is logged because several flags share a widget; the position is ignored and the
        // alpha is whatever the test set.
        m_xLog.push_back("alpha for kind " + std::to_string(iKind));
        return m_fAlpha;
    }
    float GetMarkerFadeSetting() const override { return m_fFadeSetting; }
    ZT_OverwatchMarker_ScreenPlace ClampToScreen(Tolva_Vector_3 const&, unsigned int) const override
    {
        ZT_OverwatchMarker_ScreenPlace xPlace;
        xPlace.fClampAngle = m_fClampAngle;
        return xPlace;
    }
    void DrawWidget(unsigned int uWidget, ZT_OverwatchMarker_ScreenPlace const&, float fRotation, float fAlpha) override
    {
        m_xLog.push_back("draw " + std::to_string(uWidget));
        m_fDrawnAlpha = fAlpha;
        m_fDrawnRotation = fRotation;
    }

    // 42 is the root, with a type of its own. The markers' widgets must have type 2006 to be
    // drawn. 286 has no entry and so reports kiNoWidget.
    std::map<unsigned int, int> m_xTypes = {{42, 1}, {281, 2006}, {282, 2006}, {283, 2006}, {284, 2006}, {285, 2006}, {287, 2006}};
    std::map<unsigned int, bool> m_xEnabled;
    // Mutable because CalculateMarkerAlpha is const and still has to log its call.
    mutable Log m_xLog;
    float m_fFrameTime = 0.5f;
    float m_fAlpha = 0.5f;
    float m_fFadeSetting = 2.0f;
    float m_fClampAngle = 0.0f;
    // The -1 lies outside the range 0 to 1 of the expected results, so a value that was never
    // drawn cannot pass for one.
    float m_fDrawnAlpha = -1.0f;
    float m_fDrawnRotation = -1.0f;
};

class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        // Install gets the address of a fixture member, which is constructed before SetUp and
        // outlives TearDown, where the pointer is taken out again.
        ZT_OverwatchMarker_Neighbours::Install(&m_xHUD);
    }
    void TearDown() override
    {
        ZT_OverwatchMarker_Neighbours::Install(nullptr);
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    RecordingHUD m_xHUD;
};

template <class T>
Bytes RecordOf(T const& rxEntity)
{
    // Only the bytes up to the write position are copied, not the 256 reserved, so two records can
    // be compared directly.
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxEntity.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class T>
bool ReadInto(T& rxEntity, Bytes const& xBytes, unsigned int& ruUsed)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxEntity.ReadFromChunkStream(xIn);
    // The position is reported for a refused read as well, which lets a test see how far the
    // reader went before giving up.
    ruUsed = xIn.GetPosition();
    return bRead;
}

Bytes CreateStream(Tolva_Entity_Server const& rxServer)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxServer.WriteToClientCreateStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The client half made from a 169 carrying the bytes.
template <class T>
std::unique_ptr<T> MadeFrom(Bytes const& xStream, unsigned int uGuid)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = xMessage.uTargetGuid = uGuid;
    // An empty stream is sent as a null payload of size 0. The result can be null, so callers
    // assert on it before use.
    xMessage.pData = xStream.empty() ? nullptr : const_cast<unsigned char*>(xStream.data());
    xMessage.uDataSize = static_cast<unsigned int>(xStream.size());
    return std::unique_ptr<T>(dynamic_cast<T*>(T::CreateFromCreateMessage(&xMessage)));
}

// A client marker with these kind flags (and the fallback flag as the
// tenth), active, visible and highlighted.
std::unique_ptr<Client> ClientWith(std::initializer_list<unsigned int> xFlags, unsigned int uGuid = 9490)
{
    // The server marker lives only for this call. The client half gets the next GUID and takes its
    // flags from the stream.
    Server xServer(uGuid);
    for (unsigned int const uFlag : xFlags)
    {
        // Numbers below kuNumKindFlags set that kind flag; a larger one sets the fallback flag,
        // which is how the 9 in the render cases selects it.
        if (uFlag < ZT_OverwatchMarker_Kinds::kuNumKindFlags)
            xServer.GetKinds().abKindFlags[uFlag] = true;
        else
            xServer.GetKinds().bFallbackFlag = true;
    }
    return MadeFrom<Client>(CreateStream(xServer), uGuid + 1);
}

Bytes VersionedAs(Bytes xBytes, unsigned int uVersion)
{
    // Changes the low byte of the four-byte version word, which comes first in the record, so it
    // works for versions up to 255. The bytes are passed by value and the caller's record stays as
    // it was.
    xBytes[0] = static_cast<unsigned char>(uVersion);
    return xBytes;
}
} // namespace zt_hudmarkers_test

using ZT_HUDMarkersTest = zt_hudmarkers_test::Fixture;

// The server records by version: flags a version lacks stay false; a newer
// version and every cut are refused, the marker left as it was.
TEST_F(ZT_HUDMarkersTest, OverwatchRecordsByVersion)
{
    using namespace zt_hudmarkers_test;
    Server xServer(9492);
    xServer.SetPosition(Tolva_Vector_3(1, 2, 3));
    // All flags are set to true, so that a flag left false after reading an older version must
    // have been missing from the record.
    for (bool& rbFlag : xServer.GetKinds().abKindFlags)
        rbFlag = true;
    xServer.GetKinds().bFallbackFlag = true;
    Bytes const xRecord = RecordOf(xServer);
    struct Case
    {
        unsigned int uVersion;
        unsigned int uCut;  // the bytes of the flags the version lacks
        unsigned int uFlags;
        bool bFallback;
    };
    // The ten flags, nine kinds and the fallback, end the record at one byte each. Version 0 has
    // four of them, so six bytes are cut; version 1 has eight, so two; version 2 has nine, so one.
    Case const axCases[] = {{0, 6, 4, false}, {1, 2, 8, false}, {2, 1, 9, false}, {3, 0, 9, true}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.uVersion);
        Bytes xBytes = VersionedAs(xRecord, c.uVersion);
        xBytes.resize(xBytes.size() - c.uCut);
        Server xRead(9493);
        unsigned int uUsed = 0;
        ASSERT_TRUE(ReadInto(xRead, xBytes, uUsed));
        EXPECT_EQ(xBytes.size(), uUsed);
        EXPECT_EQ(Tolva_Vector_3(1, 2, 3), xRead.GetPosition());
        for (unsigned int u = 0; u < ZT_OverwatchMarker_Kinds::kuNumKindFlags; ++u)
            EXPECT_EQ(u < c.uFlags, xRead.GetKinds().abKindFlags[u]) << u;
        EXPECT_EQ(c.bFallback, xRead.GetKinds().bFallbackFlag);
    }
    Server xNewer(9494);
    unsigned int uUsed = 0;
    EXPECT_FALSE(ReadInto(xNewer, VersionedAs(xRecord, 4), uUsed));
    // Just the version word has been read when the newer record is refused.
    EXPECT_EQ(4u, uUsed);
    // Tries each length from 0 to one byte short of the whole. In the longer cuts the position is
    // complete in the bytes, yet it must stay zero, so nothing may be applied before the last byte
    // is read.
    for (unsigned int uSize = 0; uSize < xRecord.size(); ++uSize)
    {
        Server xCut(9495);
        EXPECT_FALSE(ReadInto(xCut, Bytes(xRecord.begin(), xRecord.begin() + uSize), uUsed)) << uSize;
        EXPECT_EQ(Tolva_Vector_3(0, 0, 0), xCut.GetPosition());
        EXPECT_FALSE(xCut.GetKinds().abKindFlags[0]);
    }
}

TEST_F(ZT_HUDMarkersTest, AmmoMarkerRecordAndCreateStream)
{
    using namespace zt_hudmarkers_test;
    ZT_ServerEntity_AmmoMarker xServer(9496);
    xServer.SetPosition(Tolva_Vector_3(4, 5, 6));
    Bytes const xRecord = RecordOf(xServer);
    ZT_ServerEntity_AmmoMarker xRead(9497);
    unsigned int uUsed = 0;
    ASSERT_TRUE(ReadInto(xRead, xRecord, uUsed));
    // Writing the copy out again and comparing bytes covers whatever the record holds, not just
    // the position.
    EXPECT_EQ(xRecord, RecordOf(xRead));
    // Version 1 keeps only its version word read.
    ZT_ServerEntity_AmmoMarker xNewer(9498);
    EXPECT_FALSE(ReadInto(xNewer, VersionedAs(xRecord, 1), uUsed));
    EXPECT_EQ(4u, uUsed);
    EXPECT_EQ(Tolva_Vector_3(0, 0, 0), xNewer.GetPosition());

    Bytes const xStream = CreateStream(xServer);
    auto const pxClient = MadeFrom<ZT_ClientEntity_AmmoMarker>(xStream, 9499);
    ASSERT_TRUE(pxClient);
    EXPECT_EQ(Tolva_Vector_3(4, 5, 6), pxClient->GetPosition());
    EXPECT_EQ(pxClient.get(), ZT_ClientEntity_AmmoMarker::GetList().FindEntity(9499, false));
    // One byte short, the create stream still yields a client marker, but at the zero position. A
    // null message yields no marker.
    auto const pxShort = MadeFrom<ZT_ClientEntity_AmmoMarker>(Bytes(xStream.begin(), xStream.end() - 1), 9500);
    ASSERT_TRUE(pxShort);
    EXPECT_EQ(Tolva_Vector_3(0, 0, 0), pxShort->GetPosition());
    EXPECT_EQ(nullptr, ZT_ClientEntity_AmmoMarker::CreateFromCreateMessage(nullptr));
}

// The first matching flag picks the widget; kind 7 takes no distance alpha.
TEST_F(ZT_HUDMarkersTest, RenderMarkersDrawsTheChosenWidget)
{
    using namespace zt_hudmarkers_test;
    constexpr unsigned int kuFallback = 9;
    struct Case
    {
        char const* szName;
        std::initializer_list<unsigned int> xFlags;
        Log xLog;
    };
    // Where two flags are given, the lower one wins: 0 with 4 draws 287 and not 282, and 6 with 8
    // draws 284 and not 287. Flags 0 and 8 lead to the same calls, as do flag 2 and the fallback.
    Case const axCases[] = {
        {"no flag draws nothing", {}, {}},
        {"flag 0 before the rest", {0, 4}, {"enable 287", "alpha for kind 3", "draw 287"}},
        {"flag 2", {2}, {"enable 281", "alpha for kind 2", "draw 281"}},
        {"flag 6", {6, 8}, {"enable 284", "alpha for kind 6", "draw 284"}},
        {"flag 7 takes no distance alpha", {7}, {"enable 285", "draw 285"}},
        {"flag 8", {8}, {"enable 287", "alpha for kind 3", "draw 287"}},
        {"the fallback", {kuFallback}, {"enable 281", "alpha for kind 2", "draw 281"}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // With no widget marked as enabled, the marker has to enable its own, and that puts the
        // enable line into the log. The log is cleared before the marker is made, so a widget call
        // during creation would show too.
        m_xHUD.m_xEnabled.clear();
        m_xHUD.m_xLog.clear();
        auto const pxMarker = ClientWith(c.xFlags);
        ASSERT_TRUE(pxMarker);
        EXPECT_TRUE(pxMarker->IsMarkerVisible());
        pxMarker->RenderMarkers();
        EXPECT_EQ(c.xLog, m_xHUD.m_xLog);
    }

    // Nothing without the root widget, or for a widget of another type, or
    // at alpha 0.
    auto const pxMarker = ClientWith({4});
    m_xHUD.m_xTypes.erase(42);
    m_xHUD.m_xLog.clear();
    pxMarker->RenderMarkers();
    m_xHUD.m_xTypes[42] = 1;
    m_xHUD.m_xTypes[282] = 2005;
    pxMarker->RenderMarkers();
    m_xHUD.m_xTypes[282] = 2006;
    m_xHUD.m_fAlpha = 0.0f;
    pxMarker->RenderMarkers();
    // The log covers three renders. The first two, without the root and with type 2005, add
    // nothing. The third enables the widget and asks for its alpha, then stops before drawing
    // because the alpha is 0.
    EXPECT_EQ((Log{"enable 282", "alpha for kind 4"}), m_xHUD.m_xLog);
}

// Kind 7 fades in over the HUD setting while highlighted (a setting of 0
// counts as 1), at most 1; the rotation is the clamp angle over pi, halved,
// held to 0..1.
TEST_F(ZT_HUDMarkersTest, KindSevenAlphaAndTheRotation)
{
    using namespace zt_hudmarkers_test;
    struct Case
    {
        char const* szName;
        float fFadeSetting;
        float fFrameTime;
        float fAngle;
        float fAlpha;
        float fRotation;
    };
    // Rotation: pi gives 0.5; -1 gives about -0.16, held to 0; 10 gives about 1.59, held to 1.
    // Alpha: 6 s over 20 gives 0.3, and 6 s over 1 is held to 1. In the first case the fade would
    // give 0.5 / 2 = 0.25, but without the highlight the alpha is 1.
    Case const axCases[] = {
        {"highlight cleared within 5 s: full alpha", 2.0f, 0.5f, 3.14159265f, 1.0f, 0.5f},
        {"past 5 s, highlighted: time over the setting, at most 1", 20.0f, 6.0f, -1.0f, 0.3f, 0.0f},
        {"a setting of 0 counts as 1", 0.0f, 6.0f, 10.0f, 1.0f, 1.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        m_xHUD.m_fFadeSetting = c.fFadeSetting;
        m_xHUD.m_fFrameTime = c.fFrameTime;
        m_xHUD.m_fClampAngle = c.fAngle;
        m_xHUD.m_fDrawnAlpha = -1.0f;
        // A new marker is made for each case, so its active time starts at zero and one render
        // brings it to exactly the frame time.
        auto const pxMarker = ClientWith({7});
        pxMarker->RenderMarkers();
        EXPECT_FLOAT_EQ(c.fAlpha, m_xHUD.m_fDrawnAlpha);
        EXPECT_FLOAT_EQ(c.fRotation, m_xHUD.m_fDrawnRotation);
        EXPECT_FLOAT_EQ(c.fFrameTime, pxMarker->GetActiveTime());
    }
}

// Destruction disables the widget chosen without flags 1, 2 and 8; activation
// shows and highlights, deactivation keeps both.
TEST_F(ZT_HUDMarkersTest, DestructionAndActivation)
{
    using namespace zt_hudmarkers_test;
    struct Case
    {
        char const* szName;
        std::initializer_list<unsigned int> xFlags;
        Log xLog;
    };
    Case const axCases[] = {
        {"kind 1 leaves its widget", {1}, {}},
        {"kind 2 leaves its widget", {2}, {}},
        {"kind 8 leaves its widget", {8}, {}},
        {"kind 0", {0}, {"disable 287"}},
        {"kind 3", {3}, {"disable 281"}},
        {"kind 7", {7}, {"disable 285"}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        auto const pxMarker = ClientWith(c.xFlags);
        // Cleared after the marker is made, so the log holds what the destroy message causes. The
        // marker was never rendered, so the disable call does not depend on the widget having been
        // enabled before.
        m_xHUD.m_xLog.clear();
        Tolva_Message xDestroy;
        xDestroy.usMsgID = Tolva_Entity::kusMsgDestroy;
        // The message does not free the marker; pxMarker still owns it and deletes it at the end
        // of the pass.
        pxMarker->HandleMessage(&xDestroy);
        EXPECT_EQ(c.xLog, m_xHUD.m_xLog);
    }

    auto const pxMarker = ClientWith({4});
    pxMarker->SetEntityActive(false);
    EXPECT_TRUE(pxMarker->IsMarkerVisible());
    // One second of active time is enough to clear the highlight, even while the marker is
    // inactive. It has to be off here, or the check after reactivation would show nothing.
    m_xHUD.m_fFrameTime = 1.0f;
    pxMarker->UpdateActiveTimer();
    EXPECT_FALSE(pxMarker->IsHighlighted());
    pxMarker->SetEntityActive(true);
    EXPECT_TRUE(pxMarker->IsMarkerVisible());
    EXPECT_TRUE(pxMarker->IsHighlighted());
}
