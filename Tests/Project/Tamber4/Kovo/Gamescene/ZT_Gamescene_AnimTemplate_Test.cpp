#include "Project/Tamber4/Kovo/Gamescene/ZT_Gamescene_AnimTemplate.h"

#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_gamescene_animtemplate_test
{
using Template = ZT_Gamescene_AnimTemplate;

// The record forms: a framework record alone keeps the stow switch on; the
// game's wrapper (1000) carries it after the framework's record; any other
// first word above the framework's versions, or a wrapper without its
// switch, is refused.
TEST(ZT_Gamescene_AnimTemplate, RecordFormsAndTheStowSwitch)
{
    struct Case
    {
        char const* szName;
        unsigned int uFirstWord; // 0: the framework's record alone
        int iSwitch;             // -1: none written
        bool bRead;
        bool bStow;
    };
    for (Case const& c : {Case{"framework record", 0u, -1, true, true}, Case{"game record, off", 1000u, 0, true, false},
                          Case{"game record, on", 1000u, 1, true, true}, Case{"game record, no switch", 1000u, -1, false, true},
                          Case{"another word", 1001u, 0, false, true}, Case{"word past the framework", 0x10000u, 0, false, true}})
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(512u);
        if (c.uFirstWord)
            xOut << c.uFirstWord;
        Kovo_TestAnimTemplates::WriteTemplate(xOut, 40u, {});
        if (c.iSwitch >= 0)
            xOut << static_cast<unsigned char>(c.iSwitch);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Template xTemplate;
        EXPECT_EQ(c.bRead, xTemplate.ReadFromChunkStream(xIn, Kovo_Gamescene_AnimTemplate_Entry::kuNoOldEntryType));
        EXPECT_EQ(c.bStow, xTemplate.GetStowWeapon());
        if (c.bRead)
        {
            EXPECT_EQ(40u, xTemplate.GetID());
            EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        }
        else if (c.uFirstWord != 1000u)
        {
            EXPECT_EQ(4u, xIn.GetPosition()); // the word, nothing more
        }
    }
}

// The factory: fidget templates for type 1, the game's template for every
// other type.
TEST(ZT_Gamescene_AnimTemplate, TheFactoryMakesFidgetsForTypeOneAndGameTemplatesOtherwise)
{
    ZT_Gamescene_AnimTemplate_System xSystem;
    for (unsigned int uType : {0u, 1u, 2u, 7u})
    {
        SCOPED_TRACE(uType);
        std::unique_ptr<Kovo_Gamescene_AnimTemplate> pxTemplate(xSystem.CreateAnimTemplate(uType));
        ASSERT_NE(nullptr, pxTemplate);
        if (uType == 1u)
        {
            EXPECT_EQ(Kovo_Gamescene_AnimTemplate::kuTypeFidget, pxTemplate->GetType());
            EXPECT_EQ(nullptr, dynamic_cast<Template*>(pxTemplate.get()));
            continue;
        }
        EXPECT_EQ(Kovo_Gamescene_AnimTemplate::kuTypePlain, pxTemplate->GetType());
        Template const* const pxGame = dynamic_cast<Template*>(pxTemplate.get());
        ASSERT_NE(nullptr, pxGame);
        EXPECT_TRUE(pxGame->GetStowWeapon());
    }
}
} // namespace zt_gamescene_animtemplate_test
