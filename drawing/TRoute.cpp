/*
 * Builds a route from a list of points, dropping those past the sixth where asserts are off, and
 * compares routes by their used vertices alone.
 */
#include "TRoute.h"

#include <algorithm>
#include <cassert>

TRoute::TRoute(std::initializer_list<TRoutePoint> points) {
    assert(points.size() <= std::size_t(kMaxPoints) && "a route has at most six vertices");
    for (const TRoutePoint& point : points) {
        if (m_count == kMaxPoints) {
            break;
        }
        m_points[std::size_t(m_count++)] = point;
    }
}

bool operator==(const TRoute& a, const TRoute& b) {
    return a.m_count == b.m_count && std::equal(a.begin(), a.end(), b.begin());
}
