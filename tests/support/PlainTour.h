#pragma once
// A net's rubber lines as the plain routine makes them, for the tests that prove the program's
// tours equal to it: each bound node lists its copper groups by CNetLine::GetAllNetLine from each
// of its terminal's groups in turn, the nodes that share a group are joined, and the lines are
// chosen as CNet::MakeTour chooses them. The net is only read; both tours are written out as text
// in one form (TourText), so that a test compares them whole.

#include "model/geometry/DRect.h"
#include "model/items/Ter.h"
#include "model/net/Net.h"
#include "model/net/NetLine.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

namespace testing_support {

struct PlainRubberLine
{
    int chosen = 0;
    int from = -1; // node places in the net
    int to = -1;
    double length = 0.0;
    CDPoint fromPoint;
    CDPoint toPoint;
};

struct Tour
{
    int type = 0;
    CDRect bounds;
    std::vector<int> groups;                      // per node
    std::vector<std::vector<CNetLine*>> netLines; // per node
    std::vector<PlainRubberLine> lines;
};

// The tour as text: type, bounds, per node its group and groups reached, the lines.
inline std::string TourText(const Tour& tour)
{
    char buf[256];
    std::string out;
    std::snprintf(buf, sizeof buf, "type %d bounds %.17g %.17g %.17g %.17g\n", tour.type, tour.bounds.left,
                  tour.bounds.top, tour.bounds.right, tour.bounds.bottom);
    out += buf;
    for (std::size_t i = 0; i < tour.groups.size(); ++i) {
        out += "node " + std::to_string(i) + " group " + std::to_string(tour.groups[i]) + ":";
        for (const CNetLine* line : tour.netLines[i]) {
            std::snprintf(buf, sizeof buf, " %p", static_cast<const void*>(line));
            out += buf;
        }
        out += "\n";
    }
    for (const PlainRubberLine& line : tour.lines) {
        std::snprintf(buf, sizeof buf, "line %d %d-%d %.17g (%.17g,%.17g)-(%.17g,%.17g)\n", line.chosen,
                      line.from, line.to, line.length, line.fromPoint.x, line.fromPoint.y, line.toPoint.x,
                      line.toPoint.y);
        out += buf;
    }
    return out;
}

// What the net's last MakeTour left.
inline Tour TourOf(const CNet& net)
{
    Tour tour;
    tour.type = net.GetType();
    tour.bounds = net.GetBoundingRect();
    std::unordered_map<const CNet::CNetNode*, int> place;
    for (const auto& node : net.GetNodes()) {
        place.emplace(node.get(), static_cast<int>(tour.groups.size()));
        tour.groups.push_back(node->GetGroup());
        tour.netLines.push_back(node->GetNetLines());
    }
    for (const auto& line : net.GetRubberLines())
        tour.lines.push_back({line->chosen, place.at(line->from), place.at(line->to), line->length,
                              line->fromPoint, line->toPoint});
    return tour;
}

// The plain routine; typeBefore: the net's type before the tour, which it keeps when its terminals
// are neither on one group nor all apart.
inline Tour PlainTour(const CNet& net, DocumentServices* doc, int typeBefore)
{
    Tour tour;
    const auto& nodes = net.GetNodes();
    tour.groups.assign(nodes.size(), 0);
    tour.netLines.assign(nodes.size(), {});
    auto pointOf = [&](int node) { return nodes[static_cast<std::size_t>(node)]->GetTer()->GetPoint(); };

    // 1. The bound nodes and every copper group their terminals reach, on any layer.
    std::vector<int> bound;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        CTer* ter = nodes[n]->GetTer();
        if (!ter)
            continue;
        bound.push_back(static_cast<int>(n));
        std::vector<CNetLine*>& lines = tour.netLines[n];
        for (CTer::NetLinePos pos = ter->GetFirstNetLinePos(); pos;) {
            CNetLine* group = ter->GetNextNetLine(pos);
            if (!group)
                continue;
            if (doc)
                group->GetAllNetLine(doc, &lines);
            else if (std::find(lines.begin(), lines.end(), group) == lines.end())
                lines.push_back(group);
        }
    }

    // 2. Nodes that share a copper group, directly or through other nodes, form one group; groups
    // are numbered from 1 in the order of their first node.
    std::vector<std::size_t> parent(bound.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    auto unite = [&](std::size_t a, std::size_t b) {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        parent[std::max(a, b)] = std::min(a, b);
        return true;
    };
    std::unordered_map<const CNetLine*, std::size_t> firstHolder;
    for (std::size_t i = 0; i < bound.size(); ++i)
        for (const CNetLine* line : tour.netLines[static_cast<std::size_t>(bound[i])]) {
            const auto [it, added] = firstHolder.emplace(line, i);
            if (!added)
                unite(i, it->second);
        }
    int count = 0;
    std::vector<int> numberOfRoot(bound.size(), 0);
    for (std::size_t i = 0; i < bound.size(); ++i) {
        int& number = numberOfRoot[find(i)];
        if (number == 0)
            number = ++count;
        tour.groups[static_cast<std::size_t>(bound[i])] = number;
    }

    // 3., 4. The lines; the type stays as it was when neither one group nor all apart.
    tour.type = typeBefore;
    const std::size_t n = static_cast<std::size_t>(count);
    auto minBetween = [&](const std::vector<int>& a, const std::vector<int>& b, PlainRubberLine& out) {
        double best = std::numeric_limits<double>::max();
        for (int p : a)
            for (int r : b) {
                const double d = pointOf(p).GetMLength(pointOf(r));
                if (d < best) {
                    best = d;
                    out.from = p;
                    out.to = r;
                    out.length = d;
                    out.fromPoint = pointOf(p);
                    out.toPoint = pointOf(r);
                }
            }
    };
    if (n == 1) {
        tour.type = 1;
    } else if (n >= 2 && n == bound.size()) {
        tour.type = 0;
        std::vector<bool> visited(n, false);
        std::size_t current = 0;
        for (std::size_t i = 1; i < n; ++i) {
            const CDPoint p = pointOf(bound[i]);
            const CDPoint c = pointOf(bound[current]);
            if (p.x + p.y < c.x + c.y)
                current = i;
        }
        visited[current] = true;
        for (std::size_t step = 1; step < n; ++step) {
            std::size_t next = n;
            double best = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                if (visited[i])
                    continue;
                const double d = pointOf(bound[current]).GetMLength(pointOf(bound[i]));
                if (next == n || d < best) {
                    next = i;
                    best = d;
                }
            }
            tour.lines.push_back(
                {0, bound[current], bound[next], 0.0, pointOf(bound[current]), pointOf(bound[next])});
            visited[next] = true;
            current = next;
        }
    } else if (n >= 2) {
        std::vector<std::vector<int>> members(n + 1);
        for (int node : bound)
            members[static_cast<std::size_t>(tour.groups[static_cast<std::size_t>(node)])].push_back(node);
        std::vector<PlainRubberLine> candidates;
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t a = 1; a < n; ++a)
            for (std::size_t b = a + 1; b <= n; ++b) {
                PlainRubberLine line;
                line.chosen = 1;
                minBetween(members[a], members[b], line);
                candidates.push_back(line);
                pairs.emplace_back(a, b);
            }
        std::vector<bool> chosen(candidates.size(), false);
        if (n == 2) {
            chosen[0] = true;
        } else {
            auto index = [n](std::size_t a, std::size_t b) {
                return (a - 1) * n - (a - 1) * a / 2 + (b - a - 1);
            };
            for (std::size_t k = 1; k < n; ++k) {
                std::size_t best = candidates.size();
                auto consider = [&](std::size_t i) {
                    if (!chosen[i] &&
                        (best == candidates.size() || candidates[i].length < candidates[best].length))
                        best = i;
                };
                for (std::size_t a = 1; a < k; ++a)
                    consider(index(a, k));
                for (std::size_t b = k + 1; b <= n; ++b)
                    consider(index(k, b));
                chosen[best] = true;
            }
            parent.assign(n + 1, 0);
            std::iota(parent.begin(), parent.end(), 0);
            std::size_t unions = 0;
            for (std::size_t i = 0; i < candidates.size(); ++i)
                if (chosen[i] && unite(pairs[i].first, pairs[i].second))
                    ++unions;
            if (unions != n - 1) {
                std::vector<std::size_t> order(candidates.size());
                std::iota(order.begin(), order.end(), 0);
                std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
                    return candidates[x].length < candidates[y].length;
                });
                std::fill(chosen.begin(), chosen.end(), false);
                parent.assign(n + 1, 0);
                std::iota(parent.begin(), parent.end(), 0);
                for (std::size_t i : order)
                    if (unite(pairs[i].first, pairs[i].second))
                        chosen[i] = true;
            }
        }
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (chosen[i])
                tour.lines.push_back(candidates[i]);
    }

    // 5. Bounds of the lines, grown a little so that they are never empty.
    tour.bounds.SetRectEmpty();
    for (const PlainRubberLine& line : tour.lines) {
        CDRect r(line.fromPoint, line.toPoint);
        r.NormalizeRect();
        tour.bounds |= r;
    }
    tour.bounds.InflateRect(0.2);
    return tour;
}

} // namespace testing_support
