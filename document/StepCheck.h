#pragma once
// The moment a board's step has ended: a recorded undo step, an undo or a redo, the end of a
// selection. The undo store and the selection say so; the document installs what runs then (the
// consistency check of the board's derived state). It runs only in the checked build (the test
// build), and there while the environment does not turn it off (VELTA_CHECK=0; VELTA_CHECK=1 turns
// it on where it is off by default). The release build never runs it.

#include <functional>
#include <utility>

class StepCheck
{
public:
    StepCheck() = default;
    StepCheck(const StepCheck&) = delete;
    StepCheck& operator=(const StepCheck&) = delete;

    void Install(std::function<void()> run) { m_run = std::move(run); }
    // Runs what is installed, unless a check is running already (the check's own copy of the board
    // records nothing, but a step it caused must not start another check).
    void StepEnded() const;
    // Whether this build runs the check and the environment lets it.
    static bool IsOn();
    // Whether this build runs the check at all (the environment aside).
    static bool IsBuiltIn();

private:
    std::function<void()> m_run;
};
