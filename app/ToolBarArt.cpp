/*
 * Paints every toolbar button image in code with QPainter instead of loading bitmaps. Bars maps
 * each toolbar id to its commands in button order, with 0 for a separator. Draw paints one command
 * in a 16×15 box, and CommandImage gives it a transparent pixmap. RegisterToolBarImages joins the
 * images of one bar into a strip and registers it with CGfxToolBarImages. The document and program
 * icons are painted at any size from a 48-unit design.
 */
#include "app/ToolBarArt.h"

#include "controls/GfxToolBarImages.h"
#include "generated/CommandIds.h"

#include <QPainter>
#include <QPainterPath>

#include <map>

namespace {

// Every button image and every strip slot has this width and height.
constexpr int kW = 16;
constexpr int kH = 15;

const std::map<int, std::vector<int>>& Bars()
{
    // Built on the first call and shared afterwards; each zero is a separator and gets no image.
    static const std::map<int, std::vector<int>> bars = {
        {128,
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SAVE_ALL, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
          0, ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_FILE_PRINT, ID_APP_ABOUT}},
        {131,
         {ID_TRAP, 0, ID_INPUT_CUTTER, 0, ID_INPUT_LINE, ID_INPUT_VIA, ID_INPUT_PART, ID_INPUT_LAND,
          ID_INPUT_SUR, ID_INPUT_HOLE, ID_INPUT_TEXT, ID_INPUT_ARC, ID_INPUT_TER}},
        {135,
         {ID_MAKE_PART, ID_EXPLODE_PART, 0, ID_FIND, ID_FIND_NEXT, 0, ID_ENVIRONMENT, ID_PROJECT, 0,
          ID_PART_MANAGER, ID_NET_MANAGER, 0, ID_TOOL_SELECT}},
        {134, {ID_TURRET_COMBO, 0, ID_TURRET_SETTINGS, ID_VIA_SETTINGS}},
        {133, {ID_LAYER_COMBO, 0, ID_LAYER_SETTINGS}},
        {132,
         {ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_PREVIOUS, ID_ZOOM_WINDOW, ID_ZOOM_WHOLE, 0, ID_GRID_SETTINGS}},
        {136,
         {ID_EDIT_MOVE, ID_EDIT_DUPLICATE, ID_MODIFY, ID_EDIT_DELETE, ID_FLIP_X, ID_FLIP_Y, ID_ROTATE,
          ID_NUMERIC_MOVE, ID_CAM_DATA_OUTPUT, ID_CAM_DATA_INPUT, ID_DESIGN_RULE_CHECK, ID_HOLE_DATA,
          ID_PART_LIST, ID_CLEAN_UP}},
    };
    return bars;
}

// Colours shared by several drawings.
const QColor kInk(40, 40, 48);
const QColor kCopper(196, 112, 32);
const QColor kGreen(20, 120, 60);
const QColor kBlue(40, 90, 190);
const QColor kRed(190, 40, 40);
const QColor kPaper(250, 250, 245);

// A page with a folded top-right corner: the outline runs to (10,1), cuts across to (13,4) and
// down. The fold colour sets the outline pen, so a copy can show its second page in blue.
void Page(QPainter& p, QColor fold = kInk)
{
    QPainterPath path;
    path.moveTo(3, 1);
    path.lineTo(10, 1);
    path.lineTo(13, 4);
    path.lineTo(13, 14);
    path.lineTo(3, 14);
    path.closeSubpath();
    p.setPen(QPen(fold, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    // The two inner edges of the fold.
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

void Folder(QPainter& p)
{
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(245, 205, 90));
    // The folder body, with its tab drawn above it.
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
}

// dx/dy shift the whole disk, which lets Save All draw two disks.
void Disk(QPainter& p, int dx = 0, int dy = 0)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRect(1 + dx, 1 + dy, 12, 12);
    // A paper label at the top and a grey shutter near the bottom.
    p.setBrush(kPaper);
    p.drawRect(3 + dx, 1 + dy, 8, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(4 + dx, 9 + dy, 6, 4);
}

// Only the first character is read: "+" draws a plus, "-" a minus, and anything else draws no
// sign.
void Magnifier(QPainter& p, const char* sign)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    // A thicker pen draws the handle from the lens edge to the lower right.
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 13.5));
    p.setPen(QPen(kInk, 1.2));
    if (sign[0] == '+' || sign[0] == '-')
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    if (sign[0] == '+')
        p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
}

// The text is centred in the whole 16×15 box; when "DejaVu Sans" is missing, Qt's font matching
// picks a substitute.
void Letter(QPainter& p, const QString& text, QColor colour, int px = 9)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(px);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kW, kH), Qt::AlignCenter, text);
}

void Land(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(kCopper.darker(130), 1));
    p.setBrush(kCopper);
    // The copper disc has a white hole of r/2.5, e.g. r = 6 gives a hole of radius 2.4.
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r / 2.5, r / 2.5);
}

void Chip(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(4, 3, 8, 9);
    p.setPen(QPen(QColor(190, 190, 190), 1));
    // Three pins on each side, at y = 4, 7 and 10.
    for (int y = 4; y <= 10; y += 3) {
        p.drawLine(1, y, 3, y);
        p.drawLine(13, y, 15, y);
    }
}

void Table(QPainter& p, QColor accent)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(1, 1, 13, 12);
    // The accent band fills the header row inside the frame, above the line at y = 5.
    p.fillRect(2, 2, 12, 3, accent);
    p.drawLine(1, 5, 14, 5);
    p.drawLine(1, 9, 14, 9);
    p.drawLine(6, 1, 6, 13);
}

// Each case paints in the 16×15 box. A transform a case sets is not undone, but each image gets
// its own painter, so it ends with that image.
void Draw(QPainter& p, int id)
{
    switch (id) {
    case ID_FILE_NEW:
        Page(p);
        p.setPen(QPen(QColor(230, 170, 0), 1.5));
        // A small yellow cross at the lower right of the page.
        p.drawLine(QPointF(11, 9), QPointF(15, 13));
        p.drawLine(QPointF(15, 9), QPointF(11, 13));
        return;
    case ID_FILE_OPEN:
        Folder(p);
        return;
    case ID_FILE_SAVE:
        Disk(p);
        return;
    case ID_SAVE_ALL:
        // At 0.8 scale the back disk is drawn first at offset 6, so the front disk at offset 0
        // covers part of it.
        p.scale(0.8, 0.8);
        Disk(p, 6, 6);
        Disk(p, 0, 0);
        return;
    case ID_EDIT_CUT:
        p.setPen(QPen(kInk, 1.3));
        p.drawLine(4, 1, 10, 10);
        p.drawLine(11, 1, 5, 10);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 9.5, 4, 4));
        p.drawEllipse(QRectF(9.5, 9.5, 4, 4));
        return;
    case ID_EDIT_COPY:
        // The two translations add up to (2,1): the black page sits up-left and the blue page
        // down-right.
        p.translate(-2, -1);
        Page(p);
        p.translate(4, 2);
        Page(p, kBlue);
        return;
    case ID_EDIT_PASTE:
        p.setPen(QPen(QColor(120, 80, 20), 1));
        p.setBrush(QColor(205, 160, 90));
        p.drawRect(1, 2, 10, 12);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(4, 1, 4, 3);
        // A small page shrunk onto the clipboard.
        p.translate(5, 4);
        p.scale(0.65, 0.7);
        Page(p);
        return;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO: {
        // Redo mirrors undo: translating by kW and then flipping maps x to 16 − x.
        if (id == ID_EDIT_REDO) {
            p.translate(kW, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::NoBrush);
        // Angles are in 1/16 degree: the arc starts at 90° and sweeps 200° clockwise.
        p.drawArc(QRectF(3, 3, 10, 9), 90 * 16, -200 * 16);
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        // The arrowhead at the arc's start.
        p.drawPolygon(QPolygonF({QPointF(0.5, 3), QPointF(6, 0), QPointF(6, 6.5)}));
        return;
    }
    case ID_FILE_PRINT:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(kPaper);
        p.drawRect(4, 10, 8, 4);
        return;
    case ID_APP_ABOUT:
        Letter(p, "?", kBlue, 13);
        return;
    case ID_TRAP:
        p.setPen(QPen(kRed, 1));
        p.setBrush(Qt::NoBrush);
        // A red circle with a cross through the middle.
        p.drawEllipse(QRectF(3, 2.5, 10, 10));
        p.drawLine(8, 0, 8, 15);
        p.drawLine(0, 7, 16, 7);
        return;
    case ID_INPUT_CUTTER:
        // A red dashed cut line between two black strokes.
        p.setPen(QPen(kRed, 1.5, Qt::DashLine));
        p.drawLine(1, 13, 14, 2);
        p.setPen(QPen(kInk, 1));
        p.drawLine(2, 4, 7, 4);
        p.drawLine(9, 11, 14, 11);
        return;
    case ID_INPUT_LINE:
        // Round caps join the two segments into one bent track.
        p.setPen(QPen(kCopper, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(2, 12, 7, 7);
        p.drawLine(7, 7, 14, 7);
        return;
    case ID_INPUT_VIA:
        p.setPen(QPen(kGreen.darker(120), 1));
        p.setBrush(kGreen);
        // A green ring with a white hole.
        p.drawEllipse(QPointF(8, 7.5), 6, 6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 7.5), 2.2, 2.2);
        return;
    case ID_INPUT_PART:
        Chip(p);
        return;
    case ID_INPUT_LAND:
        Land(p, QPointF(8, 7.5), 6);
        return;
    case ID_INPUT_SUR:
        p.setPen(QPen(kCopper.darker(130), 1));
        // A hatched copper polygon shows a filled area.
        p.setBrush(QBrush(kCopper, Qt::Dense4Pattern));
        p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(2, 3), QPoint(9, 1), QPoint(14, 6), QPoint(12, 13)}));
        return;
    case ID_INPUT_HOLE:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::white);
        // A white circle with a cross marking its centre.
        p.drawEllipse(QPointF(8, 7.5), 5.5, 5.5);
        p.setPen(QPen(kInk, 1));
        p.drawLine(8, 4, 8, 11);
        p.drawLine(4, 7, 12, 7);
        return;
    case ID_INPUT_TEXT:
        Letter(p, "A", kInk, 13);
        return;
    case ID_INPUT_ARC:
        p.setPen(QPen(kCopper, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2, 3, 12, 16), 20 * 16, 140 * 16);
        return;
    case ID_INPUT_TER:
        Land(p, QPointF(5, 7.5), 3.5);
        p.setPen(QPen(kInk, 1));
        p.drawLine(9, 7, 15, 7);
        Letter(p, "", kInk);
        return;
    case ID_MAKE_PART:
        Chip(p);
        // A yellow plus over the chip.
        p.setPen(QPen(QColor(230, 170, 0), 1.5));
        p.drawLine(QPointF(8, 4), QPointF(8, 11));
        p.drawLine(QPointF(4.5, 7.5), QPointF(11.5, 7.5));
        return;
    case ID_EXPLODE_PART:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(60, 60, 70));
        // Four separate squares.
        p.drawRect(1, 1, 5, 5);
        p.drawRect(10, 1, 5, 5);
        p.drawRect(1, 9, 5, 5);
        p.drawRect(10, 9, 5, 5);
        return;
    case ID_FIND:
    case ID_FIND_NEXT:
        Magnifier(p, "");
        // Find Next adds a green arrow at the top right.
        if (id == ID_FIND_NEXT) {
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF({QPointF(10, 0), QPointF(16, 3.5), QPointF(10, 7)}));
        }
        return;
    case ID_ENVIRONMENT:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(170, 170, 185));
        p.drawEllipse(QPointF(8, 7.5), 6, 6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 7.5), 2.5, 2.5);
        // Eight teeth, one every 45°. save/restore makes each rotation start from the same
        // transform.
        for (int a = 0; a < 360; a += 45) {
            p.save();
            p.translate(8, 7.5);
            p.rotate(a);
            p.fillRect(QRectF(-1, -7.5, 2, 2.5), QColor(120, 120, 135));
            p.restore();
        }
        return;
    case ID_PROJECT:
        Folder(p);
        p.translate(5, 4);
        // A small chip drawn inside the folder.
        p.scale(0.6, 0.65);
        Chip(p);
        return;
    case ID_PART_MANAGER:
        Table(p, kCopper);
        return; // part manager
    case ID_NET_MANAGER:
        p.setPen(QPen(QColor(220, 60, 140), 1.2));
        p.drawLine(3, 3, 13, 6);
        p.drawLine(13, 6, 6, 12);
        // Three lands joined by lines show a net.
        Land(p, QPointF(3, 3), 2.2);
        Land(p, QPointF(13, 6), 2.2);
        Land(p, QPointF(6, 12), 2.2);
        return;
    case ID_TOOL_SELECT:
        p.setPen(QPen(QColor(100, 100, 110), 2.5));
        // A grey handle and a round head.
        p.drawLine(3, 13, 10, 6);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(150, 150, 160));
        p.drawEllipse(QPointF(11, 4.5), 3.5, 3.5);
        return;
    case ID_TURRET_COMBO:
    case ID_TURRET_SETTINGS:
        Table(p, kCopper);
        // A copper land over the table's lower right.
        Land(p, QPointF(11, 11), 3);
        return; // turret
    case ID_VIA_SETTINGS:
        Table(p, kGreen);
        return; // via table
    case ID_LAYER_COMBO:
    case ID_LAYER_SETTINGS:
        // Three diamonds stacked 3 px apart: i = 0 is centred at y = 9 and i = 2 at y = 3. Each
        // later one is painted over the one before.
        for (int i = 0; i < 3; ++i) {
            const QColor c[] = {kCopper, kGreen, kBlue};
            p.setPen(QPen(c[i].darker(130), 1));
            p.setBrush(c[i]);
            p.drawPolygon(QPolygon(
                {QPoint(1, 9 - 3 * i), QPoint(8, 6 - 3 * i), QPoint(15, 9 - 3 * i), QPoint(8, 12 - 3 * i)}));
        }
        return;
    case ID_ZOOM_IN:
        Magnifier(p, "+");
        return;
    case ID_ZOOM_OUT:
        Magnifier(p, "-");
        return;
    case ID_ZOOM_PREVIOUS:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(4, 1, 10, 9);
        // A blue arrow under the page points left.
        p.setPen(QPen(kBlue, 2));
        p.drawLine(2, 11, 9, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF({QPointF(0, 11), QPointF(4, 7.5), QPointF(4, 14.5)}));
        return;
    case ID_ZOOM_WINDOW:
        // A dashed frame with a line running out past its lower right corner.
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 12);
        p.setPen(QPen(kInk, 1));
        p.drawLine(8, 8, 15, 15);
        return;
    case ID_ZOOM_WHOLE:
        p.setPen(QPen(kGreen.darker(150), 1));
        p.setBrush(QColor(30, 110, 60));
        p.drawRect(2, 3, 12, 9);
        p.setPen(QPen(kCopper, 1));
        p.drawLine(4, 6, 8, 6);
        p.drawLine(8, 6, 11, 9);
        p.setPen(QPen(kInk, 1));
        // Corner marks at the top-left and bottom-right around the board.
        p.drawLine(0, 0, 3, 0);
        p.drawLine(0, 0, 0, 3);
        p.drawLine(15, 14, 12, 14);
        p.drawLine(15, 14, 15, 11);
        return;
    case ID_GRID_SETTINGS:
        p.setPen(QPen(kInk, 1));
        // A 4×4 grid of dots at 2, 6, 10 and 14 on each axis, with blue lines along two edges.
        for (int x = 2; x <= 14; x += 4)
            for (int y = 2; y <= 14; y += 4)
                p.drawPoint(x, y);
        p.setPen(QPen(kBlue, 1));
        p.drawLine(2, 2, 14, 2);
        p.drawLine(2, 2, 2, 14);
        return;
    case ID_EDIT_MOVE:
        // Symbol commands are drawn as text, so their look depends on the glyphs of the font Qt
        // picks.
        Letter(p, "↔", kInk, 12);
        return;
    case ID_EDIT_DUPLICATE:
        Letter(p, "⧉", kInk, 12);
        return;
    case ID_MODIFY:
        Letter(p, "✎", kInk, 12);
        return;
    case ID_EDIT_DELETE:
        Letter(p, "✕", kRed, 12);
        return;
    case ID_FLIP_X:
        Letter(p, "⇆", kInk, 12);
        return;
    case ID_FLIP_Y:
        Letter(p, "⇅", kInk, 12);
        return;
    case ID_ROTATE:
        Letter(p, "↻", kInk, 12);
        return;
    case ID_NUMERIC_MOVE:
        Letter(p, "12", kInk, 8);
        return;
    case ID_CAM_DATA_OUTPUT:
        Letter(p, "G↑", kGreen, 8);
        return;
    case ID_CAM_DATA_INPUT:
        Letter(p, "G↓", kBlue, 8);
        return;
    case ID_DESIGN_RULE_CHECK:
        // The pixel size is 6 so the three letters fit in 16 px.
        Letter(p, "DRC", kRed, 6);
        return;
    case ID_HOLE_DATA:
        Letter(p, "Ø", kInk, 12);
        return;
    case ID_PART_LIST:
        Table(p, kBlue);
        return;
    case ID_CLEAN_UP:
        Letter(p, "≡", kInk, 13);
        return;
    default:
        // Any command without its own case still gets a plain frame.
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 2, 11, 10);
        return;
    }
}

} // namespace

const std::vector<int>& ToolBarButtons(int barId)
{
    // An unknown bar id returns this static empty list, so the returned reference stays valid.
    static const std::vector<int> none;
    const auto it = Bars().find(barId);
    return it == Bars().end() ? none : it->second;
}

QPixmap CommandImage(int commandId)
{
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent, so only what Draw paints shows.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, commandId);
    p.end();
    return QPixmap::fromImage(image);
}

void RegisterToolBarImages()
{
    for (const auto& [id, buttons] : Bars()) {
        // A bar already registered is skipped, so a second call replaces nothing.
        if (CGfxToolBarImages::Find(id))
            continue;
        GfxToolBar bar;
        bar.imageWidth = kW;
        bar.imageHeight = kH;
        bar.commands = buttons;
        // Separators take no slot, e.g. five commands and two zeros make an 80×15 strip.
        int count = 0;
        for (int c : buttons)
            count += c != 0 ? 1 : 0;
        QImage strip(kW * count, kH, QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        int n = 0;
        for (int c : buttons) {
            if (c == 0)
                continue;
            // n counts only commands, so the images pack without gaps in the order of the non-zero
            // entries, while bar.commands keeps the zeros.
            p.drawPixmap(n++ * kW, 0, CommandImage(c));
        }
        p.end();
        bar.strip = QPixmap::fromImage(strip);
        CGfxToolBarImages::Register(id, std::move(bar));
    }
}

QImage DocumentIconImage(int size, bool project)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The design is drawn in a 48-unit box, e.g. size 16 scales it by 1/3.
    p.scale(size / 48.0, size / 48.0);
    // A green board with copper tracks; a project shows two boards stacked.
    const auto board = [&p](QPointF at) {
        p.setPen(QPen(QColor(10, 70, 35), 1.5));
        p.setBrush(QColor(30, 120, 65));
        // The board is 34×28 units with rounded corners, crossed by copper tracks that end in
        // round pads.
        p.drawRoundedRect(QRectF(at, QSizeF(34, 28)), 3, 3);
        p.setPen(QPen(QColor(220, 150, 50), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at + QPointF(6, 8), at + QPointF(16, 8));
        p.drawLine(at + QPointF(16, 8), at + QPointF(24, 16));
        p.drawLine(at + QPointF(24, 16), at + QPointF(30, 16));
        p.drawLine(at + QPointF(6, 20), at + QPointF(20, 20));
        p.setPen(QPen(QColor(160, 100, 30), 1));
        p.setBrush(QColor(235, 175, 70));
        for (QPointF c : {QPointF(6, 8), QPointF(30, 16), QPointF(6, 20), QPointF(20, 20)})
            p.drawEllipse(at + c, 2.6, 2.6);
    };
    if (project) {
        // The back board is drawn first so the front one overlaps it.
        board(QPointF(10, 4));
        board(QPointF(4, 16));
    } else {
        // A single board at (7,10) is centred: 7 + 34 + 7 = 48 and 10 + 28 + 10 = 48.
        board(QPointF(7, 10));
    }
    return image;
}

QImage ProgramIconImage(int size)
{
    QImage image = DocumentIconImage(size, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    // The rectangle is the single board's area, so the white "V" sits centred on it.
    p.drawText(QRectF(7, 10, 34, 28), Qt::AlignCenter, "V");
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Five sizes, so QIcon can choose the closest one for each use.
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}
