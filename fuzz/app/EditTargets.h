#pragma once
// The edit-sequence target's runs, for the target itself and for the fixed-count run of the
// tests: one input run with the checks, and sequences generated from a random source as a user
// makes them.

#include "fuzz/app/EditSteps.h"
#include "fuzz/core/FuzzTarget.h"

#include <random>
#include <string>

namespace fuzz {

// The checks named by VELTA_EDIT_CHECKS (comma-separated names: consistency, rubber-lines, undo,
// unrecorded, fixed-point, drill; or "all" or "none"); every check without it.
unsigned EditChecksToRun();

// The input as CI runs it: the steps that reach the kinds of fault still open (kOpenFaults in
// EditTargets.cpp) left out, and the checks they fail taken from `checks`, unless
// VELTA_EDIT_OPEN_FAULTS=1 asks for them.
EditInput WithoutOpenFaults(const EditInput& input, unsigned& checks);

// Which steps WithoutOpenFaults leaves out and why, a line each.
std::string OpenFaultsText();

// What the checks found, with the step and the steps of the input; empty when nothing.
std::string EditSequenceFinding(Environment& env, const EditInput& input, unsigned checks, bool trace);

// A sequence of 1 to 16 commands on one of the seed boards, the commands that need a
// selection after those that make one more often than not, and the points the commands aim at
// mostly the seed board's own.
EditInput GenerateEditInput(std::mt19937& random);

} // namespace fuzz
