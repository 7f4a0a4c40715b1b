#include "resources/MonoResLoading.h"

#include "platform/scene/Node.h"
#include "resources/Loader.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"

Loader* MonoResLoading::Loading() {
  if (!loading) {
    loading = Res::Mgr().loadingControl().Get(ResUser(node()));
    // A group's object (a child of "Res") holds its assets for the users it loads for.
    engine::Node* parent = node()->parent();
    if (loading && parent && parent->GetComponent<ResMgr>()) loading->SetHoldsForUsers(true);
  }
  return loading.get();
}

void MonoResLoading::OnDestroy() {
  if (loading) loading->Dispose();
  loading.reset();
}
