/*
 * Keeps two process-wide name tables: a fixed array in which a layer's index is its number and its
 * bit in a mask, and a growing list in which a sorting layer's position is its value. Inserting a
 * sorting layer therefore shifts the values of those behind it, so Insert invalidates the draw
 * order.
 */
#include "platform/widgets/Layers.h"

#include <algorithm>
#include <array>

#include "platform/widgets/WidgetRuntime.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount> startingLayers() {
  std::array<std::string, LayerMask::kLayerCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  names[8] = "ForwardUI";
  names[9] = "OutUI";
  return names;
}

std::array<std::string, LayerMask::kLayerCount>& layerNames() {
  static std::array<std::string, LayerMask::kLayerCount> names = startingLayers();
  return names;
}

std::vector<std::string>& sortingLayers() {
  static std::vector<std::string> layers{SortingLayer::kDefault};
  return layers;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this test an empty name would match slot 3.
  if (name.empty()) return -1;
  auto& names = layerNames();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return layerNames()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    // Unknown names add no bit: "Water" (4) and "UI" (5) give 16 | 32 = 48.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (const auto& name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

void LayerMask::Reset() { layerNames() = startingLayers(); }

const std::string SortingLayer::kDefault = "Default";

const std::vector<std::string>& SortingLayer::layers() { return sortingLayers(); }

void SortingLayer::Add(const std::string& name) { Insert(sortingLayers().size(), name); }

void SortingLayer::Insert(std::size_t position, const std::string& name) {
  // Names stay unique, and adding an existing one leaves it where it is.
  if (name.empty() || Exists(name)) return;
  WidgetRuntime::EnsureHooked();
  auto& list = sortingLayers();
  // A position past the end is taken as the end.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())), name);
  WidgetRuntime::InvalidateDrawOrder();
}

bool SortingLayer::Exists(std::string_view name) {
  const auto& list = sortingLayers();
  return std::find(list.begin(), list.end(), name) != list.end();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const auto& list = sortingLayers();
  auto it = std::find(list.begin(), list.end(), name);
  // An unknown name sorts with the default layer, wherever that now stands: after inserting "Back"
  // at 0, "Default" and any unknown name both give 1.
  if (it == list.end()) it = std::find(list.begin(), list.end(), kDefault);
  return static_cast<int>(it - list.begin());
}

void SortingLayer::Reset() { sortingLayers() = {kDefault}; }

}  // namespace engine
