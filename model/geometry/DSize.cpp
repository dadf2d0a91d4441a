/*
 * Implements the size operations that need points or the platform numbers. Adding a point to a
 * size yields a point, and the conversions scale to or from integer drawing units.
 */
#include "model/geometry/DSize.h"

#include "model/geometry/DPoint.h"
#include "platform/Numbers.h"

CDSize::CDSize(const tagDPOINT& p) : tagDSIZE{p.x, p.y} {}

CDPoint CDSize::operator+(const tagDPOINT& p) const
{
    return CDPoint(cx + p.x, cy + p.y);
}

CDPoint CDSize::operator-(const tagDPOINT& p) const
{
    return CDPoint(cx - p.x, cy - p.y);
}

CSize CDSize::IntSize(int scale) const
{
    return CSize(platform::TruncateToInt32(scale * cx), platform::TruncateToInt32(scale * cy));
}

CDSize CDSize::DivSize(int scale) const
{
    if (scale == 0)
        return *this;
    // With scale 4, (10, 5) becomes (2.5, 1.25), because the int divides as a double.
    return CDSize(cx / scale, cy / scale);
}
