#pragma once
// How a view's canvas is drawn and how the views beneath it are layered while it is on top.

enum class CameraType { Normal = 0, Dialog = 1, Overlay = 2 };
