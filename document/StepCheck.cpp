#include "document/StepCheck.h"

#include "model/net/Net.h"

#include <cstdlib>
#include <cstring>

namespace {

#ifdef VELTA_CHECKED
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif
// Whether the checked build runs the check when the environment says nothing.
constexpr bool kOnByDefault = true;

#ifdef VELTA_CHECKED
// Every net keeps its tour for the next, so that the check meets the tours made for what changed on
// every board, not only on the large boards that keep them otherwise.
const bool g_everyTourKept = (CNet::SetKeptTourNodes(1), true);
#endif

bool g_running = false;

} // namespace

bool StepCheck::IsBuiltIn()
{
    return kChecked;
}

bool StepCheck::IsOn()
{
    if (!kChecked)
        return false;
    // Read at each step, so that a run (or a test) may turn it on or off as it goes.
    const char* value = std::getenv("VELTA_CHECK");
    if (!value || !*value)
        return kOnByDefault;
    return std::strcmp(value, "0") != 0;
}

StepCheck::Hold::~Hold()
{
    if (--m_check.m_held == 0 && m_check.m_pending) {
        m_check.m_pending = false;
        m_check.StepEnded();
    }
}

void StepCheck::Opened()
{
    if (m_held == 0 && !g_running)
        RunCheck();
}

void StepCheck::StepEnded()
{
    if (m_held > 0) {
        m_pending = true;
        return;
    }
    if (g_running)
        return;
    if (m_settle)
        m_settle();
    RunCheck();
}

void StepCheck::RunCheck()
{
    if (!m_run || !IsOn())
        return;
    g_running = true;
    struct Done
    {
        ~Done() { g_running = false; }
    } const done;
    m_run();
}
