// Menu modifiers: typed values and their getters, the data type of each
// modify type, the active state from conditions and object updates, copies,
// texture names, and the widget sound bits.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tolva_guimenu_modifier_test
{
using namespace Tolva_TestMenuRecords;

// Succeeds only if the record is accepted and read to its last byte, so a reader that stops early
// fails just like one that rejects the data.
bool Read(Bytes const& rxBytes, Tolva_GUIMenu_Modifier& rxModifier)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return rxModifier.ReadFromChunkStream(xReader) && xReader.GetPosition() == rxBytes.size();
}

// Which getters give a non-neutral answer, one bit per data type 1-10.
unsigned int AnsweringGetters(Tolva_GUIMenu_Modifier const& x)
{
    // Calls the getters whatever type is stored. A getter of another type has to return its
    // neutral value and must not reinterpret the stored bytes.
    Tolva_RGBA const xColour = x.GetColourData();
    Tolva_GUIMenu_UV_Set const xUV = x.GetUVSetData();
    Tolva_GUIMenu_TextPageAndID const xText = x.GetTextPageAndIDData();
    // The order matters: entry u belongs to data type u + 1. Neutral means zero for most entries,
    // -1 for a texture index, and anything but the test's word for the texts.
    bool const abAnswers[10] = {x.GetUIntData() != 0,
                                x.GetIntData() != 0,
                                x.GetFloatData() != 0.0f,
                                xColour.r != 0.0f || xColour.a != 0.0f,
                                x.GetVector2Data().x != 0.0f,
                                std::wstring(x.GetUnicodeCharStringData()) == L"hi",
                                std::string(x.GetCharStringData()) == "hi",
                                xUV.afUV[0] != 0.0f || xUV.afUV[3] != 0.0f,
                                x.GetTextureIndexData() != -1,
                                xText.uPage != 0 || xText.uID != 0};
    unsigned int uBits = 0;
    // A stored float, data type 3, answers at index 2 and gives 1 << 2 = 4. A second bit would
    // mean that a getter of a foreign type had answered too.
    for (unsigned int u = 0; u < 10; ++u)
        uBits |= abAnswers[u] ? 1u << u : 0u;
    return uBits;
}

TEST(GUIMenuModifier, EachGetterAnswersOnlyItsOwnDataType)
{
    struct Case
    {
        char const* szName;
        // Brings a new modifier into the state under test, in some cases through several setters
        // in a row.
        std::function<void(Tolva_GUIMenu_Modifier&)> fnSet;
        unsigned int uDataType;
        unsigned int uAnswers;
    };
    // The short colour stores a float and then relabels it as type 4. A colour needs four floats,
    // so its getter has to check the stored size and stay neutral. Room reserved without a value
    // gives no answer either, and a null text leaves the 7 and its type untouched.
    Case const axCases[] = {
        {"none", [](Tolva_GUIMenu_Modifier&) {}, 0, 0},
        {"unsigned", [](Tolva_GUIMenu_Modifier& x) { x.SetData(7u); }, 1, 1u << 0},
        {"int", [](Tolva_GUIMenu_Modifier& x) { x.SetData(-3); }, 2, 1u << 1},
        {"float", [](Tolva_GUIMenu_Modifier& x) { x.SetData(0.5f); }, 3, 1u << 2},
        {"colour", [](Tolva_GUIMenu_Modifier& x) { x.SetData(Tolva_RGBA(1.0f, 0.8f, 0.2f, 1.0f)); }, 4, 1u << 3},
        {"vector", [](Tolva_GUIMenu_Modifier& x) { x.SetData(Tolva_Vector_2(20.0f, 0.0f)); }, 5, 1u << 4},
        {"wide text", [](Tolva_GUIMenu_Modifier& x) { x.SetData(L"hi"); }, 6, 1u << 5},
        {"narrow text", [](Tolva_GUIMenu_Modifier& x) { x.SetData("hi"); }, 7, 1u << 6},
        {"uv set", [](Tolva_GUIMenu_Modifier& x) { x.SetData(Tolva_GUIMenu_UV_Set{0.25f, 0.0f, 0.5f, 1.0f}); }, 8, 1u << 7},
        {"texture", [](Tolva_GUIMenu_Modifier& x) { x.SetTextureIndexData(3); }, 9, 1u << 8},
        {"page and id", [](Tolva_GUIMenu_Modifier& x) { x.SetData(Tolva_GUIMenu_TextPageAndID{0, 0x1234}); }, 10, 1u << 9},
        // A null text changes nothing; a later setter releases the old value.
        {"null text", [](Tolva_GUIMenu_Modifier& x) { x.SetData(7u); x.SetData(static_cast<wchar_t const*>(nullptr)); }, 1, 1u << 0},
        {"replaced", [](Tolva_GUIMenu_Modifier& x) { x.SetData(L"hi"); x.SetData(0.5f); }, 3, 1u << 2},
        // A colour whose record kept 4 bytes, and room for a type outside 1-10.
        {"short colour", [](Tolva_GUIMenu_Modifier& x) { x.SetData(1.0f); x.m_uDataType = 4; }, 4, 0},
        {"room outside", [](Tolva_GUIMenu_Modifier& x) { x.AllocateDataSpace(11, 8); }, 11, 0},
        {"room for text", [](Tolva_GUIMenu_Modifier& x) { x.AllocateDataSpace(6, 4); }, 6, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_GUIMenu_Modifier xModifier;
        rxCase.fnSet(xModifier);
        EXPECT_EQ(xModifier.m_uDataType, rxCase.uDataType);
        EXPECT_EQ(AnsweringGetters(xModifier), rxCase.uAnswers);
    }
    Tolva_GUIMenu_Modifier xColour;
    // Green and alpha take no part in the bit test above, so they are checked here. Exact
    // comparison works because the values are stored, not calculated.
    xColour.SetData(Tolva_RGBA(1.0f, 0.8f, 0.2f, 0.5f));
    EXPECT_EQ(xColour.GetColourData().g, 0.8f);
    EXPECT_EQ(xColour.GetColourData().a, 0.5f);
}

TEST(GUIMenuModifier, DataTypeOfEachModifyType)
{
    // Pairs of modify type and expected data type; 1, for example, takes a vector, data type 5.
    // Types that carry no data give 0, and so does a number as far out as 0xFFFFFFFF.
    unsigned int const aauCases[][2] = {{0, 0},  {1, 5},  {2, 4},  {3, 2},  {6, 6},  {9, 1},  {10, 10}, {12, 7},
                                        {13, 9}, {14, 8}, {15, 3}, {22, 0}, {23, 2}, {36, 0}, {37, 4},  {40, 4},
                                        {41, 0}, {0xFFFFFFFF, 0}};
    for (auto const& rauCase : aauCases)
        EXPECT_EQ(Tolva_GUIMenu_Modifier::GetDataTypeForModifyType(rauCase[0]), rauCase[1]) << rauCase[0];
}

// Condition lists answer what the test says.
bool g_bConditionsHold = true;
// Ignores the list it is given and returns the global switch, so the tests need no real condition
// variables. It has to be a plain function because it is installed through a function pointer.
bool FakeIsConditionMet(Tolva_GUIMenu_ConditionVarManager const&) { return g_bConditionsHold; }

struct GUIMenuModifierActive : ::testing::Test
{
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        // Only the condition check is replaced; the other entries keep what the default
        // constructor gives them.
        Tolva_GUIMenu_Binding_Neighbours xFake;
        xFake.pfnIsConditionMet = &FakeIsConditionMet;
        Tolva_GUIMenu_Binding_Neighbours::Install(xFake);
    }
    void TearDown() override
    {
        // The switch is global, so it is restored here in case a test ends while it is false.
        g_bConditionsHold = true;
        Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
        Tolva_GUIMenu_System::Reset();
    }
    // Builds a colour modifier for state bit 0x8. AddModifier stores a modifier of its own, so
    // returning a temporary is enough.
    static Tolva_GUIMenu_Modifier Colour(bool bConditions)
    {
        Tolva_GUIMenu_Modifier xModifier;
        xModifier.m_uModifyType = TOLVA_GUIMENU_MODIFY_COLOUR;
        xModifier.m_uStateMask = 0x8;
        xModifier.SetData(Tolva_RGBA(1.0f, 0.8f, 0.2f, 1.0f));
        // One default condition makes the list non-empty. Its content does not matter, because the
        // installed function answers for it.
        if (bConditions)
            xModifier.m_xConditions.m_axConditions.resize(1);
        return xModifier;
    }
};

TEST_F(GUIMenuModifierActive, InactiveUntilItsObjectUpdatesThenFollowsItsConditions)
{
    Tolva_GUIMenu_Root xObject(1001);
    // Index 0 has no conditions and index 1 has one; the checks below rely on this order.
    xObject.AddModifier(Colour(false));
    xObject.AddModifier(Colour(true));
    EXPECT_FALSE(xObject.GetModifier(0)->IsActive());
    g_bConditionsHold = false; // blocked: only the one without conditions
    // No time passes, yet the active states are worked out: they depend on Update being called,
    // not on its step.
    xObject.Update(0.0f);
    EXPECT_TRUE(xObject.GetModifier(0)->IsActive());
    EXPECT_FALSE(xObject.GetModifier(1)->IsActive());
    g_bConditionsHold = true;
    xObject.Update(0.0f);
    // An active modifier applies if its mask shares a bit with the state: 0x8 & 0xA is 0x8, while
    // 0x8 & 0x2 in the next check is 0.
    EXPECT_TRUE(xObject.GetModifier(1)->AppliesInState(0x8 | 0x2));
    EXPECT_FALSE(xObject.GetModifier(1)->AppliesInState(0x2));
    // The array growing keeps the active states; a copy is inactive until
    // its own object updates.
    for (int i = 0; i < 8; ++i)
        xObject.AddModifier(Colour(false));
    // Ten modifiers are held by now. The object is asked again for index 0, since a pointer kept
    // from before the additions could point into the old array.
    EXPECT_TRUE(xObject.GetModifier(0)->IsActive());
    // The copy takes the value but not the active state, which belongs to the object that did the
    // updating.
    Tolva_GUIMenu_Modifier const xCopy(*xObject.GetModifier(0));
    EXPECT_FALSE(xCopy.IsActive());
    EXPECT_EQ(xCopy.GetColourData().b, 0.2f);
}

// The menu step updates the open pages, which refresh their objects'
// modifiers; a page that is only loaded is left as it is.
TEST_F(GUIMenuModifierActive, TheMenuStepRefreshesTheOpenPagesModifiers)
{
    // Kept for the checks only; the menu list holds the pages and each page holds its child.
    Tolva_GUIMenu_Root* apxChildren[2] = {};
    Tolva_GUIMenu_Menu_Page* apxPages[2] = {};
    for (unsigned int u = 0; u < 2; ++u)
    {
        auto* pxPage = new Tolva_GUIMenu_Menu_Page();
        pxPage->SetID(0x51 + u);
        pxPage->SetNameHash(0x51 + u);
        auto* pxChild = new Tolva_GUIMenu_Root(1001);
        // Both the child and the page itself get a modifier, so the test covers the page's own
        // refresh as well as the pass over its contents.
        pxChild->AddModifier(Colour(false));
        pxPage->AddModifier(Colour(false));
        pxPage->AddToThisContainer(pxChild);
        ASSERT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
        apxPages[u] = pxPage;
        apxChildren[u] = pxChild;
    }
    // Only page 0x51 is opened. Page 0x52 is in the same list, so an update that ran over every
    // loaded page would show up in the checks.
    ASSERT_TRUE(Tolva_GUIMenu_System::OpenMenuPage(0x51, true, false));
    for (int i = 0; i < 2; ++i)
        Tolva_GUIMenu_System::Update(false);
    for (unsigned int u = 0; u < 2; ++u)
    {
        EXPECT_EQ(apxPages[u]->GetModifier(0)->IsActive(), u == 0) << u;
        EXPECT_EQ(apxChildren[u]->GetModifier(0)->IsActive(), u == 0) << u;
    }
}

// The text lies in storage that a modifier owns. If a copy shared the pointer, changing or
// destroying one would damage the other.
TEST(GUIMenuModifier, CopiesOwnTheirValues)
{
    Tolva_GUIMenu_Modifier xSource;
    xSource.m_uModifyType = TOLVA_GUIMENU_MODIFY_TEXT;
    xSource.m_uStateMask = 0x6;
    xSource.m_xConditions.m_uLogic = 1;
    xSource.SetData(L"hi");
    Tolva_GUIMenu_Modifier xCopy;
    xCopy = xSource;
    Tolva_GUIMenu_Modifier const& rxSelf = xCopy;
    // Assigning to itself has to keep the text; releasing the old value before copying would lose
    // it.
    xCopy = rxSelf;
    // Replaces the source's storage after the copy was made. The copy still reads hi, so it has
    // its own.
    xSource.SetData(L"other");
    EXPECT_STREQ(xCopy.GetUnicodeCharStringData(), L"hi");
    EXPECT_EQ(xCopy.m_uStateMask, 0x6u);
    EXPECT_EQ(xCopy.m_uModifyType, 6u);
    EXPECT_EQ(xCopy.m_xConditions.m_uLogic, 1u);
}

TEST(GUIMenuModifier, RecordsGiveTextsTexturesAndChangeNothingWhenDamaged)
{
    // Written and read again: the text getter answers.
    Tolva_GUIMenu_Modifier xText;
    xText.m_uModifyType = TOLVA_GUIMENU_MODIFY_TEXT;
    xText.SetData(L"hi");
    Tolva_GUIMenu_Modifier xRead;
    // Because Read also compares the position with the size, this shows that writer and reader
    // agree on the record's length.
    ASSERT_TRUE(Read(Written([&](Tolva_Chunk_Stream& rxOut) { xText.WriteToChunkStream(rxOut); }), xRead));
    EXPECT_STREQ(xRead.GetUnicodeCharStringData(), L"hi");

    // A texture name is added at once; no name is no texture.
    auto const fnTexture = [](char const* szName) {
        // Writes a version 3 record by hand: conditions first, and near the end modify type 13
        // with data type 9, the pair from the type table, followed by the texture's name.
        return Written([szName](Tolva_Chunk_Stream& rxOut) {
            rxOut << 3u;
            EmptyConditions(rxOut);
            rxOut << 2u << 13u << 9u;
            Text(rxOut, szName);
        });
    };
    Tolva_GUIMenu_Modifier xTexture;
    ASSERT_TRUE(Read(fnTexture("menu_button"), xTexture));
    // Adding the same name again returns the slot it already has, which is how the test learns the
    // index the record should have produced.
    int const iSlot = Tolva_Texture_Management::AddTextureWithResetGroup("menu_button", Tolva_Texture_Management::s_uCurResetGroup);
    EXPECT_GE(iSlot, 0);
    EXPECT_EQ(xTexture.GetTextureIndexData(), iSlot);
    ASSERT_TRUE(Read(fnTexture(""), xTexture));
    EXPECT_EQ(xTexture.GetTextureIndexData(), -1);

    // A version past 4 and a value cut short leave the modifier as it was.
    Bytes const axDamaged[] = {
        Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 5u; }),
        Written([](Tolva_Chunk_Stream& rxOut) {
            // Announces a colour, modify type 2 with data type 4, but supplies one float where
            // four are needed. By then the reader has already accepted the fields before it, so it
            // must not store them as it goes.
            rxOut << 3u;
            EmptyConditions(rxOut);
            rxOut << 2u << 2u << 4u << 1.0f;
        }),
    };
    for (Bytes const& rxBytes : axDamaged)
    {
        // The modifier still holds the text from the first part of the test, so a partly applied
        // record would show as a changed type or text.
        EXPECT_FALSE(Read(rxBytes, xRead));
        EXPECT_EQ(xRead.m_uModifyType, 6u);
        EXPECT_STREQ(xRead.GetUnicodeCharStringData(), L"hi");
    }
}

TEST(GUIMenuModifier, WidgetSoundBitsOfTheType23Modifier)
{
    Tolva_GUIMenu_Root xWidget(2001);
    int const aiSounds[] = {Tolva_GUIMenu_Modifier::kiNoNavigationSound, Tolva_GUIMenu_Modifier::kiNoClickSound,
                            Tolva_GUIMenu_Modifier::kiNoBackSound, Tolva_GUIMenu_Modifier::kiNoBlockedSound};
    // Without any sound modifier nothing is suppressed.
    for (int iSound : aiSounds)
        EXPECT_FALSE(xWidget.IsMenuSoundSuppressed(iSound));
    Tolva_GUIMenu_Modifier xSilence;
    xSilence.m_uModifyType = TOLVA_GUIMENU_MODIFY_SOUND_SUPPRESSION;
    // A plain int literal picks the int setter, data type 2, which is what modify type 23 expects.
    // The value 0x11 sets the bits 0x1 and 0x10, matching the first and last sounds in the list.
    xSilence.SetData(0x11);
    xWidget.AddModifier(xSilence);
    // No Update runs between adding the modifier and asking, so the answer does not wait for the
    // modifier to become active.
    bool const abSuppressed[] = {true, false, false, true};
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_EQ(xWidget.IsMenuSoundSuppressed(aiSounds[u]), abSuppressed[u]) << aiSounds[u];
}
} // namespace tolva_guimenu_modifier_test
