#pragma once
// The arithmetic of aperture macro modifiers: decimal numbers, the variables $1, $2, ..., the
// operators + - x / with multiplication and division binding tighter, parentheses and unary
// signs. Evaluated with explicit stacks and no recursion, so that neither a long expression nor
// deep parentheses can exhaust the call stack.

#include <string_view>
#include <vector>

class MacroExpression
{
public:
    enum Error
    {
        kNone,
        kDivisionByZero,
        kUndefinedVariable, // `variable` says which
        kSyntax,            // a character or an operand out of place, or an empty expression
        kParentheses,       // unbalanced
        kOverflow           // a result beyond the range of numbers
    };

    // The values of $1, $2, ...: the aperture's parameters first, then those the macro defines.
    class Variables
    {
    public:
        Variables() = default;
        explicit Variables(const std::vector<double>& parameters);
        // False when $n has no value.
        bool Get(int n, double& value) const;
        // False when n is no variable number (1 to kMaxVariable).
        bool Set(int n, double value);

    private:
        std::vector<double> m_values; // $1 at 0
        std::vector<char> m_defined;
    };

    static constexpr int kMaxVariable = 9999;

    struct Result
    {
        Error error = kNone;
        int variable = 0; // the undefined variable's number
        double value = 0.0;
    };

    static Result Evaluate(std::string_view text, const Variables& variables);
};
