// The libFuzzer program of every reader: it is called by the name of one target,
// velta_fuzz_<target> with '_' for '-' (the build makes one link of that name per target).

#include "fuzz/core/FuzzTarget.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// fontconfig loses a few bytes while it parses its configuration files.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

fuzz::Environment* g_env = nullptr;
const fuzz::Target* g_target = nullptr;
double g_cpuSeconds = 0.0;
double g_scale = 1.0;

// The target a program name names: the part after "velta_fuzz_", '_' read as '-'.
std::string TargetOfProgram(const std::string& program)
{
    const std::string prefix = "velta_fuzz_";
    const std::size_t at = program.rfind(prefix);
    std::string name = at == std::string::npos ? std::string() : program.substr(at + prefix.size());
    for (char& c : name)
        if (c == '_')
            c = '-';
    return name;
}

// How much slower than the machine the target's limit was set on this one runs now: the seconds
// of a core its own seeds take (the lesser of two readings) against what they took there, never
// below 1. A machine with slower cores, or whose cores other processes share, counts more seconds
// for the same work (CI machines counted up to three times as many).
double MachineScale()
{
    const std::vector<fuzz::Bytes> seeds = g_target->seeds(*g_env, std::string());
    double least = 0.0;
    for (int reading = 0; reading < 2; ++reading) {
        const double before = fuzz::ProcessCpuSeconds();
        for (const fuzz::Bytes& seed : seeds)
            g_target->run(*g_env, seed.data(), seed.size());
        const double used = fuzz::ProcessCpuSeconds() - before;
        least = reading == 0 ? used : std::min(least, used);
    }
    return std::max(1.0, least / g_target->seedCpuSeconds);
}

// The most seconds of a core one input may take here (0: no limit).
double Limit()
{
    return g_cpuSeconds > 0.0 ? g_cpuSeconds : g_target->cpuSeconds * g_scale;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The model never depends on the user's locale; the program runs in "C".
    std::setlocale(LC_ALL, "C");
    const std::string name = *argc > 0 ? TargetOfProgram((*argv)[0]) : std::string();
    g_target = fuzz::FindTarget(name);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target \"%s\"; run one of the links velta_fuzz_<target>\n",
                     name.c_str());
        std::abort();
    }
    g_env = new fuzz::Environment;
    if (g_target->cpuSeconds > 0.0)
        g_scale = MachineScale();
    // A tighter limit than the target's own, to hunt for the inputs nearest to it (not scaled).
    if (const char* limit = std::getenv("VELTA_FUZZ_CPU_SECONDS"))
        g_cpuSeconds = std::atof(limit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const double before = fuzz::ProcessCpuSeconds();
    g_target->run(*g_env, data, size);
    const double used = fuzz::ProcessCpuSeconds() - before;
    if (Limit() <= 0.0 || used <= Limit())
        return 0;
    // The machine may have slowed since it was measured (more processes on its cores): measured again.
    if (g_cpuSeconds <= 0.0) {
        g_scale = std::max(g_scale, MachineScale());
        if (used <= Limit())
            return 0;
    }
    std::fprintf(
        stderr,
        "ERROR: slow input: %.1f s of a core, over the %s target's limit of %.1f s (%.1f s where it was "
        "set, on a machine %.1f times faster than this one now)\n",
        used, g_target->name, Limit(), g_target->cpuSeconds, g_scale);
    std::abort();
}
