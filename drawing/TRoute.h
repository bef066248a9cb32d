#pragma once

#include <array>
#include <initializer_list>

// A point of a link's route, in client pixels.
struct TRoutePoint {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const TRoutePoint&, const TRoutePoint&) = default;
};

// The vertices of a link's line, in order from its source to its target: up to six, joined by
// horizontal and vertical segments. An empty route draws nothing and is never hit.
class TRoute {
public:
    static constexpr int kMaxPoints = 6;

    TRoute() = default;
    TRoute(std::initializer_list<TRoutePoint> points);

    int Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    const TRoutePoint& operator[](int index) const { return m_points[std::size_t(index)]; }
    const TRoutePoint* begin() const { return m_points.data(); }
    const TRoutePoint* end() const { return m_points.data() + m_count; }

    friend bool operator==(const TRoute& a, const TRoute& b);

private:
    std::array<TRoutePoint, kMaxPoints> m_points{};
    int m_count = 0;
};
