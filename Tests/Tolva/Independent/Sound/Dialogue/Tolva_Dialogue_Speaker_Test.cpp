// Where a dialogue line's speaker speaks from: a player entity of the
// speaker's guid answers when no client entity or cutscene actor does.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"

#include <gtest/gtest.h>

namespace tolva_dialogue_speaker_test
{
class Speaker final : public Tolva_Entity_Player
{
public:
    Speaker(unsigned int uGuid, bool bHasPosition) : Tolva_Entity(9, uGuid), Tolva_Entity_Player(9, uGuid, false), m_bHasPosition(bHasPosition) {}
    bool GetPositionForDialogue(Tolva_Vector_3& rxPosition) const override
    {
        rxPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        return m_bHasPosition;
    }

private:
    bool m_bHasPosition;
};

TEST(Tolva_Dialogue_Speaker, APlayerEntityGivesItsDialoguePositionWhenNothingElseHasTheGuid)
{
    Tolva_Vector_3 xPosition(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(Tolva_Dialogue_ActiveLine::FindSpeakerPosition(4242u, xPosition));
    {
        Speaker const xSpeaker(4242u, true);
        ASSERT_TRUE(Tolva_Dialogue_ActiveLine::FindSpeakerPosition(4242u, xPosition));
        EXPECT_FLOAT_EQ(xPosition.x, 1.0f);
        EXPECT_FLOAT_EQ(xPosition.z, 3.0f);
        EXPECT_FALSE(Tolva_Dialogue_ActiveLine::FindSpeakerPosition(4243u, xPosition));
    }
    // A player without a dialogue position, and a player gone, give none.
    Speaker const xSilent(4244u, false);
    EXPECT_FALSE(Tolva_Dialogue_ActiveLine::FindSpeakerPosition(4244u, xPosition));
    EXPECT_FALSE(Tolva_Dialogue_ActiveLine::FindSpeakerPosition(4242u, xPosition));
}
} // namespace tolva_dialogue_speaker_test
