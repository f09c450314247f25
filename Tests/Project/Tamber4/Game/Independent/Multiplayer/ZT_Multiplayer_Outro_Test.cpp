// The survival outro's state answers from the level's cutscenes: none, not
// yet played (or playing), played.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

#include <gtest/gtest.h>

namespace ZT_Multiplayer_Outro_Test
{
// Takes one cutscene from absent to finished and checks the default neighbours' answer at each
// step: 0 with none, 1 from its adding until its end, 2 once finished. The cutscene handler is
// shared static state, so it is reset at both ends.
TEST(ZT_Multiplayer_Outro, TheOutroIsWaitedForUntilItHasPlayed)
{
    Tolva_Cutscene_System::Reset();
    ZT_Multiplayer_Neighbours xDefault;
    EXPECT_EQ(xDefault.GetOutroCutsceneState(), 0u);
    xDefault.StartOutroCutscene();   // no controller: nothing
    auto* const pxOutro = new Tolva_Cutscene(Tolva_String(ZT_Multiplayer_Neighbours::kszOutroCutscene));
    pxOutro->m_iFlags = 0;
    pxOutro->m_fEndTime = 2.0f;
    Tolva_Cutscene_System::s_xHandler.AddCutscene(pxOutro);
    // The lookup goes by the hash of the name, so the cutscene must carry exactly kszOutroCutscene
    // to be found.
    ASSERT_EQ(Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(ZT_Multiplayer_Neighbours::kszOutroCutscene)), pxOutro);
    EXPECT_EQ(xDefault.GetOutroCutsceneState(), 1u) << "not started";
    pxOutro->Initialise(false);
    EXPECT_EQ(xDefault.GetOutroCutsceneState(), 1u) << "playing";
    pxOutro->Finish();
    EXPECT_EQ(xDefault.GetOutroCutsceneState(), 2u);
    Tolva_Cutscene_System::Reset();
}
} // namespace ZT_Multiplayer_Outro_Test
