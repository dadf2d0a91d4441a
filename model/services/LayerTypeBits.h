#pragma once
// Bits of a layer's type word that decide what the drawing and the output put on the layer.

inline constexpr int kWiringLayer = 0x1;
// A layer of the second list: vias are neither drawn nor written on it.
inline constexpr int kSecondList = 0x40;
inline constexpr int kHoleLayer = 0x10000;
inline constexpr int kResistLayer = 0x100000;
// Layers that take vias: wiring, hole and resist layers.
inline constexpr int kViaLayers = kWiringLayer | kHoleLayer | kResistLayer;
