/*
 * Evaluates an aperture macro modifier in one left-to-right pass with an operand stack and an
 * operator stack. Evaluate pushes numbers and variable values onto the Machine's values, and signs
 * and open parentheses onto its operators. Before a binary operator is pushed, Reduce applies the
 * stacked operators that bind at least as tightly, so operators of equal precedence run left to
 * right. Apply carries out one operator and reports a division by zero or a result that is not
 * finite. Variables maps $n to a value and keeps a flag for each slot saying whether it was ever
 * given one.
 */
#include "model/cam/MacroExpression.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsMacroDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks are skipped between tokens but end a number, so "1 2" is two operands and fails as a
// syntax error.
bool IsMacroBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Operators on the stack: binary '+', '-', '*', '/'; unary 'n' (minus) and 'p' (plus); '('.
int Precedence(char op)
{
    // Unary signs bind tightest, so "-2x3" is (-2)x3 and "2x-3" applies the minus to 3 before the
    // product.
    switch (op) {
    case '+':
    case '-':
        return 1;
    case '*':
    case '/':
        return 2;
    case 'n':
    case 'p':
        return 3;
    default:
        return 0; // '('
    }
}

class Machine
{
public:
    // Applies the operator on top of the stack to the operands on top of theirs.
    MacroExpression::Error Apply()
    {
        const char op = m_ops.back();
        m_ops.pop_back();
        // A sign needs only one operand; 'p' leaves it unchanged.
        if (op == 'n' || op == 'p') {
            if (m_values.empty())
                return MacroExpression::kSyntax;
            if (op == 'n')
                m_values.back() = -m_values.back();
            return MacroExpression::kNone;
        }
        if (m_values.size() < 2)
            return MacroExpression::kSyntax;
        // b is the right operand and the result stays in the left operand's slot: for "8-3", a
        // becomes 5 and one value remains.
        const double b = m_values.back();
        m_values.pop_back();
        double& a = m_values.back();
        switch (op) {
        case '+':
            a += b;
            break;
        case '-':
            a -= b;
            break;
        case '*':
            a *= b;
            break;
        // Only '/' reaches here, because the input 'x' is pushed as '*'.
        default:
            if (b == 0.0)
                return MacroExpression::kDivisionByZero;
            a /= b;
            break;
        }
        // A product or quotient beyond the range of double becomes infinite and is reported as
        // kOverflow.
        return std::isfinite(a) ? MacroExpression::kNone : MacroExpression::kOverflow;
    }

    // Applies the stacked operators that bind at least as tightly as the given precedence, down
    // to the innermost open parenthesis.
    MacroExpression::Error Reduce(int precedence)
    {
        // The loop stops at '(' so a parenthesised part is reduced only by its own ')'. For
        // "2+3x4", the 'x' does not reduce the '+' (1 < 2); the final Reduce(0) gives 12 and then
        // 14.
        while (!m_ops.empty() && m_ops.back() != '(' && Precedence(m_ops.back()) >= precedence) {
            if (const MacroExpression::Error e = Apply(); e != MacroExpression::kNone)
                return e;
        }
        return MacroExpression::kNone;
    }

    std::vector<double> m_values;
    std::vector<char> m_ops;
};

} // namespace

// Every parameter counts as defined, so $1 to $size are readable at once.
MacroExpression::Variables::Variables(const std::vector<double>& parameters)
    : m_values(parameters), m_defined(parameters.size(), 1)
{
}

bool MacroExpression::Variables::Get(int n, double& value) const
{
    // A slot inside the range can still be undefined when Set grew the table past it.
    if (n < 1 || static_cast<std::size_t>(n) > m_values.size() || !m_defined[static_cast<std::size_t>(n - 1)])
        return false;
    value = m_values[static_cast<std::size_t>(n - 1)];
    return true;
}

bool MacroExpression::Variables::Set(int n, double value)
{
    if (n < 1 || n > kMaxVariable)
        return false;
    const auto index = static_cast<std::size_t>(n - 1);
    if (index >= m_values.size()) {
        // Growing leaves the gap undefined: Set(5) with two parameters defines $5 but not $3 or
        // $4.
        m_values.resize(index + 1, 0.0);
        m_defined.resize(index + 1, 0);
    }
    m_values[index] = value;
    m_defined[index] = 1;
    return true;
}

MacroExpression::Result MacroExpression::Evaluate(std::string_view text, const Variables& variables)
{
    Result result;
    Machine m;
    bool operand = true; // an operand (or a unary sign or '(') is expected next
    auto fail = [&result](Error e) {
        result.error = e;
        return result;
    };
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (IsMacroBlank(c)) {
            ++at;
            continue;
        }
        if (operand) {
            if (c == '(' || c == '-' || c == '+') {
                // Here '-' and '+' are unary, because an operand is expected; after an operand
                // they are binary.
                m.m_ops.push_back(c == '(' ? '(' : c == '-' ? 'n' : 'p');
                ++at;
                continue;
            }
            // The number is digits, an optional '.' and more digits: "5." and ".5" are accepted,
            // "." alone is not, and a second '.' as in "1.2.3" fails as a syntax error at the next
            // step.
            if (IsMacroDigit(c) || c == '.') {
                std::size_t end = at;
                while (end < text.size() && IsMacroDigit(text[end]))
                    ++end;
                if (end < text.size() && text[end] == '.') {
                    ++end;
                    while (end < text.size() && IsMacroDigit(text[end]))
                        ++end;
                }
                const std::string number(text.substr(at, end - at));
                if (number == ".")
                    return fail(kSyntax);
                // A very long digit string can convert to infinity, which the next check reports.
                m.m_values.push_back(std::strtod(number.c_str(), nullptr));
                if (!std::isfinite(m.m_values.back()))
                    return fail(kOverflow);
                at = end;
                operand = false;
                continue;
            }
            if (c == '$') {
                std::size_t end = at + 1;
                int n = 0;
                // The bound is checked after each digit, so n cannot overflow: "$10000" fails as a
                // syntax error. "$0" passes this scan and is then reported as undefined variable
                // 0.
                while (end < text.size() && IsMacroDigit(text[end])) {
                    n = n * 10 + (text[end] - '0');
                    if (n > kMaxVariable)
                        return fail(kSyntax);
                    ++end;
                }
                if (end == at + 1)
                    return fail(kSyntax);
                double value = 0.0;
                if (!variables.Get(n, value)) {
                    result.variable = n;
                    return fail(kUndefinedVariable);
                }
                m.m_values.push_back(value);
                at = end;
                operand = false;
                continue;
            }
            // A ')' where an operand is expected, as in "()" or "2x)", is reported as a
            // parenthesis error.
            return fail(c == ')' ? kParentheses : kSyntax);
        }
        if (c == ')') {
            if (const Error e = m.Reduce(0); e != kNone)
                return fail(e);
            // After Reduce(0), the stack is either empty (no matching '(') or has '(' on top,
            // which is popped.
            if (m.m_ops.empty())
                return fail(kParentheses);
            m.m_ops.pop_back();
            ++at;
            continue;
        }
        char op = 0;
        // Multiplication is written only as 'x' or 'X'; '*' in the text is a syntax error.
        if (c == '+' || c == '-' || c == '/')
            op = c;
        else if (c == 'x' || c == 'X')
            op = '*';
        else
            return fail(kSyntax);
        if (const Error e = m.Reduce(Precedence(op)); e != kNone)
            return fail(e);
        m.m_ops.push_back(op);
        operand = true;
        ++at;
    }
    if (operand) {
        // Empty, or ending in an operator or an open parenthesis.
        for (const char op : m.m_ops)
            if (op == '(')
                return fail(kParentheses);
        return fail(kSyntax);
    }
    if (const Error e = m.Reduce(0); e != kNone)
        return fail(e);
    // After Reduce(0), only unclosed '(' can remain.
    if (!m.m_ops.empty())
        return fail(kParentheses);
    // The count of values is checked once more before the single value is taken as the result.
    if (m.m_values.size() != 1)
        return fail(kSyntax);
    result.value = m.m_values.back();
    return result;
}
