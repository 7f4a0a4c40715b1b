#pragma once
// Scenes hold root nodes. One scene is active: new root nodes go there. The scene kept
// across loads holds the nodes given to Node::DontDestroyOnLoad.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scene {
  friend struct SceneLoading;
public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  std::size_t rootCount() const;
  std::vector<Node*> GetRootGameObjects() const;  // live roots, in order
  Node* FindRoot(const std::string& name) const;

private:
  friend class Node;
  friend class SceneManager;
  friend class SceneRuntime;
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  void AddRoot(std::unique_ptr<Node> node);
  std::unique_ptr<Node> RemoveRoot(Node* node);

  std::string name_;
  int handle_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
