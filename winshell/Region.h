#pragma once

#include "UniqueHandle.h"

#include <windows.h>

// A GDI region that rectangles are added to, owned for its lifetime.
class Region {
  public:
    Region();

    // Throws std::runtime_error when the system has no room for the region.
    void add(const RECT& box);
    HRGN handle() const { return region_.get(); }

  private:
    RegionHandle region_;
};
