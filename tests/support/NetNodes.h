#pragma once
// A net's nodes as (reference, pin) pairs, for the tests that build and compare nets.

#include "model/net/Net.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using NetNodes = std::vector<std::pair<std::string, std::string>>;

inline NetNodes NodesOf(const CNet& net)
{
    NetNodes nodes;
    for (const auto& n : net.GetNodes())
        nodes.emplace_back(n->GetRefName(), n->GetPinName());
    return nodes;
}

} // namespace testing_support
