// The HUD as the client traps and the AI's sound registration reach it
// through their neighbours' defaults: a friendly trap draws its icon on the
// marker page in the settings' colour with the trap band's alpha, an
// explosive projectile its warning by its item category, the gauges'
// artillery walk sees the category 26 projectiles, the wind meter the
// level's wind and the hearing bar the actor's hearing, the traps read the live
// handler's binoculars state and colours, a player's sound
// pulses the live handler's noise meter, and the zones' kill-zone notices
// reach the HUD's kill-zone display; the settings read the HUD handler's
// binoculars, scope and enabled states; the reticule's probe tells a
// damageable actor from a protected one by the shooter's allegiance.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/FSFX/Tolva_FullScreenSFX_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace zt_hud_world_answers_test
{
using Handler = ZT_Actor_HUDHandler;
using Colour = ZT_ClientTrap_Neighbours::HUDColour;

// Slot in the in-game menu's widget table. SetUp stores the recording icon there, and a drawn
// friendly trap must show up as a render of exactly this widget.
constexpr int kiTrapIcon = 288;

// The trap icon: counts its draws and keeps its item's colour at the last.
struct RecordingIcon : Tolva_GUIMenu_Widget_Group
{
    int iRenders = 0;
    // Starts at -1, which no colour channel takes, so a read before the first draw cannot pass for
    // a real colour. Later draws overwrite it and nothing clears it, so check iRenders before
    // trusting these values.
    float afLast[4] = {-1, -1, -1, -1};
    Tolva_GUIMenu_Root xItem;
    RecordingIcon() { AddToThisContainer(&xItem); }
    // The child is a member of this group, so it is unlinked here, in the destructor body, before
    // xItem and then the base group are destroyed.
    ~RecordingIcon() override { RemoveFromThisContainer(&xItem); }
    void Render(unsigned int) override
    {
        ++iRenders;
        // Reads the child's colour, not the group's own: the HUD tints the item inside the icon.
        // Order is red, green, blue, alpha, each from 0 to 1.
        for (unsigned int u = 0; u < 4; ++u)
            afLast[u] = xItem.GetColour()[u];
    }
};

// Entity lists and the console, made before the fixture's entities.
struct ListsAndConsole
{
    ListsAndConsole()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_CommandConsole::EarlyInitialise();
    }
    ~ListsAndConsole()
    {
        // Shut down in the reverse order of the constructor.
        Tolva_CommandConsole::Shutdown();
        Tolva_ClassifiedList_System::Shutdown();
    }
};

// Gives each test clean HUD statics, a camera at the origin, a local player's actor and two placed
// widgets. The fixture does not make a handler or set the local player; a test that needs either
// does so itself, since some cases check what happens without them.
class HUDWorldAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The HUD state is static and outlives a test, so it is cleared before anything is
        // configured. The later calls in SetUp build on this reset and must stay below it.
        Handler::Test_Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        // Null takes out any installed trap neighbours, so that Get() answers with the defaults,
        // which are what these tests exercise.
        ZT_ClientTrap_Neighbours::Install(nullptr);
        Tolva_Viewport::Test_SetSize(1280, 720);
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        m_xActor.TeleportTo(Tolva_Vector_3(0, 0, 0), Tolva_Matrix_3x3());
        // The player holds both the actor's guid and its pointer. The actor is declared before the
        // player, so it is still alive when the player is destroyed.
        m_xPlayer.SetActor(m_xActor.GetGuid(), &m_xActor);
        Handler::Test_SetGlobalHUDAlpha(1.0f);
        // The marker area is the 1280 by 720 screen less 40 on each side: 1280 - 40 = 1240 and 720
        // - 40 = 680.
        m_xBounds.SetVirtualScreenRect(Tolva_Bounding_Rectangle(40, 40, 1240, 680));
        Place(42, &m_xBounds);
        Place(kiTrapIcon, &m_xIcon);
        // A band from 0 to 20 m. The tests expect full alpha up to the middle and then a fall to
        // zero at the far end: 5 m gives 1, 15 m gives (20 - 15) / 10 = 0.5, and 30 m gives 0.
        Handler::HUDMarkerSettings xBand;
        xBand.fFadeNear = 0.0f;
        xBand.fFadeFar = 20.0f;
        Handler::Test_SetHUDMarkerSettings(Handler::HUDMARKER_TRAP, xBand);
    }
    void TearDown() override
    {
        // The local player and the stored widgets are pointers to fixture members, so they are
        // dropped here, before those members are destroyed.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_FrontEnd_InGame::Test_Reset();
        // Puts default settings back so that the 0 to 20 m band does not carry over into later
        // tests.
        Handler::Test_SetHUDMarkerSettings(Handler::HUDMARKER_TRAP, Handler::HUDMarkerSettings());
        Handler::Test_Reset();
        Tolva_Timers::Test_Reset();
    }
    // Stores a raw pointer under the slot number, with the same menu id for each widget. The
    // widget stays owned by the caller and must outlive its use by the HUD.
    static void Place(int iWidget, Tolva_GUIMenu_Root* pxWidget)
    {
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(iWidget), static_cast<GUIMENU_ID>(9), pxWidget);
    }

    // Must stay the first member. Members are built in order and destroyed in reverse, so the
    // lists and the console exist before the actor and are shut down only after it has gone.
    ListsAndConsole m_xLists;
    ZT_ClientEntity_Actor m_xActor{ZT_ClientEntity_Actor::kusClassID, 11340};
    ZT_Player m_xPlayer{11341};
    Tolva_GUIMenu_Root m_xBounds;
    RecordingIcon m_xIcon;
};

TEST_F(HUDWorldAnswers, AFriendlyTrapDrawsItsIconInTheSettingsColourWithinTheTrapBand)
{
    // Packed as alpha, red, green, blue: 0x80, 0x00, 0xFF, 0x40. The icon should therefore show 0,
    // 1 and 0x40 / 255 = 0.251. The colour's own alpha, 0x80 / 255 = 0.502, is chosen to differ
    // from both expected alphas by more than the tolerance.
    Handler::Test_SetSettingsColour(3, 0x8000FF40u); // the friendly trap colour
    // Red at full and green at zero, the reverse of the friendly colour, so picking the wrong
    // index fails on the first two channels.
    Handler::Test_SetSettingsColour(2, 0xFFFF0000u); // the enemy trap colour: not the friendly marker's
    ZT_Actor_HUDHandler xHandler(m_xActor);
    struct Case
    {
        char const* szName;
        bool bLocalPlayer;
        float fMetres;
        bool bDrawn;
        float fAlpha;
    } const axCases[] = {
        {"near, inside the band's flat half", true, 5.0f, true, 1.0f},
        {"three quarters along the band", true, 15.0f, true, 0.5f},
        {"beyond the band", true, 30.0f, false, 0.0f},
        {"no local player: no friendly trap", false, 5.0f, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // The last case keeps the trap at 5 m, where it would be drawn at full alpha, so only the
        // missing player can explain an empty result.
        ZT_Game_Core::SetLocalPlayer(rxCase.bLocalPlayer ? &m_xPlayer : nullptr);
        // Made anew in each pass and destroyed at its end, so the marker pass never meets a trap
        // left from an earlier case.
        ZT_ClientEntity_Trap xTrap(11342);
        xTrap.TeleportTo(Tolva_Vector_3(0.0f, 0.3f, rxCase.fMetres), Tolva_Matrix_3x3());
        m_xIcon.iRenders = 0;
        Handler::RenderHUDMarkers();
        ASSERT_EQ(m_xIcon.iRenders, rxCase.bDrawn ? 1 : 0) << rxCase.szName;
        // An undrawn icon still holds the colour of an earlier case, so its colour must not be
        // compared.
        if (!rxCase.bDrawn)
            continue;
        EXPECT_FLOAT_EQ(m_xIcon.afLast[0], 0.0f) << rxCase.szName;
        EXPECT_FLOAT_EQ(m_xIcon.afLast[1], 1.0f) << rxCase.szName;
        EXPECT_NEAR(m_xIcon.afLast[2], 0x40 / 255.0f, 1e-6f) << rxCase.szName;
        EXPECT_NEAR(m_xIcon.afLast[3], rxCase.fAlpha, 1e-5f) << rxCase.szName << ": the band's alpha, not the colour's";
    }
}

// The item category of each projectile type; the rest of the marker pass is
// the HUD's own.
struct ItemCategories : ZT_HUD_MarkerNeighbours
{
    // Registers itself for as long as it lives, and the destructor takes it out again. Keep it in
    // a test's scope and do not nest two of them: the inner one's destructor would leave none set.
    ItemCategories() { Set(this); }
    ~ItemCategories() override { Set(nullptr); }
    bool AreProjectileMarkersOn() override { return true; }
    bool GetActiveItemCategory(unsigned int uItemHash, unsigned int& ruCategory) override
    {
        // The category is the low byte of the item hash, so a test picks it through the blueprint
        // hash: 0x5100 | 14 = 0x510E gives 14, and 0x5100 | 26 = 0x511A gives 26. A zero hash
        // counts as no item.
        ruCategory = uItemHash & 0xFFu;
        return uItemHash != 0;
    }
};

TEST_F(HUDWorldAnswers, ExplosiveProjectilesWarnByCategoryAndDistanceAndThePlayersOwnAfterADelay)
{
    ItemCategories xCategories;
    // One icon for each widget in aiWidgets, at the same index. A case's iIcon is that index, not
    // the widget number.
    RecordingIcon axIcons[3]; // widgets 296, 291, 292: categories 14, 15, 26
    int const aiWidgets[3] = {296, 291, 292};
    for (unsigned int u = 0; u < 3; ++u)
        Place(aiWidgets[u], &axIcons[u]);
    ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
    ZT_Actor_HUDHandler xHandler(m_xActor);
    unsigned int const uOther = 11343;
    // For another's projectile the alpha is the band's. For the player's own, the expected values
    // fit 0.5 plus half the band: at 15 m, 0.5 + 0.5 * 0.5 = 0.75, and beyond 20 m, 0.5 + 0 = 0.5.
    // The own projectile is held back only while it is both near and young, so at 30 m it is drawn
    // at age 0. The unowned case uses 30 m because a projectile taken for the player's own would
    // be drawn there.
    struct Case
    {
        char const* szName;
        unsigned int uCategory;
        bool bExplosive;
        unsigned int uOwner;
        float fMetres, fAge;
        int iIcon;   // -1: nothing drawn
        float fAlpha;
    } const axCases[] = {
        {"another's grenade, near", 14, true, uOther, 5.0f, 0.0f, 0, 1.0f},
        {"another's grenade at 15 m", 14, true, uOther, 15.0f, 0.0f, 0, 0.5f},
        {"another's grenade beyond 20 m", 14, true, uOther, 30.0f, 0.0f, -1, 0.0f},
        {"category 15", 15, true, uOther, 5.0f, 0.0f, 1, 1.0f},
        {"category 26", 26, true, uOther, 5.0f, 0.0f, 2, 1.0f},
        {"a category without a marker", 3, true, uOther, 5.0f, 0.0f, -1, 0.0f},
        {"not explosive", 14, false, uOther, 5.0f, 0.0f, -1, 0.0f},
        {"the player's own, before the delay", 14, true, m_xActor.GetGuid(), 5.0f, 0.0f, -1, 0.0f},
        {"the player's own at 15 m after the delay", 14, true, m_xActor.GetGuid(), 15.0f, 1.0f, 0, 0.75f},
        {"the player's own beyond 20 m, before the delay", 14, true, m_xActor.GetGuid(), 30.0f, 0.0f, 0, 0.5f},
        {"an unowned projectile is nobody's own", 14, true, 999, 30.0f, 0.0f, -1, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // The message only points at this structure, so it must stay alive until Create has read
        // it.
        ZT_Message_GenericProjectileClientUpdate xUpdate;
        xUpdate.xProjectile.uFlags = rxCase.bExplosive ? ZT_Message_ProjectileClientUpdate::kuFlagExplosive : 0u;
        xUpdate.xProjectile.uBlueprintTypeHash = 0x7A12u;
        xUpdate.xProjectile.xPhysical.uBlueprintHash = 0x5100u | rxCase.uCategory;
        xUpdate.xProjectile.uOwnerGuid = rxCase.uOwner;
        xUpdate.xProjectile.xVisualStartPosition = xUpdate.xProjectile.xPhysical.xPosition = Tolva_Vector_3(0.0f, 0.5f, rxCase.fMetres);
        Tolva_Message xMessage;
        xMessage.usMsgID = 168;
        xMessage.uEntityGuid = xMessage.uTargetGuid = 11344;
        xMessage.pData = &xUpdate;
        xMessage.uDataSize = sizeof xUpdate;
        // The test owns the projectile, and it is destroyed at the end of the pass. That lets each
        // case use guid 11344 again and keeps earlier projectiles out of the marker pass.
        std::unique_ptr<Tolva_Entity> pxMade(ZT_ClientProjectile_GenericProjectile::Create(&xMessage));
        auto* const pxProjectile = dynamic_cast<ZT_ClientProjectile_GenericProjectile*>(pxMade.get());
        ASSERT_NE(pxProjectile, nullptr) << rxCase.szName;
        // The projectile is updated at the case's age, then the clock goes back to 0 for the next
        // creation. The marker pass therefore runs at time 0, and the case after the delay passes
        // only because Update has already taken the age into account.
        Tolva_TimersTestAccess::SetGameTime(rxCase.fAge);
        pxProjectile->Update();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        // The update moves it along its blend: the player stands the case's distance behind where it is now.
        Tolva_Vector_3 const xAt = pxProjectile->GetCurrentPosition();
        m_xActor.TeleportTo(Tolva_Vector_3(xAt.x, xAt.y, xAt.z - rxCase.fMetres), Tolva_Matrix_3x3());
        for (RecordingIcon& rxIcon : axIcons)
            rxIcon.iRenders = 0;
        Handler::RenderHUDMarkers();
        // Checks all three icons, so a warning drawn on the wrong widget, or on two at once, fails
        // as surely as a missing one.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(axIcons[i].iRenders, i == rxCase.iIcon ? 1 : 0) << rxCase.szName << ", widget " << aiWidgets[i];
        if (rxCase.iIcon >= 0)
            EXPECT_NEAR(axIcons[rxCase.iIcon].afLast[3], rxCase.fAlpha, 1e-5f) << rxCase.szName;
    }
}

// The gauges' artillery walk sees the client projectiles of category 26
// only, with their distance to the local player's actor (none near without
// one). A link needs both objects' animations, which these have not.
TEST_F(HUDWorldAnswers, TheArtilleryWalkSeesCategory26ProjectilesAndTheirDistance)
{
    using Facts = ZT_HUD_GaugeNeighbours::FlareFacts;
    ItemCategories xCategories;
    struct Case
    {
        char const* szName;
        unsigned int uCategory;
        bool bLocalPlayer;
        int iSeen; // flares walked
        bool bAttached, bAttachedToPlayer;
        float fMetres; // the player's distance; < 0: no player actor
    } const axCases[] = {
        {"a flare 5 m away", 26, true, 1, false, false, 5.0f},
        {"a flare 30 m away", 26, true, 1, false, false, 30.0f},
        {"a grenade", 15, true, 0, false, false, 5.0f},
        {"a flare without a local player", 26, false, 1, false, false, -1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Game_Core::SetLocalPlayer(rxCase.bLocalPlayer ? &m_xPlayer : nullptr);
        ZT_Message_GenericProjectileClientUpdate xUpdate;
        xUpdate.xProjectile.uBlueprintTypeHash = 0x7A12u;
        xUpdate.xProjectile.xPhysical.uBlueprintHash = 0x5100u | rxCase.uCategory;
        xUpdate.xProjectile.xVisualStartPosition = xUpdate.xProjectile.xPhysical.xPosition = Tolva_Vector_3(0.0f, 0.5f, 0.0f);
        Tolva_Message xMessage;
        xMessage.usMsgID = 168;
        xMessage.uEntityGuid = xMessage.uTargetGuid = 11344;
        xMessage.fTime = 1.0f;
        xMessage.pData = &xUpdate;
        xMessage.uDataSize = sizeof xUpdate;
        std::unique_ptr<Tolva_Entity> pxMade(ZT_ClientProjectile_GenericProjectile::Create(&xMessage));
        auto* const pxProjectile = dynamic_cast<ZT_ClientProjectile_GenericProjectile*>(pxMade.get());
        ASSERT_NE(pxProjectile, nullptr) << rxCase.szName;
        Tolva_Vector_3 const xAt = pxProjectile->GetCurrentPosition();
        // The actor takes the flare's own height and x, so the gap lies along z alone and its
        // square is exact: 5 m gives 25 and 30 m gives 900. Without a local player the negative
        // distance counts as 0, which puts the actor right on the flare.
        m_xActor.TeleportTo(Tolva_Vector_3(xAt.x, xAt.y, xAt.z - (rxCase.fMetres > 0.0f ? rxCase.fMetres : 0.0f)), Tolva_Matrix_3x3());
        std::vector<Facts> axSeen;
        ZT_HUD_GaugeNeighbours::Get().ForEachArtilleryFlare(
            [](void* pContext, Facts const& rxFacts) {
                // The lambda captures nothing; the result vector reaches it through the context
                // pointer, and the facts are copied because the reference belongs to the walk.
                static_cast<std::vector<Facts>*>(pContext)->push_back(rxFacts);
                return true;
            },
            &axSeen);
        ASSERT_EQ(static_cast<int>(axSeen.size()), rxCase.iSeen) << rxCase.szName;
        if (axSeen.empty())
            continue;
        EXPECT_EQ(axSeen[0].bAttached, rxCase.bAttached) << rxCase.szName;
        EXPECT_EQ(axSeen[0].bAttachedToPlayer, rxCase.bAttachedToPlayer) << rxCase.szName;
        // Here the actor stands on the flare, so a distance measured to it would be 0. The answer
        // must instead be at least 400, which is 20 m squared, showing that an actor who is not
        // the local player's is not used.
        if (rxCase.fMetres < 0.0f)
            EXPECT_GE(axSeen[0].fDistanceSqd, 400.0f) << rxCase.szName;
        else if (!rxCase.bAttached)
            EXPECT_NEAR(axSeen[0].fDistanceSqd, rxCase.fMetres * rxCase.fMetres, 1e-2f) << rxCase.szName;
    }
}

// The gauges read the level's client wind under the game settings' switch
// and the hearing level the global properties read of the actor.
TEST_F(HUDWorldAnswers, TheGaugesReadTheLevelsWindAndTheActorsHearing)
{
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    // The wind strength and the difficulty's wind option are global settings, so both are saved
    // here and written back once the wind checks are done.
    unsigned int const uStrength = ZT_Settings::s_xGame.m_uWindStrength;
    bool const bWindOption = ZT_Settings::GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_WIND);
    ZT_Settings::GetDifficulty().SetWind(true);
    ZT_HUD_GaugeNeighbours::WindFacts xFacts;
    // The return value and bHasWind answer different questions. Strength 0 makes the call return
    // false, while strength 2 without a wind entity returns true with bHasWind false.
    ZT_Settings::s_xGame.m_uWindStrength = 0;
    EXPECT_FALSE(rxN.GetWindFacts(m_xActor.GetGuid(), xFacts)) << "switched off";
    ZT_Settings::s_xGame.m_uWindStrength = 2;
    ASSERT_TRUE(rxN.GetWindFacts(m_xActor.GetGuid(), xFacts));
    EXPECT_FALSE(xFacts.bHasWind) << "no wind in the level";
    {
        // Lives only in this block, so the level has no wind again afterwards. The facts are read
        // into a fresh structure to keep the earlier answer from showing through.
        ZT_ClientEntity_Affector_Wind xWind(11346);
        xWind.SetVelocity(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
        m_xActor.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
        ZT_HUD_GaugeNeighbours::WindFacts xWindy;
        ASSERT_TRUE(rxN.GetWindFacts(m_xActor.GetGuid(), xWindy));
        EXPECT_TRUE(xWindy.bHasWind);
        EXPECT_FLOAT_EQ(xWindy.xVelocity.x, 3.0f);
        EXPECT_FLOAT_EQ(xWindy.xActorPosition.y, 2.0f);
        Tolva_Vector_3 const xAim = m_xActor.GetAimDirection();
        EXPECT_FLOAT_EQ(xWindy.xAimDirection.z, xAim.z);
    }
    ZT_Settings::s_xGame.m_uWindStrength = uStrength;
    ZT_Settings::GetDifficulty().SetWind(bWindOption);

    EXPECT_FLOAT_EQ(rxN.GetHearingValue(m_xActor.GetGuid()), 0.0f) << "no senses: nothing heard";
    // Writes 1.5 for any guid but returns true only for the fixture actor's 11340. The query for
    // 11399 must therefore give 0 because of the false return, although the output was filled in.
    ZT_ClientEntity_Actor::SetFindPropertyStatePlaceholder([](unsigned int uGuid, ZT_ClientEntity_Actor::PropertyState& rxOut) {
        rxOut.fHearingLevel = 1.5f;
        return uGuid == 11340u;
    });
    EXPECT_FLOAT_EQ(rxN.GetHearingValue(11340), 1.5f);
    EXPECT_FLOAT_EQ(rxN.GetHearingValue(11399), 0.0f) << "no such actor";
    // The hook is global, so it is removed before the next test can read hearing through it.
    ZT_ClientEntity_Actor::SetFindPropertyStatePlaceholder(nullptr);
}

TEST_F(HUDWorldAnswers, TrapsReadTheHandlersColoursBinocularsAndTrapBand)
{
    ZT_ClientTrap_Neighbours const& rxDefault = ZT_ClientTrap_Neighbours::Get();
    // Four different values, all set before any is read back, so swapped indices or one setting
    // overwriting another would show.
    struct ColourCase
    {
        Colour eColour;
        unsigned int uIndex, uValue;
    } const axColours[] = {
        {Colour::RedTeam, 0, 0xFF110000u},
        {Colour::BlueTeam, 1, 0xFF000022u},
        {Colour::EnemyTrap, 2, 0xFF330000u},
        {Colour::FriendlyTrap, 3, 0xFF004400u},
    };
    for (ColourCase const& rxCase : axColours)
        EXPECT_EQ(rxDefault.GetHUDColour(rxCase.eColour), 0xFFFFFFFFu) << rxCase.uIndex << ": white until the settings say";
    for (ColourCase const& rxCase : axColours)
        Handler::Test_SetSettingsColour(rxCase.uIndex, rxCase.uValue);
    for (ColourCase const& rxCase : axColours)
        EXPECT_EQ(rxDefault.GetHUDColour(rxCase.eColour), rxCase.uValue) << rxCase.uIndex;

    for (bool const bIn : {true, false})
    {
        Handler::SetInBinoculars(bIn);
        EXPECT_EQ(rxDefault.IsInBinoculars(), bIn);
    }

    // The band alone: the state and display alphas do not lift a trap.
    ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
    // Both alphas are raised to 1 so that a trap at 30 m would become visible if either were mixed
    // in. The answer must stay 0, as the band alone gives.
    Handler::Test_SetHUDMarkerAlpha(Handler::HUDMARKER_TRAP, 1.0f);
    Handler::Test_SetDisplayHUDMarker(Handler::HUDMARKER_SHOWN, 1.0f);
    EXPECT_FLOAT_EQ(rxDefault.GetMarkerAlpha(Tolva_Vector_3(0, 0, 30), Handler::HUDMARKER_TRAP), 0.0f);
    EXPECT_NEAR(rxDefault.GetMarkerAlpha(Tolva_Vector_3(0, 0, 15), Handler::HUDMARKER_TRAP), 0.5f, 1e-5f);
    // The count is one past the last valid type. At 5 m the trap band would give 1, so the 0 comes
    // from the type being rejected.
    EXPECT_FLOAT_EQ(rxDefault.GetMarkerAlpha(Tolva_Vector_3(0, 0, 5), Handler::kuNumHUDMarkerTypes), 0.0f) << "no such type";
    // Undoes the two raised alphas, leaving the trap marker hidden.
    Handler::Test_SetHUDMarkerAlpha(Handler::HUDMARKER_TRAP, 0.0f);
    Handler::Test_SetDisplayHUDMarker(Handler::HUDMARKER_HIDDEN, 0.0f);
}

TEST_F(HUDWorldAnswers, APlayersSoundPulsesTheLiveHandlersNoiseMeter)
{
    Kovo_System::Initialise();
    Kovo_Project_System::TimeSinceLastFullMaskSound() = 60.0f;
    // The pulsing cases cover both ends of a range, 0x10000 and 0x10016. The query uses a type
    // that does pulse when registered, so only the query path can account for its silence.
    struct Case
    {
        char const* szName;
        bool bHandler, bQuery;
        unsigned int uType;
        bool bPulsed;
    } const axCases[] = {
        {"no handler", false, false, 0x10000, false},
        {"a pulsing type", true, false, 0x10000, true},
        {"the last pulsing type", true, false, 0x10016, true},
        {"a query", true, true, 0x10000, false},
        {"a type that does not pulse", true, false, 2, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Needed in every pass: without it the pulse from the two cases before the query could
        // still be set when the query is checked.
        Handler::Test_Reset();
        {
            // The inner scope destroys the handler before the next reset, and the pulse is read
            // while the handler is still alive.
            auto pxHandler = rxCase.bHandler ? std::make_unique<ZT_Actor_HUDHandler>(m_xActor) : nullptr;
            if (rxCase.bQuery)
                Kovo_Project_System::QueryRegisterSound(5, Tolva_Vector_3(), rxCase.uType, 1.0f);
            else
                Kovo_Project_System::RegisterSound(5, Tolva_Vector_3(), rxCase.uType, 1.0f);
            EXPECT_EQ(Handler::IsCurrentNoisePulsed(), rxCase.bPulsed) << rxCase.szName;
        }
    }
    Kovo_System::Shutdown();
    Tolva_TimersTestAccess::SetGameTime(0.0f);
}

// Without installed neighbours a received kill-zone notice is the HUD's
// kill-zone display's: shown in survival only, a non-finite time dropped.
TEST(HUDWorldAnswersKillZone, ZoneNoticesReachTheKillZoneDisplay)
{
    // Game mode is global and this test has no fixture, so it is saved here and put back at the
    // end.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Actor_HUDEventDisplays::Test_Reset();
    // The cases run as one sequence and must keep their order, since the display is not reset
    // between them. The second sets 30 s, the next two must leave that 30 untouched, and the last
    // ends it with a time of 0.
    struct Case
    {
        char const* szName;
        unsigned int uMode, uKind;
        float fTime;
        bool bActive;
        float fLeft;
    } const axCases[] = {
        {"activated outside survival", GAMEMODE_SNUFF_BOX, 0, 30.0f, false, 0.0f},
        {"activated", GAMEMODE_SURVIVAL, 0, 30.0f, true, 30.0f},
        {"a non-finite time keeps the display", GAMEMODE_SURVIVAL, 1, std::numeric_limits<float>::infinity(), true, 30.0f},
        {"an unknown kind keeps the display", GAMEMODE_SURVIVAL, 7, 5.0f, true, 30.0f},
        {"timed out", GAMEMODE_SURVIVAL, 1, 0.0f, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Zone_Neighbours::Get().ShowKillZoneNotice(rxCase.uKind, rxCase.fTime, 999);
        EXPECT_EQ(ZT_Actor_HUDEventDisplays::IsKillZoneActive(), rxCase.bActive) << rxCase.szName;
        EXPECT_FLOAT_EQ(ZT_Actor_HUDEventDisplays::GetKillZoneTimeLeft(), rxCase.fLeft) << rxCase.szName;
    }
    ZT_Settings::SetGameMode(uMode);
    ZT_Actor_HUDEventDisplays::Test_Reset();
}

// Without installed neighbours the settings' material-override rule reads
// the HUD handler's optics.
// The HUD waits out a full-screen fade: the default answer is the fade's.
TEST(HUDWorldAnswersFade, TheHUDSeesTheFullScreenFade)
{
    ZT_Actor_HUDHandler_Neighbours& rxDefault = ZT_Actor_HUDHandler_Neighbours::Get();
    // Checked first so that the later true can only come from BeginFade.
    EXPECT_FALSE(rxDefault.IsFadeActive());
    Tolva_FullScreenSFX_System::BeginFade(Tolva_FullScreenSFX_System::FADE_FROM, 1.0f, 0xFF000000u,
                                          Tolva_FullScreenSFX_System::EFFECT_SCREEN, false);
    EXPECT_TRUE(rxDefault.IsFadeActive());
    // Ends the fade at once instead of waiting for it to run out, which also keeps the global
    // effect from reaching later tests.
    Tolva_FullScreenSFX_System::CancelFade();
    EXPECT_FALSE(rxDefault.IsFadeActive());
}

TEST(HUDWorldAnswersSettings, TheSettingsReadTheHUDHandlersOptics)
{
    ZT_Actor_HUDHandler::Test_Reset();
    // Without optics the result is simply the flag passed in. With binoculars the flag is false
    // and the result is still true, so the flag no longer decides.
    struct Case
    {
        char const* szName;
        bool bBinoculars, bScope, bFlag, bEnabled;
    } const axCases[] = {
        {"no optics: the flag", false, false, false, false},
        {"no optics, flagged", false, false, true, true},
        {"binoculars: the difficulty alone", true, false, false, true},
        {"scope, flagged", false, true, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Actor_HUDHandler::SetInBinoculars(rxCase.bBinoculars);
        ZT_Actor_HUDHandler::SetInScope(rxCase.bScope);
        EXPECT_EQ(ZT_Settings::Neighbours().IsInBinoculars(), rxCase.bBinoculars) << rxCase.szName;
        EXPECT_EQ(ZT_Settings::Neighbours().IsInScope(), rxCase.bScope) << rxCase.szName;
        EXPECT_EQ(ZT_Settings::IsMaterialOverrideAndSkinEffectEnabled(rxCase.bFlag), rxCase.bEnabled) << rxCase.szName;
    }
    // Compared with the handler's own answer, not a fixed value, because the point is that the
    // settings forward the question.
    EXPECT_EQ(ZT_Settings::Neighbours().IsHUDEnabled(), ZT_Actor_HUDHandler::IsHUDEnabled());
    ZT_Actor_HUDHandler::Test_Reset();
}

// The difficulty's HUD switches, off.
struct SwitchesOff : ZT_Actor_HUDHandler_Neighbours
{
    SwitchesOff() { Set(this); }
    ~SwitchesOff() override { Set(nullptr); }
    DifficultySwitches GetDifficultySwitches() override
    {
        // Only the AI state text is turned off; the other switches keep the defaults of
        // DifficultySwitches.
        DifficultySwitches xSwitches;
        xSwitches.bAIStateText = false;
        return xSwitches;
    }
};

TEST(HUDWorldAnswersSettings, ApplyingTheDifficultyRecomputesTheHUDsSwitches)
{
    ZT_Actor_HUDHandler::Test_Reset();
    // Computes the switches from the default neighbours first. The text must be on at this point,
    // or finding it off later would prove nothing.
    ZT_Actor_HUDHandler::UpdateDifficulty();
    ASSERT_TRUE(ZT_Actor_HUDHandler::IsAIStateTextEnabled());
    {
        // Applying the difficulty must make the HUD ask its neighbours again; the handler's own
        // update is deliberately not called inside this block.
        SwitchesOff xOff;
        ZT_Settings::ApplyDifficulty();
        EXPECT_FALSE(ZT_Actor_HUDHandler::IsAIStateTextEnabled());
    }
    // The handler keeps the computed switches, so they are worked out again once the default
    // neighbours are back.
    ZT_Actor_HUDHandler::UpdateDifficulty();
    ZT_Actor_HUDHandler::Test_Reset();
}

// Applying the difficulty hands it to every live AI sniper's brain, and to no
// other actor.
TEST(HUDWorldAnswersSettings, ApplyingTheDifficultyReachesTheAISnipers)
{
    // Stands in for the AI's actor records and notes which guids are handed the difficulty, in
    // order. GetProxyRecord does not check its index, so callers must stay below
    // GetNumProxyRecords.
    struct Proxies : Kovo_Project_Neighbours
    {
        std::vector<ProxyRecord> axRecords;
        std::vector<unsigned int> auUpdated;
        unsigned int GetNumProxyRecords() override { return static_cast<unsigned int>(axRecords.size()); }
        bool GetProxyRecord(unsigned int u, ProxyRecord& rxRecord) override
        {
            rxRecord = axRecords[u];
            return true;
        }
        bool UpdateBrainDifficulty(unsigned int uGuid) override
        {
            auUpdated.push_back(uGuid);
            return true;
        }
    } xProxies;
    auto Record = [](unsigned int uGuid, unsigned int uEnemyType, bool bDead, bool bPlayer) {
        Kovo_Project_Neighbours::ProxyRecord xRecord;
        xRecord.uGuid = uGuid;
        xRecord.uEnemyType = uEnemyType;
        xRecord.bDead = bDead;
        xRecord.bPlayer = bPlayer;
        return xRecord;
    };
    // Each rejected record differs from an accepted one in a single property: 22 in enemy type, 23
    // in being dead, 24 in being a player. 21 and 25 stand at the two ends, so a walk that stops
    // at the first match or skips the last record fails.
    xProxies.axRecords = {Record(21, 1, false, false), Record(22, 0, false, false), Record(23, 1, true, false),
                          Record(24, 1, false, true), Record(25, 1, false, false)};
    Kovo_Project_Neighbours::Install(&xProxies);
    ZT_Actor_HUDHandler::Test_Reset();
    ZT_Settings::ApplyDifficulty();
    // Uninstalled before the checks, because the installed pointer refers to a local object.
    Kovo_Project_Neighbours::Install(nullptr);
    ZT_Actor_HUDHandler::Test_Reset();
    EXPECT_EQ((std::vector<unsigned int>{21, 25}), xProxies.auUpdated);
}
// The reticule's probe: the nearest hit along the aim within the length,
// never the shooter itself; a live actor is damageable or protected by its
// allegiance rule against the shooter (a same-side soldier only with friendly
// fire on), a dead one or any other entity is neither.
bool ReticuleProbeExcludes(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    // An EXPECT, since the fatal ASSERT macros return void and cannot be used in a function that
    // returns bool. The query is then passed on unchanged to the test world.
    EXPECT_EQ(pxQuery->uExcludeMask, Tolva_LOS_InputData::kuDefaultExcludeMask | ZT_HUD_GaugeNeighbours::kuReticuleExcludeBit);
    return Tolva_LOS_TestWorld::Environment(pxQuery, pxAnswer);
}

TEST_F(HUDWorldAnswers, TheReticuleProbeTellsDamageableFromProtectedActors)
{
    using Hit = ZT_HUD_GaugeNeighbours::ProbeHit;
    using Body = Tolva_LOS_TestWorld::Body;
    // No actor is made with kuNoActor. Its body carries the actor class like the others, so the
    // probe has to find out by guid that there is no actor behind it.
    constexpr unsigned int kuSoldier = 11350, kuNoActor = 11360;
    bool const bFriendlyFire = ZT_Settings::s_xGame.m_bFriendlyFire;
    m_xActor.MakePlayer(11341);
    ZT_ClientEntity_Actor xSoldier{ZT_ClientEntity_Actor::kusClassID, kuSoldier};
    xSoldier.MakeAI(kuSoldier + 1000);
    Tolva_LOS_TestWorld::Install();
    // Set after Install so that the wrapper is the function the probe reaches. It checks the
    // exclude mask on each query and leaves the answer to the test world.
    Tolva_LOS::s_xPopulations.pfnEnvironment = &ReticuleProbeExcludes;
    // The soldier's body always stands at 10, so a wall at 5 hides it and a length of 8 falls
    // short of it. The dead and non-actor cases have friendly fire on, so protection cannot be the
    // reason they are not damageable.
    struct Case
    {
        char const* szName;
        float fWall; // 0: none
        unsigned int uBody;
        float fHealth;
        bool bDeadBody;
        bool bFriendlyFire;
        float fLength;
        Hit eHit;
    } const axCases[] = {
        {"nothing along the aim", 0.0f, 0, 100.0f, false, false, 100.0f, Hit::Nothing},
        {"a wall", 5.0f, 0, 100.0f, false, false, 100.0f, Hit::StaticEnvironment},
        {"a same-side soldier, friendly fire off", 0.0f, kuSoldier, 100.0f, false, false, 100.0f, Hit::ProtectedActor},
        {"a same-side soldier, friendly fire on", 0.0f, kuSoldier, 100.0f, false, true, 100.0f, Hit::DamageableActor},
        {"a soldier behind a wall", 5.0f, kuSoldier, 100.0f, false, true, 100.0f, Hit::StaticEnvironment},
        {"a soldier beyond the length", 0.0f, kuSoldier, 100.0f, false, true, 8.0f, Hit::Nothing},
        {"a dead soldier", 0.0f, kuSoldier, 0.0f, false, true, 100.0f, Hit::Other},
        {"a placed dead body", 0.0f, kuSoldier, 100.0f, true, true, 100.0f, Hit::Other},
        {"an entity that is no actor", 0.0f, kuNoActor, 100.0f, false, true, 100.0f, Hit::Other},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_LOS_TestWorld::s_axWalls.clear();
        Tolva_LOS_TestWorld::s_axBodies.clear();
        if (rxCase.fWall > 0.0f)
            Tolva_LOS_TestWorld::s_axWalls.push_back({rxCase.fWall, 0});
        // The shooter stands in its own aim, nearer than anything.
        Tolva_LOS_TestWorld::s_axBodies.push_back(Body{m_xActor.GetGuid(), 1.0f, ZT_ClientEntity_Actor::kusClassID, true});
        if (rxCase.uBody)
            Tolva_LOS_TestWorld::s_axBodies.push_back(Body{rxCase.uBody, 10.0f, ZT_ClientEntity_Actor::kusClassID, true});
        // One soldier serves all cases, so health and the dead-body flag are written each time;
        // otherwise the case with zero health would leave the next one dead for the wrong reason.
        xSoldier.InitialiseHealth(rxCase.fHealth);
        xSoldier.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleDeadBody, rxCase.bDeadBody);
        ZT_Settings::s_xGame.m_bFriendlyFire = rxCase.bFriendlyFire;
        EXPECT_EQ(ZT_HUD_GaugeNeighbours::Get().ProbeReticule(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(1, 0, 0), rxCase.fLength,
                                                             m_xActor.GetGuid()),
                  rxCase.eHit)
            << rxCase.szName;
    }
    // Friendly fire and the line-of-sight hooks are global, so both are put back for the tests
    // that follow.
    ZT_Settings::s_xGame.m_bFriendlyFire = bFriendlyFire;
    Tolva_LOS_TestWorld::Uninstall();
}

} // namespace zt_hud_world_answers_test
