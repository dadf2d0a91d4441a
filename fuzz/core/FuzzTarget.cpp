#include "fuzz/core/FuzzTarget.h"

#include "model/startup/Startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <system_error>

namespace fuzz {

namespace {

std::vector<Target>& Registry()
{
    static std::vector<Target> targets;
    return targets;
}

} // namespace

Environment::Environment()
{
    // The item kinds and the model's hooks, as the program's start-up installs them: without them
    // every sheet refuses every item.
    std::string missing;
    if (!InstallQuarnHooks(&missing)) {
        std::fprintf(stderr, "Item kinds not registered: %s\n", missing.c_str());
        std::abort();
    }
    platform::SetMessageService(&messages);
    platform::SetProfile(&profile);
    std::random_device rd;
    const std::string name = "velta-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
    // In memory where the system has a folder there: the targets save, and every save is flushed
    // to the disk, which took a fifth of the edit sequences' time.
    const std::filesystem::path memory = "/dev/shm";
    std::error_code ec;
    m_dir = memory / name;
    if (!std::filesystem::is_directory(memory, ec) || !std::filesystem::create_directory(m_dir, ec)) {
        m_dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(m_dir);
    }
}

Environment::~Environment()
{
    m_attached.clear();
    platform::SetMessageService(nullptr);
    platform::SetProfile(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

std::string Environment::PathOf(const std::string& name) const
{
    return (m_dir / name).string();
}

std::string Environment::WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

bool RegisterTargets(const std::vector<Target>& targets)
{
    Registry().insert(Registry().end(), targets.begin(), targets.end());
    return true;
}

const std::vector<Target>& Targets()
{
    return Registry();
}

const Target* FindTarget(const std::string& name)
{
    for (const Target& target : Targets())
        if (name == target.name)
            return &target;
    return nullptr;
}

std::vector<Bytes> Seeds(Environment& env, const std::string& target, const std::string& strokeFontFile)
{
    const Target* found = FindTarget(target);
    return found ? found->seeds(env, strokeFontFile) : std::vector<Bytes>{};
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Bytes FileBytes(const std::filesystem::path& path)
{
    // Read in blocks: a character at a time took a millisecond a file in the checked build.
    std::ifstream in(path, std::ios::binary);
    Bytes bytes;
    char block[16384];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.insert(bytes.end(), block, block + in.gcount());
    return bytes;
}

} // namespace fuzz
