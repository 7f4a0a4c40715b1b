/*
 * Ties assets to a node's lifetime: Add records a resource by name and requires it for the node,
 * and OnDestroy gives back what was recorded.
 */
#include "resources/AssetListening.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

void AssetListening::Add(engine::Node* go, const std::shared_ptr<IResInfo>& res) {
  if (!go || go->IsDestroyed() || !res) return;
  auto* listening = go->GetComponent<AssetListening>();
  if (!listening) listening = go->AddComponent<AssetListening>();
  std::string key = res->Name();
  if (auto it = listening->assetDic.find(key); it != listening->assetDic.end()) {
    // Two holders of the same loaded object count as equal; the second is neither recorded nor
    // required, which keeps one reference per name.
    bool same = it->second == res || (it->second->Obj() && it->second->Obj() == res->Obj());
    if (!same) engine::Log::Error("Add 资源监听错误 当前 key一致但是实例对象不一致.");
    return;
  }
  listening->assetDic[key] = res;
  if (auto* quote = dynamic_cast<IQuote*>(res.get())) quote->RequireObj(ResUser(go));
}

void AssetListening::OnDestroy() {
  ResUser user(node());
  for (const auto& [name, res] : assetDic)
    if (auto* quote = dynamic_cast<IQuote*>(res.get())) quote->DequireObj(user);
  assetDic.clear();
}
