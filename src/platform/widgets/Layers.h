#pragma once
// Object layers and sorting layers.
//
// Object layers (0..31) are what a camera's culling mask selects; a node carries one. The
// table starts with the engine's built-in names ("Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5) and the project's own "ForwardUI" 8 and "OutUI" 9.
//
// Sorting layers are an ordered list of names that decides which canvases draw first:
// "Default" always exists and comes first; the game appends its own (for example "UI").

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
public:
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = -1;

  // -1 for a name with no layer.
  static int NameToLayer(std::string_view name);
  // "" for a layer without a name or out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names without a layer add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  static bool Contains(int mask, int layer) { return layer >= 0 && layer < kLayerCount && (mask & (1 << layer)) != 0; }

  static void Reset();  // back to the starting table
};

class SortingLayer {
public:
  static const std::string kDefault;  // "Default"

  // The layers in drawing order, "Default" first.
  static const std::vector<std::string>& layers();
  // Appends a layer (drawn above every existing one); a name already present stays where it is.
  static void Add(const std::string& name);
  // Inserts a layer at a position (clamped; "Default" may move up but never disappears).
  static void Insert(std::size_t position, const std::string& name);
  static bool Exists(std::string_view name);
  // The position of a layer in drawing order; unknown names draw as "Default".
  static int GetLayerValueFromName(std::string_view name);

  static void Reset();  // only "Default"
};

}  // namespace engine
