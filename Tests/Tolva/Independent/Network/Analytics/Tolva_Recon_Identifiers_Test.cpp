/*
 * Checks the constant tables of analytics identifiers against the hash function that gives them
 * their values. The first test walks a table of identifiers and expected numbers, some computed by
 * Tolva_GetHashID at run time and some written as literals. The second compares identifiers with
 * one another and then looks up single entries of the index tables, where the position of an entry
 * is what matters. Nothing is set up or shared between the two tests, so they can run in either
 * order.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"

#include <gtest/gtest.h>

namespace tolva_recon_identifiers_test
{
// Each identifier against the hash of the text the service knows it by.
TEST(Tolva_Recon_Identifier, ValuesAreTheHashesOfTheirTexts)
{
    struct Case
    {
        // A reference, so the row reads the identifier object itself and the failure message can
        // print its szName.
        Tolva_Recon_Identifier const& rxId;
        unsigned int uExpected;
    };
    // xTAG appears twice on purpose: the literal pins the hash function as well as the identifier.
    // For "tag" the character codes give 116*31*31 + 97*31 + 103 = 114586, so a change to the hash
    // that moved both sides of the other rows together would still fail here.
    Case const aCases[] = {
        {Tolva_Recon_Param::xTAG, 114586u},
        {Tolva_Recon_Param::xTAG, Tolva_GetHashID("tag")},
        {Tolva_Recon_Event::xLOBBY_CREATE, Tolva_GetHashID("lobbycreate")},
        {Tolva_Recon_Value::xINDEX_LIVE, Tolva_GetHashID("live")},
        {Tolva_Recon_Value::xPLATFORM_IOS, Tolva_GetHashID("ios")},
        {Tolva_Recon_Value::xCATEGORY_GAME, Tolva_GetHashID("categorygame")},
        {Tolva_Recon_Value::xCONTROLLER_DS4, Tolva_GetHashID("controllerds4")},
        {Tolva_Recon_Value::xLOBBY_VISIBILITY_PUBLIC, Tolva_GetHashID("public")},
        {Tolva_Recon_Param::xMETRIC_FPS, Tolva_GetHashID("metric_fps")},
        {Tolva_Recon_Param::xPLAYER_SPEED, Tolva_GetHashID("speed")},
        {Tolva_Recon_Param::xMETA_NOT_READY_TOTAL, Tolva_GetHashID("metanotready")},
        {Tolva_Recon_Param::xDIRECTX_BUILD, Tolva_GetHashID("directx")},
        {Tolva_Recon_Param::XMULTIPLAYER_ROUNDS, Tolva_GetHashID("multiplayerrounds")},
        {Tolva_Recon_Param::xMETRIC_SOUND_EVENTS, 0x0C12AED9u},
        {Tolva_Recon_Value::xCHINESE_SIMPLIFIED, 0x50C60416u},
        {Tolva_Recon_Value::xCHINESE_TRADITIONAL, 0xB8C81BBDu},
        {Tolva_Recon_Value::xPORTUGUESE_BRAZILIAN, 0xAECB3AD2u},
        {Tolva_Recon_Value::xSPANISH_MEXICAN, 0x156CEA16u},
        {Tolva_Recon_Value::xPROJECT_NAME, Tolva_GetHashID("Tamber4")},
        {ZT_Recon_Value::xWEAKSPOT_1, Tolva_GetHashID("weakspot_1")},
        {ZT_Recon_Value::xEND_GAME_REASON_DESIGN_REQUEST, Tolva_GetHashID("design")},
        {ZT_Recon_Value::xEND_GAME_REASON_MIGRATION_OCCURRED, Tolva_GetHashID("migration")},
        {ZT_Recon_Value::xEND_GAME_REASON_LATE_TO_PARTY, Tolva_GetHashID("latetoparty")},
        {ZT_Recon_Value::xGAME_RESULT_WIN, Tolva_GetHashID("win")},
        {ZT_Recon_Value::xKILLCAM_BULLET, Tolva_GetHashID("bullet")},
        {ZT_Recon_Value::xPICKUP_TYPE_HELMETS, Tolva_GetHashID("helmets")},
        {ZT_Recon_Value::xINTERACT_OPEN_DOOR, Tolva_GetHashID("opendoor")},
        {ZT_Recon_Value::xINTERACT_SEARCH_CORPSE, Tolva_GetHashID("interactsearchcorpse")},
        {ZT_Recon_Value::xINTERACT_SET_BOOBY_TRAP, Tolva_GetHashID("interactsetboobytrap")},
        {ZT_Recon_Value::xALERT_STATE_ALERT, Tolva_GetHashID("alertstatealert")},
        {ZT_Recon_Value::xATTACK_TYPE_MELEE, Tolva_GetHashID("attacktypemelee")},
        {ZT_Recon_Param::xPICKUP_AMMO_TYPE, Tolva_GetHashID("ammotype")},
        {ZT_Recon_Param::xPICKUP_COLLECTIBLE_TYPE, Tolva_GetHashID("collectibletype")},
        {ZT_Recon_Param::xPICKUP_ITEM_TYPE, Tolva_GetHashID("itemtype")},
    };
    // EXPECT rather than ASSERT, so one run lists all the mismatching identifiers by name.
    for (Case const& xCase : aCases)
        EXPECT_EQ(xCase.rxId.uValue, xCase.uExpected) << xCase.rxId.szName;
}

// The same text gives the same value in every group; the languages 1 to 4
// differ from language 0 only by their last character.
TEST(Tolva_Recon_Identifier, SameTextSameValueAndTheNumberedLanguages)
{
    EXPECT_EQ(Tolva_Recon_Value::xINDEX_DEVELOPMENT.uValue, Tolva_Recon_Value::xPLATFORM_DEVELOPMENT.uValue);
    EXPECT_EQ(ZT_Recon_Value::xINTERACT_SEARCH_CORPSE.uValue, Tolva_GetHashID("interactsearchcorpse"));
    // Two similar names with different texts: the plain one must not be given the text of the
    // "interact" one.
    EXPECT_NE(ZT_Recon_Value::xSEARCH_CORPSE.uValue, ZT_Recon_Value::xINTERACT_SEARCH_CORPSE.uValue);
    Tolva_Recon_Identifier const* apxNumbered[] = {&Tolva_Recon_Value::xLANGUAGE1, &Tolva_Recon_Value::xLANGUAGE2,
                                                   &Tolva_Recon_Value::xLANGUAGE3, &Tolva_Recon_Value::xLANGUAGE4};
    // The last character enters the hash with weight one, so a final digit one higher gives a
    // value one higher: u = 0 expects xLANGUAGE1 to be xLANGUAGE0 + 1, and u = 3 expects
    // xLANGUAGE4 to be xLANGUAGE0 + 4.
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_EQ(apxNumbered[u]->uValue, Tolva_Recon_Value::xLANGUAGE0.uValue + u + 1);
    // From here on addresses are compared, not values, so an entry must be the named object
    // itself. Inserting or removing an entry before one of these positions shifts it and fails the
    // check.
    EXPECT_EQ(Tolva_Recon_Value::apxLanguageIdentifiers[31], &Tolva_Recon_Value::xLANGUAGE0);
    EXPECT_EQ(Tolva_Recon_Value::apxCategoryIdentifiers[6], &Tolva_Recon_Value::xCATEGORY_GAME_STATE);
    // The index counts from 0 and the slot names from 1, so index 5 is slot 6.
    EXPECT_EQ(ZT_Recon_Param::apxLoadoutSlotIdentifiers[5], &ZT_Recon_Param::xLOADOUT_SLOT_6);
    EXPECT_EQ(ZT_Recon_Value::apxInteractIdentifiers[38], &ZT_Recon_Value::xINTERACT_USE_RADIO_02);
    EXPECT_EQ(ZT_Recon_Value::apxActorMoveIdentifiers[19], &ZT_Recon_Value::xGRABBED);
}
} // namespace tolva_recon_identifiers_test
