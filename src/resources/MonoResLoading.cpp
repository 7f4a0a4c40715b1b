#include "resources/MonoResLoading.h"

#include "resources/Loader.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"

Loader* MonoResLoading::Loading() {
  if (!loading) loading = Res::Mgr().loadingControl().Get(ResUser(node()));
  return loading.get();
}

void MonoResLoading::OnDestroy() {
  if (loading) loading->Dispose();
  loading.reset();
}
