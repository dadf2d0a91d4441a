// A part's reference designator: splitting it into prefix, number and suffix, its number, whether
// it is well formed, and the order of references.

#include "model/items/PartReference.h"

#include "model/items/Part.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool HasDigit(const std::string& s)
{
    for (char c : s)
        if (IsDigit(c))
            return true;
    return false;
}

// The split of a reference, with an empty reference counting as number 0 and no prefix or suffix
// (so that parts without a reference still have a place in the order).
struct RefSplit
{
    std::string prefix;
    std::string suffix;
    int number = 0;
};

RefSplit SplitOf(const CPart& part)
{
    RefSplit split;
    PartReference(part).GetRefName(split.prefix, split.suffix, split.number);
    return split;
}

} // namespace

std::string PartReference::GetRefNameA() const
{
    const std::string& ref = m_part.GetRefName();
    for (std::size_t i = ref.size(); i > 0; --i)
        if (IsDigit(ref[i - 1]))
            return ref.substr(0, i);
    return ref;
}

int PartReference::GetRefName(std::string& prefix, std::string& suffix, int& number) const
{
    const std::string& ref = m_part.GetRefName();
    if (ref.empty())
        return 0;
    const std::size_t mark = ref.find('?');
    if (mark != std::string::npos) {
        prefix = ref.substr(0, mark);
        suffix = ref.substr(mark + 1);
        number = 0;
        return 1;
    }
    if (!HasDigit(ref)) {
        prefix = ref;
        suffix.clear();
        number = 0;
        return 1;
    }
    // Digits are single bytes that never occur inside a double-byte character, so the runs can be
    // found byte by byte from the end.
    std::size_t end = ref.size();
    while (end > 0 && !IsDigit(ref[end - 1]))
        --end;
    std::size_t begin = end;
    while (begin > 0 && IsDigit(ref[begin - 1]))
        --begin;
    prefix = ref.substr(0, begin);
    suffix = ref.substr(end);
    number = platform::Atoi(ref.substr(begin, end - begin));
    return 1;
}

int PartReference::GetRefNo() const
{
    const std::string& ref = m_part.GetRefName();
    if (ref.empty() || ref.find('?') != std::string::npos)
        return -1;
    std::string prefix, suffix;
    int number = 0;
    GetRefName(prefix, suffix, number);
    return number;
}

bool PartReference::RefCheck() const
{
    const std::string& ref = m_part.GetRefName();
    if (ref.find('?') != std::string::npos || !HasDigit(ref))
        return false;
    std::string prefix, suffix;
    int number = 0;
    GetRefName(prefix, suffix, number);
    return !prefix.empty() || !suffix.empty();
}

int PartReference::CompareRef(const CPart* other) const
{
    const RefSplit mine = SplitOf(m_part);
    const RefSplit theirs = SplitOf(*other);
    if (int c = platform::MbsICmp(mine.prefix, theirs.prefix))
        return c;
    if (mine.number != theirs.number)
        return mine.number < theirs.number ? -1 : 1;
    return platform::MbsICmp(mine.suffix, theirs.suffix);
}

int PartReference::CompareRef(const std::string& prefix, const std::string& suffix, int number) const
{
    const RefSplit mine = SplitOf(m_part);
    if (int c = platform::MbsICmp(prefix, mine.prefix))
        return c;
    if (number != mine.number)
        return number < mine.number ? -1 : 1;
    return platform::MbsICmp(suffix, mine.suffix);
}
