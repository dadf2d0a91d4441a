#include "fuzz/app/EditSurface.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

CPoint EditSurface::BoardToDevice(const CDPoint& b) const
{
    return CPoint(static_cast<int>(std::lround(b.x * 10.0)), static_cast<int>(std::lround(b.y * 10.0)));
}

QWidget& EditSurface::Widget()
{
    // Only dialogs and shortcuts of the view need the widget; none of the commands driven here does.
    std::fprintf(stderr, "the edit-sequence view has no widget\n");
    std::abort();
}
