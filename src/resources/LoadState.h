#pragma once
// The stages of a loading unit.

enum class LoadState : int { Init = 0, LoadAssetBundle = 1, LoadAsset = 2, Loaded = 3, Unload = 4 };
