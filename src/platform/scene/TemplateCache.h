#pragma once
// The cache of parsed templates and the hooks in use, as the instance builder sees them.
// Internal to the template module; the public face is Templates (Template.h).

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Template.h"
#include "platform/scene/TemplateDocument.h"

namespace engine::template_cache {

// A template path as the cache keys it: relative, normalised, with '/' separators. Throws
// TemplateError for an empty or absolute path or one that climbs out with "..".
std::string NormalizePath(const std::string& path);
// The parsed document at a normalised path, from the cache or read through the source
// hook; throws TemplateError saying why there is none.
std::shared_ptr<const TemplateDocument> Load(const std::string& path);
const Templates::TextureProvider& Textures();

// A sprite of the catalog by name (made once), or nullptr when the catalog has none.
std::shared_ptr<Sprite> CatalogSprite(const std::string& name);

}  // namespace engine::template_cache
