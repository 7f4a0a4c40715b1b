// Building instances of templates. The whole tree is made inactive, the fields components
// asked for are bound once every node exists, and then the instance's own active flag is
// applied, so components awake in tree order with their fields in place. Any fault throws
// a Failure naming the file, the node path and the problem; the partial tree is deleted
// before anything in it has woken, and the fault is logged as one line.

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateCache.h"

namespace engine {
namespace {

using nlohmann::json;
using DocumentPtr = std::shared_ptr<const TemplateDocument>;

// Not derived from std::exception, so the handlers below that catch one let it pass through to
// Run. `file` is the file at fault, perhaps a nested one, while `nodePath` runs from the top of
// the instance; it is empty when the fault concerns the top file as a whole.
struct Failure {
  std::string file;
  std::string nodePath;
  std::string problem;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }
std::string Join(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

// Where the names of a binding path start: one node (the root of a template's instance), or
// the roots of a scene template, which a path then names first.
struct Scope {
  // Null with `scene` false means the instance root is not made yet; Make fills it in.
  Node* root = nullptr;
  bool scene = false;
};

// A reference to a nested template that renames, moves or hides its root.
struct Override {
  // Both point into the referring document, which must outlive the build of the nested tree.
  const json* nodeDesc;
  const std::string* file;
};

// Holds its own copies of what is needed to report a fault, because it is used in BindAll, after
// the reader that made it is gone.
struct Binding {
  std::string path;
  std::function<void(Node*)> assign;
  Scope scope;
  std::string file;
  std::string nodePath;
  std::string component;
};

class Build;

// What a component's apply function reads through. Sprites, colours and fonts are read at once,
// against the document the component is written in; nodes are only noted down, since the one named
// may not exist yet.
class ScopeReader final : public TemplateReader {
public:
  ScopeReader(Build& build, const TemplateDocument& doc, Scope scope, std::string nodePath, std::string component)
      : build_(build), doc_(doc), scope_(scope), nodePath_(std::move(nodePath)), component_(std::move(component)) {}

  std::shared_ptr<Sprite> ReadSprite(const json& value) const override {
    return doc_.ReadSprite(value, template_cache::Textures());
  }
  Color ReadColor(const json& value) const override { return doc_.ReadColor(value); }
  std::shared_ptr<Font> ReadFont(const json& value) const override { return doc_.ReadFont(value); }
  void BindNode(const std::string& path, std::function<void(Node*)> assign) const override;

private:
  Build& build_;
  const TemplateDocument& doc_;
  Scope scope_;
  std::string nodePath_;
  std::string component_;
};

// Serves one instantiation: either Instance or SceneRoots is called once, and on a Failure the
// caller calls Discard before reporting.
class Build {
public:
  explicit Build(std::string top) : top_(std::move(top)) {}

  // The instance of a template with a single root.
  Node* Instance(Node* parent, const std::string& name) {
    DocumentPtr doc = LoadTop();
    if (doc->root.is_null()) throw Failure{top_, "", "a scene template has no single root; load it as a scene"};
    files_.push_back(top_);
    bool active = true;
    Node* root = Make(doc->root, *doc, parent, Scope{}, "", {}, &active, name);
    BindAll();
    if (active) root->SetActive(true);
    return root;
  }

  // The roots of a scene template in the active scene.
  std::vector<Node*> SceneRoots() {
    DocumentPtr doc = LoadTop();
    files_.push_back(top_);
    std::vector<const json*> nodeDescs;
    if (!doc->root.is_null()) nodeDescs.push_back(&doc->root);
    if (doc->roots.is_array())
      for (const auto& nodeDesc : doc->roots) nodeDescs.push_back(&nodeDesc);
    // Runs parallel to made_: each Make call below adds exactly one top node there, even through a
    // nested reference, so index i means the same root in both.
    std::vector<char> active;
    for (const json* nodeDesc : nodeDescs) {
      bool on = true;
      Make(*nodeDesc, *doc, nullptr, Scope{nullptr, true}, "", {}, &on, "");
      active.push_back(on);
    }
    BindAll();
    for (std::size_t i = 0; i < made_.size(); ++i)
      if (active[i]) made_[i]->SetActive(true);
    return made_;
  }

  // Deletes what was made; nothing in it has woken yet.
  void Discard() {
    // made_ holds top nodes from the moment of their creation, so this also covers a tree
    // abandoned halfway; the children go with them.
    for (Node* node : made_) Node::DestroyImmediate(node);
    made_.clear();
  }

  // For example: Template "row.json" (in "shop.json") at "Shop/Row": unknown node key "colour".
  // The "in" part appears only when the fault is in a nested file. Line breaks become spaces to
  // keep the log entry to one line.
  std::string Describe(const Failure& f) const {
    std::string line = "Template " + Quoted(f.file);
    if (f.file != top_) line += " (in " + Quoted(top_) + ")";
    if (!f.nodePath.empty()) line += " at " + Quoted(f.nodePath);
    line += ": " + f.problem;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
  }

  void AddBinding(Binding binding) { bindings_.push_back(std::move(binding)); }

private:
  DocumentPtr LoadTop() {
    try {
      return template_cache::Load(top_);
    } catch (const TemplateError& e) {
      throw Failure{top_, "", e.what()};
    }
  }

  // Makes the node of `nodeDesc` (a node object of `doc`) and everything below it under
  // `parent`. A top node (no parent in this build, or the instance root) is made inactive
  // and its own flag is handed back in `topActive`; below it flags are set as they come,
  // since nothing there is active in the hierarchy yet.
  Node* Make(const json& nodeDesc, const TemplateDocument& doc, Node* parent, Scope scope, const std::string& parentPath,
             std::vector<Override> overrides, bool* topActive, const std::string& instanceName) {
    if (!nodeDesc.is_object()) throw Failure{doc.path, Join(parentPath, "?"), "a node must be a JSON object"};
    if (nodeDesc.contains("template"))
      return MakeNested(nodeDesc, doc, parent, parentPath, std::move(overrides), topActive, instanceName);

    // The root of a template, nested or not, defaults to its file's stem; nodes below it and scene
    // roots default to "Node".
    std::string name = scope.root || scope.scene ? "Node" : Stem(doc.path);
    if (auto it = nodeDesc.find("name"); it != nodeDesc.end()) {
      if (!it->is_string()) throw Failure{doc.path, Join(parentPath, name), "\"name\" must be a string"};
      name = it->get<std::string>();
    }
    // The first override that has a name wins, being the outermost; the name passed to Instantiate
    // beats them all. MakeNested has already checked that it is a string.
    for (const Override& o : overrides)
      if (auto it = o.nodeDesc->find("name"); it != o.nodeDesc->end()) {
        name = it->get<std::string>();
        break;
      }
    if (!instanceName.empty()) name = instanceName;
    const std::string path = Join(parentPath, name);
    auto fail = [&](std::string problem) { return Failure{doc.path, path, std::move(problem)}; };

    // Checked before the node exists, so a misspelt key fails instead of being ignored.
    for (auto& [key, value] : nodeDesc.items()) {
      static const char* const kKeys[] = {"name", "active", "layer", "tag", "rect", "components", "children"};
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        throw fail("unknown node key " + Quoted(key));
    }

    Node* node = Node::Create(name, parent);
    bool top = topActive != nullptr;
    if (top) {
      // Switched off before components or children are added, because the parent may be active and
      // would otherwise let them wake.
      node->SetActive(false);
      made_.push_back(node);
    }
    // Scope is passed by value, so this first node becomes the root for everything below it in
    // this template and leaves the caller's scope alone.
    if (!scope.root && !scope.scene) scope.root = node;

    bool active = true;
    if (auto it = nodeDesc.find("active"); it != nodeDesc.end()) {
      if (!it->is_boolean()) throw fail("\"active\" must be true or false");
      active = it->get<bool>();
    }
    for (const Override& o : overrides)
      if (auto it = o.nodeDesc->find("active"); it != o.nodeDesc->end()) {
        active = it->get<bool>();
        break;
      }
    if (top)
      *topActive = active;
    else
      node->SetActive(active);

    if (auto it = nodeDesc.find("layer"); it != nodeDesc.end()) node->SetLayer(Reporting(fail, [&] { return ReadLayer(*it); }));
    if (auto it = nodeDesc.find("tag"); it != nodeDesc.end()) {
      if (!it->is_string()) throw fail("\"tag\" must be a string");
      node->SetTag(it->get<std::string>());
    }
    if (auto it = nodeDesc.find("rect"); it != nodeDesc.end()) Reporting(fail, [&] { ApplyRect(node->rect(), *it); });
    // Overrides from the innermost reference out, so the outermost has the last word.
    for (auto o = overrides.rbegin(); o != overrides.rend(); ++o) {
      // Rects merge key by key, unlike names and flags: if the template sets pivot and sizeDelta
      // and a reference sets only pivot, sizeDelta stays. A bad value is charged to the file that
      // holds the reference.
      auto failInReference = [&](std::string problem) { return Failure{*o->file, path, std::move(problem)}; };
      if (auto it = o->nodeDesc->find("rect"); it != o->nodeDesc->end())
        Reporting(failInReference, [&] { ApplyRect(node->rect(), *it); });
    }

    if (auto it = nodeDesc.find("components"); it != nodeDesc.end()) {
      if (!it->is_array()) throw fail("\"components\" must be a list");
      // A node's components come before its children, so bindings are recorded, and later
      // assigned, parent first.
      for (const json& entry : *it) AddComponent(*node, entry, doc, scope, path);
    }
    if (auto it = nodeDesc.find("children"); it != nodeDesc.end()) {
      if (!it->is_array()) throw fail("\"children\" must be a list");
      // No overrides go down: a reference changes only the nested root.
      for (const json& child : *it) Make(child, doc, node, scope, path, {}, nullptr, "");
    }
    return node;
  }

  // Makes no node of its own: the root of the nested template takes this place in the tree, with
  // the reference's settings laid over it. The name worked out here serves only the error path.
  Node* MakeNested(const json& nodeDesc, const TemplateDocument& doc, Node* parent, const std::string& parentPath,
                   std::vector<Override> overrides, bool* topActive, const std::string& instanceName) {
    const json& ref = nodeDesc["template"];
    // Read leniently, since the type checks come after and their messages need this path.
    std::string shownName = ref.is_string() ? Stem(ref.get<std::string>()) : "?";
    if (auto it = nodeDesc.find("name"); it != nodeDesc.end() && it->is_string()) shownName = it->get<std::string>();
    if (!instanceName.empty()) shownName = instanceName;
    const std::string path = Join(parentPath, shownName);
    auto fail = [&](std::string problem) { return Failure{doc.path, path, std::move(problem)}; };

    if (!ref.is_string()) throw fail("\"template\" must be a path");
    // Make reads the name and active overrides without checking their types, so they are checked
    // here. Components, children, layer and tag are refused, as a reference cannot alter them.
    for (auto& [key, value] : nodeDesc.items()) {
      if (key == "template") continue;
      if (key == "name" && !value.is_string()) throw fail("\"name\" must be a string");
      if (key == "active" && !value.is_boolean()) throw fail("\"active\" must be true or false");
      if (key == "rect" && !value.is_object()) throw fail("\"rect\" must be an object");
      if (key != "name" && key != "active" && key != "rect")
        throw fail("a nested template takes only \"name\", \"active\" and \"rect\", not " + Quoted(key));
    }
    std::string nested;
    try {
      nested = template_cache::NormalizePath(ref.get<std::string>());
    } catch (const TemplateError& e) {
      throw fail(e.what());
    }
    // files_ holds only the chain now being expanded, so using a template twice side by side is
    // allowed, while a.json naming b.json that names a.json fails with "a.json -> b.json ->
    // a.json".
    if (std::find(files_.begin(), files_.end(), nested) != files_.end()) {
      std::string chain;
      for (const std::string& file : files_) chain += file + " -> ";
      throw fail("nested template cycle " + chain + nested);
    }
    DocumentPtr inner;
    try {
      inner = template_cache::Load(nested);
    } catch (const TemplateError& e) {
      throw Failure{nested, path, e.what()};
    }
    if (inner->root.is_null()) throw Failure{nested, path, "a scene template cannot be nested"};

    overrides.push_back(Override{&nodeDesc, &doc.path});  // outermost first
    held_.push_back(inner);  // the overrides and the tree below point into it
    files_.push_back(nested);
    // A fresh scope makes binding paths inside the nested template start at its own root.
    // `topActive` passes through, so a reference that is itself a top node still hands its flag
    // back.
    Node* node = Make(inner->root, *inner, parent, Scope{}, parentPath, std::move(overrides), topActive, instanceName);
    files_.pop_back();
    return node;
  }

  static int ReadLayer(const json& value) {
    // A number is used as given; only names go through the resolver.
    if (value.is_number_integer()) return value.get<int>();
    if (!value.is_string()) throw TemplateError("\"layer\" must be a layer number or name");
    std::optional<int> layer = Templates::ResolveLayer(value.get<std::string>());
    if (!layer) throw TemplateError("unknown layer " + Quoted(value.get<std::string>()));
    return *layer;
  }

  static void ApplyRect(RectTransform& rect, const json& value) {
    if (!value.is_object()) throw TemplateError("\"rect\" must be an object");
    // Only the keys present are set, which lets an override change one value and leave the rest.
    for (auto& [key, item] : value.items()) {
      std::string what = "rect." + key;
      if (key == "anchorMin")
        rect.SetAnchorMin(template_values::ReadVector2(item, what));
      else if (key == "anchorMax")
        rect.SetAnchorMax(template_values::ReadVector2(item, what));
      else if (key == "pivot")
        rect.SetPivot(template_values::ReadVector2(item, what));
      else if (key == "anchoredPosition")
        rect.SetAnchoredPosition(template_values::ReadVector2(item, what));
      else if (key == "sizeDelta")
        rect.SetSizeDelta(template_values::ReadVector2(item, what));
      else if (key == "rotation")
        rect.SetLocalRotation(template_values::ReadNumber(item, what));
      else if (key == "scale" && item.is_number())
        rect.SetLocalScale({item.get<float>(), item.get<float>()});
      else if (key == "scale" && item.is_array())
        rect.SetLocalScale(template_values::ReadVector2(item, what));
      else if (key == "scale")
        throw TemplateError("\"rect.scale\" must be [x, y] or a number, not " + item.dump());
      else
        throw TemplateError("unknown rect key " + Quoted(key));
    }
  }

  // Runs `f`; a TemplateError becomes the failure `fail` makes of its message.
  template <class Fail, class F>
  static auto Reporting(const Fail& fail, F&& f) -> decltype(f()) {
    try {
      // Also valid for an `f` that returns nothing, as with ApplyRect.
      return f();
    } catch (const TemplateError& e) {
      throw fail(e.what());
    }
  }

  // Settings are applied while the component is still loose, and it joins the node only when that
  // succeeds; on a fault the unique_ptr deletes it.
  void AddComponent(Node& node, const json& entry, const TemplateDocument& doc, Scope scope, const std::string& path) {
    auto fail = [&](std::string problem) { return Failure{doc.path, path, std::move(problem)}; };
    if (!entry.is_object()) throw fail("a component must be a JSON object with a \"type\"");
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) throw fail("a component needs a \"type\" name");
    const std::string typeName = type->get<std::string>();
    const ComponentType* registered = ComponentRegistry::Find(typeName);
    if (!registered) throw fail("unknown component type " + Quoted(typeName));
    // A copy without "type", since the document is shared and const, and so that the apply
    // function sees only its own settings.
    json settings = entry;
    settings.erase("type");
    std::unique_ptr<Component> component;
    try {
      component = registered->create();
      if (!component) throw TemplateError("the type made no component");
      if (registered->apply) {
        ScopeReader reader(*this, doc, scope, path, typeName);
        registered->apply(*component, settings, reader);
      }
    } catch (const std::exception& e) {
      // Any standard exception ends up here, so type errors thrown by the JSON library become an
      // ordinary failure too.
      throw fail("component " + Quoted(typeName) + ": " + e.what());
    }
    node.AddComponent(std::move(component));
  }

  Node* Resolve(const Binding& b) const {
    // An empty path means the root of the component's own template.
    if (!b.scope.scene) return b.path.empty() ? b.scope.root : b.scope.root->Find(b.path);
    std::string_view path = b.path;
    // In a scene, "Hud/Score/Label" picks the root "Hud" and finds "Score/Label" below it. Without
    // a slash, find gives npos and the whole path is the root's name.
    std::string_view first = path.substr(0, path.find('/'));
    for (Node* root : made_) {
      // The first root with the name decides, even if the rest of the path is missing under it.
      if (root->name() != first) continue;
      if (first.size() == path.size()) return root;
      return root->Find(path.substr(first.size() + 1));
    }
    return nullptr;
  }

  // Every field once the whole tree exists, in the order the components asked.
  void BindAll() {
    for (const Binding& b : bindings_) {
      auto fail = [&](std::string problem) {
        return Failure{b.file, b.nodePath, "component " + Quoted(b.component) + ": " + std::move(problem)};
      };
      Node* target = Resolve(b);
      // A path that leads nowhere fails the whole build, not just this field.
      if (!target) throw fail("field path " + Quoted(b.path) + " names no node");
      try {
        b.assign(target);
      } catch (const std::exception& e) {
        throw fail("binding " + Quoted(b.path) + ": " + e.what());
      }
    }
  }

  std::string top_;
  std::vector<std::string> files_;  // the templates being expanded, outermost first
  // Keeps nested documents alive for the whole build, even if the cache is cleared meanwhile.
  std::vector<DocumentPtr> held_;
  std::vector<Node*> made_;  // the top nodes, deleted if the build fails
  std::vector<Binding> bindings_;
};

void ScopeReader::BindNode(const std::string& path, std::function<void(Node*)> assign) const {
  if (!assign) return;
  build_.AddBinding(Binding{path, std::move(assign), scope_, doc_.path, nodePath_, component_});
}

// Runs one build; a failure is logged and its partial tree deleted.
template <class Result, class F>
std::optional<Result> Run(const std::string& path, F&& body) {
  std::string normal;
  try {
    // Done before a Build exists, so a bad path has nothing to discard and is shown as the caller
    // wrote it.
    normal = template_cache::NormalizePath(path);
  } catch (const TemplateError& e) {
    Log::Error("Template " + Quoted(path) + ": " + e.what());
    return std::nullopt;
  }
  Build build(normal);
  try {
    return body(build);
  } catch (const Failure& f) {
    build.Discard();
    Log::Error(build.Describe(f));
  }
  return std::nullopt;
}

}  // namespace

Node* Templates::Instantiate(const std::string& path, Node* parent, const std::string& name) {
  // A destroyed parent still exists until RunDestroy deletes it, so the pointer alone does not
  // show it; anything built under it would be deleted with it.
  if (parent && parent->IsDestroyed()) {
    Log::Error("Template " + Quoted(path) + ": the parent " + Quoted(parent->Path()) + " is destroyed");
    return nullptr;
  }
  auto node = Run<Node*>(path, [&](Build& build) { return build.Instance(parent, name); });
  return node ? *node : nullptr;
}

std::optional<std::vector<Node*>> Templates::InstantiateScene(const std::string& path) {
  return Run<std::vector<Node*>>(path, [&](Build& build) { return build.SceneRoots(); });
}

}  // namespace engine
