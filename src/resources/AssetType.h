#pragma once
// The kind of object a load asks for. Object means "whatever the file is" (its extension
// decides); the others ask for one kind, which for web requests also decides how the
// answer is read.

enum class AssetType { Object, Texture, AudioClip, TextAsset, Template, Manifest, DependencyManifest, Scene };
