// The test-side SWF writer (see swf_writer.h).
#include "swf_writer.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace swftest {

// Writes the low bits of value, highest first, into a byte accumulator and pushes each byte once 8
// bits are in it. Higher bits of value are dropped. UB(5, 3) writes 1, 0, 1, and bits = 0 writes
// nothing.
void BitWriter::UB(uint32_t value, int bits)
{
    for (int i = bits - 1; i >= 0; --i) {
        m_acc = (m_acc << 1) | ((value >> i) & 1u);
        if (++m_count == 8) {
            m_bytes.push_back(static_cast<uint8_t>(m_acc));
            m_acc = 0;
            m_count = 0;
        }
    }
}

// The two's complement pattern is cut to bits, so callers size bits with SignedBits to keep the
// sign bit.
void BitWriter::SB(int32_t value, int bits)
{
    UB(static_cast<uint32_t>(value), bits);
}

// Pads with zero bits up to the next byte boundary and does nothing when already aligned; byte
// fields after bit fields depend on this.
void BitWriter::Align()
{
    if (m_count > 0)
        UB(0, 8 - m_count);
}

// Aligns first, so any pending bit field is closed before the byte goes in.
void BitWriter::U8(uint8_t v)
{
    Align();
    m_bytes.push_back(v);
}

// Little-endian: low byte first.
void BitWriter::U16(uint16_t v)
{
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void BitWriter::U32(uint32_t v)
{
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
}

void BitWriter::Append(const Bytes& b)
{
    Align();
    m_bytes.insert(m_bytes.end(), b.begin(), b.end());
}

void BitWriter::Rgb(Color c)
{
    U8(c.r);
    U8(c.g);
    U8(c.b);
}

void BitWriter::Rgba(Color c)
{
    Rgb(c);
    U8(c.a);
}

// Finds the smallest n with -2^(n-1) <= v < 2^(n-1) for every value, at least 1 and at most 32.
// For example 100 needs 8 (-128..127), while 0 and -1 need 1.
int BitWriter::SignedBits(std::initializer_list<int32_t> values)
{
    int bits = 1;
    for (int32_t v : values) {
        int n = 1;
        while (n < 32 && (v < -(1 << (n - 1)) || v >= (1 << (n - 1))))
            ++n;
        bits = std::max(bits, n);
    }
    return bits;
}

// Counts bits up to the highest set bit: 0 gives 0, 3 gives 2, 4 gives 3.
int BitWriter::UnsignedBits(uint32_t value)
{
    int n = 0;
    while (n < 32 && (value >> n) != 0)
        ++n;
    return n;
}

Matrix Translate(int tx, int ty)
{
    Matrix m;
    m.tx = tx;
    m.ty = ty;
    return m;
}

Matrix ScaleAt(double sx, double sy, int tx, int ty)
{
    Matrix m;
    m.a = sx;
    m.d = sy;
    m.tx = tx;
    m.ty = ty;
    return m;
}

namespace {
// 16.16 fixed point, rounded: 1.0 becomes 65536.
int32_t Fixed(double v)
{
    return static_cast<int32_t>(std::lround(v * 65536.0));
}
} // namespace

// The scale and rotate fields are each present only when they differ from 1 and 0, and each has a
// 5-bit width. The translation is always written. For Translate(400, 0): no scale, no rotate, and
// n = 10 (range -512..511), so 1 + 1 + 5 + 2 * 10 bits.
void WriteMatrix(BitWriter& w, const Matrix& m)
{
    w.Align();
    const bool scale = m.a != 1 || m.d != 1;
    w.UB(scale, 1);
    if (scale) {
        const int n = BitWriter::SignedBits({ Fixed(m.a), Fixed(m.d) });
        w.UB(n, 5);
        w.SB(Fixed(m.a), n);
        w.SB(Fixed(m.d), n);
    }
    const bool rotate = m.b != 0 || m.c != 0;
    w.UB(rotate, 1);
    if (rotate) {
        const int n = BitWriter::SignedBits({ Fixed(m.b), Fixed(m.c) });
        w.UB(n, 5);
        w.SB(Fixed(m.b), n);
        w.SB(Fixed(m.c), n);
    }
    // A zero translation gets width 0, so no bits follow its width.
    const int n = (m.tx == 0 && m.ty == 0) ? 0 : BitWriter::SignedBits({ m.tx, m.ty });
    w.UB(n, 5);
    w.SB(m.tx, n);
    w.SB(m.ty, n);
    w.Align();
}

// One width serves all four edges. For a 120 px stage, xMax = 2400 twips needs 13 bits, so 5 + 4 *
// 13 = 57 bits pad to 8 bytes.
void WriteRect(BitWriter& w, int xMin, int xMax, int yMin, int yMax)
{
    w.Align();
    const int n = BitWriter::SignedBits({ xMin, xMax, yMin, yMax });
    w.UB(n, 5);
    w.SB(xMin, n);
    w.SB(xMax, n);
    w.SB(yMin, n);
    w.SB(yMax, n);
    w.Align();
}

// Multipliers go as 8.8 values (times 256) and additions as they are. Both presence flags are
// always set, and one 4-bit width covers all terms, alpha included even when alpha is off.
void WriteColorTransform(BitWriter& w, const ColorTransform& t, bool alpha)
{
    w.Align();
    auto f = [](double v) { return static_cast<int32_t>(std::lround(v * 256)); };
    const int n = BitWriter::SignedBits({ f(t.mr), f(t.mg), f(t.mb), f(t.ma), t.ar, t.ag, t.ab, t.aa });
    w.UB(1, 1);
    w.UB(1, 1);
    w.UB(n, 4);
    w.SB(f(t.mr), n);
    w.SB(f(t.mg), n);
    w.SB(f(t.mb), n);
    if (alpha)
        w.SB(f(t.ma), n);
    w.SB(t.ar, n);
    w.SB(t.ag, n);
    w.SB(t.ab, n);
    if (alpha)
        w.SB(t.aa, n);
    w.Align();
}

// Returns the 1-based index the shape records use; Rect writes 0 for the other side.
int Shape::Solid(Color c)
{
    m_fills.push_back({ 0x00, c, {}, {}, 0 });
    return static_cast<int>(m_fills.size());
}

int Shape::Linear(const Matrix& m, std::vector<Stop> stops)
{
    m_fills.push_back({ 0x10, {}, m, std::move(stops), 0 });
    return static_cast<int>(m_fills.size());
}

int Shape::Radial(const Matrix& m, std::vector<Stop> stops)
{
    m_fills.push_back({ 0x12, {}, m, std::move(stops), 0 });
    return static_cast<int>(m_fills.size());
}

int Shape::Focal(const Matrix& m, std::vector<Stop> stops, double focal)
{
    // The sixth member holds the focal value, which only focal fills write.
    m_fills.push_back({ 0x13, {}, m, std::move(stops), 0, focal });
    return static_cast<int>(m_fills.size());
}

// Line styles are numbered apart from fills, also from 1.
int Shape::GradientLine(int widthTwips, const Matrix& m, std::vector<Stop> stops)
{
    m_lines.push_back({ widthTwips, {}, true, m, std::move(stops) });
    return static_cast<int>(m_lines.size());
}

// Any type that is not solid or one of the three gradients is written by WriteFill as a bitmap id
// plus matrix.
int Shape::BitmapFill(uint16_t bitmapId, const Matrix& m, uint8_t type)
{
    m_fills.push_back({ type, {}, m, {}, bitmapId });
    return static_cast<int>(m_fills.size());
}

int Shape::Line(int widthTwips, Color c)
{
    m_lines.push_back({ widthTwips, c, false, {}, {} });
    return static_cast<int>(m_lines.size());
}

// A negative index leaves that style out of the record; 0 is written as index 0.
void Shape::Style(int fill0, int fill1, int line)
{
    m_ops.push_back({ Op::Style, fill0, fill1, line, 0 });
}

// Absolute; the pen is kept so that later edges can be written as deltas.
void Shape::MoveTo(int x, int y)
{
    m_ops.push_back({ Op::Move, x, y, 0, 0 });
    m_x = x;
    m_y = y;
}

void Shape::LineTo(int x, int y)
{
    m_ops.push_back({ Op::Line, x - m_x, y - m_y, 0, 0 });
    m_x = x;
    m_y = y;
}

// The control point is stored relative to the pen and the anchor relative to the control point,
// and the pen moves to the anchor.
void Shape::CurveTo(int cx, int cy, int x, int y)
{
    m_ops.push_back({ Op::Curve, cx - m_x, cy - m_y, x - cx, y - cy });
    m_x = x;
    m_y = y;
}

// Fill on side 1 and 0 on side 0. The path goes right, down, left, up in y-down coordinates and
// ends at its start.
void Shape::Rect(int x, int y, int w, int h, int fill, int line)
{
    Style(0, fill, line);
    MoveTo(x, y);
    LineTo(x + w, y);
    LineTo(x + w, y + h);
    LineTo(x, y + h);
    LineTo(x, y);
}

// Eight quadratic arcs of 45 degrees each. Every control point sits at the arc's middle angle, at
// r / cos(pi/8), where the end tangents meet: r = 400 gives about 433. The last anchor rounds back
// to (cx + r, cy), so the outline closes.
void Shape::Circle(int cx, int cy, int r, int fill, int line)
{
    Style(0, fill, line);
    MoveTo(cx + r, cy);
    for (int i = 0; i < 8; ++i) {
        const double a0 = i * 3.14159265358979323846 / 4;
        const double a1 = (i + 1) * 3.14159265358979323846 / 4;
        const double am = (a0 + a1) / 2;
        const double rc = r / std::cos(3.14159265358979323846 / 8);
        CurveTo(cx + static_cast<int>(std::lround(rc * std::cos(am))),
            cy + static_cast<int>(std::lround(rc * std::sin(am))), cx + static_cast<int>(std::lround(r * std::cos(a1))),
            cy + static_cast<int>(std::lround(r * std::sin(a1))));
    }
}

void Shape::WriteFill(BitWriter& w, int version, const Fill& f) const
{
    // Versions 3 and up write RGBA colours, both in fills and in gradient stops.
    const bool alpha = version >= 3;
    w.U8(f.type);
    if (f.type == 0x00) {
        alpha ? w.Rgba(f.color) : w.Rgb(f.color);
    } else if (f.type == 0x10 || f.type == 0x12 || f.type == 0x13) {
        WriteMatrix(w, f.matrix);
        w.U8(static_cast<uint8_t>(f.stops.size()));
        for (const Stop& s : f.stops) {
            w.U8(s.ratio);
            alpha ? w.Rgba(s.color) : w.Rgb(s.color);
        }
        // The focal value goes as signed 8.8: 0.5 becomes 128.
        if (f.type == 0x13)
            w.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(f.focal * 256))));
    } else {
        w.U16(f.bitmapId);
        WriteMatrix(w, f.matrix);
    }
}

void Shape::WriteStyles(BitWriter& w, int version) const
{
    const bool alpha = version >= 3;
    // The fill and line counts each take one byte.
    w.U8(static_cast<uint8_t>(m_fills.size()));
    for (const Fill& f : m_fills)
        WriteFill(w, version, f);
    w.U8(static_cast<uint8_t>(m_lines.size()));
    for (const LineStyle& l : m_lines) {
        w.U16(static_cast<uint16_t>(l.width));
        // Before version 4 a line is only its width and colour.
        if (version < 4) {
            alpha ? w.Rgba(l.color) : w.Rgb(l.color);
            continue;
        }
        // Caps (round, or flat for a gradient line), round joins, the fill
        // flag, no scaling hints, then the end cap.
        w.UB(l.gradient ? 1 : 0, 2);
        // The bit fields add up to 16 bits, so the fill or colour after them starts on a byte.
        w.UB(0, 2);
        w.UB(l.gradient ? 1 : 0, 1);
        w.UB(0, 3);
        w.UB(0, 5);
        w.UB(0, 1);
        w.UB(l.gradient ? 1 : 0, 2);
        // A gradient line's fill is written as a linear gradient with the line's matrix and stops.
        if (l.gradient)
            WriteFill(w, version, Fill { 0x10, {}, l.matrix, l.stops, 0, 0 });
        else
            w.Rgba(l.color);
    }
}

// Fill bits come from the fill count unless the caller forces them, as the morph and font writers
// do. One fill gives 1 bit; two line styles give 2.
void Shape::WriteRecords(BitWriter& w, int forcedFillBits) const
{
    const int fillBits
        = forcedFillBits >= 0 ? forcedFillBits : BitWriter::UnsignedBits(static_cast<uint32_t>(m_fills.size()));
    const int lineBits = BitWriter::UnsignedBits(static_cast<uint32_t>(m_lines.size()));
    w.Align();
    w.UB(fillBits, 4);
    w.UB(lineBits, 4);
    for (size_t i = 0; i < m_ops.size(); ++i) {
        const Op& op = m_ops[i];
        if (op.kind == Op::Style || op.kind == Op::Move) {
            // A style change followed by a move folds into one record.
            const Op* style = op.kind == Op::Style ? &op : nullptr;
            const Op* move = op.kind == Op::Move ? &op : nullptr;
            // A Style directly followed by a Move becomes one record; a Move alone gets a record
            // with no style flags. Rect's Style and MoveTo thus share a record.
            if (style != nullptr && i + 1 < m_ops.size() && m_ops[i + 1].kind == Op::Move)
                move = &m_ops[++i];
            // A leading 0 marks a non-edge record, and the next 0 says no new style arrays follow.
            w.UB(0, 1);
            w.UB(0, 1); // new styles
            const bool line = style != nullptr && style->c >= 0;
            const bool fill1 = style != nullptr && style->b >= 0;
            const bool fill0 = style != nullptr && style->a >= 0;
            w.UB(line, 1);
            w.UB(fill1, 1);
            w.UB(fill0, 1);
            w.UB(move != nullptr, 1);
            if (move != nullptr) {
                // Moves carry absolute coordinates with their own 5-bit width.
                const int n = BitWriter::SignedBits({ move->a, move->b });
                w.UB(n, 5);
                w.SB(move->a, n);
                w.SB(move->b, n);
            }
            if (fill0)
                w.UB(style->a, fillBits);
            if (fill1)
                w.UB(style->b, fillBits);
            if (line)
                w.UB(style->c, lineBits);
        } else if (op.kind == Op::Line) {
            // The 4-bit field stores n - 2, so the width is at least 2. A delta of (800, 0) needs
            // 11 bits and writes 9. The general-line flag is always set, so both deltas go out
            // even when one is 0.
            const int n = std::max(2, BitWriter::SignedBits({ op.a, op.b }));
            w.UB(1, 1);
            w.UB(1, 1);
            w.UB(n - 2, 4);
            w.UB(1, 1); // general line
            w.SB(op.a, n);
            w.SB(op.b, n);
        } else {
            const int n = std::max(2, BitWriter::SignedBits({ op.a, op.b, op.c, op.d }));
            w.UB(1, 1);
            w.UB(0, 1);
            w.UB(n - 2, 4);
            w.SB(op.a, n);
            w.SB(op.b, n);
            w.SB(op.c, n);
            w.SB(op.d, n);
        }
    }
    // Six zero bits, the same as a non-edge record with no flags, close the shape.
    w.UB(0, 6); // end of shape
    w.Align();
}

// Version 4 repeats the bounds as edge bounds and adds a zero flags byte before the styles.
Bytes Shape::Body(uint16_t id, int version, int xMin, int xMax, int yMin, int yMax) const
{
    BitWriter w;
    w.U16(id);
    WriteRect(w, xMin, xMax, yMin, yMax);
    if (version == 4) {
        WriteRect(w, xMin, xMax, yMin, yMax);
        w.U8(0);
    }
    WriteStyles(w, version);
    WriteRecords(w);
    return w.Data();
}

// Each flag bit marks a field that follows, in flag order. A negative charId, ratio or clipDepth
// is left out. PlaceAt(m, 1, 1, 0, 0, 2) gives flags 0x02 | 0x04 | 0x40 = 0x46.
Bytes PlaceObject2(const Place& p)
{
    BitWriter w;
    uint8_t flags = 0;
    if (p.move)
        flags |= 0x01;
    if (p.charId >= 0)
        flags |= 0x02;
    if (p.hasMatrix)
        flags |= 0x04;
    if (p.hasColorTransform)
        flags |= 0x08;
    if (p.ratio >= 0)
        flags |= 0x10;
    if (p.clipDepth >= 0)
        flags |= 0x40;
    w.U8(flags);
    w.U16(p.depth);
    if (p.charId >= 0)
        w.U16(static_cast<uint16_t>(p.charId));
    if (p.hasMatrix)
        WriteMatrix(w, p.matrix);
    if (p.hasColorTransform)
        WriteColorTransform(w, p.colorTransform, true);
    if (p.ratio >= 0)
        w.U16(static_cast<uint16_t>(p.ratio));
    if (p.clipDepth >= 0)
        w.U16(static_cast<uint16_t>(p.clipDepth));
    return w.Data();
}

// Builds on the PlaceObject2 bytes: its flags byte, then the new flags byte, then the depth, then
// the zero-terminated class name, then the rest from byte 3 on (character id, matrix and so on).
Bytes PlaceObject3(const Place& p, const char* className)
{
    const Bytes two = PlaceObject2(p);
    BitWriter w;
    w.U8(two[0]);
    w.U8(0x08); // has class name
    w.U8(two[1]);
    w.U8(two[2]);
    for (const char* c = className; *c != 0; ++c)
        w.U8(static_cast<uint8_t>(*c));
    w.U8(0);
    for (size_t i = 3; i < two.size(); ++i)
        w.U8(two[i]);
    return w.Data();
}

Bytes RemoveObject2(uint16_t depth)
{
    BitWriter w;
    w.U16(depth);
    return w.Data();
}

// The short header packs the code into the upper 10 bits and a length under 63 into the lower 6;
// otherwise 0x3F is followed by a 32-bit length. An empty ShowFrame (code 1) becomes 0x0040. The
// listed codes always take the long form.
Bytes TagRecord(int code, const Bytes& body)
{
    BitWriter w;
    if (body.size() < 0x3F && code != 6 && code != 20 && code != 21 && code != 35 && code != 36) {
        w.U16(static_cast<uint16_t>((code << 6) | body.size()));
    } else {
        w.U16(static_cast<uint16_t>((code << 6) | 0x3F));
        w.U32(static_cast<uint32_t>(body.size()));
    }
    w.Append(body);
    return w.Data();
}

Movie::Movie(int widthPx, int heightPx, int version)
    : m_width(widthPx)
    , m_height(heightPx)
    , m_version(version)
{
}

// Tags go into m_tags in call order, and that order is the main timeline.
void Movie::Tag(int code, const Bytes& body)
{
    const Bytes record = TagRecord(code, body);
    m_tags.insert(m_tags.end(), record.begin(), record.end());
}

void Movie::Background(Color c)
{
    BitWriter w;
    w.Rgb(c);
    Tag(9, w.Data());
}

// The tag code follows the shape version, and the bounds are always the whole stage in twips.
void Movie::Shape(uint16_t id, const swftest::Shape& s, int version)
{
    const int code = version == 1 ? 2 : version == 2 ? 22 : version == 3 ? 32 : 83;
    Tag(code, s.Body(id, version, 0, m_width * 20, 0, m_height * 20));
}

// The frame count is taken from the caller, not counted; the control tags and an end tag sit
// inside one tag 39.
void Movie::Sprite(uint16_t id, uint16_t frames, const Bytes& controlTags)
{
    BitWriter w;
    w.U16(id);
    w.U16(frames);
    w.Append(controlTags);
    w.Append(TagRecord(0, {}));
    Tag(39, w.Data());
}

Bytes Movie::Fws() const
{
    BitWriter body;
    WriteRect(body, 0, m_width * 20, 0, m_height * 20);
    // The frame rate, 24, as 8.8 fixed point.
    body.U16(24 << 8);
    int frames = 0;
    // Count the ShowFrame tags of the main timeline for the header.
    for (size_t i = 0; i + 1 < m_tags.size();) {
        const int head = m_tags[i] | (m_tags[i + 1] << 8);
        size_t length = head & 0x3F;
        size_t at = i + 2;
        if (length == 0x3F) {
            length = m_tags[at] | (m_tags[at + 1] << 8) | (m_tags[at + 2] << 16)
                | (static_cast<size_t>(m_tags[at + 3]) << 24);
            at += 4;
        }
        if ((head >> 6) == 1)
            ++frames;
        i = at + length;
    }
    body.U16(static_cast<uint16_t>(frames));
    body.Append(m_tags);
    body.Append(TagRecord(0, {}));
    const Bytes& b = body.Data();
    // The signature, the version byte, then the total length including these 8 bytes, low byte
    // first.
    Bytes file { 'F', 'W', 'S', static_cast<uint8_t>(m_version) };
    const uint32_t length = static_cast<uint32_t>(b.size() + 8);
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(length >> (8 * i)));
    file.insert(file.end(), b.begin(), b.end());
    return file;
}

// Packs everything after the 8-byte header with zlib; the header's length still gives the unpacked
// size, and only the first byte changes.
Bytes Movie::Cws() const
{
    Bytes plain = Fws();
    uLongf size = compressBound(static_cast<uLong>(plain.size() - 8));
    Bytes packed(size);
    compress(packed.data(), &size, plain.data() + 8, static_cast<uLong>(plain.size() - 8));
    packed.resize(size);
    // The same header, the body packed behind it.
    plain.resize(8);
    plain[0] = 'C';
    for (uint8_t b : packed)
        plain.push_back(b);
    return plain;
}

Bytes Deflate(const Bytes& raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    return packed;
}

namespace {
// Scales each colour channel by alpha / 255, rounded, and keeps alpha. For 0x80FF0000: (255 * 128
// + 127) / 255 = 128.
uint32_t Premultiplied(uint32_t p)
{
    const uint32_t a = p >> 24;
    auto c = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (c((p >> 16) & 0xFF) << 16) | (c((p >> 8) & 0xFF) << 8) | c(p & 0xFF);
}
} // namespace

// The format byte 5 goes with four bytes per pixel. Without alpha the first byte is 0; with it the
// pixel is premultiplied.
Bytes LosslessBody(uint16_t id, int width, int height, const std::vector<uint32_t>& argb, bool alpha)
{
    BitWriter w;
    w.U16(id);
    w.U8(5);
    w.U16(static_cast<uint16_t>(width));
    w.U16(static_cast<uint16_t>(height));
    Bytes raw;
    for (uint32_t p : argb) {
        const uint32_t q = alpha ? Premultiplied(p) : p;
        raw.push_back(alpha ? static_cast<uint8_t>(q >> 24) : 0);
        raw.push_back(static_cast<uint8_t>(q >> 16));
        raw.push_back(static_cast<uint8_t>(q >> 8));
        raw.push_back(static_cast<uint8_t>(q));
    }
    w.Append(Deflate(raw));
    return w.Data();
}

// Each channel keeps its top 5 bits, high byte first, and rows are padded to 4 bytes. 0xFFFF8000
// gives 31, 16, 0, which is 0x7E00. A width of 3 gives 6 bytes padded to 8.
Bytes Lossless15Body(uint16_t id, int width, int height, const std::vector<uint32_t>& argb)
{
    BitWriter w;
    w.U16(id);
    w.U8(4);
    w.U16(static_cast<uint16_t>(width));
    w.U16(static_cast<uint16_t>(height));
    Bytes raw;
    const int stride = (width * 2 + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y * width + x)];
            const uint32_t v = (((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31);
            raw.push_back(static_cast<uint8_t>(v >> 8));
            raw.push_back(static_cast<uint8_t>(v));
        }
        raw.insert(raw.end(), static_cast<size_t>(stride - width * 2), 0);
    }
    w.Append(Deflate(raw));
    return w.Data();
}

Bytes LosslessPaletteBody(uint16_t id, int width, int height, const std::vector<uint32_t>& argb, bool alpha)
{
    // Colours go into the palette in first-seen order by linear search, and each pixel stores its
    // index in one byte. Rows are padded to a multiple of 4, so a width of 5 takes 8 bytes.
    std::vector<uint32_t> palette;
    Bytes indices;
    const int stride = (width + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y * width + x)];
            auto it = std::find(palette.begin(), palette.end(), p);
            if (it == palette.end())
                it = palette.insert(palette.end(), p);
            indices.push_back(static_cast<uint8_t>(it - palette.begin()));
        }
        indices.insert(indices.end(), static_cast<size_t>(stride - width), 0);
    }
    BitWriter w;
    w.U16(id);
    w.U8(3);
    w.U16(static_cast<uint16_t>(width));
    w.U16(static_cast<uint16_t>(height));
    // The count byte holds the palette size minus one.
    w.U8(static_cast<uint8_t>(palette.size() - 1));
    Bytes raw;
    for (uint32_t p : palette) {
        raw.push_back(static_cast<uint8_t>(p >> 16));
        raw.push_back(static_cast<uint8_t>(p >> 8));
        raw.push_back(static_cast<uint8_t>(p));
        if (alpha)
            raw.push_back(static_cast<uint8_t>(p >> 24));
    }
    raw.insert(raw.end(), indices.begin(), indices.end());
    w.Append(Deflate(raw));
    return w.Data();
}

// Walks the markers after the start marker: quantisation (0xDB) and Huffman (0xC4) segments go to
// tables and every other segment goes to image. At the scan marker (0xDA) the rest of the file is
// copied to image. The length includes its own two bytes, hence 2 + length. The walk also stops at
// a non-0xFF byte.
void SplitJpeg(const Bytes& jpeg, Bytes& tables, Bytes& image)
{
    tables = { 0xFF, 0xD8 };
    image = { 0xFF, 0xD8 };
    size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        const uint8_t marker = jpeg[i + 1];
        const size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
        Bytes& to = (marker == 0xDB || marker == 0xC4) ? tables : image;
        if (marker == 0xDA) {
            image.insert(image.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(i), jpeg.end());
            break;
        }
        to.insert(to.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(i),
            jpeg.begin() + static_cast<std::ptrdiff_t>(i + 2 + length));
        i += 2 + length;
    }
    // The tables part is closed with the end-of-image marker.
    tables.push_back(0xFF);
    tables.push_back(0xD9);
}

// Only solid fill pairs, start and end RGBA, and no line styles. The start edges use fill bits
// from the fill count; the end edges are written with 0 fill bits. The 32-bit offset is the size
// of the styles plus the start edges, which is where the end edges begin.
Bytes MorphBody(uint16_t id, const Shape& start, const Shape& end, const std::vector<std::pair<Color, Color>>& fills)
{
    BitWriter styles;
    styles.U8(static_cast<uint8_t>(fills.size()));
    for (const auto& [from, to] : fills) {
        styles.U8(0);
        styles.Rgba(from);
        styles.Rgba(to);
    }
    styles.U8(0); // no line styles
    start.WriteRecords(styles, BitWriter::UnsignedBits(static_cast<uint32_t>(fills.size())));
    BitWriter endEdges;
    end.WriteRecords(endEdges, 0);
    BitWriter w;
    w.U16(id);
    WriteRect(w, 0, 4000, 0, 4000);
    WriteRect(w, 0, 4000, 0, 4000);
    w.U32(static_cast<uint32_t>(styles.Data().size()));
    w.Append(styles.Data());
    w.Append(endEdges.Data());
    return w.Data();
}

// Each glyph's records use one fill bit. Later font versions add a flags byte, a language byte and
// a one-letter name before the glyph count.
Bytes FontBody(uint16_t id, int version, const std::vector<Shape>& glyphs)
{
    std::vector<Bytes> shapes;
    for (const Shape& g : glyphs) {
        BitWriter s;
        g.WriteRecords(s, 1);
        shapes.push_back(s.Data());
    }
    BitWriter w;
    w.U16(id);
    if (version > 1) {
        w.U8(0); // narrow offsets and codes
        w.U8(0);
        w.U8(1);
        w.U8('F');
        w.U16(static_cast<uint16_t>(glyphs.size()));
    }
    // Offsets count from the start of the offset table; fonts after the
    // first also carry the offset of the code table.
    const size_t tableSize = glyphs.size() * 2 + (version > 1 ? 2 : 0);
    // With two glyphs and a code table the table takes 6 bytes, so the first glyph starts at
    // offset 6.
    size_t at = tableSize;
    for (const Bytes& s : shapes) {
        w.U16(static_cast<uint16_t>(at));
        at += s.size();
    }
    if (version > 1)
        w.U16(static_cast<uint16_t>(at));
    for (const Bytes& s : shapes)
        w.Append(s);
    if (version > 1)
        for (size_t i = 0; i < glyphs.size(); ++i)
            w.U8(static_cast<uint8_t>('A' + i));
    return w.Data();
}

Bytes TextBody(uint16_t id, int version, const Matrix& m, const std::vector<TextRun>& runs)
{
    BitWriter w;
    w.U16(id);
    WriteRect(w, 0, 4000, 0, 4000);
    WriteMatrix(w, m);
    // Glyph indices take 8 bits and advances 16, so each run's indices are below 256.
    const int glyphBits = 8;
    const int advanceBits = 16;
    w.U8(glyphBits);
    w.U8(advanceBits);
    for (const TextRun& r : runs) {
        // Every run sets the record-type bit and the font, colour, y and x flags; these fields
        // follow, then the text height.
        w.U8(0x80 | 0x08 | 0x04 | 0x02 | 0x01);
        w.U16(r.fontId);
        version >= 2 ? w.Rgba(r.color) : w.Rgb(r.color);
        w.U16(static_cast<uint16_t>(r.x));
        w.U16(static_cast<uint16_t>(r.y));
        w.U16(static_cast<uint16_t>(r.height));
        w.U8(static_cast<uint8_t>(r.glyphs.size()));
        for (const auto& [index, advance] : r.glyphs) {
            w.UB(static_cast<uint32_t>(index), glyphBits);
            w.SB(advance, advanceBits);
        }
        w.Align();
    }
    // A zero byte ends the list of runs.
    w.U8(0);
    return w.Data();
}

// One full-stage shape per colour, each placed on its own frame, on a black background; ids start
// at 1.
Bytes FlatFrames(int widthPx, int heightPx, const std::vector<Color>& colours)
{
    Movie m(widthPx, heightPx);
    m.Background(Color { 0, 0, 0 });
    for (size_t i = 0; i < colours.size(); ++i) {
        Shape s;
        s.Rect(0, 0, widthPx * 20, heightPx * 20, s.Solid(colours[i]));
        m.Shape(static_cast<uint16_t>(i + 1), s);
        Place p;
        p.charId = static_cast<int>(i + 1);
        m.Place(p);
        m.ShowFrame();
    }
    return m.Fws();
}

Shape ZigZagShape(int widthPx, int heightPx, int edges)
{
    // The square's side is half the shorter stage side: 200 x 150 px gives 1500 twips, with its
    // corner at (1250, 750) twips, 62.5 x 37.5 px.
    const int side = std::min(widthPx, heightPx) / 2 * 20;
    const int left = widthPx * 10 - side / 2;
    const int top = heightPx * 10 - side / 2;
    const int xs[4] = { left, left + side, left + side, left };
    // The corners go top-left, bottom-right, top-right, bottom-left, so the edges cross and every
    // edge starts and ends at one of the four points.
    const int ys[4] = { top, top + side, top, top + side };
    Shape s;
    // Fill on side 1 and line style 0 for the whole zigzag.
    s.Style(0, s.Solid(Color { 255, 255, 0 }), 0);
    s.MoveTo(xs[0], ys[0]);
    for (int i = 1; i <= edges; ++i)
        s.LineTo(xs[i % 4], ys[i % 4]);
    return s;
}

Bytes ZigZagMovie(int widthPx, int heightPx, int edges)
{
    Movie m(widthPx, heightPx);
    m.Background(Color { 0, 0, 0 });
    m.Shape(1, ZigZagShape(widthPx, heightPx, edges));
    Place p;
    p.charId = 1;
    m.Place(p);
    m.ShowFrame();
    return m.Cws();
}

Bytes PlacementsMovie(int widthPx, int heightPx, int edges, int count, const std::vector<std::pair<int, int>>& offsets)
{
    Movie m(widthPx, heightPx);
    m.Background(Color { 0, 0, 0 });
    Shape stage;
    stage.Rect(0, 0, widthPx * 20, heightPx * 20, stage.Solid(Color { 0, 0, 255 }));
    m.Shape(1, stage);
    m.Shape(2, ZigZagShape(widthPx, heightPx, edges));
    Shape square;
    square.Rect(0, 0, 400, 400, square.Solid(Color { 255, 0, 0 }));
    m.Shape(3, square);
    Place p;
    p.charId = 1;
    m.Place(p);
    for (int i = 0; i < count; ++i) {
        // Offsets repeat in turn when count exceeds their number.
        const auto& [x, y] = offsets[static_cast<size_t>(i) % offsets.size()];
        // Each zigzag sits at its own depth, from 2 up to count + 1, and the square goes on top at
        // count + 2.
        p.depth = static_cast<uint16_t>(2 + i);
        p.charId = 2;
        p.hasMatrix = true;
        p.matrix = Translate(x, y);
        m.Place(p);
    }
    p.depth = static_cast<uint16_t>(2 + count);
    p.charId = 3;
    // The same Place is reused, so the square drops the matrix the zigzags set.
    p.hasMatrix = false;
    m.Place(p);
    m.ShowFrame();
    return m.Cws();
}

Movie BitmapStage(int widthPx, int heightPx, int bitmapWidth, int bitmapHeight, int layers)
{
    Movie m(widthPx, heightPx);
    m.Background(Color { 0, 0, 0 });
    std::vector<uint32_t> pixels(static_cast<size_t>(bitmapWidth) * bitmapHeight);
    for (int y = 0; y < bitmapHeight; ++y)
        for (int x = 0; x < bitmapWidth; ++x)
            pixels[static_cast<size_t>(y) * bitmapWidth + x]
                = 0xFF000000u | ((x / 8 & 0xFFu) << 16) | ((y / 4 & 0xFFu) << 8) | ((x + y) & 0xFFu);
    m.Tag(20, LosslessBody(1, bitmapWidth, bitmapHeight, pixels, false));
    Shape s;
    // Maps bitmap pixels onto the stage's twips: a 2048 px stage and a 2048 px bitmap give 20.
    const double sx = widthPx * 20.0 / bitmapWidth;
    const double sy = heightPx * 20.0 / bitmapHeight;
    s.Rect(0, 0, widthPx * 20, heightPx * 20, s.BitmapFill(1, ScaleAt(sx, sy, 0, 0), 0x41));
    m.Shape(2, s);
    for (int depth = 1; depth <= layers; ++depth) {
        Place p;
        p.depth = static_cast<uint16_t>(depth);
        p.charId = 2;
        m.Place(p);
    }
    // No ShowFrame is written, so the caller can add layers above before it shows the frame.
    return m;
}

std::wstring WriteTemp(const std::wstring& name, const Bytes& bytes)
{
    wchar_t folder[MAX_PATH] {};
    ::GetTempPathW(MAX_PATH, folder);
    // The process id in the name keeps concurrent test processes from sharing a file.
    const std::wstring path
        = std::wstring(folder) + L"flossar_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    return path;
}

} // namespace swftest
