#pragma once
// Sorting helpers inside a view: nested canvases and particle effects take the view's sorting
// order plus their place among their siblings plus one, on the "ForwardUI" layer, so they draw
// just above their own view and below the next one (which starts 100 higher).

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ParticleEmitter.h"

class BaseAutoLayer : public engine::Component {
public:
  virtual void RefreshLayer(int targetLayer) = 0;

protected:
  // targetLayer + this node's sibling index + 1.
  int OrderFor(int targetLayer) const;
};

// On a nested canvas: gives that canvas its own sorting on the view's layer.
class CanvasLayer : public BaseAutoLayer {
public:
  engine::Ref<engine::Canvas> selfCanvas;

  void RefreshLayer(int targetLayer) override;
  std::string TypeName() const override { return "CanvasLayer"; }
};

// Above particle effects: collects the emitters below it on each refresh. The engine's
// emitters draw with the canvas they are in, so the sorting they should take is kept here.
class ParticleLayer : public BaseAutoLayer {
public:
  std::vector<engine::ParticleEmitter*> particleSystems;
  std::string sortingLayerName;
  int sortingOrder = 0;

  void RefreshLayer(int targetLayer) override;
  std::string TypeName() const override { return "ParticleLayer"; }
};

// Refreshes every sorting helper below a view's canvas with the view's order; installed as
// the view stack's layer refresh by InstallAutoLayerRefresh.
void RefreshAutoLayers(engine::Canvas& canvas, int order);
void InstallAutoLayerRefresh();
void RegisterAutoLayers();
