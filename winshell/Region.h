#pragma once

#include <windows.h>

// A GDI region that rectangles are added to, owned for its lifetime.
class Region {
  public:
    Region();
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // Throws std::runtime_error when the system has no room for the region.
    void add(const RECT& box);
    HRGN handle() const { return region_; }

  private:
    HRGN region_ = nullptr;
};
