#pragma once
// One of the board's sets of 128 layer sheets, indexed and walked as an array of sheets. Each sheet
// is a block of its own: the 128 together came to 200 KB, which the allocator of the sanitized
// builds maps afresh and gives back to the system at every board made (a board and its check's
// copy at every step), where blocks of a sheet's size are used again.

#include "model/services/Records.h"
#include "model/sheet/Sheet.h"

#include <array>
#include <cstddef>
#include <memory>

class SheetRow
{
    using Sheets = std::array<std::unique_ptr<CSheet>, LAYER_MAX>;

    template <class Sheet, class Base> class Iterator
    {
    public:
        explicit Iterator(Base at) : m_at(at) {}
        Sheet& operator*() const { return **m_at; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        Base m_at;
    };

public:
    SheetRow()
    {
        for (std::unique_ptr<CSheet>& sheet : m_sheets)
            sheet = std::make_unique<CSheet>();
    }
    SheetRow(const SheetRow&) = delete;
    SheetRow& operator=(const SheetRow&) = delete;

    CSheet& operator[](std::size_t layer) { return *m_sheets[layer]; }
    const CSheet& operator[](std::size_t layer) const { return *m_sheets[layer]; }
    CSheet& at(std::size_t layer) { return *m_sheets.at(layer); }
    const CSheet& at(std::size_t layer) const { return *m_sheets.at(layer); }

    auto begin() { return Iterator<CSheet, Sheets::iterator>(m_sheets.begin()); }
    auto end() { return Iterator<CSheet, Sheets::iterator>(m_sheets.end()); }
    auto begin() const { return Iterator<const CSheet, Sheets::const_iterator>(m_sheets.begin()); }
    auto end() const { return Iterator<const CSheet, Sheets::const_iterator>(m_sheets.end()); }

private:
    // Freed last layer first, as an array of sheets frees them.
    Sheets m_sheets;
};
