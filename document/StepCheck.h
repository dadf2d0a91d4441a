#pragma once
// The moment a board's step has ended: a recorded undo step, an undo or a redo, the end of a
// selection. The undo store and the selection say so; the document installs what runs then (the
// consistency check of the board's derived state). The check runs only in the checked build (the
// test build), and there while the environment does not turn it off (VELTA_CHECK=0; VELTA_CHECK=1
// turns it on where it is off by default). The release build never runs it. What brings the
// board's derived state up to date at the end of a step (the settle) runs in every build, first.

#include <functional>
#include <utility>

class StepCheck
{
public:
    StepCheck() = default;
    StepCheck(const StepCheck&) = delete;
    StepCheck& operator=(const StepCheck&) = delete;

    // A command that records its step in parts, or ends a selection on its way, holds the check
    // for its length: the step has ended when the command has, and the check runs once then.
    class Hold
    {
    public:
        explicit Hold(StepCheck& check) : m_check(check) { ++m_check.m_held; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        StepCheck& m_check;
    };

    void Install(std::function<void()> run) { m_run = std::move(run); }
    void InstallSettle(std::function<void()> settle) { m_settle = std::move(settle); }
    // Runs the settle, then the check, unless a check is running already (the check's own copy of
    // the board records nothing, but a step it caused must not start another check); while held,
    // once the hold ends.
    void StepEnded();
    // A board has just been opened: the check alone, with no settle before it, since an open must
    // give what a rebuild gives by itself.
    void Opened();
    // Whether this build runs the check and the environment lets it.
    static bool IsOn();
    // Whether this build runs the check at all (the environment aside).
    static bool IsBuiltIn();

private:
    // The check, where this build and the environment run it; never inside a running check.
    void RunCheck();

    std::function<void()> m_run;
    std::function<void()> m_settle;
    int m_held = 0;
    bool m_pending = false;
};
