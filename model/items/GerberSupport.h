#pragma once
// Helpers shared by the items' photo-plot writers: code lines, aperture selection (with the run's
// D codes), the end of an open stroke, and the aperture usage entry of a turret. Every line goes through the
// record writer's output conversion before it reaches the archive.

#include "model/cam/CamWriter.h"
#include "model/cam/GerberRun.h"
#include "model/geometry/DPoint.h"
#include "model/services/Records.h"
#include "platform/Archive.h"
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class CSur;

namespace gerber {

// Output bytes finished as ConvertOutputCode finishes a line of them. Under the codes that finish
// each byte alone (plain bytes, or bytes that only take line breaks) the bytes of a few blocks are
// gathered on the stack and reach the archive in one write (call Flush before anything else is
// written to the archive); under the rest each piece goes through a converted copy at once.
class BlockOutput
{
public:
    BlockOutput(CArchive& ar, const tagGERBAR& g)
        : m_ar(ar), m_g(g), m_plain(OutputCodeIsPlain(g)), m_breaks(!m_plain && OutputCodeOnlyBreaks(g))
    {
    }
    BlockOutput(const BlockOutput&) = delete;
    BlockOutput& operator=(const BlockOutput&) = delete;

    void Bytes(const char* data, std::size_t size)
    {
        if (m_plain) {
            Gather(data, size);
            return;
        }
        if (m_breaks) {
            // Each '*' takes a CR LF after it. A few bytes are copied one by one into room for
            // all of them being '*'; longer runs go from one '*' to the next.
            if (size <= kShort) {
                PutShort(data, size, nullptr);
                return;
            }
            while (size > 0) {
                const void* star = std::memchr(data, '*', size);
                const std::size_t run =
                    star ? static_cast<std::size_t>(static_cast<const char*>(star) - data) + 1 : size;
                Gather(data, run);
                if (star)
                    Gather("\r\n", 2);
                data += run;
                size -= run;
            }
            return;
        }
        WriteConverted(data, size);
    }

    // The coordinate block of a board point, with the output's mirror and rotation. Most of a
    // plot file is these blocks: they are formatted in place, and only their end of block can be
    // a '*'.
    void Point(tagGERBAR& g, const CDPoint& p)
    {
        if (!m_plain && !m_breaks) {
            char block[kGerbarPointBlockSize];
            Bytes(block, FormatGerbarPointBlock(block, g, p.x, p.y, true));
            return;
        }
        if (sizeof m_buffer - m_used < kGerbarPointBlockSize + 2)
            Flush();
        char* block = m_buffer + m_used;
        m_used += FormatGerbarPointBlock(block, g, p.x, p.y, true);
        if (m_breaks && m_buffer[m_used - 1] == '*') {
            m_buffer[m_used++] = '\r';
            m_buffer[m_used++] = '\n';
        }
    }

    // A code of the CAM settings followed by the end-of-block character ("%s%c"): one line.
    void Code(const std::string& code)
    {
        if (m_plain || m_breaks) {
            if (code.size() < kShort) {
                // The codes of every stroke: copied with their end of block in one go.
                PutShort(code.data(), code.size(), &m_g.endOfBlock);
                return;
            }
            Bytes(code.data(), code.size());
            Bytes(&m_g.endOfBlock, 1);
            return;
        }
        std::string line = code;
        line += m_g.endOfBlock;
        WriteConverted(line.data(), line.size());
    }

    void Flush()
    {
        if (m_used > 0)
            m_ar.Write(m_buffer, m_used);
        m_used = 0;
    }

private:
    // Up to this many bytes are finished one by one.
    static constexpr std::size_t kShort = 32;

    // Room for `size` bytes (up to kShort + 1) however many of them are '*'.
    char* Room(std::size_t size)
    {
        if (3 * size > sizeof m_buffer - m_used)
            Flush();
        return m_buffer + m_used;
    }

    // A few bytes (up to kShort), and the byte `last` when given, finished one by one.
    void PutShort(const char* data, std::size_t size, const char* last)
    {
        const bool breaks = m_breaks; // a local: stores through a char pointer would reload it
        char* out = Room(size + (last ? 1 : 0));
        for (std::size_t i = 0; i < size; ++i)
            out = Put(out, data[i], breaks);
        if (last)
            out = Put(out, *last, breaks);
        m_used = static_cast<std::size_t>(out - m_buffer);
    }

    // One byte finished: plain, or a '*' followed by CR LF under line breaks. (The flag is passed
    // in: stores through a char pointer would make the member be read again for every byte.)
    static char* Put(char* out, char c, bool breaks)
    {
        *out++ = c;
        if (breaks && c == '*') {
            *out++ = '\r';
            *out++ = '\n';
        }
        return out;
    }

    // The bytes as one line through ConvertOutputCode, straight to the archive.
    void WriteConverted(const char* data, std::size_t size);

    void Gather(const char* data, std::size_t size)
    {
        if (size > sizeof m_buffer - m_used) {
            Flush();
            if (size > sizeof m_buffer) {
                m_ar.Write(data, size);
                return;
            }
        }
        std::memcpy(m_buffer + m_used, data, size);
        m_used += size;
    }

    CArchive& m_ar;
    const tagGERBAR& m_g;
    bool m_plain;
    bool m_breaks;
    std::size_t m_used = 0;
    char m_buffer[224];
};

// The bytes alone, written at once.
inline void WriteOutputBytes(CArchive& ar, const tagGERBAR& g, const char* data, std::size_t size)
{
    BlockOutput out(ar, g);
    out.Bytes(data, size);
    out.Flush();
}

inline void WriteCode(CArchive& ar, const tagGERBAR& g, const std::string& code)
{
    BlockOutput out(ar, g);
    out.Code(code);
    out.Flush();
}

// A code that shares its block with the next one (the interpolation codes): no end of block.
inline void WritePrefix(CArchive& ar, const tagGERBAR& g, const std::string& code)
{
    WriteOutputBytes(ar, g, code.data(), code.size());
}

// The coordinate block of a board point, with the output's mirror and rotation.
inline void WritePoint(CArchive& ar, tagGERBAR& g, const CDPoint& p)
{
    BlockOutput out(ar, g);
    out.Point(g, p);
    out.Flush();
}

// Closes an open stroke: the move code, and the exposure is no longer pending.
inline void EndStroke(BlockOutput& out, tagGERBAR& g)
{
    out.Code(g.moveCode);
    g.pendingExposure = 0;
}

inline void EndStroke(CArchive& ar, tagGERBAR& g)
{
    BlockOutput out(ar, g);
    EndStroke(out, g);
    out.Flush();
}

// The aperture select block of a turret ("%s%02d%c" with the turret's D code in the run) and the
// turret becomes the current aperture.
inline void SelectAperture(BlockOutput& out, GerberRun& run, int turret)
{
    tagGERBAR& g = run.Settings();
    const int dcode = run.DCode(turret);
    // "%02d" pads only a single digit.
    std::string line(g.apertureCode.c_str()); // as "%s" prints it: up to a zero byte
    if (dcode >= 0 && dcode < 10)
        line += '0';
    char digits[16];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, dcode).ptr);
    line += g.endOfBlock;
    out.Bytes(line.data(), line.size());
    g.currentAperture = turret;
}

inline void SelectAperture(CArchive& ar, GerberRun& run, int turret)
{
    BlockOutput out(ar, run.Settings());
    SelectAperture(out, run, turret);
    out.Flush();
}

// One stroke of a turret's aperture from start to end (a negative turret is turret 0), continued
// from the previous stroke when that ended on one of its ends. The aperture's D code is the run's.
void WriteStroke(CArchive& ar, GerberRun& run, const CDPoint& start, const CDPoint& end, int turret);

// One flash of a turret's aperture at a point (a negative turret is turret 0); it ends any open
// stroke first. The D code is the run's.
void WriteFlash(CArchive& ar, GerberRun& run, const CDPoint& at, int turret);

// Whether a turret number has an entry in the aperture table.
inline bool InTable(int turret)
{
    return turret >= 0 && turret <= TURRET_MAX;
}

// The usage entry of a turret (a negative turret is turret 0, as it is written), or null for a
// number beyond the table (nothing is counted).
inline tagDCODE* UsageEntry(tagDCODE* table, int turret)
{
    if (turret < 0)
        turret = 0;
    if (!table || !InTable(turret))
        return nullptr;
    return &table[turret];
}

// One stroke of the given length.
inline void CountStroke(tagDCODE* table, int turret, double length)
{
    if (tagDCODE* entry = UsageEntry(table, turret)) {
        ++entry->drawCount;
        entry->drawnLength += length;
    }
}

inline void CountFlash(tagDCODE* table, int turret)
{
    if (tagDCODE* entry = UsageEntry(table, turret))
        ++entry->flashCount;
}

// The usage of a surface whose fill lines are those a fill made now would give (a surface built
// this moment): its outline, its windows' and its fill as it stands.
void CountSurfaceAsMade(tagDCODE* table, CSur& sur);

// Output of an item that its caller has already mirrored and turned (arcs are written as such
// copies): while it lasts, the record writer applies no mirror and no rotation, so nothing the
// item writes, nor anything written on its behalf (segments, arrow strokes, name texts), is
// transformed a second time. The previous point is taken into the copy's frame meanwhile, so that
// a stroke ending where the item starts is continued as in untransformed output, and back into
// board coordinates afterwards.
class PretransformedOutput
{
public:
    explicit PretransformedOutput(tagGERBAR& g)
        : m_g(g), m_mirrorX(g.mirrorX), m_mirrorY(g.mirrorY), m_angle(g.angle), m_prevX(g.prevX),
          m_prevY(g.prevY)
    {
        m_active = m_mirrorX || m_mirrorY || m_angle != 0.0;
        if (!m_active)
            return;
        Forward(g.prevX, g.prevY);
        m_framePrevX = g.prevX;
        m_framePrevY = g.prevY;
        g.mirrorX = 0;
        g.mirrorY = 0;
        g.angle = 0.0;
    }
    ~PretransformedOutput()
    {
        if (!m_active)
            return;
        m_g.mirrorX = m_mirrorX;
        m_g.mirrorY = m_mirrorY;
        m_g.angle = m_angle;
        if (m_g.prevX == m_framePrevX && m_g.prevY == m_framePrevY) {
            m_g.prevX = m_prevX; // nothing was written
            m_g.prevY = m_prevY;
        } else {
            Backward(m_g.prevX, m_g.prevY);
        }
    }
    PretransformedOutput(const PretransformedOutput&) = delete;
    PretransformedOutput& operator=(const PretransformedOutput&) = delete;

private:
    // Board point -> the frame of a copy mirrored about the origin, then turned about it.
    void Forward(double& x, double& y) const
    {
        double dx = x - m_g.originX;
        double dy = y - m_g.originY;
        if (m_mirrorX)
            dx = -dx;
        if (m_mirrorY)
            dy = -dy;
        const double c = std::cos(m_angle);
        const double s = std::sin(m_angle);
        x = m_g.originX + dx * c - dy * s;
        y = m_g.originY + dx * s + dy * c;
    }
    void Backward(double& x, double& y) const
    {
        const double dx = x - m_g.originX;
        const double dy = y - m_g.originY;
        const double c = std::cos(m_angle);
        const double s = std::sin(m_angle);
        double ux = dx * c + dy * s;
        double uy = -dx * s + dy * c;
        if (m_mirrorX)
            ux = -ux;
        if (m_mirrorY)
            uy = -uy;
        x = m_g.originX + ux;
        y = m_g.originY + uy;
    }

    tagGERBAR& m_g;
    std::uint8_t m_mirrorX;
    std::uint8_t m_mirrorY;
    double m_angle;
    double m_prevX, m_prevY;
    double m_framePrevX = 0.0, m_framePrevY = 0.0;
    bool m_active = false;
};

// Whether the output mirrors or turns (then arcs are written as transformed copies).
inline bool OutputTransforms(const tagGERBAR& g)
{
    return g.mirrorX || g.mirrorY || g.angle != 0.0;
}

} // namespace gerber
