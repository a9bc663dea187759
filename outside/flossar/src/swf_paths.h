// Turning SWF edges into outlines ready to fill. A fill style owns the edges
// that have it on either side; each is turned so that the fill lies on its
// right, and the edges are then chained end to start into contours (an open
// contour is closed by the filler), which fill by the non-zero winding rule.
// Lines are the edges in file order, one list of connected runs per style.
#pragma once

#include "swf_types.h"

#include <memory>
#include <vector>

namespace flossar {

// Connected edges: each starts where the one before it ended.
using EdgeRun = std::vector<Edge>;

// A box in twips; empty (min above max) until a point is added.
struct TwipBox {
    double minX = 1, minY = 1, maxX = 0, maxY = 0;

    bool Empty() const { return !(minX <= maxX && minY <= maxY); }
    void Add(double x, double y);
    void Add(const TwipBox& other);
};

// The runs of one fill or line style, with what is needed to price and cull
// them before a single edge is transformed: their edges and curves, how far
// the curves bend (the sum over the curves of the square root of how far
// each strays from its chord, in twips: under a matrix it bounds the pieces
// the curves are split into), and the box of every end and control point,
// which holds the whole outline.
struct Outline {
    std::vector<EdgeRun> runs;
    size_t edges = 0;
    size_t curves = 0;
    double bend = 0;
    TwipBox box;
};

// One group of a shape ready to draw, in twips.
struct PreparedGroup {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<Outline> fillOutlines; // per fill style
    std::vector<Outline> lineOutlines; // per line style
};

struct PreparedShape {
    std::vector<PreparedGroup> groups;
    TwipBox box; // of every outline
    double widestLine = 0; // twips
};

// Edges a shape brings to preparing (joining its outlines takes time in
// proportion to them).
size_t EdgeCount(const ShapeData& shape);

// Outlines of every group; with glyph set, every edge with any fill on either
// side belongs to fill style 1 (glyphs carry no styles of their own).
std::unique_ptr<PreparedShape> PrepareShape(const ShapeData& shape, bool glyph = false);

} // namespace flossar
