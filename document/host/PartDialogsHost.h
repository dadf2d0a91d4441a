#pragma once
// The dialogs of the part commands: making and registering a part, the part manager and the part
// list. Each answers false on Cancel.

#include <optional>
#include <string>

class CSheet;
struct PartListChoice;

// The make-part dialog's data: the strings of the selection's name, reference and value texts go
// in (a text not found is absent) with the number of selected terminals; on OK the edited strings,
// the block numbering and the part's type word come back. CP932.
struct MakePartChoice
{
    std::string name;
    std::optional<std::string> reference;
    std::optional<std::string> value;
    int terminals = 0;
    unsigned blockNumber = 0;
    int blockCount = 0;
    int typeWord = 0;
};

class PartDialogsHost
{
public:
    virtual ~PartDialogsHost() = default;

    // The make-part dialog on the collected texts (see MakePartChoice).
    virtual bool RunMakePartDialog(MakePartChoice& choice) = 0;
    // The registration dialog: package name (preset) and library file (CP932).
    virtual bool RunRegisterPartDialog(std::string& package, std::string& library, bool several) = 0;
    // The part manager on a copy of the board's via and part sheet.
    virtual bool RunPartManagerDialog(CSheet& parts) = 0;
    // The part list dialog on the choices.
    virtual bool RunPartListDialog(PartListChoice& choice) = 0;
};
