#pragma once
// A part through its binary record (version 6) on a board document, as a board file, a library and
// the clipboard carry it: the bytes written, and a part read back from them; and the part board of
// a whole program that reads records.

#include "model/items/Part.h"
#include "model/services/DocumentServices.h"
#include "model/startup/Startup.h"
#include "platform/Archive.h"
#include "tests/support/PartBoard.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace testing_support {

inline std::vector<std::uint8_t> PartRecordBytes(CPart& part, DocumentServices& doc)
{
    CArchive out(CArchive::store);
    out.SetDocument(&doc);
    part.Serialize(out, 6);
    return out.Data();
}

inline std::unique_ptr<CPart> ReadPartRecord(const std::vector<std::uint8_t>& bytes, DocumentServices& doc)
{
    CArchive in(CArchive::load, bytes);
    in.SetDocument(&doc);
    auto read = std::make_unique<CPart>();
    read->Serialize(in, 6);
    return read;
}

// The part board of the program, with the start-up hooks that reading a part record calls.
inline PartBoard& HookedPartBoard()
{
    static PartBoard board = [] {
        InstallQuarnHooks();
        return PartBoard();
    }();
    return board;
}

} // namespace testing_support
