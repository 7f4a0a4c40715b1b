#pragma once
// The component types of the animation module, for templates. RegisterAnimComponents adds
// "Animator"; its template settings describe the controller and its clips:
//
//   {
//     "clips": [                                   clip names are unique
//       {"name": "enter",
//        "length": 0.3,                            seconds >= 0; default: the time of the last key
//        "loop": false,                            default false
//        "tracks": [
//          {"path": "Panel",                       child path from the animator's node; default "" (the node)
//           "property": "scale",                   "position", "scale" (values [x, y]), "rotation",
//                                                  "active", or a registered property (numbers)
//           "keys": [[0, [0.8, 0.8]], [0.3, [1, 1]]]}   [time >= 0, value], at least one
//        ]}
//     ],
//     "parameters": {"isPlay": false},             bool parameters and their starting values
//     "layers": [                                  at least one; names are unique
//       {"name": "Base Layer",
//        "default": "Idle",                        default: the first state
//        "states": [
//          {"name": "OnEnter",                     unique within the layer
//           "clip": "enter",                       default: the clip of the state's own name, if any
//           "speed": 1}                            default 1
//        ]}
//     ],
//     "transitions": [
//       {"layer": "Base Layer",                    default: the first layer
//        "from": "Idle", "to": "Play",             states of that layer
//        "parameter": "isPlay",                    a declared parameter
//        "value": true}                            default true
//     ],
//     "speed": 1,                                  the animator's speed, default 1
//     "updateMode": "Normal"                       or "UnscaledTime" (real time); default "Normal"
//   }
//
// A setting that cannot be used throws TemplateError naming it (e.g. clips[0].tracks[1].keys).

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Animator;

void RegisterAnimComponents();

// Sets an animator up from template settings of the shape above.
void ApplyAnimatorSettings(Animator& animator, const nlohmann::json& settings);

}  // namespace engine
