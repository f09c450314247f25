// The program's start-up as tamber4 runs it (the game's hooks, the whole
// engine and framework linked in, the frame pump staging the start-up over
// its first draw callbacks), then what the owners registered on the way.
#include "StandIn/Foundation/NS_Bundle.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "Tolva/Apple/Main/Tolva_Apple_MTKViewDelegate.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Tolva_Program_StartUp_Test_Local
{
std::vector<int> g_aiExitCodes;
void RecordExit(int iExitCode) { g_aiExitCodes.push_back(iExitCode); }

std::set<TOLVA_CHUNKID> RegisteredChunkIDs()
{
    std::set<TOLVA_CHUNKID> xIDs;
    for (unsigned u = 0; u < Tolva_ChunkLoading_System::GetNumIdentifiers(); ++u)
        if (Tolva_ChunkLoading_System::IsRegistered(Tolva_ChunkLoading_System::GetIdentifier(u)))
            xIDs.insert(Tolva_ChunkLoading_System::GetIdentifier(u));
    return xIDs;
}

// The program starts once per process, as tamber4 does (the staged start-up
// keeps its level in the delegate), so the suite shares one start-up and shuts
// the engine down after its last test.
class Tolva_Program_StartUp : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The sample content as the bundle, wherever the test runs from.
        NS::Bundle::SetMainBundleResourcePath(TOLVA_TAMBER4_CONTENT);
        Tolva_Apple_MTKViewDelegate::s_pfnEndProcess = &RecordExit;
        // tamber4's entry records its main thread before the first draw:
        // without it every thread, the common initialisation's too, would
        // print to the console's store as the main thread does.
        Tolva_Core::Platform_SetMainThread();
        s_pxView = MTK::View::create(CG::Rect{{0.0, 0.0}, {100.0, 50.0}}, nullptr);
        s_pxPump = new Tolva_Apple_MTKViewDelegate();
        // The staged start-up repeats its levels while their tasks run on
        // the workers; the callbacks go on until it is done.
        while (!Tolva_Core::s_bIsInitialised)
            s_pxPump->drawInMTKView(s_pxView);
        s_xAtStartUp = RegisteredChunkIDs();
    }
    static void TearDownTestSuite()
    {
        Tolva_Apple_MTKViewDelegate::ShutdownEngine();
        delete s_pxPump;
        s_pxPump = nullptr;
        s_pxView->release();
        s_pxView = nullptr;
        Tolva_Core::Platform_ForgetMainThread();
    }

    static Tolva_Apple_MTKViewDelegate* s_pxPump;
    static MTK::View* s_pxView;
    // The chunk identifiers registered once the start-up was done.
    static std::set<TOLVA_CHUNKID> s_xAtStartUp;
};
Tolva_Apple_MTKViewDelegate* Tolva_Program_StartUp::s_pxPump = nullptr;
MTK::View* Tolva_Program_StartUp::s_pxView = nullptr;
std::set<TOLVA_CHUNKID> Tolva_Program_StartUp::s_xAtStartUp;

TEST_F(Tolva_Program_StartUp, EveryBuiltChunkHandlerIsRegistered)
{
    std::set<TOLVA_CHUNKID> const& xAtStartUp = s_xAtStartUp;

    // Each catalogued handler class on its own: what it registers must have
    // been registered by the start-up already.
    std::set<TOLVA_CHUNKID> xBuilt;
    unsigned uClasses = 0;
    for (Tolva_ChunkHandler_Catalogue::Entry const* pxEntry = Tolva_ChunkHandler_Catalogue::GetFirst(); pxEntry;
         pxEntry = pxEntry->GetNext())
    {
        ++uClasses;
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        pxEntry->Register();
        std::set<TOLVA_CHUNKID> const xOwn = RegisteredChunkIDs();
        EXPECT_FALSE(xOwn.empty()) << pxEntry->GetName() << " registers no known identifier";
        for (TOLVA_CHUNKID const uID : xOwn)
        {
            EXPECT_TRUE(xAtStartUp.count(uID)) << "\"" << Tolva_ChunkIDText(uID).acText << "\" of " << pxEntry->GetName()
                                               << " is not registered at start-up";
            xBuilt.insert(uID);
        }
    }
    // Every class again, so the registrations stand as the start-up left them.
    for (Tolva_ChunkHandler_Catalogue::Entry const* pxEntry = Tolva_ChunkHandler_Catalogue::GetFirst(); pxEntry;
         pxEntry = pxEntry->GetNext())
        pxEntry->Register();
    EXPECT_EQ(RegisteredChunkIDs(), xAtStartUp);
    EXPECT_GE(uClasses, 30u);
    EXPECT_TRUE(xBuilt.count(Tolva_ChunkID("KVBB"))) << "the blackboard chunk handler is built";
    EXPECT_TRUE(xBuilt.count(Tolva_ChunkID("KVBT"))) << "the behaviour-tree chunk handler is built";
    EXPECT_TRUE(xBuilt.count(Tolva_ChunkID("BLUE")));
}

TEST_F(Tolva_Program_StartUp, EngineMessageOwnersTakeTheirIdentifiers)
{
    struct Case
    {
        Tolva_Network_MessageTable::Side eSide;
        std::vector<unsigned short> ausIDs;
    };
    Case const axCases[] = {
        {Tolva_Network_MessageTable::SERVER, {117, 134, 140, 194, 216}},
        {Tolva_Network_MessageTable::CLIENT, {39,  74,  75,  80,  90,  91,  107, 118, 119, 134, 140, 193, 194, 198,
                                              203, 204, 205, 217, 218, 219, 220, 221, 224, 225, 227, 233, 234}},
    };
    for (Case const& xCase : axCases)
        for (unsigned short const usID : xCase.ausIDs)
            EXPECT_NE(Tolva_Network_MessageTable::Find(xCase.eSide, usID), nullptr)
                << (xCase.eSide == Tolva_Network_MessageTable::SERVER ? "server " : "client ") << usID;
}
TEST_F(Tolva_Program_StartUp, TheGameRegistersItsClassesAndMessageTypes)
{
    char const* szName = nullptr;
    ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(0x803E, &szName));
    EXPECT_STREQ("ZT_ENTITYCLASS_OBJECTIVE", szName);
    ASSERT_NE(nullptr, Tolva_EntityClass_Registry::GetClientRegistration(0x803E));
    EXPECT_STREQ("ZT_ENTITYCLASS_OBJETIVE", Tolva_EntityClass_Registry::GetClientRegistration(0x803E)->szName);
    Tolva_StaticMessage xMessage;
    Tolva_StaticMessageNode const* const pxSpawn = Tolva_StaticMessage_System::GetMessageNode(121);
    ASSERT_NE(nullptr, pxSpawn);
    EXPECT_EQ(sizeof(ZT_Message_Spawn), pxSpawn->GetDataSize(xMessage));
    EXPECT_NE(nullptr, Tolva_StaticMessage_System::GetMessageNode(0x8024));
    EXPECT_NE(nullptr, Tolva_StaticMessage_System::GetMessageNode(0x808B));
}
TEST_F(Tolva_Program_StartUp, TheGameFontSystemStartsWithTheEngine)
{
    // The game's font start-up loads its three archives; the sample content
    // has the first, with the game's default font, and each missing one is
    // reported.
    wchar_t const* const* ppwszLines = nullptr;
    unsigned int uFirst = 0;
    unsigned int uCount = 0;
    Tolva_CommandConsole::GetOutputBfrInfo(&ppwszLines, &uFirst, &uCount, nullptr);
    std::set<std::wstring> xReported;
    for (unsigned int i = 0; ppwszLines && i < uCount; ++i)
        xReported.insert(ppwszLines[(uFirst + i) % Tolva_CommandConsole::kNUM_OUTPUT_LINES]);
    struct Case
    {
        wchar_t const* pwszArchive;
        size_t uReported;
    };
    for (Case const& c : {Case{L"fonts", 0}, Case{L"switch_buttons", 1}, Case{L"buttons", 1}})
        EXPECT_EQ(xReported.count(std::wstring(L"Fonts: the archive Fonts\\") + c.pwszArchive + L".tlx did not load"), c.uReported)
            << c.pwszArchive;
    EXPECT_EQ(xReported.count(L"Fonts: the game's default font is not loaded"), 0u);
    int const iDefault = ZT_Font_System::GetDefaultFontHandle();
    ASSERT_GE(iDefault, 0);
    EXPECT_EQ(Tolva_Font_System::GetFontHandle(ZT_Font_System::kuDefaultFontHash), iDefault);
}
// The game's start-up state hands the engine its post-common initialisation
// once the shared data is in: the menu cutscenes take the sample settings
// blueprint's tuning and register their look map.
TEST_F(Tolva_Program_StartUp, TheMenuCutscenesReadTheSampleTuningOnceTheCommonDataIsIn)
{
    // The common initialisation's thread is waited for by the main thread
    // within the start-up state's frames (no logo movie in the samples).
    for (int i = 0; i < 600 && !Tolva_GUIMenu_Cutscenes::IsInitialised(); ++i)
        s_pxPump->drawInMTKView(s_pxView);
    ASSERT_TRUE(Tolva_GUIMenu_Cutscenes::IsInitialised());
    Tolva_GUIMenu_Cutscenes::Tuning const& rxTuning = Tolva_GUIMenu_Cutscenes::GetTuning();
    EXPECT_FLOAT_EQ(rxTuning.fInputPause, 1.5f);
    EXPECT_FLOAT_EQ(rxTuning.fAutoCenterDuration, 0.75f);
    EXPECT_FLOAT_EQ(rxTuning.fAutoCenterLaunchDelay, 0.25f);
    EXPECT_FLOAT_EQ(rxTuning.fLerpDuration, 0.4f);
    EXPECT_LT(Tolva_PriorityControlManager::FindPriorityListEntry(&Tolva_GUIMenu_Cutscenes::GetControlMap()),
              Tolva_PriorityControlManager::GetNumEntries());
}
} // namespace Tolva_Program_StartUp_Test_Local
