// The libFuzzer program of every reader: it is called by the name of one target,
// velta_fuzz_<target> with '_' for '-' (the build makes one link of that name per target).

#include "fuzz/core/FuzzTarget.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

// fontconfig loses a few bytes while it parses its configuration files.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

fuzz::Environment* g_env = nullptr;
const fuzz::Target* g_target = nullptr;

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The target's own limit is counted in seconds of a core, which the other targets running at
    // once on the machine do not stretch.
    const double before = fuzz::ProcessCpuSeconds();
    g_target->run(*g_env, data, size);
    const double used = fuzz::ProcessCpuSeconds() - before;
    if (g_target->cpuSeconds > 0.0 && used > g_target->cpuSeconds) {
        std::fprintf(stderr, "ERROR: slow input: %.1f s of a core, over the %s target's limit of %.1f s\n",
                     used, g_target->name, g_target->cpuSeconds);
        std::abort();
    }
    return 0;
}
