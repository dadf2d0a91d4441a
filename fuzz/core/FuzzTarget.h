#pragma once
// The readers under fuzzing, one target each. The bytes reach the reader as a file or message of
// its kind would, and what it read is then used as the program uses it (bounds, filled surfaces,
// written again), so that a damaged input that reads "successfully" is exercised too. Each layer
// registers its targets from its own folder (fuzz/targets: the board model, fuzz/document: the
// document, fuzz/app: the application's readers); the libFuzzer program of fuzz/ runs one of
// them, and the test program of that layer replays their seeds and every input kept under
// tests/data/fuzz/<target>/ through them.

#include "platform/Messages.h"
#include "platform/Profile.h"
#include "tests/support/PartBoard.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

// Every message box is answered with its default button; only the last text is kept.
class DefaultAnswers : public platform::MessageService
{
public:
    int Show(const std::string& text, const std::string&, unsigned type) override
    {
        ++shown;
        last = text;
        return platform::DefaultMessageAnswer(type);
    }
    long shown = 0;
    std::string last;
};

// What the readers need around them: the item kinds and the model's start-up hooks installed as
// the program installs them, the two-layer part board as the frame's document, message boxes that
// answer by default, an empty in-memory profile and a folder of this process's own for the
// readers that read files. Installed while it lives. Layers above the model attach what they need
// (a program folder, a document host) with Attached.
class Environment
{
public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Writes the bytes to a file of that name in the folder; its path.
    std::string WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size);
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        return WriteFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::string PathOf(const std::string& name) const;
    const std::filesystem::path& Folder() const { return m_dir; }

    // The object of type T kept with this environment, made from it on first use; it goes before
    // the environment's own services do.
    template <class T> T& Attached()
    {
        std::shared_ptr<void>& slot = m_attached[typeid(T).name()];
        if (!slot)
            slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }

    testing_support::PartBoard board;
    DefaultAnswers messages;
    platform::MemoryProfile profile;

private:
    std::filesystem::path m_dir;
    std::map<std::string, std::shared_ptr<void>> m_attached;
};

struct Target
{
    const char* name; // also the folder of its inputs under tests/data/fuzz
    void (*run)(Environment& env, const std::uint8_t* data, std::size_t size);
    // Its first inputs, written by the project's own writers. The stroke-font target's are slices
    // of the given stroke-font file (none without one).
    std::vector<Bytes> (*seeds)(Environment& env, const std::string& strokeFontFile);
    // The most seconds of a core one input may take in the checked build (0: no limit of its own):
    // an input over it is a finding when fuzzing, and fails its replay.
    double cpuSeconds = 0.0;
    // The seconds of a core the target's seeds, each read once, took where that limit was set: a
    // machine on which they take longer stretches the limit as much (fuzzing only).
    double seedCpuSeconds = 0.0;
    // Where a plain routine is kept beside the reader as its oracle (a faster reader must give what
    // it gives): what the two give for the input when they differ, empty when they agree (null: no
    // such routine). Asked of every seed and kept input in the replay, not while fuzzing.
    std::string (*differs)(Environment& env, const std::uint8_t* data, std::size_t size) = nullptr;
};

// The seconds of a core this process has used.
double ProcessCpuSeconds();

// Adds targets to the list (called from a static object of each layer's file of targets); true.
bool RegisterTargets(const std::vector<Target>& targets);

// Every target registered in this program.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// The seeds of a target by name; none for an unknown name.
std::vector<Bytes> Seeds(Environment& env, const std::string& target, const std::string& strokeFontFile);

// The bytes of a file; empty when it cannot be read.
Bytes FileBytes(const std::filesystem::path& path);
// The value of a run of input bytes, taken from the front of the input (0 when it has run out).
class InputBytes
{
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool AtEnd() const { return m_at >= m_size; }
    // How many bytes have been taken, and where a byte of the input is.
    std::size_t Offset() const { return m_at; }
    const std::uint8_t* At(std::size_t offset) const { return m_data + offset; }
    // The rest of the input.
    std::string Rest() const
    {
        return std::string(reinterpret_cast<const char*>(m_data) + m_at, m_size - m_at);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace fuzz
