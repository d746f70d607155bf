// The worksheet of the scene shown, or its answer key: the core's A4 page (core/sheet) with the
// graph as the window shows it (indicators included, the time value box left out). Printed from
// the graph's menu or Ctrl+P, or written as a PDF by `--worksheet FILE.pdf [--answers]`.
#pragma once

#include <QImage>
#include <QString>

#include <QByteArray>

class QPagedPaintDevice;

namespace lesson {

class Form1;

// Four device pixels a form pixel: the graph, printed about 88 mm wide beside the pupils' grid,
// at about 900 dpi, sharp on any printer.
inline constexpr double worksheetGraphScale = 4.0;

// gamen with its line controls and the indicator values over it, drawn at
// worksheetGraphScale: the same picture from a window of any size. The time value box is left
// out: on paper it would cover the axis's numbers.
QImage worksheetGraph(Form1& window);

// Paints the page on a printer or a PDF writer, from its top-left corner (full page). False
// when the device cannot be painted on (a printer that is not there).
bool paintWorksheet(QPagedPaintDevice& device, const QImage& graph, bool answers = false);

// The worksheet (or its answer key) as a PDF document, made in memory; empty when it cannot
// be drawn.
QByteArray worksheetPdf(const QImage& graph, bool answers = false);
// Writes the worksheet as a PDF file, whole or not at all (file_writing.h). Returns the
// reason of a failure in Japanese, or an empty string.
QString writeWorksheetPdf(const QImage& graph, const QString& path, bool answers = false);

}  // namespace lesson
