/*
 * Checks how a command line is split into tokens and how options are then looked up in them.
 * Initialise fills static storage from one text or from an argument array, and the typed getters
 * search the tokens by name and convert what follows the equals sign. A getter that fails answers
 * false or 0 and leaves the caller's number as it was. Tokens stay until Shutdown, so a new line
 * is taken in only after the old one was dropped.
 */
#include "Tolva/Independent/Core/Tolva_CommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_commandline_test
{

// The tokens are static and outlive a test, so each test ends with a shut-down; otherwise the next
// Initialise would keep the old line.
class Tolva_CommandLineTest : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_CommandLine::Shutdown(); }
};

// Counts the calls of both callbacks below; a test that checks it sets it to 0 first.
int g_iErrorCalls = 0;
// Answers true, which lets Initialise succeed after text that ends inside a quote.
bool AcceptError()
{
    ++g_iErrorCalls;
    return true;
}
// Answers false, which makes Initialise fail just as it does with no callback.
bool RefuseError()
{
    ++g_iErrorCalls;
    return false;
}

TEST_F(Tolva_CommandLineTest, WithoutACommandLineEveryOptionIsAbsent)
{
    // The 7 has to survive the failed lookup, so callers can preset a default.
    unsigned uValue = 7;
    EXPECT_FALSE(Tolva_CommandLine::GetBoolArgument("maxworkerthreads"));
    EXPECT_FALSE(Tolva_CommandLine::GetUintArgument("maxworkerthreads", &uValue));
    EXPECT_EQ(uValue, 7u);
    char acBuffer[8] = "x";
    EXPECT_EQ(Tolva_CommandLine::GetStringArgument("name", acBuffer, sizeof acBuffer), 0u);
    EXPECT_EQ(Tolva_CommandLine::GetFileToLoadToken(), nullptr);
    // White space alone is a valid line without tokens, not an error.
    EXPECT_TRUE(Tolva_CommandLine::Initialise("   "));
    EXPECT_EQ(Tolva_CommandLine::GetNumTokens(), 0u);
}

TEST_F(Tolva_CommandLineTest, OptionFormsAnswerTheSameQuery)
{
    // Dash, slash, plus or no switch character, in any letter case, answer the same plain name.
    for (char const* szLine : {"-maxworkerthreads=4", "/MAXWORKERTHREADS=4", "maxworkerthreads=4", "+MaxWorkerThreads=4"})
    {
        ASSERT_TRUE(Tolva_CommandLine::Initialise(szLine));
        unsigned uValue = 0;
        EXPECT_TRUE(Tolva_CommandLine::GetUintArgument("maxworkerthreads", &uValue)) << szLine;
        EXPECT_EQ(uValue, 4u) << szLine;
        int iValue = 0;
        EXPECT_TRUE(Tolva_CommandLine::GetIntArgument("MaxWorkerThreads", &iValue)) << szLine;
        EXPECT_EQ(iValue, 4) << szLine;
        // Without this the next round would still see the tokens of the first line.
        Tolva_CommandLine::Shutdown();
    }
}

TEST_F(Tolva_CommandLineTest, ValuesAndTheirAbsence)
{
    ASSERT_TRUE(Tolva_CommandLine::Initialise("game.tlx MaxWorkerThreads -neg=-2 -list=1,2,3 -empty= -scale=.5f "
                                              "-bad=1e3 -hex=0x1F abc=1 -FPS"));
    EXPECT_EQ(Tolva_CommandLine::GetNumTokens(), 10u);
    // The first token is a bare name without a switch or a value, and it is the one reported as
    // the file to load.
    EXPECT_STREQ(Tolva_CommandLine::GetFileToLoadToken(), "game.tlx");

    unsigned uValue = 99;
    EXPECT_TRUE(Tolva_CommandLine::GetBoolArgument("maxworkerthreads"));
    // An option without a value still counts as present for the bool query, but gives no number.
    EXPECT_FALSE(Tolva_CommandLine::GetUintArgument("maxworkerthreads", &uValue));   // no value
    EXPECT_FALSE(Tolva_CommandLine::GetUintArgument("neg", &uValue));                // negative
    EXPECT_EQ(uValue, 99u);
    int iValue = 0;
    EXPECT_TRUE(Tolva_CommandLine::GetIntArgument("neg", &iValue));
    EXPECT_EQ(iValue, -2);
    EXPECT_TRUE(Tolva_CommandLine::GetIntArgument("hex", &iValue));
    // The 0x prefix is understood: 0x1F is 31.
    EXPECT_EQ(iValue, 31);

    int aiValues[4] = {0, 0, 0, 0};
    // Parsing stops after the two values asked for, so aiValues[2] keeps its 0.
    EXPECT_EQ(Tolva_CommandLine::GetMultipleIntArguments("list", ',', aiValues, 2), 2u);   // more values than asked
    EXPECT_EQ(aiValues[0], 1);
    EXPECT_EQ(aiValues[1], 2);
    EXPECT_EQ(aiValues[2], 0);
    EXPECT_EQ(Tolva_CommandLine::GetMultipleIntArguments("list", ',', aiValues, 4), 3u);   // fewer
    EXPECT_EQ(aiValues[2], 3);
    // With the wrong separator the whole text is one piece, and a piece that is not entirely a
    // number counts as nothing.
    EXPECT_EQ(Tolva_CommandLine::GetMultipleIntArguments("list", ';', aiValues, 3), 0u);   // "1,2,3" is no number

    unsigned uToken = 0, uOffset = 12345;
    EXPECT_TRUE(Tolva_CommandLine::GetOption("empty", &uToken, &uOffset));
    // Token indices start at 0: file name, MaxWorkerThreads, neg, list, then empty at 4.
    EXPECT_EQ(uToken, 4u);
    EXPECT_EQ(uOffset, 12345u);   // '=' with nothing after it gives no value offset
    EXPECT_FALSE(Tolva_CommandLine::GetIntArgument("empty", &iValue));

    float fValue = 0.0f;
    EXPECT_TRUE(Tolva_CommandLine::GetFloatArgument("scale", &fValue));
    // A missing leading zero and a trailing f are both accepted.
    EXPECT_FLOAT_EQ(fValue, 0.5f);
    fValue = 3.0f;
    // Exponents are not accepted, and the refused text leaves the 3.0 in place.
    EXPECT_FALSE(Tolva_CommandLine::GetFloatArgument("bad", &fValue));
    EXPECT_EQ(fValue, 3.0f);

    // Names match whole: a token's name must end where the query ends.
    EXPECT_TRUE(Tolva_CommandLine::GetBoolArgument("abc"));
    EXPECT_FALSE(Tolva_CommandLine::GetBoolArgument("abcdef"));
    EXPECT_FALSE(Tolva_CommandLine::GetBoolArgument("ab"));
    // A query with a switch character matches that exact form.
    EXPECT_TRUE(Tolva_CommandLine::GetBoolArgument("-fps"));
    EXPECT_FALSE(Tolva_CommandLine::GetBoolArgument("/fps"));
    // The token was written as a bare abc, so a query that names the dash does not find it.
    EXPECT_FALSE(Tolva_CommandLine::GetBoolArgument("-abc"));
    EXPECT_TRUE(Tolva_CommandLine::GetBoolArgument("fps"));
}

TEST_F(Tolva_CommandLineTest, QuotesGroupWhiteSpace)
{
    ASSERT_TRUE(Tolva_CommandLine::Initialise("-name=\"Big Map\" \"two words\"\tplain -path=\"a b\"c"));
    ASSERT_EQ(Tolva_CommandLine::GetNumTokens(), 4u);
    // Quotes that cover just part of a token stay in it; they come off later, when the value is
    // read.
    EXPECT_STREQ(Tolva_CommandLine::GetToken(0), "-name=\"Big Map\"");
    EXPECT_STREQ(Tolva_CommandLine::GetToken(1), "two words");   // wholly quoted: stored without its quotes
    EXPECT_STREQ(Tolva_CommandLine::GetToken(2), "plain");

    char acBuffer[32];
    // The returned count includes the terminator: seven characters plus one.
    EXPECT_EQ(Tolva_CommandLine::GetStringArgument("name", acBuffer, sizeof acBuffer), 8u);
    EXPECT_STREQ(acBuffer, "Big Map");
    // The value ends at the closing quote, so the c after it is dropped: three characters plus the
    // terminator.
    EXPECT_EQ(Tolva_CommandLine::GetStringArgument("path", acBuffer, sizeof acBuffer), 4u);
    EXPECT_STREQ(acBuffer, "a b");
    char acSmall[4];
    // The value is cut to fit: three characters and a terminator fill all 4 bytes, and the count
    // reports what was stored.
    EXPECT_EQ(Tolva_CommandLine::GetStringArgument("name", acSmall, sizeof acSmall), 4u);
    EXPECT_STREQ(acSmall, "Big");
    EXPECT_EQ(Tolva_CommandLine::GetStringArgument("plain", acBuffer, sizeof acBuffer), 0u);   // no value
}

TEST_F(Tolva_CommandLineTest, TextEndingInsideAQuoteAsksTheErrorCallback)
{
    g_iErrorCalls = 0;
    EXPECT_FALSE(Tolva_CommandLine::Initialise("one two \"three four"));
    EXPECT_EQ(Tolva_CommandLine::GetNumTokens(), 2u);   // the tokens before it stay
    Tolva_CommandLine::Shutdown();

    EXPECT_FALSE(Tolva_CommandLine::Initialise("one \"two", &RefuseError));
    EXPECT_EQ(g_iErrorCalls, 1);
    EXPECT_EQ(Tolva_CommandLine::GetNumTokens(), 1u);
    Tolva_CommandLine::Shutdown();

    // Accepting the error turns the result into success but leaves no tokens, not even the
    // complete one before the quote.
    EXPECT_TRUE(Tolva_CommandLine::Initialise("one \"two", &AcceptError));
    // Two, because the counter still holds the call made for RefuseError.
    EXPECT_EQ(g_iErrorCalls, 2);
    EXPECT_EQ(Tolva_CommandLine::GetNumTokens(), 0u);
}

TEST_F(Tolva_CommandLineTest, ArgumentsAreJoinedAndTheFirstLineStays)
{
    char const* aszArguments[] = {"-a=1", "-b=2"};
    // An empty argument list is refused, unlike a text of white space, which succeeds.
    EXPECT_FALSE(Tolva_CommandLine::Initialise(0, aszArguments));
    ASSERT_TRUE(Tolva_CommandLine::Initialise(2, aszArguments));
    EXPECT_EQ(Tolva_CommandLine::GetNumTokens(), 2u);
    // Answers true without reading the text, so a true result does not prove that this line was
    // taken.
    EXPECT_TRUE(Tolva_CommandLine::Initialise("-c=3"));   // tokens exist: kept
    EXPECT_FALSE(Tolva_CommandLine::GetBoolArgument("c"));
    Tolva_CommandLine::Shutdown();

    // The longest single argument that still fits; the 2047 characters tried below are one too
    // many.
    std::string const sLong(2046, 'x');
    char const* aszLong[] = {sLong.c_str()};
    EXPECT_TRUE(Tolva_CommandLine::Initialise(1, aszLong));
    Tolva_CommandLine::Shutdown();
    std::string const sTooLong(2047, 'x');
    char const* aszTooLong[] = {sTooLong.c_str()};
    g_iErrorCalls = 0;
    // Accepting the error does not help here: a line that is too long fails whatever the callback
    // answers.
    EXPECT_FALSE(Tolva_CommandLine::Initialise(1, aszTooLong, &AcceptError));
    EXPECT_EQ(g_iErrorCalls, 1);
    EXPECT_EQ(Tolva_CommandLine::GetNumTokens(), 0u);
}

TEST_F(Tolva_CommandLineTest, TestedOptionsAreRecordedOnceUpToTheLimit)
{
    ASSERT_TRUE(Tolva_CommandLine::Initialise("-a"));
    Tolva_CommandLine::GetBoolArgument("a");
    Tolva_CommandLine::GetBoolArgument("missing");
    // Asking is what gets recorded, so the missing option counts as well as the present one.
    EXPECT_EQ(Tolva_CommandLine::GetNumTestedOptions(), 2u);
    EXPECT_FALSE(Tolva_CommandLine::GetDontLog());
    // Names are compared without case, so this is a repeat: it sets the flag and adds no record.
    Tolva_CommandLine::GetBoolArgument("A");   // the same name: a repeat
    EXPECT_TRUE(Tolva_CommandLine::GetDontLog());
    EXPECT_EQ(Tolva_CommandLine::GetNumTestedOptions(), 2u);
    // 300 further names, all different, go past the limit; the count then stays at the limit and
    // the extra names are not recorded.
    for (int i = 0; i < 300; ++i)
        Tolva_CommandLine::GetBoolArgument(("option" + std::to_string(i)).c_str());
    EXPECT_EQ(Tolva_CommandLine::GetNumTestedOptions(), Tolva_CommandLine::kMaxTestedOptions);
}

}  // namespace tolva_commandline_test
