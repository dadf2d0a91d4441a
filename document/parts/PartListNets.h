#pragma once
// What the part list asks of the nets, which stand above it: once a list of named parts is built,
// the nets' nodes are bound to its terminals. The document answers with its net binding.

class PartListNets
{
public:
    virtual ~PartListNets() = default;

    // Binds each net's nodes to the terminals of the part list.
    virtual void SetNetTerminals() = 0;
    // The listed terminals' net ids were cleared without a binding.
    virtual void TerminalsUnbound() = 0;
};
