#pragma once
// Keeps the assets an object displays required for that object: each asset is recorded
// under its name and required for the object; when the object is destroyed every recorded
// asset is given back.

#include <map>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "resources/IResInfo.h"

namespace engine {
class Node;
}

class AssetListening : public engine::Component {
public:
  // Adds the component to `go` if missing and records `res`. Another asset object under a
  // name already recorded is refused with an error line; the same one again does nothing.
  static void Add(engine::Node* go, const std::shared_ptr<IResInfo>& res);

  const std::map<std::string, std::shared_ptr<IResInfo>>& assets() const { return assetDic; }

  std::string TypeName() const override { return "AssetListening"; }

protected:
  void OnDestroy() override;

private:
  std::map<std::string, std::shared_ptr<IResInfo>> assetDic;
};
