#pragma once
// The reference designator of a part read as prefix, number (the last run of digits) and suffix:
// its number, whether it is well formed, and the order of references. "?" marks an unnumbered
// part.

#include <string>

class CPart;

class PartReference
{
public:
    explicit PartReference(const CPart& part) : m_part(part) {}

    // The reference up to and including its last digit; the whole reference when it has no digit.
    std::string GetRefNameA() const;
    // Splits the reference into prefix, number (the last run of digits) and suffix; 0 for an empty
    // reference (the outputs untouched), else 1.
    int GetRefName(std::string& prefix, std::string& suffix, int& number) const;
    // -1 for an empty or unnumbered reference, else the split's number.
    int GetRefNo() const;
    // No "?", a digit, and a non-empty prefix or suffix.
    bool RefCheck() const;
    // Prefix without case, then number, then suffix without case: negative, 0 or positive.
    int CompareRef(const CPart* other) const;
    // The given split (on the left) against this part's.
    int CompareRef(const std::string& prefix, const std::string& suffix, int number) const;

private:
    const CPart& m_part;
};
