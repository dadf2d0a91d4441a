// The arithmetic of aperture macro modifiers: values against hand-worked results, the faults
// named, and expressions long or deep enough to break a recursive reader.

#include "model/cam/MacroExpression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the modifier arithmetic of MacroExpression against hand-worked results. Each
// ExpressionCase pairs a text with the error Evaluate must report; when there is no error it also
// gives the value, and for an undefined-variable fault the variable number. Variables built from a
// list hold $1, $2 and so on in order, and Set and Get write and read single numbers. Later tests
// feed Evaluate numbers beyond double range and 100000-step sums, nestings and sign runs, and
// check that each finishes with the right result or fault.
struct ExpressionCase
{
    const char* text;
    MacroExpression::Error error;
    // Compared only when error is kNone, within EXPECT_DOUBLE_EQ's four-ulp margin.
    double value;
    // Checked only for kUndefinedVariable: the number after $ that had no value, as 4 for "$4+1".
    int variable;
};

TEST(MacroExpressionTest, EvaluatesAsTheFormatReadsIt)
{
    // $1 = 1.0, $2 = 0.5, $3 = -2.
    const MacroExpression::Variables variables({1.0, 0.5, -2.0});
    // Worked: "$1+$2x2-$1/2" is 1 + 0.5x2 - 1/2 = 1.5. "$0" counts as undefined with variable 0,
    // but "$99999" is a syntax fault.
    const std::vector<ExpressionCase> cases = {
        {"1.5", MacroExpression::kNone, 1.5, 0},
        {".5", MacroExpression::kNone, 0.5, 0},
        {"2.", MacroExpression::kNone, 2.0, 0},
        {"$2", MacroExpression::kNone, 0.5, 0},
        {"1.08239x$1", MacroExpression::kNone, 1.08239, 0},
        {"1.08239X$1", MacroExpression::kNone, 1.08239, 0},
        // x and / bind before + and -, each taken from the left.
        {"$1+$2x2-$1/2", MacroExpression::kNone, 1.5, 0},
        {"8/2/2", MacroExpression::kNone, 2.0, 0},
        {"8-2-2", MacroExpression::kNone, 4.0, 0},
        {"($1+$2)x2", MacroExpression::kNone, 3.0, 0},
        {"-($2-$1)", MacroExpression::kNone, 0.5, 0},
        {"-$3", MacroExpression::kNone, 2.0, 0},
        {"2x-3", MacroExpression::kNone, -6.0, 0},
        {"--1", MacroExpression::kNone, 1.0, 0},
        {"+1 - -1", MacroExpression::kNone, 2.0, 0},
        {" ( 1 ) ", MacroExpression::kNone, 1.0, 0},
        {"1/($2-$2)", MacroExpression::kDivisionByZero, 0.0, 0},
        {"$4+1", MacroExpression::kUndefinedVariable, 0.0, 4},
        {"$0", MacroExpression::kUndefinedVariable, 0.0, 0},
        {"$", MacroExpression::kSyntax, 0.0, 0},
        {"$99999", MacroExpression::kSyntax, 0.0, 0},
        {"", MacroExpression::kSyntax, 0.0, 0},
        {"1+", MacroExpression::kSyntax, 0.0, 0},
        {"1 2", MacroExpression::kSyntax, 0.0, 0},
        {"1.2.3", MacroExpression::kSyntax, 0.0, 0},
        {"1e5", MacroExpression::kSyntax, 0.0, 0},
        {"(1", MacroExpression::kParentheses, 0.0, 0},
        {"1)", MacroExpression::kParentheses, 0.0, 0},
        {"()", MacroExpression::kParentheses, 0.0, 0},
        {"1(2)", MacroExpression::kSyntax, 0.0, 0},
        {"99999999999999999999999999999999999999x1e300", MacroExpression::kSyntax, 0.0, 0},
    };
    for (const ExpressionCase& c : cases) {
        const MacroExpression::Result r = MacroExpression::Evaluate(c.text, variables);
        EXPECT_EQ(r.error, c.error) << c.text;
        if (c.error == MacroExpression::kNone) {
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
        }
        if (c.error == MacroExpression::kUndefinedVariable) {
            EXPECT_EQ(r.variable, c.variable) << c.text;
        }
    }
}

TEST(MacroExpressionTest, NumbersBeyondRangeAreAFault)
{
    std::string big(400, '9');
    const MacroExpression::Variables none;
    // Four hundred nines lie beyond the largest double, about 1.8e308, so reading the one number
    // overflows.
    EXPECT_EQ(MacroExpression::Evaluate(big, none).error, MacroExpression::kOverflow);
    std::string product = "1";
    // Each factor is 9999999999, which is finite, but forty of them multiply to about 1e400.
    for (int i = 0; i < 40; ++i)
        product += "x" + std::string(10, '9');
    EXPECT_EQ(MacroExpression::Evaluate(product, none).error, MacroExpression::kOverflow);
}

TEST(MacroExpressionTest, LongAndDeepExpressionsNeedNoDeepStack)
{
    const MacroExpression::Variables none;
    std::string sum = "1";
    for (int i = 1; i < 100000; ++i)
        sum += i % 2 ? "+1" : "x1";
    // Odd i appends "+1" and even i appends "x1", so 50000 additions follow the leading 1. The x1
    // steps change nothing, giving 50001.
    EXPECT_DOUBLE_EQ(MacroExpression::Evaluate(sum, none).value, 50001.0);
    const std::string deep = std::string(100000, '(') + "-2" + std::string(100000, ')');
    EXPECT_DOUBLE_EQ(MacroExpression::Evaluate(deep, none).value, -2.0);
    std::string signs(100000, '-');
    // An even count of 100000 unary minuses cancels out, leaving 3.
    EXPECT_DOUBLE_EQ(MacroExpression::Evaluate(signs + "3", none).value, 3.0);
    // Opening brackets that are never closed are a bracket fault, not a syntax one.
    EXPECT_EQ(MacroExpression::Evaluate(std::string(100000, '(') + "1", none).error,
              MacroExpression::kParentheses);
}

TEST(MacroExpressionTest, VariablesAreSetAndKeptApart)
{
    MacroExpression::Variables variables({0.4});
    double value = 0.0;
    EXPECT_FALSE(variables.Get(5, value));
    EXPECT_TRUE(variables.Set(5, 2.5));
    EXPECT_TRUE(variables.Get(5, value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(variables.Get(3, value)); // the gap before $5 stays undefined
    EXPECT_TRUE(variables.Set(1, 0.16));
    EXPECT_DOUBLE_EQ(MacroExpression::Evaluate("$1x$5", variables).value, 0.4);
    // Index 0 and any index past kMaxVariable are refused, and Set reports the refusal as false.
    EXPECT_FALSE(variables.Set(0, 1.0));
    EXPECT_FALSE(variables.Set(MacroExpression::kMaxVariable + 1, 1.0));
}

} // namespace
