// Inline colour tags: writing them into a buffer and parsing them back.
#include "Tolva/Independent/Rendering/Tolva_Font_FormatTag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Tolva_Font_FormatTag_Test
{
using Tag = Tolva_Font_FormatTag;

// Tests AddTag and Parse apart, each against tables of raw units, so an error in one can't hide a
// matching error in the other. A tag is an opening unit, a type unit (1 initial, 2 fixed, 3
// variable), the type's data and a closing unit. Since 0 ends the text, no unit inside a tag may
// be 0, and many of the cases turn on that. The string colour and the index callback below serve
// both parse tests.
constexpr unsigned int kuStringColour = 0x80102030u;
constexpr wchar_t kwOpen = Tag::kwOpen;
constexpr wchar_t kwClose = Tag::kwClose;

bool KnowsIndexSeven(unsigned int uIndex, unsigned int& ruColour)
{
    if (uIndex != 7)
        return false;
    // The alpha byte is 0 here, so the 0x11 in the expected 0x11ABCDEF can only come from the
    // colour in force before the tag.
    ruColour = 0x00ABCDEFu;
    return true;
}

// Goes by a count and not by the terminator, so the closing 0 is compared too.
std::vector<unsigned int> Units(wchar_t const* pwsz, unsigned int uCount)
{
    return std::vector<unsigned int>(pwsz, pwsz + uCount);
}

TEST(Tolva_FontFormatTag, AddTagWritesOnlyWithRoomForTheTerminator)
{
    struct Case
    {
        char const* m_szName;
        // The lambdas below capture nothing and so convert to this pointer, which lets one table
        // drive AddTag functions with different arguments.
        unsigned int (*m_pfnAdd)(wchar_t*, unsigned int);
        // Counted in units, terminator included: a fixed tag has 6 units and needs room for 7.
        unsigned int m_uRoom;
        // {0} stands for a refused tag that still leaves an empty string, {} for no room even for
        // the terminator.
        std::vector<unsigned int> m_xExpected; // units written, 0 included
    };
    auto const pfnInitial = [](wchar_t* p, unsigned int u) { return Tolva_Font_FormatTag_ColourInitial::AddTag(p, u); };
    // Each component is stored with 0x100 added: 0x12FF00 becomes 0x112, 0x1FF, 0x100. That keeps
    // a zero component from ending the text.
    auto const pfnFixedWord = [](wchar_t* p, unsigned int u) { return Tolva_Font_FormatTag_ColourFixed::AddTag(p, u, 0x12FF00u); };
    auto const pfnFixedBlack = [](wchar_t* p, unsigned int u) { return Tolva_Font_FormatTag_ColourFixed::AddTag(p, u, 0, 0, 0); };
    // 256 does not fit the low byte that Parse reads back, so the whole tag is refused despite
    // ample room.
    auto const pfnFixedTooBig = [](wchar_t* p, unsigned int u) { return Tolva_Font_FormatTag_ColourFixed::AddTag(p, u, 1, 256, 1); };
    auto const pfnVariable = [](wchar_t* p, unsigned int u) { return Tolva_Font_FormatTag_ColourVariable::AddTag(p, u, 0xE000); };
    auto const pfnVariableZero = [](wchar_t* p, unsigned int u) { return Tolva_Font_FormatTag_ColourVariable::AddTag(p, u, 0); };
    // The index is written as it is, so 0 would end the text and 0xE001 is the opening unit
    // itself. 0xE000 is the highest index the table accepts.
    auto const pfnVariableHigh = [](wchar_t* p, unsigned int u) { return Tolva_Font_FormatTag_ColourVariable::AddTag(p, u, 0xE001); };
    Case const axCases[] = {
        {"initial, room 3", pfnInitial, 3, {0}},
        {"initial, room 4", pfnInitial, 4, {0xE001, 1, 0xE002, 0}},
        {"initial, room 0", pfnInitial, 0, {}},
        {"fixed, room 6", pfnFixedWord, 6, {0}},
        {"fixed, room 7", pfnFixedWord, 7, {0xE001, 2, 0x112, 0x1FF, 0x100, 0xE002, 0}},
        {"fixed black", pfnFixedBlack, 7, {0xE001, 2, 0x100, 0x100, 0x100, 0xE002, 0}},
        {"fixed, component 256", pfnFixedTooBig, 20, {0}},
        {"variable, room 4", pfnVariable, 4, {0}},
        {"variable, room 5", pfnVariable, 5, {0xE001, 3, 0xE000, 0xE002, 0}},
        {"variable, index 0", pfnVariableZero, 20, {0}},
        {"variable, index 0xE001", pfnVariableHigh, 20, {0}},
    };
    for (Case const& rxCase : axCases)
    {
        // Exactly the room the call is given: ASan catches a write past it.
        std::unique_ptr<wchar_t[]> pwcBuffer(new wchar_t[rxCase.m_uRoom + 1]);
        // The '#' shows which units AddTag left alone. The extra unit gives the last check below
        // something to read when the tag fills its room, as with 7 units in room 7.
        std::fill_n(pwcBuffer.get(), rxCase.m_uRoom + 1, L'#');
        unsigned int const uWritten = rxCase.m_pfnAdd(pwcBuffer.get(), rxCase.m_uRoom);
        // AddTag's answer leaves out the terminator: 7 units written give 6, and a refusal gives
        // 0. The empty case is handled apart because size() - 1 would wrap around.
        unsigned int const uExpected = rxCase.m_xExpected.empty() ? 0 : static_cast<unsigned int>(rxCase.m_xExpected.size()) - 1;
        EXPECT_EQ(uWritten, uExpected) << rxCase.m_szName;
        unsigned int const uCount = static_cast<unsigned int>(rxCase.m_xExpected.size());
        EXPECT_EQ(Units(pwcBuffer.get(), uCount), rxCase.m_xExpected) << rxCase.m_szName;
        EXPECT_EQ(pwcBuffer[uCount], L'#') << rxCase.m_szName << ": nothing after the terminator";
    }
}

// Only the initial tag replaces the alpha; fixed and variable tags change the rgb below it. Parse
// runs through adjoining tags in one call, so a fixed tag of 6 units followed by an initial one of
// 3 stops at 9, and the later colour wins.
TEST(Tolva_FontFormatTag, ParseChangesTheColourAndSkipsTheTags)
{
    struct Case
    {
        char const* m_szName;
        // A vector of units, so that the terminator is written out and values such as 0x7 can
        // stand next to letters.
        std::vector<wchar_t> m_xText;
        unsigned int m_uColourBefore;
        unsigned int m_uColourAfter;
        // The first unit after the last adjoining tag, or 0 when the text doesn't start with a
        // tag.
        unsigned int m_uStopsAt; // index of the unit Parse answers
    };
    Case const axCases[] = {
        {"initial: the print colour, alpha included", {kwOpen, 1, kwClose, L'x', 0}, 0xFF000000u, kuStringColour, 3},
        {"fixed black keeps the alpha", {kwOpen, 2, 0x100, 0x100, 0x100, kwClose, L'x', 0}, 0x44FFFFFFu, 0x44000000u, 6},
        {"fixed colour", {kwOpen, 2, 0x1AB, 0x1CD, 0x1EF, kwClose, 0}, 0x44FFFFFFu, 0x44ABCDEFu, 6},
        {"fixed takes the low byte of each unit", {kwOpen, 2, 0x1AB, 0x7, 0x1EF, kwClose, 0}, 0x44FFFFFFu, 0x44AB07EFu, 6},
        {"variable, known index", {kwOpen, 3, 7, kwClose, 0}, 0x11000000u, 0x11ABCDEFu, 4},
        {"variable, unknown index: the print colour's rgb", {kwOpen, 3, 8, kwClose, 0}, 0x11FFFFFFu, 0x11102030u, 4},
        {"unknown type is skipped", {kwOpen, 9, 5, 6, kwClose, L'x', 0}, 0x11FFFFFFu, 0x11FFFFFFu, 5},
        {"tags in a row", {kwOpen, 2, 0x101, 0x102, 0x103, kwClose, kwOpen, 1, kwClose, L'x', 0}, 0x11FFFFFFu, kuStringColour, 9},
        {"not at a tag", {L'x', 0}, 0x11FFFFFFu, 0x11FFFFFFu, 0},
    };
    for (Case const& rxCase : axCases)
    {
        unsigned int uColour = rxCase.m_uColourBefore;
        wchar_t const* const pwsz = rxCase.m_xText.data();
        wchar_t const* const pwszEnd = Tag::Parse(pwsz, &uColour, kuStringColour, &KnowsIndexSeven);
        EXPECT_EQ(uColour, rxCase.m_uColourAfter) << rxCase.m_szName;
        EXPECT_EQ(pwszEnd - pwsz, rxCase.m_uStopsAt) << rxCase.m_szName;
        // Without a colour the same units are consumed.
        EXPECT_EQ(Tag::Parse(pwsz, nullptr, kuStringColour, &KnowsIndexSeven), pwszEnd) << rxCase.m_szName;
    }
    // No callback: a variable tag takes the print colour's rgb.
    wchar_t const awcVariable[] = {kwOpen, 3, 7, kwClose, 0};
    // Index 7 is one the callback would know; with none given, the tag falls back to the rgb of
    // 0x80102030 and keeps the alpha 0x22.
    unsigned int uColour = 0x22FFFFFFu;
    Tag::Parse(awcVariable, &uColour, kuStringColour, nullptr);
    EXPECT_EQ(uColour, 0x22102030u);
}

TEST(Tolva_FontFormatTag, ATagCutShortByTheTerminatorEndsTheParseAtIt)
{
    // Each text ends at its 0; the units after it belong to someone else (a
    // closing unit and a character among them) and must not be read.
    struct Case
    {
        char const* m_szName;
        std::vector<wchar_t> m_xText;
        // Index of the first 0, which is also where Parse must stop. In the last case a whole tag
        // comes first, so that is 4.
        unsigned int m_uTerminator;
    };
    Case const axCases[] = {
        {"type unit is the terminator", {kwOpen, 0, kwClose, L'x'}, 1},
        {"initial without its close", {kwOpen, 1, 0, kwClose, L'x'}, 2},
        {"fixed cut after red", {kwOpen, 2, 0x1FF, 0, 0x1FF, 0x1FF, kwClose, L'x'}, 3},
        {"fixed cut after green", {kwOpen, 2, 0x1FF, 0x1FF, 0, 0x1FF, kwClose, L'x'}, 4},
        {"variable cut before its index", {kwOpen, 3, 0, 7, kwClose, L'x'}, 2},
        {"second tag cut short", {kwOpen, 1, kwClose, kwOpen, 0, kwClose, L'x'}, 4},
    };
    for (Case const& rxCase : axCases)
    {
        // A heap copy of exactly the units up to the 0: ASan reports a read past it.
        std::unique_ptr<wchar_t[]> pwcText(new wchar_t[rxCase.m_uTerminator + 1]);
        // The + 1 takes the 0 along; the copy ends right there.
        std::copy_n(rxCase.m_xText.begin(), rxCase.m_uTerminator + 1, pwcText.get());
        // Passed in so that Parse takes its colour-writing path; this test checks only where it
        // stops.
        unsigned int uColour = 0x11FFFFFFu;
        wchar_t const* const pwszEnd = Tag::Parse(pwcText.get(), &uColour, kuStringColour, &KnowsIndexSeven);
        EXPECT_EQ(pwszEnd - pwcText.get(), rxCase.m_uTerminator) << rxCase.m_szName;
        // And on the longer text, whose units after the 0 would otherwise be taken.
        wchar_t const* const pwszLong = rxCase.m_xText.data();
        // For the text cut after red the answer must be 3; a search for the closing unit would run
        // on to index 6.
        EXPECT_EQ(Tag::Parse(pwszLong, &uColour, kuStringColour, &KnowsIndexSeven) - pwszLong, rxCase.m_uTerminator)
            << rxCase.m_szName;
    }
}
} // namespace Tolva_Font_FormatTag_Test
