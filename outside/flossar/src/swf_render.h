// Drawing a display list with our own anti-aliased scan converter: shapes
// with solid, gradient and bitmap fills and their lines, morph shapes at
// their ratio, static texts from their fonts' glyphs, sprites with their own
// lists, and clip layers as coverage masks. Outlines are prepared once per
// character and kept for the life of the renderer. A shape, outline or glyph
// whose box misses the target is passed over without touching its edges.
#pragma once

#include "swf_movie.h"
#include "swf_paths.h"
#include "swf_player.h"
#include "swf_raster.h"

#include <map>
#include <memory>

namespace flossar {

class Renderer {
public:
    explicit Renderer(Movie& movie);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws list into target with stage twips mapped to device pixels by
    // stageToDevice; with a budget, only as much as it pays for, in depth
    // order (see swf_budget.h).
    void Draw(PixelTarget& target, const DisplayList& list, const Matrix& stageToDevice, WorkBudget* budget = nullptr);
    // Work done by every Draw so far, counted where it is done (see
    // Rasterizer::WorkDone), with the objects looked at and the edges
    // joined into outlines.
    uint64_t WorkDone() const { return m_raster.WorkDone() + m_objectsDone + m_edgesJoined; }

private:
    void DrawList(const DisplayList& list, const Matrix& m, const ColorTransform& cx, const uint8_t* mask, int nesting);
    void DrawObject(
        const DisplayObject& object, const Matrix& m, const ColorTransform& cx, const uint8_t* mask, int nesting);
    void DrawPrepared(const PreparedShape& shape, const Matrix& m, const ColorTransform& cx, const uint8_t* mask);
    void DrawText(const TextData& text, const Matrix& m, const ColorTransform& cx, const uint8_t* mask);
    // Whether box under m, grown by pad device pixels, meets the target.
    bool Meets(const TwipBox& box, const Matrix& m, double pad) const;
    // Takes the budget's share for handing outline under m to the
    // rasterizer as a fill or outlined by a line of style; false when it
    // cannot pay.
    bool AffordsFill(const Outline& outline, const Matrix& m);
    bool AffordsStroke(const Outline& outline, const LineStyle& style, const Matrix& m);
    // Outline of contours under m into the rasterizer.
    void Trace(const std::vector<EdgeRun>& contours, const Matrix& m);
    void Stroke(const std::vector<EdgeRun>& runs, const LineStyle& style, const Matrix& m);
    bool MakePaint(const FillStyle& style, const ColorTransform& cx, const Matrix& m, Paint& paint);
    // Adds the outline of object to mask (device pixels).
    void AddToMask(std::vector<uint8_t>& mask, const DisplayObject& object, const Matrix& m, int nesting);
    void AddPreparedToMask(std::vector<uint8_t>& mask, const PreparedShape& shape, const Matrix& m);

    // Takes units of the frame's budget; false (and nothing more drawn) when
    // it cannot pay.
    bool Affords(double units);
    bool Spent() const;

    // Prepared outlines, made on first use when the budget pays for joining
    // their edges; null when it cannot.
    const PreparedShape* Shape(uint16_t id, const ShapeData& data);
    const PreparedShape* Morph(uint16_t id, const MorphData& data, uint16_t ratio);
    const std::vector<std::unique_ptr<PreparedShape>>* Glyphs(uint16_t id, const FontData& font);
    bool AffordsJoining(size_t edges);

    Movie& m_movie;
    PixelTarget* m_target = nullptr;
    WorkBudget* m_budget = nullptr;
    size_t m_masks = 0; // clip masks alive
    uint64_t m_objectsDone = 0;
    uint64_t m_edgesJoined = 0;
    Rasterizer m_raster;
    std::vector<uint32_t> m_table;
    std::vector<uint32_t> m_tinted;
    std::map<uint16_t, std::unique_ptr<PreparedShape>> m_shapes;
    std::map<std::pair<uint16_t, uint16_t>, std::unique_ptr<PreparedShape>> m_morphs;
    std::map<uint16_t, std::vector<std::unique_ptr<PreparedShape>>> m_glyphs;
};

} // namespace flossar
