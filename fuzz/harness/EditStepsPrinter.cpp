// Prints the steps of edit-sequence inputs, one file after another, so that a kept input can be
// replayed by hand on the window. Usage: velta_fuzz_edit_steps <input>...

#include "fuzz/app/EditSteps.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <input>...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const fuzz::Bytes bytes = fuzz::FileBytes(argv[i]);
        std::printf("%s: %s", argv[i],
                    fuzz::DescribeEditInput(fuzz::DecodeEditInput(bytes.data(), bytes.size())).c_str());
    }
    return 0;
}
